"""Drive the headless game from Python, one frame a step, as learning libraries expect.

    env = VelmaroEnv("build/release/app/velmaro", scene="Level0", seed=1)
    observation = env.reset()
    observation, done = env.step((1.0, -0.5, 0.0, 0.0))  # throttle, steer, brake, handbrake

Each environment is one `velmaro --headless --control` process with its own seed and data
directory. An action is a (throttle, steer, brake, handbrake) tuple, None (keep the inputs) or
a script line of its own ("press Tap_ToContinue"). Standard library only.
"""

import json
import shutil
import subprocess
import tempfile

# Statuses after which the level's run is decided.
FINISHED = ("Game_Failed", "Game_Complete")


def drive_line(action):
    """The control line for an action."""
    if action is None:
        return ""
    if isinstance(action, str):
        return action
    throttle, steer, brake, handbrake = action
    return (f"drive throttle={throttle:.3f} steer={steer:.3f} "
            f"brake={brake:.3f} handbrake={handbrake:.3f}")


class VelmaroEnv:
    """One level of the game in a process of its own."""

    def __init__(self, game, scene="Level0", seed=0, data_dir=None, extra_args=()):
        self.game = game
        self.scene = scene
        self.seed = seed
        self.own_dir = data_dir is None
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="velmaro_env_")
        self.extra_args = list(extra_args)
        self.process = None

    def reset(self):
        """Starts the level afresh; returns its first observation."""
        self.close_process()
        self.process = subprocess.Popen(
            [self.game, "--headless", "--control", "--scene", self.scene,
             "--seed", str(self.seed), "--data-dir", self.data_dir, *self.extra_args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, bufsize=1)
        return self.read()

    def step(self, action):
        """Runs one frame with the action; returns (observation, done)."""
        self.process.stdin.write(drive_line(action) + "\n")
        self.process.stdin.flush()
        observation = self.read()
        done = observation is None or observation.get("status") in FINISHED
        return observation, done

    def read(self):
        line = self.process.stdout.readline()
        return json.loads(line) if line else None

    def pid(self):
        return self.process.pid if self.process else None

    def close_process(self):
        if self.process is None:
            return
        try:
            self.process.stdin.close()
        except OSError:
            pass
        self.process.wait()
        self.process = None

    def close(self):
        self.close_process()
        if self.own_dir:
            shutil.rmtree(self.data_dir, ignore_errors=True)


def environments(game, count, scene="Level0", first_seed=0):
    """count independent environments, each with its own seed and data directory."""
    return [VelmaroEnv(game, scene=scene, seed=first_seed + i) for i in range(count)]

