#pragma once

#include <string>

namespace postgres_test {

// A new, empty database in the tests' cluster (VELMARO_TEST_POSTGRES, which its script sets):
// its connection string. Throws when the variable is not set.
std::string fresh_database();

} // namespace postgres_test
