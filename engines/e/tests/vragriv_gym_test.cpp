// The shrine of origin on the kit's continued field: choosing a legend
// saves it and makes the script wait for the models' next loop boundary,
// at most 30 frames; a legend past 3 records nothing and waits for nothing.
#include "e/gymmick.h"
#include "kit_effects.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_vragriv_gym_test {

constexpr u16 kAfter = 0x4082;

class Shrine : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    etest::CopyKitArchives({ekit::kShrineArchive, ekit::kMessageArchive});
    const Location at = {ekit::kMapA, -1, 14, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(
        ContinueAt(at, {SavedPlayer(at)}, [](romfix::ESaveGame &g) { etest::PutGymRecord(g, GYMMICK_VRAGRIV, {}); }));
    fs_ = sFieldSysPtr;
    etest::gAsserts = 0;
  }
  // Frames from the choice to the script's next command.
  u32 Choose(u8 legend) {
    SetVar(kAfter, 0);
    Start(Script().Cmd("820", {legend}).Cmd("SetVar", {kAfter, 1}).Cmd("End"));
    u32 frames = 0;
    while (Var(kAfter) == 0 && frames < 100) MainLoopPass(), frames++;
    return frames;
  }
  u32 Legend() { return Save_GetGymmickPtr(fs_->saveData)->data[0]; }
};

TEST_F(Shrine, AChoiceIsSavedAndWaitsForTheNextLoopBoundary) {
  for (u32 i = 0; i < 7; i++) MainLoopPass();
  const u32 waited = Choose(2);
  EXPECT_EQ(Legend(), 2u);
  EXPECT_GE(waited, 1u);
  EXPECT_LE(waited, 31u) << "at most 30 frames to the boundary";
  EXPECT_EQ(etest::gAsserts, 0u) << "the models stay in step";
  EXPECT_LE(Choose(0), 31u);
  EXPECT_EQ(Legend(), 0u);
  ASSERT_TRUE(UntilIdle(10));
  for (u32 i = 0; i < 90; i++) MainLoopPass();
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Shrine, ALegendPastThreeRecordsNothing) {
  Run(Script().Cmd("820", {4}).Cmd("819").Cmd("End"));
  EXPECT_EQ(Legend(), 0u);
  EXPECT_GE(etest::gAsserts, 1u);
}

} // namespace e_vragriv_gym_test
