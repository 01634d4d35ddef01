// The save window on the kit's continued game: what each line says and
// where it stands, the index's line gone before the index is enabled, and
// the hours and minutes padded as the window shows them.
#include <string>
#include <vector>

#include "e/coins_card.h"
#include "e/field_save.h"
#include "e/font.h"
#include "e/message_format.h"
#include "e/player_data.h"
#include "e/string_util.h"
#include "e/text_printer.h"
#include "e/voskzuv.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace e_save_stats_window_test {

// One text as it was printed, with end as the pixel just past it, so that right alignment can be
// checked.
struct Printed {
  std::u16string text;
  u32 x, y, end;
};
bool sWatching = false;
std::vector<Printed> sPrinted;

std::u16string Text(const String *s) { return std::u16string(String_cstr(s), String_cstr(s) + String_GetLength(s)); }

} // namespace e_save_stats_window_test

// With the linker's wrap option, calls to the engine's function go to the __wrap_ name, and
// __real_ reaches the function itself. Both names carry the mangled signature, so they have to
// change along with the function's parameters.
extern "C" u8 __real__ZN3vaz27AddTextPrinterParameterizedEPNS_6WindowEjPKNS_6StringEjjjPFhPNS_11TextPrinterEtE(
    Window *, u32, const String *, u32, u32, u32, TextPrinterCallback);
extern "C" u8 __wrap__ZN3vaz27AddTextPrinterParameterizedEPNS_6WindowEjPKNS_6StringEjjjPFhPNS_11TextPrinterEtE(
    Window *window, u32 font, const String *text, u32 x, u32 y, u32 speed, TextPrinterCallback callback) {
  using namespace e_save_stats_window_test;
  // Noted while a test is watching; the call then goes through with its arguments unchanged.
  if (sWatching) sPrinted.push_back({Text(text), x, y, x + FontID_String_GetWidth(font, text, GetFontAttribute(font, 2))});
  return __real__ZN3vaz27AddTextPrinterParameterizedEPNS_6WindowEjPKNS_6StringEjjjPFhPNS_11TextPrinterEtE(
      window, font, text, x, y, speed, callback);
}

namespace e_save_stats_window_test {

constexpr u32 kHeap = 4, kLayer = 3;
constexpr char16_t kBlank = CHAR_BLANK_SET0;
constexpr char16_t Digit(u32 d) { return (char16_t)(ekit::kDigit0Set0 + d); }
constexpr char16_t Letter(u32 n) { return (char16_t)(ekit::kLetterA + n); }

class SaveStatsWindow : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive, ekit::kFontArchive});
  }
  void TearDown() override {
    // Stops the watching even when a test ends early, so that the next one does not collect stray
    // texts.
    sWatching = false;
    ContinuedOnMapA::TearDown();
  }
  PlayTime *Time() { return static_cast<PlayTime *>(Save_PlayerData_GetIGTAddr(fs_->saveData)); }
  std::u16string Slot(SaveStatsPrinter *p, u32 slot) { return Text(p->format->slots[slot].text); }
  // The top window's texts as printed.
  // `owned`: the index's count as a game with that many caught reads it.
  std::vector<Printed> Print(int owned = -1) {
    SaveStatsPrinter *p = Field_SaveStatsPrinter_New(fs_, kHeap, kLayer);
    // Set between New, which fills in the statistics, and Print, which reads them. With -1 the
    // game's own count stands.
    if (owned >= 0) p->stats.indexCount = (u16)owned;
    sPrinted.clear();
    sWatching = true;
    Field_SaveStatsPrinter_Print(p);
    sWatching = false;
    EXPECT_NE(p->window, nullptr);
    // The window is taken down before the printer that holds it is deleted.
    Field_SaveStatsPrinter_RemoveFromScreen(p);
    EXPECT_EQ(p->window, nullptr);
    Field_SaveStatsPrinter_Delete(p);
    return sPrinted;
  }
};

TEST_F(SaveStatsWindow, HoursAndMinutesArePaddedAsTheWindowShowsThem) {
  struct Case {
    u16 hours;
    u8 minutes;
    std::u16string hoursText, minutesText;
  };
  // Hours get one blank in front unless they have three digits, so 5 takes two places and 42 takes
  // three. Minutes are padded with a zero to two digits.
  for (const Case &c : {Case{5, 7, {kBlank, Digit(5)}, {Digit(0), Digit(7)}},
                        Case{42, 0, {kBlank, Digit(4), Digit(2)}, {Digit(0), Digit(0)}},
                        Case{123, 59, {Digit(1), Digit(2), Digit(3)}, {Digit(5), Digit(9)}}}) {
    SCOPED_TRACE(c.hours);
    // The time has to be set first, because New already formats it into slots 4 and 5.
    Time()->hours = c.hours, Time()->minutes = c.minutes;
    SaveStatsPrinter *p = Field_SaveStatsPrinter_New(fs_, kHeap, kLayer);
    EXPECT_EQ(p->width, 13);
    EXPECT_EQ(Slot(p, 4), c.hoursText);
    EXPECT_EQ(Slot(p, 5), c.minutesText);
    Field_SaveStatsPrinter_Delete(p);
  }
}

TEST_F(SaveStatsWindow, TheIndexLineShowsOnlyOnceTheIndexIsEnabledWithNoGap) {
  // The height of one text line, from two of the font's attributes.
  const u32 h = GetFontAttribute(0, 1) + GetFontAttribute(0, 3);
  Voskzuv *index = Save_Voskzuv_Get(fs_->saveData);
  ASSERT_FALSE(Voskzuv_IsEnabled(index)) << "the kit's game has no index yet";
  const std::vector<Printed> without = Print();
  ASSERT_EQ(without.size(), 7u) << "the title and three lines of label and value";
  EXPECT_EQ(without[0].y, 0u);
  const std::u16string labels[] = {{Letter(1)}, {Letter(2)}, {Letter(4)}};
  // Text 0 is the title; after it, labels stand at odd places and their values at the even places
  // that follow.
  for (u32 line = 0; line < 3; line++) {
    EXPECT_EQ(without[1 + 2 * line].text, labels[line]);
    EXPECT_EQ(without[1 + 2 * line].y, h * (line + 1)) << "no gap where the index's line was";
    EXPECT_EQ(without[2 + 2 * line].y, h * (line + 1));
    // 104 is the window's width of 13 tiles at 8 pixels each.
    EXPECT_EQ(without[2 + 2 * line].end, 104u) << "values end at pixel 104";
  }

  Voskzuv_Enable(index);
  EXPECT_EQ(Print().size(), 7u) << "enabled with none caught: no line yet";
  // Twelve caught adds a label and a value, 7 + 2 = 9 texts. The index takes the third line, and
  // the line that stood there moves to the fourth, at 4 * h.
  const std::vector<Printed> with = Print(12);
  ASSERT_EQ(with.size(), 9u);
  EXPECT_EQ(with[5].text, std::u16string{Letter(3)}) << "the index's label third";
  EXPECT_EQ(with[7].y, 4 * h);
}

} // namespace e_save_stats_window_test
