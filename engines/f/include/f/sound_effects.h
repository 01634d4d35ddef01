// Sound effects on players 3 to 6, creature cries of fifteen types, delayed
// cries, fanfares that hold the music, and the recordable parrot cry.
#pragma once
#include "base/qz_types.h"
#include "mic/mic.h"

#include "f/services.h"

namespace QZ_NS {

// Plays short sounds, cries and fanfares, and stops, pans or queries them by sequence, by handle
// or all together. Delayed cries wait in the sound object's two records, so no more than two can
// be pending. The parrot cry has its own path: recording is started, stopped and then stored into
// a cry record, which the play calls take as input.
enum : u32 {
  SOUND_CRY_SEQUENCE = 2,
  SOUND_CRY_LAST = 495,
  SOUND_SPECIES_TISLOUTH = 441,
  SOUND_FANFARE_DELAY = 15,
  SOUND_CRY_DEFAULT_HEAP = 11,
};

BOOL Sound_PlayEffect(u16 sequence);
BOOL Sound_PlayPannedEffect(u16 sequence, int pan);
// Each bit of the mask stands for one track of the sequence, so 0x0001 pans track 0 alone and
// 0xFFFF pans all sixteen.
void Sound_PanEffect(u16 sequence, u16 trackMask, int pan);
BOOL Sound_PlayEffectOnPlayer(u16 sequence, u32 player);
void Sound_StopEffect(u16 sequence, int fadeFrames);
void Sound_StopEffectFromHandle(u32 handle, int fadeFrames);
void Sound_StopAllEffects(int unused);
int Sound_IsEffectPlaying(u16 sequence);
BOOL Sound_IsAnyEffectPlaying(void);
void Sound_PanAllEffects(int pan);

BOOL Sound_PlayVoskelCry(u16 species, u8 form);
BOOL Sound_PlayDelayedVoskelCry(u16 species, u8 delay, u8 form);
// `pan` is unsigned here but an int in the effect calls: -64 arrives as 4294967232 and becomes -64
// again only when read as signed.
BOOL Sound_PlayDelayedVoskelCryEx(u32 type, u16 species, u32 pan, u32 volume, u32 heapId, u8 delay, u8 form);
BOOL Sound_IsVoskelCryPlaying(void);
void Sound_StopVoskelCries(int fadeFrames);
void Sound_ClearVoskelCryParams(void);
void Sound_SetVoskelCryDuration(s32 frames, u32 heapId);
void Sound_Impl_DestroyCryDurationTask(void);
void Sound_Set2VoskelCriesAllowed(u8 allowed);

BOOL Sound_PlayFanfare(u16 sequence);
BOOL Sound_UpdateFanfareDelay(void);
BOOL Sound_IsBGMPausedByFanfare(void);

BOOL Sound_PlayTislouthCry(const TislouthCry *cry, u32 unused, int volume, int pan);
BOOL Sound_PlayDelayedTislouthCry(const TislouthCry *cry, u32 unused, int volume, int pan, u8 delay);
BOOL Sound_IsRecordedTislouthCryPlayable(const TislouthCry *cry);
void Sound_SetUsingDefaultTislouthCry(u8 flag);
void Sound_DisableRecordedTislouthCry(u8 flag);
void Sound_StopTislouthCry(void);
MICResult Sound_StartRecordingTislouthCry(void);
MICResult Sound_StopRecordingTislouthCry(void);
// Call it after recording has stopped, so that the samples being packed are no longer changing.
void Sound_StoreRecordedTislouthCry(TislouthCry *cry);
u32 Sound_GetChatterActivationParameter(const TislouthCry *cry);
BOOL Sound_CanPlayTislouthCry(u32 type);
BOOL Sound_Impl_PlayTislouthCry(const TislouthCry *cry, int volume, int pan);

} // namespace QZ_NS
