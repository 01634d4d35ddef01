// The grid and rail map controllers over a field record: the work lives
// from Create to Free, and only a grid map's controller can hold the player.
#include "m2_test.h"
#include "m2/fieldmap.h"
#include "m2/field_actor_grid.h"
#include "m2/heap.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class MapCtrl : public M2Test {};

TEST_F(MapCtrl, WorkLivesFromCreateToFreeOnBothKinds) {
  Heaps();
  const u32 before = QJL_HeapGetFreeSize(0);
  for (FieldmapCtrlFuncs *ctrl : {&FIELDMAP_CTRL_GRID, &FIELDMAP_CTRL_NOGRID}) {
    Field &f = standInField_;
    f.heapId = 0;
    f.ctrl = ctrl;
    VEC_Vec pos = {1, 2, 3};
    ctrl->Create(&f, &pos, DIR_LEFT);
    ASSERT_NE(Field_GetController(&f), nullptr) << ctrl->typeId;
    // Without a player nothing moves and the position is left as it was.
    ctrl->Update(&f, &pos);
    EXPECT_EQ(pos.x, 1);
    EXPECT_EQ(pos.z, 3);
    EXPECT_EQ(ctrl->GetPos(&f), nullptr);
    ctrl->Free(&f);
    EXPECT_EQ(Field_GetController(&f), nullptr);
    EXPECT_EQ(QJL_HeapGetFreeSize(0), before) << ctrl->typeId;
  }
}

TEST_F(MapCtrl, OnlyTheGridControllerHasAnUpdateDisabledFlag) {
  Heaps();
  Field &f = standInField_;
  f.heapId = 0;
  f.ctrl = &FIELDMAP_CTRL_NOGRID;
  VEC_Vec pos = {};
  f.ctrl->Create(&f, &pos, DIR_UP);
  // The rail work holds just the player: the flag is not written into it.
  const u8 *work = (const u8 *)Field_GetController(&f);
  u8 copy[sizeof(void *)];
  std::memcpy(copy, work, sizeof copy);
  FieldmapCtrlGrid_SetUpdateDisable(&f, TRUE);
  EXPECT_EQ(std::memcmp(copy, work, sizeof copy), 0);
  f.ctrl->Free(&f);
  f.ctrl = &FIELDMAP_CTRL_GRID;
  f.ctrl->Create(&f, &pos, DIR_UP);
  FieldmapCtrlGrid_SetUpdateDisable(&f, TRUE);
  FieldmapCtrlGrid_SetUpdateDisable(&f, FALSE);
  f.ctrl->Update(&f, &pos);
  f.ctrl->Free(&f);
}

} // namespace
