#pragma once

#include "engine/backend/headless/script.hpp"
#include "engine/frame_timing.hpp"
#include "engine/input.hpp"
#include "engine/world_fwd.hpp"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The exit code of a run whose event or control lines could not be written.
inline constexpr int output_failed_exit_code = 3;

struct runner_options {
    std::optional<unsigned long long> frames;
    float dt = default_frame_seconds;
    // A run without a script goes on to the frame limit; a script, even one without commands,
    // ends the run when it is done.
    std::optional<std::vector<script_command>> script;
    bool autopilot = false;
    // Keep running frames once the script is done (until the frame limit or quit).
    bool run_past_script = false;
    // JSON event lines go here when set, from frame 0 on: the log lines written before the
    // runner was made, then the first scene's load and its boot.
    std::ostream* events = nullptr;
    // Loaded by run() before the first frame ("" loads none).
    std::string start_scene;
    // Control from outside: once the script is done, before each frame the observer's line is
    // written to control_out and one line of script commands is read from control_in (an empty
    // line keeps the inputs, the end of the input quits). A press that finds no button is
    // logged and the run goes on.
    std::istream* control_in = nullptr;
    std::ostream* control_out = nullptr;
    // Appends the line to the text it is given, a buffer reused from frame to frame.
    std::function<void(world&, std::string&)> observe;
    // Control lines come through take_control() rather than control_in: several runs driven in
    // turn from one program.
    bool controlled_by_caller = false;
};

// Runs frames without a window: the frame limit, the script's commands and the event lines.
class headless_runner {
public:
    headless_runner(world& w, runner_options options);
    ~headless_runner();

    // Runs until the frame limit, the script's end or quit, or the game's own quit.
    // Returns the exit code: 0; 1 after a failed script command (reported on stderr); 2 when
    // the start scene, or the boot step before it, failed (logged as an error); 3 when the
    // event or control lines could not be written (reported on stderr), at once.
    int run();

    // The same run a step at a time, for a caller that holds several: start() loads the start
    // scene, then advance() runs frames until the run wants its next control line (nullopt) or
    // ends (its exit code, as run() returns it), and take_control() hands it that line (a
    // bad one is logged and keeps the inputs), or take_commands() the line's commands.
    std::optional<int> start();
    std::optional<int> advance();
    void take_control(const std::string& line);
    void take_commands(std::vector<script_command> commands);
    // Called after every frame (screenshots, traces).
    void after_each_frame(std::function<void(world&)> hook) { hooks_.push_back(std::move(hook)); }

private:
    enum class step { go_on, run_frame, want_control, stop, fail, output_failed };
    step next_command(frame_input& in);
    bool button_shown(std::string_view name) const;
    // Why no press reaches the named button.
    std::string unreachable(const std::string& name) const;
    bool controlled(std::size_t command) const { return command >= scripted_; }
    void fail(const script_command& c, const std::string& why);
    void drivers_off();
    bool output_written() const;
    int output_failed();
    int finish();

    world& world_;
    runner_options options_;
    std::size_t next_ = 0;
    std::size_t scripted_ = 0; // commands that came from the script; the rest were read
    bool read_this_frame_ = false;
    unsigned long long control_lines_ = 0;
    int waiting_ = 0;
    bool autopilot_ = false;
    bool keyboard_ = false;
    float reactive_ = 0;
    driving_axes axes_;
    frame_input input_;
    std::string observation_;
    std::vector<std::function<void(world&)>> hooks_;
};

} // namespace engine
