// Contact and hit reaction abilities: each list through the events the flow
// raises, with the effect commands it hands back and what they then change,
// the checks that keep each one quiet, Effect Spore's draw over many hits,
// Liquid Ooze outliving its fainted owner, and Rough Skin in a real turn.
#include <functional>

#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "host/asset.h"
#include "m2/btl_ability_event.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"

namespace btl_ability_contact_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;
using effectlog::Raise;

// The ROW_ values are rows of the ability handler table and become ability numbers through
// Ability(), while MUMMY is an ability number already and is compared with BVAL_ABILITY_RAW as it
// stands. The two kinds must not be swapped.
enum : u32 {
  LEAD = 0,
  BENCH = 1,
  FOE = 12,
  CONTACT = 32,      // the kit's move 32: type 15, power 10, flag bit 0
  NO_CONTACT = 6,    // flag bit 6
  ROW_STATIC = 55, ROW_POISON_POINT = 56, ROW_FLAME_BODY = 57, ROW_EFFECT_SPORE = 58, ROW_CUTE_CHARM = 61,
  ROW_ROUGH_SKIN = 66, ROW_SYNCHRONIZE = 68, ROW_AFTERMATH = 92, ROW_COLOR_CHANGE = 94, ROW_LIQUID_OOZE = 105,
  ROW_PICKPOCKET = 117, ROW_CURSED_BODY = 126, ROW_POISON_TOUCH = 136, ROW_MUMMY = 145, ROW_ROUGH_SKIN_2 = 153,
  MUMMY = 152,
};

// Fixture for hits put straight to the flow's damage reaction. A test gives a creature an ability,
// fixes the next roll, calls Hit, then reads the logged commands and the state they left behind.
class ContactAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Starts a new battle of two against one and then empties the log, so commands handed back while
  // the battle was starting are not counted as answers to a hit. The case loops call it again for
  // each case, which keeps conditions and lost HP from leaking into the next.
  void Begin() {
    Start({{1, 40}, {1, 40}}, {{3, 40}});
    Popped().clear();
  }
  static u32 Ability(u32 row) { return abilityrig::RowAbility(row); }
  // Setting the ability does not by itself register its handlers here, so the second call adds the
  // event item. The tests assert that the result is not null, since a missing item would make a
  // test that expects silence pass for the wrong reason.
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), Ability(row));
    return AbilityEvent_AddItem(V(id));
  }

 public:
  // The table's checks reach these.
  using FlowRig::V;
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_MAX_HP); }

 protected:
  // A seed whose next effect roll succeeds (or fails), after the draws given.
  void SeedRoll(bool succeed, std::vector<u32> before = {}) {
    // The roll out of 100 comes after the draws listed in before, so the last value Draws returns
    // is the one that decides.
    before.push_back(100);
    // Tries seeds from 1 upwards until the roll falls on the wanted side of 30: a roll of 29
    // counts as a success and 30 as a failure. The seed that matched is left set, which relies on
    // Draws looking ahead without using up the generator.
    for (u64 s = 1;; s++) {
      Seed(s);
      if ((Draws(before).back() < 30) == succeed) return;
    }
  }
  // The flow's damage reaction to a hit of the move on the defender.
  void Hit(u32 attacker, u32 defender, u32 move, bool substitute = false) {
    // The parameter starts zeroed, and type and category are taken from the move's own data, so a
    // case has to name only the move number. Only the reaction runs: the defender loses no HP here
    // through a damage step of the hit itself.
    MoveParam p{};
    p.move = p.chosenMove = (u16)move;
    p.type = (u8)QVL_MoveGetType(move);
    p.category = QVL_MoveGetCategory(move);
    ServerControl_DamageReaction(F(), V(attacker), V(defender), &p, 0, 10, FALSE, substitute);
  }
  // Counts the logged commands of one type. Every record begins with the common header, so its
  // type can be read before the record's full layout is known.
  static u32 Count(u32 type) {
    u32 n = 0;
    for (const auto &r : Popped())
      if (BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data())) == type) n++;
    return n;
  }
  static bool PopupBit(const BtlHandlerWorkHeader &h) { return (h.bits & EFFCMD_FLAG_POPUP) != 0; }
};

// Runs the abilities that answer with a condition, damage or an ability change through one loop.
// Each check looks at the command first and then at the creature, so a command that was logged but
// had no effect fails too.
TEST_F(ContactAbilities, AContactHitGivesTheAttackerTheOwnersConditionOrDamage) {
  struct Case {
    const char *what;
    // Owner is the creature given the ability. It is the defender in most cases, but Poison Touch
    // sits on the attacker, so the roles are listed separately.
    u32 row, owner, attacker, defender;
    std::function<void(ContactAbilities *)> check;
  };
  const u32 msgRough = 430, msgTouch = 472;
  // Builds a check for one expected condition. The inner lambda captures by value because id,
  // target and message are gone once this outer call returns, long before the loop runs the check.
  auto condition = [](u32 id, u32 target, u32 message) {
    return [=](ContactAbilities *t) {
      auto adds = Of<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
      ASSERT_EQ(adds.size(), 1u);
      EXPECT_EQ(adds[0].condition, id);
      EXPECT_EQ(adds[0].target, target);
      EXPECT_TRUE(PopupBit(adds[0].header));
      // A message of 0 in the case means the condition's standard message is expected, so the flag
      // must be clear. Any other number must come with the flag set and that number as the
      // message.
      EXPECT_EQ(adds[0].noStandardMessage, message ? 1 : 0);
      if (message) {
        EXPECT_EQ(adds[0].message.id, (s16)message);
      }
      EXPECT_TRUE(CheckCondition(t->V(target), id)) << "the command ran";
    };
  };
  const Case cases[] = {
      {"Static", ROW_STATIC, FOE, LEAD, FOE, condition(COND_PARALYSIS, LEAD, 0)},
      {"Poison Point", ROW_POISON_POINT, FOE, LEAD, FOE, condition(COND_POISON, LEAD, 0)},
      {"Flame Body", ROW_FLAME_BODY, FOE, LEAD, FOE, condition(COND_BURN, LEAD, 0)},
      {"Poison Touch on its own hit", ROW_POISON_TOUCH, FOE, FOE, LEAD, condition(COND_POISON, LEAD, msgTouch)},
      {"Rough Skin", ROW_ROUGH_SKIN, FOE, LEAD, FOE,
       [&](ContactAbilities *t) {
         auto d = Of<BtlEffDamage>(EFFCMD_DAMAGE);
         ASSERT_EQ(d.size(), 1u);
         // An eighth of the attacker's maximum HP, rounded down but at least 1: a maximum of 100
         // gives 12, while a maximum of 7 would give 0 and so becomes 1.
         EXPECT_EQ(d[0].amount, t->MaxHP(LEAD) / 8 ? t->MaxHP(LEAD) / 8 : 1);
         EXPECT_EQ(d[0].target, LEAD);
         EXPECT_EQ(d[0].message.id, msgRough);
         EXPECT_EQ(d[0].options, 0);
         EXPECT_TRUE(PopupBit(d[0].header));
         // The attacker begins the case at full HP and nothing else touches it, so the whole loss
         // must be this one command's amount.
         EXPECT_EQ(t->HP(LEAD), t->MaxHP(LEAD) - d[0].amount);
       }},
      {"Rough Skin's second row", ROW_ROUGH_SKIN_2, FOE, LEAD, FOE,
       [](ContactAbilities *) { EXPECT_EQ(Count(EFFCMD_DAMAGE), 1u); }},
      {"Mummy", ROW_MUMMY, FOE, LEAD, FOE,
       [](ContactAbilities *t) {
         auto c = Of<BtlEffChangeAbility>(EFFCMD_CHANGE_ABILITY);
         ASSERT_EQ(c.size(), 1u);
         EXPECT_EQ(c[0].ability, MUMMY);
         EXPECT_EQ(c[0].target, LEAD);
         EXPECT_EQ(c[0].message.id, 463u);
         EXPECT_TRUE(PopupBit(c[0].header)) << "a foe's ability changes with the pop-up";
         // The raw stat is read to show that the attacker's own ability was replaced, not merely
         // that the command was handed back.
         EXPECT_EQ(GetBattleVrenStat(t->V(LEAD), BVAL_ABILITY_RAW), (s32)MUMMY);
       }},
      {"Mummy on an ally's hit", ROW_MUMMY, LEAD, BENCH, LEAD,
       [](ContactAbilities *t) {
         auto c = Of<BtlEffChangeAbility>(EFFCMD_CHANGE_ABILITY);
         ASSERT_EQ(c.size(), 1u);
         EXPECT_FALSE(PopupBit(c[0].header)) << "no pop-up on the owner's own side";
         EXPECT_EQ(GetBattleVrenStat(t->V(BENCH), BVAL_ABILITY_RAW), (s32)MUMMY);
       }},
      {"Cursed Body", ROW_CURSED_BODY, FOE, LEAD, FOE,
       [](ContactAbilities *t) {
         auto adds = Of<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
         ASSERT_EQ(adds.size(), 1u);
         EXPECT_EQ(adds[0].condition, (u32)COND_DISABLE);
         // The value packs the number of turns together with the move that was used, so this also
         // pins down which move is disabled.
         EXPECT_EQ(adds[0].value, AddTurnCondition(4, CONTACT)) << "4 turns: the attacker has not finished acting";
         EXPECT_EQ(adds[0].target, LEAD);
         EXPECT_TRUE(CheckCondition(t->V(LEAD), COND_DISABLE));
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(c.owner, c.row), nullptr);
    // The seed is set last before the hit, because any draw made while the battle starts or the
    // ability is added would shift the roll.
    SeedRoll(true);
    Hit(c.attacker, c.defender, CONTACT);
    c.check(this);
  }
}

// The counterpart of the Cursed Body case above, where the value carries 4 turns. Here the
// attacker is marked as having acted and the move makes no contact, and the condition must still
// be added.
TEST_F(ContactAbilities, CursedBodyDisablesFiveTurnsWhenTheAttackerHasActed) {
  ASSERT_NE(Give(FOE, ROW_CURSED_BODY), nullptr);
  // The flag has to be set before the hit, as the reaction picks the number of turns while it
  // handles the hit.
  BattleVren_SetTurnFlag(V(LEAD), TURNFLAG_ACTION_DONE);
  SeedRoll(true);
  Hit(LEAD, FOE, NO_CONTACT);
  auto adds = Of<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
  ASSERT_EQ(adds.size(), 1u) << "Cursed Body needs no contact";
  EXPECT_EQ(adds[0].value, AddTurnCondition(5, NO_CONTACT));
}

// Each case spoils one requirement and leaves the others in place. Apart from the two cases about
// a failed roll, the roll is seeded to succeed, so silence cannot be put down to bad luck.
TEST_F(ContactAbilities, EachReactionStaysQuietWhenOneOfItsChecksFails) {
  struct Case {
    const char *what;
    u32 row, owner, attacker, defender, move;
    bool substitute, roll;
    // Runs after the ability is given and before the seed is chosen, so it can alter the creatures
    // without disturbing the roll.
    std::function<void(ContactAbilities *)> before;
  };
  auto none = [](ContactAbilities *) {};
  const Case cases[] = {
      {"Static against a substitute", ROW_STATIC, FOE, LEAD, FOE, CONTACT, true, true, none},
      {"Static without contact", ROW_STATIC, FOE, LEAD, FOE, NO_CONTACT, false, true, none},
      {"Static when the roll fails", ROW_STATIC, FOE, LEAD, FOE, CONTACT, false, false, none},
      {"Static when the owner is the attacker", ROW_STATIC, LEAD, LEAD, FOE, CONTACT, false, true, none},
      {"Cute Charm, same sex", ROW_CUTE_CHARM, FOE, LEAD, FOE, CONTACT, false, true,
       [](ContactAbilities *t) { t->V(LEAD)->sex = t->V(FOE)->sex = 1; }},
      {"Cute Charm, a genderless attacker", ROW_CUTE_CHARM, FOE, LEAD, FOE, CONTACT, false, true,
       [](ContactAbilities *t) { t->V(LEAD)->sex = 2, t->V(FOE)->sex = 1; }},
      {"Cute Charm, a genderless owner", ROW_CUTE_CHARM, FOE, LEAD, FOE, CONTACT, false, true,
       [](ContactAbilities *t) { t->V(LEAD)->sex = 0, t->V(FOE)->sex = 2; }},
      {"Poison Touch when an earlier reaction blocked added effects", ROW_POISON_TOUCH, LEAD, LEAD, FOE, CONTACT,
       false, true,
       [](ContactAbilities *) {
         // An earlier reaction's handler sets the flag, as a Shield Dust target's does.
         static const BattleEventHandlerRow block[] = {
             {EVENT_DAMAGE_REACTION_1, [](BattleEventItem *, BtlServerFlow *, u8, s32 *) {
                // Rewrites the flag inside the running event, so the Poison Touch handler finds it
                // set when its turn comes.
                BattleEventVar_RewriteValue(VAR_EFFECT_BLOCKED, 1);
              }}};
         // The item outlives this lambda and its handler is called during the later hit, which is
         // why the row table is static. The last argument is the number of rows in it.
         BattleEvent_AddItem(EVENT_FACTOR_FIELD, 0, 5, 0, 0, block, 1);
       }},
      {"Poison Touch against a substitute", ROW_POISON_TOUCH, LEAD, LEAD, FOE, CONTACT, true, true, none},
      {"Rough Skin on a fainted attacker", ROW_ROUGH_SKIN, FOE, LEAD, FOE, CONTACT, false, true,
       [](ContactAbilities *t) { HPZero(t->V(LEAD)); }},
      {"Aftermath while its owner stands", ROW_AFTERMATH, FOE, LEAD, FOE, CONTACT, false, true, none},
      {"Aftermath without contact", ROW_AFTERMATH, FOE, LEAD, FOE, NO_CONTACT, false, true,
       [](ContactAbilities *t) { HPZero(t->V(FOE)); }},
      {"Mummy against Mummy", ROW_MUMMY, FOE, LEAD, FOE, CONTACT, false, true,
       [](ContactAbilities *t) { ChangeAbility(t->V(LEAD), MUMMY); }},
      {"Mummy against a substitute", ROW_MUMMY, FOE, LEAD, FOE, CONTACT, true, true, none},
      {"Cursed Body on a disabled attacker", ROW_CURSED_BODY, FOE, LEAD, FOE, CONTACT, false, true,
       [](ContactAbilities *t) { SetMoveCondition(t->V(LEAD), COND_DISABLE, AddTurnCondition(4, 1)); }},
      {"Cursed Body against Struggle", ROW_CURSED_BODY, FOE, LEAD, FOE, 165, false, true, none},
      {"Cursed Body when the roll fails", ROW_CURSED_BODY, FOE, LEAD, FOE, CONTACT, false, false, none},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(c.owner, c.row), nullptr);
    c.before(this);
    // Read after the case's own setup, since the Mummy against Mummy case changes the attacker's
    // ability there. The value must be the same after the hit.
    const u16 ability = (u16)GetBattleVrenStat(V(c.attacker), BVAL_ABILITY_RAW);
    SeedRoll(c.roll);
    Hit(c.attacker, c.defender, c.move, c.substitute);
    EXPECT_TRUE(Popped().empty()) << Popped().size() << " commands";
    // Looks at the creature that does not own the ability: the defender when the owner attacks,
    // otherwise the attacker. That is where a status would have landed.
    EXPECT_EQ(GetBattleVrenStatus(V(c.attacker == c.owner ? c.defender : c.attacker)), (u32)STATUS_NONE);
    EXPECT_EQ(GetBattleVrenStat(V(c.attacker), BVAL_ABILITY_RAW), ability);
  }
}

// The positive side of the Cute Charm cases above: sexes 0 and 1 differ and neither is the
// genderless 2.
TEST_F(ContactAbilities, CuteCharmAttractsAnAttackerOfTheOtherSexToTheOwner) {
  ASSERT_NE(Give(FOE, ROW_CUTE_CHARM), nullptr);
  V(LEAD)->sex = 0;
  V(FOE)->sex = 1;
  SeedRoll(true);
  Hit(LEAD, FOE, CONTACT);
  auto adds = Of<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].condition, (u32)COND_ATTRACT);
  u32 bound = 0;
  // The expected value is built by the same helper with the owner as its source, so the test need
  // not know how the owner is packed into it.
  BtlCalc_MakeDefaultCondition(COND_ATTRACT, V(FOE), &bound);
  EXPECT_EQ(adds[0].value, bound) << "bound to the owner";
  EXPECT_EQ(adds[0].target, LEAD);
}

TEST_F(ContactAbilities, AftermathHitsTheAttackerForAQuarterWhenItsOwnerFainted) {
  ASSERT_NE(Give(FOE, ROW_AFTERMATH), nullptr);
  // Puts the owner at zero HP without running the faint, so its handlers are still registered when
  // the hit reaches them. No roll is seeded, because the damage must come whatever the draws are.
  HPZero(V(FOE));
  Hit(LEAD, FOE, CONTACT);
  auto d = Of<BtlEffDamage>(EFFCMD_DAMAGE);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].amount, MaxHP(LEAD) / 4);
  EXPECT_EQ(d[0].options & 1, 1) << "fails on a semi-invulnerable attacker";
  EXPECT_EQ(d[0].message.id, 402u);
  EXPECT_EQ(HP(LEAD), MaxHP(LEAD) - MaxHP(LEAD) / 4);
}

// Checks the distribution over many hits and not one chosen roll. The fixed seed makes the counts
// the same on each run, so the tolerances cannot make the test fail now and then.
TEST_F(ContactAbilities, EffectSporeDrawsItsStatusFirstAndInflictsAboutThirtyPercent) {
  ASSERT_NE(Give(FOE, ROW_EFFECT_SPORE), nullptr);
  Seed(7);
  const u32 hits = 3000;
  // Indexed by condition number. Slot 0 collects any condition of 6 or above, and the check after
  // the loop requires it to be empty, so an unexpected condition is noticed.
  u32 by[6] = {};
  for (u32 i = 0; i < hits; i++) {
    Popped().clear();
    Hit(LEAD, FOE, CONTACT);
    for (const BtlEffAddCondition &a : Of<BtlEffAddCondition>(EFFCMD_ADD_CONDITION)) {
      by[a.condition < 6 ? a.condition : 0]++;
      if (a.condition == COND_SLEEP) {
        // The low three bits must hold 2 and the six bits above them hold the turns. The value
        // 0x1A, for example, has 2 in its low bits and gives 0x1A >> 3 = 3 turns. A wrong kind
        // becomes 0 turns and fails the range check.
        const u32 turns = (a.value & 0x7) == 2 ? (a.value & 0x1FF) >> 3 : 0;
        EXPECT_TRUE(turns >= 2 && turns <= 4) << std::hex << a.value;
      }
    }
    // Each hit must meet an attacker without a status, or one left from an earlier hit would
    // distort the counts.
    CureCondition(V(LEAD));
  }
  const u32 all = by[COND_SLEEP] + by[COND_PARALYSIS] + by[COND_POISON];
  EXPECT_EQ(by[0] + by[COND_BURN] + by[COND_FREEZE], 0u);
  // With 3000 hits this accepts 900 conditions, give or take 90.
  EXPECT_NEAR(all, hits * 0.30, hits * 0.03);
  // The three statuses share the total as 11, 10 and 9 parts of 30. Out of 900 that is 330 sleep,
  // 300 paralysis and 270 poison, each within 45.
  EXPECT_NEAR(by[COND_SLEEP], all * 11.0 / 30, all * 0.05);
  EXPECT_NEAR(by[COND_PARALYSIS], all * 10.0 / 30, all * 0.05);
  EXPECT_NEAR(by[COND_POISON], all * 9.0 / 30, all * 0.05);

  // Against a substitute it draws nothing at all.
  const std::vector<u32> next = Draws({100});
  Popped().clear();
  Hit(LEAD, FOE, CONTACT, true);
  EXPECT_TRUE(Popped().empty());
  // The same upcoming draw as before the hit shows that the generator has not moved, so the
  // substitute check comes before the roll. An empty log alone could also mean a failed roll.
  EXPECT_EQ(Draws({100}), next);
}

// These two answer an event at the end of the damage process, so the test raises it directly with
// a target list instead of calling Hit. The handler must find its owner in that list and reads the
// move and its type from the event's variables.
TEST_F(ContactAbilities, ColorChangeAndPickpocketAnswerTheHitsEndForTheirOwnerAmongTheTargets) {
  enum : u32 { ITEM = 420 };
  struct Case {
    const char *what;
    u32 row;
    s32 moveType, move;
    u32 targetId;
    u16 ownerItem, attackerItem;
    u32 want;  // the command, 0 none
  } cases[] = {
      {"Color Change to a new type", ROW_COLOR_CHANGE, 15, CONTACT, FOE, 0, 0, EFFCMD_CHANGE_TYPE},
      {"Color Change, a typeless move", ROW_COLOR_CHANGE, 17, CONTACT, FOE, 0, 0, 0},
      {"Color Change, the owner not hit", ROW_COLOR_CHANGE, 15, CONTACT, BENCH, 0, 0, 0},
      {"Pickpocket", ROW_PICKPOCKET, 15, CONTACT, FOE, 0, ITEM, EFFCMD_SWAP_ITEM},
      {"Pickpocket, the owner holds an item", ROW_PICKPOCKET, 15, CONTACT, FOE, ITEM + 1, ITEM, 0},
      {"Pickpocket, nothing to take", ROW_PICKPOCKET, 15, CONTACT, FOE, 0, 0, 0},
      {"Pickpocket without contact", ROW_PICKPOCKET, 15, NO_CONTACT, FOE, 0, ITEM, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, c.row), nullptr);
    // Both items are set after the battle starts, with 0 for none, so the swap depends only on
    // what the case lists.
    SetItem(V(FOE), c.ownerItem);
    SetItem(V(LEAD), c.attackerItem);
    Raise(F(), EVENT_DAMAGE_PROCESS_END_HIT_2,
          {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_ID, c.move}, {VAR_MOVE_TYPE, c.moveType}, {VAR_TARGET_COUNT, 1},
           {VAR_TARGET_ID_1, (s32)c.targetId}},
          {}, {});
    if (!c.want) {
      EXPECT_TRUE(Popped().empty()) << Popped().size() << " commands";
      continue;
    }
    if (c.want == EFFCMD_CHANGE_TYPE) {
      auto t = Of<BtlEffChangeType>(EFFCMD_CHANGE_TYPE);
      ASSERT_EQ(t.size(), 1u);
      EXPECT_EQ(t[0].typePair, VoskTypePair_MakeMonotype(15));
      EXPECT_EQ(t[0].target, FOE);
      // Color Change shows its pop-up through separate commands placed with the change, whereas
      // Pickpocket sets the bit in its own command's header.
      EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_ADD), 1u);
      EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_REMOVE), 1u);
      EXPECT_EQ(GetVoskType(V(FOE)), VoskTypePair_MakeMonotype(15));
      // Hit again by that type: it has it already.
      Popped().clear();
      Raise(F(), EVENT_DAMAGE_PROCESS_END_HIT_2,
            {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_TYPE, 15}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}}, {}, {});
      EXPECT_TRUE(Popped().empty());
    } else {
      auto s = Of<BtlEffSwapItem>(EFFCMD_SWAP_ITEM);
      ASSERT_EQ(s.size(), 1u);
      EXPECT_EQ(s[0].partner, LEAD);
      EXPECT_TRUE(PopupBit(s[0].header));
      EXPECT_EQ(s[0].messages[0].id, 460u);
      // The owner held nothing, so the swap amounts to a theft: item 420 moves to the owner and
      // the attacker is left with 0.
      EXPECT_EQ(GetBattleVrenHeldItem(V(FOE)), ITEM);
      EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), 0);
    }
  }
}

// Raises the confirmation event with only its variables filled in. The owner never receives the
// condition, so what is tested is purely how the handler answers the condition, value and causer
// it is told about.
TEST_F(ContactAbilities, SynchronizePassesAPoisonParalysisOrBurnBackToItsCauser) {
  const u32 bad = MakeConditionBadlyPoisoned();
  struct Case {
    const char *what;
    u32 condition, value;
    s32 causer;
    bool passes;
    u32 wantValue;  // 0: the owner's default
  } cases[] = {
      {"bad poison keeps its value", COND_POISON, bad, LEAD, true, bad},
      {"paralysis takes the default value", COND_PARALYSIS, 1, LEAD, true, 0},
      {"burn", COND_BURN, 1, LEAD, true, 0},
      {"sleep is not passed", COND_SLEEP, BtlCalc_MakeStatusCondition(COND_SLEEP), LEAD, false, 0},
      {"no causer", COND_POISON, 1, 31, false, 0},
      {"the owner caused it", COND_POISON, 1, FOE, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, ROW_SYNCHRONIZE), nullptr);
    Raise(F(), EVENT_CONDITION_CONFIRMED,
          {{VAR_DEFENDER_ID, FOE}, {VAR_ATTACKER_ID, c.causer}, {VAR_CONDITION_ID, (s32)c.condition},
           {VAR_CONDITION_VALUE, (s32)c.value}},
          {}, {});
    auto adds = Of<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
    if (!c.passes) {
      EXPECT_TRUE(Popped().empty());
      continue;
    }
    ASSERT_EQ(adds.size(), 1u);
    u32 want = c.wantValue;
    // A wantValue of 0 stands for the default value made with the owner as source. Bad poison is
    // the exception that must arrive unchanged.
    if (!want) BtlCalc_MakeDefaultCondition(c.condition, V(FOE), &want);
    EXPECT_EQ(adds[0].condition, c.condition);
    EXPECT_EQ(adds[0].value, want);
    EXPECT_EQ(adds[0].target, LEAD);
    EXPECT_EQ(adds[0].reportFailure, 1);
    EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_ADD), 1u);
    EXPECT_TRUE(CheckCondition(V(LEAD), c.condition));
    if (c.condition == COND_POISON) {
      // Bad poison is the one poison case that passes, so this may demand the badly poisoned form
      // on the causer itself.
      EXPECT_TRUE(Condition_IsBadlyPoisoned(GetConditionContinuationParam(V(LEAD), COND_POISON)));
    }
  }
}

TEST_F(ContactAbilities, LiquidOozeTurnsTheDrainIntoDamageEvenAfterItsOwnerFainted) {
  for (bool fainted : {false, true}) {
    SCOPED_TRACE(fainted ? "owner fainted" : "owner standing");
    Begin();
    ASSERT_NE(Give(FOE, ROW_LIQUID_OOZE), nullptr);
    // Lowers the lead first so that it has room to be healed. At full HP, a drain that wrongly
    // restored something would leave no trace.
    HPSub(V(LEAD), 30);
    const u32 before = HP(LEAD);
    if (fainted) {
      // The faint turns the factor isolated, then takes the ability's factor away.
      HPZero(V(FOE));
      Raise(F(), EVENT_BEFORE_FAINT, {{VAR_VREN_ID, FOE}}, {}, {});
      AbilityEvent_RemoveItem(V(FOE));
    }
    EXPECT_FALSE(ServerControl_DrainCore(F(), V(LEAD), V(FOE), 8)) << "nothing restored";
    auto d = Of<BtlEffDamage>(EFFCMD_DAMAGE);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].amount, 8);
    EXPECT_EQ(d[0].target, LEAD);
    EXPECT_EQ(d[0].message.id, 457u);
    // The drain of 8 is taken away instead of added: starting from 70 HP the lead ends at 62,
    // where a normal drain would give 78.
    EXPECT_EQ(HP(LEAD), before - 8);
  }
}

// ---------------------------------------------------------------- a real turn

class ContactTurn : public abilityrig::AbilityBattle {};

// Plays the turn through the whole battle instead of calling the reaction directly, and isolates
// Rough Skin's share by subtracting one run's loss from the other's.
TEST_F(ContactTurn, TheLeadsContactMoveOnARoughSkinFoeCostsItAnEighthMore) {
  // The same turn without the ability, then with it: the foe's move and
  // anything else the turn does to the lead cost the same both times.
  u32 lost[2] = {}, max = 0;
  for (u32 rough = 0; rough < 2; rough++) {
    SCOPED_TRACE(rough ? "Rough Skin" : "no ability");
    // Each pass drops the old battle and makes a new one, so the second does not start with the
    // first one's damage.
    Drop();
    Make(CONTACT, STATUS_MOVE);
    // The foe holds it before it enters, as a party's ability would give it.
    if (rough) ChangeAbility(V(FOE), Ability(ROW_ROUGH_SKIN));
    BtlServerFlow_StartBattle(flow_);
    EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, FOE) != nullptr, rough == 1) << "the ability entered with it";
    max = (u32)GetBattleVrenStat(V(LEAD), BVAL_MAX_HP);
    const u32 foeBefore = (u32)GetBattleVrenStat(V(FOE), BVAL_HP);
    Turn(CONTACT, STATUS_MOVE);
    // A miss would mean no contact and no reaction, so the test stops here instead of reporting a
    // misleading difference below.
    ASSERT_LT((u32)GetBattleVrenStat(V(FOE), BVAL_HP), foeBefore) << "the lead's move hit";
    lost[rough] = max - (u32)GetBattleVrenStat(V(LEAD), BVAL_HP);
  }
  // Subtracting cancels the foe's own damage. With a maximum of 100, losses of 20 and then 32
  // differ by 12, which is 100 / 8 rounded down.
  EXPECT_EQ(lost[1] - lost[0], max / 8);
}

} // namespace btl_ability_contact_test
