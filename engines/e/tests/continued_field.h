// A case on the kit's game continued through the game's own start-up:
// map A at (7, 9) facing down, its person on its tile and the player's
// object in block 10, the field map running with no task. The sound
// effects the game starts are heard in order (the field cases' watch).
#pragma once
#include <array>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "hw/sim_hw.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "rtc/rtc.h"
#include "romfix/esavefix.h"

#include "e/bottom_screen_manager.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/qjx_rtc.h"
#include "e/roamers.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/walking_companion.h"
#include "ekit.h"
#include "g3_seen.h"
#include "kit_area.h"
#include "save_fixture.h"

namespace e_field_system_test {
extern std::vector<u16> sSoundsHeard;
extern std::vector<u16> sCriesHeard;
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

// A pass with nothing held, one with A newly pressed, then let go.
inline void PassPressingA() {
  Press(0);
  QZ_NS::MainLoopPass();
  Press(QZ_NS::PAD_BUTTON_A);
  QZ_NS::MainLoopPass();
  Press(0);
}

// The words of the 3D command lists one pass sends.
inline size_t ListWordsOfOnePass() {
  G3Messages().clear();
  G3ListWords().clear();
  QZ_NS::MainLoopPass();
  return G3ListWords().size();
}

// Asks the lower screen's manager for application `app` and passes until
// it runs it and takes requests again, at most `cap` passes.
inline bool SwitchBottomScreen(u32 app, u32 cap = 40) {
  using namespace QZ_NS;
  bool asked = false;
  for (u32 i = 0; i < cap; i++) {
    const bool ready = ov01_021F6B10(sFieldSysPtr) == BOTTOM_SCREEN_READY;
    if (asked && ready && ov01_021F6B00(sFieldSysPtr) == app) return true;
    if (ready && !asked) ov01_021F6A9C(sFieldSysPtr, app, nullptr), asked = true;
    MainLoopPass();
  }
  return false;
}

// The lines the game's failed checks printed in `err`, the archives'
// complaints left out (the sound layer, without its sequences in the
// case's folder, fails checks of its own that print nothing).
inline std::vector<std::string> CheckLines(const std::string &err) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = err.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = err.substr(at, end - at);
    if (line.rfind("qzport: vaz: ", 0) == 0 && line.find("archive") == std::string::npos) lines.push_back(line);
  }
  return lines;
}

// A case that continues a game the kit saved at a place of its choosing.
class ContinuedField : public SaveTest {
 protected:
  // The kit's game saved at `at` with `objects` in block 10 and continued
  // through the start-up until the field map runs with no task.
  // `edit` changes the saved game before it is written.
  static void ContinueAt(const QZ_NS::Location &at, const std::vector<romfix::ESavedMapObject> &objects,
                         const std::function<void(romfix::ESaveGame &)> &edit = {}) {
    using namespace QZ_NS;
    CopyKitArchives({ekit::kMatrixArchive, ekit::kLandDataArchive, ekit::kPreloadArchive, ekit::kEventsArchive,
                     ekit::kScriptHeaderArchive, ekit::kWildArchives[0], ekit::kWildArchives[1],
                     ekit::kCompanionModelArchive, ekit::kSpeciesArchive, ekit::kAreaArchive, ekit::kPropListArchive,
                     ekit::kTextureSetArchive, ekit::kPropTextureArchive, ekit::kPropModelArchive,
                     ekit::kPropAttributeArchive, ekit::kPropAnimationArchive, ekit::kItemDataArchive,
                     ekit::kObjectModelArchive, ekit::kWeatherArchive, ekit::kTexAnimArchive, ekit::kFieldEffectArchive});
    // The weather's sprite list reads the default animation.
    const std::filesystem::path anim = ekit::kSpriteDefaultAnimPath;
    std::filesystem::create_directories(anim.parent_path());
    std::filesystem::copy_file(Kit("/game/KXFE/") + anim.string(), anim, std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path table = ekit::kDrawTablePaths[0];
    std::filesystem::create_directories(table.parent_path());
    std::filesystem::copy_file(Kit("/game/KXFE/") + table.string(), table, std::filesystem::copy_options::overwrite_existing);
    for (const char *light : ekit::kLightPaths)
      std::filesystem::copy_file(Kit("/game/KXFE/") + light, light, std::filesystem::copy_options::overwrite_existing);
    romfix::ESaveGame g = ekit::FilledSaveGame();
    std::array<u8, 6> mac;
    OS_GetMacAddress(mac.data());
    g.blocks[0] = romfix::ESysInfoBlock(OS_GetOwnerRtcOffset(), mac);
    g.blocks[5] = romfix::ELocalFieldDataBlock({at.mapId, at.warpId, at.x, at.z, at.direction});
    g.blocks[10] = romfix::EMapObjectsBlock(objects);
    if (edit) edit(g);
    WriteSave(romfix::ESaveGameFile(ekit::SaveLayout(), g, ekit::kExtraChunkSectors));
    SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER, 1);
    VantorStartUp();
    ASSERT_TRUE(UntilFieldIdle(40)) << "the continued field never came up";
  }
  // The kit's game continued with the player on map A's grass facing east,
  // the creature archives in the folder and a lead whose ability and held
  // item change no encounter; the lead.
  static QZ_NS::Vren *ContinueOnGrassWithAPlainLead() {
    using namespace QZ_NS;
    CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                     ekit::kMessageArchive});
    const Location at = {ekit::kMapA, -1, ekit::kGrassX, ekit::kFeatureRowZ, DIR_EAST};
    ContinueAt(at, {SavedPlayer(at)});
    Vren *lead = sFieldSysPtr ? Party_GetVrenByIndex(SaveArray_Party_Get(sFieldSysPtr->saveData), 0) : nullptr;
    if (!lead) return nullptr;
    const u32 none = 0;
    SetVrenData(lead, VREN_ABILITY, &none);
    SetVrenData(lead, VREN_HELD_ITEM, &none);
    return lead;
  }
  // The continued game's lead made plain (no ability, no held item) and
  // every roamer gone, so only the map's tables decide an encounter.
  static void PlainLeadAndNoRoamers() {
    using namespace QZ_NS;
    Vren *lead = Party_GetVrenByIndex(SaveArray_Party_Get(sFieldSysPtr->saveData), 0);
    ASSERT_NE(lead, nullptr);
    const u32 none = 0;
    SetVrenData(lead, VREN_ABILITY, &none);
    SetVrenData(lead, VREN_HELD_ITEM, &none);
    RoamerSave *roamers = Save_Roamers_Get(sFieldSysPtr->saveData);
    for (u32 i = 0; i < ROAMER_SLOTS; i++) SetRoamerData(Roamers_GetRoamVrenStats(roamers, i), ROAMER_ACTIVE, 0);
  }
  // The console's clock at 2027-01-10 9:00 and the game continued at `at`
  // (the player alone), its saved clock at 9:00 of January `savedDay`.
  static void ContinueAtNine(const QZ_NS::Location &at, uint32_t savedDay) {
    using namespace QZ_NS;
    RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
    ContinueAt(at, {SavedPlayer(at)}, [savedDay](romfix::ESaveGame &g) {
      std::array<u8, 6> mac;
      OS_GetMacAddress(mac.data());
      romfix::ESysClock clock;
      clock.date[0] = 27, clock.date[1] = 1, clock.date[2] = savedDay;
      clock.time[0] = 9;
      const RTC_Date date = {27, 1, savedDay, 0};
      clock.dayNumber = (uint32_t)RTC_ConvertDateToDay(&date);
      g.blocks[0] = romfix::ESysInfoBlock(OS_GetOwnerRtcOffset(), mac, clock);
    });
  }
  // The player's saved object at `at`.
  static romfix::ESavedMapObject SavedPlayer(const QZ_NS::Location &at) {
    romfix::ESavedMapObject player;
    player.id = QZ_NS::MAP_OBJECT_ID_PLAYER, player.movement = 1, player.mapId = (uint16_t)at.mapId;
    player.x = player.initialX = (int16_t)at.x, player.z = player.initialZ = (int16_t)at.z;
    player.facing = (int8_t)at.direction;
    player.xRange = player.zRange = -1;
    return player;
  }
  // The lead's walking companion as the field saved it, one tile behind
  // the player at `at` (he faces south), shown.
  static romfix::ESavedMapObject SavedCompanion(const QZ_NS::Location &at, uint16_t sprite) {
    using namespace QZ_NS;
    romfix::ESavedMapObject c;
    c.flags = MAP_OBJ_ACTIVE | MAP_OBJ_KEEP | MAP_OBJ_DRAW_NO_HEIGHT | MAP_OBJ_SECOND_HEIGHTS;
    c.id = FOLLOW_VREN_OBJECT_ID, c.movement = FOLLOW_VREN_MOVEMENT, c.mapId = 1, c.spriteId = sprite;
    c.script = FOLLOW_VREN_SCRIPT;
    c.x = c.initialX = (int16_t)at.x, c.z = c.initialZ = (int16_t)(at.z - 1);
    c.facing = c.initialFacing = (int8_t)at.direction;
    c.xRange = c.zRange = -1;
    return c;
  }
};

class ContinuedOnMapA : public ContinuedField {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    ContinuedField::SetUp();
    romfix::ESavedMapObject person;
    person.flags = MAP_OBJ_ACTIVE;
    person.id = ekit::kMapAPersonId, person.mapId = ekit::kMapA, person.spriteId = 3;
    person.x = person.initialX = ekit::kMapAPersonX, person.z = person.initialZ = ekit::kMapAPersonZ;
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {person, SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
    gAsserts = 0;
    e_field_system_test::sSoundsHeard.clear();
  }
  static bool UntilIdle(u32 cap) { return UntilFieldIdle(cap); }
  static u16 MusicOf(u16 day, u16 night) { return QZ_NS::IsNighttime() ? night : day; }
  QZ_NS::FieldSystem *fs_ = nullptr;
};

} // namespace etest
