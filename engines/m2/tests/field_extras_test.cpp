// Small field services: the extra height areas, the bay's dive squares and
// the actor scene's material colour preset.
#include "m2_test.h"
#include "m2/billboard_actor.h"
#include "m2/fld_act_mat_color.h"
#include "m2/height_ex.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

namespace {

class FieldExtras : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
};

// An area in use refuses new values, so it has to be taken out of use before it can be set again.
TEST_F(FieldExtras, HeightAreasKeepTheirFirstValuesUntilTakenOutOfUse) {
  HeightExTable *t = HeightEx_CreateTable(HEIGHT_EX_AREAS, 0);
  EXPECT_FALSE(HeightEx_IsPointInAreaAt(0, 0, t, 0));
  HeightEx_SetArea(0, 5, 7, 1, 1, 0x3000, 9, t);
  HeightEx_SetArea(0, 0, 0, 20, 20, 0x1000, 4, t);  // in use: kept
  EXPECT_EQ(HeightEx_GetAreaHeight(0, t), 0x3000);
  // An area covers its start up to but not including start plus size. The 1 × 1 area at (5, 7)
  // therefore holds only that cell; the others are its neighbours on three sides.
  const struct {
    u32 x, z;
    bool in;
  } cells[] = {{5, 7, true}, {6, 7, false}, {5, 8, false}, {4, 7, false}};
  for (auto c : cells) EXPECT_EQ(HeightEx_IsPointInAreaAt(c.x, c.z, t, 0), c.in) << c.x << "," << c.z;
  HeightEx_SetAreaInUse(0, FALSE, t);
  EXPECT_FALSE(HeightEx_IsPointInAreaAt(5, 7, t, 0));  // out of use: never hit
  HeightEx_SetArea(0, 0, 0, 20, 20, 0x1000, 4, t);
  // 4 comes from the second set of values, where the first had 9, so the area really was replaced.
  EXPECT_EQ(HeightEx_GetAreaAttr(0, t), 4u);
  EXPECT_TRUE(HeightEx_IsPointInAreaAt(19, 19, t, 0));
  HeightEx_SetArea(HEIGHT_EX_AREAS, 0, 0, 1, 1, 0, 0, t);  // past the table: nothing
  HeightEx_SetAreaInUse(HEIGHT_EX_AREAS + 3, TRUE, t);
  EXPECT_FALSE(HeightEx_IsPointInAreaAt(0, 0, t, HEIGHT_EX_AREAS));
  HeightEx_FreeTable(t);
}

// Each square is 3 cells wide: from (10, 20) it takes x 10 to 12 and z 20 to 22, so (12, 22) is in
// while (13, 20) and (10, 23) are out. 615 is the answer outside the squares and for any other
// zone tried.
TEST_F(FieldExtras, DiveSquaresOfTheBay) {
  // The kit's squares: zone 240 at (10, 20) to 230, at (30, 20) to 231, and two more.
  const struct {
    u32 zone, x, z, to;
  } cases[] = {{240, 10, 20, 230}, {240, 12, 22, 230}, {240, 13, 20, 615}, {240, 31, 21, 231},
               {240, 10, 23, 615}, {240, 11, 41, 232}, {241, 10, 20, 615}, {0, 0, 0, 615}};
  for (auto c : cases)
    EXPECT_EQ(DecideZaredivRuinsDiveZoneByGoudaeBayPos(c.zone, c.x, c.z), c.to) << c.zone << " " << c.x << "," << c.z;
}

TEST_F(FieldExtras, APresetGivesTheActorSceneItsNormalAndColours) {
  // A whole member is 36 bytes, little-endian: three 32-bit words for the normal, then twelve
  // 16-bit colour parts in groups of three.
  Bytes good;
  for (s32 v : {0, 0x2000, 0})
    for (int i = 0; i < 4; i++) good.push_back((u8)(v >> 8 * i));
  for (u16 c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 31, 31, 31}) good.insert(good.end(), {(u8)c, (u8)(c >> 8)});
  ASSERT_TRUE(romfix::WriteFile("mat.varc", romfix::Varc({good, Bytes(10, 0xFF)})));
  static const char *paths[ARC_ACTOR_MAT_COLOR + 1];
  // Every archive id gets the same file, so the one the preset loader asks for is there whatever
  // its number.
  for (const char *&p : paths) p = "mat.varc";
  QJL_ArcSysInit(paths, ARC_ACTOR_MAT_COLOR + 1);
  FldActMatColorPreset *p = FldActMatColorPreset_Create(0);
  FldActMatColorPreset_Load(p, 0);
  BillboardActorScene scene{};
  FldActMatColorPreset_Apply(p, &scene);
  // Five bits per part with the first lowest: 1, 2, 3 pack to 1 + 64 + 3072 = 3137, and three
  // times 31 gives 0x7FFF.
  EXPECT_EQ(scene.setup.diffuse, 1 | 2 << 5 | 3 << 10);
  EXPECT_EQ(scene.setup.emission, 0x7FFF);
  // A short member leaves the preset as it was.
  testing::internal::CaptureStderr();
  // Member 1 has only 10 bytes, so the load must report it by number and keep the values read from
  // member 0.
  FldActMatColorPreset_Load(p, 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("preset 1"), std::string::npos);
  EXPECT_EQ(p->preset.diffuse[2], 3);
  FldActMatColorPreset_Free(p);
}

} // namespace
