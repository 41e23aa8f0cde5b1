#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class log;
}

namespace velmaro {

// The player's registration on one score server. The token is a secret: it lives in a file
// only its owner may read (mode 0600), apart from the save file and the preferences, and is
// never logged or shown.
struct score_account {
    std::string server; // the origin it was registered on
    std::string id;
    std::string name;
    std::string token;
};

// "<data dir>/online/account.json".
std::filesystem::path score_account_path(const std::filesystem::path& data_dir);

// The account kept in the data directory; nothing when there is none, or (logged) it is
// damaged.
std::optional<score_account> read_score_account(const std::filesystem::path& data_dir,
                                                engine::log& log);
// Throws std::system_error naming the file when it cannot be written.
void write_score_account(const std::filesystem::path& data_dir, const score_account& account);

} // namespace velmaro
