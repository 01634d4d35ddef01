// The storage box's party panel on main layer 2: it slides up from the
// bottom with the party's icons and down again, closes the gap a leaving
// creature makes, glides a creature dropped past the party's end to the
// last slot, plays a party creature's release and tells the cursor where
// each slot is.
#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/sys_task.h"
#include "f/voskel.h"

#include "host/asset.h"

namespace QZ_NS {

// Keeps the party panel's tilemap, its icons and the short animations that move them. panelPos
// counts the rows the panel still hangs below its open place: 0 is fully up and 26 is out of
// sight. The slide, shift and glide run as V-blank tasks; the function that starts one sets
// animating, the task clears it on its last frame, and the caller polls for that before going on.
// The slot field passes the place touched by a store, pick-up or put-down to the shift or glide,
// so those calls must come in that order.
QZ_MACHDATA static u16 sPartyIconPositions[BOX_PARTY_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sPartyIconPositions", sPartyIconPositions, "u16*2")

namespace {

constexpr s32 FX_ONE = 4096;

// HIDDEN_DROP is the panel's 26 rows in pixels, 26 * 8 = 208, so panel and icons cover the same
// distance.
enum : u32 {
  LAYER = 2,
  MEMBER_PANEL = 6,
  PANEL_WIDTH = 15,
  PANEL_ROWS = 26,
  SCREEN_ROWS = 24,
  SCREEN_HEADER = 12,
  ICON_UNIT = 1048,
  ICON_BG_PRIORITY = 1,
  ICON_LIST_PRIORITY = 4,
  HIDDEN_DROP = 208,
  CLOSE_X = 192,
  CLOSE_Y = 184,
  RELEASE_ANIM = 1,
  RETURN_ANIM = 2,
};

// Capped so that loops over icons and sPartyIconPositions stay inside their BOX_PARTY_SLOTS
// entries.
u32 Count(const BoxPartyGraphics *p) {
  const u32 n = Party_GetCurrentCount(p->boxAppMan->party);
  return n < BOX_PARTY_SLOTS ? n : BOX_PARTY_SLOTS;
}

s32 SlotX(const BoxPartyGraphics *p, u32 slot) { return (s32)sPartyIconPositions[slot][0] + p->xOffset; }
s32 SlotY(u32 slot) { return (s32)sPartyIconPositions[slot][1]; }
u32 Unit(u32 slot) { return ICON_UNIT + 32 * slot; }

void Place(Sprite *sprite, s32 x, s32 y) {
  const VEC_Vec v = {x, y, 0};
  Sprite_SetPosition(sprite, &v);
}

// shiftPath[i] leads from slot i + 1 to slot i in eight frames. For slots 24 pixels apart a step
// is 24 * 4096 / 8 = 12288, three pixels. The last point is the slot itself, so no rounding is
// left over.
void InitShiftPositions(BoxPartyGraphics *p) {
  for (u32 i = 0; i + 1 < BOX_PARTY_SLOTS; i++) {
    const s32 ax = (s32)sPartyIconPositions[i][0], ay = (s32)sPartyIconPositions[i][1];
    const s32 bx = (s32)sPartyIconPositions[i + 1][0], by = (s32)sPartyIconPositions[i + 1][1];
    const s32 stepX = (ax - bx) * FX_ONE / 8, stepY = (ay - by) * FX_ONE / 8;
    for (s32 j = 1; j < 8; j++)
      p->shiftPath[i][j - 1] = {(bx + p->xOffset) * FX_ONE + j * stepX, by * FX_ONE + j * stepY, 0};
    p->shiftPath[i][7] = {(ax + p->xOffset) * FX_ONE, ay * FX_ONE, 0};
  }
}

void DeleteIcons(BoxPartyGraphics *p) { VrenIconHelper_DeleteIcons(p->iconHelper, p->icons, BOX_PARTY_SLOTS); }

// The panel's rows as far up as panelPos lets them show.
void DrawPanel(BoxPartyGraphics *p, u32 pos) {
  if (pos >= PANEL_ROWS || !p->panelScreen) return;
  const u16 *rows = (const u16 *)((const u8 *)p->panelScreen + SCREEN_HEADER);
  // Two of the 26 rows lie above the 24-row screen when the panel is fully up. At pos 0 drawing
  // starts with panel row 2 at screen row 0; at pos 10 panel row 0 lands on screen row 8 and 16
  // rows fit.
  const u32 first = pos <= 2 ? 2 - pos : 0;
  const u32 top = pos <= 2 ? 0 : pos - 2;
  Bg_CopyToTilemapRect(p->bgConfig, LAYER, (u8)p->panelLeft, (u8)top, PANEL_WIDTH, (u8)(SCREEN_ROWS - top), rows, 0,
                       (u8)first, PANEL_WIDTH, PANEL_ROWS);
}

void CreateIcons(BoxPartyGraphics *p, BOOL visible) {
  const u32 n = Count(p);
  for (u32 i = 0; i < n; i++) {
    Voskel *creature = Party_GetVoskelBySlotIndex(p->boxAppMan->party, (s32)i);
    if (!creature) continue;
    VrenIconHelper_CreateIcon(p->iconHelper, Voskel_GetBoxVoskel(creature), SlotX(p, i),
                              SlotY(i) + (visible ? 0 : (s32)HIDDEN_DROP), ICON_BG_PRIORITY, i + ICON_LIST_PRIORITY,
                              Unit(i), &p->icons[i]);
    if (p->icons[i].sprite) Sprite_SetDrawFlag(p->icons[i].sprite, visible ? 1 : 0);
  }
}

// dy in 20.12; an icon shows once above the screen's foot and hides once below.
void MoveIconsY(BoxPartyGraphics *p, s32 dy) {
  for (VrenIcon &icon : p->icons) {
    if (!icon.sprite) break;
    VEC_Vec v = *Sprite_GetPosition(icon.sprite);
    v.y += dy;
    Sprite_SetPosition(icon.sprite, &v);
    // An icon bound for y 40 starts at 248 and passes 232 and 216 before 200 falls below the limit
    // and shows it.
    if (dy < 0 && v.y < (s32)HIDDEN_DROP * FX_ONE) Sprite_SetDrawFlag(icon.sprite, 1);
    if (dy > 0 && v.y >= (s32)HIDDEN_DROP * FX_ONE) Sprite_SetDrawFlag(icon.sprite, 0);
  }
}

void SlideInTask(SysTask *task, void *param) {
  BoxPartyGraphics *p = (BoxPartyGraphics *)param;
  const u32 pos = p->panelPos;
  s32 dy;
  // From 26 the panel takes thirteen steps of two rows, 13 * 16 = 208 pixels. This branch ends the
  // run at 0 and shortens the icons' move to 8 pixels if one row is left.
  if (pos < 3) {
    p->panelPos = 0;
    dy = -8 * (s32)pos;
  } else {
    p->panelPos = (u8)(pos - 2);
    dy = -16;
  }
  DrawPanel(p, p->panelPos);
  Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
  MoveIconsY(p, dy * FX_ONE);
  if (p->panelPos == 0) {
    p->animating = FALSE;
    SysTask_Done(task);
  }
}

void SlideOutTask(SysTask *task, void *param) {
  BoxPartyGraphics *p = (BoxPartyGraphics *)param;
  const u32 pos = p->panelPos;
  s32 dy;
  // Mirrors the way in: from 24 the icons drop 208 - 192 = 16 pixels, from 25 just 8, so they end
  // exactly 208 lower.
  if (pos > 23) {
    p->panelPos = PANEL_ROWS;
    dy = (s32)HIDDEN_DROP - 8 * (s32)pos;
  } else {
    p->panelPos = (u8)(pos + 2);
    dy = 16;
  }
  // The rows the panel has just left.
  if (p->panelPos > 2 && dy > 0) {
    // At panelPos 10 a two-row step clears screen rows 6 and 7, since the panel now starts at row
    // 8. Up to panelPos 2 the panel still covers row 0 and nothing needs clearing.
    const s32 rows = dy / 8, from = (s32)p->panelPos - rows - 2;
    const s32 start = from < 0 ? 0 : from, end = (s32)p->panelPos - 2;
    if (end > start)
      Bg_FillTilemapRect(p->bgConfig, LAYER, 0, (u8)p->panelLeft, (u8)start, PANEL_WIDTH, (u8)(end - start), 0);
  }
  DrawPanel(p, p->panelPos);
  Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
  MoveIconsY(p, dy * FX_ONE);
  if (p->panelPos == PANEL_ROWS) {
    p->animating = FALSE;
    SysTask_Done(task);
  }
}

void ShiftIconsTask(SysTask *task, void *param) {
  BoxPartyGraphics *p = (BoxPartyGraphics *)param;
  for (u32 k = 0; k < p->shiftCount; k++) {
    const u32 slot = p->slot + k;
    // BoxPartyGraphics_ShiftIconsUp has already put the icons in their new entries; the sprites
    // still have to travel. The last slot has no slot after it to come from, hence the bound.
    if (slot + 1 < BOX_PARTY_SLOTS && p->icons[slot].sprite)
      Sprite_SetPosition(p->icons[slot].sprite, &p->shiftPath[slot][p->frame]);
  }
  if (++p->frame >= BOX_PARTY_PATH_STEPS) {
    p->animating = FALSE;
    SysTask_Done(task);
  }
}

void GlideIconTask(SysTask *task, void *param) {
  BoxPartyGraphics *p = (BoxPartyGraphics *)param;
  Sprite *sprite = p->icons[p->slot].sprite;
  // The counter goes up first, so steps are added on all calls but the last, which sets the slot's
  // exact position and drops any rounding.
  if (++p->frame < BOX_PARTY_PATH_STEPS) {
    if (sprite) {
      VEC_Vec v = *Sprite_GetPosition(sprite);
      v.x += p->glideStepX, v.y += p->glideStepY;
      Sprite_SetPosition(sprite, &v);
    }
    return;
  }
  if (sprite) Place(sprite, SlotX(p, p->slot) * FX_ONE, SlotY(p->slot) * FX_ONE);
  p->animating = FALSE;
  SysTask_Done(task);
}

void SetIconPriorities(VrenIcon *icon, u32 listPriority) {
  if (!icon->sprite) return;
  Sprite_SetExplicitPriority(icon->sprite, ICON_BG_PRIORITY);
  BoxGraphics_SetSpritePriority(icon->sprite, listPriority);
}

// An out-of-range slot asserts and then falls back to the last slot, so indexing still stays
// inside icons.
u32 Clamp(u32 slot) {
  if (slot < BOX_PARTY_SLOTS) return slot;
  ErrorHandling_AssertFail();
  return BOX_PARTY_SLOTS - 1;
}

}  // namespace

BOOL BoxPartyGraphics_Init(BoxPartyGraphics *party, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                           SpriteList *list, VARC *archive) {
  BoxPartyGraphics *p = party;
  std::memset(p, 0, sizeof *p);
  p->boxGraphics = graphics;
  p->bgConfig = bgConfig;
  p->spriteList = list;
  p->boxAppMan = app;
  p->iconHelper = BoxGraphics_GetVrenIconHelper(graphics);
  p->boxView = BoxGraphics_GetBoxView(graphics);
  const BOOL compare = BoxApp_GetBoxMode(app) == BOX_MODE_COMPARE;
  // Compare mode puts the panel five tiles further left, 5 * 8 = 40 pixels, and xOffset moves the
  // icons by the same amount.
  p->panelLeft = compare ? 9 : 14;
  p->xOffset = compare ? -40 : 0;
  p->panelPos = 0;
  p->animating = FALSE;
  VrenIconHelper_InitIcons(p->iconHelper, p->icons, BOX_PARTY_SLOTS);
  p->shiftPath = (VEC_Vec(*)[BOX_PARTY_PATH_STEPS])Heap_Alloc(HEAP_BOX_GRAPHICS,
                                                               sizeof(VEC_Vec) * BOX_PARTY_PATH_STEPS * BOX_PARTY_SLOTS);
  p->panelScreenBlock = Graphics_GetScrnDataFromOpenVARC(archive, MEMBER_PANEL, TRUE, &p->panelScreen, HEAP_BOX_GRAPHICS);
  // A panel member too short for its 15 x 26 entries is as good as none.
  if (p->panelScreenBlock && p->panelScreen) {
    u32 blockSize = 0, size = 0;
    std::memcpy(&blockSize, (u8 *)p->panelScreen - 4, 4);
    std::memcpy(&size, (u8 *)p->panelScreen + 8, 4);
    const u32 need = PANEL_WIDTH * PANEL_ROWS * 2;
    // need is 15 * 26 * 2 = 780 bytes, so the block must count at least 8 + 12 + 780 = 800. Only
    // the view is dropped; panelScreenBlock stays set for BoxPartyGraphics_Free.
    if (size < need || blockSize < 8 + SCREEN_HEADER + need) p->panelScreen = nullptr;
  }
  if (!p->shiftPath || !p->panelScreen) return FALSE;
  std::memset(p->shiftPath, 0, sizeof(VEC_Vec) * BOX_PARTY_PATH_STEPS * BOX_PARTY_SLOTS);
  InitShiftPositions(p);
  return TRUE;
}

void BoxPartyGraphics_Free(BoxPartyGraphics *party) {
  if (party->panelScreenBlock) Heap_Free(party->panelScreenBlock);
  if (party->shiftPath) Heap_Free(party->shiftPath);
  party->panelScreenBlock = party->panelScreen = nullptr;
  party->shiftPath = nullptr;
  VrenIconHelper_DeleteIcons(party->iconHelper, party->icons, Count(party));
}

void BoxPartyGraphics_ShowInstantly(BoxPartyGraphics *party) {
  party->panelPos = 0;
  DrawPanel(party, 0);
  CreateIcons(party, TRUE);
  Bg_CopyTilemapBufferToVRAM(party->bgConfig, LAYER);
}

void BoxPartyGraphics_Open(BoxPartyGraphics *party) {
  CreateIcons(party, FALSE);
  party->panelPos = PANEL_ROWS;
  // If no task starts, animating becomes false, so a caller that polls it does not wait for ever.
  party->animating = BoxGraphics_StartVBlankTask(SlideInTask, party, 0) != nullptr;
}

void BoxPartyGraphics_Close(BoxPartyGraphics *party) {
  party->animating = BoxGraphics_StartVBlankTask(SlideOutTask, party, 0) != nullptr;
}

// Not a plain query: once nothing moves it deletes the icons, so it belongs after
// BoxPartyGraphics_Close and must not be polled while the panel is to stay.
BOOL BoxPartyGraphics_IsClosed(BoxPartyGraphics *party) {
  if (party->animating) return FALSE;
  DeleteIcons(party);
  return TRUE;
}

BOOL BoxPartyGraphics_HasFinishedAnimating(BoxPartyGraphics *party) { return !party->animating; }
BOOL BoxPartyGraphics_HasFinishedAnimating2(BoxPartyGraphics *party) { return !party->animating; }
BOOL BoxPartyGraphics_HasFinishedAnimating3(BoxPartyGraphics *party) { return !party->animating; }

void BoxPartyGraphics_StoreVren(BoxPartyGraphics *party) {
  BoxAppMan *app = party->boxAppMan;
  if (app->lastStoreBox == BoxApp_GetCurrentBox(app)) BoxView_CreateMissingIcons(party->boxView);
  const u32 slot = Clamp(BoxApp_GetCursorPartyPosition(app));
  VrenIconHelper_DeleteIcons(party->iconHelper, &party->icons[slot], 1);
  party->slot = (u8)slot;
}

void BoxPartyGraphics_ShiftIconsUp(BoxPartyGraphics *party) {
  BoxPartyGraphics *p = party;
  const u32 n = Count(p), s = p->slot;
  // The count is read after the creature has left. If slot 1 of five leaves, n is 4 and three
  // icons move; if the last one leaves, s equals n and there is no gap to close.
  if (s >= n) {
    p->animating = FALSE;
    return;
  }
  for (u32 i = s; i + 1 < BOX_PARTY_SLOTS; i++) {
    VrenIcon_Copy(&p->icons[i + 1], &p->icons[i], 1);
    // The copy shares the sprite, so the old entry is reset to leave one owner. Going upwards,
    // unit i is already vacated when the icon from entry i + 1 moves into it.
    VrenIconHelper_InitIcons(p->iconHelper, &p->icons[i + 1], 1);
    if (p->icons[i].sprite) VrenIconHelper_MoveIconTiles(p->iconHelper, &p->icons[i], Unit(i));
  }
  p->shiftCount = (u8)(n - s);
  p->frame = 0;
  p->animating = BoxGraphics_StartVBlankTask(ShiftIconsTask, p, 0) != nullptr;
}

void BoxPartyGraphics_GlideIconToLastSlot(BoxPartyGraphics *party) {
  BoxPartyGraphics *p = party;
  const u32 n = Count(p);
  // Nothing to do when the drop landed inside the party. With n 3 and a drop on slot 5, the icon
  // in entry 2 glides.
  if (n == 0 || n - 1 >= p->slot) {
    p->animating = FALSE;
    return;
  }
  const u32 last = n - 1;
  Sprite *sprite = p->icons[last].sprite;
  const VEC_Vec at = sprite ? *Sprite_GetPosition(sprite) : VEC_Vec{SlotX(p, last) * FX_ONE, SlotY(last) * FX_ONE, 0};
  p->glideStepX = (SlotX(p, last) * FX_ONE - at.x) / 8;
  p->glideStepY = (SlotY(last) * FX_ONE - at.y) / 8;
  p->frame = 0;
  p->slot = (u8)last;
  p->animating = BoxGraphics_StartVBlankTask(GlideIconTask, p, 0) != nullptr;
}

void BoxPartyGraphics_StartReleaseVrenAnimation(BoxPartyGraphics *party, u32 slot) {
  party->releaseState = 0;
  party->slot = (u8)Clamp(slot);
  VrenIconHelper_SetIconAnim(party->iconHelper, &party->icons[party->slot], RELEASE_ANIM);
}

BOOL BoxPartyGraphics_IsReleaseVrenAnimationDone(BoxPartyGraphics *party) {
  VrenIcon *icon = &party->icons[party->slot];
  // State 1 is the refusal: the return animation plays and its end finishes the polling. Before
  // that, both the release animation and the release check must be done. TRUE therefore means that
  // the animation is over, not that the creature is gone.
  if (party->releaseState == 1) return VrenIconHelper_IsIconAnimDone(party->iconHelper, icon);
  BoxAppMan *app = party->boxAppMan;
  if (!VrenIconHelper_IsIconAnimDone(party->iconHelper, icon) || !BoxAppMan_HasCheckedCanReleaseVren(app)) return FALSE;
  if (BoxAppMan_CanReleaseVren(app)) {
    VrenIconHelper_DeleteIcons(party->iconHelper, icon, 1);
    return TRUE;
  }
  VrenIconHelper_SetIconAnim(party->iconHelper, icon, RETURN_ANIM);
  party->releaseState = 1;
  return FALSE;
}

void BoxPartyGraphics_UpdateMarkingsTransparency(BoxPartyGraphics *party) {
  if (BoxApp_GetCursorLocation(party->boxAppMan) != CURSOR_IN_PARTY) return;
  const u32 mask = BoxApp_GetVrenSpriteTransparencyMask(party->boxAppMan);
  for (VrenIcon &icon : party->icons)
    if (icon.sprite) VrenIconHelper_UpdateTransparency(party->iconHelper, &icon, mask);
}

void BoxPartyGraphics_UpdateHeldItemIcon(BoxPartyGraphics *party, u32 slot, u16 item) {
  if (slot >= BOX_PARTY_SLOTS) return;
  VrenIcon *icon = &party->icons[slot];
  if (!icon->sprite) return;
  VrenIconHelper_SetHeldItem(party->iconHelper, icon, item);
  VrenIconHelper_UpdateTransparency(party->iconHelper, icon, BoxApp_GetVrenSpriteTransparencyMask(party->boxAppMan));
  VrenIconHelper_UpdateIconForm(party->iconHelper, icon, FALSE);
}

void BoxPartyGraphics_UpdateMarkingsIcon(BoxPartyGraphics *party) {
  const u32 slot = BoxApp_GetCursorPartyPosition(party->boxAppMan);
  if (slot >= BOX_PARTY_SLOTS || !party->icons[slot].sprite) return;
  VrenIconHelper_SetMarkings(party->iconHelper, &party->icons[slot],
                             (u16)BoxApp_GetPreviewedVrenMarkings(party->boxAppMan));
}

void BoxPartyGraphics_PickUpIcon(BoxPartyGraphics *party, u32 slot, u32 unit, VrenIcon *cursorIcon) {
  const u32 s = Clamp(slot);
  // The icon is handed over, not duplicated: after the copy its tiles move to the cursor's unit
  // and the party entry is reset, so one entry holds the sprite.
  VrenIcon_Copy(&party->icons[s], cursorIcon, 1);
  VrenIconHelper_MoveIconTiles(party->iconHelper, cursorIcon, unit);
  VrenIconHelper_InitIcons(party->iconHelper, &party->icons[s], 1);
  party->slot = (u8)s;
}

void BoxPartyGraphics_PlaceDownIcon(BoxPartyGraphics *party, u32 slot, VrenIcon *cursorIcon) {
  const u32 n = Count(party);
  if (n > 0) {
    // The new member is already counted, so it belongs in entry n - 1 wherever it was dropped; n +
    // 3 equals that entry's slot + 4. party->slot keeps the drop slot, which the glide compares
    // with the last one.
    VrenIcon *icon = &party->icons[n - 1];
    VrenIcon_Copy(cursorIcon, icon, 1);
    VrenIconHelper_MoveIconTiles(party->iconHelper, icon, Unit(n - 1));
    SetIconPriorities(icon, n + 3);
  }
  party->slot = (u8)slot;
}

void BoxPartyGraphics_PlaceDownIconAtSlot(BoxPartyGraphics *party, u32 slot, VrenIcon *cursorIcon) {
  const u32 s = Clamp(slot);
  VrenIcon *icon = &party->icons[s];
  VrenIcon_Copy(cursorIcon, icon, 1);
  VrenIconHelper_MoveIconTiles(party->iconHelper, icon, Unit(s));
  SetIconPriorities(icon, s + ICON_LIST_PRIORITY);
  party->slot = (u8)s;
}

VrenIcon *BoxPartyGraphics_GetIcon(BoxPartyGraphics *party, u32 slot) { return &party->icons[Clamp(slot)]; }

void BoxPartyGraphics_GetCursorSlotPosition(BoxPartyGraphics *party, u32 slot, s32 *x, s32 *y) {
  // One past the last slot is the close position; anything larger falls to the last slot below.
  if (slot == BOX_PARTY_SLOTS) {
    *x = party->xOffset + (s32)CLOSE_X;
    *y = CLOSE_Y;
    return;
  }
  const u32 s = slot < BOX_PARTY_SLOTS ? slot : BOX_PARTY_SLOTS - 1;
  *x = SlotX(party, s);
  *y = SlotY(s);
}

}  // namespace QZ_NS
