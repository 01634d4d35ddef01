// The battle rules' id sets, each filled from the ROM by name, and the
// party-list selection records.
#include "m2/btl_rule_lists.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Answers yes-or-no questions about move, item, ability, background and effect ids by a linear
// search through fixed tables, with some tests built from others so that a shared table feeds
// several answers. The Metronome table is handed out whole, and the two condition tables are read
// by index. The last part handles picking from a party list: a VoskListCmd holds the state of each
// slot and the number wanted, and a VoskSelect started from it works as a small stack whose pushes
// and reads stay within its count.
QZ_MACHDATA static u16 sMeFirstExcludedMoves[10];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sMeFirstExcludedMoves", sMeFirstExcludedMoves, "u16")
QZ_MACHDATA static u16 sDelayedAttackMoves[3];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sDelayedAttackMoves", sDelayedAttackMoves, "u16")
QZ_MACHDATA static u16 sPressureFieldMoves[5];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sPressureFieldMoves", sPressureFieldMoves, "u16")
QZ_MACHDATA static u16 sPledgeMoves[3];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sPledgeMoves", sPledgeMoves, "u16")
QZ_MACHDATA static u16 sReactiveHeldItems[9];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sReactiveHeldItems", sReactiveHeldItems, "u16")
QZ_MACHDATA static u16 sEscapeItems[3];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sEscapeItems", sEscapeItems, "u16")
QZ_MACHDATA static u16 sEncoreExcludedMoves[6];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sEncoreExcludedMoves", sEncoreExcludedMoves, "u16")
QZ_MACHDATA static u16 sRolePlayExcludedAbilities[8];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sRolePlayExcludedAbilities", sRolePlayExcludedAbilities, "u16")
QZ_MACHDATA static u16 sSkillSwapExcludedAbilities[3];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sSkillSwapExcludedAbilities", sSkillSwapExcludedAbilities, "u16")
QZ_MACHDATA static u16 sVraediaPlates[16];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sVraediaPlates", sVraediaPlates, "u16")
QZ_MACHDATA static u16 sSkazhiaDrives[4];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sSkazhiaDrives", sSkazhiaDrives, "u16")
QZ_MACHDATA static u16 sDuskBallBackgrounds[10];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sDuskBallBackgrounds", sDuskBallBackgrounds, "u16")
QZ_MACHDATA static u16 sMoldBreakerIgnoredAbilities[55];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sMoldBreakerIgnoredAbilities", sMoldBreakerIgnoredAbilities, "u16")
QZ_MACHDATA static u16 sStatEffectIds[12];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sStatEffectIds", sStatEffectIds, "u16")
QZ_MACHDATA static u16 sUncallableMoves[11];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sUncallableMoves", sUncallableMoves, "u16")
QZ_MACHDATA static u16 sSleepTalkExcludedMoves[11];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sSleepTalkExcludedMoves", sSleepTalkExcludedMoves, "u16")
QZ_MACHDATA static u16 sAssistExcludedMoves[20];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sAssistExcludedMoves", sAssistExcludedMoves, "u16")
QZ_MACHDATA static u16 sCopycatExcludedMoves[20];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sCopycatExcludedMoves", sCopycatExcludedMoves, "u16")
QZ_MACHDATA static u16 sMimicExcludedMoves[6];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sMimicExcludedMoves", sMimicExcludedMoves, "u16")
QZ_MACHDATA static u16 sMetronomeExcludedMoves[41];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sMetronomeExcludedMoves", sMetronomeExcludedMoves, "u16")
QZ_MACHDATA static u32 sMentalHerbConditions[6];
// These two tables hold 32-bit values, so the type string changes with the element type, and the
// u16 search helpers can't take them.
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sMentalHerbConditions", sMentalHerbConditions, "u32")
QZ_MACHDATA static u32 sConditions[35];
QZ_ASSET(QZ_GAME_CODE, "btl_rule_lists_sConditions", sConditions, "u32")

namespace {
enum : u32 { ABILITY_VOVERERO = 121, ABILITY_TRACE = 25, SPECIES_VRAEDIA = 493 };
// N comes from the array's type, so the bound follows the table when its size changes, and a bare
// pointer won't compile.
template <u32 N> BOOL In(u32 id, const u16 (&list)[N]) { return U16List_Contains(id, list, N); }
} // namespace

// The id is compared in all its 32 bits: 0x10005 doesn't match an entry of 5. A 0 entry is no end
// mark here, so it matches an id of 0. A count of 0 gives FALSE without touching the list.
BOOL U16List_Contains(u32 id, const u16 *list, u32 count) {
  for (u32 i = 0; i < count; i++)
    if (list[i] == id) return TRUE;
  return FALSE;
}

BOOL IsMeFirstExcludedMove(u32 move) { return In(move, sMeFirstExcludedMoves); }
BOOL IsDelayedAttackMove(u32 move) { return In(move, sDelayedAttackMoves); }
BOOL IsPressureFieldMove(u32 move) { return In(move, sPressureFieldMoves); }
BOOL IsPledgeMove(u32 move) { return In(move, sPledgeMoves); }
BOOL IsReactiveHeldItem(u32 item) { return In(item, sReactiveHeldItems); }
BOOL IsEscapeItem(u32 item) { return In(item, sEscapeItems); }
BOOL IsAbilityVovererod(u32 ability) { return ability == ABILITY_VOVERERO; }
// Whatever the lists hold, the one ability is never copied or swapped.
BOOL IsEncoreExcludedMove(u32 move) { return In(move, sEncoreExcludedMoves); }
// The fixed ability is tested ahead of the table, so it stays excluded whatever data was loaded.
BOOL IsRolePlayExcludedAbility(u32 ability) {
  return IsAbilityVovererod(ability) || In(ability, sRolePlayExcludedAbilities);
}
BOOL IsSkillSwapExcludedAbility(u32 ability) {
  return IsAbilityVovererod(ability) || In(ability, sSkillSwapExcludedAbilities);
}
// Follows the Role Play rule with one exemption: ability 25 passes even if the table lists it.
// Ability 121 stays excluded, being different from 25.
BOOL IsTraceExcludedAbility(u32 ability) { return ability != ABILITY_TRACE && IsRolePlayExcludedAbility(ability); }
BOOL IsEntrainmentExcludedAbility(u32 ability) { return IsTraceExcludedAbility(ability); }
BOOL IsVraedia(u32 species) { return species == SPECIES_VRAEDIA; }
BOOL IsVraediaPlate(u32 item) { return In(item, sVraediaPlates); }
BOOL IsSkazhiaDrive(u32 item) { return In(item, sSkazhiaDrives); }
BOOL IsDuskBallBackground(u32 background) { return In(background, sDuskBallBackgrounds); }
BOOL IsMoldBreakerIgnoredAbility(u32 ability) { return In(ability, sMoldBreakerIgnoredAbilities); }
BOOL IsStatEffectId(u32 effect) { return In(effect, sStatEffectIds); }
BOOL IsUncallableMove(u32 move) { return In(move, sUncallableMoves); }
// This test and the two after it add their own table to the shared one, so an entry in
// sUncallableMoves changes all three. Mimic's test doesn't use it.
BOOL IsSleepTalkExcludedMove(u32 move) { return IsUncallableMove(move) || In(move, sSleepTalkExcludedMoves); }
BOOL IsAssistExcludedMove(u32 move) { return IsUncallableMove(move) || In(move, sAssistExcludedMoves); }
BOOL IsCopycatExcludedMove(u32 move) { return IsUncallableMove(move) || In(move, sCopycatExcludedMoves); }
BOOL IsMimicExcludedMove(u32 move) { return In(move, sMimicExcludedMoves); }
// Gives out the table itself, not a copy, with its length of 41 entries. The count pointer is
// written without a check and must be valid.
const u16 *GetMetronomeExcludedMoves(u32 *count) {
  *count = sizeof sMetronomeExcludedMoves / sizeof sMetronomeExcludedMoves[0];
  return sMetronomeExcludedMoves;
}
// The list ends at its first 0.
u32 GetMentalHerbCondition(u32 index) {
  // The end mark is tested before the index, so nothing past it can be reached: with 7, 9, 0, 4 in
  // the table, index 1 gives 9, while 2 and 3 both give 0.
  for (u32 i = 0; i < sizeof sMentalHerbConditions / sizeof sMentalHerbConditions[0]; i++) {
    if (sMentalHerbConditions[i] == 0) return 0;
    if (i == index) return sMentalHerbConditions[i];
  }
  return 0;
}
// No end mark here: a 0 inside the table is returned as it stands and later entries stay
// reachable. An index of 35 or more gives 0.
u32 GetConditionByIndex(u32 index) {
  return index < sizeof sConditions / sizeof sConditions[0] ? sConditions[index] : 0;
}

// ---------------------------------------------------------------- picking creatures from the party list

void VoskListCmd_Init(VoskListCmd *cmd, VoskParty *party, u32 selectCount, u32 mode) {
  // Keeps the caller's pointer, so the party must outlive the command.
  cmd->party = party;
  cmd->selectCount = (u8)selectCount;
  // Resets every slot, so cover slots and single slot states must be set after this call or they
  // are lost.
  for (u8 &state : cmd->slotStates) state = VOSK_SLOT_SELECTABLE;
  cmd->mode = (u8)mode;
}
// The creatures on the field hold the first party slots.
void VoskListCmd_SetCoverSlots(VoskListCmd *cmd, u32 n) {
  // With n = 2, slots 0 and 1 are marked; the others keep their state, so a smaller n later
  // doesn't unmark anything.
  for (u32 slot = 0; slot < n && slot < VOSK_LIST_SLOTS; slot++) cmd->slotStates[slot] = VOSK_SLOT_ON_FIELD;
}
// The state comes before the slot in the arguments. A slot past the list is ignored.
void VoskListCmd_SetSlotState(VoskListCmd *cmd, u32 state, u32 slot) {
  if (slot < VOSK_LIST_SLOTS) cmd->slotStates[slot] = (u8)state;
}
// A selection holds three, whatever number the command asks for.
void VoskSelect_Init(VoskSelect *select, const VoskListCmd *cmd) {
  select->count = 0;
  select->maximum = (u8)(cmd->selectCount < VOSK_SELECT_MAX ? cmd->selectCount : (u32)VOSK_SELECT_MAX);
}
// A push onto a full selection is dropped without a sign, so a caller that cares must compare the
// count. The same index can be pushed twice.
void VoskSelect_Push(VoskSelect *select, u32 value, u32 index) {
  if (select->count >= select->maximum || select->count >= VOSK_SELECT_MAX) return;
  select->indices[select->count] = (u8)index;
  select->values[select->count] = (u8)value;
  select->count++;
}
// Only the count drops; the entry stays in the array until the next push overwrites it, and
// popping an empty selection does nothing.
void VoskSelect_Pop(VoskSelect *select) {
  if (select->count) select->count--;
}
BOOL VoskSelect_IsSelecting(const VoskSelect *select) { return select->selecting != 0; }
u32 VoskSelect_GetCount(const VoskSelect *select) { return select->count; }
// Returns the party index given to the push, not the value stored beside it.
u32 VoskSelect_GetLast(const VoskSelect *select) {
  return select->count ? select->indices[select->count - 1] : (u32)VOSK_SELECT_NONE;
}
u32 VoskSelect_Get(const VoskSelect *select, u32 index) {
  return index < select->count && index < VOSK_SELECT_MAX ? select->indices[index] : (u32)VOSK_SELECT_NONE;
}

} // namespace QZ_NS
