// The companion world's account screen: the game sync ID's characters, the
// error messages by code, the show mode run offline from the game sync
// settings to the reset, and the first question declined with no request.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/game_data.h"
#include "m2/game_sync_settings.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vswacc.h"
#include "m2/wipe.h"

namespace vswacc_test {

using namespace QZ_NS;

// The character of each five-bit group, least significant first.
std::string Id(const u16 *codes) {
  std::string s;
  for (u32 i = 0; i < VSWACC_ID_CHARS; i++) s += (char)codes[5 * i];
  return s;
}

std::string IdOf(u64 v) {
  std::string s;
  for (u32 i = 0; i < VSWACC_ID_CHARS; i++) s += (char)sVswAccIdChars[(v >> (5 * i)) & 31];
  return s;
}

class VswAccId : public m2test::GameSystemTest {};

TEST_F(VswAccId, TenCharactersFromTheIdAndItsChecksumEachWithItsTag) {
  for (u32 id : {0u, 1u, 0x12345678u, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    u16 codes[5 * VSWACC_ID_CHARS];
    VswAcc_MakeJorvixId(id, codes);
    const u64 k = getCRC16(&id, sizeof id);
    EXPECT_EQ(Id(codes), IdOf((u64)(s64)(s32)id + (k << 32)));
    for (u32 i = 0; i < VSWACC_ID_CHARS; i++) {
      EXPECT_EQ(codes[5 * i + 1], 0xF000);
      EXPECT_EQ(codes[5 * i + 2], 0xBD04);
      EXPECT_EQ(codes[5 * i + 3], 1);
    }
    // The low six characters are the id's own bits.
    EXPECT_EQ(Id(codes).substr(0, 6), IdOf(id).substr(0, 6));
    // A top bit set carries its sign into the upper characters.
    if (id & 0x80000000u) EXPECT_NE(Id(codes), IdOf((u64)id + (k << 32)));
    else EXPECT_EQ(Id(codes), IdOf((u64)id + (k << 32)));
  }
}

TEST_F(VswAccId, ErrorCodesPickTheirMessages) {
  const struct {
    u32 code, message;
  } cases[] = {{0xFFF1, 22}, {0xFFF2, 23}, {0xFFF3, 20}, {1, 12}, {3, 14}, {10, 21},
               {11, 20},     {2, 20},      {0, 20},      {0xFFFFFFFF, 20}};
  for (const auto &c : cases) EXPECT_EQ(VswAcc_ErrorMessage(c.code), c.message) << c.code;
}

class VswAcc : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/0/1/6", "a/0/1/7", "a/0/1/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  void Frame() {
    GCTX_HIDUpdate();
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  template <class F> int Until(F ok, int most = 600) {
    int n = 0;
    for (; !ok() && n < most && !done_; n++) Frame();
    return n;
  }
  VswAccWork *Work() { return proc_ && !done_ ? (VswAccWork *)proc_->work : nullptr; }
  void Press(u32 keys) {
    m2test::HoldKeys(keys);
    Frame();
    m2test::HoldKeys(0);
    Frame();
  }
  void Start(u32 mode) {
    param_ = {GSYS_GetGameData(&sys_), nullptr, GAMESYS_HEAP, mode, 7};
    proc_ = QJL_ProcCreate(0, &VSWACC_PROC_FUNCTIONS, &param_, GAMESYS_HEAP);
  }
  void TearDown() override {
    if (proc_) {
      for (int i = 0; i < 600 && !done_; i++) Press(KEY_B);
      QJL_ProcFree(proc_);
    }
    GameSystemTest::TearDown();
  }
  VswAccParam param_{};
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
};

// The show mode needs no network: the ID of the player's profile id with
// message 7; a key clears it and the screen fades out and ends.
TEST_F(VswAcc, TheShowModeShowsTheIdAndEndsOnAKey) {
  setIDAsUInt(GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), 0x1234);
  PlayerInfo_InitProfileId(GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), 0x80000123);
  Start(VSWACC_MODE_SHOW_ID);
  Until([&] { return Work() && Work()->state == VswAcc_StateIdOnlyWait && QJL_WipeIsFinished(); });
  ASSERT_NE(Work(), nullptr);
  ASSERT_EQ(Work()->state, VswAcc_StateIdOnlyWait);
  EXPECT_EQ(param_.result, 0u);
  EXPECT_EQ(Work()->http, nullptr);
  u16 codes[5 * VSWACC_ID_CHARS];
  VswAcc_MakeJorvixId(0x80000123, codes);
  const u16 *shown = QJL_StrBufGetStringPtr(Work()->message->text);
  EXPECT_EQ(0, std::memcmp(shown, codes, sizeof codes)) << "the ID window's text";
  EXPECT_NE(Work()->message->idWin, nullptr);
  Press(KEY_A);
  EXPECT_EQ(Work()->message->idWin, nullptr);
  Until([&] { return false; }, 200);
  EXPECT_TRUE(done_);
  EXPECT_EQ(param_.result, 0u);
}

// The create mode's first question answered no ends the screen without a
// request; a mode past the two ends at once.
TEST_F(VswAcc, DecliningTheQuestionEndsWithoutARequest) {
  Start(VSWACC_MODE_CREATE);
  Until([&] { return Work() && Work()->yesNo && Work()->yesNo->menu; }, 400);
  ASSERT_NE(Work(), nullptr);
  ASSERT_NE(Work()->yesNo, nullptr);
  const u8 *r = Work()->yesNo->menu->touchTable;
  ASSERT_NE(r, nullptr);
  m2test::TouchAt((r[6] + r[7]) / 2, (r[4] + r[5]) / 2);  // the second item: no
  Frame();
  m2test::TouchAt(-1, 0);
  Until([&] { return false; }, 300);
  EXPECT_TRUE(done_);
  EXPECT_EQ(param_.result, 0u);
}

TEST_F(VswAcc, AModePastTheTwoEndsAtOnce) {
  Start(5);
  for (int i = 0; i < 3 && !done_; i++) Frame();
  EXPECT_TRUE(done_);
  EXPECT_EQ(param_.result, 0u);
}

}  // namespace vswacc_test
