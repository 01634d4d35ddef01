// The lottery counter's commands: the drawn number, the best match of its
// digits among the player's creatures (party first, then the boxes), and a
// new draw.
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
// Reads, scores and redraws a number kept with the save's variables and flags. The search runs
// over the party and then every box slot, rating each creature by how many trailing decimal digits
// its trainer id has in common with the number. It reports a position, a digit count and which
// storage won through three script variables, and the party wins ties.
constexpr u32 LOTO_DIGITS = 5;
VarsFlags *Flags(ScriptContext *context) { return Save_VarsFlags_Get(context->fieldSystem->saveData); }
// The digits a creature's trainer id shares with the number; 0 for an egg.
u32 Matched(u16 number, u32 trainerId, bool egg) { return egg ? 0 : LotoId_CountDigitsMatched(number, (u16)trainerId); }
} // namespace

// Compares from the units digit up and stops at the first difference: 12345 against 99345 gives 3,
// against 12346 gives 0.
u32 LotoId_CountDigitsMatched(u16 number, u16 trainerId) {
  u32 n = 0;
  // Values that have run out compare as 0 against 0, so the cap is what ends the loop for equal
  // numbers.
  for (u32 a = number, b = trainerId; n < LOTO_DIGITS && a % 10 == b % 10; a /= 10, b /= 10) n++;
  return n;
}

BOOL ScrCmd_LotoIDGet(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Save_VarsFlags_GetLotoId(Flags(context)) & 0xFFFF);
  return FALSE;
}

BOOL ScrCmd_LotoIDSearch(ScriptContext *context) {
  // Operands come in script order, the three results before the number.
  u16 *index = ScrResultOperand(context), *digits = ScrResultOperand(context), *place = ScrResultOperand(context);
  const u16 number = ScrVarOperand(context);
  SaveData *save = context->fieldSystem->saveData;
  Party *party = SaveArray_Party_Get(save);
  u32 partyBest = 0, partySlot = 0;
  for (u32 i = 0, n = Party_GetCount(party); i < n; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    const u32 m = Matched(number, GetVrenData(vren, VREN_OT_ID, nullptr), GetVrenData(vren, VREN_IS_EGG, nullptr) != 0);
    // Strictly greater, so the earliest of equal matches is kept.
    if (m > partyBest) partyBest = m, partySlot = i;
  }
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(save));
  u32 boxBest = 0, boxPosition = 0;
  for (u32 box = 0; box < PC_BOXES; box++)
    for (u32 slot = 0; slot < PC_BOX_SLOTS; slot++) {
      BoxVren *boxed = PCStorage_GetVrenByIndexPair(storage, (s32)box, slot);
      // An empty slot must not be scored: an id of 0 would match a number ending in 0.
      if (GetBoxVrenData(boxed, BOX_VREN_SPECIES, nullptr) == 0) continue;
      const u32 m = Matched(number, GetBoxVrenData(boxed, VREN_OT_ID, nullptr), GetBoxVrenData(boxed, VREN_IS_EGG, nullptr) != 0);
      if (m > boxBest) boxBest = m, boxPosition = box * PC_BOX_SLOTS + slot;
    }
  // A digit count of 0 is what tells a script that nothing matched.
  if (partyBest == 0 && boxBest == 0) {
    ScrPut(index, 0), ScrPut(digits, 0), ScrPut(place, 0);
  } else if (boxBest > partyBest) {
    ScrPut(index, boxPosition), ScrPut(digits, boxBest), ScrPut(place, 1);
  } else {
    ScrPut(index, partySlot), ScrPut(digits, partyBest), ScrPut(place, 0);
  }
  return FALSE;
}

BOOL ScrCmd_LotoIDSet(ScriptContext *context) {
  Save_VarsFlags_RollLotoId(Flags(context));
  return FALSE;
}

} // namespace QZ_NS
