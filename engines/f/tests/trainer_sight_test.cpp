// Trainer sight over building B's floor, the script manager's start and
// slots seen through their wraps: the line of a range, walls, objects and
// the trainer's own range on it, defeats, all-round sight, two trainers or
// a double-battle pair; the approach task walking a trainer up and turning
// the player, a hidden one bursting out; the look-around types; a trainer
// type past the hooks' rows.
#include "f/field_task.h"
#include "f/trainer_sight.h"

#include <algorithm>
#include <vector>

#include "f/heap.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/tile_behavior.h"

#include "map_object_fixture.h"
#include "script_manager_seen.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace ftest {
std::vector<u32> gScriptsStarted;
std::vector<ApproachSlotSeen> gApproachSlots;
}  // namespace ftest

extern "C" void __real__ZN3kov17ScriptManager_SetEPNS_11FieldSystemEtPNS_9MapObjectE(FieldSystem *, u16, MapObject *);
extern "C" void __wrap__ZN3kov17ScriptManager_SetEPNS_11FieldSystemEtPNS_9MapObjectE(FieldSystem *fs, u16 script,
                                                                                    MapObject *object) {
  ftest::gScriptsStarted.push_back(script);
  __real__ZN3kov17ScriptManager_SetEPNS_11FieldSystemEtPNS_9MapObjectE(fs, script, object);
}
extern "C" void __real__ZN3kov35ScriptManager_SetApproachingTrainerEPNS_11FieldSystemEPNS_9MapObjectEiijjjj(
    FieldSystem *, MapObject *, s32, s32, u32, u32, u32, u32);
extern "C" void __wrap__ZN3kov35ScriptManager_SetApproachingTrainerEPNS_11FieldSystemEPNS_9MapObjectEiijjjj(
    FieldSystem *fs, MapObject *trainer, s32 distance, s32 direction, u32 script, u32 trainerId, u32 kind, u32 slot) {
  ftest::gApproachSlots.push_back({trainer, distance, direction, script, trainerId, kind, slot});
  __real__ZN3kov35ScriptManager_SetApproachingTrainerEPNS_11FieldSystemEPNS_9MapObjectEiijjjj(
      fs, trainer, distance, direction, script, trainerId, kind, slot);
}

namespace f_trainer_sight_test {

std::vector<u32> &gScripts = ftest::gScriptsStarted;
std::vector<ftest::ApproachSlotSeen> &gSlots = ftest::gApproachSlots;

// Trainer ids by script: 3000 the kit's double-battle trainer 1, 3002 the
// plain trainer 3, 3003 and 3004 trainers 4 and 5 (single battles).
constexpr u16 kDoubleScript = 3000, kPlainScript = 3002, kSecondScript = 3003;

class TrainerSight : public ftest::MapObjectTest {
 protected:
  void SetUp() override {
    MapObjectTest::SetUp();
    UseKitFile("a/0/5/7");  // the trainers' records
    UseKitFile("a/0/1/0");  // the scripts
    UseKitFile("a/0/2/6");  // their messages
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x4000));
    gScripts.clear();
    gSlots.clear();
    PlayerData_Init(&data_);
  }
  // Runs the encounter script a seen trainer started to its end, so that
  // the next check starts its own.
  void EndScript() {
    for (u32 f = 0; f < 10 && fieldSystem_->task; f++) FieldTask_Run(fieldSystem_);
  }
  void TearDown() override {
    EndScript();
    if (fieldSystem_->playerAvatar) PlayerAvatar_Free(fieldSystem_->playerAvatar);
    fieldSystem_->playerAvatar = nullptr;
    MapObjectTest::TearDown();
  }
  PlayerAvatar *Player(s32 x, s32 z, s32 dir) {
    fieldSystem_->playerAvatar = PlayerAvatar_New(man_, x, z, dir, PLAYER_STATE_WALKING, 0, FALSE, &data_);
    MapObject_SetHeightCalculationDisabled(PlayerAvatar_GetMapObject(fieldSystem_->playerAvatar), TRUE);
    return fieldSystem_->playerAvatar;
  }
  MapObject *Trainer(s32 x, s32 z, s32 dir, u16 script, u16 type = 1, s32 range = 3, u16 movementType = 0) {
    ObjectEvent e = Event((u16)(10 + man_->objectCount), (u16)x, (u16)z, script);
    e.trainerType = type, e.initialDir = (s16)dir, e.movementType = movementType;
    e.data[0] = (u16)range;
    MapObject *o = MapObjectMan_AddMapObjectFromHeader(man_, &e, fkit::kMapB);
    MapObject_SetHeightCalculationDisabled(o, TRUE);
    return o;
  }
  PlayerData data_ = {};
};

TEST_F(TrainerSight, ARangeOf3SeesAlongAClearLineOnly) {
  const struct {
    s32 px, pz;
    u16 type;
    s32 facing;
    s32 distance, direction;
  } cases[] = {
      {10, 8, 1, 1, 3, 1},    // three tiles south
      {10, 9, 1, 1, -1, -1},  // four: out of range
      {10, 6, 1, 1, 1, 1},    // beside it
      {11, 8, 1, 1, -1, -1},  // another column
      {10, 2, 1, 1, -1, -1},  // behind it
      {10, 2, 2, 1, 3, 0},    // all round: north
      {8, 5, 2, 1, 2, 2},     // all round: west
      {10, 8, 6, 1, 3, 1},    // types 4-8 look ahead like type 1
      {10, 8, 3, 1, -1, -1},  // type 3 never looks
  };
  for (const auto &c : cases) {
    Trainer(10, 5, c.facing, kPlainScript, c.type);
    Player(c.px, c.pz, 0);
    gSlots.clear();
    const BOOL seen = FieldSystem_CheckForTrainersWantingBattle(fieldSystem_, FALSE);
    EndScript();
    EXPECT_EQ(seen, c.distance != -1) << c.px << "," << c.pz << " type " << c.type;
    if (seen) {
      ASSERT_EQ(gSlots.size(), 1u);
      EXPECT_EQ(gSlots[0].distance, c.distance);
      EXPECT_EQ(gSlots[0].direction, c.direction);
      EXPECT_EQ(gSlots[0].script, kPlainScript);
      EXPECT_EQ(gSlots[0].trainerId, 3u);
      EXPECT_EQ(gSlots[0].kind, (u32)TRAINER_BATTLE_SINGLE);
      EXPECT_EQ(gScripts.back(), (u32)TRAINER_ENCOUNTER_SCRIPT);
    }
    PlayerAvatar_Free(fieldSystem_->playerAvatar);
    fieldSystem_->playerAvatar = nullptr;
    MapObjectMan_DeleteAll(man_);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(TrainerSight, WallsObjectsAndDefeatsHideThePlayerButTheTrainersRangeDoesNot) {
  MapObject *t = Trainer(10, 5, 1, kPlainScript);
  PlayerAvatar *p = Player(10, 8, 0);
  // Its own movement range of 0: the tiles past it are only out of range.
  MapObject_SetMovementRangeX(t, 0);
  MapObject_SetMovementRangeZ(t, 0);
  EXPECT_EQ(MapObject_GetDistanceToPlayer(t, p, 1, 3), 3);
  MapObject_SetMovementRangeX(t, -1);
  MapObject_SetMovementRangeZ(t, -1);
  // A wall in the way.
  u16 *floor = (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes);
  floor[7 * 32 + 10] = 0x8000;
  EXPECT_EQ(MapObject_GetDistanceToPlayer(t, p, 1, 3), -1);
  floor[7 * 32 + 10] = 0;
  // Someone standing in the way.
  MapObject *other = MapObjectMan_AddMapObject(man_, 10, 6, 0, 3, 0, fkit::kMapB);
  EXPECT_EQ(MapObject_GetDistanceToPlayer(t, p, 1, 3), -1);
  EXPECT_FALSE(FieldSystem_CheckForTrainersWantingBattle(fieldSystem_, TRUE));
  MapObject_Delete(other);
  EXPECT_TRUE(FieldSystem_IsTrainerDefeated(fieldSystem_, t));  // undefeated, as the gym asks it
  // A defeated trainer starts nothing.
  FieldSystem_SetFlag(fieldSystem_, 1360 + 3);
  EXPECT_FALSE(FieldSystem_IsTrainerDefeated(fieldSystem_, t));
  EXPECT_FALSE(FieldSystem_CheckForTrainersWantingBattle(fieldSystem_, TRUE));
  EXPECT_TRUE(gScripts.empty());
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(TrainerSight, TwoTrainersOrADoublePairTakeBothSlots) {
  MapObject *a = Trainer(10, 5, 1, kPlainScript), *b = Trainer(13, 8, 2, kSecondScript);
  Player(10, 8, 0);
  // One fit creature: the first in slot order, alone.
  EXPECT_TRUE(FieldSystem_CheckForTrainersWantingBattle(fieldSystem_, FALSE));
  EndScript();
  ASSERT_EQ(gSlots.size(), 1u);
  EXPECT_EQ(gSlots[0].trainer, a);
  EXPECT_EQ(gSlots[0].kind, (u32)TRAINER_BATTLE_SINGLE);
  // Two: both trainers, kind 2.
  gSlots.clear();
  EXPECT_TRUE(FieldSystem_CheckForTrainersWantingBattle(fieldSystem_, TRUE));
  EndScript();
  ASSERT_EQ(gSlots.size(), 2u);
  EXPECT_EQ(gSlots[1].trainer, b);
  EXPECT_EQ(gSlots[1].distance, 3);
  EXPECT_EQ(gSlots[1].direction, 2);
  EXPECT_EQ(gSlots[0].kind, (u32)TRAINER_BATTLE_TWO_TRAINERS);
  EXPECT_EQ(gSlots[1].slot, 1u);
  MapObjectMan_DeleteAll(man_);
  PlayerAvatar_Free(fieldSystem_->playerAvatar);
  // A double-battle trainer: ignored without two fit creatures; with them
  // it comes with its partner (the same trainer id, not in sight), kind 1.
  MapObject *d = Trainer(10, 5, 1, kDoubleScript), *partner = Trainer(11, 5, 1, kDoubleScript, 1, 0);
  Player(10, 8, 0);
  gSlots.clear();
  gScripts.clear();
  EXPECT_FALSE(FieldSystem_CheckForTrainersWantingBattle(fieldSystem_, FALSE));
  EXPECT_TRUE(gScripts.empty());
  EXPECT_TRUE(FieldSystem_CheckForTrainersWantingBattle(fieldSystem_, TRUE));
  EndScript();
  ASSERT_EQ(gSlots.size(), 2u);
  EXPECT_EQ(gSlots[0].trainer, d);
  EXPECT_EQ(gSlots[1].trainer, partner);
  EXPECT_EQ(gSlots[1].distance, 3);  // the first one's line
  EXPECT_EQ(gSlots[1].kind, (u32)TRAINER_BATTLE_DOUBLE);
  // Without its partner there is no battle.
  MapObject_Delete(partner);
  EXPECT_FALSE(FieldSystem_CheckForTrainersWantingBattle(fieldSystem_, TRUE));
  EXPECT_EQ(gAsserts, 1u);
}

// The task as the script command starts it: the trainer three tiles north
// of the player turns, waits for its mark, walks two tiles and the player
// turns to it; a hidden trainer bursts out with the reveal.
TEST_F(TrainerSight, TheApproachWalksTheTrainerUpAndTurnsThePlayer) {
  MapObject *t = Trainer(10, 5, 3, kPlainScript);
  PlayerAvatar *p = Player(10, 8, 3);
  Frame();
  SysTask *task = TrainerEncounter_StartApproachingTrainerTask(fieldSystem_, t, p, 1, 3, TRAINER_BATTLE_SINGLE, 0);
  ASSERT_NE(task, nullptr);
  u32 frames = 0;
  std::vector<s32> trainerActions;
  while (!TrainerEncounter_IsApproachingTrainerTaskDone(task) && frames < 200) {
    Frame();
    frames++;
    if (trainerActions.empty() || trainerActions.back() != MapObject_GetMovementAction(t))
      trainerActions.push_back(MapObject_GetMovementAction(t));
  }
  ASSERT_TRUE(TrainerEncounter_IsApproachingTrainerTaskDone(task));
  EXPECT_EQ(MapObject_GetZ(t), 7);
  EXPECT_EQ(MapObject_GetFacingDir(t), 1);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(p), 0);  // the player faces it
  EXPECT_EQ(MapObject_GetMovementType(t), 0u);
  EXPECT_NE(std::find(trainerActions.begin(), trainerActions.end(), 1), trainerActions.end());  // face south
  EXPECT_NE(std::find(trainerActions.begin(), trainerActions.end(), 13), trainerActions.end());  // walk south
  TrainerEncounter_FreeApproachingTrainerTask(task);
  EXPECT_EQ(gAsserts, 0u);
  // The second of a double pair leaves the player alone; a hidden trainer
  // reveals itself instead of the mark.
  MapObject *hidden = Trainer(12, 7, 2, kSecondScript, 1, 3, 51);
  task = TrainerEncounter_StartApproachingTrainerTask(fieldSystem_, hidden, p, 2, 2, TRAINER_BATTLE_DOUBLE, 1);
  bool revealed = false;
  for (frames = 0; !TrainerEncounter_IsApproachingTrainerTaskDone(task) && frames < 200; frames++) {
    Frame();
    revealed = revealed || MapObject_GetMovementAction(hidden) == 101;
  }
  EXPECT_TRUE(revealed);
  EXPECT_EQ(MapObject_GetX(hidden), 11);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(p), 0);
  TrainerEncounter_FreeApproachingTrainerTask(task);
  EXPECT_TRUE(TrainerEncounter_IsApproachingTrainerTaskDone(nullptr));  // nothing to wait for
  EXPECT_EQ(gAsserts, 1u);
}

// A spinning trainer (type 5, two tiles between looks) walked by hand as
// its movement type would: after the second tile it looks south, west,
// north and east, 8 frames apart, and walks on facing east; a type-4
// trainer looks both ways of its row twice.
TEST_F(TrainerSight, ALookAroundTrainerStopsAfterItsTilesAndLooksAllRound) {
  ObjectEvent e = Event(20, 10, 10);
  e.trainerType = 5, e.initialDir = 3;
  e.data[1] = 2;
  MapObject *t = MapObjectMan_AddMapObjectFromHeader(man_, &e, fkit::kMapB);
  for (u32 tile = 0; tile < 2; tile++) {
    MapObject_StartMovementTypeAction(t, MOVEMENT_ACTION_WALK_NORMAL_NORTH + 3);
    for (u32 f = 0; !MapObject_RunMovementTypeAction(t); f++) {
      ASSERT_LT(f, 16u);
      EXPECT_FALSE(MapObject_RunTrainerTypeBehavior(t));
    }
    if (tile == 0) {
      EXPECT_FALSE(MapObject_RunTrainerTypeBehavior(t));
    }
  }
  std::vector<s32> looks;
  u32 held = 0;
  while (MapObject_RunTrainerTypeBehavior(t) && held < 100) {
    held++;
    if (looks.empty() || looks.back() != MapObject_GetFacingDir(t)) looks.push_back(MapObject_GetFacingDir(t));
  }
  EXPECT_EQ(looks, (std::vector<s32>{1, 2, 0, 3}));
  EXPECT_EQ(held, 4u * 8u - 1);  // four looks of 8 frames, the last one ending it
  EXPECT_EQ(MapObject_GetFacingDir(t), 3);
  EXPECT_EQ(MapObject_GetX(t), 12);
  EXPECT_FALSE(MapObject_RunTrainerTypeBehavior(t));  // walking on
  // Type 4 after one tile north looks both ways by its row, twice, and
  // faces north again.
  ObjectEvent both = Event(22, 20, 20);
  both.trainerType = 4, both.initialDir = 0;
  both.data[1] = 1;
  MapObject *w = MapObjectMan_AddMapObjectFromHeader(man_, &both, fkit::kMapB);
  MapObject_StartMovementTypeAction(w, MOVEMENT_ACTION_WALK_NORMAL_NORTH);
  while (!MapObject_RunMovementTypeAction(w)) EXPECT_FALSE(MapObject_RunTrainerTypeBehavior(w));
  looks.clear();
  for (held = 0; MapObject_RunTrainerTypeBehavior(w) && held < 100; held++)
    if (looks.empty() || looks.back() != MapObject_GetFacingDir(w)) looks.push_back(MapObject_GetFacingDir(w));
  EXPECT_EQ(looks, (std::vector<s32>{2, 3, 2, 3}));
  EXPECT_EQ(MapObject_GetFacingDir(w), 0);
  EXPECT_EQ(MapObject_GetZ(w), 19);
  // A type past the hooks' rows reads as 0 after its check.
  ObjectEvent bad = Event(21, 5, 5);
  bad.trainerType = 12;
  MapObject *b = MapObjectMan_AddMapObjectFromHeader(man_, &bad, fkit::kMapB);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_FALSE(MapObject_RunTrainerTypeBehavior(b));
  EXPECT_EQ(gAsserts, 1u);
}

}  // namespace f_trainer_sight_test
