// The dowsing machine reached through the running field from the kit's
// watch save: taps searched against the field's own hidden items around
// the player, the ping's three ways, and what stops or restarts it.
#include "f/dowsing_machine.h"

#include <vector>

#include "f/heap.h"
#include "f/script.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_dowsing_machine_test {

constexpr u32 kDowsingMachineApp = 10;

// The fixture boots the field with the watch already showing the dowsing app. The app pointer can
// be read only after GiveAndSwitchTo, since loading the app's overlay is what fills appData.
class DowsingMachineInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kDowsingMachineApp);
    app_ = (VosktchDowsingMachine *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
  }
  VosktchDowsingMachine *app_ = nullptr;
};

TEST_F(DowsingMachineInField, TheKitMapHoldsOneHiddenItemNearThePlayer) {
  // Column 4, row 0, range 0: screen point (79, 24), found within 8 pixels.
  HiddenItemTilePosition *list = FieldSystem_GetNearbyHiddenItems(sFieldSystem, VOSKTCH_APP_HEAP);
  // The list belongs to the caller, who frees it, and a range of 255 marks its end, so one real
  // entry is followed by the end mark.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0].x, 4);
  EXPECT_EQ(list[0].z, 0);
  EXPECT_EQ(list[0].range, 0);
  EXPECT_EQ(list[1].range, 255);
  Heap_Free(list);
}

TEST_F(DowsingMachineInField, ATapSearchesAndPingsItsOutcome) {
  struct Case {
    u16 x, y;
    u32 outcome;
  };
  // Exactly at the item's range, within range 2's distance, far away.
  for (Case c : {Case{79, 32, DOWSING_MACHINE_FOUND}, Case{79, 44, DOWSING_MACHINE_NEAR_MISS},
                 Case{190, 160, DOWSING_MACHINE_NOTHING}}) {
    SCOPED_TRACE(c.outcome);
    // The sound record is shared and keeps growing, so it is emptied for each tap to let the
    // comparison below see one sound alone.
    f_storage_box_test::gEffects.clear();
    Press(c.x, c.y);
    EXPECT_EQ(app_->result.outcome, c.outcome);
    EXPECT_EQ(app_->result.tapX, c.x);
    EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1640});
    VosktchDowsingMachineGraphics *g = app_->graphics;
    FX_fx32 rx = 0, ry = 0;
    VosktchAnimation_GetSpritePosition(g->radar, &rx, &ry);
    // Sprite positions carry 12 fraction bits, so pixel 79 is 79 * 4096 = 323584.
    EXPECT_EQ(rx, (FX_fx32)(c.x << 12));
    EXPECT_FALSE(g->radar->hidden);
    // Three whole sequences are long enough for a ping that rings once to have ended, while a
    // repeating one is still active.
    Frames(3 * fkit::kKitDowsingSequenceFrames);
    const bool still = !VosktchDowsingMachineGraphics_TaskIsNotActive(g, DOWSING_MACHINE_GFX_PING);
    EXPECT_EQ(still, c.outcome != DOWSING_MACHINE_NOTHING) << "only a miss rings once";
    if (c.outcome == DOWSING_MACHINE_FOUND) {
      ASSERT_EQ(app_->result.foundCount, 1u);
      EXPECT_EQ(app_->result.items[0].x, 79);
      EXPECT_EQ(app_->result.items[0].y, 24);
      EXPECT_EQ(g->items[0]->cellAnimation.animCtrl.pAnimSequence,
                QVS_G2dGetAnimSequenceByIdx(g->spriteData.animBank, 1))
          << "range 0's look";
      EXPECT_TRUE(g->items[1]->hidden);
    } else {
      EXPECT_EQ(app_->result.foundCount, 0u);
    }
    // A repeating ping has to be stopped here, both for the hidden checks below, which cover all
    // three outcomes, and so that the next tap starts from the waiting state.
    if (still) {
      // Walking stops it and hides everything.
      FieldSystem_SendVosktchEvent(sFieldSystem, VOSKTCH_EVENT_PLAYER_MOVING, 0);
      Frames(3);
      EXPECT_TRUE(VosktchDowsingMachineGraphics_TaskIsNotActive(g, DOWSING_MACHINE_GFX_PING));
      EXPECT_EQ(app_->subState, DOWSING_MACHINE_WAITING);
    }
    EXPECT_TRUE(g->radar->hidden);
    EXPECT_TRUE(g->items[0]->hidden);
  }
}

TEST_F(DowsingMachineInField, ATapDuringAPingRestartsItAndTapsOutsideDoNothing) {
  f_storage_box_test::gEffects.clear();
  // The four points lie to the left, right, top and bottom of the searched area, one past each
  // edge.
  for (auto [x, y] : {std::pair<u16, u16>{20, 100}, {205, 100}, {100, 20}, {100, 170}}) Press(x, y);
  EXPECT_TRUE(f_storage_box_test::gEffects.empty());
  EXPECT_EQ(app_->subState, DOWSING_MACHINE_WAITING);
  Press(79, 44);
  ASSERT_EQ(app_->result.outcome, DOWSING_MACHINE_NEAR_MISS);
  // The near miss is still repeating after two sequences, so the next tap lands during a ping. At
  // (79, 30) it is 6 pixels from the item at (79, 24), within the 8 that count as found.
  Frames(2 * fkit::kKitDowsingSequenceFrames);
  Press(79, 30);
  Frames(2);
  EXPECT_EQ(app_->result.outcome, DOWSING_MACHINE_FOUND);
  // One sound for each of the two accepted taps; the four outside added none.
  EXPECT_EQ(f_storage_box_test::gEffects, (std::vector<u16>{1640, 1640}));
  EXPECT_EQ(app_->subState, DOWSING_MACHINE_PINGING);
  FX_fx32 rx = 0, ry = 0;
  VosktchAnimation_GetSpritePosition(app_->graphics->radar, &rx, &ry);
  EXPECT_EQ(ry, 30 << 12) << "from the new point";
}

}  // namespace f_dowsing_machine_test
