// The party menu: its member panel frames read from the graphics archive,
// and a member too small for them refused; the caller's record as the
// menu takes it.
#include "system_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "romfix/romfix.h"

#include "fkit.h"

#include "f/field_app_launchers.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/party_menu.h"
#include "f/services.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_party_menu_test {

constexpr u32 kPanelHeap = 0;

class PartyPanels : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    free_ = HeapExp_FndGetTotalFreeSize(kPanelHeap);
  }
  static std::string Path() { return "a/0/2/0"; }
  void Load() {
    for (auto *f : {&first_, &normal_, &empty_}) f->assign(PARTY_PANEL_TILES, 0xFFFF);
    PartyMenu_LoadMemberPanelTilemaps(kPanelHeap, first_.data(), normal_.data(), empty_.data());
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kPanelHeap), free_) << "the member is freed";
  }
  u32 free_ = 0;
  std::vector<u16> first_, normal_, empty_;
};

TEST_F(PartyPanels, TheThreeFramesAreTheLeftHalvesOfTheScreensSixRowBands) {
  UseKitFile(Path().c_str());
  Load();
  const std::vector<u16> *frames[] = {&first_, &normal_, &empty_};
  for (u32 f = 0; f < 3; f++)
    for (u32 row = 0; row < PARTY_PANEL_HEIGHT; row++)
      for (u32 column = 0; column < PARTY_PANEL_WIDTH; column++)
        ASSERT_EQ((*frames[f])[row * PARTY_PANEL_WIDTH + column], fkit::kPartyPanelEntry(f, row, column))
            << f << " " << row << " " << column;
}

TEST_F(PartyPanels, AMemberTooSmallOrMissingLeavesTheFramesEmpty) {
  std::filesystem::create_directories("a/0/2");
  struct Case {
    const char *what;
    uint16_t width, height;
  } cases[] = {{"17 rows", 256, 136}, {"16 columns", 128, 144}, {"missing", 0, 0}};
  for (const Case &c : cases) {
    std::vector<romfix::Bytes> members(fkit::kPartyMenuMembers);
    if (c.width)
      members[fkit::kPartyPanelMember] = romfix::G2dFile(
          {romfix::G2dScrn(c.width, c.height, 0, std::vector<uint16_t>((c.width / 8) * (c.height / 8), 0x1234))});
    ASSERT_TRUE(romfix::WriteFile(Path(), romfix::Varc(members)));
    testing::internal::CaptureStderr();
    Load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("member panels are empty"), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(first_, std::vector<u16>(PARTY_PANEL_TILES, 0)) << c.what;
    EXPECT_EQ(normal_, std::vector<u16>(PARTY_PANEL_TILES, 0)) << c.what;
    EXPECT_EQ(empty_, std::vector<u16>(PARTY_PANEL_TILES, 0)) << c.what;
  }
}

TEST(PartyMenuHeldItemIcon, NamesItsCharactersPaletteCellsAndAnimationsMembers) {
  EXPECT_EQ(sub_02081930(), 20u);
  EXPECT_EQ(sub_02081934(), 21u);
  EXPECT_EQ(sub_02081938(), 19u);
  EXPECT_EQ(sub_0208193C(), 18u);
}

}  // namespace f_party_menu_test

namespace f_party_menu_args_test {

// The caller's record as a field task hands it over, the menu started as
// the field's callers start it; what the caller reads back once it ended.
struct Case {
  const char *what;
  u8 mode, slot, order[6], moveSlot;
  bool endsAtOnce;
  u8 wantMode, wantSlot, wantOrder[6], wantMoveSlot;
};

PartyMenuArgs *gArgs = nullptr;
const Case *gCase = nullptr;

BOOL OpenTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    gArgs = PartyMenu_New(HEAP_FIELD, fs, 0, gCase->mode);
    gArgs->slot = gCase->slot;
    std::memcpy(gArgs->selectionOrder, gCase->order, 6);
    gArgs->moveSlot = gCase->moveSlot;
    FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, gArgs);
    *state = 1;
    return FALSE;
  }
  return !FieldSystem_IsRunningApplication(fs);
}

class PartyMenuArguments : public ftest::FieldSaveTest {
 protected:
  void TearDown() override {
    if (gArgs) Heap_Free(gArgs);
    gArgs = nullptr;
    FieldSaveTest::TearDown();
  }
};

TEST_F(PartyMenuArguments, OutOfRangeFieldsAreKeptInsideAndAnUnknownModeEndsCancelled) {
  const Case cases[] = {
      {"in range", PARTY_MENU_MODE_LINK_SELECTION, 5, {2, 6, 0, 0, 0, 0}, 3, false,
       PARTY_MENU_MODE_LINK_SELECTION, 5, {2, 6, 0, 0, 0, 0}, 3},
      {"out of range", PARTY_MENU_MODE_CASTLE_SELECTION, 6, {7, 1, 255, 0, 0, 0}, 5, false,
       PARTY_MENU_MODE_CASTLE_SELECTION, 0, {0, 1, 0, 0, 0, 0}, 4},
      {"no cancel", PARTY_MENU_MODE_TRADE | PARTY_MENU_MODE_NO_CANCEL, 2, {}, 4, false, PARTY_MENU_MODE_TRADE, 2, {}, 4},
      {"mode 24", 24, 2, {}, 0, true, 24, PARTY_MENU_SLOT_CANCEL, {}, 0},
      {"mode 127 with no cancel", 0xFF, 2, {}, 0, true, 127, PARTY_MENU_SLOT_CANCEL, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gCase = &c;
    gFieldLeastPartyMenuResult = PARTY_MENU_EXIT_SUMMARY;  // what a menu that ran would give
    testing::internal::CaptureStderr();
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, OpenTask, nullptr), nullptr);
    u32 frames = 0;
    while (frames < 50 && !FieldFrame()) frames++;
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_LT(frames, 50u);
    ASSERT_NE(gArgs, nullptr);
    EXPECT_EQ(gArgs->mode, c.wantMode);
    EXPECT_EQ(gArgs->slot, c.wantSlot);
    EXPECT_EQ(std::vector<u8>(gArgs->selectionOrder, gArgs->selectionOrder + 6),
              std::vector<u8>(c.wantOrder, c.wantOrder + 6));
    EXPECT_EQ(gArgs->moveSlot, c.wantMoveSlot);
    EXPECT_EQ(gArgs->exitCode, c.endsAtOnce ? PARTY_MENU_EXIT_DONE : PARTY_MENU_EXIT_SUMMARY);
    EXPECT_EQ(err.find("the party menu has no mode") != std::string::npos, c.endsAtOnce) << err;
    Heap_Free(gArgs);
    gArgs = nullptr;
    gFieldLeastPartyMenuResult = 2;
  }
}

}  // namespace f_party_menu_args_test
