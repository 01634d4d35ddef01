// Finding the resident block under a tile and reading its parts; and the
// reading of a block's model, in chunks over frames or at once. A model
// set holding other than exactly one model is not set up: its block is
// kept without a model and draws nothing.
#include "e/map_load.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"

#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/qjx_3d_render.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {

enum : u32 { MODEL_TASK_PRIORITY = 1, HALF_BLOCK = 16 };

MapLoadManager *Manager(void *manager) { return static_cast<MapLoadManager *>(manager); }

// Neighbouring numbers can lie on different rows: at width 30, blocks 29 and 30 are on rows 0 and
// 1.
bool SameRow(s32 a, s32 b, s32 width) { return a / width == b / width; }

// The set's only model, or none.
G3dModel *OnlyModel(void *file) {
  // An unreadable file and a set with no model or several are treated alike, so callers have one
  // refusal to handle.
  G3dModelSet *set = QVS_G3dGetMdlSet(static_cast<const G3dRes *>(file));
  if (!set || set->dict.numEntry != 1) return nullptr;
  return QVS_G3dGetMdlByIdx(set, 0);
}

bool HasAnimation(const QVS_G3dRenderObj *obj) { return obj->anmMat || obj->anmJnt || obj->anmVis; }

void ClearAnimations(QVS_G3dRenderObj *obj) { obj->anmMat = obj->anmJnt = obj->anmVis = nullptr; }

// Binding is skipped while the texture is absent or not loaded. A failed binding is asserted, and
// the model is used all the same.
void BindToMapTexture(void *file, G3dTextureBlock *mapTexture) {
  if (mapTexture && QJX3dRender_ResTexIsLoaded(mapTexture) &&
      !QJX3dRender_BindModelSet(static_cast<G3dRes *>(file), mapTexture))
    QJX_AssertFail();
}

void RefuseModel(u32 size) {
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: a map block's model of %u bytes is not one model; the block draws nothing\n",
               size);
}

// The work of one model read. It points into the block's record and the load task, so both must
// outlive it; modelFile is the address of the buffer pointer, followed anew at each read.
struct ModelTask {
  VARC *archive;
  u32 modelNumber;
  u32 size;
  QVS_G3dRenderObj *renderObj;
  void **modelFile;
  G3dTextureBlock *mapTexture;
  u32 state;
  s32 *modelReady;
  // Set from outside by ov01_021F6614 and looked at when the task next runs.
  s32 stop;
  s32 *running;
  AreaMapTexAnimation *animation;
  u32 bytesRead;
};

enum : u32 { MODEL_FIRST, MODEL_MORE, MODEL_BIND, MODEL_SET_UP, MODEL_END = 5 };

void ReadChunk(ModelTask *t) {
  // The last piece may be short: a model of two and a half chunks is read as one, one and a half.
  // Nothing else may move the archive between the pieces, as each read goes on from where the last
  // one ended.
  const u32 left = t->size - t->bytesRead;
  const u32 chunk = left < MAP_MODEL_CHUNK ? left : MAP_MODEL_CHUNK;
  if (chunk) VARC_ReadFile(t->archive, chunk, static_cast<u8 *>(*t->modelFile) + t->bytesRead);
  t->bytesRead += chunk;
}

// A block without a model (an empty section) is no fault.
void SetUp(ModelTask *t) {
  if (!t->size) return;
  QVS_ResSetLength(*t->modelFile, t->size, nullptr);
  G3dModel *model = OnlyModel(*t->modelFile);
  if (!model) {
    RefuseModel(t->size);
    return;
  }
  QVS_G3dRenderObjInit(t->renderObj, model);
  // No animation may be present on a freshly set up object. The pointers are cleared before the
  // map's animation is attached, or that would be lost as well.
  if (HasAnimation(t->renderObj)) QJX_AssertFail();
  ClearAnimations(t->renderObj);
  // modelReady is raised after this, as the last step, so a model shows as ready only when it is
  // complete.
  if (t->animation && ov01_02204698(t->animation) && !MapModel_IsAnimationException(t->modelNumber))
    ov01_02204678(t->animation, t->renderObj);
  *t->modelReady = 1;
}

// Takes one state per run. A model of two and a half chunks needs six runs: three reads, the
// binding, the setting up and the end; an empty one needs four.
void RunModelTask(SysTask *task, void *data) {
  auto *t = static_cast<ModelTask *>(data);
  // Tested ahead of the state, so a stopped task reads nothing more and ends within the same run.
  if (t->stop) t->state = MODEL_END;
  switch (t->state) {
  case MODEL_FIRST:
    t->bytesRead = 0;
    ReadChunk(t);
    t->state = t->size > MAP_MODEL_CHUNK ? MODEL_MORE : MODEL_BIND;
    return;
  case MODEL_MORE:
    ReadChunk(t);
    if (t->bytesRead >= t->size) t->state = MODEL_BIND;
    return;
  case MODEL_BIND:
    QVS_ResSetLength(*t->modelFile, t->size, nullptr);
    // An unfit model is passed over quietly here; SetUp refuses it on the next run, so it is
    // reported once.
    if (t->size && OnlyModel(*t->modelFile)) BindToMapTexture(*t->modelFile, t->mapTexture);
    t->state = MODEL_SET_UP;
    return;
  case MODEL_SET_UP:
    SetUp(t);
    t->state = MODEL_END;
    return;
  // Finished and stopped tasks both leave this way, with the work and the running flag handed over
  // together.
  default: MapLoad_EndReadTask(task, t, t->running); return;
  }
}

} // namespace

// Adds 2 for the lower half of the block and 1 for the right half. In rows of 96 tiles, index 3572
// is x 20, z 37; in blocks of 32 tiles that is 20 across and 5 down, so quadrant 1.
u32 ov01_021F6328(u32 tileIndex, u32 rowTiles) {
  const u32 x = tileIndex % rowTiles, z = tileIndex / rowTiles;
  return 2 * (z % MAP_BLOCK_SIDE >= HALF_BLOCK) + (x % MAP_BLOCK_SIDE >= HALF_BLOCK);
}

// Before the field map has built its manager no block is resident.
u32 ov01_021F635C(s32 block, u32, void *manager) {
  const MapLoadManager *m = Manager(manager);
  if (!m) return MAP_NO_SLOT;
  // Slots 0 and 1 are the upper pair and 2 and 3 the lower, left before right, so the player's
  // slot fixes where the other three lie. At width 30 with block 65 in slot 0, block 66 is slot 1,
  // 95 is slot 2 and 96 is slot 3.
  const s32 c = m->currentBlock, w = (s32)m->matrixWidth;
  if (block == c) return m->ownSlot;
  if (block == -1) {
    QJX_AssertFail();
    return MAP_NO_SLOT;
  }
  // Without the row test, numbers alone would mislead. At width 30 block 60 follows 59 but is no
  // neighbour to its right, and at width 2 the lower left of block 2 would come out as 3, which is
  // on the same row.
  const bool row = SameRow(block, c, w);
  switch (m->ownSlot) {
  case 0:
    if (block == c + 1 && row) return 1;
    if (block == c + w) return 2;
    if (block == c + w + 1 && !row) return 3;
    break;
  case 1:
    if (block == c - 1 && row) return 0;
    if (block == c + w - 1 && !row) return 2;
    if (block == c + w) return 3;
    break;
  case 2:
    if (block == c - w) return 0;
    if (block == c - w + 1 && !row) return 1;
    if (block == c + 1 && row) return 3;
    break;
  case 3:
    if (block == c - w - 1 && !row) return 0;
    if (block == c - w) return 1;
    if (block == c - 1 && row) return 2;
    break;
  default: break;
  }
  return MAP_NO_SLOT;
}

BOOL ov01_021F654C(void *manager, s32 x, s32 z, u8 *slot) {
  const MapLoadManager *m = Manager(manager);
  if (!m) return FALSE;
  // At width 30, tile (40, 70) in blocks of 32 tiles is column 1, row 2, so block 61.
  const s32 block = x / (s32)MAP_BLOCK_SIDE + (s32)m->matrixWidth * (z / (s32)MAP_BLOCK_SIDE);
  if (block < 0 || block >= (s32)(m->matrixWidth * m->matrixHeight)) {
    if (!sub_02039AD8(1)) QJX_AssertFail();
    return FALSE;
  }
  const u32 quadrant = ov01_021F6328((u32)x + (u32)z * m->rowTiles, m->rowTiles);
  const u32 at = ov01_021F635C(block, quadrant, manager);
  // The slot is written even when the block isn't resident, and is then MAP_NO_SLOT; the earlier
  // returns leave it alone. Look at the result before using it.
  if (slot) *slot = (u8)at;
  return at < MAP_NO_SLOT;
}

// The answer -1 stands for a slot out of range and for a slot without a block alike.
s32 ov01_021F652C(void *manager, u32 slot) {
  if (slot >= MAP_BLOCKS_RESIDENT) {
    QJX_AssertFail();
    return -1;
  }
  return Manager(manager)->loadedMaps[slot]->blockIndex;
}

// This reader and the ones below need a manager that has been built and, where they take one, a
// slot below MAP_BLOCKS_RESIDENT, such as one ov01_021F654C returned with TRUE.
void *ov01_021F65E4(void *manager, u32 slot) { return Manager(manager)->loadedMaps[slot]; }

void ov01_021F630C(u32 slot, void *manager, MapPropManager **out) { *out = Manager(manager)->loadedMaps[slot]->propManager; }

void *ov01_021F65D0(void *manager, u32 slot) { return Manager(manager)->loadedMaps[slot]->heightPlates; }

void *ov01_021F6600(void *manager, u32 slot) { return &Manager(manager)->loadedMaps[slot]->soundPlateWord; }

// Null unless the records were made in the safari mode, which alone allocates the copy.
u8 *ov01_021F65F0(void *manager, u32 slot) { return Manager(manager)->loadedMaps[slot]->attributeCopy; }

u8 ov01_021F6320(void *manager) { return Manager(manager)->focusSlot; }

SysTask *ov01_021F676C(VARC *archive, u32 modelNumber, u32 size, QVS_G3dRenderObj *renderObj, void **modelFile,
                       G3dTextureBlock *mapTexture, AreaMapTexAnimation *animation, s32 *modelReady, s32 *running) {
  auto *t = static_cast<ModelTask *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(ModelTask)));
  // The zeros start the task in MODEL_FIRST with stop not set.
  std::memset(t, 0, sizeof *t);
  t->archive = archive, t->modelNumber = modelNumber, t->size = size, t->renderObj = renderObj;
  t->modelFile = modelFile, t->mapTexture = mapTexture, t->animation = animation;
  t->modelReady = modelReady, t->running = running;
  *modelReady = 0;
  return SysTask_CreateOnMainQueue(RunModelTask, t, MODEL_TASK_PRIORITY);
}

// Only asks for the end: the task still has to run once more, so its record and buffers must stay
// until then.
void ov01_021F6614(SysTask *task) { static_cast<ModelTask *>(SysTask_GetData(task))->stop = 1; }

// Does in one call what the task spreads over frames. An empty section reads nothing and is no
// fault; a refused model gives null, with its bytes read from the archive all the same.
G3dModel *ov01_021F67B4(VARC *archive, u32 size, QVS_G3dRenderObj *renderObj, void **modelFile,
                        G3dTextureBlock *mapTexture) {
  if (!size) return nullptr;
  VARC_ReadFile(archive, size, *modelFile);
  QVS_ResSetLength(*modelFile, size, nullptr);
  G3dModel *model = OnlyModel(*modelFile);
  if (!model) {
    RefuseModel(size);
    return nullptr;
  }
  BindToMapTexture(*modelFile, mapTexture);
  QVS_G3dRenderObjInit(renderObj, model);
  return model;
}

} // namespace QZ_NS
