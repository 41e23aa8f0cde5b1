/*
 * Saves the chosen frames as PNG files: render() looks up the world's frame number, writes the
 * picture and drops the entry, so entries left at the end are frames the run did not reach.
 */
#include "engine/backend/sdl/frame_screenshots.hpp"

#include "engine/world.hpp"

namespace engine::sdl {

frame_screenshots::frame_screenshots(std::map<unsigned long long, std::filesystem::path> shots,
                                     int width, int height)
    : shots_(std::move(shots)), frame_(width, height) {}

frame_screenshots::~frame_screenshots() {
    // Without a render() call there is no log to warn in.
    if (log_ == nullptr) {
        return;
    }
    for (const auto& [frame, file] : shots_) {
        log_->warning("No screenshot " + file.string() + ": the run ended before frame " +
                      std::to_string(frame));
    }
}

void frame_screenshots::render(world& w) {
    log_ = &w.log();
    frame_.scene().advance(w);
    const auto it = shots_.find(w.frame_count());
    if (it == shots_.end()) {
        return;
    }
    try {
        write_png(it->second, frame_.draw(w));
        w.log().message("Screenshot of frame " + std::to_string(it->first) + " saved to " +
                        it->second.string());
    } catch (const std::exception& e) {
        ++failed_writes_;
        w.log().error(e.what());
    }
    // A failed write is dropped too, so the destructor does not report it again.
    shots_.erase(it);
}

} // namespace engine::sdl
