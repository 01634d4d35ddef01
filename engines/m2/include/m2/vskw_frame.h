// The display frame the film studio's screens build on: VRAM banks, the
// display layout, eight BG layers from the screen's own table and one
// cell-actor unit. Each screen keeps its own tables and record; only the
// steps are shared.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_TCB;

// One row of a screen's BG setups table.
struct VskwFrameBGSetup {
  u32 layer;  // 0-3 main BG0-BG3, 4-7 sub BG0-BG3
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
static_assert(sizeof(VskwFrameBGSetup) == 44, "a layer's set-up");

enum : u32 { VSKW_FRAME_LAYERS = 8 };

struct VskwFrameTables {
  const QJL_BGSysVRAMBanks *vram;
  const QJL_BGSysLCDConfig *lcd;
  const VskwFrameBGSetup *layers;  // VSKW_FRAME_LAYERS rows
  const ClActSysSetup *clact;
  u32 actors;       // the unit's size
  BOOL clearChars;  // clear each layer's characters as well as its screen
};

// Resets both screens, builds the layers and the actor unit; returns the
// unit (null when it couldn't be made).
ClActUnit *VskwFrame_Create(const VskwFrameTables *t, u32 displayLayout, HeapID heap);
// Undoes VskwFrame_Create; the caller has removed its V-blank task first.
void VskwFrame_Free(const VskwFrameTables *t, ClActUnit *unit);
// The V-blank step of a frame with nothing else to transfer.
void VskwFrame_VBlank(QJL_TCB *task, void *work);

}  // namespace QZ_NS
