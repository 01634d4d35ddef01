// Least forms of the model-drawing functions the animation objects name:
// each applies nothing and maps nothing until the draw is built.
#include "g3d/g3d_obj.h"

extern "C" {
// Material animation blend: nothing applied.
BOOL QVSi_G3dAnmBlendMat(G3dMaterialResult *, const QVS_G3dAnmObj *, u32) { return 0; }
// Joint animation blend: nothing applied.
BOOL QVSi_G3dAnmBlendJnt(G3dJointResult *, const QVS_G3dAnmObj *, u32) { return 0; }
// Visibility animation blend: nothing applied.
BOOL QVSi_G3dAnmBlendVis(u32 *, const QVS_G3dAnmObj *, u32) { return 0; }
// Material colour animation decode: nothing decoded.
void QVSi_G3dAnmCalcVsBma(G3dMaterialResult *, const QVS_G3dAnmObj *, u32) {}
// Texture pattern animation decode: nothing decoded.
void QVSi_G3dAnmCalcVsBtp(G3dMaterialResult *, const QVS_G3dAnmObj *, u32) {}
// Texture SRT animation decode: nothing decoded.
void QVSi_G3dAnmCalcVsBta(G3dMaterialResult *, const QVS_G3dAnmObj *, u32) {}
// Joint animation decode: nothing decoded.
void QVSi_G3dAnmCalcVsBca(G3dJointResult *, const QVS_G3dAnmObj *, u32) {}
// Visibility animation decode: nothing decoded.
void QVSi_G3dAnmCalcVsBva(u32 *, const QVS_G3dAnmObj *, u32) {}
// Material colour animation set-up: no map, no decode function.
void QVSi_G3dAnmObjInitVsBma(QVS_G3dAnmObj *, void *, const G3dModel *) {}
// Texture pattern animation set-up: no map, no decode function.
void QVSi_G3dAnmObjInitVsBtp(QVS_G3dAnmObj *, void *, const G3dModel *) {}
// Texture SRT animation set-up: no map, no decode function.
void QVSi_G3dAnmObjInitVsBta(QVS_G3dAnmObj *, void *, const G3dModel *) {}
// Visibility animation set-up: no map, no decode function.
void QVSi_G3dAnmObjInitVsBva(QVS_G3dAnmObj *, void *, const G3dModel *) {}
// Joint animation set-up: no map, no decode function.
void QVSi_G3dAnmObjInitVsBca(QVS_G3dAnmObj *, void *, const G3dModel *) {}
}
