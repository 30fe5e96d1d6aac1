#!/usr/bin/python3
"""Independent reader for map files (*.fwm): the "!" head skipped, then the counts, the grid
values with the y index outer, and the two optional range lines. Prints "nx ny", then one line
per x index with the values of every y index (17 significant digits), then the ranges when
present.

    read_fwm.py FILE
"""
import sys

import numpy


def main():
    with open(sys.argv[1], encoding="cp1252") as f:
        lines = [line.strip() for line in f if not line.startswith("!")]
    nx, ny = (int(v) for v in lines[0].split())
    values = numpy.array([float(v) for v in lines[1:1 + nx * ny]])
    grid = values.reshape(ny, nx).T  # grid[i][j]: i the x index
    print(nx, ny)
    for row in grid:
        print(" ".join(f"{v:.17g}" for v in row))
    for line in lines[1 + nx * ny:1 + nx * ny + 2]:
        print(" ".join(f"{float(v):.17g}" for v in line.split()))


if __name__ == "__main__":
    main()
