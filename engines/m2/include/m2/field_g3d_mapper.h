// The 3D field map around the player: a fixed set of chunk slots placed on
// the map cells of a window that follows the player, streamed as cells
// enter it, drawn in the order the frame's budget allows, and asked for the
// ground under a position across chunks and extra height areas.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/field_chunk.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_palace_resort.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/heap.h"
#include "m2/height_ex.h"

namespace QZ_NS {

struct AreaData;
struct DideDovuviInfo;
struct DideDovuviOccupants;
struct EventData;
struct Field;
struct GameData;
struct FieldColorPostFX;
struct FieldmapCtrlFuncs;
struct FieldPropSystem;
struct FieldKZRT;
struct ResortMapCreate;
struct HeightExTable;
struct FieldTerrainAnimator;
struct FieldTerrainSRTAnimatorChunkState;
struct MapMatrix;

enum : u32 {
  MAP_CONFIG_ROWS = 29,
  MAPPER_KIND_LAYERS = 0,
  MAPPER_KIND_WINDOW = 1,
  MAPPER_KIND_WRAP = 2,
  MAPPER_KIND_TWO_LAYERS = 3,
  MAPPER_HEIGHT_EX_AREAS = 16,
  MAPPER_DRAW_NONE = 255,
  MAPPER_MAP_TEXTURE_ARC = 14,
  FIELD_SECOND_HEAP_SIZE = 61440,
};

// The first eleven columns of a zone's map configuration, with the matrix's
// size and ids where the row takes them from the matrix.
struct FieldMapSetup {
  FX_fx32 chunkSize;
  u32 layerHeight;
  u16 windowWidth, windowDepth;
  u32 kind;
  u32 arcId;
  u16 width, height;
  u32 chunkCount;
  u32 *chunkIds;
  u32 texMode, texArcId, texSetId;
  s32 srtAnmId, patAnmId;
  u32 bufferSize;
  u8 earlyDraw;
};

// One zone map type's map, as the ROM holds it.
struct MapConfig {
  FieldMapSetup setup;
  const FieldmapCtrlFuncs *ctrl;  // the program's
  u32 fromMatrix;
  u32 heapSize;
};

extern MapConfig MAP_CONFIGS[MAP_CONFIG_ROWS];

struct FieldChunkContext {
  FieldTerrainSRTAnimatorChunkState *srtState;
  FieldPropSystem *propSystem;
  FieldKZRT *kzrt;
  ResortMapCreate *resortMap;
  u32 chunkIndex;
  s16 heapId;
};

struct FieldChunkLocator {
  s32 chunkIndex;  // -1: disabled
  VEC_Vec pos;
};

struct FieldG3DMapperSlot {
  FieldChunk *chunk;
  FieldChunkContext context;
  FieldChunkLocator locator;
};

struct FieldG3DMapper {
  s16 heapId;
  FX_fx32 chunkSize;
  FX_fx32 layerHeight;
  u32 kind;
  u32 arcId;
  u16 width, height;
  u32 chunkCount;
  u32 *chunkIds;
  u32 texMode;
  FieldG3DMapperSlot *slots;
  FieldChunkLocator *newLocators;
  u8 windowWidth, windowDepth;
  u16 slotCount;
  VEC_Vec playerPos;
  u8 earlyDraw;
  u8 drawableCount;
  u8 drawnLastFrame;
  u8 drawnThisFrame;
  u8 *drawOrder;
  s32 drawBudget;
  u8 phase1Count;
  u8 budgetLine;
  s32 altFrameStamp;
  VEC_Vec originOffset;
  QJL_G3DRes *areaTextures;
  FieldPropSystem *propSystem;
  FieldTerrainAnimator *terrainAnimator;
  FieldKZRT *kzrt;
  ResortMapCreate *resortMap;
  HeightExTable *heightEx;
};

// The map configuration of a zone and the set-up the mapper is built from.
const MapConfig *GetZoneMapConfig(u32 zone);
u32 GetZoneMapType2(u32 zone);
u32 GetFieldmapZoneHeapSize(u32 zone);
void SetupLoadZoneMapTypeData(u32 zone, AreaData *area, FieldMapSetup *out, MapMatrix *matrix);

FieldG3DMapper *FieldG3DMapper_Create(HeapID heap, u32 season);
void FieldG3DMapper_CreateMap(FieldG3DMapper *mapper, const FieldMapSetup *setup, FieldColorPostFX *colorPostEffect);
void FieldG3DMapper_FreeMap(FieldG3DMapper *mapper);
void FieldG3DMapper_Free(FieldG3DMapper *mapper);
void FieldG3DMapper_SetPlayerPos(FieldG3DMapper *mapper, const VEC_Vec *pos);
void FieldG3DMapper_UpdateSync(FieldG3DMapper *mapper);
BOOL FieldG3DMapper_Update(FieldG3DMapper *mapper);
void FieldG3DMapper_CallAllLoaderUpdate(FieldG3DMapper *mapper);
void FieldG3D_RenderFieldmap(FieldG3DMapper *mapper, QJL_G3DCamera *camera, u32 pass);
BOOL FieldG3DMapper_GetTerrain(FieldG3DMapper *mapper, const VEC_Vec *pos, MapTerrainBuf *out);
BOOL FieldG3DMapper_GetTerrainAll(FieldG3DMapper *mapper, const VEC_Vec *pos, MapTerrainSamplerOutput *out);
BOOL FieldG3DMapper_GetChunkHandleTerrain(FieldG3DMapper *mapper, u32 slot, const VEC_Vec *pos, MapTerrainBuf *out);
BOOL FieldG3DMapper_CheckChunkHandleTerrainReady(FieldG3DMapper *mapper, u32 slot);
u32 FieldG3DMapper_GetBasePosChunkHandleIdx(FieldG3DMapper *mapper);
BOOL FieldG3DMapper_IsPosOutOfBounds(FieldG3DMapper *mapper, const VEC_Vec *pos);
void FieldG3DMapper_SetOriginOffset(FieldG3DMapper *mapper, const VEC_Vec *offset);
void FieldG3DMapper_GetOriginOffset(FieldG3DMapper *mapper, VEC_Vec *out);
FieldPropSystem *FieldG3DMapper_GetBMSystem(FieldG3DMapper *mapper);
ResortMapCreate *FieldG3DMapper_GetResortMap(FieldG3DMapper *mapper);
HeightExTable *FieldG3DMapper_GetHeightEx(FieldG3DMapper *mapper);
void FieldG3DMapper_SetupKzrt(FieldG3DMapper *mapper, u16 *cityState, BOOL linked);

// Map load's set-up of the edition city and forest work and of the avenue.
void Field_LoadKZRT(GameData *gd, Field *field, u32 zone);
void Field_LoadDideDovuvi(GameData *gd, Field *field, u32 zone);
FieldG3DMapper *Field_GetG3DMapper(Field *field);

// Steps of the frame, exposed for the field's own checks.
void FieldG3DMapper_ResetDrawCalcState(FieldG3DMapper *mapper);
void FieldG3DMapper_AddDrawableChunk(FieldG3DMapper *mapper, FieldChunk *chunk, u32 slot);
void FieldG3DMapper_CalcRenderPassSplit(FieldG3DMapper *mapper);
BOOL FieldG3DMapper_UpdateChunkLoad(FieldG3DMapper *mapper, FieldChunkLocator *newLocators);

BOOL FieldChunkContext_HasAnimator(const FieldChunkContext *context);
FieldTerrainSRTAnimatorChunkState *FieldChunkContext_GetSRTAnimatorState(const FieldChunkContext *context);
FieldPropSystem *FieldChunkContext_GetPropSystem(const FieldChunkContext *context);
ResortMapCreate *FieldChunkContext_GetResortMap(const FieldChunkContext *context);
u32 FieldChunkContext_GetChunkIndex(const FieldChunkContext *context);
s16 FieldChunkContext_GetHeapID(const FieldChunkContext *context);

void FieldChunkLocator_Disable(FieldChunkLocator *locator);
void FieldChunkLocator_SetChunkID(FieldChunkLocator *locator, s32 chunkIndex);
void FieldChunkLocator_SetPos(FieldChunkLocator *locator, const VEC_Vec *pos);
BOOL FieldChunkLocator_IsActive(const FieldChunkLocator *locator);
s32 FieldChunkLocator_GetChunkID(const FieldChunkLocator *locator);
void FieldChunkLocator_GetPos(const FieldChunkLocator *locator, VEC_Vec *out);

// The neighbours the mapper drives: the terrain animations, the city and
// forest work, the avenue patcher and the extra height table.
struct FieldTerrainAnimatorSetup {
  u16 flags;
  u16 chunkCount;
  u16 srtArcId, srtMember;
  u16 patArcId, patMember;
};
FieldTerrainAnimator *FieldTerrainAnimator_Create(const FieldTerrainAnimatorSetup *setup, QJL_G3DRes *mapTextures,
                                                  HeapID heap);
void FieldTerrainAnimator_Free(FieldTerrainAnimator *animator);
void FieldTerrainAnimator_Update(FieldTerrainAnimator *animator);
FieldTerrainSRTAnimatorChunkState *FieldTerrainAnimator_GetChunkState(FieldTerrainAnimator *animator, u32 chunkIndex);
void FieldTerrainSRTAnimatorChunkState_Bind(FieldTerrainSRTAnimatorChunkState *state, QJL_G3DRes *mdlRes,
                                            QJL_G3DRes *texRes, QVS_G3dRenderObj *renderObj);
void FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(FieldTerrainSRTAnimatorChunkState *state);

} // namespace QZ_NS
