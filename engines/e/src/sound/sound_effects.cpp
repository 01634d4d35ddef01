// Effects start on the handle of their sequence's player; a fanfare pauses
// the current music, or the radio when none plays, and its end hands them
// back once a caller has polled through the hold.
#include "e/sound_effects.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"
#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e/sound_radio.h"

namespace QZ_NS {

namespace {
enum : u32 { EFFECT_HANDLE_FIRST = 3, EFFECT_HANDLE_LAST = 6, STEP_SOUND_HANDLE = 4, LEVEL_FANFARE = 6 };
} // namespace

// Per ground variant: track pitch, volume, two bytes unused.
QZ_MACHDATA static u8 sStepSoundParams[SOUND_STEP_SOUND_ROWS][4];
VAZ_ROM_TABLE("sound_effects_sStepSoundParams", sStepSoundParams, "u8")

static SoundWork *W(void) { return GetSoundDataPointer(); }
static u32 HandleOfSeq(u16 seq) { return QJX_GetSndHandleByPlayerNo(QJX_GetPlayerNoBySeq(seq)); }

BOOL StartSE(u32 index, int player, int bank, int playerPriority, u16 seq) {
  if (W()->inBattle == 1 && (seq == SOUND_SE_PAGE || seq == SOUND_SE_PAGE_2)) return FALSE;
  const BOOL started = Sound_StartSeq(index, player, bank, playerPriority, seq, 0);
  Sound_ApplyHandleVolume(seq, index);
  return started;
}

BOOL PlaySE(u16 seq) { return StartSE(HandleOfSeq(seq), -1, -1, -1, seq); }

BOOL sub_0200606C(u16 seq, u32 player) { return StartSE(QJX_GetSndHandleByPlayerNo(player), (int)player, -1, -1, seq); }

BOOL sub_02006088(u16 seq) { return StartSE(HandleOfSeq(seq), -1, QJX_GetBankBySeqNo(W()->fieldBgm), -1, seq); }

BOOL sub_0200602C(u16 seq, int pan) {
  const BOOL started = PlaySE(seq);
  QJX_SndHandleSetTrackPan(HandleOfSeq(seq), SOUND_ALL_TRACKS, pan);
  return started;
}

BOOL sub_02006118(u16 seq, int volume) {
  const BOOL started = PlaySE(seq);
  if (started) QJX_SndHandleSetInitialVolume(HandleOfSeq(seq), volume);
  return started;
}

BOOL PlaySE_SetPitch(u16 seq, int pitch) {
  const BOOL started = PlaySE(seq);
  if (started) QJX_SndHandleSetTrackPitch(HandleOfSeq(seq), SOUND_ALL_TRACKS, pitch);
  return started;
}

void StopSE(u16 seq, int frames) { QVS_SndPlayerStopSeqBySeqNo(seq, frames); }

void sub_0200615C(u32 index, int frames) { QVS_SndPlayerStopSeq(QJX_GetSoundHandle(index), frames); }

void sub_0200616C(void) {
  for (u32 h = EFFECT_HANDLE_FIRST; h <= EFFECT_HANDLE_LAST; h++) sub_0200615C(h, 0);
}

int IsSEPlaying(u16 seq) { return QJX_SndPlayerCountPlayingSeqByPlayerNo(QJX_GetPlayerNoBySeq(seq)); }

int sub_02006190(u32 player) { return QJX_SndPlayerCountPlayingSeqByPlayerNo(player); }

BOOL QJX_IsAnySEPlaying(void) {
  for (u32 p = EFFECT_HANDLE_FIRST; p <= EFFECT_HANDLE_LAST; p++)
    if (QJX_SndPlayerCountPlayingSeqByPlayerNo(p) == 1) return TRUE;
  return FALSE;
}

void sub_020061B4(u16 seq, u32 trackMask, int pan) { QJX_SndHandleSetTrackPan(HandleOfSeq(seq), trackMask, pan); }

void sub_020061D0(u32 player, int pan) {
  QJX_SndHandleSetTrackPan(QJX_GetSndHandleByPlayerNo(player), SOUND_ALL_TRACKS, pan);
}

void sub_020061EC(int pan) {
  for (u32 h = EFFECT_HANDLE_FIRST; h <= EFFECT_HANDLE_LAST; h++) QJX_SndHandleSetTrackPan(h, SOUND_ALL_TRACKS, pan);
}

void sub_02005BA8(u16 seq) {
  const u32 variant = W()->stepSoundVariant;
  if (variant >= SOUND_STEP_SOUND_ROWS) return;  // no row: the step sound stays as it started
  QJX_SndHandleSetInitialVolume(HandleOfSeq(seq), sStepSoundParams[variant][1]);
  QJX_SndHandleSetTrackPitch(STEP_SOUND_HANDLE, SOUND_ALL_TRACKS, sStepSoundParams[variant][0]);
}

void sub_02005BEC(u8 flag) { W()->inBattle = flag; }
u8 Sound_GetBattleFlag(void) { return W()->inBattle; }

// ---------------------------------------------------------------- fanfares

static u8 CurrentMusicPlayer(void) { return QJX_GetPlayerNoBySeq(Sound_GetCurrentBGM()); }

BOOL PlayFanfare(u16 seq) {
  SoundWork *w = W();
  w->fanfareHold = SOUND_FANFARE_HOLD;
  const u8 player = CurrentMusicPlayer();
  if (player != SOUND_PLAYER_NONE)
    sub_020053A8(player, 1);
  else
    SndRadio_PausePlayer(TRUE);
  QJX_Snd_SaveState(&w->heapLevel[LEVEL_FANFARE]);
  QJX_Snd_LoadSeqEx(seq, QVS_SND_ARC_LOAD_SEQ | QVS_SND_ARC_LOAD_BANK);
  const BOOL started = Sound_StartSeq(SOUND_HANDLE_FANFARE, -1, -1, -1, seq, 0);
  Sound_ApplyHandleVolume(seq, SOUND_HANDLE_FANFARE);
  return started;
}

BOOL IsFanfarePlaying(void) {
  SoundWork *w = W();
  if (QJX_SndPlayerCountPlayingSeqByPlayerNo(SOUND_PLAYER_FANFARE) != 0) return TRUE;
  if (w->fanfareHold != 0) {
    w->fanfareHold--;
    return TRUE;
  }
  QVS_SndPlayerStopSeq(QJX_GetSoundHandle(SOUND_HANDLE_FANFARE), 0);
  QJX_Snd_LoadState((s32)w->heapLevel[LEVEL_FANFARE]);
  const u8 player = CurrentMusicPlayer();
  if (player != SOUND_PLAYER_NONE) sub_020053A8(player, 0);
  SndRadio_PausePlayer(FALSE);
  return FALSE;
}

BOOL QJX_SndIsFanfarePlaying(void) {
  return QJX_SndPlayerCountPlayingSeqByPlayerNo(SOUND_PLAYER_FANFARE) != 0 || W()->fanfareHold != 0;
}

} // namespace QZ_NS
