// The colosseum's linked battle: the setup for the agreed kind, then the
// battle music, the linked battle process through its overlay, and the way
// back to the colosseum's field.
#include "m2/colosseum_battle.h"

#include "m2/assert.h"
#include "m2/battle_proc.h"
#include "m2/edition.h"
#include "m2/field_events.h"
#include "m2/field_snd_event.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/services.h"

namespace QZ_NS {

namespace {

// Runs a linked colosseum battle as one event, with a few queries about visits and the link beside
// it. The creator checks the agreed kind, builds the whole battle setup inside the event's work
// and writes the battle mode into the shared player block. The callback then walks the steps:
// music, battle, release of the setup, and the return to the field with its own music. The setup
// must stay intact until the battle step is over, and the player block, which belongs to the
// caller, must last as long.
enum : int { STEP_MUSIC = 3, STEP_BATTLE, STEP_FADE_POP, STEP_FIELD_OPEN, STEP_ENTRY, STEP_FADE_WAIT, STEP_END };

// The battle video's mode of a kind: four kinds per setup (single, double,
// triple, rotation, multi), four modes per setup in the order 2, 0, 3, 1.
u32 ModeOf(u32 kind) {
  // Rounds the distance from the first kind down to a multiple of four, while the place within the
  // group comes from the kind's own low two bits. If the first kind is a multiple of four, the
  // kind 6 above it has base 4 and remainder 2, which gives mode 7.
  const u32 base = (kind - COLOSSEUM_KIND_FIRST) / 4 * 4;
  switch (kind & 3) {
  case 0:
    return base + 2;
  case 1:
    return base;
  case 2:
    return base + 3;
  default:
    return base + 1;
  }
}

// With no sub-event nothing is chained, and the callback still moves to its next step.
void Run(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

} // namespace

// Returns null for a kind out of range, so the caller must test the result. The args struct itself
// is read only here, but its players pointer is kept for the battle step.
GameEvent *EventColosseumBattle_Create(GameSystem *system, Field *field, u32 kind, ColosseumBattleArgs *args) {
  // Tested before anything is allocated, so there is nothing to undo. It also protects the
  // unsigned subtraction below: a kind under the first would wrap to a huge number and fall into
  // the multi battle's default case.
  if (kind < COLOSSEUM_KIND_FIRST || kind > COLOSSEUM_KIND_LAST) {
    QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, "colosseum battle kind out of range");
    return nullptr;
  }
  GameEvent *event =
      GameEvent_Create(system, nullptr, EventColosseumBattle_Callback, sizeof(ColosseumBattleEventWork));
  ColosseumBattleEventWork *w = (ColosseumBattleEventWork *)event->work;
  w->system = system;
  w->field = field;
  w->players = args->players;
  GameData *gd = GSYS_GetGameData(system);
  void *net = NetHandle_GetOwn();
  BtlSetup *s = &w->setup;
  // Four kinds share one setup: a kind 9 above the first gives 9 / 4 = 2, a triple battle. Only
  // the multi battle needs args->clientPos, the player's place among the linked clients.
  switch ((kind - COLOSSEUM_KIND_FIRST) / 4) {
  case 0:
    BtlSetup_SetNet1v1Single(s, gd, net, COLOSSEUM_COMM_MODE, COLOSSEUM_SETUP_HEAP);
    break;
  case 1:
    BtlSetup_SetNet1v1Double(s, gd, net, COLOSSEUM_COMM_MODE, COLOSSEUM_SETUP_HEAP);
    break;
  case 2:
    BtlSetup_SetNetTriple(s, gd, net, COLOSSEUM_COMM_MODE, COLOSSEUM_SETUP_HEAP);
    break;
  case 3:
    BtlSetup_SetNetRotation(s, gd, net, COLOSSEUM_COMM_MODE, COLOSSEUM_SETUP_HEAP);
    break;
  default:
    BtlSetup_SetNetMultiVsNet(s, gd, net, COLOSSEUM_COMM_MODE, args->clientPos, COLOSSEUM_SETUP_HEAP);
    break;
  }
  // Party, regulation and music come after the switch, because they complete the setup that the
  // chosen function has begun.
  BtlSetup_SetParty(s, args->party, 0);
  BtlSetup_ApplyRegulation(s, args->regulation, COLOSSEUM_SETUP_HEAP);
  s->battleBgm = args->bgm;
  // The mode goes into the caller's player block, which the battle process receives together with
  // the setup.
  args->players->battleMode = ModeOf(kind);
  args->players->secondMode = 0;
  BtlSetup_AllocRecBuffer(s, COLOSSEUM_REC_HEAP);
  return event;
}

// Each step names its successor before returning FALSE, and the event ends on the call after
// STEP_FADE_WAIT.
BOOL EventColosseumBattle_Callback(GameEvent *event, int *seq, void *work) {
  ColosseumBattleEventWork *w = (ColosseumBattleEventWork *)work;
  switch (*seq) {
  case 0:
    *seq = STEP_MUSIC;
    break;
  case STEP_MUSIC:
    Run(event, EventBattleBGMPlay_Create(w->system, w->setup.battleBgm));
    *seq = STEP_BATTLE;
    break;
  case STEP_BATTLE: {
    // This struct is a local and is gone when the step returns. What the battle needs for longer,
    // the setup and the players, lies outside it and is only pointed to.
    BattleMakeArgs args{&w->setup, w->players, 0};
    Run(event, GameEvent_CreateOverlayDelegate(w->system, BATTLE_CALL_OVERLAY, eventMakeFunc, &args));
    *seq = STEP_FADE_POP;
    break;
  }
  case STEP_FADE_POP:
    // The battle is over and no later step reads the setup, so its contents are released before
    // the field is opened again.
    BtlSetup_FreeContents(&w->setup);
    Run(event, EventBGMFadePop_Create(w->system));
    *seq = STEP_FIELD_OPEN;
    break;
  case STEP_FIELD_OPEN:
    Run(event, EventFieldOpen_Create(w->system));
    *seq = STEP_ENTRY;
    break;
  case STEP_ENTRY:
    Run(event, CallFieldMapEntranceInTransition(w->system, w->field, 0, 0, 1, 0, 0));
    *seq = STEP_FADE_WAIT;
    break;
  case STEP_FADE_WAIT:
    Run(event, EventBGMFadeWait_Create(w->system));
    *seq = STEP_END;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- visits

// A forced season sync with a communication counting keeps the background
// communication from starting.
BOOL Intrude_CanBootGameComm(GameSystem *system) {
  if (GameData_GetSeasonSync(GSYS_GetGameData(system)) == 1 && GameCommSys_GetCounter(GSYS_GetGameCommSystem(system)))
    return FALSE;
  return TRUE;
}

// Gives the work only when there is no network error, the running communication is the visit kind
// and it isn't in transition. In all other cases the result is null, which callers must expect.
void *Intrude_GetCommWork(GameCommSys *comm) {
  if (QJL_NetErrCheck()) return nullptr;
  if ((u32)GameCommSys_BootCheck(comm) != INTRUDE_COMM_KIND) return nullptr;
  if (GameCommSys_IsTransitioning(comm)) return nullptr;
  return GameCommSys_GetWork(comm);
}

// The system passed in is ignored: the answer is this program's own edition.
u32 getGameOrigin(GameCommSys *) { return kEditionId; }
// Without a communication system's game data, the first season.
u32 getSeasonFromPlayerData(GameCommSys *comm) {
  GameData *gd = getBasePlayerBlk(comm);
  return gd ? GameData_GetSeason(gd) : 0;
}
u32 Intrude_GetAreaOwnerVersionClass(void) { return 0; }
u32 Intrude_GetVisitProgress(void) { return 0; }
void Intrude_SetCompleted(void) {}
u32 Intrude_GetAlertState(void) { return 0; }
u32 Intrude_CountEventPeers(void) { return 0; }
u32 Intrude_GetRequesterStatus(void) { return 0; }
BOOL Intrude_IsSessionEndPending(void) { return FALSE; }
void Intrude_OnZoneChange(void) {}

} // namespace QZ_NS
