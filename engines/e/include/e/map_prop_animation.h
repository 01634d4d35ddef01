// The props' animations: those the area's models carry, loaded with the
// area into sixteen slots and attached, detached, played and rewound by
// model id and index; and the one-shot manager that loads an event's
// animations on demand and plays them one after another.
#pragma once
#include "base/qz_types.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct MapPropAnimation;
struct MapPropAnimationBlock;
struct MapPropAnimationList;
struct TimeOfDayAnimSwitcher;
struct VARC;

enum : u32 {
  // Slots are counted by animation, not by model: four models with the full four animations each
  // already fill all sixteen.
  PROP_ANIMATION_SLOTS = 16,
  PROP_ANIMATIONS_A_MODEL = 4,
  PROP_ONE_SHOTS = 16,
  PROP_ONE_SHOT_OBJECTS = 6,
  PROP_ANIMATION_ARCHIVE = 106,
  PROP_ANIMATIONS_BY_TIME = 8,
};

// A model's 24-byte attribute record.
struct MapPropAttributes {
  u8 hasAnimations;
  u8 flags;
  u8 playOnce;
  u8 noRenderObject;
  u8 unused[4];
  // The ids start at offset 8, after four single-byte fields and four unused bytes.
  s32 animationIds[PROP_ANIMATIONS_A_MODEL];
};
// Stops the build if the layout drifts: 4 bytes of fields, 4 unused and 4 ids of 4 bytes make 24.
static_assert(sizeof(MapPropAttributes) == 24);

// One slot holds one animation, keyed by model id and animation id, so a model with three
// animations takes three slots. The state must be read before the other members, since 0 marks the
// slot as free.
struct MapPropAnimationData {
  MapPropAnimation *animation;
  u32 state;  // 0 free, 1 loaded
  s32 animationId;
  u32 modelId;
};

struct MapPropPlayOnce {
  s32 inUse;
  QVS_G3dRenderObj *renderObj;
  MapPropAnimation *animation;
  u8 animationId;
};

struct MapPropAnimationManager {
  MapPropAnimationData slots[PROP_ANIMATION_SLOTS];
  // Room for two play-once animations at a time, kept apart from the sixteen slots, each with its
  // own in-use mark.
  MapPropPlayOnce playOnce[2];
  VARC *animationArchive;
  VARC *attributeArchive;
  MapPropAnimationBlock *block;
};

struct MapPropOneShotAnimation {
  // These are pointers to slot records, not copies, so a change made to a record elsewhere is seen
  // here, and a pointer is only good while that record stays loaded. At most four fit, which
  // bounds count.
  MapPropAnimationData *animations[PROP_ANIMATIONS_A_MODEL];
  u32 count;
  // Loading supplies a single render object; the six places let one entry keep several objects of
  // the same model.
  QVS_G3dRenderObj *renderObjs[PROP_ONE_SHOT_OBJECTS];
  MapPropAnimationData *current;
  u32 modelId;
  u8 tag;
  u8 marker;
};

struct MapPropOneShotAnimationManager {
  MapPropOneShotAnimation entries[PROP_ONE_SHOTS];
};

BOOL MapPropAnimation_CheckDeferredLoadingFlag(u8 flags);
BOOL MapPropAnimation_CheckDeferredAddToRenderObjFlag(u8 flags);

MapPropAnimationManager *MapPropAnimationManager_Init(VARC *attributeArchive, MapPropAnimationList *list);
void ov01_021E8F3C(u32 modelId, G3dModel *model, QVS_G3dRenderObj *renderObj, G3dTextureBlock *texture,
                   const u8 *attributes, MapPropAnimationManager *manager, TimeOfDayAnimSwitcher *timeOfDay);
// The model id, index and deferred flag are all plain integers, so swapped arguments still
// compile; keep the order model, then index.
BOOL MapPropAnimationManager_AddAnimationToRenderObj(u32 modelId, u32 index, BOOL deferred, QVS_G3dRenderObj *renderObj,
                                                     MapPropAnimationManager *manager);
void MapPropAnimationManager_RemoveAnimationFromRenderObj(MapPropAnimationManager *manager,
                                                          QVS_G3dRenderObj *renderObj, u32 modelId, u32 index);
MapPropAnimationData *MapPropAnimationManager_GetAnimationData(u32 modelId, u32 index,
                                                               MapPropAnimationManager *manager);
u32 MapPropAnimationManager_GetPropAnimationCount(MapPropAnimationManager *manager, u32 modelId);
u16 MapPropAnimationManager_GetAnimListVARCFileCount(MapPropAnimationManager *manager);
void MapPropAnimationManager_UnloadAllAnimations(MapPropAnimationManager *manager);
// Takes the pointer by value, so the caller's copy is left dangling and must not be used
// afterwards.
void MapPropAnimationManager_Free(MapPropAnimationManager *manager);
void MapPropAnimationData_SetAnimationPaused(MapPropAnimationData *data, s32 paused);
void MapPropAnimationData_GoToFirstAnimationFrame(MapPropAnimationData *data);
void MapPropAnimationData_GoToLastAnimationFrame(MapPropAnimationData *data);
void MapPropAnimationData_SetAnimationLoopCount(MapPropAnimationData *data, s32 loopCount);
BOOL MapPropAnimationData_IsAnimationLoopFinished(MapPropAnimationData *data);

MapPropOneShotAnimationManager *MapPropOneShotAnimationManager_New(void);
// Takes the address of the caller's pointer, unlike MapPropAnimationManager_Free, so the callee is
// able to change that pointer too.
void MapPropOneShotAnimationManager_Free(MapPropOneShotAnimationManager **manager);
// The tag chosen here is what the later calls use to name the entry. The loop count is a byte,
// while MapPropAnimationData_SetAnimationLoopCount takes a signed word: a -1 passed here arrives
// as 255.
MapPropOneShotAnimation *MapPropOneShotAnimationManager_LoadPropAnimations(
    MapPropAnimationManager *animations, MapPropOneShotAnimationManager *manager, u8 tag, u32 modelId,
    QVS_G3dRenderObj *renderObj, G3dModel *model, G3dTextureBlock *texture, u32 count, u8 loopCount, BOOL reverse);
void MapPropOneShotAnimationManager_SetAnimationRenderObj(MapPropOneShotAnimationManager *manager, u8 tag, u32 index,
                                                          QVS_G3dRenderObj *renderObj);
void MapPropOneShotAnimationManager_PlayAnimation(MapPropOneShotAnimationManager *manager, u8 tag, u32 index);
void MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(MapPropOneShotAnimationManager *manager, u8 tag,
                                                                 u32 index, u16 soundEffect);
BOOL MapPropOneShotAnimationManager_IsAnimationLoopFinished(MapPropOneShotAnimationManager *manager, u8 tag);
u32 MapPropOneShotAnimationManager_GetAnimationMapPropModelID(MapPropOneShotAnimationManager *manager, u8 tag);
// Needs both managers because the entry lives in one while the animation records it points to are
// of the other's type.
void MapPropOneShotAnimationManager_UnloadAnimation(MapPropAnimationManager *animations,
                                                    MapPropOneShotAnimationManager *manager, u8 tag);
void ov01_021E90B0(MapPropOneShotAnimationManager *manager, u8 tag, u8 value);

} // namespace QZ_NS
