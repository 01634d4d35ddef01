// Game events: records on heap 4 linked through their return events; the
// running one is called each frame until it finishes, then its parent
// resumes in the same frame.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/pilot.h"
#include "host/speed.h"
#include "os/os_tick.h"

#include "m1/edition.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/ovl.h"

namespace QZ_NS {

// Given to the allocator with the line number for each event and work block made here.
QZ_MACHDATA char game_event_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "game_event_sFileName", game_event_sFileName, "u8")

enum : u32 { CALL_WORK_SIZE = 24 };

// Holds the arguments of a queued process until the event first runs, which is when the process is
// really queued. What param points to must last until then.
struct ProcCallWork {
  s32 ovl;
  const PROC_FUNCTIONS *funcs;
  void *param;
};
struct OverlayDelegateWork {
  s32 ovl;
  GameEvent *delegate;
};
// Both records are put in work blocks of 24 bytes, so growth past that stops the build. With
// 8-byte pointers ProcCallWork fills it exactly: 4 bytes, 4 of padding, then 8 and 8.
static_assert(sizeof(ProcCallWork) <= CALL_WORK_SIZE && sizeof(OverlayDelegateWork) <= CALL_WORK_SIZE);

// What the host was last told; a reset starts them again.
QZ_MACHBSS static u8 sSaveOn;
QZ_MACHBSS static s32 sSaveState;
QZ_MACHBSS static u8 sOn;
QZ_MACHBSS static u8 sFieldUp;
QZ_MACHBSS GSYS *sPortMapGsys;

// A size of 0 gives no block and a null work pointer, which is why the frees below test it first.
static void *NewWork(u32 size) {
  return size ? QJL_HeapAllocate(GAMESYS_EVENT_HEAP, size, TRUE, game_event_sFileName, __LINE__) : nullptr;
}

// Only makes the record. It does not run until GSYS_SetNowEvent or GameEvent_ChainNext makes it
// the current event.
GameEvent *GameEvent_Create(GSYS *gsys, GameEvent *returnEvent, GameEventFunc callback, u32 workSize) {
  auto *event = (GameEvent *)QJL_HeapAllocate(GAMESYS_EVENT_HEAP, sizeof(GameEvent), TRUE, game_event_sFileName, __LINE__);
  event->returnEvent = returnEvent;
  event->callback = callback;
  event->state = 0;
  event->work = NewWork(workSize);
  event->gsys = gsys;
  return event;
}

// Turns an event into another in place: address, parent and game system stay, while state restarts
// at 0. The old work is freed, so a callback doing this to itself must not touch its work pointer
// again.
GameEvent *GameEvent_Transplant(GameEvent *event, GameEventFunc callback, u32 workSize) {
  event->state = 0;
  event->callback = callback;
  if (event->work) QJL_HeapFree(event->work);
  event->work = NewWork(workSize);
  return event;
}

// The new event takes over the old one's parent. A callback that replaces its own event must not
// then return finished, because the update loop would read and free the old record a second time.
void GameEvent_Replace(GameEvent *old, GameEvent *next) {
  next->returnEvent = old->returnEvent;
  // Read before the free, since old is gone when the new event is set.
  GSYS *gsys = old->gsys;
  GameEvent_Free(old);
  GSYS_SetNowEvent(gsys, next);
}

// A creator that made no event chains nothing, so the parent goes on.
void GameEvent_ChainNext(GameEvent *parent, GameEvent *child) {
  if (!child) return;
  // The parent keeps its state and runs again once the child finishes. After chaining, the
  // parent's callback must not return finished, or the loop would free it and drop the child.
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
  // The provider is not even asked while an event runs, so a new one can't push out the current
  // chain.
  if (GSYS_CheckNowEvent(gsys) || !provider) return FALSE;
  GameEvent *event = provider(gsys, work);
  if (!event) return FALSE;
  GSYS_SetNowEvent(gsys, event);
  return TRUE;
}

// Codes other than 0 and 1 run the (possibly new) running event again now.
BOOL GSYS_UpdateEvents_game(GSYS *gsys) {
  for (;;) {
    // Fetched anew on each pass, as the callback may have chained or replaced the running event.
    GameEvent *event = GSYS_GetNowEvent(gsys);
    if (!event) return FALSE;
    const int code = GameEvent_RunCallback(event);
    if (code == GAME_EVENT_CONTINUE) return FALSE;
    if (code != GAME_EVENT_FINISHED) continue;
    // Taken before the free. If a child finishes and its parent then returns continue, both ran in
    // this frame and the result is FALSE; TRUE means the last event of the chain has ended.
    GameEvent *back = event->returnEvent;
    GameEvent_Free(event);
    GSYS_SetNowEvent(gsys, back);
    if (!back) return TRUE;
  }
}

// The save speed printed is at least 1; the host is told 0 below 2.
static s32 SaveHook(GSYS *gsys) {
  s32 step = 0;
  const u8 saving = PortSave_InChain(gsys, &step) ? 1 : 0;
  // Read as 0 outside a save. During one, a setting of 1 prints speed 1 and sends 0 to the host,
  // while 4 prints and sends 4.
  const int speed = saving ? SIM_UISettingGet("savespeed") : 0;
  const u32 vblank = OS_GetVBlankCount();
  if (saving != sSaveOn) {
    std::fprintf(stderr, "qzport: save %s (frame %u, speed %d)\n", saving ? "start" : "end", vblank, speed < 1 ? 1 : speed);
    sSaveOn = saving;
  }
  if (step != sSaveState) {
    std::fprintf(stderr, "qzport: save step %u (frame %u)\n", (u32)step, vblank);
    sSaveState = step;
  }
  SIM_SetSave(speed > 1 ? speed : 0);
  return step;
}

static void TransitionHook(GSYS *gsys) {
  const u8 inTransition = PortTransition_waterfall || PortTransition_InChain(GSYS_GetNowEvent(gsys)) ? 1 : 0;
  const int fade = SIM_UISettingGet("fadespeed");
  // A fadespeed below 1 gives 0, exactly 1 gives 2, and anything higher gives 4. The log line
  // shows 1 in place of 0.
  const int speed = !inTransition || fade < 1 ? 0 : fade == 1 ? 2 : 4;
  if (inTransition != sOn) {
    std::fprintf(stderr, "qzport: transition %s (frame %u, speed %d)\n", inTransition ? "start" : "end",
                 OS_GetVBlankCount(), speed == 0 ? 1 : speed);
    sOn = inTransition;
  }
  SIM_SetTransition(speed);
}

// The pilot's frame record: tiles truncated, whole units by the shift.
static void PilotHooks(GSYS *gsys, s32 step) {
  // Without game data there is no player to report on, so the frame is skipped.
  PlayerState *player = gsys->gameData ? GSYS_GetPlayerState(gsys) : nullptr;
  if (!player) return;
  ZuraRizorStatus st;
  std::memset(&st, 0, sizeof st);
  st.game = kEditionLabel;
  st.zone = PlayerState_GetZoneID(player);
  const VEC_Vec *pos = PlayerState_GetWPos(player);
  // The division drops the fraction towards zero, the shift rounds down: x = 98304 gives tile 1
  // and unit 24, but x = -4096 gives tile 0 and unit -1.
  st.x = pos->x / 65536;
  st.z = pos->z / 65536;
  st.event = GSYS_CheckNowEvent(gsys) ? 1 : 0;
  st.save = step;
  st.text = -1;
  st.fx = pos->x >> 12;
  st.fz = pos->z >> 12;
  sPortMapGsys = gsys;
  ZuraRizorMap_SetAdapter(&kZuraRizorGen5);
  PortStory_Hook(gsys);
  PortQzSweep_Frame(gsys);
  ZuraRizor_Frame(&st);
}

BOOL GSYS_UpdateEvents(GSYS *gsys) {
  // Events run first, so the hooks below report the state this frame ended with.
  const BOOL result = GSYS_UpdateEvents_game(gsys);
  PortSaveFirst_Frame(gsys);
  const s32 step = SaveHook(gsys);
  TransitionHook(gsys);
  // Logged once, the first time no event is running; the flag then keeps it quiet until a reset.
  if (!sFieldUp && !GSYS_CheckNowEvent(gsys)) {
    std::fprintf(stderr, "qzport: field: up at V-blank %u (no event running)\n", OS_GetVBlankCount());
    sFieldUp = 1;
  }
  PilotHooks(gsys, step);
  return result;
}

// The parent waits from here: the call event becomes the current one and hands back when the
// process has ended.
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
  // The state change keeps the process from being queued again each frame; the check for its end
  // starts on the next run.
  if (*state == 0) {
    GSYS_QueueProc(gsys, w->ovl, w->funcs, w->param);
    *state = 1;
    return GAME_EVENT_CONTINUE;
  }
  return GSYS_GetProcMgrState(gsys) == 0 ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
}

GameEvent *GameEvent_CreateOverlayDelegate(GSYS *gsys, s32 ovl, GameEventCreateFunc create, void *userData) {
  // Loaded before create is called, as that function may itself lie in the overlay. Both happen
  // now, not when the wrapper first runs.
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
    // The wrapper is not current while the delegate runs, so its next call comes after the
    // delegate has finished. If create returned null, nothing is chained and the next frame
    // unloads the overlay.
    GameEvent_ChainNext(event, w->delegate);
    *state = 1;
    return GAME_EVENT_CONTINUE;
  }
  QJL_OvlUnload(w->ovl);
  return GAME_EVENT_FINISHED;
}

}  // namespace QZ_NS
