// Treat cooking's screens from the received state: the motions' steps and
// ends, the popups that replace each other, the order arrow's blinking,
// the particles (the ninth takes the oldest's place) and the berries that
// fall one after another.
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "f/cooking.h"
#include "f/heap.h"

#include "fkit.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_cooking_screen_test {

class CookingScreenTest : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    c_ = std::make_unique<SkaskandCooking>();
    std::memset(c_.get(), 0, sizeof *c_);
    std::memset(c_->exchange.players, COOKING_NO_PLAYER, sizeof c_->exchange.players);
    c_->exchange.players[0] = 0;
    c_->playerCount = 1;
  }
  CookingStateBlock *Received() { return &c_->exchange.states[0].block; }
  // One frame of the pot with these events in net id 0's state.
  void Frame(u8 spill = 0, u8 burn = 0, u8 decided = 0) {
    CookingStateBlock *b = Received();
    b->spill = spill, b->burn = burn, b->decided = decided;
    SkaskandCooking_ApplyPotState(c_.get());
    SkaskandCooking_DrawFrame(c_.get());
  }
  u32 Popup() const { return c_->screen.dialog.popup.showing ? c_->screen.dialog.popup.message : 0; }
  std::unique_ptr<SkaskandCooking> c_;
};

TEST_F(CookingScreenTest, MotionsStepToTheirEndAndAZeroFrameMotionIsDoneAtOnce) {
  LinearMotion l;
  LinearMotion_Init(&l, 0, 4096, 4);
  std::vector<s32> values;
  BOOL done = FALSE;
  while (!done) done = LinearMotion_Step(&l), values.push_back(l.value);
  EXPECT_EQ(values, (std::vector<s32>{1024, 2048, 3072, 4096}));
  LinearMotion_Init(&l, 77, 900, 0);
  EXPECT_TRUE(LinearMotion_Step(&l));
  EXPECT_EQ(l.value, 77);
  // With a start velocity and the acceleration that lands it, the motion
  // passes no frame at its end and ends exactly there.
  AccelMotion a;
  AccelMotion_Init(&a, 10 * 4096, 90 * 4096, 3 * 4096, 7);
  u32 frames = 0;
  while (!AccelMotion_Step(&a)) {
    frames++;
    EXPECT_NE(a.value, 90 * 4096);
  }
  EXPECT_EQ(frames + 1, 7u);
  EXPECT_EQ(a.value, 90 * 4096);
}

// The kit's phase 0 spill popup is index 0 (message 3), its burn popup
// index 5 (message 10).
TEST_F(CookingScreenTest, ASpillAndABurnReplaceEachOthersPopupButNotTheirOwn) {
  Frame(0, 1);
  EXPECT_EQ(Popup(), 10u);
  Frame(1, 0);  // a spill replaces the showing burn popup
  EXPECT_EQ(Popup(), 3u);
  EXPECT_TRUE(c_->spillPending);
  Frame(0, 0);
  Frame(1, 0);  // its own kind while pending: not shown again
  EXPECT_EQ(c_->screen.dialog.popup.timer, 30 - 3);
  Frame(0, 1);  // a burn replaces the spill popup
  EXPECT_EQ(Popup(), 10u);
  for (u32 i = 0; i < 30; i++) Frame();
  EXPECT_EQ(Popup(), 0u);  // closed after 30 frames, nothing pending
  EXPECT_FALSE(c_->burnPending);
  // An order arrow closes the popup and nothing stays pending.
  Frame(1, 0);
  Frame(0, 0, 1);
  EXPECT_EQ(Popup(), 0u);
  EXPECT_FALSE(c_->spillPending);
}

TEST_F(CookingScreenTest, TheOrderArrowBlinksThreeCyclesOfSeventeenFrames) {
  Received()->direction = 1;
  Received()->speedSign = 1;
  Frame(0, 0, 1);
  EXPECT_EQ(c_->arrowState, 2u);
  u32 frames = 1;
  while (c_->arrowState && frames < 100) Frame(), frames++;
  EXPECT_EQ(frames, 51u);
  // Turning against the order shows the wrong-way arrow from then on.
  Received()->speedSign = 0;
  Received()->speed = 500;
  Frame();
  EXPECT_EQ(c_->wrongWayState, 2u);
  Received()->speedSign = 1;
  Frame();
  EXPECT_EQ(c_->wrongWayState, 0u);
}

TEST_F(CookingScreenTest, TheNinthParticleTakesTheOldestsPlace) {
  for (u32 i = 0; i < COOKING_PARTICLES; i++) CookingParticles_Spawn(c_.get(), 2, 0);
  CookingParticles &ps = c_->screen.particles;
  for (const CookingParticle &p : ps.slots) EXPECT_TRUE(p.inUse);
  CookingParticles_Spawn(c_.get(), 2, 0);
  EXPECT_EQ(ps.slots[0].serial, 9u);
  for (u32 i = 1; i < COOKING_PARTICLES; i++) EXPECT_EQ(ps.slots[i].serial, i + 1);
  // Past the table (phase 2, type 2 is entry 8): nothing.
  CookingParticles_Spawn(c_.get(), 2, 2);
  EXPECT_EQ(ps.serial, 9u);
  // A particle leaves from the pot's rim outwards and ends its travel.
  const CookingParticle &p = ps.slots[3];
  const s32 dx0 = p.mx.start / 4096 - 128, dy0 = p.my.start / 4096 - 96;
  const s32 dx1 = p.mx.end / 4096 - 128, dy1 = p.my.end / 4096 - 96;
  EXPECT_LT(dx0 * dx0 + dy0 * dy0, dx1 * dx1 + dy1 * dy1);
}

TEST_F(CookingScreenTest, TheBerriesFallOneAfterAnotherAndTheDropEndsWhenAllHaveLanded) {
  c_->playerCount = 3;
  c_->exchange.players[1] = 1, c_->exchange.players[2] = 3;
  c_->exchange.start.berries[0] = 150, c_->exchange.start.berries[1] = 151, c_->exchange.start.berries[3] = 160;
  BerryDrop_Load(c_.get());
  EXPECT_EQ(c_->screen.drop.count, 3u);
  EXPECT_EQ(c_->screen.drop.netIds[2], 3u);
  BerryDrop_Start(c_.get());
  std::vector<std::pair<u32, u32>> falls;
  u32 frame = 0, r = 0;
  for (; frame < 200 && r != 1; frame++) {
    r = BerryDrop_Update(c_.get());
    if (r >= 2) falls.push_back({frame, r - 2});
  }
  // The kit's delays are 1, 7 and 13 frames.
  EXPECT_EQ(falls, (std::vector<std::pair<u32, u32>>{{0, 0}, {7, 1}, {20, 2}}));
  EXPECT_EQ(r, 1u);
  for (u32 k = 0; k < 3; k++) EXPECT_EQ(c_->screen.drop.berries[k].state, (u32)BERRY_DONE);
  BerryDrop_Free(c_.get());
}

}  // namespace f_cooking_screen_test
