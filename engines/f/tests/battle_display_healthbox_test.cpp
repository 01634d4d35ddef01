// A battler's health box sliding in and out through its commands, drawn
// into its sprite as the battle screen makes it: hidden and drawn with
// the command's values, held back by its delay, then sliding; the command
// done the frame after the slide ends; out, hidden once it is done.
#include <vector>

#include "f/battle_display.h"
#include "f/battler_data.h"
#include "f/healthbox.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/sprite_system.h"

#include "battle_display_fixture.h"

using namespace QZ_NS;

namespace f_battle_display_healthbox_test {

class HealthBoxSlides : public ftest::BattleDisplayTest {
 protected:
  void SetUp() override {
    BattleDisplayTest::SetUp();
    data_ = (BattlerData *)Heap_Alloc(HEAP_BATTLE, sizeof(BattlerData));
    std::memset(data_, 0, sizeof *data_);
    data_->battler = 1, data_->battlerType = 1;
    // The foe's party, empty: the box names no creature.
    sys_->parties[1] = Party_New(HEAP_BATTLE);
    box_ = BattlerData_GetHealthBox(data_);
    box_->battleSys = sys_;
    box_->kind = HealthBox_Type(1, 0);
    Healthbox_CreateMainSprite(box_);
  }
  void TearDown() override {
    Healthbox_DestroySprites(box_);
    Heap_Free(sys_->parties[1]);
    BattleDisplayTest::TearDown();
  }
  s16 X() const {
    s16 x, y;
    ManagedSprite_GetPositionXY(box_->mainSprite, &x, &y);
    return x;
  }
  BattlerData *data_ = nullptr;
  Healthbox *box_ = nullptr;
};

// Delay 8: hidden and untouched for 8 frames, on the 9th it jumps off its
// place and shows, then slides back; done (its task gone) the frame after.
TEST_F(HealthBoxSlides, ABoxWithADelayStartsToSlideOnTheFrameAfterIt) {
  ASSERT_NE(box_->mainSprite, nullptr);
  std::vector<u8> payload(24, 0);
  payload[0] = 12, payload[1] = 7, payload[2] = 20, payload[4] = 30, payload[6] = 2, payload[7] = 3 | 1 << 5 | 0x80;
  payload[8] = 50, payload[12] = 100, payload[16] = 25, payload[20] = 8;
  const s16 rest = X();
  BattleDisplay_InitTaskSlideHealthBoxIn(sys_, data_, payload.data());
  EXPECT_EQ(box_->curHP, 20);
  EXPECT_EQ(box_->maxHP, 30);
  EXPECT_EQ(box_->level, 7);
  EXPECT_EQ(box_->status, 3);
  EXPECT_EQ(box_->gender, 1);
  EXPECT_EQ(box_->caughtSpecies, 1);
  EXPECT_EQ(box_->curExp, 50);
  EXPECT_EQ(box_->maxExp, 100);
  EXPECT_EQ(box_->partySlot, 2);
  EXPECT_EQ(box_->ballCount, 25);
  EXPECT_EQ(box_->command, 12);
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(box_->mainSprite)) << "hidden until it slides";
  u32 moved = 0, done = 0;
  for (u32 f = 1; f <= 100 && !done; f++) {
    Frame();
    if (!moved && X() != rest) moved = f;
    if (!box_->task) done = f;
  }
  EXPECT_EQ(moved, 9u) << "the slide starts on the 9th frame";
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(box_->mainSprite));
  EXPECT_EQ(X(), rest) << "back in its place";
  EXPECT_GT(done, moved);
  // Out: it slides off, and is hidden once its command is done.
  box_->taskState = 7;
  data_->commandBuffer[0] = 13;
  BattleDisplay_InitTaskSlideHealthBoxOut(sys_, data_);
  EXPECT_EQ(box_->taskState, 0);
  EXPECT_EQ(box_->command, 13);
  u32 out = 0;
  for (u32 f = 1; f <= 100 && !out; f++) {
    Frame();
    if (!box_->task) out = f;
  }
  EXPECT_GT(out, 1u);
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(box_->mainSprite)) << "hidden once out";
}

}  // namespace f_battle_display_healthbox_test
