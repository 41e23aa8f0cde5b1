#pragma once

#include "server/server_options.hpp"
#include "server/store.hpp"

#include <memory>

namespace server {

// The store the options name: SQLite, or PostgreSQL when the server was built with it.
std::unique_ptr<score_store> open_store(const server_options& o);

} // namespace server
