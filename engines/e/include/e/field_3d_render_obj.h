// The field map's pool of prop render objects (one shared per area model,
// the rest taken and given back by the map props), the blocks of prop
// animations advanced every frame, the area's map-texture animation and
// the render objects whose animation follows the time of day.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

// Hands out render objects to map props and keeps the animations that play on them. A render
// object comes from a fixed pool of slots, taken and given back through a stack of pointers, while
// a byte map leads from a model id to its shared slot. Animation records come from blocks chained
// into a list, each block with its own stack of free records. The area texture animation and the
// time-of-day switcher only point at such records, so a record must stay in its block for as long
// as either still refers to it.
struct Field3dRenderObjSlot {
  QVS_G3dRenderObj renderObj;
  G3dModel *model;
  u32 modelId;
};

struct Field3dRenderObjManager {
  u32 inUse;
  G3dRes **modelFiles;
  // One byte holds the slot number and 255 means none, so only slots 0 to 254 can be named here,
  // whatever the capacity.
  u8 *idMap;  // per model id: its shared slot, 255 for none
  Field3dRenderObjSlot *slots;
  // Only these pointers are reordered when slots come and go, so the slots stay in place and
  // render object addresses already handed out remain good. With capacity 4 and inUse 3, stack[3]
  // is the one free entry.
  Field3dRenderObjSlot **stack;  // below inUse: taken
  u32 modelIdCount;
  u32 capacity;
};

Field3dRenderObjManager *Field3dRenderObjManager_New(u32 heapId, u32 modelIdCount, u32 capacity, G3dRes **models);
void Field3dRenderObjManager_Delete(Field3dRenderObjManager *manager);
// None once every slot is taken.
QVS_G3dRenderObj *Field3dRenderObjManager_AllocRenderObj(Field3dRenderObjManager *manager, u32 modelId);
QVS_G3dRenderObj *Field3dRenderObjManager_GetOrAllocRenderObjByID(Field3dRenderObjManager *manager, u32 modelId);
QVS_G3dRenderObj *Field3dObjectList_GetRenderObjectByID(Field3dRenderObjManager *manager, u32 modelId);
BOOL Field3dRenderObjManager_FreeRenderObj(Field3dRenderObjManager *manager, QVS_G3dRenderObj *renderObj);
BOOL Field3dRenderObjManager_IsResFileHeaderLoadedByIndex(Field3dRenderObjManager *manager, u32 modelId);

struct MapPropAnimation {
  QVS_G3dAnmObj *anmObj;
  void *file;
  s32 loopCount;  // -1 forever
  s32 paused;
  s32 reverse;
  s32 inUse;
  s32 loopsDone;
  s32 playing;
};

// Declared ahead because the load callback names the block and the block in turn stores the
// callback.
struct MapPropAnimationBlock;
typedef void (*MapPropAnimationLoad)(MapPropAnimationBlock *block, MapPropAnimation *animation, void *file);

struct MapPropAnimationBlock {
  FndAllocator allocator;
  MapPropAnimationLoad load;
  MapPropAnimation *records;
  // With capacity 8 and taken 3, free[3] to free[7] can still be had; at taken 8 the block is
  // full.
  MapPropAnimation **free;  // from `taken` up: free
  u16 capacity;
  u16 taken;
  MapPropAnimationBlock *next;
};

struct MapPropAnimationList {
  MapPropAnimationBlock *head;
  MapPropAnimationBlock *first;
  MapPropAnimationBlock *last;
  u32 blocks;
};

struct AreaMapTexAnimation {
  MapPropAnimationBlock *block;
  MapPropAnimation *loaded;
};

struct TimeOfDayAnimEntry {
  s32 used;
  s32 count;
  // Room for four, so count must stay within 0 to 4; pointers from count up carry no meaning.
  MapPropAnimation *animations[4];
  QVS_G3dRenderObj *renderObj;
};

struct TimeOfDayAnimSwitcher {
  u32 timeOfDay;
  u32 entries;
  TimeOfDayAnimEntry entry[4];
};

MapPropAnimationList *ov01_022041C4(u32 heapId);
MapPropAnimationBlock *ov01_022041D8(MapPropAnimationList *list, u32 heapId, u16 capacity);
MapPropAnimation *ov01_022042FC(MapPropAnimationBlock *block);
void ov01_0220431C(MapPropAnimationBlock *block, MapPropAnimation *animation);
void ov01_02204500(MapPropAnimationBlock *block, MapPropAnimation *animation);
void ov01_02204278(MapPropAnimationList *list);
void ov01_02204470(FndAllocator *allocator, MapPropAnimation *animation, void *file, G3dModel *model,
                   G3dTextureBlock *tex);
// Three s32 in a row: the compiler will not notice paused and reverse being swapped.
void MapPropAnimation_Init(MapPropAnimation *animation, s32 loopCount, s32 paused, s32 reverse);
void ov01_02204350(MapPropAnimationList *list);
void ov01_022043D8(MapPropAnimationList *list);
void ov01_02204424(MapPropAnimationList *list);
void MapPropAnimation_GoToFirstFrame(MapPropAnimation *animation);
void MapPropAnimation_GoToLastFrame(MapPropAnimation *animation);
void MapPropAnimation_AddToRenderObj(QVS_G3dRenderObj *renderObj, MapPropAnimation *animation);
BOOL MapPropAnimation_RemoveFromRenderObj(QVS_G3dRenderObj *renderObj, MapPropAnimation *animation);
void MapPropAnimation_SetPaused(MapPropAnimation *animation, s32 paused);
void MapPropAnimation_SetLoopCount(MapPropAnimation *animation, s32 loopCount);
s32 MapPropAnimation_GetLoopCount(const MapPropAnimation *animation);
BOOL MapPropAnimation_IsLoopFinished(const MapPropAnimation *animation);

AreaMapTexAnimation *ov01_0220460C(MapPropAnimationList *list);
void ov01_0220463C(AreaMapTexAnimation *holder, u32 animationId);
void ov01_02204678(AreaMapTexAnimation *holder, QVS_G3dRenderObj *renderObj);
BOOL ov01_02204688(AreaMapTexAnimation *holder, QVS_G3dRenderObj *renderObj);
u32 ov01_02204698(AreaMapTexAnimation *holder);
void ov01_02204634(AreaMapTexAnimation *holder);

TimeOfDayAnimSwitcher *ov01_02204744(u32 heapId);
// The pointers go into one entry, which has room for four, so count must not exceed 4.
void ov01_0220476C(TimeOfDayAnimSwitcher *switcher, QVS_G3dRenderObj *renderObj, MapPropAnimation **animations,
                   u32 count);
u32 ov01_02204834(TimeOfDayAnimSwitcher *switcher);
void ov01_022047DC(TimeOfDayAnimSwitcher *switcher);
void ov01_02204764(TimeOfDayAnimSwitcher *switcher);

} // namespace QZ_NS
