"""Merges the autoplayer's per-level tables and plots reach and win rates against the level.

    plot_curve.py GAMES OUT.csv OUT.png TABLE.csv [TABLE.csv ...]

Counts add up across tables; the means are weighted by each table's attempts.
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MEANS = ("mean_bullets_left", "mean_shots", "mean_score_gained")


def merge(paths):
    rows = {}
    for path in paths:
        with open(path, newline="") as f:
            for r in csv.DictReader(f):
                level = int(r["level"])
                m = rows.setdefault(level, {"reached": 0, "won": 0, "attempts": 0,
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
    return dict(sorted(rows.items()))


def main():
    games = int(sys.argv[1])
    out_csv, out_png = sys.argv[2], sys.argv[3]
    rows = merge(sys.argv[4:])
    with open(out_csv, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["level", "reached", "won", "attempts", "reach_rate", "win_rate", *MEANS])
        for level, m in rows.items():
            win = m["won"] / m["reached"] if m["reached"] else 0.0
            w.writerow([level, m["reached"], m["won"], m["attempts"],
                        f"{m['reached'] / games:.3f}", f"{win:.3f}",
                        *(f"{m[k]:.2f}" for k in MEANS)])
    levels = list(rows)
    reach = [rows[l]["reached"] / games for l in levels]
    win = [rows[l]["won"] / rows[l]["reached"] if rows[l]["reached"] else 0 for l in levels]
    fig, ax = plt.subplots(figsize=(10, 4.5), dpi=110)
    ax.plot(levels, reach, label="games that reach the level", color="#1f77b4")
    ax.plot(levels, win, label="of those, games that win it", color="#d62728")
    ax.axhline(0.3, color="#999999", linestyle=":", linewidth=1, label="30 % (a wall below)")
    ax.set_xlabel("level")
    ax.set_ylabel("share of games")
    ax.set_ylim(0, 1.05)
    ax.set_xlim(1, max(levels) if levels else 1)
    ax.grid(True, alpha=0.3)
    ax.legend(loc="lower left")
    ax.set_title(f"Autoplayed difficulty curve, {games} games")
    fig.tight_layout()
    fig.savefig(out_png)


if __name__ == "__main__":
    main()
