// The kit's grid zone walked end to end: the field opened through its
// routine, keys held frame by frame, and the player stepping, bumping the
// wall and jumping the ledge on the zone's own map blocks.
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/field_map_control.h"
#include "m2/game_data.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {

constexpr HeapID kFieldHeap = 32;
constexpr s32 kStartX = 4, kStartZ = 4;  // the kit's start tile in zone 0

class FieldWalk : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_HeapCreateChild(1, kFieldHeap, 0x40000);
    QJL_HeapCreateChild(1, FIELD_CLACT_HEAP, 0x20000);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    // Zone headers and areas, matrices, map blocks, props, models and the
    // actors' resources.
    for (const char *a : {"a/0/1/2", "a/0/1/3", "a/0/0/9", "a/0/1/0", "a/0/1/5", "a/0/4/7", "a/0/4/8", "a/0/5/9",
                          "a/0/6/0", "a/0/6/5", "a/0/8/0", "a/0/8/1", "a/1/0/9", "a/1/1/2", "a/1/1/3", "a/1/4/9",
                          "a/1/7/4", "a/1/7/5", "a/2/2/5", "a/2/2/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
    m2test::HoldKeys(0);
    PlayerState *state = GSYS_GetPlayerState(&sys_);
    state->zoneId = 0;
    state->pos = VEC_Vec{(kStartX << GRID_SHIFT) + GRID_HALF_TILE, 0, (kStartZ << GRID_SHIFT) + GRID_HALF_TILE};
    FieldMapControl_LoadZone(&sys_, 0);  // its matrix, as entering the zone loads it
    field_ = Field_Create(&sys_, kFieldHeap);
    GSYS_SetField(&sys_, field_);
    for (u32 i = 0; i < 1 + FIELD_MAP_LOAD_STEPS + 1; i++) ASSERT_FALSE(Frame(0));
    ASSERT_EQ(field_->routineState, FIELD_ROUTINE_RUN);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    ASSERT_NE(actor_, nullptr);
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    if (field_) Field_Free(field_);
    GameSystemTest::TearDown();
  }
  // One frame of the routine with the keys held through it.
  bool Frame(u32 keys) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    return Field_CallRoutines(&sys_, field_);
  }
  struct Cell {
    s32 x, z;
    bool operator==(const Cell &) const = default;
  };
  Cell At() { return {GetGPosX(actor_), GetGPosZ(actor_)}; }
  // Holds the keys for n frames; the cells the player stood on, each once.
  std::vector<Cell> Hold(u32 keys, u32 n) {
    std::vector<Cell> cells = {At()};
    for (u32 i = 0; i < n; i++) {
      EXPECT_FALSE(Frame(keys));
      if (!(At() == cells.back())) cells.push_back(At());
    }
    return cells;
  }
  // Lets go until the player's command is done.
  void Settle() {
    for (int i = 0; i < 60 && !IsAllActorAcmdFinished(actor_); i++) ASSERT_FALSE(Frame(0));
    ASSERT_TRUE(IsAllActorAcmdFinished(actor_));
  }
  Field *field_ = nullptr;
  FieldActor *actor_ = nullptr;
};

TEST_F(FieldWalk, StepsBumpsTheWallAndJumpsTheLedge) {
  ASSERT_EQ(At(), (Cell{kStartX, kStartZ}));
  // Right: a turn, then one step; the wall at x 6 holds it at x 5.
  const std::vector<Cell> right = Hold(KEY_RIGHT, 40);
  EXPECT_EQ(right, (std::vector<Cell>{{kStartX, kStartZ}, {kStartX + 1, kStartZ}})) << "one step, then the wall";
  EXPECT_EQ(FldAct_GetAcmd(actor_), 28 + DIR_RIGHT) << "walking into the wall bumps";
  Settle();

  // Down: the ledge below drops the player two rows in one jump.
  bool jumped = false;
  for (u32 i = 0; i < 40 && At().z < kStartZ + 2; i++) {
    ASSERT_FALSE(Frame(KEY_DOWN));
    jumped |= FldAct_GetAcmd(actor_) == 56 + DIR_DOWN;
    EXPECT_NE(FldAct_GetAcmd(actor_), 12 + DIR_DOWN) << "never walks onto the ledge";
  }
  EXPECT_TRUE(jumped);
  Settle();
  EXPECT_EQ(At().x, kStartX + 1);
  EXPECT_EQ(At().z, kStartZ + 2) << "lands past the ledge";

}

// Water to the north bumps a walker; the grass and the catwalk to the
// west are walked over.
TEST_F(FieldWalk, WaterBumpsAWalkerWhileGrassAndTheCatwalkLetItThrough) {
  EXPECT_EQ(Hold(KEY_UP, 30), (std::vector<Cell>{{kStartX, kStartZ}}));
  EXPECT_EQ(FldAct_GetAcmd(actor_), 28 + DIR_UP);
  Settle();
  const std::vector<Cell> west = Hold(KEY_LEFT, 40);
  ASSERT_GE(west.size(), 4u);
  EXPECT_EQ(std::vector<Cell>(west.begin(), west.begin() + 4),
            (std::vector<Cell>{{kStartX, kStartZ}, {kStartX - 1, kStartZ}, {kStartX - 2, kStartZ}, {kStartX - 3, kStartZ}}));
}

} // namespace
