// The effects' handler lists against the kit's one binding list: every list
// registered with one row per bound event, every bound event one the flow
// raises, every row filled with its event and a handler.
#include <string>

#include "m2_test.h"

#include "host/asset.h"
#include "kit_battle_bindings.h"
#include "m2/btl_event.h"
#include "m2/btl_event_catalogue.h"

namespace btl_effect_lists_test {

using namespace QZ_NS;

// Checks the handler lists of the field, side and position effects from two directions. One test
// walks the binding list, picks the effects' lists by name and compares each with the rows
// registered as an asset under that name. The other starts from a table written out here and looks
// up each entry in the binding list, so a missing list is reported by name. A new effect list
// needs both the total in the first test and the table in the second brought up to date.
class EffectLists : public m2test::M2Test {};

TEST_F(EffectLists, EveryBoundEventIsRaisedAndEveryRowHoldsItsEventAndHandler) {
  u32 effectLists = 0;
  for (const m2kit::BoundHandlerList &list : m2kit::BattleHandlerBindings()) {
    const std::string name = list.list;
    // rfind with position 0 gives 0 only if the name starts with the prefix and a nonzero npos
    // otherwise, so a list is skipped when none of the three prefixes fits.
    if (name.rfind("btl_field_effect_", 0) && name.rfind("btl_side_effect_", 0) && name.rfind("btl_pos_effect_", 0))
      continue;
    effectLists++;
    const u32 count = (u32)list.events.size();
    u32 size = 0;
    auto *rows = static_cast<const BattleEventHandlerRow *>(PORT_AssetTestFind(QZ_GAME_CODE, list.list, &size));
    ASSERT_NE(rows, nullptr) << list.list << " is not registered";
    // A size that differs ends the test, because the loop below reads count rows from the asset.
    ASSERT_EQ(size, count * sizeof(BattleEventHandlerRow)) << list.list;
    for (u32 i = 0; i < count; i++) {
      EXPECT_TRUE(BattleEventCatalogue_IsRaised(list.events[i].id)) << list.list << " row " << i;
      EXPECT_EQ(rows[i].event, list.events[i].id) << list.list << " row " << i;
      EXPECT_NE(rows[i].handler, nullptr) << list.list << " row " << i;
    }
  }
  // Catches a walk that matched too little, which would otherwise pass unnoticed: 8 field, 14 side
  // and 5 position lists make 27.
  EXPECT_EQ(effectLists, 27u) << "the effects' lists in the binding list";
}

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
    // Points into the binding list after the search loop has ended, so that list has to be a
    // lasting object and not a temporary.
    const m2kit::BoundHandlerList *bound = nullptr;
    for (const m2kit::BoundHandlerList &b : m2kit::BattleHandlerBindings())
      if (std::string(b.list) == want.name) bound = &b;
    ASSERT_NE(bound, nullptr) << want.name << " is not bound";
    EXPECT_EQ(bound->events.size(), want.rows) << want.name;
  }
}

} // namespace btl_effect_lists_test
