// The field system: the overworld's application, its record and heaps, and
// its frame (the control, the task chain, the transition hook, then the
// field map or else the launched application, and the pilot's hook); and
// the searches of the tile the player faces.
#include "e/bottom_screen_manager.h"
#include "e/phone_call.h"
#include "e/player_avatar.h"
#include "e/field_system.h"
#include "e/map_name_banner.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_input.h"
#include "e/field_input_process.h"
#include "e/field_map.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_change.h"
#include "e/map_matrix.h"
#include "e/map_object.h"
#include "e/map_events.h"
#include "e/overlay_manager.h"
#include "e/port_speed.h"
#include "e/terrain_collision.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Either init function builds the record, and FieldSystem_Main then runs it a frame at a time
// until an end is requested and nothing is left running. The two slots in fs->applications are
// filled by the start and launch functions and emptied by the frame loop when their application
// finishes, so a waiting task can poll them. sFieldSysPtr gives the same record to functions that
// take no argument. Player input counts only while the field map is ready, no task runs and no
// link pause is set. The searches turn the player's position and facing into an object or a script
// number.
constexpr u32 HEAP_FIELD_PARENT = 3, HEAP_SMALL_PARENT = 0;
constexpr u32 FIELD_HEAP_SIZE = 0x1C000, TASK_HEAP_SIZE = 0x4000, SMALL_HEAP_SIZE = 1392;
constexpr s32 MAP_ALWAYS_OVERWORLD_INPUT = 265;
constexpr u32 SIGNPOST_CLOSE = 4;
// Returned by the event searches when nothing matches, so an event whose script is 0xFFFF cannot
// be told from no event.
constexpr u16 NO_SCRIPT = 0xFFFF;

// The main applications' argument record: a word the field does not read,
// the continued-after-a-communication-error flag, the save.
struct FieldAppArgs {
  s32 unused;
  s32 afterCommError;
  SaveData *saveData;
};

// Needs a filled slot. The slot is passed by address because its null value is how
// FieldSystem_ApplicationIsRunning, and the tasks that poll it, learn that the application has
// ended.
void RunApplicationSlot(OverlayManager **slot) {
  if (OverlayManager_Run(*slot)) {
    OverlayManager_Delete(*slot);
    *slot = nullptr;
  }
}

// The signpost command goes out even without map data; only the map name needs the field map's
// display.
void InterruptPlayer(FieldSystem *fs) {
  if (fs->mapData) FieldDrawMapName_Reset(fs->mapData->mapNameDisplay);
  FieldSystem_SetAndExecuteSignpostWindowCommand(fs, SIGNPOST_CLOSE);
}

// Without a field map or a panel this gives 0, the same byte the union room passes to the movement
// code.
u8 PanelMovementByte(FieldSystem *fs) {
  void *panel = fs->mapData ? fs->mapData->bottomScreenPanel : nullptr;
  return panel ? ov35_02259DB8(panel) : 0;
}

void MoveByKeys(FieldSystem *fs, u16 pressed, u16 held, u8 last) {
  PlayerAvatar_MoveControl(fs->playerAvatar, fs->mapLoadManager, -1, pressed, held, last);
}

bool OnFacingTile(FieldSystem *fs, s32 x, s32 z) {
  s32 fx, fz;
  _GetCoordsOfFacingTile(fs, &fx, &fz);
  return fx == x && fz == z;
}
} // namespace

// Both init functions store it only after FieldSystem_New returns, so code called during
// FieldSystem_Init cannot reach the new record through it.
QZ_MACHBSS FieldSystem *sFieldSysPtr;

// Their overlay words come from the ROM.
QZ_MACHDATA OverlayManagerTemplate gApplication_NewGameFieldsys = {Field_NewGame_AppInit, Field_AppExec, Field_AppExit,
                                                                   -1};
VAZ_ROM_TABLE("field_system_gApplication_NewGameFieldsys", gApplication_NewGameFieldsys, "ptr*3,u32")
QZ_MACHDATA OverlayManagerTemplate gApplication_ContinueFieldsys = {Field_Continue_AppInit, Field_AppExec,
                                                                    Field_AppExit, -1};
VAZ_ROM_TABLE("field_system_gApplication_ContinueFieldsys", gApplication_ContinueFieldsys, "ptr*3,u32")
QZ_MACHDATA static OverlayManagerTemplate sFieldMapTemplate = {FieldMap_Init, FieldMap_Main, FieldMap_Exit, -1};
QZ_MACHDATA static OverlayManagerTemplate sTitleScreenTemplate = {TitleScreen_Init, TitleScreen_Main, TitleScreen_Exit,
                                                                  -1};

BOOL Field_NewGame_AppInit(OverlayManager *app, u32 *) {
  sFieldSysPtr = FieldSystem_New(app);
  CallFieldTask_NewGame(sFieldSysPtr);
  return TRUE;
}

BOOL Field_Continue_AppInit(OverlayManager *app, u32 *) {
  FieldAppArgs *args = (FieldAppArgs *)OverlayManager_GetArgs(app);
  sFieldSysPtr = FieldSystem_New(app);
  if (args->afterCommError) CallFieldTask_ContinueGame_CommError(sFieldSysPtr);
  else CallFieldTask_ContinueGame_Normal(sFieldSysPtr);
  // The flag is used up once read, so a later continue with the same argument record takes the
  // normal path.
  args->afterCommError = 0;
  return TRUE;
}

// The field ends when FieldSystem_Main returns TRUE, which it does only once no task and no
// application is left.
BOOL Field_AppExec(OverlayManager *app, u32 *) { return FieldSystem_Main((FieldSystem *)OverlayManager_GetData(app)); }

BOOL Field_AppExit(OverlayManager *app, u32 *) {
  FieldSystem_Delete(app);
  RegisterMainOverlay(TITLE_SCREEN_OVERLAY, &sTitleScreenTemplate);
  return TRUE;
}

// The heaps come first because the record itself is allocated from HEAP_FIELD.
FieldSystem *FieldSystem_New(OverlayManager *app) {
  Heap_Create(HEAP_FIELD_PARENT, HEAP_FIELD, FIELD_HEAP_SIZE);
  Heap_Create(HEAP_FIELD_PARENT, HEAP_FIELD_TASKS, TASK_HEAP_SIZE);
  Heap_Create(HEAP_SMALL_PARENT, HEAP_FIELD_SMALL, SMALL_HEAP_SIZE);
  FieldSystem *fs = (FieldSystem *)OverlayManager_CreateAndGetData(app, sizeof(FieldSystem), HEAP_FIELD);
  // Zeroing makes the task, map data and bag cursor pointers null, which later code tests to see
  // whether they exist.
  std::memset(fs, 0, sizeof *fs);
  fs->applications = (FieldApplications *)Heap_Alloc(HEAP_FIELD, sizeof(FieldApplications));
  *fs->applications = {};
  // The overlay is held only around FieldSystem_Init and is unloaded before the record is handed
  // out.
  HandleLoadOverlay(FIELD_SYSTEM_INIT_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
  FieldSystem_Init(app, fs);
  UnloadOverlayByID(FIELD_SYSTEM_INIT_OVERLAY);
  return fs;
}

// Everything reached through the record is released first, then the record, and only then the
// heaps that held them. Freeing the record earlier would lose the applications pointer.
void FieldSystem_Delete(OverlayManager *app) {
  FieldSystem *fs = (FieldSystem *)OverlayManager_GetData(app);
  if (fs->mapObjectManager) {
    MapObjectManager_RemoveAllActiveObjects(fs->mapObjectManager);
    MapObjectManager_Delete(fs->mapObjectManager);
  }
  TerrainAttributes_Free(fs);
  MapMatrix_Free(fs->mapMatrix);
  Field_FreeMapEvents(fs);
  if (fs->bagCursor) Heap_Free(fs->bagCursor);
  UnkStruct_02092BB8_Free(fs->indexSpeciesRecord);
  GearPhoneRingManager_Delete(fs->phoneRingManager);
  Heap_Free(fs->applications);
  OverlayManager_FreeData(app);
  Heap_Destroy(HEAP_FIELD_SMALL);
  Heap_Destroy(HEAP_FIELD);
  Heap_Destroy(HEAP_FIELD_TASKS);
}

BOOL FieldSystem_Main(FieldSystem *fs) {
  // Control runs before the task chain, so a task started by this frame's input gets its first
  // step in the same frame.
  FieldSystem_Control(fs);
  // The chain reports TRUE only in the frame its last task finishes, not when a sub-task returns
  // to its caller. The last argument is 0 here, where FieldSystem_Control passes 1 when input
  // starts something.
  if (FieldSystem_RunTaskFrame(fs) && fs->mapData) ov01_021F6830(fs, 0, 0);
  PortSpeed4_TransitionFrame(fs);
  FieldApplications *apps = fs->applications;
  // The field map goes first: an application launched while it is still in its slot waits, and
  // gets its first run in the frame after the field map has been deleted.
  if (apps->fieldMap) {
    RunApplicationSlot(&apps->fieldMap);
    // The overlay may go only after RunApplicationSlot has deleted the field map, since the exit
    // function must still run.
    if (!apps->fieldMap) UnloadOverlayByID(FIELD_MAP_OVERLAY);
  } else if (apps->launched) {
    RunApplicationSlot(&apps->launched);
  }
  RodeReved4_Frame(fs);
  // An end request alone does not stop the field; the running chain and both slots must empty
  // first.
  return apps->endRequested && !fs->task && !apps->fieldMap && !apps->launched;
}

void PortSpeed4_TransitionFrame(FieldSystem *fs) {
  BOOL warp = FALSE;
  // The whole chain is walked because a warp task may be waiting beneath a sub-task it called.
  // With no task the window is told FALSE.
  for (TaskManager *t = fs->task; t && !warp; t = t->parent) warp = PortSpeed4_IsWarpTask(t->func);
  PortSpeed4_TransitionWindow(warp);
}

void FieldSystem_LoadFieldOverlayInternal(FieldSystem *fs) {
  FieldApplications *apps = fs->applications;
  if (apps->fieldMap || apps->launched) {
    // A second field map would drop the running application unrun.
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: the field map was started over a running application; refused\n");
    return;
  }
  HandleLoadOverlay(FIELD_MAP_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
  // Input stays blocked until this flag is set again, so the player cannot move while the map is
  // being set up.
  fs->fieldMapReady = FALSE;
  apps->linkPause = FALSE;
  apps->fieldMap = OverlayManager_New(&sFieldMapTemplate, fs, HEAP_FIELD);
}

// Only the launched slot is checked, so launching over a field map that is still closing is
// allowed.
void FieldSystem_LaunchApplication(FieldSystem *fs, const OverlayManagerTemplate *tmpl, void *args) {
  FieldApplications *apps = fs->applications;
  if (apps->launched) {
    // Replacing it would lose the running application and its memory.
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: an application was launched over a launched one; refused\n");
    return;
  }
  FieldSystem_ClearFieldMapRunning(fs);
  apps->launched = OverlayManager_New(tmpl, args, HEAP_FIELD);
}

// This clears only the ready flag; the application stays in its slot, so
// FieldSystem_FieldMapAppExists can still be TRUE.
void FieldSystem_ClearFieldMapRunning(FieldSystem *fs) { fs->fieldMapReady = FALSE; }
BOOL FieldSystem_FieldMapAppExists(FieldSystem *fs) { return fs->applications->fieldMap != nullptr; }
BOOL FieldSystem_LaunchedAppExists(FieldSystem *fs) { return fs->applications->launched != nullptr; }
BOOL sub_0203DF8C(FieldSystem *fs) { return FieldSystem_FieldMapAppExists(fs) && fs->fieldMapReady; }

BOOL FieldSystem_IsPlayerMovementAllowed(FieldSystem *fs) {
  return !fs->applications->linkPause && fs->fieldMapReady && !FieldSystem_TaskIsRunning(fs);
}

void FieldSystem_Control(FieldSystem *fs) {
  FieldInput input = {};
  // Sampled once, so a task started by the input processing below does not change the answer
  // within this call.
  const BOOL allowed = FieldSystem_IsPlayerMovementAllowed(fs);
  const u16 pressed = (u16)gSystem.newKeys, held = (u16)gSystem.held;
  if (allowed) {
    PlayerAvatar_UpdateMovement(fs->playerAvatar);
    FieldInput_Update(&input, fs, pressed, held);
  }
  u32 mode = fs->mapLoadMode;
  // This map is handled as overworld whatever the load mode says. The location pointer may be
  // null, in which case the mode stands.
  if (fs->location && fs->location->mapId == MAP_ALWAYS_OVERWORLD_INPUT) mode = MAP_LOAD_MODE_OVERWORLD;
  switch (mode) {
  case MAP_LOAD_MODE_UNION_ROOM:
    // A result of 1 means the input was used for an event, so the keys must not move the player as
    // well.
    if (allowed && FieldInput_Process_UnionRoom(&input, fs) != 1) MoveByKeys(fs, pressed, held, 0);
    return;
  // Unlike the other modes, this one does work while input is blocked: the player manager is
  // updated each frame, with moving FALSE. The link test comes first, so without a link the input
  // is not processed at all.
  case MAP_LOAD_MODE_COLOSSEUM: {
    BOOL moving = allowed;
    if (allowed && (!CommPlayerManager_IsLinked() || FieldInput_Process_Colosseum(&input, fs) == 1)) moving = FALSE;
    CommPlayerManager_Update(fs, moving);
    return;
  }
  case MAP_LOAD_MODE_BATTLE_TOWER:
    if (!allowed) return;
    if (FieldInput_Process_BattleTower(&input, fs) == 1) {
      InterruptPlayer(fs);
      PlayerAvatar_ResetRunSprite(fs->playerAvatar);
      ov01_021F6830(fs, 0, 1);
      return;
    }
    break;
  default: {
    if (!allowed) return;
    // Any nonzero result stops the player and skips movement. The value 2 differs only in leaving
    // the phone ring manager alone.
    const u32 started = FieldInput_Process(&input, fs);
    if (started) {
      InterruptPlayer(fs);
      PlayerAvatar_StopMovement(fs->playerAvatar);
      PlayerAvatar_ResetRunSprite(fs->playerAvatar);
      ov01_021F6830(fs, 0, 1);
      if (started != 2) GearPhoneRingManager_ResetIfActive(fs->phoneRingManager);
      return;
    }
    break;
  }
  }
  // Reached only in the battle tower and default modes, when input was allowed and started
  // nothing.
  if ((pressed & PAD_BUTTON_A) && fs->mapData) FieldDrawMapName_Reset(fs->mapData->mapNameDisplay);
  MoveByKeys(fs, pressed, held, PanelMovementByte(fs));
}

void *FieldSystem_GetBottomScreenPanel(void) {
  // Gives null before a record exists or while no field map data is present, so callers must test
  // the result.
  return sFieldSysPtr && sFieldSysPtr->mapData ? sFieldSysPtr->mapData->bottomScreenPanel : nullptr;
}

// Blocks input through FieldSystem_IsPlayerMovementAllowed until sub_0203E30C lifts it; starting a
// new field map also clears it. A field record must already exist.
void FieldSystem_PauseForLink(void) {
  sFieldSysPtr->applications->linkPause = TRUE;
  sub_02037504();
}

void sub_0203E30C(void) {
  sFieldSysPtr->applications->linkPause = FALSE;
  sub_020374E4();
}

void FieldSystem_SetBottomScreenAppId(FieldSystem *fs, u32 id) { fs->bottomScreenAppId = id; }

u8 FieldSystem_GetStartMenuTouchFlag(FieldSystem *fs) {
  // Only 0 and 1 are valid, and both the getter and the setter assert it.
  if (fs->startMenuByTouch > 1) QJX_AssertFail();
  return fs->startMenuByTouch;
}

void FieldSystem_SetStartMenuTouchFlag(FieldSystem *fs, u8 flag) {
  if (flag > 1) QJX_AssertFail();
  fs->startMenuByTouch = flag;
}

void Field_SetEnvironmentSoundState_None_Unk2(void) { sFieldSysPtr->environmentSoundState = -2; }
BgConfig *FieldSystem_GetBgConfigPtr(FieldSystem *fs) { return fs->bgConfig; }
SaveData *FieldSystem_GetSaveData(FieldSystem *fs) { return fs->saveData; }

// ---------------------------------------------------------------- the tile in front

u32 _GetCoordsOfFacingTile(FieldSystem *fs, s32 *x, s32 *z) {
  const u32 facing = PlayerAvatar_GetFacingDirection(fs->playerAvatar);
  *x = PlayerAvatar_GetXCoord(fs->playerAvatar);
  *z = PlayerAvatar_GetZCoord(fs->playerAvatar);
  // North lowers z and west lowers x: a player at x 10, z 5 facing north gets 10, 4. An unknown
  // facing leaves the player's own tile.
  switch (facing) {
  case DIR_NORTH: (*z)--; break;
  case DIR_SOUTH: (*z)++; break;
  case DIR_WEST: (*x)--; break;
  case DIR_EAST: (*x)++; break;
  default: break;
  }
  return facing;
}

BOOL FieldSystem_GetFacingObject(FieldSystem *fs, MapObject **object) {
  s32 x, z;
  const u32 facing = _GetCoordsOfFacingTile(fs, &x, &z);
  // Across a counter the person behind it is the one talked to.
  if (MetatileBehavior_IsCounter(GetMetatileBehavior(fs, x, z))) {
    // The search moves one tile further the same way: from z 5 facing north, a counter at z 4
    // makes it look at z 3.
    switch (facing) {
    case DIR_NORTH: z--; break;
    case DIR_SOUTH: z++; break;
    case DIR_WEST: x--; break;
    case DIR_EAST: x++; break;
    default: break;
    }
  }
  *object = MapObjectManager_GetFirstObjectWithXAndZ(fs->mapObjectManager, x, z, 0);
  // The output is written in either case, and is null when the result is FALSE.
  return *object != nullptr;
}

BOOL FieldSystem_TryGetFacingObject(FieldSystem *fs, MapObject **object) {
  // The order matters: the flag and height checks run only once an object has been found.
  return FieldSystem_GetFacingObject(fs, object) && MapObject_CheckFlag19Disabled(*object) &&
         PlayerAvatar_IsSameHeightAsObject(fs->playerAvatar, *object);
}

// Event data has its own direction codes, so they must not be compared with the DIR values
// directly. Code 4 accepts any facing, 5 and 6 accept either way along one axis, and unknown codes
// match nothing.
BOOL BgEventDirectionIsCompatibleWithPlayerFacing(u16 facingCode, u32 facing) {
  switch (facingCode) {
  case 4: return TRUE;
  case 0: return facing == DIR_NORTH;
  case 3: return facing == DIR_SOUTH;
  case 2: return facing == DIR_WEST;
  case 1: return facing == DIR_EAST;
  case 6: return facing == DIR_NORTH || facing == DIR_SOUTH;
  case 5: return facing == DIR_WEST || facing == DIR_EAST;
  default: return FALSE;
  }
}

// The first usable event in list order wins. One that fails its test does not end the search, so a
// later event on the same tile can still answer.
u16 GetInteractedBackgroundEventScript(FieldSystem *fs, const BgEvent *events, u32 count) {
  const u32 facing = PlayerAvatar_GetFacingDirection(fs->playerAvatar);
  for (u32 i = 0; i < count; i++) {
    const BgEvent &e = events[i];
    if (!OnFacingTile(fs, e.x, e.z)) continue;
    if (e.type == BG_EVENT_HIDDEN_ITEM) {
      // A hidden item ignores the facing code and answers only while its flag is clear.
      if (!FieldSystem_FlagCheck(fs, HiddenItemScriptNoToFlagId(e.script))) return e.script;
    } else if (BgEventDirectionIsCompatibleWithPlayerFacing(e.facing, facing)) {
      return e.script;
    }
  }
  return NO_SCRIPT;
}

u16 FieldSystem_GetSignEventFacingUp(FieldSystem *fs, const BgEvent *events, u32 count) {
  // Signs count here only when the player faces north, whatever facing code the event carries.
  if (PlayerAvatar_GetFacingDirection(fs->playerAvatar) != DIR_NORTH) return NO_SCRIPT;
  for (u32 i = 0; i < count; i++)
    if (events[i].type == BG_EVENT_SIGN && OnFacingTile(fs, events[i].x, events[i].z)) return events[i].script;
  return NO_SCRIPT;
}

u16 FieldSystem_GetCoordEventScript(FieldSystem *fs, const CoordEvent *events, u32 count) {
  const s32 x = PlayerAvatar_GetXCoord(fs->playerAvatar), z = PlayerAvatar_GetZCoord(fs->playerAvatar);
  for (u32 i = 0; i < count; i++) {
    const CoordEvent &e = events[i];
    // The far edges are excluded: x 4 with width 3 covers 4, 5 and 6, and a width or height of 0
    // covers nothing.
    if (x < e.x || x >= e.x + e.width || z < e.z || z >= e.z + e.height) continue;
    // Areas may overlap: one whose variable holds another value is passed over, and the first that
    // matches gives its script.
    if (FieldSystem_VarGet(fs, e.var) == e.value) return e.script;
  }
  return NO_SCRIPT;
}

FieldSystem *sub_0203DB6C(FieldSystem *fs) { return fs; }
FieldSystem *sub_0203DB70(FieldSystem *fs) { return fs; }
BOOL sub_0203DB74(FieldSystem *) { return TRUE; }

} // namespace QZ_NS
