// The battle trial certificate opened by the facility's results event: the
// creatures' icons by the record's layout and the rank icons by its score,
// nothing for an empty record, and a key that closes it once it is shown.
#include <cstring>
#include <filesystem>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "gx/gx_hw.h"

#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/quirrow.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/traded_save.h"
#include "m2/wipe.h"

namespace qrh_award_test {

using namespace QZ_NS;

class TrialCertificate : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/1/9/8", "a/2/8/7", "a/0/0/7", "a/0/0/3", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_FadeCreate(GAMESYS_HEAP);
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    CreatureGameSystemTest::TearDown();
  }
  // Record `which` (0 or 1) of the facility's save block.
  void Record(u32 which, u8 valid, u8 isDouble, u16 score) {
    u8 *block = (u8 *)QuirrowSave_Get(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
    u8 *r = block + 20 * which;
    std::memset(r, 0, 20);
    r[0] = valid;
    r[1] = isDouble;
    r[2] = (u8)score;
    r[3] = (u8)(score >> 8);
    for (u32 n = 0; n < 4; n++) r[4 + 4 * n] = (u8)(1 + n);  // species 1-4
  }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
  }
  // The sprites the main screen shows: icons and rank icons, one object each.
  int Sprites() {
    int n = 0;
    for (u32 i = 0; i < 128; i++) {
      // An unused entry holds 192 in its first word: below the screen.
      const u32 word = (u32)s_HW_OAM[8 * i] | s_HW_OAM[8 * i + 1] << 8 | s_HW_OAM[8 * i + 2] << 16 |
                       (u32)s_HW_OAM[8 * i + 3] << 24;
      if (word != 192) n++;
    }
    return n;
  }
  // Opens the certificate, counts its sprites once shown and closes it with A.
  int Show(u32 selector) {
    GSYS_SetNowEvent(&sys_, CallQuirrowResults(&sys_, selector, 0));
    for (int i = 0; i < 60; i++) Frame();
    const int shown = Sprites();
    EXPECT_TRUE(GSYS_CheckNowEvent(&sys_)) << "it waits for a key";
    Frame(KEY_A);
    for (int i = 0; i < 60 && GSYS_CheckNowEvent(&sys_); i++) Frame();
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "A closes it";
    return shown;
  }
};

// Three or four icons by the double flag, one rank icon more than the rank
// index (rank i shows i + 1): 999 is rank 0, 1000 rank 1, 6000 and past
// 9999 rank 6. The selector picks the second record.
TEST_F(TrialCertificate, IconsFollowTheLayoutAndRankIconsTheScore) {
  struct Case {
    u32 selector;
    u8 isDouble;
    u16 score;
    int sprites;
  } cases[] = {{0, 0, 999, 3 + 1}, {0, 0, 1000, 3 + 2}, {1, 1, 6000, 4 + 7}, {1, 0, 10000, 3 + 7}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.score);
    Record(0, 0, 0, 0);
    Record(1, 0, 0, 0);
    Record(c.selector, 1, c.isDouble, c.score);
    EXPECT_EQ(Show(c.selector), c.sprites);
  }
}

// An empty record shows only the background, and still closes on a key.
TEST_F(TrialCertificate, AnEmptyRecordShowsNothingButStillCloses) {
  Record(0, 0, 1, 5000);
  EXPECT_EQ(Show(0), 0);
}

}  // namespace qrh_award_test
