#!/usr/bin/env python3
"""A career from an empty data directory, headless: a driver with a keyboard's limits plays
Level0 to Level9 in order. Between levels it buys the best car it can afford, then the best drift
upgrade for the car it drives; a failed level is restarted up to three times.

usage: career.py VELMARO VELMARO_SAVE [--driver reactive|keyboard] [--reaction SECONDS] [DATA_DIR]
The reactive driver (the default, reacting in 0.2 s) plays by a player's simple rules; the
keyboard driver is the older one, which plans ahead. Prints the career's table."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

TRIES = 4  # the first go and three more
LEVEL_FRAMES = 60 * 60 * 6  # six minutes of a level at most
HERE = os.path.dirname(os.path.abspath(__file__))
GARAGE = json.load(open(os.path.join(HERE, "..", "content", "data", "garage.json")))["cars"]
DRIFT_NAMES = ["none", "drift level 1", "drift level 2"]
# A race or flag level is completed only by finishing first.
RACES = [json.load(open(os.path.join(HERE, "..", "content", "data", "tracks", "Level%d.json" % n)))
         ["current_Level_Type"] != "SimpleDrift" for n in range(10)]

game = None
data = None
seen = {}
drive_command = "drive reactive 0.2"


def step(command=""):
    """Answers the next observation with one line; the one it answered is in `seen` (the
    command's effect shows from the next)."""
    global seen
    for line in game.stdout:
        event = json.loads(line)
        if event.get("event") == "observe":
            game.stdin.write(command + "\n")
            game.stdin.flush()
            seen = event
            return event
    sys.exit("career: the game ended early")


def frames(n):
    for _ in range(n):
        step()


def save():
    out = subprocess.run([save_tool, "show", os.path.join(data, "Velmaro.dat")],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def press(*buttons, settle=20):
    """Waits until each button can be pressed (no dialogue or ad over it), then presses it."""
    for b in buttons:
        step("wait-for %s 900" % b)
        step("press " + b)
        frames(settle)


def play_level(first):
    """Drives the level until it ends; True when it was completed (its next button leads back
    to the Store), and the level's drift total."""
    if first:  # a restart in place drives on at once
        step("wait-for Tap_ToContinue 900")
        press("Tap_ToContinue", settle=1)
    step(drive_command)
    for _ in range(LEVEL_FRAMES):
        if step().get("status") == "Halt":
            break
    drifted = seen.get("drift", {}).get("total", 0)
    step("drive off")
    for _ in range(60):  # the run-out, the dialogue, then the way back to the Store
        step("press onNextClick")  # logged, not fatal, while the dialogue is not up
        frames(30)
        if seen["scene"] == "Store":
            return True, drifted
    return False, drifted


def best_car(cash, owned):
    """The dearest car not owned yet that the cash pays for, or None."""
    return max((i for i, c in enumerate(GARAGE) if not owned[i] and c["price"] <= cash),
               default=None, key=lambda i: GARAGE[i]["price"])


def drift_choice(car, cash, owned_levels):
    """The drift level to press for the car: the highest one it owns or the cash pays for,
    whichever is higher (a lower level is never bought over a higher one owned), or None."""
    for level in (2, 1):
        if owned_levels[level] or GARAGE[car]["drift_prices"][level - 1] <= cash:
            return level
    return None


def shop(row):
    s = save()
    best = best_car(s["t_C"], s["_p"])
    if best is not None:
        press(*["Next_Vehicle"] * ((best - s["C_P"]) % len(GARAGE)), "Purchase_Vehicle")
    s = save()
    car = s["C_P"]
    level = drift_choice(car, s["t_C"], s["PD"][3 * car:3 * car + 3])
    if level is not None and level != s["PCD"]:
        press("Upgrade_Drift", "PurchaseDrift(%d)" % level, "Close_Drift")
    s = save()
    row["car"], row["upgrade"] = GARAGE[s["C_P"]]["car"], DRIFT_NAMES[s["PCD"]]


def career(game_path, data_dir):
    """Plays the ten levels; True when every one was completed."""
    global game, data
    data = data_dir
    game = subprocess.Popen([game_path, "--headless", "--control", "--data-dir", data_dir],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                            stderr=subprocess.DEVNULL)
    table = []
    step("wait-for play 900")
    press("play", "Start_")
    for n in range(10):
        if n > 0:
            frames(300)
            press("Start_", "Next_Level")
        press("Load_level", settle=1)
        step("wait-for Tap_ToContinue 900")
        step()
        if seen["scene"] != "Level%d" % n:
            sys.exit("career: Level%d expected, %s loaded" % (n, seen["scene"]))
        s = save()
        row = {"level": "Level%d" % n, "car": GARAGE[s["C_P"]]["car"],
               "upgrade": DRIFT_NAMES[s["PCD"]], "tries": 0}
        done = False
        while not done and row["tries"] < TRIES:
            row["tries"] += 1
            done, row["drift"] = play_level(row["tries"] == 1)
            if not done:
                step("press onRestartClick")
                frames(60)
        row["result"] = "completed" if done else "failed"
        row["position"] = ("1st" if done else "-") if RACES[n] else "drift"
        row["cash"] = save()["t_C"]
        table.append(row)
        print("%-7s %-14s %-14s tries %d  drift %5d  %-5s %-9s cash after %d" % (
            row["level"], row["car"], row["upgrade"], row["tries"], row["drift"],
            row["position"], row["result"], row["cash"]), flush=True)
        if not done:
            break
        if n < 9:
            shop(row)
    step("quit")
    return len(table) == 10 and all(r["result"] == "completed" for r in table)


def driver_command(driver, reaction):
    """The control line that hands the car to the driver."""
    return "drive keyboard" if driver == "keyboard" else "drive reactive %g" % reaction


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="A headless career, Level0 to Level9.")
    parser.add_argument("game")
    parser.add_argument("save_tool")
    parser.add_argument("data_dir", nargs="?")
    parser.add_argument("--driver", choices=["reactive", "keyboard"], default="reactive")
    parser.add_argument("--reaction", type=float, default=0.2,
                        help="the reactive driver's reaction time in seconds")
    args = parser.parse_intermixed_args()
    save_tool = args.save_tool
    drive_command = driver_command(args.driver, args.reaction)
    completed = career(args.game, args.data_dir or tempfile.mkdtemp(prefix="velmaro-career-"))
    sys.exit(0 if completed else 1)
