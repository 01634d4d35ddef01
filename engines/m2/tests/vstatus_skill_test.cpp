// The status screen's stats and moves page: the cursor skips empty slots,
// a held plate dropped on another swaps moves and power points, and the
// forget form returns the slot to forget (or that the new move is not
// learned) after its closing blink.
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "vstatus_party_fixture.h"
#include "m2/key.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsta_skill.h"
#include "m2/vstatus.h"

namespace vstatus_skill_test {

class VStatusSkill : public m2test::VStatusPartyTest {
 protected:
  // A creature knowing exactly these moves in slots 0-3 (0 for none).
  QZ_NS::PartyVsk *Knowing(std::initializer_list<u16> moves) {
    using namespace QZ_NS;
    PartyVsk *c = Add(4, 20);
    u32 slot = 0;
    for (u16 m : moves) VoskParty_SetMove(c, m, slot++);
    for (; slot < 4; slot++) VoskParty_SetMove(c, 0, slot);
    return c;
  }
  // Presses keys, then frames until the page has printed and drawn.
  void Press(QZ_NS::VStatusWork *w, u32 keys) {
    Frame(keys);
    for (int f = 0; f < 60; f++) {
      QZ_NS::VStaSkillWork *k = w->skill;
      if (!k->statsPending && !k->detailPending && !k->swapPending) return;
      Frame();
    }
  }
  static u32 Move(QZ_NS::PartyVsk *c, u32 slot) { return QZ_NS::VoskParty_GetParam(c, 54 + slot, nullptr); }
  static u32 PP(QZ_NS::PartyVsk *c, u32 slot) { return QZ_NS::VoskParty_GetParam(c, 58 + slot, nullptr); }
};

// Two moves: Up from plate 0 wraps over the empty slots to plate 1; A
// holds it, Down and A on plate 0 swaps the moves and their power points;
// A twice on one plate only drops the hold.
TEST_F(VStatusSkill, CursorWrapsOverEmptySlotsAndAHeldPlateSwaps) {
  using namespace QZ_NS;
  PartyVsk *c = Knowing({10, 20});
  const u32 pp = 3;
  VoskParty_SetParam(c, 58, &pp);
  const u32 pp1 = PP(c, 1);
  VStatusParam p;
  Open(&p, 1, 0, VSTATUS_MODE_NORMAL, VSTATUS_PAGE_SKILL);
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->shownPage, (u32)VSTATUS_PAGE_SKILL);
  VStaSkillWork *k = w->skill;
  Press(w, KEY_A);
  EXPECT_EQ(k->cursor, 0u);
  EXPECT_EQ(w->inputEnabled, 0u) << "the page has the input";
  Press(w, KEY_UP);
  EXPECT_EQ(k->cursor, 1u) << "wrapped over slots 3 and 2";
  Press(w, KEY_A);
  EXPECT_EQ(k->holding, 1);
  Press(w, KEY_A);
  EXPECT_EQ(k->holding, 0) << "A on the held plate drops the hold";
  EXPECT_EQ(Move(c, 0), 10u);
  Press(w, KEY_A);
  Press(w, KEY_DOWN);
  EXPECT_EQ(k->cursor, 0u);
  Press(w, KEY_A);
  EXPECT_EQ(Move(c, 0), 20u);
  EXPECT_EQ(Move(c, 1), 10u);
  EXPECT_EQ(PP(c, 0), pp1);
  EXPECT_EQ(PP(c, 1), pp);
  EXPECT_EQ(k->holding, 0);
  EXPECT_EQ(k->held, (u8)VSTA_SKILL_NO_HELD);
  // B gives the input back to the screen; B again closes it.
  Press(w, KEY_B);
  EXPECT_EQ(w->inputEnabled, 1u);
  Frame(KEY_B);
  ASSERT_GE(Gone(), 0);
  EXPECT_EQ(p.result, (u8)VSTATUS_RESULT_BACK);
}

// The forget form with and without a move on offer: the keys pressed, the
// result and slot handed back; a pick closes after the 17-frame blink.
TEST_F(VStatusSkill, TheForgetFormReturnsTheSlotToForget) {
  using namespace QZ_NS;
  struct Case {
    const char *name;
    u16 learnMove;
    std::vector<u32> keys;
    u8 result, forgetSlot;
    u8 firstCursor;
  } cases[] = {
      {"new move, A on it: not learned", 33, {KEY_A}, VSTATUS_RESULT_BACK, 9, 4},
      {"new move, slot 1 confirmed", 33, {KEY_DOWN, KEY_DOWN, KEY_A, KEY_A}, VSTATUS_RESULT_CHOSEN, 1, 4},
      {"new move, B back to choosing, then slot 0", 33, {KEY_DOWN, KEY_A, KEY_B, KEY_A, KEY_A}, VSTATUS_RESULT_CHOSEN,
       0, 4},
      {"no new move: A at once", 0, {KEY_DOWN, KEY_A}, VSTATUS_RESULT_CHOSEN, 1, 0},
      {"B cancels", 33, {KEY_B}, VSTATUS_RESULT_BACK, 9, 4},
  };
  Knowing({10, 20, 30, 40});
  for (const Case &t : cases) {
    SCOPED_TRACE(t.name);
    VStatusParam p;
    Open(&p, 1, 0, VSTATUS_MODE_FORGET, 0, t.learnMove);
    VStatusWork *w = Ready();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->shownPage, (u32)VSTATUS_PAGE_FORGET);
    Press(w, 0);
    EXPECT_EQ(w->skill->plateCount, t.learnMove ? 5u : 4u);
    EXPECT_EQ(w->skill->cursor, t.firstCursor);
    for (u32 key : t.keys) Press(w, key);
    if (t.result == VSTATUS_RESULT_CHOSEN || (t.keys.size() == 1 && t.keys[0] == KEY_A)) {
      EXPECT_EQ(w->skill->finishing, 1u);
      int blink = 0;
      while (w->state == VSTATUS_STATE_RUNNING && blink < 60) Frame(), blink++;
      EXPECT_EQ(blink, 17 - 1) << "the blink's frames after the pick's";
    }
    ASSERT_GE(Gone(), 0);
    EXPECT_EQ(p.result, t.result);
    EXPECT_EQ(p.forgetSlot, t.forgetSlot);
  }
}

}  // namespace vstatus_skill_test
