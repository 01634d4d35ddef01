// The texture cache's worker side: change detection over the slots, the
// entries and their layers, decoding, and the hand-over to the GL thread.
#include "gpu/gpu_texcache.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <xxhash.h>

#include <new>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_texdata.h"
#include "video/frame.h"
#include "base/options.h"

namespace {

// Texture slots span 512 KiB. Palette addresses wrap at 128 KiB, but only the first 96 KiB have
// bytes behind them, and Slots::Pal gives 0 for the rest. Changes are tracked in pieces of 512
// bytes.
constexpr uint32_t kTexEnd = 0x80000, kPalWrap = 0x20000, kPalBytes = 0x18000, kPiece = 512;
constexpr uint32_t kQuarantine = 120, kEvictAge = 120, kDropAge = 600;
const int32_t kFirstLayers[G12_BUCKETS] = {64, 32, 16, 4, 1};

int Fmt(uint32_t tp) { return (int)(tp >> 26 & 7); }

// Widens a 5-bit channel to 6 bits with 0 kept at 0: 1 gives 3, 31 gives 63.
uint32_t W6(uint32_t c) { return c ? c * 2 + 1 : 0; }

uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// Colour channels are 6 bits and alpha 5 bits, one to a byte, until g12_tc_rgba8 widens them to 8.
uint32_t Rgb(uint32_t c, uint32_t a) { return Pack(W6(c & 31), W6(c >> 5 & 31), W6(c >> 10 & 31), a); }

// The slot reads wrap and mask exactly as the shader's do.
struct Slots {
  const uint8_t *tex, *pal;
  uint32_t Byte(uint32_t a) const { return tex[a & 0x7FFFF]; }
  uint32_t Half(uint32_t a) const {
    a &= 0x7FFFE;
    return (uint32_t)(tex[a] | tex[a + 1] << 8);
  }
  uint32_t Pal(uint32_t a) const {
    a &= 0x1FFFE;
    if (a >= kPalBytes) return 0;
    return (uint32_t)(pal[a] | pal[a + 1] << 8);
  }
};

// Block words take 2 bytes for each 4 bytes of texels, hence the halved offset. Base 0x1000 gives
// 0x20800; base 0x40000 gives 0x30000.
uint32_t BlockWords(uint32_t base) { return 0x20000 + ((base & 0x1FFFF) >> 1) + ((base & 0x40000) ? 0x10000 : 0); }

// Paletted formats: the code a texel's bits give (the index, or the whole
// byte where alpha shares it) and the texel a code stands for.
uint32_t Code(const Slots &m, int fmt, uint32_t base, uint32_t i) {
  switch (fmt) {
  case 2: return m.Byte(base + i / 4) >> ((i & 3) * 2) & 3;
  case 3: return m.Byte(base + i / 2) >> ((i & 1) * 4) & 15;
  default: return m.Byte(base + i);
  }
}

uint32_t FromCode(const Slots &m, int fmt, uint32_t tp, uint32_t pb, uint32_t v) {
  const bool c0 = (tp & 0x20000000u) != 0;
  switch (fmt) {
  case 1: {
    // Three alpha bits are spread over 0 to 31: 7 gives 28 + 3 = 31, 4 gives 16 + 2 = 18.
    const uint32_t a = v >> 5;
    return Rgb(m.Pal(pb * 16 + (v & 31) * 2), a * 4 + a / 2);
  }
  // This palette base steps by 8 bytes, the others by 16. Code 0 is transparent when bit 29 of
  // texparam is set.
  case 2: return Rgb(m.Pal(pb * 8 + v * 2), c0 && v == 0 ? 0 : 31);
  case 6: return Rgb(m.Pal(pb * 16 + (v & 7) * 2), v >> 3);
  default: return Rgb(m.Pal(pb * 16 + v * 2), c0 && v == 0 ? 0 : 31);
  }
}

bool Paletted(int fmt) { return fmt >= 1 && fmt <= 6 && fmt != 5; }

uint32_t Texel(const Slots &m, uint32_t tp, uint32_t pb, int x, int y, int w) {
  const int fmt = Fmt(tp);
  const uint32_t i = (uint32_t)(y * w + x), base = (tp & 0xFFFF) * 8;
  if (Paletted(fmt)) return FromCode(m, fmt, tp, pb, Code(m, fmt, base, i));
  if (fmt == 7) {
    const uint32_t c = m.Half(base + i * 2);
    return Rgb(c, (c & 0x8000) ? 31 : 0);
  }
  const uint32_t blk = (uint32_t)((y >> 2) * (w >> 2) + (x >> 2));
  const uint32_t v = m.Byte(base + blk * 4 + (uint32_t)(y & 3)) >> ((uint32_t)(x & 3) * 2) & 3;
  const uint32_t pw = m.Half(BlockWords(base) + blk * 2);
  // The block word's low 14 bits place its palette in steps of 4 bytes; the top two choose the
  // mode. In modes 0 and 1 code 3 is transparent, mode 2 reads four colours, and modes 1 and 3 mix
  // theirs from the first two.
  const uint32_t off = pb * 16 + (pw & 0x3FFF) * 4, mode = pw >> 14;
  if (mode == 0 || mode == 2) {
    if (mode == 0 && v == 3) return 0;
    return Rgb(m.Pal(off + v * 2), 31);
  }
  if (v < 2) return Rgb(m.Pal(off + v * 2), 31);
  if (mode == 1 && v == 3) return 0;
  const uint32_t a = m.Pal(off), b = m.Pal(off + 2);
  uint32_t out[3];
  for (int ch = 0; ch < 3; ch++) {
    // Mixing is done on the 5-bit channels, before widening: 31 and 0 at 5 to 3 give 155 / 8 = 19,
    // then 39.
    const uint32_t ca = a >> (5 * ch) & 31, cb = b >> (5 * ch) & 31;
    out[ch] = W6(mode == 1 ? (ca + cb) / 2 : v == 2 ? (5 * ca + 3 * cb) / 8 : (3 * ca + 5 * cb) / 8);
  }
  return Pack(out[0], out[1], out[2], 31);
}

void Range(uint32_t *r, uint32_t b, uint32_t e, uint32_t limit, uint32_t slack) {
  // Reads wrap at the limit, so a range passing it would come in two parts; it is widened to
  // everything instead. A texture range 0x7FFF0 to 0x80010 becomes 0 to 0x80000.
  if (e >= limit + slack) b = 0, e = limit;
  r[0] = b;
  r[1] = e < limit ? e : limit;
}

// Whether any 512-byte piece of [b, e) is dirty.
bool Dirty(const uint8_t *flags, uint32_t b, uint32_t e) {
  for (uint32_t p = b / kPiece; p * kPiece < e; p++)
    if (flags[p]) return true;
  return false;
}

int PopCount(uint32_t v) { return __builtin_popcount(v); }

bool GrowArray(void **a, int32_t *cap, int32_t need, size_t size, int32_t start) {
  // Capacity doubles from start until need fits. When realloc fails, the array and its capacity
  // are left as they were, so the caller can go on with the old ones.
  if (need <= *cap) return true;
  int64_t n = *cap ? *cap : start;
  while (n < need) n *= 2;
  void *p = realloc(*a, (size_t)n * size);
  if (!p) return false;
  *a = p;
  *cap = (int32_t)n;
  return true;
}

uint64_t LayerBytes(int side, int mips) {
  // A full mip chain adds close to a third: side 32 counts as 5461 bytes, while its levels add up
  // to 5460.
  const uint64_t b = (uint64_t)side * side * 4;
  return mips ? b * 4 / 3 : b;
}

int Log2(int v) {
  int n = 0;
  while ((1 << (n + 1)) <= v) n++;
  return n;
}

// size must be a power of two, since the mask stands in for a remainder.
uint32_t IndexSlot(uint64_t key, int32_t size) { return (uint32_t)((key * 0x9E3779B185EBCA87ull) >> 40) & (uint32_t)(size - 1); }

bool Rehash(G12Core *c, int32_t size) {
  int32_t *ix = static_cast<int32_t *>(malloc((size_t)size * sizeof(int32_t)));
  if (!ix) return false;
  for (int32_t i = 0; i < size; i++) ix[i] = -1;
  for (int32_t e = 0; e < c->entryCount; e++) {
    G12Entry &x = c->entries[e];
    // A dead entry's next belongs to the free list, so relinking it here would break that list.
    if (!x.live) continue;
    const uint32_t s = IndexSlot(x.key, size);
    x.next = ix[s];
    ix[s] = e;
  }
  free(c->index);
  c->index = ix;
  c->indexSize = size;
  return true;
}

int32_t Find(const G12Core *c, uint64_t key) {
  for (int32_t e = c->index[IndexSlot(key, c->indexSize)]; e >= 0; e = c->entries[e].next)
    if (c->entries[e].key == key) return e;
  return -1;
}

void Unlink(G12Core *c, int32_t e) {
  // p points at the link itself, so the head of a chain and an entry further along are removed the
  // same way.
  int32_t *p = &c->index[IndexSlot(c->entries[e].key, c->indexSize)];
  while (*p >= 0 && *p != e) p = &c->entries[*p].next;
  if (*p == e) *p = c->entries[e].next;
}

// A new entry for key; -1 when memory runs out.
int32_t Add(G12Core *c, uint64_t key, uint32_t tp, uint32_t pb) {
  // The index doubles before it gets more than half full, which keeps chains short: with 1024
  // slots that happens on adding the 512th entry.
  if (2 * (c->liveCount + 1) + 2 > c->indexSize && !Rehash(c, c->indexSize * 2)) return -1;
  int32_t e = c->freeEntry;
  if (e >= 0) {
    c->freeEntry = c->entries[e].next;
  } else {
    if (c->entryCount + 1 > c->entryCap) {
      int32_t cap = c->entryCap, keptCap = c->entryCap;
      // kept runs parallel to entries, by the same number, and grows first. entryCap moves on only
      // when both have grown.
      if (!GrowArray(reinterpret_cast<void **>(&c->kept), &keptCap, c->entryCount + 1, sizeof(G12Kept), 256))
        return -1;
      if (!GrowArray(reinterpret_cast<void **>(&c->entries), &cap, c->entryCount + 1, sizeof(G12Entry), 256))
        return -1;
      c->entryCap = cap;
    }
    e = c->entryCount++;
  }
  // entries may just have moved, so a reference taken before Add is no longer valid.
  G12Entry &x = c->entries[e];
  memset(&x, 0, sizeof x);
  x.key = key;
  x.texparam = tp;
  x.pltt = (uint16_t)(pb & 0x1FFF);
  x.live = 1;
  // 0xFFFF means no layer; layer counts are held to 65535, so the highest real number is 65534.
  x.layer = 0xFFFF;
  x.side = (uint16_t)g12_tc_layer_size(tp);
  x.state = x.side ? G12_DECODE : G12_BIG;
  x.bucket = (uint8_t)(x.side ? g12_tc_bucket(x.side) : 0);
  G12Ranges r;
  g12_tc_ranges(tp, pb, nullptr, &r);
  x.tex0 = r.tex[0], x.tex1 = r.tex[1], x.tex2 = r.blocks[0], x.tex3 = r.blocks[1];
  x.pal0 = r.pal[0], x.pal1 = r.pal[1];
  const uint32_t s = IndexSlot(key, c->indexSize);
  x.next = c->index[s];
  c->index[s] = e;
  c->liveCount++;
  return e;
}

// The content hash over the core's copies; small palettes are kept instead.
void Remember(G12Core *c, G12Entry &x, const Slots &m) {
  // Each part's hash is the seed of the next, so one number stands for texels, block words and a
  // large palette. A palette of up to 512 bytes is copied to kept, where KeptSame can compare it
  // without hashing.
  uint64_t h = XXH64(m.tex + x.tex0, x.tex1 - x.tex0, 0);
  if (x.tex3 > x.tex2) h = XXH64(m.tex + x.tex2, x.tex3 - x.tex2, h ^ 1);
  const uint32_t pe = x.pal1 < kPalBytes ? x.pal1 : kPalBytes, pb = x.pal0 < pe ? x.pal0 : pe;
  x.keptLen = 0;
  if (x.pal1 > x.pal0 && x.pal1 - x.pal0 <= 512) {
    x.keptLen = (uint16_t)(x.pal1 - x.pal0);
    uint8_t *kept = c->kept[&x - c->entries].bytes;
    memset(kept, 0, sizeof(G12Kept));
    memcpy(kept, c->pal + pb, pe - pb);
  } else if (pe > pb) {
    h = XXH64(m.pal + pb, pe - pb, h ^ 2);
  }
  x.hash = h;
}

bool KeptSame(const G12Core *c, const G12Entry &x) {
  const uint32_t pe = x.pal1 < kPalBytes ? x.pal1 : kPalBytes, pb = x.pal0 < pe ? x.pal0 : pe;
  return memcmp(c->kept[&x - c->entries].bytes, c->pal + pb, pe - pb) == 0;
}

void FreeLayer(G12Core *c, G12Entry &x) {
  if (x.layer == 0xFFFF) return;
  // The number goes on the free stack for TakeLayer to hand out again. Clearing the owner keeps
  // GrowBucket and eviction from taking this entry for the layer's holder.
  G12Bucket &b = c->bucket[x.bucket];
  b.owner[x.layer] = -1;
  b.freeStack[b.freeCount++] = x.layer;
  x.layer = 0xFFFF;
}

uint64_t AllBytes(const G12Core *c, int except, int32_t layers) {
  uint64_t t = 0;
  // With except at -1 this is the present total; GrowBucket passes its bucket and a trial count to
  // price a growth beforehand.
  for (int b = 0; b < (int)G12_BUCKETS; b++)
    t += LayerBytes(32 << b, c->config.mips) * (uint64_t)(b == except ? layers : c->bucket[b].layers);
  return t;
}

bool Stage(G12Core *c, size_t need) {
  if (need <= c->stagingCap) return true;
  void *p = realloc(c->staging, need * 2);
  if (!p) return false;
  c->staging = static_cast<uint8_t *>(p);
  c->stagingCap = need * 2;
  return true;
}

// Decodes x into its layer and appends the upload.
bool Decode(G12Core *c, int32_t e, const Slots &m) {
  G12Entry &x = c->entries[e];
  const int side = x.side;
  G12Ranges r;
  g12_tc_decode(m.tex, m.pal, x.texparam, x.pltt, c->image, &r);
  // Taken from the same copies the pixels were decoded from, so later comparisons are against
  // exactly what the layer shows.
  Remember(c, x, m);
  const int w = g12_tc_width(x.texparam), h = g12_tc_height(x.texparam);
  if (c->config.check) x.imageHash = XXH64(c->image, (size_t)w * h * 4, 0);
  g12_tc_layout(c->image, x.texparam, c->scratch, side);
  const int mips = c->config.mips;
  if (mips) g12_tc_fill(c->scratch, side);
  const size_t l0 = (size_t)side * side * 4, bytes = l0 + (mips ? g12_tc_mips_size(side) : 0);
  // Both arrays are made large enough before anything is counted, so a failure leaves no
  // half-written upload behind.
  if (!GrowArray(reinterpret_cast<void **>(&c->uploads), &c->uploadCap, c->uploadCount + 1, sizeof(G12Upload), 64) ||
      !Stage(c, c->stagingSize + bytes))
    return false;
  uint8_t *out = c->staging + c->stagingSize;
  for (size_t i = 0; i < (size_t)side * side; i++) {
    const uint32_t v = g12_tc_rgba8(c->scratch[i]);
    memcpy(out + i * 4, &v, 4);
  }
  const int fmt = Fmt(x.texparam);
  // These formats have alpha fully on or off, and plain averaging would thin a cut-out away in the
  // smaller levels; hard makes g12_tc_mips keep the covered share.
  const bool hard = ((fmt >= 2 && fmt <= 4) && (x.texparam & 0x20000000u)) || fmt == 5 || fmt == 7;
  if (mips) g12_tc_mips(out, side, hard, out + l0);
  G12Upload &u = c->uploads[c->uploadCount++];
  u.bucket = x.bucket;
  u.levels = (uint8_t)(mips ? Log2(side) + 1 : 1);
  u.layer = x.layer;
  u.side = (uint16_t)side;
  u.reserved = 0;
  u.offset = (uint32_t)c->stagingSize;
  c->stagingSize += bytes;
  x.state = G12_RESIDENT;
  x.decoded = c->frame;
  c->stats.dec++;
  c->stats.decTexels += (uint32_t)(side * side);
  c->stats.up++;
  return true;
}

// Grows bucket b within the budget; false when no growth fits.
bool GrowBucket(G12Core *c, int b, const Slots &m) {
  G12Bucket &k = c->bucket[b];
  const int64_t cap = c->config.maxLayers < 65535 ? c->config.maxLayers : 65535;
  // Doubles, or starts at kFirstLayers, then steps down one layer at a time until all buckets
  // together fit the budget.
  int64_t n = k.layers ? (int64_t)k.layers * 2 : kFirstLayers[b];
  if (n > cap) n = cap;
  const uint64_t budget = (uint64_t)c->config.budgetMb << 20;
  while (n > k.layers && AllBytes(c, b, (int32_t)n) > budget) n--;
  if (n <= k.layers) return false;
  // Each array is stored as soon as it has grown, since realloc may have freed the old block;
  // layers is raised only after both succeeded.
  int32_t *owner = static_cast<int32_t *>(realloc(k.owner, (size_t)n * sizeof(int32_t)));
  if (!owner) return false;
  k.owner = owner;
  uint16_t *st = static_cast<uint16_t *>(realloc(k.freeStack, (size_t)n * sizeof(uint16_t)));
  if (!st) return false;
  k.freeStack = st;
  for (int64_t i = k.layers; i < n; i++) k.owner[i] = -1;
  k.layers = (int32_t)n;
  c->grown[b] = k.layers;
  c->stats.grow++;
  // The GL array is made anew: every resident layer is sent again.
  for (int32_t i = 0; i < k.used; i++) {
    const int32_t e = k.owner[i];
    // Entries decoded in this frame are skipped: their upload is already in the list and goes into
    // the same queue node as the growth.
    if (e >= 0 && c->entries[e].state == G12_RESIDENT && c->entries[e].decoded != c->frame) Decode(c, e, m);
  }
  return true;
}

bool TakeLayer(G12Core *c, int32_t e, const Slots &m) {
  G12Entry &x = c->entries[e];
  G12Bucket &k = c->bucket[x.bucket];
  int32_t layer = -1;
  // In order: a freed layer, one not used yet, a growth of the bucket, then the layer of the entry
  // unseen the longest, provided that is at least 120 frames. Returning false leaves the entry
  // without a layer.
  if (k.freeCount) layer = k.freeStack[--k.freeCount];
  else if (k.used < k.layers || GrowBucket(c, x.bucket, m)) layer = k.used++;
  else {
    int32_t best = -1;
    for (int32_t i = 0; i < k.used; i++) {
      const int32_t o = k.owner[i];
      if (o < 0 || c->frame - c->entries[o].lastSeen < kEvictAge) continue;
      if (best < 0 || c->entries[o].lastSeen < c->entries[k.owner[best]].lastSeen) best = i;
    }
    if (best < 0) return false;
    G12Entry &old = c->entries[k.owner[best]];
    // The evicted entry is kept and goes back to waiting, so that its next meeting decodes it
    // again.
    if (old.state == G12_RESIDENT) old.state = G12_DECODE;
    old.layer = 0xFFFF;
    layer = best;
    c->stats.evict++;
  }
  k.owner[layer] = e;
  x.layer = (uint16_t)layer;
  return true;
}

void Check(G12Core *c, const G12Entry &x, const Slots &m, FILE *out) {
  g12_tc_decode(m.tex, m.pal, x.texparam, x.pltt, c->scratch, nullptr);
  const int w = g12_tc_width(x.texparam), h = g12_tc_height(x.texparam);
  if (XXH64(c->scratch, (size_t)w * h * 4, 0) == x.imageHash || c->checkLines >= 4) return;
  c->checkLines++;
  fprintf(out, "TCCHECK f%u: stale texture tp %08x pltt %x (layer %d of bucket %d)\n", c->frame, x.texparam,
          x.pltt, x.layer, x.bucket);
}

// Steps 4 to 7 of an entry's first meeting in a frame.
void Meet(G12Core *c, int32_t e, const Slots &m, FILE *checkOut) {
  G12Entry &x = c->entries[e];
  // lastSeen 0 means never met; g12_frame counts up before the first meeting, so frame numbers
  // begin at 1.
  const bool earlier = x.lastSeen != 0;
  const uint32_t gap = c->frame - x.shifted;
  // One bit per frame, bit 0 the present one, set when the texture changed. A gap of 3 frames
  // turns 1 into 8; from 16 on nothing is left of it.
  x.history = gap >= 16 ? 0 : (uint16_t)(x.history << gap);
  x.shifted = c->frame;
  x.lastSeen = c->frame;
  G12Stats &s = c->stats;
  s.textures++;
  if (x.state == G12_BIG) {
    s.big++;
    return;
  }
  s.cls[x.bucket]++;
  s.setBytes += (double)LayerBytes(x.side, c->config.mips);
  if (!earlier) s.fresh++;
  // Nothing changed anywhere: every texture is as it was.
  const bool anyDirty = s.dirtyTex || s.dirtyPal;
  if (!anyDirty && x.state == G12_RESIDENT && earlier) {
    s.hit++;
    if (c->config.check && x.decoded != c->frame) Check(c, x, m, checkOut);
  } else if ((x.state == G12_RESIDENT || x.state == G12_VOLATILE) && earlier) {
    const bool texClean = !Dirty(c->dirtyTex, x.tex0, x.tex1) && !Dirty(c->dirtyTex, x.tex2, x.tex3);
    const uint32_t pe = x.pal1 < kPalBytes ? x.pal1 : kPalBytes;
    const bool palDirty = x.pal0 < pe && Dirty(c->dirtyPal, x.pal0, pe);
    bool changed = false;
    // From cheap to costly: clean pieces settle it at once; a small palette that differs is a
    // change without hashing; the same small palette over clean texels is no change; the rest is
    // hashed anew.
    if (texClean && !palDirty) {
      changed = false;
    } else if (x.keptLen && palDirty && !KeptSame(c, x)) {
      changed = true;
    } else if (x.keptLen && texClean) {
      s.keptDirect++;
    } else {
      const uint64_t old = x.hash;
      Remember(c, x, m);
      changed = x.hash != old;
      if (!changed) s.keptHash++;
    }
    // For a palette change found directly, hash and kept are brought up to date here, or the next
    // dirty palette would be compared with old bytes.
    if (changed) Remember(c, x, m);
    if (changed) {
      x.history |= 1;
      x.changes++;
      s.chg++;
      // Eight changes within 16 frames make a texture volatile: its layer is given up and it is
      // not decoded for at least 120 frames.
      if (PopCount(x.history) > 7) {
        if (x.state == G12_RESIDENT) FreeLayer(c, x);
        x.state = G12_VOLATILE;
        x.volEnd = c->frame + kQuarantine;
      } else if (x.state == G12_RESIDENT) {
        x.state = G12_DECODE;
      }
    } else if (x.state == G12_RESIDENT) {
      s.hit++;
      if (c->config.check && x.decoded != c->frame) Check(c, x, m, checkOut);
    }
  }
  // The difference is taken as signed so that the test still holds when the frame counter wraps.
  if (x.state == G12_VOLATILE && (int32_t)(c->frame - x.volEnd) >= 0) {
    if (PopCount(x.history) < 8) x.state = G12_DECODE;
    else x.volEnd += kQuarantine;
  }
  if (x.state == G12_VOLATILE) s.vol++;
  if (x.state != G12_DECODE) return;
  // Steps 8 and 9: a layer, then the decode within the frame's budget.
  if (x.layer == 0xFFFF && !TakeLayer(c, e, m)) {
    s.noroom++;
    return;
  }
  const int64_t texels = (int64_t)x.side * x.side;
  // The first decode of a frame goes ahead whatever its size, or a layer larger than the whole
  // budget would wait for ever. The default of 262144 texels is one layer of side 512 or 256 of
  // side 32.
  if (c->decodedAny && c->decodeLeft < texels) {
    x.pending = 1;
    s.pend++;
    return;
  }
  c->decodeLeft = c->decodeLeft > texels ? c->decodeLeft - texels : 0;
  c->decodedAny = 1;
  if (!Decode(c, e, m)) x.pending = 1;
}

// Fills the holes' colour channels (bytes 0 to 2) from their neighbours:
// up to 8 rounds of frontiers, then the mean of all solid texels.
void FillHoles(uint8_t *px, int side, std::vector<uint8_t> &mark) {
  // mark is 0 for a hole, 1 for a solid texel and 2 for a hole filled on the way. Alpha is left
  // alone, so filled holes stay transparent; what changes is the colour that filtering pulls in at
  // their borders.
  const int n = side * side;
  int solid = 0;
  for (int i = 0; i < n; i++) solid += mark[i] == 1;
  if (solid == 0 || solid == n) return;
  // Neighbours wrap round the sides, as the layer does when it repeats; adding side first keeps -1
  // from giving a negative remainder.
  auto at = [side](int x, int y) { return ((y + side) % side) * side + (x + side) % side; };
  std::vector<int> front, next;
  std::vector<uint8_t> queued(n, 0);
  for (int i = 0; i < n; i++) {
    if (mark[i]) continue;
    const int x = i % side, y = i / side;
    for (int d = 0; d < 9 && !queued[i]; d++)
      if (d != 4 && mark[at(x + d % 3 - 1, y + d / 3 - 1)] == 1) queued[i] = 1, front.push_back(i);
  }
  std::vector<uint8_t> colour;
  for (int round = 0; round < 8 && !front.empty(); round++) {
    // Colours are collected first and written after the whole frontier is read, so the result does
    // not depend on the order of texels in a round.
    colour.assign(front.size() * 3, 0);
    for (size_t f = 0; f < front.size(); f++) {
      const int x = front[f] % side, y = front[f] / side;
      uint32_t sum[3] = {0, 0, 0}, k = 0;
      for (int d = 0; d < 9; d++) {
        const int j = at(x + d % 3 - 1, y + d / 3 - 1);
        if (d == 4 || !mark[j]) continue;
        for (int ch = 0; ch < 3; ch++) sum[ch] += px[j * 4 + ch];
        k++;
      }
      for (int ch = 0; ch < 3; ch++) colour[f * 3 + ch] = (uint8_t)(k ? (sum[ch] + k / 2) / k : 0);
    }
    for (size_t f = 0; f < front.size(); f++) {
      for (int ch = 0; ch < 3; ch++) px[front[f] * 4 + ch] = colour[f * 3 + ch];
      // 2 counts as a neighbour in the next round but stays out of the final mean, which takes
      // only texels marked 1.
      mark[front[f]] = 2;
    }
    next.clear();
    for (int i : front) {
      const int x = i % side, y = i / side;
      for (int d = 0; d < 9; d++) {
        const int j = at(x + d % 3 - 1, y + d / 3 - 1);
        if (!mark[j] && !queued[j]) queued[j] = 1, next.push_back(j);
      }
    }
    front.swap(next);
  }
  uint64_t sum[3] = {0, 0, 0};
  for (int i = 0; i < n; i++)
    if (mark[i] == 1)
      for (int ch = 0; ch < 3; ch++) sum[ch] += px[i * 4 + ch];
  for (int i = 0; i < n; i++)
    if (!mark[i])
      for (int ch = 0; ch < 3; ch++) px[i * 4 + ch] = (uint8_t)((sum[ch] + (uint64_t)solid / 2) / (uint64_t)solid);
}

int CmpDesc(const void *a, const void *b) {
  const double x = *static_cast<const double *>(a), y = *static_cast<const double *>(b);
  return x < y ? 1 : x > y ? -1 : 0;
}

} // namespace

void g12_tc_fill(uint32_t *layer, int side) {
  std::vector<uint8_t> mark((size_t)side * side);
  // The top byte is alpha. FillHoles sees the words as bytes with red first, which needs a
  // little-endian host.
  for (size_t i = 0; i < mark.size(); i++) mark[i] = (layer[i] >> 24) ? 1 : 0;
  FillHoles(reinterpret_cast<uint8_t *>(layer), side, mark);
}

size_t g12_tc_mips_size(int side) {
  size_t t = 0;
  for (int s = side / 2; s >= 1; s /= 2) t += (size_t)s * s * 4;
  return t;
}

void g12_tc_mips(const uint8_t *level0, int side, int hard, uint8_t *out) {
  int n0 = side * side, above = 0;
  for (int i = 0; i < n0; i++) above += level0[i * 4 + 3] >= 128;
  // The share of opaque texels the smaller levels are held to; 0 turns the correction off.
  const double cover = hard ? (double)above / n0 : 0;
  std::vector<uint8_t> prev(level0, level0 + (size_t)n0 * 4), cur;
  std::vector<double> alpha, sorted;
  std::vector<uint8_t> mark;
  for (int s = side / 2; s >= 1; s /= 2) {
    const int n = s * s, ps = s * 2;
    cur.assign((size_t)n * 4, 0);
    alpha.assign(n, 0);
    mark.assign(n, 1);
    for (int y = 0; y < s; y++)
      for (int x = 0; x < s; x++) {
        uint32_t asum = 0, csum[3] = {0, 0, 0};
        for (int d = 0; d < 4; d++) {
          const uint8_t *p = &prev[((size_t)(y * 2 + d / 2) * ps + x * 2 + d % 2) * 4];
          asum += p[3];
          for (int ch = 0; ch < 3; ch++) csum[ch] += p[ch] * (uint32_t)p[3];
        }
        const int i = y * s + x;
        alpha[i] = asum / 4.0;
        cur[i * 4 + 3] = (uint8_t)((asum + 2) / 4);
        // Colours are weighted by alpha, so transparent texels do not tint the mean. Four texels
        // without alpha have no weight to divide by and become a hole for FillHoles.
        if (!asum) {
          mark[i] = 0;
          continue;
        }
        for (int ch = 0; ch < 3; ch++) cur[i * 4 + ch] = (uint8_t)((csum[ch] + asum / 2) / asum);
      }
    FillHoles(cur.data(), s, mark);
    memcpy(out, cur.data(), cur.size());
    if (hard && cover > 0) {
      int target = (int)(cover * n + 0.5), count = 0;
      // At least one texel stays opaque: a cover of 0.25 on the 1 x 1 level rounds to 0 and is
      // raised to 1.
      target = target < 1 ? 1 : target > n ? n : target;
      for (int i = 0; i < n; i++) count += cur[i * 4 + 3] >= 128;
      if (count != target) {
        sorted = alpha;
        qsort(sorted.data(), sorted.size(), sizeof(double), CmpDesc);
        int best = -1;
        for (int u = 1; u <= n; u++) {
          // A scale cannot separate equal alphas, so a count u is possible only where the sorted
          // values step down after it. Of those the nearest to target wins, the larger one on a
          // tie.
          if (!(sorted[u - 1] > 0) || (u < n && sorted[u] == sorted[u - 1])) continue;
          if (best < 0 || abs(u - target) <= abs(best - target)) best = u;
        }
        if (best > 0) {
          const double hi = 127.5 / sorted[best - 1];
          const double lo = best == n || sorted[best] == 0 ? 512.0 : 127.5 / sorted[best];
          // Lies between the scale that lifts the last wanted texel to 127.5 and the one that
          // would lift the next: alphas 100 and 50 give 1.275 and 2.55, so f is about 1.80 and
          // they become 180 and 90.
          const double f = sqrt(hi * lo);
          for (int i = 0; i < n; i++) {
            const double v = alpha[i] * f + 0.5;
            // Only out gets the scaled alpha; cur keeps the plain mean, and the next level is
            // averaged from that.
            out[i * 4 + 3] = (uint8_t)(v > 255 ? 255 : v);
          }
        }
      }
    }
    out += cur.size();
    prev.swap(cur);
  }
}

uint64_t g12_key(uint32_t tp, uint32_t pb) {
  const int fmt = Fmt(tp);
  if (fmt == 0) return 0;
  // Bits 30 and 31 are dropped, bit 29 counts only for formats 2 to 4, and the palette is left out
  // for format 7, so polygons that differ there share an entry. A real key has format bits set and
  // cannot be 0.
  uint64_t k = tp & 0x1FFFFFFFu;
  if (fmt >= 2 && fmt <= 4) k |= tp & 0x20000000u;
  if (fmt != 7) k |= (uint64_t)(pb & 0x1FFF) << 32;
  return k;
}

int g12_tc_width(uint32_t tp) { return Fmt(tp) ? 8 << (tp >> 20 & 7) : 0; }
int g12_tc_height(uint32_t tp) { return Fmt(tp) ? 8 << (tp >> 23 & 7) : 0; }

int g12_tc_layer_size(uint32_t tp) {
  if (!Fmt(tp)) return 0;
  int w = g12_tc_width(tp), h = g12_tc_height(tp);
  // An axis that clamps or mirrors needs twice its size to wrap as a repeat.
  if (!(tp & 0x10000) || (tp & 0x40000)) w *= 2;
  if (!(tp & 0x20000) || (tp & 0x80000)) h *= 2;
  const int side = w > h ? w : h;
  // 0 makes the entry G12_BIG. A texture 64 wide and clamped needs 128; one 512 wide and clamped
  // needs 1024 and gets no layer.
  if (side >= 520) return 0;
  if (side < 40) return 32;
  int b = 32;
  while (b < side) b *= 2;
  return b;
}

int g12_tc_bucket(int side) {
  int b = 0;
  while (b < 4 && (32 << b) < side) b++;
  return b;
}

void g12_tc_ranges(uint32_t tp, uint32_t pb, const uint8_t *texture_bytes, G12Ranges *r) {
  memset(r, 0, sizeof *r);
  const int fmt = Fmt(tp);
  if (!fmt) return;
  static const uint32_t kBits[8] = {0, 8, 2, 4, 8, 2, 8, 16};
  const uint32_t w = (uint32_t)g12_tc_width(tp), h = (uint32_t)g12_tc_height(tp), base = (tp & 0xFFFF) * 8;
  Range(r->tex, base, base + w * h * kBits[fmt] / 8, kTexEnd, 8);
  pb &= 0x1FFF;
  const uint32_t o = pb * 16;
  switch (fmt) {
  case 1: Range(r->pal, o, o + 64, kPalWrap, 1); break;
  case 2: Range(r->pal, pb * 8, pb * 8 + 8, kPalWrap, 1); break;
  case 3: Range(r->pal, o, o + 32, kPalWrap, 1); break;
  case 4: Range(r->pal, o, o + 512, kPalWrap, 1); break;
  case 6: Range(r->pal, o, o + 16, kPalWrap, 1); break;
  default: break;
  }
  if (fmt != 5) return;
  const uint32_t words = BlockWords(base), blocks = (w / 4) * (h / 4);
  Range(r->blocks, words, words + blocks * 2, kTexEnd, 1);
  if (!texture_bytes) {
    // Without the bytes the block offsets are unknown: the whole range.
    r->pal[0] = 0, r->pal[1] = kPalWrap;
    return;
  }
  uint32_t lo = 0xFFFFFFFF, hi = 0;
  for (uint32_t i = 0; i < blocks; i++) {
    const uint32_t a = (words + i * 2) & 0x7FFFE;
    const uint32_t pw = (uint32_t)(texture_bytes[a] | texture_bytes[a + 1] << 8);
    const uint32_t off = o + (pw & 0x3FFF) * 4;
    lo = off < lo ? off : lo;
    hi = off > hi ? off : hi;
  }
  // A block may read four colours, 8 bytes from its offset, hence hi + 8. An offset above 0x1FFF8
  // would reach past the wrap, so the whole range is taken.
  if (hi > 0x1FFF8) r->pal[0] = 0, r->pal[1] = kPalWrap;
  else r->pal[0] = lo, r->pal[1] = hi + 8;
}

void g12_tc_decode(const uint8_t *tb, const uint8_t *pbytes, uint32_t tp, uint32_t pb, uint32_t *image,
                   G12Ranges *ranges) {
  if (ranges) g12_tc_ranges(tp, pb, tb, ranges);
  const int w = g12_tc_width(tp), h = g12_tc_height(tp);
  const Slots m{tb, pbytes};
  pb &= 0x1FFF;
  const int fmt = Fmt(tp);
  if (Paletted(fmt)) {
    // Each code decoded once, then looked up.
    uint32_t lut[256];
    const uint32_t codes = fmt == 2 ? 4 : fmt == 3 ? 16 : 256, base = (tp & 0xFFFF) * 8;
    for (uint32_t v = 0; v < codes; v++) lut[v] = FromCode(m, fmt, tp, pb, v);
    const uint32_t n = (uint32_t)(w * h);
    for (uint32_t i = 0; i < n; i++) image[i] = lut[Code(m, fmt, base, i)];
    return;
  }
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) image[y * w + x] = Texel(m, tp, pb, x, y, w);
}

void g12_tc_layout(const uint32_t *image, uint32_t tp, uint32_t *layer, int side) {
  const int w = g12_tc_width(tp), h = g12_tc_height(tp);
  auto axis = [side](int v, int c, bool rep, bool flip) {
    if (rep) {
      // c is a power of two, so the mask gives the remainder. Mirrored, odd repeats run backwards:
      // with c 8, position 9 gives m 1 and then 6.
      int m = v & (c - 1);
      if (flip && (v & c)) m = c - 1 - m;
      return m;
    }
    // The spare part is split between both borders: with c 32 and side 64, 32 to 47 repeat the
    // last texel and 48 to 63 the first, which lies just before texel 0 once the layer wraps.
    return v < c ? v : v < c + (side - c) / 2 ? c - 1 : 0;
  };
  int u[512], vv[512];
  for (int i = 0; i < side; i++) {
    u[i] = axis(i, w, tp & 0x10000, tp & 0x40000);
    vv[i] = axis(i, h, tp & 0x20000, tp & 0x80000);
  }
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) layer[y * side + x] = image[vv[y] * w + u[x]];
}

uint32_t g12_tc_rgba8(uint32_t t) {
  static const struct Tables {
    uint8_t c[256], a[256];
    Tables() {
      // Scaled with rounding so that the full range is met: 63 gives 255 for colour, 31 gives 255
      // for alpha.
      for (uint32_t v = 0; v < 256; v++) c[v] = (uint8_t)((v * 255 + 31) / 63), a[v] = (uint8_t)((v * 255 + 15) / 31);
    }
  } k;
  return k.c[t & 0xFF] | (uint32_t)k.c[t >> 8 & 0xFF] << 8 | (uint32_t)k.c[t >> 16 & 0xFF] << 16 |
         (uint32_t)k.a[t >> 24] << 24;
}

uint32_t g12_tcf_find(const GpuTcFrame *f, uint64_t key) {
  if (!key || !f->count) return 0;
  // Probing starts at the same hash as in g12_tcf_put and may stop at the first empty key, since
  // keys are not removed one by one. 0 can mean absent because gpu_texcache_polys stores values
  // with bit 0 set.
  for (uint32_t i = 0, s = (uint32_t)((key * 0x779B97F4A7C15ull) >> 40) & 0xFFF; i < G12_TCF_SLOTS;
       i++, s = (s + 1) & 0xFFF) {
    if (f->keys[s] == key) return f->values[s];
    if (!f->keys[s]) return 0;
  }
  return 0;
}

void g12_tcf_put(GpuTcFrame *f, uint64_t key, uint32_t value) {
  // One slot stays empty, or the probe loop below would have no end for a new key in a full table.
  if (!key || f->count >= G12_TCF_SLOTS - 1) return;
  for (uint32_t s = (uint32_t)((key * 0x779B97F4A7C15ull) >> 40) & 0xFFF;; s = (s + 1) & 0xFFF) {
    if (f->keys[s] == key) return;
    if (!f->keys[s]) {
      f->keys[s] = key;
      f->values[s] = value;
      f->count++;
      return;
    }
  }
}

G12Core *g12_create(const G12Config *config) {
  G12Core *c = static_cast<G12Core *>(calloc(1, sizeof(G12Core)));
  if (!c) return nullptr;
  c->config = *config;
  if (c->config.budgetMb <= 0) c->config.budgetMb = 128;
  if (c->config.decodeTexels <= 0) c->config.decodeTexels = 262144;
  if (c->config.maxLayers <= 0) c->config.maxLayers = 256;
  if (c->config.maxLayers > 65535) c->config.maxLayers = 65535;
  // Large enough for the entries that get decoded, as those needing a side over 512 are G12_BIG
  // and stop early in Meet.
  c->image = static_cast<uint32_t *>(malloc(512 * 512 * 4));
  c->scratch = static_cast<uint32_t *>(malloc(512 * 512 * 4));
  c->freeEntry = -1;
  if (!c->image || !c->scratch || !Rehash(c, 1024)) {
    g12_destroy(c);
    return nullptr;
  }
  return c;
}

void g12_reset(G12Core *c) {
  free(c->entries);
  free(c->kept);
  c->entries = nullptr;
  c->kept = nullptr;
  // Counts go to 0 before Rehash runs, which then builds an empty index instead of walking freed
  // entries.
  c->entryCap = c->entryCount = c->liveCount = 0;
  c->freeEntry = -1;
  for (G12Bucket &b : c->bucket) {
    free(b.owner);
    free(b.freeStack);
    b = G12Bucket{};
  }
  free(c->uploads);
  c->uploads = nullptr;
  c->uploadCount = c->uploadCap = 0;
  free(c->staging);
  c->staging = nullptr;
  c->stagingSize = c->stagingCap = 0;
  // The next frame copies the slots afresh and takes every piece as dirty. The frame number runs
  // on.
  c->primed = 0;
  c->resultCount = 0;
  Rehash(c, 1024);
}

void g12_destroy(G12Core *c) {
  if (!c) return;
  g12_reset(c);
  free(c->index);
  free(c->image);
  free(c->scratch);
  free(c);
}

namespace {
// Whether [b, e) of the texture slots meets a 16 KiB block whose bit is set
// in a capture mask (bit k: bytes k x 16 KiB up to the next block).
bool MaskMeets(uint32_t mask, uint32_t b, uint32_t e) {
  if (!mask || b >= e) return false;
  for (uint32_t k = b >> 14; k <= (e - 1) >> 14 && k < 32; k++)
    if ((mask >> k) & 1) return true;
  return false;
}
} // namespace

void g12_frame(G12Core *c, const uint8_t *tb, const uint8_t *pbytes, const G12Poly *polys, int count, uint32_t mask,
               FILE *checkOut) {
  memset(&c->stats, 0, sizeof c->stats);
  c->frame++;
  c->uploadCount = 0;
  c->stagingSize = 0;
  c->decodeLeft = c->config.decodeTexels;
  c->decodedAny = 0;
  c->checkLines = 0;
  memset(c->grown, 0, sizeof c->grown);
  G12Stats &s = c->stats;
  // Step 2: which 512-byte pieces changed since the last frame.
  if (!c->primed) {
    memcpy(c->tex, tb, sizeof c->tex);
    memcpy(c->pal, pbytes, sizeof c->pal);
    memset(c->dirtyTex, 1, sizeof c->dirtyTex);
    memset(c->dirtyPal, 1, sizeof c->dirtyPal);
    s.dirtyTex = G12_TEX_PIECES, s.dirtyPal = G12_PAL_PIECES;
    c->primed = 1;
  } else {
    for (uint32_t p = 0; p < G12_TEX_PIECES; p++) {
      const bool d = memcmp(c->tex + p * kPiece, tb + p * kPiece, kPiece) != 0;
      c->dirtyTex[p] = d;
      if (d) memcpy(c->tex + p * kPiece, tb + p * kPiece, kPiece), s.dirtyTex++;
    }
    for (uint32_t p = 0; p < G12_PAL_PIECES; p++) {
      const bool d = memcmp(c->pal + p * kPiece, pbytes + p * kPiece, kPiece) != 0;
      c->dirtyPal[p] = d;
      if (d) memcpy(c->pal + p * kPiece, pbytes + p * kPiece, kPiece), s.dirtyPal++;
    }
  }
  // Decoding reads the core's copies, not the caller's memory, so dirty flags, hashes and pixels
  // belong to the same bytes.
  const Slots m{c->tex, c->pal};
  if (count > (int)G12_MAX_POLYS) count = G12_MAX_POLYS;
  if (count < 0) count = 0;
  s.polys = (uint32_t)count;
  c->resultCount = count;
  for (int i = 0; i < count; i++) {
    c->polyEntry[i] = -1;
    const uint64_t key = g12_key(polys[i].texparam, polys[i].pltt);
    c->polyKey[i] = key;
    if (!key) continue;
    s.textured++;
    int32_t e = Find(c, key);
    if (e < 0) e = Add(c, key, polys[i].texparam, polys[i].pltt);
    c->polyEntry[i] = e;
    if (e < 0) continue;
    G12Entry &x = c->entries[e];
    // Several polygons can share a texture; its entry goes through Meet once per frame.
    if (x.lastSeen == c->frame) continue;
    x.pending = 0;
    // The 4 x 4 format's palette range depends on its block words.
    if (Fmt(x.texparam) == 5) {
      G12Ranges r;
      // This must come before Meet, which tests the palette range for dirty pieces; Add had no
      // block words to go by and set the whole range.
      g12_tc_ranges(x.texparam, x.pltt, c->tex, &r);
      x.pal0 = r.pal[0], x.pal1 = r.pal[1];
    }
    if (MaskMeets(mask, x.tex0, x.tex1) || MaskMeets(mask, x.tex2, x.tex3)) s.cap++;
    Meet(c, e, m, checkOut);
  }
  // Step 10: every polygon's result from its entry's state at the end.
  for (int i = 0; i < count; i++) {
    G12Result &r = c->result[i];
    r = G12Result{-1, 0, 0, 1};
    const int32_t e = c->polyEntry[i];
    if (e < 0) {
      if (c->polyKey[i]) r.status = 2;
      continue;
    }
    const G12Entry &x = c->entries[e];
    if (x.state == G12_RESIDENT && x.layer != 0xFFFF) {
      r = G12Result{(int16_t)x.bucket, x.layer, x.side, 0};
    } else {
      // Status 0 is a layer ready to draw and 1 a polygon without a texture. Here 3 is volatile, 4
      // too big, 5 no layer to be had, and 2 a decode still to come.
      r.status = x.state == G12_VOLATILE ? 3 : x.state == G12_BIG ? 4 : x.pending ? 2 : x.layer == 0xFFFF ? 5 : 2;
    }
  }
  // Step 11: entries without a layer, unseen for long, are dropped.
  if (c->frame % 60 == 0) {
    for (int32_t e = 0; e < c->entryCount; e++) {
      G12Entry &x = c->entries[e];
      if (!x.live || x.layer != 0xFFFF || c->frame - x.lastSeen <= kDropAge) continue;
      // Unlinking comes first because next is about to be reused for the free list.
      Unlink(c, e);
      x.live = 0;
      x.next = c->freeEntry;
      c->freeEntry = e;
      c->liveCount--;
      s.drop++;
    }
  }
  s.live = (uint32_t)c->liveCount;
  for (int b = 0; b < (int)G12_BUCKETS; b++) s.inUse[b] = (uint32_t)(c->bucket[b].used - c->bucket[b].freeCount);
  s.layerBytes = (double)AllBytes(c, -1, 0);
}

int g12_log_line(const G12Core *c, char *out, size_t size) {
  const G12Stats &s = c->stats;
  const double mb = 1024.0 * 1024.0;
  return snprintf(out, size,
                  "TCLOG f%u: polys %u textured %u textures %u (32:%u 64:%u 128:%u 256:%u 512:%u big %u) set %.2f MB; "
                  "vol %u pend %u noroom %u cap %u; hit %u new %u chg %u kept %u/%u; dec %u (%.1fK texels) up %u "
                  "grow %u evict %u drop %u; dirty %u/%u; cache %u entries %u/%u/%u/%u/%u layers %.2f MB",
                  c->frame, s.polys, s.textured, s.textures, s.cls[0], s.cls[1], s.cls[2], s.cls[3], s.cls[4], s.big,
                  s.setBytes / mb, s.vol, s.pend, s.noroom, s.cap, s.hit, s.fresh, s.chg, s.keptDirect, s.keptHash,
                  s.dec, s.decTexels / 1000.0, s.up, s.grow, s.evict, s.drop, s.dirtyTex, s.dirtyPal, s.live,
                  s.inUse[0], s.inUse[1], s.inUse[2], s.inUse[3], s.inUse[4], s.layerBytes / mb);
}

namespace {

// QZPORT_GPU_TCLOG as a decimal period; anything else is said once and is 0.
uint32_t LogPeriod() {
  const char *t = QzOptionText("QZPORT_GPU_TCLOG");
  if (!t || !*t) return 0;
  char *end = nullptr;
  const long v = strtol(t, &end, 10);
  if (*end || v < 0 || v > 0x7FFFFFFF) {
    static std::once_flag said;
    std::call_once(said, [t] { fprintf(stderr, "gpu: QZPORT_GPU_TCLOG=%s: not a frame count; 0 used\n", t); });
    return 0;
  }
  return (uint32_t)v;
}

bool CheckOn() {
  const char *t = QzOptionText("QZPORT_GPU_TCCHECK");
  return t && *t && strcmp(t, "0") != 0;
}

void FreeNode(G12Node *n) {
  free(n->uploads);
  free(n->bytes);
  free(n);
}

// The frame's uploads and growths as a queue node; false when memory runs out.
bool Enqueue(GpuTexCache *t) {
  const G12Core *c = t->core;
  bool grew = false;
  for (int32_t g : c->grown) grew |= g != 0;
  if (!grew && !c->uploadCount) return true;
  G12Node *n = static_cast<G12Node *>(calloc(1, sizeof(G12Node)));
  if (!n) return false;
  n->frame = c->frame;
  memcpy(n->grown, c->grown, sizeof n->grown);
  size_t end = 0;
  for (int32_t i = 0; i < c->uploadCount; i++) {
    const G12Upload &u = c->uploads[i];
    size_t bytes = 0;
    // Adds up the levels as Decode laid them out: side 32 with 6 levels is 5460 bytes.
    for (int l = 0, s = u.side; l < u.levels; l++, s /= 2) bytes += (size_t)s * s * 4;
    end = u.offset + bytes > end ? u.offset + bytes : end;
  }
  if (c->uploadCount) {
    n->uploads = static_cast<G12Upload *>(malloc((size_t)c->uploadCount * sizeof(G12Upload)));
    n->bytes = static_cast<uint8_t *>(malloc(end ? end : 1));
    if (!n->uploads || !n->bytes) {
      FreeNode(n);
      return false;
    }
    // Copied, since the core starts uploads and staging over with the next frame while the node
    // waits in the queue.
    memcpy(n->uploads, c->uploads, (size_t)c->uploadCount * sizeof(G12Upload));
    memcpy(n->bytes, c->staging, end);
    n->uploadCount = c->uploadCount;
    n->byteCount = end;
  }
  // Appending at the tail keeps the nodes in frame order. The queue is shared, so the caller holds
  // the mutex.
  if (t->last) t->last->next = n;
  else t->first = n;
  t->last = n;
  t->queueLength++;
  return true;
}

} // namespace

void g12_queue_clear(GpuTexCache *t) {
  for (G12Node *n = t->first; n;) {
    G12Node *next = n->next;
    FreeNode(n);
    n = next;
  }
  t->first = t->last = nullptr;
  t->queueLength = 0;
}

void g12_restart(GpuTexCache *t) {
  // The uploads still queued are dropped, so the core has to forget its layers too; otherwise it
  // would report textures that were never sent. The new generation tells earlier results from
  // later ones.
  g12_reset(t->core);
  g12_queue_clear(t);
  t->generation++;
  t->glId = 0;
}

GpuTexCache *gpu_texcache_create(const GpuOptions *options) {
  GpuOptions env;
  if (!options) {
    gpu_options_from_env(&env);
    options = &env;
  }
  G12Config cfg{};
  cfg.budgetMb = options->texcache_mb > 0 ? options->texcache_mb : 128;
  cfg.mips = options->texmips ? 1 : 0;
  cfg.check = CheckOn() ? 1 : 0;
  GpuTexCache *t = new (std::nothrow) GpuTexCache();
  if (!t) return nullptr;
  t->core = g12_create(&cfg);
  if (!t->core) {
    delete t;
    return nullptr;
  }
  t->generation = 1;
  t->mips = cfg.mips;
  t->logPeriod = LogPeriod();
  t->log = stderr;
  return t;
}

void gpu_texcache_destroy(GpuTexCache *t) {
  if (!t) return;
  g12_queue_clear(t);
  g12_destroy(t->core);
  delete t;
}

GpuTcFrame *gpu_tcframe_create() { return static_cast<GpuTcFrame *>(calloc(1, sizeof(GpuTcFrame))); }
void gpu_tcframe_destroy(GpuTcFrame *f) { free(f); }

void gpu_texcache_polys(GpuTexCache *t, const uint8_t *tex, const uint8_t *pal, const G12Poly *polys, int count,
                        GpuTcFrame *f) {
  memset(f, 0, sizeof *f);
  std::lock_guard<std::mutex> lock(t->mutex);
  if (t->queueLength >= (int32_t)G12_QUEUE_RESTART) g12_restart(t);
  G12Core *c = t->core;
  g12_frame(c, tex, pal, polys, count, 0, t->log);
  if (!Enqueue(t)) {
    // The core already counts these uploads as resident, so without a node it must start over; the
    // table f stays empty for this frame.
    g12_restart(t);
  } else {
    for (int i = 0; i < c->resultCount; i++) {
      const G12Result &r = c->result[i];
      if (r.status != 0) continue;
      // Bit 0 marks a hit, the bucket starts at bit 1 and the layer at bit 16: bucket 2, layer 5
      // gives 0x50005.
      g12_tcf_put(f, c->polyKey[i], 1u | (uint32_t)r.bucket << 1 | (uint32_t)r.layer << 16);
    }
  }
  // Set after a possible restart, so that f carries the generation its contents belong to.
  f->frame = c->frame;
  f->generation = t->generation;
  t->calls++;
  if (t->logPeriod && t->calls % t->logPeriod == 0) {
    char line[G12_LOG_BYTES];
    g12_log_line(c, line, sizeof line);
    fprintf(t->log, "%s\n", line);
  }
}

void gpu_texcache_frame(GpuTexCache *t, const GpuTexData *td, const vc_frame *c, GpuTcFrame *f) {
  if (!t || !td || !c || !f) return;
  const uint32_t *tw;
  const uint16_t *ph;
  int twc, pwc, serial;
  gpu_texdata_bytes(td, &tw, &twc, &ph, &pwc, &serial);
  // Static storage spares the stack, and thread_local keeps callers on different threads from
  // sharing the array.
  static thread_local G12Poly polys[G12_MAX_POLYS];
  const int n = c->polygonCount < G12_MAX_POLYS ? (int)c->polygonCount : (int)G12_MAX_POLYS;
  for (int i = 0; i < n; i++) {
    const VC_Poly &p = c->polygons[c->order[i] % VC_MAX_POLYGONS];
    polys[i] = G12Poly{p.texParam, p.palBase};
  }
  gpu_texcache_polys(t, reinterpret_cast<const uint8_t *>(tw), reinterpret_cast<const uint8_t *>(ph), polys, n, f);
}
