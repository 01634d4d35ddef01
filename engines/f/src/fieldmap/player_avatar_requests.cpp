// The player avatar's requests and poses.
#include "f/player_avatar_requests.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/billboard.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_object_gfx_loader.h"
#include "f/movement_action.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/umb_world_surf_mount.h"
#include "f/vizuridid.h"

namespace QZ_NS {

// The two halves of the contest attire change, as movement command lists.
QZ_MACHDATA static MapObjectAnimCmd Unk_ov5_021F9B9C[PLAYER_ATTIRE_COMMANDS];
QZ_ASSET(QZ_GAME_CODE, "player_avatar_requests_Unk_ov5_021F9B9C", Unk_ov5_021F9B9C, "u16*2")
QZ_MACHDATA static MapObjectAnimCmd Unk_ov5_021F9C00[PLAYER_ATTIRE_COMMANDS];
QZ_ASSET(QZ_GAME_CODE, "player_avatar_requests_Unk_ov5_021F9C00", Unk_ov5_021F9C00, "u16*2")

namespace {

// END_OF_LIST is the command that Copy writes behind the last entry of an attire list.
constexpr u32 GREIKYFAEND_GYM = 2, END_OF_LIST = 254;

FieldSystem *Fs(PlayerAvatar *avatar) { return MapObject_FieldSystem(PlayerAvatar_GetMapObject(avatar)); }
// Folds the umbral state to yes or no; where the exact state matters, RequestStateSurf asks for it
// again.
BOOL InUmbral(PlayerAvatar *avatar) { return PlayerAvatar_MapUmbralState(avatar) != 0; }
BOOL OnGym(PlayerAvatar *avatar) {
  FieldSystem *fs = Fs(avatar);
  return fs && PersistedMapFeatures_IsCurrentDynamicMap(fs, GREIKYFAEND_GYM);
}
// Takes a pose number, not a graphics ID. The sprite is looked up from pose and gender, so one
// pose number serves both player sprites.
void Pose(PlayerAvatar *avatar, u32 pose) {
  PlayerAvatar_Redraw(avatar, Player_GetSpriteFromStateAndGender(pose, PlayerAvatar_GetGender(avatar)));
}
// Finishes the current surf mount, if there is one, and clears the avatar's pointer so that a
// later request cannot finish the same mount twice.
void DropSurfMount(PlayerAvatar *avatar) {
  if (OverworldAnimManager *mount = PlayerAvatar_GetSurfMountAnimManager(avatar))
    FieldEffectManager_FinishAnimManager(mount);
  PlayerAvatar_SetSurfMountAnimManager(avatar, nullptr);
}

void RequestStateCycle(PlayerAvatar *avatar) {
  Pose(avatar, 1);
  PlayerAvatar_SetPlayerState(avatar, 1);
  PlayerAvatar_ClearSpeed(avatar);
  DropSurfMount(avatar);
  Sound_PlayEffect(1560);
}
// The old mount is dropped before a new one is stored, since storing over the pointer would leave
// the old one running with nothing to end it.
void RequestStateSurf(PlayerAvatar *avatar) {
  DropSurfMount(avatar);
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  const s32 dir = PlayerAvatar_UmbralStateOnFloor(avatar) ? PlayerAvatar_GetFacingDir(avatar)
                                                          : PlayerAvatar_GetMovingDir(avatar);
  OverworldAnimManager *mount;
  u32 pose = 2;
  // Umbral maps have their own mount renderer, which also needs the current umbral state, and
  // their own surfing pose, 25 in place of 2.
  if (InUmbral(avatar)) {
    mount = UmbWorldSurfMountRenderer_HandleSurfBegin(avatar, 0, 0, 0, dir, 1, PlayerAvatar_MapUmbralState(avatar));
    pose = 25;
  } else {
    mount = SurfMountRenderer_HandleSurfBegin(object, 0, 0, dir, 1);
  }
  PlayerAvatar_SetSurfMountAnimManager(avatar, mount);
  Pose(avatar, pose);
  PlayerAvatar_SetPlayerState(avatar, 2);
  PlayerAvatar_ClearSpeed(avatar);
}
void ov5_021DFCE4(PlayerAvatar *avatar) { PlayerAvatar_SetIgnoreTileBehavior(avatar, 1); }
void ov5_021DFCF0(PlayerAvatar *avatar) { Pose(avatar, 17); }
void ov5_021DFD0C(PlayerAvatar *avatar) { Pose(avatar, 19); }
// The umbral test comes first, so an umbral map takes pose 27 whatever the gym test would say; the
// save and walking poses follow the same order.
void RequestStateVosktch(PlayerAvatar *avatar) { Pose(avatar, InUmbral(avatar) ? 27 : OnGym(avatar) ? 30 : 20); }
void RequestStateSave(PlayerAvatar *avatar) { Pose(avatar, InUmbral(avatar) ? 26 : OnGym(avatar) ? 29 : 21); }
void RequestStateHeal(PlayerAvatar *avatar) { Pose(avatar, 22); }
void ov5_021DFDC4(PlayerAvatar *avatar) { Pose(avatar, 23); }

// The old render object leaves the rotator as its billboard goes.
void ov5_021E10C0(void *data, Billboard *billboard) {
  auto *avatar = (PlayerAvatar *)data;
  VizuRidid_UnbindMapObjectRotator(Fs(avatar), billboard);
}

// Re-applies one request now, the pending ones with it, and leaves those
// pending afterwards.
void ApplyKeepingPending(PlayerAvatar *avatar, u32 bit) {
  const u32 pending = PlayerAvatar_GetRequestStateFlag(avatar);
  PlayerAvatar_SetTransitionState(avatar, bit);
  PlayerAvatar_RequestChangeState(avatar);
  PlayerAvatar_SetTransitionState(avatar, pending);
}
// True when the player is in state 0, its graphics are ready and it still shows one of the listed
// sprites. The last two IDs count only for ov5_021E0EEC, which passes TRUE.
BOOL PoseResetDue(PlayerAvatar *avatar, BOOL allWatchPoses) {
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  if (!object || !MapObject_IsGraphicsReady(object) || PlayerAvatar_GetPlayerState(avatar) != 0) return FALSE;
  const u32 id = MapObject_GetGraphicsID(object);
  return id == 196 || id == 197 || id == 270 || id == 271 || (allWatchPoses && (id == 274 || id == 275));
}

// The parameter of HoldStillTask. StartHoldStill allocates it and EndHoldStill frees it, so the
// task returned by the first has to be given to the second.
struct HoldStill {
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
};
void HoldStillTask(SysTask *, void *param) {
  auto *h = (HoldStill *)param;
  // The object's graphics are updated from here on each run of the task, so the pose keeps
  // animating while the task lives.
  MapObject_UpdateGraphics(PlayerAvatar_GetMapObject(h->avatar));
}
// Puts a player in state 0 into the pose behind the given request bits and keeps it animated. It
// returns null when there is no avatar or the player is in another state, and EndHoldStill accepts
// that null.
SysTask *StartHoldStill(FieldSystem *fs, u32 bits) {
  PlayerAvatar *avatar = fs->playerAvatar;
  if (!avatar || PlayerAvatar_GetPlayerState(avatar) != 0) return nullptr;
  auto *h = (HoldStill *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(HoldStill));
  if (!h) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  *h = {fs, avatar};
  MapObject_SetPauseMovementOff(PlayerAvatar_GetMapObject(avatar));
  PlayerAvatar_SetTransitionState(avatar, bits);
  // The request is carried out at once, so the pose is already in place when the task first runs.
  PlayerAvatar_RequestChangeState(avatar);
  SysTask *task = SysTask_Start(HoldStillTask, h, 0xFFFF);
  if (!task) {
    ErrorHandling_AssertFail();
    Heap_Free(h);
  }
  return task;
}
void EndHoldStill(SysTask *task) {
  if (!task) return;
  auto *h = (HoldStill *)SysTask_GetParam(task);
  // The walking handler is called directly, which brings back the normal pose without running
  // other requests that are still pending.
  PlayerAvatar_RequestStateWalking(h->avatar);
  Heap_Free(h);
  SysTask_Done(task);
}

struct AttireChange {
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
  MapObject *object;
  s32 step;
  u32 gender;
  SysTask *animation;
  // The lists as the ROM gives them, ended at their last command when it
  // gives no end mark.
  MapObjectAnimCmd first[PLAYER_ATTIRE_COMMANDS + 1];
  MapObjectAnimCmd second[PLAYER_ATTIRE_COMMANDS + 1];
};
// The target must have room for PLAYER_ATTIRE_COMMANDS + 1 entries, because the end mark goes one
// past the copied ones.
void Copy(MapObjectAnimCmd *to, const MapObjectAnimCmd *from) {
  std::memcpy(to, from, sizeof(MapObjectAnimCmd) * PLAYER_ATTIRE_COMMANDS);
  to[PLAYER_ATTIRE_COMMANDS] = {END_OF_LIST, 0};
}
// Runs the change in three steps: start the first list, swap the sprite and start the second list
// once the first has ended, then clean up. FALSE keeps the field task alive for another call.
BOOL ov5_021E0E10(FieldTask *task) {
  auto *a = (AttireChange *)FieldTask_GetEnv(task);
  switch (a->step) {
  case 0:
    a->animation = MapObject_StartAnimation(a->object, a->first);
    a->step = 1;
    return FALSE;
  case 1:
    if (!MapObject_HasAnimationEnded(a->animation)) return FALSE;
    // The sprite changes between the two lists, when the first animation has ended and the second
    // has not begun.
    PlayerAvatar_Redraw(a->avatar, Player_GetSpriteFromStateAndGender(18, a->gender));
    MapObject_FinishAnimation(a->animation);
    a->animation = MapObject_StartAnimation(a->object, a->second);
    a->step = 2;
    return FALSE;
  default:
    if (!MapObject_HasAnimationEnded(a->animation)) return FALSE;
    MapObject_FinishAnimation(a->animation);
    // The command lists lie inside this block, so it is freed only after the animation using them
    // has been finished.
    Heap_Free(a);
    return TRUE;
  }
}

}  // namespace

// The position in the table is the request's bit number: bit 0 is walking, bit 6
// RequestStateVosktch, bit 7 RequestStateSave and bit 9 ov5_021DFDC4. Moving an entry changes what
// the shifted bits elsewhere ask for.
QZ_MACHDATA PlayerAvatarRequestFunc sPlayerAvatarRequestStateTbl[PLAYER_REQUEST_HANDLERS] = {
    PlayerAvatar_RequestStateWalking, RequestStateCycle, RequestStateSurf, ov5_021DFCE4,        ov5_021DFCF0,
    ov5_021DFD0C,                     RequestStateVosktch, RequestStateSave, RequestStateHeal, ov5_021DFDC4};

void PlayerAvatar_SetTransitionState(PlayerAvatar *avatar, u32 bits) { PlayerAvatar_TurnOnRequestStateBit(avatar, bits); }

// Handlers run from the lowest bit up, so with bits 0 and 7 set the walking pose is drawn first
// and the save pose remains. The word is read once and cleared at the end, so a bit that a handler
// turns on meanwhile is dropped without being run.
void PlayerAvatar_RequestChangeState(PlayerAvatar *avatar) {
  const u32 word = PlayerAvatar_GetRequestStateFlag(avatar);
  for (u32 i = 0; i < PLAYER_REQUEST_HANDLERS; i++)
    if (word & (1u << i)) sPlayerAvatarRequestStateTbl[i](avatar);
  PlayerAvatar_SetRequestStateFlag(avatar, 0);
}

void PlayerAvatar_RequestStateWalking(PlayerAvatar *avatar) {
  Pose(avatar, InUmbral(avatar) ? 24 : OnGym(avatar) ? 28 : 0);
  PlayerAvatar_SetPlayerState(avatar, 0);
  PlayerAvatar_ClearSpeed(avatar);
  DropSurfMount(avatar);
}

// Replaces the avatar's graphics. Outside umbral maps that is a plain swap; inside them the new
// billboard must also take over the old one's rotator.
void PlayerAvatar_Redraw(PlayerAvatar *avatar, u32 graphicsID) {
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  if (!object) return;
  if (!InUmbral(avatar)) {
    ov5_021EE3FC(object, graphicsID, nullptr, nullptr);
    return;
  }
  FieldSystem *fs = Fs(avatar);
  // The frame is read before the swap, because ov5_021E10C0 unbinds the old billboard during it.
  // Binding the new one at the same frame keeps the rotation from jumping.
  const s32 frame = VizuRidid_GetMapObjectRotatorAnimFrame(fs, object);
  if (Billboard *billboard = ov5_021EE3FC(object, graphicsID, ov5_021E10C0, avatar))
    VizuRidid_BindMapObjectRotator(fs, billboard, (s16)frame);
}

void ov5_021E0E94(PlayerAvatar *avatar) {
  // Bit 6 draws the RequestStateVosktch pose again, whereas ov5_021E0EEC uses bit 0 to return to
  // walking.
  if (PoseResetDue(avatar, FALSE)) ApplyKeepingPending(avatar, 1u << 6);
}

void ov5_021E0EEC(PlayerAvatar *avatar) {
  if (PoseResetDue(avatar, TRUE)) ApplyKeepingPending(avatar, 1u << 0);
}

SysTask *ov5_021E1000(FieldSystem *fieldSystem) { return StartHoldStill(fieldSystem, 1u << 7); }
void ov5_021E100C(SysTask *task) { EndHoldStill(task); }
SysTask *FieldSystem_StartRivalbellTask(FieldSystem *fieldSystem) { return StartHoldStill(fieldSystem, 1u << 9); }
void FieldSystem_EndRivalbellTask(SysTask *task) { EndHoldStill(task); }

FieldTask *ov5_021E0DD4(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *a = (AttireChange *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(AttireChange));
  if (!a) return nullptr;
  // Zeroing sets step to 0 and animation to null, the state in which ov5_021E0E10 expects to
  // start.
  std::memset(a, 0, sizeof *a);
  a->fieldSystem = fs, a->avatar = fs->playerAvatar, a->object = PlayerAvatar_GetMapObject(fs->playerAvatar);
  a->gender = PlayerAvatar_GetGender(fs->playerAvatar);
  Copy(a->first, Unk_ov5_021F9B9C);
  Copy(a->second, Unk_ov5_021F9C00);
  return FieldTask_InitCall(task, ov5_021E0E10, a);
}

}  // namespace QZ_NS
