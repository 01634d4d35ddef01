// The field: the record that owns the overworld while it is on screen, made
// by the field's process and driven by it once a tick.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GSYS;
struct Field;

Field *Field_Create(GSYS *gsys, HeapID heap);
void Field_Free(Field *field);
// 1 once the routine has finished, else 0.
int Field_CallRoutines(GSYS *gsys, Field *field);

}  // namespace QZ_NS
