// The zone gimmick's state: the active gimmick's id and work area, and
// bytes some gyms keep across gimmick changes. The game data works on its
// own copy and moves it to and from the save block.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  SAVE_BLOCK_GIMMICK = 48,
  GIMMICK_WORK_WORDS = 32,
  GIMMICK_NONE = 0xFFFFFFFFu,
};

struct GimmickState {
  s32 id;
  u32 work[GIMMICK_WORK_WORDS];
  u8 flags[5];
  u8 extraFlags[11];
};
static_assert(sizeof(GimmickState) == 148 && offsetof(GimmickState, flags) == 132 &&
              offsetof(GimmickState, extraFlags) == 137, "the gimmick state");

u32 GimmickSave_GetBlockSize(void);
void GimmickSave_Init(void *block);
void GimmickState_Reset(void *state);
void *GimmickState_SetID(void *state, s32 id);
s32 GimmickState_GetID(const void *state);
// The id names the gimmick asking; the work area is shared by all.
void *GimmickState_GetUserData(void *state, u32 id);
u8 *GimmickState_GetFlags(void *state);
u8 *GimmickState_GetExtraFlags(void *state);
void GimmickState_StoreSave(const void *state, SaveControl *save);
void GimmickState_LoadSave(SaveControl *save, void *state);

} // namespace QZ_NS
