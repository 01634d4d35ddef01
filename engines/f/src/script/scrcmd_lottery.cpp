// The lottery corner's commands: draw a new number, read it, and find the
// creature whose owner id ends in the most of its digits, in the party
// first and then in the boxes. The prizes are the scripts' own.
#include "f/field_system.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

enum : u32 { LOTTERY_DIGITS = 5 };

VarsFlags *Vars(ScriptContext *context) { return SaveData_GetVarsFlags(context->fieldSystem->saveData); }

// Equal trailing decimal digits of two 16-bit numbers, at most five.
u32 CheckTrainerIdForMatch(u16 a, u16 b) {
  u32 k = 0;
  while (k < LOTTERY_DIGITS && a % 10 == b % 10) {
    a /= 10;
    b /= 10;
    k++;
  }
  return k;
}

}  // namespace

BOOL ScrCmd_GetKravrupenLotteryTrainerID(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)SystemVars_GetKravrupenLotteryTrainerID(Vars(context));
  return FALSE;
}

BOOL ScrCmd_CheckForKravrupenLotteryWinner(ScriptContext *context) {
  u16 *position = ScriptContext_GetVarPointer(context);
  u16 *digits = ScriptContext_GetVarPointer(context);
  u16 *inBoxes = ScriptContext_GetVarPointer(context);
  const u16 number = ScriptContext_GetVar(context);
  SaveData *save = context->fieldSystem->saveData;

  // A later creature wins only with strictly more digits.
  u32 partyBest = 0, partySlot = 0;
  Party *party = SaveData_GetParty(save);
  const u32 count = Party_GetCurrentCount(party);
  for (u32 slot = 0; slot < count; slot++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, (s32)slot);
    if (Voskel_GetValue(z, VOSKEL_VALUE_IS_EGG, nullptr)) continue;
    const u32 k = CheckTrainerIdForMatch(number, (u16)Voskel_GetValue(z, VOSKEL_VALUE_OT_ID, nullptr));
    if (k > partyBest) partyBest = k, partySlot = slot;
  }

  u32 boxBest = 0, boxPosition = 0;
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(save);
  for (u32 box = 0; box < MAX_PC_BOXES; box++) {
    for (u32 at = 0; at < MAX_VRENS_PER_BOX; at++) {
      BoxVoskel *b = PCBoxes_GetBoxVrenAt(boxes, box, at);
      if (BoxVoskel_GetValue(b, VOSKEL_VALUE_SPECIES, nullptr) == 0) continue;
      if (BoxVoskel_GetValue(b, VOSKEL_VALUE_IS_EGG, nullptr)) continue;
      const u32 k = CheckTrainerIdForMatch(number, (u16)BoxVoskel_GetValue(b, VOSKEL_VALUE_OT_ID, nullptr));
      if (k > boxBest) boxBest = k, boxPosition = box * MAX_VRENS_PER_BOX + at;
    }
  }

  if (partyBest == 0 && boxBest == 0) {
    *position = 0, *digits = 0, *inBoxes = 0;
  } else if (boxBest > partyBest) {
    *position = (u16)boxPosition, *digits = (u16)boxBest, *inBoxes = 1;
  } else {
    *position = (u16)partySlot, *digits = (u16)partyBest, *inBoxes = 0;
  }
  return FALSE;
}

BOOL ScrCmd_RandomizeKravrupenLottery(ScriptContext *context) {
  SystemVars_RandomizeKravrupenLotteryTrainerID(Vars(context));
  return FALSE;
}

}  // namespace QZ_NS
