#!/usr/bin/env python3
"""Writes assets/tables/{hero,enemies,bosses}.csv from the balance model below.

The model follows two players through the twenty levels: one who watches the win panel's video
every time (the level's gold three times over) and one who never does. Both earn what the
campaign's bot really collects: the road gold of each level file, the kills of its enemy points
paid at the enemy table's rows, and the boss reward; both spend all of it on the cheapest
upgrade before each level, as the bot does. Each level's boss is then set against the player who
takes the videos, and the model prints how both players' fights go. Run it after changing the
model and commit the tables it writes (--check only compares them with the shipped ones):
    tools/tables/balance.py [--report | --check]
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVEL_FOLDER = ROOT / "assets" / "levels"

HERO_LEVELS = 32  # the last price keeps to five digits, as the upgrade card shows it
LEVELS = 20
KINDS = ["Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5", "Enemy6"]
# How hard each kind hits, relative to the level's base: runners and the exploding kind hit harder.
KIND_FACTOR = {"Enemy1": 1.0, "Enemy2": 1.08, "Enemy3": 1.15, "Enemy4": 1.15, "Enemy5": 1.05, "Enemy6": 1.3}
# The level from which each kind appears.
KIND_FROM = {"Enemy1": 1, "Enemy2": 1, "Enemy5": 2, "Enemy3": 3, "Enemy4": 4, "Enemy6": 5}

# Late levels whose road a player of 250 ms would otherwise pass untouched get a charging boar
# (Enemy3) on enemy points standing 8-10 units past a barrier or bar in their own lane: the
# hero is still in the air or sliding as the boar comes on, so a quick player strikes it as it
# lands and a slower one takes the hit. Points by level, in the level file's order.
CHARGING_BOARS = {16: [0], 18: [6, 28], 20: [0, 27]}

# Facts of the game.
COIN_GOLD = 5  # a road coin (PlayerBodyCollider::kGoldPickup)
VIDEO_TIMES = 3  # the win panel's video pays the level's gold twice more
GOLEM_DEFENCE = {1: 1.0, 2: 2.0, 3: 3.0}  # the boss templates (GolemStatsOf)
FIRST_ATTACK = 3.5  # seconds from entering the arena to the first attack
ATTACK_CYCLE = 4.2  # seconds from one attack to the next; every boss keeps the same timing

# How the campaign's bot plays (tools/campaign/campaign.py --keep, read from its trace): it
# picks up about 70% of a level's coins, kills 80% of the first levels' enemies but only 40% of
# the crowded late ones, and strikes a boss about once a second. At its 150 ms reaction it
# escapes every boss attack, so what a boss hit costs is the risk a slower or careless player
# runs, and the model reports it as the share of health one hit takes and the hits that fell.
COIN_SHARE = 0.7
STRIKE_SECONDS = 1.0


def kill_share(level):
    return max(0.4, 0.8 - 0.022 * (level - 1))


# --- the tables' shape ---------------------------------------------------------------------


def hero_row(level):
    # Prices grow by a quarter a level and the stats by a steady step, so three times the gold
    # buys about five levels more of each stat: a fifth stronger, not twice as strong.
    n = level - 1
    atk = 10 + 2 * n
    hp = 100 + 20 * n
    defence = round(2 + 0.45 * n, 1)
    price = 0 if level == 1 else int(round(100 * 1.25 ** (level - 2), -1))
    return level, atk, hp, defence, price


HERO = [hero_row(level) for level in range(1, HERO_LEVELS + 1)]


def enemy_reward(level):
    return 10 + 2 * (level - 1)


def boss_reward(level):
    return 100 + 40 * (level - 1)


def enemy_hit_share(level):
    # Share of the video player's health one enemy hit costs: 13 % at level 1, 20 % at 10, then
    # steeper, to 36 % at 20, so a late road's slips show in the health taken to the boss.
    if level <= 10:
        return 0.13 + 0.07 * (level - 1) / 9
    return 0.22 + (level - 11) * (0.36 - 0.22) / (LEVELS - 11)


def boss_strikes(level):
    # Strikes the video player needs: 13 on the first play's boss, about 12 on levels 2 and 3,
    # then up to 40 (some 40 s of fighting) on level 20.
    if level == 1:
        return 13.5
    if level <= 3:
        return 11.5 + (level - 2)
    return 13.5 + (level - 3) * (40.0 - 13.5) / (LEVELS - 3)


def boss_hit_share(level):
    # Share of the video player's health one boss hit costs (after its defence). The fixed
    # attack timing leaves a quick player time to escape every attack; a slow one (350 ms) is
    # caught by about two attacks in five, often several in a row. Up to level 10 a hit costs
    # 13-16 %, so a slow player lives through the five or six hits of a bad fight; from level 11
    # it costs 28 % rising to 45 %, and four hits, then three, fell it: the slow player's
    # campaign ends somewhere past level 10. The player without videos, a fifth weaker, takes
    # about a quarter more a hit. (The first play's boss is set apart, in build().)
    if level <= 10:
        return 0.13 + (level - 2) * 0.0035
    return 0.28 + (level - 11) * (0.45 - 0.28) / (LEVELS - 11)


# --- the levels as shipped -----------------------------------------------------------------


def level_file(level):
    path = LEVEL_FOLDER / f"level{level}.json"
    return json.loads(path.read_text()) if path.exists() else {}


def enemy_points(level):
    """Enemy points of the shipped level file for this template number; 0 when there is none."""
    return len(level_file(level).get("enemies", []))


def road_coins(level):
    return sum(run.get("count", 1) for run in level_file(level).get("gold", []))


def golem_defence(level):
    kind = level_file(level).get("boss", {}).get("kind") or (level - 1) % 3 + 1
    return GOLEM_DEFENCE.get(kind, GOLEM_DEFENCE[1])


def enemy_count(level):
    # A shipped level spawns one enemy a point, so it needs at least a row a point.
    return max(10 + level // 2, enemy_points(level))


def kinds_for(level):
    kinds = [k for k in KINDS if KIND_FROM[k] <= level]
    chosen = [kinds[(i * 7 + level) % len(kinds)] for i in range(enemy_count(level))]
    for point in CHARGING_BOARS.get(level, []):
        if point < len(chosen):
            chosen[point] = "Enemy3"
    return chosen


def level_gold(level, enemy_rows, boss_gold):
    """Gold the bot earns on a level, before any video."""
    points = enemy_points(level)
    kills = kill_share(level) * points
    paid = [row[3] for row in enemy_rows if row[0] == level][:points]
    per_kill = sum(paid) / len(paid) if paid else 0
    return COIN_SHARE * road_coins(level) * COIN_GOLD + kills * per_kill + boss_gold


def play(videos, enemy_rows):
    """Yields (level, (atk, hp, def) upgrade levels at its start, gold earned on it)."""
    stat_levels = [1, 1, 1]
    gold = 0
    for level in range(1, LEVELS + 1):
        earned = level_gold(level, enemy_rows, boss_reward(level)) * (VIDEO_TIMES if videos else 1)
        yield level, tuple(stat_levels), earned
        gold += earned
        while True:
            prices = [HERO[s][4] if s < HERO_LEVELS else math.inf for s in stat_levels]
            cheapest = min(range(3), key=lambda i: prices[i])
            if prices[cheapest] > gold:
                break
            gold -= prices[cheapest]
            stat_levels[cheapest] += 1


def stats(upgrades):
    a, h, d = upgrades
    return HERO[a - 1][1], HERO[h - 1][2], HERO[d - 1][3]


def predict(level, upgrades, boss):
    """How a fight goes for a hero at full health: strikes, seconds, attacks made, the share of
    its health one hit costs, and the hits it falls to."""
    atk, hp, defence = stats(upgrades)
    _, _, boss_atk, boss_hp, _ = boss
    strikes = math.floor(boss_hp / (atk - golem_defence(level))) + 1
    seconds = strikes * STRIKE_SECONDS
    attacks = max(0, math.floor((seconds - FIRST_ATTACK) / ATTACK_CYCLE) + 1)
    damage = boss_atk - defence
    to_fall = math.floor(hp / damage) + 1 if damage > 0 else math.inf
    return strikes, seconds, attacks, damage / hp, to_fall


def build():
    enemies = []
    for level in range(1, LEVELS + 1):
        for kind in kinds_for(level):
            enemies.append([level, kind, 0, enemy_reward(level)])
    watcher = list(play(True, enemies))
    skipper = list(play(False, enemies))

    bosses = []
    for level, upgrades, _ in watcher:
        atk, hp, defence = stats(upgrades)
        base = enemy_hit_share(level) * hp
        for row in enemies:
            if row[0] == level:
                row[2] = round(base * KIND_FACTOR[row[1]])
        if level == 1:
            # The first play's boss, fought with the tutorial's prompts: left as it has always been.
            bosses.append((1, "Boss1", 20, 116, boss_reward(1)))
            continue
        per_strike = atk - golem_defence(level)
        boss_hp = int(round(per_strike * (boss_strikes(level) - 0.5)))
        boss_atk = round(defence + boss_hit_share(level) * hp)
        bosses.append((level, f"Boss{(level - 1) % 3 + 1}", boss_atk, boss_hp, boss_reward(level)))

    report = ["level | with videos: atk/hp/def  gold  strikes  fight s  attacks  hit  falls at"
              " | no videos: atk/hp/def  gold  strikes  fight s  attacks  hit  falls at"]
    for (level, up_w, gold_w), (_, up_s, gold_s), boss in zip(watcher, skipper, bosses):
        columns = []
        for upgrades, gold in ((up_w, gold_w), (up_s, gold_s)):
            strikes, seconds, attacks, hit, to_fall = predict(level, upgrades, boss)
            columns.append(f"{'/'.join(map(str, upgrades)):>23} {gold:5.0f} {strikes:8} "
                           f"{seconds:8.0f} {attacks:8} {hit:4.0%} {to_fall:9}")
        report.append(f"{level:5} |" + " |".join(columns))
    return enemies, bosses, report


def table_text(header, rows):
    lines = [",".join(header)] + [",".join(str(v) for v in row) for row in rows]
    return "\n".join(lines) + "\n"


def main():
    folder = ROOT / "assets" / "tables"
    enemies, bosses, report = build()
    tables = {
        "hero.csv": table_text(["Level", "Atk", "Hp", "Def", "GoldUpgrade"], HERO),
        "enemies.csv": table_text(["Level", "IdEnemy", "Atk", "RewardGold"], enemies),
        "bosses.csv": table_text(["Level", "IdEnemy", "Atk", "Hp", "RewardGold"], bosses),
    }
    if "--check" in sys.argv:
        # The shipped tables must be what the model writes from the shipped level files.
        stale = [name for name, text in tables.items()
                 if not (folder / name).exists() or (folder / name).read_text() != text]
        for name in stale:
            print(f"balance: assets/tables/{name} is not what tools/tables/balance.py writes; "
                  f"run it and commit the tables")
        return 1 if stale else 0
    for name, text in tables.items():
        (folder / name).write_text(text)
    if "--report" in sys.argv:
        print("\n".join(report))
    return 0


if __name__ == "__main__":
    sys.exit(main())
