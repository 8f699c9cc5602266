#!/usr/bin/env python3
"""The contact sheets: every named state of every farm at one screen size, one picture a farm.

    tools/gallery/gallery.py BUILD_DIR OUT_DIR [WxH ...]

Plays the headless game (BUILD_DIR/grillfield, BUILD_DIR/tools/grillfield-save/grillfield-save)
through each state below on each farm of content/game.json at each size (390x844 540x960
768x1024 844x390 unless named) and writes OUT_DIR/sheet-WxH-FARM.png: the states left to right,
top to bottom, at half size, in the order of states(). Only the standard library: the game's PNGs
are read and the sheets written with zlib.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

DEV_MONEY = ["--dev", "add-money"]
CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content",
                       "game.json")
SIZES = ["390x844", "540x960", "768x1024", "844x390"]
COLUMNS = 6
GAP = 8
JOBS = 3


def farms():
    """Each farm in the order it is played: its name, its plots' rects and whether it is endless."""
    content = json.load(open(CONTENT))
    levels = {level["levelName"]: level for level in content["levels"]}
    out = []
    for name in content["levelOrder"]:
        level = levels[name]
        grid = level.get("grid", content["grid"])
        out.append((name, [plot["rect"] for plot in grid["plots"]], level.get("endless", False)))
    return out


def fill(rect):
    """A drag over every cell of a plot, row by row there and back."""
    cells = []
    for r in range(rect["rows"]):
        row = [(rect["row"] + r, rect["column"] + c) for c in range(rect["columns"])]
        cells += row if r % 2 == 0 else row[::-1]
    return " ".join("%d,%d" % cell for cell in cells)


def states(plots, endless):
    """name, script, extra options: a first session on the farm, its last plot bought at the end
    (the win screen, or the franchise's offer on the endless farm)."""
    plant = "select Patty\ndrag-cells 0,0 0,2\n"
    buy_up = "buy-plot\nwait 1.5\n" * (len(plots) - 1)
    last = ("franchise", buy_up + "tap-ui FranchiseButton\nwait 1\n", DEV_MONEY) if endless else \
        ("win", buy_up + "wait 3\n", DEV_MONEY)
    return [
        ("fresh", "wait 0.5\n", []),
        ("planting", plant + "wait 0.4\n", []),
        ("cooking", plant + "wait 3\n", []),
        ("ready", plant + "wait 7\n", []),
        ("harvest", plant + "wait 7\npress-cell 0,0\nwait 0.4\n", []),
        ("plot bought", "buy-plot\nwait 0.6\n", DEV_MONEY),
        ("menu", "select Patty\ndrag-cells 0,0 0,1\ntap-ui UpgradesButton\nwait 1\n", []),
        ("bonus", "select Patty\ndrag-cells " + fill(plots[0]) + "\nwait 1\n", DEV_MONEY),
        last,
    ]


def read_png(path):
    """Width, height and rows of RGB bytes of an 8-bit RGB or RGBA PNG without interlacing."""
    data = open(path, "rb").read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": not an 8-bit RGB(A) PNG without interlacing")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    rgb = []
    for line in rows:
        if bpp == 4:
            out = bytearray(width * 3)
            out[0::3], out[1::3], out[2::3] = line[0::4], line[1::4], line[2::4]
            rgb.append(out)
        else:
            rgb.append(bytes(line))
    return width, height, rgb


def half(width, height, rows):
    """Every other pixel of every other row."""
    out = []
    for y in range(0, height - 1, 2):
        line = rows[y]
        small = bytearray((width // 2) * 3)
        small[0::3], small[1::3], small[2::3] = line[0::6][:width // 2], line[1::6][:width // 2], \
            line[2::6][:width // 2]
        out.append(small)
    return width // 2, len(out), out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def play(build, work, name, size, script, options, farm):
    game = os.path.join(build, "grillfield")
    tool = os.path.join(build, "tools", "grillfield-save", "grillfield-save")
    data = os.path.join(work, name.replace(" ", "-") + "-" + size)
    script_file = data + ".txt"
    open(script_file, "w").write(script)
    # The franchise is offered once nothing is left to buy: every plot and every tier.
    every_tier = name.endswith(" franchise")
    if farm or every_tier:
        # A record on that farm: play a moment, then move the saved level index.
        open(data + "-quit.txt", "w").write("quit\n")
        subprocess.run([game, "--headless", "--data-dir", data, "--script", data + "-quit.txt"],
                       check=True, capture_output=True)
        save = os.path.join(data, "Quendale.tarvo")
        record = json.loads(subprocess.run([tool, "dump", save], check=True,
                                           capture_output=True).stdout)
        record["level"] = farm
        if every_tier:
            # An index past a table's end counts as its last tier.
            for upgrade in record["UpgradeData"]:
                if isinstance(record["UpgradeData"][upgrade], int):
                    record["UpgradeData"][upgrade] = 99
        open(data + ".json", "w").write(json.dumps(record))
        subprocess.run([tool, "write", data + ".json", save], check=True, capture_output=True)
    shot = data + ".png"
    run = subprocess.run([game, "--headless", "--data-dir", data, "--script", script_file,
                          "--size", size, "--screenshot", shot] + options, capture_output=True,
                         text=True)
    if run.returncode != 0 or not os.path.exists(shot):
        sys.exit(name + " at " + size + ": the game ended with " + str(run.returncode) + "\n" +
                 run.stderr[-2000:])
    return shot


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, out = sys.argv[1], sys.argv[2]
    sizes = sys.argv[3:] or SIZES
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for size in sizes:
            for farm, (farm_name, plots, endless) in enumerate(farms()):
                wanted = states(plots, endless)
                names = [name for name, _, _ in wanted]
                # Each state is a game of its own: a few play at once.
                with ThreadPoolExecutor(max_workers=JOBS) as pool:
                    shots = list(pool.map(lambda state: play(
                        build, work, farm_name + " " + state[0], size, state[1], state[2], farm),
                        wanted))
                tiles = []
                for shot in shots:
                    tiles.append(half(*read_png(shot)))
                    os.remove(shot)
                tw, th = tiles[0][0], tiles[0][1]
                cols = min(COLUMNS, len(tiles))
                lines = (len(tiles) + cols - 1) // cols
                width, height = cols * tw + (cols + 1) * GAP, lines * th + (lines + 1) * GAP
                sheet = [bytearray(b"\x20\x20\x20" * width) for _ in range(height)]
                for k, (w, h, rows) in enumerate(tiles):
                    x0 = GAP + (k % cols) * (tw + GAP)
                    y0 = GAP + (k // cols) * (th + GAP)
                    for y in range(min(h, th)):
                        sheet[y0 + y][x0 * 3:(x0 + min(w, tw)) * 3] = rows[y][:min(w, tw) * 3]
                slug = farm_name.lower().replace(" ", "-")
                path = os.path.join(out, "sheet-" + size + "-" + slug + ".png")
                write_png(path, width, height, sheet)
                print(path + ": " + ", ".join(names))


if __name__ == "__main__":
    main()
