// The 3D system. One record per program behind a module pointer; the main
// loop issues a requested swap once per frame, so several requests in a
// frame give one swap.
#include "m2/g3d_sys.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "host/asset.h"

namespace QZ_NS {

// Sets up the 3D middleware and video memory managers, keeps the camera, projection and lights,
// and draws actors. QJL_G3DSysCreate must come first, since the other calls, apart from the reset
// and the swap check, work on the record it allocates. Setters store a value and pass it to the
// middleware's global state, which goes to the geometry engine through the record's flush
// function. A draw places the actor's pose, flushes, optionally tests the bounding box, then
// counts and draws the model. Swaps are only requested by drawing code and carried out later by
// the check.
enum : u32 { GE_BUFFER_MAX = 6144, TEX_SLOT_BYTES = 131072, PLTT_UNIT_BYTES = 16384, FX_ONE = 4096 };

QZ_MACHDATA static QJL_G3DProjection DEFAULT_CAMERA_PROJECTION;
QZ_ASSET(QZ_GAME_CODE, "g3d_sys_DEFAULT_CAMERA_PROJECTION", DEFAULT_CAMERA_PROJECTION, "s32,fx32*7")
QZ_MACHDATA static QJL_G3DLightData DEFAULT_GX_LIGHT;
QZ_ASSET(QZ_GAME_CODE, "g3d_sys_DEFAULT_GX_LIGHT", DEFAULT_GX_LIGHT, "fx16*3,u16")
QZ_MACHDATA static QJL_G3DLookAt DEFAULT_LOOKAT;
QZ_ASSET(QZ_GAME_CODE, "g3d_sys_DEFAULT_LOOKAT", DEFAULT_LOOKAT, "fx32*9")

QZ_MACHBSS static QJL_G3DSys *sG3DSys;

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
// InfoTail copies sizeof(MdlInfoTail) bytes out of reserved16, so a size that differed would
// misread the block or run past the field.
static_assert(sizeof(MdlInfoTail) == sizeof(((G3dModelInfo *)nullptr)->reserved16), "the info block's tail");

static MdlInfoTail InfoTail(const G3dModel *mdl) {
  MdlInfoTail t;
  std::memcpy(&t, QVS_G3dGetMdlInfo(mdl)->reserved16, sizeof t);
  return t;
}
static MdlInfoTail InfoTail(const QVS_G3dRenderObj *obj) { return InfoTail(obj->resMdl); }

static void GlbFlush(void) { QVS_G3dGlbFlush(); }
static void SetProjection(const QJL_G3DProjection *projection);
static void SetViewLookAt(const QJL_G3DLookAt *lookAt);
static void LightSet(u8 index, const QJL_G3DLightData *light);

QJL_G3DSys *QJL_G3DSysCreate(u32 texMode, u32 texSize, u32 plttMode, u32 plttSize, u16 geBufSize, u16 heapId,
                             void (*setup)(void)) {
  QJL_G3DSys *s = (QJL_G3DSys *)QJL_HeapAlloc(heapId, sizeof(QJL_G3DSys), FALSE);
  // Published at once because the setters called further down write through this pointer.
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
    // The request is capped, so 8192 gives a 6144-byte buffer. A request of 0 skips the buffer
    // altogether.
    const u32 size = geBufSize < GE_BUFFER_MAX ? (u32)geBufSize : (u32)GE_BUFFER_MAX;
    QVS_G3dGeSetBuffer((G3dGeBuffer *)QJL_HeapDTCMAllocate(size));
  }
  G3_SwapBuffers(0, 1);
  QJL_HeapCreateAllocator(&s->allocator, heapId, 4);

  if (texMode == 0) {
    // The work area is sized for one entry per 1024 bytes: a texSize of 2 manages 262144 bytes
    // with 256 entries.
    const u32 work = QVS_GfdGetLnkTexVramManagerWorkSize(texSize * 128);
    s->texWork = QJL_HeapAlloc(heapId, work, FALSE);
    QVS_GfdInitLnkTexVramManager(texSize * TEX_SLOT_BYTES, 0, s->texWork, work, TRUE);
  } else {
    QVS_GfdInitFrmTexVramManager((u16)texSize, TRUE);
    // This mode needs no work area; null tells QJL_G3DSysFree there is nothing to release.
    s->texWork = nullptr;
  }
  if (plttMode == 0) {
    // Here it is one entry per 32 bytes: a plttSize of 2 manages 32768 bytes with 1024 entries.
    const u32 work = QVS_GfdGetLnkPlttVramManagerWorkSize(plttSize * 512);
    s->plttWork = QJL_HeapAlloc(heapId, work, FALSE);
    QVS_GfdInitLnkPlttVramManager(plttSize * PLTT_UNIT_BYTES, s->plttWork, work, TRUE);
  } else {
    QVS_GfdInitFrmPlttVramManager(plttSize * PLTT_UNIT_BYTES, TRUE);
    s->plttWork = nullptr;
  }

  // Works on a copy, as two fields are replaced with the sine and cosine of one angle: 0x0E38 is
  // 3640 of the 65536 units in a turn, about 20 degrees.
  QJL_G3DProjection prj = DEFAULT_CAMERA_PROJECTION;
  prj.param1 = FX_SinIdx(0x0E38);
  prj.param2 = FX_CosIdx(0x0E38);
  SetProjection(&prj);
  for (u8 i = 0; i < 4; i++) LightSet(i, &DEFAULT_GX_LIGHT);
  SetViewLookAt(&DEFAULT_LOOKAT);
  QJL_G3DSysSetSwapBufferParams(0, 1);
  s->flush = GlbFlush;

  // A caller's setup replaces the whole default block, so it has to set the viewport and clear
  // colour itself. It runs last and may already use the setters above.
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

// Frees the work areas before the record that points at them. Resources and objects made through
// this system have to be freed earlier, as their release still uses its allocator.
void QJL_G3DSysFree(void) {
  QJL_G3DSys *s = sG3DSys;
  if (s->plttWork) QJL_HeapFree(s->plttWork);
  if (s->texWork) QJL_HeapFree(s->texWork);
  if (QVS_G3dGeIsBufferExist()) freeBlkFromDTCM(QVS_G3dGeReleaseBuffer());
  QJL_HeapFree(s);
  // With the pointer cleared, QJL_G3DSysCheckSwapBuffers does nothing, so the main loop can go on
  // calling it.
  sG3DSys = nullptr;
}

static void SetProjection(const QJL_G3DProjection *projection) {
  QJL_G3DProjection &p = sG3DSys->projection;
  p = *projection;
  // A scale of 0 stands for 4096, which is 1.0. Only the value passed on changes; the stored
  // projection keeps its 0.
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
  l = *lookAt;
  QVS_G3dGlbLookAt(&l.position, &l.up, &l.target);
}

void QJL_G3DSysMtxSetViewLookAt(const QJL_G3DLookAt *lookAt) { SetViewLookAt(lookAt); }

QJL_G3DLookAt *QJL_G3DSysMtxGetViewLookAt(QJL_G3DLookAt *out) {
  *out = sG3DSys->lookAt;
  return out;
}

// The index isn't checked; callers keep to 0 to 3, the lights set up at creation.
static void LightSet(u8 index, const QJL_G3DLightData *light) {
  QJL_G3DLightData &d = sG3DSys->lights[index];
  d = *light;
  QVS_G3dGlbLightVector(index, d.direction.x, d.direction.y, d.direction.z);
  QVS_G3dGlbLightColor(index, d.color);
}

void QJL_G3DSysLightSet(u8 index, const QJL_G3DLightData *light) { LightSet(index, light); }

// Only stored: the values in force when the pending swap is carried out are the ones used.
void QJL_G3DSysSetSwapBufferParams(u32 sortMode, u32 depthMode) {
  sG3DSys->swapSortMode = sortMode;
  sG3DSys->swapDepthMode = depthMode;
}

u32 QJL_G3DSysUsesFrmTexVramMgr(void) { return sG3DSys->texMode; }

u32 QJL_G3DSysUsesFrmPlttVramMgr(void) { return sG3DSys->plttMode; }

void QJL_G3DSysReset(void) { G3X_Reset(); }

// Sets the stored look-at again before flushing, so the view is the one kept here even if the
// middleware's camera was changed directly.
void QJL_G3DSysMtxViewFlush(void) {
  QJL_G3DLookAt &l = sG3DSys->lookAt;
  QVS_G3dGlbLookAt(&l.position, &l.up, &l.target);
  sG3DSys->flush();
}

void QJL_G3DSysReqSwapBuffers(void) {
  // Sends buffered geometry commands on now, so that they come ahead of the swap.
  QVS_G3dGeFlushBuffer();
  sG3DSys->swapRequest = 1;
}

void QJL_G3DSysCheckSwapBuffers(void) {
  QJL_G3DSys *s = sG3DSys;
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
  sG3DSys->flush();
  return obj;
}

// The hardware box test of the model's bounding box: non-zero when any
// part of it lies in the view volume.
BOOL QJL_G3DSysCheckModelBBox(const G3dModel *mdl) {
  const MdlInfoTail t = InfoTail(mdl);
  QVS_G3dGePushMtx();
  // The box is held in fx16 and enlarged by the model's own scale. The push before and the pop at
  // the end keep that scale out of the following draw.
  QVS_G3dGeScale(t.boxPosScale, t.boxPosScale, t.boxPosScale);
  // A polygon attribute takes effect at the next begin, hence the empty begin and end after it.
  QVS_G3dGePolygonAttr(1, 0, 3, 0, 0, 0x3000);
  QVS_G3dGeBegin(0);
  QVS_G3dGeEnd();
  u32 box[3];
  // Packs two 16-bit values per word, the first one low: x and y, z and width, height and depth.
  // The u16 casts keep a negative value's sign bits out of the upper half.
  for (int i = 0; i < 3; i++) box[i] = (u16)t.box[2 * i] | ((u32)(u16)t.box[2 * i + 1] << 16);
  QVS_G3dGeBoxTest(box);
  // Without this flush the test could still sit in the buffer while the loop below waits for its
  // result.
  QVS_G3dGeFlushBuffer();
  s32 in = 0;
  while (G3X_GetBoxTestResult(&in) != 0) {
  }
  QVS_G3dGePopMtx(1);
  return in != 0;
}

void QJL_G3DSysDrawObj(QJL_G3DActor *actor, const QJL_G3DObjStatus *status) {
  QJL_G3DSysDispatchDraw(Place(actor, status));
}

// The test uses the matrices Place has just flushed. A culled actor has still changed the base
// pose, but adds nothing to the counters.
BOOL QJL_G3DSysDrawObjBBoxCull(QJL_G3DActor *actor, const QJL_G3DObjStatus *status) {
  QVS_G3dRenderObj *obj = Place(actor, status);
  if (!QJL_G3DSysCheckModelBBox(obj->resMdl)) return FALSE;
  QJL_G3DSysDispatchDraw(obj);
  return TRUE;
}

// Expects the pose to be set already. The counters add up over draws until
// QJL_G3DSysResetGeometryCounter.
void QJL_G3DSysDispatchDraw(QVS_G3dRenderObj *renderObj) {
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

} // namespace QZ_NS
