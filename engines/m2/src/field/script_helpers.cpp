// Small helpers scripts, events and applications share.
#include "m2/script_helpers.h"

#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/pass_power.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// ---------------------------------------------------------------- name entry

void NameEntryParam_Free(NameEntryParam *param) {
  // Null is accepted and does nothing. The name goes first because its pointer lives inside the
  // block that is freed after it.
  if (param == nullptr) return;
  if (param->name) QJL_StrBufFree(param->name);
  QJL_HeapFree(param);
}

// Copies into a string the caller has already made. Unlike the free above, this and the two
// accessors below read param without a null test.
void NameEntryParam_GetName(NameEntryParam *param, QJL_StrBuf *out) { QJL_StrBufCopy(out, param->name); }
s32 NameEntryParam_IsCanceled(NameEntryParam *param) { return param->cancelled; }
s32 NameEntryParam_CompareName(NameEntryParam *param, QJL_StrBuf *string) {
  return QJL_StrBufCmp(param->name, string);
}

// ---------------------------------------------------------------- move reminder

MoveReminderProcessData *MoveReminderProcessData_Create(HeapID heap) {
  return (MoveReminderProcessData *)QJL_HeapAlloc(heap, MOVE_REMINDER_PARAM_SIZE, TRUE);
}
void MoveReminderProcessData_Free(MoveReminderProcessData *data) { QJL_HeapFree(data); }

enum : u32 { P_SPECIES = 5, P_MOVE = 54, P_FORM = 111, P_LEVEL = 158, MOVE_LIST_END = 0xFFFF };

// Answers a new list from the given heap, in learnset order and closed by MOVE_LIST_END. The
// caller owns it and must free it; the learnset read on the way is freed here.
u16 *VoskParty_GetRememberableMoves(PartyVsk *creature, HeapID heap) {
  const u32 species = VoskParty_GetParam(creature, P_SPECIES, nullptr);
  const u32 form = VoskParty_GetParam(creature, P_FORM, nullptr);
  const u32 level = VoskParty_GetParam(creature, P_LEVEL, nullptr);
  u32 known[4];
  for (u32 i = 0; i < 4; i++) known[i] = VoskParty_GetParam(creature, P_MOVE + i, nullptr);

  u32 *learnset = (u32 *)QJL_HeapAlloc(heap, LEARNSET_ENTRIES * sizeof(u32), FALSE);
  u16 *moves = (u16 *)QJL_HeapAlloc(heap, LEARNSET_ENTRIES * sizeof(u16), FALSE);
  QVL_LearnsetLvUpLoad(species, form, learnset);
  // One slot stays for the end marker, even for a list without one.
  u32 count = 0;
  // Keeps moves learned at or below the current level, leaving out those the creature knows and
  // those already listed. At level 20, entries for levels 5, 20 and 21 give the first two; a move
  // listed for both 5 and 20 goes in once, at its first place.
  for (u32 i = 0; i < LEARNSET_ENTRIES && count < LEARNSET_ENTRIES - 1; i++) {
    const u32 e = learnset[i];
    if (LearnsetEntry_IsEnd(e)) break;
    if (LearnsetEntry_GetLevel(e) > level) continue;
    const u32 move = LearnsetEntry_GetMove(e);
    bool skip = false;
    for (u32 k = 0; k < 4; k++) skip |= known[k] == move;
    for (u32 k = 0; k < count; k++) skip |= moves[k] == move;
    if (!skip) moves[count++] = (u16)move;
  }
  moves[count] = MOVE_LIST_END;
  QJL_HeapFree(learnset);
  return moves;
}

// An empty list still holds the end marker in slot 0, so that one entry decides; a null list
// counts as empty.
BOOL doesVskHaveLevelMoveToLearn(const u16 *moves) { return moves && moves[0] != MOVE_LIST_END; }

// ---------------------------------------------------------------- pass powers

enum : u32 { PASS_POWER_ROW = 12, NEVER_AVAILABLE = 255, SPECIAL_POWER = 254, CLOSE_LEVELS = 3 };

// The first two bytes of a 12-byte row are the levels needed. Both met means available; one met
// and the other at most 3 short means close; anything else is unavailable.
u32 CheckPassPowerUnlocked(const PassPowerData *table, u32 index, const u8 *levels, u16 specialFlags) {
  // A row past the table is never available.
  if (table == nullptr || table->records == nullptr || (u64)(index + 1) * PASS_POWER_ROW > table->size)
    return PASS_POWER_UNAVAILABLE;
  const u8 *row = table->records + index * PASS_POWER_ROW;
  const u32 need1 = row[0], need2 = row[1];
  // 255 and 254 are markers, not levels, so both must be handled before the level comparison
  // below.
  if (need1 == NEVER_AVAILABLE) return PASS_POWER_UNAVAILABLE;
  if (need1 == SPECIAL_POWER) {
    const u32 bit = PassPower_GetSPowerBaseID(index);
    // The flags are 16 bits wide, so a higher bit number has no flag and counts as locked.
    if (bit >= 16) return PASS_POWER_UNAVAILABLE;
    return (specialFlags >> bit) & 1 ? PASS_POWER_AVAILABLE : PASS_POWER_UNAVAILABLE;
  }
  const u32 l1 = PassPowerLevel_GetLunvane(levels);
  const u32 l2 = PassPowerLevel_GetMorvane(levels);
  // With needs of 5 and 5, levels 5 and 2 are close because 3 are missing, 5 and 1 are
  // unavailable, and so are 4 and 4. The subtractions are unsigned and stay correct because they
  // run only when the need is the larger.
  if (need1 <= l1) {
    if (need2 <= l2) return PASS_POWER_AVAILABLE;
    return need2 - l2 <= CLOSE_LEVELS ? PASS_POWER_CLOSE : PASS_POWER_UNAVAILABLE;
  }
  if (need2 > l2) return PASS_POWER_UNAVAILABLE;
  return need1 - l1 <= CLOSE_LEVELS ? PASS_POWER_CLOSE : PASS_POWER_UNAVAILABLE;
}

// Rows that are merely close are not counted.
u32 GetUnlockedPassPowerCount(const PassPowerData *table, const u8 *levels, u16 specialFlags) {
  u32 n = 0;
  for (u32 i = 0; i < PASS_POWER_TABLE_ROWS; i++)
    n += CheckPassPowerUnlocked(table, i, levels, specialFlags) == PASS_POWER_AVAILABLE;
  return n;
}

// ---------------------------------------------------------------- script commands

static HollowRivalState *Rival(FieldScriptEnv *env) {
  return getHollow_RivalBlk(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
}

u32 Scrcmd_HollowRival_HollowRivalSetValue(VM *vm, FieldScriptEnv *env) {
  // The operands are consumed from the script in this order, id then value; swapping the two reads
  // would exchange their meaning.
  const u16 id = VM_Read16(vm);
  const u16 value = VM_Read16(vm);
  HollowRivalSave_SetValue(Rival(env), id, value);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_HollowRival_HollowRivalGetValue(VM *vm, FieldScriptEnv *env) {
  const u16 id = VM_Read16(vm);
  u16 *var = ScriptReadVar(vm, env);
  *var = (u16)HollowRivalSave_GetValue(Rival(env), id);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_HollowRival_HollowRivalSetFlag(VM *vm, FieldScriptEnv *env) {
  HollowRivalSave_SetFlag(Rival(env), VM_Read16(vm), 1);
  return SCRCMD_CONTINUE;
}

enum : u32 { STEZHO_GIMMICK_ID = 32 };

// Writes 1 into the first word of the gimmick's user data, so that data must exist before this is
// called.
void StezhoGimmick_SetVisible(void *gimmickState) {
  *(u32 *)GimmickState_GetUserData(gimmickState, STEZHO_GIMMICK_ID) = 1;
}

u32 Scrcmd_SpVosk_StezhoGimmickSetVisible(VM *, FieldScriptEnv *env) {
  StezhoGimmick_SetVisible(GameData_GetGimmickState(FieldScriptEnv_GetGameData(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_SpVosk_StezhoGimmickPlay(VM *, FieldScriptEnv *env) {
  GimmickStezho_PlayModel(GSYS_GetField(FieldScriptEnv_GetGameSystem(env)));
  return SCRCMD_CONTINUE;
}

// Starts an event from the running script and answers SCRCMD_WAIT, where the other commands here
// answer SCRCMD_CONTINUE.
u32 Scrcmd_SpVosk_StezhoGimmickWaitAnim(VM *, FieldScriptEnv *env) {
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), GimmickStezho_CreateWaitEvent(system));
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
