// The pilot's field hooks: saving first when the host asks, the save and
// transition probes the host's speed control reads, the environment's test
// battle, and the special places' tables filled from the ROM.
#include <cstdio>
#include <cstdlib>

#include "base/machine_mem.h"
#include "os/os_tick.h"

#include "m2/pilot_map.h"
#include "m2/pilot_places.h"

#include "m2/event_mapchange.h"
#include "m2/event_work.h"
#include "m2/field_battle_setup.h"
#include "m2/field_menu.h"
#include "m2/field_player.h"
#include "m2/field_proc_link.h"
#include "m2/field_transition.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/voskcen_heal.h"
#include "m2/wipe.h"
#include "host/frame_hooks.h"
#include "host/options.h"

namespace QZ_NS {

// Gives a per-frame hook two jobs: saving the game when the host asks, and running one battle
// named by an option. Both wait until no event is running, then install a GameEvent whose callback
// does the work step by step; a callback returns FALSE to be called again and TRUE to end. The two
// InChain probes change nothing: they walk the running event and its return events and compare
// callback pointers. The battle's progress lives in four static variables, because the frame
// function and its event callback share it.
enum : s32 {
  DIR_KEYS = 0xF0,
  RECORD_SAVES = 1,
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
  SAVE_STEP_WRITING = 5,
  SAVE_STEP_AFTER_A = 17,
  SAVE_STEP_AFTER_B = 18,
  SWEEP_FREE_FRAMES = 90,
  OBSERVE_STILL = 0,
  OBSERVE_STOPPED = 3,
};

// ---------------------------------------------------------------- save first

// Field menu kinds that keep the save: not the link rooms (1), the pleasure
// boat (4) nor a forced season sync (5).
static BOOL MenuKindSaves(u32 kind) { return kind == 0 || kind == 2 || kind == 3 || kind == 6; }

// Tests run from cheap to specific, and each pointer is checked before the next test uses it. The
// field is handed out only together with TRUE; on each refusal the caller gets nullptr, so it must
// look at the result first.
static BOOL SaveFirstPossible(GameSystem *gsys, Field **fieldOut) {
  *fieldOut = nullptr;
  if (GSYS_CheckNowEvent(gsys)) return FALSE;
  GameData *gd = GSYS_GetGameData(gsys);
  if (!gd || GameData_CheckEventsPaused(gd) || GSYS_CheckField(gsys) != 1) return FALSE;
  Field *field = GSYS_GetField(gsys);
  if (!field || !Field_CheckMapLoadFinished(field) || !Field_GetPlayer(field)) return FALSE;
  const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  if (!MenuKindSaves(FieldMenu_GetMenuType(gd, GameData_GetEventWork(gd), zone))) return FALSE;
  *fieldOut = field;
  return TRUE;
}

// Step 0 either refuses or starts the save, and step 1 polls it once per call until it is done or
// has failed. Each path that ends the event reports to the host through PortSaveFirst_Done first,
// so a taken request gets one answer.
BOOL PortSaveFirst_Callback(GameEvent *event, int *step, void *) {
  GameData *gd = GSYS_GetGameData(event->system);
  if (*step == 0) {
    if (SaveControl_IsNewGameOverSave(GameData_GetSaveControl(gd)) == 1) {
      PortSaveFirst_Done(0, "a new game would overwrite another game's save");
      return TRUE;
    }
    // The save counter goes up before the save starts, so the new count is already in the records
    // when writing begins. A refused save returns above and is not counted.
    RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_SAVES);
    GameData_StartSave(gd);
    *step = 1;
    return FALSE;
  }
  switch (GameData_UpdateSave(gd)) {
    case SAVE_DONE: PortSaveFirst_Done(1, ""); return TRUE;
    case SAVE_FAILED: PortSaveFirst_Done(0, "the game's save failed: the card's save could not be written"); return TRUE;
    default: return FALSE;
  }
}

void PortSaveFirst_Frame(GameSystem *gsys) {
  Field *field;
  const BOOL possible = SaveFirstPossible(gsys, &field);
  // The host is told on each call, before the checks on wipe, keys and movement. Those only delay
  // a save; they do not make it impossible.
  PortSaveFirst_Can(possible ? 1 : 0);
  if (!possible || !QJL_WipeIsFinished() || (GCTX_HIDGetHeldKeys() & DIR_KEYS)) return;
  const u32 observe = FieldPlayer_GetMoveObserveStatus(Field_GetPlayer(field));
  if (observe != OBSERVE_STILL && observe != OBSERVE_STOPPED) return;
  // The request is taken last, when nothing further can turn it down. Taken earlier, it could be
  // lost on a frame where the player is still walking.
  if (!PortSaveFirst_Take()) return;
  GSYS_SetNowEvent(gsys, GameEvent_Create(gsys, nullptr, PortSaveFirst_Callback, sizeof(u32)));
}

// ---------------------------------------------------------------- probes

BOOL PortSave_InChain(GameSystem *gsys, s32 *state) {
  *state = -1;
  // The save may have been started by another event, such as a menu, so the parents are searched
  // as well as the event now running.
  for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == EventSave_Callback) {
      *state = e->seq;
      break;
    }
  GameData *gd = GSYS_GetGameData(gsys);
  if (gd && GameData_CheckEventsPaused(gd)) return TRUE;
  // With no save in the chain the state is -1 and the answer is FALSE. States 5 to 16 and 19
  // upward count as saving: 4 gives FALSE, 5 gives TRUE, 17 and 18 give FALSE.
  return *state >= SAVE_STEP_WRITING && *state != SAVE_STEP_AFTER_A && *state != SAVE_STEP_AFTER_B;
}

// The callbacks whose events make a frame a screen transition.
QZ_MACHDATA static GameEventFunc sTransitionCallbacks[] = {
    EventMapChangeCore_Callback,       EventMapChangeWarp_Callback,        EventMapChange_Callback,
    EventMapChangeFakeWarp_Callback,   EventMapChangeQuicksand_Callback,   EventMapChangeEscapeRope_Callback,
    EventMapChangeDig_Callback,        EventMapChangeTeleport_Callback,    EventMapChangeDiveOut_Callback,
    EventMapChangeDiveIn_Callback,     EventMapChangeWarpPad_Callback,     EventMapChangeUnionRoomExit_Callback,
    EventUnionRoomWarp_Callback,       EventMapChangeBlackout_Callback,    EventTessariWarp_Callback,
    EventTessariWarpIn_Callback,       EventVoskCenHeal_Callback,
};

// A transition counts even when it waits beneath a child event, since the walk goes on to the
// outermost parent. A new kind of transition is noticed only once its callback is in the table
// above.
BOOL PortTransition_InChain(GameSystem *gsys) {
  for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = GameEvent_GetReturnEvent(e))
    for (GameEventFunc f : sTransitionCallbacks)
      if (e->callback == f) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- test battle

enum : s32 { SWEEP_WAITING = 0, SWEEP_CREATED = 1, SWEEP_RUNNING = 2, SWEEP_OVER = 3 };

// This moves from waiting to created, running and over, and never back, so one run of the program
// holds at most one such battle.
QZ_MACHBSS static s32 sQzSweepState;
QZ_MACHBSS static s32 sQzSweepFree;
QZ_MACHBSS static s32 sQzSweepSp;
QZ_MACHBSS static s32 sQzSweepLv;

// Each step chains a child event and sets the next step before returning, so the callback resumes
// there afterwards: the battle, then the return to the field map, then the end. The field is
// fetched anew on each call and not kept across the battle.
BOOL PortQzSweep_Event(GameEvent *event, int *step, void *) {
  GameSystem *gsys = event->system;
  Field *field = GSYS_GetField(gsys);
  switch (*step) {
    case 0:
      // The casts keep the low 16 bits of the species and the low 8 of the level, so a level of
      // 300 would arrive as 44.
      GameEvent_ChainNext(event, EventWildBattleCall_CreateStatic(Field_GetEncountSystem(field), (u16)sQzSweepSp,
                                                                  (u8)sQzSweepLv, 0, 0));
      *step = 1;
      return FALSE;
    case 1:
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(gsys, field, 0, 0, 1, 0, 0));
      *step = 2;
      return FALSE;
    default: return TRUE;
  }
}

void PortQzSweep_Frame(GameSystem *gsys) {
  const char *spec = QzOptionText("QZPORT_QZ_TESTBATTLE");
  if (!spec || sQzSweepState == SWEEP_OVER) return;
  const BOOL busy = GSYS_CheckNowEvent(gsys);
  switch (sQzSweepState) {
    case SWEEP_WAITING: {
      if (busy) {
        sQzSweepFree = 0;
        return;
      }
      // The 90 free frames must be consecutive, since a busy frame sets the count back to 0. A
      // spec that does not parse as two numbers leaves the state at waiting, and it is tried again
      // on the next free frame.
      if (++sQzSweepFree < SWEEP_FREE_FRAMES) return;
      int sp, lv;
      if (std::sscanf(spec, "%d:%d", &sp, &lv) != 2) return;
      sQzSweepSp = sp;
      sQzSweepLv = lv;
      sQzSweepState = SWEEP_CREATED;
      GSYS_SetNowEvent(gsys, GameEvent_Create(gsys, nullptr, PortQzSweep_Event, sizeof(u32)));
      std::fprintf(stderr, "test: wild battle species %d level %d at V-blank %u\n", sp, lv, OS_GetVBlankCount());
      return;
    }
    case SWEEP_CREATED:
      // The event must be seen running before its absence can mean the battle is over. Otherwise a
      // free frame right after creation would end the run early.
      if (busy) sQzSweepState = SWEEP_RUNNING;
      return;
    default:
      if (busy) return;
      sQzSweepState = SWEEP_OVER;
      std::fprintf(stderr, "test: battle over at V-blank %u\n", OS_GetVBlankCount());
      {
        const bool exitAfter = QzOptionFlag("QZPORT_QZ_TESTEXIT");
        if (QzOptionText("QZPORT_QZ_TESTLIST")) PORT_SweepEnd("battle", exitAfter ? 1 : 0);
        if (exitAfter) {
          // std::_Exit skips the normal shutdown and does not promise to flush the streams, so
          // they are flushed by hand to keep the last messages.
          std::fflush(nullptr);
          std::_Exit(0);
        }
      }
      return;
  }
}

}  // namespace QZ_NS
