// Every tile's attribute word (behaviour, footstep sound, collision bit),
// read from the streamed blocks or from the whole-map store; the heights and
// step tests made before a step; and what the field code asks of a
// behaviour byte: plain comparisons with the behaviour numbers, and the
// ROM's flag table for surfable water and walking encounters.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "e/map_load.h"
#include "e/map_prop.h"

namespace QZ_NS {

struct FieldSystem;
struct MapMatrix;

enum : u32 {
  TERRAIN_MATRIX_CELLS = 226,
  TERRAIN_SLOTS = 16,
  TERRAIN_BLOCK_TILES = 32 * 32,
  // Archive 65's land data: a 16-byte header, then the sound-plate word
  // whose high half is the length of the records before the attributes.
  LAND_DATA_ARCHIVE = 65,
  LAND_DATA_SOUNDPLATE_WORD = 16,
  LAND_DATA_ATTRIBUTES = 20,
};
// A tile outside every loaded block, or with no store: behaviour 255, no
// collision.
inline constexpr u16 TERRAIN_UNKNOWN_TILE = 0x00FF;

struct TerrainAttributes {
  u8 cellSlots[TERRAIN_MATRIX_CELLS];
  u16 slots[TERRAIN_SLOTS][TERRAIN_BLOCK_TILES];
};

// A rectangle of tiles in world units, bounds included.
struct TerrainCollisionHitbox {
  FX_fx32 minX, minZ, maxX, maxZ;
};

// The map models the ROM lists: animation-exception candidates (four) and
// those of them whose area animation is left off (three).
extern u16 sMapModelAnimationCandidates[4];
extern u16 sMapModelAnimationExceptions[3];
enum : u32 { MAP_MODEL_HEADBUTT_TREE = 208 };

struct TerrainCollisionCallbacks {
  FX_fx32 (*getHeight)(FieldSystem *fs, FX_fx32 height, FX_fx32 x, FX_fx32 z, u8 *source);
  BOOL (*getTileAttributes)(FieldSystem *fs, s32 x, s32 z, u16 *attributes);
};

// What the terrain asks of the field map: the loaded blocks (slots 0-3, 4
// none; e/map_load.h) with their attribute words, height data, props and
// sound plates; the height plates a gym sets; the props' own fields.
struct MapPropManager;
struct MapProp;
enum : u32 { MAP_LOADED_SLOTS = 4 };
BOOL ov01_021FB42C(s32 x, s32 z, void *manager, u8 *index);
FX_fx32 ov01_021FB474(u8 index, void *manager);

void TerrainAttributes_New(FieldSystem *fs, u32 count);
// FALSE (and nothing stored) when the matrix has more cells or distinct land
// data than the record holds.
BOOL TerrainAttributes_Load(const MapMatrix *matrix, TerrainAttributes *record, u32 count);
u8 TerrainAttributes_GetOrPushLandDataID(u16 id, u16 *ids, u8 *length);
const u16 *TerrainAttributes_Get(u32 cell, const TerrainAttributes *record);
void TerrainAttributes_Free(FieldSystem *fs);
void TerrainCollisionManager_Init(const TerrainCollisionCallbacks **callbacks, u32 mode);

u8 GetMetatileBehavior(FieldSystem *fs, s32 x, s32 z);
BOOL TerrainCollisionManager_CheckCollision(FieldSystem *fs, s32 x, s32 z);
u32 TerrainCollisionManager_GetFootstepSoundIndex(FieldSystem *fs, s32 x, s32 z);
BOOL TerrainCollisionManager_GetTileAttributes(FieldSystem *fs, s32 x, s32 z, u16 *attributes);
BOOL SimpleTerrainCollisionManager_GetTileAttributes(FieldSystem *fs, s32 x, s32 z, u16 *attributes);

FX_fx32 FieldSystem_GetTerrainHeight(FieldSystem *fs, FX_fx32 height, FX_fx32 x, FX_fx32 z, u8 *source);
FX_fx32 TerrainCollisionManager_GetHeight(FieldSystem *fs, FX_fx32 height, FX_fx32 x, FX_fx32 z, u8 *source);
FX_fx32 SimpleTerrainCollisionManager_GetHeight(FieldSystem *fs, FX_fx32 height, FX_fx32 x, FX_fx32 z, u8 *source);
FX_fx32 FieldSystem_CalcTerrainHeight(FieldSystem *fs, FX_fx32 height, FX_fx32 x, FX_fx32 z, u8 *source);
FX_fx32 FieldSystem_CalcTerrainHeightWithMode(FieldSystem *fs, u32 mode, FX_fx32 height, FX_fx32 x, FX_fx32 z,
                                              u8 *source);
s32 TerrainCollisionManager_CheckHeightStep(FieldSystem *fs, const VEC_Vec *position, s32 x, s32 z, u8 *source);
BOOL TerrainCollisionManager_WillMapObjectCollide(FieldSystem *fs, const VEC_Vec *position, s32 x, s32 z, s8 *step);
BOOL TerrainCollisionManager_WillPlayerCollide(FieldSystem *fs, const VEC_Vec *position, s32 x, s32 z, s8 *step);
u16 MapCoordToMatrixIndex(FieldSystem *fs, s32 x, s32 z);
void TerrainCollisionManager_GetBlockOrigin(u32 cell, u32 width, VEC_Vec *origin);
// A corner below 0 asserts; the box is still made.
void TerrainCollisionHitbox_Init(s32 x, s32 z, s32 dx, s32 dz, s32 w, s32 h, TerrainCollisionHitbox *box);
BOOL TerrainCollisionHitbox_CollidesWithMapProp(const MapProp *prop, const TerrainCollisionHitbox *box,
                                                const VEC_Vec *origin);
BOOL FieldSystem_FindMapPropInHitbox(FieldSystem *fs, u32 model, const TerrainCollisionHitbox *box, MapProp **out);
BOOL FieldSystem_FindMapPropOfModelsInHitbox(FieldSystem *fs, const u32 *models, u8 count,
                                             const TerrainCollisionHitbox *box, MapProp **out, u32 *outModel);
BOOL FieldSystem_FindMapPropByModel(FieldSystem *fs, u32 model, MapProp **out, s32 *outCell);
BOOL FieldSystem_FindMapPropOfModels(FieldSystem *fs, const u32 *models, u8 count, MapProp **out, u32 *outModel);
// At most `capacity` model ids; more props than that assert, the list as filled.
u32 *FieldSystem_ListMapPropModelsInHitbox(FieldSystem *fs, u32 heapId, u32 capacity,
                                           const TerrainCollisionHitbox *box, u32 fill);
void FieldSystem_SetMapPropsCulledByModel(FieldSystem *fs, u32 model, BOOL culled);
void *FieldSystem_GetBlockSoundplates(FieldSystem *fs, s32 x, s32 z);
BOOL MapModel_IsHeadbuttTree(u32 model);
BOOL MapModel_IsAnimationExceptionCandidate(u32 model);
BOOL MapModel_IsAnimationException(u32 model);

enum : u8 { METATILE_BEHAVIOR_NONE = 255 };
enum : u8 { METATILE_FLAG_SURFABLE = 1 << 0, METATILE_FLAG_WALKING_ENCOUNTERS = 1 << 1 };

extern u8 sMetatileBehaviorFlags[256];

u8 GetMetatileBehavior_None(void);
BOOL MetatileBehavior_IsSurfableWater(u8 behavior);
BOOL MetatileBehavior_IsSurfableWater_thunk(u8 behavior);
BOOL MetatileBehavior_CanGenerateWalkingEncounters(u8 behavior);
BOOL MetatileBehavior_IsTallGrass(u8 behavior);
BOOL MetatileBehavior_IsVeryTallGrass(u8 behavior);
BOOL MetatileBehavior_IsHeadbutt(u8 behavior);
BOOL MetatileBehavior_IsCaveFloor(u8 behavior);
BOOL MetatileBehavior_HasReflectiveSurface(u8 behavior);
BOOL MetatileBehavior_IsWhirlpool(u8 behavior);
BOOL MetatileBehavior_IsWaterfall(u8 behavior);
BOOL MetatileBehavior_IsPuddle(u8 behavior);
BOOL MetatileBehavior_IsShallowWater(u8 behavior);
BOOL MetatileBehavior_IsReflective(u8 behavior);
BOOL MetatileBehavior_IsIce(u8 behavior);
BOOL MetatileBehavior_IsSand(u8 behavior);
BOOL MetatileBehavior_SuppressesInteraction(u8 behavior);
BOOL MetatileBehavior_IsSafariSpot(u8 behavior);
BOOL MetatileBehavior_IsMagma(u8 behavior);
BOOL MetatileBehavior_BlocksMovementEastward(u8 behavior);
BOOL MetatileBehavior_BlocksMovementWestward(u8 behavior);
BOOL MetatileBehavior_BlocksMovementNorthward(u8 behavior);
BOOL MetatileBehavior_BlocksMovementSouthward(u8 behavior);
BOOL MetatileBehavior_IsJumpEast(u8 behavior);
BOOL MetatileBehavior_IsJumpWest(u8 behavior);
BOOL MetatileBehavior_IsJumpNorth(u8 behavior);
BOOL MetatileBehavior_IsJumpSouth(u8 behavior);
BOOL MetatileBehavior_IsLadderNorth(u8 behavior);
BOOL MetatileBehavior_IsLadderSouth(u8 behavior);
BOOL MetatileBehavior_IsLadderDown(u8 behavior);
BOOL MetatileBehavior_IsSlideEast(u8 behavior);
BOOL MetatileBehavior_IsSlideWest(u8 behavior);
BOOL MetatileBehavior_IsSlideNorth(u8 behavior);
BOOL MetatileBehavior_IsSlideSouth(u8 behavior);
BOOL MetatileBehavior_IsRockClimbNorthSouth(u8 behavior);
BOOL MetatileBehavior_IsRockClimbEastWest(u8 behavior);
BOOL MetatileBehavior_StopSliding(u8 behavior);
BOOL MetatileBehavior_IsWarpStairsEast(u8 behavior);
BOOL MetatileBehavior_IsWarpStairsWest(u8 behavior);
BOOL MetatileBehavior_IsWarpEntranceEast(u8 behavior);
BOOL MetatileBehavior_IsWarpEntranceWest(u8 behavior);
BOOL MetatileBehavior_IsWarpEntranceNorth(u8 behavior);
BOOL MetatileBehavior_IsWarpEntranceSouth(u8 behavior);
BOOL MetatileBehavior_IsWarpPanel(u8 behavior);
BOOL MetatileBehavior_IsDoor(u8 behavior);
BOOL MetatileBehavior_IsEscalatorFlipFace(u8 behavior);
BOOL MetatileBehavior_IsEscalator(u8 behavior);
BOOL MetatileBehavior_IsWarpEast(u8 behavior);
BOOL MetatileBehavior_IsWarpWest(u8 behavior);
BOOL MetatileBehavior_IsWarpNorth(u8 behavior);
BOOL MetatileBehavior_IsWarpSouth(u8 behavior);
BOOL MetatileBehavior_IsBridgeStart(u8 behavior);
BOOL MetatileBehavior_IsBridge(u8 behavior);
BOOL MetatileBehavior_IsBridgeNotOverWater(u8 behavior);
BOOL MetatileBehavior_IsBridgeNotOverWaterOr46(u8 behavior);
BOOL MetatileBehavior_IsBridgeOverWater(u8 behavior);
BOOL MetatileBehavior_IsCounter(u8 behavior);
BOOL MetatileBehavior_IsPC(u8 behavior);
BOOL MetatileBehavior_IsTownMap(u8 behavior);
BOOL MetatileBehavior_IsTV(u8 behavior);
BOOL MetatileBehavior_IsMud(u8 behavior);
BOOL MetatileBehavior_IsSnow(u8 behavior);
BOOL MetatileBehavior_IsSnowFootprints(u8 behavior);
BOOL MetatileBehavior_LeavesTracks(u8 behavior);
BOOL MetatileBehavior_IsSmallBookshelf1(u8 behavior);
BOOL TileBehavior_IsBookshelf1(u8 behavior);
BOOL TileBehavior_IsBookshelf2(u8 behavior);
BOOL MetatileBehavior_IsEmptyTrashCan(u8 behavior);
BOOL MetatileBehavior_IsMartShelf1(u8 behavior);
BOOL MetatileBehavior_IsSmallBookshelf2(u8 behavior);
BOOL MetatileBehavior_IsMartShelf2(u8 behavior);
BOOL MetatileBehavior_IsMartShelf3(u8 behavior);
BOOL MetatileBehavior_IsPlainSandOrMud(u8 behavior);
BOOL MetatileBehavior_IsNone(u8 behavior);

} // namespace QZ_NS
