// The props' animations. The attribute records and animation files come
// from the game's files: a record is read into its 24 bytes, an index past
// a model's four or an animation member the archive lacks is refused with
// the engine's check, and a full slot table skips the animation.
#include "e/map_prop_animation.h"

#include <cstring>

#include "fnd/fnd_reslen.h"

#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {

// Free has to be 0, because zeroing the manager is what marks its slots free.
enum : u8 { SLOT_FREE = 0, SLOT_LOADED = 1 };

// Starts from zeros, so a short member leaves its missing fields at 0 and a long one is cut to the
// record's size. A model the archive lacks also reads as zeros: its ids are then 0, not -1, which
// is why several callers compare with MemberCount first.
MapPropAttributes Record(const MapPropAnimationManager *m, u32 modelId) {
  MapPropAttributes r;
  std::memset(&r, 0, sizeof r);
  if (!m->attributeArchive || modelId >= VARC_GetFileCount(m->attributeArchive)) return r;
  const u32 size = VARC_GetMemberSize(m->attributeArchive, modelId);
  if (size) VARC_ReadFromMember(m->attributeArchive, modelId, 0, size < sizeof r ? size : (u32)sizeof r, &r);
  return r;
}

// Answers 0 for a missing manager or archive, so that every model id fails the callers' range
// check.
u32 MemberCount(const MapPropAnimationManager *m) {
  return m && m->attributeArchive ? VARC_GetFileCount(m->attributeArchive) : 0;
}

// The record's id at the index; -1 past the four.
s32 IdAt(const MapPropAttributes &r, u32 index) {
  if (index < PROP_ANIMATIONS_A_MODEL) return r.animationIds[index];
  QJX_AssertFail();
  return -1;
}

// The state is tested along with the id because MapPropAnimationManager_UnloadAllAnimations leaves
// old ids in free slots.
MapPropAnimationData *SlotOf(MapPropAnimationManager *m, s32 id) {
  for (MapPropAnimationData &s : m->slots)
    if (s.state == SLOT_LOADED && s.animationId == id) return &s;
  return nullptr;
}

// Attach unless this pair of animation and object is registered already.
bool PlayOnceAccepts(MapPropAnimationManager *m, QVS_G3dRenderObj *obj, MapPropAnimation *animation, s32 id) {
  // The table keeps just the low byte of an id, so the comparison narrows it the same way: 300 is
  // stored and compared as 44.
  for (const MapPropPlayOnce &e : m->playOnce)
    if (e.inUse && e.animationId == (u8)id && e.renderObj == obj) return false;
  // With no free entry left the pair goes unregistered, but the answer is still true and the
  // animation is attached.
  for (MapPropPlayOnce &e : m->playOnce) {
    if (e.inUse) continue;
    e = {1, obj, animation, (u8)id};
    break;
  }
  return true;
}

// Records marked play-once pass through the registry, so one object does not receive the same
// animation twice; others are attached on each call.
void Attach(MapPropAnimationManager *m, const MapPropAttributes &r, QVS_G3dRenderObj *obj, MapPropAnimationData *s) {
  if (!r.playOnce || PlayOnceAccepts(m, obj, s->animation, s->animationId))
    MapPropAnimation_AddToRenderObj(obj, s->animation);
}

// A free slot loaded with animation `id`; none when the table is full or
// the archive lacks the member.
MapPropAnimationData *LoadSlot(MapPropAnimationManager *m, s32 id, s32 loopCount, s32 paused, s32 reverse,
                               u32 slotModelId, G3dModel *model, G3dTextureBlock *texture) {
  MapPropAnimationData *slot = nullptr;
  for (MapPropAnimationData &s : m->slots)
    if (!slot && s.state == SLOT_FREE) slot = &s;
  // All refusals come before anything is allocated, so there is nothing to undo here.
  if (!slot || id < 0 || !m->animationArchive || (u32)id >= VARC_GetFileCount(m->animationArchive)) {
    QJX_AssertFail();
    return nullptr;
  }
  // The animation comes from the block's pool and goes back through ov01_0220431C, not through the
  // heap.
  MapPropAnimation *animation = ov01_022042FC(m->block);
  if (!animation) return nullptr;
  MapPropAnimation_Init(animation, loopCount, paused, reverse);
  void *file = VARC_AllocAndReadWholeMember(m->animationArchive, (u32)id, HEAP_FIELD_MAP);
  if (!file) {
    QJX_AssertFail();
    // The slot has not been written yet, so returning the animation to the block is enough to undo
    // this attempt.
    ov01_0220431C(m->block, animation);
    return nullptr;
  }
  // The member's length is recorded with the file before the animation is set up from it.
  QVS_ResSetLength(file, VARC_GetMemberSize(m->animationArchive, (u32)id), nullptr);
  ov01_02204470(&m->block->allocator, animation, file, model, texture);
  *slot = {animation, SLOT_LOADED, id, slotModelId};
  MapPropAnimation_GoToFirstFrame(animation);
  return slot;
}

// Reverses LoadSlot: first what was set up for the animation is released, then the animation
// itself returns to the block, and finally the slot is cleared and so free again.
void UnloadSlot(MapPropAnimationManager *m, MapPropAnimationData *s) {
  if (!s) {
    QJX_AssertFail();
    return;
  }
  if (s->state == SLOT_LOADED && s->animation) {
    ov01_02204500(m->block, s->animation);
    ov01_0220431C(m->block, s->animation);
  }
  *s = {};
}

MapPropAnimationData *LoadForOneShot(MapPropAnimationManager *m, u32 modelId, u32 index, s32 loopCount, u32 slotModel,
                                     s32 reverse, s32 paused, BOOL deferred, G3dModel *model, G3dTextureBlock *tex) {
  if (modelId >= MemberCount(m)) return nullptr;
  const MapPropAttributes r = Record(m, modelId);
  const s32 id = IdAt(r, index);
  // The record has to agree with the caller about deferred loading. The flag is compared for
  // equality, so `deferred` must be exactly TRUE or FALSE.
  if (id == -1 || MapPropAnimation_CheckDeferredLoadingFlag(r.flags) != deferred) return nullptr;
  // A model id of 0 skips this test. Otherwise a slot already loaded for that model raises the
  // engine's check.
  if (slotModel)
    for (const MapPropAnimationData &s : m->slots)
      if (s.state == SLOT_LOADED && s.modelId == slotModel) QJX_AssertFail();
  return LoadSlot(m, id, loopCount, paused, reverse, slotModel, model, tex);
}

MapPropOneShotAnimation *Entry(MapPropOneShotAnimationManager *m, u8 tag) {
  // Tag 0 marks a free entry, so looking it up would find an unused one.
  if (!m || tag == 0) {
    QJX_AssertFail();
    return nullptr;
  }
  for (MapPropOneShotAnimation &e : m->entries)
    if (e.tag == tag) return &e;
  QJX_AssertFail();
  return nullptr;
}

void Switch(MapPropOneShotAnimation *e, u32 index) {
  // Refused before anything is detached, so the objects keep the animation they have.
  if (index >= e->count || !e->animations[index]) {
    QJX_AssertFail();
    return;
  }
  // Objects may leave gaps in the array, hence the null test. The old animation is detached before
  // the new one is attached, and `current` changes after the loop because every object still needs
  // the old value.
  for (QVS_G3dRenderObj *obj : e->renderObjs) {
    if (!obj) continue;
    if (e->current) MapPropAnimation_RemoveFromRenderObj(obj, e->current->animation);
    MapPropAnimation_AddToRenderObj(obj, e->animations[index]->animation);
  }
  e->current = e->animations[index];
}

} // namespace

// The by-time value is a whole value of its own, not a set of bits, so it is tested before bit 0
// is read.
BOOL MapPropAnimation_CheckDeferredLoadingFlag(u8 flags) { return flags == PROP_ANIMATIONS_BY_TIME ? FALSE : flags & 1; }

BOOL MapPropAnimation_CheckDeferredAddToRenderObjFlag(u8 flags) {
  // By-time records count as deferred, so that the loading loop in ov01_021E8F3C does not attach
  // all of their animations at once.
  return flags == PROP_ANIMATIONS_BY_TIME || (flags & 2) ? TRUE : FALSE;
}

// The attribute archive stays the caller's, while the animation archive is opened here and closed
// in MapPropAnimationManager_Free. The block holds one animation for each slot.
MapPropAnimationManager *MapPropAnimationManager_Init(VARC *attributeArchive, MapPropAnimationList *list) {
  auto *m = static_cast<MapPropAnimationManager *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapPropAnimationManager)));
  std::memset(m, 0, sizeof *m);
  m->attributeArchive = attributeArchive;
  m->animationArchive = VARC_New(PROP_ANIMATION_ARCHIVE, HEAP_FIELD_MAP);
  m->block = ov01_022041D8(list, HEAP_FIELD_MAP, PROP_ANIMATION_SLOTS);
  return m;
}

// Loads the animations a model needs from the start. The record comes from the caller's bytes
// instead of the archive; records with deferred loading are left to
// MapPropOneShotAnimationManager_LoadPropAnimations.
void ov01_021E8F3C(u32 modelId, G3dModel *model, QVS_G3dRenderObj *renderObj, G3dTextureBlock *texture,
                   const u8 *attributes, MapPropAnimationManager *m, TimeOfDayAnimSwitcher *timeOfDay) {
  if (!m || modelId >= MemberCount(m)) return;
  MapPropAttributes r;
  std::memcpy(&r, attributes, sizeof r);
  if (!r.hasAnimations) return;
  MapPropAnimation *byTime[PROP_ANIMATIONS_A_MODEL] = {};
  for (u32 i = 0; i < PROP_ANIMATIONS_A_MODEL; i++) {
    const s32 id = r.animationIds[i];
    // The first -1 ends the list. The deferred flag is the same for every index, so such a record
    // stops at the first pass.
    if (id == -1 || MapPropAnimation_CheckDeferredLoadingFlag(r.flags)) break;
    // Play-once animations get one loop and start paused; the others get a loop count of -1 and
    // run at once.
    MapPropAnimationData *s = LoadSlot(m, id, r.playOnce ? 1 : -1, r.playOnce ? 1 : 0, 0, 0, model, texture);
    // A failed load skips this index but not the rest, leaving its by-time entry null.
    if (!s) continue;
    if (!MapPropAnimation_CheckDeferredAddToRenderObjFlag(r.flags)) Attach(m, r, renderObj, s);
    if (r.flags == PROP_ANIMATIONS_BY_TIME) byTime[i] = s->animation;
  }
  if (r.flags != PROP_ANIMATIONS_BY_TIME || !timeOfDay) return;
  // Attaches the animation for the present time right away, then hands the whole set to the
  // switcher together with the object.
  const u32 now = ov01_02204834(timeOfDay);
  if (now < PROP_ANIMATIONS_A_MODEL) MapPropAnimation_AddToRenderObj(renderObj, byTime[now]);
  ov01_0220476C(timeOfDay, renderObj, byTime, PROP_ANIMATIONS_A_MODEL);
}

// Attaches an animation that is already loaded; it loads nothing itself. TRUE means the record
// matched and a slot was found, even when Attach declined a play-once pair already registered.
BOOL MapPropAnimationManager_AddAnimationToRenderObj(u32 modelId, u32 index, BOOL deferred, QVS_G3dRenderObj *renderObj,
                                                     MapPropAnimationManager *m) {
  if (!m) {
    QJX_AssertFail();
    return FALSE;
  }
  if (modelId >= MemberCount(m)) return FALSE;
  const MapPropAttributes r = Record(m, modelId);
  const s32 id = IdAt(r, index);
  // Equality again: the caller names the kind of record it expects, and the other kind is refused.
  if (id == -1 || MapPropAnimation_CheckDeferredAddToRenderObjFlag(r.flags) != deferred) return FALSE;
  MapPropAnimationData *s = SlotOf(m, id);
  if (!s) return FALSE;
  Attach(m, r, renderObj, s);
  return TRUE;
}

void MapPropAnimationManager_RemoveAnimationFromRenderObj(MapPropAnimationManager *m, QVS_G3dRenderObj *renderObj,
                                                          u32 modelId, u32 index) {
  // An animation that is not loaded has no slot, and the call then changes nothing.
  if (MapPropAnimationData *s = SlotOf(m, IdAt(Record(m, modelId), index)))
    MapPropAnimation_RemoveFromRenderObj(renderObj, s->animation);
}

// Unlike SlotOf, a miss raises the engine's check, so call it for animations known to be loaded.
MapPropAnimationData *MapPropAnimationManager_GetAnimationData(u32 modelId, u32 index, MapPropAnimationManager *m) {
  const s32 id = IdAt(Record(m, modelId), index);
  for (MapPropAnimationData &s : m->slots) {
    if (s.animationId != id) continue;
    if (s.state == SLOT_LOADED) return &s;
    break;
  }
  QJX_AssertFail();
  return nullptr;
}

u32 MapPropAnimationManager_GetPropAnimationCount(MapPropAnimationManager *m, u32 modelId) {
  const MapPropAttributes r = Record(m, modelId);
  // Needed before counting: a zeroed record has ids of 0, which would otherwise count as four
  // animations.
  if (!r.hasAnimations) return 0;
  // Counts up to the first -1, so ids 7, 9, -1, -1 give 2.
  u32 n = 0;
  while (n < PROP_ANIMATIONS_A_MODEL && r.animationIds[n] != -1) n++;
  return n;
}

u16 MapPropAnimationManager_GetAnimListVARCFileCount(MapPropAnimationManager *m) { return (u16)MemberCount(m); }

// Forgets the slots without returning animations to the block, as UnloadSlot would. Pointers to
// the slots stay valid, but their animation is null.
void MapPropAnimationManager_UnloadAllAnimations(MapPropAnimationManager *m) {
  if (!m) return;
  for (MapPropAnimationData &s : m->slots) {
    if (s.state == SLOT_FREE) continue;
    s.animation = nullptr;
    s.state = SLOT_FREE, s.modelId = 0;
  }
}

void MapPropAnimationManager_Free(MapPropAnimationManager *m) {
  if (!m) return;
  if (m->animationArchive) VARC_Delete(m->animationArchive);
  Heap_Free(m);
}

// This and the calls below pass the slot's animation on unchecked, so the slot must still be
// loaded.
void MapPropAnimationData_SetAnimationPaused(MapPropAnimationData *d, s32 paused) {
  MapPropAnimation_SetPaused(d->animation, paused);
}
void MapPropAnimationData_GoToFirstAnimationFrame(MapPropAnimationData *d) { MapPropAnimation_GoToFirstFrame(d->animation); }
void MapPropAnimationData_GoToLastAnimationFrame(MapPropAnimationData *d) { MapPropAnimation_GoToLastFrame(d->animation); }
void MapPropAnimationData_SetAnimationLoopCount(MapPropAnimationData *d, s32 loopCount) {
  MapPropAnimation_SetLoopCount(d->animation, loopCount);
}
BOOL MapPropAnimationData_IsAnimationLoopFinished(MapPropAnimationData *d) {
  return MapPropAnimation_IsLoopFinished(d->animation);
}

MapPropOneShotAnimationManager *MapPropOneShotAnimationManager_New(void) {
  auto *m = static_cast<MapPropOneShotAnimationManager *>(
      Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapPropOneShotAnimationManager)));
  if (m) std::memset(m, 0, sizeof *m);
  return m;
}

// Takes the address of the caller's pointer in order to null it. Loaded animations are not
// unloaded here; MapPropOneShotAnimationManager_UnloadAnimation does that for each tag and should
// run first.
void MapPropOneShotAnimationManager_Free(MapPropOneShotAnimationManager **m) {
  if (*m) Heap_Free(*m);
  *m = nullptr;
}

// Claims an entry under `tag` and loads up to four deferred animations of the model into it,
// paused. The entry is returned even if some failed to load; those places stay null and Switch
// refuses them.
MapPropOneShotAnimation *MapPropOneShotAnimationManager_LoadPropAnimations(
    MapPropAnimationManager *animations, MapPropOneShotAnimationManager *m, u8 tag, u32 modelId,
    QVS_G3dRenderObj *renderObj, G3dModel *model, G3dTextureBlock *texture, u32 count, u8 loopCount, BOOL reverse) {
  if (tag == 0) {
    QJX_AssertFail();
    return nullptr;
  }
  MapPropOneShotAnimation *e = nullptr;
  // Takes the lowest free entry. Whether the tag is already in use is not checked, and Entry
  // returns the first match, so tags should be unique.
  for (MapPropOneShotAnimation &entry : m->entries)
    if (!e && entry.tag == 0) e = &entry;
  if (!e) {
    QJX_AssertFail();
    return nullptr;
  }
  e->tag = tag, e->marker = 0;
  if (count > PROP_ANIMATIONS_A_MODEL) {
    QJX_AssertFail();
    count = PROP_ANIMATIONS_A_MODEL;
  }
  // The object is optional here; more can be added through
  // MapPropOneShotAnimationManager_SetAnimationRenderObj.
  if (renderObj) e->renderObjs[0] = renderObj;
  e->count = count;
  if (loopCount == 0) {
    QJX_AssertFail();
    loopCount = 1;
  }
  for (u32 i = 0; i < count; i++) {
    // The arguments 0 and 1 mean no model check and a paused start, so the animation waits on its
    // first frame until it is played.
    e->animations[i] = LoadForOneShot(animations, modelId, i, loopCount, 0, reverse, 1, TRUE, model, texture);
    if (!e->animations[i]) QJX_AssertFail();
  }
  e->modelId = modelId;
  return e;
}

void MapPropOneShotAnimationManager_SetAnimationRenderObj(MapPropOneShotAnimationManager *m, u8 tag, u32 index,
                                                          QVS_G3dRenderObj *renderObj) {
  MapPropOneShotAnimation *e = Entry(m, tag);
  if (!e) return;
  // A place already taken is refused, not replaced. The object gets its animation at the next
  // Switch, not here.
  if (index >= PROP_ONE_SHOT_OBJECTS || e->renderObjs[index]) {
    QJX_AssertFail();
    return;
  }
  e->renderObjs[index] = renderObj;
}

void MapPropOneShotAnimationManager_PlayAnimation(MapPropOneShotAnimationManager *m, u8 tag, u32 index) {
  // Sound effect 0 stands for silence.
  MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(m, tag, index, 0);
}

void MapPropOneShotAnimationManager_PlayAnimationWithSoundEffect(MapPropOneShotAnimationManager *m, u8 tag, u32 index,
                                                                 u16 soundEffect) {
  MapPropOneShotAnimation *e = Entry(m, tag);
  if (!e) return;
  Switch(e, index);
  if (soundEffect) PlaySE(soundEffect);
  // Animations are loaded paused, so this is what starts them. Switching does not rewind, so an
  // animation played again goes on from where it stands.
  if (e->current) MapPropAnimation_SetPaused(e->current->animation, 0);
}

BOOL MapPropOneShotAnimationManager_IsAnimationLoopFinished(MapPropOneShotAnimationManager *m, u8 tag) {
  MapPropOneShotAnimation *e = Entry(m, tag);
  if (!e || !e->current) {
    QJX_AssertFail();
    // Answers finished when nothing is playing, so a caller waiting for the end is not held
    // forever.
    return TRUE;
  }
  return MapPropAnimation_IsLoopFinished(e->current->animation);
}

u32 MapPropOneShotAnimationManager_GetAnimationMapPropModelID(MapPropOneShotAnimationManager *m, u8 tag) {
  const MapPropOneShotAnimation *e = Entry(m, tag);
  return e ? e->modelId : 0;
}

void MapPropOneShotAnimationManager_UnloadAnimation(MapPropAnimationManager *animations,
                                                    MapPropOneShotAnimationManager *m, u8 tag) {
  MapPropOneShotAnimation *e = Entry(m, tag);
  if (!e) return;
  // Objects let go of the animation before its slot is unloaded, since unloading gives its memory
  // back to the block.
  for (QVS_G3dRenderObj *obj : e->renderObjs)
    if (obj && e->current) MapPropAnimation_RemoveFromRenderObj(obj, e->current->animation);
  for (u32 i = 0; i < e->count; i++) UnloadSlot(animations, e->animations[i]);
  // Clearing the entry sets its tag to 0, which frees it for
  // MapPropOneShotAnimationManager_LoadPropAnimations.
  std::memset(e, 0, sizeof *e);
}

// Searches by itself instead of through Entry, so an unknown tag is ignored without raising the
// engine's check.
void ov01_021E90B0(MapPropOneShotAnimationManager *m, u8 tag, u8 value) {
  for (MapPropOneShotAnimation &e : m->entries)
    if (e.tag == tag) {
      e.marker = value;
      return;
    }
}

} // namespace QZ_NS
