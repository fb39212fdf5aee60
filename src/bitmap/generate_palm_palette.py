#!/usr/bin/env python3
"""Prints the initializer of kPalmPaletteTable in palm_palette.cpp.

The table is the Palm OS 8-bit system colour table in the layout of a Palm colour table:
a big-endian entry count (256), then 256 entries of index byte, red, green, blue.
The colours follow the system palette's rule:
  0..214    a 6x6x6 cube over L = (255, 204, 153, 102, 51, 0): with q, j = divmod(i, 108),
            red = L[j // 18], green = L[j % 6], blue = L[3q + (j % 18) // 6]
  215..224  greys 17, 34, 68, 85, 119, 136, 170, 187, 221, 238
  225..229  silver, maroon, purple, green, teal
  230..255  black
Run it and paste the output between the braces when the table has to be rebuilt; the unit
tests check every entry against the same rule.
"""

LEVELS = (255, 204, 153, 102, 51, 0)
GREYS = (17, 34, 68, 85, 119, 136, 170, 187, 221, 238)
EXTRAS = ((192, 192, 192), (128, 0, 0), (128, 0, 128), (0, 128, 0), (0, 128, 128))


def colour(index):
    if index <= 214:
        q, j = divmod(index, 108)
        return (LEVELS[j // 18], LEVELS[j % 6], LEVELS[3 * q + (j % 18) // 6])
    if index <= 224:
        grey = GREYS[index - 215]
        return (grey, grey, grey)
    if index <= 229:
        return EXTRAS[index - 225]
    return (0, 0, 0)


def main():
    print("    0x01, 0x00,  // 256 entries")
    for first in range(0, 256, 4):
        cells = []
        for index in range(first, first + 4):
            cells.append("0x%02X, 0x%02X, 0x%02X, 0x%02X," % (index, *colour(index)))
        print("    " + " ".join(cells))


if __name__ == "__main__":
    main()
