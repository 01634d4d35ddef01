// The route gates' news board: the gate's record, the news chosen for the
// visit, the board kept running and remembered in the gimmick state, and
// the camera turned to face it on a script's request.
#include "m2/gimmick_gate.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "rtc/rtc.h"

#include "m2/arc.h"
#include "m2/elboard.h"
#include "m2/event_work.h"
#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_exp_obj.h"
#include "m2/field_script.h"
#include "m2/field_task.h"
#include "m2/field_wild_encount.h"
#include "m2/fieldmap.h"
#include "m2/g3d_mgr.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/hall_of_fame.h"
#include "m2/key.h"
#include "m2/math.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/scrcmd.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// The weather and hall of fame messages sit in runs indexed by count: one zone uses 193 and four
// use 196, one team member uses 205 and six use 210. The KIND values index the kind, texture and
// palette tables and stay below GIMMICK_GATE_KINDS.
enum : u32 {
  RESOURCES = 4,
  SCENE_ANIMATIONS = 22,
  BOARD_ANIMATIONS = 16,
  WEATHER_WORDS = 15,
  ENTRY_SLOTS = 3,
  TEXTURE_NAME = 11,
  PALETTE_NAME = 14,
  MSG_ARC = 2,
  PLACE_NAME_FILE = 109,
  WEATHER_LINE = 192,
  WEATHER_FIRST = 193,
  HALL_OF_FAME_FIRST = 205,
  HOF_EXTRA_BLOCK = 8,
  ZONE_CITY_A = 375,
  ZONE_CITY_B = 379,
  ZONE_SWARM_SEASON = 345,
  SEASON_WINTER = 3,
  NO_SWARM = 0xFFFF,
  TYPE_SINGLE = 0,
  TYPE_LIST = 2,
  KIND_DATE = 0,
  KIND_WEATHER = 1,
  KIND_SWARM = 2,
  KIND_NOTICE = 3,
  KIND_WEEKDAY = 6,
  VIEW_KEYS = 0x02 | 0x10 | 0x20 | 0x80,  // B, Right, Left, Down
  VIEW_PITCH = 0x0EE5,
  VIEW_YAW_SIDE = 0x3FFF,
  FACING_SIDE = 3,
};

// Fixed point with twelve fraction bits, as in the world positions: 0x86000 is 134.0, and the two
// offsets below are 108.0 and 27.0.
constexpr FX_fx32 VIEW_ZOOM = 0x86000;
constexpr FX_fx32 VIEW_OFFSET = 108 << 12;
constexpr FX_fx32 VIEW_HEIGHT = 27 << 12;

// Both scenes draw on this one resource list and differ only in the animation table of their
// single actor. GimmickGate_Setup loads the second scene.
QZ_MACHDATA static QJL_G3DSceneRes sSceneResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sSceneResources", sSceneResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sScene0Animations[SCENE_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sScene0Animations", sScene0Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sScene1Animations[SCENE_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sScene1Animations", sScene1Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sScene0Actors[1] = {{0, 0, 0, sScene0Animations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sScene0Actors", sScene0Actors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneActor sScene1Actors[1] = {{0, 0, 0, sScene1Animations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sScene1Actors", sScene1Actors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetups[2] = {{sSceneResources, 0, sScene0Actors, 0},
                                                   {sSceneResources, 0, sScene1Actors, 0}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sSceneSetups", sSceneSetups, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static u16 sMessageKinds[GIMMICK_GATE_KINDS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sMessageKinds", sMessageKinds, "u16")
QZ_MACHDATA static char sBoardNames[GIMMICK_GATE_KINDS][TEXTURE_NAME];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sBoardNames", sBoardNames, "u8")
QZ_MACHDATA static char sBoardPlNames[GIMMICK_GATE_KINDS][PALETTE_NAME];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sBoardPlNames", sBoardPlNames, "u8")
QZ_MACHDATA static u16 sBoardAnimations[BOARD_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sBoardAnimations", sBoardAnimations, "u16")
QZ_MACHDATA static u32 sWeatherMessages[WEATHER_WORDS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sWeatherMessages", sWeatherMessages, "u32")
QZ_MACHDATA static u32 sEntrySlots[ENTRY_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sEntrySlots", sEntrySlots, "u32")
QZ_MACHDATA static s32 sBoardStep[1];
QZ_ASSET(QZ_GAME_CODE, "gimmick_gate_sBoardStep", sBoardStep, "s32")

static const u16 sWeatherZones[1] = {113};
// Only these weather codes let a zone of the list above push aside the gate's default weather
// zones.
static const u8 sReportedWeathers[3] = {6, 7, 8};

// Returns null for a null field and for a zone whose gimmick is not the gate, so callers test the
// result instead of checking the zone themselves.
GimmickGateWork *GimmickGate_GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, GIMMICK_GATE)) return nullptr;
  return (GimmickGateWork *)Field_GetGimmickWorkBlock(field, GIMMICK_GATE_WORK_TAG);
}

// Zero stands both for "no gate here" and for a board whose facing is 0, so the result cannot be
// used to test whether a gate exists.
u8 GimmickGate_GetDirection(Field *field) {
  GimmickGateWork *w = GimmickGate_GetWork(field);
  return w && w->record ? (u8)w->record->facing : 0;
}

// A file shorter than its record would be read on into the next file (or
// not at all): it reads as zeros and fails.
static BOOL LoadRecord(void *buffer, u32 size, u32 arc, u32 index, const char *what) {
  // Cleared before the length test, so that a failed load still leaves the caller a defined,
  // all-zero record.
  std::memset(buffer, 0, size);
  const u32 length = QJL_ArcSysGetDataLength(arc, index);
  if (length < size) {
    std::fprintf(stderr, "qzport: gate board: %s %u of archive %u has %u bytes of %u; ignored\n", what, index, arc,
                 length, size);
    return FALSE;
  }
  // Only the first size bytes are read. A file longer than the record is accepted and its tail
  // ignored.
  QJL_ArcSysReadRange(buffer, arc, index, 0, size);
  return TRUE;
}

BOOL GimmickGateZoneData_Load(GimmickGateZoneData *buffer, u32 arc, u32 index) {
  return LoadRecord(buffer, sizeof *buffer, arc, index, "gate record");
}

BOOL GimmickGateBoardEntry_Load(GimmickGateBoardEntry *buffer, u32 arc, u32 index) {
  return LoadRecord(buffer, sizeof *buffer, arc, index, "board entry");
}

void GimmickGateZoneList_Clear(GimmickGateZoneList *list) {
  for (u32 i = 0; i < 4; i++) {
    list->zones[i] = GIMMICK_GATE_NO_ZONE;
    list->weathers[i] = GIMMICK_GATE_NO_WEATHER;
  }
}

// Counts the slots in use wherever they are: a list with zones in slots 0 and 2 gives 2, the same
// as one filled from the front.
u32 GimmickGateZoneList_Count(const GimmickGateZoneList *list) {
  u32 n = 0;
  for (u32 i = 0; i < 4; i++) n += list->zones[i] != GIMMICK_GATE_NO_ZONE;
  return n;
}

// An entry with four empty slots matches every zone. As soon as one slot names a zone, the entry
// is limited to the zones it names: with zone 20 in one slot and the rest empty, zone 20 matches
// and zone 21 does not.
BOOL GimmickGateBoardEntry_MatchesZone(const GimmickGateBoardEntry *e, u32 zone) {
  BOOL any = TRUE;
  for (u32 i = 0; i < 4; i++) {
    if (e->zones[i] == zone) return TRUE;
    if (e->zones[i] != GIMMICK_GATE_NO_ZONE) any = FALSE;
  }
  return any;
}

// Edition 0 in an entry means it is shown in every edition.
BOOL GimmickGateBoardEntry_MatchesVersion(const GimmickGateBoardEntry *e, u32 edition) {
  return e->edition == 0 || e->edition == edition;
}

// Gives the first of three consecutive topics for the day. The starts of neighbouring days, the
// step from 6 back to 0 included, lie at least three apart, so no topic is repeated on the next
// day: day 1 shows topics 3 to 5, day 2 shows 0 to 2, day 3 shows 4 to 6. The highest start is 6,
// so the record needs nine topics.
u32 GimmickGate_TopicStart(u32 weekday) {
  static const u8 kStarts[7] = {6, 3, 0, 4, 1, 5, 2};
  return kStarts[weekday % 7];
}

namespace {

// ---------------------------------------------------------------- saved state

GimmickGateSave *Save(GimmickGateWork *w) {
  // Points into the gimmick state kept by the game data, not at a copy: what GimmickGate_SaveWork
  // writes through it is what the next visit reads.
  return (GimmickGateSave *)GimmickState_GetUserData(GameData_GetGimmickState(w->gameData), GIMMICK_GATE);
}

// Without saved data the zeros from GimmickGate_CreateWork stay, and setup then takes the visit
// for a first one. The saved list is not copied here; GimmickGate_RestoreEventFlags reads it
// straight from the save.
void GimmickGate_LoadWork(GimmickGateWork *w) {
  const GimmickGateSave *s = Save(w);
  if (!s) return;
  w->setUp = s->setUp;
  w->time = (u32)s->time;
  w->countdown = s->countdown;
}

void GimmickGate_SaveWork(GimmickGateWork *w) {
  GimmickGateSave *s = Save(w);
  if (!s) return;
  s->setUp = w->setUp;
  // The board's time has twelve fraction bits and only the whole part is kept: 0x5C00, which is
  // 5.75, is saved as 5, and setup multiplies it by 4096 again. The board must still exist at this
  // point.
  s->time = (s32)(Elboard_GetTime(w->board) >> 12);
  s->countdown = w->countdown;
  // Remembers which entries were on show, so that the next setup can raise their flags again.
  s->list = w->list;
}

TrainerGameInfo *Card(GimmickGateWork *w) { return getTrainerGameInfoAddress(GameData_GetSaveControl(w->gameData)); }
EventWork *Events(GimmickGateWork *w) { return GameData_GetEventWork(w->gameData); }
u32 Zone(GimmickGateWork *w) { return PlayerState_GetZoneID(GameData_GetPlayerState(w->gameData)); }

// A saved list is read back from the save: its count stays within the list.
void GimmickGate_RestoreEventFlags(GimmickGateWork *w) {
  // Showing a once entry clears its flag, so on return the entry would no longer be found. Raising
  // the flags of the saved entries before the messages are chosen lets the same news come up
  // again.
  const GimmickGateSave *s = Save(w);
  if (!s) return;
  const u32 n = s->list.count < GIMMICK_GATE_ITEMS ? (u32)s->list.count : (u32)GIMMICK_GATE_ITEMS;
  for (u32 i = 0; i < n; i++)
    if (s->list.tags[i] == GATE_TAG_ENTRY) EventWork_FlagSet(Events(w), s->list.values[i]);
}

// ---------------------------------------------------------------- the tables

// The empty record of a gate zone that has none: every message id 0, no
// default weather zone, the board on.
void EmptyRecord(GimmickGateZoneData *r) {
  std::memset(r, 0, sizeof *r);
  for (u32 &z : r->weatherZones) z = GIMMICK_GATE_NO_ZONE;
  // With this at zero GimmickGate_SetupMessages would return at once and leave the board without
  // messages.
  r->boardOn = 1;
}

}  // namespace

// The first readable record for this zone and edition wins, so the order of the archive's files
// matters. The result is copied into the record that GimmickGate_CreateWork allocated; when
// nothing matches, that record is filled with the empty one, so later code can read it without a
// check.
void GimmickGate_LoadZoneData(GimmickGateWork *w) {
  const u32 zone = Zone(w), edition = getGameVersion();
  const u32 count = QJL_ArcSysGetDataMax(GIMMICK_GATE_RECORD_ARC);
  GimmickGateZoneData r;
  for (u32 i = 0; i < count; i++) {
    if (!GimmickGateZoneData_Load(&r, GIMMICK_GATE_RECORD_ARC, i)) continue;
    if (r.zone != zone || (r.edition != 0 && r.edition != edition)) continue;
    // In these two zones a city value of 0 selects the file right after the matching one. That
    // file's own zone and edition are not compared, so the two records must stay next to each
    // other in the archive.
    if ((zone == ZONE_CITY_A || zone == ZONE_CITY_B) && GameData_GetMyCity(w->gameData) == 0) {
      GimmickGateZoneData next;
      // Read into a separate record, because a failed load zeroes its buffer and would otherwise
      // wipe the match already found.
      if (i + 1 < count && GimmickGateZoneData_Load(&next, GIMMICK_GATE_RECORD_ARC, i + 1))
        r = next;
      else
        std::fprintf(stderr, "qzport: gate board: zone %u has no record after its own; keeps its own\n", zone);
    }
    *w->record = r;
    return;
  }
  std::fprintf(stderr, "qzport: gate board: no record for zone %u; the board shows the plain news\n", zone);
  EmptyRecord(w->record);
}

void GimmickGate_LoadBoardEntries(GimmickGateWork *w) {
  w->entryCount = QJL_ArcSysGetDataMax(GIMMICK_GATE_ENTRY_ARC);
  // With no files the entry pointer stays null and the count 0: the searches find nothing and
  // GimmickGate_Delete skips the free.
  if (!w->entryCount) return;
  w->entries =
      (GimmickGateBoardEntry *)QJL_HeapAlloc(w->heapId, w->entryCount * sizeof(GimmickGateBoardEntry), TRUE);
  // A short entry is left zeroed: flag 0 is never set, so it is never live.
  for (u32 i = 0; i < w->entryCount; i++) GimmickGateBoardEntry_Load(&w->entries[i], GIMMICK_GATE_ENTRY_ARC, i);
}

namespace {

// Returns the first entry in archive order that has its flag set and fits the zone and edition, so
// a lower file index means a higher priority.
const GimmickGateBoardEntry *GimmickGate_FindBoardEntry(GimmickGateWork *w) {
  const u32 zone = Zone(w), edition = getGameVersion();
  for (u32 i = 0; i < w->entryCount; i++) {
    const GimmickGateBoardEntry *e = &w->entries[i];
    if (EventWork_FlagGet(Events(w), e->flag) && GimmickGateBoardEntry_MatchesZone(e, zone) &&
        GimmickGateBoardEntry_MatchesVersion(e, edition))
      return e;
  }
  return nullptr;
}

// Starts again from the first entry on each call and holds no position. Repeated calls move on
// only when the flag of the entry found before has been cleared in between.
const GimmickGateBoardEntry *GimmickGate_FindListEntry(GimmickGateWork *w) {
  const u32 zone = Zone(w);
  for (u32 i = 0; i < w->entryCount; i++) {
    const GimmickGateBoardEntry *e = &w->entries[i];
    if (EventWork_FlagGet(Events(w), e->flag) && GimmickGateBoardEntry_MatchesZone(e, zone) && e->type == TYPE_LIST)
      return e;
  }
  return nullptr;
}

// ---------------------------------------------------------------- the items

void GimmickGate_AddMessage(GimmickGateWork *w, u32 tag, u32 value) {
  // The board is created with this same capacity, so the remembered list has room for as many
  // items as the board was set up to hold.
  if (w->list.count >= GIMMICK_GATE_ITEMS) return;
  w->list.tags[w->list.count] = tag;
  w->list.values[w->list.count] = value;
  w->list.count++;
}

// The names come from the ROM image: each is read within its field.
void KindSetup(ElboardMessageSetup *s, u32 kind, u32 msgId, QJL_WordSet *words, char (*tex)[TEXTURE_NAME],
               char (*pltt)[PALETTE_NAME]) {
  // The whole field is copied and its last byte then forced to zero, so a name that fills its
  // field loses its last character but still ends inside the buffer.
  std::memcpy(*tex, sBoardNames[kind], TEXTURE_NAME);
  (*tex)[TEXTURE_NAME - 1] = '\0';
  std::memcpy(*pltt, sBoardPlNames[kind], PALETTE_NAME);
  (*pltt)[PALETTE_NAME - 1] = '\0';
  s->animation = sMessageKinds[kind];
  // The setup only points at the caller's buffers, which live on the stack of
  // GimmickGate_AddBoardMessage. It must not be used after that function returns.
  s->textureName = *tex;
  s->paletteName = *pltt;
  s->msgArc = MSG_ARC;
  s->msgFile = GIMMICK_GATE_MSG_FILE;
  s->msgId = msgId;
  s->wordSet = words;
}

// Every item on the board goes through here, which keeps the board and the remembered list in
// step. The entry is read only for GATE_TAG_ENTRY, so other tags may pass null. The word set stays
// the caller's to free.
void GimmickGate_AddBoardMessage(GimmickGateWork *w, u32 kind, u32 msgId, QJL_WordSet *words, u32 tag,
                                 const GimmickGateBoardEntry *entry) {
  if (kind >= GIMMICK_GATE_KINDS) {
    std::fprintf(stderr, "qzport: gate board: board kind %u past the board's %u\n", kind, (u32)GIMMICK_GATE_KINDS);
    return;
  }
  ElboardMessageSetup s;
  char tex[TEXTURE_NAME], pltt[PALETTE_NAME];
  KindSetup(&s, kind, msgId, words, &tex, &pltt);
  Elboard_AddMessage(w->board, &s);
  // An entry is remembered by its event flag, not by its index, because the flag is what has to be
  // raised again on the next visit.
  GimmickGate_AddMessage(w, tag, tag == GATE_TAG_ENTRY ? entry->flag : 0);
  // Clearing the flag takes a once entry out of later searches. A kind rejected above never gets
  // this far, so an entry that was not shown keeps its flag.
  if (tag == GATE_TAG_ENTRY && entry->once == 1) EventWork_FlagReset(Events(w), entry->flag);
}

// Opens the place name file and closes it again within the call, so AddWeather can call it for
// each zone without holding more than one copy.
void PlaceName(QJL_WordSet *set, u32 slot, u32 zone, HeapID heap) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, PLACE_NAME_FILE, heap);
  QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(msg, ZoneData_GetPlaceNameID(zone));
  QJL_WordSetSetStrbuf(set, slot, name, 0, TRUE);
  QJL_StrBufFree(name);
  QJL_MsgDataFree(msg);
}

void AddDate(GimmickGateWork *w, const RTC_Date &date) {
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(w->heapId);
  loadMonthToStrbuf(set, 0, date.month);
  WordSetNumber(set, 1, (s32)date.day, 2, NUMBER_LEFT, TRUE);
  // The year is padded with a zero to two digits, so 9 reads 09, while the day is written without
  // leading zeros.
  WordSetNumber(set, 2, (s32)date.year, 2, NUMBER_ZEROS, TRUE);
  GimmickGate_AddBoardMessage(w, KIND_DATE, w->record->dateMsg, set, GATE_TAG_DATE, nullptr);
  QJL_WordSetSystemFree(set);
}

// Fills the list from the front with the watched zones that have one of the reported weathers
// right now. The check on n keeps the list within its four slots if the zone table grows.
void GimmickGate_GetReportedWeatherZones(GimmickGateWork *w, GimmickGateZoneList *list) {
  GimmickGateZoneList_Clear(list);
  u32 n = 0;
  for (u16 zone : sWeatherZones) {
    const u8 weather = Field_GetWeatherForZone(w->field, zone);
    for (u8 reported : sReportedWeathers)
      if (weather == reported && n < 4) {
        list->zones[n] = zone;
        list->weathers[n] = weather;
        n++;
        break;
      }
  }
}

// Works in two layers: the place name and weather word of a zone are formatted through the line
// pattern, and the finished line becomes one word of the outer set. The board message then joins
// up to four such lines.
void AddWeather(GimmickGateWork *w) {
  GimmickGateZoneList list;
  GimmickGate_GetWeatherZones(w, &list);
  QJL_WordSet *set = QJL_WordSetSystemCreate(4, 256, w->heapId);
  QJL_WordSet *line = QJL_WordSetSystemCreateDefault(w->heapId);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, GIMMICK_GATE_MSG_FILE, w->heapId);
  QJL_StrBuf *pattern = QJL_MsgDataLoadStrbufNew(msg, WEATHER_LINE);
  QJL_StrBuf *out = QJL_StrBufCreate(64, w->heapId);
  for (u32 p = 0; p < 4; p++) {
    // The index p is both the list slot and the word slot, so an empty slot leaves its word unset
    // and the others do not move up.
    if (list.zones[p] == GIMMICK_GATE_NO_ZONE) continue;
    PlaceName(line, 0, list.zones[p], w->heapId);
    const u8 weather = list.weathers[p];
    // A weather code past the word table has no word.
    QJL_StrBuf *word =
        QJL_MsgDataLoadStrbufNew(msg, weather < WEATHER_WORDS ? sWeatherMessages[weather] : 0xFFFFu);
    QJL_WordSetSetStrbuf(line, 1, word, 0, TRUE);
    QJL_StrBufFree(word);
    QJL_WordSetFormatStrbuf(line, out, pattern);
    QJL_WordSetSetStrbuf(set, p, out, 0, TRUE);
  }
  // The message depends on how many zones are listed: one gives 193, three give 195, and none
  // falls back to message 0.
  const u32 n = GimmickGateZoneList_Count(&list);
  GimmickGate_AddBoardMessage(w, KIND_WEATHER, n ? WEATHER_FIRST + n - 1 : 0, set, GATE_TAG_WEATHER, nullptr);
  QJL_StrBufFree(out);
  QJL_StrBufFree(pattern);
  QJL_MsgDataFree(msg);
  QJL_WordSetSystemFree(line);
  QJL_WordSetSystemFree(set);
}

void AddSwarm(GimmickGateWork *w) {
  // Only the low 16 bits hold the zone. When they are 0xFFFF no swarm item is added and the board
  // has one item fewer.
  const u32 zone = getSwarmLevelRangeFromData(w->gameData) & 0xFFFF;
  if (zone == NO_SWARM) return;
  // This one zone is left off the board in winter, even while the swarm is set there.
  if (zone == ZONE_SWARM_SEASON && GameData_GetSeason(w->gameData) == SEASON_WINTER) return;
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(w->heapId);
  PlaceName(set, 0, zone, w->heapId);
  GimmickGate_AddBoardMessage(w, KIND_SWARM, w->record->swarmMsg, set, GATE_TAG_SWARM, nullptr);
  QJL_WordSetSystemFree(set);
}

void AddTopics(GimmickGateWork *w, const RTC_Date &date) {
  const u32 s = GimmickGate_TopicStart(date.week);
  // The three topics take kinds 3, 4 and 5, just below the weekday's 6, and three consecutive tags
  // starting at GATE_TAG_TOPIC1.
  for (u32 i = 0; i < 3; i++)
    GimmickGate_AddBoardMessage(w, KIND_NOTICE + i, w->record->topics[s + i], nullptr, GATE_TAG_TOPIC1 + i, nullptr);
}

void AddWeekday(GimmickGateWork *w, const RTC_Date &date) {
  // The clock counts the week from Sunday as 0, while the record's weekday messages start on
  // Monday: Sunday 0 becomes 6, Monday 1 becomes 0 and Saturday 6 becomes 5.
  const u32 monday = (date.week % 7 + 6) % 7;
  GimmickGate_AddBoardMessage(w, KIND_WEEKDAY, w->record->weekdays[monday], nullptr, GATE_TAG_WEEKDAY, nullptr);
}

// Writes the species of the team in record 0 and returns how many there are. The caller's array
// must hold HOF_TEAM_MEMBERS values; entries past the count are left as they were. The result is 0
// when the save block cannot be used or holds no team.
u32 GimmickGate_GetHallOfFameSpecies(GimmickGateWork *w, u16 *species) {
  SaveControl *save = GameData_GetSaveControl(w->gameData);
  const u32 got = SaveControl_OpenExtraBlock(save, HOF_EXTRA_BLOCK, w->heapId);
  u32 n = 0;
  if (got == 1 || got == 2) {
    const HallOfFameSave *records = (const HallOfFameSave *)getAddressOfExtraSaveBlk(save, HOF_EXTRA_BLOCK, 0);
    if (records && HallOfFameSave_GetTeamCount(records) > 0) {
      // The save is outside input: a team holds six at most.
      n = HallOfFameSave_GetVoskelCount(records, 0);
      if (n > HOF_TEAM_MEMBERS) n = HOF_TEAM_MEMBERS;
      // The member structure wants both name buffers, but only the species is kept. One pair
      // serves all members and is freed after the loop.
      QJL_StrBuf *nick = QJL_StrBufCreate(HOF_NICKNAME_CHARS + 1, w->heapId);
      QJL_StrBuf *trainer = QJL_StrBufCreate(HOF_TRAINER_CHARS + 1, w->heapId);
      for (u32 k = 0; k < n; k++) {
        HallOfFamePCMember m{};
        m.nickname = nick;
        m.trainerName = trainer;
        HallOfFameSave_GetVoskel(records, 0, k, &m);
        species[k] = m.species;
      }
      QJL_StrBufFree(trainer);
      QJL_StrBufFree(nick);
    }
  }
  // Stands outside the test above, so the block is released whether or not its records could be
  // used. The records pointer must not be used after this.
  freeIntermediateSaveExtraBlksAfterLoad(save, HOF_EXTRA_BLOCK);
  return n;
}

void AddHallOfFame(GimmickGateWork *w) {
  u16 species[HOF_TEAM_MEMBERS] = {};
  const u32 n = GimmickGate_GetHallOfFameSpecies(w, species);
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(w->heapId);
  for (u32 k = 0; k < n; k++) WordSet_LoadSpeciesName(set, k, species[k]);
  // The species take word slots 0 to 5 at most, so the player's name in slot 6 never collides with
  // them. The message follows the team size: three members give 205 + 3 - 1 = 207, and an empty
  // team gives message 0.
  copyVarForText(set, 6, GetGameDataPlayerInfo(w->gameData)->name);
  GimmickGate_AddBoardMessage(w, KIND_NOTICE, n ? HALL_OF_FAME_FIRST + n - 1 : 0, set, GATE_TAG_HALL_OF_FAME,
                              nullptr);
  QJL_WordSetSystemFree(set);
}

void AddEntries(GimmickGateWork *w, const GimmickGateBoardEntry *first) {
  // The type of the first live entry decides the layout: a single entry stands alone, a list type
  // fills up to three slots, and any other type adds nothing.
  if (first->type == TYPE_SINGLE) {
    GimmickGate_AddBoardMessage(w, KIND_NOTICE, first->msgId, nullptr, GATE_TAG_ENTRY, first);
    return;
  }
  if (first->type != TYPE_LIST) return;
  for (u32 i = 0; i < ENTRY_SLOTS; i++) {
    // The search relies on GimmickGate_AddBoardMessage having cleared the flag of the once entry
    // shown just before, which is how the next slot gets the next entry.
    const GimmickGateBoardEntry *e = GimmickGate_FindListEntry(w);
    if (!e) break;
    GimmickGate_AddBoardMessage(w, sEntrySlots[i], e->msgId, nullptr, GATE_TAG_ENTRY, e);
  }
}

}  // namespace

// Picks one of three line-ups, in falling priority: the hall of fame, a live event entry, or the
// day's topics. Swarm, date, weather and weekday appear in all three. A board that already has
// messages is left alone, so a second call adds nothing.
void GimmickGate_SetupMessages(GimmickGateWork *w) {
  if (Elboard_GetMessageCount(w->board) || !w->record->boardOn) return;
  RTC_Date date{};
  RTC_GetDate(&date);
  // Both the flag and a countdown other than zero are needed. The countdown must therefore be
  // loaded from the save or the trainer card before this runs.
  if (EventWork_FlagGet(Events(w), GIMMICK_GATE_HOF_FLAG) && w->countdown != 0) {
    AddSwarm(w);
    AddDate(w, date);
    AddWeather(w);
    AddHallOfFame(w);
    AddWeekday(w, date);
  } else if (const GimmickGateBoardEntry *e = GimmickGate_FindBoardEntry(w)) {
    // Entries go ahead of the swarm and the date here, whereas the other line-ups start with the
    // swarm.
    AddEntries(w, e);
    AddSwarm(w);
    AddDate(w, date);
    AddWeather(w);
    AddWeekday(w, date);
  } else {
    AddSwarm(w);
    AddDate(w, date);
    AddWeather(w);
    AddTopics(w, date);
    AddWeekday(w, date);
  }
}

namespace {

// ---------------------------------------------------------------- the board model

void GimmickGate_PlaceBoard(GimmickGateWork *w) {
  FieldExpObj *set = Field_GetExpObjSystem(w->field);
  QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(set, GIMMICK_GATE_SLOT, 0);
  if (!st) return;
  // The record holds whole units; multiplying by 4096 makes them fixed point, so 10 becomes 40960.
  st->trans = VEC_Vec{w->record->x * 4096, w->record->y * 4096, w->record->z * 4096};
  const u32 f = w->record->facing;
  // Facing 0 turns the model by 180 degrees, 2 by 270 and 3 by 90; any other value leaves it
  // unturned. A full turn is 65536 units, about 182 per degree, so 90 degrees becomes 16380, just
  // short of the exact 16384.
  const u16 degrees = f == 0 ? 180 : f == 2 ? 270 : f == 3 ? 90 : 0;
  MAT3_RotationEulerZYX(0, (u16)(degrees * 182), 0, &st->rotate);
}

GimmickGateWork *GimmickGate_CreateWork(Field *field) {
  auto *w = (GimmickGateWork *)Field_AllocGimmickWorkBlock(field, GIMMICK_GATE_WORK_TAG, Field_GetHeapID(field),
                                                           sizeof(GimmickGateWork));
  if (!w) return nullptr;
  // The clearing matters: the board and entry pointers start null and setUp starts at 0, which
  // setup reads as a first visit.
  std::memset(w, 0, sizeof *w);
  w->heapId = Field_GetHeapID(field);
  w->field = field;
  w->gameSystem = Field_GetGameSystem(field);
  w->gameData = GSYS_GetGameData(w->gameSystem);
  w->record = (GimmickGateZoneData *)QJL_HeapAlloc(w->heapId, sizeof(GimmickGateZoneData), TRUE);
  return w;
}

}  // namespace

// Zones with reported weather come first, at most two of them, and then the gate's own zones are
// not used at all. Only when none is reported are the record's four default zones taken, empty
// slots included.
void GimmickGate_GetWeatherZones(GimmickGateWork *w, GimmickGateZoneList *list) {
  GimmickGateZoneList reported;
  GimmickGate_GetReportedWeatherZones(w, &reported);
  GimmickGateZoneList_Clear(list);
  u32 copied = 0;
  for (u32 i = 0; i < 4 && copied < 2; i++) {
    // The reported list is filled from the front, so the first empty slot ends it.
    if (reported.zones[i] == GIMMICK_GATE_NO_ZONE) break;
    list->zones[copied++] = reported.zones[i];
  }
  if (!copied)
    for (u32 i = 0; i < 4; i++) list->zones[i] = (u16)w->record->weatherZones[i];
  // An empty slot has no zone to ask about; it keeps the empty weather.
  for (u32 i = 0; i < 4; i++)
    if (list->zones[i] != GIMMICK_GATE_NO_ZONE) list->weathers[i] = Field_GetWeatherForZone(w->field, list->zones[i]);
}

// ---------------------------------------------------------------- the gimmick row

void GimmickGate_Setup(Field *field) {
  FieldExpObj *set = Field_GetExpObjSystem(field);
  // The scene has to be loaded first, because the board is created on the actor taken from this
  // slot below.
  LoadFieldExpandObjData(set, &sSceneSetups[1], GIMMICK_GATE_SLOT);
  GimmickGateWork *w = GimmickGate_CreateWork(field);
  if (!w) return;
  ElboardSetup setup{};
  setup.heapId = w->heapId;
  setup.capacity = GIMMICK_GATE_ITEMS;
  setup.windowWidth = 8;
  setup.gap = 3;
  setup.actor = FieldExpObj_GetActor(set, GIMMICK_GATE_SLOT, 0);
  w->board = Elboard_Create(&setup);
  GimmickGate_LoadZoneData(w);
  GimmickGate_LoadBoardEntries(w);
  GimmickGate_LoadWork(w);
  // On a return visit the saved minutes are put back on the trainer card and the flags of the news
  // shown last time are raised. On a first visit the minutes are read from the card instead.
  // Either way this must come before GimmickGate_SetupMessages, which tests both.
  if (w->setUp == 1) {
    TrainerCard_SetHallOfFameMinutes(Card(w), w->countdown);
    GimmickGate_RestoreEventFlags(w);
  } else {
    w->countdown = (u16)TrainerCard_GetHallOfFameMinutes(Card(w));
    w->setUp = 1;
  }
  GimmickGate_SetupMessages(w);
  // Continues the board from the time saved when the field was last left; on a first visit the
  // time is 0.
  Elboard_SetTime(w->board, (FX_fx32)(w->time * 4096));
  GimmickGate_PlaceBoard(w);
  const u32 anm = w->record->boardAnimation;
  if (anm < BOARD_ANIMATIONS)
    FieldExpObj_SetAnm(set, GIMMICK_GATE_SLOT, 0, sBoardAnimations[anm], TRUE);
  else
    std::fprintf(stderr, "qzport: gate board: board animation %u past the table's %u\n", anm,
                 (u32)BOARD_ANIMATIONS);
}

void GimmickGate_Delete(Field *field) {
  GimmickGateWork *w = GimmickGate_GetWork(field);
  if (!w) return;
  // Saving comes first because it reads the time from the board, which the next line frees.
  GimmickGate_SaveWork(w);
  Elboard_Free(w->board);
  QJL_HeapFree(w->record);
  if (w->entries) QJL_HeapFree(w->entries);
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), GIMMICK_GATE_SLOT);
  // The work block goes last, since the board, record and entries are all reached through it.
  Field_DeleteGimmickWorkBlock(field, GIMMICK_GATE_WORK_TAG);
}

void GimmickGate_Update(Field *field) {
  GimmickGateWork *w = GimmickGate_GetWork(field);
  if (!w) return;
  // Each update moves the board on by the fixed step from the table, then steps the animations of
  // the whole expansion object set, not just the gate's slot.
  Elboard_Update(w->board, sBoardStep[0]);
  FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

// ---------------------------------------------------------------- viewing the board

namespace {

void AddTask(Field *field, FieldTask *task) {
  // A null task is skipped, so a camera task that could not be created only leaves out its part of
  // the move.
  if (task) FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
}

// Adds four tasks with the same duration, for zoom, pitch, yaw and target offset. It does not wait
// for them: the event checks TasksIdle in its next step. The same call serves the way to the board
// and the way back.
void MoveCamera(GimmickGateEventWork *e, FX_fx32 zoom, u16 pitch, u16 yaw, const VEC_Vec &offset) {
  AddTask(e->field, FieldCameraMoveTaskZoom_Create(e->field, e->duration, zoom));
  AddTask(e->field, FieldCameraMoveTaskPitch_Callback(e->field, e->duration, pitch));
  AddTask(e->field, FieldCameraMoveTaskYaw_Callback(e->field, e->duration, yaw));
  AddTask(e->field, FieldCameraMoveTaskTargetOffs_Create(e->field, e->duration, &offset));
}

// Asks about the field's whole task manager, so any other task still running there also holds up
// the view event.
BOOL TasksIdle(Field *field) { return FieldTaskManager_IsIdle(Field_GetTaskManager(field)); }

}  // namespace

// A step machine called until it returns TRUE: 0 stores the camera, 1 starts the move, 2 waits, 3
// waits for a key, 4 starts the way back and 5 waits again.
BOOL GimmickGateEvent_ViewBoard(GameEvent *, int *seq, void *work) {
  GimmickGateEventWork *e = (GimmickGateEventWork *)work;
  FieldCamera *camera = Field_GetCameraSystem(e->field);
  switch (*seq) {
  case 0:
    // The camera's values must be stored before step 1 changes them, as step 4 returns to exactly
    // these.
    e->pitch = FieldCamera_CoordsGetPitch(camera);
    e->yaw = FieldCamera_CoordsGetYaw(camera);
    e->zoom = FieldCamera_CoordsGetZoom(camera);
    FieldCamera_CoordsGetTargetOffset(camera, &e->targetOffset);
    *seq = 1;
    break;
  case 1:
    // A board with facing 3 is viewed from the side: the yaw is about a quarter turn and the
    // target moves along x. For the others the yaw is 0 and the target moves along z.
    if (GimmickGate_GetDirection(e->field) == FACING_SIDE)
      MoveCamera(e, VIEW_ZOOM, VIEW_PITCH, VIEW_YAW_SIDE, VEC_Vec{-VIEW_OFFSET, VIEW_HEIGHT, 0});
    else
      MoveCamera(e, VIEW_ZOOM, VIEW_PITCH, 0, VEC_Vec{0, VIEW_HEIGHT, -VIEW_OFFSET});
    *seq = 2;
    break;
  case 2:
  case 5:
    // Both waits just move one step on: 2 leads to the key wait in 3, and 5 leads to 6, which
    // falls to the default case and ends the event.
    if (TasksIdle(e->field)) (*seq)++;
    break;
  case 3:
    // Keys are looked at only in this step, so a press while the camera is still moving in does
    // not cut the view short.
    if (GCTX_HIDGetPressedKeys() & VIEW_KEYS) *seq = 4;
    break;
  case 4:
    MoveCamera(e, e->zoom, e->pitch, e->yaw, e->targetOffset);
    *seq = 5;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// Only the systems and the duration are filled in here; the camera values stay zero until the
// event's first step reads them.
GameEvent *GimmickGateEvent_Create(GameSystem *gameSystem, Field *field, u16 duration) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, GimmickGateEvent_ViewBoard, sizeof(GimmickGateEventWork));
  GimmickGateEventWork *e = (GimmickGateEventWork *)GameEvent_GetData(event);
  *e = GimmickGateEventWork{};
  e->gameSystem = gameSystem;
  e->field = field;
  e->duration = duration;
  return event;
}

u32 Scrcmd_FieldGimmickGate_GimmickGateViewBoard(VM *vm, FieldScriptEnv *env) {
  // The argument is read before the gate is checked, so that the script continues behind it even
  // when there is no board to view.
  const u16 duration = ScriptReadAny(vm, env);
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  Field *field = gs ? GSYS_GetField(gs) : nullptr;
  // Outside a gate there is no board to face.
  if (!GimmickGate_GetWork(field)) {
    std::fprintf(stderr, "qzport: gate board: no board to view in this zone\n");
    return SCRCMD_CONTINUE;
  }
  QJL_SndSEPlay(GIMMICK_GATE_VIEW_SE);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), GimmickGateEvent_Create(gs, field, duration));
  // Waiting holds the script while the view event runs; the early exit above started no event and
  // lets the script go on.
  return SCRCMD_WAIT;
}

}  // namespace QZ_NS
