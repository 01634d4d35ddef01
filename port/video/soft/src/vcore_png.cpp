// RGBA pictures as PNG files without a compression library: the image
// data travels in stored deflate blocks.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vcore/vcore.h"

namespace {

struct CrcTable {
  u32 v[256];
  CrcTable() {
    for (u32 n = 0; n < 256; n++) {
      u32 c = n;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      v[n] = c;
    }
  }
};

const u32 *crc_table() {
  static const CrcTable t;  // built on first use
  return t.v;
}

u32 crc_update(u32 crc, const u8 *p, size_t n) {
  const u32 *t = crc_table();
  for (size_t i = 0; i < n; i++) crc = t[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void be32(u8 *p, u32 v) {
  p[0] = (u8)(v >> 24);
  p[1] = (u8)(v >> 16);
  p[2] = (u8)(v >> 8);
  p[3] = (u8)v;
}

u32 adler32(const u8 *p, size_t n) {
  u32 a = 1, b = 0;
  while (n) {
    // 5552 bytes keep both sums below 2^32 before the modulus.
    size_t k = n < 5552 ? n : 5552;
    n -= k;
    while (k--) {
      a += *p++;
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return b << 16 | a;
}

// One chunk: length, tag, data, CRC-32 over tag and data. 1 on success.
int chunk(FILE *f, const char *tag, const u8 *data, u32 len) {
  u8 head[8];
  be32(head, len);
  memcpy(head + 4, tag, 4);
  u32 crc = crc_update(0xFFFFFFFFu, head + 4, 4);
  crc = crc_update(crc, data, len) ^ 0xFFFFFFFFu;
  u8 tail[4];
  be32(tail, crc);
  if (fwrite(head, 1, 8, f) != 8) return 0;
  if (len && fwrite(data, 1, len, f) != len) return 0;
  return fwrite(tail, 1, 4, f) == 4;
}

} // namespace

extern "C" int vcore_write_png(const char *path, const u8 *rgba, int width, int height) {
  if (!path || width < 0 || height < 0 || (height && width && !rgba)) return -1;
  char tmp[PATH_MAX];
  if (snprintf(tmp, sizeof tmp, "%s.tmp", path) >= (int)sizeof tmp) return -1;

  const u64 row = (u64)width * 4;
  const u64 filtered = (u64)height * (row + 1);
  const u64 blocks = filtered ? (filtered + 0xFFFE) / 0xFFFF : 1;
  const u64 zlen = filtered + 5 * blocks + 6;
  // The IDAT length is a u32; larger pictures cannot be written.
  if (zlen > 0x7FFFFFFFu) return -1;
  u8 *flt = (u8 *)malloc(filtered ? (size_t)filtered : 1);
  u8 *z = (u8 *)malloc((size_t)zlen);
  if (!flt || !z) {
    free(flt);
    free(z);
    return -1;
  }

  for (u64 y = 0; y < (u64)height; y++) {
    u8 *d = flt + y * (row + 1);
    d[0] = 0;
    memcpy(d + 1, rgba + y * row, (size_t)row);
  }
  u8 *o = z;
  *o++ = 0x78;
  *o++ = 0x01;
  u64 left = filtered;
  const u8 *s = flt;
  do {
    const u32 len = left > 0xFFFF ? 0xFFFF : (u32)left;
    left -= len;
    *o++ = left ? 0 : 1;
    *o++ = (u8)len;
    *o++ = (u8)(len >> 8);
    *o++ = (u8)~len;
    *o++ = (u8)(~len >> 8);
    memcpy(o, s, len);
    o += len;
    s += len;
  } while (left);
  be32(o, adler32(flt, (size_t)filtered));
  o += 4;

  u8 ihdr[13];
  be32(ihdr, (u32)width);
  be32(ihdr + 4, (u32)height);
  ihdr[8] = 8;  // bit depth
  ihdr[9] = 6;  // RGBA
  ihdr[10] = ihdr[11] = ihdr[12] = 0;
  static const u8 kSig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

  int ok = 0;
  FILE *f = fopen(tmp, "wb");
  if (f) {
    ok = fwrite(kSig, 1, 8, f) == 8 && chunk(f, "IHDR", ihdr, 13) &&
         chunk(f, "IDAT", z, (u32)(o - z)) && chunk(f, "IEND", nullptr, 0);
    if (fclose(f) != 0) ok = 0;
    // Never leave a partial picture under the real name.
    if (ok && rename(tmp, path) != 0) ok = 0;
    if (!ok) remove(tmp);
  }
  free(flt);
  free(z);
  return ok ? 0 : -1;
}
