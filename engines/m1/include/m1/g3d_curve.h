// Camera curves: a recorded 3D path of per-frame scale, rotation and
// translation keys, held whole or as a window of frames reloaded from its
// archive member as playback moves on.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct QJL_G3DCamera;

struct QJL_G3DCurve {
  u16 heapId;
  QJL_ArcTool *arc;
  u32 member;
  u32 frameCount;
  s32 nowFrame;     // 4.12
  s32 windowStart;  // frames
  s32 windowSize;
  VEC_Vec *translation, *rotation, *scale;  // a window of keys each, present channels only
  u32 hasTranslation, hasRotation, hasScale;
  u32 ownsBuffers;
  u32 memberSize;  // every window read stays inside the member
};

// The camera placement's constants: a rotation key divided by `keyScale`
// is an angle of which `fullTurn` make a turn of `angleRange` angle units.
struct G3DCurveAngleConstants {
  float keyScale;
  float fullTurn;
  float angleRange;
};
extern char g3d_curve_sFileName[32];
extern G3DCurveAngleConstants g3d_curve_sAngleConstants;
// The camera's forward and up vectors before the rotation.
extern VEC_Vec g3d_curve_sBaseVectors[2];

QJL_G3DCurve *QJL_G3DCurveLoadFileAll(HeapID heap, ARCID arc, u32 member);
QJL_G3DCurve *QJL_G3DCurveLoadFileStream(HeapID heap, ARCID arc, u32 member, u32 windowFrames);
QJL_G3DCurve *QJL_G3DCurveCreateToLoadBuffer(HeapID heap, ARCID arc, u32 member, u32 windowFrames, void *buffer,
                                             u32 bufferSize);
QJL_G3DCurve *QJL_G3DCurveCreateToLoadBufferEntire(HeapID heap, ARCID arc, u32 member, void *buffer, u32 bufferSize);
void QJL_G3DCurveReset(QJL_G3DCurve *curve);
// False when the member can't hold the curve its header describes.
BOOL QJL_G3DCurveLoadHeader(QJL_G3DCurve *curve);
// False when the buffer is smaller than the window's present channels.
BOOL QJL_G3DCurveSetLoadBuffer(QJL_G3DCurve *curve, void *buffer, u32 bufferSize);
void QJL_G3DCurveAllocPreload(QJL_G3DCurve *curve);
void QJL_G3DCurvePreloadFrames(QJL_G3DCurve *curve, s32 frame);
void QJL_G3DCurveFree(QJL_G3DCurve *curve);

BOOL QJL_G3DCurveFrameStep(QJL_G3DCurve *curve, s32 step);
BOOL QJL_G3DCurveFrameStepLoop(QJL_G3DCurve *curve, s32 step);
void QJL_G3DCurveFrameSet(QJL_G3DCurve *curve, s32 frame);
u32 QJL_G3DCurveGetFrameCount(const QJL_G3DCurve *curve);
s32 QJL_G3DCurveGetNowFrame(const QJL_G3DCurve *curve);
BOOL QJL_G3DCurveGetNowTranslation(const QJL_G3DCurve *curve, VEC_Vec *out);
BOOL QJL_G3DCurveGetNowRotation(const QJL_G3DCurve *curve, VEC_Vec *out);
BOOL QJL_G3DCurveGetNowScale(const QJL_G3DCurve *curve, VEC_Vec *out);
BOOL QJL_G3DCurveGetNowTranslationLoop(const QJL_G3DCurve *curve, VEC_Vec *out, u32 frame);
void QJL_G3DCurveApplyCamera(QJL_G3DCamera *camera, const QJL_G3DCurve *curve);
void QJL_G3DCurveApplyCameraPosTranslation(QJL_G3DCamera *camera, const QJL_G3DCurve *curve);
void QJL_G3DCurveApplyCameraTgtTranslation(QJL_G3DCamera *camera, const QJL_G3DCurve *curve);

} // namespace QZ_NS
