// The hall-of-fame viewer's input: the touch rectangles, a touch on a
// creature of the ring (the one in front wins), and the keys.
#include "m2/hall_of_fame_pc.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/key.h"

namespace QZ_NS {

// Left arrow, right arrow, leave, return and a fifth that acts as A, then
// the end mark.
QZ_MACHDATA u8 sHallOfFamePCUiTouchRects[24] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_pc_ui_sHallOfFamePCUiTouchRects", sHallOfFamePCUiTouchRects, "u8")

namespace {
// HIT_HALF is half the side of the touch square: 48 pixels each way from the creature's position.
enum : s32 { HIT_HALF = 48, RECTS = 5 };
} // namespace

// Keeps a touch square's edges within 0..255: a creature at x 20 gets left 0 instead of -28, and
// right 68.
static s32 Clamp(s32 v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Tests each existing creature and keeps the hit with the greatest y, the one lowest on the screen
// and so in front. On equal y the earlier one stays.
static u32 HallOfFamePCUi_HitVoskel(HallOfFamePCWork *work) {
  u32 tx = 0, ty = 0;
  if (!QJL_HIDGetTouchPressedPoint(&tx, &ty)) return HOFPC_UI_NONE;
  const u32 base = HallOfFamePCObj_GetVoskBase(work);
  s32 best = -1, bestY = -1;
  for (u32 i = 0; i < HOFPC_MEMBERS; i++) {
    if (!work->actors[base + i]) continue;
    s16 x = 0, y = 0;
    HallOfFamePCObj_GetPos(work, base + i, &x, &y);
    const s32 left = Clamp(x - HIT_HALF), right = Clamp(x + HIT_HALF), top = Clamp(y - HIT_HALF),
              bottom = Clamp(y + HIT_HALF);
    if ((s32)tx < left || (s32)tx >= right || (s32)ty < top || (s32)ty >= bottom) continue;
    if (y > bestY) {
      bestY = y;
      // The index on the ring, whatever set of actors base selects, provided base is a multiple of
      // HOFPC_MEMBERS.
      best = (s32)((base + i) % HOFPC_MEMBERS);
    }
  }
  return best < 0 ? (u32)HOFPC_UI_NONE : HOFPC_UI_VOSK + (u32)best;
}

u32 HallOfFamePCUi_PageMain(HallOfFamePCWork *work) {
  const s32 rect = QJL_HIDGetTouchPressedRect(sHallOfFamePCUiTouchRects);
  // The rectangle's index is returned as the code itself, so the table's order must match the
  // HOFPC_UI_ values. Rectangles win over creatures, and creatures over keys.
  if (rect >= 0 && rect < RECTS) return (u32)rect;
  const u32 hit = HallOfFamePCUi_HitVoskel(work);
  if (hit != HOFPC_UI_NONE) return hit;
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  if (typed & (KEY_L | KEY_LEFT)) return HOFPC_UI_LEFT;
  if (typed & (KEY_R | KEY_RIGHT)) return HOFPC_UI_RIGHT;
  if (pressed & KEY_A) return HOFPC_UI_ZOOM;
  if (pressed & KEY_B) return HOFPC_UI_RETURN;
  if (pressed & KEY_X) return HOFPC_UI_LEAVE;
  return HOFPC_UI_NONE;
}

u32 HallOfFamePCUi_VoskMain(HallOfFamePCWork *work) {
  // In the zoom the return rectangle alone counts; the ring is turned by keys or by touching a
  // creature.
  if (QJL_HIDGetTouchPressedRect(sHallOfFamePCUiTouchRects) == (s32)HOFPC_UI_RETURN) return HOFPC_UI_RETURN;
  const u32 hit = HallOfFamePCUi_HitVoskel(work);
  if (hit != HOFPC_UI_NONE) return hit;
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  if (typed & (KEY_L | KEY_LEFT)) return HOFPC_UI_LEFT;
  if (typed & (KEY_R | KEY_RIGHT)) return HOFPC_UI_RIGHT;
  if (pressed & KEY_B) return HOFPC_UI_RETURN;
  return HOFPC_UI_NONE;
}

} // namespace QZ_NS
