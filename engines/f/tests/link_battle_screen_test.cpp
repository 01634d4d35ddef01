// The link battle screens' shared steps and the partner preview's panels
// and slide.
#include <vector>

#include "f/battle_main.h"
#include "f/bg_config.h"
#include "f/field_battle_dto.h"
#include "f/heap.h"
#include "f/link_battle_screen.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/screen_fade.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel_summary.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}  // namespace f_storage_box_test

namespace f_link_battle_screen_test {

constexpr u32 kHeap = 0;

class LinkScreen : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    std::memset(&args_, 0, sizeof args_);
    std::memset(&screen_, 0, sizeof screen_);
    args_.heapId = kHeap;
    screen_.args = &args_;
  }
  void TearDown() override {
    if (screen_.palette) {
      PaletteData_FreeBuffer(screen_.palette, PLTTBUF_MAIN_BG);
      PaletteData_Free(screen_.palette);
    }
    for (Party *&p : parties_) Heap_Free(p);
    if (screen_.bgConfig) Heap_Free(screen_.bgConfig);
    VoskelTest::TearDown();
  }
  // A party of level-5 creatures, each able (A), fainted (F), poisoned (P)
  // or an egg (E).
  Party *NewParty(const char *kinds) {
    Party *party = Party_New(kHeap);
    Voskel *z = Voskel_New(kHeap);
    for (const char *k = kinds; *k; k++) {
      Make(z, fkit::kSpeciesMixed, 5);
      if (*k == 'F') Set<u32>(z, VOSKEL_VALUE_CURRENT_HP, 0);
      if (*k == 'P') Set<u32>(z, VOSKEL_VALUE_STATUS, 0x8);
      if (*k == 'E') Set<u32>(z, VOSKEL_VALUE_IS_EGG, 1);
      Party_AddVoskel(party, z);
    }
    Heap_Free(z);
    parties_.push_back(party);
    return party;
  }
  BattleIntroDisplay args_;
  LinkBattleScreen screen_;
  std::vector<Party *> parties_;
};

// The icon's animation: none without HP whatever the condition, the
// condition's whatever the HP, else by the bar's colour band.
TEST_F(LinkScreen, TheIconAnimationFollowsHPThenConditionThenBand) {
  struct Case {
    u16 hp, max;
    s32 mark;
    u32 anim;
  } const cases[] = {
      {0, 40, 3, 0},  {40, 40, 7, 1}, {40, 40, 0, 1}, {40, 40, 3, 5}, {2, 40, 2, 5},
      {30, 40, 7, 2}, {20, 40, 7, 3}, {8, 40, 7, 4},
  };
  for (const Case &c : cases) {
    LinkPanelInfo panel{};
    panel.species = 1, panel.curHP = c.hp, panel.maxHP = c.max, panel.statusMark = c.mark;
    EXPECT_EQ(ov10_02221E84(&panel), c.anim) << c.hp << "/" << c.max << " mark " << c.mark;
  }
}

// Slots 0-2 of the first half's party fill panels 0-2, the second half's
// 3-5; a slot past a party (or a half with none) stays empty, unmarked.
TEST_F(LinkScreen, PanelsTakeThreeSlotsOfEachHalf) {
  args_.parties[0] = NewParty("AF");
  args_.parties[2] = NewParty("PAAA");
  args_.parties[1] = NewParty("AAA");  // not a half: never shown
  ov10_02221D14(&screen_);
  const u16 species[6] = {fkit::kSpeciesMixed, fkit::kSpeciesMixed, 0, fkit::kSpeciesMixed, fkit::kSpeciesMixed,
                          fkit::kSpeciesMixed};
  const s32 marks[6] = {7, 6, 7, SUMMARY_STATUS_ICON_POISONED, 7, 7};
  for (u32 p = 0; p < 6; p++) {
    EXPECT_EQ(screen_.panels[p].species, species[p]) << p;
    EXPECT_EQ(screen_.panels[p].statusMark, marks[p]) << p;
    if (species[p]) {
      EXPECT_EQ(screen_.panels[p].level, 5u) << p;
    }
  }
  EXPECT_EQ(screen_.panels[1].curHP, 0u);
  EXPECT_GT(screen_.panels[0].maxHP, 0u);
  EXPECT_EQ(ov10_02221E84(&screen_.panels[3]), 5u) << "the poisoned lead";

  args_.parties[2] = nullptr;
  ov10_02221D14(&screen_);
  for (u32 p = 3; p < 6; p++) EXPECT_EQ(screen_.panels[p].species, 0u) << p;
}

// Each creature's panel takes palette p + 3 in its side's colour: the
// partner's on the side `layout` names, whichever half it fills; an
// empty panel keeps the empty tilemap's own palette and its row.
TEST_F(LinkScreen, PanelsTakeTheirSidesColours) {
  screen_.bgConfig = BgConfig_New(kHeap);
  screen_.palette = PaletteData_New(kHeap);
  PaletteData_AllocBuffer(screen_.palette, PLTTBUF_MAIN_BG, 512, kHeap);
  LinkBattleScreen_InitLayer(&screen_, 2, FALSE);
  for (u32 k = 0; k < 3; k++)
    for (u32 c = 0; c < 16; c++) screen_.keptPalettes[k][c] = (u16)(0x100 * (k + 1) + c);
  for (u32 f = 0; f < 3; f++)
    for (u16 &e : screen_.panelTilemaps[f]) e = (u16)(f << 12 | 7);
  for (u32 p = 0; p < 6; p++) screen_.panels[p].species = p == 4 ? 0 : 1;
  for (u8 layout : {0, 1}) {
    args_.flag = layout;
    ov10_02221AE4(&screen_);
    const u16 *map = (const u16 *)Bg_GetTilemapBuffer(screen_.bgConfig, 2);
    const u16 *colours = PaletteData_GetUnfadedBuffer(screen_.palette, PLTTBUF_MAIN_BG);
    ASSERT_TRUE(map && colours);
    for (u32 p = 0; p < 6; p++) {
      const u16 entry = map[fkit::kLinkPanelY(p) * 32 + fkit::kLinkPanelX(p) + 15];
      if (p == 4) {
        EXPECT_EQ(entry, 2 << 12 | 7) << "the empty panel";
        EXPECT_EQ(colours[(p + 3) * 16 + 1], 0u);
        continue;
      }
      EXPECT_EQ(entry, (p + 3) << 12 | 7) << layout << " panel " << p;
      const bool partner = (p < 3) == (layout == 1);
      EXPECT_EQ(colours[(p + 3) * 16 + 1], partner ? 0x201 : 0x101) << layout << " panel " << p;
    }
  }
}

// A wait of w frames lasts w + 1 once no fade runs, and leaves its
// counter at 0 for the next step.
TEST_F(LinkScreen, AWaitCountsItsFramesAfterTheFade) {
  screen_.waitFrames = 8;
  u32 frames = 0;
  while (!ov10_0221FE10(&screen_) && frames < 100) frames++;
  EXPECT_EQ(frames + 1, 9u);
  EXPECT_EQ(screen_.counter, 0u);
}

// The partner's trio slides 8 pixels a frame over 16 frames, from the left
// when its panels are on the left; the 17th frame sets the last wait.
TEST_F(LinkScreen, ThePartnersTrioSlidesInFromItsSide) {
  for (u8 layout : {0, 1}) {
    args_.flag = layout;
    screen_.counter = 0;
    std::vector<s16> offsets;
    u32 r = 0;
    for (u32 f = 0; f < 20 && !(r = ov10_022209E0(&screen_)); f++) offsets.push_back(screen_.trioOffset);
    ASSERT_EQ(r, 1u);
    ASSERT_EQ(offsets.size(), 16u);
    const s16 side = layout ? -1 : 1;
    EXPECT_EQ(offsets.front(), side * 120);
    EXPECT_EQ(offsets[7], side * 64);
    EXPECT_EQ(offsets.back(), 0);
    EXPECT_EQ(screen_.waitFrames, 64u);
    EXPECT_EQ(screen_.counter, 0u);
  }
}

// A party's balls from the first sprite: eggs take none, so a member
// after an egg moves up and the last ball of the row stays empty.
TEST_F(LinkScreen, BallsSkipEggsAndShowEachMembersState) {
  struct Case {
    const char *party;
    u32 count, first;
    std::vector<u8> anims;
  } const cases[] = {
      {"AEAAAA", 6, 0, {1, 1, 1, 1, 1, 0}},
      {"AEAFP", 6, 6, {1, 1, 3, 2, 0, 0}},
      {"PAAA", 3, 3, {2, 1, 1}},
  };
  for (const Case &c : cases) {
    std::memset(screen_.ballAnims, 9, sizeof screen_.ballAnims);
    ov10_022211F0(&screen_, NewParty(c.party), c.count, c.first);
    EXPECT_EQ(std::vector<u8>(screen_.ballAnims + c.first, screen_.ballAnims + c.first + c.count), c.anims)
        << c.party;
    if (c.first) {
      EXPECT_EQ(screen_.ballAnims[c.first - 1], 9u) << "balls before the first untouched";
    }
  }
}

// The halves slide together from 256 pixels off at the screen's speed:
// 15 moving frames at the intro's 16, 20 at the result's 12; then both
// layers rest 24 pixels apart and every group sits at its place.
TEST_F(LinkScreen, TheHalvesSlideTogetherAtTheScreensSpeed) {
  screen_.bgConfig = BgConfig_New(kHeap);
  for (auto [speed, moving] : {std::pair<u8, u32>{16, 15}, {12, 20}}) {
    Bg_SetOffset(screen_.bgConfig, 3, BG_OP_SET_X, 256);
    Bg_SetOffset(screen_.bgConfig, 2, BG_OP_SET_X, -256);
    screen_.slideSpeed = speed, screen_.counter = 0;
    u32 frames = 0;
    s16 firstLeft = 0;
    while (!ov10_0221FE48(&screen_) && frames < 40)
      if (frames++ == 0) firstLeft = screen_.leftDX;
    EXPECT_EQ(frames, moving) << (u32)speed;
    EXPECT_EQ(firstLeft, speed - 256);
    EXPECT_EQ(Bg_GetXOffset(screen_.bgConfig, 3), 24);
    EXPECT_EQ(Bg_GetXOffset(screen_.bgConfig, 2), -24);
    EXPECT_EQ(screen_.leftDX, 0);
    EXPECT_EQ(screen_.rightDX, 0);
  }
}

// The shake's jitter stays inside its range (a flipped lowest draw reaches
// +range/2) and never keeps the sign of the frame before; frame 24 puts everything back, and the step ends
// after 25 frames.
TEST_F(LinkScreen, TheShakeNeverKeepsItsSignAndSettles) {
  screen_.bgConfig = BgConfig_New(kHeap);
  args_.mode = BATTLE_INTRO_TRAINER;
  screen_.jitterRangeX = 8, screen_.jitterRangeY = 4;
  std::vector<s16> xs, ys;
  u32 frames = 0;
  while (!ov10_02220014(&screen_) && frames < 40) {
    frames++;
    xs.push_back(screen_.leftDX), ys.push_back(screen_.halvesDY);
  }
  ASSERT_EQ(frames, 25u);
  for (size_t i = 0; i < 24; i++) {
    EXPECT_TRUE(xs[i] >= -4 && xs[i] <= 4) << i;
    EXPECT_TRUE(ys[i] >= -2 && ys[i] <= 2) << i;
    if (i) {
      EXPECT_FALSE((xs[i] > 0 && xs[i - 1] > 0) || (xs[i] < 0 && xs[i - 1] < 0)) << i;
      EXPECT_FALSE((ys[i] > 0 && ys[i - 1] > 0) || (ys[i] < 0 && ys[i - 1] < 0)) << i;
    }
  }
  EXPECT_EQ(xs[24], 0);
  EXPECT_EQ(ys[24], 0);
  EXPECT_EQ(Bg_GetXOffset(screen_.bgConfig, 3), 24);
  EXPECT_EQ(Bg_GetYOffset(screen_.bgConfig, 2), 0);
  EXPECT_EQ(screen_.counter, 0u);
}

// A drawn result through the screen's own task: the shake, then the one
// drawn mark's sound; no shift, no recolouring, no recording to offer, and
// then it waits at the sync for the partner (none here) without ending.
TEST_F(LinkScreen, ADrawnResultShowsOneMarkWithoutShiftOrRecolouring) {
  std::vector<u8> tasks(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  SysTaskManager *const saved = gSystem.mainTaskMgr;
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks.data());
  args_.mode = BATTLE_INTRO_RESULT, args_.result = BATTLE_RESULT_DRAW;
  args_.parties[0] = NewParty("A"), args_.parties[1] = NewParty("A");
  f_storage_box_test::gEffects.clear();
  ov10_0221F800(&args_);
  s32 marked = -1;
  for (s32 frame = 0; frame < 2000 && (marked < 0 || frame < marked + 300); frame++) {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ExecScreenFade();
    if (marked < 0 && f_storage_box_test::gEffects.size() == 2) marked = frame;
  }
  // The task goes with its list; nothing of it may run after the case.
  SetVBlankCallback(nullptr, nullptr);
  gSystem.mainTaskMgr = saved;
  ftest::gAsserts = 0;  // the message layer wants the battle's set-up
  ASSERT_GE(marked, 0);
  EXPECT_EQ(f_storage_box_test::gEffects, (std::vector<u16>{2130, 1818}));
  EXPECT_FALSE(args_.done) << "waiting for the partner";
}

}  // namespace f_link_battle_screen_test
