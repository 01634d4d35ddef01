// The event stack: events linked through their return events, the top one
// run every frame until it waits, and the host's hooks after the run.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/pilot.h"
#include "os/os_tick.h"
#include "host/speed.h"

#include "m2/edition.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/pilot_map.h"
#include "m2/print_stream.h"

namespace QZ_NS {

// Runs a stack of events for a game system: the now-event is the top, and returnEvent links lead
// down to whatever resumes after it. GSYS_UpdateEvents_game calls the top callback with its step
// counter and work, and the result says whether to wait or end. Chaining pushes, ending pops and
// frees, replacing swaps the top. The generic events wrap a queued process or an overlay's event
// as one link of the stack. The host hooks then read the resulting stack and keep their last
// reported values in sHooks.
enum : s32 { EVENT_WAIT = 0, EVENT_END = 1, NO_SAVE_STEP = -1, MAP_TILE_SHIFT = 16, WORLD_UNIT_SHIFT = 12, CALL_WORK_SIZE = 24 };

struct ProcCallWork {
  s32 ovl;
  const PROC_FUNCTIONS *funcs;
  void *param;
};
struct OverlayDelegateWork {
  s32 ovl;
  GameEvent *delegated;
};
// The works are allocated by this fixed size, not by sizeof. With eight-byte pointers ProcCallWork
// takes 4 + 4 padding + 8 + 8 = 24 bytes and just fits, so a further field needs a larger size.
static_assert(sizeof(ProcCallWork) <= CALL_WORK_SIZE && sizeof(OverlayDelegateWork) <= CALL_WORK_SIZE, "the call works");

// What the host was last told; a reset starts them again.
struct HookState {
  u8 writing;
  u8 transition;
  u8 fieldUp;
  s32 saveStep;
};
QZ_MACHBSS static HookState sHooks;

GameEvent *GameEvent_Create(GameSystem *system, GameEvent *parent, GameEventFunc callback, u32 workSize) {
  GameEvent *event = (GameEvent *)QJL_HeapAlloc(GAMESYS_EVENT_HEAP, sizeof(GameEvent), TRUE);
  event->returnEvent = parent;
  event->callback = callback;
  event->seq = 0;
  event->work = workSize ? QJL_HeapAlloc(GAMESYS_EVENT_HEAP, workSize, TRUE) : nullptr;
  event->system = system;
  return event;
}

// A creator that made no event chains nothing, so the caller goes on.
void GameEvent_ChainNext(GameEvent *event, GameEvent *sub) {
  if (!sub) return;
  sub->returnEvent = event;
  GSYS_SetNowEvent(event->system, sub);
}

// The next event inherits the return link, so whatever waited under the old one resumes after the
// new one. The old event is freed here: a callback that replaces itself must not touch its seq or
// work again, nor return EVENT_END, which would free it twice.
void GameEvent_Replace(GameEvent *event, GameEvent *next) {
  next->returnEvent = event->returnEvent;
  GameSystem *system = event->system;
  GameEvent_Free(event);
  GSYS_SetNowEvent(system, next);
}

void GameEvent_Transplant(GameEvent *event, GameEventFunc callback, u32 workSize) {
  event->seq = 0;
  event->callback = callback;
  if (event->work) QJL_HeapFree(event->work);
  event->work = workSize ? QJL_HeapAlloc(GAMESYS_EVENT_HEAP, workSize, TRUE) : nullptr;
}

void GameEvent_Free(GameEvent *event) {
  if (event->work) QJL_HeapFree(event->work);
  QJL_HeapFree(event);
}

GameEvent *GameEvent_GetReturnEvent(GameEvent *event) { return event->returnEvent; }
void *GameEvent_GetData(GameEvent *event) { return event->work; }
GameSystem *GameEvent_GetGameSystem(GameEvent *event) { return event->system; }
int *GameEvent_GetStatePtr(GameEvent *event) { return &event->seq; }
BOOL GameEvent_RunCallback(GameEvent *event) { return event->callback(event, &event->seq, event->work); }

BOOL GSYS_CheckNowEvent(GameSystem *system) { return GSYS_GetNowEvent(system) != nullptr; }

// Asks for an event only while the stack is empty. GSYS_Update calls this ahead of
// GSYS_UpdateEvents, so a new event has its first run in the same frame.
BOOL GSYS_FeedEventsFromProvider(GameSystem *system, GameEventProvider provider, void *work) {
  if (GSYS_CheckNowEvent(system) || !provider) return FALSE;
  GameEvent *event = provider(system, work);
  if (!event) return FALSE;
  GSYS_SetNowEvent(system, event);
  return TRUE;
}

BOOL GSYS_UpdateEvents_game(GameSystem *system) {
  for (;;) {
    GameEvent *event = GSYS_GetNowEvent(system);
    if (!event) return FALSE;
    BOOL r = GameEvent_RunCallback(event);
    if (r == EVENT_WAIT) return FALSE;
    // Any other value runs whatever is now on top in the same frame, without waiting for the next
    // one.
    if (r != EVENT_END) continue;
    // Saved before the free. A callback that has just chained a child must not return EVENT_END:
    // this link would put its parent back on top and drop the child.
    GameEvent *back = event->returnEvent;
    GameEvent_Free(event);
    GSYS_SetNowEvent(system, back);
    if (!back) return TRUE;
  }
}

// ---------------------------------------------------------------- host hooks

static void SaveHook(GameSystem *system) {
  s32 step = NO_SAVE_STEP;
  BOOL writing = PortSave_InChain(system, &step) ? 1 : 0;
  int setting = SIM_UISettingGet("savespeed");
  int speed = writing ? setting : 0;
  u32 vblank = OS_GetVBlankCount();
  if (writing != sHooks.writing) {
    std::fprintf(stderr, "qzport: save %s (frame %u, speed %d)\n", writing ? "start" : "end", vblank, speed < 2 ? 1 : speed);
    sHooks.writing = (u8)writing;
  }
  if (step != sHooks.saveStep) {
    std::fprintf(stderr, "qzport: save step %d (frame %u)\n", step, vblank);
    sHooks.saveStep = step;
  }
  SIM_SetSave(speed >= 2 ? speed : 0);
}

static void TransitionHook(GameSystem *system) {
  BOOL running = PortTransition_InChain(system) ? 1 : 0;
  int fade = SIM_UISettingGet("fadespeed");
  // No transition or a setting below 1 gives 0, a setting of 1 gives 2, and 2 or more gives 4.
  int speed = !running || fade < 1 ? 0 : fade == 1 ? 2 : 4;
  if (running != sHooks.transition) {
    std::fprintf(stderr, "qzport: transition %s (frame %u, speed %d)\n", running ? "start" : "end", OS_GetVBlankCount(),
                 speed == 0 ? 1 : speed);
    sHooks.transition = (u8)running;
  }
  SIM_SetTransition(speed);
}

static void FieldUpHook(GameSystem *system) {
  if (sHooks.fieldUp || GSYS_CheckNowEvent(system)) return;
  sHooks.fieldUp = 1;
  std::fprintf(stderr, "qzport: field: up at V-blank %u (no event running)\n", OS_GetVBlankCount());
}

static void PilotHooks(GameSystem *system, s32 step) {
  GameData *gd = GSYS_GetGameData(system);
  if (!gd) return;
  PlayerState *player = GameData_GetPlayerState(gd);
  ZuraRizorStatus st;
  std::memset(&st, 0, sizeof st);
  st.game = kEditionLabel;
  st.zone = PlayerState_GetZoneID(player);
  const VEC_Vec *pos = PlayerState_GetWPos(player);
  // With x at 655360 the tile is 655360 / 65536 = 10 and fx is 655360 >> 12 = 160, sixteen units
  // to a tile.
  st.x = pos->x / (1 << MAP_TILE_SHIFT);
  st.z = pos->z / (1 << MAP_TILE_SHIFT);
  st.event = GSYS_CheckNowEvent(system) ? 1 : 0;
  st.save = step;
  st.text = ZuraRizor_TextPrinting() ? 1 : 0;
  st.fx = pos->x >> WORLD_UNIT_SHIFT;
  st.fz = pos->z >> WORLD_UNIT_SHIFT;
  sPortMapGsys = system;
  ZuraRizorMap_SetAdapter(&kZuraRizorGen5);
  PortStory_Hook(system);
  PortQzSweep_Frame(system);
  ZuraRizor_Frame(&st);
}

// The hooks follow the events so that they see this frame's outcome, and SaveHook precedes
// PilotHooks because it refreshes the step passed there.
BOOL GSYS_UpdateEvents(GameSystem *system) {
  BOOL r = GSYS_UpdateEvents_game(system);
  PortSaveFirst_Frame(system);
  SaveHook(system);
  TransitionHook(system);
  FieldUpHook(system);
  PilotHooks(system, sHooks.saveStep);
  return r;
}

// ---------------------------------------------------------------- generic events

BOOL EventProcessCall_Callback(GameEvent *event, int *seq, void *work) {
  ProcCallWork *w = (ProcCallWork *)work;
  switch (*seq) {
  case 0:
    GSYS_QueueProc(event->system, w->ovl, w->funcs, w->param);
    *seq = 1;
    // The process manager updates after the events, so the state still belongs to its previous
    // update here. Waiting keeps an old 0 from ending the call before the process has run.
    return EVENT_WAIT;
  default:
    return GSYS_GetProcMgrState(event->system) == 0 ? EVENT_END : EVENT_WAIT;
  }
}

void GSYS_QueueProcAsEvent(GameEvent *event, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  GameEvent *call = GameEvent_Create(event->system, nullptr, EventProcessCall_Callback, CALL_WORK_SIZE);
  ProcCallWork *w = (ProcCallWork *)call->work;
  w->ovl = ovl;
  w->funcs = funcs;
  w->param = param;
  GameEvent_ChainNext(event, call);
}

BOOL EventCallOverlayDelegateEvent_Callback(GameEvent *event, int *seq, void *work) {
  OverlayDelegateWork *w = (OverlayDelegateWork *)work;
  switch (*seq) {
  case 0:
    // The delegate goes on top, so the next step runs only once it has ended. If create gave null,
    // nothing is chained and the next run unloads the overlay.
    GameEvent_ChainNext(event, w->delegated);
    *seq = 1;
    return EVENT_WAIT;
  default:
    QJL_OvlUnload(w->ovl);
    return EVENT_END;
  }
}

GameEvent *GameEvent_CreateOverlayDelegate(GameSystem *system, s32 ovl, GameEventCreateFunc create, void *arg) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventCallOverlayDelegateEvent_Callback, CALL_WORK_SIZE);
  OverlayDelegateWork *w = (OverlayDelegateWork *)event->work;
  w->ovl = ovl;
  QJL_OvlLoad(ovl);
  w->delegated = create(system, arg);
  return event;
}

} // namespace QZ_NS
