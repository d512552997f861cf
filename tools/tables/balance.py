#!/usr/bin/env python3
"""Writes assets/tables/{hero,enemies,bosses}.csv from the balance model below.

The model follows a player who spends all gold on the cheapest upgrade after every level, and
sets each level's enemies and boss against that player's stats, so difficulty rises while
upgrades keep it fair. Run it after changing the model and commit the tables it writes:
    tools/tables/balance.py [--report]
"""
import json
import math
import pathlib
import sys

HERO_LEVELS = 40
LEVELS = 20
BOSS_TEMPLATE_DEF = 2.0  # defence of every boss template (the boss table has no defence column)
GOLD_PICKUPS_PER_LEVEL = 150  # road gold: about 30 pick-ups of 5
KINDS = ["Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5", "Enemy6"]
# How hard each kind hits, relative to the level's base: runners and the exploding kind hit harder.
KIND_FACTOR = {"Enemy1": 1.0, "Enemy2": 1.08, "Enemy3": 1.15, "Enemy4": 1.15, "Enemy5": 1.05, "Enemy6": 1.3}
# The level from which each kind appears.
KIND_FROM = {"Enemy1": 1, "Enemy2": 1, "Enemy5": 2, "Enemy3": 3, "Enemy4": 4, "Enemy6": 5}


def hero_row(level):
    n = level - 1
    atk = 10 + 2 * n + (n * n) // 20
    hp = 100 + 20 * n + (n * n) // 2
    defence = round(2 + 0.4 * n, 1)
    price = 0 if level == 1 else int(round(100 * 1.12 ** (level - 2), -1))
    return level, atk, hp, defence, price


HERO = [hero_row(level) for level in range(1, HERO_LEVELS + 1)]


LEVEL_FOLDER = pathlib.Path(__file__).resolve().parents[2] / "assets" / "levels"


def enemy_points(level):
    """Enemy points of the shipped level file for this template number; 0 when there is none."""
    path = LEVEL_FOLDER / f"level{level}.json"
    return len(json.loads(path.read_text()).get("enemies", [])) if path.exists() else 0


def enemy_kills(level):
    """Enemies the model's player kills on a level (and is paid for)."""
    return 10 + level // 2


def enemy_count(level):
    # A shipped level spawns one enemy a point, so it needs at least a row a point.
    return max(enemy_kills(level), enemy_points(level))


def enemy_base_attack(level, hp):
    # Share of the expected hero's health that one enemy hit costs: 13 % at level 1, 25 % at 20.
    share = 0.13 + 0.12 * (level - 1) / (LEVELS - 1)
    return share * hp


def enemy_reward(level):
    return 10 + 2 * (level - 1)


def boss_reward(level):
    return 100 + 40 * (level - 1)


def kinds_for(level):
    kinds = [k for k in KINDS if KIND_FROM[k] <= level]
    return [kinds[(i * 7 + level) % len(kinds)] for i in range(enemy_count(level))]


def simulate():
    """Yields (level, atk level, hp level, def level) at the start of each level."""
    stat_levels = [1, 1, 1]
    gold = 0
    for level in range(1, LEVELS + 1):
        yield level, *stat_levels
        gold += enemy_kills(level) * enemy_reward(level) + boss_reward(level) + GOLD_PICKUPS_PER_LEVEL
        while True:
            prices = [HERO[s][4] if s < HERO_LEVELS else math.inf for s in stat_levels]
            cheapest = min(range(3), key=lambda i: prices[i])
            if prices[cheapest] > gold:
                break
            gold -= prices[cheapest]
            stat_levels[cheapest] += 1


def build():
    enemies, bosses, report = [], [], []
    for level, a, h, d in simulate():
        atk, hp, defence = HERO[a - 1][1], HERO[h - 1][2], HERO[d - 1][3]
        base = enemy_base_attack(level, hp)
        for kind in kinds_for(level):
            enemies.append((level, kind, round(base * KIND_FACTOR[kind]), enemy_reward(level)))
        strikes = 15 + (level - 1) * 9 / (LEVELS - 1)  # 15 at level 1, 24 at level 20
        per_strike = atk - BOSS_TEMPLATE_DEF
        boss_hp = int(round(per_strike * (strikes - 0.5)))
        hits_to_kill = 6 - 2 * (level - 1) / (LEVELS - 1)  # the boss needs 6 hits at level 1, 4 at 20
        boss_atk = round(defence + hp / (hits_to_kill - 0.5))
        bosses.append((level, f"Boss{(level - 1) % 3 + 1}", boss_atk, boss_hp, boss_reward(level)))
        report.append(f"level {level:2}: hero atk/hp/def levels {a:2}/{h:2}/{d:2}  enemy hit "
                      f"{base / hp:4.0%} of hp  boss strikes {math.floor(boss_hp / per_strike) + 1}")
    return enemies, bosses, report


def write(path, header, rows):
    lines = [",".join(header)] + [",".join(str(v) for v in row) for row in rows]
    path.write_text("\n".join(lines) + "\n")


def main():
    folder = pathlib.Path(__file__).resolve().parents[2] / "assets" / "tables"
    enemies, bosses, report = build()
    write(folder / "hero.csv", ["Level", "Atk", "Hp", "Def", "GoldUpgrade"], HERO)
    write(folder / "enemies.csv", ["Level", "IdEnemy", "Atk", "RewardGold"], enemies)
    write(folder / "bosses.csv", ["Level", "IdEnemy", "Atk", "Hp", "RewardGold"], bosses)
    if "--report" in sys.argv:
        print("\n".join(report))


if __name__ == "__main__":
    main()
