// The script commands that move and freeze the map's people, on the kit's
// continued game: a talk to map A's person runs its movement lists beside
// the script, waits for them, turns the person to the player and reads
// positions; lists from the bank are checked and outlive their script.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "e/camera.h"
#include "e/field_anim_manager.h"
#include "e/field_effect_manager.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_load.h"
#include "e/system.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/script.h"
#include "e/services.h"
#include "continued_field.h"
#include "e_test.h"
#include "script_ops.h"

using namespace QZ_NS;
using ekit::Script;

namespace {

// Script variables the position commands write to: the scripts name them by number and Var reads
// them back once the passes are done.
constexpr u16 kX = 0x4070, kZ = 0x4071, kPX = 0x4072, kPZ = 0x4073;
// Movement codes for a list's bytes. An entry is two little-endian 16-bit values, the code and its
// count, so {8, 0, 2, 0} walks north two tiles; 254, 0 closes the list.
constexpr u8 kWalkNorth = 8, kFaceEast = 3, kEnd = 254;

// Fixture for movement scripts. Talk writes the script into map A's bank and drives the main loop
// until the field has no task, so a test can check people, variables and heap 4 right after it.
// Tests that must look between passes write the archive and start the script themselves.
class ScriptMovement : public etest::ContinuedOnMapA {
 protected:
  // The base set-up comes first because it provides fs_. The free size of heap 4 is read last, so
  // that the later comparisons cover what a test's own script takes and not the set-up.
  void SetUp() override {
    etest::ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    person_ = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId);
    ASSERT_NE(person_, nullptr);
    free4_ = HeapExp_FndGetTotalFreeSize(4);
  }
  // Map A's script 1, started as a talk to the person; passes until the
  // field is idle, at most `cap`; the passes it took.
  u32 Talk(const Script &script, u32 cap = 200) {
    // Sized one past the hidden-item bank so that this index exists too; members not filled here
    // stay empty. The archive must be written before the script starts.
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{script});
    // EXPECT and not ASSERT here and below: a fatal check returns without a value, which a
    // function returning u32 cannot do.
    EXPECT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
    // Scripts count from 1, so 1 is the first entry of the vector above. Passing the person makes
    // this a talk and gives FacePlayer someone to turn.
    EXPECT_NE(StartMapSceneScript(fs_, 1, person_), nullptr);
    // The task is tested before each pass, so a script that ends in its first pass gives 1. One
    // that never ends stops at `cap` and fails the check below instead of hanging the run.
    u32 passes = 0;
    while (fs_->task && passes < cap) MainLoopPass(), passes++;
    EXPECT_EQ(fs_->task, nullptr) << "the talk never ended";
    return passes;
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  // Looked up once in SetUp. HidePerson takes the object off the map, so a test that hides the
  // person must look it up again by id.
  MapObject *person_ = nullptr;
  u32 free4_ = 0;
};

TEST_F(ScriptMovement, ATalkMovesThePersonAndThePlayerAndWaitsForBoth) {
  const s32 z0 = person_->z;
  const u32 passes = Talk(Script()
                              .Cmd("LockAll")
                              .Cmd("FacePlayer")
                              .Cmd("ApplyMovement", {ekit::kMapAPersonId, "walk"})
                              .Cmd("ApplyMovement", {MAP_OBJECT_ID_PLAYER, "turn"})
                              .Cmd("WaitMovement")
                              .Cmd("GetPersonCoords", {ekit::kMapAPersonId, kX, kZ})
                              .Cmd("GetPlayerCoords", {kPX, kPZ})
                              .Cmd("ReleaseAll")
                              .Cmd("End")
                              .Label("walk")
                              .Data({kWalkNorth, 0, 2, 0, kEnd, 0})
                              .Label("turn")
                              .Data({kFaceEast, 0, 1, 0, kEnd, 0}));
  // Two tiles at sixteen passes each make 32. Without WaitMovement the script would read the
  // coordinates while the walk had barely begun, and z0 - 2 would not be there yet.
  EXPECT_GE(passes, 32u) << "the script waited for the two walks";
  EXPECT_EQ(Var(kX), ekit::kMapAPersonX);
  EXPECT_EQ(Var(kZ), z0 - 2);
  // The player's list only turns on the spot, so the tile is still 7, 9.
  EXPECT_EQ(Var(kPX), 7);
  EXPECT_EQ(Var(kPZ), 9);
  EXPECT_EQ(MapObject_GetFacingDirection(PlayerAvatar_GetMapObject(fs_->playerAvatar)), DIR_EAST);
  EXPECT_FALSE(MapObject_CheckMovementPaused(person_)) << "released";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4_) << "schedules and list copies freed";
}

// The person's emote marks (kinds 0 and 1), each waited for until done and
// gone, then a small hop in place over a puff.
TEST_F(ScriptMovement, EmotesWaitForTheirMarksAndASmallHopPuffs) {
  const u8 kEmote0 = 75, kEmote1 = 103, kSmallHop = 101;
  const Script script = Script()
                            .Cmd("ApplyMovement", {ekit::kMapAPersonId, "emotes"})
                            .Cmd("WaitMovement")
                            .Cmd("End")
                            .Label("emotes")
                            .Data({kEmote0, 0, 1, 0, kEmote1, 0, 1, 0, kSmallHop, 0, 1, 0, kEnd, 0});
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{script});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  const FieldAnimManagerList *effects = fs_->fieldEffects->effects;
  // Counts the effect slots in use over the whole capacity, since a free slot can lie between used
  // ones.
  auto live = [&] {
    u32 n = 0;
    for (u32 i = 0; i < effects->capacity; i++) n += FieldAnimManager_IsInUse(&effects->slots[i]) ? 1 : 0;
    return n;
  };
  // Taken before the script starts, so that effects already on the map can be subtracted. The
  // differences below are unsigned: they hold as long as those earlier effects stay alive, as a
  // drop under `before` would wrap to a huge number.
  const u32 before = live();
  ASSERT_NE(StartMapSceneScript(fs_, 1, person_), nullptr);
  // Per command: its frames until done, the fewest and most effects beside
  // the others, and the highest the person rose.
  struct Seen {
    // `fewest` starts high and `most` at zero so that the first sample replaces them through min
    // and max.
    u32 frames = 0, fewest = 99, most = 0;
    FX_fx32 highest = 0;
  };
  // Keyed by movement code; the first look at a code makes its entry with the starting values
  // above.
  std::map<u32, Seen> seen;
  for (u32 i = 0; i < 300 && fs_->task; i++) {
    MainLoopPass();
    // Read after the pass, so a pass counts for the command the person holds at its end.
    const u32 command = MapObject_GetMovementCommand(person_);
    Seen &s = seen[command];
    // Both flags are masked but only the held one may be set: the pass in which a command turns
    // done is left out of its count.
    if ((person_->flags & (MAP_OBJ_HELD_MOVEMENT | MAP_OBJ_HELD_DONE)) == MAP_OBJ_HELD_MOVEMENT) s.frames++;
    s.fewest = std::min(s.fewest, live() - before), s.most = std::max(s.most, live() - before);
    s.highest = std::max(s.highest, person_->facingVec.y);
  }
  ASSERT_EQ(fs_->task, nullptr) << "the movement never ended";
  for (u32 emote : {kEmote0, kEmote1}) {
    SCOPED_TRACE(emote);
    // Thirty frames of standing mark and at least seven for the bounce give the lower bound of 37.
    EXPECT_GE(seen[emote].frames, 37u) << "waits for the mark's bounce and its thirty frames";
    // Were the second mark made before the first was freed, two would be live in one pass and
    // `most` would be 2.
    EXPECT_EQ(seen[emote].most, 1u) << "one mark at a time: the first is gone before the second";
  }
  // One pass for the start and seven for the hop make 8; the eighth hop frame sets the done flag
  // and so is not counted.
  EXPECT_EQ(seen[kSmallHop].frames, 8u) << "its start, then seven of the eight hop frames before the last";
  EXPECT_EQ(seen[kSmallHop].most, 1u) << "the puff";
  EXPECT_GT(seen[kSmallHop].highest, 0);
  EXPECT_EQ(person_->facingVec.y, 0);
  // The puff is an effect of its own and may still be playing when the movement is done, so it
  // gets ten more passes before the count is compared.
  for (u32 i = 0; i < 10; i++) MainLoopPass();
  EXPECT_EQ(live(), before) << "the puff has ended";
}

TEST_F(ScriptMovement, FacePlayerTurnsThePersonAgainstThePlayersFacing) {
  const struct {
    s32 player;
    s32 person;
  } cases[] = {{DIR_NORTH, DIR_SOUTH}, {DIR_SOUTH, DIR_NORTH}, {DIR_WEST, DIR_EAST}, {DIR_EAST, DIR_WEST}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.player);
    // The person's new facing comes from the player's facing, not from where the two stand: no
    // command here moves either of them, yet the person ends up facing all four ways.
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, c.player);
    Talk(Script().Cmd("FacePlayer").Cmd("End"));
    EXPECT_EQ(MapObject_GetFacingDirection(person_), c.person);
  }
}

TEST_F(ScriptMovement, AListThatOutlivesItsScriptRunsOnItsOwnCopy) {
  const s32 z0 = person_->z;
  // The script ends, and its bank goes, while the person still walks.
  EXPECT_EQ(Talk(Script().Cmd("ApplyMovement", {ekit::kMapAPersonId, "walk"}).Cmd("End").Label("walk")
                     .Data({kWalkNorth, 0, 1, 0, kEnd, 0})),
            1u);
  // Forty passes are ample for one tile of sixteen. The end code is read after the script is over,
  // so the list must not depend on the bank's memory; the heap check then shows that the copy was
  // freed too.
  for (u32 i = 0; i < 40; i++) MainLoopPass();
  EXPECT_EQ(person_->z, z0 - 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4_);
}

TEST_F(ScriptMovement, MissingObjectsAndListsPastTheBankMoveNobody) {
  const s32 z0 = person_->z;
  // The counter is shared by the tests, so it is cleared before the checks that count on it.
  etest::gAsserts = 0;
  testing::internal::CaptureStderr();
  // A list whose end code lies past the bank; the companion, out on the
  // player's tile since the map started; an object the map does not have.
  Talk(Script()
           .Cmd("ApplyMovement", {253, "walk"})
           .Cmd("GetPersonCoords", {253, kX, kZ})
           .Cmd("ApplyMovement", {ekit::kMapAPersonId, "walk"})
           .Cmd("WaitMovement")
           .Cmd("End")
           .Label("walk")
           .Data({kWalkNorth, 0, 1, 0}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 94 names a movement list that does not end inside the bank"), std::string::npos) << err;
  // A refused list is reported on the error stream and does not count as a failed check.
  // WaitMovement must also end with nothing started, or Talk would run into its cap.
  EXPECT_EQ(etest::gAsserts, 0u);
  EXPECT_EQ(Var(kX), 7);
  EXPECT_EQ(Var(kZ), 9);
  // This list is well formed, so the missing object is the only thing wrong: the two commands that
  // name 77 add one failed check each.
  Talk(Script().Cmd("GetPersonCoords", {77, kX, kZ}).Cmd("ApplyMovement", {77, "walk"}).Cmd("End").Label("walk")
           .Data({kWalkNorth, 0, 1, 0, kEnd, 0}));
  EXPECT_EQ(etest::gAsserts, 2u) << "a missing person is a failed check";
  // Twenty passes would let a wrongly started walk finish its tile, so an unchanged z means that
  // nothing moved.
  for (u32 i = 0; i < 20; i++) MainLoopPass();
  EXPECT_EQ(person_->z, z0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4_);
}

TEST_F(ScriptMovement, LockAllWithoutATalkPausesEveryoneAndGoesOnNextFrame) {
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] =
      romfix::ScriptFile(std::vector<Script>{Script().Cmd("LockAll").Cmd("SetVar", {kX, 1}).Cmd("End")});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  ASSERT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
  MainLoopPass();
  // The variable is not set beforehand, so this counts on it being 0 in the continued save.
  EXPECT_EQ(Var(kX), 0) << "the frame ends at LockAll";
  EXPECT_TRUE(MapObject_CheckMovementPaused(person_));
  EXPECT_TRUE(MapObject_CheckMovementPaused(PlayerAvatar_GetMapObject(fs_->playerAvatar)));
  MainLoopPass();
  EXPECT_EQ(Var(kX), 1);
}

TEST_F(ScriptMovement, EventDataCommandsMoveTheMapsSpawnData) {
  Talk(Script()
           .Cmd("MovePerson", {ekit::kMapAPersonId, 11, 12})
           .Cmd("SetObjectFacing", {ekit::kMapAPersonId, DIR_EAST})
           .Cmd("SetObjectMovementType", {ekit::kMapAPersonId, 5})
           .Cmd("MoveWarp", {1, 20, 21})
           .Cmd("MoveBGEvent", {0, 30, 31})
           .Cmd("MovePerson", {99, 1, 1})
           .Cmd("End"));
  // These checks read the map's event data, not the live object. MovePerson for 99 runs last with
  // 1, 1, so finding 11, 12 here also shows that an unknown id does not spill into the first
  // event.
  const ObjectEvent &o = Field_GetObjectEvents(fs_)[0];
  EXPECT_EQ(o.x, 11);
  EXPECT_EQ(o.z, 12);
  EXPECT_EQ(o.direction, DIR_EAST);
  EXPECT_EQ(o.movement, 5);
  EXPECT_EQ(Field_GetWarpEventI(fs_, 1)->x, 20);
  EXPECT_EQ(Field_GetWarpEventI(fs_, 1)->z, 21);
  EXPECT_EQ(Field_GetBgEvents(fs_)[0].x, 30);
  EXPECT_EQ(Field_GetBgEvents(fs_)[0].z, 31);
}

} // namespace

namespace {

TEST_F(ScriptMovement, PeopleAppearVanishTurnAndArePlaced) {
  const u16 id = ekit::kMapAPersonId;
  auto live = [&] { return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, id); };
  Talk(Script().Cmd("HidePerson", {id}).Cmd("End"));
  EXPECT_EQ(live(), nullptr);
  Talk(Script().Cmd("ShowPerson", {id}).Cmd("374", {id}).Cmd("344", {id, DIR_WEST}).Cmd("108", {id, 1})
           .Cmd("MovePersonFacing", {id, 3, 0, 5, DIR_EAST}).Cmd("109", {id, 0}).Cmd("End"));
  // Looked up afresh, as ShowPerson has made a new object. East, not west, is expected below
  // because MovePersonFacing runs after 344 and has the last word on the facing.
  MapObject *o = live();
  ASSERT_NE(o, nullptr) << "made again from the map's object events";
  EXPECT_NE(o->flags & MAP_OBJ_HIDDEN, 0u);
  EXPECT_NE(o->flags & MAP_OBJ_KEEP, 0u);
  EXPECT_EQ(MapObject_GetXCoord(o), 3);
  EXPECT_EQ(MapObject_GetZCoord(o), 5);
  EXPECT_EQ(MapObject_GetFacingDirection(o), DIR_EAST);
  Talk(Script().Cmd("MakeObjectVisible", {id}).Cmd("108", {id, 0}).Cmd("End"));
  EXPECT_EQ(o->flags & (MAP_OBJ_HIDDEN | MAP_OBJ_KEEP), 0u);
  etest::gAsserts = 0;
  Talk(Script().Cmd("HidePerson", {77}).Cmd("374", {77}).Cmd("109", {77, 0}).Cmd("End"));
  // HidePerson and 374 fail one check each; 109 passes over the missing id silently.
  EXPECT_EQ(etest::gAsserts, 2u) << "a missing person is a failed check, but for the movement type";
}

TEST_F(ScriptMovement, ACameraTargetTakesTheLoaderAndTheCameraAndGivesThemBack) {
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{
      Script().Cmd("102", {10, 12}).Cmd("WaitABPress").Cmd("103").Cmd("107", {1, 0, 2}).Cmd("End")});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  ASSERT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
  MainLoopPass();
  MapObject *player = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_PLAYER);
  auto *camera = static_cast<Camera *>(fs_->camera);
  // Read while the script waits for a button. The pointer is used only up to the press, since 103
  // then gives the target up.
  MapObject *target = *static_cast<MapObject **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_CAMERA_TARGET));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(MapObject_GetXCoord(target), 10);
  EXPECT_EQ(MapObject_GetZCoord(target), 12);
  EXPECT_EQ(target->flags & MAP_OBJ_HIDDEN, 0u);
  // Addresses are compared, not coordinates: the loader and the camera must follow this very
  // object's position vector, so that they move along with it.
  EXPECT_EQ(fs_->mapLoadManager->target, MapObject_GetPositionVector(target));
  EXPECT_EQ(Camera_GetCurrentTarget(camera), MapObject_GetPositionVector(target));
  // A copy by value, so it keeps the view on the target after the camera has moved away.
  const VEC_Vec lookAt = Camera_GetLookAtCamTarget(camera);
  // A is down for one pass and then released; the script gets up to five more passes to run 103
  // and 107 and end.
  etest::Press(PAD_BUTTON_A);
  MainLoopPass();
  etest::Press(0);
  for (u32 i = 0; i < 5 && fs_->task; i++) MainLoopPass();
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_EQ(fs_->mapLoadManager->target, MapObject_GetPositionVector(player)) << "the player followed again";
  EXPECT_EQ(Camera_GetCurrentTarget(camera), MapObject_GetPositionVector(player));
  VEC_Vec offset;
  MapObject_CopySpriteOffset(player, &offset);
  // 107 takes whole units and the offset is fx32 with 12 fraction bits, so 1, 0, 2 become 4096, 0
  // and 8192.
  EXPECT_EQ(offset.x, 4096);
  EXPECT_EQ(offset.y, 0);
  EXPECT_EQ(offset.z, 2 * 4096);
  EXPECT_NE(Camera_GetLookAtCamTarget(camera).x, lookAt.x) << "the camera shifted with the player's drawing";
}

} // namespace
