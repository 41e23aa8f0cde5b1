/*
 * Picks the scores' storage from the options: a non-empty PostgreSQL setting wins over the SQLite
 * path, and throws in a build without PostgreSQL support.
 */
#include "server/store_factory.hpp"

#include "server/sqlite_store.hpp"
#ifdef VELMARO_HAS_POSTGRES
#include "server/postgres_store.hpp"
#endif

#include <stdexcept>

namespace server {

std::unique_ptr<score_store> open_store(const server_options& o) {
    if (!o.postgres.empty()) {
#ifdef VELMARO_HAS_POSTGRES
        return std::make_unique<postgres_store>(o.postgres);
#else
        throw std::runtime_error("this server was built without PostgreSQL");
#endif
    }
    return std::make_unique<sqlite_store>(o.sqlite);
}

} // namespace server
