// Software sprites: pools, sizes from the texture's codes, the quads their
// flips, scales and rotations send; and the palette blink's cycle, pause
// and restore.
#include "system_fixture.h"

#include <cstring>
#include <vector>

#include "gfd/gfd_vram.h"
#include "gx/gx_hw.h"

#include "g3_seen.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/software_sprite.h"
#include "f/sys_task.h"
#include "f/system.h"

using namespace QZ_NS;

namespace f_software_sprite_test {

// Loads sprites from a small character and palette pair held in memory and draws them. The
// geometry commands sent are captured, so the tests read positions, scales and texture coordinates
// from that record instead of looking at pixels.
class SoftwareSprites : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    // The texture and palette memory managers must be running before any character or palette is
    // loaded.
    QVS_GfdInitFrmTexVramManager(1, TRUE);
    QVS_GfdInitFrmPlttVramManager(0x2000, TRUE);
    const SoftwareSpriteManagerTemplate t{2, 2, 2, 0};
    manager_ = SoftwareSpriteManager_New(&t);
    ASSERT_NE(manager_, nullptr);
    // 64 x 32 pixels at 4 bits: size codes 3 and 2.
    pixels_.assign(64 * 32 / 2, 0x21);
    // The sizes are in 8-pixel tiles, height first: 4 * 8 = 32 high and 8 * 8 = 64 wide. Both
    // records point into the fixture's vectors, which must therefore keep their storage while they
    // are in use.
    chars_ = {4, 8, 3, 0, 0, (u32)pixels_.size(), pixels_.data()};
    colours_.assign(16, 0x1234);
    pltt_ = {3, 0, 32, colours_.data()};
  }
  void TearDown() override {
    // Textures and palettes are released through the manager, so it has to be freed after them.
    SoftwareSpriteManager_FreeAllChars(manager_);
    SoftwareSpriteManager_FreeAllPalettes(manager_);
    SoftwareSpriteManager_Free(manager_);
    SystemTest::TearDown();
  }
  // Each call takes one entry from the character pool, one from the palette pool and one sprite.
  // It gives null if either load fails.
  SoftwareSprite *Load() {
    const SoftwareSpriteCharsTemplate ct{manager_, &chars_};
    SoftwareSpriteChars *c = SoftwareSprite_LoadChars(&ct);
    const SoftwareSpritePaletteTemplate pt{manager_, &pltt_, 1};
    SoftwareSpritePalette *p = SoftwareSprite_LoadPalette(&pt);
    if (!c || !p) return nullptr;
    const SoftwareSpriteTemplate st{manager_, c, p, 10, 20, 0, 31, 0, 0};
    return SoftwareSprite_Load(&st);
  }
  // The texture coordinates (s, t) of the quad's four vertices, in pixels.
  static std::vector<std::pair<s32, s32>> TexCoords() {
    std::vector<std::pair<s32, s32>> out;
    // One word holds both coordinates, s in the low half and t in the high half, signed with 4
    // fraction bits: 0x0400 is 64 pixels. The cast to s16 before the shift keeps the sign.
    for (const ftest::G3Seen &m : ftest::G3SeenOfType(20))
      out.push_back({(s16)(m.words[0] & 0xFFFF) >> 4, (s16)(m.words[0] >> 16) >> 4});
    return out;
  }
  SoftwareSpriteManager *manager_ = nullptr;
  std::vector<u8> pixels_;
  std::vector<u16> colours_;
  G2dCharacterData chars_{};
  G2dPaletteData pltt_{};
};

TEST_F(SoftwareSprites, ASpriteTakesItsSizeAndCentreFromTheTexture) {
  SoftwareSprite *s = Load();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 64);
  EXPECT_EQ(s->height, 32);
  EXPECT_EQ(s->centerX, 32);
  EXPECT_EQ(s->centerY, 16);
  SoftwareSprite_SetVisible(s, 0);
  // Hiding a sprite does not release it: it keeps its place in the pool and merely sends nothing.
  EXPECT_TRUE(s->inUse);
  ftest::G3SeenMessages().clear();
  SoftwareSpriteManager_DrawVisible(manager_);
  EXPECT_TRUE(ftest::G3SeenOfType(20).empty());  // no quad
  // A third character texture: the pool has two.
  const SoftwareSpriteCharsTemplate ct{manager_, &chars_};
  // Load() already took one of the two entries, so this load fills the pool and the next one
  // fails.
  EXPECT_NE(SoftwareSprite_LoadChars(&ct), nullptr);
  EXPECT_EQ(SoftwareSprite_LoadChars(&ct), nullptr);
  // A 1D-mapped character file is refused.
  SoftwareSpriteManager_FreeAllChars(manager_);
  // The pool was emptied just before, so a null here comes from the mapping type and not from lack
  // of room.
  G2dCharacterData oneD = chars_;
  oneD.mappingType = 0x10;
  const SoftwareSpriteCharsTemplate bad{manager_, &oneD};
  EXPECT_EQ(SoftwareSprite_LoadChars(&bad), nullptr);
}

TEST_F(SoftwareSprites, FlipsSwapTheTextureRectangle) {
  SoftwareSprite *s = Load();
  ASSERT_NE(s, nullptr);
  // (s0, t0) is expected at the top left and (s1, t1) at the bottom right. A horizontal flip
  // exchanges 0 and 64 in s, a vertical one 0 and 32 in t; the quad's corners keep their order.
  struct Case {
    u32 h, v;
    s32 s0, t0, s1, t1;
  } cases[] = {{0, 0, 0, 0, 64, 32}, {1, 0, 64, 0, 0, 32}, {0, 1, 0, 32, 64, 0}, {1, 1, 64, 32, 0, 0}};
  for (const Case &c : cases) {
    SoftwareSprite_SetFlip(s, 0, c.h);
    SoftwareSprite_SetFlip(s, 1, c.v);
    // Dropping the earlier commands leaves just this draw's four vertices to count.
    ftest::G3SeenMessages().clear();
    SoftwareSpriteManager_DrawVisible(manager_);
    const auto tc = TexCoords();
    ASSERT_EQ(tc.size(), 4u);
    // Vertex order: bottom left, bottom right, top right, top left.
    EXPECT_EQ(tc[3], std::make_pair(c.s0, c.t0)) << c.h << c.v;
    EXPECT_EQ(tc[1], std::make_pair(c.s1, c.t1)) << c.h << c.v;
  }
}

TEST_F(SoftwareSprites, ScaleAndRotationTurnAboutTheCentre) {
  SoftwareSprite *s = Load();
  // 8192 is 2.0 in fixed point, so the sprite doubles in both directions.
  SoftwareSprite_SetScalingFactors(s, 8192, 8192);
  SoftwareSprite_SetPriority(s, 3);
  ftest::G3SeenMessages().clear();
  SoftwareSpriteManager_DrawVisible(manager_);
  const auto tr = ftest::G3SeenOfType(12);
  const auto sc = ftest::G3SeenOfType(11);
  ASSERT_GE(tr.size(), 3u);
  // The first translation goes to the sprite's centre, 10 + 32 = 42 across and 20 + 16 = 36 down,
  // with the priority as depth. The second goes back by half the width, so the scaling between
  // them leaves the centre in place.
  EXPECT_EQ((s32)tr[0].words[0], (10 + 32) * 4096);
  EXPECT_EQ((s32)tr[0].words[1], (20 + 16) * 4096);
  EXPECT_EQ((s32)tr[0].words[2], 3 * 4096);
  EXPECT_EQ((s32)tr[1].words[0], -32 * 4096);
  ASSERT_GE(sc.size(), 2u);
  EXPECT_EQ((s32)sc[0].words[0], 8192);
  // The quad is a unit square stretched to the sprite's size, after the sprite's own scale has
  // been applied.
  EXPECT_EQ((s32)sc[1].words[0], 64 * 4096);  // the quad itself, 64 wide
}

// Gives the blink a main task queue to run in and fills background palette 2 with recognisable
// colours; Frame() runs the queue once.
class PaletteBlinks : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    // The task manager lives inside this buffer, so it must not be resized while the manager is in
    // use.
    memory_.resize(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, memory_.data());
    for (u16 i = 0; i < 16; i++) {
      const u16 c = (u16)(0x100 + i);
      // A palette is 16 colours of 2 bytes, hence 32 * 2 for palette 2. Colour i holds 0x100 + i,
      // so a value read back tells which entry it came from.
      std::memcpy(s_HW_BG_PLTT + 32 * 2 + 2 * i, &c, 2);
    }
  }
  static u16 Hw(u32 i) {
    u16 c;
    std::memcpy(&c, s_HW_BG_PLTT + 32 * 2 + 2 * i, 2);
    return c;
  }
  static void Frame() { SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr); }
  std::vector<u8> memory_;
};

TEST_F(PaletteBlinks, ColoursElevenToFourteenFlashForTheLastEightOfThirtyTwo) {
  PaletteBlink *b = PaletteBlink_Start(nullptr, 0, 2, 0);
  ASSERT_NE(b, nullptr);
  for (int count = 0; count < 32; count++) {
    Frame();
    // Counts 0 to 23 show the palette's own colours and 24 to 31 show colour 15 in entries 11 to
    // 14. Entry 10 lies just outside and must not change.
    const bool flash = count >= 24;
    EXPECT_EQ(Hw(12), flash ? 0x10F : 0x10C) << count;
    EXPECT_EQ(Hw(10), 0x10A);
  }
  Frame();
  EXPECT_EQ(Hw(12), 0x10C);  // the next cycle
  // Paused at count 28: colour 15 stays until restored.
  for (int count = 1; count <= 28; count++) Frame();
  PaletteBlink_SetState(b, 1);
  // Forty frames is more than a whole cycle: a blink still running would reach count 28 + 40 = 68,
  // or 4 in its cycle, and show the normal colour.
  for (int i = 0; i < 40; i++) Frame();
  EXPECT_EQ(Hw(13), 0x10F);
  // State 2 puts the original colours back; the check comes after one more frame because the task
  // does the work.
  PaletteBlink_SetState(b, 2);
  Frame();
  EXPECT_EQ(Hw(13), 0x10D);
}

TEST_F(PaletteBlinks, EndLeavesThePaletteAsItIs) {
  PaletteBlink *b = PaletteBlink_Start(nullptr, 0, 2, 0);
  // Twenty-six frames cover counts 0 to 25, which stops inside the flash.
  for (int count = 0; count < 26; count++) Frame();
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  PaletteBlink_End(b);
  // Ending gives the blink's memory back to heap 0.
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(0), before);
  Frame();
  // Nothing is written back on ending, so entry 11 keeps the flash colour. A caller that wants the
  // original colours must restore them with state 2 first.
  EXPECT_EQ(Hw(11), 0x10F);
}

}  // namespace f_software_sprite_test
