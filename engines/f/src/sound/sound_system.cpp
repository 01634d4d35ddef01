// The sound system: start-up of the sound library, microphone, heap and
// archive; the per-frame tick with the music state machine; the table of
// parameter ids through which the other sound units reach their fields.
#include "f/sound_system.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "host/asset.h"
#include "mic/mic.h"
#include "pm/pm.h"

namespace QZ_NS {

namespace {

// Holds all sound state in one static structure and drives it once a frame. Start-up clears that
// structure, builds the sound heap inside it, opens the archive and loads the group that stays
// resident. Other units then reach single fields through parameter ids, and load data onto a heap
// that is rewound to saved levels. The tick advances music fades and the change to the next piece
// unless a fanfare is active, then serves recorded and delayed cries, and runs the sound library
// last.
enum : u32 {
  PLAYER_CRY = 0,
  PLAYER_FIELD = 1,
  PLAYER_FANFARE = 2,
  PLAYER_BGM = 7,
  HANDLE_BGM = 7,
  HANDLE_SE_FALLBACK = 3,
  PERSISTENT_GROUP = 0,
  MIC_AMP_GAIN = 2,
  FADE_IN_VOLUME = 127,
};

} // namespace

QZ_MACHBSS static SoundSystem sSoundSystem;
// Kept outside the structure, so the memset in SoundSystem_Init does not reset it.
QZ_MACHBSS static u32 sSoundState;

QZ_MACHDATA static char sArcPath[SOUND_ARC_PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "sound_system_sArcPath", sArcPath, "u8")

SoundSystem *SoundSystem_Get(void) { return &sSoundSystem; }

// Returns the address of the field itself, so writes through it take effect directly and the
// caller must use the field's exact type. An unknown id asserts and gives null.
void *SoundSystem_GetParam(u32 id) {
  SoundSystem *s = &sSoundSystem;
  switch (id) {
    case SOUND_SYSTEM_PARAM_WAVEOUT_CH14: return &s->waveOutChannel[0];
    case SOUND_SYSTEM_PARAM_WAVEOUT_CH15: return &s->waveOutChannel[1];
    case SOUND_SYSTEM_PARAM_NEXT_BANK_INFO: return &s->nextBankInfo;
    case SOUND_SYSTEM_PARAM_CAPTURE_BUFFER: return s->captureBuffer;
    case SOUND_SYSTEM_PARAM_FILTER_WORK: return s->filterWork;
    case SOUND_SYSTEM_PARAM_BGM_FIXED: return &s->bgmFixed;
    case SOUND_SYSTEM_PARAM_DELAYED_CRY_SLOT: return &s->delayedCrySlot;
    case SOUND_SYSTEM_PARAM_FADE_COUNTER: return &s->fadeCounter;
    case SOUND_SYSTEM_PARAM_FOLLOW_UP_WAIT: return &s->followUpWait;
    case SOUND_SYSTEM_PARAM_NEXT_FADE_IN: return &s->nextFadeIn;
    case SOUND_SYSTEM_PARAM_CURRENT_BGM: return &s->currentBGM;
    case SOUND_SYSTEM_PARAM_NEXT_BGM: return &s->nextBGM;
    case SOUND_SYSTEM_PARAM_FIELD_PAUSED: return &s->fieldPaused;
    case SOUND_SYSTEM_PARAM_BGM_PAUSED: return &s->bgmPaused;
    case SOUND_SYSTEM_PARAM_FANFARE_DELAY: return &s->fanfareDelay;
    case SOUND_SYSTEM_PARAM_REVERSED_HELD: return &s->reversedHeld;
    case SOUND_SYSTEM_PARAM_CH14_ALLOCATED: return &s->ch14Allocated;
    case SOUND_SYSTEM_PARAM_CH15_ALLOCATED: return &s->ch15Allocated;
    case SOUND_SYSTEM_PARAM_ECHO_NEXT: return &s->echoNext;
    case SOUND_SYSTEM_PARAM_FIELD_BANK_STATE: return &s->fieldBankState;
    case SOUND_SYSTEM_PARAM_FILTER_SIZE: return &s->filterSize;
    case SOUND_SYSTEM_PARAM_SCENE: return &s->scene;
    case SOUND_SYSTEM_PARAM_SUB_SCENE: return &s->subScene;
    case SOUND_SYSTEM_PARAM_PARROT_PLAYING: return &s->parrotPlaying;
    case SOUND_SYSTEM_PARAM_PARROT_DEFAULT: return &s->parrotDefault;
    case SOUND_SYSTEM_PARAM_FIELD_BGM: return &s->fieldBGM;
    case SOUND_SYSTEM_PARAM_LAST_CRY_WAVE: return &s->lastCryWave;
    case SOUND_SYSTEM_PARAM_REVERSED_BUFFER: return &s->reversedBuffer;
    case SOUND_SYSTEM_PARAM_CRY_DURATION_TASK: return &s->cryDurationTask;
    case SOUND_SYSTEM_PARAM_SAVED_TISLOUTH_CRY: return &s->savedTislouthCry;
    case SOUND_SYSTEM_PARAM_TWO_CRIES: return &s->twoCries;
    case SOUND_SYSTEM_PARAM_PARROT_DISABLED: return &s->parrotDisabled;
    default: break;
  }
  // Level ids are consecutive: level 0's id plus 6 reaches heapLevels[6], where Sound_PlayFanfare
  // saves its level.
  if (id >= SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 && id < (u32)SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 + SOUND_HEAP_LEVELS)
    return &s->heapLevels[id - SOUND_SYSTEM_PARAM_HEAP_LEVEL_0];
  if (id >= SOUND_SYSTEM_PARAM_RESERVED && id < SOUND_SYSTEM_PARAM_RESERVED + 4u)
    return &s->reserved[id - SOUND_SYSTEM_PARAM_RESERVED];
  // Six consecutive ids describe each delayed cry. Offset 8 gives cry 8 / 6 = 1 and field 8 % 6 =
  // 2, its volume. The ids up to SOUND_SYSTEM_PARAM_TWO_CRIES must keep this spacing, or the index
  // would leave the array.
  if (id >= SOUND_SYSTEM_PARAM_DELAYED_CRY_0 && id < SOUND_SYSTEM_PARAM_TWO_CRIES) {
    DelayedCry *c = &s->delayedCries[(id - SOUND_SYSTEM_PARAM_DELAYED_CRY_0) / 6];
    switch ((id - SOUND_SYSTEM_PARAM_DELAYED_CRY_0) % 6) {
      case 0: return &c->type;
      case 1: return &c->pan;
      case 2: return &c->volume;
      case 3: return &c->heapId;
      case 4: return &c->species;
      default: return &c->delay;
    }
  }
  ErrorHandling_AssertFail();
  return nullptr;
}

void SoundSystem_SetState(u32 state) { sSoundState = state; }

QVS_SndHandle *SoundSystem_GetSoundHandle(u32 index) {
  if (index >= SOUND_HANDLES) {
    ErrorHandling_AssertFail();
    // A bad index ends up at handle 0, the field music's, so the result is never null.
    index = 0;
  }
  return &sSoundSystem.handles[index];
}

// Players 0 and 1 are crossed over to handles 1 and 0; the others keep their number. Handle 8,
// used for cry echoes, belongs to no player here and has to be named directly.
u32 SoundSystem_GetSoundHandleTypeFromPlayerID(u32 player) {
  switch (player) {
    case PLAYER_CRY: return 1;
    case PLAYER_FIELD: return 0;
    case PLAYER_FANFARE: return 2;
    case 3:
    case 4:
    case 5:
    case 6: return player;
    case PLAYER_BGM: return HANDLE_BGM;
    default: ErrorHandling_AssertFail(); return HANDLE_SE_FALLBACK;
  }
}

// Marks the current top of the heap; loading that level later drops what was loaded since. The
// level pointer may be null, and after a failure it receives -1.
s32 SoundSystem_SaveHeapState(s32 *level) {
  const s32 saved = QVS_SndHeapSaveState(sSoundSystem.heap);
  if (saved == -1) ErrorHandling_AssertFail();
  if (level) *level = saved;
  return saved;
}

void SoundSystem_LoadHeapState(s32 level) { QVS_SndHeapLoadState(sSoundSystem.heap, level); }

BOOL SoundSystem_LoadSoundGroup(u16 group) { return QVS_SndArcLoadGroup(group, sSoundSystem.heap); }
BOOL SoundSystem_LoadSequence(u16 sequence) { return QVS_SndArcLoadSeq(sequence, sSoundSystem.heap); }
BOOL SoundSystem_LoadSequenceEx(u16 sequence, u32 flags) {
  return QVS_SndArcLoadSeqEx(sequence, flags, sSoundSystem.heap);
}
BOOL SoundSystem_LoadWaveArc(u16 waveArc) { return QVS_SndArcLoadWaveArc(waveArc, sSoundSystem.heap); }
BOOL SoundSystem_LoadBank(u16 bank) { return QVS_SndArcLoadBank(bank, sSoundSystem.heap); }

static void SoundSystem_InitMic(void) {
  MIC_Init();
  PM_SetAmp(PM_AMP_ON);
  PM_SetAmpGain(MIC_AMP_GAIN);
}

static void SoundSystem_InitHeapStates(void) {
  // Starting values, so level 6 holds 7 until a real save replaces it. Levels 0 and 1 are replaced
  // during start-up.
  for (u32 i = 0; i < SOUND_HEAP_LEVELS; i++) sSoundSystem.heapLevels[i] = (s32)i + 1;
}

static void SoundSystem_InitSoundHandles(void) {
  for (QVS_SndHandle &h : sSoundSystem.handles) QVS_SndHandleInit(&h);
}

// Level 0 is saved before the resident group and level 1 after it, so going back to level 1 keeps
// the group while level 0 drops it too. It must follow SoundSystem_InitHeapStates, which would
// overwrite both.
static void SoundSystem_LoadPersistentGroup(void) {
  SoundSystem_SaveHeapState(&sSoundSystem.heapLevels[0]);
  SoundSystem_LoadSoundGroup(PERSISTENT_GROUP);
  SoundSystem_SaveHeapState(&sSoundSystem.heapLevels[1]);
}

// Keeps the savedCry pointer and not a copy, so the cry must outlive the sound system; options
// must not be null. An archive that can't be opened is reported and start-up goes on.
void SoundSystem_Init(TislouthCry *savedCry, Options *options) {
  QVS_SndInit();
  SoundSystem_InitMic();
  // Started again, the archive's file is opened anew.
  if (sSoundSystem.arc.fileOpen) FS_CloseFile(&sSoundSystem.arc.file);
  // Wipes the heap memory, handles and archive along with the rest, so their setup has to come
  // after this line.
  std::memset(&sSoundSystem, 0, sizeof sSoundSystem);
  SoundSystem_InitHeapStates();
  sSoundSystem.heap = QVS_SndHeapCreate(sSoundSystem.heapMemory, sizeof sSoundSystem.heapMemory);
  // A path that fills its field without a terminator names no archive.
  if (std::memchr(sArcPath, 0, sizeof sArcPath) == nullptr)
    std::fprintf(stderr, "sound: the sound archive's path has no end: no music or sound effects\n");
  else if (!QVS_SndArcInit(&sSoundSystem.arc, sArcPath, sSoundSystem.heap, FALSE))
    std::fprintf(stderr, "sound: can't read the sound archive \"%s\": no music or sound effects\n", sArcPath);
  QVS_SndArcPlayerSetup(sSoundSystem.heap);
  SoundSystem_InitSoundHandles();
  SoundSystem_LoadPersistentGroup();
  sSoundSystem.savedTislouthCry = savedCry;
  // The playback mode sits in bits 4 and 5 of the options: 0x25 gives 2.
  Sound_SetPlaybackMode((*options >> 4) & 3);
}

// The delay after the last note counts as part of the fanfare, so music changes stay on hold until
// it has run out.
static BOOL SoundSystem_IsFanfarePlaying(void) {
  return QVS_SndPlayerCountPlayingSeqByPlayerNo(PLAYER_FANFARE) != 0 || sSoundSystem.fanfareDelay != 0;
}

static void SoundSystem_StopBGM(void) {
  QVS_SndPlayerStopSeqByPlayerNo(PLAYER_BGM, 0);
  QVS_SndHandleReleaseSeq(SoundSystem_GetSoundHandle(HANDLE_BGM));
}

// Moves the music on by one step. The started state lasts a single tick, plain fades return to
// playing when their counter is 0, and the last two states switch to the next piece.
static void SoundSystem_UpdateState(void) {
  switch (sSoundState) {
    case SOUND_STATE_STARTED: sSoundState = SOUND_STATE_PLAYING; break;
    case SOUND_STATE_FADING_IN:
    case SOUND_STATE_FADING_OUT:
      if (sSoundSystem.fadeCounter == 0) sSoundState = SOUND_STATE_PLAYING;
      break;
    case SOUND_STATE_FADE_OUT_THEN_PLAY:
    case SOUND_STATE_FADE_OUT_THEN_FADE_IN:
      // The follow-up wait is not consulted until the fade counter is 0, so the pause between
      // pieces comes after the fade and not during it.
      if (sSoundSystem.fadeCounter != 0 || Sound_UpdateFollowUpWaitFrames() != 0) break;
      {
        // Copied first, so the fade-in test below still sees the old state if starting the music
        // sets a new one.
        const u32 state = sSoundState;
        SoundSystem_StopBGM();
        Sound_PlayBGM(sSoundSystem.nextBGM);
        if (state == SOUND_STATE_FADE_OUT_THEN_FADE_IN) Sound_FadeInBGM(FADE_IN_VOLUME, sSoundSystem.nextFadeIn, 0);
      }
      break;
    default: break;
  }
}

void SoundSystem_Tick(void) {
  SoundSystem *s = &sSoundSystem;
  if (!SoundSystem_IsFanfarePlaying()) {
    // Lowered before the state update, so a counter of 1 reaches 0 and ends its fade in the same
    // tick.
    if ((s32)s->fadeCounter > 0) s->fadeCounter--;
    SoundSystem_UpdateState();
  }
  Sound_UpdateTislouthCry();
  for (DelayedCry &c : s->delayedCries) {
    if (c.delay == 0) continue;
    // Arguments go by value, which matters because starting the cry can clear the slots, this one
    // included. Form 0 is right, as the species was already resolved when the cry was queued.
    // Unless two cries are allowed, a cry waiting in the other slot is dropped.
    if (--c.delay == 0) Sound_PlayVoskelCryEx(c.type, c.species, c.pan, c.volume, c.heapId, 0);
  }
  QVS_SndMain();
}

} // namespace QZ_NS
