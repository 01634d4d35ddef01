// The area name sign: drawn into a window on main layer 3 and moved by
// that layer's vertical scroll, 4 pixels a frame in, a second held, 4 out.
// A name asked for while a sign is up follows once it has left.
#include "f/map_name_popup.h"

#include <cstring>

#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/services.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "g2d/g2d_data.h"

namespace QZ_NS {

namespace {

// The frame is 17 columns by 5 rows of 8 by 8 tiles, 85 in all. At 32 bytes a tile that is 2720
// bytes of picture data.
enum : u32 {
  LAYER = BG_LAYER_MAIN_0 + 3,
  STEP = 4,
  FRAME_TILES = 85,
  FRAME_COLUMNS = 17,
  TILE_BYTES = 32,
  NAME_ARCHIVE = 26,
  NAME_BANK = 433,
  NAME_CAPACITY = 22,
  NAME_Y = 16,
  NAME_COLOURS = 0x030200,  // letter 3, shadow 2, background 0
};

enum : u8 { IDLE = 0, SLIDING_IN = 1, SLIDING_OUT = 2, HOLDING = 3 };

} // namespace

struct MapNamePopUp {
  u32 active;
  u8 state;
  SysTask *task;
  // The layer's vertical scroll in pixels: 0 has the sign fully in view, MAP_NAME_POPUP_HIDDEN
  // fully out.
  s32 offset;
  u16 holdCounter;
  // A flag and not a queue: of several names asked for while a sign is up, the last one is shown.
  u32 pending;
  // May already belong to the next sign while the old one is still leaving; it is read when a name
  // is drawn.
  u32 textId;
  BgConfig *bgConfig;
  Window window;
  u8 textX;
  u8 windowType;
  MessageLoader *loader;
  String *name;
};

namespace {

// Forgets the task without ending it, so Hide ends it first. The window, loader, string and
// bgConfig are kept for the next sign.
void Reset(MapNamePopUp *p) {
  p->active = 0, p->state = IDLE, p->task = nullptr, p->offset = 0, p->holdCounter = 0, p->pending = 0;
  p->textId = 0;
}

void Scroll(MapNamePopUp *p) { Bg_SetOffset(p->bgConfig, LAYER, BG_OP_SET_Y, p->offset); }

// The frame of the window type with the 85 tiles laid 17 by 5; a member
// that isn't there or holds fewer tiles leaves the rest clear.
void DrawFrame(MapNamePopUp *p, s32 width) {
  p->textX = MapNamePopUp_TextX(width);
  G2dCharacterData *chars = nullptr;
  // Each window type has two members, tiles then palette: type 3 uses members 6 and 7.
  void *file = Graphics_GetCharData(MAP_NAME_FRAME_ARCHIVE, 2u * p->windowType, FALSE, &chars, HEAP_FIELD_MAP);
  Window_FillTilemap(&p->window, 0);
  if (file && chars && chars->pRawData) {
    // A short member limits the count: 1000 bytes hold 31 whole tiles, and the rest of the window
    // keeps the clear fill.
    const u32 tiles = chars->szByte / TILE_BYTES < FRAME_TILES ? chars->szByte / TILE_BYTES : FRAME_TILES;
    Bg_LoadTiles(p->bgConfig, LAYER, chars->pRawData, tiles * TILE_BYTES, MAP_NAME_FRAME_FIRST_TILE);
    Graphics_LoadPalette(MAP_NAME_FRAME_ARCHIVE, 2u * p->windowType + 1, PAL_LOAD_MAIN_BG, MAP_NAME_PALETTE * 32, 32,
                         HEAP_FIELD_MAP);
    const u8 *src = (const u8 *)chars->pRawData;
    // Tile 20 lands in column 3 of row 1, at pixel 24, 8.
    for (u32 i = 0; i < tiles; i++)
      Window_BlitBitmapRect(&p->window, src + i * TILE_BYTES, 0, 0, 8, 8, (u16)(i % FRAME_COLUMNS * 8),
                            (u16)(i / FRAME_COLUMNS * 8), 8, 8);
  }
  Window_CopyToVRAM(&p->window);
  // Freed after the blits, since they read the pixel data out of this file.
  if (file) Heap_Free(file);
}

// The stored name read, its frame drawn and the name printed over it.
void DrawName(MapNamePopUp *p) {
  // The string must be read before its width can be measured, and the frame drawn before the text,
  // because DrawFrame clears the window and sets textX.
  MessageLoader_GetString(p->loader, p->textId, p->name);
  DrawFrame(p, (s32)Font_CalcStringWidth(FONT_SYSTEM, p->name, 0));
  Text_AddPrinterWithParamsAndColor(&p->window, FONT_SYSTEM, p->name, p->textX, NAME_Y, TEXT_SPEED_INSTANT,
                                    NAME_COLOURS, nullptr);
}

void Animate(SysTask *, void *param) {
  auto *p = (MapNamePopUp *)param;
  switch (p->state) {
  case SLIDING_IN:
    // STEP is unsigned, so it is cast before subtracting: with an offset of 2 the unsigned result
    // would wrap to a huge number and the clamp to 0 would be missed.
    p->offset = p->offset - (s32)STEP > 0 ? p->offset - (s32)STEP : 0;
    Scroll(p);
    if (p->offset == 0) p->holdCounter = 0, p->state = HOLDING;
    break;
  case HOLDING:
    if (++p->holdCounter >= MAP_NAME_POPUP_HOLD) p->holdCounter = 0, p->state = SLIDING_OUT;
    break;
  case SLIDING_OUT:
    p->offset = p->offset + (s32)STEP < (s32)MAP_NAME_POPUP_HIDDEN ? p->offset + (s32)STEP : (s32)MAP_NAME_POPUP_HIDDEN;
    Scroll(p);
    if (p->offset < (s32)MAP_NAME_POPUP_HIDDEN) break;
    // The next name is drawn once the old sign is fully out, so the change of text isn't seen.
    if (p->pending) {
      p->pending = 0;
      DrawName(p);
      p->state = SLIDING_IN;
    } else {
      // Hide ends the very task that is running, so nothing may follow here that counts on another
      // frame.
      MapNamePopUp_Hide(p);
    }
    break;
  default: break;
  }
}

} // namespace

// The left margin that centres the name in a frame rounded up to whole tiles. Here g is 1 to 8,
// and extra is 0 when the width is a multiple of 8 and 1 otherwise. A width of 60 gives g 4, h 2,
// extra 1, x (72 + 8 - 60) / 2 = 10 and a result of 14; 64 gives 12. Positive widths give 12 to
// 15, others 4.
u8 MapNamePopUp_TextX(s32 width) {
  const s32 g = (width + 8) / 8 * 8 - width, h = g / 2;
  const s32 extra = h + 4 >= 8 ? 0 : ((8 - (h + 4)) * 2 + 7) / 8;
  const s32 x = width <= 0 ? 0 : (((width + 8) / 8 + extra) * 8 + 8 - width) / 2;
  return (u8)(x + 4);
}

MapNamePopUp *MapNamePopUp_Create(BgConfig *bgConfig) {
  auto *p = (MapNamePopUp *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapNamePopUp));
  if (!p) return nullptr;
  std::memset(p, 0, sizeof *p);
  p->name = String_Init(NAME_CAPACITY, HEAP_FIELD_MAP);
  Reset(p);
  p->bgConfig = bgConfig;
  Window_Add(bgConfig, &p->window, LAYER, 0, 0, 32, 5, MAP_NAME_PALETTE, MAP_NAME_WINDOW_TILES);
  p->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, NAME_ARCHIVE, NAME_BANK, HEAP_FIELD_MAP);
  return p;
}

void MapNamePopUp_Destroy(MapNamePopUp *popUp) {
  if (!popUp) return;
  // The task is ended first, as it holds this block as its parameter.
  if (popUp->task) SysTask_Done(popUp->task);
  if (popUp->loader) MessageLoader_Free(popUp->loader);
  Window_Remove(&popUp->window);
  if (popUp->name) String_Free(popUp->name);
  Heap_Free(popUp);
}

void MapNamePopUp_Show(void *popUp, u32 textId, u32 windowType) {
  auto *p = (MapNamePopUp *)popUp;
  if (!p) return;
  p->textId = textId;
  if (!p->active) {
    p->active = 1;
    // The layer is scrolled out before the name is drawn, so the sign doesn't flash up in place.
    p->offset = (s32)MAP_NAME_POPUP_HIDDEN;
    Scroll(p);
    p->task = SysTask_Start(Animate, p, 0);
    p->state = SLIDING_IN;
    p->windowType = (u8)windowType;
    DrawName(p);
    return;
  }
  // A sign still sliding in turns back from where it is. This also happens when the same name is
  // asked for again.
  if (p->state == SLIDING_IN || p->state == HOLDING) p->state = SLIDING_OUT, p->holdCounter = 0;
  else if (p->state != SLIDING_OUT) ErrorHandling_AssertFail();
  p->pending = 1;
  p->windowType = (u8)windowType;
}

// Takes the sign away at once, along with a waiting name. The window is cleared before the scroll
// returns to 0, or the old sign would jump back into view.
void MapNamePopUp_Hide(void *popUp) {
  auto *p = (MapNamePopUp *)popUp;
  if (!p) return;
  if (p->task) SysTask_Done(p->task);
  Window_FillTilemap(&p->window, 0);
  Window_CopyToVRAM(&p->window);
  p->offset = 0;
  Scroll(p);
  Reset(p);
}

void FieldSystem_RequestLocationName(FieldSystem *fieldSystem) {
  if (!fieldSystem->location || !fieldSystem->fieldMapWork) return;
  const u32 mapId = (u32)fieldSystem->location->mapId;
  const u32 window = MapHeader_GetMapLabelWindowID(mapId);
  // Label window 0 means the map has no sign, so the window types start at 1 and are passed on
  // less one: 3 becomes type 2, drawn from members 4 and 5.
  if (window == 0 || MapHeader_IsBuilding(mapId)) return;
  MapNamePopUp_Show(((FieldMapWork *)fieldSystem->fieldMapWork)->mapNamePopUp, MapHeader_GetMapLabelTextID(mapId),
                    window - 1);
}

} // namespace QZ_NS
