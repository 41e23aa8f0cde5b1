// velmaro-save: looks into a save file with the game's own codec.
//   velmaro-save show FILE   prints every member as one JSON object on one line
//   velmaro-save check FILE  prints "ok" for a file the game can load, else the reason

#include "engine/files.hpp"
#include "game/progress/player_data.hpp"
#include "game/progress/player_data_reader.hpp"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int exit_unloadable = 1;
constexpr int exit_usage = 2;
constexpr int expected_argument_count = 3;

constexpr std::string_view usage_text = "usage: velmaro-save show FILE\n"
                                        "       velmaro-save check FILE\n";

std::string to_json(const velmaro::player_data& data) {
    std::string json = "{";
    const auto key = [&json](std::string_view name) {
        if (json.size() > 1) {
            json += ',';
        }
        json += '"';
        json += name;
        json += "\":";
    };
    for (const auto& member : velmaro::player_data_array_members) {
        key(member.name);
        json += '[';
        const auto& entries = data.*member.field;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            json += (i == 0 ? "" : ",") + std::to_string(entries[i]);
        }
        json += ']';
    }
    for (const auto& member : velmaro::player_data_int_members) {
        key(member.name);
        json += std::to_string(data.*member.field);
    }
    return json + "}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != expected_argument_count) {
        std::cerr << usage_text;
        return exit_usage;
    }
    const std::string_view command = argv[1];
    const std::string path = argv[2];
    if (command != "show" && command != "check") {
        std::cerr << usage_text;
        return exit_usage;
    }
    try {
        const velmaro::player_data data =
            velmaro::decode_player_data(engine::read_file(path, velmaro::max_save_file_bytes));
        std::cout << (command == "show" ? to_json(data) : "ok") << '\n';
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << path << ": " << error.what() << '\n';
        return exit_unloadable;
    }
}
