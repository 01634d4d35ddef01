// The save information window at the top left of the field, and the
// field's save: objects and the player's place go into the save first.
#include "f/save_info_window.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/map_object.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/voskzuv.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Builds, draws and tears down a small window that sums up the save, and runs the save itself.
// Creation copies the shown values into the window's record and fills the template's slots from
// that copy, so drawing reads no live game state. Drawing makes the window, expands the label and
// value messages with the template and prints the values flush right. Erasing undoes the drawing,
// and freeing undoes both. The two storing functions put the map objects and the player's position
// into their records before anything is written.
QZ_MACHDATA static u32 sSaveInfoLabels[SAVE_INFO_LABELS];
QZ_ASSET(QZ_GAME_CODE, "save_info_window_sSaveInfoLabels", sSaveInfoLabels, "u32")
QZ_MACHDATA static u32 sSaveInfoValues[SAVE_INFO_VALUES];
QZ_ASSET(QZ_GAME_CODE, "save_info_window_sSaveInfoValues", sSaveInfoValues, "u32")

namespace {

enum : u32 {
  ARCHIVE = 26,
  PALETTE = 13,
  FRAME_TILE = 985,
  FRAME_PALETTE = 11,
  TEXT_CAPACITY = 64,
  WATCH_EVENT_SAVED = 4,
};

// Maps whose state the field keeps to itself when leaving for another
// screen.
constexpr s32 kMapsKeepingTheirState[] = {332, 333, 466};

// 100 or more in three places, 10-99 in three with a space, under 10 in two.
void SetCount(StringTemplate *t, u32 slot, u32 value) {
  // Below 100 the widths leave exactly one leading space: 42 in three places and 7 in two both get
  // one.
  if (value >= 100) StringTemplate_SetNumber(t, slot, (s32)value, 3, PADDING_NONE, 1);
  else if (value >= 10) StringTemplate_SetNumber(t, slot, (s32)value, 3, PADDING_SPACES, 1);
  else StringTemplate_SetNumber(t, slot, (s32)value, 2, PADDING_SPACES, 1);
}

void Capture(FieldSystem *fs, SaveInfo *info) {
  SaveData *save = fs->saveData;
  const Voskzuv *index = SaveData_GetVoskzuv(save);
  // Without the index the count is 0, and 0 also means "leave the row out": SaveInfoWindow_New
  // then takes the shorter height and SaveInfoWindow_Draw skips the label. An index with nothing
  // seen is handled the same way.
  info->seenCount = Voskzuv_IsObtained(index) ? Voskzuv_CountSeen(index) : 0;
  const Location *where = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save));
  info->locationTextId = MapHeader_GetMapLabelTextID((u32)where->mapId);
  TrainerInfo_Copy((const TrainerInfo *)SaveData_GetTrainerInfo(save), &info->trainerInfo);
  std::memcpy(&info->playTime, SaveData_GetPlayTime(save), sizeof info->playTime);
}

// Prints a message of the bank expanded with the template.
void Print(SaveInfoWindow *w, u32 entry, u32 y, bool endAtValueColumn) {
  // Either string may come back null; then nothing is printed, and the one that exists is still
  // freed.
  String *raw = MessageLoader_GetNewString(w->loader, entry);
  String *text = String_Init(TEXT_CAPACITY, w->heapId);
  if (raw && text) {
    StringTemplate_Format(w->strTemplate, text, raw);
    u32 x = 0;
    if (endAtValueColumn) {
      // Measured after the expansion, since the width depends on the values filled in.
      const u32 width = Font_CalcStringWidth(FONT_SYSTEM, text, Font_GetAttribute(FONT_SYSTEM, FONTATTR_LETTER_SPACING));
      // A text at least as wide as the column starts at 0, which keeps the unsigned subtraction
      // from wrapping to a huge x.
      x = width < SAVE_INFO_VALUE_END ? SAVE_INFO_VALUE_END - width : 0;
    }
    Text_AddPrinterWithParams(w->window, FONT_SYSTEM, text, x, y, TEXT_SPEED_NO_TRANSFER, nullptr);
  }
  if (text) String_Free(text);
  if (raw) String_Free(raw);
}

void StoreObjectsAndPosition(FieldSystem *fs) {
  FieldSystem_SaveObjects(fs);
  FieldSystem_SendVosktchEvent(fs, WATCH_EVENT_SAVED, 0);
  // Writes through the field's own location record. mapId is not touched here, so it must already
  // name the current map.
  Location *here = fs->location;
  here->x = PlayerAvatar_GetXPos(fs->playerAvatar);
  here->z = PlayerAvatar_GetZPos(fs->playerAvatar);
  // The place is given by x and z taken from the avatar, so no warp is named.
  here->warpId = -1;
  here->faceDirection = PlayerAvatar_GetFacingDir(fs->playerAvatar);
}

} // namespace

// Returns null when the record itself can't be allocated. A missing template or loader still gives
// a record, which SaveInfoWindow_Draw refuses to draw and SaveInfoWindow_Free can release.
SaveInfoWindow *SaveInfoWindow_New(FieldSystem *fieldSystem, u32 heapId, u8 layer) {
  auto *w = (SaveInfoWindow *)Heap_Alloc(heapId, sizeof(SaveInfoWindow));
  if (!w) return nullptr;
  std::memset(w, 0, sizeof *w);
  w->fieldSystem = fieldSystem;
  w->heapId = heapId;
  w->layer = layer;
  w->bgConfig = fieldSystem->bgConfig;
  w->strTemplate = StringTemplate_Default(heapId);
  w->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, ARCHIVE, SAVE_INFO_BANK, heapId);
  // Has to come before the slots and the height, which are both worked out from info.
  Capture(fieldSystem, &w->info);
  StringTemplate *t = w->strTemplate;
  if (t) {
    StringTemplate_SetLocationName(t, 0, w->info.locationTextId);
    StringTemplate_SetPlayerName(t, 1, &w->info.trainerInfo);
    StringTemplate_SetNumber(t, 2, (s32)TrainerInfo_BadgeCount(&w->info.trainerInfo), 1, PADDING_NONE, 1);
    SetCount(t, 3, w->info.seenCount);
    SetCount(t, 4, PlayTime_GetHours(&w->info.playTime));
    StringTemplate_SetNumber(t, 5, PlayTime_GetMinutes(&w->info.playTime), 2, PADDING_ZEROES, 1);
  }
  w->width = SAVE_INFO_WIDTH;
  w->height = w->info.seenCount != 0 ? SAVE_INFO_HEIGHT : SAVE_INFO_HEIGHT_UNSEEN;
  return w;
}

void SaveInfoWindow_Draw(SaveInfoWindow *w) {
  // An existing window makes this a no-op, so a second draw without an erase can't lose the first
  // window.
  if (!w || w->window || !w->loader || !w->strTemplate) return;
  w->window = Window_New(w->heapId, 1);
  if (!w->window) return;
  Window_Add(w->bgConfig, w->window, (u8)w->layer, 1, 1, (u8)w->width, (u8)w->height, PALETTE, SAVE_INFO_FIRST_TILE);
  LoadStandardWindowGraphics(w->bgConfig, (u8)w->layer, FRAME_TILE, FRAME_PALETTE, 0, w->heapId);
  Window_FillTilemap(w->window, Font_GetAttribute(FONT_SYSTEM, FONTATTR_BG_COLOR));
  const u32 line =
      (u32)Font_GetAttribute(FONT_SYSTEM, FONTATTR_MAX_LETTER_HEIGHT) + Font_GetAttribute(FONT_SYSTEM, FONTATTR_LINE_SPACING);
  Print(w, sSaveInfoLabels[0], 0, false);
  u32 y = 0;
  // Label 0 is a heading without a value, so the values run one behind the labels: label 1 goes
  // with value 0.
  for (u32 row = 1; row < SAVE_INFO_LABELS; row++) {
    // Skipped before y advances, so the rows below move up and fit the shorter window.
    if (sSaveInfoLabels[row] == SAVE_INFO_INDEX_LABEL && w->info.seenCount == 0) continue;
    y += line;
    Print(w, sSaveInfoLabels[row], y, false);
    Print(w, sSaveInfoValues[row - 1], y, true);
  }
  Window_DrawStandardFrame(w->window, TRUE, FRAME_TILE, FRAME_PALETTE);
  Window_ScheduleCopyToVRAM(w->window);
}

void SaveInfoWindow_Erase(SaveInfoWindow *w) {
  if (!w || !w->window) return;
  // The frame is erased while the window still exists, since the call needs it; the null set at
  // the end lets the window be drawn again.
  Window_EraseStandardFrame(w->window, TRUE);
  Window_Remove(w->window);
  Heap_Free(w->window);
  w->window = nullptr;
}

void SaveInfoWindow_Free(SaveInfoWindow *w) {
  if (!w) return;
  SaveInfoWindow_Erase(w);
  if (w->loader) MessageLoader_Free(w->loader);
  if (w->strTemplate) StringTemplate_Free(w->strTemplate);
  Heap_Free(w);
}

BOOL FieldSystem_Save(FieldSystem *fieldSystem) {
  StoreObjectsAndPosition(fieldSystem);
  return SaveData_Save(fieldSystem->saveData) == SAVE_DONE;
}

// Brings the records up to date without calling SaveData_Save, so nothing is written out here.
void FieldSystem_SaveStateIfCommunicationOff(FieldSystem *fieldSystem) {
  if (!fieldSystem) {
    ErrorHandling_AssertFail();
    return;
  }
  for (s32 map : kMapsKeepingTheirState)
    if (fieldSystem->location->mapId == map) return;
  if (CommManager_IsInitializedNotVosktch()) return;
  StoreObjectsAndPosition(fieldSystem);
}

} // namespace QZ_NS
