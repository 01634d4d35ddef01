// The battle's rule state: made on the battle heap at the battle's start,
// reset after every action, read and written by parameter id.
#include "f/battle_context.h"

#include <cstring>

#include "f/battle_system.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/move_table.h"
#include "f/services.h"
#include "f/trainer_ai.h"

namespace QZ_NS {

// Builds the shared battle state and holds its reset and access rules. The block is zeroed before
// BattleContext_Init, which reads controlFlags to keep its high bits, and the tables are loaded
// after BattleControllerPlayer_InitAI, which clears the start of ctx->ai. BattleContext_Init runs
// again between actions and turns, while the counters and the AI's items are set up as the battle
// is made. Get and Set then check the id and the battler before touching a field.
BattleContext *BattleContext_New(BattleSystem *sys) {
  auto *ctx = (BattleContext *)Heap_Alloc(HEAP_BATTLE, sizeof(BattleContext));
  std::memset(ctx, 0, sizeof *ctx);
  BattleContext_Init(ctx);
  BattleContext_InitCounters(sys, ctx);
  BattleControllerPlayer_InitAI(sys, ctx);
  MoveTable_Load(ctx->ai.moveTable);
  ctx->ai.itemTable = ItemTable_Load(HEAP_BATTLE);
  return ctx;
}

// The context owns its item table, and the pointer to it lives inside the block, so the table goes
// first.
void BattleContext_Free(BattleContext *ctx) {
  if (ctx->ai.itemTable) Heap_Free(ctx->ai.itemTable);
  Heap_Free(ctx);
}

// Clears what belongs to one action and leaves the actions, absentMask and turn counts alone. A
// step field left over would start later checks partway: with preMoveStep at 1, the focus moves
// would be passed over.
void BattleContext_Init(BattleContext *ctx) {
  ctx->damage = 0;
  ctx->critMultiplier = 1;
  ctx->critBoost = 0;
  ctx->movePower = 0;
  ctx->powerMultiplier = 10;
  ctx->moveType = 0;
  ctx->scriptWork2 = 0;
  ctx->moveStatus = 0;
  ctx->faintedBattler = BATTLE_NO_BATTLER;
  ctx->primaryEffect = ctx->secondaryEffect = ctx->abilityEffect = 0;
  ctx->effectKind = ctx->effectId = 0;
  ctx->effectTarget = BATTLE_NO_BATTLER;
  ctx->hitsLeft = ctx->hitCount = ctx->spreadIndex = 0;
  ctx->loopHit = 0;
  ctx->afterMessageOrder = 0;
  ctx->checkSkip = ctx->loopCheckSkip = 0;
  ctx->fieldCheckStep = ctx->battlerCheckStep = ctx->sideCheckStep = ctx->preMoveStep = 0;
  ctx->afterHitStep = ctx->afterMessageStep = ctx->afterEffectStep = 0;
  ctx->beforeMoveStep = ctx->tryMoveStep = ctx->disruptionStep = ctx->immunityStep = 0;
  ctx->magnitude = 0;
  // Faints noticed in this action (and the self-destructs) wait for the
  // next state that looks for them.
  ctx->controlFlags &= 0xFF800000u;
  // Clears bits 1, 2, 3, 4, 6 and 8; the others outlive the action.
  ctx->controlFlags2 &= ~0x15Eu;
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    std::memset(ctx->actionInfo[b], 0, sizeof ctx->actionInfo[b]);
    ctx->aiSwitchSlot[b] = BATTLE_NO_SLOT;
  }
}

void BattleContext_InitCounters(BattleSystem *sys, BattleContext *ctx) {
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    ctx->battlerHitBy[b] = BATTLE_NO_BATTLER;
    ctx->switchSlot[b] = BATTLE_NO_SLOT;
    ctx->turnRandom[b] = (u16)BattleSystem_RandNext(sys);
  }
  ctx->prizeMultiplier = 1;
  // turnCount starts at 0 from the zeroed block, and BattleControllerPlayer_TurnEnd raises the two
  // together.
  ctx->turnNumber = 1;
  // Sets mask 0xC, so code that tests absentMask passes over positions 2 and 3 in a single battle.
  if (!(BattleSystem_GetBattleType(sys) & BT_DOUBLE)) ctx->absentMask |= (1u << 2) | (1u << 3);
  // Halfway between 0 and 12, the ends at which the bait and rock commands stop.
  ctx->safariCatchStage = ctx->safariFleeStage = 6;
}

void BattleControllerPlayer_InitAI(BattleSystem *sys, BattleContext *ctx) {
  std::memset(&ctx->ai, 0, BATTLE_AI_CLEARED_BYTES);
  ctx->ai.script = gTrainerAITable;
  const u32 type = BattleSystem_GetBattleType(sys);
  if ((type & BT_TRAINER) && !(type & BATTLE_AI_NO_ITEMS)) {
    // Battlers 1 and 3 belong to trainers 0 and 1, as in the item command. Empty slots are
    // dropped: items 17, 0, 20 are stored as two entries, 17 and 20.
    for (u32 b = 1; b < BATTLERS_MAX; b += 2) {
      const u32 trainer = b >> 1;
      for (u32 n = 0; n < BATTLE_TRAINER_ITEM_SLOTS; n++) {
        const u16 item = BattleSystem_GetTrainerItem(sys, b, n);
        if (item) ctx->ai.trainerItems[trainer][ctx->ai.trainerItemCount[trainer]++] = item;
      }
    }
  }
}

// Gives the first byte alone; a longer answer, like the bag's, has to be copied from ioBuffer.
u8 BattleContext_IOBufferVal(BattleContext *ctx, u32 battler) { return ctx->ioBuffer[battler][0]; }

namespace {

constexpr u32 kMistShift = 12;
constexpr u64 kMistMask = 7ull << kMistShift;

// Only the side values ask for the battler's side: a single battle's
// positions 2 and 3 have no display record.
u32 SideOf(BattleSystem *sys, u32 battler) { return BattleSystem_GetBattlerSide(sys, battler) & 1; }

}  // namespace

u32 BattleContext_Get(BattleSystem *sys, BattleContext *ctx, u32 id, u32 battler) {
  // Checked even for ids that ignore the battler, so callers must pass a position in range for
  // those too.
  if (battler >= BATTLERS_MAX) {
    ErrorHandling_AssertFail();
    return 0;
  }
  switch (id) {
    case BATTLE_CTX_SIDE_CONDITIONS: return ctx->sideFlags[SideOf(sys, battler)];
    case BATTLE_CTX_MIST_TURNS: return (u32)((ctx->sideTimers[SideOf(sys, battler)] & kMistMask) >> kMistShift);
    case BATTLE_CTX_PARTY_SLOT: return ctx->partySlot[battler];
    case BATTLE_CTX_TURN_COUNT: return ctx->turnCount;
    case BATTLE_CTX_LEVEL_UP_MASK: return ctx->levelUpMask;
    case BATTLE_CTX_SAFARI_FLEE_STAGE: return ctx->safariFleeStage;
    case BATTLE_CTX_FAINT_COUNT: return ctx->faintCount[battler];
    case BATTLE_CTX_HP_LOST: return ctx->hpLost[battler];
    case BATTLE_CTX_ACTION_STATE: return ctx->actions[battler].state;
    case BATTLE_CTX_AI_DEFENDER: return ctx->ai.aiDefender;
    case BATTLE_CTX_ABSENT_MASK: return ctx->absentMask;
    case BATTLE_CTX_AI_TARGET: return ctx->ai.chosenTarget[battler];
    case BATTLE_CTX_ACTION_CHOICE: return ctx->actions[battler].choice;
    case BATTLE_CTX_CONTROL_STATE: return ctx->controlState;
    case BATTLE_CTX_RESUME_STATE: return ctx->resumeState;
    default: ErrorHandling_AssertFail(); return 0;
  }
}

// Accepts fewer ids than BattleContext_Get; the rest end in the assertion with nothing written.
void BattleContext_Set(BattleSystem *sys, BattleContext *ctx, u32 id, u32 battler, u32 value) {
  if (battler >= BATTLERS_MAX) {
    ErrorHandling_AssertFail();
    return;
  }
  switch (id) {
    case BATTLE_CTX_SIDE_CONDITIONS: ctx->sideFlags[SideOf(sys, battler)] = value; break;
    case BATTLE_CTX_MIST_TURNS: {
      const u32 side = SideOf(sys, battler);
      // Replaces three bits and keeps the side's other timers. A value of 5 is stored as 0x5000,
      // and 9 is cut to 1.
      ctx->sideTimers[side] = (ctx->sideTimers[side] & ~kMistMask) | ((u64)(value & 7) << kMistShift);
      break;
    }
    case BATTLE_CTX_PARTY_SLOT: ctx->partySlot[battler] = (u8)value; break;
    case BATTLE_CTX_TURN_COUNT: ctx->turnCount = value; break;
    case BATTLE_CTX_AI_DEFENDER: ctx->ai.aiDefender = (u8)value; break;
    case BATTLE_CTX_AI_TARGET: ctx->ai.chosenTarget[battler] = (u8)value; break;
    default: ErrorHandling_AssertFail(); break;
  }
}

}  // namespace QZ_NS
