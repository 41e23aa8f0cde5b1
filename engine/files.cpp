/*
 * Saves files by atomic replacement, clears up what killed saves left behind, reads files up to a
 * size limit and sets copies aside. A save goes through create_temporary, write_temporary, close,
 * rename and sync_directory in that order, and each step relies on the one before having
 * succeeded. The process id that create_temporary puts in a name is what remove_dead_temporaries
 * later parses back to tell whether the writer still runs. Failures of system calls leave through
 * fail as std::system_error, except where a loop or a fallback handles them.
 */
#include "engine/files.hpp"

#include "engine/file_descriptor.hpp"
#include "engine/host.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// The process's umask may clear bits of these modes at creation. Since a save renames the new file
// over the old one, the target ends up with the new file's mode, not the one it had before.
constexpr mode_t save_file_mode = 0644;
constexpr mode_t secret_file_mode = 0600;
constexpr std::size_t read_chunk_bytes = 4096;

// The code goes into the generic category, so callers can compare the exception with std::errc
// values, while the message names the action and the path.
[[noreturn]] void fail(int error, const std::string& action, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), action + " " + path.string());
}

void write_all(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                // A signal came before any byte was taken, so the same range is tried again.
                continue;
            }
            fail(errno, "cannot write", path);
        }
        // A write may take fewer bytes than asked: of 10000 bytes it may take 4096, and the next
        // round then offers the 5904 left from offset 4096.
        written += static_cast<std::size_t>(count);
    }
}

constexpr std::string_view temporary_suffix = ".tmp";

// The process id in a temporary's name "<target>.<pid>-<n>.tmp", or 0 when it is not one.
pid_t writer_of_temporary(const std::string& name) {
    if (!name.ends_with(temporary_suffix)) {
        return 0;
    }
    const std::string_view stem(name.data(), name.size() - temporary_suffix.size());
    // Parsed from the end, since the target's own name may hold dots and dashes. For
    // "save.json.4321-7.tmp" the stem is "save.json.4321-7", the dash is at 14, the last dot
    // before it at 9, and the four characters between them give 4321.
    const std::size_t dash = stem.rfind('-');
    const std::size_t dot = stem.rfind('.', dash);
    // Refuses a name without either separator, and one with an empty target, process id or
    // counter.
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0 ||
        dash == dot + 1 || dash + 1 == stem.size()) {
        return 0;
    }
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid = stem.substr(dot + 1, dash - dot - 1);
    // Nine digits reach at most 999999999, which fits a 32-bit pid_t, so the conversion below can
    // neither throw nor overflow.
    constexpr std::size_t most_pid_digits = 9;
    if (!digits(pid) || !digits(stem.substr(dash + 1)) || pid.size() > most_pid_digits) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Signal 0 delivers nothing and only checks that the process exists. A failure with EPERM means it
// runs under another user, so ESRCH alone counts as gone. If the id has been reused by a new
// process, the file is simply kept.
bool process_gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Creates a file of this process's own: a name no other process uses, made new (a stale one
// left by a killed process that had the same id is removed first), and never a link.
std::filesystem::path create_temporary(const std::filesystem::path& target, file_descriptor& file,
                                       file_access access) {
    const mode_t mode = access == file_access::owner_only ? secret_file_mode : save_file_mode;
    // Atomic, so that threads of this process saving at the same time get different names.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = target;
    temporary += ".";
    temporary += std::to_string(::getpid());
    temporary += "-";
    temporary += std::to_string(counter++);
    temporary += temporary_suffix;
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), flags, mode);
    // With O_EXCL an existing name fails, even a link. The name carries this process's own id, so
    // a file already there is a leftover and may be removed; creation is then tried once more, not
    // in a loop.
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) {
        fd = ::open(temporary.c_str(), flags, mode);
    }
    if (fd < 0) {
        fail(errno, "cannot create", temporary);
    }
    file.reset(fd);
    return temporary;
}

void write_temporary(int fd, const std::filesystem::path& temporary,
                     std::span<const std::uint8_t> bytes) {
    write_all(fd, bytes, temporary);
    // The bytes must reach storage before the rename does, or a power cut could leave the target's
    // name on a file with missing content.
    if (::fsync(fd) != 0) {
        fail(errno, "cannot flush", temporary);
    }
}

// A rename changes the directory, not the file, so it lasts through a power cut only once the
// directory itself is flushed.
void sync_directory(const std::filesystem::path& directory) {
    file_descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        fail(errno, "cannot open directory", directory);
    }
    if (::fsync(dir.get()) != 0) {
        fail(errno, "cannot flush directory", directory);
    }
}

} // namespace

void write_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           file_access access) {
    if (target.has_parent_path()) {
        // A first save may come before anything else made the data directory.
        std::error_code ignored;
        // An error here needs no report: if the directory is still missing, creating the temporary
        // fails and names the path.
        std::filesystem::create_directories(target.parent_path(), ignored);
    }
    file_descriptor file(-1);
    const std::filesystem::path temporary = create_temporary(target, file, access);
    try {
        write_temporary(file.get(), temporary, bytes);
        // Closed by hand because the destructor would drop the error. The descriptor is -1
        // afterwards, so it is not closed twice.
        if (const int error = file.close(); error != 0) {
            fail(error, "cannot close", temporary);
        }
        // Both names are in one directory, thus on one file system, where rename replaces the
        // target in a single step.
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            fail(errno, "cannot rename " + temporary.string() + " to", target);
        }
    } catch (const std::system_error&) {
        ::unlink(temporary.c_str());
        throw;
    }
    // A bare "save.json" has an empty parent path, which cannot be opened, so the current
    // directory is named explicitly.
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Outside the try block, as the temporary's name is gone after the rename. If this throws, the
    // target already holds the new bytes.
    sync_directory(directory);
    host::data_dir_changed();
}

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           file_access access) {
    write_file_atomically(target,
                          std::span<const std::uint8_t>(
                              reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                          access);
}

std::vector<std::filesystem::path> remove_dead_temporaries(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(dir, ec);
    // An error ends the walk, and the files removed so far are still returned; a missing dir gives
    // an empty list.
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so that one entry whose type cannot be read is skipped without
        // ending the walk.
        std::error_code kind;
        // is_regular_file follows links, so a link to a regular file has to be excluded by the
        // second test.
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) {
            continue;
        }
        const pid_t writer = writer_of_temporary(it->path().filename().string());
        // The test for a positive id comes first, because kill would take 0 to mean the caller's
        // whole process group.
        if (writer > 0 && process_gone(writer) && ::unlink(it->path().c_str()) == 0) {
            removed.push_back(it->path());
        }
    }
    return removed;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    // O_NONBLOCK so that opening a FIFO returns at once; it is refused below.
    file_descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        fail(errno, "cannot open", path);
    }
    struct stat status {};
    // Asks about the open descriptor rather than the path, so the file checked is the one read
    // even if the name is replaced meanwhile.
    if (::fstat(file.get(), &status) != 0) {
        fail(errno, "cannot read", path);
    }
    if (!S_ISREG(status.st_mode)) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "cannot read " + path.string() + " (not a regular file)");
    }
    const auto too_large = [&] {
        return std::system_error(std::make_error_code(std::errc::file_too_large),
                                 "cannot read " + path.string() + " (more than " +
                                     std::to_string(max_bytes) + " bytes)");
    };
    // Refuses before any memory is reserved; a file of exactly max_bytes is accepted.
    if (static_cast<std::uintmax_t>(status.st_size) > max_bytes) {
        throw too_large();
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t chunk[read_chunk_bytes];
    for (;;) {
        const ssize_t count = ::read(file.get(), chunk, sizeof(chunk));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "cannot read", path);
        }
        // End of file, not the size from fstat, ends the read, so a file that shrank or grew is
        // returned as found.
        if (count == 0) {
            return bytes;
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(count) > max_bytes) {
            throw too_large();
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

std::filesystem::path kept_copy_path(const std::filesystem::path& file, int n) {
    std::filesystem::path copy = file;
    copy += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    return copy;
}

std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& file) {
    for (int n = 0; n < most_kept_copies; ++n) {
        const std::filesystem::path copy = kept_copy_path(file, n);
        // A hard link is an atomic copy that fails rather than replace an older one.
        if (::link(file.c_str(), copy.c_str()) == 0) {
            // The copy shares its bytes with file. A later write_file_atomically leaves it intact,
            // because that puts a new file under the name instead of writing into the old one.
            return copy;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno == ENOENT) {
            return std::nullopt;
        }
        // These errors say that a link is impossible here, not that copying is, so they lead to
        // the byte copy below; others are thrown.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK) {
            fail(errno, "cannot keep " + file.string() + " as", copy);
        }
        // A file system without hard links: copy the bytes into a file made new.
        const std::vector<std::uint8_t> bytes =
            read_file(file, std::numeric_limits<std::size_t>::max());
        file_descriptor out(::open(
            copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, save_file_mode));
        if (out.get() < 0) {
            if (errno == EEXIST) {
                // Another process took the name after the link attempt, so the next number is
                // tried.
                continue;
            }
            fail(errno, "cannot create", copy);
        }
        write_all(out.get(), bytes, copy);
        if (const int error = out.close(); error != 0) {
            fail(error, "cannot close", copy);
        }
        return copy;
    }
    // Reached when every name from ".bad" to ".bad.999" is taken.
    throw std::system_error(std::make_error_code(std::errc::file_exists),
                            "cannot keep " + file.string() + ": " +
                                std::to_string(most_kept_copies) + " copies are kept already");
}

} // namespace engine
