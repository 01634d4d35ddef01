// A script run's environment: what its up to three contexts share, found by
// attribute id through the field system's running task, and the field task
// that runs the contexts each frame until the last has ended.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/message_format.h"
#include "e/player_avatar.h"
#include "e/script.h"
#include "e/script_menu.h"
#include "e/value_windows.h"
#include "e/services.h"
#include "e/start_menu.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/window.h"

namespace QZ_NS {

namespace {
// Builds one zeroed record per script run and hands it to Task_RunScripts as the task's
// environment, through a new task, a call or a jump. The task's first pass creates context 0, the
// message format and two strings; passes then run the contexts' commands until activeContexts is
// zero, when the record and what it still holds are freed. Other code reaches the record by
// attribute id through FieldSysGetAttrAddr, which recognises it by its magic. Setup comes before
// the hand-over, because the first pass reads scriptNumber from the record.
enum : u32 {
  FORMAT_SLOTS = 8,
  FORMAT_SLOT_LENGTH = 64,
  TEXT_LENGTH = 1024,
  HIDDEN_ITEM_SCRIPTS_FIRST = 8000,
  HIDDEN_ITEM_SCRIPTS_LAST = 8799,
};

// Takes the environment directly because setup runs before the record belongs to a task, when
// FieldSysGetAttrAddr could not find it yet.
u16 *SpecialVar(ScriptEnvironment *env, u16 var) {
  return static_cast<u16 *>(FieldSysGetAttrAddrInternal(env, (u16)(var - VAR_SPECIAL_x8000 + SCRIPTENV_SPECIAL_VAR_0)));
}

void *TrainerAttr(EngagedTrainer &t, u16 field) {
  switch (field) {
  case TRAINER_ATTR_DISTANCE: return &t.distance;
  case TRAINER_ATTR_DIRECTION: return &t.direction;
  case TRAINER_ATTR_SCRIPT: return &t.scriptNumber;
  case TRAINER_ATTR_NUMBER: return &t.trainerNumber;
  case TRAINER_ATTR_KIND: return &t.kind;
  case TRAINER_ATTR_OBJECT: return &t.object;
  default: return &t.approachTask;
  }
}

// The caller owns the returned record until a task takes it over; null means the allocation failed
// and nothing was set up.
ScriptEnvironment *NewRun(FieldSystem *fs, u16 scriptNumber, MapObject *object, u16 *resultDest) {
  ScriptEnvironment *env = ScriptEnvironment_New();
  if (env) SetupScriptEngine(fs, env, scriptNumber, object, resultDest);
  return env;
}
} // namespace

ScriptEnvironment *ScriptEnvironment_New(void) {
  auto *env = static_cast<ScriptEnvironment *>(Heap_Alloc(HEAP_FIELD, sizeof(ScriptEnvironment)));
  if (!env) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: no memory for a script run's environment; the run does not start\n");
    return nullptr;
  }
  // Zeroing gives runState 0, empty context slots and null pointers, which the first pass and the
  // final cleanup of Task_RunScripts test for. The magic must be written after it.
  std::memset(env, 0, sizeof(*env));
  env->magic = SCRIPT_ENV_MAGIC;
  return env;
}

void SetupScriptEngine(FieldSystem *fs, ScriptEnvironment *env, u16 scriptNumber, MapObject *object, u16 *resultDest) {
  RodeReved4_ScriptStart(scriptNumber);
  // Without a player avatar the facing is stored as 0.
  env->facing = fs->playerAvatar ? PlayerAvatar_GetFacingDirection(fs->playerAvatar) : 0;
  env->lastTalked = object;
  env->scriptNumber = scriptNumber;
  env->resultDest = resultDest;
  if (object) *SpecialVar(env, VAR_SPECIAL_LAST_TALKED) = (u16)MapObject_GetID(object);
  // Both ends count as hidden items: 8000 and 8799 fetch the item's parameters, 8800 does not.
  if (scriptNumber >= HIDDEN_ITEM_SCRIPTS_FIRST && scriptNumber <= HIDDEN_ITEM_SCRIPTS_LAST)
    GetHiddenItemParams(env, scriptNumber);
}

// Returns null both when memory runs out and when no task could be created; in either case no run
// is left behind.
TaskManager *StartMapSceneScript(FieldSystem *fs, u16 scriptNumber, MapObject *object) {
  ScriptEnvironment *env = NewRun(fs, scriptNumber, object, nullptr);
  if (!env) return nullptr;
  TaskManager *task = FieldSystem_CreateTask(fs, Task_RunScripts, env);
  if (!task) {
    // Another task runs: the run is dropped whole.
    env->magic = 0;
    // Freeing the record is enough for its format and strings, as these are not created before the
    // task's first pass.
    Heap_Free(env);
  }
  return task;
}

// If the record cannot be allocated, the calling task simply goes on and resultDest is not written
// here.
void QueueScript(TaskManager *task, u16 scriptNumber, MapObject *object, u16 *resultDest) {
  if (ScriptEnvironment *env = NewRun(TaskManager_GetFieldSystem(task), scriptNumber, object, resultDest))
    TaskManager_Call(task, Task_RunScripts, env);
}

// Passes no result destination, so the script finds a null one in its environment.
void StartScriptFromMenu(TaskManager *task, u16 scriptNumber, MapObject *object) {
  if (ScriptEnvironment *env = NewRun(TaskManager_GetFieldSystem(task), scriptNumber, object, nullptr))
    TaskManager_Jump(task, Task_RunScripts, env);
}

BOOL Task_RunScripts(TaskManager *task) {
  auto *env = static_cast<ScriptEnvironment *>(TaskManager_GetEnvironment(task));
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  switch (env->runState) {
  case 0:
    env->contexts[0] = CreateScriptContext(fs, env->scriptNumber);
    // If the context could not be created the count stays 0, and the run goes through the cleanup
    // below in this same pass.
    env->activeContexts = env->contexts[0] ? 1 : 0;
    env->format = MessageFormat_New_Custom(FORMAT_SLOTS, FORMAT_SLOT_LENGTH, HEAP_FIELD);
    env->text = String_New(TEXT_LENGTH, HEAP_FIELD);
    env->rawText = String_New(TEXT_LENGTH, HEAP_FIELD);
    env->runState = 1;
    // Leaves the switch but not the function, so the script's first commands run in the pass that
    // set it up.
    break;
  case 1: break;
  default: return FALSE;
  }
  // Slots are read live: a context that a command puts into a later slot runs in this pass, one
  // put into an earlier slot waits for the next.
  for (u32 slot = 0; slot < SCRIPT_ENV_CONTEXTS; slot++) {
    ScriptContext *context = env->contexts[slot];
    if (!context || RunScriptCommand(context) == TRUE) continue;
    DestroyScriptContext(context);
    env->contexts[slot] = nullptr;
    if (env->activeContexts == 0) QJX_AssertFail();
    else env->activeContexts--;
  }
  // The end is decided by the count, not by the slots, so whatever fills a slot must raise
  // activeContexts as well.
  if (env->activeContexts != 0) return FALSE;
  // Copied out now because the record holding it is freed before the call.
  void (*finish)(FieldSystem *) = env->finishCallback;
  // A run that ends with its message window up, or with a menu it never
  // showed, would leave their memory behind; the text stays on screen.
  if (WindowIsInUse(&env->window)) RemoveWindow(&env->window);
  // A menu that has a task is left alone here.
  if (auto *menu = static_cast<ScriptMenu *>(env->menu); menu && !menu->task) ov01_021EDF00(menu);
  // So would a value window still up; its text goes with it.
  if (env->moneyBox) MoneyBoxSys_Delete(static_cast<Window *>(env->moneyBox)), env->moneyBox = nullptr;
  if (env->format) MessageFormat_Delete(env->format);
  if (env->text) String_Delete(env->text);
  if (env->rawText) String_Delete(env->rawText);
  // The released block must not keep the mark that FieldSysGetAttrAddr takes for a running script.
  env->magic = 0;
  Heap_Free(env);
  // With a callback the task reports that it is not finished, although its environment is gone.
  // The callback therefore has to give the task something else to run, or the next pass would read
  // freed memory.
  if (finish) {
    finish(fs);
    return FALSE;
  }
  return TRUE;
}

// A task's environment can be of another type, so the magic is checked before an attribute is
// looked up. Callers must expect null.
void *FieldSysGetAttrAddr(FieldSystem *fs, u16 id) {
  auto *env = fs && fs->task ? static_cast<ScriptEnvironment *>(TaskManager_GetEnvironment(fs->task)) : nullptr;
  if (!env || env->magic != SCRIPT_ENV_MAGIC) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: script attribute %u asked for with no script running; none given\n", id);
    return nullptr;
  }
  return FieldSysGetAttrAddrInternal(env, id);
}

// Returns the address of the field, not its value, and the field's type depends on the id, so the
// caller must cast to the matching type. The address is good until Task_RunScripts frees the
// record.
void *FieldSysGetAttrAddrInternal(ScriptEnvironment *env, u16 id) {
  if (id >= SCRIPT_ATTRS) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: script attribute %u past the environment's 55; none given\n", id);
    return nullptr;
  }
  if (id >= SCRIPTENV_SPECIAL_VAR_0) return &env->specialVars[id - SCRIPTENV_SPECIAL_VAR_0];
  if (id >= SCRIPTENV_TRAINER_0 && id < SCRIPTENV_COIN_BOX) {
    // Trainer attributes lie in groups of seven: n = 9 gives trainer 9 / 7 = 1 and field 9 % 7 =
    // 2.
    const u16 n = (u16)(id - SCRIPTENV_TRAINER_0);
    return TrainerAttr(env->trainers[n / 7], (u16)(n % 7));
  }
  if (id >= SCRIPTENV_CONTEXT_0 && id < (u32)SCRIPTENV_CONTEXT_0 + SCRIPT_ENV_CONTEXTS)
    return &env->contexts[id - SCRIPTENV_CONTEXT_0];
  switch (id) {
  case SCRIPTENV_MENU: return &env->menu;
  case SCRIPTENV_WINDOW: return &env->window;
  case SCRIPTENV_YES_NO: return &env->yesNo;
  case SCRIPTENV_PRINTER_ID: return &env->printerId;
  case SCRIPTENV_MOVEMENTS: return &env->movements;
  case SCRIPTENV_STD_WAIT_MASK: return &env->stdWaitMask;
  case SCRIPTENV_WINDOW_OPEN: return &env->windowOpen;
  case SCRIPTENV_ACTIVE_CONTEXTS: return &env->activeContexts;
  case SCRIPTENV_SCRIPT: return &env->scriptNumber;
  case SCRIPTENV_FACING: return &env->facing;
  case SCRIPTENV_LAST_TALKED: return &env->lastTalked;
  case SCRIPTENV_CAMERA_TARGET: return &env->cameraTarget;
  case SCRIPTENV_RESULT_DEST: return &env->resultDest;
  case SCRIPTENV_FORMAT: return &env->format;
  case SCRIPTENV_TEXT: return &env->text;
  case SCRIPTENV_RAW_TEXT: return &env->rawText;
  case SCRIPTENV_WAITING_ICON: return &env->waitingIcon;
  case SCRIPTENV_APP_DATA: return &env->appData;
  case SCRIPTENV_WORK: return &env->work;
  case SCRIPTENV_UNUSED_22: return &env->unused22;
  case SCRIPTENV_RECORDING: return &env->recording;
  case SCRIPTENV_BATTLE_OUTCOME: return &env->battleOutcome;
  case SCRIPTENV_COIN_BOX: return &env->coinBox;
  case SCRIPTENV_MONEY_BOX: return &env->moneyBox;
  // An id below the limit that no case names ends up here, so a new attribute without its own case
  // would silently share saveStats.
  default: return &env->saveStats;
  }
}

void FieldSystem_SetEngagedTrainer(FieldSystem *fs, MapObject *object, u32 distance, u32 direction, u32 scriptNumber,
                                   u32 trainerNumber, u32 kind, u32 slot) {
  if (slot > 1) {
    QJX_AssertFail();
    return;
  }
  // Asks for field 0 of the slot's group and treats its address as the whole record, which holds
  // only while that field is the first member of EngagedTrainer. Slot 1 gives offset 7, hence
  // trainer 1, field 0.
  auto *t = static_cast<u32 *>(FieldSysGetAttrAddr(fs, (u16)(SCRIPTENV_TRAINER_0 + 7 * slot)));
  if (!t) return;
  EngagedTrainer *trainer = reinterpret_cast<EngagedTrainer *>(t);
  trainer->distance = distance;
  trainer->direction = direction;
  trainer->scriptNumber = scriptNumber;
  trainer->trainerNumber = trainerNumber;
  trainer->kind = kind;
  trainer->object = object;
}

// Nothing opens yet: Task_RunScripts calls the stored function once the last context has ended.
// The environment is looked up by hand because finishCallback has no attribute id.
void ScriptEnvironment_SetStartMenuOnEnd(FieldSystem *fs) {
  if (!FieldSystem_MapIsNotMysteryZone(fs)) return;
  auto *env = fs->task ? static_cast<ScriptEnvironment *>(TaskManager_GetEnvironment(fs->task)) : nullptr;
  if (!env || env->magic != SCRIPT_ENV_MAGIC) {
    QJX_AssertFail();
    return;
  }
  env->finishCallback = StartMenu_Reopen;
}

} // namespace QZ_NS
