// The cruise's clock frame by frame: time events, their acknowledgement,
// the arrival script and advancing the clock across a period.
#include <vector>

#include "m2_test.h"
#include "m2/field_cruise_ruins.h"
#include "m2/field_event_check.h"
#include "m2/pleasure_boat.h"

using namespace QZ_NS;

namespace {

// The loop covers four periods of 1350 frames, 4 * 1350 = 5400, and acknowledges each event in the
// frame that raised it, so progress has reached 4 by the end.
TEST(BoatClock, TimeEventsEveryPeriodAndTheArrivalAfterFourAcknowledged) {
  PleasureBoat boat{};
  std::vector<int> events;
  for (int frame = 1; frame <= 5400; frame++) {
    EXPECT_EQ(PleasureBoat_Update(nullptr, &boat), nullptr);
    if (boat.pending) {
      events.push_back(frame);
      PleasureBoat_AckEvent(&boat);
      EXPECT_EQ(boat.pending, 0u);
    }
  }
  EXPECT_EQ(events, (std::vector<int>{1350, 2700, 4050, 5400}));
  EXPECT_EQ(boat.progress, 4);
  // The arrival is asked for through the time event, which depends on the four counted periods;
  // Update itself still returns no event.
  EXPECT_EQ(PleasureBoat_GetTimeEvent(&boat), (u32)BOAT_TIME_ARRIVAL);
  PleasureBoat_StopClock(&boat);
  EXPECT_EQ(PleasureBoat_Update(nullptr, &boat), nullptr);
  // A stopped clock must not count the extra Update, or this would read 5401.
  EXPECT_EQ(boat.clock, 5400);
  // Nothing is acknowledged while stopped.
  boat.pending = 1;
  PleasureBoat_AckEvent(&boat);
  EXPECT_EQ(boat.progress, 4);
  PleasureBoat_AckEvent(nullptr);
}

// The amount is in units of 30 frames: 100 + 10 * 30 = 400, while 1000 + 20 * 30 = 1600 would pass
// the event at 1350. In the last row progress is already 1, so the clock lands on 2 * 1350 = 2700
// although 1349 + 30 is only 1379.
TEST(BoatClock, AdvancingAcrossAPeriodStopsShortOrCountsTheEvent) {
  struct Case {
    s16 clock;
    s32 progress;
    u32 amount;
    BOOL stop;
    s16 clockAfter;
    s32 progressAfter;
  } cases[] = {
      {100, 0, 10, FALSE, 400, 0},    // stays inside the period
      {1000, 0, 20, TRUE, 1349, 0},   // one frame short of the event
      {1000, 0, 20, FALSE, 1350, 1},  // the event counted at once
      {1349, 1, 1, FALSE, 2700, 2},
  };
  for (const Case &c : cases) {
    PleasureBoat boat{};
    boat.clock = c.clock;
    boat.progress = c.progress;
    PleasureBoat_AdvanceClock(&boat, c.amount, c.stop);
    EXPECT_EQ(boat.clock, c.clockAfter) << c.clock << " " << c.amount;
    EXPECT_EQ(boat.progress, c.progressAfter) << c.clock << " " << c.amount;
  }
}

// Info 4 reads the separate value field and info 5 counts the defeated trainers, which is 2 here
// because the third call changes nothing. A cabin number past the end reads as type 0.
TEST(BoatClock, InfoAndPassengers) {
  PleasureBoat boat{};
  boat.info[2] = 9;
  boat.value = 77;
  boat.rooms[3] = {0, 5, 0, 42, {6, 7}, 0};
  PleasureBoat_SetTrainerDefeated(&boat, 3, 1);
  PleasureBoat_SetTrainerDefeated(&boat, 14, 1);
  PleasureBoat_SetTrainerDefeated(&boat, 15, 1);  // past the cabins: ignored
  EXPECT_EQ(PleasureBoat_GetInfo(&boat, 2), 9u);
  EXPECT_EQ(PleasureBoat_GetInfo(&boat, 4), 77u);
  EXPECT_EQ(PleasureBoat_GetInfo(&boat, 5), 2u);
  EXPECT_EQ(PleasureBoat_GetInfo(&boat, 6), 0u);
  EXPECT_EQ(PleasureBoat_GetPassengerType(&boat, 3), 5u);
  EXPECT_EQ(PleasureBoat_GetPassengerParam(&boat, 3), 42u);
  EXPECT_EQ(PleasureBoat_GetPassengerExtra(&boat, 3, 1), 7u);
  EXPECT_EQ(PleasureBoat_GetPassengerOccupied(&boat, 3), 1u);
  EXPECT_EQ(PleasureBoat_GetPassengerType(&boat, 15), 0u);
}

class SlopeTiles : public m2test::M2Test {};

TEST_F(SlopeTiles, OnlyTheTablesClassesSlide) {
  struct Case {
    u32 tileClass;
    bool slides;
    u16 first;
  } cases[] = {{200, true, 1}, {203, true, 10}, {0, false, 0}, {204, false, 0}, {16, false, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(IsTileSlopeSlip_(c.tileClass) != 0, c.slides) << c.tileClass;
    const SlopeSlipTile *t = GetSlopeSlipTileConfig(c.tileClass);
    // The first config value is compared only for a sliding class whose lookup returned an entry.
    if (c.slides && t) {
      EXPECT_EQ(t->config[0], c.first) << c.tileClass;
    }
  }
}

} // namespace
