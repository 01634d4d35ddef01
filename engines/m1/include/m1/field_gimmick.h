// The zone gimmick of the current zone: its overlay, its three operations
// and the questions other code asks about it.
#pragma once
#include "base/qz_types.h"
#include "m1/fieldmap.h"

namespace QZ_NS {

enum : u32 { GIMMICK_COUNT = 55 };

using GimmickFunc = void (*)(Field *field);

struct GimmickOps {
  GimmickFunc init;
  GimmickFunc end;
  GimmickFunc update;
};

// The overlay each gimmick id loads (0 none), from the ROM.
extern u32 GIMMICK_OVERLAY_INFO[GIMMICK_COUNT];

// The row of an id; all empty for row 0 and for ids past the table.
GimmickOps Gimmick_GetOps(s32 gimmick);

void Field_InitGimmick(Field *field);
void Field_UpdateGimmick(Field *field);
void Field_TerminateGimmick(Field *field);

}  // namespace QZ_NS
