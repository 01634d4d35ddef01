// Keyed stores of loaded graphics data: a fixed array of (id, heap block)
// slots, id -1 marking a free slot, that owns the blocks it holds; and the
// 3D texture files kept on one with their VRAM keys, optionally stripped of
// their images once those are in VRAM.
#pragma once
#include "base/qz_types.h"
#include "g3d/g3d_res.h"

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

struct TextureResource {
  Resource *resource;  // null: a free record
  u32 texKey;
  u32 tex4x4Key;
  u32 plttKey;     // nonzero also marks VRAM as allocated
  void *fullData;  // the whole file while a stripped texture keeps its images
  u16 discarded;
  u16 stripped;
};

struct TextureResourceManager {
  ResourceCollection *collection;
  TextureResource *textures;  // as many as the collection's capacity
};

TextureResourceManager *TextureResourceManager_New(s32 capacity, u32 heapID);
void TextureResourceManager_Delete(TextureResourceManager *manager);
void TextureResourceManager_Clear(TextureResourceManager *manager);
BOOL TextureResourceManager_IsIDUnused(TextureResourceManager *manager, s32 id);
// The manager owns file from the call on (also when it refuses it).
TextureResource *TextureResourceManager_AddTexture(TextureResourceManager *manager, void *file, s32 id, u32 stripped,
                                                   u32 heapID);
TextureResource *TextureResourceManager_AddTextureAndAllocVRam(TextureResourceManager *manager, void *file, s32 id,
                                                               u32 stripped, u32 heapID);
void TextureResource_AllocVRam(TextureResource *texture);
void TextureResource_UploadToVRam(TextureResource *texture);
void TextureResourceManager_UploadResourceToVRam(TextureResourceManager *manager, s32 id);
void TextureResource_DiscardTextureData(TextureResource *texture);
void TextureResourceManager_DiscardTextureData(TextureResourceManager *manager, s32 id);
void TextureResourceManager_RemoveTexture(TextureResourceManager *manager, TextureResource *texture);
void TextureResourceManager_RemoveTextureWithID(TextureResourceManager *manager, s32 id);
TextureResource *TextureResourceManager_FindTextureResource(TextureResourceManager *manager, s32 id);
s32 TextureResource_GetID(TextureResource *texture);
G3dTextureBlock *TextureResource_GetUnderlyingResource(TextureResource *texture);
u32 TextureResource_GetTexKey(TextureResource *texture);
u32 TextureResource_GetTex4x4Key(TextureResource *texture);
u32 TextureResource_GetPaletteKey(TextureResource *texture);
// The bytes of file in front of its texture images; 0 without a texture
// block or when the images would start outside the file.
u32 Utility_GetStrippedTextureResourceSize(void *file);

} // namespace QZ_NS
