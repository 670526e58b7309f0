#!/usr/bin/env python3
"""Draws the balance report's plots from its CSV tables (spireguard --balance calls it).

Usage: tools/plot_balance.py DIR   (DIR holds towers.csv, best_buy.csv, strategies.csv)
Writes DIR/damage_per_gold.png, DIR/best_buy.png and DIR/waves_survived.png. Needs python3-matplotlib.
"""
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

KIND_COLOURS = {"normal": "#7f8c8d", "range": "#2e86c1", "two-barrel": "#ca6f1e", "tesla": "#8e44ad"}


def rows(folder, name):
    with open(os.path.join(folder, name), newline="") as f:
        return list(csv.DictReader(f))


def damage_per_gold(folder):
    towers = rows(folder, "towers.csv")
    kinds = list(dict.fromkeys(r["kind"] for r in towers))
    fig, (left, right) = plt.subplots(1, 2, figsize=(11, 4.2))
    width = 0.26
    for level in (1, 2, 3):
        values = [float(next(r for r in towers if r["kind"] == k and int(r["level"]) == level)["dps_per_1000_gold"])
                  for k in kinds]
        xs = [i + (level - 2) * width for i in range(len(kinds))]
        left.bar(xs, values, width, label="level %d" % level, color=["#5dade2", "#f5b041", "#58d68d"][level - 1])
    left.set_xticks(range(len(kinds)), kinds)
    left.set_ylabel("damage per second per 1000 gold")
    left.set_title("Damage per gold by kind and level")
    left.legend()
    for k in kinds:
        steps = [float(r["step_dps_factor"]) for r in towers if r["kind"] == k and r["step_dps_factor"]]
        right.plot([2, 3], steps, marker="o", label=k, color=KIND_COLOURS.get(k))
    right.axhline(2.0, color="#c0392b", linestyle="--", linewidth=1)
    right.text(2.02, 2.03, "x2", color="#c0392b")
    right.set_xticks([2, 3], ["to level 2", "to level 3"])
    right.set_ylabel("damage per second, times the level below")
    right.set_title("What each upgrade step multiplies")
    right.set_ylim(bottom=0)
    right.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "damage_per_gold.png"), dpi=100)
    plt.close(fig)


def best_buy(folder):
    table = rows(folder, "best_buy.csv")
    kinds = [k for k in table[0].keys() if k not in ("wave", "best")]
    waves = [int(r["wave"]) for r in table]
    fig, ax = plt.subplots(figsize=(11, 4.2))
    for k in kinds:
        ax.plot(waves, [float(r[k]) for r in table], marker="o", markersize=3, label=k, color=KIND_COLOURS.get(k))
    for r in table:
        ax.axvspan(int(r["wave"]) - 0.5, int(r["wave"]) + 0.5, color=KIND_COLOURS.get(r["best"], "#ccc"), alpha=0.12)
    ax.set_xticks(waves)
    ax.set_xlabel("wave (the band's colour is the best buy)")
    ax.set_ylabel("damage dealt to the wave per 1000 gold")
    ax.set_yscale("log")
    ax.set_title("One new tower against each wave")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "best_buy.png"), dpi=100)
    plt.close(fig)


def waves_survived(folder):
    table = rows(folder, "strategies.csv")
    fig, ax = plt.subplots(figsize=(9, 4))
    names = [r["strategy"] for r in table]
    cleared = [int(r["waves_cleared"]) for r in table]
    ax.barh(names, cleared, color="#2e86c1")
    ax.axvline(23, color="#c0392b", linestyle="--", linewidth=1)
    ax.text(23.2, len(names) - 0.6, "first pass", color="#c0392b")
    ax.invert_yaxis()
    ax.set_xlabel("waves cleared")
    ax.set_title("Waves survived by each strategy")
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "waves_survived.png"), dpi=100)
    plt.close(fig)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: plot_balance.py DIR")
    folder = sys.argv[1]
    damage_per_gold(folder)
    best_buy(folder)
    waves_survived(folder)


if __name__ == "__main__":
    main()
