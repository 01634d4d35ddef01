// The insect gym: the ledges' extra heights, the two switch objects and the
// fog; the rides along their curves, started by pushing against a ledge's
// edge, with the vehicle, the sound's pitch by speed and the camera zoom;
// and the effect a script shows before the player.
#include "m2/gym_insect.h"

#include <cstdio>
#include <initializer_list>

#include "fx/fx_vec.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "qvssnd/qvssnd.h"

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_exp_obj.h"
#include "m2/field_fog.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/field_warp_effect.h"
#include "m2/fieldmap.h"
#include "m2/g3d_curve.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/height_ex.h"
#include "m2/heap.h"
#include "m2/math.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Carries the player along curves between ledges and runs the switches, fog and effect of the gym
// around them. Init fills the work block that the rest reads, adds the height areas and, outside
// the alternate zone, loads the objects and fog. Pushing toward a ledge goes through
// GymInsect_CheckRide, which matches the player's cell against the ride table, loads the curve and
// creates one of two events. That event disables actor movement, steps the curve one frame a call,
// frees it at the end and runs scripts before and after. The alternate zone has no object scene,
// so code that touches slot 0 checks altZone first.
enum : u32 {
  SLOT = 0,
  RESOURCES = 8,
  FOG_TABLE_BYTES = 32,
  FOG_ALPHA = 31,
  FOG_DEPTH_SHIFT = 6,
  FOG_OFFSET = 32495,
  ATTR_DIR_MASK = 0xF,
  ATTR_PARAM_SHIFT = 4,
  ATTR_PARAM_MASK = 0xF,
  ATTR_ALT_ZONE = 1u << 8,
  ATTR_BACKWARD = 1u << 9,
  ATTR_SELECTOR_SHIFT = 10,
  SCRIPT_BEFORE_RIDE = 1,
  SCRIPT_AFTER_RIDE = 2,
  FADE_FRAME = 20,
  ZOOM_IN_FRAMES = 20,
  ZOOM_OUT_FRAMES = 10,
  COUNTDOWN = 10,
  STATE_FINISH = 255,
  SHADOW_GROUP_RIDDEN = 1,
  FACE_UP = 0,
  FACE_DOWN = 1,
  FACE_LEFT = 2,
  FACE_RIGHT = 3,
};

constexpr FX_fx32 ONE = 1 << 12;
constexpr FX_fx32 CELL = 16 * ONE;
constexpr FX_fx32 HALF_CELL = 8 * ONE;
// Curve positions are shifted by 256.0, or 16 cells, on x and z to reach world positions.
constexpr FX_fx32 RIDE_OFFSET = 256 * ONE;
constexpr FX_fx32 ZOOM = 200 * ONE;
constexpr FX_fx32 EFFECT_DISTANCE = 32 * ONE;
// A ride moving 5.0 a frame sounds at its normal pitch; PITCH_SCALE is the pitch change for each
// further 1.0 a frame.
constexpr FX_fx32 PITCH_BASE = 5 * ONE;
constexpr s64 PITCH_SCALE = 70;
constexpr u16 QUARTER_TURN = 0x4000;

// The scene of slot 0 and the gym's layout, from the ROM.
QZ_MACHDATA static QJL_G3DSceneRes sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sObjectAnimations[INSECT_SWITCH_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sObjectAnimations", sObjectAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sEffectAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sEffectAnimations", sEffectAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[INSECT_ACTORS] = {
    {0, 0, 0, sObjectAnimations, 0}, {0, 0, 0, sObjectAnimations, 0}, {0, 0, 0, nullptr, 0},
    {0, 0, 0, sEffectAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static GymInsectRide sRides[INSECT_RIDES];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sRides", sRides, "u8")
QZ_MACHDATA static GymInsectArea sAreas[INSECT_AREAS];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sAreas", sAreas, "u8*4,s32*2")
QZ_MACHDATA static u8 sObjectPositions[INSECT_SWITCHES][3];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sObjectPositions", sObjectPositions, "u8")
QZ_MACHDATA static u8 sFogTable[FOG_TABLE_BYTES];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sFogTable", sFogTable, "u8")

GymInsectWork *GymInsect_GetWork(Field *field) {
  // The ID test keeps another gimmick's block from being read as this type.
  if (!field || !Field_CheckGimmickID(field, INSECT_GIMMICK)) return nullptr;
  return (GymInsectWork *)Field_GetGimmickWorkBlock(field, INSECT_WORK_TAG);
}

// An index past the table gives null, so callers can pass a number they have not checked.
const GymInsectRide *GymInsect_GetRide(u32 index) { return index < INSECT_RIDES ? &sRides[index] : nullptr; }

// Joins two bytes, low one first. Bits 0-3 hold the direction, 4-7 a script parameter, 8 the
// alternate zone, 9 backward travel and 10 up the selector. Bytes 0x12 and 0x06 make 0x0612:
// direction 2, parameter 1, main zone, backward, selector 1.
u16 GymInsect_GetRideAttributes(const GymInsectRide *ride) {
  return (u16)(ride->attributes[0] | ride->attributes[1] << 8);
}

namespace {

// Centres x and z but leaves y at the base of the cell: 3, 1, 5 becomes 56.0, 16.0, 88.0.
VEC_Vec CellCentre(s32 x, s32 y, s32 z) { return {x * CELL + HALF_CELL, y * CELL, z * CELL + HALF_CELL}; }

// Up is toward smaller z. An unknown direction leaves the cell unchanged.
void StepCell(u32 dir, s32 *x, s32 *z) {
  switch (dir) {
  case FACE_UP: (*z)--; break;
  case FACE_DOWN: (*z)++; break;
  case FACE_LEFT: (*x)--; break;
  case FACE_RIGHT: (*x)++; break;
  default: break;
  }
}

// The table's bytes widen to signed values, so a negative player cell never matches.
BOOL SameCell(const u8 *cell, s32 x, s32 y, s32 z) { return cell[0] == x && cell[1] == y && cell[2] == z; }

// Missing event work reads as a clear flag.
BOOL FlagSet(GymInsectWork *w, u32 flag) { return w->eventWork && EventWork_FlagGet(w->eventWork, flag); }

FieldExpObjAnm *Anm(GymInsectWork *w, u32 actor, u32 anm) { return FieldExpObj_GetAnmInfo(w->set, SLOT, actor, anm); }

// A started animation counts as playing until its first step; a stale
// "finished" from an earlier pass would end the wait for it at once.
void Play(FieldExpObjAnm *a) {
  if (!a) return;
  FieldExpObjAnm_SetPaused(a, FALSE);
  a->playing = 1;
}

// ---------------------------------------------------------------- the gym's set-up

void GymInsect_InitAreas(Field *field) {
  // Runs in both zones. A mapper without a height table means the areas are skipped, not that Init
  // fails.
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  HeightExTable *table = mapper ? FieldG3DMapper_GetHeightEx(mapper) : nullptr;
  if (!table) return;
  for (u32 i = 0; i < INSECT_AREAS; i++) {
    const GymInsectArea &a = sAreas[i];
    HeightEx_SetArea(i, a.x, a.z, a.width, a.depth, a.height, (u32)a.attribute, table);
  }
}

// Needs flag265 and flag266 already filled in, because they choose the pose each switch starts in.
void GymInsect_InitObjects(GymInsectWork *w) {
  FieldExpObj *set = w->set;
  LoadFieldExpandObjData(set, &sSceneSetup, SLOT);
  // Vehicle and effect stay hidden until a ride's scale curve or GymInsect_ShowEffect shows them.
  for (u32 actor : {(u32)INSECT_VEHICLE, (u32)INSECT_EFFECT}) {
    FieldExpObj_SetActorCulling(set, SLOT, actor, TRUE);
    FieldExpObj_SetActorHidden(set, SLOT, actor, TRUE);
  }
  if (FieldExpObjAnm *a = FieldExpObj_SetAnm(set, SLOT, INSECT_EFFECT, 0, TRUE)) {
    // Not looped, because the effect's task waits for the animation to finish before it cleans up.
    FieldExpObjAnm_SetLooped(a, FALSE);
    FieldExpObjAnm_SetPaused(a, TRUE);
  }
  // A finished step shows its object in its end pose.
  const u8 done[INSECT_SWITCHES] = {w->flag265, w->flag266};
  for (u32 j = 0; j < INSECT_SWITCHES; j++) {
    FieldExpObj_SetActorCulling(set, SLOT, j, TRUE);
    if (QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(set, SLOT, j))
      st->trans = CellCentre(sObjectPositions[j][0], sObjectPositions[j][1], sObjectPositions[j][2]);
    for (u32 k = 0; k < INSECT_SWITCH_ANIMATIONS; k++) {
      FieldExpObjAnm *a = FieldExpObj_SetAnm(set, SLOT, j, k, TRUE);
      if (!a) continue;
      FieldExpObjAnm_SetLooped(a, FALSE);
      FieldExpObjAnm_SetPaused(a, TRUE);
      // The last frame is only known once the animation is attached, so this follows
      // FieldExpObj_SetAnm. A switch whose flag is clear waits on frame 0 for
      // GymInsect_PlayObject.
      FieldExpObj_SetAnmFrame(set, SLOT, j, k, done[j] ? FieldExpObjAnm_GetLastFrame(a) : 0);
    }
  }
}

void GymInsect_FreeObjects(GymInsectWork *w) { FieldExpObj_FreeScene(w->set, SLOT); }

void GymInsect_UpdateObjects(GymInsectWork *w) { FieldExpObj_StepAllAnimations(w->set); }

void GymInsect_SetFog(Field *field) {
  FieldFog *fog = Field_GetFog(field);
  if (!fog) return;
  FieldFog_SetAlphaMode(fog, 0);
  FieldFog_SetAlpha(fog, FOG_ALPHA);
  FieldFog_SetTable(fog, sFogTable);
  FieldFog_SetDepthShift(fog, FOG_DEPTH_SHIFT);
  FieldFog_SetOffset(fog, FOG_OFFSET);
  FieldFog_SetEnabled(fog, TRUE);
  // Comes last, after all the settings above have been made.
  FieldFog_Flush(fog);
}

// ---------------------------------------------------------------- finding a ride

u32 GymInsect_FindRide(GymInsectWork *w, GameSystem *, u32 dir) {
  // Only directions 0 to 3 can match; others stop here before a cell is worked out.
  if (dir > FACE_RIGHT) return INSECT_NO_RIDE;
  s32 x, y, z;
  FieldPlayer_GetGPos(w->player, &x, &y, &z);
  s32 x1 = x, z1 = z;
  StepCell(dir, &x1, &z1);
  // With the player on x 10, z 10 and direction right, the first cell is x 11 and the second x 12.
  // The main zone looks two cells ahead, past the ledge's edge; the alternate zone looks one cell
  // ahead.
  s32 x2 = x1, z2 = z1;
  StepCell(dir, &x2, &z2);
  for (u32 i = 0; i < INSECT_RIDES; i++) {
    const GymInsectRide &r = sRides[i];
    const u16 attr = GymInsect_GetRideAttributes(&r);
    // A ride belongs to exactly one of the two zones, and those of the other are passed over.
    if (((attr & ATTR_ALT_ZONE) != 0) != (w->altZone != 0)) continue;
    // Reads the flag live, not the copy taken in Init, so this ride opens as soon as a script sets
    // the flag.
    if (i == INSECT_LATE_RIDE && !FlagSet(w, INSECT_FLAG_STEP)) continue;
    // Here the direction stored in the ride is not compared, only the cell in front. When several
    // rides would match, the lowest index wins.
    if (attr & ATTR_ALT_ZONE) {
      if (SameCell(r.start, x1, y, z1)) return i;
    } else if ((attr & ATTR_DIR_MASK) == dir && SameCell(r.start, x2, y, z2)) {
      return i;
    }
  }
  return INSECT_NO_RIDE;
}

// ---------------------------------------------------------------- the ride

struct RideEventWork {
  GymInsectWork *gimmick;
  const GymInsectRide *ride;
  QJL_G3DCurve *curve;
  u16 frame;
  u16 frameCount;
  s8 step;
  u8 index;
  u8 soundPlayer;
  u8 countdown;
};
static_assert(sizeof(RideEventWork) <= 32, "the ride's work");

u16 Attributes(const RideEventWork *r) { return GymInsect_GetRideAttributes(r->ride); }
u32 Selector(const RideEventWork *r) { return Attributes(r) >> ATTR_SELECTOR_SHIFT; }
u16 ScriptParam(const RideEventWork *r) { return (u16)((Attributes(r) >> ATTR_PARAM_SHIFT) & ATTR_PARAM_MASK); }

VEC_Vec TranslationAt(const RideEventWork *r, u32 frame) {
  // Starts at zero so that the result is defined even if the curve writes nothing.
  VEC_Vec v = {0, 0, 0};
  QJL_G3DCurveGetNowTranslationLoop(r->curve, &v, frame);
  return v;
}

// The curve's angle in degrees as 65536ths of a turn.
u16 DegreesToAngle(FX_fx32 degrees) { return (u16)(s32)((s64)degrees * 65536 / (360 * (s64)ONE)); }

s32 GymInsect_GetRideSpeedParam(const RideEventWork *r) {
  s32 next = (s32)r->frame + r->step;
  // The neighbour is clamped to the curve, so on the last frame of a forward ride it is the same
  // frame and the distance is 0.
  if (next < 0) next = 0;
  if (next > (s32)r->frameCount - 1) next = (s32)r->frameCount - 1;
  const VEC_Vec a = TranslationAt(r, (u32)next), b = TranslationAt(r, r->frame);
  VEC_Vec d;
  VEC_Subtract(&a, &b, &d);
  // Distance per frame stands for speed: 7.0 gives (7 - 5) * 70 = 140, and standing still gives
  // -350. The product is 64-bit so that the scaling cannot overflow, and the shift then drops the
  // fraction.
  const s64 pitch = ((s64)VEC_Mag(&d) - PITCH_BASE) * PITCH_SCALE;
  return (s32)(pitch >> 12);
}

void SetPitch(const RideEventWork *r) {
  // The mask 0xFFFF has all 16 track bits set, so the whole sound shifts together.
  QVS_SndPlayerSetTrackPitch(QJL_SndPlayerGetHandle(r->soundPlayer), 0xFFFF, GymInsect_GetRideSpeedParam(r));
}

// Shows the current frame without advancing it: player position and pitch in both zones, the
// vehicle only where the object scene is loaded.
void GymInsect_UpdateRide(RideEventWork *r) {
  GymInsectWork *w = r->gimmick;
  VEC_Vec pos = TranslationAt(r, r->frame);
  pos.x += RIDE_OFFSET;
  pos.z += RIDE_OFFSET;
  FieldPlayer_SetWPos(w->player, &pos);
  SetPitch(r);
  // The alternate zone never loads slot 0, so the vehicle is not looked up there.
  QJL_G3DObjStatus *st = w->altZone ? nullptr : FieldExpObj_GetActorMatrixPtr(w->set, SLOT, INSECT_VEHICLE);
  if (!st) return;
  st->trans = pos;
  VEC_Vec v;
  // A curve without rotation keeps the vehicle's previous one.
  if (QJL_G3DCurveGetNowRotationLoop(r->curve, &v, r->frame))
    MAT3_RotationEulerZYX(DegreesToAngle(v.x), DegreesToAngle(v.y), DegreesToAngle(v.z), &st->rotate);
  if (QJL_G3DCurveGetNowScaleLoop(r->curve, &v, r->frame)) {
    st->scale = v;
    // The scale curve also decides visibility: a sum of zero or less hides the vehicle. The sum is
    // taken in 64 bits to avoid overflow. Without a scale curve the vehicle keeps the hidden state
    // it had before the ride.
    FieldExpObj_SetActorHidden(w->set, SLOT, INSECT_VEHICLE, (s64)v.x + v.y + v.z <= 0);
  }
}

// The frame count has to be read first, since a backward ride starts on its last frame: 30 frames
// begin at 29 and step by -1.
void GymInsect_StartRide(RideEventWork *r) {
  r->frameCount = (u16)QJL_G3DCurveGetFrameCount(r->curve);
  if (Attributes(r) & ATTR_BACKWARD) {
    r->frame = (u16)(r->frameCount - 1);
    r->step = -1;
  } else {
    r->frame = 0;
    r->step = 1;
  }
  // The player index is stored for the later pitch changes, and the sound is started before its
  // pitch is set.
  r->soundPlayer = (u8)QJL_SndSeqGetPlayerIndex(INSECT_SE_RIDE);
  QJL_SndSEPlay(INSECT_SE_RIDE);
  SetPitch(r);
  GymInsect_UpdateRide(r);
}

// TRUE once the ride has shown its last frame: 0 to N-1 forwards, N-1
// down to 1 backwards.
BOOL GymInsect_StepRide(RideEventWork *r) {
  // Draws before it advances. The first frame was already shown by GymInsect_StartRide and is
  // shown once more here.
  GymInsect_UpdateRide(r);
  const s32 next = (s32)r->frame + r->step;
  // Kept from going below 0, because the frame is unsigned and -1 would wrap to 65535.
  r->frame = (u16)(next < 0 ? 0 : next);
  // With 30 frames, a forward ride is done after showing 29, when next reaches 30; a backward one
  // after showing 1.
  return r->step > 0 ? next >= (s32)r->frameCount : next <= 0;
}

void GymInsect_EndRide(RideEventWork *r) {
  GymInsectWork *w = r->gimmick;
  const u8 *end = r->ride->end;
  // An end cell of 0, 0, 0 means none is given, and the player stays where the curve left off.
  if (end[0] || end[1] || end[2]) {
    const VEC_Vec pos = CellCentre(end[0], end[1], end[2]);
    FieldPlayer_SetWPos(w->player, &pos);
  }
  QJL_SndStop();
  if (!w->altZone) FieldExpObj_SetActorHidden(w->set, SLOT, INSECT_VEHICLE, TRUE);
  // Freed and cleared here, so the event must not step or read the curve after this call.
  if (r->curve) QJL_G3DCurveFree(r->curve);
  r->curve = nullptr;
}

void RunScript(GameEvent *event, const RideEventWork *r, u32 script) {
  // The ride's index and its 4-bit parameter reach the script as its first two parameters; they
  // are set only if the script started.
  if (ScriptWork *sw = EventScriptCall_Start(event, script, nullptr))
    ScriptWork_SetParams(sw, r->index, ScriptParam(r), 0, 0);
}

// The main zone's ride: state 0 waits for the player and runs the first script, 1 zooms and
// starts, 2 steps the curve. State 3 splits by selector: 0 runs the after-ride script, zooms back
// and waits; 1 and up waits for the fade, runs script selector + 2 and finishes without zooming
// back.
BOOL GymInsect_RideEvent(GameEvent *event, int *seq, void *data) {
  RideEventWork *r = (RideEventWork *)data;
  GymInsectWork *w = r->gimmick;
  // Compared with the block the ride began with, so the event ends instead of using the work of a
  // field that has been left.
  if (GymInsect_GetWork(GSYS_GetField(event->system)) != w) return TRUE;
  switch (*seq) {
  case 0:
    // The player's current movement has to finish before all actors are disabled.
    if (!IsAllActorAcmdFinished(w->playerActor)) break;
    DisableAllActorsMovement(w->actors);
    EventScriptCall_Start(event, SCRIPT_BEFORE_RIDE, nullptr);
    *seq = 1;
    break;
  case 1:
    FieldCameraZoomTCB_CreateLinear(w->field, ZOOM_IN_FRAMES, ZOOM);
    GymInsect_StartRide(r);
    *seq = 2;
    break;
  case 2:
    // Tests the frame about to be shown. It is met only by curves of at least 21 frames, in either
    // direction, so a shorter ride with a selector would not start this fade.
    if (Selector(r) >= 1 && r->frame == FADE_FRAME)
      FieldFadeTCB_Start(w->system, w->field, FIELD_FADE_OUT_SLOW, 0, 0);
    if (!GymInsect_StepRide(r)) break;
    GymInsect_EndRide(r);
    *seq = 3;
    break;
  case 3:
    if (Selector(r) == 0) {
      RunScript(event, r, SCRIPT_AFTER_RIDE);
      *seq = 4;
      break;
    }
    if (Field_GetFadeFlag(w->field)) break;
    // Selector 1 runs script 3 and selector 2 runs script 4, which leaves 1 and 2 to the ordinary
    // ride.
    RunScript(event, r, Selector(r) + 2);
    *seq = STATE_FINISH;
    break;
  case 4:
    // The negative zoom takes back what state 1 added.
    FieldCameraZoomTCB_Create(w->field, ZOOM_OUT_FRAMES, -ZOOM);
    r->countdown = COUNTDOWN;
    *seq = 5;
    break;
  case 5:
    // From 10, nine calls stop here and the tenth moves on, as long as the zoom's own 10 frames.
    if (r->countdown && --r->countdown) break;
    *seq = 6;
    break;
  default:
    // Both ways out of state 3 end here, so movement disabled in state 0 is enabled again.
    EnableAllActorsMovement(w->actors);
    return TRUE;
  }
  return FALSE;
}

// The alternate zone's ride hides the player actor and uses no vehicle or zoom. The selector only
// picks scripts here: selector + 1 before the ride and selector + 4 after it, so 0 runs 1 and 4.
BOOL GymInsect_RideEventZone488(GameEvent *event, int *seq, void *data) {
  RideEventWork *r = (RideEventWork *)data;
  GymInsectWork *w = r->gimmick;
  if (GymInsect_GetWork(GSYS_GetField(event->system)) != w) return TRUE;
  switch (*seq) {
  case 0:
    if (!IsAllActorAcmdFinished(w->playerActor)) break;
    DisableAllActorsMovement(w->actors);
    EventScriptCall_Start(event, Selector(r) + 1, nullptr);
    *seq = 1;
    break;
  case 1:
    SetActorHidden(w->playerActor, TRUE);
    GymInsect_StartRide(r);
    if (w->camera) {
      // The player has just jumped to the curve's first frame. With the delay off, the camera is
      // worked out at once at the new place and does not trail there; this is done before the
      // fade-in starts.
      FieldCamera_DisableDelay(w->camera);
      FieldCamera_CalcTransform(w->camera, 0);
      FieldCamera_EnableDelay(w->camera);
    }
    FieldFadeTCB_Start(w->system, w->field, FIELD_FADE_IN, 0, 0);
    *seq = 2;
    break;
  case 2:
    if (!GymInsect_StepRide(r)) break;
    GymInsect_EndRide(r);
    FldAct_SetShadowGroup(w->playerActor, SHADOW_GROUP_RIDDEN);
    *seq = 3;
    break;
  case 3:
    // Waits out a fade that is still running, as a short curve can end before it does.
    if (Field_GetFadeFlag(w->field)) break;
    EventScriptCall_Start(event, Selector(r) + 4, nullptr);
    *seq = 4;
    break;
  default:
    EnableAllActorsMovement(w->actors);
    return TRUE;
  }
  return FALSE;
}

// The curve is loaded before anything moves: a ride whose curve is
// missing or has no frames does not start at all.
GameEvent *GymInsect_CreateRideEvent(GymInsectWork *w, GameSystem *gameSystem, u32 index) {
  const GymInsectRide *ride = &sRides[index];
  QJL_G3DCurve *curve =
      QJL_G3DCurveLoadFileAll((HeapID)(w->tailHeapId), INSECT_CURVE_ARC, ride->file);
  if (!curve) {
    std::fprintf(stderr, "qzport: insect gym: ride %u's curve %u can't be read; the ride does not start\n", index,
                 ride->file);
    return nullptr;
  }
  // Chosen by the ride's own bit, which GymInsect_FindRide has already matched to the current
  // zone.
  const BOOL alt = (GymInsect_GetRideAttributes(ride) & ATTR_ALT_ZONE) != 0;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, alt ? GymInsect_RideEventZone488 : GymInsect_RideEvent,
                                      sizeof(RideEventWork));
  RideEventWork *r = (RideEventWork *)event->work;
  *r = RideEventWork{};
  // The record was cleared first, so frame, step, sound player and countdown are 0 until the event
  // sets them.
  r->gimmick = w;
  r->ride = ride;
  r->curve = curve;
  r->index = (u8)index;
  return event;
}

// ---------------------------------------------------------------- the effect

struct EffectTaskWork {
  GymInsectWork *gimmick;
  FieldExpObj *set;
};
static_assert(sizeof(EffectTaskWork) <= 56, "the effect's task record");

void GymInsect_EffectTask(QJL_TCB *task, void *data) {
  EffectTaskWork *t = (EffectTaskWork *)data;
  FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(t->set, SLOT, INSECT_EFFECT, 0);
  // Returns each time until the animation has finished. A missing animation ends the task on its
  // first run instead of leaving it waiting.
  if (a && !FieldExpObjAnm_IsPlaybackFinished(a)) return;
  FieldExpObj_SetActorHidden(t->set, SLOT, INSECT_EFFECT, TRUE);
  if (a) FieldExpObjAnm_SetPaused(a, TRUE);
  // The record is freed just before the task goes, so nothing may read t below this point.
  QJL_HeapFree(t);
  QJL_TCBRemove(task);
}

}  // namespace

// ---------------------------------------------------------------- the gimmick row

void GymInsect_Init(Field *field) {
  auto *w = (GymInsectWork *)Field_AllocGimmickWorkBlock(field, INSECT_WORK_TAG, Field_GetHeapID(field),
                                                         sizeof(GymInsectWork));
  if (!w) return;
  w->system = Field_GetGameSystem(field);
  w->gameData = GSYS_GetGameData(w->system);
  w->field = field;
  w->state = (GimmickState *)GameData_GetGimmickState(w->gameData);
  w->userWords = (u32 *)GimmickState_GetUserData(w->state, INSECT_GIMMICK);
  w->set = Field_GetExpObjSystem(field);
  w->player = Field_GetPlayer(field);
  w->actors = Field_GetActorSystem(field);
  w->playerActor = FieldPlayer_GetActor(w->player);
  w->camera = Field_GetCameraSystem(field);
  // Set before the two flags are read, since FlagSet reports a clear flag without it.
  w->eventWork = GameData_GetEventWork(w->gameData);
  w->heapId = INSECT_HEAP;
  w->tailHeapId = (u16)((u32)INSECT_HEAP | (u32)HEAPID_TAIL);
  w->altZone = Field_GetPlayerStateZoneID(field) == INSECT_ALT_ZONE;
  // Copies taken once for the switches' starting poses; GymInsect_FindRide does not use them.
  w->flag265 = FlagSet(w, INSECT_FLAG_STEP) ? 1 : 0;
  w->flag266 = FlagSet(w, INSECT_FLAG_STEP + 1) ? 1 : 0;
  GymInsect_InitAreas(field);
  // Height areas apply in both zones, but objects and fog only in the main one. End and Update
  // test the same flag, so a scene that was not loaded is neither stepped nor freed.
  if (w->altZone) return;
  GymInsect_InitObjects(w);
  GymInsect_SetFog(field);
}

void GymInsect_End(Field *field) {
  GymInsectWork *w = GymInsect_GetWork(field);
  if (!w) return;
  // The scene goes first, because its object set is reached through the block deleted next.
  if (!w->altZone) GymInsect_FreeObjects(w);
  Field_DeleteGimmickWorkBlock(field, INSECT_WORK_TAG);
}

void GymInsect_Update(Field *field) {
  GymInsectWork *w = GymInsect_GetWork(field);
  if (w && !w->altZone) GymInsect_UpdateObjects(w);
}

// Returns the ride's event, or null if there is no ride ahead or its curve fails to load.
GameEvent *GymInsect_CheckRide(GameSystem *gameSystem, u32 dir) {
  GymInsectWork *w = GymInsect_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  if (!w) return nullptr;
  const u32 ride = GymInsect_FindRide(w, gameSystem, dir);
  return ride == INSECT_NO_RIDE ? nullptr : GymInsect_CreateRideEvent(w, gameSystem, ride);
}

// Makes the same search without loading or creating anything. It can therefore answer TRUE for a
// ride that GymInsect_CheckRide cannot start.
BOOL GymInsect_IsRideAhead(GameSystem *gameSystem, u32 dir) {
  GymInsectWork *w = GymInsect_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  return w && GymInsect_FindRide(w, gameSystem, dir) != INSECT_NO_RIDE;
}

// ---------------------------------------------------------------- what the scripts call

void GymInsect_PlayObject(Field *field, u16 actor) {
  GymInsectWork *w = GymInsect_GetWork(field);
  // Only the switches may be played this way; vehicle and effect have higher actor numbers and are
  // refused.
  if (!w || w->altZone || actor >= INSECT_SWITCHES) return;
  // The animations are not looped, so the switch stops in the end pose that Init shows directly
  // once its flag is set.
  for (u32 k = 0; k < INSECT_SWITCH_ANIMATIONS; k++) Play(Anm(w, actor, k));
}

void GymInsect_ShowEffect(Field *field) {
  GymInsectWork *w = GymInsect_GetWork(field);
  QJL_TCBMgr *mgr = field ? Field_GetTCBMgr(field) : nullptr;
  if (!w || w->altZone || !mgr) return;
  QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(w->set, SLOT, INSECT_EFFECT);
  // All the early returns come before the allocation, so none of them leaves a record behind.
  if (!st) return;
  auto *t = (EffectTaskWork *)QJL_HeapAlloc((HeapID)(Field_GetHeapID(field) | HEAPID_TAIL), sizeof(EffectTaskWork),
                                            TRUE);
  t->gimmick = w;
  t->set = w->set;
  const u32 face = FieldPlayer_GetFaceDir(w->player);
  VEC_Vec pos;
  FieldPlayer_GetWPos(w->player, &pos);
  switch (face) {
  // 32.0 is two cells in the direction the player faces.
  case FACE_UP: pos.z -= EFFECT_DISTANCE; break;
  case FACE_DOWN: pos.z += EFFECT_DISTANCE; break;
  case FACE_LEFT: pos.x -= EFFECT_DISTANCE; break;
  case FACE_RIGHT: pos.x += EFFECT_DISTANCE; break;
  default: break;
  }
  st->trans = pos;
  // A full turn is 65536, so left is 0x4000 and right 0xC000; up and down both keep 0.
  const u16 yaw = face == FACE_LEFT ? QUARTER_TURN : face == FACE_RIGHT ? (u16)(3 * QUARTER_TURN) : 0;
  MAT3_RotationEulerZYX(0, yaw, 0, &st->rotate);
  FieldExpObj_SetActorHidden(w->set, SLOT, INSECT_EFFECT, FALSE);
  // The animation stays on its last frame after an earlier showing, so it is rewound before it
  // plays again.
  FieldExpObj_SetAnmFrame(w->set, SLOT, INSECT_EFFECT, 0, 0);
  Play(Anm(w, INSECT_EFFECT, 0));
  QJL_SndSEPlay(INSECT_SE_EFFECT);
  // Added last, once the animation is marked as playing, so the task does not take an old finish
  // for this one. From here the task owns t.
  QJL_TCBMgrAddTask(mgr, GymInsect_EffectTask, t, 0);
}

}  // namespace QZ_NS
