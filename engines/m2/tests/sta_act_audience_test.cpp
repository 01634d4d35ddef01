// The stage audience: the kinds dealt by the program's kind points, the
// blocks drawn in their poses on both layers, turns toward the cheered
// performer or the watched light while the curtain is up, and nothing
// turning while it is down.
#include <array>
#include <vector>

#include "m2_test.h"
#include "gx/gx_vram.h"
#include "m2/bg_sys.h"
#include "m2/main.h"
#include "m2/musical_program.h"
#include "m2/sta_act_audience.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_act_vosk.h"
#include "m2/sta_acting.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace sta_act_audience_test {
namespace {

// What the stage tells the audience: the curtain, where the performers and
// the lights stand (stage pixels).
struct AudienceStage {
  bool on = false;
  u16 curtain = 0;
  std::array<s32, 4> performerX{};
  std::array<s32, 4> lightX{};
};
AudienceStage gStage;

// Distinct handles for the performers and lights the fakes hand out.
u8 gHandles[8];

VEC_Vec AudAt(s32 x) { return VEC_Vec{x * 4096, 100 * 4096, 0}; }

}  // namespace

extern "C" {
#define AUD_WRAP(ret, name, params, args, fake) \
  ret __real_##name params;                     \
  ret __wrap_##name params {                    \
    if (!gStage.on) return __real_##name args;  \
    fake;                                       \
  }
AUD_WRAP(u16, _ZN3kav26StaActing_GetCurtainOffsetEPNS_13StaActingWorkE, (StaActingWork * w), (w),
         return gStage.curtain)
AUD_WRAP(StaActVoskWork *, _ZN3kav17StaActing_GetVoskEPNS_13StaActingWorkEh, (StaActingWork * w, u8 p), (w, p),
         return p < 4 ? (StaActVoskWork *)&gHandles[p] : nullptr)
AUD_WRAP(StaActLightSlot *, _ZN3kav18StaActing_GetLightEPNS_13StaActingWorkEh, (StaActingWork * w, u8 s), (w, s),
         return s < 4 ? (StaActLightSlot *)&gHandles[4 + s] : nullptr)
AUD_WRAP(void, _ZN3kav22StaActVosk_GetPositionEPKNS_14StaActVoskWorkEP7VEC_Vec,
         (const StaActVoskWork *v, VEC_Vec *out), (v, out),
         *out = AudAt(gStage.performerX[(const u8 *)v - gHandles]))
AUD_WRAP(void, _ZN3kav23StaActLight_GetPositionEPKNS_15StaActLightSlotEP7VEC_Vec,
         (const StaActLightSlot *l, VEC_Vec *out), (l, out),
         *out = AudAt(gStage.lightX[(const u8 *)l - gHandles - 4]))
#undef AUD_WRAP
}

namespace {

constexpr HeapID kAudHeap = 0;
constexpr u32 kScreenSize = 3;  // 64 x 32 tiles
// The kit's sheets: kind k starts at cell 1 + 8k, a block's last column is 3.
constexpr u16 kSheet[4] = {1, 9, 17, 25};

class StaActAudienceTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(kAudHeap);
    for (u32 layer : {4u, 5u, 6u}) {
      QJL_BGSysHeader h{};
      h.screenBufferSize = 0x1000;
      h.screenSize = kScreenSize;
      h.screenBase = (u8)(20 + 2 * (layer - 4));
      h.charBase = 0;
      h.charAreaSize = 0x4000;
      QJL_BGSysCreateBG(layer, &h, BG_MODE_TEXT);
    }
    PortGame_PinLC();
    gStage = AudienceStage{};
    gStage.on = true;
    program_ = MusicalProgram{};
    param_ = MusicalStageParam{};
    param_.program = &program_;
  }
  void TearDown() override {
    if (sys_) StaActAudience_TermSystem(sys_);
    gStage.on = false;
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  void Create(std::array<u8, 4> points) {
    for (u32 k = 0; k < 4; k++) program_.kindPoints[k] = points[k];
    sys_ = StaActAudience_InitSystem(kAudHeap, (StaActingWork *)&gHandles[0], &param_);
  }
  std::array<u32, 4> Counts() const {
    std::array<u32, 4> c{};
    for (const StaActAudienceMember &m : sys_->members) c[m.kind]++;
    return c;
  }
  static u16 Tile(u32 layer, u32 x, u32 y) {
    return QJL_BGSysGet()->layers[layer].screenBuffer[QJL_BGSysConvCoordsToTileIndex((u8)x, (u8)y, kScreenSize)];
  }
  // The pose a member shows, read back from its block's top-right cell.
  int Pose(const StaActAudienceMember &m) const {
    const u16 e = Tile(4, m.column * 4 + 3, m.row * 4 + 2);
    const u16 base = kSheet[m.kind];
    if (e == base + 3) return 0;
    if (e == base + 4 + 3) return 1;
    if (e == ((base + 4) | 1024)) return 2;
    if (e == (base | 1024)) return 3;
    return -1;
  }
  // Frames enough for every member's timer to run out once.
  void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) StaActAudience_UpdateSystem(sys_);
  }
  MusicalProgram program_{};
  MusicalStageParam param_{};
  StaActAudienceSys *sys_ = nullptr;
};

TEST_F(StaActAudienceTest, KindPointsDealTheSixtyMembers) {
  struct Case {
    std::array<u8, 4> points;
    std::array<u32, 4> atLeast;
    u32 extra;  // members dealt at random beyond those
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {15, 15, 15, 15}, 0}, {{2, 1, 0, 0}, {40, 20, 0, 0}, 0}, {{1, 1, 1, 0}, {20, 20, 20, 0}, 0},
      {{3, 3, 1, 0}, {25, 25, 8, 0}, 2},   {{0, 0, 0, 0}, {0, 0, 0, 0}, 60},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.points[0]) << "," << int(c.points[1]) << "," << int(c.points[2]) << ","
                                    << int(c.points[3]));
    if (sys_) StaActAudience_TermSystem(sys_);
    Create(c.points);
    const std::array<u32, 4> n = Counts();
    u32 over = 0;
    for (u32 k = 0; k < 4; k++) {
      EXPECT_GE(n[k], c.atLeast[k]) << "kind " << k;
      over += n[k] - c.atLeast[k];
    }
    EXPECT_EQ(over, c.extra);
  }
}

TEST_F(StaActAudienceTest, MembersAreLaidOutAndDrawnFacingTheMiddle) {
  Create({1, 1, 1, 1});
  for (u32 i = 0; i < STA_ACT_AUDIENCE_MEMBERS; i++) {
    const StaActAudienceMember &m = sys_->members[i];
    ASSERT_EQ(m.column, i % 12 + 2);
    ASSERT_EQ(m.row, i / 12);
    ASSERT_EQ(m.target, STA_ACT_AUDIENCE_NO_TARGET);
    ASSERT_GE(m.timer, 1);
    ASSERT_LE(m.timer, 60);
    const u32 c = i % 12;
    EXPECT_EQ(Pose(m), c < 2 ? 3 : c < 4 ? 2 : c < 6 ? 1 : 0) << "member " << i;
  }
  // A whole block, on both layers: member 14 (row 1, column index 2) in pose 2 is
  // mirrored, so its first cell column lands on the block's right.
  const StaActAudienceMember &m = sys_->members[14];
  const u16 base = kSheet[m.kind] + 4;
  for (u32 i = 0; i < 4; i++)
    for (u32 j = 0; j < 4; j++) {
      const u16 want = (u16)((base + j + 32 * i) | 1024);
      EXPECT_EQ(Tile(4, m.column * 4 + 3 - j, m.row * 4 + 2 + i), want);
      EXPECT_EQ(Tile(6, m.column * 4 + 3 - j, m.row * 4 + 5 + i), want);
    }
}

TEST_F(StaActAudienceTest, MembersTurnTowardTheCheeredPerformerByDistance) {
  Create({1, 1, 1, 1});
  gStage.curtain = 224;
  StaActAudience_SetCheerVosk(sys_, 1, 1);
  // Member 0 (column 2) sits at stage x 0: the performer's x is the distance.
  const struct {
    s32 x;
    int pose;
  } cases[] = {{-80, 0}, {-65, 0}, {-64, 1}, {-40, 1}, {-1, 1}, {0, 2}, {40, 2}, {64, 2}, {65, 3}, {80, 3}};
  for (const auto &c : cases) {
    gStage.performerX[1] = c.x;
    Frames(61);
    EXPECT_EQ(sys_->members[0].target, 1);
    EXPECT_EQ(Pose(sys_->members[0]), c.pose) << "performer at " << c.x;
  }
  // Member 11 (column 13) sits at (13 x 128 - 256) / 3 = 469.
  gStage.performerX[1] = 469 + 40;
  Frames(61);
  EXPECT_EQ(Pose(sys_->members[11]), 2);
}

TEST_F(StaActAudienceTest, TwoCheeredPositionsShareTheAudienceAndNoneLetsItIdle) {
  Create({1, 1, 1, 1});
  gStage.curtain = 1;
  StaActAudience_SetCheerVosk(sys_, 0, 1);
  StaActAudience_SetCheerVosk(sys_, 3, 1);
  Frames(1);
  u32 looking[4] = {};
  for (const StaActAudienceMember &m : sys_->members) {
    ASSERT_TRUE(m.target == 0 || m.target == 3) << int(m.target);
    looking[m.target]++;
  }
  EXPECT_GE(looking[0], 15u);
  EXPECT_GE(looking[3], 15u);
  StaActAudience_SetCheerVosk(sys_, 0, 0);
  StaActAudience_SetCheerVosk(sys_, 3, 0);
  Frames(61);
  for (u32 i = 0; i < STA_ACT_AUDIENCE_MEMBERS; i++) {
    ASSERT_EQ(sys_->members[i].target, STA_ACT_AUDIENCE_NO_TARGET);
    const u32 column = i % 12 + 2;
    EXPECT_EQ(Pose(sys_->members[i]), column <= 3 ? 2 : column <= 5 ? 1 : 0) << "member " << i;
  }
}

TEST_F(StaActAudienceTest, WithNoCheerTheWatchedLightIsFollowed) {
  Create({2, 1, 0, 0});
  gStage.curtain = 224;
  gStage.lightX[2] = 80;
  StaActAudience_SetLookLight(sys_, 2);
  Frames(61);
  EXPECT_EQ(Pose(sys_->members[0]), 3);
  StaActAudience_SetLookLight(sys_, STA_ACT_AUDIENCE_NO_LIGHT);
  Frames(61);
  EXPECT_EQ(Pose(sys_->members[0]), 2) << "idle again, column 2";
}

TEST_F(StaActAudienceTest, WhileTheCurtainIsDownNoTimerRunsAndFewMembersFidget) {
  Create({1, 1, 1, 1});
  StaActAudience_SetCheerVosk(sys_, 2, 1);
  std::vector<u8> timers;
  for (const StaActAudienceMember &m : sys_->members) timers.push_back(m.timer);
  Frames(200);
  for (u32 i = 0; i < STA_ACT_AUDIENCE_MEMBERS; i++) {
    EXPECT_EQ(sys_->members[i].timer, timers[i]);
    EXPECT_EQ(sys_->members[i].target, STA_ACT_AUDIENCE_NO_TARGET) << "targets wait for the curtain";
  }
  // Every member still shows a whole pose of its own kind.
  for (const StaActAudienceMember &m : sys_->members) EXPECT_GE(Pose(m), 0);
}

TEST_F(StaActAudienceTest, TheAudienceScrollsAtHalfTheStagesSpeed) {
  Create({1, 1, 1, 1});
  for (const auto &c : {std::pair<u16, s32>{0, 64}, {128, 128}, {256, 192}, {101, 114}}) {
    StaActAudience_SetScrollOffset(sys_, c.first);
    for (u32 layer : {4u, 5u, 6u}) EXPECT_EQ(QJL_BGSysGet()->layers[layer].scrollX, c.second) << layer;
  }
}

}  // namespace
}  // namespace sta_act_audience_test
