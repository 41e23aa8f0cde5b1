#pragma once

#include <string>
#include <vector>

namespace server {

enum class sql_dialect { sqlite, postgres };

// One step of the schema, the same on both databases but for the spelling of a generated key
// and of bytes.
struct migration {
    int version = 0;
    std::vector<std::string> statements;
};

// The schema's steps in order, spelled for the dialect. A database records each step it has
// taken in schema_migrations.
std::vector<migration> migrations(sql_dialect dialect);

inline constexpr const char* migrations_table =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
    "applied_at BIGINT NOT NULL)";

} // namespace server
