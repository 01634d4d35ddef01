// The task managers: prioritised callbacks run once per update.
#pragma once
#include "base/qz_types.h"
#include "m1/main.h"

namespace QZ_NS {

u32 QJL_TCBMgrCalcAllocSize(u32 count);
QJL_TCBMgr *QJL_TCBMgrCreate(u32 count, void *memory);
QJL_TCB *QJL_TCBMgrAddTask(QJL_TCBMgr *mgr, QJL_TCBFunc func, void *work, u32 priority);
void QJL_TCBMgrUpdate(QJL_TCBMgr *mgr);

} // namespace QZ_NS
