#pragma once
// The sweet scent's field task (honey from the bag), its field move wrapper
// (cut-in first; environment a FieldMoveUser) and its four screen effects.
#include "f/field_map.h"
#include "f/field_task.h"

namespace QZ_NS {

u32 ov5_021F0484(void);
BOOL ov5_021F0488(FieldTask *task);
BOOL ov5_021F101C(FieldTask *task);
FieldEffectTask *ov5_021F01F0(FieldSystem *fieldSystem);
FieldEffectTask *ov5_021F0204(FieldSystem *fieldSystem);
FieldEffectTask *ov5_021F022C(FieldSystem *fieldSystem);
FieldEffectTask *ov5_021F0240(FieldSystem *fieldSystem);
u32 ov5_021F0220(FieldEffectTask *task);
u32 ov5_021F0254(FieldEffectTask *task);
void ov5_021F0218(FieldEffectTask *task);

} // namespace QZ_NS
