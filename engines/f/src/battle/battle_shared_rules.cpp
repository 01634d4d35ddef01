// Shared battle rules.
#include "f/battle_shared_rules.h"

#include <iterator>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/app_util.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_damage.h"
#include "f/battle_move_checks.h"
#include "f/battle_speed_order.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_queries.h"
#include "f/char_code.h"
#include "f/item.h"
#include "f/player.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

// The moves Mimic and Metronome refuse, a marker, those only Metronome
// refuses, the end.
QZ_MACHDATA static u16 sCannotMetronomeMoves[27];
QZ_ASSET(QZ_GAME_CODE, "battle_shared_rules_sCannotMetronomeMoves", sCannotMetronomeMoves, "u16")
QZ_MACHDATA static u16 sCannotEncoreMoves[6];
QZ_ASSET(QZ_GAME_CODE, "battle_shared_rules_sCannotEncoreMoves", sCannotEncoreMoves, "u16")
QZ_MACHDATA static u16 sCannotMeFirstMoves[6];
QZ_ASSET(QZ_GAME_CODE, "battle_shared_rules_sCannotMeFirstMoves", sCannotMeFirstMoves, "u16")
// Status effects shown even on a battler behind a substitute or out of reach.
QZ_MACHDATA static s32 sEffectsAlwaysShown[10];
QZ_ASSET(QZ_GAME_CODE, "battle_shared_rules_sEffectsAlwaysShown", sEffectsAlwaysShown, "s32")

namespace {

// Both values sit in the same table as the move numbers, so no real move may use either of them.
constexpr u16 kMetronomeOnly = 0xFFFE, kListEnd = 0xFFFF;
// The masks for rampage and uproar cover several bits, so they are tested for any bit set, not for
// equality.
constexpr u32 kVolRecharge = 0x400000, kVolRampage = 0xC00, kVolUproar = 0x70, kVolMoveLocked = 0x1000;
constexpr u32 kVolSubstitute = 0x1000000, kMefSemiInvuln = 0x200400C0u;
constexpr u32 kActionMove = 1;
constexpr u32 kCryLow = 11, kBarPixels = 48, kBarFull = 4, kBarAboveHalf = 3;
// The weather mask holds the four two-bit groups that follow it and also bit 15, which belongs to
// none of them.
constexpr u32 kWeather = 0x80FF, kRain = 0x3, kSand = 0xC, kSun = 0x30, kHail = 0xC0;
constexpr u32 kMoveHiddenPower = 237, kMoveWeatherBall = 311, kMoveNaturalGift = 363, kMoveJudgment = 449;
constexpr u32 kTypeNormal = 0, kTypeRock = 5, kTypeFire = 10, kTypeWater = 11, kTypeIce = 15, kTypeMystery = 9;
// Judgment's type by the hold effects 126..141.
constexpr u8 kPlateTypes[16] = {10, 11, 13, 12, 15, 1, 3, 4, 2, 14, 6, 5, 7, 16, 17, 8};
constexpr u32 kFirstPlate = 126;
constexpr u32 kOTNameChars = 7;

// Whether a move in the list up to `stop` (or its end) is `move`.
bool Listed(u32 move, u16 stop) {
  // One table serves two rules. With 0xFFFE as the stop, the scan covers the front part alone;
  // with 0xFFFF it walks over the marker, which matches no move, and on to the end.
  for (u16 m : sCannotMetronomeMoves) {
    if (m == kListEnd || m == stop) return false;
    if (m == move) return true;
  }
  return false;
}

// Compares effects, not move numbers, so a move is refused when it shares its effect with a listed
// one even though it is not in the list itself.
bool SameEffect(BattleContext *ctx, u32 move, const u16 *list, u32 n) {
  const u16 effect = BattleContext_MoveRecord(ctx, move)->effect;
  for (u32 i = 0; i < n; i++)
    if (BattleContext_MoveRecord(ctx, list[i])->effect == effect) return true;
  return false;
}

u32 Count(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }

// A side sharing one party: the plain double battle, and the player's side
// of a battle against two foes.
bool SharedRow(BattleSystem *sys, u32 battler) {
  const u32 type = BattleSystem_GetBattleType(sys);
  // In a plain double battle both sides share a party row. With four parties or two foes this rule
  // does not apply, and the next test grants sharing to battlers of an even type in a battle
  // against two foes.
  if ((type & BT_DOUBLE) && !(type & (BT_FOUR_PARTIES | BT_TWO_FOES))) return true;
  return (type & BT_TWO_FOES) && !(BattleSystem_GetBattlerType(sys, battler) & 1);
}

}  // namespace

BOOL Move_CanBeMimicked(u32 move) { return !Listed(move, kMetronomeOnly); }

BOOL Move_CanBeMetronomed(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move) {
  // These depend on the battler and the field at this moment, so the same move can be allowed on
  // one turn and refused on another. The table scan after them takes in the moves Mimic refuses as
  // well.
  if (Move_FailsInHighGravity(sys, ctx, battler, move) || Move_HealBlocked(sys, ctx, battler, move)) return FALSE;
  return !Listed(move, kListEnd);
}

BOOL Move_CanBeEncored(BattleContext *ctx, u32 move) {
  return !SameEffect(ctx, move, sCannotEncoreMoves, std::size(sCannotEncoreMoves));
}

BOOL Move_MeFirstCanCopy(BattleContext *ctx, u32 move) {
  return !SameEffect(ctx, move, sCannotMeFirstMoves, std::size(sCannotMeFirstMoves));
}

// Gives the lowest battler index on the side, so in a double battle it is the first of the two. An
// empty side gives the battler count, which is not a valid index.
u32 BattleSystem_SideToBattler(BattleSystem *sys, BattleContext *, u32 side) {
  for (u32 b = 0; b < Count(sys); b++)
    if (BattleSystem_GetBattlerSide(sys, b) == side) return b;
  return Count(sys);
}

void BattleSystem_SortVrenActionOrder(BattleSystem *sys, BattleContext *ctx) {
  const u32 n = Count(sys);
  // The bound is written i + 1 < n because n is unsigned: n - 1 would wrap to a huge number for a
  // count of 0.
  for (u32 i = 0; i + 1 < n; i++) {
    for (u32 j = i + 1; j < n; j++) {
      // Both entries are read again on each pass, as a swap in the inner loop may just have
      // changed place i.
      const u32 b = ctx->actionOrder[i] & 3, c = ctx->actionOrder[j] & 3;
      const u32 kind = ctx->actions[b].input;
      // Battlers that chose different kinds of action are never swapped, so the pattern of kinds
      // over the order stays as it was and speed settles places just within a kind.
      if (kind != ctx->actions[c].input) continue;
      if (BattleSystem_CompareBattlerSpeed(sys, ctx, b, c, kind != kActionMove)) {
        ctx->actionOrder[i] = (u8)c;
        ctx->actionOrder[j] = (u8)b;
      }
    }
  }
}

BOOL Battler_MovedThisTurn(BattleContext *ctx, u32 battler) {
  return ctx->actions[battler & 3].state == BCS_MOVE_END;
}

// One of the four conditions is enough to take the choice away from the battler.
BOOL Battler_CanPickCommand(BattleContext *ctx, u32 battler) {
  return !(ctx->battlers[battler & 3].volatileStatus & (kVolRecharge | kVolRampage | kVolUproar | kVolMoveLocked));
}

BOOL BattleSystem_ShouldShowStatusEffect(BattleContext *ctx, u32 battler, u32 effect) {
  const BattleVren &v = ctx->battlers[battler & 3];
  // A battler with neither a substitute nor one of the semi-invulnerable bits shows any effect.
  // One of the two is enough to limit it to the listed effects.
  if (!(v.volatileStatus & kVolSubstitute) && !(v.moveEffectsMask & kMefSemiInvuln)) return TRUE;
  for (s32 shown : sEffectsAlwaysShown)
    if (shown == (s32)effect) return TRUE;
  return FALSE;
}

u32 Battler_CryModulation(BattleContext *ctx, u32 battler) {
  const BattleVren &v = ctx->battlers[battler & 3];
  // HP below zero is raised to 0 first, since the cast to u16 would turn -1 into 65535 and make
  // the bar look full.
  const u32 color = HealthBar_Color((u16)(v.curHP < 0 ? 0 : v.curHP), (u16)v.maxHP, kBarPixels);
  // The whole condition picks the result: a set bit in the low status byte, or a bar at neither of
  // its two upper colours, gives 11; otherwise 0.
  return (v.status & 0xFF) || (color != kBarFull && color != kBarAboveHalf) ? kCryLow : 0;
}

void BattleSystem_SetVoskelCatchData(BattleSystem *sys, BattleContext *ctx, Voskel *creature) {
  // In a park battle the creature's own ball value is kept; elsewhere the ball is the item the
  // script is working with, so scriptItem must still hold it at this point.
  const u32 ball = BattleSystem_GetBattleType(sys) & BT_PARK ? Voskel_GetValue(creature, VOSKEL_VALUE_BALL, nullptr)
                                                             : ctx->scriptItem;
  Voskel_SetCatchData(creature, BattleSystem_GetTrainerInfo(sys, 0), ball, BattleSystem_GetMapHeader(sys),
                      BattleSystem_GetTerrain(sys), HEAP_BATTLE);
}

BOOL BattleSystem_TrainerIsOT(BattleSystem *sys, BattleContext *ctx) {
  const TrainerInfo *player = BattleSystem_GetTrainerInfo(sys, 0);
  const BattleVren &v = ctx->battlers[ctx->attacker & 3];
  // The trainer's gender is the upper half of the genders byte. The name comparison gives 0 for a
  // match, hence the negation, and runs only once id and gender agree.
  return v.otId == TrainerInfo_ID(player) && (u32)(v.genders >> 4) == TrainerInfo_Gender(player) &&
         !CharCode_CompareNumChars(TrainerInfo_Name(player), v.otName, kOTNameChars);
}

BOOL BattleSystem_VoskelIsOT(BattleSystem *sys, Voskel *creature) {
  const TrainerInfo *player = BattleSystem_GetTrainerInfo(sys, 0);
  // The name is copied out whole, then just its first 7 characters take part in the comparison.
  u16 name[BATTLER_OT_NAME_CHARS];
  Voskel_GetValue(creature, VOSKEL_VALUE_OT_NAME, name);
  return Voskel_GetValue(creature, VOSKEL_VALUE_OT_ID, nullptr) == TrainerInfo_ID(player) &&
         Voskel_GetValue(creature, VOSKEL_VALUE_OT_GENDER, nullptr) == TrainerInfo_Gender(player) &&
         !CharCode_CompareNumChars(TrainerInfo_Name(player), name, kOTNameChars);
}

void BattleSystem_InitPartyOrder(BattleSystem *sys, BattleContext *ctx) {
  for (u32 b = 0; b < Count(sys); b++) {
    // Each row starts as 0 to 5 and then has its active slot moved forward. On a shared row the
    // partner's swap goes into the lower battler's row, which was already reset on an earlier
    // pass, so walking upwards keeps it from being wiped.
    for (u32 i = 0; i < 6; i++) ctx->partyOrder[b][i] = (u8)i;
    BattleSystem_SwitchSlots(sys, ctx, b, ctx->partySlot[b]);
  }
}

void BattleSystem_SwitchSlots(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot) {
  battler &= 3;
  u32 row = battler, at = 0;
  if (SharedRow(sys, battler)) {
    // Battlers 0 and 2 share row 0, and 1 and 3 share row 1. The second slot's creature goes to
    // place 1, so the two do not push each other out of the front.
    row = battler & 1;
    const u32 type = BattleSystem_GetBattlerType(sys, battler);
    at = type == BTR_PLAYER_SLOT_2 || type == BTR_ENEMY_SLOT_2 ? 1 : 0;
  }
  u8 *order = ctx->partyOrder[row];
  // A slot the row doesn't hold (none in battle) leaves the row as it is.
  for (u32 i = 0; i < 6; i++) {
    if (order[i] != partySlot) continue;
    // A swap, so the row keeps the same six slots without repeats: 0 1 2 3 4 5 with slot 3 sent to
    // the front becomes 3 1 2 0 4 5.
    order[i] = order[at];
    order[at] = (u8)partySlot;
    return;
  }
}

// More than a query: when the recording has stopped it also sends the battle to the screen wipe,
// so the caller should not set another control state after TRUE.
BOOL BattleSystem_IsRecordingStopped(BattleSystem *sys, BattleContext *ctx) {
  if (!BattleSystem_GetRecordingStopped(sys)) return FALSE;
  ctx->controlState = BCS_SCREEN_WIPE;
  return TRUE;
}

u32 Move_CalcVariableType(BattleSystem *sys, BattleContext *ctx, Voskel *creature, u32 move) {
  switch (move) {
    case kMoveHiddenPower: {
      u32 bits = 0;
      // Gathers the lowest bit of six consecutive values into a number from 0 to 63. The value ids
      // must stay in a row for the + i to hold.
      for (u32 i = 0; i < 6; i++) bits |= (Voskel_GetValue(creature, VOSKEL_VALUE_HP_IV + i, nullptr) & 1) << i;
      // Scales 0..63 to 1..16, then steps over type 9: 31 gives 7 + 1 = 8 and stays, 34 gives 8 +
      // 1 = 9 and becomes 10, 63 gives 16 and becomes 17.
      u32 type = bits * 15 / 63 + 1;
      if (type >= kTypeMystery) type++;
      return type;
    }
    case kMoveWeatherBall: {
      if (!BattleSystem_WeatherCounts(sys, ctx) || !(ctx->fieldFlags & kWeather)) return 0;
      u32 type = 0;
      // The tests are not exclusive, so if bits of several groups were set the last match would
      // win. With bit 15 alone none matches and the type stays 0.
      if (ctx->fieldFlags & kRain) type = kTypeWater;
      if (ctx->fieldFlags & kSand) type = kTypeRock;
      if (ctx->fieldFlags & kSun) type = kTypeFire;
      if (ctx->fieldFlags & kHail) type = kTypeIce;
      return type;
    }
    case kMoveNaturalGift:
      return (u32)BattleSystem_GetItemData(ctx, Voskel_GetValue(creature, VOSKEL_VALUE_HELD_ITEM, nullptr),
                                           ITEM_PARAM_NATURAL_GIFT_TYPE);
    case kMoveJudgment: {
      const u32 hold = (u32)BattleSystem_GetItemData(ctx, Voskel_GetValue(creature, VOSKEL_VALUE_HELD_ITEM, nullptr),
                                                     ITEM_PARAM_HOLD_EFFECT);
      // Hold effect 126 picks the first entry, type 10, and 141 the last, type 8. Anything outside
      // that range gives 0.
      return hold >= kFirstPlate && hold < kFirstPlate + 16 ? kPlateTypes[hold - kFirstPlate] : 0;
    }
    // Other moves give 0 whatever their own type is, so a result of 0 does not tell whether the
    // move has a variable type.
    default: return kTypeNormal;
  }
}

}  // namespace QZ_NS
