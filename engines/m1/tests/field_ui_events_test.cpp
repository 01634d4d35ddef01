// Hidden items on the kit's table and the common field events the menus
// start by number, run on the continued field.
#include "m1/field_ui_events.h"

#include <algorithm>
#include <vector>

#include "m1/event_data.h"
#include "m1/event_work.h"
#include "m1/field_player.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/main.h"
#include "m1/record.h"
#include "m1/respawn.h"

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}

namespace m1_field_ui_events_test {

class HiddenItems : public m1test::FieldRunTest {};

// Script ids 8000-8799 are hidden items; any other reads item 0. Past the
// table's 177 rows an id reads row 0's flag instead of memory beyond it.
TEST_F(HiddenItems, ScriptIdsNameTheirRowAndFlag) {
  // {script id, item, found flag}
  const u32 cases[][3] = {{7999, 0, 900},   {8000, 0, 900},   {8005, 5, 905}, {8176, 176, 1076},
                          {8177, 177, 900}, {8799, 799, 900}, {8800, 0, 900}};
  for (const auto &c : cases) {
    EXPECT_EQ(GetHiddenItemNoBySCRID(c[0]), c[1]) << c[0];
    EXPECT_EQ(GetHiddenItemEventFlagNoBySCRID(c[0]), c[2]) << c[0];
  }
  u32 count = 0;
  const HiddenItem *items = GetHiddenItems(&count);
  EXPECT_EQ(count, 177u);
  EXPECT_EQ(items[176].flagOffset, 176u);
  EXPECT_EQ(items[33].zone, m1kit::kZoneA);
  EXPECT_EQ(items[33].x, 1u);
  EXPECT_EQ(items[33].z, 1u);
}

// Only the day's first zone entry may bring items back, each repeatable one
// by a 20% draw; the others stay found, and without the day's byte nothing
// changes.
TEST_F(HiddenItems, RepeatableItemsComeBackOnlyOnceADay) {
  const u32 again = 900 + m1kit::kKitHiddenItemRepeatable[0], last = 900 + m1kit::kKitHiddenItemRepeatable[1],
            kept = 900 + 6;
  int cleared = 0, days = 0;
  RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        EventWork &ew_ = *GameData_GetEventWork(GSYS_GetGameData(Field_GetGameSystem(field)));
        PortGame_PinLC();  // the boot seeds from the clock; pinned, the days' draws repeat
        for (; days < 200 && cleared < 3; days++) {
          for (u32 f : {again, last, kept}) EventWork_FlagSet(&ew_, f);
          EXPECT_FALSE(TryClearRepeatableHiddenItemFlags(&ew_)) << "no day has passed";
          EXPECT_TRUE(EventWork_FlagGet(&ew_, again) && EventWork_FlagGet(&ew_, last));
          EventWork_ResetDailyFlags(&ew_);
          EXPECT_TRUE(TryClearRepeatableHiddenItemFlags(&ew_));
          EXPECT_TRUE(EventWork_FlagGet(&ew_, kept)) << "not repeatable";
          cleared += !EventWork_FlagGet(&ew_, again);
          EXPECT_FALSE(TryClearRepeatableHiddenItemFlags(&ew_)) << "a second entry the same day";
        }
      },
      nullptr, nullptr, 1);
  EXPECT_EQ(cleared, 3) << "within 200 days";
  EXPECT_GT(days, 3) << "a chance, not every day";
  RestoreMachine();
}

class CommonEvents : public m1test::FieldRunTest {
 protected:
  // Runs common event `index` on the continued field as the menu starts it;
  // then(gsys) once it has ended. False when it never ended.
  static bool RunCommon(std::vector<u32> indices, const std::function<void(GSYS *, u32)> &then) {
    GSYS *system = nullptr;
    size_t next = 0;
    int frames = 0;
    bool running = false, done = false;
    ContinueIntoTheField([&](GSYS *gsys) { system = gsys; }, 0,
                         [&] {
                           if (!system || done) return done;
                           if (++frames > 900) return true;
                           if (GSYS_GetNowEvent(system)) return false;
                           if (running) then(system, indices[next++]), running = false;
                           if (next == indices.size()) return done = true;
                           Field *field = (Field *)GSYS_GetField(system);
                           // The next one waits for the lower screen to settle.
                           FieldSubscreen *screen = field ? Field_GetSubscreen(field) : nullptr;
                           if (screen && screen->mode != screen->nextMode) return false;
                           GameEvent *event = CallFieldCommonEventFunc(indices[next], system, field);
                           if (!event) return done = true;
                           GSYS_SetNowEvent(system, event);
                           running = true;
                           return false;
                         });
    return done && next == indices.size();
  }
};

// Getting on plays its sound and counts in record 3; getting off neither.
TEST_F(CommonEvents, TheBicycleTogglesTheForm) {
  std::vector<u32> states, records;
  std::vector<size_t> sounds;
  m1_print_stream_test::g_sounds.clear();
  ASSERT_TRUE(RunCommon({0, 0}, [&](GSYS *gsys, u32) {
    Field *field = (Field *)GSYS_GetField(gsys);
    states.push_back(FieldPlayer_GetExState(Field_GetPlayer(field)));
    records.push_back(RecordGet(GameData_GetRecords(GSYS_GetGameData(gsys)), 3));
    const auto &s = m1_print_stream_test::g_sounds;
    sounds.push_back((size_t)std::count(s.begin(), s.end(), 1375u));
  }));
  EXPECT_EQ(states, (std::vector<u32>{1, 0}));
  EXPECT_EQ(records, (std::vector<u32>{1, 1})) << "the saved game's count was 0";
  EXPECT_EQ(sounds, (std::vector<size_t>{1, 1}));
  RestoreMachine();
}

// The dowsing machine's screen comes and goes; an index past the table
// starts nothing.
TEST_F(CommonEvents, DowsingTwiceReturnsToTheFieldScreen) {
  std::vector<u32> asked, field;
  ASSERT_TRUE(RunCommon({5, 5}, [&](GSYS *gsys, u32) {
    FieldSubscreen *screen = Field_GetSubscreen((Field *)GSYS_GetField(gsys));
    ASSERT_TRUE(screen);
    asked.push_back(screen->nextMode);
    field.push_back(FieldSubscreen_GetIDForChange(screen, 0));
    EXPECT_EQ(CallFieldCommonEventFunc(FIELD_COMMON_EVENT_COUNT, gsys, (Field *)GSYS_GetField(gsys)), nullptr);
  }));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], 6u);
  EXPECT_EQ(asked[1], field[1]) << "the field's own screen";
  RestoreMachine();
}

}  // namespace m1_field_ui_events_test
