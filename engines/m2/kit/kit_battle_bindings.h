// The events the battle's handler lists serve, one row of a list after
// another: the kit writes each list's event ids from here, and the tests
// check each bound event against the event catalogue. A handler named by
// its role takes the event the flow raises for that role.
#pragma once
#include <cstdint>

namespace m2kit {

struct HandlerListBinding {
  const char *table;      // the list's registered name
  uint32_t events[4];     // by row
  uint32_t count;
};

// Field, side and position effects' lists.
inline constexpr HandlerListBinding kEffectHandlerBindings[] = {
    // Field effects.
    {"btl_field_effect_sHandlersFieldWeather", {126}, 1},            // weather changed (does nothing)
    {"btl_field_effect_sHandlersFieldTrickRoom", {19}, 1},           // calculate speed
    {"btl_field_effect_sHandlersFieldGravity", {52, 62}, 2},         // move accuracy, type effectiveness
    {"btl_field_effect_sHandlersFieldImprison", {30}, 1},            // move fail check (does nothing)
    {"btl_field_effect_sHandlersFieldWaterSport", {56}, 1},          // move power
    {"btl_field_effect_sHandlersFieldMudSport", {56}, 1},            // move power
    {"btl_field_effect_sHandlersFieldWonderRoom", {58}, 1},          // defender guard, before
    {"btl_field_effect_sHandlersFieldMagicRoom", {145}, 1},          // item reaction check (does nothing)
    // Side effects.
    {"btl_side_effect_sHandlersSideReflect", {71}, 1},               // damage process
    {"btl_side_effect_sHandlersSideLightScreen", {71}, 1},           // damage process
    {"btl_side_effect_sHandlersSideSafeguard", {101, 103}, 2},       // condition check fail, add condition failed
    {"btl_side_effect_sHandlersSideMist", {91, 92}, 2},              // stat change check, stat change failed
    {"btl_side_effect_sHandlersSideTailwind", {19}, 1},              // calculate speed
    {"btl_side_effect_sHandlersSideLuckyChant", {54}, 1},            // critical check
    {"btl_side_effect_sHandlersSideSpikes", {85}, 1},                // member in
    {"btl_side_effect_sHandlersSideToxicSpikes", {85}, 1},           // member in
    {"btl_side_effect_sHandlersSideStealthRock", {85}, 1},           // member in
    {"btl_side_effect_sHandlersSideWideGuard", {44}, 1},             // no-effect check 2
    {"btl_side_effect_sHandlersSideQuickGuard", {44}, 1},            // no-effect check 2
    {"btl_side_effect_sHandlersSideRainbow", {100, 81, 108}, 3},     // added condition, stat drop chance, flinch chance
    {"btl_side_effect_sHandlersSideSeaOfFire", {119}, 1},            // turn check
    {"btl_side_effect_sHandlersSideSwamp", {19}, 1},                 // calculate speed
    // Position effects.
    {"btl_pos_effect_sHandlersPosWish", {119}, 1},                   // turn check
    {"btl_pos_effect_sHandlersPosLunarDance", {85, 88}, 2},          // member in, rotation in
    {"btl_pos_effect_sHandlersPosHealingWish", {85, 88}, 2},         // member in, rotation in
    {"btl_pos_effect_sHandlersPosFutureSight", {118}, 1},            // turn check begin
    {"btl_pos_effect_sHandlersPosBatonPass", {85}, 1},               // member in
};

} // namespace m2kit
