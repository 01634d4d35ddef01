// The bridge behind the real front end: a window with a GL context under a
// virtual X server shows, pixel for pixel, the picture the sized renderer
// returned, scaled into the place the layout gives the screens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge_scene.h"
#include "frontend/tests/gl_window.h"
#include "host/host_services.h"
#include "hw/sim_frame.h"
#include "frontend/sim_frontend.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "vcore/vcore.h"
#include "testsupport/temp_folder.h"


using namespace bridgescene;

namespace {
// The bridge's sized renderer, and a copy of what it last returned.
SIM_FrameRendererSizedFn sBridge;
std::vector<u8> sPic;
int sPicW, sPicH;
const u8 *Recorded(int *w, int *h) {
  const u8 *p = sBridge(w, h);
  sPic.assign(p ? p : (const u8 *)"", p ? p + (size_t)*w * *h * 4 : (const u8 *)"");
  sPicW = *w, sPicH = *h;
  return p;
}

// The back buffer as the frame presents it, read just before the swap.
int sW, sH;
std::vector<u8> sBack;
}  // namespace

extern "C" {
void __real_SIM_SetFrameRendererSized(SIM_FrameRendererSizedFn fn);
void __wrap_SIM_SetFrameRendererSized(SIM_FrameRendererSizedFn fn) {
  sBridge = fn;
  __real_SIM_SetFrameRendererSized(fn ? Recorded : nullptr);
}

void __real_SDL_GL_SwapWindow(SDL_Window *window);
void __wrap_SDL_GL_SwapWindow(SDL_Window *window) {
  if (simgl.ReadPixels) gltest::ReadBackBuffer(window, &sW, &sH, &sBack);
  __real_SDL_GL_SwapWindow(window);
}
}

namespace {
// Window point (x, y), origin top left, as 0xBBGGRR.
u32 WindowAt(int x, int y) {
  const u8 *p = &sBack[((size_t)(sH - 1 - y) * sW + x) * 4];
  return p[0] | p[1] << 8 | p[2] << 16;
}
u32 PicAt(int x, int y) {
  const u8 *p = &sPic[((size_t)y * sPicW + x) * 4];
  return p[0] | p[1] << 8 | p[2] << 16;
}

// The back buffer, top row first, as a picture for a developer.
void SaveWindow(const std::string &name) {
  const std::string path = PictureFolder("bridge") + "/" + name;
  ASSERT_EQ(vcore_write_png(path.c_str(), gltest::TopRowFirst(sBack, sW, sH).data(), sW, sH), 0);
}

void VBlank() {
  SIM_PreRenderVBlank();
  SIM_Render(nullptr);
  SIM_PostRenderVBlank();
}

class BridgeGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gltest::WindowSettings();
    SIM_RenderInit(nullptr);
  }
};

// Every window pixel of the screen area is the picture's pixel under it,
// at the layout's scale (the frame texture is sampled nearest). Frames run
// one late, so the second frame's picture shows the first frame's triangle.
TEST_F(BridgeGl, TheWindowShowsTheSizedPictureWhereTheLayoutPutsIt) {
  ASSERT_NE(SIM_GetSDLWindow(), nullptr);
  ASSERT_NE(sBridge, nullptr) << "the bridge installs itself before main";
  for (int res : {1, 2}) {
    SCOPED_TRACE("resolution " + std::to_string(res));
    s_SIM_config.Resolution = (u8)res;
    Scene();
    Frame(kRed);
    VBlank();
    Frame(kGreen);
    VBlank();
    ASSERT_EQ(SIM_RendererActive(), 1);
    ASSERT_EQ(sPicW, 256 * res);
    ASSERT_EQ(sPicH, 384 * res);
    ASSERT_FALSE(sBack.empty());
    SaveWindow("bridge_gl_window_" + std::to_string(res) + "x.png");
    // The picture itself: the triangle in the upper right, the backdrop
    // at the upper left, engine B's backdrop below.
    EXPECT_EQ(PicAt(250 * res, 5 * res), Rgba3d(kRed) & 0xFFFFFF);
    EXPECT_EQ(PicAt(5 * res, 5 * res), Rgba2d(kBackdrop) & 0xFFFFFF);
    EXPECT_EQ(PicAt(5 * res, 300 * res), Rgba2d(0x0010) & 0xFFFFFF);

    const SimLayout L = SIM_LayoutCompute(0, 0, sW, sH, 0, false, false);
    ASSERT_GT(L.areaW, 0);
    ASSERT_GT(L.picH, 0);
    int wrong = 0, seen = 0;
    for (int y = L.picY; y < L.picY + L.picH; y++)
      for (int x = L.picX; x < L.picX + L.areaW; x++) {
        const int px = (int)((int64_t)(x - L.picX) * sPicW / L.areaW);
        const int py = (int)((int64_t)(y - L.picY) * sPicH / L.picH);
        seen++;
        if (WindowAt(x, y) != PicAt(px, py) && wrong++ < 5)
          ADD_FAILURE() << "window " << x << "," << y << " picture " << px << "," << py << ": " << std::hex
                        << WindowAt(x, y) << " not " << PicAt(px, py);
      }
    EXPECT_EQ(wrong, 0) << "of " << seen;
    EXPECT_EQ(seen, L.areaW * L.picH);
    std::printf("window %dx%d, screens at %d,%d %dx%d, picture %dx%d\n", sW, sH, L.picX, L.picY, L.areaW, L.picH,
                sPicW, sPicH);
  }
}

}  // namespace
