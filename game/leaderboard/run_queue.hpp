#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class log;
}

namespace velmaro {

// A best run waiting to be sent, as its replay file's bytes.
struct queued_run {
    std::uint64_t number = 0;
    std::string level;
    std::vector<std::uint8_t> replay;
};

// The runs still to send, oldest first, one file each in a folder of the data directory
// ("<number>-<level>.vrp", written atomically), so they outlive the game. A new best of a
// level takes the place of one still waiting for that level: the server keeps only the best.
class run_queue {
public:
    // Reads what an earlier run of the game left; unreadable entries are logged and dropped.
    run_queue(std::filesystem::path folder, engine::log& log);

    // Throws std::system_error naming the file when it cannot be written.
    void push(const std::string& level, std::vector<std::uint8_t> replay);
    const queued_run* front() const { return runs_.empty() ? nullptr : &runs_.front(); }
    // The oldest run leaves the queue (sent, or refused for good).
    void pop();
    std::size_t size() const { return runs_.size(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path file_of(const queued_run& run) const;
    void remove_file(const queued_run& run);

    std::filesystem::path folder_;
    engine::log* log_;
    std::vector<queued_run> runs_;
    std::uint64_t next_number_ = 1;
};

} // namespace velmaro
