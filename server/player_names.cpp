#include "server/player_names.hpp"

namespace server {

namespace {

constexpr std::size_t shortest_name = 3;
constexpr std::size_t longest_name = 16;

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

} // namespace

std::optional<std::string> name_fault(std::string_view name) {
    if (name.size() < shortest_name || name.size() > longest_name) {
        return "a name has 3 to 16 characters, this one " + std::to_string(name.size());
    }
    for (const char c : name) {
        if (!name_char(c)) {
            return "a name holds only letters, digits, '-' and '_'";
        }
    }
    return std::nullopt;
}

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
