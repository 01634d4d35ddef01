// The insect gym on the continued field (a game saved in the gym): its
// overlay and work block come with the field, Up held at an open gate
// pushes the player through, letting go springs him back, and targets open
// their gate once their partner is active.
#include <algorithm>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_exp_obj.h"
#include "m1/field_gimmick.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/gym_insect.h"
#include "m1/hall_of_fame.h"
#include "m1/key.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;
}  // namespace m1_print_stream_test

namespace m1_gym_insect_test {

constexpr FX_fx32 kUnit = 4096;

class GymInsectRun : public m1test::FieldRunTest {
 protected:
  // Saved in the gym south of gate 0 (open) facing up.
  static std::vector<romfix::Bytes> SavedInTheGym(s32 dx = 0, s32 dz = 1, u32 face = 0, u32 gate0 = 0) {
    const m1kit::KitTile gate = m1kit::kKitInsectGates[gate0];
    std::vector<romfix::Bytes> save = SavedGameAt((u32)((s32)gate.x + dx), (u32)((s32)gate.z + dz), face, {});
    m1test::SavePut32(save[48], 0, INSECT_GIMMICK);
    m1test::SavePut32(save[48], 4 + 4 * INSECT_WORD_GATE, 1);
    return save;
  }
  static VEC_Vec PlayerXZ(Field *field) {
    VEC_Vec pos;
    FieldPlayer_GetWPos(Field_GetPlayer(field), &pos);
    return pos;
  }
  static FX_fx32 PlayerZ(Field *field) {
    VEC_Vec pos;
    FieldPlayer_GetWPos(Field_GetPlayer(field), &pos);
    return pos.z;
  }
  // The player's z after each of `frames` main frames, Up held until he
  // has gone `units` units (or for good with 0).
  static std::vector<FX_fx32> Push(FX_fx32 units, int frames, FX_fx32 *start) {
    std::vector<FX_fx32> z;
    bool let = false;
    RunMainFrames(
        SavedInTheGym(), [&](Field *field) { *start = PlayerZ(field); }, nullptr,
        [&](Field *field, int) { z.push_back(PlayerZ(field)); }, frames,
        [&](int) {
          let = let || (units && !z.empty() && *start - z.back() >= units * kUnit);
          return let ? 0u : (u32)KEY_UP;
        });
    return z;
  }
  // Runs the event the creator gives as the script command would, to its end.
  static void RunEvent(GameEvent *(*make)(GSYS *, u32), u32 index, bool *made) {
    GSYS *gsys = PortTest_EntryGameSystem;
    GameEvent *event = make(gsys, index);
    *made = event != nullptr;
    if (!event) return;
    GSYS_SetNowEvent(gsys, event);
    for (int tick = 0; tick < 400 && GSYS_GetNowEvent(gsys); tick++) {
      PressKeys(0);
      QJLAppMainLoopPass();
    }
  }
};

// The field loads overlay 38 and the gym's block under key 1, with the open
// gate's open form shown and its closed form hidden.
TEST_F(GymInsectRun, TheGymComesWithTheField) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        EXPECT_TRUE(Field_CheckGimmickID(field, INSECT_GIMMICK));
        EXPECT_TRUE(m1test::OverlayLoaded(38));
        EXPECT_NE(Field_GetGimmickWorkBlock(field, INSECT_WORK_KEY), nullptr);
        FieldExpObj *objects = Field_GetExpObjSystem(field);
        ASSERT_NE(FieldExpObj_GetActor(objects, 0, INSECT_ACTORS - 1), nullptr) << "the scene's 35 objects";
        EXPECT_FALSE(FieldExpObj_GetActorMatrixPtr(objects, 0, INSECT_OBJ_OPEN) == nullptr);
      },
      0, nullptr, SavedInTheGym()));
}

// Up held: 32 steps of one unit (a step every second frame), two tiles
// through the gate, never back.
TEST_F(GymInsectRun, HoldingUpPushesThroughTheOpenGate) {
  FX_fx32 start = 0;
  const std::vector<FX_fx32> z = Push(0, 100, &start);
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z.back(), start - INSECT_PUSH_STEPS * kUnit);
  for (size_t i = 1; i < z.size(); i++) EXPECT_GE(z[i - 1] - z[i], 0) << "never back, frame " << i;
}

// Let go after 20 steps: the player springs back 1, 2, 3 ... units a frame
// and ends exactly where he started.
TEST_F(GymInsectRun, LettingGoSpringsBackToTheStart) {
  FX_fx32 start = 0;
  const std::vector<FX_fx32> z = Push(20, 100, &start);
  ASSERT_FALSE(z.empty());
  const auto far = std::min_element(z.begin(), z.end());
  EXPECT_EQ(*far, start - 20 * kUnit);
  std::vector<FX_fx32> back;
  for (auto it = far + 1; it != z.end() && *(it - 1) != start; ++it)
    if (*it != *(it - 1)) back.push_back((*it - *(it - 1)) / kUnit);
  const std::vector<FX_fx32> want = {1, 2, 3, 4, 5, 5};
  EXPECT_EQ(back, want);
  EXPECT_EQ(z.back(), start);
}

// Walking into a gate from the side starts nothing: the player walks on.
// Up against closed gate 1 bumps it with sound 1733 and the player stays;
// once the bump has played the closed form shows again.
TEST_F(GymInsectRun, SideWaysNothingAndAClosedGateBumps) {
  const auto hidden = [](Field *field, u32 actor) {
    return Field_GetExpObjSystem(field)->slots[0].actors[actor].hidden != 0;
  };
  FX_fx32 startX = 0, lastX = 0;
  bool pushShown = false;
  RunMainFrames(
      SavedInTheGym(1, 0, 2), [&](Field *field) { startX = PlayerXZ(field).x; }, nullptr,
      [&](Field *field, int) {
        lastX = PlayerXZ(field).x;
        pushShown |= !hidden(field, INSECT_OBJ_PUSH) || !hidden(field, INSECT_OBJ_EFFECT);
      },
      20, [](int) { return (u32)KEY_LEFT; });
  EXPECT_LT(lastX, startX) << "walked west over the gate";
  EXPECT_FALSE(pushShown);
  RestoreMachine();

  std::vector<u32> &sounds = m1_print_stream_test::g_sounds;
  sounds.clear();
  FX_fx32 startZ = 0;
  bool moved = false, bumped = false, closedAtEnd = false;
  RunMainFrames(
      SavedInTheGym(0, 1, 0, 1), [&](Field *field) { startZ = PlayerXZ(field).z; }, nullptr,
      [&](Field *field, int) {
        moved |= PlayerXZ(field).z != startZ;
        bumped |= !hidden(field, INSECT_OBJ_EFFECT) && hidden(field, INSECT_OBJ_CLOSED + 1);
        closedAtEnd = !hidden(field, INSECT_OBJ_CLOSED + 1) && hidden(field, INSECT_OBJ_EFFECT);
      },
      40, [](int n) { return n < 2 ? (u32)KEY_UP : 0u; });
  EXPECT_FALSE(moved);
  EXPECT_TRUE(bumped);
  EXPECT_TRUE(closedAtEnd);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 1733u), sounds.end());
}

// Target 0 alone opens nothing, its partner then opens gate 2; indexes past
// the switches and targets start nothing; a pressed switch is lasting.
TEST_F(GymInsectRun, TargetsOpenTheirGateWithTheirPartner) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        u8 *state = GameData_GetGimmickState(GSYS_GetGameData(gsys));
        const u32 *words = GimmickState_GetUserData(state);
        bool made = false;
        RunEvent(GymInsect_ActivateTarget, 0, &made);
        EXPECT_TRUE(made);
        EXPECT_EQ(words[INSECT_WORD_TARGET], 1u);
        EXPECT_EQ(words[INSECT_WORD_GATE + 2], 0u) << "the partner is not active yet";
        RunEvent(GymInsect_ActivateTarget, 1, &made);
        EXPECT_EQ(words[INSECT_WORD_GATE + 2], 1u);
        RunEvent(GymInsect_PressSwitch, 3, &made);
        EXPECT_EQ(words[3], 1u);
        EXPECT_EQ(GimmickState_GetFlags(state)[6], 1) << "lasting value 3";
        RunEvent(GymInsect_PressSwitch, INSECT_SWITCHES, &made);
        EXPECT_FALSE(made);
        RunEvent(GymInsect_ActivateTarget, INSECT_TARGETS, &made);
        EXPECT_FALSE(made);
      },
      0, nullptr, SavedInTheGym()));
}

}  // namespace m1_gym_insect_test
