/*
 * Folds ASCII capitals to lower case byte by byte, leaving every other byte unchanged.
 */
#include "server/player_names.hpp"

namespace server {

std::string name_key(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

} // namespace server
