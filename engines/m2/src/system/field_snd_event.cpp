// The field's music events: each sends its requests in its first run and
// ends at once, or once the field sound system has carried them out.
#include "m2/field_snd_event.h"

#include "m2/field_snd.h"
#include "m2/game_system.h"

namespace QZ_NS {

// Each creator makes a game event whose callback runs with a step counter until it returns TRUE.
// Make stores the sound system, song and fades in the event's work; callbacks turn these into
// requests, and OneFrame, WaitIdle and EndWhenIdle decide how long many of them last. Those
// helpers advance the counter, so requests must be sent before they are called. FieldSnd_Update
// does the actual work, so music can go on changing after an event ends. Two events send nothing
// and just wait.
enum : u16 { SHORT_FADE = 6, POP_FADE_OUT = 30, POP_FADE_IN = 60 };

static FieldSndEventWork *Work(void *work) { return (FieldSndEventWork *)work; }

static GameEvent *Make(GameSystem *system, GameEventFunc callback, s32 bgm, u16 fadeOut, u16 fadeIn) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, sizeof(FieldSndEventWork));
  FieldSndEventWork *w = Work(GameEvent_GetData(event));
  // Only EventBGMFadeStop_Create fills this in afterwards, so the other callbacks must not rely on
  // it.
  w->system = nullptr;
  w->sound = GameData_GetFieldSoundSystem(GSYS_GetGameData(system));
  w->bgm = bgm;
  w->fadeOutFrames = fadeOut;
  w->fadeInFrames = fadeIn;
  return event;
}

static void Send(FieldSndEventWork *w, s32 type, s32 bgm, u16 fadeOut, u16 fadeIn) {
  FieldSnd_SendRequest(w->sound, type, bgm, fadeOut, fadeIn);
}

// Sends at 0, ends at 1.
static BOOL OneFrame(int *seq) {
  if (*seq == 0) {
    *seq = 1;
    return FALSE;
  }
  return TRUE;
}

// Sends at 0, waits for idle at 1, ends at 2.
static BOOL WaitIdle(int *seq, FieldSndEventWork *w) {
  // Takes at least three runs: finding the system idle only moves the counter, and the run after
  // that ends the event.
  switch (*seq) {
  case 0:
    *seq = 1;
    return FALSE;
  case 1:
    if (!FieldSnd_IsBusy(w->sound)) *seq = 2;
    return FALSE;
  default:
    return TRUE;
  }
}

// Sends at 0, ends at 1 once idle.
static BOOL EndWhenIdle(int *seq, FieldSndEventWork *w) {
  if (*seq == 0) {
    *seq = 1;
    return FALSE;
  }
  // Idle ends the event in this same run, one run sooner than WaitIdle would.
  return !FieldSnd_IsBusy(w->sound);
}

static BOOL FadeInMain(GameEvent *, int *seq, void *work) {
  if (*seq == 0) Send(Work(work), FSND_REQ_FADE_IN, 0, 0, Work(work)->fadeInFrames);
  return OneFrame(seq);
}
GameEvent *EventBGMFadeIn_Create(GameSystem *system, u16 fadeIn) { return Make(system, FadeInMain, 0, 0, fadeIn); }

static BOOL FadeOutMain(GameEvent *, int *seq, void *work) {
  if (*seq == 0) Send(Work(work), FSND_REQ_FADE_OUT, 0, Work(work)->fadeOutFrames, 0);
  return OneFrame(seq);
}
GameEvent *EventBGMFadeOut_Create(GameSystem *system, u16 fadeOut) { return Make(system, FadeOutMain, 0, fadeOut, 0); }

static BOOL PushWaitMain(GameEvent *, int *seq, void *work) {
  if (*seq == 0) Send(Work(work), FSND_REQ_PUSH, 0, Work(work)->fadeOutFrames, 0);
  return WaitIdle(seq, Work(work));
}
GameEvent *EventBGMPushWait_Create(GameSystem *system, u16 fadeOut) {
  return Make(system, PushWaitMain, 0, fadeOut, 0);
}

static BOOL PopFinishMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) Send(w, FSND_REQ_POP, 0, w->fadeOutFrames, w->fadeInFrames);
  return WaitIdle(seq, w);
}
GameEvent *EventPushBGMFinish_Create(GameSystem *system, u16 fadeOut, u16 fadeIn) {
  return Make(system, PopFinishMain, 0, fadeOut, fadeIn);
}

// Sends the same request as PopFinishMain, but ends on its second run, while the pop may still be
// fading.
static BOOL PopMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) Send(w, FSND_REQ_POP, 0, w->fadeOutFrames, w->fadeInFrames);
  return OneFrame(seq);
}
GameEvent *EventBGMPop_CreateEx(GameSystem *system, u16 fadeOut, u16 fadeIn) {
  return Make(system, PopMain, 0, fadeOut, fadeIn);
}
GameEvent *EventBGMFadePop_Create(GameSystem *system) { return Make(system, PopMain, 0, POP_FADE_OUT, POP_FADE_IN); }

static BOOL PopAllMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    // The index also counts pushes and pops still queued. For n = 3, two pops go out without fades
    // and a third carries the fade-in; for n = 1 only that last one is sent, and zero or less
    // sends nothing.
    const s32 n = FieldSnd_BGMGetStackIndex(w->sound);
    if (n > 0) {
      for (s32 i = 0; i < n - 1; i++) Send(w, FSND_REQ_POP, 0, 0, 0);
      Send(w, FSND_REQ_POP, 0, 0, w->fadeInFrames);
    }
  }
  return OneFrame(seq);
}
GameEvent *EventBGMPopAll_Create(GameSystem *system, u16 fadeIn) { return Make(system, PopAllMain, 0, 0, fadeIn); }

static BOOL PlayPushExMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    Send(w, FSND_REQ_PUSH, 0, w->fadeOutFrames, 0);
    // A completed PUSH leaves INIT with no current song, so this CHANGE passes 0 for its fade-out.
    // It then loads in steps and fades in.
    Send(w, FSND_REQ_CHANGE, w->bgm, 0, w->fadeInFrames);
  }
  return OneFrame(seq);
}
GameEvent *EventBGMPlayPushEx_Create(GameSystem *system, s32 bgm, u16 fadeOut, u16 fadeIn) {
  return Make(system, PlayPushExMain, bgm, fadeOut, fadeIn);
}

static BOOL MEPlayMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    Send(w, FSND_REQ_PUSH, 0, SHORT_FADE, 0);
    // From INIT, PLAY starts the song at once, without the stepped load and fade-in of a CHANGE.
    Send(w, FSND_REQ_PLAY, w->bgm, 0, 0);
  }
  return OneFrame(seq);
}
GameEvent *EventMEPlay_Create(GameSystem *system, s32 bgm) { return Make(system, MEPlayMain, bgm, 0, 0); }

static BOOL ChangeMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) Send(w, FSND_REQ_CHANGE, w->bgm, w->fadeOutFrames, w->fadeInFrames);
  return OneFrame(seq);
}
GameEvent *EventBGMChange_Create(GameSystem *system, s32 bgm, u16 fadeOut, u16 fadeIn) {
  return Make(system, ChangeMain, bgm, fadeOut, fadeIn);
}

static BOOL PlayMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    Send(w, FSND_REQ_FADE_OUT, 0, w->fadeOutFrames, 0);
    // The fade-out before it ends in IDLE, where Control starts the new song for PLAY.
    Send(w, FSND_REQ_PLAY, w->bgm, 0, 0);
  }
  return EndWhenIdle(seq, w);
}
GameEvent *EventBGMPlay_Create(GameSystem *system, s32 bgm) { return Make(system, PlayMain, bgm, SHORT_FADE, 0); }
GameEvent *EventBGMPlayEx_Create(GameSystem *system, s32 bgm, u16 fadeOut) {
  return Make(system, PlayMain, bgm, fadeOut, 0);
}

static BOOL PlayPushMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    Send(w, FSND_REQ_PUSH, 0, SHORT_FADE, 0);
    Send(w, FSND_REQ_PLAY, w->bgm, 0, 0);
  }
  // The requests match those of MEPlayMain, but this event lasts until both are finished.
  return EndWhenIdle(seq, w);
}
GameEvent *EventBGMPlayPush_Create(GameSystem *system, s32 bgm) { return Make(system, PlayPushMain, bgm, 0, 0); }

static BOOL FadeOutSilentMain(GameEvent *, int *, void *work) {
  FieldSndEventWork *w = Work(work);
  // The event ends in its first run, so it needs no counter to keep from sending twice. The silent
  // song then replaces the faded one as currentBGM.
  Send(w, FSND_REQ_FADE_OUT, 0, w->fadeOutFrames, 0);
  Send(w, FSND_REQ_PLAY, FIELD_SND_SILENT_BGM, 0, 0);
  return TRUE;
}
GameEvent *CreateBGMFadeOutEvent(GameSystem *system, u16 fadeOut) {
  return Make(system, FadeOutSilentMain, 0, fadeOut, 0);
}

static BOOL FadeStopMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  switch (*seq) {
  case 0:
    Send(w, FSND_REQ_FADE_OUT, 0, w->fadeOutFrames, 0);
    *seq = 1;
    return FALSE;
  case 1:
    if (!FieldSnd_IsBusy(w->sound)) *seq = 2;
    return FALSE;
  case 2:
    // FieldSnd_Release stops the music at once and clears the queue, so it has to come after the
    // fade-out is done.
    FieldSnd_Release(w->sound, GSYS_GetGameData(w->system));
    *seq = 3;
    return FALSE;
  default:
    return TRUE;
  }
}
GameEvent *EventBGMFadeStop_Create(GameSystem *system, u16 fadeOut) {
  GameEvent *event = Make(system, FadeStopMain, 0, fadeOut, 0);
  // FadeStopMain needs the system to reach the game data it passes on, and Make leaves the field
  // null.
  Work(GameEvent_GetData(event))->system = system;
  return event;
}

static BOOL BattleMain(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  switch (*seq) {
  case 0:
    // Only one song can be pushed. With one pushed already, a second PUSH would save nothing, so
    // the current song is just faded out and the pushed one stays for a later pop.
    if (FieldSnd_BGMGetStackIndex(w->sound) == 0) Send(w, FSND_REQ_PUSH, 0, SHORT_FADE, 0);
    else Send(w, FSND_REQ_FADE_OUT, 0, SHORT_FADE, 0);
    *seq = 1;
    return FALSE;
  case 1:
    if (!FieldSnd_IsBusy(w->sound)) *seq = 2;
    return FALSE;
  case 2:
    // Sent only once the system is idle, which is INIT after a push or IDLE after a fade-out. The
    // event then ends on its next run without waiting for this request.
    Send(w, FSND_REQ_PLAY, w->bgm, 0, 0);
    *seq = 3;
    return FALSE;
  default:
    return TRUE;
  }
}
GameEvent *EventBattleBGMPlay_Create(GameSystem *system, s32 bgm) { return Make(system, BattleMain, bgm, 0, 0); }

static BOOL WaitChangeMain(GameEvent *, int *seq, void *work) {
  if (*seq == 0) {
    // Even with no change under way the event takes two runs, because this one only moves the
    // counter.
    if (!FieldSnd_IsBGMChanging(Work(work)->sound)) *seq = 1;
    return FALSE;
  }
  return TRUE;
}
GameEvent *EventWaitFieldSound_Create(GameSystem *system) { return Make(system, WaitChangeMain, 0, 0, 0); }

static BOOL WaitPopMain(GameEvent *, int *seq, void *work) {
  if (*seq == 0) {
    // True as soon as the pushed song is back, so its fade-in may still be running when the event
    // ends.
    if (FieldSnd_IsPopDone(Work(work)->sound)) *seq = 1;
    return FALSE;
  }
  return TRUE;
}
GameEvent *EventBGMFadeWait_Create(GameSystem *system) { return Make(system, WaitPopMain, 0, 0, 0); }

} // namespace QZ_NS
