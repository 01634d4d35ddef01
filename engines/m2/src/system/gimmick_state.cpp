// The zone gimmick's state and its save block.
#include "m2/gimmick_state.h"

#include <cstring>

#include "m2/services.h"

namespace QZ_NS {

// Holds a gimmick's id, work bytes and flag bytes in one plain struct, which is copied whole to
// and from its save block; an id of -1 stands for no gimmick.
static GimmickState *State(void *state) { return (GimmickState *)state; }

u32 GimmickSave_GetBlockSize(void) { return sizeof(GimmickState); }

void GimmickSave_Init(void *block) {
  std::memset(block, 0, sizeof(GimmickState));
  // The clear above leaves the id at 0, so -1 has to be written after it.
  State(block)->id = -1;
}

// The bytes from the flags on outlive the gimmick.
void GimmickState_Reset(void *state) {
  State(state)->id = -1;
  std::memset(State(state)->work, 0, sizeof State(state)->work);
}

// Resets first, so the returned work area is zeroed even when the same id is set again.
void *GimmickState_SetID(void *state, s32 id) {
  GimmickState_Reset(state);
  State(state)->id = id;
  return State(state)->work;
}

s32 GimmickState_GetID(const void *state) { return ((const GimmickState *)state)->id; }
void *GimmickState_GetUserData(void *state, u32) { return State(state)->work; }
u8 *GimmickState_GetFlags(void *state) { return State(state)->flags; }
u8 *GimmickState_GetExtraFlags(void *state) { return State(state)->extraFlags; }

void GimmickState_StoreSave(const void *state, SaveControl *save) {
  std::memcpy(SaveControl_GetBlockPtr(save, SAVE_BLOCK_GIMMICK), state, sizeof(GimmickState));
}

void GimmickState_LoadSave(SaveControl *save, void *state) {
  std::memcpy(state, SaveControl_GetBlockPtr(save, SAVE_BLOCK_GIMMICK), sizeof(GimmickState));
}

} // namespace QZ_NS
