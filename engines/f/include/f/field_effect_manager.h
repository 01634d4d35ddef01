// The field effect manager: the home of the overworld's effect objects.
// It keeps archive 107 open for the map, one renderer context per kind
// (the shared models, textures and animations of an effect, made once per
// map), the animation manager list that runs the objects, and a store of
// billboard models, sequences and textures combined into numbered sets.
#pragma once
#include "base/qz_types.h"

#include "f/billboard.h"
#include "f/overworld_anim_manager.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct ResourceHeap;
struct Simple3DAnim;
struct Simple3DModel;
struct TextureResourceManager;
struct VARC;

// Kinds run from 0 to 33, and 34 serves both as their count and as the end value. A new kind
// therefore has to raise the count and the end value together; otherwise its own number would read
// as the end of a list or as an empty slot.
enum : u32 {
  FIELD_EFFECT_ARCHIVE = 107,
  FIELD_EFFECT_RENDERER_KINDS = 34,
  FIELD_EFFECT_RENDERER_NONE = 34,  // a free slot, and the end of kind lists
  // The number of slots is a separate constant from the number of kinds, though both are 34, which
  // is enough for a map to hold one context of each kind at once.
  FIELD_EFFECT_RENDERER_SLOTS = 34,
  // A list naming all 34 kinds needs 35 words with its end value, so 36 leaves one to spare.
  FIELD_EFFECT_KIND_LIST_WORDS = 36,
  FIELD_EFFECT_BILLBOARD_SET_FREE = 17,
  FIELD_EFFECT_MODEL_HEAP = 69,
  FIELD_EFFECT_ANIMATION_HEAP = 70,
  FIELD_EFFECT_ANIM_MANAGERS = 80,
  FIELD_EFFECT_ANIM_MANAGERS_UMB_WORLD = 112,
  FIELD_EFFECT_BILLBOARD_SETS = 32,
  // In bytes: 20480 is 20 KiB for models and, below, 2048 is 2 KiB for sequences.
  FIELD_EFFECT_BILLBOARD_MODEL_DATA = 20480,
  FIELD_EFFECT_BILLBOARD_ANIMATION_DATA = 2048,
  FIELD_EFFECT_TASK_PRIORITY = 255,
};

struct FieldEffectManager;
// The context comes back untyped because each kind has its own structure. The manager is the only
// argument, so whatever an init takes from it must be set up before the renderers are made.
typedef void *(*FieldEffectRendererInitFunc)(FieldEffectManager *manager);
// Gets the context without the manager, so a context must itself hold everything needed to release
// what its init acquired.
typedef void (*FieldEffectRendererFreeFunc)(void *context);

struct FieldEffectRendererHandler {
  u32 kind;
  FieldEffectRendererInitFunc init;
  FieldEffectRendererFreeFunc free;
};

// Pairs a kind with the context its init returned. The pointer carries no type, so the kind is the
// only record of which structure it points to and which free function fits it.
struct FieldEffectRenderer {
  u32 kind;
  void *context;
};

struct FieldEffectBillboardSet {
  u32 id;
  BillboardResources *set;
};

// Declared ahead because the store points to its requests and each request points back to the
// store.
struct FieldEffectTextureUpload;

struct FieldEffectBillboardResources {
  u32 heapID;
  u16 setCount;
  u16 modelCapacity;
  u16 animationCapacity;
  u16 textureCapacity;
  BillboardList *billboards;
  ResourceHeap *models;
  ResourceHeap *animations;
  TextureResourceManager *textures;
  FieldEffectBillboardSet *slots;
  BillboardResources *sets;
  FieldEffectTextureUpload *uploads;  // the requests whose tasks have not ended
};

// One texture's upload at the vertical blank, then its image data's
// discard after it.
struct FieldEffectTextureUpload {
  // The request has to outlive the call that made it, since its two tasks run later, the discard
  // after the upload. Freeing the image data before the upload has run would leave nothing to copy
  // to VRAM.
  u32 done;
  u32 textureID;
  TextureResourceManager *textures;
  SysTask *uploadTask;
  SysTask *discardTask;
  // The list is linked one way, so unlinking a request means walking from the store's `uploads` to
  // the one before it.
  FieldEffectTextureUpload *next;
  // Leads from a request back to the head of the list it is on.
  FieldEffectBillboardResources *store;
};

struct FieldEffectManager {
  u32 heapID;
  s32 rendererCount;
  u32 animManagerCapacity;
  FieldSystem *fieldSystem;
  FieldEffectRenderer *renderers;
  VARC *archive;
  OverworldAnimManagerList *animManagers;
  FieldEffectBillboardResources *billboards;
};

// The renderer kinds' handlers in kind order, ended by a row of kind 34,
// and the map kinds' lists (at most 36 words, ended by 34).
extern FieldEffectRendererHandler sFieldEffectRendererHandlers[FIELD_EFFECT_RENDERER_KINDS + 1];
// Each list is handed on as a bare pointer, so its length is known only from the closing 34. For
// example, 3, 7, 34 names two kinds, and words after the 34 have no meaning.
extern u32 sDefaultFieldEffectRenderers[FIELD_EFFECT_KIND_LIST_WORDS];
extern u32 sUmbWorldFieldEffectRenderers[FIELD_EFFECT_KIND_LIST_WORDS];
extern u32 sUndergroundFieldEffectRenderers[FIELD_EFFECT_KIND_LIST_WORDS];

FieldEffectManager *FieldEffectManager_New(FieldSystem *fieldSystem, s32 rendererCount, u32 heapID);
void FieldEffectManager_InitAnimManagerList(FieldEffectManager *manager, u32 capacity);
// The billboard store has its own heap argument, apart from the manager's. Capacities are counts
// of entries and fit 16 bits, while the two data sizes are bytes for the contents, so either limit
// can be reached first.
void ov5_021DF488(FieldEffectManager *manager, u32 heapID, u16 setCount, u16 modelCapacity, u16 animationCapacity,
                  u16 textureCapacity, u32 modelDataSize, u32 animationDataSize);
void FieldEffectManager_InitRenderer(FieldEffectManager *manager, u32 kind);
// Takes no count: `kinds` must end with 34, or reading runs on past the array.
void FieldEffectManager_InitRenderers(FieldEffectManager *manager, const u32 *kinds);
BOOL FieldEffectManager_HasRenderer(FieldEffectManager *manager, u32 kind);
// The caller casts the result to the structure of the kind it asked for; a wrong kind compiles
// without complaint.
void *FieldEffectManager_GetRendererContext(FieldEffectManager *manager, u32 kind);
void FieldEffectManager_Render(FieldEffectManager *manager);
void FieldEffectManager_Free(FieldEffectManager *manager);
void *FieldEffectManager_HeapAlloc(FieldEffectManager *manager, u32 size, BOOL atEnd);
// `fill` is a single byte repeated over the block: 0 clears it, while 0xFF makes every 32-bit word
// 0xFFFFFFFF, not 255.
void *FieldEffectManager_HeapAllocInit(FieldEffectManager *manager, u32 size, BOOL atEnd, u8 fill);
// Needs neither manager nor heap number, as the block alone identifies the heap it came from.
void FieldEffectManager_HeapFree(void *block);
FieldSystem *FieldEffectManager_GetFieldSystem(FieldEffectManager *manager);
FieldEffectManager *MapObject_GetFieldEffectManager(MapObject *mapObject);
u32 FieldEffectManager_GetVARCMemberSize(FieldEffectManager *manager, u32 member);
// No buffer size is passed, so `dest` must have room for the whole member, as
// FieldEffectManager_GetVARCMemberSize reports it.
void FieldEffectManager_ReadVARCWholeMember(FieldEffectManager *manager, u32 member, void *dest);
void *FieldEffectManager_AllocAndReadVARCWholeMember(FieldEffectManager *manager, u32 member, BOOL atEnd);
OverworldAnimManager *FieldEffectManager_InitAnimManager(FieldEffectManager *manager,
                                                         const OverworldAnimManagerFuncs *funcs,
                                                         const VEC_Vec *position, s32 userInt, void *userData,
                                                         u32 priority);
void FieldEffectManager_FinishAnimManager(OverworldAnimManager *animManager);
// The billboard store: models and sequences by id, textures by id with
// their VRAM, and sets of them by set id.
void *ov5_021DF9E0(FieldEffectManager *manager, u32 modelID, u32 member);
void *ov5_021DF9FC(FieldEffectManager *manager, u32 modelID);
void ov5_021DFA08(FieldEffectManager *manager, u32 modelID);
void *ov5_021DFA14(FieldEffectManager *manager, u32 animationID, u32 member);
void ov5_021DFA30(FieldEffectManager *manager, u32 animationID);
// Returns nothing, unlike the model and sequence loaders. The image reaches VRAM only at a later
// vertical blank, so it cannot be counted on as soon as this returns.
void ov5_021DFA3C(FieldEffectManager *manager, u32 textureID, u32 member, u32 mode);
void ov5_021DFA7C(FieldEffectManager *manager, u32 textureID);
// Joins resources by their ids, so the model, sequence and texture must already be in the store.
// The set gets its own number, independent of those three.
BillboardResources *ov5_021DF864(FieldEffectManager *manager, u32 setID, u32 modelID, u32 animationID, u32 textureID,
                                 u32 withoutKeys, const BillboardAnimRange *animations);
// Names only the set; its model, sequence and texture have their own release calls by id.
void ov5_021DF9D4(FieldEffectManager *manager, u32 setID);
Billboard *ov5_021DF84C(FieldEffectManager *manager, u32 setID, const VEC_Vec *position);
Billboard *ov5_021DF7F8(FieldEffectManager *manager, const BillboardResources *set, const VEC_Vec *position);
// `member` picks the file in the archive and `modelIndex` the model inside that file, so the two
// numbers are not interchangeable.
void FieldEffectManager_LoadModel(FieldEffectManager *manager, Simple3DModel *model, u32 modelIndex, u32 member,
                                  BOOL atEnd);
void FieldEffectManager_LoadAnimation(FieldEffectManager *manager, Simple3DAnim *animation, u32 animationIndex,
                                      u32 member, BOOL atEnd);
// `loaded` is const and `animation` is not: one loaded animation can serve several objects, each
// advancing its own copy.
void FieldEffectManager_ApplyAnimCopyToModel(FieldEffectManager *manager, Simple3DAnim *animation,
                                             const Simple3DModel *model, const Simple3DAnim *loaded,
                                             u32 animationIndex);

// Each renderer kind's init (its context from the manager) and free.
void *ov5_021F134C(FieldEffectManager *manager);
// There are 34 of these pairs, one for each kind. As every context is a void pointer, the compiler
// cannot catch a context passed to another pair's free; only the handler row keeps the two
// functions matched.
void ov5_021F1370(void *context);
void *ov5_021F17B8(FieldEffectManager *manager);
void ov5_021F17D4(void *context);
void *ov5_021F4DAC(FieldEffectManager *manager);
void ov5_021F4DC8(void *context);
void *ov5_021F4E08(FieldEffectManager *manager);
void ov5_021F4E28(void *context);
void *ov5_021F5060(FieldEffectManager *manager);
void ov5_021F507C(void *context);
void *ov5_021F50BC(FieldEffectManager *manager);
void ov5_021F50D8(void *context);
void *ov5_021F5284(FieldEffectManager *manager);
void ov5_021F52A0(void *context);
void *ov5_021F5428(FieldEffectManager *manager);
void ov5_021F5444(void *context);
void *ov5_021F55CC(FieldEffectManager *manager);
void ov5_021F55E8(void *context);
void *ov5_021F575C(FieldEffectManager *manager);
void ov5_021F5778(void *context);
void *ov5_021F5894(FieldEffectManager *manager);
void ov5_021F58B0(void *context);
void *ov5_021F1CC8(FieldEffectManager *manager);
void ov5_021F1CE8(void *context);
void *BerryPatchGraphicsManager_New(FieldEffectManager *manager);
void BerryPatchGraphicsManager_Free(void *context);
void *ov5_021F23D0(FieldEffectManager *manager);
void ov5_021F23EC(void *context);
void *ov5_021F61BC(FieldEffectManager *manager);
void ov5_021F61D8(void *context);
void *SurfMountRenderer_New(FieldEffectManager *manager);
void SurfMountRenderer_Free(void *context);
void *ov5_021F2850(FieldEffectManager *manager);
void ov5_021F2864(void *context);
void *ov5_021F2A7C(FieldEffectManager *manager);
void ov5_021F2A98(void *context);
void *ov5_021F2BD0(FieldEffectManager *manager);
void ov5_021F2BEC(void *context);
void *ov5_021F2D20(FieldEffectManager *manager);
void ov5_021F2D3C(void *context);
void *ov5_021F5A10(FieldEffectManager *manager);
void ov5_021F5A24(void *context);
void *ov5_021F3284(FieldEffectManager *manager);
void ov5_021F32A0(void *context);
void *ov5_021F600C(FieldEffectManager *manager);
void ov5_021F6028(void *context);
void *ov5_021F348C(FieldEffectManager *manager);
void ov5_021F34A8(void *context);
void *ov5_021F37A8(FieldEffectManager *manager);
void ov5_021F37C4(void *context);
void *ov5_021F3A50(FieldEffectManager *manager);
void ov5_021F3A6C(void *context);
void *ov5_021F3D00(FieldEffectManager *manager);
void ov5_021F3D1C(void *context);
void *ov5_021F3E74(FieldEffectManager *manager);
void ov5_021F3E90(void *context);
// A second context under the same name prefix as BerryPatchGraphicsManager_New, but a kind of its
// own: it goes back to BerryPatchGraphicsManager_FreeEffectCounter, not to
// BerryPatchGraphicsManager_Free.
void *BerryPatchGraphicsManager_NewEffectCounter(FieldEffectManager *manager);
void BerryPatchGraphicsManager_FreeEffectCounter(void *context);
void *ov5_021F10E8(FieldEffectManager *manager);
void ov5_021F10FC(void *context);
void *ov5_021F4018(FieldEffectManager *manager);
void ov5_021F4034(void *context);
void *KofeslegleGymObjectRenderer_New(FieldEffectManager *manager);
void KofeslegleGymObjectRenderer_Free(void *context);
void *ov5_021F47B0(FieldEffectManager *manager);
void ov5_021F47CC(void *context);
// Separate from SurfMountRenderer_New, with its own free, so code that looks up one kind's context
// does not find the other's.
void *UmbWorldSurfMountRenderer_New(FieldEffectManager *manager);
void UmbWorldSurfMountRenderer_Free(void *context);

}  // namespace QZ_NS
