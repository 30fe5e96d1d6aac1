#!/usr/bin/python3
"""Prints the table element's reference cells: "%8.3f" % v for the values and "%6.2f" % t for
the time, as Python's own formatting gives them (the values the table test expects)."""
for v in [1.5, -2.0626, 12345.6789, 0.0005, -7.0004999, 1e9]:
    print(repr(v), repr("%8.3f" % v))
print(0.375, repr("%6.2f" % 0.375))
