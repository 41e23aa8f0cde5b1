/*
 * Feeds a world with input frame by frame, from a script or from command lines handed in later,
 * until an exit code is known. advance() draws commands from next_command() until one calls for a
 * frame, adds the driver state that lasts between frames, runs the world and clears the presses.
 * run() puts start() and advance() in a loop that writes an observation and reads a control line;
 * a caller with several runs makes those calls itself. Script and control commands share one
 * vector, in which scripted_ marks where the script ends.
 */
#include "engine/backend/headless/headless_runner.hpp"

#include "engine/backend/headless/json_line.hpp"
#include "engine/press_reach.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

#include <algorithm>
#include <iostream>
#include <iterator>

namespace engine {

namespace {

constexpr int start_failed_code = 2;

} // namespace

// The command count and the autopilot flag are read from options_, not from the moved parameter.
// That relies on options_ being declared before them in the class.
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
        // The captured entries are sent before the observer is set, so the old lines come out
        // ahead of any new one.
        for (const log_entry& e : world_.log().captured()) {
            emit_log(e);
        }
        world_.log().set_observer(emit_log);
    }
}

// The sink and the observer hold `this`, so both must be detached before the runner goes; the
// world may outlive it. They were installed only when events is set.
headless_runner::~headless_runner() {
    if (options_.events != nullptr) {
        world_.events().set_sink({});
        world_.log().set_observer({});
        options_.events->flush();
    }
}

bool headless_runner::button_shown(std::string_view name) const {
    const auto shown = world_.find_components<button>();
    // Whether something covers the button is not looked at here: unreachable() needs to tell a
    // covered button from a missing one.
    return std::any_of(shown.begin(), shown.end(),
                       [&](const button* b) { return b->interactable && b->answers_to(name); });
}

std::string headless_runner::unreachable(const std::string& name) const {
    return button_shown(name) ? "the button \"" + name + "\" is under a dialogue or an ad"
                              : "no active button answers to \"" + name + "\"";
}

// This only reports. The caller must still return step::fail, which advance() turns into exit code
// 1.
void headless_runner::fail(const script_command& c, const std::string& why) {
    std::cerr << "script line " << c.line << " (" << c.text << "): " << why << '\n';
}

// One driver at a time drives the player's car.
void headless_runner::drivers_off() {
    autopilot_ = false;
    keyboard_ = false;
    reactive_ = 0;
}

// Looks at the command at next_. go_on means it is used up and the next may join the same frame;
// run_frame from a wait leaves next_ in place, so the wait is asked again after the frame.
headless_runner::step headless_runner::next_command(frame_input& in) {
    const std::size_t commands = options_.script ? options_.script->size() : 0;
    if (next_ >= commands) {
        // Each control line gets at least one frame. "press x" is used up with read_this_frame_
        // still true, so a frame runs before more is wanted; "wait 3" has cleared the flag in its
        // first frame, so it costs three frames, not four.
        if (options_.control_in != nullptr || options_.controlled_by_caller) {
            return read_this_frame_ ? step::run_frame : step::want_control;
        }
        // Stopping runs no further frame, so a press on a script's last line reaches the world
        // only if a wait follows it.
        return !options_.script || options_.run_past_script ? step::run_frame : step::stop;
    }
    const script_command& c = (*options_.script)[next_];
    using k = script_command::kind;
    switch (c.what) {
    case k::wait:
        // "wait 2" asks for a frame at waiting_ 0 and 1; the third look resets the count and moves
        // on without a frame of its own.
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
        // The button is looked for before the count, so a limit of 3 means four looks with three
        // frames between them, and a limit of 0 means one look.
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
        // The press is queued for the coming frame, not carried out here. A second press in the
        // same frame is checked against the world as it was before the first, so a button that the
        // first one brings up needs a wait-for.
        in.named_presses.push_back(c.argument);
        ++next_;
        return step::go_on;
    case k::key:
        // The dereference relies on parse_script() having refused unknown key names; commands
        // given straight to take_commands() must keep to the same names.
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
        // The whole set is replaced: after "drive throttle=1", "drive steer=0.5" puts the throttle
        // back to its default.
        axes_ = c.axes;
        ++next_;
        return step::go_on;
    case k::expect_scene:
        // Checked against the world as the last frame left it. A mismatch ends the run even when
        // the command came from a control line, unlike a press.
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

void headless_runner::take_control(const std::string& line) {
    try {
        take_commands(parse_script(line, "control line " + std::to_string(control_lines_ + 1)));
    } catch (const script_error& e) {
        // An empty list still counts as a line read, so the run goes on for a frame instead of
        // asking again at once.
        take_commands({});
        world_.log().warning(e.what());
    }
}

// Call this when advance() has returned nullopt: commands past scripted_ that have not run yet
// would be dropped.
void headless_runner::take_commands(std::vector<script_command> commands) {
    read_this_frame_ = true;
    ++control_lines_;
    std::vector<script_command>& script =
        options_.script ? *options_.script : options_.script.emplace();
    // The lines read before have all run: dropping them keeps a long run's memory flat.
    script.resize(scripted_);
    next_ = scripted_;
    std::move(commands.begin(), commands.end(), std::back_inserter(script));
}

std::optional<int> headless_runner::start() {
    if (!options_.start_scene.empty() && !world_.load_scene_now(options_.start_scene)) {
        return start_failed_code;
    }
    return std::nullopt;
}

std::optional<int> headless_runner::advance() {
    for (;;) {
        // The limit is tested before any command is read, so a limit of 0 ends the run with the
        // script untouched.
        if (options_.frames && world_.frame_count() >= *options_.frames) {
            return finish();
        }
        step s = step::go_on;
        while (s == step::go_on) {
            // input_ is a member, so presses gathered before the run stops to ask for control are
            // kept for the next frame.
            s = next_command(input_);
        }
        if (s == step::want_control) {
            return std::nullopt;
        }
        if (s == step::stop) {
            return finish();
        }
        if (s == step::fail) {
            return 1;
        }
        if (s == step::output_failed || !output_written()) {
            return output_failed();
        }
        input_.axes = axes_;
        input_.autopilot = autopilot_;
        input_.keyboard_driver = keyboard_;
        input_.reactive_seconds = reactive_;
        read_this_frame_ = false;
        const bool running = world_.run_frame(input_, options_.dt);
        // The hooks also see the frame in which the game quits, since `running` is tested after
        // them.
        for (auto& hook : hooks_) {
            hook(world_);
        }
        // Presses last one frame; left in, they would be repeated in the next.
        input_.keys_down.clear();
        input_.named_presses.clear();
        input_.pointer_presses.clear();
        if (!running) {
            return finish();
        }
    }
}

int headless_runner::run() {
    if (const std::optional<int> failed = start()) {
        return *failed;
    }
    std::ostream& out = options_.control_out != nullptr ? *options_.control_out : std::cout;
    std::string line;
    for (;;) {
        if (const std::optional<int> code = advance()) {
            return *code;
        }
        if (options_.observe) {
            observation_.clear();
            options_.observe(world_, observation_);
            observation_ += '\n';
            out.write(observation_.data(), static_cast<std::streamsize>(observation_.size()));
        }
        // The reader may wait for this line before it answers, so it must be out before getline()
        // blocks.
        out.flush();
        if (!out) {
            return output_failed();
        }
        // run() needs control_in once advance() asks for control; a run with only
        // controlled_by_caller set is driven through start() and advance() instead.
        if (!std::getline(*options_.control_in, line)) {
            return finish();
        }
        take_control(line);
    }
}

int headless_runner::finish() {
    // Flushing first lets a late write error show in the stream's state, so that the run ends with
    // 3 rather than 0.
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
