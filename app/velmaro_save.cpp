// velmaro-save: looks into a save file with the game's own codec.
//   velmaro-save show FILE   prints every member as one JSON object on one line
//   velmaro-save check FILE  prints "ok" for a file the game can load as it stands, else the
//                            reason (a value the game would reset is one); then names the
//                            copies the game kept beside FILE of files that did not load

#include "engine/files.hpp"
#include "game/progress/player_data.hpp"
#include "game/progress/player_data_reader.hpp"
#include "game/progress/save_ranges.hpp"

#include <cstdlib>
#include <exception>
#include <filesystem>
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
            json += i == 0 ? "" : ",";
            json += std::to_string(entries[i]);
        }
        json += ']';
    }
    for (const auto& member : velmaro::player_data_int_members) {
        key(member.name);
        json += std::to_string(data.*member.field);
    }
    return json + "}";
}

// The copies the game kept beside path: path.bad, path.bad.1, ... up to the first gap.
void name_kept_copies(const std::string& path) {
    for (int n = 0; n < engine::most_kept_copies; ++n) {
        const std::filesystem::path copy = engine::kept_copy_path(path, n);
        std::error_code ignored;
        if (!std::filesystem::exists(copy, ignored)) {
            return;
        }
        std::cout << copy.string() << ": kept by the game when a file here did not load\n";
    }
}

int check(const std::string& path) {
    int code = EXIT_SUCCESS;
    try {
        velmaro::player_data data =
            velmaro::decode_player_data(engine::read_file(path, velmaro::max_save_file_bytes));
        const auto reset = velmaro::reset_out_of_range(data, velmaro::save_limits{});
        for (const auto& member : reset) {
            std::cerr << path << ": " << member.describe() << '\n';
        }
        if (reset.empty()) {
            std::cout << "ok\n";
        } else {
            code = exit_unloadable;
        }
    } catch (const std::exception& error) {
        std::cerr << path << ": " << error.what() << '\n';
        code = exit_unloadable;
    }
    name_kept_copies(path);
    return code;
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
    if (command == "check") {
        return check(path);
    }
    try {
        const velmaro::player_data data =
            velmaro::decode_player_data(engine::read_file(path, velmaro::max_save_file_bytes));
        std::cout << to_json(data) << '\n';
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << path << ": " << error.what() << '\n';
        return exit_unloadable;
    }
}
