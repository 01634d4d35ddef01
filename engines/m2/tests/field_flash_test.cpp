// The cave's dark mask: which maps have it, the widening by the flash move
// over its frames, hiding, and the last of two commands in one frame.
#include "m2_test.h"
#include "m2/field_flash.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class FieldFlashTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::gSounds.clear();
  }
};

TEST_F(FieldFlashTest, OnlyDarkOrLitMapsHaveAMask) {
  const struct {
    u32 permissions;
    bool mask;
    u32 state;
  } cases[] = {{0, false, 0}, {FLASH_PERMIT_DARK, true, FLASH_SMALL}, {FLASH_PERMIT_USED, true, FLASH_OPEN},
               {FLASH_PERMIT_DARK | FLASH_PERMIT_USED, true, FLASH_OPEN}};
  for (auto c : cases) {
    testing::internal::CaptureStderr();  // the kit has no mask model
    FieldSkillMapEff *e = FieldSkillMapEff_Create(c.permissions, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(FieldSkillMapEff_GetFlash(e) != nullptr, c.mask) << c.permissions;
    FieldSkillMapEff_Update(e);
    FieldSkillMapEff_Draw(e);  // nothing to draw without the model
    if (c.mask) {
      EXPECT_EQ(FieldFlash_GetState(FieldSkillMapEff_GetFlash(e)), c.state) << c.permissions;
    }
    FieldSkillMapEff_Free(e);
  }
  EXPECT_EQ(FieldFlash_GetState(nullptr), (u32)FLASH_OPEN);  // nothing to wait for
}

TEST_F(FieldFlashTest, TheFlashWidensTheOpeningOverFifteenFrames) {
  testing::internal::CaptureStderr();
  FieldFlash *f = FieldFlash_Create(0);
  testing::internal::GetCapturedStderr();
  FieldFlash_RequestState(f, FLASH_CMD_INIT);
  FieldFlash_Update(f);
  EXPECT_EQ(FieldFlashAnimation_GetScale(&f->anim), 0x3000);
  FieldFlash_RequestState(f, FLASH_CMD_EXPAND);
  FX_fx32 last = 0x3000;
  for (int i = 1; i <= 15; i++) {
    FieldFlash_Update(f);
    EXPECT_EQ(FieldFlash_GetState(f), (u32)FLASH_OPENING) << i;
    EXPECT_GT(FieldFlashAnimation_GetScale(&f->anim), last);
    last = FieldFlashAnimation_GetScale(&f->anim);
  }
  EXPECT_EQ(last, 43520);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1894}));
  FieldFlash_Update(f);  // the sixteenth update
  EXPECT_EQ(FieldFlash_GetState(f), (u32)FLASH_OPEN);
  // Two commands in a frame: the last runs; hiding empties the mask.
  FieldFlash_RequestState(f, FLASH_CMD_INIT);
  FieldFlash_RequestState(f, FLASH_CMD_HIDE);
  FieldFlash_Update(f);
  EXPECT_EQ(FieldFlash_GetState(f), (u32)FLASH_HIDDEN);
  EXPECT_EQ(FieldFlashAnimation_GetScale(&f->anim), 0);
  FieldFlash_Free(f);
}

} // namespace
