// The commands that push the field's application tasks: the naming screen
// for the player, a party creature or the tablet; a slot machine visit;
// and the in-game trade, whose record lives in the script's member 20
// from its start to its finish.
#include <cstdio>

#include "f/field_app_tasks.h"
#include "f/field_system.h"
#include "f/npc_trade_task.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Lengths in characters without the end mark, which is why the nickname buffer below has one
// element more.
constexpr u32 PLAYER_NAME_LENGTH = 7, NICKNAME_LENGTH = 10, TABLET_NAME_LENGTH = 10;
constexpr u32 HEAP_TRADE = 11;

// The contest commands keep their contest in this same member, so a script cannot hold a trade
// record and a contest at once.
NPCTrade **TradeMember(ScriptContext *context) {
  return (NPCTrade **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_FIELD_DATA);
}

// The trade record, or null with a line naming the command.
NPCTrade *Trade(ScriptContext *context, const char *command) {
  NPCTrade **member = TradeMember(context);
  if (member && *member) return *member;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: %s without a trade record; nothing done\n", context->scriptId,
               command);
  return nullptr;
}

}  // namespace

// The result variable's address goes to the naming task. No starting text is passed, unlike for a
// nickname.
BOOL ScrCmd_Unused_0BA(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  FieldTask_StartNamingScreen(context->task, NAMING_KIND_PLAYER, 0, PLAYER_NAME_LENGTH, 0, nullptr, result);
  return TRUE;
}

BOOL ScrCmd_OpenVoskelNamingScreen(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  Party *party = SaveData_GetParty(context->fieldSystem->saveData);
  // Slots count from 0: with three creatures, 0 to 2 pass and 3 is refused. A refusal leaves the
  // result variable unwritten.
  if (slot >= Party_GetCurrentCount(party)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: party slot %u holds no creature; no naming screen\n",
                 context->scriptId, slot);
    return FALSE;
  }
  Voskel *creature = Party_GetVoskelBySlotIndex(party, slot);
  u16 nickname[NICKNAME_LENGTH + 1];
  Voskel_GetValue(creature, VOSKEL_VALUE_NICKNAME, nickname);
  // Written after the nickname is read, so the text ends after ten characters at the latest,
  // whatever the read put in the last element.
  nickname[NICKNAME_LENGTH] = 0xFFFF;
  FieldTask_StartNamingScreen(context->task, NAMING_KIND_NICKNAME, Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr),
                              NICKNAME_LENGTH, slot, nickname, result);
  return TRUE;
}

BOOL ScrCmd_OpenVabaeloTabletNamingScreen(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  FieldTask_StartNamingScreen(context->task, NAMING_KIND_TABLET, 0, TABLET_NAME_LENGTH, 0, nullptr, result);
  return TRUE;
}

BOOL ScrCmd_267(ScriptContext *context) {
  FieldTask_PlaySlotMachine(context->task, ScriptContext_GetVar(context));
  return TRUE;
}

// First step of a trade; ScrCmd_StartNPCTrade and the species queries need the record made here,
// and ScrCmd_FinishNPCTrade frees it. The trade number is read before any early return, so the
// script moves past it even if no record is made.
BOOL ScrCmd_InitNPCTrade(ScriptContext *context) {
  const u8 number = ScriptContext_ReadByte(context);
  NPCTrade **member = TradeMember(context);
  if (!member) return FALSE;
  if (*member) {  // a second start would lose the first record
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: a trade record is already held; trade %u not made\n",
                 context->scriptId, number);
    return FALSE;
  }
  *member = NPCTrade_Init(HEAP_TRADE, number);
  return FALSE;
}

// Without a record the variable becomes 0 rather than keeping an old species, so the script can
// test for it.
BOOL ScrCmd_GetNPCTradeSpecies(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  NPCTrade *trade = Trade(context, "GetNPCTradeSpecies");
  *var = trade ? (u16)NPCTrade_GetSpecies(trade) : 0;
  return FALSE;
}

BOOL ScrCmd_GetNPCTradeRequestedSpecies(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  NPCTrade *trade = Trade(context, "GetNPCTradeRequestedSpecies");
  *var = trade ? (u16)NPCTrade_GetRequestedSpecies(trade) : 0;
  return FALSE;
}

// Both the record and the party slot are checked before the task is pushed. On either failure no
// task starts and the record, if there is one, stays held, so the script still has to finish the
// trade.
BOOL ScrCmd_StartNPCTrade(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  NPCTrade *trade = Trade(context, "StartNPCTrade");
  if (!trade) return FALSE;
  if (slot >= Party_GetCurrentCount(SaveData_GetParty(context->fieldSystem->saveData))) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: party slot %u holds no creature; no trade\n",
                 context->scriptId, slot);
    return FALSE;
  }
  // The task is given the same record the member goes on holding, so ScrCmd_FinishNPCTrade belongs
  // after the trade has ended.
  FieldTask_StartNPCTrade(context->task, trade, slot, HEAP_TRADE);
  return TRUE;
}

// Quiet when there is nothing to free, unlike the commands that go through Trade, so a script may
// call it on every way out. Emptying the member is what lets the next ScrCmd_InitNPCTrade make a
// record.
BOOL ScrCmd_FinishNPCTrade(ScriptContext *context) {
  NPCTrade **member = TradeMember(context);
  if (!member || !*member) return FALSE;
  NPCTrade_Free(*member);
  *member = nullptr;
  return FALSE;
}

}  // namespace QZ_NS
