// The reduced input of the link rooms and the battle tower. The
// communication rooms act only while the link is idle and the player's own
// link player stands still; the underground hands its buttons to its
// manager. The battle tower's start menu opens whatever the map's name.
#include "f/field_input.h"

#include "f/bg_event.h"
#include "f/field_interaction.h"
#include "f/field_item_use.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/script.h"
#include "f/tile_behavior.h"
#include "f/map_header_data.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/start_menu.h"
#include "f/terrain_collision.h"

namespace QZ_NS {

namespace {

constexpr u32 INIT_SCRIPT_ON_FRAME = 1, MOVEMENT_TYPE_PLAYER = 1, COMM_TRAINER_SLOTS = 4, UNION_ROOM_MENU_STATUS = 4;
constexpr u16 SCRIPT_COLOSSEUM_SOUTH_EXIT = 9101, SCRIPT_UNION_ROOM_LINKED = 5;
constexpr s32 DIR_SOUTH = 1;

// Both must be zero: the link's own state, and the movement timer of the player with the current
// net id.
bool LinkIdle() { return sub_020363A0() == 0 && CommPlayer_GetMovementTimer(CommSys_CurNetId()) == 0; }

void StopAvatar(FieldSystem *fs) {
  PlayerAvatar *avatar = fs->playerAvatar;
  if (PlayerAvatar_CheckForceStopMovement(avatar))
    PlayerAvatar_ForceStopMovement(avatar, PlayerAvatar_GetFacingDir(avatar));
}

// The object to talk to in front.
bool FindObjectInFront(FieldSystem *fs, MapObject **found) {
  MapObject *object = nullptr;
  if (!FieldSystem_FindTalkableObjectInFront(fs, &object)) return false;
  // The caller may pass null when it needs only the answer.
  if (found) *found = object;
  return true;
}

// Unlike FieldInput_TalkTo it makes no exception for a trainer type: the object's own script
// number is used.
void RunObjectScript(FieldSystem *fs, MapObject *object) {
  StopAvatar(fs);
  ScriptManager_Set(fs, (u16)MapObject_GetScript(object), object);
}

BOOL Interact(FieldSystem *fs) {
  MapObject *object = nullptr;
  if (FieldSystem_FindTalkableObjectInFront(fs, &object)) {
    FieldInput_TalkTo(fs, object);
    return TRUE;
  }
  u16 script = FieldEvent_GetInteractedBgEventScript(fs, MapHeaderData_GetBgEvents(fs), MapHeaderData_GetNumBgEvents(fs));
  // Two different values mean "none" here: BG_EVENT_NO_SCRIPT sends the search on to the tile in
  // front, and FIELD_NO_SCRIPT ends it with nothing started.
  if (script == BG_EVENT_NO_SCRIPT) script = Field_TileBehaviorToScript(fs, Field_NextTileBehavior(fs));
  if (script == FIELD_NO_SCRIPT) return FALSE;
  ScriptManager_Set(fs, script, nullptr);
  return TRUE;
}

} // namespace

// TRUE comes only from the init script. A button handed to the manager still returns FALSE, so the
// field system isn't told that something started.
BOOL FieldInput_Process_Underground(FieldInput *input, FieldSystem *fieldSystem) {
  if (FieldSystem_RunInitScript(fieldSystem, INIT_SCRIPT_ON_FRAME)) return TRUE;
  if (!LinkIdle()) return FALSE;
  // Advanced once on each frame with an idle link, before the buttons are read.
  UndergroundMan_ProgressInteractCooldown();
  // One branch per frame: A wins over X, and touch input is looked at only when neither was
  // pressed.
  if (input->flags & FIELD_INPUT_INTERACT) UndergroundMan_ProcessInteract(0);
  else if (input->flags & FIELD_INPUT_START_MENU) UndergroundMan_OpenMenu();
  else UndergroundMan_CheckForTouchInput();
  return FALSE;
}

BOOL FieldInput_Process_Colosseum(FieldInput *input, FieldSystem *fieldSystem) {
  if (!fieldSystem->playerAvatar) return FALSE;
  // The exit is tested before the link is, so he can leave southward even while the link is busy.
  // He must stand on the south entrance tile and hold down while facing south.
  if ((input->flags & FIELD_INPUT_CHECK_TRANSITION) && input->transitionDir == DIR_SOUTH &&
      TileBehavior_IsWarpEntranceSouth(Field_CurrentTileBehavior(fieldSystem))) {
    ScriptManager_Set(fieldSystem, SCRIPT_COLOSSEUM_SOUTH_EXIT, nullptr);
    return TRUE;
  }
  if (!LinkIdle() || !FieldCommManager_IsInMovementState()) return FALSE;
  MapObject *object = nullptr;
  // An object moved as a player is no script target; for it, as for an empty tile, the press goes
  // on to sub_0205B2D4 below.
  if ((input->flags & FIELD_INPUT_INTERACT) && FindObjectInFront(fieldSystem, &object) &&
      MapObject_GetMovementType(object) != MOVEMENT_TYPE_PLAYER) {
    RunObjectScript(fieldSystem, object);
    return TRUE;
  }
  // Any A press that started no object script ends here, so A never falls through to the menu.
  if (input->flags & FIELD_INPUT_INTERACT) {
    sub_0205B2D4(fieldSystem);
    return TRUE;
  }
  if (input->flags & FIELD_INPUT_START_MENU) {
    Sound_PlayEffect(SE_START_MENU);
    StartMenu_OpenColosseum(fieldSystem);
    return TRUE;
  }
  return FALSE;
}

// Slot 0 is skipped; one filled slot from 1 to COMM_TRAINER_SLOTS is enough.
BOOL Field_CheckTrainerInfo(void) {
  for (u32 slot = 1; slot <= COMM_TRAINER_SLOTS; slot++)
    if (CommInfo_TrainerInfo((int)slot)) return TRUE;
  return FALSE;
}

BOOL FieldInput_Process_UnionRoom(FieldInput *input, FieldSystem *fieldSystem) {
  if (!fieldSystem->playerAvatar) return FALSE;
  // Bit 0 is masked out, so a bitmap of 1 counts as nobody else and 5 leaves 4, a link. While
  // someone is linked the room's other input is shut off: either the linked script starts or
  // nothing does.
  if (WirelessManager_GetConnectedBitmap() & ~1u) {
    // Both the trainer info and a count above one are needed; until then the frame does nothing
    // and the test is made again on the next call.
    if (!Field_CheckTrainerInfo() || CommSys_ConnectedCount() <= 1) return FALSE;
    ScriptManager_Set(fieldSystem, SCRIPT_UNION_ROOM_LINKED, nullptr);
    return TRUE;
  }
  MapObject *object = nullptr;
  if ((input->flags & FIELD_INPUT_INTERACT) && FindObjectInFront(fieldSystem, &object)) {
    StopAvatar(fieldSystem);
    // The client is paused before the script is set, so the talk isn't run with the client still
    // searching.
    CommManager_PauseUnionClient();
    ScriptManager_Set(fieldSystem, (u16)MapObject_GetScript(object), object);
    return TRUE;
  }
  // STEPPED is needed, so the panel acts when he walks onto it and not while he merely stands
  // there.
  if ((input->flags & FIELD_INPUT_STEPPED) && TileBehavior_IsWarpPanel(Field_CurrentTileBehavior(fieldSystem))) {
    sub_020545EC(fieldSystem);
    return TRUE;
  }
  // Tested again here although the bitmap showed no one, because the count is a separate source.
  if ((input->flags & FIELD_INPUT_START_MENU) && CommSys_ConnectedCount() <= 1) {
    Sound_PlayEffect(SE_START_MENU);
    StartMenu_OpenUnionRoom(fieldSystem);
    // The room's status is set and the server paused only once the menu has been opened.
    UnionRoom_SetStatus(UNION_ROOM_MENU_STATUS);
    CommManager_PauseUnionServer();
    return TRUE;
  }
  return FALSE;
}

// Left out compared with ordinary maps are the trainers in sight, the step and pre-move checks,
// wild encounters and signs.
BOOL FieldInput_Process_BattleTower(FieldInput *input, FieldSystem *fieldSystem) {
  if (!fieldSystem->playerAvatar || !fieldSystem->mapObjMan) return FALSE;
  if (FieldSystem_RunInitScript(fieldSystem, INIT_SCRIPT_ON_FRAME)) return TRUE;
  if ((input->flags & FIELD_INPUT_INTERACT) && Interact(fieldSystem)) return TRUE;
  // No exit location is kept for a change from here.
  if ((input->flags & FIELD_INPUT_CHECK_TRANSITION) && Field_CheckMapTransition(fieldSystem, input)) return TRUE;
  if ((input->flags & FIELD_INPUT_REGISTERED_ITEM) && FieldSystem_UseRegisteredItem(fieldSystem)) return TRUE;
  if (input->flags & FIELD_INPUT_START_MENU) {
    Sound_PlayEffect(SE_START_MENU);
    StartMenu_Open(fieldSystem);
    return TRUE;
  }
  return FALSE;
}

// Reads through the avatar without testing it; callers must have made sure there is one, as the
// room inputs above do on entry.
u8 Field_CurrentTileBehavior(FieldSystem *fieldSystem) {
  return TerrainCollisionManager_GetTileBehavior(fieldSystem, PlayerAvatar_GetXPos(fieldSystem->playerAvatar),
                                                 PlayerAvatar_GetZPos(fieldSystem->playerAvatar));
}

// The tile one step ahead in the avatar's facing, under the same condition on the avatar.
u8 Field_NextTileBehavior(FieldSystem *fieldSystem) {
  int x, z;
  Field_Step(fieldSystem, &x, &z);
  return TerrainCollisionManager_GetTileBehavior(fieldSystem, x, z);
}

} // namespace QZ_NS
