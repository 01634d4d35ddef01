// The GL-reset test in the real window: the context recreated at the
// V-blanks asked for, poisoned with unrelated objects, and the picture
// drawn right again after each.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "gl_window.h"
#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"

// Its own scope: the cases of a test program compile in batches.
namespace sim_glreset_gl {
namespace {
using gltest::Frame;
u32 Blanks() { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }
size_t Count(const std::string &s, const std::string &what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

TEST(GlResetGl, TheContextIsRecreatedAtTheBlanksAskedForAndThePictureComesBack) {
  gltest::WindowSettings();
  SIM_RenderInit(nullptr);
  gltest::sBeforeSwap = gltest::GrabBeforeSwap;
  CaptureStderr();
  const u32 first = Blanks();
  while (Blanks() < first + 40) Frame();
  gltest::Grabbed &g = gltest::sGrabbed;
  g.on = true;
  for (int i = 0; i < 3; i++) Frame();
  g.on = false;
  const int sW = g.w, sH = g.h;
  const std::vector<u8> &sBack = g.back;
  const std::string err = CapturedStderr();
  const char *env = std::getenv("QZPORT_GLRESET");
  const bool mid = std::getenv("QZPORT_GLRESET_MID") != nullptr;
  ASSERT_NE(env, nullptr);
  if (mid) {
    EXPECT_EQ(Count(err, "qzport: GLRESET at V-blank 20 (poisoned) (mid-frame)\n"), 1u) << err;
    EXPECT_EQ(Count(err, "qzport: GLRESET at V-blank"), 1u) << err;
  } else {
    for (const char *at : {"20", "30", "40"})
      EXPECT_EQ(Count(err, std::string("qzport: GLRESET at V-blank ") + at + " (poisoned)\n"), 1u) << at << err;
  }
  EXPECT_GE(Count(err, "qzport: GL context lost: forgetting the old objects"), 1u) << err;
  // The fake bridge's screens, top red and bottom blue, where the layout puts them.
  ASSERT_GT(sW, 0);
  const u8 *top = &sBack[((size_t)(sH - 1 - sH / 4) * sW + sW / 2) * 4];
  const u8 *bottom = &sBack[((size_t)(sH - 1 - 3 * sH / 4) * sW + sW / 2) * 4];
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[2], 0);
  EXPECT_EQ(bottom[0], 0);
  EXPECT_EQ(bottom[2], 255);
}
}  // namespace
}  // namespace sim_glreset_gl
