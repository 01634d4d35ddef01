// The texture cache's worker side on synthetic slots: keys, layer sizes,
// decoding, change detection, budgets, the queue and the per-frame map.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_texcache.h"
#include "testsupport/capture.h"

namespace {

uint32_t Tp(uint32_t addr, int fmt, int sw, int sh, bool repS = true, bool repT = true, bool flipS = false,
            bool flipT = false, bool c0 = false) {
  return (addr / 8) | (repS ? 1u << 16 : 0) | (repT ? 1u << 17 : 0) | (flipS ? 1u << 18 : 0) |
         (flipT ? 1u << 19 : 0) | (uint32_t)sw << 20 | (uint32_t)sh << 23 | (uint32_t)fmt << 26 | (c0 ? 1u << 29 : 0);
}

struct Slots {
  std::vector<uint8_t> tex = std::vector<uint8_t>(512 * 1024), pal = std::vector<uint8_t>(96 * 1024);
};

struct CoreDel {
  void operator()(G12Core *c) const { g12_destroy(c); }
};
using Core = std::unique_ptr<G12Core, CoreDel>;

Core MakeCore(int mb = 0, int mips = 0, int check = 0) {
  G12Config cfg{};
  cfg.budgetMb = mb;
  cfg.mips = mips;
  cfg.check = check;
  return Core(g12_create(&cfg));
}

struct CacheDel {
  void operator()(GpuTexCache *c) const { gpu_texcache_destroy(c); }
};

TEST(GpuTexCacheKeys, KeysAndLayerSides) {
  // Format 7 has no palette in its key; colour 0 counts for formats 2 to 4 only.
  EXPECT_EQ(g12_key(Tp(0, 0, 3, 3), 5), 0u);
  EXPECT_EQ(g12_key(Tp(0x100, 7, 3, 3), 1), g12_key(Tp(0x100, 7, 3, 3), 2));
  EXPECT_NE(g12_key(Tp(0x100, 2, 3, 3), 1), g12_key(Tp(0x100, 2, 3, 3, true, true, false, false, true), 1));
  EXPECT_EQ(g12_key(Tp(0x100, 1, 3, 3), 1), g12_key(Tp(0x100, 1, 3, 3, true, true, false, false, true), 1));
  EXPECT_NE(g12_key(Tp(0x100, 3, 3, 3), 1), g12_key(Tp(0x100, 3, 3, 3), 2));
  EXPECT_EQ(g12_key(Tp(0x100, 3, 3, 3) | 0xC0000000u, 1), g12_key(Tp(0x100, 3, 3, 3), 1));
  struct Case {
    uint32_t tp;
    int side;
  } cases[] = {
      {Tp(0, 3, 3, 2), 64},                          // 64 x 32 repeating
      {Tp(0, 3, 3, 2, false), 128},                  // clamping on s
      {Tp(0, 3, 3, 2, true, true, true), 128},       // mirrored on s
      {Tp(0, 3, 6, 0, false), 0},                    // 512 x 8 clamping: too big
      {Tp(0, 3, 6, 6), 512},                         // 512 repeating
      {Tp(0, 3, 0, 0), 32},                          // 8 x 8
      {Tp(0, 3, 1, 0, false, false), 32},            // 16 x 8 clamping: 32
      {Tp(0, 3, 7, 0), 0},                           // 1024 wide
      {Tp(0, 0, 3, 3), 0},                           // untextured
  };
  for (const Case &c : cases) EXPECT_EQ(g12_tc_layer_size(c.tp), c.side) << std::hex << c.tp;
  EXPECT_EQ(g12_tc_bucket(32), 0);
  EXPECT_EQ(g12_tc_bucket(64), 1);
  EXPECT_EQ(g12_tc_bucket(512), 4);
}

TEST(GpuTexCacheDecode, FormatsAndRanges) {
  Slots m;
  // 16 colours at palette base 2: colour v = v * 0x421 (grey ramp).
  for (int v = 0; v < 16; v++) {
    m.pal[2 * 16 + v * 2] = (uint8_t)(v * 0x421 & 0xFF);
    m.pal[2 * 16 + v * 2 + 1] = (uint8_t)(v * 0x421 >> 8);
  }
  m.tex[0x1000] = 0x10; // texels 0 and 1: indices 0 and 1
  std::vector<uint32_t> img(8 * 8);
  G12Ranges r;
  g12_tc_decode(m.tex.data(), m.pal.data(), Tp(0x1000, 3, 0, 0, true, true, false, false, true), 2, img.data(), &r);
  EXPECT_EQ(img[0] >> 24, 0u);                     // colour 0 transparent
  EXPECT_EQ(img[1], 3u | 3u << 8 | 3u << 16 | 31u << 24); // 5-bit 1 widens to 3
  EXPECT_EQ(r.tex[0], 0x1000u);
  EXPECT_EQ(r.tex[1], 0x1000u + 32);
  EXPECT_EQ(r.pal[0], 32u);
  EXPECT_EQ(r.pal[1], 64u);
  // Direct colour: alpha from bit 15.
  m.tex[0x2000] = 0x1F;
  m.tex[0x2001] = 0x80;
  g12_tc_decode(m.tex.data(), m.pal.data(), Tp(0x2000, 7, 0, 0), 0, img.data(), &r);
  EXPECT_EQ(img[0], 63u | 31u << 24);
  EXPECT_EQ(img[1], 0u);
  EXPECT_EQ(r.pal[1], 0u);
  // A texture that runs 8 or more bytes past the slots takes the whole space
  // (and its reads wrap as the shader's do); fewer than 8 is capped.
  g12_tc_ranges(Tp(0x7FFF8, 4, 0, 0), 0, nullptr, &r);
  EXPECT_EQ(r.tex[0], 0u);
  EXPECT_EQ(r.tex[1], 0x80000u);
  g12_tc_ranges(Tp(0x7FFF8, 2, 0, 0), 0, nullptr, &r); // 16 bytes: 8 past
  EXPECT_EQ(r.tex[0], 0u);
  g12_tc_ranges(Tp(0x7FFF0, 2, 0, 0), 0, nullptr, &r); // ends exactly at the top
  EXPECT_EQ(r.tex[0], 0x7FFF0u);
  EXPECT_EQ(r.tex[1], 0x80000u);
  // A palette past 0x20000 takes the whole range.
  g12_tc_ranges(Tp(0, 4, 0, 0), 0x1FFF, nullptr, &r);
  EXPECT_EQ(r.pal[0], 0u);
  EXPECT_EQ(r.pal[1], 0x20000u);
  g12_tc_decode(m.tex.data(), m.pal.data(), Tp(0x7FFF8, 4, 0, 0), 0x1FFF, img.data(), nullptr); // no overrun
}

TEST(GpuTexCacheDecode, FourByFourModesAndBlockRanges) {
  Slots m;
  // One 8 x 8 texture at 0: four blocks, their words at 0x20000.
  for (int i = 0; i < 4 * 4; i++) m.tex[i] = 0xE4; // texel values 0,1,2,3 per row
  const uint16_t words[4] = {0x0000, 0x4001, 0x8002, 0xC003};
  for (int b = 0; b < 4; b++) m.tex[0x20000 + b * 2] = words[b] & 0xFF, m.tex[0x20001 + b * 2] = words[b] >> 8;
  for (int i = 0; i < 32; i++) m.pal[i * 2] = (uint8_t)(i + 1); // colour i: red i+1
  std::vector<uint32_t> img(64);
  G12Ranges r;
  g12_tc_decode(m.tex.data(), m.pal.data(), Tp(0, 5, 0, 0), 0, img.data(), &r);
  EXPECT_EQ(img[3], 0u);                      // mode 0, value 3: transparent
  EXPECT_EQ(img[0] & 0xFF, 3u);               // colour 0: red 1 widened
  EXPECT_EQ(img[4 + 2] & 0xFF, (3 + 4) / 2 * 2 + 1u); // mode 1, value 2: the mean of colours 2 and 3
  EXPECT_EQ(img[4 + 3], 0u);                  // mode 1, value 3: transparent
  EXPECT_EQ(r.blocks[0], 0x20000u);
  EXPECT_EQ(r.blocks[1], 0x20008u);
  EXPECT_EQ(r.pal[0], 0u);
  EXPECT_EQ(r.pal[1], 12u + 8);
}

TEST(GpuTexCacheDecode, LayoutBakesTheWrap) {
  std::vector<uint32_t> img(8 * 8), layer(32 * 32);
  for (int i = 0; i < 64; i++) img[i] = (uint32_t)i;
  g12_tc_layout(img.data(), Tp(0, 3, 0, 0, false, true, false, true), layer.data(), 32);
  EXPECT_EQ(layer[7], 7u);                 // inside
  EXPECT_EQ(layer[8 + 11], 7u);            // clamped high: the last texel
  EXPECT_EQ(layer[31], 0u);                // the far half: texel 0 (below 0 after wrap)
  EXPECT_EQ(layer[8 * 32], 7u * 8);        // t mirrored: row 8 is row 7
  EXPECT_EQ(layer[16 * 32], 0u);           // and row 16 is row 0 again
  EXPECT_EQ(g12_tc_rgba8(63u | 31u << 24), 0xFF0000FFu);
  EXPECT_EQ(g12_tc_rgba8(32u | 16u << 8 | 1u << 16 | 15u << 24), 130u | 65u << 8 | 4u << 16 | 123u << 24);
}

TEST(GpuTexCacheFrame, MapAndStatuses) {
  std::unique_ptr<GpuTexCache, CacheDel> tc(gpu_texcache_create(nullptr));
  ASSERT_TRUE(tc);
  GpuTcFrame *f = gpu_tcframe_create();
  Slots m;
  const G12Poly polys[] = {{0, 0}, {Tp(0, 3, 3, 3), 1}, {Tp(0, 3, 3, 3), 1}, {Tp(0x8000, 4, 6, 0, false), 0},
                           {Tp(0x4000, 7, 2, 2), 3}};
  gpu_texcache_polys(tc.get(), m.tex.data(), m.pal.data(), polys, 5, f);
  const G12Core *c = tc->core;
  EXPECT_EQ(c->result[0].status, 1);
  EXPECT_EQ(c->result[1].status, 0);
  EXPECT_EQ(c->result[2].layer, c->result[1].layer);
  EXPECT_EQ(c->result[3].status, 4);
  EXPECT_EQ(c->result[4].status, 0);
  EXPECT_EQ(c->stats.textures, 3u);
  EXPECT_EQ(c->stats.dec, 2u);
  EXPECT_EQ(f->count, 2u);
  EXPECT_EQ(f->generation, 1u);
  EXPECT_EQ(f->frame, 1u);
  const uint32_t v = g12_tcf_find(f, g12_key(polys[1].texparam, 1));
  EXPECT_EQ(v, 1u | 1u << 1 | (uint32_t)c->result[1].layer << 16);
  EXPECT_EQ(g12_tcf_find(f, g12_key(polys[4].texparam, 99)), 1u | 0u << 1 | (uint32_t)c->result[4].layer << 16);
  EXPECT_EQ(g12_tcf_find(f, 0), 0u);
  EXPECT_EQ(g12_tcf_find(f, g12_key(polys[3].texparam, 0)), 0u);
  // One queue node with both uploads and the two growths.
  ASSERT_EQ(tc->queueLength, 1);
  EXPECT_EQ(tc->first->uploadCount, 2);
  EXPECT_EQ(tc->first->grown[1], 32);
  EXPECT_EQ(tc->first->grown[0], 64);
  // Nothing changed: no node, all hits.
  gpu_texcache_polys(tc.get(), m.tex.data(), m.pal.data(), polys, 5, f);
  EXPECT_EQ(tc->queueLength, 1);
  EXPECT_EQ(c->stats.hit, 2u);
  EXPECT_EQ(c->stats.dirtyTex, 0u);
  gpu_tcframe_destroy(f);
}

TEST(GpuTexCacheFrame, VolatileAfterEightChanges) {
  Core c = MakeCore();
  Slots m;
  const G12Poly p{Tp(0x3000, 4, 2, 2), 0};
  int volatileAt = 0;
  for (int f = 1; f <= 12 && !volatileAt; f++) {
    m.tex[0x3000] = (uint8_t)f; // rewritten every frame
    g12_frame(c.get(), m.tex.data(), m.pal.data(), &p, 1, 0, stderr);
    if (c->result[0].status == 3) volatileAt = f;
  }
  EXPECT_EQ(volatileAt, 9); // decoded in frame 1, changes 1 to 8 in frames 2 to 9
  // Steady content: drawn from the slots for the whole quarantine.
  for (int f = 0; f < 119; f++) {
    g12_frame(c.get(), m.tex.data(), m.pal.data(), &p, 1, 0, stderr);
    ASSERT_EQ(c->result[0].status, 3) << f;
  }
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &p, 1, 0, stderr);
  EXPECT_EQ(c->result[0].status, 0);
}

// Textures whose bytes meet a captured 16 KiB block are counted once a
// frame, however many polygons use them.
TEST(GpuTexCacheFrame, TexturesUnderTheCaptureMaskAreCounted) {
  Core c = MakeCore();
  Slots m;
  // 64 x 64 at 8 bits: 0x3000 .. 0x4000 (block 0); 0x7F00 .. 0x8F00 crosses into block 2.
  const G12Poly p[3] = {{Tp(0x3000, 4, 3, 3), 0}, {Tp(0x3000, 4, 3, 3), 0}, {Tp(0x7F00, 4, 3, 3), 0}};
  const struct {
    uint32_t mask, counted;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {4, 1}, {8, 0}, {1 | 4, 2}, {0xFFFFFFFFu, 2}};
  for (const auto &k : cases) {
    g12_frame(c.get(), m.tex.data(), m.pal.data(), p, 3, k.mask, stderr);
    EXPECT_EQ(c->stats.cap, k.counted) << std::hex << k.mask;
  }
  char line[512];
  g12_frame(c.get(), m.tex.data(), m.pal.data(), p, 3, 4, stderr);
  g12_log_line(c.get(), line, sizeof line);
  EXPECT_NE(std::string(line).find(" cap 1;"), std::string::npos) << line;
}

TEST(GpuTexCacheFrame, SmallPalettesAreComparedDirectly) {
  Core c = MakeCore();
  Slots m;
  const G12Poly p{Tp(0x3000, 3, 2, 2), 4}; // 16 colours at 0x40
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &p, 1, 0, stderr);
  // Another palette in the same 512-byte piece: dirty, yet equal bytes.
  m.pal[0x100] = 7;
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &p, 1, 0, stderr);
  EXPECT_EQ(c->stats.keptDirect, 1u);
  EXPECT_EQ(c->stats.keptHash, 0u);
  EXPECT_EQ(c->stats.chg, 0u);
  m.pal[0x40 + 30] = 9; // the texture's own palette
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &p, 1, 0, stderr);
  EXPECT_EQ(c->stats.chg, 1u);
  EXPECT_EQ(c->stats.dec, 1u);
  EXPECT_EQ(c->stats.keptHash, 0u);
  // A texture byte change that leaves its content equal needs the hash.
  m.tex[0x3000 + 8 * 1024] = 1; // dirty piece outside: no hashing at all
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &p, 1, 0, stderr);
  EXPECT_EQ(c->stats.hit, 1u);
}

TEST(GpuTexCacheFrame, BudgetAndDecodeLimit) {
  {
    Core c = MakeCore(1);
    Slots m;
    const G12Poly p[] = {{Tp(0, 3, 6, 6), 0}, {Tp(0x20000, 3, 6, 6), 0}, {Tp(0x40000, 3, 0, 0), 0}};
    g12_frame(c.get(), m.tex.data(), m.pal.data(), p, 1, 0, stderr);
    EXPECT_EQ(c->bucket[4].layers, 1);
    EXPECT_EQ(c->result[0].status, 0);
    g12_frame(c.get(), m.tex.data(), m.pal.data(), p, 3, 0, stderr);
    EXPECT_EQ(c->result[0].status, 0);
    EXPECT_EQ(c->result[1].status, 5);
    EXPECT_EQ(c->result[2].status, 5); // no other bucket can grow
    EXPECT_EQ(c->bucket[0].layers, 0);
  }
  {
    Core c = MakeCore();
    Slots m;
    std::vector<G12Poly> p;
    for (int i = 0; i < 100; i++) p.push_back({Tp(0, 3, 5, 5), (uint32_t)i}); // 100 new 256 x 256
    g12_frame(c.get(), m.tex.data(), m.pal.data(), p.data(), 100, 0, stderr);
    EXPECT_EQ(c->stats.dec, 4u);
    EXPECT_EQ(c->stats.pend, 96u);
    EXPECT_EQ(c->result[4].status, 2);
    // The waiting ones already hold layers: four more, no growth.
    g12_frame(c.get(), m.tex.data(), m.pal.data(), p.data(), 100, 0, stderr);
    EXPECT_EQ(c->stats.grow, 0u);
    EXPECT_EQ(c->stats.dec, 4u);
    EXPECT_EQ(c->stats.pend, 92u);
  }
}

TEST(GpuTexCacheFrame, EvictsTheLongestUnseen) {
  G12Config cfg{};
  cfg.maxLayers = 1;
  Core c(g12_create(&cfg));
  Slots m;
  const G12Poly a{Tp(0, 3, 0, 0), 1}, b{Tp(0, 3, 0, 0), 2};
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &a, 1, 0, stderr);
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &b, 1, 0, stderr);
  EXPECT_EQ(c->result[0].status, 5); // a was seen too recently
  for (int i = 0; i < 120; i++) g12_frame(c.get(), m.tex.data(), m.pal.data(), nullptr, 0, 0, stderr);
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &b, 1, 0, stderr);
  EXPECT_EQ(c->result[0].status, 0);
  EXPECT_EQ(c->stats.evict, 1u);
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &a, 1, 0, stderr); // a needs decoding again: no room
  EXPECT_EQ(c->result[0].status, 5);
}

TEST(GpuTexCacheFrame, LongUnseenEntriesWithoutALayerAreDropped) {
  Core c = MakeCore();
  Slots m;
  const G12Poly p[] = {{Tp(0, 3, 7, 0), 0}, {Tp(0, 3, 0, 0), 0}}; // too big, and one with a layer
  g12_frame(c.get(), m.tex.data(), m.pal.data(), p, 2, 0, stderr);
  EXPECT_EQ(c->liveCount, 2);
  uint32_t dropped = 0;
  for (int i = 0; i < 660; i++) {
    g12_frame(c.get(), m.tex.data(), m.pal.data(), nullptr, 0, 0, stderr);
    dropped += c->stats.drop;
  }
  EXPECT_EQ(dropped, 1u);
  EXPECT_EQ(c->liveCount, 1);
  // The freed slot serves the next new texture.
  const G12Poly q{Tp(0x100, 4, 0, 0), 0};
  g12_frame(c.get(), m.tex.data(), m.pal.data(), &q, 1, 0, stderr);
  EXPECT_EQ(c->entryCount, 2);
  EXPECT_EQ(c->result[0].status, 0);
}

TEST(GpuTexCacheFrame, RestartRaisesTheGeneration) {
  std::unique_ptr<GpuTexCache, CacheDel> tc(gpu_texcache_create(nullptr));
  GpuTcFrame *f = gpu_tcframe_create();
  Slots m;
  std::vector<G12Poly> p(1);
  // Every frame a new texture: a node each, until the queue reaches 240.
  for (int i = 0; i < 240; i++) {
    p[0] = {Tp((uint32_t)i * 64, 3, 0, 0), 0};
    gpu_texcache_polys(tc.get(), m.tex.data(), m.pal.data(), p.data(), 1, f);
  }
  EXPECT_EQ(tc->queueLength, 240);
  EXPECT_EQ(f->generation, 1u);
  gpu_texcache_polys(tc.get(), m.tex.data(), m.pal.data(), p.data(), 1, f);
  EXPECT_EQ(f->generation, 2u);
  EXPECT_EQ(tc->queueLength, 1);
  EXPECT_EQ(tc->core->liveCount, 1);
  gpu_tcframe_destroy(f);
}

TEST(GpuTexCacheFrame, CheckFindsOnlyStaleLayers) {
  Core c = MakeCore(0, 0, 1);
  Slots m;
  std::vector<G12Poly> p;
  for (int i = 0; i < 6; i++) p.push_back({Tp((uint32_t)i * 64, 4, 0, 0), 0});
  m.pal[2] = 0x1F;
  char *buf = nullptr;
  size_t len = 0;
  FILE *out = open_memstream(&buf, &len);
  for (int f = 0; f < 5; f++) g12_frame(c.get(), m.tex.data(), m.pal.data(), p.data(), 6, 0, out);
  fflush(out);
  EXPECT_EQ(len, 0u);
  // A change the piece comparison cannot see (written into the core's copy too).
  for (int i = 0; i < 6; i++) c->tex[i * 64] = m.tex[i * 64] = 1;
  g12_frame(c.get(), m.tex.data(), m.pal.data(), p.data(), 6, 0, out);
  fclose(out);
  const std::string text(buf, len);
  free(buf);
  size_t lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 4u);
  EXPECT_NE(text.find("TCCHECK f6: stale texture tp 10030000 pltt 0 (layer 0 of bucket 0)"), std::string::npos) << text;
}

TEST(GpuTexCacheFrame, LogLine) {
  Core c = MakeCore();
  Slots m;
  const G12Poly p[] = {{Tp(0, 3, 3, 2), 0}, {0, 0}};
  g12_frame(c.get(), m.tex.data(), m.pal.data(), p, 2, 0, stderr);
  char line[G12_LOG_BYTES];
  g12_log_line(c.get(), line, sizeof line);
  EXPECT_STREQ(line, "TCLOG f1: polys 2 textured 1 textures 1 (32:0 64:1 128:0 256:0 512:0 big 0) set 0.02 MB; "
                     "vol 0 pend 0 noroom 0 cap 0; hit 0 new 1 chg 0 kept 0/0; dec 1 (4.1K texels) up 1 grow 1 "
                     "evict 0 drop 0; dirty 1024/192; cache 1 entries 0/1/0/0/0 layers 0.50 MB");
}

TEST(GpuTexCacheMips, ChainAndHardAlpha) {
  EXPECT_EQ(g12_tc_mips_size(32), (size_t)(16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1) * 4);
  // Half the texels solid in stripes of 2: coverage stays a half down the chain.
  const int side = 32;
  std::vector<uint8_t> l0(side * side * 4);
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      uint8_t *p = &l0[(y * side + x) * 4];
      const bool on = (x / 4) % 2 == 0;
      p[0] = on ? 200 : 0;
      p[3] = on ? 255 : 0;
    }
  std::vector<uint8_t> mips(g12_tc_mips_size(side));
  g12_tc_mips(l0.data(), side, 1, mips.data());
  const uint8_t *lv = mips.data();
  for (int s = side / 2; s >= 4; s /= 2) {
    int above = 0;
    for (int i = 0; i < s * s; i++) above += lv[i * 4 + 3] >= 128;
    // Until the stripes blur into one grey, where the only cut is all of it.
    EXPECT_EQ(above, s >= 8 ? s * s / 2 : s * s) << s;
    lv += s * s * 4;
  }
  // Colour comes from the solid texels only.
  EXPECT_EQ(mips[0], 200);
  // Fill: the transparent texels take their neighbours' colour, alpha stays 0.
  std::vector<uint32_t> layer(32 * 32, 0);
  layer[0] = 60u | 31u << 24;
  g12_tc_fill(layer.data(), 32);
  EXPECT_EQ(layer[1], 60u);
  EXPECT_EQ(layer[32 * 32 - 1], 60u); // wraps
  EXPECT_EQ(layer[16 * 32 + 16], 60u); // beyond 8 rounds: the mean
}

// Run once per value of QZPORT_GPU_TCLOG (CTest entries with the variable set).
TEST(GpuTexCacheEnv, LogEveryNFrames) {
  const char *env = getenv("QZPORT_GPU_TCLOG");
  if (!env) GTEST_SKIP() << "QZPORT_GPU_TCLOG unset";
  const long n = strtol(env, nullptr, 10);
  CaptureStderr();
  std::unique_ptr<GpuTexCache, CacheDel> tc(gpu_texcache_create(nullptr));
  GpuTcFrame *f = gpu_tcframe_create();
  Slots m;
  const G12Poly p{Tp(0, 3, 3, 3), 0};
  for (int i = 0; i < 6; i++) gpu_texcache_polys(tc.get(), m.tex.data(), m.pal.data(), &p, 1, f);
  std::unique_ptr<GpuTexCache, CacheDel> again(gpu_texcache_create(nullptr));
  const std::string said = CapturedStderr();
  gpu_tcframe_destroy(f);
  size_t lines = 0;
  for (size_t at = said.find("TCLOG f"); at != std::string::npos; at = said.find("TCLOG f", at + 1)) lines++;
  const std::string bad = std::string("gpu: QZPORT_GPU_TCLOG=") + env + ": not a frame count; 0 used\n";
  if (std::string(env) == std::to_string(n)) {
    EXPECT_EQ(lines, n > 0 ? (size_t)(6 / n) : 0u) << said;
    EXPECT_EQ(said.find("gpu: QZPORT_GPU_TCLOG"), std::string::npos);
    if (n == 2) {
      EXPECT_NE(said.find("TCLOG f4: polys 1 textured 1 textures 1 (32:0 64:1"), std::string::npos) << said;
    }
  } else {
    EXPECT_EQ(lines, 0u);
    EXPECT_EQ(said, bad); // said once for the two caches
  }
}

} // namespace
