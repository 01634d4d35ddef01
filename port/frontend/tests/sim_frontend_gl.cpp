// The real window under a virtual X server: the frame picture where the
// layout puts it, keys, the mouse as the stylus, a virtual controller,
// a lost context and the GPU hook's fallback.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/capture.h"
#include "card/card.h"
#include "gl_window.h"
#include "os/os_irq.h"

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "frontend/pace.h"
#include "vcore/vcore.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_folder.h"
#include "tp/tp.h"


namespace {
// The fake software bridge: top screen red, bottom blue.
std::vector<u8> sPic(256 * 384 * 4);
const u8 *FakeBridge() { return sPic.data(); }
// Runs during static initialisation, so the picture is filled and the bridge installed before any
// case opens the window. sPic has to stay defined above it, as objects in one file are initialised
// in order.
const bool sInstalled = [] {
  for (int y = 0; y < 384; y++)
    for (int x = 0; x < 256; x++) {
      u8 *p = &sPic[(y * 256 + x) * 4];
      p[0] = y < 192 ? 255 : 0, p[1] = 0, p[2] = y < 192 ? 0 : 255, p[3] = 255;
    }
  SIM_SetFrameRenderer(FakeBridge);
  return true;
}();

// The back buffer as the frame presents it, read just before the swap.
bool sGrab;
// Size and RGBA bytes of the last grabbed frame. OpenGL hands rows over bottom first, which is why
// At turns y round.
int sW, sH;
std::vector<u8> sBack;
}  // namespace

extern "C" void __real_SDL_GL_SwapWindow(SDL_Window *window);
void (*gltest::sBeforeSwap)(SDL_Window *window);
// The linker's wrap option sends calls of SDL_GL_SwapWindow here and keeps SDL's own function
// under the __real_ name. The read comes before the swap because the back buffer's content is
// undefined afterwards.
extern "C" void __wrap_SDL_GL_SwapWindow(SDL_Window *window) {
  if (sGrab && simgl.ReadPixels) gltest::ReadBackBuffer(window, &sW, &sH, &sBack);
  // Called after the grab, so a hook can already examine this frame in sBack.
  if (gltest::sBeforeSwap) gltest::sBeforeSwap(window);
  __real_SDL_GL_SwapWindow(window);
}

namespace {
// A pixel at window point (x, y), origin top left.
const u8 *At(int x, int y) { return &sBack[((size_t)(sH - 1 - y) * sW + x) * 4]; }

void SavePng(const char *name) {
  // PNG rows run from the top down, so the grabbed rows are turned over first.
  vcore_write_png((PictureFolder("sim") + "/" + name).c_str(), gltest::TopRowFirst(sBack, sW, sH).data(), sW, sH);
}

void Frame() {
  SIM_PreRenderVBlank();
  SIM_Render(nullptr);
  SIM_PostRenderVBlank();
}

int sHandled;
// The handler has to raise the check flag itself: OS_WaitIrq waits for that flag, not for the
// handler having run.
void CountVBlank() {
  sHandled++;
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Key bits are active low: a 0 bit is a held key, and 0x03FF means that none of the ten is down.
// Bit 0 is A.
u16 KeyReg() { return SIM_Read<u16>(s_ioreg9, 0x130); }

u32 sGlTex;
int sGlCalls;
// The returned texture name decides what happens next: 0 tells the frontend that nothing was
// drawn, and the software picture is used.
u32 FakeGl(int *w, int *h) {
  sGlCalls++;
  *w = 256, *h = 384;
  return sGlTex;
}

class FrontendGl : public ::testing::Test {
protected:
  // The window is opened once and shared by the cases of the suite, so a case that changes a
  // setting or installs a hook has to put it back.
  static void SetUpTestSuite() {
    gltest::WindowSettings();
    SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
    // X is not in the key register but at bit 0x400 of this word, also 0 when held. 0x7C00 is its
    // state with nothing pressed.
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
    SIM_RenderInit(nullptr);
  }
  void SetUp() override {
    ASSERT_NE(SIM_GetSDLWindow(), nullptr);
    sGrab = true;
  }
  void TearDown() override { sGrab = false; }
};

TEST_F(FrontendGl, TheWindowShowsBothScreensWhereTheLayoutPutsThem) {
  int w = 0, h = 0;
  SDL_GetWindowSize(SIM_GetSDLWindow(), &w, &h);
  // Two screens of 256x192 stacked at twice their size: 2 x 256 = 512 wide and 2 x 384 = 768 high.
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 768);
  // A synthetic game: 120 waits for the vertical blank.
  OS_InitIrqTable();
  sHandled = 0;
  OS_SetIrqFunction(OS_IE_V_BLANK, CountVBlank);
  const u32 blanks = g_v_blank_count;
  for (int i = 0; i < 120; i++) OS_WaitIrq(1, OS_IE_V_BLANK);
  // Each wait must bring exactly one blank: neither the counter nor the handler may miss one or
  // see one twice.
  EXPECT_EQ(g_v_blank_count, blanks + 120);
  EXPECT_EQ(sHandled, 120);
  SavePng("frontend_vertical.png");
  SimLayout L = SIM_LayoutCompute(0, 0, w, h, 0, false, false);
  // One quarter and three quarters of the picture's height are the middles of the upper and lower
  // screens.
  const int cx = L.picX + L.areaW / 2, topY = L.picY + L.picH / 4, botY = L.picY + 3 * L.picH / 4;
  EXPECT_EQ(At(cx, topY)[0], 255);
  EXPECT_EQ(At(cx, topY)[2], 0);
  EXPECT_EQ(At(cx, botY)[0], 0);
  EXPECT_EQ(At(cx, botY)[2], 255);
  EXPECT_EQ(At(L.picX + 2, L.picY + L.picH / 2 - 2)[0], 255) << "the top screen reaches the middle";
  EXPECT_EQ(At(L.picX + 2, L.picY + L.picH / 2 + 2)[2], 255);
  EXPECT_EQ(SIM_RendererActive(), 1);
  EXPECT_STREQ(SDL_GetWindowTitle(SIM_GetSDLWindow()), "libqvt Application - vcore 1x");
}

TEST_F(FrontendGl, TheHorizontalLayoutSwappedPutsTheBottomScreenLeft) {
  s_SIM_config.ScreenLayout = 1;
  s_SIM_config.SwapScreens = 1;
  Frame();
  // The settings can go back before the checks, since these read the grabbed copy in sBack.
  s_SIM_config.ScreenLayout = 0;
  s_SIM_config.SwapScreens = 0;
  SavePng("frontend_horizontal_swapped.png");
  int w = 0, h = 0;
  SDL_GetWindowSize(SIM_GetSDLWindow(), &w, &h);
  SimLayout L = SIM_LayoutCompute(1, 1, w, h, 0, false, false);
  const int y = L.picY + L.picH / 2;
  EXPECT_EQ(At(L.picX + L.areaW / 4, y)[2], 255) << "bottom (blue) on the left";
  EXPECT_EQ(At(L.picX + 3 * L.areaW / 4, y)[0], 255) << "top (red) on the right";
  // Side by side, the screens are much wider than this tall window, so bands stay free above and
  // below. The point is halfway up the upper one.
  EXPECT_EQ(At(w / 2, L.picY / 2)[0], 0) << "black outside the picture";
}

TEST_F(FrontendGl, TheLargeLayoutShowsTheSmallScreenRightAndLow) {
  s_SIM_config.ScreenLayout = 2;
  Frame();
  s_SIM_config.ScreenLayout = 0;
  SavePng("frontend_large.png");
  int w = 0, h = 0;
  SDL_GetWindowSize(SIM_GetSDLWindow(), &w, &h);
  SimLayout L = SIM_LayoutCompute(2, 0, w, h, 0, false, false);
  // The large screen takes the left two thirds, with its middle at aw/3. The small one takes the
  // right third, with its middle at 5/6 of the width and 3/4 of the height.
  const int x0 = L.picX, y0 = L.picY, aw = L.areaW, ph = L.picH;
  EXPECT_EQ(At(x0 + aw / 3, y0 + ph / 2)[0], 255) << "the top screen large on the left";
  EXPECT_EQ(At(x0 + 5 * aw / 6, y0 + 3 * ph / 4)[2], 255) << "the bottom screen small, right and low";
  EXPECT_EQ(At(x0 + 5 * aw / 6, y0 + ph / 4)[0], 0) << "nothing above it";
  EXPECT_EQ(At(x0 + 5 * aw / 6, y0 + ph / 4)[2], 0);
  // The touch area has to follow the bottom screen, so its left edge lies where the large screen
  // ends.
  EXPECT_FLOAT_EQ(s_TouchPanelCoords[0], x0 + 2.0f * aw / 3);
}

TEST_F(FrontendGl, KeysReachTheKeyRegister) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = s_SIM_config.AKey;
  SDL_PushEvent(&e);
  e.key.keysym.sym = s_SIM_config.XKey;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(KeyReg() & 1, 0);
  // X goes to the word in main memory, again with 0 for held.
  EXPECT_EQ(SIM_Read<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8) & 0x400, 0);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  e.key.keysym.sym = s_SIM_config.AKey;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(KeyReg(), 0x03FF);
  EXPECT_EQ(SIM_Read<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8), 0x7C00);
}

TEST_F(FrontendGl, AShortClickReachesTheGameThroughTheLatch) {
  Frame();
  const float *r = s_TouchPanelCoords;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  // The middle of the touch area's width is 256 / 2 = 128 in game coordinates, and a quarter of
  // its height is 192 / 4 = 48.
  e.button.x = (int)((r[0] + r[2]) / 2);
  e.button.y = (int)(r[1] + (r[3] - r[1]) / 4);
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(s_tpData.touch, 1) << "released within the frame, still latched";
  EXPECT_EQ(s_tpData.x, 128);
  EXPECT_EQ(s_tpData.y, 48);
  TP_Point sample = s_tpData;
  // The latch holds the touch until a sample showing it has been taken; only then may the next
  // frame drop it.
  SIM_TouchSampled(&sample);  // the game read it once
  Frame();
  EXPECT_EQ(s_tpData.touch, 0);
  // A click in the upper screen is no touch.
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.y = (int)(r[1] - 10);
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(s_tpData.touch, 0);
}

TEST_F(FrontendGl, AVirtualControllerPressesAndIsLetGoWhenPulled) {
  Frame();
  // Two axes, four buttons and a hat. Attaching only makes the device known; the next Frame
  // handles its arrival and opens it.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  CaptureStderr();
  Frame();
  // SDL finds a joystick by instance only while it is open, so a result here proves that the
  // frontend opened it.
  SDL_Joystick *j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(j, nullptr) << "the frame opened it";
  SDL_JoystickSetVirtualButton(j, 0, 1);
  Frame();
  Frame();
  EXPECT_EQ(KeyReg() & 1, 0) << "button 0 is A";
  // Vanishing mid-press: SDL's own release of the button never arrives.
  SDL_JoystickDetachVirtual(index);
  // The pump must come first: it queues the events of the detaching, and only queued events can be
  // flushed.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_JOYBUTTONUP);
  Frame();
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: controller connected: "), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: controller disconnected\n"), std::string::npos) << err;
  EXPECT_NE(err.find("controller disconnected while holding A: let go"), std::string::npos) << err;
  EXPECT_EQ(KeyReg(), 0x03FF);
}

// Run with QZPORT_GPUSLOW=3: the extra draws go to a target of their own
// and leave the window's picture and viewport as they were.
class FrontendGlSlow : public FrontendGl {};
TEST_F(FrontendGlSlow, ExtraGpuDrawsLeaveThePictureAlone) {
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(simgl.GetError(), (GLenum)GL_NO_ERROR);
  SavePng("frontend_gpuslow.png");
  // In the 512x768 window, (256, 192) is the middle of the top screen and (256, 576) that of the
  // bottom one.
  EXPECT_EQ(At(256, 192)[0], 255);
  EXPECT_EQ(At(256, 192)[2], 0);
  EXPECT_EQ(At(256, 576)[2], 255);
  EXPECT_EQ(At(256, 576)[0], 0);
}

TEST_F(FrontendGl, ALostContextIsForgottenAndTheNextFrameDraws) {
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  const u32 serial = SIM_RendererSerial();
  CaptureStdout();
  SDL_PushEvent(&e);
  Frame();
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("qzport: GL context lost: forgetting the old objects (1, rss 0 kB)\n"), std::string::npos)
      << out;
  // The serial has to rise with the loss, which shows that GL objects made under the old value are
  // gone.
  EXPECT_GT(SIM_RendererSerial(), serial);
  SavePng("frontend_after_reset.png");
  // Both colours are checked in the very frame that handled the reset, so the loss costs no
  // picture.
  EXPECT_EQ(At(256, 192)[0], 255);
  EXPECT_EQ(At(256, 576)[2], 255);
}

TEST_F(FrontendGl, TheGpuHookDrawsAndFallsBackInTheSameFrame) {
  s_SIM_config.Renderer = 2;
  SIM_SetFrameRendererGL(FakeGl);
  sGlTex = 0;  // did not draw: the software picture, this frame
  Frame();
  Frame();
  // The setting still asks for 2, but the active renderer is the one that really drew.
  EXPECT_EQ(SIM_RendererActive(), 1);
  EXPECT_EQ(At(256, 192)[0], 255);
  EXPECT_NE(std::string(SDL_GetWindowTitle(SIM_GetSDLWindow())).find(" (vcore drawing)"), std::string::npos)
      << SDL_GetWindowTitle(SIM_GetSDLWindow());
  // Only the start is compared, as the rest of the status line varies.
  EXPECT_EQ(std::string(SIM_RendererStatus()).rfind("gpu 1x: vcore draws 256x384, ", 0), 0u) << SIM_RendererStatus();
  SIM_RendererFailed("no shaders");
  EXPECT_EQ(std::string(SIM_RendererStatus()).rfind("gpu 1x failed (no shaders): vcore draws 256x384, ", 0), 0u)
      << SIM_RendererStatus();
  // A texture of its own, green over white: its first row is the top screen's.: the texture's first row is the top screen's.
  std::vector<u8> green(256 * 384 * 4, 255);
  // Half of the bytes are the first 192 rows. Clearing red and blue there leaves green, and the
  // rest stays white.
  for (size_t i = 0; i < green.size() / 2; i += 4) green[i] = 0, green[i + 2] = 0;
  simgl.GenTextures(1, &sGlTex);
  simgl.BindTexture(GL_TEXTURE_2D, sGlTex);
  simgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 384, 0, GL_RGBA, GL_UNSIGNED_BYTE, green.data());
  // The default minifying filter needs mipmaps. With a single level the texture would be
  // incomplete and would not show its pixels.
  simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  simgl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  simgl.BindTexture(GL_TEXTURE_2D, 0);
  Frame();
  Frame();
  SavePng("frontend_gpu.png");
  // The failure reported above does not stick: as soon as the hook returns a texture, the GPU
  // renderer counts as active again.
  EXPECT_EQ(SIM_RendererActive(), 2);
  EXPECT_EQ(At(256, 192)[1], 255);
  EXPECT_EQ(At(256, 192)[0], 0);
  EXPECT_EQ(At(256, 576)[0], 255);
  EXPECT_STREQ(SDL_GetWindowTitle(SIM_GetSDLWindow()), "libqvt Application - gpu 1x");
  SIM_SetFrameRendererGL(nullptr);
  s_SIM_config.Renderer = 1;
  Frame();
}

int sIdle[4];
void Idle1() { sIdle[1]++; }
void Idle2() { sIdle[2]++; }
void Idle3() { sIdle[3]++; }

TEST_F(FrontendGl, AResetIdlesBothRenderersOnlyIndexOneAndTwoExist) {
  SIM_SetRendererIdle(1, Idle1);
  SIM_SetRendererIdle(2, Idle2);
  // Indexes 3 and 0 lie outside the two renderers, so these calls must be ignored and Idle3 never
  // run.
  SIM_SetRendererIdle(3, Idle3);
  SIM_SetRendererIdle(0, Idle3);
  SIM_ResetHost();
  Frame();
  Frame();
  // Two frames follow the reset but the count is 1: the idle call comes once per reset, not once
  // per frame.
  EXPECT_EQ(sIdle[1], 1);
  EXPECT_EQ(sIdle[2], 1);
  EXPECT_EQ(sIdle[3], 0);
  SIM_SetRendererIdle(1, nullptr);
  SIM_SetRendererIdle(2, nullptr);
}

// The present hash of a GPU picture reads the texture back: the same value
// as the picture hashed on the CPU.
TEST_F(FrontendGl, ATextureHashesLikeItsPixels) {
  std::vector<u8> px(64 * 32 * 4);
  // A row has 256 bytes, so i * 7 alone would repeat in each row. Adding i >> 9 changes the bytes
  // every second row, so rows read in the wrong order would alter the hash.
  for (size_t i = 0; i < px.size(); i++) px[i] = (u8)(i * 7 + (i >> 9));
  GLuint tex = 0;
  simgl.GenTextures(1, &tex);
  simgl.BindTexture(GL_TEXTURE_2D, tex);
  simgl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  simgl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  simgl.BindTexture(GL_TEXTURE_2D, 0);
  GLint alignBefore = 0;
  // Deliberately not the default of 4, so that the check below notices a hash that leaves its own
  // pack alignment behind.
  simgl.PixelStorei(GL_PACK_ALIGNMENT, 8);
  simgl.GetIntegerv(GL_PACK_ALIGNMENT, &alignBefore);
  EXPECT_EQ(simfe::SpHashTex(tex, 64, 32), simfe::PresentHash(px.data(), 64, 32));
  // A picture without width has no pixels, and its hash is 0.
  EXPECT_EQ(simfe::SpHashTex(tex, 0, 32), 0u);
  GLint fbo = -1, align = 0;
  simgl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &fbo);
  simgl.GetIntegerv(GL_PACK_ALIGNMENT, &align);
  EXPECT_EQ(fbo, 0);
  EXPECT_EQ(align, alignBefore);
  simgl.DeleteTextures(1, &tex);
}

TEST_F(FrontendGl, UploadsOnlyWhenThePictureChangesOrIsDrawn) {
  Frame();
  const u64 before = sUploadBytes;
  Frame();
  // 256 x 384 x 4 bytes = 393216.
  EXPECT_EQ(sUploadBytes - before, 393216u) << "a drawn frame uploads one picture";
  simfe::sDrawNow = false;
  EXPECT_EQ(simfe::TextureUpload(sPic.data(), 256, 384, false), 0) << "the same picture, not drawn";
  // A global of the frontend: left false, it would affect the frames of later cases.
  simfe::sDrawNow = true;
}

}  // namespace

namespace {
// Each case runs in a child of a process that has not started SDL yet.
void OpenWindow() {
  setenv("QZPORT_HIDDEN", "1", 1);
  setenv("QZPORT_VPAD", "1", 1);
  s_SIM_configNoSave = 1;
  SIM_Config_LoadDefaults(&s_SIM_config);
  SIM_RenderInit(nullptr);
}

TEST(FrontendQuit, AnInterruptEndsTheGameWithStatusZero) {
  ChildResult r = RunChild([] {
    OpenWindow();
    OS_InitIrqTable();
    for (int i = 0; i < 200; i++) {
      // The signal comes before the eleventh wait and leaves 190 waits for the quit to take
      // effect. Status 3 below means that it never did.
      if (i == 10) raise(SIGINT);
      OS_WaitIrq(1, OS_IE_V_BLANK);
    }
    _exit(3);  // the frames went on
  });
  EXPECT_TRUE(r.Exited(0)) << r.status << r.err;
}

// A game stopped for good on the window's thread: the window goes on being
// drawn, with the stop's line in white over the picture area, and stays
// open. The child counts the white pixels of each presented frame: a
// frame without the line first, then the frames of the halt.
int sWhiteBefore = -1, sHaltFrames;
int WhitePixels() {
  int n = 0;
  // Needs all three colour channels bright, so the pure red and blue of the two screens do not
  // count.
  for (size_t i = 0; i + 3 < sBack.size(); i += 4) n += sBack[i] > 200 && sBack[i + 1] > 200 && sBack[i + 2] > 200;
  return n;
}
TEST(FrontendHalt, TheWindowGoesOnShowingTheLineOfAGameStoppedOnItsThread) {
  ChildResult r = RunChild([] {
    OpenWindow();
    // There is no fixture here to turn the grab on. Without it sBack stays empty and WhitePixels
    // returns 0.
    sGrab = true;
    SIM_LauncherFrame();
    sWhiteBefore = WhitePixels();
    // Installed after the plain frame, so that sHaltFrames counts frames of the halt alone. The
    // fifth one settles the result.
    gltest::sBeforeSwap = [](SDL_Window *) {
      if (++sHaltFrames < 5) return;
      std::fprintf(stderr, "white %d before %d\n", WhitePixels(), sWhiteBefore);
      // Status 5 needs more than 20 white pixels beyond the plain frame; 6 means that the window
      // was drawn but the line was missing.
      _exit(WhitePixels() > sWhiteBefore + 20 ? 5 : 6);
    };
    PORT_HostServices().ShowHalt("qzport: OS_Terminate on thread \"main\"");
    _exit(3);  // the window's thread came back
  });
  EXPECT_TRUE(r.Exited(5)) << r.status << r.err;
}

TEST(FrontendQuit, AQuitWaitsForTheSaveWriteThatHoldsTheBackupLock) {
  ChildResult r = RunChild([] {
    cardi_common.lock_target = CARD_TARGET_BACKUP;
    // The lock is taken before the thread starts, so SIM_Quit finds it held however late the
    // writer gets to run.
    __atomic_store_n(&cardi_common.lock_owner, 7, __ATOMIC_RELEASE);
    std::thread writer([] {
      // A slow save: it lets go of the lock only after its last line.
      SDL_Delay(150);
      std::fprintf(stderr, "save written\n");
      __atomic_store_n(&cardi_common.lock_owner, (s32)CARD_LOCK_FREE, __ATOMIC_RELEASE);
    });
    // Never joined, as SIM_Quit ends the process. The line on stderr shows that the quit waited,
    // since the lock is released only after it.
    writer.detach();
    SIM_Quit(4);
  });
  EXPECT_TRUE(r.Exited(4)) << r.status;
  EXPECT_EQ(r.err, "save written\n");
}

TEST(FrontendQuit, ALockNeverFreedHoldsTheQuitTwoSecondsAtMost) {
  ChildResult r = RunChild([] {
    cardi_common.lock_target = CARD_TARGET_BACKUP;
    // Nothing frees this lock, so getting to status 5 at all shows that the quit gives up waiting
    // by itself.
    cardi_common.lock_owner = 7;
    SIM_Quit(5);
  });
  EXPECT_TRUE(r.Exited(5)) << r.status;
}

TEST(FrontendQuit, NoVideoEndsInTheContextLineAndStatusOne) {
  ChildResult r = RunChild([] {
    // Sends stdout to stderr, so the messages are found in r.err whichever stream they use.
    dup2(2, 1);
    // SDL knows no driver of this name, so starting video fails on the first try and again on the
    // second.
    setenv("SDL_VIDEODRIVER", "none-such", 1);
    setenv("QZPORT_NOPAUSE", "1", 1);
    OpenWindow();
    _exit(3);
  });
  EXPECT_TRUE(r.Exited(1)) << r.status << r.err;
  EXPECT_NE(r.err.find("libqvt: SDL's video did not start ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("): trying again\n"), std::string::npos);
  EXPECT_NE(r.err.find("): going on without it\n"), std::string::npos);
  EXPECT_NE(r.err.find("libqvt: no OpenGL 4.2 core context: "), std::string::npos) << r.err;
}

// Run with QZPORT_PAD_GC set: the controller through SDL's game-controller
// interface.
u64 sClock = 1;
u64 Clock() { return sClock; }

TEST(FrontendPadGC, MappedButtonsOnlyAndStaleOnesLetGo) {
  ChildResult r = RunChild([] {
    OpenWindow();
    simfe::NowNs = Clock;
    // 21 buttons, 0 to 20, cover the whole range of SDL's controller buttons, the touchpad's 20
    // included.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 21, 1);
    if (index < 0) _exit(10);
    Frame();
    SDL_Event e{};
    for (int n = 15; n <= 20; n++) {  // misc, paddles, touchpad
      e.type = SDL_CONTROLLERBUTTONDOWN;
      e.cbutton.button = (Uint8)n;
      simfe::DispatchEvent(e);
    }
    e.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;
    simfe::DispatchEvent(e);
    // None of the extra buttons nor the guide button may show up as A. Each check has its own exit
    // status, which names the one that failed.
    if (simfe::PadSrc(1) != 0) _exit(11);
    // A press the controller stops reporting: let go after 150 ms.
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    // The event is dispatched by hand while the virtual button itself stays up, so the press and
    // the controller's real state disagree.
    simfe::DispatchEvent(e);
    if (simfe::PadSrc(1) != 1) _exit(12);
    // The first check starts the count. After 149999999 ns the press still holds, and one more
    // nanosecond makes the full 150 ms.
    simfe::PadStaleCheck(sClock);
    simfe::PadStaleCheck(sClock += 149999999);
    if (simfe::PadSrc(1) != 1) _exit(13);
    simfe::PadStaleCheck(sClock += 1);
    if (simfe::PadSrc(1) != 0) _exit(14);
    // The bit is 1 when the key is up, so the release has reached the game's register as well.
    if (KeyReg() & 1) _exit(0);
    _exit(15);
  });
  EXPECT_TRUE(r.Exited(0)) << r.status << r.err;
  EXPECT_NE(r.err.find("(game controller)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("anomaly: controller holds A but the controller reports it up (150 ms): let go"),
            std::string::npos)
      << r.err;
}
}  // namespace
