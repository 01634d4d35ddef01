// The software video core: context, capture loader, PNG writer, VRAM
// views and the 2D line pipeline of both engines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "vcore_states.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;
using romfix::Bytes;
using namespace vcstates;

namespace {

// The 6-bit screen form of a BGR555 colour.
u32 six(u32 c) { return (c & 0x1F) << 1 | ((c >> 5) & 0x1F) << 9 | ((c >> 10) & 0x1F) << 17; }

std::string load_msg(vcore *c, const Bytes &b, int *rc) {
  char msg[64] = "untouched";
  *rc = vcore_load_vcs_mem(c, b.data(), b.size(), msg, sizeof msg);
  return msg;
}

Bytes file_bytes(const std::string &p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

u32 be(const Bytes &b, size_t at) { return (u32)b[at] << 24 | (u32)b[at + 1] << 16 | (u32)b[at + 2] << 8 | b[at + 3]; }

std::string temp_dir() { return NewTempDir("vcoretest"); }

// A context with banks mapped and views built, for line-level cases.
struct Line : ::testing::Test {
  Ctx c = make();
  vc_line lb{};
  void SetUp() override {
    for (u32 i = 0; i < 256; i++) w16(c->oam, i * 8, 0x200);  // every object disabled
    c->io[0x240] = 0x81;  // A: engine A backgrounds
    c->io[0x241] = 0x82;  // B: engine A objects
    w16(c->io, 0x304, 0x820F);
  }
  void map() { vc_vram_map(c.get()); }
  void fresh() {
    memset(&lb, 0, sizeof lb);
    memset(lb.win, 0x3F, sizeof lb.win);
  }
  u8 *bgram() { return c->vram; }
  u8 *objram() { return c->vram + 0x20000; }
  void bgpal(u32 i, u16 v) { w16(c->pltt, i * 2, v); }
  void objpal(u32 i, u16 v) { w16(c->pltt, 0x200 + i * 2, v); }
  // A 16-colour tile whose every pixel is index `idx`.
  void tile16(u8 *base, u32 tile, u32 idx) { memset(base + tile * 32, (int)(idx | idx << 4), 32); }
};

} // namespace

// ---- Context and pictures ----

TEST(VcoreContext, CreateDestroyAndScreens) {
  Ctx c = make();
  ASSERT_TRUE(c);
  for (u32 i = 0; i < VC_MAX_POLYGONS; i++) ASSERT_EQ(c->order[i], i);
  EXPECT_EQ(c->plot, &vc_3d_plot);
  EXPECT_EQ(c->gx, nullptr);
  vcore_destroy(nullptr);
  vcore_forked(nullptr);
  EXPECT_EQ(vcore_screen(c.get(), 5), c->screen[1]);
  EXPECT_EQ(vcore_screen(c.get(), 0), c->screen[0]);
  c->order[3] = 9;
  c->plot = nullptr;
  c->screen[0][7] = 1;
  vc_reset_work(c.get());
  EXPECT_EQ(c->order[3], 3);
  EXPECT_EQ(c->plot, &vc_3d_plot);
  EXPECT_EQ(c->screen[0][7], 0u);
}

TEST(VcoreContext, RgbaConversionAndScreenPlacement) {
  Ctx c = make();
  c->screen[1][0] = 63 | 0 << 8 | 32 << 16;
  std::vector<u8> one(VC_PIXELS * 4);
  vcore_screen_rgba(c.get(), 1, one.data());
  EXPECT_EQ((std::vector<u8>{one[0], one[1], one[2], one[3]}), (std::vector<u8>{255, 0, 130, 255}));

  // Engine A shows its backdrop; with power bit 15 clear it lands on screen 1.
  w16(c->pltt, 0, 0x001F);
  w16(c->pltt, 0x400, 0x7C00);
  w32(c->io, 0, 0x10000);
  w32(c->iob, 0, 0x10000);
  for (u16 pow : {(u16)0x020F, (u16)0x820F}) {
    w16(c->io, 0x304, pow);
    vcore_render(c.get());
    std::vector<u8> rgba(VC_PIXELS * 8);
    vcore_frame_rgba(c.get(), rgba.data());
    const size_t lower = VC_PIXELS * 4;
    const bool aTop = pow & 0x8000;
    EXPECT_EQ(rgba[aTop ? 0 : lower], 251) << pow;      // red of engine A
    EXPECT_EQ(rgba[(aTop ? lower : 0) + 2], 251) << pow;  // blue of engine B
  }
}

TEST(VcoreContext, InfoLookup) {
  Ctx c = make();
  char out[16];
  EXPECT_EQ(vc_info(c.get(), "frame", out, sizeof out), nullptr);
  struct Case {
    const char *text;
    size_t size;
    const char *want;
  } cases[] = {
      {"frame=12\nscale=2", 16, "12"},
      {"frame\nx=1", 16, nullptr},
      {"frame=12345", 3, "12"},
      {"frames=1\nframe=7\nframe=8", 16, "7"},
      {"frame=", 16, ""},
      {"frame=12", 0, nullptr},
  };
  for (const Case &k : cases) {
    free(c->info);
    c->info = strdup(k.text);
    const char *r = vc_info(c.get(), "frame", out, k.size);
    if (!k.want) {
      EXPECT_EQ(r, nullptr) << k.text;
    } else {
      ASSERT_NE(r, nullptr) << k.text;
      EXPECT_STREQ(r, k.want) << k.text;
    }
  }
}

// ---- HDMA line tables ----

TEST(VcoreHdma, AddCopyAndClear) {
  Ctx c = make();
  for (u32 i = 0; i < 112; i++) c->io[i] = (u8)i;
  std::vector<u8> src(192 * 4, 0xEE);
  vc_frame_hdma_add(c.get(), 0, 112, 4, src.data(), 4);
  vc_frame_hdma_add(c.get(), 2, 0, 4, src.data(), 4);
  EXPECT_EQ(c->hdmaOn[0] | c->hdmaOn[1], 0);

  vc_frame_hdma_add(c.get(), 0, 110, 4, src.data(), 4);
  EXPECT_EQ(c->hdmaOn[0], 1);
  EXPECT_EQ(c->hdmaLine[0][191][109], 109);
  EXPECT_EQ(c->hdmaLine[0][191][110], 0xEE);
  EXPECT_EQ(c->hdmaLine[0][191][111], 0xEE);
  for (u32 k = 0; k < 112; k++) EXPECT_EQ(c->hdmaDriven[0][k], k >= 110 ? 1 : 0) << k;

  // A second list overlays its own bytes only.
  c->io[110] = 0x55;
  std::vector<u8> s2(192 * 2);
  for (u32 L = 0; L < 192; L++) s2[L * 2] = (u8)L, s2[L * 2 + 1] = 0;
  vc_frame_hdma_add(c.get(), 0, 0x10, 1, s2.data(), 2);
  EXPECT_EQ(c->hdmaLine[0][77][0x10], 77);
  EXPECT_EQ(c->hdmaLine[0][77][0x11], 0x11);
  EXPECT_EQ(c->hdmaLine[0][77][110], 0xEE);

  Ctx d = make();
  vc_frame_hdma_copy(d.get(), c.get());
  EXPECT_EQ(d->hdmaOn[0], 1);
  EXPECT_EQ(d->hdmaOn[1], 0);
  EXPECT_EQ(d->hdmaLine[0][77][0x10], 77);
  EXPECT_EQ(d->hdmaDriven[0][0x10], 1);

  vc_frame_hdma_clear(c.get());
  EXPECT_EQ(c->hdmaOn[0], 0);
  EXPECT_EQ(c->hdmaDriven[0][110], 0);
  EXPECT_EQ(c->hdmaLine[0][77][0x10], 77);  // the images stay
}

// ---- The capture loader ----

TEST(VcoreLoad, HeaderOnlyAndPowerRegister) {
  Ctx c = make();
  c->io[5] = 1;
  c->vram[100] = 2;
  c->hdmaOn[1] = 1;
  int rc;
  load_msg(c.get(), romfix::VcsImage({}), &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(r16(c->io, 0x304), 0x820F);
  EXPECT_EQ(c->io[5], 0);
  EXPECT_EQ(c->vram[100], 0);
  EXPECT_EQ(c->hdmaOn[1], 0);
  EXPECT_EQ(c->gxCount, 0u);

  romfix::VcsState s;
  s.Reg16(0, 0x304, 0x8002);
  load_msg(c.get(), romfix::VcsFromState(s), &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(r16(c->io, 0x304), 0x8003);
}

TEST(VcoreLoad, ChunkRules) {
  Ctx c = make();
  int rc;
  // An IO9 chunk of 2000 bytes fills the 0x700-byte image and the next chunk still follows.
  Bytes io(2000, 0x11);
  Bytes iob(0x70, 0x22);
  Bytes oam(0x800, 0x33);
  load_msg(c.get(),
           romfix::VcsImage({{"IO9 ", io}, {"ZZZZ", Bytes(5, 9)}, {"IO9B", iob}, {"OAM ", oam},
                             {"LSHT", Bytes(VC_SHOT_BYTES - 1, 1)}, {"INFO", {'a', '=', '1'}},
                             {"INFO", {'b', '=', '2'}}, {"OAM ", Bytes(4, 0x44)}}),
           &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(c->io[0x6FF], 0x11);
  EXPECT_EQ(c->iob[0x6F], 0x22);
  EXPECT_EQ(c->oam[0], 0x44);    // the repeated chunk replaced the first
  EXPECT_EQ(c->oam[4], 0x33);
  EXPECT_EQ(c->shot, nullptr);   // too short for a reference shot
  EXPECT_STREQ(c->info, "b=2");  // the second INFO replaced the first
  char v[8];
  EXPECT_EQ(vc_info(c.get(), "a", v, sizeof v), nullptr);

  load_msg(c.get(), romfix::VcsImage({{"LSHT", Bytes(VC_SHOT_BYTES + 3, 7)}, {"L3D ", Bytes(VC_L3D_BYTES, 8)}}), &rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(vcore_libqvt_shot(c.get()), nullptr);
  EXPECT_EQ(vcore_libqvt_shot(c.get())[VC_SHOT_BYTES - 1], 7);
  ASSERT_NE(c->l3d, nullptr);
  EXPECT_EQ(c->info, nullptr);  // a load starts from nothing
  // The next load has no pictures; a short chunk leaves the rest of its block zero.
  load_msg(c.get(), romfix::VcsImage({{"IO9 ", Bytes(4, 0x22)}, {"IO9 ", Bytes(2, 0x33)}}), &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(c->shot, nullptr);
  EXPECT_EQ(c->l3d, nullptr);
  EXPECT_EQ(c->io[1], 0x33);
  EXPECT_EQ(c->io[2], 0x22);
  EXPECT_EQ(c->io[4], 0);
  EXPECT_EQ(c->oam[4], 0);
}

TEST(VcoreLoad, HdmaRecords) {
  Ctx c = make();
  romfix::VcsState s;
  s.Reg16(0, 0x10, 0x1234);
  s.Reg16(1, 0x20, 0xABCD);
  Bytes lines(192 * 2);
  for (int L = 0; L < 192; L++) lines[L * 2] = (u8)L;
  s.hdma.push_back({2, 0x10, 2, lines});      // engine 2: skipped
  s.hdma.push_back({0, 112, 0, {}});          // register byte 112: skipped
  s.hdma.push_back({0, 0x10, 2, lines});
  s.hdma.push_back({1, 0x20, 1, Bytes(192, 0x5A)});
  int rc;
  load_msg(c.get(), romfix::VcsFromState(s), &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(c->hdmaOn[0], 1);
  EXPECT_EQ(c->hdmaLine[0][99][0x10], 99);
  EXPECT_EQ(c->hdmaLine[0][99][0x11], 0);
  EXPECT_EQ(c->hdmaOn[1], 1);
  EXPECT_EQ(c->hdmaLine[1][5][0x20], 0x5A);
  EXPECT_EQ(c->hdmaLine[1][5][0x21], 0xAB);
  EXPECT_EQ(c->hdmaDriven[1][0x21], 0);
}

// Hostile images: the Part's message or a defined load, never a read outside the data.
TEST(VcoreLoad, HostileImages) {
  const Bytes good = romfix::VcsImage({{"IO9 ", Bytes(0x700, 0x66)}});
  Bytes bigLen = romfix::VcsImage({{"IO9 ", Bytes(0x700, 0x66)}, {"VRAM", Bytes(8, 1)}});
  romfix::Put32(bigLen, 8 + 8 + 0x700 + 4, 0xFFFFFFF8u);
  Bytes shortHdma = romfix::VcsImage({{"HDMA", romfix::VcsHdmaRecord({0, 0x10, 2, Bytes(384, 3)})}});
  shortHdma.resize(shortHdma.size() - 1);
  romfix::Put32(shortHdma, 12, 4 + 384 - 1);  // the record one byte short of whole
  Bytes head = good;
  head.insert(head.end(), {'V', 'R', 'A', 'M'});  // a chunk head cut short: the walk ends there
  Bytes v2 = good;
  v2[4] = 2;
  Bytes magic = good;
  magic[0] = 'X';
  using Check = std::function<void(const vcore *)>;
  const Check none = [](const vcore *) {};
  struct Case {
    const char *name;
    Bytes img;
    int rc;
    const char *msg;
    Check check;
  } cases[] = {
      {"empty", {}, -1, "not a .vcs file (no VCST magic)", none},
      {"seven bytes", Bytes(good.begin(), good.begin() + 7), -1, "not a .vcs file (no VCST magic)", none},
      {"magic", magic, -1, "not a .vcs file (no VCST magic)", none},
      {"version", v2, -1, "unknown .vcs version (want 1)", none},
      {"length near 2^32", bigLen, -1, "truncated chunk",
       [](const vcore *c) { EXPECT_EQ(c->io[0], 0x66) << "what was loaded stays"; }},
      {"chunk longer than the file", Bytes(good.begin(), good.end() - 1), -1, "truncated chunk", none},
      {"cut head", head, 0, "untouched", [](const vcore *c) { EXPECT_EQ(c->io[0], 0x66); }},
      {"hdma one byte short", shortHdma, 0, "untouched", [](const vcore *c) { EXPECT_EQ(c->hdmaOn[0], 0); }},
      {"gx3d of 3 bytes", romfix::VcsImage({{"GX3D", Bytes(3, 0xFF)}}), 0, "untouched",
       [](const vcore *c) { EXPECT_EQ(c->gxCount, 0u); }},
      {"gx3d of 7 bytes", romfix::VcsImage({{"GX3D", Bytes(7, 0x01)}}), 0, "untouched",
       [](const vcore *c) {
         ASSERT_EQ(c->gxCount, 1u);
         EXPECT_EQ(c->gx[0], 0x01010101u);
       }},
      {"second info", romfix::VcsImage({{"INFO", {'x'}}, {"INFO", {}}}), 0, "untouched",
       [](const vcore *c) { EXPECT_STREQ(c->info, ""); }},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Ctx c = make();
    // The image lives in a buffer of its exact size, so a read past it is a fault under the sanitizers.
    std::unique_ptr<u8[]> exact(new u8[k.img.size() + 1]);
    if (!k.img.empty()) memcpy(exact.get(), k.img.data(), k.img.size());
    char msg[64] = "untouched";
    EXPECT_EQ(vcore_load_vcs_mem(c.get(), exact.get(), k.img.size(), msg, sizeof msg), k.rc);
    EXPECT_STREQ(msg, k.msg);
    k.check(c.get());
  }
  // A message buffer is cut to its size.
  Ctx c = make();
  char small[4];
  EXPECT_EQ(vcore_load_vcs_mem(c.get(), magic.data(), magic.size(), small, sizeof small), -1);
  EXPECT_STREQ(small, "not");
  EXPECT_EQ(vcore_load_vcs_mem(c.get(), magic.data(), magic.size(), nullptr, 0), -1);
}

TEST(VcoreLoad, Files) {
  const std::string dir = temp_dir();
  Ctx c = make();
  char msg[64];
  EXPECT_EQ(vcore_load_vcs(c.get(), (dir + "/none.vcs").c_str(), msg, sizeof msg), -1);
  EXPECT_STREQ(msg, "can't open the file");

  romfix::VcsState s;
  s.Reg16(0, 0, 0x1234);
  ASSERT_TRUE(romfix::WriteFile(dir + "/a.vcs", romfix::VcsFromState(s)));
  EXPECT_EQ(vcore_load_vcs(c.get(), (dir + "/a.vcs").c_str(), msg, sizeof msg), 0);
  EXPECT_EQ(r16(c->io, 0), 0x1234);

  // Above 256 MiB is refused before anything is allocated (a sparse file).
  const std::string big = dir + "/big.vcs";
  ASSERT_TRUE(romfix::WriteFile(big, romfix::VcsImage({})));
  ASSERT_EQ(truncate(big.c_str(), ((off_t)256 << 20) + 1), 0);
  EXPECT_EQ(vcore_load_vcs(c.get(), big.c_str(), msg, sizeof msg), -1);
  EXPECT_STREQ(msg, "can't read the file");
}

// ---- PNG writer ----

TEST(VcorePng, LayoutOfStoredBlocks) {
  const std::string dir = temp_dir();
  std::vector<u8> px(256 * 384 * 4);
  for (size_t i = 0; i < px.size(); i++) px[i] = (u8)(i * 7);
  const std::string p = dir + "/big.png";
  ASSERT_EQ(vcore_write_png(p.c_str(), px.data(), 256, 384), 0);
  EXPECT_FALSE(fs::exists(p + ".tmp"));
  const Bytes f = file_bytes(p);
  ASSERT_EQ(f.size(), 393698u);
  EXPECT_EQ(Bytes(f.begin(), f.begin() + 8), (Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
  EXPECT_EQ(be(f, 8), 13u);
  EXPECT_EQ(be(f, 16), 256u);
  EXPECT_EQ(be(f, 20), 384u);
  EXPECT_EQ(be(f, 29), 0x42C2BCBEu) << "IHDR CRC";
  // The zlib stream: header, 7 stored blocks, Adler-32.
  const size_t idat = 33;
  EXPECT_EQ(std::string(f.begin() + idat + 4, f.begin() + idat + 8), "IDAT");
  size_t at = idat + 8;
  EXPECT_EQ(f[at], 0x78);
  EXPECT_EQ(f[at + 1], 0x01);
  at += 2;
  int blocks = 0;
  size_t last = 0, row = 0, col = 0;
  bool pixelsMatch = true;
  for (;;) {
    const u32 len = f[at + 1] | f[at + 2] << 8, nlen = f[at + 3] | f[at + 4] << 8;
    EXPECT_EQ(len ^ 0xFFFF, nlen);
    const bool fin = f[at] == 1;
    for (u32 i = 0; i < len; i++) {
      const u8 b = f[at + 5 + i];
      if (col == 0) pixelsMatch &= b == 0;
      else pixelsMatch &= b == px[row * 1024 + col - 1];
      if (++col == 1025) col = 0, row++;
    }
    at += 5 + len;
    blocks++;
    last = len;
    if (fin) break;
  }
  EXPECT_EQ(blocks, 7);
  EXPECT_EQ(last, 390u);
  EXPECT_TRUE(pixelsMatch);
  EXPECT_EQ(Bytes(f.end() - 12, f.end()), (Bytes{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
}

TEST(VcorePng, SmallAndEmptyPictures) {
  const std::string dir = temp_dir();
  const u8 one[4] = {1, 2, 3, 4};
  ASSERT_EQ(vcore_write_png((dir + "/1.png").c_str(), one, 1, 1), 0);
  Bytes f = file_bytes(dir + "/1.png");
  ASSERT_EQ(f.size(), 73u);
  EXPECT_EQ(be(f, 33), 16u);  // IDAT: 2 + 5 + 5 + 4
  EXPECT_EQ(f[41 + 2], 1);
  EXPECT_EQ(f[41 + 3], 5);

  ASSERT_EQ(vcore_write_png((dir + "/0.png").c_str(), one, 4, 0), 0);
  f = file_bytes(dir + "/0.png");
  ASSERT_EQ(f.size(), 68u);
  EXPECT_EQ(Bytes(f.begin() + 43, f.begin() + 52), (Bytes{1, 0, 0, 0xFF, 0xFF, 0, 0, 0, 1}));
}

TEST(VcorePng, FailuresLeaveNoFile) {
  const std::string dir = temp_dir();
  const u8 px[4] = {};
  // A buffer that cannot be had.
  const std::string huge = dir + "/huge.png";
  EXPECT_EQ(vcore_write_png(huge.c_str(), px, 1 << 20, 1 << 12), -1);
  EXPECT_FALSE(fs::exists(huge));
  EXPECT_FALSE(fs::exists(huge + ".tmp"));
  // A path whose ".tmp" form does not fit.
  const std::string longp = dir + "/" + std::string(PATH_MAX, 'x');
  EXPECT_EQ(vcore_write_png(longp.c_str(), px, 1, 1), -1);
  // The rename fails (a directory of that name): the partial file goes away.
  fs::create_directory(dir + "/taken.png");
  fs::create_directory(dir + "/taken.png/inner");
  EXPECT_EQ(vcore_write_png((dir + "/taken.png").c_str(), px, 1, 1), -1);
  EXPECT_FALSE(fs::exists(dir + "/taken.png.tmp"));
  // No folder to write into.
  EXPECT_EQ(vcore_write_png((dir + "/no/such.png").c_str(), px, 1, 1), -1);
  size_t n = 0;
  for (auto &e : fs::directory_iterator(dir)) n += e.path().filename() != "taken.png";
  EXPECT_EQ(n, 0u);
}

// ---- VRAM views ----

TEST(VcoreViews, BankCases) {
  Ctx c = make();
  auto src = [&](u32 view, u32 page, u32 i) -> long {
    const vc_vram_page &p = c->views[view].page[page];
    return i < p.count ? (long)(p.src[i] - c->vram) : -1;
  };
  auto cnt = [&](u32 view, u32 page) { return c->views[view].page[page].count; };
  auto set = [&](std::initializer_list<std::pair<int, u8>> banks) {
    memset(c->io + 0x240, 0, 10);
    for (auto [b, v] : banks) c->io[0x240 + b + (b >= 7 ? 1 : 0)] = v;
    vc_vram_map(c.get());
  };
  set({{0, 0x81}, {1, 0x89}});
  EXPECT_EQ(src(0, 0, 0), 0);
  EXPECT_EQ(src(0, 7, 0), 7 * 0x4000);
  EXPECT_EQ(src(0, 8, 0), 0x20000);
  EXPECT_EQ(cnt(0, 8), 1);
  EXPECT_EQ(c->views[0].pages, 32u);
  EXPECT_EQ(c->views[4].pages, 41u);

  set({{0, 0x81}, {1, 0x81}});
  EXPECT_EQ(cnt(0, 3), 2);
  EXPECT_EQ(src(0, 3, 1), 0x20000 + 3 * 0x4000);
  EXPECT_EQ(cnt(0, 8), 0);

  set({{0, 0x85}});
  EXPECT_EQ(src(0, 2, 0), 2 * 0x4000);

  set({{7, 0x81}});  // H: engine B backgrounds at 0x0000 and 0x10000
  EXPECT_EQ(src(2, 0, 0), 0x98000);
  EXPECT_EQ(src(2, 1, 0), 0x9C000);
  EXPECT_EQ(src(2, 4, 0), 0x98000);
  EXPECT_EQ(src(2, 5, 0), 0x9C000);
  EXPECT_EQ(cnt(2, 2), 0);
  c->vram[0x98000 + 5] = 0x42;
  EXPECT_EQ(vcreg::vbyte(&c->views[2], 0x10005), 0x42);
  EXPECT_EQ(vcreg::vbyte(&c->views[2], 0x8005), 0);

  set({{8, 0x82}});  // I: all of engine B's objects
  for (u32 p = 0; p < 8; p++) EXPECT_EQ(src(3, p, 0), 0xA0000) << p;

  set({{2, 0x82}});  // C with MST 2 maps nothing
  for (u32 v = 0; v < VC_VIEW_COUNT; v++) EXPECT_EQ(c->viewMapped[v], 0) << v;

  set({{4, 0x86}, {4 + 1, 0x87}});  // MST 6 and 7 map nothing
  for (u32 v = 0; v < VC_VIEW_COUNT; v++) EXPECT_EQ(c->viewMapped[v], 0) << v;

  set({{5, 0x85}, {6, 0x85}});  // F and G both object extended palette: G wins
  EXPECT_EQ(cnt(6, 0), 1);
  EXPECT_EQ(src(6, 0, 0), 0x94000);

  set({{5, 0x99}, {6, 0x81}});  // F with OFS 3: pages 5 and 7; G pages 0 and 2
  EXPECT_EQ(src(0, 5, 0), 0x90000);
  EXPECT_EQ(src(0, 7, 0), 0x90000);
  EXPECT_EQ(src(0, 2, 0), 0x94000);

  set({{8, 0x80}, {7, 0x84}, {0, 0x80}});  // LCDC
  EXPECT_EQ(src(4, 40, 0), 0xA0000);
  EXPECT_EQ(src(4, 38, 0), 0x98000);
  EXPECT_EQ(vc_vram_lcdc(c.get(), 7), c->vram + 0x98000);
  EXPECT_EQ(vc_vram_lcdc(c.get(), 0), c->vram);
  EXPECT_EQ(vc_vram_lcdc(c.get(), 1), nullptr);
  EXPECT_EQ(vc_vram_lcdc(c.get(), 9), nullptr);
  c->io[0x244] = 0x84;  // E with MST 4 is not LCDC
  EXPECT_EQ(vc_vram_lcdc(c.get(), 4), nullptr);

  // A 16-bit read takes both bytes from the first byte's page.
  set({{0, 0x81}, {1, 0x89}});
  c->vram[0x3FFF] = 0x12;
  c->vram[0] = 0x34;
  c->vram[0x4000] = 0x56;
  EXPECT_EQ(vcreg::v16(&c->views[0], 0x3FFF), 0x3412);
}

// ---- Background dispatch, 3D layer and mosaic ----

TEST_F(Line, DispatchByMode) {
  w32(c->io, 0, 6 | 0x100 | 0x400 | 0x10000);  // mode 6, BG0 and BG2
  w32(c->iob, 0, 6 | 0x100 | 0x400 | 0x10000);
  map();
  fresh();
  bg_line(c.get(), 0, 0, 0, &lb, false);
  EXPECT_EQ(lb.drawn[0], 0);
  w32(c->io, 0, 6 | 8 | 0x100 | 0x10000);
  bg_line(c.get(), 0, 0, 0, &lb, true);
  EXPECT_EQ(lb.drawn[0], 1);
  EXPECT_EQ(lb.has3d, 1);
  fresh();
  for (int bg : {0, 2}) bg_line(c.get(), 1, bg, 0, &lb, false);
  EXPECT_EQ(lb.drawn[0] | lb.drawn[2], 0);
  // Engine B has no 3D layer, with or without bit 3.
  w32(c->iob, 0, 6 | 8 | 0x100 | 0x10000);
  bg_line(c.get(), 1, 0, 0, &lb, false);
  EXPECT_EQ(lb.drawn[0] | lb.has3d, 0);
  // Enabled but of kind none.
  w32(c->io, 0, 7 | 0xF00 | 0x10000);
  fresh();
  for (int bg = 0; bg < 4; bg++) bg_line(c.get(), 0, bg, 0, &lb, false);
  EXPECT_EQ(lb.drawn[0] | lb.drawn[1] | lb.drawn[2] | lb.drawn[3], 0);
}

TEST_F(Line, ThreeDLayerWithOffset) {
  for (u32 x = 0; x < 256; x++) c->f3.out[5 * 256 + x] = x | (x < 250 ? 31u << 24 : 0);
  w16(c->io, 0x10, 300);
  fresh();
  vc_3d_layer_line(c.get(), 5, &lb);
  EXPECT_EQ(lb.layer3d[211], 0u);
  EXPECT_EQ(lb.layer3d[212], 0u | 31u << 24);  // s = 512 wraps to 0
  EXPECT_EQ(lb.layer3d[213], 1u | 31u << 24);
  EXPECT_EQ(lb.layer3d[0], 0u);
  w16(c->io, 0x10, 0);
  vc_3d_layer_line(c.get(), 5, &lb);
  EXPECT_EQ(lb.layer3d[252], 0u);  // alpha 0 stays transparent
}

TEST_F(Line, TextBackgrounds) {
  // BG0: 16 colours, char base 1 (0x4000), screen base 0, 512 x 256.
  w32(c->io, 0, 0x100 | 0x10000);
  w16(c->io, 0x08, 1 << 2 | 0 << 8 | 1 << 14);
  for (u32 t = 1; t < 40; t++) tile16(bgram() + 0x4000, t, t % 15 + 1);
  for (u32 i = 1; i < 16; i++) bgpal(i, (u16)(i * 0x421));
  for (u32 k = 0; k < 32 * 32; k++) {
    w16(bgram(), k * 2, 1);            // block 0: tile 1
    w16(bgram(), 0x800 + k * 2, 2);    // block 1: tile 2
  }
  map();
  w16(c->io, 0x10, 508);
  fresh();
  vc_bg_text_line(c.get(), 0, 0, 0, &lb);
  for (int x = 0; x < 4; x++) EXPECT_EQ(lb.bg[0][x], 0x8000u | 3 * 0x421) << x;
  EXPECT_EQ(lb.bg[0][4], 0x8000u | 2 * 0x421);

  // 256 wide: offsets 0x1FF and 0x0FF look the same.
  w16(c->io, 0x08, 1 << 2);
  for (u32 k = 0; k < 32 * 32; k++) w16(bgram(), k * 2, (u16)(k % 32 + 1));
  u32 a[256];
  w16(c->io, 0x10, 0x1FF);
  vc_bg_text_line(c.get(), 0, 0, 9, &lb);
  memcpy(a, lb.bg[0], sizeof a);
  w16(c->io, 0x10, 0x0FF);
  vc_bg_text_line(c.get(), 0, 0, 9, &lb);
  EXPECT_EQ(memcmp(a, lb.bg[0], sizeof a), 0);
  EXPECT_EQ(a[0], 0x8000u | (32 % 15 + 1) * 0x421);  // column 255 is tile 32

  // Vertical offset 200 on line 100 shows map row 5.
  w16(c->io, 0x10, 0);
  w16(c->io, 0x12, 200);
  for (u32 k = 0; k < 32; k++) w16(bgram(), (5 * 32 + k) * 2, 7);
  vc_bg_text_line(c.get(), 0, 0, 100, &lb);
  EXPECT_EQ(lb.bg[0][0], 0x8000u | 8 * 0x421);
  w16(c->io, 0x12, 0);

  // Both flips: pixel (7, 7) of the tile at the top-left.
  memset(bgram() + 0x4000 + 50 * 32, 0x11, 32);
  bgram()[0x4000 + 50 * 32 + 7 * 4 + 3] = 0x51;  // pixel (7, 7) index 5
  w16(bgram(), 0, 50 | 0xC00);
  vc_bg_text_line(c.get(), 0, 0, 0, &lb);
  EXPECT_EQ(lb.bg[0][0], 0x8000u | 5 * 0x421);
  EXPECT_EQ(lb.bg[0][1], 0x8000u | 1 * 0x421);
}

TEST_F(Line, TextExtendedPaletteSlots) {
  // BG1 256 colours with bit 13: extended palette slot 3 in bank E.
  c->io[0x244] = 0x84;
  w32(c->io, 0, 0x200 | 0x10000 | 1u << 30);
  w16(c->io, 0x0A, 1 << 2 | 0x80 | 0x2000);
  memset(bgram() + 0x4000 + 64, 9, 64);  // tile 1: index 9
  for (u32 k = 0; k < 1024; k++) w16(bgram(), k * 2, 1 | 2 << 12);
  w16(c->vram + 0x80000, 0x6000 + 2 * 512 + 9 * 2, 0x1234);
  w16(c->vram + 0x80000, 0x2000 + 2 * 512 + 9 * 2, 0x4321);
  map();
  fresh();
  vc_bg_text_line(c.get(), 0, 1, 0, &lb);
  EXPECT_EQ(lb.bg[1][0], 0x9234u);
  w16(c->io, 0x0A, 1 << 2 | 0x80);
  vc_bg_text_line(c.get(), 0, 1, 0, &lb);
  EXPECT_EQ(lb.bg[1][0], 0xC321u);
  // Without a bank for the extended palettes: opaque black.
  c->io[0x244] = 0;
  map();
  vc_bg_text_line(c.get(), 0, 1, 0, &lb);
  EXPECT_EQ(lb.bg[1][0], 0x8000u);
}

TEST_F(Line, Mosaic) {
  w32(c->io, 0, 0x100 | 0x10000);
  w16(c->io, 0x08, 1 << 2 | 0x40);
  w16(c->io, 0x4C, 0x33);
  for (u32 t = 0; t < 32; t++) {
    u8 *tile = bgram() + 0x4000 + (t + 1) * 32;
    for (u32 r = 0; r < 8; r++)
      for (u32 px = 0; px < 8; px++) tile[r * 4 + px / 2] |= (u8)(((px + r) % 15 + 1) << (4 * (px & 1)));
  }
  for (u32 k = 0; k < 1024; k++) w16(bgram(), k * 2, (u16)(k % 32 + 1));
  for (u32 i = 1; i < 16; i++) bgpal(i, (u16)i);
  map();
  fresh();
  bg_line(c.get(), 0, 0, 6, &lb, false);
  EXPECT_EQ(vc_mosaic_bg_y(c.get(), 0, 0, 6), 4);
  for (int x = 0; x < 256; x++) EXPECT_EQ(lb.bg[0][x], lb.bg[0][x & ~3]) << x;
  // Line 4's pixels: row 4 of each tile, x taken at multiples of 4.
  EXPECT_EQ(lb.bg[0][5], 0x8000u | ((4 + 4) % 15 + 1));
}

// ---- Affine, extended and large backgrounds ----

TEST_F(Line, AffineTiled) {
  // Mode 2, BG2 affine 128 x 128: char base 1, screen base 0.
  w32(c->io, 0, 2 | 0x400 | 0x10000);
  w16(c->io, 0x0C, 1 << 2);
  memset(bgram() + 0x4000 + 64, 1, 64);
  memset(bgram() + 0x4000 + 128, 2, 64);
  for (u32 r = 0; r < 16; r++)
    for (u32 k = 0; k < 16; k++) bgram()[r * 16 + k] = k == 15 ? 2 : 1;
  bgpal(1, 0x111);
  bgpal(2, 0x222);
  w16(c->io, 0x20, 0x100);
  w16(c->io, 0x26, 0x100);
  map();
  fresh();
  vc_bg_affine_line(c.get(), 0, 2, 0, &lb);
  EXPECT_EQ(lb.bg[2][0], 0x8111u);
  EXPECT_EQ(lb.bg[2][120], 0x8222u);
  EXPECT_EQ(lb.bg[2][128], 0u);  // outside without wrap
  w32(c->io, 0x28, (u32)-256);
  vc_bg_affine_line(c.get(), 0, 2, 0, &lb);
  EXPECT_EQ(lb.bg[2][0], 0u);
  EXPECT_EQ(lb.bg[2][1], 0x8111u);
  w16(c->io, 0x0C, 1 << 2 | 0x2000);
  vc_bg_affine_line(c.get(), 0, 2, 0, &lb);
  EXPECT_EQ(lb.bg[2][0], 0x8222u);  // the last column
  EXPECT_EQ(lb.bg[2][200], 0x8111u);
}

TEST_F(Line, AffineReferenceWithHdma) {
  w32(c->io, 0x28, 0x500);
  w16(c->io, 0x22, 0x10);  // PB
  EXPECT_EQ(vc_aff_ref(c.get(), 0, 7, 0x28, 0x22), 0x500 + 7 * 0x10);
  // Only PB driven: the sum of the earlier lines' PB.
  std::vector<u8> pb(192 * 2);
  for (int L = 0; L < 192; L++) w16(pb.data(), L * 2, L % 2 ? 0 : 0x100);
  vc_frame_hdma_add(c.get(), 0, 0x22, 2, pb.data(), 2);
  EXPECT_EQ(vc_aff_ref(c.get(), 0, 0, 0x28, 0x22), 0x500);
  EXPECT_EQ(vc_aff_ref(c.get(), 0, 5, 0x28, 0x22), 0x500 + 3 * 0x100);
  // The reference driven per line: the line's own value, no step added.
  std::vector<u8> ref(192 * 4);
  for (int L = 0; L < 192; L++) w32(ref.data(), L * 4, (u32)(L * 0x100) | (L == 9 ? 0x0F000000u : 0));
  vc_frame_hdma_add(c.get(), 0, 0x28, 4, ref.data(), 4);
  EXPECT_EQ(vc_aff_ref(c.get(), 0, 5, 0x28, 0x22), 5 * 0x100);
  EXPECT_EQ(vc_aff_ref(c.get(), 0, 9, 0x28, 0x22), (s32)0xFF000900);  // 28-bit sign
  s32 X, Y;
  w16(c->hdmaLine[0][5], 0x20, 0x80);  // PA per line
  vc_bg_affine_pos(c.get(), 0, 2, 10, 5, &X, &Y);
  EXPECT_EQ(X, 5 * 0x100 + 10 * 0x80);
}

TEST_F(Line, ExtendedAndLarge) {
  // Mode 3 BG3: direct-colour bitmap 128 x 128.
  w32(c->io, 0, 3 | 0x800 | 0x10000);
  w16(c->io, 0x0E, 0x80 | 0x04);
  w16(c->io, 0x30, 0x100);
  w16(c->io, 0x36, 0x100);
  w16(bgram(), 0, 0x7FFF);
  w16(bgram(), 2, 0xFFFF);
  map();
  fresh();
  vc_bg_ext_line(c.get(), 0, 3, 0, &lb);
  EXPECT_EQ(lb.bg[3][0], 0u);
  EXPECT_EQ(lb.bg[3][1], 0xFFFFu);
  // 256-colour bitmap 256 x 256 at screen base 1 (0x4000).
  w16(c->io, 0x0E, 0x80 | 1 << 8 | 1 << 14);
  bgram()[0x4000 + 256 * 3 + 4] = 6;
  bgpal(6, 0x0666);
  vc_bg_ext_line(c.get(), 0, 3, 3, &lb);
  EXPECT_EQ(lb.bg[3][4], 0x8666u);
  EXPECT_EQ(lb.bg[3][5], 0u);
  // Extended tiled with extended palettes but no bank: opaque black; flips apply.
  w32(c->io, 0, 3 | 0x800 | 0x10000 | 1u << 30);
  w16(c->io, 0x0E, 1 << 2);
  bgram()[0x4000 + 64 + 7] = 3;  // tile 1, pixel (7, 0)
  w16(bgram(), 0, 1 | 0x400);
  vc_bg_ext_line(c.get(), 0, 3, 0, &lb);
  EXPECT_EQ(lb.bg[3][0], 0x8000u);
  EXPECT_EQ(lb.bg[3][1], 0u);
  // Large bitmap 512 x 1024 on BG2, with wrap.
  w32(c->io, 0, 6 | 0x400 | 0x10000);
  w16(c->io, 0x0C, 0x2000);
  w16(c->io, 0x20, 0x100);
  w16(c->io, 0x26, 0x100);
  w32(c->io, 0x28, (u32)(-510 * 256) & 0x0FFFFFFF);  // x wraps to 2
  w32(c->io, 0x2C, 100 << 8);
  bgram()[100 * 512 + 2] = 6;
  vc_bg_large_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.bg[2][0], 0x8666u);
  EXPECT_EQ(lb.bg[2][1], 0u);
  fresh();
  vc_bg_large_line(c.get(), 1, 0, &lb);
  EXPECT_EQ(lb.bg[2][2], 0u);  // engine B has none
}

// ---- Objects ----

TEST_F(Line, ObjectsNormal) {
  w32(c->io, 0, 0x1000 | 0x10 | 0x10000);
  // Tiles 0 and 1: column index = x % 8 + 1, and x % 8 + 8.
  for (u32 t = 0; t < 2; t++)
    for (u32 r = 0; r < 8; r++)
      for (u32 px = 0; px < 8; px++) objram()[t * 32 + r * 4 + px / 2] |= (u8)((px + (t ? 8 : 1)) << (4 * (px & 1)));
  for (u32 i = 1; i < 16; i++) objpal(i, (u16)(0x100 + i));
  c->oam[0] = 0;
  w16(c->oam, 0, 0);
  w16(c->oam, 2, 500 | 1 << 14);  // x = -12, 16 x 16
  w16(c->oam, 4, 0);
  w16(c->oam, 8, 0);
  w16(c->oam, 10, 0x100);  // entry 1 off screen (x = -256) for now
  map();
  fresh();
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[0] & 0xFFFF, 0x8000u | 0x10C);
  EXPECT_EQ(lb.obj[3] & 0xFFFF, 0x8000u | 0x10F);
  EXPECT_EQ(lb.obj[4], 0u);

  // Ties: the lower entry stays; a later lower priority number replaces it.
  memset(objram() + 0x100, 0x22, 32);  // tile 8: index 2
  memset(objram() + 0x120, 0x33, 32);  // tile 9: index 3
  w16(c->oam, 2, 20);
  w16(c->oam, 4, 8 | 1 << 10);
  w16(c->oam, 8 + 2, 20);
  w16(c->oam, 8 + 4, 9 | 1 << 10);
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[20], 0x8102u | 1u << 16);
  w16(c->oam, 8 + 4, 9 | 0 << 10);
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[20], 0x8103u);

  // Disabled, shape 3 and a semi-transparent object's flag.
  w16(c->oam, 8, 0x200);
  w16(c->oam, 0, 3 << 14);
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[20], 0u);
  w16(c->oam, 0, 1 << 10);
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[20], 0x8102u | 1u << 16 | 1u << 18);
  // Objects off.
  w32(c->io, 0, 0x10 | 0x10000);
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[20], 0u);
}

TEST_F(Line, ObjectWindowAndPalettes) {
  w32(c->io, 0, 0x1000 | 0x10 | 0x10000);
  memset(objram(), 0x44, 32 * 4);
  objpal(4, 0x1234);
  w16(c->oam, 0, 2 << 10);  // object window
  w16(c->oam, 2, 8);
  map();
  fresh();
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.objwin[8], 1);
  EXPECT_EQ(lb.objwin[16], 0);
  EXPECT_EQ(lb.obj[8], 0u);
  // 256 colours with object extended palettes and no bank: opaque black.
  w32(c->io, 0, 0x1000 | 0x10 | 0x10000 | 0x80000000u);
  w16(c->oam, 0, 0x2000);
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[8], 0x8000u);
  c->io[0x245] = 0x85;  // F as object extended palette
  w16(c->vram + 0x90000, 0x44 * 2, 0x0ABC);
  map();
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[8], 0x8ABCu);
}

TEST_F(Line, AffineAndBitmapObjects) {
  w32(c->io, 0, 0x1000 | 0x10 | 0x40 | 0x10000);
  memset(objram(), 0x11, 32 * 16);
  objpal(1, 0x7FFF);
  // Double-size 32 x 32 affine, identity, at (0, 0).
  w16(c->oam, 0, 0x100 | 0x200);
  w16(c->oam, 2, 2 << 14);
  w16(c->oam, 4, 0);
  w16(c->oam, 6, 0x100);
  w16(c->oam, 30, 0x100);
  map();
  fresh();
  vc_obj_line(c.get(), 0, 32, &lb);
  EXPECT_EQ(lb.obj[15], 0u);
  EXPECT_NE(lb.obj[16], 0u);
  EXPECT_NE(lb.obj[47], 0u);
  EXPECT_EQ(lb.obj[48], 0u);
  vc_obj_line(c.get(), 0, 15, &lb);
  EXPECT_EQ(lb.obj[30], 0u);
  vc_obj_line(c.get(), 0, 16, &lb);
  EXPECT_NE(lb.obj[30], 0u);
  int u, v;
  vc_obj o;
  vc_obj_decode(c.get(), 0, 128, &o);  // index taken mod 128
  EXPECT_EQ(o.index, 0u);
  EXPECT_EQ(vc_obj_affine_uv(c.get(), 0, &o, 63, 63, &u, &v), 0);
  EXPECT_EQ(vc_obj_affine_uv(c.get(), 0, &o, 16, 16, &u, &v), 1);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(v, 0);

  // Bitmap object 8 x 8 at (100, 0): palette number 0 is invisible.
  for (u32 i = 0; i < 64; i++) w16(objram(), 0x2000 + i * 2, 0xFC1F);
  w16(c->oam, 8, 3 << 10);
  w16(c->oam, 10, 100);
  w16(c->oam, 12, (u16)(0x2000 >> 7));
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[100], 0u);
  w16(c->oam, 12, (u16)(0x2000 >> 7 | 9 << 12));
  vc_obj_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.obj[100], 0xFC1Fu | 1u << 19 | 9u << 24);
}

// ---- Windows ----

TEST_F(Line, Windows) {
  w16(c->io, 0x48, 0x01 | 0x02 << 8);
  w16(c->io, 0x4A, 0x04 | 0x08 << 8);
  auto masks = [&](int line) {
    fresh();
    vc_window_line(c.get(), 0, line, &lb);
    return std::vector<u8>(lb.win, lb.win + 256);
  };
  w32(c->io, 0, 0x10000);
  EXPECT_EQ(masks(0)[0], 0x3F);
  w32(c->io, 0, 0x2000 | 0x10000);
  w16(c->io, 0x44, 0 << 8 | 192);
  w16(c->io, 0x40, 10 << 8 | 10);
  EXPECT_EQ(masks(0)[10], 0x04);  // X1 = X2 covers nothing
  w16(c->io, 0x40, 200 << 8 | 40);
  auto m = masks(0);
  EXPECT_EQ(m[39], 0x01);
  EXPECT_EQ(m[40], 0x04);
  EXPECT_EQ(m[199], 0x04);
  EXPECT_EQ(m[200], 0x01);
  w16(c->io, 0x40, 0 << 8 | 255);
  struct V {
    u8 y1, y2;
    int line;
    bool in;
  } vs[] = {{150, 20, 19, true}, {150, 20, 20, false}, {150, 20, 150, true}, {150, 20, 191, true},
            {100, 3, 0, false},  {100, 3, 2, false},   {100, 3, 100, true}, {100, 3, 191, true},
            {5, 5, 5, false},    {10, 50, 49, true},   {10, 50, 50, false}, {10, 50, 9, false}};
  for (const V &k : vs) {
    w16(c->io, 0x44, k.y1 << 8 | k.y2);
    EXPECT_EQ(masks(k.line)[0], k.in ? 0x01 : 0x04) << (int)k.y1 << " " << (int)k.y2 << " " << k.line;
  }
  // Window 0 over window 1; the object window inside neither.
  w32(c->io, 0, 0xE000 | 0x10000);
  w16(c->io, 0x44, 0 << 8 | 192);
  w16(c->io, 0x46, 0 << 8 | 192);
  w16(c->io, 0x40, 0 << 8 | 50);
  w16(c->io, 0x42, 20 << 8 | 100);
  fresh();
  lb.objwin[120] = 1;
  vc_window_line(c.get(), 0, 0, &lb);
  EXPECT_EQ(lb.win[30], 0x01);
  EXPECT_EQ(lb.win[60], 0x02);
  EXPECT_EQ(lb.win[120], 0x08);
  EXPECT_EQ(lb.win[121], 0x04);
}

// ---- Composition and colour effects ----

TEST_F(Line, Composition) {
  const u16 backdrop = 0x0011;
  bgpal(0, backdrop);
  w32(c->io, 0, 0x1000 | 0x10000);
  auto one = [&](u32 x = 0) {
    vc_compose_line(c.get(), 0, 0, &lb);
    return lb.out[x];
  };
  fresh();
  EXPECT_EQ(one(), six(backdrop));
  w16(c->io, 0x50, 0x20 | 2 << 6);
  w16(c->io, 0x54, 16);
  EXPECT_EQ(one(), 0x3F3F3Fu);  // backdrop brightened fully
  w16(c->io, 0x50, 0x20 | 3 << 6);
  EXPECT_EQ(one(), 0u);

  // Semi-transparent object over a second-target BG blends with effect 0 and effects off.
  fresh();
  lb.drawn[1] = 1;
  lb.bg[1][0] = 0x8000 | 0x001F;
  lb.obj[0] = 0x8000 | 0x03E0 | 1u << 18;
  lb.win[0] = 0x1F;
  w16(c->io, 0x50, 0x02 << 8);
  w16(c->io, 0x52, 8 | 8 << 8);
  EXPECT_EQ(one(), vc_blend_alpha(six(0x03E0), six(0x001F), 8, 8));
  EXPECT_EQ(one(), 31u | 31u << 8);
  // EVA 20 counts as 16.
  w16(c->io, 0x52, 20);
  EXPECT_EQ(one(), six(0x03E0));
  // A bitmap object with alpha 15 shows its own colour; alpha 0 is no object.
  lb.obj[0] = 0x8000 | 0x03E0 | 1u << 19 | 15u << 24;
  EXPECT_EQ(one(), six(0x03E0));
  lb.obj[0] = 0x8000 | 0x03E0 | 1u << 19;
  EXPECT_EQ(one(), six(0x001F));

  // An object of priority 1 over background 0 of priority 1.
  fresh();
  w16(c->io, 0x50, 0);
  w16(c->io, 0x08, 1);
  lb.drawn[0] = 1;
  lb.bg[0][0] = 0x8000 | 0x7C00;
  lb.obj[0] = 0x8000 | 0x03E0 | 1u << 16;
  EXPECT_EQ(one(), six(0x03E0));
  lb.obj[0] = 0x8000 | 0x03E0 | 2u << 16;
  EXPECT_EQ(one(), six(0x7C00));
  lb.win[0] = 0x2F;  // objects masked out by the window
  lb.obj[0] = 0x8000 | 0x03E0;
  EXPECT_EQ(one(), six(0x7C00));

  // 3D layer as BG0 over a second-target BG: alpha 31 exact, 15 the weighted average.
  fresh();
  lb.drawn[0] = lb.drawn[1] = 1;
  lb.has3d = 1;
  w16(c->io, 0x08, 0);
  w16(c->io, 0x0A, 1);
  lb.bg[1][0] = 0x8000 | 0x001F;
  const u32 col3d = 10 | 20 << 8 | 30 << 16;
  lb.layer3d[0] = col3d | 31u << 24;
  w16(c->io, 0x50, 0x02 << 8);
  EXPECT_EQ(one(), col3d);
  lb.layer3d[0] = col3d | 15u << 24;
  EXPECT_EQ(one(), vc_blend_3d(col3d, six(0x001F), 15));
  EXPECT_EQ(vc_blend_3d(col3d, six(0x001F), 15), ((10 * 16 + 62 * 16 + 16) >> 5) | ((20 * 16 + 16) >> 5) << 8 | ((30 * 16 + 16) >> 5) << 16);
  // Transparent 3D pixels let BG1 through.
  lb.layer3d[0] = col3d;
  EXPECT_EQ(one(), six(0x001F));

  // Effect 1 needs a second target below.
  fresh();
  lb.drawn[0] = 1;
  lb.bg[0][0] = 0x8000 | 0x001F;
  w16(c->io, 0x50, 0x01 | 1 << 6 | 0x20 << 8);
  w16(c->io, 0x52, 8 | 8 << 8);
  EXPECT_EQ(one(), vc_blend_alpha(six(0x001F), six(backdrop), 8, 8));
  w16(c->io, 0x50, 0x01 | 1 << 6);
  EXPECT_EQ(one(), six(0x001F));
}

TEST(VcoreBlend, Arithmetic) {
  EXPECT_EQ(vc_blend_alpha(63, 63, 16, 16), 63u);
  EXPECT_EQ(vc_blend_bright(0, 8), 0x202020u);
  EXPECT_EQ(vc_blend_dark(63, 8), 32u);
  EXPECT_EQ(vc_p10_bright(0x3F3F3F, 2u << 14 | 31), 0u);
  EXPECT_EQ(vc_p10_bright(0, 1u << 14 | 16), 0x3F3F3Fu);
  EXPECT_EQ(vc_p10_bright(10, 3u << 14 | 16), 10u);
  EXPECT_EQ(vc_p10_bright(32, 2u << 14 | 1), 32u - ((32 + 15) >> 4));
  EXPECT_EQ(vc_cap_rgb6_to_555(63 | 62 << 8 | 1 << 16), 0x7FFFu & (31 | 31 << 5 | 0 << 10));
  EXPECT_EQ(vc_cap_blend(0x801F, 0x0000, 16, 0), 0x801Fu);
  EXPECT_EQ(vc_cap_blend(0x001F, 0x8000, 16, 16), 0x8000u);
}

// ---- Display modes and master brightness ----

TEST_F(Line, DisplayModes) {
  u32 row[256];
  fresh();
  for (int x = 0; x < 256; x++) lb.out[x] = 0x102030;
  auto show = [&](int e, int line = 0) {
    vc_display_line(c.get(), e, line, &lb, row);
    return row[0];
  };
  w32(c->io, 0, 0);
  w16(c->io, 0x6C, 2u << 14 | 16);
  EXPECT_EQ(show(0), 0x3F3F3Fu);  // mode 0: white, no brightness
  w32(c->io, 0, 0x10000);
  EXPECT_EQ(show(0), 0u);
  w16(c->io, 0x6C, 1u << 14 | 31);
  EXPECT_EQ(show(0), 0x3F3F3Fu);
  w16(c->io, 0x6C, 0);
  EXPECT_EQ(show(0), 0x102030u);
  w32(c->io, 0, 0x10080);
  EXPECT_EQ(show(0), 0x3F3F3Fu);  // forced blank
  w32(c->io, 0, 0x10000);
  w16(c->io, 0x304, 0x8001);
  EXPECT_EQ(show(0), 0u);  // engine A off
  w32(c->iob, 0, 0x10000);
  EXPECT_EQ(show(1), 0x3F3F3Fu);  // engine B off
  w16(c->io, 0x304, 0x820F);
  EXPECT_EQ(show(1), 0x102030u);
  // Mode 2: bank B is mapped to objects, not LCDC.
  w32(c->io, 0, 0x20000 | 1 << 18);
  EXPECT_EQ(show(0), 0u);
  c->io[0x241] = 0x80;
  w16(c->vram + 0x20000, 3 * 512, 0x801F);
  EXPECT_EQ(show(0, 3), six(0x1F));
  w32(c->io, 0, 0x30000);
  EXPECT_EQ(show(0), 0u);  // mode 3: black
  // A brightness gradient by H-blank DMA.
  w32(c->io, 0, 0x10000);
  std::vector<u8> mb(192 * 2);
  for (int L = 0; L < 192; L++) w16(mb.data(), L * 2, 1u << 14 | L / 12);
  vc_frame_hdma_add(c.get(), 0, 0x6C, 2, mb.data(), 2);
  u32 last = 0;
  for (int L = 0; L < 192; L += 12) {
    const u32 v = show(0, L) & 0x3F;
    EXPECT_GE(v, last);
    last = v;
  }
  EXPECT_EQ(show(0, 0), 0x102030u);
  EXPECT_EQ(show(0, 191), vc_p10_bright(0x102030, 1u << 14 | 15));
  u32 vrow[256];
  vc_p10_vram_line(nullptr, 0, vrow);
  EXPECT_EQ(vrow[0], 0u);
}

// ---- Display capture ----

TEST_F(Line, Capture) {
  c->io[0x242] = 0x80;  // C as LCDC: the written bank
  u8 *bank = c->vram + 0x40000;
  fresh();
  for (int x = 0; x < 256; x++) lb.out[x] = 62 | 2 << 8;
  // Size 1 (256 x 64): lines 0-63 only.
  w32(c->io, 0x64, 1u << 31 | 2u << 16 | 1u << 20);
  vc_capture_line(c.get(), 63, &lb);
  EXPECT_EQ(r16(bank, 63 * 512), 0x801Fu | 1 << 5);
  vc_capture_line(c.get(), 64, &lb);
  EXPECT_EQ(r16(bank, 64 * 512), 0u);
  // Offset 3 with size 3 wraps: line 64 at 0x0000.
  w32(c->io, 0x64, 1u << 31 | 2u << 16 | 3u << 18 | 3u << 20);
  vc_capture_line(c.get(), 64, &lb);
  EXPECT_EQ(r16(bank, 0), 0x801Fu | 1 << 5);
  EXPECT_EQ(r16(bank, 0x1FE), 0x801Fu | 1 << 5);
  // Source 2 with EVA 16, EVB 0 copies source A with bit 15.
  memset(bank, 0, 0x20000);
  w32(c->io, 0x64, 1u << 31 | 2u << 16 | 3u << 20 | 2u << 29 | 16);
  vc_capture_line(c.get(), 5, &lb);
  EXPECT_EQ(r16(bank, 5 * 512 + 2), 0x801Fu | 1 << 5);
  // Source B from bank C itself (VRAM display bank), read offset 1.
  w32(c->io, 0, 0x10000 | 2u << 18);
  w16(bank, 0x8000 + 6 * 512, 0x7C00 | 0x8000);
  w32(c->io, 0x64, 1u << 31 | 2u << 16 | 3u << 20 | 1u << 29 | 1u << 26);
  vc_capture_line(c.get(), 6, &lb);
  EXPECT_EQ(r16(bank, 6 * 512), 0xFC00u);
  // The 3D layer where it is transparent: bit 15 clear.
  c->f3.out[7 * 256] = 62 | 31u << 24;
  c->f3.out[7 * 256 + 1] = 62;
  w32(c->io, 0x64, 1u << 31 | 2u << 16 | 3u << 20 | 1u << 24);
  vc_capture_line(c.get(), 7, &lb);
  EXPECT_EQ(r16(bank, 7 * 512), 0x801Fu);
  EXPECT_EQ(r16(bank, 7 * 512 + 2), 0x001Fu);
  // A written bank mapped to backgrounds: nothing is written.
  c->io[0x242] = 0x81;
  bank[8 * 512] = 0;
  vc_capture_line(c.get(), 8, &lb);
  EXPECT_EQ(r16(bank, 8 * 512), 0u);
  vc_capture_end(c.get());
  EXPECT_EQ(vcreg::reg32(c.get(), 0, 0x64) >> 31, 0u);
}

// ---- End to end: .vcs file -> render -> PNG ----

namespace {

// Engine A: a checkered BG0, a striped BG1 scrolled per line and shown only
// inside window 0, an opaque and a semi-transparent object. Engine B: a
// direct-colour bitmap BG3 and a bitmap object.
romfix::VcsState scene() {
  romfix::VcsState s;
  usual_banks(s);
  s.Reg16(0, 0x304, 0x820F);
  for (int e = 0; e < 2; e++)
    for (u32 i = 0; i < 128; i++) s.Obj(e, i, 0x200, 0, 0);  // unused entries disabled
  s.Pal(0, 0, 0x5000);
  s.Pal(0, 1, 0x7FFF);
  s.Pal(0, 2, 0x001F);
  s.Pal(0, 3, 0x03E0);
  s.Pal(1, 4, 0x03FF);
  s.Reg32(0, 0, 0x10000 | 0x100 | 0x200 | 0x1000 | 0x10 | 0x2000);
  s.Reg16(0, 0x08, 8 << 8 | 1);
  s.Reg16(0, 0x0A, 9 << 8 | 0);
  s.Vram(1 * 32, Bytes(32, 0x11));
  s.Vram(2 * 32, Bytes(32, 0x22));
  s.Vram(3 * 32, Bytes(32, 0x33));
  for (u32 r = 0; r < 32; r++)
    for (u32 k = 0; k < 32; k++) {
      s.Vram16(0x4000 + (r * 32 + k) * 2, (((r >> 1) + (k >> 1)) & 1) ? 1 : 2);
      s.Vram16(0x4800 + (r * 32 + k) * 2, (r >= 10 && r < 14 && k % 2 == 0) ? 3 : 0);
    }
  romfix::VcsHdma h{0, 0x14, 2, Bytes(384)};
  for (int L = 0; L < 192; L++) h.lines[L * 2] = (u8)(L * 2);
  s.hdma.push_back(h);
  s.Reg16(0, 0x40, 32 << 8 | 224);
  s.Reg16(0, 0x44, 64 << 8 | 128);
  s.Reg16(0, 0x48, 0x3F);
  s.Reg16(0, 0x4A, 0x3D);
  s.Reg16(0, 0x50, 0x01 << 8);
  s.Reg16(0, 0x52, 8 | 8 << 8);
  s.Vram(0x20000, Bytes(32 * 16, 0x44));
  s.Obj(0, 0, 8, 8 | 1 << 14, 0);
  s.Obj(0, 1, 20 | 1 << 10, 100 | 2 << 14, 0);

  s.Reg32(1, 0, 0x10000 | 3 | 0x800 | 0x1000 | 0x40);
  s.Reg16(1, 0x0E, 0x80 | 0x04 | 1 << 14);
  s.Reg16(1, 0x30, 0x100);
  s.Reg16(1, 0x36, 0x100);
  for (u32 y = 0; y < 192; y++)
    for (u32 x = 0; x < 256; x++)
      s.Vram16(0x40000 + (y * 256 + x) * 2, (u16)(0x8000 | (x >> 3) | (y >> 3) << 5 | ((x + y) >> 4 & 31) << 10));
  for (u32 i = 0; i < 256; i++) s.Vram16(0x60000 + i * 2, 0xFFFF);
  s.Obj(1, 0, 150 | 3 << 10, 200 | 1 << 14, 15 << 12);
  s.info = "frame=42\nnotes=fixture\n";
  return s;
}

std::vector<u8> rgba_px(const std::vector<u8> &f, int x, int y) {
  const size_t at = ((size_t)y * 256 + x) * 4;
  return {f[at], f[at + 1], f[at + 2]};
}

u8 c8(u32 c5) {
  const u32 c6 = c5 << 1;
  return (u8)(c6 << 2 | c6 >> 4);
}

} // namespace

TEST(VcoreEndToEnd, CaptureFileToPicture) {
  const std::string vcs = temp_dir() + "/scene.vcs";
  ASSERT_TRUE(romfix::WriteFile(vcs, romfix::VcsFromState(scene())));
  Ctx c = make();
  char msg[64] = "";
  ASSERT_EQ(vcore_load_vcs(c.get(), vcs.c_str(), msg, sizeof msg), 0) << msg;
  char v[8];
  EXPECT_STREQ(vc_info(c.get(), "frame", v, sizeof v), "42");
  vcore_render(c.get());
  std::vector<u8> f(VC_PIXELS * 8);
  vcore_frame_rgba(c.get(), f.data());
  ASSERT_EQ(vcore_write_png((PictureFolder("vcore") + "/scene.png").c_str(), f.data(), 256, 384), 0);

  using P = std::vector<u8>;
  const u8 R = c8(31);
  EXPECT_EQ(rgba_px(f, 0, 0), (P{R, 0, 0}));            // checker: tile 2 (red)
  EXPECT_EQ(rgba_px(f, 16, 0), (P{R, R, R}));           // the next square: white
  EXPECT_EQ(rgba_px(f, 10, 10), (P{R, R, 0}));          // the opaque object
  // BG1's stripes only inside window 0, shifted by 2 x line.
  for (int y : {80, 90, 100, 111}) {
    for (int x : {20, 40, 41, 47, 48, 100, 230}) {
      const bool inWin = x >= 32 && x < 224 && y >= 64 && y < 128;
      const int sx = (x + 2 * y) & 255;
      const bool stripe = (sx / 8) % 2 == 0;
      const int r = y / 8, k = x / 8;
      const bool white = ((r >> 1) + (k >> 1)) & 1;
      P want = inWin && stripe ? P{0, R, 0} : white ? P{R, R, R} : P{R, 0, 0};
      EXPECT_EQ(rgba_px(f, x, y), want) << x << "," << y;
    }
  }
  // The semi-transparent object blends with BG0 (second target) 8:8.
  {
    const int x = 110, y = 30;  // checker at (110, 30): r 3, k 13 -> (1 + 6) odd: white
    const u32 b = vc_blend_alpha(six(0x03FF), six(0x7FFF), 8, 8);
    const u8 r6 = b & 0x3F, b6 = (b >> 16) & 0x3F;
    EXPECT_EQ(rgba_px(f, x, y), (P{(u8)(r6 << 2 | r6 >> 4), (u8)(r6 << 2 | r6 >> 4), (u8)(b6 << 2 | b6 >> 4)}));
  }
  // Lower screen: the bitmap gradient and the bitmap object.
  {
    const int x = 100, y = 50;
    EXPECT_EQ(rgba_px(f, x, 192 + y), (P{c8(x >> 3), c8(y >> 3), c8((x + y) >> 4 & 31)}));
    EXPECT_EQ(rgba_px(f, 205, 192 + 155), (P{R, R, R}));
  }
}

// Engine A: a rotated, wrapping affine background under a master-brightness
// gradient by H-blank DMA. Engine B: a mosaic text background and a
// double-size rotated object.
TEST(VcoreEndToEnd, AffineMosaicAndBrightness) {
  romfix::VcsState s;
  usual_banks(s);
  s.Reg16(0, 0x304, 0x820F);
  for (int e = 0; e < 2; e++)
    for (u32 i = 0; i < 128; i++) s.Obj(e, i, 0x200, 0, 0);
  for (u32 i = 1; i < 8; i++) {
    s.Pal(0, i, (u16)((i * 4) | (31 - i * 4) << 5 | (i * 2) << 10));
    s.Pal(2, i, (u16)((i * 4) << 10 | (i * 3) << 5));
    s.Pal(3, i, (u16)(0x001F | (i * 4) << 5));
  }
  s.Reg32(0, 0, 0x10000 | 2 | 0x400);
  s.Reg16(0, 0x0C, 1 << 2 | 0x2000 | 1 << 14);  // BG2: char base 1, wrap, 256 x 256
  Bytes t1(64), t2(64, 5);
  for (u32 y = 0; y < 8; y++)
    for (u32 x = 0; x < 8; x++) t1[y * 8 + x] = (u8)(1 + ((x + y) / 2) % 4);
  s.Vram(0x4000 + 64, t1);
  s.Vram(0x4000 + 128, t2);
  for (u32 r = 0; r < 32; r++)
    for (u32 k = 0; k < 32; k++) s.vram[r * 32 + k] = ((r / 2 + k / 2) & 1) ? 1 : 2;
  const double a = 30 * 3.14159265358979 / 180;
  const s16 pa = (s16)std::lround(256 * std::cos(a)), pb = (s16)std::lround(-256 * std::sin(a));
  s.Reg16(0, 0x20, (u16)pa);
  s.Reg16(0, 0x22, (u16)pb);
  s.Reg16(0, 0x24, (u16)-pb);
  s.Reg16(0, 0x26, (u16)pa);
  s.Reg32(0, 0x28, 40 << 8);
  s.Reg32(0, 0x2C, 10 << 8);
  romfix::VcsHdma mb{0, 0x6C, 2, Bytes(384)};
  for (int L = 0; L < 192; L++) mb.lines[L * 2] = (u8)(L / 12), mb.lines[L * 2 + 1] = 0x40;
  s.hdma.push_back(mb);

  s.Reg32(1, 0, 0x10000 | 0x100 | 0x1000 | 0x10);
  s.Reg16(1, 0x08, 0x40 | 1 << 2);  // BG0 with mosaic, char base 1
  s.Reg16(1, 0x4C, 0x33);
  Bytes tb(32);
  for (u32 y = 0; y < 8; y++)
    for (u32 x = 0; x < 8; x += 2) tb[y * 4 + x / 2] = (u8)((1 + (x + y) % 7) | (1 + (x + 1 + y) % 7) << 4);
  s.Vram(0x40000 + 0x4000 + 32, tb);
  for (u32 k = 0; k < 1024; k++) s.Vram16(0x40000 + k * 2, 1);
  s.Vram(0x60000, Bytes(32 * 16, 0x00));
  for (u32 t = 0; t < 16; t++)
    for (u32 y = 0; y < 8; y++) s.vram[0x60000 + t * 32 + y * 4 + (t % 4 == 0 ? 0 : 2)] = 0x33;
  s.Obj(1, 0, (u16)(40 | 0x100 | 0x200), (u16)(100 | 2 << 14), 0);
  const u32 g = 0x400 + 6;
  const s16 c45 = 181;
  s.oam[g] = (u8)c45, s.oam[g + 1] = 0;
  s.oam[g + 8] = (u8)(-c45 & 0xFF), s.oam[g + 9] = 0xFF;
  s.oam[g + 16] = (u8)c45, s.oam[g + 17] = 0;
  s.oam[g + 24] = (u8)c45, s.oam[g + 25] = 0;

  const std::string vcs = temp_dir() + "/affine.vcs";
  ASSERT_TRUE(romfix::WriteFile(vcs, romfix::VcsFromState(s)));
  Ctx c = make();
  char msg[64] = "";
  ASSERT_EQ(vcore_load_vcs(c.get(), vcs.c_str(), msg, sizeof msg), 0) << msg;
  vcore_render(c.get());
  std::vector<u8> f(VC_PIXELS * 8);
  vcore_frame_rgba(c.get(), f.data());
  ASSERT_EQ(vcore_write_png((PictureFolder("vcore") + "/affine.png").c_str(), f.data(), 256, 384), 0);

  // The texel of the map and tiles above at a background position.
  auto texel = [&](int tx, int ty) {
    tx &= 255, ty &= 255;
    const bool one = ((ty / 8) / 2 + (tx / 8) / 2) & 1;
    const u32 i = one ? t1[(ty % 8) * 8 + tx % 8] : 5;
    return six(r16(s.pltt.data(), i * 2));
  };
  // Pixel (0, 0) is the texel at the reference point (40, 10), unbrightened.
  EXPECT_EQ(c->screen[0][0], texel(40, 10));
  // Line 191 is brightened by factor 15.
  s32 X, Y;
  vc_bg_affine_pos(c.get(), 0, 2, 7, 191, &X, &Y);
  EXPECT_EQ(X, (40 << 8) + 191 * pb + 7 * pa);
  EXPECT_EQ(c->screen[0][191 * 256 + 7], vc_p10_bright(texel(X >> 8, Y >> 8), 1u << 14 | 15));
  // Engine B's mosaic repeats each 4 x 4 block.
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) EXPECT_EQ(c->screen[1][y * 256 + x], c->screen[1][(y & ~3) * 256 + (x & ~3)]);
}

// Display capture through whole frames: armed once, it captures once.
TEST(VcoreEndToEnd, CaptureIsOneShot) {
  Ctx c = make();
  c->io[0x243] = 0x80;
  w16(c->io, 0x304, 0x820F);
  w16(c->pltt, 0, 0x001F);
  w32(c->io, 0, 0x10000);
  w32(c->io, 0x64, 1u << 31 | 3u << 16 | 3u << 20);
  vcore_render(c.get());
  EXPECT_EQ(r16(c->vram + 0x60000, 191 * 512 + 510), 0x801Fu);
  EXPECT_EQ(vcreg::reg32(c.get(), 0, 0x64) >> 31, 0u);
  w16(c->pltt, 0, 0x03E0);
  vcore_render(c.get());
  EXPECT_EQ(r16(c->vram + 0x60000, 0), 0x801Fu) << "not armed again: nothing captured";
  // A supplied engine B picture is copied bit for bit.
  std::vector<u32> pic(VC_PIXELS, 0x00ABCDEF);
  c->picB = pic.data();
  vcore_render(c.get());
  EXPECT_EQ(memcmp(c->screen[1], pic.data(), VC_PIXELS * 4), 0);
  vcore_render_again(c.get());
  EXPECT_EQ(memcmp(c->screen[1], pic.data(), VC_PIXELS * 4), 0);
}
