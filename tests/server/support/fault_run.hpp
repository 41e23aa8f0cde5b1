#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace server_test {

// What a run of clients, with the front and a worker killed under them, came to.
struct fault_tally {
    int accepted = 0; // answered 202
    int ranked = 0;
    int refused = 0;
    int pending = 0;  // still pending at the end: lost
    int repeated = 0; // an accepted run's id handed out twice
    int front_kills = 0;
    int worker_kills = 0;
    int players_ranked_twice = 0;
    int forged_ranked = 0;
};

// Twenty clients register and submit runs (the played Level0 run and a forged one, in turn),
// each waiting for its verdict before the next, while the HTTP front and one of two --worker
// processes are killed with SIGKILL at moments drawn from `seed` and started again on the same
// database. Then every accepted run is looked up once the work is done.
fault_tally run_with_faults(const std::filesystem::path& dir,
                            const std::vector<std::string>& database, unsigned seed);

} // namespace server_test
