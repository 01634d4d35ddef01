// The commands over the player's money and coins and their windows. Money
// stays within 0-999999 and coins within 0-50000; a window that the script
// never opened is neither updated nor deleted.
#include <cstdio>

#include "f/currency_windows.h"
#include "f/field_system.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// Looked up afresh by each command and not kept, so the pointer belongs to the save now in use.
TrainerInfo *Trainer(ScriptContext *context) {
  return (TrainerInfo *)SaveData_GetTrainerInfo(context->fieldSystem->saveData);
}

u16 *Coins(ScriptContext *context) { return SaveData_GetCoins(context->fieldSystem->saveData); }

// The slot may be missing or empty; writers test the first, and Opened tests both for those who
// need a window.
Window **Member(ScriptContext *context, u32 id) {
  return (Window **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, id);
}

// The window of member `id`, or null with a line when the script never
// opened it.
Window *Opened(ScriptContext *context, u32 id) {
  Window **window = Member(context, id);
  if (window && *window) return *window;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: a currency window used before it was opened; nothing done\n",
               context->scriptId);
  return nullptr;
}

// An amount equal to the player's money is enough: 500 against 500 gives 1, 499 against 500 gives
// 0. The check takes nothing, so the script has to remove the money itself.
BOOL CheckMoney(ScriptContext *context, u32 amount, u16 *result) {
  *result = TrainerInfo_Money(Trainer(context)) >= amount ? 1 : 0;
  return FALSE;
}

// The same test over coins, again with equality counting as enough.
BOOL HasCoins(ScriptContext *context, u32 amount, u16 *result) {
  *result = Coins_GetValue(Coins(context)) >= amount ? 1 : 0;
  return FALSE;
}

// val x, val y: the window opened there, kept in member `id`.
BOOL ShowWindow(ScriptContext *context, u32 id, Window *(*open)(FieldSystem *, u32, u32)) {
  // x and y are read in separate statements to fix their order. When the member has no slot, no
  // window is opened, as there would be no place to keep it for closing.
  const u16 x = ScriptContext_GetVar(context);
  const u16 y = ScriptContext_GetVar(context);
  if (Window **window = Member(context, id)) *window = open(context->fieldSystem, x, y);
  return FALSE;
}

BOOL HideWindow(ScriptContext *context, u32 id, void (*close)(Window *)) {
  // Opened has checked the slot, which is why it can be written below without another test.
  // Clearing it makes a second hide or a late update end in the error line and not on a deleted
  // window.
  if (Window *window = Opened(context, id)) {
    close(window);
    *Member(context, id) = nullptr;
  }
  return FALSE;
}

BOOL UpdateWindow(ScriptContext *context, u32 id, void (*print)(FieldSystem *, Window *)) {
  // Draws into the existing window; the figure on screen stays old after a change of money or
  // coins until the script asks for this.
  if (Window *window = Opened(context, id)) print(context->fieldSystem, window);
  return FALSE;
}

}  // namespace

BOOL ScrCmd_GiveMoney(ScriptContext *context) {
  // The amount is a 32-bit number in the script itself; the forms that read a variable are limited
  // to 16 bits.
  TrainerInfo_GiveMoney(Trainer(context), ScriptContext_ReadWord(context));
  return FALSE;
}

BOOL ScrCmd_RemoveMoney(ScriptContext *context) {
  TrainerInfo_TakeMoney(Trainer(context), ScriptContext_ReadWord(context));
  return FALSE;
}

BOOL ScrCmd_CheckMoney(ScriptContext *context) {
  // The result variable stands before the amount in the script, so it must be read first.
  u16 *result = ScriptContext_GetVarPointer(context);
  return CheckMoney(context, ScriptContext_ReadWord(context), result);
}

BOOL ScrCmd_ShowMoney(ScriptContext *context) {
  return ShowWindow(context, SCRIPT_MANAGER_MONEY_WINDOW, FieldMenu_CreateMoneyWindow);
}

BOOL ScrCmd_HideMoney(ScriptContext *context) {
  return HideWindow(context, SCRIPT_MANAGER_MONEY_WINDOW, FieldMenu_DeleteMoneyWindow);
}

BOOL ScrCmd_UpdateMoneyDisplay(ScriptContext *context) {
  return UpdateWindow(context, SCRIPT_MANAGER_MONEY_WINDOW, FieldMenu_PrintMoneyToWindow);
}

// The battle point window, at byte operands x and y, shares member 38.
BOOL ScrCmd_ShowBattlePoints(ScriptContext *context) {
  // Byte operands rule out ShowWindow, which resolves two variables; sharing it would read the
  // script wrongly.
  const u8 x = ScriptContext_ReadByte(context);
  const u8 y = ScriptContext_ReadByte(context);
  if (Window **window = Member(context, SCRIPT_MANAGER_COIN_WINDOW))
    *window = FieldMenu_DrawBPWindow(context->fieldSystem, x, y);
  return FALSE;
}

BOOL ScrCmd_HideBattlePoints(ScriptContext *context) {
  // The battle point and coin windows share a slot and a close function, so the slot can track one
  // of them at a time.
  return HideWindow(context, SCRIPT_MANAGER_COIN_WINDOW, FieldMenu_DeleteSpecialCurrencyWindow);
}

BOOL ScrCmd_UpdateBPDisplay(ScriptContext *context) {
  // The slot does not tell which window it holds, so the script must pair this with
  // ScrCmd_ShowBattlePoints; after ScrCmd_ShowCoins it would print battle points into the coin
  // window.
  return UpdateWindow(context, SCRIPT_MANAGER_COIN_WINDOW, FieldMenu_PrintBPToWindow);
}

BOOL ScrCmd_ShowCoins(ScriptContext *context) {
  return ShowWindow(context, SCRIPT_MANAGER_COIN_WINDOW, FieldMenu_DrawCoinWindow);
}

BOOL ScrCmd_HideCoins(ScriptContext *context) {
  return HideWindow(context, SCRIPT_MANAGER_COIN_WINDOW, FieldMenu_DeleteSpecialCurrencyWindow);
}

BOOL ScrCmd_UpdateCoinDisplay(ScriptContext *context) {
  return UpdateWindow(context, SCRIPT_MANAGER_COIN_WINDOW, FieldMenu_PrintCoinsToWindow);
}

BOOL ScrCmd_GetCoinsAmount(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = Coins_GetValue(Coins(context));
  return FALSE;
}

BOOL ScrCmd_AddCoins(ScriptContext *context) {
  // The outcome is not passed on to the script; ScrCmd_CheckCanAddCoins is the way to ask
  // beforehand.
  Coins_Add(Coins(context), ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_SubtractCoinsFromValue(ScriptContext *context) {
  Coins_Subtract(Coins(context), ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_RemoveMoney2(ScriptContext *context) {
  // Takes the amount through a variable operand, so at most 65535 goes in one command;
  // ScrCmd_RemoveMoney carries larger sums.
  TrainerInfo_TakeMoney(Trainer(context), ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_CheckMoney2(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  return CheckMoney(context, ScriptContext_GetVar(context), result);
}

BOOL ScrCmd_HasCoinsFromValue(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  // The amount is a full word from the script, whereas ScrCmd_HasCoinsFromVar below reads it from
  // a variable.
  return HasCoins(context, ScriptContext_ReadWord(context), result);
}

BOOL ScrCmd_CheckCanAddCoins(ScriptContext *context) {
  // Changes no coins: it answers 1 or 0 for the amount, and the script then decides whether to
  // add.
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = Coins_CanAdd(Coins(context), ScriptContext_GetVar(context)) ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_SubtractCoinsFromVar(ScriptContext *context) {
  // The operand must name a variable, whose content is the amount.
  Coins_Subtract(Coins(context), *ScriptContext_GetVarPointer(context));
  return FALSE;
}

BOOL ScrCmd_HasCoinsFromVar(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  // Copied out before the comparison, so the amount is settled before the result is written, even
  // if both operands name the same variable.
  const u16 amount = *ScriptContext_GetVarPointer(context);
  return HasCoins(context, amount, result);
}

}  // namespace QZ_NS
