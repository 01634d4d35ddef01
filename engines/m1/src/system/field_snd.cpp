// The field sound: music requests queued and served by fifteen states, the
// zone's music, and the ambience silenced while music is pushed.
#include "m1/field_snd.h"

#include <cstring>

#include "host/asset.h"
#include "qvssnd/qvssnd.h"
#include "base/machine_mem.h"

#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/iss.h"
#include "m1/qjl_net.h"
#include "m1/snd.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Carries out field music requests one after another and keeps looping ambience in step with them.
// FieldSnd_SendRequest puts a permitted request in a ring queue. FieldSnd_Update moves at most one
// into command, lets Control choose a state for it, and lets Exec advance that state as fades and
// loads complete. currentBGM, nextBGM and loadingBGM hold the track playing, wanted and being
// loaded, while one pushed track can wait aside. The functions near the end choose a track from
// zone, season, flags and player state, and send it as a request.
enum : u32 {
  // Marks an ambience slot with no sound to restart.
  NO_AMBIENCE = 0xFFFF,
  // Same number as NO_AMBIENCE but kept in the volume field, where it means that the sound was
  // started without a volume of its own.
  PLAIN_VOLUME = 0xFFFF,
  // One bit of ambienceStopFlags. Ambience stays silent until the last set bit is cleared, so
  // separate reasons can overlap.
  STOP_PUSH = 1,
  ZONE_FADE = 60,
  EX_STATE_FADE_OUT = 30,
  NET_LOADING = 2,
  DUCK_FRAMES = 6,
  DUCK_VOLUME = 64,
  FULL_VOLUME = 127,
  CYCLING_BGM = 1012,
  SURFING_BGM = 1013,
  DEFAULT_EYE_BGM = 1114,
  TRAINER_LIST_END = 105,
  EX_STATE_CYCLING = 1,
  EX_STATE_SURFING = 2,
};

// Replaces the music of one zone while its event flag is set; the first matching row wins.
struct ZoneBGMOverride {
  u16 flag, zone;
  u32 bgm;
};
struct TrainerClassBGM {
  u16 trainerClass, bgm;
};

// Indexed by state, then command; nonzero lets the command be taken from the queue in that state.
QZ_MACHDATA static u8 sStatePermits[FIELD_SND_STATES][FIELD_SND_COMMANDS];
QZ_ASSET(QZ_GAME_CODE, "field_snd_sStatePermits", sStatePermits, "u8")
QZ_MACHDATA static u8 FIELD_SND_COMMAND_ALLOWS_SUCCESSOR[FIELD_SND_COMMANDS][FIELD_SND_COMMANDS];
QZ_ASSET(QZ_GAME_CODE, "field_snd_FIELD_SND_COMMAND_ALLOWS_SUCCESSOR", FIELD_SND_COMMAND_ALLOWS_SUCCESSOR, "u8")
QZ_MACHDATA static u16 sSongList[FIELD_SND_SONG_LIST];
QZ_ASSET(QZ_GAME_CODE, "field_snd_sSongList", sSongList, "u16")
QZ_MACHDATA static ZoneBGMOverride sZoneBGMOverrides[FIELD_SND_ZONE_OVERRIDES];
QZ_ASSET(QZ_GAME_CODE, "field_snd_sZoneBGMOverrides", sZoneBGMOverrides, "u16*2,u32")
QZ_MACHDATA static TrainerClassBGM sTrainerClassBGMs[FIELD_SND_TRAINER_BGMS];
QZ_ASSET(QZ_GAME_CODE, "field_snd_sTrainerClassBGMs", sTrainerClassBGMs, "u16*2")

static BOOL Known(s32 command) { return command > FSND_CMD_NONE && command < (s32)FIELD_SND_COMMANDS; }

// Bounds are tested before the table is read. FSND_CMD_NONE is refused, so an empty queue slot is
// not taken as a command.
static BOOL StatePermits(s32 state, s32 command) {
  return state >= 0 && state < (s32)FIELD_SND_STATES && Known(command) && sStatePermits[state][command];
}

// Asks whether a command may be queued right behind another one, whatever the state is.
static BOOL MayFollow(s32 last, s32 command) {
  return Known(last) && Known(command) && FIELD_SND_COMMAND_ALLOWS_SUCCESSOR[last][command];
}

// ---- life cycle

void FieldSnd_Reset(FieldSnd *fsnd, GameData *gd) {
  // fader and ringtone are left alone, so FieldSnd_Release can reuse the object without making
  // them again.
  fsnd->gameData = gd;
  fsnd->state = FSND_STATE_INIT;
  fsnd->command = FSND_CMD_NONE;
  fsnd->currentBGM = fsnd->nextBGM = fsnd->loadingBGM = 0;
  fsnd->loadStep = 0;
  fsnd->fadeInFrames = fsnd->fadeOutFrames = 0;
  fsnd->pushDepth = 0;
  fsnd->pushedBGM = 0;
  // Zeroed slots must read as empty, so FSND_CMD_NONE has to be 0; clearing a served slot depends
  // on this too.
  std::memset(fsnd->queue, 0, sizeof fsnd->queue);
  fsnd->queueHead = fsnd->queueTail = 0;
  // Zero is not the empty marker here, so the slots need an explicit value.
  for (u16 &seq : fsnd->ambienceSeq) seq = NO_AMBIENCE;
  fsnd->ambienceStopFlags = 0;
}

FieldSnd *FieldSnd_Create(GameData *gd, HeapID heap) {
  auto *fsnd = (FieldSnd *)QJL_HeapAllocate(heap, sizeof(FieldSnd), TRUE, __FILE_NAME__, __LINE__);
  FieldSnd_Reset(fsnd, gd);
  // The ringtone system is given the fader, so the fader is made first and freed last.
  fsnd->fader = PlayerVolumeFader_Create(heap, 0);
  fsnd->ringtone = RingtoneSys_Create(heap, fsnd->fader);
  // This hook is global, not tied to one object: the latest creation sets it, and FieldSnd_Free
  // removes it.
  QJL_SndSetSeqVerifyCallback(FieldSnd_CanPlaySeqWhileLoading);
  return fsnd;
}

void FieldSnd_Free(FieldSnd *fsnd) {
  if (!fsnd) return;
  QJL_SndSetSeqVerifyCallback(nullptr);
  RingtoneSys_Free(fsnd->ringtone);
  PlayerVolumeFader_Free(fsnd->fader);
  QJL_HeapFree(fsnd);
}

// ---- requests

static u32 Before(u32 index) { return (index + FIELD_SND_QUEUE - 1) % FIELD_SND_QUEUE; }

// Checks against the newest work ahead: the request just before the tail, else the running
// command, else the state alone. With the tail at 0, the slot before it is the last one in the
// ring.
BOOL FieldSnd_IsCommandSuccessionPermitted(FieldSnd *fsnd, s32 command) {
  s32 last = fsnd->queue[Before(fsnd->queueTail)].command;
  if (last == FSND_CMD_NONE) {
    if (fsnd->command == FSND_CMD_NONE) return StatePermits(fsnd->state, command);
    last = fsnd->command;
  }
  return MayFollow(last, command);
}

// A refused request is dropped without notice, whether the order is not permitted or the ring is
// full, so callers cannot tell from here.
void FieldSnd_SendRequest(FieldSnd *fsnd, s32 command, s32 bgm, u16 valueA, u16 valueB) {
  if (!fsnd || !FieldSnd_IsCommandSuccessionPermitted(fsnd, command)) return;
  FieldSndRequest &slot = fsnd->queue[fsnd->queueTail];
  // Head and tail are equal both when the ring is empty and when it is full; a tail slot still in
  // use means full.
  if (slot.command != FSND_CMD_NONE) return;
  slot = {command, bgm, valueA, valueB};
  fsnd->queueTail = (u8)((fsnd->queueTail + 1) % FIELD_SND_QUEUE);
}

// valueA is the fade-out length and valueB the fade-in length. Fields a command does not use keep
// their values, so a push taken during a change does not lose the wanted track.
static void SetCommand(FieldSnd *fsnd, const FieldSndRequest &r) {
  if (!StatePermits(fsnd->state, r.command)) return;
  fsnd->command = r.command;
  switch (r.command) {
    case FSND_CMD_FADE_IN:
      fsnd->fadeInFrames = r.valueB;
      break;
    case FSND_CMD_FADE_OUT:
    case FSND_CMD_PUSH:
      fsnd->fadeOutFrames = r.valueA;
      break;
    case FSND_CMD_POP:
      fsnd->fadeInFrames = r.valueB;
      fsnd->fadeOutFrames = r.valueA;
      break;
    case FSND_CMD_CHANGE:
      fsnd->nextBGM = r.bgm;
      fsnd->fadeInFrames = r.valueB;
      fsnd->fadeOutFrames = r.valueA;
      break;
    case FSND_CMD_PREPARE:
      fsnd->nextBGM = r.bgm;
      fsnd->fadeOutFrames = r.valueA;
      break;
    case FSND_CMD_PLAY:
      fsnd->nextBGM = r.bgm;
      break;
    default:
      break;
  }
}

static void UpdateCommand(FieldSnd *fsnd) {
  FieldSndRequest &head = fsnd->queue[fsnd->queueHead];
  // A request the state cannot take yet stays at the head and holds back those behind it, which
  // keeps them in order.
  if (!StatePermits(fsnd->state, head.command)) return;
  SetCommand(fsnd, head);
  head = {};
  fsnd->queueHead = (u8)((fsnd->queueHead + 1) % FIELD_SND_QUEUE);
}

// ---- command steps

static void CmdFadeIn(FieldSnd *fsnd) {
  if (!fsnd->currentBGM) return;
  QJL_SndBGMFadeIn(fsnd->fadeInFrames);
  // A prepared track waits paused in FSND_STATE_IDLE, so fading in must also release the pause.
  QJL_SndBGMSetPaused(FALSE);
}

static void CmdFadeOut(FieldSnd *fsnd) {
  if (fsnd->currentBGM) QJL_SndBGMFadeOut(fsnd->fadeOutFrames);
}

static void CmdPlay(FieldSnd *fsnd) {
  if (!fsnd->nextBGM) return;
  QJL_SndBGMPlay((u16)fsnd->nextBGM, 0xFFFF);
  fsnd->currentBGM = fsnd->nextBGM;
  // Both must be cleared, because FieldSnd_GetNowBGM prefers them to currentBGM.
  fsnd->nextBGM = fsnd->loadingBGM = 0;
}

// Clears nextBGM, so a wanted track must have been moved to currentBGM or loadingBGM before this
// runs.
static void FinishCommand(FieldSnd *fsnd) {
  if (fsnd->command == FSND_CMD_NONE) return;
  fsnd->command = FSND_CMD_NONE;
  fsnd->nextBGM = 0;
  fsnd->fadeInFrames = fsnd->fadeOutFrames = 0;
}

// Sets the current track aside, one deep: with no music or a track already held, nothing happens.
// currentBGM becomes 0 so that the next request does not take the held track for one still
// playing.
void FieldSnd_BGMPush(FieldSnd *fsnd) {
  if (!fsnd->currentBGM || fsnd->pushDepth != 0) return;
  FieldSnd_StopAmbienceAll(fsnd, STOP_PUSH);
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  fsnd->pushedBGM = fsnd->currentBGM;
  fsnd->pushDepth = 1;
  fsnd->currentBGM = 0;
}

// Undoes the push in the sound library, releases its pause and restores the track number. Looping
// ambience comes back unless another stop flag still holds it.
void FieldSnd_BGMPop(FieldSnd *fsnd) {
  if (fsnd->pushDepth <= 0) return;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  fsnd->pushDepth--;
  fsnd->currentBGM = fsnd->pushedBGM;
  if (fsnd->pushDepth == 0) FieldSnd_ResumeAmbience(fsnd, STOP_PUSH);
}

// The net layer is told around every step of a background load.
static BOOL ChangeOut(FieldSnd *fsnd) {
  if (!fsnd->nextBGM) return FALSE;
  // The load call works on a signed step, so the stored value is copied out and written back after
  // each call.
  s32 step = (s32)fsnd->loadStep;
  QJL_SndBGMLoadStep((u16)fsnd->nextBGM, &step, TRUE);
  fsnd->loadStep = (u32)step;
  // Moving the number out of nextBGM leaves room for a newer request: if 20 is asked for while 10
  // loads, loadingBGM stays 10 and nextBGM becomes 20.
  fsnd->loadingBGM = fsnd->nextBGM;
  fsnd->nextBGM = 0;
  fsnd->currentBGM = 0;
  QJL_NetHoldScan(NET_LOADING);
  return TRUE;
}

// Advances the load by one step per call and gives FALSE until the sound library reports that the
// track has started; just then does it count as current.
static BOOL ChangeIn(FieldSnd *fsnd) {
  s32 step = (s32)fsnd->loadStep;
  const BOOL started = QJL_SndBGMLoadStep((u16)fsnd->loadingBGM, &step, FALSE);
  fsnd->loadStep = (u32)step;
  QJL_NetHoldScan(NET_LOADING);
  if (!started) return FALSE;
  fsnd->currentBGM = fsnd->loadingBGM;
  fsnd->loadingBGM = 0;
  return TRUE;
}

// ---- the machine

static BOOL Fading() { return QJL_SndBGMIsFading(); }
static BOOL EventsPaused(FieldSnd *fsnd) { return GameData_CheckEventsPaused(fsnd->gameData); }
// A repeat of the track already current does not count as newer.
static BOOL NewerNext(FieldSnd *fsnd) { return fsnd->nextBGM && fsnd->nextBGM != fsnd->currentBGM; }

static void PlayAndFinish(FieldSnd *fsnd) {
  // Playing must come before FinishCommand, which would wipe nextBGM.
  CmdPlay(fsnd);
  fsnd->state = FSND_STATE_PLAYING;
  FinishCommand(fsnd);
}

// Starts a command by choosing its state and any fade. The command stays set while it runs, but
// the new state has no branch for it here, so the next update does not start it again.
static void Control(FieldSnd *fsnd) {
  const s32 c = fsnd->command;
  switch (fsnd->state) {
    case FSND_STATE_INIT:
      // There is no fade-out first, unlike a pop from FSND_STATE_PLAYING: the held track is
      // restored and faded in at once.
      if (c == FSND_CMD_POP) {
        FieldSnd_BGMPop(fsnd);
        CmdFadeIn(fsnd);
        fsnd->state = FSND_STATE_POP_FINISH;
      } else if (c == FSND_CMD_CHANGE) {
        fsnd->state = FSND_STATE_CHANGE_OUT;
      } else if (c == FSND_CMD_PREPARE) {
        fsnd->state = FSND_STATE_PREPARE;
      } else if (c == FSND_CMD_PLAY) {
        PlayAndFinish(fsnd);
      }
      break;
    case FSND_STATE_PLAYING:
      switch (c) {
        case FSND_CMD_FADE_IN:
          FinishCommand(fsnd);
          break;
        case FSND_CMD_FADE_OUT:
          CmdFadeOut(fsnd);
          fsnd->state = FSND_STATE_FADE_OUT;
          break;
        case FSND_CMD_PUSH:
          CmdFadeOut(fsnd);
          fsnd->state = FSND_STATE_PUSH;
          break;
        case FSND_CMD_POP:
          CmdFadeOut(fsnd);
          fsnd->state = FSND_STATE_POP;
          break;
        case FSND_CMD_CHANGE:
        case FSND_CMD_PREPARE:
          // Asking for the track already playing ends the command and lets it play on without a
          // restart.
          if (fsnd->nextBGM == fsnd->currentBGM) {
            FinishCommand(fsnd);
          } else {
            CmdFadeOut(fsnd);
            fsnd->state = c == FSND_CMD_CHANGE ? FSND_STATE_CHANGE_OUT : FSND_STATE_PREPARE;
          }
          break;
        case FSND_CMD_PLAY:
          if (fsnd->nextBGM == fsnd->currentBGM) FinishCommand(fsnd);
          else PlayAndFinish(fsnd);
          break;
        default:
          break;
      }
      break;
    case FSND_STATE_IDLE:
      if (c == FSND_CMD_FADE_IN) {
        CmdFadeIn(fsnd);
        fsnd->state = FSND_STATE_FADE_IN;
      } else if (c == FSND_CMD_PLAY) {
        PlayAndFinish(fsnd);
      }
      break;
    case FSND_STATE_CHANGE_OUT:
      // A push cannot cut into a change. It is postponed until the new track has loaded, and that
      // track is then the one set aside.
      if (c == FSND_CMD_PUSH) fsnd->state = FSND_STATE_POSTPONED_PUSH;
      break;
    case FSND_STATE_CHANGE_IN:
      if (c == FSND_CMD_PUSH) fsnd->state = FSND_STATE_POSTPONED_PUSH_FINISH;
      break;
    default:
      break;
  }
}

// Polls without blocking: a state returns early while its fade or load is unfinished and is tried
// again on the next update.
static void Exec(FieldSnd *fsnd) {
  switch (fsnd->state) {
    case FSND_STATE_FADE_OUT:
    case FSND_STATE_FADE_IN:
    case FSND_STATE_POP_FINISH:
      if (Fading()) return;
      // A finished fade-out waits in FSND_STATE_IDLE for a fade-in or play; the two fade-in states
      // go on to FSND_STATE_PLAYING.
      fsnd->state = fsnd->state == FSND_STATE_FADE_OUT ? FSND_STATE_IDLE : FSND_STATE_PLAYING;
      FinishCommand(fsnd);
      break;
    case FSND_STATE_PUSH:
      if (Fading()) return;
      FieldSnd_BGMPush(fsnd);
      // Back in INIT, a play or change can start other music while the pushed track is held.
      fsnd->state = FSND_STATE_INIT;
      FinishCommand(fsnd);
      break;
    case FSND_STATE_POP:
      if (Fading()) return;
      FieldSnd_BGMPop(fsnd);
      CmdFadeIn(fsnd);
      // The command stays set until this fade-in ends, so FieldSnd_IsBusy remains TRUE although
      // the track is already restored.
      fsnd->state = FSND_STATE_POP_FINISH;
      break;
    case FSND_STATE_CHANGE_OUT:
    case FSND_STATE_POSTPONED_PUSH:
      // Loading also waits while events are paused, even if the fade is over.
      if (Fading() || EventsPaused(fsnd)) return;
      ChangeOut(fsnd);
      fsnd->state = fsnd->state == FSND_STATE_CHANGE_OUT ? FSND_STATE_CHANGE_IN : FSND_STATE_POSTPONED_PUSH_FINISH;
      break;
    case FSND_STATE_CHANGE_IN:
      if (!ChangeIn(fsnd)) return;
      if (NewerNext(fsnd)) {
        // A newer track was asked for during the load. This one has not been faded in, so it is
        // stopped at once and the next load begins.
        QJL_SndBGMStopImmediate();
        fsnd->state = FSND_STATE_CHANGE_OUT;
      } else {
        CmdFadeIn(fsnd);
        fsnd->state = FSND_STATE_CHANGE_FINISH;
      }
      break;
    case FSND_STATE_CHANGE_FINISH:
      if (Fading()) return;
      if (NewerNext(fsnd)) {
        // By now the track can be heard, so a newer request fades it out before loading.
        CmdFadeOut(fsnd);
        fsnd->state = FSND_STATE_CHANGE_OUT;
      } else {
        fsnd->state = FSND_STATE_PLAYING;
        FinishCommand(fsnd);
      }
      break;
    case FSND_STATE_POSTPONED_PUSH_FINISH:
      if (!ChangeIn(fsnd)) return;
      // ChangeIn has just made the loaded track current, so a later pop returns to it and not to
      // the one before the change.
      FieldSnd_BGMPush(fsnd);
      fsnd->state = FSND_STATE_INIT;
      FinishCommand(fsnd);
      break;
    case FSND_STATE_PREPARE:
      if (!Fading()) fsnd->state = FSND_STATE_PREPARE_FINISH;
      break;
    case FSND_STATE_PREPARE_FINISH:
      CmdPlay(fsnd);
      // Pausing right after the start leaves the track ready and silent until a fade-in request
      // releases it.
      QJL_SndBGMSetPaused(TRUE);
      fsnd->state = FSND_STATE_IDLE;
      FinishCommand(fsnd);
      break;
    default:
      break;
  }
}

// Order matters: a request taken by UpdateCommand is given its state and first step within the
// same call.
void FieldSnd_Update(FieldSnd *fsnd) {
  if (!fsnd) return;
  UpdateCommand(fsnd);
  Control(fsnd);
  Exec(fsnd);
  RingtoneSys_Update(fsnd->ringtone);
  PlayerVolumeFader_Update(fsnd->fader);
}

// Undoes an outstanding push before stopping, so the sound library's stack does not keep a track
// that the reset forgets.
void FieldSnd_Release(FieldSnd *fsnd, GameData *gd) {
  while (fsnd->pushDepth > 0) FieldSnd_BGMPop(fsnd);
  QJL_SndBGMStopImmediate();
  FieldSnd_Reset(fsnd, gd);
}

// ---- queries

BOOL FieldSnd_HasQueuedCommand(FieldSnd *fsnd) { return fsnd->queue[fsnd->queueHead].command != FSND_CMD_NONE; }

// Covers waiting and running commands; a null object counts as idle. The field close event polls
// this.
BOOL FieldSnd_IsBusy(FieldSnd *fsnd) {
  return fsnd && (FieldSnd_HasQueuedCommand(fsnd) || fsnd->command != FSND_CMD_NONE);
}

// The load states CHANGE_IN and POSTPONED_PUSH_FINISH give FALSE; use FieldSnd_IsBusy to wait for
// a whole command.
BOOL FieldSnd_IsBGMChanging(FieldSnd *fsnd) {
  switch (fsnd->state) {
    case FSND_STATE_FADE_OUT:
    case FSND_STATE_FADE_IN:
    case FSND_STATE_PUSH:
    case FSND_STATE_POP:
    case FSND_STATE_POP_FINISH:
    case FSND_STATE_CHANGE_OUT:
    case FSND_STATE_CHANGE_FINISH:
    case FSND_STATE_POSTPONED_PUSH:
    case FSND_STATE_PREPARE:
      return TRUE;
    default:
      return FALSE;
  }
}

// Calls `fn` on each queued request, oldest first.
template <typename F> static void EachQueued(const FieldSnd *fsnd, F fn) {
  // The count limit is needed because a full ring has no empty slot to stop at.
  for (u32 n = 0, i = fsnd->queueHead; n < FIELD_SND_QUEUE && fsnd->queue[i].command != FSND_CMD_NONE;
       n++, i = (i + 1) % FIELD_SND_QUEUE)
    fn(fsnd->queue[i]);
}

u32 FieldSnd_GetCommandCountByID(FieldSnd *fsnd, s32 command) {
  u32 n = 0;
  EachQueued(fsnd, [&](const FieldSndRequest &r) { n += r.command == command; });
  return n;
}

// Done means the held track is back, not that its fade-in is over: FSND_STATE_POP_FINISH already
// gives TRUE.
BOOL FieldSnd_IsPopDone(FieldSnd *fsnd) {
  if (fsnd->command == FSND_CMD_POP && fsnd->state == FSND_STATE_POP) return FALSE;
  return FieldSnd_GetCommandCountByID(fsnd, FSND_CMD_POP) == 0;
}

// Gives the push depth expected once pending work is done. With pushDepth 0, a push still fading
// out and a pop in the queue, it is 0 + 0 - 1 + 1 = 0. A running command is counted just in the
// states before its push or pop has changed pushDepth.
s32 FieldSnd_BGMGetStackIndex(FieldSnd *fsnd) {
  s32 n = fsnd->pushDepth + (s32)FieldSnd_GetCommandCountByID(fsnd, FSND_CMD_PUSH) -
          (s32)FieldSnd_GetCommandCountByID(fsnd, FSND_CMD_POP);
  if (fsnd->command == FSND_CMD_PUSH &&
      (fsnd->state == FSND_STATE_PUSH || fsnd->state == FSND_STATE_POSTPONED_PUSH ||
       fsnd->state == FSND_STATE_POSTPONED_PUSH_FINISH))
    n++;
  if (fsnd->command == FSND_CMD_POP && fsnd->state == FSND_STATE_POP) n--;
  return n;
}

// The scratch stack holds the push stack's one entry: a second push before a
// pop is not kept, a pop with nothing held leaves the music as it is.
s32 FieldSnd_GetNowBGM(FieldSnd *fsnd) {
  // Replays the queue on local copies to find the track that will remain. With 10 playing and
  // push, play 20 and pop queued, 10 is held, 20 takes over and the pop brings back 10.
  s32 bgm = fsnd->currentBGM;
  if (fsnd->nextBGM) bgm = fsnd->nextBGM;
  if (fsnd->loadingBGM) bgm = fsnd->loadingBGM;
  s32 held = fsnd->pushedBGM;
  BOOL holding = fsnd->pushDepth > 0;
  EachQueued(fsnd, [&](const FieldSndRequest &r) {
    switch (r.command) {
      case FSND_CMD_PUSH:
        if (!holding) {
          held = bgm;
          holding = TRUE;
        }
        break;
      case FSND_CMD_POP:
        if (holding) {
          bgm = held;
          holding = FALSE;
        }
        break;
      case FSND_CMD_CHANGE:
      case FSND_CMD_PREPARE:
      case FSND_CMD_PLAY:
        bgm = r.bgm;
        break;
      default:
        break;
    }
  });
  return bgm;
}

s32 GameData_GetNowBGM(GameData *gd) { return FieldSnd_GetNowBGM((FieldSnd *)GameData_GetFieldSoundSystem(gd)); }

// ---- volume and ringtone

void FieldSnd_SetPlayerVolumeFade(FieldSnd *fsnd, u8 volume, u32 frames) {
  // frames is cut to eight bits, so 255 is the longest fade.
  PlayerVolumeFader_SetFade(fsnd->fader, volume, (u8)frames);
}

void FieldSnd_DuckVolume(FieldSnd *fsnd, ISS *iss) {
  if (iss) ISS3DSoundSys_ReqChangeMasterVolume(ISS_Get3DSoundSys(iss), 0);
  PlayerVolumeFader_SetFade(fsnd->fader, DUCK_VOLUME, DUCK_FRAMES);
}

// Returns to full volume, not to a level set earlier with FieldSnd_SetPlayerVolumeFade.
void FieldSnd_RestoreVolume(FieldSnd *fsnd, ISS *iss) {
  if (iss) ISS3DSoundSys_ReqChangeMasterVolume(ISS_Get3DSoundSys(iss), FULL_VOLUME);
  PlayerVolumeFader_SetFade(fsnd->fader, FULL_VOLUME, DUCK_FRAMES);
}

void FieldSnd_RingRingtone(FieldSnd *fsnd) { RingtoneSys_Ring(fsnd->ringtone); }
void FieldSnd_StopRingtone(FieldSnd *fsnd) { RingtoneSys_Stop(fsnd->ringtone); }

// ---- ambience

// A sound's ambience slot: its effect slot less one, -1 outside slots 1-2.
static s32 AmbienceSlot(u16 seq) {
  const u32 player = QJL_SndSeqGetPlayerIndex(seq);
  return player >= 1 && player <= FIELD_SND_AMBIENCE ? (s32)player - 1 : -1;
}

// Keeps what FieldSnd_ResumeAmbience needs to restart a loop; sounds outside the ambience players
// are ignored.
static void Remember(FieldSnd *fsnd, u16 seq, u16 volume) {
  const s32 i = AmbienceSlot(seq);
  if (i < 0) return;
  fsnd->ambienceSeq[i] = seq;
  fsnd->ambienceVolume[i] = volume;
}

void FieldSnd_PlayAmbience(FieldSnd *fsnd, u16 seq) {
  if (FieldAmbience_CheckSoundID(seq)) {
    // Remembered before the stop check, so a loop asked for during silence starts on resume, while
    // a one-shot ambience sound is dropped.
    if (FieldAmbience_IsLooped(seq)) Remember(fsnd, seq, PLAIN_VOLUME);
    if (fsnd->ambienceStopFlags) return;
  }
  QJL_SndSEPlay(seq);
}

void FieldSnd_PlayAmbienceEx(FieldSnd *fsnd, u16 seq, s32 volume) {
  if (!FieldAmbience_CheckSoundID(seq)) {
    QJL_SndSEPlay(seq);
    return;
  }
  if (FieldAmbience_IsLooped(seq)) Remember(fsnd, seq, (u16)volume);
  if (!fsnd->ambienceStopFlags) QJL_SndSEPlayEx(seq, volume);
}

void FieldSnd_SetAmbienceVolume(FieldSnd *fsnd, u16 seq, s32 volume) {
  for (u32 i = 0; i < FIELD_SND_AMBIENCE; i++) {
    if (fsnd->ambienceSeq[i] != seq) continue;
    QJL_SndPlayerSetVolume(i + 1, volume);
    // Stored as well, so a restart after silence uses the new volume.
    fsnd->ambienceVolume[i] = (u16)volume;
  }
}

// Forgets the sound just when it is the one remembered, but stops its player either way, which
// silences whatever is playing there.
void FieldSnd_StopAmbience(FieldSnd *fsnd, u16 seq) {
  const s32 i = AmbienceSlot(seq);
  if (i >= 0 && fsnd->ambienceSeq[i] == seq) {
    fsnd->ambienceSeq[i] = NO_AMBIENCE;
    fsnd->ambienceVolume[i] = PLAIN_VOLUME;
  }
  QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(seq));
}

void FieldSnd_StopAmbienceAll(FieldSnd *fsnd, s32 flags) {
  // Players are stopped for the first reason alone; further flags merely add their bit. The
  // remembered sounds stay for the resume.
  if (!fsnd->ambienceStopFlags)
    for (u32 i = 0; i < FIELD_SND_AMBIENCE; i++)
      if (fsnd->ambienceSeq[i] != NO_AMBIENCE) QJL_SndPlayerStop(i + 1);
  fsnd->ambienceStopFlags |= flags;
}

// FALSE means none of the given flags was set. TRUE can still leave silence: clearing 1 from 3
// leaves 2, so nothing restarts yet.
BOOL FieldSnd_ResumeAmbience(FieldSnd *fsnd, s32 flags) {
  if (!(fsnd->ambienceStopFlags & flags)) return FALSE;
  fsnd->ambienceStopFlags &= ~flags;
  if (fsnd->ambienceStopFlags) return TRUE;
  for (u32 i = 0; i < FIELD_SND_AMBIENCE; i++) {
    if (fsnd->ambienceSeq[i] == NO_AMBIENCE) continue;
    if (fsnd->ambienceVolume[i] == PLAIN_VOLUME) QJL_SndSEPlay(fsnd->ambienceSeq[i]);
    else QJL_SndSEPlayEx(fsnd->ambienceSeq[i], fsnd->ambienceVolume[i]);
  }
  return TRUE;
}

// ---- music choice

s32 GetZoneBGMOverrideID(GameData *gd, u32 zone) {
  for (const ZoneBGMOverride &row : sZoneBGMOverrides)
    if (row.zone == zone && EventWork_FlagGet(GameData_GetEventWork(gd), row.flag)) return (s32)row.bgm;
  // -1 stands for no override, and callers compare against it.
  return -1;
}

BOOL GameData_IsZoneBGMOverriden(GameData *gd, u32 zone) { return GetZoneBGMOverrideID(gd, zone) != -1; }

u16 GetRegularZoneBGMID(GameData *, u32 zone, u32 season) { return (u16)DecideZoneHeaderBGMID(zone, season); }

u32 GetPlayerLandSurfCycleState(GameData *gd) {
  return FieldPlayerState_GetExState(GameData_GetPlayerState(gd));
}

// Picks by zone alone and leaves out cycling and surfing, unlike GetMapBGMIDByPlayerState.
static s32 ZoneBGM(GameData *gd, u32 zone, u32 season) {
  const s32 o = GetZoneBGMOverrideID(gd, zone);
  return o != -1 ? o : GetRegularZoneBGMID(gd, zone, season);
}

// A zone override beats the cycling and surfing tracks, and those need the zone's permission;
// otherwise the regular track plays.
s32 GetMapBGMIDByPlayerState(GameData *gd, u32 zone, u32 season) {
  const s32 o = GetZoneBGMOverrideID(gd, zone);
  if (o != -1) return o;
  const u32 ex = GetPlayerLandSurfCycleState(gd);
  if (ex == EX_STATE_SURFING && GetZoneFlagsEnableCycleSurfBGM(zone)) return SURFING_BGM;
  if (ex == EX_STATE_CYCLING && GetZoneFlagsEnableCycleSurfBGM(zone)) return CYCLING_BGM;
  return GetRegularZoneBGMID(gd, zone, season);
}

s32 GetMapBGMIDByPlayerState2(GameData *gd, u32 zone, u32 season) { return GetMapBGMIDByPlayerState(gd, zone, season); }

// The list ends at class 105 or at its last registered row.
u16 GetTrainerClassEyeBGMID(u32 trainerClass) {
  for (const TrainerClassBGM &row : sTrainerClassBGMs) {
    // The end marker is tested before the match, so class 105 itself gets the default track.
    if (row.trainerClass == TRAINER_LIST_END) break;
    if (row.trainerClass == trainerClass) return row.bgm;
  }
  return DEFAULT_EYE_BGM;
}

void FieldSnd_ChangeZoneBGM(FieldSnd *fsnd, GameData *gd, u32 zone) {
  // While cycling, the zone's track fades in over 60 frames; otherwise it starts without a
  // fade-in.
  const u16 fadeIn = GetPlayerLandSurfCycleState(gd) == EX_STATE_CYCLING ? (u16)ZONE_FADE : (u16)0;
  FieldSnd_SendRequest(fsnd, FSND_CMD_CHANGE, ZoneBGM(gd, zone, GameData_GetSeason(gd)), ZONE_FADE, fadeIn);
}

// Leaves the track loaded but paused; FieldSnd_FadeInImmediate sends the request that makes it
// heard.
void FieldSnd_SetZoneBGM(FieldSnd *fsnd, GameData *gd, u32 zone, u32 season) {
  FieldSnd_SendRequest(fsnd, FSND_CMD_PREPARE, ZoneBGM(gd, zone, season), ZONE_FADE, 0);
}

void FieldSnd_FadeInImmediate(FieldSnd *fsnd, GameData *) { FieldSnd_SendRequest(fsnd, FSND_CMD_FADE_IN, 0, 0, 0); }

// Follows the player's cycling or surfing state and fades out in 30 frames, half the zone change's
// 60.
void FieldSnd_SetBGMOnPlayerExStateChange(FieldSnd *fsnd, GameData *gd, u32 zone) {
  FieldSnd_SendRequest(fsnd, FSND_CMD_CHANGE, GetMapBGMIDByPlayerState(gd, zone, GameData_GetSeason(gd)),
                       EX_STATE_FADE_OUT, 0);
}

// ---- what may start while the load thread runs

static BOOL InMemory(u32 file) { return QVS_SndArcGetFileAddress(file) != nullptr; }

static BOOL FieldSnd_IsSongListed(u16 seq) {
  for (u16 n : sSongList)
    if (n == seq) return TRUE;
  return FALSE;
}

// A sequence needs its own file, its bank and each wave archive the bank names. One missing piece
// gives FALSE.
static BOOL FieldSnd_IsSeqDataLoaded(u16 seq) {
  const QVS_SndArcSeqInfo *info = QVS_SndArcGetSeqInfo(seq);
  if (!info || !InMemory(info->fileId)) return FALSE;
  const QVS_SndArcBankInfo *bank = QVS_SndArcGetBankInfo(info->param.bankNo);
  if (!bank || !InMemory(bank->fileId)) return FALSE;
  for (u16 w : bank->waveArcNo) {
    // 0xFFFF is an unused wave archive slot and does not block playing.
    if (w == 0xFFFF) continue;
    const QVS_SndArcWaveArcInfo *wave = QVS_SndArcGetWaveArcInfo(w);
    // The file number is the low 24 bits of the word; the top byte is masked off before the
    // lookup.
    if (!wave || !InMemory(wave->word & 0xFFFFFF)) return FALSE;
  }
  return TRUE;
}

// Installed by FieldSnd_Create as the sound library's check. Being in memory is not enough: the
// sequence must also be on the song list.
BOOL FieldSnd_CanPlaySeqWhileLoading(u16 seq) { return FieldSnd_IsSongListed(seq) && FieldSnd_IsSeqDataLoaded(seq); }

} // namespace QZ_NS
