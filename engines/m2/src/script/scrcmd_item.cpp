// Script commands on the bag and item data, the item collectors' price
// lists and the repel's re-arming.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/encount.h"
#include "m2/encount_save.h"
#include "m2/field_move.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/scrcmd_state.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/trainer_card.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Lets scripts change and query the bag, read item data, trade with the item collectors and use
// another repel. Commands read their operands in script order and put the answer in a script
// variable, and the bag commands share one helper because their operands are the same. The
// collector commands unpack a group's price list each time, search it and free it before they
// return, so no list outlives a command.
enum : u32 {
  ITEM_PARAM_POCKET = 5,
  ITEM_PARAM_CLASS = 15,
  ITEM_PARAM_REPEL_STEPS = 2,
  MACHINE_FIRST = 328,
  MACHINE_LAST = 620,
  COLLECTOR_ARC = 205,
  COLLECTOR_GROUPS = 8,
  REPEL = 76,
  SUPER_REPEL = 77,
  MAX_REPEL = 79,
  SE_REPEL = 1996,
};

// One archive file number per collector group. LoadPriceList checks the group before indexing
// this.
QZ_MACHDATA static u16 ITEM_COLLECTOR_FILES[COLLECTOR_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_item_ITEM_COLLECTOR_FILES", ITEM_COLLECTOR_FILES, "u16")

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static BagSaveData *Bag(FieldScriptEnv *env) { return GameData_GetBag(GD(env)); }
static HeapID Heap(FieldScriptEnv *env) { return FieldScriptEnv_GetHeapID(env); }
// Null when there is no game system, so callers need a fallback for a missing field.
static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}

// ---- the bag

static u32 BagCall(VM *vm, FieldScriptEnv *env, BOOL (*op)(BagSaveData *, u16, u16)) {
  // The three reads must stay in this order, since each one moves the script on. The variable is
  // resolved before the bag is changed.
  const u16 item = ScriptReadAny(vm, env);
  const u16 count = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  *var = op(Bag(env), item, count) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// These four differ only in the bag function they pass; each takes an item, a count and a result
// variable that becomes 1 or 0.
u32 Scrcmd_Item_ItemAdd(VM *vm, FieldScriptEnv *env) { return BagCall(vm, env, BagSave_AddItem); }
u32 Scrcmd_Item_ItemSub(VM *vm, FieldScriptEnv *env) { return BagCall(vm, env, BagSave_SubItem); }
u32 Scrcmd_Item_ItemCheckSpace(VM *vm, FieldScriptEnv *env) { return BagCall(vm, env, BagSave_CheckAvailItemSpace); }
u32 Scrcmd_Item_ItemCheckAmount(VM *vm, FieldScriptEnv *env) { return BagCall(vm, env, BagSave_CheckAmount); }

// Gives the number of copies held, where ItemCheckAmount only says whether a given amount is
// there.
u32 Scrcmd_Item_ItemGetCount(VM *vm, FieldScriptEnv *env) {
  const u16 item = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  *var = (u16)BagSave_GetItemCountByID(Bag(env), item);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Item_ItemIsTMHM(VM *vm, FieldScriptEnv *env) {
  const u16 item = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  *var = QVL_ItemIsTMHM(item) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// Shared by the pocket and class commands, which differ only in the parameter number. The script's
// own heap is passed along for the lookup.
static u32 ItemParam(VM *vm, FieldScriptEnv *env, u32 parameter) {
  const u16 item = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  *var = (u16)GetItemParam(item, parameter, Heap(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Item_ItemGetPocket(VM *vm, FieldScriptEnv *env) { return ItemParam(vm, env, ITEM_PARAM_POCKET); }
u32 Scrcmd_Item_ItemGetClass(VM *vm, FieldScriptEnv *env) { return ItemParam(vm, env, ITEM_PARAM_CLASS); }

// Counts different machines, not copies: three copies of one machine add 1.
u32 Scrcmd_Item_ItemGetTMCount(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  BagSaveData *bag = Bag(env);
  u16 count = 0;
  // The range is inclusive and covers 293 item numbers. Not all of them need be machines, so each
  // number is tested before the bag is asked.
  for (u32 item = MACHINE_FIRST; item <= MACHINE_LAST; item++)
    if (QVL_ItemIsTM(item) && BagSave_CheckAmount(bag, (u16)item, 1)) count++;
  *var = count;
  return SCRCMD_CONTINUE;
}

// ---- the item collectors

namespace {

// Laid straight over the unpacked file, so the order and the eight-byte size must match the data.
struct PriceEntry {
  u32 item;
  u32 price;
};

// A group's price list, unpacked onto the back of the field's heap; a group
// past the table has none. Freed with FreePriceList.
struct PriceList {
  PriceEntry *entries;
  u32 count;
};

// Returns an empty list for a group past the table or a failed read. Callers can loop over and
// free that result without checking it.
PriceList LoadPriceList(FieldScriptEnv *env, u32 group) {
  PriceList list{nullptr, 0};
  if (group >= COLLECTOR_GROUPS) return list;
  Field *field = FieldOf(env);
  // HEAPID_TAIL puts this short-lived list at the far end of the heap, away from longer-lived
  // blocks. The script's heap stands in when there is no field.
  const HeapID heap = (HeapID)((field ? Field_GetHeapID(field) : Heap(env)) | HEAPID_TAIL);
  u32 length = 0;
  list.entries =
      (PriceEntry *)QJL_ArcSysReadHeapNewLZGetLen(COLLECTOR_ARC, ITEM_COLLECTOR_FILES[group], TRUE, heap, &length);
  // The file holds no count, so it follows from the unpacked length: 40 bytes make 5 entries, and
  // a remainder of less than 8 bytes is ignored.
  list.count = list.entries ? length / sizeof(PriceEntry) : 0;
  return list;
}

// Accepts an empty list, so callers free on every path. The pointer is not cleared, so a list may
// be freed only once.
void FreePriceList(PriceList *list) {
  if (list->entries) QJL_HeapFree(list->entries);
}

// The price of the first entry of the item; FALSE when it is not listed.
BOOL FindPrice(FieldScriptEnv *env, u32 item, u32 group, u32 *price) {
  // The price is copied out before the list is freed. When the item is not listed, the caller's
  // price is left untouched.
  PriceList list = LoadPriceList(env, group);
  BOOL found = FALSE;
  for (u32 i = 0; i < list.count && !found; i++)
    if (list.entries[i].item == item) {
      *price = list.entries[i].price;
      found = TRUE;
    }
  FreePriceList(&list);
  return found;
}

} // namespace

// Sets the variable to 1 when the bag holds at least one of any item the group buys. An unknown
// group gives 0, as its list is empty.
u32 Scrcmd_Misc_ItemCollectorCheckGroup(VM *vm, FieldScriptEnv *env) {
  const u16 group = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  *var = 0;
  PriceList list = LoadPriceList(env, group);
  for (u32 i = 0; i < list.count; i++)
    if (BagSave_CheckAmount(Bag(env), (u16)list.entries[i].item, 1)) {
      *var = 1;
      // Leaves the loop and not the function, so that the list is still freed below.
      break;
    }
  FreePriceList(&list);
  return SCRCMD_CONTINUE;
}

// An item the group does not buy gives 0, as does an unknown group. The variable holds the low 16
// bits of the price.
u32 Scrcmd_Misc_ItemCollectorGetPrice(VM *vm, FieldScriptEnv *env) {
  const u16 item = ScriptReadAny(vm, env);
  const u16 group = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  u32 price = 0;
  *var = 0;
  if (FindPrice(env, item, group, &price)) *var = (u16)price;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Misc_WordSetLoadItemCollectorPrice(VM *vm, FieldScriptEnv *env) {
  const u16 item = ScriptReadAny(vm, env);
  const u16 group = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  const u16 digits = ScriptReadAny(vm, env);
  QJL_WordSet *words = ScriptWork_GetWordSet(FieldScriptEnv_GetScriptWork(env));
  u32 price = 0;
  // For an item that is not listed the word slot keeps its old text, so scripts should check the
  // price first.
  if (FindPrice(env, item, group, &price) && words) WordSetNumber(words, slot, (s32)price, digits, 0, TRUE);
  return SCRCMD_CONTINUE;
}

// Only pays the price into the player's cash. The item is not taken from the bag here, and an
// unlisted item pays nothing.
u32 Scrcmd_Misc_ItemCollectorSell(VM *vm, FieldScriptEnv *env) {
  const u16 item = ScriptReadAny(vm, env);
  const u16 group = ScriptReadAny(vm, env);
  u32 price = 0;
  if (FindPrice(env, item, group, &price))
    addCashToTotal(getTrainerCardData_wrapper(GameData_GetSaveControl(GD(env))), price);
  return SCRCMD_CONTINUE;
}

// ---- encounters

u32 Scrcmd_Encount_PhenomenonGetItemID(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  // Without a field, null is passed on in place of the encounter system.
  Field *field = FieldOf(env);
  *var = (u16)EffectEncount_GetItemId(field ? Field_GetEncountSystem(field) : nullptr);
  return SCRCMD_CONTINUE;
}

// Uses up one more of the last repel once its steps have run out. On success the variable gets the
// item number.
u32 Scrcmd_Encount_RepelRearm(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  EncountSave *save = SaveControl_GetEncountSave(GameData_GetSaveControl(GD(env)));
  const u16 item = EncountSave_GetUsedRepelItemID(save);
  // Leaves the variable as it was when the last item was not one of the three repels or steps
  // remain, so a script has to clear it beforehand to tell the cases apart.
  if ((item != REPEL && item != SUPER_REPEL && item != MAX_REPEL) || !EncountSave_IsRepelDepleted(save))
    return SCRCMD_CONTINUE;
  // The new step count comes from the item's data and is kept as a byte, so it cannot go above
  // 255.
  EncountSave_SetRepelSteps(save, (u8)GetItemParam(item, ITEM_PARAM_REPEL_STEPS, Heap(env)));
  BagSave_SubItem(Bag(env), item, 1);
  GameBeaconSys_SendItemUse(item);
  QJL_SndSEPlay(SE_REPEL);
  *var = item;
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
