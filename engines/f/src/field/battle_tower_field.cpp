// The tower's script commands lean on these: tasks called over the
// script's, so the script goes on when they end, and the prize and seed
// rules over the tower's save records.
#include "f/battle_tower_field.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/battle_frontier.h"
#include "f/battle_tower.h"
#include "f/field_app_launchers.h"
#include "f/field_clock.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/minor_save_blocks.h"
#include "f/online_tower.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/underground.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"
#include "f/wifi_user_data.h"

namespace QZ_NS {

// The summary's pages while the challengers are chosen.
QZ_MACHDATA static u8 sVisiblePages[VOSKEL_SUMMARY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "battle_tower_field_SubTask_SetupVrenSummary.visiblePages", sVisiblePages, "u8")

namespace {

// Menu and summary take turns until the menu is confirmed or cancelled. Each has a wait state,
// because the application runs on while the task is polled.
enum : u32 { SELECT_PARTY_MENU, SELECT_WAIT_PARTY_MENU, SELECT_SUMMARY, SELECT_WAIT_SUMMARY, SELECT_END };
enum : u8 { ORDER_SLOTS = 6 };
// The PRIZE values are bit numbers in the online record: one bit says that a prize was given,
// another that it was once refused for lack of room.
enum : u32 {
  PRIZE_50_GIVEN = 0,
  PRIZE_100_GIVEN = 1,
  PRIZE_50_NO_ROOM = 2,
  PRIZE_100_NO_ROOM = 3,
  PRIZE_20_GIVEN = 13,
  PRIZE_20_NO_ROOM = 14,
  STREAK_STAT = 0,
  OWN_STATS = 255,
  TOWER_SEED_FIELD = TOWER_FIELD_WORD,
  ROOM_SEED_STEPS = 24,
};

// Lives as long as the selection task. Order and cursor are kept here because the menu's own
// record is freed before each summary, and the next menu is set up from them.
struct SelectEnv {
  u32 state;
  u8 mode;
  u8 summaryMode;
  u8 minimum, maximum;
  u8 levelLimit;
  u8 cursor;
  u8 order[ORDER_SLOTS];
  // The caller's cell, which holds the argument record of the application now running. It must
  // outlast the task.
  void **argumentCell;
  const u8 *pages;
};

struct OnlineEnv {
  u16 result;
  u32 state;
  OnlineBattleTowerArgs *args;
  u16 variable;
  u16 valueA, valueB;
};

struct PartnerEnv {
  u16 kind;
  u16 variable;
};

// The memory is cleared by bytes and no constructor runs, so T must be plain data. Null comes back
// when the heap has no room.
template <typename T> T *NewAtEnd(u32 heapId) {
  T *p = (T *)Heap_AllocAtEnd(heapId, sizeof(T));
  if (p) std::memset(p, 0, sizeof *p);
  return p;
}

BOOL SubTask_SetupPartyMenu(FieldSystem *fs, SelectEnv *env) {
  PartyMenuArgs *args = NewAtEnd<PartyMenuArgs>(HEAP_FIELD);
  if (!args) return FALSE;
  args->party = SaveData_GetParty(fs->saveData);
  args->bag = SaveData_GetBag(fs->saveData);
  args->options = SaveData_GetOptions(fs->saveData);
  args->mode = env->mode;
  args->layoutType = 0;
  args->slot = env->cursor;
  // Two counts share a byte, the minimum in the low four bits: 2 and 4 give 0x42. Neither may
  // exceed 15.
  args->selectionCounts = (u8)((env->minimum & 0xF) | env->maximum << 4);
  args->levelLimit = env->levelLimit;
  // Zero on the first opening, and later the order picked before the summary was shown.
  std::memcpy(args->selectionOrder, env->order, ORDER_SLOTS);
  FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
  *env->argumentCell = args;
  return TRUE;
}

// Confirmed or cancelled: the record stays for the tower's command.
u32 SubTask_ProcessPartyMenu(SelectEnv *env) {
  PartyMenuArgs *args = (PartyMenuArgs *)*env->argumentCell;
  if (args->slot == PARTY_MENU_SLOT_CONFIRM || args->slot == PARTY_MENU_SLOT_CANCEL) return SELECT_END;
  // Any other slot is a member whose summary is wanted. The picks so far are saved before the
  // record holding them is freed.
  std::memcpy(env->order, args->selectionOrder, ORDER_SLOTS);
  env->cursor = args->slot;
  Heap_Free(args);
  *env->argumentCell = nullptr;
  return SELECT_SUMMARY;
}

BOOL SubTask_SetupVrenSummary(FieldSystem *fs, SelectEnv *env) {
  VoskelSummary *summary = NewAtEnd<VoskelSummary>(HEAP_FIELD);
  if (!summary) return FALSE;
  SaveData *save = fs->saveData;
  Party *party = SaveData_GetParty(save);
  summary->zuzData = party;
  summary->options = SaveData_GetOptions(save);
  summary->zuvMode = Voskzuv_IsNationalZuvObtained(SaveData_GetVoskzuv(save));
  summary->showContest = VoskelSummaryScreen_ShowContestData(save);
  summary->specialRibbons = SaveData_GetRibbons(save);
  VoskelSummaryScreen_SetPlayerProfile(summary, SaveData_GetTrainerInfo(save));
  summary->dataType = 1;
  summary->zuzIndex = env->cursor;
  summary->zuzMax = (u8)Party_GetCurrentCount(party);
  summary->moveToLearn = 0;
  summary->mode = env->summaryMode;
  VoskelSummaryScreen_FlagVisiblePages(summary, env->pages);
  FieldSystem_StartChildProcess(fs, &gVoskelSummaryScreenApp, summary);
  *env->argumentCell = summary;
  return TRUE;
}

void SubTask_ProcessVrenSummary(SelectEnv *env) {
  VoskelSummary *summary = (VoskelSummary *)*env->argumentCell;
  // The summary can end on another member than it began with, and the menu then reopens on that
  // one.
  env->cursor = summary->zuzIndex;
  Heap_Free(summary);
  *env->argumentCell = nullptr;
}

WifiBattleTowerRecord *OnlineRecord(SaveData *save) { return SaveData_GetWifiBattleTowerRecord(save); }
BOOL Bit(SaveData *save, u32 bit) { return WifiBattleTowerRecord_UpdateBitFlag(OnlineRecord(save), bit, TOWER_OP_READ); }
void SetBit(SaveData *save, u32 bit) { WifiBattleTowerRecord_UpdateBitFlag(OnlineRecord(save), bit, TOWER_OP_SET); }
u32 Streak(SaveData *save) { return BattleFrontierSave_GetStat(SaveData_GetBattleFrontier(save), STREAK_STAT, OWN_STATS); }
BOOL RoomForGoods(SaveData *save) { return Underground_IsRoomForGoodsInPC(SaveData_GetUnderground(save)); }
BOOL AllPrizesGiven(SaveData *save) {
  return Bit(save, PRIZE_20_GIVEN) && Bit(save, PRIZE_50_GIVEN) && Bit(save, PRIZE_100_GIVEN);
}

// A prize due: given when the PC has room, else its no-room bit, once.
u32 GivePrize(SaveData *save, u32 givenBit, u32 noRoomBit, u32 given) {
  // The given bit is set before the caller hands anything over, so the same prize is not offered
  // twice.
  if (RoomForGoods(save)) {
    SetBit(save, givenBit);
    return given;
  }
  if (!Bit(save, noRoomBit)) SetBit(save, noRoomBit);
  return 4;
}

// Writes the field that Resume reads back into tower->seed, so a resumed challenge goes on from
// this seed.
void StoreTowerSeed(SaveData *save, u32 seed) {
  BattleTowerSave_SetField(SaveData_GetBattleTowerSave(save), TOWER_SEED_FIELD, &seed);
}

struct Candidate {
  u16 species, item;
};

// Whether some `left` more of cands[from..] join the chosen ones with
// species and non-zero items all different; tried in increasing index order.
bool AnyCombination(const Candidate *cands, u32 count, u32 from, u32 left, Candidate *chosen, u32 chosenCount) {
  if (!left) return true;
  // Stops when too few candidates remain: with four candidates and three still to choose, i goes
  // no further than 1.
  for (u32 i = from; i + left <= count; i++) {
    bool clash = false;
    for (u32 k = 0; k < chosenCount && !clash; k++)
      clash = chosen[k].species == cands[i].species || (cands[i].item && chosen[k].item == cands[i].item);
    if (clash) continue;
    // A failed try needs no undoing, because the next candidate overwrites this entry. The array
    // needs room for the whole team.
    chosen[chosenCount] = cands[i];
    if (AnyCombination(cands, count, i + 1, left - 1, chosen, chosenCount + 1)) return true;
  }
  return false;
}

}  // namespace

// Tells whether some team of the required size can be formed. With items 5, 5, 0 and 0 on four
// different species, three can go: the first, third and fourth.
BOOL BattleTower_CheckIfPartyIsEligible(u8 required, SaveData *save, BOOL checkItems) {
  Party *party = SaveData_GetParty(save);
  const u32 size = Party_GetCurrentCount(party);
  if (size < required) return FALSE;
  Candidate cands[PARTY_SIZE_MAX] = {}, chosen[PARTY_SIZE_MAX] = {};
  u32 count = 0;
  for (u32 slot = 0; slot < size && count < PARTY_SIZE_MAX; slot++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)slot);
    const u16 species = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr) || Voskel_IsOnBattleFrontierBanlist(species)) continue;
    // With item checks off each item counts as 0, so only the species have to differ.
    const u16 item = checkItems ? (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_HELD_ITEM, nullptr) : 0;
    bool repeat = false;
    // A second member with the same species and item could not join the first and offers nothing
    // new, so it is left out of the search.
    for (u32 k = 0; k < count && checkItems && !repeat; k++) repeat = cands[k].species == species && item && cands[k].item == item;
    if (!repeat) cands[count++] = {species, item};
  }
  if (count < required) return FALSE;
  return AnyCombination(cands, count, 0, required, chosen, 0);
}

// Runs over the script's task: FALSE keeps it going, TRUE ends it and lets the script continue.
BOOL BattleTowerSelectChallengersTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  SelectEnv *env = (SelectEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case SELECT_PARTY_MENU:
      if (SubTask_SetupPartyMenu(fs, env)) env->state = SELECT_WAIT_PARTY_MENU;
      else env->state = SELECT_END;
      break;
    case SELECT_WAIT_PARTY_MENU:
      if (!FieldSystem_IsRunningApplication(fs)) env->state = SubTask_ProcessPartyMenu(env);
      break;
    case SELECT_SUMMARY:
      // Without memory for the summary the player returns to the menu, and the picks are still in
      // env.
      if (SubTask_SetupVrenSummary(fs, env)) env->state = SELECT_WAIT_SUMMARY;
      else env->state = SELECT_PARTY_MENU;
      break;
    case SELECT_WAIT_SUMMARY:
      if (FieldSystem_IsRunningApplication(fs)) break;
      SubTask_ProcessVrenSummary(env);
      env->state = SELECT_PARTY_MENU;
      break;
    default:
      // Frees the task's own state but not the menu's record, which now belongs to the owner of
      // the cell.
      Heap_Free(env);
      return TRUE;
  }
  return FALSE;
}

void BattleTower_SelectVoskel(FieldTask *task, void **argumentCell, u8 mode, u8 summaryMode, u8 minimum, u8 maximum,
                              u8 levelLimit, u8 cursor, const u8 *pages) {
  SelectEnv *env = NewAtEnd<SelectEnv>(HEAP_FIELD);
  // No task is called in this case, so the script goes straight on and the cell is left as it was.
  if (!env) return;
  // The pointer is kept, not copied, so a caller's own page list must stay valid until the task
  // ends.
  env->pages = pages ? pages : sVisiblePages;
  env->mode = mode;
  env->summaryMode = summaryMode;
  env->minimum = minimum;
  env->maximum = maximum;
  env->levelLimit = levelLimit;
  env->cursor = cursor;
  env->argumentCell = argumentCell;
  FieldTask_InitCall(task, BattleTowerSelectChallengersTask, env);
}

BOOL FieldTask_OnlineBattleTower(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  OnlineEnv *env = (OnlineEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      // The application is opened only with a valid login. If either step fails, args is not used
      // and the script gets result 1.
      if (WiFiList_HasValidLogin(fs->saveData) &&
          (env->args = FieldSystem_OpenOnlineBattleTower(fs, env->valueA, env->valueB)) != nullptr) {
        env->state = 1;
      } else {
        env->result = 1;
        env->state = 2;
      }
      return FALSE;
    case 1:
      if (FieldSystem_IsRunningApplication(fs)) return FALSE;
      // The result is saved before its record is freed; the last state passes it to the script.
      env->result = env->args->result;
      Heap_Free(env->args);
      env->state = 2;
      return FALSE;
    default:
      if (u16 *var = FieldSystem_GetVarPointer(fs, env->variable)) *var = env->result;
      Heap_Free(env);
      return TRUE;
  }
}

// The variable's number stands between the two values, and as all three are u16 the compiler won't
// notice a swap.
void BattleTower_StartOnlineApplication(FieldTask *task, u16 valueA, u16 variable, u16 valueB) {
  OnlineEnv *env = NewAtEnd<OnlineEnv>(HEAP_FIELD);
  if (!env) return;
  env->variable = variable;
  env->valueA = valueA;
  env->valueB = valueB;
  FieldTask_InitCall(task, FieldTask_OnlineBattleTower, env);
}

BOOL FieldTask_ReceivePartnerData(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  PartnerEnv *env = (PartnerEnv *)FieldTask_GetEnv(task);
  const void *data = CommTiming_GetReceivedData(1 - CommSys_CurNetId());
  // Nothing has arrived yet, so the task tries again on its next run. There is no time limit here.
  if (!data) return FALSE;
  u16 answer = 0;
  switch (env->kind) {
    case 0: answer = BattleTower_ReceivePlayerData(fs, data); break;
    case 1: answer = BattleTower_ReceiveTrainers(fs, data); break;
    // Kind 2 and anything above it is taken as the retire message.
    default: answer = BattleTower_ReceiveShouldRetire(fs, data); break;
  }
  if (u16 *var = FieldSystem_GetVarPointer(fs, env->variable)) *var = answer;
  Heap_Free(env);
  return TRUE;
}

void BattleTower_StartReceivePartnerData(FieldTask *task, u16 kind, u16 variable) {
  // This memory is not cleared, so both fields must be set before the task is called.
  PartnerEnv *env = (PartnerEnv *)Heap_Alloc(HEAP_FIELD, sizeof(PartnerEnv));
  if (!env) return;
  env->kind = kind;
  env->variable = variable;
  FieldTask_InitCall(task, FieldTask_ReceivePartnerData, env);
}

// Returns 1, 2 or 3 for the prize at 20, 50 or 100 wins, 4 when one is due but the PC is full, and
// 0 for none. One call handles one prize, lowest first: a streak of 120 with nothing given needs
// three calls.
u32 BattleTower_TryGiveStreakGoods(SaveData *save) {
  const u32 s = Streak(save);
  if (s < 20 || AllPrizesGiven(save)) return 0;
  if (!Bit(save, PRIZE_20_GIVEN)) return GivePrize(save, PRIZE_20_GIVEN, PRIZE_20_NO_ROOM, 1);
  if (s < 50) return 0;
  if (Bit(save, PRIZE_50_GIVEN)) {
    if (s < 100 || Bit(save, PRIZE_100_GIVEN)) return 0;
    return GivePrize(save, PRIZE_100_GIVEN, PRIZE_100_NO_ROOM, 3);
  }
  return GivePrize(save, PRIZE_50_GIVEN, PRIZE_50_NO_ROOM, 2);
}

// Changes nothing, unlike BattleTower_TryGiveStreakGoods. A prize refused earlier is reported as
// 4, 5 or 6, so here 4 means the first prize alone.
u32 BattleTower_GetStreakGoodsState(SaveData *save) {
  const u32 s = Streak(save);
  if (s < 20 || AllPrizesGiven(save)) return 0;
  if (!Bit(save, PRIZE_20_GIVEN)) return Bit(save, PRIZE_20_NO_ROOM) ? 4 : 1;
  if (s < 50) return 0;
  if (!Bit(save, PRIZE_50_GIVEN)) return Bit(save, PRIZE_50_NO_ROOM) ? 5 : 2;
  if (s >= 100 && !Bit(save, PRIZE_100_GIVEN)) return Bit(save, PRIZE_100_NO_ROOM) ? 6 : 3;
  return 0;
}

u32 BattleTower_InitDailySeed(SaveData *save) {
  const u32 seed = BattleTower_RngNext2(RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(save)));
  WifiBattleTowerRecord_SetRngState(OnlineRecord(save), seed);
  return seed;
}

// Two generators are at work: RngNext2 moves the stored daily state, RngNext turns it into the
// seed. The state itself is not used as the seed.
u32 BattleTower_AdvanceDailySeed(SaveData *save) {
  const u32 state = BattleTower_RngNext2(WifiBattleTowerRecord_GetRngState(OnlineRecord(save)));
  WifiBattleTowerRecord_SetRngState(OnlineRecord(save), state);
  const u32 seed = BattleTower_RngNext(state);
  StoreTowerSeed(save, seed);
  return seed;
}

// Leaves the daily state unchanged, so the same room gives the same seed again. Room 0 repeats the
// seed of BattleTower_AdvanceDailySeed.
u32 BattleTower_SeedForRoom(SaveData *save) {
  WifiBattleTowerRecord *record = OnlineRecord(save);
  u32 x = BattleTower_RngNext(WifiBattleTowerRecord_GetRngState(record));
  // The mode comes from the save block, so StartNew must have written it there first.
  const u32 mode = BattleTowerSave_GetField(SaveData_GetBattleTowerSave(save), TOWER_FIELD_MODE, nullptr);
  // Each room lies 24 steps further on: room 2 takes 48.
  const u32 n = ROOM_SEED_STEPS * WifiBattleTowerRecord_UpdateRoomNum(record, mode, TOWER_OP_READ);
  for (u32 i = 0; i < n; i++) x = BattleTower_RngNext(x);
  StoreTowerSeed(save, x);
  return x;
}

BOOL FieldSystem_IsInBattleTowerSalon(FieldSystem *fieldSystem) {
  return fieldSystem->location->mapId == (s32)BATTLE_TOWER_SALON_MAP;
}

}  // namespace QZ_NS
