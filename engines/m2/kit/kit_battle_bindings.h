// Engine M2's kit: which event each battle handler list's rows serve. The
// ROM gives a handler list's event ids; the kit takes them from here, and
// the tests check each one against the events the server flow raises.
//
// One block per handler table, each appending its lists: a list is the
// registered name of the program's list and, row by row, the event id with
// the EVENT_ name of the role its family gives the handler. A table whose
// rows still point at its empty list has no block entries.
#pragma once
#include <cstdint>
#include <vector>

namespace m2kit {

struct BoundEvent {
  uint32_t id;
  const char *name;
};

struct HandlerListBinding {
  const char *list;
  std::vector<BoundEvent> events;
};

inline const std::vector<HandlerListBinding> &BattleHandlerBindings() {
  static const std::vector<HandlerListBinding> all = [] {
    std::vector<HandlerListBinding> b;
    // ---- move handler lists (btl_move_event): none yet, every row is empty

    // ---- ability handler lists (btl_ability_event): none yet, every row is empty

    // ---- item handler lists (btl_item_event): none yet, every row is empty

    // ---- field effect lists (btl_field_effect): the weather, imprison and magic-room lists do nothing
    b.push_back({"btl_field_effect_sHandlersFieldWeather", {{126, "EVENT_WEATHER_CHANGED"}}});
    b.push_back({"btl_field_effect_sHandlersFieldTrickRoom", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_field_effect_sHandlersFieldGravity", {{52, "EVENT_GET_MOVE_ACCURACY"}, {62, "EVENT_CHECK_TYPE_EFFECTIVENESS"}}});
    b.push_back({"btl_field_effect_sHandlersFieldImprison", {{30, "EVENT_CHECK_MOVE_FAIL"}}});
    b.push_back({"btl_field_effect_sHandlersFieldWaterSport", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_field_effect_sHandlersFieldMudSport", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_field_effect_sHandlersFieldWonderRoom", {{58, "EVENT_DEFENDER_GUARD_PREV"}}});
    b.push_back({"btl_field_effect_sHandlersFieldMagicRoom", {{145, "EVENT_CHECK_ITEM_REACTION"}}});

    // ---- side effect lists (btl_side_effect): the hazards at entry, the guards at the second no-effect check
    b.push_back({"btl_side_effect_sHandlersSideReflect", {{71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_side_effect_sHandlersSideLightScreen", {{71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_side_effect_sHandlersSideSafeguard", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}}});
    b.push_back({"btl_side_effect_sHandlersSideMist", {{91, "EVENT_CHECK_STAT_CHANGE"}, {92, "EVENT_STAT_CHANGE_FAILED"}}});
    b.push_back({"btl_side_effect_sHandlersSideTailwind", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_side_effect_sHandlersSideLuckyChant", {{54, "EVENT_CHECK_CRITICAL"}}});
    b.push_back({"btl_side_effect_sHandlersSideSpikes", {{85, "EVENT_MEMBER_IN"}}});
    b.push_back({"btl_side_effect_sHandlersSideToxicSpikes", {{85, "EVENT_MEMBER_IN"}}});
    b.push_back({"btl_side_effect_sHandlersSideStealthRock", {{85, "EVENT_MEMBER_IN"}}});
    b.push_back({"btl_side_effect_sHandlersSideWideGuard", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    b.push_back({"btl_side_effect_sHandlersSideQuickGuard", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    b.push_back({"btl_side_effect_sHandlersSideRainbow", {{100, "EVENT_CHECK_MOVE_ADD_CONDITION"}, {81, "EVENT_ROLL_STAT_DROP_EFFECT_CHANCE"}, {108, "EVENT_GET_FLINCH_CHANCE"}}});
    b.push_back({"btl_side_effect_sHandlersSideSeaOfFire", {{119, "EVENT_TURN_CHECK"}}});
    b.push_back({"btl_side_effect_sHandlersSideSwamp", {{19, "EVENT_CALCULATE_SPEED"}}});

    // ---- position effect lists (btl_pos_effect): the turn-end ones act on its field-wide call
    b.push_back({"btl_pos_effect_sHandlersPosWish", {{119, "EVENT_TURN_CHECK"}}});
    b.push_back({"btl_pos_effect_sHandlersPosLunarDance", {{85, "EVENT_MEMBER_IN"}, {88, "EVENT_ROTATION_IN"}}});
    b.push_back({"btl_pos_effect_sHandlersPosHealingWish", {{85, "EVENT_MEMBER_IN"}, {88, "EVENT_ROTATION_IN"}}});
    b.push_back({"btl_pos_effect_sHandlersPosFutureSight", {{118, "EVENT_TURN_CHECK_BEGIN"}}});
    b.push_back({"btl_pos_effect_sHandlersPosBatonPass", {{85, "EVENT_MEMBER_IN"}}});

    return b;
  }();
  return all;
}

} // namespace m2kit
