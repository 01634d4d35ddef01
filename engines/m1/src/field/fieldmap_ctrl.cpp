// Map types and the map configurations: the ROM fills the rows and the
// controllers' type ids; which controller a map type uses is the program's.
#include "m1/fieldmap_ctrl.h"
#include "m1/field_nogrid_mapper.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/area_data.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/map_matrix.h"
#include "m1/zone_data.h"
#include "m1/game_data.h"

namespace QZ_NS {

QZ_MACHDATA char fieldmap_ctrl_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_sFileName", fieldmap_ctrl_sFileName, "u8")

QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_GRID = {0, FieldmapCtrlGrid_Create, FieldmapCtrlGrid_Update,
                                                    FieldmapCtrlGrid_Free, FieldmapCtrlGrid_GetPos};
QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_NOGRID = {1, FieldmapCtrlNoGrid_Create, FieldmapCtrlNoGrid_Update,
                                                      FieldmapCtrlNoGrid_Free, FieldmapCtrlNoGrid_GetPos};
QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_HYBRID = {2, FieldmapCtrlHybrid_Create, FieldmapCtrlHybrid_Update,
                                                      FieldmapCtrlHybrid_Free, FieldmapCtrlHybrid_GetPos};
// The layout string describes a type id followed by four function pointers, so it must change
// together with FieldmapCtrlFuncs.
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_FIELDMAP_CTRL_GRID", FIELDMAP_CTRL_GRID, "u32,ptr*4")
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_FIELDMAP_CTRL_NOGRID", FIELDMAP_CTRL_NOGRID, "u32,ptr*4")
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_FIELDMAP_CTRL_HYBRID", FIELDMAP_CTRL_HYBRID, "u32,ptr*4")

#define QZ_ROW_(ctrl) {{}, &ctrl, 0, 0}
QZ_MACHDATA MapConfig MAP_CONFIGS[MAP_CONFIG_ROWS] = {
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_NOGRID), QZ_ROW_(FIELDMAP_CTRL_NOGRID),
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_NOGRID), QZ_ROW_(FIELDMAP_CTRL_NOGRID),
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),
    QZ_ROW_(FIELDMAP_CTRL_NOGRID), QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_HYBRID),
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),
    QZ_ROW_(FIELDMAP_CTRL_HYBRID), QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),
};
#undef QZ_ROW_
// A row's place is its map type: types 1, 2, 7, 8 and 12 use the no-grid controller, 14 and 18 the
// hybrid one, and the other listed types the grid. Moving a row would give zones a different
// controller.
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_MAP_CONFIGS", MAP_CONFIGS, "s32,u32,u16*2,u32*2,u16*2,u32,ptr,u32*6,u8,ptr,u32*2")

u32 GetZoneMapType2(u32 zone) { return GetZoneMapType(zone); }

// Never returns null: a map type of MAP_CONFIG_ROWS or more is reported on stderr and gets row 0,
// which uses the grid controller.
const MapConfig *GetZoneMapConfig(u32 zone) {
  const u32 type = GetZoneMapType2(zone);
  if (type < MAP_CONFIG_ROWS) return &MAP_CONFIGS[type];
  std::fprintf(stderr, "qzport: zone %u has map type %u, past the %u map configurations; using the first\n", zone,
               type, (u32)MAP_CONFIG_ROWS);
  return &MAP_CONFIGS[0];
}

const FieldmapCtrlFuncs *GetZoneFieldmapCtrlVTable(u32 zone) { return GetZoneMapConfig(zone)->ctrl; }

u32 GetFieldmapZoneHeapSize(u32 zone) { return GetZoneMapConfig(zone)->heapSize; }

// Starts from a copy of the zone's configured setup and then overwrites parts of it, so the shared
// row in MAP_CONFIGS stays unchanged.
void SetupLoadZoneMapTypeData(u32 zone, AreaData *area, FieldMapSetup *out, MapMatrix *matrix) {
  const MapConfig &c = *GetZoneMapConfig(zone);
  *out = c.setup;
  // Without a matrix, a row marked fromMatrix keeps the size and chunks of its own setup.
  if (c.fromMatrix && matrix) {
    out->width = GetMapMatrixWidth(matrix);
    out->height = GetMapMatrixHeight(matrix);
    out->chunkCount = GetMapMatrixChunkIDCount(matrix);
    // This points into the matrix instead of copying the ids, so the matrix must outlive the
    // setup.
    out->chunkIds = GetMapMatrixChunkIDs(matrix);
  }
  // The texture and animation fields are set for each zone, whatever the row held.
  out->texMode = 1;
  out->texArcId = 14;
  out->texSetId = AreaData_GetTexSetID(area);
  out->srtAnmId = AreaData_GetSRTAnmID(area);
  out->patAnmId = AreaData_GetPatAnmID(area);
}

// Needs the field's player to exist already. The position argument is ignored because the player's
// actor already has one.
void FieldmapCtrlGrid_Create(Field *field, VEC_Vec *, u16 dir) {
  auto *work = (FieldmapCtrlGridWork *)QJL_HeapAllocate(field->heapId, sizeof(FieldmapCtrlGridWork), TRUE,
                                                        __FILE_NAME__, __LINE__);
  work->heapId = field->heapId;
  work->field = field;
  FieldPlayer *player = Field_GetPlayer(field);
  SetActorFaceDir(FieldPlayer_GetActor(player), dir);
  FieldPlayer_InitGrid(player, field->heapId);
  // FieldRoutine_Run copies from this live position into field->playerPos on each main frame.
  Field_SetPlayerPosPtr(field, GetMModelWPosPtr(FieldPlayer_GetActor(player)));
  Field_SetController(field, work);
}

void FieldmapCtrlGrid_Update(Field *field, VEC_Vec *) {
  auto *work = (FieldmapCtrlGridWork *)Field_GetController(field);
  // Nothing moves before the work is created or while FieldmapCtrlGrid_SetUpdateDisable holds a
  // nonzero flag.
  if (!work || work->updateDisabled) return;
  FieldPlayer *player = Field_GetPlayer(field);
  FieldPlayer_UpdateGridMovement(player, GCTX_HIDGetPressedKeys(), GCTX_HIDGetHeldKeys(),
                                 FieldPlayer_CheckRunningShoesFlag(player) == 1 ? 1 : 0);
}

// The field's controller pointer is left set, so the caller has to reset it.
void FieldmapCtrlGrid_Free(Field *field) {
  if (void *work = Field_GetController(field)) QJL_HeapFree(work);
}

const VEC_Vec *FieldmapCtrlGrid_GetPos(Field *field) { return GetMModelWPosPtr(FieldPlayer_GetActor(Field_GetPlayer(field))); }

// Expects the grid controller's work to be installed, as the pointer is neither tested for null
// nor checked for its kind.
void FieldmapCtrlGrid_SetUpdateDisable(Field *field, u32 flag) {
  ((FieldmapCtrlGridWork *)Field_GetController(field))->updateDisabled = flag;
}

// The order matters: the work first puts the player into rail mode, then the saved rail position
// is set, and only then can the world position be derived from it and given to the player.
void FieldmapCtrlNoGrid_Create(Field *field, VEC_Vec *pos, u16 dir) {
  FieldmapCtrlNoGridWork *work = FieldmapCtrlNoGrid_CreateWork(field, field->heapId);
  FldActor *actor = FieldPlayer_GetActor(work->player);
  Field_SetPlayerPosPtr(field, GetMModelWPosPtr(actor));
  u8 rail[8];
  PlayerState_GetRailPos(GSYS_GetPlayerState(field->gsys), rail);
  FieldPlayer_SetRailPos(work->player, rail);
  FieldPlayer_GetRailWorldPos(work->player, pos);
  FieldPlayer_SetWPos(work->player, pos);
  FieldPlayer_SetDirection(work->player, dir);
  Field_SetController(field, work);
}

// Builds the work without storing it in the field, so the caller must keep it and pass it to
// FieldmapCtrlNoGrid_FreeWork. The no-grid mapper must exist, since the player's rail unit becomes
// its camera parent.
FieldmapCtrlNoGridWork *FieldmapCtrlNoGrid_CreateWork(Field *field, HeapID heap) {
  auto *work = (FieldmapCtrlNoGridWork *)QJL_HeapAllocate(heap, sizeof(FieldmapCtrlNoGridWork), TRUE, __FILE_NAME__,
                                                          __LINE__);
  // The pointer is borrowed from the field, so the work must not be used after the player is
  // freed.
  work->player = Field_GetPlayer(field);
  FieldPlayer_InitRail(work->player, heap);
  FieldNoGridMapper_SetCameraParent(Field_GetNoGridMapper(field), (RailUnit *)FieldPlayer_GetRailUnit(work->player));
  return work;
}

void FieldmapCtrlNoGrid_Update(Field *field, VEC_Vec *) { FieldmapCtrlNoGrid_MovePlayer(field); }

void FieldmapCtrlNoGrid_MovePlayer(Field *field) {
  auto *work = (FieldmapCtrlNoGridWork *)Field_GetController(field);
  if (work) FieldPlayer_UpdateRailMovement(work->player, GCTX_HIDGetPressedKeys(), GCTX_HIDGetHeldKeys());
}

void FieldmapCtrlNoGrid_Free(Field *field) {
  if (auto *work = (FieldmapCtrlNoGridWork *)Field_GetController(field)) FieldmapCtrlNoGrid_FreeWork(work);
}

// Frees the block alone. The player it points to still belongs to the field.
void FieldmapCtrlNoGrid_FreeWork(FieldmapCtrlNoGridWork *work) { QJL_HeapFree(work); }

const VEC_Vec *FieldmapCtrlNoGrid_GetPos(Field *field) {
  return GetMModelWPosPtr(FieldPlayer_GetActor(Field_GetPlayer(field)));
}

}  // namespace QZ_NS
