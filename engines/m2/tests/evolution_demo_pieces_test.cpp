// The evolution's pieces: two leave the grid a frame onto the helix, spin
// there for at least 240 frames, are hidden two a frame once white, and fly
// home; the palette fade to and from white.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "m2/evolution_demo.h"
#include "m2/heap.h"
#include "m2_test.h"

namespace evolution_demo_pieces_test {

using namespace QZ_NS;
using m2test::M2Test;

class EvolutionPieces : public M2Test {
 protected:
  EvolutionDemoPieces *set_ = nullptr;
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    u32 size = 0;
    *(float *)PORT_AssetTestFind("KXCO", "evolution_demo_pieces_sHelixBandDrop", &size) = 5.0f;
    *(float *)PORT_AssetTestFind("KXCO", "evolution_demo_pieces_sHelixTop", &size) = 16.0f;
    set_ = (EvolutionDemoPieces *)QJL_HeapAlloc(0, sizeof(EvolutionDemoPieces), TRUE);
    std::memset(set_, 0, sizeof *set_);
    EvolutionDemoPieces_Init(set_, 0);
  }
  void TearDown() override {
    QJL_HeapFree(set_);
    M2Test::TearDown();
  }
  u32 Count(u32 state) const {
    u32 n = 0;
    for (const EvolutionDemoPiece &p : set_->pieces) n += p.state == state;
    return n;
  }
  u32 Hidden() const {
    u32 n = 0;
    for (const EvolutionDemoPiece &p : set_->pieces) n += p.alpha == 0;
    return n;
  }
  // Frames of motion until the motion state is `motion`, at most `limit`.
  u32 MoveUntil(u32 motion, u32 limit) {
    u32 frames = 0;
    while (set_->motion != motion && frames < limit) {
      EvolutionDemoPieces_Move(set_, 0);
      EvolutionDemoPieces_Update(set_, 0);
      frames++;
    }
    return frames;
  }
};

TEST_F(EvolutionPieces, GridAndHelixLayout) {
  // The grid: 18 x 18 pieces of 2.0220568 around the origin, 5.33 texels each.
  const EvolutionDemoPiece &first = set_->pieces[0], &last = set_->pieces[EVO_PIECES - 1];
  EXPECT_EQ(-70400, first.home.x);  // -18.198511 + 1.0110284
  EXPECT_EQ(70400, first.home.y);
  EXPECT_EQ(-first.home.x, last.home.x);
  EXPECT_EQ(-first.home.y, last.home.y);
  EXPECT_EQ(16 * 4096, first.s0);
  EXPECT_EQ(first.s0 + 21845, first.s1);
  EXPECT_EQ(0, set_->rowsStarted);
  EXPECT_EQ(17, set_->upperColumn);
  EXPECT_EQ(8, set_->upperRow);
  // Row 0, column 9 is helix index 1; row 2, column 17 index 53.
  EXPECT_EQ(65536u / 54, set_->pieces[9].helixAngle);
  EXPECT_EQ(53u * 65536 / 54, set_->pieces[2 * 18 + 17].helixAngle);
  // The helix is widest at the ends and 10.0 where it crosses height 0.
  for (const EvolutionDemoPiece &p : set_->pieces) {
    const float y = (float)p.height / 4096.0f;
    EXPECT_NEAR(10.0f + 40.0f * y * y / 1936.0f, (float)p.radius / 4096.0f, 0.001f);
    EXPECT_LE(std::abs(p.direction.y), 4096);
    EXPECT_LE(SquaredLengthXZ(p.direction.x, p.direction.z), 4096 + 16);
  }
}

TEST_F(EvolutionPieces, TwoPiecesLeaveTheGridEachFrame) {
  EvolutionDemoPieces_Move(set_, 0);
  EXPECT_EQ((u32)EVO_MOTION_GATHER, set_->motion);
  EXPECT_EQ(1536, set_->spinSpeed);
  EXPECT_EQ((u32)EVO_PIECES, Count(EVO_PIECE_WAITING));
  EvolutionDemoPieces_Move(set_, 0);
  EXPECT_EQ(2u, Count(EVO_PIECE_TO_HELIX));
  const VEC_Vec before = set_->pieces[0].position;
  EXPECT_EQ(before.x, set_->pieces[0].home.x);  // released, not yet moved
  EvolutionDemoPieces_Move(set_, 0);
  EXPECT_EQ(4u, Count(EVO_PIECE_TO_HELIX));
  EXPECT_EQ(before.x + set_->pieces[0].direction.x, set_->pieces[0].position.x);
  EXPECT_EQ(1, set_->rowsStarted);
  for (u32 f = 0; f < 10; f++) EvolutionDemoPieces_Move(set_, 0);
  EXPECT_EQ(2, set_->rowsStarted);  // 24 pieces released: row 1 has begun
}

TEST_F(EvolutionPieces, SpinLastsUntilWhiteAndTheExchangeIsDone) {
  const u32 gathering = MoveUntil(EVO_MOTION_SPIN, 1000);
  ASSERT_EQ((u32)EVO_MOTION_SPIN, set_->motion);
  EXPECT_GT(gathering, 162u);
  EXPECT_EQ((u32)EVO_PIECES, Count(EVO_PIECE_ON_HELIX));
  EXPECT_EQ((u32)EVO_FADE_GATHERED, set_->fadeState);
  // On the helix each piece stays at its radius and height as it turns.
  for (const EvolutionDemoPiece &p : set_->pieces) {
    EXPECT_EQ(p.height, p.position.y);
    EXPECT_NEAR((double)p.radius, std::sqrt((double)p.position.x * p.position.x + (double)p.position.z * p.position.z),
                32.0);
  }
  // Not white: nothing is hidden and the spin goes on past 240 frames.
  EXPECT_EQ(400u, MoveUntil(EVO_MOTION_RETURN, 400));
  EXPECT_EQ(0u, Hidden());
  // White: two pieces a frame from the middle rows outwards.
  set_->fadeState = EVO_FADE_WHITE;
  EvolutionDemoPieces_Move(set_, 0);
  EXPECT_EQ(2u, Hidden());
  EXPECT_EQ(0, set_->pieces[8 * 18 + 17].alpha);
  EXPECT_EQ(0, set_->pieces[9 * 18 + 0].alpha);
  const u32 rest = MoveUntil(EVO_MOTION_RETURN, 1000);
  EXPECT_EQ((u32)EVO_PIECES, Hidden());
  EXPECT_EQ(161u, rest);  // the last 161 pairs, then the frame that leaves
  EXPECT_EQ(-1, set_->upperRow);
  EXPECT_EQ(18, set_->lowerRow);
}

TEST_F(EvolutionPieces, PiecesFlyHomeInReverseOrder) {
  MoveUntil(EVO_MOTION_SPIN, 1000);
  set_->fadeState = EVO_FADE_WHITE;
  MoveUntil(EVO_MOTION_RETURN, 1000);
  EvolutionDemoPieces_Move(set_, 0);
  EXPECT_EQ((u32)EVO_PIECE_HOMEWARD, set_->pieces[EVO_PIECES - 1].state);
  EXPECT_EQ((u32)EVO_PIECE_HOMEWARD, set_->pieces[EVO_PIECES - 2].state);
  EXPECT_EQ((u32)EVO_PIECE_ON_HELIX, set_->pieces[0].state);
  MoveUntil(EVO_MOTION_DONE, 2000);
  ASSERT_EQ((u32)EVO_MOTION_DONE, set_->motion);
  EXPECT_EQ((u32)EVO_FADE_RETURNED, set_->fadeState);
  for (const EvolutionDemoPiece &p : set_->pieces) {
    EXPECT_EQ(p.home.x, p.position.x);
    EXPECT_EQ(p.home.y, p.position.y);
    EXPECT_EQ(p.home.z, p.position.z);
  }
}

TEST_F(EvolutionPieces, FadeLevelsAndColours) {
  struct Fade {
    s32 start, end, wait, step;
    s16 level, storedStep;
  } cases[] = {
      {0, 31, 0, 1, 0, 1},    {31, 0, 0, 1, 31, -1},  // the step turns towards the end
      {-5, 40, 0, -3, 0, 3},  {31, 31, 0, 31, 31, 0},  // limits; same start and end: done
      {0, 10, 0, 99, 0, 31},
  };
  for (const Fade &c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " by " << c.step);
    EvolutionDemoPieces_SetFade(set_, 0, 0x7FFF, c.start, c.end, c.wait, c.step);
    EXPECT_EQ(c.level, set_->fadeLevel);
    EXPECT_EQ(c.storedStep, set_->fadeStep);
  }
  // A large step stops at its end.
  EvolutionDemoPieces_UpdateFade(set_);
  EXPECT_EQ(10, set_->fadeLevel);
  EXPECT_TRUE(EvolutionDemoPieces_IsFadeDone(set_));
  // A wait of one frame before each level, the first included.
  EvolutionDemoPieces_SetFade(set_, 0, 0x7FFF, 0, 2, 1, 1);
  const s16 levels[] = {0, 0, 1, 1, 2};
  for (s16 want : levels) {
    EXPECT_EQ(want, set_->fadeLevel);
    EvolutionDemoPieces_UpdateFade(set_);
  }
  EXPECT_TRUE(EvolutionDemoPieces_IsFadeDone(set_));
  // Without a palette the source colours are black: half way is grey, 31 white.
  EvolutionDemoPieces_SetFade(set_, 0, 0x7FFF, 16, 16, 0, 0);
  EXPECT_EQ(0x3DEF, set_->faded[1]);
  EvolutionDemoPieces_SetFade(set_, 0, 0x7C1F, 31, 31, 0, 0);
  EXPECT_EQ(0x7C1F, set_->faded[15]);
  // Whitening: state 2 until the fade ends, then white.
  EvolutionDemoPieces_Whiten(set_, 0);
  u32 frames = 0;
  while (!EvolutionDemoPieces_IsWhite(set_) && frames < 100) {
    EvolutionDemoPieces_Update(set_, 0);
    frames++;
  }
  EXPECT_EQ(32u, frames);
}

}  // namespace evolution_demo_pieces_test
