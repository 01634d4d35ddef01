// The forest's catch-return scene run by the process manager over the
// kit's battle graphics and texts (the bag is the battle cases' own, which
// closes at once on the item a case sets): leaving, closing the bag without
// a choice, a thrown ball and the final wait.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "btl_view_log.h"
#include "game_system_fixture.h"
#include "gx/gx_hw.h"
#include "hid_frames.h"
#include "qvssnd/qvssnd_testing.h"
#include "m2/b_bag.h"
#include "m2/bag_save.h"
#include "m2/btlv_effect.h"
#include "m2/brightness.h"
#include "m2/btl_setup.h"
#include "m2/btlv_input.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vosk_voice.h"
#include "m2/voskzuv.h"
#include "m2/vsc.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {
// The battle cases' bag closes at once on this item (b_bag_wraps_test.cpp).
extern u16 gBtlvBagItem;
extern u8 gBtlvBagPocket;
} // namespace QZ_NS

namespace vsc_test {

using namespace QZ_NS;

constexpr int kFrames = 3000;
constexpr u16 kBall = 625;  // a ball of the kit's items

std::string Text(QJL_StrBuf *s) {
  std::string out;
  const u16 *c = QJL_StrBufGetStringPtr(s);
  for (u32 i = 0; i < QJL_StrBufGetCharCount(s); i++) out.push_back(c[i] < 0x80 ? (char)c[i] : '#');
  return out;
}

class CatchReturn : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/8/2", "a/1/5/7", "a/0/9/7", "a/1/6/5", "a/2/2/9", "a/0/1/1",
                          "a/0/0/7", "a/0/4/9", "a/0/0/4", "a/1/9/1", "a/0/6/5", "a/0/6/6", "a/0/0/2", "a/0/2/4",
                          "a/0/2/5", "a/0/9/8", "a/2/2/8", "snd/sound.bin"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    ASSERT_TRUE(qvssndtest::UseRunner());
    PORT_GameLock();
    QJL_SndInit();
    VoskVoice_Init(0, getResIDFunc, getWaveInfoFunc);
    m2test::QuietInput();
    GCTX_HIDSetUsingTouch(TRUE);
    gd_ = GSYS_GetGameData(&sys_);
    creature_ = VoskParty_NewVsk(1, 5, 1, 0, 0, 0);
    bag_ = GameData_GetBag(gd_);
    BagSave_AddItem(bag_, kBall, 3);
    work_ = VscWork_Create(gd_, creature_, &status_, GetGameDataPlayerInfo(gd_), bag_,
                           getTrainerDataBlkAddress(GameData_GetSaveControl(gd_)), GameData_GetVoskzuv(gd_), 0);
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &VSC_PROC_FUNCTIONS, work_);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    QJL_HeapFree(work_);
    QJL_HeapFree(creature_);
    m2test::QuietInput();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    CreatureGameSystemTest::TearDown();
  }
  // One frame of the game: keys held or the finger down (x >= 0).
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_VBlankUpdate();
    QJL_FadeUpdate();  // the game loop's fade and brightness steps
    BrightnessController_Update();
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    GCTX_HIDUpdate();
    if (!running) {
      QJL_ProcMgrFree(mgr_);
      mgr_ = nullptr;
    }
    return running;
  }
  VscMain *Main() {
    QJL_Proc *p = mgr_ ? mgr_->current : nullptr;
    return p && p->state == PROC_STATE_MAIN ? ((VscProcWork *)p->work)->main : nullptr;
  }
  template <class F>
  bool Until(F done, int limit = kFrames) {
    for (int f = 0; f < limit && mgr_; f++) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Frames until the question's buttons take a touch, then one on the
  // button (0 the bag, 1 leaving).
  bool Choose(u32 button) {
    if (!Until([&] {
          VscMain *m = Main();
          return m && m->proc == VscMain_ProcAsk && m->seq == 2 && !BtlvInput_IsBusy(m->input);
        }))
      return false;
    Frame(0, button ? 192 : 64, 96);
    return true;
  }
  bool Finish() {
    for (int f = 0; f < kFrames && mgr_; f++) Frame();
    return mgr_ == nullptr;
  }
  u32 Balls() { return BagSave_GetItemCountByID(bag_, kBall); }

  GameData *gd_ = nullptr;
  PartyVsk *creature_ = nullptr;
  BagSaveData *bag_ = nullptr;
  BtlFieldStatus status_{};
  VscWork *work_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
};

TEST_F(CatchReturn, LeavingShowsTheQuestionThenTheLeaveTextAndEndsWithTwo) {
  ASSERT_TRUE(Until([&] { return Main() && Main()->proc == VscMain_ProcAsk && Main()->seq == 2; }));
  EXPECT_EQ(Text(Main()->msg->text).substr(0, 2), "V3") << "the question, drawn at once";
  EXPECT_TRUE(Main()->msg->drawnAtOnce);
  EXPECT_EQ(VscWork_IsCaught(work_), VSC_RUNNING);
  ASSERT_TRUE(Choose(1));
  ASSERT_TRUE(Until([&] { return Main() && Main()->proc == VscMain_ProcLeave && Main()->seq == 1; }));
  EXPECT_EQ(Text(Main()->msg->text).substr(0, 2), "V4");
  ASSERT_TRUE(Finish());
  EXPECT_EQ(VscWork_IsCaught(work_), VSC_LEFT);
  EXPECT_EQ(Balls(), 3u);
}

TEST_F(CatchReturn, ClosingTheBagWithoutAChoiceAsksAgainAndKeepsTheBalls) {
  ASSERT_TRUE(Choose(0));
  ASSERT_TRUE(Until([&] { return Main() && Main()->proc == VscMain_ProcBag && Main()->seq == 2; }));
  EXPECT_TRUE(Main()->bagOpened);
  ASSERT_TRUE(Until([&] { return Main() && Main()->proc == VscMain_ProcAsk; }));
  EXPECT_EQ(Balls(), 3u) << "nothing was taken";
  EXPECT_EQ(Main()->bagParam.selectedItem, 0u);
  ASSERT_TRUE(Choose(1));
  ASSERT_TRUE(Finish());
  EXPECT_EQ(VscWork_IsCaught(work_), VSC_LEFT);
}

// A ball taken from the bag is thrown; the joined message's end starts the
// fanfare once however often the step is polled; then the final wait, cut
// short by A, or 80 frames long without input; the creature keeps the
// ball's id.
TEST_F(CatchReturn, AThrownBallLetsTheCreatureJoinAfterTheFinalWait) {
  struct Case {
    bool pressA;
  } cases[] = {{false}, {true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pressA ? "A pressed" : "no input");
    if (c.pressA) {
      TearDown();
      SetUp();
    }
    gBtlvBagItem = kBall;
    gBtlvBagPocket = BBAG_BALL_POCKET;
    ASSERT_TRUE(Choose(0));
    ASSERT_TRUE(Until([&] { return Main() && Main()->proc == VscMain_ProcBag && Main()->seq >= 4; }));
    EXPECT_EQ(Main()->bagParam.selectedItem, kBall);
    EXPECT_EQ(Balls(), 2u) << "one ball thrown";
    m2test::View().on = true;
    m2test::View().seen.clear();
    ASSERT_TRUE(Until([&] { return Main() && Main()->seq == 10; }));
    m2test::View().on = false;
    const std::vector<std::string> music = {"bgm 1304", "bgm 1148"};
    EXPECT_EQ(m2test::View().seen, music) << "the fanfare once, then the scene's music";
    int waited = 0;
    if (c.pressA) Frame(KEY_A);
    while (Main() && Main()->seq == 10 && waited < 200) {
      Frame();
      waited++;
    }
    EXPECT_EQ(waited, c.pressA ? 0 : (int)VSC_FINAL_WAIT) << "frames of the wait";
    ASSERT_TRUE(Finish());
    EXPECT_EQ(VscWork_IsCaught(work_), VSC_JOINED);
    EXPECT_EQ(VoskParty_GetParam(creature_, VSC_BALL_PARAM, nullptr), QVL_ItemGetVrensBallID(kBall));
  }
}

// The window's blend: hiding takes six steps from (31, 7) to (0, 16) and a
// seventh that lands exactly; showing waits one update first; a start from
// the wrong state is ignored.
class CatchReturnFade : public m2test::M2Test {
 protected:
  static u16 Alpha() { return GXi_Reg16(GX_REG_BLDALPHA); }
  // Updates until done; how many answered not done.
  static int Run(VscMsgFade *f) {
    int n = 0;
    while (!VscMsgFade_Update(f) && n < 100) n++;
    return n;
  }
};

TEST_F(CatchReturnFade, HidingAndShowingStepToTheirExactWeights) {
  VscMsgFade f;
  VscMsgFade_Init(&f, nullptr);
  EXPECT_EQ(Alpha(), 31 | 7 << 8) << "shown at creation";
  EXPECT_TRUE(VscMsgFade_Update(&f));
  VscMsgFade_StartIn(&f, 0);
  EXPECT_EQ(f.fadeState, VSC_FADE_SHOWN) << "already shown";
  VscMsgFade_StartOut(&f);
  ASSERT_FALSE(VscMsgFade_Update(&f));
  EXPECT_EQ(Alpha(), (31 * 4096 - 21162) >> 12 | (7 * 4096 + 6144) >> 12 << 8) << "the first step";
  EXPECT_EQ(Run(&f), 6);
  EXPECT_EQ(Alpha(), 0 | 16 << 8);
  EXPECT_EQ(f.fadeState, VSC_FADE_HIDDEN);
  VscMsgFade_StartOut(&f);
  EXPECT_EQ(f.fadeState, VSC_FADE_HIDDEN) << "already hidden";
  VscMsgFade_StartIn(&f, 1);
  const u16 before = Alpha();
  EXPECT_FALSE(VscMsgFade_Update(&f));
  EXPECT_EQ(Alpha(), before) << "the start's update leaves the blend";
  EXPECT_EQ(Run(&f), 7);
  EXPECT_EQ(Alpha(), 31 | 7 << 8);
  EXPECT_EQ(f.fadeState, VSC_FADE_SHOWN);
}

} // namespace vsc_test
