#!/usr/bin/env python3
"""The five slowest frames of levels 1 to 20 played by the bot, and what each frame was doing.

    bench/slow-frames.py [--runner PATH] [--levels 20] [--frames 9000] [--budget 16.7] [--show 5]
                        [--window WxH]

Each level is played headless (or drawn in a window, with --window) from its start with the
tutorial done: the level build, the road, the boss arena, the win (or lose) panel and the change
to the next level. Every other level is played with a slow reaction time and the death replay
watched, so replays and lose panels are in the sample too. A frame is labelled with what the
trace saw in it (the scene built, the events, the replay's steps) and with the last notable step
before it. It reports and never fails: wall times on a shared machine wander, so read the frames
over the budget against the load shown.
"""
import argparse
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
SLOW = re.compile(r"(\d+) ([\d.]+) ms \(world ([\d.]+), render ([\d.]+)\)")
# Trace steps worth naming as what a run was in the middle of.
MILESTONES = {"Loading", "GamePlay", "TabToStart", "ReadyCamera", "OnFightBoss", "Win",
              "BackHome"}
MILESTONE_KINDS = {"scene", "replay", "death", "advert"}


def describe(line):
    kind = line.get("kind")
    if kind == "scene":
        return f"scene {line.get('name')} built"
    if kind == "event":
        return f"event {line.get('name')}"
    if kind == "replay":
        return f"replay {line.get('what', line.get('stage', ''))}".strip()
    if kind == "death":
        return f"hero died ({line.get('cause')})"
    if kind == "advert":
        return f"advert {line.get('what')}"
    if kind == "spawner":
        return f"spawner {line.get('what')}"
    if kind == "sound":
        return f"sound {line.get('clip')}"
    if kind == "setting":
        return f"setting {line.get('key')}"
    if kind == "anim":
        return None  # too many to name
    return kind


def label(trace, frame):
    """What the frame (and the end of the one before, where scenes are built) did."""
    here, before = [], None
    for line in trace:
        f = line.get("frame", 0)
        if f > frame:
            break
        text = describe(line)
        if text is None:
            continue
        if f >= frame - 1:
            if text not in here:
                here.append(text)
        elif line.get("kind") in MILESTONE_KINDS or line.get("name") in MILESTONES:
            before = (f, text)
    doing = ", ".join(here[:5]) + (" ..." if len(here) > 5 else "") if here else "nothing traced"
    if before:
        doing += f"; last step before: {before[1]} (frame {before[0]})"
    return doing


def play(runner, level, frames, slow_bot, work, window=None):
    data = work / f"data{level}"
    data.mkdir()
    trace_path = work / f"trace{level}.jsonl"
    shown = ["--window", window] if window else ["--headless"]
    command = [runner, *shown, "--autoplay", "--set", "IsDoneTutorial=1", "--level",
               str(level), "--frames", str(frames), "--data-dir", str(data), "--trace",
               str(trace_path), "--stats"]
    if slow_bot:
        command += ["--reaction", "400", "--watch-replay", "--seed", str(level)]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if not window:
        env["SDL_VIDEODRIVER"] = "offscreen"
    elif not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1400x24", *command]
    out = subprocess.run(command, capture_output=True, text=True, env=env, timeout=600).stdout
    slow = []
    for line in out.splitlines():
        if line.startswith("stats: slowest frames"):
            slow = [(int(f), float(ms), float(w), float(r)) for f, ms, w, r in SLOW.findall(line)]
    trace = []
    if trace_path.exists():
        for line in open(trace_path, encoding="utf-8"):
            try:
                trace.append(json.loads(line))
            except json.JSONDecodeError:
                continue
    return [(ms, level, f, label(trace, f)) for f, ms, _, _ in slow]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", default=str(ROOT / "build" / "release" / "game" / "runner"))
    parser.add_argument("--levels", type=int, default=20)
    parser.add_argument("--frames", type=int, default=9000)
    parser.add_argument("--budget", type=float, default=16.7, help="milliseconds")
    parser.add_argument("--show", type=int, default=5, help="how many of the slowest to list")
    parser.add_argument("--window", metavar="WxH",
                        help="draw the game in a window of this size (under xvfb-run without a "
                        "display) instead of headless")
    args = parser.parse_args()
    frames = []
    with tempfile.TemporaryDirectory(prefix="slow-frames-") as tmp:
        for level in range(1, args.levels + 1):
            frames += play(args.runner, level, args.frames, level % 2 == 0, pathlib.Path(tmp),
                           args.window)
    frames.sort(reverse=True)
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else float("nan")
    how = f"in a {args.window} window" if args.window else "headless"
    print(f"slow frames: levels 1-{args.levels}, {args.frames} frames each {how}, "
          f"load {load:.1f} on {os.cpu_count()} cpus")
    for ms, level, frame, doing in frames[:args.show]:
        mark = "  OVER" if ms > args.budget else ""
        print(f"  {ms:7.1f} ms  level {level:2d} frame {frame:5d}{mark}: {doing}")
    over = sum(1 for f in frames if f[0] > args.budget)
    print(f"slow frames: {over} of the levels' slowest frames over {args.budget} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
