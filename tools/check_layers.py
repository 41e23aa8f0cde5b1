#!/usr/bin/env python3
"""Fails when a source includes a header of a layer it may not use, naming the file and line.

Every library sees the whole source root as its include directory, so an upward include would
compile; this check is what holds the layers (README, "For developers"). A layer uses only the
layers below it; the game's subsystems (folders of game/) and content/'s rooms use only those
of a lower rank; the tests and the benchmarks use everything but each other.

    check_layers.py [SOURCE_ROOT]
"""
import os
import re
import sys

# What each top-level folder may include, besides itself.
BELOW = {
    "maths": [],
    "geometry": ["maths"],
    "engine": ["geometry", "maths"],
    "vehicle": ["engine", "geometry", "maths"],
    "game": ["vehicle", "engine", "geometry", "maths"],
    "sdk": ["game", "vehicle", "engine", "geometry", "maths"],
    "content": ["sdk", "game", "vehicle", "engine", "geometry", "maths"],
    "web": ["sdk", "game", "vehicle", "engine", "geometry", "maths"],
    "server": ["content", "sdk", "game", "vehicle", "engine", "geometry", "maths"],
    "app": ["server", "content", "web", "sdk", "game", "vehicle", "engine", "geometry", "maths"],
    "testbed": ["game", "vehicle", "engine", "geometry", "maths"],
}
EVERY_LAYER = sorted(set(BELOW) | {"testbed"})
BELOW["tests"] = EVERY_LAYER
BELOW["bench"] = EVERY_LAYER

# The game's subsystems by rank: each includes only its own and those of a lower rank.
GAME_RANK = {
    "platform": 0, "cameras": 0,
    "ads": 1,
    "progress": 2,
    "replay": 3, "sound": 3,
    "leaderboard": 4,
    "laps": 5,
    "level_play": 6,
    "menu": 7, "flow": 7,
    "garage": 8, "level_select": 8,
}

# content/'s rooms by rank, likewise; its own top files (boot, the game's registration) use
# every room.
CONTENT_RANK = {
    "loading": 0,
    "tracks": 1,
    "art": 2,
    "ui": 3, "ghost": 3,
    "scenes": 4,
}
CONTENT_TOP = 5

INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
SKIPPED_DIRS = {"build", "node_modules", ".git", ".cache"}


def sources(root):
    for top in sorted(os.listdir(root)):
        if top in SKIPPED_DIRS or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS)
            for name in sorted(files):
                if name.endswith((".cpp", ".hpp", ".h", ".cc")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def room_rank(ranks, top, parts):
    """The rank of the room a path lies in; `top` for a file directly in the layer's folder."""
    if len(parts) == 2:
        return top
    return ranks.get(parts[1])


def room_problem(ranks, top, src_parts, inc_parts):
    src_rank = room_rank(ranks, top, src_parts)
    inc_rank = room_rank(ranks, top, inc_parts)
    if src_rank is None or inc_rank is None or src_parts[1:-1] == inc_parts[1:-1]:
        return None
    if inc_rank < src_rank:
        return None
    where = "/".join(src_parts[:-1])
    what = "/".join(inc_parts[:-1])
    return f"{where} may not use {what} (a room uses only those before it)"


def problem(source, included):
    """Why `source` may not include `included` (both relative to the root), or None."""
    src_parts = source.split("/")
    inc_parts = included.split("/")
    src_layer, inc_layer = src_parts[0], inc_parts[0]
    if src_layer not in BELOW or inc_layer not in BELOW or len(inc_parts) < 2:
        return None  # a header beside the file, or not one of the project's layers
    if inc_layer == src_layer:
        if src_layer == "game":
            return room_problem(GAME_RANK, None, src_parts, inc_parts)
        if src_layer == "content":
            return room_problem(CONTENT_RANK, CONTENT_TOP, src_parts, inc_parts)
        return None
    if inc_layer in BELOW[src_layer]:
        return None
    return f"{src_layer}/ may not use {inc_layer}/ (it sits above or beside it)"


def check(root):
    found = []
    for source in sources(root):
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                why = problem(source, m.group(1))
                if why:
                    found.append(f'{source}:{number}: includes "{m.group(1)}": {why}')
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = check(os.path.abspath(root))
    for line in found:
        print(line)
    if found:
        print(f"check_layers: {len(found)} include(s) against the layers")
        return 1
    print("check_layers: every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
