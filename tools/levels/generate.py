#!/usr/bin/env python3
"""Writes assets/levels/level6.json ... level20.json, the second part of the campaign.

Levels 1 to 5 are authored by hand; these follow them with a curve: more rows of obstacles set
closer together, harder mixes in a row, more gaps with their rides, more enemies, and a set piece
on every fifth level. The road is built from small pieces that the first five levels proved, so
each stays passable with the hero's moves; levelcheck has the last word. Commit what it writes:
    tools/levels/generate.py
"""
import json
import pathlib
import random

FOLDER = pathlib.Path(__file__).resolve().parents[2] / "assets" / "levels"
RUN_SPEED = 7.0
MAX_SECONDS = 89.0  # a level runs 45 to 90 seconds
START = 2.0

# name, theme, seed; the five first looks come back in new seeds, with three new ones.
LEVELS = {
    6: ("Sunken Road", "desert", 6203),
    7: ("Reedwater", "marsh", 7411),
    8: ("Pine Stair", "forest", 8129),
    9: ("Red Dunes", "desert", 9307),
    10: ("The Broken Bridges", "canyon", 10477),
    11: ("Cinder Walk", "ember", 11519),
    12: ("Harvest Lanes", "autumn", 12653),
    13: ("Fen Lights", "marsh", 13781),
    14: ("White Hollow", "snow", 14867),
    15: ("The Long Weave", "meadow", 15913),
    16: ("Glass Sands", "desert", 16051),
    17: ("Ashfall", "ember", 17189),
    18: ("Rimeback", "snow", 18233),
    19: ("Copper Vale", "autumn", 19361),
    20: ("The Golems' Gate", "ember", 20407),
}


class Level:
    def __init__(self, n, squeeze=1.0):
        self.n = n
        self.squeeze = squeeze  # below 1 packs the road closer, to keep the run under 90 s
        self.t = (n - 6) / 14.0  # 0 at level 6, 1 at level 20
        self.rng = random.Random(LEVELS[n][2])
        self.obstacles, self.gold, self.enemies, self.gaps, self.jumps = [], [], [], [], []
        self.z = START + 14.0
        self.ride_skip = 0.0
        self.ride_time = 0.0
        self.clear_from = 0.0  # where the road behind is last taken by an obstacle
        self.open_lane = None  # the one lane the last row left open, if it left only one

    # --- pieces; each starts at self.z and leaves self.z past itself -------------------------

    def spacing(self):
        # Road between two rows: 8.5 units on level 6, 6.5 on level 20.
        return max(6.2, (8.5 - 2.0 * self.t) * self.squeeze)

    def obstacle(self, kind, lanes, z, length=None):
        o = {"kind": kind}
        if len(lanes) == 1:
            o["lane"] = lanes[0]
        else:
            o["lanes"] = sorted(lanes)
        o["z"] = round(z, 2)
        if length:
            o["length"] = length
        depth = length or {"barrier": 0.4, "bar": 0.3, "block": 1.5}[kind]
        self.clear_from = max(self.clear_from, z + depth)
        self.obstacles.append(o)

    def coins(self, lane, z, count, spacing):
        self.gold.append({"lane": lane, "z": round(z, 2), "count": count, "spacing": spacing})

    def arc(self, lane, z):
        # Over a barrier at z: the hero jumping it takes the arc.
        self.gold.append({"shape": "arc", "lane": lane, "z": round(z - 1.9, 2), "count": 6,
                          "spacing": 0.8, "height": 1.5})

    def barrier_row(self):
        self.obstacle("barrier", [-1, 0, 1], self.z)
        # The arc goes where the last row let the hero through, or next to it.
        lanes = [-1, 0, 1] if self.open_lane is None else \
            [l for l in (-1, 0, 1) if abs(l - self.open_lane) <= 1]
        self.arc(self.rng.choice(lanes), self.z)
        self.open_lane = None
        self.z += self.spacing()

    def bar_row(self):
        self.obstacle("bar", [-1, 0, 1], self.z)
        self.open_lane = None
        self.z += self.spacing()

    def block_pair(self):
        free = self.rng.choice([-1, 0, 1])
        self.obstacle("block", [l for l in (-1, 0, 1) if l != free], self.z, 2)
        self.coins(free, self.z - 1.0, 3, 1.5)
        self.open_lane = free
        self.z += self.spacing() + 1.0

    def mixed_row(self):
        kinds = ["bar", "block", "barrier"]
        self.rng.shuffle(kinds)
        for lane, kind in zip((-1, 0, 1), kinds):
            self.obstacle(kind, [lane], self.z)
        self.open_lane = None
        self.z += self.spacing() + 1.0

    def block_and_barrier(self):
        # Two lanes walled, the third low: jump it, or weave round.
        low = self.rng.choice([-1, 0, 1])
        self.obstacle("block", [l for l in (-1, 0, 1) if l != low], self.z, 3)
        self.obstacle("barrier", [low], self.z + 1.0)
        self.arc(low, self.z + 1.0)
        self.open_lane = low
        self.z += self.spacing() + 2.0

    def weave(self, rows):
        # Blocks close one lane pair after another; the hero swings across the road.
        pairs = [[0, 1], [-1, 0], [-1, 1]]
        previous = None
        for _ in range(rows):
            pair = self.rng.choice([p for p in pairs if p != previous])
            previous = pair
            free = [l for l in (-1, 0, 1) if l not in pair][0]
            self.obstacle("block", pair, self.z, 2)
            self.coins(free, self.z - 0.5, 2, 1.5)
            self.open_lane = free
            self.z += self.spacing() + 0.5

    def single_block(self):
        self.obstacle("block", [self.rng.choice([-1, 0, 1])], self.z, 3)
        self.z += self.spacing()

    def row(self, left=99):
        # `left`: obstacles still wanted, so the level ends on its exact count.
        if left == 1:
            self.single_block()
            return
        if left == 2:
            self.block_pair()
            return
        t = self.t
        pieces = [(self.barrier_row, 3), (self.bar_row, 2), (self.block_pair, 3),
                  (self.mixed_row, 1 + 4 * t), (self.block_and_barrier, 1 + 3 * t)]
        piece = self.rng.choices([p for p, _ in pieces], [w for _, w in pieces])[0]
        piece()

    def fight(self, count):
        # Open road for the enemies: nothing in any lane 9 units before the first or after the last.
        # An enemy needs 8 units of its lane free in front; the last row may give them already.
        self.z = max(self.z + 0.5, self.clear_from + 8.3)
        lanes = self.rng.sample([-1, 0, 1], 3)
        for i in range(count):
            self.enemies.append({"lane": lanes[i % 3], "z": round(self.z, 2)})
            self.z += self.fight_spacing()
        self.z += 3.0

    def fight_spacing(self):
        # Between one enemy and the next: 6 units on level 6, 4 on level 20.
        return max(3.5, (6.0 - 2.0 * self.t) * self.squeeze)

    def gap(self, length=None):
        # Gaps widen along the campaign: 12 to 16 units on level 6, up to 28 on level 20.
        g = length or self.rng.choice([12, 14, 16]) + round(6 * self.t) * 2
        launch = self.z + 4.0
        g0 = launch + 6.0
        g1 = g0 + g
        land = g1 + 6.0
        h = 3.46 + (g - 12) * 0.08
        hazard = self.rng.choice(["water", "spikes"])
        self.gaps.append({"z": [round(g0, 2), round(g1, 2)], "hazard": hazard})
        self.jumps.append({"z": round(launch, 2), "land": round(land, 2),
                           "time": round(1.2 + g / 40.0, 2),
                           "path": [[0, round(h, 2), round(g0 + 1, 2)],
                                    [0, round(h + 0.4, 2), round((g0 + g1) / 2, 2)],
                                    [0, round(h, 2), round(g1 - 1, 2)]]})
        self.ride_skip += land - launch
        self.ride_time += 1.2 + g / 40.0
        self.coins(0, land + 1.0, 4, 1.5)
        self.z = land + 6.5

    def seconds(self, trigger):
        return (trigger - START - self.ride_skip) / RUN_SPEED + self.ride_time

    # --- the set pieces of every fifth level ---------------------------------------------------

    def set_piece(self):
        if self.n == 10:
            # Broken bridges: four rides one after another, islands of road between them.
            for length in (14, 16, 18, 20):
                self.gap(length)
                self.z -= 4.0
            self.z += 4.0
        elif self.n == 15:
            # The long weave: twelve walls in a row, each leaving one lane open.
            self.weave(12)
        elif self.n == 20:
            # The gate: jump, slide, jump, slide, with the walls closing in between.
            for i in range(4):
                self.barrier_row()
                self.bar_row()
            self.mixed_row()

    # --- the whole level -----------------------------------------------------------------------

    def build(self):
        n = self.n
        obstacle_target = 44 + (n - 6)
        enemy_target = 17 + (n - 5)
        jump_target = 6 + (n - 6) // 8
        set_piece_at = {10: 0.55, 15: 0.5, 20: 0.8}.get(n)
        # The set piece's own obstacles come out of the level's count.
        set_piece_obstacles = {15: 24, 20: 27}.get(n, 0)

        # A plan of pieces: rows, fights (two or three enemies) and gaps, spread along the road.
        fights = []
        left = enemy_target
        while left > 0:
            take = 3 if left >= 5 and self.rng.random() < 0.3 + 0.6 * self.t else min(2, left)
            fights.append(take)
            left -= take
        set_piece_jumps = 4 if n == 10 else 0
        gaps = jump_target - set_piece_jumps
        slots = len(fights) + gaps
        kinds = ["F"] * len(fights) + ["G"] * gaps
        # Alternate fights and gaps as evenly as their counts allow.
        plan, f, g = [], 0, 0
        for i in range(slots):
            if g < gaps and (f >= len(fights) or (g + 1) / (gaps + 1) <= (f + 1) / (len(fights) + 1)):
                plan.append("G")
                g += 1
            else:
                plan.append("F")
                f += 1
        # Rows spread over the slots; the set piece goes in at its share of the road.
        placed_set_piece = set_piece_at is None
        fight_i = 0
        for i, kind in enumerate(plan):
            if not placed_set_piece and i / len(plan) >= set_piece_at:
                self.set_piece()
                placed_set_piece = True
            # Rows before this slot: share out what is still needed.
            remaining_slots = len(plan) - i
            wanted = obstacle_target - (0 if placed_set_piece else set_piece_obstacles)
            per_slot = max(1, round((wanted - len(self.obstacles)) / 2.2 / remaining_slots))
            for _ in range(per_slot):
                if len(self.obstacles) < wanted:
                    self.row(wanted - len(self.obstacles))
            if kind == "F":
                self.fight(fights[fight_i])
                fight_i += 1
            else:
                self.gap()
        if not placed_set_piece:
            self.set_piece()
        while len(self.obstacles) < obstacle_target:
            self.row(obstacle_target - len(self.obstacles))
        self.z += 10.0
        trigger = self.z
        length = trigger + 3.0
        name, theme, seed = LEVELS[n]
        return {
            "name": name,
            "landscape": {"theme": theme, "seed": seed},
            "start": START,
            "length": round(length, 2),
            "gaps": self.gaps,
            "jumpPoints": self.jumps,
            "obstacles": self.obstacles,
            "gold": self.gold,
            "enemies": self.enemies,
            "boss": {"trigger": round(trigger, 2), "z": round(trigger + 9.0, 2)},
        }


def dump(level):
    # One object a line inside each list, as the hand-written levels are laid out.
    lines = ["{"]
    keys = list(level)
    for k, key in enumerate(keys):
        value = level[key]
        comma = "," if k < len(keys) - 1 else ""
        if isinstance(value, list):
            lines.append(f'  "{key}": [')
            for i, item in enumerate(value):
                sep = "," if i < len(value) - 1 else ""
                lines.append("    " + json.dumps(item, separators=(", ", ": ")) + sep)
            lines.append("  ]" + comma)
        else:
            lines.append(f'  "{key}": ' + json.dumps(value, separators=(", ", ": ")) + comma)
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    for n in LEVELS:
        squeeze = 1.0
        while True:
            level = Level(n, squeeze)
            data = level.build()
            if level.seconds(data["boss"]["trigger"]) <= MAX_SECONDS or squeeze < 0.7:
                break
            squeeze -= 0.02
        (FOLDER / f"level{n}.json").write_text(dump(data))


if __name__ == "__main__":
    main()
