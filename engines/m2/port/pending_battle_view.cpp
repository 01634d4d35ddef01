// Least forms of the battle view's parts that the effect system calls, one
// per operation, until each part is built (its definition there then
// replaces the entry here).

#include <cstring>

#include "m2/btlv_effect_parts.h"

namespace QZ_NS {

// Stand in for the effect script machine: none, so no script runs.
BtlvEffvm *BtlvEffvm_Create(QJL_TCBMgr *, HeapID) { return nullptr; }
// Stand in for the effect script machine: nothing to free.
void BtlvEffvm_Delete(BtlvEffvm *) {}
// Stand in for the effect script machine: no script to stop.
void *BtlvEffvm_Stop(BtlvEffvm *) { return nullptr; }
// Stand in for the effect script machine: the script ends at once.
void BtlvEffvm_Start(BtlvEffvm *, u32, u32, u16, const BtlvEffvmParam *) {}
// Stand in for the effect script machine: no script runs.
BOOL BtlvEffvm_Main(BtlvEffvm *) { return FALSE; }
// Stand in for the effect script machine: nothing paused.
void BtlvEffvm_Resume(BtlvEffvm *) {}
// Stand in for the effect script machine: no cries held.
void BtlvEffvm_ReleaseVoices(BtlvEffvm *) {}
// Stand in for the effect script machine: nothing remembered.
void BtlvEffvm_ClearLastEffect(BtlvEffvm *) {}
// Stand in for the effect script machine: the record zeroed.
void BtlvEffvmParam_Clear(BtlvEffvmParam *param) { std::memset(param, 0, sizeof *param); }

// Stand in for the effect script machine: no script loaded.
s32 BtlvEffvm_GetScriptKind(BtlvEffvm *) { return -1; }


} // namespace QZ_NS
