// The storage box's two touch dials on the sub screen: their tabs, the
// panels that slide and cross-fade when a dial opens, closes or takes the
// other's place, the box dial's thumbnails and names and the markings
// dial's filter buttons. How the items travel along the ring is in
// box_dial_ring.cpp.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/window.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "host/asset.h"

namespace QZ_NS {

// The app's openDial says which dial is wanted and dialState which one is set up here; SwitchDial
// compares them and starts the opening, closing or switching task on the embedded switchAnim. When
// IsSwitchDone reports TRUE, PopulateDial makes the items, and IsPopulateDone draws the names once
// they stand still; RotateDial and IsRotateDone form the same kind of pair for a turn. animTask is
// null when nothing runs, so wait for that before starting the next step. The two dials' items
// share one stretch of object VRAM, so one set is deleted before the other is made. Compare mode
// has no dial object, and the public functions accept null for it.
struct DialNamePosition {
  u16 x, y;
};

// Indexed by dial state (none, box, markings) and held in 20.12, so uses as a background offset
// shift right by 12.
QZ_MACHDATA static s32 sDialPanelXOffsets[3];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sDialPanelXOffsets", sDialPanelXOffsets, "s32")
QZ_MACHDATA static s32 sDialContentXOffsets[4];
// Also indexed by dial state, but in whole pixels: these go to Bg_SetOffset unshifted.
QZ_ASSET(QZ_GAME_CODE, "storage_box_sDialContentXOffsets", sDialContentXOffsets, "s32")
QZ_MACHDATA static DialNamePosition boxNamePositions[6];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxDialGraphics_DrawBoxNames.boxNamePositions", boxNamePositions, "u16*2")

namespace {

// Layer 4 + n is plane bit 1 << n in the blend masks, so layer 6 is plane 4 and layer 7 is plane
// 8. The two item constants name the same place, since 192 characters of 32 bytes make 6144.
enum : u32 {
  MEMBER_CONTENT_MAP_FIRST = 124,  // layers 7, 6, 5
  MEMBER_TILES = 127,
  MEMBER_PALETTES = 128,
  MEMBER_TAB_IMAGE = 138,
  MEMBER_TAB_CELLS = 139,
  MEMBER_TAB_ANIMS = 140,
  MEMBER_BUTTON_IMAGE = 141,
  MEMBER_BUTTON_CELLS = 142,
  MEMBER_BUTTON_ANIMS = 143,
  MEMBER_SPRITE_PALETTES = 144,
  LAYER_NAMES = 4,
  LAYER_PANELS = 5,
  LAYER_CONTENT = 6,
  LAYER_BACK = 7,
  PLANE_NAMES = 1,
  PLANE_CONTENT = 4,
  PLANE_BACK = 8,
  PLANES_ALL = 0x3F,
  DIAL_NONE = 0,
  DIAL_BOX = 1,
  DIAL_MARKINGS = 2,
  ITEMS_CHAR_OFFSET = 192,  // sub object VRAM 6144, shared by both dials' items
  ITEMS_VRAM = 6144,
  TAB_LIST_PRIORITY = 49,
  ITEM_LIST_PRIORITY = 48,
  NAME_WIDTH = 104,
  NAME_HEIGHT = 17,
  COLOUR_NAME = 0x010200,
  FADE_LAST = BOX_DIAL_FADE_STEPS - 1,
};

constexpr s32 FX_ONE = 4096;

s32 DialOffset(const BoxDialGraphics *d) { return (s32)BoxApp_GetDialOffset(d->boxAppMan); }

// Corrects by one lap at most, which suffices for the callers here: they add 3 to a valid box
// number or step down by 1.
s32 WrapBox(s32 box) {
  if (box < 0) return box + BOX_COUNT;
  if (box >= (s32)BOX_COUNT) return box - BOX_COUNT;
  return box;
}

// The weights add up to 16 at each index. They follow a sine in steps of 5.625 degrees: k = 8
// gives 45 degrees, 2896 >> 8 = 11 for A and 5 for B. Both ends are written directly so that they
// are exactly 0 and 16.
void InitFadeBlendTables(BoxDialGraphics *d) {
  d->fadeA[0] = 0, d->fadeB[0] = 16;
  for (u32 k = 1; k < FADE_LAST; k++) {
    d->fadeA[k] = (u8)(CalcSineDegrees((u16)(k * 23040 / 4096)) >> 8);
    d->fadeB[k] = (u8)(16 - d->fadeA[k]);
  }
  d->fadeA[FADE_LAST] = 16, d->fadeB[FADE_LAST] = 0;
}

void HideBoxNames(BoxDialGraphics *) { Bg_ToggleLayer(LAYER_NAMES, FALSE); }

void ShowBoxNames(BoxDialGraphics *) {
  // The blend setting is shared with the panel fades, so it is made anew whenever the names
  // appear.
  G2S_SetBlendAlpha(PLANE_NAMES, PLANES_ALL, 14, 2);
  Bg_ToggleLayer(LAYER_NAMES, TRUE);
}

void DrawBoxNames(BoxDialGraphics *d) {
  Window *w = d->namesWindow;
  if (!w || !d->nameText) return;
  // Runs downwards from three boxes above the dial offset, wrapping below 0: offset 0 gives boxes
  // 3, 2, 1, 0, BOX_COUNT - 1 and BOX_COUNT - 2.
  s32 box = WrapBox(DialOffset(d) + 3);
  for (const DialNamePosition &at : boxNamePositions) {
    PCBoxes_BufferBoxName(BoxApp_GetPCBoxes(d->boxAppMan), (u32)box, d->nameText);
    // The window keeps its pixels between calls, so the old name is wiped before a new one,
    // perhaps shorter, is printed.
    Window_FillRectWithColor(w, 0, at.x, at.y, NAME_WIDTH, NAME_HEIGHT);
    Text_AddPrinterWithParamsAndColor(w, 0, d->nameText, at.x + 4u, at.y + 2u, TEXT_SPEED_NO_TRANSFER, COLOUR_NAME,
                                      nullptr);
    box = WrapBox(box - 1);
  }
  // Printing did not transfer anything; sending the tiles once at the end makes the six names
  // change together.
  Window_LoadTiles(w);
  ShowBoxNames(d);
}

// Button 0 is lit when no filter is set. The others have a pair of animations, 2k for off and 2k +
// 1 for on: with mask 5, buttons 1, 2 and 3 show 3, 4 and 7.
u32 MarkingButtonAnimID(u32 k, u32 mask) {
  if (k == 0) return mask == 0 ? 1 : 0;
  return 2 * k + (mask & (1u << (k - 1)) ? 1 : 0);
}

Sprite *NewSprite(BoxDialGraphics *d, G2dImageProxy *image, G2dCellDataBank *cells, G2dAnimBank *anims, u8 bgPriority,
                  s32 x, s32 y, u32 listPriority) {
  // A missing cell bank means no sprite, so callers have to handle null; a null animation bank is
  // allowed, and the thumbnails use it.
  if (!cells) return nullptr;
  SpriteResourcesHeader header;
  SpriteResourcesHeader_InitFromProxies(&header, image, &d->paletteProxy, cells, anims, bgPriority);
  return BoxGraphics_CreateSprite(d->spriteList, &header, x, y, listPriority, G2D_VRAM_TYPE_2DSUB);
}

void LoadSpriteResources(BoxDialGraphics *d, VARC *archive) {
  const auto cells = [&](u32 member, G2dCellDataBank **out) {
    return Graphics_GetCellBankFromOpenVARC(archive, member, TRUE, out, HEAP_BOX_GRAPHICS);
  };
  const auto anims = [&](u32 member, G2dAnimBank **out) {
    return Graphics_GetAnimBankFromOpenVARC(archive, member, TRUE, out, HEAP_BOX_GRAPHICS);
  };
  d->tabCellBlock = cells(MEMBER_TAB_CELLS, &d->tabCellBank);
  d->tabAnimBlock = anims(MEMBER_TAB_ANIMS, &d->tabAnimBank);
  d->buttonCellBlock = cells(MEMBER_BUTTON_CELLS, &d->buttonCellBank);
  d->buttonAnimBlock = anims(MEMBER_BUTTON_ANIMS, &d->buttonAnimBank);
  // The button characters stay in main memory for now. CreateMarkingButtonSprites uploads them
  // when that dial opens, because the thumbnails use the same VRAM.
  d->buttonCharBlock =
      Graphics_GetCharDataFromOpenVARC(archive, MEMBER_BUTTON_IMAGE, TRUE, &d->buttonChars, HEAP_BOX_GRAPHICS);
  Graphics_LoadPartialPaletteFromOpenVARC(archive, MEMBER_SPRITE_PALETTES, G2D_VRAM_TYPE_2DSUB, 0, HEAP_BOX_GRAPHICS,
                                          &d->paletteProxy);
  QVS_G2dInitImageProxy(&d->tabImage);
  Graphics_LoadImageMappingFromOpenVARC(archive, MEMBER_TAB_IMAGE, TRUE, IMAGE_MAPPING_1D, 0, G2D_VRAM_TYPE_2DSUB, 0,
                                        HEAP_BOX_GRAPHICS, &d->tabImage);
}

void CreateTabSprites(BoxDialGraphics *d) {
  for (u32 k = 0; k < 2; k++) {
    Sprite *tab = NewSprite(d, &d->tabImage, d->tabCellBank, d->tabAnimBank, 3, 256 * (s32)k, 568, TAB_LIST_PRIORITY);
    d->tabSprites[k] = tab;
    if (!tab) continue;
    // The second tab sits at the right edge, x = 256, and is the first one mirrored.
    if (k == 1) Sprite_SetFlipMode(tab, 1);
    Sprite_SetAnim(tab, k == 1 && BoxApp_GetBoxMode(d->boxAppMan) == BOX_MODE_ITEMS ? 1 : 0);
  }
}

void DeleteThumbnailSprites(BoxDialGraphics *d) {
  for (Sprite *&s : d->thumbnailSprites) {
    if (s) Sprite_Delete(s);
    s = nullptr;
  }
}

void DeleteMarkingButtonSprites(BoxDialGraphics *d) {
  for (Sprite *&s : d->buttonSprites) {
    if (s) Sprite_Delete(s);
    s = nullptr;
  }
}

// Goes through the boxes in the same order as DrawBoxNames, so thumbnail i and name i belong to
// the same box. Thumbnail images are 32 characters apart, so the third begins at 192 + 64 = 256.
void CreateThumbnailSprites(BoxDialGraphics *d) {
  BoxPopupGraphics *popup = BoxGraphics_GetPopupGraphics(d->boxGraphics);
  G2dCellDataBank *cells = BoxPopupGraphics_GetThumbnailCellBank(popup);
  s32 box = WrapBox(DialOffset(d) + 3);
  for (u32 i = 0; i < BOX_DIAL_THUMBNAILS; i++) {
    QVS_G2dInitImageProxy(&d->thumbnailImages[i]);
    BoxPopupGraphics_LoadBoxThumbnail(popup, (u32)box, ITEMS_CHAR_OFFSET + 32 * i, 2, &d->thumbnailImages[i]);
    d->thumbnailSprites[i] = NewSprite(d, &d->thumbnailImages[i], cells, nullptr, 2, 16, 368, ITEM_LIST_PRIORITY);
    if (!d->thumbnailSprites[i]) ErrorHandling_AssertFail();
    box = WrapBox(box - 1);
  }
  d->scroll = 0;
}

void CreateMarkingButtonSprites(BoxDialGraphics *d) {
  QVS_G2dInitImageProxy(&d->buttonImage);
  // The upload depends on the mapping type in the data, so it is set to the mode the sub screen's
  // objects are using now.
  if (d->buttonChars) d->buttonChars->mappingType = GXS_GetOBJVRamModeChar();
  // Overwrites the thumbnails' characters, so their sprites must be gone by now; SwitchDial
  // deletes them.
  if (d->buttonChars) QVS_G2dLoadImage1DMapping(d->buttonChars, ITEMS_VRAM, G2D_VRAM_TYPE_2DSUB, &d->buttonImage);
  const u32 mask = BoxApp_GetVrenSpriteTransparencyMask(d->boxAppMan);
  for (u32 k = 0; k < BOX_DIAL_BUTTONS; k++) {
    Sprite *button = NewSprite(d, &d->buttonImage, d->buttonCellBank, d->buttonAnimBank, 2, 240, 368, ITEM_LIST_PRIORITY);
    d->buttonSprites[k] = button;
    if (!button) {
      ErrorHandling_AssertFail();
      continue;
    }
    Sprite_SetAnim(button, MarkingButtonAnimID(k, mask));
  }
  // This dial resumes at the position the app remembers, while the box dial starts again from 0.
  d->scroll = (s32)BoxApp_GetMarkingsButtonsScrollOffset(d->boxAppMan);
}

// The panel layer's slide: true once it stands at its end.
BOOL Slide(DialSwitchAnim *a) {
  // Makes `frames` moves and lands on the next call at the exact endX, as the divided step may
  // fall short.
  if (a->frames > 0) {
    a->x += a->stepX;
    Bg_SetOffset(a->dial->bgConfig, LAYER_PANELS, BG_OP_SET_X, a->x >> 12);
    a->frames--;
    return FALSE;
  }
  Bg_SetOffset(a->dial->bgConfig, LAYER_PANELS, BG_OP_SET_X, a->endX);
  return TRUE;
}

void SetFade(DialSwitchAnim *a, s32 i) { G2S_ChangeBlendAlpha(a->dial->fadeA[i], a->dial->fadeB[i]); }

void SetContentOffset(DialSwitchAnim *a, s32 x) { Bg_SetOffset(a->dial->bgConfig, LAYER_CONTENT, BG_OP_SET_X, x); }

// Clearing animTask is what the pollers see as the end. Free also uses it to stop a task that is
// still running.
void FinishAnimTask(BoxDialGraphics *d) {
  if (d->animTask) SysTask_Done(d->animTask);
  d->animTask = nullptr;
}

// The fade-in closing the opening and the switch: at its end the tab is
// back on its still picture.
void FadeIn(DialSwitchAnim *a) {
  SetFade(a, a->blendIndex);
  // The index advances after it has been shown, so the last table entry, with the content at full
  // weight, is displayed before the task ends.
  if (++a->blendIndex < (s16)BOX_DIAL_FADE_STEPS) return;
  if (a->tabSprite) Sprite_SetAnim(a->tabSprite, 0);
  FinishAnimTask(a->dial);
}

// Without a tab sprite there is nothing to wait for, and the task goes on at once.
BOOL TabAnimating(const DialSwitchAnim *a) { return a->tabSprite && Sprite_IsAnimated(a->tabSprite); }

void DialSwitchAnim_OpenTask(SysTask *, void *param) {
  DialSwitchAnim *a = (DialSwitchAnim *)param;
  switch (a->state) {
    case 0:
      if (!TabAnimating(a)) a->state = 1;
      return;
    case 1:
      if (!Slide(a)) return;
      // The content gets weight 0 before state 2 moves it into place, so the jump of its layer is
      // not seen; FadeIn then brings it up.
      G2S_SetBlendAlpha(PLANE_CONTENT, PLANE_BACK, 0, 16);
      a->state = 2;
      return;
    case 2:
      // dialState is already the new dial, since SwitchDial sets it before starting the task.
      SetContentOffset(a, sDialContentXOffsets[a->dial->dialState]);
      a->blendIndex = 0;
      a->state = 3;
      return;
    default:
      return FadeIn(a);
  }
}

void DialSwitchAnim_CloseTask(SysTask *, void *param) {
  DialSwitchAnim *a = (DialSwitchAnim *)param;
  switch (a->state) {
    case 0:
      a->blendIndex = FADE_LAST;
      a->state = 1;
      [[fallthrough]];
    case 1:
      SetFade(a, --a->blendIndex);
      if (a->blendIndex > 0) return;
      // Moved away once its weight has reached 0; earlier, the jump would be visible.
      SetContentOffset(a, 0);
      a->state = 2;
      return;
    case 2:
      if (Slide(a)) a->state = 3;
      return;
    default:
      return FinishAnimTask(a->dial);
  }
}

// Fades the old content out, slides the panel and fades the new content in, with the content layer
// moved while its weight is 0.
void DialSwitchAnim_SwitchTask(SysTask *, void *param) {
  DialSwitchAnim *a = (DialSwitchAnim *)param;
  switch (a->state) {
    case 0:
      if (TabAnimating(a)) return;
      // The names may have left the blend set for their own plane, so the planes are chosen again,
      // starting with the old content fully shown.
      G2S_SetBlendAlpha(PLANE_CONTENT, PLANE_BACK, 16, 0);
      a->blendIndex = FADE_LAST;
      a->state = 1;
      return;
    case 1:
      SetFade(a, --a->blendIndex);
      if (a->blendIndex > 0) return;
      SetContentOffset(a, sDialContentXOffsets[a->dial->dialState]);
      a->state = 2;
      return;
    case 2:
      if (!Slide(a)) return;
      G2S_ChangeBlendAlpha(0, 16);
      a->state = 3;
      return;
    case 3:
      SetContentOffset(a, sDialContentXOffsets[a->dial->dialState]);
      a->blendIndex = 0;
      a->state = 4;
      return;
    default:
      return FadeIn(a);
  }
}

}  // namespace

BOOL BoxDialGraphics_Init(BoxDialGraphics **out, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                          SpriteList *list) {
  *out = nullptr;
  // TRUE with a null object is the normal result for compare mode; FALSE is kept for a failed
  // allocation.
  if (BoxApp_GetBoxMode(app) == BOX_MODE_COMPARE) return TRUE;
  BoxDialGraphics *d = (BoxDialGraphics *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(BoxDialGraphics));
  if (!d) return FALSE;
  std::memset(d, 0, sizeof *d);
  *out = d;
  d->boxGraphics = graphics;
  d->boxAppMan = app;
  d->bgConfig = bgConfig;
  d->spriteList = list;
  QVS_G2dInitImagePaletteProxy(&d->paletteProxy);
  d->nameText = String_Init(32, HEAP_BOX_GRAPHICS);
  d->namesWindow = Window_New(HEAP_BOX_GRAPHICS, 1);
  // A dial that is already open is taken over as it stands: LoadGraphics puts the panel at its end
  // position without a slide.
  d->dialState = app->dials.openDial;
  d->scroll = 0;
  InitFadeBlendTables(d);
  return TRUE;
}

void BoxDialGraphics_LoadGraphics(BoxDialGraphics *d, VARC *archive) {
  if (!d) return;
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, MEMBER_TILES, d->bgConfig, LAYER_BACK, 0, 0, TRUE,
                                          HEAP_BOX_GRAPHICS);
  // Counts the maps up and the layers down: 124 goes to layer 7, 125 to layer 6 and 126 to layer
  // 5.
  for (u32 i = 0; i < 3; i++)
    Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, MEMBER_CONTENT_MAP_FIRST + i, d->bgConfig, LAYER_BACK - i, 0, 0,
                                              TRUE, HEAP_BOX_GRAPHICS);
  Bg_ClearTilesRange(LAYER_NAMES, 32, 0, HEAP_BOX_GRAPHICS);
  Bg_ClearTilemap(d->bgConfig, LAYER_NAMES);
  Bg_SetOffset(d->bgConfig, LAYER_PANELS, BG_OP_SET_X, sDialPanelXOffsets[d->dialState] >> 12);
  if (d->namesWindow) {
    Window_Add(d->bgConfig, d->namesWindow, LAYER_NAMES, 0, 0, 32, 24, 2, 0);
    Window_FillTilemap(d->namesWindow, 0);
    Window_CopyToVRAM(d->namesWindow);
  }
  HideBoxNames(d);
  Graphics_LoadPaletteFromOpenVARC(archive, MEMBER_PALETTES, PAL_LOAD_SUB_BG, 0, 3 * 32, HEAP_BOX_GRAPHICS);
  LoadSpriteResources(d, archive);
  CreateTabSprites(d);
}

void BoxDialGraphics_SwitchDial(BoxDialGraphics *d) {
  if (!d) return;
  const s32 selected = d->boxAppMan->dials.openDial;
  // With nothing to change no task is started, and IsSwitchDone answers TRUE straight away.
  if (selected == d->dialState) return;
  DialSwitchAnim *a = &d->switchAnim;
  SysTaskFunc task;
  Sprite *tab = nullptr;
  if (selected == DIAL_NONE) {
    a->frames = 8;
    // Closing can follow either dial, so both sets of sprites are deleted; the one that is not
    // there is skipped by its null tests.
    DeleteThumbnailSprites(d);
    DeleteMarkingButtonSprites(d);
    HideBoxNames(d);
    task = DialSwitchAnim_CloseTask;
  } else {
    const BOOL fromNone = d->dialState == DIAL_NONE;
    a->frames = fromNone ? 8 : 16;
    task = fromNone ? DialSwitchAnim_OpenTask : DialSwitchAnim_SwitchTask;
    if (selected == DIAL_BOX) {
      DeleteMarkingButtonSprites(d);
    } else {
      DeleteThumbnailSprites(d);
      HideBoxNames(d);
    }
    tab = d->tabSprites[selected == DIAL_BOX ? 0 : 1];
  }
  // Must be set before the task starts, because the tasks look up the content offset through it.
  d->dialState = selected;
  a->dial = d;
  a->tabSprite = tab;
  a->x = Bg_GetXOffset(d->bgConfig, LAYER_PANELS) * FX_ONE;
  // Measured from where the layer stands now, in 20.12: 80 pixels in 8 frames would give 40960, or
  // 10 pixels a frame.
  a->stepX = (sDialPanelXOffsets[selected] - a->x) / (s32)a->frames;
  a->endX = sDialPanelXOffsets[selected] >> 12;
  a->state = 0;
  if (tab) Sprite_SetAnim(tab, 1);
  d->animTask = BoxGraphics_StartVBlankTask(task, a, 0);
}

BOOL BoxDialGraphics_IsSwitchDone(BoxDialGraphics *d) { return !d || d->animTask == nullptr; }

// Call it after IsSwitchDone, since the appearing items report through the same animTask as the
// switch.
void BoxDialGraphics_PopulateDial(BoxDialGraphics *d) {
  if (!d) return;
  if (d->dialState == DIAL_BOX) {
    CreateThumbnailSprites(d);
    BoxDialGraphics_StartThumbnailsAppear(d);
  } else if (d->dialState == DIAL_MARKINGS) {
    CreateMarkingButtonSprites(d);
    BoxDialGraphics_StartMarkingButtonsAppear(d);
  }
}

BOOL BoxDialGraphics_IsPopulateDone(BoxDialGraphics *d) {
  if (!d) return TRUE;
  if (d->animTask) return FALSE;
  // Names are drawn once the thumbnails have stopped. Each TRUE answer draws them again, so
  // polling should end with the first.
  if (d->dialState == DIAL_BOX) DrawBoxNames(d);
  return TRUE;
}

void BoxDialGraphics_RotateDial(BoxDialGraphics *d) {
  if (!d) return;
  if (d->dialState == DIAL_BOX) {
    // The names stand at fixed places and would not match moving thumbnails, so they are hidden
    // until IsRotateDone draws the new ones. The incoming thumbnails are loaded before the turn
    // that brings them into view.
    HideBoxNames(d);
    BoxDialGraphics_LoadIncomingThumbnails(d);
    BoxDialGraphics_StartThumbnailsRotate(d);
  } else if (d->dialState == DIAL_MARKINGS) {
    BoxDialGraphics_StartMarkingButtonsRotate(d);
  }
}

BOOL BoxDialGraphics_IsRotateDone(BoxDialGraphics *d) {
  if (!d) return TRUE;
  if (d->animTask) return FALSE;
  if (d->dialState == DIAL_BOX) {
    DrawBoxNames(d);
    BoxDialGraphics_UpdateThumbnailRotation(d);
  } else {
    BoxDialGraphics_UpdateMarkingButtonRotation(d);
  }
  return TRUE;
}

void BoxDialGraphics_UpdateMarkingButtons(BoxDialGraphics *d) {
  // The first button stands for the whole set: when it is missing, the markings dial is not
  // populated and there is nothing to refresh.
  if (!d || !d->buttonSprites[0]) return;
  const u32 mask = BoxApp_GetVrenSpriteTransparencyMask(d->boxAppMan);
  for (u32 k = 0; k < BOX_DIAL_BUTTONS; k++)
    if (d->buttonSprites[k]) Sprite_SetAnim(d->buttonSprites[k], MarkingButtonAnimID(k, mask));
}

void BoxDialGraphics_Free(BoxDialGraphics *d) {
  if (!d) return;
  // The task comes first, because it works on switchAnim inside the object that is freed below.
  FinishAnimTask(d);
  if (d->namesWindow) {
    // Init creates the window but LoadGraphics adds it, so it may not be in use if loading did not
    // take place.
    if (Window_IsInUse(d->namesWindow)) Window_Remove(d->namesWindow);
    Windows_Delete(d->namesWindow, 1);
  }
  for (void *block : {d->tabCellBlock, d->tabAnimBlock, d->buttonCellBlock, d->buttonAnimBlock, d->buttonCharBlock})
    if (block) Heap_Free(block);
  for (Sprite *tab : d->tabSprites)
    if (tab) Sprite_Delete(tab);
  if (d->nameText) String_Free(d->nameText);
  DeleteMarkingButtonSprites(d);
  DeleteThumbnailSprites(d);
  Heap_Free(d);
}

}  // namespace QZ_NS
