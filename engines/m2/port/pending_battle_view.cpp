// Least forms of the battle view's parts that the effect system calls, one
// per operation, until each part is built (its definition there then
// replaces the entry here).

#include "m2/btlv_effect_parts.h"

namespace QZ_NS {

// Stand in for the sprites' living look: nothing moves.
void BtlvMcss_Main(BtlvMcss *) {}
// Stand in for the sprites' living look: no idle animation follows.
void BtlvMcss_OnAnimationEnd(uintptr_t, u32) {}

// Stand in for the stage: none.
BtlvStage *BtlvStage_Create(s32, u32, u32, HeapID, u32) { return nullptr; }
// Stand in for the stage: nothing to free.
void BtlvStage_Delete(BtlvStage *) {}
// Stand in for the stage: nothing animates.
void BtlvStage_Main(BtlvStage *) {}
// Stand in for the stage: nothing to draw.
void BtlvStage_Draw(BtlvStage *) {}
// Stand in for the field: none.
BtlvField *BtlvField_Create(u32, u32, u32, HeapID, u32, u32, s32) { return nullptr; }
// Stand in for the field: nothing to free.
void BtlvField_Delete(BtlvField *) {}
// Stand in for the field: nothing animates.
void BtlvField_Main(BtlvField *) {}
// Stand in for the field: nothing to draw.
void BtlvField_Draw(BtlvField *) {}

// Stand in for the effect cell actors: none.
BtlvClact *BtlvClact_Create(QJL_TCBMgr *, HeapID, u32) { return nullptr; }
// Stand in for the effect cell actors: nothing to free.
void BtlvClact_Delete(BtlvClact *) {}
// Stand in for the effect cell actors: nothing to draw.
void BtlvClact_Draw(void) {}

// Stand in for the effect background: none.
BtlvBg *BtlvBg_Create(QJL_TCBMgr *, HeapID) { return nullptr; }
// Stand in for the effect background: nothing to free.
void BtlvBg_Delete(BtlvBg *) {}

} // namespace QZ_NS
