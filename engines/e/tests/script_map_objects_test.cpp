// The map object, player and warp commands run as map A's script on the
// kit's continued game: a person walked to a tile, positions, facings and
// movement kinds read (0 for nobody), the temporary camera object made and
// removed, the player's steps recorded, the lab's balls placed.
#include <string>

#include "e/field_system.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/map_prop.h"
#include "e/movement_command.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/save_data.h"
#include "e/vars_flags.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_map_objects_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082;

class ScriptMapObjects : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
  }
  MapObject *Person() { return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId); }
  u16 Ask(const Script &s) {
    SetVar(kA, 0xBEEF);
    Run(Script(s).Cmd("End"));
    return Var(kA);
  }
  u32 BallProps() {
    u32 n = 0;
    EXPECT_NE(fs_->mapProps, nullptr);
    if (!fs_->mapProps) return 0;
    for (u32 slot = 0; slot < MAP_PROPS; slot++) {
      MapProp *prop = MapPropManager_GetMapPropByIndex(fs_->mapProps, (u8)slot);
      VEC_Vec at;
      if (prop && MapProp_IsActive(prop)) MapProp_GetTranslation(&at, prop);
      else continue;
      // The kit's area doesn't hold the ball's model: counted by place.
      const bool ball = at.y == 0 && ((at.z == 0x41000 && (at.x == 0x83000 || at.x == 0x8D000)) || (at.x == 0x88000 && at.z == 0x48000));
      n += ball;
    }
    return n;
  }
};

// 563 walks the person along x, then z, to the tile; a wait ends when it
// is there. Already on the tile, nobody moves and the wait ends at once.
TEST_F(ScriptMapObjects, AnObjectWalksToTheTileAlongXThenZ) {
  const s32 x = MapObject_GetXCoord(Person()), z = MapObject_GetZCoord(Person());
  Run(Script().Cmd("563", {ekit::kMapAPersonId, (u16)(x + 2), (u16)(z + 1)}).Cmd("WaitMovement").Cmd("End"));
  EXPECT_EQ(MapObject_GetXCoord(Person()), x + 2);
  EXPECT_EQ(MapObject_GetZCoord(Person()), z + 1);
  Run(Script().Cmd("563", {ekit::kMapAPersonId, (u16)(x + 1), (u16)z}).Cmd("WaitMovement").Cmd("End"));
  EXPECT_EQ(MapObject_GetXCoord(Person()), x + 1);
  EXPECT_EQ(MapObject_GetZCoord(Person()), z);
  Run(Script().Cmd("563", {ekit::kMapAPersonId, (u16)(x + 1), (u16)z}).Cmd("WaitMovement").Cmd("End"));
  EXPECT_EQ(MapObject_GetXCoord(Person()), x + 1);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// Movement kind and facing of the person, 0 for an unknown id; the
// player's coordinates with y halved; the maps.
TEST_F(ScriptMapObjects, PositionsFacingsAndMaps) {
  EXPECT_EQ(Ask(Script().Cmd("574", {kA, ekit::kMapAPersonId})), MapObject_GetMovement(Person()));
  EXPECT_EQ(Ask(Script().Cmd("574", {kA, 77})), 0);
  EXPECT_EQ(Ask(Script().Cmd("622", {ekit::kMapAPersonId, kA})), (u16)MapObject_GetFacingDirection(Person()));
  EXPECT_EQ(Ask(Script().Cmd("622", {77, kA})), 0);
  MapObject *player = PlayerAvatar_GetMapObject(fs_->playerAvatar);
  Run(Script().Cmd("GetPlayerXYZ", {kA, kB, kC}).Cmd("End"));
  EXPECT_EQ(Var(kA), 7);
  EXPECT_EQ(Var(kB), (u16)(MapObject_GetYCoord(player) / 2));
  EXPECT_EQ(Var(kC), 9);
  EXPECT_EQ(Ask(Script().Cmd("446", {kA})), ekit::kMapA);
  LocalFieldData *local = Save_LocalFieldData_Get(fs_->saveData);
  EXPECT_EQ(Ask(Script().Cmd("445", {kA})), (u16)LocalFieldData_GetPreviousPosition(local)->mapId);
  Run(Script().Cmd("582", {ekit::kMapA, 3, 4}).Cmd("595", {1}).Cmd("End"));
  const Location *spawn = LocalFieldData_GetSpecialSpawnWarpPtr(local);
  EXPECT_EQ(spawn->mapId, ekit::kMapA);
  EXPECT_EQ(spawn->warpId, -1);
  EXPECT_EQ(spawn->x, 3);
  EXPECT_EQ(spawn->z, 4);
  EXPECT_EQ(spawn->direction, 1);
  EXPECT_EQ(fs_->mapChangeMode, 1);
  Run(Script().Cmd("595", {0}).Cmd("583", {ekit::kMapAPersonId, 2}).Cmd("End"));
  EXPECT_NE(Person()->flags & MAP_OBJ_PASSABLE, 0u);
  Run(Script().Cmd("583", {ekit::kMapAPersonId, 1}).Cmd("End"));
  EXPECT_EQ(Person()->flags & MAP_OBJ_PASSABLE, 0u);
}

// 678 makes the hidden camera target at the tile, 679 removes it; the
// recorder of the player's steps is kept and stopped; 579 and the lock
// before a message let the script go on.
TEST_F(ScriptMapObjects, TheTemporaryObjectAndTheRecorder) {
  Start(Script().Cmd("678", {5, 6}).Cmd("PlayerMovementSavingSet").Cmd("WaitButton").Cmd("679")
            .Cmd("PlayerMovementSavingClear").Cmd("579").Cmd("LockLastTalked").Cmd("ReleaseAll").Cmd("End"));
  for (u32 i = 0; i < 6; i++) MainLoopPass();
  MapObject **target = static_cast<MapObject **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_CAMERA_TARGET));
  ASSERT_NE(target, nullptr);
  ASSERT_NE(*target, nullptr);
  EXPECT_EQ(MapObject_GetXCoord(*target), 5);
  EXPECT_EQ(MapObject_GetZCoord(*target), 6);
  EXPECT_EQ(MapObject_GetSpriteID(*target), 8192u);
  EXPECT_NE((*target)->flags & MAP_OBJ_HIDDEN, 0u) << "hidden";
  EXPECT_NE(*static_cast<SysTask **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_RECORDING)), nullptr);
  MapObject *made = *target;
  etest::PassPressingA();
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_FALSE(MapObject_CheckActive(made)) << "removed";
}

// The lab's balls: none with flag 115, one with 153, two with a party and
// three without one, at the fixed places.
TEST_F(ScriptMapObjects, TheLabsBallsFollowTheFlagsAndTheParty) {
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  SetScriptFlag(flags, 115);
  Run(Script().Cmd("PlaceStarterBallsInSkaersLab").Cmd("End"));
  EXPECT_EQ(BallProps(), 0u);
  ClearScriptFlag(flags, 115);
  SetScriptFlag(flags, 153);
  Run(Script().Cmd("PlaceStarterBallsInSkaersLab").Cmd("End"));
  EXPECT_EQ(BallProps(), 1u);
  ClearScriptFlag(flags, 153);
  Run(Script().Cmd("PlaceStarterBallsInSkaersLab").Cmd("End"));
  EXPECT_EQ(BallProps(), 1u + 2u);
  Party *party = SaveArray_Party_Get(fs_->saveData);
  while (Party_GetCount(party)) Party_RemoveVren(party, 0);
  Run(Script().Cmd("PlaceStarterBallsInSkaersLab").Cmd("End"));
  EXPECT_EQ(BallProps(), 1u + 2u + 3u);
}

// 454 loads overlay 26 for the talked-to person's animation and unloads it.
TEST_F(ScriptMapObjects, ThePairedAnimationLoadsItsOverlayOnlyWhileItRuns) {
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{Script().Cmd("454").Cmd("SetVar", {kA, 6}).Cmd("End")});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  ASSERT_NE(StartMapSceneScript(fs_, 1, Person()), nullptr);
  ASSERT_TRUE(UntilIdle(400));
  EXPECT_EQ(Var(kA), 6);
  EXPECT_TRUE(CanOverlayBeLoaded(26));
}

} // namespace e_script_map_objects_test
