#pragma once

namespace app {

// A standard stream the game was started without is given /dev/null, so that no file the game
// opens later takes its number and receives what was meant for the stream. False when standard
// output was closed: the caller that needs it says so.
bool standard_output_open();

} // namespace app
