// The 3D map of the field: chunk slots placed on the matrix cells of a load
// area that follows the player, streamed in as cells enter it, split
// between the two render passes by a byte budget, and asked for the ground
// under a position across blocks and extra height areas.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/field_chunk.h"
#include "m1/field_chunk_accessor.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/g3d_camera.h"
#include "m1/heap.h"
#include "m1/height_ex.h"

namespace QZ_NS {

struct Field;
struct MapMatrix;
struct FieldPropSystem;
struct ResortMap;
struct CityState;
struct FieldTerrainAnimator;
struct FieldTerrainSRTAnimatorChunkState;

enum : u32 {
  MAPPER_PATTERN_LAYERS = 0,
  MAPPER_PATTERN_WINDOW = 1,
  MAPPER_PATTERN_WRAP = 2,
  MAPPER_PATTERN_TWO_LAYERS = 3,
  MAPPER_HEIGHT_EX_AREAS = 16,
  // Slot numbers are kept as bytes in drawOrder, so with 255 set aside only slots 0 to 254 can be
  // told apart from no chunk.
  MAPPER_DRAW_NONE = 255,
  MAPPER_MAP_TEXTURE_ARC = 14,
};

// The terrain animator's set-up: which parts the map has, for how many
// slots, and their files (the archives are the ROM's).
struct GndAnimeWork {
  // The two bits are independent: 0x001 asks for the SRT animation alone, 0x100 for the pattern
  // alone and 0x101 for both.
  u32 flags;  // bit 0 an SRT animation, bit 8 a texture-pattern animation
  // Chunk states are looked up by slot number, so a count of 9 serves slots 0 to 8 and no more.
  u32 chunkCount;
  u32 srtArc, srtMember;
  u32 patArc, patMember;
};
// One shared, writable record: a value set for one map stays until it is overwritten.
extern GndAnimeWork GND_ANIME_WK;

struct FieldChunkContext {
  FieldTerrainSRTAnimatorChunkState *srtState;
  FieldPropSystem *propSystem;
  ResortMap *resortMap;
  u32 chunkIndex;
  // Signed here but unsigned in the mapper. A value of 0x8000 or more would change sign and no
  // longer compare equal to the mapper's.
  s16 heapId;
};

struct FieldChunkLocator {
  // Zero names a cell, so zero-filling a locator does not make it inactive; the all-ones value has
  // to be written. It can't clash with a cell of one matrix layer: the sides are 16-bit, giving at
  // most 65535 x 65535 = 4294836225 cells.
  u32 cell;  // 0xFFFFFFFF: inactive
  VEC_Vec pos;
};

// The position of a handle in the mapper's array is its slot number, the same number that picks
// the terrain animator's chunk state.
struct FieldChunkHandle {
  FieldChunk *chunk;
  FieldChunkContext context;
  FieldChunkLocator locator;
};

struct FieldG3DMapper {
  u16 heapId;
  // Fixed point with 12 fractional bits, so 512 units would be held as 0x200000. Dividing a raw
  // position by a raw width cancels the scale: 0x500000 / 0x200000 gives 2, the cell number.
  FX_fx32 blockWidth;
  FX_fx32 heightStep;
  u32 pattern;
  u32 arcId;
  u16 matrixWidth, matrixHeight;
  u32 chunkIdCount;
  u32 *chunkIds;
  u32 texMode;
  FieldChunkHandle *handles;
  // The placement wanted next, kept apart from the locators in the handles, which tell what the
  // slots hold now. Overwriting those first would lose the record of which blocks can stay.
  FieldChunkLocator *newLocators;
  u8 loadWidth, loadHeight;
  u16 chunkCount;
  u32 currentCell;
  VEC_Vec playerPos;
  u8 earlyAllowance;
  u8 drawableCount;
  u8 drawnLastPicture;
  u8 drawnThisPicture;
  u8 *drawOrder;
  // Signed, so taking a large block off a nearly spent budget goes below zero instead of wrapping:
  // 1000 less 1500 is -500.
  s32 dataBudget;
  u8 earlyCount;
  u8 vcountSample;
  s32 frameStamp;
  VEC_Vec originOffset;
  QJL_G3DRes *mapTextures;
  FieldPropSystem *propSystem;
  FieldTerrainAnimator *terrainAnimator;
  ResortMap *resortMap;
  HeightExTable *heightEx;
};

// The season is fixed here for the mapper, while the set-up and luminance table come with each map
// through FieldG3DMapper_CreateMap.
FieldG3DMapper *FieldG3DMapper_Create(HeapID heap, u32 season);
void FieldG3DMapper_CreateMap(FieldG3DMapper *mapper, const FieldMapSetup *setup, const u8 *luminanceTable);
void FieldG3DMapper_LoadMapTextures(FieldG3DMapper *mapper, const FieldMapSetup *setup, const u8 *luminanceTable);
void FieldG3DMapper_FreeMapTextures(FieldG3DMapper *mapper);
void FieldG3DMapper_FreeMap(FieldG3DMapper *mapper);
void FieldG3DMapper_Free(FieldG3DMapper *mapper);
void FieldG3DMapper_SetPlayerPos(FieldG3DMapper *mapper, const VEC_Vec *pos);
void FieldG3DMapper_UpdateSync(FieldG3DMapper *mapper);
// True when some chunk started loading in this step.
BOOL FieldG3DMapper_Update(FieldG3DMapper *mapper);
void FieldG3DMapper_CallAllLoaderUpdate(FieldG3DMapper *mapper);
void FieldG3DMapper_StampFrame(FieldG3DMapper *mapper);
BOOL FieldG3DMapper_UpdateChunkLoad(FieldG3DMapper *mapper, FieldChunkLocator *newLocators);
void FieldG3DMapper_GenerateLocators(FieldG3DMapper *mapper);
BOOL FieldG3DMapper_AppendMatrix(Field *field, FieldG3DMapper *mapper, MapMatrix *matrix);
u32 FieldG3DMapper_GetBasePosChunkHandleIdx(FieldG3DMapper *mapper);
// An odd window has a middle cell: of 3 cells, one lies on each side of it. The signed result
// leaves room for a start before the first cell.
s32 FieldG3DMapper_GetWindowStartOdd(FX_fx32 pos, FX_fx32 blockWidth, u32 n);
// An even window has no middle cell, so the extra cell must fall to one side: with 2 cells, the
// holder of the position has a neighbour on one side only.
s32 FieldG3DMapper_GetWindowStartEven(FX_fx32 pos, FX_fx32 blockWidth, u32 n);
// The arguments run in the reverse order of the two window functions above. All three are plain
// integers to the compiler, so a swapped call builds without an error.
s32 FieldG3DMapper_CalcChunkLoadAreaStart(u32 n, FX_fx32 blockWidth, FX_fx32 pos);
FieldTerrainAnimator *FieldG3DMapper_CreateTerrainAnimator(u32 chunkCount, QJL_G3DRes *mapTextures,
                                                           const s32 *animIds, HeapID heap);
// The slot will serve another cell, and its animation state was bound to the leaving block's model
// and textures, so it has to be let go with that block.
void FieldG3DMapper_ReleaseGroundAnimeSlot(FieldChunkHandle *handle);

FieldPropSystem *FieldG3DMapper_GetBMSystem(FieldG3DMapper *mapper);
ResortMap *FieldG3DMapper_GetVisitorTown(FieldG3DMapper *mapper);
void FieldG3DMapper_SetupVisitorTown(FieldG3DMapper *mapper, CityState *town, BOOL linked);
HeightExTable *FieldG3DMapper_GetHeightEx(FieldG3DMapper *mapper);
void FieldG3DMapper_SetOriginOffset(FieldG3DMapper *mapper, const VEC_Vec *offset);
void FieldG3DMapper_GetOriginOffset(FieldG3DMapper *mapper, VEC_Vec *out);

void FieldChunkContext_Init(FieldChunkContext *context, FieldG3DMapper *mapper, u32 slot, HeapID heap);
void FieldChunkContext_FreeAnimator(FieldChunkContext *context);
BOOL FieldChunkContext_HasAnimator(const FieldChunkContext *context);
FieldTerrainSRTAnimatorChunkState *FieldChunkContext_GetSRTAnimatorState(const FieldChunkContext *context);
FieldPropSystem *FieldChunkContext_GetPropSystem(const FieldChunkContext *context);
ResortMap *FieldChunkContext_GetResortMap(const FieldChunkContext *context);
u32 FieldChunkContext_GetChunkIndex(const FieldChunkContext *context);
s16 FieldChunkContext_GetHeapID(const FieldChunkContext *context);

void FieldChunkLocator_SetChunkID(FieldChunkLocator *locator, u32 cell);
void FieldChunkLocator_SetPos(FieldChunkLocator *locator, const VEC_Vec *pos);
u32 FieldChunkLocator_GetChunkID(const FieldChunkLocator *locator);
void FieldChunkLocator_GetPos(const FieldChunkLocator *locator, VEC_Vec *out);
BOOL FieldChunkLocator_IsActive(const FieldChunkLocator *locator);
void FieldChunkLocator_Disable(FieldChunkLocator *locator);

// The render-pass split.
void FieldG3DMapper_ResetDrawCalcState(FieldG3DMapper *mapper);
void FieldG3DMapper_AddDrawableChunk(FieldG3DMapper *mapper, FieldChunk *chunk, u32 slot);
// The split depends on the whole set of drawable blocks, so it belongs after the reset and the
// last FieldG3DMapper_AddDrawableChunk of a picture.
void FieldG3DMapper_CalcRenderPassSplit(FieldG3DMapper *mapper);
// The position counts along the draw order and is not a slot: if the order held 4, 0, 2, position
// 1 would mean slot 0. Use outSlot only when the answer is true.
BOOL FieldG3DMapper_CheckChunkDraw(FieldG3DMapper *mapper, u32 position, u32 pass, u32 *outSlot);
void FieldG3D_RenderFieldmap(FieldG3DMapper *mapper, const QJL_G3DCamera *camera, u32 pass);

// Terrain sampling.
void ClearMapTerrainBuf(MapTerrainBuf *sample);
void ClearMapTerrainSamplerOutput(MapTerrainSamplerOutput *output);
BOOL FieldG3DMapper_GetTerrainAll(FieldG3DMapper *mapper, const VEC_Vec *worldPos, MapTerrainSamplerOutput *output);
BOOL FieldG3DMapper_GetTerrain(FieldG3DMapper *mapper, const VEC_Vec *worldPos, MapTerrainBuf *sample);
// Adds to the output it is given, so any clearing has to come before the call, or the hits already
// gathered are lost.
void FieldG3DMapper_AppendHeightExHits(FieldG3DMapper *mapper, const VEC_Vec *worldPos,
                                       MapTerrainSamplerOutput *output);
BOOL FieldG3DMapper_GetChunkHandleTerrain(FieldG3DMapper *mapper, u32 slot, const VEC_Vec *worldPos,
                                          MapTerrainBuf *sample);
// Blocks stream in over time, so a slot can have its cell before its ground can be read. This
// tells a block still loading from a place without ground.
BOOL FieldG3DMapper_CheckChunkHandleTerrainReady(FieldG3DMapper *mapper, u32 slot);
// Integer division rounds toward zero, so a position just below 0 divides to cell 0 like one just
// above it. The quotient alone can't show that a position is outside.
BOOL FieldG3DMapper_IsPosOutOfBounds(FieldG3DMapper *mapper, const VEC_Vec *worldPos);

// The neighbours the mapper and the block loaders call.
FieldPropSystem *FieldPropSystem_Create(HeapID heap, FieldG3DMapper *mapper, u32 season);
void FieldPropSystem_Free(FieldPropSystem *system);
FieldPropResBank *FieldPropSystem_GetResBank(FieldPropSystem *system);
u32 FieldPropSystem_InstantiateProps(FieldPropSystem *system, FieldChunk *chunk, const void *placements, u32 count);
void FieldPropSystem_UnlinkChunk(FieldPropSystem *system, FieldChunk *chunk);
void FieldPropSystem_Update(FieldPropSystem *system);
void FieldPropSystem_DrawAllHandles(FieldPropSystem *system);
ResortMap *ResortMap_Create(HeapID heap);
void ResortMap_Free(ResortMap *map);
u32 ResortMap_ApplyCellToChunk(ResortMap *map, void *planeGrid, FieldPropSystem *props, FieldChunk *chunk,
                               u32 propCount, u32 cellX, u32 cellZ, HeapID heap);
FieldTerrainAnimator *FieldTerrainAnimator_Create(const GndAnimeWork *work, QJL_G3DRes *mapTextures, HeapID heap);
void FieldTerrainAnimator_Free(FieldTerrainAnimator *animator);
void FieldTerrainAnimator_Update(FieldTerrainAnimator *animator);
// The slot has to be below the chunkCount the animator was created with.
FieldTerrainSRTAnimatorChunkState *FieldTerrainAnimator_GetChunkState(FieldTerrainAnimator *animator, u32 slot);
void FieldTerrainSRTAnimatorChunkState_Bind(FieldTerrainSRTAnimatorChunkState *state, QJL_G3DRes *modelResource,
                                            QJL_G3DRes *textureResource, QVS_G3dRenderObj *renderObj);
void FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(FieldTerrainSRTAnimatorChunkState *state);

}  // namespace QZ_NS
