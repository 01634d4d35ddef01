// The musical's block over a new save: the props a game starts with, props
// past the hundred, and the counters that stop at their most.
#include "creature_test.h"
#include "m1/musical_save.h"

using namespace QZ_NS;

namespace m1_musical_save_test {

class Musical : public m1test::NewSaveTest {};

TEST_F(Musical, ANewGameOwnsFifteenNewPropsAndCountersStop) {
  MusicalSave *m = getAddressOfMusicalDataInfo(save_);
  EXPECT_EQ(MusicalSave_CountProps(m), 15u);
  for (u32 prop : {48u, 76u, 0u}) EXPECT_TRUE(MusicalSave_HasProp(m, prop) && MusicalSave_IsPropNew(m, prop)) << prop;
  EXPECT_FALSE(MusicalSave_HasProp(m, 2));
  EXPECT_EQ(MusicalSave_GetEquips(m)[6 * 7], 10);
  EXPECT_EQ(MusicalSave_GetAudienceGift(m, 9)[0], 4);
  EXPECT_EQ(MusicalSave_GetAudienceGift(m, 10), nullptr);
  EXPECT_FALSE(MusicalSave_HasShot(m));
  m->props[12] = 0xF0, m->props[31] = 0xFF;  // props 100-103 and past them: none
  EXPECT_EQ(MusicalSave_CountProps(m), 15u);
  MusicalSave_AddProp(m, 100);
  EXPECT_FALSE(MusicalSave_IsPropNew(m, 100));
  MusicalSave_ClearNewProps(m);
  EXPECT_FALSE(MusicalSave_IsPropNew(m, 48));
  for (u32 prop = 0; prop < 100; prop++) MusicalSave_AddProp(m, prop);
  EXPECT_TRUE(MusicalSave_HasAllProps(m));

  m->shows = 0xFFFE, m->wins = 0xFFFF;
  MusicalSave_IncShowCount(m);
  MusicalSave_IncShowCount(m);
  MusicalSave_IncWinCount(m);
  EXPECT_EQ(MusicalSave_GetShowCount(m), 0xFFFFu);
  EXPECT_EQ(MusicalSave_GetWinCount(m), 0xFFFFu);
  MusicalSave_AddTotalPoints(m, 0xFFFD);
  EXPECT_EQ(MusicalSave_GetTotalPoints(m), 0xFFFDu);
  MusicalSave_AddTotalPoints(m, 2);
  EXPECT_EQ(MusicalSave_GetTotalPoints(m), 0xFFFFu);
  MusicalSave_SetHasDistProgram(save_, 1);
  EXPECT_TRUE(MusicalSave_HasDistProgram(m));
  MusicalSave_SetPropKindCount(m, 4, 9);
  EXPECT_EQ(MusicalSave_GetPropKindCount(m, 4), 0u);
  EXPECT_EQ(m->lastPoints, 0) << "kind 4 writes nothing past the four";
}

} // namespace m1_musical_save_test
