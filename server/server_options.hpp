#pragma once

#include "server/api.hpp"
#include "server/http_front.hpp"
#include "server/worker.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace server {

struct server_options {
    http_settings http;
    api_settings api;
    worker_settings work;
    std::filesystem::path sqlite;
    std::string postgres;
    // A worker process alone: no HTTP front.
    bool worker_only = false;
    // Worker threads in this process; -1 until decided (SQLite: 4, a PostgreSQL front: none).
    int workers = -1;
};

// Parses velmaro-scores' command line (and a --config file of KEY=VALUE lines); exits with
// the usage on an error or --help.
server_options parse_server_options(int argc, char** argv);

// The game beside this executable, where the build and the install both put it.
std::filesystem::path game_beside_self();

} // namespace server
