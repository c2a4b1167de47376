#!/usr/bin/python3
# Reads a workbook back with xlrd (an independent reader) and prints, one line each, tab-separated:
#   sheet  INDEX  NAME  ROWS  COLUMNS
#   cell   SHEET  ROW  COLUMN  TEXT  FONT  HEIGHT  WEIGHT  LEFT  RIGHT  TOP  BOTTOM  HALIGN  VALIGN  FONTCOLOUR  PATTERN
#   extsst ok|bad
# TEXT has backslash, tab and line ends escaped.  Usage: read_xls.py FILE
#        read_xls.py --stream FILE: prints the size and SHA-256 of the container's Workbook stream;
#        read_xls.py --raw FILE: the same of a plain file, to compare with.
import hashlib
import struct
import sys

import xlrd
from xlrd import compdoc


def esc(s):
    return s.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')


def workbook_stream(path):
    with open(path, 'rb') as f:
        return compdoc.CompDoc(f.read(), logfile=sys.stderr).get_named_stream('Workbook')


def check_extsst(data):
    # Each EXTSST entry must point at the start of its string: the length there is that string's.
    pos, sst_at, strings, extsst = 0, None, [], None
    records = []
    while pos + 4 <= len(data):
        rtype, size = struct.unpack_from('<HH', data, pos)
        records.append((rtype, pos, data[pos + 4:pos + 4 + size]))
        if rtype == 0x0A:
            break
        pos += 4 + size
    for i, (rtype, at, body) in enumerate(records):
        if rtype == 0xFF:
            extsst = body
        if rtype == 0xFC:
            sst_at = i
    if extsst is None or sst_at is None:
        return 'bad'
    # Where each string begins (stream position), walking SST and its CONTINUE records.
    starts, i = [], sst_at
    rtype, at, body = records[i]
    total, unique = struct.unpack_from('<II', body, 0)
    off = 8
    for _ in range(unique):
        if off >= len(body):
            i += 1
            rtype, at, body = records[i]
            off = 0
        starts.append((at + 4 + off, off + 4))
        cch, = struct.unpack_from('<H', body, off)
        flag = body[off + 2]
        off += 3
        left = cch
        while True:
            width = 2 if flag & 1 else 1
            take = min(left, (len(body) - off) // width)
            off += take * width
            left -= take
            if not left:
                break
            i += 1
            rtype, at, body = records[i]
            flag = body[0]
            off = 1
    per, = struct.unpack_from('<H', extsst, 0)
    for k in range(len(starts[::per])):
        ib, cb, _ = struct.unpack_from('<IHH', extsst, 2 + 8 * k)
        if (ib, cb) != starts[k * per]:
            return 'bad'
    return 'ok' if (len(extsst) - 2) // 8 == len(starts[::per]) else 'bad'


def main():
    if sys.argv[1] in ('--stream', '--raw'):
        if sys.argv[1] == '--stream':
            data = workbook_stream(sys.argv[2])
        else:
            with open(sys.argv[2], 'rb') as f:
                data = f.read()
        print(len(data), hashlib.sha256(data).hexdigest())
        return
    path = sys.argv[1]
    book = xlrd.open_workbook(path, formatting_info=True, logfile=sys.stderr)
    for si in range(book.nsheets):
        sh = book.sheet_by_index(si)
        print('sheet\t%d\t%s\t%d\t%d' % (si, esc(sh.name), sh.nrows, sh.ncols))
        for r in range(sh.nrows):
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                b = xf.border
                print('cell\t%d\t%d\t%d\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d' % (
                    si, r, c, esc(cell.value), font.name, font.height, font.weight,
                    b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style,
                    xf.alignment.hor_align, xf.alignment.vert_align, font.colour_index,
                    xf.background.fill_pattern))
    print('extsst\t%s' % check_extsst(workbook_stream(path)))


main()
