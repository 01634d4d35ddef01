// A game system with the kit's field archives: its zones, matrices, map
// blocks, props, models and actors' resources, for cases that open the
// kit's grid zone through the field routine.
#pragma once
#include <filesystem>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/game_data.h"
#include "m2/field_map_control.h"
#include "m2/fieldmap.h"
#include "m2/zone_data.h"

namespace m2test {

class KitFieldTest : public GameSystemTest {
 public:
  // The archives alone, for cases whose field the game system's process makes.
  static void UseKitFieldArchives() {
    using namespace QZ_NS;
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/1/2", "a/0/1/3", "a/0/0/9", "a/0/1/0", "a/0/1/5", "a/0/4/7", "a/0/4/8", "a/0/5/9",
                          "a/0/6/0", "a/3/0/4", "a/0/7/4", "a/0/8/0", "a/0/8/1", "a/1/0/9", "a/1/0/0", "a/1/0/1", "a/1/4/9",
                          "a/1/7/4", "a/1/7/5", "a/2/2/5", "a/2/2/6", "a/0/6/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
  }
  // The actors' model records, opened again now that they are here: the
  // game data's actor system opened them before the archives were copied,
  // and without them every actor would take the vanishing drawing.
  static void UseKitActorModels(QZ_NS::GameData *gd) {
    using namespace QZ_NS;
    FldActSys *actors = GameData_GetActorSystem(gd);
    QJL_ArcToolFree(actors->mdlArc);
    actors->mdlArc = QJL_ArcSysCreateFileHandle(NPC_MDL_ARCHIVE, actors->heapId);
  }

 protected:
  static constexpr QZ_NS::HeapID kFieldHeap = 32;
  static constexpr FX_fx32 kTile = 1 << QZ_NS::GRID_SHIFT;
  void SetUp() override {
    using namespace QZ_NS;
    GameSystemTest::SetUp();
    QJL_HeapCreateChild(1, kFieldHeap, 0x40000);
    QJL_HeapCreateChild(1, FIELD_CLACT_HEAP, 0x20000);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, 0x6400);  // as the field process makes it
    UseKitFieldArchives();
    UseKitActorModels(GSYS_GetGameData(&sys_));
    HoldKeys(0);
  }
  void TearDown() override {
    HoldKeys(0);
    if (field_) QZ_NS::Field_Free(field_);
    GameSystemTest::TearDown();
  }
  static VEC_Vec Centre(s32 x, s32 z) {
    return {x * kTile + (FX_fx32)QZ_NS::GRID_HALF_TILE, 0, z * kTile + (FX_fx32)QZ_NS::GRID_HALF_TILE};
  }
  // The zone's field through its map load, the player on the tile, with
  // the given controller (none: the zone's own).
  void Open(u16 zone, s32 x, s32 z, QZ_NS::FieldmapCtrlFuncs *ctrl = nullptr) {
    using namespace QZ_NS;
    PlayerState *state = GSYS_GetPlayerState(&sys_);
    state->zoneId = zone;
    state->pos = Centre(x, z);
    FieldMapControl_LoadZone(&sys_, zone);
    // The field process makes the particle heap for its own fields.
    if (QJL_HeapGetSize(FIELD_PARTICLE_HEAP) == 0) QJL_HeapCreateChild(1, FIELD_PARTICLE_HEAP, 0xC000);
    field_ = Field_Create(&sys_, kFieldHeap);
    if (ctrl) field_->ctrl = ctrl;
    GSYS_SetField(&sys_, field_);
    for (u32 i = 0; i < 1 + FIELD_MAP_LOAD_STEPS + 1; i++) ASSERT_FALSE(Frame(0));
    ASSERT_EQ(field_->routineState, FIELD_ROUTINE_RUN);
  }
  // One routine call with the keys held through it.
  bool Frame(u32 keys) {
    HoldKeys(keys);
    QZ_NS::GCTX_HIDUpdate();
    return QZ_NS::Field_CallRoutines(&sys_, field_);
  }
  QZ_NS::Field *field_ = nullptr;
};

} // namespace m2test
