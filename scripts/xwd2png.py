# Converts an X window dump (xwd -root) to a PNG with the standard library only.
import struct, sys, zlib
d = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', d[:100])
hs, w, hgt, order, bpp, bpl, ncol = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
rm, gm, bm = h[14], h[15], h[16]
off = hs + ncol * 12
# 24 or 32 bits a pixel, rows of bytes_per_line each.
stride = bpp // 8
rowBytes = bpl
rows = []
def shift(m):
    s = 0
    while m and not (m & 1): m >>= 1; s += 1
    return s
rs, gs, bs = shift(rm), shift(gm), shift(bm)
for y in range(hgt):
    line = d[off + y * rowBytes: off + y * rowBytes + w * stride]
    row = bytearray(b'\0')
    for i in range(w):
        b, g, r = line[stride * i], line[stride * i + 1], line[stride * i + 2]
        row += bytes((r, g, b))
    rows.append(bytes(row))
raw = zlib.compress(b''.join(rows))
def chunk(t, b): return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t + b) & 0xffffffff)
open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, hgt, 8, 2, 0, 0, 0)) + chunk(b'IDAT', raw) + chunk(b'IEND', b''))
