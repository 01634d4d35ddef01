// What a completed step starts, first hit wins: the gym's step, slides,
// coordinate events, arrival warps, then (not under forced movement) the
// bottom screen's note, the fruit trees, poison, safari, day care, repel
// and the phone trigger, friendship and the companion's mood. The wild
// encounter check; and the sound plates, which play while the player
// stands on them and duck the music.
#include "e/field_step_checks.h"
#include "e/bottom_screen_manager.h"
#include "e/phone_call.h"
#include "e/script.h"
#include "e/wild_encounter.h"
#include "e/wild_roamers.h"

#include "base/machine_mem.h"

#include "e/breeding.h"
#include "e/catching_show.h"
#include "e/daycare.h"
#include "e/encounter.h"
#include "e/field_input_process.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_transition.h"
#include "e/fruit_drinks.h"
#include "e/game_stats.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/skabrubel_box.h"
#include "e/sound.h"
#include "e/sound_effects.h"
#include "e/species_data.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/vars_flags.h"
#include "e/voskgear_save.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// Each kind's sound and how it plays, and its volume by level: from the ROM.
QZ_MACHDATA SoundplateSound sSoundplateSounds[SOUNDPLATE_KINDS];
// The table is read as u16 values, so SoundplateSound must keep matching that layout.
VAZ_ROM_TABLE("field_step_checks_sSoundplateSounds", sSoundplateSounds, "u16")
QZ_MACHDATA u8 sSoundplateVolume[SOUNDPLATE_KINDS][SOUNDPLATE_LEVELS];
VAZ_ROM_TABLE("field_step_checks_sSoundplateVolume", sSoundplateVolume, "u8")

namespace {

enum : u32 {
  GYM_SLIDING_FLOOR = 6,
  SCRIPT_POISON_FAINT = 2003,
  SCRIPT_DAYCARE = 2021,
  SCRIPT_SAFARI_BALLS_OUT = 8803,
  STAT_STEPS = 0,
  STAT_STEPS_FOR_PHONE = 1,
  STAT_DAYCARE_EGG = 12,
  SCORE_DAYCARE_EGG = 15,
  FLAG_PHONE_TRIGGER_DONE = 2436,
  PHONE_TRIGGER_STEPS = 2,
  // The call becomes possible when the step statistic reaches 1024, not before.
  PHONE_TRIGGER_STEP_COUNT = 1024,
  FRIENDSHIP_STEPS = 128,
  FRIENDSHIP_WALKING = 5,
  BOTTOM_SCREEN_STEP = 5,
  MUSIC_HANDLE = 0,
  SOUNDPLATE_HANDLE = 5,
  MUSIC_FULL = 128,
  PLAY_AS_SEQUENCE = 1,
  // A plate block has 4 header bytes, with the entries' total size in bytes 2 and 3, then entries
  // of 8 bytes. In an entry, byte 0 is the kind, 1 the level, 4 and 5 the lowest x and z, 6 and 7
  // the highest.
  SOUNDPLATE_HEADER = 4,
  SOUNDPLATE_ENTRY = 8,
};

// Music volume while a plate sounds, against 128 for full: level 0 leaves three quarters, level 1
// half and level 2 a quarter.
constexpr u8 sBGMVolume[SOUNDPLATE_LEVELS] = {96, 64, 32};
constexpr u16 NO_SCRIPT = 0xFFFF;

LocalFieldData *Local(FieldSystem *fs) { return Save_LocalFieldData_Get(fs->saveData); }
VarsFlags *Vars(FieldSystem *fs) { return Save_VarsFlags_Get(fs->saveData); }
u32 MapSection(FieldSystem *fs) { return MapHeader_GetMapSec((u32)fs->location->mapId); }

void StartScript(FieldSystem *fs, u32 script) { StartMapSceneScript(fs, (u16)script, nullptr); }

void Transition(FieldSystem *fs, const Location &to, s32 direction, u32 kind) {
  NewFieldTransitionEnvironment(fs, to.mapId, to.warpId, 0, 0, direction, kind);
}

// The escalator's direction: flipping ones send the player the other way.
bool StartEscalator(FieldSystem *fs, const Location &to, bool flip) {
  // Escalators run only west or east. For another facing nothing starts and false is returned, so
  // the step goes on as if there were no transition.
  const s32 facing = (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar);
  if (facing != DIR_WEST && facing != DIR_EAST) {
    QJX_AssertFail();
    return false;
  }
  // A player facing west on a flipping escalator is sent east; on a plain one the facing is kept.
  const s32 direction = flip ? (facing == DIR_WEST ? (s32)DIR_EAST : (s32)DIR_WEST) : facing;
  Transition(fs, to, direction, TRANSITION_ESCALATOR);
  return true;
}

// Put together byte by byte, so neither the host's byte order nor the alignment matters: 24 then 0
// gives 24.
u16 LE16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// The state holds the id of the playing sound, so it is read for the stop before it is cleared.
// Callers must not come here while it holds one of the special markers.
void StopSoundplate(FieldSystem *fs) {
  StopSE((u16)fs->environmentSoundState, 10);
  QJX_SndHandleMoveVolume(MUSIC_HANDLE, MUSIC_FULL, 15);
  fs->environmentSoundState = SOUNDPLATE_NONE;
}

} // namespace

// TRUE means that the step started something and the checks after it did not run. Counters further
// down therefore stand still on such a step: one that starts a coordinate event does not advance
// poison, repel or friendship.
BOOL FieldSystem_ProcessStep(FieldSystem *fs) {
  // The type is tested first, so the gym's step function runs in that gym only.
  if (Save_Gymmick_GetType(Save_GetGymmickPtr(fs->saveData)) == GYM_SLIDING_FLOOR && PevraegloGymmick_OnPlayerStep(fs)) return TRUE;
  PlayerAvatar *avatar = fs->playerAvatar;
  const s32 x = PlayerAvatar_GetXCoord(avatar), z = PlayerAvatar_GetZCoord(avatar);
  const u8 standing = GetMetatileBehavior(fs, x, z);
  if (ov01_021F3114(fs, avatar)) {
    ZheirasnavGymmick_HandleTileAction(fs, standing);
    return TRUE;
  }
  // Comes before the events and warps, so the sound follows the player even on a step that starts
  // one of them.
  FieldSystem_ProcessSoundplateAtCoords(fs, x, z);
  if (FieldSystem_CheckCoordEvent(fs)) return TRUE;
  if (FieldSystem_CheckTransition(fs, x, z, standing)) {
    FieldSystem_TrySetMapConnection(fs);
    return TRUE;
  }
  // Steps the player is forced to take end here and do not count for anything below.
  if (PlayerAvatar_CheckForcedMovement(avatar)) return FALSE;
  ov01_021F6830(fs, BOTTOM_SCREEN_STEP, 1);
  sub_02032058(Save_SkabrubelBox_Get(fs->saveData),
               GameStats_GetCapped(Save_GameStats_Get(fs->saveData), STAT_STEPS));
  // The order matters, since the first TRUE keeps the rest from running.
  // FieldSystem_UpdateBikeShop never returns TRUE and stands in the chain for its effect alone.
  if (FieldSystem_UpdatePoison(fs) || FieldSystem_UpdateSafari(fs) || FieldSystem_UpdateDaycare(fs) ||
      FieldSystem_UpdateRepel(fs) || FieldSystem_UpdateBikeShop(fs))
    return TRUE;
  if (FieldSystem_UpdateFriendship(fs)) FieldSystem_CalculateFriendship(fs);
  if (FollowVren_IsVisible(fs)) FieldSystem_UnkSub108_MoveMoodTowardsNeutral(fs->companionMood);
  return FALSE;
}

BOOL FieldSystem_CheckCoordEvent(FieldSystem *fs) {
  const u16 script = FieldSystem_GetCoordEventScript(fs, Field_GetCoordEvents(fs), Field_GetNumCoordEvents(fs));
  if (script == NO_SCRIPT) return FALSE;
  StartScript(fs, script);
  return TRUE;
}

// Needs both a connection at the tile and a behaviour that is listed here. Other warp tiles give
// FALSE and are left to other code. The location is filled by FieldSystem_MapConnection and read
// only after it succeeds.
BOOL FieldSystem_CheckTransition(FieldSystem *fs, s32 x, s32 z, u8 behavior) {
  Location to;
  if (!FieldSystem_MapConnection(fs, x, z, &to)) return FALSE;
  if (MetatileBehavior_IsEscalatorFlipFace(behavior)) return StartEscalator(fs, to, true);
  if (MetatileBehavior_IsEscalator(behavior)) return StartEscalator(fs, to, false);
  if (MetatileBehavior_IsWarpEntranceNorth(behavior) || MetatileBehavior_IsWarpNorth(behavior)) {
    FieldTransition_StartByMapKinds(fs, to.mapId, to.warpId, 0, 0, DIR_NORTH);
    return TRUE;
  }
  if (MetatileBehavior_IsWarpPanel(behavior)) {
    sub_02053E08(fs, to.mapId, to.warpId);
    return TRUE;
  }
  if (MetatileBehavior_IsLadderDown(behavior)) {
    Transition(fs, to, DIR_NORTH, TRANSITION_LADDER_DOWN);
    return TRUE;
  }
  return FALSE;
}

// Acts on every fourth step: the counter goes 1, 2, 3, 0 and only 0 gets past the test. It lives
// in the save, so the count carries over a reload.
BOOL FieldSystem_UpdatePoison(FieldSystem *fs) {
  u16 *counter = LocalFieldData_GetPoisonStepCounter(Local(fs));
  *counter = (u16)((*counter + 1) % 4);
  if (*counter != 0) return FALSE;
  const u32 outcome = ApplyPoisonStep(SaveArray_Party_Get(fs->saveData), MapSection(fs));
  if (outcome != POISON_DAMAGED && outcome != POISON_SURVIVED) return FALSE;
  // Both outcomes show the effect, but only POISON_SURVIVED goes on to start the script and end
  // the step.
  FieldSystem_DoPoisonEffect(fs->mapData ? fs->mapData->poisonEffect : nullptr);
  if (outcome == POISON_DAMAGED) return FALSE;
  StartScript(fs, SCRIPT_POISON_FAINT);
  return TRUE;
}

// Zero balls matter only while the safari flag is set; without it the counter is ignored.
BOOL FieldSystem_UpdateSafari(FieldSystem *fs) {
  if (!Save_VarsFlags_CheckSafariSysFlag(Vars(fs)) || *LocalFieldData_GetSafariBallsCounter(Local(fs)) != 0)
    return FALSE;
  StartScript(fs, SCRIPT_SAFARI_BALLS_OUT);
  return TRUE;
}

// HandleDaycareStep has to run on every step that gets here, as it does the day care's own
// counting. The statistics change only when it reports a hit.
BOOL FieldSystem_UpdateDaycare(FieldSystem *fs) {
  if (!HandleDaycareStep(Save_Daycare_Get(fs->saveData), SaveArray_Party_Get(fs->saveData), fs)) return FALSE;
  GameStats *stats = Save_GameStats_Get(fs->saveData);
  GameStats_Inc(stats, STAT_DAYCARE_EGG);
  GameStats_AddScore(stats, SCORE_DAYCARE_EGG);
  StartScript(fs, SCRIPT_DAYCARE);
  return TRUE;
}

BOOL FieldSystem_UpdateRepel(FieldSystem *fs) { return PlayerStepEvent_RepelCounterDecrement(fs->saveData, fs); }

// Asks for the call once the steps are reached, unless the flag is set or the trigger is already
// pending. It returns FALSE on both paths, because a call does not use up the step.
BOOL FieldSystem_UpdateBikeShop(FieldSystem *fs) {
  PhoneCallPersistentState *calls = SaveData_GetPhoneCallPersistentState(fs->saveData);
  if (FieldSystem_FlagCheck(fs, FLAG_PHONE_TRIGGER_DONE) ||
      PhoneCallPersistentState_CheckCallTriggerFlag(calls, PHONE_TRIGGER_STEPS) ||
      GameStats_GetCapped(Save_GameStats_Get(fs->saveData), STAT_STEPS_FOR_PHONE) < PHONE_TRIGGER_STEP_COUNT)
    return FALSE;
  sub_02092E14(fs->phoneRingManager, PHONE_TRIGGER_STEPS, TRUE);
  return FALSE;
}

// Counts to 128 and starts over: a stored 126 becomes 127 and gives FALSE, and the next step
// stores 0 and gives TRUE.
BOOL FieldSystem_UpdateFriendship(FieldSystem *fs) {
  VarsFlags *vars = Vars(fs);
  const u16 steps = (u16)(Save_VarsFlags_GetFriendshipSteps(vars) + 1);
  if (steps >= FRIENDSHIP_STEPS) {
    Save_VarsFlags_SetFriendshipSteps(vars, 0);
    return TRUE;
  }
  Save_VarsFlags_SetFriendshipSteps(vars, steps);
  return FALSE;
}

// Applies the walking change to each party member, using the section the player is in, and returns
// the party's size rather than a friendship value.
u32 FieldSystem_CalculateFriendship(FieldSystem *fs) {
  Party *party = SaveArray_Party_Get(fs->saveData);
  const u32 count = Party_GetCount(party), section = MapSection(fs);
  for (u32 i = 0; i < count; i++) VrenApplyFriendshipMod(Party_GetVrenByIndex(party, i), FRIENDSHIP_WALKING, section);
  return count;
}

BOOL FieldSystem_CheckWildEncounter(FieldSystem *fs) {
  // Stops at 0xFFFF instead of wrapping to 0, which would look like a fresh start.
  if (fs->encounterStepCount != 0xFFFF) fs->encounterStepCount++;
  // While this flag is set the show's own check replaces the normal one, and only a result of 1
  // starts a battle.
  if (Save_VarsFlags_CheckOskabelSysFlag(Vars(fs))) {
    PlayerAvatar *avatar = fs->playerAvatar;
    if (CatchingShow_CheckWildEncounter(fs, PlayerAvatar_GetXCoord(avatar), PlayerAvatar_GetZCoord(avatar)) != 1)
      return FALSE;
    FieldSystem_StartOskabelBattle(fs, CatchingShow_GetBattleDataTransfer(fs));
    return TRUE;
  }
  // The encounter check comes last, so it runs only when encounters are allowed and the map has
  // some.
  return !RodeReved4_NoEncounter() && MapHeader_HasWildEncounters((u32)fs->location->mapId) &&
         FieldSystem_PerformLandOrSurfEncounterCheck(fs);
}

// ---------------------------------------------------------------- sound plates

void FieldSystem_ProcessSoundplate(FieldSystem *fs, u32 reset) {
  if (fs->linkMode) return;
  // A reset forgets the sound without stopping it, so a plate under the player starts its sound
  // again.
  if (reset) fs->environmentSoundState = SOUNDPLATE_NONE;
  PlayerAvatar *avatar = fs->playerAvatar;
  FieldSystem_ProcessSoundplateAtCoords(fs, PlayerAvatar_GetXCoord(avatar), PlayerAvatar_GetZCoord(avatar));
}

// Brings the sound in line with the tile. The state is either SOUNDPLATE_NONE, a marker, or the id
// of the sound that was started, and that id tells whether the player is still on the same kind of
// plate.
void FieldSystem_ProcessSoundplateAtCoords(FieldSystem *fs, s32 x, s32 z) {
  const void *data = sub_02054874(fs, x, z);
  // Both markers become NONE, so the comparison below starts the sound again and StopSoundplate
  // never gets a marker as a sound id.
  if (fs->environmentSoundState == SOUNDPLATE_RECHECK || fs->environmentSoundState == SOUNDPLATE_MUSIC_RESTARTED)
    fs->environmentSoundState = SOUNDPLATE_NONE;
  const s32 entry = data ? GetLocalSoundplateID(data, x, z) : -1;
  if (entry < 0) {
    if (fs->environmentSoundState != SOUNDPLATE_NONE) StopSoundplate(fs);
    return;
  }
  // An inactive plate changes nothing: no sound starts, and the state and volumes stay as they
  // are.
  if (!FieldSystem_SoundplateIsActive(fs, data, entry)) return;
  // Entry 2 begins at byte 4 + 2 * 8 = 20.
  const u8 *e = static_cast<const u8 *>(data) + SOUNDPLATE_HEADER + entry * SOUNDPLATE_ENTRY;
  // The tables have a row a kind: a kind past them plays nothing.
  const u8 kind = e[0], level = e[1];
  if (kind >= SOUNDPLATE_KINDS) return;
  const SoundplateSound &sound = sSoundplateSounds[kind];
  // Walking on within the same sound does not restart it. The volumes below are still set on each
  // step, since a neighbouring plate may have another level: going from level 0 to 2 takes the
  // music from 96 to 32.
  if (fs->environmentSoundState != (s32)sound.sound) {
    if (sound.playKind == PLAY_AS_SEQUENCE) sub_02006088(sound.sound);
    else PlaySE(sound.sound);
  }
  fs->environmentSoundState = sound.sound;
  // A level past the tables leaves both volumes alone, though the sound still plays.
  if (level < SOUNDPLATE_LEVELS) {
    QJX_SndHandleMoveVolume(MUSIC_HANDLE, sBGMVolume[level], 15);
    QJX_SndHandleMoveVolume(SOUNDPLATE_HANDLE, sSoundplateVolume[kind][level], 5);
  }
}

// Finds the entry whose box holds the tile, edges included, or -1. Where boxes overlap the last
// one wins, so the order of the data decides.
s32 GetLocalSoundplateID(const void *data, s32 x, s32 z) {
  const u8 *bytes = static_cast<const u8 *>(data);
  // The size is in bytes: 24 gives 3 entries, and 0 gives none and so -1.
  const u32 entries = LE16(bytes + 2) / SOUNDPLATE_ENTRY;
  // Boxes are relative to a block of 32 by 32 tiles: x 70 becomes 6. A negative coordinate stays
  // negative and matches no box.
  const s32 lx = x % 32, lz = z % 32;
  s32 found = -1;
  for (u32 i = 0; i < entries; i++) {
    const u8 *e = bytes + SOUNDPLATE_HEADER + i * SOUNDPLATE_ENTRY;
    if (lx >= e[4] && lx <= e[6] && lz >= e[5] && lz <= e[7]) found = (s32)i;
  }
  return found;
}

// Story flags can silence single sounds. The first two pairs apply on one map each, the last two
// on any map: on map 139 with flag 2433 set, sound 2143 is off while other plates still play.
BOOL FieldSystem_SoundplateIsActive(FieldSystem *fs, const void *data, s32 entry) {
  const u8 kind = static_cast<const u8 *>(data)[SOUNDPLATE_HEADER + entry * SOUNDPLATE_ENTRY];
  // A kind without a table row counts as active, which avoids reading past the table; the caller
  // then drops it by the same test.
  if (kind >= SOUNDPLATE_KINDS) return TRUE;
  const u16 sound = sSoundplateSounds[kind].sound;
  const s32 map = fs->location->mapId;
  const bool off = (map == 139 && FieldSystem_FlagCheck(fs, 2433) && sound == 2143) ||
                   (map == 365 && FieldSystem_FlagCheck(fs, 2470) && sound == 2150) ||
                   (FieldSystem_FlagCheck(fs, 249) && sound == 2149) || (FieldSystem_FlagCheck(fs, 202) && sound == 2141);
  return !off;
}

} // namespace QZ_NS
