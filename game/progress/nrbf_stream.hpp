#pragma once

#include "game/progress/nrbf_types.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The object graph of one decoded [MS-NRBF] stream. Only what the save record needs is kept
// in full (class members, int32 arrays); other values are parsed and reduced to their type.
namespace velmaro::nrbf {

struct null_value {};

struct primitive_value {
    primitive_type type = primitive_type::int32;
    std::int32_t int32_value = 0; // meaningful only when type is int32
};

struct object_ref {
    std::int32_t id = 0;
};

struct value {
    std::variant<null_value, primitive_value, object_ref> content;
    std::size_t offset = 0; // where the value or its record starts
};

struct member_info {
    std::string name;
    binary_type type = binary_type::object;           // object when the class carries no types
    primitive_type primitive = primitive_type::int32; // for primitive and primitive array types
};

struct class_layout {
    std::string name;
    std::vector<member_info> members;
    bool has_types = false;
};

struct class_object {
    std::int32_t layout_id = 0; // the object id of the record that declared the layout
    std::vector<value> members; // in layout order
};

struct primitive_array {
    primitive_type element_type = primitive_type::int32;
    bool single_dimension = true; // a plain zero-based one-dimensional array
    std::int64_t length = 0;
    std::vector<std::int32_t> int32_values; // filled only for int32 elements
};

// Arrays whose elements are records (objects, strings, nested arrays); null elements are not
// stored, so a long run of nulls costs no memory.
struct record_array {
    std::int64_t length = 0;
    std::vector<std::pair<std::int64_t, value>> elements;
};

struct string_object {
    std::string text;
};

struct object {
    std::size_t offset = 0; // where the object's record starts
    std::variant<class_object, primitive_array, record_array, string_object> body;
};

struct stream {
    std::int32_t root_id = 0;
    std::map<std::int32_t, std::string> libraries;
    std::map<std::int32_t, class_layout> layouts;
    std::map<std::int32_t, object> objects;
};

} // namespace velmaro::nrbf
