// The overworld's music: which music a map has (time of day, story flags,
// a script's override, surfing), starting and fading it, a trainer's
// eyes-meet music and the encounter transition played with its music.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct TaskManager;

enum : u16 {
  SEQ_SURFING = 1014,
  SEQ_EYES_MEET_DEFAULT = 1108,
};
enum : u32 {
  TRAINER_ENCOUNTER_MUSIC_ROWS = 44,
  // Set, the surfing music gives way to the map's.
  FLAG_NO_SURFING_MUSIC = 0x99A,
};

extern u16 sTrainerEncounterMusicParam[TRAINER_ENCOUNTER_MUSIC_ROWS][3];

void FieldBGM_Stop(void);
void FieldBGM_SetOverride(FieldSystem *fs, u16 music);
u16 FieldBGM_GetOverride(FieldSystem *fs);
void FieldBGM_ClearOverride(FieldSystem *fs);
u16 FieldBGM_GetForMapHeader(FieldSystem *fs, u32 map);
u16 FieldBGM_GetEffective(FieldSystem *fs, u32 map);
void FieldBGM_GetFadeOutAndWaitFrames(u32 kind, int *fadeOut, int *wait);
void FieldBGM_TryFadeIn(FieldSystem *fs, u32 map);
BOOL FieldBGM_TryFadeOut(FieldSystem *fs, u16 music, u32 kind);
void FieldBGM_PlayForMapHeader(FieldSystem *fs, u32 map, u32 withSoundplates);
BOOL FieldBGM_Play(FieldSystem *fs, u16 music);
BOOL FieldBGM_PlayEffectiveForMapHeader(FieldSystem *fs, u32 map);
u16 FieldBGM_GetEyesMeetForTrainer(u32 trainer, u32 region);
void CallTask_EncounterEffect(TaskManager *task, s32 transition, s32 music);

} // namespace QZ_NS
