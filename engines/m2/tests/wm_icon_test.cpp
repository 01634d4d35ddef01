// The wireless signal icon: its graphics on the target engine, the two
// attribute entries it writes each frame, the strength and the screen kept
// across a second creation, the move to the other engine, the position
// override and an unsupported sprite mapping.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/assert.h"
#include "m2/wm_icon.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr HeapID kHeap = 7;
std::string gAssert;

class WmIconTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    using namespace romfix;
    std::vector<u16> colours;
    for (u16 i = 0; i < 16; i++) colours.push_back((u16)(0x500 + i));
    OneArchive({Bytes{}, G2dFile({G2dPltt(3, colours)}), G2dFile({G2dChar(2, 2, 3, Bytes(128, 0x22))}), Bytes{},
                G2dFile({G2dChar(2, 2, 3, Bytes(128, 0x44))})});
    for (u8 *m : {s_HW_OAM, s_HW_DB_OAM, s_HW_OBJ_VRAM, s_HW_DB_OBJ_VRAM, s_HW_OBJ_PLTT, s_HW_DB_OBJ_PLTT})
      std::memset(m, 0xAB, 1024);
    GX_SetDispSelect(1);  // the main engine on the upper screen
    GX_SetOBJVRamModeChar(0x100010);
    GXS_SetOBJVRamModeChar(0x000010);
    gAssert.clear();
  }
  void TearDown() override {
    WmIcon_Delete();
    M2Test::TearDown();
  }
  static u32 Word(const u8 *oam, u32 entry, u32 half) {
    u32 w = 0;
    std::memcpy(&w, oam + entry * 8 + half * 4, half ? 2 : 4);
    return w;
  }
  static u16 Colour(const u8 *pltt, u32 i) {
    u16 c;
    std::memcpy(&c, pltt + 448 + 2 * i, 2);
    return c;
  }
};

TEST_F(WmIconTest, EntriesOfTheMainEngineAndTheWindowSprite) {
  WmIcon *w = WmIcon_Create(10, 20, 0, kHeap);
  EXPECT_EQ(w->level, 3);
  EXPECT_EQ(Word(s_HW_OAM, 3, 0), 0x000002C0u) << "the start block over entries 0-3";
  EXPECT_EQ(Word(s_HW_DB_OAM, 2, 0), 0x000002C0u);
  EXPECT_EQ(s_HW_OBJ_VRAM[0], 0x44) << "file 4 for variant 0";
  EXPECT_EQ(Colour(s_HW_OBJ_PLTT, 15), 0x50F);
  EXPECT_EQ(Colour(s_HW_DB_OBJ_PLTT, 0), 0xABAB);
  WmIcon_Update();
  EXPECT_EQ(Word(s_HW_OAM, 0, 0), 0x40000200u) << "entry 0 hidden without the window";
  EXPECT_EQ(Word(s_HW_OAM, 1, 0), 0x40000000u | 10 << 16 | 20);
  EXPECT_EQ(Word(s_HW_OAM, 1, 1), 0xE000u | 6) << "64 KB mapping: level 3 is character 6";
  WmIcon_Show();
  WmIcon_SetStrength(4);
  WmIcon_Update();
  EXPECT_EQ(Word(s_HW_OAM, 0, 0), 0x40000800u | 10 << 16 | 20);
  EXPECT_EQ(Word(s_HW_OAM, 0, 1), 0xE000u | 6) << "strength 4 is ignored";
  WmIcon_SetStrength(1);
  WmIcon_Update();
  EXPECT_EQ(Word(s_HW_OAM, 1, 1), 0xE000u | 2);
  WmIcon_Delete();
  EXPECT_EQ(Word(s_HW_OAM, 1, 0), 0x40000200u);
  EXPECT_EQ(WmIcon_GetEngine(), WMICON_ENGINE_MAIN);
}

TEST_F(WmIconTest, ASecondIconKeepsStrengthAndScreenAndFollowsTheDisplay) {
  WmIcon_Create(10, 20, 0, kHeap);
  WmIcon_SetStrength(2);
  WmIcon_SetScreen(TRUE, kHeap);  // the upper screen: the main engine
  WmIcon *w = WmIcon_Create(30, 40, 1, kHeap);
  EXPECT_EQ(w->level, 2);
  EXPECT_EQ(w->screenChoice, WMICON_UPPER);
  EXPECT_EQ(w->moved, 1u);
  EXPECT_EQ(s_HW_OBJ_VRAM[0], 0x22) << "file 2 for the other variant";
  WmIcon_Update();
  EXPECT_EQ(Word(s_HW_OAM, 1, 0), 0x40000000u | 30 << 16 | 40);
  // The main engine now drives the lower screen: the icon moves to the sub
  // engine at the next update and leaves the main entries hidden.
  GX_SetDispSelect(0);
  EXPECT_EQ(WmIcon_GetEngine(), WMICON_ENGINE_SUB);
  WmIcon_Update();
  EXPECT_EQ(Word(s_HW_OAM, 1, 0), 0x40000200u);
  EXPECT_EQ(Word(s_HW_OAM, 1, 1), 0u);
  EXPECT_EQ(Word(s_HW_DB_OAM, 1, 0), 0x40000000u | 30 << 16 | 40);
  EXPECT_EQ(Word(s_HW_DB_OAM, 1, 1), 0xE000u | 8) << "32 KB mapping: level 2 is character 8";
}

TEST_F(WmIconTest, ThePositionOverrideAndAnUnsupportedMapping) {
  WmIcon_SetPos(200, 150);
  WmIcon *w = WmIcon_Create(1, 2, 0, kHeap);
  EXPECT_EQ(w->x, 200);
  EXPECT_EQ(w->y, 150);
  WmIcon_SetPos(0, 0);
  w = WmIcon_Create(1, 2, 0, kHeap);
  EXPECT_EQ(w->x, 1) << "x 0 removes the override";
  QJL_DebugSetAssertFailCallback([](const char *, int, const char *e) { gAssert = e; });
  GX_SetOBJVRamModeChar(0x300010);  // 256 KB
  WmIcon_Update();
  QJL_DebugSetAssertFailCallback(nullptr);
  EXPECT_EQ(gAssert, "0 && \"非対応のOBJマッピングモード\"");
  EXPECT_EQ(Word(s_HW_OAM, 1, 1), 0xE000u | 3) << "the level itself after the assertion";
}

} // namespace
