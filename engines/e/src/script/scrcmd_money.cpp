// The money commands, the catching show of the creatures brought over from
// an older cartridge and their move into the boxes, and the mother's gift.
#include "e/heap.h"
#include "e/migrated_voskel.h"
#include "e/field_system.h"
#include "e/pc_storage.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/value_windows.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskgear_save.h"

namespace QZ_NS {

namespace {
// ScrCmd_GreynookAction sets and clears this saved flag: action 2 sets it, action 1 clears it, and
// action 0 leaves it as it stands.
constexpr u16 FLAG_SYS_GREYNOOK = 2417;
constexpr u32 MEMO_RECEIVED = 2;

PlayerProfile *Profile(ScriptContext *context) { return Save_PlayerData_GetProfile(context->fieldSystem->saveData); }
// The save hands the block back untyped, so the cast lives here alone and both migration commands
// go through it.
MigratedVoskel *Migrated(ScriptContext *context) {
  return static_cast<MigratedVoskel *>(Save_MigratedVoskel_Get(context->fieldSystem->saveData));
}
// Holding exactly the amount is enough: with 500 in the profile, asking for 500 gives 1 and asking
// for 501 gives 0.
u16 EnoughMoney(ScriptContext *context, u32 amount) { return PlayerProfile_GetMoney(Profile(context)) >= amount ? 1 : 0; }
} // namespace

BOOL ScrCmd_AddMoney(ScriptContext *context) {
  PlayerProfile_AddMoney(Profile(context), ScriptReadWord(context));
  return FALSE;
}

// The amount is a full word written in the script itself, while ScrCmd_SubMoneyVar takes it
// through a variable operand.
BOOL ScrCmd_SubMoneyImmediate(ScriptContext *context) {
  PlayerProfile_SubMoney(Profile(context), ScriptReadWord(context));
  return FALSE;
}

BOOL ScrCmd_SubMoneyVar(ScriptContext *context) {
  PlayerProfile_SubMoney(Profile(context), ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_HasEnoughMoneyImmediate(ScriptContext *context) {
  // The result operand comes before the amount in the script, so it must be read first; swapping
  // the two reads would take each for the other.
  u16 *result = ScrResultOperand(context);
  ScrPut(result, EnoughMoney(context, ScriptReadWord(context)));
  return FALSE;
}

BOOL ScrCmd_HasEnoughMoneyVar(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  ScrPut(result, EnoughMoney(context, ScrVarOperand(context)));
  return FALSE;
}

namespace {
// Gives the address of the environment's window slot, not the window. The show, hide and update
// commands share that slot, and a null window in it means that no box is open.
Window **MoneyBox(ScriptContext *context) { return reinterpret_cast<Window **>(ScrAttr<void *>(context, SCRIPTENV_MONEY_BOX)); }
} // namespace

BOOL ScrCmd_ShowMoneyBox(ScriptContext *context) {
  // Both operands are read before the slot is looked at, so the script stands at its next command
  // even when nothing is shown.
  const u16 x = ScrVarOperand(context), y = ScrVarOperand(context);
  Window **box = MoneyBox(context);
  if (!box) return FALSE;
  // A box still open would be lost with its heap block: it goes first.
  if (*box) MoneyBoxSys_Delete(*box);
  *box = FieldSystem_ShowMoneyBox(context->fieldSystem, (u8)x, (u8)y);
  return FALSE;
}

BOOL ScrCmd_HideMoneyBox(ScriptContext *context) {
  Window **box = MoneyBox(context);
  // Emptying the slot after the delete keeps a later hide or update from touching a deleted
  // window, and tells ScrCmd_ShowMoneyBox that there is nothing to remove.
  if (box && *box) MoneyBoxSys_Delete(*box), *box = nullptr;
  return FALSE;
}

BOOL ScrCmd_UpdateMoneyBox(ScriptContext *context) {
  Window **box = MoneyBox(context);
  if (box && *box) MoneyBoxSys_Update(context->fieldSystem, *box);
  return FALSE;
}

BOOL ScrCmd_MomGiftCheck(ScriptContext *context) {
  u16 item;
  // Looks at entry 0 of the gift queue and judges by its quantity alone: zero gives 0, anything
  // else gives 1. The item is filled in because the call asks for it, but it does not reach the
  // script.
  const u16 quantity =
      PhoneCallPersistentState_MomGiftQueue_Peek(SaveData_GetPhoneCallPersistentState(context->fieldSystem->saveData), 0, &item);
  ScrPut(ScrResultOperand(context), quantity != 0 ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_GreynookAction(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  VarsFlags *flags = Save_VarsFlags_Get(fs->saveData);
  // The operand picks the step: 0 starts the show, 1 ends it and 2 clears its state. A value
  // outside these fails the check, and the script still goes on.
  switch (ScrVarOperand(context)) {
  case 0: CatchingShow_Start(fs); break;
  case 1:
    ClearScriptFlag(flags, FLAG_SYS_GREYNOOK);
    CatchingShow_End(fs);
    break;
  case 2:
    SetScriptFlag(flags, FLAG_SYS_GREYNOOK);
    CatchingShow_ClearState(fs);
    break;
  default: QJX_AssertFail(); break;
  }
  return FALSE;
}

BOOL ScrCmd_509(ScriptContext *context) {
  // Gives 1 just when the count equals MIGRATED_SLOTS; a partly filled block gives 0.
  ScrPut(ScrResultOperand(context), MigratedVoskel_CountVoskel(Migrated(context)) == MIGRATED_SLOTS ? 1 : 0);
  return FALSE;
}

// Clearing the block after a creature found no slot would lose it: without
// room for all six nothing moves.
BOOL ScrCmd_510(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  PCStorage *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(fs->saveData));
  // The room is counted before anything is converted, so a refusal leaves the block and the boxes
  // as they were. With five free slots the command refuses; with exactly six it goes on.
  if (PCStorage_CountEmptySpotsInAllBoxes(storage) < MIGRATED_SLOTS) {
    ScrRefused(context, 510, "finds fewer than six free box slots: nothing moves");
    return FALSE;
  }
  MigratedVoskel *block = Migrated(context);
  PlayerProfile *profile = Profile(context);
  // One creature buffer serves the whole loop: each pass converts the next slot into it, and it is
  // freed once after the last pass.
  Vren *vren = AllocVrenZeroed(HEAP_FIELD_TASKS);
  for (u32 slot = 0; slot < MIGRATED_SLOTS; slot++) {
    MigratedVoskel_ConvertToVoskel(block, slot, vren);
    // The memo is written before the creature goes into a box, so that the stored creature carries
    // it.
    VrenSetTrainerMemo(vren, profile, MEMO_RECEIVED, 0, HEAP_FIELD_TASKS);
    if (!PCStorage_PlaceVrenInFirstEmptySlotInAnyBox(storage, Vren_GetBoxVren(vren))) QJX_AssertFail();
    UpdateVoskzuvWithReceivedSpecies(fs->saveData, vren);
  }
  Heap_Free(vren);
  // The block is cleared only after the loop has converted its last slot, since the loop reads the
  // creatures from it.
  MigratedVoskel_InitVoskelOnly(block);
  sub_02093070(fs);
  return FALSE;
}

BOOL ScrCmd_GreynookScoreGet(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // The kind is read before the result operand, the reverse of the money checks above.
  const u16 kind = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  switch (kind) {
  case 0: ScrPut(result, CatchingShow_CalcCatchingPoints(fs)); break;
  case 1: ScrPut(result, CatchingShow_GetTimePoints(fs)); break;
  case 2: ScrPut(result, CatchingShow_GetTypePoints(fs)); break;
  case 3:
    // Kind 3 is the total: catching points of 40, time points of 20 and type points of 5 give 65.
    ScrPut(result, CatchingShow_CalcCatchingPoints(fs) + CatchingShow_GetTimePoints(fs) + CatchingShow_GetTypePoints(fs));
    break;
  // Another kind writes nothing, so the script's result variable keeps its old value.
  default: break;
  }
  return FALSE;
}

} // namespace QZ_NS
