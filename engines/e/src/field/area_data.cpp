// The area's prop models are read once for the whole field map; texture
// images leave main memory as soon as they are in VRAM. The prop list and
// the attribute records come from the game's files and are taken only as
// far as they hold: an id past the models or met before loads once.
#include "e/area_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_reslen.h"
#include "gx/g3.h"
#include "gx/g3x.h"

#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/model_attributes.h"
#include "e/qjx_3d_render.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// The edge-marking colours of outdoor (light kind 0) and other areas, and
// the draw table's paths for the two model sets: all from the ROM.
QZ_MACHDATA static GXRgb sEdgeColors[2][8];
VAZ_ROM_TABLE("area_data_sEdgeColors", sEdgeColors, "u16")
QZ_MACHDATA static char sMaterialShapePaths[2][64];
VAZ_ROM_TABLE("area_data_sMaterialShapePaths", sMaterialShapePaths, "u8")

namespace {

enum : u32 {
  ARCHIVE_AREAS = 42,
  ARCHIVE_PROP_LISTS = 43,
  ARCHIVE_TEXTURE_SETS = 44,
  ARCHIVE_PROP_TEXTURES = 70,
  ARCHIVE_MODELS_A = 40,
  ARCHIVE_MODELS_B = 148,
  ARCHIVE_ATTRIBUTES_A = 107,
  ARCHIVE_ATTRIBUTES_B = 108,
  NO_ANIMATION = 0xFFFF,
  ATTRIBUTE_NO_RENDER_OBJECT = 3,
  TEXTURE_DATA_OFFSET = 20,
  PATH_BUFFER = 256,
};

// Uploads a texture block and shrinks its file to end where the image data
// began: the model and dictionaries before it stay usable.
void UploadAndTrim(void *file, G3dTextureBlock *tex) {
  if (!QJX3dRender_AllocAndLoadTexResources(tex)) {
    QJX_AssertFail();
    return;
  }
  u32 imageOffset;
  std::memcpy(&imageOffset, (const u8 *)tex + TEXTURE_DATA_OFFSET, sizeof imageOffset);
  const uintptr_t end = (uintptr_t)tex + imageOffset;
  if (end > (uintptr_t)file) Heap_Realloc(file, (u32)(end - (uintptr_t)file));
}

// Reads the model's attribute record into its 24 bytes, zero past a short
// member.
void ReadAttributes(VARC *archive, u32 modelId, u8 *record) {
  std::memset(record, 0, AREA_ATTRIBUTE_RECORD);
  if (!archive || modelId >= VARC_GetFileCount(archive)) return;
  const u32 size = VARC_GetMemberSize(archive, modelId);
  if (size) VARC_ReadFromMember(archive, modelId, 0, size < AREA_ATTRIBUTE_RECORD ? size : AREA_ATTRIBUTE_RECORD, record);
}

// The 3D readers bound every read by the length recorded for the file: a
// member shorter than its header is refused, not read past.
G3dRes *ReadModel(VARC *archive, u32 modelId) {
  if (!archive || modelId >= VARC_GetFileCount(archive)) return nullptr;
  auto *file = (G3dRes *)VARC_AllocAndReadWholeMember(archive, modelId, HEAP_FIELD_MAP);
  QVS_ResSetLength(file, VARC_GetMemberSize(archive, modelId), nullptr);
  return file;
}

void *Read3dFile(u32 archive, u32 member) {
  void *file = AllocAndReadWholeVarcMemberByIdPair(archive, member, HEAP_FIELD_MAP);
  QVS_ResSetLength(file, GetVarcMemberSizeByIdPair(archive, member), nullptr);
  return file;
}

// The ids the list's member really holds, at most its count.
u32 ListedIds(const u16 *list, u32 memberSize) {
  if (!list || memberSize < 2) return 0;
  const u32 held = memberSize / 2 - 1;
  return list[0] < held ? list[0] : held;
}

void LoadModels(AreaDataManager *m, Field3dRenderObjManager *renderObjects, MapPropAnimationManager *animations,
                TimeOfDayAnimSwitcher *timeOfDay, u32 listed) {
  const u32 animationLists = MapPropAnimationManager_GetAnimListVARCFileCount(animations);
  u32 refused = 0;
  for (u32 i = 0; i < listed; i++) {
    const u32 id = m->modelIdList[1 + i];
    if (id >= AREA_PROP_MODELS || m->modelFiles[id]) {
      refused++;
      continue;
    }
    m->modelFiles[id] = ReadModel(m->load->modelArchive, id);
    if (!m->modelFiles[id]) continue;
    u8 attributes[AREA_ATTRIBUTE_RECORD];
    ReadAttributes(m->attributeArchive, id, attributes);
    if (!m->propTexture || !QJX3dRender_BindModelSet(m->modelFiles[id], m->propTexture)) QJX_AssertFail();
    if (attributes[ATTRIBUTE_NO_RENDER_OBJECT]) continue;
    QVS_G3dRenderObj *renderObj = Field3dRenderObjManager_AllocRenderObj(renderObjects, id);
    if (id < animationLists && renderObj) {
      G3dModelSet *set = QVS_G3dGetMdlSet(m->modelFiles[id]);
      G3dModel *model = set && set->dict.numEntry ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
      ov01_021E8F3C(id, model, renderObj, m->propTexture, attributes, animations, timeOfDay);
    }
  }
  if (refused)
    std::fprintf(stderr, "qzport: vaz: area %u lists %u prop models past %u or twice; each loaded once\n",
                 m->load->areaId, refused, (u32)AREA_PROP_MODELS);
}

// Model 0 is always there for props whose model the area lacks.
void LoadFallback(AreaDataManager *m, Field3dRenderObjManager *renderObjects) {
  if (m->modelFiles[0]) return;
  m->modelFiles[0] = ReadModel(m->load->modelArchive, 0);
  if (!m->modelFiles[0]) return;
  Field3dRenderObjManager_AllocRenderObj(renderObjects, 0);
  if (G3dTextureBlock *tex = QVS_G3dGetTex(m->modelFiles[0])) {
    if (!QJX3dRender_AllocAndLoadTexResources(tex) || !QJX3dRender_BindModelSet(m->modelFiles[0], tex))
      QJX_AssertFail();
  }
}

void FreeIf(void *block) {
  if (block) Heap_FreeExplicit(HEAP_FIELD_MAP, block);
}

} // namespace

AreaDataManager *AreaDataManager_Alloc(u32 areaId) {
  auto *m = (AreaDataManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(AreaDataManager));
  auto *load = (AreaLoadContext *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(AreaLoadContext));
  if (!m || !load) {
    QJX_AssertFail();
    FreeIf(m);
    FreeIf(load);
    return nullptr;
  }
  std::memset(m, 0, sizeof *m);
  m->load = load;
  load->areaId = areaId & 0xFF, load->modelCount = 0;
  ReadFromVarcMemberByIdPair(&m->record, ARCHIVE_AREAS, load->areaId, 0, sizeof m->record);
  const bool setA = m->record.modelSet != 0;
  m->attributeArchive = VARC_New(setA ? ARCHIVE_ATTRIBUTES_A : ARCHIVE_ATTRIBUTES_B, HEAP_FIELD_MAP);
  load->modelArchive = VARC_New(setA ? ARCHIVE_MODELS_A : ARCHIVE_MODELS_B, HEAP_FIELD_MAP);
  return m;
}

void AreaDataManager_Load(AreaDataManager *m, Field3dRenderObjManager *renderObjects,
                          MapPropAnimationManager *animations, AreaMapTexAnimation *mapTexAnimation,
                          TimeOfDayAnimSwitcher *timeOfDay) {
  if (!m || !m->load) {
    QJX_AssertFail();
    return;
  }
  const AreaRecord &r = m->record;
  m->modelIdList = (u16 *)AllocAndReadWholeVarcMemberByIdPair(ARCHIVE_PROP_LISTS, r.propListId, HEAP_FIELD_MAP);
  const u32 listed = ListedIds(m->modelIdList, GetVarcMemberSizeByIdPair(ARCHIVE_PROP_LISTS, r.propListId));
  m->load->modelCount = listed;
  m->textureSetFile = Read3dFile(ARCHIVE_TEXTURE_SETS, r.textureSetId);
  m->propTextureFile = Read3dFile(ARCHIVE_PROP_TEXTURES, r.propListId);
  m->mapTexture = m->textureSetFile ? QVS_G3dGetTex((const G3dRes *)m->textureSetFile) : nullptr;
  m->propTexture = listed && m->propTextureFile ? QVS_G3dGetTex((const G3dRes *)m->propTextureFile) : nullptr;
  if (m->mapTexture)
    UploadAndTrim(m->textureSetFile, m->mapTexture);
  else
    QJX_AssertFail();
  if (m->propTexture) UploadAndTrim(m->propTextureFile, m->propTexture);
  if (r.mapTexAnimationId != NO_ANIMATION && mapTexAnimation) ov01_0220463C(mapTexAnimation, r.mapTexAnimationId);
  std::memset(m->modelFiles, 0, sizeof m->modelFiles);
  m->modelAttributes = nullptr;
  LoadModels(m, renderObjects, animations, timeOfDay, listed);
  LoadFallback(m, renderObjects);
  VARC_Delete(m->load->modelArchive);
  m->load->modelArchive = nullptr;
  G3X_EdgeMarking(TRUE);
  G3X_SetEdgeColorTable(sEdgeColors[r.lightKind == 0 ? 0 : 1]);
  m->modelAttributes = ov01_021EA724();
  char path[PATH_BUFFER] = {};
  std::strncpy(path, sMaterialShapePaths[r.modelSet ? 0 : 1], sizeof sMaterialShapePaths[0]);
  // No path, no file to read: the props are drawn whole.
  if (m->modelAttributes && path[0])
    ov01_021EA73C(path, m->modelAttributes);
  else
    QJX_AssertFail();
  Heap_FreeExplicit(HEAP_FIELD_MAP, m->load);
  m->load = nullptr;
}

void AreaDataManager_Free(AreaDataManager **slot) {
  AreaDataManager *m = *slot;
  if (!m) return;
  if (m->attributeArchive) VARC_Delete(m->attributeArchive);
  if (m->modelAttributes) ov01_021EA7E0(m->modelAttributes);
  for (G3dRes *file : m->modelFiles) FreeIf(file);
  if (m->load) {
    if (m->load->modelArchive) VARC_Delete(m->load->modelArchive);
    FreeIf(m->load);
  }
  FreeIf(m->modelIdList);
  FreeIf(m->textureSetFile);
  FreeIf(m->propTextureFile);
  Heap_FreeExplicit(HEAP_FIELD_MAP, m);
  *slot = nullptr;
}

// The getters that check for a missing manager.
static bool Missing(const AreaDataManager *m) {
  if (!m) QJX_AssertFail();
  return !m;
}

G3dRes **AreaDataManager_GetMapPropModelFile(AreaDataManager *m) { return Missing(m) ? nullptr : m->modelFiles; }

G3dRes **ov01_021FB90C(u32 modelId, AreaDataManager *m) {
  if (Missing(m)) return nullptr;
  return modelId < AREA_PROP_MODELS && m->modelFiles[modelId] ? &m->modelFiles[modelId] : &m->modelFiles[0];
}

G3dTextureBlock *AreaDataManager_GetMapTexture(AreaDataManager *m) { return Missing(m) ? nullptr : m->mapTexture; }
G3dTextureBlock *ov01_021FB9E0(AreaDataManager *m) { return Missing(m) ? nullptr : m->propTexture; }

VARC *ov01_021FB904(AreaDataManager *m) { return m->attributeArchive; }
MapPropMaterialShape *ov01_021FB9F4(AreaDataManager *m) { return m->modelAttributes; }
BOOL ov01_021FBA00(AreaDataManager *m) { return m->record.lightKind != 0; }

u32 AreaDataManager_GetAreaLightArchiveID(AreaDataManager *m) {
  switch (m->record.lightKind) {
    case 0: return 1;
    case 2: return 3;
    default: return 0;
  }
}

} // namespace QZ_NS
