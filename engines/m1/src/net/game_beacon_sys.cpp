// The beacon system: the player's own beacon, changed when something worth
// telling happens, and the ring log of the beacons heard from others.
// Received beacons are peer input: they are checked before anything reads
// a table by their fields, and their texts end inside their fields.
#include "m1/game_beacon_sys.h"
#include "m1/trainer_card_sys.h"

#include <cstring>

#include "base/machine_mem.h"
#include "base/qz_formats.h"
#include "host/asset.h"
#include "os/os_system.h"

#include "m1/assert.h"
#include "m1/edition.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/halox_save.h"
#include "m1/net_whpipe.h"
#include "m1/play_time.h"
#include "m1/player_info.h"
#include "m1/player_save.h"
#include "m1/qjl_net.h"
#include "m1/qms_data.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"
#include "m1/survey_save.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Each entry packs two numbers: the low byte is the type's priority, the bits above it are its
// lifetime in updates. An entry of 0x00012C05 would mean priority 5 and a lifetime of 300.
QZ_MACHDATA u32 game_beacon_sys_TYPE_INFO[GAME_BEACON_TYPES];
QZ_ASSET(QZ_GAME_CODE, "game_beacon_sys_TYPE_INFO", game_beacon_sys_TYPE_INFO, "u32")
QZ_MACHDATA u16 game_beacon_sys_SPECIAL_SPECIES[GAME_BEACON_SPECIAL_SPECIES];
QZ_ASSET(QZ_GAME_CODE, "game_beacon_sys_SPECIAL_SPECIES", game_beacon_sys_SPECIAL_SPECIES, "u16")
QZ_MACHBSS GameBeaconSys *game_beacon_sys_sInstance;

namespace {

// The fixed values in byte 3 and the first count word, and where the
// payload keeps its words.
enum : u32 { MARKER = 48, COUNTS_TAG = 2, AGE_MAX = 0xFFFF, CHECK_WORD_AT = 8, ADDRESSED_ID_AT = 18 };
// Written into the low six bits of the beacon's status word by GameBeacon_Init.
enum : u32 { MORVANE_VERSION = 21, LUNVANE_VERSION = 20 };

// Compared for equality when the hour changes: going from 9 to 10 hours reports a milestone, going
// from 10 to 11 does not.
constexpr u16 kMilestoneHours[4] = {10, 30, 50, 100};

// Null until GameBeaconSys_Create succeeds, so the functions that go through it test it first.
GameBeaconSys *Sys() { return game_beacon_sys_sInstance; }

// The width must stay below 32, since shifting a 32-bit one by 32 is undefined. The widest field
// here has 17 bits.
u32 Bits(u32 word, u32 at, u32 width) { return (word >> at) & ((1u << width) - 1); }
void SetBits(u32 &word, u32 at, u32 width, u32 value) {
  const u32 mask = ((1u << width) - 1) << at;
  // Bits of the value above the field's width are cut off, so an oversized value wraps inside its
  // own field and cannot spill into its neighbours.
  word = (word & ~mask) | ((value << at) & mask);
}

// Five bits that GameBeaconSendSlot_ResetHeader raises for each new event. GameBeaconSys_Receive
// compares them to tell news from a repeat by the same sender.
u32 Sequence(const GameBeacon *b) { return Bits(b->counts2, 17, 5); }
// A type outside the table gets priority 0 here and lifetime 0 below, so the table is not read
// past its end.
u32 Priority(u32 type) { return type < GAME_BEACON_TYPES ? game_beacon_sys_TYPE_INFO[type] & 0xFF : 0; }
u32 Lifetime(u32 type) { return type < GAME_BEACON_TYPES ? game_beacon_sys_TYPE_INFO[type] >> 8 : 0; }

// Payload values are little-endian, as the handheld keeps them.
u32 ReadPayload32(const u8 *p) {
  u32 v;
  // The copy avoids a cast that would need the payload address to be aligned for a u32.
  std::memcpy(&v, p, 4);
  return v;
}

// Copies at most `count` characters, stopping after the terminator.
void CopyText(u16 *dst, const u16 *src, u32 count) {
  const u16 end = QJL_StrBufGetTerminator();
  // When the first count characters hold no terminator, none is added, so whoever reads a full
  // field must stop at its end.
  for (u32 i = 0; i < count; i++) {
    dst[i] = src[i];
    if (src[i] == end) return;
  }
}

// A heard text: everything after its first terminator is terminators, so a
// reader that stops at the field's end or at the terminator reads the same.
void EndInsideField(u16 *text, u32 count) {
  const u16 end = QJL_StrBufGetTerminator();
  bool ended = false;
  for (u32 i = 0; i < count; i++) {
    // With A, terminator, C, D in a field of four, the second character sets the flag and both C
    // and D become terminators. A text that fills the field stays as it is.
    if (ended) text[i] = end;
    ended = ended || text[i] == end;
  }
}

PlayerInfo *OwnInfo(GameData *gd) { return (PlayerInfo *)GetGameDataPlayerInfo(gd); }
TrainerGameInfo *OwnCard(GameData *gd) { return getTrainerGameInfoAddress(GameData_GetSaveControl(gd)); }

// Read from the own beacon, so it is 0 until GameBeaconSys_SetGameData has filled that in.
u32 OwnTrainerId() {
  const GameBeaconSys *sys = Sys();
  return sys ? sys->send.beacon.trainerId : 0;
}

// Zero doubles as the answer for types without a check word, and IsDistribution relies on that, so
// the four table words must not be zero.
u32 CheckWord(u32 type) {
  switch (type) {
  case GBTYPE_DISTRIBUTION_A: return QZ_M1_BEACON_CHECKS[0];
  case GBTYPE_DISTRIBUTION_B: return QZ_M1_BEACON_CHECKS[1];
  case GBTYPE_DISTRIBUTION_C: return QZ_M1_BEACON_CHECKS[2];
  case GBTYPE_DISTRIBUTION_D: return QZ_M1_BEACON_CHECKS[3];
  default: return 0;
  }
}
bool IsDistribution(u32 type) { return CheckWord(type) != 0; }

// The status word is fully used: version in bits 0 to 5, union view 6 to 8, survey rank 9 to 11,
// favourite colour 12 to 15, hours 16 to 25 and minutes 26 to 31. Widening one field means moving
// others.
void RefreshTimes(GameBeacon *b, GameData *gd) {
  const PlayTime *pt = GameData_GetPlayTime(gd);
  SetBits(b->status, 16, 10, PlayTime_GetHours(pt));
  SetBits(b->status, 26, 6, PlayTime_GetMinutes(pt));
}
// Both count words share their upper bits with other data. In counts, the zone sits at 17 to 26
// and the tag at 27 to 31; in counts2, the sequence sits at 17 to 21 and the town map zone at 22
// to 31. Each count therefore tops out at 131071.
void RefreshCounts(GameBeacon *b, GameData *gd) {
  const TrainerGameInfo *card = OwnCard(gd);
  SetBits(b->counts2, 0, 17, TrainerCard_GetThankedCount(card));
  SetBits(b->counts, 0, 17, TrainerCard_GetPasserbyCount(card));
}

void SetRecent(GameBeacon *b, u32 kind, u32 value) {
  // The low byte of hub is the recent kind; the high byte belongs to the halox record and must
  // survive.
  b->hub = (u16)((b->hub & 0xFF00) | (kind & 0xFF));
  b->recentValue = (u16)value;
}

// A send of a type whose priority is below the current one's changes nothing.
template <class Write> void SendIfAllowed(u32 type, Write write) {
  // An equal priority passes, so a newer event replaces an older one of the same type.
  if (!Sys() || !GameBeaconSys_CanSendType(type)) return;
  write(&Sys()->send.beacon);
  // Without the new sequence number set here, a receiver that has already logged this player would
  // drop the event as a repeat.
  GameBeaconSendSlot_ResetHeader(&Sys()->send);
}

// Works on GameBeaconSys_Receive's local copy, so the beacon the caller handed in stays as it was
// heard.
void ReceivedHub(GameBeacon *b) {
  for (u16 &word : b->hubWords) QMSWord_Validate(&word, TRUE, TRUE);
}

} // namespace

// ---------------------------------------------------------------- the system

void GameBeaconSys_Create(HeapID heap) {
  if (game_beacon_sys_sInstance) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a second beacon system");
  auto *sys = (GameBeaconSys *)QJL_HeapAllocate(heap, sizeof(GameBeaconSys), TRUE, __FILE_NAME__, __LINE__);
  if (!sys) return;
  // Zeroing also marks the log slots as empty, since an editions byte of 0 stands for an unused
  // slot.
  std::memset(sys, 0, sizeof *sys);
  // GameBeaconSys_AddLog steps forward before it writes, so starting at -1 puts the first entry in
  // slot 0.
  sys->newest = -1;
  game_beacon_sys_sInstance = sys;
}

// Has to follow GameBeaconSys_Create, as it does nothing without a system. It rebuilds the own
// beacon from the save and discards whatever event it carried.
void GameBeaconSys_SetGameData(GameData *gd) {
  GameBeaconSys *sys = Sys();
  if (!sys) return;
  sys->gameData = gd;
  GameBeacon_Init(&sys->send.beacon, gd);
  // Taking the saved hours as the starting point keeps a save that already stands at 30 hours from
  // announcing that milestone on the first update.
  sys->hours = PlayTime_GetHours(GameData_GetPlayTime(gd));
}

void GameBeaconSys_Update(void) {
  GameBeaconSys *sys = Sys();
  // Until the network is up, milestones are not checked and neither the own beacon nor the log
  // ages.
  if (!sys || !QJL_NetIsInitialized()) return;
  if (sys->gameData) {
    const u16 hours = PlayTime_GetHours(GameData_GetPlayTime(sys->gameData));
    // Testing for a change sends a milestone once; otherwise it would be sent again on every
    // update of that hour.
    if (hours != sys->hours)
      for (u16 milestone : kMilestoneHours)
        if (hours == milestone) GameBeaconSys_SendPlayTime(hours);
    sys->hours = hours;
  }
  // Runs after the milestone check, so a play-time beacon sent in this same update already gets
  // its first tick.
  GameBeaconSendSlot_UpdateTimer(&sys->send);
  // The age stops at AGE_MAX instead of wrapping to 0, which would make an old beacon look newly
  // heard.
  for (GameBeaconSlot &slot : sys->log)
    if (slot.beacon.editions != 0 && slot.timer != AGE_MAX) slot.timer++;
}

// ---------------------------------------------------------------- the own beacon

void GameBeacon_Init(GameBeacon *b, GameData *gd) {
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  // Must come first: SetBits keeps the bits around its field, so the words have to start from
  // zero.
  std::memset(b, 0, sizeof *b);
  // Sets both edition bits that GameBeaconSys_Receive tests, so either edition accepts this
  // beacon.
  b->editions = 0xFF;
  GameBeacon_UpdateZone(b, PlayerState_GetZoneID(GameData_GetPlayerState(gd)), gd);
  const PlayerInfo *info = OwnInfo(gd);
  // Gender goes into bit 7 above the fixed value: 48 is 0x30, so gender 1 gives 0xB0.
  b->marker = (u8)(MARKER | (getTrainerGender(info) & 1) << 7);
  b->trainerId = (u16)getTrainerID(info);
  SetBits(b->status, 12, 4, owner.favoriteColor);
  SetBits(b->status, 6, 3, PlayerInfo_GetUnionView(info));
  SetBits(b->status, 0, 6, kIsMorvane ? MORVANE_VERSION : LUNVANE_VERSION);
  SetBits(b->counts, 27, 5, COUNTS_TAG);
  b->country = (u8)CindrelspireVisitor_GetCountry(info);
  b->region = (u8)CindrelspireVisitor_GetProvince(info);
  SetBits(b->status, 9, 3, TrainerGameInfo_GetSurveyRank(OwnCard(gd)));
  RefreshCounts(b, gd);
  RefreshTimes(b, gd);
  GameBeacon_SetMyHaloxRecord(b, gd);
  CopyText(b->name, info->name, GAME_BEACON_NAME_CHARS);
  u16 greeting[GAME_BEACON_GREETING_CHARS];
  // A zero character and everything past commentLength become terminators, so a comment of length
  // 2 yields two characters and a terminator. CopyText then stops there, and the rest of the field
  // keeps the zeros from the memset.
  for (u32 i = 0; i < GAME_BEACON_GREETING_CHARS; i++)
    greeting[i] = i < owner.commentLength && owner.comment[i] ? owner.comment[i] : QJL_StrBufGetTerminator();
  CopyText(b->greeting, greeting, GAME_BEACON_GREETING_CHARS);
  GameBeacon_ClearRecent(b);
  // GameBeaconSys_Receive refuses this type, so a beacon that has just been set up is not logged
  // by others until an event or the timer changes its type.
  b->type = GBTYPE_FRESH;
}

void GameBeaconSendSlot_ResetHeader(GameBeaconSlot *slot) {
  GameBeaconSys *sys = Sys();
  // Without game data the old times and counts stay, but the sequence number and the pending mark
  // still change.
  if (sys && sys->gameData) {
    RefreshTimes(&slot->beacon, sys->gameData);
    RefreshCounts(&slot->beacon, sys->gameData);
  }
  // Wraps inside its five bits: after 31 the sum is 32, which SetBits stores as 0. Receivers test
  // only for a difference, so the wrap does no harm.
  SetBits(slot->beacon.counts2, 17, 5, Sequence(&slot->beacon) + 1);
  slot->timer = 0;
  slot->pending = 1;
}

void GameBeaconSendSlot_UpdateTimer(GameBeaconSlot *slot) {
  if (slot->beacon.type == GBTYPE_IDLE) return;
  slot->timer++;
  // The comparison is strict, so a lifetime of 300 holds through 300 updates and the 301st turns
  // the beacon idle. From then on, new sends are weighed against the idle type's priority.
  if (slot->timer > Lifetime(slot->beacon.type)) {
    slot->timer = 0;
    slot->beacon.type = GBTYPE_IDLE;
  }
}

BOOL GameBeaconSys_CanSendType(u32 type) {
  const GameBeaconSys *sys = Sys();
  return sys && Priority(type) >= Priority(sys->send.beacon.type);
}

BOOL GameBeacon_IsSpecialSpecies(u32 species) {
  // Zero entries are skipped as unused, so species 0 does not count as special.
  for (u16 s : game_beacon_sys_SPECIAL_SPECIES)
    if (s != 0 && s == species) return TRUE;
  return FALSE;
}

void GameBeaconSys_SendCapture(u32 species) {
  if (GameBeacon_IsSpecialSpecies(species))
    GameBeaconSys_SendCaptureSpecial(species);
  else
    GameBeaconSys_SendCaptureWild(species);
}
void GameBeaconSys_SendCaptureSpecial(u32 species) {
  SendIfAllowed(GBTYPE_CAPTURE_SPECIAL, [&](GameBeacon *b) { GameBeacon_SetCaptureSpecial(b, species); });
}
void GameBeaconSys_SendCaptureWild(u32 species) {
  SendIfAllowed(GBTYPE_CAPTURE_WILD, [&](GameBeacon *b) { GameBeacon_SetCaptureWild(b, species); });
}
void GameBeaconSys_SendNickname(const QJL_StrBuf *name) {
  SendIfAllowed(GBTYPE_NICKNAME, [&](GameBeacon *b) { GameBeacon_SetNickname(b, name); });
}
void GameBeaconSys_SendEvolution(u32 species, const QJL_StrBuf *name) {
  SendIfAllowed(GBTYPE_EVOLUTION, [&](GameBeacon *b) { GameBeacon_SetEvolution(b, species, name); });
}
void GameBeaconSys_SendPlayTime(u32 hours) {
  SendIfAllowed(GBTYPE_PLAY_TIME, [&](GameBeacon *b) { GameBeacon_SetPlayTime(b, hours); });
}
void GameBeaconSys_SendMusical(const QJL_StrBuf *name) {
  SendIfAllowed(GBTYPE_MUSICAL, [&](GameBeacon *b) {
    b->type = GBTYPE_MUSICAL;
    GameBeacon_StoreTextN(name, (u16 *)b->payload);
  });
}
void GameBeaconSys_SendItemUse(u32 item) {
  SendIfAllowed(GBTYPE_ITEM_USE, [&](GameBeacon *b) { GameBeacon_SetItemUse(b, item); });
}

// ---------------------------------------------------------------- setters that only mark it pending

void GameBeaconSys_SetSurveyAnswers(const u8 *answers) {
  if (!Sys()) return;
  std::memcpy(Sys()->send.beacon.survey, answers, sizeof Sys()->send.beacon.survey);
  // The sequence number and timer stay as they are, unlike in an event send. A receiver that has
  // already logged this player therefore still treats the beacon as a repeat; the same holds for
  // the setters below.
  Sys()->send.pending = 1;
}
void GameBeaconSys_SetCountryRegion(u32 country, u32 region) {
  if (!Sys()) return;
  Sys()->send.beacon.country = (u8)country;
  Sys()->send.beacon.region = (u8)region;
  Sys()->send.pending = 1;
}
void GameBeaconSys_SetSurveyRank(u32 rank) {
  if (!Sys()) return;
  SetBits(Sys()->send.beacon.status, 9, 3, rank);
  Sys()->send.pending = 1;
}
void GameBeaconSys_SetTrainerView(u32 view) {
  if (!Sys()) return;
  SetBits(Sys()->send.beacon.status, 6, 3, view);
  Sys()->send.pending = 1;
}
// Reloads the halox record from the save. The greeting text, which GameBeacon_Init fills, is not
// touched.
void GameBeaconSys_UpdateGreeting(void) {
  GameBeaconSys *sys = Sys();
  if (!sys || !sys->gameData) return;
  GameBeacon_SetMyHaloxRecord(&sys->send.beacon, sys->gameData);
  sys->send.pending = 1;
}
void GameBeaconSys_SetHaloxRecord(const void *phrase) {
  if (!Sys()) return;
  GameBeacon_StoreHaloxRecord(&Sys()->send.beacon, phrase);
  Sys()->send.pending = 1;
}
void GameBeacon_SetZone(u32 zone, GameData *gd) {
  GameBeaconSys *sys = Sys();
  if (!sys) return;
  GameBeacon_UpdateZone(&sys->send.beacon, zone, gd);
  // Moving to another zone also drops the recent kind, while the type and payload of the current
  // event stay.
  GameBeacon_ClearRecent(&sys->send.beacon);
  sys->send.pending = 1;
}

// ---------------------------------------------------------------- record writers

void GameBeacon_SetCaptureWild(GameBeacon *b, u32 species) {
  b->type = GBTYPE_CAPTURE_WILD;
  b->param = (u16)species;
  GameBeacon_ClearRecent(b);
}
void GameBeacon_SetCaptureSpecial(GameBeacon *b, u32 species) {
  b->type = GBTYPE_CAPTURE_SPECIAL;
  b->param = (u16)species;
  GameBeacon_ClearRecent(b);
}
void GameBeacon_SetNickname(GameBeacon *b, const QJL_StrBuf *name) {
  b->type = GBTYPE_NICKNAME;
  GameBeacon_StoreTextN(name, (u16 *)b->payload);
}
void GameBeacon_SetEvolution(GameBeacon *b, u32 species, const QJL_StrBuf *name) {
  b->type = GBTYPE_EVOLUTION;
  b->param = (u16)species;
  GameBeacon_StoreTextN(name, (u16 *)b->payload);
  GameBeacon_ClearRecent(b);
}
void GameBeacon_SetPlayTime(GameBeacon *b, u32 hours) {
  b->type = GBTYPE_PLAY_TIME;
  // Stored as four bytes at the start of the payload, whereas an item number below takes just two.
  // The bytes after them are left alone, so a payload has to be read according to its type.
  std::memcpy(b->payload, &hours, 4);
  GameBeacon_ClearRecent(b);
}
void GameBeacon_SetItemUse(GameBeacon *b, u32 item) {
  b->type = GBTYPE_ITEM_USE;
  const u16 id = (u16)item;
  std::memcpy(b->payload, &id, 2);
  GameBeacon_ClearRecent(b);
}

void GameBeacon_UpdateZone(GameBeacon *b, u32 zone, GameData *gd) {
  // In a union room or in zone 150 or 151 the beacon gives the save's next zone instead. This has
  // to happen before both writes below, so that the zone and its town map zone agree.
  if (GetZoneIsUnionRoom(zone) || IsZone150Or151(zone))
    zone = ((const ZoneSpawnInfo *)GameData_GetNextZone(gd))->zone;
  SetBits(b->counts, 17, 10, zone);
  SetBits(b->counts2, 22, 10, GetZoneTownMapZone(gd, zone));
}

void GameBeacon_SetRecentKind0(GameBeacon *b, u32 value) { SetRecent(b, 0, value); }
void GameBeacon_SetRecentKind1(GameBeacon *b, u32 value) { SetRecent(b, 1, value); }
void GameBeacon_SetRecentKind2(GameBeacon *b, u32 value) { SetRecent(b, 2, value); }
void GameBeacon_SetRecentKind3(GameBeacon *b, u32 value) { SetRecent(b, 3, value); }
void GameBeacon_SetRecentKind4(GameBeacon *b, u32 value) { SetRecent(b, 4, value); }
// Only the kind is reset. recentValue keeps its old number, so the kind has to be looked at first.
void GameBeacon_ClearRecent(GameBeacon *b) { b->hub = (u16)((b->hub & 0xFF00) | GBRECENT_NONE); }

void GameBeacon_StoreTextN(const QJL_StrBuf *text, u16 *dst) {
  const u16 end = QJL_StrBufGetTerminator();
  const u32 n = text ? QJL_StrBufGetCharCount(text) : 0;
  // Fills the whole field, so no characters of an earlier, longer text remain. A null text gives
  // terminators throughout, and a text as long as the field or longer is cut and gets no
  // terminator.
  for (u32 i = 0; i < GAME_BEACON_TEXT_CHARS; i++) dst[i] = i < n ? text->chars[i] : end;
}

void GameBeacon_StoreHaloxRecord(GameBeacon *b, const void *phrase) {
  const auto *s = (const QMSData *)phrase;
  // Keeps the recent kind in the low byte and puts the phrase type in bits 8 to 10 and its id in
  // bits 11 to 15. Type 2 with id 5 gives 0x200 plus 0x2800, so 0x2A00.
  b->hub = (u16)((b->hub & 0xFF) | (s->type & 7) << 8 | (s->id & 0x1F) << 11);
  b->hubWords[0] = s->words[0];
  b->hubWords[1] = s->words[1];
}

void GameBeacon_SetMyHaloxRecord(GameBeacon *b, GameData *gd) {
  QMSData s;
  QMSData_Clear(&s);
  // Takes phrase 0 of the save's block.
  HaloxPhrases_Get(HaloxPhrases_GetBlock(GameData_GetSaveControl(gd)), 0, &s);
  GameBeacon_StoreHaloxRecord(b, &s);
}

// Leaves dst unchanged when there is no system, so the caller should give it a defined value
// beforehand.
void GameBeaconSys_GetSendBeacon(GameBeacon *dst) {
  if (Sys()) *dst = Sys()->send.beacon;
}

void GameBeaconSys_SendIfUpdated(void) {
  GameBeaconSys *sys = Sys();
  // While the network is down the pending mark stays set, so a change made then goes out once it
  // is up.
  if (!sys || sys->send.pending != 1 || !QJL_NetIsInitialized()) return;
  NetWhpipe_UpdateGameBeacon();
  sys->send.pending = 0;
}

// ---------------------------------------------------------------- received beacons

BOOL GameBeaconSys_Receive(const GameBeacon *heard) {
  GameBeaconSys *sys = Sys();
  if (!sys || !heard) return FALSE;
  GameBeacon b = *heard;
  // Bit 0x02 stands for Morvane and 0x01 for Lunvane. The test also refuses an editions byte of 0,
  // which keeps 0 usable as the log's mark for an empty slot.
  if (!(b.editions & (kIsMorvane ? 0x02 : 0x01))) return FALSE;
  if (b.type == GBTYPE_FRESH || b.type > GBTYPE_LAST_RECEIVED) return FALSE;
  u16 addressed;
  std::memcpy(&addressed, b.payload + ADDRESSED_ID_AT, 2);
  // A beacon addressed to one player counts only when payload bytes 18 and 19 hold this player's
  // trainer id.
  if (b.type == GBTYPE_ADDRESSED && addressed != OwnTrainerId()) return FALSE;
  GameBeaconSlot *found = nullptr;
  // Walks the ring from the oldest entry and stops at the newest. In an empty log newest is -1 and
  // is not met, so the counter ends the walk.
  for (s32 n = 0, i = sys->oldest; n < (s32)GAME_BEACON_LOG_SLOTS; n++, i = (i + 1) % GAME_BEACON_LOG_SLOTS) {
    GameBeaconSlot &slot = sys->log[i];
    if (slot.beacon.editions != 0 && slot.beacon.trainerId == b.trainerId) {
      // From a known sender, an idle beacon or an unchanged sequence number brings nothing new and
      // leaves the slot's age alone. With 7 logged, another 7 is dropped and an 8 goes on. An idle
      // beacon from an unknown sender can still be logged.
      if (b.type == GBTYPE_IDLE || Sequence(&b) == Sequence(&slot.beacon)) return FALSE;
      found = &slot;
      break;
    }
    if (i == sys->newest) break;
  }
  // Comes before any change to the log, so a distribution beacon with the wrong check word leaves
  // no trace.
  if (IsDistribution(b.type) && ReadPayload32(b.payload + CHECK_WORD_AT) != CheckWord(b.type)) return FALSE;
  EndInsideField(b.name, GAME_BEACON_NAME_CHARS);
  EndInsideField(b.greeting, GAME_BEACON_GREETING_CHARS);
  if (b.type == GBTYPE_NICKNAME || b.type == GBTYPE_EVOLUTION) EndInsideField((u16 *)b.payload, GAME_BEACON_TEXT_CHARS);
  ReceivedHub(&b);
  if (found) {
    // A known sender keeps its slot: the ring order and the total do not move, and its survey
    // answers are not counted a second time.
    found->beacon = b;
    found->timer = 0;
    sys->newBits |= 1u << (found - sys->log);
    return TRUE;
  }
  GameBeaconSys_AddLog(sys, &b);
  // GameBeaconSys_AddLog does not raise the total itself, and GameBeaconSys_GetRecentEntry needs
  // it to match the number of entries added.
  sys->total++;
  return TRUE;
}

// The sender's answer to survey question q: for the play-time question the
// band of its hours, else what its survey bytes hold. An answer past the
// question's own would count under the next question's, so it counts as none.
static u32 BeaconAnswer(const GameBeacon *b, u32 q) {
  const u32 answers = SurveyQuestion_GetAnswerCount(q);
  if (q == SURVEY_PLAY_TIME_QUESTION) {
    // Bands are ten hours wide and start at 1: 9 hours gives 1 and 37 hours gives 4. Hours beyond
    // the last band fall into it.
    const u32 band = ((b->status >> 16) & 0x3FF) / 10 + 1;
    return band < answers ? band : answers;
  }
  const u32 a = SurveyQuestion_GetAnswer(b->survey, q);
  return a <= answers ? a : 0;
}

// A new sender's answers to the survey's current questions count into the
// day's counts and into the player's own questions.
static void CountSurveyAnswers(GameBeaconSys *sys, const GameBeacon *b) {
  if (!sys->gameData) return;
  SaveControl *sc = GameData_GetSaveControl(sys->gameData);
  SurveySave *survey = SurveySave_GetBlock(sc);
  u32 current[SURVEY_CURRENT];
  for (u32 i = 0; i < SURVEY_CURRENT; i++) {
    const u32 q = SurveySave_GetQuestion(survey, i);
    // A question number outside the table is replaced here, so that it is skipped below before
    // anything is looked up by it.
    current[i] = q < SURVEY_QUESTIONS ? q : (u32)SURVEY_NO_QUESTION;
    if (current[i] == SURVEY_NO_QUESTION) continue;
    const u32 a = BeaconAnswer(b, q);
    // When the day's count for this answer is full, the question's count is held back too, so the
    // two stay in step.
    if (a == 0 || SurveySave_IsTodayAnswerFull(survey, q, a)) continue;
    SurveySave_AddTodayQuestionCount(survey, q, 1);
    SurveySave_AddTodayAnswerCount(survey, q, a, 1);
    sys->surveyUpdated = 1;
  }
  TrainerGameInfo *info = getTrainerGameInfoAddress(sc);
  for (u32 i = 0; i < OWN_SURVEY_QUESTIONS; i++) {
    const u32 q = TrainerGameInfo_GetSurveyQuestion(info, i);
    if (q >= SURVEY_QUESTIONS) continue;
    for (u32 c : current)
      if (c == q && BeaconAnswer(b, q) != 0) {
        TrainerGameInfo_AddSurveyCount(info, i, 1);
        // Stops at the first match, so a question listed twice among the current ones adds one.
        break;
      }
  }
}

void GameBeaconSys_AddLog(GameBeaconSys *sys, const GameBeacon *b) {
  sys->newest = (s8)((sys->newest + 1) % GAME_BEACON_LOG_SLOTS);
  // Meeting the oldest entry means the ring is full, so that entry is given up and the next
  // becomes the oldest. The used test spares the very first entry, where both indexes are 0.
  if (sys->used > 0 && sys->newest == sys->oldest) sys->oldest = (s8)((sys->oldest + 1) % GAME_BEACON_LOG_SLOTS);
  CountSurveyAnswers(sys, b);
  GameBeaconSlot &slot = sys->log[sys->newest];
  std::memset(&slot, 0, sizeof slot);
  slot.beacon = *b;
  // One bit per slot in a 32-bit word, so the log must not grow past 32 slots.
  sys->newBits |= 1u << sys->newest;
  if (sys->used < (s8)GAME_BEACON_LOG_SLOTS) sys->used++;
}

// ---------------------------------------------------------------- the log

GameBeaconSlot *GameBeaconSys_GetLog(u32 i) { return Sys() ? GameBeaconSys_GetLogEntry(Sys(), i) : nullptr; }
// The index is the slot's place in the array, not its age; once the ring has wrapped, slot 0 is no
// longer the oldest.
GameBeaconSlot *GameBeaconSys_GetLogEntry(GameBeaconSys *sys, u32 i) {
  if (sys->used <= 0 || (u32)sys->used <= i) return nullptr;
  return &sys->log[i];
}

GameBeaconSlot *GameBeaconSys_GetRecent(u32 n) { return Sys() ? GameBeaconSys_GetRecentEntry(Sys(), n) : nullptr; }
GameBeaconSlot *GameBeaconSys_GetRecentEntry(GameBeaconSys *sys, u32 n) {
  if (sys->total == 0 || sys->total == n) return nullptr;
  // n numbers the beacons in the order they were logged, so total - 1 is the newest. With 24
  // slots, 30 logged and newest at 5, n 29 gives slot 5, and n 20 gives 5 - 9 = -4, which wraps to
  // slot 20. Signed 64-bit arithmetic lets the result go below zero.
  const s64 index = (s64)sys->newest - ((s64)sys->total - 1 - (s64)n);
  if (index >= (s64)GAME_BEACON_LOG_SLOTS || index <= -(s64)GAME_BEACON_LOG_SLOTS) return nullptr;
  return &sys->log[index < 0 ? index + GAME_BEACON_LOG_SLOTS : index];
}

u32 GameBeaconSys_GetReceiveCount(void) { return Sys() ? Sys()->total : 0; }

// Start with *iter at 0 and call until GAME_BEACON_NO_SLOT comes back. The bit stays set, so
// GameBeaconSys_ClearNew must be called for a slot that has been dealt with.
u32 GameBeaconSys_GetNextNew(u32 *iter) {
  const GameBeaconSys *sys = Sys();
  for (u32 i = *iter; sys && i < GAME_BEACON_LOG_SLOTS; i++)
    if (sys->newBits & (1u << i)) {
      *iter = i + 1;
      return i;
    }
  return GAME_BEACON_NO_SLOT;
}

void GameBeaconSys_ClearNew(u32 i) {
  if (Sys() && i < GAME_BEACON_LOG_SLOTS) Sys()->newBits &= ~(1u << i);
}

BOOL GameBeaconSys_MarkNew(const GameBeacon *b) {
  GameBeaconSys *sys = Sys();
  // Slots fill from 0 upward, so the first used ones are exactly those that hold a beacon.
  for (u32 i = 0; sys && i < (u32)sys->used; i++)
    if (sys->log[i].beacon.trainerId == b->trainerId) {
      sys->newBits |= 1u << i;
      return TRUE;
    }
  return FALSE;
}

// The age is counted in updates since the sender's last accepted beacon. AGE_MAX means either very
// old or not in the log.
u16 GameBeaconSys_GetAge(u32 trainerId) {
  const GameBeaconSys *sys = Sys();
  for (u32 i = 0; sys && i < (u32)sys->used; i++)
    if (sys->log[i].beacon.trainerId == trainerId) return sys->log[i].timer;
  return AGE_MAX;
}

u8 GameBeaconSys_PopSurveyUpdated(void) {
  GameBeaconSys *sys = Sys();
  if (!sys) return 0;
  // Reading takes the notice away, so only one caller sees each survey change.
  const u8 notice = sys->surveyUpdated;
  sys->surveyUpdated = 0;
  return notice;
}

} // namespace QZ_NS
