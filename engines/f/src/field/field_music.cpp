// The field's music: picks the piece for the map and the player's
// situation and hands it to the sound layer with the fades map changes
// and state changes need.
#include "f/field_music.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "f/field_system.h"
#include "f/map_header.h"
#include "f/overworld_state.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/system_flags.h"
#include "f/trainer_data.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// Chooses a music id in layers and hands it to the sound layer. FieldBGM_GetForMapHeader gives the
// map's piece from the time of day, the system flags and the cycling road check;
// FieldBGM_GetEffective puts surfing, the radar chain and the override above it. The override is
// one value reached through the save data, shared by its setter, getter and clearer. Trainer
// encounters use a separate table keyed by class.
struct TrainerEncounterBGM {
  u16 trainerClass;
  u16 musicId;
};
static_assert(sizeof(TrainerEncounterBGM) == 4, "the trainer music pair");

constexpr s32 AVATAR_STATE_CYCLING = 1, AVATAR_STATE_SURFING = 2;
constexpr u32 CYCLING_ROAD_MAP = 350, CYCLING_ROAD_FROM_A = 80, CYCLING_ROAD_FROM_B = 351;
constexpr u32 FADE_KINDS = 4, CYCLING_FADE_IN_FRAMES = 30;

struct FadeFrames {
  u32 fadeOut;
  u32 wait;
};
// Indexed by the fadeKind of FieldBGM_TryFadeOut; kind 2 fades out for 60 frames and then waits
// 15, the one kind with a wait.
constexpr FadeFrames kFadeFrames[FADE_KINDS] = {{30, 0}, {60, 0}, {60, 15}, {60, 0}};

u16 *Override(FieldSystem *fieldSystem) {
  return FieldOverworldState_GetSpecialBGM(SaveData_GetFieldOverworldState(fieldSystem->saveData));
}

// The surfing music gives way on the maps that play their own over water.
bool SurfingKeepsMapMusic(u32 mapHeaderId) {
  // 578 lies between the two ranges, so a surfing player there gets the surfing music, while on
  // 577 and 579 it stays off.
  return (mapHeaderId >= 573 && mapHeaderId <= 577) || (mapHeaderId >= 579 && mapHeaderId <= 583);
}

u16 CyclingRoadMusic(FieldSystem *fieldSystem, u32 mapHeaderId) {
  if (mapHeaderId != CYCLING_ROAD_MAP) return 0;
  const s32 prev = FieldOverworldState_GetPrevLocation(SaveData_GetFieldOverworldState(fieldSystem->saveData))->mapId;
  if (prev != (s32)CYCLING_ROAD_FROM_A && prev != (s32)CYCLING_ROAD_FROM_B) return 0;
  const int x = PlayerAvatar_GetXPos(fieldSystem->playerAvatar), z = PlayerAvatar_GetZPos(fieldSystem->playerAvatar);
  // Both ends of the x range count, and z must be one of two exact rows: (306, 576) gives the road
  // music, (307, 576) gives 0.
  if (x < 299 || x > 306 || (z != 576 && z != 681)) return 0;
  return FIELD_BGM_CYCLING_ROAD;
}

}  // namespace

// The music of each trainer class that has its own; from the ROM.
QZ_MACHDATA static TrainerEncounterBGM sTrainerEncounterBGMs[TRAINER_ENCOUNTER_BGMS];
QZ_ASSET(QZ_GAME_CODE, "field_music_sTrainerEncounterBGMs", sTrainerEncounterBGMs, "u16*2")

void FieldBGM_Stop(void) {
  Sound_StopWaveOutAndSequences();
  Sound_ClearBGMPauseFlags();
  Sound_SetScene(0);
}

void FieldBGM_SetOverride(FieldSystem *fieldSystem, u16 musicId) { *Override(fieldSystem) = musicId; }
u16 FieldBGM_GetOverride(FieldSystem *fieldSystem) { return *Override(fieldSystem); }
void FieldBGM_ClearOverride(FieldSystem *fieldSystem) { *Override(fieldSystem) = 0; }

u16 FieldBGM_GetForMapHeader(FieldSystem *fieldSystem, u32 mapHeaderId) {
  const u32 timeOfDay = GetTimeOfDay();
  const u16 base = timeOfDay == TIMEOFDAY_NIGHT || timeOfDay == TIMEOFDAY_LATE_NIGHT
                       ? MapHeader_GetNightMusicID(mapHeaderId)
                       : MapHeader_GetDayMusicID(mapHeaderId);
  const u16 flagMusic = SystemFlag_GetAltMusicForHeader(SaveData_GetVarsFlags(fieldSystem->saveData), mapHeaderId);
  const u16 road = CyclingRoadMusic(fieldSystem, mapHeaderId);
  // The road piece beats the flag's, which beats the day or night one; 0 from either means it has
  // no piece to offer.
  if (road != 0) return road;
  if (flagMusic != 0) return flagMusic;
  return base;
}

u16 FieldBGM_GetEffective(FieldSystem *fieldSystem, u32 mapHeaderId) {
  // The first match wins, so a chain or an override goes unheard under the surfing music. On map
  // 573 a surfing player falls through to the chain, the override and then the map's piece.
  if (PlayerAvatar_GetPlayerState(fieldSystem->playerAvatar) == AVATAR_STATE_SURFING &&
      !SurfingKeepsMapMusic(mapHeaderId))
    return FIELD_BGM_SURFING;
  if (GetRadarChainActive((RadarChain *)fieldSystem->radarChain)) return FIELD_BGM_RADAR_CHAIN;
  const u16 override = FieldBGM_GetOverride(fieldSystem);
  if (override != 0) return override;
  return FieldBGM_GetForMapHeader(fieldSystem, mapHeaderId);
}

BOOL FieldBGM_TryFadeOut(FieldSystem *fieldSystem, u16 musicId, u32 fadeKind) {
  // FALSE tells the caller that no fade was started; a piece that is already playing goes on
  // without a restart.
  if (Sound_IsBGMFixed() || Sound_Impl_GetCurrentBGM() == musicId) return FALSE;
  Sound_ClearBGMPauseFlags();
  // A kind of 4 or more gets no fade-out and no wait instead of reading past the table.
  const FadeFrames frames = fadeKind < FADE_KINDS ? kFadeFrames[fadeKind] : FadeFrames{0, 0};
  if (PlayerAvatar_GetPlayerState(fieldSystem->playerAvatar) == AVATAR_STATE_CYCLING)
    Sound_FadeToBGM(SOUND_SCENE_FIELD, musicId, frames.fadeOut, frames.wait, CYCLING_FADE_IN_FRAMES, 0);
  else
    Sound_FadeOutAndPlayBGM(SOUND_SCENE_FIELD, musicId, frames.fadeOut, frames.wait, 0);
  return TRUE;
}

void FieldBGM_TryFadeIn(FieldSystem *fieldSystem, u32 mapHeaderId) {
  if (Sound_IsBGMFixed()) return;
  if (Sound_Impl_GetCurrentBGM() == FieldBGM_GetForMapHeader(fieldSystem, mapHeaderId)) return;
  Sound_FadeOutBGM(0, FIELD_BGM_FADE_IN_FRAMES);
}

void FieldBGM_PlayForMapHeader(FieldSystem *fieldSystem, u32 mapHeaderId) {
  if (Sound_IsBGMFixed()) return;
  const u16 music = FieldBGM_GetForMapHeader(fieldSystem, mapHeaderId);
  Sound_SetScene(0);
  Sound_SetFieldBGM(music);
  Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, music, 1);
}

void FieldBGM_PlayEffectiveForMapHeader(FieldSystem *fieldSystem, u32 mapHeaderId) {
  // The sound layer is given the map's piece as the field music even when surfing, the chain or
  // the override makes another one play.
  Sound_SetFieldBGM(FieldBGM_GetForMapHeader(fieldSystem, mapHeaderId));
  Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, FieldBGM_GetEffective(fieldSystem, mapHeaderId), 1);
}

u16 FieldBGM_GetEyesMeetForTrainer(u32 trainerId) {
  const u32 trainerClass = Trainer_LoadParam(trainerId, TRDATA_CLASS);
  for (const TrainerEncounterBGM &pair : sTrainerEncounterBGMs)
    if (pair.trainerClass == trainerClass) return pair.musicId;
  return FIELD_BGM_TRAINER_DEFAULT;
}

}  // namespace QZ_NS
