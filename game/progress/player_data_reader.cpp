/*
 * Turns save bytes into a player_data, trying the fixed-shape reader first and the full object
 * graph second. decode_any_player_data parses the graph, requires the root to be a class object
 * with the expected name, and has record_extractor fetch members by name and check their types.
 * Member order and extra members therefore do not matter on this path. Mismatches raise
 * save_format_error with the subject, an offset in the stream and the reason.
 */
#include "game/progress/player_data_reader.hpp"

#include "engine/printable.hpp"
#include "game/progress/nrbf_reader.hpp"
#include "game/progress/player_data_fast_reader.hpp"
#include "game/progress/save_format_error.hpp"

#include <map>
#include <optional>
#include <string>

namespace velmaro {

namespace {

// The phrases carry their own article because callers put them in mid-sentence. The element type
// appears as its numeric code, so an array of double_float reads "an array of primitive type 6".
std::string describe(const nrbf::object& item) {
    if (const auto* array = std::get_if<nrbf::primitive_array>(&item.body)) {
        if (!array->single_dimension) {
            return "a multi-dimensional or offset array";
        }
        return "an array of primitive type " +
               std::to_string(static_cast<int>(array->element_type));
    }
    if (std::holds_alternative<nrbf::record_array>(item.body)) {
        return "an array of objects";
    }
    if (std::holds_alternative<nrbf::string_object>(item.body)) {
        return "a string";
    }
    return "a class object";
}

// Holds references into the decoded stream, so it must not outlive it. The layout is looked up
// through layout_id because the class description is kept apart from the instance's values.
class record_extractor {
public:
    record_extractor(const nrbf::stream& source, const nrbf::object& root,
                     const nrbf::class_object& instance)
        : source_(source), root_(root), instance_(instance),
          layout_(source.layouts.at(instance.layout_id)) {
        // Maps each name to its position in the layout, which is also the position of its value in
        // the instance. emplace keeps the first entry on a repeat, so a duplicate has to be
        // refused here or the second value would be silently ignored.
        for (std::size_t i = 0; i < layout_.members.size(); ++i) {
            if (!by_name_.emplace(layout_.members[i].name, i).second) {
                throw save_format_error("member " + engine::printable(layout_.members[i].name),
                                        root_.offset, "is declared twice in the class");
            }
        }
    }

    // Nulls and references fail the get_if, and other primitives fail the type test: an int16 is
    // refused, not widened.
    std::int32_t int32_member(std::string_view name) const {
        const nrbf::value& entry = member(name);
        const auto* primitive = std::get_if<nrbf::primitive_value>(&entry.content);
        if (primitive == nullptr || primitive->type != nrbf::primitive_type::int32) {
            throw save_format_error("member " + std::string(name), entry.offset, "is not an int32");
        }
        return primitive->int32_value;
    }

    // An array member holds only a reference, so this follows the id to the array object and
    // returns a copy of its values. Errors give the offset of the member, not of the array.
    std::vector<std::int32_t> int32_array_member(std::string_view name) const {
        const nrbf::value& entry = member(name);
        const auto* ref = std::get_if<nrbf::object_ref>(&entry.content);
        if (ref == nullptr) {
            const bool is_null = std::holds_alternative<nrbf::null_value>(entry.content);
            throw save_format_error("member " + std::string(name), entry.offset,
                                    is_null ? "is null, not an int32 array"
                                            : "is a single value, not an int32 array");
        }
        // read_stream refuses references to unknown ids, so this lookup finds its object.
        const nrbf::object& target = source_.objects.at(ref->id);
        const auto* array = std::get_if<nrbf::primitive_array>(&target.body);
        // Both properties are tested because a rectangular or offset array can hold int32 elements
        // too.
        if (array == nullptr || !array->single_dimension ||
            array->element_type != nrbf::primitive_type::int32) {
            throw save_format_error("member " + std::string(name), entry.offset,
                                    "refers to object " + std::to_string(ref->id) + ", " +
                                        describe(target) + ", not an int32 array");
        }
        return array->int32_values;
    }

private:
    const nrbf::value& member(std::string_view name) const {
        const auto found = by_name_.find(name);
        if (found == by_name_.end()) {
            // A missing member has no position of its own, so the error points at the root object.
            throw save_format_error("member " + std::string(name), root_.offset,
                                    "is missing from the class");
        }
        return instance_.members[found->second];
    }

    const nrbf::stream& source_;
    const nrbf::object& root_;
    const nrbf::class_object& instance_;
    const nrbf::class_layout& layout_;
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::size_t, std::less<>> by_name_;
};

} // namespace

player_data decode_any_player_data(std::span<const std::uint8_t> bytes) {
    // Has to stay alive to the end of the function: root, instance and the extractor all point
    // into it.
    const nrbf::stream source = nrbf::read_stream(bytes);
    const nrbf::object& root = source.objects.at(source.root_id);
    const auto* instance = std::get_if<nrbf::class_object>(&root.body);
    if (instance == nullptr) {
        throw save_format_error("root object " + std::to_string(source.root_id), root.offset,
                                "is " + describe(root) + ", not a class object");
    }
    const std::string& class_name = source.layouts.at(instance->layout_id).name;
    if (class_name != player_data_class_name) {
        throw save_format_error("class \"" + engine::printable(class_name) + "\"", root.offset,
                                "is not " + std::string(player_data_class_name));
    }
    const record_extractor extractor(source, root, *instance);
    player_data data;
    for (const auto& member : player_data_array_members) {
        data.*member.field = extractor.int32_array_member(member.name);
    }
    // All 25 members must be present as int32, PD1 to PD18 included, or the whole decode fails.
    for (const auto& member : player_data_int_members) {
        data.*member.field = extractor.int32_member(member.name);
    }
    return data;
}

player_data decode_player_data(std::span<const std::uint8_t> bytes) {
    // Tests whether a record was read, not what it holds, so one full of zeros counts. An empty
    // result is not yet an error: decode_any_player_data then accepts the stream or throws the
    // exact reason.
    if (std::optional<player_data> data = read_exact_player_data(bytes)) {
        return std::move(*data);
    }
    return decode_any_player_data(bytes);
}

} // namespace velmaro
