// Fixed-point matrices, stored row by row ([row][column]). Vectors are row
// vectors multiplied from the left (v * M); a 4x3 matrix is a 3x3 rotation
// and scale part followed by a translation row. Every product is taken on
// 64 bits and shifted right by 12 (rounded down) unless said otherwise, and
// outputs may be the same object as an input.
#pragma once
#include "fx/fx.h"
#include "fx/fx_vec.h"

struct MTX_Mtx22 {
  union {
    FX_fx32 m[2][2];
    FX_fx32 a[4];
  };
};
struct MTX_Mtx33 {
  union {
    FX_fx32 m[3][3];
    FX_fx32 a[9];
  };
};
struct MTX_Mtx43 {
  union {
    FX_fx32 m[4][3];
    FX_fx32 a[12];
  };
};
struct MTX_Mtx44 {
  union {
    FX_fx32 m[4][4];
    FX_fx32 a[16];
  };
};

extern "C" {
void MTX_Identity22_(MTX_Mtx22 *m);
void MTX_Identity33_(MTX_Mtx33 *m);
void MTX_Identity43_(MTX_Mtx43 *m);
void MTX_Identity44_(MTX_Mtx44 *m);

// Widening copies: new column entries 0, new translation 0, [3][3] = 4096.
void MTX_Copy33To43_(const MTX_Mtx33 *src, MTX_Mtx43 *dst);
void MTX_Copy33To44_(const MTX_Mtx33 *src, MTX_Mtx44 *dst);
void MTX_Copy43To44_(const MTX_Mtx43 *src, MTX_Mtx44 *dst);
void MTX_Copy44To33_(const MTX_Mtx44 *src, MTX_Mtx33 *dst);
void MTX_Copy44To43_(const MTX_Mtx44 *src, MTX_Mtx43 *dst);

void MTX_Transpose22_(const MTX_Mtx22 *src, MTX_Mtx22 *dst);
void MTX_Transpose33_(const MTX_Mtx33 *src, MTX_Mtx33 *dst);
void MTX_Transpose44_(const MTX_Mtx44 *src, MTX_Mtx44 *dst);
// Transposes the 3x3 part and clears the translation.
void MTX_Transpose43_(const MTX_Mtx43 *src, MTX_Mtx43 *dst);

void MTX_Scale22_(MTX_Mtx22 *m, FX_fx32 x, FX_fx32 y);
void MTX_Scale33_(MTX_Mtx33 *m, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void MTX_Scale44_(MTX_Mtx44 *m, FX_fx32 x, FX_fx32 y, FX_fx32 z);
// Writes only the three diagonal entries.
void MTX_Scale43_(MTX_Mtx43 *m, FX_fx32 x, FX_fx32 y, FX_fx32 z);

void MTX_ScaleApply22(const MTX_Mtx22 *src, MTX_Mtx22 *dst, FX_fx32 x, FX_fx32 y);
void MTX_ScaleApply33(const MTX_Mtx33 *src, MTX_Mtx33 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void MTX_ScaleApply43(const MTX_Mtx43 *src, MTX_Mtx43 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void MTX_ScaleApply44(const MTX_Mtx44 *src, MTX_Mtx44 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z);

void MTX_Rot22_(MTX_Mtx22 *m, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotX33_(MTX_Mtx33 *m, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotY33_(MTX_Mtx33 *m, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotZ33_(MTX_Mtx33 *m, FX_fx32 sinVal, FX_fx32 cosVal);
// The 3x3 part only; the translation is left as it was.
void MTX_RotX43_(MTX_Mtx43 *m, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotY43_(MTX_Mtx43 *m, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotZ43_(MTX_Mtx43 *m, FX_fx32 sinVal, FX_fx32 cosVal);
// Transposed forms that write only their four entries.
void MTX_RotX44_(MTX_Mtx44 *m, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotY44_(MTX_Mtx44 *m, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotZ44_(MTX_Mtx44 *m, FX_fx32 sinVal, FX_fx32 cosVal);
// Rotation about an axis of length 4096.
void MTX_RotAxis33(MTX_Mtx33 *m, const VEC_Vec *axis, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotAxis43(MTX_Mtx43 *m, const VEC_Vec *axis, FX_fx32 sinVal, FX_fx32 cosVal);
void MTX_RotAxis44(MTX_Mtx44 *m, const VEC_Vec *axis, FX_fx32 sinVal, FX_fx32 cosVal);

// ab = a * b.
void MTX_Concat22(const MTX_Mtx22 *a, const MTX_Mtx22 *b, MTX_Mtx22 *ab);
void MTX_Concat33(const MTX_Mtx33 *a, const MTX_Mtx33 *b, MTX_Mtx33 *ab);
void MTX_Concat43(const MTX_Mtx43 *a, const MTX_Mtx43 *b, MTX_Mtx43 *ab);
void MTX_Concat44(const MTX_Mtx44 *a, const MTX_Mtx44 *b, MTX_Mtx44 *ab);

void MTX_MultVec33(const VEC_Vec *v, const MTX_Mtx33 *m, VEC_Vec *out);
void MTX_MultVec43(const VEC_Vec *v, const MTX_Mtx43 *m, VEC_Vec *out);

void MTX_TransApply43(const MTX_Mtx43 *src, MTX_Mtx43 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void MTX_TransApply44(const MTX_Mtx44 *src, MTX_Mtx44 *dst, FX_fx32 x, FX_fx32 y, FX_fx32 z);

// 0, or -1 when the determinant is 0 (dst is then left untouched).
int MTX_Inverse22(const MTX_Mtx22 *src, MTX_Mtx22 *dst);
int MTX_Inverse33(const MTX_Mtx33 *src, MTX_Mtx33 *dst);
int MTX_Inverse43(const MTX_Mtx43 *src, MTX_Mtx43 *dst);

// View matrix; returns dst.
MTX_Mtx43 *MTX_LookAt(const VEC_Vec *camPos, const VEC_Vec *camUp, const VEC_Vec *target, MTX_Mtx43 *dst);

void MTX_FrustumW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, MTX_Mtx44 *dst);
void MTX_PerspectiveW(FX_fx32 fovySin, FX_fx32 fovyCos, FX_fx32 aspect, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW,
                      MTX_Mtx44 *dst);
void MTX_OrthoW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, MTX_Mtx44 *dst);
}

static inline void MTX_Identity33(MTX_Mtx33 *m) { MTX_Identity33_(m); }
static inline void MTX_RotY33(MTX_Mtx33 *m, FX_fx32 sinVal, FX_fx32 cosVal) { MTX_RotY33_(m, sinVal, cosVal); }
// The rotation and scale part of a 4x3 matrix.
static inline void MTX_Copy43To33(const MTX_Mtx43 *src, MTX_Mtx33 *dst) {
  for (int i = 0; i < 9; ++i) dst->a[i] = src->a[i];
}
