// Which of a battler's move slots may be used, and the message the move
// menu shows for one that may not; small move classifications beside it.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_message.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/move_table.h"

namespace QZ_NS {

namespace {

// The lengths of the two lists below. Listed takes its loop bound from the array, so a list of
// another size needs its number changed here.
enum : u32 { kGravityMoves = 6, kHealBlockMoves = 14 };

}  // namespace

// The moves that fail while gravity lasts, and under Heal Block.
QZ_MACHDATA static u16 sMovesAffectedByGravity[kGravityMoves];
QZ_ASSET(QZ_GAME_CODE, "battle_move_usability_sMovesAffectedByGravity", sMovesAffectedByGravity, "u16")
QZ_MACHDATA static u16 sMovesAffectedByHealBlock[kHealBlockMoves];
QZ_ASSET(QZ_GAME_CODE, "battle_move_usability_sMovesAffectedByHealBlock", sMovesAffectedByHealBlock, "u16")

namespace {

// One bit per test in CheckInvalidMoves. Callers combine them in the mask, and CanUseMove passes
// them one at a time.
enum : u32 {
  CHECK_NO_MOVE = 0x1,
  CHECK_NO_PP = 0x2,
  CHECK_DISABLED = 0x4,
  CHECK_TORMENT = 0x8,
  CHECK_TAUNT = 0x10,
  CHECK_IMPRISON = 0x20,
  CHECK_GRAVITY = 0x40,
  CHECK_HEAL_BLOCK = 0x80,
  CHECK_CHOICE_ITEM = 0x200,
};
constexpr u32 VOL_TORMENT = 0x80000000u, MEF_IMPRISON = 0x2000;
constexpr u32 kBvpTauntTurns = 64, kBvpHealBlockTurns = 80;
// A field of three bits; gravity lasts as long as it is not 0.
constexpr u32 kGravityTurns = 0x7000;
constexpr u32 kMoveHealBlock = 377;
constexpr u32 kInputFight = 1;

// The tag must fit the arguments that CanUseMove fills in: none, nickname, nickname and move, item
// and move, or nickname and two moves.
enum : u8 { kTagNone = 0, kTagNickname = 2, kTagNicknameMove = 10, kTagItemMove = 24, kTagNicknameMoveMove = 34 };

template <u32 N>
bool Listed(const u16 (&list)[N], u32 move) {
  for (u16 m : list)
    if (m == move) return true;
  return false;
}

// These are the same three effects as in ChoiceItem of battle_move_hit.cpp, which sets the lock
// that is read here.
bool ChoiceItem(s32 holdEffect) { return holdEffect == 55 || holdEffect == 115 || holdEffect == 125; }

}  // namespace

BOOL Move_Imprisoned(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move) {
  const u32 side = BattleSystem_GetBattlerSide(sys, battler);
  for (u32 b = 0; b < (u32)BattleSystem_GetMaxBattlers(sys); b++) {
    // Only foes count, so a partner with the same effect bars nothing.
    if (BattleSystem_GetBattlerSide(sys, b) == side || !(ctx->battlers[b].moveEffectsMask & MEF_IMPRISON)) continue;
    if (Battler_SlotForMove(&ctx->battlers[b], move) < 4) return TRUE;
  }
  return FALSE;
}

BOOL Move_FailsInHighGravity(BattleSystem *, BattleContext *ctx, u32, u32 move) {
  return (ctx->fieldFlags & kGravityTurns) && Listed(sMovesAffectedByGravity, move);
}

BOOL Move_HealBlocked(BattleSystem *, BattleContext *ctx, u32 battler, u32 move) {
  return BattleVren_Get(ctx, battler, kBvpHealBlockTurns, nullptr) && Listed(sMovesAffectedByHealBlock, move);
}

// Bits already set in `invalid` are kept and new ones added, so the result can be fed into a
// further call. Bit 0 stands for slot 0.
u32 BattleSystem_CheckInvalidMoves(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 invalid, u32 mask) {
  const u32 b = battler & 3;
  BattleVren &v = ctx->battlers[b];
  const bool choiceItem = (mask & CHECK_CHOICE_ITEM) && ChoiceItem(Battler_HeldItemEffect(ctx, b));
  for (u32 i = 0; i < 4; i++) {
    const u32 move = v.moves[i], bit = 1u << i;
    if ((mask & CHECK_NO_MOVE) && !move) invalid |= bit;
    if ((mask & CHECK_NO_PP) && !v.pp[i]) invalid |= bit;
    if ((mask & CHECK_DISABLED) && move == v.moveEffects.disabledMove) invalid |= bit;
    // movePrevious is written at the end of a move by UpdateMoveBuffers, and is 0 if the move's
    // script did not start.
    if ((mask & CHECK_TORMENT) && (v.volatileStatus & VOL_TORMENT) && move == ctx->movePrevious[b]) invalid |= bit;
    // The test is on power, not on class: every move with power 0 is barred while the turns last.
    if ((mask & CHECK_TAUNT) && BattleVren_Get(ctx, b, kBvpTauntTurns, nullptr) &&
        BattleContext_MoveRecord(ctx, move)->power == 0)
      invalid |= bit;
    if ((mask & CHECK_IMPRISON) && Move_Imprisoned(sys, ctx, b, move)) invalid |= bit;
    if ((mask & CHECK_GRAVITY) && Move_FailsInHighGravity(sys, ctx, b, move)) invalid |= bit;
    if ((mask & CHECK_HEAL_BLOCK) && Move_HealBlocked(sys, ctx, b, move)) invalid |= bit;
    // This test has no mask bit, so it counts whichever checks the caller asks for.
    if (v.moveEffects.encoredMove && move != v.moveEffects.encoredMove) invalid |= bit;
    // A lock of 0 bars nothing; any other bars every slot but that of the locked move. Dropping a
    // lock writes to the battler, so even a query can change its record.
    if (choiceItem) {
      // A lock on a move no longer known is dropped.
      if (Battler_SlotForMove(&v, v.moveEffects.choiceLockedMove) == 4)
        v.moveEffects.choiceLockedMove = 0;
      else if (v.moveEffects.choiceLockedMove && move != v.moveEffects.choiceLockedMove)
        invalid |= bit;
    }
  }
  return invalid;
}

BOOL BattleSystem_CanUseMove(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 slot, BattleMessage *message) {
  const u32 b = battler & 3, bit = 1u << (slot & 3);
  const BattleVren &v = ctx->battlers[b];
  const s32 name = (s32)BattleSystem_NicknameTag(ctx, b), move = v.moves[slot & 3];
  struct Reason {
    u32 check;
    u8 tag;
    u16 id;
  };
  // The order is the priority of the messages: a slot that is both disabled and out of PP is
  // reported as disabled.
  static constexpr Reason kReasons[] = {
      {CHECK_DISABLED, kTagNicknameMove, 609}, {CHECK_TORMENT, kTagNickname, 612},
      {CHECK_TAUNT, kTagNicknameMove, 613},    {CHECK_IMPRISON, kTagNicknameMove, 616},
      {CHECK_GRAVITY, kTagNicknameMove, 1001}, {CHECK_HEAL_BLOCK, kTagNicknameMoveMove, 1057},
      {CHECK_CHOICE_ITEM, kTagItemMove, 911},  {CHECK_NO_PP, kTagNone, 823},
  };
  for (const Reason &r : kReasons) {
    // Each check is run by itself with nothing barred beforehand, so a set bit belongs to this
    // reason. The message is written only when the move is refused.
    if (!(BattleSystem_CheckInvalidMoves(sys, ctx, b, 0, r.check) & bit)) continue;
    message->tagByte = r.tag;
    message->messageId = r.id;
    switch (r.check) {
      case CHECK_TORMENT: message->args[0] = name; break;
      case CHECK_HEAL_BLOCK: message->args[0] = name, message->args[1] = kMoveHealBlock, message->args[2] = move; break;
      case CHECK_CHOICE_ITEM:
        // This names the item and the move the battler is locked to, not the one that was asked
        // for.
        message->args[0] = v.heldItem, message->args[1] = v.moveEffects.choiceLockedMove;
        break;
      case CHECK_NO_PP: break;
      default: message->args[0] = name, message->args[1] = move; break;
    }
    return FALSE;
  }
  return TRUE;
}

u32 Battler_SlotForMove(BattleVren *record, u32 move) {
  // Gives 4 when the move is not known, which callers test for. Looking for move 0 finds the first
  // empty slot.
  for (u32 i = 0; i < 4; i++)
    if (record->moves[i] == move) return i;
  return 4;
}

u32 Battler_SelectedMove(BattleContext *ctx, u32 battler) {
  const BattleAction &a = ctx->actions[battler & 3];
  // A choice past the four slots (it may come over the link) names none.
  if (a.input != kInputFight || a.choice < 1 || a.choice > 4) return 0;
  // Choices count from 1, so choice 1 is slot 0; a result of 0 means that no move was chosen.
  return ctx->battlers[battler & 3].moves[a.choice - 1];
}

// Counting stops at the first empty slot, so the moves are expected to stand together at the
// front.
u32 Battler_CountMoves(BattleSystem *, BattleContext *ctx, u32 battler) {
  u32 n = 0;
  while (n < 4 && ctx->battlers[battler & 3].moves[n]) n++;
  return n;
}

BOOL Move_IsMultiTurn(BattleContext *ctx, u32 move) {
  // Decided by the move's effect number, so every move that shares one of these effects is
  // included.
  switch (BattleContext_MoveRecord(ctx, move)->effect) {
    case 26: case 39: case 75: case 145: case 151: case 155: case 255: case 256: case 263: case 272: return TRUE;
    default: return FALSE;
  }
}

}  // namespace QZ_NS
