// The end screen after the game-clear save: a picture faded in, held until
// the player presses a key, and faded out.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct DemoGraphic;

enum : u32 { THE_END_HEAP = 136, THE_END_HEAP_SIZE = 0x30000 };

struct TheEndWork {
  HeapID heap;
  DemoGraphic *graphic;
  void *param;  // not read
  s32 frames;
};

extern PROC_FUNCTIONS THE_END_PROC_FUNCTIONS;

int TheEnd_Init(QJL_Proc *proc, int *step, void *param, void *work);
int TheEnd_Main(QJL_Proc *proc, int *step, void *param, void *work);
int TheEnd_Exit(QJL_Proc *proc, int *step, void *param, void *work);

} // namespace QZ_NS
