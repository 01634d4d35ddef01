// The fashion case's commands run as map A's script on the kit's continued
// game: counted items up to 9 and single items once, backgrounds owned,
// items taken away, and the random gift among those that still fit.
#include "e/fashion_data.h"
#include "e/math_util.h"
#include "e/save_data.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_fashion_test {

constexpr u16 kA = 0x4080;

class ScriptFashion : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    case_ = Save_FashionData_GetFashionCase(Save_FashionData_Get(fs_->saveData));
    for (u32 id = 0; id < 100; id++) sub_0202BB7C(case_, id, 99);
  }
  u16 Ask(const Script &s) {
    SetVar(kA, 0xBEEF);
    Run(Script(s).Cmd("End"));
    return Var(kA);
  }
  FashionCase *case_ = nullptr;
};

// A counted item holding 8 takes 1 more, not 2; an owned single item takes
// none; a take larger than the count leaves 0.
TEST_F(ScriptFashion, ItemsFitUpToTheirLimits) {
  Run(Script().Cmd("403", {5, 8}).Cmd("403", {70, 1}).Cmd("End"));
  EXPECT_EQ(Ask(Script().Cmd("404", {5, 1, kA})), 1);
  EXPECT_EQ(Ask(Script().Cmd("404", {5, 2, kA})), 0);
  EXPECT_EQ(Ask(Script().Cmd("404", {70, 1, kA})), 0);
  EXPECT_EQ(Ask(Script().Cmd("404", {71, 1, kA})), 1);
  EXPECT_EQ(Ask(Script().Cmd("405", {5, 8, kA})), 1);
  EXPECT_EQ(Ask(Script().Cmd("405", {5, 9, kA})), 0);
  EXPECT_EQ(Ask(Script().Cmd("405", {70, 1, kA})), 1);
  Run(Script().Cmd("536", {5, 20}).Cmd("536", {70, 1}).Cmd("End"));
  EXPECT_EQ(sub_0202BA70(case_, 5), 0u);
  EXPECT_EQ(sub_0202BA70(case_, 70), 0u);
  EXPECT_EQ(Ask(Script().Cmd("407", {3, kA})), sub_0202BA5C(case_, 3) ? 1 : 0);
  Run(Script().Cmd("406", {3}).Cmd("End"));
  EXPECT_EQ(Ask(Script().Cmd("407", {3, kA})), 1);
}

// 526 draws among the items 34-49 that still fit, in item order; with all
// of them full it answers 0xFFFF.
TEST_F(ScriptFashion, TheRandomGiftIsOneThatFits) {
  for (u16 item = 34; item <= 49; item++)
    if (item != 40 && item != 45) FashionCase_GiveFashionItem(case_, item, 9);
  SetLCRNGSeed(5);
  const u16 draw = LCRandom() % 2;
  SetLCRNGSeed(5);
  EXPECT_EQ(Ask(Script().Cmd("526", {kA})), draw ? 45 : 40);
  FashionCase_GiveFashionItem(case_, 40, 9);
  FashionCase_GiveFashionItem(case_, 45, 9);
  EXPECT_EQ(Ask(Script().Cmd("526", {kA})), 0xFFFF);
}

// The gift list is full only when every listed accessory is at its limit;
// 831 names an entry whatever its room; the backdrops: one missing is the
// one drawn, none missing asserts and reads 0.
TEST_F(ScriptFashion, GiftsAndBackdropsStillToWin) {
  const std::vector<uint8_t> gifts = ekit::KitGiftAccessories();
  for (uint8_t id : gifts) FashionCase_GiveFashionItem(case_, id, 1);
  EXPECT_EQ(Ask(Script().Cmd("830", {kA})), 1);
  sub_0202BB7C(case_, gifts[20], 1);
  EXPECT_EQ(Ask(Script().Cmd("830", {kA})), 0);
  SetLCRNGSeed(9);
  const u16 pick = gifts[LCRandom() % 39];
  SetLCRNGSeed(9);
  EXPECT_EQ(Ask(Script().Cmd("831", {kA})), pick);
  for (u32 b = 0; b < 14; b++)
    if (b != 6) FashionCase_GiveContestBackground(case_, b);
  const bool sixOwned = sub_0202BA5C(case_, 6);
  if (!sixOwned) {
    EXPECT_EQ(Ask(Script().Cmd("832", {kA})), 0);
    EXPECT_EQ(Ask(Script().Cmd("833", {kA})), 6);
  }
  FashionCase_GiveContestBackground(case_, 6);
  EXPECT_EQ(Ask(Script().Cmd("832", {kA})), 1);
  etest::gAsserts = 0;
  EXPECT_EQ(Ask(Script().Cmd("833", {kA})), 0);
  EXPECT_EQ(etest::gAsserts, 1u);
}

} // namespace e_script_fashion_test
