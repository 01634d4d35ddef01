// The party menu: its member panel frames read from the graphics archive,
// and a member too small for them refused.
#include "system_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include "romfix/romfix.h"

#include "fkit.h"

#include "f/heap.h"
#include "f/party_menu.h"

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

}  // namespace f_party_menu_test
