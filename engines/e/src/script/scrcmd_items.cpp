// The bag commands (give, take, test, count, the machines, the pocket of an
// item) and the move screens a script opens: forgetting a move, the move
// relearner and the move tutor.
#include "e/bag.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/item.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
constexpr u32 HEAP_BAG = 4;
// The forget screen's 4 is translated to 255 for scripts, and ScrCmd_MoveRelearnerGetResult uses
// the same 255 when no move was taught.
constexpr u32 MOVE_NONE_CHOSEN = 4, NONE_WRITTEN = 255;
constexpr u16 MOVE_LIST_END = 0xFFFF;
constexpr u8 MODE_RELEARN = 1, MODE_TUTOR = 0;

Bag *TheBag(ScriptContext *context) { return static_cast<Bag *>(Save_Bag_Get(context->fieldSystem->saveData)); }

// Item and quantity, then the result the bag's answer goes to.
template <BOOL (*Ask)(Bag *, u16, u16, u32), u32 Heap> BOOL BagQuestion(ScriptContext *context) {
  // Item, quantity and result variable lie in the script in this order. The result operand is read
  // last, on the next line, and the bag function's heap is fixed by the template argument.
  const u16 item = ScrVarOperand(context), quantity = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), Ask(TheBag(context), item, quantity, Heap) ? 1 : 0);
  return FALSE;
}

void **AppData(ScriptContext *context) { return ScrAttr<void *>(context, SCRIPTENV_APP_DATA); }

// The party creature a move screen opens for; none past the party.
Vren *Member(ScriptContext *context, u32 command, u16 slot) {
  Party *party = SaveArray_Party_Get(context->fieldSystem->saveData);
  // Slots count from 0, so a slot equal to the count is already outside: with three members, slot
  // 3 is refused. Callers get null and must stop there.
  if (slot >= Party_GetCount(party)) {
    ScrRefused(context, command, "names a party slot past the party: no move list, no screen");
    return nullptr;
  }
  return Party_GetVrenByIndex(party, slot);
}

// The relearner record for the creature and its list, launched and
// waited for; the list lives until the record is deleted.
BOOL StartRelearner(ScriptContext *context, Vren *vren, u16 *moves, u8 mode) {
  void **slot = AppData(context);
  if (!slot || !ScrFieldCanLaunch(context)) {
    // This function takes over the move list from its caller, so it has to free it when no screen
    // can open. After a launch the list stays with the record until ScrCmd_MoveRelearnerGetResult
    // frees it.
    Heap_Free(moves);
    return FALSE;
  }
  SaveData *save = context->fieldSystem->saveData;
  MoveRelearner *relearner = MoveRelearner_New(HEAP_FIELD_TASKS);
  *slot = relearner;
  relearner->vren = vren;
  relearner->profile = Save_PlayerData_GetProfile(save);
  relearner->options = Save_PlayerData_GetOptionsAddr(save);
  relearner->moves = moves;
  relearner->mode = mode;
  // Launched only once the record is filled in, since the screen works from these fields. The slot
  // already holds the record, which is where the result command looks for it.
  MoveRelearner_LaunchApp(context->fieldSystem, relearner);
  SetupNativeScript(context, ScrNative_WaitApplication);
  return TRUE;
}
} // namespace

BOOL ScrCmd_GiveItem(ScriptContext *context) { return BagQuestion<Bag_AddItem, HEAP_BAG>(context); }
BOOL ScrCmd_TakeItem(ScriptContext *context) { return BagQuestion<Bag_TakeItem, HEAP_BAG>(context); }
BOOL ScrCmd_HasSpaceForItem(ScriptContext *context) { return BagQuestion<Bag_HasSpaceForItem, HEAP_BAG>(context); }
BOOL ScrCmd_HasItem(ScriptContext *context) { return BagQuestion<Bag_HasItem, HEAP_FIELD>(context); }

BOOL ScrCmd_GetItemQuantity(ScriptContext *context) {
  const u16 item = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), Bag_GetQuantity(TheBag(context), item, HEAP_FIELD));
  return FALSE;
}

BOOL ScrCmd_ItemIsTMOrHM(ScriptContext *context) {
  const u16 item = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), ItemIsTMOrHM(item) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_GetItemPocket(ScriptContext *context) {
  const u16 item = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), GetItemAttr(item, ITEM_ATTR_FIELD_POCKET, HEAP_FIELD));
  return FALSE;
}

BOOL ScrCmd_394(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  void **record = AppData(context);
  // Both conditions are tested before anything is launched, as a record with no slot to keep it
  // could be neither read nor freed afterwards.
  if (!record || !ScrFieldCanLaunch(context)) return FALSE;
  *record = LearnForgetMove_LaunchApp(HEAP_FIELD_TASKS, context->fieldSystem, slot, 0);
  SetupNativeScript(context, ScrNative_WaitApplication);
  return TRUE;
}

BOOL ScrCmd_395(ScriptContext *context) {
  // The result operand is read before the record is tested, so the script moves past it even when
  // there is no record and the command ends at the assertion.
  u16 *result = ScrResultOperand(context);
  void **record = AppData(context);
  if (!record || !*record) {
    QJX_AssertFail();
    return FALSE;
  }
  const u32 chosen = LearnForgetMove_GetChosenSlot(*record);
  // A chosen slot passes through as it is, 2 giving 2, and only 4 becomes 255. It was read before
  // the record is freed just below.
  ScrPut(result, chosen == MOVE_NONE_CHOSEN ? NONE_WRITTEN : chosen);
  Heap_Free(*record);
  *record = nullptr;
  return FALSE;
}

BOOL ScrCmd_466(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = Member(context, 466, ScrVarOperand(context));
  if (!vren) {
    // A slot past the party answers 0, the same as a creature with nothing to relearn.
    ScrPut(result, 0);
    return FALSE;
  }
  u16 *moves = MoveRelearner_GetEligibleLevelUpMoves(vren, HEAP_FIELD_TASKS);
  // The list ends with 0xFFFF, so finding that in first place means it is empty. Only the question
  // matters here, so the list is freed at once and no screen is opened.
  ScrPut(result, moves[0] != MOVE_LIST_END ? 1 : 0);
  Heap_Free(moves);
  return FALSE;
}

BOOL ScrCmd_MoveRelearnerInit(ScriptContext *context) {
  Vren *vren = Member(context, 467, ScrVarOperand(context));
  if (!vren) return FALSE;
  // Ownership of the list passes to StartRelearner, which also frees it if the screen cannot open.
  return StartRelearner(context, vren, MoveRelearner_GetEligibleLevelUpMoves(vren, HEAP_FIELD_TASKS), MODE_RELEARN);
}

BOOL ScrCmd_MoveTutorInit(ScriptContext *context) {
  Vren *vren = Member(context, 468, ScrVarOperand(context));
  // Read before the null test, so the script gets past both operands even when the slot was
  // refused.
  const u16 move = ScrVarOperand(context);
  if (!vren) return FALSE;
  // A list of one move and its end mark, in the same form the relearner's own list has. It must
  // come from the heap because it is later released with Heap_Free.
  auto *moves = static_cast<u16 *>(Heap_Alloc(HEAP_FIELD_TASKS, 2 * sizeof(u16)));
  moves[0] = move;
  moves[1] = MOVE_LIST_END;
  return StartRelearner(context, vren, moves, MODE_TUTOR);
}

BOOL ScrCmd_MoveRelearnerGetResult(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  void **record = AppData(context);
  if (!record || !*record) {
    QJX_AssertFail();
    return FALSE;
  }
  auto *relearner = static_cast<MoveRelearner *>(*record);
  ScrPut(result, relearner->taughtNothing == 0 ? 0 : NONE_WRITTEN);
  // The list goes first because its pointer is held in the record. The slot is then set to null,
  // so a second call meets the assertion instead of freed memory.
  Heap_Free(relearner->moves);
  MoveRelearner_Delete(relearner);
  *record = nullptr;
  return FALSE;
}

BOOL ScrCmd_NopVar490(ScriptContext *context) {
  // Called only to step past the operand; nothing is written to the variable it names.
  ScrResultOperand(context);
  return FALSE;
}

BOOL ScrCmd_491(ScriptContext *context) { return ScrCmd_NopVar490(context); }

} // namespace QZ_NS
