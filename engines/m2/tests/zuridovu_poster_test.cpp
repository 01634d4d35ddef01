// The film studio's poster board through the real field: the zone's
// gimmick loads the board at map load, and the end frees it with the
// slot, so the zone loads again.
#include "gym_zone_fixture.h"

#include "m2/zuridovu_poster.h"

namespace zuridovu_poster_test {

using namespace QZ_NS;

using Poster = m2test::GymZone;

TEST_F(Poster, TheBoardIsPlacedShownAtMapLoadAndFreedWithItsSlot) {
  for (int visit = 0; visit < 2; visit++) {
    Field *f = EnterZone(604);
    auto *w = (ZuridovuPosterWork *)Field_GetGimmickWorkBlock(f, 1);
    ASSERT_NE(w, nullptr) << "visit " << visit;
    EXPECT_EQ(w->set, Set(f));
    EXPECT_EQ(w->field, f);
    const QJL_G3DObjStatus *board = FieldExpObj_GetActorMatrixPtr(Set(f), 0, 0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->trans.x, 0);
    EXPECT_EQ(board->trans.z, 0);
    EXPECT_FALSE(FieldExpObj_IsActorHidden(Set(f), 0, 0));
    EXPECT_TRUE(Set(f)->slots[0].actors[0].culling);
    Frames(2);
    Leave(f);
  }
}

}  // namespace zuridovu_poster_test
