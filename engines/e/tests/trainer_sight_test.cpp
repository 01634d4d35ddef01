// Trainer sight on the kit's continued map A: the lines each sight type
// watches and what blocks them, which trainers engage and in which slots,
// and the approach of the trainer who sees the player step into its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "e/billboard.h"
#include "e/field_effect_manager.h"
#include "e/field_marks.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/trainer_sight.h"
#include "e/vars_flags.h"
#include "continued_field.h"
#include "e_test.h"
#include "ekit.h"
#include "script_ops.h"
#include "scene_scripts_seen.h"

using namespace QZ_NS;

namespace e_trainer_sight_test {
struct Slot {
  MapObject *object;
  s32 distance, direction, script;
  u32 trainer, kind, slot;
  bool operator==(const Slot &) const = default;
};
std::vector<Slot> sSlots;
} // namespace e_trainer_sight_test
using e_trainer_sight_test::sSlots;
using e_trainer_sight_test::Slot;

extern "C" {
void __real__ZN3vaz29FieldSystem_SetEngagedTrainerEPNS_11FieldSystemEPNS_9MapObjectEjjjjjj(FieldSystem *, MapObject *,
                                                                                          u32, u32, u32, u32, u32, u32);
void __wrap__ZN3vaz29FieldSystem_SetEngagedTrainerEPNS_11FieldSystemEPNS_9MapObjectEjjjjjj(
    FieldSystem *fs, MapObject *object, u32 distance, u32 direction, u32 script, u32 trainer, u32 kind, u32 slot) {
  sSlots.push_back({object, (s32)distance, (s32)direction, (s32)script, trainer, kind, slot});
  __real__ZN3vaz29FieldSystem_SetEngagedTrainerEPNS_11FieldSystemEPNS_9MapObjectEjjjjjj(fs, object, distance, direction,
                                                                                       script, trainer, kind, slot);
}
}

namespace {

constexpr u32 KEY_RIGHT = 0x10;
// Scripts of trainers 5 and 6 (both fight alone) and of trainer 1 (a pair).
constexpr u16 kSingle = 3004, kOtherSingle = 3005, kPair = 3000;

class TrainerSight : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kTrainerArchive});
    sSlots.clear();
    etest::SceneScriptsStarted().clear();
  }
  MapObject *Place(s32 x, s32 z, s32 facing, u32 type, s32 range, u16 script, u32 id = 40) {
    MapObject *o = MapObject_CreateWithParams(fs_->mapObjectManager, x, z, facing, 3, 0, ekit::kMapA, range, 0, 0);
    EXPECT_NE(o, nullptr);
    MapObject_SetID(o, id);
    MapObject_SetType(o, type);
    MapObject_SetScriptID(o, script);
    return o;
  }
  MapObject *Player() const { return PlayerAvatar_GetMapObject(fs_->playerAvatar); }
};

// The player stands at (7, 9), the door south of him.
TEST_F(TrainerSight, EachSightTypeWatchesItsLinesUpToItsRange) {
  const struct {
    const char *what;
    s32 x, z, facing;
    u32 type;
    s32 range, distance, direction;
  } cases[] = {
      {"ahead, at its range", 10, 9, DIR_WEST, 1, 3, 3, DIR_WEST},
      {"one tile past its range", 11, 9, DIR_WEST, 1, 3, -1, 0},
      {"right next to the player", 8, 9, DIR_WEST, 1, 1, 1, DIR_WEST},
      {"range 0 next to the player", 8, 9, DIR_WEST, 1, 0, -1, 0},
      {"looking away", 10, 9, DIR_EAST, 1, 3, -1, 0},
      {"all around, looking away", 10, 9, DIR_EAST, 2, 3, 3, DIR_WEST},
      {"all around, from the north", 7, 7, DIR_WEST, 2, 3, 2, DIR_SOUTH},
      {"a walker of type 6 looks ahead", 10, 9, DIR_WEST, 6, 3, 3, DIR_WEST},
      {"a walker of type 6 does not look aside", 10, 9, DIR_NORTH, 6, 3, -1, 0},
      {"type 3 has no sight", 10, 9, DIR_WEST, 3, 3, -1, 0},
      {"from the west", 5, 9, DIR_EAST, 1, 3, 2, DIR_EAST},
      {"from the north", 7, 6, DIR_SOUTH, 1, 3, 3, DIR_SOUTH},
      {"beside the line", 10, 8, DIR_WEST, 1, 3, -1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    MapObject *t = Place(c.x, c.z, c.facing, c.type, c.range, kSingle);
    s32 direction = -7;
    EXPECT_EQ(TrainerSight_CheckObject(t, fs_->playerAvatar, &direction), c.distance);
    if (c.distance != -1) {
      EXPECT_EQ(direction, c.direction);
    }
    MapObject_Delete(t);
  }
}

TEST_F(TrainerSight, AnObjectOnTheLineBlocksItAndADistanceOfNothingIsBlocked) {
  MapObject *t = Place(10, 9, DIR_WEST, 1, 3, kSingle);
  EXPECT_FALSE(TrainerSight_IsLineBlocked(t, DIR_WEST, 3));
  EXPECT_TRUE(TrainerSight_IsLineBlocked(t, DIR_WEST, 0));
  EXPECT_TRUE(TrainerSight_IsLineBlocked(t, DIR_WEST, 2)) << "the last tile must hold an object";
  MapObject *between = Place(9, 9, DIR_SOUTH, 0, 0, 0, 41);
  s32 direction;
  EXPECT_EQ(TrainerSight_CheckObject(t, fs_->playerAvatar, &direction), -1);
  EXPECT_FALSE(TryGetSeenByNpcTrainers(fs_, FALSE));
  MapObject_Delete(between);
  EXPECT_EQ(TrainerSight_CheckObject(t, fs_->playerAvatar, &direction), 3);
  // The door south of the player is a wall on the way.
  MapObject *below = Place(7, 11, DIR_NORTH, 1, 3, kSingle, 42);
  EXPECT_EQ(TrainerSight_CheckObject(below, fs_->playerAvatar, &direction), -1);
}

TEST_F(TrainerSight, ABeatenTrainerIsSkippedForTheNextOne) {
  Place(10, 9, DIR_WEST, 1, 3, kSingle);
  MapObject *next = Place(7, 6, DIR_SOUTH, 1, 3, kOtherSingle, 41);
  Save_VarsFlags_SetFlagInArray(Save_VarsFlags_Get(fs_->saveData), 1360 + 5);
  ASSERT_TRUE(TryGetSeenByNpcTrainers(fs_, FALSE));
  EXPECT_EQ(etest::SceneScriptsStarted(), (std::vector<std::pair<u16, MapObject *>>{{TRAINER_ENGAGE_SCRIPT, next}}));
  EXPECT_EQ(sSlots, (std::vector<Slot>{{next, 3, DIR_SOUTH, kOtherSingle, 6, TRAINER_BATTLE_SINGLE, 0}}));
}

TEST_F(TrainerSight, TwoTrainersFightTogetherOnlyWhenADoubleIsAllowed) {
  MapObject *a = Place(10, 9, DIR_WEST, 1, 3, kSingle);
  MapObject *b = Place(7, 6, DIR_SOUTH, 2, 3, kOtherSingle, 41);
  // The manager's order of its slots decides which is first.
  const Slot sa = {a, 3, DIR_WEST, kSingle, 5, 0, 0}, sb = {b, 3, DIR_SOUTH, kOtherSingle, 6, 0, 0};
  const Slot first = a < b ? sa : sb, second = a < b ? sb : sa;
  const auto in = [](Slot s, u32 kind, u32 slot) {
    s.kind = kind, s.slot = slot;
    return s;
  };
  ASSERT_TRUE(TryGetSeenByNpcTrainers(fs_, FALSE));
  EXPECT_EQ(sSlots, (std::vector<Slot>{in(first, TRAINER_BATTLE_SINGLE, 0)}));
  sSlots.clear();
  etest::SceneScriptsStarted().clear();
  ASSERT_TRUE(TryGetSeenByNpcTrainers(fs_, TRUE));
  EXPECT_EQ(etest::SceneScriptsStarted(), (std::vector<std::pair<u16, MapObject *>>{{TRAINER_ENGAGE_SCRIPT, first.object}}));
  EXPECT_EQ(sSlots, (std::vector<Slot>{in(first, TRAINER_BATTLE_TWO_TRAINERS, 0),
                                       in(second, TRAINER_BATTLE_TWO_TRAINERS, 1)}));
}

TEST_F(TrainerSight, APairEngagesWithItsPartnerOnlyWhenADoubleIsAllowed) {
  MapObject *a = Place(10, 9, DIR_WEST, 1, 3, kPair);
  MapObject *partner = Place(12, 12, DIR_NORTH, 1, 3, kPair, 41);
  EXPECT_FALSE(TryGetSeenByNpcTrainers(fs_, FALSE));
  EXPECT_TRUE(etest::SceneScriptsStarted().empty());
  EXPECT_TRUE(sSlots.empty());
  ASSERT_TRUE(TryGetSeenByNpcTrainers(fs_, TRUE));
  EXPECT_EQ(etest::SceneScriptsStarted(), (std::vector<std::pair<u16, MapObject *>>{{TRAINER_ENGAGE_SCRIPT, a}}));
  EXPECT_EQ(sSlots, (std::vector<Slot>{{a, 3, DIR_WEST, kPair, 1, TRAINER_BATTLE_PAIR, 0},
                                       {partner, 3, DIR_WEST, kPair, 1, TRAINER_BATTLE_PAIR, 1}}));
}

// Through the game's loop: the player walks east into the kit's trainer's
// column, the field's input sees him there and starts the engage script
// (here one that only holds the field, as the game's does while its
// trainer walks), and the approach task walks the trainer up to him.
TEST_F(TrainerSight, ATrainerSeesThePlayerStepIntoItsRowAndWalksUp) {
  auto ending = [](u32 n) { return std::vector<ekit::Script>(n, ekit::Script().Cmd("End")); };
  std::vector<romfix::Bytes> banks(ekit::kHiddenItemScriptBank + 1);
  banks[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  banks[ekit::kMapAScriptBank] = romfix::ScriptFile(ending(ekit::kMapACoordScript));
  banks[ekit::kStdScriptBank] = romfix::ScriptFile(ending(48));
  std::vector<ekit::Script> engage = ending(TRAINER_ENGAGE_SCRIPT - 2999);
  engage.back() = ekit::Script().Cmd("Wait", {200, 0x8000}).Cmd("End");
  banks[ekit::kTrainerScriptBank] = romfix::ScriptFile(engage);
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(banks)));
  const struct {
    const char *what;
    s32 slot;
    u32 kind;
    s32 playerFacing;
  } cases[] = {
      {"the one trainer turns the player toward it", 0, TRAINER_BATTLE_SINGLE, DIR_SOUTH},
      {"a pair's partner leaves the player as he is", 1, TRAINER_BATTLE_PAIR, DIR_EAST},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    MapObject *t = Place(ekit::kMapATrainerX, ekit::kMapATrainerZ, DIR_NORTH, 1, ekit::kMapATrainerRange,
                         ekit::kMapATrainerScript, ekit::kMapATrainerId);
    EXPECT_FALSE(TryGetSeenByNpcTrainers(fs_, FALSE)) << "not yet in its column";
    MapObject *player = Player();
    bool unseenBefore = false;
    for (u32 i = 0; i < 80 && etest::SceneScriptsStarted().empty(); i++) {
      etest::Press(MapObject_GetXCoord(player) < ekit::kMapATrainerX ? KEY_RIGHT : 0);
      MainLoopPass();
      if (MapObject_GetXCoord(player) == ekit::kMapATrainerX - 1 && MapObject_IsMovementPaused(player))
        unseenBefore = etest::SceneScriptsStarted().empty();
    }
    etest::Press(0);
    ASSERT_FALSE(etest::SceneScriptsStarted().empty());
    EXPECT_TRUE(unseenBefore) << "not seen from the tile before";
    ASSERT_EQ(MapObject_GetXCoord(player), ekit::kMapATrainerX);
    ASSERT_EQ(sSlots.size(), 1u);
    EXPECT_EQ(etest::SceneScriptsStarted(), (std::vector<std::pair<u16, MapObject *>>{{TRAINER_ENGAGE_SCRIPT, t}}));
    const Slot s = sSlots[0];
    EXPECT_EQ(s.distance, ekit::kMapATrainerZ - MapObject_GetZCoord(player));
    EXPECT_EQ(s.direction, DIR_NORTH);
    EXPECT_EQ(s.trainer, ekit::kSingleTrainer);

    const u32 asserts = etest::gAsserts;  // the footsteps' own, without the sound archive
    SysTask *task = TrainerApproach_Start(fs_, t, fs_->playerAvatar, s.direction, s.distance, 0, (s32)c.kind, c.slot);
    ASSERT_NE(task, nullptr);
    // The mark shows over the trainer and is gone once the approach goes on.
    auto *emotes = static_cast<EmoteRenderer *>(ov01_021F1450(fs_->fieldEffects, EMOTE_RENDERER_KIND));
    auto mark = [&]() -> EmoteMark * {
      FieldAnimManagerList *list = fs_->fieldEffects->effects;
      for (u32 i = 0; i < list->capacity; i++) {
        auto *w = static_cast<EmoteMark *>(FieldAnimManager_GetContext(&list->slots[i]));
        if (FieldAnimManager_IsInUse(&list->slots[i]) && w->args.renderer == emotes && w->args.object == t) return w;
      }
      return nullptr;
    };
    bool marked = false;
    e_field_system_test::sSoundsHeard.clear();
    u32 frames = 0;
    for (; frames < 400 && !TrainerApproach_IsDone(task); frames++) {
      MainLoopPass();
      if (EmoteMark *w = mark()) marked = marked || (w->billboard && sub_02023EB8(w->billboard) == 1);
    }
    ASSERT_TRUE(TrainerApproach_IsDone(task));
    EXPECT_TRUE(marked);
    EXPECT_EQ(mark(), nullptr);
    EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(),
                         (u16)EMOTE_SOUND),
              1);
    TrainerApproach_Finish(task);
    EXPECT_EQ(MapObject_GetXCoord(t), MapObject_GetXCoord(player));
    EXPECT_EQ(MapObject_GetZCoord(t), MapObject_GetZCoord(player) + 1) << "next to the player";
    EXPECT_EQ(MapObject_GetFacingDirection(t), DIR_NORTH);
    EXPECT_EQ(MapObject_GetMovement(t), 0u);
    EXPECT_EQ(MapObject_GetFacingDirection(player), c.playerFacing);
    EXPECT_GE(frames, 30u + 8u) << "the pauses before and after the walk";
    EXPECT_EQ(etest::gAsserts, asserts + 1) << "the mark's sound, without the sound archive";

    // Back to the start for the next case, once the script let go.
    MapObject_Delete(t);
    for (u32 i = 0; i < 300 && fs_->task; i++) MainLoopPass();
    ASSERT_EQ(fs_->task, nullptr);
    MapObject_SetPositionFromXYZAndDirection(player, 7, MapObject_GetYCoord(player), 9, DIR_SOUTH);
    ov01_02205790(fs_, DIR_SOUTH);  // the companion with him, as a warp puts it
    sSlots.clear();
    etest::SceneScriptsStarted().clear();
    MainLoopPass();
  }
}

} // namespace
