// The entrance camera.
#include "m2/entrance_camera.h"

#include <cstdio>
#include <cstring>

#include "m2/arc.h"
#include "m2/comm_player.h"
#include "m2/event_data.h"
#include "m2/field_camera.h"
#include "m2/field_move.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/iss.h"
#include "m2/game_system.h"
#include "m2/warp_sequence.h"

namespace QZ_NS {

namespace {

// Sets up the camera move played when the player leaves or enters through an entrance.
// EntranceCamera_Configure stores the parameters, then fills one animation from an archive record
// or, if there is none, from the player's facing; EntranceCamera_StartAnimation runs it if the
// current phase has a move. A departure goes from the present view to the special one, an arrival
// the other way round. Configure must therefore come before the start, and finishing and
// destroying come last.
enum : u32 { FACE_UP = 0, FACE_DOWN = 1, FACE_LEFT = 2, FACE_RIGHT = 3 };
// Mirror images as 16-bit angles: the two add up to 0x10000, a full turn, so they lie about 14
// degrees to either side of zero.
enum : u16 { YAW_TURNED_LEFT = 0x0A09, YAW_TURNED_RIGHT = 0xF5F7 };
// 180.0 in fx32, which has 12 fraction bits.
constexpr FX_fx32 kArrivalZoomOut = 0xB4000;

void AimPosition(EntranceCamera *ec, VEC_Vec *out) {
  if (EntranceCamera_AimsAtEntrance(ec)) EntranceEffect_GetEntryPos(ec->field, out);
  else FieldPlayer_GetWPos(Field_GetPlayer(ec->field), out);
}

// Turns a record's values into camera coordinates. Zoom, offset and target are scaled to fx32, so
// 3 becomes 0x3000, while the angles are taken as they are. The loops index from x and need x, y
// and z to lie next to each other in VEC_Vec.
void RecordCoords(const EntranceCameraRecord &r, const VEC_Vec &aim, FieldCameraAnimCoords *out) {
  out->pitch = (u16)r.pitch;
  out->yaw = (u16)r.yaw;
  out->zoom = (FX_fx32)(r.zoom * 4096u);
  for (int i = 0; i < 3; i++) (&out->targetOffset.x)[i] = (FX_fx32)((u32)r.targetOffset[i] * 4096u);
  // The record's own target replaces the aim passed in.
  if (r.explicitTarget) {
    for (int i = 0; i < 3; i++) (&out->target.x)[i] = (FX_fx32)((u32)r.target[i] * 4096u);
  } else {
    out->target = aim;
  }
}

void TakeRecordSwitches(EntranceCamera *ec, const EntranceCameraRecord &r) {
  ec->anim.unbind = r.unbind;
  ec->anim.boundaryOff = r.boundaryOff;
  ec->departureMove = r.onDeparture;
  ec->arrivalMove = r.onArrival;
}

// Without a departure move it returns before touching the camera, but the switches are already
// stored, and EntranceCamera_IsPhaseActive reads them.
void EntranceCamera_ConfigureFileDeparture(EntranceCamera *ec, const EntranceCameraRecord &r) {
  TakeRecordSwitches(ec, r);
  if (!ec->departureMove) return;
  VEC_Vec aim;
  AimPosition(ec, &aim);
  FieldCameraAnimationController_PrepareCamera(ec->ctrl);
  FieldCamera_GetAnimationCoords(ec->camera, &ec->anim.src);
  ec->anim.frames = r.frames;
  RecordCoords(r, aim, &ec->anim.dst);
}

// The reverse of the departure: the present view becomes the end of the move and the record its
// start.
void EntranceCamera_ConfigureFileArrival(EntranceCamera *ec, const EntranceCameraRecord &r) {
  TakeRecordSwitches(ec, r);
  VEC_Vec aim;
  AimPosition(ec, &aim);
  if (!ec->arrivalMove) return;
  // Must come before the coordinates are read below, so that the move ends on a view of the
  // entrance.
  if (ec->anim.unbind && EntranceCamera_AimsAtEntrance(ec)) FieldCamera_ChangeRefPos(ec->camera, &aim);
  FieldCameraAnimationController_PrepareCamera(ec->ctrl);
  FieldCamera_GetAnimationCoords(ec->camera, &ec->anim.dst);
  ec->anim.frames = r.frames;
  RecordCoords(r, aim, &ec->anim.src);
  // The start was changed after the camera was read, so it is committed now and does not wait for
  // EntranceCamera_StartAnimation.
  FieldCameraAnimationController_CommitSrcCoords(ec->ctrl);
}

} // namespace

EntranceCamera *EntranceCamera_Create(Field *field) {
  auto *ec = (EntranceCamera *)QJL_HeapAlloc(Field_GetHeapID(field), sizeof(EntranceCamera), TRUE);
  ec->field = field;
  ec->camera = Field_GetCameraSystem(field);
  ec->ctrl = Field_CreateCameraAnimationController(field);
  return ec;
}

// Frees the controller's animation and the block itself; field and camera are borrowed from the
// field.
void EntranceCamera_Destroy(EntranceCamera *ec) {
  FieldCameraAnimationController_FreeAnimation(ec->ctrl);
  QJL_HeapFree(ec);
}

BOOL EntranceCamera_ReadFile(EntranceCameraRecord *buffer, s32 transitionType) {
  if (!IsEntranceCameraTransition((u32)transitionType)) return FALSE;
  const u32 member = (u32)transitionType - ENTRANCE_CAMERA_FIRST_RECORD_KIND;
  // The member is checked against the archive's count first, so one past the end counts as length
  // 0 and takes the failure path below. A longer record is accepted and its extra bytes are not
  // read.
  const u32 length = member < QJL_ArcSysGetDataMax(ENTRANCE_CAMERA_ARC) ? QJL_ArcSysGetDataLength(ENTRANCE_CAMERA_ARC, member) : 0;
  if (length < ENTRANCE_CAMERA_RECORD_SIZE) {
    std::fprintf(stderr, "qzport: entrance camera record %u holds %u bytes, not %u; the built-in move applies\n",
                 member, length, (u32)ENTRANCE_CAMERA_RECORD_SIZE);
    return FALSE;
  }
  QJL_ArcSysReadRange(buffer, ENTRANCE_CAMERA_ARC, member, 0, ENTRANCE_CAMERA_RECORD_SIZE);
  return TRUE;
}

// The built-in departure turns the camera for a player facing left or right; for up and down there
// is no move.
void EntranceCamera_ConfigureDefaultDeparture(EntranceCamera *ec, u32 facing) {
  ec->departureMove = facing == FACE_LEFT || facing == FACE_RIGHT;
  ec->arrivalMove = 0;
  if (!ec->departureMove) return;
  ec->anim.unbind = ec->anim.boundaryOff = 0;
  FieldCameraAnimationController_PrepareCamera(ec->ctrl);
  FieldCamera_GetAnimationCoords(ec->camera, &ec->anim.src);
  // Copying the whole view first means that the yaw alone changes, while pitch, zoom and target
  // stay put.
  ec->anim.dst = ec->anim.src;
  ec->anim.dst.yaw = facing == FACE_LEFT ? YAW_TURNED_LEFT : YAW_TURNED_RIGHT;
  ec->anim.frames = ENTRANCE_CAMERA_DEFAULT_FRAMES;
}

// The built-in arrival starts from a displaced view and settles on the normal one. Facing up, or a
// direction out of range, gives no move.
void EntranceCamera_ConfigureDefaultArrival(EntranceCamera *ec, u32 facing) {
  if (facing == FACE_UP || facing > FACE_RIGHT) {
    ec->departureMove = ec->arrivalMove = 0;
    return;
  }
  ec->arrivalMove = 1;
  ec->departureMove = 0;
  ec->anim.unbind = ec->anim.boundaryOff = 0;
  ec->anim.frames = ENTRANCE_CAMERA_DEFAULT_FRAMES;
  if (EntranceCamera_AimsAtEntrance(ec)) {
    VEC_Vec entry;
    EntranceEffect_GetEntryPos(ec->field, &entry);
    FieldCamera_ChangeRefPos(ec->camera, &entry);
  }
  FieldCameraAnimationController_PrepareCamera(ec->ctrl);
  FieldCamera_GetAnimationCoords(ec->camera, &ec->anim.src);
  ec->anim.dst = ec->anim.src;
  // Facing down starts from another zoom, the sides from another yaw. The yaw is opposite to the
  // one the departure uses: facing left begins here at 0xF5F7 but ends there at 0x0A09.
  if (facing == FACE_DOWN) ec->anim.src.zoom = kArrivalZoomOut;
  else if (facing == FACE_LEFT) ec->anim.src.yaw = YAW_TURNED_RIGHT;
  else ec->anim.src.yaw = YAW_TURNED_LEFT;
  FieldCameraAnimationController_CommitSrcCoords(ec->ctrl);
}

void EntranceCamera_Configure(EntranceCamera *ec, const EntranceCameraParam *param) {
  // Stored before anything else, because the record test and the aim test read ec->param.
  ec->param = *param;
  // The controller gets the address while the animation is still unfilled; the functions below
  // fill it in place, so ec->anim must not move.
  FieldCameraAnimationController_SetAnimation(ec->ctrl, &ec->anim);
  EntranceCameraRecord record;
  // A transition that should have a record but whose record cannot be read also falls through to
  // the built-in move.
  if (EntranceCamera_HasRecord(ec) && EntranceCamera_ReadFile(&record, param->transitionType)) {
    if (param->phase == ENTRANCE_DEPARTURE) EntranceCamera_ConfigureFileDeparture(ec, record);
    else EntranceCamera_ConfigureFileArrival(ec, record);
  } else {
    const u32 facing = FieldPlayer_GetFaceDir(Field_GetPlayer(ec->field));
    if (param->phase == ENTRANCE_DEPARTURE) EntranceCamera_ConfigureDefaultDeparture(ec, facing);
    else EntranceCamera_ConfigureDefaultArrival(ec, facing);
  }
  ec->configured = 1;
}

void EntranceCamera_StartAnimation(EntranceCamera *ec) {
  if (EntranceCamera_IsPhaseActive(ec)) FieldCameraAnimationController_StartAnimation(ec->ctrl);
}

// Picks the switch for the configured phase; a phase other than arrival counts as departure.
BOOL EntranceCamera_IsPhaseActive(const EntranceCamera *ec) {
  return ec->param.phase == ENTRANCE_ARRIVAL ? ec->arrivalMove != 0 : ec->departureMove != 0;
}
BOOL EntranceCamera_IsActive(const EntranceCamera *ec) { return EntranceCamera_IsPhaseActive(ec); }
BOOL EntranceCamera_HasZeroFrames(const EntranceCamera *ec) { return ec->anim.frames == 0; }
void EntranceCamera_FinishCamera(EntranceCamera *ec) { FieldCameraAnimationController_FinishCamera(ec->ctrl); }

FieldCamera *EntranceCamera_GetFieldCamera(EntranceCamera *ec) { return ec->camera; }
const EntranceCameraParam *EntranceCamera_GetParam(const EntranceCamera *ec) { return &ec->param; }
s32 EntranceCamera_GetTransitionType(const EntranceCamera *ec) { return ec->param.transitionType; }
BOOL EntranceCamera_HasRecord(const EntranceCamera *ec) {
  return IsEntranceCameraTransition((u32)ec->param.transitionType);
}
BOOL EntranceCamera_AimsAtEntrance(const EntranceCamera *ec) { return ec->param.aimSwitch == 0; }

// Moves the camera's target by hand. The bind is cleared before the target is written and reset
// only after the transform is recalculated, so it resumes from the new position.
void FieldCamera_ChangeRefPos(FieldCamera *camera, const VEC_Vec *pos) {
  FieldCamera_ClearBind(camera);
  FieldCamera_CoordsSetTarget(camera, pos);
  FieldCamera_CalcTransform(camera, 0);
  FieldCamera_ResetBind(camera);
}

// The dungeon music carries on across a warp only when it runs and knows both zones.
BOOL EventWarpSequenceOut_CheckISSPersist(WarpSequenceParam *seq) {
  ISS *iss = GameSystem_GetISS(seq->system);
  ISSDungeonSys *dungeon = iss ? ISS_GetDungeonSys(iss) : nullptr;
  if (!dungeon || !ISSDungeonSys_IsEnabled(dungeon)) return FALSE;
  return ISSDungeonSys_IsZoneRegist(dungeon, (u16)seq->srcZone) && ISSDungeonSys_IsZoneRegist(dungeon, seq->dest.zone);
}

// Gives 0 when the field has no player.
u32 EventWarpSequenceOut_GetPlayerExState(WarpSequenceParam *seq) {
  FieldPlayer *player = Field_GetPlayer(seq->field);
  return player ? FieldPlayer_GetExState(player) : 0;
}

} // namespace QZ_NS
