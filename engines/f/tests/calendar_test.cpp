// The calendar reached through the running field, for dates the clock
// gives: the month's grid and its numbers, February's lengths, today's
// box, and marks toggled by touch and kept in the watch save for one month.
#include "f/calendar.h"

#include "f/bg_config.h"
#include "f/rtc.h"
#include "host/asset.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_save.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_journal_test {
extern bool gJournalDateSet;
extern RTC_Date gJournalDate;
}  // namespace f_journal_test

namespace f_calendar_test {

constexpr u32 kCalendarApp = 23;

class CalendarInField : public ftest::VosktchSystemInField {
 protected:
  void TearDown() override {
    f_journal_test::gJournalDateSet = false;
    VosktchSystemInField::TearDown();
  }
  // The calendar started (again) on this date.
  void OpenOn(u32 year, u32 month, u32 day, u32 week) {
    f_journal_test::gJournalDate = {year, month, day, week};
    f_journal_test::gJournalDateSet = true;
    if (system_->appID == (s32)kCalendarApp)
      CloseAndReopen([] {});
    else
      GiveAndSwitchTo(kCalendarApp);
    ASSERT_EQ(system_->appID, (s32)kCalendarApp);
    ASSERT_EQ(App()->state, CALENDAR_STATE_UPDATE);
  }
  VosktchCalendar *App() const { return (VosktchCalendar *)system_->appData; }
  static void TapPlace(u32 p) { Press((u16)(40 + 24 * (p % 7)), (u16)(48 + 24 * (p / 7))); }
  static u32 Tile(u32 layer, u32 x, u32 y) {
    return ((const u16 *)Bg_GetTilemapBuffer(VosktchGraphics_GetBgConfig(), (u8)layer))[32 * y + x] & 0x3FF;
  }
  // The background of place p's cell, all four tiles alike or 0.
  static u32 CellTile(u32 p) {
    const u32 x = 4 + 3 * (p % 7), y = 5 + 3 * (p / 7), t = Tile(CALENDAR_LAYER_CELLS, x, y);
    const bool same = Tile(CALENDAR_LAYER_CELLS, x + 1, y) == t && Tile(CALENDAR_LAYER_CELLS, x, y + 1) == t &&
                      Tile(CALENDAR_LAYER_CELLS, x + 1, y + 1) == t;
    return same ? t : 0;
  }
};

TEST_F(CalendarInField, TheGridFollowsTheDateAndFebruaryItsYear) {
  struct Case {
    u32 year, month, day, week, days, first;
  };
  const Case cases[] = {
      {23, 1, 1, 6, 31, 6},   // 31 days from the last column reach place 36
      {24, 2, 10, 6, 29, 4},  // a multiple of 4 not of 100: 29 days
      {0, 2, 1, 0, 29, 0},    // year value 0
      {100, 2, 1, 3, 28, 3},  // a multiple of 100 but not of 400
      {400, 2, 1, 3, 29, 3},
      {23, 2, 28, 2, 28, 3},
      {23, 4, 15, 0, 30, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "year " << c.year << " month " << c.month << " day " << c.day);
    OpenOn(c.year, c.month, c.day, c.week);
    const CalendarData &d = App()->calendar;
    EXPECT_EQ(d.days, c.days);
    EXPECT_EQ(App()->firstPosition, c.first);
    EXPECT_EQ(App()->lastPosition, c.first + c.days - 1);
    EXPECT_EQ(d.cells[c.days - 1].position, c.first + c.days - 1);
    // Today's box: 24 pixels a place from (40, 48).
    const u32 today = c.first + c.day - 1;
    const VosktchAnimatedSprite *box = App()->graphics->todayBox;
    EXPECT_EQ(box->x >> 12, (s32)(24 * (today % 7) + 40));
    EXPECT_EQ(box->y >> 12, (s32)(24 * (today / 7) + 48));
  }
  // A month length past the grid's 31 (a ROM of its own) reads 31.
  auto *lengths = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "calendar_InitCalendarData.daysInMonth", nullptr);
  ASSERT_NE(lengths, nullptr);
  const u8 march = lengths[2];
  lengths[2] = 40;
  OpenOn(23, 3, 1, 6);
  lengths[2] = march;
  EXPECT_EQ(App()->calendar.days, 31u);
  EXPECT_EQ(App()->lastPosition, 36u);
  OpenOn(23, 4, 15, 0);
  // The numbers of the last month opened (April, from column 0): the
  // month's four tiles over their lower halves, day 1 from column 0's
  // digits, day 10's tens and units from the others'.
  const u32 base = fkit::KitCalendarMonthTile(4);
  for (u32 i = 0; i < 4; i++) {
    EXPECT_EQ(Tile(CALENDAR_LAYER_NUMBERS, 12 + i, 2), base + i);
    EXPECT_EQ(Tile(CALENDAR_LAYER_NUMBERS, 12 + i, 3), base + 12 + i);
  }
  EXPECT_EQ(Tile(CALENDAR_LAYER_NUMBERS, 5, 5), fkit::KitCalendarDigitTile(1, true));
  EXPECT_EQ(Tile(CALENDAR_LAYER_NUMBERS, 5, 6), fkit::KitCalendarDigitTile(1, true) + 12u);
  EXPECT_EQ(Tile(CALENDAR_LAYER_NUMBERS, 4, 5), (u32)CALENDAR_TILE_BLANK) << "no tens digit below 10";
  // Day 10 at place 9: column 2, row 1.
  EXPECT_EQ(Tile(CALENDAR_LAYER_NUMBERS, 10, 8), fkit::KitCalendarDigitTile(1, false));
  EXPECT_EQ(Tile(CALENDAR_LAYER_NUMBERS, 11, 8), fkit::KitCalendarDigitTile(0, false));
}

TEST_F(CalendarInField, TouchesToggleMarksKeptForOneMonth) {
  // A stored month no clock gives marks nothing.
  watch_->calendarMonth = 13;
  watch_->calendarMarks = ~0u;
  OpenOn(23, 1, 1, 0);
  for (u32 i = 0; i < App()->calendar.days; i++) EXPECT_EQ(App()->calendar.cells[i].marked, 0) << i;
  // Marks of May stored; June opens starting on Wednesday.
  Vosktch_SetCalendarMark(watch_, 5, 3);
  OpenOn(23, 6, 1, 3);
  const u32 first = App()->firstPosition;
  ASSERT_EQ(first, 3u);
  EXPECT_EQ(CellTile(first + 2), 1u) << "May's day 3 is not June's";
  // Places before day 1 and after day 30 do nothing.
  TapPlace(first - 1);
  TapPlace(first + 30);
  Frames(2);
  EXPECT_EQ(watch_->calendarMonth, 5);
  // Day 10 marked: the stored month becomes June with only that day.
  TapPlace(first + 9);
  Frames(2);
  EXPECT_EQ(watch_->calendarMonth, 6);
  EXPECT_TRUE(Vosktch_CalendarMarked(watch_, 6, 10));
  EXPECT_FALSE(Vosktch_CalendarMarked(watch_, 5, 3));
  EXPECT_EQ(App()->calendar.cells[9].marked, 1);
  EXPECT_EQ(CellTile(first + 9), (u32)CALENDAR_TILE_MARKED);
  TapPlace(first + 19);
  Frames(2);
  EXPECT_TRUE(Vosktch_CalendarMarked(watch_, 6, 20));
  // Touched again: cleared.
  TapPlace(first + 9);
  Frames(2);
  EXPECT_FALSE(Vosktch_CalendarMarked(watch_, 6, 10));
  EXPECT_EQ(CellTile(first + 9), (u32)CALENDAR_TILE_UNMARKED);

  // Kept across the watch closing: day 20 drawn marked when it opens.
  OpenOn(23, 6, 2, 4);
  EXPECT_EQ(App()->calendar.cells[19].marked, 1);
  EXPECT_EQ(CellTile(first + 19), (u32)CALENDAR_TILE_MARKED);
  // July shows none of June's marks.
  OpenOn(23, 7, 1, 6);
  for (u32 i = 0; i < App()->calendar.days; i++) EXPECT_EQ(App()->calendar.cells[i].marked, 0) << i;
}

}  // namespace f_calendar_test
