#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace content {

// A data file the game refuses to use. The message reads "<file>: <field>: <what was wrong>"
// so a level designer can go straight to the offending value.
class data_error : public std::runtime_error {
public:
    data_error(std::string file, std::string field, const std::string& problem)
        : std::runtime_error(file + ": " + field + ": " + problem), file_(std::move(file)),
          field_(std::move(field)) {}

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};

} // namespace content
