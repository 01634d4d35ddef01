// The darkness circle: window 1 shaped line by line from the horizontal
// blank into a circle of light that shrinks (or grows) around the player,
// after which the darkness picture on BG2 takes over.
#include <cstring>
#include <initializer_list>

#include "gx/gx_g2.h"
#include "gx/gx_disp.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/weather_kinds.h"

namespace QZ_NS {

namespace {

enum : u32 {
  LINES = 192,
  WINDOW_1 = 2,  // in the visible-window mask
  SETUP_PRIORITY = 120,
  TEARDOWN_PRIORITY = 128,
  SWAP_PRIORITY = 1024,
};

constexpr FX_fx32 BIG = 0x100000, SMALL = 0x20000;
constexpr s16 CENTER_X = 128, CENTER_Y = 84;

void ov5_021DB588(const DarknessCircle *c, s32 line, u16 *left, u16 *right) {
  const FX_fx32 r = c->radius.value;
  const s32 d = line > c->centerY ? line - c->centerY : c->centerY - line;
  // From the radius outwards a line gets equal edges of 0. This test also keeps the value under
  // the square root positive.
  if (d >= r >> 12) {
    *left = *right = 0;
    return;
  }
  const FX_fx32 dd = d << 12;
  const s32 half = FX_Sqrt(FX_MulFunc(r, r) - FX_MulFunc(dd, dd)) >> 12;
  s32 l = c->centerX - half;
  if (l < 0) l = 0;
  s32 rr = l + 2 * half;
  if (rr > 255) rr = 255;
  *left = (u16)l, *right = (u16)rr;
}

// Stays scheduled and swaps after each vertical blank, so edges computed during a frame reach the
// HBlank reader only as a finished set.
void ov5_021DB78C(SysTask *, void *param) {
  auto *c = (DarknessCircle *)param;
  if (c->leftEdges) BufferManager_SwapBuffers(c->leftEdges);
  if (c->rightEdges) BufferManager_SwapBuffers(c->rightEdges);
}

void ov5_021DB7F8(SysTask *task, void *param) {
  auto *c = (DarknessCircle *)param;
  // Reads back the outside colour effect bit so that setting the outside planes leaves it as it
  // was.
  const BOOL effect = (G2_GetWndOutsidePlane() & 0x20) != 0;
  const u32 visible = GX_GetVisibleWnd();
  G2_SetWnd1InsidePlane(63, TRUE);
  // 62 is the inside mask 63 without bit 0, so BG0 shows only inside the circle.
  G2_SetWndOutsidePlane(62, effect);
  G2_SetWnd1Position(0, 0, 255, 192);
  GX_SetVisibleWnd(visible | WINDOW_1);
  if (c->hblank) c->hblankTask = HBlankSystem_StartTask(c->hblank, ov5_021DB72C, c);
  // The task ends itself here, so its pointer is cleared first; otherwise ov5_021DB690 would end
  // it a second time.
  c->setupTask = nullptr;
  SysTask_Done(task);
}

void ov5_021DB7B8(SysTask *task, void *param) {
  auto *c = (DarknessCircle *)param;
  c->teardownTask = nullptr;
  ov5_021DB690(c);
  SysTask_Done(task);
}

} // namespace

void ov5_021DB500(DarknessCircle *c) {
  auto *left = (u16 *)BufferManager_GetWriteBuffer(c->leftEdges);
  auto *right = (u16 *)BufferManager_GetWriteBuffer(c->rightEdges);
  for (s32 line = 0; line < (s32)LINES; line++) {
    if (line > c->centerY && line <= 2 * c->centerY) {
      left[line] = left[2 * c->centerY - line];
      right[line] = right[2 * c->centerY - line];
    } else {
      ov5_021DB588(c, line, &left[line], &right[line]);
    }
  }
}

void ov5_021DB614(DarknessCircle *circle, HBlankSystem *hblank) {
  // This wipes buffer and task pointers, so a circle still in use must go through ov5_021DB690
  // first or they are lost.
  std::memset(circle, 0, sizeof *circle);
  circle->leftEdges = BufferManager_New(HEAP_FIELD_MAP, circle->left[0], circle->left[1]);
  circle->rightEdges = BufferManager_New(HEAP_FIELD_MAP, circle->right[0], circle->right[1]);
  // With the left edges zeroed above, both buffers start as a full-width window until real edges
  // are written.
  for (u32 i = 0; i < LINES; i++) circle->right[0][i] = circle->right[1][i] = 255;
  circle->hblank = hblank;
  circle->setupTask = SysTask_ExecuteAfterVBlank(ov5_021DB7F8, circle, SETUP_PRIORITY);
  circle->swapTask = SysTask_ExecuteAfterVBlank(ov5_021DB78C, circle, SWAP_PRIORITY);
  circle->animating = 0;
}

void ov5_021DB6E0(DarknessCircle *circle, FX_fx32 startRadius, FX_fx32 endRadius, s16 centerX, s16 centerY,
                  s32 frames) {
  ov5_021D6538(&circle->radius, startRadius, endRadius, frames);
  circle->centerX = centerX, circle->centerY = centerY;
  circle->animating = 1;
  if (circle->leftEdges && circle->rightEdges) ov5_021DB500(circle);
}

// Advances the radius one step and redraws the edges; TRUE means finished, or that there are no
// buffers to animate.
BOOL ov5_021DB700(DarknessCircle *circle) {
  if (!circle->leftEdges || !circle->rightEdges) return TRUE;
  if (circle->animating) {
    const BOOL done = ov5_021D6548(&circle->radius);
    ov5_021DB500(circle);
    if (!done) return FALSE;
    circle->animating = 0;
    return TRUE;
  }
  // The swap task keeps alternating the buffers after the animation, so the shown edges are copied
  // across to keep both the same.
  std::memcpy(BufferManager_GetWriteBuffer(circle->leftEdges), BufferManager_GetReadBuffer(circle->leftEdges),
              LINES * sizeof(u16));
  std::memcpy(BufferManager_GetWriteBuffer(circle->rightEdges), BufferManager_GetReadBuffer(circle->rightEdges),
              LINES * sizeof(u16));
  return TRUE;
}

void ov5_021DB7A4(DarknessCircle *circle) {
  circle->teardownTask = SysTask_ExecuteAfterVBlank(ov5_021DB7B8, circle, TEARDOWN_PRIORITY);
}

void ov5_021DB690(DarknessCircle *circle) {
  GX_SetVisibleWnd(GX_GetVisibleWnd() & ~(u32)WINDOW_1);
  // The HBlank task reads the edge buffers, so it is removed before they are deleted. The final
  // clear lets a second call find nothing left to release.
  if (circle->hblankTask) HBlankTask_Delete(circle->hblankTask);
  // The tasks still due after a vertical blank would read the cleared record.
  for (SysTask *task : {circle->swapTask, circle->setupTask, circle->teardownTask})
    if (task) SysTask_Done(task);
  if (circle->leftEdges) BufferManager_Delete(circle->leftEdges);
  if (circle->rightEdges) BufferManager_Delete(circle->rightEdges);
  std::memset(circle, 0, sizeof *circle);
}

void ov5_021DB72C(HBlankTask *, void *param) {
  auto *c = (DarknessCircle *)param;
  if (!c->leftEdges || !c->rightEdges) return;
  const auto *left = (const u16 *)BufferManager_GetReadBuffer(c->leftEdges);
  const auto *right = (const u16 *)BufferManager_GetReadBuffer(c->rightEdges);
  const s32 v = GX_GetVCount();
  if (v >= (s32)LINES) return;
  const s32 n = v == (s32)LINES - 1 ? 0 : v + 1;
  if (GX_IsHBlank()) G2_SetWnd1Position(left[n], 0, right[n], 192);
}

void ov5_021DB04C(SysTask *, void *instance) {
  auto *inst = (WeatherInstance *)instance;
  auto *c = (DarknessCircle *)inst->extra;
  if (!c) {
    ov5_021D69B8(inst->kind);
    return;
  }
  switch (inst->runState) {
  case WEATHER_RUN_BEGIN_FADE_IN:
    ov5_021DB614(c, WeatherHBlank(inst));
    ov5_021DB6E0(c, BIG, SMALL, CENTER_X, CENTER_Y, 30);
    inst->runState = WEATHER_RUN_FADING_IN;
    break;
  case WEATHER_RUN_FADING_IN:
    if (ov5_021DB700(c)) {
      WeatherShowLayer(TRUE);
      // The teardown waits for the vertical blank, so the window is not removed partway through a
      // frame.
      ov5_021DB7A4(c);
      inst->runState = WEATHER_RUN_RUNNING;
    }
    break;
  case WEATHER_RUN_BEGIN_FULL:
    WeatherShowLayer(TRUE);
    inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_RUNNING:
    // Only this state looks at the stop request, so one made during the fade-in waits until the
    // circle has finished.
    if (inst->stopRequest != WEATHER_STOP_REQUESTED) break;
    // A teardown still pending goes first: the new animation takes the record.
    if (c->teardownTask) ov5_021DB690(c);
    ov5_021DB614(c, WeatherHBlank(inst));
    ov5_021DB6E0(c, SMALL, BIG, CENTER_X, CENTER_Y, 30);
    inst->runState = WEATHER_RUN_FADING_OUT;
    break;
  case WEATHER_RUN_FADING_OUT:
    // The picture goes in the call after the circle is set up, leaving the growing circle to
    // uncover the scene.
    WeatherShowLayer(FALSE);
    if (ov5_021DB700(c)) inst->runState = WEATHER_RUN_FINISHING;
    break;
  default:
    ov5_021DB690(c);
    ov5_021D69B8(inst->kind);
    break;
  }
}

} // namespace QZ_NS
