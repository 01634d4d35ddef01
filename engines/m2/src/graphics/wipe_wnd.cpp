// The wipes' windows on either engine, at once or at the next V-blank
// through one request slot per target (a later request in the same frame
// overwrites the slot).
#include "m2/wipe.h"

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/main.h"

namespace QZ_NS {

// Sets window visibility, planes and position on either engine, with screen 0 as the main one and
// other values as the sub one. The direct functions write the registers at once. The AtVBlank ones
// store their arguments in a slot and queue a task that calls the direct function at the V-blank
// and then removes itself. The WipeSub functions combine these calls into the start and end
// settings of a wipe.
enum : u32 { WND_TASK_PRIORITY = 1, PLANES_ALL = 63, PLANES_BACKDROP = 32 };

void WipeWnd_SetVisible(u32 mask, u32 screen) {
  // Bit 0 is window 0, bit 1 window 1 and bit 2 the object window. Higher bits are dropped.
  if (screen == 0) GX_SetVisibleWnd(mask & 7);
  else GXS_SetVisibleWnd(mask & 7);
}

void WipeWnd_SetInsidePlane(u32 planes, u32 effect, u32 window, u32 screen) {
  const u32 p = planes & 0x1F;
  // Bit 5 of planes turns the effect on even when effect is 0. So 63 gives all five planes with
  // effects, and 32 gives no plane with effects.
  const BOOL e = effect || (planes & 0x20);
  if (screen == 0) window == 0 ? G2_SetWnd0InsidePlane(p, e) : G2_SetWnd1InsidePlane(p, e);
  else window == 0 ? G2S_SetWnd0InsidePlane(p, e) : G2S_SetWnd1InsidePlane(p, e);
}

void WipeWnd_SetOutsidePlane(u32 planes, u32 effect, u32 screen) {
  const u32 p = planes & 0x1F;
  const BOOL e = effect || (planes & 0x20);
  if (screen == 0) G2_SetWndOutsidePlane(p, e);
  else G2S_SetWndOutsidePlane(p, e);
}

void WipeWnd_SetPosition(s16 x1, s16 y1, s16 x2, s16 y2, u32 window, u32 screen) {
  // Edges are 8 bits wide: 192 passes unchanged, but 256 would become 0, so callers keep the right
  // edge at 255 or less.
  const u32 a = (u8)x1, b = (u8)y1, c = (u8)x2, d = (u8)y2;
  if (screen == 0) window == 0 ? G2_SetWnd0Position(a, b, c, d) : G2_SetWnd1Position(a, b, c, d);
  else window == 0 ? G2S_SetWnd0Position(a, b, c, d) : G2S_SetWnd1Position(a, b, c, d);
}

static u32 Screen(u32 screen) { return screen ? 1 : 0; }
static u32 Window(u32 window) { return window ? 1 : 0; }

// The slot is read when the task runs, not when it was queued, so the request storage must still
// exist at the V-blank.
static void ApplyVisible(QJL_TCB *task, void *slot) {
  auto *r = (WipeVisibleReq *)slot;
  WipeWnd_SetVisible((u32)r->mask, (u32)r->screen);
  QJL_TCBRemove(task);
}
static void ApplyInside(QJL_TCB *task, void *slot) {
  auto *r = (WipeInsideReq *)slot;
  WipeWnd_SetInsidePlane((u32)r->planes, (u32)r->effect, (u32)r->window, (u32)r->screen);
  QJL_TCBRemove(task);
}
static void ApplyOutside(QJL_TCB *task, void *slot) {
  auto *r = (WipeOutsideReq *)slot;
  WipeWnd_SetOutsidePlane((u32)r->planes, (u32)r->effect, (u32)r->screen);
  QJL_TCBRemove(task);
}
static void ApplyPosition(QJL_TCB *task, void *slot) {
  auto *r = (WipePositionReq *)slot;
  WipeWnd_SetPosition(r->x1, r->y1, r->x2, r->y2, (u32)r->window, (u32)r->screen);
  QJL_TCBRemove(task);
}

void WipeWnd_SetVisibleAtVBlank(WipeWndRequests *requests, u32 mask, u32 screen) {
  auto &r = requests->visible[Screen(screen)];
  r = {(s32)mask, (s32)screen};
  // Each request adds its own task. Two in one frame run twice on the same slot, both times with
  // the later values.
  QJL_VBlankTCBAdd(ApplyVisible, &r, WND_TASK_PRIORITY);
}

void WipeWnd_SetInsidePlaneAtVBlank(WipeWndRequests *requests, u32 planes, u32 effect, u32 window, u32 screen) {
  // There are two slots per screen, one for each window: screen 1, window 0 uses slot 2.
  auto &r = requests->inside[Screen(screen) * 2 + Window(window)];
  r = {(s32)planes, (s32)effect, (s32)window, (s32)screen};
  QJL_VBlankTCBAdd(ApplyInside, &r, WND_TASK_PRIORITY);
}

void WipeWnd_SetOutsidePlaneAtVBlank(WipeWndRequests *requests, u32 planes, u32 effect, u32 screen) {
  // The planes outside the windows are one setting per engine, shared by both windows, so the slot
  // depends on the screen alone.
  auto &r = requests->outside[Screen(screen)];
  r = {(s32)planes, (s32)effect, (s32)screen};
  QJL_VBlankTCBAdd(ApplyOutside, &r, WND_TASK_PRIORITY);
}

void WipeWnd_SetPositionAtVBlank(WipeWndRequests *requests, s16 x1, s16 y1, s16 x2, s16 y2, u32 window, u32 screen) {
  auto &r = requests->position[Screen(screen) * 2 + Window(window)];
  r = {x1, y1, x2, y2, (s32)window, (s32)screen};
  QJL_VBlankTCBAdd(ApplyPosition, &r, WND_TASK_PRIORITY);
}

void WipeSub_SetWnd(WipeWndRequests *requests, u32 inside, u32 outside, u32 window, u32 screen, s16 x1, s16 y1, s16 x2,
                    s16 y2, BOOL deferred) {
  // The immediate path does not touch the request slots, and the deferred one changes no register
  // before the V-blank.
  if (deferred) {
    WipeWnd_SetInsidePlaneAtVBlank(requests, inside, 0, window, screen);
    WipeWnd_SetOutsidePlaneAtVBlank(requests, outside, 0, screen);
    WipeWnd_SetPositionAtVBlank(requests, x1, y1, x2, y2, window, screen);
  } else {
    WipeWnd_SetInsidePlane(inside, 0, window, screen);
    WipeWnd_SetOutsidePlane(outside, 0, screen);
    WipeWnd_SetPosition(x1, y1, x2, y2, window, screen);
  }
}

void WipeSub_SetWndVisible(WipeWndRequests *requests, u32 mask, u32 screen, BOOL deferred) {
  if (deferred) WipeWnd_SetVisibleAtVBlank(requests, mask, screen);
  else WipeWnd_SetVisible(mask, screen);
}

void WipeSub_ResetWnd(u32 coverAtEnd, WipeWndRequests *requests, u32 screen) {
  // A wipe that ends shown needs no planes or position, because hiding all windows brings the
  // whole picture back.
  if (!coverAtEnd) {
    WipeWnd_SetVisibleAtVBlank(requests, 0, screen);
    return;
  }
  // The covered end always uses window 0, whichever window the wipe moved: the mask hides window
  // 1, the rectangle is empty, and everything outside it shows the backdrop.
  WipeWnd_SetVisibleAtVBlank(requests, 1, screen);
  WipeWnd_SetInsidePlaneAtVBlank(requests, PLANES_ALL, 0, 0, screen);
  WipeWnd_SetPositionAtVBlank(requests, 0, 0, 0, 0, 0, screen);
  WipeWnd_SetOutsidePlaneAtVBlank(requests, PLANES_BACKDROP, 0, screen);
}

} // namespace QZ_NS
