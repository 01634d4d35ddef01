// The special creatures' effect-model gimmicks: A (row 26) with the
// script events of its jump, appearance and waits, and D (row 57).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldExpObj;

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

void SpVoskGimmickA_Init(Field *field);
void SpVoskGimmickA_End(Field *field);
void SpVoskGimmickA_Update(Field *field);
void SpVoskGimmickD_Init(Field *field);
void SpVoskGimmickD_End(Field *field);
void SpVoskGimmickD_Update(Field *field);

}  // namespace QZ_NS
