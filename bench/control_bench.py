"""The bot interface's speed and memory: a Python client (tools/velmaro_env.py) driving the
headless game one frame a step, client and game held to two cores; and the batch form, 16
levels in one process, its environment steps a second per core (client and game on the first
of the cores, then on both), observed as dicts and in the compact form (lists of numbers).

    python3 bench/control_bench.py GAME [CORES]

Prints the table's rows as the other benchmarks do; exits non-zero when a row could not be
measured.
"""

import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from velmaro_env import COMPACT_FIELDS, VelmaroEnv, VelmaroEnvs  # noqa: E402

CAR_FIELD = COMPACT_FIELDS.index("car.x")

SAMPLES = 5
STEPS_PER_SAMPLE = 20_000
MEMORY_STEPS = 200_000
MEMORY_FIRST_LOOK = 10_000
BATCH = 16
BATCH_STEPS_PER_SAMPLE = 2_000


def random_action(rng):
    return (rng.random(), rng.uniform(-1, 1), 0.0, 1.0 if rng.random() < 0.1 else 0.0)


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(f"no VmRSS for process {pid}")


def spread(values):
    values = sorted(values)
    return values[0], values[len(values) // 2], values[-1]


def figure(values):
    return " / ".join(f"{v:,.0f}" for v in spread(values))


def level_under_way(game, seed):
    """Level1 with its objective dialogue tapped away: the car drives and is observed."""
    env = VelmaroEnv(game, scene="Level1", seed=seed)
    env.reset()
    env.step("wait-for Tap_ToContinue 600")
    observation, _ = env.step("press Tap_ToContinue")
    if observation is None:
        raise RuntimeError("the level did not start")
    return env


def steps_per_second(game, rng):
    env = level_under_way(game, 1)
    begin = time.perf_counter()
    for _ in range(STEPS_PER_SAMPLE):
        observation, done = env.step(random_action(rng))
        if observation is None:
            raise RuntimeError("the game ended the run early")
    taken = time.perf_counter() - begin
    env.close()
    return STEPS_PER_SAMPLE / taken


def batch_steps_per_second(game, rng, compact):
    """Environment steps a second of BATCH levels of Level1 in one process."""
    envs = VelmaroEnvs(game, BATCH, scene="Level1", first_seed=1, compact=compact)
    envs.reset()
    envs.step(["wait-for Tap_ToContinue 600"] * BATCH)
    observations, _ = envs.step(["press Tap_ToContinue"] * BATCH)
    car = CAR_FIELD if compact else "car"
    if any(o is None or (o[car] is None if compact else car not in o) for o in observations):
        raise RuntimeError("a level did not start")
    begin = time.perf_counter()
    for _ in range(BATCH_STEPS_PER_SAMPLE):
        observations, _ = envs.step([random_action(rng) for _ in range(BATCH)])
    taken = time.perf_counter() - begin
    if any(o is None for o in observations):
        raise RuntimeError("a run ended early")
    envs.close()
    return BATCH * BATCH_STEPS_PER_SAMPLE / taken


def memory_over_a_long_run(game, rng):
    env = level_under_way(game, 2)
    first = last = 0.0
    for step in range(1, MEMORY_STEPS + 1):
        env.step(random_action(rng))
        if step == MEMORY_FIRST_LOOK:
            first = resident_mb(env.pid())
    last = resident_mb(env.pid())
    env.close()
    return first, last


def main():
    game = sys.argv[1]
    cores = {int(c) for c in (sys.argv[2] if len(sys.argv) > 2 else "2,3").split(",")}
    # The game inherits the client's cores.
    os.sched_setaffinity(0, cores)
    rng = random.Random(7)
    rates = [steps_per_second(game, rng) for _ in range(SAMPLES)]
    print(f"control_bench: single environment, {len(cores)} cores: {figure(rates)} steps/s")
    # Per core: the client and the game share one core, then have one each (and each waits
    # for the other's half of every step).
    per_core = {}
    for compact in (False, True):
        form = "lists of numbers (--compact)" if compact else "dicts"
        for used in (set(sorted(cores)[:1]), cores):
            os.sched_setaffinity(0, used)
            batch = [batch_steps_per_second(game, rng, compact) / len(used)
                     for _ in range(SAMPLES)]
            per_core[(form, len(used))] = batch
            print(f"control_bench: --envs {BATCH}, {form}, on {len(used)} core(s): "
                  f"{figure(batch)} environment steps/s per core")
    os.sched_setaffinity(0, cores)
    first, last = memory_over_a_long_run(game, rng)
    print(f"table| --control from Python, client and game on {len(cores)} cores "
          f"(min / median / max of {SAMPLES} runs of {STEPS_PER_SAMPLE:,} steps) | "
          f"{figure(rates)} steps/s | - | - | >= 40,000 steps/s |")
    print(f"table| --control memory over {MEMORY_STEPS:,} steps | "
          f"{first:.1f} MB after {MEMORY_FIRST_LOOK:,} -> {last:.1f} MB | - | - | flat |")
    for (form, used), batch in per_core.items():
        print(f"table| --envs {BATCH} from Python observing {form}, environment steps/s per core, "
              f"client and game on {used} core{'s' if used > 1 else ''} (min / median / max of "
              f"{SAMPLES} runs of {BATCH_STEPS_PER_SAMPLE:,} steps) | {figure(batch)} steps/s | "
              "- | - | >= 100,000 steps/s |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
