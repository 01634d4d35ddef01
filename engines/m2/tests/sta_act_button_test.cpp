// The stage's item buttons: hidden and deaf until a script shows them, one
// use per hand by a touch, the lower band darkened until the used item has
// played, a hand with no prop showing nothing, and the props' icons drawn
// into their hands' icon areas.
#include <cstring>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g3d_sys.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/musical_system.h"
#include "m2/sta_act_button.h"
#include "m2/sta_act_item.h"
#include "m2/sta_acting.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace sta_act_button_test {
namespace {

// What the acting process answers the buttons, and the uses it was asked for.
struct ButtonStage {
  bool on = false;
  u32 usingItem = 0;
  MusItemData *items = nullptr;
  std::vector<u8> uses;
};
ButtonStage gBtn;

}  // namespace

extern "C" {
#define BTN_WRAP(ret, name, params, args, fake) \
  ret __real_##name params;                     \
  ret __wrap_##name params {                    \
    if (!gBtn.on) return __real_##name args;    \
    fake;                                       \
  }
BTN_WRAP(MusItemData *, _ZN3kav21StaActing_GetItemDataEPNS_13StaActingWorkE, (StaActingWork * w), (w),
         return gBtn.items)
BTN_WRAP(u32, _ZN3kav21StaActing_IsUsingItemEPNS_13StaActingWorkE, (StaActingWork * w), (w), return gBtn.usingItem)
BTN_WRAP(void, _ZN3kav17StaActing_UseItemEPNS_13StaActingWorkEh, (StaActingWork * w, u8 s), (w, s),
         gBtn.uses.push_back(s))
#undef BTN_WRAP
}

namespace {

constexpr HeapID kBtnHeap = 0;
// The kit's buttons: left around x 32, right around x 224, y 144-191.
constexpr int kLeftX = 32, kRightX = 224, kButtonY = 170;
// Kit props 2 and 1: a 64 x 32 and a 32 x 64 texture.
constexpr u16 kWideProp = 2, kTallProp = 1;

class StaActButtonTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    for (const char *a : {"a/0/4/4", "a/0/4/5", "a/0/4/6"}) UseKitArchive(a);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 12, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks, kBtnHeap);
    QJL_G3DSysCreate(0, 1, 0, 1, 0, kBtnHeap, nullptr);
    m2test::QuietInput();
    gBtn = ButtonStage{};
    gBtn.on = true;
    gBtn.items = MusItemData_Init(kBtnHeap);
    std::memset(&vosk_, 0, sizeof vosk_);
    for (MusicalEquip &e : vosk_.equips) e.prop = MUSICAL_NO_PROP;
    vosk_.equips[7].prop = kWideProp;
    vosk_.equips[8].prop = kTallProp;
  }
  void TearDown() override {
    if (sys_) StaActButton_TermSystem(sys_);
    MusItemData_Free(gBtn.items);
    gBtn.on = false;
    QJL_G3DSysFree();
    ClActSys_Delete();
    M2Test::TearDown();
  }
  void Create() { sys_ = StaActButton_InitSystem(kBtnHeap, (StaActingWork *)&gBtn, &vosk_); }
  // One frame, with a fresh touch at (x, y) when x is not negative.
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    StaActButton_UpdateSystem(sys_);
  }
  // The item plays for a frame and ends.
  void PlayItem() {
    gBtn.usingItem = 1;
    Frame();
    gBtn.usingItem = 0;
    Frame();
  }
  static bool Visible(ClActor *a) { return a && ClActor_IsVisible(a); }
  static s32 SpriteBrightness() {
    const u16 mode = GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT);
    if (!(mode & PLANE_OBJ)) return 0;
    const s32 level = GXi_Reg16(GX_REG_SUB + GX_REG_BLDY) & 0x1F;
    return (mode & 0xC0) == 0xC0 ? -level : level;
  }
  MusicalVoskParam vosk_{};
  StaActButtonSys *sys_ = nullptr;
};

TEST_F(StaActButtonTest, EachHandIsUsedOnceAndTheBandDarkensWhileItsItemPlays) {
  Create();
  EXPECT_FALSE(Visible(sys_->buttons[0]) || Visible(sys_->icons[0]) || Visible(sys_->touch));
  EXPECT_EQ(GXS_GetVisibleWnd() & 1u, 1u) << "window 0 covers the lower band";
  Frame(kLeftX, kButtonY);
  EXPECT_TRUE(gBtn.uses.empty()) << "deaf before a script shows the buttons";

  StaActButton_SetShowFlg(sys_, 1);
  ASSERT_TRUE(Visible(sys_->buttons[0]) && Visible(sys_->icons[0]) && Visible(sys_->buttons[1]));
  GCTX_HIDSetUsingTouch(FALSE);
  Frame(kLeftX, kButtonY);
  ASSERT_EQ(gBtn.uses, std::vector<u8>({7}));
  EXPECT_EQ(SpriteBrightness(), -8);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  ASSERT_TRUE(Visible(sys_->touch));
  s16 x, y;
  ClActor_GetPos(sys_->touch, &x, &y);
  EXPECT_EQ(x, kLeftX);
  EXPECT_EQ(y, 128);

  // Until the effect has started and ended, touches do nothing.
  Frame(kRightX, kButtonY);
  gBtn.usingItem = 1;
  Frame(kRightX, kButtonY);
  EXPECT_EQ(gBtn.uses.size(), 1u);
  EXPECT_EQ(SpriteBrightness(), -8);
  gBtn.usingItem = 0;
  Frame();
  EXPECT_FALSE(Visible(sys_->buttons[0]) || Visible(sys_->icons[0])) << "the used button goes";
  EXPECT_TRUE(Visible(sys_->buttons[1]));
  Frame(kLeftX, kButtonY);
  EXPECT_EQ(SpriteBrightness(), 0) << "bright again on the first enabled frame";
  EXPECT_EQ(gBtn.uses.size(), 1u) << "a used hand is not used again";

  Frame(kRightX, kButtonY);
  ASSERT_EQ(gBtn.uses, std::vector<u8>({7, 8}));
  PlayItem();
  // Shown again both sprites come back, but neither hand answers.
  StaActButton_SetShowFlg(sys_, 0);
  StaActButton_SetShowFlg(sys_, 1);
  EXPECT_TRUE(Visible(sys_->buttons[0]) && Visible(sys_->buttons[1]));
  Frame(kLeftX, kButtonY);
  Frame(kRightX, kButtonY);
  EXPECT_EQ(gBtn.uses.size(), 2u);
}

TEST_F(StaActButtonTest, AnEmptyHandHasNoButtonAndItsRectangleDoesNothing) {
  vosk_.equips[8].prop = MUSICAL_NO_PROP;
  Create();
  EXPECT_NE(sys_->buttons[0], nullptr);
  EXPECT_EQ(sys_->buttons[1], nullptr);
  EXPECT_EQ(sys_->icons[1], nullptr);
  StaActButton_SetShowFlg(sys_, 1);
  Frame(kRightX, kButtonY);
  EXPECT_TRUE(gBtn.uses.empty());
  EXPECT_FALSE(Visible(sys_->touch));
  Frame(kLeftX, kButtonY);
  EXPECT_EQ(gBtn.uses, std::vector<u8>({7}));
}

TEST_F(StaActButtonTest, TheTouchEffectHidesWhenItsAnimationEnds) {
  Create();
  StaActButton_SetShowFlg(sys_, 1);
  Frame(kRightX, kButtonY);
  ASSERT_TRUE(Visible(sys_->touch));
  int frames = 0;
  while (Visible(sys_->touch) && frames < 100) {
    ClActSys_Draw();
    Frame();
    frames++;
  }
  EXPECT_FALSE(Visible(sys_->touch));
  EXPECT_GT(frames, 1);
}

TEST_F(StaActButtonTest, IconsFillTheirHandsAreaByTheTexturesShape) {
  Create();
  const u8 *vram = s_HW_DB_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)sys_->chars[1], TRUE);
  // Is cell (column, row) of hand p's 8 x 8-cell area drawn?
  auto drawn = [&](u32 p, u32 col, u32 row) {
    const u8 *cell = vram + p * 2048 + col * 32 + row * 256;
    for (u32 i = 0; i < 32; i++)
      if (cell[i]) return true;
    return false;
  };
  for (u32 row = 0; row < 8; row++)
    for (u32 col = 0; col < 8; col++) {
      EXPECT_EQ(drawn(0, col, row), row >= 2 && row < 6) << "64 x 32 icon, cell " << col << "," << row;
      EXPECT_EQ(drawn(1, col, row), col >= 2 && col < 6) << "32 x 64 icon, cell " << col << "," << row;
    }
  // The texels are a plain bitmap: the kit's texel bytes run 0x11, 0x22,
  // 0x33 from the picture's first pixel, so the wide icon's first cell
  // row starts with them.
  const u8 *first = vram + 2 * 256;
  EXPECT_EQ(first[0], 0x11);
  EXPECT_EQ(first[1], 0x22);
  EXPECT_EQ(first[2], 0x33);
  // Each prop's palette goes to its hand's sprite palette.
  u16 colour;
  std::memcpy(&colour, s_HW_DB_OBJ_PLTT + 1 * 2, 2);
  EXPECT_EQ(colour, 0x7FFF);
  std::memcpy(&colour, s_HW_DB_OBJ_PLTT + 32 + 3 * 2, 2);
  EXPECT_EQ(colour, 0x001F);
}

TEST_F(StaActButtonTest, DeletingTurnsTheWindowOffAndFreesWhatItMade) {
  Create();
  StaActButton_TermSystem(sys_);
  sys_ = nullptr;
  EXPECT_EQ(GXS_GetVisibleWnd(), 0u);
  // Everything it loaded is free again: a second system loads the same.
  Create();
  for (u32 r = 0; r < STA_ACT_BUTTON_RESOURCES; r++) {
    EXPECT_GE(sys_->pltt[r], 0);
    EXPECT_GE(sys_->chars[r], 0);
    EXPECT_GE(sys_->cells[r], 0);
  }
}

}  // namespace
}  // namespace sta_act_button_test
