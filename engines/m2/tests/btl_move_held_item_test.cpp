// Held-item moves: what Thief, Trick, Knock Off, Pluck and Incinerate take,
// and when they leave an item where it is (a wild user, mail, a form-bound
// item, a substitute); Fling's failure, power, throw and spending; Recycle
// and Bestow; the moves typed by the held item. Thief and Fling also
// through real turns.
#include <gtest/gtest.h>

#include "move_stat_rig.h"

#include "m2/btl_main.h"

namespace btl_move_held_item_test {

using namespace movestat;

// Checks who ends up with which item. HeldItemMoves puts items in hand with Hold, attaches a
// move's handler with Use and raises the one event that handler acts on, then compares both
// creatures' items and the commands that were popped. HeldItemBattle repeats Thief and Fling in
// complete turns, where the battle itself raises the events. Item 0 means an empty hand. The order
// matters: items and species are set before the event, and Thief also needs the start of the move,
// because it judges its user's hand there and not at the hit.
enum : u32 {
  ROW_JUDGEMENT = 126, ROW_NATURAL_GIFT = 127, ROW_KNOCK_OFF = 128, ROW_THIEF = 130, ROW_TRICK = 132,
  ROW_RECYCLE = 165, ROW_PLUCK = 174, ROW_FLING = 176, ROW_INCINERATE = 231, ROW_BESTOW = 232, ROW_TECHNO_BLAST = 250,
  MOVE_THIEF = 430, MOVE_FLING = 476, MOVE_SPLASH = 335,
  THROWABLE = 620,  // flung with power 30, no effect of its own
  PLAIN = 619,      // can't be flung
  BERRY = 150,      // flung with power 10 and acting; Natural Gift 80 of type 9
  MAIL = 137, ORB = 112, PLATE = 298,
  RIKRUKOUTH = 487, VRAEDIA = 493, KLUTZ = 103,
  MSG_TRICK = 682, MSG_TRICK_GOT = 685,
};

class HeldItemMoves : public StatRig {
 protected:
  // Both events Thief depends on, in order: the start, where the user's empty hand is noted, and
  // the end of the hit, where the item is taken.
  void Thief(u32 user, u32 target) {
    Raise(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, (s32)user}, {VAR_MOVE_ID, 0}});
    HitEnd(user, target);
  }
  // The type after the handlers have run; own goes in as the move's type and comes back unchanged
  // when no handler replaces it.
  s32 MoveType(u32 id, s32 own) {
    return Raise(EVENT_GET_MOVE_PARAM, {{VAR_VREN_ID, (s32)id}, {VAR_MOVE_TYPE, own}}, {VAR_MOVE_TYPE})[0];
  }
  // Starts from a power of 1, so any other result was set by the handler.
  s32 Power(u32 id) { return Raise(EVENT_MOVE_BASE_POWER, {{VAR_ATTACKER_ID, (s32)id}, {VAR_MOVE_POWER, 1}}, {VAR_MOVE_POWER})[0]; }
  std::vector<BtlEffForceUseItem> ForcedUses() { return Popped<BtlEffForceUseItem>(EFFCMD_FORCE_USE_ITEM); }
};

TEST_F(HeldItemMoves, ThiefTakesOnlyWhenItsUserBeganEmptyHanded) {
  Hold(FOE, THROWABLE);
  Use(LEAD, ROW_THIEF);
  Thief(LEAD, FOE);
  EXPECT_EQ(Item(LEAD), THROWABLE);
  EXPECT_EQ(Item(FOE), 0);
  EXPECT_EQ(F()->moveEffectState->effectIndex, 1) << "the stealing animation";

  // Its own berry used up during the move: still nothing taken.
  Fresh();
  Hold(LEAD, BERRY);
  Hold(FOE, THROWABLE);
  Use(LEAD, ROW_THIEF);
  Raise(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_ID, 0}});
  // Spent after the start and before the hit: at the hit the hand is empty, yet the start saw a
  // berry, and that is what counts.
  ConsumeItem(V(LEAD), BERRY);
  HitEnd(LEAD, FOE);
  EXPECT_EQ(Item(LEAD), 0);
  EXPECT_EQ(Item(FOE), THROWABLE);
}

// The wild creature (client 1) takes and swaps nothing; against it the
// moves work.
TEST_F(HeldItemMoves, AWildUserLeavesEveryItemWhereItIs) {
  for (u32 row : {ROW_THIEF, ROW_KNOCK_OFF, ROW_TRICK})
    for (bool wildUses : {true, false}) {
      SCOPED_TRACE(testing::Message() << "row " << row << (wildUses ? ", the wild one using it" : ""));
      Start({{1, 40}}, {{3, 40}}, BTL_KIND_WILD);
      // Swaps the roles, so the same handler is tested from the wild side and from the player's.
      const u32 user = wildUses ? FOE : LEAD, target = wildUses ? LEAD : FOE;
      // Only the target holds something, so an empty hand on the target means the item was taken,
      // for Trick as well, which then has nothing to give in return.
      Hold(target, THROWABLE);
      Use(user, row);
      // Each row acts at its own moment: Thief at the start and the hit's end, Knock Off at the
      // hit's end alone, Trick when it is applied to its target.
      if (row == ROW_THIEF) Thief(user, target);
      else if (row == ROW_KNOCK_OFF) HitEnd(user, target);
      else OnTarget(user, target);
      EXPECT_EQ(Item(target), wildUses ? (u32)THROWABLE : 0u);
    }
}

TEST_F(HeldItemMoves, TrickSwapsUnlessMailOrAFormBoundItemIsInvolved) {
  struct Case {
    const char *what;
    // A species of 0 keeps the creature the rig made, and an item of 0 leaves the hand empty.
    u16 userSpecies, userItem, targetSpecies, targetItem;
    bool swaps;
  } cases[] = {
      {"both hold", 0, THROWABLE, 0, BERRY, true},
      {"only the target holds", 0, 0, 0, BERRY, true},
      {"mail against nothing", 0, MAIL, 0, 0, false},
      {"neither holds", 0, 0, 0, 0, false},
      {"the orb's owner gives it", RIKRUKOUTH, ORB, 0, THROWABLE, false},
      {"the orb's owner would get it", RIKRUKOUTH, THROWABLE, 0, ORB, false},
      {"the orb would go to its owner", 0, ORB, RIKRUKOUTH, THROWABLE, false},
      {"the owner's orb is taken", 0, THROWABLE, RIKRUKOUTH, ORB, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Set before the handler runs, since the species decides whether the orb counts as form-bound.
    if (c.userSpecies) V(LEAD)->species = c.userSpecies;
    if (c.targetSpecies) V(FOE)->species = c.targetSpecies;
    Hold(LEAD, c.userItem);
    Hold(FOE, c.targetItem);
    Use(LEAD, ROW_TRICK);
    OnTarget(LEAD, FOE);
    // A swap crosses the two items and a refusal leaves both. In the first case the user ends with
    // 150 and the target with 620; with the mail the user keeps 137 and the target stays empty.
    EXPECT_EQ(Item(LEAD), c.swaps ? c.targetItem : c.userItem);
    EXPECT_EQ(Item(FOE), c.swaps ? c.userItem : c.targetItem);
  }
  // Each side's new item is announced, one line for each item that moved.
  Fresh();
  // The user's hand is left empty, so just one item moves and one of the lines about a new item
  // has to be missing.
  Hold(FOE, BERRY);
  Use(LEAD, ROW_TRICK);
  OnTarget(LEAD, FOE);
  auto swap = Popped<BtlEffSwapItem>(EFFCMD_SWAP_ITEM);
  ASSERT_EQ(swap.size(), 1u);
  EXPECT_EQ(swap[0].messages[0].id, (s16)MSG_TRICK);
  EXPECT_EQ(swap[0].messages[1].kind & 0xFF, 0) << "the user held nothing to give";
  EXPECT_EQ(swap[0].messages[2].id, (s16)MSG_TRICK_GOT);
  EXPECT_EQ(swap[0].messages[2].args[1], (u32)BERRY);
}

TEST_F(HeldItemMoves, KnockOffPluckAndIncinerateTakeTheItemsTheyName) {
  struct Case {
    const char *what;
    u32 row;
    u16 item;
    // Passed along with the damage reaction, so it matters only for Incinerate; the other rows go
    // through the hit's end, which isn't given it.
    s32 substitute;
    bool taken;
  } cases[] = {
      {"knock off", ROW_KNOCK_OFF, THROWABLE, 0, true},
      {"pluck a berry", ROW_PLUCK, BERRY, 0, true},
      {"pluck no berry", ROW_PLUCK, THROWABLE, 0, false},
      {"burn a berry", ROW_INCINERATE, BERRY, 0, true},
      {"burn no berry", ROW_INCINERATE, THROWABLE, 0, false},
      {"burn a berry behind a substitute", ROW_INCINERATE, BERRY, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Hold(FOE, c.item);
    Use(LEAD, c.row);
    // Incinerate burns during the damage reaction, where a substitute is known, while Knock Off
    // and Pluck act after the hit.
    if (c.row == ROW_INCINERATE) Reaction(EVENT_DAMAGE_REACTION_1, LEAD, FOE, c.substitute);
    else HitEnd(LEAD, FOE);
    EXPECT_EQ(Item(FOE), c.taken ? 0 : c.item);
    // Holds for Pluck too: the berry is eaten through a forced use and never passes into the
    // user's hand.
    EXPECT_EQ(Item(LEAD), 0);
    const auto eaten = ForcedUses();
    if (c.row == ROW_PLUCK && c.taken) {
      ASSERT_EQ(eaten.size(), 1u) << "the user eats it at once";
      EXPECT_EQ(eaten[0].target, LEAD);
      EXPECT_EQ(eaten[0].item, BERRY);
    } else {
      EXPECT_TRUE(eaten.empty());
    }
  }
  Fresh();
  // The species is what binds the orb; the first case shows Knock Off taking an ordinary item.
  V(FOE)->species = RIKRUKOUTH;
  Hold(FOE, ORB);
  Use(LEAD, ROW_KNOCK_OFF);
  HitEnd(LEAD, FOE);
  EXPECT_EQ(Item(FOE), ORB) << "a form-bound item stays";
}

TEST_F(HeldItemMoves, FlingNeedsAThrowableItemItMayUse) {
  Use(LEAD, ROW_FLING);
  EXPECT_EQ(FailCause(LEAD), (s32)FAIL_PLAIN) << "nothing held";
  // Each Hold replaces the item while the handler stays attached, so the cause is worked out anew
  // at each check.
  Hold(LEAD, PLAIN);
  EXPECT_EQ(FailCause(LEAD), (s32)FAIL_PLAIN) << "fling power 0";
  Hold(LEAD, THROWABLE);
  EXPECT_EQ(FailCause(LEAD), 0);
  EXPECT_EQ(Power(LEAD), 30);
  Hold(LEAD, BERRY);
  EXPECT_EQ(Power(LEAD), 10);
  // Comes last, because the ability would make the earlier checks fail as well. The berry in hand
  // still has its power of 10, so the refusal is due to the ability alone.
  ChangeAbility(V(LEAD), KLUTZ);
  EXPECT_EQ(FailCause(LEAD), (s32)FAIL_PLAIN) << "an item it may not use";
}

TEST_F(HeldItemMoves, AFlungItemIsSpentAndActsOnlyOnATargetStruckItself) {
  struct Case {
    const char *what;
    u16 item;
    // Either value keeps the item from acting on the target, but neither saves it from being
    // spent.
    s32 substitute, blocked;
    bool acts;
  } cases[] = {
      {"a berry", BERRY, 0, 0, true},
      {"a berry at a substitute", BERRY, 1, 0, false},
      {"a berry at a shielded target", BERRY, 0, 1, false},
      {"an item without an effect", THROWABLE, 0, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Hold(LEAD, c.item);
    Use(LEAD, ROW_FLING);
    Reaction(EVENT_DAMAGE_REACTION_2, LEAD, FOE, c.substitute, c.blocked);
    // Raised after the hit as in a real use. One consume command for the two events shows that the
    // item isn't spent a second time here.
    Raise(EVENT_MOVE_EXECUTE_END, {{VAR_VREN_ID, LEAD}});
    EXPECT_EQ(Item(LEAD), 0);
    EXPECT_EQ(Popped<BtlEffConsumeItem>(EFFCMD_CONSUME_ITEM).size(), 1u) << "spent once";
    const auto used = ForcedUses();
    // The plain item hits and is spent too, but it has no effect to force on the target.
    ASSERT_EQ(used.size(), c.acts ? 1u : 0u);
    if (c.acts) {
      EXPECT_EQ(used[0].target, FOE);
      EXPECT_EQ(used[0].item, c.item);
    }
  }
  // A miss: no hit, and the move's end spends it.
  Fresh();
  Hold(LEAD, THROWABLE);
  Use(LEAD, ROW_FLING);
  Raise(EVENT_MOVE_EXECUTE_END, {{VAR_VREN_ID, LEAD}});
  EXPECT_EQ(Item(LEAD), 0);
}

TEST_F(HeldItemMoves, RecycleAndBestow) {
  // Leaves the berry on record as consumed, which is where Recycle finds what to give back.
  ConsumeItem(V(LEAD), BERRY);
  Use(LEAD, ROW_RECYCLE);
  OnUser(LEAD);
  EXPECT_EQ(Item(LEAD), BERRY);
  EXPECT_EQ(GetConsumedItem(V(LEAD)), 0) << "the record is cleared";
  // The same use again with the berry back in hand; the count below covers both uses, so it must
  // stay at 1.
  OnUser(LEAD);
  EXPECT_EQ(Popped<BtlEffSetItem>(EFFCMD_SET_ITEM).size(), 1u) << "holding an item, it gets nothing back";

  struct Case {
    const char *what;
    u16 given, targetItem, targetSpecies;
    bool gives;
  } cases[] = {
      {"to an empty-handed target", THROWABLE, 0, 0, true},
      {"nothing held", 0, 0, 0, false},
      {"mail", MAIL, 0, 0, false},
      {"a target holding an item", THROWABLE, BERRY, 0, false},
      {"a plate to the species it's bound to", PLATE, 0, VRAEDIA, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.targetSpecies) V(FOE)->species = c.targetSpecies;
    Hold(LEAD, c.given);
    Hold(FOE, c.targetItem);
    Use(LEAD, ROW_BESTOW);
    OnTarget(LEAD, FOE);
    EXPECT_EQ(Item(LEAD), c.gives ? 0 : c.given);
    // A refused gift leaves both sides as they were: the target keeps its berry, or its empty
    // hand.
    EXPECT_EQ(Item(FOE), c.gives ? c.given : c.targetItem);
  }
}

TEST_F(HeldItemMoves, NaturalGiftFollowsTheBerryAndEatsIt) {
  Use(LEAD, ROW_NATURAL_GIFT);
  EXPECT_EQ(FailCause(LEAD), (s32)FAIL_PLAIN) << "nothing held";
  Hold(LEAD, THROWABLE);
  EXPECT_EQ(FailCause(LEAD), (s32)FAIL_PLAIN) << "no berry";
  Hold(LEAD, BERRY);
  EXPECT_EQ(FailCause(LEAD), 0);
  // Goes in as type 0, so the 9 comes from the berry.
  EXPECT_EQ(MoveType(LEAD, 0), 9);
  EXPECT_EQ(Power(LEAD), 80);
  // The checks above leave the berry in hand; it goes only when the move ends.
  Raise(EVENT_MOVE_EXECUTE_END, {{VAR_VREN_ID, LEAD}});
  EXPECT_EQ(Item(LEAD), 0);
}

TEST_F(HeldItemMoves, JudgementAndTechnoBlastTakeTheirItemsType) {
  struct Case {
    u32 row;
    u16 item;
    s32 type, index;  // index -1: not set
  } cases[] = {
      {ROW_JUDGEMENT, 298, 9, -1}, {ROW_JUDGEMENT, 305, 4, -1}, {ROW_JUDGEMENT, 313, 8, -1},
      {ROW_JUDGEMENT, THROWABLE, 0, -1}, {ROW_TECHNO_BLAST, 116, 10, 1}, {ROW_TECHNO_BLAST, 119, 14, 4},
      {ROW_TECHNO_BLAST, THROWABLE, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << ", item " << c.item);
    Fresh();
    // A marker no row writes: the expected indexes are 0, 1 and 4, so a 7 afterwards means the
    // handler left the field alone. Judgement does, while Techno Blast writes 0 even for an item
    // that gives no type.
    F()->moveEffectState->effectIndex = 7;
    Hold(LEAD, c.item);
    Use(LEAD, c.row);
    // The move's own type goes in as 5. A usable item that matches nothing still turns it into 0,
    // which differs from the ability's case below, where 5 survives.
    EXPECT_EQ(MoveType(LEAD, 5), c.type);
    EXPECT_EQ(F()->moveEffectState->effectIndex, c.index < 0 ? 7 : c.index);
    ChangeAbility(V(LEAD), KLUTZ);
    EXPECT_EQ(MoveType(LEAD, 5), 5) << "an item it may not use: its own type";
  }
}

class HeldItemBattle : public StatBattle {};

TEST_F(HeldItemBattle, ThiefTakesTheFoesItemWithItsHit) {
  // The battle takes the move id, which is 300 above the handler's row: row 130 is move 430.
  Begin({{MOVE_THIEF}}, {{MOVE_SPLASH}, THROWABLE});
  Turn(MOVE_THIEF, MOVE_SPLASH);
  EXPECT_LT(HP(FOE_ID), 64u);
  EXPECT_EQ(Item(LEAD_ID), THROWABLE);
  EXPECT_EQ(Item(FOE_ID), 0);
}

TEST_F(HeldItemBattle, FlingHitsWithItsItemAndFailsWithoutPower) {
  Begin({{MOVE_FLING}, THROWABLE}, {{MOVE_SPLASH}});
  Turn(MOVE_FLING, MOVE_SPLASH);
  EXPECT_LT(HP(FOE_ID), 64u);
  EXPECT_EQ(Item(LEAD_ID), 0);

  // A new battle, since the first one left the foe hurt and the user without its item.
  Begin({{MOVE_FLING}, PLAIN}, {{MOVE_SPLASH}});
  Turn(MOVE_FLING, MOVE_SPLASH);
  EXPECT_EQ(HP(FOE_ID), 64u);
  EXPECT_EQ(Item(LEAD_ID), PLAIN) << "a failed throw keeps it";
}

} // namespace btl_move_held_item_test
