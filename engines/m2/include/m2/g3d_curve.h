// Recorded 3D curves: per-frame scale, rotation and translation keys read
// from an archive member, held whole or as a streamed window of frames.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

// Plays back recorded keys for scale, rotation and translation, and can apply them to a camera. A
// curve is loaded whole or as a window of frames, in buffers of its own or in memory the caller
// hands over. Setting or stepping the frame comes first; the functions that read or apply the
// current keys take the curve as const and so never advance it.
struct QJL_G3DCamera;

struct QJL_G3DCurve {
  u16 heapId;
  QJL_ArcTool *file;
  u32 dataId;
  u32 dataSize;  // the member's length, which every read stays inside
  u32 frameCount;
  s32 nowFrame;
  u32 firstLoaded;
  // With firstLoaded at 30 and a window of 10, the frames held are 30 to 39; others must be loaded
  // before they are read.
  u32 window;
  VEC_Vec *translation;
  VEC_Vec *rotation;
  VEC_Vec *scale;
  u32 hasTranslation;
  u32 hasRotation;
  u32 hasScale;
  // Separates curves with their own key buffers from those built in a caller's buffer, which must
  // outlive the curve.
  u32 ownsBuffers;
};

QJL_G3DCurve *QJL_G3DCurveLoadFileAll(HeapID heap, ARCID arc, u32 dataId);
QJL_G3DCurve *QJL_G3DCurveLoadFileStream(HeapID heap, ARCID arc, u32 dataId, u32 window);
QJL_G3DCurve *QJL_G3DCurveCreateToLoadBufferEntire(HeapID heap, ARCID arc, u32 dataId, void *buffer, u32 size);
QJL_G3DCurve *QJL_G3DCurveCreateToLoadBuffer(HeapID heap, ARCID arc, u32 dataId, u32 window, void *buffer, u32 size);
void QJL_G3DCurveFree(QJL_G3DCurve *curve);
void QJL_G3DCurvePreloadFrames(QJL_G3DCurve *curve, s32 frame);
BOOL QJL_G3DCurveFrameStepLoop(QJL_G3DCurve *curve, s32 step);
BOOL QJL_G3DCurveFrameStep(QJL_G3DCurve *curve, s32 step);
void QJL_G3DCurveFrameSet(QJL_G3DCurve *curve, s32 frame);
u32 QJL_G3DCurveGetFrameCount(const QJL_G3DCurve *curve);
s32 QJL_G3DCurveGetNowFrame(const QJL_G3DCurve *curve);
BOOL QJL_G3DCurveGetNowTranslation(const QJL_G3DCurve *curve, VEC_Vec *out);
BOOL QJL_G3DCurveGetNowRotation(const QJL_G3DCurve *curve, VEC_Vec *out);
BOOL QJL_G3DCurveGetNowTranslationLoop(const QJL_G3DCurve *curve, VEC_Vec *out, u32 frame);
BOOL QJL_G3DCurveGetNowRotationLoop(const QJL_G3DCurve *curve, VEC_Vec *out, u32 frame);
BOOL QJL_G3DCurveGetNowScaleLoop(const QJL_G3DCurve *curve, VEC_Vec *out, u32 frame);
void QJL_G3DCurveApplyCameraPosTranslation(QJL_G3DCamera *camera, const QJL_G3DCurve *curve);
void QJL_G3DCurveApplyCameraTgtTranslation(QJL_G3DCamera *camera, const QJL_G3DCurve *curve);
void QJL_G3DCurveApplyCamera(QJL_G3DCamera *camera, const QJL_G3DCurve *curve);

} // namespace QZ_NS
