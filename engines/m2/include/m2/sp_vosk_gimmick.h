// The special creatures' effect-model gimmicks: A (row 26) and the
// script events of its jump, appearance and waits.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldExpObj;

enum : u32 { SP_VOSK_GIMMICK_A = 26, SP_VOSK_GIMMICK_C = 27 };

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

}  // namespace QZ_NS
