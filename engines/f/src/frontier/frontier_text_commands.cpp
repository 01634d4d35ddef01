// The frontier's text, menu and fade commands: messages of the context's
// bank in the message window, the template slots they are formatted with,
// menus and yes/no questions whose answer lands in a script variable, and
// screen fades. A result operand naming no variable, or a menu command with
// no menu built, ends the script with one line.
#include "f/frontier_commands.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier_app.h"
#include "f/frontier_data.h"
#include "f/frontier_graphics.h"
#include "f/frontier_messages.h"
#include "f/frontier_script.h"
#include "f/hw_window.h"
#include "f/message_bank.h"
#include "f/party_util.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/window.h"

namespace QZ_NS {

// The yes/no box's window, the ROM's.
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "frontier_text_commands_sYesNoWindowTemplate", sYesNoWindowTemplate, "u8*6,u16")

namespace {

enum : u32 { FADE_HEAP = 11, SPECIES_NAME_BANK = 412, MESSAGE_ARCHIVE = 26, DIGIT_STYLE = 1 };

// A reference to the manager's untyped field, so it can be assigned through. There is one per
// manager, which makes the held menu common to all its contexts.
FrontierMenuManager *&HeldMenu(FrontierScriptContext *ctx) {
  return *reinterpret_cast<FrontierMenuManager **>(&ctx->manager->menu);
}

// Null when the frontier has no field data. The name commands then leave their slot as it was.
SaveData *Save(FrontierScriptContext *ctx) {
  FrontierFieldData *data = BattleFrontier_GetFieldData(ctx->manager->owner);
  return data ? data->saveData : nullptr;
}

BOOL WaitForPrinter(FrontierScriptContext *ctx) { return !Text_IsPrinterActive(ctx->manager->printerId); }

BOOL ScreenWipeDone(FrontierScriptContext *) { return IsScreenFadeDone(); }

// Register 0 holds the result variable's number, put there by InitMenu. Commands between building
// and showing a menu must leave that register alone, or the wrong variable is watched.
BOOL ResumeOnMenuSelection(FrontierScriptContext *ctx) {
  u16 *var = FrontierScriptContext_GetVarPointer(ctx, ctx->registers[0]);
  if (var && *var == FRONTIER_MENU_WAITING) return FALSE;
  // With the pointer cleared, the next InitMenu does not try to release this menu.
  HeldMenu(ctx) = nullptr;
  return TRUE;
}

// Choice 0 writes 0 to the result variable. Any other outcome, cancelling included, writes 1.
BOOL WaitForYesNoResult(FrontierScriptContext *ctx) {
  FrontierScriptManager *manager = ctx->manager;
  // Taken down with the screen: no.
  const s32 r = manager->yesNoMenu ? Menu_ProcessInputAndHandleExit((Menu *)manager->yesNoMenu, manager->heapId)
                                   : MENU_CANCELED;
  if (r == MENU_NOTHING_CHOSEN) return FALSE;
  // Cleared so that a later FrontierScrCmd_ShowYesNoMenu does not destroy the same box again.
  manager->yesNoMenu = nullptr;
  if (u16 *var = FrontierScriptContext_GetVarPointer(ctx, ctx->registers[0])) *var = r == 0 ? 0 : 1;
  return TRUE;
}

// The command's message printed with these settings; it waits when asked.
BOOL Print(FrontierScriptContext *ctx, u8 canSpeedUp, const u8 *settings, bool wait) {
  const u16 message = FrontierScriptContext_ReadHalfWord(ctx);
  // A message number cut short is not printed. Run sees the flag on return and ends the script.
  if (ctx->overrun) return FALSE;
  // The message comes from the context's loader, so a script of another scene prints from its own
  // bank.
  FrontierShowMessage(ctx->manager, ctx->messageLoader, message, canSpeedUp, settings);
  if (!wait) return FALSE;
  FrontierScriptContext_Pause(ctx, WaitForPrinter);
  return TRUE;
}

// A result variable's operand: its pointer, null (the script ended) when
// the number names none.
u16 *ResultVar(FrontierScriptContext *ctx, u16 number) {
  u16 *var = FrontierScriptContext_GetVarPointer(ctx, number);
  // On an overrun Run prints the reason itself, so this stays silent to keep it to one cause.
  if (!var && !ctx->overrun) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: a menu's result 0x%04X names no variable\n",
                 (unsigned)number);
    FrontierScriptContext_End(ctx, "a menu without a result variable");
  }
  return var;
}

// The operands take 6 bytes: four single bytes, then the result variable's number. They are read
// in separate declarators because those run left to right, while the order of a call's arguments
// is not fixed.
BOOL InitMenu(FrontierScriptContext *ctx, bool list, bool local) {
  const u8 x = FrontierScriptContext_ReadByte(ctx), y = FrontierScriptContext_ReadByte(ctx);
  const u8 cursor = FrontierScriptContext_ReadByte(ctx), bCancels = FrontierScriptContext_ReadByte(ctx);
  const u16 number = FrontierScriptContext_ReadHalfWord(ctx);
  if (ctx->overrun) return FALSE;
  // Checked before the held menu is touched, so a bad result operand leaves that menu standing.
  u16 *result = ResultVar(ctx, number);
  if (!result) return FALSE;
  FrontierScriptManager *manager = ctx->manager;
  if (HeldMenu(ctx)) {
    // One menu at a time: the one still held goes, unanswered.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: a menu made over another: the first taken down\n");
    FrontierMenuManager_Release(HeldMenu(ctx));
  }
  // A null loader marks the global form. The local form takes its texts from the context's own
  // bank.
  MessageLoader *loader = local ? ctx->messageLoader : nullptr;
  // The menu is handed a pointer to the result variable. That may be one of the context's local
  // variables, so the menu must be gone before the context is freed.
  HeldMenu(ctx) = list ? FrontierMenuManager_New2(manager, x, y, cursor, bCancels, result, manager->strTemplate, loader)
                   : FrontierMenuManager_New(manager, x, y, cursor, bCancels, result, manager->strTemplate, loader);
  // The number is kept for ResumeOnMenuSelection, which looks the variable up again on every poll.
  ctx->registers[0] = number;
  // TRUE gives up the rest of the frame. The state is still running, so the entries are added from
  // the next frame on.
  return TRUE;
}

// The menu being built; null, the script ended, when there is none.
FrontierMenuManager *Building(FrontierScriptContext *ctx) {
  FrontierMenuManager *menu = HeldMenu(ctx);
  // An overrun comes first: it returns null without a line here, and Run reports it. An entry with
  // operands cut short is therefore not added.
  if (!menu && !ctx->overrun) FrontierScriptContext_End(ctx, "a menu command with no menu built");
  return ctx->overrun ? nullptr : menu;
}

// Both menu kinds share this and differ in the function passed. The script then sleeps until the
// result variable no longer holds FRONTIER_MENU_WAITING.
BOOL Show(FrontierScriptContext *ctx, void (*show)(FrontierMenuManager *)) {
  FrontierMenuManager *menu = Building(ctx);
  if (!menu) return FALSE;
  show(menu);
  FrontierScriptContext_Pause(ctx, ResumeOnMenuSelection);
  return TRUE;
}

// The template belongs to the manager, so a slot filled by one script stays filled for the others.
StringTemplate *Template(FrontierScriptContext *ctx) { return ctx->manager->strTemplate; }

// A slot byte and a value operand, the slot set from the value.
BOOL BufferValue(FrontierScriptContext *ctx, void (*set)(StringTemplate *, u32 slot, u32 value)) {
  const u8 slot = FrontierScriptContext_ReadByte(ctx);
  // The value may be a literal or a variable, as GetVar resolves both. FALSE at the end lets
  // several slots be filled in one frame before the message that uses them.
  const u16 value = FrontierScriptContext_GetVar(ctx);
  if (!ctx->overrun) set(Template(ctx), slot, value);
  return FALSE;
}

}  // namespace

// Returns a new string which the caller must free, or null.
String *GetSpeciesNameString(u32 species, u32 heapId) {
  return MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, SPECIES_NAME_BANK, species, heapId);
}

// Does not wait, so the next command runs in the same frame.
BOOL FrontierScrCmd_MessageInstant(FrontierScriptContext *ctx) {
  const u8 settings[3] = {TEXT_SPEED_INSTANT, 0, 1};
  return Print(ctx, 0, settings, false);
}

// Waits for the printer like FrontierScrCmd_Message, but passes 0 for the speed-up flag.
BOOL FrontierScrCmd_MessageNoSkip(FrontierScriptContext *ctx) { return Print(ctx, 0, nullptr, true); }

BOOL FrontierScrCmd_Message(FrontierScriptContext *ctx) { return Print(ctx, 1, nullptr, true); }

BOOL FrontierScrCmd_CloseMessage(FrontierScriptContext *ctx) {
  Frontier_CloseMessage(ctx->manager);
  return FALSE;
}

// The script gives steps, frames, type and colour in that order, 8 bytes in all, and the one type
// is used for both screens. The fade is started without waiting, so commands can run during it
// until FrontierScrCmd_WaitFadeScreen.
BOOL FrontierScrCmd_FadeScreen(FrontierScriptContext *ctx) {
  const u16 steps = FrontierScriptContext_ReadHalfWord(ctx), frames = FrontierScriptContext_ReadHalfWord(ctx);
  const u16 type = FrontierScriptContext_ReadHalfWord(ctx), colour = FrontierScriptContext_ReadHalfWord(ctx);
  if (ctx->overrun) return FALSE;
  StartScreenFade(0, type, type, colour, steps, frames, FADE_HEAP);
  ResetVisibleHardwareWindows(0);
  ResetVisibleHardwareWindows(1);
  return FALSE;
}

BOOL FrontierScrCmd_WaitFadeScreen(FrontierScriptContext *ctx) {
  FrontierScriptContext_Pause(ctx, ScreenWipeDone);
  return TRUE;
}

// These four commands read the same operands. They differ in whether the menu is a list and in
// whether its texts come from the context's bank.
BOOL FrontierScrCmd_InitGlobalTextMenu(FrontierScriptContext *ctx) { return InitMenu(ctx, false, false); }
BOOL FrontierScrCmd_InitLocalTextMenu(FrontierScriptContext *ctx) { return InitMenu(ctx, false, true); }
BOOL FrontierScrCmd_InitGlobalTextListMenu(FrontierScriptContext *ctx) { return InitMenu(ctx, true, false); }
BOOL FrontierScrCmd_InitLocalTextListMenu(FrontierScriptContext *ctx) { return InitMenu(ctx, true, true); }

BOOL FrontierScrCmd_AddMenuEntry(FrontierScriptContext *ctx) {
  // The operands are read before the menu is looked up, so Building can tell a short read from a
  // missing menu.
  const u16 message = FrontierScriptContext_ReadHalfWord(ctx), value = FrontierScriptContext_ReadHalfWord(ctx);
  if (FrontierMenuManager *menu = Building(ctx))
    FrontierMenuManager_AddMenuEntry(menu, message, FRONTIER_NO_DESCRIPTION, value);
  return FALSE;
}

BOOL FrontierScrCmd_AddMenuEntryWithDesc(FrontierScriptContext *ctx) {
  const u16 message = FrontierScriptContext_ReadHalfWord(ctx);
  const u16 description = FrontierScriptContext_ReadHalfWord(ctx), value = FrontierScriptContext_ReadHalfWord(ctx);
  if (FrontierMenuManager *menu = Building(ctx)) FrontierMenuManager_AddMenuEntry(menu, message, description, value);
  return FALSE;
}

// Same operands as FrontierScrCmd_AddMenuEntryWithDesc, but for a menu made by one of the list
// commands.
BOOL FrontierScrCmd_AddListMenuEntry(FrontierScriptContext *ctx) {
  const u16 message = FrontierScriptContext_ReadHalfWord(ctx);
  const u16 description = FrontierScriptContext_ReadHalfWord(ctx), value = FrontierScriptContext_ReadHalfWord(ctx);
  if (FrontierMenuManager *menu = Building(ctx))
    FrontierMenuManager_AddListMenuEntry(menu, message, description, value);
  return FALSE;
}

BOOL FrontierScrCmd_ShowMenu(FrontierScriptContext *ctx) { return Show(ctx, FrontierMenuManager_ShowMenu); }
BOOL FrontierScrCmd_ShowListMenu(FrontierScriptContext *ctx) { return Show(ctx, FrontierMenuManager_ShowListMenu); }

BOOL FrontierScrCmd_FreeListMenu(FrontierScriptContext *ctx) {
  FrontierMenuManager_FreeListMenu(HeldMenu(ctx));
  // Cleared after the free, so the next InitMenu does not release the same menu a second time.
  HeldMenu(ctx) = nullptr;
  return TRUE;
}

// The result variable is checked before a box is made, so a bad operand leaves no box on the
// screen.
BOOL FrontierScrCmd_ShowYesNoMenu(FrontierScriptContext *ctx) {
  const u16 number = FrontierScriptContext_ReadHalfWord(ctx);
  const u8 cursor = FrontierScriptContext_ReadByte(ctx);
  if (ctx->overrun || !ResultVar(ctx, number)) return FALSE;
  FrontierScriptManager *manager = ctx->manager;
  FrontierGraphics *graphics = FrontierScriptManager_GetGraphics(manager);
  // The manager holds a single box pointer, so an earlier box is destroyed before it is
  // overwritten.
  if (manager->yesNoMenu) Menu_DestroyForExit((Menu *)manager->yesNoMenu, manager->heapId);
  manager->yesNoMenu = graphics ? Menu_MakeYesNoChoiceWithCursorAt(graphics->bgConfig, &sYesNoWindowTemplate, 985, 12,
                                                                   cursor, manager->heapId)
                                : nullptr;
  // Waiting without a box would be taken by WaitForYesNoResult for a cancelled one and would write
  // 1, an answer the player did not give.
  if (!manager->yesNoMenu) {
    FrontierScriptContext_End(ctx, "no yes/no box could be made");
    return FALSE;
  }
  // Just the number is kept. WaitForYesNoResult finds the variable from it when the answer comes.
  ctx->registers[0] = number;
  FrontierScriptContext_Pause(ctx, WaitForYesNoResult);
  return TRUE;
}

BOOL FrontierScrCmd_BufferItemName(FrontierScriptContext *ctx) { return BufferValue(ctx, StringTemplate_SetItemName); }

// The field is made as wide as the number's own digit count, so a short number is not padded out.
BOOL FrontierScrCmd_BufferNumber(FrontierScriptContext *ctx) {
  const u8 slot = FrontierScriptContext_ReadByte(ctx);
  const u16 number = FrontierScriptContext_GetVar(ctx);
  if (!ctx->overrun)
    StringTemplate_SetNumber(Template(ctx), slot, number, GetNumberDigitCount(number), PADDING_SPACES, DIGIT_STYLE);
  return FALSE;
}

BOOL FrontierScrCmd_BufferPlayerName(FrontierScriptContext *ctx) {
  const u8 slot = FrontierScriptContext_ReadByte(ctx);
  SaveData *save = Save(ctx);
  // Without save data the slot is left unchanged and the script goes on.
  if (!ctx->overrun && save)
    StringTemplate_SetPlayerName(Template(ctx), slot, (const TrainerInfo *)SaveData_GetTrainerInfo(save));
  return FALSE;
}

// The partner's name needs nothing from the script but the slot. It comes from the frontier
// itself.
BOOL FrontierScrCmd_BufferPartnerName(FrontierScriptContext *ctx) {
  const u8 slot = FrontierScriptContext_ReadByte(ctx);
  if (!ctx->overrun) BattleFrontier_SetPartnerInStrTemplate(Template(ctx), slot);
  return FALSE;
}

BOOL FrontierScrCmd_BufferMoveName(FrontierScriptContext *ctx) { return BufferValue(ctx, StringTemplate_SetMoveName); }

BOOL FrontierScrCmd_BufferSpeciesName(FrontierScriptContext *ctx) {
  const u8 slot = FrontierScriptContext_ReadByte(ctx);
  const u16 species = FrontierScriptContext_GetVar(ctx);
  // This half word and the byte after it are not used, but they must be read. The operands take 6
  // bytes, and leaving these 3 would make Run take them for the next opcode.
  FrontierScriptContext_ReadHalfWord(ctx);
  FrontierScriptContext_ReadByte(ctx);
  if (ctx->overrun) return FALSE;
  if (String *name = GetSpeciesNameString(species, ctx->manager->heapId)) {
    StringTemplate_SetString(Template(ctx), slot, name);
    // The name was made for this command, which therefore frees it once the slot is set.
    String_Free(name);
  }
  return FALSE;
}

BOOL FrontierScrCmd_BufferTypeName(FrontierScriptContext *ctx) { return BufferValue(ctx, StringTemplate_SetVoskelTypeName); }

BOOL FrontierScrCmd_BufferRivalName(FrontierScriptContext *ctx) {
  const u8 slot = FrontierScriptContext_ReadByte(ctx);
  SaveData *save = Save(ctx);
  if (!ctx->overrun && save) StringTemplate_SetRivalName(Template(ctx), slot, save);
  return FALSE;
}

// Must come between the command that makes the menu and the one that shows it, since showing puts
// the script to sleep. The side byte is passed on unchanged.
BOOL FrontierScrCmd_SetMenuXOriginSide(FrontierScriptContext *ctx) {
  const u8 side = FrontierScriptContext_ReadByte(ctx);
  if (FrontierMenuManager *menu = Building(ctx)) FrontierMenuManager_SetHorizontalAnchor(menu, side);
  return TRUE;
}

BOOL FrontierScrCmd_SetMenuYOriginSide(FrontierScriptContext *ctx) {
  const u8 side = FrontierScriptContext_ReadByte(ctx);
  // A side of 1 gives a true anchor flag, and every other value gives false.
  if (FrontierMenuManager *menu = Building(ctx)) FrontierMenuManager_SetVerticalAnchor(menu, side == 1);
  return TRUE;
}

}  // namespace QZ_NS
