/*
 * Serialises the ROM-fill table: Build lays out a header, the regions, one fixed-size record per
 * game and then the copy streams, which Stream encodes. Fixed fields are little-endian whatever
 * the host.
 */
#include "qzgen/qzfl_write.h"

namespace qzfl {

static void Put32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
static void Put64(Bytes &b, uint64_t v) {
  Put32(b, (uint32_t)v);
  Put32(b, (uint32_t)(v >> 32));
}

// The high bit marks that more bytes follow: 300 becomes AC 02.
void PutVar(Bytes &out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back((uint8_t)(v | 0x80));
    v >>= 7;
  }
  out.push_back((uint8_t)v);
}

Bytes Stream(const std::vector<Copy> &copies) {
  Bytes s;
  int64_t destEnd = 0, srcEnd = 0;
  for (const Copy &c : copies) {
    // Deltas run from the previous copy's end, so adjoining copies cost one zero byte. Unsigned
    // subtraction avoids signed overflow.
    PutVar(s, Zig((int64_t)((uint64_t)c.dest - (uint64_t)destEnd)));
    PutVar(s, c.length);
    // The low bit carries the shared flag: overlay 3, shared, gives 5 * 2 + 1 = 11.
    PutVar(s, ModuleCode(c.module) * 2 + (c.shared ? 1 : 0));
    PutVar(s, Zig((int64_t)((uint64_t)c.src - (uint64_t)srcEnd)));
    destEnd = (int64_t)((uint64_t)c.dest + c.length);
    srcEnd = (int64_t)((uint64_t)c.src + c.length);
  }
  return s;
}

Bytes Build(const std::vector<Region> &regions, const std::vector<Game> &games) {
  Bytes t = {'Q', 'Z', 'F', 'L'};
  Put32(t, 1);
  Put32(t, (uint32_t)regions.size());
  Put32(t, (uint32_t)games.size());
  for (const Region &r : regions) {
    Put64(t, (uint64_t)r.start);
    Put32(t, r.size);
    Put32(t, r.flags);
  }
  std::vector<Bytes> streams;
  // Streams start after all the 32-byte records, so a change in record size must be matched here.
  size_t at = t.size() + games.size() * 32;
  for (const Game &g : games) {
    streams.push_back(Stream(g.copies));
    uint64_t total = 0;
    for (const Copy &c : g.copies) total += c.length;
    std::string code = (g.code + std::string(4, '\0')).substr(0, 4);
    t.insert(t.end(), code.begin(), code.end());
    Put32(t, (uint32_t)at);
    Put32(t, (uint32_t)streams.back().size());
    Put32(t, (uint32_t)g.copies.size());
    Put32(t, (uint32_t)total);
    Put64(t, g.hash);
    Put32(t, 0);
    at += streams.back().size();
  }
  for (const Bytes &s : streams) t.insert(t.end(), s.begin(), s.end());
  return t;
}

} // namespace qzfl
