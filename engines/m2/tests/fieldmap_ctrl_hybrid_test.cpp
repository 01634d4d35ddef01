// The hybrid map controller on the kit's grid zone with a small rail laid
// over its top rows: the jump-start tile (2, 1) under a wall at (2, 0)
// takes the player onto the rail when one is there, and a free grid cell
// takes the player back.
#include <filesystem>

#include "kit_field_fixture.h"
#include "rail_net_fix.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_map_control.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fieldmap_ctrl_hybrid.h"
#include "m2/game_data.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {

class Hybrid : public m2test::KitFieldTest {
 protected:
  // Zone 0's field under the hybrid controller, the player on the tile;
  // with rails, the small network over the top rows.
  void Open(s32 x, s32 z, bool rails) {
    KitFieldTest::Open(0, x, z, &FIELDMAP_CTRL_HYBRID);
    if (rails) FieldRailSystem_Load(FieldNoGridMapper_GetRailSystem(Field_GetNoGridMapper(field_)), &net_.handle);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    ASSERT_NE(actor_, nullptr);
  }
  // A main frame and the alternate one after it.
  void Frames(u32 keys, int n = 1) {
    for (int i = 0; i < 2 * n; i++) ASSERT_FALSE(Frame(keys));
  }
  FieldmapCtrlHybridWork *Work() { return (FieldmapCtrlHybridWork *)Field_GetController(field_); }
  u32 Kind() { return FieldmapCtrlHybrid_GetActiveTypeID(field_); }
  railfix::Network net_{false};
  FieldActor *actor_ = nullptr;
};

TEST_F(Hybrid, TheFirstModeSetAppliesAndTheFieldReportsTheActiveKind) {
  Open(2, 1, true);
  EXPECT_EQ(Kind(), FIELD_CTRL_GRID) << "the set-up put the player on the grid";
  EXPECT_EQ(Field_GetResolvedControllerTypeID(field_), FIELD_CTRL_GRID);
  EXPECT_EQ(FieldmapCtrlHybrid_GetPos(field_), GetMModelWPosPtr(actor_));
  EXPECT_EQ(field_->playerPosSource, GetMModelWPosPtr(actor_));
}

TEST_F(Hybrid, AJumpStartAgainstAWallTakesThePlayerOntoARailFoundThere) {
  Open(2, 1, true);
  Frames(0, 4);
  EXPECT_EQ(Kind(), FIELD_CTRL_GRID) << "no key held: no switch";
  ASSERT_FALSE(Frame(KEY_UP));  // a main frame
  EXPECT_EQ(Kind(), FIELD_CTRL_NOGRID);
  EXPECT_EQ(Field_GetResolvedControllerTypeID(field_), FIELD_CTRL_NOGRID);
  EXPECT_NE(FieldPlayer_GetNogridRailWork(Field_GetPlayer(field_)), nullptr);
  EXPECT_TRUE(FldAct_CheckAcmdSet(actor_)) << "the rail movement took the key in the same frame";
}

TEST_F(Hybrid, WithoutARailTheGridMovementTakesTheKey) {
  Open(2, 1, false);
  ASSERT_FALSE(Frame(KEY_UP));
  EXPECT_EQ(Kind(), FIELD_CTRL_GRID);
  EXPECT_EQ(FldAct_GetAcmd(actor_), 28 + DIR_UP) << "it bumps the wall";
}

TEST_F(Hybrid, BackToTheGridOnlyOntoAFreeCell) {
  Open(2, 1, true);
  ASSERT_FALSE(Frame(KEY_UP));
  ASSERT_EQ(Kind(), FIELD_CTRL_NOGRID);
  FieldmapCtrlHybridWork *w = Work();
  // Over the jump start, facing the wall there is no free cell: the player
  // stays on the rail.
  const VEC_Vec jumpStart{2 * kTile + (FX_fx32)GRID_HALF_TILE, 0, kTile + (FX_fx32)GRID_HALF_TILE};
  FieldPlayer_SetWPos(Field_GetPlayer(field_), &jumpStart);
  SetActorFaceDir(actor_, DIR_UP);
  FieldmapCtrlHybrid_ReplacePlayer(w, field_);
  EXPECT_EQ(Kind(), FIELD_CTRL_NOGRID);
  // Facing down the cell below is free.
  SetActorFaceDir(actor_, DIR_DOWN);
  FieldmapCtrlHybrid_ReplacePlayer(w, field_);
  EXPECT_EQ(Kind(), FIELD_CTRL_GRID);
  EXPECT_EQ(FieldPlayer_GetNogridRailWork(Field_GetPlayer(field_)), nullptr);
  EXPECT_EQ(GetActorFaceDir(actor_), (u32)DIR_DOWN);
  EXPECT_EQ(GetGPosX(actor_), 2) << "placed on the cell it stood over";
  EXPECT_EQ(GetGPosZ(actor_), 1);
  EXPECT_EQ(w->forcedMove, 0u);
  Frames(0, 2);
  EXPECT_EQ(field_->routineState, FIELD_ROUTINE_RUN);
  // A cell off the loaded map is no cell to step onto.
  VEC_Vec pos;
  EXPECT_TRUE(FieldmapCtrlHybrid_FindGridPos(field_, w, &pos, DIR_DOWN));
  const VEC_Vec off{2 * kTile, 0, -4 * kTile};
  FieldPlayer_SetWPos(Field_GetPlayer(field_), &off);
  EXPECT_FALSE(FieldmapCtrlHybrid_FindGridPos(field_, w, &pos, DIR_UP));
}

} // namespace
