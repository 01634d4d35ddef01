// The touch button manager: a hit table's areas as buttons, followed frame
// by frame from a new press on one until the stylus lifts or slides off.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : s32 { BMN_PRESSED = 0, BMN_RELEASED = 1, BMN_HELD = 2, BMN_SLID_OFF = 3, BMN_NONE = -1 };
enum : u32 { BMN_MAX_BUTTONS = 255 };

typedef void (*QJL_BMNCallback)(u32 button, u32 event, void *userData);

struct QJL_BMNButton {
  u8 state;     // 0 released, 1 pressed
  u8 touching;  // this frame's touch is the button's
  u16 hold;
};

struct QJL_BMN {
  const u8 *areas;
  u32 count;
  QJL_BMNCallback callback;
  void *userData;
  QJL_BMNButton *buttons;
};

extern char bmn_sFileName[32];

QJL_BMN *QJL_BMN_Create(const u8 *areas, QJL_BMNCallback callback, void *userData, HeapID heap);
void QJL_BMN_Delete(QJL_BMN *mgr);
BOOL QJL_BMN_Main(QJL_BMN *mgr);

} // namespace QZ_NS
