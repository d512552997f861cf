#!/usr/bin/env python3
"""Plays the campaign from a fresh install with the bot and proves each level winnable.

    tools/campaign/campaign.py [--runner PATH] [--levels N] [--tries 3] [--reaction 150]
                               [--no-video] [--seed S]

One runner plays on from level 1 as a player would: the first-play prompts, a 150 ms reaction
time, the rewarded video taken whenever it is offered (never, with --no-video), and every upgrade
paid for from the gold the runs earned. The tool follows the runner's trace and prints a row a level. It stops and fails
when a level is lost `--tries` times before it is won, or when the runner stops before the last
level is won.
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
FRAMES_PER_TRY = 15000  # 250 s of game time: a 90 s road, the boss, the panels and a video
STATS = ("LevelUpgradeAtk", "LevelUpgradeHp", "LevelUpgradeDef")


class Level:
    def __init__(self, shown, template):
        self.shown = shown  # the displayed level number
        self.template = template
        self.losses = 0
        self.won = False
        self.gold = 0
        self.upgrades = (1, 1, 1)
        self.hp = None
        self.boss_from = None
        self.boss_seconds = None
        self.videos = 0
        self.hp_at_boss = None  # of the try that won
        self.boss_attacks = 0
        self.boss_hits = 0

    def row(self):
        hp = f"{self.hp[0]:.0f}/{self.hp[1]:.0f}" if self.hp else "-"
        boss = f"{self.boss_seconds:.1f}" if self.boss_seconds is not None else "-"
        at_boss = f"{self.hp_at_boss[0]:.0f}/{self.hp_at_boss[1]:.0f}" if self.hp_at_boss else "-"
        return (f"{self.shown:>5} {self.template:>8}  {'won' if self.won else 'LOST':<6} "
                f"{self.losses:>7} {self.gold:>6} {self.videos:>6}  "
                f"{'/'.join(str(u) for u in self.upgrades):>8}  {hp:>9} {boss:>9}  "
                f"{at_boss:>9} {self.boss_hits:>2}/{self.boss_attacks:<2}")


HEADER = (f"{'level':>5} {'template':>8}  {'result':<6} {'retries':>7} {'gold':>6} {'videos':>6}  "
          f"{'atk/hp/def':>8}  {'hp left':>9} {'boss s':>9}  {'hp @boss':>9} hits/attacks")


class Campaign:
    """Reads the trace line by line and keeps the rows."""

    def __init__(self, levels, tries):
        self.levels = levels
        self.tries = tries
        self.settings = {}
        self.rows = []
        self.hp = None
        self.errors = []
        self.failed = None

    def current(self):
        return self.rows[-1] if self.rows else None

    def start_level(self):
        shown = int(self.settings.get("CurrentLevelUI", 1))
        template = int(self.settings.get("CurrentLevel", 1))
        if not self.rows or self.rows[-1].shown != shown:
            level = Level(shown, template)
            level.upgrades = tuple(int(self.settings.get(k, 1)) for k in STATS)
            self.rows.append(level)
            print(level.shown, end=" ", flush=True, file=sys.stderr)

    def read(self, line):
        """Takes one trace line; returns True once the run has said all it needs to."""
        entry = json.loads(line)
        kind = entry.get("kind")
        if kind == "setting":
            key, value = entry.get("key"), entry.get("value")
            before = self.settings.get(key)
            self.settings[key] = value
            level = self.current()
            if key == "Gold" and level and isinstance(before, int) and value > before:
                level.gold += value - before
            return False
        if kind == "advert" and entry.get("what", entry.get("name")) == "rewarded":
            if self.current():
                self.current().videos += 1
            return False
        if kind != "event":
            return False
        name = entry.get("name")
        level = self.current()
        if name == "ReadyCamera":
            self.start_level()
            level = self.current()
            level.upgrades = tuple(int(self.settings.get(k, 1)) for k in STATS)
            level.boss_from = None
            level.hp_at_boss = None
            level.boss_attacks = level.boss_hits = 0
        elif name == "HeroHpPercent":
            self.hp = entry.get("arg")
        elif name == "OnFightBoss" and level:
            level.boss_from = entry["time"]
            level.hp_at_boss = self.hp
        elif name == "ShakeCamera" and level and level.boss_from is not None and not level.won:
            level.boss_attacks += 1
        elif name == "BossHit" and level and level.boss_from is not None and not level.won:
            level.boss_hits += 1
        elif name == "BossHpPercent" and level and level.boss_from is not None:
            if entry.get("arg", 1.0) <= 0.0 and level.boss_seconds is None:
                level.boss_seconds = entry["time"] - level.boss_from
        elif name == "Win" and level and not level.won:
            level.won = True
            level.hp = self.hp
            if level.boss_seconds is None and level.boss_from is not None:
                level.boss_seconds = entry["time"] - level.boss_from
        elif name == "Lose" and level and not level.won:
            level.losses += 1
            level.boss_seconds = None
            if level.losses >= self.tries:
                self.failed = f"level {level.shown} lost {level.losses} times"
                return True
        # Done once the last level is won and its panels have paid out (the next level starts).
        return bool(self.rows) and self.rows[-1].shown > self.levels

    def done_rows(self):
        return [r for r in self.rows if r.shown <= self.levels]


def follow(path, proc, campaign):
    """Reads the trace as the runner writes it, until the campaign is decided or the runner ends."""
    while not path.exists():
        if proc.poll() is not None:
            return
        time.sleep(0.05)
    with open(path, encoding="utf-8") as trace:
        pending = ""
        while True:
            chunk = trace.readline()
            if chunk:
                pending += chunk
                if not pending.endswith("\n"):
                    continue
                line, pending = pending, ""
                if campaign.read(line):
                    return
                continue
            if proc.poll() is not None:
                rest = trace.read()
                for line in (pending + rest).splitlines():
                    if line.strip() and campaign.read(line):
                        return
                return
            time.sleep(0.02)


def play(runner, campaign, work, reaction, seed, no_video):
    """Plays a fresh install in `work` (its data folder emptied, trace.jsonl and runner.log beside
    it) with the bot at `reaction` ms, following the trace into `campaign` until it is decided;
    returns the runner's error lines. The runner is stopped once the campaign is decided."""
    work.mkdir(parents=True, exist_ok=True)
    data = work / "data"  # a fresh install: no settings file yet
    data.mkdir(exist_ok=True)
    for f in data.iterdir():
        f.unlink()
    trace = work / "trace.jsonl"
    trace.unlink(missing_ok=True)
    frames = FRAMES_PER_TRY * campaign.tries * campaign.levels
    command = [runner, "--headless", "--autoplay", "--reaction", str(reaction), "--seed", str(seed),
               "--data-dir", str(data), "--trace", str(trace), "--frames", str(frames)]
    if no_video:
        command.append("--no-video")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with open(work / "runner.log", "w", encoding="utf-8") as log:
        proc = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env)
        try:
            follow(trace, proc, campaign)
        finally:
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
    return [l.rstrip() for l in open(work / "runner.log", encoding="utf-8", errors="replace")
            if l.startswith("E ")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", default=str(ROOT / "build" / "release" / "game" / "runner"))
    parser.add_argument("--levels", type=int, default=20)
    parser.add_argument("--tries", type=int, default=3)
    parser.add_argument("--reaction", type=int, default=150, help="milliseconds")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--no-video", action="store_true",
                        help="the player never watches the win panel's video")
    parser.add_argument("--keep", help="folder for the trace and the runner's log (kept)")
    args = parser.parse_args()

    work = pathlib.Path(args.keep) if args.keep else pathlib.Path(tempfile.mkdtemp(prefix="campaign-"))
    campaign = Campaign(args.levels, args.tries)
    started = time.monotonic()
    errors = play(args.runner, campaign, work, args.reaction, args.seed, args.no_video)
    print(file=sys.stderr)

    print(HEADER)
    rows = campaign.done_rows()
    for level in rows:
        print(level.row())
    won = [r for r in rows if r.won]
    print(f"{len(won)} of {args.levels} levels won in {time.monotonic() - started:.0f} s "
          f"(reaction {args.reaction} ms, at most {args.tries} tries a level, "
          f"{'no videos' if args.no_video else 'videos taken'}, {sum(r.losses for r in rows)} retries)")
    status = 0
    if campaign.failed:
        print(f"campaign: FAILED: {campaign.failed}")
        status = 1
    elif len(won) < args.levels:
        print(f"campaign: FAILED: the runner stopped after {len(won)} won levels "
              f"(log in {work / 'runner.log'})")
        status = 1
    for line in errors:
        print(f"campaign: runner error: {line}")
    if errors:
        status = 1
    if not args.keep and status == 0:
        for f in sorted(work.rglob("*"), reverse=True):
            f.unlink() if f.is_file() else f.rmdir()
        work.rmdir()
    elif status != 0:
        print(f"campaign: trace and log in {work}")
    return status


if __name__ == "__main__":
    sys.exit(main())
