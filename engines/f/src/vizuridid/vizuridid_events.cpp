// The area's story events: lists of area commands run one after another
// in a field task while the player waits, started by stepping onto a
// map event's tile while its condition holds.
#include "f/vizuridid.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/gx_layers.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// The map events: a map's entry names its list (0 1F, 1 B1F, 2 B2F, 3 B3F,
// 4 B4F, 5 B5F, 6 B7F, 7 the legendary's room). An event's command list is
// its first entry in the command pool, 0 ending the list (the pool's
// entry 0 is never a list's start); a command's parameters are bytes of
// the parameter pool.
enum : u32 {
  EVENT_MAPS = 9, EVENT_LISTS = 8, EVENTS_PER_LIST = 8,
  EVENT_COMMANDS = 64, EVENT_PARAMS = 512,
  // A command number of CMD_END or more closes a list. The cascades' 36 bytes run to the end of
  // their last travel value, at offset 32.
  CMD_END = 18, CASCADE_PARAMS = 36,
};

struct VizuRididEventsMap {
  u32 mapId, list;
};

// The tables are filled from records of this layout, so the order and widths of the fields must
// agree with the format string in the list macro.
struct VizuRididMapEvent {
  s16 x, y;
  s32 z;
  u16 conditionType, conditionValue;
  u32 unused;
  u32 commandList;
};
static_assert(sizeof(VizuRididMapEvent) == 20);

struct VizuRididEventCmd {
  u32 command, unused;
  // The offset counts bytes from the start of the pool, not entries; CurrentCommand turns it into
  // a pointer.
  u32 params, paramSize;  // offset and length in the parameter pool
};

// An entry whose map is VIZURIDID_MAP_NONE closes the table early, so unused entries belong at its
// end.
QZ_MACHDATA static VizuRididEventsMap sMapEvents[EVENT_MAPS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_events_sMapEvents", sMapEvents, "u32*2")
// Each list a table of its own.
#define VIZURIDID_MAP_EVENT_LIST(name)                         \
  QZ_MACHDATA static VizuRididMapEvent name[EVENTS_PER_LIST]; \
  QZ_ASSET(QZ_GAME_CODE, "vizuridid_events_" #name, name, "s16*2,s32,u16*2,u32*2")
VIZURIDID_MAP_EVENT_LIST(sMapEvents1F);
VIZURIDID_MAP_EVENT_LIST(sMapEventsB1F);
VIZURIDID_MAP_EVENT_LIST(sMapEventsB2F);
VIZURIDID_MAP_EVENT_LIST(sMapEventsB3F);
VIZURIDID_MAP_EVENT_LIST(sMapEventsB4F);
VIZURIDID_MAP_EVENT_LIST(sMapEventsB5F);
VIZURIDID_MAP_EVENT_LIST(sMapEventsB7F);
VIZURIDID_MAP_EVENT_LIST(sMapEventsRikrukouthRoom);
#undef VIZURIDID_MAP_EVENT_LIST

// A position here is the list number a map's entry holds; moving one list would give its events to
// another map.
QZ_MACHDATA static VizuRididMapEvent *sMapEventLists[EVENT_LISTS] = {
    sMapEvents1F,  sMapEventsB1F, sMapEventsB2F, sMapEventsB3F,
    sMapEventsB4F, sMapEventsB5F, sMapEventsB7F, sMapEventsRikrukouthRoom};
// The waterfalls' command lists on B4F and B5F, started by a press, not a
// tile.
QZ_MACHDATA static u32 sMapEventB4F_Waterfall[1];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_events_sMapEventB4F_Waterfall", sMapEventB4F_Waterfall, "u32")
QZ_MACHDATA static u32 sMapEventB5F_Waterfall[1];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_events_sMapEventB5F_Waterfall", sMapEventB5F_Waterfall, "u32")
QZ_MACHDATA static VizuRididEventCmd sEventCmdPool[EVENT_COMMANDS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_events_sEventCmdPool", sEventCmdPool, "u32*4")
QZ_MACHDATA static u8 sEventCmdParams[EVENT_PARAMS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_events_sEventCmdParams", sEventCmdParams, "u8")

namespace {

// Returned by a handler: wait leaves the task until its next call, again runs the handler now
// named by the step at once, done goes on to the next command.
enum : s32 { EVENT_WAIT, EVENT_AGAIN, EVENT_DONE };

using EventCmdHandler = s32 (*)(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);

// Reads the i-th 32-bit word. Commands with packed 16-bit parameters, such as the one adding a map
// object, read their bytes directly.
s32 Param(const u8 *params, u32 i) { return VizuRididFile_Read<s32>(params + 4 * i); }

VarsFlags *Vars(VizuRididSystem *system) { return SaveData_GetVarsFlags(system->fieldSystem->saveData); }

// The steps of this command keep nothing in the buffer; clearing it takes no frame of its own, as
// the start follows in the same call.
s32 SetMapObjectAnimation_Init(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  ResetLoadedEventDataBuffer(system, 4);
  *step = 1;
  return EVENT_AGAIN;
}

// An index with no object asserts and gives null, on which both callers end the command so that
// the list can go on.
MapObject *EventObject(VizuRididSystem *system, const u8 *params) {
  MapObject *object = MapObjMan_LocalMapObjByIndex(system->fieldSystem->mapObjMan, (u32)Param(params, 0));
  if (!object) ErrorHandling_AssertFail();
  return object;
}

s32 SetMapObjectAnimation_Start(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *params) {
  MapObject *object = EventObject(system, params);
  if (!object) return EVENT_DONE;
  // The object may still be busy with an earlier animation; the step is left as it is and the test
  // is made again on the next call.
  if (!LocalMapObj_IsAnimationSet(object)) return EVENT_WAIT;
  LocalMapObj_SetAnimationCode(object, (u32)Param(params, 1));
  *step = 2;
  return EVENT_WAIT;
}

s32 SetMapObjectAnimation_Finish(VizuRididSystem *system, FieldTask *, s16 *, const u8 *params) {
  MapObject *object = EventObject(system, params);
  if (!object) return EVENT_DONE;
  // Polled once per call, so the list does not move on while the object is still animating.
  return LocalMapObj_CheckAnimationFinished(object) ? EVENT_DONE : EVENT_WAIT;
}

s32 AddMapObjWithLocalID_Handle(VizuRididSystem *system, FieldTask *, s16 *, const u8 *params) {
  AddMapObjectWithLocalID(system, VizuRididFile_Read<u16>(params), VizuRididFile_Read<u16>(params + 2));
  return EVENT_DONE;
}

s32 DeleteMapObjWithLocalID_Handle(VizuRididSystem *system, FieldTask *, s16 *, const u8 *params) {
  VizuRidid_DeleteMapObjectWithLocalID(system->fieldSystem, (u16)Param(params, 0));
  return EVENT_DONE;
}

// The script runs as a task called over the event's, which resumes once
// it has ended.
s32 StartScript_Handle(VizuRididSystem *, FieldTask *task, s16 *step, const u8 *params) {
  // The step must move on before the wait: when the event's task resumes it goes to the finish,
  // where staying on this step would start the script again.
  ScriptManager_Start(task, (u16)Param(params, 0), nullptr, nullptr);
  *step = 1;
  return EVENT_WAIT;
}

s32 StartScript_Finish(VizuRididSystem *, FieldTask *, s16 *, const u8 *) { return EVENT_DONE; }

s32 SetProgress_Handle(VizuRididSystem *system, FieldTask *, s16 *, const u8 *params) {
  SystemVars_SetVaskmireProgress(Vars(system), (u16)Param(params, 0));
  return EVENT_DONE;
}

s32 ShowShadow_Load(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *params) {
  VizuRididShadowData shadow;
  // Copied out of the byte pool rather than cast, so the parameters may begin at any offset. The
  // table asks for the full size of this structure, which keeps the copy within the pool.
  std::memcpy(&shadow, params, sizeof shadow);
  LoadRikrukouthShadowPropAnimation(system, &shadow);
  *step = 1;
  return EVENT_WAIT;
}

s32 ShowShadow_Finish(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) {
  // The renderer is finished once, after the animation has ended; until then the command holds the
  // list here.
  if (!IsRikrukouthShadowAnimationFinished(system)) return EVENT_WAIT;
  FinishRikrukouthShadowPropRenderer(system);
  return EVENT_DONE;
}

s32 SetRikrukouthAnimationFlag_Handle(VizuRididSystem *system, FieldTask *, s16 *, const u8 *params) {
  SystemFlag_HandleRikrukouthAnimation(Vars(system), 1, (u32)Param(params, 0));
  return EVENT_DONE;
}

s32 SetPuzzleFlag_Handle(VizuRididSystem *system, FieldTask *, s16 *, const u8 *params) {
  SetPersistedBoulderPuzzleFlag(system, (u32)Param(params, 0));
  return EVENT_DONE;
}

s32 ClearPuzzleFlag_Handle(VizuRididSystem *system, FieldTask *, s16 *, const u8 *params) {
  ClearPersistedBoulderPuzzleFlag(system, (u32)Param(params, 0));
  return EVENT_DONE;
}

// In this and the arrays below, a handler's position is the step number that sends control to it,
// so inserting one means changing the numbers the others store.
QZ_MACHDATA EventCmdHandler sMovePlatformHandlers[] = {EventCmdMovePlatform_BeginMovement, EventCmdMovePlatform_Vibrate,
                                                        EventCmdMovePlatform_Move, EventCmdMovePlatform_EndMovement};
QZ_MACHDATA EventCmdHandler sShowRikrukouthRoomPlatformsHandlers[] = {
    EventCmdShowRikrukouthRoomPlatforms_DoCameraTransition, EventCmdShowRikrukouthRoomPlatforms_ShowPlatforms};
QZ_MACHDATA EventCmdHandler sHideRikrukouthRoomPlatformsHandlers[] = {
    EventCmdHideRikrukouthRoomPlatforms_Init, EventCmdHideRikrukouthRoomPlatforms_HidePlatforms,
    EventCmdHideRikrukouthRoomPlatforms_Wait};
// The cascades go through these as 0 set-up, 1 turn, 2 ride, 3 finish and 4 walk away, each
// handler storing the next number itself.
QZ_MACHDATA EventCmdHandler sCascadeUpHandlers[] = {
    EventCmdCascadeUp_Init, EventCmdCascade_RotatePlayer<true>, EventCmdCascadeUp_CascadeUp,
    EventCmdCascade_FinishCascading<true>, EventCmdCascade_MoveAway<true>};
QZ_MACHDATA EventCmdHandler sCascadeDownHandlers[] = {
    EventCmdCascadeDown_Init, EventCmdCascade_RotatePlayer<false>, EventCmdCascadeDown_CascadeDown,
    EventCmdCascade_FinishCascading<false>, EventCmdCascade_MoveAway<false>};
QZ_MACHDATA EventCmdHandler sSetMapObjectAnimationHandlers[] = {
    SetMapObjectAnimation_Init, SetMapObjectAnimation_Start, SetMapObjectAnimation_Finish};
QZ_MACHDATA EventCmdHandler sAddMapObjWithLocalIDHandlers[] = {AddMapObjWithLocalID_Handle};
QZ_MACHDATA EventCmdHandler sDeleteMapObjWithLocalIDHandlers[] = {DeleteMapObjWithLocalID_Handle};
QZ_MACHDATA EventCmdHandler sStartScriptHandlers[] = {StartScript_Handle, StartScript_Finish};
QZ_MACHDATA EventCmdHandler sSetRididirozoRiruvProgressHandlers[] = {SetProgress_Handle};
QZ_MACHDATA EventCmdHandler sEventCmdShowRikrukouthShadow[] = {ShowShadow_Load, ShowShadow_Finish};
QZ_MACHDATA EventCmdHandler sSetRikrukouthAnimationFlagHandlers[] = {SetRikrukouthAnimationFlag_Handle};
QZ_MACHDATA EventCmdHandler sSetPuzzleFlagHandlers[] = {SetPuzzleFlag_Handle};
QZ_MACHDATA EventCmdHandler sClearPuzzleFlagHandlers[] = {ClearPuzzleFlag_Handle};

// One entry for each command number; an entry without steps stands for a command that cannot run.
struct EventCmdHandlers {
  const EventCmdHandler *steps;
  s16 count;
  u32 paramSize;  // the least the command reads
};

template <size_t N>
constexpr EventCmdHandlers Handlers(EventCmdHandler (&steps)[N], u32 paramSize) {
  // The count is taken from the array's type, so a handler added to an array is included in the
  // step check without another edit.
  return {steps, (s16)N, paramSize};
}

// The creature's scenes have no handlers here yet: a list reaching one
// ends there.
QZ_MACHDATA EventCmdHandlers sEventCmdHandlers[CMD_END] = {
    Handlers(sSetMapObjectAnimationHandlers, 8),
    Handlers(sMovePlatformHandlers, 24),
    Handlers(sAddMapObjWithLocalIDHandlers, 4),
    Handlers(sDeleteMapObjWithLocalIDHandlers, 4),
    Handlers(sCascadeUpHandlers, CASCADE_PARAMS),
    Handlers(sStartScriptHandlers, 4),
    Handlers(sSetRididirozoRiruvProgressHandlers, 4),
    Handlers(sEventCmdShowRikrukouthShadow, sizeof(VizuRididShadowData)),
    Handlers(sSetRikrukouthAnimationFlagHandlers, 4),
    Handlers(sSetPuzzleFlagHandlers, 4),
    Handlers(sCascadeDownHandlers, CASCADE_PARAMS),
    {}, {}, {}, {},
    Handlers(sShowRikrukouthRoomPlatformsHandlers, 0),
    Handlers(sHideRikrukouthRoomPlatformsHandlers, 0),
    Handlers(sClearPuzzleFlagHandlers, 4),
};

// The command at the event's index and its parameters; none past the
// pool, past the handler table or with parameters outside their pool.
const EventCmdHandlers *CurrentCommand(const VizuRididLoadedEvent *event, const u8 **params) {
  // The index counts commands from the list's start: a list at entry 5 on its third command, index
  // 2, reads pool entry 7.
  const u32 at = event->commandList + (u32)event->index;
  if (at >= EVENT_COMMANDS) return nullptr;
  const VizuRididEventCmd &cmd = sEventCmdPool[at];
  // The closing command takes this way out too, so the usual end of a list and a command without
  // handlers look the same to the caller.
  if (cmd.command >= CMD_END || !sEventCmdHandlers[cmd.command].steps) return nullptr;
  const EventCmdHandlers *handlers = &sEventCmdHandlers[cmd.command];
  // The offset is compared first so that the subtraction cannot wrap. An offset of 500 leaves 12
  // bytes, too few for a platform move's 24, while an offset of 512 still suits a command that
  // reads nothing.
  if (cmd.params > EVENT_PARAMS || EVENT_PARAMS - cmd.params < handlers->paramSize) return nullptr;
  *params = sEventCmdParams + cmd.params;
  return handlers;
}

// Clearing `active` lets another event start. The command list and the data buffer keep their
// contents.
void EndEvent(VizuRididLoadedEvent *event) {
  event->active = 0;
  event->index = 0;
  event->step = 0;
}

// Runs the current event as far as it can go in one call. FALSE keeps the task for another call,
// TRUE ends it; the position is kept in the loaded event, not in the task.
BOOL FieldTask_CallLoadedEventHandler(FieldTask *task) {
  auto *system = (VizuRididSystem *)FieldTask_GetEnv(task);
  VizuRididLoadedEvent *event = &system->loadedEvent;
  for (;;) {
    const u8 *params = nullptr;
    // Looked up afresh on each pass, since the index may have moved, both within this call and
    // since the last one.
    const EventCmdHandlers *handlers = CurrentCommand(event, &params);
    if (!handlers) {
      EndEvent(event);
      return TRUE;
    }
    s32 result;
    do {
      // Handlers write the step themselves, so it is checked before each use; one outside the
      // array ends the whole event, not just the command.
      if (event->step < 0 || event->step >= handlers->count) {
        EndEvent(event);
        return TRUE;
      }
      // The handler receives the address of the step, so a change it makes takes effect on the
      // next turn of this loop or on the next call.
      result = handlers->steps[event->step](system, task, &event->step, params);
    } while (result == EVENT_AGAIN);
    if (result == EVENT_WAIT) return FALSE;
    // The next command starts from its first handler, and in this same call: a run of commands
    // that finish at once takes a single frame.
    event->step = 0;
    event->index++;
  }
}

}  // namespace

// The map's event list, none for a map without one.
const VizuRididMapEvent *GetEventsForMap(u32 mapId) {
  for (const VizuRididEventsMap &m : sMapEvents) {
    // Tested before the match, so asking for VIZURIDID_MAP_NONE itself finds no list.
    if (m.mapId == VIZURIDID_MAP_NONE) break;
    if (m.mapId == mapId) return m.list < EVENT_LISTS ? sMapEventLists[m.list] : nullptr;
  }
  return nullptr;
}

// Starts a list from its first command. One that is still active is not replaced, and 0 stands for
// no list; either case asserts and changes nothing.
void RunEventCommands(VizuRididSystem *system, u32 commandList) {
  VizuRididLoadedEvent *event = &system->loadedEvent;
  if (event->active || commandList == 0) return ErrorHandling_AssertFail();
  // The record is filled in before the task is made, so the task has a complete event from its
  // first call. If no task can be made, EndEvent frees the record again.
  event->active = 1;
  event->index = 0;
  event->step = 0;
  event->commandList = commandList;
  // A task already holding the field leaves the event unstarted.
  if (!FieldSystem_CreateTask(system->fieldSystem, FieldTask_CallLoadedEventHandler, system)) EndEvent(event);
}

// Starts the event for a tile, the first match in the list winning. Two events can share a tile
// under different conditions, and their order decides when both hold.
BOOL HandleEventAt(VizuRididSystem *system, s32 x, s32 y, s32 z) {
  const VizuRididMapEvent *events = GetEventsForMap((u32)system->fieldSystem->location->mapId);
  if (!events) return FALSE;
  // A list shorter than eight entries ends at the first one without a command list; a full one
  // needs no such entry.
  for (u32 i = 0; i < EVENTS_PER_LIST && events[i].commandList; i++) {
    const VizuRididMapEvent &e = events[i];
    if (e.x != x || e.y != y || e.z != z || !CheckFlagCondition(system, e.conditionType, e.conditionValue)) continue;
    RunEventCommands(system, e.commandList);
    // Tells that an event matched, even if the field was held and RunEventCommands could not start
    // it.
    return TRUE;
  }
  return FALSE;
}

// Returns FALSE for a map without a waterfall, for an empty list and while another event runs.
// Checking the last here keeps a repeated press away from the assert in RunEventCommands.
BOOL RunWaterfallEvent(VizuRididSystem *system, u32 mapId) {
  const u32 list = mapId == VIZURIDID_MAP_WATERFALL_B4F   ? sMapEventB4F_Waterfall[0]
                   : mapId == VIZURIDID_MAP_WATERFALL_B5F ? sMapEventB5F_Waterfall[0]
                                                          : 0;
  // A list already running keeps the field; the press starts nothing.
  if (!list || system->loadedEvent.active) return FALSE;
  RunEventCommands(system, list);
  return TRUE;
}

// Gives a command its working memory, cleared. Only the requested length is zeroed, so bytes
// beyond it may still hold what an earlier command left; a length that is too great asserts and is
// cut to the buffer's size.
void *ResetLoadedEventDataBuffer(VizuRididSystem *system, u32 length) {
  if (length > VIZURIDID_EVENT_DATA) {
    ErrorHandling_AssertFail();
    length = VIZURIDID_EVENT_DATA;
  }
  std::memset(system->loadedEvent.data, 0, length);
  return system->loadedEvent.data;
}

// Returns the same buffer with its contents kept. A command's first step resets it, and the later
// ones come here for what that step stored.
void *GetLoadedEventDataBuffer(VizuRididSystem *system) { return system->loadedEvent.data; }

// Resets the whole record, the data and the command list included, where EndEvent clears just the
// running state.
void UnloadEvent(VizuRididSystem *system) { system->loadedEvent = {}; }

}  // namespace QZ_NS
