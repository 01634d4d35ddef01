// The kit's zone 0 opened by the game system's field process, as a map
// change enters it, for cases that need the running field.
#pragma once
#include <filesystem>

#include "kit_field_fixture.h"

#include "m2/event_data.h"
#include "m2/field_events.h"
#include "m2/field_map_control.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"

namespace m2test {

using namespace QZ_NS;

class KitFieldProcess : public GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    // The game system's small heap, as its start makes it: the beacon
    // search the idle field boots lives there.
    QJL_HeapCreateChild(1, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);
    KitFieldTest::UseKitFieldArchives();
    if (!std::filesystem::exists("a/1/2/6")) UseKitArchive("a/1/2/6");  // the zones' people
    GameData *gd = GSYS_GetGameData(&sys_);
    EventData *ed = GameData_GetEventData(gd);
    QJL_ArcToolFree(ed->entityArc);
    ed->entityArc = QJL_ArcSysCreateFileHandle(126, GAMESYS_HEAP);
    KitFieldTest::UseKitActorModels(gd);
    HoldKeys(0);
  }
  // Frames of the game system until the event has ended; the frames taken.
  int Run(GameEvent *event) {
    GSYS_SetNowEvent(&sys_, event);
    int frames = 0;
    while (GSYS_CheckNowEvent(&sys_) && frames < 100) {
      GSYS_Update(&sys_);
      frames++;
    }
    return frames;
  }
  // Zone 0 with the player on a tile (its start tile unless given), entered
  // as a map change does (its matrix, people and init scripts), then the
  // field open event.
  Field *Enter(s32 tileX = 4, s32 tileZ = 4, u32 direction = 1) {
    FieldMapControl_LoadZone(&sys_, 0);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = 0;
    request.direction = direction;
    request.pos = {(tileX << 16) + (8 << 12), 0, (tileZ << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    Field *field = GSYS_GetField(&sys_);
    EXPECT_NE(field, nullptr);
    if (field) {
      EXPECT_TRUE(Field_CheckMapLoadFinished(field));
    }
    return field;
  }
  void Leave(Field *field) { EXPECT_LT(Run(CreateFieldCloseEvent(&sys_, field)), 100); }
};

}  // namespace m2test
