// The status screen's creature panel through the real screen: the sprites
// drawn, a tap turning the creature to its back and the next back to the
// front, the side remembered per party slot, eleven strokes starting the
// swing and a drift stopping the count, twenty-one circle steps starting
// the spin, and the markings toggled into the record.
#include <vector>

#include "vstatus_fixture.h"
#include "m2/cl_act.h"
#include "m2/mcss.h"
#include "m2/vsk.h"
#include "m2/vsta_sub.h"
#include "m2/vstatus.h"

namespace vstatus_sub_test {

class VStatusSubPanel : public m2test::VStatusScreenTest {
 protected:
  static constexpr int kX = 216, kY = 72;  // the kit's sprite
  QZ_NS::VStaSubWork *Panel(QZ_NS::VStatusWork *w) { return w->sub; }
};

TEST_F(VStatusSubPanel, ATapTurnsToTheBackAndTheNextTurnsToTheFront) {
  using namespace QZ_NS;
  Add(1);  // the kit's whole pictures
  Add(1);
  VStatusParam p;
  Open(&p, 0, VSTATUS_PAGE_INFO);
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  VStaSubWork *s = Panel(w);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->frontSprite, nullptr);
  ASSERT_NE(s->backSprite, nullptr);
  EXPECT_FALSE(MCSS_IsHidden(s->frontSprite));
  EXPECT_TRUE(MCSS_IsHidden(s->backSprite));
  Frame(0, kX, kY);
  Lift();
  EXPECT_EQ(s->viewState, (u32)VSTA_SUB_TURNING_BACK);
  for (int f = 0; f < 3; f++) Lift();
  EXPECT_EQ(s->viewState, (u32)VSTA_SUB_BACK_IDLE) << "three frames";
  EXPECT_TRUE(MCSS_IsHidden(s->frontSprite));
  EXPECT_FALSE(MCSS_IsHidden(s->backSprite));
  Frame(0, kX, kY);
  Lift();
  EXPECT_EQ(s->viewState, (u32)VSTA_SUB_TURNING_FRONT);
  std::vector<bool> front;
  for (int f = 0; f < 10; f++) {
    Lift();
    front.push_back(!MCSS_IsHidden(s->frontSprite));
  }
  EXPECT_EQ(front, (std::vector<bool>{false, false, false, false, false, true, true, true, true, true}));
  EXPECT_EQ(s->viewState, (u32)VSTA_SUB_FRONT_IDLE);
  // Left on its back, slot 0 shows its back again after a step away and back.
  Frame(0, kX, kY);
  Lift();
  for (int f = 0; f < 3; f++) Lift();
  Frame(KEY_DOWN);
  ASSERT_EQ(Ready(), w);
  EXPECT_EQ(s->frontShown, 1u) << "slot 1 from the front";
  Frame(KEY_UP);
  ASSERT_EQ(Ready(), w);
  EXPECT_EQ(s->frontShown, 0u);
  EXPECT_EQ(s->viewState, (u32)VSTA_SUB_BACK_IDLE);
  Frame(KEY_B);
  ASSERT_TRUE(Gone());
  EXPECT_FALSE(VoskParty_GetSlotExists(GameData_GetParty(gd_), 0));
}

// Strokes of 20 pixels side to side: eleven start the swing; with a
// vertical drift of 17 pixels the count starts over. Up and down: the hop.
TEST_F(VStatusSubPanel, ElevenStrokesStartTheSwingOrTheHopAndADriftResets) {
  using namespace QZ_NS;
  Add(1, {}, 255);
  VStatusParam p;
  Open(&p, 0, VSTATUS_PAGE_INFO);
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  VStaSubWork *s = Panel(w);
  struct Case {
    bool vertical;
    int drift;  // on the other axis at the sixth stroke
    u32 reaction;
  } cases[] = {{false, 0, VSTA_SUB_REACT_SWING}, {true, 0, VSTA_SUB_REACT_HOP}, {false, 17, VSTA_SUB_REACT_NONE}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical" : "horizontal") << ", drift " << c.drift);
    c.vertical ? Frame(0, kX, kY - 10) : Frame(0, kX - 10, kY);
    int other = 0;
    for (int i = 1; i <= 11; i++) {
      if (i == 6 && c.drift) {
        other = c.drift;  // a frame of drift alone, before the sixth stroke
        c.vertical ? Frame(0, kX + other, kY + 10) : Frame(0, kX + 10, kY + other);
      }
      const int along = i % 2 ? 10 : -10;  // 20 pixels a stroke
      c.vertical ? Frame(0, kX + other, kY + along) : Frame(0, kX + along, kY + other);
    }
    EXPECT_EQ(s->reactionState, c.reaction);
    EXPECT_EQ(s->viewState, (u32)VSTA_SUB_FRONT_IDLE);
    for (int f = 0; f < 200 && s->reactionState != VSTA_SUB_REACT_NONE; f++) Lift();
    EXPECT_EQ(s->reactionState, (u32)VSTA_SUB_REACT_NONE);
    for (int f = 0; f < 4; f++) Lift();
    // A reaction blocks the turn at the lift; strokes that started none are a tap.
    EXPECT_EQ(s->viewState, c.reaction ? (u32)VSTA_SUB_FRONT_IDLE : (u32)VSTA_SUB_BACK_IDLE);
  }
  Frame(KEY_B);
  ASSERT_TRUE(Gone());
}

// Circles of 20-pixel steps: twenty-one in one sense start the spin;
// turning the other way part-way resets the count.
TEST_F(VStatusSubPanel, TwentyOneCircleStepsStartTheSpin) {
  using namespace QZ_NS;
  Add(1);
  VStatusParam p;
  Open(&p, 0, VSTATUS_PAGE_INFO);
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  VStaSubWork *s = Panel(w);
  const int cw[4][2] = {{10, -10}, {10, 10}, {-10, 10}, {-10, -10}};  // right, down, left, up
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reversed at step 10" : "one sense");
    Frame(0, kX - 10, kY - 10);
    for (int i = 0; i < 21; i++) {
      const int k = reverse && i >= 10 ? (3 - i % 4 + 4) % 4 : i % 4;
      Frame(0, kX + cw[k][0], kY + cw[k][1]);
    }
    EXPECT_EQ(s->reactionState, reverse ? (u32)VSTA_SUB_REACT_NONE : (u32)VSTA_SUB_REACT_SPIN);
    if (!reverse) {
      EXPECT_GT(s->circleTracker.strokes, 20u);
    }
    Lift();
    for (int f = 0; f < 20000 && s->reactionState != VSTA_SUB_REACT_NONE; f++) Lift();
    EXPECT_EQ(s->reactionState, (u32)VSTA_SUB_REACT_NONE);
    Lift();
  }
  Frame(KEY_B);
  ASSERT_TRUE(Gone());
}

// A touch on a marking flips its bit in the record at once; not in the
// read-only mode.
TEST_F(VStatusSubPanel, AMarkingTouchFlipsItsBitExceptReadOnly) {
  using namespace QZ_NS;
  Add(1);
  for (u8 mode : {(u8)VSTATUS_MODE_NORMAL, (u8)VSTATUS_MODE_READONLY}) {
    SCOPED_TRACE(testing::Message() << "mode " << (int)mode);
    VStatusParam p;
    Open(&p, 0, VSTATUS_PAGE_INFO, mode);
    VStatusWork *w = Ready();
    ASSERT_NE(w, nullptr);
    PartyVsk *c = VoskParty_GetVsk(GameData_GetParty(gd_), 0);
    const u32 before = VoskParty_GetParam(c, 11, nullptr);
    Frame(0, 176, 127);  // marking 1
    Lift();
    const u32 after = VoskParty_GetParam(c, 11, nullptr);
    EXPECT_EQ(after, mode == VSTATUS_MODE_READONLY ? before : before ^ 2u);
    if (mode != VSTATUS_MODE_READONLY) {
      EXPECT_EQ(ClActor_GetSequence(w->sub->markActors[1]), 3u);
    }
    Frame(KEY_B);
    ASSERT_TRUE(Gone());
  }
}

}  // namespace vstatus_sub_test
