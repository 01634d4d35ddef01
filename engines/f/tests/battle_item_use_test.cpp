// Bag items used on party creatures in battles from the field: what each
// parameter changes on the creature and on the battler showing it.
#include <array>
#include <utility>
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_item_use.h"
#include "f/item.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_item_use_test {

using ItemUse = BattleRulesTest;

constexpr u16 kItem = 240;
constexpr u32 kVolFocusEnergy = 0x100000, kVolTransformed = 0x200000, kVolNightmare = 0x8000000;

// The test item's party parameters, by id, as the item data packs them:
// flags (ids 15-23, 33's low bit, 36-47), one stage each for ids 27-32,
// the HP and PP amounts and the three friendship changes.
struct Params {
  std::vector<u32> flags, stages;
  u8 hp, pp;
  std::array<s8, 3> friendship;
};
Params P(std::vector<u32> flags, u8 hp = 0, u8 pp = 0, std::vector<u32> stages = {}, std::array<s8, 3> friendship = {}) {
  return Params{std::move(flags), std::move(stages), hp, pp, friendship};
}
void Define(BattleContext *ctx, u16 item, const Params &p) {
  ItemData *d = ItemTable_Index(ctx->ai.itemTable, Item_FileID(item, 0));
  *d = {};
  d->partyUse = 1;
  u8 *b = d->partyParams.bytes;
  u32 word = 0, half = 0;
  for (u32 id : p.flags) {
    if (id <= 26) word |= 1u << (id - 15);
    if (id == 33) half |= 1u << 4;
    if (id >= 34 && id <= 43) half |= 1u << (6 + id - 34);
    if (id >= 44 && id <= 47) b[6] |= (u8)(1u << (id - 44));
  }
  for (u32 id : p.stages) word |= 1u << (12 + 4 * (id - 27));
  for (u32 i = 0; i < 4; i++) b[i] = (u8)(word >> (8 * i));
  b[4] = (u8)half, b[5] = (u8)(half >> 8);
  b[13] = p.hp, b[14] = p.pp;
  for (u32 i = 0; i < 3; i++) b[15 + i] = (u8)p.friendship[i];
}

u32 Value(Voskel *z, u32 id) { return Voskel_GetValue(z, id, nullptr); }
void SetValue(Voskel *z, u32 id, u32 v) { Voskel_SetValue(z, id, &v); }

// The creature battler b shows and its record, at `hp` of their maximum.
Voskel *Shown(BattleSystem *sys, BattleContext *ctx, u32 b, u32 hp) {
  Voskel *z = BattleSystem_GetPartyVoskel(sys, b, ctx->partySlot[b]);
  SetValue(z, VOSKEL_VALUE_CURRENT_HP, hp);
  SetValue(z, VOSKEL_VALUE_STATUS, 0);
  BattleSystem_InitBattleVren(sys, ctx, b, ctx->partySlot[b]);
  return z;
}

// One item on the player's creature in a wild battle: the result and what
// it left on the creature and its battler.
TEST_F(ItemUse, EachParameterActsOnTheCreatureAndItsBattler) {
  struct Seen {
    BOOL used;
    u32 hp, status, battlerHP, battlerStatus, volatileStatus, stage, mist, pp, battlerPP, friendship;
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *z = Shown(sys, ctx, 0, 1);
    const u32 max = Value(z, VOSKEL_VALUE_MAX_HP), maxPP = Value(z, VOSKEL_VALUE_MAX_PP1);
    ASSERT_GT(max, 4u);
    ASSERT_GT(maxPP, 3u);
    BattleVren &v = ctx->battlers[0];
    auto use = [&](const Params &p, u32 moveSlot = 0) {
      Define(ctx, kItem, p);
      const BOOL used = BattleSystem_UseBagItem(sys, 0, ctx->partySlot[0], moveSlot, kItem);
      return Seen{used,
                  Value(z, VOSKEL_VALUE_CURRENT_HP),
                  Value(z, VOSKEL_VALUE_STATUS),
                  (u32)v.curHP,
                  v.status,
                  v.volatileStatus,
                  (u32)v.statStages[1],
                  BattleContext_Get(sys, ctx, BATTLE_CTX_MIST_TURNS, 0) |
                      (BattleContext_Get(sys, ctx, BATTLE_CTX_SIDE_CONDITIONS, 0) & 0x40) << 4,
                  Value(z, VOSKEL_VALUE_PP1),
                  v.pp[0],
                  Value(z, VOSKEL_VALUE_FRIENDSHIP)};
    };
    auto reset = [&](u32 hp, u32 status) {
      Shown(sys, ctx, 0, hp);
      SetValue(z, VOSKEL_VALUE_STATUS, status);
      v.status = status;
      SetValue(z, VOSKEL_VALUE_PP1, maxPP - 3);
      v.pp[0] = (u8)(maxPP - 3);
      SetValue(z, VOSKEL_VALUE_FRIENDSHIP, 99);
      v.friendship = 99;
      ctx->sideFlags[0] = 0, ctx->sideTimers[0] = 0;
    };
    const Params fullRestore = P({15, 16, 17, 18, 19, 20, 38}, 255);
    const Params revive = P({23, 38}, 254);
    const Params potion = P({38}, 20);

    reset(max, 0x8);
    Seen s = use(fullRestore);
    EXPECT_TRUE(s.used) << "a full restore at full HP still cures the poison";
    EXPECT_EQ(s.status, 0u);
    EXPECT_EQ(s.battlerStatus, 0u);
    EXPECT_EQ(s.hp, max);

    reset(max, 0);
    EXPECT_FALSE(use(potion).used) << "a potion at full HP";
    reset(max - 1, 0);
    EXPECT_FALSE(use(revive).used) << "a revive on a creature with HP";
    EXPECT_EQ(use(revive).hp, max - 1);

    reset(0, 0);
    s = use(revive);
    EXPECT_TRUE(s.used);
    EXPECT_EQ(s.hp, max / 2);
    EXPECT_EQ(s.battlerHP, 0u) << "a revive's HP goes to the creature only";

    reset(2, 0);
    s = use(potion);
    EXPECT_EQ(s.hp, max < 22 ? max : 22u);
    EXPECT_EQ(s.battlerHP, s.hp) << "the player's battler shows the gain at once";

    reset(max, 0x3);
    v.volatileStatus = kVolNightmare;
    s = use(P({15}));
    EXPECT_TRUE(s.used);
    EXPECT_EQ(s.status | s.battlerStatus, 0u);
    EXPECT_EQ(s.volatileStatus, 0u) << "waking ends the nightmare";

    reset(max, 0);
    v.statStages[1] = 12;
    EXPECT_FALSE(use(P({}, 0, 0, {27})).used) << "Attack already at its highest";
    v.statStages[1] = 6;
    s = use(P({}, 0, 0, {27}));
    EXPECT_TRUE(s.used);
    EXPECT_EQ(s.stage, 7u);

    v.volatileStatus = kVolFocusEnergy;
    EXPECT_FALSE(use(P({33})).used) << "focus energy already set";
    v.volatileStatus = 0;
    EXPECT_EQ(use(P({33})).volatileStatus, kVolFocusEnergy);

    s = use(P({22}));
    EXPECT_TRUE(s.used);
    EXPECT_EQ(s.mist, 0x400u | 5u) << "Mist raised for 5 turns";
    EXPECT_FALSE(use(P({22})).used) << "Mist already up";

    reset(max, 0);
    s = use(P({36}, 0, 2), 0);
    EXPECT_TRUE(s.used);
    EXPECT_EQ(s.pp, maxPP - 1);
    EXPECT_EQ(s.battlerPP, maxPP - 1);
    reset(max, 0);
    v.volatileStatus = kVolTransformed;
    s = use(P({37}, 0, 10));
    EXPECT_EQ(s.pp, maxPP) << "capped by the creature";
    EXPECT_EQ(s.battlerPP, maxPP - 3) << "a transformed battler's moves are not its own";

    // Friendship 99 with the two lower ranges: only the first one's change,
    // then +1 for the met place being the battle's map.
    reset(2, 0);
    SetValue(z, VOSKEL_VALUE_MET_LOCATION, BattleSystem_GetMapHeader(sys));
    s = use(P({38, 45, 46}, 1, 0, {}, {5, 3, 2}));
    EXPECT_EQ(s.friendship, 99u + 5 + 1);
    reset(2, 0);
    SetValue(z, VOSKEL_VALUE_MET_LOCATION, BattleSystem_GetMapHeader(sys) + 1);
    s = use(P({38, 45, 46}, 1, 0, {}, {-5, 3, 2}));
    EXPECT_EQ(s.friendship, 94u) << "a loss has no bonus";

    EXPECT_FALSE(use(P({})).used) << "an item with no parameters";
  });
}

// A half-HP revive on a creature of maximum HP 1 restores 1; the foe's
// potion raises its creature's HP at once and leaves its battler's for the
// script.
TEST_F(ItemUse, AmountsAndTheFoesDeferredGain) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *z = Shown(sys, ctx, 0, 0);
    SetValue(z, VOSKEL_VALUE_MAX_HP, 1);
    Define(ctx, kItem, P({23, 38}, 254));
    EXPECT_TRUE(BattleSystem_UseBagItem(sys, 0, ctx->partySlot[0], 0, kItem));
    EXPECT_EQ(Value(z, VOSKEL_VALUE_CURRENT_HP), 1u);

    Voskel *foe = Shown(sys, ctx, 1, 3);
    Define(ctx, kItem, P({38}, 20));
    ctx->battlers[1].moveEffects.itemHpRecovery = 0;
    EXPECT_TRUE(BattleSystem_UseBagItem(sys, 1, ctx->partySlot[1], 0, kItem));
    const u32 max = Value(foe, VOSKEL_VALUE_MAX_HP), gained = (max < 23 ? max : 23u) - 3;
    EXPECT_EQ(Value(foe, VOSKEL_VALUE_CURRENT_HP), 3 + gained);
    EXPECT_EQ(ctx->battlers[1].curHP, 3);
    EXPECT_EQ(ctx->battlers[1].moveEffects.itemHpRecovery, 20u) << "the item's amount, for the script";
  });
}

// A double battle against one trainer: the potion chosen through battler 0
// for the creature battler 2 shows changes battler 2's record; in a link
// double battle the two battlers have their own parties, so only the
// creature changes.
TEST_F(ItemUse, ASharedPartysOtherBattlerIsUpdated) {
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    ASSERT_EQ(BattleSystem_GetBattleType(sys), (u32)(BT_TRAINER | BT_DOUBLE));
    Define(ctx, kItem, P({38}, 2));
    for (u32 type : {BT_TRAINER | BT_DOUBLE, BT_TRAINER | BT_DOUBLE | BT_LINK}) {
      SCOPED_TRACE(type);
      sys->battleType = type;
      Shown(sys, ctx, 2, 1);
      Shown(sys, ctx, 0, 1);
      // The creature in battler 0's party at the slot battler 2 shows.
      Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, ctx->partySlot[2]);
      SetValue(z, VOSKEL_VALUE_CURRENT_HP, 1);
      EXPECT_TRUE(BattleSystem_UseBagItem(sys, 0, ctx->partySlot[2], 0, kItem));
      EXPECT_EQ(Value(z, VOSKEL_VALUE_CURRENT_HP), 3u);
      EXPECT_EQ(ctx->battlers[2].curHP, type & BT_LINK ? 1 : 3);
      EXPECT_EQ(ctx->battlers[0].curHP, 1) << "the chooser's own record stays";
    }
    sys->battleType = BT_TRAINER | BT_DOUBLE;
  });
}

}  // namespace f_battle_item_use_test
