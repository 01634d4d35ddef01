// The special creatures' effect-model gimmicks: A (row 26) with the
// script events of its jump, appearance and waits, B (row 28) with its
// chase along a recorded path, C (row 27) with its swap of two people,
// and D (row 57).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldExpObj;
struct QJL_G3DCurve;

enum : u32 {
  SP_VOSK_GIMMICK_A = 26,
  SP_VOSK_GIMMICK_C = 27,
  SP_VOSK_GIMMICK_B = 28,
  SP_VOSK_GIMMICK_D = 57,
  SP_VOSK_D_MODELS = 6,
  SP_VOSK_D_ANIMS = 7,
};

struct SpVoskWork {
  FieldExpObj *set;
  Field *field;
  s32 modelKind;  // 0: model 0, else model 1
  VEC_Vec start;
  VEC_Vec end;
  FX_fx32 height;
  u16 frames;
  u16 counter;
  void *record;
};

// Gimmick B's chase: the actor follows the curve from where it stood.
struct SpVoskPath {
  FieldActor *actor;
  u8 curveBuffer[384];
  QJL_G3DCurve *curve;  // none while idle
  VEC_Vec base;
  u8 state;        // 0 idle, 1 following
  u8 lookChanges;  // 0, 1 or 2 pending
};

// Gimmick C's swap: the actor that goes and the zone person that comes.
struct SpVoskSwap {
  s16 actorId;
  s16 personId;
};

void SpVoskGimmickA_Init(Field *field);
void SpVoskGimmickA_End(Field *field);
void SpVoskGimmickA_Update(Field *field);
void SpVoskGimmickB_Init(Field *field);
void SpVoskGimmickB_End(Field *field);
void SpVoskGimmickB_Update(Field *field);
void SpVoskGimmickC_Init(Field *field);
void SpVoskGimmickC_End(Field *field);
void SpVoskGimmickC_Update(Field *field);
void SpVoskGimmickD_Init(Field *field);
void SpVoskGimmickD_End(Field *field);
void SpVoskGimmickD_Update(Field *field);

}  // namespace QZ_NS
