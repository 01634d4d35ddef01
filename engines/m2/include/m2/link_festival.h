// Festival missions: the mission configuration, the offers, logs and pass
// powers taken from other players' beacons, and the link festival work that
// runs one mission for the game.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/strbuf.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct QJL_ArcTool;

enum : u32 {
  // The empty marker lies above the mission range (127 against 54), so it can't be mistaken for a
  // mission number inside that range. Keep the gap if FEST_MAX_MISSION grows.
  FEST_NO_MISSION = 0x7F,
  FEST_MAX_MISSION = 54,
  FEST_SCORE_MAX = 9999,
  FEST_LIMIT_MAX = 3599,
  FEST_MIN_SECONDS = 30,
  FEST_OFFERS = 3,
  FEST_LOG_ENTRIES = 30,
  FEST_LOG_KINDS = 46,
  FEST_PASS_RECEIVED = 2,
  FEST_PASS_NONE = 48,
  FEST_SLOTS = 99,
  FEST_BEACON_INTERVAL = 600,
  FEST_MISSION_WORK_SIZE = 1808,  // the people mission's zone work with the host's references
  FEST_MISSION_ARCHIVE = 289,
  FEST_BGM = 1227,
  FEST_NAME_CHARS = 8,
};

// Packed to hold `start` at offset 36: with normal alignment the s64 would move to 40 and the
// struct would grow to 48 bytes. Packing also lowers the struct's alignment to 1, so reach the
// 64-bit members through the struct instead of handing out plain pointers to them.
struct __attribute__((packed)) FestMissionConfig {
  u64 mission;
  u64 second;
  u32 extra;
  u8 kind[4];
  u16 score;
  u8 beaconValue;
  u8 unused;
  u32 instance;
  u8 unused2[4];
  s64 start;
};
// The parts before `start` add up to 8 + 8 + 4 + 4 + 2 + 1 + 1 + 4 + 4 = 36, and its own 8 bytes
// make 44. The unused bytes count too: taking one out would shift what follows it.
static_assert(sizeof(FestMissionConfig) == 44 && offsetof(FestMissionConfig, start) == 36, "the mission set-up");

struct FestMissionOffer {
  u16 name[FEST_NAME_CHARS];
  FestMissionConfig config;
};
// Eight u16 characters take 16 bytes and the packed config 44, so the config starts at offset 16
// and no padding is added.
static_assert(sizeof(FestMissionOffer) == 60, "an offer");

struct FestMissionOffers {
  // Adding an offer has to stop at FEST_OFFERS: three offers of 60 bytes end at offset 180, which
  // is where `count` lies, so a fourth would overwrite it.
  FestMissionOffer offers[FEST_OFFERS];
  u32 count;
};

struct FestMissionLogEntry {
  u16 name[FEST_NAME_CHARS];
  u16 text[9];
  u16 trainerId;
  // An own entry with sex 1 and look 5 is 1 + 2 + (5 << 2) = 23, or 0x17. The look has three bits,
  // so it must stay within 0-7 or it spills into bit 5.
  u8 bits;  // bit 0 own entry, bit 1 sex, bits 2-4 look
  u8 kind;
  u16 value;
  u16 callerValue;
};
// 16 + 18 + 2 + 1 + 1 + 2 + 2 = 42. No member is wider than two bytes, so entries follow one
// another in an array at 42-byte steps without padding.
static_assert(sizeof(FestMissionLogEntry) == 42, "a log entry");

struct FestMissionLog {
  FestMissionLogEntry entries[FEST_LOG_ENTRIES];
  u8 zero;
  u8 count;
  u8 zero2;
};
// Thirty entries of 42 bytes end at 1260, where `zero` lies, so `count` is at 1261. One byte of
// padding after `zero2` rounds the log up to 1264 bytes. A change to the entry size or to
// FEST_LOG_ENTRIES moves these offsets.
static_assert(offsetof(FestMissionLog, count) == 1261, "the mission log");

struct FestMissionPassPower {
  u16 name[FEST_NAME_CHARS];
  u16 id;
  u16 source;
};

struct FestMissionPassPowers {
  // One entry more than FEST_PASS_RECEIVED, so three. At 20 bytes each they take 60, and `count`
  // brings the list to the 64 asserted below.
  FestMissionPassPower entries[1 + FEST_PASS_RECEIVED];
  u32 count;
};
static_assert(sizeof(FestMissionPassPowers) == 64, "the pass-power list");

struct FestMissionRecord {
  // The upper half of the mission word and the rest of the config are not kept, so two configs
  // that differ only there give the same record.
  u32 words[2];  // a mission: low word of the mission word and the instance id
};

struct FestMissionMember {
  u16 trainerId;
  u16 value;
  u32 score;
};

struct FestMissionEntry {
  // The config ends at 44, a multiple of 4, so the member follows it directly and an entry takes
  // 52 bytes.
  FestMissionConfig config;
  FestMissionMember member;
};

struct LinkFestivalBest {
  // Assigning one of these structs to another copies the pointer, not the text, so both then share
  // one string buffer.
  QJL_StrBuf *name;
  u16 score;
  u16 trainerId;
};

struct LinkFestival {
  GameSystem *system;
  GameData *gameData;
  // The low seven bits hold the phase and the top bit is a separate flag: a running timer with a
  // changed best is 0x82, and masking with FEST_STATE_MASK gives back 2. Compare the phase after
  // masking, and keep the flag when writing a new phase unless it is meant to be dropped.
  u8 state;
  u8 count;
  u8 ringPos;
  s16 beaconInterval;
  // Being signed, the countdown can step below zero without wrapping to a large value.
  // FEST_BEACON_INTERVAL (600) fits well within its range.
  s16 beaconCountdown;
  s16 shownTotal;
  s16 shownScore;
  s16 secondsGained;
  s16 lastZone;
  u16 lastTotal;
  QJL_ArcTool *archive;
  u8 *missionTable;
  u32 missionTableSize;
  FestMissionConfig config;
  u32 secondsAtEnd;
  FestMissionConfig *current;
  FestMissionRecord slots[FEST_SLOTS];
  FestMissionRecord currentRecord;
  LinkFestivalBest *best;
  FestMissionLog log;
  FestMissionLog viewLog;
  FestMissionPassPowers passPowers;
  FestMissionOffers offers;
  // Raw bytes that a mission's own work is laid over. A plain u8 array would have an alignment of
  // 1, so alignas(8) makes room for pointers and 64-bit members in that work; it also raises the
  // alignment the whole LinkFestival allocation must meet. The bytes lie inside the work, so
  // pointers to them die with it.
  alignas(8) u8 missionWork[FEST_MISSION_WORK_SIZE];
};

enum : u8 {
  FEST_STATE_IDLE = 0,
  FEST_STATE_STARTED = 1,
  FEST_STATE_TIMER = 2,
  FEST_STATE_OVER = 3,
  FEST_STATE_MASK = 0x7F,
  FEST_STATE_BEST_CHANGED = 0x80,
};

// Configuration.
void *allocateForFestMission(HeapID heap);
void ClearFesMissionCfg(FestMissionConfig *c);
void FestMissionConfig_Clear(FestMissionConfig *c);
void FestMissionConfig_Start(FestMissionConfig *c, const FestMissionConfig *source, BOOL joining);
void FestMissionConfig_StartTimer(FestMissionConfig *c);
void UpdateFesMissionConfigSecondsTime(FestMissionConfig *c);
u32 FestMissionConfig_GetSecondsLeft(const FestMissionConfig *c);
BOOL FestMissionConfig_HasTimeLeft(const FestMissionConfig *c);
BOOL isFesMissionAvailable(const FestMissionConfig *c);
BOOL FestMissionConfig_IsActive(const FestMissionConfig *c);
BOOL FestMissionConfig_IsTarget(const FestMissionConfig *c, u32 event, u32 value);
BOOL FestMissionConfig_AddScore(FestMissionConfig *c, u32 event, u32 value, u32 points);
u32 FestMissionConfig_AddSeconds(FestMissionConfig *c, u32 points);
BOOL FestMissionConfig_IsSame(const FestMissionConfig *a, const FestMissionConfig *b);
BOOL FestMissionConfig_FromBeacon(FestMissionConfig *c, const void *beacon);

// Offers, logs, pass powers.
void FestMissionOffer_Clear(FestMissionOffer *offer);
u32 FestMissionOffers_Find(LinkFestival *work, const void *beacon);
void FestMissionOffers_AddBeacon(LinkFestival *work, const void *beacon);
void FestMissionOffers_DropExpired(LinkFestival *work);
void FestMissionOffers_Remove(LinkFestival *work, const FestMissionConfig *c);

void FestMissionLog_Clear(FestMissionLog *log);
u32 FestMissionLog_Add(FestMissionLog *log, const FestMissionLogEntry *entry);
BOOL FestMissionLogEntry_FromBeacon(LinkFestival *work, FestMissionLogEntry *entry, const void *beacon, u32 value,
                                    u32 mode, BOOL own);
BOOL FestMissionLog_AddBeacon(LinkFestival *work, const void *beacon, u32 value, u32 mode, BOOL own);
u32 FestMissionLog_AddPlayer(FestMissionLog *log, GameData *gd, u32 value);
void FestMissionLogEntry_Clear(FestMissionLogEntry *entry);
void FestMissionLogEntry_GetName(const FestMissionLogEntry *entry, QJL_StrBuf *text);
u32 FestMissionLog_GetKind(const void *beacon, u32 mode);
u32 FestMission_GetLogCategory(u32 kind);

void FestMissionPassPower_Clear(FestMissionPassPower *p);
void FestMissionPassPowers_Clear(FestMissionPassPowers *list);
BOOL FestMissionPassPowers_AddBeacon(FestMissionPassPowers *list, const void *beacon);
u32 FestMissionPassPower_FromLogEntry(FestMissionPassPower *p, const FestMissionLogEntry *entry);

BOOL FestMission_IsBeaconInvalid(LinkFestival *work, const void *beacon);

// The link festival work.
LinkFestival *CreateLinkFestival(HeapID heap, GameSystem *system);
void FreeLinkFestival(LinkFestival *work);
void ClearLinkFestivalData(LinkFestival *work);
void LinkFestival_Update(LinkFestival *work);
void LinkFestival_StartMission(LinkFestival *work, const FestMissionConfig *source, BOOL joining);
void LinkFestival_StartTimer(LinkFestival *work);
s32 LinkFestival_GetNormalChangeBGMID(LinkFestival *work);
void SetFesGimmickResidentEnable(const FestMissionConfig *c, BOOL enable);
u32 LinkFestival_GetState(const LinkFestival *work);
BOOL getStatusOfFesMission(const LinkFestival *work);
FestMissionConfig *GetFestMissionCfg(LinkFestival *work);
QJL_ArcTool *LinkFestival_GetArchive(LinkFestival *work);
u32 LinkFestival_GetScore(const LinkFestival *work);
u32 LinkFestival_GetSecondsLeft(const LinkFestival *work);
FestMissionLog *LinkFestival_GetLog(LinkFestival *work);
FestMissionLog *LinkFestival_GetViewLog(LinkFestival *work);
FestMissionPassPowers *LinkFestival_GetPassPowers(LinkFestival *work);
u8 *LinkFestival_GetMissionWork(LinkFestival *work);
s32 LinkFestival_GetShownTotal(const LinkFestival *work);
s32 LinkFestival_GetShownScore(const LinkFestival *work);
s32 LinkFestival_GetSecondsGained(const LinkFestival *work);
void LinkFestival_SetShownTotal(LinkFestival *work, u32 total);
void LinkFestival_ClearSecondsGained(LinkFestival *work);
void FetchFestMissionCfgGimmickID(const LinkFestival *work, u32 mission, u8 *out);
u32 LinkFestival_GetTotalScore(const LinkFestival *work);
BOOL LinkFestival_AddMissionScore(GameSystem *system, u32 event, u32 value);
u32 LinkFestival_UpdateMember(LinkFestival *work, const FestMissionEntry *entry, u32 *score);
u32 LinkFestival_GetMemberCount(const LinkFestival *work);
void LinkFestival_GetRanking(LinkFestival *work, u8 *out);
BOOL LinkFestival_IsTargetReached(const LinkFestival *work, u32 *total);
BOOL LinkFestival_IsMissionOver(LinkFestival *work);
void LinkFestival_UpdateBest(LinkFestival *work, u32 trainerId, u32 score, const QJL_StrBuf *name);
void LinkFestival_GetBest(LinkFestival *work, LinkFestivalBest *out);
BOOL LinkFestival_IsBestChanged(const LinkFestival *work);
BOOL LinkFestival_IsBestMine(const LinkFestival *work);
void FestMissionRecord_Set(FestMissionRecord *r, const FestMissionConfig *c);
void FestMissionRecord_Clear(FestMissionRecord *r);
BOOL FestMissionRecord_Matches(const FestMissionRecord *r, const FestMissionConfig *c);
void FestMissionEntry_Clear(FestMissionEntry *e);
void LinkFestival_AddRecord(LinkFestival *work, const FestMissionConfig *c);
BOOL LinkFestival_HasRecord(const LinkFestival *work, const FestMissionConfig *c);
BOOL LinkFestival_ShouldSkipOffer(const LinkFestival *work, const FestMissionConfig *c);
void LinkFestival_SetCurrentRecord(LinkFestival *work, const FestMissionConfig *c);
void LinkFestival_FillMissionInfo(const LinkFestival *work, u8 *out, u32 value);
BOOL LinkFestival_IsNewZoneFromOutside(LinkFestival *work, u32 zone);

} // namespace QZ_NS
