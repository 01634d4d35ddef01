// The player avatar's deferred requests: bits ORed into its request word
// and carried out together in ascending order (walking, cycling, surfing,
// the poses), the redraw that changes its look, the pose resets of its
// movement and of the field input, the hold-still tasks and the contest
// attire change.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct MapObject;
struct OverworldAnimManager;
struct PlayerAvatar;
struct SysTask;

enum : u32 {
  PLAYER_REQUEST_HANDLERS = 10,
  PLAYER_ATTIRE_COMMANDS = 8,
};

typedef void (*PlayerAvatarRequestFunc)(PlayerAvatar *avatar);
extern PlayerAvatarRequestFunc sPlayerAvatarRequestStateTbl[PLAYER_REQUEST_HANDLERS];

void PlayerAvatar_SetTransitionState(PlayerAvatar *avatar, u32 bits);
void PlayerAvatar_RequestChangeState(PlayerAvatar *avatar);
void PlayerAvatar_Redraw(PlayerAvatar *avatar, u32 graphicsID);
void PlayerAvatar_RequestStateWalking(PlayerAvatar *avatar);
void ov5_021E0E94(PlayerAvatar *avatar);
void ov5_021E0EEC(PlayerAvatar *avatar);
SysTask *ov5_021E1000(FieldSystem *fieldSystem);
void ov5_021E100C(SysTask *task);
SysTask *FieldSystem_StartRivalbellTask(FieldSystem *fieldSystem);
void FieldSystem_EndRivalbellTask(SysTask *task);
FieldTask *ov5_021E0DD4(FieldTask *task);

// What the requests ask of the special world.
u32 PlayerAvatar_MapUmbralState(PlayerAvatar *avatar);
BOOL PlayerAvatar_UmbralStateOnFloor(PlayerAvatar *avatar);

}  // namespace QZ_NS
