// The map objects' shared pool of billboard graphics: per graphics id a
// texture, per model and frame sequence the data several ids share, each
// in a fixed slot list with a reserved (preloaded) and a dynamic part, an
// index from graphics id to a built resource set, and the billboard list
// the objects draw from. Nothing is counted: whether a resource is still
// needed is decided by scanning the manager's objects when it is let go.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Billboard;
struct BillboardAnimRange;
struct BillboardList;
struct BillboardResources;
struct MapObject;
struct MapObjectGraphicsLoader;
struct MapObjectManager;
struct ResourceHeap;
struct TextureResourceManager;

enum : u32 {
  MAP_OBJ_GFX_MODEL_SLOTS = 8,
  MAP_OBJ_GFX_FRAME_SEQ_SLOTS = 8,
  MAP_OBJ_GFX_TEXTURE_SLOTS = 32,
  MAP_OBJ_GFX_RESERVED_MODELS = 4,
  MAP_OBJ_GFX_RESERVED_FRAME_SEQS = 4,
  MAP_OBJ_GFX_MODEL_HEAP = 64,
  MAP_OBJ_GFX_FRAME_SEQ_HEAP = 65,
  MAP_OBJ_GFX_MODEL_DATA = 4096,
  MAP_OBJ_GFX_FRAME_SEQ_DATA = 128,
  MAP_OBJ_GFX_ARCHIVE = 81,
  MAP_OBJ_GFX_EMPTY = 0xFFFF,
  // Rows of the ROM's tables, their end marks included.
  MAP_OBJ_GFX_TEXTURE_ROWS = 441,
  MAP_OBJ_GFX_MODEL_ROWS = 65,
  MAP_OBJ_GFX_FRAME_SEQ_ROWS = 65,
  MAP_OBJ_GFX_MODEL_ANIM_ROWS = 441,
  MAP_OBJ_GFX_PRELOADED = 5,
  MAP_OBJ_GFX_FOG_IGNORED = 9,
  MAP_OBJ_GFX_ANIM_SETS = 19,
  MAP_OBJ_GFX_ANIMS = 16,  // rows of each animation set
};

// Texture states a billboard request answers.
enum : s32 {
  MAP_OBJ_TEXTURE_NOT_LOADED = 0,
  MAP_OBJ_TEXTURE_RESERVED = 1,
  MAP_OBJ_TEXTURE_DYNAMIC = 2,
  MAP_OBJ_TEXTURE_QUEUED_RESERVED = 3,
  MAP_OBJ_TEXTURE_QUEUED_DYNAMIC = 4,
};

struct ObjectEventGfxMember {
  u32 id;
  u32 member;
};
struct ObjectEventGfxModelAnim {
  u32 graphicsID;
  u32 modelID;
  u32 frameSeqID;
  const BillboardAnimRange *anims;
};

struct MapObjectGfxIndexEntry {
  u32 graphicsID;  // 0xFFFF when free
  BillboardResources *set;
};

struct MapObjectRenderResources {
  s32 setCount;
  u32 reservedModels, dynamicModels;
  u32 reservedFrameSeqs, dynamicFrameSeqs;
  u32 reservedTextures, dynamicTextures;
  s32 modelSlots[MAP_OBJ_GFX_MODEL_SLOTS];
  s32 frameSeqSlots[MAP_OBJ_GFX_FRAME_SEQ_SLOTS];
  s32 textureSlots[MAP_OBJ_GFX_TEXTURE_SLOTS];
  BillboardList *billboards;
  BillboardResources *sets;
  TextureResourceManager *textures;
  MapObjectGfxIndexEntry *index;
  ResourceHeap *models;
  ResourceHeap *frameSeqs;
  MapObjectGraphicsLoader *loader;
  MapObjectManager *manager;
};

extern ObjectEventGfxMember gObjectEventGfxTexturesTable[MAP_OBJ_GFX_TEXTURE_ROWS];
extern ObjectEventGfxMember gObjectEventGfxModelsTable[MAP_OBJ_GFX_MODEL_ROWS];
extern ObjectEventGfxMember gObjectEventGfxFrameSeqsTable[MAP_OBJ_GFX_FRAME_SEQ_ROWS];
extern ObjectEventGfxModelAnim gObjectEventGfxModelAnimsTable[MAP_OBJ_GFX_MODEL_ANIM_ROWS];
extern u32 gPreloadedBillboardModels[MAP_OBJ_GFX_PRELOADED];
extern u32 gPreloadedBillboardFrameSeqs[MAP_OBJ_GFX_PRELOADED];
extern u32 gFogIgnoredModels[MAP_OBJ_GFX_FOG_IGNORED];
// The nineteen animation sets, in the order of their names.
BillboardAnimRange *MapObjectGfx_AnimSet(u32 set);

void ov5_021ECE40(MapObjectRenderResources *resources, MapObjectManager *manager, s32 setCount, u32 taskPriority,
                  u32 textureCapacity, u32 reservedTextures, const u32 *reservedIDs, u32 loadBudget);
void ov5_021ECE94(MapObjectRenderResources *resources);
s32 ov5_021ECF04(MapObject *object, Billboard **slot);
s32 ov5_021ECEB4(MapObject *object, Billboard **slot, u32 graphicsID);
void ov5_021ED060(MapObject *object, Billboard **slot, u32 graphicsID);
Billboard *ov5_021ECF1C(MapObject *object, u32 graphicsID);
void ov5_021ECFA4(MapObject *object, Billboard **slot);
void ov5_021ECFD8(MapObject *object, Billboard **slot, u32 graphicsID);
void ov5_021ECF70(MapObject *object, Billboard **slot, u32 graphicsID);
struct MapObjectBillboardState {
  s16 drawFlag;
  s16 animNum;
  s32 frame;
};
void ov5_021ED01C(Billboard *billboard, MapObjectBillboardState *state);
void ov5_021ED03C(Billboard *billboard, const MapObjectBillboardState *state);
BOOL ov5_021ED150(MapObjectManager *manager, u32 graphicsID, BillboardResources *dest);
void ov5_021EDD78(MapObject *object, BOOL on);
BOOL ov5_021EDD94(MapObject *object);
void ov5_021EDBC4(MapObjectManager *manager, u32 graphicsID, MapObject *ignore);
void ov5_021EDA38(MapObjectManager *manager, MapObjectRenderResources *resources);
TextureResourceManager *ov5_021EDCB0(MapObjectRenderResources *resources);
BillboardList *ov5_021EDC8C(MapObjectRenderResources *resources);
void ov5_021EDC84(MapObjectRenderResources *resources, BillboardList *list);
void ov5_021EDCA8(MapObjectRenderResources *resources, TextureResourceManager *textures);
void ov5_021EDC94(MapObjectRenderResources *resources, s32 setCount);

// Shared with the loader: the row of a graphics id, a request for its
// texture (0 loaded, 1 queued, 2 no texture row), whether it stands in a
// texture slot, the slot list's put, the fog rule of a new billboard and
// the billboard of a set at a position.
const ObjectEventGfxModelAnim *MapObjectGfx_FindModelAnim(u32 graphicsID);
u32 MapObjectGfx_FindMember(const ObjectEventGfxMember *table, u32 rows, u32 id);
s32 MapObjectGfx_RequestTexture(MapObjectRenderResources *resources, u32 graphicsID, BOOL dynamic);
BOOL MapObjectGfx_HasTexture(const MapObjectRenderResources *resources, u32 graphicsID);
void MapObjectGfx_PutTexture(MapObjectRenderResources *resources, u32 graphicsID, BOOL dynamic);
void MapObjectGfx_ApplyFog(Billboard *billboard, u32 modelID);
BOOL MapObjectGfx_AddTexture(MapObjectRenderResources *resources, void *file, u32 graphicsID, BOOL dynamic);

}  // namespace QZ_NS
