// The status screen's info page: the experience bar (none at level 100 or
// for a step of 0, at least 1 pixel for any progress, never 64) and the
// memo's characteristic when two individual values tie at the maximum.
#include <vector>

#include <gtest/gtest.h>

#include "vstatus_party_fixture.h"
#include "m2/bmpwin.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsta_info.h"
#include "m2/vstatus.h"

namespace vstatus_info_test {

// Pixels of colour c in row y of a 4-bit bitmap one character high.
u32 RowCount(const QZ_NS::QJL_Bitmap *b, u32 y, u8 c) {
  u32 n = 0;
  for (u32 x = 0; x < b->width; x++) {
    const u8 byte = b->pixels[(x / 8) * 32 + (y * 8 + x % 8) / 2];
    if (((x & 1) ? byte >> 4 : byte & 15) == c) n++;
  }
  return n;
}

std::vector<u8> Pixels(const QZ_NS::BmpWin *w) {
  const QZ_NS::QJL_Bitmap *b = QZ_NS::BmpWin_GetBitmap(w);
  return std::vector<u8>(b->pixels, b->pixels + QZ_NS::QJL_BitmapCalcPixelDataSize(b));
}

TEST(VStatusInfoBar, WidthByProgress) {
  struct Case {
    u32 level, points, cur, next, width;
  } cases[] = {
      {100, 5000, 4000, 6000, 0},  // level 100: no bar
      {20, 300, 300, 300, 0},      // a step of 0: no bar, no division
      {20, 300, 300, 1300, 0},     // no progress
      {20, 301, 300, 1300, 1},     // 64 / 1000 rounds to 0: 1 all the same
      {20, 1299, 300, 1300, 63},   // all but one point
      {20, 800, 300, 1300, 32},
      {20, 310, 300, 310, 63},     // past the step (full): 63, never 64
  };
  for (const Case &c : cases)
    EXPECT_EQ(QZ_NS::VStaInfo_BarWidth(c.level, c.points, c.cur, c.next), c.width)
        << c.level << " " << c.points << " " << c.cur << " " << c.next;
}

class VStatusInfo : public m2test::VStatusPartyTest {};

// Through the screen: level 100 draws nothing; one point into a level a
// bar of rows 3-5 only, as wide as the step allows and at least 1.
TEST_F(VStatusInfo, TheExperienceBarAtLevelHundredAndOnePointIn) {
  using namespace QZ_NS;
  Add(1, 100);
  PartyVsk *c = Add(4, 20);
  const u32 cur = QVL_UtilGetVskLvExp(4, 0, 20), next = QVL_UtilGetVskLvExp(4, 0, 21);
  const u32 exp = cur + 1;
  VoskParty_SetParam(c, 8, &exp);
  for (u8 index : {0, 1}) {
    SCOPED_TRACE(index ? "one point in" : "level 100");
    VStatusParam p;
    Open(&p, 2, index);
    VStatusWork *w = Ready();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->info, nullptr);
    BmpWin *bar = w->info->windows[VSTA_INFO_BAR_WINDOW];
    ASSERT_NE(bar, nullptr);
    const QJL_Bitmap *b = BmpWin_GetBitmap(bar);
    const u32 want = index ? VStaInfo_BarWidth(20, exp, cur, next) : 0;
    if (index) {
      EXPECT_GE(want, 1u);
    }
    for (u32 y = 0; y < 8; y++)
      EXPECT_EQ(RowCount(b, y, VSTA_INFO_BAR_COLOUR), y >= 3 && y <= 5 ? want : 0u) << "row " << y;
    Frame(KEY_B);
    ASSERT_GE(Gone(), 0);
  }
}

// Two values tied at the top: the first in this personality's order names
// the characteristic, so the memo reads as that stat's alone at the top.
TEST_F(VStatusInfo, TiedMaximaNameTheFirstInThePersonalitysOrder) {
  using namespace QZ_NS;
  // The kit's order for start s is s, s+1, ...: stats 1 and 4 tie at 20.
  struct Creature {
    u64 pid;
    u32 ivs[6];
  } creatures[] = {
      {6, {3, 20, 3, 3, 20, 3}},  // start 0: stat 1 first
      {6, {3, 20, 3, 3, 2, 3}},   // stat 1 alone
      {8, {3, 20, 3, 3, 20, 3}},  // start 2: stat 4 first
      {8, {3, 2, 3, 3, 20, 3}},   // stat 4 alone
  };
  for (const Creature &k : creatures) {
    PartyVsk *c = Add(4, 20, k.pid);
    for (u32 i = 0; i < 6; i++) VoskParty_SetParam(c, 70 + i, &k.ivs[i]);
    const u32 nature = 3;  // the same nature line for all
    VoskParty_SetParam(c, 112, &nature);
  }
  std::vector<std::vector<u8>> memos;
  for (u8 index = 0; index < 4; index++) {
    VStatusParam p;
    Open(&p, 4, index);
    VStatusWork *w = Ready();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->info->memoWindow, nullptr);
    memos.push_back(Pixels(w->info->memoWindow));
    Frame(KEY_B);
    ASSERT_GE(Gone(), 0);
  }
  EXPECT_EQ(memos[0], memos[1]) << "start 0 names stat 1";
  EXPECT_EQ(memos[2], memos[3]) << "start 2 names stat 4";
  EXPECT_NE(memos[1], memos[3]);
}

}  // namespace vstatus_info_test
