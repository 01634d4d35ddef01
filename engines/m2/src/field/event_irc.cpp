// The infrared event's steps. The positions the matching application
// writes come from the other machines: one outside the four is skipped.
#include "m2/event_irc.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/btl_net.h"
#include "m2/btl_setup.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/lv50_party.h"
#include "m2/ovl.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Takes the player from the field into an infrared session and back. EventIRC_Callback is a state
// machine whose way is decided by the menu and then by the matching application: a battle, a trade
// that can lead into an evolution, a compatibility check, or leaving. Before a battle the machines
// wait for each other twice, and an error there leads to the common way out, which waits for the
// net to go down, reopens the field and frees the parties. IrcEventWork carries the mode, parties,
// positions and results from one step to the next.
QZ_MACHDATA u32 sIrcPositionClients[IRC_PLAYERS];
QZ_ASSET(QZ_GAME_CODE, "event_irc_sIrcPositionClients", sIrcPositionClients, "u32")
QZ_MACHDATA u32 sIrcMultiRemap[IRC_PLAYERS];
QZ_ASSET(QZ_GAME_CODE, "event_irc_sIrcMultiRemap", sIrcMultiRemap, "u32")
QZ_MACHDATA u32 sIrcChildRemap[2];
QZ_ASSET(QZ_GAME_CODE, "event_irc_sIrcChildRemap", sIrcChildRemap, "u32")

namespace {

// The names start at 2 because the callback uses plain 0 and 1 for the fade and the closing of the
// field.
enum : int {
  STEP_MENU = 2, STEP_MENU_DONE, STEP_MATCH_WAIT, STEP_MATCH, STEP_MATCH_DONE, STEP_COMMANDS, STEP_COMMANDS_WAIT,
  STEP_SETUP, STEP_BATTLE_WAIT, STEP_BATTLE, STEP_BATTLE_DONE, STEP_TRADE, STEP_TRADE_DONE, STEP_EVOLUTION,
  STEP_EVOLUTION_DONE, STEP_END_TIMING, STEP_END_WAIT, STEP_NET_EXIT, STEP_NET_DOWN, STEP_FIELD_OPEN, STEP_ENTRY,
  STEP_FREE, STEP_COMPAT0, STEP_COMPAT1, STEP_COMPAT, STEP_COMPAT_DONE,
};

void Run(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

u32 OwnNetId(void) { return QJL_NetGetHandleNetId(NetHandle_GetOwn()); }

// A program started with GSYS_QueueProc does not hold up the event, so the step after it polls
// this before it reads any result.
bool ProcIdle(IrcEventWork *w) { return GSYS_GetProcMgrState(w->system) == 0; }

// The error is shut down, then shown or taken down the error path.
void ShutDownError(void) {
  if (QJL_NetErrShutdown() == 1)
    QJL_NetErrShowScreen();
  else
    QJL_NetErrAbort();
}

// Does nothing without a setup and clears the pointer, so the same setup is not freed twice.
void FreeSetup(IrcEventWork *w) {
  if (!w->setup) return;
  BtlSetup_Free(w->setup);
  w->setup = nullptr;
}

// Needs w->setup and, for a multi battle, the positions from the matching. Modes 1 to 4 give
// battle modes 2, 6, 10 and 14, that is mode * 4 - 2. A mode without a case leaves the setup as it
// was created.
void Configure(IrcEventWork *w) {
  BtlSetup *s = w->setup;
  BattlePlayers *p = &w->battlePlayers;
  void *net = NetHandle_GetOwn();
  p->records = GameData_GetRecords(w->gameData);
  p->secondMode = 0;
  switch (w->mode) {
  case 1:
    p->demoType = BATTLE_DEMO_VS_SINGLE, p->battleMode = 2;
    BtlSetup_SetNet1v1Single(s, w->gameData, net, 1, IRC_HEAP);
    break;
  case 2:
    p->demoType = BATTLE_DEMO_VS_SINGLE, p->battleMode = 6;
    BtlSetup_SetNet1v1Double(s, w->gameData, net, 1, IRC_HEAP);
    break;
  case 3:
    p->demoType = BATTLE_DEMO_VS_SINGLE, p->battleMode = 10;
    BtlSetup_SetNetTriple(s, w->gameData, net, 1, IRC_HEAP);
    break;
  case 4:
    p->demoType = BATTLE_DEMO_VS_SINGLE, p->battleMode = 14;
    BtlSetup_SetNetRotation(s, w->gameData, net, 1, IRC_HEAP);
    break;
  case IRC_MODE_MULTI: {
    p->demoType = BATTLE_DEMO_VS_MULTI, p->battleMode = 18;
    const u32 position = w->match.positions[OwnNetId() & 3];
    // The mask keeps the id within 0 to 3, but the position read with it can be any number, so one
    // outside the table falls back to client 0.
    BtlSetup_SetNetMultiVsNet(s, w->gameData, net, 1, position < IRC_PLAYERS ? sIrcPositionClients[position] : 0,
                              IRC_HEAP);
    s->multiMode = 1;
    s->battleStyle = 1;
    TrimPartiesTo3Members(w);
    break;
  }
  default:
    break;
  }
}

} // namespace

// With create a new event is made and the one passed in is ignored; without it the passed event is
// turned into this one, so it must not be null. Either way the work is cleared, and the parties
// made here belong to the event until STEP_FREE.
GameEvent *CallIRC(GameSystem *system, Field *, GameEvent *event, BOOL create) {
  if (create)
    event = GameEvent_Create(system, nullptr, EventIRC_Callback, sizeof(IrcEventWork));
  else
    GameEvent_Transplant(event, EventIRC_Callback, sizeof(IrcEventWork));
  IrcEventWork *w = (IrcEventWork *)event->work;
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->save = GameData_GetSaveControl(w->gameData);
  w->battleParty = VoskParty_Create(IRC_HEAP);
  for (VoskParty *&p : w->players) p = VoskParty_Create(IRC_HEAP);
  return event;
}

// The mode has to be set before the menu ends, since STEP_MENU_DONE branches on it.
void EventIRC_SetMode(IrcEventWork *work, u32 mode) { work->mode = mode; }
GameSystem *EventIRC_GetGameSystem(IrcEventWork *work) { return work->system; }
SaveControl *EventIRC_GetSaveControl(IrcEventWork *work) { return work->save; }

// Fills the battle's entries as seen from this machine. It has to run after the matching has
// written the positions and before the battle starts. The entries only point at work->players, so
// those parties must outlast the battle.
void EventIRC_SetBattlePlayers(IrcEventWork *work, GameSystem *system) {
  GameData *gd = GSYS_GetGameData(system);
  const bool multi = work->mode == IRC_MODE_MULTI;
  const u32 own = OwnNetId() & 3;
  // Positions 2 and 3 are the other side. A machine there maps all positions through
  // sIrcMultiRemap; one at 0 or 1 uses them as they are.
  const bool otherSide = multi && work->match.positions[own] >= 2;
  const bool parent = QJL_NetIsParent();
  // Outside a multi battle only ids 0 and 1 count. There the parent puts position 1 into entry 1,
  // while a child puts it into entry sIrcChildRemap[1].
  for (u32 id = 0; id < (multi ? IRC_PLAYERS : 2u); id++) {
    const u32 position = work->match.positions[id];
    u32 entry;
    if (multi)
      entry = position < IRC_PLAYERS ? (otherSide ? sIrcMultiRemap[position] : position) : IRC_PLAYERS;
    else
      entry = position < 2 ? (parent ? position : sIrcChildRemap[position]) : IRC_PLAYERS;
    // IRC_PLAYERS stands for a position out of range. Testing the final entry also catches a table
    // value that is too large.
    if (entry >= IRC_PLAYERS) continue;
    work->battlePlayers.entries[entry].party = work->players[id];
    work->battlePlayers.entries[entry].info = GameData_GetPlayerInfoByNetID(gd, id);
  }
}

void EventIRC_RecordFriendBattles(IrcEventWork *work, GameData *gd) {
  WifiList *list = GameData_GetWifiList(gd);
  const bool multi = work->mode == IRC_MODE_MULTI;
  const u32 own = OwnNetId() & 3;
  // Lies outside the id range, so in a battle of two the other player is not taken for an ally.
  u32 ally = IRC_PLAYERS;  // none
  if (multi) {
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3: a player at position 2 looks for its
    // ally at 3.
    const u32 allyPosition = work->match.positions[own] ^ 1;
    ally = 0;
    for (u32 id = 0; id < IRC_PLAYERS; id++)
      if (id != own && work->match.positions[id] == allyPosition) {
        ally = id;
        break;
      }
  }
  for (u32 id = 0; id < (multi ? IRC_PLAYERS : 2u); id++) {
    if (id == own) continue;
    PlayerInfo *info = GameData_GetPlayerInfoByNetID(gd, id);
    // A place in the friend list here, not a battle position. Players who are not in the list are
    // passed over.
    u32 position;
    if (!info || !WifiList_FindFriendByPlayerInfo(list, info, &position)) continue;
    // Only opponents change the wins and losses. For an ally, or a result that is neither won nor
    // lost, the last branch just renews the date.
    if (id != ally && work->battlePlayers.result == BATTLE_RESULT_WON)
      WifiList_AddFriendRecord(list, position, 1, 0, 0);
    else if (id != ally && work->battlePlayers.result == BATTLE_RESULT_LOST)
      WifiList_AddFriendRecord(list, position, 0, 1, 0);
    else
      WifiList_SetFriendLastDateToNow(list, position);
  }
}

void EventIRC_RestoreBgm(IrcEventWork *work) {
  // 0 means that nothing is saved. It is cleared again below, so a second call does not restart
  // the music.
  if (!work->savedBgm) return;
  QJL_SndBGMPlay((u16)work->savedBgm, 0xFFFF);
  QJL_SndBGMFadeIn(IRC_BGM_FADE_IN);
  work->savedBgm = 0;
}

void EventIRC_FreeParties(IrcEventWork *work) {
  // The reference lets the null reach the array itself and not a copy of the pointer.
  for (VoskParty *&p : work->players) {
    if (p) QJL_HeapFree(p);
    p = nullptr;
  }
  if (work->battleParty) QJL_HeapFree(work->battleParty);
  work->battleParty = nullptr;
}

// Each call runs one step. A step that has to wait breaks without changing *seq and so runs again;
// TRUE ends the event.
BOOL EventIRC_Callback(GameEvent *event, int *seq, void *work) {
  IrcEventWork *w = (IrcEventWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0:
    Run(event, CallFieldMapEntranceOutTransitionDefault(system, GSYS_GetField(system), 0, 0));
    *seq = 1;
    break;
  case 1:
    Run(event, CreateFieldCloseEvent(system, GSYS_GetField(system)));
    *seq = STEP_MENU;
    break;
  case STEP_MENU:
    GSYS_QueueProc(system, IRC_MENU_OVERLAY, &IRC_MENU_PROC, w);
    *seq = STEP_MENU_DONE;
    break;
  case STEP_MENU_DONE:
    // Leaving from the menu skips the net steps and goes straight to reopening the field. Modes
    // other than the two named here go on to the matching.
    if (!ProcIdle(w)) break;
    *seq = w->mode == IRC_MODE_COMPATIBILITY ? STEP_COMPAT0 : w->mode == IRC_MODE_LEAVE ? STEP_FIELD_OPEN : STEP_MATCH_WAIT;
    break;
  case STEP_MATCH_WAIT:
    *seq = STEP_MATCH;
    break;
  case STEP_MATCH:
    // Built anew on each visit, since STEP_MATCH_DONE can lead back to the menu.
    battleBoxToLv50Party(w->battleBox, w);
    w->match.gameData = w->gameData;
    w->match.party = w->battleParty;
    for (u32 i = 0; i < IRC_PLAYERS; i++) w->match.players[i] = w->players[i];
    w->match.mode = w->mode;
    GSYS_QueueProc(system, IRC_MATCH_OVERLAY, &IRCBATTLEMATCH_PROC_FUNCTIONS, &w->match);
    *seq = STEP_MATCH_DONE;
    break;
  case STEP_MATCH_DONE:
    if (!ProcIdle(w)) break;
    // The application can change the mode, so its value is taken back before the branch below.
    w->mode = w->match.mode;
    if (w->mode == IRC_MODE_TRADE) {
      // Cleared for the first trade only; after an evolution the trade starts again with 1.
      w->trade.result = 0;
      *seq = STEP_TRADE;
    } else if (w->mode == IRC_MODE_GIVE_UP || w->mode == IRC_MODE_LEAVE) {
      *seq = STEP_NET_DOWN;
    } else if (w->mode == IRC_MODE_MENU) {
      *seq = STEP_MENU;
    } else {
      *seq = STEP_COMMANDS;
    }
    break;
  case STEP_COMMANDS:
    // Loaded before the battle commands are added. It stays loaded until STEP_BATTLE or one of the
    // two error exits unloads it, so a new way out of these steps has to unload it too.
    QJL_OvlLoad(BATTLE_COMM_OVERLAY);
    NetCommand_AddTable(BATTLE_NET_TABLE, BTL_NET_COMMANDS, BATTLE_NET_COMMAND_COUNT, nullptr);
    NetHandle_SendTimingPair(NetHandle_GetOwn(), IRC_TIMING_COMMANDS, IRC_TIMING_GROUP);
    *seq = STEP_COMMANDS_WAIT;
    break;
  case STEP_COMMANDS_WAIT:
    // The timing is tested before the error, so one that has come through counts even if an error
    // appears in the same call. STEP_BATTLE_WAIT tests the error first.
    if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), IRC_TIMING_COMMANDS, IRC_TIMING_GROUP)) {
      *seq = STEP_SETUP;
    } else if (QJL_NetErrCheck()) {
      ShutDownError();
      QJL_OvlUnload(BATTLE_COMM_OVERLAY);
      *seq = STEP_NET_DOWN;
    }
    break;
  case STEP_SETUP:
    w->setup = BtlSetup_Create(IRC_HEAP);
    // Comes before BtlSetup_SetParty because a multi battle trims the parties in here.
    Configure(w);
    BtlSetup_SetParty(w->setup, w->battleParty, 0);
    BtlSetup_AllocRecBuffer(w->setup, IRC_REC_HEAP);
    // The number has to be read before the music is stopped.
    w->savedBgm = QJL_SndBGMGetID();
    QJL_SndBGMStopImmediate();
    NetHandle_SendTimingPair(NetHandle_GetOwn(), IRC_TIMING_BATTLE, IRC_TIMING_GROUP);
    *seq = STEP_BATTLE_WAIT;
    break;
  case STEP_BATTLE_WAIT:
    if (QJL_NetErrCheck()) {
      // Unlike in STEP_COMMANDS_WAIT, a setup exists by now and is freed too. The saved music
      // comes back later, in STEP_FIELD_OPEN.
      FreeSetup(w);
      ShutDownError();
      QJL_OvlUnload(BATTLE_COMM_OVERLAY);
      *seq = STEP_NET_DOWN;
    } else if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), IRC_TIMING_BATTLE, IRC_TIMING_GROUP)) {
      QJL_SndBGMPlay(QJL_NetIsParent() ? IRC_BGM_PARENT : IRC_BGM_CHILD, 0xFFFF);
      *seq = STEP_BATTLE;
    }
    break;
  case STEP_BATTLE: {
    EventIRC_SetBattlePlayers(w, system);
    QJL_OvlUnload(BATTLE_COMM_OVERLAY);
    // A local, so eventMakeFunc must read it while the delegate is being created. The setup it
    // points to stays with the event, and STEP_BATTLE_DONE frees it.
    BattleMakeArgs args{w->setup, &w->battlePlayers, 1};
    Run(event, GameEvent_CreateOverlayDelegate(system, BATTLE_CALL_OVERLAY, eventMakeFunc, &args));
    *seq = STEP_BATTLE_DONE;
    break;
  }
  case STEP_BATTLE_DONE:
    if (!ProcIdle(w)) break;
    EventIRC_RecordFriendBattles(w, w->gameData);
    FreeSetup(w);
    QJL_SndBGMStopImmediate();
    EventIRC_RestoreBgm(w);
    *seq = STEP_END_TIMING;
    break;
  case STEP_TRADE:
    w->trade.gameData = w->gameData;
    w->trade.evolveParty = w->battleParty;
    GSYS_QueueProc(system, IRC_TRADE_OVERLAY, &VOSKELTRADE_IRC_PROC_FUNCTIONS, &w->trade);
    *seq = STEP_TRADE_DONE;
    break;
  case STEP_TRADE_DONE:
    if (!ProcIdle(w)) break;
    *seq = w->trade.result == 1 ? STEP_EVOLUTION : STEP_END_TIMING;
    break;
  case STEP_EVOLUTION: {
    // Allocated and not a local, because the evolution runs on after this step returns;
    // STEP_EVOLUTION_DONE frees it.
    IrcEvolutionCall *call = (IrcEvolutionCall *)QJL_HeapAlloc(IRC_HEAP, IRC_EVOLUTION_CALL_SIZE, TRUE);
    *call = {w->gameData, w->battleParty, w->trade.evolveSpecies, 0, w->trade.evolveMethod, 1, 0};
    w->evolutionCall = call;
    GSYS_QueueProc(system, IRC_EVOLUTION_OVERLAY, &EVOLUTION_DEMO_PROC_FUNCTIONS, call);
    *seq = STEP_EVOLUTION_DONE;
    break;
  }
  case STEP_EVOLUTION_DONE:
    if (!ProcIdle(w)) break;
    QJL_HeapFree(w->evolutionCall);
    w->evolutionCall = nullptr;
    // The trade program starts again with this 1. Trade and evolution alternate until the trade
    // ends with another result.
    w->trade.result = 1;
    *seq = STEP_TRADE;
    break;
  case STEP_END_TIMING:
    if (QJL_NetIsInitialized() && !QJL_NetErrCheck())
      NetHandle_SendTimingPair(NetHandle_GetOwn(), IRC_TIMING_END, IRC_TIMING_GROUP);
    *seq = STEP_END_WAIT;
    break;
  case STEP_END_WAIT:
    // Mirrors the test in STEP_END_TIMING: where the net was down or had failed, no timing was
    // sent, and waiting for one would hold the event for good.
    if (!QJL_NetIsInitialized() || QJL_NetErrCheck() ||
        NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), IRC_TIMING_END, IRC_TIMING_GROUP)) {
      w->waitCounter = 0;
      *seq = STEP_NET_EXIT;
    }
    break;
  case STEP_NET_EXIT:
    if (QJL_NetIsInitialized()) {
      // The counter was set to 0 in STEP_END_WAIT and grows before the test, so a limit of 3 would
      // break twice and exit the net on the third call.
      if (++w->waitCounter < IRC_EXIT_WAIT_FRAMES) break;
      QJL_NetExit(nullptr);
    }
    *seq = STEP_NET_DOWN;
    break;
  case STEP_NET_DOWN:
    // Keeps the field from opening until the net is down, whichever path led here; the error state
    // is cleared only after that.
    if (!QJL_NetIsNotInitialized()) break;
    QJL_NetErrClear();
    *seq = STEP_FIELD_OPEN;
    break;
  case STEP_FIELD_OPEN:
    // Does nothing after a finished battle, which has restored the music already. It matters when
    // an error came after STEP_SETUP had stopped it.
    EventIRC_RestoreBgm(w);
    Run(event, EventFieldOpen_Create(system));
    *seq = STEP_ENTRY;
    break;
  case STEP_ENTRY:
    Run(event, CallFieldMapEntranceInTransition(system, GSYS_GetField(system), 0, 0, 1, 0, 0));
    *seq = STEP_FREE;
    break;
  case STEP_FREE:
    // The parties can go only now, since battle, trade and evolution all worked on them.
    QJL_NetIwFree();
    EventIRC_FreeParties(w);
    return TRUE;
  // This step and the next just let one call pass each, as STEP_MATCH_WAIT does.
  case STEP_COMPAT0:
    *seq = STEP_COMPAT1;
    break;
  case STEP_COMPAT1:
    *seq = STEP_COMPAT;
    break;
  case STEP_COMPAT:
    // The program gets the address of this field, so it has to be filled before the program is
    // queued.
    w->compatibility = system;
    GSYS_QueueProc(system, IRC_COMPATIBLE_OVERLAY, &IRC_COMPATIBLE_PROC_FUNCTIONS, &w->compatibility);
    *seq = STEP_COMPAT_DONE;
    break;
  case STEP_COMPAT_DONE:
    // Goes on without the end timing or QJL_NetExit, so STEP_NET_DOWN waits here for a net that
    // the program itself has to have closed.
    if (!ProcIdle(w)) break;
    GX_SetDispSelect(1);  // the main engine on the top screen
    *seq = STEP_NET_DOWN;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
