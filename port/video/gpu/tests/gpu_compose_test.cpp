// Pass C's packs (no GL): the stage from the line records, the lines each
// engine needs, the serials and the copies from a previous pack; the style
// names; SMAA's uniforms.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_compose.h"
#include "gpu/gpu_program.h"
#include "vcore/vcore.h"
#include "video/soft/tests/vcore_states.h"
#include "testsupport/capture.h"

namespace {

// Checks how a compose pack is filled and reused by reading words at fixed byte offsets. The
// fixture writes patterns that encode line and pixel into the records and the video state, so an
// expected word can be worked out by hand. Packs are held by a smart pointer with this deleter,
// and the reuse test swaps them between source and target. The remaining tests cover the style
// parser and the SMAA luma setting, whose cases depend on the process environment.
struct PackFree {
  void operator()(G07Pack *p) const { g07_pack_destroy(p); }
};
using PackPtr = std::unique_ptr<G07Pack, PackFree>;

// The offset counts bytes; memcpy reads the word without any alignment or aliasing assumption.
uint32_t Word(const G07Pack *p, size_t off) {
  uint32_t v;
  memcpy(&v, g07_pack_data(p) + off, 4);
  return v;
}

struct Packs : ::testing::Test {
  vcstates::Ctx c = vcstates::make();
  std::vector<vc_line> recs = std::vector<vc_line>(192);
  void SetUp() override {
    vcstates::w16(c->io, VC_REG_POWCNT, 0x820F);
    vcstates::w32(c->io, VC_REG_DISPCNT, 0x10000);
    for (int y = 0; y < 192; y++) {
      vc_line &l = recs[y];
      memset(&l, 0, sizeof l);
      for (int x = 0; x < 256; x++) {
        l.obj[x] = 0x8000u | (uint32_t)x | 2u << 16;
        // The high half must not reach the pack, which keeps the low 16 bits only: layer 2 at x =
        // 7 leaves 2007.
        for (int b = 0; b < 4; b++) l.bg[b][x] = 0xABCD0000u | (uint32_t)(b * 1000 + x);
        l.win[x] = (uint8_t)(x & 0x3F);
        c->pic[1][y * 256 + x] = (uint32_t)(y << 8 | x);
      }
      l.drawn[1] = l.drawn[3] = 1;
      l.has3d = 1;
    }
  }
};

TEST_F(Packs, TheStageComesFromTheRecordsAndEngineBFromTheVideoState) {
  PackPtr p(g07_pack_create());
  const uint32_t b = g07_pack(p.get(), c.get(), recs.data());
  EXPECT_EQ(b, g07_pack_serial(p.get(), 0));
  EXPECT_EQ(g07_pack_serial(p.get(), 1), b);
  // The stage takes four words a pixel, so this is (1280 + 7) * 16 = byte 20592.
  const size_t t = (5 * 256 + 7) * 16; // line 5, pixel 7
  EXPECT_EQ(Word(p.get(), t), 0x8000u | 7 | 2u << 16);
  EXPECT_EQ(Word(p.get(), t + 4), 7u | (1007u << 16)); // only the low 16 bits count
  EXPECT_EQ(Word(p.get(), t + 8), 2007u | (3007u << 16));
  // The window value 7 sits in the low byte, 0xA in bits 8 to 11 marks drawn[1] and drawn[3], and
  // bit 12 is has3d.
  EXPECT_EQ(Word(p.get(), t + 12), 7u | 0xAu << 8 | 1u << 12);
  // Engine B's lines follow the stage and engine A's lines, at one word a pixel.
  EXPECT_EQ(Word(p.get(), G07_STAGE_BYTES + G07_LINES_BYTES + (5 * 256 + 7) * 4), 5u << 8 | 7);
  // Engine A is composed: its lines stay empty.
  EXPECT_EQ(Word(p.get(), G07_STAGE_BYTES + (5 * 256 + 7) * 4), 0u);
}

TEST_F(Packs, EngineAsLinesOnlyWhenItIsNotComposed) {
  struct Case {
    uint32_t disp, pow, want;
  } cases[] = {
      {0x00000, 0x820F, 0x3F3F3F}, // display mode 0: white
      {0x10080, 0x820F, 0x3F3F3F}, // forced blank
      {0x10000, 0x820D, 0},        // engine A off
  };
  for (const Case &k : cases) {
    vcstates::w32(c->io, VC_REG_DISPCNT, k.disp);
    vcstates::w16(c->io, VC_REG_POWCNT, k.pow);
    PackPtr p(g07_pack_create());
    g07_pack(p.get(), c.get(), recs.data());
    EXPECT_EQ(Word(p.get(), G07_STAGE_BYTES + (100 * 256 + 3) * 4), k.want) << std::hex << k.disp;
  }
}

TEST_F(Packs, ReuseCopiesFromThePreviousPackAndKeepsItsSerials) {
  PackPtr a(g07_pack_create()), b(g07_pack_create());
  g07_pack(a.get(), c.get(), recs.data());
  const uint32_t sa = g07_pack_serial(a.get(), 0);
  // A changed record and a changed engine B line that the flags say are not there.
  recs[0].obj[0] = 0;
  c->pic[1][0] = 77;
  // The return value is the stage's serial, here the one copied from a. Index 0 is the new pack's
  // own serial and must be larger.
  EXPECT_EQ(g07_pack_reuse(b.get(), c.get(), recs.data(), a.get(), 3), sa);
  EXPECT_GT(g07_pack_serial(b.get(), 0), sa);
  EXPECT_EQ(g07_pack_serial(b.get(), 1), sa);
  EXPECT_EQ(g07_pack_serial(b.get(), 2), sa);
  EXPECT_EQ(memcmp(g07_pack_data(a.get()), g07_pack_data(b.get()), G07_PACK_DATA), 0);
  EXPECT_EQ(g07_pack_differs(a.get(), b.get(), c.get(), 3), 0);
  // Built anew, both halves differ and both serials are the pack's own.
  const uint32_t own = g07_pack_reuse(b.get(), c.get(), recs.data(), a.get(), 0);
  EXPECT_EQ(own, g07_pack_serial(b.get(), 0));
  EXPECT_EQ(g07_pack_serial(b.get(), 1), own);
  EXPECT_EQ(g07_pack_differs(a.get(), b.get(), c.get(), 3), 3);
  // The flags also mask the comparison: both halves differ, but only engine B's bit is asked for,
  // so 2 comes back.
  EXPECT_EQ(g07_pack_differs(a.get(), b.get(), c.get(), 2), 2);
  // Only engine B reused.
  g07_pack_reuse(a.get(), c.get(), recs.data(), b.get(), 2);
  EXPECT_EQ(g07_pack_serial(a.get(), 2), own);
  EXPECT_EQ(g07_pack_serial(a.get(), 1), g07_pack_serial(a.get(), 0));
}

TEST(GpuStyles, NamesParse) {
  const struct {
    const char *text;
    int want;
  } cases[] = {{"off", 0},  {"identity", 1}, {"scale2x", 2}, {"mmpx", 3},
               {"MMPX", -1}, {"", -1},        {"scale2x ", -1}, {nullptr, -1}};
  // Names must match whole and in lower case; a trailing space, empty text or null gives -1.
  for (const auto &k : cases) EXPECT_EQ(g07_up2d_parse(k.text), k.want) << (k.text ? k.text : "(none)");
}

float LumaNow() {
  GpuU u;
  memset(&u, 0, sizeof u);
  g08_uni(&u, 512, 384);
  EXPECT_FLOAT_EQ(u.aMetrics[0], 1.0f / 512);
  EXPECT_FLOAT_EQ(u.aMetrics[3], 384.0f);
  return u.aLuma;
}

// LumaNow must give 0.05 here and 1.0 in the next test, with nothing set in between, so these
// cases need separate runs with different environments.
TEST(GpuSmaaLuma, UnsetIsFiveHundredths) { EXPECT_FLOAT_EQ(LumaNow(), 0.05f); }
TEST(GpuSmaaLuma, ANumberIsTaken) { EXPECT_FLOAT_EQ(LumaNow(), 1.0f); }
TEST(GpuSmaaLuma, BadTextIsSaidOnce) {
  CaptureStderr();
  const float a = LumaNow(), b = LumaNow();
  const std::string said = CapturedStderr();
  EXPECT_EQ(a, b);
  const char *env = getenv("QZPORT_SMAA_LUMA");
  ASSERT_NE(env, nullptr);
  const std::string line = std::string("gpu: QZPORT_SMAA_LUMA=") + env + ": not a number from 0 to 1; ";
  EXPECT_EQ(said.find(line), 0u) << said;
  // First and last match coincide, so the two calls printed the line once.
  EXPECT_EQ(said.find(line), said.rfind(line));
}

} // namespace
