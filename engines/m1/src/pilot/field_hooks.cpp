// The port's hooks in the event runner: saving first when the host asks,
// the save and transition probes the host's speed control reads, the
// pilot's snapshot of the party, clock and balls, and the environment's
// test battle.
#include <cstdio>
#include <cstdlib>

#include "base/machine_mem.h"
#include "base/options.h"
#include "host/frame_hooks.h"
#include "host/pilot.h"
#include "os/os_tick.h"

#include "m1/bag_save.h"
#include "m1/edition.h"
#include "m1/event_mapchange.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/play_time.h"
#include "m1/record.h"
#include "m1/rtc_cache.h"
#include "m1/save_control.h"
#include "m1/vsk.h"
#include "m1/wipe.h"
#include "m1/voskcen_heal.h"

namespace QZ_NS {

// Save first: what stops it, and the record it counts in.
enum : s32 { DIR_KEYS = 0xF0, OBSERVE_STILL = 0, OBSERVE_STOPPED = 3, RECORD_SAVES = 1 };
// The save event's steps that write.
enum : s32 { SAVE_EVENT_WRITING = 5, SAVE_EVENT_AFTER_A = 17, SAVE_EVENT_AFTER_B = 18 };
// The snapshot: party rows, the parameters and move read, the balls' items.
enum : s32 { PARTY_ROWS = 6, PARAM_SPECIES = 5, PARAM_MOVE1 = 54, MOVE_FLY = 19, BALL_LAST = 15, BALLS_MAX = 16 };
// The test battle: free frames before it, and the species and levels it takes.
enum : s32 { SWEEP_FREE_FRAMES = 90, SWEEP_SPECIES_LAST = 649, SWEEP_LEVEL_LAST = 100 };

QZ_MACHBSS GSYS *sPortStoryGsys;

// ---------------------------------------------------------------- save first

// Field menu kinds that keep the save: not the link rooms (1), the special
// zone (4) nor a pending forced season change (5).
static BOOL MenuKindSaves(u32 kind) { return kind == 0 || kind == 2 || kind == 3; }

// Returns the field only when a save could start now, and null otherwise. The checks run from the
// outside in, so each later one can rely on the earlier: the player is asked for only after the
// map has finished loading.
static Field *SaveFirstField(GSYS *gsys) {
  if (GSYS_CheckNowEvent(gsys)) return nullptr;
  GameData *gd = GSYS_GetGameData(gsys);
  if (!gd || GameData_CheckEventsPaused(gd) || GSYS_CheckField(gsys) != 1) return nullptr;
  auto *field = (Field *)GSYS_GetField(gsys);
  if (!Field_CheckMapLoadFinished(field) || !Field_GetPlayer(field)) return nullptr;
  const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  return MenuKindSaves(Field_GetMenuType(gd, GameData_GetEventWork(gd), zone)) ? field : nullptr;
}

// The event's work holds one step number that must start at 0. The first call checks and starts
// the save, and later calls advance it once per call until it ends.
int PortSaveFirst_Callback(GameEvent *event, int *, void *work) {
  auto *step = (s32 *)work;
  GameData *gd = GSYS_GetGameData(event->gsys);
  if (*step == 0) {
    // Refused before the record is raised or the save is started, so the other game's save stays
    // untouched.
    if (SaveControl_IsNewGameOverSave(GameData_GetSaveControl(gd))) {
      PortSaveFirst_Done(0, "a new game would overwrite another game's save");
      return GAME_EVENT_FINISHED;
    }
    // Raised before the save starts, so that the data being written can include this save in its
    // count.
    RecordAddOne(GameData_GetRecords(gd), RECORD_SAVES);
    GameData_StartSave(gd);
    *step = 1;
    return GAME_EVENT_CONTINUE;
  }
  switch (GameData_UpdateSave(gd)) {
    case SAVE_STEP_DONE: PortSaveFirst_Done(1, ""); return GAME_EVENT_FINISHED;
    case SAVE_STEP_FAILED:
      PortSaveFirst_Done(0, "the game's save failed: the card could not be written");
      return GAME_EVENT_FINISHED;
    default: return GAME_EVENT_CONTINUE;
  }
}

void PortSaveFirst_Frame(GSYS *gsys) {
  Field *field = SaveFirstField(gsys);
  // Reported on each call, before the brief waits below: a moving player or a running wipe delays
  // the save but doesn't make it impossible.
  PortSaveFirst_Can(field ? 1 : 0);
  if (!field || !QJL_WipeIsFinished() || (GCTX_HIDGetHeldKeys() & DIR_KEYS)) return;
  const u32 observe = FieldPlayer_GetMoveObserveStatus(Field_GetPlayer(field));
  if (observe != OBSERVE_STILL && observe != OBSERVE_STOPPED) return;
  // Asked last, so a request is taken only on a frame that goes on to create the event.
  if (!PortSaveFirst_Take()) return;
  GSYS_SetNowEvent(gsys, GameEvent_Create(gsys, nullptr, PortSaveFirst_Callback, sizeof(s32)));
}

// ---------------------------------------------------------------- probes

// A save runs while field events are paused for it, or while the save
// event stands at a writing step.
BOOL PortSave_InChain(GSYS *gsys, s32 *step) {
  *step = -1;
  // Follows the chain from the running event through the ones it will return to, so a save event
  // waiting on a child event is found too. The step stays -1 if there is none, and is 0 if the
  // event has no work.
  for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == EventSave_Callback) {
      *step = e->work ? *(const s32 *)e->work : 0;
      break;
    }
  GameData *gd = GSYS_GetGameData(gsys);
  if (gd && GameData_CheckEventsPaused(gd)) return TRUE;
  // Steps 5 to 16 and those from 19 up count as writing; 17, 18 and the -1 for no save event do
  // not.
  return *step >= SAVE_EVENT_WRITING && *step != SAVE_EVENT_AFTER_A && *step != SAVE_EVENT_AFTER_B;
}

// The callbacks whose events make a frame a map transition.
QZ_MACHDATA static GameEventFunc sTransitionCallbacks[] = {
    EventMapChangeCore,                EventMapChangeWarp_Callback,       EventMapChangeCommWarp_Callback,
    EventMapChange_Callback,           EventMapChangeFakeWarp_Callback,   EventMapChangeQuicksand_Callback,
    EventMapChangeEscapeRope_Callback, EventMapChangeDig_Callback,        EventMapChangeTeleport_Callback,
    EventMapChangeDiveOut_Callback,    EventMapChangeDiveIn_Callback,     EventMapChangeWarpPad_Callback,
    EventMapChangeUnionRoomExit_Callback, EventUnionRoomWarp_Callback,    EventMapChangeBlackout_Callback,
    EventTessariWarp_Callback,         EventTessariWarpIn_Callback,       EventVoskCenHeal_Callback,
};
// Adding or removing a callback means changing this number as well, which guards against an entry
// dropped by accident.
static_assert(sizeof sTransitionCallbacks / sizeof sTransitionCallbacks[0] == 18);

// A transition counts even when it waits under another event, because the whole return chain is
// searched. A null event gives FALSE.
BOOL PortTransition_InChain(GameEvent *event) {
  for (GameEvent *e = event; e; e = GameEvent_GetReturnEvent(e))
    for (GameEventFunc f : sTransitionCallbacks)
      if (e->callback == f) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- the pilot's snapshot

static void ShowParty(GameData *gd) {
  auto *party = (VoskParty *)GameData_GetParty(gd);
  const s32 count = party ? VoskParty_GetVskCount(party) : 0;
  gZuraRizorPartyCount = count;
  // Walks all six rows, not just the members present, so rows past the party's end are set to 0
  // and don't keep a former member.
  for (s32 m = 0; m < PARTY_ROWS; m++) {
    PartyVsk *v = m < count ? VoskParty_GetVsk(party, m) : nullptr;
    ZuraRizorPartyEntry &e = gZuraRizorParty[m];
    e.species = v ? (s32)VoskParty_GetParam(v, PARAM_SPECIES, nullptr) : 0;
    for (u32 k = 0; k < 4; k++) e.moves[k] = v ? (s32)VoskParty_GetParam(v, PARAM_MOVE1 + k, nullptr) : 0;
  }
  // -1 says that nobody knows the move. gZuraRizorFlyMove is then left as it was, so it has
  // meaning only when the slot is 0 or more. The first match in party order wins.
  gZuraRizorFlySlot = -1;
  for (s32 m = 0; m < count && m < PARTY_ROWS; m++)
    for (s32 k = 0; k < 4; k++)
      if (gZuraRizorParty[m].moves[k] == MOVE_FLY) {
        gZuraRizorFlySlot = m;
        gZuraRizorFlyMove = k;
        return;
      }
}

static void ShowBalls(GameData *gd) {
  auto *bag = (BagSaveData *)GameData_GetBag(gd);
  s32 n = 0;
  // Without a bag the loop doesn't run and the list comes out empty. A null slot marks the end of
  // the pocket.
  for (u32 i = 0; bag && n < BALLS_MAX; i++) {
    const BagSlot *slot = BagSave_GetItemIndexHandle(bag, 0, i);
    if (!slot) break;
    if (slot->item >= 1 && slot->item <= BALL_LAST && slot->count) gZuraRizorBalls[n++] = slot->item;
  }
  // The closing 0 ends the list for its reader. n can reach 16, so the array needs one entry more
  // than BALLS_MAX.
  gZuraRizorBalls[n] = 0;
}

void PortStory_Hook(GSYS *gsys) {
  sPortStoryGsys = gsys;
  gZuraRizorStoryFill = PortStory_Fill;
  // Without game data the party and clock keep their last values, but the calls below still run.
  if (GameData *gd = GSYS_GetGameData(gsys)) {
    ShowParty(gd);
    RTC_Date date;
    RTC_Time time;
    RTC_GetCachedDateTime(&date, &time);
    gZuraRizorClock = ZuraRizorClockProbe{(s32)date.month, (s32)date.day, (s32)time.hour,
                                          (s32)(Season_GetRealTime() & 0xFF)};
    if (gZuraRizorCatch) ShowBalls(gd);
  }
  PortStory_Cheat(gsys);
  // Comes after the snapshot and the cheat step, so it works with this frame's values.
  ZuraRizorStory_Frame(kEditionLabel);
}

// ---------------------------------------------------------------- the test battle

enum : s32 { SWEEP_WAITING = 0, SWEEP_CREATED = 1, SWEEP_RUNNING = 2, SWEEP_OVER = 3 };

// Moves only forward, from waiting through created and running to over, so one run of the program
// holds at most one test battle.
QZ_MACHBSS static s32 sQzSweepState;
// Counts frames in a row without an event; a single busy frame sets it back to 0.
QZ_MACHBSS static s32 sQzSweepFree;
QZ_MACHBSS static s32 sQzSweepSp;
QZ_MACHBSS static s32 sQzSweepLv;
// A value that names no battle is said once.
QZ_MACHBSS static u8 sQzSweepSaid;

int PortQzSweep_Event(GameEvent *event, int *, void *work) {
  auto *step = (s32 *)work;
  GSYS *gsys = event->gsys;
  auto *field = (Field *)GSYS_GetField(gsys);
  switch (*step) {
    case 0:
      // Chains the battle in front of this event, which carries on with step 1 when the battle
      // returns. Without a field the battle gets no encounter system.
      GameEvent_ChainNext(event, EventWildBattleCall_CreateStatic(field ? Field_GetEncountSystem(field) : nullptr,
                                                                  (u16)sQzSweepSp, (u8)sQzSweepLv, 0));
      *step = 1;
      return GAME_EVENT_CONTINUE;
    case 1:
      // Brings the field map back after the battle; the event ends only on the call after that.
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(gsys, field, 0, 0, 1, 0, 0));
      *step = 2;
      return GAME_EVENT_CONTINUE;
    default: return GAME_EVENT_FINISHED;
  }
}

// Species and level as "%d:%d" inside their ranges; else the value is said
// once and the test goes on waiting.
static BOOL ReadSweep(const char *text, s32 *sp, s32 *lv) {
  // The outputs are written only when both numbers pass: "25:50" is accepted, while "650:5" is
  // refused and leaves the earlier values alone.
  int s = 0, l = 0;
  if (std::sscanf(text, "%d:%d", &s, &l) == 2 && s >= 1 && s <= SWEEP_SPECIES_LAST && l >= 1 &&
      l <= SWEEP_LEVEL_LAST) {
    *sp = s;
    *lv = l;
    return TRUE;
  }
  if (!sQzSweepSaid) {
    std::fprintf(stderr,
                 "test: QZPORT_QZ_TESTBATTLE \"%s\" names no battle (species:level, species 1-649, level 1-100)\n",
                 text);
    sQzSweepSaid = 1;
  }
  return FALSE;
}

void PortQzSweep_Frame(GSYS *gsys) {
  const char *text = QzOptionText("QZPORT_QZ_TESTBATTLE");
  // Without the option nothing is counted, and once the battle is over the call returns here for
  // good.
  if (!text || sQzSweepState == SWEEP_OVER) return;
  const BOOL busy = GSYS_CheckNowEvent(gsys);
  switch (sQzSweepState) {
    case SWEEP_WAITING:
      if (busy) {
        sQzSweepFree = 0;
        return;
      }
      // The text is first read when 90 free frames have passed. If it names no battle, the count
      // stays above the limit and the text is tried again on each free frame.
      if (++sQzSweepFree < SWEEP_FREE_FRAMES || !ReadSweep(text, &sQzSweepSp, &sQzSweepLv)) return;
      sQzSweepState = SWEEP_CREATED;
      GSYS_SetNowEvent(gsys, GameEvent_Create(gsys, nullptr, PortQzSweep_Event, sizeof(s32)));
      std::fprintf(stderr, "test: wild battle species %d level %d at V-blank %u\n", sQzSweepSp, sQzSweepLv,
                   OS_GetVBlankCount());
      return;
    case SWEEP_CREATED:
      // The event has to be seen running before a free frame can mean that the battle is over;
      // otherwise the test could end before it began.
      if (busy) sQzSweepState = SWEEP_RUNNING;
      return;
    default: {
      if (busy) return;
      sQzSweepState = SWEEP_OVER;
      std::fprintf(stderr, "test: battle over at V-blank %u\n", OS_GetVBlankCount());
      const bool exitAfter = QzOptionFlag("QZPORT_QZ_TESTEXIT");
      if (QzOptionText("QZPORT_QZ_TESTLIST")) PORT_SweepEnd("battle", exitAfter ? 1 : 0);
      if (exitAfter) {
        // _Exit skips the usual flushing of the C streams, so buffered output would be lost
        // without this call.
        std::fflush(nullptr);
        std::_Exit(0);
      }
      return;
    }
  }
}

}  // namespace QZ_NS
