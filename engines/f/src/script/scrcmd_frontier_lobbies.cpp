// The hall, castle and arcade lobbies: whether the party may enter, the
// saved streaks a lobby asks about, and giving a saved streak up.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier.h"
#include "f/battle_tower_field.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/frontier_stats.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

// Script commands for three facility lobbies, which share one set of helpers chosen by a Facility
// value. Streaks live in two places, a flag per challenge type in the facility's own save block
// and numbered statistics in the frontier save, and clearing one resets both. The partner species
// check runs as a field task: StartSpeciesCheck makes the record, the task sends the own species,
// ReceiveSpecies fills in the partner's, and the task writes the answer and frees the record.
// sLiveSpeciesCheck names the one record that messages may touch.
enum : u32 {
  HALL_LEVEL_MIN = 30,
  LOBBY_TYPES = 4,
  LOBBY_LINK_TYPE = 3,
  HALL_PARTNER_BIT = 106,
  CASTLE_PARTNER_BIT = 108,
  ARCADE_PARTNER_BIT = 110,
  CASTLE_RANK_KINDS = 3,
  LOBBY_PAGES = 12,
  HALL_MENU_KIND = 22,
  CASTLE_MENU_KIND = 23,
  CASTLE_LEVEL_LIMIT = 100,
};

// The summary's pages while each facility's challengers are chosen, the ROM's.
QZ_MACHDATA static u8 sHallVisiblePages[LOBBY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_frontier_lobbies_sHallVisiblePages", sHallVisiblePages, "u8")
QZ_MACHDATA static u8 sCastleVisiblePages[LOBBY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_frontier_lobbies_sCastleVisiblePages", sCastleVisiblePages, "u8")
QZ_MACHDATA static u8 sArcadeVisiblePages[LOBBY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_frontier_lobbies_sArcadeVisiblePages", sArcadeVisiblePages, "u8")

enum : u16 {
  // These are the function numbers a script passes as its first operand, so changing a value
  // changes what existing scripts do.
  LOBBY_ELIGIBLE = 0,
  LOBBY_HAS_STREAK = 1,
  LOBBY_LATEST_SPECIES = 2,
  LOBBY_CLEAR_STREAK = 3,
  LOBBY_SELECT = 4,
};

namespace {

// The value is also kept as a byte in PartnerSpeciesCheck and cast back by the task.
enum Facility { LOBBY_HALL, LOBBY_CASTLE, LOBBY_ARCADE };

u32 FlagId(Facility f) {
  switch (f) {
    case LOBBY_HALL: return FRONTIER_FACILITY_HALL;
    case LOBBY_CASTLE: return FRONTIER_FACILITY_CASTLE;
    default: return FRONTIER_FACILITY_ARCADE;
  }
}

// The result is a statistic id for Stat and SetStat, not a mask.
u32 PartnerBit(Facility f) {
  switch (f) {
    case LOBBY_HALL: return HALL_PARTNER_BIT;
    case LOBBY_CASTLE: return CASTLE_PARTNER_BIT;
    default: return ARCADE_PARTNER_BIT;
  }
}

u32 LatestStreak(Facility f, u8 type) {
  switch (f) {
    case LOBBY_HALL: return BattleFrontierStats_GetHallLatestStreakIndex(type);
    case LOBBY_CASTLE: return BattleFrontierStats_GetCastleLatestStreakIndex(type);
    default: return BattleFrontierStats_GetArcadeLatestStreakIndex(type);
  }
}

BOOL StreakFlag(SaveData *save, Facility f, u32 type) {
  switch (f) {
    case LOBBY_HALL: return BattleHallStreakFlags_GetFlag(BattleHallStreakFlags_Get(save), FlagId(f), type);
    // The comparison brings the castle's answer down to 0 or 1, since it is stored as the script's
    // result.
    case LOBBY_CASTLE: return BattleCastlePersistentSave_GetFlag(BattleCastlePersistentSave_Get(save), FlagId(f), type) != 0;
    default: return BattleArcadeStreakFlags_GetFlag(BattleArcadeStreakFlags_Get(save), FlagId(f), type);
  }
}

// Clears the flag in the facility's own block and nothing else; the statistics are reset by
// ClearActiveStreak.
void ClearStreakFlag(SaveData *save, Facility f, u32 type) {
  switch (f) {
    case LOBBY_HALL: BattleHallStreakFlags_SetFlag(BattleHallStreakFlags_Get(save), FlagId(f), type, FALSE); break;
    case LOBBY_CASTLE: BattleCastlePersistentSave_SetFlag(BattleCastlePersistentSave_Get(save), FlagId(f), type, FALSE); break;
    default: BattleArcadeStreakFlags_SetFlag(BattleArcadeStreakFlags_Get(save), FlagId(f), type, FALSE); break;
  }
}

// A statistic is addressed by its id together with a friend index worked out from that id. SetStat
// builds the same pair, so both reach the same value.
u16 Stat(SaveData *save, u32 id) {
  return BattleFrontierSave_GetStat(SaveData_GetBattleFrontier(save), id, BattleFrontierStats_GetHostFriendIdx(id));
}
void SetStat(SaveData *save, u32 id, u32 value) {
  BattleFrontierSave_SetStat(SaveData_GetBattleFrontier(save), id, BattleFrontierStats_GetHostFriendIdx(id), value);
}

// Types past the link type would name another facility's statistics.
bool KnownType(ScriptContext *context, u16 type) {
  if (type < LOBBY_TYPES) return true;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: lobby challenge type %u does not exist; nothing done\n",
               context->scriptId, (unsigned)type);
  return false;
}

// Callers pass the type through KnownType first, because the statistic ids are worked out from it
// without a further check.
void ClearActiveStreak(SaveData *save, Facility f, u8 type) {
  ClearStreakFlag(save, f, type);
  // For the link type, the has-streak function reads this statistic instead of the flag, so
  // clearing the flag alone would still report a streak.
  if (type == LOBBY_LINK_TYPE) SetStat(save, PartnerBit(f), 0);
  SetStat(save, LatestStreak(f, type), 0);
  // The hall and the arcade are finished here; the castle also resets its CP statistic and its
  // ranks.
  if (f != LOBBY_CASTLE) return;
  SetStat(save, BattleFrontierStats_GetCastleLatestCPIndex(type), 0);
  // Ranks go back to 1, not 0, for each of the three kinds.
  for (u8 k = 0; k < CASTLE_RANK_KINDS; k++) SetStat(save, BattleFrontierStats_GetCastleRankIndex(type, k), 1);
}

// Level 30 and above, no egg, no banned species; two needed means two of
// one species.
BOOL CheckPartyIsBattleHallEligible(u16 needed, SaveData *save) {
  Party *party = SaveData_GetParty(save);
  const u32 size = Party_GetCurrentCount(party);
  // A quick way out on the raw party count, which still includes eggs and banned species.
  if (size < needed) return FALSE;
  // A slot that is rejected below keeps its 0, which the pair search treats as empty.
  u16 species[PARTY_SIZE_MAX] = {};
  u32 count = 0;
  // The second bound keeps the slot inside the species array whatever count the party reports.
  for (u32 slot = 0; slot < size && slot < PARTY_SIZE_MAX; slot++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)slot);
    const u16 s = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr) || Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr) < HALL_LEVEL_MIN ||
        Voskel_IsOnBattleFrontierBanlist(s))
      continue;
    species[slot] = s;
    count++;
  }
  // For a need other than 2, the number of accepted members decides. With 2, two different species
  // are not enough, so the pair search has to run.
  if (needed != 2) return count >= needed;
  // Each pair of slots is compared once. Species 25, 0, 25 matches slots 0 and 2; without the test
  // for 0, two rejected slots would pass as a pair.
  for (u32 a = 0; a < PARTY_SIZE_MAX; a++)
    for (u32 b = a + 1; b < PARTY_SIZE_MAX; b++)
      if (species[a] && species[a] == species[b]) return TRUE;
  return FALSE;
}

// The party menu, and the summaries asked from it, until the choice is
// confirmed or cancelled; the menu's record stays in the script's data
// cell for the selected-slots command.
BOOL SelectChallengers(ScriptContext *context, Facility f, u16 mode) {
  void **cell = (void **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_DATA_PTR);
  // A record no command took would be lost under the new one.
  if (*cell) Heap_Free(*cell), *cell = nullptr;
  u8 count, level, kind;
  const u8 *pages;
  if (f == LOBBY_HALL) {
    // Mode 1 asks for two challengers, any other mode for one.
    count = mode == 1 ? 2 : 1, level = HALL_LEVEL_MIN, kind = HALL_MENU_KIND, pages = sHallVisiblePages;
  } else {
    // Mode 2 asks for two challengers, any other mode for three.
    count = mode == 2 ? 2 : 3, level = CASTLE_LEVEL_LIMIT, kind = CASTLE_MENU_KIND;
    pages = f == LOBBY_CASTLE ? sCastleVisiblePages : sArcadeVisiblePages;
  }
  BattleTower_SelectVoskel(context->task, cell, kind, 0, count, count, level, 0, pages);
  return TRUE;
}

BOOL RunLobbyFunction(ScriptContext *context, Facility f) {
  const u16 function = ScriptContext_ReadHalfWord(context);
  // Argument and result are read before the function is looked at, so the command has the same
  // length for each function, even where one of them goes unused.
  const u16 argument = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  SaveData *save = context->fieldSystem->saveData;
  switch (function) {
    case LOBBY_ELIGIBLE:
      *result = f == LOBBY_HALL ? CheckPartyIsBattleHallEligible(argument, save)
                          : BattleTower_CheckIfPartyIsEligible((u8)argument, save, FALSE);
      return FALSE;
    case LOBBY_HAS_STREAK:
      if (!KnownType(context, argument)) *result = 0;
      else if (argument == LOBBY_LINK_TYPE) *result = Stat(save, PartnerBit(f));
      else *result = StreakFlag(save, f, argument);
      return FALSE;
    case LOBBY_LATEST_SPECIES:
      if (f != LOBBY_HALL) {
        // Latest species is a question for the hall alone; the other two fail the assertion and
        // answer 0.
        ErrorHandling_AssertFail();
        *result = 0;
      } else {
        *result = KnownType(context, argument) ? Stat(save, BattleFrontierStats_GetHallLatestSpeciesIndex((u8)argument)) : 0;
      }
      return FALSE;
    case LOBBY_CLEAR_STREAK:
      // An unknown type changes nothing, and the result variable is not written in either case.
      if (KnownType(context, argument)) ClearActiveStreak(save, f, (u8)argument);
      return FALSE;
    case LOBBY_SELECT:
      return SelectChallengers(context, f, argument);
    default:
      ErrorHandling_AssertFail();
      *result = 0;
      return FALSE;
  }
}

// Clears the same data as the lobby function LOBBY_CLEAR_STREAK, but takes the type as its one
// operand.
BOOL DeleteStreak(ScriptContext *context, Facility f) {
  const u16 type = ScriptContext_GetVar(context);
  if (KnownType(context, type)) ClearActiveStreak(context->fieldSystem->saveData, f, (u8)type);
  return FALSE;
}

// ---------------------------------------------------------------- the link check

enum : u8 { CHECK_SEND, CHECK_WAIT, CHECK_DONE };
// The sizes cover a four-byte head plus the species: the hall fills 6 of its 16 bytes, the others
// 8 of their 24.
enum : u32 { HALL_CHECK_BYTES = 16, PAIR_CHECK_BYTES = 24, CHECK_PLAYERS = 2 };

// The check's record; its message is its first bytes (the state, the
// count, the own species) in the facility's size, the rest sent as 0.
struct PartnerSpeciesCheck {
  u8 state;
  // Counts messages from both machines, the own one included, so 2 means both sides have reported.
  u8 received;
  u8 facility;
  u8 species;  // 1 (hall) or 2 of each player
  // The hall uses the first entry; the second stays 0.
  u16 own[2];
  u16 partner[2];
  // Points at the script variable, which is written once both messages are in.
  u16 *result;
};

// The check running, so a message for one that has ended reaches nothing.
QZ_MACHBSS static PartnerSpeciesCheck *sLiveSpeciesCheck;

int CheckCommand(Facility f) { return f == LOBBY_HALL ? 132 : f == LOBBY_CASTLE ? 133 : 134; }
u32 CheckBytes(Facility f) { return f == LOBBY_HALL ? HALL_CHECK_BYTES : PAIR_CHECK_BYTES; }

// The answer once both messages are in: the hall 1 when the two differ;
// the others a bit a repeated own species.
u16 CheckAnswer(const PartnerSpeciesCheck *c) {
  // Species 25 on both sides gives 0; 25 against 30 gives 1.
  if (c->facility == LOBBY_HALL) return c->own[0] != c->partner[0];
  u16 answer = 0;
  // Own species 1 and 4 against 4 and 7: entry 0 finds no match, entry 1 does, so the answer is 2.
  // If both are repeated it is 3.
  for (u32 i = 0; i < 2; i++)
    if (c->own[i] == c->partner[0] || c->own[i] == c->partner[1]) answer |= (u16)(1u << i);
  return answer;
}

BOOL FieldTask_CheckPartnerSpecies(FieldTask *task) {
  auto *c = (PartnerSpeciesCheck *)FieldTask_GetEnv(task);
  const Facility f = (Facility)c->facility;
  // A finished check is left out, so the error is raised once and the record can still be freed
  // without a partner.
  if (c->state != CHECK_DONE && CommSys_ConnectedCount() < (int)CHECK_PLAYERS) {
    // The partner is gone: no message will come, the link's error path takes over.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": lobby species check: the partner left; the check ends\n");
    CommManager_SetCommError(1);
    // The switch below handles this state in the same call, so the record is freed at once and the
    // result variable keeps its old value.
    c->state = CHECK_DONE;
  }
  switch (c->state) {
    case CHECK_SEND: {
      // The buffer has the larger size and starts as zeros; the hall sends its first 16 bytes.
      u8 message[PAIR_CHECK_BYTES] = {};
      message[0] = c->state, message[1] = c->received;
      // Offset 4 must match the one ReceiveSpecies reads from.
      std::memcpy(message + 4, c->own, c->species * sizeof(u16));
      // If the send is not accepted, the state stays CHECK_SEND and the next run tries again.
      if (CommSys_SendData(CheckCommand(f), message, (int)CheckBytes(f))) c->state = CHECK_WAIT;
      return FALSE;
    }
    case CHECK_WAIT:
      if (c->received < CHECK_PLAYERS) return FALSE;
      if (c->result) *c->result = CheckAnswer(c);
      // The record is released on the task's next run.
      c->state = CHECK_DONE;
      return FALSE;
    default:
      // Cleared before the record is freed, so that a late message fails the pointer test in
      // ReceiveSpecies.
      if (sLiveSpeciesCheck == c) sLiveSpeciesCheck = nullptr;
      Heap_Free(c);
      return TRUE;
  }
}

BOOL StartSpeciesCheck(ScriptContext *context, Facility f) {
  // The operands are read before the allocation, so the script stays in step even if there is no
  // memory. Values in braces are evaluated from left to right.
  u16 own[2] = {ScriptContext_GetVar(context), 0};
  if (f != LOBBY_HALL) own[1] = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  auto *c = (PartnerSpeciesCheck *)Heap_Alloc(HEAP_FIELD, sizeof(PartnerSpeciesCheck));
  if (!c) return FALSE;
  // The zeros also set the starting state, since CHECK_SEND is 0, and the message count.
  std::memset(c, 0, sizeof *c);
  c->facility = (u8)f;
  c->species = f == LOBBY_HALL ? 1 : 2;
  std::memcpy(c->own, own, sizeof own);
  c->result = result;
  // Has to be set before messages can arrive for this record; ReceiveSpecies drops those for any
  // other.
  sLiveSpeciesCheck = c;
  CommFieldCmd_Init(c);
  FieldTask_InitCall(context->task, FieldTask_CheckPartnerSpecies, c);
  return TRUE;
}

// A message counts once it has the facility's size and reaches a check of
// that facility; another machine's gives the partner's species.
void ReceiveSpecies(Facility f, int netId, int size, const void *data, void *context) {
  auto *c = (PartnerSpeciesCheck *)context;
  // The order of the tests matters: the pointer is compared with the live check before its
  // facility is read, so a record already freed is not looked into. Messages longer than the
  // expected size are accepted.
  const char *why = !c || c != sLiveSpeciesCheck || c->facility != f ? "no species check of this lobby runs"
                    : !data || size < (int)CheckBytes(f) ? "shorter than the check's message"
                                                          : nullptr;
  if (why) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": link command %d from %d dropped: %s\n", CheckCommand(f), netId, why);
    return;
  }
  // Stops at 255; wrapping to 0 would make the task wait again with both messages already in.
  if (c->received < 0xFF) c->received++;
  // The own message comes through here too. It counts, but its species must not land in the
  // partner's place.
  if (netId != CommSys_CurNetId()) std::memcpy(c->partner, (const u8 *)data + 4, c->species * sizeof(u16));
}

}  // namespace

BOOL ScrCmd_CallBattleHallLobbyFunction(ScriptContext *context) { return RunLobbyFunction(context, LOBBY_HALL); }
BOOL ScrCmd_CallBattleCastleLobbyFunction(ScriptContext *context) { return RunLobbyFunction(context, LOBBY_CASTLE); }
BOOL ScrCmd_CallBattleArcadeLobbyFunction(ScriptContext *context) { return RunLobbyFunction(context, LOBBY_ARCADE); }
BOOL ScrCmd_DeleteActiveBattleHallStreak(ScriptContext *context) { return DeleteStreak(context, LOBBY_HALL); }
BOOL ScrCmd_DeleteActiveBattleCastleStreak(ScriptContext *context) { return DeleteStreak(context, LOBBY_CASTLE); }
BOOL ScrCmd_DeleteActiveBattleArcadeStreak(ScriptContext *context) { return DeleteStreak(context, LOBBY_ARCADE); }
BOOL ScrCmd_CheckBattleHallPartnerUsesDifferentSpecies(ScriptContext *context) {
  return StartSpeciesCheck(context, LOBBY_HALL);
}
BOOL ScrCmd_CheckBattleCastlePartnerUsesDifferentSpecies(ScriptContext *context) {
  return StartSpeciesCheck(context, LOBBY_CASTLE);
}
BOOL ScrCmd_CheckBattleArcadePartnerUsesDifferentSpecies(ScriptContext *context) {
  return StartSpeciesCheck(context, LOBBY_ARCADE);
}
void BattleHall_ProcessSelectedSpeciesMsg(int netId, int size, void *data, void *context) {
  ReceiveSpecies(LOBBY_HALL, netId, size, data, context);
}
void BattleCastle_ProcessSpeciesCheckMsg(int netId, int size, void *data, void *context) {
  ReceiveSpecies(LOBBY_CASTLE, netId, size, data, context);
}
void BattleArcade_ProcessSpeciesCheckMsg(int netId, int size, void *data, void *context) {
  ReceiveSpecies(LOBBY_ARCADE, netId, size, data, context);
}

}  // namespace QZ_NS
