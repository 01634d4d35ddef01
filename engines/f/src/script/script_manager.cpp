// The script manager: the field task that runs a script's two contexts a
// frame, and the environment every command works in (its members, the
// script variables and flags, the id ranges of script files and banks,
// trainers and hidden items, map init scripts).
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "f/field_menu.h"
#include "f/menu.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/script.h"
#include "f/services.h"
#include "f/start_menu.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/trainer_data.h"
#include "f/varc.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// Runs field scripts from start to end and resolves the variables, flags and ids their commands
// use. A start request makes a manager and hands it to a field task; the task's first call loads
// the script and creates the string buffers, later calls run up to two contexts in turn, and the
// last one frees everything. A script can also be run to its end at once, without a manager of its
// own. Saved variables live in the save and special variables in the manager, so the latter need a
// script task as the current task. Hidden items and trainers turn script ids into table indexes
// and flag numbers by fixed offsets.
enum : u32 {
  HIDDEN_ITEMS = 257,
  HIDDEN_ITEM_FLAG_FIRST = 730,
  TRAINER_FLAG_FIRST = 1360,
  DAILY_FLAG_FIRST = 2720,
  DAILY_FLAG_BYTES = 24,
  SAVED_VAR_END = 0x4120,
  SCRIPT_VAR_FIRST = 0x8000,
  GRAPHICS_VAR_FIRST = 0x4020,
  NEW_GAME_SCRIPT = 9600,
  MEADOW_MAP = 256,
  INIT_SCRIPT_RECORD = 5,
  INIT_SCRIPT_ENTRY = 6,
};

// The index field is the search key: a hidden item's script id less 8000. Records are found by it
// and not by their place in the array.
struct HiddenItem {
  u16 item;
  u8 quantity;
  u8 range;
  u16 unused;
  u16 index;
};
// The asset below is described as a u16, two bytes and two u16, which is 8 bytes. Padding or a new
// field would put the table and its description out of step.
static_assert(sizeof(HiddenItem) == 8, "a hidden item record's layout");
// The index counts from the first hidden item flag, and mapId is the map the item lies on; the
// daily reset compares it with the player's map.
struct IslandHiddenItem {
  u16 mapId;
  u16 index;
};

QZ_MACHDATA HiddenItem gHiddenItems[HIDDEN_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "script_manager_gHiddenItems", gHiddenItems, "u16,u8*2,u16*2")
QZ_MACHDATA static IslandHiddenItem sGaskholmHiddenItemFlags[4];
QZ_ASSET(QZ_GAME_CODE, "script_manager_sGaskholmHiddenItemFlags", sGaskholmHiddenItemFlags, "u16*2")
QZ_MACHDATA static u16 sRodikaeMeadowHiddenItemFlags[6];
QZ_ASSET(QZ_GAME_CODE, "script_manager_sRodikaeMeadowHiddenItemFlags", sRodikaeMeadowHiddenItemFlags, "u16")

namespace {

// The id ranges, tested from the top down: first id, file, bank.
struct ScriptRange {
  u16 first;
  u16 file;
  u16 bank;
};
// The first row whose first id is not above the script id wins, so rows must stay in descending
// order. The row at 8000 covers ids up to 8799 because 8800 has a row of its own above it.
constexpr ScriptRange kScriptRanges[] = {
    {10490, 499, 541}, {10450, 500, 16},  {10400, 400, 203}, {10300, 1051, 552}, {10200, 407, 379},
    {10150, 1116, 621}, {10100, 1115, 622}, {10000, 409, 381}, {9950, 411, 383},  {9900, 397, 213},
    {9800, 212, 217},  {9700, 422, 429},  {9600, 412, 213},  {9500, 501, 547},  {9400, 426, 432},
    {9300, 406, 374},  {9200, 423, 430},  {9100, 0, 11},     {9000, 213, 221},  {8970, 425, 7},
    {8950, 498, 539},  {8900, 424, 431},  {8800, 497, 538},  {8000, 408, 380},  {7000, 404, 369},
    {5000, 1114, 213}, {3000, 1114, 213}, {2800, 413, 397},  {2500, 1, 17},     {2000, 211, 213},
};

ScriptManager *ScriptManager_New(void) {
  ScriptManager *manager = (ScriptManager *)Heap_Alloc(HEAP_FIELD, sizeof(ScriptManager));
  if (!manager) return nullptr;
  // Zero is a working state: state 0 makes the task build its contexts and strings on its first
  // call, and null members are skipped when the manager is freed.
  std::memset(manager, 0, sizeof *manager);
  // The mark that tells a manager from another task environment. Member lookups refuse a block
  // without it.
  manager->magic = SCRIPT_MANAGER_MAGIC;
  return manager;
}

void ScriptManager_Init(FieldSystem *fieldSystem, ScriptManager *manager, u16 scriptId, MapObject *object,
                        u16 *resultSlot) {
  manager->playerDir = fieldSystem->playerAvatar ? (u32)PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar) : 0;
  manager->targetObject = object;
  manager->scriptId = scriptId;
  manager->returnScriptId = resultSlot;
  // Special variable 0x800D is slot 13 of the array and holds the local id of the object the
  // script was started on. Without an object it stays 0.
  if (object) manager->specialVars[0x800D - SCRIPT_VAR_FIRST] = (u16)MapObject_GetLocalID(object);
  // For a hidden item the item, quantity and flag are put into the first three special variables
  // now, so they are ready before the script's first command.
  if (scriptId >= 8000 && scriptId <= 8799) ScriptManager_SetHiddenItem(manager, scriptId);
}

// Gives back a filled manager, or null when the heap is full. A caller that cannot hand the
// manager to a task must free it.
ScriptManager *NewManager(FieldSystem *fieldSystem, u16 scriptId, MapObject *object, u16 *resultSlot) {
  ScriptManager *manager = ScriptManager_New();
  if (!manager) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for the manager of script %u; it does not run\n", scriptId);
    return nullptr;
  }
  ScriptManager_Init(fieldSystem, manager, scriptId, object, resultSlot);
  return manager;
}

void ScriptManager_Free(ScriptManager *manager) {
  // Once the mark is cleared the block no longer passes for a manager; this has to happen before
  // the memory goes back to the heap.
  manager->magic = 0;
  Heap_Free(manager);
}

// Returns the first record with this index, or null. The assert argument only decides whether a
// miss is also reported, so callers must test the result either way.
const HiddenItem *FindHiddenItem(u32 index, BOOL assert) {
  for (u32 i = 0; i < HIDDEN_ITEMS; i++)
    if (gHiddenItems[i].index == index) return &gHiddenItems[i];
  if (assert) ErrorHandling_AssertFail();
  return nullptr;
}

// Loads the script's file and bank and moves to its entry; the context is
// left stopped, with one line, when the entry or its target lies outside
// the file.
void ScriptContext_LoadAndStart(FieldSystem *fieldSystem, ScriptContext *context, u16 scriptId) {
  context->fieldSystem = fieldSystem;
  context->scriptId = scriptId;
  RodeReved4_ScriptStart(scriptId);
  ScriptLocation where = Script_Locate(scriptId);
  // Ids 1 to 1999 belong to the map the player is on, so their file and message bank come from its
  // header. Without a location map 0 is used.
  if (where.currentMap) {
    const u32 mapId = fieldSystem->location ? (u32)fieldSystem->location->mapId : 0;
    where.file = MapHeader_GetScriptsArchiveID(mapId);
    where.bank = MapHeader_GetMsgArchiveID(mapId);
  }
  context->fileId = where.file;
  // The size is asked for first, and a member without bytes is never read.
  const u32 size = VARC_GetMemberSizeByIndexPair(SCRIPTS_ARCHIVE, where.file);
  if (size > 0) context->scripts = (u8 *)VARC_AllocAndReadWholeMemberByIndexPair(SCRIPTS_ARCHIVE, where.file, HEAP_FIELD);
  // A failed read leaves the pointer null. Setting the size to 0 with it makes the entry check
  // below fail before anything is dereferenced.
  context->scriptsSize = context->scripts ? size : 0;
  // Created before the entry is checked, so a context whose script cannot start still holds a
  // loader; ScriptContext_Free releases it.
  context->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, SCRIPT_MESSAGES_ARCHIVE, where.bank, HEAP_FIELD);
  // A file opens with one 4-byte offset per script. Script index 3 has its offset at byte 12, so
  // the file must hold at least 16 bytes.
  const u32 entry = 4u * where.index;
  if (context->scriptsSize < entry + 4) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script file %u (%u bytes) has no script %u; script %u does not run\n",
                 where.file, context->scriptsSize, where.index, scriptId);
    return;
  }
  const u8 *word = context->scripts + entry;
  // Put together byte by byte, lowest first, so neither alignment nor the host's byte order
  // matters.
  const u32 offset = (u32)(word[0] | word[1] << 8 | word[2] << 16 | (u32)word[3] << 24);
  // The sum is made in 64 bits. In 32 bits, entry 0 with an offset of 0xFFFFFFFC would wrap to 0
  // and pass for the start of the file.
  if ((u64)entry + 4 + offset >= context->scriptsSize) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": script %u of file %u starts at %llu, past the file's %u bytes; script %u "
                 "does not run\n",
                 where.index, where.file, (unsigned long long)entry + 4 + offset, context->scriptsSize, scriptId);
    return;
  }
  // The offset counts from the end of its own entry: for index 1 the entry is at 4, and an offset
  // of 20 starts the script at byte 28.
  ScriptContext_Start(context, context->scripts + entry + 4 + offset);
  // The task is the field system's current one at load time. Commands that call another task go
  // through it.
  ScriptContext_SetTask(context, fieldSystem->task);
}

// Frees the contexts, strings and manager of a script task that ends.
void FreeEnvironment(ScriptManager *manager) {
  for (ScriptContext *&context : manager->contexts)
    if (context) {
      ScriptContext_Free(context);
      context = nullptr;
    }
  // A menu still up (never shown, or shown to a script stopped before its
  // answer) would outlive the script it answers into.
  if (FieldMenuManager *menu = (FieldMenuManager *)manager->menu) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: %s at its end\n", manager->scriptId,
                 menu->task ? "its menu still shown is closed" : "a menu built and never shown is freed");
    FieldMenuManager_Close(menu);
  }
  manager->menu = nullptr;
  // A yes/no menu frees itself once answered; a script stopped while it
  // waits (its last command cut short, say) takes it along.
  if (manager->yesNoMenu) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: its unanswered yes/no menu is freed at its end\n",
                 manager->scriptId);
    Menu_DestroyForExit((Menu *)manager->yesNoMenu, HEAP_FIELD);
    manager->yesNoMenu = nullptr;
  }
  if (manager->strTemplate) StringTemplate_Free(manager->strTemplate);
  if (manager->messageBuf) String_Free(manager->messageBuf);
  if (manager->tmpBuf) String_Free(manager->tmpBuf);
  // The manager goes last, because everything freed above is reached through its members.
  ScriptManager_Free(manager);
}

// Reads two bytes, lowest first, at any alignment. The caller must have checked that at + 1 lies
// inside the data.
u16 InitScriptWord(const u8 *bytes, u32 at) { return (u16)(bytes[at] | bytes[at + 1] << 8); }

}  // namespace

// Turns a script id into file, message bank and index within the file. Id 2503 falls in the row at
// 2500 and gives file 1, bank 17, index 3.
ScriptLocation Script_Locate(u16 scriptId) {
  for (const ScriptRange &r : kScriptRanges)
    if (scriptId >= r.first) return {r.file, r.bank, (u16)(scriptId - r.first), 0};
  // Ids below 2000 are numbered from 1, so id 1 is index 0. The zeros for file and bank are filled
  // in by the loader, which knows the current map.
  if (scriptId >= 1) return {0, 0, (u16)(scriptId - 1), 1};
  // Only id 0 gets here, and it has a fixed file and bank.
  return {402, 355, 0, 0};
}

// Starts a script as a new field task. It cannot be used from inside a running task;
// ScriptManager_Start calls the script from a task instead.
void ScriptManager_Set(FieldSystem *fieldSystem, u16 scriptId, MapObject *object) {
  ScriptManager *manager = NewManager(fieldSystem, scriptId, object, nullptr);
  if (!manager) return;
  if (!FieldSystem_CreateTask(fieldSystem, FieldTask_RunScript, manager)) {
    // A task runs already: the script is not started, its manager not kept.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u asked for while a field task runs; not started\n",
                 scriptId);
    ScriptManager_Free(manager);
  }
}

void ScriptManager_Start(FieldTask *task, u16 scriptId, MapObject *object, u16 *resultSlot) {
  ScriptManager *manager = NewManager(FieldTask_GetFieldSystem(task), scriptId, object, resultSlot);
  if (!manager) return;
  // The manager belongs to the called task once the call succeeds. If it fails nothing else refers
  // to the manager, so it is freed here.
  if (!FieldTask_InitCall(task, FieldTask_RunScript, manager)) ScriptManager_Free(manager);
}

void ScriptManager_Change(FieldTask *task, u16 scriptId, MapObject *object) {
  ScriptManager *manager = NewManager(FieldTask_GetFieldSystem(task), scriptId, object, nullptr);
  if (!manager) return;
  FieldTask_InitJump(task, FieldTask_RunScript, manager);
}

// Fills one of the two trainer records for the script that is running. A script task must be the
// current task, and an index above 1 is dropped without a report.
void ScriptManager_SetApproachingTrainer(FieldSystem *fieldSystem, MapObject *object, s32 sightDistance, s32 direction,
                                         u32 scriptId, u32 trainerId, u32 trainerType, u32 index) {
  ScriptManager *manager = FieldSystem_GetScriptManager(fieldSystem);
  if (!manager || index > 1) return;
  ScriptApproachingTrainer *t = &manager->trainers[index];
  t->sightDistance = (u32)sightDistance;
  t->direction = (u32)direction;
  t->scriptId = scriptId;
  t->trainerId = trainerId;
  t->trainerType = trainerType;
  t->object = object;
}

// Returns the address of the member, not its value, so the caller must cast to a pointer to that
// member's type and must not keep it after the script ends. A null or unmarked manager and an
// unknown id both assert and give null.
void *ScriptManager_GetMemberPtr(ScriptManager *manager, u32 id) {
  if (!manager || manager->magic != SCRIPT_MANAGER_MAGIC) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Special variables have consecutive ids, so the distance from the first is the array index.
  if (id >= SCRIPT_MANAGER_SPECIAL_VARS && id < SCRIPT_MANAGER_MEMBERS)
    return &manager->specialVars[id - SCRIPT_MANAGER_SPECIAL_VARS];
  // Each trainer takes seven consecutive ids. An id 9 past the first gives 9 / 7 = 1 and 9 % 7 =
  // 2, which is the second trainer's scriptId.
  if (id >= SCRIPT_MANAGER_TRAINER_0 && id < SCRIPT_MANAGER_COIN_WINDOW) {
    ScriptApproachingTrainer *t = &manager->trainers[(id - SCRIPT_MANAGER_TRAINER_0) / 7];
    switch ((id - SCRIPT_MANAGER_TRAINER_0) % 7) {
    case 0: return &t->sightDistance;
    case 1: return &t->direction;
    case 2: return &t->scriptId;
    case 3: return &t->trainerId;
    case 4: return &t->trainerType;
    case 5: return &t->object;
    default: return &t->task;
    }
  }
  switch (id) {
  case SCRIPT_MANAGER_MENU: return &manager->menu;
  case SCRIPT_MANAGER_WINDOW: return &manager->window;
  case SCRIPT_MANAGER_YES_NO_MENU: return &manager->yesNoMenu;
  case SCRIPT_MANAGER_PRINTER_ID: return &manager->printerId;
  case SCRIPT_MANAGER_MOVEMENT_COUNT: return &manager->movementCount;
  case SCRIPT_MANAGER_COMMON_SCRIPT_ACTIVE: return &manager->commonScriptActive;
  case SCRIPT_MANAGER_WINDOW_OPEN: return &manager->windowOpen;
  case SCRIPT_MANAGER_NUM_ACTIVE_CONTEXTS: return &manager->numActiveContexts;
  case SCRIPT_MANAGER_ACTIVE_SCRIPT_ID: return &manager->scriptId;
  case SCRIPT_MANAGER_PLAYER_DIR: return &manager->playerDir;
  case SCRIPT_MANAGER_TARGET_OBJECT: return &manager->targetObject;
  case SCRIPT_MANAGER_CAMERA_OBJECT: return &manager->cameraObject;
  case SCRIPT_MANAGER_RETURN_SCRIPT_ID: return &manager->returnScriptId;
  case SCRIPT_MANAGER_CONTEXT_0: return &manager->contexts[0];
  case SCRIPT_MANAGER_CONTEXT_1: return &manager->contexts[1];
  case SCRIPT_MANAGER_STR_TEMPLATE: return &manager->strTemplate;
  case SCRIPT_MANAGER_MESSAGE_BUF: return &manager->messageBuf;
  case SCRIPT_MANAGER_TMP_BUF: return &manager->tmpBuf;
  case SCRIPT_MANAGER_WAIT_ICON: return &manager->waitIcon;
  case SCRIPT_MANAGER_DATA_PTR: return &manager->dataPtr;
  case SCRIPT_MANAGER_FIELD_DATA: return &manager->fieldData;
  case SCRIPT_MANAGER_UNUSED: return &manager->unused;
  case SCRIPT_MANAGER_SAVE_TASK: return &manager->saveTask;
  case SCRIPT_MANAGER_BATTLE_RESULT: return &manager->battleResult;
  case SCRIPT_MANAGER_COIN_WINDOW: return &manager->coinWindow;
  case SCRIPT_MANAGER_MONEY_WINDOW: return &manager->moneyWindow;
  case SCRIPT_MANAGER_SAVE_INFO_WINDOW: return &manager->saveInfoWindow;
  default: ErrorHandling_AssertFail(); return nullptr;
  }
}

void FieldSystem_CloseScriptMenu(FieldSystem *fieldSystem) {
  // The script may lie under a task it has called, so the whole chain is walked and not just the
  // task on top.
  for (FieldTask *task = fieldSystem->task; task; task = task->prev) {
    // The function is compared before the environment is touched, because another task's
    // environment has a different layout.
    if (task->func != FieldTask_RunScript || !task->env) continue;
    ScriptManager *manager = (ScriptManager *)task->env;
    if (manager->magic != SCRIPT_MANAGER_MAGIC || !manager->menu) continue;
    auto *menu = (FieldMenuManager *)manager->menu;
    // A script waiting for the answer reads a cancel and goes on.
    if (menu->task && *menu->responseVar == FIELD_MENU_BUILDING) *menu->responseVar = FIELD_MENU_CANCELED;
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: its menu is closed with the field map\n",
                 manager->scriptId);
    FieldMenuManager_Close(menu);
  }
}

// Looks at the current task alone. While a script waits under a task it has called, this asserts
// and returns null, and the special variables cannot be reached by id.
ScriptManager *FieldSystem_GetScriptManager(FieldSystem *fieldSystem) {
  FieldTask *task = fieldSystem ? fieldSystem->task : nullptr;
  // Only a script task's environment is read as a manager.
  if (!task || task->func != FieldTask_RunScript || !task->env ||
      ((ScriptManager *)task->env)->magic != SCRIPT_MANAGER_MAGIC) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return (ScriptManager *)task->env;
}

void *FieldSystem_GetScriptMemberPtr(FieldSystem *fieldSystem, u32 id) {
  ScriptManager *manager = FieldSystem_GetScriptManager(fieldSystem);
  return manager ? ScriptManager_GetMemberPtr(manager, id) : nullptr;
}

// Called again until it returns TRUE, which ends the task. One call gives both contexts a turn and
// frees those that have finished.
BOOL FieldTask_RunScript(FieldTask *task) {
  ScriptManager *manager = (ScriptManager *)FieldTask_GetEnv(task);
  FieldSystem *fieldSystem = FieldTask_GetFieldSystem(task);
  // First call only. The strings are made after the script is loaded but before a context runs, so
  // the first command already finds them.
  if (manager->state == 0) {
    manager->contexts[0] = ScriptContext_CreateAndStart(fieldSystem, manager->scriptId);
    manager->numActiveContexts = manager->contexts[0] ? 1 : 0;
    manager->strTemplate = StringTemplate_New(8, 64, HEAP_FIELD);
    manager->messageBuf = String_Init(1024, HEAP_FIELD);
    manager->tmpBuf = String_Init(1024, HEAP_FIELD);
    manager->state = 1;
  }
  for (u32 slot = 0; slot < 2; slot++) {
    // The slot is read afresh on each pass, so a context that a command in slot 0 puts into slot 1
    // gets its first turn in this same call.
    ScriptContext *context = manager->contexts[slot];
    if (!context || ScriptContext_Run(context)) continue;
    ScriptContext_Free(context);
    manager->contexts[slot] = nullptr;
    // The count is unsigned, and taking one from 0 would wrap and keep the task alive for good.
    if (manager->numActiveContexts == 0) {
      ErrorHandling_AssertFail();
      continue;
    }
    manager->numActiveContexts--;
    // A common script that ends without its return releases its caller.
    if (slot == 1 && manager->commonScriptActive) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": a common script of script %u ended without returning; its caller "
                   "goes on\n", manager->scriptId);
      manager->commonScriptActive = 0;
    }
  }
  if (manager->numActiveContexts > 0) return FALSE;
  // The last command called a task (a battle, say) and its script was
  // stopped in the same run: the called task runs first, and may still
  // write into the manager.
  if (fieldSystem->task != task) return FALSE;
  // Copied out first, since the next line frees the manager that holds it.
  ScriptManagerEndFunc endFunc = manager->endFunc;
  FreeEnvironment(manager);
  if (endFunc) {
    endFunc(fieldSystem);
    // The environment is already freed here, so endFunc has to give the task something else to
    // run; another call of this function would read freed memory.
    return FALSE;
  }
  return TRUE;
}

// Null means there was no memory. A script that could not be found still gives a context, a
// stopped one, whose first run returns FALSE and so leads the caller to free it.
ScriptContext *ScriptContext_CreateAndStart(FieldSystem *fieldSystem, u16 scriptId) {
  ScriptContext *context = (ScriptContext *)Heap_Alloc(HEAP_FIELD, sizeof(ScriptContext));
  if (!context) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for script %u's context; it does not run\n", scriptId);
    return nullptr;
  }
  std::memset(context, 0, sizeof *context);
  // Must come before loading: it clears the script position and sets the stopped state, which
  // loading changes to running only when the entry is good.
  ScriptContext_Init(context, gFieldScriptCommands, gNumFieldScriptCommands);
  ScriptContext_LoadAndStart(fieldSystem, context, scriptId);
  return context;
}

// The context owns its message loader and its copy of the script file. Either may be null after a
// failed load.
void ScriptContext_Free(ScriptContext *context) {
  if (context->loader) MessageLoader_Free(context->loader);
  if (context->scripts) Heap_Free(context->scripts);
  Heap_Free(context);
}

// Runs a script to its end within this call. No manager is made, so special variables from 0x8000
// on resolve only if some script task is current.
void FieldSystem_RunScript(FieldSystem *fieldSystem, u16 scriptId) {
  ScriptContext *context = ScriptContext_CreateAndStart(fieldSystem, scriptId);
  if (!context) return;
  // The whole run is one budget: a wait here never ends.
  context->keepBudget = 1;
  context->budget = SCRIPT_RUN_BUDGET;
  while (ScriptContext_Run(context) == TRUE) {
  }
  ScriptContext_Free(context);
}

void FieldSystem_InitNewGameState(FieldSystem *fieldSystem) { FieldSystem_RunScript(fieldSystem, NEW_GAME_SCRIPT); }

// The menu does not open now. It is stored as the end function, so it opens after the running
// script has finished and its environment is freed.
void FieldSystem_ShowStartMenu(FieldSystem *fieldSystem) {
  if (FieldSystem_IsInValidLocation(fieldSystem) != 1) return;
  ScriptManager *manager = FieldSystem_GetScriptManager(fieldSystem);
  if (manager) manager->endFunc = StartMenu_OpenFromScript;
}

// Finds the map's init script of the given kind and runs it, returning TRUE if there was one. The
// data is a row of 5-byte records, ended by a kind of 0: a kind byte, then a script id for most
// kinds, or for kind 1 a 4-byte offset to a table of conditions.
BOOL FieldSystem_RunInitScript(FieldSystem *fieldSystem, u32 kind) {
  // A field without its map's data (none loaded yet) has no init script.
  if (!fieldSystem->mapHeaderData) return FALSE;
  const u8 *bytes = MapHeaderData_GetInitScriptBytes(fieldSystem);
  if (!bytes) return FALSE;
  const u32 size = MAP_INIT_SCRIPTS;
  // 0xFFFF stands for no script found.
  u16 script = 0xFFFF;
  // Records and the kind-1 table are read inside the bytes only.
  for (u32 at = 0; at + INIT_SCRIPT_RECORD <= size && bytes[at] != 0; at += INIT_SCRIPT_RECORD) {
    // Skips to the first record of the kind asked for. Later records of the same kind are not
    // looked at.
    if (bytes[at] != kind) continue;
    if (kind != 1) {
      script = InitScriptWord(bytes, at + 1);
      break;
    }
    // Counted from the end of this record: a record at 5 with an offset of 11 has its table at 5 +
    // 5 + 11 = 21. An offset of 0 means there is no table.
    const u32 offset = (u32)(bytes[at + 1] | bytes[at + 2] << 8 | bytes[at + 3] << 16 | (u32)bytes[at + 4] << 24);
    if (offset == 0) break;
    // Held in 64 bits so that a large offset cannot wrap back into the data and pass the bounds
    // test of the loop.
    const u64 table = (u64)at + INIT_SCRIPT_RECORD + offset;
    for (u64 e = table; e + INIT_SCRIPT_ENTRY <= size && bytes[e] != 0; e += INIT_SCRIPT_ENTRY) {
      const u16 var = InitScriptWord(bytes, (u32)e);
      if (var == 0) break;
      // An entry is a variable, a value and a script id, two bytes each. The value goes through
      // the same lookup, so it may be a plain number or another variable; the first entry whose
      // sides are equal wins.
      if (FieldSystem_TryGetVar(fieldSystem, var) ==
          FieldSystem_TryGetVar(fieldSystem, InitScriptWord(bytes, (u32)e + 2))) {
        script = InitScriptWord(bytes, (u32)e + 4);
        break;
      }
    }
    break;
  }
  if (script == 0xFFFF) return FALSE;
  // Kind 1 becomes a field task and may wait over many frames. The other kinds run to their end
  // here, before this function returns.
  if (kind == 1) ScriptManager_Set(fieldSystem, script, nullptr);
  else FieldSystem_RunScript(fieldSystem, script);
  return TRUE;
}

// Maps an id to its storage. Ids from VARS_FIRST to 0x411F are in the save, and those from 0x8000
// on in the running script's manager, so 0x8002 is specialVars[2]. Null means the id has no
// storage, and callers must test for it.
u16 *FieldSystem_GetVarPointer(FieldSystem *fieldSystem, u16 id) {
  if (id < VARS_FIRST) return nullptr;
  if (id < SAVED_VAR_END) return VarsFlags_GetVarAddress(SaveData_GetVarsFlags(fieldSystem->saveData), id);
  if (id >= SCRIPT_VAR_FIRST && id < (u32)SCRIPT_VAR_FIRST + (u32)SCRIPT_SPECIAL_VARS)
    return (u16 *)FieldSystem_GetScriptMemberPtr(fieldSystem, (u32)SCRIPT_MANAGER_SPECIAL_VARS + id - (u32)SCRIPT_VAR_FIRST);
  // Outside every store: the save layer is never asked.
  ErrorHandling_AssertFail();
  return nullptr;
}

// Lets one operand be a number or a variable: an id below VARS_FIRST is its own value. An id above
// that without storage also comes back as itself, not as 0.
u16 FieldSystem_TryGetVar(FieldSystem *fieldSystem, u16 id) {
  if (id < VARS_FIRST) return id;
  const u16 *var = FieldSystem_GetVarPointer(fieldSystem, id);
  return var ? *var : id;
}

// Sixteen consecutive variables, 0x4020 to 0x402F, hold graphics ids. Index 3 reads 0x4023, and an
// index above 15 asserts and gives 0.
u32 FieldSystem_GetGraphicsID(FieldSystem *fieldSystem, u32 index) {
  if (index > 15) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return FieldSystem_TryGetVar(fieldSystem, (u16)(GRAPHICS_VAR_FIRST + index));
}

BOOL FieldSystem_CheckFlag(FieldSystem *fieldSystem, u32 flag) {
  // Flag 0 always reads as clear. The upper test matters because callers add a base to a 16-bit
  // id: 1360 + 65000 is 66360, which cut to 16 bits would be flag 824.
  if (flag == 0 || flag > 0xFFFF) return FALSE;
  return VarsFlags_CheckFlag(SaveData_GetVarsFlags(fieldSystem->saveData), (u16)flag);
}

void FieldSystem_SetFlag(FieldSystem *fieldSystem, u32 flag) {
  // The same bounds as in FieldSystem_CheckFlag, so a flag that cannot be read is not written
  // either.
  if (flag == 0 || flag > 0xFFFF) return;
  VarsFlags_SetFlag(SaveData_GetVarsFlags(fieldSystem->saveData), (u16)flag);
}

void FieldSystem_ClearFlag(FieldSystem *fieldSystem, u32 flag) {
  if (flag == 0 || flag > 0xFFFF) return;
  VarsFlags_ClearFlag(SaveData_GetVarsFlags(fieldSystem->saveData), (u16)flag);
}

void FieldSystem_ClearLocalFlags(FieldSystem *fieldSystem) {
  VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem->saveData);
  // Eight bytes at eight flags a byte are flags 0 to 63. The loop after it zeroes the first 32
  // saved variables as well.
  std::memset(vars->flags, 0, 8);
  for (u32 var = VARS_FIRST; var < VARS_FIRST + 0x20u; var++) *VarsFlags_GetVarAddress(vars, (u16)var) = 0;
}

void FieldSystem_ClearDailyFlags(FieldSystem *fieldSystem) {
  VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem->saveData);
  // 2720 / 8 is byte 340, and 24 bytes cover flags 2720 to 2911. The first flag must stay a
  // multiple of 8, or the clear would take in its neighbours.
  std::memset(&vars->flags[DAILY_FLAG_FIRST / 8], 0, DAILY_FLAG_BYTES);
}

// Puts the four values into special variables 0x8000 to 0x8003. A script task must already be
// current; otherwise each lookup gives null and that value is dropped.
void FieldSystem_SetScriptParameters(FieldSystem *fieldSystem, u16 a, u16 b, u16 c, u16 d) {
  const u16 values[4] = {a, b, c, d};
  for (u32 i = 0; i < 4; i++) {
    u16 *var = FieldSystem_GetVarPointer(fieldSystem, (u16)(SCRIPT_VAR_FIRST + i));
    if (var) *var = values[i];
  }
}

// Trainer scripts come in two blocks, from 3000 and from 5000, and trainer ids start at 1. Ids
// 3004 and 5004 both give trainer 5; Script_GetTrainerBattlerIndex tells the two blocks apart.
u16 Script_GetTrainerID(u16 scriptId) {
  return (u16)(scriptId < 5000 ? scriptId - 3000 + 1 : scriptId - 5000 + 1);
}

u32 Script_GetTrainerBattlerIndex(u16 scriptId) { return scriptId < 5000 ? 0 : 1; }

BOOL Script_IsTrainerDoubleBattle(u16 trainerId) { return Trainer_LoadParam(trainerId, TRDATA_BATTLE_TYPE) != 0; }

BOOL Script_IsTrainerDefeated(FieldSystem *fieldSystem, u16 trainerId) {
  // Trainer 5 uses flag 1365. The sum is passed on in 32 bits, so an id too large for the flag
  // range is rejected and not wrapped.
  return FieldSystem_CheckFlag(fieldSystem, TRAINER_FLAG_FIRST + trainerId);
}

void Script_SetTrainerDefeated(FieldSystem *fieldSystem, u16 trainerId) {
  FieldSystem_SetFlag(fieldSystem, TRAINER_FLAG_FIRST + trainerId);
}

void Script_ClearTrainerDefeated(FieldSystem *fieldSystem, u16 trainerId) {
  FieldSystem_ClearFlag(fieldSystem, TRAINER_FLAG_FIRST + trainerId);
}

u32 Script_GetHiddenItemScript(u32 scriptId) { return scriptId - 8000; }

// Script 8005 is hidden item 5 and has flag 735. The id must be at least 8000, since the
// subtraction is unsigned.
u32 Script_GetHiddenItemFlag(u32 scriptId) { return scriptId - 8000 + HIDDEN_ITEM_FLAG_FIRST; }

u8 Script_GetHiddenItemRange(u32 scriptId) {
  const HiddenItem *item = FindHiddenItem(Script_GetHiddenItemScript(scriptId), TRUE);
  return item ? item->range : 0;
}

// Fills variables 0x8000 to 0x8002 with item, quantity and flag number. Without a matching record
// it returns FALSE and leaves them as they were.
BOOL ScriptManager_SetHiddenItem(ScriptManager *manager, u16 scriptId) {
  const HiddenItem *item = FindHiddenItem(Script_GetHiddenItemScript(scriptId), TRUE);
  if (!item) return FALSE;
  manager->specialVars[0] = item->item;
  manager->specialVars[1] = item->quantity;
  manager->specialVars[2] = (u16)Script_GetHiddenItemFlag(scriptId);
  return TRUE;
}

// Lists the hidden items not yet collected around the player. The caller owns the list and must
// free it; null means the heap had no room, while a map without items gives a list holding just
// the end mark.
HiddenItemTilePosition *FieldSystem_GetNearbyHiddenItems(FieldSystem *fieldSystem, u32 heapId) {
  const BgEvent *events = fieldSystem->mapHeaderData ? MapHeaderData_GetBgEvents(fieldSystem) : nullptr;
  const u32 count = events ? MapHeaderData_GetNumBgEvents(fieldSystem) : 0;
  HiddenItemTilePosition *list =
      (HiddenItemTilePosition *)Heap_Alloc(heapId, (count + 1) * sizeof(HiddenItemTilePosition));
  if (!list) return nullptr;
  PlayerAvatar *avatar = fieldSystem->playerAvatar;
  const s32 px = avatar ? PlayerAvatar_GetXPos(avatar) : 0, pz = avatar ? PlayerAvatar_GetZPos(avatar) : 0;
  // The window starts 7 tiles before the player, but not below 0 at the edge of the map.
  const s32 left = px - 7 < 0 ? 0 : px - 7, top = pz - 7 < 0 ? 0 : pz - 7;
  u32 n = 0;
  for (u32 i = 0; i < count; i++) {
    const BgEvent &e = events[i];
    // The type is tested first because the script id of another kind of event would give a
    // meaningless flag number. A set flag means the item is already taken.
    if (e.type != 2 || FieldSystem_CheckFlag(fieldSystem, Script_GetHiddenItemFlag(e.script))) continue;
    // The window is uneven: 7 tiles to either side and 7 up, but 6 down, which makes 15 by 14
    // tiles.
    if (e.x < left || e.x > px + 7 || e.z < top || e.z > pz + 6) continue;
    // Positions are relative to the window, with the player at 7, 7. With the player at x 20, an
    // item at x 18 is stored as 5.
    list[n++] = {(u16)(e.x - px + 7), (u16)(e.z - pz + 7), Script_GetHiddenItemRange(e.script)};
  }
  // The end mark takes the extra element allocated above, so it fits even when all events are
  // listed.
  list[n] = {0xFFFF, 0xFFFF, 0xFF};
  return list;
}

// Lets some hidden items be found again by clearing their flags: up to two from the first table
// and up to two from the second. Draws may repeat, so fewer can change.
void FieldSystem_ClearDailyHiddenItemFlags(FieldSystem *fieldSystem) {
  const u32 mapId = fieldSystem->location ? (u32)fieldSystem->location->mapId : 0;
  for (u32 i = 0; i < 2; i++) {
    const u32 r = LCRNG_Next() & 3;
    // An item on the map the player is on is left alone, and its draw is not repeated.
    if (mapId != sGaskholmHiddenItemFlags[r].mapId)
      FieldSystem_ClearFlag(fieldSystem, HIDDEN_ITEM_FLAG_FIRST + sGaskholmHiddenItemFlags[r].index);
  }
  // The second table has no map ids of its own, so the whole step is skipped while the player is
  // on map 256.
  if (mapId == MEADOW_MAP) return;
  for (u32 i = 0; i < 2; i++) {
    const u32 r = LCRNG_Next() % 6u;
    FieldSystem_ClearFlag(fieldSystem, HIDDEN_ITEM_FLAG_FIRST + sRodikaeMeadowHiddenItemFlags[r]);
  }
}

}  // namespace QZ_NS
