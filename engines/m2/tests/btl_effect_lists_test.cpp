// The effects' handler lists in the kit's one binding list: every list of
// the field, side and position effect tables is bound, with one event per
// row of the program's list.
#include "m2_test.h"

#include <string>

#include "kit_battle_bindings.h"

namespace btl_effect_lists_test {

class EffectLists : public m2test::M2Test {};

TEST_F(EffectLists, EveryEffectsListIsBoundRowForRow) {
  struct List {
    const char *name;
    size_t rows;
  } lists[] = {
      {"btl_field_effect_sHandlersFieldWeather", 1},    {"btl_field_effect_sHandlersFieldTrickRoom", 1},
      {"btl_field_effect_sHandlersFieldGravity", 2},    {"btl_field_effect_sHandlersFieldImprison", 1},
      {"btl_field_effect_sHandlersFieldWaterSport", 1}, {"btl_field_effect_sHandlersFieldMudSport", 1},
      {"btl_field_effect_sHandlersFieldWonderRoom", 1}, {"btl_field_effect_sHandlersFieldMagicRoom", 1},
      {"btl_side_effect_sHandlersSideReflect", 1},      {"btl_side_effect_sHandlersSideLightScreen", 1},
      {"btl_side_effect_sHandlersSideSafeguard", 2},    {"btl_side_effect_sHandlersSideMist", 2},
      {"btl_side_effect_sHandlersSideTailwind", 1},     {"btl_side_effect_sHandlersSideLuckyChant", 1},
      {"btl_side_effect_sHandlersSideSpikes", 1},       {"btl_side_effect_sHandlersSideToxicSpikes", 1},
      {"btl_side_effect_sHandlersSideStealthRock", 1},  {"btl_side_effect_sHandlersSideWideGuard", 1},
      {"btl_side_effect_sHandlersSideQuickGuard", 1},   {"btl_side_effect_sHandlersSideRainbow", 3},
      {"btl_side_effect_sHandlersSideSeaOfFire", 1},    {"btl_side_effect_sHandlersSideSwamp", 1},
      {"btl_pos_effect_sHandlersPosWish", 1},           {"btl_pos_effect_sHandlersPosLunarDance", 2},
      {"btl_pos_effect_sHandlersPosHealingWish", 2},    {"btl_pos_effect_sHandlersPosFutureSight", 1},
      {"btl_pos_effect_sHandlersPosBatonPass", 1},
  };
  for (const List &want : lists) {
    const m2kit::HandlerListBinding *bound = nullptr;
    for (const m2kit::HandlerListBinding &b : m2kit::BattleHandlerBindings())
      if (std::string(b.list) == want.name) bound = &b;
    ASSERT_NE(bound, nullptr) << want.name << " is not bound";
    EXPECT_EQ(bound->events.size(), want.rows) << want.name;
  }
}

} // namespace btl_effect_lists_test
