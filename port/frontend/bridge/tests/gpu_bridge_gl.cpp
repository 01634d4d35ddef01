// The GPU bridge behind the real front end under a virtual X server: the
// window shows the same pixels as with the software renderer, a missing GL
// entry point hands the frame to the software renderer until the renderer
// settings change, and a lost context is rebuilt at the next frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <dirent.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bridge/diag_rec.h"
#include "bridge_scene.h"
#include "gpu/gpu.h"
#include "gpu/gpu_compose.h"
#include "host/host_services.h"
#include "hw/sim_frame.h"
#include "frontend/sim_frontend.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "frontend/pace.h"
#include "hw/vcap.h"
#include "vcore/vcore.h"
#include "frontend/tests/gl_window.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"

using namespace bridgescene;

namespace {
const char *sHidden; // an entry point the driver pretends not to have
bool sPerf;          // the performance stages are on
std::vector<std::string> sStages; // level-3 stages reported, "<vblank> <name> <ms>"
int sBlanks;
int sRenderResult;   // when not 0, what the 3D draws return instead of drawing
int sUp2d = -1;      // the 2D style the composer was given last
int sW, sH;
std::vector<u8> sBack;
// Smooth motion as a fake pacing gives it: display slots per tick (0: the
// front end's own answers) and the tick's time.
int sSlots;
u64 sTickNs = 1000000000;
// While set, frame preparation on a thread other than the test's waits: an
// in-between stays pending.
std::atomic<bool> sHoldWorker;
std::atomic<int> sLate;
pthread_t sMainThread = pthread_self();
}  // namespace

extern "C" {
void *__real_SIM_GLGetProc(const char *name);
void *__wrap_SIM_GLGetProc(const char *name) {
  if (sHidden && std::strcmp(name, sHidden) == 0) return nullptr;
  return __real_SIM_GLGetProc(name);
}

int __wrap_SIM_PerfOn(void) { return sPerf; }
void __wrap_SIM_PerfStage(const char *name, int level, double ms) {
  if (level == 3) sStages.push_back(std::to_string(sBlanks) + " " + name + " " + std::to_string(ms));
}

// The renderer's entry points have C++ names: wrapped by those.
int __real__Z19gpu_render_preparedP3GpuPK8vc_framePK7GpuPrep(Gpu *gpu, const vc_frame *frame, const GpuPrep *prep);
int __wrap__Z19gpu_render_preparedP3GpuPK8vc_framePK7GpuPrep(Gpu *gpu, const vc_frame *frame, const GpuPrep *prep) {
  return sRenderResult ? sRenderResult : __real__Z19gpu_render_preparedP3GpuPK8vc_framePK7GpuPrep(gpu, frame, prep);
}
int __real__Z13gpu_render_3dP3GpuPK8vc_frame(Gpu *gpu, const vc_frame *frame);
int __wrap__Z13gpu_render_3dP3GpuPK8vc_frame(Gpu *gpu, const vc_frame *frame) {
  return sRenderResult ? sRenderResult : __real__Z13gpu_render_3dP3GpuPK8vc_frame(gpu, frame);
}
void __real__Z12g07_set_up2dP3G07i(G07 *obj, int style);
void __wrap__Z12g07_set_up2dP3G07i(G07 *obj, int style) {
  sUp2d = style;
  __real__Z12g07_set_up2dP3G07i(obj, style);
}

int __real_SIM_InterpWanted(void);
int __wrap_SIM_InterpWanted(void) { return sSlots > 0 ? 1 : __real_SIM_InterpWanted(); }
int __real_SIM_InterpPace(u64 *origin, u64 *tick, u64 *period, int maxSlots, s64 *times, s64 *next);
int __wrap_SIM_InterpPace(u64 *origin, u64 *tick, u64 *period, int maxSlots, s64 *times, s64 *next) {
  if (sSlots <= 0) return __real_SIM_InterpPace(origin, tick, period, maxSlots, times, next);
  const u64 p = 16000000;
  const int n = sSlots < maxSlots ? sSlots : maxSlots;
  *origin = 1;
  *tick = sTickNs;
  *period = p;
  for (int i = 0; i < n; i++) times[i] = (s64)(p * (u64)i / (u64)n);
  *next = (s64)p;
  sTickNs += p;
  return n;
}

void __real_SIM_InterpLate(void);
void __wrap_SIM_InterpLate(void) {
  sLate++;
  __real_SIM_InterpLate();
}
void __real__Z11gpu_prepareP7GpuPrepPK8vc_frame(GpuPrep *prep, const vc_frame *frame);
void __wrap__Z11gpu_prepareP7GpuPrepPK8vc_frame(GpuPrep *prep, const vc_frame *frame) {
  while (sHoldWorker && !pthread_equal(pthread_self(), sMainThread)) usleep(1000);
  __real__Z11gpu_prepareP7GpuPrepPK8vc_frame(prep, frame);
}

void __real_SDL_GL_SwapWindow(SDL_Window *window);
void __wrap_SDL_GL_SwapWindow(SDL_Window *window) {
  if (simgl.ReadPixels) gltest::ReadBackBuffer(window, &sW, &sH, &sBack);
  __real_SDL_GL_SwapWindow(window);
}
}

namespace {

void VBlank() {
  sBlanks++;
  SIM_PreRenderVBlank();
  SIM_Render(nullptr);
  SIM_PostRenderVBlank();
}

// Game frames (each picture one frame late), the last one repeated; the
// window as it was presented last.
std::vector<u8> ThreeFrames() {
  Scene();
  Frame(kRed);
  VBlank();
  Frame(kGreen, 3);
  VBlank();
  // The same picture again: its 3D is not drawn again.
  for (int i = 0; i < 3; i++) {
    Frame(kBlue, 6);
    VBlank();
  }
  return sBack;
}

void Save(const std::string &name, const std::vector<u8> &back) {
  const std::string path = PictureFolder("bridge") + "/" + name;
  ASSERT_EQ(vcore_write_png(path.c_str(), gltest::TopRowFirst(back, sW, sH).data(), sW, sH), 0);
}

// Pixels where a colour channel differs by more than `slack`.
int Differ(const std::vector<u8> &a, const std::vector<u8> &b, int slack = 0) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    bool d = false;
    for (int k = 0; k < 3; k++) d |= std::abs(a[i + k] - b[i + k]) > slack;
    n += d;
  }
  return n;
}

class GpuBridgeGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gltest::WindowSettings();
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    setenv("QZPORT_CAPLOG", "1", 1);  // read once: the capture background's lines
    SIM_RenderInit(nullptr);
  }
  // As a quit does: the renderer's worker ends before the process does.
  static void TearDownTestSuite() { simfe::Idle(2); }
};

// Runs first: nothing of the GPU path exists yet.
TEST_F(GpuBridgeGl, AMissingEntryPointLeavesTheSoftwareRendererUntilTheSettingsChange) {
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  sHidden = "glColorMask";
  CaptureStdout();
  ThreeFrames();
  sHidden = nullptr;
  ThreeFrames();
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("qzport: Renderer=gpu: GL function glColorMask missing; vcore draws\n"), std::string::npos)
      << out;
  EXPECT_EQ(SIM_RendererActive(), 1) << "still off: the settings did not change";
  s_SIM_config.Resolution = 2;
  SIM_RendererPoll();
  ThreeFrames();
  EXPECT_EQ(SIM_RendererActive(), 2);
  int w = 0, h = 0;
  SIM_RendererPicture(&w, &h);
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 768);
}

// At 1x the GPU path's window is the software path's, pixel for pixel; at
// 2x both draw the same picture at the same size.
TEST_F(GpuBridgeGl, TheWindowEqualsTheSoftwareRenderersWindow) {
  for (int res : {1, 2}) {
    SCOPED_TRACE("resolution " + std::to_string(res));
    s_SIM_config.Resolution = (u8)res;
    s_SIM_config.Renderer = 1;
    SIM_RendererPoll();
    const std::vector<u8> vcore = ThreeFrames();
    ASSERT_EQ(SIM_RendererActive(), 1);
    s_SIM_config.Renderer = 2;
    SIM_RendererPoll();
    CaptureStdout();
    const std::vector<u8> gpu = ThreeFrames();
    const std::string out = CapturedStdout();
    ASSERT_EQ(SIM_RendererActive(), 2) << out;
    EXPECT_EQ(out.find("vcore draws"), std::string::npos) << out;
    Save("gpu_bridge_vcore_" + std::to_string(res) + "x.png", vcore);
    Save("gpu_bridge_gpu_" + std::to_string(res) + "x.png", gpu);
    const int d = Differ(vcore, gpu);
    if (res == 1) EXPECT_EQ(d, 0);
    else EXPECT_LT(d, (int)(gpu.size() / 4 / 100)) << "more than 1% of the window differs";
  }
}

// The context goes: the bridge forgets its objects and draws again on the
// new context with the same settings and the same picture.
TEST_F(GpuBridgeGl, ALostContextIsRebuiltAtTheNextFrame) {
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  SIM_RendererPoll();
  const std::vector<u8> before = ThreeFrames();
  ASSERT_EQ(SIM_RendererActive(), 2);
  SDL_Window *win = SIM_GetSDLWindow();
  SDL_GLContext old = SDL_GL_GetCurrentContext();
  SDL_GLContext fresh = SDL_GL_CreateContext(win);
  ASSERT_NE(fresh, nullptr) << SDL_GetError();
  ASSERT_EQ(SDL_GL_MakeCurrent(win, fresh), 0);
  SDL_GL_DeleteContext(old);
  CaptureStdout();
  SIM_GLContextReset();
  const std::vector<u8> after = ThreeFrames();
  const std::string out = CapturedStdout();
  EXPECT_EQ(SIM_RendererActive(), 2) << out;
  EXPECT_EQ(Differ(before, after), 0);
  Save("gpu_bridge_after_loss.png", after);
}

}  // namespace

namespace {
// Run with QZPORT_GPU_TEXCACHE=exact and QZPORT_GPU_TCAB=1: every picture is
// drawn with and without the texture cache's frame and the two agree; the
// count comes every 300 pictures.
TEST_F(GpuBridgeGl, TheTextureCacheComparisonFindsNoDifference) {
  if (!getenv("QZPORT_GPU_TCAB")) GTEST_SKIP() << "needs QZPORT_GPU_TCAB and QZPORT_GPU_TEXCACHE";
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  SIM_RendererPoll();
  CaptureStdout();
  for (int i = 0; i < 70; i++) ThreeFrames();
  const std::string out = CapturedStdout();
  ASSERT_EQ(SIM_RendererActive(), 2) << out;
  EXPECT_NE(out.find("qzport: Renderer=gpu: TCAB: 300 pictures (0 in-between) compared at 1x, "), std::string::npos)
      << out;
  EXPECT_NE(out.find(" 0 differ (0 px)\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("this one differs"), std::string::npos) << out;
  EXPECT_EQ(out.find("vcore draws"), std::string::npos) << out;
}
}  // namespace

namespace {
// Run with QZPORT_GPU_CHECK and QZPORT_GPU_SHOTS naming one folder (":2,+1"):
// every frame is checked against the software core without a difference,
// and the asked-for frames are written.
TEST_F(GpuBridgeGl, TheCheckFindsNoDifferenceAndTheShotsAreWritten) {
  const char *dir = getenv("QZPORT_GPU_CHECK");
  if (!dir || !getenv("QZPORT_GPU_SHOTS")) GTEST_SKIP() << "needs QZPORT_GPU_CHECK and QZPORT_GPU_SHOTS";
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  SIM_RendererPoll();
  CaptureStdout();
  for (int i = 0; i < 3; i++) ThreeFrames();
  const std::string out = CapturedStdout();
  ASSERT_EQ(SIM_RendererActive(), 2) << out;
  EXPECT_EQ(out.find("differs"), std::string::npos) << out;
  const std::string d = dir;
  EXPECT_EQ(access((d + "/gpu.png").c_str(), F_OK), -1) << "no frame differed";
  EXPECT_EQ(access((d + "/gpu_f2.png").c_str(), F_OK), 0);
  // Relative numbers wait for a capture frame: none came.
  EXPECT_EQ(access((d + "/gpu_f1.png").c_str(), F_OK), -1);
}
}  // namespace

namespace {
// With timers on, a frame's pass times are reported five frames after it
// was drawn: the first five frames report nothing.
TEST_F(GpuBridgeGl, PassTimesArriveFiveFramesLate) {
  if (!SIM_PerfGpuTimers()) GTEST_SKIP() << "this GL has no timer queries";
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  SIM_RendererPoll();
  ThreeFrames();
  sPerf = true;
  sStages.clear();
  const int first = sBlanks + 1;
  for (int i = 0; i < 8; i++) {
    Frame(i & 1 ? kRed : kGreen, i);
    VBlank();
  }
  sPerf = false;
  ASSERT_FALSE(sStages.empty());
  const int at = std::stoi(sStages.front());
  // The first timed frame may draw nothing new (the last picture repeated
  // before it): then the second one's passes are the first timed.
  EXPECT_GE(at, first + 5) << sStages.front();
  EXPECT_LE(at, first + 6) << sStages.front();
  bool raster = false, compose = false;
  for (const std::string &st : sStages) {
    raster |= st.find(" R: 3D raster ") != std::string::npos;
    compose |= st.find(" C: compose ") != std::string::npos;
  }
  EXPECT_TRUE(raster);
  EXPECT_TRUE(compose);
}
}  // namespace

namespace {
// Frames whose 3D the GPU cannot draw: the software core draws their 3D,
// the first and third error are said, the third turns the GPU path off for
// 300 frames, then it is tried again. A refusal counts the same way.
TEST_F(GpuBridgeGl, ErrorsInARowTurnThePathOffForAStretch) {
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  SIM_RendererPoll();
  ThreeFrames();
  for (int result : {-GL_INVALID_OPERATION, -1}) {
    SCOPED_TRACE(result);
    const std::string line = result == -1
        ? "qzport: Renderer=gpu: the GPU renderer refused a frame; vcore draws its 3D\n"
        : "qzport: Renderer=gpu: GL error 0x502 in a frame; vcore draws its 3D\n";
    sRenderResult = result;
    CaptureStdout();
    // Five frames: the first may reuse the 3D layer and draw nothing, the
    // last goes to the software renderer.
    for (int i = 0; i < 5; i++) {
      Frame(i & 1 ? kRed : kGreen, i);
      VBlank();
    }
    sRenderResult = 0;
    std::string out = CapturedStdout();
    size_t n = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) n++;
    EXPECT_EQ(n, 2u) << out;
    EXPECT_EQ(SIM_RendererActive(), 1) << "the path is off";
    CaptureStdout();
    int off = 1;
    for (; off < 400 && SIM_RendererActive() != 2; off++) {
      Frame(kBlue, off & 7);
      VBlank();
    }
    out = CapturedStdout();
    EXPECT_NE(out.find("qzport: Renderer=gpu: trying the GPU path again\n"), std::string::npos) << out;
    EXPECT_GE(off, 295) << "off for about 300 frames";
    EXPECT_LE(off, 302);
    EXPECT_EQ(SIM_RendererActive(), 2);
  }
}

// The settings as the GPU path reads them: SMAA at 1x is reported as no
// anti-aliasing, the 2D filter's setting reaches the composer as its style.
TEST_F(GpuBridgeGl, SettingsReachTheRendererAsItNamesThem) {
  s_SIM_config.Renderer = 2;
  s_SIM_config.Resolution = 1;
  s_SIM_config.Antialiasing = 3;
  SIM_RendererPoll();
  ThreeFrames();
  EXPECT_NE(std::string(SIM_RendererStatus()).find("AA SMAA not drawn"), std::string::npos) << SIM_RendererStatus();
  s_SIM_config.Antialiasing = 1;
  const int kStyle[3] = {0, 2, 3};
  for (int f : {1, 2, 0}) {
    s_SIM_config.Filter2D = (u8)f;
    ThreeFrames();
    EXPECT_EQ(sUp2d, kStyle[f]) << "Filter2D " << f;
  }
}
}  // namespace

namespace {
// At 2x with the given renderer, a red frame captured whole into bank B.
void CaptureIntoBankB(int renderer) {
  s_SIM_config.Renderer = (u8)renderer;
  s_SIM_config.Resolution = 2;
  SIM_RendererPoll();
  ThreeFrames();
  SetReg8(0x241, 0x80);                            // bank B: LCDC
  SetReg32(0x064, 1u << 31 | 3u << 20 | 1u << 16); // the whole screen into bank B
  Frame(kRed, 3);
  VBlank();
  SetReg32(0x064, 0);
}

// At 2x a frame captured into a bank in LCDC mode and then displayed from it
// (VRAM display) shows the capture at 2x: the window is the captured frame's
// own window, not its 1x copy enlarged. The software path's 2x window of the
// displayed bank is that 1x copy enlarged.
TEST_F(GpuBridgeGl, ACaptureDisplayedFromVramStaysAtTheOutputScale) {
  std::vector<u8> shown[2];
  for (int r : {2, 1}) {
    CaptureIntoBankB(r);
    SetReg32(0x000, 0x20000 | 1u << 18 | 0x100 | 0x8); // engine A shows bank B
    Frame(kGreen);
    VBlank();
    const std::vector<u8> captured = sBack;
    for (int i = 0; i < 2; i++) {
      Frame(kGreen);
      VBlank();
    }
    ASSERT_EQ(SIM_RendererActive(), r);
    shown[r - 1] = sBack;
    if (r == 2) {
      // The game rewrites the first ten lines' rows: those lines show the
      // new 1x data, the rest keeps the capture.
      u8 *home = SIM_VCapBankHome(1);
      ASSERT_NE(home, nullptr);
      std::memset(home, 0, 10 * 512);
      for (int i = 0; i < 2; i++) {
        Frame(kGreen);
        VBlank();
      }
      const std::vector<u8> top = gltest::TopRowFirst(sBack, sW, sH);
      const int lineH = sH / 384;
      int lit = 0, kept = 0;
      for (int y = 0; y < 10 * lineH; y++)
        for (int x = 0; x < sW; x++) lit += top[((size_t)y * sW + x) * 4] > 0;
      EXPECT_EQ(lit, 0) << "the rewritten lines are black";
      const std::vector<u8> before = gltest::TopRowFirst(shown[1], sW, sH);
      for (size_t i = (size_t)10 * lineH * sW * 4; i < (size_t)192 * lineH * sW * 4; i += 4)
        kept += std::memcmp(&top[i], &before[i], 3) == 0;
      EXPECT_EQ(kept, (192 - 10) * lineH * sW) << "the other lines keep the N x capture";
    }
    Save(std::string("gpu_bridge_capture_") + (r == 2 ? "gpu" : "vcore") + ".png", shown[r - 1]);
    if (r == 2) {
      Save("gpu_bridge_capture_frame.png", captured);
      // A capture keeps 5 bits a channel, the 3D layer 6.
      EXPECT_EQ(Differ(captured, shown[1], 8), 0) << "the displayed capture is the captured frame";
      Save("gpu_bridge_capture_rewritten.png", sBack);
    }
  }
  EXPECT_GT(Differ(shown[0], shown[1], 8), 0) << "the software path shows the 1x capture enlarged";
}
}  // namespace

namespace {
// A frame captured at 2x into bank B and then read back by engine A as a
// direct-colour bitmap background (the way games show a captured picture
// behind new 2D) is shown at 2x on the lines whose rows still hold the
// capture; the software path shows its 1x copy enlarged.
std::vector<u8> CaptureAsBackground(int renderer, std::string *log, std::vector<u8> *captured) {
  CaptureIntoBankB(renderer);
  SetReg8(0x241, 0x81);                             // bank B: engine A's background memory
  SetReg32(0x000, 1u << 16 | 0x800 | 5);            // mode 5, BG3 on, graphics display
  SetReg16(0x00E, 0x4084);                          // BG3: 256 x 256 direct colour
  SetReg16(0x030, 0x100), SetReg16(0x032, 0), SetReg16(0x034, 0), SetReg16(0x036, 0x100);
  SetReg32(0x038, 0), SetReg32(0x03C, 0);
  CaptureStdout();
  for (int i = 0; i < 3; i++) {
    Frame(kGreen);
    VBlank();
    if (i == 0) *captured = sBack;  // one frame late: the captured frame
  }
  const std::vector<u8> shown = sBack;
  EXPECT_EQ(SIM_RendererActive(), renderer);
  if (renderer == 2) {
    // The background moved down 20 rows: the last 20 lines read rows the
    // capture never wrote.
    SetReg32(0x03C, 20 << 8);
    for (int i = 0; i < 2; i++) {
      Frame(kGreen);
      VBlank();
    }
    // The game rewrites rows 100 to 109: lines 80 to 89 leave the capture.
    std::memset(SIM_VCapBankHome(1) + 100 * 512, 0, 10 * 512);
    for (int i = 0; i < 2; i++) {
      Frame(kGreen);
      VBlank();
    }
    // A background that is not a plain bitmap shows no capture.
    SetReg16(0x030, 0x0F0);
    for (int i = 0; i < 2; i++) {
      Frame(kGreen);
      VBlank();
    }
    SetReg16(0x030, 0x100);
  }
  *log = CapturedStdout();
  SetReg32(0x000, 0x100 | 0x8);
  SetReg8(0x241, 0);
  return shown;
}

TEST_F(GpuBridgeGl, ACaptureReadAsABackgroundStaysAtTheOutputScale) {
  // Scale2x on: its picks of neighbours must leave the capture's N x pixels.
  s_SIM_config.Filter2D = 1;
  std::string log;
  std::vector<u8> original, ignored;
  const std::vector<u8> gpu = CaptureAsBackground(2, &log, &original);
  Save("gpu_bridge_capbg_gpu.png", gpu);
  Save("gpu_bridge_capbg_frame.png", original);
  const std::string gpuLog = log;
  EXPECT_NE(gpuLog.find("capbg BG3 bank B offset 0 0, N x rows 0-191\n"), std::string::npos) << gpuLog;
  EXPECT_NE(gpuLog.find("capbg BG3 bank B offset 0 20, N x rows 0-171\n"), std::string::npos) << gpuLog;
  EXPECT_NE(gpuLog.find("capbg BG3 bank B offset 0 20, N x rows 90-171\n"), std::string::npos) << gpuLog;
  EXPECT_NE(gpuLog.find("capbg none\n"), std::string::npos) << gpuLog;
  const std::vector<u8> vc = CaptureAsBackground(1, &log, &ignored);
  Save("gpu_bridge_capbg_vcore.png", vc);
  ASSERT_EQ(gpu.size(), vc.size());
  // The upper screen is the captured 2x frame (5 bits a channel kept); the
  // software path's enlarged 1x copy is not.
  const size_t half = gpu.size() / 2;  // rows bottom first: the upper screen is the second half
  const std::vector<u8> top(gpu.begin() + (long)half, gpu.end()), topVc(vc.begin() + (long)half, vc.end()),
      topOrig(original.begin() + (long)half, original.end());
  EXPECT_EQ(Differ(top, topOrig, 8), 0) << "the background shows the capture at 2x";
  EXPECT_GT(Differ(top, topVc, 8), 0) << "not the 1x copy enlarged";
  EXPECT_GT(Differ(topVc, topOrig, 8), 0) << "the software path shows it at 1x";
  // Both paths agree on the lower screen.
  EXPECT_EQ(Differ(std::vector<u8>(gpu.begin(), gpu.begin() + (long)half),
                   std::vector<u8>(vc.begin(), vc.begin() + (long)half), 8),
            0);
  s_SIM_config.Filter2D = 0;
}

// The leftmost red pixel of row 20 of a composed 1x picture, or -1.
int RedEdge(GLuint tex) {
  std::vector<u8> px(256 * 384 * 4);
  GLuint fbo = 0;
  gpu_gl.GenFramebuffers(1, &fbo);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gpu_gl.ReadPixels(0, 0, 256, 384, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gpu_gl.DeleteFramebuffers(1, &fbo);
  for (int x = 0; x < 256; x++) {
    u32 v;
    memcpy(&v, &px[(20 * 256 + x) * 4], 4);
    if (v == Rgba3d(kRed)) return x;
  }
  return -1;
}

// With smooth motion the front end asks for each display slot's picture:
// a triangle moving 4 pixels left a tick shows 1, 2 and 3 pixels along in
// the three in-betweens; slot 0 and slots past the tick's are none.
TEST_F(GpuBridgeGl, InBetweensAreComposedOnRequest) {
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  SIM_RendererPoll();
  ThreeFrames();
  ASSERT_EQ(SIM_RendererActive(), 2);
  const SIM_InterpTextureFn hook = simfe::InterpTextureHook();
  ASSERT_NE(hook, nullptr);
  sSlots = 4;
  Scene();
  int tested = 0;
  for (int f = 0; f < 8; f++) {
    Moved(8 * f);
    VBlank();
    int w = 0, h = 0;
    EXPECT_EQ(hook(0, &w, &h, 50000000), 0u);
    EXPECT_EQ(hook(4, &w, &h, 50000000), 0u);
    int edge[4] = {};
    bool all = true;
    for (int i = 1; i < 4; i++) {
      const u32 t = hook(i, &w, &h, 50000000);
      all = all && t != 0;
      if (!t) continue;
      EXPECT_EQ(w, 256);
      EXPECT_EQ(h, 384);
      edge[i] = RedEdge(t);
    }
    if (f < 3 || !all) continue;
    tested++;
    EXPECT_EQ(edge[1] - edge[2], 1) << "tick " << f;
    EXPECT_EQ(edge[2] - edge[3], 1) << "tick " << f;
  }
  sSlots = 0;
  EXPECT_GE(tested, 4);
}

// Renderer3D "fast": the renderer's set-up passes on llvmpipe, the front
// end learns so with the mode, and the window keeps its picture but for
// the triangle's edge pixels.
TEST_F(GpuBridgeGl, TheFastRendererIsTakenWhereItsSetUpPasses) {
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  s_SIM_config.Renderer3D = 0;
  SIM_RendererPoll();
  const std::vector<u8> exact = ThreeFrames();
  s_SIM_config.Renderer3D = 1;
  SIM_RendererPoll();
  ThreeFrames();
  const std::vector<u8> fast = ThreeFrames();
  s_SIM_config.Renderer3D = 0;
  const char *text = nullptr;
  EXPECT_EQ(SIM_Renderer3DFastState(&text), 1);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "OpenGL: framebuffer fetch");
  ASSERT_EQ(SIM_RendererActive(), 2);
  const int d = Differ(exact, fast);
  EXPECT_LT(d, (int)(fast.size() / 4 / 100)) << "more than 1% of the window differs";
  EXPECT_GT(d, 0) << "drawn by the exact renderer";
  Save("gpu_bridge_fast_1x.png", fast);
  SIM_RendererPoll();
  ThreeFrames();
}

// While the recorder records, each keyframe of a tick with in-betweens
// gives it a keyframe and a tick summary.
TEST_F(GpuBridgeGl, TheRecorderGetsAKeyframeAndATickForEachKeyframe) {
  const TempFolder temp("gpudiag");
  const std::string &dir = temp.path();
  setenv("QZPORT_DIAGREC_DIR", dir.c_str(), 1);
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  SIM_RendererPoll();
  ThreeFrames();
  ASSERT_EQ(SIM_RendererActive(), 2);
  sSlots = 4;
  Scene();
  ASSERT_EQ(qzport_diagrec_start(30, nullptr), 1);
  const u64 now = SIM_PaceNowNs();
  qzdiag::DrTap(0, now, 1, 0, 0, 0, now, now, 0, now, 0);
  qzdiag::DrTap(0, now + 1000000000ull, 2, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(qzport_diagrec_state(), 2);
  for (int f = 0; f < 6; f++) {
    Moved(8 * f);
    VBlank();
  }
  sSlots = 0;
  ThreeFrames();
  qzport_diagrec_flush();
  std::string file;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') file = dir + "/" + e->d_name;
    closedir(d);
  }
  ASSERT_FALSE(file.empty());
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  unsetenv("QZPORT_DIAGREC_DIR");
  const auto field = [&](const char *name) {
    const size_t at = text.find(std::string("\n") + name + "=");
    return at == std::string::npos ? -1 : atoi(text.c_str() + at + strlen(name) + 2);
  };
  EXPECT_GE(field("keyframes"), 5) << text.substr(0, 400);
  EXPECT_GE(field("ticks"), 5) << text.substr(0, 400);
}

// An in-between still being prepared: with 1.5 ms or less left the request
// gives 0 at once and counts as late; with more it waits for the picture.
TEST_F(GpuBridgeGl, APendingInBetweenIsLateOrWaitedFor) {
  s_SIM_config.Resolution = 1;
  s_SIM_config.Renderer = 2;
  SIM_RendererPoll();
  ThreeFrames();
  const SIM_InterpTextureFn hook = simfe::InterpTextureHook();
  ASSERT_NE(hook, nullptr);
  sSlots = 4;
  Scene();
  for (int f = 0; f < 3; f++) {
    Moved(8 * f);
    VBlank();
  }
  Moved(24);
  sHoldWorker = true;
  VBlank();
  const int late = sLate;
  int w = 0, h = 0;
  EXPECT_EQ(hook(1, &w, &h, 1500000), 0u);
  EXPECT_EQ(sLate, late + 1);
  // Released while the request waits: the picture comes.
  std::thread release([] {
    usleep(20000);
    sHoldWorker = false;
  });
  EXPECT_NE(hook(1, &w, &h, 2000000000), 0u);
  release.join();
  EXPECT_EQ(sLate, late + 1);
  sSlots = 0;
  ThreeFrames();
}
}  // namespace
