#pragma once

namespace engine {

// Physics and the components' fixed steps advance in steps of this much scaled time, at most
// max_fixed_steps_per_frame of them in one frame, whatever the frame rate.
constexpr float fixed_step_seconds = 0.02f;
constexpr int max_fixed_steps_per_frame = 8;
constexpr float default_frame_seconds = 1.0f / 60.0f;

} // namespace engine
