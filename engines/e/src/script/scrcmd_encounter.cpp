// The encounters, trades and safari visits scripts set up: fixed wild
// battles, the roamers and the outbreaks, the in-game trades, the safari
// area's entry and exit and its linked layout, and the field-move
// encounters (a smashed rock, a headbutted tree), which zero their
// variables and hand them to their task, a sub-task of the script's own.
#include "e/encounter.h"
#include "e/heap.h"
#include "e/map_change_hooks.h"
#include "e/map_events.h"
#include "e/message_format.h"
#include "e/overlay_manager.h"
#include "e/player_data.h"
#include "e/roamer_moves.h"
#include "e/roamers.h"
#include "e/safari_zone.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/shake_smash_headbutt.h"
#include "e/system.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
// Scripts use these commands to change safari, roamer and outbreak state in the save data, and to
// start battles, trades and field-move encounters as tasks. Commands that start a task return TRUE
// so the script yields; the rest return FALSE. An in-game trade spans several commands that share
// one record through the script environment's work slot: it is loaded first, then queried or
// carried out, and finally deleted, which empties the slot for another. Result pointers are passed
// to the tasks, which work after the command has returned.
constexpr u8 SAFARI_ENTER = 0, SAFARI_LEAVE = 1;
constexpr u32 SAFARI_BALLS = 30, SAFARI_MODES = 2, SAFARI_LEFT_MODE = 1;
constexpr s32 TRADE_OVERLAY = 23;
constexpr u32 TRADE_OVERLAY_MODE = 2, TRADES = 13, ROAMERS = 4, NAME_HEAP = 4;

SaveData *Save(ScriptContext *context) { return context->fieldSystem->saveData; }
SafariZone *Safari(ScriptContext *context) { return Save_SafariZone_Get(Save(context)); }
// Returns the address of the slot, not the record, so that loading can fill it and ending can
// clear it.
NPCTradeAppData **TradeSlot(ScriptContext *context) { return ScrAttr<NPCTradeAppData *>(context, SCRIPTENV_WORK); }
// The trade record a command reads: none, with one line, before 470.
NPCTradeAppData *Trade(ScriptContext *context, u32 command) {
  NPCTradeAppData **slot = TradeSlot(context);
  // Both a missing slot and an empty one count as no trade loaded.
  if (slot && *slot) return *slot;
  ScrRefused(context, command, "has no in-game trade loaded");
  return nullptr;
}

// Both tasks work from the tile the player faces: a field without him
// answers 0 and starts nothing.
bool HasPlayer(ScriptContext *context, u32 command, u16 *a, u16 *b) {
  // The command number is used only for the message.
  if (ScrFieldHasAvatar(context)) return true;
  ScrRefused(context, command, "has no player on the field");
  // Results are cleared here so the script does not read stale values as a find. The headbutt
  // command has a single result and passes nullptr for the second.
  ScrPut(a, 0), ScrPut(b, 0);
  return false;
}
} // namespace

BOOL ScrCmd_SafariZoneAction(ScriptContext *context) {
  // Both bytes are read whatever the action is, so leaving also needs a mode byte in the script,
  // though it is ignored.
  const u8 action = ScriptReadByte(context), mode = ScriptReadByte(context);
  VarsFlags *flags = Save_VarsFlags_Get(Save(context));
  LocalFieldData *local = Save_LocalFieldData_Get(Save(context));
  SafariZone *safari = Safari(context);
  switch (action) {
  case SAFARI_ENTER:
    Save_VarsFlags_SetSafariSysFlag(flags);
    // Modes 0 and 1 pass through and anything higher becomes 2: a mode of 7 is stored as 2.
    sub_0202F5F8(safari, mode < SAFARI_MODES ? mode : SAFARI_MODES);
    *LocalFieldData_GetSafariBallsCounter(local) = SAFARI_BALLS;
    *LocalFieldData_GetSafariStepsCounter(local) = 0;
    break;
  case SAFARI_LEAVE:
    Save_VarsFlags_ClearSafariSysFlag(flags);
    // Leaving sets mode 1 whatever mode the visit began with.
    sub_0202F5F8(safari, SAFARI_LEFT_MODE);
    // The level is needed for the area check, so it is reset only afterwards. Once it is 0, a
    // second leave skips both steps.
    if (SafariZone_GetLevel(safari) != 0) {
      SaveData_SafariZone_CheckAreasWithUpdatedEncounters(Save(context), (s32)SafariZone_GetLevel(safari));
      SafariZone_SetLevel(safari, 0);
    }
    *LocalFieldData_GetSafariBallsCounter(local) = 0;
    *LocalFieldData_GetSafariStepsCounter(local) = 0;
    break;
  // An unknown action changes nothing; both operands have already been read.
  default: break;
  }
  return FALSE;
}

BOOL ScrCmd_EnableMassOutbreaks(ScriptContext *context) {
  RoamerSave_SetOutbreakActive(Save(context));
  return FALSE;
}

BOOL ScrCmd_CreateRoamer(ScriptContext *context) {
  const u8 roamer = ScriptReadByte(context);
  // Valid roamers are 0 to 3; the byte is checked before it reaches the save data.
  if (roamer >= ROAMERS) {
    ScrRefused(context, 464, "names a roamer past 3: none created");
    return FALSE;
  }
  Save_CreateRoamerByID(Save(context), roamer);
  return FALSE;
}

BOOL ScrCmd_LoadNPCTrade(ScriptContext *context) {
  const u8 trade = ScriptReadByte(context);
  NPCTradeAppData **slot = TradeSlot(context);
  if (!slot) return FALSE;
  // Trades run from 0 to 12. A filled slot is refused because overwriting it would drop the only
  // pointer by which the first record can be deleted.
  if (trade >= TRADES || *slot) {
    ScrRefused(context, 470, trade >= TRADES ? "names a trade past 12: none loaded" : "loads a second trade: the first is kept");
    return FALSE;
  }
  // The overlay is loaded before the record is created, and ending the trade undoes this in
  // reverse.
  HandleLoadOverlay(TRADE_OVERLAY, TRADE_OVERLAY_MODE);
  *slot = NPCTradeApp_Init(HEAP_FIELD, trade);
  return FALSE;
}

BOOL ScrCmd_GetOfferedSpecies(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // With no trade loaded the variable keeps its old value; the operand has been read either way.
  if (NPCTradeAppData *trade = Trade(context, 471)) ScrPut(result, NPCTradeApp_GetOfferedSpecies(trade));
  return FALSE;
}

BOOL ScrCmd_NPCTradeGetReqSpecies(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  if (NPCTradeAppData *trade = Trade(context, 472)) ScrPut(result, NPCTradeApp_GetRequestedSpecies(trade));
  return FALSE;
}

BOOL ScrCmd_NPCTradeExec(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  NPCTradeAppData *trade = Trade(context, 473);
  if (!trade) return FALSE;
  // The task works on the record in the slot, which stays there afterwards. The script still has
  // to end the trade to release it.
  CallTask_NPCTrade(context->taskManager, trade, slot, HEAP_FIELD);
  return TRUE;
}

BOOL ScrCmd_NPCTradeEnd(ScriptContext *context) {
  NPCTradeAppData **slot = TradeSlot(context);
  // With nothing loaded this returns quietly, and the overlay is not unloaded a second time.
  if (!slot || !*slot) return FALSE;
  // The record is deleted while the overlay is still loaded. Clearing the slot then lets another
  // trade be loaded and keeps later queries from using a deleted record.
  NPCTradeApp_Delete(*slot);
  *slot = nullptr;
  UnloadOverlayByID(TRADE_OVERLAY);
  return FALSE;
}

// Reads no operands and changes nothing, so the script passes straight over it.
BOOL ScrCmd_475(ScriptContext *) { return FALSE; }

BOOL ScrCmd_GetNPCTradeUnusedFlag(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  if (NPCTradeAppData *trade = Trade(context, 612)) ScrPut(result, NPCTradeApp_GetUnusedFlag(trade));
  return FALSE;
}

BOOL ScrCmd_WildBattle(ScriptContext *context) {
  const u16 species = ScrVarOperand(context), level = ScrVarOperand(context);
  // The flag is a plain byte stored after the two variable operands, so it has to be read last.
  const u8 flag = ScriptReadByte(context);
  // The battle is given the address of the script's outcome slot, so the outcome can be stored
  // there once the battle is over.
  SetupAndStartWildBattle(context->taskManager, species, level, ScrAttr<u32>(context, SCRIPTENV_BATTLE_OUTCOME), TRUE, flag);
  return TRUE;
}

BOOL ScrCmd_686(ScriptContext *context) {
  // Unlike the ordinary wild battle, this command has no flag byte; reading one would consume part
  // of the next command.
  const u16 species = ScrVarOperand(context), level = ScrVarOperand(context);
  SetupAndStartFatefulWildBattle(context->taskManager, species, level, ScrAttr<u32>(context, SCRIPTENV_BATTLE_OUTCOME), TRUE);
  return TRUE;
}

BOOL ScrCmd_823(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  // A temporary profile, needed because the name is buffered from a profile. It is filled with the
  // link leader's details and freed before the command returns.
  PlayerProfile *partner = PlayerProfile_New(NAME_HEAP);
  if (!partner) return FALSE;
  SafariZone_GetLinkLeaderToProfile(Safari(context), partner);
  // With no message format the name is skipped, but the profile is still freed below.
  if (format && *format) BufferPlayersName(*format, slot, partner);
  Heap_Free(partner);
  return FALSE;
}

BOOL ScrCmd_824(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  SafariZone *safari = Safari(context);
  // An expired link is dropped before the question is asked, so the script gets 0 for it rather
  // than 1.
  SafariZone_DeactivateLinkIfExpired(safari);
  ScrPut(result, SafariZone_IsCurrentlyLinked(safari) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_RockSmashItemCheck(ScriptContext *context) {
  // Only the low byte is kept: 259 becomes 3.
  const u8 companion = (u8)ScrVarOperand(context);
  u16 *found = ScrResultOperand(context);
  u16 *item = ScrResultOperand(context);
  if (!HasPlayer(context, 753, found, item)) return FALSE;
  // The task gets both result pointers, and TRUE makes the script yield so it does not read them
  // too early.
  FieldSystem_RockSmashItemCheck(context->fieldSystem, companion, found, item);
  return TRUE;
}

BOOL ScrCmd_TryHeadbuttEncounter(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // Without a player the result is already 0 when this returns, and FALSE lets the script go on
  // because no task was started.
  if (!HasPlayer(context, 754, result, nullptr)) return FALSE;
  FieldSystem_TryHeadbuttEncounter(context->fieldSystem, result);
  return TRUE;
}

} // namespace QZ_NS
