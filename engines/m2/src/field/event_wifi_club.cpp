// The Wi-Fi club's steps. Every return from an application looks at the
// network first: when it has gone, the sound comes back up and the login
// runs again with its error notice. The club result comes from the
// matching with another machine: one past the mode table, or a row that
// leads to a step the matching cannot lead to, shuts the network down and
// leaves.
#include "m2/event_wifi_club.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/btl_net.h"
#include "m2/btl_setup.h"
#include "m2/event_game_clear.h"
#include "m2/event_irc.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/regulation.h"
#include "m2/ringtone.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/wifi_status.h"

namespace QZ_NS {

// Indexed by the result the matching leaves in club->resultCode. Each row gives a mode byte and
// the next step's number, so a result has to be checked against WIFI_CLUB_MODES before it is used
// here.
QZ_MACHDATA WifiClubMode sWifiClubModes[WIFI_CLUB_MODES];
QZ_ASSET(QZ_GAME_CODE, "event_wifi_club_sWifiClubModes", sWifiClubModes, "u8*2,u16")

namespace {

// The mode table stores these values as numbers in its rows, so renumbering a step would send a
// matching result to the wrong place. WC_END has no case of its own: it reaches the default branch
// of the callback, which ends the event.
enum : int {
  WC_MUSIC = 0, WC_CLOSE = 1, WC_LID = 2, WC_NET_ENDED = 4, WC_OPEN = 5, WC_ENTRY = 6, WC_END = 7, WC_LOGIN0 = 8,
  WC_LOGIN = 9, WC_LOGIN_RUN = 10, WC_MATCH = 11, WC_MATCH_DONE = 12, WC_SELECT = 13, WC_SELECT_DONE = 14,
  WC_TIMING = 15, WC_BATTLE = 16, WC_BATTLE_DONE = 17, WC_TRADE0 = 18, WC_TRADE = 19, WC_TRADE_DONE = 20,
  WC_EVOLUTION = 21, WC_EVOLUTION_DONE = 22, WC_VIDEO = 23, WC_VIDEO_DONE = 24, WC_LEAVE_A = 25, WC_LEAVE_B = 26,
  WC_LEAVE_C = 27, WC_NET_EXIT = 28, WC_NET_DOWN = 29, WC_LOGOUT = 30, WC_LOGOUT_RUN = 31,
};

void Run(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

// Two machines: the parent is net id 0.
u32 OwnNetId(void) { return QJL_NetIsParent() ? 0 : 1; }

bool NetUp(void) { return QJL_NetIsInitialized() != 0; }

// The steps a row of the mode table may lead to.
int NextAfterMatching(u32 result) {
  if (result >= WIFI_CLUB_MODES) return WC_NET_EXIT;
  // Lets a row lead to the steps that can start straight from the matching. A row holding 13 goes
  // to WC_SELECT, but one holding 16 ends in WC_NET_EXIT, since WC_BATTLE relies on the setup and
  // network commands prepared by the steps before it.
  switch (sWifiClubModes[result].next) {
  case WC_LOGIN: case WC_MATCH: case WC_SELECT: case WC_TRADE0: case WC_VIDEO: case WC_LEAVE_A: case WC_LEAVE_B:
  case WC_LEAVE_C: case WC_NET_EXIT:
    return sWifiClubModes[result].next;
  default:
    return WC_NET_EXIT;
  }
}

// Clearing the pointer lets several steps call this without knowing whether a setup is still held.
void FreeSetup(WifiClubEventWork *w) {
  if (w->setup) BtlSetup_Free(w->setup);
  w->setup = nullptr;
}

// Takes the pointer by reference so that the owner's field is cleared too, and a second call does
// nothing.
template <typename T>
void FreeIt(T *&p) {
  if (p) QJL_HeapFree(p);
  p = nullptr;
}

// Runs the login or logout on the event's own manager; true once it ended.
bool PumpPrivate(WifiClubEventWork *w) {
  // Nonzero means the proc is still running, and the network error display is served on each such
  // pass. Once it ends the manager is gone, so the caller must move to another step before the
  // next call.
  if (QJL_ProcMgrUpdate(w->procs) != 0) {
    QJL_NetErrShow(0);
    return false;
  }
  QJL_ProcMgrFree(w->procs);
  w->procs = nullptr;
  return true;
}

// The proc keeps running over later callback passes, so param has to outlive this call. Both
// callers pass a member of the event work, not a local.
void StartPrivate(WifiClubEventWork *w, const PROC_FUNCTIONS *funcs, void *param) {
  w->procs = QJL_ProcMgrCreate(WIFI_CLUB_HEAP);
  QJL_ProcMgrQueueProc(w->procs, WIFI_LOGIN_OVERLAY, funcs, param);
}

// Goes to WC_LOGIN and not WC_LOGIN0, because WC_LOGIN0 would wipe the entry mode set here and the
// error notice with it.
void ReLogin(WifiClubEventWork *w, int *seq) {
  EventWifiClub_ResetForLogin(w);
  *seq = WC_LOGIN;
}

void EndBattleCommands(void) {
  NetCommand_RemoveTable(BATTLE_NET_TABLE);
}

} // namespace

WifiClubParam *EventWifiClub_Init(GameEvent *event, GameSystem *system, Field *field, u32 transition) {
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  // Asks a running field communication session to end. WC_CLOSE then waits until it has gone
  // before closing the field.
  if (GameCommSys_BootCheck(comm)) GameCommSys_ExitReq(comm);
  WifiClubEventWork *w = (WifiClubEventWork *)event->work;
  GameData *gd = GSYS_GetGameData(system);
  w->event = event;
  w->system = system;
  w->field = field;
  w->self = w;
  w->transition = transition;
  w->gameData = gd;
  w->friends = GameData_GetWifiList(gd);
  WifiClubParam *club = (WifiClubParam *)QJL_HeapAlloc(WIFI_CLUB_HEAP, WIFI_CLUB_PARAM_SIZE, TRUE);
  club->status = (WIFI_STATUS *)QJL_HeapAlloc(WIFI_CLUB_HEAP, WIFI_STATUS_SIZE, TRUE);
  club->gameData = gd;
  club->save = GameData_GetSaveControl(gd);
  // Both parties are indexed by net id, not by own and partner, so a reader has to work out its
  // own index first.
  club->parties[0] = VoskParty_Create(WIFI_CLUB_PARTY_HEAP);
  club->parties[1] = VoskParty_Create(WIFI_CLUB_PARTY_HEAP);
  club->regulation = Regulation_Create(WIFI_CLUB_PARTY_HEAP);
  club->voiceFlags[0] = club->voiceFlags[1] = 1;
  club->connectKind = 0;
  w->club = club;
  w->battleParty = VoskParty_Create(WIFI_CLUB_HEAP);
  w->savedMusic = QJL_SndBGMGetID();
  w->login.gameData = gd;
  w->login.kind = 0;
  w->login.variant = 1;
  w->login.service = WIFI_SERVICE_CLUB;
  w->login.keepMusic = 1;
  w->logout = {gd, 0, 1, 1, 0};
  return club;
}

GameEvent *EventWifiClub_Create(GameSystem *system, Field *field, u32 transition) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventWifiClub_Callback, WIFI_CLUB_WORK_SIZE);
  EventWifiClub_Init(event, system, field, transition);
  return event;
}

GameEvent *EventWifiClub_CreateFromArgs(GameSystem *system, void *args) {
  // The arguments are read during this call and not kept, so the caller may drop them afterwards.
  const WifiClubArgs *a = (const WifiClubArgs *)args;
  return EventWifiClub_Create(system, a->field, a->transition);
}

void EventWifiClub_SetupBattleSelect(WifiClubEventWork *work, GameData *gd) {
  WifiClubParam *club = work->club;
  const u32 own = OwnNetId();
  // With two machines the ids are 0 and 1, so 1 - own is the other one: the parent (0) looks up 1,
  // the child (1) looks up 0. The player info may be null, in which case name and sex fall back to
  // null and 0.
  PlayerInfo *partner = GameData_GetPlayerInfoByNetID(gd, 1 - own);
  BattleSelectParam *s = &work->select;
  *s = {};
  s->regulation = club->regulation;
  s->own = club->parties[own];
  s->partnerName = partner ? GetPlayerName(partner) : nullptr;
  s->partnerSex = partner ? getTrainerGender(partner) : 0;
  s->partnerParty = club->parties[1 - own];
  s->gameData = gd;
  s->battleParty = work->battleParty;
  s->parties[0] = club->parties[0];
  s->parties[1] = club->parties[1];
}

// Needs work->setup to exist already. The type is the matching's result code: 7 and 8 are single,
// 9 and 10 double, 11 and 12 triple, 13 and 14 rotation. Other types become a single battle with
// mode 0.
BtlSetup *EventWifiClub_SetupBattle(WifiClubEventWork *work, u32 type) {
  WifiClubParam *club = work->club;
  BtlSetup *setup = work->setup;
  GameData *gd = work->gameData;
  Regulation_SetParam(club->regulation, REG_SHOOTER, club->offeredShooter ? 1 : 0);
  u32 mode;
  switch (type) {
  case 7: mode = 0; break;
  case 8: mode = 1; break;
  case 9: mode = 4; break;
  case 10: mode = 5; break;
  case 11: mode = 8; break;
  case 12: mode = 9; break;
  case 13: mode = 12; break;
  case 14: mode = 13; break;
  default: mode = 0; break;
  }
  // Each format has four consecutive modes, the upper two with the shooter. Type 10 gives 5, or 7
  // when the shooter was offered; type 13 gives 12 or 14.
  if (type >= 7 && type <= 14 && club->offeredShooter) mode += 2;
  work->battle.battleMode = mode;
  work->battle.secondMode = 0;
  void *net = NetHandle_GetOwn();
  if (type == 9 || type == 10)
    BtlSetup_SetNet1v1Double(setup, gd, net, 1, WIFI_CLUB_HEAP);
  else if (type == 11 || type == 12)
    BtlSetup_SetNetTriple(setup, gd, net, 1, WIFI_CLUB_HEAP);
  else if (type == 13 || type == 14)
    BtlSetup_SetNetRotation(setup, gd, net, 1, WIFI_CLUB_HEAP);
  else
    BtlSetup_SetNet1v1Single(setup, gd, net, 1, WIFI_CLUB_HEAP);
  BtlSetup_AllocRecBuffer(setup, WIFI_CLUB_PARTY_HEAP);
  // The shooter setting must already be in the regulation by now, which is why it is set at the
  // top.
  BtlSetup_ApplyRegulation(setup, club->regulation, WIFI_CLUB_HEAP);
  VoskRegulation_ApplyLevelToParty(club->regulation, club->parties[0]);
  VoskRegulation_ApplyLevelToParty(club->regulation, club->parties[1]);
  setup->records = GameData_GetRecords(gd);
  return setup;
}

void EventWifiClub_SetBattleParty(WifiClubEventWork *work) { BtlSetup_SetParty(work->setup, work->battleParty, 0); }

void EventWifiClub_ResetForLogin(WifiClubEventWork *work) {
  for (u32 i = 0; i < WIFI_CLUB_SOUND_PLAYERS; i++) QJL_SndPlayerSetVolume(i, WIFI_CLUB_FULL_VOLUME);
  VoskVoice_SetMasterVolume(WIFI_CLUB_FULL_VOLUME);
  work->login.entryMode = WIFI_ENTRY_AFTER_ERROR;
}

// The club's members go before the club itself, since they are reached through it. The event work
// stays, and work->club is null from here on.
void EventWifiClub_Free(WifiClubEventWork *work) {
  FreeSetup(work);
  WifiClubParam *club = work->club;
  if (club) {
    FreeIt(club->parties[0]);
    FreeIt(club->parties[1]);
    FreeIt(club->regulation);
  }
  FreeIt(work->battleParty);
  if (club) FreeIt(club->status);
  FreeIt(work->club);
}

// Runs one step per call and returns FALSE until the last. club is null once WC_NET_ENDED has
// freed it, so the steps after that must not use it.
BOOL EventWifiClub_Callback(GameEvent *event, int *seq, void *work) {
  WifiClubEventWork *w = (WifiClubEventWork *)work;
  GameSystem *system = w->system;
  WifiClubParam *club = w->club;
  switch (*seq) {
  case WC_MUSIC:
    w->savedMusic = QJL_SndBGMGetID();
    QJL_SndBGMFadeOut(WIFI_MUSIC_FADE_OUT);
    *seq = WC_CLOSE;
    break;
  case WC_CLOSE:
    if (GameCommSys_BootCheck(GSYS_GetGameCommSystem(system))) break;
    w->cleared = 0;
    Run(event, CreateFieldCloseEvent(system, w->field));
    *seq = WC_LID;
    break;
  case WC_LID:
    QJL_SndSetVolumeControlCallbacks();
    *seq = WC_LOGIN0;
    break;
  case WC_LOGIN0:
    w->login = {};
    w->login.entryMode = WIFI_ENTRY_NORMAL;
    *seq = WC_LOGIN;
    break;
  case WC_LOGIN:
    // Fills in what WC_LOGIN0 cleared but leaves entryMode alone, so that a repeated login keeps
    // the error entry set by ReLogin.
    w->login.gameData = w->gameData;
    w->login.variant = 1;
    w->login.kind = 0;
    w->login.service = WIFI_SERVICE_CLUB;
    w->login.keepMusic = 1;
    QJL_SndBGMPlay(WIFI_CLUB_LOGIN_MUSIC, 0xFFFF);
    StartPrivate(w, &WIFILOGIN_PROC_FUNCTIONS, &w->login);
    club->resultCode = 0;
    *seq = WC_LOGIN_RUN;
    break;
  case WC_LOGIN_RUN:
    if (!PumpPrivate(w)) break;
    // The order matters: an empty friend list is tested before success, so a player who logged in
    // but has no friends is logged out again instead of reaching the matching. That branch leaves
    // the music to WC_LOGOUT_RUN, which fades it.
    if (w->login.result == WIFI_LOGIN_FAILED) {
      QJL_SndBGMFadeOut(WIFI_MUSIC_FADE_OUT);
      *seq = WC_LEAVE_A;
    } else if (WifiList_CountFriends(w->friends) == 0) {
      *seq = WC_LOGOUT;
    } else if (w->login.result == 0) {
      QJL_SndBGMFadeOut(WIFI_MUSIC_FADE_OUT);
      *seq = WC_MATCH;
    } else {
      QJL_SndBGMFadeOut(WIFI_MUSIC_FADE_OUT);
      *seq = WC_LEAVE_A;
    }
    break;
  case WC_MATCH:
    QJL_OvlLoad(WIFI_CLUB_MATCH_OVERLAY_A);
    QJL_OvlLoad(WIFI_CLUB_MATCH_OVERLAY_B);
    WIFI_STATUS_SetMyMac((WIFI_STATUS *)club->status);
    // A finished battle leaves its setup in place, and it is given back here.
    FreeSetup(w);
    GSYS_QueueProcAsEvent(event, WIFI_CLUB_OVERLAY, &WIFICLUB_PROC_FUNCTIONS, club);
    *seq = WC_MATCH_DONE;
    break;
  case WC_MATCH_DONE: {
    const u32 result = club->resultCode;
    *seq = NextAfterMatching(result);
    w->modeByte = result < WIFI_CLUB_MODES ? sWifiClubModes[result].mode : 0;
    // Result 1 gets the same preparation as ReLogin, but the step itself still comes from the
    // table row.
    if (result == 1) EventWifiClub_ResetForLogin(w);
    QJL_OvlUnload(WIFI_CLUB_MATCH_OVERLAY_B);
    QJL_OvlUnload(WIFI_CLUB_MATCH_OVERLAY_A);
    break;
  }
  case WC_SELECT:
    EventWifiClub_SetupBattleSelect(w, w->gameData);
    FreeSetup(w);
    w->setup = BtlSetup_Create(WIFI_CLUB_HEAP);
    EventWifiClub_SetupBattle(w, club->resultCode);
    GSYS_QueueProcAsEvent(event, WIFI_CLUB_BATTLE_SELECT_OVERLAY, &BATTLE_SELECT_PROC_FUNCTIONS, &w->select);
    *seq = WC_SELECT_DONE;
    break;
  case WC_SELECT_DONE:
    // Nothing of the battle's network side is loaded yet, so a cancel has just the setup to give
    // back.
    if (w->select.result == WIFI_CLUB_CANCELLED) {
      FreeSetup(w);
      if (NetUp()) {
        club->connectKind = 0;
        *seq = WC_MATCH;
      } else {
        ReLogin(w, seq);
      }
      break;
    }
    EventWifiClub_SetBattleParty(w);
    QJL_OvlLoad(BATTLE_COMM_OVERLAY);
    // Registered before the timing exchange, so the command table is in place when both machines
    // go on to the battle.
    NetCommand_AddTable(BATTLE_NET_TABLE, BTL_NET_COMMANDS, BATTLE_NET_COMMAND_COUNT, nullptr);
    NetHandle_SendTimingPair(NetHandle_GetOwn(), WIFI_CLUB_TIMING, WIFI_CLUB_TIMING_GROUP);
    *seq = WC_TIMING;
    break;
  case WC_TIMING:
    if (!NetUp() || QJL_NetErrCheck()) {
      QJL_NetErrShutdown();
      QJL_NetErrShowScreen();
      // The battle's commands and overlay are given back with it.
      EndBattleCommands();
      QJL_OvlUnload(BATTLE_COMM_OVERLAY);
      ReLogin(w, seq);
    } else if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), WIFI_CLUB_TIMING, WIFI_CLUB_TIMING_GROUP)) {
      *seq = WC_BATTLE;
    }
    break;
  case WC_BATTLE: {
    QJL_SndBGMPlay(WIFI_CLUB_BATTLE_MUSIC, 0xFFFF);
    BattlePlayers *p = &w->players;
    p->demoType = BATTLE_DEMO_VS_SINGLE;
    const bool parent = QJL_NetIsParent();
    for (u32 n = 0; n < 2; n++) {
      // Puts this machine's player in entry 0 on both sides. On the child, net id 0 goes to entry
      // 1 and its own id 1 to entry 0.
      BattlePlayerEntry *e = &p->entries[parent ? n : 1 - n];
      e->party = club->parties[n];
      e->info = GameData_GetPlayerInfoByNetID(w->gameData, n);
    }
    w->battle.gameData = w->gameData;
    w->battle.setup = w->setup;
    w->battle.players = p;
    w->battle.markError = 1;
    p->records = GameData_GetRecords(w->gameData);
    QJL_OvlUnload(BATTLE_COMM_OVERLAY);
    GSYS_QueueProcAsEvent(event, BATTLE_CALL_OVERLAY, &data_ov010_0215039c, &w->battle);
    *seq = WC_BATTLE_DONE;
    break;
  }
  case WC_BATTLE_DONE:
    // Done before the network check so that both ways out remove the command table.
    EndBattleCommands();
    if (!NetUp()) {
      ReLogin(w, seq);
      break;
    }
    // partnerNo counts from 1 and the friend list from 0, so partner 1 updates friend 0. Other
    // results leave the record as it is.
    if (w->players.result == BATTLE_RESULT_WON)
      WifiList_AddFriendRecord(w->friends, (u32)club->partnerNo - 1, 1, 0, 0);
    else if (w->players.result == BATTLE_RESULT_LOST)
      WifiList_AddFriendRecord(w->friends, (u32)club->partnerNo - 1, 0, 1, 0);
    *seq = WC_MATCH;
    break;
  case WC_TRADE0:
    // Reset here and not in WC_TRADE, because the evolution returns to WC_TRADE with a result of 1
    // that must survive.
    w->trade.result = 0;
    w->partnerFriend = club->partnerNo;
    *seq = WC_TRADE;
    break;
  case WC_TRADE:
    w->trade.gameData = w->gameData;
    w->trade.evolveParty = w->battleParty;
    GSYS_QueueProcAsEvent(event, WIFI_TRADE_OVERLAY, &VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS, &w->trade);
    *seq = WC_TRADE_DONE;
    break;
  case WC_TRADE_DONE:
    if (!NetUp()) {
      ReLogin(w, seq);
    } else if (w->trade.result == 1) {
      *seq = WC_EVOLUTION;
    } else {
      if (w->trade.result == WIFI_CLUB_TRADE_BACK) club->resultCode = 1;
      *seq = WC_MATCH;
    }
    break;
  case WC_EVOLUTION:
    w->evolution = (WifiEvolutionCall *)QJL_HeapAlloc(WIFI_CLUB_HEAP, WIFI_EVOLUTION_CALL_SIZE, FALSE);
    *w->evolution = {w->gameData, w->battleParty, (u16)w->trade.evolveSpecies, 0, (u8)w->trade.evolveMethod, 1, 0};
    GSYS_QueueProcAsEvent(event, WIFI_EVOLUTION_OVERLAY, &EVOLUTION_DEMO_PROC_FUNCTIONS, w->evolution);
    *seq = WC_EVOLUTION_DONE;
    break;
  case WC_EVOLUTION_DONE:
    // Freed before the network check, since a new login would otherwise leave the call block
    // behind.
    FreeIt(w->evolution);
    w->trade.result = 1;
    *seq = WC_TRADE;
    if (!NetUp()) ReLogin(w, seq);
    break;
  case WC_VIDEO:
    w->video = {w->gameData, WIFI_CLUB_VIDEO_MODE};
    GSYS_QueueProcAsEvent(event, WIFI_CLUB_VIDEO_OVERLAY, &COMM_VRD_PROC_FUNCTIONS, &w->video);
    *seq = WC_VIDEO_DONE;
    break;
  case WC_VIDEO_DONE:
    if (NetUp())
      *seq = WC_MATCH;
    else
      ReLogin(w, seq);
    break;
  case WC_LEAVE_A:
  case WC_LEAVE_B:
  case WC_LEAVE_C:
    *seq = WC_NET_ENDED;
    break;
  case WC_NET_EXIT:
    // Shutting down takes time, so WC_NET_DOWN polls until the network is no longer initialized.
    QJL_NetExit(nullptr);
    *seq = WC_NET_DOWN;
    break;
  case WC_NET_DOWN:
    if (QJL_NetIsNotInitialized()) *seq = WC_NET_ENDED;
    break;
  case WC_LOGOUT:
    w->logout = {w->gameData, 0, 1, 1, 0};
    StartPrivate(w, &WIFILOGOUT_PROC_FUNCTIONS, &w->logout);
    *seq = WC_LOGOUT_RUN;
    break;
  case WC_LOGOUT_RUN:
    if (!PumpPrivate(w)) break;
    QJL_SndBGMFadeOut(WIFI_MUSIC_FADE_OUT);
    *seq = WC_NET_ENDED;
    break;
  case WC_NET_ENDED:
    // All ways out meet here. The work's buffers are held until the network has ended, and the
    // step moves on in the same pass, so they are freed once.
    if (!QJL_NetIsEnded()) break;
    *seq = WC_OPEN;
    EventWifiClub_Free(w);
    VoskVoice_ResetMasterVolume();
    QJL_SndBGMPlay(w->savedMusic, 0xFFFF);
    QJL_SndBGMFadeIn(WIFI_MUSIC_FADE_IN);
    break;
  case WC_OPEN:
    RingtoneSys_RestoreLidCallbacks();
    Run(event, EventFieldOpen_CreateHeadless(system));
    *seq = WC_ENTRY;
    break;
  case WC_ENTRY:
    // Asks the system for the field again, because w->field is the one that WC_CLOSE closed.
    if (w->transition) Run(event, CallFieldMapEntranceInTransition(system, GSYS_GetField(system), 0, 0, 1, 0, 0));
    *seq = WC_END;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
