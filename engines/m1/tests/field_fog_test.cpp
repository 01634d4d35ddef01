// The field fog: the density ramp, writes only after a change, blends
// truncating toward zero, and the zone loader's delay; then a continued
// game's field, which loads zone A's fog record.
#include <cstring>

#include "creature_test.h"
#include "gx/g3x.h"
#include "gx/gx_hw.h"
#include "m1_field_run.h"
#include "m1kit.h"
#include "m1/field_fog.h"
#include "m1/fieldmap.h"

using namespace QZ_NS;

namespace m1_field_fog_test {

// Fixture whose tests read the fog colour register back, since its value is what shows whether a
// flush wrote.
class FieldFogTest : public m1test::CreatureTest {
 protected:
  static u32 FogColorRegister() { return GXi_Reg32(G3X_REG_FOG_COLOR); }
};

TEST_F(FieldFogTest, StartsWithTheDefaultRampAndWritesOnlyAfterAChange) {
  FieldFog *fog = FieldFog_Create(0);
  const u8 ramp[] = {0, 4, 8, 28, 33, 37, 127};
  const u32 at[] = {0, 1, 2, 7, 8, 9, 31};
  // The samples fit i * 4 + i / 8 in whole numbers: entry 7 gives 28, entry 8 gives 33 and entry
  // 31 gives 127.
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(fog->densityTable[at[i]], ramp[i]) << at[i];
  EXPECT_EQ(fog->alpha, 31);
  EXPECT_EQ(fog->offset, 0x7FFF);
  EXPECT_EQ(fog->dirty, 0u) << "the default table alone writes nothing";
  // A marker planted behind the fog's back: with dirty at 0 the flush must leave it standing.
  GXi_Reg32(G3X_REG_FOG_COLOR) = 0xDEAD;
  FieldFog_Flush(fog);
  EXPECT_EQ(FogColorRegister(), 0xDEADu);
  FieldFog_SetColor(fog, 0x1234);
  FieldFog_SetAlpha(fog, 20);
  FieldFog_SetEnabled(fog, TRUE);
  FieldFog_Flush(fog);
  // Colour sits in the low 16 bits and alpha starts at bit 16, so 20 and 0x1234 read back as
  // 0x141234.
  EXPECT_EQ(FogColorRegister(), 0x1234u | 20u << 16) << "three setters, one write";
  EXPECT_EQ(GXi_Reg8(G3X_REG_FOG_TABLE + 31), 127);
  // Zeroed by hand, so a second write would show by bringing 0x141234 back.
  GXi_Reg32(G3X_REG_FOG_COLOR) = 0;
  FieldFog_Flush(fog);
  EXPECT_EQ(FogColorRegister(), 0u) << "no change, no write";
  FieldFog_Free(fog);
}

TEST_F(FieldFogTest, BlendsTruncateTowardZeroAndACountOf0DoesNothing) {
  FieldFog *fog = FieldFog_Create(0);
  FieldFog_SetDepthShift(fog, 2);
  // Blends from the current offset 0x7FFF and shift 2 to the given end values over 4 updates.
  FieldFog_Animate(fog, 0x7FFF - 7, 0, 4);
  const u8 shifts[] = {2, 1, 1, 0};
  // The offset moves by -7 * frame / 4: -1.75, -3.5, -5.25 and -7 become -1, -3, -5 and -7.
  // Rounding down would give -2 on the first frame. The shift likewise moves by -0.5 first, which
  // truncates to 0 and leaves 2.
  const s32 offsets[] = {0x7FFF - 1, 0x7FFF - 3, 0x7FFF - 5, 0x7FFF - 7};
  for (u32 f = 0; f < 4; f++) {
    ASSERT_TRUE(FieldFog_IsAnimationRunning(fog));
    FieldFog_Update(fog);
    EXPECT_EQ(FieldFog_GetDepthShift(fog), shifts[f]) << "frame " << f + 1;
    EXPECT_EQ(fog->offset, offsets[f]) << "frame " << f + 1;
  }
  EXPECT_FALSE(FieldFog_IsAnimationRunning(fog));
  // Clears what the finished blend left, so the check below sees only the call with count 0.
  fog->dirty = 0;
  FieldFog_AnimateEx(fog, 100, 200, 5, 9, 0);
  EXPECT_FALSE(FieldFog_IsAnimationRunning(fog));
  FieldFog_Update(fog);
  EXPECT_EQ(fog->offset, 0x7FFF - 7) << "nothing changes";
  EXPECT_EQ(fog->dirty, 0u);
  EXPECT_EQ(FieldFogAnimation_CalcFogOffset(&fog->animation), 200) << "a count of 0 gives the end value";
  FieldFog_Free(fog);
}

TEST_F(FieldFogTest, TheLoaderReadsTheRecordAfterItsDelayAndKeepsTheStaticLight) {
  const u16 before = QJL_HeapGetAllocationCount(0);
  FieldFogCtrl *c = FieldFogCtrl_Create(0);
  EXPECT_FALSE(FieldFogCtrl_IsStaticLightExists(c));
  FieldFogCtrl_RequestLoad(c, FIELD_FOG_NONE, 9, 1);
  EXPECT_FALSE(FieldFogCtrl_IsLoadRequest(c)) << "no member: only the light index";
  EXPECT_EQ(FieldFogCtrl_GetStaticLightIndex(c), 9u);
  // With a delay of 2 the first update only counts down and the second reads the record.
  FieldFogCtrl_RequestLoad(c, m1kit::kZoneAFog, FIELD_FOG_NONE, 2);
  FieldFogCtrl_Update(c, 0);
  EXPECT_TRUE(FieldFogCtrl_IsLoadRequest(c));
  EXPECT_EQ(FieldFogCtrl_GetFogParam0(c), (u32)FIELD_FOG_NONE);
  FieldFogCtrl_Update(c, 0);
  EXPECT_FALSE(FieldFogCtrl_IsLoadRequest(c));
  EXPECT_EQ(FieldFogCtrl_GetFogParam0(c), m1kit::kZoneAFogParams[0]);
  EXPECT_EQ(FieldFogCtrl_GetFogParam1(c), m1kit::kZoneAFogParams[1]);
  // Member 0 is empty: too short a record reads as none.
  FieldFogCtrl_RequestLoad(c, 0, FIELD_FOG_NONE, 1);
  // The parameters still hold zone A's values here, so reading none proves that the short record
  // replaced them.
  FieldFogCtrl_Update(c, 0);
  EXPECT_EQ(FieldFogCtrl_GetFogParam1(c), (u32)FIELD_FOG_NONE);
  FieldFogCtrl_Reset(c);
  EXPECT_FALSE(FieldFogCtrl_IsStaticLightExists(c));
  FieldFogCtrl_Free(c);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), before);
}

class FieldFogRun : public m1test::FieldRunTest {};

TEST_F(FieldFogRun, TheContinuedFieldLoadsZoneAsFogRecordOnItsFirstUpdate) {
  u32 params[2] = {0, 0};
  // Starts as the failing answer: if the callback never runs, or an assertion returns from it
  // early, the check after the run fails.
  bool pending = true;
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        ASSERT_NE(field->fogCtrl, nullptr);
        ASSERT_NE(field->fog, nullptr);
        pending = FieldFogCtrl_IsLoadRequest(field->fogCtrl);
        params[0] = FieldFogCtrl_GetFogParam0(field->fogCtrl);
        params[1] = FieldFogCtrl_GetFogParam1(field->fogCtrl);
      },
      1));
  EXPECT_FALSE(pending);
  EXPECT_EQ(params[0], m1kit::kZoneAFogParams[0]);
  EXPECT_EQ(params[1], m1kit::kZoneAFogParams[1]);
}

}  // namespace m1_field_fog_test
