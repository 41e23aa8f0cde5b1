"""Drive the headless game from Python, one frame a step, as learning libraries expect.

    env = VelmaroEnv("build/release/app/velmaro", scene="Level0", seed=1)
    observation = env.reset()
    observation, done = env.step((1.0, -0.5, 0.0, 0.0))  # throttle, steer, brake, handbrake

    envs = VelmaroEnvs("build/release/app/velmaro", 16, scene="Level0", first_seed=1)
    observations = envs.reset()
    observations, dones = envs.step([(1.0, 0.0, 0.0, 0.0)] * 16)

A VelmaroEnv is one `velmaro --headless --control` process with its own seed and data
directory; VelmaroEnvs is one `velmaro --headless --envs K` process holding K levels, each with
its own seed and data directory, stepped together a line at a time. An action is a (throttle,
steer, brake, handbrake) tuple, None (keep the inputs) or a script line of its own
("press Tap_ToContinue"). Standard library only.

With compact=True the game observes each frame as a list of numbers in the order of
COMPACT_FIELDS instead of a dict (None where the dict leaves a field out, the status as its
number in STATUSES, wrong_way as 1 or 0, no scene name): the same figures, read several times
faster.
"""

import json
import shutil
import subprocess
import tempfile

# Statuses after which the level's run is decided.
FINISHED = ("Game_Failed", "Game_Complete")
# The level's statuses by their numbers in a compact observation.
STATUSES = ("Game_Play", "Game_Pause", "Game_Failed", "Game_Complete", "Game_Revive", "Halt")
FINISHED_NUMBERS = tuple(STATUSES.index(s) for s in FINISHED)
# A compact observation's fields, by their paths in the dict form.
COMPACT_FIELDS = (
    "frame", "status",
    "car.x", "car.y", "car.heading", "car.speed", "car.vx", "car.vy", "car.yaw_rate", "car.slip",
    "car.gear", "track.half_width",
    *(f"track.ahead.{i}.{axis}" for i in range(10) for axis in ("x", "y")),
    "track.next_checkpoint", "drift.points", "drift.multiplier", "drift.total",
    "lap", "laps", "wrong_way", "opponent.x", "opponent.y", "opponent.lap")
STATUS_FIELD = COMPACT_FIELDS.index("status")


def drive_line(action):
    """The control line for an action."""
    if action is None:
        return ""
    if isinstance(action, str):
        return action
    throttle, steer, brake, handbrake = action
    return (f"drive throttle={throttle:.3f} steer={steer:.3f} "
            f"brake={brake:.3f} handbrake={handbrake:.3f}")


class GameProcess:
    """A headless game process of the scene in a data directory (a fresh one, removed by
    close(), unless one is given)."""

    def __init__(self, game, scene, data_dir, extra_args, compact):
        self.game = game
        self.compact = compact
        self.scene = scene
        self.own_dir = data_dir is None
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="velmaro_env_")
        self.extra_args = list(extra_args)
        self.process = None

    def start(self, form, seed):
        self.close_process()
        if self.compact:
            form = [*form, "--compact"]
        self.process = subprocess.Popen(
            [self.game, "--headless", *form, "--scene", self.scene, "--seed", str(seed),
             "--data-dir", self.data_dir, *self.extra_args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, bufsize=1)

    def pid(self):
        return self.process.pid if self.process else None

    def close_process(self):
        """Closes the game's input, which ends its run, and waits for it."""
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


class VelmaroEnv(GameProcess):
    """One level of the game in a process of its own."""

    def __init__(self, game, scene="Level0", seed=0, data_dir=None, extra_args=(), compact=False):
        super().__init__(game, scene, data_dir, extra_args, compact)
        self.seed = seed

    def reset(self):
        """Starts the level afresh; returns its first observation."""
        self.start(["--control"], self.seed)
        return self.read()

    def step(self, action):
        """Runs one frame with the action; returns (observation, done)."""
        self.process.stdin.write(drive_line(action) + "\n")
        self.process.stdin.flush()
        observation = self.read()
        return observation, is_done(observation)

    def read(self):
        line = self.process.stdout.readline()
        return json.loads(line) if line else None


def batch_field(action):
    """An environment's field in a line of `--envs`."""
    if action is None:
        return ""
    if isinstance(action, str):
        if "|" in action:
            raise ValueError(f"the action {action!r} holds the field separator |")
        return action
    throttle, steer, brake, handbrake = action
    return f"{throttle:.3f} {steer:.3f} {brake:.3f} {handbrake:.3f}"


def is_done(observation):
    if observation is None:
        return True
    if isinstance(observation, list):
        return observation[STATUS_FIELD] in FINISHED_NUMBERS
    return observation.get("status") in FINISHED


class VelmaroEnvs(GameProcess):
    """count levels of the game in one process, stepped together. Environment i has the seed
    first_seed + i and keeps its progress in data_dir/i."""

    def __init__(self, game, count, scene="Level0", first_seed=0, data_dir=None, extra_args=(),
                 compact=False):
        super().__init__(game, scene, data_dir, extra_args, compact)
        self.count = count
        self.first_seed = first_seed

    def reset(self, which=None):
        """Starts the environments afresh (those numbered in which, else all); returns every
        environment's observation."""
        if self.process is None:
            self.start(["--envs", str(self.count)], self.first_seed)
            if which is None:
                return self.read()
        chosen = range(self.count) if which is None else set(which)
        return self.exchange("|".join("reset" if i in chosen else "" for i in range(self.count)))

    def step(self, actions):
        """Runs one frame of each environment with its action; returns (observations, dones).
        An environment whose run has ended observes None until it is reset."""
        if len(actions) != self.count:
            raise ValueError(f"{len(actions)} actions for {self.count} environments")
        observations = self.exchange("|".join(map(batch_field, actions)))
        return observations, [is_done(o) for o in observations]

    def exchange(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.read()

    def read(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the game ended (see its exit code)")
        seen = json.loads(line)
        if isinstance(seen, dict):
            raise ValueError(seen.get("message", line))
        return seen


def environments(game, count, scene="Level0", first_seed=0):
    """count independent environments, each with its own seed and data directory."""
    return [VelmaroEnv(game, scene=scene, seed=first_seed + i) for i in range(count)]

