// The battle process: heaps and work, the setup sequence of the battle's
// mode, the main loop once per frame, the outcome written back into the
// set-up, and the fade and teardown at exit.
#include "m2/btl_main.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "base/machine_mem.h"
#include "host/divzero.h"
#include "m2/arc.h"
#include "m2/btl_adapter.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_studio_cutin.h"
#include "m2/config.h"
#include "m2/friendship.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/ringtone.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tr_ai.h"
#include "m2/vsk_data.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"

namespace QZ_NS {

// The shift and mask pick the studio mode out of the set-up's miscBits, while STUDIO_READ_COMPLETE
// is a bit of that same field below the mode. Changes to miscBits must therefore touch single bits
// and leave the rest.
enum : u32 {
  STUDIO_MODE_SHIFT = 3,
  STUDIO_MODE_MASK = 3,
  STUDIO_READ_COMPLETE = 0x02,
  STUDIO_WORK_SIZE = 20,
  MUSIC_FADE_FRAMES = 30,
  DARK = (u32)-16,
  MUTE_GROUP = 62,
  RESULT_STATS = 11,
  P_HELD_ITEM = 6,
};


static BtlMainWork *Work(void *work) { return (BtlMainWork *)work; }

// The mode sits in bits 3 and 4: a miscBits of 0x10 gives 0x10 >> 3 = 2. Callers treat 0 as a
// battle outside the studio.
static u32 StudioMode(const BtlSetup *setup) { return (setup->miscBits >> STUDIO_MODE_SHIFT) & STUDIO_MODE_MASK; }

// ---------------------------------------------------------------- the main sequence

void BtlMainSeq_Set(BtlMainSeq *seq, BtlMainSeqFunc func, void *user) {
  seq->func = func;
  seq->user = user;
  // Setting a sequence also drops a follow-up left from the one before and starts again at step 0.
  seq->followUp = nullptr;
  seq->step = 0;
}

// Completion shows one frame after the last step.
BOOL BtlMainSeq_Run(BtlMainSeq *seq) {
  if (!seq->func && !seq->followUp) return TRUE;
  if (seq->func) {
    // The function keeps its place in seq->step between calls. Once it is done the step goes back
    // to 0 so that a follow-up begins at its own first step, and the call still answers FALSE.
    if (seq->func(&seq->step, seq->user)) {
      seq->func = nullptr;
      seq->step = 0;
    }
    return FALSE;
  }
  // The follow-up is not cleared when it finishes, so callers stop at the first TRUE.
  if (seq->followUp(&seq->step, seq->user)) return TRUE;
  return FALSE;
}

// Only chooses and installs the function; its steps run later through BtlMainSeq_Run. Positions
// are first marked as having no client, so those the chosen set-up does not fill stay
// recognisable.
void BtlMain_SetSetupSeq(BtlMainSeq *seq, BtlMainWork *work, BtlSetup *setup) {
  std::memset(work->posClients, BTL_CLIENT_NONE, sizeof work->posClients);
  BtlMainSeqFunc func;
  const u32 style = setup->battleStyle;
  // A link battle and a local one have separate set-ups per style. Multi mode is looked at only
  // for a local double, and a style outside the four listed falls back to the local single set-up,
  // even in a link battle.
  if (setup->commMode) {
    switch (style) {
    case BTL_STYLE_SINGLE: func = BtlMain_SetupCommSingle; break;
    case BTL_STYLE_DOUBLE: func = BtlMain_SetupCommDouble; break;
    case BTL_STYLE_TRIPLE: func = BtlMain_SetupCommTriple; break;
    case BTL_STYLE_ROTATION: func = BtlMain_SetupCommRotation; break;
    default: func = BtlMain_SetupAloneSingle; break;
    }
  } else if (style == BTL_STYLE_DOUBLE) func = setup->multiMode ? BtlMain_SetupAloneMulti : BtlMain_SetupAloneDouble;
  else if (style == BTL_STYLE_TRIPLE) func = BtlMain_SetupAloneTriple;
  else if (style == BTL_STYLE_ROTATION) func = BtlMain_SetupAloneRotation;
  else func = BtlMain_SetupAloneSingle;
  BtlMainSeq_Set(seq, func, work);
}

void BtlMain_SetCleanupSeq(BtlMainSeq *seq, BtlMainWork *work, BtlSetup *) {
  BtlMainSeq_Set(seq, BtlMain_Cleanup, work);
}

// ---------------------------------------------------------------- trainers and source parties

void BtlMain_InitTrainers(BtlMainWork *work) {
  // The name is not set here. It is null from the memset in BtlMain_ProcInit, and
  // BtlMain_FreeTrainers depends on that when a slot was never filled.
  for (u32 i = 0; i < BTL_CLIENTS; i++) {
    work->trainers[i].playerInfo = nullptr;
    work->trainers[i].trainerId = 0;
    work->trainers[i].aiFlags = 0;
    work->chatter[i] = nullptr;
  }
}

// Each client gets two source parties, one for the client side and one for the server side, so the
// two can hold different states. All come from the battle's heap and are released by
// BtlMain_FreeSrcParties.
void BtlMain_CreateSrcParties(BtlMainWork *work) {
  for (u32 i = 0; i < BTL_CLIENTS; i++) {
    work->srcParties[i] = VoskParty_Create(work->heapId);
    work->serverSrcParties[i] = VoskParty_Create(work->heapId);
  }
  work->scratchParty = VoskParty_Create(work->heapId);
}

void BtlMain_FreeSrcParties(BtlMainWork *work) {
  // Null entries are skipped and freed ones set to null, so this also works when the parties were
  // never created and a second call frees nothing twice.
  for (u32 i = 0; i < BTL_CLIENTS; i++) {
    if (work->srcParties[i]) QJL_HeapFree(work->srcParties[i]);
    if (work->serverSrcParties[i]) QJL_HeapFree(work->serverSrcParties[i]);
    work->srcParties[i] = work->serverSrcParties[i] = nullptr;
  }
  if (work->scratchParty) QJL_HeapFree(work->scratchParty);
  work->scratchParty = nullptr;
}

void BtlMain_FreeTrainers(BtlMainWork *work) {
  for (u32 i = 0; i < BTL_CLIENTS; i++) {
    BtlTrainerData *t = &work->trainers[i];
    // Whatever is stored in playerInfo, name and chatter is freed here, so it must be a heap block
    // the battle owns. A pointer borrowed from the set-up would be released under its owner.
    if (t->playerInfo) QJL_HeapFree(t->playerInfo);
    if (t->name) QJL_StrBufFree(t->name);
    t->playerInfo = nullptr;
    t->name = nullptr;
    if (work->chatter[i]) QJL_HeapFree(work->chatter[i]);
    work->chatter[i] = nullptr;
  }
}

// ---------------------------------------------------------------- outcome

s32 BtlMain_DetermineResult(BtlMainWork *work) {
  BtlSetup *setup = work->setup;
  s32 result;
  // The order of these tests is the priority of the outcomes. A link error hides a capture, a
  // capture hides an escape, and the stored result counts only when none of them applies.
  if (setup->battleType == BTL_KIND_CAPTURE_DEMO) result = BTL_RES_WIN;
  else if (work->flags & BTLW_COMM_ERROR) result = BTL_RES_COMM_ERROR;
  else if (setup->captureSlot != BTL_CAPTURE_NONE) result = BTL_RES_CAPTURE;
  else if (BtlClientIDList_GetCount(&work->escapedClients))
    result = BtlClientIDList_GetEscapeResult(&work->escapedClients, work->playerClientId, setup->battleType);
  else {
    // A battle that ends with nothing decided counts as a win. The value is stored in the work, so
    // a later SetBattleResult can no longer change it.
    if (work->result == BTL_RESULT_UNDECIDED) work->result = BTL_RES_WIN;
    result = work->result;
  }
  // The answer is also written to the set-up, so each call refreshes setup->result.
  setup->result = result;
  return result;
}

// Not a plain getter: it can turn an undecided result into a win and it writes the set-up.
s32 GetBattleResult(BtlMainWork *work) { return BtlMain_DetermineResult(work); }

void SetBattleResult(BtlMainWork *work, s32 code) {
  // The first result reported stays; later ones are ignored.
  if (work->result == BTL_RESULT_UNDECIDED) work->result = code;
}

void BtlSetup_ClearResults(BtlSetup *setup) {
  setup->hpSum = 0;
  std::memset(setup->resultStats, 0, sizeof setup->resultStats);
}

void BtlMain_StoreRecData(BtlMainWork *work) {
  BtlSetup *setup = work->setup;
  // A playback must not overwrite the recording it is reading, and without a buffer there is
  // nowhere to store one.
  if (!setup->recBuffer || setup->recPlay) return;
  BattleClient *player = work->clients[work->playerClientId];
  if (!player) return;
  u32 length = 0;
  const u8 *data = BattleClient_GetRecordData(player, &length);
  // A recording longer than the set-up's buffer is not kept.
  if (!data || !length || length > BTL_REC_BUFFER) return;
  std::memcpy(setup->recBuffer, data, length);
  setup->recLength = length;
  // The random state is kept with the recording because playback needs it: BtlMain_ProcInit copies
  // it back instead of building a new seed.
  std::memcpy(setup->randomState, &work->randomContext, sizeof setup->randomState);
}

static u32 FaintedCount(VoskCon *container, u32 client) {
  // A client that is not in the battle counts as 0, so the caller can add up clients without
  // asking which exist.
  if (!DoesClientExist(container->work, client)) return 0;
  BattleParty *party = GetPartyData(container, client);
  return GetNumVrensInParty(party) - GetAlivePartyCount(party);
}

void BtlMain_StoreResultStats(BtlMainWork *work) {
  // The figures come from the server's flow and its copy of the parties, so a machine that does
  // not run the server leaves them as they are.
  if (!work->serverFlag || !work->server) return;
  BtlSetup *setup = work->setup;
  BtlServerFlow *flow = BattleServer_GetFlow(work->server);
  u8 *s = setup->resultStats;
  s[0] = (u8)GetTurnCounter(flow);
  s[1] = BtlServerFlow_GetSwitchCount(flow, 0);
  for (u32 i = 0; i < 5; i++) s[2 + i] = BtlServerFlow_GetHitCount(flow, i);
  // Reads the result from the set-up, so BtlMain_DetermineResult must have run before this
  // function.
  s[7] = setup->result == BTL_RES_WIN;
  VoskCon *con = &work->serverCon;
  BattleParty *party = GetPartyData(con, 0);
  // Both totals are taken over client 0's whole party: the kinds of moves each creature used, and
  // the HP left.
  u32 kinds = 0, hp = 0;
  for (u32 i = 0; i < GetNumVrensInParty(party); i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    kinds += BattleVren_GetUsedMoveKindCount(v);
    hp += (u32)GetBattleVrenStat(v, BVS_HP);
  }
  setup->hpSum = (u16)hp;
  // Clients 1 and 3 share one figure, client 0 has the next. In a battle without client 3 its part
  // is simply 0.
  s[8] = (u8)(FaintedCount(con, 1) + FaintedCount(con, 3));
  s[9] = (u8)FaintedCount(con, 0);
  s[10] = (u8)kinds;
}

// Held items come back after a trainer battle: one the battle could not use
// up is returned, one the battle changed is gone.
static void RestoreHeldItems(VoskParty *party, VoskParty *before) {
  // The two parties are compared place by place, up to the shorter one, so they must be in the
  // same order. Without the earlier party nothing is restored.
  if (!before) return;
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n && i < VoskParty_GetVskCount(before); i++) {
    PartyVsk *now = VoskParty_GetVsk(party, i), *was = VoskParty_GetVsk(before, i);
    // The parameter setter reads a whole word from its value.
    u32 held = (u16)VoskParty_GetParam(was, P_HELD_ITEM, nullptr);
    u32 current = (u16)VoskParty_GetParam(now, P_HELD_ITEM, nullptr);
    // The item held before decides the case. If its parameter is 0 it is written back whatever is
    // held now. Otherwise an unchanged item stays, and a changed one leaves the creature with
    // nothing, so an item gained in the battle is not kept either.
    if (ItemGetParam((u16)held, 16) == 0) VoskParty_SetParam(now, P_HELD_ITEM, &held);
    else if (current != held) {
      u32 none = 0;
      VoskParty_SetParam(now, P_HELD_ITEM, &none);
    }
  }
}

void BtlMain_StorePartiesToSetup(BtlMainWork *work) {
  BtlSetup *setup = work->setup;
  // Playbacks and studio battles leave the set-up's parties as they were.
  if (setup->recPlay || StudioMode(setup)) return;
  const u32 type = setup->battleType;
  const u32 player = work->playerClientId;
  if (type == BTL_KIND_WILD || type == BTL_KIND_TRAINER) {
    // The server's copy is the one written back. It is first brought up to date in the source
    // party, which the steps below then adjust and store.
    VoskCon_StoreClientSrcPartyInOrder(&work->serverCon, work, player);
    VoskParty *party = VoskCon_GetSrcParty(&work->serverCon, player);
    if (type == BTL_KIND_TRAINER && BtlCalc_IsBossTrainerClass(work->trainers[1].trainerClass))
      FriendshipManagerCalcParty(party, setup->fieldStatus.zone, work->heapId);
    // Has to come before BtlSetup_SetParty, because parties[0] still holds the party from before
    // the battle and is about to be replaced.
    if (type == BTL_KIND_TRAINER) RestoreHeldItems(party, setup->parties[0]);
    BtlSetup_SetParty(setup, party, 0);
  }
  // Only a wild battle hands the opponent's party back, in slot 1.
  if (type == BTL_KIND_WILD) {
    const u32 foe = GetOpponentClientID(work, player, 0);
    VoskCon_StoreClientSrcParty(&work->serverCon, work, foe, 1);
    BtlSetup_SetParty(setup, VoskCon_GetSrcParty(&work->serverCon, foe), 1);
  }
  if (type == BTL_KIND_CAPTURE_DEMO) return;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    // The slot depends on the player's own id as well as the client's, so the summary is arranged
    // from this player's point of view.
    const u32 slot = ClientIDToSetupIndex(player, c);
    // Cleared before the existence test, so an absent client's creatures read 0 and not a leftover
    // value.
    std::memset(setup->creatureStates[slot], 0, sizeof setup->creatureStates[slot]);
    if (!DoesClientExist(work, c)) continue;
    BattleParty *party = GetPartyData(&work->clientCon, c);
    // Both sums run over the whole party, fainted creatures included. The percentage is rounded
    // down: 45 HP of 120 gives 4500 / 120 = 37.
    u32 hp = 0, maxHp = 0;
    const u32 first = GetClientFirstVrenID(c);
    for (u32 i = 0; i < GetNumVrensInParty(party); i++) {
      BattleVren *v = BattleParty_GetVren(party, i);
      // Ids run on across clients, so the client's first id is subtracted to get a place in the
      // party: with first 6, id 8 lands at 2. An id below first wraps to a huge unsigned number
      // and fails the test against 6.
      const u32 at = GetVrenID(v) - first;
      // 2 is fainted, 1 has a status, 0 neither. Fainting is tested first, so a fainted creature
      // with a status reads 2.
      if (at < 6) setup->creatureStates[slot][at] = IsFainted(v) ? 2 : GetBattleVrenStatus(v) ? 1 : 0;
      hp += (u32)GetBattleVrenStat(v, BVS_HP);
      maxHp += (u32)GetBattleVrenStat(v, BVS_MAX_HP);
    }
    // A party without any maximum HP reads 0 %.
    setup->hpPercent[slot] = maxHp ? (s32)(u32)_u32_div_f(hp * 100, maxHp) : 0;
  }
}

// ---------------------------------------------------------------- film studio

void BtlMain_LoadStudioData(BtlMainWork *work, u32 movie) {
  work->studioRules = QJL_ArcSysReadHeapNew(BTL_STUDIO_ARC, movie, work->heapId);
  // The size is asked for only when the read gave data, so a null pointer goes with a size of 0.
  work->studioRulesSize = work->studioRules ? QJL_ArcSysGetDataLength(BTL_STUDIO_ARC, movie) : 0;
  work->studioWork = (u8 *)QJL_HeapAlloc(work->heapId, STUDIO_WORK_SIZE, TRUE);
  work->studioWork[8] = 255;
  work->studioCutin = ZuridovuCutin_Create(work->heapId);
  // In mode 2 the music plays on past the battle: BtlMain_ProcExit neither fades nor stops it
  // while this flag is set.
  if (StudioMode(work->setup) == 2) work->flags |= BTLW_KEEP_BGM;
}

void BtlMain_FreeStudioData(BtlMainWork *work) {
  // The cut-in object has its own delete function, the other two are plain heap blocks. Pointers
  // and size are reset so nothing refers to freed memory afterwards.
  if (work->studioCutin) ZuridovuCutin_Delete(work->studioCutin);
  if (work->studioWork) QJL_HeapFree(work->studioWork);
  if (work->studioRules) QJL_HeapFree(work->studioRules);
  work->studioCutin = nullptr;
  work->studioWork = nullptr;
  work->studioRules = nullptr;
  work->studioRulesSize = 0;
}

// ---------------------------------------------------------------- main loops

static void CopyClientList(BattleClient *client, BtlClientIDList *out) { BattleClient_GetClientIDList(client, out); }

BOOL BtlMain_MainLoopAlone(BtlMainWork *work) {
  BOOL done = FALSE;
  // Order within a frame: server, then clients, then the view. The server's return value is not
  // used here; a local battle ends when a client reports it is done.
  if (work->server) BattleServer_Main(work->server);
  for (u32 i = 0; i < BTL_CLIENTS; i++) {
    if (!work->clients[i]) continue;
    if (BattleClient_Main(work->clients[i])) {
      // The client's list of those who escaped is what BtlMain_DetermineResult later reads. The
      // loop does not stop here, so the remaining clients still get their turn in this frame.
      CopyClientList(work->clients[i], &work->escapedClients);
      done = TRUE;
    }
  }
  if (work->viewCore) BtlvCore_Update(work->viewCore);
  return done;
}

static BOOL CommErrorCheck(BtlMainWork *work) {
  // Both flags together mean the battle was given up, so the main loop ends without running
  // anything more.
  if ((work->flags & BTLW_COMM_ERROR) && (work->flags & BTLW_ABANDONED)) return TRUE;
  // The flag is tested first so that an error is handled once. The clients are told to quit but
  // the answer is FALSE, which gives them further frames to wind down.
  if (!(work->flags & BTLW_COMM_ERROR) && BtlNet_CheckError()) {
    work->flags |= BTLW_COMM_ERROR;
    BtlMain_ForceQuitClients(work);
  }
  return FALSE;
}

BOOL BtlMain_MainLoopCommServer(BtlMainWork *work) {
  if (CommErrorCheck(work)) return TRUE;
  BOOL result = FALSE;
  // The battle can end from two sides, the server finishing or all local clients being done, and
  // either one supplies the escape list.
  if (work->server && BattleServer_Main(work->server)) {
    BattleServer_GetClientIDList(work->server, &work->escapedClients);
    result = TRUE;
  }
  // A client's end is remembered in clientDone and it is not run again. In the local loop that is
  // not needed, since the first finished client ends the loop.
  for (u32 i = 0; i < BTL_CLIENTS; i++)
    if (work->clients[i] && !work->clientDone[i]) work->clientDone[i] = (u8)BattleClient_Main(work->clients[i]);
  if (BtlMain_AreAllClientsDone(work)) {
    if (work->clients[work->playerClientId]) CopyClientList(work->clients[work->playerClientId], &work->escapedClients);
    result = TRUE;
  }
  if (work->viewCore) BtlvCore_Update(work->viewCore);
  return result;
}

// For the machine without the server: only its clients and the view run, and a client that
// finishes ends the loop.
BOOL BtlMain_MainLoopCommClient(BtlMainWork *work) {
  if (CommErrorCheck(work)) return TRUE;
  BOOL result = FALSE;
  for (u32 i = 0; i < BTL_CLIENTS; i++) {
    if (work->clients[i] && BattleClient_Main(work->clients[i])) {
      CopyClientList(work->clients[i], &work->escapedClients);
      result = TRUE;
    }
  }
  if (work->viewCore) BtlvCore_Update(work->viewCore);
  return result;
}

void BtlMain_ForceQuitClients(BtlMainWork *work) {
  for (u32 i = 0; i < BTL_CLIENTS; i++)
    if (work->clients[i]) BattleClient_SetForceQuit(work->clients[i]);
}

// Empty slots do not count as unfinished, so with no clients at all the answer is TRUE.
BOOL BtlMain_AreAllClientsDone(BtlMainWork *work) {
  for (u32 i = 0; i < BTL_CLIENTS; i++)
    if (work->clients[i] && !work->clientDone[i]) return FALSE;
  return TRUE;
}

// Each client has its own stream in the reader; one not read to its end is enough for FALSE.
BOOL BtlMain_IsRecReadComplete(BtlMainWork *work) {
  for (u32 i = 0; i < BTL_CLIENTS; i++)
    if (work->clients[i] && !BtlRecReader_IsReadComplete(&work->recReader, i)) return FALSE;
  return TRUE;
}

// ---------------------------------------------------------------- the process

int BtlMain_ProcInit(QJL_Proc *proc, int *seq, void *param, void *) {
  BtlSetup *setup = (BtlSetup *)param;
  BtlMainWork *work;
  // Returning 0 has the step called again, 1 ends the set-up. Step 0 builds everything that needs
  // no partner, step 1 waits for the link, and the default step runs the mode's sequence to its
  // end.
  switch (*seq) {
  case 0: {
    // The heaps come first because the work itself is allocated from the system heap on the next
    // lines.
    QJL_HeapCreateChild(1, BTL_HEAP_SYSTEM, BTL_HEAP_SYSTEM_SIZE);
    QJL_HeapCreateChild(1, BTL_HEAP_NET, BTL_HEAP_NET_SIZE);
    QJL_HeapCreateChild(1, BTL_HEAP_VIEW, BTL_HEAP_VIEW_SIZE);
    work = (BtlMainWork *)QJL_ProcInitSubsystem(proc, sizeof(BtlMainWork), BTL_HEAP_SYSTEM);
    // The exit code tests pointers for null before it frees them, so the work has to start out as
    // zeros.
    std::memset(work, 0, sizeof *work);
    BtlvCore_InitSystem(BTL_HEAP_VIEW);
    BattleOverlay_LoadDev();
    // Callbacks already in place are left alone. The flag remembers that this battle installed
    // them, so the exit takes back only its own.
    if (!QJL_SndIsVolumeControlCallbackSet()) {
      QJL_SndSetVolumeControlCallbacks();
      work->flags |= BTLW_VOLUME_CALLBACKS;
    }
    work->heapId = BTL_HEAP_SYSTEM;
    work->setup = setup;
    setup->captureSlot = BTL_CAPTURE_NONE;
    work->playerInfo = setup->playerInfos[0];
    work->gameTimeLimit = setup->gameTimeLimit;
    work->commandTimeLimit = setup->commandTimeLimit;
    // BTLW_VOLUME_CALLBACKS is left out of the mask on purpose, as it was set just above and the
    // exit still needs it.
    work->flags &= (u8)~(BTLW_COMM_ERROR | BTLW_ABANDONED | BTLW_PRIZE_FIXED | BTLW_LOSS_DONE | BTLW_KEEP_BGM |
                         BTLW_MONEY_DOUBLED);
    work->extraPartyCount = 0;
    work->mainLoop = nullptr;
    work->viewCore = nullptr;
    work->result = BTL_RESULT_UNDECIDED;
    work->textSpeed = setup->options ? Config_GetTextSpeed(setup->options) : 0;
    // Without options the animations are on and the text speed is 0.
    if (!setup->options || Config_GetBattleScene(setup->options) == 0) work->flags |= BTLW_ANIMATIONS;
    work->battleField = BtlField_Create(BTL_HEAP_SYSTEM);
    VoskCon_Init(&work->clientCon, work, 0);
    VoskCon_Init(&work->serverCon, work, 1);
    BtlSetup_ClearResults(setup);
    work->disguiseVsk = nullptr;
    work->partyPacket = nullptr;
    // A playback takes its random state from the set-up, so it starts from the stored state; other
    // battles build a new seed. Either way the context is filled before BtlCalc_Init receives it.
    if (setup->recPlay) std::memcpy(&work->randomContext, setup->randomState, sizeof work->randomContext);
    else buildSeed(&work->randomContext);
    BtlCalc_Init(&work->randomContext, BTL_HEAP_SYSTEM);
    // The battle reads its moves' records every turn, with or without an AI:
    // from memory, not the archive.
    QVL_MoveInitDataCache(TRAI_MOVE_CACHE, BTL_HEAP_SYSTEM);
    work->prizeMoney = BtlCalc_GetPrizeMoney(setup);
    work->bonusMoney = 0;
    work->lossMoney = 0;
    // A playback keeps the chatterEffect values that came in its set-up.
    if (!setup->recPlay) std::memset(setup->chatterEffect, 0, sizeof setup->chatterEffect);
    BtlClientIDList_Init(&work->escapedClients);
    BtlNet_Init(setup->netHandle, setup->netMemberMask, BTL_HEAP_NET);
    BtlCalc_SetHeapID(BTL_HEAP_SYSTEM);
    // Must follow the clearing of the flags above, since loading may set BTLW_KEEP_BGM.
    if (StudioMode(setup)) BtlMain_LoadStudioData(work, setup->studioDataId);
    (*seq)++;
    return 0;
  }
  case 1:
    work = (BtlMainWork *)proc->work;
    // The main loop is still null at this point, so BtlMain_ProcMain ends at once and the exit
    // follows.
    if (setup->netHandle && BtlNet_CheckError()) {
      work->flags |= BTLW_COMM_ERROR | BTLW_ABANDONED;
      return 1;
    }
    if (!BtlNet_IsInitSynced()) return 0;
    BtlAdapter_InitSystem(setup->commMode);
    // Only installs the sequence. Its first step runs in the next call, by which time the trainers
    // and parties prepared below exist.
    BtlMain_SetSetupSeq(&work->mainSeq, work, setup);
    work->subStep = 0;
    BtlMain_InitTrainers(work);
    BtlMain_CreateSrcParties(work);
    (*seq)++;
    return 0;
  default:
    work = (BtlMainWork *)proc->work;
    if (!BtlMainSeq_Run(&work->mainSeq)) return 0;
    // The link failed during the set-up. With both flags set, the link loops end on their first
    // check.
    if (work->flags & BTLW_COMM_ERROR) {
      work->flags |= BTLW_ABANDONED;
      return 1;
    }
    if (setup->battleType != BTL_KIND_CAPTURE_DEMO) IncRecord(work, BTL_RECORD_BATTLES);
    return 1;
  }
}

int BtlMain_ProcMain(QJL_Proc *, int *, void *, void *workp) {
  BtlMainWork *work = Work(workp);
  // No loop was installed, as after a link error before the set-up: there is nothing to play and
  // nothing to store.
  if (!work->mainLoop) return 1;
  if (!work->mainLoop(work)) return 0;
  BtlSetup *setup = work->setup;
  // A playback reports only whether the recording was read to its end. Result, parties and money
  // are not written.
  if (setup->recPlay) {
    if (BtlMain_IsRecReadComplete(work)) setup->miscBits |= STUDIO_READ_COMPLETE;
    else setup->miscBits &= (u16)~STUDIO_READ_COMPLETE;
    return 1;
  }
  // The result comes first because the statistics read it from the set-up.
  const s32 result = BtlMain_DetermineResult(work);
  BtlMain_StoreRecData(work);
  BtlMain_StoreResultStats(work);
  BtlMain_StorePartiesToSetup(work);
  // The money is a signed change: prize plus bonus for a win, the loss as a negative amount for a
  // defeat or draw. Other results, such as an escape or a capture, leave the field untouched.
  if (result == BTL_RES_WIN) setup->money = work->prizeMoney + GetBonusMoney(work);
  else if (result == BTL_RES_LOSE || result == BTL_RES_DRAW) setup->money = -work->lossMoney;
  return 1;
}

int BtlMain_ProcExit(QJL_Proc *proc, int *seq, void *, void *workp) {
  BtlMainWork *work = Work(workp);
  switch (*seq) {
  case 0:
    if (!(work->flags & BTLW_KEEP_BGM)) QJL_SndBGMFadeOut(MUSIC_FADE_FRAMES);
    work->subStep = 0;
    if (StudioMode(work->setup)) BtlMain_FreeStudioData(work);
    // A main screen that is already off its normal brightness is not faded: both screens go
    // straight to -16 and the fade step is left out.
    if (GX_GetMasterBrightness() != 0) {
      GX_SetMasterBrightness(-16);
      GXS_SetMasterBrightness(-16);
      work->subStep = -16;
      *seq = 2;
    } else *seq = 1;
    return 0;
  case 1:
    if (work->subStep > -16) {
      // One level per call, so 16 calls take subStep from 0 to -16. The comparisons only ever
      // darken: a screen already below the current level is left until the fade catches up.
      work->subStep--;
      if (GX_GetMasterBrightness() > work->subStep) GX_SetMasterBrightness(work->subStep);
      if (GXS_GetMasterBrightness() > work->subStep) GXS_SetMasterBrightness(work->subStep);
      return 0;
    }
    *seq = 2;
    return 0;
  case 2:
    if (!(work->flags & BTLW_KEEP_BGM)) {
      // Waits for the fade begun in step 0 to end before the music is stopped, so it is not cut
      // off.
      if (QJL_SndBGMIsFading()) return 0;
      QJL_SndBGMStopImmediate();
    }
    *seq = 3;
    return 0;
  case 3:
    if (work->battleField) BtlField_Delete(work->battleField);
    work->battleField = nullptr;
    if (work->disguiseVsk) QJL_HeapFree(work->disguiseVsk);
    if (work->partyPacket) QJL_HeapFree(work->partyPacket);
    work->disguiseVsk = nullptr;
    work->partyPacket = nullptr;
    BtlCalc_Exit();
    QVL_MoveFreeDataCache();
    BtlMain_FreeSrcParties(work);
    BtlMain_FreeTrainers(work);
    // Only prepares the clean-up; step 4 runs it, possibly over several calls. By then the parties
    // and trainer data are gone, so its steps must not use them.
    BtlMain_SetCleanupSeq(&work->mainSeq, work, work->setup);
    *seq = 4;
    return 0;
  case 4:
    // The adapter and the link are shut down only after the clean-up sequence has finished.
    if (!BtlMainSeq_Run(&work->mainSeq)) return 0;
    BtlAdapter_QuitSystem();
    BtlNet_Exit();
    *seq = 5;
    return 0;
  default: {
    BtlvCore_ExitSystem();
    QJL_SndPlayerSetMuteStateEx(1, MUTE_GROUP);
    VoskVoice_ResetMasterVolume();
    if (work->flags & BTLW_VOLUME_CALLBACKS) {
      RingtoneSys_RestoreLidCallbacks();
      // Written while the work still exists; the release just below ends its life, and nothing
      // after that may read it.
      work->flags &= (u8)~BTLW_VOLUME_CALLBACKS;
    }
    QJL_ProcReleaseSubsystem(proc);
    // The heaps go after everything allocated from them, in the reverse of the order they were
    // created.
    QJL_HeapDelete(BTL_HEAP_VIEW);
    QJL_HeapDelete(BTL_HEAP_NET);
    QJL_HeapDelete(BTL_HEAP_SYSTEM);
    BattleOverlay_UnloadDev();
    return 1;
  }
  }
}

// Every battle of the game, from the field, a link, a facility, a film or a
// recording, runs as this process.
QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};

} // namespace QZ_NS
