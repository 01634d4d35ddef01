// The rail network of rail zones: the rail file's records as they lie in
// the loaded file, the network with its units (one walker's place on a
// line each), their movement and line switching, the conversions between
// rail and world positions, and the rail camera functions.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/event_data.h"
#include "m2/heap.h"

namespace QZ_NS {

struct FieldCamera;
struct FieldRailSystem;
struct RailUnit;

// The none mark is 0xFFFF even where the field is a u32, as in a point's line slots, so a
// comparison with 0xFFFFFFFF would miss it. The 20 camera functions are the ones declared at the
// end of the header, and the 3 conversions answer to the three curve kinds.
enum : u32 {
  RAIL_NONE = 0xFFFF,
  RAIL_POINT_SLOTS = 4,
  RAIL_POINT_SIZE = 112,
  RAIL_LINE_SIZE = 72,
  RAIL_CAMERA_SIZE = 36,
  RAIL_CURVE_SIZE = 36,
  RAIL_FILE_HEADER = 28,
  RAIL_CAMERA_FUNCS = 20,
  RAIL_CONV_FUNCS = 3,
  RAIL_DISABLED_LINES = 18,
  RAIL_PENDING_STEPS = 12,
  RAIL_UNITS = 48,  // units of the field's rail system
};
// Signed on purpose of the arithmetic: a side of -24 divided by 16 gives -1. With an unsigned
// constant the -24 would first turn into 4294967272 and the quotient into 268435454.
enum : s32 { RAIL_SUBUNITS = 16 };  // sub-units in a grid step

// Rail directions, clockwise; 0 is none.
enum : u32 { RAIL_DIR_NONE = 0, RAIL_DIR_UP = 1, RAIL_DIR_RIGHT = 2, RAIL_DIR_DOWN = 3, RAIL_DIR_LEFT = 4 };
// Location kinds.
enum : u8 { RAIL_LOC_POINT = 0, RAIL_LOC_LINE = 1, RAIL_LOC_EMPTY = 2 };

// The three arrays run in parallel by slot, so what holds for a line at this point is found by
// searching lines for its index and using the same slot in dirs and widths. The position starts at
// byte 48 and the camera at byte 60.
struct RailPoint {
  u32 lines[RAIL_POINT_SLOTS];   // 0xFFFF: an empty slot
  u32 dirs[RAIL_POINT_SLOTS];    // direction the slot's line leaves in
  // Kept per slot because lines meeting at a point may differ in width. A half-width of 32 leaves
  // two grid steps of 16 on either side of the centre.
  u32 widths[RAIL_POINT_SLOTS];  // half-width of the slot's line here, sub-units
  VEC_Vec pos;
  u32 camera;
  u8 unused[48];
};
// Three arrays of 16 bytes, a 12-byte position, 4 bytes of camera and 48 unused make 112. The
// points are read as an array in the file, so another size would misplace each point after the
// first.
static_assert(sizeof(RailPoint) == RAIL_POINT_SIZE, "the rail point");

// Six words and 48 unused bytes, 72 in all. The ends and the curve are indices into the other
// arrays of the same file.
struct RailLine {
  u32 pointA, pointB;
  // The key gives the other directions their meaning on this line. With key 2 (right), direction 4
  // leads back towards A, 1 (up) is the left side and so negative, and 3 (down) is the positive
  // side.
  u32 key;  // direction from A to B
  u32 curve;
  u32 camera;
  // Multiply by RAIL_SUBUNITS before comparing with a unit's progress: 10 grid steps are 160
  // sub-units.
  u32 length;  // grid steps
  u8 unused[48];
};
static_assert(sizeof(RailLine) == RAIL_LINE_SIZE, "the rail line");

// The func number picks an entry of cameraFuncs, and what the eight params mean depends on that
// function, so the same words can't be read without looking at func first.
struct RailCamera {
  u32 func;
  u32 params[8];
};
static_assert(sizeof(RailCamera) == RAIL_CAMERA_SIZE, "the rail camera");

// The centre has a use for the two arc kinds, which turn about it; a straight line is settled by
// its end points.
struct RailCurve {
  u32 kind;  // 0 straight, 1 arc in the ground plane, 2 arc in space
  VEC_Vec centre;
  u8 unused[20];
};
static_assert(sizeof(RailCurve) == RAIL_CURVE_SIZE, "the rail line shape");

typedef void (*RailCameraFunc)(FieldRailSystem *system);
typedef void (*RailToWorldFunc)(const RailUnit *unit, VEC_Vec *out);
// Works on one given line, so a caller that has just a world position must choose the line first.
// The BOOL tells whether the position could be placed on it.
typedef BOOL (*WorldToRailFunc)(u32 line, FieldRailSystem *system, const VEC_Vec *pos, RailLocation *out,
                                VEC_Vec *outPos);

// The record pointers lead into the loaded file and own nothing. Copying the handle, as a system
// does by holding one by value, copies the pointers and not the records, so the file has to
// outlive each copy.
struct RailDataHandle {
  u16 pointCount, lineCount, cameraCount, curveCount;
  u16 cameraFuncCount, toWorldCount, toRailCount;
  const RailPoint *points;
  const RailLine *lines;
  const RailCamera *cameras;
  const RailCurve *curves;
  RailCameraFunc *cameraFuncs;
  RailToWorldFunc *toWorld;
  WorldToRailFunc *toRail;
  FX_fx32 unitWidth;
};

// Progress and side together are the place on the line, and the world position is derived from
// them. After changing either, RailUnit_UpdateWorldPos is needed to bring pos back in step.
struct RailUnit {
  u16 kind;   // 0 on a point, 1 on a line, 2 unset
  u16 inUse;
  // Untyped because it depends on kind: a RailPoint for kind 0, a RailLine for kind 1. Check kind
  // before casting; the two records have different sizes and layouts.
  const void *record;  // the RailLine (or RailPoint) stood on
  u16 placed;
  // Runs from 0 at point A to length at point B. A progress of 37 is two whole grid steps and 5
  // sub-units.
  s32 progress;    // sub-units from point A
  s32 length;      // sub-units
  // Lies between -widthLimit and widthLimit, with 0 on the centre of the line.
  s32 side;        // sub-units, negative left of the key
  s32 widthLimit;  // sub-units
  FX_fx32 unitWidth;
  u32 key;
  const RailDataHandle *data;
  s16 *disabled;
  u8 movePending;
  s8 moved;
  u16 reqDir;
  u16 reqSpeed;
  u8 lastDir;
  u8 lastSpeed;
  u8 stepped;
  // Each of the three positions has its rail location in the next row, so the two rows must be
  // updated together.
  VEC_Vec pos, prevPos, predictPos;
  RailLocation loc, prevLoc, predictLoc;
  // A prediction holds for one direction from one place, which is why the direction is kept beside
  // the valid flag; a later call for another direction can't use it.
  u8 predictValid, predictResult, predictDir;
  FieldRailSystem *system;
};

// The units are one array handed out through FieldRailSystem_AcquireUnit and given back with
// FieldRailSystem_ReleaseUnit. The camera parent is a plain pointer to such a unit, so clear it
// before the unit it follows is released.
struct FieldRailSystem {
  s16 heap;
  u16 loaded;
  u16 cameraEnabled;
  RailUnit *units;
  u32 unitCount;
  FieldCamera *camera;
  RailUnit *cameraParent;
  u32 forceCamera;
  // A unit apart for questions about places nobody stands on, so that asking doesn't move a
  // walker.
  RailUnit *probe;
  RailDataHandle data;
  s16 disabled[RAIL_DISABLED_LINES];
};

// The loader of a zone's rail file and the handle it fills.
struct FieldRailLoader {
  u8 *file;
  u32 length;
  RailDataHandle handle;
};

// ---------------------------------------------------------------- directions
u32 RailDirection_TurnLeft(u32 d);
u32 RailDirection_TurnRight(u32 d);
// Two steps round the circle: 1 and 3 belong together, as do 2 and 4.
u32 RailDirection_GetOpposite(u32 d);

// ---------------------------------------------------------------- data and loader
void RailDataHandle_Reset(RailDataHandle *handle);
// Fills the handle from a rail file in memory; a file whose header points
// outside it, or that has no point or no line, leaves the handle reset.
BOOL RailDataHandle_Fill(RailDataHandle *handle, const u8 *file, u32 length);
FieldRailLoader *FieldRailLoader_Create(HeapID heap);
void FieldRailLoader_LoadFile(FieldRailLoader *loader, u32 member, HeapID heap);
// The answer is the loader's own handle, so it lasts no longer than the loader, and its records no
// longer than the file.
const RailDataHandle *FieldRailLoader_GetRailData(FieldRailLoader *loader);
void FieldRailLoader_Reset(FieldRailLoader *loader);
void FieldRailLoader_Free(FieldRailLoader *loader);

// ---------------------------------------------------------------- the system
FieldRailSystem *FieldRailSystem_Create(HeapID heap, u32 unitCount, FieldCamera *camera);
void FieldRailSystem_Free(FieldRailSystem *system);
// Call it with a filled handle before placing units, since a location is an index into the data
// given here.
void FieldRailSystem_Load(FieldRailSystem *system, const RailDataHandle *handle);
void FieldRailSystem_Reset(FieldRailSystem *system);
BOOL FieldRailSystem_HasData(const FieldRailSystem *system);
RailUnit *FieldRailSystem_AcquireUnit(FieldRailSystem *system);
void FieldRailSystem_ReleaseUnit(FieldRailSystem *system, RailUnit *unit);
void FieldRailSystem_SetCameraParent(FieldRailSystem *system, RailUnit *unit);
void FieldRailSystem_ClearCameraParent(FieldRailSystem *system);
void FieldRailSystem_GetCameraParentPos(const FieldRailSystem *system, VEC_Vec *out);
RailUnit *FieldRailSystem_GetCameraParentUnit(FieldRailSystem *system);
FieldCamera *FieldRailSystem_GetFieldCamera(FieldRailSystem *system);
void FieldRailSystem_Update(FieldRailSystem *system);
BOOL FieldRailSystem_UpdateCamera(FieldRailSystem *system, BOOL force);
void FieldRailSystem_SetPlayerPos(FieldRailSystem *system, const RailLocation *loc);
void FieldRailSystem_SetLineEnabled(FieldRailSystem *system, u32 line, BOOL enabled);
BOOL FieldRailSystem_IsLineDisabled(const FieldRailSystem *system, u32 line);
const RailPoint *FieldRailSystem_GetPoint(const FieldRailSystem *system, u32 index);
const RailLine *FieldRailSystem_GetLine(const FieldRailSystem *system, u32 index);
const RailCurve *GetRailHnd2Curve(const FieldRailSystem *system, u32 index);
FX_fx32 FieldRailSystem_GetTileWidth(const FieldRailSystem *system);
FX_fx32 FieldRailSystem_GetUnitScale(const FieldRailSystem *system);
RailUnit *FieldRailSystem_GetProbeWork(FieldRailSystem *system);
// Answers with a rail location, while FieldRailSystem_StepLocation and FieldRailSystem_ProbeStep
// answer with a world position, the latter after several steps.
BOOL FieldRailSystem_TryStepLocation(FieldRailSystem *system, const RailLocation *loc, u32 dir, RailLocation *out);
BOOL FieldRailSystem_StepLocation(FieldRailSystem *system, const RailLocation *loc, u32 dir, VEC_Vec *out);
BOOL FieldRailSystem_ProbeStep(FieldRailSystem *system, const RailLocation *loc, u32 dir, u32 count, VEC_Vec *out);
void FieldRailSystem_GetLocationPos(FieldRailSystem *system, const RailLocation *loc, VEC_Vec *out);
s32 FieldRailSystem_GetLocationWidthGrid(FieldRailSystem *system, const RailLocation *loc);
void FieldRailSystem_ClampLocation(const FieldRailSystem *system, const RailLocation *loc, RailLocation *out);
void FieldRailSystem_NormalizePos(FieldRailSystem *system, const RailDataHandle *other, u32 line, u32 progress,
                                  s32 edgeSide, RailLocation *out);
s32 FieldRailSystem_RoundToGrid(s32 subunits);
BOOL FieldRailSystem_IsPosNear(const VEC_Vec *p, const VEC_Vec *q, FX_fx32 distance);

// ---------------------------------------------------------------- units
void RailUnit_SetRailPos(RailUnit *unit, const RailLocation *loc);
void RailUnit_SetLineLocation(RailUnit *unit, u32 line, u32 progress, s32 edgeSide);
// Speed comes before direction here, while RailUnit_MoveOnLine takes the direction first; both are
// integers, so swapped arguments compile. The request waits in the unit until RailUnit_UpdateMove
// works on it.
BOOL RailUnit_RequestMove(RailUnit *unit, u32 speed, u32 dir);
void RailUnit_UpdateMove(RailUnit *unit);
// The unit isn't const because the prediction is kept in its predict fields; its actual place is
// not what changes.
BOOL RailUnit_PredictNextPos(RailUnit *unit, u32 dir, RailLocation *outLoc, VEC_Vec *outPos);
BOOL RailUnit_IsRailPosInBounds(const RailUnit *unit, const RailLocation *loc);
void RailUnit_GetRailPos(const RailUnit *unit, RailLocation *out);
void RailUnit_GetCalcPos(const RailUnit *unit, VEC_Vec *out);
void RailUnit_GetPreviousCalcPos(const RailUnit *unit, VEC_Vec *out);
void RailUnit_GetCentrePos(const RailUnit *unit, VEC_Vec *out);
void RailUnit_GetPosAtLineOffset(const RailUnit *unit, s32 progress, VEC_Vec *out);
// An fx16 holds values just short of 8.0 either way, enough for a direction but not for a world
// position.
void RailUnit_GetStepVector(const RailUnit *unit, VEC_Fx16 *out);
u32 RailUnit_GetMoveDirection(const RailUnit *unit);
BOOL RailUnit_IsMovePending(const RailUnit *unit);
BOOL RailUnit_IsOnLine(const RailUnit *unit);
u32 RailUnit_GetLineDirection(const RailUnit *unit);
s32 RailUnit_GetWidthLimit(const RailUnit *unit);
FX_fx32 RailUnit_GetTileWidth(const RailUnit *unit);
const RailCurve *RailUnit_GetCurve(const RailUnit *unit);
const RailLine *GetCurrentLine(const RailUnit *unit);
s32 GetCurrentLinePosV(const RailUnit *unit);
s32 GetCurrentLineLength(const RailUnit *unit);
s32 GetCurrentLinePosH(const RailUnit *unit);
const RailPoint *GetCurrentRailLinePoint1(const RailUnit *unit);
const RailPoint *GetCurrentRailLinePoint2(const RailUnit *unit);
const RailCamera *GetRailCameraByCamHandler(const RailUnit *unit);
const RailCamera *GetRailCameraByPoint(const RailUnit *unit, const RailPoint *point);
void SetWkToActorRailPos(const RailUnit *unit, u16 *line, u16 *progress, u16 *side);

// ---------------------------------------------------------------- movement (within the network)
// Moves the unit by sub-units in a direction; the direction moved, or 0.
u32 RailUnit_MoveOnLine(RailUnit *unit, u32 dir, s32 subunits);
// Blends the half-widths at the line's two ends by progress over length. With 16 at A, 48 at B and
// a length of 160, progress 40 gives 16 + 32 * 40 / 160 = 24.
s32 GetLerpedLineWidthByLineYPos(const RailDataHandle *data, const RailLine *line, s32 progress, s32 length);
// Recomputes the unit's world position from its line's shape.
void RailUnit_UpdateWorldPos(RailUnit *unit);
// The unit's world position at a progress and side, the unit unchanged.
void RailUnit_CalcPosAt(const RailUnit *unit, s32 progress, s32 side, VEC_Vec *out);

// ---------------------------------------------------------------- geometry
void RailMath_RailToWorldNoCurve(const RailUnit *unit, VEC_Vec *out);
void RailMath_RailToWorldSlerpXZ(const RailUnit *unit, VEC_Vec *out);
void RailMath_RailToWorldSlerpXYZ(const RailUnit *unit, VEC_Vec *out);
BOOL RailMath_WorldToRailNoCurve(u32 line, FieldRailSystem *system, const VEC_Vec *pos, RailLocation *out,
                                 VEC_Vec *outPos);
BOOL RailMath_WorldToRailSlerp(u32 line, FieldRailSystem *system, const VEC_Vec *pos, RailLocation *out,
                               VEC_Vec *outPos);
BOOL CalculateRailCurves(FieldRailSystem *system, const VEC_Vec *start, const VEC_Vec *end, RailLocation *out,
                         VEC_Vec *outPos);
// Here t is a fraction in fx32, where 4096 is 1.0: 0 gives a, 4096 gives b, and 2048 the point
// halfway.
void InterpolateRailPointsGlobal(VEC_Vec *out, const VEC_Vec *a, const VEC_Vec *b, FX_fx32 t);
// Turns from a to b by angle instead of along the chord, so equal steps of t are equal steps along
// an arc.
void RailMath_SlerpDirections(VEC_Vec *out, const VEC_Vec *a, const VEC_Vec *b, FX_fx32 t);
// The projection drops p at a right angle onto the line through a and b: for a (0,0,0), b (10,0,0)
// and p (4,0,3), q is (4,0,0).
BOOL RailMath_TryProjectWorldPointToSegment(const VEC_Vec *a, const VEC_Vec *b, const VEC_Vec *p, VEC_Vec *q,
                                            FX_fx32 *distance, VEC_Vec *cross);
BOOL FieldRailSystem_IntersectSegmentPlane(const VEC_Vec *d, const VEC_Vec *n, const VEC_Vec *q, const VEC_Vec *p0,
                                           const VEC_Vec *p1, VEC_Vec *out);
// A progress of 40 on a length of 160 is a quarter, 1024 in fx32. Both arguments must be in the
// same unit.
FX_fx32 RailLineProgress_GetRatio(s32 progress, s32 length);

// ---------------------------------------------------------------- the field camera as the rail camera sets it
void FieldCamera_SetTransformType(FieldCamera *camera, u32 type);
void FieldCamera_ResetBind(FieldCamera *camera);
void FieldCamera_ClearBind(FieldCamera *camera);
void FieldCamera_CoordsSetEye(FieldCamera *camera, const VEC_Vec *eye);
void FieldCamera_CoordsSetTarget(FieldCamera *camera, const VEC_Vec *target);
void FieldCamera_CoordsSetTargetOffset(FieldCamera *camera, const VEC_Vec *offset);
// Angles are u16 with 0x10000 for the full circle: 0x4000 is a right angle, and sums wrap round by
// themselves.
void FieldCamera_CoordsSetPitch(FieldCamera *camera, u16 pitch);
void FieldCamera_CoordsSetYaw(FieldCamera *camera, u16 yaw);
void FieldCamera_CoordsSetZoom(FieldCamera *camera, FX_fx32 zoom);
void FieldCamera_EnableDelay(FieldCamera *camera);

// ---------------------------------------------------------------- the rail camera functions
void RailCameraFuncSetStaticPYR(FieldRailSystem *system);
void RailCameraFuncSetStaticPYDist(FieldRailSystem *system);
void FieldRailCamera_BlendAngles(FieldRailSystem *system);
void FieldRailCamera_FixedEyeTarget(FieldRailSystem *system);
void FieldRailCamera_BlendEyeTarget(FieldRailSystem *system);
void FieldRailCamera_BlendOrbit(FieldRailSystem *system);
void FieldRailCamera_Orbit(FieldRailSystem *system);
void FieldRailCamera_OrbitMovingPoint(FieldRailSystem *system);
void FieldRailCamera_YawFromPoint(FieldRailSystem *system);
void FieldRailCamera_FollowHeading(FieldRailSystem *system);
void FieldRailCamera_FollowHeadingSlope(FieldRailSystem *system);
void FieldRailCamera_FollowHeadingAtCentre(FieldRailSystem *system);
void FieldRailCamera_ApplyLineStart(FieldRailSystem *system);
void FieldRailCamera_ApplyLineEnd(FieldRailSystem *system);
void FieldRailCamera_BlendAnglesAtFocus(FieldRailSystem *system);
void FieldRailCamera_FixedAngleAtCentre(FieldRailSystem *system);
void FieldRailCamera_BlendAnglesAtCentre(FieldRailSystem *system);
void FieldRailCamera_FixedAngleShift(FieldRailSystem *system);
void FieldRailCamera_BlendAnglesShift(FieldRailSystem *system);
void FieldRailCamera_FixedAngleShiftAtFocus(FieldRailSystem *system);

} // namespace QZ_NS
