// The window read-back of a captured frame, on a real window with an OpenGL
// context (run under a virtual X server).
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "vcap_testing.h"

using namespace vcaptest;
namespace fs = std::filesystem;

namespace {

// Draws a two-colour picture into a real 512x768 window, closes it as frame 7 of the capture and
// checks the window picture stored in that frame's ".vcs" file. The GL functions are fetched at
// run time, and only once a context exists to call them on. The capture runs between the drawing
// and the buffer swap, and the file is read back after SDL has shut down, so the checks rest on
// the file alone.
typedef void (*ClearColorFn)(float, float, float, float);
typedef void (*ClearFn)(u32);
typedef void (*ScissorFn)(s32, s32, s32, s32);
typedef void (*EnableFn)(u32);
enum : u32 { kColorBit = 0x4000, kScissorTest = 0x0C11 };

TEST(VCapGl, TheWindowPictureIsReadBackTopFirst) {
  const char *v = std::getenv("QZPORT_VCAPTURE");
  ASSERT_TRUE(v) << "the CTest entry sets QZPORT_VCAPTURE";
  std::string dir = v;
  // Without a comma, find gives npos and the whole value is the folder.
  dir = dir.substr(0, dir.find(','));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window *win = SDL_CreateWindow("vcap", 0, 0, 512, 768, SDL_WINDOW_OPENGL);
  ASSERT_TRUE(win) << SDL_GetError();
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  ASSERT_TRUE(ctx) << SDL_GetError();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(win, &w, &h);
  ASSERT_GT(w, 0);
  auto clearColor = (ClearColorFn)SIM_GLGetProc("glClearColor");
  auto clear = (ClearFn)SIM_GLGetProc("glClear");
  auto scissor = (ScissorFn)SIM_GLGetProc("glScissor");
  auto enable = (EnableFn)SIM_GLGetProc("glEnable");
  auto disable = (EnableFn)SIM_GLGetProc("glDisable");
  ASSERT_TRUE(clearColor && clear && scissor && enable && disable);

  SetVBlank(7);
  SIM_VCapFrameBegin();
  // Bottom half blue, top half red (GL rows run bottom-up).
  clearColor(0, 0, 1, 1);
  clear(kColorBit);
  enable(kScissorTest);
  // h - h / 2 rather than h / 2 also covers the top row of an odd height. At h = 768 the rows 384
  // to 767 turn red.
  scissor(0, h / 2, w, h - h / 2);
  clearColor(1, 0, 0, 1);
  clear(kColorBit);
  disable(kScissorTest);
  // This must come before the swap, because the back buffer's contents are undefined after it.
  SIM_VCapFrameEnd(0, 0, w, h, 0, 1, true, true, false);
  SDL_GL_SwapWindow(win);
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_Quit();

  std::vector<VcsChunk> chunks;
  std::string why;
  ASSERT_TRUE(ReadVcs(dir + "/f000007.vcs", &chunks, &why)) << why;
  const VcsChunk *lsht = nullptr;
  for (auto &c : chunks)
    if (c.tag == "LSHT") lsht = &c;
  ASSERT_TRUE(lsht);
  ASSERT_EQ(lsht->data.size(), (size_t)VCAP_LSHT_SIZE);
  // Four bytes a pixel and 256 pixels a row: px(128, 100) starts at byte (100 * 256 + 128) * 4 =
  // 102912.
  const auto px = [&](u32 c, u32 r) {
    const u8 *p = lsht->data.data() + (r * 256 + c) * 4;
    return std::vector<u8>(p, p + 4);
  };
  // Rows 191 and 192 lie on either side of the colour edge, so a picture that is flipped or
  // shifted by one row fails.
  for (u32 r : {0u, 100u, 191u}) EXPECT_EQ(px(128, r), (std::vector<u8>{255, 0, 0, 255})) << r;
  for (u32 r : {192u, 300u, 383u}) EXPECT_EQ(px(5, r), (std::vector<u8>{0, 0, 255, 255})) << r;
  const std::string info(chunks[0].data.begin(), chunks[0].data.end());
  EXPECT_EQ(InfoValue(info, "shot"), "libqvt window " + std::to_string(w) + "x" + std::to_string(h) +
                                          " (internal scale 1)");
  EXPECT_EQ(InfoValue(info, "notes"), "no_swap_yet l3d_not_captured ");
  for (auto &c : chunks) EXPECT_NE(c.tag, "L3D ") << "a layer that was never read is not written as zeros";
}

}  // namespace
