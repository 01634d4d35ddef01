// The software-renderer bridge driven by a fake front end: installation,
// the one-frame lag, frame skipping, scale and anti-aliasing, the engine B
// skip and its check, display capture written back, release, and the
// pictures of a long run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/vcore_bridge.h"
#include "bridge_scene.h"
#include "fake_frontend.h"
#include "testsupport/capture.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_folder.h"

using namespace bridgescene;
using fakefe::hooks;
using fakefe::settings;

// Its own scope: the cases of a test program compile in batches.
namespace bridge_test {
namespace {

#define NEEDS_ENV(name, value)                                                        \
  do {                                                                                \
    const char *v_ = std::getenv(name);                                               \
    if (!v_ || std::string(v_) != (value)) GTEST_SKIP() << "needs " name "=" << value; \
  } while (0)

struct Pic {
  const u8 *p;
  int w, h;
};

Pic call() {
  Pic r{};
  r.p = fakefe::frame(&r.w, &r.h);
  return r;
}

// The upper screen's pixel (x, y) of a 1x picture.
u32 at(const Pic &p, int x, int y) {
  u32 v;
  memcpy(&v, p.p + ((size_t)y * p.w + x) * 4, 4);
  return v;
}

// Each case finds the bridge as the program starts it and leaves it so.
struct Bridge : ::testing::Test {
  void SetUp() override {
    settings = fakefe::Settings{};
    qzport_vcore_forget_for_test();
    Scene();
  }
  void TearDown() override { qzport_vcore_forget_for_test(); }
};
using BridgeSkip = Bridge;

bool pipe_on() {
  const char *p = getenv("QZPORT_VCORE_PIPE");
  return !(p && p[0] == '0') && !getenv("QZPORT_LSTEP");
}

} // namespace

TEST(BridgeInstall, HooksAreInstalledBeforeMain) {
  ASSERT_NE(hooks.frame, nullptr);
  ASSERT_NE(hooks.sized, nullptr);
  ASSERT_NE(hooks.idle[1], nullptr);
  EXPECT_EQ(hooks.idle[2], nullptr);
  ASSERT_NE(hooks.interp, nullptr);
  int w = 0, h = 0;
  EXPECT_EQ(hooks.interp(1, &w, &h), nullptr);
  EXPECT_EQ(qzport_render_now(), nullptr) << "no picture yet";
}

TEST_F(Bridge, FirstFrameThenOneFrameLate) {
  Frame(kRed);
  const Pic a = call();
  ASSERT_NE(a.p, nullptr);
  EXPECT_EQ(a.w, 256);
  EXPECT_EQ(a.h, 384);
  EXPECT_EQ(at(a, 200, 20), Rgba3d(kRed)) << "the first frame waits for its own draw";
  EXPECT_EQ(at(a, 20, 170), Rgba2d(kBackdrop));
  Frame(kBlue);
  const Pic b = call();
  EXPECT_EQ(at(b, 200, 20), Rgba3d(pipe_on() ? kRed : kBlue));
  Frame(kGreen);
  const Pic c = call();
  EXPECT_EQ(at(c, 200, 20), Rgba3d(pipe_on() ? kBlue : kGreen));
  EXPECT_EQ(qzport_last_rgba, c.p);
  EXPECT_EQ(qzport_last_rgba_count, 3);
  // Released, the next frame starts as the first did.
  hooks.idle[1]();
  EXPECT_NE(qzport_last_rgba, nullptr) << "points at a buffer that stays";
  Frame(kRed);
  EXPECT_EQ(at(call(), 200, 20), Rgba3d(kRed));
}

TEST_F(Bridge, FrameSkipping) {
  // Before any picture exists a skipped frame still gathers and draws.
  settings.skip = 1;
  Frame(kRed);
  const Pic a = call();
  ASSERT_NE(a.p, nullptr);
  EXPECT_EQ(at(a, 200, 20), Rgba3d(kRed));
  // Then a skipped frame shows what was shown.
  Frame(kBlue);
  const Pic b = call();
  EXPECT_EQ(b.p, a.p);
  EXPECT_EQ(at(b, 200, 20), Rgba3d(kRed));
  // A request to render now is not skipped.
  Frame(kGreen);
  const u8 *now = qzport_render_now();
  ASSERT_NE(now, nullptr);
  settings.skip = 0;
  Frame(kGreen);
  call();
  Frame(kGreen);
  EXPECT_EQ(at(call(), 200, 20), Rgba3d(kGreen));
}

TEST_F(Bridge, SizesScalesAndAntialiasing) {
  struct Case {
    int scale, aa, w, aaUsed;
  };
  // Scale 2 four samples: N 4, k 2, d 2. Smooth edges: 4 at scale 2, 1 at scale 1.
  for (const Case t : {Case{2, 1, 512, 1}, Case{2, 2, 512, 2}, Case{2, 4, 512, 4}, Case{1, 4, 256, 1}, Case{3, 1, 768, 1}}) {
    settings.scale = t.scale;
    settings.aa = t.aa;
    hooks.idle[1]();
    Frame(kRed);
    const Pic p = call();
    ASSERT_NE(p.p, nullptr);
    EXPECT_EQ(p.w, t.w) << t.scale << "," << t.aa;
    EXPECT_EQ(p.h, t.w * 3 / 2);
    EXPECT_EQ(settings.aaUsed, t.aaUsed) << t.scale << "," << t.aa;
    // The plain renderer answers only 1x pictures.
    Frame(kRed);
    EXPECT_EQ(hooks.frame() != nullptr, t.w == 256);
  }
}

TEST(BridgeEnv, ScaleOverride) {
  NEEDS_ENV("QZPORT_VCORE_SCALE", "3");
  Scene();
  Frame(kRed);
  settings.scale = 1;
  const Pic p = call();
  EXPECT_EQ(p.w, 768);
  EXPECT_EQ(p.h, 1152);
}

TEST(BridgeEnv, ScaleIgnored) {
  const char *v = getenv("QZPORT_VCORE_SCALE");
  if (!v) GTEST_SKIP() << "needs QZPORT_VCORE_SCALE";
  Scene();
  settings.scale = 2;
  Frame(kRed);
  EXPECT_EQ(call().w, 512) << v;
}

TEST(BridgeEnv, ScaleCapped) {
  NEEDS_ENV("QZPORT_VCORE_SCALE", "12");
  Scene();
  Frame(kRed);
  EXPECT_EQ(call().w, 2048);
}

TEST(BridgeEnv, LStep) {
  NEEDS_ENV("QZPORT_LSTEP", "1");
  Scene();
  settings.scale = 4;
  settings.aa = 4;
  Frame(kRed);
  const Pic a = call();
  EXPECT_EQ(a.w, 256) << "scale 1";
  EXPECT_EQ(settings.aaUsed, 1);
  Frame(kBlue);
  EXPECT_EQ(at(call(), 200, 20), Rgba3d(kBlue)) << "drawn in the call";
}

TEST_F(Bridge, CaptureLandsInItsLcdcBank) {
  // Capture of engine A, 256 x 192, into bank B from offset 0x18000: it
  // wraps at the bank's 128 KB end.
  for (const u8 control : {u8(0x80), u8(0x81)}) {
    u8 *home = SIM_VCapBankHome(1);
    memset(home, 0x55, 0x20000);
    SetReg8(0x241, control);
    SetReg32(0x64, 0x80000000u | 1u << 16 | 3u << 18 | 3u << 20);
    Frame(kRed);
    const Pic p = call();
    ASSERT_NE(p.p, nullptr);
    const bool lcdc = control == 0x80;
    const auto px = [&](u32 off) { return (u16)(home[off] | home[off + 1] << 8); };
    // Line 0 at 0x18000; 64 lines later the capture wraps to the bank's start.
    EXPECT_EQ(px(0x18000 + 2 * 20) != 0x5555, lcdc);
    EXPECT_EQ(px(0x18000 + 2 * 200) != 0x5555, lcdc) << "a red pixel";
    EXPECT_EQ(px(2 * 20) != 0x5555, lcdc) << "line 64 wrapped";
    EXPECT_EQ(px(0x10000), 0x5555) << "past the capture's end";
    EXPECT_EQ(px(0x17FFE), 0x5555) << "before its start";
    if (lcdc) {
      EXPECT_EQ(px(0x18000 + 2 * 200), 0x801F) << "red, as 15 bits";
    }
    SetReg32(0x64, 0);
    hooks.idle[1]();
  }
}

TEST_F(BridgeSkip, SkipsAStaticEngineB) {
  // 1,200 frames of a static engine B: 599 skipped of the first 600 (the
  // first frame has nothing to compare with), then all.
  settings = fakefe::Settings{};
  Scene();
  CaptureStdout();
  for (int i = 0; i < 1200; i++) {
    Frame(i & 1 ? kRed : kBlue);
    ASSERT_NE(call().p, nullptr);
  }
  const std::string out = CapturedStdout();
  const char *check = getenv("QZPORT_2D_SKIPCHECK");
  const std::string tail = check && check[0] == '1' ? " (SKIPCHECK: 0 mismatches)" : "";
  const char *off = getenv("QZPORT_2D_SKIP");
  if (off && off[0] == '0') {
    EXPECT_EQ(out, "qzport: Renderer=vcore: 2D skipped B 0% of the last 600 frames\n"
                   "qzport: Renderer=vcore: 2D skipped B 0% of the last 600 frames\n");
  } else {
    EXPECT_EQ(out, "qzport: Renderer=vcore: 2D skipped B 99% of the last 600 frames" + tail + "\n" +
                       "qzport: Renderer=vcore: 2D skipped B 100% of the last 600 frames" + tail + "\n");
  }
  hooks.idle[1]();
}

TEST_F(BridgeSkip, ChangedEngineBIsDrawn) {
  settings = fakefe::Settings{};
  Scene();
  for (int i = 0; i < 4; i++) {
    SetEngineBBackdrop(i & 1 ? 0x7C00 : 0x03E0);
    Frame(kRed);
    const Pic p = call();
    if (i == 0 && pipe_on()) continue;
    const int shown = pipe_on() ? i - 1 : i;
    EXPECT_EQ(at(p, 10, 300), Rgba2d(shown & 1 ? 0x7C00 : 0x03E0)) << i;
  }
  hooks.idle[1]();
}

namespace {

int Threads() {
  int n = 0;
  for (const auto &e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory();
  return n;
}

// One run of frames in a child, each returned picture's hash on a line.
std::vector<std::string> HashRun(const char *name, const char *value, int scale) {
  const ChildResult r = RunChild([&] {
    if (name) setenv(name, value, 1);
    settings = fakefe::Settings{};
    settings.scale = scale;
    Scene();
    for (int i = 0; i < 40; i++) {
      Frame(i % 3 == 0 ? kRed : i % 3 == 1 ? kBlue : kGreen, i);
      const Pic p = call();
      u64 h = 1469598103934665603ull;
      for (size_t k = 0; k < (size_t)p.w * p.h * 4; k++) h = (h ^ p.p[k]) * 1099511628211ull;
      printf("%d %d %llx\n", p.w, p.h, (unsigned long long)h);
    }
    fflush(stdout);
    std::exit(0);
  });
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < r.out.size()) {
    const size_t e = r.out.find('\n', at);
    lines.push_back(r.out.substr(at, e - at));
    at = e == std::string::npos ? r.out.size() : e + 1;
  }
  return lines;
}

} // namespace

TEST(BridgeEnd, WorkerAndThreadsGiveTheSamePictures) {
  // Each run reads the switches at its first frame, in a child of a parent
  // that has not used the bridge and has no other thread a fork could catch
  // holding a lock.
  if (qzport_last_rgba_count || Threads() > 1) GTEST_SKIP() << "needs a process of its own (CTest runs it so)";
  for (int scale : {1, 2}) {
    const std::vector<std::string> worker = HashRun(nullptr, nullptr, scale);
    const std::vector<std::string> inCall = HashRun("QZPORT_VCORE_PIPE", "0", scale);
    const std::vector<std::string> noThreads = HashRun("QZPORT_VCORE_THREADS", "0", scale);
    ASSERT_EQ(worker.size(), 40u);
    ASSERT_EQ(inCall.size(), 40u);
    ASSERT_EQ(noThreads.size(), 40u);
    // The worker shows each picture one frame later.
    EXPECT_EQ(worker[0], inCall[0]);
    for (size_t i = 1; i < 40; i++) {
      EXPECT_EQ(worker[i], inCall[i - 1]) << scale << " frame " << i;
      EXPECT_EQ(noThreads[i], worker[i]) << scale << " frame " << i;
    }
  }
}

TEST(BridgeEnd, LongRunPictures) {
  // 1,200 frames at scale 2 with a moving triangle: the lag holds, the skip
  // lines come, and a few pictures are written for a developer to look at.
  const std::string pictures = PictureFolder("bridge");
  settings = fakefe::Settings{};
  settings.scale = 2;
  Scene();
  CaptureStdout();
  u32 prevColour = 0;
  for (int i = 0; i < 1200; i++) {
    const u32 colour = i % 2 ? kRed : kBlue;
    Frame(colour, i % 60);
    const Pic p = call();
    ASSERT_NE(p.p, nullptr);
    ASSERT_EQ(p.w, 512);
    u32 v;
    memcpy(&v, p.p + ((size_t)40 * p.w + 400) * 4, 4);
    if (i > 0) {
      ASSERT_EQ(v, Rgba3d(pipe_on() ? prevColour : colour)) << i;
    }
    prevColour = colour;
    if (i == 30 || i == 1199) {
      const std::string name = pictures + "/frame" + std::to_string(i) + ".png";
      EXPECT_EQ(vcore_write_png(name.c_str(), p.p, p.w, p.h), 0);
    }
  }
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("2D skipped B 99% of the last 600 frames"), std::string::npos) << out;
  EXPECT_NE(out.find("2D skipped B 100% of the last 600 frames"), std::string::npos) << out;
  hooks.idle[1]();
}
}  // namespace bridge_test
#undef NEEDS_ENV
