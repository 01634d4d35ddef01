// A case on the kit's game continued through the game's own start-up:
// map A at (7, 9) facing down, its person on its tile and the player's
// object in block 10, the field map running with no task. The sound
// effects the game starts are heard in order (the field cases' watch).
#pragma once
#include <array>
#include <vector>

#include "hw/sim_hw.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "romfix/esavefix.h"

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/qjx_rtc.h"
#include "ekit.h"
#include "save_fixture.h"

namespace e_field_system_test {
extern std::vector<u16> sSoundsHeard;
}

namespace etest {
extern u32 gAsserts;

// Passes until the field map runs with no task, at most `cap`.
inline bool UntilFieldIdle(u32 cap) {
  using namespace QZ_NS;
  for (u32 i = 0; i < cap; i++) {
    MainLoopPass();
    if (sFieldSysPtr && FieldSystem_IsFieldMapRunning(sFieldSysPtr) && !sFieldSysPtr->task) return true;
  }
  return false;
}

class ContinuedOnMapA : public SaveTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    SaveTest::SetUp();
    CopyKitArchives({ekit::kMatrixArchive, ekit::kLandDataArchive, ekit::kEventsArchive, ekit::kScriptHeaderArchive,
                     ekit::kWildArchives[0], ekit::kWildArchives[1]});
    romfix::ESavedMapObject person, player;
    person.flags = MAP_OBJ_ACTIVE;
    person.id = ekit::kMapAPersonId, person.mapId = ekit::kMapA, person.spriteId = 3;
    person.x = person.initialX = ekit::kMapAPersonX, person.z = person.initialZ = ekit::kMapAPersonZ;
    player.id = MAP_OBJECT_ID_PLAYER, player.movement = 1, player.mapId = ekit::kMapA;
    player.x = player.initialX = 7, player.z = player.initialZ = 9, player.facing = DIR_SOUTH;
    player.xRange = player.zRange = -1;
    romfix::ESaveGame g = ekit::FilledSaveGame();
    std::array<u8, 6> mac;
    OS_GetMacAddress(mac.data());
    g.blocks[0] = romfix::ESysInfoBlock(OS_GetOwnerRtcOffset(), mac);
    g.blocks[5] = romfix::ELocalFieldDataBlock({ekit::kMapA, -1, 7, 9, DIR_SOUTH});
    g.blocks[10] = romfix::EMapObjectsBlock({person, player});
    WriteSave(romfix::ESaveGameFile(ekit::SaveLayout(), g, ekit::kExtraChunkSectors));
    SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER, 1);
    VantorStartUp();
    ASSERT_TRUE(UntilIdle(40)) << "the continued field never came up";
    fs_ = sFieldSysPtr;
    gAsserts = 0;
    e_field_system_test::sSoundsHeard.clear();
  }
  static bool UntilIdle(u32 cap) { return UntilFieldIdle(cap); }
  static u16 MusicOf(u16 day, u16 night) { return QZ_NS::IsNighttime() ? night : day; }
  QZ_NS::FieldSystem *fs_ = nullptr;
};

} // namespace etest
