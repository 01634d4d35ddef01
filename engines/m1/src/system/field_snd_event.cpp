// The field's music events: a one-shot event sends in its first call and
// ends in its second; a waiting one waits until the field sound is idle.
#include "m1/field_snd_event.h"

#include "m1/field_snd.h"
#include "m1/game_data.h"

namespace QZ_NS {

// Builds events that send requests to the field sound system and then end. The creators go through
// Make, which allocates the work record and fills in the sound system, track and fade lengths; the
// callback is later run with that record and a step counter. Requests mostly go out while the
// counter is 0, then OneShot, WaitIdle or EndWhenIdle advances it and decides when the event ends.
// Two events send nothing and only poll the sound system, and the fade-stop and battle events run
// longer step lists of their own.
enum : u16 { SHORT_FADE = 6, POP_FADE_OUT = 30, POP_FADE_IN = 60 };
// Played by ChangeBGMToFieldSilence_Callback in place of the work record's bgm, which that event
// leaves at 0.
enum : s32 { FIELD_SILENCE_BGM = 1001 };

static FieldSndEventWork *Work(void *work) { return (FieldSndEventWork *)work; }

// The sound system is looked up once, here, and the callback uses that pointer for the event's
// whole life. The record's gsys is not set, so an event that needs it must store it itself, as
// EventBGMFadeStop_Create does.
static GameEvent *Make(GSYS *gsys, GameEventFunc callback, s32 bgm, u16 fadeOut, u16 fadeIn) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, callback, sizeof(FieldSndEventWork));
  FieldSndEventWork *w = Work(GameEvent_GetData(event));
  w->fsnd = (FieldSnd *)GameData_GetFieldSoundSystem(GSYS_GetGameData(gsys));
  w->bgm = bgm;
  w->fadeOutFrames = fadeOut;
  w->fadeInFrames = fadeIn;
  return event;
}

// Callers put fade-out frames in valueA and fade-in frames in valueB, with 0 where the request
// carries no such fade.
static void Send(FieldSndEventWork *w, s32 command, s32 bgm, u16 valueA, u16 valueB) {
  FieldSnd_SendRequest(w->fsnd, command, bgm, valueA, valueB);
}

// Counter 0: sent; counter 1: ends.
static int OneShot(int *seq) {
  // The callback tests the counter and sends before it comes here. Calling this first would move
  // the counter to 1 and the request would never be sent.
  if (*seq == 0) {
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  return GAME_EVENT_FINISHED;
}

// Counter 0: sent; counter 1: until idle; counter 2: ends.
static int WaitIdle(int *seq, FieldSndEventWork *w) {
  switch (*seq) {
    case 0:
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    case 1:
      // The idle test first runs one call after the sending, and finding idle only moves the
      // counter on. The earliest end is therefore the third call.
      if (!FieldSnd_IsBusy(w->fsnd)) *seq = 2;
      return GAME_EVENT_CONTINUE;
    default:
      return GAME_EVENT_FINISHED;
  }
}

// Counter 0: sent; counter 1: ends once idle.
static int EndWhenIdle(int *seq, FieldSndEventWork *w) {
  if (*seq == 0) {
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  // Ends in the same call that finds the sound idle, so the earliest end is the second call, one
  // sooner than with WaitIdle.
  return FieldSnd_IsBusy(w->fsnd) ? GAME_EVENT_CONTINUE : GAME_EVENT_FINISHED;
}

static int EventBGMFadeIn_Callback(GameEvent *, int *seq, void *work) {
  if (*seq == 0) Send(Work(work), FSND_CMD_FADE_IN, 0, 0, Work(work)->fadeInFrames);
  return OneShot(seq);
}
GameEvent *EventBGMFadeIn_Create(GSYS *gsys, u16 frames) { return Make(gsys, EventBGMFadeIn_Callback, 0, 0, frames); }

static int EventBGMFadeOut_Callback(GameEvent *, int *seq, void *work) {
  if (*seq == 0) Send(Work(work), FSND_CMD_FADE_OUT, 0, Work(work)->fadeOutFrames, 0);
  return OneShot(seq);
}
GameEvent *EventBGMFadeOut_Create(GSYS *gsys, u16 frames) { return Make(gsys, EventBGMFadeOut_Callback, 0, frames, 0); }

static int EventBGMPushWait_Callback(GameEvent *, int *seq, void *work) {
  if (*seq == 0) Send(Work(work), FSND_CMD_PUSH, 0, Work(work)->fadeOutFrames, 0);
  return WaitIdle(seq, Work(work));
}
GameEvent *EventBGMPushWait_Create(GSYS *gsys, u16 frames) {
  return Make(gsys, EventBGMPushWait_Callback, 0, frames, 0);
}

// Sends the same pop as EventBGMPop_Callback, but holds the event open until the field sound is
// idle.
static int EventPushBGMFinish_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) Send(w, FSND_CMD_POP, 0, w->fadeOutFrames, w->fadeInFrames);
  return WaitIdle(seq, w);
}
GameEvent *EventPushBGMFinish_Create(GSYS *gsys, u16 fadeOut, u16 fadeIn) {
  return Make(gsys, EventPushBGMFinish_Callback, 0, fadeOut, fadeIn);
}

static int EventBGMPop_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) Send(w, FSND_CMD_POP, 0, w->fadeOutFrames, w->fadeInFrames);
  return OneShot(seq);
}
GameEvent *EventBGMPop_CreateEx(GSYS *gsys, u16 fadeOut, u16 fadeIn) {
  return Make(gsys, EventBGMPop_Callback, 0, fadeOut, fadeIn);
}
// Shares the callback of EventBGMPop_CreateEx, with fixed fades of 30 frames out and 60 in.
GameEvent *EventBGMFadePop_Create(GSYS *gsys) { return Make(gsys, EventBGMPop_Callback, 0, POP_FADE_OUT, POP_FADE_IN); }

static int EventBGMPopAll_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    // The depth is read once, before any pop is sent, so the number of pops does not depend on
    // when the requests are carried out.
    const s32 n = FieldSnd_BGMGetStackIndex(w->fsnd);
    if (n > 0) {
      // All pops but the last have no fades, and the last brings in the remaining track. With a
      // depth of 3 that is two plain pops and one with the fade-in; with 0 nothing is sent, yet
      // the event still takes its two calls.
      for (s32 i = 0; i < n - 1; i++) Send(w, FSND_CMD_POP, 0, 0, 0);
      Send(w, FSND_CMD_POP, 0, 0, w->fadeInFrames);
    }
  }
  return OneShot(seq);
}
GameEvent *EventBGMPopAll_Create(GSYS *gsys, u16 fadeIn) { return Make(gsys, EventBGMPopAll_Callback, 0, 0, fadeIn); }

static int EventBGMPlayPushEx_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    Send(w, FSND_CMD_PUSH, 0, w->fadeOutFrames, 0);
    // The fade-out went with the push, so the change asks only for the fade-in.
    Send(w, FSND_CMD_CHANGE, w->bgm, 0, w->fadeInFrames);
  }
  return OneShot(seq);
}
GameEvent *EventBGMPlayPushEx_Create(GSYS *gsys, s32 bgm, u16 fadeOut, u16 fadeIn) {
  return Make(gsys, EventBGMPlayPushEx_Callback, bgm, fadeOut, fadeIn);
}

// Sends the same two requests as EventBGMPlayPush_Callback, but ends on the second call without
// waiting for idle.
static int EventMEPlay_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    Send(w, FSND_CMD_PUSH, 0, SHORT_FADE, 0);
    Send(w, FSND_CMD_PLAY, w->bgm, 0, 0);
  }
  return OneShot(seq);
}
GameEvent *EventMEPlay_Create(GSYS *gsys, s32 bgm) { return Make(gsys, EventMEPlay_Callback, bgm, 0, 0); }

static int EventBGMChange_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) Send(w, FSND_CMD_CHANGE, w->bgm, w->fadeOutFrames, w->fadeInFrames);
  return OneShot(seq);
}
GameEvent *EventBGMChange_Create(GSYS *gsys, s32 bgm, u16 fadeOut, u16 fadeIn) {
  return Make(gsys, EventBGMChange_Callback, bgm, fadeOut, fadeIn);
}

// Shared by EventBGMPlay and EventBGMPlayEx, which differ only in the fade their creators store: 6
// frames, or the caller's own. Both requests go out in one call, fade first, and the wait covers
// the two together.
static int FadeOutAndPlay(int *seq, FieldSndEventWork *w) {
  if (*seq == 0) {
    Send(w, FSND_CMD_FADE_OUT, 0, w->fadeOutFrames, 0);
    Send(w, FSND_CMD_PLAY, w->bgm, 0, 0);
  }
  return EndWhenIdle(seq, w);
}
static int EventBGMPlay_Callback(GameEvent *, int *seq, void *work) { return FadeOutAndPlay(seq, Work(work)); }
static int EventBGMPlayEx_Callback(GameEvent *, int *seq, void *work) { return FadeOutAndPlay(seq, Work(work)); }
GameEvent *EventBGMPlay_Create(GSYS *gsys, s32 bgm) { return Make(gsys, EventBGMPlay_Callback, bgm, SHORT_FADE, 0); }
GameEvent *EventBGMPlayEx_Create(GSYS *gsys, s32 bgm, u16 fadeOut) {
  return Make(gsys, EventBGMPlayEx_Callback, bgm, fadeOut, 0);
}

static int EventBGMPlayPush_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  if (*seq == 0) {
    Send(w, FSND_CMD_PUSH, 0, SHORT_FADE, 0);
    Send(w, FSND_CMD_PLAY, w->bgm, 0, 0);
  }
  return EndWhenIdle(seq, w);
}
GameEvent *EventBGMPlayPush_Create(GSYS *gsys, s32 bgm) { return Make(gsys, EventBGMPlayPush_Callback, bgm, 0, 0); }

// Ignores the counter: it sends and finishes in the same call, so there is no second call in which
// the requests could be repeated.
static int ChangeBGMToFieldSilence_Callback(GameEvent *, int *, void *work) {
  FieldSndEventWork *w = Work(work);
  Send(w, FSND_CMD_FADE_OUT, 0, w->fadeOutFrames, 0);
  Send(w, FSND_CMD_PLAY, FIELD_SILENCE_BGM, 0, 0);
  return GAME_EVENT_FINISHED;
}
GameEvent *CreateBGMFadeOutEvent(GSYS *gsys, u16 frames) {
  return Make(gsys, ChangeBGMToFieldSilence_Callback, 0, frames, 0);
}

static int EventBGMFadeStop_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  switch (*seq) {
    case 0:
      Send(w, FSND_CMD_FADE_OUT, 0, w->fadeOutFrames, 0);
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    case 1:
      if (!FieldSnd_IsBusy(w->fsnd)) *seq = 2;
      return GAME_EVENT_CONTINUE;
    case 2:
      // Releasing has a step of its own after the idle test, so the fade-out has run its course
      // before the sound is released.
      FieldSnd_Release(w->fsnd, GSYS_GetGameData(w->gsys));
      *seq = 3;
      return GAME_EVENT_CONTINUE;
    default:
      return GAME_EVENT_FINISHED;
  }
}
GameEvent *EventBGMFadeStop_Create(GSYS *gsys, u16 frames) {
  GameEvent *event = Make(gsys, EventBGMFadeStop_Callback, 0, frames, 0);
  // Make leaves this field unset, and the callback's release step reads it to reach the game data.
  Work(GameEvent_GetData(event))->gsys = gsys;
  return event;
}

static int EventBattleBGMPlay_Callback(GameEvent *, int *seq, void *work) {
  FieldSndEventWork *w = Work(work);
  switch (*seq) {
    case 0:
      // A push is sent only when the stack index is 0. With something already on the stack the
      // current track is just faded out, so this event does not push a second time.
      if (FieldSnd_BGMGetStackIndex(w->fsnd) == 0) Send(w, FSND_CMD_PUSH, 0, SHORT_FADE, 0);
      else Send(w, FSND_CMD_FADE_OUT, 0, SHORT_FADE, 0);
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    case 1:
      if (!FieldSnd_IsBusy(w->fsnd)) *seq = 2;
      return GAME_EVENT_CONTINUE;
    case 2:
      // Unlike FadeOutAndPlay, the play request waits until the push or fade is over. The event
      // then ends on the next call, without waiting for the play request itself.
      Send(w, FSND_CMD_PLAY, w->bgm, 0, 0);
      *seq = 3;
      return GAME_EVENT_CONTINUE;
    default:
      return GAME_EVENT_FINISHED;
  }
}
GameEvent *EventBattleBGMPlay_Create(GSYS *gsys, s32 bgm) { return Make(gsys, EventBattleBGMPlay_Callback, bgm, 0, 0); }

static int EventWaitFieldSound_Callback(GameEvent *, int *seq, void *work) {
  if (*seq == 0) {
    // Polls for a track change in progress, not for the general busy state the other waits use.
    if (!FieldSnd_IsBGMChanging(Work(work)->fsnd)) *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  return GAME_EVENT_FINISHED;
}
GameEvent *EventWaitFieldSound_Create(GSYS *gsys) { return Make(gsys, EventWaitFieldSound_Callback, 0, 0, 0); }

static int EventBGMFadeWait_Callback(GameEvent *, int *seq, void *work) {
  if (*seq == 0) {
    // The sense is the reverse of the busy tests: a true result lets the event go on to its end.
    if (FieldSnd_IsPopDone(Work(work)->fsnd)) *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  return GAME_EVENT_FINISHED;
}
GameEvent *EventBGMFadeWait_Create(GSYS *gsys) { return Make(gsys, EventBGMFadeWait_Callback, 0, 0, 0); }

} // namespace QZ_NS
