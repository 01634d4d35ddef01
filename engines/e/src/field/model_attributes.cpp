// Model attributes go to the 3D engine the way it takes them: diffuse with
// ambient, specular with emission, and any polygon setting as the whole
// attribute word. The draw table is trusted only as far as its file goes.
#include "e/model_attributes.h"

#include <cstdio>
#include <cstring>

#include "fs/fs_file.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"

#include "e/field_map.h"
#include "e/heap.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Bits of the mask that names the attributes a call sends. Bits 0 to 3 stand for the four light
// directions and bits 4 to 7 for the light colours, both used by ModelAttributes_ApplyGlobal
// alone. ov01_021EA9B0 also tests bits that have no name here: 0x8000 for the polygon ID and
// 0x20000 to 0x200000 for the switches.
enum : u32 {
  APPLY_DIFFUSE = 0x100,
  APPLY_AMBIENT = 0x200,
  APPLY_SPECULAR = 0x400,
  APPLY_EMISSION = 0x800,
  APPLY_POLYGON = 0x1000,
  APPLY_POLYGON_MODE = 0x2000,
  APPLY_CULL_MODE = 0x4000,
  APPLY_ALPHA = 0x10000,
  // A run of the draw table holds at most this many pairs.
  MAX_RUN = 255,
};

// Returns null when the heap has no room, so each caller decides what that means. The clearing
// matters to the draw table, whose counts must read zero until a load has succeeded.
void *AllocCleared(u32 size) {
  void *block = Heap_Alloc(HEAP_FIELD_MAP, size);
  if (block) std::memset(block, 0, size);
  return block;
}
} // namespace

ModelAttributes *ModelAttributes_Init(void) { return (ModelAttributes *)AllocCleared(sizeof(ModelAttributes)); }

// Takes the address of the caller's pointer so that it can be nulled; a second call through the
// same pointer then does nothing.
void ModelAttributes_Free(ModelAttributes **attributes) {
  if (*attributes) Heap_FreeExplicit(HEAP_FIELD_MAP, *attributes);
  *attributes = nullptr;
}

// Sends stored values and changes none of them. In the low byte one bit picks one light: mask 0x21
// sends the direction of light 0 (bit 0) and the colour of light 1 (bit 5).
void ModelAttributes_ApplyGlobal(ModelAttributes *a, u32 mask) {
  for (u32 light = 0; light < 4; light++) {
    const s16 *v = a->lightDirections[light];
    if (mask >> light & 1) QVS_G3dGlbLightVector(light, v[0], v[1], v[2]);
    if (mask >> (light + 4) & 1) QVS_G3dGlbLightColor(light, a->lightColors[light]);
  }
  // Either bit sends both colours, so the one that was not asked for goes out with its stored
  // value and that value has to be current.
  if (mask & (APPLY_DIFFUSE | APPLY_AMBIENT)) QVS_G3dGlbMaterialColorDiffAmb(a->diffuseColor, a->ambientColor, a->diffuseAsVertexColor);
  if (mask & (APPLY_SPECULAR | APPLY_EMISSION)) QVS_G3dGlbMaterialColorSpecEmi(a->specularColor, a->emissionColor, a->shininessTable);
  // Any mask from the polygon bits up, the field map's 0x400000 among them,
  // rewrites the whole word.
  if ((s32)mask >= (s32)APPLY_POLYGON)
    QVS_G3dGlbPolygonAttr(a->lightMask, (u32)a->polygonMode, (u32)a->cullMode, a->polygonId, a->alpha, a->switches);
}

// The light number wraps to four, so 5 addresses light 1. The vector is stored as well as sent,
// which lets a later ModelAttributes_ApplyGlobal repeat it.
void ov01_021EAAB8(ModelAttributes *a, u8 light, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  s16 *v = a->lightDirections[light & 3];
  v[0] = x, v[1] = y, v[2] = z;
  QVS_G3dGlbLightVector(light & 3u, x, y, z);
}

void ov01_021EAAE0(ModelAttributes *a, u8 light, u16 color) {
  a->lightColors[light & 3] = color;
  QVS_G3dGlbLightColor(light & 3u, color);
}

// The setters below store their value first and then come here, because
// ModelAttributes_ApplyGlobal reads the structure. With apply not equal to TRUE the value waits
// there for a later send.
static void SendIf(ModelAttributes *a, BOOL apply, u32 mask) {
  if (apply == TRUE) ModelAttributes_ApplyGlobal(a, mask);
}

void ov01_021EAAF4(ModelAttributes *a, u16 diffuseColor, BOOL asVertexColor, BOOL apply) {
  a->diffuseColor = diffuseColor, a->diffuseAsVertexColor = asVertexColor;
  SendIf(a, apply, APPLY_DIFFUSE);
}
void ov01_021EAB08(ModelAttributes *a, u16 ambientColor, BOOL apply) {
  a->ambientColor = ambientColor;
  SendIf(a, apply, APPLY_AMBIENT);
}
void ov01_021EAB1C(ModelAttributes *a, u16 specularColor, BOOL shininessTable, BOOL apply) {
  a->specularColor = specularColor, a->shininessTable = shininessTable;
  SendIf(a, apply, APPLY_SPECULAR);
}
void ov01_021EAB30(ModelAttributes *a, u16 emissionColor, BOOL apply) {
  a->emissionColor = emissionColor;
  SendIf(a, apply, APPLY_EMISSION);
}
// Sending the mode also resends the light mask, cull mode, polygon ID, alpha and switches as
// stored, since 0x2000 lies above APPLY_POLYGON.
void ModelAttributes_SetPolygonMode(ModelAttributes *a, u32 mode, BOOL apply) {
  a->polygonMode = (s32)mode;
  SendIf(a, apply, APPLY_POLYGON_MODE);
}
void ModelAttributes_SetCullMode(ModelAttributes *a, u32 mode, BOOL apply) {
  a->cullMode = (s32)mode;
  SendIf(a, apply, APPLY_CULL_MODE);
}
void ModelAttributes_SetAlpha(ModelAttributes *a, u32 alpha, BOOL apply) {
  a->alpha = (s32)alpha;
  SendIf(a, apply, APPLY_ALPHA);
}

void ModelAttributes_SetMiscAttrEnabled(ModelAttributes *a, u32 bits, BOOL enable, BOOL apply) {
  const bool anySet = (a->switches & (s32)bits) != 0;
  // Switching on wants every bit off; switching off wants one of them on.
  if (enable == TRUE ? anySet : !anySet) return;
  // For bits that share one state the flip sets or clears them together: switches 4 with bits 3
  // become 7, and 7 with bits 3 go back to 4.
  a->switches ^= (s32)bits;
  SendIf(a, apply, APPLY_POLYGON);
}

// Writes into one model's materials and leaves the global state alone. Here each bit writes just
// its own attribute, so whatever the mask leaves out keeps the model's own value.
void ov01_021EA9B0(const ModelAttributes *a, G3dModel *model, u32 mask) {
  using ColorSetter = void (*)(G3dModel *, u32);
  using SwitchSetter = void (*)(G3dModel *, BOOL);
  const struct {
    u32 bit;
    ColorSetter set;
    u16 value;
  } colors[] = {{APPLY_DIFFUSE, QVS_G3dMdlSetMdlDiffAll, a->diffuseColor},
                {APPLY_AMBIENT, QVS_G3dMdlSetMdlAmbAll, a->ambientColor},
                {APPLY_SPECULAR, QVS_G3dMdlSetMdlSpecAll, a->specularColor},
                {APPLY_EMISSION, QVS_G3dMdlSetMdlEmiAll, a->emissionColor}};
  for (const auto &c : colors)
    if (mask & c.bit) c.set(model, c.value);
  if (mask & APPLY_POLYGON) QVS_G3dMdlSetMdlLightEnableFlagAll(model, a->lightMask);
  if (mask & APPLY_POLYGON_MODE) QVS_G3dMdlSetMdlPolygonModeAll(model, (u32)a->polygonMode);
  if (mask & APPLY_CULL_MODE) QVS_G3dMdlSetMdlCullModeAll(model, (u32)a->cullMode);
  if (mask & 0x8000) QVS_G3dMdlSetMdlPolygonIDAll(model, a->polygonId);
  if (mask & APPLY_ALPHA) QVS_G3dMdlSetMdlAlphaAll(model, a->alpha);
  // A chosen switch that is off in the attributes is written as off, not skipped.
  const struct {
    u32 bit, sw;
    SwitchSetter set;
  } switches[] = {{0x20000, MODEL_ATTR_FOG, QVS_G3dMdlSetMdlFogEnableFlagAll},
                  {0x40000, MODEL_ATTR_DEPTH_EQUAL, QVS_G3dMdlSetMdlDepthTestCondAll},
                  {0x80000, MODEL_ATTR_ONE_DOT, QVS_G3dMdlSetMdl1DotAll},
                  {0x100000, MODEL_ATTR_FAR_CLIP, QVS_G3dMdlSetMdlFarClipAll},
                  {0x200000, MODEL_ATTR_XL_DEPTH, QVS_G3dMdlSetMdlXLDepthUpdateAll}};
  for (const auto &s : switches)
    if (mask & s.bit) s.set(model, (a->switches & (s32)s.sw) != 0);
}

// ---------------------------------------------------------------- the material-shape draw table

MapPropMaterialShape *ov01_021EA724(void) {
  auto *table = (MapPropMaterialShape *)AllocCleared(sizeof(MapPropMaterialShape));
  if (!table) QJX_AssertFail();
  return table;
}

// The file holds two u16 counts, then the model entries, then the pairs, four bytes an entry. The
// table should come fresh from ov01_021EA724, as its two pointers are overwritten without being
// freed. If the file does not open, the counts stay zero and lookups find nothing.
void ov01_021EA73C(const char *path, MapPropMaterialShape *table) {
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) {
    QJX_AssertFail();
    return;
  }
  u16 counts[2] = {0, 0};
  const u32 length = FS_GetFileLength(&file);
  if (FS_ReadFile(&file, counts, sizeof counts) != (s32)sizeof counts) {
    counts[0] = counts[1] = 0;
    QJX_AssertFail();
  }
  // Only what the file holds is kept: a short file is taken as far as it goes.
  const u32 room = length > sizeof counts ? (length - (u32)sizeof counts) / 4 : 0;
  // Models are served first and pairs get what is left, so the subtraction cannot go below zero. A
  // 24-byte file claiming 3 models and 4 pairs has room for 5 entries: 3 models and 2 pairs are
  // kept.
  const u32 models = counts[0] < room ? counts[0] : room;
  const u32 pairs = counts[1] < room - models ? counts[1] : room - models;
  if (models < counts[0] || pairs < counts[1]) {
    std::fprintf(stderr, "qzport: vaz: the draw table %s is short of its %u models and %u pairs; the rest drawn whole\n",
                 path, counts[0], counts[1]);
    QJX_AssertFail();
  }
  // The extra four bytes keep the size above zero for an empty list, so a null result means a
  // failed allocation.
  table->models = (u16(*)[2])AllocCleared(4 * models + 4);
  table->pairs = (u16(*)[2])AllocCleared(4 * pairs + 4);
  if (!table->models || !table->pairs) {
    QJX_AssertFail();
  } else {
    FS_ReadFile(&file, table->models, (s32)(4 * models));
    FS_ReadFile(&file, table->pairs, (s32)(4 * pairs));
    // The counts are set only once both arrays exist, because the lookups go by the counts and do
    // not test the pointers.
    table->modelCount = (u16)models, table->pairCount = (u16)pairs;
  }
  FS_CloseFile(&file);
}

// Copes with a table whose load failed halfway. The arrays go first, since their pointers live in
// the table itself.
void ov01_021EA7E0(MapPropMaterialShape *table) {
  if (!table) return;
  if (table->pairs) Heap_FreeExplicit(HEAP_FIELD_MAP, table->pairs);
  if (table->models) Heap_FreeExplicit(HEAP_FIELD_MAP, table->models);
  Heap_FreeExplicit(HEAP_FIELD_MAP, table);
}

// A model's entry is a run length followed by the index of its first pair. With 4 pairs, the entry
// {3, 1} ends at 4 and is accepted, while {3, 2} would end at 5 and gives an empty run.
void ov01_021EA804(u32 modelId, const MapPropMaterialShape *table, u16 *count, u16 *first) {
  *count = 0, *first = 0;
  if (modelId >= table->modelCount) return;
  const u16 *run = table->models[modelId];
  if (run[0] > MAX_RUN || (u32)run[1] + run[0] > table->pairCount) return;
  *count = run[0], *first = run[1];
}

// The signed count cannot turn negative, as accepted runs hold at most 255 pairs.
void ov01_021EA7F8(u32 modelId, const MapPropMaterialShape *table, s16 *count) {
  u16 n, first;
  ov01_021EA804(modelId, table, &n, &first);
  *count = (s16)n;
}

// The result points into the table's own array and is valid until ov01_021EA7E0 frees it; a pair
// past the end gives null.
const u16 *ov01_021EA81C(u16 pair, const MapPropMaterialShape *table) {
  return pair < table->pairCount ? table->pairs[pair] : nullptr;
}

} // namespace QZ_NS
