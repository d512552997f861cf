#!/usr/bin/env python3
"""Plays the campaign as several kinds of player and shows how hard each level is for each.

    tools/difficulty/difficulty.py [--runner PATH] [--seeds 1,2,3,4] [--levels 20] [--jobs 6]
                                   [--out build/difficulty] [--models 150,250,250nv,350]

Every run starts from a fresh install and plays on as tools/campaign does (the first-play
prompts, the upgrades bought from the gold earned, a lost level retried until it is lost three
times, which stops that player). The models are the bot's reaction time in milliseconds, "nv"
meaning the win panel's video is always turned down. Writes difficulty.md (a table a level and
model), difficulty.json (every run's rows and deaths) and difficulty.png (first-try win rate and
health left against level) into the output folder. The picture needs matplotlib (Debian's
python3-matplotlib, for /usr/bin/python3); without it the tables are still written.
"""
import argparse
import collections
import concurrent.futures
import json
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "campaign"))
import campaign as play  # noqa: E402  (the campaign's trace reader)

CAUSES = ("obstacle", "enemy", "boss")


class Run(play.Campaign):
    """The campaign's reader, also keeping each death with what caused it."""

    def __init__(self, levels, tries):
        super().__init__(levels, tries)
        self.deaths = []  # (shown level, template, cause, obstacle key or None)

    def start_level(self):
        # As the campaign's, without its progress print: six runs at once would interleave.
        shown = int(self.settings.get("CurrentLevelUI", 1))
        if not self.rows or self.rows[-1].shown != shown:
            level = play.Level(shown, int(self.settings.get("CurrentLevel", 1)))
            level.upgrades = tuple(int(self.settings.get(k, 1)) for k in play.STATS)
            self.rows.append(level)

    def read(self, line):
        entry = json.loads(line)
        if entry.get("kind") == "death" and self.current():
            level = self.current()
            cause = entry.get("cause", "unknown")
            if cause == "deadly":
                cause = "obstacle"
            spot = None
            if cause == "obstacle":
                at = entry.get("objectAt") or [entry.get("x", 0), 0, entry.get("z", 0)]
                spot = f"L{level.template} {entry.get('object', '?')} z{round(at[2])} x{round(at[0], 1)}"
            self.deaths.append((level.shown, level.template, cause, spot))
            return False
        return super().read(line)


def run_one(runner, model, seed, levels, tries, work):
    reaction = int(model.rstrip("nv"))
    no_video = model.endswith("nv")
    folder = work / f"{model}-s{seed}"
    run = Run(levels, tries)
    errors = play.play(runner, run, folder, reaction, seed, no_video)
    # A full campaign's trace runs to hundreds of megabytes.
    (folder / "trace.jsonl").unlink(missing_ok=True)
    rows = []
    for r in run.done_rows():
        rows.append({"level": r.shown, "template": r.template, "won": r.won, "losses": r.losses,
                     "hp": r.hp, "boss_seconds": r.boss_seconds, "upgrades": r.upgrades,
                     "videos": r.videos, "hp_at_boss": r.hp_at_boss, "boss_hits": r.boss_hits,
                     "boss_attacks": r.boss_attacks})
    return {"model": model, "seed": seed, "rows": rows, "deaths": run.deaths,
            "stopped": run.failed, "errors": errors}


def mean(values):
    values = [v for v in values if v is not None]
    return sum(values) / len(values) if values else None


def summarise(runs, models, levels):
    """Per (model, level): reached, first-try wins, tries, health left, boss time, deaths."""
    table = {}
    for model in models:
        mine = [r for r in runs if r["model"] == model]
        for level in range(1, levels + 1):
            rows = [row for r in mine for row in r["rows"] if row["level"] == level]
            wins = [row for row in rows if row["won"]]
            deaths = collections.Counter(d[2] for r in mine for d in r["deaths"] if d[0] == level)
            table[model, level] = {
                "runs": len(mine),
                "reached": len(rows),
                "won": len(wins),
                "first": sum(1 for row in rows if row["won"] and row["losses"] == 0),
                "tries": mean([row["losses"] + (1 if row["won"] else 0) for row in rows]),
                "hp": mean([row["hp"][0] / row["hp"][1] for row in wins
                            if row["hp"] and row["hp"][1]]),
                "boss": mean([row["boss_seconds"] for row in wins]),
                "at_boss": mean([row["hp_at_boss"][0] / row["hp_at_boss"][1] for row in wins
                                 if row["hp_at_boss"] and row["hp_at_boss"][1]]),
                "hits": mean([row["boss_hits"] for row in wins]),
                "attacks": mean([row["boss_attacks"] for row in wins]),
                "deaths": {c: deaths.get(c, 0) for c in CAUSES},
            }
    return table


def spots(runs, model):
    """The obstacles the model died at, with their share of all its deaths."""
    deaths = [d for r in runs if r["model"] == model for d in r["deaths"]]
    counted = collections.Counter(d[3] for d in deaths if d[3])
    return len(deaths), counted.most_common(5)


def fmt(value, pattern, none="-"):
    return none if value is None else pattern.format(value)


def markdown(table, runs, models, levels):
    lines = []
    for model in models:
        title = f"{model.rstrip('nv')} ms" + (", no videos" if model.endswith("nv") else "")
        n = table[model, 1]["runs"]
        lines += [f"### {title} ({n} seeds)", "",
                  "| level | reached | won | first-try win | tries | hp at boss | hp left at win |"
                  " boss s | boss hits/attacks | deaths: obstacle / enemy / boss |",
                  "|---|---|---|---|---|---|---|---|---|---|"]
        for level in range(1, levels + 1):
            c = table[model, level]
            if c["reached"] == 0:
                continue
            d = c["deaths"]
            lines.append(f"| {level} | {c['reached']} | {c['won']} | "
                         f"{c['first'] / c['reached']:.0%} | {fmt(c['tries'], '{:.2f}')} | "
                         f"{fmt(c['at_boss'], '{:.0%}')} | {fmt(c['hp'], '{:.0%}')} | "
                         f"{fmt(c['boss'], '{:.1f}')} | "
                         f"{fmt(c['hits'], '{:.1f}')}/{fmt(c['attacks'], '{:.1f}')} | "
                         f"{d['obstacle']} / {d['enemy']} / {d['boss']} |")
        stopped = collections.Counter(
            int(r["stopped"].split()[1]) for r in runs if r["model"] == model and r["stopped"])
        total, top = spots(runs, model)
        lines.append("")
        lines.append("stopped at: " + (", ".join(f"level {k} ×{v}" for k, v in sorted(stopped.items()))
                                      or "never"))
        if top:
            lines.append(f"worst spots of its {total} deaths: " +
                         "; ".join(f"{spot} {count} ({count / total:.0%})" for spot, count in top))
        lines.append("")
    return "\n".join(lines)


def picture(table, models, levels, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("difficulty: no matplotlib here (python3-matplotlib, for /usr/bin/python3); "
              "the picture is left out", file=sys.stderr)
        return False
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 8), sharex=True)
    # Lines often lie on one another (everyone at 100%), so each model has its own marker and dash.
    styles = [("o", "-"), ("s", "--"), ("^", "-."), ("D", ":"), ("v", "-"), ("P", "--")]
    for index, model in enumerate(models):
        marker, dash = styles[index % len(styles)]
        label = f"{model.rstrip('nv')} ms" + (" no videos" if model.endswith("nv") else "")
        xs, first, hp = [], [], []
        for level in range(1, levels + 1):
            c = table[model, level]
            if c["reached"] == 0:
                continue
            xs.append(level)
            first.append(100 * c["first"] / c["reached"])
            hp.append(None if c["hp"] is None else 100 * c["hp"])
        line = top.plot(xs, first, marker=marker, linestyle=dash, markersize=5, label=label)[0]
        pts = [(x, h) for x, h in zip(xs, hp) if h is not None]
        if pts:
            bottom.plot([p[0] for p in pts], [p[1] for p in pts], marker=marker, linestyle=dash,
                        markersize=5, color=line.get_color(), label=label)
    top.set_ylabel("first-try win rate (%)")
    top.set_ylim(-5, 105)
    top.grid(alpha=0.3)
    top.legend(loc="lower left")
    bottom.axhspan(30, 70, color="green", alpha=0.08)
    bottom.set_ylabel("health left at the win (%)")
    bottom.set_ylim(-5, 105)
    bottom.set_xlabel("level")
    bottom.set_xticks(range(1, levels + 1))
    bottom.grid(alpha=0.3)
    fig.suptitle("Difficulty by level and player")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", default=str(ROOT / "build" / "release" / "game" / "runner"))
    parser.add_argument("--models", default="150,250,250nv,350")
    parser.add_argument("--seeds", default="1,2,3,4")
    parser.add_argument("--levels", type=int, default=20)
    parser.add_argument("--tries", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=6, help="runners at once")
    parser.add_argument("--out", default=str(ROOT / "build" / "difficulty"))
    args = parser.parse_args()

    models = [m.strip() for m in args.models.split(",") if m.strip()]
    seeds = [int(s) for s in args.seeds.split(",") if s.strip()]
    for model in models:
        if not model.rstrip("nv").isdigit():
            parser.error(f"--models: '{model}' is not a reaction time in ms (with 'nv' for no videos)")
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    work = pathlib.Path(tempfile.mkdtemp(prefix="runs-", dir=out))

    jobs = [(m, s) for m in models for s in seeds]
    runs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(run_one, args.runner, m, s, args.levels, args.tries, work)
                   for m, s in jobs]
        for future in concurrent.futures.as_completed(futures):
            run = future.result()
            runs.append(run)
            won = sum(1 for row in run["rows"] if row["won"])
            print(f"difficulty: {run['model']} seed {run['seed']}: {won} won"
                  + (f", stopped: {run['stopped']}" if run["stopped"] else ""), file=sys.stderr)
    runs.sort(key=lambda r: (models.index(r["model"]), r["seed"]))

    table = summarise(runs, models, args.levels)
    text = markdown(table, runs, models, args.levels)
    (out / "difficulty.md").write_text(text + "\n")
    (out / "difficulty.json").write_text(json.dumps(runs, indent=1) + "\n")
    drew = picture(table, models, args.levels, out / "difficulty.png")
    print(text)
    print(f"difficulty: tables in {out / 'difficulty.md'}"
          + (f", picture {out / 'difficulty.png'}" if drew else ""))
    errors = sorted({e for r in runs for e in r["errors"]})
    for line in errors:
        print(f"difficulty: runner error: {line}")
    for f in sorted(work.rglob("*"), reverse=True):
        f.unlink() if f.is_file() else f.rmdir()
    work.rmdir()
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
