// The water gym's rides: from a ride cell the player jumps onto the
// platform two cells ahead and rides it across the water, a cell every six
// frames, bobbing, until it has gone the ride's length or meets another
// platform, which it pushes on while the ridden one rocks.
#include "m2/gym_naskiar.h"

#include <cmath>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "fx/fx_trig.h"

#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_player.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/math.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Lengths count cells from the ridden platform's starting cell, and STILL_LENGTH is taken off
// before anything moves, so two platforms end with their centres 3 cells apart. A length of 8
// moves 5 cells in 30 frames. The constants are unsigned, so signed sums need the casts seen
// below.
enum : u32 {
  ACMD_JUMP2 = 56,
  JUMP_WAIT = 15,
  STILL_LENGTH = 3,
  FRAMES_PER_CELL = 6,
  WAKE_EVERY = 12,
  BOB_AMPLITUDE = 3,
  BOB_PERIOD = 18,
  BOB_PERIOD_AFTER_DIP = 12,
  DIP_AMPLITUDE = 8,
  ROCK_AMPLITUDE = 2,
  ROCK_PERIOD = 16,
  SPLASH_AT_PLATFORM = 0,
  SPLASH_AHEAD = 1,
  SPLASH_BETWEEN = 2,
};

// World lengths carry 12 fraction bits: ONE is 4096, a cell is 16 units or 65536, and
// SPLASH_AHEAD_STEP is 6 units.
constexpr FX_fx32 ONE = 1 << 12;
constexpr FX_fx32 CELL = 16 * ONE;
constexpr FX_fx32 SPLASH_AHEAD_STEP = 0x6000;

// x and z name the cell the player must stand on, not the platform's cell.
QZ_MACHDATA static GymNaskiarRide sRides[NASKIAR_RIDES];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_ride_sRides", sRides, "u8*4")

namespace {

// One block serves the ride and then the push, so the push may fill it only once the ride is done.
// The bob fields are read by the ride alone.
struct Motion {
  s32 frameCount;
  s32 frames;
  VEC_Vec start;
  VEC_Vec end;
  s16 bobAmplitude;
  u32 bobPeriod;
  u32 bobCounter;
  u32 firstDip;
};

// Each swing is measured from origin, the platform's resting place, and not from the last frame's
// position, so no rounding drift builds up.
struct Rock {
  VEC_Vec origin;
  s16 amplitude;
  u32 period;
  u32 counter;
};

// hitPlatform and pushLength mean something only while hit is set. The steps of the event fill
// wait, motion, rock and savedBind before they read them.
struct RideWork {
  GameSystem *system;
  Field *field;
  FieldPlayer *player;
  Motion motion;
  Rock rock;
  u16 ride;
  u16 platform;
  u16 hit;
  u16 hitPlatform;
  u16 pushLength;
  s16 wait;
  FieldCamera *camera;
  const VEC_Vec *savedBind;
};
static_assert(sizeof(RideWork) <= 128, "the ride's work");

// Directions 0 to 3 are -z, +z, -x and +x. Moved uses the same order for world positions, so the
// two must change together. Other values move nothing.
void StepCells(s32 *x, s32 *z, u32 dir, s32 n) {
  switch (dir) {
  case 0: *z -= n; break;
  case 1: *z += n; break;
  case 2: *x -= n; break;
  case 3: *x += n; break;
  default: break;
  }
}

VEC_Vec Moved(const VEC_Vec &from, u32 dir, FX_fx32 d) {
  VEC_Vec to = from;
  switch (dir) {
  case 0: to.z -= d; break;
  case 1: to.z += d; break;
  case 2: to.x -= d; break;
  case 3: to.x += d; break;
  default: break;
  }
  return to;
}

// A ride cell at x 10, z 20 with direction 3 gives the platform cell 12, 20.
void GymNaskiar_GetRidePlatformPos(u32 ride, s32 *x, s32 *z) {
  *x = sRides[ride].x;
  *z = sRides[ride].z;
  StepCells(x, z, sRides[ride].direction, 2);
}

u32 Dir(const RideWork *r) { return sRides[r->ride].direction; }

// Writing through the result moves the platform. It can be null, which callers test for.
VEC_Vec *Pos(GymNaskiarWork *w, u32 platform) { return GymNaskiar_GetPlatformPos(w->set, platform); }

// Looks along the path for the first other platform, starting at 1 so that the ridden one is not
// found. With a length of 10 and a platform 6 cells on, it returns 6 and leaves a pushLength of 4:
// the ride goes 3 cells and the push 1, so the pushed platform stops 7 cells out, where the ridden
// one would have stopped on a clear path. With nothing in the way, hit is left as it was.
u32 GymNaskiar_GetRideLength(RideWork *r, GymNaskiarWork *w, u32 ride) {
  const u32 n = sRides[ride].length;
  s32 px, pz;
  GymNaskiar_GetRidePlatformPos(ride, &px, &pz);
  for (u32 i = 1; i < n; i++) {
    s32 x = px, z = pz;
    StepCells(&x, &z, sRides[ride].direction, (s32)i);
    u32 other;
    if (!GymNaskiar_FindPlatform(w->set, x, z, &other)) continue;
    r->hit = 1;
    r->hitPlatform = (u16)other;
    r->pushLength = (u16)(n - i);
    return i;
  }
  return n;
}

void GymNaskiar_AddRideAreas(GymNaskiarWork *w, u32 ride) {
  // The plus shape about the ride's platform cell is the platform's own.
  s32 px, pz;
  GymNaskiar_GetRidePlatformPos(ride, &px, &pz);
  u32 p;
  if (GymNaskiar_FindPlatform(w->set, px, pz, &p)) GymNaskiar_AddPlatformAreas(w, p);
}

// Linear from start to end by frame count / frames, in 4096ths.
VEC_Vec Lerp(const Motion &m) {
  // frames must not be 0; both callers give at least 6. Frame 3 of 30 gives 410, and the last
  // frame gives exactly 4096, so the motion lands on end without a remainder.
  const s32 t = (s32)std::lround((double)m.frameCount / (double)m.frames * 4096.0);
  VEC_Vec a, b, out;
  vecfx_mul(&m.start, 4096 - t, &a);
  vecfx_mul(&m.end, t, &b);
  VEC_Add(&a, &b, &out);
  return out;
}

void GymNaskiar_StartRide(Motion *m, s32 frames, const VEC_Vec &start, const VEC_Vec &end) {
  m->frameCount = 0;
  m->frames = frames;
  m->start = start;
  m->end = end;
  // Height is fixed at the floating level at both ends, so the vertical movement comes from the
  // bob alone, whatever height the player jumped from.
  m->start.y = m->end.y = NASKIAR_FLOAT_Y;
  m->bobAmplitude = BOB_AMPLITUDE;
  m->bobPeriod = BOB_PERIOD;
  m->bobCounter = 0;
  m->firstDip = 1;
}

void Effect(GymNaskiarWork *w, u32 actor, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  // The effect is placed before it is shown, so it does not appear where it last played.
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(w->set, NASKIAR_SLOT, actor)) s->trans = VEC_Vec{x, y, z};
  GymNaskiar_ShowEffectActor(w->set, actor, 2);
  GymNaskiar_StartEffect(w, actor, 2);
}

void GymNaskiar_PlaySplash(RideWork *r, GymNaskiarWork *w, u32 mode) {
  const VEC_Vec *ridden = Pos(w, r->platform);
  if (!ridden) return;
  switch (mode) {
  case SPLASH_AT_PLATFORM:
    Effect(w, NASKIAR_RIDE_SPLASH, ridden->x, ridden->y, ridden->z);
    break;
  case SPLASH_AHEAD: {
    s32 x, y, z, fx, fy, fz;
    FieldPlayer_GetGPos(r->player, &x, &y, &z);
    FieldPlayer_GetGPosInFront(r->player, &fx, &fy, &fz);
    // The difference between the player's cell and the one in front gives the direction, which
    // puts the splash 6 units ahead of the platform's centre.
    Effect(w, NASKIAR_RIDE_SPLASH, ridden->x + (fx - x) * SPLASH_AHEAD_STEP, ridden->y,
           ridden->z + (fz - z) * SPLASH_AHEAD_STEP);
    break;
  }
  case SPLASH_BETWEEN: {
    const VEC_Vec *hit = Pos(w, r->hitPlatform);
    if (!hit) return;
    Effect(w, NASKIAR_PUSH_SPLASH, ridden->x + (hit->x - ridden->x) / 2, NASKIAR_FLOAT_Y,
           ridden->z + (hit->z - ridden->z) / 2);
    break;
  }
  default:
    break;
  }
}

void GymNaskiar_PlayStopSplash(GymNaskiarWork *w, u32 platform, BOOL hit) {
  if (const VEC_Vec *p = Pos(w, platform))
    Effect(w, hit ? NASKIAR_HIT_SPLASH : NASKIAR_STOP_SPLASH, p->x, NASKIAR_FLOAT_Y, p->z);
}

void GymNaskiar_PlayWake(RideWork *r, GymNaskiarWork *w, u32 platform) {
  const VEC_Vec *p = Pos(w, platform);
  if (!p) return;
  // A paused animation marks a wake actor as free. The first free one is turned to the player's
  // facing and started; if all are running, this wake is skipped.
  for (u32 a = NASKIAR_WAKE_FIRST; a < NASKIAR_WAKE_FIRST + NASKIAR_WAKES; a++) {
    FieldExpObjAnm *anm = FieldExpObj_GetAnmInfo(w->set, NASKIAR_SLOT, a, 0);
    if (!anm || !FieldExpObjAnm_IsPaused(anm)) continue;
    if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(w->set, NASKIAR_SLOT, a)) {
      const GymNaskiarTilt *t = GymNaskiar_GetTiltAngles(FieldPlayer_GetFaceDir(r->player));
      if (t) MAT3_RotationEulerZYX(t->x, t->y, t->z, &s->rotate);
    }
    Effect(w, a, p->x, NASKIAR_FLOAT_Y, p->z);
    return;
  }
}

BOOL GymNaskiar_UpdateRide(RideWork *r, GymNaskiarWork *w) {
  Motion &m = r->motion;
  m.frameCount++;
  const BOOL done = m.frameCount >= m.frames;
  VEC_Vec pos = Lerp(m);
  m.bobCounter++;
  // Half a turn is added so that the sine starts downwards and the platform first sinks under the
  // player, by up to 8 units.
  const u16 angle = (u16)(m.bobCounter * 65536u / m.bobPeriod + 32768u);
  FX_fx32 dy;
  if (m.firstDip) {
    dy = FX_SinIdx(angle) * DIP_AMPLITUDE;
    // With a period of 18 the angle wraps to exactly 0 on frame 9, which ends the dip. The counter
    // runs on, so frame 10 with the period of 12 is at 120 degrees, about 2.6 units up. Another
    // starting period must also hit 0 exactly, or the deep dip goes on.
    if (angle == 0) {
      m.firstDip = 0;
      m.bobPeriod = BOB_PERIOD_AFTER_DIP;
    }
  } else {
    dy = m.bobAmplitude * FX_SinIdx(angle);
  }
  // The bob is dropped on the last frame, so the platform rests at floating height wherever the
  // wave stood.
  if (done) dy = 0;
  pos.y += dy;
  FieldPlayer_SetWPos(r->player, &pos);
  if (VEC_Vec *p = Pos(w, r->platform)) *p = pos;
  if (m.frameCount % WAKE_EVERY == 0) GymNaskiar_PlayWake(r, w, r->platform);
  return done;
}

// Call this after the ride's last update, since the position read here is the one the rock returns
// to.
void GymNaskiar_StartRock(RideWork *r, GymNaskiarWork *w) {
  if (const VEC_Vec *p = Pos(w, r->platform)) r->rock.origin = *p;
  r->rock.amplitude = ROCK_AMPLITUDE;
  r->rock.period = ROCK_PERIOD;
  r->rock.counter = 0;
}

BOOL GymNaskiar_UpdateRock(RideWork *r, GymNaskiarWork *w) {
  Rock &k = r->rock;
  VEC_Vec *p = Pos(w, r->platform);
  if (!p) return TRUE;
  k.counter++;
  // The angle is taken before the counter wraps, so frame 16 still gives a full turn, which is 0.
  const u16 angle = (u16)(k.counter * 65536u / k.period);
  if (k.counter >= k.period) k.counter = 0;
  const FX_fx32 s = FX_SinIdx(angle);
  // The swing weakens at each zero crossing: up to 2 units forward until frame 8, up to 1 unit
  // back until frame 16, then rest. Later calls only set the origin again and return TRUE.
  if (s == 0 && k.amplitude > 0) k.amplitude--;
  if (k.amplitude == 0) {
    *p = k.origin;
    FieldPlayer_SetWPos(r->player, &k.origin);
    return TRUE;
  }
  *p = Moved(k.origin, FieldPlayer_GetFaceDir(r->player), k.amplitude * s);
  FieldPlayer_SetWPos(r->player, p);
  return FALSE;
}

// A remaining length of 3 or less has nowhere to push.
BOOL GymNaskiar_StartPush(RideWork *r, GymNaskiarWork *w) {
  const s32 a = r->pushLength;
  const VEC_Vec *hit = Pos(w, r->hitPlatform);
  if (a <= (s32)STILL_LENGTH || !hit) return FALSE;
  Motion &m = r->motion;
  m.frameCount = 0;
  m.frames = (a - (s32)STILL_LENGTH) * (s32)FRAMES_PER_CELL;
  m.start = *hit;
  // With 4 cells left the platform moves 1 cell in 6 frames. The start is its own position, height
  // included, and a push adds no bob.
  m.end = Moved(*hit, Dir(r), (a - (s32)STILL_LENGTH) * CELL);
  return TRUE;
}

BOOL GymNaskiar_UpdatePush(RideWork *r, GymNaskiarWork *w) {
  Motion &m = r->motion;
  m.frameCount++;
  const BOOL done = m.frameCount >= m.frames;
  if (VEC_Vec *p = Pos(w, r->hitPlatform)) *p = Lerp(m);
  if (m.frameCount % WAKE_EVERY == 0) GymNaskiar_PlayWake(r, w, r->hitPlatform);
  return done;
}

// Steps 0 to 2 get the player onto the platform, 3 and 4 take over the camera and start the ride,
// 5 to 7 run the ride, push and rock, 8 restores areas and camera, and the last one saves.
// Returning TRUE ends the event.
BOOL GymNaskiar_RideEventCallback(GameEvent *, int *seq, void *data) {
  RideWork *r = (RideWork *)data;
  GymNaskiarWork *w = GymNaskiar_GetWork(r->field);
  if (!w || r->ride >= NASKIAR_RIDES) return TRUE;
  FieldActor *actor = FieldPlayer_GetActor(r->player);
  switch (*seq) {
  case 0:
    GymNaskiar_ClearAreas(w);
    GymNaskiar_AddRideAreas(w, r->ride);
    // A movement still under way is dropped here, as step 1 waits for the actor's commands to
    // finish before it orders the jump.
    if (!FldAct_CheckAcmdEnd(actor) && FieldPlayer_CheckMoveBusy(r->player)) FldAct_FreeAcmd(actor);
    *seq = 1;
    return FALSE;
  case 1:
    if (!IsAllActorAcmdFinished(actor)) return FALSE;
    FldAct_SetAcmd(actor, (u16)(ACMD_JUMP2 + FieldPlayer_GetFaceDir(r->player)));
    r->wait = JUMP_WAIT;
    *seq = 2;
    return FALSE;
  case 2:
    // The test comes before the decrement, so 15 lets the step pass on its 16th call.
    if (r->wait-- != 0) return FALSE;
    FieldCamera_FinishDelay(r->camera);
    *seq = 3;
    [[fallthrough]];
  case 3:
    FieldCamera_EVCameraInit(r->camera);
    // The bind must be read before it is cleared, because step 8 puts it back.
    r->savedBind = FieldCamera_GetBind(r->camera);
    FieldCamera_ClearBind(r->camera);
    FieldCamera_ChangeTransformType(r->camera, 0);
    *seq = 4;
    [[fallthrough]];
  case 4: {
    const u32 length = GymNaskiar_GetRideLength(r, w, r->ride);
    if (length <= STILL_LENGTH) {
      GymNaskiar_PlaySplash(r, w, SPLASH_AT_PLATFORM);
      GymNaskiar_PlayStopSplash(w, r->platform, FALSE);
      *seq = 8;
    } else {
      VEC_Vec start;
      FieldPlayer_GetWPos(r->player, &start);
      const VEC_Vec end = Moved(start, Dir(r), (FX_fx32)(length - STILL_LENGTH) * CELL);
      // The 18 is STILL_LENGTH times FRAMES_PER_CELL, so the frames match the cells moved; change
      // all three together.
      const s32 frames = (s32)(FRAMES_PER_CELL * length) - 18;
      GymNaskiar_StartRide(&r->motion, frames, start, end);
      // The camera moves for as many frames as the ride and is given motion.end, which StartRide
      // has to fill first.
      FieldTaskManager_AddTask(Field_GetTaskManager(r->field),
                               FieldCameraMoveTaskTarget_Create(r->field, (u16)frames, &start, &r->motion.end), nullptr);
      GymNaskiar_PlaySplash(r, w, SPLASH_AHEAD);
      GymNaskiar_PlayWake(r, w, r->platform);
      *seq = 5;
    }
    QJL_SndSEPlay(NASKIAR_SE_RIDE);
    return FALSE;
  }
  case 5:
    if (!GymNaskiar_UpdateRide(r, w)) return FALSE;
    GymNaskiar_PlayStopSplash(w, r->platform, FALSE);
    *seq = 8;
    // Without room for a push the step stays at 8, and the rock just set up is not played.
    if (r->hit) {
      GymNaskiar_PlaySplash(r, w, SPLASH_BETWEEN);
      GymNaskiar_PlayStopSplash(w, r->hitPlatform, TRUE);
      GymNaskiar_StartRock(r, w);
      if (GymNaskiar_StartPush(r, w)) *seq = 6;
    }
    QJL_SndSEPlay(NASKIAR_SE_STOP);
    return FALSE;
  case 6:
    // The result is ignored because the push decides when this step ends; step 7 finishes a rock
    // that outlasts it.
    GymNaskiar_UpdateRock(r, w);
    if (!GymNaskiar_UpdatePush(r, w)) return FALSE;
    GymNaskiar_PlayStopSplash(w, r->hitPlatform, FALSE);
    QJL_SndSEPlay(NASKIAR_SE_STOP);
    *seq = 7;
    return FALSE;
  case 7:
    if (GymNaskiar_UpdateRock(r, w)) *seq = 8;
    return FALSE;
  case 8: {
    // The walkable areas are built again around the platform's new resting place, since those from
    // step 0 belong to the place it left.
    GymNaskiar_ClearAreas(w);
    GymNaskiar_AddPlatformAreas(w, r->platform);
    GymNaskiar_AddNextAreas(w);
    w->footing = NASKIAR_FOOT_SLOT0;
    const VEC_Vec zero = {0, 0, 0};
    FieldCamera_CoordsSetEyeOffset(r->camera, &zero);
    FieldCameraAnm_EVCameraEnd(r->camera);
    FieldCamera_SetBind(r->camera, r->savedBind);
    FieldCamera_EnableDelay(r->camera);
    *seq = 9;
    return FALSE;
  }
  default: {
    // Positions are saved only now that both platforms rest, and the pushed one only if there was
    // a hit.
    if (const VEC_Vec *p = Pos(w, r->platform)) GymNaskiarState_SetPlatformPos(w->save, r->platform, p->x, p->z);
    if (r->hit)
      if (const VEC_Vec *p = Pos(w, r->hitPlatform)) GymNaskiarState_SetPlatformPos(w->save, r->hitPlatform, p->x, p->z);
    GymNaskiarState_SetSlot(w->save, 0, (u8)r->platform);
    GymNaskiarState_SetSaved(w->save);
    if (r->ride == NASKIAR_SHORTCUT_RIDE)
      GymNaskiar_SetShortcutUsed(GameData_GetGimmickState(GSYS_GetGameData(r->system)), 1);
    return TRUE;
  }
  }
}

}  // namespace

GameEvent *GymNaskiar_CreateRideEvent(GameEvent *parent, GameSystem *gameSystem, u32 ride, u32 platform) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  if (!GymNaskiar_GetWork(field) || ride >= NASKIAR_RIDES || platform >= NASKIAR_PLATFORMS) return nullptr;
  GameEvent *event = GameEvent_Create(gameSystem, parent, GymNaskiar_RideEventCallback, sizeof(RideWork));
  RideWork *r = (RideWork *)event->work;
  r->system = gameSystem;
  r->field = field;
  r->player = Field_GetPlayer(field);
  r->ride = (u16)ride;
  r->platform = (u16)platform;
  r->camera = Field_GetCameraSystem(field);
  return event;
}

// Returns null unless the player stands on a ride cell and a platform is waiting two cells on. A
// matching row without its platform does not end the search.
GameEvent *GymNaskiar_CheckRide(GameSystem *gameSystem) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  GymNaskiarWork *w = GymNaskiar_GetWork(field);
  if (!w) return nullptr;
  s32 x, y, z;
  FieldPlayer_GetGPos(Field_GetPlayer(field), &x, &y, &z);
  for (u32 i = 0; i < NASKIAR_RIDES; i++) {
    // A row whose direction is none of the four leads nowhere.
    if (sRides[i].direction > 3 || sRides[i].x != x || sRides[i].z != z) continue;
    s32 px, pz;
    GymNaskiar_GetRidePlatformPos(i, &px, &pz);
    u32 platform;
    if (GymNaskiar_FindPlatform(w->set, px, pz, &platform)) return GymNaskiar_CreateRideEvent(nullptr, gameSystem, i, platform);
  }
  return nullptr;
}

}  // namespace QZ_NS
