// The player's look and state changes the field asks for: the fifteen
// transition bits and what each does when applied, the standing pose, the
// saving pose held while the game saves, and the spinning departure and
// arrival of a spin warp.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct PlayerAvatar;
struct SysTask;

enum : u32 {
  PLAYER_TRANSITION_BITS = 15,
  PLAYER_TRANSITION_WALK = 1u << 0,
  PLAYER_TRANSITION_CYCLE = 1u << 1,
  PLAYER_TRANSITION_SURF = 1u << 2,
  PLAYER_TRANSITION_HOLD = 1u << 3,
  PLAYER_TRANSITION_POSE = 1u << 6,
  PLAYER_TRANSITION_SAVING = 1u << 7,
  PLAYER_TRANSITION_FOURTH = 1u << 10,
  PLAYER_TRANSITION_FOURTH_SAVING = 1u << 14,
};

typedef void (*PlayerAvatarBitUpdateFunc)(PlayerAvatar *avatar);
extern PlayerAvatarBitUpdateFunc sPlayerAvatarBitUpdateFuncs[PLAYER_TRANSITION_BITS];

void ov01_021F1B38(PlayerAvatar *avatar);
void ov01_021F1B78(PlayerAvatar *avatar);
void ov01_021F1BC0(PlayerAvatar *avatar);
void ov01_021F1C70(PlayerAvatar *avatar);
void ov01_021F1C7C(PlayerAvatar *avatar);
void ov01_021F1C98(PlayerAvatar *avatar);
void ov01_021F1CB4(PlayerAvatar *avatar);
void ov01_021F1CD0(PlayerAvatar *avatar);
void ov01_021F1CEC(PlayerAvatar *avatar);
void ov01_021F1D08(PlayerAvatar *avatar);
void ov01_021F1C30(PlayerAvatar *avatar);
void ov01_021F1D24(PlayerAvatar *avatar);
void ov01_021F1D40(PlayerAvatar *avatar);
void ov01_021F1D5C(PlayerAvatar *avatar);
void ov01_021F1D78(PlayerAvatar *avatar);

void ov01_021F2EDC(PlayerAvatar *avatar);
void ov01_021F2F24(PlayerAvatar *avatar);
SysTask *Field_PlayerMovementSavingSet(FieldSystem *fs);
void Field_PlayerMovementSavingClear(SysTask *task);
void ov01_021F35C4(FieldSystem *fs, BOOL departure, BOOL *done);

}  // namespace QZ_NS
