// The badge gates and the last gate: closed actors and open loops by the
// gates' work values, the check's scan, and the last gate's scene with its
// fixed view, sounds and camera shakes.
#include "m2/badge_gate.h"

#include "host/asset.h"
#include "host/divzero.h"
#include "base/machine_mem.h"
#include "fx/fx_trig.h"

#include "m2/fade.h"
#include "m2/field_actor_task.h"
#include "m2/field_camera.h"
#include "m2/field_camera_anim.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Shows a row of gates as closed actors or running open loops, picked by a work value per gate,
// and plays the two scenes that open them. BadgeGate_Setup loads three scenes into fixed slots and
// poses their actors, BadgeGate_Update steps the set's animations, and BadgeGate_End frees it
// again. The check event and the last gate's event run beside that update: they swap actors by
// hiding and showing, then wait on the playback which the update advances. Both compare the
// field's current work block with the one they were made for and end if it differs. The last
// gate's scene is loaded and freed inside its own event.
enum : u32 {
  SCENE0_RESOURCES = 16,
  SCENE1_RESOURCES = 9,
  SCENE2_RESOURCES = 18,
  SCENE3_RESOURCES = 3,
  CHECK_ANIMATIONS = 2,
  LAST_ANIMATIONS = 3,
  SHAKES = 2,
  EVENT_AGAIN = 3,
  SE_CHECK_START = 2208,
  SE_CHECK_OPEN = 2203,
  FADE_MODE = 3,
  FADE_SPEED = 2,
};

QZ_MACHDATA static QJL_G3DSceneRes sScene0Resources[SCENE0_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Resources", sScene0Resources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneRes sScene1Resources[SCENE1_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene1Resources", sScene1Resources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneRes sScene2Resources[SCENE2_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Resources", sScene2Resources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneRes sScene3Resources[SCENE3_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene3Resources", sScene3Resources, "u32*2,u16*2,u32")

QZ_MACHDATA static QJL_G3DSceneAnm sScene0Animations[BADGE_GATE_CHECKS][CHECK_ANIMATIONS];
// Two animations for each check actor. The check event starts both together but waits for
// animation 0 alone.
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Animations0", sScene0Animations[0], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Animations1", sScene0Animations[1], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Animations2", sScene0Animations[2], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Animations3", sScene0Animations[3], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Animations4", sScene0Animations[4], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Animations5", sScene0Animations[5], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Animations6", sScene0Animations[6], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Animations7", sScene0Animations[7], "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sScene2Animations[BADGE_GATE_GATES][1];
// A single animation for each open actor: the loop that runs for as long as the gate stands open.
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations0", sScene2Animations[0], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations1", sScene2Animations[1], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations2", sScene2Animations[2], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations3", sScene2Animations[3], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations4", sScene2Animations[4], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations5", sScene2Animations[5], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations6", sScene2Animations[6], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations7", sScene2Animations[7], "u16*2")
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Animations8", sScene2Animations[8], "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sScene3Animations[LAST_ANIMATIONS];
// The last gate's actor has three animations. Number 1 plays first, then 2 takes its place as the
// open loop while 0 plays once beside it.
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene3Animations", sScene3Animations, "u16*2")

QZ_MACHDATA static QJL_G3DSceneActor sScene0Actors[BADGE_GATE_CHECKS] = {
    {0, 0, 0, sScene0Animations[0], 0}, {0, 0, 0, sScene0Animations[1], 0}, {0, 0, 0, sScene0Animations[2], 0},
    {0, 0, 0, sScene0Animations[3], 0}, {0, 0, 0, sScene0Animations[4], 0}, {0, 0, 0, sScene0Animations[5], 0},
    {0, 0, 0, sScene0Animations[6], 0}, {0, 0, 0, sScene0Animations[7], 0}};
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0Actors", sScene0Actors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneActor sScene1Actors[BADGE_GATE_GATES];
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene1Actors", sScene1Actors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneActor sScene2Actors[BADGE_GATE_GATES] = {
    {0, 0, 0, sScene2Animations[0], 0}, {0, 0, 0, sScene2Animations[1], 0}, {0, 0, 0, sScene2Animations[2], 0},
    {0, 0, 0, sScene2Animations[3], 0}, {0, 0, 0, sScene2Animations[4], 0}, {0, 0, 0, sScene2Animations[5], 0},
    {0, 0, 0, sScene2Animations[6], 0}, {0, 0, 0, sScene2Animations[7], 0}, {0, 0, 0, sScene2Animations[8], 0}};
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2Actors", sScene2Actors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneActor sScene3Actors[1] = {{0, 0, 0, sScene3Animations, 0}};
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene3Actors", sScene3Actors, "u16*4,ptr,u16*4")

QZ_MACHDATA static QJL_G3DScene sScene0 = {sScene0Resources, 0, sScene0Actors, 0};
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene0", sScene0, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sScene1 = {sScene1Resources, 0, sScene1Actors, 0};
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene1", sScene1, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sScene2 = {sScene2Resources, 0, sScene2Actors, 0};
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene2", sScene2, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sScene3 = {sScene3Resources, 0, sScene3Actors, 0};
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sScene3", sScene3, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static VEC_Vec sGatePositions[BADGE_GATE_GATES];
// Indexed by gate and shared by the check, closed, open and last actors, so a swap of actors at
// one gate happens on the same spot.
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sGatePositions", sGatePositions, "fx32*3")
QZ_MACHDATA static u16 sGateWorks[BADGE_GATE_GATES];
// The event work id of each gate, read by BadgeGate_IsGateOpened.
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sGateWorks", sGateWorks, "u16")
QZ_MACHDATA static BadgeGateShake sCameraShakes[SHAKES];
// Each row is a window of the last gate event's counter with a period and an x and y size, used by
// BadgeGate_UpdateCameraShakes.
QZ_ASSET(QZ_GAME_CODE, "badge_gate_sCameraShakes", sCameraShakes, "s32*5")

namespace {

enum Kind : u32 { CHECK = 0, CLOSED = 1, OPEN = 2 };

// Gives null for a gate past the kind's count; there are fewer check actors than gates. The events
// use the result without a test, so the gate must be in range beforehand, which
// BadgeGate_CreateCheckEvent sees to for the check event.
BadgeGateActor *BadgeGate_GetActor(BadgeGateWork *w, u32 gate, u32 kind) {
  switch (kind) {
  case CHECK: return gate < BADGE_GATE_CHECKS ? &w->check[gate] : nullptr;
  case CLOSED: return gate < BADGE_GATE_GATES ? &w->closed[gate] : nullptr;
  default: return gate < BADGE_GATE_GATES ? &w->open[gate] : nullptr;
  }
}

// May give null; the callers here take that as an actor without this animation.
FieldExpObjAnm *Anm(const BadgeGateActor *a, u32 anm) {
  return FieldExpObj_GetAnmInfo(a->set, (u32)a->scene, (u32)a->actor, anm);
}
void SetHidden(const BadgeGateActor *a, BOOL hidden) {
  FieldExpObj_SetActorHidden(a->set, (u32)a->scene, (u32)a->actor, hidden);
}
void SetFrame(const BadgeGateActor *a, u32 anm, FX_fx32 frame) {
  FieldExpObj_SetAnmFrame(a->set, (u32)a->scene, (u32)a->actor, anm, frame);
}
// Writes the gate's position straight into the actor's status, if it has one. The actor must
// already be loaded into its slot, so this runs after the scenes are added.
void Place(const BadgeGateActor *a, u32 gate) {
  if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(a->set, (u32)a->scene, (u32)a->actor))
    status->trans = sGatePositions[gate];
  FieldExpObj_SetActorCulling(a->set, (u32)a->scene, (u32)a->actor, TRUE);
}
// Bound at frame 0, looped as asked, paused.
FieldExpObjAnm *BindStill(const BadgeGateActor *a, u32 anm, BOOL looped) {
  FieldExpObjAnm *x = FieldExpObj_SetAnm(a->set, (u32)a->scene, (u32)a->actor, anm, TRUE);
  SetFrame(a, anm, 0);
  if (x) {
    FieldExpObjAnm_SetLooped(x, looped);
    FieldExpObjAnm_SetPaused(x, TRUE);
  }
  return x;
}

// Changes the pause alone and leaves the frame where it is, so a caller that wants a certain start
// sets the frame itself. A missing animation is passed over.
void BadgeGate_SetAnimPaused(const BadgeGateActor *a, u32 anm, BOOL paused) {
  FieldExpObjAnm *x = Anm(a, anm);
  if (!x) return;
  FieldExpObjAnm_SetPaused(x, paused);
  // A playback started counts as running until a step reaches its end.
  if (!paused) x->playing = 1;
}

// A missing animation counts as finished, so an event that waits on it goes on to its next step
// instead of waiting for ever.
bool Finished(const BadgeGateActor *a, u32 anm) {
  FieldExpObjAnm *x = Anm(a, anm);
  return !x || FieldExpObjAnm_IsPlaybackFinished(x);
}

// Brings the actors in line with the event work. The check actors start hidden with both
// animations held at frame 0. Each gate then shows one of its two standing actors: an opened gate
// hides the closed one and runs the open loop, and any other gate does the reverse.
void BadgeGate_InitActors(BadgeGateWork *w) {
  for (u32 i = 0; i < BADGE_GATE_CHECKS; i++) {
    const BadgeGateActor *a = &w->check[i];
    Place(a, i);
    SetHidden(a, TRUE);
    BindStill(a, 0, FALSE);
    BindStill(a, 1, FALSE);
  }
  for (u32 i = 0; i < BADGE_GATE_GATES; i++) {
    const BOOL opened = BadgeGate_IsGateOpened(w->eventWork, i);
    const BadgeGateActor *closed = &w->closed[i];
    Place(closed, i);
    SetHidden(closed, opened);
    const BadgeGateActor *open = &w->open[i];
    Place(open, i);
    BindStill(open, 0, TRUE);
    // BindStill has just paused the loop at frame 0, so the gates already opened at setup start
    // from the same frame and run in step. BadgeGate_GetOpenAnimFrame relies on this when it takes
    // one loop's frame for the whole row.
    BadgeGate_SetAnimPaused(open, 0, !opened);
    SetHidden(open, !opened);
  }
}

void ShowOpenLoop(BadgeGateWork *w, u32 gate) {
  // Read before this gate's own loop is started. If gate 0 opened while gate 4 was running, a
  // later read would find gate 0 first and return its own frame instead of the shared one.
  const FX_fx32 frame = BadgeGate_GetOpenAnimFrame(w);
  const BadgeGateActor *open = BadgeGate_GetActor(w, gate, OPEN);
  SetHidden(open, FALSE);
  SetFrame(open, 0, frame);
  BadgeGate_SetAnimPaused(open, 0, FALSE);
}

// The event's own state: the work block it was made for, compared again on each call, the gate
// being opened, and a count of calls that times the sounds.
struct CheckWork {
  BadgeGateWork *gimmick;
  u32 gate;
  u32 counter;
};

// Must be called once for each counter value and before the increment. The first sound comes with
// counter 0 and the second with counter 50, 50 calls later, provided the event is still running by
// then.
void BadgeGate_PlayCheckSounds(CheckWork *c) {
  if (c->counter == 0) QJL_SndSEPlay(SE_CHECK_START);
  if (c->counter == 50) QJL_SndSEPlay(SE_CHECK_OPEN);
}

// Swaps the closed actor for the check actor, waits for its animation 0, then swaps that for the
// open loop. TRUE ends the event and FALSE waits for the next call. The gate's work value is not
// written here.
BOOL BadgeGate_CheckEvent(GameEvent *event, int *seq, void *data) {
  auto *c = (CheckWork *)data;
  BadgeGateWork *w = BadgeGate_GetWork(GSYS_GetField(event->system));
  // The field may have been left or rebuilt since the event was made; its actors are then not the
  // ones this event knows, so it ends without touching them.
  if (!w || w != c->gimmick) return TRUE;
  BadgeGate_PlayCheckSounds(c);
  c->counter++;
  const BadgeGateActor *check = BadgeGate_GetActor(w, c->gate, CHECK);
  switch (*seq) {
  case 0:
    // Hiding one actor and showing the other in the same call leaves no frame with an empty
    // gateway.
    SetHidden(BadgeGate_GetActor(w, c->gate, CLOSED), TRUE);
    SetHidden(check, FALSE);
    BadgeGate_SetAnimPaused(check, 0, FALSE);
    BadgeGate_SetAnimPaused(check, 1, FALSE);
    *seq = 1;
    return FALSE;
  case 1:
    // Animation 1 was started too, but its end is not waited for.
    if (!Finished(check, 0)) return FALSE;
    BadgeGate_SetAnimPaused(check, 0, TRUE);
    *seq = 2;
    return EVENT_AGAIN;
  default:
    // The check actor goes and the loop appears in one call, with the loop joining the frame of
    // the gates already open.
    SetHidden(check, TRUE);
    ShowOpenLoop(w, c->gate);
    return TRUE;
  }
}

// The event keeps its own reference to the last gate's actor, because that scene exists only while
// the event runs. The two offsets are the camera's values from when the event was made: the base
// of each shake and what is put back after it.
struct LastGateWork {
  BadgeGateWork *gimmick;
  FieldCamera *camera;
  BadgeGateActor last;
  u32 counter;
  u16 shakeDone[SHAKES];
  VEC_Vec eyeOffset;
  VEC_Vec targetOffset;
  Field *field;
};

// Adds a circular shift to the camera while the counter is inside a row's window, both ends
// included. Each row starts from the stored offsets and not from the current ones, so shakes never
// add up; where windows overlap, the later row wins.
void BadgeGate_UpdateCameraShakes(LastGateWork *l) {
  if (!l->camera) return;
  const s32 c = (s32)l->counter;
  for (u32 i = 0; i < SHAKES; i++) {
    const BadgeGateShake &s = sCameraShakes[i];
    if (c < s.start || c > s.end) continue;
    // The angle wraps as 16 bits; a period of 0 gives the dividend.
    const s32 turns = (s32)((u32)(c - s.start) << 16);
    // A full turn is 65536. With a period of 8, two counts into the window give 2 * 65536 / 8 =
    // 16384, a quarter turn, so the shift is all of x and none of y. At the start the angle is 0,
    // so the shake begins with the full y shift.
    const u16 angle = (u16)(u32)_s32_div_f(turns, s.period);
    // The product is taken in 64 bits, since sine and size both carry 12 fraction bits and could
    // overflow 32 before the shift.
    const VEC_Vec d = {(FX_fx32)(((s64)FX_SinIdx(angle) * s.x) >> 12), (FX_fx32)(((s64)FX_CosIdx(angle) * s.y) >> 12),
                       0};
    VEC_Vec eye, target;
    // Eye and target get the same shift, so the view slides without turning.
    VEC_Add(&l->eyeOffset, &d, &eye);
    VEC_Add(&l->targetOffset, &d, &target);
    FieldCamera_CoordsSetEyeOffset(l->camera, &eye);
    FieldCamera_CoordsSetTargetOffset(l->camera, &target);
    l->shakeDone[i] = 0;
    // On the window's last count the stored offsets go back unchanged, so no remainder of the
    // shake stays in the camera.
    if (c >= s.end) {
      FieldCamera_CoordsSetEyeOffset(l->camera, &l->eyeOffset);
      FieldCamera_CoordsSetTargetOffset(l->camera, &l->targetOffset);
      l->shakeDone[i] = 1;
    }
  }
}

// A row whose window the counter has passed counts as done, so a row that
// ends before it starts cannot hold the scene for ever.
bool ShakesDone(const LastGateWork *l) {
  // Without a camera no flag is ever set by the shakes, and the counter alone lets the scene end
  // once it is past both windows.
  for (u32 i = 0; i < SHAKES; i++)
    if (!l->shakeDone[i] && (s32)l->counter <= sCameraShakes[i].end) return false;
  return true;
}

// Matches exact counter values, so it has to be called once per count. At 140 two sounds start
// together.
void BadgeGate_PlayLastGateSounds(const LastGateWork *l) {
  switch (l->counter) {
  case 0: QJL_SndSEPlay(2204); break;
  case 100: QJL_SndSEPlay(2205); break;
  case 140:
    QJL_SndSEPlay(2206);
    QJL_SndSEPlay(2209);
    break;
  case 330: QJL_SndSEPlay(2207); break;
  default: break;
  }
}

// Runs while the screen is faded, after the fixed view is set. The actor stays hidden until the
// fade back is over.
void BadgeGate_AddLastGateScene(LastGateWork *l) {
  FieldExpObj *set = l->gimmick->set;
  FieldExpObj_AddScene(set, &sScene3, BADGE_GATE_LAST_SLOT);
  l->last = {(s32)BADGE_GATE_LAST_SLOT, 0, set};
  Place(&l->last, BADGE_GATE_LAST);
  SetHidden(&l->last, TRUE);
  BindStill(&l->last, 0, FALSE);
  BindStill(&l->last, 1, FALSE);
  // Animation 2 is prepared as a paused loop but left unbound, because 0 and 1 are the ones bound
  // at first. The event binds it later in place of 1.
  if (FieldExpObjAnm *a = Anm(&l->last, 2)) {
    FieldExpObj_SetAnm(set, BADGE_GATE_LAST_SLOT, 0, 2, FALSE);
    SetFrame(&l->last, 2, 0);
    FieldExpObjAnm_SetLooped(a, TRUE);
    FieldExpObjAnm_SetPaused(a, TRUE);
  }
}

// The event has to do this itself, since BadgeGate_End frees just the three scenes that setup
// loaded.
void BadgeGate_FreeLastGateScene(LastGateWork *l) { FieldExpObj_FreeScene(l->gimmick->set, BADGE_GATE_LAST_SLOT); }

// Hands the camera an animation with only its end values filled in; the braces zero the rest, so
// tracks not enabled below stay off. The target is fixed point with 12 fraction bits: 0x1F8000 is
// 504 and 0x26E000 is 622.
void SetFixedView(FieldCamera *camera) {
  if (!camera) return;
  FieldCameraEventAnim anim{};
  anim.end.target = {0x1F8000, 0x6005F, 0x26E000};
  anim.end.pitch = 0x1DD8;
  anim.end.yaw = 0;
  anim.end.zoom = 0x18D000;
  anim.enables[CAMERA_ANM_PITCH] = 1;
  anim.enables[CAMERA_ANM_YAW] = 1;
  anim.enables[CAMERA_ANM_ZOOM] = 1;
  anim.enables[CAMERA_ANM_TARGET] = 1;
  FieldCameraAnm_SetAnimation(camera, &anim, 1);
}

// Queues the fade on the field's task manager and returns at once, so the event must wait in a
// later step. If no task could be made, nothing is queued and that wait finds nothing to hold it.
void Fade(Field *field, s32 from, s32 to) {
  if (FieldTask *task = FieldFadeTask_Create(field, FADE_MODE, from, to, FADE_SPEED))
    FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
}

// Steps 0 to 3 fade out, set the view, load the scene and fade back in. Steps 4 and 5 play the
// opening, and the last one waits for the shakes before it puts the normal open loop in place.
BOOL BadgeGate_LastGateEvent(GameEvent *event, int *seq, void *data) {
  auto *l = (LastGateWork *)data;
  BadgeGateWork *w = BadgeGate_GetWork(GSYS_GetField(event->system));
  if (!w || w != l->gimmick) return TRUE;
  BadgeGate_UpdateCameraShakes(l);
  // The counter stands still during the fades, so sound and shake times count from the first call
  // after the last gate's actor appears. It rises after the shakes and sounds, which therefore see
  // the same value within a call.
  if (*seq >= 4) {
    BadgeGate_PlayLastGateSounds(l);
    l->counter++;
  }
  switch (*seq) {
  case 0:
    Fade(l->field, 0, 16);
    *seq = 1;
    return FALSE;
  case 1:
    // The fade is started by a queued task, so both the fade and the task manager are asked before
    // the step goes on.
    if (QJL_FadeIsRunning() || !FieldTaskManager_IsIdle(Field_GetTaskManager(l->field))) return FALSE;
    SetFixedView(l->camera);
    BadgeGate_AddLastGateScene(l);
    *seq = 2;
    return FALSE;
  case 2:
    Fade(l->field, 16, 0);
    *seq = 3;
    return FALSE;
  case 3:
    if (QJL_FadeIsRunning() || !FieldTaskManager_IsIdle(Field_GetTaskManager(l->field))) return FALSE;
    // The actors trade places at the same position, and only animation 1 starts; 0 stays held at
    // its first frame until the next step.
    SetHidden(&w->closed[BADGE_GATE_LAST], TRUE);
    SetHidden(&l->last, FALSE);
    BadgeGate_SetAnimPaused(&l->last, 1, FALSE);
    *seq = 4;
    return FALSE;
  case 4:
    if (!Finished(&l->last, 1)) return FALSE;
    BadgeGate_SetAnimPaused(&l->last, 1, TRUE);
    // Animation 1 is unbound as 2 is bound, so the loop replaces the opening motion instead of
    // running on top of it.
    FieldExpObj_SetAnm(w->set, BADGE_GATE_LAST_SLOT, 0, 1, FALSE);
    FieldExpObj_SetAnm(w->set, BADGE_GATE_LAST_SLOT, 0, 2, TRUE);
    BadgeGate_SetAnimPaused(&l->last, 2, FALSE);
    BadgeGate_SetAnimPaused(&l->last, 0, FALSE);
    // Sets the loop to the frame of the other open gates, so that the change to the normal open
    // actor at the end shows no jump.
    SetFrame(&l->last, 2, BadgeGate_GetOpenAnimFrame(w));
    *seq = 5;
    return FALSE;
  case 5:
    if (!Finished(&l->last, 0)) return FALSE;
    BadgeGate_SetAnimPaused(&l->last, 0, TRUE);
    *seq = 6;
    return FALSE;
  default:
    // Waiting here lets a running shake put the camera's offsets back before the event is gone.
    if (!ShakesDone(l)) return FALSE;
    // The normal loop is shown before the scene's actor is hidden and its slot freed, all in one
    // call.
    ShowOpenLoop(w, BADGE_GATE_LAST);
    SetHidden(&l->last, TRUE);
    BadgeGate_FreeLastGateScene(l);
    return TRUE;
  }
}

}  // namespace

// The gimmick id is checked before the cast, because the block itself is found by its tag alone.
BadgeGateWork *BadgeGate_GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, BADGE_GATE_GIMMICK)) return nullptr;
  return (BadgeGateWork *)Field_GetGimmickWorkBlock(field, BADGE_GATE_WORK_TAG);
}

// Only the exact opened value counts; a gate out of range reads as closed, and the range test
// comes first to guard the table.
BOOL BadgeGate_IsGateOpened(EventWork *eventWork, u32 gate) {
  return gate < BADGE_GATE_GATES && *EventWork_GetWkPtr(eventWork, sGateWorks[gate]) == BADGE_GATE_OPENED;
}

// Takes the frame of the first open loop that is bound and not paused, looking at the check gates
// only. With none running it gives 0, so the first gate to open starts its loop from the
// beginning.
FX_fx32 BadgeGate_GetOpenAnimFrame(BadgeGateWork *w) {
  for (u32 i = 0; i < BADGE_GATE_CHECKS; i++) {
    FieldExpObjAnm *a = Anm(&w->open[i], 0);
    if (a && a->bound && !FieldExpObjAnm_IsPaused(a))
      return FieldExpObj_GetAnmFrame(w->set, BADGE_GATE_OPEN_SLOT, i, 0);
  }
  return 0;
}

// The block, set and event work come first, then the scenes, then the actor references, and the
// poses last, since BadgeGate_InitActors needs all of them. If the block cannot be had, no scene
// is loaded.
void BadgeGate_Setup(Field *field) {
  auto *w = (BadgeGateWork *)Field_AllocGimmickWorkBlock(field, BADGE_GATE_WORK_TAG, Field_GetHeapID(field),
                                                         BADGE_GATE_WORK_SIZE);
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  w->eventWork = GameData_GetEventWork(GSYS_GetGameData(Field_GetGameSystem(field)));
  LoadFieldExpandObjData(w->set, &sScene0, BADGE_GATE_CHECK_SLOT);
  LoadFieldExpandObjData(w->set, &sScene1, BADGE_GATE_CLOSED_SLOT);
  LoadFieldExpandObjData(w->set, &sScene2, BADGE_GATE_OPEN_SLOT);
  // The actor number within a slot is the gate number, which BadgeGate_GetOpenAnimFrame also
  // counts on.
  for (u32 i = 0; i < BADGE_GATE_CHECKS; i++) w->check[i] = {(s32)BADGE_GATE_CHECK_SLOT, (s32)i, w->set};
  for (u32 i = 0; i < BADGE_GATE_GATES; i++) {
    w->closed[i] = {(s32)BADGE_GATE_CLOSED_SLOT, (s32)i, w->set};
    w->open[i] = {(s32)BADGE_GATE_OPEN_SLOT, (s32)i, w->set};
  }
  BadgeGate_InitActors(w);
}

// The scenes go before the block, because the set they belong to is read from it.
void BadgeGate_End(Field *field) {
  BadgeGateWork *w = BadgeGate_GetWork(field);
  if (!w) return;
  FieldExpObj_FreeScene(w->set, BADGE_GATE_CLOSED_SLOT);
  FieldExpObj_FreeScene(w->set, BADGE_GATE_OPEN_SLOT);
  FieldExpObj_FreeScene(w->set, BADGE_GATE_CHECK_SLOT);
  Field_DeleteGimmickWorkBlock(field, BADGE_GATE_WORK_TAG);
}

// Steps the whole set, the last gate's scene included. The events never step animations
// themselves, so their waits end only through this call.
void BadgeGate_Update(Field *field) {
  if (BadgeGate_GetWork(field)) FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

GameEvent *BadgeGate_CreateCheckEvent(GameSystem *gameSystem, u16 gate) {
  // Only the low byte names the gate: 0x0103 is taken as gate 3. A gate without a check actor
  // gives no event.
  const u32 g = (u8)gate;
  BadgeGateWork *w = BadgeGate_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  if (!w || g >= BADGE_GATE_CHECKS) return nullptr;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, BadgeGate_CheckEvent, sizeof(CheckWork));
  auto *c = (CheckWork *)event->work;
  c->gimmick = w;
  c->gate = g;
  return event;
}

GameEvent *BadgeGate_CreateLastGateEvent(GameSystem *gameSystem) {
  BadgeGateWork *w = BadgeGate_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  if (!w) return nullptr;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, BadgeGate_LastGateEvent, sizeof(LastGateWork));
  auto *l = (LastGateWork *)event->work;
  l->gimmick = w;
  l->field = w->field;
  l->camera = Field_GetCameraSystem(w->field);
  // Read before any shake has run, so these are the camera's resting offsets. Without a camera
  // they go unused, as the shakes return at once.
  if (l->camera) {
    FieldCamera_CoordsGetEyeOffset(l->camera, &l->eyeOffset);
    FieldCamera_CoordsGetTargetOffset(l->camera, &l->targetOffset);
  }
  return event;
}

}  // namespace QZ_NS
