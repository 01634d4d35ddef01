// Render objects are a stack: the area's shared ones go first and stay,
// the props' own ones above them come and go last in, first out. Prop
// animations live in blocks taken at set-up; every frame walks them all.
#include "e/field_3d_render_obj.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/heap.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// Per time of day 0-4, which of an entry's animations shows (from the ROM).
QZ_MACHDATA static u8 sTimeOfDayVisualState[5];
VAZ_ROM_TABLE("field_3d_render_obj_sTimeOfDayVisualState", sTimeOfDayVisualState, "u8")

namespace {

// One animation frame. Frame positions and frame counts share this unit, so the last frame of an
// animation is its count minus FRAME.
constexpr FX_fx32 FRAME = 4096;

// NO_SLOT marks a model without a shared render object in idMap. The map's entries are bytes, so a
// stack position has to stay below 255 to be told apart from it.
enum : u32 {
  NO_SLOT = 255,
  MAP_TEX_ARCHIVE = 140,
  TIMES_OF_DAY = 5,
};

// Gives null when the heap has no room, so callers check before they use the block.
void *Cleared(u32 heapId, u32 size) {
  void *block = Heap_Alloc(heapId, size);
  if (block) std::memset(block, 0, size);
  return block;
}

// A missing file, a file without a model set and an empty set all give null, so callers need a
// single test.
G3dModel *FirstModel(G3dRes *file) {
  G3dModelSet *set = file ? QVS_G3dGetMdlSet(file) : nullptr;
  return set && set->dict.numEntry ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
}

// Fills the slot at position inUse: with 3 in use it takes stack[3] and leaves 4 in use. CanTake
// has to pass first, since neither the position nor the model id is checked here. A model that is
// not loaded still takes a slot, with a zeroed render object.
QVS_G3dRenderObj *Take(Field3dRenderObjManager *m, u32 modelId) {
  Field3dRenderObjSlot *slot = m->stack[m->inUse];
  slot->model = FirstModel(m->modelFiles ? m->modelFiles[modelId] : nullptr);
  if (slot->model)
    QVS_G3dRenderObjInit(&slot->renderObj, slot->model);
  else
    std::memset(&slot->renderObj, 0, sizeof slot->renderObj);
  slot->modelId = modelId;
  m->inUse++;
  return &slot->renderObj;
}

// False, with one line, for an id past the map or a pool with no slot left.
bool CanTake(const Field3dRenderObjManager *m, u32 modelId) {
  if (modelId >= m->modelIdCount) {
    std::fprintf(stderr, "qzport: vaz: a render object for model %u, past the area's %u; none\n", modelId,
                 m->modelIdCount);
    return false;
  }
  // inUse is also the index of the next free stack entry, so once it equals the capacity there is
  // no entry to read.
  if (m->inUse >= m->capacity) {
    std::fprintf(stderr, "qzport: vaz: all %u render objects are taken; model %u gets none\n", m->capacity, modelId);
    return false;
  }
  return true;
}

// Needs a record with an animation object, which is why callers test anmObj beforehand.
FX_fx32 FrameCount(const MapPropAnimation *a) { return QVS_G3dAnmObjGetNumFrame(a->anmObj); }

// A paused animation still counts as running, so the frame step has to test the pause on its own.
bool Running(const MapPropAnimation *a) { return a->inUse && a->playing && a->anmObj; }

// Visits each record of each block, taken or not, so the function passed in has to filter with
// Running. A block whose arrays could not be allocated has capacity 0 and is passed over.
template <typename F>
static void EachRecord(MapPropAnimationList *list, F f) {
  for (MapPropAnimationBlock *b = list->first; b; b = b->next)
    for (u32 i = 0; i < b->capacity; i++) f(b, &b->records[i]);
}

} // namespace

// ---------------------------------------------------------------- render objects

Field3dRenderObjManager *Field3dRenderObjManager_New(u32 heapId, u32 modelIdCount, u32 capacity, G3dRes **models) {
  auto *m = (Field3dRenderObjManager *)Cleared(heapId, sizeof(Field3dRenderObjManager));
  if (!m) return nullptr;
  m->modelFiles = models, m->modelIdCount = modelIdCount, m->capacity = capacity;
  // A count of zero still asks for one element, so a null result means the heap failed and nothing
  // else.
  m->idMap = (u8 *)Heap_Alloc(heapId, modelIdCount ? modelIdCount : 1);
  m->slots = (Field3dRenderObjSlot *)Cleared(heapId, (u32)sizeof(Field3dRenderObjSlot) * (capacity ? capacity : 1));
  m->stack = (Field3dRenderObjSlot **)Heap_Alloc(heapId, (u32)sizeof(void *) * (capacity ? capacity : 1));
  // With an array missing the manager is still returned, but both limits are 0: every take and
  // lookup is then refused, and deletion frees the arrays that were obtained.
  if (!m->idMap || !m->slots || !m->stack) {
    QJX_AssertFail();
    m->capacity = 0, m->modelIdCount = 0;
    return m;
  }
  std::memset(m->idMap, NO_SLOT, modelIdCount);
  // Entries from inUse upward are the free slots. They start in array order and get shuffled as
  // objects are given back.
  for (u32 i = 0; i < capacity; i++) m->stack[i] = &m->slots[i];
  return m;
}

// Accepts null and a manager with missing arrays. The table of model files came from the caller
// and is left alone.
void Field3dRenderObjManager_Delete(Field3dRenderObjManager *m) {
  if (!m) return;
  for (void *block : {(void *)m->idMap, (void *)m->slots, (void *)m->stack})
    if (block) Heap_Free(block);
  Heap_Free(m);
}

// Makes a model's shared render object, which lookups by id then find and FreeRenderObj refuses.
// Shared objects must be taken before any unshared one: idMap holds a stack position, and giving
// back an object below it could overwrite that entry. With an unshared object at 0 and a shared
// one at 1, freeing the first would write its slot into stack[1].
QVS_G3dRenderObj *Field3dRenderObjManager_AllocRenderObj(Field3dRenderObjManager *m, u32 modelId) {
  if (!CanTake(m, modelId)) return nullptr;
  // Recorded before Take raises inUse, so it names the position Take is about to fill.
  m->idMap[modelId] = (u8)m->inUse;
  return Take(m, modelId);
}

// Finds shared objects alone. One that GetOrAllocRenderObjByID took for a single prop is not in
// idMap, so its model gives null here.
QVS_G3dRenderObj *Field3dObjectList_GetRenderObjectByID(Field3dRenderObjManager *m, u32 modelId) {
  if (modelId >= m->modelIdCount || m->idMap[modelId] == NO_SLOT) return nullptr;
  return &m->stack[m->idMap[modelId]]->renderObj;
}

// Returns the model's shared object if there is one, otherwise takes a fresh slot and leaves idMap
// as it is. Two calls for an unshared model therefore give two render objects, each to be given
// back with FreeRenderObj.
QVS_G3dRenderObj *Field3dRenderObjManager_GetOrAllocRenderObjByID(Field3dRenderObjManager *m, u32 modelId) {
  if (QVS_G3dRenderObj *shared = Field3dObjectList_GetRenderObjectByID(m, modelId)) return shared;
  return CanTake(m, modelId) ? Take(m, modelId) : nullptr;
}

// Puts an unshared slot back on the free part of the stack: with 5 in use it is written to
// stack[4] and is the next to be taken. FALSE means nothing changed, so a caller may pass a shared
// object and have it refused.
BOOL Field3dRenderObjManager_FreeRenderObj(Field3dRenderObjManager *m, QVS_G3dRenderObj *renderObj) {
  if (!renderObj || m->inUse == 0) return FALSE;
  // Only a render object of this pool goes back.
  const uintptr_t at = (uintptr_t)renderObj, first = (uintptr_t)m->slots;
  if (at < first || at >= first + sizeof(Field3dRenderObjSlot) * m->capacity ||
      (at - first) % sizeof(Field3dRenderObjSlot) != 0)
    return FALSE;
  // The cast relies on the render object being at the start of its slot, which is also what the
  // remainder test above requires.
  auto *slot = (Field3dRenderObjSlot *)renderObj;
  // A shared object's stack position must never move, because idMap points at it for as long as
  // the manager exists.
  if (slot->modelId < m->modelIdCount && m->idMap[slot->modelId] != NO_SLOT) return FALSE;
  m->stack[--m->inUse] = slot;
  return TRUE;
}

BOOL Field3dRenderObjManager_IsResFileHeaderLoadedByIndex(Field3dRenderObjManager *m, u32 modelId) {
  return m->modelFiles && modelId < m->modelIdCount && m->modelFiles[modelId] != nullptr;
}

// ---------------------------------------------------------------- prop animation lists

MapPropAnimationList *ov01_022041C4(u32 heapId) {
  return (MapPropAnimationList *)Cleared(heapId, sizeof(MapPropAnimationList));
}

// Appends a block of records with its own stack of free ones. If an array cannot be allocated the
// block is still linked, with capacity 0, so that ov01_02204278 releases what it did get while
// ov01_022042FC hands out nothing. Null comes back when the block itself could not be allocated,
// and the list is then unchanged.
MapPropAnimationBlock *ov01_022041D8(MapPropAnimationList *list, u32 heapId, u16 capacity) {
  auto *b = (MapPropAnimationBlock *)Cleared(heapId, sizeof(MapPropAnimationBlock));
  if (!b) return nullptr;
  b->records = (MapPropAnimation *)Cleared(heapId, (u32)sizeof(MapPropAnimation) * (capacity ? capacity : 1u));
  b->free = (MapPropAnimation **)Heap_Alloc(heapId, (u32)sizeof(void *) * (capacity ? capacity : 1u));
  if (!b->records || !b->free) {
    QJX_AssertFail();
  } else {
    b->capacity = capacity;
    for (u32 i = 0; i < capacity; i++) b->free[i] = &b->records[i];
  }
  HeapExp_FndInitAllocator(&b->allocator, heapId, 8);
  if (list->last)
    list->last->next = b;
  else
    list->head = list->first = b;
  list->last = b;
  list->blocks++;
  return b;
}

// Hands out free[taken]: with capacity 4 and 3 taken the last record goes out, and the next call
// gets null. The record does not count as in use until MapPropAnimation_Init has run on it.
MapPropAnimation *ov01_022042FC(MapPropAnimationBlock *b) {
  if (b->taken >= b->capacity) {
    QJX_AssertFail();
    return nullptr;
  }
  return b->free[b->taken++];
}

// Gives a record back to its block and frees its file. The animation object is merely forgotten
// here, so ov01_02204500 has to run first to release it.
void ov01_0220431C(MapPropAnimationBlock *b, MapPropAnimation *a) {
  if (b->taken == 0) {
    QJX_AssertFail();
    return;
  }
  b->taken--;
  if (a->file) Heap_Free(a->file);
  a->file = nullptr, a->anmObj = nullptr, a->inUse = 0;
  b->free[b->taken] = a;
}

void ov01_02204500(MapPropAnimationBlock *b, MapPropAnimation *a) {
  if (a->anmObj) QVS_G3dFreeAnmObj(&b->allocator, a->anmObj);
}

// Tears down the list with its blocks, files and animation objects. Render objects must not be
// drawn with these animations afterwards.
void ov01_02204278(MapPropAnimationList *list) {
  MapPropAnimationBlock *b = list->first;
  while (b) {
    for (u32 i = 0; i < b->capacity; i++) {
      MapPropAnimation *a = &b->records[i];
      if (!a->inUse) continue;
      // The animation object goes first, since the next call clears the pointer to it.
      ov01_02204500(b, a);
      ov01_0220431C(b, a);
    }
    // Read now, because the block that holds the link is freed below.
    MapPropAnimationBlock *next = b->next;
    for (void *block : {(void *)b->records, (void *)b->free})
      if (block) Heap_Free(block);
    Heap_Free(b);
    b = next;
  }
  Heap_Free(list);
}

// Binds the first animation in a file to a model. The file is stored on the record before anything
// can fail, so ov01_0220431C can free it later; a fresh record then keeps a null anmObj and is
// skipped by the frame step.
void ov01_02204470(FndAllocator *allocator, MapPropAnimation *a, void *file, G3dModel *model, G3dTextureBlock *tex) {
  void *anim = QVS_G3dGetAnmByIdx((const G3dRes *)file, 0);
  a->file = file;
  if (!anim) {
    QJX_AssertFail();
    return;
  }
  a->anmObj = QVS_G3dAllocAnmObj(allocator, anim, model);
  if (!a->anmObj) {
    QJX_AssertFail();
    return;
  }
  QVS_G3dAnmObjInit(a->anmObj, anim, model, tex);
}

// Sets the loop state and leaves the frame, file and animation object as they are. Setting inUse
// is what makes ov01_02204278 release the record at teardown.
void MapPropAnimation_Init(MapPropAnimation *a, s32 loopCount, s32 paused, s32 reverse) {
  a->loopsDone = 0, a->playing = 1, a->inUse = 1;
  a->loopCount = loopCount, a->paused = paused, a->reverse = reverse;
}

// Moves each running, unpaused animation on by one frame and stops it after its last loop. Call it
// once a frame, as the step has a fixed size.
void ov01_02204350(MapPropAnimationList *list) {
  EachRecord(list, [](MapPropAnimationBlock *, MapPropAnimation *a) {
    if (!Running(a) || a->paused) return;
    const FX_fx32 n = FrameCount(a);
    FX_fx32 &frame = a->anmObj->frame;
    // Frames go from 0 to n - FRAME. For three frames, forward play gives 0, 1, 2, 0 and reverse
    // play gives 2, 1, 0, 2.
    if (!a->reverse)
      frame = frame + FRAME >= n ? 0 : frame + FRAME;
    else
      frame = frame > 0 ? frame - FRAME : n - FRAME;
    // A loop count of -1 means no end, so nothing is counted and playing stays set.
    if (a->loopCount == -1) return;
    // A loop ends on reaching its last frame, not on wrapping, so the animation rests there. With
    // three frames and a loop count of 1, starting from 0, the second step lands on frame 2 and
    // clears playing.
    const bool atEnd = a->reverse ? frame == 0 : frame >= n - FRAME;
    if (!atEnd) return;
    if (a->loopsDone + 1 < a->loopCount)
      a->loopsDone++;
    else
      a->playing = 0;
  });
}

void ov01_022043D8(MapPropAnimationList *list) {
  EachRecord(list, [](MapPropAnimationBlock *, MapPropAnimation *a) {
    if (Running(a)) a->paused = 1;
  });
}

void ov01_02204424(MapPropAnimationList *list) {
  // Running ignores the pause, so paused animations are sent back to their first frame as well.
  EachRecord(list, [](MapPropAnimationBlock *, MapPropAnimation *a) {
    if (Running(a)) MapPropAnimation_GoToFirstFrame(a);
  });
}

// First is meant in the direction of play: for a reverse animation of three frames it is frame 2,
// not frame 0.
void MapPropAnimation_GoToFirstFrame(MapPropAnimation *a) {
  if (a->anmObj) a->anmObj->frame = a->reverse ? FrameCount(a) - FRAME : 0;
}

void MapPropAnimation_GoToLastFrame(MapPropAnimation *a) {
  if (a->anmObj) a->anmObj->frame = a->reverse ? 0 : FrameCount(a) - FRAME;
}

void MapPropAnimation_AddToRenderObj(QVS_G3dRenderObj *renderObj, MapPropAnimation *a) {
  if (renderObj && a && a->anmObj) QVS_G3dRenderObjAddAnmObj(renderObj, a->anmObj);
}

// TRUE means the render object had at least one animation of some kind and the removal was asked
// for. It does not prove that this one was attached.
BOOL MapPropAnimation_RemoveFromRenderObj(QVS_G3dRenderObj *renderObj, MapPropAnimation *a) {
  if (!a || !a->anmObj || !renderObj) return FALSE;
  if (!renderObj->anmMat && !renderObj->anmJnt && !renderObj->anmVis) return FALSE;
  QVS_G3dRenderObjRemoveAnmObj(renderObj, a->anmObj);
  return TRUE;
}

void MapPropAnimation_SetPaused(MapPropAnimation *a, s32 paused) { a->paused = paused; }
void MapPropAnimation_SetLoopCount(MapPropAnimation *a, s32 loopCount) { a->loopCount = loopCount; }
s32 MapPropAnimation_GetLoopCount(const MapPropAnimation *a) { return a->loopCount; }
// A cleared record that was never started also reads as finished, because its playing field is 0.
BOOL MapPropAnimation_IsLoopFinished(const MapPropAnimation *a) { return a->playing == 0; }

// ---------------------------------------------------------------- the area's map-texture animation

// A texture-SRT animation made for no model: one map entry per material of
// the animation, so it drives whatever block model it is attached to by
// material index.
static void LoadModelless(MapPropAnimationBlock *b, MapPropAnimation *a, void *file) {
  u8 *anim = (u8 *)QVS_G3dGetAnmByIdx((const G3dRes *)file, 0);
  if (!anim) {
    QJX_AssertFail();
    return;
  }
  const u32 materials = anim[9];
  // Two bytes a material, counted from where mapData starts. With few materials the struct's own
  // size can be larger, and the larger of the two is used.
  u32 size = (u32)offsetof(QVS_G3dAnmObj, mapData) + 2 * materials;
  if (size < sizeof(QVS_G3dAnmObj)) size = sizeof(QVS_G3dAnmObj);
  // Taken from the block's allocator because ov01_02204500 gives it back through that same
  // allocator.
  auto *obj = (QVS_G3dAnmObj *)QVS_FndAllocFromAllocator(&b->allocator, size);
  if (!obj) {
    QJX_AssertFail();
    return;
  }
  obj->frame = 0, obj->ratio = FRAME, obj->resAnm = anim;
  obj->funcAnm = (QVS_G3dFuncAnm)QVS_G3dFuncAnmMatVsBtaDefault;
  obj->next = nullptr, obj->resTex = nullptr, obj->priority = 127, obj->numMapData = (u8)materials;
  // Entry i points at material i and carries the flag that says it exists, so three materials give
  // targets 0, 1 and 2.
  for (u32 i = 0; i < materials; i++) obj->mapData[i] = (u16)(i | QVS_G3DANMOBJ_MAPDATA_EXIST);
  a->anmObj = obj;
}

// The one-record block joins the caller's list, so the list's frame step and teardown cover it
// too. The holder is a separate block that ov01_02204634 frees.
AreaMapTexAnimation *ov01_0220460C(MapPropAnimationList *list) {
  auto *holder = (AreaMapTexAnimation *)Cleared(HEAP_FIELD_MAP, sizeof(AreaMapTexAnimation));
  if (!holder) return nullptr;
  holder->block = ov01_022041D8(list, HEAP_FIELD_MAP, 1);
  if (holder->block) holder->block->load = LoadModelless;
  return holder;
}

// Loads the animation to run forward without end. The block has a single record, so a second call
// gets none and leaves the first animation loaded.
void ov01_0220463C(AreaMapTexAnimation *holder, u32 animationId) {
  MapPropAnimation *a = holder->block ? ov01_022042FC(holder->block) : nullptr;
  if (!a) return;
  MapPropAnimation_Init(a, -1, 0, 0);
  void *file = AllocAndReadWholeVarcMemberByIdPair(MAP_TEX_ARCHIVE, animationId, HEAP_FIELD_MAP);
  if (file && holder->block->load) holder->block->load(holder->block, a, file);
  // The loader does not store the file, so it is kept here, even after a failed load, for
  // ov01_0220431C to free.
  a->file = file;
  holder->loaded = a;
}

void ov01_02204678(AreaMapTexAnimation *holder, QVS_G3dRenderObj *renderObj) {
  if (holder->loaded) MapPropAnimation_AddToRenderObj(renderObj, holder->loaded);
}

BOOL ov01_02204688(AreaMapTexAnimation *holder, QVS_G3dRenderObj *renderObj) {
  return MapPropAnimation_RemoveFromRenderObj(renderObj, holder->loaded);
}

// Counts records taken, so it gives 1 after ov01_0220463C even if the file could not be read.
u32 ov01_02204698(AreaMapTexAnimation *holder) { return holder->block ? holder->block->taken : 0; }

// Frees the holder alone. The block and its animation belong to the list and go with it.
void ov01_02204634(AreaMapTexAnimation *holder) {
  if (holder) Heap_Free(holder);
}

// ---------------------------------------------------------------- the time-of-day switcher

TimeOfDayAnimSwitcher *ov01_02204744(u32 heapId) {
  auto *s = (TimeOfDayAnimSwitcher *)Cleared(heapId, sizeof(TimeOfDayAnimSwitcher));
  // Starting from the current time means ov01_022047DC does nothing until the time changes, so the
  // caller attaches the first animation itself; ov01_02204834 gives its index.
  if (s) s->timeOfDay = QJX_RTC_GetTimeOfDay();
  return s;
}

// Registers a render object with up to four animations, one of which shows at a time. Four entries
// fit, and a fifth is refused. The pointers are copied but not the records, so both the animations
// and the render object have to outlive their use here.
void ov01_0220476C(TimeOfDayAnimSwitcher *s, QVS_G3dRenderObj *renderObj, MapPropAnimation **animations, u32 count) {
  if (s->entries > 3) {
    QJX_AssertFail();
    return;
  }
  TimeOfDayAnimEntry &e = s->entry[s->entries];
  if (e.used) QJX_AssertFail();
  if (count > 4) {
    QJX_AssertFail();
    count = 4;
  }
  e = {};
  e.used = 1, e.count = (s32)count, e.renderObj = renderObj;
  for (u32 i = 0; i < count; i++) e.animations[i] = animations[i];
  s->entries++;
}

// An index past the entry's count gives null, which adding and removing both accept: with 2
// animations and a table value of 2, nothing shows. A time outside the table uses index 0.
static MapPropAnimation *Visible(const TimeOfDayAnimEntry &e, u32 timeOfDay) {
  const u32 index = timeOfDay < TIMES_OF_DAY ? sTimeOfDayVisualState[timeOfDay] : 0;
  return index < (u32)e.count ? e.animations[index] : nullptr;
}

u32 ov01_02204834(TimeOfDayAnimSwitcher *s) {
  return s->timeOfDay < TIMES_OF_DAY ? sTimeOfDayVisualState[s->timeOfDay] : 0;
}

void ov01_022047DC(TimeOfDayAnimSwitcher *s) {
  const u32 now = QJX_RTC_GetTimeOfDay();
  if (now == s->timeOfDay) return;
  // Kept so that the animation now attached can be looked up and removed before the new one is
  // added. If both times share a table value, the same animation is taken off and put back.
  const u32 before = s->timeOfDay;
  s->timeOfDay = now;
  for (const TimeOfDayAnimEntry &e : s->entry) {
    if (!e.used) continue;
    MapPropAnimation_RemoveFromRenderObj(e.renderObj, Visible(e, before));
    MapPropAnimation_AddToRenderObj(e.renderObj, Visible(e, now));
  }
}

void ov01_02204764(TimeOfDayAnimSwitcher *s) {
  if (s) Heap_Free(s);
}

} // namespace QZ_NS
