/*
 * Makes a centred label in the palette's bad colour that starts out empty, and puts a live_label
 * on the same object, with the progress code's notice as its source and that label as its target.
 */
#include "content/ui/unsaved_notice.hpp"

#include "content/ui/live_label.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"

namespace content {

engine::text& ui_unsaved_notice(engine::world& w, engine::game_object& parent,
                                const std::string& name, engine::rect area, float size) {
    engine::text& line =
        ui_label(w, parent, name, area, "", size, engine::text_align::center, palette::bad);
    auto& live = line.object().add<live_label>();
    live.source = velmaro::unsaved_progress_notice;
    live.label = &line;
    return line;
}

} // namespace content
