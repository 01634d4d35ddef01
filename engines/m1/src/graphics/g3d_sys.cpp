// The 3D system. One record per program behind a module pointer; the main
// loop issues a requested swap once per frame, so several requests in a
// frame give one swap. 3D files read from an archive are outside input:
// their header, block table, dictionaries and the records they point at are
// checked against the member before use, and a file that fails reads as no
// resource, with one line naming it.
#include "m1/g3d_sys.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_check.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "host/asset.h"
#include "fnd/fnd_expheap.h"
#include "fnd/fnd_reslen.h"
#include "os/os_init.h"

namespace QZ_NS {

// Runs the 3D engine for a program: set-up, camera, lights, drawing and buffer swaps, and the life
// of resources, models, animations and actors. QJL_G3DSysCreate has to come first, since nearly
// everything else goes through the record in sG3DSys, its heap or its allocator. A file is checked
// and wrapped as a resource, its textures get VRAM keys and are loaded, a model binds them to a
// render object, and an actor joins that model with its animations. Drawing sends an actor's pose
// to the geometry engine and then its render object. Models, animations and actors only borrow
// what they point at, so the caller frees those separately.
enum : u32 { GE_BUFFER_MAX = 6144, TEX_SLOT_BYTES = 131072, PLTT_UNIT_BYTES = 16384, FX_ONE = 4096 };

// param1 and param2 are replaced in QJL_G3DSysCreate; the other fields are used as loaded.
QZ_MACHDATA static QJL_G3DProjection DEFAULT_CAMERA_PROJECTION;
QZ_ASSET(QZ_GAME_CODE, "g3d_sys_DEFAULT_CAMERA_PROJECTION", DEFAULT_CAMERA_PROJECTION, "s32,fx32*7")
QZ_MACHDATA static QJL_G3DLightData DEFAULT_LIGHT;
QZ_ASSET(QZ_GAME_CODE, "g3d_sys_DEFAULT_LIGHT", DEFAULT_LIGHT, "fx16*3,u16")
QZ_MACHDATA static QJL_G3DLookAt DEFAULT_LOOKAT;
QZ_ASSET(QZ_GAME_CODE, "g3d_sys_DEFAULT_LOOKAT", DEFAULT_LOOKAT, "fx32*9")

QZ_MACHBSS static QJL_G3DSys *sG3DSys;

static void *Alloc(HeapID heap, u32 size, BOOL clear) {
  return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__);
}

// The counts and box of a model's info block, which the middleware's record
// keeps behind its scale words.
struct MdlInfoTail {
  u16 numVertex;
  u16 numPolygon;
  u16 numTriangle;
  u16 numQuad;
  FX_fx16 box[6];  // x, y, z, width, height, depth
  FX_fx32 boxPosScale;
  FX_fx32 boxInvPosScale;
};
static_assert(sizeof(MdlInfoTail) == sizeof(((G3dModelInfo *)nullptr)->reserved16), "the info block's tail");

static MdlInfoTail InfoTail(const G3dModel *mdl) {
  MdlInfoTail t;
  std::memcpy(&t, QVS_G3dGetMdlInfo(mdl)->reserved16, sizeof t);
  return t;
}
static MdlInfoTail InfoTail(const QVS_G3dRenderObj *obj) { return InfoTail(obj->resMdl); }

// The default for the record's flush pointer, through which Place and QJL_G3DSysMtxViewFlush send
// the global state.
static void GlbFlush(void) { QVS_G3dGlbFlush(); }
static void SetProjection(const QJL_G3DProjection *projection);
static void SetViewLookAt(const QJL_G3DLookAt *lookAt);
static void LightSet(u8 index, const QJL_G3DLightData *light);

QJL_G3DSys *QJL_G3DSysCreate(u32 texMode, u32 texSize, u32 plttMode, u32 plttSize, u16 geBufSize, u16 heapId,
                             void (*setup)(void)) {
  QJL_G3DSys *s = (QJL_G3DSys *)Alloc(heapId, sizeof(QJL_G3DSys), FALSE);
  // The module pointer is set this early because the projection, light and look-at helpers below
  // write through it. The record isn't cleared on allocation, so a new field needs a value set in
  // this function.
  sG3DSys = s;
  s->heapId = heapId;
  s->texMode = texMode;
  s->plttMode = plttMode;
  s->swapRequest = 0;
  s->polygonCount = 0;
  s->vertexCount = 0;

  QVS_G3dInit();
  G3X_InitMtxStack();
  QVS_G3dGlbInit();
  if (geBufSize != 0) {
    // A request of 8000 is cut to 6144; 0 leaves the geometry engine without a buffer.
    const u32 size = geBufSize < GE_BUFFER_MAX ? (u32)geBufSize : (u32)GE_BUFFER_MAX;
    QVS_G3dGeSetBuffer((G3dGeBuffer *)QJL_HeapDTCMAllocate(size));
  }
  G3_SwapBuffers(0, 1);
  QJL_HeapCreateAllocator(&s->allocator, heapId, 4);

  // Mode 0 takes the linked-list manager, which needs work memory; other modes take the frame
  // manager and leave texWork null. texSize counts slots of 131072 bytes: 2 gives 262144 bytes of
  // VRAM and work memory for 2 * 128 = 256 blocks.
  if (texMode == 0) {
    const u32 work = QVS_GfdGetLnkTexVramManagerWorkSize(texSize * 128);
    s->texWork = Alloc(heapId, work, FALSE);
    QVS_GfdInitLnkTexVramManager(texSize * TEX_SLOT_BYTES, 0, s->texWork, work, TRUE);
  } else {
    QVS_GfdInitFrmTexVramManager((u16)texSize, TRUE);
    s->texWork = nullptr;
  }
  // The same choice for palettes, in units of 16384 bytes: a plttSize of 4 gives 65536 bytes and
  // work memory for 4 * 512 = 2048 blocks.
  if (plttMode == 0) {
    const u32 work = QVS_GfdGetLnkPlttVramManagerWorkSize(plttSize * 512);
    s->plttWork = Alloc(heapId, work, FALSE);
    QVS_GfdInitLnkPlttVramManager(plttSize * PLTT_UNIT_BYTES, s->plttWork, work, TRUE);
  } else {
    QVS_GfdInitFrmPlttVramManager(plttSize * PLTT_UNIT_BYTES, TRUE);
    s->plttWork = nullptr;
  }

  QJL_G3DProjection prj = DEFAULT_CAMERA_PROJECTION;
  prj.param1 = FX_SinIdx(0x0E38);
  prj.param2 = FX_CosIdx(0x0E38);
  SetProjection(&prj);
  for (u8 i = 0; i < 4; i++) LightSet(i, &DEFAULT_LIGHT);
  SetViewLookAt(&DEFAULT_LOOKAT);
  QJL_G3DSysSetSwapBufferParams(0, 1);
  s->flush = GlbFlush;

  // A setup function replaces these defaults rather than adding to them, so it has to set shading,
  // blending, clear colour and viewport itself. It runs last and may already use the module's
  // other functions.
  if (setup) {
    setup();
  } else {
    G3X_SetShading(0);
    G3X_AntiAlias(FALSE);
    G3X_AlphaTest(FALSE, 0);
    G3X_AlphaBlend(FALSE);
    G3X_EdgeMarking(FALSE);
    G3X_SetFog(FALSE, 0, 0, 0);
    G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
    G3_ViewPort(0, 0, 255, 191);
  }
  return s;
}

void QJL_G3DSysFree(void) {
  QJL_G3DSys *s = sG3DSys;
  // The work pointers are null where a frame manager was chosen.
  if (s->plttWork) QJL_HeapFree(s->plttWork);
  if (s->texWork) QJL_HeapFree(s->texWork);
  // The buffer is taken from the geometry engine before its memory is freed, and exists only if
  // Create was given a size.
  if (QVS_G3dGeIsBufferExist()) _freeBlkFromDTCM(QVS_G3dGeReleaseBuffer());
  QJL_HeapFree(s);
  sG3DSys = nullptr;
}

static void SetProjection(const QJL_G3DProjection *projection) {
  QJL_G3DProjection &p = sG3DSys->projection;
  p = *projection;
  // A scaleW of 0 stands for 1.0, which is 4096 in fx32. The stored record keeps the 0, so
  // QJL_G3DSysMtxGetProjection hands back what the caller set.
  const FX_fx32 w = p.scaleW ? p.scaleW : (FX_fx32)FX_ONE;
  switch (p.kind) {
  case QJL_G3D_PRJ_PERSP:
    QVS_G3dGlbPerspectiveW(p.param1, p.param2, p.param3, p.nearClip, p.farClip, w);
    break;
  case QJL_G3D_PRJ_FRUSTUM:
    QVS_G3dGlbFrustumW(p.param1, p.param2, p.param3, p.param4, p.nearClip, p.farClip, w);
    break;
  case QJL_G3D_PRJ_ORTHO:
    QVS_G3dGlbOrthoW(p.param1, p.param2, p.param3, p.param4, p.nearClip, p.farClip, w);
    break;
  default:
    break;  // stored only
  }
}

void QJL_G3DSysMtxSetProjection(const QJL_G3DProjection *projection) { SetProjection(projection); }

QJL_G3DProjection *QJL_G3DSysMtxGetProjection(QJL_G3DProjection *out) {
  *out = sG3DSys->projection;
  return out;
}

static void SetViewLookAt(const QJL_G3DLookAt *lookAt) {
  QJL_G3DLookAt &l = sG3DSys->lookAt;
  // The copy is kept so that QJL_G3DSysMtxViewFlush can send the same camera again later.
  l = *lookAt;
  QVS_G3dGlbLookAt(&l.position, &l.up, &l.target);
}

void QJL_G3DSysMtxSetViewLookAt(const QJL_G3DLookAt *lookAt) { SetViewLookAt(lookAt); }

QJL_G3DLookAt *QJL_G3DSysMtxGetViewLookAt(QJL_G3DLookAt *out) {
  *out = sG3DSys->lookAt;
  return out;
}

// The index must be 0 to 3, the lights that QJL_G3DSysCreate fills.
static void LightSet(u8 index, const QJL_G3DLightData *light) {
  QJL_G3DLightData &d = sG3DSys->lights[index];
  d = *light;
  QVS_G3dGlbLightVector(index, d.direction.x, d.direction.y, d.direction.z);
  QVS_G3dGlbLightColor(index, d.color);
}

void QJL_G3DSysLightSet(u8 index, const QJL_G3DLightData *light) { LightSet(index, light); }

// Takes effect at the next swap that QJL_G3DSysCheckSwapBuffers issues, even if that swap was
// requested before this call.
void QJL_G3DSysSetSwapBufferParams(u32 sortMode, u32 depthMode) {
  sG3DSys->swapSortMode = sortMode;
  sG3DSys->swapDepthMode = depthMode;
}

// Returns the mode given to Create: 0 for the linked-list manager, anything else for the frame
// manager.
u32 QJL_G3DSysUsesFrmTexVramMgr(void) { return sG3DSys->texMode; }

u32 QJL_G3DSysUsesFrmPlttVramMgr(void) { return sG3DSys->plttMode; }

void QJL_G3DSysReset(void) { G3X_Reset(); }

// Sends the recorded camera again before flushing, which undoes a look-at set directly in the
// global state, as QJL_G3DAnmMdlDrawHeadless does. The projection isn't sent again.
void QJL_G3DSysMtxViewFlush(void) {
  QJL_G3DLookAt &l = sG3DSys->lookAt;
  QVS_G3dGlbLookAt(&l.position, &l.up, &l.target);
  sG3DSys->flush();
}

void QJL_G3DSysReqSwapBuffers(void) {
  // Commands still in the buffer belong to the frame being ended, so they go out before the swap
  // is asked for.
  QVS_G3dGeFlushBuffer();
  sG3DSys->swapRequest = 1;
}

void QJL_G3DSysCheckSwapBuffers(void) {
  QJL_G3DSys *s = sG3DSys;
  // Without a 3D system there is nothing to swap, so the main loop may call this before Create and
  // after Free.
  if (!s || s->swapRequest != 1) return;
  G3_SwapBuffers(s->swapSortMode, s->swapDepthMode);
  s->swapRequest = 0;
}

// Steps 1 to 3 of a draw: the pose reaches the geometry engine.
static QVS_G3dRenderObj *Place(QJL_G3DActor *actor, const QJL_G3DObjStatus *status) {
  QVS_G3dRenderObj *obj = actor->mdl->renderObj;
  QVS_G3dGlbSetBaseTrans(&status->trans);
  QVS_G3dGlbSetBaseRot(&status->rotate);
  QVS_G3dGlbSetBaseScale(&status->scale);
  // The flush has to follow the three base settings, or the box test and the draw would still work
  // with the previous pose.
  sG3DSys->flush();
  return obj;
}

s32 TestModelBoundingBox(const FX_fx16 *box) {
  // Polygon attributes take hold at a begin command, so the empty begin and end pair puts them in
  // force for the box test.
  QVS_G3dGePolygonAttr(1, 0, 3, 0, 0, 0x3000);
  QVS_G3dGeBegin(0);
  QVS_G3dGeEnd();
  u32 words[3];
  // Packs the six values two to a word, the first in the low half. The u16 casts keep a negative
  // value from spilling: 0x0100 and -1 give 0xFFFF0100.
  for (int i = 0; i < 3; i++) words[i] = (u16)box[2 * i] | ((u32)(u16)box[2 * i + 1] << 16);
  QVS_G3dGeBoxTest(words);
  // The test command has to leave the buffer before the loop below waits for its result.
  QVS_G3dGeFlushBuffer();
  s32 in = 0;
  while (G3X_GetBoxTestResult(&in) != 0) {
  }
  return in;
}

// Tests against the current matrix, so the actor's pose must have been flushed before, as Place
// does. The box is stored scaled down and boxPosScale undoes that; the push and pop keep this
// scale out of the draw that follows.
BOOL QJL_G3DActorTestBBox(const QJL_G3DActor *actor) {
  const MdlInfoTail t = InfoTail(actor->mdl->renderObj);
  QVS_G3dGePushMtx();
  QVS_G3dGeScale(t.boxPosScale, t.boxPosScale, t.boxPosScale);
  const s32 in = TestModelBoundingBox(t.box);
  QVS_G3dGePopMtx(1);
  return in != 0;
}

void QJL_G3DSysDrawObj(QJL_G3DActor *actor, const QJL_G3DObjStatus *status) {
  QJL_G3DSysDispatchDraw(Place(actor, status));
}

BOOL QJL_G3DSysDrawObjBBoxCull(QJL_G3DActor *actor, const QJL_G3DObjStatus *status) {
  QVS_G3dRenderObj *obj = Place(actor, status);
  // An actor out of view is neither drawn nor counted, but its pose stays set in the global state.
  if (!QJL_G3DActorTestBBox(actor)) return FALSE;
  QJL_G3DSysDispatchDraw(obj);
  return TRUE;
}

void QJL_G3DSysDispatchDraw(QVS_G3dRenderObj *renderObj) {
  // The totals add up the counts in the model's info block, not what the hardware ends up drawing.
  // A model of 300 polygons drawn twice adds 600, until QJL_G3DSysResetGeometryCounter.
  const MdlInfoTail t = InfoTail(renderObj);
  sG3DSys->polygonCount += t.numPolygon;
  sG3DSys->vertexCount += t.numVertex;
  QVS_G3dDraw(renderObj);
}

void QJL_G3DSysResetGeometryCounter(void) {
  sG3DSys->polygonCount = 0;
  sG3DSys->vertexCount = 0;
}

HeapID QJL_G3DSysGetHeapID(void) { return sG3DSys->heapId; }

FndAllocator *QJL_G3DSysGetAllocator(void) { return &sG3DSys->allocator; }


// FILE_SIZE_AT is a byte offset into the file header, and FRAME_ONE is one animation frame in
// fx32.
enum : u32 {
  FILE_SIZE_AT = 8,
  HEAP_BLOCK_HEADER = 32,
  FRAME_ONE = 4096,
};

// ---------------------------------------------------------------- checks

namespace {

// Copies the bytes, so the offset needs no alignment; the caller makes sure that four bytes are
// there.
u32 Rd32(const u8 *p, u64 at) {
  u32 v;
  std::memcpy(&v, p + at, 4);
  return v;
}

// Goes by the signature in the first word. A model file counts as MDL_TEX only if it has a texture
// block as well.
u16 KindOf(void *fileData) {
  const G3dRes *r = (const G3dRes *)fileData;
  switch (Rd32((const u8 *)fileData, 0)) {
  case G3D_SIG_BMD0:
    return QVS_G3dGetTex(r) ? QJL_G3D_RES_KIND_MDL_TEX : QJL_G3D_RES_KIND_MDL;
  case G3D_SIG_BTX0:
    return QJL_G3D_RES_KIND_TEX;
  case G3D_SIG_BCA0:
  case G3D_SIG_BMA0:
  case G3D_SIG_BTA0:
  case G3D_SIG_BVA0:
  case G3D_SIG_BTP0:
    return QJL_G3D_RES_KIND_ANM;
  default:
    return QJL_G3D_RES_KIND_UNKNOWN;
  }
}

// The block has to be the start of an expanded-heap allocation, because the heap's header is
// looked up 32 bytes before it. A raw size of 1056 gives 1024 usable bytes; 32 or less gives 0.
u32 BlockBytes(const void *block) {
  const u32 raw = QVS_FndGetSizeForMBlockExpHeap((const u8 *)block - HEAP_BLOCK_HEADER);
  return raw > HEAP_BLOCK_HEADER ? raw - HEAP_BLOCK_HEADER : 0;
}

// A freed record carries QJL_G3D_RES_FREED in this field and so fails the test, as null does.
bool Valid(const QJL_G3DRes *res) { return res && res->check == QJL_G3D_RES_CHECK; }

// What the file itself says it is: a resource bound to a block under
// another kind was checked as what it says, not as what it is used as.
u16 FileKind(const QJL_G3DRes *res) { return KindOf(res->fileData); }

} // namespace

// A file that passes goes on record with its length, which the SDK's 3D
// readers bound every later read by.
const char *QJL_G3DResCheckFile(const void *fileData, u32 size) {
  // Null means the file passed; otherwise the text says what is wrong, ready for a log line.
  const char *why = QVS_G3dCheckFile(fileData, size);
  if (!why) QVS_ResSetLength(fileData, size, nullptr);
  return why;
}

// Takes over the file either way: a refused one is freed here, an accepted one belongs to the
// resource. The heap given is for the record only; the file stays where it was read, and has to be
// a heap block of its own for BlockBytes.
QJL_G3DRes *QJL_G3DResAdopt(void *file, HeapID heap, const char *where) {
  if (const char *why = QJL_G3DResCheckFile(file, BlockBytes(file))) {
    std::fprintf(stderr, "qzport: 3D file (%s): %s; not loaded\n", where, why);
    QJL_HeapFree(file);
    return nullptr;
  }
  QVS_ResSetLength(file, BlockBytes(file), where);  // the same length, and the name for log lines
  QJL_G3DRes *res = (QJL_G3DRes *)Alloc(heap, sizeof(QJL_G3DRes), FALSE);
  QJL_G3DResSetup(res, file);
  return res;
}

// ---------------------------------------------------------------- resources

u32 QJL_G3DResGetAllocSize(void) { return sizeof(QJL_G3DRes); }

QJL_G3DRes *QJL_G3DSysReadArcSysResource(ARCID arcId, u32 dataId) {
  char where[48];
  std::snprintf(where, sizeof where, "archive %u, member %u", arcId, dataId);
  return QJL_G3DResAdopt(QJL_ArcSysReadHeapNew(arcId, dataId, QJL_G3DSysGetHeapID()), QJL_G3DSysGetHeapID(), where);
}

QJL_G3DRes *QJL_G3DSysReadArcToolResource(QJL_ArcTool *handle, u32 dataId) {
  char where[48];
  std::snprintf(where, sizeof where, "open archive, member %u", dataId);
  return QJL_G3DResAdopt(QJL_ArcToolReadHeapNew(handle, dataId, QJL_G3DSysGetHeapID()), QJL_G3DSysGetHeapID(), where);
}

QJL_G3DRes *QJL_G3DSysReadFSResource(const char *path, u32 dataId) {
  char where[128];
  std::snprintf(where, sizeof where, "archive %s, member %u", path ? path : "(none)", dataId);
  return QJL_G3DResAdopt(QJL_ArcSysReadHeapNewDirect(path, dataId, QJL_G3DSysGetHeapID()), QJL_G3DSysGetHeapID(), where);
}

// Takes the kind from the file's signature, where QJL_G3DResBindData takes the caller's word for
// it.
void QJL_G3DResSetup(QJL_G3DRes *res, void *fileData) {
  res->check = QJL_G3D_RES_CHECK;
  res->fileData = fileData;
  res->kind = KindOf(fileData);
}

void QJL_G3DResBindData(QJL_G3DRes *res, u32 kind, void *fileData) {
  res->check = QJL_G3D_RES_CHECK;
  res->fileData = fileData;
  if (kind == QJL_G3D_RES_BIND_MDL) res->kind = QJL_G3D_RES_KIND_MDL;
  else if (kind == QJL_G3D_RES_BIND_TEX) res->kind = QJL_G3D_RES_KIND_TEX;
  else if (kind == QJL_G3D_RES_BIND_ANM) res->kind = QJL_G3D_RES_KIND_ANM;
}

// Frees file and record together, but no VRAM. QJL_G3DResFreeTexData has to run before, while the
// texture block with the keys still exists.
void QJL_G3DResFree(QJL_G3DRes *res) {
  if (!Valid(res)) return;
  res->check = QJL_G3D_RES_FREED;
  QJL_HeapFree(res->fileData);
  QJL_HeapFree(res);
}

BOOL QJL_G3DResCheckType(const QJL_G3DRes *res, u32 test) {
  switch (test) {
  case QJL_G3D_RES_CHKTYPE_UKN:
    return res->kind == QJL_G3D_RES_KIND_UNKNOWN;
  // A model file with textures answers yes to both the model and the texture test.
  case QJL_G3D_RES_CHKTYPE_MDL:
    return res->kind == QJL_G3D_RES_KIND_MDL_TEX || res->kind == QJL_G3D_RES_KIND_MDL;
  case QJL_G3D_RES_CHKTYPE_TEX:
    return res->kind == QJL_G3D_RES_KIND_MDL_TEX || res->kind == QJL_G3D_RES_KIND_TEX;
  case QJL_G3D_RES_CHKTYPE_ANM:
    return res->kind == QJL_G3D_RES_KIND_ANM;
  default:
    return FALSE;
  }
}

void *QJL_G3DResGetResData(const QJL_G3DRes *res) { return res->fileData; }

// Only a file that says it holds textures has a texture block: the check
// looked at no other kind's.
G3dTextureBlock *QJL_G3DResGetTexData(const QJL_G3DRes *res) {
  // Asks the file rather than res->kind, which QJL_G3DResBindData may have set to something else.
  const u16 kind = FileKind(res);
  if (kind != QJL_G3D_RES_KIND_MDL_TEX && kind != QJL_G3D_RES_KIND_TEX) return nullptr;
  return QVS_G3dGetTex((const G3dRes *)res->fileData);
}

void *QJL_G3DResGetTexImageData(const QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  // The offset counts from the texture block, not from the start of the file.
  return t ? (u8 *)t + t->ofsTex : nullptr;
}

void *QJL_G3DResGetTexPaletteData(const QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  return t ? (u8 *)t + t->ofsPlttData : nullptr;
}

// Steps 2 and 3 of an upload. A key taken before a later one fails is
// given back: the failed upload holds no VRAM.
BOOL QJL_G3DResAllocTexMem(G3dTextureBlock *t, u32 *texKey, u32 *tex4x4Key) {
  const u32 texSize = QVS_G3dTexGetRequiredSize(t), tex4Size = QVS_G3dTex4x4GetRequiredSize(t);
  *texKey = 0;
  *tex4x4Key = 0;
  // A size of 0 needs no memory and leaves the key 0, which isn't a failure; a key of 0 for a real
  // size is.
  if (texSize && !(*texKey = QVS_GfdAllocTexVram(texSize, FALSE, 0))) return FALSE;
  if (tex4Size && !(*tex4x4Key = QVS_GfdAllocTexVram(tex4Size, TRUE, 0))) {
    if (*texKey) QVS_GfdFreeTexVram(*texKey);
    *texKey = 0;
    return FALSE;
  }
  return TRUE;
}

BOOL QJL_G3DResAllocPltMem(G3dTextureBlock *t, u32 *plttKey) {
  const u32 plttSize = QVS_G3dPlttGetRequiredSize(t);
  *plttKey = 0;
  // A file without palettes succeeds with a key of 0.
  return !plttSize || (*plttKey = QVS_GfdAllocPlttVram(plttSize, t->plttFlag & 1, 0)) != 0;
}

// All or nothing: the keys go into the texture block only once textures and palettes both have
// room. If the palette fails, the texture keys are given back and the block is left as it was.
static BOOL AllocKeys(G3dTextureBlock *t) {
  u32 texKey, tex4Key, plttKey;
  if (!QJL_G3DResAllocTexMem(t, &texKey, &tex4Key)) return FALSE;
  if (!QJL_G3DResAllocPltMem(t, &plttKey)) {
    if (texKey) QVS_GfdFreeTexVram(texKey);
    if (tex4Key) QVS_GfdFreeTexVram(tex4Key);
    return FALSE;
  }
  QVS_G3dTexSetTexKey(t, texKey, tex4Key);
  QVS_G3dPlttSetPlttKey(t, plttKey);
  return TRUE;
}

static void Load(QJL_G3DRes *res, G3dTextureBlock *t) {
  // The loads read main memory by DMA, past the data cache, so the whole file is written back
  // first. Its length is the header word at byte 8.
  DC_FlushRange(res->fileData, ((const u32 *)res->fileData)[FILE_SIZE_AT / 4]);
  QVS_G3dTexLoad(t, TRUE);
  QVS_G3dPlttLoad(t, TRUE);
}

// QJL_G3DResSetupTexData and QJL_G3DResUploadTexDataCore are the two halves of this, for taking
// the keys and loading at different times. The load needs the keys to be set already.
BOOL QJL_G3DResUploadTexData(QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  if (!t || !AllocKeys(t)) return FALSE;
  Load(res, t);
  return TRUE;
}

BOOL QJL_G3DResSetupTexData(QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  return t && AllocKeys(t);
}

BOOL QJL_G3DResUploadTexDataCore(QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  if (!t) return FALSE;
  Load(res, t);
  return TRUE;
}

// Cuts the file's memory off where the texture images begin: with images at byte 6000, the first
// 6000 bytes stay. Whatever lies behind is gone, so the file can't be loaded again, but the
// texture block and its keys remain for QJL_G3DResFreeTexData.
void QJL_G3DResTrimTexData(QJL_G3DRes *res) {
  const u8 *images = (const u8 *)QJL_G3DResGetTexImageData(res);
  if (images) QJL_HeapResize(res->fileData, (u32)(images - (const u8 *)res->fileData));
}

BOOL QJL_G3DResUploadAndReleaseTexData(QJL_G3DRes *res) {
  // Trimming after a failed upload would lose the only copy of the images, so the file is left
  // whole then.
  if (!QJL_G3DResUploadTexData(res)) return FALSE;
  QJL_G3DResTrimTexData(res);
  return TRUE;
}

BOOL QJL_G3DResFreeTexData(QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  if (!t) return TRUE;
  // The loaded bits are read before the keys are released, so the frees below go by the state from
  // before. A palette size of 0 never had VRAM behind it.
  const BOOL texLoaded = (t->texFlag & 1) != 0, tex4Loaded = (t->tex4x4Flag & 1) != 0;
  const BOOL plttLoaded = (t->plttFlag & 1) != 0 && t->plttSize != 0;
  u32 texKey = 0, tex4Key = 0;
  QVS_G3dTexReleaseTexKey(t, &texKey, &tex4Key);
  const u32 plttKey = QVS_G3dPlttReleasePlttKey(t);
  if (texLoaded) QVS_GfdFreeTexVram(texKey);
  if (tex4Loaded) QVS_GfdFreeTexVram(tex4Key);
  if (plttLoaded) QVS_GfdFreePlttVram(plttKey);
  return TRUE;
}

BOOL QJL_G3DResIsTexUploadDone(const QJL_G3DRes *res) {
  const G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  // One loaded part is enough, whether plain textures, 4x4 textures or palette.
  return t && ((t->texFlag | t->tex4x4Flag | t->plttFlag) & 1) != 0;
}

u32 QJL_G3DResGetTexVRAMHandle(const QJL_G3DRes *res) {
  const G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  if (!t) return 0;
  // The plain texture key comes before the 4x4 one when both are loaded; 0 means neither is.
  if (t->texFlag & 1) return t->texKey;
  if (t->tex4x4Flag & 1) return t->tex4x4Key;
  return 0;
}

u32 QJL_G3DResGetPltVRAMHandle(const QJL_G3DRes *res) {
  const G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  return t && (t->plttFlag & 1) ? t->plttKey : 0;
}

// ---------------------------------------------------------------- models

QJL_G3DMdl *QJL_G3DMdlCreate(QJL_G3DRes *mdlRes, u32 modelIndex, QJL_G3DRes *texRes) {
  if (!Valid(mdlRes) || !QJL_G3DResCheckType(mdlRes, QJL_G3D_RES_CHKTYPE_MDL)) return nullptr;
  // The record's kind may have been bound by hand, so the file's own signature has to name a model
  // too.
  const u16 fileKind = FileKind(mdlRes);
  if (fileKind != QJL_G3D_RES_KIND_MDL && fileKind != QJL_G3D_RES_KIND_MDL_TEX) return nullptr;
  const G3dModelSet *set = QVS_G3dGetMdlSet((const G3dRes *)mdlRes->fileData);
  // No model block the file holds (a short or misplaced one): no model.
  if (!set || modelIndex >= ((const u8 *)set)[offsetof(G3dModelSet, dict) + offsetof(G3dNameDict, numEntry)])
    return nullptr;
  G3dModel *model = QVS_G3dGetMdlByIdx(set, modelIndex);
  // Textures are optional: without a valid resource or texture block the model is still made, with
  // nothing bound.
  G3dTextureBlock *tex = Valid(texRes) ? QJL_G3DResGetTexData(texRes) : nullptr;
  QJL_G3DMdl *mdl = (QJL_G3DMdl *)Alloc(QJL_G3DSysGetHeapID(), sizeof(QJL_G3DMdl), FALSE);
  mdl->check = QJL_G3D_MDL_CHECK;
  mdl->mdlRes = mdlRes;
  mdl->texRes = texRes;
  mdl->renderObj = QVS_G3dAllocRenderObj(QJL_G3DSysGetAllocator());
  if (tex) {
    // Textures and palettes are bound to the model inside the resource, not to this render object,
    // and before the object is set up from that model.
    QVS_G3dBindMdlTex(model, tex);
    QVS_G3dBindMdlPltt(model, tex);
  }
  QVS_G3dRenderObjInit(mdl->renderObj, model);
  return mdl;
}

// Frees the render object and the record only. Both resources stay, and a caller that wants to
// free them has to read them from the model first.
void QJL_G3DMdlFree(QJL_G3DMdl *mdl) {
  if (!mdl || mdl->check != QJL_G3D_MDL_CHECK) return;
  mdl->check = QJL_G3D_MDL_FREED;
  QVS_G3dFreeRenderObj(QJL_G3DSysGetAllocator(), mdl->renderObj);
  QJL_HeapFree(mdl);
}

QJL_G3DRes *QJL_G3DMdlGetMdlResource(const QJL_G3DMdl *mdl) { return mdl->mdlRes; }
QJL_G3DRes *QJL_G3DMdlGetTexResource(const QJL_G3DMdl *mdl) { return mdl->texRes; }
QVS_G3dRenderObj *QJL_G3DMdlGetEngineModel(const QJL_G3DMdl *mdl) { return mdl->renderObj; }

// ---------------------------------------------------------------- animations

QJL_G3DAnm *QJL_G3DAnmCreate(QJL_G3DMdl *mdl, QJL_G3DRes *anmRes, u32 anmIndex) {
  if (!mdl || !Valid(anmRes) || FileKind(anmRes) != QJL_G3D_RES_KIND_ANM) return nullptr;
  void *anim = QVS_G3dGetAnmByIdx((const G3dRes *)anmRes->fileData, anmIndex);
  if (!anim) return nullptr;
  const G3dModel *model = mdl->renderObj->resMdl;
  // The model's textures are passed along where there are any; otherwise the animation object is
  // set up with null.
  const G3dTextureBlock *tex = Valid(mdl->texRes) ? QJL_G3DResGetTexData(mdl->texRes) : nullptr;
  QVS_G3dAnmObj *obj = QVS_G3dAllocAnmObj(QJL_G3DSysGetAllocator(), anim, model);
  // The record is allocated only after this point, so a failure leaves nothing to clean up.
  if (!obj) return nullptr;
  QVS_G3dAnmObjInit(obj, anim, model, tex);
  QJL_G3DAnm *anm = (QJL_G3DAnm *)Alloc(QJL_G3DSysGetHeapID(), sizeof(QJL_G3DAnm), FALSE);
  anm->check = QJL_G3D_ANM_CHECK;
  anm->anmObj = obj;
  anm->anmRes = anmRes;
  return anm;
}

// Doesn't take the object off a render object it was bound to; QJL_G3DActorUnbindAnm does that.
// The resource stays with its owner.
void QJL_G3DAnmFree(QJL_G3DAnm *anm) {
  if (!anm || anm->check != QJL_G3D_ANM_CHECK) return;
  anm->check = QJL_G3D_ANM_FREED;
  QVS_G3dFreeAnmObj(QJL_G3DSysGetAllocator(), anm->anmObj);
  QJL_HeapFree(anm);
}

QVS_G3dAnmObj *QJL_G3DAnmGetRenderObj(const QJL_G3DAnm *anm) { return anm->anmObj; }

// ---------------------------------------------------------------- actors

QJL_G3DActor *QJL_G3DActorCreate(QJL_G3DMdl *mdl, QJL_G3DAnm *const *anmTable, u16 count) {
  const HeapID heap = QJL_G3DSysGetHeapID();
  QJL_G3DActor *a = (QJL_G3DActor *)Alloc(heap, sizeof(QJL_G3DActor), FALSE);
  a->mdl = mdl;
  a->anmCount = count;
  a->anms = nullptr;
  if (count > 0) {
    // The table starts cleared, so a null anmTable with a count gives that many empty slots.
    a->anms = (QJL_G3DAnm **)Alloc(heap, count * sizeof(QJL_G3DAnm *), TRUE);
    if (anmTable) std::memcpy(a->anms, anmTable, count * sizeof(QJL_G3DAnm *));
  }
  a->check = QJL_G3D_ACTOR_CHECK;
  return a;
}

// Frees the pointer table and the actor, not the model or the animations in it.
// QJL_G3DMgrDeleteScene frees those first, while the actor still leads to them.
void QJL_G3DActorFree(QJL_G3DActor *actor) {
  if (!actor || actor->check != QJL_G3D_ACTOR_CHECK) return;
  actor->check = QJL_G3D_ACTOR_FREED;
  if (actor->anms) QJL_HeapFree(actor->anms);
  QJL_HeapFree(actor);
}

QJL_G3DMdl *QJL_G3DActorGetMdl(const QJL_G3DActor *actor) { return actor->mdl; }

QJL_G3DAnm *QJL_G3DActorGetAnm(const QJL_G3DActor *actor, u16 slot) {
  return slot < actor->anmCount ? actor->anms[slot] : nullptr;
}

u16 QJL_G3DActorGetAnmCount(const QJL_G3DActor *actor) { return actor->anmCount; }

// The slot's animation object, or none for an empty slot or one past the
// table.
static QVS_G3dAnmObj *Slot(const QJL_G3DActor *actor, u16 slot) {
  const QJL_G3DAnm *anm = QJL_G3DActorGetAnm(actor, slot);
  return anm ? anm->anmObj : nullptr;
}

// A new actor plays nothing until its slots are bound here. FALSE means the slot is empty or past
// the table, as in the other calls that take a slot.
BOOL QJL_G3DActorBindAnm(QJL_G3DActor *actor, u16 slot) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  QVS_G3dRenderObjAddAnmObj(actor->mdl->renderObj, o);
  return TRUE;
}

BOOL QJL_G3DActorUnbindAnm(QJL_G3DActor *actor, u16 slot) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  QVS_G3dRenderObjRemoveAnmObj(actor->mdl->renderObj, o);
  return TRUE;
}

BOOL QJL_G3DActorResetAnmFrame(QJL_G3DActor *actor, u16 slot) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  o->frame = 0;
  return TRUE;
}

BOOL QJL_G3DActorGetAnmFrame(const QJL_G3DActor *actor, u16 slot, FX_fx32 *out) {
  const QVS_G3dAnmObj *o = Slot(actor, slot);
  // On FALSE the caller's variable is left untouched.
  if (!o) return FALSE;
  *out = o->frame;
  return TRUE;
}

BOOL QJL_G3DActorGetAnmFrameCount(const QJL_G3DActor *actor, u16 slot, FX_fx32 *out) {
  const QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  *out = QVS_G3dAnmObjGetNumFrame(o);
  return TRUE;
}

BOOL QJL_G3DActorSetAnmFrame(QJL_G3DActor *actor, u16 slot, const FX_fx32 *frame) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  const FX_fx32 count = QVS_G3dAnmObjGetNumFrame(o);
  // The cap is the frame count itself: with 30 frames, or 122880, a request for 200000 is stored
  // as 122880.
  o->frame = *frame < count ? *frame : count;
  return TRUE;
}

// A step past either end: the clamped form stays on the first or last
// frame, the looped one goes to 0 past the end and to the count before 0.
static BOOL Step(QJL_G3DActor *actor, u16 slot, FX_fx32 step, bool loop) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  // The sum is taken in 64 bits, so a large step can't wrap around and pass for a valid frame.
  const s64 count = QVS_G3dAnmObjGetNumFrame(o), next = (s64)o->frame + step;
  if (next >= 0 && next < count) {
    o->frame = (FX_fx32)next;
    return TRUE;
  }
  // The overshoot is dropped, not carried over. With 10 frames (40960) and the frame at 38912, a
  // step of 4096 gives 43008: looped goes to 0 and clamped to 36864. From 0, a step of -4096 gives
  // 40960 looped and 0 clamped.
  if (next < 0) o->frame = loop ? (FX_fx32)count : 0;
  else o->frame = loop ? 0 : (FX_fx32)(count - FRAME_ONE);
  // FALSE reports that an end was reached, and the frame has been changed even so. An empty slot
  // also gives FALSE, so a caller waiting for the end can't tell the two apart by this value.
  return FALSE;
}

BOOL QJL_G3DActorStepAnmFrame(QJL_G3DActor *actor, u16 slot, FX_fx32 step) { return Step(actor, slot, step, false); }

BOOL QJL_G3DActorStepAnmFrameLoop(QJL_G3DActor *actor, u16 slot, FX_fx32 step) {
  return Step(actor, slot, step, true);
}

} // namespace QZ_NS
