// The field sound system: music requests queued and served by fifteen
// states, the zone's music, and the ambience silenced around pushed music.
#include "m2/field_snd.h"

#include <cstring>

#include "host/asset.h"
#include "qvssnd/qvssnd.h"
#include "base/machine_mem.h"

#include "m2/iss.h"
#include "m2/snd.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Music changes wait as requests in a ring buffer; an update takes at most one, Control turns it
// into a state, and Exec moves that state on as fades and loads end. currentBGM, nextBGM and
// loadingBGM hold the song playing, the one asked for and the one being loaded, while requestType
// stays set until Finish clears it. A push parks one song and silences the looped ambience, and a
// pop brings both back. The rest picks a zone's song, moves volumes, predicts where the queue will
// lead, and tells the sound library which sequences have their data in memory.
enum : u32 {
  NO_AMBIENCE = 0xFFFF,
  OWN_VOLUME = 0xFFFF,
  AMBIENCE_STOP_PUSH = 1,
  ZONE_FADE_FRAMES = 60,
  // A length in frames, unlike EX_STATE_CYCLING and EX_STATE_SURFING, which are compared with the
  // player's state.
  EX_STATE_FADE_OUT = 30,
  NET_SCAN_HOLD = 2,
  DUCK_FRAMES = 6,
  DUCK_VOLUME = 64,
  FESTIVAL_BGM = 1227,
  CYCLING_BGM = 1012,
  SURFING_BGM = 1013,
  EX_STATE_CYCLING = 1,
  EX_STATE_SURFING = 2,
};

// A row gives `zone` the song `bgm` while event flag `flag` is set. The first fitting row wins, so
// row order decides when two flags of one zone are set.
struct ZoneWorkBGM {
  u16 flag, zone;
  s32 bgm;
};

// Indexed by state, then request type. It is asked when a request is sent with nothing queued or
// in progress, and again when TakeRequest finds a request at the head.
QZ_MACHDATA static u8 FIELD_SND_STATE_ALLOWS_COMMAND[FIELD_SND_STATES][FIELD_SND_REQUEST_TYPES];
QZ_ASSET(QZ_GAME_CODE, "field_snd_FIELD_SND_STATE_ALLOWS_COMMAND", FIELD_SND_STATE_ALLOWS_COMMAND, "u8")
QZ_MACHDATA static u8 FIELD_SND_COMMAND_ALLOWS_SUCCESSOR[FIELD_SND_REQUEST_TYPES][FIELD_SND_REQUEST_TYPES];
QZ_ASSET(QZ_GAME_CODE, "field_snd_FIELD_SND_COMMAND_ALLOWS_SUCCESSOR", FIELD_SND_COMMAND_ALLOWS_SUCCESSOR, "u8")
QZ_MACHDATA static u16 song_list[FIELD_SND_SONG_LIST];
QZ_ASSET(QZ_GAME_CODE, "field_snd_song_list", song_list, "u16")
QZ_MACHDATA static ZoneWorkBGM ZONE_WK_BGM_MAP[FIELD_SND_ZONE_WK_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_snd_ZONE_WK_BGM_MAP", ZONE_WK_BGM_MAP, "u16*2,u32")
QZ_MACHDATA static u16 sRotadaBGMExcludedParentZones[2];
QZ_ASSET(QZ_GAME_CODE, "field_snd_sRotadaBGMExcludedParentZones", sRotadaBGMExcludedParentZones, "u16")
QZ_MACHDATA static u16 sRotadaBGMExcludedZones[6];
QZ_ASSET(QZ_GAME_CODE, "field_snd_sRotadaBGMExcludedZones", sRotadaBGMExcludedZones, "u16")

static BOOL ValidType(s32 type) { return type > FSND_REQ_NONE && type < (s32)FIELD_SND_REQUEST_TYPES; }

// The range checks guard the table index. FSND_REQ_NONE fails ValidType, so an empty request is
// refused in any state.
static BOOL StateAllows(u32 state, s32 type) {
  return state < FIELD_SND_STATES && ValidType(type) && FIELD_SND_STATE_ALLOWS_COMMAND[state][type];
}

// Judges a request by the one it will run after, since the state it will meet isn't known yet when
// it is sent.
static BOOL MayFollow(s32 previous, s32 type) {
  return ValidType(previous) && ValidType(type) && FIELD_SND_COMMAND_ALLOWS_SUCCESSOR[previous][type];
}

// Drops queued and active requests alike. ambienceVolume may keep old values, because an entry's
// volume is read only while its ambienceSeq is set, and Remember writes the two together.
static void Reset(FieldSnd *s) {
  s->state = FSND_STATE_INIT;
  s->currentBGM = s->nextBGM = s->loadingBGM = 0;
  s->loadStep = 0;
  s->fadeInFrames = s->fadeOutFrames = 0;
  s->requestType = FSND_REQ_NONE;
  s->pushDepth = 0;
  s->pushedBGM[0] = 0;
  std::memset(s->queue, 0, sizeof s->queue);
  s->queueHead = s->queueTail = 0;
  for (u16 &a : s->ambienceSeq) a = NO_AMBIENCE;
  s->ambienceStopBits = 0;
}

FieldSnd *FieldSnd_Create(GameData *data, HeapID heap) {
  auto *s = (FieldSnd *)QJL_HeapAlloc(heap, sizeof(FieldSnd), TRUE);
  s->gameData = data;
  Reset(s);
  for (u16 &v : s->ambienceVolume) v = OWN_VOLUME;
  s->fader = PlayerVolumeFader_Create(heap, 0);
  s->ringtone = RingtoneSys_Create(heap, s->fader);
  QJL_SndSetSeqVerifyCallback(FieldSnd_CanPlaySeqWhileLoading);
  return s;
}

// Accepts null. The callback is cleared before anything is freed, and the ringtone goes before the
// fader it was created with.
void FieldSnd_Free(FieldSnd *s) {
  if (!s) return;
  QJL_SndSetSeqVerifyCallback(nullptr);
  RingtoneSys_Free(s->ringtone);
  PlayerVolumeFader_Free(s->fader);
  QJL_HeapFree(s);
}

// ---- the queue

void FieldSnd_SendRequest(FieldSnd *s, s32 type, s32 bgm, u16 fadeOutFrames, u16 fadeInFrames) {
  // The newest queued request sits just before the tail. Adding FIELD_SND_QUEUE - 1 keeps the
  // index in range: a tail of 0 gives the last slot. Requests leave from the head, so if this slot
  // is empty the whole queue is.
  const FieldSndRequest &last = s->queue[(s->queueTail + FIELD_SND_QUEUE - 1) % FIELD_SND_QUEUE];
  BOOL allowed;
  if (last.type != FSND_REQ_NONE) allowed = MayFollow(last.type, type);
  else if (s->requestType != FSND_REQ_NONE) allowed = MayFollow((s32)s->requestType, type);
  else allowed = StateAllows(s->state, type);
  if (!allowed) return;
  FieldSndRequest &slot = s->queue[s->queueTail];
  // A tail slot still in use means the ring is full. The new request is then dropped silently, as
  // a disallowed one is above.
  if (slot.type != FSND_REQ_NONE) return;
  slot = {type, bgm, fadeOutFrames, fadeInFrames};
  s->queueTail = (u8)((s->queueTail + 1) % FIELD_SND_QUEUE);
}

static void TakeRequest(FieldSnd *s) {
  FieldSndRequest &r = s->queue[s->queueHead];
  // A head request that the state doesn't allow stays in place and holds back those behind it.
  if (r.type == FSND_REQ_NONE || !StateAllows(s->state, r.type)) return;
  // This can replace a request still in progress: a PUSH taken in CHANGE_OUT overwrites the
  // CHANGE, whose song stays in nextBGM.
  s->requestType = (u32)r.type;
  switch (r.type) {
  case FSND_REQ_FADE_IN:
    s->fadeInFrames = r.fadeInFrames;
    break;
  case FSND_REQ_FADE_OUT:
  case FSND_REQ_PUSH:
    s->fadeOutFrames = r.fadeOutFrames;
    break;
  case FSND_REQ_POP:
    s->fadeOutFrames = r.fadeOutFrames;
    s->fadeInFrames = r.fadeInFrames;
    break;
  case FSND_REQ_CHANGE:
    s->nextBGM = r.bgm;
    s->fadeOutFrames = r.fadeOutFrames;
    s->fadeInFrames = r.fadeInFrames;
    break;
  case FSND_REQ_PREPARE:
    s->nextBGM = r.bgm;
    s->fadeOutFrames = r.fadeOutFrames;
    break;
  case FSND_REQ_PLAY:
    s->nextBGM = (u16)r.bgm;
    break;
  default:
    break;
  }
  // SendRequest and EachQueued know a free slot by its empty type, so moving the head past it
  // would not be enough.
  r = {};
  s->queueHead = (u8)((s->queueHead + 1) % FIELD_SND_QUEUE);
}

// ---- building blocks

static void FadeOut(FieldSnd *s) {
  if (s->currentBGM) QJL_SndBGMFadeOut(s->fadeOutFrames);
}

// Also lifts the pause, which is how a song left paused by PREPARE_FINISH becomes audible.
static void FadeIn(FieldSnd *s) {
  if (!s->currentBGM) return;
  QJL_SndBGMFadeIn(s->fadeInFrames);
  QJL_SndBGMSetPaused(FALSE);
}

// Starts the song in one call, without the stepped load. Both pending fields are cleared so that
// FieldSnd_GetNowBGM falls through to currentBGM.
static void PlayNext(FieldSnd *s) {
  if (!s->nextBGM) return;
  QJL_SndBGMPlay((u16)s->nextBGM, 0xFFFF);
  s->currentBGM = s->nextBGM;
  s->nextBGM = s->loadingBGM = 0;
}

// A completed request must pass through here: Control reads requestType on each update, so one
// left set could be acted on again, and FieldSnd_IsBusy would stay true.
static void Finish(FieldSnd *s) {
  if (s->requestType == FSND_REQ_NONE) return;
  s->requestType = FSND_REQ_NONE;
  s->nextBGM = 0;
  s->fadeInFrames = s->fadeOutFrames = 0;
}

// Holds one song at most: with one already pushed, or none playing, nothing changes. currentBGM
// becomes 0 because the song now lives in pushedBGM, and FadeOut and FadeIn then do nothing.
void FieldSnd_BGMPush(FieldSnd *s) {
  if (!s->currentBGM || s->pushDepth >= 1) return;
  FieldSnd_StopAmbienceAll(s, AMBIENCE_STOP_PUSH);
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  s->pushedBGM[0] = s->currentBGM;
  s->pushDepth = 1;
  s->currentBGM = 0;
}

// Undoes FieldSnd_BGMPush: the song is popped, then unpaused, then the ambience returns. With
// nothing pushed, currentBGM stays as it is.
void FieldSnd_BGMPop(FieldSnd *s) {
  if (s->pushDepth != 1) return;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  s->pushDepth = 0;
  s->currentBGM = s->pushedBGM[0];
  FieldSnd_ResumeAmbience(s, AMBIENCE_STOP_PUSH);
}

// Begins the load, which ChangeIn continues from the step kept in loadStep. nextBGM is emptied so
// that a value found there after the load must come from a later request.
static void ChangeOut(FieldSnd *s) {
  if (!s->nextBGM) return;
  s32 step = (s32)s->loadStep;
  QJL_SndBGMLoadStep((u16)s->nextBGM, &step, TRUE);
  s->loadStep = (u32)step;
  s->loadingBGM = s->nextBGM;
  s->nextBGM = 0;
  s->currentBGM = 0;
  QJL_NetHoldScan(NET_SCAN_HOLD);
}

// One step of the load; true once the music started.
static BOOL ChangeIn(FieldSnd *s) {
  s32 step = (s32)s->loadStep;
  const BOOL started = QJL_SndBGMLoadStep((u16)s->loadingBGM, &step, FALSE);
  s->loadStep = (u32)step;
  QJL_NetHoldScan(NET_SCAN_HOLD);
  if (started) {
    s->currentBGM = s->loadingBGM;
    s->loadingBGM = 0;
  }
  return started;
}

static BOOL FadeDone(void) { return !QJL_SndBGMIsFading(); }
static BOOL EventsPaused(FieldSnd *s) { return GameData_CheckEventsPaused(s->gameData); }
static BOOL NewerNext(FieldSnd *s) { return s->nextBGM != 0 && s->nextBGM != s->currentBGM; }

// ---- the states

static void Control(FieldSnd *s) {
  // Turns the taken request into a state and starts its fade; waiting for the fade is left to
  // Exec. States without a case here ignore the request.
  const s32 r = (s32)s->requestType;
  switch (s->state) {
  case FSND_STATE_INIT:
    // INIT follows a reset or a push, so there is normally no song to fade out: POP restores the
    // pushed one at once, and CHANGE goes straight on to loading.
    if (r == FSND_REQ_POP) {
      FieldSnd_BGMPop(s);
      FadeIn(s);
      s->state = FSND_STATE_POP_FINISH;
    } else if (r == FSND_REQ_CHANGE) {
      s->state = FSND_STATE_CHANGE_OUT;
    } else if (r == FSND_REQ_PREPARE) {
      s->state = FSND_STATE_PREPARE;
    } else if (r == FSND_REQ_PLAY) {
      PlayNext(s);
      s->state = FSND_STATE_PLAYING;
      Finish(s);
    }
    break;
  case FSND_STATE_PLAYING:
    switch (r) {
    case FSND_REQ_FADE_OUT:
      FadeOut(s);
      s->state = FSND_STATE_FADE_OUT;
      break;
    case FSND_REQ_PUSH:
      FadeOut(s);
      s->state = FSND_STATE_PUSH;
      break;
    case FSND_REQ_POP:
      FadeOut(s);
      s->state = FSND_STATE_POP;
      break;
    case FSND_REQ_CHANGE:
      // A song already playing is left alone. If 1100 plays and CHANGE asks for 1100, the request
      // finishes here; for 1200 the old song fades and the state becomes CHANGE_OUT.
      if (s->nextBGM != s->currentBGM) {
        FadeOut(s);
        s->state = FSND_STATE_CHANGE_OUT;
      } else {
        Finish(s);
      }
      break;
    case FSND_REQ_FADE_IN:
      Finish(s);
      break;
    case FSND_REQ_PREPARE:
      if (s->nextBGM == s->currentBGM) {
        Finish(s);
      } else {
        FadeOut(s);
        s->state = FSND_STATE_PREPARE;
      }
      break;
    case FSND_REQ_PLAY:
      if (s->nextBGM != s->currentBGM) {
        PlayNext(s);
        s->state = FSND_STATE_PLAYING;
      }
      Finish(s);
      break;
    default:
      break;
    }
    break;
  case FSND_STATE_IDLE:
    if (r == FSND_REQ_FADE_IN) {
      FadeIn(s);
      s->state = FSND_STATE_FADE_IN;
    } else if (r == FSND_REQ_PLAY) {
      PlayNext(s);
      s->state = FSND_STATE_PLAYING;
      Finish(s);
    }
    break;
  case FSND_STATE_CHANGE_OUT:
    // The push waits for the change under way: the new song is loaded first, so that it, not the
    // old one, gets pushed.
    if (r == FSND_REQ_PUSH) s->state = FSND_STATE_POSTPONED_PUSH;
    break;
  case FSND_STATE_CHANGE_IN:
    if (r == FSND_REQ_PUSH) s->state = FSND_STATE_POSTPONED_PUSH_FINISH;
    break;
  default:
    break;
  }
}

static void Exec(FieldSnd *s) {
  switch (s->state) {
  case FSND_STATE_FADE_OUT:
    if (FadeDone()) {
      s->state = FSND_STATE_IDLE;
      Finish(s);
    }
    break;
  case FSND_STATE_FADE_IN:
    if (FadeDone()) {
      s->state = FSND_STATE_PLAYING;
      Finish(s);
    }
    break;
  case FSND_STATE_PUSH:
    if (FadeDone()) {
      FieldSnd_BGMPush(s);
      s->state = FSND_STATE_INIT;
      Finish(s);
    }
    break;
  case FSND_STATE_POP:
    if (FadeDone()) {
      FieldSnd_BGMPop(s);
      // Works on whatever currentBGM is after the pop. With nothing pushed, that is the song just
      // faded out, which comes back.
      FadeIn(s);
      s->state = FSND_STATE_POP_FINISH;
    }
    break;
  case FSND_STATE_POP_FINISH:
    if (FadeDone()) {
      s->state = FSND_STATE_PLAYING;
      Finish(s);
    }
    break;
  case FSND_STATE_CHANGE_OUT:
    if (FadeDone() && !EventsPaused(s)) {
      ChangeOut(s);
      s->state = FSND_STATE_CHANGE_IN;
    }
    break;
  case FSND_STATE_CHANGE_IN:
    if (ChangeIn(s)) {
      // A CHANGE taken during the load left its song in nextBGM. Say 1100 has just started: a
      // waiting 1200 stops it at once and returns to CHANGE_OUT, while a waiting 1100 needs no
      // second load and fades in.
      if (NewerNext(s)) {
        QJL_SndBGMStopImmediate();
        s->state = FSND_STATE_CHANGE_OUT;
      } else {
        FadeIn(s);
        s->state = FSND_STATE_CHANGE_FINISH;
      }
    }
    break;
  case FSND_STATE_CHANGE_FINISH:
    if (FadeDone()) {
      if (NewerNext(s)) {
        FadeOut(s);
        s->state = FSND_STATE_CHANGE_OUT;
      } else {
        s->state = FSND_STATE_PLAYING;
        Finish(s);
      }
    }
    break;
  case FSND_STATE_POSTPONED_PUSH:
    if (FadeDone() && !EventsPaused(s)) {
      ChangeOut(s);
      s->state = FSND_STATE_POSTPONED_PUSH_FINISH;
    }
    break;
  case FSND_STATE_POSTPONED_PUSH_FINISH:
    if (ChangeIn(s)) {
      FieldSnd_BGMPush(s);
      s->state = FSND_STATE_INIT;
      Finish(s);
    }
    break;
  case FSND_STATE_PREPARE:
    if (FadeDone()) s->state = FSND_STATE_PREPARE_FINISH;
    break;
  case FSND_STATE_PREPARE_FINISH:
    // The song is started and paused straight away, so IDLE holds it ready until a FADE_IN lifts
    // the pause.
    PlayNext(s);
    QJL_SndBGMSetPaused(TRUE);
    s->state = FSND_STATE_IDLE;
    Finish(s);
    break;
  default:
    break;
  }
}

// Accepts null. The order lets a request start its fade in the same update that takes it, and Exec
// already checks the new state then.
void FieldSnd_Update(FieldSnd *s) {
  if (!s) return;
  TakeRequest(s);
  Control(s);
  Exec(s);
  RingtoneSys_Update(s->ringtone);
  PlayerVolumeFader_Update(s->fader);
}

void FieldSnd_Release(FieldSnd *s, GameData *) {
  while (s->pushDepth > 0) FieldSnd_BGMPop(s);
  // The pushed song is popped before this stop. The loop above ends because the depth never
  // exceeds one, the only depth FieldSnd_BGMPop acts on.
  QJL_SndBGMStopImmediate();
  Reset(s);
}

// ---- queries

BOOL FieldSnd_IsBusy(FieldSnd *s) {
  // Both tests are needed: TakeRequest empties the slot as it sets requestType, so a running
  // request is no longer in the queue.
  return s && (s->queue[s->queueHead].type != FSND_REQ_NONE || s->requestType != FSND_REQ_NONE);
}

// Looks at the state alone, so a request still waiting in the queue doesn't count.
BOOL FieldSnd_IsBGMChanging(FieldSnd *s) {
  switch (s->state) {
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

// Calls `fn` on the queued requests, head first.
template <typename F> static void EachQueued(const FieldSnd *s, F fn) {
  // The count ends the walk when the queue is full and has no empty slot to stop at.
  for (u32 n = 0, i = s->queueHead; n < FIELD_SND_QUEUE && s->queue[i].type != FSND_REQ_NONE;
       n++, i = (i + 1) % FIELD_SND_QUEUE)
    fn(s->queue[i]);
}

BOOL FieldSnd_IsPopDone(FieldSnd *s) {
  // In POP_FINISH the pushed song is already back and only its fade-in remains, so that counts as
  // done.
  if (s->requestType == FSND_REQ_POP && s->state == FSND_STATE_POP) return FALSE;
  BOOL queued = FALSE;
  EachQueued(s, [&](const FieldSndRequest &r) { queued |= r.type == FSND_REQ_POP; });
  return !queued;
}

// Gives the depth once the waiting pushes and pops have run. A PUSH or POP in progress is counted
// only in states where pushDepth hasn't changed yet, or it would count twice. Depth 0 with PUSH
// and CHANGE queued gives 1; a POP behind them makes it 0.
s32 FieldSnd_BGMGetStackIndex(FieldSnd *s) {
  s32 n = s->pushDepth;
  EachQueued(s, [&](const FieldSndRequest &r) {
    if (r.type == FSND_REQ_PUSH) n++;
    if (r.type == FSND_REQ_POP) n--;
  });
  if (s->requestType == FSND_REQ_PUSH &&
      (s->state == FSND_STATE_PUSH || s->state == FSND_STATE_POSTPONED_PUSH ||
       s->state == FSND_STATE_POSTPONED_PUSH_FINISH))
    n++;
  if (s->requestType == FSND_REQ_POP && s->state == FSND_STATE_POP) n--;
  return n;
}

s32 FieldSnd_GetNowBGM(FieldSnd *s) {
  s32 bgm = s->loadingBGM ? s->loadingBGM : s->nextBGM ? s->nextBGM : s->currentBGM;
  s32 saved = 0;
  BOOL held = FALSE;
  // `held` plays the part of pushDepth while the queue is walked, so a second PUSH saves nothing.
  // With 1000 playing and PUSH, PLAY 1200, POP queued, `saved` takes 1000, `bgm` becomes 1200, and
  // POP returns it to 1000.
  if (s->pushDepth == 1) {
    saved = s->pushedBGM[0];
    held = TRUE;
  }
  EachQueued(s, [&](const FieldSndRequest &r) {
    switch (r.type) {
    case FSND_REQ_PUSH:
      if (!held) {
        saved = bgm;
        held = TRUE;
      }
      break;
    case FSND_REQ_POP:
      if (held) {
        bgm = saved;
        held = FALSE;
      }
      break;
    case FSND_REQ_CHANGE:
    case FSND_REQ_PREPARE:
    case FSND_REQ_PLAY:
      bgm = r.bgm;
      break;
    default:
      break;
    }
  });
  return bgm;
}

s32 GameData_GetNowBGM(GameData *data) { return FieldSnd_GetNowBGM(GameData_GetFieldSoundSystem(data)); }

// ---- the zone's music

s32 GetZoneBGMOverrideID(GameData *data, u32 zone) {
  // These rows win over everything below, even in zones excluded from FESTIVAL_BGM. A result of -1
  // means no override.
  for (const ZoneWorkBGM &row : ZONE_WK_BGM_MAP)
    if (row.zone == zone && EventWork_FlagGet(GameData_GetEventWork(data), row.flag)) return row.bgm;
  const u16 parent = GetZoneParentZone(zone);
  for (u16 z : sRotadaBGMExcludedParentZones)
    if (parent == z) return -1;
  for (u16 z : sRotadaBGMExcludedZones)
    if (zone == z) return -1;
  if (IsZoneFlashbackMemoryPostFX(zone)) return -1;
  return GameData_IsRotadaMission(data) ? (s32)FESTIVAL_BGM : -1;
}

BOOL GameData_IsZoneBGMOverriden(GameData *data, u32 zone) { return GetZoneBGMOverrideID(data, zone) != -1; }

static s32 ZoneBGM(GameData *data, u32 zone, u32 season) {
  const s32 o = GetZoneBGMOverrideID(data, zone);
  return o != -1 ? o : DecideZoneHeaderBGMID(zone, season);
}

static u32 ExState(GameData *data) { return FieldPlayerState_GetExState(GameData_GetPlayerState(data)); }

// An override beats the surfing and cycling songs, and those beat the zone header's where the
// zone's flags allow them. ZoneBGM has no such step.
s32 GetMapBGMIDByPlayerState2(GameData *data, u32 zone, u32 season) {
  const s32 o = GetZoneBGMOverrideID(data, zone);
  if (o != -1) return o;
  if (GetZoneFlagsEnableCycleSurfBGM(zone)) {
    const u32 ex = ExState(data);
    if (ex == EX_STATE_SURFING) return SURFING_BGM;
    if (ex == EX_STATE_CYCLING) return CYCLING_BGM;
  }
  return DecideZoneHeaderBGMID(zone, season);
}

s32 GetMapBGMIDByPlayerState(GameData *data, u32 zone) {
  return GetMapBGMIDByPlayerState2(data, zone, GameData_GetSeason(data));
}

void FieldSnd_ChangeZoneBGM(FieldSnd *s, GameData *data, u32 zone) {
  // Cycling changes only the fade-in here, 60 frames instead of 0; the song itself comes from
  // ZoneBGM.
  const u16 fadeIn = ExState(data) == EX_STATE_CYCLING ? (u16)ZONE_FADE_FRAMES : (u16)0;
  FieldSnd_SendRequest(s, FSND_REQ_CHANGE, ZoneBGM(data, zone, GameData_GetSeason(data)), ZONE_FADE_FRAMES, fadeIn);
}

// PREPARE leaves a new song started but paused, so it takes a FADE_IN request, such as the one
// from FieldSnd_FadeInImmediate, to hear it.
void FieldSnd_SetZoneBGM(FieldSnd *s, GameData *data, u32 zone, u32 season) {
  FieldSnd_SendRequest(s, FSND_REQ_PREPARE, ZoneBGM(data, zone, season), ZONE_FADE_FRAMES, 0);
}

void FieldSnd_FadeInImmediate(FieldSnd *s, GameData *) { FieldSnd_SendRequest(s, FSND_REQ_FADE_IN, 0, 0, 0); }

void FieldSnd_SetBGMOnPlayerExStateChange(FieldSnd *s, GameData *data, u32 zone) {
  FieldSnd_SendRequest(s, FSND_REQ_CHANGE, GetMapBGMIDByPlayerState(data, zone), EX_STATE_FADE_OUT, 0);
}

// ---- volume and ringtone

// Without an interactive sound system only the player volume moves.
void FieldSnd_DuckVolume(FieldSnd *s, ISS *iss) {
  if (iss) ISS3DSoundSys_ReqChangeMasterVolume(ISS_Get3DSoundSys(iss), 0);
  PlayerVolumeFader_SetFade(s->fader, DUCK_VOLUME, DUCK_FRAMES);
}

void FieldSnd_RestoreVolume(FieldSnd *s, ISS *iss) {
  if (iss) ISS3DSoundSys_ReqChangeMasterVolume(ISS_Get3DSoundSys(iss), 127);
  PlayerVolumeFader_SetFade(s->fader, 127, DUCK_FRAMES);
}

void FieldSnd_SetPlayerVolumeFade(FieldSnd *s, u8 volume, u8 frames) { PlayerVolumeFader_SetFade(s->fader, volume, frames); }
void FieldSnd_RingRingtone(FieldSnd *s) { RingtoneSys_Ring(s->ringtone); }
void FieldSnd_StopRingtone(FieldSnd *s) { RingtoneSys_Stop(s->ringtone); }

// ---- ambience

// The remembered entry of an ambience sound: its effect player less one.
static s32 AmbienceIndex(u16 seqNo) {
  // Player 1 maps to entry 0, and a player outside 1 to FIELD_SND_AMBIENCE gives -1, which
  // Remember ignores.
  const u32 player = QJL_SndSeqGetPlayerIndex(seqNo);
  return player >= 1 && player <= FIELD_SND_AMBIENCE ? (s32)player - 1 : -1;
}

static void Remember(FieldSnd *s, u16 seqNo, u16 volume) {
  const s32 i = AmbienceIndex(seqNo);
  if (i < 0) return;
  s->ambienceSeq[i] = seqNo;
  s->ambienceVolume[i] = volume;
}

void FieldSnd_PlayAmbience(FieldSnd *s, u16 seqNo) {
  if (FieldAmbience_CheckSoundID(seqNo)) {
    // Remembering comes before the silence check, so a looped sound asked for while silenced
    // starts on resume, whereas one that doesn't loop is dropped.
    if (FieldAmbience_IsLooped(seqNo)) Remember(s, seqNo, OWN_VOLUME);
    if (s->ambienceStopBits) return;
  }
  QJL_SndSEPlay(seqNo);
}

void FieldSnd_PlayAmbienceEx(FieldSnd *s, u16 seqNo, s32 volume) {
  if (!FieldAmbience_CheckSoundID(seqNo)) {
    QJL_SndSEPlay(seqNo);
    return;
  }
  if (FieldAmbience_IsLooped(seqNo)) Remember(s, seqNo, (u16)volume);
  if (!s->ambienceStopBits) QJL_SndSEPlayEx(seqNo, volume);
}

void FieldSnd_SetAmbienceVolume(FieldSnd *s, u16 seqNo, s32 volume) {
  for (u32 i = 0; i < FIELD_SND_AMBIENCE; i++) {
    if (s->ambienceSeq[i] != seqNo) continue;
    QJL_SndPlayerSetVolume(i + 1, volume);
    // Stored even while the ambience is silenced, so resuming uses the new volume.
    s->ambienceVolume[i] = (u16)volume;
  }
}

void FieldSnd_StopAmbience(FieldSnd *s, u16 seqNo) {
  for (u32 i = 0; i < FIELD_SND_AMBIENCE; i++) {
    if (s->ambienceSeq[i] != seqNo) continue;
    // Forgetting the sound keeps FieldSnd_ResumeAmbience from starting it again.
    s->ambienceSeq[i] = NO_AMBIENCE;
    s->ambienceVolume[i] = OWN_VOLUME;
  }
  QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(seqNo));
}

// Each bit is one reason for silence. The players are stopped when the first reason arrives; later
// ones just add their bits.
void FieldSnd_StopAmbienceAll(FieldSnd *s, u32 bits) {
  if (!s->ambienceStopBits)
    for (u32 i = 0; i < FIELD_SND_AMBIENCE; i++)
      if (s->ambienceSeq[i] != NO_AMBIENCE) QJL_SndPlayerStop(i + 1);
  s->ambienceStopBits |= bits;
}

// Sound returns when the last reason is lifted. With bits 3, resuming 1 leaves 2 and plays
// nothing, yet returns TRUE; resuming 2 then restarts the remembered sounds. FALSE means none of
// the given bits was set.
BOOL FieldSnd_ResumeAmbience(FieldSnd *s, u32 bits) {
  if (!(s->ambienceStopBits & bits)) return FALSE;
  s->ambienceStopBits &= ~bits;
  if (s->ambienceStopBits) return TRUE;
  for (u32 i = 0; i < FIELD_SND_AMBIENCE; i++) {
    if (s->ambienceSeq[i] == NO_AMBIENCE) continue;
    if (s->ambienceVolume[i] == OWN_VOLUME) QJL_SndSEPlay(s->ambienceSeq[i]);
    else QJL_SndSEPlayEx(s->ambienceSeq[i], s->ambienceVolume[i]);
  }
  return TRUE;
}

// ---- the loading gate

static BOOL Loaded(u32 file) { return QVS_SndArcGetFileAddress(file) != nullptr; }

BOOL FieldSnd_CanPlaySeqWhileLoading(u16 seqNo) {
  // A sequence needs more than its own file: its bank and each wave archive the bank names must be
  // in memory too. Sequences outside song_list are refused before any lookup.
  BOOL listed = FALSE;
  for (u16 n : song_list) listed |= n == seqNo;
  if (!listed) return FALSE;
  const QVS_SndArcSeqInfo *seq = QVS_SndArcGetSeqInfo(seqNo);
  if (!seq || !Loaded(seq->fileId)) return FALSE;
  const QVS_SndArcBankInfo *bank = QVS_SndArcGetBankInfo(seq->param.bankNo);
  if (!bank || !Loaded(bank->fileId)) return FALSE;
  for (u16 w : bank->waveArcNo) {
    if (w == 0xFFFF) continue;
    const QVS_SndArcWaveArcInfo *info = QVS_SndArcGetWaveArcInfo(w);
    // The file number is the low 24 bits of `word`, so the upper eight are masked off.
    if (!info || !Loaded(info->word & 0xFFFFFF)) return FALSE;
  }
  return TRUE;
}

} // namespace QZ_NS
