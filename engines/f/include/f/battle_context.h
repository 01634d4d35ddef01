// The rule state of a battle and its turn controller's step, as the battle
// record and the battle application reach them.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "f/battle_message.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/item.h"
#include "f/move_table.h"

namespace QZ_NS {

struct BattleSystem;

// Parameter ids of BattleContext_Get and BattleContext_Set.
enum : u32 {
  BATTLE_CTX_SIDE_CONDITIONS = 0,
  BATTLE_CTX_MIST_TURNS = 1,
  BATTLE_CTX_PARTY_SLOT = 2,
  BATTLE_CTX_TURN_COUNT = 3,
  BATTLE_CTX_LEVEL_UP_MASK = 4,
  BATTLE_CTX_SAFARI_FLEE_STAGE = 5,
  BATTLE_CTX_FAINT_COUNT = 6,
  BATTLE_CTX_HP_LOST = 7,
  BATTLE_CTX_ACTION_STATE = 8,
  BATTLE_CTX_AI_DEFENDER = 9,
  BATTLE_CTX_ABSENT_MASK = 10,
  BATTLE_CTX_AI_TARGET = 11,
  BATTLE_CTX_ACTION_CHOICE = 12,
  BATTLE_CTX_CONTROL_STATE = 13,
  BATTLE_CTX_RESUME_STATE = 14,
};

enum : u32 {
  BATTLE_AI_CLEARED_BYTES = 7656,
  BATTLE_SCRIPT_WORDS = 400,
  BATTLE_IO_BUFFER_BYTES = 256,
  BATTLE_IO_CLIENTS = 4,
  BATTLE_IO_SLOTS = 16,
  BATTLE_IO_TIMEOUT_FRAMES = 1800,
  BATTLE_NO_BATTLER = 255,
  BATTLE_NO_SLOT = 6,
  BATTLE_TRAINER_ITEM_SLOTS = 4,
  // The trainer battles whose items the AI never uses: link, safari, AI
  // partner, facility and park battles.
  BATTLE_AI_NO_ITEMS = BT_LINK | BT_SAFARI | BT_AI_PARTNER | BT_FACILITY | BT_PARK,
};

// The trainer AI's memory; the first BATTLE_AI_CLEARED_BYTES are cleared at
// the battle's start, the move and item tables stay.
struct AIContext {
  // One decision's work, zeroed by TrainerAI_Init.
  u8 evalStep;
  u8 moveSlot;
  u16 move;
  s8 moveScores[4];
  s32 loadedValue;
  u32 aiFlags;
  u8 stateFlags;
  u8 scriptIndex;
  u8 damageRolls[4];
  // What the AI has seen of each battler, kept for the whole battle.
  u16 knownMoves[BATTLERS_MAX][4];
  u8 knownAbilities[BATTLERS_MAX];
  u16 knownItems[BATTLERS_MAX];
  u16 trainerItems[2][BATTLE_TRAINER_ITEM_SLOTS];
  s32 callStack[8];
  u8 callDepth;
  u8 trainerItemCount[2];
  u8 aiAttacker;
  u8 aiDefender;
  // The item action the AI chose, by trainer (battler >> 1).
  u8 itemUseKind[2];
  u8 itemUseDetail[2];
  u16 itemToUse[2];
  u8 chosenTarget[BATTLERS_MAX];
  u32 scriptCursor;
  u8 reserved[BATTLE_AI_CLEARED_BYTES - 140];
  const u32 *script;
  MoveTable moveTable[MOVE_TABLE_MOVES];
  ItemData *itemTable;
};
static_assert(offsetof(AIContext, script) == BATTLE_AI_CLEARED_BYTES, "the AI's cleared part");

struct BattleAction {
  u32 state;
  u32 target;
  u32 choice;
  u32 input;
};

struct BattleContext {
  // Controller state
  u8 selectState[BATTLERS_MAX];
  u8 selectResume[BATTLERS_MAX];
  u32 controlState;
  u32 resumeState;
  u32 fieldCheckStep, fieldCheckIndex;
  u32 battlerCheckStep, battlerCheckIndex;
  u32 sideCheckStep, sideCheckIndex;
  u32 preMoveStep, preMoveIndex;
  u32 afterHitStep, afterHitIndex;
  u32 afterMessageOrder;
  u32 afterMessageStep;
  u32 afterEffectStep, afterEffectIndex;
  u32 beforeMoveStep, tryMoveStep, disruptionStep, immunityStep;
  u32 switchInStep;
  u32 semiInvulnIndex;
  // Operands of the running action
  u32 attacker;
  u32 freeWord2;
  u32 defender;
  u32 freeWord3;
  u32 faintedBattler;
  u32 switchingBattler;
  u32 freeWord1;
  u32 abilityBattler;
  u32 reflectedAttacker;
  u32 effectKind;
  u32 effectId;
  u32 effectFlags;
  u32 effectTarget;
  u32 scriptWork;
  u32 expShare, expShareHolder;
  u32 expParticipants[2];
  // Script machine
  u32 scriptArchive;
  u32 scriptId;
  u32 scriptCursor;
  u32 scriptDepth;
  u32 scriptStackArchive[4];
  u32 scriptStackId[4];
  u32 scriptStackCursor[4];
  u32 actionIndex;
  u32 waitTimer;
  u32 scriptBattler, scriptBattler2, scriptBattler3;
  u32 scriptMove;
  u32 scriptItem;
  u32 scriptAbility;
  u32 scriptNumber;
  u32 calcWork;
  u32 scriptParam;
  u32 replaceFlags[BATTLERS_MAX];
  u32 payDayMoney;
  u32 turnCount;
  u32 faintCount[BATTLERS_MAX];
  u32 hpLost[BATTLERS_MAX];
  u32 turnNumber;
  void *taskWork;
  u32 *statsBeforeLevelUp;
  // Field and side conditions
  u32 fieldFlags;
  u32 weatherTurns;
  u8 futureTurns[BATTLERS_MAX];
  u8 wishTurns[BATTLERS_MAX];
  u16 futureMove[BATTLERS_MAX];
  u32 futureAttacker[BATTLERS_MAX];
  s32 futureDamage[BATTLERS_MAX];
  u8 wishSlot[BATTLERS_MAX];
  u32 sideFlags[2];
  u64 sideTimers[2];
  u32 turnInfo[BATTLERS_MAX][16];
  u32 actionInfo[BATTLERS_MAX][7];
  u32 moveFailFlags[BATTLERS_MAX];
  AIContext ai;
  // Action-wide state
  u32 controlFlags;
  u32 controlFlags2;
  s32 damage;
  s32 hpChangeShown;
  u32 critBoost;
  u32 critMultiplier;
  u32 movePower;
  u32 powerMultiplier;
  s32 hpChange;
  u32 moveType;
  u32 scriptWork2;
  u32 prizeMultiplier;
  u32 moveStatus;
  u32 primaryEffect, secondaryEffect, abilityEffect;
  u8 hitsLeft;
  u8 hitCount;
  u8 spreadIndex;
  u8 beatUpSlot;
  u32 loopHit;
  u32 checkSkip;
  u32 loopCheckSkip;
  u32 volatileClear[BATTLERS_MAX];
  u8 partySlot[BATTLERS_MAX];
  u8 switchSlot[BATTLERS_MAX];
  u8 aiSwitchSlot[BATTLERS_MAX];
  BattleAction actions[BATTLERS_MAX];
  u8 actionOrder[BATTLERS_MAX];
  u8 speedOrder[BATTLERS_MAX];
  u32 speedValue[BATTLERS_MAX];
  u8 ioBuffer[BATTLERS_MAX][BATTLE_IO_BUFFER_BYTES];
  s32 scriptBuffer[BATTLE_SCRIPT_WORDS];
  u32 scriptWords;  // how many of scriptBuffer the current script fills
  BattleVren battlers[BATTLERS_MAX];
  // Move memory
  u32 moveChosen;
  u32 moveCurrent;
  u32 moveLastInBattle;
  u32 lockedMove[BATTLERS_MAX];
  u16 moveUsedLast[BATTLERS_MAX];
  u16 moveHitBy[BATTLERS_MAX], battlerHitBy[BATTLERS_MAX], moveHitByType[BATTLERS_MAX];
  u16 movePrevious[BATTLERS_MAX];
  u16 mirrorMove[BATTLERS_MAX];
  u16 mirrorMoveBy[BATTLERS_MAX][BATTLERS_MAX];
  u16 sketchMove[BATTLERS_MAX];
  u16 chosenMove[BATTLERS_MAX], chosenSlot[BATTLERS_MAX];
  u16 moveTargetedBy[BATTLERS_MAX], battlerTargetedBy[BATTLERS_MAX], moveTargetedByType[BATTLERS_MAX];
  u16 metronomeMove[BATTLERS_MAX];
  s32 bideDamage[BATTLERS_MAX];
  u32 bideAttacker[BATTLERS_MAX];
  // Miscellaneous
  u32 speedOrderIndex;
  u8 absentMask;
  u8 levelUpMask;
  u16 turnRandom[BATTLERS_MAX];
  u32 flingWork[2];
  u8 safariCatchStage, safariFleeStage;
  u8 escapeAttempts;
  u8 resultHandled;
  u8 magnitude;
  u8 startEffectShown;
  u16 slot1EntryHp;
  u16 recycleItem[BATTLERS_MAX];
  u8 partyOrder[BATTLERS_MAX][6];
  u32 victoryMusicStarted;
  u32 ioTimeout;
  // Commands sent and not yet acknowledged, by client and battler.
  u8 ioQueue[BATTLE_IO_CLIENTS][BATTLERS_MAX][BATTLE_IO_SLOTS];
  u8 selectFlags[BATTLERS_MAX];
  u32 actingCount;
  u32 scriptWait;
  BattleMessage message;  // the buffered message one command builds, a later one sends
};

BattleContext *BattleContext_New(BattleSystem *sys);
void BattleContext_Free(BattleContext *ctx);
void BattleContext_Init(BattleContext *ctx);
void BattleContext_InitCounters(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_InitAI(BattleSystem *sys, BattleContext *ctx);
// One step of the turn controller: the state the context names runs, or
// the result's handling when a script set a final result; nonzero once the
// battle has ended.
int BattleContext_Main(BattleSystem *sys, BattleContext *ctx);
u8 BattleContext_IOBufferVal(BattleContext *ctx, u32 battler);
u32 BattleContext_Get(BattleSystem *sys, BattleContext *ctx, u32 id, u32 battler);
void BattleContext_Set(BattleSystem *sys, BattleContext *ctx, u32 id, u32 battler, u32 value);
void BattleSystem_InitPartyOrder(BattleSystem *sys, BattleContext *ctx);

}  // namespace QZ_NS
