// The festival mission application's screen layer: the anchor points, the
// bag room that bounds a reward and the result messages, whose reward rows
// put the items into the bag as they are told.
#include "m2/fmission.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bag_save.h"
#include "m2/cl_act.h"
#include "m2/field_fest_mission.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The level icon's animation by mission level.
QZ_MACHDATA static u16 sFMissionAppDrawLevelSequences[FMISSION_LEVEL_SEQUENCES];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawLevelSequences", sFMissionAppDrawLevelSequences, "u16")
// The return icon's rectangle {top, bottom, left, right} and the end mark.
QZ_MACHDATA static u8 sFMissionAppDrawTouchRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawTouchRects", sFMissionAppDrawTouchRects, "u8*4")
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

// An actor of a group; none past the group's actors or for an unknown group.
ClActor *Actor(FMissionAppWork *w, u32 group, u32 index) {
  switch (group) {
  case FMISSION_GROUP_MODE: return index < FMISSION_MODE_ACTORS ? w->modeActors[index] : nullptr;
  case FMISSION_GROUP_RETURN: return index < FMISSION_RETURN_ACTORS ? w->returnActors[index] : nullptr;
  case FMISSION_GROUP_BADGE: return index < FMISSION_BADGE_ACTORS ? w->badgeActors[index] : nullptr;
  default: return nullptr;
  }
}

}  // namespace

void FMissionAppDraw_SetActorAnim(FMissionAppWork *w, u32 group, u32 index, u32 sequence) {
  if (ClActor *a = Actor(w, group, index)) {
    ClActor_SetSequence(a, (u16)sequence);
    ClActor_SetAutoAnim(a, TRUE);
  }
}

void FMissionAppDraw_SetActorVisible(FMissionAppWork *w, u32 group, u32 index, BOOL on) {
  if (ClActor *a = Actor(w, group, index)) ClActor_SetVisible(a, on);
}

BOOL FMissionAppDraw_IsActorAnimActive(FMissionAppWork *w, u32 group, u32 index) {
  if (group > FMISSION_GROUP_BADGE) return TRUE;
  ClActor *a = Actor(w, group, index);
  return a ? ClActor_IsAnimActive(a) : FALSE;
}

void FMissionAppDraw_SetActorPalette(FMissionAppWork *w, u32 group, u32 index, u32 palette) {
  if (ClActor *a = Actor(w, group, index)) ClActor_SetPalette(a, palette, 0);
}

// Units first; places past the number hidden, or 0 with leading zeros.
void FMissionAppDraw_SetNumber(FMissionAppWork *w, u32 group, u32 first, u32 value, u32 digits, BOOL zeros, s32 x,
                               s32 y) {
  u32 shown = 0;
  for (u32 v = value; shown < digits && shown < 4;) {
    shown++;
    v /= 10;
    if (v == 0) break;
  }
  u32 v = value;
  for (u32 place = 0; place < 4; place++) {
    ClActor *a = Actor(w, group, first + 3 - place);
    const u32 digit = v % 10;
    v /= 10;
    if (!a) continue;
    ClActor_SetPos(a, (s16)(x + 24 - 8 * (s32)place), (s16)y);
    const bool inNumber = place < shown, padded = zeros;
    ClActor_SetAnimFrame(a, (u16)(inNumber ? digit : 0));
    ClActor_SetVisible(a, inNumber || padded);
  }
}

void FMissionAppDraw_SetTime(FMissionAppWork *w, u32 group, u32 first, u32 minutes, u32 seconds) {
  ClActor *head = Actor(w, group, first);
  if (!head) return;
  s16 x, y;
  ClActor_GetPos(head, &x, &y);
  const u32 frames[5] = {minutes / 10 % 10, minutes % 10, 0, seconds / 10 % 10, seconds % 10};
  for (u32 i = 0; i < 5; i++) {
    ClActor *a = Actor(w, group, first + i);
    if (!a) continue;
    ClActor_SetPos(a, (s16)(x + 8 * (s32)i), y);
    ClActor_SetVisible(a, TRUE);
    if (i != 2) ClActor_SetAnimFrame(a, (u16)frames[i]);
  }
}

void FMissionAppDraw_SetLevelIcon(FMissionAppWork *w, u32 actor) {
  ClActor *a = Actor(w, FMISSION_GROUP_MODE, actor);
  if (!a || !w->param || !w->param->config) return;
  ClActor_SetVisible(a, TRUE);
  ClActor_SetSequence(a, sFMissionAppDrawLevelSequences[(w->param->config->mission >> 7 & 7) % FMISSION_LEVEL_SEQUENCES]);
}

u32 FMissionAppDraw_CheckTouch(void) { return (u32)QJL_HIDGetTouchPressedRect(&sFMissionAppDrawTouchRects[0][0]); }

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
