// The pad and freight gym: floor pads that slide the player along when he
// steps on them facing their way, the floor switches they press (kept for
// good in the gimmick flags), four elevators and two freight lifts that
// scripts call, with a rider model standing in for the player.
#include "m2/gym_flapeglisk.h"

#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_mdl.h"

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_actor_task.h"
#include "m2/field_camera.h"
#include "m2/field_player.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_object.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Runs the gym's scene and the scripted rides on it. Init builds the scene from the tables below,
// then lays the saved switch bits over it; Update polls one floor cell and steps the animations;
// End saves, frees the scene and drops the work block. Slides, elevators and freight lifts are
// game events: a create function fills the event's work, and a callback then runs as a state
// machine on *seq, returning FALSE until the ride is done. The callbacks share the gimmick work
// block, which they look up again on every call, and end at once if it is gone.
enum : u32 {
  RESOURCES = 18,
  SWITCH_COLUMNS = 6,
  SWITCH_30 = 30,
  // Grid cell that Update compares with the player's position to press switch 30 without a slide.
  SWITCH_30_X = 6,
  SWITCH_30_Z = 63,
  // Grid cell of the first freight platform: it is placed at x 744, z 296, and 744 / 16 = 46.5 and
  // 296 / 16 = 18.5, so this is the cell under its centre. Move the platform and these two must
  // follow.
  PASSENGER_X = 46,
  PASSENGER_Z = 18,
  ELEVATOR_MATERIALS = 4,
  ACMD_PAD_STEP = 52,
  HEIGHT_CALC_OFF = 0x200,
  // Number of frames at both ends of a long slide during which the actor keeps its normal height
  // calculation.
  LIFT_TIME_EDGE = 12,
  FACE_UP = 0,
  FACE_DOWN = 1,
  FACE_LEFT = 2,
  FACE_RIGHT = 3,
};

// Fixed point with 12 fraction bits, so 1.0 is 4096.
constexpr FX_fx32 ONE = 1 << 12;
constexpr FX_fx32 CELL = 16 * ONE;
constexpr FX_fx32 HALF_CELL = 8 * ONE;
constexpr FX_fx32 PAD_FRAME_STEP = 0x6500;  // 6.3125 frames a field frame
// Upper end of every ride. Ascents stop here and descents start here, and PrepareFreight puts the
// lift and the player at the same height, so a change moves them all together.
constexpr FX_fx32 RIDE_TOP = 80 * ONE;
// Does not divide RIDE_TOP: after 26 steps a ride has covered 78 of 80 units, and the 27th would
// overshoot to 81, so the callback clamps to the target.
constexpr FX_fx32 ELEVATOR_STEP = 3 * ONE;
// Divides RIDE_TOP evenly, giving 40 steps a ride.
constexpr FX_fx32 FREIGHT_STEP = 2 * ONE;

// The scene of slot 0 and the gym's layout, from the ROM.
QZ_MACHDATA static QJL_G3DSceneRes sGymFlapegliskR[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sGymFlapegliskR", sGymFlapegliskR, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sPadAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sPadAnimations", sPadAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sSwitchAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sSwitchAnimations", sSwitchAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sElevatorAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sElevatorAnimations", sElevatorAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sFreightAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sFreightAnimations", sFreightAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sGymFlapegliskActors[FLAPEGLISK_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sGymFlapegliskActors", sGymFlapegliskActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sGymFlapegliskR, 0, sGymFlapegliskActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static VEC_Vec gym_flapeglisk_pad[FLAPEGLISK_PAD_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_pad", gym_flapeglisk_pad, "fx32*3")
QZ_MACHDATA static FlapegliskPad sPads[FLAPEGLISK_PAD_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sPads", sPads, "s32,u8*4")
QZ_MACHDATA static VEC_Vec sElevatorPositions[FLAPEGLISK_ELEVATORS];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_sElevatorPositions", sElevatorPositions, "fx32*3")

namespace {

// State of one slide. The create function sets the pointers and the pad index; frame and frames
// are filled in when the slide itself begins.
struct SlideWork {
  GameSystem *system;
  Field *field;
  FieldPlayer *player;
  u8 pad;
  u8 frame;
  u8 frames;
};
static_assert(sizeof(SlideWork) <= 32, "the slide's work");

// State of one elevator ride. The sign of step gives the direction, and height is the value that
// gets written to the platform, the player and the rider model.
struct ElevatorWork {
  GameSystem *system;
  Field *field;
  FieldPlayer *player;
  s32 elevator;
  s32 down;
  FX_fx32 height;
  FX_fx32 target;
  FX_fx32 step;
  s32 rider;
};
static_assert(sizeof(ElevatorWork) <= 48, "the elevator's work");

// State of one freight ride. It holds no field pointer; the callback gets the field from the
// event's game system.
struct FreightWork {
  FX_fx32 height;
  FX_fx32 target;
  FX_fx32 step;
  // Set up only when a descending lift lands; an ascent leaves it untouched.
  FlapegliskShake shake;
  s32 up;
  s32 actor;
  FieldActor *passenger;
  // Nonzero when models stand in for the riders, in which case the ride moves those models and not
  // the player.
  s32 carries;
};
static_assert(sizeof(FreightWork) <= 80, "the freight's work");

GameData *Data(Field *field) { return GSYS_GetGameData(Field_GetGameSystem(field)); }
u8 *SwitchFlags(Field *field) { return GimmickState_GetFlags(GameData_GetGimmickState(Data(field))); }

FieldExpObjAnm *Anm(FieldExpObj *set, u32 actor) { return FieldExpObj_GetAnmInfo(set, FLAPEGLISK_SLOT, actor, 0); }

// A started animation counts as playing until its first step; a stale
// "finished" from an earlier pass would end the wait for it at once.
void Play(FieldExpObjAnm *a) {
  if (!a) return;
  FieldExpObjAnm_SetPaused(a, FALSE);
  a->playing = 1;
}

// Works on the actor's live matrix, so the scene must be loaded first. Without a matrix the
// position is skipped, but culling and visibility are still set.
void Place(FieldExpObj *set, u32 actor, const VEC_Vec &pos, BOOL hidden) {
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, FLAPEGLISK_SLOT, actor)) s->trans = pos;
  FieldExpObj_SetActorCulling(set, FLAPEGLISK_SLOT, actor, TRUE);
  FieldExpObj_SetActorHidden(set, FLAPEGLISK_SLOT, actor, hidden);
}

// Binds animation 0 looped, paused or playing.
FieldExpObjAnm *BindLooped(FieldExpObj *set, u32 actor, BOOL paused) {
  FieldExpObjAnm *a = FieldExpObj_SetAnm(set, FLAPEGLISK_SLOT, actor, 0, TRUE);
  if (!a) return nullptr;
  FieldExpObjAnm_SetLooped(a, TRUE);
  if (paused) FieldExpObjAnm_SetPaused(a, TRUE);
  else Play(a);
  return a;
}

void SetActorY(FieldExpObj *set, u32 actor, FX_fx32 y) {
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, FLAPEGLISK_SLOT, actor)) s->trans.y = y;
}

// Reads the position back first so that x and z stay as they are.
void SetPlayerY(FieldPlayer *player, FX_fx32 y) {
  VEC_Vec p;
  FieldPlayer_GetWPos(player, &p);
  p.y = y;
  FieldPlayer_SetWPos(player, &p);
}

// Walks from scene actor to model resource and gives null if any link is absent, so callers must
// test the result.
G3dModel *ModelOf(FieldExpObj *set, u32 actor) {
  QJL_G3DActor *a = FieldExpObj_GetActor(set, FLAPEGLISK_SLOT, actor);
  QJL_G3DMdl *m = a ? QJL_G3DActorGetMdl(a) : nullptr;
  QVS_G3dRenderObj *o = m ? QJL_G3DMdlGetEngineModel(m) : nullptr;
  return o ? o->resMdl : nullptr;
}

// Relies on the actor numbers running in blocks: pads, switches, elevators, then the two freight
// platforms. The rider and passenger models after them get null. A new actor kind inserted between
// the blocks needs its own bound here.
const QJL_G3DSceneAnm *AnimationsOf(u32 actor) {
  if (actor < FLAPEGLISK_PAD_ACTORS) return sPadAnimations;
  if (actor < FLAPEGLISK_ELEVATOR_ACTOR) return sSwitchAnimations;
  if (actor < FLAPEGLISK_FREIGHT_PASSENGER) return sElevatorAnimations;
  if (actor <= FLAPEGLISK_FREIGHT) return sFreightAnimations;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the block and the tables

FlapegliskGymWork *FlapegliskGym_GetWork(Field *field) {
  // The gimmick check comes before the cast, so another map's work block is not read as this type.
  // A null field is accepted, which lets the commands pass on a failed lookup.
  if (!field || !Field_CheckGimmickID(field, FLAPEGLISK_GIMMICK)) return nullptr;
  return (FlapegliskGymWork *)Field_GetGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG);
}

// Slide length in cells for a pad kind. An unknown kind gives 0, which makes a slide of no
// distance and no frames.
u32 FlapegliskGym_GetPadLength(s32 kind) {
  switch (kind) {
  case 0: return 7;
  case 1: return 4;
  case 2: return 18;
  case 3: return 14;
  default: return 0;
  }
}

const FlapegliskPad *FlapegliskGym_GetPad(u32 index) {
  return index < FLAPEGLISK_PAD_ENTRIES ? &sPads[index] : nullptr;
}

namespace {

// ---------------------------------------------------------------- switches

void FlapegliskGym_LoadSwitches(FlapegliskGymWork *w) {
  // One bit per switch, lowest bit first: switch 30 is byte 30 / 8 = 3, bit 30 % 8 = 6.
  // SaveSwitches must keep the same layout.
  const u8 *flags = SwitchFlags(w->field);
  for (u32 j = 0; j < FLAPEGLISK_SWITCHES; j++) w->pressed[j] = (flags[j / 8] >> (j % 8)) & 1;
}

// Only sets bits: a switch once pressed stays pressed.
void FlapegliskGym_SaveSwitches(FlapegliskGymWork *w) {
  u8 *flags = SwitchFlags(w->field);
  for (u32 j = 0; j < FLAPEGLISK_SWITCHES; j++)
    if (w->pressed[j]) flags[j / 8] = (u8)(flags[j / 8] | (1u << (j % 8)));
}

// Restores the look of switches loaded as pressed, without the sound that PressSwitch plays. It
// undoes the hiding and pausing done by InitObjects, so it has to run after it.
void FlapegliskGym_ShowPressedSwitches(FlapegliskGymWork *w) {
  for (u32 i = 0; i < FLAPEGLISK_SWITCHES; i++) {
    if (!w->pressed[i]) continue;
    FieldExpObj_SetActorHidden(w->set, FLAPEGLISK_SLOT, FLAPEGLISK_SWITCH_ACTOR + i, FALSE);
    Play(Anm(w->set, FLAPEGLISK_SWITCH_ACTOR + i));
    // Already pressed on an earlier visit, so Update need not go on checking the player's
    // position.
    if (i == SWITCH_30) w->switch30Done = 1;
  }
}

void FlapegliskGym_PressSwitch(FlapegliskGymWork *w, u32 i) {
  // Covers both a pad entry whose switch number is out of range, which then presses nothing, and a
  // repeat press, which stays silent and does not restart the animation.
  if (i >= FLAPEGLISK_SWITCHES || w->pressed[i]) return;
  w->pressed[i] = 1;
  const u32 actor = FLAPEGLISK_SWITCH_ACTOR + i;
  FieldExpObj_SetActorHidden(w->set, FLAPEGLISK_SLOT, actor, FALSE);
  Play(FieldExpObj_SetAnm(w->set, FLAPEGLISK_SLOT, actor, 0, TRUE));
  QJL_SndSEPlay(FLAPEGLISK_SE_SWITCH);
  // Written to the flags at once, so the press does not depend on End being reached.
  FlapegliskGym_SaveSwitches(w);
}

void FlapegliskGym_StepAnimations(FlapegliskGymWork *w) { FieldExpObj_StepAllAnimations(w->set); }

void FlapegliskGym_FreeScene(FlapegliskGymWork *w) { FieldExpObj_FreeScene(w->set, FLAPEGLISK_SLOT); }

void FlapegliskGym_InitObjects(FlapegliskGymWork *w) {
  FieldExpObj *set = w->set;
  // The loader reaches this actor table through sSceneSetup, so the animation pointers have to be
  // filled in before the load.
  for (u32 a = 0; a < FLAPEGLISK_ACTORS; a++) sGymFlapegliskActors[a].anms = AnimationsOf(a);
  LoadFieldExpandObjData(set, &sSceneSetup, FLAPEGLISK_SLOT);
  for (u32 a = 0; a < FLAPEGLISK_PAD_ACTORS; a++) {
    const VEC_Vec &p = gym_flapeglisk_pad[a];
    // The table gives a cell corner; half a cell on x and z moves the pad to the cell's centre.
    Place(set, a, VEC_Vec{p.x + HALF_CELL, p.y, p.z + HALF_CELL}, FALSE);
    if (FieldExpObjAnm *anm = BindLooped(set, a, TRUE)) FieldExpObjAnm_SetFrameStep(anm, PAD_FRAME_STEP);
  }
  for (u32 i = 0; i < FLAPEGLISK_SWITCHES; i++) {
    // Switches stand in rows of six, 160 units apart on x and 176 on z. Switch 7 is column 1, row
    // 1, at x 160 + 104 = 264 and z 176 + 120 = 296.
    const VEC_Vec pos = {(FX_fx32)((i % SWITCH_COLUMNS) * 160 + 104) * ONE, 0,
                         (FX_fx32)((i / SWITCH_COLUMNS) * 176 + 120) * ONE};
    // Hidden until pressed; ShowPressedSwitches or PressSwitch reveals it.
    Place(set, FLAPEGLISK_SWITCH_ACTOR + i, pos, TRUE);
    BindLooped(set, FLAPEGLISK_SWITCH_ACTOR + i, TRUE);
  }
  for (u32 e = 0; e < FLAPEGLISK_ELEVATORS; e++) {
    Place(set, FLAPEGLISK_ELEVATOR_ACTOR + e, sElevatorPositions[e], FALSE);
    BindLooped(set, FLAPEGLISK_ELEVATOR_ACTOR + e, TRUE);
  }
  Place(set, FLAPEGLISK_FREIGHT_PASSENGER, VEC_Vec{744 * ONE, 0, 296 * ONE}, FALSE);
  // The one platform whose animation runs from the start; the other lift and the elevators wait
  // for a ride.
  BindLooped(set, FLAPEGLISK_FREIGHT_PASSENGER, FALSE);
  Place(set, FLAPEGLISK_FREIGHT, VEC_Vec{184 * ONE, 0, 1400 * ONE}, FALSE);
  BindLooped(set, FLAPEGLISK_FREIGHT, TRUE);
  for (u32 a = FLAPEGLISK_RIDER_FEMALE; a < FLAPEGLISK_ACTORS; a++) Place(set, a, VEC_Vec{0, 0, 0}, TRUE);
}

// ---------------------------------------------------------------- pads

u32 FlapegliskGym_FindPad(s32 x, s32 z, u32 dir) {
  // The facing has to match as well as the cell, so one cell can hold entries for different
  // directions. If two entries are equal, the first wins.
  for (u32 i = 0; i < FLAPEGLISK_PAD_ENTRIES; i++)
    if (sPads[i].x == x && sPads[i].z == z && sPads[i].direction == dir) return i;
  return FLAPEGLISK_NO_PAD;
}

void FlapegliskGym_StartPadAnimation(FieldExpObj *set, u32 pad, u32 dir) {
  // Two neighbouring table entries share one pad model, so entries 6 and 7 both animate actor 3.
  FieldExpObjAnm *a = Anm(set, pad / 2);
  if (a && FieldExpObjAnm_IsPaused(a)) {
    // Up and right run the animation forwards, down and left backwards, so one looped animation
    // serves both ways along a pad.
    const FX_fx32 step = dir == FACE_UP || dir == FACE_RIGHT ? PAD_FRAME_STEP
                         : dir == FACE_DOWN || dir == FACE_LEFT ? -PAD_FRAME_STEP
                                                                 : 0;
    FieldExpObjAnm_SetFrameStep(a, step);
    Play(a);
  }
  QJL_SndSEPlay(FLAPEGLISK_SE_SLIDE);
}

void FlapegliskGym_StopPadAnimation(FieldExpObj *set, u32 pad) {
  // Same halving as in StartPadAnimation; the two must agree or the wrong pad would be paused.
  FieldExpObjAnm *a = Anm(set, pad / 2);
  if (a && !FieldExpObjAnm_IsPaused(a)) FieldExpObjAnm_SetPaused(a, TRUE);
  QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(FLAPEGLISK_SE_SLIDE));
}

// Up is towards smaller z. Four cells to the left, for example, take 4 * 16 = 64 units off x. An
// unknown direction returns the start unchanged.
VEC_Vec MovedByCells(const VEC_Vec &from, u32 dir, s32 cells) {
  VEC_Vec to = from;
  const FX_fx32 d = cells * CELL;
  switch (dir) {
  case FACE_UP: to.z -= d; break;
  case FACE_DOWN: to.z += d; break;
  case FACE_LEFT: to.x -= d; break;
  case FACE_RIGHT: to.x += d; break;
  default: break;
  }
  return to;
}

// Steps the player on, slides him, presses the pad's switch, steps him off and then stops the pad.
// The stages that touch the player's animation first wait for the previous one to come to rest.
BOOL FlapegliskGym_SlideEventCallback(GameEvent *event, int *seq, void *data) {
  SlideWork *s = (SlideWork *)data;
  FlapegliskGymWork *w = FlapegliskGym_GetWork(s->field);
  const FlapegliskPad *pad = FlapegliskGym_GetPad(s->pad);
  if (!w || !pad) return TRUE;
  FieldActor *actor = FieldPlayer_GetActor(s->player);
  const u32 face = FieldPlayer_GetFaceDir(s->player);
  switch (*seq) {
  case 0:
    if (!FieldPlayer_CheckAnimePaused(s->player)) break;
    // There are four consecutive commands, one for each facing, from 52 for up to 55 for right.
    FldAct_SetAcmd(actor, (u16)(ACMD_PAD_STEP + face));
    *seq = 1;
    break;
  case 1: {
    if (!FieldPlayer_CheckAnimePaused(s->player)) break;
    const u32 n = FlapegliskGym_GetPadLength(pad->kind);
    // Four frames a cell. The longest pad has 18 cells and takes 72 frames, which fits the u8; a
    // length above 63 cells would not.
    s->frames = (u8)(4 * n);
    s->frame = 0;
    VEC_Vec from;
    FieldPlayer_GetWPos(s->player, &from);
    const VEC_Vec to = MovedByCells(from, pad->direction, (s32)n);
    // The task does the moving; this event just waits for the task manager to fall idle. The
    // target is worked out from the player's world position, so it must be read before the task
    // starts.
    FieldTaskManager_AddTask(Field_GetTaskManager(s->field), FieldPlayerMoveTask_Create(s->field, s->frames, &to),
                             nullptr);
    FlapegliskGym_StartPadAnimation(w->set, s->pad, pad->direction);
    *seq = 2;
    break;
  }
  case 2:
    if (FieldTaskManager_IsIdle(Field_GetTaskManager(s->field))) {
      *seq = 3;
      break;
    }
    // The long pads lift the player over the floor's steps on the way.
    if (pad->kind == 2 || pad->kind == 3) {
      s->frame++;
      // With 18 cells and 72 frames, height calculation goes off at frame 13 and comes back at
      // frame 60. With 14 cells and 56 frames it comes back at frame 44.
      if (s->frame == LIFT_TIME_EDGE + 1) SetActorFlag(actor, HEIGHT_CALC_OFF);
      if (s->frames >= LIFT_TIME_EDGE && s->frame == s->frames - LIFT_TIME_EDGE) ClearActorFlag(actor, HEIGHT_CALC_OFF);
    }
    break;
  case 3:
    // Pressed once the slide has ended, before the step off the pad.
    FlapegliskGym_PressSwitch(w, pad->sw);
    *seq = 4;
    break;
  case 4:
    if (!FieldPlayer_CheckAnimePaused(s->player)) break;
    FldAct_SetAcmd(actor, (u16)(ACMD_PAD_STEP + face));
    *seq = 5;
    break;
  default:
    if (!FieldPlayer_CheckAnimePaused(s->player)) break;
    // The pad keeps running and sounding until the player has stepped off, so its stop comes last.
    FlapegliskGym_StopPadAnimation(w->set, s->pad);
    return TRUE;
  }
  (void)event;
  return FALSE;
}

// The index is narrowed to u8 in the work, and the callback checks it against the table again
// through GetPad.
GameEvent *FlapegliskGym_CreateSlideEvent(GameSystem *gameSystem, FlapegliskGymWork *w, u32 pad) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, FlapegliskGym_SlideEventCallback, sizeof(SlideWork));
  SlideWork *s = (SlideWork *)event->work;
  s->system = gameSystem;
  s->field = w->field;
  s->player = w->player;
  s->pad = (u8)pad;
  return event;
}

// ---------------------------------------------------------------- elevators

void FlapegliskGym_ShowElevatorRider(FlapegliskGymWork *w, BOOL hide, u32 rider, u32 elevator) {
  // Swaps the player and the rider model. With hide FALSE the rider appears at the player's
  // position, the player vanishes and fog goes off on the elevator's four materials; with hide
  // TRUE all three are reversed.
  if (G3dModel *m = ModelOf(w->set, FLAPEGLISK_ELEVATOR_ACTOR + elevator))
    for (u32 mat = 0; mat < ELEVATOR_MATERIALS; mat++) QVS_G3dMdlSetMdlFogEnableFlag(m, mat, hide);
  VEC_Vec p;
  FieldPlayer_GetWPos(w->player, &p);
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(w->set, FLAPEGLISK_SLOT, rider)) s->trans = p;
  FieldExpObj_SetActorHidden(w->set, FLAPEGLISK_SLOT, rider, hide);
  SetActorHidden(FieldPlayer_GetActor(w->player), !hide);
}

// The comparison follows the sign of step, and tests for passing the target as well as meeting it,
// since a 3 unit step does not land exactly on 80 or 0.
BOOL FlapegliskGym_HasReachedHeight(const ElevatorWork *e) {
  return e->step >= 0 ? e->height >= e->target : e->height <= e->target;
}

void FlapegliskGym_MoveElevator(FlapegliskGymWork *w, ElevatorWork *e) {
  SetActorY(w->set, FLAPEGLISK_ELEVATOR_ACTOR + (u32)e->elevator, e->height);
  SetPlayerY(w->player, e->height);
  // The rider is a scene model, not a field actor, so the field's actor offset is taken off its
  // height.
  SetActorY(w->set, (u32)e->rider, e->height - Field_GetActorYOffset(w->field));
}

// The setup states fall through, so the first call already moves the platform one step. An ascent
// ends with the rider model still shown and the player hidden; the swap back belongs to the end of
// a descent.
BOOL FlapegliskGym_ElevatorEventCallback(GameEvent *, int *seq, void *data) {
  ElevatorWork *e = (ElevatorWork *)data;
  FlapegliskGymWork *w = FlapegliskGym_GetWork(e->field);
  if (!w) return TRUE;
  const u32 actor = FLAPEGLISK_ELEVATOR_ACTOR + (u32)e->elevator;
  switch (*seq) {
  case 0:
    if (!e->down) {
      Play(Anm(w->set, actor));
      FlapegliskGym_ShowElevatorRider(w, FALSE, (u32)e->rider, (u32)e->elevator);
    }
    *seq = 1;
    [[fallthrough]];
  case 1:
    QJL_SndSEPlay(FLAPEGLISK_SE_UP);
    *seq = 2;
    [[fallthrough]];
  case 2:
    e->height += e->step;
    if (FlapegliskGym_HasReachedHeight(e)) {
      // Removes the overshoot before the final move, so the platform stops at exactly 80 or 0.
      e->height = e->target;
      *seq = 3;
    }
    FlapegliskGym_MoveElevator(w, e);
    return FALSE;
  default:
    if (e->down) {
      // Returns the elevator to its rest pose, paused on frame 0, ready for the next ascent to
      // start it.
      FieldExpObj_SetAnmFrame(w->set, FLAPEGLISK_SLOT, actor, 0, 0);
      if (FieldExpObjAnm *a = Anm(w->set, actor)) FieldExpObjAnm_SetPaused(a, TRUE);
      FlapegliskGym_ShowElevatorRider(w, TRUE, (u32)e->rider, (u32)e->elevator);
    }
    QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(FLAPEGLISK_SE_UP));
    return TRUE;
  }
}

GameEvent *FlapegliskGym_CreateElevator(GameSystem *gameSystem, FlapegliskGymWork *w, u32 elevator, u32 down) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, FlapegliskGym_ElevatorEventCallback, sizeof(ElevatorWork));
  ElevatorWork *e = (ElevatorWork *)event->work;
  e->system = gameSystem;
  e->field = w->field;
  e->player = w->player;
  e->elevator = (s32)elevator;
  e->down = down ? 1 : 0;
  e->height = down ? RIDE_TOP : 0;
  e->target = down ? 0 : RIDE_TOP;
  e->step = down ? -ELEVATOR_STEP : ELEVATOR_STEP;
  e->rider = FieldPlayer_GetSex(w->player) == 0 ? FLAPEGLISK_RIDER_MALE : FLAPEGLISK_RIDER_FEMALE;
  return event;
}

// ---------------------------------------------------------------- freight and the camera shake

void FlapegliskGym_InitShake(FX_fx32 step, BOOL gentle, FieldCamera *camera, FlapegliskShake *shake) {
  // Takes the camera's bind and target offset as they are now, and UpdateShake puts both back at
  // the end. It must therefore run before anything shakes the camera.
  shake->state = 0;
  shake->changes = 0;
  shake->toggle = 0;
  shake->halfCycles = gentle ? 2 : 4;
  shake->amplitude = gentle ? ONE : 2 * ONE;
  // The first jolt goes the way the lift was moving, so a descent starts downwards.
  if (step < 0) shake->amplitude = -shake->amplitude;
  shake->camera = camera;
  shake->bind = FieldCamera_GetBind(camera);
  FieldCamera_CoordsGetTargetOffset(camera, &shake->targetOffset);
}

BOOL FlapegliskGym_UpdateShake(FlapegliskShake *shake) {
  if (shake->state == 0) {
    // The first call only frees the camera from its bind; the offsets start with the next one.
    FieldCamera_ClearBind(shake->camera);
    shake->state = 1;
    return FALSE;
  }
  // The offset changes on every second call. The sign flips each time, so a landing with amplitude
  // -2 moves the camera down 2, then back up 2, and so on.
  shake->toggle ^= 1;
  if (shake->toggle) {
    VEC_Vec offset;
    FieldCamera_CoordsGetTargetOffset(shake->camera, &offset);
    offset.y += shake->amplitude;
    FieldCamera_CoordsSetTargetOffset(shake->camera, &offset);
    shake->amplitude = -shake->amplitude;
    shake->changes++;
  }
  // Four half cycles mean 8 changes. They fall on calls 2, 4 and so on up to 16, and the sixteenth
  // call finishes the shake.
  if (shake->changes < 2 * shake->halfCycles) return FALSE;
  FieldCamera_SetBind(shake->camera, shake->bind);
  // Writes back the saved offset, so no remainder of the shake stays in the camera.
  FieldCamera_CoordsSetTargetOffset(shake->camera, &shake->targetOffset);
  return TRUE;
}

BOOL FlapegliskGym_HasFreightReachedTarget(const FreightWork *f) {
  return f->step >= 0 ? f->height >= f->target : f->height <= f->target;
}

void FlapegliskGym_ResetFreight(FieldExpObj *set) {
  FieldExpObjAnm *a = FieldExpObj_SetAnm(set, FLAPEGLISK_SLOT, FLAPEGLISK_FREIGHT, 0, TRUE);
  FieldExpObj_SetAnmFrame(set, FLAPEGLISK_SLOT, FLAPEGLISK_FREIGHT, 0, 0);
  if (a) FieldExpObjAnm_SetPaused(a, TRUE);
}

u32 FreightRider(FlapegliskGymWork *w) {
  return FieldPlayer_GetSex(w->player) == 0 ? FLAPEGLISK_FREIGHT_RIDER_MALE : FLAPEGLISK_FREIGHT_RIDER_FEMALE;
}

// An ascent ends when it reaches the top. A descent goes on to shake the camera, restore its bind,
// play the platform's animation and reset the lift.
BOOL FlapegliskGym_FreightEventCallback(GameEvent *event, int *seq, void *data) {
  FreightWork *f = (FreightWork *)data;
  Field *field = GSYS_GetField(event->system);
  FlapegliskGymWork *w = FlapegliskGym_GetWork(field);
  if (!w) return TRUE;
  FieldCamera *camera = Field_GetCameraSystem(field);
  switch (*seq) {
  case 0:
    if (f->up) {
      // Kept in the gimmick work and not in the event, because the ride that restores it is a
      // later descent with its own event.
      w->savedBind = FieldCamera_GetBind(camera);
      FieldCamera_ClearBind(camera);
    }
    QJL_SndSEPlay(f->up ? FLAPEGLISK_SE_UP : FLAPEGLISK_SE_DOWN);
    if (f->up && f->carries) {
      VEC_Vec p;
      FieldPlayer_GetWPos(w->player, &p);
      Place(w->set, FreightRider(w), p, FALSE);
      if (f->passenger) {
        CopyActorWPos(f->passenger, &p);
        Place(w->set, FLAPEGLISK_PASSENGER_MODEL, p, FALSE);
        SetActorHidden(f->passenger, TRUE);
      }
      SetActorHidden(FieldPlayer_GetActor(w->player), TRUE);
      if (G3dModel *m = ModelOf(w->set, FLAPEGLISK_FREIGHT_PASSENGER)) QVS_G3dMdlSetMdlFogEnableFlagAll(m, FALSE);
    }
    *seq = 1;
    return FALSE;
  case 1:
    f->height += f->step;
    if (FlapegliskGym_HasFreightReachedTarget(f)) {
      f->height = f->target;
      if (!f->up) {
        // Has to come while step still tells the direction and before the state changes, since
        // state 2 updates the shake on the next call.
        FlapegliskGym_InitShake(f->step, FALSE, camera, &f->shake);
        QJL_SndSEPlay(FLAPEGLISK_SE_LANDING);
      }
      *seq = 2;
    }
    SetActorY(w->set, (u32)f->actor, f->height);
    if (f->carries) {
      SetActorY(w->set, FreightRider(w), f->height);
      SetActorY(w->set, FLAPEGLISK_PASSENGER_MODEL, f->height);
    } else {
      SetPlayerY(w->player, f->height);
    }
    return FALSE;
  case 2:
    if (f->up) return TRUE;
    if (!FlapegliskGym_UpdateShake(&f->shake)) return FALSE;
    // Comes after the shake has restored the bind it found, which may be the cleared one; the bind
    // saved before the rides then takes its place.
    if (w->savedBind) FieldCamera_SetBind(camera, w->savedBind);
    Play(Anm(w->set, (u32)f->actor));
    *seq = 3;
    return FALSE;
  default: {
    FieldExpObjAnm *a = Anm(w->set, (u32)f->actor);
    // Without an animation there is nothing to wait for, so the reset follows directly.
    if (a && !FieldExpObjAnm_IsPlaybackFinished(a)) return FALSE;
    FlapegliskGym_ResetFreight(w->set);
    return TRUE;
  }
  }
}

GameEvent *FlapegliskGym_CreateFreight(GameSystem *gameSystem, FlapegliskGymWork *w, u32 up, u32 withPassenger) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, FlapegliskGym_FreightEventCallback, sizeof(FreightWork));
  FreightWork *f = (FreightWork *)event->work;
  f->up = up ? 1 : 0;
  f->carries = withPassenger ? 1 : 0;
  f->actor = withPassenger ? FLAPEGLISK_FREIGHT_PASSENGER : FLAPEGLISK_FREIGHT;
  // Looked up when the event is created, so the passenger must already be standing on the cell by
  // then.
  f->passenger = withPassenger ? GetFirstActorOnGPos(Field_GetActorSystem(w->field), PASSENGER_X, PASSENGER_Z, FALSE)
                               : nullptr;
  f->height = up ? 0 : RIDE_TOP;
  f->target = up ? RIDE_TOP : 0;
  f->step = up ? FREIGHT_STEP : -FREIGHT_STEP;
  // The platform's animation starts here, before the callback's first call.
  Play(Anm(w->set, (u32)f->actor));
  return event;
}

}  // namespace

// ---------------------------------------------------------------- the gimmick row and the commands

void FlapegliskGym_Init(Field *field) {
  auto *w = (FlapegliskGymWork *)Field_AllocGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG, Field_GetHeapID(field),
                                                               FLAPEGLISK_WORK_SIZE);
  if (!w) return;
  w->heapId = FLAPEGLISK_HEAP;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  w->player = Field_GetPlayer(field);
  // The order matters: building the scene hides and pauses the switches, and the loaded bits then
  // decide which ones to show again.
  FlapegliskGym_InitObjects(w);
  FlapegliskGym_LoadSwitches(w);
  FlapegliskGym_ShowPressedSwitches(w);
}

void FlapegliskGym_Update(Field *field) {
  FlapegliskGymWork *w = FlapegliskGym_GetWork(field);
  if (!w) return;
  if (!w->switch30Done) {
    s32 x, y, z;
    FieldPlayer_GetGPos(w->player, &x, &y, &z);
    if (x == SWITCH_30_X && z == SWITCH_30_Z) {
      // Set with the press, so the position check ends for the rest of this visit.
      w->switch30Done = 1;
      FlapegliskGym_PressSwitch(w, SWITCH_30);
    }
  }
  FlapegliskGym_StepAnimations(w);
}

void FlapegliskGym_End(Field *field) {
  FlapegliskGymWork *w = FlapegliskGym_GetWork(field);
  if (!w) return;
  // Saving and freeing both go through the work block, so it is deleted last.
  FlapegliskGym_SaveSwitches(w);
  FlapegliskGym_FreeScene(w);
  Field_DeleteGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG);
}

GameEvent *FlapegliskGym_CheckPadEvent(GameSystem *gameSystem) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  FlapegliskGymWork *w = FlapegliskGym_GetWork(field);
  if (!w) return nullptr;
  // Scripts can turn the pads off by setting this event work to 1; any other value leaves them on.
  if (*EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(gameSystem)), FLAPEGLISK_WORK_PADS_OFF) == 1)
    return nullptr;
  s32 x, y, z;
  FieldPlayer_GetGPos(w->player, &x, &y, &z);
  const u32 pad = FlapegliskGym_FindPad(x, z, FieldPlayer_GetFaceDir(w->player));
  // Null tells the caller that no slide starts here.
  return pad == FLAPEGLISK_NO_PAD ? nullptr : FlapegliskGym_CreateSlideEvent(gameSystem, w, pad);
}

GameEvent *FlapegliskGym_CreateElevatorEvent(GameSystem *gameSystem, u16 elevator, u16 down) {
  FlapegliskGymWork *w = FlapegliskGym_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  if (!w) return nullptr;
  if (elevator >= FLAPEGLISK_ELEVATORS) {
    std::fprintf(stderr, "qzport: pad gym: elevator %u is past the four; no ride\n", (unsigned)elevator);
    return nullptr;
  }
  return FlapegliskGym_CreateElevator(gameSystem, w, elevator, down);
}

GameEvent *FlapegliskGym_CreateFreightEvent(GameSystem *gameSystem, u32 up, u32 withPassenger) {
  FlapegliskGymWork *w = FlapegliskGym_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  return w ? FlapegliskGym_CreateFreight(gameSystem, w, up, withPassenger) : nullptr;
}

// Sets the stage for a descent on the lift without a passenger: platform and player go to the top,
// where that ride begins. It also saves and clears the camera's bind, because the freight callback
// does so only on an ascent and a descent merely restores what was saved.
void FlapegliskGym_PrepareFreight(GameSystem *gameSystem) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  FlapegliskGymWork *w = FlapegliskGym_GetWork(field);
  if (!w) return;
  FieldCamera *camera = Field_GetCameraSystem(field);
  w->savedBind = FieldCamera_GetBind(camera);
  FieldCamera_ClearBind(camera);
  SetActorY(w->set, FLAPEGLISK_FREIGHT, RIDE_TOP);
  SetPlayerY(w->player, RIDE_TOP);
}

}  // namespace QZ_NS
