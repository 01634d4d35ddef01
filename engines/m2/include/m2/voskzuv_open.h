// The creature index's closed cover: it waits for a key or a touch (or
// opens by itself), slides apart, zooms its plates and hands over.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/proc.h"

namespace QZ_NS {

struct QJL_TCB;
struct VoskzuvOpenParam;

enum : u32 {
  VOSKZUV_OPEN_HEAP = 126,
  VOSKZUV_OPEN_HEAP_SIZE = 0x60000,
  VOSKZUV_OPEN_WAIT_FRAMES = 300,
  VOSKZUV_OPEN_FINISHED = 6,
  VOSKZUV_OPEN_SKIN_BLOCK = 7,
};

// Steps in table order.
enum : u32 {
  VOSKZUV_OPEN_STEP_SETUP = 0,
  VOSKZUV_OPEN_STEP_END = 1,
  VOSKZUV_OPEN_STEP_WAIT_WIPE_IN = 2,
  VOSKZUV_OPEN_STEP_WAIT_WIPE_OUT = 3,
  VOSKZUV_OPEN_STEP_WAIT_INPUT = 4,
  VOSKZUV_OPEN_STEP_OPEN = 5,
};

struct VoskzuvOpenWork {
  VoskzuvOpenParam *param;
  QJL_TCB *vblankTask;
  u16 waitFrames;
  u8 counter;
  u8 phase;
  u32 step;
};

// The set-up records: banks, display mode, and the headers of frames 3,
// 1, 2, 7 and 5.
struct VoskzuvOpenSetup {
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig lcd;
  QJL_BGSysHeader frames[5];
};

int VoskzuvOpen_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvOpen_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvOpen_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
