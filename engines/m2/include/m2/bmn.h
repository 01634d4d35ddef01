// Touch buttons over a hit table: press, hold, release and slide-off
// reported once per frame to the owner's callback.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  QJL_BMN_EVENT_TOUCH = 0,
  QJL_BMN_EVENT_RELEASE = 1,
  QJL_BMN_EVENT_HOLD = 2,
  QJL_BMN_EVENT_SLIDEOUT = 3,
};

typedef void (*QJL_BMN_Callback)(u32 button, u32 event, void *arg);

struct QJL_BMN_Button {
  u8 state;
  u8 touching;
  u8 holdCount;
};

struct QJL_BMN {
  const u8 *table;
  u32 count;
  QJL_BMN_Callback callback;
  void *arg;
  QJL_BMN_Button *buttons;
};

QJL_BMN *QJL_BMN_Create(const u8 *table, QJL_BMN_Callback callback, void *arg, HeapID heap);
BOOL QJL_BMN_Main(QJL_BMN *manager);
void QJL_BMN_Delete(QJL_BMN *manager);

} // namespace QZ_NS
