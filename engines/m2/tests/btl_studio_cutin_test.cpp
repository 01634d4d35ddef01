// The film studio's cut-ins: the motions worked by hand, the index by film,
// scene and ending, the kit's scene script run through every command, and
// scripts that are short, missing or name a step past its tables.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "kit_cutin_scripts.h"
#include "kit_lz.h"
#include "m2_test.h"
#include "btl_view_log.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/btl_studio_cutin.h"
#include "m2/cl_act.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace btlcutin {

using m2kit::CutinStep;

struct Pos {
  s32 x, y;
  bool operator==(const Pos &o) const { return x == o.x && y == o.y; }
};

// ---------------------------------------------------------------- motions

TEST(CutinMotion, LinearStepsTruncateAndEndOnTheEndPoint) {
  struct Case {
    s32 from, to;
    u32 frames;
    std::vector<s32> xs;  // after each update, the last at the end
  };
  const Case cases[] = {
      {0, 10, 4, {2, 5, 7, 10}},
      {0, -10, 4, {-3, -5, -8, -10}},  // an arithmetic shift, not a division
      {0, 10, 1, {10}},
      {5, 10, 0, {10}},  // no frames: at the end at once
  };
  for (const Case &c : cases) {
    CutinMotion m;
    LinearMotion_Init(&m.linear, c.from, 0, c.to, 0, c.frames);
    EXPECT_EQ(m.linear.x, c.from);
    std::vector<s32> seen;
    BOOL done = FALSE;
    for (u32 i = 0; i < 8 && !done; i++) {
      done = Cutin_LinearUpdate(&m);
      seen.push_back(m.linear.x);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, c.xs) << c.from << " to " << c.to << " over " << c.frames;
  }
}

TEST(CutinMotion, CentreAndDistanceMoves) {
  struct Centre {
    s32 x, y;
    u32 dir;
    Pos start, end;
  };
  const Centre centre[] = {
      {128, 96, 3, {128, 96}, {384, 96}},     // leaves the centre
      {0, 0, 3, {-128, 96}, {128, 96}},       // comes in from the other side
      {128, 96, 4, {128, 96}, {-128, -160}},  // up-left on both axes
      {10, 96, 0, {128, -160}, {128, 96}},
  };
  for (const Centre &c : centre) {
    Pos s, e;
    Cutin_GetCenterMove(c.x, c.y, c.dir, &s.x, &s.y, &e.x, &e.y);
    EXPECT_EQ(s, c.start) << "direction " << c.dir << " from " << c.x;
    EXPECT_EQ(e, c.end) << "direction " << c.dir << " from " << c.x;
  }
  struct Dist {
    u32 dir, d;
    Pos end;
  };
  const Dist dist[] = {{7, 100, {87, 87}}, {5, 100, {87, -87}}, {2, 100, {-100, 0}}, {1, 3, {0, -3}}, {6, 0, {0, 0}}};
  for (const Dist &c : dist) {
    Pos e;
    Cutin_GetDistMove(0, 0, c.dir, c.d, &e.x, &e.y);
    EXPECT_EQ(e, c.end) << "direction " << c.dir << " by " << c.d;
  }
}

TEST(CutinMotion, AcceleratedCoversItsDistanceInItsFrames) {
  // 256 pixels in 8 frames is less than 50 a frame: the picture slows.
  CutinMotion m;
  AccelMotion_Init(&m.accel, 0, 96, 256, 96, 204800, 8);
  std::vector<s32> xs;
  BOOL done = FALSE;
  while (!done && xs.size() < 20) {
    done = Cutin_AccelUpdate(&m);
    xs.push_back(m.accel.pos.x >> 12);
    EXPECT_EQ(m.accel.pos.y >> 12, 96);
  }
  ASSERT_EQ(xs.size(), 8u);
  EXPECT_EQ(xs.back(), 256);
  for (size_t i = 1; i < xs.size(); i++) EXPECT_GT(xs[i], xs[i - 1]) << "frame " << i;
  for (size_t i = 2; i < xs.size(); i++) EXPECT_LE(xs[i] - xs[i - 1], xs[i - 1] - xs[i - 2]) << "frame " << i;
  AccelMotion_Init(&m.accel, 0, 0, 40, -40, 204800, 0);
  EXPECT_TRUE(Cutin_AccelUpdate(&m));
  EXPECT_EQ(m.accel.pos.x >> 12, 40);
  EXPECT_EQ(m.accel.pos.y >> 12, -40);
}

// ---------------------------------------------------------------- the player

class CutinRig : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    UseKitArchive("a/2/7/4");
    UseKitArchive("a/2/7/5");
    static const char *paths[276];
    for (u32 i = 0; i < 276; i++) paths[i] = i == 274 ? "a/2/7/4" : i == 275 ? "a/2/7/5" : "a/2/7/4";
    QJL_ArcSysInit(paths, 276);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    ClActSysSetup s = {0, 0, 0, 192, 0, 32, 0, 32, 0, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks, 0);
    // Film 1; scene s's word w is 1000 + 100 s + w.
    rules_.assign(1688, 0);
    Put(0, 1);
    for (u32 s = 0; s < 12; s++)
      for (u32 w = 0; w < 60; w++) Put(124 + 60 * s + w, 1000 + 100 * s + w);
    m2test::Msgs().count = 0;
    m2test::gSounds.clear();
    blocks_ = QJL_HeapGetAllocationCount(0);
    cutin_ = ZuridovuCutin_Create(0);
    made_ = QJL_HeapGetAllocationCount(0);
  }
  void TearDown() override {
    if (cutin_) ZuridovuCutin_Delete(cutin_);
    ClActSys_Delete();
    M2Test::TearDown();
  }
  void Put(u32 word, u32 v) {
    const u16 w = (u16)v;
    std::memcpy(rules_.data() + 2 * word, &w, 2);
  }
  // Scripts of the test's own as archive 275's members 0...
  static void Scripts(const std::vector<std::vector<CutinStep>> &scripts) {
    std::vector<romfix::Bytes> members;
    for (const auto &s : scripts) members.push_back(m2kit::LzLiterals(m2kit::CutinScript({0, 1, 2, 3}, {4, 5, 6, 7}, s)));
    ASSERT_TRUE(romfix::WriteFile("a/2/7/5", romfix::Varc(members)));
  }
  // Frames until done, at most `limit`; `each` runs after every frame.
  template <class F> u32 Run(u32 scene, u32 choice, u32 gender, F each, u32 limit = 400) {
    ZuridovuCutin_Start(cutin_, rules_.data(), scene, choice, gender);
    u32 n = 0;
    while (!ZuridovuCutin_IsDone(cutin_) && n < limit) {
      ZuridovuCutin_Main(cutin_);
      n++;
      each();
    }
    return n;
  }
  u32 Run(u32 scene, u32 choice = 0, u32 gender = 0) {
    return Run(scene, choice, gender, [] {});
  }
  Pos At(u32 actor) const {
    s16 x = 0, y = 0;
    ClActor_GetSurfacePos(cutin_->actors[actor], &x, &y, 0);
    return {x, y};
  }
  std::vector<u32> MsgIds() const {
    std::vector<u32> ids;
    for (u32 i = 0; i < m2test::Msgs().count; i++) ids.push_back(m2test::Msgs().entries[i][0]);
    return ids;
  }

  std::vector<u8> rules_;
  ZuridovuCutin *cutin_ = nullptr;
  u32 blocks_ = 0;  // before the player was made
  u32 made_ = 0;    // with the player
};

TEST_F(CutinRig, TheIndexFollowsFilmSceneAndEnding) {
  struct Case {
    u32 scene, ending;
    BOOL has;
  };
  // Scene 1 always, 2 only after ending 1 (variant 0), 3 only after another (2).
  const Case cases[] = {{1, 0, TRUE}, {1, 1, TRUE}, {2, 1, TRUE}, {2, 0, FALSE}, {2, 2, FALSE},
                        {3, 1, FALSE}, {3, 0, TRUE}, {3, 2, TRUE}, {9, 1, FALSE}};
  for (const Case &c : cases)
    EXPECT_EQ(ZuridovuCutin_HasCutin(rules_.data(), c.scene, c.ending), c.has) << "scene " << c.scene << " ending " << c.ending;
  EXPECT_EQ(Cutin_FindScript(1, 2), 1) << "the script is found whatever the variant";
  EXPECT_EQ(Cutin_FindScript(1, 9), 0xFFFF);
  Put(0, 2);
  EXPECT_FALSE(ZuridovuCutin_HasCutin(rules_.data(), 1, 1)) << "another film";
  EXPECT_FALSE(ZuridovuCutin_HasCutin(nullptr, 1, 1));
}

TEST_F(CutinRig, TheKitSceneRunsEveryCommand) {
  std::vector<Pos> first, second;
  std::vector<bool> secondShown;
  Run(1, 2, 0, [&] {
    // Until the pictures reload.
    if (!cutin_->loaded || !cutin_->actors[0] || cutin_->step >= 9) return;
    if (first.empty() || !(first.back() == At(0))) first.push_back(At(0));
    if (second.empty() || !(second.back() == At(1))) second.push_back(At(1));
    secondShown.push_back(ClActor_IsVisible(cutin_->actors[1]));
  });
  EXPECT_TRUE(ZuridovuCutin_IsDone(cutin_));
  // Into the centre from the left over 4 frames, then the nudge up by 10
  // and back over 10 frames each way.
  ASSERT_GE(first.size(), 25u);
  const std::vector<Pos> in = {{0, 0}, {-64, 96}, {0, 96}, {64, 96}, {128, 96}};
  EXPECT_EQ(std::vector<Pos>(first.begin(), first.begin() + 5), in);
  for (s32 y = 95; y >= 86; y--) EXPECT_EQ(first[5 + (95 - y)], (Pos{128, y}));
  for (s32 y = 87; y <= 96; y++) EXPECT_EQ(first[15 + (y - 87)], (Pos{128, y}));
  // Picture 1: 87 pixels down and right, arriving exactly, then hidden.
  EXPECT_EQ(second.back(), (Pos{87, 87}));
  EXPECT_FALSE(secondShown.back()) << "hidden before the pictures reload";
  // The scene's first before-line, then the choice's line (word 37 + 6 x 2).
  const std::vector<u32> msgs = {8u << 16 | 1106, 8u << 16 | 1149};
  EXPECT_EQ(MsgIds(), msgs);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1500});
  // The pictures and the script are freed at the end.
  EXPECT_FALSE(cutin_->loaded);
  EXPECT_EQ(cutin_->script, nullptr);
  ZuridovuCutin_Delete(cutin_);
  cutin_ = nullptr;
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_);
}

TEST_F(CutinRig, EachGenderLoadsItsOwnPictures) {
  for (u32 gender : {0u, 1u}) {
    ZuridovuCutin_Start(cutin_, rules_.data(), 1, 0, gender);
    ZuridovuCutin_Main(cutin_);
    ASSERT_TRUE(cutin_->loaded);
    const u32 at = ClActSys_GetPlttVramAddr((u32)cutin_->plttRes, FALSE);
    u16 colour;
    std::memcpy(&colour, s_HW_OBJ_PLTT + at, 2);
    EXPECT_EQ(colour, gender == 0 ? 16 : 32) << "gender " << gender;
    Cutin_UnloadResources(cutin_);
  }
}

TEST_F(CutinRig, ScriptsThatPlayNothing) {
  // Scene 4's script is a byte short of its first step; scene 9 has none.
  for (u32 scene : {4u, 9u}) {
    EXPECT_LE(Run(scene), 2u) << "scene " << scene;
    EXPECT_TRUE(ZuridovuCutin_IsDone(cutin_));
    EXPECT_EQ(cutin_->script, nullptr);
  }
  EXPECT_TRUE(m2test::gSounds.empty());
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), made_) << "only the player's own blocks";
}

TEST_F(CutinRig, AStepPastItsTablesEndsTheScript) {
  // Kit scene 5: a sound, then command 11.
  Run(5);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1501});
  const CutinStep before = {m2kit::CUTIN_PLAY_SE, {1501}}, after = {m2kit::CUTIN_PLAY_SE, {1502}};
  const std::vector<CutinStep> bad = {
      {11, {}},
      {m2kit::CUTIN_MOVE, {4, 0, 0, 1}},       {m2kit::CUTIN_MOVE, {0, 2, 0, 1}},
      {m2kit::CUTIN_MOVE, {0, 0, 8, 1}},       {m2kit::CUTIN_MOVE_DIST, {0, 1, 8, 1, 5}},
      {m2kit::CUTIN_NUDGE, {0, 4}},            {m2kit::CUTIN_NUDGE, {4, 0}},
      {m2kit::CUTIN_SET_VISIBLE, {4, 1}},
  };
  std::vector<std::vector<CutinStep>> scripts;
  for (const CutinStep &s : bad) scripts.push_back({before, s, after});
  // The last step each table allows runs on.
  scripts.push_back({before, {m2kit::CUTIN_MOVE, {3, 1, 7, 1}}, {m2kit::CUTIN_NUDGE, {3, 3}}, after});
  Scripts(scripts);
  for (u32 i = 0; i < scripts.size(); i++) {
    u32 size = 0;
    auto *rows = (u32 *)PORT_AssetTestFind("KXCO", "btl_studio_cutin_sCutins", &size);
    rows[i] = 1 | 7u << 12 | 1u << 22;
    if (i) rows[i - 1] = 0xFFFFFFFFu;
    m2test::gSounds.clear();
    Run(7);
    EXPECT_TRUE(ZuridovuCutin_IsDone(cutin_));
    const std::vector<u16> heard = i < bad.size() ? std::vector<u16>{1501} : std::vector<u16>{1501, 1502};
    EXPECT_EQ(m2test::gSounds, heard) << "script " << i;
    EXPECT_FALSE(cutin_->loaded);
  }
}

TEST_F(CutinRig, WaitsAndMessageSlots) {
  // Load, fetch, n + 1 runs, next, finish.
  Scripts({{{m2kit::CUTIN_WAIT, {0}}}, {{m2kit::CUTIN_WAIT, {1}}}, {{m2kit::CUTIN_WAIT, {5}}}});
  u32 size = 0;
  auto *rows = (u32 *)PORT_AssetTestFind("KXCO", "btl_studio_cutin_sCutins", &size);
  const u32 frames[3] = {5, 6, 10};
  for (u32 i = 0; i < 3; i++) {
    for (u32 k = 0; k < 3; k++) rows[k] = k == i ? (1 | 7u << 12 | 1u << 22) : 0xFFFFFFFFu;
    EXPECT_EQ(Run(7), frames[i]) << "wait " << (i == 0 ? 0 : i == 1 ? 1 : 5);
  }
  struct Slot {
    u16 slot, line;
    u32 choice;
    s32 word;  // -1: past the scene's block, no message
  };
  const Slot slots[] = {{0, 0, 0, 6}, {9, 1, 0, 25}, {10, 0, 1, 42}, {10, 1, 3, 55}, {0, 6, 0, -1}, {11, 1, 4, -1}};
  std::vector<std::vector<CutinStep>> scripts;
  for (const Slot &s : slots) scripts.push_back({{m2kit::CUTIN_PRINT, {s.slot, s.line}}});
  Scripts(scripts);
  for (u32 i = 0; i < std::size(slots); i++) {
    for (u32 k = 0; k < std::size(slots); k++) rows[k] = k == i ? (1 | 7u << 12 | 1u << 22) : 0xFFFFFFFFu;
    m2test::Msgs().count = 0;
    Run(7, slots[i].choice, 0);
    const std::vector<u32> want =
        slots[i].word < 0 ? std::vector<u32>{} : std::vector<u32>{8u << 16 | (u32)(1700 + slots[i].word)};
    EXPECT_EQ(MsgIds(), want) << "slot " << slots[i].slot << " line " << slots[i].line;
  }
}

TEST_F(CutinRig, DeletedMidScriptFreesEverything) {
  Run(1, 0, 0, [] {}, 12);
  ASSERT_TRUE(cutin_->loaded);
  ASSERT_FALSE(ZuridovuCutin_IsDone(cutin_));
  ZuridovuCutin_Delete(cutin_);
  cutin_ = nullptr;
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_);
}

} // namespace btlcutin
