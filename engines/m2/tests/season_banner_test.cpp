// The season banner's timeline in both forms: the seasons shown in turn,
// the phase lengths, the A button cutting only field stays, the completion
// callback and the field's overdraw flag; and the scoreboard's cycling
// palettes reaching palette memory at V-blank.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2_text.h"
#include "hid_frames.h"
#include "g3d_resfix.h"
#include "m2/bg_sys.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/season_banner.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

int gCallbacks;
void CountCallback(void *) { gCallbacks++; }

struct Timeline {
  std::vector<u32> seasons;          // the season on screen each time a new one is loaded
  std::vector<u32> phaseFrames[6];   // frames spent in each phase, per visit
  std::vector<bool> overdraw;        // the field's flag each frame
  u32 total = 0;
};

class SeasonBanner : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, 0x8000);
    m2test::TextLayerZero();
    hid_ = m2test::QuietInput();
    standInField_.heapId = 0;
    gCallbacks = 0;
  }
  // Runs the banner to its end; A is pressed in the frames listed.
  Timeline Run(GameEvent *event, std::vector<u32> pressA = {}) {
    Timeline t;
    SeasonBannerWork *w = (SeasonBannerWork *)GameEvent_GetData(event);
    int seq = 0, last = -1;
    u32 shown = w->shownSeason;
    for (u32 frame = 0; frame < 2000; frame++) {
      hid_->keypad->pressed = 0;
      for (u32 f : pressA)
        if (f == frame) hid_->keypad->pressed = KEY_A;
      if (seq != last) {
        t.phaseFrames[seq].push_back(0);
        last = seq;
      }
      t.phaseFrames[seq].back()++;
      const BOOL done = EventSeasonBanner_Callback(event, &seq, w);
      t.overdraw.push_back(Field_GetSeasonBannerOverdrawFlag(&standInField_) != 0);
      t.total++;
      if (w->shownSeason != shown) t.seasons.push_back(shown = w->shownSeason);
      if (done) break;
    }
    return t;
  }
  QJL_HID *hid_ = nullptr;
  GameSystem sys_{};
};

TEST_F(SeasonBanner, StandaloneShowsOneSeasonWithFixedPhasesThatCannotBeSkipped) {
  GameEvent *e = EventSeasonBanner_CreateStandalone(&sys_, 2, 2);
  std::vector<u32> all;
  for (u32 f = 0; f < 300; f++) all.push_back(f);
  const Timeline t = Run(e, all);
  EXPECT_EQ(t.seasons, std::vector<u32>({2}));
  EXPECT_EQ(t.phaseFrames[BANNER_FADE_IN], std::vector<u32>({31}));
  EXPECT_EQ(t.phaseFrames[BANNER_STAY], std::vector<u32>({121}));
  EXPECT_EQ(t.phaseFrames[BANNER_FADE_OUT], std::vector<u32>({61}));
  EXPECT_EQ(t.phaseFrames[BANNER_END], std::vector<u32>({1}));
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_FALSE(QJL_BGSysGetEnabledBGsA() & PLANE_BG3);  // layer 3 given back
}

TEST_F(SeasonBanner, FieldFormShowsEverySeasonInTurnAndTheACutsOnlyStays) {
  // From season 0 to 1: banners 0 then 1; the field's flag while they run.
  const Timeline plain = Run(EventSeasonBanner_CreateFieldTransition(&sys_, &standInField_, 0, 1));
  EXPECT_EQ(plain.seasons, std::vector<u32>({0, 1}));
  EXPECT_EQ(plain.phaseFrames[BANNER_FADE_IN], std::vector<u32>({11, 11}));
  EXPECT_EQ(plain.phaseFrames[BANNER_STAY], std::vector<u32>({31, 61}));
  EXPECT_EQ(plain.phaseFrames[BANNER_FADE_OUT], std::vector<u32>({11, 21}));
  EXPECT_TRUE(plain.overdraw[0]);
  EXPECT_TRUE(plain.overdraw[plain.total - 2]);
  EXPECT_FALSE(plain.overdraw.back());  // cleared at the end

  // Wrapping from 3 to 1 through 0; A in the first fade-in sets the flag,
  // so the stays of both seasons end at once.
  const Timeline wrapped = Run(EventSeasonBanner_CreateFieldTransition(&sys_, &standInField_, 3, 1), {5});
  EXPECT_EQ(wrapped.seasons, std::vector<u32>({3, 0, 1}));
  EXPECT_EQ(wrapped.phaseFrames[BANNER_STAY], std::vector<u32>({1, 1, 1}));
  EXPECT_EQ(wrapped.phaseFrames[BANNER_FADE_IN], std::vector<u32>({11, 11, 11}));  // fades keep their length

  // A single banner (game start): A pressed inside the stay shortens it.
  const Timeline once = Run(EventSeasonBanner_CreateFieldTransition(&sys_, &standInField_, 2, 2), {30});
  EXPECT_EQ(once.seasons, std::vector<u32>({2}));
  EXPECT_EQ(once.phaseFrames[BANNER_STAY], std::vector<u32>({30 - 13 + 1}));
}

TEST_F(SeasonBanner, TheCompletionCallbackRunsOnceWhenTheLastFadeOutStarts) {
  u32 seen = 99;
  GameEvent *e = EventSeasonBanner_CreateFieldTransitionEx(&sys_, &standInField_, 1, 3, CountCallback, &seen);
  SeasonBannerWork *w = (SeasonBannerWork *)GameEvent_GetData(e);
  int seq = 0;
  u32 frames = 0;
  while (!EventSeasonBanner_Callback(e, &seq, w) && frames < 2000) {
    frames++;
    if (gCallbacks == 1 && seen != 100) {
      EXPECT_EQ(seq, (int)BANNER_FADE_OUT);
      EXPECT_EQ(w->shownSeason, 3);
      EXPECT_EQ(w->frame, 0u);
      seen = 100;
    }
  }
  EXPECT_EQ(gCallbacks, 1);
}

TEST_F(SeasonBanner, TheScoreboardCyclesFourPalettesAtVBlank) {
  GX_SetBankForTexPltt(GX_VRAM_F);
  g3dfix::TexData d;
  d.images.assign(0x100, 0);
  d.palettes.assign(32, 0);
  d.paletteNames = {{"board", 2, 0}};
  g3dfix::Bytes file = g3dfix::Btx0({{"text", 0 | 2u << 20 | 1u << 23, 0}}, d);
  QJL_G3DRes *res = (QJL_G3DRes *)QJL_HeapAlloc(0, QJL_G3DResGetAllocSize(), TRUE);
  QJL_G3DResSetup(res, file.data());
  QJL_G3DResGetTexData(res)->plttKey = 0x10;  // palette memory 0x80
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 0, 0);
  QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(msg, 0);
  QJL_FrameWork work{};
  QJL_FrameWork *frame = &work;
  VBlankTasks(frame);
  sWork = frame;

  ElScoreboard *board = ElScoreboard_Create(res, "text", "board", text, 0, 0, 0);
  ASSERT_EQ(board->plttSlot, 2);
  EXPECT_EQ(board->plttAddr, 0x80u);
  const u8 *at = s_HW_LCDC_VRAM + 0x90000 + 0x80 + 2 * 8;
  // Counter 1-7: entry 0; 8-15: entry 1; ...; 32 wraps to 0.
  const u32 counters[] = {1, 8, 16, 24, 32};
  const u32 entries[] = {0, 1, 2, 3, 0};
  for (u32 i = 0; i < 5; i++) {
    while (board->frame + 1 < counters[i]) board->frame++;
    ElScoreboard_Update(board);
    QJL_TCBMgrUpdate(frame->vblank);
    EXPECT_EQ(std::memcmp(at, sScoreboardPalettes[entries[i]], 8), 0) << counters[i];
  }
  // A board whose palette is not there has no slot and uploads nothing.
  ElScoreboard *none = ElScoreboard_Create(res, "text", "other", text, 0, 0, 0);
  EXPECT_EQ(none->plttSlot, -1);
  EXPECT_EQ(none->widthIdx, 6);
  ElScoreboard_Update(none);
  EXPECT_EQ(none->task, nullptr);
  ElScoreboard_Update(board);
  ElScoreboard_Free(board);  // its waiting copy goes with it
  QJL_TCBMgrUpdate(frame->vblank);
  ElScoreboard_Free(none);
  QJL_StrBufFree(text);
  QJL_MsgDataFree(msg);
  QJL_HeapFree(res);
  sWork = nullptr;
}

} // namespace
