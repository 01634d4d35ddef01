// What the capsule editor shows: the message line's texts and the seal
// names, the count windows, the sprite system, the slide of the seals and
// the capsule background between the selection and the edit view, and the
// press of a button.
#include <cstring>

#include "f/ball_seal_effect.h"
#include "f/battle_anim_motion.h"
#include "f/bg_config.h"
#include "f/capsule.h"
#include "f/font_oam.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/window.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the sprite system's render and transfer set-up and
// the manager's resource capacities.
QZ_MACHDATA static RenderOamTemplate sCapsuleOamTemplate;
QZ_ASSET(QZ_GAME_CODE, "capsule_sOamTemplate", sCapsuleOamTemplate, "s32*8")
QZ_MACHDATA static CharTransferTemplateWithModes sCapsuleCharTemplate;
QZ_ASSET(QZ_GAME_CODE, "capsule_sCharTemplate", sCapsuleCharTemplate, "s32,u32*4")
QZ_MACHDATA static SpriteResourceCapacities sCapsuleSpriteCapacities;
QZ_ASSET(QZ_GAME_CODE, "capsule_sSpriteCapacities", sCapsuleSpriteCapacities, "s32*6")

namespace {

enum : u32 {
  HEAP = HEAP_CAPSULE,
  ARCHIVE_MESSAGES = 26,
  BANK_CAPSULE = 8,
  BANK_SEAL_NAMES = 12,
  // An id that names no message: CapsuleGraphics_PrintMessage blanks the window for it instead of
  // looking up an entry.
  MSG_CLEAR = 0xffff,
  FILL = 15,
  SPRITES = 128,
  PLTT_TRANSFER = 32,
  SLIDE_LAYER = 5,
  SLIDE_PRIORITY = 4096,
  PRESS_PRIORITY = 1000,
  COUNT_LAYER = 6,
  COUNT_PALETTE = 11,
};

// One pixel in 20.12 fixed point.
constexpr FX_fx32 FX_ONE = 1 << 12;
// In pixels, for a direction of 1: the seals go 56 to the right and 16 up, since screen y grows
// downwards. A direction of -1 undoes exactly that.
constexpr s32 SLIDE_DX = 56, SLIDE_DY = -16;

void PrintFromBank(Window *window, u32 bank, u32 entry) {
  if (!Window_IsInUse(window)) return;
  Window_FillTilemap(window, FILL);
  // The window has been blanked by now, so if the bank or the entry cannot be had, the old text
  // still goes and an empty line is shown.
  if (MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, ARCHIVE_MESSAGES, bank, HEAP)) {
    if (String *text = MessageLoader_GetNewString(loader, entry)) {
      // This speed leaves the pixels in the window's buffer, so the copy to VRAM at the end is
      // what makes the text visible. The string is freed straight after, so the text has to be
      // fully drawn when this returns.
      Text_AddPrinterWithParams(window, 1, text, 0, 0, TEXT_SPEED_NO_TRANSFER, nullptr);
      String_Free(text);
    }
    MessageLoader_Free(loader);
  }
  Window_CopyToVRAM(window);
}

// One slide in progress, owned by its task, which frees it on the last tick. A null sprite marks a
// seal slot that does not take part. The sprites, the background config and the flag behind
// `running` belong to the capsule manager and must outlive the task.
struct CapsuleSlide {
  PosLerpContext seals[SEALS_PER_CAPSULE];
  PosLerpContext layer;
  ManagedSprite *sprites[SEALS_PER_CAPSULE];
  BgConfig *bgConfig;
  u32 *running;
};

void CapsuleGraphics_TaskTick(SysTask *task, void *param) {
  auto *slide = (CapsuleSlide *)param;
  BOOL moved = FALSE;
  // The results are gathered with |=, which does not short-circuit, so each seal advances on each
  // tick even when an earlier one has already moved.
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++)
    if (slide->sprites[k]) moved |= PosLerpContext_UpdateAndApplyToSprite(&slide->seals[k], slide->sprites[k]);
  if (PosLerpContext_Update(&slide->layer)) {
    moved = TRUE;
    Bg_SetOffset(slide->bgConfig, SLIDE_LAYER, BG_OP_SET_X, slide->layer.x);
    Bg_SetOffset(slide->bgConfig, SLIDE_LAYER, BG_OP_SET_Y, slide->layer.y);
  }
  // The slide ends on the first tick in which neither a seal nor the background moved. The flag is
  // reached through the slide, so it must be cleared before the slide is freed.
  if (moved) return;
  *slide->running = 0;
  Heap_Free(slide);
  SysTask_Done(task);
}

// A button press in progress, freed by its task on the last tick. Either pointer may be null, and
// that part of the animation is then left out.
struct CapsulePress {
  u32 count;
  ManagedSprite *button;
  FontOAM *label;
};

void CapsuleManager_OffsetFontOAM(FontOAM *label, s32 dx, s32 dy) {
  if (!label) return;
  s32 x, y;
  FontOAM_GetXY(label, &x, &y);
  FontOAM_SetXY(label, x + dx, y + dy);
}

// The count starts at 1, so the third tick raises the label again and shows frame 2, and the sixth
// lowers it and restores frame 0. With the first pixel from CapsuleManager_PressCapsuleUI the
// label moves -1, -1 and +2, which brings it back to where it began.
void CapsuleManager_CapsuleUIPressTask(SysTask *task, void *param) {
  auto *press = (CapsulePress *)param;
  if (press->count == 3) {
    CapsuleManager_OffsetFontOAM(press->label, 0, -1);
    if (press->button) ManagedSprite_SetAnimationFrame(press->button, 2);
  } else if (press->count == 6) {
    CapsuleManager_OffsetFontOAM(press->label, 0, 2);
    if (press->button) ManagedSprite_SetAnimationFrame(press->button, 0);
    Heap_Free(press);
    SysTask_Done(task);
    return;
  }
  press->count++;
}

}  // namespace

void CapsuleGraphics_PrintMessage(Window *window, u32 id) {
  if (id == MSG_CLEAR) {
    if (!Window_IsInUse(window)) return;
    Window_FillTilemap(window, FILL);
    Window_CopyToVRAM(window);
    return;
  }
  PrintFromBank(window, BANK_CAPSULE, id);
}

// The index goes to the bank as it is; 0xffff has no special meaning here, unlike in
// CapsuleGraphics_PrintMessage.
void CapsuleGraphics_UpdateSealNameText(Window *window, u32 nameIndex) {
  PrintFromBank(window, BANK_SEAL_NAMES, nameIndex);
}

void CapsuleGraphics_InitWindow(BgConfig *bg, Window *window, u8 layer, u8 x, u8 y, u8 width, u8 height,
                                u16 firstTile, u8 palette) {
  // Window_Add takes the palette before the first tile, the reverse of this function's own order.
  Window_Add(bg, window, layer, x, y, width, height, palette, firstTile);
  if (!Window_IsInUse(window)) return;
  Window_FillTilemap(window, FILL);
  Window_CopyToVRAM(window);
}

// Two columns of four: slot 2r at the left of row r, 2r + 1 at its right.
void CapsuleGraphics_InitWindows(CapsuleManager *record) {
  // The count windows are 3 to 10 of the record. Each is 4 by 2 tiles and so needs 8 of its own:
  // row 0 starts at tiles 148 and 156, and the last window, row 3 at the right, is window 10 at x
  // 10, y 11 with tiles 204 to 211. A larger window needs wider tile steps, or neighbours
  // overwrite each other.
  for (u8 r = 0; r < 4; r++)
    for (u8 c = 0; c < 2; c++)
      CapsuleGraphics_InitWindow(record->bgConfig, &record->windows[3 + 2 * r + c], COUNT_LAYER, (u8)(3 + 7 * c),
                                 (u8)(2 + 3 * r), 4, 2, (u16)(148 + 16 * r + 8 * c), COUNT_PALETTE);
}

void CapsuleGraphics_FreeSealCountWindows(CapsuleManager *record) {
  for (u32 i = 3; i <= 10; i++) {
    Window *w = &record->windows[i];
    if (!Window_IsInUse(w)) continue;
    // The tiles are cleared on screen while the window still exists; removing it first would leave
    // the old counts standing.
    Window_ClearAndCopyToVRAM(w);
    Window_Remove(w);
  }
}

// The order matters: the manager is made from the system, and the sprites and resource capacities
// are then set up on both.
void CapsuleGraphics_InitSpriteManager(CapsuleSpriteSlots *slots) {
  SpriteSystem *system = slots->system = SpriteSystem_Alloc(HEAP);
  SpriteSystem_Init(system, &sCapsuleOamTemplate, &sCapsuleCharTemplate, PLTT_TRANSFER);
  SpriteManager *manager = slots->manager = SpriteManager_New(system);
  if (!SpriteSystem_InitSprites(system, manager, SPRITES)) ErrorHandling_AssertFail();
  if (!SpriteSystem_InitManagerWithCapacities(system, manager, &sCapsuleSpriteCapacities)) ErrorHandling_AssertFail();
}

void CapsuleGraphics_FreeSpriteSystem(CapsuleSpriteSlots *slots) {
  if (slots->system) {
    // The manager goes first because freeing it needs the system. Both pointers are nulled below,
    // so a second call does nothing.
    SpriteSystem_FreeResourcesAndManager(slots->system, slots->manager);
    SpriteSystem_Free(slots->system);
  }
  slots->system = nullptr, slots->manager = nullptr;
}

// The seals take their first two steps at once, so they arrive two frames
// before the background.
void CapsuleGraphics_TaskStart(CapsuleManager *record, u8 direction, u32 frames) {
  auto *slide = (CapsuleSlide *)Heap_Alloc(HEAP, sizeof(CapsuleSlide));
  if (!slide) return;
  // Zeroing leaves the sprite pointer null for slots skipped below, and the tick relies on that to
  // pass over them.
  std::memset(slide, 0, sizeof *slide);
  // The direction arrives unsigned, so 255 is read as -1.
  const s32 d = (s8)direction;
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++) {
    const SealPlacementEntry &e = record->sealEntries[k];
    if (!e.active || !e.sprite) continue;
    slide->sprites[k] = e.sprite;
    s16 x, y;
    ManagedSprite_GetPositionXY(e.sprite, &x, &y);
    // A seal at (100, 80) ends at (156, 64) for direction 1 and at (44, 96) for direction -1.
    PosLerpContext_Init(&slide->seals[k], x, (s16)(x + SLIDE_DX * d), y, (s16)(y + SLIDE_DY * d), (u16)frames);
    PosLerpContext_UpdateAndApplyToSprite(&slide->seals[k], e.sprite);
    PosLerpContext_UpdateAndApplyToSprite(&slide->seals[k], e.sprite);
  }
  slide->bgConfig = record->bgConfig;
  const s32 ox = record->bgConfig ? Bg_GetXOffset(record->bgConfig, SLIDE_LAYER) : 0;
  const s32 oy = record->bgConfig ? Bg_GetYOffset(record->bgConfig, SLIDE_LAYER) : 0;
  // The signs are opposite to the seals' because raising a background's scroll offset moves its
  // picture left or up. Seals and capsule therefore travel the same way on screen.
  PosLerpContext_Init(&slide->layer, (s16)ox, (s16)(ox - SLIDE_DX * d), (s16)oy, (s16)(oy - SLIDE_DY * d),
                      (u16)frames);
  slide->running = &record->slideRunning;
  record->slideRunning = 1;
  // If the task cannot start, nothing would ever clear the flag or free the slide, so both are
  // done here.
  if (!SysTask_Start(CapsuleGraphics_TaskTick, slide, SLIDE_PRIORITY)) {
    record->slideRunning = 0;
    Heap_Free(slide);
  }
}

// Makes the first move at once and leaves the rest to the task. The button and the label must stay
// alive until its sixth tick.
void CapsuleManager_PressCapsuleUI(ManagedSprite *button, void *label) {
  auto *press = (CapsulePress *)Heap_Alloc(HEAP, sizeof(CapsulePress));
  if (!press) return;
  *press = {1, button, (FontOAM *)label};
  CapsuleManager_OffsetFontOAM(press->label, 0, -1);
  if (!SysTask_Start(CapsuleManager_CapsuleUIPressTask, press, PRESS_PRIORITY)) Heap_Free(press);
}

}  // namespace QZ_NS
