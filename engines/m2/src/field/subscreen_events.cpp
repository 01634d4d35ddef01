// The lower screen's applications run in place of the field: each closes
// the field, runs its application on the game system's manager and opens
// the field again; some then switch the lower screen or hand over to the
// event that follows.
#include "m2/subscreen_events.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/bag_save.h"
#include "m2/egg_demo.h"
#include "m2/event_game_clear.h"
#include "m2/event_wifi_club.h"
#include "m2/field_app_event.h"
#include "m2/field_events.h"
#include "m2/field_snd_event.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/pass_power.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/totusky_forest.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Runs each application as an event whose callback performs one step per call: WAIT keeps it
// alive, END finishes it. Steps usually chain a child event or queue a process, then advance
// `seq`. The beacon, medal and pass power events share HubAppStep for leaving and re-entering the
// field with music, while the egg, call and radar events do their own steps. The Create functions
// fill a work block that carries parameters and answers between steps. The pass power level draw
// at probabilityLoop stands apart and uses the table below.
QZ_MACHDATA PassPowerChance sProbabilities_raw[PASS_POWER_ROWS];
QZ_ASSET(QZ_GAME_CODE, "subscreen_events_sProbabilities_raw", sProbabilities_raw, "u8*4")

namespace {

enum : BOOL { WAIT = 0, END = 1 };

GameEvent *Close(GameSystem *system) { return CreateFieldCloseEvent(system, GSYS_GetField(system)); }

// Does nothing when there is no field or it has no lower screen, so it has an effect only after
// the field is open again.
void LowerScreenToHub(GameSystem *system) {
  Field *field = GSYS_GetField(system);
  if (FieldSubscreen *sub = field ? Field_GetSubscreen(field) : nullptr) FieldSubscreen_ChangeImm(sub, SUBSCREEN_HUB_MODE);
}

// Steps 0-6 of a lower-screen application with the hub's music: out of the
// field and the field closed, the music pushed and on at once to step 3
// (the caller's: the application queued); once the application ends the
// music popped, the field opened and entered again, the lower screen first
// switched to the hub when `toHub`. FALSE for a step of the caller's (3,
// and 7 on); otherwise TRUE with the callback's answer in `*result`.
bool HubAppStep(GameEvent *event, int *seq, GameSystem *system, bool toHub, BOOL *result) {
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, FieldApp_OutTransition(system)); break;
  case 1: GameEvent_ChainNext(event, Close(system)); break;
  case 2:
    // Returning false with step 3 set lets the caller's own switch queue the application in the
    // same call; the caller then advances to 4.
    GameEvent_ChainNext(event, EventBGMPlayPushEx_Create(system, HUB_APP_MUSIC, HUB_APP_FADE_OUT, 0));
    *seq = 3;
    return false;
  case 4:
    // The step is left unchanged while the application runs, so this check repeats until it is
    // over.
    if (!FieldApp_ProcIdle(system)) {
      *result = WAIT;
      return true;
    }
    GameEvent_ChainNext(event, EventBGMPop_CreateEx(system, HUB_APP_FADE_OUT, HUB_APP_FADE_IN));
    break;
  case 5: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system)); break;
  case 6:
    if (toHub) LowerScreenToHub(system);
    GameEvent_ChainNext(event, FieldApp_InTransition(system));
    break;
  default: return false;
  }
  ++*seq;
  *result = WAIT;
  return true;
}

// ---------------------------------------------------------------- beacon detail and medal log

struct BeaconWork {
  GameSystem *system;
  GameData *gameData;
  SaveControl *save;
  // One event uses only one member; the `medal` flag, fixed by the callback, says which.
  union {
    BeaconDetailParam detail;
    MedalInfoLogParam medal;
  } param;
  u8 entry;
  u8 top;
};

// Shared body of both callbacks. The application's answer is passed to HubAppStep on every call
// but matters only at step 6, after the application has written it.
BOOL BeaconSteps(GameEvent *event, int *seq, BeaconWork *w, bool medal) {
  GameSystem *system = w->system;
  BOOL result;
  if (HubAppStep(event, seq, system, medal ? w->param.medal.result : w->param.detail.answer, &result)) return result;
  switch (*seq) {
  case 3:
    // Clears the whole union before filling one member, so no old answer can switch the lower
    // screen.
    std::memset(&w->param, 0, sizeof w->param);
    if (medal) {
      w->param.medal = {system, w->gameData, w->entry, 0, w->top};
      GSYS_QueueProc(system, MEDAL_INFO_OVERLAY, &MedalInfoBeacon_ProcFunctions, &w->param.medal);
    } else {
      w->param.detail = {system, w->gameData, w->entry, w->top, 0};
      GSYS_QueueProc(system, BEACON_DETAIL_OVERLAY, &BeaconDetail_ProcFunctions, &w->param.detail);
    }
    break;
  case 7: GameEvent_ChainNext(event, EventBGMFadeWait_Create(system)); break;
  default: return END;
  }
  ++*seq;
  return WAIT;
}

GameEvent *NewBeacon(GameSystem *system, GameEventFunc callback, void *request) {
  BeaconWork *w;
  GameEvent *event = FieldApp_NewEvent(system, callback, &w);
  // The request word packs two bytes: 0x00020005 gives entry 5 and top 2. A null request gives 0
  // for both.
  const u32 word = request ? *(const u32 *)request : 0;
  w->gameData = GSYS_GetGameData(system);
  w->save = GameData_GetSaveControl(w->gameData);
  w->entry = (u8)word;
  w->top = (u8)(word >> 16);
  return event;
}

// ---------------------------------------------------------------- pass powers

struct PassPowerWork {
  GameSystem *system;
  GameData *gameData;
  s32 request;
  void *returnPointer;
  PassPowerAppParam param;
};

// ---------------------------------------------------------------- egg demo

struct EggHatchWork {
  GameSystem *system;
  GameData *gameData;
  Field *field;
  PartyVsk *creature;
  EggDemoParam param;
};

// ---------------------------------------------------------------- radar

struct RadarParam {
  GameSystem *system;
};
struct RadarWork {
  GameSystem *system;
  Field *field;
  RadarParam *param;
};

} // namespace

BOOL EventBeaconDetail_Callback(GameEvent *event, int *seq, void *work) {
  return BeaconSteps(event, seq, (BeaconWork *)work, false);
}
BOOL EventMedalInfoBeacon_Callback(GameEvent *event, int *seq, void *work) {
  return BeaconSteps(event, seq, (BeaconWork *)work, true);
}
GameEvent *EventBeaconDetail_Create(GameSystem *system, void *request) {
  return NewBeacon(system, EventBeaconDetail_Callback, request);
}
GameEvent *EventMedalInfoBeacon_Create(GameSystem *system, void *request) {
  return NewBeacon(system, EventMedalInfoBeacon_Callback, request);
}

// Gathers what the application shows: the item count, the stored powers and the running ones with
// their time left.
void EventPassPower_SetupParam(PassPowerAppParam *param, s32 request, GameSystem *system, GameData *gd, HeapID) {
  param->system = system;
  param->request = request;
  param->items = (u16)BagSave_GetItemCountByID(GameData_GetBag(gd), PASS_POWER_ITEM);
  RudaRoziSave *block = getRudaRoziBlockAddress(GameData_GetSaveControl(gd));
  param->storedCount = 0;
  for (u32 slot = 0; slot < PASS_POWER_STORED; slot++) {
    // Empty slots are skipped, so stored[] has no gaps and storedCount is its length. Without a
    // save block each slot counts as empty.
    const u32 id = block ? RudaRoziSave_GetPassPower(block, slot) : PASSPOWER_NONE;
    if (id != PASSPOWER_NONE) param->stored[param->storedCount++] = id;
  }
  param->runningCount = 0;
  // Takes at most one power per effect kind and stops when running[] is full.
  for (u32 kind = 0; kind < PASS_POWER_EFFECT_KINDS && param->runningCount < PASS_POWER_RUNNING_MAX; kind++) {
    const u32 id = PassPower_GetUsedIDByEffect(kind);
    if (id == PASSPOWER_NONE) continue;
    param->running[param->runningCount++] = {(u8)id, (u16)PassPower_GetRemainingSeconds(kind)};
  }
  // Shortest time left first; equal times keep their order.
  const u32 n = param->runningCount;
  // Neighbours are swapped from the back, so the smallest moves to the front: 30, 10, 20 becomes
  // 10, 30, 20 and then 10, 20, 30. Writing the test as i + 1 < n keeps n - 1 from wrapping when
  // nothing runs.
  for (u32 i = 0; i + 1 < n; i++)
    for (u32 j = n - 1; j > i; j--)
      if (param->running[j - 1].seconds > param->running[j].seconds) {
        const PassPowerRunning t = param->running[j - 1];
        param->running[j - 1] = param->running[j];
        param->running[j] = t;
      }
}

BOOL EventPassPower_Callback(GameEvent *event, int *seq, void *work) {
  PassPowerWork *w = (PassPowerWork *)work;
  GameSystem *system = w->system;
  BOOL result;
  if (HubAppStep(event, seq, system, w->param.answer == PASS_POWER_ANSWER_RESET, &result)) return result;
  switch (*seq) {
  case 3:
    EventPassPower_SetupParam(&w->param, w->request, system, w->gameData, (HeapID)PASS_POWER_APP_HEAP);
    GSYS_QueueProc(system, GPOWER_APP_OVERLAY, &GPOWER_APP_PROC_FUNCTIONS, &w->param);
    break;
  case 7:
    // The answer picks the next step directly, so this returns before the common increment: 8
    // activates the chosen power, 9 returns to the hub, 10 ends.
    GameEvent_ChainNext(event, EventBGMFadeWait_Create(system));
    *seq = w->param.answer == PASS_POWER_ANSWER_ACTIVATE ? 8 : w->param.answer == PASS_POWER_ANSWER_HUB ? 9 : 10;
    return WAIT;
  case 8: {
    // The event is replaced rather than ended, so it answers WAIT and the successor takes over
    // from there.
    PassPowerActivateRequest request{(u32)w->param.chosen, 1};
    GameEvent_Replace(event, GameEvent_CreateOverlayDelegate(system, PASS_POWER_ACTIVATE_OVERLAY,
                                                             EventPassPowerActivate_Create, &request));
    return WAIT;
  }
  case 9: GameEvent_Replace(event, EventTessariWarpReturn_Create(system, w->returnPointer)); return WAIT;
  default: return END;
  }
  ++*seq;
  return WAIT;
}

GameEvent *EventPassPower_Create(GameSystem *system, void *request) {
  PassPowerWork *w;
  GameEvent *event = FieldApp_NewEvent(system, EventPassPower_Callback, &w);
  w->gameData = GSYS_GetGameData(system);
  // The request is read as one s32 right here; null counts as 0.
  w->request = request ? *(const s32 *)request : 0;
  return event;
}

// Tries the rows in table order and takes the first that fits the category, the level sum and the
// flag and also passes its chance. Row order therefore matters, as each fitting row gets a draw
// only if those before it failed. The row number is stored as the level; if no row passes, the old
// value stays.
void insideProbabilityLoop(u8 *levels, u32 category) {
  const u32 sum = PassPowerLevel_GetLunvane(levels) + PassPowerLevel_GetMorvane(levels);
  for (u32 row = 0; row < PASS_POWER_ROWS; row++) {
    const PassPowerChance &r = sProbabilities_raw[row];
    if (r.category != category || r.minLevel > sum || !(r.flags & PASS_POWER_ROW_CHOOSABLE)) continue;
    // A chance of 100 is taken without drawing, so it uses up no random number.
    if (r.chance == 100 || QJL_RandomLC(101) <= r.chance) {
      levels[category] = (u8)row;
      return;
    }
  }
}

// `levels` must hold twice PASS_POWER_CATEGORIES bytes: the first half receives the rows, the
// second is set to 0. The level sum is taken anew for each category, so earlier results can affect
// later ones.
void probabilityLoop(u8 *levels) {
  for (u32 category = 0; category < PASS_POWER_CATEGORIES; category++) {
    levels[PASS_POWER_CATEGORIES + category] = 0;
    insideProbabilityLoop(levels, category);
  }
}

BOOL EventEggDemo_Callback(GameEvent *event, int *seq, void *work) {
  EggHatchWork *w = (EggHatchWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0:
    // Checked before the field is closed, so a missing creature, one that is no egg or one of egg
    // kind 1 ends the event with the field untouched.
    if (!w->creature || VoskParty_GetParam(w->creature, P_EGG_FLAG, nullptr) == 0 ||
        VoskParty_GetParam(w->creature, P_EGG_KIND, nullptr) == 1)
      return END;
    break;
  case 1: w->param = {w->gameData, w->creature}; break;
  case 2: GameEvent_ChainNext(event, FieldApp_OutTransition(system)); break;
  case 3: GameEvent_ChainNext(event, Close(system)); break;
  case 4: GSYS_QueueProc(system, EGG_DEMO_APP_OVERLAY, &EGG_DEMO_PROC_FUNCTIONS, &w->param); break;
  case 5: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system)); break;
  case 6:
    GameEvent_ChainNext(event, FieldApp_InTransition(system));
    GameBeacon_BroadcastEggHatched(VoskParty_GetParam(w->creature, 5, nullptr));
    break;
  default: return END;
  }
  ++*seq;
  return WAIT;
}

GameEvent *EventEggDemo_Create(GameSystem *system, void *creature) {
  EggHatchWork *w;
  GameEvent *event = FieldApp_NewEvent(system, EventEggDemo_Callback, &w);
  w->gameData = GSYS_GetGameData(system);
  w->field = GSYS_GetField(system);
  w->creature = (PartyVsk *)creature;
  return event;
}

BOOL EventCommVrd_Callback(GameEvent *event, int *seq, void *work) {
  CommVrdWork *w = (CommVrdWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, FieldApp_OutTransition(system)); break;
  case 1: GameEvent_ChainNext(event, Close(system)); break;
  case 2:
    *seq = 3;
    [[fallthrough]];
  // The work block itself is the application's parameter, which is how deviceAnswer comes back for
  // the next step.
  case 3: GSYS_QueueProc(system, COMM_VRD_FIELD_OVERLAY, &COMM_VRD_FIELD_PROC_FUNCTIONS, w); break;
  case 4:
    if (!FieldApp_ProcIdle(system)) return WAIT;
    // Only the device screen's call choice (exit kind 1) makes the call; its
    // back choice and the low-battery end (2) and the alert choice (0) don't.
    w->callFlag = w->deviceAnswer == 1 ? 1 : 0;
    // Without a call, step 5 is skipped, as there is no music to restart.
    if (w->callFlag != 1) {
      *seq = 6;
      return WAIT;
    }
    // Noted before the call starts, so step 5 can play the same music again and fade it in.
    w->savedMusic = QJL_SndBGMGetID();
    GSYS_QueueProcAsEvent(event, COMM_VRD_OVERLAY, &COMM_VRD_PROC_FUNCTIONS, &w->call);
    break;
  case 5:
    if (!FieldApp_ProcIdle(system)) return WAIT;
    QJL_SndBGMPlay((u16)w->savedMusic, 0xFFFF);
    QJL_SndBGMFadeIn(HUB_APP_FADE_IN);
    break;
  case 6: w->afterCall = 0; break;
  case 7: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system)); break;
  case 8: GameEvent_ChainNext(event, FieldApp_InTransition(system)); break;
  case 9:
    // After a call the event simply ends. Otherwise, with the field open again, it hands over to
    // the warp return event.
    if (w->callFlag != 0) return END;
    GameEvent_Replace(event, EventTessariWarpReturn_Create(system, w->returnPointer));
    return WAIT;
  default: return END;
  }
  ++*seq;
  return WAIT;
}

GameEvent *EventCommVrd_Create(GameSystem *system, void *) {
  CommVrdWork *w;
  GameEvent *event = FieldApp_NewEvent(system, EventCommVrd_Callback, &w);
  w->gameData = GSYS_GetGameData(system);
  w->save = GameData_GetSaveControl(w->gameData);
  return event;
}

// The parameter block is freed only at the last step, after the application and the field's
// return.
BOOL EventResearchRadar_Callback(GameEvent *event, int *seq, void *work) {
  RadarWork *w = (RadarWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, FieldApp_OutTransition(system)); break;
  case 1: GameEvent_ChainNext(event, Close(system)); break;
  case 2: GSYS_QueueProc(system, RESEARCH_RADAR_OVERLAY, &RESEARCH_RADAR_PROC_FUNCTIONS, w->param); break;
  case 3: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system)); break;
  case 4: GameEvent_ChainNext(event, FieldApp_InTransition(system)); break;
  default:
    QJL_HeapFree(w->param);
    w->param = nullptr;
    return END;
  }
  ++*seq;
  return WAIT;
}

GameEvent *EventResearchRadar_Create(GameSystem *system, void *field) {
  RadarWork *w;
  GameEvent *event = FieldApp_NewEvent(system, EventResearchRadar_Callback, &w);
  w->field = (Field *)field;
  // Allocated apart from the event's work, so the callback has to free it; an event dropped before
  // its last step would keep the block.
  w->param = (RadarParam *)QJL_HeapAlloc(GAMESYS_EVENT_HEAP, sizeof(RadarParam), TRUE);
  w->param->system = system;
  return event;
}

} // namespace QZ_NS
