// Land data files. The header's section sizes are checked when it is read:
// the sections must lie inside the member, the attributes take exactly
// their 2,048 bytes and the model fits its buffer; a map whose header
// fails stays empty and not valid, with one line naming its member.
#include "f/land_data.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_res.h"

#include "f/area_data.h"
#include "f/area_light.h"
#include "f/bdhc.h"
#include "f/easy3d.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/land_data_manager.h"
#include "f/map_matrix.h"
#include "f/map_prop.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Loads the maps around the player from land data members into slots, either at once or spread
// over a task's runs. A member holds a header, then attributes, props, model and heights in that
// order, and the loaders read straight on from the archive's current position, so a section that
// isn't wanted still has to be passed over. The first load fills the four slots of the manager;
// the lazy loads fill the maps of a MapLazyLoader, where the counters tell when the model and
// height tasks have ended. A map's valid flag tells whether its model can be drawn.
enum : u8 { MODEL_FIRST_READ, MODEL_READ_ON, MODEL_BIND, MODEL_INIT, MODEL_END };

// What the model task needs from one run to the next. The task owns and frees this block, but the
// buffer, render object, flag and counter it points to belong to others and must outlast it.
struct LazyModel {
  VARC *archive;
  u32 modelSize;
  QVS_G3dRenderObj *renderObj;
  void *modelBuffer;
  G3dTextureBlock *texture;
  u8 state;
  s32 *valid;
  // Set to 1 by LandDataManager_KillLoadMapModel and looked at on each run.
  s32 stop;
  s32 *modelTaskCounter;
  // Where the next chunk goes in the buffer, kept up to date while more than one chunk remains.
  u32 bytesRead;
};

// The model read into its buffer goes on record with its length, so the
// 3D reads of it stay inside what was read.
void Record(void *modelBuffer, u32 modelSize) { QVS_ResSetLength(modelBuffer, modelSize, nullptr); }

// A texture that is absent or not yet in video memory is passed over quietly; a bind that fails is
// a failed check.
void BindTexture(void *modelBuffer, G3dTextureBlock *texture) {
  if (texture && Easy3D_IsTextureUploadedToVRAM(texture) && !Easy3D_BindTextureToResource(modelBuffer, texture))
    ErrorHandling_AssertFail();
}

// Model 0 of a model set of exactly one model, or none (a fault).
G3dModel *InitRenderObj(QVS_G3dRenderObj *renderObj, void *modelBuffer) {
  G3dModelSet *set = QVS_G3dGetMdlSet((const G3dRes *)modelBuffer);
  if (!set || set->dict.numEntry != 1) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  G3dModel *model = QVS_G3dGetMdlByIdx(set, 0);
  if (!model) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  QVS_G3dRenderObjInit(renderObj, model);
  return model;
}

// Does one step per run: read a chunk, read on, bind the texture, make the render object, and
// clean up. The chunks follow one another from the archive's position, so no other read may move
// that position until the last chunk is in.
void LazyModelTask(SysTask *task, void *param) {
  auto *p = (LazyModel *)param;
  // A stop takes effect at the start of the next run, skipping whatever steps are left and going
  // straight to the cleanup.
  if (p->stop == 1) p->state = MODEL_END;
  u8 *buffer = (u8 *)p->modelBuffer;
  switch (p->state) {
  case MODEL_FIRST_READ:
    p->bytesRead = 0;
    if (p->modelSize > LAND_DATA_MODEL_CHUNK) {
      VARC_ReadFile(p->archive, LAND_DATA_MODEL_CHUNK, buffer);
      p->bytesRead = LAND_DATA_MODEL_CHUNK;
      p->state = MODEL_READ_ON;
    } else {
      VARC_ReadFile(p->archive, p->modelSize, buffer);
      p->state = MODEL_BIND;
    }
    return;
  case MODEL_READ_ON: {
    const u32 remaining = p->modelSize - p->bytesRead;
    const u32 chunk = remaining > LAND_DATA_MODEL_CHUNK ? LAND_DATA_MODEL_CHUNK : remaining;
    VARC_ReadFile(p->archive, chunk, buffer + p->bytesRead);
    // For a model of two and a half chunks, the first run reads one, the second finds one and a
    // half left and reads another, and the third reads the last half and moves on. Exactly one
    // chunk left also counts as the last, so no empty read follows.
    if (remaining > LAND_DATA_MODEL_CHUNK) p->bytesRead += chunk;
    else p->state = MODEL_BIND;
    return;
  }
  case MODEL_BIND:
    Record(p->modelBuffer, p->modelSize);
    BindTexture(p->modelBuffer, p->texture);
    p->state = MODEL_INIT;
    return;
  case MODEL_INIT:
    // The flag is raised here alone, so a stopped or failed load leaves the map marked as not
    // valid.
    if (InitRenderObj(p->renderObj, p->modelBuffer)) *p->valid = 1;
    p->state = MODEL_END;
    return;
  default:
    *p->modelTaskCounter = 0;
    // The counter is cleared before the block goes, since the pointer to it lives in that block.
    Heap_Free(p);
    SysTask_Done(task);
    return;
  }
}

void ResetAttributes(LoadedMap *map) {
  for (u16 &w : map->terrainAttributes) w = 0xFFFF;
}

// Makes the slots and ties each to its part of the shared buffers. Without full, the height buffer
// pointer stays null and the attributes are not set to 0xFFFF. A slot that can't be allocated is
// skipped, so its entry must be tested before use.
void NewLoadedMaps(LandDataManager *manager, bool full) {
  for (u8 slot = 0; slot < LAND_DATA_SLOTS; slot++) {
    auto *map = (LoadedMap *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(LoadedMap));
    if (!map) {
      ErrorHandling_AssertFail();
      continue;
    }
    std::memset(map, 0, sizeof(*map));
    LoadedMapBuffers_GetMapModelFileBufPtr(slot, manager->buffers, &map->mapModelFile);
    if (full) LoadedMapBuffers_GetBDHCFileBufPtr(slot, manager->buffers, &map->heightFile);
    // With skipMapProps the manager pointer stays null from the clearing above, and LoadProps then
    // passes over that section.
    if (!manager->skipMapProps) map->propManager = MapPropManager_New(HEAP_FIELD_MAP);
    // -1 marks a slot that holds no map yet; zero would be a real index.
    map->mapIndex = -1;
    if (full) ResetAttributes(map);
    manager->maps[slot] = map;
  }
}

// The map's land data member and its header, read and checked; false for
// no map, a member of 65535 or a header that fails.
bool Open(LandDataManager *manager, s32 mapIndex, s32 width, s32 height, const MapMatrix *matrix,
          LandDataHeader *header) {
  // An index outside the matrix is ordinary at its edges, so it fails without a message.
  if (mapIndex < 0 || mapIndex >= width * height) return false;
  const u16 member = MapMatrix_GetLandDataIDByIndex((u32)mapIndex, matrix);
  if (member == LAND_DATA_NO_MAP) return false;
  return LandDataHeader_Load(manager->archive, member, header);
}

void ReadAttributes(VARC *archive, LoadedMap *map) { VARC_ReadFile(archive, LAND_DATA_ATTRIBUTE_SIZE, map->terrainAttributes); }

// Moves the archive past the attributes by reading them into a scratch block, or by seeking when
// there is no memory for one. Either way the props come next.
void SkipAttributes(VARC *archive) {
  u16 *scratch = (u16 *)Heap_AllocAtEnd(HEAP_FIELD_MAP, LAND_DATA_ATTRIBUTE_SIZE);
  if (scratch) {
    VARC_ReadFile(archive, LAND_DATA_ATTRIBUTE_SIZE, scratch);
    Heap_Free(scratch);
  } else {
    VARC_Seek(archive, LAND_DATA_ATTRIBUTE_SIZE);
  }
}

void LoadProps(LandDataManager *manager, LoadedMap *map, const LandDataHeader &header, AreaDataManager *areaData) {
  if (map->propManager)
    MapPropManager_Load(manager->archive, header.propSize, areaData, map->propManager, manager->animationManager);
  else
    VARC_Seek(manager->archive, header.propSize);
}

// Fills one slot in a single call, section by section in file order. A map that doesn't open
// leaves the slot untouched, including its old mapIndex.
void Load(s32 mapIndex, u8 slot, AreaDataManager *areaData, const MapMatrix *matrix, s32 width, s32 height,
          BOOL outdoorsLighting, LandDataManager *manager, bool full) {
  LandDataHeader header;
  // The mask keeps the slot number within 0 to 3.
  LoadedMap *map = manager->maps[slot & 3];
  if (!map || !Open(manager, mapIndex, width, height, matrix, &header)) return;
  if (full) ReadAttributes(manager->archive, map);
  else SkipAttributes(manager->archive);
  LoadProps(manager, map, header, areaData);
  G3dModel *model = LandDataManager_LoadMapModel(manager->archive, header.modelSize, &map->renderObj,
                                                 map->mapModelFile, AreaDataManager_GetMapTexture(areaData));
  if (model && outdoorsLighting) AreaLight_UseGlobalModelAttributes(model);
  map->valid = model ? 1 : 0;
  // The heights come right after the model in the member, so this read has to follow the model's.
  if (full && map->bdhc) BDHC_Load(manager->archive, header.heightSize, map->bdhc, map->heightFile);
  map->mapIndex = mapIndex;
  // Called last, when the props are loaded and mapIndex is set, so the callback finds the map
  // filled. It is called even if the model failed.
  if (full && manager->mapLoaded) manager->mapLoaded(manager->mapLoadedUserData, mapIndex, map->propManager);
}

void InitAndLoad(LandDataManager *manager, s32 tileX, s32 tileZ, s32 offsetX, s32 offsetZ, s32 tileWidth, bool full) {
  NewLoadedMaps(manager, full);
  s32 indices[4];
  LandData_CalculateLoadedMapMatrixIndexes(manager->inSpecialWorld, tileX, tileZ, offsetX, offsetZ, manager->width,
                                           manager->height, tileWidth, indices);
  const BOOL outdoors = AreaDataManager_IsOutdoorsLighting(manager->areaData);
  for (u8 slot = 0; slot < LAND_DATA_SLOTS; slot++) {
    if (!manager->maps[slot]) continue;
    if (full) {
      manager->maps[slot]->bdhc = BDHC_New();
      // Marked before the load, because Load may return early for a slot with no map and would
      // leave the heights unread.
      if (manager->maps[slot]->bdhc) BDHC_MarkNotLoaded(manager->maps[slot]->bdhc);
    }
    Load(indices[slot], slot, manager->areaData, manager->matrix, manager->width, manager->height, outdoors, manager,
         full);
  }
}

// Reads the attributes and props at once and leaves the model, and with full the heights, to
// tasks. Unlike Load, it neither sets mapIndex nor calls mapLoaded.
void LazyLoad(u8 mapNumber, AreaDataManager *areaData, const MapMatrix *matrix, s32 width, s32 height,
              LandDataManager *manager, MapLazyLoader *loader, bool full) {
  LandDataHeader header;
  LoadedMap *map = loader->maps[mapNumber & 1];
  if (!map || !Open(manager, loader->mapIndices[mapNumber & 1], width, height, matrix, &header)) return;
  if (full) ReadAttributes(manager->archive, map);
  else SkipAttributes(manager->archive);
  LoadProps(manager, map, header, areaData);
  // Set before the task starts, since a task that can't be made puts it back to 0 at once.
  loader->modelTaskCounter = 1;
  loader->modelTask = LandDataManager_LazyLoadMapModel(manager->archive, header.modelSize, &map->renderObj,
                                                       map->mapModelFile, AreaDataManager_GetMapTexture(areaData),
                                                       &map->valid, &loader->modelTaskCounter);
  if (!full || !map->bdhc) return;
  loader->heightTaskCounter = 1;
  // The height section follows the model in the archive, so this task is also given the model's
  // counter, which drops to 0 when the model task ends.
  loader->heightTask = BDHC_LazyLoad(manager->archive, header.heightSize, map->bdhc, &loader->heightTaskCounter,
                                     &map->heightFile, &loader->modelTaskCounter);
}

// A special-world map's section before its model: attributes and props.
void SkipToModel(VARC *archive, const LandDataHeader &header) {
  VARC_Seek(archive, LAND_DATA_ATTRIBUTE_SIZE + header.propSize);
}

}  // namespace

// The first load and the lazy load come as a pair, so that both treat the attributes and heights
// alike. An unknown mode gives two null pointers, which the caller has to test for.
LandDataLoadFuncs LandDataLoadFuncs_Get(u32 mode) {
  switch (mode) {
  case LAND_DATA_MODE_FULL: return {LandDataManager_InitAndLoad, LandDataManager_LazyLoad};
  case LAND_DATA_MODE_WITHOUT_ATTRIBUTES:
    return {LandDataManager_InitAndLoadWithoutAttributes, LandDataManager_LazyLoadWithoutAttributes};
  default: return {nullptr, nullptr};
  }
}

// Reads four sizes from the start of the member and returns TRUE when they pass the checks. The
// loaders rely on the archive then standing just past the header.
BOOL LandDataHeader_Load(VARC *archive, u32 member, LandDataHeader *header) {
  std::memset(header, 0, sizeof(*header));
  u32 *raw = (u32 *)Heap_AllocAtEnd(HEAP_FIELD_MAP, LAND_DATA_HEADER_SIZE);
  if (!raw) return FALSE;
  std::memset(raw, 0, LAND_DATA_HEADER_SIZE);
  const u32 size = VARC_GetMemberSize(archive, member);
  // A member shorter than the header isn't read: the zeroed sizes stand, and the size test below
  // rejects it.
  if (size >= LAND_DATA_HEADER_SIZE) VARC_ReadFromMember(archive, member, 0, LAND_DATA_HEADER_SIZE, raw);
  header->attributeSize = raw[0], header->propSize = raw[1], header->modelSize = raw[2], header->heightSize = raw[3];
  Heap_Free(raw);
  // Summed in 64 bits because the sizes come from the file: 2,048 plus 0xFFFFFFF0 would wrap to
  // 2,032 in 32 bits and seem to fit.
  const u64 total = (u64)LAND_DATA_HEADER_SIZE + header->attributeSize + header->propSize + header->modelSize +
                    header->heightSize;
  if (size >= LAND_DATA_HEADER_SIZE && total <= size && header->attributeSize == LAND_DATA_ATTRIBUTE_SIZE &&
      header->modelSize <= MAP_MODEL_FILE_SIZE)
    return TRUE;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": land data member %u: its sections don't fit the member or their buffers; the map stays empty\n",
               (unsigned)member);
  return FALSE;
}

void LandDataManager_InitAndLoad(LandDataManager *manager, s32 tileX, s32 tileZ, s32 offsetX, s32 offsetZ,
                                 s32 tileWidth) {
  InitAndLoad(manager, tileX, tileZ, offsetX, offsetZ, tileWidth, true);
}

void LandDataManager_InitAndLoadWithoutAttributes(LandDataManager *manager, s32 tileX, s32 tileZ, s32 offsetX,
                                                  s32 offsetZ, s32 tileWidth) {
  InitAndLoad(manager, tileX, tileZ, offsetX, offsetZ, tileWidth, false);
}

void LandDataManager_Load(s32 mapIndex, u8 slot, AreaDataManager *areaData, const MapMatrix *matrix, s32 width,
                          s32 height, BOOL outdoorsLighting, LandDataManager *manager) {
  Load(mapIndex, slot, areaData, matrix, width, height, outdoorsLighting, manager, true);
}

void LandDataManager_LoadWithoutAttributes(s32 mapIndex, u8 slot, AreaDataManager *areaData, const MapMatrix *matrix,
                                           s32 width, s32 height, BOOL outdoorsLighting, LandDataManager *manager) {
  Load(mapIndex, slot, areaData, matrix, width, height, outdoorsLighting, manager, false);
}

void LandDataManager_LazyLoad(u8 mapNumber, AreaDataManager *areaData, const MapMatrix *matrix, s32 width, s32 height,
                              LandDataManager *manager, MapLazyLoader *loader) {
  LazyLoad(mapNumber, areaData, matrix, width, height, manager, loader, true);
}

void LandDataManager_LazyLoadWithoutAttributes(u8 mapNumber, AreaDataManager *areaData, const MapMatrix *matrix,
                                               s32 width, s32 height, LandDataManager *manager, MapLazyLoader *loader) {
  LazyLoad(mapNumber, areaData, matrix, width, height, manager, loader, false);
}

// Expects the archive to stand at the model section and the buffer to hold modelSize bytes, which
// the header check limits to MAP_MODEL_FILE_SIZE. Returns null when the data doesn't hold exactly
// one model.
G3dModel *LandDataManager_LoadMapModel(VARC *archive, u32 modelSize, QVS_G3dRenderObj *renderObj, void *modelBuffer,
                                       G3dTextureBlock *texture) {
  VARC_ReadFile(archive, modelSize, modelBuffer);
  Record(modelBuffer, modelSize);
  BindTexture(modelBuffer, texture);
  return InitRenderObj(renderObj, modelBuffer);
}

// Starts the task that loads the model in chunks. If the block or the task can't be made, the
// counter goes to 0 and null is returned, so nobody waits for a load that isn't running.
SysTask *LandDataManager_LazyLoadMapModel(VARC *archive, u32 modelSize, QVS_G3dRenderObj *renderObj,
                                          void *modelBuffer, G3dTextureBlock *texture, s32 *valid,
                                          s32 *modelTaskCounter) {
  auto *p = (LazyModel *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(LazyModel));
  if (!p) {
    *modelTaskCounter = 0;
    return nullptr;
  }
  std::memset(p, 0, sizeof(*p));
  p->archive = archive, p->modelSize = modelSize, p->renderObj = renderObj, p->modelBuffer = modelBuffer;
  p->texture = texture, p->valid = valid, p->modelTaskCounter = modelTaskCounter;
  p->state = MODEL_FIRST_READ;
  *valid = 0;
  SysTask *task = SysTask_Start(LazyModelTask, p, 1);
  if (!task) {
    *modelTaskCounter = 0;
    Heap_Free(p);
  }
  return task;
}

// Asks the task to stop; it ends on its own next run, and until then the counter stays set. The
// task must still be running, because its block is freed when it ends.
void LandDataManager_KillLoadMapModel(SysTask *task) {
  if (task) ((LazyModel *)SysTask_GetParam(task))->stop = 1;
}

// Loads the model and nothing else, taking the matrix, its size and the area data from the manager
// itself. Attributes and props are skipped, and the heights after the model are left unread.
void LandDataManager_UmbralWorldLoad(s32 mapIndex, u8 slot, LandDataManager *manager) {
  LandDataHeader header;
  LoadedMap *map = manager->maps[slot & 3];
  if (!map || !Open(manager, mapIndex, manager->width, manager->height, manager->matrix, &header)) return;
  SkipToModel(manager->archive, header);
  G3dModel *model = LandDataManager_LoadMapModel(manager->archive, header.modelSize, &map->renderObj,
                                                 map->mapModelFile, AreaDataManager_GetMapTexture(manager->areaData));
  if (model && AreaDataManager_IsOutdoorsLighting(manager->areaData)) AreaLight_UseGlobalModelAttributes(model);
  map->valid = model ? 1 : 0;
  map->mapIndex = mapIndex;
}

void LandDataManager_UmbralWorldInitAndLoad(LandDataManager *manager, s32 tileX, s32 tileZ) {
  NewLoadedMaps(manager, false);
  s32 indices[4];
  LandData_CalculateLoadedMapMatrixIndexes(manager->inSpecialWorld, tileX, tileZ, manager->offsetTileX,
                                           manager->offsetTileZ, manager->width, manager->height, manager->tileWidth,
                                           indices);
  for (u8 slot = 0; slot < LAND_DATA_SLOTS; slot++) {
    if (!manager->maps[slot]) continue;
    manager->maps[slot]->bdhc = nullptr;
    LandDataManager_UmbralWorldLoad(indices[slot], slot, manager);
  }
}

// The lazy counterpart of LandDataManager_UmbralWorldLoad: it skips to the model and leaves that
// to a task, starting none for the heights.
void LandDataManager_LazyLoadWithoutAttributesAndProps(u8 mapNumber, AreaDataManager *areaData,
                                                       const MapMatrix *matrix, s32 width, s32 height,
                                                       LandDataManager *manager, MapLazyLoader *loader) {
  LandDataHeader header;
  LoadedMap *map = loader->maps[mapNumber & 1];
  if (!map || !Open(manager, loader->mapIndices[mapNumber & 1], width, height, matrix, &header)) return;
  SkipToModel(manager->archive, header);
  loader->modelTaskCounter++;
  loader->modelTask = LandDataManager_LazyLoadMapModel(manager->archive, header.modelSize, &map->renderObj,
                                                       map->mapModelFile, AreaDataManager_GetMapTexture(areaData),
                                                       &map->valid, &loader->modelTaskCounter);
}

// Fills a slot with everything but its model, leaving the valid flag as it was.
void LandDataManager_LoadWithoutModel(s32 mapIndex, u8 slot, AreaDataManager *areaData, const MapMatrix *matrix,
                                      s32 width, s32 height, LandDataManager *manager) {
  LandDataHeader header;
  LoadedMap *map = manager->maps[slot & 3];
  if (!map || !Open(manager, mapIndex, width, height, matrix, &header)) return;
  ReadAttributes(manager->archive, map);
  LoadProps(manager, map, header, areaData);
  // The model still has to be passed over, because the heights are read from where the archive
  // stands.
  VARC_Seek(manager->archive, header.modelSize);
  if (map->bdhc) BDHC_Load(manager->archive, header.heightSize, map->bdhc, map->heightFile);
  map->mapIndex = mapIndex;
  if (manager->mapLoaded) manager->mapLoaded(manager->mapLoadedUserData, mapIndex, map->propManager);
}

} // namespace QZ_NS
