// The menu commands: the yes/no box and the text and list menus a script
// builds entry by entry, each answer landing in a script variable. Member 0
// holds at most one menu from its create to its answer; a show without a
// create, a create over a live menu or a result without storage does
// nothing but say so.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/currency_windows.h"
#include "f/field_menu.h"
#include "f/field_system.h"
#include "f/menu.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Holds the place and size of the yes/no box; ScrCmd_ShowYesNoMenu passes its address on, and the
// "u8*6,u16" layout below must match the fields of WindowTemplate.
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "scrcmd_menu_sYesNoWindowTemplate", sYesNoWindowTemplate, "u8*6,u16")

namespace {

// The frame tile and palette are used twice, once to load the frame's graphics and once to build
// the menu. Both calls must get the same numbers, or the box would be drawn from tiles that were
// not loaded for it.
enum : u32 {
  YES_NO_LAYER = 3,
  YES_NO_FRAME_TILE = 985,
  YES_NO_FRAME_PALETTE = 11,
  MENU_HEAP = HEAP_FIELD,
};

// Gives the address of the slot and not the menu, so callers can fill and clear it. The slot
// itself may be missing, which is why callers test the outer pointer before the inner one.
FieldMenuManager **MenuMember(ScriptContext *context) {
  return (FieldMenuManager **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_MENU);
}

// Writes the line and nothing else; the caller still has to return by itself.
void Refused(ScriptContext *context, const char *what) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: %s; nothing done\n", context->scriptId, what);
}

// The menu being built, or null with a line.
FieldMenuManager *Built(ScriptContext *context) {
  // Covers both a missing slot and an empty one, so a caller needs a single null test.
  FieldMenuManager **menu = MenuMember(context);
  if (menu && *menu) return *menu;
  Refused(context, "a menu used before it was created");
  return nullptr;
}

// u8 x, u8 y, u8 cursor, u8 cancellable, varid result: a menu into member
// 0 over the common bank (global) or the script's own.
BOOL InitMenu(ScriptContext *context, bool global, bool list) {
  // The five operands are read before anything can be refused, so a refused create still leaves
  // the script at its next command.
  const u8 x = ScriptContext_ReadByte(context);
  const u8 y = ScriptContext_ReadByte(context);
  const u8 cursor = ScriptContext_ReadByte(context);
  const u8 cancellable = ScriptContext_ReadByte(context);
  const u16 resultId = ScriptContext_ReadHalfWord(context);
  FieldMenuManager **menu = MenuMember(context);
  u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, resultId);
  // Must come before the slot is written: overwriting it would lose the only pointer kept here to
  // the live menu.
  if (!menu || *menu) {
    Refused(context, "a menu created over a live one");
    return TRUE;
  }
  // The menu reports through this variable and ResumeOnMenuSelection polls it, so without storage
  // there would be no answer to wait for.
  if (!result) {
    Refused(context, "a menu's result variable without storage");
    return TRUE;
  }
  // The template is optional: a missing slot passes null on and does not stop the menu from being
  // created.
  StringTemplate **strTemplate =
      (StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  // A null loader is how the common bank is asked for. In the call below only the lowest bit of
  // `cancellable` counts: 3 allows a cancel, 2 does not.
  MessageLoader *loader = global ? nullptr : context->loader;
  *menu = (list ? FieldMenuManager_New2 : FieldMenuManager_New)(context->fieldSystem, x, y, cursor, cancellable & 1,
                                                              result, strTemplate ? *strTemplate : nullptr, nullptr,
                                                              loader);
  // Member 0 forgets the menu once it answers and frees itself.
  if (*menu) (*menu)->owner = menu;
  // Keeps the variable's id for ResumeOnMenuSelection, which looks the pointer up again on each
  // check. data[0] must stay untouched from here until the answer; the yes/no box and the timed
  // key wait use the same field.
  context->data[0] = resultId;
  return TRUE;
}

// The answer is in once the result no longer reads "building"; the menu
// freed itself then.
BOOL ResumeOnMenuSelection(ScriptContext *context) {
  const u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  // A variable without storage counts as answered, so the script cannot hang on it. The menu
  // writes any other value than FIELD_MENU_BUILDING when the player has chosen.
  if (result && *result == FIELD_MENU_BUILDING) return FALSE;
  // Clearing the member here as well lets the next create pass its live menu test.
  if (FieldMenuManager **menu = MenuMember(context)) *menu = nullptr;
  return TRUE;
}

// Shows the menu built with `show`, then waits for its answer.
template <typename Show>
BOOL ShowAndWait(ScriptContext *context, Show show) {
  // Without a menu no wait is set up, since nothing would then change the result; the script
  // simply goes on.
  FieldMenuManager *menu = Built(context);
  if (!menu) return FALSE;
  // The callable runs at once, within this call, and only the wait below outlasts it, so a lambda
  // may hold operands read by the command.
  show(menu);
  ScriptContext_Pause(context, ResumeOnMenuSelection);
  return TRUE;
}

// The yes/no box has a slot apart from the built menus, yet both keep their result id in data[0].
Menu **YesNoMember(ScriptContext *context) {
  return (Menu **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_YES_NO_MENU);
}

}  // namespace

// Yes answers 0; no or a cancel 1.
BOOL ScriptContext_WaitForYesNoResult(ScriptContext *context) {
  Menu **menu = YesNoMember(context);
  // With no box there is nothing to answer: the wait ends and the result variable keeps its old
  // value.
  if (!menu || !*menu) return TRUE;
  // The cursor is read before the input is handled, while the menu is certain to exist; after an
  // answer the pointer is dropped.
  RodeReved4_YesNo(Menu_GetCursorPos(*menu));
  const s32 answer = Menu_ProcessInputAndHandleExit(*menu, MENU_HEAP);
  if (answer == MENU_NOTHING_CHOSEN) return FALSE;
  // Replaces the last cursor position passed on with -1, so a row is reported only while the
  // question is open.
  RodeReved4_YesNo(-1);
  *menu = nullptr;
  // Any answer other than 0 is folded into 1, so scripts need not tell a refusal from a cancel.
  // The variable is written on the answering pass only; until then it keeps what it held.
  if (u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, (u16)context->data[0])) *result = answer == 0 ? 0 : 1;
  return TRUE;
}

// Sets no wait of its own and returns FALSE after the call.
BOOL ScrCmd_ShowStartMenu(ScriptContext *context) {
  FieldSystem_ShowStartMenu(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_ShowYesNoMenu(ScriptContext *context) {
  // Read ahead of the refusal for the script's position, but stored in data[0] only afterwards, so
  // a refused command leaves the live box's variable id alone.
  const u16 resultId = ScriptContext_ReadHalfWord(context);
  Menu **menu = YesNoMember(context);
  if (!menu || *menu) {
    Refused(context, "a yes/no menu opened over a live one");
    return FALSE;
  }
  // The frame's graphics go in first, at the tile and palette the menu is then told to use.
  LoadStandardWindowGraphics(context->fieldSystem->bgConfig, YES_NO_LAYER, YES_NO_FRAME_TILE, YES_NO_FRAME_PALETTE, 0,
                             MENU_HEAP);
  *menu = Menu_MakeYesNoChoice(context->fieldSystem->bgConfig, &sYesNoWindowTemplate, YES_NO_FRAME_TILE,
                               YES_NO_FRAME_PALETTE, MENU_HEAP);
  // WaitForYesNoResult takes the id from here, so it must be in place before the first check.
  context->data[0] = resultId;
  ScriptContext_Pause(context, ScriptContext_WaitForYesNoResult);
  return TRUE;
}

// In this and the next three commands the first flag picks the common bank over the script's own
// and the second picks the list constructor, FieldMenuManager_New2, over the plain one.
BOOL ScrCmd_InitGlobalTextMenu(ScriptContext *context) { return InitMenu(context, true, false); }

BOOL ScrCmd_InitLocalTextMenu(ScriptContext *context) { return InitMenu(context, false, false); }

BOOL ScrCmd_InitGlobalTextListMenu(ScriptContext *context) { return InitMenu(context, true, true); }

BOOL ScrCmd_InitLocalTextListMenu(ScriptContext *context) { return InitMenu(context, false, true); }

BOOL ScrCmd_AddMenuEntryImm(ScriptContext *context) {
  // Message and value are bytes in the script itself, so neither can go above 255;
  // ScrCmd_AddMenuEntry is the form that resolves variables and keeps all 16 bits.
  const u8 message = ScriptContext_ReadByte(context);
  const u8 value = ScriptContext_ReadByte(context);
  // The operands are already read, so an entry without a menu is skipped and the script stays in
  // step.
  if (FieldMenuManager *menu = Built(context)) FieldMenuManager_AddMenuEntry(menu, message, value);
  return FALSE;
}

BOOL ScrCmd_AddMenuEntry(ScriptContext *context) {
  const u16 message = ScriptContext_GetVar(context);
  const u16 value = ScriptContext_GetVar(context);
  if (FieldMenuManager *menu = Built(context)) FieldMenuManager_AddMenuEntry(menu, message, value);
  return FALSE;
}

BOOL ScrCmd_AddListMenuEntry(ScriptContext *context) {
  // All three values are cut to a byte, unlike in ScrCmd_AddMenuEntry: a message of 300 becomes 44
  // here and stays 300 there.
  const u8 message = (u8)ScriptContext_GetVar(context);
  const u8 alternative = (u8)ScriptContext_GetVar(context);
  const u8 value = (u8)ScriptContext_GetVar(context);
  if (FieldMenuManager *menu = Built(context)) FieldMenuManager_AddListMenuEntry(menu, message, alternative, value);
  return FALSE;
}

BOOL ScrCmd_ShowMenu(ScriptContext *context) {
  return ShowAndWait(context, [](FieldMenuManager *m) { FieldMenuManager_ShowSingleColumnMenu(m); });
}

BOOL ScrCmd_ShowMenuMultiColumn(ScriptContext *context) {
  // The operand is taken before ShowAndWait, which may return early when no menu exists.
  const u8 columns = ScriptContext_ReadByte(context);
  return ShowAndWait(context, [columns](FieldMenuManager *m) { FieldMenuManager_ShowMultiColumnMenu(m, columns); });
}

BOOL ScrCmd_ShowListMenu(ScriptContext *context) {
  return ShowAndWait(context, [](FieldMenuManager *m) { FieldMenuManager_ShowListMenu(m); });
}

BOOL ScrCmd_ShowListMenuSetWidth(ScriptContext *context) {
  const u16 width = ScriptContext_GetVar(context);
  return ShowAndWait(context, [width](FieldMenuManager *m) { FieldMenuManager_ShowListMenuWithWidth(m, width); });
}

BOOL ScrCmd_ShowListMenuRememberCursor(ScriptContext *context) {
  // The menu is handed the variables' addresses and not their values. The lambda captures the
  // pointers themselves by value.
  u16 *listPos = ScriptContext_GetVarPointer(context);
  u16 *cursorPos = ScriptContext_GetVarPointer(context);
  return ShowAndWait(context, [=](FieldMenuManager *m) {
    FieldMenuManager_ShowListMenuWithCursorPosition(m, listPos, cursorPos);
  });
}

BOOL ScrCmd_SetMenuXOriginSide(ScriptContext *context) {
  const u8 side = ScriptContext_ReadByte(context);
  // Needs a menu that exists, so it belongs between the create and the show; once shown, the
  // script is waiting for the answer.
  if (FieldMenuManager *menu = Built(context)) FieldMenuManager_SetHorizontalAnchor(menu, side);
  return TRUE;
}

BOOL ScrCmd_SetMenuYOriginSide(ScriptContext *context) {
  const u8 side = ScriptContext_ReadByte(context);
  if (FieldMenuManager *menu = Built(context)) FieldMenuManager_SetVerticalAnchor(menu, side);
  return TRUE;
}

BOOL ScrCmd_GetFloorsAbove(ScriptContext *context) {
  u16 *floors = ScriptContext_GetVarPointer(context);
  // Works from the map of the special location in the save and not from the map the player stands
  // on, so that location has to be set before the script asks.
  const Location *special =
      FieldOverworldState_GetSpecialLocation(SaveData_GetFieldOverworldState(context->fieldSystem->saveData));
  if (floors) *floors = FieldMenu_GetFloorsAbove((u32)special->mapId);
  return FALSE;
}

// The window closes itself once the floor variable reads its close value.
BOOL ScrCmd_ShowCurrentFloor(ScriptContext *context) {
  const u8 x = ScriptContext_ReadByte(context);
  const u8 y = ScriptContext_ReadByte(context);
  u16 *floor = ScriptContext_GetVarPointer(context);
  // This operand has no use here but must be consumed to reach the next command.
  ScriptContext_GetVar(context);
  StringTemplate **strTemplate =
      (StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  // The window gets the address of the floor variable, so later writes by the script can reach it.
  // The command sets no wait, and the script runs on with the window open.
  FieldMenu_ShowCurrentFloorWindow(context->fieldSystem, x, y, floor, strTemplate ? *strTemplate : nullptr);
  return FALSE;
}

}  // namespace QZ_NS
