// The stage's item buttons: the props in the local creature's two hands on
// two lower-screen buttons, each usable once by a touch while a script
// allows it; the lower band darkens while the used item plays.
#include "m2/sta_act_button.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g3d_object.h"
#include "m2/key.h"
#include "m2/musical_draw.h"
#include "m2/musical_system.h"
#include "m2/sta_act_item.h"
#include "m2/sta_acting.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

// The two buttons' touch rectangles (top, bottom, left, right; 255 ends).
QZ_MACHDATA static u8 STA_ACT_BUTTON_TOUCH_RECTS[12];
QZ_ASSET(QZ_GAME_CODE, "sta_act_button_STA_ACT_BUTTON_TOUCH_RECTS", STA_ACT_BUTTON_TOUCH_RECTS, "u8")

namespace {

enum : u32 {
  ACTING_ARC = 46,
  EFFECT_ARC = 45,
  RES_BUTTON = 0,
  RES_ICON = 1,
  RES_TOUCH = 2,
  SPRITES = 5,
  BUTTON_Y = 160,
  TOUCH_Y = 128,
  TOUCH_X = 128,
  TOUCH_START_Y = 96,
  SPRITE_PRIORITY = 10,
  PLTT_BYTES = 32,
  CELL_BYTES = 32,
  CELL_ROW_BYTES = 256,  // eight cells of the icon area
  ALL_PLANES = 0x1F,
  WINDOW_0 = 1,
  BAND_TOP = 128,
  BAND_BOTTOM = 192,
  SIZE_TALL = 0x23,  // 32 x 64 pixels
  SIZE_WIDE = 0x32,  // 64 x 32 pixels
};

// Indexed by hand: the x of that hand's button, its icon and the touch effect, 32 pixels in from
// each side of a 256-pixel screen.
const s16 kHandX[STA_ACT_BUTTON_HANDS] = {32, 224};
// The hands are the last two equip slots. The same slot number picks the prop in InitSystem and is
// given to StaActing_UseItem, so both must come from this table.
const u8 kHandSlot[STA_ACT_BUTTON_HANDS] = {MUSICAL_EQUIPS - 2, MUSICAL_EQUIPS - 1};

bool Holds(const StaActButtonSys *sys, u32 p) { return sys->props[p] != STA_ACT_BUTTON_NO_PROP; }

void LoadResources(StaActButtonSys *sys, HeapID heap) {
  // Every id starts at -1, so if an archive cannot be opened its resources stay marked as absent,
  // and Loaded and TermSystem pass over them.
  for (u32 r = 0; r < STA_ACT_BUTTON_RESOURCES; r++) sys->pltt[r] = sys->chars[r] = sys->cells[r] = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ACTING_ARC, heap)) {
    // The three resources share the lower screen's object palette without overlapping: the
    // button's two palettes fill bytes 0 to 63, the icon's one starts at 64 and the touch effect's
    // at 96.
    sys->pltt[RES_BUTTON] = ClActSys_LoadPlttRange(arc, 0, CLACT_VRAM_SUB, 0, 0, 2, heap);
    sys->chars[RES_BUTTON] = ClActSys_LoadChars(arc, 6, FALSE, CLACT_VRAM_SUB, heap);
    sys->cells[RES_BUTTON] = ClActSys_LoadCellAnims(arc, 18, 21, heap);
    sys->pltt[RES_ICON] = ClActSys_LoadPlttRange(arc, 1, CLACT_VRAM_SUB, 2 * PLTT_BYTES, 0, 1, heap);
    sys->chars[RES_ICON] = ClActSys_LoadChars(arc, 7, FALSE, CLACT_VRAM_SUB, heap);
    sys->cells[RES_ICON] = ClActSys_LoadCellAnims(arc, 19, 22, heap);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(EFFECT_ARC, heap)) {
    sys->pltt[RES_TOUCH] = ClActSys_LoadPlttRange(arc, 0, CLACT_VRAM_SUB, 3 * PLTT_BYTES, 0, 1, heap);
    sys->chars[RES_TOUCH] = ClActSys_LoadChars(arc, 26, FALSE, CLACT_VRAM_SUB, heap);
    sys->cells[RES_TOUCH] = ClActSys_LoadCellAnims(arc, 18, 22, heap);
    QJL_ArcToolFree(arc);
  }
}

bool Loaded(const StaActButtonSys *sys, u32 r) { return sys->pltt[r] >= 0 && sys->chars[r] >= 0 && sys->cells[r] >= 0; }

// Returns null when the sprite unit or any part of resource r is missing, so callers must accept a
// null sprite. A new sprite starts hidden; SetShowFlg or a touch shows it later.
ClActor *AddSprite(StaActButtonSys *sys, u32 r, s16 x, s16 y, u16 sequence, u8 priority) {
  if (!sys->unit || !Loaded(sys, r)) return nullptr;
  ClActorSetup setup{};
  setup.x = x;
  setup.y = y;
  setup.sequence = sequence;
  setup.priority = priority;
  setup.bgPriority = 0;
  ClActor *a = ClActor_Create(sys->unit, (u16)sys->chars[r], (u16)sys->pltt[r], (u16)sys->cells[r], &setup,
                              CLACT_VRAM_SUB, sys->heapId);
  if (a) ClActor_SetVisible(a, FALSE);
  return a;
}

void Show(ClActor *a, u32 on) {
  if (a) ClActor_SetVisible(a, on ? TRUE : FALSE);
}

// Draws a prop's texture, a plain 4-bit bitmap, into hand p's icon area;
// reads stop at the texture's end.
void LoadItemTexture(StaActButtonSys *sys, u32 p, u16 prop, u32 sizeCode) {
  QJL_G3DRes *res = MusItemDraw_LoadTexResource(prop);
  if (!res) return;
  const G3dTextureBlock *tex = QJL_G3DResGetTexData(res);
  const u8 *texels = (const u8 *)QJL_G3DResGetTexImageData(res);
  const u8 *palette = (const u8 *)QJL_G3DResGetTexPaletteData(res);
  // The block stores both sizes in units of eight bytes, hence the shift. Without a texture block
  // they are zero and nothing is copied.
  const u32 texBytes = tex ? (u32)tex->texSize << 3 : 0;
  const u32 plttBytes = tex ? (u32)tex->plttSize << 3 : 0;
  // At most one 16-colour palette is copied, which keeps hand 0 within bytes 0 to 31 and hand 1
  // within bytes 32 to 63.
  if (palette && plttBytes) GXS_LoadOBJPltt(palette, p * PLTT_BYTES, plttBytes < PLTT_BYTES ? plttBytes : PLTT_BYTES);
  // The icon area is 8 by 8 cells. A 32 x 32 texture is 4 by 4 cells and starts at column 2, row
  // 2, to sit in the middle; a tall one starts at row 0 and a wide one at column 0. Any other size
  // code, 0 included, is drawn as 32 x 32.
  u32 w = 4, h = 4, col = 2, row = 2;
  if (sizeCode == SIZE_TALL) h = 8, row = 0;
  else if (sizeCode == SIZE_WIDE) w = 8, col = 0;
  if (texels && sys->chars[RES_ICON] >= 0) {
    for (u32 i = 0; i < h; i++)
      for (u32 j = 0; j < 8; j++)
        for (u32 k = 0; k < w; k++) {
          // The bitmap runs in whole pixel rows while characters are stored cell by cell, so each
          // step moves the 4 bytes that make one cell's pixel row. With w 4, i 1, j 2 and k 3 the
          // source is 12 + 128 + 32 = 172; for hand 0 in the centred layout the target is 8 + 5 *
          // 32 + 3 * 256 = 936.
          const u32 from = k * 4 + i * 32 * w + j * w * 4;
          if (from + 4 > texBytes) continue;
          const u32 to = p * STA_ACT_BUTTON_ICON_BYTES + j * 4 + (col + k) * CELL_BYTES + (row + i) * CELL_ROW_BYTES;
          ClActSys_WriteCharData((u32)sys->chars[RES_ICON], texels + from, 4, to, CLACT_VRAM_SUB);
        }
  }
  MusItemDraw_FreeTexResource(res);
}

// Gives 0 when the item data or the prop's entry is missing, which LoadItemTexture takes as 32 x
// 32.
u32 SizeCode(StaActButtonSys *sys, u16 prop) {
  const MusItemData *data = StaActing_GetItemData(sys->acting);
  const MusItemEntry *entry = data ? MusItemData_GetItem(data, prop) : nullptr;
  return entry ? MusItemData_GetTexSize(entry) : 0;
}

} // namespace

StaActButtonSys *StaActButton_InitSystem(HeapID heap, StaActingWork *acting, MusicalVoskParam *participant) {
  // The block has to come back cleared: nothing below sets used, nor the sprite pointers of an
  // empty hand, which TermSystem tests for null.
  StaActButtonSys *sys = (StaActButtonSys *)QJL_HeapAlloc(heap, sizeof(StaActButtonSys), TRUE);
  sys->heapId = heap;
  sys->acting = acting;
  sys->participant = participant;
  for (u32 p = 0; p < STA_ACT_BUTTON_HANDS; p++)
    sys->props[p] = participant ? participant->equips[kHandSlot[p]].prop : (u16)STA_ACT_BUTTON_NO_PROP;
  sys->enabled = 0;
  sys->waiting = 0;
  sys->pressed = STA_ACT_BUTTON_NONE;
  // Five sprites are the full need: a button and an icon for each hand, and one shared touch
  // effect.
  sys->unit = ClActUnit_Create(SPRITES, 0, heap);
  // Must come before the AddSprite and LoadItemTexture calls, which look up the ids it stores.
  LoadResources(sys, heap);
  for (u32 p = 0; p < STA_ACT_BUTTON_HANDS; p++) {
    if (!Holds(sys, p)) continue;
    sys->buttons[p] = AddSprite(sys, RES_BUTTON, kHandX[p], BUTTON_Y, (u16)p, SPRITE_PRIORITY);
    // Each hand's icon shows its own characters, so its own cell.
    sys->icons[p] = AddSprite(sys, RES_ICON, kHandX[p], BUTTON_Y, (u16)p, SPRITE_PRIORITY);
    LoadItemTexture(sys, p, sys->props[p], SizeCode(sys, sys->props[p]));
  }
  sys->touch = AddSprite(sys, RES_TOUCH, TOUCH_X, TOUCH_START_Y, 0, 0);
  if (sys->touch) ClActor_SetAutoAnim(sys->touch, TRUE);
  GXS_SetVisibleWnd(WINDOW_0);
  G2S_SetWnd0Position(0, BAND_TOP, 255, BAND_BOTTOM);
  G2S_SetWnd0InsidePlane(ALL_PLANES, TRUE);
  G2S_SetWndOutsidePlane(ALL_PLANES, FALSE);
  return sys;
}

void StaActButton_TermSystem(StaActButtonSys *sys) {
  GXS_SetVisibleWnd(0);
  // Sprites are deleted before the palettes, characters and cells they draw with, and the unit
  // that holds them goes after both.
  for (u32 p = 0; p < STA_ACT_BUTTON_HANDS; p++) {
    if (sys->buttons[p]) ClActor_Delete(sys->buttons[p]);
    if (sys->icons[p]) ClActor_Delete(sys->icons[p]);
  }
  if (sys->touch) ClActor_Delete(sys->touch);
  for (u32 r = 0; r < STA_ACT_BUTTON_RESOURCES; r++) {
    if (sys->pltt[r] >= 0) ClActSys_FreePltt((u32)sys->pltt[r]);
    if (sys->chars[r] >= 0) ClActSys_FreeChars((u32)sys->chars[r]);
    if (sys->cells[r] >= 0) ClActSys_FreeCellAnims((u32)sys->cells[r]);
  }
  if (sys->unit) ClActUnit_Delete(sys->unit);
  QJL_HeapFree(sys);
}

void StaActButton_UpdateSystem(StaActButtonSys *sys) {
  if (sys->enabled) {
    const int hit = QJL_HIDGetTouchPressedRect(STA_ACT_BUTTON_TOUCH_RECTS);
    // Brightness returns to normal on each update that accepts touches. A press clears enabled, so
    // the dimming set below lasts until the item has ended and touches are accepted again.
    G2S_SetBlendBrightness(PLANE_OBJ, 0);
    if (hit >= 0 && hit < (int)STA_ACT_BUTTON_HANDS && Holds(sys, (u32)hit) && !sys->used[hit]) {
      const u32 p = (u32)hit;
      StaActing_UseItem(sys->acting, kHandSlot[p]);
      G2S_SetBlendBrightness(PLANE_OBJ, (s32)STA_ACT_BUTTON_DIM);
      // Nothing clears this again, so a hand's item can be played once per InitSystem.
      sys->used[p] = 1;
      sys->enabled = 0;
      // Marks an item that was asked for but has not been seen playing. Without it, an update that
      // runs before the item starts would take it for finished and hide the button at once.
      sys->waiting = 1;
      sys->pressed = p;
      if (sys->touch) {
        ClActor_RestartAnim(sys->touch);
        ClActor_SetVisible(sys->touch, TRUE);
        ClActor_SetPos(sys->touch, kHandX[p], TOUCH_Y);
      }
      GCTX_HIDSetUsingTouch(TRUE);
    }
  }
  if (sys->pressed != STA_ACT_BUTTON_NONE) {
    if (StaActing_IsUsingItem(sys->acting)) {
      sys->waiting = 0;
    } else if (sys->waiting == 0) {
      sys->enabled = 1;
      Show(sys->buttons[sys->pressed], 0);
      Show(sys->icons[sys->pressed], 0);
      sys->pressed = STA_ACT_BUTTON_NONE;
    }
  }
  // The touch effect runs by itself, so it is hidden here once its animation has stopped.
  if (sys->touch && ClActor_IsVisible(sys->touch) && !ClActor_IsAnimActive(sys->touch))
    ClActor_SetVisible(sys->touch, FALSE);
}

void StaActButton_SetShowFlg(StaActButtonSys *sys, u32 show) {
  for (u32 p = 0; p < STA_ACT_BUTTON_HANDS; p++) {
    if (!Holds(sys, p)) continue;
    Show(sys->buttons[p], show);
    Show(sys->icons[p], show);
  }
  // Touches follow visibility: hiding the buttons also stops UpdateSystem from reading the touch
  // panel.
  sys->enabled = show;
}

} // namespace QZ_NS
