// The kit's ambience sounds as the field sound layer asks for them, and
// the ruins' step scripts asked on the continued field for a run of step
// counts: a table count first, past 500 the long walk's script.
#include <optional>

#include "m1_field_run.h"
#include "m1kit.h"
#include "m1/field_ambience.h"
#include "m1/field_event_check.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_save.h"
#include "m1/save_control.h"
#include "m1/script_work.h"

namespace m1_field_ambience_test {

using namespace QZ_NS;

class Ambience : public m1test::FieldRunTest {};

TEST_F(Ambience, ListedSoundsAreAmbienceAndOnlyThoseMarkedLoop) {
  const struct {
    u32 id;
    BOOL ambience, looped;
  } cases[] = {
      {m1kit::kAmbienceFirst, TRUE, TRUE},
      {m1kit::kAmbienceFirst + 1, TRUE, FALSE},  // listed with looped 0
      {m1kit::kAmbienceFirst + 20, TRUE, TRUE},
      {m1kit::kAmbienceFirst + 21, FALSE, FALSE},
      {m1kit::kSndBgmA, FALSE, FALSE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(FieldAmbience_CheckSoundID(c.id), c.ambience);
    EXPECT_EQ(FieldAmbience_IsLooped(c.id), c.looped);
  }
}

TEST_F(Ambience, RuinsStepsStartTheirRowsScriptAndPast500TheLongWalks) {
  const struct {
    u16 steps;
    std::optional<u32> script;
  } cases[] = {
      {4, std::nullopt},
      {5, m1kit::kRuinsStepScript},
      {200, m1kit::kRuinsStepScript + 3},
      {500, std::nullopt},
      {501, m1kit::kRuinsStepScript + 4},  // a table count before the long walk
      {502, RUINS_STEP_LONG_SCRIPT},
      {0xFFFF, RUINS_STEP_LONG_SCRIPT},  // a counter gone negative
  };
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        u8 *save = SaveControl_GetPlayerSave(GameData_GetSaveControl(GSYS_GetGameData(gsys)));
        for (const auto &c : cases) {
          SCOPED_TRACE(c.steps);
          PlayerSave_SetOskvarRuinsStepCounter(save, c.steps);
          GameEvent *event = CheckThrennicRuinsStepEvent(gsys, (Field *)GSYS_GetField(gsys));
          ASSERT_EQ(event != nullptr, c.script.has_value());
          if (!event) continue;
          EXPECT_EQ(EventScriptCall_GetWork(event)->scriptId, *c.script);
          GameEvent_Free(event);
        }
        PlayerSave_SetOskvarRuinsStepCounter(save, 0);
      },
      0));
}

}  // namespace m1_field_ambience_test
