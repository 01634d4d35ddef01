// The pass power events: an activation applies the power (an id that names
// none applies power 0), hands its script the id, kind and bought flag, and
// charges the player's items only for a bought one; the flash fades white
// and back.
#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "m2/bag_save.h"
#include "m2/event_pass_power.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/pass_power.h"
#include "m2/record.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/subscreen_events.h"

namespace event_pass_power_test {

using namespace QZ_NS;

class PassPowerEvents : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseKitArchive("a/0/3/7");  // the pass power table
    QJL_HeapCreateChild(1, 21, 0x20000);  // the field map's heap, where the events live
    gd_ = GSYS_GetGameData(&sys_);
    PassPower_Init();
  }
  GameData *gd_ = nullptr;
};

// The kit's powers: effect kind = id mod 16, price 100 + id for 0-3 and
// 900 for 39.
TEST_F(PassPowerEvents, ActivationAppliesChargesAndBriefsTheScript) {
  struct Case {
    u32 id, bought;
    u32 applied, kindParam, cost;
  } cases[] = {
      {2, 1, 2, 2, 102},    // bought: its price in items
      {3, 0, 3, 3, 0},      // received: free
      {46, 1, 0, 0, 100},   // no such power: power 0
      {64, 0, 0, 0, 0},
      {39, 1, 39, 16, 900},  // 39 tells its script 16, not its kind
  };
  for (const Case &k : cases) {
    PassPower_DeactivateAllEffects();
    BagSaveData *bag = GameData_GetBag(gd_);
    const u32 had = BagSave_GetItemCountByID(bag, PASS_POWER_ITEM);
    if (had < k.cost) BagSave_AddItem(bag, PASS_POWER_ITEM, (u16)(k.cost - had));
    const u32 before = BagSave_GetItemCountByID(bag, PASS_POWER_ITEM);
    const u32 used = RecordGet((RecordBlock *)GameData_GetRecords(gd_), 45);
    PassPowerActivateRequest request{k.id, k.bought};
    GameEvent *event = EventPassPowerActivate_Create(&sys_, &request);
    ASSERT_NE(event, nullptr);
    ScriptWork *script = EventScriptCall_GetWork(event);
    const u32 kind = k.applied % 16;
    EXPECT_EQ(PassPower_GetUsedIDByEffect(kind), k.applied) << k.id;
    EXPECT_EQ(*ScriptWork_GetWkAddr(script, gd_, 0x8000), k.applied) << k.id;
    EXPECT_EQ(*ScriptWork_GetWkAddr(script, gd_, 0x8001), k.kindParam) << k.id;
    EXPECT_EQ(*ScriptWork_GetWkAddr(script, gd_, 0x8002), k.bought) << k.id;
    EXPECT_EQ(BagSave_GetItemCountByID(bag, PASS_POWER_ITEM), before - k.cost) << k.id;
    EXPECT_EQ(RecordGet((RecordBlock *)GameData_GetRecords(gd_), 45), used + 1) << k.id;
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
  }
}

TEST_F(PassPowerEvents, TheFlashFadesToWhiteAndBack) {
  QJL_FadeCreate(GAMESYS_HEAP);
  ASSERT_TRUE(RunEvent(EventPassPowerFlash_Create(&sys_), 400));
  EXPECT_FALSE(QJL_FadeIsRunning());
}

}  // namespace event_pass_power_test
