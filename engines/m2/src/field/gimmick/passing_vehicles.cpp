// Traffic along the road of its zone: in each of two opposite lanes a
// vehicle of one of three kinds (a front and a rear model) drives from one
// end to the other at 16 units a frame after a random wait, and its sound
// plays once as it passes the player.
#include "m2/passing_vehicles.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"

#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/gimmick_scene_models.h"
#include "m2/main.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Moves vehicles by recomputing their x from a per-lane frame counter, not by adding to the last
// position. Init clears the work block, loads the models and puts them at their lane starts;
// Update then reads the player's position once and drives both lanes with it. Each lane keeps its
// wait, kind, counter and sound mark in the work block, and End frees the scene before that block.
QZ_MACHDATA static QJL_G3DSceneRes sResources[8];
QZ_ASSET(QZ_GAME_CODE, "passing_vehicles_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneActor sActors[PASSING_VEHICLE_MODELS];
QZ_ASSET(QZ_GAME_CODE, "passing_vehicles_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "passing_vehicles_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")

namespace {

enum : u32 { WORK_BLOCK = 1, LANE_A = 0, LANE_B = 1 };
enum : u16 { SE_LANE_A = 1917, SE_LANE_B = 1918 };
constexpr FX_fx32 kSpeed = 0x10000;
// In whole units the fronts start at x 6000 and 7264, and each rear trails its front by 96 units,
// or six frames of travel.
constexpr FX_fx32 kAFront = 0x1770000, kARear = 0x1710000, kBFront = 0x1C60000, kBRear = 0x1CC0000;
constexpr FX_fx32 kY = 0x50000, kAZ = 0x2100000, kBZ = 0x20B0000;
constexpr FX_fx32 kNearZ = 0x2020000, kFarZ = 0x2140000, kHearing = 0x40000;

struct Place {
  FX_fx32 x, z;
  u16 angle;
};
// Indexed by model % 4: front and rear of lane A, then front and rear of lane B. The lanes face
// opposite ways, a quarter and three quarters of a turn.
constexpr Place kPlaces[4] = {{kAFront, kAZ, 0x4000}, {kARear, kAZ, 0x4000}, {kBFront, kBZ, 0xC000}, {kBRear, kBZ, 0xC000}};

// Checks the gimmick id before casting, since the block's layout belongs to this gimmick alone.
// Returns null otherwise, which End and Update take as nothing to do.
PassingVehiclesWork *WorkOf(Field *field) {
  return field && Field_CheckGimmickID(field, PASSING_VEHICLES_GIMMICK)
             ? (PassingVehiclesWork *)Field_GetGimmickWorkBlock(field, WORK_BLOCK)
             : nullptr;
}

void MoveX(FieldExpObj *set, u32 model, FX_fx32 x) {
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, GIMMICK_SCENE_SLOT, model)) s->trans.x = x;
}

// Fixed data of a lane. Its goal is the other lane's front start, so either trip is 0x4F0000 long,
// 79 frames at kSpeed.
struct Lane {
  u32 first;           // model 4k + first is the front one
  FX_fx32 front, rear;
  s32 sign;            // +1 towards larger x
  FX_fx32 goal;
  u32 baseWait;
  u16 sound;
};
constexpr Lane kLanes[2] = {{0, kAFront, kARear, 1, kBFront, 30, SE_LANE_A},
                            {2, kBFront, kBRear, -1, kAFront, 0, SE_LANE_B}};

bool Reached(const Lane &l, FX_fx32 x) { return l.sign > 0 ? x >= l.goal : x <= l.goal; }

// Advances one lane by a frame, or only counts down its wait. The front is handled first because
// its arrival changes the counter and kind that the rear then uses.
void Drive(PassingVehiclesWork *w, FieldExpObj *set, u32 which, FieldSnd *sound, const VEC_Vec *player) {
  PassingVehicleLane *lane = &w->lanes[which];
  const Lane &l = kLanes[which];
  if (lane->wait > 0) {
    lane->wait--;
    return;
  }
  lane->counter++;
  const FX_fx32 x = l.front + l.sign * (FX_fx32)lane->counter * kSpeed;
  MoveX(set, 4 * lane->kind + l.first, x);
  if (Reached(l, x)) {
    lane->counter = 0;
    lane->soundPlayed = 0;
    // Lane A waits 30 to 59 frames and lane B 0 to 29 before the next vehicle.
    lane->wait = (u16)(QJL_RandomLC(30) + l.baseWait);
    lane->kind = (u16)QJL_RandomLC(PASSING_VEHICLE_KINDS);
  } else {
    PassingVehicles_PlayPassSound(sound, player, lane, x, l.sound);
  }
  // On the arrival frame the counter is already 0 and the kind is the new one, so this puts the
  // next vehicle's rear model at its start.
  const FX_fx32 rear = l.rear + l.sign * (FX_fx32)lane->counter * kSpeed;
  MoveX(set, 4 * lane->kind + l.first + 1, rear);
  if (Reached(l, rear)) lane->counter = 0;
}

}  // namespace

// Plays when the vehicle is 0 to 64 units on the smaller-x side of a player standing near the
// road: just before it passes in lane A, just after in lane B. soundPlayed keeps it to once per
// trip.
void PassingVehicles_PlayPassSound(FieldSnd *sound, const VEC_Vec *player, PassingVehicleLane *lane, FX_fx32 x,
                                   u16 seqNo) {
  if (player->z < kNearZ || player->z > kFarZ) return;
  const FX_fx32 d = player->x - x;
  if (d < 0 || d > kHearing || lane->soundPlayed) return;
  // Returns without setting soundPlayed, so a busy sequence player only delays the sound; the next
  // frame tries again while the vehicle is in range.
  if (QJL_SndPlayerIsActive(QJL_SndSeqGetPlayerIndex(seqNo))) return;
  lane->soundPlayed = 1;
  FieldSnd_PlayAmbience(sound, seqNo);
}

void PassingVehicles_Init(Field *field) {
  auto *w = (PassingVehiclesWork *)Field_AllocGimmickWorkBlock(field, WORK_BLOCK, Field_GetHeapID(field),
                                                               sizeof(PassingVehiclesWork));
  // Cleared work means no wait and kind 0, so both lanes set off on the first update.
  if (!w) return;
  *w = PassingVehiclesWork{};
  FieldExpObj *set = Field_GetExpObjSystem(field);
  LoadFieldExpandObjData(set, &sSceneSetup, GIMMICK_SCENE_SLOT);
  for (u32 model = 0; model < PASSING_VEHICLE_MODELS; model++) {
    QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, GIMMICK_SCENE_SLOT, model);
    if (!s) continue;
    const Place &p = kPlaces[model % 4];
    s->trans = {p.x, kY, p.z};
    MTX_RotY33(&s->rotate, FX_SinIdx(p.angle), FX_CosIdx(p.angle));
    FieldExpObj_SetActorCulling(set, GIMMICK_SCENE_SLOT, model, TRUE);
  }
}

void PassingVehicles_End(Field *field) {
  if (!WorkOf(field)) return;
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), GIMMICK_SCENE_SLOT);
  Field_DeleteGimmickWorkBlock(field, WORK_BLOCK);
}

void PassingVehicles_Update(Field *field) {
  PassingVehiclesWork *w = WorkOf(field);
  if (!w) return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  FieldSnd *sound = GameData_GetFieldSoundSystem(GSYS_GetGameData(Field_GetGameSystem(field)));
  VEC_Vec player;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &player);
  Drive(w, set, LANE_A, sound, &player);
  Drive(w, set, LANE_B, sound, &player);
}

}  // namespace QZ_NS
