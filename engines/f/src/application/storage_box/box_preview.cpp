// The storage box's preview panel: the creature under or in the cursor
// drawn as a creature sprite with its species, number, nickname, gender,
// level and marks, and one line that cycles through its held item, types,
// nature and ability.
#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/type_icon.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/window.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_load.h"

#include "host/asset.h"

namespace QZ_NS {

// One template per panel window, in the index order the drawing code relies on: 0 takes the
// species name, 1 the number, 2 the nickname, gender sign and level, 3 the cycling line.
QZ_MACHDATA static WindowTemplate previewWindowTemplate[4];
QZ_ASSET(QZ_GAME_CODE, "storage_box_PCVrenPreviewDisplay_LoadGraphics.windowTemplate", previewWindowTemplate,
         "u8*6,u16")

namespace {

constexpr s32 FX_ONE = 4096;

enum : u32 {
  LAYER = 2,
  MEMBER_DECOR_TILES = 15,
  MEMBER_DECOR_CELLS = 16,
  MALE_ENTRY = 21,
  FEMALE_ENTRY = 22,
  // Two 256-byte slots of object tile memory follow from here, one per type icon: 0xbc00 for icon
  // 0 and 0xbd00 for icon 1.
  TYPE_ICON_BYTE = 0xbc00,
  TYPE_ICON_BYTES = 256,
  DECOR_BYTE = 0xb900,
  // A byte offset into the object palettes. At 32 bytes per 16-colour palette, 320 is palette 10,
  // so it must agree with TYPE_PALETTE_FIRST, and 96 bytes fill palettes 10 to 12.
  TYPE_PALETTE_BYTE = 320,
  TYPE_PALETTE_BYTES = 96,
  TYPE_PALETTE_FIRST = 10,
  TYPE_COUNT = 23,
  TYPE_ICON_X = 24,
  TYPE_ICON_STEP = 36,
  TYPE_ICON_Y = 176,
  MARKS_COLUMN = 4,
  MARKS_ROW = 19,
  MARK_SET_TILE = 152,
  MARK_CLEAR_TILE = 132,
  MARK_PALETTE = 2,
  SPRITE_X = 44,
  SPRITE_Y = 84,
  HOLD_FRAMES = 80,
  SCROLL_STEP = 4,
  ROW_HEIGHT = 16,
  ROTATION_PRIORITY = 1,
  // The low byte of each colour equals the value FillWindows puts in the target window: 0x0F for
  // windows 0 to 2, and 0 for window 3, which COLOUR_LINE uses.
  COLOUR_NAME = 0x09060F,
  COLOUR_NICKNAME = 0x01020F,
  COLOUR_MALE = 0x07080F,
  COLOUR_FEMALE = 0x03040F,
  COLOUR_LINE = 0x090600,
};

enum : u16 { ROTATION_WAIT, ROTATION_DRAW, ROTATION_HOLD, ROTATION_SCROLL, ROTATION_FROZEN };

// Gives null if the window array was not allocated or window i has no pixels. Print, Fill and
// LoadTiles accept that null, so callers can pass the result straight on.
Window *Win(PCVrenPreviewDisplay *d, u32 i) { return d->windows && d->windows[i].pixels ? &d->windows[i] : nullptr; }

void Print(Window *w, const String *text, u32 x, u32 y, u32 colour) {
  if (w && text) Text_AddPrinterWithParamsAndColor(w, 0, text, x, y, TEXT_SPEED_NO_TRANSFER, colour, nullptr);
}

void Fill(Window *w, u8 colour) {
  if (w) Window_FillTilemap(w, colour);
}

void LoadTiles(Window *w) {
  if (w) Window_LoadTiles(w);
}

const PCVrenPreview *Preview(PCVrenPreviewDisplay *d) { return BoxApp_GetPCVrenPreview(d->boxAppMan); }

void FillWindows(PCVrenPreviewDisplay *d) {
  for (u32 i = 0; i < 3; i++) Fill(Win(d, i), 15);
  Fill(Win(d, 3), 0);
}

void LoadAllTiles(PCVrenPreviewDisplay *d) {
  for (u32 i = 0; i < 4; i++) LoadTiles(Win(d, i));
}

// Clearing the pointer makes a repeated call harmless and lets the next DrawVrenInfo store a new
// sprite.
void DeleteVrenSprite(PCVrenPreviewDisplay *d) {
  if (d->vrenSprite) VoskelSprite_Delete(d->vrenSprite);
  d->vrenSprite = nullptr;
}

// Bits 0 to 5 of markings choose a set or clear tile for six neighbouring map entries. With
// markings 5, entry 0 becomes 0x2098 (palette 2, tile 152) and entry 1 becomes 0x2085 (palette 2,
// tile 133). Passing 0 shows all six as clear.
void DrawMarkings(PCVrenPreviewDisplay *d, u32 markings) {
  u16 *map = (u16 *)Bg_GetTilemapBuffer(d->bgConfig, LAYER);
  if (!map) return;
  u16 *row = &map[MARKS_ROW * 32 + MARKS_COLUMN];
  for (u32 i = 0; i < 6; i++)
    row[i] = (u16)(MARK_PALETTE << 12 | ((markings >> i) & 1 ? MARK_SET_TILE + i : MARK_CLEAR_TILE + i));
  // The length and destination are in bytes while row counts u16 entries: entry 19 * 32 + 4 = 612
  // lies at byte 1224, and 12 bytes are copied.
  Bg_CopyTilemapBufferRangeToVRAM(d->bgConfig, LAYER, row, 6 * sizeof(u16), (MARKS_ROW * 32 + MARKS_COLUMN) * 2);
}

void HideTypeIcons(PCVrenPreviewDisplay *d) {
  for (Sprite *s : d->typeIconSprites)
    if (s) Sprite_SetDrawFlag(s, 0);
}

// Sends the cycle back to its start, or stops it for an egg. The icons are sprites, not window
// pixels, so filling window 3 does not remove them and they are hidden here.
void ResetRotation(PCVrenPreviewDisplay *d) {
  if (!d->rotation) return;
  d->rotation->state = BoxApp_IsPreviewedVrenEgg(d->boxAppMan) ? ROTATION_FROZEN : ROTATION_WAIT;
  HideTypeIcons(d);
}

void FreezeRotation(PCVrenPreviewDisplay *d) {
  if (!d->rotation) return;
  d->rotation->state = ROTATION_FROZEN;
  HideTypeIcons(d);
}

// A type past the icons' table shows no icon.
BOOL ShowTypeIcon(PCVrenPreviewDisplay *d, u32 i, u32 type, s32 x, s32 y) {
  Sprite *icon = d->typeIconSprites[i];
  if (!icon) return FALSE;
  if (type >= TYPE_COUNT) {
    Sprite_SetDrawFlag(icon, 0);
    return FALSE;
  }
  G2dCharacterData *chars = nullptr;
  void *file = Graphics_GetCharData(TypeIcon_GetVARC(), TypeIcon_GetChar(type), TRUE, &chars, HEAP_BOX_GRAPHICS);
  if (chars) {
    // Capped at one slot, because a larger upload for icon 0 would run into icon 1's tiles at
    // 0xbd00.
    const u32 bytes = chars->szByte < TYPE_ICON_BYTES ? chars->szByte : TYPE_ICON_BYTES;
    GX_LoadOBJ(chars->pRawData, TYPE_ICON_BYTE + TYPE_ICON_BYTES * i, bytes);
  }
  // The file is released only after GX_LoadOBJ has been given the character data.
  if (file) Heap_Free(file);
  // Sprite positions are fixed point with 4096 to the pixel, so x = 24 is stored as 98304.
  const VEC_Vec at = {x * FX_ONE, y * FX_ONE, 0};
  Sprite_SetPosition(icon, &at);
  Sprite_SetExplicitPalette(icon, TypeIcon_GetPltt(type) + TYPE_PALETTE_FIRST);
  Sprite_SetDrawFlag(icon, 1);
  return TRUE;
}

// Draws one page at text row 0 or 1, which is y 0 or 16 in the window. Page 1 prints nothing and
// instead places the icon sprites at screen y 176 or 192, so they line up with the same row.
void DrawRotationPage(PCVrenPreviewDisplay *d, Window *w, u32 page, u32 row) {
  const PCVrenPreview *p = Preview(d);
  const u32 y = ROW_HEIGHT * row;
  switch (page) {
    case 0:
      return Print(w, p->itemName, 0, y, COLOUR_LINE);
    case 1: {
      Sprite *first = d->typeIconSprites[0];
      // Takes x from where icon 0 now stands. Scrolling changes only y, so x stays at its creation
      // value of 24, and icon 1 goes to 24 + 36 = 60.
      const s32 x = first ? Sprite_GetPosition(first)->x / FX_ONE : (s32)TYPE_ICON_X;
      const s32 iconY = (s32)(TYPE_ICON_Y + ROW_HEIGHT * row);
      ShowTypeIcon(d, 0, p->type1, x, iconY);
      // A creature with a single type carries it in both fields, so the second icon is hidden
      // rather than shown twice.
      if (p->type2 == p->type1) {
        if (d->typeIconSprites[1]) Sprite_SetDrawFlag(d->typeIconSprites[1], 0);
      } else {
        ShowTypeIcon(d, 1, p->type2, x + (s32)TYPE_ICON_STEP, iconY);
      }
      return;
    }
    case 2:
      return Print(w, p->natureName, 0, y, COLOUR_LINE);
    case 3:
      return Print(w, p->abilityName, 0, y, COLOUR_LINE);
    default:
      return;
  }
}

// Lays out the current page on row 0 and the next on row 1, wrapping from page 3 to page 0. It
// only prepares the pixels; the first scroll step loads the tiles.
void DrawScrollPages(PreviewRotationState *r) {
  Window *w = Win(r->display, 3);
  Fill(w, 0);
  DrawRotationPage(r->display, w, r->page, 0);
  DrawRotationPage(r->display, w, (r->page + 1) % 4, 1);
}

// Moves hidden icons too. That drift does not matter, since ShowTypeIcon sets an absolute position
// before it makes an icon visible.
void ScrollTypeIcons(PCVrenPreviewDisplay *d, s32 dy) {
  for (Sprite *s : d->typeIconSprites) {
    if (!s) continue;
    VEC_Vec v = *Sprite_GetPosition(s);
    v.y += dy * FX_ONE;
    Sprite_SetPosition(s, &v);
  }
}

// Runs as a system task, one state step per call. After the first page is drawn, it alternates
// between holding and scrolling until ResetRotation or FreezeRotation changes the state from
// outside.
void RotationTask(SysTask *, void *param) {
  PreviewRotationState *r = (PreviewRotationState *)param;
  PCVrenPreviewDisplay *d = r->display;
  switch (r->state) {
    case ROTATION_WAIT:
      // Nothing is drawn until the cursor has a creature; then page 0 is drawn in this same call
      // through the fallthrough.
      if (!BoxApp_IsVrenAvailableToCursor(d->boxAppMan)) return;
      r->page = 0;
      r->state = ROTATION_DRAW;
      [[fallthrough]];
    case ROTATION_DRAW:
      DrawRotationPage(d, Win(d, 3), r->page, 0);
      LoadTiles(Win(d, 3));
      r->timer = 0;
      r->state = ROTATION_HOLD;
      return;
    case ROTATION_HOLD:
      if (BoxApp_IsPreviewedVrenEgg(d->boxAppMan)) return;
      // The timer reaches 1 to 80 on the first 80 calls, which return; the 81st prepares the
      // scroll.
      if (++r->timer <= HOLD_FRAMES) return;
      DrawScrollPages(r);
      r->timer = 0;
      r->scroll = 0;
      r->state = ROTATION_SCROLL;
      return;
    case ROTATION_SCROLL:
      // Four pixels per call, so scroll goes 4, 8, 12, 16 and the fourth call completes the
      // 16-pixel row. Icons and window pixels must move by the same amount to stay aligned.
      r->scroll += SCROLL_STEP;
      ScrollTypeIcons(d, -(s32)SCROLL_STEP);
      if (Window *w = Win(d, 3)) {
        Window_Scroll(w, 0, SCROLL_STEP, 0);
        Window_LoadTiles(w);
      }
      if (r->scroll < ROW_HEIGHT) return;
      // Must be tested before page advances: it asks whether the page that just left was the type
      // page. When the type page is arriving, page is still 0 and the icons stay visible.
      if (r->page == 1) HideTypeIcons(d);
      r->page = (u16)((r->page + 1) % 4);
      r->scroll = 0;
      r->timer = 0;
      // Goes to hold, not draw, because the scroll has already brought the next page into row 0.
      r->state = ROTATION_HOLD;
      return;
    default:
      return;
  }
}

// Does nothing if the task already exists. The state block is filled in before SysTask_Start
// because the task receives it as its parameter and reads display from it.
void StartRotation(PCVrenPreviewDisplay *d) {
  if (d->rotationTask) return;
  d->rotation = (PreviewRotationState *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(PreviewRotationState));
  if (!d->rotation) {
    ErrorHandling_AssertFail();
    return;
  }
  std::memset(d->rotation, 0, sizeof *d->rotation);
  d->rotation->display = d;
  d->rotation->state = BoxApp_IsPreviewedVrenEgg(d->boxAppMan) ? ROTATION_FROZEN : ROTATION_WAIT;
  d->rotationTask = SysTask_Start(RotationTask, d->rotation, ROTATION_PRIORITY);
}

// The task is ended before its state block is freed, since RotationTask works on that block.
void StopRotation(PCVrenPreviewDisplay *d) {
  if (d->rotationTask) SysTask_Done(d->rotationTask);
  if (d->rotation) Heap_Free(d->rotation);
  d->rotationTask = nullptr;
  d->rotation = nullptr;
}

// Expects the cell banks loaded by Init; without one, the sprites that depend on it are not
// created and their pointers stay null, which the other methods check for.
void CreateInfoSprites(PCVrenPreviewDisplay *d) {
  Graphics_LoadPalette(TypeIcon_GetVARC(), TypeIcon_GetPlttSrc(), PAL_LOAD_MAIN_OBJ, TYPE_PALETTE_BYTE,
                       TYPE_PALETTE_BYTES, HEAP_BOX_GRAPHICS);
  G2dPaletteProxy *palette = BoxGraphics_GetImagePaletteProxy(d->boxGraphics);
  SpriteResourcesHeader header;
  if (d->typeCellBank)
    for (u32 i = 0; i < 2; i++) {
      QVS_G2dInitImageProxy(&d->typeIconProxies[i]);
      // Each icon gets its own image proxy and slot so the two can show different types. The tiles
      // of type 2 loaded here are only a start: ShowTypeIcon overwrites the same addresses, and
      // the sprite stays hidden until then.
      Graphics_LoadImageMappingAndSetVramMode(TypeIcon_GetVARC(), TypeIcon_GetChar(2), TRUE, IMAGE_MAPPING_1D, 0,
                                              G2D_VRAM_TYPE_2DMAIN, TYPE_ICON_BYTE + TYPE_ICON_BYTES * i,
                                              HEAP_BOX_GRAPHICS, &d->typeIconProxies[i]);
      SpriteResourcesHeader_InitFromProxies(&header, &d->typeIconProxies[i], palette, d->typeCellBank, nullptr, 3);
      d->typeIconSprites[i] = BoxGraphics_CreateSprite(d->spriteList, &header, (s32)(TYPE_ICON_X + TYPE_ICON_STEP * i),
                                                       TYPE_ICON_Y, 46, G2D_VRAM_TYPE_2DMAIN);
      if (!d->typeIconSprites[i]) {
        ErrorHandling_AssertFail();
        continue;
      }
      Sprite_SetDrawFlag(d->typeIconSprites[i], 0);
    }
  if (!d->decorCellBank) return;
  QVS_G2dInitImageProxy(&d->decorProxy);
  Graphics_LoadImageMapping(BOX_ARCHIVE, MEMBER_DECOR_TILES, TRUE, IMAGE_MAPPING_1D, 0, G2D_VRAM_TYPE_2DMAIN, DECOR_BYTE,
                            HEAP_BOX_GRAPHICS, &d->decorProxy);
  SpriteResourcesHeader_InitFromProxies(&header, &d->decorProxy, palette, d->decorCellBank, nullptr, 3);
  d->decorSprite = BoxGraphics_CreateSprite(d->spriteList, &header, 56, 176, 47, G2D_VRAM_TYPE_2DMAIN);
}

// Prints into window pixels only, so the caller must fill the windows before and load their tiles
// after. It overwrites vrenSprite without deleting it, so any earlier sprite must already be gone.
void DrawVrenInfo(PCVrenPreviewDisplay *d) {
  const PCVrenPreview *p = Preview(d);
  Print(Win(d, 0), p->speciesName, 2, 0, COLOUR_NAME);
  Window *w2 = Win(d, 2);
  Print(w2, p->nickname, 2, 0, COLOUR_NICKNAME);
  // Any gender value other than 0 or 1 prints no sign.
  if (p->gender == 0) Print(w2, d->maleSymbol, 70, 0, COLOUR_MALE);
  if (p->gender == 1) Print(w2, d->femaleSymbol, 70, 0, COLOUR_FEMALE);
  // An egg shows no item, number or level. For others, an index number of 0 leaves window 1 blank.
  if (!p->egg) {
    Print(Win(d, 3), p->itemName, 0, 0, COLOUR_LINE);
    if (p->indexNumber && Win(d, 1))
      FontSpecialChars_DrawPartyScreenText(d->numberGlyphs, 2, p->indexNumber, 3, 2, Win(d, 1), 0, 0);
    if (w2) FontSpecialChars_DrawPartyScreenText(d->levelGlyphs, 1, p->level, 3, 1, w2, 0, 16);
  }
  if (p->creature && d->vrenSpriteManager) {
    VoskelSpriteTemplate tmpl;
    BoxVoskel_BuildSpriteTemplate(&tmpl, (BoxVoskel *)p->creature, 2, FALSE);
    d->vrenSprite =
        VoskelSpriteManager_CreateSprite(d->vrenSpriteManager, &tmpl, SPRITE_X, SPRITE_Y, 0, 0, nullptr, nullptr);
  }
  DrawMarkings(d, p->markings);
}

}  // namespace

// The struct is zeroed first, so in compare mode active stays FALSE and the managers stay null,
// which turns the other calls into no-ops. Otherwise LoadGraphics comes next, as it needs the
// pointers and cell banks stored here.
BOOL PCVrenPreviewDisplay_Init(PCVrenPreviewDisplay *display, BoxGraphics *graphics, BoxAppMan *app,
                               BgConfig *bgConfig, SpriteList *list, MessageLoader *boxMessages, VARC *archive) {
  PCVrenPreviewDisplay *d = display;
  std::memset(d, 0, sizeof *d);
  if (BoxApp_GetBoxMode(app) == BOX_MODE_COMPARE) return TRUE;  // no panel on this screen
  d->bgConfig = bgConfig;
  d->spriteList = list;
  d->boxAppMan = app;
  d->boxGraphics = graphics;
  d->vrenSpriteManager = BoxGraphics_GetVrenSpriteManager(graphics);
  d->numberGlyphs = FontSpecialChars_Init(9, 6, 15, HEAP_BOX_GRAPHICS);
  d->levelGlyphs = FontSpecialChars_Init(1, 2, 15, HEAP_BOX_GRAPHICS);
  d->decorCellBankBlock =
      Graphics_GetCellBankFromOpenVARC(archive, MEMBER_DECOR_CELLS, TRUE, &d->decorCellBank, HEAP_BOX_GRAPHICS);
  d->maleSymbol = MessageLoader_GetNewString(boxMessages, MALE_ENTRY);
  d->femaleSymbol = MessageLoader_GetNewString(boxMessages, FEMALE_ENTRY);
  d->typeCellBankBlock =
      Graphics_GetCellBank(TypeIcon_GetVARC(), TypeIcon_GetCell(), TRUE, &d->typeCellBank, HEAP_BOX_GRAPHICS);
  d->active = TRUE;
  return TRUE;
}

void PCVrenPreviewDisplay_LoadGraphics(PCVrenPreviewDisplay *display) {
  PCVrenPreviewDisplay *d = display;
  if (!d->active) return;
  d->windows = Window_New(HEAP_BOX_GRAPHICS, 4);
  if (d->windows) {
    for (u32 i = 0; i < 4; i++) Window_AddFromTemplate(d->bgConfig, &d->windows[i], &previewWindowTemplate[i]);
    for (u32 i = 0; i < 3; i++) Window_PutToTilemap(&d->windows[i]);
    // Only 12 by 2 tiles of window 3 are mapped, 16 pixels high, so the second row drawn by
    // DrawScrollPages stays out of view until it scrolls up.
    Window_PutRectToTilemap(&d->windows[3], 12, 2);
    Bg_CopyTilemapBufferToVRAM(d->bgConfig, LAYER);
  }
  CreateInfoSprites(d);
  StartRotation(d);
}

void PCVrenPreviewDisplay_CreatePlaceholderSprite(PCVrenPreviewDisplay *display) {
  if (!display->vrenSpriteManager) return;
  VoskelSpriteTemplate tmpl;
  BuildVoskelSpriteTemplate(&tmpl, 1, 0, 0, 0, 0, 0);
  display->vrenSprite =
      VoskelSpriteManager_CreateSprite(display->vrenSpriteManager, &tmpl, SPRITE_X, SPRITE_Y, 0, 0, nullptr, nullptr);
}

// Meant to be called repeatedly: a call that finds a sprite deletes it and returns FALSE, and the
// following call returns TRUE.
BOOL PCVrenPreviewDisplay_IsPlaceholderSpriteDeleted(PCVrenPreviewDisplay *display) {
  if (!display->vrenSprite) return TRUE;
  DeleteVrenSprite(display);
  return FALSE;
}

// Does not delete an existing sprite, so the placeholder has to be removed through
// IsPlaceholderSpriteDeleted first. The cycle needs no reset here, as LoadGraphics has already
// started it.
void PCVrenPreviewDisplay_ShowInitial(PCVrenPreviewDisplay *display) {
  if (!display->active) return;
  FillWindows(display);
  if (BoxApp_IsVrenAvailableToCursor(display->boxAppMan)) DrawVrenInfo(display);
  LoadAllTiles(display);
}

// The old sprite goes first because DrawVrenInfo replaces the pointer. With no creature at the
// cursor, the marks are redrawn as clear, since they sit in the tilemap and FillWindows does not
// touch them.
void PCVrenPreviewDisplay_Refresh(PCVrenPreviewDisplay *display) {
  PCVrenPreviewDisplay *d = display;
  if (!d->active) return;
  DeleteVrenSprite(d);
  FillWindows(d);
  if (BoxApp_IsVrenAvailableToCursor(d->boxAppMan))
    DrawVrenInfo(d);
  else
    DrawMarkings(d, 0);
  LoadAllTiles(d);
  ResetRotation(d);
}

// Refresh does all its work within its own call, so there is nothing to wait for.
BOOL PCVrenPreviewDisplay_IsRefreshDone(PCVrenPreviewDisplay *) { return TRUE; }

void PCVrenPreviewDisplay_Clear(PCVrenPreviewDisplay *display) {
  if (!display->active) return;
  FillWindows(display);
  DeleteVrenSprite(display);
  DrawMarkings(display, 0);
  LoadAllTiles(display);
  // Freezing keeps the task from drawing the line again over the emptied window; a later Refresh
  // sets it going again.
  FreezeRotation(display);
}

void PCVrenPreviewDisplay_UpdateMarkings(PCVrenPreviewDisplay *display) {
  if (display->active && BoxApp_IsVrenAvailableToCursor(display->boxAppMan))
    DrawMarkings(display, Preview(display)->markings);
}

// Loads no tiles itself. For a creature that is not an egg, ResetRotation returns the task to its
// waiting state, and its draw step then prints page 0 and loads window 3.
void PCVrenPreviewDisplay_UpdateHeldItem(PCVrenPreviewDisplay *display) {
  if (!display->active) return;
  Window *w = Win(display, 3);
  Fill(w, 0);
  if (!BoxApp_IsPreviewedVrenEgg(display->boxAppMan)) Print(w, Preview(display)->itemName, 0, 0, COLOUR_LINE);
  ResetRotation(display);
}

void PCVrenPreviewDisplay_UpdateAnimation(PCVrenPreviewDisplay *display) {
  if (display->active && display->vrenSpriteManager) VoskelSpriteManager_UpdateCharAndPltt(display->vrenSpriteManager);
}

// Clearing active at the end makes a second call return at once. The null checks cover windows,
// sprites or strings that were never created, such as when LoadGraphics was not reached.
void PCVrenPreviewDisplay_Free(PCVrenPreviewDisplay *display) {
  PCVrenPreviewDisplay *d = display;
  if (!d->active) return;
  if (d->windows) {
    for (u32 i = 0; i < 4; i++) Window_Remove(&d->windows[i]);
    Heap_Free(d->windows);
    d->windows = nullptr;
  }
  if (d->numberGlyphs) FontSpecialChars_Free(d->numberGlyphs);
  if (d->levelGlyphs) FontSpecialChars_Free(d->levelGlyphs);
  if (d->maleSymbol) String_Free(d->maleSymbol);
  if (d->femaleSymbol) String_Free(d->femaleSymbol);
  d->numberGlyphs = d->levelGlyphs = nullptr;
  d->maleSymbol = d->femaleSymbol = nullptr;
  DeleteVrenSprite(d);
  if (d->decorCellBankBlock) Heap_Free(d->decorCellBankBlock);
  if (d->decorSprite) Sprite_Delete(d->decorSprite);
  if (d->typeCellBankBlock) Heap_Free(d->typeCellBankBlock);
  for (Sprite *&s : d->typeIconSprites) {
    if (s) Sprite_Delete(s);
    s = nullptr;
  }
  d->decorCellBankBlock = d->typeCellBankBlock = nullptr;
  d->decorSprite = nullptr;
  StopRotation(d);
  d->active = FALSE;
}

}  // namespace QZ_NS
