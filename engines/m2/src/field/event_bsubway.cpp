// The battle subway's events, the scripts' creature selections and the
// world tournament's screens. Most close the field, run one application,
// open the field again and hand the application's answer on.
#include "m2/event_bsubway.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/actor_event.h"
#include "m2/actor_msg_win.h"
#include "m2/battle_proc.h"
#include "m2/btl_main.h"
#include "m2/battle_rec.h"
#include "m2/bsubway_scr.h"
#include "m2/btl_inst_event.h"
#include "m2/btl_net.h"
#include "m2/btl_setup.h"
#include "m2/event_battle.h"
#include "m2/event_wifi.h"
#include "m2/field_app_event.h"
#include "m2/field_events.h"
#include "m2/field_proc_link.h"
#include "m2/field_snd_event.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/play_time.h"
#include "m2/qms_data.h"
#include "m2/regulation.h"
#include "m2/scrcmd_musical.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/script_msg.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/subway_save.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/zaln.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// Drives the subway's, the selections' and the tournament's screens as stepped events. A creator
// allocates an event, fills its work with the screen's parameters and returns it; the callback
// chains the screen and, when that has ended, passes the answer on and frees what the work owns.
// Selections share steps 0 to 4 in CloseRunOpen, so their own ending starts at step 5. A linked
// battle is nested: an event chains a second one, which queues a process that runs the battle in a
// process manager of its own.
enum : BOOL { WAIT = 0, END = 1 };

QZ_MACHDATA PROC_FUNCTIONS BSUBWAY_COMM_BATTLE_PROC_FUNCTIONS = {BSubwayCommBattleProc_Init, BSubwayCommBattleProc_Main,
                                                                  BSubwayCommBattleProc_Exit};

namespace {

// BATTLE_PROC_WORK is the byte size requested for CommBattleProcWork, so that struct must not
// outgrow it.
enum : u32 { MSG_ARCHIVE_TEXT = 2, BATTLE_PROC_WORK = 16 };


// Steps 0-4 that every selection shares: out, close, the application, open
// headless, in. Answers true when step 4 has just been taken.
bool CloseRunOpen(GameEvent *event, int *seq, GameSystem *system, GameEvent *(*app)(GameEvent *, void *), void *w) {
  // Takes one step per call and leaves the step number alone once it is past 4.
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, FieldApp_OutTransition(system)); break;
  case 1: GameEvent_ChainNext(event, CreateFieldCloseEvent(system, GSYS_GetField(system))); break;
  // The application may queue a process on the event itself and return null, as MoveReplaceStatus
  // does.
  case 2: GameEvent_ChainNext(event, app(event, w)); break;
  case 3: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system)); break;
  case 4: GameEvent_ChainNext(event, FieldApp_InTransition(system)); break;
  default: return false;
  }
  // True for a single call, the one that moves step 4 to 5; at that moment the transition in has
  // been chained but not yet run.
  return ++*seq == 5;
}

s32 National(GameData *gd) { return VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd)); }

// ---------------------------------------------------------------- subway selection

struct SubwaySelectWork {
  // The list and status parameters sit inside the work because the application gets pointers to
  // them, and they must last until it ends. The regulation is a separate allocation that the
  // callback frees.
  GameSystem *system;
  BSubwayScrWork *scr;
  VoskListParam list;
  VStatusParam status;
  Regulation *regulation;
};

GameEvent *SubwayList(GameEvent *, void *work) {
  SubwaySelectWork *w = (SubwaySelectWork *)work;
  return EventVoskList_Create(w->system, GSYS_GetField(w->system), &w->list, &w->status);
}

BOOL EventBSubwayVoskSelect_Callback(GameEvent *event, int *seq, void *work) {
  SubwaySelectWork *w = (SubwaySelectWork *)work;
  if (*seq < 5) {
    // The answer is copied as soon as step 4 is taken, so the script's work is filled before the
    // field has faded in.
    if (CloseRunOpen(event, seq, w->system, SubwayList, w)) {
      // The copy below takes as many bytes as the destination holds, so the source must be at
      // least that large.
      static_assert(sizeof w->scr->listChosen <= sizeof w->list.entryOrder, "the subway's chosen members");
      std::memcpy(w->scr->listChosen, w->list.entryOrder, sizeof w->scr->listChosen);
      // The script sees the list's position as its end code and the list's result as its cancel
      // value, both cut to 16 bits.
      w->scr->listEndCode = (u16)w->list.position;
      w->scr->listCancel = (u16)w->list.result;
      // The list read this regulation through its parameters, so it can only go now that the
      // application has closed.
      if (w->regulation) QJL_HeapFree(w->regulation);
      w->regulation = nullptr;
    }
    return WAIT;
  }
  return END;
}

// ---------------------------------------------------------------- linked subway battle

struct CommBattleProcEventWork {
  // The process receives a pointer to param, so the block stays in the event's work for as long as
  // the process runs.
  GameSystem *system;
  BSubwayCommBattleParam param;
};

// Queues the process once, then checks on each call until the system has no process left to run.
BOOL EventBSubwayCommBattleProc_Callback(GameEvent *, int *seq, void *work) {
  CommBattleProcEventWork *w = (CommBattleProcEventWork *)work;
  if (*seq == 0) {
    GSYS_QueueProc(w->system, -1, &BSUBWAY_COMM_BATTLE_PROC_FUNCTIONS, &w->param);
    *seq = 1;
    return WAIT;
  }
  return FieldApp_ProcIdle(w->system) ? END : WAIT;
}

struct CommBattleProcWork {
  QJL_ProcMgr *mgr;
};

// ---------------------------------------------------------------- balloons

BOOL EventBSubwayMsg_Callback(GameEvent *, int *seq, void *work, bool trainer) {
  // Steps: 0 prints the text, 1 waits for a key, 2 waits for the window to close. The trainer's
  // and the leader's balloons differ in small ways along the path.
  BSubwayMsgWork *w = (BSubwayMsgWork *)work;
  switch (*seq) {
  case 0:
    // The trainer's balloon moves on at any answer other than 0, the leader's only at exactly 1.
    if (trainer ? MsgBGPrinter_TalkWinMain(w->talk) == 0 : MsgBGPrinter_TalkWinMain(w->talk) != 1) return WAIT;
    *seq = 1;
    // The leader's balloon looks at the keys from the next call on; the trainer's falls through
    // and can take a key press in this same call.
    if (!trainer) return WAIT;
    [[fallthrough]];
  case 1:
    if (trainer) MsgBGPrinter_TalkWinDrawCursor(w->talk);
    // A or B, newly pressed, closes the balloon; until then the trainer's cursor is drawn again on
    // each call.
    if (!(GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B))) return WAIT;
    if (trainer) QJL_SndSEPlay(BSUBWAY_SE_NEXT);
    // This only starts the closing; the next step waits for its end.
    MsgBGPrinter_DeleteTalkWin(w->talk);
    *seq = 2;
    return WAIT;
  default:
    if (!MsgBGPrinter_WaitTalkWinClose(w->talk)) return WAIT;
    // The window was created with this string, so the string is freed only after the window has
    // closed.
    QJL_StrBufFree(w->text);
    w->text = nullptr;
    return END;
  }
}

// An event callback has no room for an extra argument, so two thin functions fix the trainer
// switch.
BOOL EventBSubwayTrainerMsg_Callback(GameEvent *event, int *seq, void *work) {
  return EventBSubwayMsg_Callback(event, seq, work, true);
}
BOOL EventBSubwayLeaderMsg_Callback(GameEvent *event, int *seq, void *work) {
  return EventBSubwayMsg_Callback(event, seq, work, false);
}

// Makes the event and its work for both balloons. The creators still have to add the text and the
// window before the event runs, since step 0 uses the window at once.
BSubwayMsgWork *NewMsg(GameSystem *system, GameEvent **event, GameEventFunc callback, u32 actorId) {
  *event = GameEvent_Create(system, nullptr, callback, sizeof(BSubwayMsgWork));
  BSubwayMsgWork *w = (BSubwayMsgWork *)GameEvent_GetData(*event);
  // Also sets the position to the origin, which is what remains if the field or the actor is not
  // found.
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->actorId = actorId;
  Field *field = GSYS_GetField(system);
  if (FieldActor *actor = field ? FindFieldActor(Field_GetActorSystem(field), actorId) : nullptr)
    CopyActorWPos(actor, &w->pos);
  return w;
}

// Balloons below their speaker use the second window slot.
u32 BalloonSlot(u32 side) { return side == 2 || side == 4 ? 1 : 0; }

// The bytes are copied into a local first, so the source needs no particular alignment. The string
// returned belongs to the caller.
QJL_StrBuf *Sentence(const u8 *bytes) {
  QMSData sentence;
  std::memcpy(&sentence, bytes, sizeof sentence);
  return QMSData_ToString(&sentence, BSUBWAY_EVENT_HEAP);
}

// ---------------------------------------------------------------- creature selections

enum SelectKind : u32 { SELECT_PLAIN, SELECT_TUTOR, SELECT_MUSICAL };

// The list and status are owned here and freed at the end; result and position point into the
// requester's memory and are only written to.
struct SelectWork {
  GameSystem *system;
  VoskListParam *list;
  VStatusParam *status;
  u16 *result;
  u16 *position;
};

GameEvent *SelectList(GameEvent *, void *work) {
  SelectWork *w = (SelectWork *)work;
  return EventVoskList_Create(w->system, GSYS_GetField(w->system), w->list, w->status);
}

// Request is read as a different record for each kind, so kind and record must match; the three
// public creators pair them.
GameEvent *NewSelect(GameSystem *system, SelectKind kind, void *request) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventVoskSelect_Callback, sizeof(SelectWork));
  SelectWork *w = (SelectWork *)GameEvent_GetData(event);
  // Leaves status null for the kinds that set none, which the callback tests before freeing it.
  std::memset(w, 0, sizeof *w);
  w->system = system;
  GameData *gd = GSYS_GetGameData(system);
  VoskParty *party = GameData_GetParty(gd);
  switch (kind) {
  case SELECT_PLAIN: {
    const VoskSelectRecord *r = (const VoskSelectRecord *)request;
    w->result = r->first;
    w->position = r->second;
    w->list = VoskListParam_Create(gd, r->kind, party, VOSK_SELECT_HEAP);
    break;
  }
  case SELECT_TUTOR: {
    const MoveTutorSelectRecord *r = (const MoveTutorSelectRecord *)request;
    w->result = r->result;
    w->position = r->slot;
    w->list = VoskListParam_Create(gd, VOSK_LIST_MODE_TUTOR, party, VOSK_SELECT_HEAP);
    // The tutor's mask is cut to 8 bits and the move to 16 to fit the list's fields.
    w->list->learnMask = (u8)r->mask;
    w->list->move = (u16)r->move;
    break;
  }
  case SELECT_MUSICAL: {
    const MusicalVoskSelectArgs *r = (const MusicalVoskSelectArgs *)request;
    w->result = r->first;
    w->position = r->second;
    w->list = VoskListParam_Create(gd, VOSK_LIST_MODE_MUSICAL, party, VOSK_SELECT_HEAP);
    // Only the musical's selection gets a status block.
    w->status = (VStatusParam *)QJL_HeapAlloc(VOSK_SELECT_HEAP, sizeof(VStatusParam), TRUE);
    InitSummaryParam(w->status, party, gd, 1, VoskParty_GetVskCount(party), 0, National(gd));
    break;
  }
  }
  return event;
}

struct MoveReplaceWork {
  GameSystem *system;
  VStatusParam *status;
  u16 *result;
  u16 *slot;
};

// The status screen is queued on the event directly, so there is no sub-event to return.
GameEvent *MoveReplaceStatus(GameEvent *event, void *work) {
  MoveReplaceWork *w = (MoveReplaceWork *)work;
  GSYS_QueueProcAsEvent(event, VSTATUS_OVERLAY, &VSTATUS_PROC_FUNCTIONS, w->status);
  return nullptr;
}

// ---------------------------------------------------------------- tournament

struct ZalnSelectWork {
  // Holds both parameter blocks by value, so nothing has to be freed when the event ends; the
  // tournament system is only borrowed.
  GameSystem *system;
  ZalnSystem *zaln;
  VoskListParam list;
  VStatusParam status;
};

GameEvent *ZalnList(GameEvent *, void *work) {
  ZalnSelectWork *w = (ZalnSelectWork *)work;
  return EventVoskList_Create(w->system, GSYS_GetField(w->system), &w->list, &w->status);
}

// The pick is read in step 5, once the field is open and faded in; the subway's selection reads
// its answer one call earlier.
BOOL EventZalnVoskSelect_Callback(GameEvent *event, int *seq, void *work) {
  ZalnSelectWork *w = (ZalnSelectWork *)work;
  if (*seq < 5) {
    CloseRunOpen(event, seq, w->system, ZalnList, w);
    return WAIT;
  }
  ZalnMakeMatch_ReadPick(w->zaln, &w->list);
  return END;
}

// The parameter belongs to the event once it is handed over: each callback that uses this work
// frees it after its screen.
struct ZalnAppWork {
  GameSystem *system;
  void *param;
};

BOOL EventZalnList_Callback(GameEvent *event, int *seq, void *work) {
  ZalnAppWork *w = (ZalnAppWork *)work;
  GameSystem *system = w->system;
  if (*seq == 0) {
    // Turned down while the list is open and brought back to full in the second step, so the event
    // must run to its end or the sound stays low.
    QJL_SndPlayerSetVolume(ZALN_LIST_SOUND_PLAYER, ZALN_LIST_VOLUME_LOW);
    Field *field = GSYS_GetField(system);
    // The setup itself says whether the screen opens with the transition or by a plain call; the
    // process and its parameter are the same.
    GameEvent_ChainNext(event, ((ZalnSetup *)w->param)->useTransition
                     ? EventFieldSubprocessTransition_Create(system, field, ZALN_LIST_OVERLAY,
                                                             &ZALN_LIST_PROC_FUNCTIONS, w->param)
                     : EventFieldSubprocessCall_Create(system, field, ZALN_LIST_OVERLAY, &ZALN_LIST_PROC_FUNCTIONS,
                                                       w->param));
    *seq = 1;
    return WAIT;
  }
  // The screen worked on this block until it ended, so the release waits for the second call.
  ZalnSetup_Free(w->param);
  QJL_SndPlayerSetVolume(ZALN_LIST_SOUND_PLAYER, ZALN_LIST_VOLUME_FULL);
  return END;
}

// The setup is made in step 0 and released in step 1; it stays null if none could be made.
struct ZalnBattleWork {
  GameSystem *system;
  ZalnSystem *zaln;
  BtlSetup *setup;
};

BOOL EventZalnBattle_Callback(GameEvent *event, int *seq, void *work) {
  ZalnBattleWork *w = (ZalnBattleWork *)work;
  if (*seq == 0) {
    // A null setup chains no battle, and the next call simply ends the event.
    w->setup = ZalnBattle_SetupBattle(w->zaln, w->system);
    if (w->setup) GameEvent_ChainNext(event, EventZalnBattleCall_Create(w->system, GSYS_GetField(w->system), w->setup));
    *seq = 1;
    return WAIT;
  }
  if (w->setup) {
    // The result is taken from the setup before it is freed. This works because
    // EventZalnBattleCall_Create sets keepSetup, which stops the battle event from freeing it
    // first.
    ZalnBattle_EndBattle(w->zaln, GSYS_GetGameData(w->system), w->setup);
    ZalnBattle_FreeBattle(w->zaln, w->setup);
  }
  return END;
}

// Shared by the record and download screens, which differ only in their process table and in the
// function that frees the parameter.
BOOL ZalnRecordApp(GameEvent *event, int *seq, void *work, void (*release)(void *), const PROC_FUNCTIONS *funcs) {
  ZalnAppWork *w = (ZalnAppWork *)work;
  if (*seq == 0) {
    GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->system, GSYS_GetField(w->system), ZALN_RECORD_OVERLAY, funcs,
                                                       w->param));
    *seq = 1;
    return WAIT;
  }
  // Runs on the second call, when the screen no longer reads the parameter.
  release(w->param);
  return END;
}

BOOL EventZalnWinRecord_Callback(GameEvent *event, int *seq, void *work) {
  return ZalnRecordApp(event, seq, work, ZalnSetup_FreeWinRecordParam, &WIN_RECORD_PROC_FUNCTIONS);
}
BOOL EventZalnDownload_Callback(GameEvent *event, int *seq, void *work) {
  return ZalnRecordApp(event, seq, work, ZalnSetup_FreeDownloadParam, &T_DOWNLOAD_PROC_FUNCTIONS);
}

// Takes over param: the callback given here must be one that frees it, as those of the list, win
// record and download do.
GameEvent *NewApp(GameSystem *system, GameEventFunc callback, void *param) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, sizeof(ZalnAppWork));
  ZalnAppWork *w = (ZalnAppWork *)GameEvent_GetData(event);
  w->system = system;
  w->param = param;
  return event;
}

} // namespace

// None of these pointers is freed by the event: the setup and the extra buffer stay with the
// subway's script work.
struct BSubwayCommBattleWork {
  GameSystem *system;
  BtlSetup *setup;
  void *extra;
};

// Follows the shared battle event's order but never looks at the result: the field opens again
// after a win, a defeat or a lost link, and judging the battle is left to the caller.
BOOL EventBSubwayCommBattle_Callback(GameEvent *event, int *seq, void *work) {
  BSubwayCommBattleWork *w = (BSubwayCommBattleWork *)work;
  GameSystem *system = w->system;
  // Read anew on each call, since the field is closed in step 3 and opened in step 6.
  Field *field = GSYS_GetField(system);
  switch (*seq) {
  case 0: GameEvent_ChainNext(event, CallEventPrepareResidentActorsForZoneChange(system, field)); break;
  case 1: GameEvent_ChainNext(event, EventBattleBGMPlay_Create(system, w->setup->battleBgm)); break;
  case 2:
    // Uses up the encounter spot before the cut-in starts; without a field both calls get null.
    EffectEncount_ConsumeSpot(field ? Field_GetEncountSystem(field) : nullptr);
    EncEff_StartEvent(field ? Field_GetEncEff(field) : nullptr, event, BSUBWAY_COMM_ENCEFF);
    break;
  case 3: GameEvent_ChainNext(event, CreateFieldCloseEvent(system, field)); break;
  case 4: GameEvent_ChainNext(event, EventBSubwayCommBattleProc_Create(system, w->setup, w->extra)); break;
  // Starts the return to the earlier music, and step 7 waits for it, so the field opens during the
  // fade.
  case 5: GameEvent_ChainNext(event, EventBGMFadePop_Create(system)); break;
  case 6: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(system)); break;
  case 7: GameEvent_ChainNext(event, EventBGMFadeWait_Create(system)); break;
  case 8: GameEvent_ChainNext(event, FieldApp_InTransition(system)); break;
  default: return END;
  }
  ++*seq;
  return WAIT;
}

// Clears the whole block first, so fields such as startPage and learnMove must be set after this
// call. Page, count and position are cut to 8 bits.
void InitSummaryParam(VStatusParam *status, void *party, GameData *gd, u32 page, u32 count, u32 pos, s32 national) {
  std::memset(status, 0, sizeof *status);
  status->source = party;
  status->gameData = gd;
  status->sourceKind = VSTATUS_SOURCE_PARTY;
  status->mode = (u8)page;
  status->count = (u8)count;
  status->index = (u8)pos;
  status->nationalDud = (u32)national;
}

// ---------------------------------------------------------------- subway

GameEvent *EventBSubwayVoskSelect_Create(BSubwayScrWork *work, GameSystem *system, u32 ownParty) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBSubwayVoskSelect_Callback, sizeof(SubwaySelectWork));
  SubwaySelectWork *w = (SubwaySelectWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->scr = work;
  // The script's own copy of the party is used only if it is asked for and exists; otherwise the
  // player's party is shown.
  VoskParty *party = ownParty && work->partyCopy ? work->partyCopy : GameData_GetParty(gd);
  // Mode 1 or 6 gives regulation 21 and battle kind 1; modes 2, 3, 7 and 8 give 22 and 2; any
  // other mode keeps 20 and 0.
  u32 regulation = 20, kind = 0;
  switch (work->mode) {
  case 1: case 6: regulation = 21; kind = 1; break;
  case 2: case 3: case 7: case 8: regulation = 22; kind = 2; break;
  default: break;
  }
  // Prepares the list as a whole, so the regulation and battle kind are written after it.
  VoskListParam_Setup(&w->list, gd, BSUBWAY_LIST_MODE, party);
  // Kept in the work as well as in the list, because the callback frees it through the work.
  w->regulation = VoskRegulation_LoadNew(regulation, BSUBWAY_EVENT_HEAP);
  w->list.regulation = w->regulation;
  w->list.battleKind = kind;
  InitSummaryParam(&w->status, party, gd, 0, VoskParty_GetVskCount(party), 0, National(gd));
  return event;
}

GameEvent *EventBSubwayBattle_Create(BSubwayScrWork *work, GameSystem *system, Field *field) {
  BattleRec_Init(BSUBWAY_EVENT_HEAP);
  // The last battle's setup was kept alive for the script; it is freed here, just before its
  // pointer is replaced.
  if (work->setup) BtlSetup_Free(work->setup);
  work->setup = BsubwayScr_CreateBtlSetup(work, system);
  // The caller must be ready for null: no event is made when the setup could not be built.
  if (!work->setup) return nullptr;
  // Modes 3 and 8 are the linked battles; all others take the ordinary subway call.
  if (work->mode == 3 || work->mode == 8) return EventBSubwayCommBattle_CreateFromScrWork(work, system, field);
  return EventBSubwayBattleCall_Create(system, field, work->setup);
}

GameEvent *EventBSubwayCommBattle_CreateFromScrWork(BSubwayScrWork *work, GameSystem *system, Field *field) {
  return EventBSubwayCommBattle_Create(system, field, work->setup, work->sendBuffer);
}

// The field argument is not used, because the callback asks the system for the current field on
// each call.
GameEvent *EventBSubwayCommBattle_Create(GameSystem *system, Field *, BtlSetup *setup, void *extra) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBSubwayCommBattle_Callback, sizeof(BSubwayCommBattleWork));
  BSubwayCommBattleWork *w = (BSubwayCommBattleWork *)GameEvent_GetData(event);
  w->system = system;
  w->setup = setup;
  w->extra = extra;
  return event;
}

GameEvent *EventBSubwayCommBattleProc_Create(GameSystem *system, BtlSetup *setup, void *extra) {
  GameEvent *event =
      GameEvent_Create(system, nullptr, EventBSubwayCommBattleProc_Callback, sizeof(CommBattleProcEventWork));
  CommBattleProcEventWork *w = (CommBattleProcEventWork *)GameEvent_GetData(event);
  w->system = system;
  // Stored in the event's work, not on the stack, as the process reads it long after this function
  // has returned.
  w->param = {GSYS_GetGameData(system), setup, extra};
  return event;
}

// Sets up in layers: the heap, then the process work on it, then the manager.
// BSubwayCommBattleProc_Exit takes them down in reverse.
int BSubwayCommBattleProc_Init(QJL_Proc *proc, int *, void *, void *) {
  QJL_HeapCreateChild(1, BATTLE_PROC_HEAP, BATTLE_PROC_HEAP_SIZE);
  CommBattleProcWork *w = (CommBattleProcWork *)QJL_ProcInitSubsystem(proc, BATTLE_PROC_WORK, BATTLE_PROC_HEAP);
  w->mgr = QJL_ProcMgrCreate(BATTLE_PROC_HEAP);
  return 1;
}

int BSubwayCommBattleProc_Main(QJL_Proc *, int *seq, void *param, void *work) {
  BSubwayCommBattleParam *p = (BSubwayCommBattleParam *)param;
  CommBattleProcWork *w = (CommBattleProcWork *)work;
  // The manager is updated on each call, before the step is looked at, so step 3 sees the state
  // after this call's update.
  const bool running = QJL_ProcMgrUpdate(w->mgr) == 1;
  switch (*seq) {
  case 0:
    // The overlay comes first and the command table second; step 4 undoes them the other way
    // round.
    QJL_OvlLoad(BATTLE_COMM_OVERLAY);
    NetCommand_AddTable(BATTLE_NET_TABLE, BTL_NET_COMMANDS, BATTLE_NET_COMMAND_COUNT, nullptr);
    // Both sides signal this timing, and step 1 holds the battle back until it has been received.
    QJL_NetSendTiming(NetHandle_GetOwn(), BATTLE_TIMING_START);
    *seq = 1;
    break;
  case 1:
    // A link lost before both sides are ready skips the battle.
    if (QJL_NetErrCheck()) *seq = 4;
    else if (QJL_NetIsTimingRecv(NetHandle_GetOwn(), BATTLE_TIMING_START)) *seq = 2;
    break;
  case 2:
    // The battle is queued after this call's update, so the next call's update can start it before
    // step 3 asks whether it is still running.
    QJL_ProcMgrQueueProc(w->mgr, -1, &BATTLE_PROC_FUNCTIONS, p->setup);
    *seq = 3;
    break;
  case 3:
    if (!running) *seq = 4;
    break;
  case 4:
    // Reached after the battle and after a link error alike. Both the table and the overlay were
    // set up in step 0, so the clean-up fits either path.
    NetCommand_RemoveTable(BATTLE_NET_TABLE);
    QJL_OvlUnload(BATTLE_COMM_OVERLAY);
    *seq = 5;
    break;
  // The process reports its end one call after the clean-up.
  default: return 1;
  }
  return 0;
}

// The heap goes last because the manager and the process work both live on it.
int BSubwayCommBattleProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  CommBattleProcWork *w = (CommBattleProcWork *)work;
  QJL_ProcMgrFree(w->mgr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(BATTLE_PROC_HEAP);
  return 1;
}

GameEvent *EventBSubwayTrainerMsg_Create(BSubwayScrWork *work, GameSystem *system, u32 index, u32 actorId, u32 kind) {
  GameEvent *event;
  BSubwayMsgWork *w = NewMsg(system, &event, EventBSubwayTrainerMsg_Callback, actorId);
  // Two opponents at most: an index of 2 or more falls back to the first.
  const BtlInstTrainer *record = &work->opponents[index < 2 ? index : 0];
  // With this marker in the first value, the second is the number of a stored message; otherwise
  // the whole entry is a composed sentence.
  if (record->sentences[0][0] == BSUBWAY_SENTENCE_NONE) {
    // A number outside the file's messages shows message 0.
    const u32 id = record->sentences[0][1] < BSUBWAY_MSG_COUNT ? record->sentences[0][1] : 0;
    // Made before the file is loaded, so a failed load still leaves a string, if an empty one, for
    // the window and for the callback to free.
    w->text = QJL_StrBufCreate(BSUBWAY_MSG_CHARS, BSUBWAY_EVENT_HEAP);
    if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE_TEXT, BSUBWAY_MSG_FILE, BSUBWAY_EVENT_HEAP)) {
      QJL_MsgDataLoadStrbuf(msg, id, w->text);
      QJL_MsgDataFree(msg);
    }
  } else {
    w->text = Sentence((const u8 *)record->sentences[0]);
  }
  Field *field = GSYS_GetField(system);
  VEC_Vec offset{0, 0, 0};
  // Moves the balloon away from the speaker: the offset depends on the kind and the camera and is
  // added to the actor's position below.
  ActorMsgWin_GetBalloonOffset(&w->pos, &offset, nullptr, field ? Field_GetCameraSystem(field) : nullptr, kind);
  w->pos.x += offset.x;
  w->pos.y += offset.y;
  w->pos.z += offset.z;
  u32 tail = 0;
  ActorMsgWin_GetBalloonTailParams(kind, nullptr, &tail);
  // Comes after the text and the position are final, as both are handed to the window here.
  w->talk = ActorMsgWin_CheckAndCreate(field ? Field_GetMsgBGSys(field) : nullptr, BalloonSlot(kind), &w->pos, w->text,
                                       0, tail);
  return event;
}

GameEvent *EventBSubwayLeaderMsg_Create(GameSystem *system, u32 index, u32 actorId) {
  GameEvent *event;
  BSubwayMsgWork *w = NewMsg(system, &event, EventBSubwayLeaderMsg_Callback, actorId);
  GameData *gd = GSYS_GetGameData(system);
  Field *field = GSYS_GetField(system);
  FieldActor *player = field ? FindFieldActor(Field_GetActorSystem(field), PLAYER_ACTOR_ID) : nullptr;
  // The side follows from where the player stands relative to the speaker, whereas the trainer's
  // balloon is told its side through kind.
  const u32 side = ActorMsgWin_CalcWinPosAuto(player, &w->pos);
  const u8 *leaders =
      (const u8 *)BSubwayWifiData_AllocLeaders((const BSubwayWifiData *)GameData_GetBSubwayWifiData(gd),
                                               BSUBWAY_EVENT_HEAP);
  // Byte offset of the sentence inside the chosen leader's entry. Index 2 gives 2 *
  // BSUBWAY_LEADER_SIZE + BSUBWAY_LEADER_SENTENCE_AT; an index past the last leader uses entry 0.
  const u32 at = (index < BSUBWAY_WIFI_LEADERS ? index : 0) * BSUBWAY_LEADER_SIZE + BSUBWAY_LEADER_SENTENCE_AT;
  // Without leader data an empty string takes the sentence's place, so the window and the final
  // free still have one.
  w->text = leaders ? Sentence(leaders + at) : QJL_StrBufCreate(BSUBWAY_MSG_CHARS, BSUBWAY_EVENT_HEAP);
  // The sentence is a string of its own by now, so the block of leaders can be freed.
  if (leaders) QJL_HeapFree((void *)leaders);
  w->talk = ActorMsgWin_CheckAndCreate(field ? Field_GetMsgBGSys(field) : nullptr, BalloonSlot(side), &w->pos, w->text,
                                       0, 0);
  return event;
}

BOOL EventBSubwayRecords_Callback(GameEvent *event, int *seq, void *work) {
  // Known only inside this function, so EventBSubwayRecords_Create works out the size by hand;
  // system must stay the first member, as that creator writes it to the start of the memory.
  struct Work {
    GameSystem *system;
    BSubwayRecordsParam param;
  } *w = (Work *)work;
  if (*seq == 0) {
    GameData *gd = GSYS_GetGameData(w->system);
    const BSubwayWifiData *wifi = (const BSubwayWifiData *)GameData_GetBSubwayWifiData(gd);
    // Filled when the event first runs, not when it is made, so the screen shows the rank and room
    // stored at that time.
    w->param = {gd, (u16)BSubwayWifiData_GetLeaderRank(wifi), (u16)BSubwayWifiData_GetLeaderRoom(wifi)};
    GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->system, GSYS_GetField(w->system), BSUBWAY_RECORDS_OVERLAY,
                                                       &BSUBWAY_RECORDS_PROC_FUNCTIONS, &w->param));
    *seq = 1;
    return WAIT;
  }
  return END;
}

GameEvent *EventBSubwayRecords_Create(GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBSubwayRecords_Callback,
                                      sizeof(GameSystem *) + sizeof(BSubwayRecordsParam) + 8);
  // The 8 spare bytes leave room for padding between the members. A member added to the callback's
  // struct has to be added to this sum and to the one above.
  std::memset(GameEvent_GetData(event), 0, sizeof(GameSystem *) + sizeof(BSubwayRecordsParam) + 8);
  *(GameSystem **)GameEvent_GetData(event) = system;
  return event;
}

// ---------------------------------------------------------------- selections

BOOL EventVoskSelect_Callback(GameEvent *event, int *seq, void *work) {
  SelectWork *w = (SelectWork *)work;
  if (*seq < 5) {
    CloseRunOpen(event, seq, w->system, SelectList, w);
    return WAIT;
  }
  // The list's position is a party slot, or a value from VOSK_SELECT_NONE upwards when nobody was
  // picked.
  const u32 chosen = w->list->position;
  const bool none = chosen >= VOSK_SELECT_NONE;
  // Slot 3 gives result 1 and position 3; no pick gives 0 and 0. Position 0 also means the first
  // slot, so the requester must check the result first. Either pointer may be null.
  if (w->result) *w->result = none ? 0 : 1;
  if (w->position) *w->position = none ? 0 : (u16)chosen;
  QJL_HeapFree(w->list);
  // Set for the musical's selection only.
  if (w->status) QJL_HeapFree(w->status);
  w->list = nullptr;
  w->status = nullptr;
  return END;
}

GameEvent *EventVoskSelect_Create(GameSystem *system, void *request) { return NewSelect(system, SELECT_PLAIN, request); }
GameEvent *EventMoveTutorVoskSelect_Create(GameSystem *system, void *request) {
  return NewSelect(system, SELECT_TUTOR, request);
}
GameEvent *EventMusicalVoskSelect_Create(GameSystem *system, void *request) {
  return NewSelect(system, SELECT_MUSICAL, request);
}

// Uses the shared steps with the status screen in place of the list, then answers which move is to
// be forgotten.
BOOL EventVoskMoveReplace_Callback(GameEvent *event, int *seq, void *work) {
  MoveReplaceWork *w = (MoveReplaceWork *)work;
  if (*seq < 5) {
    CloseRunOpen(event, seq, w->system, MoveReplaceStatus, w);
    return WAIT;
  }
  // Anything other than an explicit choice counts as cancelled.
  const bool cancelled = w->status->result != VSTATUS_RESULT_CHOSEN;
  if (w->result) *w->result = cancelled ? 0 : 1;
  // Cancelling writes slot 0, which is also a valid choice, so only the result tells them apart.
  if (w->slot) *w->slot = cancelled ? 0 : w->status->forgetSlot;
  QJL_HeapFree(w->status);
  w->status = nullptr;
  return END;
}

GameEvent *EventVoskMoveReplace_Create(GameSystem *system, void *request) {
  const VoskMoveReplaceRecord *r = (const VoskMoveReplaceRecord *)request;
  GameEvent *event = GameEvent_Create(system, nullptr, EventVoskMoveReplace_Callback, sizeof(MoveReplaceWork));
  MoveReplaceWork *w = (MoveReplaceWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  GameData *gd = GSYS_GetGameData(system);
  VoskParty *party = GameData_GetParty(gd);
  w->system = system;
  w->result = r->first;
  w->slot = r->second;
  w->status = (VStatusParam *)QJL_HeapAlloc(VOSK_SELECT_HEAP, sizeof(VStatusParam), TRUE);
  // The record's value is the party position shown first. Mode 3 is used when noMove is exactly 1,
  // mode 2 otherwise.
  InitSummaryParam(w->status, party, gd, r->noMove == 1 ? 3 : 2, VoskParty_GetVskCount(party), r->value,
                   National(gd));
  // Must follow InitSummaryParam, which clears the whole block.
  w->status->startPage = VSTATUS_PAGE_SKILL;
  w->status->learnMove = r->move;
  return event;
}

// ---------------------------------------------------------------- tournament

GameEvent *EventZalnVoskSelect_Create(GameSystem *system, void *zaln) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventZalnVoskSelect_Callback, sizeof(ZalnSelectWork));
  ZalnSelectWork *w = (ZalnSelectWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->zaln = (ZalnSystem *)zaln;
  // The tournament system fills both blocks according to its own state, so it has to be ready
  // before this event is made.
  ZalnMakeMatch_SetupVoskList(w->zaln, gd, &w->list);
  ZalnMakeMatch_SetupVStatus(w->zaln, gd, &w->status);
  return event;
}

GameEvent *EventZalnList_Create(GameSystem *system, void *setup) { return NewApp(system, EventZalnList_Callback, setup); }

// Only stores the tournament; the setup is built when the event first runs, so changes made until
// then still count.
GameEvent *EventZalnBattle_Create(GameSystem *system, void *zaln) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventZalnBattle_Callback, sizeof(ZalnBattleWork));
  ZalnBattleWork *w = (ZalnBattleWork *)GameEvent_GetData(event);
  w->system = system;
  w->zaln = (ZalnSystem *)zaln;
  w->setup = nullptr;
  return event;
}

GameEvent *EventZalnWinRecord_Create(GameSystem *system, void *param) {
  return NewApp(system, EventZalnWinRecord_Callback, param);
}
GameEvent *EventZalnDownload_Create(GameSystem *system, void *param) {
  return NewApp(system, EventZalnDownload_Callback, param);
}

// The tournament's screens as its script commands start them: each event
// lives in the tournament's overlay.
GameEvent *ZalnScreen_CreateTrainerList(GameSystem *gameSystem, void *setup) {
  // Creation itself is delegated, so EventZalnList_Create is called by way of the overlay's event
  // and not here. The setup must therefore stay valid until then.
  return GameEvent_CreateOverlayDelegate(gameSystem, ZALN_OVL_SCREENS, EventZalnList_Create, setup);
}
GameEvent *ZalnScreen_CreateVoskSelect(GameSystem *gameSystem, ZalnSystem *system) {
  return GameEvent_CreateOverlayDelegate(gameSystem, ZALN_OVL_SCREENS, EventZalnVoskSelect_Create, system);
}
GameEvent *ZalnScreen_CreateDownloads(GameSystem *gameSystem, void *param) {
  return GameEvent_CreateOverlayDelegate(gameSystem, ZALN_OVL_SCREENS, EventZalnDownload_Create, param);
}
GameEvent *ZalnScreen_CreateWinRecord(GameSystem *gameSystem, void *param) {
  return GameEvent_CreateOverlayDelegate(gameSystem, ZALN_OVL_SCREENS, EventZalnWinRecord_Create, param);
}
GameEvent *ZalnScreen_CreateBattle(GameSystem *gameSystem, ZalnSystem *system) {
  return GameEvent_CreateOverlayDelegate(gameSystem, ZALN_OVL_SCREENS, EventZalnBattle_Create, system);
}

// The world tournament download's event lives in the online events' overlay.
static GameEvent *EventZalnWifi_CreateFromArg(GameSystem *system, void *) { return EventZalnWifi_Create(system); }
GameEvent *ZalnScreen_CreateOnlineDownload(GameSystem *gameSystem) {
  // The delegate passes one argument to the creator, but this event needs none; the small adapter
  // above drops the null.
  return GameEvent_CreateOverlayDelegate(gameSystem, ZALN_OVL_DOWNLOAD, EventZalnWifi_CreateFromArg, nullptr);
}

} // namespace QZ_NS
