// The online application calls. Each event keeps its step in the event's
// sequence; the records its applications read and write live in its work
// or, when the step that waits for them frees them, on the event heap.
#include "m2/event_wifi.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "base/machine_mem.h"

#include "m2/battle_box.h"
#include "m2/battle_proc.h"
#include "m2/box_save.h"
#include "m2/event_game_clear.h"
#include "m2/event_irc.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/wifi_list.h"
#include "m2/world_trade_data.h"

namespace QZ_NS {

namespace {

// A null event is skipped, so a transition that was not created simply lets the caller go on to
// the step it sets next.
void Run(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

// True while a queued application still runs. Steps that read its results poll this first, since
// the application writes to the record it was given.
bool Busy(GameSystem *system) { return GSYS_GetProcMgrState(system) != 0; }

GameCommSys *Comm(GameSystem *system) { return GSYS_GetGameCommSystem(system); }

// A running local communication is asked to end before the field is left.
void EndLocalComm(GameSystem *system) {
  // This is just a request. The events that make it wait on LocalCommRuns before they close the
  // field, until the communication has really ended.
  if (GameCommSys_BootCheck(Comm(system))) GameCommSys_ExitReq(Comm(system));
}

bool LocalCommRuns(GameSystem *system) { return GameCommSys_BootCheck(Comm(system)) != 0; }

// An online call's event, once a running local communication is asked to
// end; its work of `size` bytes comes with its game system set.
template <class W>
GameEvent *NewCall(GameSystem *system, GameEventFunc callback, u32 size, W **work) {
  EndLocalComm(system);
  GameEvent *event = GameEvent_Create(system, nullptr, callback, size);
  *work = (W *)event->work;
  (*work)->system = system;
  return event;
}

// The track number is read before the fade and handed back, so that PlayMusic can start the same
// track when the field returns.
u32 SaveAndFadeMusic(void) {
  const u32 music = QJL_SndBGMGetID();
  QJL_SndBGMFadeOut(WIFI_MUSIC_FADE_OUT);
  return music;
}

void PlayMusic(u32 music) {
  QJL_SndBGMPlay((u16)music, 0xFFFF);
  QJL_SndBGMFadeIn(WIFI_MUSIC_FADE_IN);
}

void ExitTransition(GameEvent *event, GameSystem *system, Field *field) {
  Run(event, CallFieldMapEntranceOutTransitionDefault(system, field, 0, 0));
}

void EntryTransition(GameEvent *event, GameSystem *system, Field *field) {
  Run(event, CallFieldMapEntranceInTransition(system, field, 0, 0, 1, 0, 0));
}

void *Alloc(u32 size) { return QJL_HeapAlloc(WIFI_EVENT_HEAP, size, TRUE); }

// Clears just the pointer variable it is given. A typed member is passed as a void copy, so the
// caller has to null the member itself, as the battle match does.
void Free(void *&p) {
  if (p) QJL_HeapFree(p);
  p = nullptr;
}

} // namespace

// ---------------------------------------------------------------- game sync

namespace {

// The values are not in running order: GS_SOUND_BACK leads back to GS_MENU, while GS_OPEN to
// GS_END are the way out.
enum : int {
  GS_EXIT, GS_CLOSE, GS_MENU, GS_MENU_DONE, GS_UNUSED4, GS_SETTINGS0, GS_SETTINGS, GS_SETTINGS_DONE, GS_UNUSED8,
  GS_UNUSED9, GS_OPEN, GS_ENTRY, GS_MUSIC, GS_END, GS_SOUND_BACK, GS_RETURN, GS_SYNC, GS_LOGIN, GS_LOGIN_DONE,
  GS_APP, GS_APP_DONE, GS_BOX, GS_BOX_DONE, GS_LOGOUT, GS_LOGOUT_DONE,
};

// GS_MUSIC and GS_LOGOUT_DONE both call this. The flag keeps the pop matched to the push in
// GS_SYNC, so leaving through the menu after a logout does not pop a second time.
void PopMusic(GameSyncEventWork *w) {
  if (!w->musicPushed) return;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(WIFI_MUSIC_FADE_IN);
  w->musicPushed = 0;
}

BOOL IsAsleepInCompanionWorld(GameSyncEventWork *w) {
  return SomnarWorldSave_IsVoskelAsleep(getSomnarWorldStuffAddress(w->save)) != 0;
}

} // namespace

GameEvent *EventGameSync_Create(GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventGameSync_Callback, sizeof(GameSyncEventWork));
  GameSyncEventWork *w = (GameSyncEventWork *)event->work;
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->save = GameData_GetSaveControl(w->gameData);
  w->login.gameData = w->gameData;
  // Kind 1 and variant 0 are repeated in the logout record that GS_LOGOUT fills.
  w->login.kind = 1;
  w->login.variant = 0;
  w->login.service = WIFI_SERVICE_GAME_SYNC;
  return event;
}

GameEvent *EventGameSync_CreateFromArgs(GameSystem *system, void *) { return EventGameSync_Create(system); }

// The menu is the hub. Settings and a finished logout come back to GS_MENU, while leaving the menu
// or failing to log in leads to GS_OPEN, the way out. The mode field carries the choice between
// the applications and this callback.
BOOL EventGameSync_Callback(GameEvent *event, int *seq, void *work) {
  GameSyncEventWork *w = (GameSyncEventWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case GS_EXIT:
    ExitTransition(event, system, GSYS_GetField(system));
    *seq = GS_CLOSE;
    break;
  case GS_CLOSE:
    Run(event, CreateFieldCloseEvent(system, GSYS_GetField(system)));
    w->returning = 0;
    *seq = GS_MENU;
    break;
  case GS_MENU:
    // The menu can be entered several times in one event, so its scratch data is cleared on each
    // entry.
    std::memset(w->menuScratch, 0, sizeof w->menuScratch);
    w->menuValue = 0;
    GSYS_QueueProc(system, WIFI_GAME_SYNC_OVERLAY, &JORVIX_MENU_PROC_FUNCTIONS, w);
    *seq = GS_MENU_DONE;
    break;
  case GS_MENU_DONE:
    // A mode other than sync or settings leaves for the field.
    if (Busy(system)) break;
    *seq = w->mode == GAME_SYNC_MODE_SYNC ? GS_SYNC : w->mode == GAME_SYNC_MODE_SETTINGS ? GS_SETTINGS0 : GS_OPEN;
    break;
  case GS_SETTINGS0:
    *seq = GS_SETTINGS;
    break;
  case GS_SETTINGS:
    // The sound heap is destroyed before the settings application starts, so the track number is
    // kept here. GS_SOUND_BACK must initialise sound again before it plays that track.
    w->savedMusic = QJL_SndBGMGetID();
    QJL_SndDestroyHeap();
    GSYS_QueueProc(system, WIFI_UTILITY_OVERLAY, &XNC_UTILITY_PROC_FUNCTIONS, w);
    *seq = GS_SETTINGS_DONE;
    break;
  case GS_SETTINGS_DONE:
    if (Busy(system)) break;
    *seq = GS_SOUND_BACK;
    break;
  case GS_SOUND_BACK:
    QJL_SndInit();
    PlayMusic(w->savedMusic);
    *seq = GS_RETURN;
    break;
  case GS_RETURN:
    // Tells the menu that it is entered again from the settings; the other ways in clear it.
    w->returning = 1;
    *seq = GS_MENU;
    break;
  case GS_OPEN:
    Run(event, EventFieldOpen_CreateHeadless(system));
    *seq = GS_ENTRY;
    break;
  case GS_ENTRY:
    EntryTransition(event, system, GSYS_GetField(system));
    *seq = GS_MUSIC;
    break;
  case GS_MUSIC:
    PopMusic(w);
    *seq = GS_END;
    break;
  case GS_END:
    return TRUE;
  case GS_SYNC:
    // Login needs a creature to work with: one in the boxes, or one already asleep. With neither,
    // the application is started without a login, in mode GAME_SYNC_MODE_NOTHING.
    if (howManyNormalVosksAreInAllBoxes(GameData_GetBoxSaveAccessor(w->gameData)) != 0 || IsAsleepInCompanionWorld(w)) {
      w->login.entryMode = WIFI_ENTRY_NORMAL;
      // Paused, then pushed; PopMusic undoes the two in reverse order.
      QJL_SndBGMSetPaused(TRUE);
      QJL_SndBGMPush();
      w->musicPushed = 1;
      *seq = GS_LOGIN;
    } else {
      w->mode = GAME_SYNC_MODE_NOTHING;
      *seq = GS_APP;
    }
    break;
  case GS_LOGIN:
    w->login.token = &w->token;
    GSYS_QueueProc(system, WIFI_LOGIN_OVERLAY, &WIFILOGIN_PROC_FUNCTIONS, &w->login);
    *seq = GS_LOGIN_DONE;
    break;
  case GS_LOGIN_DONE:
    if (Busy(system)) break;
    // A failed login skips the logout, and the pushed music comes back in GS_MUSIC on the way out.
    if (w->login.result == WIFI_LOGIN_FAILED) {
      *seq = GS_OPEN;
    } else {
      // The mode now instructs the application. GS_MENU_DONE does not read it until the menu has
      // run again.
      w->mode = IsAsleepInCompanionWorld(w) ? GAME_SYNC_MODE_ACCOUNT : GAME_SYNC_MODE_SETTINGS;
      *seq = GS_APP;
    }
    break;
  case GS_APP:
    GSYS_QueueProc(system, WIFI_GAME_SYNC_OVERLAY, &JORVIX_PROC_FUNCTIONS, w);
    *seq = GS_APP_DONE;
    break;
  case GS_APP_DONE:
    if (Busy(system)) break;
    // The application answers through mode. BACK goes to the menu, NOTHING and PICK open the
    // boxes, a network error logs in again, and the rest log out.
    if (w->mode == GAME_SYNC_MODE_BACK) {
      w->returning = 0;
      *seq = GS_MENU;
    } else if (w->mode == GAME_SYNC_MODE_NOTHING || w->mode == GAME_SYNC_MODE_PICK) {
      *seq = GS_BOX;
    } else if (w->mode == GAME_SYNC_MODE_NET_ERROR) {
      w->login.entryMode = WIFI_ENTRY_AFTER_ERROR;
      *seq = GS_LOGIN;
    } else {
      *seq = GS_LOGOUT;
    }
    break;
  case GS_BOX: {
    GameData *gd = w->gameData;
    GameSyncBoxCall *b = &w->box;
    *b = {};
    b->gameData = gd;
    b->boxes = GameData_GetBoxSaveAccessor(gd);
    b->party = GameData_GetParty(gd);
    b->bag = GameData_GetBag(gd);
    b->playerInfo = GetGameDataPlayerInfo(gd);
    b->trainerData = getTrainerDataBlkAddress(w->save);
    b->selection = w->boxSelection;
    b->mode = GAME_SYNC_BOX_MODE;
    // Both start as not chosen, so closing the boxes without a pick reads as a cancel in
    // GS_BOX_DONE and leads to the logout.
    b->tray = b->slot = GAME_SYNC_NONE_CHOSEN;
    // Queued through the event, unlike the other applications here, and GS_BOX_DONE accordingly
    // reads the result without asking Busy.
    GSYS_QueueProcAsEvent(event, WIFI_BOX_OVERLAY, &BOX2_PROC_FUNCTIONS, b);
    *seq = GS_BOX_DONE;
    break;
  }
  case GS_BOX_DONE:
    // A network error is handled before the choice is looked at, so a pick made meanwhile is
    // dropped and the login starts over.
    if (QJL_NetErrCheck()) {
      QJL_NetErrMarkShown();
      QJL_NetErrShow(0);
      w->login.entryMode = WIFI_ENTRY_AFTER_ERROR;
      *seq = GS_LOGIN;
      break;
    }
    w->tray = w->box.tray;
    w->slot = w->box.slot;
    if (w->tray == GAME_SYNC_NONE_CHOSEN && w->slot == GAME_SYNC_NONE_CHOSEN) {
      *seq = GS_LOGOUT;
    } else {
      // GS_BOX is entered in mode NOTHING or PICK. A pick turns NOTHING into SYNC and PICK into
      // BACK before the application runs again.
      w->mode = w->mode == GAME_SYNC_MODE_NOTHING ? GAME_SYNC_MODE_SYNC : GAME_SYNC_MODE_BACK;
      *seq = GS_APP;
    }
    break;
  case GS_LOGOUT:
    w->logout = {};
    w->logout.gameData = w->gameData;
    w->logout.kind = 1;
    w->logout.variant = 0;
    GSYS_QueueProc(system, WIFI_LOGIN_OVERLAY, &WIFILOGOUT_PROC_FUNCTIONS, &w->logout);
    *seq = GS_LOGOUT_DONE;
    break;
  case GS_LOGOUT_DONE:
    if (Busy(system)) break;
    // The game communication is started again once the logout application has ended.
    GSYS_TryBootGameComm(system);
    GX_SetDispSelect(1);  // the main engine on the top screen
    w->returning = 0;
    PopMusic(w);
    *seq = GS_MENU;
    break;
  default:  // steps that are never entered
    break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- trade negotiation

namespace {

enum : int {
  QN_MUSIC, QN_CLOSE, QN_LOGIN, QN_LOGIN_DONE, QN_NEGO, QN_NEGO_DONE, QN_TRADE, QN_TRADE_DONE, QN_FAREWELL,
  QN_DISCONNECT, QN_EVOLUTION, QN_EVOLUTION_DONE, QN_LOGOUT, QN_LOGOUT_DONE, QN_OPEN, QN_AFTER, QN_END,
};

// The other login fields keep their values from EventQxtNego_Init; the changed entry mode tells
// the login that it follows an error.
void ReLogin(QxtNegoEventWork *w, int *seq) {
  w->login.entryMode = WIFI_ENTRY_AFTER_ERROR;
  *seq = QN_LOGIN;
}

} // namespace

// Builds the records that the steps hand to their applications. trade points at nego and at the
// party, and QN_EVOLUTION uses the same party, so the party must last until QN_OPEN.
void EventQxtNego_Init(GameEvent *event, GameSystem *system, Field *, u32 entryValue) {
  QxtNegoEventWork *w = (QxtNegoEventWork *)event->work;
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->entryValue = entryValue;
  w->party = VoskParty_Create(WIFI_EVENT_HEAP);
  w->nego = {};
  w->nego.gameData = gd;
  w->nego.ownInfo = (PlayerInfo *)Alloc(PlayerInfo_GetSize());
  w->nego.peerInfo = (PlayerInfo *)Alloc(PlayerInfo_GetSize());
  // The negotiation gets a copy of the player's info, not the game's own record.
  PlayerInfo_Copy(GetGameDataPlayerInfo(gd), w->nego.ownInfo);
  w->trade.evolveParty = w->party;
  w->trade.negoParam = &w->nego;
  w->login = {};
  w->login.gameData = gd;
  w->login.kind = 0;
  w->login.variant = 1;
  w->logout = {};
  w->logout.gameData = gd;
  w->logout.kind = 0;
  w->logout.variant = 1;
}

GameEvent *EventQxtNego_Create(GameSystem *system, Field *field) {
  EndLocalComm(system);
  GameEvent *event = GameEvent_Create(system, nullptr, EventQxtNego_Callback, sizeof(QxtNegoEventWork));
  EventQxtNego_Init(event, system, field, 0);
  return event;
}

GameEvent *EventQxtNego_CreateFromArgs(GameSystem *system, void *args) {
  return EventQxtNego_Create(system, ((WifiFieldArgs *)args)->field);
}

// A full run negotiates, trades, says farewell, disconnects and negotiates again until the result
// is QXT_NEGO_DONE. A lost network after the trade or the evolution leads back through ReLogin.
BOOL EventQxtNego_Callback(GameEvent *event, int *seq, void *work) {
  QxtNegoEventWork *w = (QxtNegoEventWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case QN_MUSIC:
    w->savedMusic = SaveAndFadeMusic();
    *seq = QN_CLOSE;
    break;
  case QN_CLOSE:
    // The end of the local communication was requested at creation; the field stays open until it
    // has come.
    if (LocalCommRuns(system)) break;
    Run(event, CreateFieldCloseEvent(system, GSYS_GetField(system)));
    *seq = QN_LOGIN;
    break;
  case QN_LOGIN:
    w->login.token = &w->token;
    w->login.service = WIFI_SERVICE_QXT_NEGO;
    GSYS_QueueProc(system, WIFI_LOGIN_OVERLAY, &WIFILOGIN_PROC_FUNCTIONS, &w->login);
    *seq = QN_LOGIN_DONE;
    break;
  case QN_LOGIN_DONE:
    // A nonzero login result goes straight to QN_OPEN, past the logout.
    if (Busy(system)) break;
    *seq = w->login.result != 0 ? QN_OPEN : QN_NEGO;
    break;
  case QN_NEGO:
    w->nego.result = 0;
    GSYS_QueueProc(system, WIFI_NEGO_OVERLAY, &QXTNEGO_PROC_FUNCTIONS, &w->nego);
    *seq = QN_NEGO_DONE;
    break;
  case QN_NEGO_DONE:
    if (Busy(system)) break;
    if ((u32)w->nego.result == QXT_NEGO_DONE) {
      *seq = QN_LOGOUT;
    } else if ((u32)w->nego.result == QXT_NEGO_AGAIN) {
      ReLogin(w, seq);
    } else {
      // Results other than DONE and AGAIN go on to the trade with this preset. After an evolution
      // the preset is QXT_TRADE_EVOLVES instead, so the trade application can tell a new trade
      // from a resumed one.
      w->trade.result = QXT_TRADE_DONE;
      *seq = QN_TRADE;
    }
    break;
  case QN_TRADE:
    w->trade.gameData = GSYS_GetGameData(system);
    w->trade.loginWork = &w->token;
    GSYS_QueueProc(system, WIFI_TRADE_OVERLAY, &VOSKELTRADE_PROC_FUNCTIONS, &w->trade);
    *seq = QN_TRADE_DONE;
    break;
  case QN_TRADE_DONE:
    if (Busy(system)) break;
    // The network is checked before the result, because after a lost connection the next step has
    // to be a new login, whatever the trade reported.
    if (!QJL_NetIsInitialized()) {
      ReLogin(w, seq);
    } else if (w->trade.result == QXT_TRADE_NEGOTIATE) {
      *seq = QN_NEGO;
    } else if (w->trade.result == QXT_TRADE_EVOLVES) {
      *seq = QN_EVOLUTION;
    } else {
      // Signals the partner that this side is done. Automatic exit and disconnect errors are
      // switched off before the wait, so that the partner leaving is not treated as an error.
      NetHandle_SendTimingPair(NetHandle_GetOwn(), QXT_FAREWELL_TIMING, QXT_FAREWELL_GROUP);
      QjlNet_SetAutoExit(FALSE);
      QJL_NetSetDisconnectError(FALSE);
      w->waitCounter = QXT_FAREWELL_FRAMES;
      *seq = QN_FAREWELL;
    }
    break;
  case QN_FAREWELL:
    // The count drops before it is tested, so a silent partner is waited for one pass longer than
    // the start value: from 2 it goes 1, 0, -1 and leaves on the third pass.
    w->waitCounter--;
    if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), QXT_FAREWELL_TIMING, QXT_FAREWELL_GROUP) || w->waitCounter < 0)
      *seq = QN_DISCONNECT;
    break;
  case QN_DISCONNECT:
    NetState_WifiDisconnect(TRUE);
    *seq = QN_NEGO;
    break;
  case QN_EVOLUTION: {
    // The call lives on the event heap because the application uses it after this step has
    // returned. QN_EVOLUTION_DONE frees it.
    WifiEvolutionCall *call = (WifiEvolutionCall *)QJL_HeapAlloc(WIFI_EVENT_HEAP, WIFI_EVOLUTION_CALL_SIZE, FALSE);
    *call = {GSYS_GetGameData(system), w->party, (u16)w->trade.evolveSpecies, 0, (u8)w->trade.evolveMethod, 1, 0};
    w->evolutionCall = call;
    GSYS_QueueProc(system, WIFI_EVOLUTION_OVERLAY, &EVOLUTION_DEMO_PROC_FUNCTIONS, call);
    *seq = QN_EVOLUTION_DONE;
    break;
  }
  case QN_EVOLUTION_DONE:
    if (Busy(system)) break;
    Free(w->evolutionCall);
    // With the network still up, the trade resumes and learns from its preset result that an
    // evolution took place.
    if (QJL_NetIsInitialized()) {
      w->trade.result = QXT_TRADE_EVOLVES;
      *seq = QN_TRADE;
    } else {
      ReLogin(w, seq);
    }
    break;
  case QN_LOGOUT:
    GSYS_QueueProc(system, WIFI_LOGIN_OVERLAY, &WIFILOGOUT_PROC_FUNCTIONS, &w->logout);
    *seq = QN_LOGOUT_DONE;
    break;
  case QN_LOGOUT_DONE:
    if (Busy(system)) break;
    *seq = QN_OPEN;
    break;
  case QN_OPEN: {
    // Every way out passes here, so this is where the allocations of EventQxtNego_Init are freed.
    // Free clears the local copies, so the members are nulled below.
    void *own = w->nego.ownInfo, *partner = w->nego.peerInfo, *party = w->party;
    Free(own), Free(partner), Free(party);
    w->nego.ownInfo = w->nego.peerInfo = nullptr;
    w->party = w->trade.evolveParty = nullptr;
    PlayMusic(w->savedMusic);
    Run(event, EventFieldOpen_CreateHeadless(system));
    *seq = QN_AFTER;
    break;
  }
  case QN_AFTER:
    *seq = QN_END;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- battle match

GameEvent *EventWifiBattleMatch_Create(GameSystem *system, Field *field, u32 mode, u32 source, u32 kind) {
  WifiBattleMatchEventWork *w;
  GameEvent *event = NewCall(system, EventWifiBattleMatch_Callback, 48, &w);
  w->field = field;
  w->mode = (u16)mode;
  w->source = source;
  w->kind = kind;
  // While this is zero, steps 1 and 7 pass without a screen transition.
  w->transition = 0;
  return event;
}

GameEvent *EventWifiBattleMatch_CreateFromArgs(GameSystem *system, void *args) {
  const WifiBattleMatchArgs *a = (const WifiBattleMatchArgs *)args;
  return EventWifiBattleMatch_Create(system, a->field, a->mode, a->source, a->kind);
}

BOOL EventWifiBattleMatch_Callback(GameEvent *event, int *seq, void *work) {
  WifiBattleMatchEventWork *w = (WifiBattleMatchEventWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0:
    if (LocalCommRuns(system)) break;
    w->savedMusic = SaveAndFadeMusic();
    *seq = 1;
    break;
  case 1:
    if (w->transition) ExitTransition(event, system, w->field);
    *seq = 2;
    break;
  case 2:
    Run(event, CreateFieldCloseEvent(system, w->field));
    *seq = 3;
    break;
  case 3:
    // The application uses this record while step 4 waits, and step 4 frees it as soon as the
    // application has ended.
    w->match = (WifiMatchCall *)Alloc(24);
    *w->match = {GSYS_GetGameData(system), w->kind, w->mode, w->source, 0};
    GSYS_QueueProc(system, WIFI_MATCH_OVERLAY, &WIFIBATTLEMATCH_PROC_FUNCTIONS, w->match);
    *seq = 4;
    break;
  case 4: {
    if (Busy(system)) break;
    void *match = w->match;
    Free(match);
    w->match = nullptr;
    *seq = 5;
    break;
  }
  case 5:
    // The mark for a match in progress is cleared after the application has ended, whatever its
    // outcome was.
    RecordSave_ClearMatchInProgress(SaveControl_GetRecordSave(GameData_GetSaveControl(GSYS_GetGameData(system))));
    *seq = 6;
    break;
  case 6:
    Run(event, EventFieldOpen_CreateHeadless(system));
    PlayMusic(w->savedMusic);
    *seq = 7;
    break;
  case 7:
    // The field is asked for again, because w->field is the one that step 2 closed.
    if (w->transition) EntryTransition(event, system, GSYS_GetField(system));
    *seq = 8;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- battle videos

GameEvent *EventBattleVideo_Create(GameSystem *system, Field *field, u32 mode) {
  BattleVideoEventWork *w;
  GameEvent *event = NewCall(system, EventBattleVideo_Callback, 48, &w);
  w->field = field;
  w->mode = mode;
  return event;
}

GameEvent *EventBattleVideo_CreateFromArgs(GameSystem *system, void *args) {
  const WifiFieldArgs *a = (const WifiFieldArgs *)args;
  return EventBattleVideo_Create(system, a->field, a->value);
}

BOOL EventBattleVideo_Callback(GameEvent *event, int *seq, void *work) {
  BattleVideoEventWork *w = (BattleVideoEventWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0:
    if (LocalCommRuns(system)) break;
    w->savedMusic = SaveAndFadeMusic();
    *seq = 1;
    break;
  case 1:
    Run(event, CreateFieldCloseEvent(system, w->field));
    *seq = 2;
    break;
  case 2:
    // The call is part of the work, so it lasts as long as the event and needs no free.
    w->call = {GSYS_GetGameData(system), w->mode};
    GSYS_QueueProc(system, -1, &BATTLE_VIDEO_PROC_FUNCTIONS, &w->call);
    *seq = 3;
    break;
  case 3:
    if (Busy(system)) break;
    *seq = 4;
    break;
  case 4:  // one frame between the application and the field
    *seq = 5;
    break;
  case 5:
    PlayMusic(w->savedMusic);
    Run(event, EventFieldOpen_CreateHeadless(system));
    *seq = 6;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- trade station

GameEvent *EventWorldTrade_Create(GameSystem *system, Field *field, u32) {
  WorldTradeEventWork *w;
  GameEvent *event = NewCall(system, EventWorldTrade_Callback, 152, &w);
  w->field = field;
  w->transition = 0;
  GameData *gd = GSYS_GetGameData(system);
  SaveControl *save = GameData_GetSaveControl(gd);
  // The record is filled once, at creation, so national and onlineId are snapshots that the later
  // steps do not refresh.
  WorldTradeCall *c = &w->call;
  c->worldTrade = SaveControl_GetWorldTradeData(save);
  c->adventure = getSaveAdventureDataBlk(save);
  c->partySave = SaveControl_GetVoskPartySave(save);
  c->boxes = GameData_GetBoxSaveAccessor(gd);
  c->index = getVoskzuvSaveAddress(save);
  c->friends = GameData_GetWifiList(gd);
  c->survey = getRuderEdazu_SurveySaveBlkAddrress(save);
  c->playerInfo = GetGameDataPlayerInfo(gd);
  c->trainerData = getTrainerDataBlkAddress(save);
  c->trainerCard = getTrainerCardInfoBlkAddress(save);  // the game records the station counts in
  c->bag = GameData_GetBag(gd);
  c->national = VoskZuv_IsNationalObtained(getVoskzuvSaveAddress(save));
  // Reads the friend list stored above, so that assignment has to come first.
  c->onlineId = (u32)WifiList_GetMyGSID(c->friends);
  c->zero[0] = c->zero[1] = 0;
  c->save = save;
  c->system = system;
  return event;
}

GameEvent *EventWorldTrade_CreateFromArgs(GameSystem *system, void *args) {
  const WifiFieldArgs *a = (const WifiFieldArgs *)args;
  return EventWorldTrade_Create(system, a->field, a->value);
}

BOOL EventWorldTrade_Callback(GameEvent *event, int *seq, void *work) {
  WorldTradeEventWork *w = (WorldTradeEventWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0:
    if (LocalCommRuns(system)) break;
    *seq = 1;
    break;
  case 1:
    if (w->transition) ExitTransition(event, system, w->field);
    w->savedMusic = SaveAndFadeMusic();
    *seq = 2;
    break;
  case 2:
    Run(event, CreateFieldCloseEvent(system, w->field));
    *seq = 3;
    break;
  case 3:
    GSYS_QueueProc(system, WIFI_WORLD_TRADE_OVERLAY, &WORLDTRADE_PROC_FUNCTIONS, &w->call);
    *seq = 4;
    break;
  case 4:
    if (Busy(system)) break;
    PlayMusic(w->savedMusic);
    Run(event, EventFieldOpen_CreateHeadless(system));
    *seq = 5;
    break;
  case 5:
    if (w->transition) EntryTransition(event, system, GSYS_GetField(system));
    *seq = 6;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- world tournament download

GameEvent *EventZalnWifi_Create(GameSystem *system) {
  ZalnWifiEventWork *w;
  GameEvent *event = NewCall(system, EventZalnWifi_Callback, 24, &w);
  w->field = GSYS_GetField(system);
  w->call = (ZalnDownloadCall *)Alloc(16);
  *w->call = {system, GSYS_GetGameData(system)};
  return event;
}

BOOL EventZalnWifi_Callback(GameEvent *event, int *seq, void *work) {
  ZalnWifiEventWork *w = (ZalnWifiEventWork *)work;
  switch (*seq) {
  case 0:
    if (LocalCommRuns(w->system)) break;
    *seq = 1;
    break;
  case 1:
    // One chained event covers leaving the field, the download and the return, so this callback
    // has no close, open or music steps of its own.
    Run(event, EventFieldSubprocessTransition_Create(w->system, w->field, WIFI_ZALN_OVERLAY,
                                                     &ZALN_DOWNLOAD_PROC_FUNCTIONS, w->call));
    *seq = 2;
    break;
  // Reached after the chained event has ended; freeing the call earlier would pull it from under
  // the application.
  default: {
    void *call = w->call;
    Free(call);
    w->call = nullptr;
    return TRUE;
  }
  }
  return FALSE;
}

// ---------------------------------------------------------------- online subway

GameEvent *EventWifiBSubway_Create(GameSystem *system, u32 mode, u16 *answer) {
  WifiBSubwayEventWork *w;
  GameEvent *event = NewCall(system, EventWifiBSubway_Callback, 32, &w);
  w->mode = mode;
  // The caller's pointer is kept until step 4 writes through it, so the variable must live that
  // long. Null means that no answer is wanted.
  w->answer = answer;
  return event;
}

GameEvent *EventWifiBSubway_CreateFromArgs(GameSystem *system, void *args) {
  const WifiBSubwayArgs *a = (const WifiBSubwayArgs *)args;
  return EventWifiBSubway_Create(system, a->mode, a->answer);
}

BOOL EventWifiBSubway_Callback(GameEvent *event, int *seq, void *work) {
  WifiBSubwayEventWork *w = (WifiBSubwayEventWork *)work;
  GameSystem *system = w->system;
  switch (*seq) {
  case 0:
    if (LocalCommRuns(system)) break;
    *seq = 1;
    break;
  case 1:
    ExitTransition(event, system, GSYS_GetField(system));
    *seq = 2;
    break;
  case 2:
    Run(event, CreateFieldCloseEvent(system, GSYS_GetField(system)));
    *seq = 3;
    break;
  case 3:
    // The application is given the whole work and leaves its outcome in result.
    GSYS_QueueProc(system, WIFI_BSUBWAY_OVERLAY, &WIFI_BSUBWAY_PROC_FUNCTIONS, w);
    *seq = 4;
    break;
  case 4:
    if (Busy(system)) break;
    // The result is turned round for the caller: 0 is answered as 1, and other values as 0.
    if (w->answer) *w->answer = w->result == 0 ? 1 : 0;
    *seq = 5;
    break;
  case 5:
    Run(event, EventFieldOpen_CreateHeadless(system));
    *seq = 6;
    break;
  case 6:
    EntryTransition(event, system, GSYS_GetField(system));
    *seq = 7;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
