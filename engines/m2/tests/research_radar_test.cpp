// The research radar's building blocks: the palette animation's levels,
// ends and restore, and the step queue's ring.
#include <cstring>

#include <gtest/gtest.h>
#include "m2_test.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/research_radar.h"

namespace research_radar_test {
namespace {

namespace qz = QZ_NS;

class ResearchPieces : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
  static u16 BlendOf(u16 from, u32 level, u16 to) {
    u16 out;
    qz::BlendColors(&from, &out, 1, (u8)level, to);
    return out;
  }
};

TEST_F(ResearchPieces, EachTypesLevelFollowsItsFrameCounter) {
  struct Case {
    u32 type, frame, level;
  } cases[] = {
      {qz::PALETTE_ANIME_FLASH20, 0, 0},  {qz::PALETTE_ANIME_FLASH20, 3, 0},  {qz::PALETTE_ANIME_FLASH20, 4, 6},
      {qz::PALETTE_ANIME_FLASH20, 7, 6},  {qz::PALETTE_ANIME_FLASH20, 8, 0},  {qz::PALETTE_ANIME_FLASH20, 12, 6},
      {qz::PALETTE_ANIME_FLASH20, 19, 0}, {qz::PALETTE_ANIME_FLASH_STRONG20, 5, 9},
      {qz::PALETTE_ANIME_FADE_OUT, 0, 7}, {qz::PALETTE_ANIME_FADE_OUT, 15, 4}, {qz::PALETTE_ANIME_FADE_OUT, 30, 0},
      {qz::PALETTE_ANIME_FADE_IN, 10, 3}, {qz::PALETTE_ANIME_FADE_IN, 20, 7}, {qz::PALETTE_ANIME_FADE_IN, 500, 7},
      {qz::PALETTE_ANIME_HOLD, 77, 7},
      // The kit's pulses: sine over 4096 times 16 plus 16, scaled by n / 32.
      {qz::PALETTE_ANIME_PULSE60, 0, 5},  {qz::PALETTE_ANIME_PULSE60, 15, 10}, {qz::PALETTE_ANIME_PULSE60, 45, 0},
      {qz::PALETTE_ANIME_PULSE30, 0, 1},  {qz::PALETTE_ANIME_PULSE90, 0, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(qz::PaletteAnime_Level(c.type, c.frame), c.level) << "type " << c.type << " frame " << c.frame;
}

TEST_F(ResearchPieces, AFlashEndsInTheUpdateOfItsLastFrameWithTheColoursBack) {
  u16 colours[4] = {0x0000, 0x001F, 0x03E0, 0x7C00};
  const u16 saved[4] = {0x0000, 0x001F, 0x03E0, 0x7C00};
  qz::PaletteAnime *a = qz::PaletteAnime_Create((qz::HeapID)1);
  ASSERT_NE(a, nullptr);
  qz::PaletteAnime_Update(a);  // before set-up: nothing
  qz::PaletteAnime_Setup(a, colours, colours, 4);
  qz::PaletteAnime_Update(a);  // not started: nothing
  EXPECT_EQ(std::memcmp(colours, saved, sizeof colours), 0);
  qz::PaletteAnime_Start(a, qz::PALETTE_ANIME_FLASH20, 0x7FFF);
  for (u32 f = 0; f < 20; f++) {
    qz::PaletteAnime_Update(a);
    const u32 level = (f & 4) ? 6 : 0;
    for (u32 i = 0; i < 4; i++) ASSERT_EQ(colours[i], BlendOf(saved[i], level, 0x7FFF)) << "frame " << f;
    ASSERT_TRUE(qz::PaletteAnime_IsActive(a));
  }
  qz::PaletteAnime_Update(a);  // frame 20 is the last
  EXPECT_FALSE(qz::PaletteAnime_IsActive(a));
  EXPECT_EQ(std::memcmp(colours, saved, sizeof colours), 0);
  // A hold stopped mid-way keeps its colours until restored.
  qz::PaletteAnime_Start(a, qz::PALETTE_ANIME_HOLD, 0x7FFF);
  qz::PaletteAnime_Update(a);
  qz::PaletteAnime_Stop(a);
  const u16 held = colours[1];
  qz::PaletteAnime_Update(a);
  EXPECT_EQ(colours[1], held);
  EXPECT_NE(held, saved[1]);
  qz::PaletteAnime_Restore(a);
  EXPECT_EQ(std::memcmp(colours, saved, sizeof colours), 0);
  // Restarting a running fade-in starts its counter again.
  qz::PaletteAnime_Start(a, qz::PALETTE_ANIME_FADE_IN, 0x0000);
  for (int i = 0; i < 25; i++) qz::PaletteAnime_Update(a);
  qz::PaletteAnime_Start(a, qz::PALETTE_ANIME_FADE_IN, 0x0000);
  EXPECT_EQ(a->frame, 0u);
  const u32 before = qz::QJL_HeapGetFreeSize(1);
  qz::PaletteAnime_Delete(a);
  EXPECT_GT(qz::QJL_HeapGetFreeSize(1), before);
}

TEST_F(ResearchPieces, TheQueueIsARingThatHoldsOneLessThanItsCapacity) {
  qz::Queue *q = qz::Queue_Create(10, (qz::HeapID)1);
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(qz::Queue_IsEmpty(q));
  for (s32 v : {1, 2, 3}) qz::Queue_Push(q, v);
  for (s32 v : {1, 2, 3}) EXPECT_EQ(qz::Queue_Pop(q), v);
  EXPECT_TRUE(qz::Queue_IsEmpty(q));
  // Nine values fit; the tenth wraps onto the read index and reads as empty.
  for (s32 v = 0; v < 9; v++) qz::Queue_Push(q, 10 + v);
  EXPECT_FALSE(qz::Queue_IsEmpty(q));
  qz::Queue_Push(q, 19);
  EXPECT_TRUE(qz::Queue_IsEmpty(q));
  qz::Queue_Clear(q);
  qz::Queue_Push(q, 42);
  EXPECT_EQ(q->buffer[0], 42);
  EXPECT_EQ(qz::Queue_Pop(q), 42);
  qz::Queue_Delete(q);
}

}  // namespace
}  // namespace research_radar_test
