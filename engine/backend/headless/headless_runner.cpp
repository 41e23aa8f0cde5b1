#include "engine/backend/headless/headless_runner.hpp"

#include "engine/backend/headless/json_line.hpp"
#include "engine/press_reach.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

#include <algorithm>
#include <iostream>

namespace engine {

namespace {

constexpr int start_failed_code = 2;

} // namespace

headless_runner::headless_runner(world& w, runner_options options)
    : world_(w), options_(std::move(options)),
      scripted_(options_.script ? options_.script->size() : 0), autopilot_(options_.autopilot) {
    if (options_.events != nullptr) {
        std::ostream* out = options_.events;
        world_.events().set_sink(
            [this, out](std::string_view event, std::initializer_list<event_field> fields) {
                *out << event_json_line(world_.frame_count(), event, fields) << '\n';
            });
        const auto emit_log = [this](const log_entry& e) {
            world_.events().emit(
                "log", {{"level", to_string(e.level)}, {"text", std::string_view(e.text)}});
        };
        for (const log_entry& e : world_.log().captured()) {
            emit_log(e);
        }
        world_.log().set_observer(emit_log);
    }
}

headless_runner::~headless_runner() {
    if (options_.events != nullptr) {
        world_.events().set_sink({});
        world_.log().set_observer({});
        options_.events->flush();
    }
}

bool headless_runner::button_shown(std::string_view name) const {
    const auto shown = world_.find_components<button>();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const button* b) { return b->interactable && b->answers_to(name); });
}

std::string headless_runner::unreachable(const std::string& name) const {
    return button_shown(name) ? "the button \"" + name + "\" is under a dialogue or an ad"
                              : "no active button answers to \"" + name + "\"";
}

void headless_runner::fail(const script_command& c, const std::string& why) {
    std::cerr << "script line " << c.line << " (" << c.text << "): " << why << '\n';
}

// One driver at a time drives the player's car.
void headless_runner::drivers_off() {
    autopilot_ = false;
    keyboard_ = false;
    reactive_ = 0;
}

headless_runner::step headless_runner::next_command(frame_input& in) {
    const std::size_t commands = options_.script ? options_.script->size() : 0;
    if (next_ >= commands) {
        if (options_.control_in != nullptr) {
            return read_this_frame_ ? step::run_frame : read_control();
        }
        return !options_.script || options_.run_past_script ? step::run_frame : step::stop;
    }
    const script_command& c = (*options_.script)[next_];
    using k = script_command::kind;
    switch (c.what) {
    case k::wait:
        if (waiting_ < c.frames) {
            ++waiting_;
            return step::run_frame;
        }
        waiting_ = 0;
        ++next_;
        return step::go_on;
    case k::wait_for:
        if (reachable_button(world_, c.argument, true) != nullptr) {
            waiting_ = 0;
            ++next_;
            return step::go_on;
        }
        if (waiting_ >= c.frames) {
            fail(c, unreachable(c.argument) + " after " + std::to_string(c.frames) + " frames");
            return step::fail;
        }
        ++waiting_;
        return step::run_frame;
    case k::press:
        if (reachable_button(world_, c.argument) == nullptr && controlled(next_)) {
            world_.log().warning(c.text + ": " + unreachable(c.argument));
            ++next_;
            return step::go_on;
        }
        if (reachable_button(world_, c.argument) == nullptr) {
            fail(c, unreachable(c.argument));
            return step::fail;
        }
        in.named_presses.push_back(c.argument);
        ++next_;
        return step::go_on;
    case k::key:
        in.keys_down.push_back(*key_named(c.argument));
        ++next_;
        return step::go_on;
    case k::drive_autopilot:
        drivers_off();
        autopilot_ = true;
        ++next_;
        return step::go_on;
    case k::drive_keyboard:
        drivers_off();
        keyboard_ = true;
        ++next_;
        return step::go_on;
    case k::drive_reactive:
        drivers_off();
        reactive_ = c.seconds;
        ++next_;
        return step::go_on;
    case k::drive_off:
        drivers_off();
        axes_ = {};
        ++next_;
        return step::go_on;
    case k::drive:
        drivers_off();
        axes_ = c.axes;
        ++next_;
        return step::go_on;
    case k::expect_scene:
        if (world_.active_scene_name() != c.argument) {
            fail(c, "expected scene \"" + c.argument + "\", the active scene is \"" +
                        world_.active_scene_name() + "\"");
            return step::fail;
        }
        ++next_;
        return step::go_on;
    case k::quit:
        return step::stop;
    }
    return step::stop;
}

headless_runner::step headless_runner::read_control() {
    read_this_frame_ = true;
    std::ostream& out = options_.control_out != nullptr ? *options_.control_out : std::cout;
    if (options_.observe) {
        out << options_.observe(world_) << '\n';
    }
    out.flush();
    if (!out) {
        return step::output_failed;
    }
    std::string line;
    if (!std::getline(*options_.control_in, line)) {
        return step::stop;
    }
    ++control_lines_;
    try {
        const auto commands = parse_script(line, "control line " + std::to_string(control_lines_));
        std::vector<script_command>& script =
            options_.script ? *options_.script : options_.script.emplace();
        // The lines read before have all run: dropping them keeps a long run's memory flat.
        script.resize(scripted_);
        next_ = scripted_;
        script.insert(script.end(), commands.begin(), commands.end());
    } catch (const script_error& e) {
        world_.log().warning(e.what());
    }
    return step::go_on;
}

int headless_runner::run() {
    if (!options_.start_scene.empty() && !world_.load_scene_now(options_.start_scene)) {
        return start_failed_code;
    }
    frame_input in;
    for (;;) {
        if (options_.frames && world_.frame_count() >= *options_.frames) {
            break;
        }
        step s = step::go_on;
        while (s == step::go_on) {
            s = next_command(in);
        }
        if (s == step::stop) {
            break;
        }
        if (s == step::fail) {
            return 1;
        }
        if (s == step::output_failed || !output_written()) {
            return output_failed();
        }
        in.axes = axes_;
        in.autopilot = autopilot_;
        in.keyboard_driver = keyboard_;
        in.reactive_seconds = reactive_;
        read_this_frame_ = false;
        const bool running = world_.run_frame(in, options_.dt);
        for (auto& hook : hooks_) {
            hook(world_);
        }
        in.keys_down.clear();
        in.named_presses.clear();
        in.pointer_presses.clear();
        if (!running) {
            break;
        }
    }
    if (options_.events != nullptr) {
        options_.events->flush();
    }
    return output_written() ? 0 : output_failed();
}

bool headless_runner::output_written() const {
    return (options_.events == nullptr || *options_.events) &&
           (options_.control_out == nullptr || *options_.control_out);
}

int headless_runner::output_failed() {
    // Whoever reads the lines would miss some: the run ends rather than go on unheard.
    std::cerr << "the event lines cannot be written (the output is closed or full)\n";
    return output_failed_exit_code;
}

} // namespace engine
