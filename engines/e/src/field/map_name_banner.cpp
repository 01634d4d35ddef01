// The banner with the area's icon and name that slides down from the top
// edge on entering an outdoor area, holds a second and slides back up,
// one step a frame on layer 3. A name arriving meanwhile waits for the
// slide out and then slides in.
#include "e/map_name_banner.h"

#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/font.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/msg_data.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/text_printer.h"
#include "e/window.h"

namespace QZ_NS {

struct FieldDrawMapNameInfo {
  BOOL active;
  u8 state;
  SysTask *task;
  // The layer's vertical scroll: 0 shows the banner in full, HIDDEN has it above the top edge.
  s32 offset;
  u16 hold;
  // Set while a new name waits; mapSec and icon then already belong to that name, not to the one
  // on screen.
  BOOL pending;
  u32 mapSec;
  BgConfig *bgConfig;
  Window window;
  u8 textX;
  u8 icon;
  G2dCharacterData *chars;
  void *charFile;
  MsgData *names;
  String *name;
};

namespace {
constexpr u8 LAYER = 3, PALETTE = 11, FONT = 0, STEP = 4;
constexpr u16 BASE_TILE = 407, ICON_TILE = 729, HOLD_FRAMES = 60;
// Not a multiple of STEP, so both slides clamp their last step: 38, 34 and so on to 2, then 0, ten
// frames each way.
constexpr s32 HIDDEN = 38;
constexpr u32 HEAP = 4, MESSAGE_ARCHIVE = 27, NAME_BANK = 279, ICON_ARCHIVE = 163, NAME_LENGTH = 22;
constexpr u32 TEXT_AREA = 132, ICON_COLUMNS = 17, ICON_TILES = 68, TILE_BYTES = 32, PALETTE_BYTES = 32;
constexpr u32 NAME_COLOURS = 0x010200;

// Keeps the stored offset and the layer's scroll in step; the task works out its next position
// from the stored one.
void SetOffset(FieldDrawMapNameInfo *banner, s32 offset) {
  banner->offset = offset;
  BgSetPosTextAndCommit(banner->bgConfig, LAYER, BG_POS_SET_Y, offset);
}

// Drops the task pointer without destroying the task, so a caller with a live task has to destroy
// it first.
void ResetState(FieldDrawMapNameInfo *banner) {
  banner->active = FALSE, banner->state = BANNER_IDLE, banner->task = nullptr;
  banner->offset = 0, banner->hold = 0, banner->pending = FALSE;
}

void DrawAreaIcon(FieldDrawMapNameInfo *banner, u32 nameWidth) {
  // Centres the name in 132 pixels, 4 from the left: width 80 gives 52 / 2 + 4 = 30. The test
  // keeps a wider name from wrapping the unsigned subtraction; it starts at 4.
  banner->textX = (u8)((nameWidth < TEXT_AREA ? (TEXT_AREA - nameWidth) / 2 : 0) + 4);
  FillWindowPixelBuffer(&banner->window, 0);
  // Each icon is a pair of members, tiles at 2n and palette at 2n + 1, so icon 3 reads 6 and 7.
  banner->charFile = QjxGfxLoader_GetCharData(ICON_ARCHIVE, 2u * banner->icon, FALSE, &banner->chars, HEAP);
  if (banner->charFile && banner->chars) {
    BG_LoadCharTilesData(banner->bgConfig, LAYER, banner->chars->pRawData, banner->chars->szByte, ICON_TILE);
    G2dPaletteData *palette = nullptr;
    if (void *file = QjxGfxLoader_GetPlttData(ICON_ARCHIVE, 2u * banner->icon + 1, &palette, HEAP)) {
      if (palette && palette->szByte >= PALETTE_BYTES) BG_LoadPlttData(LAYER, palette->pRawData, PALETTE_BYTES, PALETTE * PALETTE_BYTES);
      Heap_Free(file);
    }
    // Tiles 1 to 68 into a block of 17 by 4 at the window's top left; a
    // file with fewer tiles draws what it has.
    const u32 tiles = banner->chars->szByte / TILE_BYTES;
    auto *window = static_cast<u8 *>(banner->window.pixelBuffer);
    const auto *src = static_cast<const u8 *>(banner->chars->pRawData);
    for (u32 k = 1; k <= ICON_TILES && k < tiles; k++) {
      // Tile 18 gives column 17 % 17 = 0 and row 17 / 17 = 1; with a window 32 tiles wide it
      // starts at byte 32 * 32 = 1024.
      const u32 column = (k - 1) % ICON_COLUMNS, row = (k - 1) / ICON_COLUMNS;
      const u8 *from = src + k * TILE_BYTES;
      u8 *to = window + (row * banner->window.width + column) * TILE_BYTES;
      for (u32 b = 0; b < TILE_BYTES; b++) to[b] = from[b];
    }
  }
  CopyWindowToVram(&banner->window);
  if (banner->charFile) Heap_Free(banner->charFile);
  // Both pointers are cleared with the file, so nothing in the struct refers to the freed data.
  banner->charFile = nullptr, banner->chars = nullptr;
}

void PrintMapNameOnIcon(FieldDrawMapNameInfo *banner) {
  AddTextPrinterParameterizedWithColor(&banner->window, FONT, banner->name, banner->textX, 8, 0, NAME_COLOURS, nullptr);
}

// Returns the name's width in pixels, which DrawAreaIcon centres by, or 0 without the archive;
// banner->name then keeps its earlier text.
u32 ReadName(FieldDrawMapNameInfo *banner) {
  // Opened with the first name: a field that never shows one never reads
  // the message archive.
  if (!banner->names) banner->names = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, NAME_BANK, HEAP);
  if (!banner->names) return 0;
  ReadMsgDataIntoString(banner->names, banner->mapSec, banner->name);
  return FontID_String_GetWidth(FONT, banner->name, 0);
}

// The order matters: the width is needed for centring, and drawing the icon first fills the whole
// window, which would wipe a name already printed.
void ShowName(FieldDrawMapNameInfo *banner) {
  DrawAreaIcon(banner, ReadName(banner));
  PrintMapNameOnIcon(banner);
}

// Up at the top edge: the name waiting comes in, or the banner is done.
void EndSlideOut(FieldDrawMapNameInfo *banner) {
  // Reset destroys the task from inside its own callback; the banner itself stays and can be
  // started again.
  if (!banner->pending) return FieldDrawMapName_Reset(banner);
  banner->pending = FALSE;
  ShowName(banner);
  banner->state = BANNER_SLIDING_IN;
}

// One call a frame, one state at a time: slide in, hold, slide out. The change of state is made in
// the frame that reaches the end position.
void Task_MapNameAndIcon(SysTask *, void *data) {
  auto *banner = static_cast<FieldDrawMapNameInfo *>(data);
  switch (banner->state) {
  case BANNER_SLIDING_IN:
    SetOffset(banner, banner->offset > STEP ? banner->offset - STEP : 0);
    if (banner->offset == 0) banner->hold = 0, banner->state = BANNER_HOLDING;
    break;
  case BANNER_HOLDING:
    if (++banner->hold >= HOLD_FRAMES) banner->hold = 0, banner->state = BANNER_SLIDING_OUT;
    break;
  case BANNER_SLIDING_OUT:
    // Clamped to HIDDEN so that the equality test below is sure to be met.
    SetOffset(banner, banner->offset + STEP < HIDDEN ? banner->offset + STEP : HIDDEN);
    if (banner->offset == HIDDEN) EndSlideOut(banner);
    break;
  default: break;
  }
}
} // namespace

// Gives null without a background or memory; otherwise the caller owns the banner and returns it
// through FieldDrawMapNameInfo_Destroy.
FieldDrawMapNameInfo *FieldDrawMapNameInfo_Create(BgConfig *bgConfig) {
  if (!bgConfig) return nullptr;
  auto *banner = static_cast<FieldDrawMapNameInfo *>(Heap_Alloc(HEAP, sizeof(FieldDrawMapNameInfo)));
  if (!banner) return nullptr;
  *banner = {};
  banner->bgConfig = bgConfig;
  banner->name = String_New(NAME_LENGTH, HEAP);
  ResetState(banner);
  AddWindowParameterized(bgConfig, &banner->window, LAYER, 0, 0, 32, 5, PALETTE, BASE_TILE);
  return banner;
}

void FieldDrawMapNameInfo_Destroy(FieldDrawMapNameInfo *banner) {
  if (!banner) return;
  // The task goes first, because it holds the banner as its data.
  if (banner->task) SysTask_Destroy(banner->task);
  if (banner->names) DestroyMsgData(banner->names);
  RemoveWindow(&banner->window);
  if (banner->name) String_Delete(banner->name);
  Heap_Free(banner);
}

// Takes the banner off at once, without a slide, and drops a waiting name too. The scroll returns
// to 0, so the layer isn't left shifted for its next use.
void FieldDrawMapName_Reset(void *display) {
  auto *banner = static_cast<FieldDrawMapNameInfo *>(display);
  if (!banner) return;
  if (banner->task) SysTask_Destroy(banner->task);
  ClearWindowTilemapAndCopyToVram(&banner->window);
  BgSetPosTextAndCommit(banner->bgConfig, LAYER, BG_POS_SET_Y, 0);
  ResetState(banner);
}

// A second name arriving before the first has slid out replaces mapSec and icon, so the latest one
// is shown.
void FieldDrawMapName_Start(FieldDrawMapNameInfo *banner, u32 mapSec, u32 icon) {
  banner->mapSec = mapSec;
  if (banner->active) {
    // The name on screen gives way once it has slid out.
    if (banner->state == BANNER_SLIDING_IN || banner->state == BANNER_HOLDING)
      banner->state = BANNER_SLIDING_OUT, banner->hold = 0;
    banner->pending = TRUE;
    banner->icon = (u8)icon;
    return;
  }
  banner->active = TRUE;
  // Moved out of sight before the name is drawn, so it doesn't flash at its final place for a
  // frame.
  SetOffset(banner, HIDDEN);
  banner->task = SysTask_CreateOnMainQueue(Task_MapNameAndIcon, banner, 0);
  banner->state = BANNER_SLIDING_IN;
  banner->icon = (u8)icon;
  ShowName(banner);
}

void FieldSystem_DrawMapNameAnimation(FieldSystem *fs) {
  if (!fs->mapData || !fs->location) return;
  const u32 map = (u32)fs->location->mapId;
  const u16 icon = MapHeader_GetAreaIcon(map);
  // Area icon 0 means no banner. The others count from 1, hence the icon - 1 below: 5 becomes 4
  // and reads members 8 and 9.
  if (icon == 0 || MapHeader_IsInBuilding(map)) return;
  if (auto *banner = static_cast<FieldDrawMapNameInfo *>(fs->mapData->mapNameDisplay))
    FieldDrawMapName_Start(banner, MapHeader_GetMapSec(map), icon - 1u);
}

} // namespace QZ_NS
