// The props' animations. A model's list is read from its archive each time
// it is consulted, into its 20 bytes and no further; a slot that fails to
// load keeps nothing and stays free.
#include "f/map_prop_animation.h"
#include "f/map_prop.h"

#include <cstring>
#include <initializer_list>

#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

#include "f/field_system.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"
#include "f/varc.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// The two bicycle slope props' model ids.
QZ_MACHDATA static u32 sBicycleSlopeModelIDs[2];
QZ_ASSET(QZ_GAME_CODE, "map_prop_animation_sBicycleSlopeModelIDs", sBicycleSlopeModelIDs, "u32")

namespace {

// Two meanings share the value -1: as an animation ID it marks an empty place in a model's list,
// as a loop count it stands for no end.
enum : s32 { NO_ANIMATION = -1, LOOP_FOREVER = -1 };
// Frame positions are fixed point with 12 fractional bits, so 4096 is one whole frame.
constexpr FX_fx32 FRAME = 4096;

// False (the list all zero) when the model has no list.
bool ReadList(MapPropAnimationManager *manager, u32 modelID, MapPropAnimationList *list) {
  // Cleared before the checks and the read, so a short member leaves its missing tail as zeros and
  // callers that ignore the result still read defined values.
  std::memset(list, 0, sizeof(*list));
  if (modelID >= VARC_GetFileCount(manager->listArchive)) return false;
  u32 size = VARC_GetMemberSize(manager->listArchive, modelID);
  if (size > sizeof(*list)) size = sizeof(*list);
  if (size) VARC_ReadFromMember(manager->listArchive, modelID, 0, size, list);
  return true;
}

// Counts the IDs in front of the first empty place: a list starting 12, -1 counts as 1, whatever
// follows. The methods that take an index read the list directly instead.
u32 ListCount(const MapPropAnimationList *list) {
  u32 n = 0;
  while (n < MAP_PROP_ANIMATION_LIST_IDS && list->animationIDs[n] != NO_ANIMATION) n++;
  return n;
}

// A free slot is all zero except for its loop count. State 0 is what FreeSlot looks for, so a slot
// must have given up its file and object before it comes here.
void ClearSlot(MapPropAnimation *slot) {
  std::memset(slot, 0, sizeof(*slot));
  slot->loopCount = LOOP_FOREVER;
}

// The frame count is a length while positions start at 0, so the last position lies one whole
// frame below it: 5 frames give 20480 - 4096 = 16384.
FX_fx32 LastFrame(const MapPropAnimation *animation) {
  return QVS_G3dAnmObjGetNumFrame(animation->animation) - FRAME;
}

// Takes the first slot with state 0 but does not mark it; Load does that once the file and object
// are in place. With no free slot it asserts and returns null.
MapPropAnimation *FreeSlot(MapPropAnimationManager *manager) {
  for (MapPropAnimation &slot : manager->animations)
    if (slot.state == 0) return &slot;
  ErrorHandling_AssertFail();
  return nullptr;
}

// Reads the animation file and makes its object for the model; false (the
// slot left as it was) when the file or its animation 0 can't be had.
bool LoadAnimationObject(MapPropAnimationManager *manager, MapPropAnimation *slot, s32 id, G3dModel *model,
                         G3dTextureBlock *texture) {
  if (id == NO_ANIMATION) {
    ErrorHandling_AssertFail();
    return false;
  }
  // On record with its length, so the animation's reads stay inside it.
  void *file = LoadMemberFromOpenVARC(manager->animationArchive, (u32)id, FALSE, HEAP_FIELD_MAP, FALSE);
  void *animation = file ? QVS_G3dGetAnmByIdx((const G3dRes *)file, 0) : nullptr;
  // A null from one step skips the next, so the single check on the object covers a missing file,
  // a missing animation and a failed allocation.
  QVS_G3dAnmObj *object = animation ? QVS_G3dAllocAnmObj(&manager->allocator, animation, model) : nullptr;
  if (!object) {
    ErrorHandling_AssertFail();
    // The slot has not been given the file yet, so it must be freed here or nothing would be left
    // that could free it.
    if (file) Heap_FreeExplicit(HEAP_FIELD_MAP, file);
    return false;
  }
  QVS_G3dAnmObjInit(object, animation, model, texture);
  // The object was made from data inside the file, so the slot keeps both and UnloadAnimation
  // releases them together.
  slot->animation = object;
  slot->animationFile = file;
  return true;
}

MapPropAnimation *Load(MapPropAnimationManager *manager, s32 id, s32 paused, s32 reversed, s32 group, s32 loopCount,
                       G3dModel *model, G3dTextureBlock *texture) {
  MapPropAnimation *slot = FreeSlot(manager);
  if (!slot || !LoadAnimationObject(manager, slot, id, model, texture)) return nullptr;
  // The state becomes 1 after the load has succeeded, so a failed load leaves the slot free for
  // the next call.
  slot->state = 1;
  slot->paused = paused;
  slot->loopsDone = 0;
  slot->animationID = id;
  slot->reversed = reversed;
  slot->buttonGroup = group;
  slot->loopCount = loopCount;
  slot->playing = 1;
  // Must follow the setting of reversed, which decides where the start is: frame 0 forwards, the
  // last frame backwards.
  MapPropAnimation_GoToFirstFrame(slot);
  return slot;
}

// The state is checked as well as the ID because a cleared slot holds animation ID 0 and would
// otherwise match a request for it. If two slots carry the same ID, the first one is returned.
MapPropAnimation *FindByID(MapPropAnimationManager *manager, s32 id) {
  for (MapPropAnimation &slot : manager->animations)
    if (slot.state == 1 && slot.animationID == id) return &slot;
  return nullptr;
}

// Records a slope's ripple for its render object; false when the same
// ripple is already on it.
bool RegisterBicycleSlope(MapPropAnimationManager *manager, MapPropAnimation *animation, QVS_G3dRenderObj *renderObj) {
  // A ripple is taken off its object when it stops playing, and an endless one does not stop by
  // itself, so a finite loop count is expected here.
  if (animation->loopCount == LOOP_FOREVER) ErrorHandling_AssertFail();
  for (const BicycleSlopeAnimation &slope : manager->bicycleSlopes)
    if (slope.inUse && slope.animationID == (u8)animation->animationID && slope.renderObj == renderObj) return false;
  // The record pairs the animation with its render object, which is what AdvanceAnimations needs
  // to unlink the two later.
  for (BicycleSlopeAnimation &slope : manager->bicycleSlopes)
    if (!slope.inUse) {
      slope.inUse = 1;
      slope.animationID = (u8)animation->animationID;
      slope.animation = animation;
      slope.renderObj = renderObj;
      break;
    }
  return true;
}

// Whether the object already reaches the animation: props of one model
// share its animation objects, so a second prop's list can hold them
// through the first's chain. Linking one twice would close the chain on
// itself.
bool Reaches(const QVS_G3dRenderObj *renderObj, const QVS_G3dAnmObj *animation) {
  for (const QVS_G3dAnmObj *head : {renderObj->anmMat, renderObj->anmJnt, renderObj->anmVis}) {
    // The step limit ends the walk even if a chain has come to loop back on itself.
    u32 steps = 0;
    for (const QVS_G3dAnmObj *p = head; p && steps < 4 * MAP_PROP_ANIMATIONS; p = p->next, steps++)
      if (p == animation) return true;
  }
  return false;
}

// A second call with the same pair changes nothing, because the object is then found through its
// chain.
void AddTo(QVS_G3dRenderObj *renderObj, QVS_G3dAnmObj *animation) {
  if (!Reaches(renderObj, animation)) QVS_G3dRenderObjAddAnmObj(renderObj, animation);
}

// A slope's ripple is recorded before it is linked, and one already on record for this object ends
// the call with false. For other props the result is true even when the animation was linked
// before.
bool Attach(MapPropAnimationManager *manager, const MapPropAnimationList *list, MapPropAnimation *animation,
            QVS_G3dRenderObj *renderObj) {
  if (list->isBicycleSlope && !RegisterBicycleSlope(manager, animation, renderObj)) return false;
  AddTo(renderObj, animation->animation);
  return true;
}

// Tag 0 marks a free entry, so it is refused before the search, which would otherwise hand back an
// unused entry. An unknown tag asserts too, so callers just return on null.
MapPropOneShotAnimation *FindEntry(MapPropOneShotAnimationManager *manager, u8 tag) {
  if (tag == 0) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  for (MapPropOneShotAnimation &entry : manager->entries)
    if (entry.tag == tag) return &entry;
  ErrorHandling_AssertFail();
  return nullptr;
}

}  // namespace

MapPropAnimationManager *MapPropAnimationManager_New(void) {
  auto *manager = (MapPropAnimationManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapPropAnimationManager));
  if (!manager) return nullptr;
  std::memset(manager, 0, sizeof(*manager));
  HeapExp_FndInitAllocator(&manager->allocator, HEAP_FIELD_MAP, 4);
  // Zero bytes alone would give the slots a loop count of 0; ClearSlot puts in the endless
  // default.
  for (MapPropAnimation &slot : manager->animations) ClearSlot(&slot);
  // Both archives stay open for the manager's whole life, since lists and animation files are read
  // from them on demand.
  manager->animationArchive = VARC_ctor(MAP_PROP_ANIMATION_ARCHIVE, HEAP_FIELD_MAP);
  manager->listArchive = VARC_ctor(MAP_PROP_ANIMATION_LIST_ARCHIVE, HEAP_FIELD_MAP);
  return manager;
}

// The files and objects held by the slots are not released here, and the slots vanish with the
// manager, so UnloadAllAnimations has to come first.
void MapPropAnimationManager_Free(MapPropAnimationManager *manager) {
  VARC_dtor(manager->animationArchive);
  VARC_dtor(manager->listArchive);
  Heap_FreeExplicit(HEAP_FIELD_MAP, manager);
}

// The object goes first, then the file its data came from. A free slot is left alone, so a
// repeated unload does nothing. Render objects are not touched: the animation must already be off
// them, or their chains would still point at the freed object.
void MapPropAnimationManager_UnloadAnimation(MapPropAnimation *animation, MapPropAnimationManager *manager) {
  if (!manager) return;
  if (!animation) {
    ErrorHandling_AssertFail();
    return;
  }
  if (animation->state == 0) return;
  QVS_G3dFreeAnmObj(&manager->allocator, animation->animation);
  Heap_FreeExplicit(HEAP_FIELD_MAP, animation->animationFile);
  ClearSlot(animation);
}

void MapPropAnimationManager_UnloadAllAnimations(MapPropAnimationManager *manager) {
  if (!manager) return;
  for (MapPropAnimation &slot : manager->animations) MapPropAnimationManager_UnloadAnimation(&slot, manager);
  // The records point at slots that have just been cleared. Left in place, they would make
  // AdvanceAnimations see playing at 0 and try to unlink an object that no longer exists.
  std::memset(manager->bicycleSlopes, 0, sizeof(manager->bicycleSlopes));
}

u32 MapPropAnimationManager_GetAnimeListVARCFileCount(MapPropAnimationManager *manager) {
  return VARC_GetFileCount(manager->listArchive);
}

u8 MapPropAnimationManager_GetPropAnimationCount(MapPropAnimationManager *manager, u32 modelID) {
  MapPropAnimationList list;
  if (!ReadList(manager, modelID, &list) || !list.hasAnimations) return 0;
  return (u8)ListCount(&list);
}

void MapPropAnimationManager_LoadPropAnimations(u32 modelID, G3dModel *model, G3dTextureBlock *texture,
                                                MapPropAnimationManager *manager) {
  MapPropAnimationList list;
  if (!ReadList(manager, modelID, &list) || !list.hasAnimations) return;
  // Deferred models are left to LoadPropAnimationForOneShot, whose caller says whether it expects
  // this flag.
  if (list.flags & MAP_PROP_ANIMATION_DEFERRED_LOADING) return;
  for (u32 i = 0; i < ListCount(&list); i++) {
    MapPropAnimation *slot = Load(manager, list.animationIDs[i], 0, 0, 0, LOOP_FOREVER, model, texture);
    // A failure ends the loop, but the animations loaded before it stay loaded.
    if (!slot) return;
    // A slope's ripple waits paused and is good for one pass; ov5_021D4D78 rewinds and releases it
    // when it is wanted.
    if (list.isBicycleSlope) slot->paused = 1, slot->loopCount = 1;
  }
}

MapPropAnimation *MapPropAnimationManager_LoadPropAnimationForOneShot(u32 modelID, u32 index, s32 loopCount,
                                                                      s32 buttonGroup, s32 reversed, s32 paused,
                                                                      s32 expectedDeferred, G3dModel *model,
                                                                      G3dTextureBlock *texture,
                                                                      MapPropAnimationManager *manager) {
  MapPropAnimationList list;
  ReadList(manager, modelID, &list);
  if (index >= MAP_PROP_ANIMATION_LIST_IDS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const s32 id = list.animationIDs[index];
  // The masked flag is compared as it stands, not turned into 0 or 1, so expectedDeferred has to
  // be 0 or the flag's own bit value. A mismatch returns null without an assertion.
  if (id == NO_ANIMATION || (s32)(list.flags & MAP_PROP_ANIMATION_DEFERRED_LOADING) != expectedDeferred) return nullptr;
  // A group is looked up later as the key to one animation, so a number already in use is refused.
  // Group 0 means no group and may be shared.
  if (buttonGroup != 0)
    for (const MapPropAnimation &slot : manager->animations)
      if (slot.buttonGroup == buttonGroup) {
        ErrorHandling_AssertFail();
        return nullptr;
      }
  return Load(manager, id, paused, reversed, buttonGroup, loopCount, model, texture);
}

BOOL MapPropAnimationManager_AddAllAnimationsToRenderObj(u32 modelID, QVS_G3dRenderObj *renderObj,
                                                         MapPropAnimationManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  MapPropAnimationList list;
  if (!ReadList(manager, modelID, &list) || (list.flags & MAP_PROP_ANIMATION_DEFERRED_ATTACHMENT)) return FALSE;
  BOOL attached = FALSE;
  for (u32 i = 0; i < ListCount(&list); i++) {
    // An ID that has not been loaded is passed over without an assertion, and the result is TRUE
    // if at least one of the others was attached.
    MapPropAnimation *animation = FindByID(manager, list.animationIDs[i]);
    if (animation && Attach(manager, &list, animation, renderObj)) attached = TRUE;
  }
  return attached;
}

BOOL MapPropAnimationManager_AddAnimationToRenderObj(u32 modelID, u32 index, s32 expectedDeferred,
                                                     QVS_G3dRenderObj *renderObj, MapPropAnimationManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  MapPropAnimationList list;
  if (!ReadList(manager, modelID, &list) || index >= MAP_PROP_ANIMATION_LIST_IDS) return FALSE;
  const s32 id = list.animationIDs[index];
  // Reduced to 0 or 1 so that it can be compared with the caller's expectation.
  const s32 deferred = (list.flags & MAP_PROP_ANIMATION_DEFERRED_ATTACHMENT) ? 1 : 0;
  if (id == NO_ANIMATION || deferred != expectedDeferred) return FALSE;
  MapPropAnimation *animation = FindByID(manager, id);
  if (!animation) return FALSE;
  // Attach's result is not passed on: a ripple already on the object still gives TRUE, so
  // ov5_021D4D78 can restart it without an assertion.
  Attach(manager, &list, animation, renderObj);
  return TRUE;
}

void MapPropAnimationManager_RemoveAnimationFromRenderObj(MapPropAnimationManager *manager,
                                                          QVS_G3dRenderObj *renderObj, u32 modelID, u32 index) {
  MapPropAnimationList list;
  ReadList(manager, modelID, &list);
  if (index >= MAP_PROP_ANIMATION_LIST_IDS || list.animationIDs[index] == NO_ANIMATION) {
    ErrorHandling_AssertFail();
    return;
  }
  // An animation that is not loaded has nothing to unlink, so this case passes quietly, unlike a
  // bad index or an empty place.
  if (MapPropAnimation *animation = FindByID(manager, list.animationIDs[index]))
    QVS_G3dRenderObjRemoveAnmObj(renderObj, animation->animation);
}

MapPropAnimation *MapPropAnimationManager_GetAnimation(u32 modelID, u32 index, MapPropAnimationManager *manager) {
  MapPropAnimationList list;
  ReadList(manager, modelID, &list);
  if (index < MAP_PROP_ANIMATION_LIST_IDS)
    for (MapPropAnimation &slot : manager->animations)
      if (slot.animationID == list.animationIDs[index]) {
        if (slot.state == 0) break;
        return &slot;
      }
  // Reached for an index out of range, for an ID that no slot holds, and when the first match is a
  // free slot.
  ErrorHandling_AssertFail();
  return nullptr;
}

MapPropAnimation *MapPropAnimationManager_GetAnimationByKreflathiaGymButtonGroup(s32 group,
                                                                                  MapPropAnimationManager *manager) {
  // Slots without a group all hold 0, so a lookup of 0 could not single one out and goes straight
  // to the assertion.
  if (group != 0)
    for (MapPropAnimation &slot : manager->animations)
      if (slot.buttonGroup == group) {
        if (slot.state == 0) break;
        return &slot;
      }
  ErrorHandling_AssertFail();
  return nullptr;
}

void MapPropAnimationManager_AdvanceAnimations(MapPropAnimationManager *manager) {
  if (!manager) return;
  for (MapPropAnimation &slot : manager->animations) {
    if (slot.state != 1 || slot.paused || !slot.playing) continue;
    MapPropAnimation_AdvanceFrame(&slot);
    // Checked after the step, so a pass ends on the update that reaches the last frame, and the
    // animation rests there once playing is 0. With a loopCount of 3, loopsDone goes 0, 1, 2 and
    // the third arrival stops it.
    if (slot.loopCount != LOOP_FOREVER && MapPropAnimation_IsOnLastFrame(&slot)) {
      if (slot.loopsDone + 1 < slot.loopCount) slot.loopsDone++;
      else slot.playing = 0;
    }
  }
  // Runs after the slots have advanced, so a ripple that ended in this update is unlinked at once
  // and its record becomes free. A newly attached ripple needs playing set before this point.
  for (BicycleSlopeAnimation &slope : manager->bicycleSlopes)
    if (slope.inUse && !slope.animation->playing) {
      QVS_G3dRenderObjRemoveAnmObj(slope.renderObj, slope.animation->animation);
      std::memset(&slope, 0, sizeof(slope));
    }
}

// Pausing holds the current frame and is separate from playing, which AdvanceAnimations clears
// when the loops run out.
void MapPropAnimation_SetAnimationPaused(MapPropAnimation *animation, s32 paused) { animation->paused = paused; }
// The frame stays where it is; GoToFirstFrame has to follow if the animation is to begin at the
// end that fits the new direction.
void MapPropAnimation_SetReversed(MapPropAnimation *animation, s32 reversed) { animation->reversed = reversed; }
void MapPropAnimation_SetLoopCount(MapPropAnimation *animation, s32 count) { animation->loopCount = count; }
void MapPropAnimation_SetKreflathiaGymButtonGroup(MapPropAnimation *animation, s32 group) {
  animation->buttonGroup = group;
}
// Neither the frame nor loopsDone is reset, so a caller that wants the whole animation shown
// rewinds it first.
void MapPropAnimation_StartLoop(MapPropAnimation *animation) { animation->playing = 1; }

void MapPropAnimation_GoToFirstFrame(MapPropAnimation *animation) {
  animation->animation->frame = animation->reversed ? LastFrame(animation) : 0;
}

void MapPropAnimation_GoToLastFrame(MapPropAnimation *animation) {
  animation->animation->frame = animation->reversed ? 0 : LastFrame(animation);
}

BOOL MapPropAnimation_IsOnLastFrame(const MapPropAnimation *animation) {
  const FX_fx32 frame = animation->animation->frame;
  return animation->reversed ? frame == 0 : frame >= LastFrame(animation);
}

void MapPropAnimation_AdvanceFrame(MapPropAnimation *animation) {
  FX_fx32 &frame = animation->animation->frame;
  if (!animation->reversed) {
    frame += FRAME;
    // With 5 frames, 16384 + 4096 = 20480 equals the length and becomes 0. Backwards, position 0
    // gets its own update before the jump to the last frame.
    if (frame >= QVS_G3dAnmObjGetNumFrame(animation->animation)) frame = 0;
  } else if (frame > 0) {
    frame -= FRAME;
  } else {
    frame = LastFrame(animation);
  }
}

BOOL MapPropAnimation_IsLoopFinished(const MapPropAnimation *animation) {
  if (animation->state != 1) ErrorHandling_AssertFail();
  // A paused animation counts as unfinished, because pausing leaves playing set.
  return !animation->playing;
}

MapPropOneShotAnimationManager *MapPropOneShotAnimationManager_New(void) {
  auto *manager =
      (MapPropOneShotAnimationManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapPropOneShotAnimationManager));
  if (manager) std::memset(manager, 0, sizeof(*manager));
  return manager;
}

void MapPropOneShotAnimationManager_Free(MapPropOneShotAnimationManager **slot) {
  Heap_FreeExplicit(HEAP_FIELD_MAP, *slot);
  *slot = nullptr;
}

MapPropOneShotAnimation *MapPropOneShotAnimationManager_LoadPropAnimations(
    MapPropAnimationManager *animationManager, MapPropOneShotAnimationManager *oneShotManager, u8 tag, u32 modelID,
    QVS_G3dRenderObj *renderObj, G3dModel *model, G3dTextureBlock *texture, s32 count, s32 loopCount, s32 reversed) {
  // The loop count is tested through its low byte, so 256 is refused just as 0 is, while -1 passes
  // as 255.
  if (tag == 0 || count < 0 || count > (s32)MAP_PROP_ANIMATION_LIST_IDS || (u8)loopCount == 0) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  MapPropOneShotAnimation *entry = nullptr;
  for (MapPropOneShotAnimation &e : oneShotManager->entries)
    if (e.tag == 0) {
      entry = &e;
      break;
    }
  if (!entry) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  entry->tag = tag;
  entry->count = count;
  // The render object may be null here; SetAnimationRenderObj can fill this place and the others
  // later.
  if (renderObj) entry->renderObjs[0] = renderObj;
  for (s32 i = 0; i < count; i++) {
    // Loaded paused, in no button group and not yet linked to a render object; the play call does
    // the linking and releases the pause. A failed load leaves a null in its place, which the play
    // and unload methods test for.
    entry->animations[i] = MapPropAnimationManager_LoadPropAnimationForOneShot(
        modelID, (u32)i, loopCount, 0, reversed, 1, 1, model, texture, animationManager);
    if (!entry->animations[i]) ErrorHandling_AssertFail();
  }
  entry->mapPropModelID = (s32)modelID;
  return entry;
}

void MapPropOneShotAnimationManager_SetAnimationRenderObj(MapPropOneShotAnimationManager *oneShotManager, u8 tag,
                                                          u32 index, QVS_G3dRenderObj *renderObj) {
  MapPropOneShotAnimation *entry = FindEntry(oneShotManager, tag);
  if (!entry) return;
  if (index >= MAP_PROP_ONE_SHOT_RENDER_OBJS || entry->renderObjs[index]) {
    ErrorHandling_AssertFail();
    return;
  }
  // The object is just stored: it receives an animation at the next play call, not the one that
  // may be running now.
  entry->renderObjs[index] = renderObj;
}

MapPropAnimation *MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(
    MapPropOneShotAnimationManager *oneShotManager, u8 tag, u32 index, u16 soundEffect) {
  MapPropOneShotAnimation *entry = FindEntry(oneShotManager, tag);
  if (!entry) return nullptr;
  if (index >= (u32)entry->count || !entry->animations[index]) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  MapPropAnimation *next = entry->animations[index];
  // The old animation comes off each object before the new one goes on. Playing the same index
  // again therefore takes it off and puts it back.
  for (QVS_G3dRenderObj *obj : entry->renderObjs) {
    if (!obj) continue;
    if (entry->current) QVS_G3dRenderObjRemoveAnmObj(obj, entry->current->animation);
    AddTo(obj, next->animation);
  }
  entry->current = next;
  if (soundEffect != 0) Sound_PlayEffect(soundEffect);
  // The animation goes on from the frame it stands on; it is not rewound, and playing is not set
  // here.
  next->paused = 0;
  return next;
}

MapPropAnimation *MapPropOneShotAnimationManager_PlayAnimation(MapPropOneShotAnimationManager *oneShotManager, u8 tag,
                                                               u32 index) {
  return MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(oneShotManager, tag, index, 0);
}

void MapPropOneShotAnimationManager_UnloadAnimation(MapPropAnimationManager *animationManager,
                                                    MapPropOneShotAnimationManager *oneShotManager, u8 tag) {
  MapPropOneShotAnimation *entry = FindEntry(oneShotManager, tag);
  if (!entry) return;
  // The current animation must leave the render objects before the loop below frees it.
  if (entry->current)
    for (QVS_G3dRenderObj *obj : entry->renderObjs)
      if (obj) QVS_G3dRenderObjRemoveAnmObj(obj, entry->current->animation);
  for (s32 i = 0; i < entry->count; i++)
    if (entry->animations[i]) MapPropAnimationManager_UnloadAnimation(entry->animations[i], animationManager);
  // Zeroing the entry also resets its tag to 0, which makes it free for the next load.
  std::memset(entry, 0, sizeof(*entry));
}

MapPropAnimation *MapPropOneShotAnimationManager_GetCurrentAnimation(MapPropOneShotAnimationManager *oneShotManager,
                                                                     u8 tag) {
  MapPropOneShotAnimation *entry = FindEntry(oneShotManager, tag);
  return entry ? entry->current : nullptr;
}

BOOL MapPropOneShotAnimationManager_IsAnimationLoopFinished(MapPropOneShotAnimationManager *oneShotManager, u8 tag) {
  MapPropOneShotAnimation *entry = FindEntry(oneShotManager, tag);
  if (!entry || !entry->current) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return MapPropAnimation_IsLoopFinished(entry->current);
}

// Searches by itself instead of through FindEntry, so an unknown tag gives 0 without an assertion.
// Tag 0 gives 0 as well, since a free entry is all zero.
s32 MapPropOneShotAnimationManager_GetAnimationMapPropModelID(MapPropOneShotAnimationManager *oneShotManager, u8 tag) {
  for (const MapPropOneShotAnimation &entry : oneShotManager->entries)
    if (entry.tag == tag) return entry.mapPropModelID;
  return 0;
}

void ov5_021D4D78(s32 tileX, s32 tileZ, s32 atTop, FieldSystem *fieldSystem) {
  TerrainCollisionHitbox box;
  TerrainCollisionHitbox_Init(tileX, tileZ - 1, 0, 0, 1, 3, &box);
  MapProp *prop = nullptr;
  u32 modelID = 0;
  auto *manager = (MapPropAnimationManager *)fieldSystem->mapPropAnimMan;
  if (!manager || !FieldSystem_FindCollidingLoadedMapPropByModelIDs(fieldSystem, sBicycleSlopeModelIDs, 2, &box, &prop,
                                                                   &modelID)) {
    ErrorHandling_AssertFail();
    return;
  }
  const u32 index = atTop ? 1 : 0;
  if (!MapPropAnimationManager_AddAnimationToRenderObj(modelID, index, 1, MapProp_GetRenderObj(prop), manager))
    ErrorHandling_AssertFail();
  MapPropAnimation *ripple = MapPropAnimationManager_GetAnimation(modelID, index, manager);
  if (!ripple) return;
  // The rewind comes first, then the release. StartLoop matters because an earlier pass left
  // playing at 0, and AdvanceAnimations would then unlink the ripple at its next update.
  MapPropAnimation_GoToFirstFrame(ripple);
  MapPropAnimation_SetAnimationPaused(ripple, 0);
  MapPropAnimation_StartLoop(ripple);
}

} // namespace QZ_NS
