"""Merges the autoplayer's per-level tables and plots, per player model, reach and win rates
against the level; prints each model's median level reached and median game length.

    plot_curve.py GAMES OUT.csv OUT.png GAMES.csv TABLE.csv [TABLE.csv ...]

GAMES is the number of games each model played; GAMES.csv has one line per game (skill,
level, minutes). Counts add up across tables; the means are weighted by each table's attempts.
"""
import csv
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MEANS = ("mean_bullets_left", "mean_shots", "mean_score_gained")
SKILLS = ("novice", "casual", "expert")
COLOURS = {"novice": "#2ca02c", "casual": "#1f77b4", "expert": "#d62728", "legacy": "#7f7f7f"}
# A level is read as a wall when its win rate lies this far below both neighbours'.
WALL = 0.25
# Win rates of levels fewer games reached than this are left out of the checks: too few to say.
FEW = 20


def merge(paths):
    rows = {}
    for path in paths:
        with open(path, newline="") as f:
            for r in csv.DictReader(f):
                key = (r["skill"], int(r["level"]))
                m = rows.setdefault(key, {"reached": 0, "won": 0, "attempts": 0,
                                          **{k: 0.0 for k in MEANS}})
                attempts = int(r["attempts"])
                m["reached"] += int(r["reached"])
                m["won"] += int(r["won"])
                m["attempts"] += attempts
                for k in MEANS:
                    m[k] += float(r[k]) * attempts
    for m in rows.values():
        for k in MEANS:
            m[k] = m[k] / m["attempts"] if m["attempts"] else 0.0
    order = {s: i for i, s in enumerate(SKILLS)}
    return dict(sorted(rows.items(), key=lambda kv: (order.get(kv[0][0], 9), kv[0])))


def win_rate(m):
    return m["won"] / m["reached"] if m["reached"] else 0.0


def walls(levels):
    """Levels whose win rate lies more than WALL below both neighbours'."""
    out = []
    known = [(lv, m) for lv, m in levels if m["reached"] >= FEW]
    for i in range(1, len(known) - 1):
        lv, m = known[i]
        w = win_rate(m)
        if w < win_rate(known[i - 1][1]) - WALL and w < win_rate(known[i + 1][1]) - WALL:
            out.append(f"{lv} ({100 * w:.0f} %)")
    return out


def main():
    games = int(sys.argv[1])
    out_csv, out_png, games_csv = sys.argv[2], sys.argv[3], sys.argv[4]
    rows = merge(sys.argv[5:])
    with open(out_csv, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["skill", "level", "reached", "won", "attempts", "reach_rate", "win_rate",
                    *MEANS])
        for (skill, level), m in rows.items():
            w.writerow([skill, level, m["reached"], m["won"], m["attempts"],
                        f"{m['reached'] / games:.3f}", f"{win_rate(m):.3f}",
                        *(f"{m[k]:.2f}" for k in MEANS)])
    played = {}
    with open(games_csv, newline="") as f:
        for r in csv.DictReader(f):
            played.setdefault(r["skill"], []).append((int(r["level"]), float(r["minutes"])))

    skills = sorted({s for s, _ in rows}, key=lambda s: SKILLS.index(s) if s in SKILLS else 9)
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(11, 8), dpi=110, sharex=True)
    last = max((lv for _, lv in rows), default=1)
    for skill in skills:
        levels = [(lv, m) for (s, lv), m in rows.items() if s == skill]
        xs = [lv for lv, _ in levels]
        colour = COLOURS.get(skill, "#000000")
        top.plot(xs, [m["reached"] / games for _, m in levels], color=colour, label=skill)
        shown = [(lv, m) for lv, m in levels if m["reached"] >= FEW]
        bottom.plot([lv for lv, _ in shown], [win_rate(m) for _, m in shown], color=colour,
                    label=skill, marker=".", markersize=3, linewidth=1)
        got = played.get(skill, [])
        level_median = statistics.median(g[0] for g in got) if got else 0
        minutes_median = statistics.median(g[1] for g in got) if got else 0.0
        first10 = [win_rate(m) for lv, m in levels if lv <= 10 and m["reached"] >= FEW]
        first40 = [win_rate(m) for lv, m in levels if lv <= 40 and m["reached"] >= FEW]
        print(f"{skill}: {len(got)} games, median level reached {level_median:g}, "
              f"median game {minutes_median:.1f} minutes of play")
        print(f"  lowest win rate, levels 1-10: "
              f"{100 * min(first10):.0f} %" if first10 else "  levels 1-10: too few games")
        print(f"  lowest win rate, levels 1-40 reached by {FEW}+ games: "
              f"{100 * min(first40):.0f} %" if first40 else "  levels 1-40: too few games")
        found = walls(levels)
        print(f"  walls (win rate {100 * WALL:.0f}+ points below both neighbours): "
              f"{', '.join(found) if found else 'none'}")
    top.set_ylabel("share of games that reach the level")
    top.set_ylim(0, 1.05)
    top.grid(True, alpha=0.3)
    top.legend(loc="upper right", title="player model")
    top.set_title(f"Autoplayed difficulty curve, {games} games per player model")
    bottom.axhline(0.9, color="#999999", linestyle=":", linewidth=1)
    bottom.axhline(0.4, color="#999999", linestyle="--", linewidth=1)
    bottom.set_ylabel(f"of those, share that win it\n(levels {FEW}+ games reached)")
    bottom.set_xlabel("level")
    bottom.set_ylim(0, 1.05)
    bottom.set_xlim(1, last)
    bottom.grid(True, alpha=0.3)
    fig.tight_layout()
    fig.savefig(out_png)


if __name__ == "__main__":
    main()
