// The undersea ruins' overlay: three animated 3D models drawn over the
// map, looping for as long as the field exists.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct FieldAsyncProc;
struct QJL_G3DActor;
struct QJL_G3DAnm;
struct QJL_G3DMdl;
struct QJL_G3DRes;

enum : u32 {
  UNDERWATER_RESOURCES = 7,
  UNDERWATER_MODELS = 3,
  UNDERWATER_ANIMATIONS = 4,
  UNDERWATER_ACTORS = 3,
  UNDERWATER_ARCHIVE = 187,
};

struct UnderwaterEffectWork {
  QJL_G3DRes *resources[UNDERWATER_RESOURCES];
  QJL_G3DMdl *models[UNDERWATER_MODELS];
  QJL_G3DAnm *animations[UNDERWATER_ANIMATIONS];
  QJL_G3DActor *actors[UNDERWATER_ACTORS];
};

void UnderwaterEffect_Init(FieldAsyncProc *proc, Field *field, void *work);
void UnderwaterEffect_Free(FieldAsyncProc *proc, Field *field, void *work);
void UnderwaterEffect_Update(FieldAsyncProc *proc, Field *field, void *work);
void UnderwaterEffect_Draw(FieldAsyncProc *proc, Field *field, void *work);

}  // namespace QZ_NS
