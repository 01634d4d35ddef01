// The trainer AI machine: scores every move of the acting creature by its
// trainer's AI scripts, one script machine per computer client, the scripts
// shared between machines through a small cache.
#include "m2/tr_ai.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/frame_hooks.h"
#include "m2/arc.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/random.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 { STYLE_SINGLE = 0, STYLE_DOUBLE = 1, STYLE_TRIPLE = 2, STYLE_ROTATION = 3 };
enum : u32 { MOVE_PARAM_TARGET = 27, TARGET_CLASS_ALLY_OR_SELF = 1, MOVE_FLAG_REACHES_ALL = 11 };
enum : u32 { HEAVY_SCRIPT = 2 };  // read from the heap's far end

} // namespace

// The machine's sizes come from the ROM; its tables are the program's.
QZ_MACHDATA static VMInitParam sTrAIVMInitParam = {};
QZ_ASSET(QZ_GAME_CODE, "tr_ai_sTrAIVMInitParam", sTrAIVMInitParam, "u16*2,ptr,u32,ptr,u32*2")

QZ_MACHBSS static TrAIScriptCache *sScriptCache;

static TrAIWork *WorkOf(VM *vm) { return (TrAIWork *)VM_GetWork(vm); }
static const TrAIWork *WorkOf(const VM *vm) { return (const TrAIWork *)vm->work; }

// Scales the draw by taking the top half of a 64-bit product, so the result is below n: with n
// 100, a draw of 0x80000000 gives 50. An n of 0 returns the raw draw.
u32 TrAI_Random(u32 n) {
  const u32 draw = QJL_RandomMT();
  return n == 0 ? draw : (u32)(((u64)n * draw) >> 32);
}

void TrAI_CreateScriptCache(HeapID heap) {
  // One cache serves all machines; a later call keeps the existing one, on the heap it was first
  // made from.
  if (sScriptCache) return;
  sScriptCache = (TrAIScriptCache *)QJL_HeapAlloc(heap, sizeof(TrAIScriptCache), TRUE);
  // Free entries need a mark of their own, because 0 is a real script number.
  for (u8 &n : sScriptCache->numbers) n = TRAI_NO_SCRIPT;
}

// Frees what the entries hold without looking at their counts, so no script may be in use any
// more.
void TrAI_FreeScriptCache(void) {
  if (!sScriptCache) return;
  for (u32 i = 0; i < TRAI_CACHE_ENTRIES; i++)
    if (sScriptCache->data[i]) QJL_HeapFree(sScriptCache->data[i]);
  QJL_HeapFree(sScriptCache);
  sScriptCache = nullptr;
}

VM *TrAI_CreateVM(BtlMainWork *mainModule, BtlServerFlow *flow, VoskCon *container, u32 aiFlags, HeapID heap) {
  TrAIWork *w = (TrAIWork *)QJL_HeapAlloc(heap, sizeof(TrAIWork), TRUE);
  w->heap = heap;
  w->commandResult = 1;
  w->aiFlags = aiFlags;
  w->scriptArc = QJL_ArcSysCreateFileHandle(TRAI_SCRIPT_ARC, heap);
  w->itemArc = QVL_ItemArcHandleCreate(heap);
  w->mainModule = mainModule;
  w->flow = flow;
  w->container = container;
  w->battleStyle = BtlSetup_GetBattleStyle(mainModule);
  w->battleType = BtlSetup_GetBattleType(mainModule);
  for (s16 &s : w->targetScores) s = -1;
  for (u8 &m : w->targetMoves) m = TRAI_NO_MOVE;
  const VMWorkInitParam init{sTrAIVMInitParam.stackCapacity, sTrAIVMInitParam.registerCount, sTrAICommands,
                             TRAI_COMMANDS};
  w->vm = VM_CreateForWork(heap, &init, TRAI_COMMANDS, w);
  // The move data cache is shared too and is made only when none is there.
  if (!QVL_MoveIsDataCachePresent()) QVL_MoveInitDataCache(TRAI_MOVE_CACHE, heap);
  TrAI_CreateScriptCache(heap);
  return w->vm;
}

void TrAI_DeleteVM(VM *vm) {
  TrAIWork *w = WorkOf(vm);
  // Goes first, because releasing a shared script looks up its entry in the cache freed below. The
  // work goes last, as the handles are read from it.
  if (w->script) TrAI_ReleaseScript(w);
  if (w->scriptArc) QJL_ArcToolFree(w->scriptArc);
  if (w->itemArc) QJL_ArcToolFree((QJL_ArcTool *)w->itemArc);
  if (QVL_MoveIsDataCachePresent()) QVL_MoveFreeDataCache();
  TrAI_FreeScriptCache();
  VM_Free(vm);
  QJL_HeapFree(w);
}

// Called before each new decision; TrAI_Think then runs it, over several calls if need be. The
// machine, archive handles and seen moves are kept from earlier decisions.
void TrAI_Setup(VM *vm, const u8 *flags, u32 attackerPos) {
  TrAIWork *w = WorkOf(vm);
  if (w->script) TrAI_ReleaseScript(w);  // a decision given up while suspended
  VM_Halt(vm);
  w->phase = TRAI_PHASE_START;
  w->moveSlot = 0;
  w->moveId = 0;
  w->result = 0;
  w->state = 0;
  w->scriptNo = 0;
  w->attacker = (u8)attackerPos;
  // A working copy that RunAll shifts away; aiFlags stays whole so every target can start from it
  // again.
  w->flagsLeft = w->aiFlags;
  // A move whose flag is set starts at 100 and the scripts work from there; the others start at 0.
  for (u32 i = 0; i < TRAI_SLOTS; i++) w->baseScores[i] = flags[i] ? 100 : 0;
  // Nothing of an earlier decision is taken for this one's targets.
  for (s16 &s : w->targetScores) s = -1;
  for (u8 &m : w->targetMoves) m = TRAI_NO_MOVE;
  // The command budget covers the whole decision, over all its moves, scripts and targets.
  w->commands = 0;
  w->runawayTold = 0;
  w->turnRandom = TrAI_Random(256);
}

BattleVren *TrAI_GetBattleVren(TrAIWork *w, u32 pos) {
  return pos < TRAI_POSITIONS ? VoskCon_GetPosVren(w->container, pos) : nullptr;
}

BattleVren *TrAI_GetPartyVren(TrAIWork *w, u32 client, u32 index) {
  BattleParty *party = GetClientParty(w->container, client);
  return party ? GetBattleVrenFromParty(party, index) : nullptr;
}

// In a double battle the partner differs in bit 1: 0 pairs with 2 and 1 with 3. In a triple,
// places 0 and 2 of a side look to the middle and the middle looks to place 2. In other styles a
// position is its own partner.
static u32 PartnerOf(const TrAIWork *w, u32 pos) {
  switch (w->battleStyle) {
  case STYLE_DOUBLE: return pos ^ 2;
  case STYLE_TRIPLE: {
    static const u8 kNext[3] = {1, 2, 1};
    const u32 index = pos >> 1;
    return index < 3 ? GetPosOnSameSide(pos, kNext[index]) : pos;
  }
  default: return pos;
  }
}

// Any code other than 1, 2 or 3 means the defender.
u32 TrAI_GetTargetPos(const TrAIWork *w, u32 who) {
  switch (who) {
  case 1: return w->attacker;
  case 2: return PartnerOf(w, w->defender);
  case 3: return PartnerOf(w, w->attacker);
  default: return w->defender;
  }
}

void TrAI_ResetScores(TrAIWork *w) { std::memcpy(w->scores, w->baseScores, sizeof w->scores); }

// Keeps the distinct moves seen at each position, filled from the front with 0 as the end. A
// previous move of 0 adds nothing, and once all slots are taken a new move is dropped.
void TrAI_RememberDefenderMove(TrAIWork *w) {
  if (!w->defenderVren || w->defender >= TRAI_POSITIONS) return;
  const u16 previous = GetPreviousMoveID(w->defenderVren);
  u16 *seen = w->seenMoves[w->defender];
  for (u32 i = 0; i < TRAI_SLOTS; i++) {
    if (seen[i] == previous) return;
    if (seen[i] == 0) {
      seen[i] = previous;
      return;
    }
  }
}

// ---------------------------------------------------------------- scripts

void TrAI_LoadScript(TrAIWork *w) {
  TrAIScriptCache *c = sScriptCache;
  if (!c) {
    TrAI_CreateScriptCache(w->heap);
    c = sScriptCache;
  }
  for (u32 i = 0; i < TRAI_CACHE_ENTRIES; i++)
    if (c->numbers[i] == w->scriptNo) {
      c->counts[i]++;
      w->script = (const u8 *)c->data[i];
      w->scriptSize = c->sizes[i];
      w->scriptPrivate = 0;
      return;
    }
  const HeapID heap = w->scriptNo == HEAVY_SCRIPT ? (HeapID)(w->heap | HEAPID_TAIL) : w->heap;
  u32 size = 0;
  void *data = w->scriptArc ? QJL_ArcToolReadHeapNewLZGetLen(w->scriptArc, w->scriptNo, FALSE, heap, &size)
                            : QJL_HeapAlloc(heap, 0, FALSE);
  w->script = (const u8 *)data;
  w->scriptSize = size;
  for (u32 i = 0; i < TRAI_CACHE_ENTRIES; i++)
    if (c->numbers[i] == TRAI_NO_SCRIPT) {
      c->numbers[i] = w->scriptNo;
      c->counts[i] = 1;
      c->data[i] = data;
      c->sizes[i] = size;
      w->scriptPrivate = 0;
      return;
    }
  w->scriptPrivate = 1;  // every entry taken: this run's own copy
}

// A private copy is freed directly. A shared one is freed when its last user lets go, and its
// entry becomes free for another script. The data pointer is compared as well as the number, so
// that only the entry this machine really uses is touched.
void TrAI_ReleaseScript(TrAIWork *w) {
  if (!w->script) return;
  if (w->scriptPrivate) {
    QJL_HeapFree((void *)w->script);
  } else if (TrAIScriptCache *c = sScriptCache) {
    for (u32 i = 0; i < TRAI_CACHE_ENTRIES; i++)
      if (c->numbers[i] == w->scriptNo && c->data[i] == w->script) {
        if (c->counts[i] > 0) c->counts[i]--;
        if (c->counts[i] == 0) {
          QJL_HeapFree(c->data[i]);
          c->data[i] = nullptr;
          c->sizes[i] = 0;
          c->numbers[i] = TRAI_NO_SCRIPT;
        }
        break;
      }
  }
  w->script = nullptr;
  w->scriptSize = 0;
  w->scriptPrivate = 0;
}

// Whether a triple battle's move reaches the defender from the attacker.
static bool Reaches(const TrAIWork *w, u16 move) {
  return IsAdjacentOpponent(w->attacker, w->defender) || getMoveFlag(move, MOVE_FLAG_REACHES_ALL);
}

// Without an attacker the count is 0, and it never exceeds the score array.
static u32 MoveCount(const TrAIWork *w) {
  const u32 n = w->attackerVren ? GetBattleVrenMoveCount(w->attackerVren) : 0;
  return n < TRAI_SLOTS ? n : TRAI_SLOTS;
}

// One command of the running script; the decision's command budget ends the
// move's script as its end command would.
static void Step(TrAIWork *w) {
  if (w->commands >= TRAI_COMMAND_LIMIT) {
    if (!w->runawayTold) {
      std::fprintf(stderr, "qzport: trainer AI script %u ran %u commands in one decision; its move's script ends\n",
                   (unsigned)w->scriptNo, (unsigned)TRAI_COMMAND_LIMIT);
      // Keeps the message to one per decision, though each later move's script ends here too.
      w->runawayTold = 1;
    }
    w->state |= TRAI_STATE_ENDED;
    VM_Halt(w->vm);
    return;
  }
  w->commands++;
  VM_Run(w->vm);
  // An end command, a number without a command, a read past the file or a
  // jump out of it: the script is over.
  if (w->vm->state == VM_STATE_STOPPED) w->state |= TRAI_STATE_ENDED;
}

// Runs one script over the attacker's moves, one after the other. TRUE means the time ran out
// midway, FALSE that all moves are done; RunAll reads the same answer from the state bits.
BOOL TrAI_RunScripts(TrAIWork *w) {
  for (;;) {
    if (w->phase == TRAI_PHASE_DONE) return FALSE;
    // The caller has to clear this bit before it resumes, or no command would run.
    if (w->state & TRAI_STATE_SUSPENDED) return TRUE;
    if (w->phase == TRAI_PHASE_START) {
      w->moveId = 0;
      // A move without PP, or one that cannot reach the defender in a triple battle, leaves moveId
      // at 0, and the branch below then scores it 0.
      if (w->attackerVren && GetMovePP(w->attackerVren, w->moveSlot) > 0) {
        const u16 move = MoveGetID(w->attackerVren, w->moveSlot);
        if (w->battleStyle != STYLE_TRIPLE || Reaches(w, move)) {
          w->moveId = move;
          TrAI_LoadScript(w);
          VM_LoadScript(w->vm, w->script);
          VM_SetScriptBounds(w->vm, w->script, w->scriptSize);
        }
      }
      w->phase = TRAI_PHASE_RUNNING;
    }
    if (w->moveId != 0) {
      Step(w);
      if (w->state & TRAI_STATE_ENDED) {
        w->state &= (u8)~TRAI_STATE_SUSPENDED;
        TrAI_ReleaseScript(w);
      } else if (PORT_GetTick() - w->runStart > TRAI_TICK_BUDGET) {
        // The script stays loaded and the phase stays at running, so the next call goes on with
        // the following command instead of starting the move again.
        w->state |= TRAI_STATE_SUSPENDED;
        return TRUE;
      }
    } else {
      if (w->moveSlot < TRAI_SLOTS) w->scores[w->moveSlot] = 0;
      w->state |= TRAI_STATE_ENDED;
    }
    if (w->state & TRAI_STATE_ENDED) {
      w->state &= (u8)~TRAI_STATE_ENDED;
      w->moveSlot++;
      // Tested after the slot has moved on, so slot 0 is handled even when the count is 0.
      w->phase = w->moveSlot >= MoveCount(w) ? TRAI_PHASE_DONE : TRAI_PHASE_START;
    }
  }
}

// Every script the flags left select, in bit order; TRUE when the frame's
// share ran out (the decision resumes there).
static BOOL RunAll(TrAIWork *w, bool resuming) {
  // Bit number and script number go together: flags of 5 run script 0, pass over 1 and run script
  // 2.
  while (w->flagsLeft != 0) {
    if (w->flagsLeft & 1) {
      // Only the script that was interrupted keeps its phase; those after it start at their first
      // move.
      if (!resuming) w->phase = TRAI_PHASE_START;
      resuming = false;
      w->state &= (u8)~TRAI_STATE_SUSPENDED;
      // The time is counted afresh for each script and after each pause.
      w->runStart = PORT_GetTick();
      TrAI_RunScripts(w);
      if (w->state & TRAI_STATE_SUSPENDED) return TRUE;
    }
    w->flagsLeft >>= 1;
    w->scriptNo++;
    w->moveSlot = 0;
  }
  return FALSE;
}

// The slot with the highest score, ties drawn at random; slot 0 with none.
static u32 BestSlot(const TrAIWork *w, s32 *bestScore) {
  u8 ties[TRAI_SLOTS];
  u32 n = 0;
  s32 best = 0;
  // A higher score empties the list and an equal one joins it: 100, 103, 103, 90 leaves slots 1
  // and 2 to draw from. The first slot is taken whatever its score, so negative scores work too.
  for (u32 i = 0; i < MoveCount(w); i++) {
    if (n == 0 || w->scores[i] > best) {
      best = w->scores[i];
      n = 0;
    } else if (w->scores[i] < best) {
      continue;
    }
    ties[n++] = (u8)i;
  }
  if (bestScore) *bestScore = n ? best : 0;
  return n ? ties[TrAI_Random(n)] : 0;
}

// The defender must be set beforehand. Both creatures are looked up again on every call, while the
// scores are reset only when a new decision starts.
BOOL TrAI_ChooseMove(TrAIWork *w) {
  const bool resuming = (w->state & TRAI_STATE_SUSPENDED) != 0;
  w->attackerVren = TrAI_GetBattleVren(w, w->attacker);
  w->defenderVren = TrAI_GetBattleVren(w, w->defender);
  if (!resuming) {
    TrAI_ResetScores(w);
    TrAI_RememberDefenderMove(w);
  }
  if (RunAll(w, resuming)) return TRUE;
  // A script's wish to flee takes the place of any move, whatever the scores.
  w->chosenMove = (w->state & TRAI_STATE_FLEE) ? (u8)TRAI_FLEE : (u8)BestSlot(w, nullptr);
  w->chosenTarget = w->defender;
  return FALSE;
}

BOOL TrAI_ChooseMoveAndTarget(TrAIWork *w) {
  const u32 count = w->battleStyle == STYLE_TRIPLE ? 6 : 4;
  bool resuming = (w->state & TRAI_STATE_SUSPENDED) != 0;
  // The loop counter lives in the work, so a paused decision comes back to the target it was
  // judging.
  if (!resuming) w->defender = 0;
  for (; w->defender < count; w->defender++) {
    const u32 d = w->defender;
    w->attackerVren = TrAI_GetBattleVren(w, w->attacker);
    w->defenderVren = TrAI_GetBattleVren(w, d);
    if (!resuming) {
      // An empty or fainted position and the attacker itself get -1, below any target with a score
      // of 0 or more.
      if (!w->defenderVren || d == w->attacker || IsFainted(w->defenderVren)) {
        w->targetScores[d] = -1;
        w->targetMoves[d] = TRAI_NO_MOVE;
        continue;
      }
      TrAI_ResetScores(w);
      TrAI_RememberDefenderMove(w);
      // RunAll has used up the flags and moved the script number on, so both are set back for each
      // new target.
      w->scriptNo = 0;
      w->moveSlot = 0;
      w->flagsLeft = w->aiFlags;
    }
    if (RunAll(w, resuming)) return TRUE;
    // Only the interrupted target is resumed; the next one gets fresh scores.
    resuming = false;
    if (w->state & TRAI_STATE_FLEE) {
      w->chosenMove = TRAI_FLEE;
      continue;
    }
    s32 score = 0;
    const u32 slot = BestSlot(w, &score);
    // Kept within 16 bits, as the field could not hold more than 32767.
    w->targetScores[d] = (s16)(score > 0x7FFF ? 0x7FFF : score);
    w->targetMoves[d] = (u8)slot;
    // Positions of equal parity are on one side. A partner stays a possible target only from 100
    // up: for attacker 1, a 95 against position 3 becomes -1.
    if ((d & 1) == (w->attacker & 1u) && w->targetScores[d] < 100) w->targetScores[d] = -1;
  }
  u8 ties[TRAI_POSITIONS];
  u32 n = 0;
  s32 best = 0;
  // Uses the same tie rule as BestSlot, this time over the best score of each position.
  for (u32 p = 0; p < count; p++) {
    if (n == 0 || w->targetScores[p] > best) {
      best = w->targetScores[p];
      n = 0;
    } else if (w->targetScores[p] < best) {
      continue;
    }
    ties[n++] = (u8)p;
  }
  u32 target = n ? ties[TrAI_Random(n)] : 0;
  w->chosenMove = w->targetMoves[target];
  const u16 move = w->attackerVren && w->chosenMove < TRAI_SLOTS ? MoveGetID(w->attackerVren, w->chosenMove) : 0;
  if (QVL_MoveGetParam(move, MOVE_PARAM_TARGET) == TARGET_CLASS_ALLY_OR_SELF && (target & 1) == 0)
    target = w->attacker;
  // In a triple battle a target out of reach is swapped for the middle place of its side: 4
  // becomes 2 and 5 becomes 3.
  if (w->battleStyle == STYLE_TRIPLE && !IsAdjacentOpponent(w->attacker, target) &&
      !getMoveFlag(move, MOVE_FLAG_REACHES_ALL))
    target = (target & 1) | 2;
  w->chosenTarget = (u8)target;
  return FALSE;
}

// TRUE asks the caller to call again to go on with the same decision; FALSE means the chosen move
// and target can be read.
BOOL TrAI_Think(VM *vm) {
  TrAIWork *w = WorkOf(vm);
  switch (w->battleStyle) {
  case STYLE_DOUBLE:
  case STYLE_TRIPLE: return TrAI_ChooseMoveAndTarget(w);
  case STYLE_ROTATION: {
    // The defender is drawn once per decision: a resumed one keeps it.
    if (!(w->state & TRAI_STATE_SUSPENDED)) {
      u8 candidates[TRAI_POSITIONS];
      u32 n = 0;
      for (u32 p = 0; p < TRAI_POSITIONS; p++) {
        // Opponents are the positions of the other parity, so the attacker's own side is left out.
        if (p == w->attacker || (p & 1) == (w->attacker & 1u)) continue;
        BattleVren *v = TrAI_GetBattleVren(w, p);
        if (v && !IsFainted(v)) candidates[n++] = (u8)p;
      }
      // With nobody standing, the position facing the attacker is used so that the defender is
      // still a valid number.
      w->defender = n ? candidates[TrAI_Random(n)] : (u8)(w->attacker ^ 1);
    }
    if (TrAI_ChooseMove(w)) return TRUE;
    // The drawn defender serves the scoring only; the target handed out is 0.
    w->chosenTarget = 0;
    return FALSE;
  }
  default:
    // In the remaining styles the opponent is the other position of the pair: 0 faces 1.
    w->defender = w->attacker ^ 1;
    return TrAI_ChooseMove(w);
  }
}

// Holds this decision's answer only after TrAI_Think has returned FALSE. It is a move slot or
// TRAI_FLEE, not a move number.
u32 TrAI_GetChosenMove(const VM *vm) { return WorkOf(vm)->chosenMove; }
u32 TrAI_GetChosenTarget(const VM *vm) { return WorkOf(vm)->chosenTarget; }

} // namespace QZ_NS
