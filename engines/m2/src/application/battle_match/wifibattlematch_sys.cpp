// The battle match system: a chain of child processes, each with its own
// parameter record built from the system's work before it starts and read
// back when it has ended; the finish decides the next step.
#include "m2/wifibattlematch_sys.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/host_services.h"

#include "m2/app_params.h"
#include "m2/assert.h"
#include "m2/battle_box.h"
#include "m2/battle_proc.h"
#include "m2/btl_main.h"
#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/ovl.h"
#include "m2/qhttp_rap.h"
#include "m2/regulation.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Carries one battle match session from start to end. Init sets up a private heap, the shared work
// and the chain, Main moves the chain on by one state per call, and Exit releases everything. For
// the current step the chain takes a table row, calls its create, runs the child process on the
// record it gave, then calls its finish to pick what follows. Parameter records are short-lived,
// so mode, teams, relogin, startType and summary live in the work, where a later step's create
// finds them. Unless a finish sets another step or ends the chain, the same step runs again.
enum : u32 {
  LOGIN_KIND_CUP = 36,
  LOGIN_KIND_RANDOM = 52,
  LOGOUT_MESSAGE_END = 18,
  // CreateChampionshipParam derives these from the step that ran before the menu; the value for a
  // login also covers a logout.
  ENTRY_FIRST = 0,
  ENTRY_AFTER_LOGIN = 1,
  ENTRY_AFTER_BATTLE = 4,
  ENTRY_AFTER_RESULT = 5,
  ENTRY_AFTER_REPLAY = 6,
};

// The login fills the online service record with its token.
static_assert(sizeof(ServiceTokenResult) <= WBM_SERVICE_SIZE, "the online service record holds the token");

// No overlays in this build: the rows carry none.
QZ_MACHDATA static WifiBattleMatchSysStep sWifiBattleMatchSysSteps[WBM_STEPS] = {
    {-1, &BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS, WifiBattleMatchSys_CreateChampionshipParam,
     WifiBattleMatchSys_FinishChampionship},
    {-1, &WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS, WifiBattleMatchSys_CreateNetParam, WifiBattleMatchSys_FinishNet},
    {-1, &WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS, WifiBattleMatchSys_CreateListParam, WifiBattleMatchSys_FinishList},
    {-1, &WIFIBATTLEMATCH_BATTLE_PROC_FUNCTIONS, WifiBattleMatchSys_CreateBattleParam,
     WifiBattleMatchSys_FinishBattle},
    {-1, &WIFILOGIN_PROC_FUNCTIONS, WifiBattleMatchSys_CreateLoginParam, WifiBattleMatchSys_FinishLogin},
    {-1, &WIFIBATTLEMATCH_EXCHANGE_PROC_FUNCTIONS, WifiBattleMatchSys_CreateExchangeParam,
     WifiBattleMatchSys_FinishExchange},
    {-1, &BtlRecSelProcFunctions, WifiBattleMatchSys_CreateResultParam, WifiBattleMatchSys_FinishResult},
    {-1, &WIFILOGOUT_PROC_FUNCTIONS, WifiBattleMatchSys_CreateLogoutParam, WifiBattleMatchSys_FinishLogout},
    {-1, &BATTLE_PROC_FUNCTIONS, WifiBattleMatchSys_CreateReplayParam, WifiBattleMatchSys_FinishReplay},
};

QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_PROC_FUNCTIONS = {WifiBattleMatchSys_Init, WifiBattleMatchSys_Main,
                                                             WifiBattleMatchSys_Exit};

// Starts the menu track if another one is playing, so moving between menu steps doesn't restart
// the music.
static void PlayMenuMusic() {
  if (QJL_SndBGMGetID() != WBM_MUSIC_MENU) QJL_SndBGMPlay(WBM_MUSIC_MENU, 0xFFFF);
}

// Takes the record from the chain's heap; the matching finish gives it back with QJL_HeapFree. The
// creates set just the fields they need and rely on TRUE for the rest being zero, as with
// loadedRegulation in the list record.
static void *NewParam(WifiBattleMatchSysChain *chain, u32 size) {
  return QJL_HeapAlloc((HeapID)chain->heap, size, TRUE);
}

static SaveControl *Save(WifiBattleMatchSysWork *w) { return GameData_GetSaveControl(w->param.gameData); }

// A result the finishes don't know would run its step again for ever: it
// takes the way of a serious error instead (a new login, or back to the
// championship menu in a live match), with one line.
static void UnknownResult(WifiBattleMatchSysChain *chain, WifiBattleMatchSysWork *work, const char *step, u32 value) {
  std::fprintf(stderr, "m2: battle match %s step: result %u unknown\n", step, (unsigned)value);
  // A live match has no login to repeat, so it goes to the menu. returnedToMenu has to be set
  // here, because CreateChampionshipParam has no case for a list or exchange step before it and
  // falls back on this flag.
  if (work->mode == WBM_MODE_LIVE) {
    work->summary.returnedToMenu = 1;
    WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
  } else {
    // CreateLoginParam hands this flag to the login as its entry mode and then clears it.
    work->relogin = 1;
    WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LOGIN);
  }
}

// ---------------------------------------------------------------- helpers

u32 WifiBattleMatchLinkPlayer_GetSize(void) { return WBM_LINK_PLAYER_HEAD + VoskParty_GetSaveDataSize(); }

void WifiBattleMatchSys_MemClear(void *block, u32 size) { std::memset(block, 0, size); }

// Both players have the same size, a fixed head plus the party's save data, so the whole party can
// be copied into the tail with one memcpy. FreePlayers is the counterpart.
void WifiBattleMatchSys_AllocPlayers(WifiBattleMatchSysWork *work, HeapID heap) {
  work->own = (WifiBattleMatchLinkPlayer *)QJL_HeapAlloc(heap, WifiBattleMatchLinkPlayer_GetSize(), TRUE);
  work->partner = (WifiBattleMatchLinkPlayer *)QJL_HeapAlloc(heap, WifiBattleMatchLinkPlayer_GetSize(), TRUE);
}

void WifiBattleMatchSys_FreePlayers(WifiBattleMatchSysWork *work) {
  QJL_HeapFree(work->partner);
  QJL_HeapFree(work->own);
  work->own = work->partner = nullptr;
}

// Gives the regulation held by a tournament entry in the save data. It is not a loaded copy, so
// callers must not free it; FinishList keeps the two kinds apart by loadedRegulation.
Regulation *WifiBattleMatchSys_CupRegulation(WifiBattleMatchSysWork *work, u32 entry) {
  return TournamentEntry_GetRegulation(TournamentBlock_GetEntry(getTournamentBlockAddress(Save(work)), entry));
}

// Maps mode and rule to one number without overlaps: with rules 0 to 4, free battles take 23 to 27
// and rating battles 28 to 32, and cups start at 33.
u32 WifiBattleMatchSys_BattleKindNumber(const WifiBattleMatchSysWork *work) {
  // The const is cast away because CupRegulation takes a plain pointer; nothing in the work is
  // written here.
  WifiBattleMatchSysWork *w = (WifiBattleMatchSysWork *)work;
  switch (w->mode) {
  case WBM_MODE_FREE: return 23 + w->param.rule;
  case WBM_MODE_RATING: return 28 + w->param.rule;
  default: {
    QJL_ASSERT(w->mode <= WBM_MODE_LIVE);
    Regulation *r = WifiBattleMatchSys_CupRegulation(w, w->mode == WBM_MODE_LIVE ? 1 : 0);
    const u32 shooter = Regulation_GetParam(r, 13);
    // Regulation parameter 21 counts in pairs and parameter 13 is cut to 0 or 1 to pick within the
    // pair. With 2 in parameter 21 and 3 in parameter 13 the result is 33 + 4 + 1 = 38.
    return 33 + 2 * Regulation_GetParam(r, 21) + (shooter < 1 ? shooter : 1);
  }
  }
}

// ---------------------------------------------------------------- the chain

WifiBattleMatchSysChain *WifiBattleMatchSys_ChainCreate(const WifiBattleMatchSysStep *steps, u32 count,
                                                         WifiBattleMatchSysWork *work, HeapID heap) {
  // The state, the current and previous step and the record pointer are not set below; they rely
  // on starting at zero. The caller must still choose the first step with ChainSetNext before the
  // first update.
  WifiBattleMatchSysChain *c = (WifiBattleMatchSysChain *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchSysChain), TRUE);
  c->mgr = QJL_ProcMgrCreate(heap);
  c->heap = (u16)heap;
  c->work = work;
  c->steps = steps;
  c->count = (u8)count;
  return c;
}

// Notes the step without starting it: ChainUpdate takes it over once the running step's finish has
// returned TRUE. Step numbers are kept in eight bits.
void WifiBattleMatchSys_ChainSetNext(WifiBattleMatchSysChain *chain, u32 step) { chain->next = (u8)step; }
void WifiBattleMatchSys_ChainEnd(WifiBattleMatchSysChain *chain) { chain->next = WBM_STEP_END; }
u32 WifiBattleMatchSys_ChainGetPrevious(const WifiBattleMatchSysChain *chain) { return chain->previous; }
u32 WifiBattleMatchSys_ChainGetResult(const WifiBattleMatchSysChain *chain) { return chain->lastResult; }

// Does one state per call and returns TRUE once the chain has ended. States 0 to 4 are take the
// next step, create, run, finish and decide; 5 is the end. A step therefore needs at least five
// calls, more while its process runs or its finish returns FALSE.
BOOL WifiBattleMatchSys_ChainUpdate(WifiBattleMatchSysChain *c, int *, void *, void *work) {
  WifiBattleMatchSysWork *w = (WifiBattleMatchSysWork *)work;
  switch (c->seq) {
  case 0:
    // On the very first pass current is still 0, so the first step sees row 0, the championship,
    // as its previous one. CreateChampionshipParam counts on this to recognise a first entry.
    c->previous = c->current;
    c->current = c->next;
    c->seq = 1;
    break;
  case 1: {
    // Checked before the table is indexed. No record exists yet at this point, so the chain can go
    // straight to its end without calling a finish.
    if (c->current >= c->count) {  // a step past the table ends the chain
      std::fprintf(stderr, "m2: battle match step %u unknown\n", (unsigned)c->current);
      c->seq = 5;
      break;
    }
    const WifiBattleMatchSysStep *row = &c->steps[c->current];
    c->param = row->create ? row->create(c, (HeapID)c->heap, w) : nullptr;
    // A step whose create gave nothing (a replay that cannot load) is not run.
    if (!row->create || c->param) QJL_ProcMgrQueueProc(c->mgr, row->overlay, row->funcs, c->param);
    c->seq = 2;
    break;
  }
  case 2:
    // The value is kept in the chain because Main reads it through ChainGetResult. Zero is taken
    // as no process left to run.
    c->lastResult = (u32)QJL_ProcMgrUpdate(c->mgr);
    if (c->lastResult == 0) c->seq = 3;
    break;
  case 3: {
    const WifiBattleMatchSysStep *row = &c->steps[c->current];
    // A finish that returns FALSE is called again on the next update with the same record. It is
    // also called when create gave null, so the finish of such a step must accept a null record,
    // as FinishReplay does.
    if (row->finish && !row->finish(c, c->param, w)) break;
    // The finish has released the record by now; dropping the pointer here also keeps the assert
    // in ChainFree true.
    c->param = nullptr;
    c->seq = 4;
    break;
  }
  case 4:
    // next still holds the running step's number if the finish left it alone, which is how a step
    // would come to repeat.
    c->seq = c->next == WBM_STEP_END ? 5 : 0;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// Meant for a chain between steps or at its end: a record still held here would have had no finish
// to release it.
void WifiBattleMatchSys_ChainFree(WifiBattleMatchSysChain *chain) {
  QJL_ASSERT(chain->param == nullptr);
  QJL_ProcMgrFree(chain->mgr);
  QJL_HeapFree(chain);
}

// ---------------------------------------------------------------- the process

int WifiBattleMatchSys_Init(QJL_Proc *proc, int *, void *param, void *) {
  WifiBattleMatchSysParam *p = (WifiBattleMatchSysParam *)param;
  QJL_ASSERT(p->origin <= 1);
  QJL_HeapCreateChild(1, WBM_SYS_HEAP, WBM_SYS_HEAP_SIZE);
  WifiBattleMatchSysWork *w =
      (WifiBattleMatchSysWork *)QJL_ProcInitSubsystem(proc, sizeof(WifiBattleMatchSysWork), WBM_SYS_HEAP);
  std::memset(w, 0, sizeof *w);
  // The work keeps its own copy, and the steps point at that copy rather than at the caller's
  // record.
  w->param = *p;
  w->startType = 0;
  if (!w->param.gameData) {
    w->param.gameData = GameData_Create(1);
    // Remembers who owns the game data: Exit frees it when it was made here and leaves a caller's
    // alone.
    w->createdGameData = 1;
  }
  w->ownBattleParty = VoskParty_Create(WBM_SYS_HEAP);
  w->partnerBattleParty = VoskParty_Create(WBM_SYS_HEAP);
  w->ownFullParty = VoskParty_Create(WBM_SYS_HEAP);
  w->partnerFullParty = VoskParty_Create(WBM_SYS_HEAP);
  BattleRec_Init(WBM_SYS_HEAP);
  WifiBattleMatchSys_AllocPlayers(w, WBM_SYS_HEAP);
  w->chain = WifiBattleMatchSys_ChainCreate(sWifiBattleMatchSysSteps, WBM_STEPS, w, WBM_SYS_HEAP);
  // Origin 0 opens on the championship menu; origin 1 goes straight to the login in rating mode,
  // which FinishNet may later change to free.
  if (w->param.origin == 0) {
    w->mode = WBM_MODE_CUP;
    WifiBattleMatchSys_ChainSetNext(w->chain, WBM_STEP_CHAMPIONSHIP);
  } else {
    w->mode = WBM_MODE_RATING;
    WifiBattleMatchSys_ChainSetNext(w->chain, WBM_STEP_LOGIN);
  }
  const u32 partySize = VoskParty_GetSaveDataSize();
  if (w->param.partySource == 0) {
    std::memcpy(w->own->party, GameData_GetParty(w->param.gameData), partySize);
  } else {
    // A boxed team is first converted into a temporary party on the system heap. It is copied into
    // the player's record, so the temporary one can be freed at once.
    VoskParty *box = convertBoxedVoskSetToParty(getBattleBox(Save(w)), WBM_SYS_HEAP);
    std::memcpy(w->own->party, box, partySize);
    QJL_HeapFree(box);
  }
  return 1;
}

int WifiBattleMatchSys_Main(QJL_Proc *, int *seq, void *, void *work) {
  WifiBattleMatchSysWork *w = (WifiBattleMatchSysWork *)work;
  // The sequence turns to 1 in the call that ends the chain, and the same call returns 1. After
  // that the chain is not updated again.
  if (*seq == 0 && WifiBattleMatchSys_ChainUpdate(w->chain, seq, nullptr, w)) *seq = 1;
  // Counted down here and not in the link step, so the wait keeps running during the other steps.
  // The link gets a pointer to it.
  if (w->serverWait > 0) w->serverWait--;
  const u32 last = WifiBattleMatchSys_ChainGetResult(w->chain);
  // Goes by the last value of the process manager, which is also 0 before the first child has run
  // and between two children.
  if (last == 0 || last == 2) QJL_NetErrShow(0);
  return *seq == 1 ? 1 : 0;
}

// Releases in dependency order: what lies on the system heap goes first, then the work itself, and
// the heap last. The work must not be read after QJL_ProcReleaseSubsystem.
int WifiBattleMatchSys_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  WifiBattleMatchSysWork *w = (WifiBattleMatchSysWork *)work;
  WifiBattleMatchSys_ChainFree(w->chain);
  WifiBattleMatchSys_FreePlayers(w);
  freeVSPlayerBlkClearPtr();
  QJL_HeapFree(w->partnerFullParty);
  QJL_HeapFree(w->ownFullParty);
  QJL_HeapFree(w->partnerBattleParty);
  QJL_HeapFree(w->ownBattleParty);
  if (w->createdGameData) GameData_Free(w->param.gameData);
  if (w->param.origin != 1) PORT_ResetSystem(0, "WifiBattleMatchSys_Exit");
  // This frees the caller's record, not the copy in the work, but the flag is read from the copy.
  if (w->param.freeAtExit) QJL_HeapFree(param);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(WBM_SYS_HEAP);
  QJL_SndBGMStopImmediate();
  return 1;
}

// ---------------------------------------------------------------- championship

void *WifiBattleMatchSys_CreateChampionshipParam(WifiBattleMatchSysChain *chain, HeapID,
                                                 WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchChampionshipParam *)NewParam(chain, sizeof(WifiBattleMatchChampionshipParam));
  p->gameData = work->param.gameData;
  p->own = work->own;
  p->partner = work->partner;
  p->summary = &work->summary;
  // The menu has no memory of its own between visits, so the step that ran before it decides where
  // it opens.
  switch (WifiBattleMatchSys_ChainGetPrevious(chain)) {
  case WBM_STEP_CHAMPIONSHIP: p->entryMode = ENTRY_FIRST; break;
  case WBM_STEP_BATTLE: p->entryMode = ENTRY_AFTER_BATTLE; break;
  case WBM_STEP_LOGIN:
  case WBM_STEP_LOGOUT: p->entryMode = ENTRY_AFTER_LOGIN; break;
  case WBM_STEP_RESULT: p->entryMode = ENTRY_AFTER_RESULT; break;
  case WBM_STEP_REPLAY: p->entryMode = ENTRY_AFTER_REPLAY; break;
  default:
    // Reached from steps such as list or exchange when a live match is broken off. The finishes
    // set returnedToMenu on that way, and the menu then opens as it does after a replay.
    QJL_ASSERT(work->summary.returnedToMenu);
    if (work->summary.returnedToMenu) p->entryMode = ENTRY_AFTER_REPLAY;
    break;
  }
  PlayMenuMusic();
  return p;
}

// The mode is set together with the next step because that step's create already reads it: the
// list, for example, chooses its regulation by mode.
BOOL WifiBattleMatchSys_FinishChampionship(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchChampionshipParam *)param;
  switch (p->choice) {
  case 0: WifiBattleMatchSys_ChainEnd(chain); break;
  case 1: work->mode = WBM_MODE_CUP, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LOGIN); break;
  case 2: work->mode = WBM_MODE_LIVE, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LIST); break;
  case 3: work->mode = WBM_MODE_LIVE, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_RESULT); break;
  case 4: work->mode = WBM_MODE_LIVE, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_REPLAY); break;
  default:  // no way back into a competition: the menu's end
    std::fprintf(stderr, "m2: battle match championship step: choice %u unknown\n", (unsigned)p->choice);
    WifiBattleMatchSys_ChainEnd(chain);
    break;
  }
  QJL_HeapFree(p);
  return TRUE;
}

// ---------------------------------------------------------------- link

void *WifiBattleMatchSys_CreateNetParam(WifiBattleMatchSysChain *chain, HeapID, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchLinkParam *)NewParam(chain, sizeof(WifiBattleMatchLinkParam));
  // Kind counts from the rating mode, so 0 is rating. The link may change it while it runs, and
  // FinishNet turns the value it finds back into a mode.
  p->kind = work->mode - WBM_MODE_RATING;
  p->param = &work->param;
  // Tells the link why it is entered: FinishLogin sets 0, a list or exchange that ended with 3
  // sets 2, and FinishResult sets 3.
  p->startType = work->startType;
  p->rndMatch = RecordSave_GetRndMatchData(SaveControl_GetRecordSave(Save(work)));
  p->own = work->own;
  p->partner = work->partner;
  p->service = work->service;
  // Pointers into the work let what the link writes outlast its record, which FinishNet frees.
  p->serverWait = &work->serverWait;
  p->report = &work->report;
  p->reportValue = &work->reportValue;
  p->summary = &work->summary;
  p->account = work->account;
  p->serverRecord = work->serverRecord;
  p->ratingRecord = work->ratingRecord;
  p->matchRecord = work->matchRecord;
  p->nameCheck = &work->nameCheck;
  PlayMenuMusic();
  return p;
}

BOOL WifiBattleMatchSys_FinishNet(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchLinkParam *)param;
  // Done before the result is looked at, since UnknownResult and the next step's create go by the
  // mode. Another kind, as in a cup, leaves the mode alone.
  if (p->kind == 0) work->mode = WBM_MODE_RATING;
  else if (p->kind == 1 || p->kind == 3) work->mode = WBM_MODE_FREE;
  switch (p->result) {
  case 0: WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LOGOUT); break;
  case 1: WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LIST); break;
  case 2: WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_RESULT); break;
  case 3: work->relogin = 1, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LOGIN); break;
  // The flag makes CreateLogoutParam pass a message value, and makes FinishLogout end a cup
  // session that would otherwise return to the menu.
  case 4: work->endAfterLogout = 1, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LOGOUT); break;
  default: UnknownResult(chain, work, "link", p->result); break;
  }
  QJL_HeapFree(p);
  return TRUE;
}

// ---------------------------------------------------------------- team list and exchange

void *WifiBattleMatchSys_CreateListParam(WifiBattleMatchSysChain *chain, HeapID heap, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchListParam *)NewParam(chain, sizeof(WifiBattleMatchListParam));
  // Both battle parties are emptied for every visit to the list, so no choice from an earlier
  // match is left in them.
  VoskParty_InitCore(work->ownBattleParty, PARTY_SLOTS);
  VoskParty_InitCore(work->partnerBattleParty, PARTY_SLOTS);
  if (work->mode <= WBM_MODE_LIVE) {
    // For a cup or a live match the mode itself serves as the tournament entry number.
    p->regulation = WifiBattleMatchSys_CupRegulation(work, work->mode);
  } else {
    u32 rule = work->param.rule;
    QJL_ASSERT(rule <= 4);
    // Rule 3, for example, loads WBM_REGULATION_RANDOM + 3; a rule above 4 loads number 0. The
    // result is allocated on the given heap, so loadedRegulation is set for FinishList to free it.
    p->regulation = VoskRegulation_LoadNew(rule <= 4 ? WBM_REGULATION_RANDOM + rule : 0, heap);
    p->loadedRegulation = 1;
  }
  // The level rule is applied to copies. The parties in own and partner keep their real levels for
  // later steps and further matches.
  std::memcpy(work->ownFullParty, work->own->party, VoskParty_GetSaveDataSize());
  VoskRegulation_ApplyLevelToParty(p->regulation, work->ownFullParty);
  std::memcpy(work->partnerFullParty, work->partner->party, VoskParty_GetSaveDataSize());
  VoskRegulation_ApplyLevelToParty(p->regulation, work->partnerFullParty);
  p->ownParty = work->ownFullParty;
  p->partnerParty = work->partnerFullParty;
  p->partnerName = work->partner->info.name;
  p->partnerGender = work->partner->info.sex;
  p->gameData = work->param.gameData;
  p->ownBattleParty = work->ownBattleParty;
  return p;
}

// The list and the exchange end the same way.
static void FinishTeamStep(WifiBattleMatchSysChain *chain, WifiBattleMatchSysWork *work, u32 result, u32 next,
                           const char *step) {
  // The two ways accept different results. A live match knows 0 and 2, the others 0, 1 and 3, so a
  // 2 in an online match or a 1 in a live one counts as unknown.
  if (work->mode == WBM_MODE_LIVE) {
    if (result == 0) WifiBattleMatchSys_ChainSetNext(chain, next);
    else if (result == 2) work->summary.returnedToMenu = 1, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
    else UnknownResult(chain, work, step, result);
    return;
  }
  switch (result) {
  case 0: WifiBattleMatchSys_ChainSetNext(chain, next); break;
  case 1: work->relogin = 1, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LOGIN); break;
  // Goes back to the link without a new login; start type 2 tells it that the match was left at a
  // team step.
  case 3: work->startType = 2, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LINK); break;
  default: UnknownResult(chain, work, step, result); break;
  }
}

BOOL WifiBattleMatchSys_FinishList(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchListParam *)param;
  FinishTeamStep(chain, work, p->result, WBM_STEP_EXCHANGE, "list");
  // Freed before the record that points to it. A regulation from the save data must stay, so the
  // flag is checked.
  if (p->loadedRegulation) QJL_HeapFree(p->regulation);
  QJL_HeapFree(p);
  return TRUE;
}

// Passes both battle parties as pointers into the work, so their contents remain for the battle
// step after this record is freed.
void *WifiBattleMatchSys_CreateExchangeParam(WifiBattleMatchSysChain *chain, HeapID, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchExchangeParam *)NewParam(chain, sizeof(WifiBattleMatchExchangeParam));
  p->param = &work->param;
  p->live = work->mode == WBM_MODE_LIVE ? 1 : 0;
  p->ownBattleParty = work->ownBattleParty;
  p->partnerBattleParty = work->partnerBattleParty;
  p->matchRecord = work->matchRecord;
  p->reportValue = &work->reportValue;
  return p;
}

BOOL WifiBattleMatchSys_FinishExchange(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchExchangeParam *)param;
  FinishTeamStep(chain, work, p->result, WBM_STEP_BATTLE, "exchange");
  QJL_HeapFree(p);
  return TRUE;
}

// ---------------------------------------------------------------- login and logout

void *WifiBattleMatchSys_CreateLoginParam(WifiBattleMatchSysChain *chain, HeapID, WifiBattleMatchSysWork *work) {
  auto *p = (WifiLoginParam *)NewParam(chain, sizeof(WifiLoginParam));
  p->gameData = work->param.gameData;
  p->kind = 0;
  p->variant = 1;
  p->service = work->param.origin == 0 ? LOGIN_KIND_CUP : LOGIN_KIND_RANDOM;
  p->token = work->service;
  // The flag is used up here: it is copied into the record and cleared, so a later ordinary login
  // doesn't start as a repeated one.
  p->entryMode = work->relogin;
  p->keepMusic = 0;
  work->relogin = 0;
  return p;
}

BOOL WifiBattleMatchSys_FinishLogin(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work) {
  auto *p = (WifiLoginParam *)param;
  // A successful login leads to the link with start type 0, which also wipes a 2 or 3 left from an
  // earlier round. Otherwise origin 1 has no menu to return to and ends, while origin 0 goes back
  // to the championship.
  if (p->result == 0) {
    work->startType = 0;
    WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LINK);
  } else if (p->result == 1) {
    if (work->param.origin == 1) WifiBattleMatchSys_ChainEnd(chain);
    else WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
  } else {  // taken as not logged in
    std::fprintf(stderr, "m2: battle match login step: result %u unknown\n", (unsigned)p->result);
    if (work->param.origin == 1) WifiBattleMatchSys_ChainEnd(chain);
    else WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
  }
  QJL_HeapFree(p);
  return TRUE;
}

void *WifiBattleMatchSys_CreateLogoutParam(WifiBattleMatchSysChain *chain, HeapID, WifiBattleMatchSysWork *work) {
  auto *p = (WifiLogoutParam *)NewParam(chain, sizeof(WifiLogoutParam));
  p->gameData = work->param.gameData;
  p->kind = 0;
  p->variant = 1;
  p->keepMusic = 0;
  p->wipeFlags = work->endAfterLogout ? (u32)LOGOUT_MESSAGE_END : 0u;
  return p;
}

BOOL WifiBattleMatchSys_FinishLogout(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work) {
  // A cup session came from the championship menu and returns there unless the link asked for the
  // end. Rating and free sessions end here in either case.
  switch (work->mode) {
  case WBM_MODE_CUP:
    if (work->endAfterLogout) WifiBattleMatchSys_ChainEnd(chain);
    else WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
    break;
  case WBM_MODE_LIVE:  // never logged in: back to the menu rather than a second logout
    QJL_ASSERT(work->mode != WBM_MODE_LIVE);
    WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
    break;
  default: WifiBattleMatchSys_ChainEnd(chain); break;
  }
  QJL_HeapFree(param);
  return TRUE;
}

// ---------------------------------------------------------------- save question

void *WifiBattleMatchSys_CreateResultParam(WifiBattleMatchSysChain *chain, HeapID, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchResultParam *)NewParam(chain, sizeof(WifiBattleMatchResultParam));
  p->gameData = work->param.gameData;
  p->recordingAllowed = BattleRec_IsVersionSupported(work->partner->recVersion) ? 1 : 0;
  // A live match offers the question every time. An online one does so if neither side's check
  // reported an error; one error on either side is enough to turn it off.
  if (work->mode == WBM_MODE_LIVE) p->show = 1;
  else p->show = !work->summary.ownCheckError && !work->summary.partnerCheckError ? 1 : 0;
  p->battleKind = WifiBattleMatchSys_BattleKindNumber(work);
  return p;
}

BOOL WifiBattleMatchSys_FinishResult(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work) {
  if (work->mode == WBM_MODE_LIVE) {
    WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
  } else {
    // An online match goes back to the link after the save question, so the connection can go on
    // to another match; 3 marks this way in.
    work->startType = 3;
    WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LINK);
  }
  QJL_HeapFree(param);
  return TRUE;
}

// ---------------------------------------------------------------- replay

void *WifiBattleMatchSys_CreateReplayParam(WifiBattleMatchSysChain *, HeapID heap, WifiBattleMatchSysWork *work) {
  BtlSetup *setup = (BtlSetup *)QJL_HeapAlloc(heap, sizeof(BtlSetup), FALSE);
  // The block is allocated with FALSE, so it must be put into a known state before InitForRecord
  // and the loader work on it.
  BtlSetup_Reset(setup);
  QJL_OvlLoad(WBM_BATTLE_OVERLAY);
  BtlSetup_InitForRecord(setup, work->param.gameData, heap);
  // The battle overlay is put away while the tool overlay is in use, and loaded again below once
  // the recording has been read.
  QJL_OvlUnload(WBM_BATTLE_OVERLAY);
  BattleRec_LoadToolOverlay();
  const BOOL loaded = BattleRecTool_LoadSetup(setup, 0, heap);
  BattleRec_UnloadToolOverlay();
  if (!loaded) {
    // A damaged recording is not replayed: the menu comes back.
    std::fprintf(stderr, "m2: battle match: the stored recording cannot be played\n");
    BtlSetup_FreeForRecord(setup);
    QJL_HeapFree(setup);
    return nullptr;
  }
  QJL_OvlLoad(WBM_BATTLE_OVERLAY);
  QJL_SndBGMStopImmediate();
  // The track comes from the setup, so this has to wait until the recording has been loaded into
  // it.
  QJL_SndBGMPlay(setup->battleBgm, 0xFFFF);
  return setup;
}

BOOL WifiBattleMatchSys_FinishReplay(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *) {
  // A null record means create already cleaned up and left no battle overlay loaded, so neither is
  // released a second time. Both cases lead back to the menu.
  if (BtlSetup *setup = (BtlSetup *)param) {
    QJL_SndBGMStopImmediate();
    BtlSetup_FreeForRecord(setup);
    QJL_HeapFree(setup);
    QJL_OvlUnload(WBM_BATTLE_OVERLAY);
  }
  WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
  return TRUE;
}

} // namespace QZ_NS
