// The save report panel on the kit zone's lower screen: its bar follows
// the bytes a real save writes, one segment at most every 8 V-blanks; a
// save of no changed bytes fills it on the clock alone, a stalled one jumps
// to full; its texts are shown only once printed.
#include <vector>

#include "m2_text.h"
#include "subscreen_field_fixture.h"

#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/field_proc_link.h"
#include "m2/field_save.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/report.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"

using namespace QZ_NS;

namespace {

class ReportPanel : public m2test::SubscreenFieldTest {
 protected:
  void SetUp() override {
    SubscreenFieldTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    UseKitArchive("a/1/9/3");
    UseKitArchive("a/0/0/7");
    ASSERT_TRUE(m2test::WriteWaitIconArchive());
    gd_ = GSYS_GetGameData(&sys_);
    const u16 name[] = {0x131, 0x132, QJL_StrBufGetTerminator()};
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
  }
  ReportWork *Panel() const {
    return FieldSubscreen_GetScreenID(sub_) == SUBSCREEN_MODE_REPORT ? (ReportWork *)sub_->work : nullptr;
  }
  // The panel shown at once, then frames until it reads ready.
  ReportWork *Show() {
    FieldSubscreen_ChangeImm(sub_, SUBSCREEN_MODE_REPORT);
    ReportWork *w = Panel();
    if (!w) return nullptr;
    for (int i = 0; i < 60 && !Report_IsReady(w); i++) Tick();
    return Report_IsReady(w) ? w : nullptr;
  }
  static bool Blank(const ReportWork *w, u32 window) {
    const QJL_Bitmap *b = BmpWin_GetBitmap(w->windows[window].window);
    const u32 n = (u32)b->width * b->height / 2;
    for (u32 i = 0; i < n; i++)
      if (b->pixels[i]) return false;
    return true;
  }
  static u32 SegmentsAtSequence1(const ReportWork *w) {
    u32 n = 0;
    for (u32 k = 0; k < REPORT_SEGMENTS; k++)
      if (const ClActor *s = w->sprites[REPORT_ICONS + k]) n += ClActor_IsVisible(s) && ClActor_GetSequence(s) == 1;
    return n;
  }
  GameData *gd_ = nullptr;
};

// The report save event through the field, asked and answered, with the
// panel on the lower screen: every V-blank the bar shows no segment whose
// threshold the bytes written have not reached, gains one at most every 8
// V-blanks, and the event waits until all ten are shown.
TEST_F(ReportPanel, ASavesSegmentsFollowTheBytesWritten) {
  s32 result = -1;
  GameEvent *ev = EventSave_Create(&sys_, field_, kFieldHeap, nullptr, SUBSCREEN_MENU, &result);
  struct Sample {
    u32 shown, written;
    int seq;
  };
  std::vector<Sample> samples;
  ReportWork *w = nullptr;
  bool done = false;
  for (int frame = 0; frame < 3000 && !done; frame++) {
    const int seq = ev->seq;
    Tick(seq == 4 && frame % 2 ? (u32)KEY_A : 0u);
    if (ReportWork *p = Panel()) w = p;
    if (w && seq >= 9 && seq <= 10)
      samples.push_back({w->segmentsShown, SaveControl_GetBytesWritten(SaveControlWork), seq});
    done = StepEvent(ev);
  }
  GameEvent_Free(ev);
  ASSERT_TRUE(done);
  EXPECT_EQ(result, 1);
  ASSERT_NE(w, nullptr);
  ASSERT_GT(w->changedBytes, 0u) << "a new game's first save changes every block";
  EXPECT_EQ(w->thresholdStep, w->changedBytes * 512 / 10);
  ASSERT_FALSE(samples.empty());

  u32 last = 0, lastAt = 0, firstWritten = 0;
  for (u32 i = 0; i < samples.size(); i++) {
    const Sample &s = samples[i];
    EXPECT_LE((u64)s.shown * w->thresholdStep, (u64)s.written * 256) << "V-blank " << i;
    if (s.shown != last) {
      EXPECT_EQ(s.shown, last + 1) << "V-blank " << i;
      if (last) {
        EXPECT_GE(i - lastAt, 8u) << "V-blank " << i;
      }
      if (!firstWritten) firstWritten = s.written;
      last = s.shown, lastAt = i;
    }
  }
  EXPECT_EQ(last, 10u);
  EXPECT_GT(firstWritten, 0u) << "the first segment waits for bytes";
  EXPECT_EQ(samples.back().seq, 10) << "the event left only with the bar full";
  EXPECT_LT(samples.size(), (size_t)REPORT_STALL_FRAMES) << "filled by the bytes, not by a stall";
}

// Straight after a save nothing differs from the card: the step is 0 and
// every threshold holds at once, so the clock alone fills the bar.
TEST_F(ReportPanel, ASaveOfNoChangedBytesShowsASegmentEvery8VBlanks) {
  GameData_StartSave(gd_);
  for (int i = 0; i < 20000; i++) {
    const u32 r = GameData_UpdateSave(gd_);
    if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) break;
  }
  ReportWork *w = Show();
  ASSERT_NE(w, nullptr);
  Report_InitSave(w);
  ASSERT_EQ(w->changedBytes, 0u);
  EXPECT_EQ(w->thresholdStep, 0u);
  EXPECT_FALSE(Report_IsLargeSave(w));
  Report_StartBar(w);
  for (u32 v = 1; v <= 80; v++) {
    QJL_VBlankUpdate();
    EXPECT_EQ(w->segmentsShown, v / 8) << "V-blank " << v;
  }
  EXPECT_EQ(SegmentsAtSequence1(w), 10u);
  EXPECT_TRUE(Report_IsBarFull(w));
  EXPECT_EQ(w->barRunning, 0u);
}

// The bar runs but the save writes nothing: after 1200 V-blanks without a
// segment it jumps to full; a stopped bar stays where it is.
TEST_F(ReportPanel, AStalledBarJumpsToFullAfter1200VBlanksAndAStoppedOneStays) {
  ReportWork *w = Show();
  ASSERT_NE(w, nullptr);
  Report_InitSave(w);
  ASSERT_GT(w->changedBytes, 0u);
  EXPECT_TRUE(Report_IsLargeSave(w)) << "every block of a new game differs";
  ASSERT_EQ(SaveControl_GetBytesWritten(SaveControlWork), 0u);
  Report_StartBar(w);
  for (u32 v = 1; v < REPORT_STALL_FRAMES; v++) QJL_VBlankUpdate();
  EXPECT_EQ(w->segmentsShown, 0u);
  EXPECT_FALSE(Report_IsBarFull(w));
  QJL_VBlankUpdate();
  EXPECT_EQ(w->segmentsShown, 10u);
  EXPECT_EQ(SegmentsAtSequence1(w), 10u);
  EXPECT_TRUE(Report_IsBarFull(w));

  Report_InitSave(w);
  Report_StartBar(w);
  Report_StopBar(w);
  for (u32 v = 0; v < REPORT_STALL_FRAMES + 10; v++) QJL_VBlankUpdate();
  EXPECT_EQ(w->segmentsShown, 0u) << "a stopped bar neither fills nor stalls to full";
}

// The panel is ready only once every text is printed and its layers are
// on; the creatures-seen line waits for the index's flag and the last-save
// line for a save.
TEST_F(ReportPanel, TheTextsShowOncePrintedAndTheSeenLineFollowsTheIndexFlag) {
  for (bool index : {false, true}) {
    SCOPED_TRACE(index);
    EventWork *ev = GameData_GetEventWork(gd_);
    if (index) EventWork_FlagSet(ev, 2402);
    else EventWork_FlagReset(ev, 2402);
    FieldSubscreen_ChangeImm(sub_, SUBSCREEN_MENU);
    FieldSubscreen_ChangeImm(sub_, SUBSCREEN_MODE_REPORT);
    ReportWork *w = Panel();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Report_IsReady(w)) << "nothing is printed yet";
    for (int i = 0; i < 60 && !Report_IsReady(w); i++) Tick();
    ASSERT_TRUE(Report_IsReady(w));
    for (const ReportWindow &pw : w->windows) ASSERT_NE(pw.window, nullptr);
    EXPECT_FALSE(Blank(w, 0)) << "the player's name";
    EXPECT_FALSE(Blank(w, 4)) << "the badges";
    EXPECT_EQ(Blank(w, 5), !index) << "the creatures seen";
    EXPECT_TRUE(Blank(w, 7)) << "no save yet";
    for (u32 i = 0; i < REPORT_ICONS; i++)
      if (w->sprites[i]) {
        EXPECT_TRUE(ClActor_IsVisible(w->sprites[i]));
      }
  }
}

// The plain save with the panel showing: a write that fails stops the bar,
// and the save ends with answer 0 rather than waiting for a bar that never
// fills.
TEST_F(ReportPanel, AFailedPlainSaveEndsWithoutAFullBar) {
  ReportWork *w = Show();
  ASSERT_NE(w, nullptr);
  u16 answer = 0xAAAA;
  GameEvent *ev = EventSaveData_Create(&sys_, &answer);
  m2test::gCardResult = 1;
  bool done = false;
  for (int i = 0; i < 20000 && !done; i++) {
    QJL_VBlankUpdate();
    done = ev->callback(ev, &ev->seq, ev->work);
  }
  m2test::gCardResult = 0;
  GameEvent_Free(ev);
  EXPECT_TRUE(done);
  EXPECT_EQ(answer, 0);
  EXPECT_LT(w->segmentsShown, 10u);
  EXPECT_EQ(w->barRunning, 0u);
}

} // namespace
