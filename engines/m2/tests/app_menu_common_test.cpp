// The shared UI archive's directory: members by resource and mapping mode,
// the palette numbers, the bottom bar in a layer's screen buffer and the
// status icon of a party creature.
#include <vector>

#include "gx/gx_vram.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/app_menu_common.h"
#include "m2/bg_sys.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

using AppMenuCommon = M2Test;

// Every getter is called with fixed arguments and its member number compared with the expected
// one. The second argument, or the only one for resources without variants, picks the mapping
// mode. Ball 0 shares the files of ball 4: both give palette 90 and characters 115, while ball 3
// has palette 89.
TEST_F(AppMenuCommon, MembersByResourceAndMode) {
  struct Case {
    u32 got, want;
  };
  const Case cases[] = {
      {getUIVarcIdx(), 82},
      {AppMenuCommon_GetHpBarCharFile(2), 4},
      {AppMenuCommon_GetHpBarAnimFile(1), 9},
      {AppMenuCommon_GetStatusIconCellFile(2), 15},
      {AppMenuCommon_GetTouchBarAnimFile(0), 24},
      {AppMenuCommon_GetTypeIconCharFile(5), 39},
      {AppMenuCommon_GetTypeIconCellFile(1), 60},
      {AppMenuCommon_GetCategoryIconCharFile(2), 58},
      {AppMenuCommon_GetItemIconCharFile(), 65},
      {AppMenuCommon_GetItemIconPaletteFile(), 66},
      {AppMenuCommon_GetMModelIconAnimFile(2), 80},
      {AppMenuCommon_GetVoskelSpriteCellFile(1), 82},
      {AppMenuCommon_GetBallPaletteFile(0), 90},
      {AppMenuCommon_GetBallPaletteFile(4), 90},
      {AppMenuCommon_GetBallPaletteFile(3), 89},
      {AppMenuCommon_GetBallCharFile(0), 115},
      {AppMenuCommon_GetBallCharFile(4), 115},
      {AppMenuCommon_GetBallCellFile(7, 2), 139},
      {AppMenuCommon_GetBallAnimFile(7, 0), 140},
      {AppMenuCommon_GetMarkingIconCharFile(1), 145},
      {AppMenuCommon_GetVoskrusIconAnimFile(2), 162},
      {AppMenuCommon_GetTrainerSpriteAnimFile(2), 171},
      {AppMenuCommon_GetBarScreenFile(), 29},
      {AppMenuCommon_GetStatusExtraFileId(), 30},
  };
  // The getters already ran while the table was filled, so a failure can only name its row by
  // index.
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  // The kit's palette numbers, and numbers past the tables.
  EXPECT_EQ(AppMenuCommon_GetTypeIconPaletteIndex(7), 1u);
  // Category 2 still has a palette number of its own; 3 is already past the table and reads as 0,
  // as type 22 does.
  EXPECT_EQ(AppMenuCommon_GetCategoryIconPaletteIndex(2), 8u);
  EXPECT_EQ(AppMenuCommon_GetTypeIconPaletteIndex(22), 0u);
  EXPECT_EQ(AppMenuCommon_GetCategoryIconPaletteIndex(3), 0u);
}

TEST_F(AppMenuCommon, TheBarTakesTheLayersCharactersAndPalette) {
  Heaps();
  // Member 29: a 32 x 24 screen whose entry i is 0x8C00 | (i & 0xFF), but
  // the bar's first is 0x8C05 (palette 8, both flips, character 5).
  std::vector<u16> entries(32 * 24);
  // The low byte repeats every 256 entries, so the expected value of a cell follows from its row
  // and column.
  for (u32 i = 0; i < entries.size(); i++) entries[i] = (u16)(0x8C00 | (i & 0xFF));
  entries[21 * 32] = 0x8C05;
  // Thirty members make 29 the last index; the ones before it stay empty because the bar's load
  // doesn't need them.
  std::vector<romfix::Bytes> members(30);
  members[29] = romfix::G2dFile({romfix::G2dScrn(256, 192, 0, entries)});
  OneArchive(members);
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(0);
  QJL_BGSysHeader h{};
  // 0x800 bytes hold 32 x 32 entries of two bytes, enough for the 24 rows used here.
  h.screenBufferSize = 0x800;
  h.screenSize = 1;
  h.screenBase = 31;
  h.charAreaSize = 0x4000;
  ASSERT_TRUE(QJL_BGSysCreateBG(2, &h, BG_MODE_TEXT));
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  // The load goes to layer 2 with 0x40 added to each character number and palette 2 in place of
  // the file's.
  AppMenuCommon_LoadBarScreen(arc, 2, 0, 0x40, 2);
  const u16 *buf = QJL_BGSysIsScrHeapExists(2);
  EXPECT_EQ(buf[20 * 32 + 31], 0) << "rows above the bar untouched";
  // 0x8C05 keeps its flips 0xC00, character 5 becomes 0x45 and palette 8 becomes 2, which gives
  // 0x2C45.
  EXPECT_EQ(buf[21 * 32], 0x2C45) << "the flips stay, the palette is replaced";
  // The last cell is entry 767, whose low byte is 0xFF. Character 0xFF + 0x40 is 0x13F, so the sum
  // carries within the character number and leaves the flips alone: 0x2D3F.
  EXPECT_EQ(buf[23 * 32 + 31], (u16)(0x2000 | (0xCFF + 0x40)));
  QJL_ArcToolFree(arc);
  // A screen of 23 rows has no bar to take: nothing changes.
  members[29] = romfix::G2dFile({romfix::G2dScrn(256, 184, 0, std::vector<u16>(32 * 23, 0x1111))});
  OneArchive(members);
  arc = QJL_ArcSysCreateFileHandle(0, 0);
  AppMenuCommon_LoadBarScreen(arc, 2, 0, 0, 5);
  // Had the short screen been taken, its 0x1111 entries with palette 5 would have replaced the
  // value left by the first load.
  EXPECT_EQ(buf[21 * 32], 0x2C45);
  QJL_ArcToolFree(arc);
  QJL_BGSysFree();
}

TEST_F(AppMenuCommon, StatusIconsAndAFaintedCreature) {
  Heaps();
  PartyVsk c;
  VoskParty_ClearVsk(&c);
  // The setter takes a pointer, so the lambda's own copy of the value gives literals an address.
  auto set = [&](u32 p, u32 v) { VoskParty_SetParam(&c, p, &v); };
  set(160, 12);
  const u32 want[] = {8, 1, 3, 2, 5, 4, 8};
  // Parameter 160 is 12 here, so only the condition in 157 decides. Conditions 0 and 6 both give
  // icon 8.
  for (u32 status = 0; status < 7; status++) {
    set(157, status);
    EXPECT_EQ(AppMenuCommon_GetStatusIcon(&c), want[status]) << status;
  }
  set(157, 2);
  set(160, 0);
  // Condition 2 gave icon 3 above; with 160 at 0 the faint icon 6 wins over it.
  EXPECT_EQ(AppMenuCommon_GetStatusIcon(&c), 6u) << "fainted with a condition";
  EXPECT_EQ(BeaconStatus_IsLocked(), 0);
}

} // namespace
