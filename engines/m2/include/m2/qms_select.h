// The sentence select: the greeting sentences kept in the save as a list of
// plates, with a menu to use or edit one and the sentence input to write
// a new one; the chosen slot goes back to the caller.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct SaveControl;
struct QMSData;

enum : u32 {
  QMSSELECT_HEAP = 81,
  QMSSELECT_HEAP_SIZE = 0x1C000,
  QMSSELECT_OVERLAY = 139,
  QMSSELECT_ROWS = 4,
  QMSSELECT_NO_CURSOR = 255,
};

// The caller's record, zeroed by it and kept until the process has ended.
struct QMSSelectParam {
  SaveControl *saveControl;
  u32 cancel;
  QMSData *sentence;
};

// The scroll bar's band of a knob position (n positions over 137 pixels).
u32 QMSSelect_ScrollPosOfY(u32 y, u32 plateCount);
u32 QMSSelect_KnobYOfPos(u32 pos, u32 plateCount);
// The plate row a touch hits, or -1.
s32 QMSSelect_GetTouchedPlate(u32 x, u32 y, u32 plateCount);
// The blend of two BGR555 colours at weight t (0-4096).
u16 QMSSelect_BlendColour(u16 a, u16 b, s32 t);

int QMSSelect_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int QMSSelect_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int QMSSelect_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

extern PROC_FUNCTIONS QMS_SELECT_PROC_FUNCTIONS;

} // namespace QZ_NS
