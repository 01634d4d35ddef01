// The door and stair entrance effects: each event runs a short list of
// step codes chosen when it is made, by the door, the player's facing and
// whether the entrance kind moves the camera.
#include "m2/entrance_effect.h"

#include <cstring>
#include <initializer_list>

#include "m2/actor_event.h"
#include "m2/event_data.h"
#include "m2/event_mapchange.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_camera.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/field_prop.h"
#include "m2/field_rail.h"
#include "m2/field_snd.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/warp_sequence.h"

namespace QZ_NS {

// Runs the entrance scenes as events: a create call finds the door, makes the camera and stores a
// list of step codes, and the callback then performs the code in seq and lets Next fetch the
// following one. Arrival hides the player, plays the transition and walks them out; departure
// walks them in, then changes music and plays the transition. Both share EntranceEffectWork, which
// owns the camera and the door handle until Finish releases them.
enum : BOOL { WAIT = 0, END = 1, AGAIN = 33 };
// The wait codes are not in the step lists. A callback writes one straight into seq without moving
// the index, so Next later resumes after the step that asked for the wait. The two values of 9
// belong to different callbacks.
enum : u8 {
  STEP_DELAY_WAIT = 10,
  STEP_ZERO_FRAMES_WAIT = 11,
  DEPARTURE_ZERO_FRAMES_WAIT = 9,
  ARRIVAL_LAST = 9,
  DOOR_OPEN = 0,
  DOOR_CLOSE = 1,
};

static FieldActor *PlayerActor(Field *field) {
  return field && Field_HasPlayer(field) ? FieldPlayer_GetActor(Field_GetPlayer(field)) : nullptr;
}

// The point one tile ahead of the player, or zero without a player. On rails it falls back to the
// player's own position if no front location is found.
void EntranceEffect_GetFrontPosition(Field *field, VEC_Vec *out) {
  *out = {0, 0, 0};
  FieldPlayer *player = field && Field_HasPlayer(field) ? Field_GetPlayer(field) : nullptr;
  if (!player) return;
  const u32 dir = FieldPlayer_GetFaceDir(player);
  FieldPlayer_GetWPos(player, out);
  if (Field_GetResolvedControllerTypeID(field) != FIELD_CTRL_GRID) {
    RailLocation loc;
    FieldNoGridMapper *rails = Field_GetNoGridMapper(field);
    FieldRailSystem *system = rails ? FieldNoGridMapper_GetRailSystem(rails) : nullptr;
    if (system && RailActor_GetFrontLocation(FieldPlayer_GetActor(player), &loc))
      FieldRailSystem_GetLocationPos(system, &loc, out);
    return;
  }
  // The step ahead is flat, so the height is then taken from the terrain there; if none is found,
  // the player's height stays.
  ExpandVecInGridDir(dir, out, (FX_fx32)1 << GRID_SHIFT);
  MapTerrainBuf terrain;
  if (FieldG3DMapper *mapper = Field_GetG3DMapper(field))
    if (FieldG3DMapper_GetTerrain(mapper, out, &terrain)) out->y = terrain.height;
}

void EntranceEffect_GetEntryPos(Field *field, VEC_Vec *out) { EntranceEffect_GetFrontPosition(field, out); }

// Null if there is no door or no prop system. The handle is kept in the work, and Finish frees it.
static FieldPropHandle *DoorAt(Field *field, const VEC_Vec *pos) {
  FieldG3DMapper *mapper = field ? Field_GetG3DMapper(field) : nullptr;
  FieldPropSystem *props = mapper ? FieldG3DMapper_GetBMSystem(mapper) : nullptr;
  return props ? FieldPropSystem_CreateHandleAtPos(props, ENTRANCE_EFFECT_DOOR_KIND, pos) : nullptr;
}

// Does not touch the event's seq, so each list begins with 0 to match the first step. The work's
// array must hold the longest list, which has ten codes.
static void SetSteps(EntranceEffectWork *w, std::initializer_list<u8> steps) {
  w->stepCount = 0;
  for (u8 s : steps) w->steps[w->stepCount++] = s;
  w->index = 0;
}

// The part common to both scenes. The work is cleared first, so fields not set here, such as the
// door and the counter, start at zero. Without a player the facing is taken as down.
static GameEvent *Create(WarpSequenceParam *warp, GameEventFunc callback) {
  GameEvent *event = GameEvent_Create(warp->system, nullptr, callback, sizeof(EntranceEffectWork));
  EntranceEffectWork *w = (EntranceEffectWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof(*w));
  w->warp = warp;
  w->sound = GameData_GetFieldSoundSystem(warp->gameData);
  w->camera = EntranceCamera_Create(warp->field);
  FieldPlayer *player = warp->field && Field_HasPlayer(warp->field) ? Field_GetPlayer(warp->field) : nullptr;
  w->facing = player ? (u8)FieldPlayer_GetFaceDir(player) : (u8)DIR_DOWN;
  return event;
}

static BOOL Sideways(const EntranceEffectWork *w) { return w->facing == DIR_LEFT || w->facing == DIR_RIGHT; }

GameEvent *EntranceEffect_CreateA(WarpSequenceParam *warp) {
  if (!warp) return nullptr;
  GameEvent *event = Create(warp, EntranceEffect_ArrivalCallback);
  EntranceEffectWork *w = (EntranceEffectWork *)GameEvent_GetData(event);
  w->config = {(s32)warp->arrivalType, 1, 0};
  if (FieldPlayer *player = warp->field && Field_HasPlayer(warp->field) ? Field_GetPlayer(warp->field) : nullptr)
    FieldPlayer_GetWPos(player, &w->position);
  // An arriving player stands in the doorway, so the door is looked up at their own position; a
  // departing one faces it, and EntranceEffect_CreateB looks one tile ahead.
  w->door = DoorAt(warp->field, &w->position);
  // The lists differ in where code 6, the camera start, stands. With a door it follows the walk
  // out when the player faces sideways and otherwise precedes the door's opening. Without a door
  // the codes 3, 4, 7 and 8 drop out, and the camera follows the walk for sideways facing or a
  // camera transition, else it goes first.
  if (w->door)
    SetSteps(w, Sideways(w) ? std::initializer_list<u8>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                            : std::initializer_list<u8>{0, 1, 2, 6, 3, 4, 5, 7, 8, 9});
  else
    SetSteps(w, Sideways(w) || IsEntranceCameraTransition(warp->arrivalType) ? std::initializer_list<u8>{0, 1, 2, 5, 6, 9}
                                                                            : std::initializer_list<u8>{0, 1, 2, 6, 5, 9});
  return event;
}

GameEvent *EntranceEffect_CreateB(WarpSequenceParam *warp) {
  if (!warp) return nullptr;
  GameEvent *event = Create(warp, EntranceEffect_DepartureCallback);
  EntranceEffectWork *w = (EntranceEffectWork *)GameEvent_GetData(event);
  w->config = {(s32)warp->departureType, 0, 1};
  EntranceEffect_GetFrontPosition(warp->field, &w->position);
  w->door = DoorAt(warp->field, &w->position);
  w->cameraTransition = IsEntranceCameraTransition(warp->departureType);
  // The same codes either way, except that a door adds its opening, code 3, ahead of the camera
  // start.
  if (w->door) SetSteps(w, {0, 3, 1, 2, 5, 6, 7, 8});
  else SetSteps(w, {0, 1, 2, 5, 6, 7, 8});
  return event;
}

// The code after the current one; the last stays.
static void Next(EntranceEffectWork *w, int *seq) {
  // Codes need not be in sequence: in {0, 1, 2, 5, 6, 7, 8} the step after code 2 is 5. At the end
  // of the list the index stops, so the last code repeats.
  if (w->index + 1 < w->stepCount) w->index++;
  *seq = w->steps[w->index];
  // Both frame waits count from zero because the step before them was entered through here.
  w->counter = 0;
}

// Plays the animation and, if the prop names a sound other than 0, that sound too.
static void PlayDoor(FieldPropHandle *door, u32 anm) {
  if (!door) return;
  FieldPropHandle_CallAnmCmd(door, anm, FIELD_PROP_CMD_PLAY);
  u16 se;
  if (FieldPropHandle_GetAnimSoundID(door, &se) && se) QJL_SndSEPlay(se);
}

// No door counts as done, so a wait on it cannot hang.
static BOOL DoorDone(FieldPropHandle *door) { return !door || FieldPropHandle_IsAnmFinished(door); }

// True for a move that takes no frames; the callbacks then hold for a fixed number of calls
// instead.
static BOOL ZeroFrameCamera(const EntranceCamera *ec) {
  return ec && EntranceCamera_IsActive(ec) && EntranceCamera_HasZeroFrames(ec);
}

// The camera is finished before it is destroyed, and both pointers are cleared so that a second
// call would find nothing to free.
static void Finish(EntranceEffectWork *w) {
  if (w->camera) {
    EntranceCamera_FinishCamera(w->camera);
    EntranceCamera_Destroy(w->camera);
  }
  w->camera = nullptr;
  if (w->door) FieldPropHandle_Free(w->door);
  w->door = nullptr;
}

static BOOL TasksIdle(Field *field) {
  FieldTaskManager *tasks = field ? Field_GetTaskManager(field) : nullptr;
  return !tasks || FieldTaskManager_IsIdle(tasks);
}

BOOL EntranceEffect_ArrivalCallback(GameEvent *event, int *seq, void *work) {
  EntranceEffectWork *w = (EntranceEffectWork *)work;
  WarpSequenceParam *p = w->warp;
  Field *field = p->field;
  FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr;
  switch (*seq) {
  case 0:
    // The player stays hidden until step 5 shows them and starts the walk.
    if (FieldActor *actor = PlayerActor(field)) SetActorHidden(actor, TRUE);
    // A trailing camera is brought to its end first, and step 10 holds the scene until the delay
    // has stopped.
    if (camera && FieldCamera_SupportsDelay(camera)) {
      FieldCamera_FinishDelay(camera);
      *seq = STEP_DELAY_WAIT;
    } else {
      Next(w, seq);
    }
    break;
  case 1:
    // Set up before the transition plays, since an arrival moves the camera to its starting view
    // here.
    if (w->camera) EntranceCamera_Configure(w->camera, &w->config);
    FieldSnd_FadeInImmediate(w->sound, p->gameData);
    EventWarpSequenceIn_PlayTransition(event, p);
    Next(w, seq);
    break;
  case 2: Next(w, seq); break;
  case 3:
    PlayDoor(w->door, DOOR_OPEN);
    Next(w, seq);
    break;
  case 4:
  case 8:
    if (DoorDone(w->door)) Next(w, seq);
    break;
  case 5:
    if (FieldActor *actor = PlayerActor(field)) SetActorHidden(actor, FALSE);
    // The walk is chained as an event of its own; the test at the end of this callback waits until
    // this event is the current one again.
    GameEvent_ChainNext(event, CallMoveOneTileFrontEvent(p->system, field));
    if (ZeroFrameCamera(w->camera)) *seq = STEP_ZERO_FRAMES_WAIT;
    else Next(w, seq);
    break;
  case 6:
    if (w->camera) EntranceCamera_StartAnimation(w->camera);
    Next(w, seq);
    break;
  case 7:
    PlayDoor(w->door, DOOR_CLOSE);
    Next(w, seq);
    break;
  case STEP_DELAY_WAIT:
    if (!camera || !FieldCamera_IsDelayActive(camera)) Next(w, seq);
    break;
  case STEP_ZERO_FRAMES_WAIT:
    // The counter is tested before it is raised, so this passes on the 17th call.
    if (w->counter++ > 15) Next(w, seq);
    break;
  default: break;
  }
  // Checked after every step, so the scene can end in the call that reached the last code. It also
  // needs the field's tasks to be idle.
  if (GSYS_GetNowEvent(p->system) == event && *seq == ARRIVAL_LAST && TasksIdle(field)) {
    // The move is ended before the default view is loaded, so it cannot write over the defaults.
    if (w->camera) EntranceCamera_FinishCamera(w->camera);
    if (camera) FieldCamera_LoadDefaults(camera);
    Finish(w);
    return END;
  }
  return WAIT;
}

BOOL EntranceEffect_DepartureCallback(GameEvent *event, int *seq, void *work) {
  EntranceEffectWork *w = (EntranceEffectWork *)work;
  WarpSequenceParam *p = w->warp;
  Field *field = p->field;
  // Steps that advance return this value, which differs for a camera transition. Steps that are
  // still waiting return WAIT, as do the music and transition steps.
  const BOOL moved = w->cameraTransition ? AGAIN : WAIT;
  switch (*seq) {
  case 0:
    if (w->camera) EntranceCamera_Configure(w->camera, &w->config);
    Next(w, seq);
    return moved;
  case 1:
    if (w->camera) EntranceCamera_StartAnimation(w->camera);
    Next(w, seq);
    return moved;
  case 2:
    // Holds the walk until the field's tasks are idle.
    if (!TasksIdle(field)) return WAIT;
    if (ZeroFrameCamera(w->camera)) *seq = DEPARTURE_ZERO_FRAMES_WAIT;
    else Next(w, seq);
    return moved;
  case 3:
    PlayDoor(w->door, DOOR_OPEN);
    Next(w, seq);
    return moved;
  case 4:
    if (!DoorDone(w->door)) return WAIT;
    Next(w, seq);
    return moved;
  case 5:
    // The actor's old command is released before the walk event gives it a new movement.
    if (FieldActor *actor = PlayerActor(field)) FldAct_FreeAcmd(actor);
    GameEvent_ChainNext(event, EventWarpSequence_CreateWalkEvent(p->system, p));
    Next(w, seq);
    return moved;
  case 6:
    EventWarpSequenceOut_ChangeToZoneBGM(p);
    Next(w, seq);
    return WAIT;
  case 7:
    // The stair sound stands in for the door's own sound, unless the exit effect rules it out.
    if (!w->door && p->exitEffect != ENTRANCE_EFFECT_NO_STAIR_SE_EXIT) QJL_SndSEPlay(ENTRANCE_EFFECT_STAIR_SE);
    EventWarpSequenceOut_PlayTransition(event, p);
    Next(w, seq);
    return WAIT;
  case 8:
    Finish(w);
    return END;
  case DEPARTURE_ZERO_FRAMES_WAIT:
    // Holds for ENTRANCE_EFFECT_WAIT_FRAMES calls and moves on with the next one, to the code
    // after 2.
    if (w->counter++ < ENTRANCE_EFFECT_WAIT_FRAMES) return WAIT;
    Next(w, seq);
    return moved;
  default: return END;
  }
}

} // namespace QZ_NS
