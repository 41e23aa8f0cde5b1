#include "fresh_database.hpp"

#include <atomic>
#include <cstdlib>
#include <pqxx/pqxx>
#include <stdexcept>
#include <unistd.h>

namespace postgres_test {

std::string fresh_database() {
    static std::atomic<int> made{0};
    const char* cluster = std::getenv("VELMARO_TEST_POSTGRES");
    if (cluster == nullptr) {
        throw std::runtime_error(
            "VELMARO_TEST_POSTGRES is not set: run these tests through with_cluster.sh");
    }
    const std::string name = "scores_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
    pqxx::connection admin(cluster);
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
    std::string info(cluster);
    info.replace(info.find("dbname=postgres"), std::string("dbname=postgres").size(),
                 "dbname=" + name);
    return info;
}

} // namespace postgres_test
