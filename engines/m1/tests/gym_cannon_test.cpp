// The cannon gym on the continued field (a game saved in the gym): the
// cannons come with the field, pushing into one from a side with a shot
// fires the player along its path to the landing tile, and a side without
// a shot or a cannon only one tile ahead starts nothing.
#include <algorithm>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/field_exp_obj.h"
#include "m1/field_gimmick.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/gym_cannon.h"
#include "m1/hall_of_fame.h"
#include "m1/key.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;
}  // namespace m1_print_stream_test

namespace m1_gym_cannon_test {

constexpr u32 kKeys[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
constexpr FX_fx32 kTile = 0x10000;

// What one main frame showed of the shot.
struct Frame {
  VEC_Vec pos;
  bool hidden, shooting, flying512, held;
  bool bound[CANNON_ANIMS];
  u16 pathLength, returnStart;
  u8 returned;
  u32 transform;
  VEC_Vec eye;
  size_t sounds;
};

class GymCannonRun : public m1test::FieldRunTest {
 protected:
  static std::vector<romfix::Bytes> SavedInTheGym(u32 x, u32 z, u32 face) {
    std::vector<romfix::Bytes> save = SavedGameAt(x, z, face, {});
    m1test::SavePut32(save[48], 0, CANNON_GIMMICK);
    return save;
  }
  // Continues in the gym on (x, z) facing `face`, holds that way for three
  // frames and watches `frames` main frames.
  static std::vector<Frame> Push(u32 x, u32 z, u32 face, int frames) {
    std::vector<Frame> seen;
    m1_print_stream_test::g_sounds.clear();
    RunMainFrames(
        SavedInTheGym(x, z, face), [](Field *) { m1_print_stream_test::g_sounds.clear(); }, nullptr,
        [&](Field *field, int) {
          Frame f{};
          FieldPlayer_GetWPos(Field_GetPlayer(field), &f.pos);
          FldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field));
          f.hidden = IsActorHidden(actor);
          f.flying512 = CheckActorFlag(actor, 512) != 0;
          f.held = CheckActorMovementFlag(actor, 0x8000) != 0;
          f.shooting = m1test::InEventChain(PortTest_EntryGameSystem, CannonGym_EventShot);
          for (u32 k = 0; k < CANNON_ANIMS; k++) {
            const FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(Field_GetExpObjSystem(field), 0, 0, k);
            f.bound[k] = a && a->bound;
          }
          if (const auto *w = (const GymCannonWork *)Field_GetGimmickWorkBlock(field, CANNON_WORK_KEY))
            f.pathLength = w->pathLength, f.returnStart = w->returnStart, f.returned = w->cameraReturned;
          f.transform = FieldCamera_GetTransformType(Field_GetCameraSystem(field));
          FieldCamera_CoordsGetEye(Field_GetCameraSystem(field), &f.eye);
          f.sounds = m1_print_stream_test::g_sounds.size();
          seen.push_back(f);
        },
        frames, [face](int n) { return n < 3 ? kKeys[face] : 0u; });
    return seen;
  }
  static bool Played(u32 se) {
    const std::vector<u32> &s = m1_print_stream_test::g_sounds;
    return std::find(s.begin(), s.end(), se) != s.end();
  }
  static size_t SoundAt(u32 se) {
    const std::vector<u32> &s = m1_print_stream_test::g_sounds;
    return (size_t)(std::find(s.begin(), s.end(), se) - s.begin());
  }
  static FX_fx32 Centre(u32 tile) { return (FX_fx32)(tile * kTile + kTile / 2); }
};

// Overlay 41 and the block under key 1 come with the field; the ten
// cannons stand on their tiles, cannon 0 turned a quarter, and nothing is
// bound until a shot.
TEST_F(GymCannonRun, TheGymComesWithTheField) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        EXPECT_TRUE(Field_CheckGimmickID(field, CANNON_GIMMICK));
        EXPECT_TRUE(m1test::OverlayLoaded((s32)m1kit::KitGimmickOverlay(CANNON_GIMMICK)));
        EXPECT_NE(Field_GetGimmickWorkBlock(field, CANNON_WORK_KEY), nullptr);
        FieldExpObj *objects = Field_GetExpObjSystem(field);
        for (u32 c = 0; c < CANNONS; c++) {
          const QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(objects, 0, c);
          ASSERT_NE(st, nullptr) << "cannon " << c;
          EXPECT_EQ(st->trans.x, Centre(m1kit::kKitCannonX0 + m1kit::kKitCannonStep * c)) << "cannon " << c;
          EXPECT_EQ(st->trans.z, Centre(m1kit::kKitCannonZ)) << "cannon " << c;
          EXPECT_EQ(st->rotate.m[0][0], c == 0 ? 0 : 4096) << "cannon " << c << " turned by its quarters";
          const FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(objects, 0, c, CANNON_ANIMS - 1);
          ASSERT_NE(a, nullptr);
          EXPECT_FALSE(a->looped);
        }
        EXPECT_EQ(CannonGym_FindCannon(m1kit::kKitCannonX0 + m1kit::kKitCannonStep, m1kit::kKitCannonZ), 1u);
        EXPECT_EQ(CannonGym_FindCannon(m1kit::kKitCannonX0 + 1, m1kit::kKitCannonZ), (u32)CANNON_NONE);
        VEC_Vec frames[CANNON_PATH_FRAMES];
        EXPECT_EQ(CannonGym_LoadPath(0, frames), m1kit::kKitCannonPathFrames[0]);
        EXPECT_EQ(frames[m1kit::kKitCannonPathFrames[0] - 1].x, 3 * kTile);
        EXPECT_EQ(CannonGym_LoadPath(1, frames), m1kit::kKitCannonPathFrames[1]) << "the count cut to the member";
        EXPECT_EQ(CannonGym_LoadPath(2, frames), 0) << "no such file";
      },
      0, nullptr, SavedInTheGym(10, 20, 3)));
}

// The sides in the cannon's own frame and the animations they play.
TEST_F(GymCannonRun, SidesTurnWithTheCannon) {
  const struct {
    u32 facing, slot;
  } slots[] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}};
  for (const auto &s : slots) EXPECT_EQ(CannonGym_DirSlot(s.facing), s.slot) << s.facing;
  const struct {
    u32 slot, turns, want;
  } turns[] = {{0, 1, 2}, {2, 1, 1}, {1, 1, 3}, {3, 1, 0}, {0, 4, 0}, {1, 2, 0}, {5, 2, 5}};
  for (const auto &t : turns) EXPECT_EQ(CannonGym_RotateDir(t.slot, t.turns), t.want) << t.slot << " by " << t.turns;
  EXPECT_EQ(CannonGym_LocalDir(3, 0), 1u) << "cannon 0 turned a quarter: its west side is slot 1";
  EXPECT_EQ(CannonGym_LocalDir(3, 1), 2u);
  EXPECT_EQ(CannonGym_AnimBase(3), 6u);
}

// Right into cannon 0 from two tiles west: the cannon plays its west side's
// animations (2 and 3, as it is turned), the sounds come in order, the
// player is unseen from the turn to the show frame, flies east along path 0
// and lands on (15, 20); the camera is back, nothing written to the words.
TEST_F(GymCannonRun, PushingIntoACannonFiresThePlayerAlongItsPath) {
  const std::vector<Frame> seen = Push(10, 20, 3, 160);
  ASSERT_FALSE(seen.empty());
  const std::vector<u32> order = {1688, 1689, 1696, 1686, 1687};
  for (u32 se : order) EXPECT_TRUE(Played(se)) << se;
  for (size_t i = 1; i < order.size(); i++) EXPECT_LT(SoundAt(order[i - 1]), SoundAt(order[i])) << order[i];
  const auto shot = std::find_if(seen.begin(), seen.end(), [](const Frame &f) { return f.shooting; });
  ASSERT_NE(shot, seen.end()) << "the shot started";
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Frame &f) { return f.bound[2] && f.bound[3]; }));
  EXPECT_FALSE(std::any_of(seen.begin(), seen.end(), [](const Frame &f) { return f.bound[0] || f.bound[4]; }));
  // One run of hidden frames, from the turn's sound to the show's.
  const auto first = std::find_if(seen.begin(), seen.end(), [](const Frame &f) { return f.hidden; });
  ASSERT_NE(first, seen.end());
  const auto shown = std::find_if(first, seen.end(), [](const Frame &f) { return !f.hidden; });
  ASSERT_NE(shown, seen.end());
  EXPECT_TRUE(std::none_of(shown, seen.end(), [](const Frame &f) { return f.hidden; }));
  EXPECT_EQ(first->sounds, SoundAt(1689) + 1) << "hidden on the turn";
  EXPECT_EQ(shown->sounds, SoundAt(1686) + 1) << "shown on the show frame";
  // In flight the player keeps east of the cannon's centre and above ground.
  bool rose = false;
  for (auto it = first; it != seen.end() && it->flying512; ++it) rose |= it->pos.y > 0;
  EXPECT_TRUE(rose);
  // The camera: fixed for the turn, relative while it shakes at the show,
  // then following the player from where it stood until its return.
  std::vector<u32> transforms;
  for (const Frame &f : seen)
    if (transforms.empty() || transforms.back() != f.transform) transforms.push_back(f.transform);
  const std::vector<u32> want = {FIELD_CAMERA_TARGET_REL, FIELD_CAMERA_FIXED_ALL, FIELD_CAMERA_CAMERA_REL,
                                 FIELD_CAMERA_FIXED_ALL, FIELD_CAMERA_TARGET_REL};
  EXPECT_EQ(transforms, want);
  const auto shaking = std::find_if(seen.begin(), seen.end(), [](const Frame &f) { return f.transform == FIELD_CAMERA_CAMERA_REL; });
  ASSERT_NE(shaking, seen.end());
  std::vector<FX_fx32> steps;
  for (auto it = shaking + 1; it != seen.end() && it->transform == FIELD_CAMERA_CAMERA_REL; ++it)
    if (it->eye.y != (it - 1)->eye.y) steps.push_back(it->eye.y - (it - 1)->eye.y);
  // The first rise comes on the show frame itself.
  const std::vector<FX_fx32> shake = {-8 * 4096, 8 * 4096, -8 * 4096};
  EXPECT_EQ(steps, shake) << "two cycles of 8 units up and down";
  const Frame &end = seen.back();
  EXPECT_FALSE(end.shooting);
  EXPECT_EQ(end.pos.x, Centre(m1kit::kKitCannonLandings[0].x));
  EXPECT_EQ(end.pos.z, Centre(m1kit::kKitCannonLandings[0].z));
  EXPECT_FALSE(end.flying512);
  EXPECT_FALSE(end.held);
  EXPECT_FALSE(end.bound[2] || end.bound[3]);
  EXPECT_EQ(end.returned, 1);
  EXPECT_EQ(end.transform, (u32)FIELD_CAMERA_TARGET_REL);
  EXPECT_EQ(end.pathLength, m1kit::kKitCannonPathFrames[0]);
  EXPECT_EQ(end.returnStart, m1kit::kKitCannonReturnStarts[0]);
  Field *field = (Field *)GSYS_GetField(PortTest_EntryGameSystem);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Field_GetCameraSystem(field)->eventCamera, 0u);
  const u32 *words = GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(PortTest_EntryGameSystem)));
  EXPECT_TRUE(std::all_of(words, words + GIMMICK_USER_WORDS, [](u32 v) { return v == 0; }));
}

// Down into cannon 0 from the north: path 1 holds 30 of the 60 frames it
// claims and its camera's return (28 over 8) is pulled back to 21; the
// player lands on (12, 24).
TEST_F(GymCannonRun, AReturnTooLateForThePathIsPulledBack) {
  const std::vector<Frame> seen = Push(12, 18, 1, 160);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Frame &f) { return f.bound[6] && f.bound[7]; }));
  const Frame &end = seen.back();
  EXPECT_FALSE(end.shooting);
  EXPECT_EQ(end.pathLength, m1kit::kKitCannonPathFrames[1]);
  EXPECT_EQ(end.returnStart, m1kit::kKitCannonPulledBack);
  EXPECT_EQ(end.pos.x, Centre(m1kit::kKitCannonLandings[1].x));
  EXPECT_EQ(end.pos.z, Centre(m1kit::kKitCannonLandings[1].z));
}

// Up into cannon 0's south side, which has no shot: the event ends once the
// camera settles and nothing moves or plays. Left against cannon 0's own
// tile from one tile east: the cannon is not two ahead, no shot at all.
TEST_F(GymCannonRun, NoShotSidesAndACannonOneTileAheadStartNothing) {
  const struct {
    u32 x, z, face;
    bool event;
  } cases[] = {{12, 22, 0, true}, {13, 20, 2, false}};
  for (const auto &c : cases) {
    const std::vector<Frame> seen = Push(c.x, c.z, c.face, 40);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::any_of(seen.begin(), seen.end(), [](const Frame &f) { return f.shooting; }), c.event) << c.x;
    for (const Frame &f : seen) {
      EXPECT_EQ(f.pos.x, Centre(c.x)) << c.x;
      EXPECT_EQ(f.pos.z, Centre(c.z)) << c.x;
      EXPECT_FALSE(f.hidden) << c.x;
      EXPECT_TRUE(std::none_of(f.bound, f.bound + CANNON_ANIMS, [](bool b) { return b; })) << c.x;
    }
    EXPECT_FALSE(seen.back().shooting);
    EXPECT_FALSE(Played(1688)) << c.x;
    EXPECT_FALSE(Played(1689)) << c.x;
    RestoreMachine();
  }
}

}  // namespace m1_gym_cannon_test
