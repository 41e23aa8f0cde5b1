/*
 * Repaints a level's button and captions on each late update, so a change of lock state or of the
 * shown level appears without any call from outside.
 */
#include "content/ui/level_lock_look.hpp"

#include "game/level_select/unlock_table.hpp"
#include "game/progress/data_utility.hpp"

namespace content {

std::string unlock_caption(int level) {
    return "Complete Level " + std::to_string(level);
}

void lock_look::late_update() {
    const int shown = level.value_or(velmaro::Data_Utility::_Current_Level);
    const bool locked = velmaro::unlock_entry(shown) != velmaro::level_unlocked;
    // The captions' own colours are copied before the first repaint, because muting overwrites
    // them; they are copied again only when the number of captions changes.
    if (open_captions_.size() != captions.size()) {
        open_captions_.clear();
        for (const auto& c : captions) {
            open_captions_.push_back(c ? c->color : engine::color{});
        }
    }
    if (face) {
        face->color = locked ? locked_face : open_face;
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (captions[i]) {
            captions[i]->color = locked ? locked_caption : open_captions_[i];
        }
    }
}

} // namespace content
