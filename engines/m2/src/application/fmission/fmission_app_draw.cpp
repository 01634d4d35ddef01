// The festival mission application's screen layer: the anchor points, the
// bag room that bounds a reward and the result messages, whose reward rows
// put the items into the bag as they are told.
#include "m2/fmission.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bag_save.h"
#include "m2/field_fest_mission.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The result message numbers by row.
QZ_MACHDATA static u16 sFMissionAppDrawMessages[FMISSION_MESSAGE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawMessages", sFMissionAppDrawMessages, "u16")

namespace {

enum : u32 {
  TEXT_CHARS = 256,
  MSG_EXTRA_RECEIVED = 105,
  MSG_EXTRA_NO_ROOM = 106,
  ROW_PLACE_LUNVANE = 7,
  ROW_PLACE_MORVANE = 8,
};

GameData *Data(FMissionAppWork *w) { return w->param ? w->param->gameData : nullptr; }

void Load(FMissionAppWork *w, u32 number, QJL_StrBuf *out) {
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, number, out);
  else QJL_StrBufClear(out);
}

void Expand(FMissionAppWork *w, u32 number, QJL_StrBuf *out) {
  QJL_StrBuf *raw = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  Load(w, number, raw);
  QJL_WordSetFormatStrbuf(w->words, out, raw);
  QJL_StrBufFree(raw);
}

void PlayerName(FMissionAppWork *w, u32 slot) {
  if (GameData *gd = Data(w)) QJL_WordSetLoadStr(w->words, slot, GetGameDataPlayerInfo(gd)->name);
}

void Place(FMissionAppWork *w, u32 slot) {
  QJL_StrBuf *place = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  Load(w, sFMissionAppDrawMessages[w->result.hostEdition ? ROW_PLACE_MORVANE : ROW_PLACE_LUNVANE], place);
  QJL_WordSetSetStrbuf(w->words, slot, place, 0, TRUE);
  QJL_StrBufFree(place);
}

// The reward told and put in the bag: no more than the bag has room for.
void Reward(FMissionAppWork *w, u32 item, u32 count, u32 message, QJL_StrBuf *out) {
  const u32 room = FMissionAppDraw_GetItemRoom(w, item);
  if (count > room) count = room;
  PlayerName(w, 0);
  WordSetNumber(w->words, 2, (s32)count, 3, NUMBER_LEFT, TRUE);
  loadItemText(w->words, 1, item, count != 1, FALSE);
  Expand(w, message, out);
  if (GameData *gd = Data(w))
    if (count) BagSave_AddItem(GameData_GetBag(gd), (u16)item, (u16)count);
}

}  // namespace

s32 FMissionAppDraw_GetPos(const FMissionAppWork *w, u32 index) {
  return index < FMISSION_POSITIONS ? w->positions[index] : 0;
}

u32 FMissionAppDraw_GetItemRoom(FMissionAppWork *w, u32 item) {
  GameData *gd = Data(w);
  if (item == 0 || !gd) return 0;
  const u32 max = QVL_ItemGetMaxStorageCount(item);
  const u32 held = BagSave_GetItemCountByID(GameData_GetBag(gd), (u16)item);
  return max > held ? max - held : 0;
}

void FMissionAppDraw_BuildMessage(FMissionAppWork *w, u32 row, QJL_StrBuf *out) {
  const FestMissionResult &r = w->result;
  const u32 message = row < FMISSION_MESSAGE_ROWS ? sFMissionAppDrawMessages[row] : 0;
  switch (row) {
  case 2: Reward(w, r.rewardItem, (u32)r.rewardCount + r.bonusCount, message, out); break;
  case 3:
    loadItemText(w->words, 0, r.rewardItem, TRUE, FALSE);
    Expand(w, message, out);
    break;
  case 5:
    PlayerName(w, 0);
    Place(w, 1);
    WordSetNumber(w->words, 2, r.levelsGained, 3, NUMBER_LEFT, TRUE);
    Expand(w, message, out);
    break;
  case 6:
    Place(w, 0);
    WordSetNumber(w->words, 1, r.levelsGained, 3, NUMBER_LEFT, TRUE);
    Expand(w, message, out);
    break;
  case 7: Reward(w, r.extraItem, r.extraCount, MSG_EXTRA_RECEIVED, out); break;
  case 8:
    loadItemText(w->words, 0, r.extraItem, TRUE, FALSE);
    Expand(w, MSG_EXTRA_NO_ROOM, out);
    break;
  default: Load(w, message, out); break;
  }
}

void FMissionAppDraw_ShowMessage(FMissionAppWork *w, u32 window, u32 row, BOOL streamed) {
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  if (streamed) {
    FMissionAppDraw_BuildMessage(w, row, text);
    FMissionAppDraw_Print(w, window, 0, 0, text, 0, 1 * 1024 + 2 * 32);
  } else {
    Load(w, row < FMISSION_MESSAGE_ROWS ? sFMissionAppDrawMessages[row] : 0, text);
    FMissionAppDraw_Print(w, window, 120, 0, text, 2, 1 * 1024 + 2 * 32);
  }
  QJL_StrBufFree(text);
}

} // namespace QZ_NS
