#!/usr/bin/env python3
"""Fails when the simulation calls the C library's transcendental functions, naming the file
and line.

What decides a run takes sin, cos, atan2 and the rest from maths/maths.hpp, one implementation
compiled into every build; <cmath>'s round differently from one C library to the next. Only
what draws or plays sound may call them.

    check_sim_maths.py [SOURCE_ROOT]
"""
import os
import re
import sys

# The folders that hold the simulation (and the game around it).
SIMULATION = ["geometry", "engine", "vehicle", "game", "content", "sdk", "server"]
# What only draws or plays sound, and may keep the platform's maths.
DRAWING = ["engine/render/", "engine/backend/sdl/", "content/art/app_icon.cpp",
           "content/art/game_sounds.cpp", "content/art/icons.cpp", "content/art/track_picture.cpp",
           "vehicle/car_look.cpp"]

NAMES = ("sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|"
         "log|log2|log10|log1p|pow|hypot|cbrt|erf|erfc|tgamma|lgamma")
CALL = re.compile(r"(?:\bstd::(?:%s)f?|(?<![\w:.>])(?:%s)f)\s*\(" % (NAMES, NAMES))


def sources(root):
    for top in SIMULATION:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".hpp", ".h")):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    if not any(path.startswith(d) for d in DRAWING):
                        yield path


def problems(root):
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                code = line.split("//", 1)[0]
                found = CALL.search(code)
                if found:
                    yield (f"{path}:{number}: {found.group(0).rstrip('( ')} is the C library's; "
                           "the simulation takes it from maths/maths.hpp")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(problems(root))
    for p in found:
        print(p)
    if found:
        return 1
    print("check_sim_maths: the simulation takes its maths from maths/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
