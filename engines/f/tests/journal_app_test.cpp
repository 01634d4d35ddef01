// The journal screen through the game's own start and loop: continuing the
// kit's game two days after its newest page opens the journal before the
// map; its pages print the records the save holds, turn with A, Right,
// Left and B, stop at a page without a title, and B on page 0 or Start
// closes it into the field.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "rtc/rtc.h"

#include "f/heap.h"
#include "f/journal_app.h"
#include "f/string.h"
#include "f/text_printer.h"

#include "field_road.h"
#include "printed_lines.h"

using namespace QZ_NS;

namespace f_journal_test {
extern bool gJournalDateSet;
extern RTC_Date gJournalDate;
}  // namespace f_journal_test
namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}  // namespace f_storage_box_test

namespace f_journal_app_test {

bool gWatch = false;
std::vector<Line> gLines;

}  // namespace f_journal_app_test

extern "C" {
u8 __real__ZN3kov33Text_AddPrinterWithParamsAndColorEPNS_6WindowEjPKNS_6StringEjjjjPFiPNS_19TextPrinterTemplateEtE(
    Window *, u32, const String *, u32, u32, u32, u32, TextPrinterCallback);
u8 __wrap__ZN3kov33Text_AddPrinterWithParamsAndColorEPNS_6WindowEjPKNS_6StringEjjjjPFiPNS_19TextPrinterTemplateEtE(
    Window *window, u32 font, const String *string, u32 x, u32 y, u32 speed, u32 color, TextPrinterCallback callback) {
  using namespace f_journal_app_test;
  if (gWatch && string) {
    std::string text;
    for (const u16 *c = String_GetData(string); *c != 0xFFFF; c++) text += (char)*c;
    gLines.push_back({window, x, y, text});
  }
  return __real__ZN3kov33Text_AddPrinterWithParamsAndColorEPNS_6WindowEjPKNS_6StringEjjjjPFiPNS_19TextPrinterTemplateEtE(
      window, font, string, x, y, speed, color, callback);
}
}

namespace f_journal_app_test {

class JournalScreen : public ftest::SavedFieldTest {
 protected:
  void SetUp() override {
    SavedFieldTest::SetUp();
    std::filesystem::remove("save.bin");
    std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kJournalSavedGamePath).c_str()), "save.bin");
    UseKitFile(PathOf(80).c_str());
    // Two days after the newest page.
    f_journal_test::gJournalDate = {26, 12, 30, 3};
    f_journal_test::gJournalDateSet = true;
    gLines.clear();
    gWatch = true;
  }
  void TearDown() override {
    gWatch = false;
    f_journal_test::gJournalDateSet = false;
    SavedFieldTest::TearDown();
  }
  static bool Open() { return HeapExp_FndGetTotalFreeSize(HEAP_JOURNAL) != 0; }
  // Starts the continue and runs until the journal takes its input.
  static bool OpenOnContinue() {
    VantorStartUp();
    InitApplication();
    EnqueueApplication(-1, &gFieldSystemContinueTemplate);
    ftest::gFrameHook = [](u32) {};
    u32 f = 0;
    while (!Open() && f++ < 100) MainLoopPass();
    // The fade in.
    for (u32 i = 0; i < 30; i++) MainLoopPass();
    return Open();
  }
  // One frame with `keys` newly pressed.
  static void Tap(u32 keys) {
    Press(keys);
    MainLoopPass();
    Press(0);
  }
  // The lines of one page, in order, as "text@y" of its title and body.
  static std::vector<std::string> Page(const std::vector<Line> &lines) {
    std::vector<std::string> out;
    for (const Line &l : lines) out.push_back(l.text.substr(0, l.text.find(':') + 1) + "@" + std::to_string(l.y));
    return out;
  }
  // Digits as the second digit set prints them (each code's low byte).
  static std::string Digits(std::initializer_list<u32> digits) {
    std::string s;
    for (u32 d : digits) s += (char)(fkit::kDigitCode0 + d);
    return s;
  }
  // The four main layers' priorities.
  static std::vector<u32> Priorities() {
    std::vector<u32> p;
    for (u32 n = 0; n < 4; n++) p.push_back(GXi_Reg16(GX_REG_BG0CNT + 2 * n) & 3);
    return p;
  }
};

TEST_F(JournalScreen, ContinuingTwoDaysLaterShowsThePagesTheSaveHoldsAndClosesIntoTheField) {
  ASSERT_TRUE(OpenOnContinue());
  // Page 0 into set 0: the date and weekday, the place the day began, the
  // arrival and the item (the empty slot ends the locations), the caught
  // creature of variant 2 and gender 1, the trainer, the lost multi battle.
  const std::vector<Line> first = gLines;
  EXPECT_EQ(Page(first), (std::vector<std::string>{"J1:@0", "J3:@0", "J0:@0", "J21:@16", "J34:@32", "J52:@80",
                                                   "J57:@96", "J69:@112"}));
  ASSERT_EQ(first.size(), 8u);
  // The day in the second set of digits.
  EXPECT_EQ(first[0].text, "J1:MONTH11 " + Digits({2, 8}));
  EXPECT_GT(first[1].x, first[0].x + 12);
  EXPECT_EQ(first[4].text.rfind("J34:ITEM5", 0), 0u) << first[4].text;
  // Both partners, the second's eight characters whole.
  EXPECT_EQ(first[7].text, "J69:ALICE BOBBYJOE");
  EXPECT_NE(first[0].window, first[2].window);
  // Left and B do not leave page 0 for a newer one; A turns to page 1 in
  // the other set, with a sound, in the frame after the key and nine fold
  // frames.
  gLines.clear();
  Tap(PAD_KEY_LEFT);
  EXPECT_TRUE(gLines.empty());
  f_storage_box_test::gEffects.clear();
  Tap(PAD_BUTTON_A);
  EXPECT_TRUE(gLines.empty());
  MainLoopPass();
  const std::vector<Line> second = gLines;
  EXPECT_EQ(Page(second), (std::vector<std::string>{"J1:@0", "J2:@0", "J0:@0", "J9:@16", "J53:@80", "J87:@112"}));
  ASSERT_EQ(second.size(), 6u);
  EXPECT_EQ(second[5].text, "J87:" + Digits({3}) + " ");
  EXPECT_NE(second[0].window, first[0].window);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1681});
  for (u32 i = 0; i < 9; i++) MainLoopPass();
  // Set 1 in front once unfolded.
  EXPECT_EQ(Priorities(), (std::vector<u32>{2, 0, 3, 1}));
  // Page 2 has no title: A and Right stay on page 1 (page 3 is never
  // reached).
  gLines.clear();
  for (u32 keys : {PAD_BUTTON_A, PAD_KEY_RIGHT}) {
    Tap(keys);
    for (u32 i = 0; i < 12; i++) MainLoopPass();
  }
  EXPECT_TRUE(gLines.empty());
  // B on page 1 turns back to page 0 (set 0 in front again), B there closes.
  Tap(PAD_BUTTON_B);
  MainLoopPass();
  EXPECT_EQ(Page(gLines), Page(first));
  for (u32 i = 0; i < 9; i++) MainLoopPass();
  EXPECT_EQ(Priorities(), (std::vector<u32>{0, 2, 1, 3}));
  EXPECT_TRUE(Open());
  Tap(PAD_BUTTON_B);
  u32 frames = 0;
  while (Open() && frames++ < 20) MainLoopPass();
  EXPECT_FALSE(Open());
  bool field = false;
  for (u32 f = 0; f < 200 && !field; f++) {
    MainLoopPass();
    field = sFieldSystem && sFieldSystem->runningFieldMap && !sFieldSystem->task;
  }
  EXPECT_TRUE(field);
}

// Start closes from any page; a day after the newest page nothing opens.
TEST_F(JournalScreen, StartClosesFromAnOlderPageAndTheNextDayOpensNothing) {
  ASSERT_TRUE(OpenOnContinue());
  Tap(PAD_KEY_RIGHT);
  for (u32 i = 0; i < 10; i++) MainLoopPass();
  Tap(PAD_BUTTON_START);
  u32 frames = 0;
  while (Open() && frames++ < 20) MainLoopPass();
  EXPECT_FALSE(Open());
  EXPECT_LE(frames, 10u);

  TearDown();
  SetUp();
  f_journal_test::gJournalDate = {26, 12, 29, 2};
  EXPECT_FALSE(OpenOnContinue());
}

}  // namespace f_journal_app_test
