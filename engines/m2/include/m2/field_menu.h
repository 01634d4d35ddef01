// The field menu's and the shortcut button's side of the application calls:
// which application a menu button or a registered item opens, whether the
// player may use it here, and what the menu shows when the chain ends.
#pragma once
#include "base/qz_types.h"
#include "m2/field_proc_link.h"

namespace QZ_NS {

enum : u32 {
  FIELD_MENU_BUTTONS = 9,
  SHORTCUT_KIND_RIBBON_STATUS = 11,
  SUBSCREEN_RETURN_BUTTON = 3,
  SUBSCREEN_RETURN_CLOSED = 4,
  SUBSCREEN_MODE_MENU = 1,
  FIELD_MENU_SCRIPT = 10753,
  ITEM_USE_BLOCK_SCRIPT = 2006,
  SHORTCUT_POPUP_CHOSEN = 1,
  SHORTCUT_POPUP_CANCELLED = 2,
};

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

// The shortcut button's work: the request of its chain lives on heap 4.
struct ShortcutMenu;
struct ShortcutWork {
  GameEvent *event;
  GameSystem *system;
  Field *field;
  ShortcutMenu *popup;
  FieldProcLinkParam *request;
  s32 heapId;
  s32 noneLeft;
  s32 subStep;
  s8 blockCode;
};
static_assert(sizeof(ShortcutWork) == 56 && offsetof(ShortcutWork, blockCode) == 52, "the shortcut work");

GameEvent *EventFieldMenu_Create(GameSystem *system, Field *field, HeapID heap);
GameEvent *EventFieldMenu_CreateUnionRoom(GameSystem *system, Field *field, HeapID heap);
BOOL EventFieldMenu_Callback(GameEvent *event, int *seq, void *work);
GameEvent *CallYButtonShortcutMenu(GameSystem *system, Field *field, HeapID heap);
BOOL EventShortcutCallDirect_Callback(GameEvent *event, int *seq, void *work);
BOOL EventShortcutChoicePopup_Callback(GameEvent *event, int *seq, void *work);
void ShortcutMenu_Open(u32 mode, ShortcutWork *work);
BOOL ShortcutMenu_Close(ShortcutWork *work);
BOOL ShortcutMenu_CanRetry(FieldProcLinkParam *request, void *work);
BOOL ShortcutMenu_CanLeaveField(FieldProcLinkParam *request, void *work);
void EventFieldItemUseBlock_Call(GameEvent *event, GameSystem *system, u32 kind, s32 code);
GameEvent *EventFieldItemUseBlock_Create(GameSystem *system, u32 a, u32 b);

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
// The kind of field menu a zone shows: 1 the link rooms, 4 the pleasure
// boat, 5 a forced season sync, 2, 3 and 6 the early and tower menus, else 0.
u32 FieldMenu_GetMenuType(GameData *gd, EventWork *work, u32 zone);

// ---- services of other units these call
BOOL GameData_IsForceSeasonSync(GameData *gd);
struct FieldSubscreen;
struct FldActSys;
struct MsgBGPrinter;
void FieldSubscreen_SetMenuSelectedButton(FieldSubscreen *subscreen, s32 button);
s32 FieldSubscreen_GetMenuSelectedButton(FieldSubscreen *subscreen);
BOOL FieldSubscreen_IsReady(FieldSubscreen *subscreen);
u32 FieldSubscreen_GetScreenID(FieldSubscreen *subscreen);
void FieldSubscreen_ReqChange(FieldSubscreen *subscreen, u32 mode);
u32 FieldSubscreen_GetIDForChange(FieldSubscreen *subscreen, u32 mode);
u32 FieldSubscreen_GetReturnSubscreen(FieldSubscreen *subscreen);
void FieldSubscreen_ResetReturnSubscreen(FieldSubscreen *subscreen);
FieldSubscreen *Field_GetSubscreen(Field *field);
FldActSys *Field_GetActorSystem(Field *field);
HeapID Field_GetHeapID(Field *field);
MsgBGPrinter *Field_GetMsgBGSys(Field *field);
void DisableAllActorsMovement(FldActSys *actors);
void EnableAllActorsMovement(FldActSys *actors);
GameEvent *EventFieldMenuReturn_Create(GameSystem *system, Field *field, s32 mode);
ShortcutMenu *ShortcutMenu_Create(GameData *gd, u32 mode, u8 *cursor, u32 a, u32 b);
void ShortcutMenu_Delete(ShortcutMenu *menu);
void ShortcutMenu_Start(ShortcutMenu *menu);
void ShortcutMenu_Main(ShortcutMenu *menu);
BOOL ShortcutMenu_IsWaitingInput(ShortcutMenu *menu);
u32 ShortcutMenu_GetResult(ShortcutMenu *menu, u32 *kind);
void ShortcutMenu_RequestClose(ShortcutMenu *menu);
BOOL ShortcutMenu_RunPrint(ShortcutMenu *menu);
void MsgBGPrinter_ReleaseBg(MsgBGPrinter *printer);
void MsgBGPrinter_SetupBgSingle(MsgBGPrinter *printer);

} // namespace QZ_NS
