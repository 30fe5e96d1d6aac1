#!/usr/bin/python3
"""Random block diagrams and whether each has an algebraic loop, decided by networkx.

Writes tests/data/loop_table.txt. Each diagram lists its blocks in list order and the
dependency edges networkx was given (source -> reader, both 0-based list indexes):

    graph <number> blocks <count> cycle <0|1>
    block <index> <type id> <delay 0|1> <passive 0|1> <name> <inputs> <source of input 1> ...
    edge <source> <reader>
    end

An input source of -1 is unconnected. Type 310 is a named source (QUELLE) that reads the
named drain (SENKE, type 376) of the same name without regard to case; type 406 is a
parameter modifier, which counts as evaluated before every step and so depends on nothing
and holds nothing up. A block with a delay and a passive block read nothing within a step;
that holds for passive named sources and drains too (a passive source is never bound, and a
passive drain holds its source up no longer than any placed block does).

Run: /usr/bin/python3 tools/make_loop_table.py
"""
import os
import random

import networkx as nx

SEED = 20261212
GRAPHS = 320
PLAIN, QUELLE, SENKE, PARMOD = 500, 310, 376, 406


def make_blocks(rng):
    n = rng.randint(2, 24)
    kinds = []
    for _ in range(n):
        r = rng.random()
        kinds.append(PARMOD if r < 0.04 else PLAIN)
    # Zero to two named links, each a drain and one or two sources of its name.
    for link in range(rng.choice([0, 0, 1, 2])):
        name = "sig%d" % link
        kinds.append((SENKE, name))
        for _ in range(rng.randint(1, 2)):
            kinds.append((QUELLE, name.upper() if rng.random() < 0.5 else name))
    blocks = []
    for k in kinds:
        if isinstance(k, tuple):
            type_id, name = k
        else:
            type_id, name = k, None
        delay = type_id == PLAIN and rng.random() < 0.15
        passive = not delay and rng.random() < (0.15 if type_id in (SENKE, QUELLE) else 0.08)
        inputs = {PLAIN: rng.randint(0, 3), PARMOD: rng.randint(0, 2), SENKE: 1, QUELLE: 0}[type_id]
        blocks.append({"type": type_id, "delay": delay, "passive": passive, "inputs": inputs,
                       "name": name, "sources": []})
    return blocks


def wire(rng, blocks):
    # Mostly forward wiring in generation order, with a few backward wires and self-reads,
    # so that about half the diagrams hold a loop.
    feeders = [i for i, b in enumerate(blocks) if b["type"] != SENKE]
    for i, b in enumerate(blocks):
        for _ in range(b["inputs"]):
            if rng.random() < 0.15:
                b["sources"].append(-1)
                continue
            earlier = [j for j in feeders if j < i]
            if earlier and rng.random() < 0.9:
                b["sources"].append(rng.choice(earlier))
            else:
                b["sources"].append(rng.choice(feeders))


def shuffle(rng, blocks):
    # List order unrelated to signal flow, so that ordering takes several passes.
    perm = list(range(len(blocks)))
    rng.shuffle(perm)
    new_index = {old: new for new, old in enumerate(perm)}
    shuffled = [None] * len(blocks)
    for old, b in enumerate(blocks):
        b["sources"] = [new_index[s] if s >= 0 else -1 for s in b["sources"]]
        shuffled[new_index[old]] = b
    for i, b in enumerate(shuffled):
        if b["name"] is None:
            b["name"] = "B%d" % i
    return shuffled


def dependency_edges(blocks):
    edges = []
    for v, b in enumerate(blocks):
        if b["type"] == PARMOD:
            continue
        if b["type"] == QUELLE:
            if b["passive"]:
                continue
            drain = next(i for i, d in enumerate(blocks)
                         if d["type"] == SENKE and d["name"].lower() == b["name"].lower())
            edges.append((drain, v))
            continue
        if b["delay"] or b["passive"]:
            continue
        for u in b["sources"]:
            if u >= 0 and blocks[u]["type"] != PARMOD:
                edges.append((u, v))
    return edges


def has_cycle(n, edges):
    g = nx.DiGraph()
    g.add_nodes_from(range(n))
    g.add_edges_from(edges)
    try:
        nx.find_cycle(g)
        return True
    except nx.NetworkXNoCycle:
        return False


def main():
    rng = random.Random(SEED)
    lines = []
    cycles = 0
    for number in range(GRAPHS):
        blocks = make_blocks(rng)
        wire(rng, blocks)
        blocks = shuffle(rng, blocks)
        edges = dependency_edges(blocks)
        cyclic = has_cycle(len(blocks), edges)
        cycles += cyclic
        lines.append("graph %d blocks %d cycle %d" % (number, len(blocks), int(cyclic)))
        for i, b in enumerate(blocks):
            lines.append("block %d %d %d %d %s %d%s" % (
                i, b["type"], int(b["delay"]), int(b["passive"]), b["name"], len(b["sources"]),
                "".join(" %d" % s for s in b["sources"])))
        for u, v in edges:
            lines.append("edge %d %d" % (u, v))
        lines.append("end")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "loop_table.txt")
    with open(out, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%d diagrams, %d with a loop -> %s" % (GRAPHS, cycles, os.path.normpath(out)))


if __name__ == "__main__":
    main()
