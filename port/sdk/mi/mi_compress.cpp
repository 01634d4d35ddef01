#include "mi/mi_compress.h"

#include <cstring>

static u32 ReadLE32(const void *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}

static void WriteLE32(u8 *p, u32 v) { std::memcpy(p, &v, 4); }

// Pads a stream with zero bytes to a multiple of 4; returns the padded size.
static u32 PadTo4(u8 *dst, u32 size) {
  while (size & 3) dst[size++] = 0;
  return size;
}

// ---------------------------------------------------------------------------
// LZ decoding

// Copies len bytes from dist bytes back, byte by byte so that the copy may
// overlap what it produces. Bytes that would come from before the start of
// the output are zeros.
static void CopyBack(u8 *d, u32 pos, u32 dist, u32 len) {
  if (dist > pos) {
    u32 zeros = dist - pos < len ? dist - pos : len;
    std::memset(d + pos, 0, zeros);
    pos += zeros;
    len -= zeros;
    if (len == 0) return;
  }
  u8 *out = d + pos;
  const u8 *in = out - dist;
  if (dist >= len) {
    std::memcpy(out, in, len);
  } else if (dist == 1) {
    std::memset(out, in[0], len);
  } else {
    for (u32 i = 0; i < len; ++i) out[i] = in[i];
  }
}

// Bounded: the source ends at `end`; a stream cut short zero-fills the rest.
template <bool Bounded> static int DecodeLZ(const u8 *s, const u8 *end, u8 *d) {
  u32 header = ReadLE32(s);
  s += 4;
  const u32 size = header >> 8;
  const bool ex = (header & 0xF) != 0;  // the type nibble is not checked
  u32 pos = 0;
  auto has = [&](u32 n) { return !Bounded || (size_t)(end - s) >= n; };
  while (pos < size) {
    if (!has(1)) goto cut;
    u32 flags = *s++;
    for (int i = 0; i < 8 && pos < size; ++i, flags <<= 1) {
      if (!(flags & 0x80)) {
        if (!has(1)) goto cut;
        d[pos++] = *s++;
        continue;
      }
      if (!has(2)) goto cut;
      u32 len, disp, b0 = s[0];
      if (!ex) {
        len = (b0 >> 4) + 3;
        disp = (b0 & 0xF) << 8 | s[1];
        s += 2;
      } else if ((b0 >> 4) == 0) {
        if (!has(3)) goto cut;
        len = ((b0 & 0xF) << 4 | s[1] >> 4) + 17;
        disp = (s[1] & 0xF) << 8 | s[2];
        s += 3;
      } else if ((b0 >> 4) == 1) {
        if (!has(4)) goto cut;
        len = ((b0 & 0xF) << 12 | (u32)s[1] << 4 | s[2] >> 4) + 273;
        disp = (s[2] & 0xF) << 8 | s[3];
        s += 4;
      } else {
        len = (b0 >> 4) + 1;
        disp = (b0 & 0xF) << 8 | s[1];
        s += 2;
      }
      if (len > size - pos) len = size - pos;
      CopyBack(d, pos, disp + 1, len);
      pos += len;
    }
  }
  return 1;
cut:
  std::memset(d + pos, 0, size - pos);
  return 0;
}

void MI_UncompressLZ8(const void *src, void *dest) { DecodeLZ<false>((const u8 *)src, nullptr, (u8 *)dest); }

int MI_UncompressLZ8Bounded(const void *src, u32 srcSize, void *dest) {
  if (srcSize < 4) return 0;  // not even a header: nothing to write
  const u8 *s = (const u8 *)src;
  return DecodeLZ<true>(s, s + srcSize, (u8 *)dest);
}

// ---------------------------------------------------------------------------
// LZ encoding. Both encoders share the stream writer and differ only in how
// they find the longest earlier match: candidates run from the farthest
// (4096 back) to the nearest (2 back), and only a strictly longer match
// replaces the best, so among equal lengths the farthest wins.

enum : u32 { LZ_WINDOW = 4096, LZ_MAX_PLAIN = 18, LZ_MAX_EX = 0xFFFF + 0xFF + 0xF + 3 };

// Extends a 3-byte match at p against next, up to lim bytes.
static u32 MatchLength(const u8 *p, const u8 *next, u32 lim) {
  u32 len = 3;
  while (len < lim && p[len] == next[len]) ++len;
  return len;
}

struct ScanFinder {
  u32 Find(const u8 *src, u32 cur, u32 lim, u32 *dist) {
    const u8 *next = src + cur;
    u32 best = 0;
    for (u32 c = cur > LZ_WINDOW ? cur - LZ_WINDOW : 0; c + 2 <= cur; ++c) {
      const u8 *p = src + c;
      if (p[0] != next[0] || p[1] != next[1] || p[2] != next[2]) continue;
      u32 len = MatchLength(p, next, lim);
      if (len > best) {
        best = len;
        *dist = cur - c;
        if (len == lim) break;
      }
    }
    return best;
  }
  void Slide(const u8 *, u32, u32) {}
};

typedef s16 s16_unaligned __attribute__((aligned(1)));

// The window as one list of positions per byte value, oldest first, kept in
// the caller's work area: a ring of 4096 links to the next newer slot, then
// the first and the last slot of each byte value (-1: none). Position p sits
// in slot p % 4096.
struct ChainFinder {
  s16_unaligned *next, *first, *last;
  u32 count = 0;

  explicit ChainFinder(u8 *work) {
    next = (s16_unaligned *)work;
    first = next + LZ_WINDOW;
    last = first + 256;
    for (int i = 0; i < 256; ++i) first[i] = last[i] = -1;
  }

  u32 Find(const u8 *src, u32 cur, u32 lim, u32 *dist) {
    const u8 *nextp = src + cur;
    u32 best = 0;
    for (s32 slot = first[nextp[0]]; slot >= 0; slot = next[slot]) {
      u32 d = ((cur - (u32)slot - 1) & (LZ_WINDOW - 1)) + 1;
      if (d < 2) break;  // the rest of the list is nearer still
      const u8 *p = nextp - d;
      if (p[1] != nextp[1] || p[2] != nextp[2]) continue;
      // Only a candidate that also matches at `best` can be strictly longer.
      if (best && p[best] != nextp[best]) continue;
      u32 len = MatchLength(p, nextp, lim);
      if (len > best) {
        best = len;
        *dist = d;
        if (len == lim) break;
      }
    }
    return best;
  }

  // Takes the consumed bytes at pos..pos+n-1 into the window.
  void Slide(const u8 *src, u32 pos, u32 n) {
    for (u32 p = pos; p < pos + n; ++p) {
      s16 slot = (s16)(p & (LZ_WINDOW - 1));
      if (count == LZ_WINDOW) {
        // The position 4096 back leaves the front of its byte value's list.
        u8 old = src[p - LZ_WINDOW];
        first[old] = next[slot];
        if (first[old] < 0) last[old] = -1;
      } else {
        ++count;
      }
      u8 b = src[p];
      next[slot] = -1;
      if (last[b] < 0) first[b] = slot;
      else next[last[b]] = slot;
      last[b] = slot;
    }
  }
};

template <class Finder> static u32 CompressLZ(const u8 *src, u32 size, u8 *dst, int exFormat, Finder &finder) {
  const u32 maxLen = exFormat ? LZ_MAX_EX : LZ_MAX_PLAIN;
  if (size == 0) return 0;  // a header alone is not smaller than no input
  WriteLE32(dst, size << 8 | MI_COMPRESSION_LZ | (exFormat ? 1 : 0));
  u32 out = 4, cur = 0;
  while (cur < size) {
    u32 flagAt = out++;
    u32 flags = 0;
    for (int i = 0; i < 8; ++i) {
      flags <<= 1;
      if (cur >= size) continue;
      u32 remain = size - cur, len = 0, dist = 0;
      if (remain >= 3) len = finder.Find(src, cur, remain < maxLen ? remain : maxLen, &dist);
      if (len < 3) {
        if (out + 1 >= size) return 0;
        dst[out++] = src[cur];
        finder.Slide(src, cur, 1);
        ++cur;
        continue;
      }
      // The reference's own width: the extended forms take 3 and 4 bytes.
      const u32 width = !exFormat || len <= 16 ? 2 : len <= 272 ? 3 : 4;
      if (out + width >= size) return 0;
      flags |= 1;
      u32 d = dist - 1;
      if (!exFormat || len <= 16) {
        dst[out++] = (u8)((len - (exFormat ? 1 : 3)) << 4 | d >> 8);
      } else if (len <= 272) {
        u32 l = len - 17;
        dst[out++] = (u8)(l >> 4);
        dst[out++] = (u8)((l & 0xF) << 4 | d >> 8);
      } else {
        u32 l = len - 273;
        dst[out++] = (u8)(0x10 | l >> 12);
        dst[out++] = (u8)(l >> 4);
        dst[out++] = (u8)((l & 0xF) << 4 | d >> 8);
      }
      dst[out++] = (u8)d;
      finder.Slide(src, cur, len);
      cur += len;
    }
    dst[flagAt] = (u8)flags;
  }
  PadTo4(dst, out);
  return out;
}

u32 MI_CompressLZImpl(const u8 *src, u32 size, u8 *dest, int exFormat) {
  ScanFinder f;
  return CompressLZ(src, size, dest, exFormat, f);
}

u32 MI_CompressLZFastImpl(const u8 *src, u32 size, u8 *dest, u8 *work, int exFormat) {
  ChainFinder f(work);
  return CompressLZ(src, size, dest, exFormat, f);
}

// ---------------------------------------------------------------------------
// Run length

u32 MI_CompressRL(const u8 *src, u32 size, u8 *dest) {
  if (size == 0) return 0;  // a header alone is not smaller than no input
  WriteLE32(dest, size << 8 | MI_COMPRESSION_RL);
  u32 out = 4, cur = 0;
  while (cur < size) {
    // Raw bytes up to 128, until three equal bytes begin.
    u32 raw = 0;
    bool run = false;
    while (raw < 128 && cur + raw < size) {
      const u8 *p = src + cur + raw;
      if (cur + raw + 2 < size && p[0] == p[1] && p[0] == p[2]) {
        run = true;
        break;
      }
      ++raw;
    }
    if (raw) {
      if (out + raw + 1 >= size) return 0;
      dest[out++] = (u8)(raw - 1);
      std::memcpy(dest + out, src + cur, raw);
      out += raw;
      cur += raw;
    }
    if (run) {
      u32 len = 3;
      while (len < 130 && cur + len < size && src[cur + len] == src[cur]) ++len;
      if (out + 2 >= size) return 0;
      dest[out++] = (u8)(0x80 | (len - 3));
      dest[out++] = src[cur];
      cur += len;
    }
  }
  PadTo4(dest, out);
  return out;
}

// ---------------------------------------------------------------------------
// Huffman

namespace {

// The records of the caller's work area, in the SDK's layout.
struct HuffNode {
  u32 freq;
  u16 no;         // symbol value (the record's index)
  s16 paNo;       // parent; 0 while none (no parent has index 0)
  s16 ch0, ch1;
  u16 paDepth;    // depth below the root: the code length
  u16 leafDepth;  // height above the deepest leaf, 0 for leaves
  u32 huffCode;
  u8 bit;         // branch bit below the parent
  u16 hWord;      // internal nodes in the subtree
};
static_assert(sizeof(HuffNode) == 24, "node record layout");

struct HuffTreeCtrl {
  u8 leftOffsetNeed;
  u8 rightOffsetNeed;
  u16 leftNodeNo;
  u16 rightNodeNo;
};
static_assert(sizeof(HuffTreeCtrl) == 6, "tree-control record layout");

struct Huffman {
  HuffNode *table;     // 512 node records
  u8 *tree;            // 512-byte tree table
  HuffTreeCtrl *ctrl;  // 256 tree-control records
  u32 n;               // symbols: 16 or 256
  u32 top;             // next free pair of the tree table

  bool Leaf(u32 node) const { return node < n; }

  void AddDepth(u32 node) {
    table[node].paDepth++;
    if (!Leaf(node)) {
      AddDepth(table[node].ch0);
      AddDepth(table[node].ch1);
    }
  }

  // The parentless node of least nonzero frequency below `end`, other than
  // `skip`; -1 when none.
  s32 Least(u32 end, s32 skip) const {
    s32 best = -1;
    for (u32 i = 0; i < end; ++i) {
      const HuffNode &h = table[i];
      if (h.freq == 0 || h.paNo != 0 || (s32)i == skip) continue;
      if (best < 0 || h.freq < table[best].freq) best = (s32)i;
    }
    return best;
  }

  // Builds the tree and returns the root.
  u32 Build() {
    u32 next = n;
    for (;;) {
      s32 a = Least(next, -1);
      s32 b = a < 0 ? -1 : Least(next, a);
      if (b < 0) break;
      HuffNode &p = table[next];
      p.freq = table[a].freq + table[b].freq;
      p.ch0 = (s16)a;
      p.ch1 = (s16)b;
      p.leafDepth = (u16)((table[a].leafDepth > table[b].leafDepth ? table[a].leafDepth : table[b].leafDepth) + 1);
      table[a].paNo = table[b].paNo = (s16)next;
      table[a].bit = 0;
      table[b].bit = 1;
      AddDepth((u32)a);
      AddDepth((u32)b);
      ++next;
    }
    if (next > n) return next - 1;
    // One distinct symbol: a root with it on both branches.
    s32 sym = Least(n, -1);
    HuffNode &root = table[n];
    root.freq = table[sym].freq;
    root.ch0 = root.ch1 = (s16)sym;
    root.leafDepth = 1;
    table[sym].paNo = (s16)n;
    table[sym].paDepth = 1;
    table[sym].bit = 0;
    return n;
  }

  // Codes below `node` and its count of internal nodes.
  u16 Codes(u32 node) {
    HuffNode &h = table[node];
    if (Leaf(node)) return h.hWord = 0;
    table[h.ch0].huffCode = h.huffCode << 1 | table[h.ch0].bit;
    table[h.ch1].huffCode = h.huffCode << 1 | table[h.ch1].bit;
    u16 below = Codes(h.ch0);
    if (h.ch1 != h.ch0) below = (u16)(below + Codes(h.ch1));
    return h.hWord = (u16)(1 + below);
  }

  bool Need(u32 pair, int side) const { return side ? ctrl[pair].rightOffsetNeed : ctrl[pair].leftOffsetNeed; }
  u32 NodeOf(u32 pair, int side) const { return side ? ctrl[pair].rightNodeNo : ctrl[pair].leftNodeNo; }

  // Places the node of slot (pair, side) into the next free pair: its
  // children become the pair's bytes, and the slot's byte the offset and
  // the leaf flags. False when the offset does not fit in six bits.
  bool Place(u32 pair, int side) {
    u32 t = top++;
    const HuffNode &h = table[NodeOf(pair, side)];
    bool leaf0 = Leaf(h.ch0), leaf1 = Leaf(h.ch1);
    tree[t * 2] = leaf0 ? (u8)table[h.ch0].no : 0;
    tree[t * 2 + 1] = leaf1 ? (u8)table[h.ch1].no : 0;
    ctrl[t] = HuffTreeCtrl{(u8)!leaf0, (u8)!leaf1, (u16)h.ch0, (u16)h.ch1};
    u32 offset = t - pair - 1;
    tree[pair * 2 + side] = (u8)(offset | (leaf0 ? 0x80 : 0) | (leaf1 ? 0x40 : 0));
    if (side) ctrl[pair].rightOffsetNeed = 0;
    else ctrl[pair].leftOffsetNeed = 0;
    return offset <= 0x3F;
  }

  // Places a slot's whole subtree, breadth first.
  bool PlaceSubtree(u32 pair, int side) {
    u32 from = top;
    if (!Place(pair, side)) return false;
    for (u32 p = from; p < top; ++p)
      for (int s = 0; s < 2; ++s)
        if (Need(p, s) && !Place(p, s)) return false;
    return true;
  }

  bool Layout(u32 root) {
    std::memset(tree, 0, 512);
    std::memset(ctrl, 0, sizeof(HuffTreeCtrl) * 256);
    ctrl[0].rightOffsetNeed = 1;
    ctrl[0].rightNodeNo = (u16)root;
    top = 1;
    for (;;) {
      u32 pending = 0;
      for (u32 p = 0; p < top; ++p) pending += Need(p, 0) + Need(p, 1);
      if (pending == 0) return true;
      // The last slot whose whole subtree still leaves every pending offset
      // within reach.
      s32 candPair = -1;
      int candSide = 0;
      for (u32 p = 0; p < top; ++p) {
        for (int s = 0; s < 2; ++s) {
          if (!Need(p, s)) continue;
          u32 h = table[NodeOf(p, s)].hWord;
          if (h + pending > 64) continue;
          s32 cap = 64 - (s32)h;
          bool ok = true;
          for (u32 q = 0; q < top && ok; ++q) {
            for (int r = 0; r < 2 && ok; ++r) {
              if (!Need(q, r)) continue;
              if ((s32)(top - q) > cap) ok = false;
              --cap;
            }
          }
          if (ok) {
            candPair = (s32)p;
            candSide = s;
          }
        }
      }
      if (candPair >= 0) {
        if (!PlaceSubtree((u32)candPair, candSide)) return false;
        continue;
      }
      u32 p = 0;
      while (!Need(p, 0) && !Need(p, 1)) ++p;
      bool right = Need(p, 1) && (!Need(p, 0) || table[NodeOf(p, 1)].hWord > table[NodeOf(p, 0)].hWord);
      if (!Place(p, right ? 1 : 0)) return false;
    }
  }
};

}  // namespace

u32 MI_CompressHuffman(const u8 *src, u32 size, u8 *dest, u8 bitSize, u8 *work) {
  if (size == 0) return 0;
  Huffman hf;
  hf.n = 1u << bitSize;
  hf.table = (HuffNode *)work;
  hf.tree = work + sizeof(HuffNode) * 512;
  hf.ctrl = (HuffTreeCtrl *)(hf.tree + 512);
  std::memset(hf.table, 0, sizeof(HuffNode) * 2 * hf.n);
  for (u32 i = 0; i < 2 * hf.n; ++i) hf.table[i].no = (u16)i;

  for (u32 i = 0; i < size; ++i) {
    if (bitSize == 8) {
      hf.table[src[i]].freq++;
    } else {
      hf.table[src[i] & 0xF].freq++;
      hf.table[src[i] >> 4].freq++;
    }
  }
  u32 root = hf.Build();
  hf.table[root].huffCode = 0;
  hf.Codes(root);
  for (u32 i = 0; i < hf.n; ++i)
    if (hf.table[i].paDepth > 32) return 0;  // a code this long does not fit its record
  if (!hf.Layout(root)) return 0;

  WriteLE32(dest, size << 8 | MI_COMPRESSION_HUFFMAN | bitSize);
  u32 pairs = hf.top;
  if (4 + 2 * pairs >= size) return 0;
  hf.tree[0] = (u8)(pairs - 1);
  std::memcpy(dest + 4, hf.tree, 2 * pairs);
  u32 out = 4 + 2 * pairs;
  if (out & 3) {
    dest[out++] = 0;
    dest[out++] = 0;
    dest[4]++;
  }

  const u32 streamStart = out;
  u64 acc = 0;
  u32 bits = 0;
  auto put = [&](u32 sym) {
    const HuffNode &h = hf.table[sym];
    acc = acc << h.paDepth | h.huffCode;
    bits += h.paDepth;
    if (out + bits / 8 >= size) return false;
    while (bits >= 8) {
      bits -= 8;
      dest[out++] = (u8)(acc >> bits);
    }
    return true;
  };
  for (u32 i = 0; i < size; ++i) {
    if (bitSize == 8) {
      if (!put(src[i])) return 0;
    } else if (!put(src[i] & 0xF) || !put(src[i] >> 4)) {
      return 0;
    }
  }
  if (bits) {
    if (out + 1 >= size) return 0;
    dest[out++] = (u8)(acc << (8 - bits));
  }
  out = PadTo4(dest, out);
  // The padding is part of this stream's size.
  if (out >= size) return 0;
  // The bit stream is read as little-endian words, first bit in bit 31.
  for (u32 i = streamStart; i < out; i += 4) {
    u8 *w = dest + i;
    u8 t0 = w[0], t1 = w[1];
    w[0] = w[3];
    w[1] = w[2];
    w[2] = t1;
    w[3] = t0;
  }
  return out;
}
