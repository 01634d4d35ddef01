// The Y button's shortcuts: one registered shortcut is used at once,
// several open a popup list that stays for further picks; a pick starts an
// application, a common field event, or the script that says it can't be
// used here.
#pragma once
#include "base/qz_types.h"
#include "m1/field_proc_link.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct GameEvent;
struct GSYS;
struct ShortcutMenu;

extern char shortcut_menu_sFileName[32];

enum : u32 { SHORTCUT_BLOCKED_SCRIPT = 2006, SHORTCUT_SCRIPT_HEAP = 21 };

struct ShortcutEventWork {
  GameEvent *event;
  GSYS *gsys;
  Field *field;
  ShortcutMenu *popup;
  FieldAppCallRequest *request;
  HeapID heapId;
  BOOL noneLeft;
  u32 closeState;
};

BOOL IsExistAnyYShortcut(GSYS *gsys);
GameEvent *CallYButtonShortcutMenu(GSYS *gsys, Field *field, HeapID heap);
int EventShortcutCallDirect_Callback(GameEvent *event, int *state, void *work);
int EventShortcutChoicePopup_Callback(GameEvent *event, int *state, void *work);
u32 ShortcutMenu_SetKeyItemID(FieldAppCallRequest *request, u32 id);
BOOL ShortcutMenu_GetActionFromKeyItem(u32 id, u32 *action, BOOL *notKeyItem);
BOOL CheckAnyRibbon(ShortcutEventWork *w);
void ShortcutMenu_Open(u32 mode, ShortcutEventWork *w);
BOOL ShortcutMenu_Close(ShortcutEventWork *w);
BOOL ShortcutMenu_CanLeaveField(void *data, FieldAppCallRequest *request);
BOOL ShortcutMenu_CanRetry(void *data, FieldAppCallRequest *request);
GameEvent *EventFieldItemUseBlock_Create(GSYS *gsys, u32 kind);

// The popup list and the field's message layer.
ShortcutMenu *ShortcutMenu_Create(GameData *gd, u32 mode, u8 cursor, u32 x, u32 y);
void ShortcutMenu_Start(ShortcutMenu *menu);
void ShortcutMenu_Main(ShortcutMenu *menu);
BOOL ShortcutMenu_IsWaitingInput(ShortcutMenu *menu);
u32 ShortcutMenu_GetResult(ShortcutMenu *menu, u32 *id);
void ShortcutMenu_RequestClose(ShortcutMenu *menu);
BOOL ShortcutMenu_RunPrint(ShortcutMenu *menu);
void ShortcutMenu_Delete(ShortcutMenu *menu);
void MsgBGPrinter_ReleaseBg(void *printer);
void MsgBGPrinter_SetupBgSingle(void *printer);

} // namespace QZ_NS
