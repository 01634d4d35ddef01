// The trainer AI: a computer client's move and target chosen by running its
// trainer's AI scripts (archive 169) over every move of the acting creature
// on the script machine, with the AI's work record as the environment.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/vm.h"

namespace QZ_NS {

struct BtlMainWork;
struct BtlServerFlow;
struct VoskCon;
struct BattleVren;
struct QJL_ArcTool;

enum : u32 {
  TRAI_SCRIPT_ARC = 169,
  TRAI_COMMANDS = 120,
  TRAI_SLOTS = 4,
  TRAI_POSITIONS = 6,
  TRAI_FLEE = 4,  // the chosen slot that means flight
  TRAI_CACHE_ENTRIES = 4,
  TRAI_TICK_BUDGET = 500,  // ticks of one frame's share before the decision waits for the next
  TRAI_COMMAND_LIMIT = 1000000,  // commands one decision may run over all its frames
  TRAI_MOVE_CACHE = 48,
  TRAI_NO_SCRIPT = 255,
  TRAI_NO_MOVE = 255,
};

enum : u8 { TRAI_PHASE_START = 0, TRAI_PHASE_RUNNING = 1, TRAI_PHASE_DONE = 2 };
enum : u8 { TRAI_STATE_ENDED = 1 << 0, TRAI_STATE_FLEE = 1 << 1, TRAI_STATE_SUSPENDED = 1 << 4 };

struct TrAIWork {
  u8 phase;
  u8 moveSlot;
  u16 moveId;  // 0 while the slot is skipped
  s32 scores[TRAI_SLOTS];
  s32 baseScores[TRAI_SLOTS];
  s16 targetScores[TRAI_POSITIONS];  // -1: not a target
  u8 targetMoves[TRAI_POSITIONS];
  s32 result;
  u32 flagsLeft;
  u32 aiFlags;
  u8 state;
  u8 scriptNo;
  u8 chosenMove;
  u8 chosenTarget;
  u16 seenMoves[TRAI_POSITIONS][TRAI_SLOTS];
  u8 seenAbilities[TRAI_POSITIONS];
  u8 attacker;
  u8 defender;
  u32 battleStyle;
  u32 battleType;
  HeapID heap;
  QJL_ArcTool *scriptArc;
  void *itemArc;
  const u8 *script;
  BtlMainWork *mainModule;
  BtlServerFlow *flow;
  VoskCon *container;
  BattleVren *attackerVren;
  BattleVren *defenderVren;
  u32 commandResult;
  u32 turnRandom;
  u64 runStart;
  // The loaded script's length, whether it was read for this run alone
  // (every cache entry taken), and the decision's command count.
  u32 scriptSize;
  u8 scriptPrivate;
  u8 runawayTold;
  u32 commands;
  VM *vm;
};

// The shared script cache: numbers first (255 free), then counts, then data.
struct TrAIScriptCache {
  u8 numbers[TRAI_CACHE_ENTRIES];
  u8 counts[TRAI_CACHE_ENTRIES];
  void *data[TRAI_CACHE_ENTRIES];
  u32 sizes[TRAI_CACHE_ENTRIES];
};

extern VMWorkCmdFunc sTrAICommands[TRAI_COMMANDS];

VM *TrAI_CreateVM(BtlMainWork *mainModule, BtlServerFlow *flow, VoskCon *container, u32 aiFlags, HeapID heap);
void TrAI_DeleteVM(VM *vm);
// One decision for the creature at the battle position; flags: its four
// slots' selectable marks.
void TrAI_Setup(VM *vm, const u8 *flags, u32 attackerPos);
// 1 while the decision waits for the next frame, 0 once made.
BOOL TrAI_Think(VM *vm);
u32 TrAI_GetChosenMove(const VM *vm);
u32 TrAI_GetChosenTarget(const VM *vm);

void TrAI_CreateScriptCache(HeapID heap);
void TrAI_FreeScriptCache(void);
BOOL TrAI_ChooseMove(TrAIWork *work);
BOOL TrAI_ChooseMoveAndTarget(TrAIWork *work);
// Runs the current script number over the moves; returns with the
// suspended bit set when the frame's share is spent.
BOOL TrAI_RunScripts(TrAIWork *work);
void TrAI_LoadScript(TrAIWork *work);
void TrAI_ReleaseScript(TrAIWork *work);
void TrAI_ResetScores(TrAIWork *work);
void TrAI_RememberDefenderMove(TrAIWork *work);
BattleVren *TrAI_GetBattleVren(TrAIWork *work, u32 pos);
BattleVren *TrAI_GetPartyVren(TrAIWork *work, u32 client, u32 index);
// The position a command's who operand names (0 defender, 1 attacker, 2 the
// defender's partner, 3 the attacker's).
u32 TrAI_GetTargetPos(const TrAIWork *work, u32 who);
// random(n): the high word of n times a draw; the whole draw for n = 0.
u32 TrAI_Random(u32 n);

// ---- the commands' shared parts
BOOL AIConditionalJump(VM *vm, u32 type, s32 a, s32 b, s32 offset);
u32 TrAI_GetMaxDamage(TrAIWork *work, BattleVren *attacker, BattleVren *defender, BOOL withRandom);
u32 GuessAbility(TrAIWork *work, u32 who, u32 pos);

} // namespace QZ_NS
