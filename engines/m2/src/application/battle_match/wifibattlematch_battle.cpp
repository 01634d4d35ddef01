// The match's battle step: builds the battle for the kind of match, shows
// the link demo, runs the battle between two synchronised machines, shows
// the outcome and files the battle (summary, recording, report).
#include "m2/wifibattlematch_sys.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "rtc/rtc.h"
#include "xnc/xnc_offline.h"

#include "m2/assert.h"
#include "m2/battle_proc.h"
#include "m2/btl_main.h"
#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_net.h"
#include "m2/btl_setup.h"
#include "m2/comm_btl_demo.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/net_command.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

namespace {

// The process's own state. overlayLoaded and tableAdded record what ReleaseBattle still has to
// undo, and frames counts the waits that have a limit.
struct WbmBattleWork {
  QJL_ProcMgr *mgr;
  u32 frames;
  u32 overlayLoaded;
  u32 tableAdded;
};

// Several separate sets of numbers share this enum: demo types, the two named states of the main
// sequence, the setup's outcome and flags, and the length of the music fade.
enum : u32 {
  DEMO_BEFORE = 1,
  DEMO_AFTER_TWO = 2,
  DEMO_AFTER_FOUR = 4,
  STATE_DONE = 14,
  STATE_BROKEN_LINK = 15,
  OUTCOME_BROKEN_LINK = 6,
  FLAG_CHECK_ERROR = 1,
  FLAG_NAME_REPLACED = 4,
  MUSIC_FADE = 16,
};

} // namespace

QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_BATTLE_PROC_FUNCTIONS = {
    WifiBattleMatchSys_BattleProcInit, WifiBattleMatchSys_BattleProcMain, WifiBattleMatchSys_BattleProcExit};

// Rules 0 to 4 have a regulation each; a larger one falls back to the first, just as
// CreateBattleParam falls back to style 0.
static u32 RandomRegulation(u32 rule) { return WBM_REGULATION_RANDOM + (rule <= 4 ? rule : 0); }

static bool OnInfrared() {
  const u8 *init = QJL_NetGetInitData();
  // There are no settings when no network was started, and that counts as not infrared.
  return init && ((const QJL_NetInitData *)init)->kind == NET_KIND_IRC;
}

// ---------------------------------------------------------------- counting

// The battle leaves its slots seen from the player (0 the player, 2 the
// ally, 1 and 3 the opponents) whatever the own client id: taking the side
// from the client id would count the partner's members as the own on the
// machine of client 1.
static bool OwnSlot(u32 slot) { return (slot & 1) == 0; }

// An empty slot counts as 0. The count is held to PARTY_SLOTS because it also indexes the row of
// creatureStates, and every state but 2 counts as alive.
static u32 AliveIn(const BtlSetup *setup, u32 slot) {
  VoskParty *party = setup->parties[slot];
  if (!party) return 0;
  u32 count = VoskParty_GetVskCount(party), alive = 0;
  if (count > PARTY_SLOTS) count = PARTY_SLOTS;
  for (u32 i = 0; i < count; i++)
    if (setup->creatureStates[slot][i] != 2) alive++;
  return alive;
}

void WifiBattleMatchSys_CountAlive(const BtlSetup *setup, u8 *own, u8 *opponent) {
  *own = *opponent = 0;
  // Only slots 0 and 1 are counted, one for each side. The totals are cleared first, so old values
  // in the caller's bytes do not matter.
  for (u32 slot = 0; slot < 2; slot++) {
    u8 *total = OwnSlot(slot) ? own : opponent;
    *total = (u8)(*total + AliveIn(setup, slot));
  }
}

void WifiBattleMatchSys_GetHpPercents(const BtlSetup *setup, u8 *own, u8 *opponent) {
  for (u32 slot = 0; slot < 2; slot++)
    *(OwnSlot(slot) ? own : opponent) = (u8)(setup->hpPercent[slot] & 0xFF);
}

// ---------------------------------------------------------------- the report

static void PutMembers(u8 *at, VoskParty *party) {
  // Writes one block of 30 bytes: six species of two bytes, low byte first, then three runs of six
  // single bytes at 12, 18 and 24. A null party writes nothing.
  u32 count = party ? VoskParty_GetVskCount(party) : 0;
  if (count > PARTY_SLOTS) count = PARTY_SLOTS;
  for (u32 i = 0; i < count; i++) {
    PartyVsk *member = VoskParty_GetVsk(party, i);
    const u32 species = VoskParty_GetParam(member, 5, nullptr);
    // A member without a species leaves its places at 0, which relies on the report having been
    // cleared beforehand. The later members keep their own places and do not move up.
    if (species == 0) continue;
    at[2 * i] = (u8)species;
    at[2 * i + 1] = (u8)(species >> 8);
    at[12 + i] = (u8)VoskParty_GetParam(member, 111, nullptr);
    at[18 + i] = (u8)VoskParty_GetParam(member, 158, nullptr);
    at[24 + i] = (u8)VoskParty_GetParam(member, 110, nullptr);
  }
}

static void PutU32(u8 *at, u32 value) {
  // Low byte first, whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
  for (u32 i = 0; i < 4; i++) at[i] = (u8)(value >> (8 * i));
}

// Fills the report at fixed offsets. The partner's ids and team come first and the own team after
// them; with 30 bytes per team they take 8 to 37 and 38 to 67, which leaves 68 for the packed
// date.
void WifiBattleMatchSys_BuildReport(WifiBattleMatchReport *report, VoskParty *ownParty, VoskParty *partnerParty,
                                    const WifiBattleMatchLinkPlayer *partner, Regulation *regulation, u32 cupNo,
                                    const BtlSetup *setup, const WifiBattleMatchBattleSummary *, u32) {
  u8 *r = report->bytes;
  std::memset(r, 0, sizeof report->bytes);
  PutU32(r + 0, partner->info.profileId);
  PutU32(r + 4, partner->profileId);
  PutMembers(r + 8, partnerParty);
  PutMembers(r + 38, ownParty);
  RTC_Date date{};
  RTC_Time time{};
  if (!XNC_GetDateTime(&date, &time)) {
    QJL_ASSERT(!"the online clock");
    // Without an online time, date and time are sent as zeros instead of whatever the failed call
    // may have left in them.
    date = {};
    time = {};
  }
  // From the lowest bit: year 7 bits, month 4, day 5, hour 5 and minute 6, up to bit 26. Year 12,
  // month 3, day 5 at midnight gives 12 + 3 x 128 + 5 x 2048 = 10636.
  u32 packed = (date.year & 0x7F) | (date.month & 0xF) << 7 | (date.day & 0x1F) << 11 | (time.hour & 0x1F) << 16 |
               (time.minute & 0x3F) << 21;
  packed |= (Regulation_GetParam(regulation, 13) & 1) << 31;
  PutU32(r + 68, packed);
  PutU32(r + 72, cupNo);
  r[76] = (u8)setup->result;
  r[77] = (u8)Regulation_GetParam(regulation, 21);
  u8 own, opponent;
  WifiBattleMatchSys_CountAlive(setup, &own, &opponent);
  // Both counts share one byte, the own in the low half: 4 own and 2 opposing members left give
  // 0x24. A team of six fits easily in four bits.
  r[78] = (u8)((own & 0xF) | (opponent & 0xF) << 4);
}

// ---------------------------------------------------------------- create and finish

static void SetUpByStyle(BtlSetup *setup, GameData *gd, u32 style, HeapID heap) {
  void *net = NetHandle_GetOwn();
  // Style 0 and every number not listed here become a single battle, so a setup is always made.
  switch (style) {
  case 1: BtlSetup_SetNet1v1Double(setup, gd, net, 1, heap); break;
  case 2: BtlSetup_SetNetTriple(setup, gd, net, 1, heap); break;
  case 3: BtlSetup_SetNetRotation(setup, gd, net, 1, heap); break;
  default: BtlSetup_SetNet1v1Single(setup, gd, net, 1, heap); break;
  }
}

// Builds everything the battle process gets: the param, the demo's players and the setup. All
// three belong to the param and are freed by FinishBattle.
void *WifiBattleMatchSys_CreateBattleParam(WifiBattleMatchSysChain *, HeapID heap, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchBattleParam *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchBattleParam), TRUE);
  GameData *gd = work->param.gameData;
  p->gameData = gd;
  clearVSPlayer();
  // The summary is cleared per battle, so an outcome or a returnedToMenu from the last one cannot
  // be taken for this one's.
  std::memset(&work->summary, 0, sizeof work->summary);

  BattlePlayers *demo = (BattlePlayers *)QJL_HeapAlloc(heap, sizeof(BattlePlayers), TRUE);
  p->demo = demo;
  demo->records = GameData_GetRecords(gd);
  // The demo only borrows the teams and player records from work, which must stay alive until
  // FinishBattle. Entry 0 is the own side and entry 1 the partner, the order that CopyStates
  // follows for two players.
  demo->entries[0].party = work->ownBattleParty;
  demo->entries[0].info = &work->own->info;
  demo->entries[0].untouched[1] = (u8)work->own->recVersion;
  demo->entries[1].party = work->partnerBattleParty;
  demo->entries[1].info = &work->partner->info;
  demo->entries[1].untouched[1] = (u8)work->partner->recVersion;

  BtlSetup *setup = BtlSetup_Create(heap);
  p->setup = setup;
  // The overlay is loaded only for the filling of the setup and unloaded again below; the main
  // process loads it once more for the battle itself.
  QJL_OvlLoad(WBM_BATTLE_OVERLAY);

  Regulation *regulation = nullptr;
  bool loaded = false;
  if (work->mode == WBM_MODE_RATING || work->mode == WBM_MODE_FREE) {
    const u32 rule = work->param.rule;
    // Rule 4 is played in style 2, the triple battle, but keeps its own regulation; rules 0 to 3
    // are their own style, and larger ones become 0.
    SetUpByStyle(setup, gd, rule == 4 ? 2 : rule > 4 ? 0 : rule, heap);
    regulation = VoskRegulation_LoadNew(RandomRegulation(rule), heap);
    // Remembers that this regulation was allocated here and must be freed at the end. The cup
    // regulation in the other branch is only borrowed.
    loaded = true;
  } else {
    // What is left is the cup and the live competition. Their regulation names the battle style
    // itself, and the index 1 or 0 chooses between the live entry and the cup's.
    QJL_ASSERT(work->mode <= WBM_MODE_LIVE);
    regulation = WifiBattleMatchSys_CupRegulation(work, work->mode == WBM_MODE_LIVE ? 1 : 0);
    SetUpByStyle(setup, gd, Regulation_GetParam(regulation, 21), heap);
  }
  demo->battleMode = WifiBattleMatchSys_BattleKindNumber(work);

  if (loaded) {
    setup->battleBgm = WBM_MUSIC_RANDOM;
    setup->winBgm = WBM_MUSIC_WIN;
  } else {
    TournamentEntry *entry =
        TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(gd)), work->mode == WBM_MODE_LIVE);
    const bool special = TournamentEntry_GetField(entry, 11) == 1;
    setup->battleBgm = special ? WBM_MUSIC_CUP_SPECIAL : WBM_MUSIC_CUP;
    setup->winBgm = special ? WBM_MUSIC_WIN_SPECIAL : WBM_MUSIC_WIN;
    const u32 rule = Regulation_GetParam(regulation, 18);
    // The battle's field and the demo's background are changed together here, so the two screens
    // match.
    if (rule == 2 || rule == 3) {
      setup->fieldStatus.background = 18;
      setup->fieldStatus.ground = 14;
      demo->demoBackground = 1;
    }
  }

  BtlSetup_SetParty(setup, work->ownBattleParty, 0);
  BtlSetup_ApplyRegulation(setup, regulation, heap);
  if (work->nameCheck) BtlSetup_SetFlag(setup, FLAG_NAME_REPLACED);
  BtlSetup_AllocRecBuffer(setup, heap);
  QJL_OvlUnload(WBM_BATTLE_OVERLAY);
  // Safe to drop only now, after ApplyRegulation has used it. Freeing a cup regulation here would
  // take it away from its owner.
  if (loaded) QJL_HeapFree(regulation);
  return p;
}

// Chooses the step that follows the battle. A live match always returns to the championship step.
// Otherwise startType tells the link step why it is entered: 1 after a normal battle, 2 after the
// partner left.
static void NextAfterBattle(WifiBattleMatchSysChain *chain, WifiBattleMatchSysWork *work, u32 code) {
  if (work->mode == WBM_MODE_LIVE) {
    // Every end but a normal one, error codes 2 and 3 too, goes back to the menu.
    if (code != WBM_BATTLE_OK) work->summary.returnedToMenu = 1;
    WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_CHAMPIONSHIP);
    return;
  }
  switch (code) {
  case WBM_BATTLE_OK: work->startType = 1, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LINK); break;
  case WBM_BATTLE_PEER_LEFT: work->startType = 2, WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LINK); break;
  default:  // a serious error (and an infrared error where none can be) logs in again
    work->relogin = 1;
    WifiBattleMatchSys_ChainSetNext(chain, WBM_STEP_LOGIN);
    break;
  }
}

// Everything needed from the setup goes into the summary, the recording and the report before the
// setup is freed. The step that follows is chosen last, from a saved copy of the result.
BOOL WifiBattleMatchSys_FinishBattle(WifiBattleMatchSysChain *chain, void *param, WifiBattleMatchSysWork *work) {
  auto *p = (WifiBattleMatchBattleParam *)param;
  BtlSetup *setup = p->setup;
  WifiBattleMatchBattleSummary *s = &work->summary;
  s->outcome = (u32)setup->result;
  s->style = setup->battleStyle;
  s->ownCheckError = setup->flags & FLAG_CHECK_ERROR;
  WifiBattleMatchSys_CountAlive(setup, &s->ownLeft, &s->opponentLeft);
  u8 ownHp, opponentHp;
  WifiBattleMatchSys_GetHpPercents(setup, &ownHp, &opponentHp);
  s->opponentHp = opponentHp;

  // The storing function is used only between the loading and unloading of its tool overlay.
  BattleRec_LoadToolOverlay();
  BattleRecTool_StoreSetup(setup);
  BattleRec_UnloadToolOverlay();

  // Only a cup or rating match that ended normally gets a report. In every other case work->report
  // keeps its earlier content.
  if (work->mode == WBM_MODE_CUP && p->result == WBM_BATTLE_OK) {
    TournamentEntry *entry =
        TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(work->param.gameData)), 0);
    WifiBattleMatchSys_BuildReport(&work->report, work->ownBattleParty, work->partnerBattleParty, work->partner,
                                   TournamentEntry_GetRegulation(entry), TournamentEntry_GetField(entry, 2), setup, s,
                                   work->mode);
  } else if (work->mode == WBM_MODE_RATING) {
    // The regulation freed by CreateBattleParam is loaded again for the report and freed whatever
    // the result. A rating match has no cup, so its cup number is 0.
    Regulation *regulation = VoskRegulation_LoadNew(RandomRegulation(work->param.rule), WBM_SYS_HEAP);
    if (p->result == WBM_BATTLE_OK)
      WifiBattleMatchSys_BuildReport(&work->report, work->ownBattleParty, work->partnerBattleParty, work->partner,
                                     regulation, 0, setup, s, work->mode);
    QJL_HeapFree(regulation);
  }

  BtlSetup_Free(setup);
  QJL_HeapFree(p->demo);
  // Taken out before p is freed, since the next step depends on it.
  const u32 code = p->result;
  QJL_HeapFree(p);
  NextAfterBattle(chain, work, code);
  return TRUE;
}

// ---------------------------------------------------------------- the process

int WifiBattleMatchSys_BattleProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The heap has to exist first: both the process's work and its manager are allocated from it.
  // The result starts as OK, and only the error exits of the main function change it.
  QJL_HeapCreateChild(1, WBM_BATTLE_HEAP, WBM_BATTLE_HEAP_SIZE);
  WbmBattleWork *w = (WbmBattleWork *)QJL_ProcInitSubsystem(proc, sizeof(WbmBattleWork), WBM_BATTLE_HEAP);
  std::memset(w, 0, sizeof *w);
  ((WifiBattleMatchBattleParam *)param)->result = WBM_BATTLE_OK;
  w->mgr = QJL_ProcMgrCreate(WBM_BATTLE_HEAP);
  QJL_SndBGMFadeOut(MUSIC_FADE);
  return 1;
}

// Each machine announces that it has reached point n, then polls TimingCame until the pair is
// complete. Each wait uses a number of its own, so two sync points are not confused.
static void SendTiming(u32 n) { NetHandle_SendTimingPair(NetHandle_GetOwn(), n, WBM_TIMING_GROUP); }
static bool TimingCame(u32 n) { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), n, WBM_TIMING_GROUP); }

// May be called more than once: state 8 calls it after the battle and Exit calls it again for
// early ends, and the cleared flags make the second call do nothing. The table goes before the
// overlay, the reverse of state 2.
static void ReleaseBattle(WbmBattleWork *w) {
  if (w->tableAdded) NetCommand_RemoveTable(BATTLE_NET_TABLE);
  if (w->overlayLoaded) QJL_OvlUnload(WBM_BATTLE_OVERLAY);
  w->tableAdded = w->overlayLoaded = 0;
}

// The side's six states into the demo's entries: the own side first.
static void CopyStates(const BtlSetup *setup, BattlePlayers *demo, bool four) {
  for (u32 slot = 0; slot < (four ? 4u : 2u); slot++) {
    const u32 side = OwnSlot(slot) ? 0 : 1;
    // With four players, slots 0, 1, 2 and 3 go to entries 0, 2, 1 and 3, so each side's two
    // players stand together. With two players, the entry is simply the side.
    const u32 entry = four ? side * 2 + slot / 2 : side;
    std::memcpy(demo->entries[entry].states, setup->creatureStates[slot], sizeof demo->entries[entry].states);
  }
}

// Runs the demo, the battle and the demo again as child processes, with sync points around the
// battle. It handles one state per call and returns 1 when finished, with the reason in p->result.
int WifiBattleMatchSys_BattleProcMain(QJL_Proc *, int *seq, void *param, void *work) {
  auto *p = (WifiBattleMatchBattleParam *)param;
  WbmBattleWork *w = (WbmBattleWork *)work;
  BtlSetup *setup = p->setup;
  BattlePlayers *demo = p->demo;
  // Updated once per call, before the states. A process queued in one call is therefore first run
  // and tested in the next, and the states that wait for its end do not see it as finished too
  // early.
  const bool running = QJL_ProcMgrUpdate(w->mgr) == 1;
  const bool infrared = OnInfrared();
  switch (*seq) {
  case 0:
    QJL_SndBGMPlay(setup->battleBgm, 0xFFFF);
    demo->demoType = DEMO_BEFORE;
    QJL_ProcMgrQueueProc(w->mgr, WBM_DEMO_OVERLAY, &CommBtlDemoProc, demo);
    *seq = 1;
    break;
  case 1:
    if (!running) *seq = 2;
    break;
  case 2:
    QJL_OvlLoad(WBM_BATTLE_OVERLAY);
    w->overlayLoaded = 1;
    // The battle's commands are accepted before the timing is sent, so that when the partner
    // passes the sync and starts its battle, this machine is ready to receive.
    NetCommand_AddTable(BATTLE_NET_TABLE, BTL_NET_COMMANDS, BATTLE_NET_COMMAND_COUNT, nullptr);
    w->tableAdded = 1;
    SendTiming(WBM_TIMING_BEFORE);
    *seq = 3;
    break;
  case 3:
    if (TimingCame(WBM_TIMING_BEFORE)) *seq = 4;
    break;
  case 4:
    // The battle starts only after both machines have reached state 3. Its code has been in memory
    // since state 2, so no overlay is passed here as it is for the demo.
    QJL_ProcMgrQueueProc(w->mgr, -1, &BATTLE_PROC_FUNCTIONS, setup);
    *seq = 5;
    break;
  case 5:
    if (!running) *seq = 6;
    break;
  case 6:
    *seq = 7;
    break;
  case 7:
    SendTiming(WBM_TIMING_AFTER);
    w->frames = 0;
    *seq = 8;
    break;
  case 8:
    // Only infrared gives up after WBM_IRC_SYNC_LIMIT frames; the counter does not even run
    // otherwise. On the other links, a missing partner is caught by the error check at the end.
    if (TimingCame(WBM_TIMING_AFTER) || (infrared && ++w->frames > WBM_IRC_SYNC_LIMIT)) {
      ReleaseBattle(w);
      w->frames = 0;
      *seq = 9;
    }
    break;
  case 9:
    SendTiming(WBM_TIMING_AFTER2);
    w->frames = 0;
    *seq = 10;
    break;
  case 10:
    // This second sync comes after ReleaseBattle, so neither machine waits for the other with
    // battle commands still registered. It has the same infrared limit as the first.
    if (TimingCame(WBM_TIMING_AFTER2) || (infrared && ++w->frames > WBM_IRC_SYNC_LIMIT)) {
      w->frames = 0;
      *seq = 11;
    }
    break;
  case 11: {
    const bool four = setup->multiMode != 0;
    demo->demoType = four ? DEMO_AFTER_FOUR : DEMO_AFTER_TWO;
    // The battle's result is reduced to the demo's three values: 0 and 3 become 1, 1 and 4 become
    // 0, and everything else becomes 2.
    switch (setup->result) {
    case 0:
    case 3: demo->result = 1; break;
    case 1:
    case 4: demo->result = 0; break;
    default: demo->result = 2; break;
    }
    CopyStates(setup, demo, four);
    // A broken link gets no closing demo; the sequence waits in its own state instead and ends as
    // an error.
    if (setup->result == (s32)OUTCOME_BROKEN_LINK) {
      w->frames = 0;
      *seq = STATE_BROKEN_LINK;
    } else {
      QJL_ProcMgrQueueProc(w->mgr, WBM_DEMO_OVERLAY, &CommBtlDemoProc, demo);
      *seq = 12;
    }
    break;
  }
  case 12:
    if (!running) *seq = STATE_DONE;
    break;
  case STATE_DONE:
    return 1;
  case STATE_BROKEN_LINK:
    // A limit on the wait: the error check below runs in these frames too and may end the process
    // earlier, with a more exact result.
    if (++w->frames > WBM_BROKEN_LINK_WAIT) {
      QJL_NetErrMarkShown();
      p->result = WBM_BATTLE_ERROR;
      return 1;
    }
    break;
  default:
    return 1;
  }
  // Errors are looked at only while no child process runs. The final state returns before this
  // point, so a finished battle keeps its OK.
  if (!running && QJL_NetIsInitialized()) {
    if (infrared) {
      if (QJL_NetErrCheck()) {
        QJL_NetErrMarkShown();
        p->result = WBM_BATTLE_IRC_ERROR;
        return 1;
      }
    } else {
      // 0 goes on, and 4 means the partner left, which later leads back to the link step. Anything
      // else is serious and leads to a new login, or back to the menu in a live match.
      switch (XNCRapCommon_CheckError(TRUE, TRUE)) {
      case 0: break;
      case 4: p->result = WBM_BATTLE_PEER_LEFT; return 1;
      default: p->result = WBM_BATTLE_ERROR; return 1;
      }
    }
  }
  return 0;
}

int WifiBattleMatchSys_BattleProcExit(QJL_Proc *proc, int *, void *, void *work) {
  WbmBattleWork *w = (WbmBattleWork *)work;
  // Needed for the early ends: an error between states 3 and 8 leaves the battle's table and
  // overlay in place.
  ReleaseBattle(w);
  QJL_ProcMgrFree(w->mgr);
  QJL_ProcReleaseSubsystem(proc);
  // The heap goes last, because the manager and w itself lie in it; w must not be used after the
  // release above.
  QJL_HeapDelete(WBM_BATTLE_HEAP);
  return 1;
}

} // namespace QZ_NS
