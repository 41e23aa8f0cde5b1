/*
 * Keeps pictures in a map ordered by case-blind names, so "Pause" and "pause" share one entry;
 * lookups go through find, and a counter marks each add.
 */
#include "engine/picture_book.hpp"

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
    // Replacing keeps the key's first spelling and the entry's address, so a pointer from an
    // earlier find now shows the new picture.
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        it->second = std::move(p);
    } else {
        pictures_.emplace(std::string(name), std::move(p));
    }
    ++version_;
}

const picture* picture_book::find(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

const icon* picture_book::find_icon(std::string_view name) const {
    const picture* p = find(name);
    // Null also when the name belongs to a line_picture.
    return p == nullptr ? nullptr : std::get_if<icon>(&p->look);
}

std::vector<std::string> picture_book::names() const {
    std::vector<std::string> out;
    for (const auto& entry : pictures_) {
        out.push_back(entry.first);
    }
    return out;
}

} // namespace engine
