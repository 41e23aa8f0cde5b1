/*
 * Stores the player's registration as a small JSON object of four strings and reads it back whole
 * or not at all. Reading never throws for a damaged or unreadable file: it logs a warning and
 * returns nothing, which the caller sees just as it sees a missing file.
 */
#include "game/leaderboard/score_account.hpp"

#include "engine/files.hpp"
#include "engine/log.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

namespace velmaro {

namespace {

constexpr std::size_t most_account_bytes = 4096;

} // namespace

std::filesystem::path score_account_path(const std::filesystem::path& data_dir) {
    return data_dir / "online" / "account.json";
}

std::optional<score_account> read_score_account(const std::filesystem::path& data_dir,
                                                engine::log& log) {
    const std::filesystem::path file = score_account_path(data_dir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    try {
        const std::vector<std::uint8_t> bytes = engine::read_file(file, most_account_bytes);
        // The last argument turns parse exceptions off: malformed text gives a discarded value,
        // which is not an object, so the loop's first pass reports it as a missing "server".
        const auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        score_account a;
        for (auto [key, field] : {std::pair{"server", &a.server}, std::pair{"id", &a.id},
                                  std::pair{"name", &a.name}, std::pair{"token", &a.token}}) {
            // The order of the tests matters: a const JSON value may be indexed only by a key it
            // contains, and get needs a string. An empty string counts as missing.
            if (!j.is_object() || !j.contains(key) || !j[key].is_string() ||
                j[key].get<std::string>().empty()) {
                // Names the field, never the token's value.
                log.warning("The score server account " + file.string() + " is damaged: no \"" +
                            key + "\"; the game registers again");
                return std::nullopt;
            }
            *field = j[key].get<std::string>();
        }
        return a;
    } catch (const std::exception& e) {
        log.warning(std::string("The score server account is not read: ") + e.what());
        return std::nullopt;
    }
}

void write_score_account(const std::filesystem::path& data_dir, const score_account& account) {
    // The keys must match those read_score_account looks for, or the next read takes the account
    // for damaged.
    const nlohmann::json j{{"server", account.server},
                           {"id", account.id},
                           {"name", account.name},
                           {"token", account.token}};
    engine::write_file_atomically(score_account_path(data_dir), j.dump(),
                                  engine::file_access::owner_only);
}

} // namespace velmaro
