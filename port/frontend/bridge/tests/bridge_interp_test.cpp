// In-between pictures through the software bridge with a fake pacing of
// four display slots per tick: the pictures of a moving triangle, repeats
// and a new pacing origin, the report, the dumps and the statistics lines.
// Each case sets its files' variables before the bridge first reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bridge/vcore_bridge.h"
#include "bridge_scene.h"
#include "fake_frontend.h"
#include "testsupport/temp_folder.h"

using namespace bridgescene;
using fakefe::hooks;
using fakefe::settings;

namespace {

namespace fs = std::filesystem;

struct Pic {
  const u8 *p;
  int w, h;
};

// The frame's picture is done and the tick's in-between pictures too.
void frame_done(int shift) {
  Moved(shift);
  int w, h;
  fakefe::frame(&w, &h);
  qzport_vcore_fork_prepare();
}

Pic mid(int i) {
  Pic r{};
  r.p = hooks.interp(i, &r.w, &r.h);
  return r;
}

// The leftmost red pixel of row 20 of the upper screen, or -1.
int left_edge(const Pic &p) {
  for (int x = 0; x < p.w; x++) {
    u32 v;
    memcpy(&v, p.p + (20 * (size_t)p.w + x) * 4, 4);
    if (v == Rgba3d(kRed)) return x;
  }
  return -1;
}

std::string slurp(const fs::path &p) {
  std::ifstream f(p);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct BridgeInterp : ::testing::Test {
  std::optional<TempFolder> temp;
  fs::path dir;
  void SetUp() override {
    const char *pipe = getenv("QZPORT_VCORE_PIPE");
    if (pipe && pipe[0] == '0') GTEST_SKIP() << "in-between pictures are drawn by the worker only";
    dir = temp.emplace("bridge_interp").path();
    settings = fakefe::Settings{};
    settings.slots = 4;
    qzport_vcore_forget_for_test();
    Scene();
  }
  // The bridge reads its switches afresh for the next case.
  void TearDown() override {
    for (const char *v : {"QZPORT_INTERP_REPORT", "QZPORT_INTERP_DUMP", "QZPORT_INTERP_STATS", "QZPORT_INTERP_CHARLOG",
                          "QZPORT_INTERP_GRACE_US", "QZPORT_INTERP_REUSE", "QZPORT_INTERP_VERIFY"})
      unsetenv(v);
    qzport_vcore_forget_for_test();
    temp.reset();
  }
};

TEST_F(BridgeInterp, PicturesBetweenTwoKeyframes) {
  setenv("QZPORT_INTERP_DUMP", dir.c_str(), 1);
  // The first keyframe has nothing to pair with: no in-between pictures.
  frame_done(0);
  EXPECT_EQ(mid(1).p, nullptr);
  // The second: three in-between pictures, each nearer the newer keyframe.
  frame_done(32);
  EXPECT_EQ(mid(0).p, nullptr);
  EXPECT_EQ(mid(4).p, nullptr);
  int edges[3];
  for (int i = 1; i <= 3; i++) {
    const Pic p = mid(i);
    ASSERT_NE(p.p, nullptr) << i;
    EXPECT_EQ(p.w, 256);
    EXPECT_EQ(p.h, 384);
    edges[i - 1] = left_edge(p);
  }
  // The newer keyframe's own picture shows the triangle 16 pixels further left.
  settings.slots = 0;
  frame_done(32);
  Moved(32);
  int w, h;
  const Pic newer{fakefe::frame(&w, &h), w, h};
  const int to = left_edge(newer), from = to + 16;
  EXPECT_LT(to, edges[2]);
  EXPECT_LT(edges[2], edges[1]);
  EXPECT_LT(edges[1], edges[0]);
  EXPECT_LT(edges[0], from + 1);
  EXPECT_NEAR(edges[0], to + 12, 1);
  // Every in-between picture and each slot's own last picture was dumped, each under its own name.
  int pngs = 0;
  for (const auto &e : fs::directory_iterator(dir)) pngs += e.path().extension() == ".png";
  EXPECT_EQ(pngs, 3 + 2);
  EXPECT_TRUE(fs::exists(dir / "000000.png"));
}

TEST_F(BridgeInterp, RepeatsWalkPastTheKeyframeAndANewOriginStartsAgain) {
  const fs::path report = dir / "interp.txt";
  setenv("QZPORT_INTERP_REPORT", report.c_str(), 1);
  frame_done(0);
  frame_done(32);
  ASSERT_NE(mid(1).p, nullptr);
  // The same frame again: a repeat, one tick later: no in-between.
  frame_done(32);
  for (int i = 1; i <= 3; i++) EXPECT_EQ(mid(i).p, nullptr);
  // A new keyframe pairs again; a new pacing origin does not.
  frame_done(0);
  EXPECT_NE(mid(2).p, nullptr);
  settings.paceOrigin = 2;
  frame_done(32);
  EXPECT_EQ(mid(2).p, nullptr);
  // The report is rewritten every 120 frames.
  settings.paceOrigin = 1;
  for (int k = 0; k < 120; k++) frame_done(k % 2 ? 32 : 0);
  const std::string r = slurp(report);
  EXPECT_EQ(r.rfind("calls ", 0), 0u) << r;
  EXPECT_NE(r.find(" repeats 1 "), std::string::npos) << r;
  EXPECT_NE(r.find("no-pair(first/3Doff) 3 "), std::string::npos) << r;
  EXPECT_NE(r.find("\nmids-drawn "), std::string::npos);
  EXPECT_NE(r.find("paired lists by max texcoord change (texels) 0/<1/<2/<4/<8/<16/<32/<64/<128/more:"), std::string::npos);
  EXPECT_FALSE(fs::exists(report.string() + ".tmp"));
}

TEST_F(BridgeInterp, StatisticsLinesAndNoPictures) {
  const fs::path stats = dir / "stats.txt";
  setenv("QZPORT_INTERP_STATS", stats.c_str(), 1);
  for (int k = 0; k < 64; k++) {
    frame_done(k);
    EXPECT_EQ(mid(1).p, nullptr);
  }
  const std::string s = slurp(stats);
  EXPECT_EQ(s.rfind("f=0 on=0/1 nl=0/1 nv=0/3 npoly=1 str=0 loose=0 rem=0 add=1 ", 0), 0u) << s.substr(0, 200);
  const size_t second = s.find("\nf=1 on=1/1 nl=1/1 nv=3/3 npoly=1 str=1 ");
  ASSERT_NE(second, std::string::npos) << s.substr(0, 400);
  EXPECT_NE(s.find(" | e0 scr=0 sd=0 aff=0 reg=0 obj=", second), std::string::npos);
}

TEST_F(BridgeInterp, TheLogDescribesSmallListsOnScreen) {
  const fs::path log = dir / "charlog.txt";
  setenv("QZPORT_INTERP_CHARLOG", log.c_str(), 1);
  // A triangle of 31 pixels moved by 16 pixels between two keyframes, 16 times.
  for (int k = 0; k < 16; k++) {
    Panned(k % 2 ? 32 : 0);
    G3_Begin(0);
    G3_Color((GXRgb)kRed);
    G3_Vtx(0, 0, 0);
    G3_Vtx(1000, 0, 0);
    G3_Vtx(0, 1000, 0);
    G3_End();
    G3_SwapBuffers(0, 0);
    int w, h;
    fakefe::frame(&w, &h);
    qzport_vcore_fork_prepare();
  }
  const std::string l = slurp(log);
  // The second tick's first slot lies three quarters of the way back: 12 of the 16 pixels.
  const size_t p = l.find("P 4 2 2 1 0.2500 1 1\nL 0 3 ");
  ASSERT_NE(p, std::string::npos) << l.substr(0, 600);
  const std::string line = l.substr(p + 21, l.find('\n', p + 21) - p - 21);
  EXPECT_NE(line.find(" 1 124.00 72.56 155.25 96.00 "), std::string::npos) << line;
  EXPECT_NE(line.find(" 128.00 72.56 159.25 96.00 "), std::string::npos) << line;  // the older list
  EXPECT_NE(line.find(" 112.00 72.56 143.25 96.00 "), std::string::npos) << line;  // the newer list
}

TEST_F(BridgeInterp, APendingPictureIsLateWithoutGrace) {
  // At 8 x the worker is still drawing when the front end asks.
  settings.scale = 8;
  frame_done(0);
  Moved(32);
  int w, h;
  fakefe::frame(&w, &h);
  EXPECT_EQ(mid(1).p, nullptr);
  EXPECT_EQ(settings.late, 1);
  qzport_vcore_fork_prepare();
  EXPECT_NE(mid(2).p, nullptr) << "drawn by now";
}

TEST_F(BridgeInterp, AGraceWaitsForThePicture) {
  setenv("QZPORT_INTERP_GRACE_US", "20000000", 1);
  settings.scale = 8;
  frame_done(0);
  Moved(32);
  int w, h;
  fakefe::frame(&w, &h);
  const Pic p = mid(1);
  EXPECT_NE(p.p, nullptr);
  EXPECT_EQ(p.w, 2048);
  EXPECT_EQ(settings.late, 0);
  qzport_vcore_fork_prepare();
}

TEST_F(BridgeInterp, ReusedRendersEqualFullRendersAndTheLogNamesTheDumps) {
  const fs::path report = dir / "interp.txt", log = dir / "charlog.txt";
  setenv("QZPORT_INTERP_REUSE", "1", 1);
  setenv("QZPORT_INTERP_VERIFY", "1", 1);
  setenv("QZPORT_INTERP_REPORT", report.c_str(), 1);
  setenv("QZPORT_INTERP_CHARLOG", log.c_str(), 1);
  setenv("QZPORT_INTERP_DUMP", dir.c_str(), 1);
  for (int k = 0; k < 120; k++) frame_done(k % 2 ? 32 : 0);
  const std::string r = slurp(report);
  EXPECT_NE(r.find("verify: "), std::string::npos) << r;
  EXPECT_NE(r.find(" reused renders compared with the full render, 0 differ\n"), std::string::npos) << r;
  EXPECT_EQ(r.find("verify: 0 "), std::string::npos) << r;
  // Four P lines a tick; each dump is named by its line's counter.
  const std::string l = slurp(log);
  EXPECT_EQ(l.rfind("P 0 1 1 1 2.0000 0 0\n", 0), 0u) << l.substr(0, 200);
  EXPECT_NE(l.find("\nP 4 2 2 1 0.2500 1 1\n"), std::string::npos) << l.substr(0, 400);
  EXPECT_TRUE(fs::exists(dir / "000003.png"));  // the first tick's own picture
  EXPECT_TRUE(fs::exists(dir / "000004.png"));  // the second tick's first in-between
  EXPECT_FALSE(fs::exists(dir / "000000.png")); // the first tick has no in-between
}

} // namespace
