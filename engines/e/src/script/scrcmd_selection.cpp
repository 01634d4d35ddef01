// Picking in an application and reading the pick afterwards (an item from
// the bag, a party creature, a move), the waiting icon, the run's result
// destination, a wait for a button or some frames, the egg's hatching, the
// mailbox and rankings, and small questions: time of day, a random number,
// the player's facing.
#include "e/bag.h"
#include "e/field_app_launchers.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/mail.h"
#include "e/math_util.h"
#include "e/overlay_manager.h"
#include "e/player_avatar.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/waiting_icon.h"

namespace QZ_NS {

namespace {
// Most launching commands here start an application, keep its record in the SCRIPTENV_APP_DATA
// slot and set up a native function that waits for it. A later reading command takes the record
// out of the slot, writes the pick to a script variable and frees the record. The slot holds one
// record at a time, so a launch that leaves its record for reading must be followed by its
// matching reader before the next launch. The reader must also be the right one, since the slot is
// an untyped pointer and each reader interprets it in its own way.
constexpr u16 WAITING_ICON_TILE = 994;
constexpr u8 PARTY_NOTHING_CHOSEN = 7;
constexpr u16 NONE_WRITTEN = 255;
constexpr u8 SUMMARY_FORGET_MOVE = 1;
constexpr u32 MAILBOX_KIND = 0;
constexpr s32 TRADE_OVERLAY = 23;

// Gives the address of the slot, not the record, so that callers can both test it and replace what
// it holds. The callers also allow for the address itself being null.
void **AppData(ScriptContext *context) { return ScrAttr<void *>(context, SCRIPTENV_APP_DATA); }

// The slot a launch keeps its record in: none (and a failed check) while a
// record is still kept, so that an earlier one is never lost.
void **FreeAppData(ScriptContext *context, u32 command) {
  void **slot = AppData(context);
  // A missing slot is passed back as null without a failed check; only an occupied one raises it.
  // Callers need to test just the returned pointer.
  if (slot && *slot) {
    QJX_AssertFail();
    ScrRefused(context, command, "finds an application's record still kept: nothing is launched");
    return nullptr;
  }
  return slot;
}

// The record a reading command takes: none (and a failed check) when no
// application left one.
void *TakeAppData(ScriptContext *context, u32 command) {
  void **slot = AppData(context);
  // Stricter than FreeAppData: here a missing slot fails the check as well as an empty one.
  if (!slot || !*slot) {
    QJX_AssertFail();
    ScrRefused(context, command, "finds no application's record to read");
    return nullptr;
  }
  // The slot is emptied before the record is handed over, so ownership passes to the caller, which
  // must free it. A second reading command then finds nothing instead of a freed record.
  void *record = *slot;
  *slot = nullptr;
  return record;
}

// The record arrives as an argument, so the application has already been launched by the time it
// is stored. That is why callers must get their slot from FreeAppData first: a refusal at this
// point would come too late.
BOOL Launched(ScriptContext *context, void **slot, void *record, ScrNativeFunc wait) {
  *slot = record;
  SetupNativeScript(context, wait);
  return TRUE;
}

BOOL LaunchBag(ScriptContext *context, u32 command, ScrNativeFunc wait) {
  // Read before any refusal, so that the script stands at the next command even when nothing is
  // launched.
  const u8 mode = ScriptReadByte(context);
  // The field is asked first: when it cannot launch, FreeAppData is not called and raises no
  // failed check about the slot.
  void **slot = ScrFieldCanLaunch(context) ? FreeAppData(context, command) : nullptr;
  if (!slot) return FALSE;
  return Launched(context, slot, Bag_LaunchApp_WithPocket(context->fieldSystem, mode != 0 ? 1 : 0), wait);
}

BOOL AOrBPressed() { return (gSystem.newKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }
} // namespace

BOOL ScrNative_WaitButtonOrDelay(ScriptContext *context) {
  if (AOrBPressed()) return TRUE;
  // Counts down one per call in data[0] and ends on the call that finds 1: a start of 3 ends on
  // the third call without a press. A button press returns earlier and leaves the count as it
  // stands.
  return context->data[0]-- == 1 ? TRUE : FALSE;
}

// Waits with the function that leaves the record for ScrCmd_334 to read. ScrCmd_370 launches the
// same bag with the other wait function.
BOOL ScrCmd_333(ScriptContext *context) { return LaunchBag(context, 333, ScrNative_WaitApplication); }
BOOL ScrCmd_370(ScriptContext *context) { return LaunchBag(context, 370, ScrNative_WaitApplication_DestroyTaskData); }

BOOL ScrCmd_334(ScriptContext *context) {
  // The result operand is read before the record is taken, so a refusal still consumes the
  // command; the variable then keeps its old value.
  u16 *result = ScrResultOperand(context);
  void *view = TakeAppData(context, 334);
  if (!view) return FALSE;
  // The pick has to be copied out before the free below, as it lives in the record.
  ScrPut(result, BagView_SelectResult(view));
  Heap_Free(view);
  return FALSE;
}

BOOL ScrCmd_335(ScriptContext *context) {
  const u16 pocket = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  ScrPut(result, Bag_PocketNotEmpty(static_cast<Bag *>(Save_Bag_Get(context->fieldSystem->saveData)), pocket) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_AddWaitingIcon(ScriptContext *context) {
  Window *window = ScrAttr<Window>(context, SCRIPTENV_WINDOW);
  WaitingIcon **icon = ScrAttr<WaitingIcon *>(context, SCRIPTENV_WAITING_ICON);
  // An icon already in the attribute is kept: overwriting it would lose the only pointer through
  // which ScrCmd_RemoveWaitingIcon can reach it. Without a window that has its bgConfig, no icon
  // is made.
  if (window && window->bgConfig && icon && !*icon) *icon = WaitingIcon_New(window, WAITING_ICON_TILE);
  return FALSE;
}

// The icon is freed by its own task: the attribute lets go of it so that a
// second removal finds none.
BOOL ScrCmd_RemoveWaitingIcon(ScriptContext *context) {
  WaitingIcon **icon = ScrAttr<WaitingIcon *>(context, SCRIPTENV_WAITING_ICON);
  if (!icon || !*icon) return FALSE;
  sub_0200F450(*icon);
  *icon = nullptr;
  return FALSE;
}

BOOL ScrCmd_347(ScriptContext *context) {
  const u16 value = ScrVarOperand(context);
  u16 **destination = ScrAttr<u16 *>(context, SCRIPTENV_RESULT_DEST);
  // The attribute holds a pointer to the destination, hence the two levels. With no destination
  // set, the value is read from the script and dropped.
  if (destination && *destination) **destination = value;
  return FALSE;
}

BOOL ScrCmd_WaitButtonOrDelay(ScriptContext *context) { return ScrWaitOnOperand(context, ScrNative_WaitButtonOrDelay); }

BOOL ScrCmd_PartySelectUI(ScriptContext *context) {
  void **slot = ScrFieldCanLaunch(context) ? FreeAppData(context, 349) : nullptr;
  if (!slot) return FALSE;
  return Launched(context, slot, PartyMenu_LaunchApp_Unk2(HEAP_FIELD, context->fieldSystem), ScrNative_WaitApplication);
}

BOOL ScrCmd_350(ScriptContext *context) {
  // Unlike the other launches, this one does not ask ScrFieldCanLaunch and sets up no native wait:
  // it hands the script's own task manager to the party menu call.
  void **slot = FreeAppData(context, 350);
  if (!slot) return FALSE;
  *slot = TaskManager_LaunchPartyMenu_UnionRoomBattleSelect(context->taskManager, HEAP_FIELD_TASKS);
  return TRUE;
}

BOOL ScrCmd_GetPartySelection(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  void *args = TakeAppData(context, 351);
  if (!args) return FALSE;
  const u8 slot = PartyMenuArgs_GetSlot(static_cast<PartyMenuArgs *>(args));
  // Slot 7 means that nothing was chosen and becomes 255 for the script; any other slot, such as
  // 2, is written unchanged.
  ScrPut(result, slot == PARTY_NOTHING_CHOSEN ? NONE_WRITTEN : slot);
  Heap_Free(args);
  return FALSE;
}

BOOL ScrCmd_VoskelSummaryScreen(ScriptContext *context) {
  const u8 mode = ScriptReadByte(context);
  // Both operands are read in every mode, although b is used only for forgetting a move, so the
  // command has one fixed length.
  const u16 a = ScrVarOperand(context), b = ScrVarOperand(context);
  void **slot = ScrFieldCanLaunch(context) ? FreeAppData(context, 352) : nullptr;
  if (!slot) return FALSE;
  FieldSystem *fs = context->fieldSystem;
  void *args = mode == SUMMARY_FORGET_MOVE ? LearnForgetMove_LaunchApp(HEAP_FIELD_TASKS, fs, a, b)
                                           : VoskelSummary_LaunchApp(HEAP_FIELD_TASKS, fs, a);
  return Launched(context, slot, args, ScrNative_WaitApplication);
}

BOOL ScrCmd_GetMoveSelection(ScriptContext *context) {
  const u8 mode = ScriptReadByte(context);
  u16 *result = ScrResultOperand(context);
  void *args = TakeAppData(context, 353);
  if (!args) return FALSE;
  // The mode must equal the one given to ScrCmd_VoskelSummaryScreen: it decides how the untyped
  // record is read, and nothing in the record is checked against it.
  ScrPut(result, mode == SUMMARY_FORGET_MOVE ? LearnForgetMove_GetChosenSlot(args) : VoskelSummaryArgs_GetMoveResult2(args));
  Heap_Free(args);
  return FALSE;
}

BOOL ScrCmd_GiveLoanVren(ScriptContext *context) {
  const u8 entry = ScriptReadByte(context), level = ScriptReadByte(context);
  const u16 parameter = ScriptReadHalfword(context);
  // The NPCTrade function is called only between this load and the unload below, since overlay
  // code can be run only while it is in memory. ScrCmd_CheckReturnLoanVren brackets its call in
  // the same way.
  HandleLoadOverlay(TRADE_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
  NPCTrade_MakeAndGiveLoanVren(context->fieldSystem, entry, level, parameter);
  UnloadOverlayByID(TRADE_OVERLAY);
  return FALSE;
}

BOOL ScrCmd_CheckReturnLoanVren(ScriptContext *context) {
  const u8 entry = ScriptReadByte(context);
  // The operands are a byte, then the slot, then the result variable; reading them as separate
  // statements fixes that order.
  const u16 slot = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  HandleLoadOverlay(TRADE_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
  ScrPut(result, NPCTrade_CanGiveUpLoanVren(context->fieldSystem, entry, slot));
  UnloadOverlayByID(TRADE_OVERLAY);
  return FALSE;
}

BOOL ScrCmd_EggHatchAnim(ScriptContext *context) {
  HatchEggInParty(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_376(ScriptContext *context) {
  void **slot = ScrFieldCanLaunch(context) ? FreeAppData(context, 376) : nullptr;
  if (!slot) return FALSE;
  // No command here reads a pick from the mailbox, so it waits with the DestroyTaskData function,
  // as ScrCmd_370 does.
  return Launched(context, slot, Mailbox_LaunchApp(context->fieldSystem, HEAP_FIELD), ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_377(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Mailbox_CountMessages(Save_Mailbox_Get(context->fieldSystem->saveData), MAILBOX_KIND));
  return FALSE;
}

BOOL ScrCmd_ViewRankings(ScriptContext *context) {
  const u16 a = ScrVarOperand(context), b = ScrVarOperand(context);
  FieldSystem_LaunchTask_ViewRankingsApp(context->fieldSystem, a, b);
  return TRUE;
}

BOOL ScrCmd_379(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Field_GetTimeOfDay(context->fieldSystem));
  return FALSE;
}

// n = 0 would divide by zero: it answers 0.
BOOL ScrCmd_Random(ScriptContext *context) {
  // The result variable comes before the limit in the script, the reverse of ScrCmd_335, so these
  // two reads must not be swapped.
  u16 *result = ScrResultOperand(context);
  const u16 n = ScrVarOperand(context);
  // Drawn even when n is 0, so the command always advances the generator by one step. With n = 10,
  // a draw of 37 gives 7, and the answers run from 0 to 9.
  const u16 value = LCRandom();
  ScrPut(result, n == 0 ? 0 : value % n);
  return TRUE;
}

BOOL ScrCmd_381(ScriptContext *context) { return ScrCmd_Random(context); }

BOOL ScrCmd_GetPlayerFacing(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // Without an avatar the variable keeps its old value, so a script that must tell the cases apart
  // should set it beforehand.
  if (ScrFieldHasAvatar(context)) ScrPut(result, PlayerAvatar_GetFacingDirection(context->fieldSystem->playerAvatar));
  return FALSE;
}

} // namespace QZ_NS
