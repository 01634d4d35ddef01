// Accuracy, critical, priority, flinch and endure items: the accuracy items
// by their parameter (the zoom lens only against a target that has acted),
// the critical items (two only for their species), the claw's roll and the
// tail, the flinch items on moves without a chance of their own and thrown,
// the sash only at full HP and the band on its roll, neither when another
// cause claimed the endure; the sash through a real turn.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_svflow.h"

namespace btl_item_hit_test {

using namespace itemrig;

// The first thirteen are rows of the kit's item table, handed to Hold and RowItem, not item ids.
// The MSG_ numbers are what Said counts, and the P_ numbers select the party parameters that
// SetParty writes.
enum : u32 {
  BRIGHT_POWDER = 47, QUICK_CLAW = 49, LAGGING_TAIL = 50, KINGS_ROCK = 52, SCOPE_LENS = 53, WIDE_LENS = 54,
  ZOOM_LENS = 56, LAX_INCENSE = 57, LUCKY_PUNCH = 65, STICK = 66, RAZOR_FANG = 83, FOCUS_SASH = 96, FOCUS_BAND = 97,
  MSG_PRIORITY = 1025, MSG_ENDURED = 1007,
  P_HP = 160, P_MAX_HP = 161,
};

class HitItems : public ItemRig {
 protected:
  // The accuracy ratio of the foe's move against the lead, or the lead's against the foe.
  s32 Accuracy(bool leadAttacks) {
    // The ratio lives in a variable frame of its own, so it has to be read out before the pop. It
    // starts at 4096, which stands for 100 %, so an item that stays silent leaves exactly 4096.
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)(leadAttacks ? LEAD : FOE));
    BattleEventVar_SetValue(VAR_DEFENDER_ID, (s32)(leadAttacks ? FOE : LEAD));
    BattleEventVar_SetMulValue(VAR_RATIO, 4096, 1, 0x20000);
    BattleEvent_CallHandlers(F(), EVENT_GET_MOVE_ACCURACY);
    const s32 out = BattleEventVar_GetValue(VAR_RATIO);
    BattleEventVar_Pop();
    return out;
  }
  s32 Critical() {
    // The stage starts at 0, so what comes back is the item's own contribution and not a total for
    // the move.
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)LEAD);
    BattleEventVar_SetValue(VAR_DEFENDER_ID, (s32)FOE);
    BattleEventVar_SetValue(VAR_CRIT_STAGE, 0);
    BattleEvent_CallHandlers(F(), EVENT_CHECK_CRITICAL);
    const s32 out = BattleEventVar_GetValue(VAR_CRIT_STAGE);
    BattleEventVar_Pop();
    return out;
  }
  s32 Flinch(u32 base) {
    // The move's own chance goes in twice: as the base the handler can test, and as the starting
    // value of the result. The result is a rewrite-once variable, so an untouched one returns the
    // base, as 30 does.
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)LEAD);
    BattleEventVar_SetValue(VAR_FLINCH_BASE, (s32)base);
    BattleEventVar_SetRewriteOnceValue(VAR_EFFECT_CHANCE, (s32)base);
    BattleEvent_CallHandlers(F(), EVENT_GET_FLINCH_CHANCE);
    const s32 out = BattleEventVar_GetValue(VAR_EFFECT_CHANCE);
    BattleEventVar_Pop();
    return out;
  }
  // A seed whose next draw below 100 is (or is not) below `percent`.
  void SeedFor(u32 percent, bool below) {
    // Seeds are tried from 1 upwards until the preview fits. Draws looks ahead without using up
    // the draw, so the seed found is still in place for the code under test. The search has no
    // other end: percent must lie strictly between 0 and 100, or one of the two outcomes can't
    // occur.
    for (u64 s = 1;; s++) {
      Seed(s);
      if ((Draws({100})[0] < percent) == below) return;
    }
  }
  // A fainting hit on the lead: whether it endures, and what the flow shows after.
  bool FaintingHit() {
    // Damage equal to the current HP is the smallest amount that would bring the lead to 0.
    u16 damage = (u16)GetBattleVrenStat(V(LEAD), BVAL_HP);
    const u32 cause = ServerEvent_CheckEndure(F(), V(FOE), V(LEAD), TRUE, &damage);
    // The check merely names a cause; the message and the loss of the sash are looked for after
    // this second step. A cause claimed by another handler counts as enduring too, so the result
    // alone doesn't tell whether the item acted.
    if (cause) ServerControl_Endure(F(), V(LEAD), cause);
    return cause != 0;
  }
};

TEST_F(HitItems, TheAccuracyItemsScaleByTheirParameter) {
  // Expected ratios are 4096 times the percentage with the fraction dropped: 90 % is 3686.4, so
  // 3686; 80 % gives 3276, 110 % gives 4505 and 120 % gives 4915.
  struct Case {
    const char *what;
    u32 row;
    bool leadAttacks, targetActed;
    s32 ratio;
  } cases[] = {
      {"bright powder 10 %, hit at", BRIGHT_POWDER, false, false, 3686},
      {"bright powder, its holder attacking", BRIGHT_POWDER, true, false, 4096},
      {"lax incense 20 %", LAX_INCENSE, false, false, 3276},
      {"wide lens +10 %", WIDE_LENS, true, false, 4505},
      {"wide lens, hit at", WIDE_LENS, false, false, 4096},
      {"zoom lens, the target yet to act", ZOOM_LENS, true, false, 4096},
      {"zoom lens +20 %, the target has acted", ZOOM_LENS, true, true, 4915},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    // This flag is the sole difference between the two zoom lens cases, 4096 without it and 4915
    // with it.
    if (c.targetActed) BattleVren_SetTurnFlag(V(FOE), TURNFLAG_ACTION_DONE);
    EXPECT_EQ(Accuracy(c.leadAttacks), c.ratio);
  }
}

TEST_F(HitItems, TheCriticalItemsRaiseTheStageTheSpeciesItemsOnlyForTheirSpecies) {
  // A species of 0 means the kit's own species is left alone, which suits the scope lens because
  // its row names no species.
  struct Case {
    const char *what;
    u32 row, species;
    s32 stage;
  } cases[] = {
      {"scope lens", SCOPE_LENS, 0, 1}, {"the punch on 113", LUCKY_PUNCH, 113, 2}, {"the punch on 112", LUCKY_PUNCH, 112, 0},
      {"the stick on 83", STICK, 83, 2}, {"the stick on 113", STICK, 113, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    BattleVren *v = Hold(LEAD, c.row);
    if (c.species) v->species = (u16)c.species;
    EXPECT_EQ(Critical(), c.stage);
  }
}

// Earlier handlers (of another kind) that fix the bracket position or claim
// the endure first; the event system keeps the rows, so they outlive a case.
void FixBracket(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(VAR_SPECIAL_PRIORITY, 1); }
// The endure kind accepts one rewrite, so once this has stored 1 an item handler that runs later
// fails in its own rewrite and must neither speak nor be eaten.
void ClaimEndure(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(VAR_ENDURE_KIND, 1); }
// The table stands at file scope because the event system refers to the rows after the registering
// call has returned.
const BattleEventHandlerRow kFixBracket[] = {{EVENT_CHECK_SPECIAL_PRIORITY, FixBracket}};
const BattleEventHandlerRow kClaimEndure[] = {{EVENT_CHECK_ENDURE, ClaimEndure}};

TEST_F(HitItems, TheClawPutsItsHolderFirstOnItsRollUnlessTheBracketIsFixedAndTheTailLast) {
  // The positions are 0 for last, 1 for neutral and 2 for first. The fixed case also gets a
  // successful roll, so the earlier handler is the one thing that can hold the claw back.
  struct Case {
    const char *what;
    bool rollSucceeds, fixed;
    u32 priority;
  } cases[] = {{"the roll succeeds", true, false, 2}, {"the roll fails", false, false, 1},
               {"the bracket already fixed", true, true, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    BattleVren *v = Hold(LEAD, QUICK_CLAW);
    // The factor is registered as an ability's so that it comes before the item's handler; the
    // final 1 is the number of rows in the table.
    if (c.fixed) BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 7, 5, 0, LEAD, kFixBracket, 1);
    // Seeding comes after the setup so that the next draw is the claw's own: below 20 it succeeds,
    // from 20 to 99 it fails.
    SeedFor(20, c.rollSucceeds);
    Clear();
    EXPECT_EQ(ServerEvent_CheckSpecialPriority(F(), v), c.priority);
    EXPECT_EQ(Said(MSG_PRIORITY), c.priority == 2 ? 1u : 0u);
    EXPECT_EQ(GetBattleVrenHeldItem(v), RowItem(QUICK_CLAW)) << "the kit's claw is kept";
  }
  Begin();
  EXPECT_EQ(ServerEvent_CheckSpecialPriority(F(), Hold(LEAD, LAGGING_TAIL)), 0u);
}

TEST_F(HitItems, TheFlinchItemsGiveTheirChanceOnlyToMovesWithoutOne) {
  for (u32 row : {KINGS_ROCK, RAZOR_FANG}) {
    SCOPED_TRACE(row);
    Begin();
    Hold(LEAD, row);
    EXPECT_EQ(Flinch(0), 10);
    EXPECT_EQ(Flinch(30), 30) << "the move's own chance stays";
  }
  // The held checks above change a chance value and queue no flinch, so the throw accounts for the
  // single command expected here. Thrown, the item flinches with chance 100 instead of the 10 it
  // gives when held.
  ForceUse(LEAD, FOE, KINGS_ROCK);
  const auto flinches = Popped<BtlEffFlinch>(EFFCMD_FLINCH);
  ASSERT_EQ(flinches.size(), 1u);
  EXPECT_EQ(flinches[0].target, FOE);
  EXPECT_EQ(flinches[0].chance, 100);
  EXPECT_EQ(BtlHandlerWork_User(&flinches[0].header), LEAD) << "on behalf of the thrower";
}

TEST_F(HitItems, TheSashEnduresOnlyAtFullHPAndTheBandOnItsRoll) {
  // Maximum HP is 40 in every case. The band is tried at 20, which shows that it doesn't need full
  // HP, and both "another cause" cases would succeed but for the claim.
  struct Case {
    const char *what;
    u32 row, hp;
    bool rollSucceeds, claimed, endured;
  } cases[] = {
      {"sash at full HP", FOCUS_SASH, 40, true, false, true},
      {"sash 1 HP below full", FOCUS_SASH, 39, true, false, false},
      {"sash, another cause first", FOCUS_SASH, 40, true, true, false},
      {"band, the roll succeeds", FOCUS_BAND, 20, true, false, true},
      {"band, the roll fails", FOCUS_BAND, 20, false, false, false},
      {"band, another cause first", FOCUS_BAND, 20, true, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    SetParty(V(LEAD), P_MAX_HP, 40);
    SetParty(V(LEAD), P_HP, c.hp);
    if (c.claimed) BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 7, 5, 0, LEAD, kClaimEndure, 1);
    // The band succeeds on a draw below 10. The sash cases are seeded as well, though HP and the
    // claim decide them.
    SeedFor(10, c.rollSucceeds);
    Clear();
    // With a claim the hit is still endured, through the other cause, so the message and the held
    // item are what show that the sash or band stayed out of it.
    EXPECT_EQ(FaintingHit(), c.endured || c.claimed);
    EXPECT_EQ(Said(MSG_ENDURED), c.endured ? 1u : 0u);
    const bool sashGone = c.endured && c.row == FOCUS_SASH;
    EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), sashGone ? 0 : RowItem(c.row)) << "the sash eats itself, the band stays";
  }
}

class HitItemBattle : public abilityrig::AbilityBattle {
 protected:
  enum : u32 { HIT = 280, P_HP = 160, P_MAX_HP = 161 };
};

TEST_F(HitItemBattle, AFaintingHitLeavesASashHolderAtOneHPOnlyFromFullHP) {
  // With a maximum of 3, the sash holder ends at 1 HP from 3 and at 0 from 2, so a single missing
  // point decides the outcome.
  for (u32 hp : {3u, 2u}) {
    SCOPED_TRACE(hp == 3 ? "at full HP" : "1 HP below full");
    Drop();
    Make(HIT, STATUS_MOVE);
    BattleVren *foe = V(FOE_ID);
    // The values go into the party data first, and the reload then carries them to the battle
    // creature; without it the battle would go on with the HP it had before.
    for (auto [param, value] : {std::pair<u32, u32>{P_MAX_HP, 3}, {P_HP, hp}}) VoskParty_SetParam(GetSrcData(foe), param, &value);
    BattleVren_ReloadSrcData(foe);
    // The item is in hand before the battle starts, and no ItemEvent_AddItem follows as in the rig
    // tests: registering its handlers is left to the flow.
    SetItem(foe, RowItem(FOCUS_SASH));
    BtlServerFlow_StartBattle(flow_);
    Turn(HIT, STATUS_MOVE);
    EXPECT_EQ((u32)GetBattleVrenStat(foe, BVAL_HP), hp == 3 ? 1u : 0u);
    EXPECT_EQ(GetConsumedItem(foe), hp == 3 ? RowItem(FOCUS_SASH) : 0);
  }
}

} // namespace btl_item_hit_test
