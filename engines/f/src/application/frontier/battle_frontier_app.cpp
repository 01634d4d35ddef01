// The battle frontier's shell: one frame of the scene's scripts at a time,
// a scene change that keeps or replaces the running scripts, and a
// sub-application run with the frontier's graphics and overlays put away.
#include "f/battle_frontier_app.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/frontier_messages.h"
#include "f/frontier_script.h"
#include "f/heap.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

namespace {

constexpr u32 HEAP_FRONTIER = 11;
// These three go in and out as one set: Init and EndSubApp load them, Main's state 3 and Exit
// unload them.
constexpr s32 FRONTIER_OVERLAYS[] = {104, 105, 63};

void LoadBattleFrontierOverlays() {
  for (s32 id : FRONTIER_OVERLAYS) Overlay_LoadByID(id, OVERLAY_LOAD_NO_INIT_ASYNC);
}

void UnloadBattleFrontierOverlays() {
  for (s32 id : FRONTIER_OVERLAYS) Overlay_UnloadByID(id);
}

// 0xFFFF and -1 mark an empty entry. The memset has to come before the second loop, because it
// also zeroes objectID and would wipe out a -1 written earlier.
void BattleFrontier_ResetObjectTables(BattleFrontierApp *f) {
  for (FrontierObjectGraphics &g : f->objectGraphics) g.graphicsID = 0xFFFF;
  std::memset(f->mapObjects, 0, sizeof f->mapObjects);
  for (FrontierMapObjectRecord &r : f->mapObjects) r.objectID = -1;
}

void InitFrontierGraphics(BattleFrontierApp *f) {
  f->graphics = FrontierGraphics_New(f);
  // With no graphics made this stays 0, and Main's running state then stops before the scripts;
  // only an exit request, tested earlier, still gets through.
  f->graphicsActive = f->graphics ? 1 : 0;
}

// Used by the sub-application path, the scene change and Exit. Both pointers may be null, and
// graphics is cleared so that a second call frees nothing twice.
void FreeFrontierGraphics(BattleFrontierApp *f) {
  // The scripts' windows live on the screen's layers: down before them.
  if (f->scriptManager) FrontierScriptManager_FreeWindows(f->scriptManager);
  if (f->graphics) FrontierGraphics_Free(f->graphics);
  f->graphics = nullptr;
  f->graphicsActive = 0;
}

// Overwrites f->scriptManager without freeing it, so a caller replacing a running manager must
// free the old one first, as ChangeScene does.
void NewScriptManager(BattleFrontierApp *f, u16 scriptID) {
  f->scriptManager = FrontierScriptManager_New(f, HEAP_FRONTIER, f->fieldData->sceneID);
  FrontierScriptManager_Load(f->scriptManager, f->fieldData->sceneID, scriptID);
}

// The sub-application's last step done: its record freed, the owner told,
// the frontier brought back as it was.
void EndSubApp(BattleFrontierApp *f) {
  ApplicationManager_Free(f->subApp);
  LoadBattleFrontierOverlays();
  // The callback runs while the arguments still exist, so it can read results out of them; they
  // are freed on the next line only if the flag is exactly 1. f->subApp is still set at this
  // point, so a BattleFrontier_RunSubApp from inside the callback is refused.
  if (f->subAppCallback) f->subAppCallback(f->subAppArgs);
  if (f->subAppArgs && f->freeSubAppArgs == 1) Heap_Free(f->subAppArgs);
  f->subApp = nullptr;
  f->subAppCallback = nullptr;
  f->subAppArgs = nullptr;
  // The graphics must exist again before the objects go back onto them. This pair mirrors the save
  // and free in Main's state 3.
  InitFrontierGraphics(f);
  FrontierGraphics_RestoreObjects(f);
}

// Second half of a scene change, one frame after state 5 freed the old graphics. The field data
// already holds the new scene number.
void ChangeScene(BattleFrontierApp *f) {
  InitFrontierGraphics(f);
  if (f->nextScriptID == FRONTIER_KEEP_SCRIPT) {
    FrontierScriptManager_UpdateMessageLoader(f->scriptManager, f->fieldData->sceneID, HEAP_FRONTIER);
  } else {
    // Taken from the old manager while it still exists, then handed to the new one below; after
    // the free there would be nothing left to ask.
    u16 *shared = ov104_0222E8C8(f->scriptManager, HEAP_FRONTIER);
    FrontierScriptManager_Free(f->scriptManager);
    NewScriptManager(f, f->nextScriptID);
    ov104_0222E8E8(f->scriptManager, shared);
  }
  // Left set, this would send state 1 straight back to state 5 on each return.
  f->sceneChangePending = 0;
}

} // namespace

QZ_MACHDATA ApplicationManagerTemplate gBattleFrontierAppTemplate = {BattleFrontier_Init, BattleFrontier_Main,
                                                                     BattleFrontier_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "battle_frontier_app_gBattleFrontierAppTemplate", gBattleFrontierAppTemplate, "ptr*3,u32")

int BattleFrontier_Init(ApplicationManager *app, int *) {
  auto *fieldData = (FrontierFieldData *)ApplicationManager_Args(app);
  if (!fieldData) {
    // Nothing to run a scene from: the application ends at once.
    ErrorHandling_AssertFail();
    return 1;
  }
  LoadBattleFrontierOverlays();
  auto *f = (BattleFrontierApp *)ApplicationManager_NewData(app, sizeof(BattleFrontierApp), HEAP_FRONTIER);
  // Null pointers and zero flags are what Main, Exit and FreeFrontierGraphics test for. The two
  // resets below must follow, since their empty marks are not zero.
  std::memset(f, 0, sizeof *f);
  BattleFrontier_ResetObjectTables(f);
  BattleFrontier_ResetSavedSpriteState(f);
  // Must precede NewScriptManager, which reads the scene number through it.
  f->fieldData = fieldData;
  NewScriptManager(f, 0);
  InitFrontierGraphics(f);
  return 1;
}

// State 1 is the running state and 2 ends the application. A sub-application goes 1, 3, 4 and back
// to 1, staying in 4 while it runs; a scene change goes 1, 5, 6 and back to 1. Returning 0 asks
// for another frame.
int BattleFrontier_Main(ApplicationManager *app, int *state) {
  auto *f = (BattleFrontierApp *)ApplicationManager_Data(app);
  if (!f) return 1;
  switch (*state) {
    case 0:
      *state = 1;
      break;
    case 1:
      if (f->exitRequested == 1) {
        *state = 2;
        break;
      }
      if (!f->graphicsActive) break;
      if (f->sceneChangePending == 1) {
        *state = 5;
        break;
      }
      // The script call stands first so that the scripts advance whether or not B is down. B
      // leaves only in a frame where the call also returns true, and that skips the test below, so
      // a sub-application just asked for is still pending when Exit runs.
      if (FrontierScriptManager_RunScript(f->scriptManager) && (gSystem.pressedKeys & PAD_BUTTON_B)) {
        *state = 2;
        break;
      }
      if (f->subApp) *state = 3;
      break;
    case 2:
      return 1;
    case 3:
      // The objects are saved while the graphics still hold them, the graphics are freed next, and
      // the overlays go last.
      FrontierGraphics_SaveObjects(f);
      FreeFrontierGraphics(f);
      UnloadBattleFrontierOverlays();
      *state = 4;
      break;
    case 4:
      if (ApplicationManager_Exec(f->subApp)) {
        EndSubApp(f);
        *state = 1;
      }
      break;
    case 5:
      FreeFrontierGraphics(f);
      // Unlike the sub-application path, nothing is saved: the new scene starts with empty object
      // tables.
      BattleFrontier_ResetObjectTables(f);
      *state = 6;
      break;
    case 6:
      ChangeScene(f);
      *state = 1;
      break;
    default:
      break;
  }
  return 0;
}

int BattleFrontier_Exit(ApplicationManager *app, int *) {
  auto *f = (BattleFrontierApp *)ApplicationManager_Data(app);
  if (!f) return 1;
  // Freed and cleared first, so that FreeFrontierGraphics below skips its window step on a manager
  // that is gone.
  if (f->scriptManager) FrontierScriptManager_Free(f->scriptManager);
  f->scriptManager = nullptr;
  // An exit wins over a sub-application still pending: it never starts, and
  // what the shell was given for it goes with the shell.
  if (f->subApp) {
    // The callback is not called on this path, since the sub-application never ran.
    ApplicationManager_Free(f->subApp);
    if (f->subAppArgs && f->freeSubAppArgs == 1) Heap_Free(f->subAppArgs);
  }
  FreeFrontierGraphics(f);
  ApplicationManager_FreeData(app);
  UnloadBattleFrontierOverlays();
  return 1;
}

FrontierFieldData *BattleFrontier_GetFieldData(BattleFrontierApp *frontier) { return frontier->fieldData; }
FrontierGraphics *BattleFrontier_GetGraphics(BattleFrontierApp *frontier) { return frontier->graphics; }
void *BattleFrontier_GetFacilityStruct(BattleFrontierApp *frontier) { return frontier->fieldData->facility; }
void BattleFrontier_SetFacilityStruct(BattleFrontierApp *frontier, void *facility) {
  frontier->fieldData->facility = facility;
}

// Only records the request; Main starts it from state 3. A freeArgs of 1 hands args over to the
// shell, otherwise they stay the caller's and must last until the callback returns. A refused call
// stores nothing, so args remain with the caller.
void BattleFrontier_RunSubApp(BattleFrontierApp *frontier, const ApplicationManagerTemplate *appTemplate, void *args,
                              u8 freeArgs, void (*callback)(void *args)) {
  // One sub-application at a time: a second is refused.
  if (frontier->subApp) {
    ErrorHandling_AssertFail();
    return;
  }
  frontier->subApp = ApplicationManager_New(appTemplate, args, HEAP_FRONTIER);
  frontier->subAppArgs = args;
  frontier->freeSubAppArgs = freeArgs;
  frontier->subAppCallback = callback;
}

// Read only in Main's state 1, so a request made while a sub-application or a scene change is
// under way waits until that is over.
void BattleFrontier_ExitFrontier(BattleFrontierApp *frontier) { frontier->exitRequested = 1; }

// The scene number changes at once, the graphics and scripts only in states 5 and 6. A second call
// before then replaces the first. Passing FRONTIER_KEEP_SCRIPT as scriptID keeps the running
// manager.
void BattleFrontier_ChangeScene(BattleFrontierApp *frontier, u8 sceneID, u16 scriptID) {
  frontier->fieldData->sceneID = sceneID;
  frontier->sceneChangePending = 1;
  frontier->nextScriptID = scriptID;
}

FrontierObjectGraphics *BattleFrontier_GetObjectGraphicsList(BattleFrontierApp *frontier) {
  return frontier->objectGraphics;
}
FrontierMapObjectRecord *BattleFrontier_GetMapObjects(BattleFrontierApp *frontier) { return frontier->mapObjects; }
FrontierMapObjectRecord *BattleFrontier_GetMapObject(BattleFrontierApp *frontier, u32 index) {
  // The index is unsigned, so a negative number passed in turns into a huge one and is refused as
  // well.
  if (index >= FRONTIER_MAP_OBJECTS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &frontier->mapObjects[index];
}
FrontierSavedSpriteState *BattleFrontier_GetSavedSpriteState(BattleFrontierApp *frontier) {
  return &frontier->savedSpriteState;
}

void BattleFrontier_ResetSavedSpriteState(BattleFrontierApp *frontier) {
  FrontierSavedSpriteState *s = &frontier->savedSpriteState;
  for (u16 &id : s->resourceIDs) id = 0xFFFF;
  // Clears the top bit and keeps the other fifteen: 0x8123 becomes 0x0123.
  for (FrontierSavedSprite &sprite : s->sprites) sprite.packed = (u16)(sprite.packed & 0x7FFF);
}

// Returns null if the allocation fails. The record only points at the save, journal, bag cursor
// and facility, so those must outlive it. Its fieldSystem stays null unless the caller sets it.
FrontierFieldData *BattleFrontier_NewFieldData(FieldSystem *fieldSystem, void *facility, u8 sceneID) {
  auto *data = (FrontierFieldData *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(FrontierFieldData));
  if (!data) return nullptr;
  std::memset(data, 0, sizeof *data);
  data->facility = facility;
  data->options = SaveData_GetOptions(fieldSystem->saveData);
  data->saveData = fieldSystem->saveData;
  data->journal = fieldSystem->journalEntry;
  data->bagCursor = fieldSystem->bagCursor;
  data->mapHeaderID = fieldSystem->location ? (u32)fieldSystem->location->mapId : 0;
  // The frontier's battles are set up on the field's record, as the field's own are.
  data->fieldRecord = fieldSystem->battleSubscreenSettings;
  data->sceneID = sceneID;
  return data;
}

// The record goes to the application as its argument and also back to the caller.
// BattleFrontier_Exit does not free it, so it can still be read after the frontier closes.
FrontierFieldData *BattleFrontier_LaunchYTCFacilitySelector(FieldSystem *fieldSystem, void *facility) {
  FrontierFieldData *data = BattleFrontier_NewFieldData(fieldSystem, facility, FRONTIER_SCENE_YTC_SELECTOR);
  if (!data) return nullptr;
  data->fieldSystem = fieldSystem;
  FieldSystem_StartChildProcess(fieldSystem, &gBattleFrontierAppTemplate, data);
  return data;
}

} // namespace QZ_NS
