// The field menu's and the shortcut button's side of the application calls:
// which application a menu button or a registered item opens, whether the
// player may use it here, and what the menu shows when the chain ends.
#pragma once
#include "base/qz_types.h"
#include "m2/field_proc_link.h"

namespace QZ_NS {

enum : u32 { FIELD_MENU_BUTTONS = 9, SHORTCUT_KIND_RIBBON_STATUS = 11 };

// The field menu's work: the request of its application chain follows the
// menu's own values.
struct FieldMenuWork {
  s32 heapId;
  GameEvent *event;
  GameSystem *system;
  Field *field;
  s32 button;
  s32 step;
  s32 returnMode;
  FieldProcLinkParam request;
};
static_assert(sizeof(FieldMenuWork) == 152 && offsetof(FieldMenuWork, request) == 48, "the field menu work");

s32 FieldMenu_GetAppId(u32 button);
BOOL FieldMenu_CanRetry(FieldProcLinkParam *request, void *work);
BOOL FieldMenu_CanLeaveField(FieldProcLinkParam *request, void *work);
BOOL FieldMenu_OnAppEnd(FieldProcLinkParam *request, void *work);
BOOL IsExistAnyYShortcut(GameSystem *system);
BOOL ShortcutMenu_SetKeyItemID(FieldProcLinkParam *request, u32 kind);
BOOL ShortcutMenu_GetActionFromKeyItem(u32 kind, u32 *action, BOOL *unlisted);
s8 ShortcutMenu_GetBlockCode(GameData *gd, void *perms, u32 kind);
void ShortcutMenu_GetRefusalArgs(GameData *gd, u32 kind, s32 code, u32 *a, u32 *b);
BOOL CheckAnyRibbon(VoskParty *party);

// ---- services of other units these call
BOOL GameData_IsForceSeasonSync(GameData *gd);
struct FieldSubscreen;
void FieldSubscreen_SetMenuSelectedButton(FieldSubscreen *subscreen, s32 button);

} // namespace QZ_NS
