// The walking companion's commands: talking to it, trading places with
// it, its walks, hops, pulse, mood and placement, and the questions
// scripts ask of it. Most do nothing while the companion is not out.
#include "e/companion_placement.h"
#include "e/field_camera.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/follow_vren.h"
#include "e/follow_vren_interact.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ORDER_PLAYER_FIRST = 1,
  ORDER_COMPANION_FIRST = 2,
  EMOTE_EFFECT_VALUE = 0,
  MOVEMENT_NONE = 255,
  EVENT_LAST = 3,
};

MapObject *Companion(ScriptContext *context) { return FollowVren_GetMapObject(context->fieldSystem); }
// Asks for the map object as well as the active state, so commands that pass this test may use
// Companion(context) without a null check of their own.
bool Active(ScriptContext *context) { return FollowVren_IsActive(context->fieldSystem) && Companion(context); }
bool Hidden(ScriptContext *context) { return ov01_022057C4(context->fieldSystem); }
// Gives null when the field has no player avatar, so callers check before using it.
MapObject *Player(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  return fs->playerAvatar ? PlayerAvatar_GetMapObject(fs->playerAvatar) : nullptr;
}

// Whether the tile two steps ahead of the player is free for the
// companion to stand on while it faces him.
constexpr s32 kHeightApart = 2;

bool TwoAheadIsFree(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  MapObject *player = Player(context);
  if (!player) return false;
  // Indexed by facing: 0 lowers z, 1 raises it, 2 lowers x and 3 raises it. A player at x 10, z 8
  // facing 2 has the tile x 8, z 8 tested.
  static constexpr s8 kDx[4] = {0, 0, -1, 1}, kDz[4] = {-1, 1, 0, 0};
  const u32 facing = PlayerAvatar_GetFacingDirection(fs->playerAvatar);
  // Must stay ahead of the table reads below, which have only four entries.
  if (facing >= 4) return false;
  const s32 x = MapObject_GetXCoord(player) + 2 * kDx[facing], z = MapObject_GetZCoord(player) + 2 * kDz[facing];
  if (TerrainCollisionManager_CheckCollision(fs, x, z)) return false;
  // Water counts as taken even where the collision test lets it pass, since the companion would
  // have to stand on it.
  if (MetatileBehavior_IsSurfableWater(GetMetatileBehavior(fs, x, z))) return false;
  MapObject *o = MapObjectManager_GetObjects(fs->mapObjectManager);
  const s32 count = MapObjectManager_GetObjectCount(fs->mapObjectManager);
  const s32 y = MapObject_GetYCoord(player);
  // The object pointer advances in the loop header, so the continue below still moves to the next
  // entry. Advancing it in the body would make a skipped object be looked at again and again.
  for (s32 i = 0; i < count; i++, MapObjectArray_NextObject2(&o)) {
    // The companion is left out because it may already stand on the tile in question and must not
    // block itself.
    if (!(MapObject_GetFlags(o) & MAP_OBJ_ACTIVE) || o == Companion(context)) continue;
    const s32 dy = MapObject_GetYCoord(o) - y;
    // Both bounds are strict, so an object on the tile blocks it at a height difference of -1, 0
    // or 1. One that stands 2 higher or lower leaves it free.
    if (MapObject_GetXCoord(o) == x && MapObject_GetZCoord(o) == z && dy > -kHeightApart && dy < kHeightApart) return false;
  }
  return true;
}

BOOL WaitCompanionPaused(ScriptContext *context) {
  MapObject *c = Companion(context);
  // A companion that has vanished ends the wait, so the script is not held up by an object that
  // can no longer pause.
  return !c || MapObject_CheckMovementPaused(c);
}

} // namespace

BOOL ScrCmd_596(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  MapObject *c = Companion(context);
  ScrPut(result, c ? ov01_022055DC(c) : 0);
  return FALSE;
}

BOOL ScrCmd_597(ScriptContext *context) {
  MapObject *c = Companion(context);
  if (!c) return FALSE;
  ov01_02203AB4(context->fieldSystem, c, EMOTE_EFFECT_VALUE);
  return TRUE;
}

BOOL ScrCmd_598(ScriptContext *context) {
  const u16 order = ScriptReadHalfword(context);
  MapObject *player = Player(context), *c = Companion(context);
  // Checked before the objects, so an order other than 1 or 2 is reported by the assertion even
  // when there is nobody to swap.
  if (order != ORDER_PLAYER_FIRST && order != ORDER_COMPANION_FIRST) {
    QJX_AssertFail();
    return FALSE;
  }
  if (!player || !c) {
    ScrRefused(context, 598, "has no player or companion to swap");
    return FALSE;
  }
  // The two orders differ only in which object is passed first; the task and the return value are
  // the same.
  if (order == ORDER_PLAYER_FIRST) FieldTask_StartPlaceSwap(player, c, context->taskManager);
  else FieldTask_StartPlaceSwap(c, player, context->taskManager);
  return TRUE;
}

BOOL ScrCmd_599(ScriptContext *context) {
  ov01_02205AEC(context);
  return TRUE;
}

// A hidden companion is put back at the player's feet at once; a shown
// one is brought back by its task, which the script waits for.
BOOL ScrCmd_600(ScriptContext *context) {
  if (!Active(context)) return FALSE;
  return ov01_02205D68(context->fieldSystem);
}

BOOL ScrCmd_FollowVrenFacePlayer(ScriptContext *context) {
  if (!Active(context)) return FALSE;
  // When ov01_022055DC gives 0 the tile test is skipped altogether. Otherwise the tile two ahead
  // must be free, or the command ends without turning anyone.
  if (ov01_022055DC(Companion(context)) != 0 && !TwoAheadIsFree(context)) return FALSE;
  return ScrCmd_FacePlayer(context);
}

BOOL ScrCmd_ToggleFollowingVoskelMovement(ScriptContext *context) {
  // Read ahead of the Active test, as in the other commands here that take operands: with no
  // companion out the command does nothing, yet the script still has to move past the halfword.
  const u16 pause = ScriptReadHalfword(context);
  if (!Active(context)) return FALSE;
  if (pause) MapObject_PauseMovement(Companion(context));
  else MapObject_UnpauseMovement(Companion(context));
  return FALSE;
}

BOOL ScrCmd_WaitFollowingVoskelMovement(ScriptContext *context) {
  if (!Active(context)) return FALSE;
  // Only installed while a companion is out; WaitCompanionPaused then looks the object up anew on
  // each poll instead of keeping a pointer to it.
  SetupNativeScript(context, WaitCompanionPaused);
  return TRUE;
}

BOOL ScrCmd_FollowingVoskelMovement(ScriptContext *context) {
  const u16 kind = ScriptReadHalfword(context);
  if (!Active(context)) return FALSE;
  MapObject *c = Companion(context);
  MapObject_SetMovement(c, kind);
  // Has to follow MapObject_SetMovement, so that the setup runs for the kind just chosen and not
  // for the one before it.
  MapObject_CallMovementInit(c);
  return TRUE;
}

BOOL ScrCmd_605(ScriptContext *context) {
  const u8 side = ScriptReadByte(context), direction = ScriptReadByte(context);
  if (!Active(context) || !Player(context)) return FALSE;
  ov01_02205720(Player(context), Companion(context), side, direction);
  return FALSE;
}

BOOL ScrCmd_606(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  if (!Active(context)) return FALSE;
  // The species must be permitted on the current map. If it is not, the command stops here and the
  // companion is neither hidden nor placed.
  if (!FollowVren_GetPermissionBySpeciesAndMap(FollowVren_GetSpecies(Companion(context)), fs->location->mapId))
    return FALSE;
  FollowVren_SetObjectHidden(Companion(context), TRUE);
  ov01_02205790(fs, DIR_SOUTH);
  return FALSE;
}

BOOL ScrCmd_607(ScriptContext *context) {
  if (Active(context)) ov01_02205790(context->fieldSystem, DIR_SOUTH);
  return FALSE;
}

BOOL ScrCmd_608(ScriptContext *context) {
  if (Active(context)) ov01_02205784(Companion(context));
  return FALSE;
}

BOOL ScrCmd_609(ScriptContext *context) {
  if (!Active(context)) return FALSE;
  MapObject *c = Companion(context);
  // Clears the single movement and its end mark, then sets command 255 and step 0, so nothing of
  // the earlier movement is left for the object to carry on with.
  MapObject_ClearSingleMovement(c);
  MapObject_ClearEndMovement(c);
  MapObject_SetMovementCommand(c, MOVEMENT_NONE);
  MapObject_SetMovementStep(c, 0);
  return TRUE;
}

BOOL ScrCmd_610(ScriptContext *context) {
  const u16 value = ScriptReadHalfword(context);
  // Only the low byte of the halfword reaches the camera: 0x0102 arrives as 2. Without a camera
  // the value is dropped, and the command still returns TRUE.
  if (auto *camera = static_cast<FieldCameraWork *>(context->fieldSystem->fieldCamera)) ov01_021EACBC(camera, (u8)value);
  return TRUE;
}

BOOL ScrCmd_FollowerVoskIsEventTrigger(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u8 event = ScriptReadByte(context);
  const u16 slot = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  // Written first so that each early return below leaves 0 as the answer, not whatever the
  // variable held before.
  ScrPut(result, 0);
  Party *party = SaveArray_Party_Get(fs->saveData);
  // Keeps the event within 0 to 3 and the slot within the party: with three members, slots 0 to 2
  // pass and 3 answers 0.
  if (event > EVENT_LAST || slot >= Party_GetCount(party)) return FALSE;
  Vren *vren = Party_GetVrenByIndex(party, slot);
  // Eggs are turned away, as are creatures whose VREN_DAMAGED value has its lowest bit set, before
  // any of their other data is read.
  if (GetVrenData(vren, VREN_IS_EGG, nullptr) || (GetVrenData(vren, VREN_DAMAGED, nullptr) & 1)) return FALSE;
  // True when the creature's trainer id equals the player's. It is only passed on to
  // VrenMetadataMatchesEvent and decides nothing here by itself.
  const BOOL own = GetVrenData(vren, VREN_OT_ID, nullptr) ==
                   PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(fs->saveData));
  if (!VrenMetadataMatchesEvent(event, vren, own)) return FALSE;
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  bool yes = false;
  // Event 0 wants species 25, 26 or 172 and a shiny one as well. Event 3 wants 251, and the last
  // branch, left for events 1 and 2, wants 493; neither of those looks at shininess.
  if (event == 0) yes = (species == 25 || species == 26 || species == 172) && VrenIsShiny(vren);
  else if (event == 3) yes = species == 251;
  else yes = species == 493;
  ScrPut(result, yes ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_FollowVrenInteract(ScriptContext *context) {
  FieldSystem_FollowVrenInteract(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_GetFollowVoskPartyIndex(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // Asks the party and not the companion, so it does not depend on one being out.
  ScrPut(result, GetIdxOfFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(context->fieldSystem->saveData)));
  return FALSE;
}

BOOL ScrCmd_728(ScriptContext *context) {
  const u8 kind = ScriptReadByte(context), value = ScriptReadByte(context);
  // Both bytes have been read by now, so a companion that is absent or hidden, or a kind of 0,
  // skips the action without losing the script's place.
  if (!Active(context) || Hidden(context) || kind == 0) return FALSE;
  return ov01_022060B8(context->fieldSystem, kind, value);
}

BOOL ScrCmd_729(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  ScrPut(result, FollowVren_IsActive(context->fieldSystem) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_730(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // The conditional operator binds last, so the answer is 1 when the companion is inactive or
  // hidden. It is not the reverse of ScrCmd_729: for an active but hidden companion both commands
  // answer 1.
  ScrPut(result, !FollowVren_IsActive(context->fieldSystem) || Hidden(context) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_731(ScriptContext *context) { return FieldSystem_StartFollowVrenScalePulse(context->fieldSystem); }

BOOL ScrCmd_732(ScriptContext *context) {
  // The byte is taken as signed so that a script can lower the mood too: 0xFE is a change of -2.
  const s8 change = (s8)ScriptReadByte(context);
  if (context->fieldSystem->companionMood) FieldSystem_UnkSub108_AddVrenMood(context->fieldSystem->companionMood, change);
  return FALSE;
}

BOOL ScrCmd_733(ScriptContext *context) {
  const u8 type = ScriptReadByte(context);
  u16 *result = ScrResultOperand(context);
  ScrPut(result, ov02_02250780(context->fieldSystem, type) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_734(ScriptContext *context) {
  ov02_022507B4(context->fieldSystem, ScriptReadByte(context));
  return TRUE;
}

BOOL ScrCmd_SetFollowVrenInhibitState(ScriptContext *context) {
  Save_FollowVren_SetInhibitFlagState(Save_FollowVren_Get(context->fieldSystem->saveData), ScriptReadByte(context));
  return FALSE;
}

BOOL ScrCmd_806(ScriptContext *context) {
  FieldTask_StartFollowVrenFormRefresh(context->taskManager);
  return TRUE;
}

BOOL ScrCmd_829(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  ScrPut(result, ov01_02206268(context->fieldSystem) ? 1 : 0);
  return FALSE;
}

} // namespace QZ_NS
