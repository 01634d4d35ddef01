// Prop animations: 16 slots of loaded animations over the props' render
// objects, looping ones loaded with the area and attached when a prop is
// placed, deferred ones loaded on demand as one-shot groups under a tag,
// and the bicycle slopes' ripples played once.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx.h"

// Runs model animations on map props from one fixed pool of slots. A prop model's list names its
// animations, and its flags say whether loading and attachment happen at once or later. Loading
// ties an animation to a model and its textures, attaching puts it on a render object, and a
// separate advance call moves the animations on, so loading has to come first. One-shot groups
// stand on top of the pool: they hold pointers to its animations rather than animations of their
// own, which is why loading and unloading a group takes both managers.
struct G3dModel;
struct G3dTextureBlock;
struct QVS_G3dAnmObj;
struct QVS_G3dRenderObj;

namespace QZ_NS {

struct FieldSystem;
struct VARC;

enum : u32 {
  MAP_PROP_ANIMATIONS = 16,
  MAP_PROP_ANIMATION_ARCHIVE = 110,
  MAP_PROP_ANIMATION_LIST_ARCHIVE = 111,
  // Four single bytes and four 32-bit ids, 4 + 4 * 4 = 20, which matches the layout of
  // MapPropAnimationList; the two have to change together.
  MAP_PROP_ANIMATION_LIST_SIZE = 20,
  MAP_PROP_ANIMATION_LIST_IDS = 4,
  MAP_PROP_ONE_SHOT_ENTRIES = 16,
  MAP_PROP_ONE_SHOT_RENDER_OBJS = 6,
  MAP_PROP_BICYCLE_SLOPES = 2,
};

// The 20-byte list of a prop model's animations.
struct MapPropAnimationList {
  u8 hasAnimations;
  // The bits are independent: 2 means loaded with the area but attached later, and 3 means both
  // steps wait.
  u8 flags;  // bit 0 deferred loading, bit 1 deferred attachment
  u8 isBicycleSlope;
  // Fills the fourth byte, so that the ids start at offset 4.
  u8 unused;
  s32 animationIDs[MAP_PROP_ANIMATION_LIST_IDS];
};

enum : u8 {
  MAP_PROP_ANIMATION_DEFERRED_LOADING = 1 << 0,
  MAP_PROP_ANIMATION_DEFERRED_ATTACHMENT = 1 << 1,
};

struct MapPropAnimation {
  QVS_G3dAnmObj *animation;
  s32 state;  // 0 free, 1 loaded
  s32 loopsDone;
  s32 animationID;
  s32 paused;
  // Kept in the slot beside the animation object, so that unloading one animation can reach both
  // from the slot alone.
  void *animationFile;
  // Code that waits for an animation to finish needs a finite count here, since -1 has no end.
  s32 loopCount;  // -1 forever
  s32 playing;
  s32 reversed;
  s32 buttonGroup;
};

// Remembers which animation was put on which render object, so that the pair can be parted again
// after the ripple. With two records, at most two ripples can be tracked at a time.
struct BicycleSlopeAnimation {
  s32 inUse;
  QVS_G3dRenderObj *renderObj;
  MapPropAnimation *animation;
  u8 animationID;
};

struct MapPropAnimationManager {
  // Held by value and gone with the manager, so whatever must be released through it has to be
  // released first.
  FndAllocator allocator;
  MapPropAnimation animations[MAP_PROP_ANIMATIONS];
  BicycleSlopeAnimation bicycleSlopes[MAP_PROP_BICYCLE_SLOPES];
  VARC *animationArchive;
  VARC *listArchive;
};

// One group under a tag: up to four animations, matching the four ids of a list, shared by up to
// six render objects. The pointers lead to animations of the pool, so they go stale once those are
// unloaded.
struct MapPropOneShotAnimation {
  MapPropAnimation *animations[MAP_PROP_ANIMATION_LIST_IDS];
  s32 count;
  QVS_G3dRenderObj *renderObjs[MAP_PROP_ONE_SHOT_RENDER_OBJS];
  MapPropAnimation *current;
  s32 mapPropModelID;
  u8 tag;
};

struct MapPropOneShotAnimationManager {
  // The pool runs out before the entries can: four groups of four animations already take all 16
  // slots, and looping animations draw on the same slots.
  MapPropOneShotAnimation entries[MAP_PROP_ONE_SHOT_ENTRIES];
};

MapPropAnimationManager *MapPropAnimationManager_New(void);
void MapPropAnimationManager_Free(MapPropAnimationManager *manager);
void MapPropAnimationManager_UnloadAllAnimations(MapPropAnimationManager *manager);
void MapPropAnimationManager_UnloadAnimation(MapPropAnimation *animation, MapPropAnimationManager *manager);
u32 MapPropAnimationManager_GetAnimeListVARCFileCount(MapPropAnimationManager *manager);
u8 MapPropAnimationManager_GetPropAnimationCount(MapPropAnimationManager *manager, u32 modelID);
void MapPropAnimationManager_LoadPropAnimations(u32 modelID, G3dModel *model, G3dTextureBlock *texture,
                                                MapPropAnimationManager *manager);
// Loads a single animation of the list, with index 0 to 3 choosing among its four ids. Loop count,
// button group, direction and pause are given here because they are state of the slot, not of the
// list.
MapPropAnimation *MapPropAnimationManager_LoadPropAnimationForOneShot(u32 modelID, u32 index, s32 loopCount,
                                                                      s32 buttonGroup, s32 reversed, s32 paused,
                                                                      s32 expectedDeferred, G3dModel *model,
                                                                      G3dTextureBlock *texture,
                                                                      MapPropAnimationManager *manager);
// Takes no model or texture, as it works with animations that were loaded before.
BOOL MapPropAnimationManager_AddAllAnimationsToRenderObj(u32 modelID, QVS_G3dRenderObj *renderObj,
                                                         MapPropAnimationManager *manager);
BOOL MapPropAnimationManager_AddAnimationToRenderObj(u32 modelID, u32 index, s32 expectedDeferred,
                                                     QVS_G3dRenderObj *renderObj, MapPropAnimationManager *manager);
// Names the animation by the same model id and index as the call that added it.
void MapPropAnimationManager_RemoveAnimationFromRenderObj(MapPropAnimationManager *manager,
                                                          QVS_G3dRenderObj *renderObj, u32 modelID, u32 index);
MapPropAnimation *MapPropAnimationManager_GetAnimation(u32 modelID, u32 index, MapPropAnimationManager *manager);
MapPropAnimation *MapPropAnimationManager_GetAnimationByKreflathiaGymButtonGroup(s32 group,
                                                                                  MapPropAnimationManager *manager);
void MapPropAnimationManager_AdvanceAnimations(MapPropAnimationManager *manager);

void MapPropAnimation_SetAnimationPaused(MapPropAnimation *animation, s32 paused);
void MapPropAnimation_SetReversed(MapPropAnimation *animation, s32 reversed);
void MapPropAnimation_SetLoopCount(MapPropAnimation *animation, s32 count);
void MapPropAnimation_SetKreflathiaGymButtonGroup(MapPropAnimation *animation, s32 group);
void MapPropAnimation_StartLoop(MapPropAnimation *animation);
void MapPropAnimation_GoToFirstFrame(MapPropAnimation *animation);
void MapPropAnimation_GoToLastFrame(MapPropAnimation *animation);
BOOL MapPropAnimation_IsOnLastFrame(const MapPropAnimation *animation);
void MapPropAnimation_AdvanceFrame(MapPropAnimation *animation);
BOOL MapPropAnimation_IsLoopFinished(const MapPropAnimation *animation);

MapPropOneShotAnimationManager *MapPropOneShotAnimationManager_New(void);
// Takes the address of the caller's pointer, unlike MapPropAnimationManager_Free, which takes the
// pointer itself.
void MapPropOneShotAnimationManager_Free(MapPropOneShotAnimationManager **slot);
// Takes one render object only; further ones join the group through
// MapPropOneShotAnimationManager_SetAnimationRenderObj. The count can be at most 4, the size of a
// group's animation array.
MapPropOneShotAnimation *MapPropOneShotAnimationManager_LoadPropAnimations(
    MapPropAnimationManager *animationManager, MapPropOneShotAnimationManager *oneShotManager, u8 tag, u32 modelID,
    QVS_G3dRenderObj *renderObj, G3dModel *model, G3dTextureBlock *texture, s32 count, s32 loopCount, s32 reversed);
// The index counts render objects here, 0 to 5, while in the play calls it chooses one of the
// group's animations.
void MapPropOneShotAnimationManager_SetAnimationRenderObj(MapPropOneShotAnimationManager *oneShotManager, u8 tag,
                                                          u32 index, QVS_G3dRenderObj *renderObj);
MapPropAnimation *MapPropOneShotAnimationManager_PlayAnimation(MapPropOneShotAnimationManager *oneShotManager, u8 tag,
                                                               u32 index);
MapPropAnimation *MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(
    MapPropOneShotAnimationManager *oneShotManager, u8 tag, u32 index, u16 soundEffect);
void MapPropOneShotAnimationManager_UnloadAnimation(MapPropAnimationManager *animationManager,
                                                    MapPropOneShotAnimationManager *oneShotManager, u8 tag);
MapPropAnimation *MapPropOneShotAnimationManager_GetCurrentAnimation(MapPropOneShotAnimationManager *oneShotManager,
                                                                     u8 tag);
BOOL MapPropOneShotAnimationManager_IsAnimationLoopFinished(MapPropOneShotAnimationManager *oneShotManager, u8 tag);
s32 MapPropOneShotAnimationManager_GetAnimationMapPropModelID(MapPropOneShotAnimationManager *oneShotManager, u8 tag);

// Plays the ripple of the bicycle slope prop under the player's tile once
// (its bottom animation, or its top one).
void ov5_021D4D78(s32 tileX, s32 tileZ, s32 atTop, FieldSystem *fieldSystem);

} // namespace QZ_NS
