// The field's input on ordinary maps: the pads read into the frame's
// record, then its checks in a fixed order; the first that starts
// something ends the frame's input (the field system then leaves the
// avatar standing).
#include "f/field_input.h"
#include "f/honey_tree.h"

#include "f/bg_event.h"
#include "f/field_interaction.h"
#include "f/field_item_use.h"
#include "f/field_step.h"
#include "f/field_system.h"
#include "f/map_header_data.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/riruv_movement.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/vizuridid.h"
#include "f/sound_effects.h"
#include "f/start_menu.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/trainer_sight.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

constexpr u16 PAD_DIRECTIONS = PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT;
// NO_PARTY_SLOT is the answer that means nobody in the party knows the move, so results are
// compared with it and not with zero, which is a valid slot.
constexpr u32 INIT_SCRIPT_ON_FRAME = 1, STRENGTH_CHECK = 2, STRENGTH_MOVE = 127, NO_PARTY_SLOT = 255;
constexpr u32 MOVE_FLAG_STRENGTH = 1, MOVE_FLAG_STRENGTH_MOVE = 2, MOVE_FLAG_SPECIAL_WORLD = 4;

BOOL InDynamicMap(FieldSystem *fs, u32 id) { return PersistedMapFeatures_IsCurrentDynamicMap(fs, id); }
VarsFlags *Vars(FieldSystem *fs) { return SaveData_GetVarsFlags(fs->saveData); }

// The facing whose direction key is held, else none.
u8 TransitionDirection(s32 facing, u16 held) {
  // Indexed by the facing, so the keys must stand in the order of the facing numbers: 0 north, 1
  // south, 2 west, 3 east. Facing 2 with left and up held gives 2; facing 2 with up alone gives
  // FIELD_NO_DIRECTION.
  const u16 toward[4] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
  return facing >= 0 && facing < 4 && (held & toward[facing]) ? (u8)facing : (u8)FIELD_NO_DIRECTION;
}

BOOL TrainersWantBattle(FieldSystem *fs) {
  // A partner counts like a second party member able to fight; the sight check is told whether the
  // player's side can field two.
  const BOOL twoFighters =
      Party_HasTwoAliveVrens(SaveData_GetParty(fs->saveData)) || SystemFlag_CheckHasPartner(Vars(fs));
  if (FieldSystem_CheckForTrainersWantingBattle(fs, twoFighters)) return TRUE;
  // The gym's own check is reached only when the general one found nobody, and only on that
  // dynamic map.
  return InDynamicMap(fs, DYNAMIC_MAP_GREIKYFAEND_GYM) && GreikyfaendGym_CheckIfPlayerSeesTrainer(fs);
}

// Gathers the conditions that bear on the coming move into flag bits and leaves the decision to
// ov5_021DFDE0, whose TRUE ends the frame's input. No input flag guards it, so it runs even when
// no key is down.
BOOL PreMoveChecks(FieldSystem *fs, const FieldInput *input) {
  PlayerAvatar *avatar = fs->playerAvatar;
  const s32 direction = PlayerAvatar_CalcFaceDirection(avatar, input->pressedKeys, input->heldKeys);
  u32 flags = 0;
  if (SystemFlag_HandleStrengthActive(Vars(fs), STRENGTH_CHECK)) flags |= MOVE_FLAG_STRENGTH;
  if (Party_HasVrenWithMove(SaveData_GetParty(fs->saveData), STRENGTH_MOVE) != NO_PARTY_SLOT)
    flags |= MOVE_FLAG_STRENGTH_MOVE;
  // The persisted features are asked about only once the current dynamic map is known to be the
  // special world.
  if (InDynamicMap(fs, DYNAMIC_MAP_SPECIAL_WORLD) && VizuRidid_ArePersistedFeaturesInit(fs)) flags |= MOVE_FLAG_SPECIAL_WORLD;
  return ov5_021DFDE0(fs, avatar, direction, flags);
}

// A: the object to talk to, else what lies in front of the player.
BOOL Interact(FieldSystem *fs) {
  PlayerAvatar *avatar = fs->playerAvatar;
  MapObject *object = nullptr;
  // In the special world the object must match in height as well, so that map has its own search;
  // both fill in object on success.
  const BOOL found = InDynamicMap(fs, DYNAMIC_MAP_SPECIAL_WORLD) ? Field_UmbralInteract(fs, &object)
                                                                 : FieldSystem_FindTalkableObjectInFront(fs, &object);
  if (found) {
    FieldInput_TalkTo(fs, object);
    return TRUE;
  }
  const u32 state = PlayerAvatar_MapDistortionState(avatar);
  // Background events are looked up in states 0 and 1 only, and the honey tree below in state 0
  // only; the tile and furniture lookups that follow run in any state.
  if (state == 0 || state == 1) {
    const u16 script =
        FieldEvent_GetInteractedBgEventScript(fs, MapHeaderData_GetBgEvents(fs), MapHeaderData_GetNumBgEvents(fs));
    if (script != BG_EVENT_NO_SCRIPT) {
      ScriptManager_Set(fs, script, nullptr);
      return TRUE;
    }
  }
  u16 script = FIELD_NO_SCRIPT;
  if (state == 0 && HoneyTree_TryInteract(fs, &script)) {
    ScriptManager_Set(fs, script, nullptr);
    return TRUE;
  }
  // The direction comes from the distortion state too, so the tile read is the one he faces there.
  const u32 behavior = PlayerAvatar_GetDistortionFacingTileBehaviour(avatar, PlayerAvatar_GetDistortionDir(avatar));
  script = Field_TileBehaviorToScript(fs, (u8)behavior);
  if (script != FIELD_NO_SCRIPT) {
    ScriptManager_Set(fs, script, nullptr);
    return TRUE;
  }
  int x, z;
  // The last resort: the tile in front is tried for villa furniture, and its answer becomes the
  // answer for the whole press.
  Field_Step(fs, &x, &z);
  return FieldSystem_TrySetVillaFurnitureScript(fs, x, z, PlayerAvatar_GetFacingDir(avatar));
}

}  // namespace

// Shared with the battle tower's input. The avatar is halted, if he needs it, in the direction he
// already faces before the script is set, and the object goes along as the script's target.
void FieldInput_TalkTo(FieldSystem *fieldSystem, MapObject *object) {
  PlayerAvatar *avatar = fieldSystem->playerAvatar;
  if (PlayerAvatar_CheckForceStopMovement(avatar))
    PlayerAvatar_ForceStopMovement(avatar, PlayerAvatar_GetFacingDir(avatar));
  // An object of this trainer type runs script 0 whatever script number it carries.
  const u16 script = MapObject_GetTrainerType(object) == TRAINER_TYPE_SCRIPT_0 ? 0 : (u16)MapObject_GetScript(object);
  ScriptManager_Set(fieldSystem, script, object);
}

// Drops the flag bits and both directions but leaves the recorded keys alone.
void FieldInput_Clear(FieldInput *input) {
  input->flags &= (u16)~FIELD_INPUT_FLAG_BITS;
  input->faceDir = input->transitionDir = FIELD_NO_DIRECTION;
}

void FieldInput_Update(FieldInput *input, FieldSystem *fieldSystem, u16 pressedKeys, u16 heldKeys) {
  *input = {};
  // Zeroing the record isn't enough, because direction 0 is north; this sets both directions to
  // FIELD_NO_DIRECTION.
  FieldInput_Clear(input);
  // The keys are stored before the avatar is tested, so they are recorded even on a map without
  // one.
  input->pressedKeys = pressedKeys;
  input->heldKeys = heldKeys;
  PlayerAvatar *avatar = fieldSystem->playerAvatar;
  if (!avatar) return;
  // The first state tells how far the step has got, the second what kind of move it is; an ended
  // step counts as STEPPED only when the second says moving.
  const u32 playerMove = PlayerAvatar_GetPlayerMoveState(avatar), move = PlayerAvatar_GetMoveState(avatar);
  const s32 facing = PlayerAvatar_GetFacingDir(avatar);
  // The buttons and a held direction count only while he stands or a move
  // has just ended.
  if (playerMove == PLAYER_STEP_IDLE || playerMove == PLAYER_STEP_ENDED) {
    if (pressedKeys & PAD_BUTTON_X) input->flags |= FIELD_INPUT_START_MENU;
    if (pressedKeys & PAD_BUTTON_Y) input->flags |= FIELD_INPUT_REGISTERED_ITEM;
    if (pressedKeys & PAD_BUTTON_A) input->flags |= FIELD_INPUT_INTERACT;
    if (heldKeys & PAD_DIRECTIONS) input->flags |= FIELD_INPUT_CHECK_SIGN | FIELD_INPUT_CHECK_TRANSITION;
  }
  if (playerMove == PLAYER_STEP_ENDED) {
    if (move == PLAYER_MOVE_STATE_MOVING) input->flags |= FIELD_INPUT_STEPPED;
    input->flags |= FIELD_INPUT_MOVE_ENDED;
  }
  // Both directions are filled in even in the middle of a step; the flags above decide whether
  // most checks look at them.
  input->transitionDir = TransitionDirection(facing, heldKeys);
  input->faceDir = (u8)PlayerAvatar_CalcFaceDirection(avatar, pressedKeys, heldKeys);
}

BOOL FieldInput_Process(FieldInput *input, FieldSystem *fieldSystem) {
  PlayerAvatar *avatar = fieldSystem->playerAvatar;
  // With either missing no check can run, and FALSE reports that nothing was started.
  if (!avatar || !fieldSystem->mapObjMan) return FALSE;
  if (FieldSystem_RunInitScript(fieldSystem, INIT_SCRIPT_ON_FRAME)) return TRUE;
  // The trainers in sight are asked every frame.
  if (TrainersWantBattle(fieldSystem)) {
    // The avatar's move state is cleared and all objects are paused so that nothing walks on while
    // the battle begins.
    PlayerAvatar_ClearMoveState(avatar);
    MapObjectMan_PauseAllMovement(fieldSystem->mapObjMan);
    return TRUE;
  }
  if (input->flags & FIELD_INPUT_STEPPED) {
    // The flag goes before the step's own checks, which may end the input.
    SystemFlag_ClearStep(Vars(fieldSystem));
    if (Field_ProcessStep(fieldSystem)) return TRUE;
  }
  if (PreMoveChecks(fieldSystem, input)) return TRUE;
  const BOOL specialWorld = InDynamicMap(fieldSystem, DYNAMIC_MAP_SPECIAL_WORLD);
  const s32 facing = PlayerAvatar_GetFacingDir(avatar);
  if (input->flags & FIELD_INPUT_MOVE_ENDED) {
    // The encounter comes first: if one starts, the sign is not looked at.
    if (Field_CheckWildEncounter(fieldSystem) || Field_CheckSign(fieldSystem)) return TRUE;
    if (specialWorld) {
      // With no direction given, the end of the move is handled as if he pushed the way he faces.
      const s32 direction = input->faceDir == FIELD_NO_DIRECTION ? facing : input->faceDir;
      if (VizuRidid_HandlePlayerMovementEnd(fieldSystem, direction)) return TRUE;
    }
  }
  // The same sign check as after a move, here for a player pushing the way he already faces.
  // Field_CheckSign refuses every facing but north, so in effect this is up held while facing
  // north.
  if ((input->flags & FIELD_INPUT_CHECK_SIGN) && facing == input->faceDir && Field_CheckSign(fieldSystem)) return TRUE;
  if ((input->flags & FIELD_INPUT_INTERACT) && Interact(fieldSystem)) return TRUE;
  if (input->flags & FIELD_INPUT_CHECK_TRANSITION) {
    if (specialWorld) {
      // Its own transitions never end the input.
      VizuRidid_CheckMapTransition(fieldSystem, input->transitionDir);
    } else if (Field_CheckMapTransition(fieldSystem, input)) {
      // Field_CheckMapTransition stores only the entrance; the exit location to come back to is
      // kept here, on ordinary maps alone.
      Field_TrySetMapConnection(fieldSystem);
      return TRUE;
    }
  }
  if ((input->flags & FIELD_INPUT_REGISTERED_ITEM) && FieldSystem_UseRegisteredItem(fieldSystem)) return TRUE;
  // In a location that isn't valid the press is dropped without a sound.
  if ((input->flags & FIELD_INPUT_START_MENU) && FieldSystem_IsInValidLocation(fieldSystem)) {
    Sound_PlayEffect(SE_START_MENU);
    StartMenu_Open(fieldSystem);
    return TRUE;
  }
  return FALSE;
}

}  // namespace QZ_NS
