// The creature centre's medal desk. A check run looks at every medal not yet
// earned: an ordinary medal by one play record against its threshold, a
// special one by its check function; then the hint rules reveal medals of
// hint kind 2 as the player's groups fill up, and flags reveal a few more.
// Each expensive scan (creature types, owned creatures, handed-over counts)
// runs at most once per run through the check cache.
#include "m2/vskcenter_medal.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/battle_box.h"
#include "m2/box_save.h"
#include "m2/daycare_save.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/medal_box.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/record.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/script_env.h"
#include "m2/services.h"
#include "m2/subway_save.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wifi_list.h"

namespace QZ_NS {

// Indexed by a medal row's category code, giving the category that row counts toward. Codes past
// the end read as -1, and VoskelCenter_CountObtainedMedals drops results outside 0 to
// VSKCENTER_CATEGORIES - 1.
QZ_MACHDATA s32 vskcenter_medal_sMedalCategories[VSKCENTER_CATEGORY_CODES];
QZ_ASSET(QZ_GAME_CODE, "vskcenter_medal_sMedalCategories", vskcenter_medal_sMedalCategories, "s32")
QZ_MACHDATA VskCenterFlagMedal vskcenter_medal_sMedalsByFlag[VSKCENTER_FLAG_MEDALS];
// Each entry pairs a medal with an event flag, both u16. The end of a check run discovers the
// medal if its flag is set, whatever hint group the medal is in.
QZ_ASSET(QZ_GAME_CODE, "vskcenter_medal_sMedalsByFlag", vskcenter_medal_sMedalsByFlag, "u16*2")
QZ_MACHDATA u16 vskcenter_medal_sSignFlags[VSKCENTER_SIGN_FLAGS];
QZ_ASSET(QZ_GAME_CODE, "vskcenter_medal_sSignFlags", vskcenter_medal_sSignFlags, "u16")
QZ_MACHDATA u16 vskcenter_medal_sGrottoFlags[VSKCENTER_GROTTO_FLAGS];
QZ_ASSET(QZ_GAME_CODE, "vskcenter_medal_sGrottoFlags", vskcenter_medal_sGrottoFlags, "u16")
QZ_MACHDATA u16 vskcenter_medal_sTrainFlags[VSKCENTER_TRAIN_FLAGS];
QZ_ASSET(QZ_GAME_CODE, "vskcenter_medal_sTrainFlags", vskcenter_medal_sTrainFlags, "u16")
QZ_MACHDATA u16 vskcenter_medal_sBridgeFlags[VSKCENTER_BRIDGE_FLAGS];
QZ_ASSET(QZ_GAME_CODE, "vskcenter_medal_sBridgeFlags", vskcenter_medal_sBridgeFlags, "u16")
QZ_MACHDATA u16 vskcenter_medal_sTownFlags[VSKCENTER_TOWN_FLAGS];
QZ_ASSET(QZ_GAME_CODE, "vskcenter_medal_sTownFlags", vskcenter_medal_sTownFlags, "u16")
QZ_MACHDATA u16 vskcenter_medal_sEventWorks[VSKCENTER_EVENT_WORKS];
// These are ids of event work values, not flags: CheckEventWorks counts those whose value is
// exactly 1, so any other nonzero value does not count.
QZ_ASSET(QZ_GAME_CODE, "vskcenter_medal_sEventWorks", vskcenter_medal_sEventWorks, "u16")

namespace {

// Medals of both hint kinds count toward their group's total, but only HINT_REVEALED medals are
// revealed by the group rules. The P_ ids are parameter numbers shared by the boxed and the party
// getters.
enum : u32 {
  HINT_COUNTED = 1,
  HINT_REVEALED = 2,
  P_EXISTS = 169,
  P_EGG = 76,
  P_INFECTION = 151,
  P_MARK = 178,
  BATTLE_BOX_HELD = 6,
  DAYCARE_HELD = 2,
  FRIEND_STATE = 9,
  FRIEND_STATE_EXCLUDED = 2,
  RECORD_DAILY_CATCHES_A = 83,
  RECORD_DAILY_CATCHES_B = 84,
  RECORD_DAILY_EXP_A = 26,
  RECORD_DAILY_EXP_B = 27,
  STREAK_SINGLE = 0,
  STREAK_DOUBLE = 1,
  STREAK_MULTI_A = 2,
  STREAK_MULTI_B = 3,
};

// ReadRows casts the raw block straight to VskCenterMedalRow, so that struct must be exactly
// VSKCENTER_MEDAL_ROW bytes long or rows after the first would be read at the wrong place.
constexpr u32 kRowBytes = (u32)MEDAL_COUNT * VSKCENTER_MEDAL_ROW;

// Up to `size` bytes of the archive's members taken one after another from
// member 0 (the rows are stored one after another); what it lacks reads 0,
// with one line.
void *ReadBlock(ARCID arc, u32 size, const char *what, HeapID heap) {
  // The block passes to the caller, who releases it with QJL_HeapFree.
  u8 *block = (u8 *)QJL_HeapAlloc(heap, size, TRUE);
  std::memset(block, 0, size);
  const u32 members = QJL_ArcSysGetDataMax(arc);
  u32 filled = 0;
  for (u32 m = 0; m < members && filled < size; m++) {
    u32 n = QJL_ArcSysGetDataLength(arc, m);
    // Clamps the last member to the room left. With size 100 and 60 bytes filled, a member of 50
    // bytes gives 40. The loop condition keeps filled below size, so the subtraction cannot wrap.
    if (n > size - filled) n = size - filled;
    if (n) QJL_ArcSysReadRange(block + filled, arc, m, 0, n);
    filled += n;
  }
  if (filled < size)
    std::fprintf(stderr, "qzport: %s holds %u bytes of %u; the rest read as none\n", what, (unsigned)filled,
                 (unsigned)size);
  return block;
}

// The rows come from the given heap on every call, with no sharing between callers, so each caller
// frees its own copy.
VskCenterMedalRow *ReadRows(HeapID heap) {
  return (VskCenterMedalRow *)ReadBlock(VSKCENTER_MEDAL_ARC, kRowBytes, "the medal data", heap);
}

SaveControl *Save(GameData *gd) { return GameData_GetSaveControl(gd); }
RecordBlock *Records(GameData *gd) { return (RecordBlock *)GameData_GetRecords(gd); }
u32 Record(GameData *gd, u32 r) { return RecordGet(Records(gd), r); }
u32 Max(u32 a, u32 b) { return a > b ? a : b; }

// Needs count to match the table's length. The comparison yields exactly 0 or 1, which matters
// because VoskelCenter_CheckSpecialMedal gives a medal only for a result of 1.
BOOL AllSet(const u16 *flags, GameData *gd, u32 count) {
  return VoskelCenter_CountSetFlags(flags, GameData_GetEventWork(gd), count) == count;
}

// The owned-creature flags answer only after all three scans.
void ScanOwned(s32 *cache, GameData *gd) {
  // Each scan returns at once when its own cache cell says it has run, so the mark, rare and
  // infection checks can all call this and the slots are walked once.
  VoskelCenter_CheckBoxes(cache, gd);
  VoskelCenter_CheckParty(cache, gd);
  VoskelCenter_CheckDayCare(cache, gd);
}

// Keeps the low 16 bits of the stored streak, so the thresholds are compared with a value from 0
// to 65535.
u32 Streak(GameData *gd, u32 kind) {
  return BSubwayScoreData_GetMaxStreak((BSubwayScoreData *)GameData_GetBSubwayScoreData(gd), kind) & 0xFFFF;
}

// The check table holds plain function pointers with no room for a type argument, so the template
// makes one function per type. The threshold is ignored: the answer is simply whether the type is
// still marked as caught.
template <u32 kType>
u32 IsTypeCaught(s32 *cache, GameData *gd, s32, HeapID heap) {
  return VoskelCenter_IsTypeCaught(cache, gd, kType, heap);
}

// The tally is taken once, when the first category check of a run asks for it; later category
// checks in the same run compare against those same numbers.
template <u32 kCategory>
u32 CheckCategory(s32 *cache, GameData *gd, s32 threshold, HeapID heap) {
  VoskelCenter_CountObtainedMedals(cache, gd, heap);
  return VoskelCenter_MeetsThreshold((u32)cache[VSKCENTER_CACHE_CATEGORY_FIRST + kCategory], threshold);
}

// Unlike the AllSet checks, this compares the number of set flags with the row's threshold, so the
// data decides how many signs are enough.
u32 CheckTrainerTipsSigns(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(
      VoskelCenter_CountSetFlags(vskcenter_medal_sSignFlags, GameData_GetEventWork(gd), VSKCENTER_SIGN_FLAGS),
      threshold);
}

// The taken mark is a cell of its own because 0 is a valid count; testing the count itself would
// walk the boxes again whenever they are empty.
u32 CheckBoxCount(s32 *cache, GameData *gd, s32 threshold, HeapID) {
  if (!cache[VSKCENTER_CACHE_BOX_COUNT_TAKEN]) {
    cache[VSKCENTER_CACHE_BOX_COUNT] = (s32)howManyTotalVosksAreInBoxes(GameData_GetBoxSaveAccessor(gd));
    cache[VSKCENTER_CACHE_BOX_COUNT_TAKEN] = 1;
  }
  return VoskelCenter_MeetsThreshold((u32)cache[VSKCENTER_CACHE_BOX_COUNT], threshold);
}

// Takes the larger of two records instead of their sum, so a single one of them has to reach the
// threshold.
u32 CheckDailyCatches(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(Max(Record(gd, RECORD_DAILY_CATCHES_A), Record(gd, RECORD_DAILY_CATCHES_B)),
                                     threshold);
}

// Without an actor system the count is 0, which fails unless the threshold is 0 as well.
u32 CheckStrengthRocks(s32 *, GameData *gd, s32 threshold, HeapID) {
  FldActSys *actors = GameData_GetActorSystem(gd);
  return VoskelCenter_MeetsThreshold(actors ? CountMovedStrengthRocks(actors) : 0, threshold);
}

u32 CheckPassersby(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(TrainerCard_GetPasserbyCount(getTrainerGameInfoAddress(Save(gd))), threshold);
}

// Needs the whole table set; the row's threshold plays no part. The train, bridge and town checks
// work the same way.
u32 HasFoundAllHiddenGrottoes(s32 *, GameData *gd, s32, HeapID) {
  return AllSet(vskcenter_medal_sGrottoFlags, gd, VSKCENTER_GROTTO_FLAGS);
}

// The scan must come first: the mark cell is still 0 until the boxes, party and day care have been
// looked at. HasRare and HasVoskrus follow the same order with their own cells.
u32 HasMarkedVoskel(s32 *cache, GameData *gd, s32, HeapID) {
  ScanOwned(cache, gd);
  return cache[VSKCENTER_CACHE_MARK] != 0;
}

u32 HasRare(s32 *cache, GameData *gd, s32, HeapID) {
  ScanOwned(cache, gd);
  return cache[VSKCENTER_CACHE_RARE] != 0;
}

u32 HasVoskrus(s32 *cache, GameData *gd, s32, HeapID) {
  ScanOwned(cache, gd);
  return cache[VSKCENTER_CACHE_INFECTED] != 0;
}

u32 HasHeardAllBraropaTrains(s32 *, GameData *gd, s32, HeapID) {
  return AllSet(vskcenter_medal_sTrainFlags, gd, VSKCENTER_TRAIN_FLAGS);
}

u32 HasVisitedAllBridges(s32 *, GameData *gd, s32, HeapID) {
  return AllSet(vskcenter_medal_sBridgeFlags, gd, VSKCENTER_BRIDGE_FLAGS);
}

u32 HasVisitedAllTowns(s32 *, GameData *gd, s32, HeapID) {
  return AllSet(vskcenter_medal_sTownFlags, gd, VSKCENTER_TOWN_FLAGS);
}

// Adds three records, so link battles of different kinds build up together toward one threshold.
u32 CheckLinkBattles(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(Record(gd, 13) + Record(gd, 17) + Record(gd, 37), threshold);
}

u32 CheckSingleStreak(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(Streak(gd, STREAK_SINGLE), threshold);
}

u32 CheckDoubleStreak(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(Streak(gd, STREAK_DOUBLE), threshold);
}

// The two multi streaks are alternatives: streaks of 12 and 30 count as 30, not 42.
u32 CheckMultiStreak(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(Max(Streak(gd, STREAK_MULTI_A), Streak(gd, STREAK_MULTI_B)), threshold);
}

u32 CheckDailyExp(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(Max(Record(gd, RECORD_DAILY_EXP_A), Record(gd, RECORD_DAILY_EXP_B)), threshold);
}

u32 CheckLinkTrades(s32 *, GameData *gd, s32 threshold, HeapID) {
  return VoskelCenter_MeetsThreshold(Record(gd, 12) + Record(gd, 16) + Record(gd, 36), threshold);
}

// The && turns the answer into 0 or 1, so a nonzero result other than 1 from the save still passes
// the exact test for 1. No musical data means no medal.
u32 HasAllMusicalProps(s32 *, GameData *gd, s32, HeapID) {
  MusicalSave *musical = getAddressOfMusicalDataInfo(Save(gd));
  return musical && MusicalSave_HasAllProps(musical);
}

// Counts valid friend slots except those whose FRIEND_STATE parameter reads FRIEND_STATE_EXCLUDED.
// A null list skips the loop and leaves the count at 0.
u32 CheckFriendCount(s32 *, GameData *gd, s32 threshold, HeapID) {
  WifiList *list = GameData_GetWifiList(gd);
  u32 n = 0;
  for (u32 slot = 0; list && slot < VSKCENTER_FRIENDS; slot++)
    if (WifiList_IsFriendValid(list, slot) && WifiList_GetFriendParam(list, slot, FRIEND_STATE) != FRIEND_STATE_EXCLUDED)
      n++;
  return VoskelCenter_MeetsThreshold(n, threshold);
}

// An id with no work value behind it returns null and adds nothing.
u32 CheckEventWorks(s32 *, GameData *gd, s32 threshold, HeapID) {
  EventWork *work = GameData_GetEventWork(gd);
  u32 n = 0;
  for (u16 id : vskcenter_medal_sEventWorks) {
    const u16 *value = EventWork_GetWkPtr(work, id);
    n += value && *value == 1;
  }
  return VoskelCenter_MeetsThreshold(n, threshold);
}

// Reveals every medal of hint kind 2 whose group is at most `group`.
void RevealHintedUpTo(MedalBox *box, const VskCenterMedalRow *rows, u32 group) {
  // Status is not tested here, so medals already discovered or earned are passed on as well. The
  // group is only compared, so a value one past the last group is harmless and simply covers them
  // all.
  for (u32 m = 0; m < MEDAL_COUNT; m++)
    if (rows[m].hintKind == HINT_REVEALED && rows[m].hintGroup <= group) MedalBox_DiscoverMedal(box, m);
}

// A medal counts as obtained both while it waits to be handed over and after it has been.
BOOL Obtained(u32 status) { return status == MEDAL_EARNED || status == MEDAL_RECEIVED; }

u32 CountStatus(MedalBox *box, u32 status) {
  u32 n = 0;
  for (u32 m = 0; m < MEDAL_COUNT; m++) n += MedalBox_GetMedalStatus(box, m) == status;
  return n;
}

MedalBox *BoxOf(FieldScriptEnv *env) { return SaveControl_GetMedalBox(Save(FieldScriptEnv_GetGameData(env))); }

}  // namespace

// A check id's place is the id less VSKCENTER_SPECIAL_FIRST, and the labels give the id of the
// first entry on each line. For example 10013 is index 13, which is IsTypeCaught<11>: the type
// numbers do not run in order. Inserting or dropping an entry shifts every later id onto another
// check, so unused ids must stay as nullptr.
QZ_MACHDATA VskCenterMedalCheck vskcenter_medal_sMedalChecks[VSKCENTER_CHECKS] = {
    /* 10000 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CheckTrainerTipsSigns, nullptr, IsTypeCaught<0>,
    /* 10010 */ IsTypeCaught<9>, IsTypeCaught<10>, IsTypeCaught<12>, IsTypeCaught<11>, IsTypeCaught<14>, IsTypeCaught<1>, IsTypeCaught<3>, IsTypeCaught<4>, IsTypeCaught<2>, IsTypeCaught<13>,
    /* 10020 */ IsTypeCaught<6>, IsTypeCaught<5>, IsTypeCaught<7>, IsTypeCaught<15>, IsTypeCaught<16>, IsTypeCaught<8>, nullptr, nullptr, CheckBoxCount, CheckDailyCatches,
    /* 10030 */ nullptr, CheckStrengthRocks, CheckPassersby, HasFoundAllHiddenGrottoes, HasMarkedVoskel, HasRare, HasVoskrus, nullptr, HasHeardAllBraropaTrains, nullptr,
    /* 10040 */ nullptr, nullptr, nullptr, nullptr, HasVisitedAllBridges, HasVisitedAllTowns, CheckCategory<0>, CheckLinkBattles, CheckSingleStreak, CheckDoubleStreak,
    /* 10050 */ CheckMultiStreak, CheckDailyExp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 10060 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 10070 */ CheckCategory<1>, CheckLinkTrades, nullptr, HasAllMusicalProps, CheckFriendCount, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 10080 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 10090 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CheckEventWorks,
    /* 10100 */ CheckCategory<2>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 10110 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CheckCategory<3>,
};

// ---------------------------------------------------------------- helpers

BOOL VoskelCenter_MeetsThreshold(u32 value, s32 threshold) { return value >= (u32)threshold; }

// Counts table entries, not distinct flags: a flag listed twice adds 2 when set.
u32 VoskelCenter_CountSetFlags(const u16 *flags, EventWork *work, u32 count) {
  u32 n = 0;
  for (u32 i = 0; i < count; i++) n += EventWork_FlagGet(work, flags[i]) ? 1 : 0;
  return n;
}

// Codes outside the table give -1, which callers must test before using the result as an index.
s32 VoskelCenter_GetMedalCategory(u32 code) {
  return code < VSKCENTER_CATEGORY_CODES ? vskcenter_medal_sMedalCategories[code] : -1;
}

// Writes only to cells of real types. A type number of VSKCENTER_TYPES or more is skipped instead
// of clearing a neighbouring cache cell.
void VoskelCenter_ClearCaughtTypes(s32 *cache, u32 first, u32 second) {
  if (first < VSKCENTER_TYPES) cache[VSKCENTER_CACHE_TYPE_FIRST + first] = 0;
  if (second < VSKCENTER_TYPES) cache[VSKCENTER_CACHE_TYPE_FIRST + second] = 0;
}

// Works by elimination. VoskelCenter_CheckMedals starts every type cell at 1, and each listed
// species not yet caught clears its two types, so a type stays 1 only if none of its listed
// species is uncaught. An uncaught species of types 9 and 2 fails both IsTypeCaught<9> and
// IsTypeCaught<2>. With a cache whose type cells start at 0, every type would read as not caught.
void VoskelCenter_CheckTypes(s32 *cache, GameData *gd, HeapID heap) {
  if (cache[VSKCENTER_CACHE_TYPES_SCANNED]) return;
  cache[VSKCENTER_CACHE_TYPES_SCANNED] = 1;
  const u32 size = VSKCENTER_TYPE_ROWS * VSKCENTER_TYPE_ROW;
  auto *rows = (u8 *)ReadBlock(VSKCENTER_TYPE_ARC, size, "the medal type list", heap);
  VoskZuvSave *index = GameData_GetVoskzuv(gd);
  for (u32 r = 0; r < VSKCENTER_TYPE_ROWS; r++) {
    const u8 *row = rows + r * VSKCENTER_TYPE_ROW;
    // The species is stored low byte first: bytes 0x2C, 0x01 give 0x012C, or 300. Bytes 2 and 3
    // are its types.
    const u32 species = (u32)row[0] | (u32)row[1] << 8;
    // Rows whose fifth byte is not 1 are left out of the requirement, so such a species cannot
    // cost the player a type.
    if (row[4] != 1 || VoskZuv_IsCaught(index, species)) continue;
    VoskelCenter_ClearCaughtTypes(cache, row[2], row[3]);
    BOOL any = FALSE;
    for (u32 t = 0; t < VSKCENTER_TYPES; t++) any |= cache[VSKCENTER_CACHE_TYPE_FIRST + t] != 0;
    // Once all types are cleared no later row can change the answer. Leaving by break still
    // reaches the free below.
    if (!any) break;
  }
  QJL_HeapFree(rows);
}

// The first call in a run does the scan and the rest read the cache, so the type checks share one
// pass over the list.
BOOL VoskelCenter_IsTypeCaught(s32 *cache, GameData *gd, u32 type, HeapID heap) {
  VoskelCenter_CheckTypes(cache, gd, heap);
  return type < VSKCENTER_TYPES && cache[VSKCENTER_CACHE_TYPE_FIRST + type] != 0;
}

// Cells are set here and never cleared, so the three scans can add to them in any order. The mark
// cell keeps the first nonzero mark found.
static void NoteOwned(s32 *cache, u32 infection, u32 mark, BOOL rare) {
  if (infection) cache[VSKCENTER_CACHE_INFECTED] = 1;
  if (mark && !cache[VSKCENTER_CACHE_MARK]) cache[VSKCENTER_CACHE_MARK] = (s32)mark;
  if (rare) cache[VSKCENTER_CACHE_RARE] = 1;
}

// The parameters are read between decrypt and re-encrypt, and the token from the first goes back
// to the second. An early return in between would leave the creature decrypted.
void VoskelCenter_CheckBoxVsk(s32 *cache, BoxVsk *c) {
  if (!c) return;
  const BOOL token = QVL_VskDecrypt(c);
  // Empty slots and eggs are passed over, so an egg cannot earn the mark, rare or infection
  // medals.
  if (QVL_VskGetParam(c, P_EXISTS, nullptr) && !QVL_VskGetParam(c, P_EGG, nullptr))
    NoteOwned(cache, QVL_VskGetParam(c, P_INFECTION, nullptr), QVL_VskGetParam(c, P_MARK, nullptr), QVL_VskIsRare(c));
  QVL_VskReEncrypt(c, token);
}

// The party form of the same test, with its own decrypt and encrypt pair. The day care scan uses
// it too, since its creatures are handed out as PartyVsk.
void VoskelCenter_CheckPartyVsk(s32 *cache, PartyVsk *c) {
  if (!c) return;
  const BOOL token = VoskParty_DecryptVsk(c);
  if (VoskParty_GetParam(c, P_EXISTS, nullptr) && !VoskParty_GetParam(c, P_EGG, nullptr))
    NoteOwned(cache, VoskParty_GetParam(c, P_INFECTION, nullptr), VoskParty_GetParam(c, P_MARK, nullptr),
              VoskParty_IsRare(c));
  VoskParty_EncryptVsk(c, token);
}

// Covers the ordinary boxes and then the battle box, so a creature held in the battle box also
// counts toward the owned-creature medals.
void VoskelCenter_CheckBoxes(s32 *cache, GameData *gd) {
  if (cache[VSKCENTER_CACHE_BOXES_SCANNED]) return;
  cache[VSKCENTER_CACHE_BOXES_SCANNED] = 1;
  if (BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd))
    for (u32 b = 0; b < BOX_COUNT; b++)
      for (u32 s = 0; s < BOX_SLOTS; s++) VoskelCenter_CheckBoxVsk(cache, BoxSaveAccessor_GetVsk(boxes, b, s));
  BattleBoxSave *battleBox = getBattleBox(Save(gd));
  // The battle box slots are read only when it reports holding something.
  if (battleBox && BattleBoxSave_HasVsk(battleBox))
    for (u32 s = 0; s < BATTLE_BOX_HELD; s++) VoskelCenter_CheckBoxVsk(cache, getBoxSlotAddress(battleBox, 0, s));
}

void VoskelCenter_CheckParty(s32 *cache, GameData *gd) {
  if (cache[VSKCENTER_CACHE_PARTY_SCANNED]) return;
  cache[VSKCENTER_CACHE_PARTY_SCANNED] = 1;
  VoskParty *party = GameData_GetParty(gd);
  // A missing party counts as empty, and the scan is still marked as done.
  const u32 n = party ? VoskParty_GetVskCount(party) : 0;
  for (u32 i = 0; i < n; i++) VoskelCenter_CheckPartyVsk(cache, VoskParty_GetVsk(party, i));
}

void VoskelCenter_CheckDayCare(s32 *cache, GameData *gd) {
  if (cache[VSKCENTER_CACHE_DAYCARE_SCANNED]) return;
  cache[VSKCENTER_CACHE_DAYCARE_SCANNED] = 1;
  DayCareSave *daycare = getDaycareBlockAddress(Save(gd));
  // Slots with a zero status are skipped, and without day care data the loop does not start.
  for (u32 s = 0; daycare && s < DAYCARE_HELD; s++)
    if (DayCareSave_GetRuvStatus(daycare, (s32)s)) VoskelCenter_CheckPartyVsk(cache, DayCareSave_GetRuv(daycare, (s32)s));
}

// Tallies medals already handed over: MEDAL_RECEIVED counts, while one earned and still waiting
// does not. The counters are added to, so they must start at 0, as they do in the cache of
// VoskelCenter_CheckMedals.
void VoskelCenter_CountObtainedMedals(s32 *cache, GameData *gd, HeapID heap) {
  if (cache[VSKCENTER_CACHE_CATEGORIES_COUNTED]) return;
  cache[VSKCENTER_CACHE_CATEGORIES_COUNTED] = 1;
  MedalBox *box = SaveControl_GetMedalBox(Save(gd));
  // During a check run the caller still holds its own copy of the rows, so the heap needs room for
  // two copies until this one is freed.
  VskCenterMedalRow *rows = ReadRows(heap);
  for (u32 m = 0; m < MEDAL_COUNT; m++) {
    if (MedalBox_GetMedalStatus(box, m) != MEDAL_RECEIVED) continue;
    const s32 category = VoskelCenter_GetMedalCategory(rows[m].categoryCode);
    // Drops -1 and categories without a counter, which would otherwise write outside the category
    // cells.
    if (category >= 0 && category < (s32)VSKCENTER_CATEGORIES) cache[VSKCENTER_CACHE_CATEGORY_FIRST + category]++;
  }
  QJL_HeapFree(rows);
}

// ---------------------------------------------------------------- the check run

void VoskelCenter_CheckSpecialMedal(u32 medal, u32 check, s32 threshold, GameData *gd, MedalBox *box, s32 *cache,
                                    HeapID heap) {
  // Wraps to a huge number when check is below VSKCENTER_SPECIAL_FIRST, so the next statement
  // tests check itself before trusting this index.
  const u32 at = check - VSKCENTER_SPECIAL_FIRST;
  // Ids past the table and its empty entries earn nothing.
  VskCenterMedalCheck fn = check >= VSKCENTER_SPECIAL_FIRST && at < VSKCENTER_CHECKS ? vskcenter_medal_sMedalChecks[at]
                                                                                    : nullptr;
  // The result must be exactly 1, so a new check function has to return a plain 0 or 1 and not a
  // count.
  if (fn && fn(cache, gd, threshold, heap) == 1) MedalBox_GiveMedal(box, medal);
}

// Order matters. The first pass gives medals and fills the group tallies, the hint rules then use
// those tallies, and the flag table comes last. Hints worked out before the giving would miss what
// this run has just earned.
void VoskelCenter_CheckMedals(GameData *gd, SaveControl *save, HeapID heap) {
  MedalBox *box = SaveControl_GetMedalBox(save);
  // The cache lives for a single run, so the next run sees any creatures, boxes or medals changed
  // since.
  s32 cache[VSKCENTER_CACHE] = {};
  // The type cells start at 1 because VoskelCenter_CheckTypes can only clear them.
  for (u32 t = 0; t < VSKCENTER_TYPES; t++) cache[VSKCENTER_CACHE_TYPE_FIRST + t] = 1;
  VskCenterMedalRow *rows = ReadRows(heap);
  u32 total[VSKCENTER_HINT_GROUPS] = {}, obtained[VSKCENTER_HINT_GROUPS] = {};
  for (u32 m = 0; m < MEDAL_COUNT; m++) {
    const VskCenterMedalRow &row = rows[m];
    // Relies on the status values being ordered, with the not yet earned ones below MEDAL_EARNED;
    // medals at or past it are not checked again.
    if (MedalBox_GetMedalStatus(box, m) < MEDAL_EARNED) {
      // Ids from VSKCENTER_SPECIAL_FIRST up choose a check function; lower ids are record numbers.
      // The comparison with the threshold is unsigned, so a threshold of 0 is met at once and a
      // negative one becomes a huge number.
      if (row.check >= VSKCENTER_SPECIAL_FIRST)
        VoskelCenter_CheckSpecialMedal(m, row.check, row.threshold, gd, box, cache, heap);
      else if (VoskelCenter_MeetsThreshold(Record(gd, row.check), row.threshold))
        MedalBox_GiveMedal(box, m);
    }
    // The status is read again after the giving above, so a medal earned a moment ago already
    // counts for its group. The bound on hintGroup protects both tallies.
    if ((row.hintKind == HINT_COUNTED || row.hintKind == HINT_REVEALED) && row.hintGroup < VSKCENTER_HINT_GROUPS) {
      total[row.hintGroup]++;
      if (Obtained(MedalBox_GetMedalStatus(box, m))) obtained[row.hintGroup]++;
    }
  }
  // The highest group at least half obtained (an empty group counts) reveals
  // the hinted medals up to the group after it.
  for (u32 g = VSKCENTER_HINT_GROUPS; g-- > 0;) {
    // Half is rounded up: a group of 5 needs 3, a group of 4 needs 2 and a group of 0 needs 0.
    // Going down from the top, the first group that passes settles it, even if lower groups fall
    // short.
    if (obtained[g] >= (total[g] + 1) / 2) {
      RevealHintedUpTo(box, rows, g + 1);
      break;
    }
  }
  // A hinted medal obtained reveals the hinted medals of its group and below.
  s32 highest = -1;
  // Group 0 is a real group, so -1 stands for none found. The kind test comes first, since a medal
  // of kind HINT_COUNTED does not raise the mark.
  for (u32 m = 0; m < MEDAL_COUNT; m++)
    if (rows[m].hintKind == HINT_REVEALED && Obtained(MedalBox_GetMedalStatus(box, m)) &&
        (s32)rows[m].hintGroup > highest)
      highest = rows[m].hintGroup;
  if (highest >= 0) RevealHintedUpTo(box, rows, (u32)highest);
  EventWork *work = GameData_GetEventWork(gd);
  for (const VskCenterFlagMedal &f : vskcenter_medal_sMedalsByFlag)
    if (f.medal < MEDAL_COUNT && EventWork_FlagGet(work, f.flag)) MedalBox_DiscoverMedal(box, f.medal);
  QJL_HeapFree(rows);
}

// Hands over one medal per call, stamped with the cached date.
void VoskelCenter_AcknowledgeMedal(FieldScriptEnv *env) {
  const s32 medal = VoskelCenter_FindEarnedMedal(env);
  // The scripts ask first; with nothing earned nothing is handed over.
  if (medal < 0) return;
  MedalBox *box = BoxOf(env);
  RTC_Date date;
  RTC_GetCachedDate(&date);
  MedalBox_AcknowledgeMedal(box, (u32)medal, date.year, date.month, date.day);
  // Counted after the hand-over, so the number passed on reflects the medal just acknowledged.
  GameBeaconSys_SetMedalCount(CountStatus(box, MEDAL_RECEIVED));
}

// Acts only on medals whose status is MEDAL_HINTED. The date is read once before the loop, so all
// of them carry the same day.
void VoskelCenter_DiscoverInitialMedals(FieldScriptEnv *env) {
  MedalBox *box = BoxOf(env);
  RTC_Date date;
  RTC_GetCachedDate(&date);
  for (u32 m = 0; m < MEDAL_COUNT; m++)
    if (MedalBox_GetMedalStatus(box, m) == MEDAL_HINTED) MedalBox_DiscoverInitialMedal(box, m, date.year, date.month, date.day);
}

// ---------------------------------------------------------------- the script commands

u32 Scrcmd_VoskelCenter_Medal(VM *vm, FieldScriptEnv *env) {
  // The sub-command is a 16-bit value in the script itself; one not listed below does nothing and
  // the script carries on.
  const u16 sub = VM_Read16(vm);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  switch (sub) {
  case VSKCENTER_CMD_CHECK: VoskelCenter_CheckMedals(gd, Save(gd), FieldScriptEnv_GetHeapID(env)); break;
  case VSKCENTER_CMD_ACKNOWLEDGE: VoskelCenter_AcknowledgeMedal(env); break;
  case VSKCENTER_CMD_DISCOVER_INITIAL: VoskelCenter_DiscoverInitialMedals(env); break;
  case VSKCENTER_CMD_RAISE_RANK: MedalBox_IncrementRank(BoxOf(env)); break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

// Looks up a waiting medal for the script without handing it over; that is the work of
// VSKCENTER_CMD_ACKNOWLEDGE.
u32 Scrcmd_VoskelCenter_FindEarnedMedal(VM *vm, FieldScriptEnv *env) {
  // Both operands are read before the search, in the order the script gives them: the found
  // variable, then the index.
  u16 *found = ScriptReadVar(vm, env);
  u16 *index = ScriptReadVar(vm, env);
  const s32 medal = VoskelCenter_FindEarnedMedal(env);
  if (found) *found = medal >= 0 ? 1 : 0;
  // An index of 0 can mean medal 0 or nothing earned, so a script has to look at the found
  // variable first.
  if (index) *index = medal >= 0 ? (u16)medal : 0;
  return SCRCMD_CONTINUE;
}

}  // namespace QZ_NS
