// The area's resources. Every file is read with its length on record; the
// prop list's count and ids are taken only as far as its member holds
// them, and a texture file whose image offset lies outside it stays whole.
#include "f/area_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "g3d/g3d_res.h"
#include "gx/g3x.h"

#include "f/easy3d.h"
#include "f/field_system.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/services.h"
#include "f/varc.h"

#include "host/asset.h"

namespace QZ_NS {

// PATH_BUFFER leaves ample room for the 64 path bytes and a terminator.
enum : u32 { EDGE_COLORS = 8, MATERIAL_SHAPE_PATH_SIZE = 64, PATH_BUFFER = 256 };

QZ_MACHDATA static u16 sOutdoorsEdgeMarkings[EDGE_COLORS];
QZ_ASSET(QZ_GAME_CODE, "area_data_sOutdoorsEdgeMarkings", sOutdoorsEdgeMarkings, "u16")
QZ_MACHDATA static u16 sIndoorsEdgeMarkings[EDGE_COLORS];
QZ_ASSET(QZ_GAME_CODE, "area_data_sIndoorsEdgeMarkings", sIndoorsEdgeMarkings, "u16")
// The material/shape table's file in the ROM's file system.
QZ_MACHDATA static char sMapPropMaterialShapePath[MATERIAL_SHAPE_PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "area_data_sMapPropMaterialShapePath", sMapPropMaterialShapePath, "u8")

namespace {

// Uploads the file's texture block and shrinks the file to end where the
// images begin (they now live in VRAM).
void UploadAndShrink(void *file, u32 size, G3dTextureBlock *texture) {
  // A failed upload returns before the shrink, so the image data stays in the file.
  if (!Easy3D_UploadTextureToVRAM(texture)) {
    ErrorHandling_AssertFail();
    return;
  }
  u32 imageOffset = 0;
  // The image offset sits at byte 20 of the texture block and counts from the block's own start.
  // Copying it with memcpy puts no alignment demand on that address.
  std::memcpy(&imageOffset, (const u8 *)texture + 20, 4);
  // Turns the offset into one from the file's start: a block 0x40 bytes into the file with an
  // image offset of 0x200 gives an end of 0x240. The sum is 64-bit, so a huge offset cannot wrap
  // round and pass as a small size.
  const u64 end = (u64)((const u8 *)texture - (const u8 *)file) + imageOffset;
  if (end > 0 && end <= size) Heap_Realloc(file, (u32)end);
}

// Takes the first model of the file's model set, or null when the file has no set.
G3dModel *ModelOf(void *file) {
  G3dModelSet *set = QVS_G3dGetMdlSet((const G3dRes *)file);
  return set ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
}

void Bind(void *file, G3dTextureBlock *texture) {
  if (!Easy3D_BindTextureToResource(file, texture)) ErrorHandling_AssertFail();
}

}  // namespace

// Nothing is read here: the area id and the animation manager wait in loadParams until
// AreaDataManager_Load uses and frees them. If that second allocation fails the manager is still
// returned, and the load then does nothing.
AreaDataManager *AreaDataManager_Alloc(u32 areaDataID, MapPropAnimationManager *animationManager) {
  auto *manager = (AreaDataManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(AreaDataManager));
  if (!manager) return nullptr;
  std::memset(manager, 0, sizeof(*manager));
  manager->loadParams = (AreaDataLoadParams *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(AreaDataLoadParams));
  if (manager->loadParams) {
    std::memset(manager->loadParams, 0, sizeof(AreaDataLoadParams));
    manager->loadParams->areaDataID = areaDataID;
    manager->loadParams->animationManager = animationManager;
  }
  return manager;
}

void AreaDataManager_Load(AreaDataManager *manager) {
  AreaDataLoadParams *params = manager->loadParams;
  // loadParams is null when its allocation failed or when a load has already run, so a second call
  // ends here.
  if (!params) return;
  u32 size = 0;
  if (void *record = LoadMemberFromVARC_OutFileSize(AREA_RECORD_ARCHIVE, params->areaDataID, FALSE, HEAP_FIELD_MAP,
                                                    TRUE, &size)) {
    // Copies no more than the record can hold. A short member leaves the remaining fields at the
    // zeros AreaDataManager_Alloc put there.
    std::memcpy(&manager->record, record, size < sizeof(manager->record) ? size : sizeof(manager->record));
    Heap_FreeExplicit(HEAP_FIELD_MAP, record);
  }
  const AreaDataRecord &r = manager->record;
  u32 listSize = 0;
  manager->propModelList =
      (u16 *)LoadMemberFromVARC_OutFileSize(AREA_PROP_LIST_ARCHIVE, r.propSetID, FALSE, HEAP_FIELD_MAP, FALSE, &listSize);
  // Entries are u16, so a member of 10 bytes has 5. Entry 0 is the prop count and the model ids
  // start at entry 1.
  manager->propModelListEntries = manager->propModelList ? listSize / 2 : 0;
  u32 count = manager->propModelListEntries ? manager->propModelList[0] : 0;
  if (count >= AREA_PROP_MODEL_FILES) {
    ErrorHandling_AssertFail();
    // A count of 0 lets the load go on without any listed prop; model 0 is still fetched further
    // down.
    count = 0;
  }
  // The ids and the count's own entry must fit the list: with 5 entries and a stated count of 7, 8
  // is more than 5 and the count becomes 4.
  if (count + 1 > manager->propModelListEntries) count = manager->propModelListEntries ? manager->propModelListEntries - 1 : 0;
  params->propCount = (u16)count;

  u32 mapTextureSize = 0, propTextureSize = 0;
  manager->mapTextureFile = LoadMemberFromVARC_OutFileSize(AREA_MAP_TEXTURE_ARCHIVE, r.mapTextureSetID, FALSE,
                                                           HEAP_FIELD_MAP, FALSE, &mapTextureSize);
  manager->mapPropTextureFile = LoadMemberFromVARC_OutFileSize(AREA_PROP_TEXTURE_ARCHIVE, r.propSetID, FALSE,
                                                               HEAP_FIELD_MAP, FALSE, &propTextureSize);
  manager->mapTexture = manager->mapTextureFile ? QVS_G3dGetTex((const G3dRes *)manager->mapTextureFile) : nullptr;
  // With no props listed the block stays null and is not uploaded, though the file is kept until
  // AreaDataManager_Free.
  manager->mapPropTexture =
      count && manager->mapPropTextureFile ? QVS_G3dGetTex((const G3dRes *)manager->mapPropTextureFile) : nullptr;
  if (manager->mapTexture) UploadAndShrink(manager->mapTextureFile, mapTextureSize, manager->mapTexture);
  else ErrorHandling_AssertFail();
  if (manager->mapPropTexture) UploadAndShrink(manager->mapPropTextureFile, propTextureSize, manager->mapPropTexture);

  // A null slot means "not loaded", which the duplicate test in the loop below relies on.
  std::memset(manager->propModelFiles, 0, sizeof(manager->propModelFiles));
  manager->materialShape = nullptr;
  VARC *models = VARC_ctor(AREA_PROP_MODEL_ARCHIVE, HEAP_FIELD_MAP);
  const u32 animated = params->animationManager ? MapPropAnimationManager_GetAnimeListVARCFileCount(params->animationManager) : 0;
  for (u32 i = 1; i <= count; i++) {
    const u16 id = manager->propModelList[i];
    // The range test comes first so that the slot lookup stays inside the array. A repeated id is
    // skipped, since overwriting its slot would lose the file already loaded there.
    if (id >= AREA_PROP_MODEL_FILES || manager->propModelFiles[id]) {
      ErrorHandling_AssertFail();
      continue;
    }
    void *file = models ? LoadMemberFromOpenVARC(models, id, FALSE, HEAP_FIELD_MAP, FALSE) : nullptr;
    manager->propModelFiles[id] = file;
    if (!file) continue;
    // Ids at or past the animation list's file count get no animations. Without an animation
    // manager that count is 0, so this is skipped for every prop.
    if (id < animated)
      if (G3dModel *model = ModelOf(file))
        MapPropAnimationManager_LoadPropAnimations(id, model, manager->mapPropTexture, params->animationManager);
    Bind(file, manager->mapPropTexture);
  }
  // Model 0 stands in for missing models in AreaDataManager_GetMapPropModelFile, so it is loaded
  // even when the list doesn't name it. Here it is bound to the texture block in its own file, not
  // to the area's prop texture.
  if (!manager->propModelFiles[0] && models) {
    void *file = LoadMemberFromOpenVARC(models, 0, FALSE, HEAP_FIELD_MAP, FALSE);
    manager->propModelFiles[0] = file;
    if (G3dTextureBlock *own = file ? QVS_G3dGetTex((const G3dRes *)file) : nullptr) {
      if (!Easy3D_UploadTextureToVRAM(own)) ErrorHandling_AssertFail();
      Bind(file, own);
    }
  }
  if (models) VARC_dtor(models);

  G3X_EdgeMarking(TRUE);
  // The choice depends on the record's light set, so this has to come after the record is read.
  G3X_SetEdgeColorTable(AreaDataManager_IsOutdoorsLighting(manager) ? sOutdoorsEdgeMarkings : sIndoorsEdgeMarkings);
  manager->materialShape = MapPropMaterialShape_Alloc();
  char path[PATH_BUFFER];
  // The precision stops the copy after 64 bytes, so the path array needs no terminator of its own.
  std::snprintf(path, sizeof(path), "%.*s", (int)MATERIAL_SHAPE_PATH_SIZE, sMapPropMaterialShapePath);
  MapPropMaterialShape_Load(path, manager->materialShape);
  Heap_FreeExplicit(HEAP_FIELD_MAP, params);
  manager->loadParams = nullptr;
}

// Works after AreaDataManager_Alloc alone or after a load with missing files, because each pointer
// is tested. mapTexture and mapPropTexture point into the two texture files, so they are not freed
// separately.
void AreaDataManager_Free(AreaDataManager **slot) {
  AreaDataManager *manager = *slot;
  if (!manager) return;
  if (manager->materialShape) MapPropMaterialShape_Free(manager->materialShape);
  for (void *file : manager->propModelFiles)
    if (file) Heap_Free(file);
  if (manager->propModelList) Heap_Free(manager->propModelList);
  if (manager->mapTextureFile) Heap_Free(manager->mapTextureFile);
  if (manager->mapPropTextureFile) Heap_Free(manager->mapPropTextureFile);
  if (manager->loadParams) Heap_Free(manager->loadParams);
  Heap_Free(manager);
  *slot = nullptr;
}

// The block lies inside mapTextureFile, so the pointer is good until AreaDataManager_Free; it is
// null when the file had no texture block.
G3dTextureBlock *AreaDataManager_GetMapTexture(const AreaDataManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return manager->mapTexture;
}

G3dTextureBlock *AreaDataManager_GetMapPropTexture(const AreaDataManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return manager->mapPropTexture;
}

// An id past the 768 files, or without a file, takes model 0's.
void **AreaDataManager_GetMapPropModelFile(u32 modelID, AreaDataManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The caller gets the address of the slot, not the file pointer, so the result must not outlive
  // the manager.
  if (modelID < AREA_PROP_MODEL_FILES && manager->propModelFiles[modelID]) return &manager->propModelFiles[modelID];
  // An empty slot 0 is reported, but its address is still returned, so the file pointer read
  // through it can be null.
  if (!manager->propModelFiles[0]) ErrorHandling_AssertFail();
  return &manager->propModelFiles[0];
}

// Answers for the exact id, without the fallback to model 0 that
// AreaDataManager_GetMapPropModelFile applies.
BOOL AreaDataManager_HasMapPropModelFile(const AreaDataManager *manager, u32 modelID) {
  return modelID < AREA_PROP_MODEL_FILES && manager->propModelFiles[modelID] != nullptr;
}

// Index 0 gives the stated prop count, and ids begin at index 1. An index past the list gives 0,
// which can't be told from model 0's id.
u16 AreaDataManager_GetMapPropModelID(const AreaDataManager *manager, u32 index) {
  return index < manager->propModelListEntries ? manager->propModelList[index] : 0;
}

MapPropMaterialShape *AreaDataManager_GetMapPropMaterialShape(const AreaDataManager *manager) {
  return manager->materialShape;
}

u16 AreaDataManager_GetAreaLightArchiveID(const AreaDataManager *manager) { return manager->record.lightSetID; }

// Light sets 0 and 3 count as outdoors; any other set gets the indoor edge colours.
BOOL AreaDataManager_IsOutdoorsLighting(const AreaDataManager *manager) {
  return manager->record.lightSetID == 0 || manager->record.lightSetID == 3;
}

} // namespace QZ_NS
