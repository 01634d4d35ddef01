// The entrance camera: configured with the entrance used, started when its
// phase has a move, finished through its controller.
#include "m1/entrance_camera.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"

namespace QZ_NS {

// Turns a request, made of a kind, a phase and an aim, into a camera move with a source, a
// destination and a frame count. EntranceCamera_Configure stores the request and picks one of four
// set-ups, by phase and by whether the kind has a file in the archive. The set-up decides if the
// phase has a move and fills the shared animation, which EntranceCamera_StartAnimation then lets
// the controller run. Departures begin at the camera's present view, while arrivals end at it. The
// controller belongs to this object and is freed with it; the field and its camera are borrowed.
QZ_MACHDATA char entrance_camera_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "entrance_camera_sFileName", entrance_camera_sFileName, "u8")

namespace {

EntranceCamera *EntranceCamera_Allocate(Field *field) {
  return (EntranceCamera *)QJL_HeapAllocate(Field_GetHeapID(field), sizeof(EntranceCamera), TRUE,
                                            entrance_camera_sFileName, __LINE__);
}

void EntranceCamera_Init(EntranceCamera *e, Field *field) {
  *e = {};
  e->field = field;
  e->camera = Field_GetCameraSystem(field);
}

enum : u32 { FACE_UP = 0, FACE_DOWN = 1, FACE_LEFT = 2, FACE_RIGHT = 3 };
// The two values add up to 65536, so as 16-bit angles they are equal turns of 2569 to either side
// of zero.
enum : u16 { YAW_TURNED_LEFT = 2569, YAW_TURNED_RIGHT = 62967 };
// 0xB4000 is 180 units of 4096.
enum : s32 { ARRIVAL_DISTANCE = 0xB4000, UNIT = 4096 };

u32 Facing(EntranceCamera *e) { return (u32)FieldPlayer_GetFaceDir(Field_GetPlayer(e->field)); }

// The entrance in front of the player, or the player himself.
void RefPosition(EntranceCamera *e, VEC_Vec *out) {
  if (EntranceCamera_AimsAtEntrance(e)) EntranceEffect_GetEntryPos(e->field, out);
  else FieldPlayer_GetWPos(Field_GetPlayer(e->field), out);
}

// File lengths are whole units, so 3 becomes 12288 in fixed point.
VEC_Vec Units(const s32 v[3]) { return {v[0] * UNIT, v[1] * UNIT, v[2] * UNIT}; }

// The file's side of the move; its target the reference position unless it names one.
void FileCoords(const EntranceCameraFile &f, const VEC_Vec &ref, FieldCameraAnimationCoords *out) {
  // The casts keep the low 16 bits, so an angle outside that range wraps round.
  out->pitch = (u16)f.pitch;
  out->yaw = (u16)f.yaw;
  out->zoom = f.distance * UNIT;
  out->targetOffset = Units(f.targetOffset);
  out->target = f.explicitTarget ? Units(f.target) : ref;
}

// The file's switches; a file that can't be read leaves both phases without a move.
bool TakeFile(EntranceCamera *e, EntranceCameraFile *f) {
  // A failed read still leaves the buffer zeroed, so the copies below put defined values in place
  // of those from an earlier request.
  const bool read = EntranceCamera_ReadFile(f, e->request.kind);
  e->animation.unbind = f->unbind;
  e->animation.boundaryOff = f->boundaryOff;
  e->departureActive = f->departureActive;
  e->arrivalActive = f->arrivalActive;
  return read;
}

// Frames below 0 would never end the move.
s32 Frames(const EntranceCameraFile &f) { return f.frames < 0 ? 0 : f.frames; }

void EntranceCamera_FreeController(EntranceCamera *e) {
  if (e->controller) FieldCameraAnimationController_FreeAnimation(e->controller);
  e->controller = nullptr;
}

}  // namespace

EntranceCamera *EntranceCamera_Create(Field *field) {
  EntranceCamera *e = EntranceCamera_Allocate(field);
  EntranceCamera_Init(e, field);
  // Comes after EntranceCamera_Init, which clears the whole object and would wipe the controller
  // pointer.
  e->controller = Field_CreateCameraAnimationController(field);
  return e;
}

void EntranceCamera_Delete(EntranceCamera *e) {
  // The controller is reached through e, so it has to go before e's memory does.
  EntranceCamera_FreeController(e);
  QJL_HeapFree(e);
}

void EntranceCamera_Configure(EntranceCamera *e, const EntranceCameraRequest *request) {
  // The request must be stored first, because the file test, the aim test and the file reader take
  // kind and aim from e and not from the argument.
  EntranceCamera_SetParam(e, request);
  // The controller gets the animation before the set-ups run, since they call its prepare and
  // commit steps with nothing but the controller.
  FieldCameraAnimationController_SetAnimation(e->controller, &e->animation);
  // Kinds without a file get a move worked out from the player's facing. A phase that is neither
  // departure nor arrival runs no set-up and leaves the active flags as they were.
  const BOOL file = EntranceCamera_HasRecord(e);
  if (request->phase == ENTRANCE_CAMERA_DEPARTURE)
    (file ? EntranceCamera_ConfigureFileDeparture : EntranceCamera_ConfigureDefaultDeparture)(e);
  else if (request->phase == ENTRANCE_CAMERA_ARRIVAL)
    (file ? EntranceCamera_ConfigureFileArrival : EntranceCamera_ConfigureDefaultArrival)(e);
  e->configured = 1;
}

BOOL EntranceCamera_IsPhaseActive(EntranceCamera *e) {
  // Any phase other than arrival is answered with the departure flag.
  return e->request.phase == ENTRANCE_CAMERA_ARRIVAL ? e->arrivalActive : e->departureActive;
}

void EntranceCamera_StartAnimation(EntranceCamera *e) {
  // A phase without a move starts nothing, so callers need not test for it first.
  if (EntranceCamera_IsPhaseActive(e)) FieldCameraAnimationController_StartAnimation(e->controller);
}

void EntranceCamera_FinishCamera(EntranceCamera *e) { FieldCameraAnimationController_FinishCamera(e->controller); }
BOOL EntranceCamera_IsActive(EntranceCamera *e) { return EntranceCamera_IsPhaseActive(e); }
// Set-ups that find no move return before writing the frame count, so this can reflect an earlier
// request. It is meaningful only while the phase is active.
BOOL EntranceCamera_IsInstant(EntranceCamera *e) { return e->animation.frameCount == 0; }

// ---------------------------------------------------------------- the set-ups

void EntranceCamera_SetParam(EntranceCamera *e, const EntranceCameraRequest *request) { e->request = *request; }
const EntranceCameraRequest *EntranceCamera_GetParam(EntranceCamera *e) { return &e->request; }
s32 EntranceCamera_GetTransitionType(EntranceCamera *e) { return e->request.kind; }
BOOL EntranceCamera_HasRecord(EntranceCamera *e) { return e->request.kind > (s32)ENTRANCE_CAMERA_FILE_KINDS_ABOVE; }
BOOL EntranceCamera_AimsAtEntrance(EntranceCamera *e) { return e->request.aim == 0; }
FieldCamera *EntranceCamera_GetFieldCamera(EntranceCamera *e) { return e->camera; }

BOOL EntranceCamera_ReadFile(EntranceCameraFile *buffer, s32 kind) {
  // Cleared before any check, so each failing path hands back zeros, which read as no move in
  // either phase.
  std::memset(buffer, 0, sizeof *buffer);
  if (kind <= (s32)ENTRANCE_CAMERA_FILE_KINDS_ABOVE) return FALSE;
  // Files are numbered from the first kind above the limit: were the limit 4, kind 5 would be
  // member 0 and kind 6 member 1.
  const u32 member = (u32)kind - (ENTRANCE_CAMERA_FILE_KINDS_ABOVE + 1);
  // The member is checked against the archive's count before its length is asked for. One out of
  // range counts as length 0 and is refused with the short files.
  const u32 length = member < QJL_ArcSysGetDataMax(ENTRANCE_CAMERA_ARC) ? QJL_ArcSysGetDataLength(ENTRANCE_CAMERA_ARC, member) : 0;
  if (length < ENTRANCE_CAMERA_FILE_SIZE) {
    std::fprintf(stderr, "qzport: entrance camera file %u holds %u of its %u bytes; no camera move\n", member, length,
                 (u32)ENTRANCE_CAMERA_FILE_SIZE);
    return FALSE;
  }
  QJL_ArcSysReadRange(buffer, ENTRANCE_CAMERA_ARC, member, 0, ENTRANCE_CAMERA_FILE_SIZE);
  return TRUE;
}

void FieldCamera_ChangeRefPos(FieldCamera *camera, const VEC_Vec *position) {
  // The binding is lifted while the target is set by hand and put back only once the transform has
  // been worked out from the new target.
  FieldCamera_ClearBind(camera);
  FieldCamera_CoordsSetTarget(camera, position);
  FieldCamera_CalcTransform(camera);
  FieldCamera_ResetBind(camera);
}

void EntranceCamera_ConfigureDefaultDeparture(EntranceCamera *e) {
  const u32 facing = Facing(e);
  // Only a player facing left or right gets a turn. Facing up or down leaves the phase without a
  // move, and the animation is not touched.
  e->departureActive = facing == FACE_LEFT || facing == FACE_RIGHT;
  e->arrivalActive = 0;
  if (!e->departureActive) return;
  FieldCameraAnimation &a = e->animation;
  a.unbind = a.boundaryOff = 0;
  FieldCameraAnimationController_PrepareCamera(e->controller);
  FieldCamera_GetAnimationCoords(e->camera, &a.source);
  // Starting from a copy of the source means that only the yaw differs, so the move is a pure
  // turn.
  a.destination = a.source;
  a.destination.yaw = facing == FACE_LEFT ? YAW_TURNED_LEFT : YAW_TURNED_RIGHT;
  a.frameCount = ENTRANCE_CAMERA_DEFAULT_FRAMES;
}

void EntranceCamera_ConfigureDefaultArrival(EntranceCamera *e) {
  const u32 facing = Facing(e);
  e->departureActive = 0;
  e->arrivalActive = facing == FACE_DOWN || facing == FACE_LEFT || facing == FACE_RIGHT;
  if (!e->arrivalActive) return;
  FieldCameraAnimation &a = e->animation;
  a.unbind = a.boundaryOff = 0;
  a.frameCount = ENTRANCE_CAMERA_DEFAULT_FRAMES;
  if (EntranceCamera_AimsAtEntrance(e)) {
    VEC_Vec entry;
    EntranceEffect_GetEntryPos(e->field, &entry);
    // Aiming at the entrance has to happen before the coordinates are read below, so that the
    // move's end is the view centred there.
    FieldCamera_ChangeRefPos(e->camera, &entry);
  }
  FieldCameraAnimationController_PrepareCamera(e->controller);
  FieldCamera_GetAnimationCoords(e->camera, &a.source);
  a.destination = a.source;
  // An arrival alters the source and ends at the camera's own view. Facing down starts at a zoom
  // of 180 units; the sides start at the yaw opposite to the one their departure ends on.
  if (facing == FACE_DOWN) a.source.zoom = ARRIVAL_DISTANCE;
  else a.source.yaw = facing == FACE_LEFT ? YAW_TURNED_RIGHT : YAW_TURNED_LEFT;
  // Only arrivals commit their source, because it differs from where the camera stands. A
  // departure's source is the present view itself.
  FieldCameraAnimationController_CommitSrcCoords(e->controller);
}

void EntranceCamera_ConfigureFileDeparture(EntranceCamera *e) {
  EntranceCameraFile f;
  // Returns with the frame count and coordinates unchanged when there is no move; the flags have
  // already been taken from the file.
  if (!TakeFile(e, &f) || !e->departureActive) return;
  VEC_Vec ref;
  RefPosition(e, &ref);
  FieldCameraAnimation &a = e->animation;
  FieldCameraAnimationController_PrepareCamera(e->controller);
  FieldCamera_GetAnimationCoords(e->camera, &a.source);
  a.frameCount = Frames(f);
  FileCoords(f, ref, &a.destination);
}

void EntranceCamera_ConfigureFileArrival(EntranceCamera *e) {
  EntranceCameraFile f;
  if (!TakeFile(e, &f) || !e->arrivalActive) return;
  VEC_Vec ref;
  RefPosition(e, &ref);
  FieldCameraAnimation &a = e->animation;
  // Unlike the default arrival, this moves the camera's target only if the file also asks for the
  // unbinding.
  if (a.unbind && EntranceCamera_AimsAtEntrance(e)) {
    VEC_Vec entry;
    EntranceEffect_GetEntryPos(e->field, &entry);
    FieldCamera_ChangeRefPos(e->camera, &entry);
  }
  FieldCameraAnimationController_PrepareCamera(e->controller);
  // The present view becomes the end of the move and the file's values its start, the reverse of
  // the file departure.
  FieldCamera_GetAnimationCoords(e->camera, &a.destination);
  a.frameCount = Frames(f);
  FileCoords(f, ref, &a.source);
  FieldCameraAnimationController_CommitSrcCoords(e->controller);
}

}  // namespace QZ_NS
