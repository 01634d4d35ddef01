// The slide down a rail slope, over the kit's rail files: a person on the
// upper line of a slope (files 1 and 2, the slope 16.0 and 16.5 high)
// slides to the line at its foot through the field's task list and the
// slide event; on the flat network (file 0) there is nothing below.
#include <vector>

#include "game_system_fixture.h"
#include "stand_in_field_fixture.h"

#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_event_check.h"
#include "m2/field_move_event.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail.h"
#include "m2/field_rail_actor.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/rail_slipdown.h"
#include "m2/tcb.h"

namespace rail_slipdown_test {

using namespace QZ_NS;

class RailSlide : public m2test::StandInFieldTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/0/4/7", "a/0/7/8"}) UseKitArchive(a);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    StartStandInField(&FIELDMAP_CTRL_NOGRID);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);  // the slide event's
    tasks_ = QJL_TCBMgrCreate(8, tcbMemory_);
    field_->tcbMgr = tasks_;
  }
  void TearDown() override {
    FldActSys_DeleteAllActors(actors_);
    FldActSys_DetachField(actors_);
    if (mapper_) FieldNoGridMapper_Free(mapper_);
    M2Test::TearDown();
  }
  // The rails of `file` and a person on line 0 at front 2, facing `face`.
  FieldActor *Person(u16 file, u32 face) {
    mapper_ = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
    const RailHeader header{file, RAIL_NONE};
    FieldNoGridMapper_Load(mapper_, &header, 0);
    field_->noGridMapper = mapper_;
    FldActSys_AttachField(actors_, 0, gd_, field_, nullptr, mapper_, nullptr);
    ZoneNPC e{};
    e.id = 1;
    e.objCode = 3;
    e.movement = 69;  // stays on the rail
    e.direction = (u16)face;
    e.areaWidth = 0xFFFF;
    e.areaHeight = 0xFFFF;
    e.script = 0xFFFF;
    ZoneNPC_SetRailPos(&e, 0, 2, 0);
    FieldActor *a = CreateNewActorByEntityNoWKOBJCODE(actors_, &e, 10);
    EXPECT_NE(a, nullptr);
    FldActSys_Update(actors_);
    SetActorFaceDir(a, face);
    return a;
  }
  // Frames of the field's tasks and the slide event until it ends; the
  // actor's position after each.
  std::vector<VEC_Vec> Slide(FieldActor *a) {
    GameEvent *event = EventRailSlipdown_CreateActor(&sys_, field_, a);
    std::vector<VEC_Vec> path;
    for (int f = 0; f < 60; f++) {
      QJL_TCBMgrUpdate(tasks_);
      VEC_Vec p;
      CopyActorWPos(a, &p);
      path.push_back(p);
      if (GameEvent_RunCallback(event)) break;
    }
    GameEvent_Free(event);
    return path;
  }
  QJL_TCBMgr *tasks_ = nullptr;
  alignas(8) u8 tcbMemory_[1024];
  FieldNoGridMapper *mapper_ = nullptr;
};

// Everything the slide switched off is on again.
void ExpectOwnState(FieldActor *a) {
  EXPECT_FALSE(IsActorMovementDisabled(a));
  EXPECT_FALSE(CheckActorFlag(a, FLDACT_NO_COLLISION));
  EXPECT_FALSE(FldAct_IsHeightCalcDisabled(a));
  EXPECT_FALSE(FldAct_IsMapAttrDisabled(a));
  EXPECT_FALSE(CheckActorMovementFlag(a, 0x8000));
}

// Facing down the slope the person starts 16 units out from the line,
// straight above the far edge of the line below (side -2, z = 16): the
// slide is the slope's height long, in steps of 8 and a last one onto the
// end.
TEST_F(RailSlide, ASlideTakesItsStepsOfEightAndLandsOnTheLineBelow) {
  struct Case {
    u16 file;
    std::vector<FX_fx32> heights;  // after each frame: the plan, the steps, the landing
  } cases[] = {{1, {0x10000, 0x8000, 0, 0}}, {2, {0x10800, 0x8800, 0x800, 0, 0}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    FieldActor *a = Person(c.file, DIR_DOWN);
    const std::vector<VEC_Vec> path = Slide(a);
    ASSERT_EQ(path.size(), c.heights.size());
    for (size_t i = 0; i < path.size(); i++) {
      EXPECT_EQ(path[i].y, c.heights[i]) << i;
      EXPECT_EQ(path[i].x, 32 << 12) << i;
      EXPECT_EQ(path[i].z, i == 0 ? 0 : 16 << 12) << i << ": out over the edge, then straight down";
    }
    RailLocation at;
    RailActor_GetNowLocation(a, &at);
    EXPECT_EQ(at.line, 1);
    EXPECT_EQ(at.side, -2);
    EXPECT_EQ(at.front, 2);
    ExpectOwnState(a);
    FldActSys_DeleteAllActors(actors_);
    FldActSys_DetachField(actors_);
    FieldNoGridMapper_Free(mapper_);
    mapper_ = nullptr;
  }
}

// On the flat network nothing lies below the edge: the slide ends at once
// where it began, and the person moves, collides and follows the ground
// again.
TEST_F(RailSlide, WithNothingBelowTheEdgeTheSlideEndsAndThePersonIsItselfAgain) {
  FieldActor *a = Person(0, DIR_DOWN);
  VEC_Vec before;
  CopyActorWPos(a, &before);
  const std::vector<VEC_Vec> path = Slide(a);
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0].x, before.x);
  EXPECT_EQ(path[0].y, before.y);
  EXPECT_EQ(path[0].z, before.z);
  ExpectOwnState(a);
}

}  // namespace rail_slipdown_test
