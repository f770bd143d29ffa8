#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/.

The targets read their input with FuzzedDataProvider: texts and files from the front (a text ends at
a backslash followed by another byte), numbers and choices from the back. Each seed is laid out so
that it reaches a target's main paths at once: a real file in front, then bytes that pick operations.
Run it again after changing a target's input layout; the output is the same on every run.
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
rng = random.Random(7)


def crlf(text):
    return text.replace("\n", "\r\n")


def gbk(text):
    return text.encode("gb18030")


def read(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def tail(n):
    return bytes(rng.randrange(256) for _ in range(n))


BOARD = "".join(str((r * 3 + r // 3 + c) % 9 + 1) for c in range(9) for r in range(9))
GIVENS = "".join(BOARD[k] if k % 3 == 0 else "-" for k in range(81))

INI_FILES = {
    "saves": read("tests/saves/fixtures/windows_saves.ini"),
    "templates": read("resources/zuvo.ini")[:1200],
    "settings": gbk(crlf("[jbcolor]\nqishi=clCream\nzhongzhi=$00ABCDEF\nfangxian=1\n")),
    "comments": gbk(crlf(";c0\n[Sec]\n;c1\nb=1\n;c2\na=1\n;tail\n[N]\n")),
    "blanks": gbk(crlf("[ Game ]\n \tLevel = 3 \t\n[s]\nk=v ;x\n ;c=1\nq=\"a b\"\n")),
    "duplicates": gbk(crlf("[s]\nk=1\nk=2\n[S]\nj=3\n[a]b]\nk=1\n[]\n[  ]\nk=4\n")),
    "odd_line_ends": b"[a]\rk=1\n[b]\r\nj=2\rnoequals\n[unclosed\nx=1",
    "chinese": gbk(crlf("[第一局]\nshuju=" + BOARD + "\nbcdaan=" + BOARD + "\nbcmonban=" + GIVENS + "\n[周末 难题]\nshuju=x\n")),
    "gb18030": "[😀名]\nk=😀\n".encode("gb18030") + b"[\x81\x5d]\nk=\x81]\n",
    "empty": b"",
}


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    # Inputs that fuzzing found ("found-*") are kept; every other seed is written anew.
    for folder, _, files in os.walk(os.path.join(HERE, "corpus")):
        for name in files:
            if not name.startswith("found-"):
                os.remove(os.path.join(folder, name))
    for name, data in INI_FILES.items():
        body = data.replace(b"\\", b"\\\\")
        # The file, its end mark, then bytes that drive a run of operations.
        for i in range(2):
            write("fuzz_inifile", f"{name}-{i}", body + b"\\x" + tail(160))
        write("fuzz_encoding", name, data)
        # The whole-file modes take the file from the front and their choice from the last bytes.
        write("fuzz_savetexts", f"file-{name}", data + b"\x00")
        write("fuzz_colortext", f"file-{name}", data + b"\x00\x00")
        write("fuzz_template", f"file-{name}", data + b"\x00")
    write("fuzz_template", "file-library", read("resources/zuvo.ini") + b"\x00")
    for i in range(6):
        write("fuzz_savetexts", f"texts-{i}", tail(300) + b"\x01")
        write("fuzz_template", f"text-{i}", tail(120) + b"\x01")
        write("fuzz_colortext", f"text-{i}", tail(40) + b"\x01")
        write("fuzz_iniinteger", f"number-{i}", tail(40))
    for text in ["0x7FFFFFFF", "-2147483648", " +12 ", "0x", "$FF", "\t-0X1f\t", "2147483648", "1e3"]:
        name = "text-" + "".join(c if c.isalnum() else "_" for c in text)
        write("fuzz_iniinteger", name, text.encode() + b"\x00" * 6)
    for text in ["\x80", "\x81", "\x81\x30", "\x81\x30\x81", "\xfe\xfe", "\x81\x7f", "\xa2\xe3", "\x84\x31\xa4\x37"]:
        write("fuzz_encoding", "bytes-" + text.encode("latin-1").hex(), text.encode("latin-1"))
    # The in-memory INI target reads its input as the file target does; its own generator keeps the
    # seeds above as they were.
    global rng
    rng = random.Random(11)
    for name, data in INI_FILES.items():
        body = data.replace(b"\\", b"\\\\")
        for i in range(2):
            write("fuzz_inibytes", f"{name}-{i}", body + b"\\x" + tail(200))
    # The pasted puzzle text takes its mode from the last byte: 0 the bytes as they are, 1 bytes mapped
    # onto the characters the reader knows, 2 a puzzle cut from a grid, 3 the same with one cell spoilt,
    # 4 and 5 the same two written in another form.
    rng = random.Random(21)
    line = "000000010400000000020000000000050604008000300001090000300400200050100000000807000"
    dotted = line.replace("0", ".")
    grid = "".join(dotted[r * 9:r * 9 + 9] + "\n" for r in range(9))
    texts = {
        "line": line, "dots": dotted, "grid": grid, "grid-crlf": grid.replace("\n", "\r\n"),
        "spaced": " ".join(dotted), "bom": "\ufeff" + line, "empty-board": "." * 81, "short": line[:80],
        "long": line + "0", "letter": line[:40] + "x" + line[41:], "twice-in-row": "5.......5" + "." * 72,
        "no-solution": "12345678." + "." * 63 + "........9", "several": "0" * 9 + line[9:],
        "solved": "".join(BOARD[(p % 9) * 9 + p // 9] for p in range(81)), "nothing": "",
        "tabs": "".join("\t".join(c if c != "0" else "" for c in line[r * 9:r * 9 + 9]) + "\n" for r in range(9)),
        "box-blanks": "".join(
            ("+---+---+---+\n" if r % 3 == 0 else "")
            + "|" + "|".join(line[r * 9 + b * 3:r * 9 + b * 3 + 3].replace("0", " ") for b in range(3)) + "|\n"
            for r in range(9)) + "+---+---+---+\n",
    }
    for name, text in texts.items():
        write("fuzz_puzzletext", f"text-{name}", text.encode("utf-8") + b"\x00")
    for i in range(4):
        write("fuzz_puzzletext", f"alphabet-{i}", tail(100) + b"\x01")
    for i, keep in enumerate([30, 60, 90, 140, 255]):
        write("fuzz_puzzletext", f"cut-{i}", bytes([keep]) + tail(99) + b"\x02")
        write("fuzz_puzzletext", f"spoilt-{i}", bytes([keep]) + tail(99) + b"\x03")
    # 4 and 5: the same puzzles written in the other forms people copy (a printed grid, commas, a title,
    # full-width characters), the form picked by bytes 85 to 87.
    for i, keep in enumerate([30, 90, 140, 255]):
        write("fuzz_puzzletext", f"written-{i}", bytes([keep]) + tail(99) + b"\x04")
        write("fuzz_puzzletext", f"written-spoilt-{i}", bytes([keep]) + tail(99) + b"\x05")
    # The forms whose empty cells are nothing at all: tabs between fields (byte 87's bit 2, the plain
    # layout in byte 85) and a printed grid with blank cells (bit 3, a printed layout).
    for i, keep in enumerate([30, 90, 140, 255]):
        raw = bytearray(bytes([keep]) + tail(99))
        raw[85] = raw[85] & ~3 & 0xFF
        raw[87] |= 4
        write("fuzz_puzzletext", f"written-tabs-{i}", bytes(raw) + b"\x04")
        raw = bytearray(bytes([keep]) + tail(99))
        raw[85] = (raw[85] & ~3 & 0xFF) | 2
        raw[87] |= 8
        write("fuzz_puzzletext", f"written-blank-grid-{i}", bytes(raw) + b"\x04")


if __name__ == "__main__":
    main()
