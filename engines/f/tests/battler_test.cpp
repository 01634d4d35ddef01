// The battler records' values by id: widths, signs and the rules of an
// addition (clamps, caps and wrap-arounds), the indirect id, the names,
// and ids refused with an assertion.
#include <cstring>

#include "f/battle_context.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/item.h"
#include "f/move_table.h"

#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_battler_test {

class BattlerValues : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    std::memset(&ctx_, 0, sizeof ctx_);
  }
  BattleVren &V(u32 b = 0) { return ctx_.battlers[b]; }
  static BattleContext ctx_;
};
BattleContext BattlerValues::ctx_;

// Additions by the rule of each id, from a value the id's own Set wrote.
TEST_F(BattlerValues, AdditionsClampCapOrWrapByTheirField) {
  struct Case {
    u32 id;
    u32 start;
    s32 amount;
    u32 expected;
  } const cases[] = {
      {BVP_HP_STAGE + 1, 2, -3, 0},
      {BVP_EVASION_STAGE, 10, 4, 12},
      {BVP_FRIENDSHIP, 250, 10, 255},
      {BVP_FRIENDSHIP, 3, -10, 0},
      {BVP_DISABLE_TURNS, 7, 1, 0},
      {BVP_DISABLE_TURNS + 1, 7, 1, 0},  // encore, the next three bits
      {BVP_HP_IV + 2, 31, 1, 0},
      {BVP_SLOW_START_ANNOUNCED, 1, 1, 0},
      {BVP_FORM, 31, 1, 0},
      {BVP_ATTACK, 0xFFFF, 1, 0},
      {BVP_LEVEL, 99, 1, 100},
      {BVP_SUBSTITUTE_HP, 5, -7, (u32)-2},
      {BVP_PP1, 3, 10, 10},  // the slot's move has 10 at most
      {BVP_PP1 + 1, 3, 10, 12},  // and one PP up
  };
  for (const Case &c : cases) {
    std::memset(&V(), 0, sizeof(BattleVren));
    V().moves[0] = V().moves[1] = 1, V().ppUps[1] = 1;
    V().formShiny = 0x20;
    u32 start = c.start;
    BattleVren_Set(&ctx_, 0, c.id, &start);
    Battler_AddVal(&ctx_, 0, c.id, c.amount);
    EXPECT_EQ(BattleVren_Get(&ctx_, 0, c.id, nullptr), c.expected) << "id " << c.id;
    EXPECT_EQ(V().formShiny & 0x20, 0x20) << "the shiny bit beside the form, id " << c.id;
  }
  // HP: capped at the maximum, no floor; set from 16-bit values.
  const s16 cur = 70;
  const u16 max = 100;
  BattleVren_Set(&ctx_, 1, BVP_CUR_HP, &cur);
  BattleVren_Set(&ctx_, 1, BVP_MAX_HP, &max);
  Battler_AddVal(&ctx_, 1, BVP_CUR_HP, 40);
  EXPECT_EQ(V(1).curHP, 100);
  Battler_AddVal(&ctx_, 1, BVP_CUR_HP, -130);
  EXPECT_EQ((s32)BattleVren_Get(&ctx_, 1, BVP_CUR_HP, nullptr), -30);
  EXPECT_EQ(gAsserts, 0u);
}

// Widths and signs: a bit field takes only its bits of a byte, a stage
// reads sign-extended, the counters beside a written one stay; the
// maximum PP is derived; the indirect id goes where the script's
// parameter points; names are copied whole.
TEST_F(BattlerValues, SetsTakeTheFieldsWidthAndGetsWidenIt) {
  V().moveEffects.bits = ~0ull;
  const u8 nine = 9;
  BattleVren_Set(&ctx_, 0, BVP_DISABLE_TURNS, &nine);
  EXPECT_EQ(BattleVren_Get(&ctx_, 0, BVP_DISABLE_TURNS, nullptr), 1u);
  EXPECT_EQ(V(2).moveEffects.bits, 0u) << "only the battler named";
  EXPECT_EQ(V().moveEffects.bits, ~6ull) << "three bits of 9, the rest kept";
  V().statStages[7] = -1;
  EXPECT_EQ(BattleVren_Get(&ctx_, 0, BVP_EVASION_STAGE, nullptr), 0xFFFFFFFFu);
  V().moves[3] = 1, V().ppUps[3] = 3;
  EXPECT_EQ(BattleVren_Get(&ctx_, 0, BVP_MAX_PP1 + 3, nullptr), (u32)MoveTable_CalcMaxPP(1, 3));
  EXPECT_EQ(BattleVren_Get(&ctx_, 0, BVP_MAX_PP1 + 3, nullptr), 16u);
  ctx_.scriptParam = BVP_CUR_HP;
  const s16 hp = -4;
  BattleVren_Set(&ctx_, 3, BVP_INDIRECT, &hp);
  EXPECT_EQ(V(3).curHP, -4);
  EXPECT_EQ((s32)BattleVren_Get(&ctx_, 3, BVP_INDIRECT, nullptr), -4);
  const u16 name[BATTLER_NICKNAME_CHARS] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xFFFF};
  u16 back[BATTLER_NICKNAME_CHARS + 1] = {};
  back[BATTLER_NICKNAME_CHARS] = 0x7777;
  BattleVren_Set(&ctx_, 1, BVP_NICKNAME, name);
  EXPECT_EQ(BattleVren_Get(&ctx_, 1, BVP_NICKNAME, back), 0u);
  EXPECT_EQ(std::memcmp(back, name, sizeof name), 0);
  EXPECT_EQ(back[BATTLER_NICKNAME_CHARS], 0x7777) << "nothing past the name";
  V(1).type1 = 10, V(1).type2 = 11;
  EXPECT_EQ(BattleVren_Get(&ctx_, 1, BVP_TYPE1, nullptr), 10u);
  EXPECT_EQ(BattleVren_Get(&ctx_, 1, BVP_TYPE2, nullptr), 11u);
  EXPECT_EQ(gAsserts, 0u);
}

// Ids outside the table or refused by the operation: one assertion each,
// a read of 0, nothing written.
TEST_F(BattlerValues, RefusedIdsAssertAndChangeNothing) {
  V().species = 7, V().curHP = 5;
  const BattleVren before = V();
  const u32 value = 3;
  struct Step {
    int op;  // 0 get, 1 set, 2 add
    u32 id;
  } const steps[] = {{0, 99}, {0, 101}, {1, 99}, {1, BVP_MAX_PP1}, {1, BVP_NICKNAME_STRING}, {2, BVP_SPECIES},
                     {2, BVP_STATUS}, {2, 72u}, {2, BVP_INDIRECT}, {2, 120}};
  u32 n = 0;
  for (const Step &s : steps) {
    if (s.op == 0) {
      EXPECT_EQ(BattleVren_Get(&ctx_, 0, s.id, nullptr), 0u) << s.id;
    } else if (s.op == 1) {
      BattleVren_Set(&ctx_, 0, s.id, &value);
    } else {
      Battler_AddVal(&ctx_, 0, s.id, 1);
    }
    EXPECT_EQ(gAsserts, ++n) << "op " << s.op << " id " << s.id;
  }
  EXPECT_EQ(Battler_VrenType(&ctx_, 0, BVP_SPECIES), 0u);
  EXPECT_EQ(gAsserts, ++n);
  // Sending a record back reads it and leaves it as it was; no fifth
  // battler. (A battle of no battlers: nothing is queued.)
  static BattleSystem none;
  BattleVren_CopyToParty(&none, &ctx_, 0);
  EXPECT_EQ(gAsserts, n);
  BattleVren_CopyToParty(&none, &ctx_, BATTLERS_MAX);
  EXPECT_EQ(gAsserts, ++n);
  EXPECT_EQ(std::memcmp(&before, &V(), sizeof before), 0);
}

// The ability in effect, the status as one number, the failed-move test
// without the heal-block bit, the substitute mark and the name tag.
TEST_F(BattlerValues, QueriesAnswerFromTheRecordAndTheField) {
  struct Case {
    u8 ability;
    u32 effects, field, expected;
  } const abilities[] = {
      {13, MEF_ABILITY_SUPPRESSED, 0, 0},
      {ABILITY_VOVEREROD, MEF_ABILITY_SUPPRESSED, 0, ABILITY_VOVEREROD},
      {ABILITY_LEVITATE, 0, 0x1000, 0},
      {ABILITY_LEVITATE, MEF_INGRAIN, 0, 0},
      {ABILITY_LEVITATE, 0, 0x10000, ABILITY_LEVITATE},  // Trick Room is not gravity
      {13, MEF_INGRAIN, 0x7000, 13},
  };
  for (const Case &c : abilities) {
    V().ability = c.ability, V().moveEffectsMask = c.effects, ctx_.fieldFlags = c.field;
    EXPECT_EQ(Battler_Ability(&ctx_, 0), c.expected) << (u32)c.ability << " " << c.effects << " " << c.field;
  }
  const u32 statuses[][2] = {{0, 0},    {0x3, 1},  {0x8, 2},  {0x50, 3}, {0x20, 4},
                             {0x40, 5}, {0x80, 2}, {0x188, 2}, {0xF00, 0}};
  for (const auto &st : statuses) {
    V(2).status = st[0];
    EXPECT_EQ(Battler_StatusCondition(&ctx_, 2), st[1]) << st[0];
  }
  ctx_.moveFailFlags[1] = 0x200;
  EXPECT_FALSE(BattleContext_MoveFailed(&ctx_, 1)) << "heal block";
  ctx_.moveFailFlags[1] = 0x300;
  EXPECT_TRUE(BattleContext_MoveFailed(&ctx_, 1));
  ctx_.actionInfo[3][5] = 0x8;
  EXPECT_TRUE(Battler_SubstituteWasHit(&ctx_, 3));
  EXPECT_FALSE(Battler_SubstituteWasHit(&ctx_, 2));
  ctx_.partySlot[3] = 4;
  EXPECT_EQ(BattleSystem_NicknameTag(&ctx_, 3), 0x403u);
  // Under an embargo the raw item's parameter is not even looked up.
  V(1).heldItem = 5;
  V(1).moveEffects.bits = 1ull << 51;
  EXPECT_EQ(Battler_HeldItemPower(&ctx_, 1, 2), 0);
}

// The one species that takes its type from its plate, by the raw held
// item's hold effect, for both type ids; with another ability (or none
// of the plates) its own types or Normal.
TEST_F(BattlerValues, ThePlateSpeciesTakesItsTypeFromItsItem) {
  static ItemData items[ITEM_COUNT];
  ctx_.ai.itemTable = items;
  const u32 item = 5, index = Item_FileID(item, 0);
  ASSERT_LT(index, (u32)ITEM_COUNT);
  V().species = 493, V().heldItem = item, V().type1 = 3, V().type2 = 4;
  V().moveEffects.bits = 1ull << 51;  // an embargo changes nothing
  const u32 cases[][3] = {{121, 126, 10}, {121, 141, 8}, {121, 133, 4}, {121, 125, 0}, {121, 142, 0}, {120, 126, 3}};
  for (const auto &c : cases) {
    V().ability = (u8)c[0];
    items[index].holdEffect = (u8)c[1];
    EXPECT_EQ(BattleVren_Get(&ctx_, 0, BVP_TYPE1, nullptr), c[2]) << c[0] << " " << c[1];
    const u32 second = c[0] == 121 ? c[2] : 4u;
    EXPECT_EQ(BattleVren_Get(&ctx_, 0, BVP_TYPE2, nullptr), second) << c[0] << " " << c[1];
  }
  EXPECT_EQ(gAsserts, 0u);
}

}  // namespace f_battler_test
