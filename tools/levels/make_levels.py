#!/usr/bin/python3
"""Writes the level spreadsheets data/Excel/Stagetable.xlsx and Specialstagetable.xlsx.

The level design lives here as rules plus a few hand-placed exceptions; data/LEVELS.md explains
the intent. Run it by hand after changing the design and commit the two .xlsx files: the build
only imports the committed spreadsheets, it never runs this script.

    /usr/bin/python3 tools/levels/make_levels.py [OUT_FOLDER]

Needs python3-openpyxl (Debian). The output is deterministic for a given script.
"""

import datetime
import json
import os
import random
import sys

import openpyxl
from openpyxl.styles import Font, PatternFill

# Target kinds on the rings (see data/LEVELS.md): hits needed to break each one.
PLAIN, TOUGH, HARD, BOSS, SLOW, GIFT, FAST = 1, 2, 3, 4, 5, 6, 7
HITS = {PLAIN: 1, TOUGH: 2, HARD: 3, BOSS: 5, SLOW: 1, GIFT: 1, FAST: 1}

HUD_TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                            "Prefab", "UICanvas.json")


def hud_guns(path=HUD_TEMPLATE):
    """The HUD template's gun list, by the last part of each template path: the order in which
    the game reads a row's gunRate entries."""
    with open(path, encoding="utf-8") as f:
        pending = [json.load(f)]
    while pending:
        node = pending.pop()
        for component in node.get("components", []):
            if component.get("type") == "LevelUI" and "guns" in component:
                return [gun.rsplit("/", 1)[-1] for gun in component["guns"]]
        pending.extend(node.get("children", []))
    raise SystemExit(path + ": no LevelUI with a gun list")


# Label of each gunRate entry.
GUNS = hud_guns()

DESIGNED_LEVELS = 60  # twelve chapters of five, each closing with a boss
TOTAL_LEVELS = 120  # the rest is the endless-feeling mastery loop
FILLER_GROUP = "1,0"  # a well-formed group that places nothing, for groups a layout skips

# Breathers: the whole ring full of plain bottles and unlimited bullets.
GALLERY_LEVELS = {22, 47, 72, 97}

STAGE_HEADER = [
    ["ID", "name", "type", "position", "spinRateAndOritation", "target", "originalBullet",
     "getBullet", "box", "line", "gunRate"],
    ["int", "string", "int", "int", "string", "string", "int", "int", "string", "int", "string"],
    ["row id", "row name",
     "layout: 0 normal, 1 boss, 2 crazy, 3 happy",
     "2 = inner ring too",
     "outer min,max,minT,maxT | inner min,max,minT,maxT (deg/frame, s)",
     "groups kind,count;... split by | (normal: 0 outer, 2 inner; boss: 1 outer, 3 inner)",
     "negative = unlimited bullets",
     "bullets added at level start (plus carried, plus 2)",
     "gift weights prop,w;gun,w;gun,w",
     "not 0 hides the laser sight",
     "gun offer weights name,percent x7"],
]

SPECIAL_HEADER = [
    ["id", "type", "position", "target", "power", "healthy", "guns", "hittedItem",
     "weaponCoefficient"],
    ["int", "int", "int", "string", "string", "int", "int", "string", "int"],
    ["row id",
     "0 happy, 1 crazy, 2 double gun",
     "crazy: 2 = inner ring too",
     "crazy: kind,count for kinds 1-5 | inner; happy: 1,bottles",
     "happy: xmin,xmax;ymin,ymax throw impulse",
     "double gun: total life",
     "not read",
     "double gun: entries set the cycle of target kinds",
     "double gun: life per hit"],
]


def fmt(x):
    """Numbers as the cells carry them: a point as decimal separator, no trailing zeros."""
    text = f"{x:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def spin_group(lo, hi, tmin, tmax):
    return ",".join(fmt(v) for v in (lo, hi, tmin, tmax))


def group(entries):
    """entries: list of (kind, count) with count > 0, merged by kind, in order."""
    merged = {}
    for kind, count in entries:
        if count > 0:
            merged[kind] = merged.get(kind, 0) + count
    if not merged:
        return FILLER_GROUP
    return ";".join(f"{k},{c}" for k, c in merged.items())


def hits(entries):
    return sum(HITS[k] * c for k, c in entries)


def chapter_of(level):
    """Difficulty tier; the mastery loop replays the last four tiers a notch faster."""
    if level < DESIGNED_LEVELS:
        return level // 5, 0.0
    loop = (level - DESIGNED_LEVELS) // 5
    return 8 + loop % 4, 0.05 * min(4, 1 + loop // 4)


def spin(level, rng):
    c, extra = chapter_of(level)
    p = level % 5
    base = 0.3 + 0.065 * c + extra + 0.02 * p  # degrees per frame; 1 = 120 degrees a second
    top = base * 1.6
    if c < 3 and level > 0:
        # The first three chapters speed up further within a turn, so that a shot taken late
        # can miss from the second level on; the very first level stays calm.
        top = base * (2.0, 1.9, 1.75)[c]
    # One direction at full speed is the spin that costs the most shots; from the fifth chapter
    # on it speeds up less, or those levels turn into walls.
    steady_top = base * 1.35 if c >= 4 else top
    tmin = max(0.8, 3.0 - 0.2 * c)
    tmax = max(1.6, 4.5 - 0.25 * c)
    sign = -1 if level % 2 else 1  # neighbouring levels turn opposite ways
    if c < 2:
        outer = (sign * base, sign * top)
    elif c < 6:
        # The range crosses 0 on some levels: the wheel slows, stops and turns back.
        outer = (sign * base, sign * steady_top) if p in (0, 3) else (-0.5 * base, top)
    else:
        outer = (-top, top) if p != 0 else (sign * base, sign * steady_top * 1.1)
    # The inner wheel turns against the outer one and a little faster.
    inner_sign = -1 if outer[0] + outer[1] >= 0 else 1
    inner = (inner_sign * base * 1.1, inner_sign * top * 1.25)
    jitter = rng.uniform(-0.05, 0.05)
    outer = (outer[0] + jitter, outer[1] + jitter)
    return spin_group(*outer, tmin, tmax) + "|" + spin_group(*inner, tmin * 0.8, tmax * 0.8)


def normal_targets(level, rng):
    """(outer entries, inner entries) of a normal level."""
    c, _ = chapter_of(level)
    p = level % 5
    total = min(12, 3 + c + (p + 1) // 2)
    specials = []
    # The first gift comes on the fourth level, so the player meets one in the first chapter.
    if (c >= 1 and p in (1, 3)) or (c == 0 and p == 3):
        specials.append((GIFT, 1))
    if c >= 2 and p == 2:
        specials.append((SLOW, 1))
    if c >= 4 and p == 3:
        specials.append((FAST, 1))
    if c >= 8 and p == 1:
        specials.append((FAST, 1))
    rest = total - sum(n for _, n in specials)
    hard = min(rest // 3, max(0, c - 3)) if c >= 4 else 0
    tough = min(rest - hard, max(0, (rest * (c + 1)) // 8)) if c >= 1 else 0
    plain = rest - hard - tough
    # Mix the order so tough bottles are not always first round the ring.
    body = [(PLAIN, plain), (TOUGH, tough), (HARD, hard)]
    rng.shuffle(body)
    outer = body + specials

    inner = []
    wants_inner = (c >= 3 and p in (1, 3)) or (c >= 7 and p == 2) or (c >= 10)
    if wants_inner and p != 4:
        n = min(6, 2 + (c - 3) // 2)
        inner_tough = min(n - 1, max(0, c - 6))
        inner = [(PLAIN, n - inner_tough), (TOUGH, inner_tough)]
    return outer, inner


def boss_targets(level):
    """(outer entries, inner entries) of a boss level, the fifth of each chapter."""
    c, _ = chapter_of(level)
    if c == 0:
        return [(HARD, 1), (PLAIN, 4)], []
    bosses = 1 if c < 7 else 2
    escort = min(12 - bosses, 3 + c // 2)
    tough = min(escort, c // 2)
    outer = [(BOSS, bosses), (TOUGH, tough), (PLAIN, escort - tough)]
    if c >= 3:
        outer.append((GIFT, 1))
    inner = []
    if c >= 5:
        n = min(5, 2 + (c - 5) // 2)
        inner = [(HARD if c >= 9 else TOUGH, 1), (PLAIN, n - 1)]
    return outer, inner


# Extra bullets on a level with a fire bottle.
FAST_SPARE = 8


def spare_bullets(level):
    c, _ = chapter_of(level)
    if level >= DESIGNED_LEVELS:
        return -1
    return [4, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0][c]


def box_weights(level):
    c, _ = chapter_of(level)
    # Early gifts mostly bring props, so the three props show up in the first chapters.
    prop = max(30, 75 - 5 * c)
    gun = (100 - prop) // 2
    return f"prop,{prop};gun,{gun};gun,{100 - prop - gun}"


def gun_rate(level):
    c, _ = chapter_of(level)
    # Early offers lean to the gentle guns, late ones to the heavy hitters.
    early = [25, 15, 5, 20, 10, 20, 5]
    late = [10, 15, 20, 15, 15, 10, 15]
    t = min(1.0, c / 11)
    weights = [round(e + (l - e) * t) for e, l in zip(early, late)]
    weights[-1] += 100 - sum(weights)
    return ";".join(f"{name},{w}" for name, w in zip(GUNS, weights))


CHAPTER_NAMES = [
    "First shots", "Thick glass", "Turnabout", "Wheel in a wheel", "Rush", "Heavy ring",
    "Either way", "Twin bosses", "Blind spin", "Glass wall", "Crossfire", "Last call",
]


def stage_rows():
    rng = random.Random(20240611)
    rows = []
    for level in range(TOTAL_LEVELS):
        c, _ = chapter_of(level)
        p = level % 5
        boss = p == 4
        if boss:
            outer, inner = boss_targets(level)
        else:
            outer, inner = normal_targets(level, rng)
        position = 2 if inner else 0
        if boss:
            groups = [FILLER_GROUP, group(outer), FILLER_GROUP]
            if inner:
                groups.append(group(inner))
        else:
            groups = [group(outer)]
            if inner:
                groups += [FILLER_GROUP, group(inner)]
        need = hits(outer) + hits(inner)
        assert sum(n for _, n in outer) <= 12 and sum(n for _, n in inner) <= 12, level
        spare = spare_bullets(level)
        if any(kind == FAST for kind, _ in outer):
            # The fire bottle's fast spin costs shots on the rest of the ring.
            spare += FAST_SPARE
        get_bullet = max(1, need + spare)
        original = get_bullet
        line = 1 if c >= 6 and (boss or level % 3 == 0) else 0

        if level in GALLERY_LEVELS:
            groups, position, original, get_bullet, line = ["1,12"], 0, -1, 0, 0

        if level < DESIGNED_LEVELS:
            name = f"{c + 1}-{p + 1} {CHAPTER_NAMES[c]}" + (" (boss)" if boss else "")
        else:
            name = f"Mastery {level - DESIGNED_LEVELS + 1}" + (" (boss)" if boss else "")
        if level in GALLERY_LEVELS:
            name += " (gallery)"
        rows.append([level + 1, name, 1 if boss else 0, position, spin(level, rng),
                     "|".join(groups), original, get_bullet, box_weights(level), line,
                     gun_rate(level)])
    return rows


def crazy_group(counts):
    """Crazy rings must list kinds 1 to 5, even with a count of 0."""
    return ";".join(f"{k},{counts.get(k, 0)}" for k in (PLAIN, TOUGH, HARD, BOSS, SLOW))


def special_rows():
    rows = []
    for k in range(TOTAL_LEVELS // 5):
        kind = k % 3
        t = k // 3  # how many times this kind came before
        position, target, power, healthy, guns, items, coefficient = 0, "", "", 0, 0, "", 0
        if kind == 0:  # happy: bottles thrown one by one, then the falling object
            bottles = min(20, 8 + 2 * t)
            target = f"1,{bottles}"
            s = min(2.0, 0.5 * t)
            power = f"{fmt(3 + s)},{fmt(6 + s)};{fmt(8 + s)},{fmt(12 + s)}"
        elif kind == 1:  # crazy: a full ring against the clock, unlimited bullets
            outer = {PLAIN: max(6, 12 - t), TOUGH: min(8, 3 + t), HARD: min(4, t), SLOW: 1}
            target = crazy_group(outer)
            if t >= 2:
                position = 2
                target += "|" + crazy_group({PLAIN: 4 + min(4, t - 2), TOUGH: min(3, t - 1)})
        else:  # double gun: one tough target at a time
            coefficient = 10
            healthy = min(100, 30 + 10 * t)
            guns = 2
            entries = min(8, 3 + t)
            items = ",".join(str(i) for i in range(entries))
        rows.append([k + 1, kind, position, target, power, healthy, guns, items, coefficient])
    return rows


def write(path, title, header, rows):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = title
    bold = Font(bold=True)
    shade = PatternFill("solid", fgColor="DDDDDD")
    for r, line in enumerate(header, start=1):
        for col, value in enumerate(line, start=1):
            cell = ws.cell(row=r, column=col, value=value)
            cell.fill = shade
            if r == 1:
                cell.font = bold
    for r, line in enumerate(rows, start=len(header) + 1):
        for col, value in enumerate(line, start=1):
            if value == "":
                continue  # an empty text cell: left out of the sheet
            ws.cell(row=r, column=col, value=value)
    for col in range(1, len(header[0]) + 1):
        ws.column_dimensions[openpyxl.utils.get_column_letter(col)].width = 18
    ws.freeze_panes = "A4"
    stamp = datetime.datetime(2024, 1, 1)
    wb.properties.created = stamp
    wb.properties.modified = stamp
    wb.save(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "Excel")
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "Stagetable.xlsx"), "Stagetable", STAGE_HEADER, stage_rows())
    write(os.path.join(out, "Specialstagetable.xlsx"), "Specialstagetable", SPECIAL_HEADER,
          special_rows())


if __name__ == "__main__":
    main()
