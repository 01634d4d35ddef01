// The multi-battle party list run through the process manager: the six
// panels of two allied parties, the column that slides in on each side, the
// empty look of a short party, parties whose counts no game wrote, and the
// end of the screen after its wipe-out.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit_lz.h"
#include "romfix/romfix.h"
#include "m2_test.h"

#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/text_rnd.h"
#include "m2/vs_multi_list.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"

namespace vs_multi_list_test {

using namespace QZ_NS;
using m2test::gSounds;

constexpr u32 kRowTiles = 32;

class VsMultiList : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    WriteBackground();
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    for (VoskParty *&p : parties_) p = VoskParty_Create(0);
  }
  void TearDown() override {
    for (VoskParty *p : parties_) QJL_HeapFree(p);
    M2Test::TearDown();
  }
  // Archive 99 with its members stored compressed; screen member 16's cell
  // (row r, column c) is r * 32 + c, so each panel look shows where it came from.
  static void WriteBackground() {
    std::vector<romfix::Bytes> m(21);
    std::vector<u16> cells(32 * 32);
    for (u32 i = 0; i < cells.size(); i++) cells[i] = (u16)i;
    m[0] = m[16] = m2kit::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, cells)}));
    const std::string path = "a/0/9/9";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(m)));
  }
  void Fill(u32 party, u32 count, u32 item = 0) {
    VoskParty_Init(parties_[party]);
    for (u32 i = 0; i < count; i++) {
      PartyVsk *c = VoskParty_NewVsk(1, (u16)(10 + i), 1, 0, 0, 0);
      VoskParty_SetParam(c, 6, &item);
      VoskParty_AddVsk(parties_[party], c);
      QJL_HeapFree(c);
    }
  }
  // Runs frames until the state given (or the end) and returns the work.
  VsMultiListWork *RunTo(u32 state, int limit = 1000) {
    for (int i = 0; i < limit && running_; i++) {
      VsMultiListWork *w = Work();
      if (w && w->state == state) return w;
      running_ = QJL_ProcMgrUpdate(mgr_) != 0;
      QJL_WipeMain();
      QJL_VBlankUpdate();
      frames_++;
    }
    return running_ ? Work() : nullptr;
  }
  void Open(u32 side) {
    param_ = {parties_[0], parties_[1], side};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &VS_MULTI_LIST_PROC_FUNCTIONS, &param_);
    running_ = true;
    frames_ = 0;
    gSounds.clear();
  }
  void Close() {
    RunTo(VS_MULTI_LIST_END + 1);
    EXPECT_FALSE(running_);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
  VsMultiListWork *Work() { return mgr_->current ? (VsMultiListWork *)mgr_->current->work : nullptr; }
  static s32 FrameX(VsMultiListWork *w, u32 i) {
    s8 x, y;
    BGWinFrame_GetPos(w->frames, i, &x, &y);
    return x;
  }
  static s32 FrameY(VsMultiListWork *w, u32 i) {
    s8 x, y;
    BGWinFrame_GetPos(w->frames, i, &x, &y);
    return y;
  }
  static s32 ActorX(VsMultiListWork *w, u32 a) {
    s16 x, y;
    ClActor_GetPos(w->actors[a], &x, &y);
    return x;
  }
  // -1 for an actor that was never made.
  static int Visible(VsMultiListWork *w, u32 a) { return w->actors[a] ? (ClActor_IsVisible(w->actors[a]) ? 1 : 0) : -1; }
  VoskParty *parties_[2] = {};
  VsMultiListParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  bool running_ = false;
  int frames_ = 0;
};

TEST_F(VsMultiList, OneColumnSlidesInFromItsSideAndTheScreenEnds) {
  struct Case {
    u32 side;
    s32 firstX, secondX;  // tiles, before the slide
    s32 step;             // of the sliding column
  } cases[] = {{0, 0, 32, -1}, {1, -16, 16, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side);
    Fill(0, 3);
    Fill(1, 3);
    Open(c.side);
    VsMultiListWork *w = RunTo(VS_MULTI_LIST_SLIDE);
    ASSERT_NE(w, nullptr);
    // The wipe-in, then a hold of 128 frames.
    EXPECT_GE(frames_, 128 + 6);
    const u32 sliding = c.side ? 0 : 3;
    for (u32 slot = 0; slot < 6; slot++) {
      const bool first = slot < 3;
      for (u32 f : {slot, slot + 6}) {
        EXPECT_EQ(FrameX(w, f), first ? c.firstX : c.secondX) << "frame " << f;
        EXPECT_EQ(FrameY(w, f), (s32)((slot % 3) * 6 + (first ? 0 : 1))) << "frame " << f;
      }
      // The sliding column's filled panels carry palette 5.
      const bool slides = first == (c.side != 0);
      EXPECT_EQ(BGWinFrame_GetScreen(w->frames, slot)[0] >> 12, slides ? 5 : 0) << "panel " << slot;
    }
    ASSERT_NE(w->actors[0], nullptr);
    ASSERT_NE(w->actors[3], nullptr);
    const s32 iconX = ActorX(w, sliding), stillX = ActorX(w, 3 - sliding);
    EXPECT_EQ(iconX, (s32)(sliding / 3 * 128 + 20) + (c.side ? -128 : 128));
    EXPECT_EQ(stillX, (s32)((3 - sliding) / 3 * 128 + 20));
    EXPECT_TRUE(gSounds.empty());

    w = RunTo(VS_MULTI_LIST_WAIT_FRAMES);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gSounds, (std::vector<u16>{VS_MULTI_LIST_SE_SLIDE, VS_MULTI_LIST_SE_STOP}));
    for (u32 slot = 0; slot < 6; slot++) {
      const bool slides = (slot < 3) == (c.side != 0);
      const s32 before = slot < 3 ? c.firstX : c.secondX;
      EXPECT_EQ(FrameX(w, slot), before + (slides ? 16 * c.step : 0)) << "frame " << slot;
      EXPECT_EQ(FrameX(w, slot + 6), FrameX(w, slot));
    }
    EXPECT_EQ(ActorX(w, sliding), (s32)(sliding / 3 * 128 + 20));
    EXPECT_EQ(ActorX(w, 3 - sliding), stillX);

    // Hold, wipe out, tear down: about five seconds in all.
    Close();
    EXPECT_LT(frames_, 360);
  }
}

TEST_F(VsMultiList, AShortPartyLeavesEmptyPanels) {
  Fill(0, 3, 17);
  Fill(1, 2);
  Open(0);
  VsMultiListWork *w = RunTo(VS_MULTI_LIST_SLIDE);
  ASSERT_NE(w, nullptr);
  for (u32 slot = 0; slot < 6; slot++) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    const bool filled = slot != 5;
    EXPECT_EQ(w->creatures[slot] != nullptr, filled);
    // Filled panels from rows 0-5 of the loaded screen, empty ones from 18-23.
    const u16 *look = BGWinFrame_GetScreen(w->frames, slot);
    EXPECT_EQ(look[1] & 0x3FF, filled ? 1 : 18 * kRowTiles + 1);
    EXPECT_EQ(look[5 * 16 + 15] & 0x3FF, (filled ? 5 : 23) * kRowTiles + 15);
    EXPECT_EQ(Visible(w, slot) == 1, filled);          // icon
    EXPECT_EQ(Visible(w, slot + 6), slot < 3 ? 1 : 0);  // held-item mark
    EXPECT_EQ(Visible(w, slot + 12), 0);
    EXPECT_EQ(Visible(w, slot + 18), filled ? 1 : 0);  // HP bar
  }
  Close();
}

// Parties come from the other machine: a count it claims never reaches
// past the three places the screen shows, nor below none.
TEST_F(VsMultiList, ClaimedCountsAreBounded) {
  struct Case {
    s32 count;
    u32 shown;
  } cases[] = {{-5, 0}, {0, 0}, {2, 2}, {99, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count);
    Fill(0, 3);
    Fill(1, 3);
    parties_[1]->count = c.count;
    Open(1);
    VsMultiListWork *w = RunTo(VS_MULTI_LIST_WAIT_WIPE);
    ASSERT_NE(w, nullptr);
    u32 shown = 0;
    for (u32 slot = 3; slot < 6; slot++) shown += w->creatures[slot] != nullptr;
    EXPECT_EQ(shown, c.shown);
    Close();
  }
}

} // namespace vs_multi_list_test
