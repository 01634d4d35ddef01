// The hall's record keeper and the win-record questions scripts ask, and
// giving up a saved factory streak.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier.h"
#include "f/field_system.h"
#include "f/frontier_stats.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/online_tower.h"
#include "f/party_util.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/string.h"
#include "f/string_template.h"

namespace QZ_NS {

// Answers script commands from the save: two sum or count the hall's win records, one pays out
// milestones from such a sum, one tests a streak, and one clears factory progress. The record
// commands share one walk over the entries, which loads the records, hands each entry to a
// callback and frees them, so an unreadable area simply gives totals of zero. Each command first
// reads its operands in script order, then writes its answer through script variable pointers.
// Progress through the milestones lives in a script variable, not here.
enum : u32 {
  HEAP_HALL_RECORDS = 32,
  NUMBER_CHARSET = 1,
  HALL_MILESTONES = 47,
  HALL_RECORD_ENTRIES = 493,
  HALL_SINGLES_TOTAL_MAX = 10000,
  GAME_RECORD_HALL_POINTS = 68,
  FACTORY_PARTNER_BIT_OPEN = 102,
  FACTORY_PARTNER_BIT_HIGH = 104,
};

// A milestone counts as reached once the singles total is equal to or above its total; its points
// are then added to the payout.
struct HallRecordMilestone {
  u32 total;
  u32 points;
};

// The totals the record keeper rewards and their points, the ROM's.
QZ_MACHDATA static HallRecordMilestone sBattleHallRecordMilestones[HALL_MILESTONES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_hall_records_sBattleHallRecordMilestones", sBattleHallRecordMilestones, "u32*2")

namespace {

StringTemplate *Template(ScriptContext *context) {
  return *(StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
}

// The digit count of the number itself is the field width, so the text is exactly as long as the
// number and gets no padding: 120 takes three characters.
void SetNumber(ScriptContext *context, u8 slot, u32 number) {
  StringTemplate_SetNumber(Template(context), slot, (s32)number, GetNumberDigitCount(number), PADDING_SPACES,
                           NUMBER_CHARSET);
}

// Calls `visit(entry, singles, doubles, multi)` for every record entry;
// false when the area was never set up or its copy is not good.
template <typename Visit>
bool ForEachHallRecord(SaveData *save, Visit visit) {
  // Checked before loading, so an area that was never set up costs no allocation.
  if (!SaveData_MiscSaveBlock_InitFlag(save)) return false;
  u32 status = 0;
  void *records = BattleHallWinRecords_Get(save, HEAP_HALL_RECORDS, &status);
  const bool good = records && status == EXTRA_STATUS_GOOD;
  if (good)
    for (u32 i = 0; i < HALL_RECORD_ENTRIES; i++)
      visit(BattleHallWinRecords_GetRecordForSpecies(save, records, 0, i),
            BattleHallWinRecords_GetRecordForSpecies(save, records, 1, i),
            BattleHallWinRecords_GetRecordForSpecies(save, records, 2, i));
  // Freed apart from the status check, because a load can return a buffer and still report a bad
  // status.
  if (records) Heap_Free(records);
  return good;
}

// Sums in 32 bits: 493 entries of at most 65535 stay far below overflow. A failed read leaves the
// total at 0, the same as having no wins.
u32 SinglesTotal(SaveData *save) {
  u32 total = 0;
  ForEachHallRecord(save, [&](u16 singles, u16, u16) { total += singles; });
  return total;
}

}  // namespace

// Pays each milestone once by moving the script's index past those reached. The result is 0 for no
// wins, 1 when something new was reached, 2 when nothing was, and 3 when the index was already at
// the end. With index 2 and a total that meets entries 2 and 3 but no later one, the index becomes
// 4, both entries' points are paid, and entry 4 is shown as next.
BOOL ScrCmd_GetBattleHallRecordKeeperStats(ScriptContext *context) {
  const u8 totalSlot = ScriptContext_ReadByte(context);
  const u8 reachedSlot = ScriptContext_ReadByte(context);
  const u8 nextSlot = ScriptContext_ReadByte(context);
  const u8 pointsSlot = ScriptContext_ReadByte(context);
  u16 *index = ScriptContext_GetVarPointer(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  SaveData *save = context->fieldSystem->saveData;
  if (!SaveData_MiscSaveBlock_InitFlag(save)) {
    *result = 0;
    return FALSE;
  }
  const u32 total = SinglesTotal(save);
  SetNumber(context, totalSlot, total);
  // Kept because the loop moves the index, and result 3 must mean that all milestones were done
  // before this call, not during it.
  const u16 oldIndex = *index;
  u16 points = 0;
  u32 lastReached = 0;
  bool reached = false;
  for (u32 j = oldIndex; j < HALL_MILESTONES; j++) {
    if (total < sBattleHallRecordMilestones[j].total) continue;
    points = (u16)(points + sBattleHallRecordMilestones[j].points);
    ++*index;
    lastReached = j, reached = true;
  }
  GameRecords_AddToRecordValue(SaveData_GetGameRecords(save), GAME_RECORD_HALL_POINTS, points);
  if (points) WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(save), points, TOWER_OP_ADD);
  // Leaves before the remaining text slots are filled; only the total has been set by then.
  if (total && oldIndex >= HALL_MILESTONES) {
    *result = 3;
    return FALSE;
  }
  *result = !total ? 0 : reached ? 1 : 2;
  // Past the last milestone there is no next one: the last one shows.
  const u32 next = *index < HALL_MILESTONES ? *index : HALL_MILESTONES - 1;
  SetNumber(context, reachedSlot, sBattleHallRecordMilestones[lastReached].total);
  SetNumber(context, nextSlot, sBattleHallRecordMilestones[next].total);
  SetNumber(context, pointsSlot, points);
  return FALSE;
}

// Counts an entry once however many of its three records are above zero: 5, 0, 0 and 5, 3, 1 both
// add one.
BOOL ScrCmd_GetNumSpeciesWithBattleHallRecords(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  u16 count = 0;
  ForEachHallRecord(context->fieldSystem->saveData, [&](u16 a, u16 b, u16 c) { count += (u32)a + b + c > 0; });
  *result = count;
  return FALSE;
}

BOOL ScrCmd_GetBattleHallTotalSinglesRecord(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u32 total = SinglesTotal(context->fieldSystem->saveData);
  *result = (u16)(total > HALL_SINGLES_TOTAL_MAX ? HALL_SINGLES_TOTAL_MAX : total);
  return FALSE;
}

// Answers 1 only at exactly 50; 49 and 51 both give 0.
BOOL ScrCmd_CheckIfBattleHallStreakIs50(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u32 id = BattleFrontierStats_GetHallLatestStreakIndex(0);
  BattleFrontier *frontier = SaveData_GetBattleFrontier(context->fieldSystem->saveData);
  *result = BattleFrontierSave_GetStat(frontier, id, FRONTIER_PLAYER) == 50;
  return FALSE;
}

BOOL ScrCmd_DeleteActiveBattleFactoryStreak(ScriptContext *context) {
  const u16 type = ScriptContext_GetVar(context);
  const u16 level = ScriptContext_GetVar(context);
  // Other values would name another facility's flags and statistics.
  if (type > 3 || level > 1) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: factory streak of type %u, level %u does not exist; kept\n",
                 context->scriptId, (unsigned)type, (unsigned)level);
    return FALSE;
  }
  SaveData *save = context->fieldSystem->saveData;
  BattleFrontier *frontier = SaveData_GetBattleFrontier(save);
  // Each level owns four consecutive flags, one per type, so level 1 with type 2 clears flag 6 and
  // the valid range is 0 to 7.
  BattleFactoryStreakFlags_SetFlag(BattleFactoryStreakFlags_Get(save), FRONTIER_FACILITY_FACTORY, 4u * level + type, FALSE);
  // Type 3 alone also has a partner statistic, with a separate id for each level, so it must be
  // cleared along with the streak.
  if (type == 3) {
    const u32 bit = level ? FACTORY_PARTNER_BIT_HIGH : FACTORY_PARTNER_BIT_OPEN;
    BattleFrontierSave_SetStat(frontier, bit, BattleFrontierStats_GetHostFriendIdx(bit), 0);
  }
  const u32 streak = BattleFrontierStats_GetFactoryLatestStreakIdx((u8)level, (u8)type);
  const u32 trades = BattleFrontierStats_GetFactoryLatestTradeCountIndex((u8)level, (u8)type);
  BattleFrontierSave_SetStat(frontier, streak, BattleFrontierStats_GetHostFriendIdx(streak), 0);
  BattleFrontierSave_SetStat(frontier, trades, BattleFrontierStats_GetHostFriendIdx(trades), 0);
  return FALSE;
}

}  // namespace QZ_NS
