// The field's trail effect over the display capture. The hardware captures
// once per register write, so the register is written every frame; the
// display switches to the bank only at a vertical blank, so the start's
// one-shot task there sets the mode and marks the effect ready.
#include "e/frame_capture.h"

#include <cstring>
#include <initializer_list>

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"

#include "e/heap.h"
#include "e/overlay_manager.h"
#include "e/qjx_gfx.h"
#include "e/sys_task.h"

namespace QZ_NS {

namespace {

constexpr u32 CAPTURE_AREA = 0x20000;
constexpr u32 TASK_PRIORITY = 5, VBLANK_PRIORITY = 0;
constexpr u32 ENV_SIZE = 64;
constexpr u32 HEAP = 4;
constexpr u8 PLANES_BG1_TO_BG3 = 2 | 4 | 8;
constexpr u32 DISPLAY_BANK_C = 10, BG_MODE = 0, BG0_3D = 1;
constexpr u32 FULL_SCREEN = 3, BLEND_A_AND_B = 2, SOURCE_RENDERED = 0, SOURCE_VRAM = 0, INTO_BANK_C = 2;
constexpr u32 GRAPHICS_MODE = 1;

// The VRAM bank a display mode shows (2 A, 6 B, 10 C, 14 D), none else.
GX_Bank BankOf(u32 displayMode) {
  switch (displayMode) {
  case 2: return GX_VRAM_A;
  case 6: return GX_VRAM_B;
  case 10: return GX_VRAM_C;
  case 14: return GX_VRAM_D;
  default: return GX_VRAM_NONE;
  }
}

// Wherever the bank is mapped now: its bytes go with it.
void ClearCaptureArea(GX_Bank bank) {
  u32 index = 0;
  while (!((u32)bank & (1u << index))) index++;
  std::memset(GXi_SimVramBankHome(index), 0, CAPTURE_AREA);
}

void WriteCapture(const ScreenCaptureParams &p, u32 weightA, u32 weightB) {
  GX_SetCapture(p.captureSize, p.captureMode, p.sourceA, p.sourceB, p.destination, weightA, weightB);
}

void SwitchDisplay(SysTask *task, void *data) {
  auto *env = static_cast<ScreenCaptureTask *>(data);
  GX_SetBankForLCDC(BankOf(env->params.displayMode));
  GX_SetGraphicsMode(env->params.displayMode, env->params.bgMode, env->params.bg0As3D);
  env->ready = 1;
  SysTask_Destroy(task);
}

void CaptureFrame(SysTask *, void *data) {
  auto *env = static_cast<ScreenCaptureTask *>(data);
  if (env->ready) WriteCapture(env->params, env->params.weightA, env->params.weightB);
}

} // namespace

ScreenCaptureTask *ov01_021F4464(const ScreenCaptureParams *params) {
  SysTask *task = CreateSysTaskAndEnvironment(CaptureFrame, ENV_SIZE, TASK_PRIORITY, params->heapId);
  if (!task) return nullptr;
  auto *env = static_cast<ScreenCaptureTask *>(SysTask_GetData(task));
  env->params = *params;
  env->ready = 0;
  env->task = task;
  env->lcdcBanks = GX_GetBankForLCDC();
  if (BankOf(params->displayMode) != GX_VRAM_NONE) ClearCaptureArea(BankOf(params->displayMode));
  WriteCapture(*params, 16, 0);
  SysTask_CreateOnVWaitQueue(SwitchDisplay, env, VBLANK_PRIORITY);
  return env;
}

ScreenCaptureHolder *ov01_021F467C(u32 weightA, u32 weightB) {
  for (const u8 plane : {2, 4, 8}) QjxGfx_EngineATogglePlanes(plane, 0);
  GX_ResetBankForBG();
  auto *holder = static_cast<ScreenCaptureHolder *>(Heap_Alloc(HEAP, sizeof(ScreenCaptureHolder)));
  *holder = {};
  const ScreenCaptureParams params = {DISPLAY_BANK_C, BG_MODE,     BG0_3D,        FULL_SCREEN, BLEND_A_AND_B,
                                      SOURCE_RENDERED, SOURCE_VRAM, INTO_BANK_C,  weightA,     weightB,
                                      HEAP};
  holder->env = ov01_021F4464(&params);
  return holder;
}

void ov01_021F44B4(ScreenCaptureHolder *holder, u32 displayMode, u32 bgMode, u32 bg0As3D) {
  ScreenCaptureTask *env = holder->env;
  if (!env) return;
  GX_SetGraphicsMode(displayMode, bgMode, bg0As3D);
  GX_SetBankForLCDC((GX_Bank)env->lcdcBanks);
  const GX_Bank bank = BankOf(displayMode);
  if (bank != GX_VRAM_NONE) ClearCaptureArea(bank);
  else GX_SetBankForLCDC(GX_VRAM_NONE);
  DestroySysTaskAndEnvironment(env->task);
  holder->env = nullptr;
}

void ov01_021F46DC(ScreenCaptureHolder *holder) {
  ov01_021F44B4(holder, GRAPHICS_MODE, BG_MODE, BG0_3D);
  GX_SetBankForBG(GX_VRAM_C);
  QjxGfx_EngineATogglePlanes(PLANES_BG1_TO_BG3, 1);
  Heap_Free(holder);
}

} // namespace QZ_NS
