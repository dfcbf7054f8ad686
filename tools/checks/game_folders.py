#!/usr/bin/env python3
"""The game's folders depend one way: checks every #include "game/..." under game/ against the
order in game/folders.txt and prints the folder graph.

usage: game_folders.py [--game DIR] [--dot FILE]
  exit 0 when no include points up the order (other than the listed ones, which must still
  exist), 1 otherwise. Prints a table of folder -> folder include counts; --dot also writes the
  graph for Graphviz (back-edges red).
"""
import argparse
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"')


def folder_of(rel):
    return rel.split("/")[0] if "/" in rel else "."


def read_order(path):
    order, allowed = [], {}
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].rstrip() if not line.startswith("allow") else line.rstrip()
        if not line.strip():
            continue
        if line.startswith("allow "):
            m = re.match(r"allow\s+(\S+)\s+->\s+(\S+)\s*(.*)$", line)
            if not m:
                sys.exit(f"{path}: cannot read: {line}")
            allowed[(m.group(1), m.group(2))] = m.group(3)
        else:
            order.append(line.split()[0])
    return order, allowed


def includes(game):
    for d, _, files in sorted(os.walk(game)):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, game).replace(os.sep, "/")
            for n, line in enumerate(open(path, encoding="utf-8"), 1):
                m = INCLUDE.match(line)
                if m:
                    yield rel, n, m.group(1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "..", "game"))
    ap.add_argument("--order", help="the order file (default GAME/folders.txt)")
    ap.add_argument("--dot")
    args = ap.parse_args()
    order, allowed = read_order(args.order or os.path.join(args.game, "folders.txt"))
    rank = {f: i for i, f in enumerate(order)}
    counts = collections.Counter()
    problems, seen = [], set()
    for d in sorted(os.listdir(args.game)):
        if os.path.isdir(os.path.join(args.game, d)) and d not in rank:
            problems.append(f"game/{d}/ is not in the folder order")
    for rel, line, target in includes(args.game):
        src, dst = folder_of(rel), folder_of(target)
        if src == dst:
            continue
        counts[(src, dst)] += 1
        if src not in rank or dst not in rank:
            continue
        if rank[dst] > rank[src]:
            if (rel, target) in allowed:
                seen.add((rel, target))
            else:
                problems.append(f"game/{rel}:{line}: {src}/ includes game/{target}, from {dst}/ above it in the "
                                f"order; meet through an interface in common/ instead")
    for edge in sorted(set(allowed) - seen):
        problems.append(f"listed exception {edge[0]} -> {edge[1]} no longer exists: remove it from the order file")

    print(f"{'from':14} {'to':14} includes")
    for (s, d), n in sorted(counts.items(), key=lambda e: (rank.get(e[0][0], 99), rank.get(e[0][1], 99))):
        up = rank.get(d, 0) > rank.get(s, 0)
        print(f"{s:14} {d:14} {n:5}{'   up the order' if up else ''}")
    if args.dot:
        with open(args.dot, "w", encoding="utf-8") as out:
            out.write("digraph game {\n  rankdir=BT;\n  node [shape=box];\n")
            for (s, d), n in sorted(counts.items()):
                colour = ' color="red"' if rank.get(d, 0) > rank.get(s, 0) else ""
                out.write(f'  "{s}" -> "{d}" [label="{n}"{colour}];\n')
            out.write("}\n")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
