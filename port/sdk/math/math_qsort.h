// A generic in-place array sort.
#pragma once
#include "base/qz_types.h"

typedef int (*MATH_CompareFunc)(const void *a, const void *b);

extern "C" {
// Sorts count elements of width bytes at head into ascending order of
// compare, which only ever sees addresses of elements of the array. The
// order of equal elements is not fixed. The sort keeps its own bounded stack,
// so stackBuf (the SDK's optional work area) is not needed and may be null.
void MATH_QSort(void *head, u32 count, u32 width, MATH_CompareFunc compare, void *stackBuf);
}
