#!/usr/bin/env python3
"""The scenario's figures from `tavrosk sim` over many seeds (docs/scenario.md, "Figures").

    python3 tools/scenario/sim_figures.py TAVROSK [--seeds N] [--player-seeds N] [--level L]
                                          [--jobs J] [--work DIR] [--json FILE]

Two kinds of run, each seed in its own data folder, 240 months (20 years) at level L:
- computer only (seeds 1..N): kingdoms standing after 5 and 20 years, and how long a kingdom that
  starts with one city lasts;
- one run per kingdom and seed with that kingdom as the player who gives no orders (seeds
  1..N'): every computer attack on him is fought out by the battle AI on both sides. From these:
  the attacker's win rate by arm (each arm counted once in a battle it fielded, and by the arm
  most of the attacking soldiers serve in), the share of its soldiers each arm keeps through a
  battle on either side, and how long a player's realm of one city lasts.

Prints a Markdown table and, with --json, writes the figures as JSON.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys

MONTHS = 240
ARMS = {1: "infantry", 2: "archers", 3: "navy", 4: "cavalry", 5: "strategists", 6: "heavy cavalry"}


def run(tavrosk, work, name, args):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    out = os.path.join(work, name + ".json")
    subprocess.run([tavrosk, "sim", "--data-dir", folder, "--months", str(MONTHS), "--json", out] +
                   args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, encoding="utf-8") as f:
        data = json.load(f)
    shutil.rmtree(folder, ignore_errors=True)
    os.remove(out)
    return data


def months_lasted(months, country):
    """Months until `country` held no city (MONTHS when it still stood at the end)."""
    for i, m in enumerate(months):
        if "kingdoms" not in m:
            return i  # the player's realm fell in this month
        held = sum(k["cities"] for k in m["kingdoms"] if k["country"] == country)
        if held == 0:
            return i + 1
    return MONTHS


def standing(month):
    return sum(1 for k in month["kingdoms"] if k["cities"] > 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tavrosk")
    ap.add_argument("--seeds", type=int, default=40)
    ap.add_argument("--player-seeds", type=int, default=8)
    ap.add_argument("--level", type=int, default=2)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--work", default="/tmp/tavrosk-sim-figures")
    ap.add_argument("--json")
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    level = ["--level", str(a.level)]

    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        computer = list(pool.map(
            lambda s: run(a.tavrosk, a.work, f"c{s}", level + ["--seed", str(s)]),
            range(1, a.seeds + 1)))
        first = computer[0]["months"][0]["kingdoms"]
        kingdoms = sorted(k["country"] for k in first)
        jobs = [(k, s) for k in kingdoms for s in range(1, a.player_seeds + 1)]
        players = list(pool.map(
            lambda ks: (ks[0], run(a.tavrosk, a.work, f"p{ks[0]}_{ks[1]}",
                                   level + ["--seed", str(ks[1]), "--player", str(ks[0])])),
            jobs))

    # Cities at the start, from a fresh campaign's first month is one month late; take the
    # scenario's own count from the tables instead.
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    start_cities = collections.Counter()
    with open(os.path.join(root, "assets-src", "scenario", "cities.tsv"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split("\t")))
            if int(row["country"]) > 0:
                start_cities[int(row["country"])] += 1
    one_city = sorted(k for k, n in start_cities.items() if n == 1)

    fig = {}
    fig["kingdoms at the start"] = len(start_cities)
    at5 = [standing(r["months"][59]) for r in computer]
    at20 = [standing(r["months"][MONTHS - 1]) for r in computer]
    fig["kingdoms standing after 5 years (mean, min-max)"] = (
        f"{statistics.mean(at5):.1f} ({min(at5)}-{max(at5)})")
    fig["kingdoms standing after 20 years (mean, min-max)"] = (
        f"{statistics.mean(at20):.1f} ({min(at20)}-{max(at20)})")
    lasted = [months_lasted(r["months"], k) for r in computer for k in one_city]
    fig["computer kingdom of one city: median months lasted"] = statistics.median(lasted)
    fig["computer kingdom of one city: still standing after 20 years"] = (
        f"{100 * sum(1 for m in lasted if m >= MONTHS) / len(lasted):.0f} %")

    player_lasted = []
    by_hero = collections.defaultdict(lambda: [0, 0])
    by_main = collections.defaultdict(lambda: [0, 0])
    kept = {side: collections.defaultdict(lambda: [0, 0]) for side in ("attackers", "defenders")}
    battles = won = 0
    for k, r in players:
        log = r.get("player", {}).get("battleLog", [])
        for b in log:
            battles += 1
            won += b["attackerWon"]
            for arm in {h["arm"] for h in b["attackers"]}:
                by_hero[arm][0] += 1
                by_hero[arm][1] += b["attackerWon"]
            for side in kept:
                for h in b[side]:
                    kept[side][h["arm"]][0] += h["soldiers"]
                    kept[side][h["arm"]][1] += h.get("soldiersAfter", 0)
            soldiers = collections.Counter()
            for h in b["attackers"]:
                soldiers[h["arm"]] += h["soldiers"]
            if soldiers:
                main_arm = max(sorted(soldiers), key=lambda x: soldiers[x])
                by_main[main_arm][0] += 1
                by_main[main_arm][1] += b["attackerWon"]
        if k in one_city:
            player_lasted.append(len(r["months"]) if r["player"]["fallen"] else MONTHS)
    fig["attacks on the player fought"] = battles
    fig["attacker wins, all arms"] = f"{100 * won / max(1, battles):.0f} %"
    for arm, name in ARMS.items():
        n, w = by_hero[arm]
        fig[f"attacker wins with {name} among the attackers (battles)"] = (
            f"{100 * w / n:.0f} % ({n})" if n else "-")
    for arm, name in ARMS.items():
        n, w = by_main[arm]
        fig[f"attacker wins with most soldiers {name} (battles)"] = (
            f"{100 * w / n:.0f} % ({n})" if n else "-")
    for side in kept:
        for arm, name in ARMS.items():
            before, after = kept[side][arm]
            fig[f"{side}' soldiers kept, {name} heroes (soldiers fielded)"] = (
                f"{100 * after / before:.0f} % ({before})" if before else "-")
    fig["player's realm of one city: median months lasted"] = statistics.median(player_lasted)
    fig["player's realm of one city: still standing after 20 years"] = (
        f"{100 * sum(1 for m in player_lasted if m >= MONTHS) / len(player_lasted):.0f} %")

    print(f"level {a.level}; computer-only seeds 1-{a.seeds}; player runs: "
          f"{len(kingdoms)} kingdoms x seeds 1-{a.player_seeds}; {MONTHS} months each")
    print()
    print("| figure | value |")
    print("|---|---|")
    for key, value in fig.items():
        print(f"| {key} | {value} |")
    if a.json:
        with open(a.json, "w", encoding="utf-8") as f:
            json.dump(fig, f, ensure_ascii=False, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
