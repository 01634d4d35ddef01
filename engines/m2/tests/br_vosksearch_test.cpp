// The recorder's creature search over the kit's name order: letters with
// nothing seen refuse, a letter opens its list of seen creatures, back
// returns to the letters or ends the search, and a row chooses its species.
#include <gtest/gtest.h>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_res.h"
#include "m2/br_vosksearch.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv.h"
#include "m2/wifibattlematch_util.h"

namespace br_vosksearch_test {

using m2test::M2Test;
using namespace QZ_NS;

class BrVoskSearchPages : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/0/0/2", "a/1/9/5", "a/0/9/7", "a/1/3/7"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();
    hid_ = m2test::QuietInput();
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    res_ = BrRes_Init(0, 1, 0);
    fade_ = BrFade_Init(0);
    ClActUnit *unit = WifiBattleMatchGraphic_GetClActUnit(graphic_);
    cursor_ = BrBallEff_Init(unit, res_, 1, 0);
    touch_ = BrBallEff_Init(unit, res_, 1, 0);
    VoskZuvSave *index = GameData_GetVoskzuv(gd_);
    for (u32 species : {2u, 16u, 17u}) VoskZuv_SetSeenSex(index, species, 0, FALSE);
    ASSERT_TRUE(VoskZuv_IsSeen(index, 2));
    search_ = BrVoskSearch_Init(index, res_, unit, nullptr, fade_, cursor_, touch_, 0);
    BrVoskSearch_StartUp(search_);
  }
  void TearDown() override {
    BrVoskSearch_CleanUp(search_);
    BrVoskSearch_Exit(search_);
    BrBallEff_Exit(touch_);
    BrBallEff_Exit(cursor_);
    BrFade_Exit(fade_);
    BrRes_Exit(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
    BrFade_Main(fade_);  // as the recorder's core and the search screen run them
    BrBallEff_Main(cursor_);
    BrBallEff_Main(touch_);
    BrVoskSearch_Main(search_);
    BrVoskSearch_PrintMain(search_);
  }
  // Frames until the search waits for input on a page (or is done).
  void Settle() {
    for (int i = 0; i < 400; i++) {
      if (search_->state == BR_VOSKSEARCH_PAGE_LETTERS || search_->state == BR_VOSKSEARCH_PAGE_LIST ||
          search_->done)
        return;
      Frame();
    }
  }
  void Touch(int x, int y) {
    Frame(x, y);
    Frame();
    Settle();
  }
  // The middle of letter group g's rectangle.
  static int LetterX(u32 g) { return (int)((g % 5) * 6 + 2) * 8 + 16; }
  static int LetterY(u32 g) { return (g < 5 ? 4 : 10) * 8 + 8; }
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  WifiBattleMatchGraphic *graphic_ = nullptr;
  BrRes *res_ = nullptr;
  BrFade *fade_ = nullptr;
  BrBallEff *cursor_ = nullptr, *touch_ = nullptr;
  BrVoskSearch *search_ = nullptr;
};

TEST_F(BrVoskSearchPages, ALetterOpensItsSeenCreaturesAndARowChoosesOne) {
  // Groups 0 and 5 hold a seen creature; 1 holds none, 6-8 no species at all.
  const u8 seen[BR_VOSKSEARCH_GROUPS] = {1, 0, 0, 0, 0, 1, 0, 0, 0};
  for (u32 g = 0; g < BR_VOSKSEARCH_GROUPS; g++) EXPECT_EQ(search_->seen[g], seen[g]) << g;
  Settle();
  ASSERT_EQ(search_->state, (u32)BR_VOSKSEARCH_PAGE_LETTERS);
  Touch(LetterX(1), LetterY(1));
  EXPECT_EQ(search_->state, (u32)BR_VOSKSEARCH_PAGE_LETTERS) << "a group with nothing seen is refused";
  Touch(LetterX(5), LetterY(5));
  ASSERT_EQ(search_->state, (u32)BR_VOSKSEARCH_PAGE_LIST);
  ASSERT_EQ(search_->foundCount, 2u) << "16 and 17, in name order";
  EXPECT_EQ(search_->found[0], 16);
  EXPECT_EQ(search_->found[1], 17);
  EXPECT_EQ(BrVoskSearch_GetSelect(search_, nullptr), (u32)BR_VOSKSEARCH_RESULT_NONE);
  Touch(60, 16 + 16 + 4);  // the second row
  ASSERT_TRUE(search_->done);
  u32 species = 0;
  EXPECT_EQ(BrVoskSearch_GetSelect(search_, &species), (u32)BR_VOSKSEARCH_RESULT_CHOSEN);
  EXPECT_EQ(species, 17u);
}

TEST_F(BrVoskSearchPages, BackOnTheListReturnsToTheLettersAndOnTheLettersEndsTheSearch) {
  Settle();
  Touch(LetterX(0), LetterY(0));
  ASSERT_EQ(search_->state, (u32)BR_VOSKSEARCH_PAGE_LIST);
  EXPECT_EQ(search_->foundCount, 1u);
  Touch(120, 168);
  ASSERT_EQ(search_->state, (u32)BR_VOSKSEARCH_PAGE_LETTERS);
  EXPECT_EQ(search_->page, 0u);
  EXPECT_FALSE(search_->done);
  EXPECT_NE(search_->letters[0], nullptr);
  Touch(120, 168);
  ASSERT_TRUE(search_->done);
  u32 species = 99;
  EXPECT_EQ(BrVoskSearch_GetSelect(search_, &species), (u32)BR_VOSKSEARCH_RESULT_BACK);
  EXPECT_EQ(species, 99u);
}

}  // namespace br_vosksearch_test
