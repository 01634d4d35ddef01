// The field's save: before a normal save the map objects, the lower
// screen's application and the player's place are written into the save
// data, so a reload starts where the player stands.
#include "e/field_save.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "e/bottom_screen_manager.h"
#include "e/coins_card.h"
#include "e/font.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/string_util.h"
#include "e/text_printer.h"
#include "e/voskzuv.h"
#include "e/window.h"
#include "e/window_frame.h"
#include "e/field_input_process.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
constexpr u32 BOTTOM_SCREEN_SAVING = 4;
// The maps whose preparation the callers skip.
constexpr s32 MAP_UNPREPARED[] = {2, 4, 5};
} // namespace

// The map objects go into the save first, then the lower screen is told, then the location is set.
// Without a player or a location only that last step is left out.
void ov01_021F4404(FieldSystem *fs) {
  // A field system made without objects or the player (a script run
  // outside the field map) keeps the save's records as they are.
  if (fs->mapObjectManager) FieldSystem_SyncMapObjectsToSave(fs);
  ov01_021F6830(fs, BOTTOM_SCREEN_SAVING, 0);
  PlayerAvatar *player = fs->playerAvatar;
  if (!player || !fs->location) return;
  // The map id stays the one already held; only the tile and the facing come from the avatar.
  SetLocation(fs->location, fs->location->mapId, -1, PlayerAvatar_GetXCoord(player), PlayerAvatar_GetZCoord(player),
              (s32)PlayerAvatar_GetFacingDirection(player));
}

// Prepares the save data but writes no save. The field system may be null, but its location must
// be set, because the map id is read before ov01_021F4404 makes its own check.
void ov01_021F4440(FieldSystem *fs) {
  if (!fs) {
    std::fprintf(stderr, "qzport: vaz: the save's preparation has no field system\n");
    QJX_AssertFail();
    return;
  }
  // On map 4 the second pass returns and the save data stays untouched; map 3 matches nothing and
  // goes on to the preparation.
  for (const s32 map : MAP_UNPREPARED)
    if (fs->location->mapId == map) return;
  ov01_021F4404(fs);
}

// Calls the preparation directly, so maps 2, 4 and 5 are prepared here too. It has to come before
// SaveGameNormal, which would otherwise save the old place. Any result other than SAVE_WRITE_SAVED
// comes back as FALSE.
BOOL Field_SaveGameNormal(FieldSystem *fs) {
  ov01_021F4404(fs);
  return SaveGameNormal(fs->saveData) == SAVE_WRITE_SAVED;
}

// ---------------------------------------------------------------- the statistics window

namespace {

constexpr u32 SAVE_STATS_BANK = 423;
constexpr u32 FONT = 0;
constexpr u32 FONT_LINE_HEIGHT = 1, FONT_LETTER_SPACING = 2, FONT_LINE_SPACING = 3, FONT_BACKGROUND = 6;
// Positions and sizes are in tiles of 8 pixels: the upper window is 104 by 80 pixels, the lower
// one 152 by 80.
constexpr u8 TOP_X = 1, TOP_Y = 1, TOP_WIDTH = 13, BOTTOM_X = 7, BOTTOM_Y = 2, BOTTOM_WIDTH = 19, HEIGHT = 10;
constexpr u8 TOP_PALETTE = 13, BOTTOM_PALETTE = 4;
constexpr u16 TOP_BASE_TILE = 393, BOTTOM_BASE_TILE = 267;
constexpr u16 FRAME_TILE = 985;
constexpr u8 FRAME_PALETTE = 11;
// The right edge of the upper window, 13 tiles of 8 pixels. It must follow TOP_WIDTH if that
// changes.
constexpr u32 VALUES_END_X = 104;
constexpr u32 INSTANT = 255;
constexpr u32 WIDE_DIGITS = 0;
constexpr u32 TEXT_LENGTH = 128;
// The line of the index count, and the lower screen's items of it.
constexpr u32 INDEX_LABEL = 3, INDEX_ITEM_A = 7, INDEX_ITEM_B = 11;
enum : u32 { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTRE = 2 };

// One line of text on the lower screen. The ROM table fills it as plain u32 words, so the four
// fields must keep their type and order. The row counts line heights, and the colour is an index
// into sSaveStatsColours.
struct BottomItem {
  u32 message, align, row, colour;
};

} // namespace

// Entries 1 to 4 are the printed lines, and label i goes with value i - 1. The title is message 0
// and does not come from here.
QZ_MACHDATA static u32 sSaveStatsLabels[5];
VAZ_ROM_TABLE("field_save_sSaveStatsLabels", sSaveStatsLabels, "u32")
QZ_MACHDATA static u32 sSaveStatsValues[4];
VAZ_ROM_TABLE("field_save_sSaveStatsValues", sSaveStatsValues, "u32")
QZ_MACHDATA static BottomItem sSaveStatsBottomItems[9];
VAZ_ROM_TABLE("field_save_sSaveStatsBottomItems", sSaveStatsBottomItems, "u32")
QZ_MACHDATA static u32 sSaveStatsColours[2];
VAZ_ROM_TABLE("field_save_sSaveStatsColours", sSaveStatsColours, "u32")

namespace {

// Hours and the index count: three places from 10, padded with spaces
// below 100.
void BufferCount(MessageFormat *format, u32 slot, u32 value) {
  // 7 takes two places and 42 three, both padded with spaces; 123 fills its three places and needs
  // no padding.
  BufferIntegerAsString(format, slot, (s32)value, value > 9 ? 3 : 2, value < 100 ? FORMAT_SPACES : FORMAT_LEFT,
                        WIDE_DIGITS);
}

// Reads the statistics once and puts them into format slots 0 to 5. Printing again later shows the
// same values, so fresh ones need a new printer. The caller owns the result, which has no window
// yet.
SaveStatsPrinter *NewPrinter(FieldSystem *fs, u32 heapId, u32 layer, u8 width) {
  auto *p = static_cast<SaveStatsPrinter *>(Heap_Alloc(heapId, sizeof(SaveStatsPrinter)));
  *p = {};
  p->fieldSystem = fs, p->heapId = heapId, p->layer = layer, p->bgConfig = fs->bgConfig;
  p->format = MessageFormat_New(heapId);
  p->bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, SAVE_STATS_BANK, heapId);
  p->width = width, p->height = HEIGHT;
  SaveData *save = fs->saveData;
  const Voskzuv *index = Save_Voskzuv_Get(save);
  SaveStatsBlock &b = p->stats;
  // Zero is also the sign by which both print functions leave out the index lines, so an enabled
  // index with nothing owned is left out as well.
  b.indexCount = Voskzuv_IsEnabled(index) ? (u16)Voskzuv_CountZuvOwned(index) : 0;
  b.mapSection = MapHeader_GetMapSec((u32)fs->location->mapId);
  b.profile = Save_PlayerData_GetProfile(save);
  b.playTime = static_cast<PlayTime *>(Save_PlayerData_GetIGTAddr(save));
  BufferLandmarkName(p->format, 0, b.mapSection);
  BufferPlayersName(p->format, 1, b.profile);
  BufferIntegerAsString(p->format, 2, (s32)PlayerProfile_CountBadges(b.profile), 2, FORMAT_LEFT, WIDE_DIGITS);
  BufferCount(p->format, 3, b.indexCount);
  BufferCount(p->format, 4, b.playTime->hours);
  // Padded with zeroes, so that 5 minutes reads 05 after the hours.
  BufferIntegerAsString(p->format, 5, b.playTime->minutes, 2, FORMAT_ZEROES, WIDE_DIGITS);
  return p;
}

u32 LineHeight() { return GetFontAttribute(FONT, FONT_LINE_HEIGHT) + GetFontAttribute(FONT, FONT_LINE_SPACING); }

// Message `index` of the bank with the placeholders filled.
String *Expanded(SaveStatsPrinter *p, u32 index) {
  // The caller must delete the returned string. The raw message is only needed until its
  // placeholders are expanded.
  String *raw = NewString_ReadMsgData(p->bank, index);
  String *text = String_New(TEXT_LENGTH, p->heapId);
  StringExpandPlaceholders(p->format, text, raw);
  String_Delete(raw);
  return text;
}

// Gives back the window's memory but does not wipe the screen. Clearing the pointer makes a second
// call harmless and lets a print function start again.
void FreeWindow(SaveStatsPrinter *p) {
  if (!p->window) return;
  RemoveWindow(p->window);
  Heap_Free(p->window);
  p->window = nullptr;
}

// The printer itself goes last, since the window, bank and format are reached through it. Null is
// accepted.
void DeletePrinter(SaveStatsPrinter *p) {
  if (!p) return;
  FreeWindow(p);
  DestroyMsgData(p->bank);
  MessageFormat_Delete(p->format);
  Heap_Free(p);
}

} // namespace

SaveStatsPrinter *Field_SaveStatsPrinter_New(FieldSystem *fs, u32 heapId, u32 layer) {
  return NewPrinter(fs, heapId, layer, TOP_WIDTH);
}

// Can be called again on the same printer: the old window is freed first and a new one is built
// from the values stored at creation.
void Field_SaveStatsPrinter_Print(SaveStatsPrinter *p) {
  FreeWindow(p);
  p->window = AllocWindows(p->heapId, 1);
  Window *w = p->window;
  AddWindowParameterized(p->bgConfig, w, (u8)p->layer, TOP_X, TOP_Y, p->width, p->height, TOP_PALETTE, TOP_BASE_TILE);
  LoadUserFrameGfx1(p->bgConfig, (u8)p->layer, FRAME_TILE, FRAME_PALETTE, 0, p->heapId);
  FillWindowPixelBuffer(w, GetFontAttribute(FONT, FONT_BACKGROUND));
  const u32 h = LineHeight();
  String *title = Expanded(p, 0);
  AddTextPrinterParameterized(w, FONT, title, 0, 0, INSTANT, nullptr);
  String_Delete(title);
  const u32 spacing = GetFontAttribute(FONT, FONT_LETTER_SPACING);
  u32 y = 0;
  for (u32 i = 1; i <= 4; i++) {
    // Before the index is enabled its line goes, and no gap is left.
    if (sSaveStatsLabels[i] == INDEX_LABEL && p->stats.indexCount == 0) continue;
    // Moves down only for a line that is printed. If the second of four is dropped, the third
    // takes its place at 2 * h.
    y += h;
    String *label = Expanded(p, sSaveStatsLabels[i]);
    AddTextPrinterParameterized(w, FONT, label, 0, y, INSTANT, nullptr);
    String_Delete(label);
    String *value = Expanded(p, sSaveStatsValues[i - 1]);
    const u32 width = FontID_String_GetWidth(FONT, value, spacing);
    // Right-aligns the value: a width of 30 starts at 74 and ends at 104. One wider than 104
    // starts at 0 instead of wrapping below zero.
    AddTextPrinterParameterized(w, FONT, value, width < VALUES_END_X ? VALUES_END_X - width : 0, y, INSTANT, nullptr);
    String_Delete(value);
  }
  DrawFrameAndWindow1(w, FALSE, FRAME_TILE, FRAME_PALETTE);
}

// The wipe needs the window, so it comes before the freeing. The printer stays and can print
// again.
void Field_SaveStatsPrinter_RemoveFromScreen(SaveStatsPrinter *p) {
  if (!p->window) return;
  FillWindowPixelBuffer(p->window, 0);
  ClearWindowTilemapAndCopyToVram(p->window);
  FreeWindow(p);
}

void Field_SaveStatsPrinter_Delete(SaveStatsPrinter *p) { DeletePrinter(p); }

// Besides making the wider printer, this changes the shared text flags, and no function here sets
// them back.
SaveStatsPrinter *ov01_021F4360(FieldSystem *fs, u32 heapId, u32 layer) {
  SaveStatsPrinter *p = NewPrinter(fs, heapId, layer, BOTTOM_WIDTH);
  TextFlags_SetCanABSpeedUpPrint(TRUE);
  TextFlags_SetAutoScrollParam(0);
  TextFlags_SetCanTouchSpeedUpPrint(TRUE);
  return p;
}

void ov01_021F42F8(SaveStatsPrinter *p) {
  FreeWindow(p);
  p->window = AllocWindows(p->heapId, 1);
  Window *w = p->window;
  AddWindowParameterized(p->bgConfig, w, (u8)p->layer, BOTTOM_X, BOTTOM_Y, p->width, p->height, BOTTOM_PALETTE,
                         BOTTOM_BASE_TILE);
  FillWindowPixelBuffer(w, 0);
  const u32 h = LineHeight();
  const u32 windowWidth = (u32)p->width * 8;
  const u32 spacing = GetFontAttribute(FONT, FONT_LETTER_SPACING);
  for (const BottomItem &item : sSaveStatsBottomItems) {
    // Rows come from the table, so a dropped item leaves its row empty and the others do not move
    // up, unlike in the upper window.
    if (p->stats.indexCount == 0 && (item.message == INDEX_ITEM_A || item.message == INDEX_ITEM_B)) continue;
    String *text = Expanded(p, item.message);
    const u32 width = FontID_String_GetWidth(FONT, text, spacing);
    // In the 152 pixel window a text of 40 leaves 112: right alignment starts at 112, centred at
    // 56, left at 0. A text that is too wide starts at 0 in each case.
    const u32 room = width < windowWidth ? windowWidth - width : 0;
    const u32 x = item.align == ALIGN_RIGHT ? room : item.align == ALIGN_CENTRE ? room / 2 : 0;
    // Two colours exist, so a larger index falls back to the first and the read stays inside the
    // table.
    const u32 colour = sSaveStatsColours[item.colour < 2 ? item.colour : 0];
    AddTextPrinterParameterizedWithColor(w, FONT, text, x, h * item.row, 0, colour, nullptr);
    String_Delete(text);
  }
  CopyWindowToVram(w);
}

// Drops the window without wiping what is on the screen; the printer remains usable until
// ov01_021F43D0.
void ov01_021F434C(SaveStatsPrinter *p) { FreeWindow(p); }

void ov01_021F43D0(SaveStatsPrinter *p) { DeletePrinter(p); }

} // namespace QZ_NS
