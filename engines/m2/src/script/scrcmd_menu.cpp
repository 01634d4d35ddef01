// The yes/no question and the list menu commands: set-up, entries and the
// events that show them and wait for the answer.
#include "m2/field_script.h"
#include "m2/script_msg.h"
#include "m2/services.h"

namespace QZ_NS {

// Runs the yes/no question and the list menu as game events that a script starts and then waits
// for. A command reads its operands, creates an event whose work holds the script environment, and
// hands it to the script work; the event's callback then advances through its steps until it
// returns TRUE. A list menu is set up first, then filled entry by entry, then shown. In a reduced
// run the showing commands return at once without an event.
enum : u32 { YES_NO_RUNNING = 2, YES_ANSWER = 0, NO_ANSWER = 1 };

struct YesNoEventWork {
  FieldScriptEnv *env;
  // May be null; the answer is then dropped.
  u16 *result;
  ListMenuUI *menu;
};
// Three 8-byte pointers give 24, so this holds on 64-bit builds.
static_assert(sizeof(YesNoEventWork) == 24, "yes/no event work");

struct ListMenuEventWork {
  FieldScriptEnv *env;
  u32 flag;  // 1: X also ends the menu
};
// An 8-byte pointer and a 4-byte flag make 12, padded to 16 for the pointer's alignment.
static_assert(sizeof(ListMenuEventWork) == 16, "list menu event work");

BOOL ScrcmdMsgwin_YesNoEventMain(GameEvent *, int *step, void *data) {
  YesNoEventWork *w = (YesNoEventWork *)data;
  switch (*step) {
    case 0:
      FieldScriptEnv_SetWaitCounter(w->env, 1);
      *step = 1;
      // The counter is tested in the same call that set it, whereas the list menu event returns
      // first and tests it on its next call.
      [[fallthrough]];
    case 1:
      if (!FieldScriptEnv_UpdateWaitCounter(w->env)) return FALSE;
      w->menu = MsgBGPrinter_CreateYesNoMenu(FieldScriptEnv_GetMsgBGSys(w->env), 0);
      *step = 2;
      return FALSE;
    case 2: {
      const u32 answer = MsgBGPrinter_YesNoMenuMain(w->menu);
      if (answer == YES_NO_RUNNING) return FALSE;
      // Anything other than YES_ANSWER is stored as 1, so scripts see just 0 or 1.
      if (w->result) *w->result = answer == YES_ANSWER ? YES_ANSWER : NO_ANSWER;
      *step = 3;
      return FALSE;
    }
    default:
      // The menu is deleted one call after the answer was stored, and the event ends here.
      MsgBGPrinter_DeleteMenuFunc(w->menu);
      w->menu = nullptr;
      return TRUE;
  }
}

GameEvent *ScrcmdMsgwin_CreateYesNoEvent(GameSystem *gameSystem, FieldScriptEnv *env, u16 *result) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, ScrcmdMsgwin_YesNoEventMain, sizeof(YesNoEventWork));
  // The menu pointer is not set here because the callback fills it in before its first use.
  YesNoEventWork *w = (YesNoEventWork *)GameEvent_GetData(event);
  w->env = env;
  w->result = result;
  return event;
}

BOOL ListMenuEvent_Callback(GameEvent *, int *step, void *data) {
  ListMenuEventWork *w = (ListMenuEventWork *)data;
  switch (*step) {
    case 0:
      FieldScriptEnv_SetWaitCounter(w->env, 1);
      *step = 1;
      return FALSE;
    case 1:
      if (!FieldScriptEnv_UpdateWaitCounter(w->env)) return FALSE;
      FieldScriptEnv_ShowListMenu(w->env);
      *step = 2;
      return FALSE;
    default:
      // The step stays at 2, so this runs on each further call until the update reports the end.
      return w->flag ? FieldScriptEnv_UpdateListMenuEx(w->env) : FieldScriptEnv_UpdateListMenu(w->env);
  }
}

GameEvent *CreateListMenuCallEvent(GameSystem *gameSystem, FieldScriptEnv *env, u32 flag) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, ListMenuEvent_Callback, sizeof(ListMenuEventWork));
  ListMenuEventWork *w = (ListMenuEventWork *)GameEvent_GetData(event);
  w->env = env;
  w->flag = flag;
  return event;
}

// A run of a reduced level runs inside one call, with no event to wait in.
static BOOL CanWait(FieldScriptEnv *env) { return !FieldScriptEnv_IsReducedFeatureLevel(env); }

u32 Scrcmd_Menu_YesNoWin(VM *vm, FieldScriptEnv *env) {
  // Read before the CanWait test so that the script position moves past the operand even when no
  // question is asked; the variable is then left unwritten.
  u16 *result = ScriptReadVar(vm, env);
  if (!CanWait(env)) return 0;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                       ScrcmdMsgwin_CreateYesNoEvent(FieldScriptEnv_GetGameSystem(env), env, result));
  return 1;
}

// The set-up commands share their operands; the menu's text comes from
// file 410 or from the script's own file.
static u32 SetUpListMenu(VM *vm, FieldScriptEnv *env, u8 anchor, BOOL ownFile) {
  const u8 x = VM_Read8(vm);
  const u8 y = VM_Read8(vm);
  const u16 cursor = ScriptReadAny(vm, env);
  const u8 flags = VM_Read8(vm);
  u16 *result = ScriptReadVar(vm, env);
  QJL_WordSet *words = ScriptWork_GetWordSet(FieldScriptEnv_GetScriptWork(env));
  // Tested after the operands are read, so the next command still starts at the right place.
  if (words == nullptr) return 1;  // a run without text builds no menu
  // A null message data pointer stands for the common file; the anchored commands pass the
  // script's own data.
  InitListMenu(env, x, y, cursor, flags, anchor, result, words, ownFile ? GetFieldScriptMsgData(env) : nullptr);
  return 1;
}

u32 Scrcmd_Menu_ListMenuInitCommon(VM *vm, FieldScriptEnv *env) { return SetUpListMenu(vm, env, 0, FALSE); }
u32 Scrcmd_Menu_ListMenuAnchorTopLeft(VM *vm, FieldScriptEnv *env) { return SetUpListMenu(vm, env, 0, TRUE); }
u32 Scrcmd_Menu_ListMenuAnchorTopRight(VM *vm, FieldScriptEnv *env) { return SetUpListMenu(vm, env, 1, TRUE); }

u32 Scrcmd_Menu_ListMenuAdd(VM *vm, FieldScriptEnv *env) {
  // Label and description are plain 16-bit message numbers, while the value goes through
  // ScriptReadAny.
  const u16 label = VM_Read16(vm);
  const u16 description = VM_Read16(vm);
  const u16 value = ScriptReadAny(vm, env);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  AddItemToListMenu(env, label, description, value, ScriptWork_GetMainStrBuf(work), ScriptWork_GetAltStrBuf(work));
  return 0;
}

u32 Scrcmd_Menu_ListMenuShow(VM *, FieldScriptEnv *env) {
  if (!CanWait(env)) return 0;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                       CreateListMenuCallEvent(FieldScriptEnv_GetGameSystem(env), env, 0));
  return 1;
}

u32 Scrcmd_Menu_ListMenuShow2(VM *vm, FieldScriptEnv *env) { return Scrcmd_Menu_ListMenuShow(vm, env); }

} // namespace QZ_NS
