// The map object textures' loader: loads that can't be made at once wait
// in a queue and are made over the next frames within a per-frame budget,
// uploaded at the vertical blank and stripped of their images after it;
// objects waiting for a texture get their billboard when it arrives. On
// top of it, an object changes its graphics id behind a frozen copy of its
// old billboard that stays until the new one is there.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Billboard;
struct MapObject;
struct MapObjectRenderResources;
struct SysTask;
struct TextureResourceManager;

struct MapObjectGfxCreation {
  u32 graphicsID;
  MapObject *object;  // null: free
  Billboard **slot;
};
struct MapObjectGfxQueuedLoad {
  u32 member;
  u32 graphicsID;
  s32 dynamic;
  TextureResourceManager *textures;  // null: free
};
struct MapObjectGfxUpload {
  s32 uploaded;
  u32 graphicsID;
  TextureResourceManager *textures;  // null: free
};

struct MapObjectGraphicsLoader {
  s16 entryCount;
  s16 loadBudget;
  s16 loadsThisFrame;
  s16 busy;
  MapObjectGfxCreation *creations;
  MapObjectGfxQueuedLoad *queue;
  MapObjectGfxUpload *uploads;
  SysTask *loaderTask;
  SysTask *creatorTask;
  SysTask *uploaderTask;
  SysTask *discarderTask;
  MapObjectRenderResources *resources;
  struct MapObjectGraphicsSwap *swaps;  // the graphics changes alive, ended with the loader
};

MapObjectGraphicsLoader *MapObjectGraphicsLoader_New(MapObjectRenderResources *resources, s32 entries, u32 budget,
                                                     u32 basePriority);
void MapObjectGraphicsLoader_Free(MapObjectGraphicsLoader *loader);
// The loads a frame still allows; the count of one made.
BOOL MapObjectGraphicsLoader_CanLoadNow(const MapObjectGraphicsLoader *loader);
void MapObjectGraphicsLoader_CountLoad(MapObjectGraphicsLoader *loader);
// 0 not queued, else 1 queued as reserved, 2 as dynamic.
s32 MapObjectGraphicsLoader_QueuedAs(const MapObjectGraphicsLoader *loader, u32 graphicsID);
BOOL MapObjectGraphicsLoader_IsQueued(const MapObjectGraphicsLoader *loader, u32 graphicsID);
void MapObjectGraphicsLoader_Queue(MapObjectGraphicsLoader *loader, u32 member, u32 graphicsID, BOOL dynamic);
void MapObjectGraphicsLoader_AppendUpload(MapObjectGraphicsLoader *loader, u32 graphicsID);
// The first queued load and the first upload of the id go.
void MapObjectGraphicsLoader_Drop(MapObjectGraphicsLoader *loader, u32 graphicsID);
void MapObjectGraphicsLoader_Defer(MapObjectGraphicsLoader *loader, MapObject *object, Billboard **slot,
                                   u32 graphicsID);
void MapObjectGraphicsLoader_Cancel(MapObjectGraphicsLoader *loader, MapObject *object);

typedef void (*MapObjectGfxSwapCallback)(void *data, Billboard *billboard);
Billboard *ov5_021EE3FC(MapObject *object, u32 graphicsID, MapObjectGfxSwapCallback callback, void *callbackData);

}  // namespace QZ_NS
