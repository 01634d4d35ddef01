// The map object textures' loader and the graphics change behind a frozen
// copy of the old billboard.
#include "f/map_object_gfx_loader.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/billboard.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/map_object_gfx_resources.h"
#include "f/map_object_reflection.h"
#include "f/map_object_renderer.h"
#include "f/resource_collection.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/tile_behavior.h"
#include "f/varc.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

namespace {

constexpr u32 VBLANK_PRIORITY = 255;

void LoadQueued(SysTask *, void *param) {
  auto *loader = (MapObjectGraphicsLoader *)param;
  MapObjectRenderResources *r = loader->resources;
  // The load count isn't reset on this path, so loads already counted still weigh on the budget at
  // the next run.
  if (BillboardList_IsRedrawing(r->billboards)) return;
  // loadsThisFrame also counts loads made outside the queue. With a budget of 2 and one such load,
  // a single queued entry is read in this run.
  for (s16 i = 0; i < loader->entryCount && loader->loadsThisFrame < loader->loadBudget; i++) {
    MapObjectGfxQueuedLoad &entry = loader->queue[i];
    if (!entry.textures) continue;
    const u32 id = entry.graphicsID, member = entry.member;
    const BOOL dynamic = entry.dynamic != 0;
    // The values were copied out above so that the entry can be emptied before the add; queue
    // lookups made from then on no longer find this id.
    entry = {0, MAP_OBJ_GFX_EMPTY, 0, nullptr};
    // A failed add still counts: the member was read.
    if (!MapObjectGfx_AddTexture(r, ov5_021ECD68(r->manager, member, FALSE), id, dynamic))
      MapObjectGraphicsLoader_CountLoad(loader);
  }
  // Moves the waiting entries to the front in their old order: empty, A, empty, B becomes A, B.
  // Queue fills the first free entry, so without this a newer request could take a place ahead of
  // older ones.
  s16 to = 0;
  for (s16 i = 0; i < loader->entryCount; i++)
    if (loader->queue[i].textures) {
      if (i != to) loader->queue[to] = loader->queue[i], loader->queue[i] = {0, MAP_OBJ_GFX_EMPTY, 0, nullptr};
      to++;
    }
  loader->loadsThisFrame = 0;
}

void CreateDeferred(SysTask *, void *param) {
  auto *loader = (MapObjectGraphicsLoader *)param;
  for (s16 i = 0; i < loader->entryCount; i++) {
    MapObjectGfxCreation &entry = loader->creations[i];
    // An entry waits here, frame after frame, until its texture has been added.
    if (!entry.object || !MapObjectGfx_HasTexture(loader->resources, entry.graphicsID)) continue;
    MapObject *object = entry.object;
    Billboard *billboard = ov5_021ECF1C(object, entry.graphicsID);
    if (!billboard) ErrorHandling_AssertFail();
    *entry.slot = billboard;
    // Emptied before the object's graphics are updated, so the creation is no longer pending when
    // that code runs.
    entry = {MAP_OBJ_GFX_EMPTY, nullptr, nullptr};
    // Takes back the waiting mark that Defer set on the object.
    ov5_021EDD78(object, FALSE);
    // The object may have had its graphics paused while it waited for the texture.
    if (MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_GRAPHICS_PAUSED))
      MapObject_ResumeGraphics(object);
    else
      MapObject_UpdateGraphics(object);
  }
}

void Upload(SysTask *, void *param) {
  auto *loader = (MapObjectGraphicsLoader *)param;
  // The upload list is being changed by other code, so it is left alone until a later VBlank.
  if (loader->busy == 1) return;
  for (s16 i = 0; i < loader->entryCount; i++) {
    MapObjectGfxUpload &entry = loader->uploads[i];
    if (!entry.textures || entry.uploaded) continue;
    TextureResourceManager_UploadResourceToVRam(entry.textures, (s32)entry.graphicsID);
    // The entry stays in the list with this mark so that Discard knows the texture data has
    // reached VRAM and can be dropped.
    entry.uploaded = TRUE;
  }
}

void Discard(SysTask *, void *param) {
  auto *loader = (MapObjectGraphicsLoader *)param;
  // Keeps Upload off the list while entries are emptied. Clearing it at the end also ends a busy
  // state left by a failed AppendUpload.
  loader->busy = 1;
  for (s16 i = 0; i < loader->entryCount; i++) {
    MapObjectGfxUpload &entry = loader->uploads[i];
    if (!entry.textures || !entry.uploaded) continue;
    TextureResourceManager_DiscardTextureData(entry.textures, (s32)entry.graphicsID);
    entry = {0, MAP_OBJ_GFX_EMPTY, nullptr};
  }
  loader->busy = 0;
}

}  // namespace

// One block holds the loader and, right behind it, the creation, queue and upload arrays of n
// entries each, so a single free releases them together. Negative counts become 0. The count is
// stored in 16 bits, so it must not exceed 32767.
MapObjectGraphicsLoader *MapObjectGraphicsLoader_New(MapObjectRenderResources *resources, s32 entries, u32 budget,
                                                     u32 basePriority) {
  if (entries < 0) entries = 0;
  // With 0 entries one is still allocated for each array, so the array pointers stay inside the
  // block; entryCount remains 0 and the loops over entries use none of them.
  const u32 n = entries ? (u32)entries : 1;
  const u32 size = (u32)sizeof(MapObjectGraphicsLoader) +
                   n * (u32)(sizeof(MapObjectGfxCreation) + sizeof(MapObjectGfxQueuedLoad) + sizeof(MapObjectGfxUpload));
  auto *loader = (MapObjectGraphicsLoader *)Heap_Alloc(HEAP_FIELD_MAP, size);
  if (!loader) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(loader, 0, size);
  loader->entryCount = (s16)entries;
  loader->loadBudget = (s16)budget;
  loader->resources = resources;
  loader->creations = (MapObjectGfxCreation *)(loader + 1);
  loader->queue = (MapObjectGfxQueuedLoad *)(loader->creations + n);
  loader->uploads = (MapObjectGfxUpload *)(loader->queue + n);
  for (u32 i = 0; i < n; i++) {
    loader->creations[i] = {MAP_OBJ_GFX_EMPTY, nullptr, nullptr};
    loader->queue[i] = {0, MAP_OBJ_GFX_EMPTY, 0, nullptr};
    loader->uploads[i] = {0, MAP_OBJ_GFX_EMPTY, nullptr};
  }
  loader->loaderTask = SysTask_Start(LoadQueued, loader, basePriority + 1);
  loader->creatorTask = SysTask_Start(CreateDeferred, loader, basePriority + 2);
  loader->uploaderTask = SysTask_ExecuteOnVBlank(Upload, loader, VBLANK_PRIORITY);
  loader->discarderTask = SysTask_ExecuteAfterVBlank(Discard, loader, VBLANK_PRIORITY);
  return loader;
}

namespace {
// Declared ahead because Free needs it, while its body needs the swap struct defined further down.
void EndSwaps(MapObjectGraphicsLoader *loader);
}  // namespace

void MapObjectGraphicsLoader_Free(MapObjectGraphicsLoader *loader) {
  if (!loader) return;
  // A change still waiting would run its task on heap 4 after the map.
  EndSwaps(loader);
  loader->busy = 1;
  // The four tasks hold the loader as their parameter, so they end before its memory is freed.
  for (SysTask *task : {loader->loaderTask, loader->creatorTask, loader->uploaderTask, loader->discarderTask})
    if (task) SysTask_Done(task);
  Heap_Free(loader);
}

// FALSE without a loader as well as when the budget is spent.
BOOL MapObjectGraphicsLoader_CanLoadNow(const MapObjectGraphicsLoader *loader) {
  return loader && loader->loadsThisFrame < loader->loadBudget;
}

// For loads made at once by other code, so that they share one budget with the queue.
void MapObjectGraphicsLoader_CountLoad(MapObjectGraphicsLoader *loader) {
  if (loader) loader->loadsThisFrame++;
}

// Returns 0 when the id isn't queued, 1 when queued as not dynamic and 2 when queued as dynamic.
s32 MapObjectGraphicsLoader_QueuedAs(const MapObjectGraphicsLoader *loader, u32 graphicsID) {
  for (s16 i = 0; loader && i < loader->entryCount; i++)
    if (loader->queue[i].textures && loader->queue[i].graphicsID == graphicsID) return loader->queue[i].dynamic ? 2 : 1;
  return 0;
}

BOOL MapObjectGraphicsLoader_IsQueued(const MapObjectGraphicsLoader *loader, u32 graphicsID) {
  return MapObjectGraphicsLoader_QueuedAs(loader, graphicsID) != 0;
}

// A non-null textures pointer is what marks an entry as taken. Duplicates aren't looked for; a
// caller can ask IsQueued first. With the queue full the request is lost after the assert.
void MapObjectGraphicsLoader_Queue(MapObjectGraphicsLoader *loader, u32 member, u32 graphicsID, BOOL dynamic) {
  for (s16 i = 0; loader && i < loader->entryCount; i++)
    if (!loader->queue[i].textures) {
      loader->queue[i] = {member, graphicsID, dynamic, loader->resources->textures};
      return;
    }
  ErrorHandling_AssertFail();
}

void MapObjectGraphicsLoader_AppendUpload(MapObjectGraphicsLoader *loader, u32 graphicsID) {
  if (!loader) return;
  // Raised while the entry is written, so that Upload can't act on a half-filled one during a
  // VBlank.
  loader->busy = 1;
  for (s16 i = 0; i < loader->entryCount; i++)
    if (!loader->uploads[i].textures) {
      loader->uploads[i] = {0, graphicsID, loader->resources->textures};
      loader->busy = 0;
      return;
    }
  ErrorHandling_AssertFail();  // the busy flag stays until the discarder clears it
}

// Removes at most one queued load and one upload for the id. Only the upload part needs the busy
// flag, as the queue isn't touched by the VBlank task. An upload entry outliving its texture would
// have Upload ask for an id no longer there.
void MapObjectGraphicsLoader_Drop(MapObjectGraphicsLoader *loader, u32 graphicsID) {
  if (!loader) return;
  for (s16 i = 0; i < loader->entryCount; i++)
    if (loader->queue[i].textures && loader->queue[i].graphicsID == graphicsID) {
      loader->queue[i] = {0, MAP_OBJ_GFX_EMPTY, 0, nullptr};
      break;
    }
  loader->busy = 1;
  for (s16 i = 0; i < loader->entryCount; i++)
    if (loader->uploads[i].textures && loader->uploads[i].graphicsID == graphicsID) {
      loader->uploads[i] = {0, MAP_OBJ_GFX_EMPTY, nullptr};
      break;
    }
  loader->busy = 0;
}

// The slot reads null until CreateDeferred writes the billboard into it. The loader keeps the
// slot's address, so that memory must stay in place until the creation is done or cancelled.
void MapObjectGraphicsLoader_Defer(MapObjectGraphicsLoader *loader, MapObject *object, Billboard **slot,
                                   u32 graphicsID) {
  *slot = nullptr;
  for (s16 i = 0; loader && i < loader->entryCount; i++)
    if (!loader->creations[i].object) {
      loader->creations[i] = {graphicsID, object, slot};
      ov5_021EDD78(object, TRUE);
      return;
    }
  ErrorHandling_AssertFail();
}

// Needed before a waiting object or its slot goes away, since CreateDeferred would otherwise use
// both. The waiting mark set by Defer isn't cleared here.
void MapObjectGraphicsLoader_Cancel(MapObjectGraphicsLoader *loader, MapObject *object) {
  for (s16 i = 0; loader && i < loader->entryCount; i++)
    if (loader->creations[i].object == object) {
      loader->creations[i] = {MAP_OBJ_GFX_EMPTY, nullptr, nullptr};
      return;
    }
}

// ---------------------------------------------------------------- the graphics change

namespace {

}  // namespace

struct MapObjectGraphicsSwap {
  u32 graphicsID;
  // 0 while the change asked for is awaited, 1 once the object has moved on to yet another
  // graphics id.
  s16 state;
  void *model;
  void *frameSeq;
  void *texture;
  BillboardGfxSequence sequence;
  Billboard *billboard;
  BillboardResources set;
  MapObject *object;
  void *reflection;
  void *callbackData;
  MapObjectGfxSwapCallback callback;
  SysTask *task;
  // Links the swaps whose list starts in the loader. Without a loader a swap is in no list.
  MapObjectGraphicsSwap *next;
  MapObjectGraphicsLoader *loader;
};

namespace {

void *ReadCopy(MapObjectManager *manager, const ObjectEventGfxMember *table, u32 rows, u32 id, u32 *size = nullptr) {
  const u32 member = MapObjectGfx_FindMember(table, rows, id);
  if (member == MAP_OBJ_GFX_EMPTY) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  if (size) *size = VARC_GetMemberSize((VARC *)MapObjectMan_GetVARC(manager), member);
  return ov5_021ECD68(manager, member, FALSE);
}

// Ends a swap, and the order matters: the callback still gets a live billboard and must let go of
// it, then the reflection and the billboard go, and after them the blocks they draw from.
void FinishSwap(SysTask *task, MapObjectGraphicsSwap *swap) {
  // Walks the addresses of the links, so removing the first swap works like removing a later one.
  // A swap that isn't in the list is simply not found.
  for (MapObjectGraphicsSwap **at = swap->loader ? &swap->loader->swaps : nullptr; at && *at; at = &(*at)->next)
    if (*at == swap) {
      *at = swap->next;
      break;
    }
  if (swap->callback) swap->callback(swap->callbackData, swap->billboard);
  if (swap->reflection) FieldEffectManager_FinishAnimManager((OverworldAnimManager *)swap->reflection);
  if (swap->billboard) Billboard_Delete(swap->billboard);
  for (void *block : {swap->model, swap->frameSeq, swap->texture})
    if (block) Heap_Free(block);
  Heap_Free(swap);
  if (task) SysTask_Done(task);
}

void RunSwap(SysTask *task, void *param) {
  auto *swap = (MapObjectGraphicsSwap *)param;
  MapObject *object = swap->object;
  const BOOL inUse = MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTIVE);
  const BOOL loading = ov5_021EDD94(object);
  if (swap->state == 0) {
    if (inUse && loading) {
      if (MapObject_GetGraphicsID(object) != swap->graphicsID) swap->state = 1;
      return;
    }
  } else if (loading) {
    return;
  }
  FinishSwap(task, swap);
}

// Each FinishSwap takes the head off the list, which is what ends this loop. The callbacks are
// still called.
void EndSwaps(MapObjectGraphicsLoader *loader) {
  while (MapObjectGraphicsSwap *swap = loader->swaps) FinishSwap(swap->task, swap);
}

void ChangeWithoutSwap(MapObject *object, u32 graphicsID) {
  // Read before anything changes, because SetGraphics replaces the id and ov5_021EDBC4 needs the
  // old one.
  const u32 old = MapObject_GetGraphicsID(object);
  MapObject_RemoveGraphics(object);
  ov5_021EDBC4(MapObject_MapObjectManager(object), old, object);
  MapObject_SetGraphics(object, graphicsID);
}

}  // namespace

// Changes an object's graphics while a frozen copy of the old look stays on screen. Returns that
// copy, which the swap owns and deletes, or null when there is none. On the paths that finish
// early the callback hasn't been stored yet, so it isn't called.
Billboard *ov5_021EE3FC(MapObject *object, u32 graphicsID, MapObjectGfxSwapCallback callback, void *callbackData) {
  Billboard *old = ov5_021EB1A0(object);
  // With no billboard, or one still being awaited, there is no old look to copy.
  if (ov5_021EDD94(object) || !old) {
    ChangeWithoutSwap(object, graphicsID);
    return nullptr;
  }
  MapObjectManager *manager = MapObject_MapObjectManager(object);
  MapObjectRenderResources *r = MapObjectMan_GetRenderResources(manager);
  const u32 oldID = MapObject_GetGraphicsID(object);
  const ObjectEventGfxModelAnim *row = MapObjectGfx_FindModelAnim(oldID);
  auto *swap = (MapObjectGraphicsSwap *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(MapObjectGraphicsSwap));
  if (!swap || !row) {
    ErrorHandling_AssertFail();
    if (swap) Heap_Free(swap);
    ChangeWithoutSwap(object, graphicsID);
    return nullptr;
  }
  std::memset(swap, 0, sizeof *swap);
  swap->graphicsID = graphicsID;
  swap->object = object;
  swap->loader = r->loader;
  swap->model = ReadCopy(manager, gObjectEventGfxModelsTable, MAP_OBJ_GFX_MODEL_ROWS, row->modelID);
  // Stays 0 if the frame sequence member isn't found, because ReadCopy then leaves it unset.
  u32 seqSize = 0;
  swap->frameSeq =
      ReadCopy(manager, gObjectEventGfxFrameSeqsTable, MAP_OBJ_GFX_FRAME_SEQ_ROWS, row->frameSeqID, &seqSize);
  swap->texture = ReadCopy(manager, gObjectEventGfxTexturesTable, MAP_OBJ_GFX_TEXTURE_ROWS, oldID);
  G3dTextureBlock *textureBlock = swap->texture ? QVS_G3dGetTex((const G3dRes *)swap->texture) : nullptr;
  if (swap->frameSeq) BillboardGfxSequence_SetDataWithSize(swap->frameSeq, seqSize, &swap->sequence);
  if (swap->model && textureBlock) {
    BillboardResources_SetWithoutKeys(&swap->set, swap->model, textureBlock, row->anims, &swap->sequence);
    BillboardSetup setup = {r->billboards, &swap->set, *Billboard_GetPos(old), *Billboard_GetScale(old)};
    swap->billboard = BillboardList_Append(&setup);
  }
  if (swap->billboard) {
    // Rotation, animation and frame follow the old billboard, so that the copy takes over in the
    // same pose; position and scale went in through the setup.
    Billboard_SetRotMatrix(swap->billboard, Billboard_GetRotMatrix(old));
    Billboard_SetAnimNum(swap->billboard, Billboard_GetAnimNum(old));
    Billboard_SetFrameNum(swap->billboard, Billboard_GetFrameNum(old));
    MapObjectGfx_ApplyFog(swap->billboard, row->modelID);
    Billboard_AdvanceAnim(swap->billboard, 0);
    Billboard_SetDrawFlag(swap->billboard, TRUE);
    Billboard_TryRequestVRAMTransfer(swap->billboard);
  } else {
    ErrorHandling_AssertFail();
  }
  // The old look's reflection stays with the old look until the swap ends.
  if (swap->billboard && MapObject_IsReflectionShown(object)) {
    const u32 south = MapObject_GetTileBehaviorFromDir(object, 1);
    const u32 kind = TileBehavior_IsReflective(south) ? 2 : TileBehavior_IsPuddle(south) ? 0 : 1;
    VEC_Vec at;
    MapObject_GetPosPtr(object, &at);
    swap->reflection = ov5_021F1BA4(MapObject_GetFieldEffectManager(object), &swap->set, swap->billboard, &at, kind,
                                    MapObject_CalculateTaskPriority(object, 2));
  }
  // Must come after the last read from old, whose billboard is removed here.
  ChangeWithoutSwap(object, graphicsID);
  SysTask *task = SysTask_ExecuteAfterVBlank(RunSwap, swap, VBLANK_PRIORITY);
  // Kept so that EndSwaps can stop the task when the loader is freed.
  swap->task = task;
  // Linked before the checks below, so that FinishSwap can take it out of the list on either early
  // path.
  if (r->loader) swap->next = r->loader->swaps, r->loader->swaps = swap;
  if (!task) {
    ErrorHandling_AssertFail();
    FinishSwap(nullptr, swap);
    return nullptr;
  }
  // The first run may finish at once (the new billboard came with it).
  if (!ov5_021EDD94(object) || !MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTIVE)) {
    FinishSwap(task, swap);
    return nullptr;
  }
  // Stored only now that the swap is known to last, so a caller handed null by the early returns
  // gets no callback for it.
  swap->callback = callback;
  swap->callbackData = callbackData;
  return swap->billboard;
}

}  // namespace QZ_NS
