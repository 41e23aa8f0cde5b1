#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

namespace engine {

// What an object's get<T>() last found for a few types, so the lookups that HUD, camera and car
// code make every frame skip the scan with its casts. A miss is kept too (found is null). The
// object empties it whenever the answer may change: a component added, or its components
// destroyed. Components only join at the end of the list and leave with their object, so
// nothing else can change what a lookup finds.
class component_lookup {
public:
    struct entry {
        const void* key = nullptr;
        void* found = nullptr;
    };

    // One address per type: the key of its entries.
    template <class T> static const void* key_of() {
        static constexpr char key = 0;
        return &key;
    }

    const entry* find(const void* key) const {
        for (const entry& e : entries_) {
            if (e.key == key) {
                return &e;
            }
        }
        return nullptr;
    }

    // Takes the slot of the oldest entry once all are used.
    void keep(const void* key, void* found) {
        entries_[next_] = {key, found};
        next_ = next_ + 1 == slots ? 0 : next_ + 1;
    }

    void clear() {
        entries_ = {};
        next_ = 0;
    }

private:
    // Enough for the types a car's or a widget's per-frame code asks its objects for.
    static constexpr std::size_t slots = 4;

    std::array<entry, slots> entries_{};
    std::size_t next_ = 0;
};

} // namespace engine
