#!/usr/bin/python3
"""Independent reader for the *.sim and *.xy data files: numpy.loadtxt with "!" as the comment
character (the project-information head), printing every value with 17 significant digits, one
row per line, columns separated by one blank.

    read_datafile.py FILE
"""
import sys

import numpy


def main():
    data = numpy.loadtxt(sys.argv[1], comments="!", ndmin=2, encoding="cp1252")
    for row in data:
        print(" ".join(f"{value:.17g}" for value in row))


if __name__ == "__main__":
    main()
