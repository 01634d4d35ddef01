// The frame's diagnostics in the real window: the frame log with its extra
// columns, the frames-per-second line, timed and requested screenshots.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "gl_window.h"
#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "diag.h"

// Its own scope: the cases of a test program compile in batches.
namespace sim_diag_gl {
namespace {
std::vector<u8> sPic(256 * 384 * 4);
const u8 *Bridge() {
  SIM_FrameLogExtra(7, 5000000);
  SIM_FrameLogExtra(8, 1);
  SIM_FrameLogExtra(-1, 1);
  return sPic.data();
}
using gltest::Frame;
std::string Shots() { return std::string(std::getenv("QZPORT_SHOTS")).substr(0, std::string(std::getenv("QZPORT_SHOTS")).find(',')); }
bool IsPng(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  char sig[8] = {};
  f.read(sig, 8);
  return f && std::string(sig + 1, 3) == "PNG";
}

class DiagGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int i = 0; i < 256 * 384; i++) sPic[i * 4] = i < 256 * 192 ? 255 : 0, sPic[i * 4 + 2] = 255, sPic[i * 4 + 3] = 255;
    SIM_SetFrameRenderer(Bridge);
    // The first present takes s000: the pictures of an earlier run go first.
    for (const char *n : {"/asked.png", "/s000.png", "/s001.png"}) std::remove((Shots() + n).c_str());
    gltest::WindowSettings();
    SIM_RenderInit(nullptr);
  }
};

TEST_F(DiagGl, TheFrameLogHasItsHeaderAndOneLinePerFrame) {
  for (int i = 0; i < 5; i++) Frame();
  simfe::FLClose();
  std::ifstream f(std::getenv("QZPORT_FRAMELOG"));
  std::string line;
  ASSERT_TRUE(std::getline(f, line));
  EXPECT_EQ(line, "# n t_ms period game events imgui_new render vblank imgui_render swap cap sound upload skip x0 x1 x2 "
                  "x3 x4 x5 x6 x7 (us)");
  int rows = 0;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::vector<long long> v;
    for (long long x; in >> x;) v.push_back(x);
    ASSERT_EQ(v.size(), 22u) << line;
    EXPECT_EQ(v[0], rows);
    if (rows == 0) {
      EXPECT_EQ(v[1], 0);
    }
    EXPECT_EQ(v[13], 1) << "every frame here is drawn";
    EXPECT_EQ(v[21], 5000) << "the extra value, in us";
    for (int x = 14; x < 21; x++) EXPECT_EQ(v[x], 0) << line;  // slots 8 and -1 store nothing
    rows++;
  }
  EXPECT_EQ(rows, 5);
}

TEST_F(DiagGl, TimedAndRequestedShotsAndTheRateLine) {
  const std::string dir = Shots();
  CaptureStderr();
  SIM_ShotRequest("asked");
  const u64 t0 = SDL_GetTicks64();
  // The rate line comes at the first frame a second after the last one, so
  // the case draws for a second at least, however fast the shots come.
  while (SDL_GetTicks64() - t0 < 4000 && (!IsPng(dir + "/s001.png") || SDL_GetTicks64() - t0 < 1000)) Frame();
  for (int i = 0; i < 3; i++) Frame();
  const std::string err = CapturedStderr();
  EXPECT_TRUE(IsPng(dir + "/asked.png"));
  EXPECT_TRUE(IsPng(dir + "/s000.png"));
  EXPECT_TRUE(IsPng(dir + "/s001.png"));
  EXPECT_EQ(SIM_ShotNextDue(), 1e30);
  EXPECT_NE(err.find("fps "), std::string::npos) << err;
  EXPECT_NE(err.find(" ms/frame\n"), std::string::npos) << err;
}
}  // namespace
}  // namespace sim_diag_gl
