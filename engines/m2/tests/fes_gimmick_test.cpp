// The festival gimmick over the game system's festival: without a mission
// every hook does nothing and every query answers none; a mission's kind
// picks its overlay, and a flag mission's start resets flags 929-940 only.
#include "game_system_fixture.h"

#include "m2/event_work.h"
#include "m2/fes_gimmick.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/ovl.h"

namespace fes_gimmick_test {

using namespace QZ_NS;

// Builds a FesGimmick by hand over the game system, with no field, and checks what its hooks
// answer. SetUp clears the mission's configuration, so a test starts with no mission, and
// SetMission writes a kind into that same configuration. It has to come before FesGimmick_Create,
// which picks the overlay from the kind. The tests free the gimmick themselves, and one compares
// the heap's block count around its life.
class FesGimmickTest : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    fest_ = GSYS_GetLinkFestival(&sys_);
    ASSERT_NE(fest_, nullptr);
    ClearFesMissionCfg(GetFestMissionCfg(fest_));
  }
  void SetMission(u8 kind) {
    FestMissionConfig *c = GetFestMissionCfg(fest_);
    c->mission = 3;
    c->kind[0] = kind;
  }
  EventWork *Flags() { return GameData_GetEventWork(GSYS_GetGameData(&sys_)); }
  LinkFestival *fest_ = nullptr;
};

TEST_F(FesGimmickTest, WithoutAMissionEveryHookDoesNothing) {
  FesGimmick *g = FesGimmick_Create(&sys_, nullptr, GAMESYS_HEAP);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->overlayLoaded, 0u);
  // Flag 930 is among those a flag mission resets, so its staying set shows that the start did
  // nothing.
  EventWork_FlagSet(Flags(), 930);
  FesGimmick_StartMission(g);
  EXPECT_TRUE(EventWork_FlagGet(Flags(), 930));
  const VEC_Vec pos{};
  for (u32 kind = 0; kind <= 6; kind++) EXPECT_FALSE(FesGimmick_IsCurrent(g, kind)) << kind;
  EXPECT_EQ(FesGimmick_EndMission(g), 0u);
  EXPECT_EQ(FesGimmick_CheckEventGrid(g, &pos), nullptr);
  EXPECT_FALSE(FesGimmick_IsSparkleOnTile(g, 1, 0, 1));
  EXPECT_FALSE(FesGimmick_IsOnSale(g));
  EXPECT_EQ(FesGimmick_BoostPartyLevels(g, nullptr), 0u);
  EXPECT_FALSE(hollowFesMissions(g, 1));
  FesGimmick_BindPlayer(g, nullptr, nullptr);
  EXPECT_EQ(g->sparkle, nullptr) << "no effect system: no sparkle";
  FesGimmick_DeleteSparkles(g);
  FesGimmick_Free(g);
  // Freeing null and asking a null gimmick for its kind are both allowed.
  FesGimmick_Free(nullptr);
  EXPECT_FALSE(FesGimmick_IsCurrent(nullptr, FES_KIND_FLAGS));
}

TEST_F(FesGimmickTest, AFlagMissionLoadsNoOverlayAndResetsItsFlagsAtItsStart) {
  SetMission(FES_KIND_FLAGS);
  // Taken before the gimmick exists, so the count after the free must match it.
  const u16 blocks = QJL_HeapGetAllocationCount(GAMESYS_HEAP);
  FesGimmick *g = FesGimmick_Create(&sys_, nullptr, GAMESYS_HEAP);
  EXPECT_EQ(g->overlayLoaded, 0u);
  EXPECT_TRUE(FesGimmick_IsCurrent(g, FES_KIND_FLAGS));
  EXPECT_FALSE(FesGimmick_IsCurrent(g, FES_KIND_SPARKLES));
  // 929 and 940 are the ends of the reset range and must clear; 928 and 941 lie just outside it
  // and must stay set.
  for (u32 f : {928u, 929u, 935u, 940u, 941u}) EventWork_FlagSet(Flags(), f);
  g->missionWork[0] = 0x5A;
  FesGimmick_StartMission(g);
  EXPECT_EQ(g->missionWork[0], 0) << "the mission work is cleared";
  struct Case {
    u32 flag;
    bool set;
  } cases[] = {{928, true}, {929, false}, {935, false}, {940, false}, {941, true}};
  for (const Case &c : cases) EXPECT_EQ(EventWork_FlagGet(Flags(), c.flag) != 0, c.set) << c.flag;
  FesGimmick_Free(g);
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_HEAP), blocks);
}

TEST_F(FesGimmickTest, EachKindLoadsItsOverlay) {
  struct Case {
    u8 kind;
    s32 overlay;
  } cases[] = {{FES_KIND_HOLLOW, 73}, {FES_KIND_SPARKLES, 71}, {FES_KIND_PEOPLE, 72}};
  // The gimmick is freed within the pass, so the next kind is created with the earlier one gone.
  for (const Case &c : cases) {
    SetMission(c.kind);
    FesGimmick *g = FesGimmick_Create(&sys_, nullptr, GAMESYS_HEAP);
    EXPECT_EQ(g->overlayLoaded, 1u) << (int)c.kind;
    EXPECT_EQ(g->overlay, c.overlay);
    EXPECT_TRUE(FesGimmick_IsCurrent(g, c.kind));
    EXPECT_EQ(FesGimmick_EndMission(g), 0u) << "the kinds' own ends answer none";
    FesGimmick_Free(g);
  }
}

} // namespace fes_gimmick_test
