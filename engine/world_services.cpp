/*
 * Builds the services from the config, and switches preferences to memory when the data directory
 * must stay unwritten.
 */
#include "engine/world_services.hpp"

#include <utility>

namespace engine {

world_services::world_services(world_config config)
    : config_(std::move(config)), platform_(log_, config_.headless) {
    log_.set_echo(config_.echo_log);
    preferences_ =
        std::make_unique<engine::preferences>(config_.data_dir / "preferences.txt", log_);
    platform_.seed(config_.seed);
}

// The reason must not be empty, or data_dir_writable still returns true.
void world_services::leave_data_dir_unwritten(std::string why) {
    data_dir_unwritten_why_ = std::move(why);
    preferences_->keep_in_memory();
}

} // namespace engine
