// The sound layer's core: the work record and its selectors, the handles
// by player, the heap levels, loads and queries by sequence, the start of a
// sequence, the wave-out channels and the per-frame update.
#include "e/sound.h"

#include <algorithm>

#include "base/machine_mem.h"

#include "e/sound_bgm.h"
#include "e/sound_retro.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Keeps the sound state in one static work record and passes requests on to the sound library with
// handles and a heap taken from it. Calls that name a sequence look up its player, then that
// player's handle, and act on the handle. Loads go through Refreshed, which keeps the recorded
// free size current. Wave-out channels must be allocated before use and are tracked by an in-use
// flag and a handle that change together. DoSoundUpdateFrame advances the timers and delayed
// cries, then runs the library's own update.
enum : u32 {
  FULL_BGM_CHANNELS = 0x3FFF,
  RETRO_TRACKS = 15,
  HANDLE_FALLBACK_PLAYER = 3,
  HEAP_LEVEL_FALLBACK = 4,
  VOLUME_MAX = 127,
  CRY_VOLUME = 127,
  VOICE_CHAT_DIVISOR = 5,
  MIC_WARM_UP_DONE = 181,
  MIC_WARM_UP_STEP = 2,
  VARIABLES = 16,
};

} // namespace

QZ_MACHBSS static SoundWork sSoundWork;
QZ_MACHBSS static SoundSysFlags sSoundSysFlags;
// The free size as of the last refresh, not a live value; it is 0 until the first one.
QZ_MACHBSS static u32 sSndHeapFreeSize;

SoundWork *GetSoundDataPointer(void) { return &sSoundWork; }
SoundSysFlags *Sound_GetSysFlags(void) { return &sSoundSysFlags; }

// Returns the address of a field in the static record, so it stays valid for the whole run. The
// field's type depends on the id, and the caller must cast to match it.
void *QJX_SdatGetAttrPtr(u32 id) {
  SoundWork *w = &sSoundWork;
  if (id >= SOUND_ATTR_HEAP_LEVEL_0 && id < (u32)SOUND_ATTR_HEAP_LEVEL_0 + SOUND_HEAP_LEVELS)
    return &w->heapLevel[id - SOUND_ATTR_HEAP_LEVEL_0];
  if (id >= SOUND_ATTR_DELAYED_CRY_TYPE && id < SOUND_ATTR_CRY_OVERLAP) {
    // The ids run slot by slot with six fields each, while the record keeps one array per field.
    // Offset 7 is slot 7 / 6 = 1, field 7 % 6 = 1, the second cry's pan.
    const u32 slot = (id - SOUND_ATTR_DELAYED_CRY_TYPE) / 6;
    switch ((id - SOUND_ATTR_DELAYED_CRY_TYPE) % 6) {
      case 0: return &w->delayedCryType[slot];
      case 1: return &w->delayedCryPan[slot];
      case 2: return &w->delayedCryVolume[slot];
      case 3: return &w->delayedCryHeapId[slot];
      case 4: return &w->delayedCrySpecies[slot];
      default: return &w->delayedCryDelay[slot];
    }
  }
  if (id >= 37 && id <= 40) return &w->reserved37[id - 37];
  switch (id) {
    case SOUND_ATTR_WAVEOUT_CH14: return &w->waveOutChannels[0];
    case SOUND_ATTR_WAVEOUT_CH15: return &w->waveOutChannels[1];
    case 2:
    case 3:
    case 4: return &w->reserved2[id - 2];
    case SOUND_ATTR_BGM_DISABLED: return &w->bgmDisabled;
    case SOUND_ATTR_DELAYED_CRY_SLOT: return &w->delayedCrySlot;
    case SOUND_ATTR_FADE_TIMER: return &w->fadeTimer;
    case SOUND_ATTR_AFTER_FADE_DELAY: return &w->afterFadeDelay;
    case SOUND_ATTR_FADE_IN_FRAMES: return &w->fadeInFrames;
    case SOUND_ATTR_CURRENT_BGM: return &w->currentBgm;
    case SOUND_ATTR_NEXT_BGM: return &w->nextBgm;
    case SOUND_ATTR_FIELD_BGM_PAUSED: return &w->fieldBgmPaused;
    case SOUND_ATTR_MUSIC_BGM_PAUSED: return &w->musicBgmPaused;
    case SOUND_ATTR_FANFARE_HOLD: return &w->fanfareHold;
    case SOUND_ATTR_REVERSED_CRY_LOADED: return &w->reversedCryLoaded;
    case SOUND_ATTR_WAVEOUT14_IN_USE: return &w->waveOut14InUse;
    case SOUND_ATTR_WAVEOUT15_IN_USE: return &w->waveOut15InUse;
    case SOUND_ATTR_CHORUS_CRY: return &w->chorusCry;
    case SOUND_ATTR_FIELD_RELOAD_NEEDED: return &w->fieldReloadNeeded;
    case 20: return &w->reserved20;
    case SOUND_ATTR_SCENE: return &w->scene;
    case SOUND_ATTR_SUB_SCENE: return &w->subScene;
    case SOUND_ATTR_RECORDING_PLAYING: return &w->recordingPlaying;
    case SOUND_ATTR_PLAIN_CRY_ONLY: return &w->plainCryOnly;
    case SOUND_ATTR_FIELD_BGM: return &w->fieldBgm;
    case 33: return &w->reserved33;
    case SOUND_ATTR_REVERSED_CRY_BUFFER: return &w->reversedCryBuffer;
    case SOUND_ATTR_CRY_LENGTH_TASK: return &w->cryLengthTask;
    case SOUND_ATTR_RECORDED_CRY_SAVE: return &w->recordedCrySave;
    case SOUND_ATTR_CRY_OVERLAP: return &w->cryOverlap;
    case SOUND_ATTR_RECORDED_CRY_DISABLED: return &w->recordedCryDisabled;
    case SOUND_ATTR_STEP_SOUND_VARIANT: return &w->stepSoundVariant;
    case SOUND_ATTR_IN_BATTLE: return &w->inBattle;
    case SOUND_ATTR_RETRO_MUSIC_MODE: return &w->retroMusicMode;
    case SOUND_ATTR_RETRO_SEQ: return &w->reserved58;
    default: break;
  }
  QJX_AssertFail();
  return nullptr;
}

// The result is not null even for a bad index, which asserts and then falls back to handle 0.
// Callers use it unchecked.
QVS_SndHandle *QJX_GetSoundHandle(u32 index) {
  if (index >= SOUND_HANDLES) {
    QJX_AssertFail();
    index = 0;
  }
  return &sSoundWork.soundHandles[index];
}

// Cry and field players have handles of their own; from 2 up to SOUND_PLAYER_BGM the player number
// is the handle index. Another player asserts and gets handle 3.
u32 QJX_GetSndHandleByPlayerNo(u32 player) {
  if (player == SOUND_PLAYER_CRY) return SOUND_HANDLE_CRY;
  if (player == SOUND_PLAYER_FIELD) return SOUND_HANDLE_FIELD;
  if (player >= 2 && player <= SOUND_PLAYER_BGM) return player;
  QJX_AssertFail();
  return HANDLE_FALLBACK_PLAYER;
}

// A level out of range asserts and reads level 4 instead.
u32 Sound_GetHeapLevelState(u32 level) {
  if (level >= SOUND_HEAP_LEVELS) {
    QJX_AssertFail();
    level = HEAP_LEVEL_FALLBACK;
  }
  return sSoundWork.heapLevel[level];
}

// ---------------------------------------------------------------- the heap

static void RefreshFreeSize(void) { sSndHeapFreeSize = QVS_SndHeapGetFreeSize(sSoundWork.soundHeap); }

// Runs one heap operation and then records the free size, also when the operation failed, so that
// Sound_GetHeapFreeSizeSeen keeps up with it. New loads on this heap should go through here.
template <typename F>
static BOOL Refreshed(F load) {
  const BOOL r = load();
  RefreshFreeSize();
  return r;
}

// On failure -1 is returned, and out, if given, receives the same bits, 0xFFFFFFFF. A caller that
// keeps only out must compare with that value.
s32 QJX_Snd_SaveState(u32 *out) {
  const s32 state = QVS_SndHeapSaveState(sSoundWork.soundHeap);
  if (state == -1) QJX_AssertFail();
  if (out) *out = (u32)state;
  RefreshFreeSize();
  return state;
}

// The level is one that QJX_Snd_SaveState returned for this heap.
BOOL QJX_Snd_LoadState(s32 level) {
  return Refreshed([&] { return QVS_SndHeapLoadState(sSoundWork.soundHeap, level); });
}
BOOL QJX_Snd_LoadGroup(u16 group) {
  return Refreshed([&] { return QVS_SndArcLoadGroup(group, sSoundWork.soundHeap); });
}
BOOL QJX_Snd_LoadSeq(u16 seq) {
  return Refreshed([&] { return QVS_SndArcLoadSeq(seq, sSoundWork.soundHeap); });
}
BOOL QJX_Snd_LoadSeqEx(u16 seq, u32 flags) {
  return Refreshed([&] { return QVS_SndArcLoadSeqEx(seq, flags, sSoundWork.soundHeap); });
}
BOOL QJX_Snd_LoadWaveArc(u16 arc) {
  return Refreshed([&] { return QVS_SndArcLoadWaveArc(arc, sSoundWork.soundHeap); });
}
BOOL QJX_Snd_LoadBank(u16 bank) {
  return Refreshed([&] { return QVS_SndArcLoadBank(bank, sSoundWork.soundHeap); });
}

u32 QJX_SndHeapGetFreeSize(void) {
  RefreshFreeSize();
  return sSndHeapFreeSize;
}

// Leaves the heap alone and reports the last recorded size; QJX_SndHeapGetFreeSize measures anew.
u32 Sound_GetHeapFreeSizeSeen(void) { return sSndHeapFreeSize; }

// ---------------------------------------------------------------- queries

u8 QJX_GetPlayerNoBySeq(u16 seq) {
  // Sequence 0 stands for no sequence and is answered without asking the archive.
  if (seq == 0) return (u8)SOUND_PLAYER_NONE;
  const QVS_SndArcSeqParam *p = QVS_SndArcGetSeqParam(seq);
  return p ? p->playerNo : (u8)SOUND_PLAYER_NONE;
}

// An unknown sequence gives 0, which cannot be told from a sequence that really uses bank 0.
// QJX_GetBankInfoBySeqNo then looks up bank 0 for it.
u16 QJX_GetBankBySeqNo(u16 seq) {
  const QVS_SndArcSeqParam *p = QVS_SndArcGetSeqParam(seq);
  return p ? p->bankNo : 0;
}

const QVS_SndArcBankInfo *QJX_GetBankInfoBySeqNo(u16 seq) { return QVS_SndArcGetBankInfo(QJX_GetBankBySeqNo(seq)); }

// Here too 0 can mean an unknown sequence as well as a silent one.
u8 QJX_GetVolumeBySeqNo(u16 seq) {
  const QVS_SndArcSeqParam *p = QVS_SndArcGetSeqParam(seq);
  return p ? p->volume : 0;
}

int QJX_QVS_SndPlayerGetSeqNo(QVS_SndHandle *handle) { return QVS_SndPlayerGetSeqNo(handle); }

int QJX_SndPlayerCountPlayingSeqByPlayerNo(u32 player) { return QVS_SndPlayerCountPlayingSeqByPlayerNo((int)player); }

// Accepts variables 0 to 15 and a non-null out.
BOOL sub_02005B78(u16 seq, u32 variable, s16 *out) {
  if (out == nullptr || variable >= VARIABLES) {
    QJX_AssertFail();
    return FALSE;
  }
  // The sequence only selects the handle, so the value read belongs to whatever that handle is
  // playing at the time.
  const u32 index = QJX_GetSndHandleByPlayerNo(QJX_GetPlayerNoBySeq(seq));
  return QVS_SndPlayerReadVariable(QJX_GetSoundHandle(index), (int)variable, out);
}

// ---------------------------------------------------------------- handle parameters

void QJX_SndHandleMoveVolume(u32 index, int volume, int frames) {
  QVS_SndPlayerMoveVolume(QJX_GetSoundHandle(index), volume, frames);
  // Records the target at once, although the volume itself takes the given frames to get there.
  if (index == SOUND_HANDLE_FIELD) sSoundWork.fieldVolume = (u32)volume;
}

// Limits the volume to 0 to 127, so 200 becomes 127 and -5 becomes 0.
void QJX_SndHandleSetInitialVolume(u32 index, int volume) {
  QVS_SndPlayerSetInitialVolume(QJX_GetSoundHandle(index), std::clamp(volume, 0, (int)VOLUME_MAX));
}

static u32 HandleOfSeq(u16 seq) { return QJX_GetSndHandleByPlayerNo(QJX_GetPlayerNoBySeq(seq)); }

void QJX_SetVolumeBySeqNo(u16 seq, int volume) { QJX_SndHandleSetInitialVolume(HandleOfSeq(seq), volume); }

void QJX_SndHandleSetTrackPitch(u32 index, u32 trackMask, int pitch) {
  QVS_SndPlayerSetTrackPitch(QJX_GetSoundHandle(index), trackMask, pitch);
}
void QJX_SndHandleSetTrackPan(u32 index, u32 trackMask, int pan) {
  QVS_SndPlayerSetTrackPan(QJX_GetSoundHandle(index), trackMask, pan);
}
void QJX_SndHandleSetTempoRatio(u32 index, int ratio) { QVS_SndPlayerSetTempoRatio(QJX_GetSoundHandle(index), ratio); }

void sub_0200592C(u16 seq, u32 trackMask, int pitch) { QJX_SndHandleSetTrackPitch(HandleOfSeq(seq), trackMask, pitch); }
void sub_02005944(u32 player, u32 trackMask, int pitch) {
  QJX_SndHandleSetTrackPitch(QJX_GetSndHandleByPlayerNo(player), trackMask, pitch);
}

// Takes a player number, not a handle index like its neighbours, and passes it on unmapped.
void QJX_SndHandleSetPlayerVolume(u32 player, int volume) { QVS_SndPlayerSetPlayerVolume((int)player, volume); }

void sub_02005448(u16 seq) { Sound_ApplyHandleVolume(seq, HandleOfSeq(seq)); }

// Changes the volume only while sub_020378CC returns true, and then to a fifth of the base. Cries
// and the chorus count from 127, giving 127 / 5 = 25; a sequence with volume 100 gets 20. Without
// parameters for the sequence the handle is left as it is.
void Sound_ApplyHandleVolume(u16 seq, u32 index) {
  int base;
  if (index == SOUND_HANDLE_CRY || index == SOUND_HANDLE_CHORUS) {
    base = CRY_VOLUME;
  } else {
    const QVS_SndArcSeqParam *p = QVS_SndArcGetSeqParam(seq);
    if (!p) return;
    base = p->volume;
  }
  if (sub_020378CC()) QJX_SndHandleSetInitialVolume(index, base / (int)VOICE_CHAT_DIVISOR);
}

// ---------------------------------------------------------------- global

void Sound_SetMasterVolume(int volume) { QVS_SndSetMasterVolume(volume); }

BOOL QJX_SndSetMonoFlag(u32 flag) {
  QVS_SndSetMonoFlag(flag != 0);
  // The flag is kept as passed in, whereas the library receives it reduced to true or false.
  sSoundSysFlags.monoFlag = flag;
  return TRUE;
}

void QJX_SndSetAllocatableChannelForBGMPlayer(u32 mask) { QVS_SndPlayerSetAllocatableChannel(SOUND_PLAYER_BGM, mask); }

void sub_02005AF8(u32 full) {
  if (full) {
    // The mask 0x3FFF covers channels 0 to 13 and so leaves 14 and 15 to the wave-out functions
    // below.
    QJX_SndSetAllocatableChannelForBGMPlayer(FULL_BGM_CHANNELS);
  } else {
    QJX_SndSetAllocatableChannelForBGMPlayer(SOUND_REDUCED_CHANNELS);
    // Zero frames, so the reverb is not faded out over time.
    Sound_StopReverb(0);
  }
}

void Sound_StopReverb(int frames) { QVS_SndCaptureStopReverb(frames); }

// Sets the limit on three fixed handles, whatever started last. Sound_StartSeq calls it after the
// start so that a sequence newly placed on one of them is covered too.
void YVSounds_SetAllocatableChannels(void) {
  for (u32 h : {SOUND_HANDLE_FIELD, SOUND_HANDLE_BGM, SOUND_HANDLE_FANFARE})
    QVS_SndPlayerSetTrackAllocatableChannel(QJX_GetSoundHandle(h), RETRO_TRACKS, SOUND_REDUCED_CHANNELS);
}

// Starts the sequence, or its retro counterpart when allowRetro is exactly 1 and retro mode is on.
// The result is that of the start alone.
BOOL Sound_StartSeq(u32 index, int player, int bank, int playerPriority, u16 seq, u32 allowRetro) {
  int played = seq;
  if (allowRetro == 1 && sSoundWork.retroMusicMode) {
    const u16 retro = YVSounds_GetYVSeqNoByVQHSeqNo(seq);
    // The same number coming back means there is no counterpart, and the sequence plays with the
    // caller's player and bank.
    if (retro != seq) {
      // A player of -1 leaves the choice to the sequence. It is resolved here from the retro one
      // because the next line has to know whether that is the BGM player.
      if (player == -1) player = QJX_GetPlayerNoBySeq(retro);
      if (player == (int)SOUND_PLAYER_BGM) QJX_Snd_LoadSeqEx(retro, QVS_SND_ARC_LOAD_SEQ);
      // Replaces the bank the caller asked for, since the sequence is no longer the one that bank
      // was meant for.
      bank = SOUND_BANK_RETRO;
      played = retro;
    }
  }
  const BOOL started = QVS_SndArcPlayerStartSeqEx(QJX_GetSoundHandle(index), player, bank, playerPriority, played);
  YVSounds_SetAllocatableChannels();
  return started;
}

// ---------------------------------------------------------------- wave-out channels

// The in-use flag of channel 14 or 15; null (after the assertion) for another.
static u8 *WaveOutInUse(u32 channel) {
  if (channel == SOUND_WAVEOUT_FIRST) return &sSoundWork.waveOut14InUse;
  if (channel == SOUND_WAVEOUT_FIRST + 1) return &sSoundWork.waveOut15InUse;
  QJX_AssertFail();
  return nullptr;
}

// Allocating a channel twice asserts but returns TRUE and keeps the first handle, so a single free
// releases it. The flag is set only after the library has given a handle; on failure the channel
// stays free.
BOOL Sound_AllocWaveOutChannel(u32 channel) {
  u8 *inUse = WaveOutInUse(channel);
  if (!inUse) return FALSE;
  if (*inUse) {
    QJX_AssertFail();
    return TRUE;
  }
  QVS_SndWaveOutHandle h = QVS_SndWaveOutAllocChannel((int)channel);
  if (!h) return FALSE;
  sSoundWork.waveOutChannels[channel - SOUND_WAVEOUT_FIRST] = h;
  *inUse = 1;
  return TRUE;
}

// Freeing a channel that is not in use asserts and changes nothing. The library gets the handle
// before it is cleared; clearing it makes HandleInUse return null from then on.
void Sound_FreeWaveOutChannel(u32 channel) {
  u8 *inUse = WaveOutInUse(channel);
  if (!inUse) return;
  if (!*inUse) {
    QJX_AssertFail();
    return;
  }
  QVS_SndWaveOutHandle *h = &sSoundWork.waveOutChannels[channel - SOUND_WAVEOUT_FIRST];
  QVS_SndWaveOutFreeChannel(*h);
  *h = nullptr;
  *inUse = 0;
}

QVS_SndWaveOutHandle *Sound_GetWaveOutHandle(u32 channel) {
  u8 *inUse = WaveOutInUse(channel);
  if (!inUse) return nullptr;
  // Asserts for a free channel but still returns the address of its entry, which then holds null.
  // Callers have to test the handle itself as well as the pointer.
  if (!*inUse) QJX_AssertFail();
  return &sSoundWork.waveOutChannels[channel - SOUND_WAVEOUT_FIRST];
}

// The channel's handle when it is allocated, else null.
static QVS_SndWaveOutHandle HandleInUse(u32 channel) {
  // A free channel asserts in this call. The functions below that go through here then do nothing,
  // and Sound_IsWaveOutPlaying returns FALSE.
  QVS_SndWaveOutHandle *h = Sound_GetWaveOutHandle(channel);
  return h ? *h : nullptr;
}

// The channel number must name the same channel as the handle in the parameters, because it
// decides what is freed on failure.
BOOL Sound_StartWaveOut(SoundWaveOutParams *p, u32 channel) {
  const BOOL started = p->channel && *p->channel &&
                       QVS_SndWaveOutStart(*p->channel, p->format, p->data, p->loop, p->loopStart, p->sampleCount,
                                           p->sampleRate, p->volume, p->speed, p->pan);
  // After a failed start the channel is gone, and the caller must allocate it again before another
  // try.
  if (!started) Sound_FreeWaveOutChannel(channel);
  return started;
}

void Sound_StopWaveOut(u32 channel) {
  if (QVS_SndWaveOutHandle h = HandleInUse(channel)) QVS_SndWaveOutStop(h);
}

BOOL Sound_IsWaveOutPlaying(u32 channel) {
  QVS_SndWaveOutHandle h = HandleInUse(channel);
  return h ? QVS_SndWaveOutIsPlaying(h) : FALSE;
}

void Sound_SetWaveOutPan(u32 channel, int pan) {
  // Only the upper end is limited: 200 becomes 127, while a negative pan is passed on as it is.
  if (QVS_SndWaveOutHandle h = HandleInUse(channel)) QVS_SndWaveOutSetPan(h, std::min(pan, (int)VOLUME_MAX));
}

void Sound_SetWaveOutSpeed(u32 channel, int speed) {
  if (QVS_SndWaveOutHandle h = HandleInUse(channel)) QVS_SndWaveOutSetSpeed(h, speed);
}

void Sound_SetWaveOutVolume(u32 channel, int volume) {
  // The same fifth as in Sound_ApplyHandleVolume, rounded toward zero: 100 becomes 20 and 4
  // becomes 0.
  if (sub_020378CC()) volume /= (int)VOICE_CHAT_DIVISOR;
  if (QVS_SndWaveOutHandle h = HandleInUse(channel)) QVS_SndWaveOutSetVolume(h, volume);
}

// ---------------------------------------------------------------- per frame

void DoSoundUpdateFrame(void) {
  SoundWork *w = &sSoundWork;
  // While a fanfare plays, the fade timer and the callback stand still, so a fade picks up
  // afterwards where it stopped.
  if (!QJX_SndIsFanfarePlaying()) {
    // Compared as signed, so a value with the top bit set is not counted down.
    if ((s32)w->fadeTimer > 0) w->fadeTimer--;
    QJX_SndCallback();
  }
  QVS_SndUpdateDriverInfo();
  TislouthSoundMain();
  for (u32 slot = 0; slot < 2; slot++) {
    // A delay of 0 marks an empty slot.
    if (w->delayedCryDelay[slot] == 0) continue;
    // A delay of 3 plays the cry on the third update. The slot already reads as empty when
    // PlayCryEx is called.
    if (--w->delayedCryDelay[slot] == 0)
      PlayCryEx(w->delayedCryType[slot], w->delayedCrySpecies[slot], (int)w->delayedCryPan[slot],
                (int)w->delayedCryVolume[slot], w->delayedCryHeapId[slot], 0);
  }
  // Advances only while odd, and steps of 2 keep it odd: from 1 it takes 91 updates to reach 183,
  // where it stops. An even count, such as 0, does not move.
  if ((w->micCounter & 1) && w->micCounter <= MIC_WARM_UP_DONE) w->micCounter += MIC_WARM_UP_STEP;
  // Runs last so that cries started above are already in place for this frame's library update.
  QVS_SndMain();
}

} // namespace QZ_NS
