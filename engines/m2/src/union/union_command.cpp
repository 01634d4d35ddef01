// The union command: what the situation machine does that leaves the
// room's field (a trainer card, a trade, the drawing board or spin trade, a
// warp into or out of a colosseum, a battle, the sentence selection) runs as
// one game event over the handler of its command row. The rows' activity
// bytes come from the ROM.
#include "m2/union_situ.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/battle_proc.h"
#include "m2/colosseum.h"
#include "m2/colosseum_battle.h"
#include "m2/drawing.h"
#include "m2/event_mapchange.h"
#include "m2/evolution_demo_proc.h"
#include "m2/field_app_event.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/qms_select.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/trainer_card_sys.h"
#include "m2/union_app.h"
#include "m2/union_main.h"
#include "m2/union_msg.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/zone_data.h"

#include <cstring>

namespace QZ_NS {

// Carries out one command that takes the player out of the union room's field. UnionCommand_Set
// fills the slot in the work, UnionCommand_CreateEvent wraps it in a game event, and
// UnionMain_RunCommand calls the handler from the command's table row until it reports completion.
// A handler keeps its place in the slot's step byte and can hand back an event, which is chained
// before the handler is called again. The longer handlers close the field and run other screens;
// the short ones create a single event. At the end the slot is cleared, which lets
// UnionMain_Update go on.
enum : u32 {
  OVL_TRAINER_CARD = 186,
  OVL_QMS_SELECT = 185,
  OVL_TRADE = 194,
  OVL_EVOLUTION = 284,
  OVL_DRAWING = 70,
  OVL_SPIN_TRADE = 216,
  ZONE_COLOSSEUM_2 = 150,
  ZONE_COLOSSEUM_4 = 151,
  APP_HEAP = 3,
  APP_MEMBERS = 5,
  TIMING_TAG = 20,
  TIMING_APP_START = 9,
  TIMING_APP_READY = 10,
  TIMING_PARTY_CHOSEN = 22,
  OVL_PARTY_LIST = 165,
  OVL_STATUS = 207,
  MUSIC_SIDE_A = 1161,
  MUSIC_SIDE_B = 1162,
  RESULT_WON = 0,
  RESULT_LOST = 1,
};

struct UnionCommandEventData {
  GameSystem *system;
  Field *field;
  UnionWork *work;
};
// Three 8-byte pointers fill the 24 bytes exactly, so a further member would fail here on a 64-bit
// build.
static_assert(sizeof(UnionCommandEventData) <= 24, "the command event's data");

// Declared ahead because the table below needs them. All share one contract: TRUE means finished,
// FALSE means call again; an event written through the GameEvent ** is chained first, and the u8 *
// is the saved step.
static BOOL UnionCommand_TrainerCard(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);
static BOOL UnionCommand_Trade(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);
static BOOL UnionCommand_App(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);
static BOOL UnionCommand_WarpA(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);
static BOOL UnionCommand_WarpB(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);
static BOOL UnionCommand_WarpRoom(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);
static BOOL Colosseum_CommandBattle(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);
static BOOL UnionCommand_Colosseum(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);
static BOOL Colosseum_CommandQmsSelect(GameSystem *, UnionWork *, Field *, void *, GameEvent *, GameEvent **, u8 *);

// A row's position is its command number: WARP_A fills rows 5 to 20 and WARP_B rows 21 to 24, so
// inserting a row would shift the commands after it.
#define WARP_A {UnionCommand_WarpA, 0, 0}
#define WARP_B {UnionCommand_WarpB, 0, 0}
// The handlers here, the activity bytes from the ROM.
QZ_MACHDATA UnionCommandRow sUnionCommandRows[UNION_CMD_ROWS] = {
    {nullptr, 0, 0},
    {UnionCommand_TrainerCard, 0, 0},
    {UnionCommand_Trade, 0, 0},
    {UnionCommand_App, 0, 0},
    {UnionCommand_App, 0, 0},
    WARP_A, WARP_A, WARP_A, WARP_A, WARP_A, WARP_A, WARP_A, WARP_A,
    WARP_A, WARP_A, WARP_A, WARP_A, WARP_A, WARP_A, WARP_A, WARP_A,
    WARP_B, WARP_B, WARP_B, WARP_B,
    {UnionCommand_WarpRoom, 0, 0},
    {UnionCommand_Colosseum, 0, 0},
    {Colosseum_CommandBattle, 0, 0},
    {UnionCommand_TrainerCard, 0, 0},
    {Colosseum_CommandQmsSelect, 0, 0},
};
#undef WARP_A
#undef WARP_B
QZ_ASSET(QZ_GAME_CODE, "union_command_sUnionCommandRows", sUnionCommandRows, "ptr,u8*2")

// ---------------------------------------------------------------- the slot

void UnionCommand_Set(UnionWork *w, u32 command, void *param) {
  QJL_ASSERT(w->command.command == UNION_CMD_NONE && w->command.active == 0);
  // A command out of the table, or one while another runs, is refused.
  if (command >= UNION_CMD_ROWS || w->command.command != UNION_CMD_NONE || w->command.active) {
    std::fprintf(stderr, "qzport: union command %u refused: another is set or it has no row\n", command);
    return;
  }
  w->command.command = command;
  // The pointer is stored, not what it points at, and goes to the handler at each call, so param
  // must live until the command ends.
  w->command.param = param;
  w->command.step = 0;
}

GameEvent *UnionCommand_CreateEvent(GameSystem *system, Field *field, UnionWork *w) {
  GameEvent *event = GameEvent_Create(system, nullptr, UnionMain_RunCommand, sizeof(UnionCommandEventData));
  UnionCommandEventData *d = (UnionCommandEventData *)GameEvent_GetData(event);
  d->system = system;
  d->field = field;
  d->work = w;
  w->command.active = 1;
  return event;
}

static void SetActivity(UnionWork *w, u8 activity) {
  if (activity != UNION_CMD_KEEP_ACTIVITY) UnionComm_SetSelf(w, 4, activity);
}

BOOL UnionMain_RunCommand(GameEvent *event, int *seq, void *data) {
  UnionCommandEventData *d = (UnionCommandEventData *)data;
  UnionWork *w = d->work;
  // A number outside the table is run as UNION_CMD_NONE, whose row has no handler, so the event
  // still reaches its end and clears the slot.
  const u32 command = w->command.command < UNION_CMD_ROWS ? w->command.command : UNION_CMD_NONE;
  const UnionCommandRow &row = sUnionCommandRows[command];
  switch (*seq) {
  case 0:
    UnionMsg_FreeAll(w);
    SetActivity(w, row.startActivity);
    *seq = 1;
    [[fallthrough]];
  case 1: {
    if (row.handler) {
      GameEvent *next = nullptr;
      const BOOL done = row.handler(d->system, w, d->field, w->command.param, event, &next, &w->command.step);
      // An event handed back outweighs done: the handler gets another call after it, having moved
      // its step on beforehand.
      if (next) {
        GameEvent_ChainNext(event, next);
        return FALSE;
      }
      if (!done) return FALSE;
    }
    *seq = 2;
    return FALSE;
  }
  default:
    // The end activity is set while the command still counts as active; with both fields cleared
    // below, UnionCommand_IsActive turns FALSE and the room's steps resume.
    SetActivity(w, row.endActivity);
    w->command.command = UNION_CMD_NONE;
    w->command.param = nullptr;
    w->command.step = 0;
    w->command.active = 0;
    return TRUE;
  }
}

// ---------------------------------------------------------------- the one-shot handlers

static BOOL OneShot(GameEvent **next, u8 *step, GameEvent *event) {
  if (*step != 0) return TRUE;
  *next = event;
  (*step)++;
  return FALSE;
}

static BOOL UnionCommand_TrainerCard(GameSystem *system, UnionWork *, Field *field, void *param, GameEvent *,
                                     GameEvent **next, u8 *step) {
  // The check inside OneShot comes too late for this: its event argument is built before the call,
  // so without this line the second pass would create another event that nobody runs. The same
  // holds for the other one-shot handlers.
  if (*step != 0) return TRUE;
  return OneShot(next, step,
                 EventFieldSubprocessTransition_Create(system, field, OVL_TRAINER_CARD, &TRCARD_SYS_VIEW_PROC_FUNCTIONS, param));
}

static BOOL Colosseum_CommandQmsSelect(GameSystem *system, UnionWork *, Field *field, void *param, GameEvent *,
                                       GameEvent **next, u8 *step) {
  if (*step != 0) return TRUE;
  return OneShot(next, step,
                 EventFieldSubprocessTransition_Create(system, field, OVL_QMS_SELECT, &QMS_SELECT_PROC_FUNCTIONS, param));
}

static BOOL Colosseum_CommandBattle(GameSystem *system, UnionWork *w, Field *field, void *param, GameEvent *,
                                    GameEvent **next, u8 *step) {
  if (*step != 0) return TRUE;
  return OneShot(next, step, EventColosseumBattle_Create(system, field, w->situ.activity, (ColosseumBattleArgs *)param));
}

static GameEvent *Warp(GameSystem *system, Field *field, u32 zone, FX_fx32 x, FX_fx32 z) {
  const VEC_Vec pos = {x, 0, z};
  return EventMapChangeWarp_CreateGrid(system, field, zone, &pos, 0, 0);
}

// Gives each net id its own place in a row: id 0 stands at 0x58000, id 1 at 0x68000, id 3 at
// 0x88000. Both colosseum warps use it, with the same z.
static FX_fx32 SeatX() { return 0x58000 + (FX_fx32)QJL_NetGetHandleNetId(NetHandle_GetOwn()) * 0x10000; }

static BOOL UnionCommand_WarpA(GameSystem *system, UnionWork *, Field *field, void *, GameEvent *, GameEvent **next,
                               u8 *step) {
  if (*step != 0) return TRUE;
  return OneShot(next, step, Warp(system, field, ZONE_COLOSSEUM_2, SeatX(), 0x98000));
}

static BOOL UnionCommand_WarpB(GameSystem *system, UnionWork *, Field *field, void *, GameEvent *, GameEvent **next,
                               u8 *step) {
  if (*step != 0) return TRUE;
  return OneShot(next, step, Warp(system, field, ZONE_COLOSSEUM_4, SeatX(), 0x98000));
}

static BOOL UnionCommand_WarpRoom(GameSystem *system, UnionWork *, Field *field, void *, GameEvent *, GameEvent **next,
                                  u8 *step) {
  if (*step != 0) return TRUE;
  return OneShot(next, step, Warp(system, field, ZONE_UNION_ROOM, 0xb8000, 0xe8000));
}

// ---------------------------------------------------------------- the trade

static BOOL UnionCommand_Trade(GameSystem *system, UnionWork *, Field *field, void *param, GameEvent *,
                               GameEvent **next, u8 *step) {
  UnionTradeParam *p = (UnionTradeParam *)param;
  // Steps 0 and 1 close the field, 2 and 3 run the trade, 4 and 5 an evolution, which leads back
  // to the trade, and 6 and 7 open the field again. The step is moved on before returning, so the
  // call after a chained event does the next part.
  switch (*step) {
  case 0:
    *next = CallFieldMapEntranceOutTransitionDefault(system, field, 0, 0);
    *step = 1;
    return FALSE;
  case 1:
    *next = CreateFieldCloseEvent(system, field);
    *step = 2;
    return FALSE;
  case 2:
    GSYS_QueueProc(system, OVL_TRADE, &VOSKELTRADE_UNION_PROC_FUNCTIONS, p ? &p->trade : nullptr);
    *step = 3;
    return FALSE;
  case 3:
    // The evolution needs both the trade's result and an evolution record; if either is missing
    // the field is opened again. Steps 4 and 5 rely on this and use p without a null check.
    if (!FieldApp_ProcIdle(system)) return FALSE;
    *step = p && p->trade.result == TRADE_RESULT_EVOLVE && p->evolution ? 4 : 6;
    return FALSE;
  case 4: {
    UnionEvolutionParam *e = p->evolution;
    e->gameData = p->trade.gameData;
    e->party = p->trade.evolveParty;
    e->species = (u16)p->trade.evolveSpecies;
    e->index = 0;
    e->condition = (u8)p->trade.evolveMethod;
    e->first = 1;
    e->second = 0;
    GSYS_QueueProc(system, OVL_EVOLUTION, &EVOLUTION_DEMO_PROC_FUNCTIONS, e);
    *step = 5;
    return FALSE;
  }
  case 5:
    if (!FieldApp_ProcIdle(system)) return FALSE;
    // After a link error there is no return to the trade; step 6 opens the field instead.
    if (QJL_NetErrCheck()) {
      *step = 6;
    } else {
      p->trade.result = TRADE_RESULT_EVOLVE;
      *step = 2;
    }
    return FALSE;
  case 6:
    *next = EventFieldOpen_CreateHeadless(system);
    *step = 7;
    return FALSE;
  case 7:
    *next = CallFieldMapEntranceInTransition(system, field, 0, 0, 1, 0, 0);
    *step = 8;
    return FALSE;
  default: return TRUE;
  }
}

// ---------------------------------------------------------------- the drawing board and spin trade

static BOOL UnionCommand_App(GameSystem *system, UnionWork *w, Field *field, void *param, GameEvent *,
                             GameEvent **next, u8 *step) {
  UnionAppParam *p = (UnionAppParam *)param;
  void *own = NetHandle_GetOwn();
  // From step 3 to 13 the field is closed and no screen is up yet, so an error can jump to 16,
  // which frees the application and leads on to opening the field. Earlier steps are still closing
  // the field or creating the application, and from 14 on the queued screen has to end first.
  if (*step >= 3 && *step <= 13 && QJL_NetErrCheck()) *step = 16;
  if (w->app) UnionApp_Update(w->app, w);
  switch (*step) {
  case 0:
    *next = CallFieldMapEntranceOutTransitionDefault(system, field, 0, 0);
    *step = 1;
    break;
  case 1:
    *next = CreateFieldCloseEvent(system, field);
    *step = 2;
    break;
  case 2:
    // Created before the paths split: a joining machine goes to 5 and first queues up with
    // UnionMain_SendEnqueue, while a group starting together meets at the timing pair of step 3.
    w->app = UnionApp_Create(w, APP_HEAP, APP_MEMBERS, GetGameDataPlayerInfo(w->boot->gameData));
    *step = (w->situ.group.flags & UNION_GROUP_JOINING) ? 5 : 3;
    break;
  case 3:
    NetHandle_SendTimingPair(own, TIMING_APP_START, TIMING_TAG);
    *step = 4;
    break;
  case 4:
    if (NetHandle_IsTimingPairRecv(own, TIMING_APP_START, TIMING_TAG)) *step = 7;
    break;
  case 5:
    // While a send returns FALSE the step stays as it is, so the next call tries again. Steps 7, 9
    // and 11 treat their sends the same way.
    if (UnionMain_SendEnqueue()) *step = 6;
    break;
  case 6:
    if (UnionApp_IsTurnReceived(w->app)) *step = 7;
    break;
  case 7:
    if (UnionMain_SendRequestStatus()) *step = 8;
    break;
  case 8:
    if (UnionApp_HasMembers(w->app)) *step = 9;
    break;
  case 9:
    if (UnionMain_SendAppProfile(UnionApp_GetJoined(w->app), GetGameDataPlayerInfo(w->boot->gameData))) *step = 10;
    break;
  case 10:
    if (UnionApp_AllProfilesReceived(w->app)) *step = 11;
    break;
  case 11:
    // The paths part again. A joining machine confirms its profile and counts itself in; the
    // others switch to the activity's own command base, for example 23 for activity 20, and wait
    // for each other before going on.
    if (w->situ.group.flags & UNION_GROUP_JOINING) {
      if (!UnionMain_SendConfirmProfile(UnionApp_GetJoined(w->app), GetGameDataPlayerInfo(w->boot->gameData))) break;
      UnionApp_JoinSelf(w->app);
      *step = 13;
    } else {
      UnionComm_SetCommandBase(w->situ.activity);
      NetHandle_SendTimingPair(own, TIMING_APP_READY, TIMING_TAG);
      *step = 12;
    }
    break;
  case 12:
    if (!NetHandle_IsTimingPairRecv(own, TIMING_APP_READY, TIMING_TAG)) break;
    QJL_NetSetAcceptConnect(0, 1);
    *step = 13;
    break;
  case 13:
    QJL_NetSetDisconnectError(FALSE);
    // The screen works on the same application object; this command keeps ownership and frees it
    // in step 16.
    if (p) p->app = w->app;
    if (w->situ.activity == UNION_ACT_DRAW) GSYS_QueueProc(system, OVL_DRAWING, &DRAWING_PROC_FUNCTIONS, p);
    else GSYS_QueueProc(system, OVL_SPIN_TRADE, &SPIN_TRADE_PROC_FUNCTIONS, p);
    *step = 14;
    break;
  case 14:
    if (!FieldApp_ProcIdle(system)) break;
    // A spin trade with music set to 1 changes back to the room's music first, and step 15 lets
    // the fade end before the field is opened.
    if (w->situ.activity == UNION_ACT_SPIN_TRADE && p && p->music == 1) {
      const u32 season = GameData_GetSeason(w->boot->gameData);
      QJL_SndBGMRequestChange(DecideZoneHeaderBGMID(ZONE_UNION_ROOM, season), 0xffff, 6, 60);
      *step = 15;
    } else {
      *step = 16;
    }
    break;
  case 15:
    if (!QJL_SndBGMIsFading()) *step = 16;
    break;
  case 16:
    if (w->app) UnionApp_Free(w->app);
    w->app = nullptr;
    *step = 17;
    break;
  case 17:
    *next = EventFieldOpen_CreateHeadless(system);
    *step = 18;
    break;
  case 18:
    *next = CallFieldMapEntranceInTransition(system, field, 0, 0, 1, 0, 0);
    *step = 19;
    break;
  default: return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the colosseum's list and battle

static u32 OwnNetId() { return QJL_NetGetHandleNetId(NetHandle_GetOwn()); }

// The own colosseum party in the order chosen: the bytes hold creature
// index + 1, 0 ends the list.
static void OrderParty(VoskParty *party, const u8 *order) {
  // The party is both source and target, so the order is read from a copy. Order 3, 1, 0 leaves
  // creature 2 and then creature 0; a number beyond the copy's count is skipped.
  VoskParty *all = VoskParty_Create(UNION_HEAP);
  VoskParty_Copy(party, all);
  VoskParty_Init(party);
  for (u32 i = 0; i < VOSK_LIST_PARTY_MAX && order[i] != 0; i++) {
    const u32 at = (u32)order[i] - 1;
    if (at < VoskParty_GetVskCount(all)) VoskParty_AddVsk(party, VoskParty_GetVsk(all, at));
  }
  QJL_HeapFree(all);
}

// Met players refresh their date; an opponent becomes a friend record with
// the battle's outcome.
static void RecordOpponents(UnionWork *w, ColosseumWork *c, u32 result) {
  WifiList *friends = GameData_GetWifiList(w->boot->gameData);
  const u32 own = OwnNetId() % COLOSSEUM_MACHINES;
  for (u32 id = 0; id < COLOSSEUM_MACHINES; id++) {
    if (id == own || !QJL_NetIsNegotiated(id)) continue;
    u32 slot = 0;
    if (!WifiList_FindFriendByPlayerInfo(friends, (PlayerInfo *)c->members[id].bytes, &slot)) continue;
    WifiList_SetFriendLastDateToNow(friends, slot);
    // Bit 0 of a position is the side. With positions 0 to 3, 0 and 2 fight 1 and 3; a partner
    // gets the new date but no win or loss.
    if ((c->positions[id] & 1) == (c->positions[own] & 1)) continue;
    if (result == RESULT_WON) WifiList_AddFriendRecord(friends, slot, 1, 0, 0);
    else if (result == RESULT_LOST) WifiList_AddFriendRecord(friends, slot, 0, 1, 0);
  }
}

static BOOL UnionCommand_Colosseum(GameSystem *system, UnionWork *w, Field *field, void *param, GameEvent *,
                                   GameEvent **next, u8 *step) {
  UnionBattleListParam *p = (UnionBattleListParam *)param;
  ColosseumWork *c = w->colosseum;
  void *own = NetHandle_GetOwn();
  // Without its parameter or colosseum there is nothing to choose for.
  if (!p || !c) {
    // Steps from 14 on use neither p nor c, so after this jump the code below needs no null
    // checks.
    if (*step < 14) *step = 14;
  }
  // Between NetSync_Init in step 2 and NetSync_Exit in step 7 the list is updated at each call,
  // also while the status screen has taken its place.
  if (*step >= 3 && *step <= 6) NetSync_Update(&p->list);
  switch (*step) {
  case 0:
    *next = CallFieldMapEntranceOutTransitionDefault(system, field, 0, 0);
    *step = 1;
    break;
  case 1:
    *next = CreateFieldCloseEvent(system, field);
    *step = 2;
    break;
  case 2:
    NetSync_Init(&p->list);
    *step = 3;
    break;
  case 3:
    GSYS_QueueProc(system, OVL_PARTY_LIST, &VOSKLIST_PROC_FUNCTIONS, &p->list);
    *step = 4;
    break;
  case 4:
    // A request for the status screen goes through 5 and 6 and comes back to 3, where the list is
    // queued again; another result ends the choice.
    if (!FieldApp_ProcIdle(system)) break;
    *step = p->list.result == VOSK_LIST_RESULT_STATUS ? 5 : 7;
    break;
  case 5: {
    VStatusParam &st = p->status;
    st.source = p->list.party;
    st.trainer = p->list.bag;
    st.gameData = w->boot->gameData;
    st.sourceKind = VSTATUS_SOURCE_PARTY;
    st.mode = 0;
    st.count = (u8)VoskParty_GetVskCount(p->list.party);
    st.index = (u8)p->list.position;
    st.startPage = 0;
    st.nationalDud = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(w->boot->gameData));
    GSYS_QueueProc(system, OVL_STATUS, &VSTATUS_PROC_FUNCTIONS, &st);
    *step = 6;
    break;
  }
  case 6:
    if (!FieldApp_ProcIdle(system)) break;
    // Hands the index from the status screen back to the list, which step 3 is about to queue
    // again.
    p->list.position = p->status.index;
    *step = 3;
    break;
  case 7:
    NetSync_Exit();
    *step = 8;
    break;
  case 8: {
    if (QJL_NetErrCheck()) {
      *step = 14;
      break;
    }
    QJL_ASSERT(p->list.result == VOSK_LIST_RESULT_NONE && p->list.position == VOSK_LIST_POS_CONFIRM);
    OrderParty(c->parties[OwnNetId() % COLOSSEUM_MACHINES], p->list.entryOrder);
    // Done before the own timing pair goes out: the machines send their parties after that meeting
    // point, and clearing later could wipe one that had already come in.
    Colosseum_ClearParties(c, TRUE);
    NetHandle_SendTimingPair(own, TIMING_PARTY_CHOSEN, TIMING_TAG);
    *step = 9;
    break;
  }
  case 9:
    if (QJL_NetErrCheck()) {
      *step = 14;
      break;
    }
    if (NetHandle_IsTimingPairRecv(own, TIMING_PARTY_CHOSEN, TIMING_TAG)) *step = 10;
    break;
  case 10:
    if (Colosseum_SendParty(c->parties[OwnNetId() % COLOSSEUM_MACHINES])) *step = 11;
    break;
  case 11:
    if (QJL_NetErrCheck()) *step = 14;
    else if (Colosseum_AreAllPartiesReceived(c)) *step = 12;
    break;
  case 12: {
    const u32 me = OwnNetId() % COLOSSEUM_MACHINES;
    ColosseumBattleArgs &a = p->setup;
    a.party = c->parties[me];
    a.clientPos = c->positions[me];
    a.regulation = w->regulation;
    // Bit 1 of the position picks the music: a machine with the same bit as machine 0 gets side A.
    // If machine 0 stands at 0, position 1 hears A and position 2 hears B.
    a.bgm = me == 0 || (c->positions[me] & 2) == (c->positions[0] & 2) ? MUSIC_SIDE_A : MUSIC_SIDE_B;
    if (!p->players) p->players = (BattlePlayers *)QJL_HeapAlloc(UNION_HEAP, sizeof(BattlePlayers), TRUE);
    std::memset(p->players, 0, sizeof *p->players);
    a.players = p->players;
    // Parties from the other machines that make no battle: none starts, and
    // the colosseum goes back to the room.
    if (!Colosseum_BuildBattlePlayers(c, system, p->players, UNION_HEAP)) {
      std::fprintf(stderr, "qzport: the colosseum's parties make no battle; it is not started\n");
      p->refused = 1;
      *step = 14;
      break;
    }
    *next = EventColosseumBattle_Create(system, field, w->situ.activity, &a);
    *step = 13;
    break;
  }
  case 13:
    // A battle cut off by a link error leaves no record with the friends.
    if (!GSYS_IsNetErrorPending(system) && !QJL_NetErrCheck()) RecordOpponents(w, c, p->players->result);
    Colosseum_ClearPlayers(p->players);
    // Ends here without steps 14 and 15, which serve the paths that break off before a battle.
    return TRUE;
  case 14:
    *next = EventFieldOpen_CreateHeadless(system);
    *step = 15;
    break;
  case 15:
    *next = CallFieldMapEntranceInTransition(system, field, 0, 0, 1, 0, 0);
    *step = 16;
    break;
  default: return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
