// Keyed stores of loaded graphics data: a fixed array of (id, heap block)
// slots, id -1 marking a free slot, that owns the blocks it holds.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Resource {
  s32 id;
  void *data;
};

struct ResourceCollection {
  Resource *resources;
  s32 capacity;
  s32 count;
};

ResourceCollection *ResourceCollection_New(s32 capacity, u32 heapID);
void ResourceCollection_Delete(ResourceCollection *collection);
void ResourceCollection_Clear(ResourceCollection *collection);
BOOL ResourceCollection_IsIDUnused(ResourceCollection *collection, s32 id);
Resource *ResourceCollection_FindResource(ResourceCollection *collection, s32 id);
Resource *ResourceCollection_Add(ResourceCollection *collection, void *data, s32 id);
Resource *ResourceCollection_AddFromFile(ResourceCollection *collection, const char *path, s32 id, u32 heapID);
void ResourceCollection_Remove(ResourceCollection *collection, Resource *resource);
void *Resource_GetData(Resource *resource);
void Resource_SetData(Resource *resource, void *data);
s32 Resource_GetID(Resource *resource);

} // namespace QZ_NS
