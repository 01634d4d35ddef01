// The game beacon system: the one send slot with its news priority and life,
// the header re-stamped for every news, the open and full forms on air, and
// the log of the last 30 senders heard with their ages, survey counts and
// festival mission progress. Heard records are another machine's: checked
// whole before anything is logged.
#include "m2/game_beacon.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/dide_dovuvi.h"
#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/link_festival.h"
#include "m2/medal_box.h"
#include "m2/net_whpipe.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/qms_data.h"
#include "m2/rtc_cache.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/survey.h"
#include "m2/survey_save.h"
#include "m2/trainer_card.h"
#include "m2/vsk_data.h"
#include "m2/zone_data.h"
#include "os/os_system.h"

namespace QZ_NS {

enum : u32 {
  AGE_MAX = 0xFFFF,
  NAME_BUFFER = 16,
  ZONE_UNION = 422,
  BEACON_EXCHANGE_BASE = 3,
  TEMP_HEAP = 0x8001,
  VISITOR_ADVERT = 8,
  VISITOR_MISSION = 9,
  HOUR_COUNTED = 0x80,
  SURVEY_PLAY_TIME = 29,
  SURVEY_NONE_Q = 255,
};

// A receiver mask of 0 marks an entry as empty. This holds because GameBeaconSys_Receive logs only
// records with this edition's mask bit set.
struct GameBeaconLogEntry {
  GameBeacon beacon;
  u16 age;
  u8 minute;
  u8 hour;  // bits 0-6 the hour, bit 7 the survey counted
};

// The log is a ring: oldest and latest are slots, count is how many are filled, and receiveCount
// goes on growing after the ring is full. Each slot has one bit in newMask, so the log must not
// grow beyond 32 entries.
struct GameBeaconSys {
  GameSystem *gameSystem;
  GameData *gameData;
  GameBeaconSendSlot sendSlot;
  GameBeaconLogEntry log[GAME_BEACON_LOG];
  u32 newMask;
  u32 receiveCount;
  s8 oldest, latest, count;
  u8 surveyUpdated;
  u16 lastPlayHours;
  u8 enabled;
  u8 advertIndex;
  void *avenuePeople;
  u8 advertCounter;
  u8 sendPending;
  u8 noticeBits;
  u8 visitorPending;
  u32 fullForm;
  QJL_StrBuf *nameBuffer;
  DideDovuviVisitor *visitor;
};

// Priority (bits 0-7) and life on air in frames (bits 8-31) of each type.
QZ_MACHDATA static u32 sGameBeaconTypeInfo_raw[GAME_BEACON_TYPES] = {};
QZ_ASSET(QZ_GAME_CODE, "game_beacon_sys_sGameBeaconTypeInfo_raw", sGameBeaconTypeInfo_raw, "u32")
QZ_MACHDATA static u16 sAvenueAdIntervals[GAME_BEACON_ADVERT_KINDS] = {};
QZ_ASSET(QZ_GAME_CODE, "game_beacon_sys_sAvenueAdIntervals", sAvenueAdIntervals, "u16")
QZ_MACHDATA static u16 sSpecialSpecies[GAME_BEACON_SPECIAL_SPECIES] = {};
QZ_ASSET(QZ_GAME_CODE, "game_beacon_sys_sSpecialSpecies", sSpecialSpecies, "u16")

QZ_MACHBSS static GameBeaconSys *sSys;

// A table word of 0x70805 would give priority 5 and a life of 0x708, or 1800 frames. A type
// outside the table gets 0 for both, so it cannot read past the end.
static u32 Priority(u32 type) { return type < GAME_BEACON_TYPES ? sGameBeaconTypeInfo_raw[type] & 0xFF : 0; }
static u32 Lifetime(u32 type) { return type < GAME_BEACON_TYPES ? sGameBeaconTypeInfo_raw[type] >> 8 : 0; }
// Edition 23 listens on bit 8 and any other edition on bit 4. GameBeaconSys_Receive drops records
// whose mask lacks this bit.
static constexpr u8 kOwnBit = kEditionId == 23 ? 8 : 4;

static LinkFestival *Festival() { return sSys && sSys->gameSystem ? GSYS_GetLinkFestival(sSys->gameSystem) : nullptr; }
static BOOL MissionRunning() {
  LinkFestival *f = Festival();
  return f && getStatusOfFesMission(f);
}

// ---------------------------------------------------------------- life

void GameBeaconSys_Create(HeapID heap) {
  QJL_ASSERT(sSys == nullptr);
  // A second call keeps the existing system and allocates nothing.
  if (sSys) return;
  GameBeaconSys *s = (GameBeaconSys *)QJL_HeapAlloc(heap, sizeof(GameBeaconSys), TRUE);
  std::memset(s, 0, sizeof *s);
  // The ring advances before it writes, so starting at -1 puts the first sender in slot 0.
  s->latest = -1;
  s->fullForm = 0;
  s->nameBuffer = QJL_StrBufCreate(NAME_BUFFER, heap);
  s->visitor = DideDovuviVisitor_Create(heap);
  s->enabled = 1;
  sSys = s;
}

void GameBeaconSys_SetGameSystem(GameSystem *system) {
  QJL_ASSERT(sSys != nullptr);
  if (sSys) sSys->gameSystem = system;
}

// Fills dst with terminators first, so no old units go on air behind a short text: three units
// copied into a field of eight leave five terminators. A text of exactly n units leaves no
// terminator, so readers must go by the field's size. Copying stops at the terminator and does not
// read on behind it.
static void CopyText(u16 *dst, const u16 *src, u32 n) {
  const u16 end = QJL_StrBufGetTerminator();
  for (u32 i = 0; i < n; i++) dst[i] = end;
  for (u32 i = 0; i < n; i++) {
    dst[i] = src[i];
    if (src[i] == end) break;
  }
}

// Runs when the header is first built and again at each reset, so play time and card counts are as
// fresh as the news they travel with.
static void StampCounters(GameBeacon *b, GameData *gd) {
  void *time = GameData_GetPlayTime(gd);
  GameBeacon_SetPlayTime(b, PlayTime_GetHours(time), PlayTime_GetMinutes(time));
  TrainerGameInfo *info = getTrainerGameInfoAddress(GameData_GetSaveControl(gd));
  GameBeacon_SetThankedCount(b, TrainerCard_GetThankedCount(info));
  GameBeacon_SetPasserbyCount(b, TrainerCard_GetPasserbyCount(info));
}

static void GameBeacon_Init(GameBeacon *b, GameData *gd) {
  SaveControl *save = GameData_GetSaveControl(gd);
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  TrainerGameInfo *info = getTrainerGameInfoAddress(save);
  b->receiverMask = GAME_BEACON_MASK_OPEN;
  u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  // In these zones the player's next zone is put on air instead. The swap comes before the map
  // zone is looked up, so both fields follow from the same place.
  if (zone == ZONE_UNION || IsZone150Or151(zone)) zone = GameData_GetNextZone(gd)->zone;
  const u32 mapZone = TownMap_GetMapZone(gd, zone);
  if (IsZoneMorvaneCityOrLunvaneForestLobby(zone)) zone = mapZone;
  GameBeacon_SetZoneFields(b, zone, mapZone);
  GameBeacon_SetPassPower(b, GAME_BEACON_NO_PASS_POWER);
  // Only the low 16 bits of the id are kept, and the log tells senders apart by this shortened id.
  b->trainerId = (u16)getIDAsUInt(player);
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  GameBeacon_SetFavoriteColor(b, owner.favoriteColor);
  const u32 gender = getTrainerGender(player);
  GameBeacon_SetGender(b, gender);
  const u32 look = PlayerInfo_GetUnionView(player);
  // For a nonzero gender the look is stored less 8, so a look of 11 goes out as 3; the gender
  // field set above tells the two ranges apart.
  GameBeacon_SetTrainerView(b, gender ? look - 8 : look);
  GameBeacon_SetVersion(b, kEditionId);
  GameBeacon_SetLanguage(b, 2);
  b->country = RuderEdazuVisitor_GetCountry(player);
  b->region = RuderEdazuVisitor_GetProvince(player);
  GameBeacon_SetSurveyRank(b, TrainerGameInfo_GetSurveyRank(info));
  StampCounters(b, gd);
  MedalBox *medals = SaveControl_GetMedalBox(save);
  b->lastMedal = (u8)MedalBox_GetLastMedal(medals);
  b->medalCount = (u8)MedalBox_GetObtainedCount(medals, 0);
  std::memcpy(b->surveyAnswers, SurveySave_GetOwnAnswers(SurveySave_Get(save)), sizeof b->surveyAnswers);
  QMSData sentence;
  HaloxPhrases_Get(HaloxPhrases_GetBlock(save), 0, &sentence);
  const GameBeaconHaloxRecord r = {sentence.type, sentence.id, sentence.words[0], sentence.words[1]};
  GameBeacon_SetHalox(b, &r);
  CopyText(b->name, GetPlayerName(player), GAME_BEACON_NAME);
  CopyText(b->greeting, TrainerGameInfo_GetGreeting(info), GAME_BEACON_GREETING);
  GameBeacon_SetRecentKindRaw(b, GAME_BEACON_RECENT_NONE);
  // Type 0 means no news. Other machines running this code drop such a record on receipt.
  b->type = 0;
}

void GameBeaconSys_SetGameData(GameData *data) {
  if (!sSys) return;
  // Null is stored as well and detaches the game data; the record already in the slot is left as
  // it was.
  sSys->gameData = data;
  if (!data) return;
  GameBeacon_Init(&sSys->sendSlot.beacon, data);
  // Takes the current hours as the starting point, so a game loaded at 30 hours does not announce
  // that milestone again; passing from 29 to 30 does.
  sSys->lastPlayHours = (u16)PlayTime_GetHours(GameData_GetPlayTime(data));
}

GameBeaconSendSlot *GameBeaconSys_GetSendSlot(void) { return sSys ? &sSys->sendSlot : nullptr; }

// No priority test happens here; GameBeaconSys_Update calls it only while the slot holds type 0 or
// 1. The advert is stored before the reset, so the reset has the last word on mask, pass power and
// serial while type and payload stay.
static void SendAvenueAd(GameBeaconSys *s) {
  DideDovuviVisitor *v = DideDovuviVisitor_Create(TEMP_HEAP);
  if (!v) return;
  DideDovuviVisitor_InitPlayer(v, s->advertIndex, s->gameData);
  DideDovuviVisitor_StoreInBeacon(v, &s->sendSlot.beacon);
  GameBeaconSendSlot_Reset(&s->sendSlot);
  DideDovuviVisitor_Free(v);
  if (s->sendSlot.beacon.type == 0) s->sendSlot.beacon.type = 1;
}

void GameBeaconSys_Update(void) {
  GameBeaconSys *s = sSys;
  if (!s || !QJL_NetIsInitialized()) return;
  GameBeacon *b = &s->sendSlot.beacon;
  if (s->gameData) {
    const u32 hours = PlayTime_GetHours(GameData_GetPlayTime(s->gameData));
    // The change of hour makes this fire once, on the first update after the hour turns.
    if (hours != s->lastPlayHours && (hours == 10 || hours == 30 || hours == 50 || hours == 100) &&
        GameBeaconSys_CanSendType(20)) {
      GameBeaconSendSlot_Reset(&s->sendSlot);
      b->type = 20;
      const u16 h = (u16)hours;
      std::memcpy(b->payload, &h, 2);
      GameBeacon_ClearRecent(b);
    }
    // Updated even when the milestone was outranked, so that milestone is dropped rather than
    // tried again on the next update.
    s->lastPlayHours = (u16)hours;
  }
  // Adverts, type 1, do not run out here. Other news is dropped on the update after its life is
  // used up: with a life of 1800, on the 1801st. An empty slot counts as well, and each time it
  // runs out it asks for a new advert.
  if (b->type != 1 && ++s->sendSlot.slotTimer > Lifetime(b->type)) {
    s->sendSlot.slotTimer = 0;
    b->type = 0;
    b->receiverMask = GAME_BEACON_MASK_OPEN;
    GameBeacon_SetPassPower(b, GAME_BEACON_NO_PASS_POWER);
    s->sendPending = 1;
  }
  const bool exchange = QJL_NetGetGameCommandBase() == BEACON_EXCHANGE_BASE;
  const bool scanning = NetWhpipe_IsScanning();
  if (exchange && !scanning) {
    // The value before the increment is compared, so an interval of 10 is passed when it reads 11,
    // on the twelfth counted update. The counter moves only in exchange mode between scans.
    const u8 before = s->advertCounter++;
    if (before > sAvenueAdIntervals[s->advertIndex % GAME_BEACON_ADVERT_KINDS]) {
      s->advertCounter = 0;
      s->advertIndex = (u8)((s->advertIndex + 1) % GAME_BEACON_ADVERT_KINDS);
      // The advert index moves on even while news is on air, but a new advert is asked for only
      // when nothing better than an advert holds the slot.
      if (b->type <= 1) s->sendPending = 1;
    }
  }
  if (s->gameData && !GameData_CheckEventsPaused(s->gameData) && s->enabled && exchange) {
    // The work is split by radio phase: an advert goes into the slot between scans, and a waiting
    // visitor is added during them. Adding takes several updates, and the flag stays set until the
    // last step reports that it is done.
    if (!scanning && b->type <= 1 && s->sendPending) {
      SendAvenueAd(s);
      s->sendPending = 0;
    } else if (scanning && s->visitorPending) {
      u32 result;
      if (DideDovuvi_AddStepwise(SaveControl_GetDideDovuvi(GameData_GetSaveControl(s->gameData)), s->gameData, s->visitor,
                                 0, &result))
        s->visitorPending = 0;
    }
  }
  // Ages stop at the maximum, since wrapping to 0 would make the oldest senders look freshly
  // heard.
  for (GameBeaconLogEntry &e : s->log)
    if (e.beacon.receiverMask && e.age != AGE_MAX) e.age++;
}

void GameBeaconSys_GetSendBeacon(GameBeacon *out) {
  if (!sSys) {
    std::memset(out, 0, sizeof *out);
    return;
  }
  *out = sSys->sendSlot.beacon;
  // The full form goes out as it is, with the sequel mask. The open form below blanks the answers
  // to the newer questions and drops recent kinds 2 to 4. All this is done on the copy, so the
  // slot keeps the complete record.
  if (GameBeacon_IsQZ1Incompatible(out, sSys->fullForm)) {
    out->receiverMask = GAME_BEACON_MASK_SEQUEL;
    return;
  }
  for (u32 q = 0; q < SURVEY_QUESTIONS; q++)
    if (SurveyQuestion_IsNewInKAVKXV(q)) SurveySave_WriteAnswer(out->surveyAnswers, q, 0);
  GameBeacon_FilterRecent(out, FALSE);
}

void GameBeaconSys_ToggleKAVKXVOnly(void) {
  // Flips between 0 and 1, so two calls restore the earlier form.
  if (sSys) sSys->fullForm ^= 1;
}

void GameBeaconSys_SendIfUpdated(void) {
  // While the network is down the changed flag stays set, so the update is sent once the layer is
  // up.
  if (!sSys || !sSys->sendSlot.changed || !QJL_NetIsInitialized()) return;
  NetWhpipe_UpdateGameBeacon();
  sSys->sendSlot.changed = 0;
}

// ---------------------------------------------------------------- survey and mission

static u32 CountSurveyAnswers(GameBeaconSys *s, const GameBeacon *b) {
  const u32 version = GameBeacon_GetVersion(b);
  const bool first = version == 20 || version == 21;
  // For versions other than 20 and 21, a record with either of the two lowest mask bits set is not
  // counted. The result 0 leaves the log entry uncounted, so a later record from the same sender
  // can still count.
  if (!first && (b->receiverMask & 3) != 0) return 0;
  if (!s->gameData) return 1;
  SaveControl *save = GameData_GetSaveControl(s->gameData);
  SurveySave *survey = SurveySave_Get(save);
  TrainerGameInfo *info = getTrainerGameInfoAddress(save);
  for (u32 pos = 0; pos < SURVEY_FOLLOWED; pos++) {
    const u32 q = SurveySave_GetQuestion(survey, pos);
    if (q == SURVEY_NONE_Q || q >= SURVEY_QUESTIONS) continue;
    // Records from versions 20 and 21 carry no answer to the newer questions, so these are
    // skipped.
    if (first && SurveyQuestion_IsNewInKAVKXV(q)) continue;
    u32 answer;
    if (q == SURVEY_PLAY_TIME) {
      // Play time is not read from the answers but worked out from the record: ten bits of hours,
      // the upper two in the next byte, in steps of ten. 25 hours give answer 3. Bytes 0x2C and 1
      // make 300 hours and answer 31, which the limit below lowers to the last answer there is.
      answer = (b->word12[2] | (b->word12[3] & 3) << 8) / 10 + 1;
      const u32 n = Survey_GetQuestionAnswerCount(q);
      if (answer > n) answer = n;
    } else {
      answer = SurveySave_ReadAnswer(b->surveyAnswers, q);
    }
    // Answer 0 means the sender gave none.
    if (answer == 0) continue;
    // Once today's count for this answer is full, the daily numbers stand still. The counts on the
    // trainer card below lie outside this test and go on rising.
    if (!SurveySave_IsTodayAnswerFull(survey, q, answer)) {
      SurveySave_AddTodayCount(survey, q, 1);
      SurveySave_AddTodayAnswerCount(survey, q, answer, 1);
      s->surveyUpdated = 1;
    }
    for (u32 i = 0; i < CARD_SURVEY_ANSWERS; i++)
      if (TrainerGameInfo_GetSurveyAnswer(info, i) == q) TrainerGameInfo_AddSurveyCount(info, i);
  }
  return 1;
}

static void CheckMission(GameBeaconSys *s, const GameBeacon *b) {
  LinkFestival *f = Festival();
  if (!f) return;
  const BOOL running = getStatusOfFesMission(f);
  // While a mission runs, any record that got this far is offered to the pass power list, whether
  // or not it is mission news.
  if (running) FestMissionPassPowers_AddBeacon(&f->passPowers, b);
  if (!GameBeacon_IsMissionType(b) || FestMission_IsBeaconInvalid(f, b)) return;
  // Offers are noted even when no mission runs here; the lines below, which take the sender's
  // score, need one in states 1 to 3.
  FestMissionOffers_AddBeacon(f, b);
  const u32 state = LinkFestival_GetState(f);
  if (!running || b->type == 61 || state < 1 || state > 3) return;
  FestMissionEntry entry;
  std::memset(&entry, 0, sizeof entry);
  entry.member.trainerId = b->trainerId;
  entry.member.value = (u16)GameBeacon_GetParentZone(b);
  // The low 14 bits are the score. The upper two can carry the extra value that
  // GameBeaconSendSlot_SetMissionEx puts there.
  entry.member.score = b->subject & 0x3FFF;
  FestMissionConfig_FromBeacon(&entry.config, b);
  u32 score;
  const u32 r = LinkFestival_UpdateMember(f, &entry, &score);
  if (r == 0) return;
  // The result decides which log lines appear. Result 1 logs kinds 0, 1 and 2; 2 logs 1 and 2; 3
  // logs 1 and 3; 4 logs 2; 5 logs 3. Result 0 has already returned.
  if (r <= 3) {
    if (r == 1) FestMissionLog_AddBeacon(f, b, score, 0, FALSE);
    FestMissionLog_AddBeacon(f, b, score, 1, FALSE);
  }
  FestMissionLog_AddBeacon(f, b, score, r == 3 || r == 5 ? 3 : 2, FALSE);
  GameBeacon_GetName(b, s->nameBuffer);
  LinkFestival_UpdateBest(f, b->trainerId, score, s->nameBuffer);
}

// Only prepares the one shared visitor and restarts the step counter; GameBeaconSys_Update does
// the adding. Callers must check visitorPending first, or a visitor still being added would be
// overwritten.
static void AddAvenueVisitor(GameBeaconSys *s, const GameBeacon *b, u32 kind) {
  if (!s->gameData || GameData_CheckEventsPaused(s->gameData) || !s->visitor) return;
  DideDovuviVisitor_InitFromBeacon(s->visitor, b, kind);
  DideDovuvi_ResetAddStep();
  s->visitorPending = 1;
}

// ---------------------------------------------------------------- receiving

static void StampTime(GameBeaconLogEntry *e) {
  RTC_Time t;
  RTC_GetCachedTime(&t);
  e->minute = (u8)t.minute;
  // Bit 7 is carried over, so a new time stamp does not make the sender's survey count twice.
  e->hour = (u8)((e->hour & HOUR_COUNTED) | (t.hour & 0x7F));
}

static void SetCounted(GameBeaconLogEntry *e, u32 counted) {
  e->hour = (u8)((e->hour & 0x7F) | (counted ? (u32)HOUR_COUNTED : 0u));
}

BOOL GameBeaconSys_Receive(const GameBeacon *beacon) {
  GameBeaconSys *s = sSys;
  if (!s || !beacon) return FALSE;
  // All checks and all uses work on this one copy.
  GameBeacon b = *beacon;
  if (!(b.receiverMask & kOwnBit)) return FALSE;
  if (b.type == 0 || b.type >= GAME_BEACON_TYPES) return FALSE;
  // Type 24 names its addressee at byte 70, where GameBeacon_BroadcastThanks put it; for any other
  // trainer the record ends here.
  if (b.type == 24) {
    u16 to;
    std::memcpy(&to, (const u8 *)&b + 70, 2);
    if (to != s->sendSlot.beacon.trainerId) return FALSE;
  }
  if (GameBeacon_IsInvalid(&b)) return FALSE;
  s32 found = -1;
  // Walks the ring from the oldest entry. The same sender with the same serial is a repeat of news
  // already logged and ends the call before anything is counted. A new serial means fresh news for
  // that entry.
  for (s32 i = 0, slot = s->oldest; i < s->count; i++, slot = (slot + 1) % (s32)GAME_BEACON_LOG) {
    if (s->log[slot].beacon.trainerId != b.trainerId) continue;
    if (GameBeacon_GetSerial(&s->log[slot].beacon) == GameBeacon_GetSerial(&b)) return FALSE;
    found = slot;
    break;
  }
  // Comes before the early return for adverts, so a known sender's advert can still bring a
  // visitor.
  if (!s->visitorPending) {
    if (b.type == 1) AddAvenueVisitor(s, &b, VISITOR_ADVERT);
    else if (GameBeacon_IsMissionType(&b) && b.type != 61) AddAvenueVisitor(s, &b, VISITOR_MISSION);
  }
  // An advert from a known sender does not replace the better news in its entry. It can only
  // supply the survey count if that is still missing.
  if (found >= 0 && b.type == 1) {
    GameBeaconLogEntry *e = &s->log[found];
    if (!(e->hour & HOUR_COUNTED)) SetCounted(e, CountSurveyAnswers(s, &b));
    return FALSE;
  }
  if (GameBeacon_IsGiftType(&b) && !GameBeacon_IsGiftCheckValid(&b)) return FALSE;
  CheckMission(s, &b);
  if (s->gameData && s->gameSystem) {
    if (Survey_IsCurrentDone(s->gameData)) s->noticeBits |= 1;
    // Bit 1 is raised for a sender not yet in the log, and for types 18 and 50 from anyone.
    if (found < 0 || b.type == 18 || b.type == 50) s->noticeBits |= 2;
  }
  if (found >= 0) {
    // A known sender is updated in place: its position in the ring and the receive count stay, and
    // the counted mark in the hour byte survives, so its survey is not counted again.
    GameBeaconLogEntry *e = &s->log[found];
    e->beacon = b;
    e->age = 0;
    StampTime(e);
    GameBeacon_FilterRecent(&e->beacon, TRUE);
    if (!(e->hour & HOUR_COUNTED)) SetCounted(e, CountSurveyAnswers(s, &b));
    s->newMask |= 1u << found;
    return TRUE;
  }
  s->latest = (s8)((s->latest + 1) % (s32)GAME_BEACON_LOG);
  // When the ring is full, the new entry lands on the oldest, which then moves on: with latest
  // going from 29 to 0 and oldest at 0, oldest becomes 1. The count test is for the very first
  // entry, where both are 0 although nothing is replaced.
  if (s->count > 0 && s->latest == s->oldest) s->oldest = (s8)((s->oldest + 1) % (s32)GAME_BEACON_LOG);
  GameBeaconLogEntry *e = &s->log[s->latest];
  // Also clears the counted mark of the sender that was replaced, so the new one starts uncounted.
  std::memset(e, 0, sizeof *e);
  e->beacon = b;
  StampTime(e);
  SetCounted(e, CountSurveyAnswers(s, &b));
  GameBeacon_FilterRecent(&e->beacon, TRUE);
  s->newMask |= 1u << s->latest;
  if (s->count < (s8)GAME_BEACON_LOG) s->count++;
  s->receiveCount++;
  return TRUE;
}

// The slot is a position in the ring, not an order of arrival. Slots fill from 0 upwards, so those
// below count are in use. The second time byte is handed out as stored, with the counted mark
// still in bit 7.
const GameBeacon *GameBeaconSys_GetLog(u32 slot, u8 *time) {
  if (time) time[0] = time[1] = 0;
  if (!sSys || slot >= (u32)sSys->count) return nullptr;
  const GameBeaconLogEntry &e = sSys->log[slot];
  if (time) {
    time[0] = e.minute;
    time[1] = e.hour;
  }
  return &e.beacon;
}

// n numbers new senders from the first one ever logged, starting at 0. After 35 of them latest is
// slot 4: n = 34 gives slot 4, n = 5 goes back 29 to slot 5, and n = 4 goes back 30 and is gone,
// so it returns null.
const GameBeacon *GameBeaconSys_GetRecent(u32 n) {
  GameBeaconSys *s = sSys;
  if (!s || s->receiveCount == 0 || n >= s->receiveCount) return nullptr;
  const u32 back = s->receiveCount - 1 - n;
  if (back >= GAME_BEACON_LOG) return nullptr;
  const s32 slot = ((s32)s->latest - (s32)back + (s32)GAME_BEACON_LOG) % (s32)GAME_BEACON_LOG;
  return &s->log[slot].beacon;
}

u32 GameBeaconSys_GetReceiveCount(void) { return sSys ? sSys->receiveCount : 0; }

u32 GameBeaconSys_GetNextNew(u32 *cursor) {
  if (!sSys) return GAME_BEACON_NONE;
  // Start with the cursor at 0. It moves past each slot returned, while the bit itself stays set
  // until GameBeaconSys_ClearNew. At the end the cursor is left as it was.
  for (u32 i = *cursor; i < GAME_BEACON_LOG; i++)
    if (sSys->newMask & (1u << i)) {
      *cursor = i + 1;
      return i;
    }
  return GAME_BEACON_NONE;
}

void GameBeaconSys_ClearNew(u32 slot) {
  // The bound also keeps the shift below the width of the mask.
  if (sSys && slot < GAME_BEACON_LOG) sSys->newMask &= ~(1u << slot);
}

BOOL GameBeaconSys_MarkNew(const GameBeacon *beacon) {
  if (!sSys) return FALSE;
  for (u32 i = 0; i < GAME_BEACON_LOG; i++)
    if (sSys->log[i].beacon.trainerId == beacon->trainerId) {
      sSys->newMask |= 1u << i;
      return TRUE;
    }
  return FALSE;
}

u32 GameBeaconSys_GetAge(u32 trainerId) {
  // The maximum age stands for "not in the log" as well as for a sender heard very long ago, so a
  // caller cannot tell the two apart.
  if (!sSys) return AGE_MAX;
  for (const GameBeaconLogEntry &e : sSys->log)
    if (e.beacon.receiverMask && e.beacon.trainerId == trainerId) return e.age;
  return AGE_MAX;
}

// The argument is a bit number, not a mask: 1 sets the value 2, the one GameBeaconSys_Receive
// raises for new senders.
void GameBeaconSys_SetNotice(u32 bit) {
  if (sSys) sSys->noticeBits |= (u8)(1u << bit);
}
void GameBeaconSys_ClearNotice(u32 bit) {
  if (sSys) sSys->noticeBits &= (u8)~(1u << bit);
}
BOOL GameBeaconSys_CheckNotice(u32 bit) { return sSys && (sSys->noticeBits >> bit & 1); }
BOOL GameBeaconSys_PopSurveyUpdated(void) {
  if (!sSys) return FALSE;
  // Reading clears the flag, so each update is reported to one caller.
  const BOOL r = sSys->surveyUpdated;
  sSys->surveyUpdated = 0;
  return r;
}

// ---------------------------------------------------------------- header setters

static GameBeacon *Own() {
  if (!sSys) return nullptr;
  // Marks the record changed before the setter writes to it. That works because the flag is read
  // later, by GameBeaconSys_SendIfUpdated. Setters must go through here, or their change would
  // wait for the next news.
  sSys->sendSlot.changed = 1;
  return &sSys->sendSlot.beacon;
}

void GameBeaconSys_SetSurveyAnswers(const u8 *answers) {
  if (GameBeacon *b = Own()) std::memcpy(b->surveyAnswers, answers, sizeof b->surveyAnswers);
}
void GameBeaconSys_SetCountryRegion(u32 country, u32 region) {
  if (GameBeacon *b = Own()) b->country = (u8)country, b->region = (u8)region;
}
void GameBeaconSys_SetSurveyRank(u32 rank) {
  if (GameBeacon *b = Own()) GameBeacon_SetSurveyRank(b, rank);
}
void GameBeaconSys_SetHaloxRecord(const void *sentence) {
  GameBeacon *b = Own();
  if (!b || !sentence) return;
  QMSData q;
  std::memcpy(&q, sentence, sizeof q);
  const GameBeaconHaloxRecord r = {q.type, q.id, q.words[0], q.words[1]};
  GameBeacon_SetHalox(b, &r);
}
void GameBeaconSys_SetTrainerView(u32 view) {
  // Stored as given: the subtraction of 8 that GameBeacon_Init makes for one gender is not
  // repeated here.
  if (GameBeacon *b = Own()) GameBeacon_SetTrainerView(b, view);
}
void GameBeaconSys_UpdateGreeting(GameData *gd) {
  GameBeacon *b = Own();
  if (!b || !gd) return;
  CopyText(b->greeting, TrainerGameInfo_GetGreeting(getTrainerGameInfoAddress(GameData_GetSaveControl(gd))),
           GAME_BEACON_GREETING);
}
void GameBeaconSys_SetMedalCount(u32 count) {
  if (GameBeacon *b = Own()) b->medalCount = (u8)count;
}
void GameBeaconSys_SetFavoriteMedal(u32 medal) {
  if (GameBeacon *b = Own()) b->lastMedal = (u8)medal;
}
void GameBeaconSys_SetAvenuePeople(void *people) {
  if (sSys) sSys->avenuePeople = people;
}

void GameBeacon_UpdateZone(GameBeacon *b, u32 zone, GameData *gd) {
  const u32 mapZone = TownMap_GetMapZone(gd, zone);
  // For the zones this test names, both fields hold the map zone; elsewhere the first keeps the
  // exact zone.
  GameBeacon_SetZoneFields(b, IsZoneMorvaneCityOrLunvaneForestLobby(zone) ? mapZone : zone, mapZone);
  GameBeacon_SetRecentKindRaw(b, GAME_BEACON_RECENT_NONE);
  LinkFestival *f = Festival();
  // During a mission, arriving in a map zone that counts as new from outside also adds a line to
  // the festival log, with the player's current score.
  if (f && getStatusOfFesMission(f) && LinkFestival_IsNewZoneFromOutside(f, mapZone))
    FestMissionLog_AddBeacon(f, b, LinkFestival_GetScore(f), 1, TRUE);
}

void GameBeacon_SetZone(u32 zone, GameData *gd) {
  if (!sSys || !gd || IsZoneFlashbackMemoryPostFX(zone)) return;
  GameBeacon_UpdateZone(&sSys->sendSlot.beacon, zone, gd);
  sSys->sendSlot.changed = 1;
}

// ---------------------------------------------------------------- send slot

BOOL GameBeaconSys_CanSendType(u32 type) {
  // Equal priority is enough, so newer news replaces older news of the same rank.
  return sSys && Priority(type) >= Priority(sSys->sendSlot.beacon.type);
}

// Restamps what goes with each piece of news and leaves type, subject, payload and recent
// encounter to the caller.
static void ResetHeader(GameBeaconSendSlot *slot, u8 mask) {
  GameBeacon *b = &slot->beacon;
  if (sSys && sSys->gameData) StampCounters(b, sSys->gameData);
  b->receiverMask = mask;
  b->missionValue = 0;
  GameBeacon_SetPassPower(b, GAME_BEACON_NO_PASS_POWER);
  // Receivers take a record with an unchanged serial for a repeat and drop it, so each piece of
  // news needs a new one. It runs from 0 to 31 and then starts over.
  GameBeacon_SetSerial(b, (GameBeacon_GetSerial(b) + 1) % 32);
  slot->slotTimer = 0;
  slot->changed = 1;
}
void GameBeaconSendSlot_Reset(GameBeaconSendSlot *slot) { ResetHeader(slot, GAME_BEACON_MASK_OPEN); }
void GameBeaconSendSlot_ResetKAVKXVOnly(GameBeaconSendSlot *slot) { ResetHeader(slot, GAME_BEACON_MASK_SEQUEL); }

void GameBeaconSendSlot_SetMission(GameBeaconSendSlot *slot, u32 type, u32 value) {
  GameBeaconSendSlot_SetMissionEx(slot, type, value, 0);
}

void GameBeaconSendSlot_SetMissionEx(GameBeaconSendSlot *slot, u32 type, uintptr_t value, u32 extra) {
  LinkFestival *f = Festival();
  if (!f) return;
  // The news is built in a copy because the festival log gets it in any case, while the slot takes
  // it only if its priority allows. If it is refused, the slot's serial and timer have not moved.
  GameBeaconSendSlot copy = *slot;
  GameBeacon *b = &copy.beacon;
  ResetHeader(&copy, GAME_BEACON_MASK_SEQUEL);
  // For type 103 the value is a pointer to text, so 0 goes into the mission information instead.
  // The text is stored afterwards, from payload byte 4 on.
  LinkFestival_FillMissionInfo(f, b->payload, type == 103 ? 0 : (u32)value);
  u16 extraBits = 0;
  if (type == 103) {
    if (value) GameBeacon_StoreTextN((const QJL_StrBuf *)value, (u16 *)(b->payload + 4), 8);
    extraBits = (u16)((extra & 3) << 14);
  }
  b->type = (u16)type;
  const FestMissionConfig *c = &f->config;
  // The score keeps 14 bits and the extra value takes bits 14 and 15: score 300 with extra 2 gives
  // 0x812C.
  b->subject = (u16)((c->score & 0x3FFF) | extraBits);
  b->missionValue = c->instance;
  GameBeacon_SetRecentKindRaw(b, GAME_BEACON_RECENT_NONE);
  if (type != 60) FestMissionLog_AddBeacon(f, b, LinkFestival_GetScore(f), 2, TRUE);
  if (GameBeaconSys_CanSendType(type)) *slot = copy;
}

u32 GameBeaconSys_AddMissionScore(u32 kind, u32 value) {
  if (!sSys || !sSys->gameSystem || !MissionRunning()) return 0;
  // The result is raised by one so that 0 can mean "not taken": -1 becomes 0, while a result of 0
  // becomes 1 and still counts as mission news.
  return (u32)LinkFestival_AddMissionScore(sSys->gameSystem, kind, value) + 1;
}

BOOL GameBeacon_IsSpecialSpecies(u32 species) {
  for (u16 s : sSpecialSpecies)
    if (s == species) return TRUE;
  return FALSE;
}

void GameBeacon_StoreTextN(const QJL_StrBuf *text, u16 *dst, u32 n) {
  const u16 end = QJL_StrBufGetTerminator();
  // Comes before the null test, so a null text leaves an empty field rather than old payload.
  for (u32 i = 0; i < n; i++) dst[i] = end;
  if (!text) return;
  u16 tmp[GAME_BEACON_TEXT + 1];
  for (u16 &c : tmp) c = end;
  // Asks for one unit more than the field holds, to leave room for the terminator in the buffer. A
  // text of exactly n units therefore fills dst without one, which is why
  // GameBeacon_BroadcastPhrase writes its own terminator.
  QJL_StrBufStoreString(text, tmp, n <= GAME_BEACON_TEXT ? n + 1 : GAME_BEACON_TEXT + 1);
  for (u32 i = 0; i < n; i++) {
    dst[i] = tmp[i];
    if (tmp[i] == end) break;
  }
}
void GameBeacon_StoreText(const QJL_StrBuf *text, u16 *dst) { GameBeacon_StoreTextN(text, dst, GAME_BEACON_TEXT); }

// Changes only the kind; the old value stays in the record.
void GameBeacon_ClearRecent(GameBeacon *b) { GameBeacon_SetRecentKindRaw(b, GAME_BEACON_RECENT_NONE); }
static void SetRecent(GameBeacon *b, u32 kind, u32 value) {
  GameBeacon_SetRecentKindRaw(b, kind);
  b->recentValue = (u16)value;
}
void GameBeacon_SetRecentKind0(GameBeacon *b, u32 v) { SetRecent(b, 0, v); }
void GameBeacon_SetRecentKind1(GameBeacon *b, u32 v) { SetRecent(b, 1, v); }
void GameBeacon_SetRecentKind2(GameBeacon *b, u32 v) { SetRecent(b, 2, v); }
void GameBeacon_SetRecentKind3(GameBeacon *b, u32 v) { SetRecent(b, 3, v); }
void GameBeacon_SetRecentKind4(GameBeacon *b, u32 v) { SetRecent(b, 4, v); }
// Removes recent kinds 2 to 4, which the trainer battle news set. With keepSequel, records from
// versions 22 and 23 keep them: the log uses that, while the open form on air removes them
// whatever the version.
void GameBeacon_FilterRecent(GameBeacon *b, BOOL keepSequel) {
  const u32 version = GameBeacon_GetVersion(b);
  if (keepSequel && (version == 22 || version == 23)) return;
  const u32 kind = b->recentHalox & 0xFF;
  if (kind >= 2 && kind <= 4) SetRecent(b, GAME_BEACON_RECENT_NONE, 0);
}

// ---------------------------------------------------------------- news from the game

static GameBeacon *Renew(u32 type, u8 mask) {
  // Unlike the helper of the same name in the broadcasts, this one also writes the type. The
  // priority test still comes first, against the old type.
  if (!sSys || !GameBeaconSys_CanSendType(type)) return nullptr;
  ResetHeader(&sSys->sendSlot, mask);
  GameBeacon *b = &sSys->sendSlot.beacon;
  b->type = (u16)type;
  return b;
}

void GameBeaconSys_SendCapture(u16 species, BOOL optionA, BOOL optionB) {
  if (!sSys) return;
  const BOOL special = GameBeacon_IsSpecialSpecies(species);
  if (!special) {
    // optionA wins when both are set. Kinds 20, 22 and 6 go on air as types 78, 80 and 64. Special
    // species skip the mission and become type 15.
    const u32 kind = optionA ? 20 : optionB ? 22 : 6;
    if (GameBeaconSys_AddMissionScore(kind, species)) {
      GameBeaconSendSlot_SetMission(&sSys->sendSlot, kind + 58, species);
      return;
    }
  }
  if (GameBeacon *b = Renew(special ? 15 : 14, GAME_BEACON_MASK_OPEN)) {
    b->subject = species;
    GameBeacon_ClearRecent(b);
  }
}

void GameBeaconSys_SendDefeatMission(u32 species, BOOL flagA, BOOL flagB) {
  if (!sSys) return;
  // flagA wins over flagB, giving types 77, 79 or 63. Without a mission that takes it, a defeat
  // makes no news here.
  const u32 kind = flagA ? 19 : flagB ? 21 : 5;
  if (GameBeaconSys_AddMissionScore(kind, species)) GameBeaconSendSlot_SetMission(&sSys->sendSlot, kind + 58, species);
}

void GameBeaconSys_SendNickname(const QJL_StrBuf *name) {
  if (GameBeacon *b = Renew(16, GAME_BEACON_MASK_OPEN)) GameBeacon_StoreText(name, (u16 *)b->payload);
}

void GameBeaconSys_SendEvolution(u32 species, const QJL_StrBuf *nickname) {
  if (GameBeacon *b = Renew(17, GAME_BEACON_MASK_OPEN)) {
    b->subject = (u16)species;
    GameBeacon_StoreText(nickname, (u16 *)b->payload);
    GameBeacon_ClearRecent(b);
  }
}

void GameBeaconSys_SendItemUse(u16 item) {
  if (!sSys) return;
  // The mission comes first, as type 69. Otherwise the item's number goes into the payload, and
  // the mask limits items unknown to the first editions to sequel receivers.
  if (GameBeaconSys_AddMissionScore(11, item)) {
    GameBeaconSendSlot_SetMission(&sSys->sendSlot, 11 + 58, item);
    return;
  }
  if (GameBeacon *b = Renew(35, QVL_ItemIsKAVKXVOnly(item) ? GAME_BEACON_MASK_SEQUEL : GAME_BEACON_MASK_OPEN)) {
    std::memcpy(b->payload, &item, 2);
    GameBeacon_ClearRecent(b);
  }
}

void GameBeaconSys_SendMission(void) {
  // Type 60 adds no score and no log line, so when it is outranked nothing is lost by not building
  // it.
  if (sSys && GameBeaconSys_CanSendType(60)) GameBeaconSendSlot_SetMission(&sSys->sendSlot, 60, 0);
}

} // namespace QZ_NS
