// Camera curves. The header's frame count and channels come from the file:
// a curve whose frames don't fit its member, or that has no frames, is
// refused, and a window read never leaves the member.
#include "m1/g3d_curve.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"

#include "m1/g3d_camera.h"
#include "m1/math.h"

namespace QZ_NS {

// Plays camera animation from an archive member that holds scale, rotation and translation keys
// per frame. Create opens the member, checks its header, sets up key buffers and loads a first
// window of frames. Stepping moves nowFrame, a fixed-point position with 4096 to a frame, and
// reloads the window when the position leaves it. The Apply functions turn the current keys into a
// camera's look-at, and QJL_G3DCurveFree closes the archive handle and releases the curve.
QZ_MACHDATA char g3d_curve_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "g3d_curve_sFileName", g3d_curve_sFileName, "u8")
QZ_MACHDATA G3DCurveAngleConstants g3d_curve_sAngleConstants;
QZ_ASSET(QZ_GAME_CODE, "g3d_curve_sAngleConstants", g3d_curve_sAngleConstants, "u32*3")
QZ_MACHDATA VEC_Vec g3d_curve_sBaseVectors[2];
// QJL_G3DCurveApplyCamera rotates element 0 into the view direction and element 1 into the up
// vector.
QZ_ASSET(QZ_GAME_CODE, "g3d_curve_sBaseVectors", g3d_curve_sBaseVectors, "fx32*3")

namespace {

// KEY_BYTES is three 4-byte values, the size of a key in the file and in the buffers alike. TAIL
// is added to the heap id for the short-lived read block.
enum : u32 { HEADER_BYTES = 8, KEY_BYTES = 12, TAIL = 0x8000 };

// The sum counts channels because the header loader reduces each flag to 0 or 1.
u32 PresentChannels(const QJL_G3DCurve *c) { return c->hasScale + c->hasRotation + c->hasTranslation; }
u32 FrameBytes(const QJL_G3DCurve *c) { return KEY_BYTES * PresentChannels(c); }

void Complain(const QJL_G3DCurve *c, const char *why) {
  std::fprintf(stderr, "qzport: camera curve (archive %u, member %u): %s\n", c->arc ? c->arc->arc : 0, c->member, why);
}

// A file's float to 20.12, half away from zero; what 32 bits can't hold
// saturates, and what is not a number reads 0.
FX_fx32 KeyValue(const u8 *at) {
  float v;
  std::memcpy(&v, at, sizeof v);
  // The half added before truncation does the rounding: 1.5 gives 6144.5 and then 6144. The range
  // tests come before the cast, which is undefined for values that don't fit.
  const double x = v > 0 ? (double)v * 4096.0 + 0.5 : (double)v * 4096.0 - 0.5;
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return 0x7FFFFFFF;
  if (x <= -2147483648.0) return INT32_MIN;
  return (FX_fx32)x;
}

// Moves at past the key, so successive calls must follow the file's channel order.
void ReadKey(const u8 *&at, VEC_Vec *key) {
  key->x = KeyValue(at);
  key->y = KeyValue(at + 4);
  key->z = KeyValue(at + 8);
  at += KEY_BYTES;
}

bool InWindow(const QJL_G3DCurve *c, s32 frame) {
  // A window of 4 from frame 10 covers 10 to 13. The sum is taken in 64 bits so that it can't
  // overflow near the end of the range.
  return frame >= c->windowStart && (s64)frame < (s64)c->windowStart + c->windowSize;
}

void FollowFrame(QJL_G3DCurve *c) {
  // The archive is read only when the frame leaves the window, and the new window then starts at
  // that frame.
  if (!InWindow(c, c->nowFrame >> 12)) QJL_G3DCurvePreloadFrames(c, c->nowFrame);
}

// The key of the current frame from one channel's window.
BOOL NowKey(const QJL_G3DCurve *c, const VEC_Vec *keys, u32 present, VEC_Vec *out) {
  const s32 f = c->nowFrame >> 12;
  // On failure out is left untouched, so callers can preset a default.
  if (!present || !keys || !InWindow(c, f)) return FALSE;
  *out = keys[f - c->windowStart];
  return TRUE;
}

QJL_G3DCurve *Create(HeapID heap, ARCID arcId, u32 member, u32 window, bool whole, void *buffer, u32 bufferSize) {
  auto *c = (QJL_G3DCurve *)QJL_HeapAllocate(heap, sizeof(QJL_G3DCurve), TRUE, g3d_curve_sFileName, __LINE__);
  // The reset wipes the whole object and must precede the fields below. The heap and archive are
  // needed by the header and buffer steps that follow.
  QJL_G3DCurveReset(c);
  c->heapId = heap;
  c->member = member;
  c->arc = QJL_ArcSysCreateFileHandle(arcId, heap);
  bool made = QJL_G3DCurveLoadHeader(c);
  if (made) {
    // A count too big for s32 turns negative and is refused by the next test along with 0.
    c->windowSize = (s32)(whole ? c->frameCount : window);
    if (c->windowSize <= 0) {
      Complain(c, "a window of no frames");
      made = false;
    } else if (buffer) {
      // A buffer from the caller stays the caller's: ownsBuffers remains 0 and freeing the curve
      // leaves it alone.
      made = QJL_G3DCurveSetLoadBuffer(c, buffer, bufferSize);
      if (!made) Complain(c, "the buffer is smaller than the window");
    } else {
      QJL_G3DCurveAllocPreload(c);
    }
  }
  if (!made) {
    // Works on a half-built curve, since fields not yet set are zero.
    QJL_G3DCurveFree(c);
    return nullptr;
  }
  QJL_G3DCurvePreloadFrames(c, 0);
  return c;
}

// One rotation key to a 16-bit angle; constants that make no turn give 0.
u16 KeyAngle(FX_fx32 key) {
  const G3DCurveAngleConstants &k = g3d_curve_sAngleConstants;
  // Written as a negated comparison so that a NaN fullTurn is refused too.
  if (!(k.fullTurn > 0.0f) || k.keyScale == 0.0f) return 0;
  float a = (float)key / k.keyScale;
  // Brings a negative angle up into the positive range: if fullTurn were 360, -90 would become
  // 270.
  if (a < 0) a = std::fmod(a, k.fullTurn) + k.fullTurn;
  const float index = a / k.fullTurn * k.angleRange;
  // Keeps the conversion to u32 within its range; NaN fails the comparison and gives 0. The cast
  // after it keeps the low 16 bits.
  if (!(index >= 0.0f && index < 4294967296.0f)) return 0;
  return (u16)(u32)index;
}

VEC_Vec Translation(const QJL_G3DCurve *c) {
  // The zeros stand when the curve has no translation or the frame is outside the window.
  VEC_Vec v = {0, 0, 0};
  QJL_G3DCurveGetNowTranslation(c, &v);
  return v;
}

} // namespace

QJL_G3DCurve *QJL_G3DCurveLoadFileAll(HeapID heap, ARCID arc, u32 member) {
  return Create(heap, arc, member, 0, true, nullptr, 0);
}
// Keeps windowFrames frames in memory and reads the archive again as playback moves on.
QJL_G3DCurve *QJL_G3DCurveLoadFileStream(HeapID heap, ARCID arc, u32 member, u32 windowFrames) {
  return Create(heap, arc, member, windowFrames, false, nullptr, 0);
}
QJL_G3DCurve *QJL_G3DCurveCreateToLoadBuffer(HeapID heap, ARCID arc, u32 member, u32 windowFrames, void *buffer,
                                             u32 bufferSize) {
  return Create(heap, arc, member, windowFrames, false, buffer, bufferSize);
}
QJL_G3DCurve *QJL_G3DCurveCreateToLoadBufferEntire(HeapID heap, ARCID arc, u32 member, void *buffer, u32 bufferSize) {
  return Create(heap, arc, member, 0, true, buffer, bufferSize);
}

void QJL_G3DCurveReset(QJL_G3DCurve *curve) { std::memset(curve, 0, sizeof *curve); }

BOOL QJL_G3DCurveLoadHeader(QJL_G3DCurve *c) {
  // Kept in the curve because later window reads are bounded by it.
  c->memberSize = QJL_ArcToolGetMemberBytes(c->arc, c->member);
  if (c->memberSize < HEADER_BYTES) {
    Complain(c, "missing or shorter than its header");
    return FALSE;
  }
  u8 h[HEADER_BYTES];
  QJL_ArcToolReadRange(c->arc, c->member, 0, HEADER_BYTES, h);
  // Built byte by byte, the count is little-endian whatever the machine.
  c->frameCount = (u32)h[0] | (u32)h[1] << 8 | (u32)h[2] << 16 | (u32)h[3] << 24;
  c->hasScale = h[4] != 0;
  c->hasRotation = h[5] != 0;
  c->hasTranslation = h[6] != 0;
  if (c->frameCount == 0) {
    Complain(c, "no frames");
    return FALSE;
  }
  // 100 frames with two channels need 8 + 100 * 24 = 2408 bytes. The 64-bit product stops a huge
  // count from wrapping to a small one.
  if (HEADER_BYTES + (u64)c->frameCount * FrameBytes(c) > c->memberSize) {
    Complain(c, "its frames run past the member's end");
    return FALSE;
  }
  return TRUE;
}

BOOL QJL_G3DCurveSetLoadBuffer(QJL_G3DCurve *c, void *buffer, u32 bufferSize) {
  // The window size and channel flags must be set before this. 10 frames of two channels need 240
  // bytes.
  if ((u64)c->windowSize * FrameBytes(c) > bufferSize) return FALSE;
  auto *at = (VEC_Vec *)buffer;
  VEC_Vec **channels[3] = {&c->translation, &c->rotation, &c->scale};
  const u32 present[3] = {c->hasTranslation, c->hasRotation, c->hasScale};
  for (int i = 0; i < 3; i++)
    if (present[i]) {
      *channels[i] = at;
      // Channels lie one after another, a window each, with absent ones taking no space.
      at += c->windowSize;
    }
  return TRUE;
}

void QJL_G3DCurveAllocPreload(QJL_G3DCurve *c) {
  const u32 bytes = (u32)c->windowSize * KEY_BYTES;
  auto alloc = [&] { return (VEC_Vec *)QJL_HeapAllocate(c->heapId, bytes, TRUE, g3d_curve_sFileName, __LINE__); };
  if (c->hasTranslation) c->translation = alloc();
  if (c->hasRotation) c->rotation = alloc();
  if (c->hasScale) c->scale = alloc();
  // Tells QJL_G3DCurveFree that these buffers are the curve's to release.
  c->ownsBuffers = 1;
}

void QJL_G3DCurvePreloadFrames(QJL_G3DCurve *c, s32 frame) {
  const s32 whole = frame >> 12;
  const s32 count = (s32)c->frameCount;
  // Wraps the frame into the curve, negatives included: of 100 frames, -1 reads 99 and 105 reads
  // 5.
  const u32 first = (u32)(((whole % count) + count) % count);
  const u32 stride = FrameBytes(c);
  // The unwrapped frame is stored, because InWindow compares it with the unwrapped playback
  // position.
  c->windowStart = whole;
  if (stride == 0) return;
  const u32 bytes = (u32)c->windowSize * stride;
  auto *raw = (u8 *)QJL_HeapAllocate((HeapID)(c->heapId | TAIL), bytes, TRUE, g3d_curve_sFileName, __LINE__);
  // A window past the last frame reads what the member holds and zeros after it.
  const u32 from = HEADER_BYTES + first * stride;
  // Can't wrap: first is below the frame count, and the header check showed that those frames fit
  // the member.
  const u32 held = c->memberSize - from;
  QJL_ArcToolReadRange(c->arc, c->member, from, bytes < held ? bytes : held, raw);
  const u8 *at = raw;
  for (s32 i = 0; i < c->windowSize; i++) {
    // The file stores each frame as scale, rotation, translation; another order here would mix up
    // the channels.
    if (c->hasScale) ReadKey(at, &c->scale[i]);
    if (c->hasRotation) ReadKey(at, &c->rotation[i]);
    if (c->hasTranslation) ReadKey(at, &c->translation[i]);
  }
  QJL_HeapFree(raw);
}

void QJL_G3DCurveFree(QJL_G3DCurve *c) {
  if (c->arc) QJL_ArcToolFree(c->arc);
  if (c->ownsBuffers) {
    if (c->translation) QJL_HeapFree(c->translation);
    if (c->rotation) QJL_HeapFree(c->rotation);
    if (c->scale) QJL_HeapFree(c->scale);
  }
  QJL_HeapFree(c);
}

BOOL QJL_G3DCurveFrameStep(QJL_G3DCurve *c, s32 step) {
  // The step that reaches the end still returns FALSE, and the next call returns TRUE without
  // moving. With 10 frames, going from 9 to 10 gives FALSE.
  if ((s64)(c->nowFrame >> 12) >= (s64)c->frameCount) return TRUE;
  c->nowFrame = (s32)((u32)c->nowFrame + (u32)step);
  FollowFrame(c);
  return FALSE;
}

BOOL QJL_G3DCurveFrameStepLoop(QJL_G3DCurve *c, s32 step) {
  // Added as unsigned, because signed overflow would be undefined.
  c->nowFrame = (s32)((u32)c->nowFrame + (u32)step);
  const BOOL looped = (s64)(c->nowFrame >> 12) >= (s64)c->frameCount;
  // Restarts at exactly 0 and drops any overshoot.
  if (looped) c->nowFrame = 0;
  FollowFrame(c);
  return looped;
}

// Takes the fixed-point position, not a frame number: frame 3 is 12288.
void QJL_G3DCurveFrameSet(QJL_G3DCurve *c, s32 frame) {
  c->nowFrame = frame;
  FollowFrame(c);
}

u32 QJL_G3DCurveGetFrameCount(const QJL_G3DCurve *c) { return c->frameCount; }
s32 QJL_G3DCurveGetNowFrame(const QJL_G3DCurve *c) { return c->nowFrame; }

BOOL QJL_G3DCurveGetNowTranslation(const QJL_G3DCurve *c, VEC_Vec *out) {
  return NowKey(c, c->translation, c->hasTranslation, out);
}
BOOL QJL_G3DCurveGetNowRotation(const QJL_G3DCurve *c, VEC_Vec *out) {
  return NowKey(c, c->rotation, c->hasRotation, out);
}
BOOL QJL_G3DCurveGetNowScale(const QJL_G3DCurve *c, VEC_Vec *out) { return NowKey(c, c->scale, c->hasScale, out); }

// A whole frame, not the 4.12 playback position: callers pick the frame.
BOOL QJL_G3DCurveGetNowTranslationLoop(const QJL_G3DCurve *c, VEC_Vec *out, u32 frame) {
  // Needs a window as long as the curve, so that the wrapped frame falls inside the buffer.
  if (!c->hasTranslation || (u32)c->windowSize != c->frameCount) return FALSE;
  *out = c->translation[frame % c->frameCount];
  return TRUE;
}

// Sets position, target and up together. A missing rotation counts as zero angles, and a missing
// translation puts the eye at the origin.
void QJL_G3DCurveApplyCamera(QJL_G3DCamera *camera, const QJL_G3DCurve *c) {
  VEC_Vec rotation = {0, 0, 0};
  QJL_G3DCurveGetNowRotation(c, &rotation);
  MTX_Mtx33 m;
  MAT3_RotationEulerZYX(KeyAngle(rotation.x), KeyAngle(rotation.y), KeyAngle(rotation.z), &m);
  VEC_Vec forward, up, target;
  MTX_MultVec33(&g3d_curve_sBaseVectors[0], &m, &forward);
  MTX_MultVec33(&g3d_curve_sBaseVectors[1], &m, &up);
  const VEC_Vec eye = Translation(c);
  // The target is one rotated base vector away from the eye, so it follows both the position and
  // the rotation.
  VEC_Add(&eye, &forward, &target);
  QJL_G3DCameraSetLookatPos(camera, &eye);
  QJL_G3DCameraSetLookatTarget(camera, &target);
  QJL_G3DCameraSetLookatUpVector(camera, &up);
}

// Moves only the eye; target and up keep their values, so the view direction can change.
void QJL_G3DCurveApplyCameraPosTranslation(QJL_G3DCamera *camera, const QJL_G3DCurve *c) {
  const VEC_Vec eye = Translation(c);
  QJL_G3DCameraSetLookatPos(camera, &eye);
}

// The counterpart for the target: the translation channel is read as the point looked at, and the
// eye stays put.
void QJL_G3DCurveApplyCameraTgtTranslation(QJL_G3DCamera *camera, const QJL_G3DCurve *c) {
  const VEC_Vec target = Translation(c);
  QJL_G3DCameraSetLookatTarget(camera, &target);
}

} // namespace QZ_NS
