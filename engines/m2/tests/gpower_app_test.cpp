// The pass power screen opened from the field by its event, driven by keys
// and touches: what it answers is what the field does next (a bought power
// running and paid for, the forest's warp, or nothing).
#include <algorithm>
#include <filesystem>
#include <vector>

#include "kit_field_process.h"

#include "host/ovl.h"

#include "m2/bag_save.h"
#include "m2/brightness.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/pass_power.h"
#include "m2/snd.h"
#include "m2/subscreen_events.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/totusky_forest.h"
#include "m2/wipe.h"

namespace gpower_app_test {

using namespace QZ_NS;

// The kit's powers 0-3 cost 100 + id; power 39 costs 900.
class PassPowerScreen : public m2test::KitFieldProcess {
 protected:
  static constexpr s32 kOverlay = 328;
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/2/8/5", "a/0/3/7", "a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/5", "a/0/5/0"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_TextRndInit(0);
    PassPower_Init();
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    PassPower_Init();
    KitFieldProcess::TearDown();
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    BrightnessController_Update();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
  }
  void Press(u32 key, int after = 40) {
    Tick(key);
    for (int i = 0; i < after; i++) Tick();
  }
  void Touch(int x, int y, int after = 40) {
    m2test::TouchAt(x, y);
    Tick();
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < after; i++) Tick();
  }
  void Hold(std::vector<u32> powers, u16 items) {
    GameData *gd = GSYS_GetGameData(&sys_);
    RudaRoziSave *block = getRudaRoziBlockAddress(GameData_GetSaveControl(gd));
    for (u32 slot = 0; slot < 3; slot++)
      RudaRoziSave_SetPassPower(block, slot < powers.size() ? powers[slot] : PASSPOWER_NONE, slot);
    if (items) BagSave_AddItem(GameData_GetBag(gd), PASS_POWER_ITEM, items);
  }
  void Open(s32 mode) {
    ASSERT_NE(Enter(), nullptr);
    mode_ = mode;
    GSYS_SetNowEvent(&sys_, EventPassPower_Create(&sys_, &mode_));
    int frames = 0;
    while (!PortOvl_IsLoaded(kOverlay) && frames++ < 300) Tick();
    ASSERT_TRUE(PortOvl_IsLoaded(kOverlay)) << "the screen never opened";
    for (int i = 0; i < 40; i++) Tick();
    m2test::gSounds.clear();
  }
  // Frames until the event ends; true when it handed over to the forest's
  // warp, which is dropped before it runs.
  bool Close() {
    for (int frames = 0; frames < 900; frames++) {
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      if (!now) {
        EXPECT_FALSE(PortOvl_IsLoaded(kOverlay));
        EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
        return false;
      }
      if (now->callback == EventTessariWarpReturn_Callback) {
        GSYS_SetNowEvent(&sys_, now->returnEvent);
        GameEvent_Free(now);
        return true;
      }
      Tick();
    }
    ADD_FAILURE() << "the screen never ended";
    return false;
  }
  u32 Items() { return BagSave_GetItemCountByID(GameData_GetBag(GSYS_GetGameData(&sys_)), PASS_POWER_ITEM); }
  long Count(u16 se) { return std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  s32 mode_ = 0;
};

// A power that costs exactly what is owned is offered, bought with yes, and
// runs once the screen has closed, paid for.
TEST_F(PassPowerScreen, APowerPricedAtWhatIsOwnedIsBoughtWithYes) {
  Hold({1, 39}, 101);
  ASSERT_NO_FATAL_FAILURE(Open(0));
  Press(KEY_A);  // power 1
  Press(KEY_A);  // yes
  EXPECT_EQ(Count(1356), 2);
  EXPECT_FALSE(Close());
  EXPECT_EQ(PassPower_GetUsedIDByEffect(1), 1u);
  EXPECT_EQ(Items(), 0u);
}

// One too dear shows its notice and goes back; no at the question goes back;
// the return key then ends with nothing bought.
TEST_F(PassPowerScreen, ATooDearPowerAndANoAnswerBuyNothing) {
  Hold({1, 39}, 101);
  ASSERT_NO_FATAL_FAILURE(Open(0));
  Press(KEY_DOWN);  // power 39
  Press(KEY_A);  // the notice, not a question
  Press(KEY_A);  // read
  EXPECT_EQ(Count(1361), 1);
  Press(KEY_UP);  // power 1: the cursor stayed
  Press(KEY_A);
  Press(KEY_B);  // at the question: no
  EXPECT_EQ(Count(1361), 2);
  Press(KEY_B);  // the return button
  EXPECT_FALSE(Close());
  for (u32 kind = 0; kind < 16; kind++) EXPECT_EQ(PassPower_GetUsedIDByEffect(kind), (u32)PASSPOWER_NONE) << kind;
  EXPECT_EQ(Items(), 101u);
}

// From the festival view the forest button is closed: with no power the
// cursor stays on it and nothing can be chosen; with powers up wraps from
// the first to the last.
TEST_F(PassPowerScreen, TheFestivalViewNeverReachesTheForest) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  for (u32 key : {(u32)KEY_UP, (u32)KEY_DOWN, (u32)KEY_A}) Press(key);
  Touch(180, 130);  // the forest button
  Touch(180, 36);  // a power button without a power
  EXPECT_EQ(Count(1356) + Count(1352), 0) << "nothing moved, nothing chosen";
  Press(KEY_B);
  EXPECT_FALSE(Close()) << "no warp to the forest";
}

TEST_F(PassPowerScreen, TheFestivalViewWrapsOverThePowersOnly) {
  Hold({1, 2}, 500);
  ASSERT_NO_FATAL_FAILURE(Open(1));
  Press(KEY_UP);  // from the first power to the last
  Press(KEY_A);
  Press(KEY_A);
  EXPECT_FALSE(Close());
  EXPECT_EQ(PassPower_GetUsedIDByEffect(2), 2u);
  EXPECT_EQ(PassPower_GetUsedIDByEffect(1), (u32)PASSPOWER_NONE);
  EXPECT_EQ(Items(), 500u - 102u);
}

// Touching the forest button from the beacon view hands over to its warp.
TEST_F(PassPowerScreen, TheForestButtonGoesToTheForest) {
  Hold({1}, 0);
  ASSERT_NO_FATAL_FAILURE(Open(0));
  Touch(60, 130);
  EXPECT_TRUE(Close());
}

// A low battery while the question is up ends the screen: nothing bought.
TEST_F(PassPowerScreen, ALowBatteryAtTheQuestionEndsWithNothingBought) {
  Hold({3}, 200);
  ASSERT_NO_FATAL_FAILURE(Open(0));
  Press(KEY_A);
  sys_.flags |= GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF;
  EXPECT_FALSE(Close());
  EXPECT_EQ(PassPower_GetUsedIDByEffect(3), (u32)PASSPOWER_NONE);
  EXPECT_EQ(Items(), 200u);
}

}  // namespace gpower_app_test
