// Options from the environment, creation's refusals, the preparation record,
// texture snapshots and the replay of recorded commands, without a context.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <thread>
#include <vector>

#include "fake_gl.h"
#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_texdata.h"
#include "vcore/vcore.h"

// Its own scope: the cases of a test program compile in batches.
namespace gpu_object_test {
namespace {

// Checks the parts of the GPU renderer that can run on plain memory or on the recording GL of
// fakegl, so no case needs a real context. Environment variables become a GpuOptions, which a
// GpuPrep then takes over. Frames are built by hand: banks are hung on a vcore's views, copied out
// into GpuTexData, and that snapshot's serial and bytes then decide what the texture ring sends.
// The environment, the fakegl state and the loaded GL functions are shared by the whole process,
// so the cases that use them reset them first or clear them afterwards.
TEST(GpuOptionsEnv, Defaults) {
  GpuOptions o;
  // The filler makes a field that gpu_options_from_env leaves unwritten show up, where zeroed
  // memory would pass for a default.
  memset(&o, 0x55, sizeof o);
  gpu_options_from_env(&o);
  EXPECT_EQ(o.aa, 1);
  EXPECT_EQ(o.aniso, 1);
  EXPECT_EQ(o.exp, 0);
  EXPECT_EQ(o.texcache, 0);
  EXPECT_EQ(o.texcache_mb, 0);
  EXPECT_EQ(o.up2d, 0);
  EXPECT_EQ(o.dot_fine + o.line + o.edge + o.filter + o.smooth_edges + o.lite + o.fast + o.texmips + o.texmag +
                o.fog + o.color,
            0);
}

// The variables are read at each call: each row sets its own and clears them after.
struct EnvRow {
  // Must hold at least one pair, because the failure message prints set[0].
  std::vector<std::pair<const char *, const char *>> set;
  GpuOptions want;
};

// Builds a row's expected result from the defaults, zero everywhere but aa and aniso at 1, so a
// row names just the fields it changes.
GpuOptions With(std::initializer_list<std::pair<int GpuOptions::*, int>> fields) {
  GpuOptions o{};
  o.aa = 1;
  o.aniso = 1;
  for (const auto &f : fields) o.*(f.first) = f.second;
  return o;
}

TEST(GpuOptionsEnv, OddAndExactValues) {
  // Every variable that a row sets has to be listed here, or its value would leak into the rows
  // after it.
  const char *all[] = {"QZPORT_GPU_DOT", "QZPORT_GPU_LINE", "QZPORT_GPU_EDGE", "QZPORT_GPU_FILTER", "QZPORT_GPU_EXP",
                       "QZPORT_RENDERER3D", "QZPORT_GPU_TEXCACHE", "QZPORT_GPU_TEXMIPS", "QZPORT_GPU_ANISO",
                       "QZPORT_GPU_TEXMAG", "QZPORT_GPU_TEXCACHEMB", "QZPORT_GPU_FOG", "QZPORT_GPU_COLOR",
                       "QZPORT_FILTER2D"};
  // EXP accepts C number prefixes: 017 is octal for 15, while 0x1F is 31 and still has to come out
  // as 15. Words must match exactly, so "Full" and "fine " with its trailing space leave the
  // defaults, as do negative numbers.
  const EnvRow rows[] = {
      {{{"QZPORT_GPU_EXP", "0x1F"}}, With({{&GpuOptions::exp, 15}})},
      {{{"QZPORT_GPU_EXP", "017"}}, With({{&GpuOptions::exp, 15}})},
      {{{"QZPORT_GPU_EXP", "zz"}}, With({})},
      {{{"QZPORT_GPU_ANISO", "-4"}}, With({})},
      {{{"QZPORT_GPU_ANISO", "1"}}, With({})},
      {{{"QZPORT_GPU_ANISO", "8"}}, With({{&GpuOptions::aniso, 8}})},
      {{{"QZPORT_GPU_TEXCACHEMB", "-1"}}, With({})},
      {{{"QZPORT_GPU_TEXCACHEMB", "256"}}, With({{&GpuOptions::texcache_mb, 256}})},
      {{{"QZPORT_GPU_TEXCACHE", "zz"}}, With({})},
      {{{"QZPORT_GPU_TEXCACHE", "exact"}}, With({{&GpuOptions::texcache, 1}})},
      {{{"QZPORT_GPU_TEXCACHE", "on"}}, With({{&GpuOptions::texcache, 2}})},
      {{{"QZPORT_GPU_TEXMIPS", "on"}, {"QZPORT_GPU_TEXMAG", "bilinear"}},
       With({{&GpuOptions::texmips, 1}, {&GpuOptions::texmag, 1}})},
      {{{"QZPORT_GPU_TEXMIPS", "yes"}}, With({})},
      {{{"QZPORT_GPU_DOT", "fine"}, {"QZPORT_GPU_LINE", "thin"}, {"QZPORT_GPU_EDGE", "fine"}},
       With({{&GpuOptions::dot_fine, 1}, {&GpuOptions::line, 1}, {&GpuOptions::edge, 1}})},
      {{{"QZPORT_GPU_FILTER", "bilinear"}, {"QZPORT_RENDERER3D", "fast"}, {"QZPORT_GPU_FOG", "smooth"},
        {"QZPORT_GPU_COLOR", "full"}},
       With({{&GpuOptions::filter, 1}, {&GpuOptions::fast, 1}, {&GpuOptions::fog, 1}, {&GpuOptions::color, 1}})},
      {{{"QZPORT_GPU_COLOR", "Full"}, {"QZPORT_GPU_DOT", "fine "}}, With({})},
  };
  for (const EnvRow &r : rows) {
    for (const char *n : all) unsetenv(n);
    for (const auto &kv : r.set) setenv(kv.first, kv.second, 1);
    GpuOptions o;
    memset(&o, 0x55, sizeof o);
    gpu_options_from_env(&o);
    // Compares whole structures, so a change to a field that the row does not mention fails too.
    EXPECT_EQ(memcmp(&o, &r.want, sizeof o), 0) << r.set[0].first << "=" << r.set[0].second << ": exp " << o.exp
                                               << ", aniso " << o.aniso << ", texcache " << o.texcache;
  }
  for (const char *n : all) unsetenv(n);
}

TEST(GpuOptionsEnv, OffTheGlThread) {
  GpuOptions o{};
  GpuPrep *p = nullptr;
  // The join comes before o and p are read, so they need no lock; the prep is then used and
  // destroyed on a different thread from the one that made it.
  std::thread([&] {
    gpu_options_from_env(&o);
    p = gpu_prep_create(4);
  }).join();
  EXPECT_EQ(o.aa, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(gpu_prep_scale(p), 4);
  gpu_prep_destroy(p);
}

TEST(GpuCreate, RefusalsLeaveNoObjects) {
  // The first four rows each break one limit, just outside 1..8 for the scale or 1..3 for aa. The
  // last has a valid scale and aa, so its refusal can come from the api alone.
  struct Case {
    int api, n, aa;
    const char *msg;
  } cases[] = {
      {1, 9, 1, "scale 9, aa 1: 1..8, 1, 2 or 3"},
      {1, 0, 1, "scale 0, aa 1: 1..8, 1, 2 or 3"},
      {1, 1, 0, "scale 1, aa 0: 1..8, 1, 2 or 3"},
      {1, 2, 4, "scale 2, aa 4: 1..8, 1, 2 or 3"},
      {2, 1, 1, "no Metal core in this build"},
  };
  for (const Case &c : cases) {
    fakegl::Reset();
    char msg[256] = {};
    EXPECT_EQ(gpu_create(fakegl::Loader, c.api, c.n, c.aa, msg, sizeof msg), nullptr);
    EXPECT_STREQ(msg, c.msg);
    EXPECT_EQ(fakegl::S().gens, 0);
  }
  fakegl::Reset();
  // The arguments are valid this time, so the refusal has to come from loading the functions, and
  // the message must name the one withheld.
  fakegl::S().absent = {"glTexStorage2D"};
  char msg[256] = {};
  EXPECT_EQ(gpu_create(fakegl::Loader, 1, 1, 1, msg, sizeof msg), nullptr);
  EXPECT_STREQ(msg, "1 GL function missing: glTexStorage2D");
  gpu_destroy(nullptr);
}

TEST(GpuPrep, ScalesOneToSixteen) {
  // Preparation alone goes up to scale 16, twice the limit that gpu_create enforces; 0 and 17 are
  // the nearest values outside the range.
  for (int s : {0, 17, -1}) EXPECT_EQ(gpu_prep_create(s), nullptr) << s;
  for (int s : {1, 16}) {
    GpuPrep *p = gpu_prep_create(s);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->bands, 24);
    EXPECT_EQ(p->rows, 384);
    GpuOptions o{};
    o.edge = 1;
    gpu_prep_set_options(p, &o);
    EXPECT_EQ(p->options.edge, 1);
    gpu_prep_destroy(p);
  }
  gpu_prep_destroy(nullptr);
}

// Owns its vcore and releases it with free. It must not be copied, since both copies would free
// the same pointer. Banks hung on the views stay owned by the test and must live until the last
// build.
struct Frame {
  vcore *c = vcore_create();
  ~Frame() { free(c); }
};

// Bytes step by 7 modulo 256 from the seed, so banks with different seeds differ at every offset
// and a piece taken from the wrong bank is noticed.
void Fill(std::vector<uint8_t> &b, uint8_t seed) {
  for (size_t i = 0; i < b.size(); i++) b[i] = (uint8_t)(i * 7 + seed);
}

TEST(GpuTexdata, PiecesRepeatOrAndZero) {
  Frame f;
  ASSERT_NE(f.c, nullptr);
  std::vector<std::vector<uint8_t>> banks(10, std::vector<uint8_t>(GPU_PIECE));
  for (int i = 0; i < 10; i++) Fill(banks[i], (uint8_t)(i * 31));
  vc_vram_view &tv = f.c->views[VC_VIEW_TEX];
  memset(&tv, 0, sizeof tv);
  tv.pages = 8;
  for (int i = 0; i < 8; i++) {
    tv.page[i].src[0] = banks[i].data();
    tv.page[i].count = 1;
  }
  tv.page[2].src[1] = banks[9].data(); // two banks on one piece
  tv.page[2].count = 2;
  // src[0] still points at bank 3, so the piece comes out zero only if the count, not the pointer,
  // decides.
  tv.page[3].count = 0; // none
  vc_vram_view &pv = f.c->views[VC_VIEW_TEXPAL];
  memset(&pv, 0, sizeof pv);
  pv.pages = 2;
  pv.page[0].src[0] = banks[8].data();
  pv.page[0].count = 1;
  // These 64 bytes make 32 little-endian toon entries; the first is 200 + 201 * 256 = 51656.
  // Values past 255 wrap, so byte 56 is 0.
  for (int i = 0; i < 64; i++) f.c->io[0x380 + i] = (uint8_t)(200 + i);
  std::unique_ptr<GpuTexData, void (*)(GpuTexData *)> td(gpu_texdata_create(), gpu_texdata_destroy);
  int serial = 0;
  std::thread([&] { serial = gpu_texdata_build(td.get(), f.c); }).join();
  EXPECT_EQ(serial, gpu_texdata_serial(td.get()));
  // With 8 pages mapped the view repeats every 8 pieces: 9 and 25 both leave 1 modulo 8 and so
  // show bank 1.
  EXPECT_EQ(memcmp(td->tex + 9 * GPU_PIECE, banks[1].data(), GPU_PIECE), 0);
  EXPECT_EQ(memcmp(td->tex + 25 * GPU_PIECE, banks[1].data(), GPU_PIECE), 0);
  for (uint32_t i = 0; i < GPU_PIECE; i += 997) EXPECT_EQ(td->tex[2 * GPU_PIECE + i], banks[2][i] | banks[9][i]);
  for (uint32_t i = 0; i < GPU_PIECE; i += 997) EXPECT_EQ(td->tex[3 * GPU_PIECE + i], 0);
  EXPECT_EQ(memcmp(td->pal, banks[8].data(), GPU_PIECE), 0);
  for (uint32_t i = GPU_PIECE; i < GPU_PAL_BYTES; i += 991) EXPECT_EQ(td->pal[i], 0); // piece 1 has no bank
  EXPECT_EQ(td->toon[0], 200 | 201 << 8);
  std::unique_ptr<GpuTexData, void (*)(GpuTexData *)> again(gpu_texdata_create(), gpu_texdata_destroy);
  // Serials increase across separate snapshots, not within each one, while gpu_texdata_same looks
  // at the contents: these two are equal although their serials differ.
  EXPECT_GT(gpu_texdata_build(again.get(), f.c), serial);
  EXPECT_EQ(gpu_texdata_same(td.get(), again.get()), 1);
  // One bit in the last toon entry proves that the comparison reaches the end of that table.
  again->toon[31] ^= 1;
  EXPECT_EQ(gpu_texdata_same(td.get(), again.get()), 0);
  // This snapshot still holds the earlier banks, so a build with no pages must write zeros over
  // them, not merely skip the copy.
  tv.pages = 0;
  gpu_texdata_build(again.get(), f.c);
  for (uint32_t i = 0; i < GPU_TEX_BYTES; i += 4093) EXPECT_EQ(again->tex[i], 0);
  const uint32_t *tw;
  const uint16_t *ph;
  int twc, pwc, s;
  gpu_texdata_bytes(td.get(), &tw, &twc, &ph, &pwc, &s);
  EXPECT_EQ(twc, 131072);
  EXPECT_EQ(pwc, 24592);
  EXPECT_EQ(s, serial);
}

// A slot is 8 pieces, so slots 2 and 3 are pieces 16-23 and 24-31, which here repeat banks 0-7 and
// 8-15. Each image word takes its low half from slot 2 and its high half from slot 3. Texel 8192,
// for example, starts at byte 16384, offset 0 of the second piece, and so joins banks 1 and 9.
TEST(GpuTexdata, ClearImageTakesSlotsTwoAndThree) {
  Frame f;
  std::vector<std::vector<uint8_t>> banks(16, std::vector<uint8_t>(GPU_PIECE));
  for (int i = 0; i < 16; i++) Fill(banks[i], (uint8_t)(i * 13 + 1));
  vc_vram_view &tv = f.c->views[VC_VIEW_TEX];
  memset(&tv, 0, sizeof tv);
  tv.pages = 16; // pieces 16-31 repeat 0-15
  for (int i = 0; i < 16; i++) {
    tv.page[i].src[0] = banks[i].data();
    tv.page[i].count = 1;
  }
  std::vector<uint32_t> img(GPU_CLR_TEXELS);
  gpu_g06_clr_image(f.c, img.data());
  // 8191 and 8192 lie on either side of a piece boundary, and 65535 is the last texel of the slot.
  for (uint32_t i : {0u, 1u, 8191u, 8192u, 65535u}) {
    const uint32_t piece = (i * 2) / GPU_PIECE, off = (i * 2) % GPU_PIECE;
    const uint32_t c = banks[piece][off] | banks[piece][off + 1] << 8;
    const uint32_t d = banks[8 + piece][off] | banks[8 + piece][off + 1] << 8;
    EXPECT_EQ(img[i], c | d << 16) << i;
  }
}

TEST(GpuTexdata, UploadRingSkipsTheSameSerialAndSendsChangedRows) {
  fakegl::Reset();
  gpu_gl_lost_end();
  char msg[256];
  ASSERT_EQ(gpu_gl_load(fakegl::Loader, 1, msg, sizeof msg), 0);
  std::unique_ptr<GpuTexData, void (*)(GpuTexData *)> td(gpu_texdata_create(), gpu_texdata_destroy);
  // Three ring entries, each with a texture name for texels and palette and the serial it last
  // received; all start at zero, meaning nothing has been created or sent.
  GLuint tr[3] = {}, pr[3] = {};
  int sr[3] = {}, cursor = 0;
  td->serial = 100;
  gpu_g04_upload(tr, pr, sr, &cursor, td.get());
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(fakegl::S().subBytes, (131072L + 24592L) * 4);
  fakegl::S().subBytes = 0;
  gpu_g04_upload(tr, pr, sr, &cursor, td.get()); // same serial: nothing
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(fakegl::S().subBytes, 0);
  // Three new serials of unchanged data: each ring entry uploads once whole, then nothing.
  for (int i = 0; i < 2; i++) {
    td->serial++;
    gpu_g04_upload(tr, pr, sr, &cursor, td.get());
  }
  fakegl::S().subBytes = 0;
  td->serial++;
  // The cursor has gone 1, 2, 0 and now returns to 1. A new serial moves the ring on even when the
  // entry already holds the same bytes and nothing is sent.
  gpu_g04_upload(tr, pr, sr, &cursor, td.get());
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(fakegl::S().subBytes, 0);
  // A row is 4096 bytes, so byte 28675 falls in row 7. Each of the three entries holds its own
  // older copy, which is why the same row must be sent three times, once per entry.
  td->tex[4096 * 7 + 3] ^= 1; // one texel of row 7
  for (int i = 0; i < 3; i++) {
    fakegl::S().subBytes = 0;
    fakegl::S().subRows.clear();
    td->serial++;
    gpu_g04_upload(tr, pr, sr, &cursor, td.get());
    EXPECT_EQ(fakegl::S().subBytes, 4096);
    EXPECT_EQ(fakegl::S().subRows, (std::vector<int>{7}));
  }
  // The ring arrays hold no texel data, so what the changed rows are compared with is kept
  // elsewhere under the texture names; it is dropped here while those names are still at hand.
  for (int i = 0; i < 3; i++) {
    gpu_gl_data_forget(tr[i]);
    gpu_gl_data_forget(pr[i]);
  }
}

TEST(GpuGeometry, ReplayCutsAnOverlongParameterCount) {
  Frame f;
  // MTX_MODE 0, then MTX_PUSH claiming 9 parameters with none left, guarded by
  // a word past the stream that must not be read as a command.
  std::vector<uint32_t> words = {0x10 | 1 << 8, 0, 0x11 | 9 << 8, 0x50 | 1 << 8};
  // The stream is borrowed from the vector, and gxCount counts words, not commands: 3 ends it
  // right after the push header and leaves the guard at index 3 outside.
  f.c->gx = words.data();
  f.c->gxCount = 3;
  EXPECT_EQ(vcore_geometry_again(f.c), 0); // the swap after the stream never runs
  f.c->gxCount = 4;
  // With a parameter count of 0 the push takes no words, so the next word is read as a command.
  // Its one missing parameter must not stop the swap, hence the nonzero result.
  words[2] = 0x11; // a plain push, then SWAP_BUFFERS with its one word cut
  EXPECT_NE(vcore_geometry_again(f.c), 0);
  // Lets go of the vector's memory and checks that a null stream of zero words is accepted and
  // reports no swap.
  f.c->gx = nullptr;
  f.c->gxCount = 0;
  EXPECT_EQ(vcore_geometry(f.c), 0);
}

} // namespace
}  // namespace gpu_object_test
