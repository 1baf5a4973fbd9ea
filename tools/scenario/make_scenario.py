#!/usr/bin/env python3
"""Writes the scenario files of assets/ from the tables in assets-src/scenario/.

One table holds every record once, with its name in the three scripts; this script writes the
three variants (plain, _HK, _JP) so that they can only differ in their texts. Run it after
editing a table and commit its output:

    python3 tools/scenario/make_scenario.py

With --check it writes nothing and fails when a committed file differs from what it would write.
"""
import csv
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(ROOT, "assets-src", "scenario")
OUT = os.path.join(ROOT, "assets")

# (file suffix for cities/equipment, hero file name, name column)
VARIANTS = [
    ("", "HeroBAK2.json", "name_zh"),
    ("_HK", "HeroBAK_HK2.json", "name_hk"),
    ("_JP", "HeroBAK_JP2.json", "name_jp"),
]

CITY_FIELDS = ["id", "name", "country", "maxFarming", "farming", "maxBusiness", "business", "loyal",
               "safeguard", "maxPopulation", "population", "money", "food", "soldiers", "status",
               "round", "chief"]
HERO_FIELDS = ["id", "name", "country", "city", "strength", "wit", "lv", "exp", "arm", "soldiers",
               "equip1", "equip2", "action", "leader", "loyal", "ap", "capture", "finder", "charcter",
               "imgid"]
EQUIP_FIELDS = ["id", "name", "type", "add", "pecent"]
TEXT_FIELDS = {"name", "round"}

# What the battle maps between two cities should look like, by region.
REGION_TERRAIN = {
    "liaodong": "cold north-east: hills, forest and the Liao river plain",
    "youzhou": "northern frontier: plains below the Yan mountains, forest",
    "jizhou": "north China plain: open farmland, rivers, few hills",
    "bingzhou": "loess plateau: mountains and narrow valleys along the Fen river",
    "qingzhou": "Shandong: plains and the Tai mountain hills",
    "yanzhou": "Yellow river plain: farmland, river crossings, marsh",
    "sili": "the capital region: Wei and Luo river valleys framed by mountains and passes",
    "liangzhou": "north-west: dry highland, mountains, grassland",
    "yuzhou": "central plain: farmland, rivers, few hills",
    "xuzhou": "Huai river plain: farmland, rivers and lakes",
    "huainan": "between the Huai and the Yangtze: hills, lakes, rivers",
    "nanyang": "Nanyang basin: farmland ringed by hills",
    "jingzhou": "Han river and middle Yangtze: rivers, lakes, wetland",
    "hanzhong": "Han river valley between the Qinling and Daba mountains",
    "yizhou": "Sichuan: mountain roads around the Chengdu plain and the Yangtze gorges",
    "nanzhong": "far south-west: high mountains and forest",
    "jingnan": "south of the Yangtze: hills, forest, the Xiang and Yuan rivers",
    "yangzhou": "lower Yangtze: broad river, lakes, wetland and low hills",
}


def read_table(name):
    with open(os.path.join(SRC, name), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def record(row, fields, name_col):
    out = {}
    for field in fields:
        if field == "name":
            out[field] = row[name_col]
        elif field in TEXT_FIELDS:
            out[field] = row[field]
        else:
            out[field] = int(row.get(field) or 0)
    return out


CHECK = "--check" in sys.argv[1:]
STALE = []


def write_text(path, text):
    if CHECK:
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            STALE.append(os.path.relpath(path, ROOT))
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_records(path, records):
    # One record per line keeps diffs of the data readable.
    lines = [json.dumps(r, ensure_ascii=False, separators=(",", ":")) for r in records]
    write_text(path, '{"RECORDS":[\n' + ",\n".join(lines) + "\n]}\n")


def main():
    cities = read_table("cities.tsv")
    heroes = read_table("heroes.tsv") if os.path.exists(os.path.join(SRC, "heroes.tsv")) else []
    equips = read_table("equips.tsv") if os.path.exists(os.path.join(SRC, "equips.tsv")) else []
    for suffix, hero_file, name_col in VARIANTS:
        write_records(os.path.join(OUT, "CityBAK%s.json" % suffix),
                      [record(r, CITY_FIELDS, name_col) for r in cities])
        if heroes:
            write_records(os.path.join(OUT, hero_file),
                          [record(r, HERO_FIELDS, name_col) for r in heroes])
        if equips:
            write_records(os.path.join(OUT, "Equip%s.json" % suffix),
                          [record(r, EQUIP_FIELDS, name_col) for r in equips])

    positions = []
    for r in cities:
        positions.append({
            "id": int(r["id"]), "name": r["name_zh"], "country": int(r["country"]),
            "lon": float(r["lon"]), "lat": float(r["lat"]), "region": r["region"],
            "terrain": REGION_TERRAIN[r["region"]],
            "round": [int(x) for x in r["round"].split(",")],
        })
    write_text(os.path.join(ROOT, "assets-src", "city_positions.json"),
               "[\n" + ",\n".join(json.dumps(p, ensure_ascii=False) for p in positions) + "\n]\n")
    for path in STALE:
        print("%s differs from assets-src/scenario; run tools/scenario/make_scenario.py" % path)
    return 1 if STALE else 0


if __name__ == "__main__":
    sys.exit(main())
