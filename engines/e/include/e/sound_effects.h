// Sound effects on the four effect handles and fanfares that hold the
// music (or the radio) paused until they have ended and been polled out.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  SOUND_SE_PAGE = 1500,  // the printer's page and continue effects, silent in battle
  SOUND_SE_PAGE_2 = 1501,
  SOUND_STEP_SOUND_ROWS = 8,
  SOUND_FANFARE_HOLD = 15,
  SOUND_ALL_TRACKS = 0xFFFF,
};

// Results: 1 started, 0 not.
BOOL PlaySE(u16 seq);
BOOL StartSE(u32 index, int player, int bank, int playerPriority, u16 seq);
BOOL sub_0200606C(u16 seq, u32 player);
BOOL sub_02006088(u16 seq);
BOOL sub_0200602C(u16 seq, int pan);
BOOL sub_02006118(u16 seq, int volume);
BOOL PlaySE_SetPitch(u16 seq, int pitch);
void StopSE(u16 seq, int frames);
void sub_0200615C(u32 index, int frames);
void sub_0200616C(void);
// Sequences the player of seq plays (not only seq).
int IsSEPlaying(u16 seq);
int sub_02006190(u32 player);
BOOL QJX_IsAnySEPlaying(void);
void sub_020061B4(u16 seq, u32 trackMask, int pan);
void sub_020061D0(u32 player, int pan);
void sub_020061EC(int pan);
// A step sound's volume and handle 4's pitch by the ground's variant.
void sub_02005BA8(u16 seq);
void sub_02005BEC(u8 flag);
u8 Sound_GetBattleFlag(void);

BOOL PlayFanfare(u16 seq);
// 1 while the fanfare or its hold runs; a call that finds it over resumes
// the music and the radio.
BOOL IsFanfarePlaying(void);

} // namespace QZ_NS

namespace QZ_NS {

// ---------------------------------------------------------------- cries

enum : u32 {
  SOUND_SEQ_CRY = 2,  // one sequence for every species, played with its bank
  SOUND_SPECIES_LAST = 495,
  SOUND_SPECIES_ALT_FORM = 492,
  SOUND_SPECIES_ALT_FORM_CRY = 494,
  SOUND_SPECIES_RECORDED = 441,
  SOUND_CRY_TYPES = 15,
};

BOOL Sound_UsesAltFormCry(u16 species, u8 form);
BOOL PlayCry(u16 species, u8 form);
// Types 0-14 shape the cry; above 14 nothing plays. Returns 1.
BOOL PlayCryEx(u32 type, u16 species, int pan, int volume, u32 heapId, u32 form);
// At once when delay is 0, else queued in a slot for the per-frame update.
void sub_02006920(u32 type, u16 species, int pan, int volume, u32 heapId, u8 delay, u8 form);
BOOL sub_020062E0(u16 species, u8 delay, u8 form);
// Stops every cry, its wave-out channels, the recorded voice and the queue.
void sub_02006300(int frames);
int IsCryFinished(void);
void sub_02005B58(u8 flag);
void Sound_PlayChorusCry(u16 species, s8 pitch, u8 form);
BOOL Sound_PlayReversedCry(u16 species, int volume, int pan, u32 channel, u32 heapId);
BOOL Sound_PlayChorusReversedCry(u16 species, int pitch, int volume, int pan, u32 heapId);
void Sound_FreeReversedCry(u32 channel);
void Sound_SetCryVolume(u16 species, u32 index, int volume);
void Sound_StartCryLengthTask(int frames, u32 heapId);
void Sound_EndCryLengthTask(void);
void Sound_ClearDelayedCries(void);

} // namespace QZ_NS
