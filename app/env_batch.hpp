#pragma once

#include "app/options.hpp"

namespace app {

// `velmaro --headless --envs K`: K levels in one process, each a world of its own with its
// own seed (the run's seed plus its number) and data directory (its number under the run's),
// and its own set of the game's statics, swapped in while it runs. Each step writes one line,
// the JSON array of the K observations (null for a run that has ended, until its reset), and
// reads one line of the K environments' orders (see parse_env_line). A bad line is answered by
// an error line and steps nothing. The end of the input ends the run.
int run_envs(const options& o);

} // namespace app
