/*
 * Pairs each scene's name with the function that fills a world, under an index that stays fixed
 * because entries are only appended.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class world;

using scene_builder = std::function<void(world&)>;

// The build list: scenes by name with their indices, in registration order.
class scene_list {
public:
    int add(std::string name, scene_builder build);
    std::optional<int> index_of(std::string_view name) const;
    // Throws std::out_of_range on an index outside the list; a later add may move the entries and
    // end this reference.
    const std::string& name_of(int index) const { return scenes_.at(index).name; }
    const scene_builder& builder(int index) const { return scenes_.at(index).build; }
    int size() const { return static_cast<int>(scenes_.size()); }

private:
    struct entry {
        std::string name;
        scene_builder build;
    };
    std::vector<entry> scenes_;
};

} // namespace engine
