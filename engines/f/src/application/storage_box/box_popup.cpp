// The storage box's two overlays on main layer 1: the box selection popup
// (a band unfolding from its centre with seven box thumbnails, the chosen
// box's name and each shown box's count) and the item information panel
// that slides up from below; and the box thumbnails themselves.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/window.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"

#include "host/asset.h"

namespace QZ_NS {

// Draws two overlays that share layer 1 and the single animTask field, so the caller has to wait
// for one animation to end, seen as a null animTask, before starting the next. A box's thumbnail
// is painted into the scratch buffer thumbnailPixels, loaded to sprite VRAM and kept in
// thumbnailCache until the popup next opens. The seven sprites stay in place: scrolling changes
// selectedBox and reloads the tiles, name and counts around it. Animations run as tasks over a
// small heap state that is released at their end. BoxPopupGraphics_Init comes first, then
// BoxPopupGraphics_LoadGraphics for the windows.
QZ_MACHDATA static u8 bodyColorPlttIndices[24];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxPopupGraphics_LoadBoxThumbnail.bodyColorPlttIndices", bodyColorPlttIndices, "u8")
QZ_MACHDATA static WindowTemplate popupWindowTemplates[3];
// By index: 0 holds the box name, 1 the counts, 2 the item description.
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxPopupGraphics_LoadGraphics.windowTemplates", popupWindowTemplates, "u8*6,u16")

namespace {

constexpr s32 FX_ONE = 4096;

enum : u32 {
  LAYER = 1,
  MEMBER_ITEM_PANEL = 2,
  MEMBER_POPUP = 3,
  MEMBER_TILES = 4,
  MEMBER_THUMBNAIL = 17,
  MEMBER_THUMBNAIL_CELLS = 18,
  MEMBER_FADE_LOW = 27,
  MEMBER_FADE_HIGH = 20,
  ITEM_ICON_ARCHIVE = 16,
  ITEM_DESCRIPTION_BANK = 391,
  MESSAGE_ARCHIVE = 26,
  THUMB = 32,
  THUMB_BYTES = THUMB * THUMB,
  SLOTS = 7,
  // The same place as THUMB_UNIT, in bytes: 1584 * 32 = 50688 = 0xc600. A thumbnail of 1024 bytes
  // takes 32 units, so both forms step alike per slot.
  THUMB_VRAM = 0xc600,
  THUMB_UNIT = 1584,
  ITEM_ICON_VRAM = 0xbe00,
  ITEM_ICON_PALETTE = 6,
  PALETTE_BYTE = 13 * 32,
  FADE_LEVELS = 8,
  POPUP_ROWS = 10,
  ITEM_ROWS = 7,
  SPECIES_OWN_EGG_COLOUR = 490,
  BODY_COLOUR = SPECIES_DATA_FIELD_27,
  COLOUR_NAME = 0x020807,
  COLOUR_DESCRIPTION = 0x020104,
};

// Six steps of 38229 make 229374, two short of 56 * 4096 = 229376, so the tasks set the end
// position themselves.
constexpr s32 SLIDE_STEP = 38229;
constexpr s32 SLIDE_END = 56 * FX_ONE;

// Owned by the running task and freed by FinishAnim; state picks the phase and step counts within
// it.
struct BoxSelectionAnim {
  BoxPopupGraphics *popup;
  u8 state;
  u8 step;
};

// current, end and step are 20.12 pixels. The slide ends when frames has counted down, not by a
// comparison with end.
struct ItemInfoSlide {
  BoxPopupGraphics *popup;
  BgConfig *bgConfig;
  s32 current;
  s32 end;
  s32 step;
  u16 frames;
  u16 state;
};

// Null when the windows were not made or this one has no pixels; callers then skip its drawing.
Window *Win(BoxPopupGraphics *p, u32 i) { return p->windows && p->windows[i].pixels ? &p->windows[i] : nullptr; }
u16 *Map(BoxPopupGraphics *p) { return (u16 *)Bg_GetTilemapBuffer(p->bgConfig, LAYER); }

// A screen member's entries, when it holds at least `entries` of them.
const u16 *Entries(void *screen, u32 entries) {
  if (!screen) return nullptr;
  u32 blockSize = 0, size = 0;
  std::memcpy(&blockSize, (u8 *)screen - 4, 4);
  std::memcpy(&size, (u8 *)screen + 8, 4);
  // For the popup's 320 entries the data must hold 640 bytes and the block 8 + 12 + 640 = 660.
  if (size < entries * 2 || blockSize < 8 + 12 + entries * 2) return nullptr;
  return (const u16 *)((u8 *)screen + 12);
}

// A row is 32 entries of two bytes, 64 in all. The source is checked for 10 rows; keeping fromRow
// and rows within them is up to the caller.
void CopyRows(BoxPopupGraphics *p, u32 fromRow, u32 toRow, u32 rows) {
  const u16 *src = Entries(p->popupScreen, 32 * POPUP_ROWS);
  u16 *map = Map(p);
  if (!src || !map) return;
  for (u32 r = 0; r < rows; r++) std::memcpy(&map[(toRow + r) * 32], &src[(fromRow + r) * 32], 64);
}

void ClearRows(BoxPopupGraphics *p, u32 fromRow, u32 rows) {
  u16 *map = Map(p);
  if (map) std::memset(&map[fromRow * 32], 0, rows * 64);
}

// The remainder of a negative number is negative in C++, so the count is added before the second
// one: -2 becomes BOX_COUNT - 2.
u32 Wrap(s32 box) { return (u32)((box % (s32)BOX_COUNT + (s32)BOX_COUNT) % (s32)BOX_COUNT); }
u32 FirstVisibleBox(const BoxPopupGraphics *p) { return Wrap(p->selectedBox - 3); }

// The stored wallpaper as the thumbnail's colour: the extras follow the
// sixteen standard ones; a number with no picture takes the first.
u32 WallpaperColour(u32 w) {
  if (w <= 15) return w;
  // 24 to 31 map to 16 to 23, so 26 gives 18; 16 to 23 and anything from 32 up give 0.
  if (w >= 24 && w < 32) return w - 8;
  return 0;
}

u32 BodyColour(BoxVoskel *creature) {
  // One decryption context spans the three reads, and the exit call gets back what the enter call
  // returned.
  const BOOL entered = BoxVoskel_EnterDecryptionContext(creature);
  const u32 species = BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  const BOOL egg = BoxVoskel_GetValue(creature, VOSKEL_VALUE_IS_EGG_OR_BAD, nullptr) != 0;
  const u32 form = BoxVoskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
  BoxVoskel_ExitDecryptionContext(creature, entered);
  // An egg gets a fixed entry by species and does not reach the species data.
  if (egg) return species == SPECIES_OWN_EGG_COLOUR ? 1 : 8;
  const u32 colour = SpeciesData_GetFormValue(species, form, BODY_COLOUR);
  return colour < 24 ? colour : 0;  // past the table: its first entry
}

void DrawThumbnail(BoxPopupGraphics *p, u32 box) {
  const G2dCharacterData *picture = (const G2dCharacterData *)p->thumbnailChar;
  u8 *px = p->thumbnailPixels;
  if (!picture || !px) return;
  // Drawing starts from a fresh copy, or the last box's creatures would show through.
  std::memcpy(px, picture->pRawData, THUMB_BYTES);
  PCBoxes *boxes = BoxApp_GetPCBoxes(p->boxAppMan);
  const u8 background = (u8)(208 + WallpaperColour(PCBoxes_GetWallpaper(boxes, box)));
  // Fills columns 9 to 22 of rows 10 to 21. 208 is 13 * 16, the first colour that PALETTE_BYTE
  // addresses.
  for (u32 y = 10; y <= 21; y++) std::memset(&px[y * THUMB + 9], background, 14);
  for (u32 s = 0; s < BOX_SLOTS; s++) {
    BoxVoskel *creature = PCBoxes_GetBoxVrenAt(boxes, box, s);
    if (!creature || !BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES_EXISTS, nullptr)) continue;
    const u8 colour = (u8)(224 + bodyColorPlttIndices[BodyColour(creature)]);
    // A creature is a 2 x 2 dot inside a one-pixel margin: slot 8 goes to x 10 + 2 * 2 = 14, y 11
    // + 2 * 1 = 13.
    const u32 x = 10 + 2 * (s % 6), y = 11 + 2 * (s / 6);
    px[y * THUMB + x] = px[y * THUMB + x + 1] = px[(y + 1) * THUMB + x] = px[(y + 1) * THUMB + x + 1] = colour;
  }
}

void CacheThumbnail(BoxPopupGraphics *p, u32 box) {
  // thumbnailPixels must still hold this box, so this has to follow its drawing directly.
  std::memcpy(p->thumbnailCache[box], p->thumbnailPixels, THUMB_BYTES);
  p->thumbnailCached[box] = 1;
}

void LoadThumbnailToSlot(BoxPopupGraphics *p, u32 box, u32 slot) {
  if (p->thumbnailCached[box]) {
    GX_LoadOBJ(p->thumbnailCache[box], THUMB_VRAM + THUMB_BYTES * slot, THUMB_BYTES);
    return;
  }
  BoxPopupGraphics_LoadBoxThumbnail(p, box, THUMB_UNIT + 32 * slot, 1, nullptr);
  CacheThumbnail(p, box);
}

void CreateThumbnailSprites(BoxPopupGraphics *p) {
  // Box contents may have changed since the last opening, so the old pictures are discarded.
  std::memset(p->thumbnailCached, 0, sizeof p->thumbnailCached);
  SpriteResourcesHeader header;
  VrenIconHelper *icons = BoxGraphics_GetVrenIconHelper(p->boxGraphics);
  const u32 first = FirstVisibleBox(p);
  for (u32 i = 0; i < SLOTS; i++) {
    const u32 box = (first + i) % BOX_COUNT;
    QVS_G2dInitImageProxy(&p->thumbnailProxies[i]);
    BoxPopupGraphics_LoadBoxThumbnail(p, box, THUMB_UNIT + 32 * i, 1, &p->thumbnailProxies[i]);
    SpriteResourcesHeader_InitFromProxies(&header, &p->thumbnailProxies[i], BoxGraphics_GetImagePaletteProxy(p->boxGraphics),
                                          p->thumbnailCellBank, VrenIconHelper_GetIconAnimBank(icons), 0);
    Sprite *sprite = p->thumbnailCellBank
                         ? BoxGraphics_CreateSprite(p->spriteList, &header, 512, 256, 11, G2D_VRAM_TYPE_2DMAIN)
                         : nullptr;
    p->thumbnailSprites[i] = sprite;
    // A failed sprite asserts but does not stop the others; later code tests for null.
    if (!sprite) {
      ErrorHandling_AssertFail();
    } else {
      Sprite_SetDrawFlag(sprite, 0);
      const VEC_Vec at = {(32 + 32 * (s32)i) * FX_ONE, 88 * FX_ONE, 0};
      Sprite_SetPosition(sprite, &at);
    }
    CacheThumbnail(p, box);
  }
  // Counted once per opening; scrolling reads these numbers instead of the boxes.
  for (u32 b = 0; b < BOX_COUNT; b++) p->boxCounts[b] = (s32)PCBoxes_CountVrensInBox(BoxApp_GetPCBoxes(p->boxAppMan), b);
}

void RefreshThumbnails(BoxPopupGraphics *p) {
  const u32 first = FirstVisibleBox(p);
  // The sprites stay in place and their tiles change, so the fourth one shows the chosen box,
  // three after the first.
  for (u32 i = 0; i < SLOTS; i++) {
    LoadThumbnailToSlot(p, (first + i) % BOX_COUNT, i);
    if (p->thumbnailSprites[i]) Sprite_SetDrawFlag(p->thumbnailSprites[i], 1);
  }
}

void DeleteThumbnailSprites(BoxPopupGraphics *p) {
  for (u32 i = 0; i < SLOTS; i++) {
    if (p->thumbnailSprites[i]) Sprite_Delete(p->thumbnailSprites[i]);
    p->thumbnailSprites[i] = nullptr;
  }
}

void DrawBoxName(BoxPopupGraphics *p) {
  Window *w = Win(p, 0);
  if (!w || !p->text) return;
  PCBoxes_BufferBoxName(BoxApp_GetPCBoxes(p->boxAppMan), Wrap(p->selectedBox), p->text);
  const u32 width = Font_CalcStringWidth(0, p->text, 0);
  Window_FillTilemap(w, 7);
  // Centres the name on x 48: a width of 60 starts at 18, and a width of 100 would give -2 and is
  // held at 0.
  const s32 x = 48 - (s32)(width / 2);
  Text_AddPrinterWithParamsAndColor(w, 0, p->text, (u32)(x < 0 ? 0 : x), 0, TEXT_SPEED_NO_TRANSFER, COLOUR_NAME, nullptr);
  Window_LoadTiles(w);
}

void DrawVrenCounts(BoxPopupGraphics *p) {
  Window *w = Win(p, 1);
  if (!w) return;
  Window_FillTilemap(w, 4);
  const u32 first = FirstVisibleBox(p);
  for (u32 i = 0; i < SLOTS && p->countGlyphs; i++)
    FontSpecialChars_DrawPartyScreenHPText(p->countGlyphs, (u32)p->boxCounts[(first + i) % BOX_COUNT], 2, 2, w, 32 * i,
                                           0);
  Window_LoadTiles(w);
}

void LoadFade(BoxPopupGraphics *p, u32 level) { GX_LoadOBJPltt(p->fadePalettes[level], PALETTE_BYTE, 48 * 2); }

void FinishAnim(SysTask *task, BoxSelectionAnim *a) {
  a->popup->animTask = nullptr;
  Heap_Free(a);
  SysTask_Done(task);
}

void OpenTask(SysTask *task, void *param) {
  BoxSelectionAnim *a = (BoxSelectionAnim *)param;
  BoxPopupGraphics *p = a->popup;
  switch (a->state) {
    case 0:
      // The halves part from the line between rows 9 and 10: step 1 shows the band's first and
      // last row there, step 4 fills rows 6 to 13, and step 5 copies the whole band to rows 5 to
      // 14.
      a->step++;
      if (a->step < 5) {
        CopyRows(p, 0, POPUP_ROWS - a->step, a->step);
        CopyRows(p, POPUP_ROWS - a->step, POPUP_ROWS, a->step);
      } else {
        CopyRows(p, 0, 5, POPUP_ROWS);
        a->state = 1;
        a->step = FADE_LEVELS - 1;
      }
      Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
      return;
    case 1:
      // Level 7 goes in before the sprites are turned on, so they appear at their palest.
      LoadFade(p, a->step);
      RefreshThumbnails(p);
      a->state = 2;
      return;
    case 2:
      // One level a call, 6 down to 0; name and counts wait for level 0.
      if (a->step > 0) a->step--;
      LoadFade(p, a->step);
      if (a->step) return;
      if (Window *w = Win(p, 0)) Window_PutToTilemap(w);
      if (Window *w = Win(p, 1)) Window_PutToTilemap(w);
      DrawBoxName(p);
      DrawVrenCounts(p);
      Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
      a->state = 3;
      return;
    default:
      return FinishAnim(task, a);
  }
}

void CloseTask(SysTask *task, void *param) {
  BoxSelectionAnim *a = (BoxSelectionAnim *)param;
  BoxPopupGraphics *p = a->popup;
  switch (a->state) {
    case 0:
      DeleteThumbnailSprites(p);
      if (Window *w = Win(p, 0)) Window_FillTilemap(w, 7), Window_LoadTiles(w);
      if (Window *w = Win(p, 1)) Window_FillTilemap(w, 4), Window_LoadTiles(w);
      a->state = 1;
      return;
    case 1:
      // The old rows have to be wiped before the shorter halves are copied: step 1 leaves rows 6
      // to 13, step 5 none.
      ClearRows(p, 5, POPUP_ROWS);
      a->step++;
      if (a->step < 5) {
        CopyRows(p, 0, 5 + a->step, 5 - a->step);
        CopyRows(p, 5 + a->step, POPUP_ROWS, 5 - a->step);
      } else {
        a->state = 2;
      }
      Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
      return;
    default:
      return FinishAnim(task, a);
  }
}

void StartBoxSelectionAnim(BoxPopupGraphics *p, u32 which) {
  BoxSelectionAnim *a = (BoxSelectionAnim *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(BoxSelectionAnim));
  if (!a) return;
  a->popup = p;
  a->state = a->step = 0;
  // The two animations, by number: a switch rather than a table.
  SysTask *task = SysTask_Start(which == 0 ? OpenTask : CloseTask, a, 0);
  // With no task to own the state it is freed here, and animTask is not set, so pollers have
  // nothing to wait for.
  if (!task) {
    Heap_Free(a);
    return;
  }
  p->animTask = task;
}

void SetItemIconY(BoxPopupGraphics *p, s32 y) {
  if (!p->itemIconSprite) return;
  const VEC_Vec at = {18 * FX_ONE, y * FX_ONE, 0};
  Sprite_SetPosition(p->itemIconSprite, &at);
}

void DeleteItemIconSprite(BoxPopupGraphics *p) {
  if (p->itemIconSprite) Sprite_Delete(p->itemIconSprite);
  p->itemIconSprite = nullptr;
}

void CreateItemIconSprite(BoxPopupGraphics *p, u16 item) {
  VrenIconHelper *icons = BoxGraphics_GetVrenIconHelper(p->boxGraphics);
  if (!icons->itemCellBank) return;
  G2dCharacterData *chars = nullptr;
  void *file = Graphics_GetCharData(ITEM_ICON_ARCHIVE, Item_FileID(item, 1), FALSE, &chars, HEAP_BOX_GRAPHICS);
  if (!file) return;
  QVS_G2dInitImageProxy(&p->itemIconProxy);
  if (chars) {
    // The file's mapping type is replaced by the one the display uses now, which the loaded image
    // has to match.
    chars->mappingType = GX_GetOBJVRamModeChar();
    QVS_G2dLoadImage1DMapping(chars, ITEM_ICON_VRAM, G2D_VRAM_TYPE_2DMAIN, &p->itemIconProxy);
  }
  // The pixels are in VRAM by now; the sprite needs the proxy, not the file.
  Heap_Free(file);
  Graphics_LoadPalette(ITEM_ICON_ARCHIVE, Item_FileID(item, 2), PAL_LOAD_MAIN_OBJ, ITEM_ICON_PALETTE * 32, 32,
                       HEAP_BOX_GRAPHICS);
  SpriteResourcesHeader header;
  SpriteResourcesHeader_InitFromProxies(&header, &p->itemIconProxy, BoxGraphics_GetImagePaletteProxy(p->boxGraphics),
                                        icons->itemCellBank, icons->itemAnimBank, 0);
  // y 224 is below the 192-line screen, where the slide starts.
  p->itemIconSprite = BoxGraphics_CreateSprite(p->spriteList, &header, 18, 224, 0, G2D_VRAM_TYPE_2DMAIN);
  if (p->itemIconSprite) Sprite_SetExplicitPalette(p->itemIconSprite, ITEM_ICON_PALETTE);
}

// Passed to BoxGraphics_DeferFree along with the slide's state; the slide tasks themselves leave
// animTask set.
void ClearAnimTask(void *popup) { ((BoxPopupGraphics *)popup)->animTask = nullptr; }
void ClearAnimTask2(void *popup) { ((BoxPopupGraphics *)popup)->animTask = nullptr; }

// Each frame one step of the slide; the state goes through the deferred
// frees so that nothing is freed inside the V-blank.
BOOL SlideStep(ItemInfoSlide *s) {
  // FALSE tells the task that the six moves are used up and the end position is due.
  if (s->frames == 0) return FALSE;
  s->frames--;
  s->current += s->step;
  Bg_SetOffset(s->bgConfig, LAYER, BG_OP_SET_Y, s->current >> 12);
  // The icon is a sprite and does not scroll with the layer, so it is moved by the same pixels:
  // offset 9 puts it at 215.
  SetItemIconY(s->popup, 224 - s->current / FX_ONE);
  return TRUE;
}

void SlideInTask(SysTask *task, void *param) {
  ItemInfoSlide *s = (ItemInfoSlide *)param;
  if (s->state == 0) {
    s->state = 1;
    return;
  }
  if (SlideStep(s)) return;
  // The steps end at 229374, which shifts down to 55; this sets the full 56.
  Bg_SetOffset(s->bgConfig, LAYER, BG_OP_SET_Y, SLIDE_END / FX_ONE);
  SetItemIconY(s->popup, 168);
  BoxGraphics_DeferFree(s, ClearAnimTask, s->popup);
  SysTask_Done(task);
}

void SlideOutTask(SysTask *task, void *param) {
  ItemInfoSlide *s = (ItemInfoSlide *)param;
  if (SlideStep(s)) return;
  Bg_SetOffset(s->bgConfig, LAYER, BG_OP_SET_Y, 0);
  SetItemIconY(s->popup, 224);
  u16 *map = Map(s->popup);
  // Cleared only after the offset is back at 0, when the panel's rows are off the screen.
  if (map) std::memset(map, 0, 32 * 32 * 2);
  Bg_CopyTilemapBufferToVRAM(s->bgConfig, LAYER);
  BoxGraphics_DeferFree(s, ClearAnimTask2, s->popup);
  SysTask_Done(task);
}

void StartSlide(BoxPopupGraphics *p, SysTaskFunc func, s32 from, s32 to, s32 step) {
  ItemInfoSlide *s = (ItemInfoSlide *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(ItemInfoSlide));
  if (!s) return;
  *s = {p, p->bgConfig, from, to, step, 6, 0};
  p->animTask = BoxGraphics_StartVBlankTask(func, s, 0);
  if (!p->animTask) Heap_Free(s);
}

}  // namespace

BOOL BoxPopupGraphics_Init(BoxPopupGraphics *popup, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                           SpriteList *list, VARC *archive) {
  BoxPopupGraphics *p = popup;
  std::memset(p, 0, sizeof *p);
  p->boxGraphics = graphics;
  p->bgConfig = bgConfig;
  p->spriteList = list;
  p->boxAppMan = app;
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, MEMBER_TILES, bgConfig, LAYER, 0, 0, TRUE, HEAP_BOX_GRAPHICS);
  // The thumbnails' colours and their whitened levels.
  G2dPaletteData *low = nullptr, *high = nullptr;
  void *lowFile = Graphics_GetPlttDataFromOpenVARC(archive, MEMBER_FADE_LOW, &low, HEAP_BOX_GRAPHICS);
  void *highFile = Graphics_GetPlttDataFromOpenVARC(archive, MEMBER_FADE_HIGH, &high, HEAP_BOX_GRAPHICS);
  // A short or missing palette leaves the zeros from the memset. The first 32 colours come from
  // one member and the last 16 from the other, 48 in all.
  if (low && low->szByte >= 64) std::memcpy(p->fadePalettes[0], low->pRawData, 64);
  if (high && high->szByte >= 32) std::memcpy(p->fadePalettes[0] + 32, high->pRawData, 32);
  if (lowFile) Heap_Free(lowFile);
  if (highFile) Heap_Free(highFile);
  // The blend amount toward 0x7FFF grows with the level: 2 for n 1, 9 for n 4, 16 for n 7. Level 0
  // stays as loaded.
  for (u32 n = 1; n < FADE_LEVELS; n++)
    BoxGraphics_BlendPltt(p->fadePalettes[0], p->fadePalettes[n], 48, 0x7FFF, (65536 - (7 - n) * 9362) >> 12);
  // The main screen starts at the palest level for the opening fade; the sub screen gets the plain
  // colours.
  GX_LoadOBJPltt(p->fadePalettes[7], PALETTE_BYTE, 96);
  GXS_LoadOBJPltt(p->fadePalettes[0], PALETTE_BYTE, 96);
  G2dCharacterData *picture = nullptr;
  p->thumbnailCharBlock = Graphics_GetCharDataFromOpenVARC(archive, MEMBER_THUMBNAIL, TRUE, &picture, HEAP_BOX_GRAPHICS);
  // A picture short of its 32 x 32 pixels is as good as none.
  p->thumbnailChar = picture && picture->szByte >= THUMB_BYTES ? picture : nullptr;
  p->thumbnailCellBlock = Graphics_GetCellBankFromOpenVARC(archive, MEMBER_THUMBNAIL_CELLS, TRUE, &p->thumbnailCellBank,
                                                           HEAP_BOX_GRAPHICS);
  p->popupScreenBlock = Graphics_GetScrnDataFromOpenVARC(archive, MEMBER_POPUP, TRUE, &p->popupScreen, HEAP_BOX_GRAPHICS);
  p->itemInfoScreenBlock =
      Graphics_GetScrnDataFromOpenVARC(archive, MEMBER_ITEM_PANEL, TRUE, &p->itemInfoScreen, HEAP_BOX_GRAPHICS);
  p->countGlyphs = FontSpecialChars_Init(2, 13, 4, HEAP_BOX_GRAPHICS);
  p->text = String_Init(500, HEAP_BOX_GRAPHICS);
  p->thumbnailPixels = p->thumbnailChar ? (u8 *)picture->pRawData : nullptr;
  p->thumbnailWidth = p->thumbnailHeight = THUMB;
  // The picture's own pixels are kept: each thumbnail is drawn over a copy.
  if (p->thumbnailPixels) {
    p->thumbnailPixels = (u8 *)Heap_Alloc(HEAP_BOX_GRAPHICS, THUMB_BYTES);
  }
  p->itemDescriptions =
      MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, ITEM_DESCRIPTION_BANK, HEAP_BOX_GRAPHICS);
  // The loads are judged together here. The item descriptions are not required: without them the
  // panel opens with no text.
  return p->thumbnailChar && p->thumbnailPixels && p->thumbnailCellBlock && Entries(p->popupScreen, 32 * POPUP_ROWS) &&
         Entries(p->itemInfoScreen, 32 * ITEM_ROWS) && p->countGlyphs && p->text;
}

// Needs the bgConfig set by BoxPopupGraphics_Init. If the array cannot be made, Win returns null
// and the windows' drawing is skipped.
void BoxPopupGraphics_LoadGraphics(BoxPopupGraphics *popup) {
  popup->windows = Window_New(HEAP_BOX_GRAPHICS, 3);
  if (popup->windows)
    for (u32 i = 0; i < 3; i++) Window_AddFromTemplate(popup->bgConfig, &popup->windows[i], &popupWindowTemplates[i]);
}

void BoxPopupGraphics_Free(BoxPopupGraphics *popup) {
  BoxPopupGraphics *p = popup;
  if (p->itemDescriptions) MessageLoader_Free(p->itemDescriptions);
  // The character, cell and screen pointers lie inside these blocks and are not freed themselves.
  for (void *block : {p->thumbnailCharBlock, p->thumbnailCellBlock, p->popupScreenBlock, p->itemInfoScreenBlock,
                      (void *)p->thumbnailPixels})
    if (block) Heap_Free(block);
  if (p->countGlyphs) FontSpecialChars_Free(p->countGlyphs);
  if (p->text) String_Free(p->text);
  DeleteThumbnailSprites(p);
  DeleteItemIconSprite(p);
  if (p->windows) {
    for (u32 i = 0; i < 3; i++) Window_Remove(&p->windows[i]);
    Heap_Free(p->windows);
  }
  // Leaves null pointers behind, so a second call finds nothing to free.
  std::memset(p, 0, sizeof *p);
}

// charOffset counts 32-byte units. With a proxy the image is loaded and the proxy set up for a new
// sprite; without one just the pixels in VRAM are replaced, which is enough for a sprite that
// already exists.
void BoxPopupGraphics_LoadBoxThumbnail(BoxPopupGraphics *popup, u32 box, u32 charOffset, u32 screen,
                                       G2dImageProxy *imageProxy) {
  BoxPopupGraphics *p = popup;
  if (!p->thumbnailPixels || box >= BOX_COUNT) return;
  DrawThumbnail(p, box);
  const u32 vram = screen == 2 ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN;
  if (imageProxy) {
    // A local copy of the header, so the kept picture is not redirected to the scratch pixels.
    G2dCharacterData chars = *(const G2dCharacterData *)p->thumbnailChar;
    chars.pRawData = p->thumbnailPixels;
    chars.szByte = THUMB_BYTES;
    chars.mappingType = screen == 2 ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar();
    QVS_G2dLoadImage1DMapping(&chars, 32 * charOffset, vram, imageProxy);
  } else if (screen == 2) {
    GXS_LoadOBJ(p->thumbnailPixels, 32 * charOffset, THUMB_BYTES);
  } else {
    GX_LoadOBJ(p->thumbnailPixels, 32 * charOffset, THUMB_BYTES);
  }
}

G2dCellDataBank *BoxPopupGraphics_GetThumbnailCellBank(BoxPopupGraphics *popup) { return popup->thumbnailCellBank; }

void BoxPopupGraphics_OpenBoxSelection(BoxPopupGraphics *popup) {
  popup->selectedBox = (s32)Wrap((s32)BoxApp_GetBoxSelectionBoxID(popup->boxAppMan));
  CreateThumbnailSprites(popup);
  StartBoxSelectionAnim(popup, 0);
}

// TRUE means that no animation is running, which is also so before the first opening; ask after
// BoxPopupGraphics_OpenBoxSelection.
BOOL BoxPopupGraphics_IsBoxSelectionOpen(BoxPopupGraphics *popup) { return popup->animTask == nullptr; }

void BoxPopupGraphics_ScrollBoxSelection(BoxPopupGraphics *popup) {
  popup->selectedBox = (s32)Wrap((s32)BoxApp_GetBoxSelectionBoxID(popup->boxAppMan));
  RefreshThumbnails(popup);
  DrawBoxName(popup);
  DrawVrenCounts(popup);
}

void BoxPopupGraphics_CloseBoxSelection(BoxPopupGraphics *popup) { StartBoxSelectionAnim(popup, 1); }

BOOL BoxPopupGraphics_IsBoxSelectionOpen2(BoxPopupGraphics *popup) { return popup->animTask == nullptr; }

void BoxPopupGraphics_OpenItemInfo(BoxPopupGraphics *popup) {
  BoxPopupGraphics *p = popup;
  const u16 item = BoxApp_GetCursorOrPreviewedItem(p->boxAppMan);
  Bg_SetOffset(p->bgConfig, LAYER, BG_OP_SET_Y, 0);
  const u16 *panel = Entries(p->itemInfoScreen, 32 * ITEM_ROWS);
  u16 *map = Map(p);
  // Rows 24 to 30 lie below the 24 visible rows; raising the offset by 56 pixels, seven rows,
  // brings them in.
  if (panel && map) std::memcpy(&map[24 * 32], panel, 32 * ITEM_ROWS * 2);
  if (Window *w = Win(p, 2)) {
    Window_FillTilemap(w, 4);
    if (p->itemDescriptions && p->text) {
      MessageLoader_GetString(p->itemDescriptions, item, p->text);
      Text_AddPrinterWithParamsAndColor(w, 0, p->text, 0, 0, TEXT_SPEED_NO_TRANSFER, COLOUR_DESCRIPTION, nullptr);
    }
    Window_CopyToVRAM(w);
  }
  // Item 0 gets no icon; the panel slides in all the same.
  if (item) CreateItemIconSprite(p, item);
  StartSlide(p, SlideInTask, 0, SLIDE_END, SLIDE_STEP);
}

BOOL BoxPopupGraphics_IsAnimDone2(BoxPopupGraphics *popup) { return popup->animTask == nullptr; }

void BoxPopupGraphics_CloseItemInfo(BoxPopupGraphics *popup) {
  StartSlide(popup, SlideOutTask, SLIDE_END, 0, -SLIDE_STEP);
}

// Also cleans up: it deletes the icon and zeroes the offset, so poll it after
// BoxPopupGraphics_CloseItemInfo and not while the panel is to stay open.
BOOL BoxPopupGraphics_IsItemInfoClosed(BoxPopupGraphics *popup) {
  if (popup->animTask) return FALSE;
  Bg_SetOffset(popup->bgConfig, LAYER, BG_OP_SET_Y, 0);
  DeleteItemIconSprite(popup);
  return TRUE;
}

}  // namespace QZ_NS
