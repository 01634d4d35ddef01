// 3D curves. The header's counts come from a file: a curve whose frames do
// not fit its member is refused, and every window read stays inside it.
#include "m2/g3d_curve.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "fx/fx_mtx.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/g3d_camera.h"
#include "m2/math.h"

namespace QZ_NS {

// Plays back keyframe curves of scale, rotation and translation from an archive member, loaded
// whole or through a window of frames. A create call opens the member, checks its header and fills
// the buffers from frame 0. The step and set calls then move the fixed-point position nowFrame and
// reread the window when it doesn't hold that frame. The getters read the buffers, and the camera
// functions turn the current keys into a position, a target and an up vector. The file handle
// stays open until QJL_G3DCurveFree, because later windows are read through it.
enum : u32 { CURVE_HEADER = 8, CHANNEL_BYTES = 12, FX_SHIFT = 12, HEAP_TAIL = 0x8000 };

// The camera placement's constants: a rotation key over `unit` is an angle
// in units of which `turn` make a full turn, and a turn is `angleUnits`
// 16-bit angle units; the camera looks along `forward` with `up` above.
struct CurveCameraConstants {
  float unit;
  float turn;
  float angleUnits;
  VEC_Vec forward;
  VEC_Vec up;
};
QZ_MACHDATA static CurveCameraConstants sCameraConstants;
// The format follows the struct's order: three 32-bit words for the floats, then six fx32 for the
// two vectors.
QZ_ASSET(QZ_GAME_CODE, "g3d_curve_sCameraConstants", sCameraConstants, "u32*3,fx32*6")

static u32 Channels(const QJL_G3DCurve *c) { return c->hasScale + c->hasRotation + c->hasTranslation; }

// Only logs. The member's number is read from the record, so this has to run before the caller
// releases it.
static void Refuse(ARCID arc, const QJL_G3DCurve *c, const char *why) {
  std::fprintf(stderr, "qzport: 3D curve (archive %u, member %u): %s\n", arc, c->dataId, why);
}

// The record with its header read; none when the member can't be a curve.
static QJL_G3DCurve *Open(HeapID heap, ARCID arc, u32 dataId) {
  QJL_G3DCurve *c = (QJL_G3DCurve *)QJL_HeapAlloc(heap, sizeof(QJL_G3DCurve), TRUE);
  c->heapId = heap;
  c->dataId = dataId;
  c->file = QJL_ArcSysCreateFileHandle(arc, heap);
  c->dataSize = QJL_ArcToolGetDataLength(c->file, dataId);
  // A member shorter than the header leaves these bytes zero. That is why the size is tested first
  // below: otherwise such a member would be reported as having no frames.
  u8 h[CURVE_HEADER] = {};
  if (c->dataSize >= CURVE_HEADER) QJL_ArcToolReadRange(c->file, dataId, 0, CURVE_HEADER, h);
  std::memcpy(&c->frameCount, h, 4);
  c->hasScale = h[4] != 0;
  c->hasRotation = h[5] != 0;
  c->hasTranslation = h[6] != 0;
  // Computed in 64 bits so that a huge frame count can't wrap to a small size and pass. Ten frames
  // with rotation and translation need 8 + 10 * 12 * 2 = 248 bytes.
  const u64 need = CURVE_HEADER + (u64)c->frameCount * CHANNEL_BYTES * Channels(c);
  const char *why = c->dataSize < CURVE_HEADER ? "missing or shorter than its header"
                    : c->frameCount == 0       ? "no frames"
                    : need > c->dataSize       ? "its frames run past the member's end"
                                               : nullptr;
  if (why) {
    Refuse(arc, c, why);
    QJL_ArcToolFree(c->file);
    QJL_HeapFree(c);
    return nullptr;
  }
  return c;
}

// Channel i is 0 for translation, 1 for rotation, 2 for scale, and Has must keep the same order.
// The keys of one frame in the file lie the other way round, scale first.
static VEC_Vec **Buffers(QJL_G3DCurve *c, u32 i) {
  VEC_Vec **b[3] = {&c->translation, &c->rotation, &c->scale};
  return b[i];
}

static u32 Has(const QJL_G3DCurve *c, u32 i) {
  const u32 h[3] = {c->hasTranslation, c->hasRotation, c->hasScale};
  return h[i];
}

static QJL_G3DCurve *CreateOwned(HeapID heap, ARCID arc, u32 dataId, u32 window, BOOL all) {
  QJL_G3DCurve *c = Open(heap, arc, dataId);
  if (!c) return nullptr;
  c->window = all ? c->frameCount : window;
  c->ownsBuffers = 1;
  for (u32 i = 0; i < 3; i++)
    if (Has(c, i)) *Buffers(c, i) = (VEC_Vec *)QJL_HeapAlloc(heap, c->window * sizeof(VEC_Vec), TRUE);
  // Comes last because it fills the buffers through window and the channel pointers.
  QJL_G3DCurvePreloadFrames(c, 0);
  return c;
}

// The caller's memory is split into one run of window vectors per present channel: translation,
// rotation, scale. ownsBuffers isn't set here, so QJL_G3DCurveFree leaves that memory alone; it
// has to outlive the curve.
static QJL_G3DCurve *CreateInBuffer(HeapID heap, ARCID arc, u32 dataId, u32 window, BOOL all, void *buffer, u32 size) {
  QJL_G3DCurve *c = Open(heap, arc, dataId);
  if (!c) return nullptr;
  c->window = all ? c->frameCount : window;
  // A window of 16 frames with two channels takes 16 * 12 * 2 = 384 bytes.
  const u64 need = (u64)c->window * sizeof(VEC_Vec) * Channels(c);
  if (need > size) {
    // Nothing of a failed creation stays behind.
    Refuse(arc, c, "the caller's buffer is too small");
    QJL_G3DCurveFree(c);
    return nullptr;
  }
  VEC_Vec *at = (VEC_Vec *)buffer;
  for (u32 i = 0; i < 3; i++)
    if (Has(c, i)) {
      *Buffers(c, i) = at;
      at += c->window;
    }
  QJL_G3DCurvePreloadFrames(c, 0);
  return c;
}

QJL_G3DCurve *QJL_G3DCurveLoadFileAll(HeapID heap, ARCID arc, u32 dataId) {
  return CreateOwned(heap, arc, dataId, 0, TRUE);
}
QJL_G3DCurve *QJL_G3DCurveLoadFileStream(HeapID heap, ARCID arc, u32 dataId, u32 window) {
  return CreateOwned(heap, arc, dataId, window, FALSE);
}
QJL_G3DCurve *QJL_G3DCurveCreateToLoadBufferEntire(HeapID heap, ARCID arc, u32 dataId, void *buffer, u32 size) {
  return CreateInBuffer(heap, arc, dataId, 0, TRUE, buffer, size);
}
QJL_G3DCurve *QJL_G3DCurveCreateToLoadBuffer(HeapID heap, ARCID arc, u32 dataId, u32 window, void *buffer, u32 size) {
  return CreateInBuffer(heap, arc, dataId, window, FALSE, buffer, size);
}

void QJL_G3DCurveFree(QJL_G3DCurve *c) {
  QJL_ArcToolFree(c->file);
  if (c->ownsBuffers)
    for (u32 i = 0; i < 3; i++)
      if (*Buffers(c, i)) QJL_HeapFree(*Buffers(c, i));
  QJL_HeapFree(c);
}

// A float key to fx32, rounded half away from zero; values outside the
// fixed-point range (or not numbers) saturate or read 0.
static FX_fx32 ToFx(const u8 *p) {
  float v;
  std::memcpy(&v, p, 4);
  // The conversion below truncates toward zero, so half a unit is added away from zero first: 1.5
  // becomes 6144.5 and then 6144.
  const float x = v > 0 ? v * 4096.0f + 0.5f : v * 4096.0f - 0.5f;
  if (!(x == x)) return 0;
  // Converting a float outside the s32 range is undefined in C++, so both ends are caught before
  // the cast.
  if (x >= 2147483647.0f) return 0x7FFFFFFF;
  if (x <= -2147483648.0f) return (FX_fx32)0x80000000u;
  return (FX_fx32)x;
}

void QJL_G3DCurvePreloadFrames(QJL_G3DCurve *c, s32 frame) {
  const s32 f = frame >> FX_SHIFT;
  const s32 n = (s32)c->frameCount;
  // Wraps the frame into the curve, negative ones too: with 10 frames, 23 gives 3 and -1 gives 9.
  // Open refuses a curve of 0 frames, so the division is defined.
  const u32 g = (u32)(((f % n) + n) % n);
  const u32 stride = CHANNEL_BYTES * Channels(c);
  const u64 bytes = (u64)c->window * stride;
  // An empty window or a curve without channels has nothing to read, but its start is still
  // recorded.
  if (bytes == 0) {
    c->firstLoaded = (u32)f;
    return;
  }
  u8 *tmp = (u8 *)QJL_HeapAlloc((HeapID)(c->heapId | HEAP_TAIL), (u32)bytes, TRUE);
  // A window past the last frame holds zeros there; those entries are never read.
  const u32 from = CURVE_HEADER + g * stride;
  // Can't wrap: g is below frameCount, and Open has checked that this many frames fit the member.
  const u32 avail = c->dataSize - from;
  QJL_ArcToolReadRange(c->file, c->dataId, from, (u32)(bytes < avail ? bytes : avail), tmp);
  for (u32 j = 0; j < c->window; j++) {
    const u8 *p = tmp + (u64)j * stride;
    // The order of this table is the order of the keys in the file. p moves on only for a channel
    // that is present, since absent ones take no bytes.
    VEC_Vec *dst[3] = {c->hasScale ? &c->scale[j] : nullptr, c->hasRotation ? &c->rotation[j] : nullptr,
                       c->hasTranslation ? &c->translation[j] : nullptr};
    for (VEC_Vec *v : dst) {
      if (!v) continue;
      v->x = ToFx(p);
      v->y = ToFx(p + 4);
      v->z = ToFx(p + 8);
      p += CHANNEL_BYTES;
    }
  }
  QJL_HeapFree(tmp);
  // Records the frame before wrapping, because Held compares it with nowFrame, which isn't wrapped
  // either.
  c->firstLoaded = (u32)f;
}

static BOOL Held(const QJL_G3DCurve *c, s32 f) { return f >= (s32)c->firstLoaded && (s64)f < (s64)c->firstLoaded + c->window; }

static void ReloadIfNeeded(QJL_G3DCurve *c) {
  if (!Held(c, c->nowFrame >> FX_SHIFT)) QJL_G3DCurvePreloadFrames(c, c->nowFrame);
}

BOOL QJL_G3DCurveFrameStepLoop(QJL_G3DCurve *c, s32 step) {
  c->nowFrame += step;
  BOOL ended = (c->nowFrame >> FX_SHIFT) >= (s32)c->frameCount;
  // The overshoot is dropped. With 10 frames, 38912 (9.5) plus 4096 gives 43008, whole frame 10,
  // so the position becomes 0 and not 0.5.
  if (ended) c->nowFrame = 0;
  ReloadIfNeeded(c);
  return ended;
}

BOOL QJL_G3DCurveFrameStep(QJL_G3DCurve *c, s32 step) {
  c->nowFrame += step;
  BOOL ended = (c->nowFrame >> FX_SHIFT) >= (s32)c->frameCount;
  // Stops on the start of the last frame: with 10 frames that is 9 << 12 = 36864.
  if (ended) c->nowFrame = (s32)((c->frameCount - 1) << FX_SHIFT);
  ReloadIfNeeded(c);
  return ended;
}

void QJL_G3DCurveFrameSet(QJL_G3DCurve *c, s32 frame) {
  c->nowFrame = frame;
  ReloadIfNeeded(c);
}

u32 QJL_G3DCurveGetFrameCount(const QJL_G3DCurve *c) { return c->frameCount; }
s32 QJL_G3DCurveGetNowFrame(const QJL_G3DCurve *c) { return c->nowFrame; }

// Reads the key of the whole frame, with no blending toward the next one. On FALSE, out is left
// untouched, which NowOrZero relies on.
static BOOL Now(const QJL_G3DCurve *c, const VEC_Vec *buffer, u32 has, VEC_Vec *out) {
  const s32 f = c->nowFrame >> FX_SHIFT;
  if (!has || !Held(c, f)) return FALSE;
  *out = buffer[f - (s32)c->firstLoaded];
  return TRUE;
}

BOOL QJL_G3DCurveGetNowTranslation(const QJL_G3DCurve *c, VEC_Vec *out) {
  return Now(c, c->translation, c->hasTranslation, out);
}
BOOL QJL_G3DCurveGetNowRotation(const QJL_G3DCurve *c, VEC_Vec *out) { return Now(c, c->rotation, c->hasRotation, out); }

// Needs a window of exactly frameCount entries, since any frame may be asked for. Here frame is a
// whole number, not fixed-point, and wraps: 23 of 10 frames reads entry 3.
static BOOL Loop(const QJL_G3DCurve *c, const VEC_Vec *buffer, u32 has, VEC_Vec *out, u32 frame) {
  if (!has || c->window != c->frameCount) return FALSE;
  *out = buffer[frame % c->frameCount];
  return TRUE;
}

BOOL QJL_G3DCurveGetNowTranslationLoop(const QJL_G3DCurve *c, VEC_Vec *out, u32 frame) {
  return Loop(c, c->translation, c->hasTranslation, out, frame);
}
BOOL QJL_G3DCurveGetNowRotationLoop(const QJL_G3DCurve *c, VEC_Vec *out, u32 frame) {
  return Loop(c, c->rotation, c->hasRotation, out, frame);
}
BOOL QJL_G3DCurveGetNowScaleLoop(const QJL_G3DCurve *c, VEC_Vec *out, u32 frame) {
  return Loop(c, c->scale, c->hasScale, out, frame);
}

// The getter's result can be ignored because a missing key leaves v at zero: the origin for a
// position, no turn for a rotation.
static VEC_Vec NowOrZero(BOOL (*get)(const QJL_G3DCurve *, VEC_Vec *), const QJL_G3DCurve *c) {
  VEC_Vec v = {0, 0, 0};
  get(c, &v);
  return v;
}

void QJL_G3DCurveApplyCameraPosTranslation(QJL_G3DCamera *camera, const QJL_G3DCurve *c) {
  const VEC_Vec v = NowOrZero(QJL_G3DCurveGetNowTranslation, c);
  QJL_G3DCameraSetLookatPos(camera, &v);
}

void QJL_G3DCurveApplyCameraTgtTranslation(QJL_G3DCamera *camera, const QJL_G3DCurve *c) {
  const VEC_Vec v = NowOrZero(QJL_G3DCurveGetNowTranslation, c);
  QJL_G3DCameraSetLookatTarget(camera, &v);
}

// One rotation key to a 16-bit angle; constants that make no turn give 0.
static u16 ToAngle(FX_fx32 key) {
  const CurveCameraConstants &k = sCameraConstants;
  if (!(k.turn > 0) || !(k.unit != 0)) return 0;
  float a = (float)key / k.unit;
  // The count is limited because adding a turn to a very large negative float may not change it;
  // fmod deals with what is left. If unit were 4096, turn 360 and angleUnits 65536, a key of
  // -368640 would be -90, then 270, then 49152.
  for (u32 n = 0; a < 0 && n < 64; n++) a += k.turn;
  if (a < 0) a = std::fmod(a, k.turn) + k.turn;
  const float idx = a / k.turn * k.angleUnits;
  // The bounds keep the cast to u32 defined, and the cast to u16 then drops whole turns when
  // angleUnits is 65536.
  return idx == idx && idx >= 0 && idx < 4294967296.0f ? (u16)(u32)idx : 0;
}

void QJL_G3DCurveApplyCamera(QJL_G3DCamera *camera, const QJL_G3DCurve *c) {
  const VEC_Vec rot = NowOrZero(QJL_G3DCurveGetNowRotation, c);
  MTX_Mtx33 r;
  MAT3_RotationEulerZYX(ToAngle(rot.x), ToAngle(rot.y), ToAngle(rot.z), &r);
  VEC_Vec dir, up;
  MTX_MultVec33(&sCameraConstants.forward, &r, &dir);
  MTX_MultVec33(&sCameraConstants.up, &r, &up);
  const VEC_Vec pos = NowOrZero(QJL_G3DCurveGetNowTranslation, c);
  VEC_Vec target;
  // The target is the position plus the rotated forward vector, so only its direction from the
  // camera depends on the rotation.
  VEC_Add(&pos, &dir, &target);
  QJL_G3DCameraSetLookatPos(camera, &pos);
  QJL_G3DCameraSetLookatTarget(camera, &target);
  QJL_G3DCameraSetLookatUpVector(camera, &up);
}

} // namespace QZ_NS
