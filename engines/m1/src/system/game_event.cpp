// Game events: records on heap 4 linked through their return events; the
// running one is called each frame until it finishes, then its parent
// resumes in the same frame.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/game_system.h"
#include "m1/ovl.h"

namespace QZ_NS {

QZ_MACHDATA char game_event_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "game_event_sFileName", game_event_sFileName, "u8")

enum : u32 { CALL_WORK_SIZE = 24 };

struct ProcCallWork {
  s32 ovl;
  const PROC_FUNCTIONS *funcs;
  void *param;
};
struct OverlayDelegateWork {
  s32 ovl;
  GameEvent *delegate;
};
static_assert(sizeof(ProcCallWork) <= CALL_WORK_SIZE && sizeof(OverlayDelegateWork) <= CALL_WORK_SIZE);

static void *NewWork(u32 size) {
  return size ? QJL_HeapAllocate(GAMESYS_EVENT_HEAP, size, TRUE, game_event_sFileName, __LINE__) : nullptr;
}

GameEvent *GameEvent_Create(GSYS *gsys, GameEvent *returnEvent, GameEventFunc callback, u32 workSize) {
  auto *event = (GameEvent *)QJL_HeapAllocate(GAMESYS_EVENT_HEAP, sizeof(GameEvent), TRUE, game_event_sFileName, __LINE__);
  event->returnEvent = returnEvent;
  event->callback = callback;
  event->state = 0;
  event->work = NewWork(workSize);
  event->gsys = gsys;
  return event;
}

GameEvent *GameEvent_Transplant(GameEvent *event, GameEventFunc callback, u32 workSize) {
  event->state = 0;
  event->callback = callback;
  if (event->work) QJL_HeapFree(event->work);
  event->work = NewWork(workSize);
  return event;
}

void GameEvent_Replace(GameEvent *old, GameEvent *next) {
  next->returnEvent = old->returnEvent;
  GSYS *gsys = old->gsys;
  GameEvent_Free(old);
  GSYS_SetNowEvent(gsys, next);
}

// A creator that made no event chains nothing, so the parent goes on.
void GameEvent_ChainNext(GameEvent *parent, GameEvent *child) {
  if (!child) return;
  child->returnEvent = parent;
  GSYS_SetNowEvent(parent->gsys, child);
}

void GameEvent_Free(GameEvent *event) {
  if (event->work) QJL_HeapFree(event->work);
  QJL_HeapFree(event);
}

int GameEvent_RunCallback(GameEvent *event) { return event->callback(event, &event->state, event->work); }
void *GameEvent_GetData(GameEvent *event) { return event->work; }
GSYS *GameEvent_GetGameSystem(GameEvent *event) { return event->gsys; }
int *GameEvent_GetStatePtr(GameEvent *event) { return &event->state; }
GameEvent *GameEvent_GetReturnEvent(GameEvent *event) { return event->returnEvent; }

BOOL GSYS_CheckNowEvent(GSYS *gsys) { return GSYS_GetNowEvent(gsys) != nullptr; }

BOOL GSYS_FeedEventsFromProvider(GSYS *gsys, GameEventProvider provider, void *work) {
  if (GSYS_CheckNowEvent(gsys) || !provider) return FALSE;
  GameEvent *event = provider(gsys, work);
  if (!event) return FALSE;
  GSYS_SetNowEvent(gsys, event);
  return TRUE;
}

// Codes other than 0 and 1 run the (possibly new) running event again now.
BOOL GSYS_UpdateEvents_game(GSYS *gsys) {
  for (;;) {
    GameEvent *event = GSYS_GetNowEvent(gsys);
    if (!event) return FALSE;
    const int code = GameEvent_RunCallback(event);
    if (code == GAME_EVENT_CONTINUE) return FALSE;
    if (code != GAME_EVENT_FINISHED) continue;
    GameEvent *back = event->returnEvent;
    GameEvent_Free(event);
    GSYS_SetNowEvent(gsys, back);
    if (!back) return TRUE;
  }
}

void GSYS_QueueProcAsEvent(GameEvent *parent, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  GameEvent *call = GameEvent_Create(parent->gsys, nullptr, EventProcessCall_Callback, CALL_WORK_SIZE);
  auto *w = (ProcCallWork *)call->work;
  w->ovl = ovl;
  w->funcs = funcs;
  w->param = param;
  GameEvent_ChainNext(parent, call);
}

// Finishes only once no process is left, the field map included.
int EventProcessCall_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (ProcCallWork *)work;
  GSYS *gsys = event->gsys;
  if (*state == 0) {
    GSYS_QueueProc(gsys, w->ovl, w->funcs, w->param);
    *state = 1;
    return GAME_EVENT_CONTINUE;
  }
  return GSYS_GetProcMgrState(gsys) == 0 ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
}

GameEvent *GameEvent_CreateOverlayDelegate(GSYS *gsys, s32 ovl, GameEventCreateFunc create, void *userData) {
  QJL_OvlLoad(ovl);
  GameEvent *wrapper = GameEvent_Create(gsys, nullptr, EventCallOverlayDelegateEvent_Callback, CALL_WORK_SIZE);
  auto *w = (OverlayDelegateWork *)wrapper->work;
  w->ovl = ovl;
  w->delegate = create(gsys, userData);
  return wrapper;
}

// The overlay stays loaded as long as the delegate and its children run.
int EventCallOverlayDelegateEvent_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (OverlayDelegateWork *)work;
  if (*state == 0) {
    GameEvent_ChainNext(event, w->delegate);
    *state = 1;
    return GAME_EVENT_CONTINUE;
  }
  QJL_OvlUnload(w->ovl);
  return GAME_EVENT_FINISHED;
}

}  // namespace QZ_NS
