// Three-component fixed-point vectors. Outputs may be the same object as an
// input. Products are taken on 64 bits; the 16-bit forms truncate their
// vector results to 16 bits.
#pragma once
#include "fx/fx.h"

struct VEC_Vec {
  FX_fx32 x, y, z;
};

struct VEC_Fx16 {
  FX_fx16 x, y, z;
};

extern "C" {
void VEC_Add(const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out);
void VEC_Subtract(const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out);
void VEC_Fx16Add(const VEC_Fx16 *a, const VEC_Fx16 *b, VEC_Fx16 *out);
void VEC_Fx16Subtract(const VEC_Fx16 *a, const VEC_Fx16 *b, VEC_Fx16 *out);

FX_fx32 VEC_DotProduct(const VEC_Vec *a, const VEC_Vec *b);
FX_fx32 VEC_Fx16DotProduct(const VEC_Fx16 *a, const VEC_Fx16 *b);
void VEC_CrossProduct(const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out);
void VEC_Fx16CrossProduct(const VEC_Fx16 *a, const VEC_Fx16 *b, VEC_Fx16 *out);

FX_fx32 VEC_Mag(const VEC_Vec *a);
FX_fx32 VEC_Fx16Mag(const VEC_Fx16 *a);
FX_fx32 VEC_Distance(const VEC_Vec *a, const VEC_Vec *b);
FX_fx32 VEC_Fx16Distance(const VEC_Fx16 *a, const VEC_Fx16 *b);

// The zero vector stays zero.
void VEC_Normalize(const VEC_Vec *a, VEC_Vec *out);
void VEC_Fx16Normalize(const VEC_Fx16 *a, VEC_Fx16 *out);

// ((f * a) >> 12) + b and ((f * a) >> 12) - b per component.
void VEC_MultAdd(FX_fx32 f, const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out);
void VEC_MultSubtract(FX_fx32 f, const VEC_Vec *a, const VEC_Vec *b, VEC_Vec *out);
}

static inline void VEC_Set(VEC_Vec *v, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  v->x = x;
  v->y = y;
  v->z = z;
}

static inline void VEC_Fx16Set(VEC_Fx16 *v, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  v->x = x;
  v->y = y;
  v->z = z;
}
