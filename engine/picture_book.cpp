/*
 * Keeps pictures by name, each either ready or waiting as a maker function. Both ways of adding
 * share one path, which maintains the unmade count and the version. Lookups and the per-frame
 * update turn a maker into its picture through made().
 */
#include "engine/picture_book.hpp"

#include "engine/world_services.hpp"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool case_blind_less::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

void picture_book::add(std::string_view name, picture p) {
    // A null maker leaves the entry empty and uncounted until its picture is set below.
    add_made_later(name, nullptr);
    pictures_.find(name)->second.made = std::move(p);
}

void picture_book::add_made_later(std::string_view name, picture_maker make) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        // A key keeps its first spelling: after "pause", adding "Pause" still lists "pause".
        it = pictures_.emplace(std::string(name), entry{}).first;
    } else if (!it->second.made) {
        // The replaced entry was still counted; swapping one maker for another takes the count
        // from 1 to 0 and back.
        --unmade_;
    }
    it->second.made.reset();
    it->second.make = std::move(make);
    if (it->second.make) {
        ++unmade_;
    }
    ++version_;
}

const picture& picture_book::made(const entry& e) const {
    if (!e.made) {
        // If the maker throws, the entry stays unmade and counted, so a later lookup runs it
        // again.
        e.made = e.make();
        e.make = nullptr;
        --unmade_;
    }
    return *e.made;
}

void picture_book::update() {
    // The first frame shows only what the start made; from the next on, one picture a frame.
    if (unmade_ == 0 || services().frame_count() <= 1) {
        return;
    }
    for (const auto& [name, e] : pictures_) {
        if (!e.made) {
            made(e);
            return;
        }
    }
}

const picture* picture_book::find(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &made(it->second);
}

// Also null for a line_picture, which the lookup makes all the same.
const icon* picture_book::find_icon(std::string_view name) const {
    const picture* p = find(name);
    return p == nullptr ? nullptr : std::get_if<icon>(&p->look);
}

std::vector<std::string> picture_book::names() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : pictures_) {
        out.push_back(name);
    }
    return out;
}

} // namespace engine
