// The overworld's music: the map's own, what flags, scripts and surfing
// put in its place, and the changes between them.

#include "e/field_bgm.h"

#include "base/machine_mem.h"

#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/player_avatar.h"
#include "e/port_speed.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/encounter_intro.h"
#include "e/services.h"
#include "e/sound_bgm.h"
#include "e/system.h"
#include "e/trainer_data.h"
#include "e/vars_flags.h"

namespace QZ_NS {

// Picks the music for a map and hands it to the sound layer. Surfing wins unless its flag forbids
// it, then comes the music id kept in the save, then the map's own piece, where a flag's choice
// goes before the night or day one. FieldBGM_GetEffective walks that whole ladder, while
// FieldBGM_GetForMapHeader gives just the last rung. The fades compare with what is playing now
// and leave a matching piece alone. An encounter runs as a task that starts the battle music
// together with the screen transition.
QZ_MACHDATA u16 sTrainerEncounterMusicParam[TRAINER_ENCOUNTER_MUSIC_ROWS][3];
VAZ_ROM_TABLE("field_bgm_sTrainerEncounterMusicParam", sTrainerEncounterMusicParam, "u16")

namespace {

constexpr u8 SOUND_SCENE_NONE = 0, SOUND_SCENE_BATTLE = 5;
constexpr int WARP_FADE_FRAMES = 40, CYCLING_FADE_IN_FRAMES = 30;
constexpr s32 ENVIRONMENT_SOUND_RESTART = -3;

struct EncounterEffectWork {
  u32 step;
  BOOL done;
  s32 transition, music;
};

// The work block must outlive step 0, since the transition keeps the address of its done field.
// Step 1 therefore frees it only after done turns TRUE, and the TRUE returned then ends the task.
BOOL Task_EncounterEffect(TaskManager *task) {
  auto *work = static_cast<EncounterEffectWork *>(TaskManager_GetEnvironment(task));
  switch (work->step) {
  case 0:
    ov01_021EFB64((u32)work->transition);
    ov01_021EFC94((u32)work->transition, TaskManager_GetFieldSystem(task), &work->done);
    Sound_SetSceneAndPlayBGM(SOUND_SCENE_BATTLE, (u16)work->music, 1);
    PortSpeed4_EncounterWindow(TRUE);
    work->step++;
    break;
  case 1:
    if (work->done != TRUE) break;
    PortSpeed4_EncounterWindow(FALSE);
    ov01_021EFC04((u32)work->transition);
    Heap_Free(work);
    return TRUE;
  }
  return FALSE;
}

// The sound layer's field music is the map's own; what plays may differ.
BOOL PlayAsFieldStart(FieldSystem *fs, u16 music) {
  // The switch is TRUE for this one start and goes back to FALSE before the result is returned,
  // which is why the result waits in a local.
  sub_02005CF4(TRUE);
  const BOOL played = FieldBGM_Play(fs, music);
  sub_02005CF4(FALSE);
  return played;
}

} // namespace

void FieldBGM_Stop(void) {
  Sound_Stop();
  Sound_ClearBGMPauseFlags();
  Sound_SetScene(SOUND_SCENE_NONE);
}

void FieldBGM_SetOverride(FieldSystem *fs, u16 music) { Save_LocalFieldData_Get(fs->saveData)->musicId = music; }
u16 FieldBGM_GetOverride(FieldSystem *fs) { return Save_LocalFieldData_Get(fs->saveData)->musicId; }
void FieldBGM_ClearOverride(FieldSystem *fs) { FieldBGM_SetOverride(fs, 0); }

u16 FieldBGM_GetForMapHeader(FieldSystem *fs, u32 map) {
  // A result of 0 means that no flag claims this map.
  const u16 flagged = GetOverriddenMapMusic(Save_VarsFlags_Get(fs->saveData), map);
  if (flagged != 0) return flagged;
  return IsNighttime() ? MapHeader_GetNightMusicId(map) : MapHeader_GetDayMusicId(map);
}

u16 FieldBGM_GetEffective(FieldSystem *fs, u32 map) {
  // The avatar can be absent, in which case the surfing test is skipped and the saved or map music
  // is used.
  if (fs->playerAvatar && PlayerAvatar_GetState(fs->playerAvatar) == PLAYER_STATE_SURFING &&
      !Save_VarsFlags_CheckFlagInArray(Save_VarsFlags_Get(fs->saveData), FLAG_NO_SURFING_MUSIC)) {
    return SEQ_SURFING;
  }
  // Zero stands for no override, which is also how FieldBGM_ClearOverride removes one.
  const u16 override = FieldBGM_GetOverride(fs);
  return override != 0 ? override : FieldBGM_GetForMapHeader(fs, map);
}

void FieldBGM_GetFadeOutAndWaitFrames(u32 kind, int *fadeOut, int *wait) {
  switch (kind) {
  case 0:
  case 4:
    *fadeOut = 30, *wait = 0;
    break;
  case 2:
    *fadeOut = 60, *wait = 15;
    break;
  default:
    *fadeOut = 60, *wait = 0;
    break;
  }
}

void FieldBGM_TryFadeIn(FieldSystem *fs, u32 map) {
  if (QJX_SND_BGM_DisableCheck()) return;
  // The comparison is with the map's own piece, so surfing or override music fades unless it
  // happens to be the same one.
  if (QJX_GetCurrentPlayingBGM() != FieldBGM_GetForMapHeader(fs, map)) QJX_SndStartFadeOutBGM(0, WARP_FADE_FRAMES);
}

BOOL FieldBGM_TryFadeOut(FieldSystem *fs, u16 music, u32 kind) {
  // FALSE tells the caller that no change was started; a piece already playing carries on without
  // a restart.
  if (QJX_SND_BGM_DisableCheck() || QJX_GetCurrentPlayingBGM() == music) return FALSE;
  Sound_ClearBGMPauseFlags();
  int fadeOut = 0, wait = 0;
  FieldBGM_GetFadeOutAndWaitFrames(kind, &fadeOut, &wait);
  // On the bicycle the new piece also fades in, over 30 frames; otherwise only the fade-out and
  // the wait are passed.
  if (fs->playerAvatar && PlayerAvatar_GetState(fs->playerAvatar) == PLAYER_STATE_CYCLING) {
    QJX_FadeStartMusicId(music, fadeOut, wait, CYCLING_FADE_IN_FRAMES, 1);
  } else {
    QJX_NowStartMusicId(music, fadeOut, wait, 1);
  }
  return TRUE;
}

void FieldBGM_PlayForMapHeader(FieldSystem *fs, u32 map, u32 withSoundplates) {
  if (QJX_SND_BGM_DisableCheck()) return;
  Sound_SetScene(SOUND_SCENE_NONE);
  const u16 music = FieldBGM_GetEffective(fs, map);
  Sound_SetFieldBGM(music);
  // A null field system makes FieldBGM_Play leave out the soundplate pass.
  PlayAsFieldStart(withSoundplates == 1 ? fs : nullptr, music);
  fs->environmentSoundState = ENVIRONMENT_SOUND_RESTART;
}

BOOL FieldBGM_Play(FieldSystem *fs, u16 music) {
  const BOOL played = Sound_SetSceneAndPlayBGM(SOUND_SCENE_FIELD, music, 1);
  if (played && fs) FieldSystem_ProcessSoundplate(fs, 1);
  return played;
}

BOOL FieldBGM_PlayEffectiveForMapHeader(FieldSystem *fs, u32 map) {
  // The map's own piece is registered here although another may play, while
  // FieldBGM_PlayForMapHeader registers the effective one.
  Sound_SetFieldBGM(FieldBGM_GetForMapHeader(fs, map));
  return PlayAsFieldStart(nullptr, FieldBGM_GetEffective(fs, map));
}

u16 FieldBGM_GetEyesMeetForTrainer(u32 trainer, u32 region) {
  // Rows hold a class and two pieces, so region 0 reads row[1] and region 1 reads row[2]; a larger
  // region would read past the row and is cut to 1.
  if (region > 1) {
    QJX_AssertFail();
    region = 1;
  }
  const u32 trainerClass = TrainerData_GetAttr(trainer, TRATTR_CLASS);
  for (const auto &row : sTrainerEncounterMusicParam) {
    if (row[0] == trainerClass) return row[1 + region];
  }
  return SEQ_EYES_MEET_DEFAULT;
}

// The block passes to the task, which frees it at its end.
void CallTask_EncounterEffect(TaskManager *task, s32 transition, s32 music) {
  auto *work = static_cast<EncounterEffectWork *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(EncounterEffectWork)));
  *work = {0, FALSE, transition, music};
  TaskManager_Call(task, Task_EncounterEffect, work);
}

} // namespace QZ_NS
