// The strength rock push on the continued field: the player on zone A's
// (26, 26) holds east against the rock on (27, 26) while the contact check
// runs each main frame (with the strength trigger, as the field's event
// check gives it); the push event walks the rock onto the hole on (28, 26),
// where it sinks 14 units, shakes +2, -2, +2, -2, +1 units and stays, its
// place kept in its save slot. Without the trigger, or against the rock
// from another direction, nothing is pushed.
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/strength_rock_push.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_strength_rock_push_test {

enum : s32 { UNIT = 4096, TILE = 16 * UNIT, ROCK_UID = 20, ROCK_SLOT = 4 };

struct Seen {
  s32 rockX = -1;
  FX_fx32 rockY = 0, shake = 0;
  bool pushing = false;
};

class StrengthRun : public m1test::FieldRunTest {
 protected:
  // The kit's save with the player on (26, 26) and rock 20 east of him;
  // keys held and the contact check run with `trigger` every main frame
  // until a push starts.
  static std::vector<Seen> Run(u32 keys, u32 trigger, int frames, FX_fx32 *saved = nullptr) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    m1test::SavePut32(save[28], m1test::kSavedPlayerMirror + 4, (m1kit::kKitRockPlayerX << 16) + 0x8000);
    m1test::SavePut32(save[28], m1test::kSavedPlayerMirror + 12, (m1kit::kKitRockZ << 16) + 0x8000);
    romfix::Bytes rock = m1kit::KitSavedPerson({ROCK_UID, 0, 0, 0, 1, 0, 0, (uint16_t)m1kit::kKitRockX,
                                                (uint16_t)m1kit::kKitRockZ});
    m1test::SavePut16(rock, 18, OBJCODE_STRENGTH_ROCK);
    std::copy(rock.begin(), rock.end(), save[41].begin() + ACTOR_SAVE_RECORD_SIZE);
    std::vector<Seen> seen;
    bool pushed = false;
    RunMainFrames(
        save, [](Field *) {},
        [&](Field *field, int) {
          GSYS *gsys = Field_GetGameSystem(field);
          if (pushed || GSYS_GetNowEvent(gsys)) return;
          if (GameEvent *e = FieldPlayer_CheckObjContactEvent(Field_GetPlayer(field), 0, keys, trigger)) {
            GSYS_SetNowEvent(gsys, e);
            pushed = true;
          }
        },
        [&](Field *field, int) {
          FldActor *r = FindFieldActor(Field_GetActorSystem(field), ROCK_UID);
          Seen s;
          if (r) {
            VEC_Vec pos, offset;
            CopyActorWPos(r, &pos);
            FldAct_GetOuterDrawOffset(r, &offset);
            s = {GetGPosX(r), pos.y, offset.y, GSYS_GetNowEvent(Field_GetGameSystem(field)) != nullptr};
          }
          seen.push_back(s);
          if (saved && Field_GetActorSystem(field)->saveArea)
            std::memcpy(saved, (FX_fx32 *)Field_GetActorSystem(field)->saveArea + 3 * ROCK_SLOT, 3 * sizeof *saved);
        },
        frames, [&](int) { return pushed ? 0u : keys; });
    return seen;
  }
};

TEST_F(StrengthRun, ARockPushedOntoTheHoleSinksShakesAndKeepsItsPlace) {
  FX_fx32 saved[3] = {0, 0, 0};
  const std::vector<Seen> seen = Run(PAD_KEY_RIGHT, 1, 90, saved);
  ASSERT_EQ(seen.size(), 90u);
  EXPECT_EQ(seen.front().rockX, (s32)m1kit::kKitRockX);
  const Seen &last = seen.back();
  EXPECT_EQ(last.rockX, (s32)m1kit::kKitRockHoleX) << "on the hole";
  EXPECT_EQ(last.rockY, seen.front().rockY - 14 * UNIT) << "a rock of code 109 sinks 14 units";
  EXPECT_FALSE(last.pushing) << "the event ended";
  std::vector<FX_fx32> shakes;
  for (const Seen &s : seen)
    if (s.shake != 0 && (shakes.empty() || s.shake != shakes.back())) shakes.push_back(s.shake);
  EXPECT_EQ(shakes, (std::vector<FX_fx32>{2 * UNIT, -2 * UNIT, 2 * UNIT, -2 * UNIT, UNIT}));
  EXPECT_EQ(last.shake, 0);
  EXPECT_EQ(saved[0] / TILE, (s32)m1kit::kKitRockHoleX) << "its place is saved";
  EXPECT_EQ(saved[1], last.rockY);
}

// No strength trigger, or holding another way than toward the rock: the
// rock stays.
TEST_F(StrengthRun, WithoutTheTriggerOrFacingAwayNothingIsPushed) {
  const struct {
    const char *what;
    u32 keys, trigger;
  } cases[] = {{"no trigger", PAD_KEY_RIGHT, 0}, {"facing away", PAD_KEY_UP, 1}, {"standing still", 0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Seen> seen = Run(c.keys, c.trigger, 40);
    ASSERT_EQ(seen.size(), 40u);
    for (const Seen &s : seen) ASSERT_FALSE(s.pushing);
    EXPECT_EQ(seen.back().rockX, (s32)m1kit::kKitRockX);
    RestoreMachine();
  }
}

}  // namespace m1_strength_rock_push_test
