// Both copies in one program: each edition's fill reaches only its own
// copy's tables, each row is its copy's own, and each copy's overlay data
// comes back from its own table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/asset.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "testsupport/build_files.h"
#include "m1/offline.h"

namespace kmv {
struct HEAP_SETUP {
  u32 size, unused;
};
extern HEAP_SETUP main_HEAP_SETUP_QVT[2];
extern u8 bmp_oam_pixelData[32];
u32 PortGame_Edition(void);
}  // namespace kmv
namespace kiv {
struct HEAP_SETUP {
  u32 size, unused;
};
extern HEAP_SETUP main_HEAP_SETUP_QVT[2];
extern u8 bmp_oam_pixelData[32];
u32 PortGame_Edition(void);
}  // namespace kiv

namespace {

std::string KitImage(const char *code) {
  static const std::string dir = BuildFile(M1_KIT, "engine M1's kit (m1_kit)");
  return dir + "/" + code + ".vhx";
}

void FillBoth() {
  static bool done = false;
  if (done) return;
  done = true;
  PORT_AssetSetRom("KXAO", KitImage("KXAO").c_str());
  PORT_AssetSetRom("KXBO", KitImage("KXBO").c_str());
  ASSERT_EQ(PORT_AssetsLoad("KXBO"), 1);
  // KXBO's fill reached kiv only.
  EXPECT_EQ(kiv::main_HEAP_SETUP_QVT[0].size, 0x68000u);
  EXPECT_EQ(kmv::main_HEAP_SETUP_QVT[0].size, 0u);
  ASSERT_EQ(PORT_AssetsLoad("KXAO"), 1);
  EXPECT_EQ(kmv::main_HEAP_SETUP_QVT[0].size, 0x70000u);
  EXPECT_EQ(kiv::main_HEAP_SETUP_QVT[0].size, 0x68000u);
}

TEST(M1Copies, EachEditionsFillReachesOnlyItsOwnCopy) { FillBoth(); }

// The list cursor's image is each copy's own table, filled for Lunvane too.
TEST(M1Copies, EachCopyHasItsCursorImage) {
  FillBoth();
  u32 set = 0;
  for (u8 b : kiv::bmp_oam_pixelData) set += b != 0;
  EXPECT_GT(set, 0u);
  EXPECT_EQ(0, std::memcmp(kiv::bmp_oam_pixelData, kmv::bmp_oam_pixelData, 32));
}

TEST(M1Copies, EachRowIsItsCopysOwn) {
  FillBoth();
  ASSERT_EQ(PORT_GameByCode("KXAO"), &kmv::qzgame);
  ASSERT_EQ(PORT_GameByCode("KXBO"), &kiv::qzgame);
  EXPECT_NE(kmv::qzgame.entry, kiv::qzgame.entry);
  EXPECT_NE(kmv::qzgame.ovlRows, kiv::qzgame.ovlRows);
  for (const qzgame *g : {&kmv::qzgame, &kiv::qzgame}) {
    EXPECT_EQ(*g->ovlCount, 237u);
    EXPECT_EQ(g->sndHeapSize, 1226144u);
    EXPECT_EQ(g->battleOvl, 93u);
    EXPECT_EQ(g->battleOvlFirst, 76u);
    EXPECT_EQ(g->battleOvlLast, 79u);
    EXPECT_EQ(g->nonBattleOvl1, 197u);
    EXPECT_EQ(g->nonBattleOvl2, 198u);
  }
  EXPECT_EQ(kmv::PortGame_Edition(), 21u);
  EXPECT_EQ(kiv::PortGame_Edition(), 20u);
}

// With each edition current, loading overlay 114 again closes that copy's
// open trade-station session and leaves the other copy's open.
TEST(M1Copies, AnOverlayReloadRestoresOnlyTheCurrentCopysData) {
  FillBoth();
  PortOvl_Init();
  struct {
    const char *code;
    void (*open)(void *, void *, void *);
    s32 (*isOpen)(void);
    s32 (*otherIsOpen)(void);
  } cases[] = {
      {"KXAO", kmv::func_ov114_021c7ba0, kmv::func_ov114_021c866c, kiv::func_ov114_021c866c},
      {"KXBO", kiv::func_ov114_021c7ba0, kiv::func_ov114_021c866c, kmv::func_ov114_021c866c},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.code);
    kmv::func_ov114_021c7ba0(nullptr, nullptr, nullptr);
    kiv::func_ov114_021c7ba0(nullptr, nullptr, nullptr);
    PORT_SetGame(c.code);
    ASSERT_EQ(FS_LoadOverlay(0, 114), 1);
    EXPECT_EQ(c.isOpen(), 0);
    EXPECT_EQ(c.otherIsOpen(), 1);
    FS_UnloadOverlay(0, 114);
  }
  kmv::func_ov114_021c8658();
  kiv::func_ov114_021c8658();
}

} // namespace
