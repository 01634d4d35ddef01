// The sentence select: its scroll bar and plate rows, and the process over
// saves of twenty sentences and of none.
#include <filesystem>

#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/qms_data.h"
#include "m2/qms_input.h"
#include "m2/qms_select.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"

namespace qms_select_test {

using namespace QZ_NS;

constexpr int kFrames = 300;  // ample for a fade, a blink and a menu's flash

// The knob's bands: with n = plates - 2 positions over 137 pixels from y 16,
// above the bar is position 0 at y 16 and below it the last at y 152.
TEST(QMSSelectScrollBar, BandsAndKnobPlaces) {
  struct Case {
    u32 y, plates, pos;
  } bands[] = {{0, 20, 0},   {16, 20, 0},  {22, 20, 0},  {23, 20, 1},  {152, 20, 17},
               {159, 20, 17}, {300, 20, 17}, {100, 4, 1},  {83, 4, 0},   {84, 4, 1}, {40, 3, 0}};
  for (const Case &c : bands) EXPECT_EQ(QMSSelect_ScrollPosOfY(c.y, c.plates), c.pos) << c.y << " " << c.plates;
  struct Knob {
    u32 pos, plates, y;
  } knobs[] = {{0, 20, 16}, {17, 20, 152}, {1, 20, 16 + 137 / 18 + 137 / 36}, {8, 20, 16 + 8 * 137 / 18 + 137 / 36}};
  for (const Knob &k : knobs) EXPECT_EQ(QMSSelect_KnobYOfPos(k.pos, k.plates), k.y) << k.pos;
}

// Plate rows: y 8-55 row 0 and so on to row 2; x from 232, y above 8, the
// fourth row's top and rows past the plates are no hit.
TEST(QMSSelectPlates, TouchedRows) {
  struct Case {
    u32 x, y, plates;
    s32 row;
  } cases[] = {{10, 8, 5, 0},  {10, 55, 5, 0},  {10, 56, 5, 1}, {10, 151, 5, 2}, {10, 152, 5, -1},
               {232, 20, 5, -1}, {10, 7, 5, -1}, {10, 110, 2, -1}, {10, 60, 2, 1}, {231, 20, 1, 0}};
  for (const Case &c : cases) EXPECT_EQ(QMSSelect_GetTouchedPlate(c.x, c.y, c.plates), c.row) << c.x << "," << c.y;
}

TEST(QMSSelectPulse, BlendsChannelByChannel) {
  EXPECT_EQ(QMSSelect_BlendColour(0x001F, 0x7C00, 0), 0x001F);
  EXPECT_EQ(QMSSelect_BlendColour(0x001F, 0x7C00, 4096), 0x7C00);
  EXPECT_EQ(QMSSelect_BlendColour(0x0000, 0x7FFF, 2048), 0x3DEF);
}

class QMSSelect : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/4/2", "a/0/8/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::TouchAt(-1, 0);
    m2test::HoldKeys(0);
    GCTX_HIDSetUsingTouch(FALSE);
    words_ = getZuvBlkAddress(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    CreatureGameSystemTest::TearDown();
  }
  void Start() {
    param_ = {GameData_GetSaveControl(GSYS_GetGameData(&sys_)), 0, nullptr};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &QMS_SELECT_PROC_FUNCTIONS, &param_);
  }
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    return on;
  }
  void Press(u32 key, int after = 3) {
    Frame(key);
    for (int n = 0; n < after; n++) Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  bool UntilEnded() {
    for (int n = 0; n < kFrames; n++)
      if (!Frame()) return true;
    return false;
  }
  QMSSelectParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  QMSWordSave *words_ = nullptr;
};

// Twenty stored sentences: twenty plates and no new plate. Down past the
// last stops on plate 19, whose use hands back slot 19 with cancel 0; Up at
// plate 0 stays there.
TEST_F(QMSSelect, TwentySentencesStopAtTheLastAndUseGivesItsSlot) {
  struct Case {
    int downs, ups;
    u32 slot;
  } cases[] = {{0, 2, 0}, {25, 0, 19}, {3, 1, 3}};
  for (const Case &c : cases) {
    QMSWordSave_Init(words_);  // twenty complete sentences of the kit's sentence 0
    Start();
    Frames(60);
    for (int i = 0; i < c.ups; i++) Press(KEY_UP);
    for (int i = 0; i < c.downs; i++) Press(KEY_DOWN);
    Press(KEY_A, 40);  // the blink, then the menu
    Press(KEY_A);      // use
    ASSERT_TRUE(UntilEnded()) << c.slot;
    EXPECT_EQ(param_.cancel, 0u);
    EXPECT_EQ(param_.sentence, QMSWordSave_GetSentence(words_, c.slot)) << c.downs;
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

// No stored sentence: the list is not shown first, the sentence input
// opens at once for slot 0.
TEST_F(QMSSelect, NoSentenceGoesStraightToTheInput) {
  QMSWordSave_Init(words_);
  QMSData empty;
  QMSData_InitWithSentence(&empty, 0, 1);  // a sentence still waiting for its word
  for (u32 i = 0; i < QMS_SAVED_SENTENCES; i++) QMSWordSave_SetSentence(words_, i, &empty);
  Start();
  bool input = false;
  for (int n = 0; n < 20 && !input; n++) {
    Frame();
    input = QJL_HeapStatusCheck(QMSI_HEAP) != 0;
  }
  EXPECT_TRUE(input) << "the sentence input runs";
  EXPECT_EQ(param_.sentence, nullptr);
  EXPECT_TRUE(QMSData_Equals(QMSWordSave_GetSentence(words_, 0), &empty));
}

}  // namespace qms_select_test
