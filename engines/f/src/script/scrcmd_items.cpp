// The commands over the bag and the underground's stores: add, remove and
// check items, their kind and pocket, goods, traps and spheres. A full
// store answers 0 and changes nothing.
#include "f/bag.h"
#include "f/field_system.h"
#include "f/item.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/underground.h"

namespace QZ_NS {

// Connects script commands to the bag, the item data and the underground's stores. A command reads
// its operands, makes one call and writes the answer to the script's result variable. The bag
// commands that add, remove or check share one helper that takes the bag function to ask, while
// the goods, trap and sphere commands call their store directly. Operands must be consumed in full
// and in order even when unused, since the script is read sequentially and a skipped one would be
// taken for what follows.
enum : u32 { HEAP_ITEMS = 4 };

namespace {

Bag *TheBag(ScriptContext *context) { return SaveData_GetBag(context->fieldSystem->saveData); }
Underground *Stores(ScriptContext *context) { return SaveData_GetUnderground(context->fieldSystem->saveData); }

// val item, val count, var result: the bag's answer for them.
BOOL BagAnswer(ScriptContext *context, BOOL (*ask)(Bag *, u16, u16, u32), u32 heapId) {
  const u16 item = ScriptContext_GetVar(context);
  const u16 count = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)(ask(TheBag(context), item, count, heapId) ? 1 : 0);
  return FALSE;
}

// Two value operands and a result variable, nothing changed.
BOOL Dummy(ScriptContext *context) {
  ScriptContext_GetVar(context);
  ScriptContext_GetVar(context);
  ScriptContext_GetVarPointer(context);
  return FALSE;
}

}  // namespace

BOOL ScrCmd_AddItem(ScriptContext *context) { return BagAnswer(context, Bag_TryAddItem, HEAP_ITEMS); }

BOOL ScrCmd_RemoveItem(ScriptContext *context) { return BagAnswer(context, Bag_TryRemoveItem, HEAP_ITEMS); }

BOOL ScrCmd_CanFitItem(ScriptContext *context) { return BagAnswer(context, Bag_CanFitItem, HEAP_ITEMS); }

// Asks whether the given count could be removed, so it tests for at least that many and takes
// nothing away.
BOOL ScrCmd_CheckItem(ScriptContext *context) { return BagAnswer(context, Bag_CanRemoveItem, HEAP_FIELD); }

BOOL ScrCmd_IsItemTMHM(ScriptContext *context) {
  // The item is read in its own statement so that it is consumed before the result variable, which
  // comes second in the script.
  const u16 item = ScriptContext_GetVar(context);
  *ScriptContext_GetVarPointer(context) = (u16)Item_IsTMHM(item);
  return FALSE;
}

BOOL ScrCmd_GetItemPocket(ScriptContext *context) {
  const u16 item = ScriptContext_GetVar(context);
  *ScriptContext_GetVarPointer(context) = (u16)Item_LoadParam(item, ITEM_PARAM_FIELD_POCKET, HEAP_FIELD);
  return FALSE;
}

// Takes no operands, unlike the dummies that go through the shared helper, so there is nothing to
// step over.
BOOL ScrCmd_Dummy081(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Dummy082(ScriptContext *) { return FALSE; }

BOOL ScrCmd_SendGoodToPC(ScriptContext *context) {
  const u16 goods = ScriptContext_GetVar(context);
  // A second value is read and dropped to reach the result variable behind it; one call adds one
  // good whatever that value is.
  ScriptContext_GetVar(context);
  *ScriptContext_GetVarPointer(context) = (u16)(Underground_TryAddGoodPC(Stores(context), goods) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_Dummy084(ScriptContext *context) { return Dummy(context); }

BOOL ScrCmd_CheckHasRoomForGoodsInPC(ScriptContext *context) {
  ScriptContext_GetVar(context);  // the count is not consulted
  ScriptContext_GetVar(context);
  *ScriptContext_GetVarPointer(context) = (u16)(Underground_IsRoomForGoodsInPC(Stores(context)) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_Dummy086(ScriptContext *context) { return Dummy(context); }

BOOL ScrCmd_GiveTrap(ScriptContext *context) {
  const u16 trap = ScriptContext_GetVar(context);
  // Dropped like the second value of the goods command: a single trap is tried per call.
  ScriptContext_GetVar(context);
  *ScriptContext_GetVarPointer(context) = (u16)(Underground_TryAddTrap(Stores(context), trap) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_Dummy088(ScriptContext *context) { return Dummy(context); }
BOOL ScrCmd_Dummy089(ScriptContext *context) { return Dummy(context); }
BOOL ScrCmd_Dummy08A(ScriptContext *context) { return Dummy(context); }
BOOL ScrCmd_Dummy08B(ScriptContext *context) { return Dummy(context); }
BOOL ScrCmd_Dummy08C(ScriptContext *context) { return Dummy(context); }
BOOL ScrCmd_Dummy08D(ScriptContext *context) { return Dummy(context); }
BOOL ScrCmd_Dummy08E(ScriptContext *context) { return Dummy(context); }

// Both values matter here: the second is the sphere's size and is passed on, not a count to be
// ignored.
BOOL ScrCmd_GiveSphere(ScriptContext *context) {
  const u16 type = ScriptContext_GetVar(context);
  const u16 size = ScriptContext_GetVar(context);
  *ScriptContext_GetVarPointer(context) = (u16)(Underground_TryAddSphere(Stores(context), type, size) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_Dummy090(ScriptContext *context) { return Dummy(context); }
BOOL ScrCmd_Dummy091(ScriptContext *context) { return Dummy(context); }
BOOL ScrCmd_Dummy092(ScriptContext *context) { return Dummy(context); }

// Stores the quantity itself rather than a yes or no, and reads no count operand, so its operands
// are one shorter than those of the other bag commands.
BOOL ScrCmd_GetItemQuantity(ScriptContext *context) {
  const u16 item = ScriptContext_GetVar(context);
  *ScriptContext_GetVarPointer(context) = Bag_GetItemQuantity(TheBag(context), item, HEAP_FIELD);
  return FALSE;
}

}  // namespace QZ_NS
