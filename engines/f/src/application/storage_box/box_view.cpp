// The storage box's view of the shown box: the wallpaper with the box's
// name on main layer 3, one icon for each stored creature, the sideways
// scroll to another box, the wallpaper's change through white, the
// release of a box icon and the icons' marks.
#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/window.h"
#include "g2d/g2d_data.h"
#include "gx/gx_load.h"

#include "host/asset.h"

namespace QZ_NS {

// One row for each wallpaper: member 0 is the tilemap, 1 the tiles and 2 the palette, as the three
// load functions below use them.
QZ_MACHDATA static u8 sWallpaperVarcMembers[BOX_WALLPAPERS][3];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sWallpaperVarcMembers", sWallpaperVarcMembers, "u8*3")
QZ_MACHDATA static u16 sPagePlttSlot[2];
// The background palette slot of each of the two pages. Separate slots let the old and the new box
// keep their own colours while both are on screen.
QZ_ASSET(QZ_GAME_CODE, "storage_box_sPagePlttSlot", sPagePlttSlot, "u16")
QZ_MACHDATA static u16 sMirroredBoxPos[BOX_SLOTS];
// Gives each slot its place in the drawing order; LIST_PRIORITY_BASE is added to make the icon's
// list priority.
QZ_ASSET(QZ_GAME_CODE, "storage_box_sMirroredBoxPos", sMirroredBoxPos, "u16")

// The stored wallpaper as the view draws it: numbers the table has no
// picture for draw the first one.
u32 BoxView_DrawnWallpaper(u32 w) { return (w <= 15 || (w >= 24 && w < BOX_WALLPAPERS)) ? w : 0; }

namespace {

constexpr FX_fx32 FX_ONE = 4096;

// Several of these hang together and have to change together: PAGE_TILES is 21 * 20 picture tiles,
// BOX_WIDTH is 23 columns of 8 pixels, and PAGE_UNITS is 30 icons of 16 units.
enum : u32 {
  LAYER = 3,
  PAGE_TILES = 420,
  BOX_COLUMNS = 23,
  PICTURE_COLUMNS = 21,
  PICTURE_ROWS = 20,
  MAP_ROWS = 24,
  BOX_WIDTH = 184,
  SCROLL_FRAMES = 30,
  GRID_X = 112,
  GRID_Y = 40,
  GRID_STEP = 24,
  ICON_BG_PRIORITY = 2,
  LIST_PRIORITY_BASE = 11,
  ICON_UNIT_BASE = 88,
  PAGE_UNITS = 480,
  ICON_UNITS = 16,
  NAME_WINDOW_WIDTH = 21,
  NAME_WINDOW_HEIGHT = 4,
  NAME_CENTRE = 84,
  NAME_Y = 13,
  WHITE = 0x7FFF,
  FLASH_WAIT = 2,
  SCREEN_HEADER = 12,
};

// State of one fade, allocated by StartFlash and owned by its task until the end. The levels index
// view->whitenedPalettes, wait counts the calls left before the next level, and paletteByte is the
// byte offset of the page's palette.
struct FlashParams {
  BoxView *view;
  u16 level;
  u16 target;
  s16 direction;
  u16 wait;
  u32 paletteByte;
};

// Where one page's wallpaper goes: its first tile, its leftmost map column and its palette slot.
struct Placement {
  u32 tileOffset;
  u32 column;
  u32 paletteSlot;
};

// State of the wallpaper reload, kept between calls of ReloadTask. Being shared by the whole
// program, it allows one reload at a time.
QZ_MACHBSS u32 sWallpaperReloadStep;
QZ_MACHBSS Placement sReloadPlacement;
QZ_MACHBSS const BoxCustomization *sReloadCustomization;

u32 WallpaperOf(const BoxCustomization *c) { return BoxView_DrawnWallpaper(c->wallpaper); }

// Direction 0 gives the page on screen; 1 or -1 gives the other page, 23 columns to the right or
// left on a map that wraps at 64. From column 11, direction 1 gives 34 and direction -1 gives 52.
// BoxView_StartScroll later makes the same column and page the current ones.
Placement Layout(const BoxView *view, s32 direction) {
  const u32 page = direction == 0 ? view->page : view->page ^ 1u;
  Placement p;
  p.tileOffset = PAGE_TILES * page;
  p.column = direction == 0 ? view->wallpaperColumn : (u32)(view->wallpaperColumn + BOX_COLUMNS * direction) & 63;
  p.paletteSlot = sPagePlttSlot[page];
  return p;
}

// The slot's x in pixels: with no offset, column 0 is at 112 and column 5 at 232.
s32 GridX(const BoxView *view, u32 column) { return view->xOffset + (s32)GRID_X + (s32)GRID_STEP * (s32)column; }
s32 GridY(u32 row) { return (s32)GRID_Y + (s32)GRID_STEP * (s32)row; }
// Each page has its own block of units, so icons of two boxes can be present together. Page 1,
// position 2 gives 88 + 480 + 32 = 600.
u32 IconUnit(u32 page, u32 position) { return ICON_UNIT_BASE + PAGE_UNITS * page + ICON_UNITS * position; }

BoxVoskel *CreatureAt(BoxView *view, u32 box, u32 position) {
  return PCBoxes_GetBoxVrenAt(BoxApp_GetPCBoxes(view->boxApp), box, position);
}

// The wallpaper's colours and their whitened levels; loaded at once when asked.
void LoadPalette(BoxView *view, VARC *archive, u32 wallpaper, const Placement &p, BOOL loadNow) {
  G2dPaletteData *palette = nullptr;
  void *file = Graphics_GetPlttDataFromOpenVARC(archive, sWallpaperVarcMembers[wallpaper][2], &palette, HEAP_BOX_GRAPHICS);
  if (!file) return;
  // Sixteen colours of two bytes each are read below, so a palette under 32 bytes is passed over.
  if (palette && palette->szByte >= 32) {
    const u16 *colours = (const u16 *)palette->pRawData;
    if (loadNow) Bg_LoadPalette(LAYER, colours, 32, (u16)(p.paletteSlot * 32));
    // The blend weight goes up by 2 a level, starting from 0. The levels are worked out even when
    // nothing is loaded, because the fades read them later.
    for (u32 k = 0; k < BOX_WHITENED_LEVELS; k++)
      BoxGraphics_BlendPltt(colours, view->whitenedPalettes[k], 16, WHITE, 2 * k);
  }
  Heap_Free(file);
}

// The box's name centred in the wallpaper's top band, printed into its tiles.
void PrintName(BoxView *view, G2dCharacterData *chars, const BoxCustomization *c) {
  // The band is 21 * 4 tiles of 32 bytes, 2688 bytes in all. It is taken from the start of the
  // picture's tiles, which relies on those tiles lying in the window's own order.
  const u32 bandBytes = NAME_WINDOW_WIDTH * NAME_WINDOW_HEIGHT * 32;
  if (chars->szByte < bandBytes || !c->name) return;
  Window window;
  Window_Init(&window);
  Window_AddToTopLeftCorner(view->bgConfig, &window, NAME_WINDOW_WIDTH, NAME_WINDOW_HEIGHT, 0, 0);
  if (!window.pixels) return;  // the tiles go without the name
  // The wallpaper's tiles are copied in first so that the name is printed over the picture, not
  // over an empty window.
  std::memcpy(window.pixels, chars->pRawData, bandBytes);
  const u32 width = Font_CalcStringWidth(0, c->name, 0);
  // Half the width is taken from the middle of the 168-pixel band: a name 60 pixels wide starts at
  // 54. One wider than 168 would start left of the window, so it is held at 0.
  const s32 x = (s32)NAME_CENTRE - (s32)(width / 2);
  Text_AddPrinterWithParamsAndColor(&window, 0, c->name, (u32)(x < 0 ? 0 : x), NAME_Y, TEXT_SPEED_NO_TRANSFER, 0x020100,
                                    nullptr);
  // The printed band goes back into the loaded file's data, and LoadTiles then sends it along with
  // the rest of the picture.
  std::memcpy(chars->pRawData, window.pixels, bandBytes);
  Window_Remove(&window);
}

void LoadTiles(BoxView *view, VARC *archive, u32 wallpaper, const Placement &p, const BoxCustomization *c) {
  G2dCharacterData *chars = nullptr;
  void *file =
      Graphics_GetCharDataFromOpenVARC(archive, sWallpaperVarcMembers[wallpaper][1], TRUE, &chars, HEAP_BOX_GRAPHICS);
  if (!file) return;
  if (chars) {
    // The name has to be in the tiles before they are loaded, as it has no layer or window of its
    // own on screen.
    PrintName(view, chars, c);
    Bg_LoadTiles(view->bgConfig, LAYER, chars->pRawData, chars->szByte, p.tileOffset);
  }
  Heap_Free(file);
}

// The 64-column map is stored as two blocks of 32 by 32 entries, one after the other. Column 34,
// row 2 is entry 1024 + 64 + 2 = 1090.
u32 MapIndex(u32 column, u32 row) { return (column >= 32 ? 1024 : 0) + row * 32 + (column & 31); }

void LoadTilemap(BoxView *view, VARC *archive, u32 wallpaper, const Placement &p) {
  void *screen = nullptr;
  void *file =
      Graphics_GetScrnDataFromOpenVARC(archive, sWallpaperVarcMembers[wallpaper][0], TRUE, &screen, HEAP_BOX_GRAPHICS);
  if (!file) return;
  u16 *map = (u16 *)Bg_GetTilemapBuffer(view->bgConfig, LAYER);
  u32 blockSize = 0, size = 0;
  if (screen) {
    // The block's size stands 4 bytes before the screen data and the map's size 8 bytes into it.
    // Both are checked below, so a short file isn't read past its end.
    std::memcpy(&blockSize, (u8 *)screen - 4, 4);
    std::memcpy(&size, (u8 *)screen + 8, 4);
  }
  const u32 need = PICTURE_ROWS * PICTURE_COLUMNS * 2;
  // A screen too short for the picture, or a layer without its whole map,
  // leaves the map as it was.
  if (map && screen && size >= need && blockSize >= 8 + SCREEN_HEADER + need &&
      view->bgConfig->layers[LAYER].bufferSize >= 64 * 32 * 2) {
    const u16 *source = (const u16 *)((u8 *)screen + SCREEN_HEADER);
    const u16 blank = (u16)(p.tileOffset | (p.paletteSlot << 12));
    u32 column = p.column;
    // Covers 23 columns by 24 rows, more than the picture's 21 by 20, so the gap between boxes and
    // the rows below are overwritten as well. The column wraps: starting at 52 it runs to 63 and
    // goes on from 0 to 10.
    for (u32 c = 0; c < BOX_COLUMNS; c++, column = (column + 1) & 63)
      for (u32 row = 0; row < MAP_ROWS; row++) {
        u16 entry = blank;
        if (c < PICTURE_COLUMNS && row < PICTURE_ROWS) {
          const u16 s = source[row * PICTURE_COLUMNS + c];
          // Moves the tile number to this page's tiles, keeps the two flip bits and replaces the
          // palette. With page 1 and palette slot 3, 0x0405 becomes 0x35A9: tile 5 + 420, flip bit
          // 0x0400, slot 3 in the top four bits.
          entry = (u16)((((s & 0x3FF) + p.tileOffset) & 0x3FF) | (s & 0x0C00) | (p.paletteSlot << 12));
        }
        map[MapIndex(column, row)] = entry;
      }
    Bg_CopyTilemapBufferToVRAM(view->bgConfig, LAYER);
  }
  Heap_Free(file);
}

// With computeOnly just the whitened levels are worked out and the screen isn't touched. Otherwise
// map and tiles are loaded too, and loadPalette decides whether the colours go out at once.
void ShowWallpaper(BoxView *view, const BoxCustomization *c, const Placement &p, BOOL loadPalette, BOOL computeOnly) {
  VARC *archive = VARC_ctor(BOX_ARCHIVE, HEAP_BOX_GRAPHICS);
  if (!archive) return;
  const u32 w = WallpaperOf(c);
  if (computeOnly) {
    LoadPalette(view, archive, w, p, FALSE);
  } else {
    LoadPalette(view, archive, w, p, loadPalette);
    LoadTilemap(view, archive, w, p);
    LoadTiles(view, archive, w, p, c);
  }
  VARC_dtor(archive);
}

void CreateIcon(BoxView *view, u32 box, u32 page, u32 position, s32 x) {
  BoxVoskel *creature = CreatureAt(view, box, position);
  VrenIconHelper_CreateIcon(view->iconHelper, creature, x, GridY(position / 6), ICON_BG_PRIORITY,
                            sMirroredBoxPos[position] + LIST_PRIORITY_BASE, IconUnit(page, position),
                            &view->icons[page][position]);
}

void CreateAllIcons(BoxView *view, u32 box, s32 direction) {
  for (u32 n = 0; n < BOX_SLOTS; n++) {
    BoxVoskel *creature = CreatureAt(view, box, n);
    if (creature && BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr))
      CreateIcon(view, box, view->page, n, GridX(view, n % 6) + (s32)BOX_WIDTH * direction);
  }
}

// Makes the icons of one incoming column from the files BoxView_StartScroll has already read, so
// no file is read during the scroll. Slots that have a sprite are passed over, which lets the
// caller ask for the same column on every step.
void CreateColumnIcons(BoxView *view, u32 column, s32 x) {
  for (u32 row = 0; row < 5; row++) {
    const u32 n = row * 6 + column;
    VrenIcon *icon = &view->icons[view->scrollPage][n];
    BoxVoskel *creature = CreatureAt(view, (u32)view->scrollBoxId, n);
    if (icon->sprite || !creature || !BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES_EXISTS, nullptr)) continue;
    VrenIconHelper_CreateIconFromTiles(view->iconHelper, creature, view->iconSpecies[n], view->iconFileIds[n],
                                       view->iconFiles[n], x, GridY(row), ICON_BG_PRIORITY,
                                       sMirroredBoxPos[n] + LIST_PRIORITY_BASE, IconUnit(view->scrollPage, n), icon);
  }
}

// Compares whole pixels, and both borders count as outside: with no offset, 73 to 271 is inside.
BOOL Inside(const BoxView *view, FX_fx32 x) {
  const s32 px = x / FX_ONE;
  return px > view->visibleLeft && px < view->visibleRight;
}

// Only x changes; the rest of the position is read back from the sprite.
void MoveIcon(VrenIcon *icon, FX_fx32 x) {
  if (!icon->sprite) return;
  VEC_Vec at = *Sprite_GetPosition(icon->sprite);
  at.x = x;
  Sprite_SetPosition(icon->sprite, &at);
}

// The VBlank half of the scroll: it shows positions that ScrollTask has prepared, two frames at a
// time. BoxView_StartScroll has already swapped the pages, so view->page is the incoming one here.
void ScrollVBlankTask(SysTask *task, void *param) {
  BoxView *view = (BoxView *)param;
  const u32 incoming = view->page;
  if (view->scrollFramesLeft > 0) {
    if (view->scrollFramesUsed >= 2) return;  // the normal half hasn't prepared the next two yet
    for (u32 n = 0; n < BOX_SLOTS; n++) {
      MoveIcon(&view->icons[view->prevPage][n], view->outgoingX[view->scrollFramesUsed][n % 6]);
      MoveIcon(&view->icons[incoming][n], view->incomingX[view->scrollFramesUsed][n % 6]);
    }
    view->scrollFramesUsed++;
    view->bgXOffset = (view->scrollPos / FX_ONE) & 511;
    view->scrollPos += view->scrollStep;
    Bg_SetOffset(view->bgConfig, LAYER, BG_OP_SET_X, view->bgXOffset);
    view->scrollFramesLeft--;
    return;
  }
  // Thirty steps don't add up exactly: 184 * 4096 / 30 is cut to 25122, and the last shown offset
  // lacks one step as well. The layer and the icons are therefore put on their exact final places.
  Bg_SetOffset(view->bgConfig, LAYER, BG_OP_SET_X, view->scrollTargetX);
  for (u32 n = 0; n < BOX_SLOTS; n++) {
    VrenIcon *icon = &view->icons[incoming][n];
    if (!icon->sprite) continue;
    const VEC_Vec at = {GridX(view, n % 6) * FX_ONE, GridY(n / 6) * FX_ONE, 0};
    Sprite_SetPosition(icon->sprite, &at);
  }
  SysTask_Done(task);
}

// Prepares the next two frames for the VBlank half. An outgoing column is deleted only if the last
// position shown was already outside, so this test has to come before the positions are
// overwritten.
void StepIconScroll(BoxView *view) {
  for (u32 i = 0; i < 6; i++) {
    if (!Inside(view, view->outgoingX[1][i]))
      for (u32 row = 0; row < 5; row++) {
        VrenIcon *icon = &view->icons[view->prevPage][row * 6 + i];
        if (icon->sprite) Sprite_Delete(icon->sprite);
        icon->sprite = nullptr;
      }
    // Icons move against the layer: the layer's offset grows by the step while the icons' x
    // shrinks by it. Each pair continues from the second entry of the pair before.
    view->outgoingX[0][i] = view->outgoingX[1][i] - view->scrollStep;
    view->outgoingX[1][i] = view->outgoingX[0][i] - view->scrollStep;
    view->incomingX[0][i] = view->incomingX[1][i] - view->scrollStep;
    view->incomingX[1][i] = view->incomingX[0][i] - view->scrollStep;
    // Looks at the later of the two prepared frames, so a column gets its sprites by the time it
    // comes into view.
    if (Inside(view, view->incomingX[1][i])) CreateColumnIcons(view, i, view->incomingX[1][i] / FX_ONE);
  }
}

// The main half of the scroll: it refills the two prepared frames once both are used. When no
// frames are left it takes over the target offset and the new box number and reports the scroll as
// done.
void ScrollTask(SysTask *task, void *param) {
  BoxView *view = (BoxView *)param;
  if (view->scrollFramesLeft == 0) {
    view->bgXOffset = view->scrollTargetX;
    view->boxId = (u8)BoxApp_GetCurrentBox(view->boxApp);
    SysTask_Done(task);
    view->scrollDone = 1;
    return;
  }
  if (view->scrollFramesUsed == 2) {
    StepIconScroll(view);
    view->scrollFramesUsed = 0;
  }
}

// Handed to BoxGraphics_DeferFree with the view as its argument; clears the flag that
// BoxView_IsWallpaperChangeDone waits for.
void EndFlash(void *argument) { ((BoxView *)argument)->wallpaperTaskActive = 0; }

// Moves one level every third call, as two calls go by in waiting. The parameters are passed on to
// be freed later, not freed in this VBlank task.
void FlashTask(SysTask *task, void *param) {
  FlashParams *f = (FlashParams *)param;
  if (f->wait > 0) {
    f->wait--;
    return;
  }
  if (f->level == f->target) {
    BoxGraphics_DeferFree(f, EndFlash, f->view);
    SysTask_Done(task);
    return;
  }
  f->level = (u16)(f->level + f->direction);
  GX_LoadBGPltt(f->view->whitenedPalettes[f->level], f->paletteByte, 32);
  f->wait = FLASH_WAIT;
}

// Runs up or down depending on which end is higher. If the memory or the task isn't to be had, the
// active flag isn't set, and the wallpaper change goes on without this fade.
void StartFlash(BoxView *view, u32 from, u32 to) {
  FlashParams *f = (FlashParams *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(FlashParams));
  if (!f) return;
  *f = {view, (u16)from, (u16)to, (s16)(to > from ? 1 : -1), FLASH_WAIT, sPagePlttSlot[view->page] * 32u};
  if (BoxGraphics_StartVBlankTask(FlashTask, f, 0))
    view->wallpaperTaskActive = 1;
  else
    Heap_Free(f);
}

// Spreads the new wallpaper over several calls: colours first, then map and tiles, then the end
// flag.
void ReloadTask(SysTask *task, void *param) {
  BoxView *view = (BoxView *)param;
  switch (sWallpaperReloadStep) {
    case 0:
      sReloadPlacement = Layout(view, 0);
      sReloadCustomization = BoxApp_GetBoxCustomization(view->boxApp);
      // Works out the new wallpaper's whitened levels without loading its colours, so the page
      // stays at the whitened level while the picture is replaced. The fade back then reads the
      // new levels.
      ShowWallpaper(view, sReloadCustomization, sReloadPlacement, FALSE, TRUE);
      sWallpaperReloadStep = 1;
      break;
    case 1: {
      VARC *archive = VARC_ctor(BOX_ARCHIVE, HEAP_BOX_GRAPHICS);
      if (archive) {
        const u32 w = WallpaperOf(sReloadCustomization);
        LoadTilemap(view, archive, w, sReloadPlacement);
        LoadTiles(view, archive, w, sReloadPlacement, sReloadCustomization);
        VARC_dtor(archive);
      }
      sWallpaperReloadStep = 2;
      break;
    }
    default:
      view->wallpaperTaskActive = 0;
      sWallpaperReloadStep = 0;
      SysTask_Done(task);
      break;
  }
}

}  // namespace

// Clears the whole view first, so the helper, offset and pointers have to be set after that. The
// visible range moves with the compare mode's offset, as the icon grid does.
BOOL BoxView_Init(BoxView *view, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig) {
  std::memset(view, 0, sizeof *view);
  view->boxId = (u8)BoxApp_GetCurrentBox(app);
  view->wallpaperColumn = 11;
  view->page = 0;
  view->xOffset = BoxGraphics_GetCompareModeXOffset(graphics);
  view->visibleLeft = view->xOffset + 72;
  view->visibleRight = view->xOffset + 272;
  view->iconHelper = BoxGraphics_GetVrenIconHelper(graphics);
  VrenIconHelper_InitIcons(view->iconHelper, view->icons[0], BOX_SLOTS);
  VrenIconHelper_InitIcons(view->iconHelper, view->icons[1], BOX_SLOTS);
  view->bgConfig = bgConfig;
  view->boxApp = app;
  view->graphics = graphics;
  return TRUE;
}

// Both pages are cleared, since either may hold icons.
void BoxView_Free(BoxView *view) {
  VrenIconHelper_DeleteIcons(view->iconHelper, view->icons[0], BOX_SLOTS);
  VrenIconHelper_DeleteIcons(view->iconHelper, view->icons[1], BOX_SLOTS);
}

// Lowering the layer's offset moves the picture right, in step with GridX, which adds the same
// xOffset. The fill covers the whole 64 by 32 map, so it has to come before a wallpaper is drawn.
void BoxView_InitBgScroll(BoxView *view) {
  view->bgXOffset = (Bg_GetXOffset(view->bgConfig, LAYER) - view->xOffset) & 511;
  Bg_SetOffset(view->bgConfig, LAYER, BG_OP_SET_X, view->bgXOffset);
  Bg_FillTilemapRect(view->bgConfig, LAYER, 24, 0, 0, 64, 32, 9);
}

// Direction 0 with the palette loaded draws the current box complete with icons. For a
// neighbouring box only the wallpaper is prepared on the other page; its icons come in by columns
// during the scroll. Such a call belongs before BoxView_StartScroll, which swaps the pages.
void BoxView_Show(BoxView *view, const BoxCustomization *customization, s32 direction, BOOL loadPaletteNow) {
  const Placement p = Layout(view, direction);
  ShowWallpaper(view, customization, p, loadPaletteNow, FALSE);
  if (direction == 0 && loadPaletteNow) CreateAllIcons(view, customization->boxId, 0);
}

// Makes the other page current, reads the new box's icon files and starts the two halves of the
// scroll. The files are read for all occupied slots up front, so the moving frames only have to
// make sprites.
void BoxView_StartScroll(BoxView *view, const BoxCustomization *customization, s32 direction) {
  const s32 x = Bg_GetXOffset(view->bgConfig, LAYER);
  view->scrollPos = (x & 511) * FX_ONE;
  view->scrollStep = (s32)BOX_WIDTH * direction * FX_ONE / (s32)SCROLL_FRAMES;
  view->scrollTargetX = (x + (s32)BOX_WIDTH * direction) & 511;
  view->scrollFramesLeft = SCROLL_FRAMES;
  view->prevPage = view->page;
  view->wallpaperColumn = (u8)((view->wallpaperColumn + BOX_COLUMNS * direction) & 63);
  view->page ^= 1;
  for (u32 n = 0; n < BOX_SLOTS; n++) {
    BoxVoskel *creature = CreatureAt(view, customization->boxId, n);
    const u32 species = creature ? BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr) : 0;
    view->iconSpecies[n] = (u16)species;
    if (!species) continue;
    view->iconFileIds[n] = (u16)BoxVoskel_IconSpriteIndex(creature);
    VrenIconHelper_ReadIconData(view->iconHelper, view->iconFiles[n], view->iconFileIds[n], VREN_ICON_FILE_READ);
  }
  view->scrollBoxId = customization->boxId;
  view->scrollPage = view->page;
  // The outgoing icons start on the grid and the incoming ones 184 pixels further along. For
  // direction 1, incoming column 0 starts at 112 + 184 = 296, beyond the right border at 272.
  for (u32 i = 0; i < 6; i++) {
    view->outgoingX[0][i] = GridX(view, i) * FX_ONE;
    view->outgoingX[1][i] = view->outgoingX[0][i] - view->scrollStep;
    view->incomingX[0][i] = (GridX(view, i) + (s32)BOX_WIDTH * direction) * FX_ONE;
    view->incomingX[1][i] = view->incomingX[0][i] - view->scrollStep;
    if (Inside(view, view->incomingX[1][i])) CreateColumnIcons(view, i, view->incomingX[1][i] / FX_ONE);
  }
  // Entry 0 is where the icons already stand, so it counts as used and the first VBlank shows
  // entry 1.
  view->scrollFramesUsed = 1;
  view->scrollDone = 0;
  SysTask_Start(ScrollTask, view, 0);
  BoxGraphics_StartVBlankTask(ScrollVBlankTask, view, 1);
}

BOOL BoxView_IsScrollDone(BoxView *view) { return view->scrollDone; }

// Starts the fade to white. The later stages are moved on by BoxView_IsWallpaperChangeDone, so the
// caller has to keep polling it.
void BoxView_StartWallpaperChange(BoxView *view) {
  view->wallpaperChangeStep = 0;
  StartFlash(view, 0, BOX_WHITENED_LEVELS - 1);
}

// Moves the change on by at most one stage a call: wait for white, start the reload, wait for it,
// fade back, wait for the end.
BOOL BoxView_IsWallpaperChangeDone(BoxView *view) {
  switch (view->wallpaperChangeStep) {
    case 0:
      if (!view->wallpaperTaskActive) view->wallpaperChangeStep = 1;
      return FALSE;
    case 1:
      // If the task can't be started the flag is 0, and the next stage passes at once instead of
      // waiting for good.
      view->wallpaperTaskActive = SysTask_ExecuteAfterVBlank(ReloadTask, view, 0) != nullptr;
      sWallpaperReloadStep = 0;
      view->wallpaperChangeStep = 2;
      return FALSE;
    case 2:
      if (!view->wallpaperTaskActive) view->wallpaperChangeStep = 3;
      return FALSE;
    case 3:
      StartFlash(view, BOX_WHITENED_LEVELS - 1, 0);
      view->wallpaperChangeStep = 4;
      return FALSE;
    default:
      return !view->wallpaperTaskActive;
  }
}

void BoxView_StartReleaseVrenAnimation(BoxView *view, u32 position) {
  view->releasePos = (u16)(position % BOX_SLOTS);
  view->releaseStep = 0;
  VrenIconHelper_SetIconAnim(view->iconHelper, &view->icons[view->page][view->releasePos], 1);
}

// Waits for the icon's animation and then for the release check. A released icon is deleted; one
// that comes back plays animation 2, and the answer is TRUE only when that has ended.
BOOL BoxView_IsReleaseVrenAnimationDone(BoxView *view) {
  VrenIcon *icon = &view->icons[view->page][view->releasePos];
  if (view->releaseStep == 0) {
    if (!VrenIconHelper_IsIconAnimDone(view->iconHelper, icon)) return FALSE;
    BoxAppMan *appMan = BoxGraphics_GetBoxAppMan(view->graphics);
    if (!BoxAppMan_HasCheckedCanReleaseVren(appMan)) return FALSE;
    if (BoxAppMan_CanReleaseVren(appMan)) {
      VrenIconHelper_DeleteIcons(view->iconHelper, icon, 1);
      return TRUE;
    }
    VrenIconHelper_SetIconAnim(view->iconHelper, icon, 2);
    view->releaseStep = 1;
    return FALSE;
  }
  return VrenIconHelper_IsIconAnimDone(view->iconHelper, icon);
}

// The sprite passes to the destination. The box's own entry is therefore initialised rather than
// deleted, as a delete would take away the sprite now in use.
void BoxView_PickUpIcon(BoxView *view, u32 position, u32 unit, VrenIcon *destination) {
  VrenIcon *icon = &view->icons[view->page][position % BOX_SLOTS];
  VrenIcon_Copy(icon, destination, 1);
  VrenIconHelper_MoveIconTiles(view->iconHelper, destination, unit);
  VrenIconHelper_InitIcons(view->iconHelper, icon, 1);
}

// The icon takes on what belongs to its new slot: the slot's tile units and its place in the
// drawing order. The shading of a multiple selection is taken off.
void BoxView_PlaceDownIcon(BoxView *view, u32 position, VrenIcon *source) {
  const u32 n = position % BOX_SLOTS;
  VrenIcon *icon = &view->icons[view->page][n];
  VrenIcon_Copy(source, icon, 1);
  VrenIconHelper_SetMultiSelectShading(view->iconHelper, icon, FALSE);
  VrenIconHelper_MoveIconTiles(view->iconHelper, icon, IconUnit(view->page, n));
  if (icon->sprite) BoxGraphics_SetSpritePriority(icon->sprite, sMirroredBoxPos[n] + LIST_PRIORITY_BASE);
  VrenIconHelper_UpdateIconForm(view->iconHelper, icon, TRUE);
}

VrenIcon *BoxView_GetIcon(BoxView *view, u32 position) { return &view->icons[view->page][position % BOX_SLOTS]; }

// Adds icons only where a creature is stored and no sprite exists, so icons already shown stay as
// they are.
void BoxView_CreateMissingIcons(BoxView *view) {
  const u32 box = PCBoxes_GetCurrentBoxID(BoxApp_GetPCBoxes(view->boxApp));
  for (u32 n = 0; n < BOX_SLOTS; n++) {
    BoxVoskel *creature = CreatureAt(view, box, n);
    if (view->icons[view->page][n].sprite || !creature ||
        !BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES_EXISTS, nullptr))
      continue;
    CreateIcon(view, box, view->page, n, GridX(view, n % 6));
  }
}

void BoxView_UpdateMarkingsTransparency(BoxView *view) {
  const u32 mask = BoxApp_GetVrenSpriteTransparencyMask(view->boxApp);
  for (VrenIcon &icon : view->icons[view->page])
    if (icon.sprite) VrenIconHelper_UpdateTransparency(view->iconHelper, &icon, mask);
}

// The item is set first, so the transparency and form updates that follow work with the new one.
void BoxView_UpdateHeldItemIcon(BoxView *view, u32 position, u16 item) {
  VrenIcon *icon = &view->icons[view->page][position % BOX_SLOTS];
  if (!icon->sprite) return;
  VrenIconHelper_SetHeldItem(view->iconHelper, icon, item);
  VrenIconHelper_UpdateTransparency(view->iconHelper, icon, BoxApp_GetVrenSpriteTransparencyMask(view->boxApp));
  VrenIconHelper_UpdateIconForm(view->iconHelper, icon, TRUE);
}

void BoxView_UpdateMarkingsIcon(BoxView *view) {
  VrenIcon *icon = &view->icons[view->page][BoxApp_GetCursorBoxPosition(view->boxApp) % BOX_SLOTS];
  if (icon->sprite)
    VrenIconHelper_SetMarkings(view->iconHelper, icon, (u16)BoxApp_GetPreviewedVrenMarkings(view->boxApp));
}

// The borders belong to the selection. Icons outside are set to unshaded too, so a selection that
// shrinks leaves no shading behind: slot 20, at column 2 and row 3, loses it once bottom drops to
// 2.
void BoxView_ApplyMultiSelectVrenShading(BoxView *view) {
  u32 left, right, top, bottom;
  BoxApp_GetMultiSelectBoundingBox(view->boxApp, &left, &right, &top, &bottom);
  for (u32 n = 0; n < BOX_SLOTS; n++) {
    VrenIcon *icon = &view->icons[view->page][n];
    if (!icon->sprite) continue;
    const u32 c = n % 6, r = n / 6;
    VrenIconHelper_SetMultiSelectShading(view->iconHelper, icon, left <= c && c <= right && top <= r && r <= bottom);
  }
}

void BoxView_ClearMultiSelectShading(BoxView *view) {
  for (VrenIcon &icon : view->icons[view->page])
    if (icon.sprite) VrenIconHelper_SetMultiSelectShading(view->iconHelper, &icon, FALSE);
}

}  // namespace QZ_NS
