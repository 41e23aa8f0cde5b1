/*
 * Probes descriptors 0, 1 and 2 in ascending order and fills each closed one before probing the
 * next, so the lowest free number is the one just tested.
 */
#include "app/standard_streams.hpp"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace app {

bool standard_output_open() {
    bool output_open = true;
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        if (fd == STDOUT_FILENO) {
            output_open = false;
        }
        // open returns the lowest free number: this one.
        ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
    return output_open;
}

} // namespace app
