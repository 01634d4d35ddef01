// Frame preparation without GL: the polygon table, span records, bins and
// list, a failed growth of the records, and the statistics line.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <thread>

#include "gpu/gpu.h"
#include "gpu/gpu_spans.h"
#include "sim/src/vcore/vcore3d.h"
#include "sim/tests/vcore3d_states.h"
#include "testsupport/capture.h"

namespace {

using vcstates::Gx;
using vcstates::One;

struct PrepFree {
  void operator()(GpuPrep *p) const { gpu_prep_destroy(p); }
};
using Prep = std::unique_ptr<GpuPrep, PrepFree>;

// Span records keep floats as raw 32-bit words; copying the bits reads them back without a numeric
// conversion.
float F(uint32_t u) {
  float f;
  memcpy(&f, &u, 4);
  return f;
}

// Maps picture pixels to the -One to One range: column 0 gives -One, 128 gives 0 and 256 gives
// One. Y runs the other way, so row 0 gives One and row 192 gives -One.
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
    // Ids count up from 1, so no two quads of a frame share one.
    g.attr(31, id++);
    g.op(0x40, {1}).op(0x20, {0x7FFF});
    g.vtx(X(q[0]), Y(q[1]), 0).vtx(X(q[0]), Y(q[3]), 0).vtx(X(q[2]), Y(q[3]), 0).vtx(X(q[2]), Y(q[1]), 0);
    g.op(0x41);
  }
  g.op(0x50, {0});
  // The command words must be in the core before gpu_geometry runs, as it builds the polygon list
  // from them.
  vcstates::set_words(c.get(), g.w);
  gpu_geometry(c.get());
  return c;
}

Prep Prepared(const vcore *c, int scale, int recordLimit = 0) {
  Prep p(gpu_prep_create(scale));
  GpuOptions o;
  gpu_options_from_env(&o);
  gpu_prep_set_options(p.get(), &o);
  // Must be set before gpu_prepare, which stops adding span records at the limit. The default 0
  // sets none, and the other tests then get all their rows.
  p->spans.recordLimit = recordLimit;
  gpu_prepare(p.get(), c);
  return p;
}

TEST(GpuPrepare, EmptyFrameHasEmptyBins) {
  vcstates::Ctx c = Quads({});
  Prep p = Prepared(c.get(), 1);
  EXPECT_EQ(p->listCount, 0);
  EXPECT_EQ(p->spans.polyCount, 0);
  // A bin is two words: the index of its first list entry, then its entry count. Only the count
  // has to be 0 here.
  for (int i = 0; i < GPU_BINS; i++) EXPECT_EQ(p->bin[2 * i + 1], 0) << i;
}

TEST(GpuPrepare, BinsAndListEntries) {
  // Rows 4..19 and columns 20..40 at 1x: bands 0-2, columns 1-2.
  vcstates::Ctx c = Quads({{20, 4, 41, 20}});
  for (int scale : {1, 2}) {
    Prep p = Prepared(c.get(), scale);
    ASSERT_EQ(p->spans.polyCount, 1);
    const GpuPolyRec &r = p->spans.poly[0];
    // Words 4 and 5 are the first and last row, both inclusive. The quad's lower edge at 20 is
    // exclusive, so the last row is 19 at scale 1 and 39 at scale 2.
    EXPECT_EQ(r.t[4], 4u * scale);
    EXPECT_EQ(r.t[5], 20u * scale - 1);
    EXPECT_EQ(r.t[7], 31u);
    // Bins cover 16 columns by 8 rows at 1x and grow with the scale, so 3 bands times 2 columns
    // gives 6 entries at both scales.
    EXPECT_EQ(p->listCount, 6) << scale;
    for (int band = 0; band < 24; band++)
      for (int col = 0; col < 16; col++) {
        const int want = band <= 2 && (col == 1 || col == 2) ? 1 : 0;
        ASSERT_EQ(p->bin[2 * (band * 16 + col) + 1], want) << scale << " " << band << " " << col;
      }
    const uint32_t *l = &p->list[4 * (size_t)p->bin[2 * (1 * 16 + 2)]];
    EXPECT_EQ(l[0], 0u);
    // Word 2 is the first record's index less the first row, so adding a row number finds that
    // row's record. The bias keeps the unsigned word from going below zero: record 0 at row 4
    // would otherwise give -4.
    EXPECT_EQ(l[2], r.t[6] - r.t[4] + (uint32_t)GPU_LIST_BIAS);
    // The first row sits in the low 16 bits and the last in the high 16: 8 and 15 at scale 1, 16
    // and 31 at scale 2.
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
  // Row 180 lies in band 180 / 8 = 22, so bands 22 and 23 are filled, across all 16 columns.
  for (int band = 0; band < 24; band++)
    for (int col = 0; col < 16; col++)
      EXPECT_EQ(p->bin[2 * (band * 16 + col) + 1], band >= 22 ? 1 : 0) << band << " " << col;
}

TEST(GpuPrepare, FailedGrowthKeepsTheRowsWritten) {
  vcstates::Ctx c = Quads({{10, 10, 50, 100}, {60, 10, 90, 30}});
  // The first quad needs 90 records for rows 10 to 99 but gets 20, which ends it at row 29 and
  // leaves none for the second.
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
      // The last row of an entry must stop at the polygon's shortened end. In band 3 that is row
      // 29, record 29 - 10 = 19; the band's own last row, 31, would point at record 21, past the
      // 20 written.
      EXPECT_LT((int64_t)l[2] - GPU_LIST_BIAS + (l[3] >> 16), s.recordCount);
    }
}

TEST(GpuPrepare, PolygonsOfNoneOrElevenVerticesAreNotDrawn) {
  vcstates::Ctx c = Quads({{10, 10, 50, 100}, {60, 10, 90, 30}});
  // The counts are changed after the geometry ran, so preparation itself has to turn them away.
  c->polygons[c->order[0]].count = 11;
  c->polygons[c->order[1]].count = 0;
  Prep p = Prepared(c.get(), 1);
  ASSERT_EQ(p->spans.polyCount, 2);
  for (int i = 0; i < 2; i++) {
    // A rejected polygon still takes its place in the table, which keeps table indices equal to
    // positions in the drawing order. Its first row 1 and last row 0 mark it as having no rows.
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
  // Columns 0 to 15 and rows 0 to 7 fill one bin, hence one list entry and 16 * 8 = 128 pixels.
  // Spread over 256 by 192 pixels that is about 0.003, which prints as zero.
  EXPECT_EQ(err, "stats: scale 1 polys 1 list 1  pixel-visits 128 (0.0/px)  covered 128 (0.00/px)\n");
}

TEST(GpuPrepare, RunsOnAnotherThread) {
  vcstates::Ctx c = Quads({{20, 4, 41, 20}, {100, 50, 200, 150}});
  Prep here = Prepared(c.get(), 2);
  Prep there;
  // The join comes before any read of there, which is null until the thread has assigned it.
  std::thread([&] { there = Prepared(c.get(), 2); }).join();
  ASSERT_EQ(there->spans.recordCount, here->spans.recordCount);
  EXPECT_EQ(memcmp(there->spans.records, here->spans.records, sizeof(GpuSpan) * (size_t)here->spans.recordCount), 0);
  EXPECT_EQ(memcmp(there->bin, here->bin, sizeof here->bin), 0);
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
  // Seven runs of one column each, at 0, 10 and so on to 60: one more than the six a record keeps.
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
    // Counts the row and not the runs lost: it is 1 both when 7 runs shrink to 6 and when they
    // shrink to 2.
    EXPECT_EQ(capped, k.capped);
    const uint32_t flags = (uint32_t)F(r.w[18]);
    EXPECT_EQ((flags & GPU_ROW_MASK2) != 0, k.kept > 2);
    // The scale is stored above bit 7 only when it is over 1; at scale 1 those bits stay 0.
    EXPECT_EQ(flags >> 8, k.m > 1 ? (uint32_t)k.m : 0u);
    EXPECT_EQ(F(r.w[22]), 10.0f * k.m);
    // Run ends are inclusive and widen with the scale: column 10 becomes 10 to 10 at scale 1 and
    // 20 to 21 at scale 2.
    EXPECT_EQ(F(r.w[23]), 10.0f * k.m + k.m - 1);
    if (k.kept == 6) {
      EXPECT_EQ(F(r.w[30]), 50.0f * k.m);
    }
    EXPECT_EQ(F(r.w[1]), 101.0f * k.m - 1);
    EXPECT_EQ(F(r.w[2]), 101.0f * k.m);
  }
  // A start past the end makes the row empty. Its record has first column 1, last column 0 and
  // zeros in all other words.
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
  // The second call shows that the warning is printed once, since the text captured below must
  // hold a single line.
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
