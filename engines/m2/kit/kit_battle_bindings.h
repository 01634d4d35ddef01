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

// Builds one constant table that ties the name of each handler list to the events its rows answer,
// so that row i of a list is served by events[i] of its entry. BattleHandlerBindings fills the
// table on its first call, going from ability lists through item lists to field, side and position
// lists, and later calls hand out the same object. Nothing is computed on the way: the order of
// the pairs inside a push is itself the data. There is no index by name, so a reader scans the
// outer vector and compares text. An event that several families share, such as 85 or 56, is
// written out again in each list that serves it.
struct BoundEvent {
  // The numeric event id a row is bound to. The same number keeps the same name wherever it
  // recurs: 85 is EVENT_MEMBER_IN in the Drizzle list, in the berry lists and in the Spikes list
  // alike. When an id changes here, its name has to change with it, in each list that repeats the
  // pair.
  uint32_t id;
  // Points at a string literal, which lives as long as the program, so nothing has to free or copy
  // it. Compare it by content and not by address, because equal literals are not guaranteed to
  // share one address.
  const char *name;
};

// One handler list with its rows in order. The pushes below fill it by position, the list name
// first and the rows second, so swapping the two fields or putting a new one between them breaks
// each entry.
struct BoundHandlerList {
  // The key of the entry, again a literal that is not owned here. Its text starts with the family,
  // as in btl_ability_weather, and goes on with the list, as in sHandlersDrizzle. It has to match
  // the registered name letter by letter, since a misspelt name still compiles and simply matches
  // no list.
  const char *list;
  // The position in this vector is the row number, and its size is the row count; no separate
  // count is stored. Sorting it by id, dropping a row or adding one in the middle would bind the
  // rows after it to the wrong events. Sizes run from one, as for Trace, to eleven for Flower
  // Gift.
  std::vector<BoundEvent> events;
};

// Being inline, the function can be defined in each source file that includes this header, and the
// static inside it is still one object for the whole program. It returns a reference to that
// object, so callers should bind it to a const reference; a plain auto would copy the outer vector
// and each inner one.
inline const std::vector<BoundHandlerList> &BattleHandlerBindings() {
  // The lambda is called on the spot and its result initialises the static, which lets the table
  // be filled step by step and still be const. The language runs this once, on the first call, and
  // makes other threads wait for it. If an allocation throws, the static stays uninitialised and
  // the next call starts again.
  static const std::vector<BoundHandlerList> all = [] {
    // The working copy, which is private to the lambda until it is returned. Its storage may move
    // as it grows, so code added here should not hold a reference to an earlier entry across a
    // push_back.
    std::vector<BoundHandlerList> b;
    // ---- move handler lists (btl_move_event): none yet, every row is empty

    // ---- ability handler lists (btl_ability_event)
    // Contact and hit reactions: the damage reactions per target, Poison
    // Touch in the last one (after an earlier reaction blocked added
    // effects), the hit's end after HP for the type and the item.
    b.push_back({"btl_ability_contact_sHandlersStatic", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    // In the nested braces the outermost pair after the name makes the vector and the inner pair
    // makes one BoundEvent, so {{74, "..."}} is a list of one row. A second row is added as a
    // second inner pair, as in the Liquid Ooze list, where two pairs give events[0] = 141 and
    // events[1] = 163.
    b.push_back({"btl_ability_contact_sHandlersPoisonPoint", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_contact_sHandlersFlameBody", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_contact_sHandlersEffectSpore", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_contact_sHandlersCuteCharm", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    // The one list here on 76. Its neighbours before and after use 74, so copying a neighbour's
    // line over this one would move the handler to an earlier reaction and lose the ordering
    // described above.
    b.push_back({"btl_ability_contact_sHandlersPoisonTouch", {{76, "EVENT_DAMAGE_REACTION_3"}}});
    b.push_back({"btl_ability_contact_sHandlersRoughSkin", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_contact_sHandlersAftermath", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_contact_sHandlersCursedBody", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_contact_sHandlersMummy", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    // This list and the next wait for 133, whose name ends in HIT_2. The resist berries further
    // down use 132, ending in HIT_1, and the Sheer Force list uses 130, ending in HIT_PREV. The
    // three names differ just in their tails, so check the number when copying one.
    b.push_back({"btl_ability_contact_sHandlersColorChange", {{133, "EVENT_DAMAGE_PROCESS_END_HIT_2"}}});
    b.push_back({"btl_ability_contact_sHandlersPickpocket", {{133, "EVENT_DAMAGE_PROCESS_END_HIT_2"}}});
    // Although it stands in the contact family, this row follows a confirmed condition and not a
    // damage reaction, so it does not depend on the hit events 74, 76 and 133 that most of its
    // neighbours use.
    b.push_back({"btl_ability_contact_sHandlersSynchronize", {{104, "EVENT_CONDITION_CONFIRMED"}}});
    // The drain row takes 141, the event with the _END suffix, while the Big Root item list takes
    // 140 without it. The second row is bound to an event of quite another moment, so the two
    // handlers of this list cannot trade places.
    b.push_back({"btl_ability_contact_sHandlersLiquidOoze", {{141, "EVENT_CALC_DRAIN_AMOUNT_END"}, {163, "EVENT_BEFORE_FAINT"}}});
    // Weather: the setters on entering and on gaining the ability, Air Lock
    // on entering and on every weather query, the healers and guards at the
    // turn end's weather step, Hydration at the turn check.
    b.push_back({"btl_ability_weather_sHandlersDrizzle", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    b.push_back({"btl_ability_weather_sHandlersDrought", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    b.push_back({"btl_ability_weather_sHandlersSandStream", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    b.push_back({"btl_ability_weather_sHandlersSnowWarning", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    // Unlike the four weather setters before it, this list has no row for 138; its second row is
    // the weather query. The related event 121, EVENT_NOTIFY_AIR_LOCK, is not served here but by
    // the Forecast and Flower Gift lists, which react to it.
    b.push_back({"btl_ability_weather_sHandlersAirLock", {{85, "EVENT_MEMBER_IN"}, {122, "EVENT_GET_WEATHER"}}});
    b.push_back({"btl_ability_weather_sHandlersIceBody", {{127, "EVENT_CHECK_WEATHER_DAMAGE"}}});
    b.push_back({"btl_ability_weather_sHandlersRainDish", {{127, "EVENT_CHECK_WEATHER_DAMAGE"}}});
    // The second row leaves the turn end altogether: 59 is the attacker's power, the event the
    // Huge Power and Guts lists use. The two rows therefore run at unrelated moments, and the
    // weather row comes first.
    b.push_back({"btl_ability_weather_sHandlersSolarPower", {{127, "EVENT_CHECK_WEATHER_DAMAGE"}, {59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_ability_weather_sHandlersOvercoat", {{127, "EVENT_CHECK_WEATHER_DAMAGE"}}});
    b.push_back({"btl_ability_weather_sHandlersHydration", {{119, "EVENT_TURN_CHECK"}}});
    // Forms, copies and disguises: the two entry events without a creature,
    // the weather handlers on a weather change, an action's end and the
    // turn's end; Zen Mode at the turn's end, off on suppression and before
    // an ability change; Trace and Imposter on entering; Illusion on a hit.
    b.push_back({"btl_ability_form_sHandlersForecast",
                 {{87, "EVENT_MEMBER_IN_COMPLETE"}, {88, "EVENT_ROTATION_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"},
                  {137, "EVENT_CHANGE_ABILITY_BEFORE"}, {106, "EVENT_ABILITY_SUPPRESSED"}, {121, "EVENT_NOTIFY_AIR_LOCK"},
                  {126, "EVENT_WEATHER_CHANGED"}, {2, "EVENT_ACTION_END"}, {120, "EVENT_TURN_CHECK_END"}}});
    // Holds the nine events of the Forecast list plus 59 and 60 at the end, which makes eleven
    // rows. The shared nine stand in another order: 137 is the fourth row of Forecast but the
    // ninth here, and 126 is the seventh there but the fourth here. Copying one list's order to
    // the other would bind handlers to the wrong events even though the ids match.
    b.push_back({"btl_ability_form_sHandlersFlowerGift",
                 {{87, "EVENT_MEMBER_IN_COMPLETE"}, {88, "EVENT_ROTATION_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"},
                  {126, "EVENT_WEATHER_CHANGED"}, {106, "EVENT_ABILITY_SUPPRESSED"}, {121, "EVENT_NOTIFY_AIR_LOCK"},
                  {2, "EVENT_ACTION_END"}, {120, "EVENT_TURN_CHECK_END"}, {137, "EVENT_CHANGE_ABILITY_BEFORE"},
                  {59, "EVENT_ATTACKER_POWER"}, {60, "EVENT_DEFENDER_GUARD"}}});
    // Shares its three events with Forecast and Flower Gift but has no entry event and no weather
    // event. The turn end comes first, then the two rows for losing the ability, 106 for
    // suppression and 137 for a change.
    b.push_back({"btl_ability_form_sHandlersZenMode",
                 {{120, "EVENT_TURN_CHECK_END"}, {106, "EVENT_ABILITY_SUPPRESSED"}, {137, "EVENT_CHANGE_ABILITY_BEFORE"}}});
    // Trace and Imposter have one row each, on entering. They carry no 138, unlike Forewarn or
    // Intimidate, whose lists pair 85 with it. Adding 138 by analogy would describe a second row
    // that these lists do not have.
    b.push_back({"btl_ability_form_sHandlersTrace", {{85, "EVENT_MEMBER_IN"}}});
    b.push_back({"btl_ability_form_sHandlersImposter", {{85, "EVENT_MEMBER_IN"}}});
    // The rows for 106 and 137 match the last two of Zen Mode, in the same order. Together with
    // the hit in the first row they cover three separate ways in which this list is called.
    b.push_back({"btl_ability_form_sHandlersIllusion",
                 {{74, "EVENT_DAMAGE_REACTION_1"}, {106, "EVENT_ABILITY_SUPPRESSED"}, {137, "EVENT_CHANGE_ABILITY_BEFORE"}}});
    // Entry announcements and presence: entering and gaining the ability,
    // the move sequence's start and end for the skip checks, the first
    // move-failure check and the failure for the refusals, the escape checks.
    b.push_back({"btl_ability_presence_sHandlersPressure",
                 {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}, {78, "EVENT_CALC_PP_DECREMENT"}}});
    // Rows three and four bracket a move sequence, 3 at its start and 4 at its end, and the last
    // row adds the action's end. Infiltrator has the same 3 and 4 pair without the other events.
    // The two ids belong together, so a list that gains one of them normally needs its partner
    // checked as well.
    b.push_back({"btl_ability_presence_sHandlersMoldBreaker",
                 {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}, {3, "EVENT_MOVE_SEQ_START"},
                  {4, "EVENT_MOVE_SEQ_END"}, {2, "EVENT_ACTION_END"}}});
    // Has three entry events and no 138. Rows two and three, 87 and 88, are the pair that also
    // opens the Forecast and Flower Gift lists; here they follow the plain entry event 85.
    b.push_back({"btl_ability_presence_sHandlersUnnerve",
                 {{85, "EVENT_MEMBER_IN"}, {87, "EVENT_MEMBER_IN_COMPLETE"}, {88, "EVENT_ROTATION_IN"}}});
    b.push_back({"btl_ability_presence_sHandlersInfiltrator", {{3, "EVENT_MOVE_SEQ_START"}, {4, "EVENT_MOVE_SEQ_END"}}});
    // Here the refusal pair comes first, 30 to check and 33 once the move has failed, followed by
    // the move sequence pair 3 and 4 and finally the switch-out. Mold Breaker has 3 and 4 in the
    // same rows three and four, but the rows around them differ.
    b.push_back({"btl_ability_presence_sHandlersDamp",
                 {{30, "EVENT_CHECK_MOVE_FAIL"}, {33, "EVENT_MOVE_EXECUTE_FAIL"}, {3, "EVENT_MOVE_SEQ_START"},
                  {4, "EVENT_MOVE_SEQ_END"}, {84, "EVENT_SWITCH_OUT_CONFIRM"}}});
    // Starts with 86, the _PREV form of the entry event, where the other entry lists use 85 or 87;
    // no other list in this table uses 86. Rows two to five cover rotation and the gain, change
    // and suppression of the ability, and the last two are the refusal pair 30 and 33. The kit's
    // table btl_ability_presence_sKlutzWorkingItems belongs to the same family.
    b.push_back({"btl_ability_presence_sHandlersKlutz",
                 {{86, "EVENT_MEMBER_IN_PREV"}, {88, "EVENT_ROTATION_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"},
                  {137, "EVENT_CHANGE_ABILITY_BEFORE"}, {106, "EVENT_ABILITY_SUPPRESSED"}, {30, "EVENT_CHECK_MOVE_FAIL"},
                  {33, "EVENT_MOVE_EXECUTE_FAIL"}}});
    b.push_back({"btl_ability_presence_sHandlersForewarn", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    b.push_back({"btl_ability_presence_sHandlersAnticipation", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    b.push_back({"btl_ability_presence_sHandlersFrisk", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    // This list and the next two are identical apart from the name: one row on 12, the check for a
    // blocked escape. Run Away, which follows them, is bound to the ids on either side, 11 and 13,
    // so an error of one here changes a blocking check into something else.
    b.push_back({"btl_ability_presence_sHandlersShadowTag", {{12, "EVENT_CHECK_ESCAPE_BLOCKED"}}});
    b.push_back({"btl_ability_presence_sHandlersArenaTrap", {{12, "EVENT_CHECK_ESCAPE_BLOCKED"}}});
    b.push_back({"btl_ability_presence_sHandlersMagnetPull", {{12, "EVENT_CHECK_ESCAPE_BLOCKED"}}});
    b.push_back({"btl_ability_presence_sHandlersRunAway", {{11, "EVENT_CHECK_SURE_ESCAPE"}, {13, "EVENT_ESCAPE_MESSAGE"}}});
    // Turn end, leaving and held items: the turn check for cures and damage,
    // its end for items found again, the condition damage, the switch-out,
    // the first move-failure check, and the second no-effect check.
    b.push_back({"btl_ability_turnend_sHandlersShedSkin", {{119, "EVENT_TURN_CHECK"}}});
    // Bound to the condition's own damage event and not to the turn check 119 that Shed Skin, Bad
    // Dreams and Healer use. Heatproof in the guard family shares 107 as its second row.
    b.push_back({"btl_ability_turnend_sHandlersPoisonHeal", {{107, "EVENT_CONDITION_DAMAGE"}}});
    b.push_back({"btl_ability_turnend_sHandlersBadDreams", {{119, "EVENT_TURN_CHECK"}}});
    // Harvest and Pickup use 120, the end of the turn check, where their neighbours use 119. Field
    // and position effects add to the same group of ids: the Future Sight list takes 118, the
    // beginning, so 118, 119 and 120 are three distinct steps of one check.
    b.push_back({"btl_ability_turnend_sHandlersHarvest", {{120, "EVENT_TURN_CHECK_END"}}});
    b.push_back({"btl_ability_turnend_sHandlersPickup", {{120, "EVENT_TURN_CHECK_END"}}});
    b.push_back({"btl_ability_turnend_sHandlersHealer", {{119, "EVENT_TURN_CHECK"}}});
    b.push_back({"btl_ability_turnend_sHandlersNaturalCure", {{84, "EVENT_SWITCH_OUT_CONFIRM"}}});
    b.push_back({"btl_ability_turnend_sHandlersRegenerator", {{84, "EVENT_SWITCH_OUT_CONFIRM"}}});
    // The refusal pair 30 and 33 is split here: 138 stands between them as row two, whereas the
    // Damp and Klutz lists keep the pair together. The action's end is the last row. Moving the
    // pair together for tidiness would exchange the events of rows two and three.
    b.push_back({"btl_ability_turnend_sHandlersTruant",
                 {{30, "EVENT_CHECK_MOVE_FAIL"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}, {33, "EVENT_MOVE_EXECUTE_FAIL"},
                  {2, "EVENT_ACTION_END"}}});
    // Rows two and three take 154, the check before an item is set, and 155, the failure. The next
    // id, 156, is the decision to set it and is served by the Unburden and Choice lists instead,
    // so these three neighbouring ids go to different handlers.
    b.push_back({"btl_ability_turnend_sHandlersStickyHold",
                 {{44, "EVENT_NO_EFFECT_CHECK_2"}, {154, "EVENT_CHECK_ITEM_SET"}, {155, "EVENT_ITEM_SET_FAILED"}}});

    // Speed, order, accuracy, critical hits and weight (btl_ability_speed).
    b.push_back({"btl_ability_speed_sHandlersSwiftSwim", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_ability_speed_sHandlersChlorophyll", {{19, "EVENT_CALCULATE_SPEED"}}});
    // The speed row comes first and the weather damage row second. Sand Veil, Snow Cloak and Sand
    // Force follow the same pattern, with their main effect first and 127 after it, but Solar
    // Power and Dry Skin start with 127.
    b.push_back({"btl_ability_speed_sHandlersSandRush", {{19, "EVENT_CALCULATE_SPEED"}, {127, "EVENT_CHECK_WEATHER_DAMAGE"}}});
    b.push_back({"btl_ability_speed_sHandlersQuickFeet", {{19, "EVENT_CALCULATE_SPEED"}}});
    // The item event is row one and the speed event row two, in that order. The Choice Scarf list
    // uses the same two ids as its second and third rows, after 35.
    b.push_back({"btl_ability_speed_sHandlersUnburden", {{156, "EVENT_ITEM_SET_DECIDE"}, {19, "EVENT_CALCULATE_SPEED"}}});
    // Six rows from different phases: three for appearing or gaining the ability (85, 88, 138),
    // two for the values it affects (19 and 59), and the turn check last. The list stands in the
    // speed family although one of its rows serves the attacker's power.
    b.push_back({"btl_ability_speed_sHandlersSlowStart",
                 {{85, "EVENT_MEMBER_IN"}, {88, "EVENT_ROTATION_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"},
                  {19, "EVENT_CALCULATE_SPEED"}, {59, "EVENT_ATTACKER_POWER"}, {119, "EVENT_TURN_CHECK"}}});
    // Uses 15, the check for a special place in the order, and not 17, the move's own priority,
    // which the next list takes. Lagging Tail, Quick Claw and the Slopei berry are item lists on
    // the same event 15.
    b.push_back({"btl_ability_speed_sHandlersStall", {{15, "EVENT_CHECK_SPECIAL_PRIORITY"}}});
    b.push_back({"btl_ability_speed_sHandlersPrankster", {{17, "EVENT_GET_MOVE_PRIORITY"}}});
    b.push_back({"btl_ability_speed_sHandlersCompoundEyes", {{52, "EVENT_GET_MOVE_ACCURACY"}}});
    b.push_back({"btl_ability_speed_sHandlersSandVeil", {{52, "EVENT_GET_MOVE_ACCURACY"}, {127, "EVENT_CHECK_WEATHER_DAMAGE"}}});
    b.push_back({"btl_ability_speed_sHandlersSnowCloak", {{52, "EVENT_GET_MOVE_ACCURACY"}, {127, "EVENT_CHECK_WEATHER_DAMAGE"}}});
    b.push_back({"btl_ability_speed_sHandlersTangledFeet", {{52, "EVENT_GET_MOVE_ACCURACY"}}});
    b.push_back({"btl_ability_speed_sHandlersWonderSkin", {{52, "EVENT_GET_MOVE_ACCURACY"}}});
    b.push_back({"btl_ability_speed_sHandlersVictoryStar", {{52, "EVENT_GET_MOVE_ACCURACY"}}});
    // The last two rows use the _PREV events 57 and 58, which are separate from 59 and 60, the ids
    // the attack and defence modifiers are bound to. Wonder Room in the field effects also takes
    // 58. Using 59 or 60 here would put the handler in with the ordinary modifiers.
    b.push_back({"btl_ability_speed_sHandlersUnaware",
                 {{51, "EVENT_CHECK_HIT"}, {57, "EVENT_ATTACKER_POWER_PREV"}, {58, "EVENT_DEFENDER_GUARD_PREV"}}});
    b.push_back({"btl_ability_speed_sHandlersSuperLuck", {{54, "EVENT_CHECK_CRITICAL"}}});
    b.push_back({"btl_ability_speed_sHandlersBattleArmor", {{54, "EVENT_CHECK_CRITICAL"}}});
    b.push_back({"btl_ability_speed_sHandlersHeavyMetal", {{123, "EVENT_GET_WEIGHT_RATIO"}}});
    b.push_back({"btl_ability_speed_sHandlersLightMetal", {{123, "EVENT_GET_WEIGHT_RATIO"}}});
    // Attacker power and damage (btl_ability_power).
    b.push_back({"btl_ability_power_sHandlersHugePower", {{59, "EVENT_ATTACKER_POWER"}}});
    // The accuracy row stands before the power row. It is the one list of the power family that
    // also answers 52, the event otherwise used by the accuracy lists of the speed family, two
    // item families and the Gravity effect.
    b.push_back({"btl_ability_power_sHandlersHustle", {{52, "EVENT_GET_MOVE_ACCURACY"}, {59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersGuts", {{59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersPlusMinus", {{59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersBlaze", {{59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersTorrent", {{59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersOvergrow", {{59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersSwarm", {{59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersDefeatist", {{59, "EVENT_ATTACKER_POWER"}}});
    // From here the family changes from 59, the attacker's power, to 56, the move's power, and
    // stays with it as the first row through Sheer Force. The two ids stand for different values
    // in the calculation, so a new list has to be placed by the value it changes and not by its
    // neighbours.
    b.push_back({"btl_ability_power_sHandlersTechnician", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersIronFist", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersReckless", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersRivalry", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersAnalytic", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersSandForce", {{56, "EVENT_MOVE_POWER"}, {127, "EVENT_CHECK_WEATHER_DAMAGE"}}});
    b.push_back({"btl_ability_power_sHandlersToxicBoost", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_ability_power_sHandlersFlareBoost", {{56, "EVENT_MOVE_POWER"}}});
    // Rows two to four, 100, 81 and 108, are the complete list of Serene Grace and of the Rainbow
    // side effect, in the same order. Here they sit between the power row and 130, so the chance
    // handlers are at index 1 to 3 in this list and at index 0 to 2 in those.
    b.push_back({"btl_ability_power_sHandlersSheerForce",
                 {{56, "EVENT_MOVE_POWER"}, {100, "EVENT_CHECK_MOVE_ADD_CONDITION"}, {81, "EVENT_ROLL_STAT_DROP_EFFECT_CHANCE"},
                  {108, "EVENT_GET_FLINCH_CHANCE"}, {130, "EVENT_DAMAGE_PROCESS_END_HIT_PREV"}}});
    b.push_back({"btl_ability_power_sHandlersAdaptability", {{65, "EVENT_SAME_TYPE_BONUS"}}});
    // Bound to 71, the damage stage, like Sniper below it and like Multiscale, Friend Guard and
    // Solid Rock in the guard family. The Reflect and Light Screen side effects and the resist
    // berries share this event, so handlers of both sides of a hit are called at it.
    b.push_back({"btl_ability_power_sHandlersTintedLens", {{71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_ability_power_sHandlersSniper", {{71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_ability_power_sHandlersNormalize", {{40, "EVENT_GET_MOVE_PARAM"}}});
    b.push_back({"btl_ability_power_sHandlersScrappy", {{62, "EVENT_CHECK_TYPE_EFFECTIVENESS"}}});
    b.push_back({"btl_ability_power_sHandlersSkillLink", {{53, "EVENT_CHECK_MULTIHIT_HITS"}}});
    b.push_back({"btl_ability_power_sHandlersRockHead", {{80, "EVENT_CALC_RECOIL"}}});
    b.push_back({"btl_ability_power_sHandlersSereneGrace",
                 {{100, "EVENT_CHECK_MOVE_ADD_CONDITION"}, {81, "EVENT_ROLL_STAT_DROP_EFFECT_CHANCE"}, {108, "EVENT_GET_FLINCH_CHANCE"}}});
    b.push_back({"btl_ability_power_sHandlersStench", {{108, "EVENT_GET_FLINCH_CHANCE"}}});
    // Defender damage and effect shields (btl_ability_guard).
    b.push_back({"btl_ability_guard_sHandlersThickFat", {{59, "EVENT_ATTACKER_POWER"}}});
    // The two rows cover two different sources: a move's power at 56 and the damage of a condition
    // at 107. Marvel Scale after it is the guard list on 60, while Thick Fat before it works on
    // the attacker's side at 59.
    b.push_back({"btl_ability_guard_sHandlersHeatproof", {{56, "EVENT_MOVE_POWER"}, {107, "EVENT_CONDITION_DAMAGE"}}});
    b.push_back({"btl_ability_guard_sHandlersMarvelScale", {{60, "EVENT_DEFENDER_GUARD"}}});
    b.push_back({"btl_ability_guard_sHandlersMultiscale", {{71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_ability_guard_sHandlersFriendGuard", {{71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_ability_guard_sHandlersSolidRock", {{71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_ability_guard_sHandlersMagicGuard", {{128, "EVENT_CHECK_SIMPLE_DAMAGE_ENABLED"}}});
    // Takes 109, the flinch check, and not 108, the flinch chance. Lists that raise or change the
    // chance, such as Stench and King's Rock, use 108; this one and Shield Dust stand on the
    // receiving end at 109.
    b.push_back({"btl_ability_guard_sHandlersInnerFocus", {{109, "EVENT_CHECK_FLINCH"}}});
    // Five rows that partly mirror Sheer Force: 100, 81 and 130 occur in both, but the flinch row
    // is 109 here against 108 there, and 74 replaces the power event. The positions differ too, as
    // 100 is row one here and row two there.
    b.push_back({"btl_ability_guard_sHandlersShieldDust",
                 {{100, "EVENT_CHECK_MOVE_ADD_CONDITION"}, {81, "EVENT_ROLL_STAT_DROP_EFFECT_CHANCE"}, {109, "EVENT_CHECK_FLINCH"},
                  {74, "EVENT_DAMAGE_REACTION_1"}, {130, "EVENT_DAMAGE_PROCESS_END_HIT_PREV"}}});
    // Rows two and three, 116 for the check and 117 for the use, are exactly the list of the Focus
    // Sash item. The extra first row, 112, shifts them by one index, which matters when the two
    // are compared.
    b.push_back({"btl_ability_guard_sHandlersSturdy", {{112, "EVENT_CHECK_OHKO_HIT"}, {116, "EVENT_CHECK_ENDURE"}, {117, "EVENT_ENDURE_USED"}}});
    b.push_back({"btl_ability_guard_sHandlersSuctionCups", {{139, "EVENT_CHECK_FORCE_SWITCH_BLOCKED"}}});
    // Type immunity, absorption, redirection and reflection (btl_ability_absorb).
    b.push_back({"btl_ability_absorb_sHandlersWaterAbsorb", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    b.push_back({"btl_ability_absorb_sHandlersVoltAbsorb", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    // The absorbing row on 44 is the last of three, after the weather damage and the move's power.
    // In the Water Absorb, Volt Absorb, Motor Drive and Sap Sipper lists the same event is the
    // single row at index 0.
    b.push_back({"btl_ability_absorb_sHandlersDrySkin", {{127, "EVENT_CHECK_WEATHER_DAMAGE"}, {56, "EVENT_MOVE_POWER"}, {44, "EVENT_NO_EFFECT_CHECK_2"}}});
    b.push_back({"btl_ability_absorb_sHandlersMotorDrive", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    b.push_back({"btl_ability_absorb_sHandlersSapSipper", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    // Storm Drain and Lightning Rod have equal lists: 41 to choose the target, 36 at the start of
    // execution, then 44. Both ids 41 and 36 occur nowhere else in the table. The first is the
    // larger number, which shows that rows follow the list and not the id.
    b.push_back({"btl_ability_absorb_sHandlersStormDrain", {{41, "EVENT_DECIDE_MOVE_TARGET"}, {36, "EVENT_MOVE_EXECUTE_START"}, {44, "EVENT_NO_EFFECT_CHECK_2"}}});
    b.push_back({"btl_ability_absorb_sHandlersLightningRod", {{41, "EVENT_DECIDE_MOVE_TARGET"}, {36, "EVENT_MOVE_EXECUTE_START"}, {44, "EVENT_NO_EFFECT_CHECK_2"}}});
    // Three rows: the immunity check, the attacker's power, and 137 before the ability is changed.
    // The last event links it to the form lists, and it is the one list in this family with a row
    // for losing the ability.
    b.push_back({"btl_ability_absorb_sHandlersFlashFire", {{44, "EVENT_NO_EFFECT_CHECK_2"}, {59, "EVENT_ATTACKER_POWER"}, {137, "EVENT_CHANGE_ABILITY_BEFORE"}}});
    // The first row, 18, is shared with the Iron Ball item, so both have a say in the same
    // floating check. Row two is the immunity event 27 and row three the turn check.
    b.push_back({"btl_ability_absorb_sHandlersLevitate", {{18, "EVENT_CHECK_FLOATING"}, {27, "EVENT_FLOATING_IMMUNE"}, {119, "EVENT_TURN_CHECK"}}});
    b.push_back({"btl_ability_absorb_sHandlersWonderGuard", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    b.push_back({"btl_ability_absorb_sHandlersSoundproof", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    b.push_back({"btl_ability_absorb_sHandlersTelepathy", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});
    // The middle row uses 43, the first no-effect check, where the lists before it use 44, the
    // second. The last row is 9, a small id at the end of the list, so ordering by number would
    // break it.
    b.push_back({"btl_ability_absorb_sHandlersMagicBounce", {{30, "EVENT_CHECK_MOVE_FAIL"}, {43, "EVENT_NO_EFFECT_CHECK_1"}, {9, "EVENT_REFLECT_MOVE"}}});
    // Condition immunity and self-cure (btl_ability_cure).
    b.push_back({"btl_ability_cure_sHandlersLimber", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}, {85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}, {2, "EVENT_ACTION_END"}}});
    // Compared with Limber there is one row more: 14, the sleep check, is inserted at index 1,
    // which moves 103, 85, 138 and 2 one place down. Leaf Guard has 14 as well, but as its last
    // row.
    b.push_back({"btl_ability_cure_sHandlersInsomnia", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {14, "EVENT_CHECK_SLEEP_PREVENTED"}, {103, "EVENT_ADD_CONDITION_FAILED"}, {85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}, {2, "EVENT_ACTION_END"}}});
    b.push_back({"btl_ability_cure_sHandlersMagmaArmor", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}, {85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}, {2, "EVENT_ACTION_END"}}});
    b.push_back({"btl_ability_cure_sHandlersWaterVeil", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}, {85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}, {2, "EVENT_ACTION_END"}}});
    b.push_back({"btl_ability_cure_sHandlersImmunity", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}, {85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}, {2, "EVENT_ACTION_END"}}});
    // Own Tempo and Oblivious leave out 138, which the five lists before them have. Own Tempo
    // therefore has four rows, and Oblivious fills the place at index 3 with 44, the no-effect
    // check.
    b.push_back({"btl_ability_cure_sHandlersOwnTempo", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"}}});
    b.push_back({"btl_ability_cure_sHandlersOblivious", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}, {85, "EVENT_MEMBER_IN"}, {44, "EVENT_NO_EFFECT_CHECK_2"}, {2, "EVENT_ACTION_END"}}});
    b.push_back({"btl_ability_cure_sHandlersLeafGuard", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}, {14, "EVENT_CHECK_SLEEP_PREVENTED"}}});
    // Stat-stage guards and stat changes (btl_ability_stat).
    b.push_back({"btl_ability_stat_sHandlersHyperCutter", {{91, "EVENT_CHECK_STAT_CHANGE"}, {92, "EVENT_STAT_CHANGE_FAILED"}}});
    // Hyper Cutter, Keen Eye, Clear Body and Big Pecks have the same two rows, 91 to check a stat
    // change and 92 once it has failed. The Mist side effect has the same pair, as a check and its
    // follow-up.
    b.push_back({"btl_ability_stat_sHandlersKeenEye", {{91, "EVENT_CHECK_STAT_CHANGE"}, {92, "EVENT_STAT_CHANGE_FAILED"}}});
    b.push_back({"btl_ability_stat_sHandlersClearBody", {{91, "EVENT_CHECK_STAT_CHANGE"}, {92, "EVENT_STAT_CHANGE_FAILED"}}});
    b.push_back({"btl_ability_stat_sHandlersBigPecks", {{91, "EVENT_CHECK_STAT_CHANGE"}, {92, "EVENT_STAT_CHANGE_FAILED"}}});
    // Simple and Contrary use 90, just below the check 91 of the guards above and apart from 93,
    // the applied change that Defiant and White Herb react to. The four neighbouring ids 90 to 93
    // are four different stages.
    b.push_back({"btl_ability_stat_sHandlersSimple", {{90, "EVENT_CHECK_SUBSTITUTE_INTERACTION"}}});
    b.push_back({"btl_ability_stat_sHandlersContrary", {{90, "EVENT_CHECK_SUBSTITUTE_INTERACTION"}}});
    b.push_back({"btl_ability_stat_sHandlersDefiant", {{93, "EVENT_STAT_CHANGE_APPLIED"}}});
    b.push_back({"btl_ability_stat_sHandlersIntimidate", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    b.push_back({"btl_ability_stat_sHandlersDownload", {{85, "EVENT_MEMBER_IN"}, {138, "EVENT_CHANGE_ABILITY_AFTER"}}});
    b.push_back({"btl_ability_stat_sHandlersAngerPoint", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_stat_sHandlersJustified", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_stat_sHandlersRattled", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    b.push_back({"btl_ability_stat_sHandlersWeakArmor", {{74, "EVENT_DAMAGE_REACTION_1"}}});
    // Stands between lists on 74 and 133 but reacts to a move that failed to execute, 33. It has
    // no row for the check 30 that comes with 33 in the Damp, Klutz and Truant lists.
    b.push_back({"btl_ability_stat_sHandlersSteadfast", {{33, "EVENT_MOVE_EXECUTE_FAIL"}}});
    b.push_back({"btl_ability_stat_sHandlersMoxie", {{133, "EVENT_DAMAGE_PROCESS_END_HIT_2"}}});
    b.push_back({"btl_ability_stat_sHandlersSpeedBoost", {{119, "EVENT_TURN_CHECK"}}});
    b.push_back({"btl_ability_stat_sHandlersMoody", {{119, "EVENT_TURN_CHECK"}}});

    // ---- item handler lists (btl_item_event)
    // Status and stat restoring items (btl_item_status): the berries look at
    // the reaction check, at entry and at every action's end; the herbs at
    // the reaction check, the action's end, a stat change and the turn
    // check; the use answers the held use and the temporary one.
    b.push_back({"btl_item_status_sHandlersSislaelBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    // The seven status berries have the same five rows: three occasions to look (145, 85, 2) and
    // then two uses (114 and 115). The use rows are at index 3 and 4, so a berry with another
    // occasion added before them would need its use rows moved as well.
    b.push_back({"btl_item_status_sHandlersVivasoxBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_status_sHandlersKesneivBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_status_sHandlersLoflaesBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_status_sHandlersGofabaBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_status_sHandlersZeitouBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_status_sHandlersVakaBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    // Has no entry row, so its use rows are at index 2 and 3 and not at 3 and 4 as in the berries
    // above. White Herb also leaves out 85 but adds 93 and 119, which brings it to six rows.
    b.push_back({"btl_item_status_sHandlersMentalHerb",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {2, "EVENT_ACTION_END"}, {114, "EVENT_EQUIP_ITEM"},
                  {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_status_sHandlersWhiteHerb",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {2, "EVENT_ACTION_END"}, {93, "EVENT_STAT_CHANGE_APPLIED"},
                  {119, "EVENT_TURN_CHECK"}, {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    // HP and PP restoring berries (btl_item_recover): the HP berries at the
    // reaction check, at entry and at any action's end; the super-effective
    // one at the first damage reaction; the PP berry after its move, at the
    // reaction check, at entry and the turn check, and as PP is lowered.
    b.push_back({"btl_item_recover_sHandlersMukrethBerry",
                 {{4, "EVENT_MOVE_SEQ_END"}, {145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"},
                  {119, "EVENT_TURN_CHECK"}, {79, "EVENT_DECREMENT_PP"}, {114, "EVENT_EQUIP_ITEM"},
                  {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_recover_sHandlersSkiarkBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    // Ends after 114: there is no row for the temporary use 115 that the berries on both sides
    // have. Copying a berry's five pairs here would add a row the list lacks.
    b.push_back({"btl_item_recover_sHandlersBerryJuice",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}}});
    b.push_back({"btl_item_recover_sHandlersZhizheBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_recover_sHandlersRomethBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_recover_sHandlersDrelmoBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_recover_sHandlersLaneirBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_recover_sHandlersVryloBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_recover_sHandlersDrorouBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    // Two rows, the first damage reaction and the held use, without 115. The Tratram and Teikrex
    // lists in the resist family have the same pair.
    b.push_back({"btl_item_recover_sHandlersVizaviVorir", {{74, "EVENT_DAMAGE_REACTION_1"}, {114, "EVENT_EQUIP_ITEM"}}});
    // Pinch stat and priority berries (btl_item_pinch): the stat berries at
    // the reaction check, at entry and at any action's end; the accuracy
    // berry at the reaction check, its holder's move's end, any action's end
    // and entry; the priority berry at the bracket check.
    b.push_back({"btl_item_pinch_sHandlersStosiarBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_pinch_sHandlersStofeBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_pinch_sHandlersThitreiBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_pinch_sHandlersRagouBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_pinch_sHandlersZopiarkBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_pinch_sHandlersPoslirnBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_pinch_sHandlersMethouBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {85, "EVENT_MEMBER_IN"}, {2, "EVENT_ACTION_END"},
                  {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    // Six rows in an order of its own: 4 is inserted after 145, and 85 comes after 2, where the
    // other pinch berries have 85 before 2. The use rows end the list as usual, now at index 4 and
    // 5.
    b.push_back({"btl_item_pinch_sHandlersFleklaBerry",
                 {{145, "EVENT_CHECK_ITEM_REACTION"}, {4, "EVENT_MOVE_SEQ_END"}, {2, "EVENT_ACTION_END"},
                  {85, "EVENT_MEMBER_IN"}, {114, "EVENT_EQUIP_ITEM"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    // One occasion at 15 and one use at 114, the same list as Quick Claw. It has neither 145 nor
    // 115, although the berries before it have both.
    b.push_back({"btl_item_pinch_sHandlersSlopeiBerry", {{15, "EVENT_CHECK_SPECIAL_PRIORITY"}, {114, "EVENT_EQUIP_ITEM"}}});
    // Type-resist and retaliation berries (btl_item_resist): the resist at
    // the damage calculation and its eating at the hit's first end; the
    // retaliation at the first damage reaction.
    b.push_back({"btl_item_resist_sHandlersFliarkBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    // The resist berries share this pair: 71 while the damage is worked out, then 132 when the hit
    // ends. Unlike the other berries, they have no row for 114 or 115, so the second row takes the
    // place of a use event.
    b.push_back({"btl_item_resist_sHandlersKlupivBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersPremelBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersNaegasBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersStytoBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersBamodurnBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersBovurnBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersDavraBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersVriathBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersSleivovBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersZezuBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersThakarkBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersToklirBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersTreilBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersDreitheBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersThazhouBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    b.push_back({"btl_item_resist_sHandlersKosebeiBerry",
                 {{71, "EVENT_DAMAGE_PROCESS"}, {132, "EVENT_DAMAGE_PROCESS_END_HIT_1"}}});
    // Breaks the pattern of the resist lists above: it answers 74 after damage and has a held use
    // row, while those work during the calculation. Teikrex below has the same two rows.
    b.push_back({"btl_item_resist_sHandlersTratramBerry", {{74, "EVENT_DAMAGE_REACTION_1"}, {114, "EVENT_EQUIP_ITEM"}}});
    b.push_back({"btl_item_resist_sHandlersTeikrexBerry", {{74, "EVENT_DAMAGE_REACTION_1"}, {114, "EVENT_EQUIP_ITEM"}}});
    // Move power and damage items (btl_item_power): the boosters, plates,
    // power items and orbs at the move's power; the super-effective, recoil
    // and repeat boosters at the damage calculation, the recoil once the
    // hit has ended; the drain booster at the drain amount.
    b.push_back({"btl_item_power_sHandlersSilverPowder", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersSoftSand", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersHardStone", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersMiracleSeed", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersBlackGlasses", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersBlackBelt", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersMagnet", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersMetalCoat", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersMysticWater", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersSharpBeak", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersNeverMeltIce", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersSpellTag", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersTwistedSpoon", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersCharcoal", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersDragonFang", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersSilkScarf", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersOddIncense", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersRockIncense", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersWaveIncense", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersSeaIncense", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersRoseIncense", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersFlamePlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersSplashPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersZapPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersMeadowPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersIciclePlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersFistPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersToxicPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersEarthPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersSkyPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersMindPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersInsectPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersStonePlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersSpookyPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersDracoPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersDreadPlate", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersIronPlate", {{56, "EVENT_MOVE_POWER"}}});
    // The one item of this family with a second row, 115 for the temporary use. Light Ball, King's
    // Rock and Razor Fang have it too; in these four lists 115 appears without 114.
    b.push_back({"btl_item_power_sHandlersPoisonBarb", {{56, "EVENT_MOVE_POWER"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_power_sHandlersMuscleBand", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersWiseGlasses", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersExpertBelt", {{71, "EVENT_DAMAGE_PROCESS"}}});
    // The row after the damage, 136, is listed before the row during it, 71, although the hit goes
    // through them the other way round. The order is that of the list's rows, so it must not be
    // rearranged to follow the course of a hit.
    b.push_back({"btl_item_power_sHandlersLifeOrb", {{136, "EVENT_DAMAGE_PROCESS_END"}, {71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_item_power_sHandlersMetronomeItem", {{71, "EVENT_DAMAGE_PROCESS"}}});
    b.push_back({"btl_item_power_sHandlersLustrousOrb", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersAdamantOrb", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersZevethaOrb", {{56, "EVENT_MOVE_POWER"}}});
    b.push_back({"btl_item_power_sHandlersBigRoot", {{140, "EVENT_CALC_DRAIN_AMOUNT"}}});
    // Stat modifier items (btl_item_stat): the attacking and defending
    // stats, the speed, the floating check and the weight; the choice lock
    // once a move is recorded, and its end when the item is about to change.
    b.push_back({"btl_item_stat_sHandlersLightBall", {{59, "EVENT_ATTACKER_POWER"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_stat_sHandlersThickClub", {{59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_item_stat_sHandlersDeepSeaTooth", {{59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_item_stat_sHandlersDeepSeaScale", {{60, "EVENT_DEFENDER_GUARD"}}});
    b.push_back({"btl_item_stat_sHandlersMetalPowder", {{60, "EVENT_DEFENDER_GUARD"}}});
    b.push_back({"btl_item_stat_sHandlersQuickPowder", {{19, "EVENT_CALCULATE_SPEED"}}});
    // Combines the attacker's event 59 and the defender's 60, attack first, while the lists around
    // it serve one of them or the speed. Flower Gift ends with the same two rows.
    b.push_back({"btl_item_stat_sHandlersSoulDew", {{59, "EVENT_ATTACKER_POWER"}, {60, "EVENT_DEFENDER_GUARD"}}});
    // The three Choice lists start alike with 35 and 156 and differ in row three: 59 for the Band
    // and the Specs, 19 for the Scarf. The first two rows handle the lock, so a change to them has
    // to be made in all three.
    b.push_back({"btl_item_stat_sHandlersChoiceBand",
                 {{35, "EVENT_AFTER_MOVE_RECORDED"}, {156, "EVENT_ITEM_SET_DECIDE"}, {59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_item_stat_sHandlersChoiceSpecs",
                 {{35, "EVENT_AFTER_MOVE_RECORDED"}, {156, "EVENT_ITEM_SET_DECIDE"}, {59, "EVENT_ATTACKER_POWER"}}});
    b.push_back({"btl_item_stat_sHandlersChoiceScarf",
                 {{35, "EVENT_AFTER_MOVE_RECORDED"}, {156, "EVENT_ITEM_SET_DECIDE"}, {19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_item_stat_sHandlersBybagrum", {{60, "EVENT_DEFENDER_GUARD"}}});
    b.push_back({"btl_item_stat_sHandlersMachoBrace", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_item_stat_sHandlersPowerBracer", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_item_stat_sHandlersPowerBelt", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_item_stat_sHandlersPowerLens", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_item_stat_sHandlersPowerBand", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_item_stat_sHandlersPowerAnklet", {{19, "EVENT_CALCULATE_SPEED"}}});
    b.push_back({"btl_item_stat_sHandlersPowerWeight", {{19, "EVENT_CALCULATE_SPEED"}}});
    // The speed row comes first, as in the brace and power items above, and the floating check is
    // added as row two. Levitate serves the same event 18 as its first row.
    b.push_back({"btl_item_stat_sHandlersIronBall", {{19, "EVENT_CALCULATE_SPEED"}, {18, "EVENT_CHECK_FLOATING"}}});
    b.push_back({"btl_item_stat_sHandlersFloatStone", {{123, "EVENT_GET_WEIGHT_RATIO"}}});
    // Gems (btl_item_gem): the decision at the start of the damage
    // processing, the boost at the move's power, the end after the damage.
    b.push_back({"btl_item_gem_sHandlersFireGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    // Each gem has the same three rows in the order of a hit: 129 at the start, 56 for the power,
    // 136 at the end. The decision has to come before the boost, which is why the first row is not
    // on 56 like the plain boosters. A new gem needs all three.
    b.push_back({"btl_item_gem_sHandlersWaterGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersElectricGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersGrassGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersIceGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersFightingGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersPoisonGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersGroundGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersFlyingGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersPsychicGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersBugGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersRockGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersGhostGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersDragonGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersDarkGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersSteelGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    b.push_back({"btl_item_gem_sHandlersNormalGem",
                 {{129, "EVENT_DAMAGE_PROCESS_START"}, {56, "EVENT_MOVE_POWER"}, {136, "EVENT_DAMAGE_PROCESS_END"}}});
    // Accuracy, critical, priority, flinch and endure items (btl_item_hit):
    // the move's accuracy, the critical check, the bracket check, the flinch
    // chance, the endure check and its use.
    b.push_back({"btl_item_hit_sHandlersBrightPowder", {{52, "EVENT_GET_MOVE_ACCURACY"}}});
    b.push_back({"btl_item_hit_sHandlersLaxIncense", {{52, "EVENT_GET_MOVE_ACCURACY"}}});
    b.push_back({"btl_item_hit_sHandlersWideLens", {{52, "EVENT_GET_MOVE_ACCURACY"}}});
    b.push_back({"btl_item_hit_sHandlersZoomLens", {{52, "EVENT_GET_MOVE_ACCURACY"}}});
    b.push_back({"btl_item_hit_sHandlersScopeLens", {{54, "EVENT_CHECK_CRITICAL"}}});
    b.push_back({"btl_item_hit_sHandlersLuckyPunch", {{54, "EVENT_CHECK_CRITICAL"}}});
    b.push_back({"btl_item_hit_sHandlersStick", {{54, "EVENT_CHECK_CRITICAL"}}});
    b.push_back({"btl_item_hit_sHandlersQuickClaw", {{15, "EVENT_CHECK_SPECIAL_PRIORITY"}, {114, "EVENT_EQUIP_ITEM"}}});
    // One row on 15 and no 114, unlike Quick Claw above it, which has both. Stall in the speed
    // family has the same single row.
    b.push_back({"btl_item_hit_sHandlersLaggingTail", {{15, "EVENT_CHECK_SPECIAL_PRIORITY"}}});
    b.push_back({"btl_item_hit_sHandlersKingsRock", {{108, "EVENT_GET_FLINCH_CHANCE"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_hit_sHandlersRazorFang", {{108, "EVENT_GET_FLINCH_CHANCE"}, {115, "EVENT_USE_TEMP_ITEM"}}});
    b.push_back({"btl_item_hit_sHandlersFocusSash", {{116, "EVENT_CHECK_ENDURE"}, {117, "EVENT_ENDURE_USED"}}});
    // The check and use pair of Focus Sash with 114 added as row three. The added row goes last so
    // that 116 and 117 stay at index 0 and 1.
    b.push_back({"btl_item_hit_sHandlersFocusBand",
                 {{116, "EVENT_CHECK_ENDURE"}, {117, "EVENT_ENDURE_USED"}, {114, "EVENT_EQUIP_ITEM"}}});

    // ---- field, side and position effect handler lists (btl_field_effect,
    // btl_side_effect, btl_pos_effect); a handler named by its role takes
    // the event the flow raises for that role
    // Field effects.
    b.push_back({"btl_field_effect_sHandlersFieldWeather", {{126, "EVENT_WEATHER_CHANGED"}}});  // weather changed (does nothing)
    b.push_back({"btl_field_effect_sHandlersFieldTrickRoom", {{19, "EVENT_CALCULATE_SPEED"}}});  // calculate speed
    // The two rows touch different checks, accuracy at 52 and type effectiveness at 62; Scrappy is
    // the ability list that shares the second one. The row order decides which handler gets which
    // check.
    b.push_back({"btl_field_effect_sHandlersFieldGravity", {{52, "EVENT_GET_MOVE_ACCURACY"}, {62, "EVENT_CHECK_TYPE_EFFECTIVENESS"}}});  // move accuracy, type effectiveness
    b.push_back({"btl_field_effect_sHandlersFieldImprison", {{30, "EVENT_CHECK_MOVE_FAIL"}}});  // move fail check (does nothing)
    b.push_back({"btl_field_effect_sHandlersFieldWaterSport", {{56, "EVENT_MOVE_POWER"}}});  // move power
    b.push_back({"btl_field_effect_sHandlersFieldMudSport", {{56, "EVENT_MOVE_POWER"}}});  // move power
    b.push_back({"btl_field_effect_sHandlersFieldWonderRoom", {{58, "EVENT_DEFENDER_GUARD_PREV"}}});  // defender guard, before
    b.push_back({"btl_field_effect_sHandlersFieldMagicRoom", {{145, "EVENT_CHECK_ITEM_REACTION"}}});  // item reaction check (does nothing)
    // Side effects.
    b.push_back({"btl_side_effect_sHandlersSideReflect", {{71, "EVENT_DAMAGE_PROCESS"}}});  // damage process
    b.push_back({"btl_side_effect_sHandlersSideLightScreen", {{71, "EVENT_DAMAGE_PROCESS"}}});  // damage process
    // The same pair, 101 and 103, that opens the Limber and Magma Armor lists, but without their
    // rows for entry and for the action's end.
    b.push_back({"btl_side_effect_sHandlersSideSafeguard", {{101, "EVENT_MOVE_CONDITION_CHECK_FAIL"}, {103, "EVENT_ADD_CONDITION_FAILED"}}});  // condition check fail, add condition failed
    b.push_back({"btl_side_effect_sHandlersSideMist", {{91, "EVENT_CHECK_STAT_CHANGE"}, {92, "EVENT_STAT_CHANGE_FAILED"}}});  // stat change check, stat change failed
    b.push_back({"btl_side_effect_sHandlersSideTailwind", {{19, "EVENT_CALCULATE_SPEED"}}});  // calculate speed
    b.push_back({"btl_side_effect_sHandlersSideLuckyChant", {{54, "EVENT_CHECK_CRITICAL"}}});  // critical check
    // The three entry hazards have one row each on 85 and none for 88, while Lunar Dance and
    // Healing Wish answer both events. Baton Pass is likewise bound to 85 alone.
    b.push_back({"btl_side_effect_sHandlersSideSpikes", {{85, "EVENT_MEMBER_IN"}}});  // member in
    b.push_back({"btl_side_effect_sHandlersSideToxicSpikes", {{85, "EVENT_MEMBER_IN"}}});  // member in
    b.push_back({"btl_side_effect_sHandlersSideStealthRock", {{85, "EVENT_MEMBER_IN"}}});  // member in
    b.push_back({"btl_side_effect_sHandlersSideWideGuard", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});  // no-effect check 2
    b.push_back({"btl_side_effect_sHandlersSideQuickGuard", {{44, "EVENT_NO_EFFECT_CHECK_2"}}});  // no-effect check 2
    b.push_back({"btl_side_effect_sHandlersSideRainbow", {{100, "EVENT_CHECK_MOVE_ADD_CONDITION"}, {81, "EVENT_ROLL_STAT_DROP_EFFECT_CHANCE"}, {108, "EVENT_GET_FLINCH_CHANCE"}}});  // added condition, stat drop chance, flinch chance
    b.push_back({"btl_side_effect_sHandlersSideSeaOfFire", {{119, "EVENT_TURN_CHECK"}}});  // turn check
    b.push_back({"btl_side_effect_sHandlersSideSwamp", {{19, "EVENT_CALCULATE_SPEED"}}});  // calculate speed
    // Position effects.
    b.push_back({"btl_pos_effect_sHandlersPosWish", {{119, "EVENT_TURN_CHECK"}}});  // turn check
    b.push_back({"btl_pos_effect_sHandlersPosLunarDance", {{85, "EVENT_MEMBER_IN"}, {88, "EVENT_ROTATION_IN"}}});  // member in, rotation in
    b.push_back({"btl_pos_effect_sHandlersPosHealingWish", {{85, "EVENT_MEMBER_IN"}, {88, "EVENT_ROTATION_IN"}}});  // member in, rotation in
    // The one list on 118, the beginning of the turn check; Wish above it uses 119, the check
    // itself, so the two position effects fall in separate steps of the turn's end.
    b.push_back({"btl_pos_effect_sHandlersPosFutureSight", {{118, "EVENT_TURN_CHECK_BEGIN"}}});  // turn check begin
    b.push_back({"btl_pos_effect_sHandlersPosBatonPass", {{85, "EVENT_MEMBER_IN"}}});  // member in

    // Hands the finished vector to the static without copying its entries, since a returned local
    // is moved or built in place. New lists have to be pushed above this line, because the table
    // is const from here on.
    return b;
  }();
  // Gives out a reference that stays valid until the statics are destroyed at program exit, so the
  // caller must not free it, and code running during that shutdown should not rely on it.
  return all;
}

} // namespace m2kit
