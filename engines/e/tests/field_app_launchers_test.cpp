// The field's launchers on the kit's continued game: each application
// runs in the launched slot with the record its caller keeps, and the
// field comes back after it.
#include <gtest/gtest.h>

#include "e/field_app_launchers.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/heap.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace {

// Checks that launching a screen from the field hands it a record which the caller also receives
// and frees. The tests call a launcher, compare the record with the save and field state it must
// point into, then use UntilBack to run main loop passes until the field is idle again. The record
// is freed only after that, because the launched application holds the same pointer. The launchers
// share one slot, fs_->applications->launched, so a launch is accepted only once the application
// before it has gone.
class FieldLaunchers : public etest::ContinuedOnMapA {
 protected:
  // The launched application's arguments, then passes until it ended and
  // the field map runs again.
  void *LaunchedArgs() {
    OverlayManager *app = fs_->applications->launched;
    return app ? app->args : nullptr;
  }
  bool UntilBack() {
    // Twenty passes bound the wait, so an application that never ends cannot hang the test.
    for (u32 i = 0; i < 20 && FieldSystem_LaunchedAppExists(fs_); i++) MainLoopPass();
    if (FieldSystem_ApplicationIsRunning(fs_)) return false;
    // The end of the application is not the whole return: the field map is loaded again here and
    // must become idle, so that the next launch of a loop starts from a running field.
    FieldSystem_LoadFieldOverlay(fs_);
    return etest::UntilFieldIdle(40);
  }
};

TEST_F(FieldLaunchers, PartyMenusOpenForTheirContextAndSlotOnTheSavesParty) {
  const struct {
    // Lambdas without captures convert to this plain pointer, which evens out launchers that take
    // the field system first or last.
    void *(*launch)(FieldSystem *);
    u8 context, slot;
  } cases[] = {
      {[](FieldSystem *fs) { return PartyMenu_LaunchApp_Unk1(fs, nullptr, 2); }, 0, 2},
      {[](FieldSystem *fs) { return PartyMenu_LaunchApp_Unk2(0, fs); }, 3, 0},
      {[](FieldSystem *fs) { return PartyMenu_LaunchApp_InGameTrade(0, fs); }, 19, 0},
      {[](FieldSystem *fs) { return PartyMenu_LaunchApp_Unk4(0, fs, 4); }, 18, 4},
      {[](FieldSystem *fs) { return PartyMenu_LaunchApp_Unk5(fs, 5); }, 21, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE((int)c.context);
    PartyMenuArgs *args = static_cast<PartyMenuArgs *>(c.launch(fs_));
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(LaunchedArgs(), args) << "the caller keeps the launched record";
    EXPECT_EQ(args->context, c.context);
    EXPECT_EQ(PartyMenuArgs_GetSlot(args), c.slot);
    EXPECT_EQ(args->party, SaveArray_Party_Get(fs_->saveData));
    EXPECT_EQ(args->options, Save_PlayerData_GetOptionsAddr(fs_->saveData));
    EXPECT_EQ(args->menuInputState, &fs_->menuInputState);
    EXPECT_EQ(args->fieldSystem, fs_);
    ASSERT_TRUE(UntilBack());
    EXPECT_EQ(PartyMenuArgs_GetResult(args), 0) << "a screen not built yet chooses nothing";
    // The result is read out of the record, so the record goes last.
    Heap_Free(args);
  }
}

TEST_F(FieldLaunchers, SmallScreensGetTheirValueTheSaveAndTheInputState) {
  auto *album = static_cast<PhotoAlbumArgs *>(PhotoAlbum_LaunchApp(fs_, 0, 0x1234));
  EXPECT_EQ(album->value, 0x1234);
  EXPECT_EQ(album->save, fs_->saveData);
  EXPECT_EQ(album->menuInputState, &fs_->menuInputState);
  ASSERT_TRUE(UntilBack());
  Heap_Free(album);
  auto *puzzle = static_cast<FlipriPuzzleArgs *>(FlipriPuzzle_LaunchApp(fs_, 3));
  EXPECT_EQ(puzzle->puzzle, 3);
  EXPECT_EQ(puzzle->save, fs_->saveData);
  ASSERT_TRUE(UntilBack());
  Heap_Free(puzzle);
  auto *options = static_cast<OptionsMenuArgs *>(OptionsMenu_LaunchApp(fs_));
  EXPECT_EQ(options->options, Save_PlayerData_GetOptionsAddr(fs_->saveData));
  ASSERT_TRUE(UntilBack());
  Heap_Free(options);
}

// A second launch while one runs is refused: the first keeps its slot.
TEST_F(FieldLaunchers, ALaunchOverARunningOneIsRefused) {
  void *first = MufirkReport_LaunchApp(fs_);
  OverlayManager *app = fs_->applications->launched;
  // The count is taken here so that the later comparison sees only what the second launch adds.
  const u32 asserts = etest::gAsserts;
  void *second = BerryPots_LaunchApp(fs_);
  EXPECT_EQ(fs_->applications->launched, app);
  EXPECT_EQ(app->args, first);
  EXPECT_GT(etest::gAsserts, asserts);
  ASSERT_TRUE(UntilBack());
  Heap_Free(second);
  Heap_Free(first);
}

} // namespace
