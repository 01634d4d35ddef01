// Frame preparation without GL: the polygon table, span records, bins and
// list, a failed growth of the records, and the statistics line.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_spans.h"
#include "vcore/vcore3d.h"
#include "video/soft/tests/vcore3d_states.h"
#include "testsupport/capture.h"

// Its own scope: the cases of a test program compile in batches.
namespace gpu_prepare_test {
namespace {

using vcstates::Gx;
using vcstates::One;

struct PrepFree {
  void operator()(GpuPrep *p) const { gpu_prep_destroy(p); }
};
using Prep = std::unique_ptr<GpuPrep, PrepFree>;

float F(uint32_t u) {
  float f;
  memcpy(&f, &u, 4);
  return f;
}

s32 X(int px) { return (s32)((px - 128) * One / 128); }
s32 Y(int py) { return (s32)((96 - py) * One / 96); }

// A frame of solid quads (x0, y0, x1, y1) through the geometry engine.
vcstates::Ctx Quads(std::initializer_list<std::array<int, 4>> quads, u32 d3 = 0) {
  vcstates::Ctx c = vcstates::make();
  vcstates::w16(c->io, 0x060, d3);
  Gx g;
  g.op(0x10, {0}).op(0x15).op(0x10, {2}).op(0x15);
  u32 id = 1;
  for (const auto &q : quads) {
    g.attr(31, id++);
    g.op(0x40, {1}).op(0x20, {0x7FFF});
    g.vtx(X(q[0]), Y(q[1]), 0).vtx(X(q[0]), Y(q[3]), 0).vtx(X(q[2]), Y(q[3]), 0).vtx(X(q[2]), Y(q[1]), 0);
    g.op(0x41);
  }
  g.op(0x50, {0});
  vcstates::set_words(c.get(), g.w);
  vcore_geometry(c.get());
  return c;
}

Prep Prepared(const vcore *c, int scale, int recordLimit = 0) {
  Prep p(gpu_prep_create(scale));
  GpuOptions o;
  gpu_options_from_env(&o);
  gpu_prep_set_options(p.get(), &o);
  p->spans.recordLimit = recordLimit;
  gpu_prepare(p.get(), c);
  return p;
}

TEST(GpuPrepare, EmptyFrameHasEmptyBins) {
  vcstates::Ctx c = Quads({});
  Prep p = Prepared(c.get(), 1);
  EXPECT_EQ(p->listCount, 0);
  EXPECT_EQ(p->spans.polyCount, 0);
  for (int i = 0; i < GPU_BINS; i++) EXPECT_EQ(p->bin[2 * i + 1], 0) << i;
}

TEST(GpuPrepare, BinsAndListEntries) {
  // Rows 4..19 and columns 20..40 at 1x: bands 0-2, columns 1-2.
  vcstates::Ctx c = Quads({{20, 4, 41, 20}});
  for (int scale : {1, 2}) {
    Prep p = Prepared(c.get(), scale);
    ASSERT_EQ(p->spans.polyCount, 1);
    const GpuPolyRec &r = p->spans.poly[0];
    EXPECT_EQ(r.t[4], 4u * scale);
    EXPECT_EQ(r.t[5], 20u * scale - 1);
    EXPECT_EQ(r.t[7], 31u);
    EXPECT_EQ(p->listCount, 6) << scale;
    for (int band = 0; band < 24; band++)
      for (int col = 0; col < 16; col++) {
        const int want = band <= 2 && (col == 1 || col == 2) ? 1 : 0;
        ASSERT_EQ(p->bin[2 * (band * 16 + col) + 1], want) << scale << " " << band << " " << col;
      }
    const uint32_t *l = &p->list[4 * (size_t)p->bin[2 * (1 * 16 + 2)]];
    EXPECT_EQ(l[0], 0u);
    EXPECT_EQ(l[2], r.t[6] - r.t[4] + (uint32_t)GPU_LIST_BIAS);
    EXPECT_EQ(l[3], 8u * scale | (16u * scale - 1) << 16); // band 1's rows
    // The record of row y: z - bias + y; its run covers the quad's columns.
    const GpuSpan &rec = p->spans.records[l[2] - GPU_LIST_BIAS + 10 * scale];
    EXPECT_EQ(F(rec.w[0]), 20.0f * scale);
    EXPECT_EQ(F(rec.w[1]), 41.0f * scale - 1);
  }
}

TEST(GpuPrepare, RunsOffThePictureClampToItsColumns) {
  // Partly left of column 0, past the right edge and below the last row.
  vcstates::Ctx c = Quads({{-30, 180, 300, 240}});
  Prep p = Prepared(c.get(), 1);
  ASSERT_EQ(p->spans.polyCount, 1);
  EXPECT_EQ(p->spans.poly[0].t[5], 191u);
  for (int band = 0; band < 24; band++)
    for (int col = 0; col < 16; col++)
      EXPECT_EQ(p->bin[2 * (band * 16 + col) + 1], band >= 22 ? 1 : 0) << band << " " << col;
}

TEST(GpuPrepare, FailedGrowthKeepsTheRowsWritten) {
  vcstates::Ctx c = Quads({{10, 10, 50, 100}, {60, 10, 90, 30}});
  Prep p = Prepared(c.get(), 1, 20);
  const GpuSpans &s = p->spans;
  EXPECT_EQ(s.recordCount, 20);
  EXPECT_EQ(s.poly[0].t[4], 10u);
  EXPECT_EQ(s.poly[0].t[5], 29u);
  EXPECT_GT(s.poly[1].t[4], s.poly[1].t[5]); // none written: first row 1, last row 0
  EXPECT_EQ(s.poly[1].t[4], 1u);
  for (int i = 0; i < GPU_BINS; i++)
    for (int e = 0; e < p->bin[2 * i + 1]; e++) {
      const uint32_t *l = &p->list[4 * (size_t)(p->bin[2 * i] + e)];
      EXPECT_LT((int64_t)l[2] - GPU_LIST_BIAS + (l[3] >> 16), s.recordCount);
    }
}

TEST(GpuPrepare, PolygonsOfNoneOrElevenVerticesAreNotDrawn) {
  vcstates::Ctx c = Quads({{10, 10, 50, 100}, {60, 10, 90, 30}});
  c->polygons[c->order[0]].count = 11;
  c->polygons[c->order[1]].count = 0;
  Prep p = Prepared(c.get(), 1);
  ASSERT_EQ(p->spans.polyCount, 2);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(p->spans.poly[i].t[0], c->polygons[c->order[i]].polyAttr);
    EXPECT_EQ(p->spans.poly[i].t[4], 1u);
    EXPECT_EQ(p->spans.poly[i].t[5], 0u);
  }
  EXPECT_EQ(p->listCount, 0);
}

TEST(GpuPrepare, StatsLine) {
  vcstates::Ctx c = Quads({{0, 0, 16, 8}});
  setenv("GPU_STATS", "1", 1);
  CaptureStderr();
  Prep p = Prepared(c.get(), 1);
  const std::string err = CapturedStderr();
  unsetenv("GPU_STATS");
  EXPECT_EQ(err, "stats: scale 1 polys 1 list 1  pixel-visits 128 (0.0/px)  covered 128 (0.00/px)\n");
}

TEST(GpuPrepare, RunsOnAnotherThread) {
  vcstates::Ctx c = Quads({{20, 4, 41, 20}, {100, 50, 200, 150}});
  Prep here = Prepared(c.get(), 2);
  Prep there;
  std::thread([&] { there = Prepared(c.get(), 2); }).join();
  ASSERT_EQ(there->spans.recordCount, here->spans.recordCount);
  EXPECT_EQ(memcmp(there->spans.records, here->spans.records, sizeof(GpuSpan) * (size_t)here->spans.recordCount), 0);
  EXPECT_EQ(memcmp(there->bin, here->bin, sizeof here->bin), 0);
}

// The texture cache's set-up planes: texels a span-grid pixel on each axis
// (here 64 texels over 128 pixels, times the scale), 0 for untextured
// polygons and when the cache does not filter.
TEST(GpuPrepare, TextureCachePlanesGiveTexelsAPixel) {
  vcstates::Ctx c = vcstates::make();
  Gx g;
  g.op(0x10, {0}).op(0x15).op(0x10, {2}).op(0x15);
  g.attr(31, 1).op(0x2A, {3u << 26 | 3 << 20 | 3 << 23}).op(0x40, {1}).op(0x20, {0x7FFF});
  const int corner[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const auto &k : corner)
    g.op(0x22, {(u32)(u16)(k[0] * 1024) | (u32)(u16)(k[1] * 512) << 16}).vtx(X(k[0] ? 138 : 10), Y(k[1] ? 74 : 10), 0);
  g.op(0x41);
  g.attr(31, 2).op(0x2A, {0}).op(0x40, {1});
  g.vtx(X(150), Y(100), 0).vtx(X(150), Y(120), 0).vtx(X(170), Y(120), 0).vtx(X(170), Y(100), 0);
  g.op(0x41).op(0x50, {0});
  vcstates::set_words(c.get(), g.w);
  vcore_geometry(c.get());
  for (int texcache : {1, 2})
    for (int scale : {1, 2}) {
      Prep p(gpu_prep_create(scale));
      GpuOptions o;
      gpu_options_from_env(&o);
      o.texcache = texcache;
      gpu_prep_set_options(p.get(), &o);
      gpu_prepare(p.get(), c.get());
      ASSERT_EQ(p->spans.polyCount, 2);
      EXPECT_EQ(p->spans.tcPlanes, texcache == 2 ? 1 : 0);
      if (texcache != 2) continue;
      const float *a = p->spans.tcPlane[0], *b = p->spans.tcPlane[1];
      const bool first = (p->spans.poly[0].t[1] >> 26) != 0;
      if (!first) std::swap(a, b);
      EXPECT_NEAR(a[0], 0.5 / scale, 1e-6) << scale;  // s along x
      EXPECT_NEAR(a[1], 0.0, 1e-6);
      EXPECT_NEAR(a[3], 0.0, 1e-6);
      EXPECT_NEAR(a[4], 0.5 / scale, 1e-6);  // t along y: 32 texels over 64 pixels
      EXPECT_NEAR(a[6], 0.0, 1e-6);          // q is flat: w is the same everywhere
      EXPECT_NEAR(a[7], 0.0, 1e-6);
      EXPECT_NEAR(a[8], 1.0, 1e-6);
      EXPECT_NEAR(a[0] * 10 * scale + a[2], 0.0, 0.5) << "s is 0 at the left edge";
      for (int i = 0; i < 9; i++) EXPECT_EQ(b[i], 0.0f) << "untextured, " << i;
    }
}

// Packing one row: the edge-flag runs kept, the capped count, the empty
// record.
TEST(GpuSpanPack, EdgeFlagRuns) {
  VC_SpanRow row;
  memset(&row, 0, sizeof row);
  row.lastCol = 255;
  row.xs = row.dxs = 0;
  row.xe = row.dxe = 100;
  row.den_f = row.den_z = 101;
  row.L.w = row.R.w = 4096;
  row.runCount = 7;
  for (int i = 0; i < 7; i++) row.run[i][0] = row.run[i][1] = 10 * i;
  struct Case {
    u32 flags;
    int m, kept, capped;
  } cases[] = {{0, 1, 6, 1}, {VC_ROW_AA, 1, 2, 1}, {0, 2, 6, 1}};
  for (const Case &k : cases) {
    row.flags = k.flags;
    row.lw.lo = row.rw.lo = 1;
    GpuSpan r;
    int32_t capped = 0;
    gpu_span_pack(&r, &row, k.m, 0, &capped);
    EXPECT_EQ(capped, k.capped);
    const uint32_t flags = (uint32_t)F(r.w[18]);
    EXPECT_EQ((flags & GPU_ROW_MASK2) != 0, k.kept > 2);
    EXPECT_EQ((flags & GPU_ROW_CAPPED) != 0, k.capped > 0) << "the record says it was counted";
    EXPECT_EQ(flags >> 8, k.m > 1 ? (uint32_t)k.m : 0u);
    EXPECT_EQ(F(r.w[22]), 10.0f * k.m);
    EXPECT_EQ(F(r.w[23]), 10.0f * k.m + k.m - 1);
    if (k.kept == 6) {
      EXPECT_EQ(F(r.w[30]), 50.0f * k.m);
    }
    EXPECT_EQ(F(r.w[1]), 101.0f * k.m - 1);
    EXPECT_EQ(F(r.w[2]), 101.0f * k.m);
  }
  row.dxs = 5, row.dxe = 4;
  GpuSpan r;
  int32_t capped = 0;
  gpu_span_pack(&r, &row, 1, 0, &capped);
  EXPECT_EQ(F(r.w[0]), 1.0f);
  for (int i = 1; i < 48; i++) EXPECT_EQ(r.w[i], 0u) << i;
}

} // namespace

namespace {
// One process per value (CTest cases with their environment): the mode is
// read once.
TEST(GpuPassSMode, WordsAndUnknownWords) {
  const char *v = getenv("QZPORT_GPU_PASSS");
  CaptureStderr();
  const int mode = gpu_g02_mode();
  gpu_g02_mode();
  const std::string err = CapturedStderr();
  const std::string want = v ? v : "tf";
  if (want == "zz") {
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(err, "gpu: QZPORT_GPU_PASSS=zz is not tf, chunk, range, frag or cpu; tf\n");
  } else {
    EXPECT_STREQ(gpu_g02_mode_name(mode), want.c_str());
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(gpu_g02_env(), want == "cpu" ? 1 : 0);
}
} // namespace

namespace {

// Preparation as it runs when a renderer has pass S: set-up texels, no CPU
// records (unless asked for), the memo.
struct PassS {
  PassS() { gpu_pass_s_allow(1); }
  ~PassS() { gpu_pass_s_allow(0); }
};

// A new prep with the options from the environment, not yet prepared.
Prep Fresh(int scale) {
  Prep p(gpu_prep_create(scale));
  GpuOptions o;
  gpu_options_from_env(&o);
  gpu_prep_set_options(p.get(), &o);
  return p;
}

Prep PreparedS(const vcore *c, int scale, bool keepCpu = false) {
  Prep p = Fresh(scale);
  p->keepCpu = keepCpu;
  gpu_prepare(p.get(), c);
  return p;
}

// Set-up blocks instead of records: one block and find entry a polygon,
// records only reserved, in the CPU's numbering; the bins from the set-up
// equal the ones from the records for solid quads.
TEST(GpuPassSPrepare, SetupBlocksInPlaceOfRecords) {
  if (gpu_g02_env() == 1) GTEST_SKIP() << "the CPU builds the records in this run";
  PassS on;
  vcstates::Ctx c = Quads({{20, 4, 41, 20}, {100, 50, 200, 150}, {-30, 180, 300, 240}});
  for (int scale : {1, 2}) {
    Prep gpu = PreparedS(c.get(), scale);
    Prep both = PreparedS(c.get(), scale, true);
    const GpuSpans &s = gpu->spans;
    ASSERT_EQ(s.cpuBuilt, 0);
    ASSERT_EQ(both->spans.cpuBuilt, 1);
    EXPECT_EQ(s.recordCount, both->spans.recordCount);
    ASSERT_EQ(s.findCount, 3);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(s.find[2 * i], (int32_t)s.poly[i].t[6]);
      const uint32_t *t = &s.setup[4 * (size_t)s.find[2 * i + 1]];
      EXPECT_EQ(t[0] & 255, GPU_SU_FLATBOT) << "a solid quad: a flat bottom only";
      EXPECT_EQ((t[0] >> 8) & 255, 1u) << "m";
      EXPECT_EQ((t[0] >> 16) & 15, 4u) << "edges";
      EXPECT_EQ(t[0] >> 20, 4u) << "vertices";
      EXPECT_EQ(t[1], s.poly[i].t[6]);
      EXPECT_EQ(t[2], s.poly[i].t[5] - s.poly[i].t[4] + 1);
      EXPECT_EQ(t[3], (uint32_t)(256 * scale) | (uint32_t)(192 * scale) << 16);
    }
    EXPECT_EQ(memcmp(gpu->bin, both->bin, sizeof gpu->bin), 0) << scale;
    EXPECT_EQ(gpu->listCount, both->listCount);
  }
  setenv("GPU_STATS", "1", 1);
  CaptureStderr();
  Prep p = PreparedS(c.get(), 1);
  const std::string err = CapturedStderr();
  unsetenv("GPU_STATS");
  EXPECT_NE(err.find("covered 0 (0.00/px)"), std::string::npos) << err;
}

// An unchanged frame takes every polygon's set-up and bins from the memo;
// a moved polygon misses; a changed key (anti-aliasing on) misses all.
TEST(GpuPassSPrepare, TheMemoServesUnchangedPolygons) {
  if (gpu_g02_env() == 1 || getenv("QZPORT_GPU_MEMO")) GTEST_SKIP() << "no memo in this run";
  PassS on;
  vcstates::Ctx a = Quads({{20, 4, 41, 20}, {100, 50, 200, 150}});
  vcstates::Ctx b = Quads({{20, 4, 41, 20}, {104, 50, 200, 150}});
  vcstates::Ctx aa = Quads({{20, 4, 41, 20}, {100, 50, 200, 150}}, 0x10);
  Prep p = PreparedS(a.get(), 2);
  const Prep fresh = PreparedS(a.get(), 2);
  GpuSpans &s = p->spans;
  EXPECT_EQ(s.memoSeen, 2u);
  EXPECT_EQ(s.memoHits, 0u);
  // Bins the memo must give back: spoil this frame's, then prepare again.
  memset(p->bin, 0x55, sizeof p->bin);
  gpu_prepare(p.get(), a.get());
  EXPECT_EQ(s.memoHits, 2u);
  ASSERT_EQ(s.setupCount, fresh->spans.setupCount);
  EXPECT_EQ(memcmp(s.setup, fresh->spans.setup, 16 * (size_t)s.setupCount), 0);
  EXPECT_EQ(memcmp(s.poly, fresh->spans.poly, sizeof(GpuPolyRec) * 2), 0);
  EXPECT_EQ(memcmp(p->bin, fresh->bin, sizeof p->bin), 0);
  EXPECT_EQ(s.recordCount, fresh->spans.recordCount);
  gpu_prepare(p.get(), b.get());
  EXPECT_EQ(s.memoHits, 3u) << "the moved quad misses";
  const Prep moved = PreparedS(b.get(), 2);
  EXPECT_EQ(memcmp(s.setup, moved->spans.setup, 16 * (size_t)s.setupCount), 0);
  gpu_prepare(p.get(), aa.get());
  EXPECT_EQ(s.memoHits, 3u) << "a new key";
  EXPECT_EQ(s.memoDiffer, 0u);
}

// Set-up texels that cannot grow: that polygon gets no rows and reserves
// no records; the next one still fits.
TEST(GpuPassSPrepare, AFailedSetupGrowthDropsThePolygon) {
  if (gpu_g02_env() == 1) GTEST_SKIP() << "the CPU builds the records in this run";
  PassS on;
  vcstates::Ctx c = Quads({{10, 10, 50, 100}, {60, 10, 90, 30}});
  Prep p = Fresh(1);
  p->spans.setupLimit = 20; // one block of a quad is 15 texels
  gpu_prepare(p.get(), c.get());
  const GpuSpans &s = p->spans;
  EXPECT_EQ(s.findCount, 1);
  const int kept = s.poly[0].t[4] <= s.poly[0].t[5] ? 0 : 1;
  const GpuPolyRec &r = s.poly[kept], &dropped = s.poly[1 - kept];
  EXPECT_EQ(dropped.t[4], 1u);
  EXPECT_EQ(dropped.t[5], 0u);
  EXPECT_EQ(s.recordCount, (int32_t)(r.t[5] - r.t[4] + 1));
  EXPECT_EQ(r.t[6], 0u);
  ASSERT_GT(p->listCount, 0);
  for (int i = 0; i < p->listCount; i++) EXPECT_EQ(p->list[4 * i], (uint32_t)kept);
}

// The extent of a dot and of a slanted edge between two rows.
TEST(GpuPassSPrepare, SetupExtent) {
  GpuSpans s;
  memset(&s, 0, sizeof s);
  uint32_t setup[4 * 8] = {};
  int32_t find[4] = {0, 0, 0, 4};
  s.setup = setup;
  s.find = find;
  s.findCount = 2;
  // Block 0: a dot at column 7 widened by 2.
  setup[0] = GPU_SU_DOT | 2u << 8 | 1u << 20;
  setup[7] = 7;
  // Block 1: one edge from (10, 0) to (30, 20), m 1.
  setup[16] = 1u << 8 | 1u << 16;
  const int32_t edge[4] = {10, 0, 30, 20};
  memcpy(&setup[16 + 12], edge, sizeof edge);
  int32_t lo, hi;
  gpu_setup_extent(&s, 0, 14, 15, &lo, &hi);
  EXPECT_EQ(lo, 14);
  EXPECT_EQ(hi, 15);
  gpu_setup_extent(&s, 1, 5, 9, &lo, &hi);
  EXPECT_EQ(lo, 15 - 3);
  EXPECT_EQ(hi, 20 + 3);
  gpu_setup_extent(&s, 1, 25, 30, &lo, &hi);
  EXPECT_GT(lo, hi) << "below the edge";
}

// The comparison counts integer fields, high parts and low parts beyond an
// ulp apart, and names the first differences.
TEST(GpuPassSCheck, CompareCountsByKind) {
  if (gpu_g02_env() == 1) GTEST_SKIP() << "the CPU builds the records in this run";
  PassS on;
  vcstates::Ctx c = Quads({{20, 4, 41, 20}});
  Prep p = PreparedS(c.get(), 1, true);
  const GpuSpans &s = p->spans;
  std::vector<uint32_t> gpu(48 * (size_t)s.recordCount);
  memcpy(gpu.data(), s.records, 192 * (size_t)s.recordCount);
  FILE *f = tmpfile();
  EXPECT_EQ(gpu_g02_compare(s, gpu.data(), 1, f), 0);
  gpu[48 * 3 + 1] ^= 1; // xe of record 3
  gpu[48 * 5 + 6] ^= 1; // L.z
  gpu[48 * 5 + 44] = s.records[5].w[44] ^ 1; // a low part one ulp off
  gpu[48 * 6 + 47] = 0x3F800000u;            // far off
  EXPECT_EQ(gpu_g02_compare(s, gpu.data(), 1, f), 1);
  rewind(f);
  std::string lines;
  char b[512];
  while (fgets(b, sizeof b, f)) lines += b;
  fclose(f);
  EXPECT_NE(lines.find("spans-check: 16 records, 1 polygons: 0 integer fields differ, 0 attribute hi, 0 attribute lo "
                       "beyond an ulp (0 lo not bit-equal)\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("  record 3 (setup 0, its record 3) xe: cpu 40 gpu"), std::string::npos) << lines;
  EXPECT_NE(lines.find(": 1 integer fields differ, 1 attribute hi, 1 attribute lo beyond an ulp (2 lo not bit-equal)"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("  xe       1\n"), std::string::npos) << lines;
}

// With the memo check on, every 600 frames one line: all from the memo
// and none differing for an unchanged frame.
TEST(GpuPassSPrepare, MemoCheckLine) {
  const char *v = getenv("QZPORT_GPU_MEMOCHECK");
  if (!v || v[0] != '1' || gpu_g02_env() == 1) GTEST_SKIP() << "needs QZPORT_GPU_MEMOCHECK=1";
  PassS on;
  vcstates::Ctx c = Quads({{20, 4, 41, 20}, {100, 50, 200, 150}});
  Prep p = Fresh(1);
  CaptureStderr();
  for (int i = 0; i < 600; i++) gpu_prepare(p.get(), c.get());
  EXPECT_EQ(CapturedStderr(), "qzport: gpu: MEMOCHECK: 1200 polygons, 1198 from the memo, 0 differ\n");
}

} // namespace

namespace {

// The 32-bit edge rules against the software core's 64-bit ones: every
// small edge and a spread of long ones within a 16x picture (4096 x 3072),
// every row, both sides.
TEST(GpuS32, EdgeRulesMatchTheSoftwareCore) {
  std::vector<std::array<int32_t, 4>> edges;
  for (int dy = 0; dy <= 24; dy++)
    for (int dx = -30; dx <= 30; dx++) edges.push_back({7, -3, 7 + dx, -3 + dy});
  uint32_t seed = 12345;
  const auto next = [&](int32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (int32_t)((seed >> 8) % (uint32_t)n);
  };
  for (int i = 0; i < 3000; i++) {
    const int32_t ax = next(4096), ay = next(3072) - 200;
    edges.push_back({ax, ay, ax + next(8192) - 4096, ay + next(3072)});
  }
  int rows = 0;
  std::vector<int32_t> mids;
  size_t small = 0; // middles of the small edges come first
  for (const auto &e : edges) {
    const VC_Edge v = {e[0], e[1], e[2], e[3], e[2] - e[0], e[3] - e[1], 0, 1};
    const int step = v.dy > 64 ? v.dy / 29 : 1;
    std::vector<int32_t> cmp;
    for (int y = e[1]; y <= e[3]; y += step) {
      rows++;
      s32 lo, hi, rd;
      int32_t glo, ghi, grd;
      const int on = vc_span_t_edge_span(&v, y, &lo, &hi, &rd);
      ASSERT_EQ(gpu_s32_edge_span(e.data(), y, &glo, &ghi, &grd), on) << e[0] << "," << e[1] << " " << e[2] << "," << e[3] << " y " << y;
      if (on) {
        ASSERT_EQ(glo, lo);
        ASSERT_EQ(ghi, hi);
        ASSERT_EQ(grd, rd);
      }
      if (v.dy > 0 && y < e[3]) {
        ASSERT_EQ(gpu_s32_xmajor_q(e.data(), y - e[1]), vc_span_t_xmajor_q(&v, y - e[1]));
      }
      s64 n, d;
      int32_t gn, gd;
      vc_span_t_edge_mid(&v, y, &n, &d);
      gpu_s32_edge_mid(e.data(), y, &gn, &gd);
      ASSERT_EQ((s64)gn, n);
      ASSERT_EQ((s64)gd, d);
      cmp.push_back(gn), cmp.push_back(gd);
      for (int left : {0, 1}) {
        VC_AaWindow w, gw;
        const int has = vc_span_t_aa_edge(&v, y, left, &w);
        ASSERT_EQ(gpu_s32_aa_edge(e.data(), y, left, &gw), has);
        if (!has) continue;
        ASSERT_EQ(gw.lo, w.lo) << "y " << y << " left " << left;
        ASSERT_EQ(gw.hi, w.hi);
        ASSERT_EQ(gw.cov, w.cov);
        ASSERT_EQ(gw.shift, w.shift);
        ASSERT_EQ(left ? gw.first : gw.last, left ? w.first : w.last)
            << e[0] << "," << e[1] << " " << e[2] << "," << e[3] << " y " << y << " left " << left;
        for (int x = w.lo; w.cov < 0 && x <= w.hi; x += 1 + (w.hi - w.lo) / 16)
          ASSERT_EQ(gpu_s32_aa_covx(e.data(), y - e[1], x, left), vc_span_t_aa_covx(&v, y - e[1], x, left));
      }
    }
    mids.insert(mids.end(), cmp.begin(), cmp.end());
    if (&e == &edges[25 * 61 - 1]) small = mids.size() / 2;
  }
  EXPECT_GT(rows, 50000);
  // Middles of any two edges against each other, exactly (equal ones
  // among them).
  int equal = 0;
  for (int i = 0; i < 200000; i++) {
    const int32_t n = (int32_t)(i % 2 ? small : mids.size() / 2);
    const size_t a = 2 * (size_t)next(n), b = 2 * (size_t)next(n);
    const s64 l = (s64)mids[a] * mids[b + 1], r = (s64)mids[b] * mids[a + 1];
    const int want = l < r ? -1 : l > r ? 1 : 0;
    equal += want == 0;
    ASSERT_EQ(gpu_s32_mid_cmp(mids[a], mids[a + 1], mids[b], mids[b + 1]), want) << a << " " << b;
  }
  EXPECT_GT(equal, 100);
}

} // namespace
}  // namespace gpu_prepare_test
