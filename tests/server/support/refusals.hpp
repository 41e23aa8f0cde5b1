#pragma once

#include <chrono>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>

namespace server_test {

// The state of the run at `path` (/v1/runs/ID) once it is no longer pending, or its last
// pending state when the wait ran out.
nlohmann::json settled_state(httplib::Client& client, const std::string& path,
                             std::chrono::seconds wait = std::chrono::seconds(60));

// Sends the server, as the registered player with this token, every kind of run that proves
// nothing: a forged total, runs driven by a program, another simulation identity, a cut file,
// a wrong token and none. Each is checked turned away with its reason, and Level0's board is
// checked still empty. The same table for every store.
void expect_runs_that_prove_nothing_refused(int port, const std::string& token);

} // namespace server_test
