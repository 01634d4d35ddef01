// The subway train on the kit's field: its type's model read on first use,
// one animation bound at a time and played to its end, hidden on request;
// and the world tournament's rows by id.
#include "kit_field_fixture.h"

#include "m2/field_effects.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_helpers.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"

namespace field_helpers_test {

using namespace QZ_NS;

class SubwayTrain : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    effects_ = Field_GetFieldEffects(field_);
    const u32 kind = FLDEFF_KIND_BTRAIN;
    FieldEffects_Load(effects_, &kind, 1);
    ASSERT_TRUE(FieldEffects_IsLoaded(effects_, kind));
  }
  FieldEffects *effects_ = nullptr;
};

// The kit's animations run 3, 5, 7 and 9 frames.
TEST_F(SubwayTrain, OneAnimationPlaysToItsEndAndAnotherStartsFromItsFirstFrame) {
  const VEC_Vec at = {3 << 16, 0, 5 << 16};
  FldeffBtrain *train = FldeffBtrain_Start(effects_, 2, &at);
  ASSERT_NE(train, nullptr);
  BOOL ended = TRUE;
  EXPECT_EQ(FldeffBtrain_GetAnime(train, &ended), (u32)BTRAIN_ANIM_NONE);
  FieldEffects_UpdateObject((FldEffTask *)train);
  EXPECT_FALSE(ended);
  for (u32 anime : {1u, 3u}) {
    SCOPED_TRACE(anime);
    FldeffBtrain_SetAnime(train, anime);
    EXPECT_EQ(FldeffBtrain_GetAnime(train, &ended), anime);
    EXPECT_FALSE(ended);
    int frames = 0;
    for (; frames < 20; frames++) {
      FieldEffects_UpdateObject((FldEffTask *)train);
      FldeffBtrain_GetAnime(train, &ended);
      if (ended) break;
    }
    EXPECT_EQ(frames + 1, (int)(3 + 2 * anime)) << "ended on its last frame";
  }
  FldeffBtrain_SetAnime(train, 4);  // past the four: ignored
  EXPECT_EQ(FldeffBtrain_GetAnime(train, nullptr), 3u);
  FldeffBtrain_SetHidden(train, 1);
  FieldEffects_Draw(effects_);
  // A second train of the same type shares the kind's model; a type past
  // the eight shows nothing.
  EXPECT_NE(FldeffBtrain_Start(effects_, 2, &at), nullptr);
  EXPECT_EQ(FldeffBtrain_Start(effects_, BTRAIN_TYPES, &at), nullptr);
  FldeffBtrain_SetAnime(nullptr, 1);
  FldeffBtrain_SetHidden(nullptr, 1);
}

TEST(QWTInfo, IdsOutsideOneToFifteenReadTheRowOfFour) {
  const struct {
    u32 id, row;
  } cases[] = {{1, 1}, {4, 4}, {15, 15}, {0, 4}, {16, 4}, {255, 4}};
  for (const auto &c : cases) {
    const QWTTournamentInfo *info = GetQWTTournamentInfo(c.id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->typeNameMsg, 100 + c.row) << c.id;
    EXPECT_EQ(info->points[3], 4 * c.row) << c.id;
  }
}

} // namespace field_helpers_test
