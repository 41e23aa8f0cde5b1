#!/usr/bin/env python3
"""Plays the game's real window as a keyboard player would, through X.

The game runs as players run it (no --headless), on an X display of its own (Xvfb), with
--telemetry writing what the screen shows of the car after every frame. The keys go in
through xdotool, at a player's pace: digital keys only, a decision at least PERIOD seconds
after the one before, each key held 0.1 to 2 s, every decision taken on what the car looked
like REACTION seconds earlier, with no guess at where it has gone since.

Modes:
  drive    the level driven by a few rules a player learns: follow the road, throw the car
           into a bend with a turn-in and a handbrake tap, counter-steer past 30 degrees of
           slide, catch a slide it did not ask for with opposite lock past 10 degrees and let
           go under 5, back off a wall
  wallpin  nose into the left wall from the start, then throttle and full lock against it
  corner   drive until the first drifted bend has been held and caught, then stop

  python3 tools/window_play.py GAME --level Level0 --out DIR [--mode drive]

Writes into DIR: shots (PNG) every few seconds and of the result, keys.tsv (every key
change), drifts.tsv (each handbrake-entered bend: time, seconds held, widest slide, caught),
telemetry.jsonl (the game's own lines) and summary.json; prints the summary.
Standard library only, besides Xvfb, xdotool and ImageMagick's import.
"""

import argparse
import collections
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

GRAVITY = 9.81
KEYS = {"throttle": "Up", "brake": "Down", "left": "Left", "right": "Right", "handbrake": "space"}
MIN_PERIOD = 0.15  # s between decisions, at least
MIN_HOLD = 0.1
MAX_HOLD = 2.0
RESULTS = ("Game_Complete", "Game_Failed")
SLIDE_SPEED = 6.0  # m/s: slower, no slide is caught
CRAWL = 3.0  # m/s while backing off a wall and turning


def wrap(deg):
    return (deg + 180.0) % 360.0 - 180.0


def heading_of(dx, dy):
    return math.degrees(math.atan2(dy, dx))


class Telemetry:
    """Follows the game's telemetry file; each line kept with the moment it was read."""

    def __init__(self, path):
        self.path = path
        self.lines = collections.deque(maxlen=600)
        self.lock = threading.Lock()
        self.stop = False
        self.result = None  # the level's result, once a line has shown one
        self.thread = threading.Thread(target=self._follow, daemon=True)
        self.thread.start()

    def _follow(self):
        while not os.path.exists(self.path) and not self.stop:
            time.sleep(0.01)
        with open(self.path, encoding="utf-8") as f:
            part = ""
            while not self.stop:
                chunk = f.readline()
                if not chunk:
                    time.sleep(0.003)
                    continue
                part += chunk
                if not part.endswith("\n"):
                    continue
                seen = json.loads(part)
                part = ""
                with self.lock:
                    self.lines.append((time.monotonic(), seen))
                    if seen.get("status") in RESULTS and self.result is None:
                        self.result = seen["status"]

    def seen_before(self, moment):
        """The last line read at or before the moment: what the player has taken in by then."""
        with self.lock:
            for stamp, seen in reversed(self.lines):
                if stamp <= moment:
                    return seen
        return None

    def latest(self):
        with self.lock:
            return self.lines[-1][1] if self.lines else None


class Keys:
    """The keys on the X display: presses and releases, logged with the moment sent."""

    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)
        self.down = {}  # key name -> moment pressed
        self.log = []  # (moment, key, "down"/"up")
        self.decisions = []  # moments at which any key changed

    def _send(self, action, key):
        subprocess.run(["xdotool", action, KEYS.get(key, key)], env=self.env, check=True)

    def apply(self, wanted, now):
        changes = []
        for key in list(self.down):
            if key not in wanted:
                changes.append(("keyup", key))
        for key in wanted:
            if key not in self.down:
                changes.append(("keydown", key))
        if not changes:
            return False
        # Never two decisions closer than a player's: a late one waits its turn.
        if self.decisions and now < self.decisions[-1] + MIN_PERIOD:
            time.sleep(self.decisions[-1] + MIN_PERIOD - now)
            now = time.monotonic()
        for action, key in changes:
            self._send(action, key)
            if action == "keydown":
                self.down[key] = now
                self.log.append((now, key, "down"))
            else:
                del self.down[key]
                self.log.append((now, key, "up"))
        self.decisions.append(now)
        return True

    def release_all(self, now):
        self.apply(set(), now)


class Car:
    """What one telemetry line shows of the player's car and the road round it."""

    def __init__(self, seen):
        c = seen["car"]
        self.x, self.y = c["x"], c["y"]
        self.heading = c["heading"]
        self.vx, self.vy = c["vx"], c["vy"]
        self.speed = math.hypot(self.vx, self.vy)
        self.travel = heading_of(self.vx, self.vy) if self.speed > 2.0 else self.heading
        # The nose left of the travel: positive. At a crawl, or rolling back off a wall, the
        # travel says nothing a player would catch.
        self.slide = wrap(self.heading - self.travel) if self.speed > SLIDE_SPEED else 0.0
        along = self.vx * math.cos(math.radians(self.heading)) + self.vy * math.sin(
            math.radians(self.heading))
        self.rolling_back = along < -0.3
        t = seen["track"]
        self.ahead = t["ahead"]
        self.half_width = t["half_width"]
        (ax, ay), (bx, by) = self.ahead[0], self.ahead[1]
        self.line_dir = heading_of(bx - ax, by - ay)
        d = math.radians(self.line_dir)
        self.lateral = math.cos(d) * (self.y - ay) - math.sin(d) * (self.x - ax)  # left: +

    def point_at(self, dist):
        i = min(int(dist // 5.0), len(self.ahead) - 2)
        f = min(1.0, (dist - 5.0 * i) / 5.0)
        (ax, ay), (bx, by) = self.ahead[i], self.ahead[i + 1]
        return ax + (bx - ax) * f, ay + (by - ay) * f

    def bend_at(self, dist):
        """Curvature (1/m, left positive) of the road about dist metres ahead."""
        i = max(1, min(int(dist // 5.0), len(self.ahead) - 2))
        turns = []
        for j in range(i - 1, min(i + 2, len(self.ahead) - 2)):
            (ax, ay), (bx, by), (cx, cy) = self.ahead[j], self.ahead[j + 1], self.ahead[j + 2]
            turns.append(wrap(heading_of(cx - bx, cy - by) - heading_of(bx - ax, by - ay)))
        return math.radians(sum(turns) / len(turns)) / 5.0

    def tightest_within(self, start, end):
        best = 0.0
        d = start
        while d <= end:
            k = self.bend_at(d)
            if abs(k) > abs(best):
                best = k
            d += 5.0
        return best


class Player:
    """A player's few rules, on what was seen a reaction time before."""

    def __init__(self, args):
        self.a = args
        self.phase = "grip"  # grip, entry, drift
        self.phase_since = 0.0
        self.bend_sign = 0.0
        self.catching = False
        self.cooldown_until = 0.0
        self.backing = None  # ("back"/"forward", since)
        self.stuck_since = None
        self.wheels = 0.0  # degrees right, as the hands feel them
        self.drifts = []
        self.drift = None

    def feel_wheels(self, keys_down, dt, limit):
        aim = (1 if "right" in keys_down else 0) - (1 if "left" in keys_down else 0)
        step = self.a.steer_rate * limit * dt
        self.wheels = max(-limit, min(limit, max(self.wheels - step,
                                                 min(self.wheels + step, aim * limit))))

    def steer_keys(self, wanted, limit, keys_down):
        """The steering key that brings the wheels towards the wanted angle (right +): the key
        held is kept until the wheels pass the angle by a margin; straight needs no key."""
        wanted = max(-limit, min(limit, wanted))
        margin = limit * self.a.steer_margin
        held = (1 if "right" in keys_down else 0) - (1 if "left" in keys_down else 0)
        if abs(wanted) < limit * 0.08 and abs(self.wheels) < margin:
            return set()
        bound_for = held * limit
        # No key held: a key goes down once the wheels are off the wanted angle at all.
        keep = abs(wanted - self.wheels) <= (margin if held else limit * 0.08)
        if bound_for > self.wheels:
            keep = self.wheels <= wanted + margin
        elif bound_for < self.wheels:
            keep = self.wheels >= wanted - margin
        if keep:
            side = held
        elif self.wheels < wanted:
            side = 1 if wanted > 0 else 0
        else:
            side = -1 if wanted < 0 else 0
        return {"right"} if side > 0 else ({"left"} if side < 0 else set())

    def line_angle(self, car):
        aim = max(10.0, min(40.0, car.speed * 1.0))
        px, py = car.point_at(aim)
        dist = max(math.hypot(px - car.x, py - car.y), 10.0)
        off = math.radians(wrap(heading_of(px - car.x, py - car.y) - car.travel))
        arc = 2.0 * math.sin(off) / dist
        path = math.degrees(math.atan(arc * self.a.wheelbase))
        return -(wrap(car.travel - car.heading) + path)

    def target_speed(self, car):
        """The speed to hold now: each bend in sight braked for in the road left before it,
        less the road the car covers in a reaction. Also the bend the car is about to meet."""
        grip = self.a.grip * GRAVITY
        react = car.speed * self.a.reaction
        allowed = self.a.top_kmh / 3.6
        for i in range(1, len(car.ahead) - 1):
            k = abs(car.bend_at(5.0 * i))
            if k > 1e-4:
                v_bend = math.sqrt(grip / k) * self.a.daring
                room = max(0.0, 5.0 * i - react)
                allowed = min(allowed, math.sqrt(v_bend ** 2 + 2 * self.a.brake_plan * room))
        look = car.speed * (0.5 + self.a.reaction)
        return allowed, car.bend_at(look)

    def decide(self, car, now, keys_down):
        """The keys to hold from now, as a set of names."""
        limit = self.a.lock
        line_error = wrap(car.line_dir - car.heading)
        # Stuck on a wall, or facing back along the road at low speed: back out and turn.
        if self.backing:
            leg, since = self.backing
            turn = "right" if line_error > 0 else "left"
            other = "left" if turn == "right" else "right"
            if leg == "forward" and now - since > 0.6 and abs(line_error) < 45:
                self.backing = None
                self.stuck_since = None
                self.phase = "grip"
            else:
                if (now - since > 0.6 and car.speed < 0.3) or now - since > 1.8:
                    self.backing = ("forward" if leg == "back" else "back", now)
                    leg = self.backing[0]
                # Each leg stops the car rolling the other way, then crawls: a three-point
                # turn, not a run across the road.
                along = car.vx * math.cos(math.radians(car.heading)) + car.vy * math.sin(
                    math.radians(car.heading))
                if leg == "back":
                    return {turn} | ({"brake"} if car.speed < CRAWL or along > 0 else set())
                return {other} | ({"throttle"} if car.speed < CRAWL or along < 0 else set())
        stuck = "throttle" in keys_down and car.speed < 1.5
        self.stuck_since = (self.stuck_since or now) if stuck else None
        if (self.stuck_since and now - self.stuck_since > 1.0) or (
                abs(line_error) > 110 and car.speed < 8):
            self.backing = ("back", now)
            self.end_drift(now, car, caught=False)
            turn = "right" if line_error > 0 else "left"
            return {"brake", turn}

        target, bend = self.target_speed(car)
        self.last_target = target
        out = set()
        if car.speed < target:
            out.add("throttle")
        elif car.speed > target + 1.5:
            out.add("brake")
        out |= self.steer_keys(self.line_angle(car), limit, keys_down)
        room = abs(car.lateral) < car.half_width - 3.0
        catch = {"right" if car.slide > 0 else "left"}

        if self.phase == "grip":
            bend_ahead = abs(bend) > 1 / 80 and car.speed > 12 and room
            stepping_out = bend_ahead and car.slide * math.copysign(1, bend) > 10
            if abs(car.slide) > 10 and not stepping_out:
                self.catching = True
            elif abs(car.slide) < 5:
                self.catching = False
            if self.catching:
                return catch
            if not bend_ahead or (now < self.cooldown_until and not stepping_out):
                return out
            self.bend_sign = math.copysign(1, bend)
            self.phase = "drift" if stepping_out else "entry"
            self.phase_since = now
            self.drift = {"start": now, "widest": 0.0, "entry_kmh": car.speed * 3.6}
        into = {"left"} if self.bend_sign > 0 else {"right"}
        tail = car.slide * self.bend_sign
        if self.drift is not None:
            self.drift["widest"] = max(self.drift["widest"], tail)
        if self.phase == "entry":
            # Turned in first, then the handbrake tapped with the wheels held into the bend.
            held = now - self.phase_since
            if held < self.a.period * 0.5:
                return {"throttle"} | into
            if held < self.a.period * (1.5 + self.a.tap_decisions - 1):
                return {"throttle", "handbrake"} | into
            self.phase = "drift"
        bend_now = car.bend_at(car.speed * 0.5)
        bend_over = abs(bend_now) < 1 / 160 or bend_now * self.bend_sign < 0
        if (bend_over and now - self.phase_since > 0.8) or tail > 70 or not room:
            self.phase = "grip"
            self.cooldown_until = now + 0.6
            self.catching = abs(car.slide) > 5
            self.end_drift(now, car, caught=tail <= 70 and room)
            return catch if self.catching else out
        steer = self.steer_keys(self.line_angle(car), limit, keys_down)
        if tail > 30:
            steer = {"right"} if self.bend_sign > 0 else {"left"}
        wide = -car.lateral * self.bend_sign
        keys = set(steer)
        if tail < 35 and wide < 2.0:
            keys.add("throttle")
        return keys

    def end_drift(self, now, car, caught):
        if self.drift is None:
            return
        self.drift.update({"end": now, "held": now - self.drift["start"], "caught": caught,
                           "exit_kmh": car.speed * 3.6})
        self.drifts.append(self.drift)
        self.drift = None


class Screenshots:
    def __init__(self, display, folder):
        self.env = dict(os.environ, DISPLAY=display)
        self.folder = folder
        self.taken = []

    def take(self, name):
        path = os.path.join(self.folder, name + ".png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        self.taken.append(path)
        return path

    def take_later(self, name):
        threading.Thread(target=self.take, args=(name,), daemon=True).start()


def start_display(display):
    lock = "/tmp/.X%s-lock" % display.lstrip(":")
    if os.path.exists(lock):
        return None  # already running: somebody's own, used as it is
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(lock):
            break
        time.sleep(0.05)
    time.sleep(0.3)
    return xvfb


def focus_window(display):
    env = dict(os.environ, DISPLAY=display)
    win = subprocess.run(["xdotool", "search", "--sync", "--name", "Velmaro Drift"], env=env,
                         check=True, capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", win], env=env, check=True)


def tap(keys, key, now):
    keys.apply({key}, now)
    time.sleep(0.15)
    keys.apply(set(), time.monotonic())


def slide_episodes(path):
    """Each slide the telemetry showed: nose more than 10 degrees off the travel at speed.
    Caught when it came back under 5 degrees with the car still over 20 km/h (not stopped by a
    wall or spun down)."""
    episodes, now = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            seen = json.loads(line)
            if "track" not in seen or seen.get("status") != "Game_Play":
                continue
            car = Car(seen)
            frame, kmh, angle = seen["frame"], car.speed * 3.6, abs(car.slide)
            if now is None:
                if angle > 10 and kmh > 20:
                    now = {"from": frame, "widest": angle, "kmh_in": kmh, "points": 0}
                continue
            now["widest"] = max(now["widest"], angle)
            now["points"] = max(now["points"], seen["drift"]["points"])
            if angle < 5 or kmh < 20:
                now.update({"to": frame, "kmh_out": kmh, "caught": angle < 5 and kmh >= 20})
                episodes.append(now)
                now = None
    return episodes


def hold_stats(log):
    holds = {}
    downs = {}
    for t, key, what in log:
        if what == "down":
            downs[key] = t
        elif key in downs:
            holds.setdefault(key, []).append(t - downs.pop(key))
    everything = [h for hs in holds.values() for h in hs]
    return holds, everything


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("game")
    ap.add_argument("--level", default="Level0")
    ap.add_argument("--mode", choices=("drive", "wallpin", "corner"), default="drive")
    ap.add_argument("--out", required=True)
    ap.add_argument("--display", default=":57")
    ap.add_argument("--data-dir", help="the game's data directory (default: a fresh one)")
    ap.add_argument("--reaction", type=float, default=0.2, help="s, 0.15 to 0.25")
    ap.add_argument("--period", type=float, default=0.16, help="s between decisions, >= 0.15")
    ap.add_argument("--tap-decisions", type=int, default=2,
                    help="decisions the handbrake stays down at a bend's entry")
    ap.add_argument("--lock", type=float, default=10.0, help="the car's steering lock, degrees")
    ap.add_argument("--steer-rate", type=float, default=6.0, help="locks a second")
    ap.add_argument("--steer-margin", type=float, default=0.3,
                    help="share of the lock the wheels may pass the wanted angle by")
    ap.add_argument("--grip", type=float, default=0.95)
    ap.add_argument("--wheelbase", type=float, default=2.5)
    ap.add_argument("--daring", type=float, default=0.9)
    ap.add_argument("--top-kmh", type=float, default=999.0,
                    help="the fastest the player dares drive, km/h")
    ap.add_argument("--brake-plan", type=float, default=2.5,
                    help="m/s2 of braking the player counts on before a bend")
    ap.add_argument("--seconds", type=float, default=300.0, help="give up after this long")
    ap.add_argument("--shots-every", type=float, default=8.0)
    a = ap.parse_args()
    if not 0.15 <= a.reaction <= 0.25:
        ap.error("--reaction is a player's: 0.15 to 0.25 s")
    if a.period < MIN_PERIOD:
        ap.error("--period: decisions come %.2f s apart at least" % MIN_PERIOD)
    os.makedirs(a.out, exist_ok=True)
    data_dir = a.data_dir or tempfile.mkdtemp(prefix="velmaro-window-")
    telemetry_path = os.path.join(a.out, "telemetry.jsonl")
    if os.path.exists(telemetry_path):
        os.remove(telemetry_path)

    xvfb = start_display(a.display)
    env = dict(os.environ, DISPLAY=a.display, SDL_AUDIODRIVER="dummy")
    game_log = open(os.path.join(a.out, "game.log"), "w")
    game = subprocess.Popen([a.game, "--data-dir", data_dir, "--scene", a.level, "--telemetry",
                             telemetry_path], env=env, stdout=game_log, stderr=subprocess.STDOUT)
    seen = Telemetry(telemetry_path)
    keys = Keys(a.display)
    shots = Screenshots(a.display, a.out)
    player = Player(a)
    summary = {"level": a.level, "mode": a.mode, "reaction": a.reaction, "period": a.period}
    trail = ["s\tframe_seen\tkmh\ttarget_kmh\tslide\tlateral\tphase\tkeys\n"]
    try:
        focus_window(a.display)
        while (s := seen.latest()) is None or "car" not in s:
            time.sleep(0.05)
        time.sleep(1.0)
        shots.take("00-objective")
        tap(keys, "Return", time.monotonic())  # the objective's TAP TO CONTINUE
        time.sleep(0.3)
        started = time.monotonic()
        last = started
        next_shot = started + 1.0
        shot_n = 1
        pin_from = None
        slid_shot = False
        result = None
        while time.monotonic() - started < a.seconds:
            now = time.monotonic()
            if now < last + a.period:
                time.sleep(last + a.period - now)
                now = time.monotonic()
            dt = now - last
            last = now
            s = seen.seen_before(now - a.reaction)
            current = seen.latest()
            if seen.result or (current and current.get("status") == "Halt"):
                result = seen.result or "Halt"
                break
            if s is None or "car" not in s or "track" not in s or s.get("status") != "Game_Play":
                keys.release_all(now)
                continue
            car = Car(s)
            player.feel_wheels(keys.down, dt, a.lock)
            if a.mode == "wallpin":
                if pin_from is None:
                    wanted = {"throttle", "left"}
                    if now - started > 1.0 and car.speed < 0.5:
                        pin_from = now
                        summary["pin_total_before"] = s["drift"]["total"]
                        shots.take_later("01-pinned")
                else:
                    wanted = {"throttle", "left"}
                    if now - pin_from > 15.0:
                        summary["pin_seconds"] = now - pin_from
                        summary["pin_total_after"] = current["drift"]["total"]
                        summary["pin_top_speed_kmh"] = max(summary.get("pin_top_speed_kmh", 0),
                                                           current["car"]["speed"])
                        shots.take("02-after-pin")
                        break
                    summary["pin_top_speed_kmh"] = max(summary.get("pin_top_speed_kmh", 0),
                                                       current["car"]["speed"])
                    summary["pin_top_points"] = max(summary.get("pin_top_points", 0),
                                                    current["drift"]["points"])
            else:
                wanted = player.decide(car, now, keys.down)
            # A key held near the longest hold is let go now; it may go down again next time.
            wanted = {k for k in wanted
                      if not (k in keys.down and now - keys.down[k] > MAX_HOLD - a.period * 1.3)}
            keys.apply(wanted, now)
            trail.append("%.2f\t%d\t%.0f\t%.0f\t%.0f\t%.1f\t%s\t%s\n" % (
                now - started, s["frame"], car.speed * 3.6, getattr(player, "last_target", 0) * 3.6,
                car.slide, car.lateral, player.phase, ",".join(sorted(wanted))))
            if a.mode == "corner":
                if player.phase == "drift" and abs(car.slide) > 25 and not slid_shot:
                    shots.take_later("01-sliding")
                    slid_shot = True
                if player.drifts and now - player.drifts[0]["end"] > 1.5:
                    shots.take("02-after-corner")
                    break
            if now >= next_shot and a.mode != "corner":
                shots.take_later("%02d-drive" % shot_n)
                shot_n += 1
                next_shot = now + a.shots_every
        keys.release_all(time.monotonic())
        if result:
            # The result dialogue, and after the interstitial ad that may cover it at first.
            time.sleep(2.0)
            shots.take("98-result")
            time.sleep(6.0)
            shots.take("99-result")
        final = seen.latest() or {}
        summary.update({
            "result": result,
            "seconds": round(time.monotonic() - started, 2),
            "drift_total": final.get("drift", {}).get("total"),
            "lap": final.get("lap"),
            "frames": final.get("frame"),
        })
    finally:
        keys.release_all(time.monotonic())
        seen.stop = True
        game.terminate()
        try:
            game.wait(10)
        except subprocess.TimeoutExpired:
            game.kill()
        game_log.close()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        if not a.data_dir:
            shutil.rmtree(data_dir, ignore_errors=True)

    # The pace, from the key log: every decision's moment and every key's holds.
    gaps = [b - a_ for a_, b in zip(keys.decisions, keys.decisions[1:])]
    holds, every_hold = hold_stats(keys.log)
    summary.update({
        "decisions": len(keys.decisions),
        "shortest_gap_s": round(min(gaps), 3) if gaps else None,
        "shortest_hold_s": round(min(every_hold), 3) if every_hold else None,
        "longest_hold_s": round(max(every_hold), 3) if every_hold else None,
        "holds": {k: len(v) for k, v in holds.items()},
        "drifts": len(player.drifts),
        "drifts_caught": sum(1 for d in player.drifts if d["caught"]),
        "longest_drift_s": round(max((d["held"] for d in player.drifts), default=0), 2),
    })
    with open(os.path.join(a.out, "decisions.tsv"), "w") as f:
        f.writelines(trail)
    with open(os.path.join(a.out, "keys.tsv"), "w") as f:
        for t, key, what in keys.log:
            f.write("%.3f\t%s\t%s\n" % (t - keys.log[0][0], key, what))
    with open(os.path.join(a.out, "drifts.tsv"), "w") as f:
        f.write("start_s\theld_s\twidest_deg\tentry_kmh\texit_kmh\tcaught\n")
        t0 = keys.log[0][0] if keys.log else 0
        for d in player.drifts:
            f.write("%.2f\t%.2f\t%.0f\t%.0f\t%.0f\t%s\n" % (d["start"] - t0, d["held"], d["widest"],
                                                          d["entry_kmh"], d["exit_kmh"],
                                                          d["caught"]))
    slides = [e for e in slide_episodes(telemetry_path) if e["to"] - e["from"] >= 30]
    with open(os.path.join(a.out, "slides.tsv"), "w") as f:
        f.write("frame\tseconds\twidest_deg\tkmh_in\tkmh_out\tlive_points\tcaught\n")
        for e in slides:
            f.write("%d\t%.2f\t%.0f\t%.0f\t%.0f\t%d\t%s\n" % (
                e["from"], (e["to"] - e["from"]) / 60.0, e["widest"], e["kmh_in"], e["kmh_out"],
                e["points"], e["caught"]))
    summary.update({
        "slides_over_half_a_second": len(slides),
        "slides_caught": sum(1 for e in slides if e["caught"]),
        "longest_slide_s": round(max(((e["to"] - e["from"]) / 60.0 for e in slides), default=0), 2),
    })
    with open(os.path.join(a.out, "summary.json"), "w") as f:
        json.dump(summary, f, indent=1)
    print(json.dumps(summary, indent=1))
    return 0 if (a.mode != "drive" or summary["result"] == "Game_Complete") else 1


if __name__ == "__main__":
    sys.exit(main())
