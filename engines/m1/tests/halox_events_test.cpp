// The hub's power-on and the creature selection run by the continued game,
// and the pass powers' availability by the two levels reached.
#include <cstring>

#include "m1_field_run.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/halox_events.h"
#include "m1/pass_power.h"

using namespace QZ_NS;

namespace m1_halox_events_test {

class HaloxEventsRun : public m1test::FieldRunTest {
 protected:
  // Runs the event `make` creates on the field until it has ended; false
  // when it never did.
  static bool RunOnField(const std::function<GameEvent *(GSYS *)> &make, GSYS **system) {
    bool ran = false, ended = false;
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          *system = gsys;
          GSYS_SetNowEvent(gsys, make(gsys));
          ran = true;
        },
        0, [&]() { return ended = ran && !GSYS_GetNowEvent(*system); });
    return ended;
  }
};

TEST_F(HaloxEventsRun, PowerOnSwitchesTheHubByItsFlagAndChangesTheLowerScreenEitherWay) {
  for (BOOL on : {FALSE, TRUE}) {
    GSYS *system = nullptr;
    // It ends only once the power-on screen has been made and called back.
    ASSERT_TRUE(RunOnField([&](GSYS *gsys) { return EventHaloxPowerOn_Create(gsys, on); }, &system)) << on;
    EXPECT_EQ(GSYS_IsHaloxOn(system), on);
    Field *field = (Field *)GSYS_GetField(system);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(FieldSubscreen_GetScreenID(Field_GetSubscreen(field)), 0u)
        << "the power-on screen counts as the hub's once made, whatever the flag";
    RestoreMachine();
  }
}

TEST_F(HaloxEventsRun, TheCreatureSelectionsWriteTheChosenSlot) {
  for (int kind = 0; kind < 3; kind++) {
    GSYS *system = nullptr;
    static u16 chosen, slot;
    chosen = slot = 7;
    ASSERT_TRUE(RunOnField(
        [&](GSYS *gsys) {
          return kind == 0   ? EventVoskSelect_Create(gsys, &chosen, &slot)
                 : kind == 1 ? EventMoveTutorVoskSelect_Create(gsys, &chosen, &slot, 2, 300)
                             : EventMusicalVoskSelect_Create(gsys, &chosen, &slot);
        },
        &system))
        << kind;
    EXPECT_EQ(chosen, 1u) << kind;
    EXPECT_EQ(slot, 0u) << kind;
    RestoreMachine();
  }
}

// ---------------------------------------------------------------- pass powers

TEST(PassPowers, AvailabilityByTheTwoLevelsAndTheFlagWord) {
  PassPowerRow rows[PASS_POWER_COUNT];
  std::memset(rows, 0, sizeof rows);
  auto levels = [&](u32 power, u8 a, u8 b) {
    ((u8 *)&rows[power])[0] = a;
    ((u8 *)&rows[power])[1] = b;
  };
  for (u32 p = 0; p < PASS_POWER_COUNT; p++) levels(p, 255, 0);
  levels(0, 10, 20);
  levels(1, 12, 20);
  levels(2, 10, 23);
  levels(3, 14, 20);
  levels(4, 10, 25);
  levels(33, 254, 0);
  levels(40, 254, 0);
  levels(20, 254, 0);  // below 33: no flag bit of its own
  const u8 reached[2] = {10, 20};
  struct {
    u32 power;
    u32 want;
  } const cases[] = {
      {0, PASS_POWER_AVAILABLE},  {1, PASS_POWER_NEARLY},      {2, PASS_POWER_NEARLY},
      {3, PASS_POWER_UNAVAILABLE} /* four short */,             {4, PASS_POWER_UNAVAILABLE},
      {33, PASS_POWER_AVAILABLE}, {40, PASS_POWER_UNAVAILABLE}, {20, PASS_POWER_UNAVAILABLE},
      {5, PASS_POWER_UNAVAILABLE}, {48, PASS_POWER_UNAVAILABLE},
  };
  const u16 flags = 1u << 0 | 1u << 15;  // powers 33 and 48 (none)
  for (const auto &c : cases) EXPECT_EQ(PassPower_GetAvailability(rows, c.power, reached, flags), c.want) << c.power;
  EXPECT_EQ(PassPower_CountAvailable(rows, reached, flags), 2u);
  const u8 bothShort[2] = {9, 19};
  EXPECT_EQ(PassPower_GetAvailability(rows, 0, bothShort, flags), PASS_POWER_UNAVAILABLE) << "short on both sides";
}

}  // namespace m1_halox_events_test
