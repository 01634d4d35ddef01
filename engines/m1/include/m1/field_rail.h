// The rail network of rail zones: the zone's rail file read in place, the
// walkers' places on it (rail units), how a unit steps along, across and
// between lines, rail and world positions, and the camera the network steers.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/heap.h"

namespace QZ_NS {

struct FieldCamera;
struct FieldRailSystem;
struct RailUnit;

enum : u32 {
  RAIL_NONE = 0xFFFF,
  RAIL_SLOTS = 4,
  RAIL_POINT_BYTES = 112,
  RAIL_LINE_BYTES = 72,
  RAIL_CAMERA_BYTES = 36,
  RAIL_CURVE_BYTES = 36,
  RAIL_HEADER_BYTES = 28,
  RAIL_CAMERA_FUNC_COUNT = 20,
  RAIL_SHAPE_FUNC_COUNT = 3,
  RAIL_OFF_LINES = 18,
  RAIL_SPEEDS = 12,
  RAIL_MAPPER_UNITS = 48,
  RAIL_ARCHIVE = 79,
  RAIL_HEADER_ARCHIVE = 109,
};
enum : s32 { RAIL_SUB = 16 };  // sub-units in one grid step

// Rail directions, clockwise from up; 0 is none.
enum : u32 { RDIR_NONE = 0, RDIR_UP = 1, RDIR_RIGHT = 2, RDIR_DOWN = 3, RDIR_LEFT = 4 };
enum : u8 { RAIL_AT_POINT = 0, RAIL_AT_LINE = 1, RAIL_AT_NOWHERE = 2 };

// The 8-byte location kept in saves, actor work and events.
struct RailLocation {
  u16 index;
  u8 type;
  u8 key;
  s16 side;
  u16 progress;
};
static_assert(sizeof(RailLocation) == 8);

struct RailPoint {
  u32 line[RAIL_SLOTS];   // RAIL_NONE: an empty slot
  u32 dir[RAIL_SLOTS];    // the direction the slot's line leaves in
  u32 width[RAIL_SLOTS];  // the slot line's half-width here, sub-units
  VEC_Vec pos;
  u32 camera;
  u8 spare[48];
};
static_assert(sizeof(RailPoint) == RAIL_POINT_BYTES);

struct RailLine {
  u32 a, b;  // point indexes
  u32 key;   // direction from a to b
  u32 curve;
  u32 camera;
  u32 steps;  // length in grid steps
  u8 spare[48];
};
static_assert(sizeof(RailLine) == RAIL_LINE_BYTES);

struct RailCamera {
  u32 func;
  u32 p[8];
};
static_assert(sizeof(RailCamera) == RAIL_CAMERA_BYTES);

struct RailCurve {
  u32 kind;  // 0 straight, 1 arc in the ground plane, 2 arc in space
  VEC_Vec centre;
  u8 spare[20];
};
static_assert(sizeof(RailCurve) == RAIL_CURVE_BYTES);

typedef void (*RailCameraFunc)(FieldRailSystem *system);
typedef void (*RailToWorldFunc)(const RailUnit *unit, VEC_Vec *out);
typedef BOOL (*WorldToRailFunc)(u32 line, FieldRailSystem *system, const VEC_Vec *pos, RailLocation *out,
                                VEC_Vec *outPos);

// The loaded network: counts, the records in place in the file, the shape
// and camera function tables, and the world size of a sub-unit.
struct RailDataHandle {
  u16 pointCount, lineCount, cameraCount, curveCount, cameraFuncCount, toWorldCount, toRailCount;
  const RailPoint *points;
  const RailLine *lines;
  const RailCamera *cameras;
  const RailCurve *curves;
  RailCameraFunc *cameraFuncs;
  RailToWorldFunc *toWorld;
  WorldToRailFunc *toRail;
  FX_fx32 unitWidth;
};

struct RailUnit {
  u16 kind;  // 0 point, 1 line, 2 unset
  u16 inUse;
  const RailLine *line;
  u16 placed;
  s32 progress, length, side, widthLimit;  // sub-units
  FX_fx32 unitWidth;
  u32 key;
  const RailDataHandle *data;
  const s16 *offLines;
  u8 pending;
  s8 moved;
  u16 wantDir, wantSpeed;
  u8 lastDir, lastSpeed;
  u8 stepped;
  VEC_Vec pos, prevPos, aheadPos;
  RailLocation loc, prevLoc, aheadLoc;
  u8 aheadValid, aheadResult, aheadDir;
  FieldRailSystem *system;
};

struct FieldRailSystem {
  s16 heap;
  u16 loaded;
  u16 cameraOn;
  RailUnit *units;
  u32 unitCount;
  FieldCamera *camera;
  RailUnit *cameraParent;
  u32 forceCamera;
  RailUnit *probe;
  RailDataHandle data;
  s16 offLines[RAIL_OFF_LINES];
};

struct FieldRailLoader {
  u8 *file;
  u32 length;
  RailDataHandle data;
};

// The rail tile map: one grid of u32 attributes a line, `width` across
// (side -width/2 first) and `length` along.
struct FieldRailTilemap {
  u8 *file;
  u32 length;
  u32 gridCount;
  u32 *gridAt;  // byte offset of each grid's header
};

enum : u32 { RAIL_TILE_NONE = 0xFFFFFFFF, RAIL_TILE_JUMP = 163 };

// ---------------------------------------------------------------- directions
u32 RailDir_Left(u32 d);
u32 RailDir_Right(u32 d);
u32 RailDir_Back(u32 d);

// ---------------------------------------------------------------- data and loader
void RailDataHandle_Reset(RailDataHandle *data);
// The handle over a decompressed rail file; a file that breaks its layout
// leaves the handle empty (no network) and says so in one line.
BOOL RailDataHandle_Fill(RailDataHandle *data, const u8 *file, u32 length);
FieldRailLoader *FieldRailLoader_Create(HeapID heap);
void FieldRailLoader_Free(FieldRailLoader *loader);
void FieldRailLoader_Reset(FieldRailLoader *loader);
void FieldRailLoader_LoadFile(FieldRailLoader *loader, u32 file, HeapID heap);
const RailDataHandle *FieldRailLoader_GetRailData(FieldRailLoader *loader);

FieldRailTilemap *AllocateRailAttrBlock(HeapID heap);
// Reads the grids from a file in memory; grids past its end are left out.
void FieldRailTilemap_Parse(FieldRailTilemap *map, u8 *file, u32 length, HeapID heap);
void FieldRailTilemap_Load(FieldRailTilemap *map, u32 file, HeapID heap);
void FieldRailTilemap_Clear(FieldRailTilemap *map);
void FieldRailTilemap_Free(FieldRailTilemap *map);
u32 FieldRailTilemap_GetTileAtPos(const FieldRailTilemap *map, const RailLocation *loc);
BOOL FieldRailTilemap_IsJumpTile(u32 tile);
// The sign boards' classes, which a push down slides the player off.
BOOL FieldRailTilemap_IsSignBoard(u32 tileClass);

// ---------------------------------------------------------------- the system
FieldRailSystem *FieldRailSystem_Create(HeapID heap, u32 unitCount, FieldCamera *camera);
void FieldRailSystem_Free(FieldRailSystem *system);
void FieldRailSystem_Reset(FieldRailSystem *system);
void FieldRailSystem_Load(FieldRailSystem *system, const RailDataHandle *data);
BOOL FieldRailSystem_HasData(const FieldRailSystem *system);
void FieldRailSystem_Step(FieldRailSystem *system);
BOOL FieldRailSystem_UpdateCamera(FieldRailSystem *system, BOOL forced);
RailUnit *FieldRailSystem_AcquireUnit(FieldRailSystem *system);
void FieldRailSystem_ReleaseUnit(FieldRailSystem *system, RailUnit *unit);
void FieldRailSystem_SetCameraParent(FieldRailSystem *system, RailUnit *unit);
void FieldRailSystem_ClearCameraParent(FieldRailSystem *system);
void FieldRailSystem_SetPlayerPos(FieldRailSystem *system, const RailLocation *loc);
void FieldRailSystem_SetLineEnabled(FieldRailSystem *system, u32 line, BOOL on);
BOOL FieldRailSystem_IsLineOff(const FieldRailSystem *system, u32 line);
const RailPoint *FieldRailSystem_GetPoint(const FieldRailSystem *system, u32 index);
const RailLine *FieldRailSystem_GetLine(const FieldRailSystem *system, u32 index);
const RailCamera *FieldRailSystem_GetCamera(const RailDataHandle *data, u32 index);
const RailCurve *FieldRailSystem_GetCurve(const RailDataHandle *data, u32 index);
u32 FieldRailSystem_LineIndex(const RailDataHandle *data, const RailLine *line);
FX_fx32 FieldRailSystem_GetUnitLength(FieldRailSystem *system);
void FieldRailSystem_CalcLocationWPos(FieldRailSystem *system, const void *railPos, VEC_Vec *out);
BOOL FieldRailSystem_TryStepLocation(FieldRailSystem *system, const RailLocation *loc, u32 railDir, RailLocation *out);
BOOL FieldRailSystem_StepLocationPos(FieldRailSystem *system, const RailLocation *loc, u32 railDir, VEC_Vec *out);
void FieldRailSystem_NormalizePos(FieldRailSystem *system, const RailDataHandle *other, s32 x, s32 y, s32 z,
                                  RailLocation *out);
s32 FieldRailSystem_RoundToGrid(s32 sub);
void FieldRailSystem_ClampLocation(FieldRailSystem *system, const RailLocation *loc, RailLocation *out);
BOOL FieldRailSystem_IsPosNear(const VEC_Vec *p, const VEC_Vec *q, FX_fx32 d);
BOOL CalculateRailCurves(FieldRailSystem *system, const VEC_Vec *from, const VEC_Vec *to, RailLocation *outLoc,
                         VEC_Vec *outPos);

// ---------------------------------------------------------------- units
void RailUnit_SetRailPos(RailUnit *unit, const RailLocation *loc);
BOOL RailUnit_RequestMove(RailUnit *unit, u32 speed, u32 railDir);
void RailUnit_UpdateMove(RailUnit *unit);
BOOL RailUnit_IsMoving(const RailUnit *unit);
BOOL RailUnit_PredictNextPos(RailUnit *unit, u32 railDir, RailLocation *outLoc, VEC_Vec *outPos);
BOOL RailUnit_IsRailPosInBounds(const RailUnit *unit, const RailLocation *loc);
void RailUnit_GetRailPos(const RailUnit *unit, RailLocation *out);
void RailUnit_GetCalcPos(const RailUnit *unit, VEC_Vec *out);
void RailUnit_GetPreviousCalcPos(const RailUnit *unit, VEC_Vec *out);
// The world position at a progress and side of the unit's line, the unit unchanged.
void RailUnit_PosAt(const RailUnit *unit, s32 progress, s32 side, VEC_Vec *out);
void RailUnit_GetStepVector(RailUnit *unit, VEC_Fx16 *out);
u32 RailUnit_LineMove(RailUnit *unit, u32 railDir, s32 sub);
s32 RailLine_WidthAt(const RailDataHandle *data, const RailLine *line, s32 progress);

// ---------------------------------------------------------------- shapes
void RailMath_RailToWorldNoCurve(const RailUnit *unit, VEC_Vec *out);
void RailMath_RailToWorldSlerpXZ(const RailUnit *unit, VEC_Vec *out);
void RailMath_RailToWorldSlerpXYZ(const RailUnit *unit, VEC_Vec *out);
BOOL RailMath_WorldToRailNoCurve(u32 line, FieldRailSystem *system, const VEC_Vec *pos, RailLocation *out,
                                 VEC_Vec *outPos);
BOOL RailMath_WorldToRailSlerp(u32 line, FieldRailSystem *system, const VEC_Vec *pos, RailLocation *out,
                               VEC_Vec *outPos);
void RailMath_SlerpDirections(VEC_Vec *out, const VEC_Vec *a, const VEC_Vec *b, FX_fx32 t);

// ---------------------------------------------------------------- the rail camera's functions
RailCameraFunc *RailCamera_FuncTable(void);
RailToWorldFunc *RailMath_ToWorldTable(void);
WorldToRailFunc *RailMath_ToRailTable(void);

}  // namespace QZ_NS
