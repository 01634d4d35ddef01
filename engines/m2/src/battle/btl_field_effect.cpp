// The field effects' handlers: one list per effect, which the field-effect
// registration makes a field factor while the effect is in force. They have
// no owner test: each acts on every creature the event is about.
#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_field.h"
#include "m2/btl_field_effect_event.h"

namespace QZ_NS {

namespace {
enum : u32 {
  TYPE_GROUND = 4,
  TYPE_FIRE = 9,
  TYPE_ELECTRIC = 12,
  GRAVITY_ACCURACY_RATIO = 6840,  // about 5/3
  SPORT_POWER_RATIO = 1352,       // about 1/3
};

// The weather's rules are the field state's and the weather events'; the
// imprison and magic-room lists stand in the factor list like the others,
// their rules live in the imprison check and the event system's skip.
void HandlerFieldWeather(BattleEventItem *, BtlServerFlow *, u8, s32 *) {}
void HandlerFieldMagicRoom(BattleEventItem *, BtlServerFlow *, u8, s32 *) {}

// The ordering speed becomes 10000 minus the speed: the slower act first.
void HandlerFieldTrickRoom(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  BattleEventVar_RewriteValue(VAR_REVERSE_SPEED, 1);
}
void HandlerFieldGravityAccuracy(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  BattleEventVar_MulValue(VAR_RATIO, GRAVITY_ACCURACY_RATIO);
}
// A ground move's immunity becomes neutral.
void HandlerFieldGravityGrounded(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  if (BattleEventVar_GetValue(VAR_MOVE_TYPE) == (s32)TYPE_GROUND) BattleEventVar_RewriteValue(VAR_IGNORE_FLAG, 1);
}
void HandlerFieldWaterSport(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  if (BattleEventVar_GetValue(VAR_MOVE_TYPE) == (s32)TYPE_FIRE) BattleEventVar_MulValue(VAR_POWER_RATIO, SPORT_POWER_RATIO);
}
void HandlerFieldMudSport(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  if (BattleEventVar_GetValue(VAR_MOVE_TYPE) == (s32)TYPE_ELECTRIC)
    BattleEventVar_MulValue(VAR_POWER_RATIO, SPORT_POWER_RATIO);
}
// Bit 0 picks the other defending stat, so another source's swap cancels it.
void HandlerFieldWonderRoom(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  BattleEventVar_RewriteValue(VAR_DEFENSE_SWAP, BattleEventVar_GetValue(VAR_DEFENSE_SWAP) + 1);
}
} // namespace

QZ_MACHDATA static BattleEventHandlerRow sHandlersFieldWeather[1] = {{0, HandlerFieldWeather}};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_sHandlersFieldWeather", sHandlersFieldWeather, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFieldTrickRoom[1] = {{0, HandlerFieldTrickRoom}};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_sHandlersFieldTrickRoom", sHandlersFieldTrickRoom, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFieldGravity[2] = {{0, HandlerFieldGravityAccuracy},
                                                                     {0, HandlerFieldGravityGrounded}};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_sHandlersFieldGravity", sHandlersFieldGravity, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFieldImprison[1] = {{0, HandlerFieldMagicRoom}};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_sHandlersFieldImprison", sHandlersFieldImprison, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFieldWaterSport[1] = {{0, HandlerFieldWaterSport}};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_sHandlersFieldWaterSport", sHandlersFieldWaterSport, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFieldMudSport[1] = {{0, HandlerFieldMudSport}};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_sHandlersFieldMudSport", sHandlersFieldMudSport, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFieldWonderRoom[1] = {{0, HandlerFieldWonderRoom}};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_sHandlersFieldWonderRoom", sHandlersFieldWonderRoom, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFieldMagicRoom[1] = {{0, HandlerFieldMagicRoom}};
QZ_ASSET(QZ_GAME_CODE, "btl_field_effect_sHandlersFieldMagicRoom", sHandlersFieldMagicRoom, "u32,ptr")

template <u32 N> static const BattleEventHandlerRow *List(const BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = N;
  return rows;
}
const BattleEventHandlerRow *EventAddFieldWeather(u32 *count) { return List(sHandlersFieldWeather, count); }
const BattleEventHandlerRow *EventAddFieldTrickRoom(u32 *count) { return List(sHandlersFieldTrickRoom, count); }
const BattleEventHandlerRow *EventAddFieldGravity(u32 *count) { return List(sHandlersFieldGravity, count); }
const BattleEventHandlerRow *EventAddFieldImprison(u32 *count) { return List(sHandlersFieldImprison, count); }
const BattleEventHandlerRow *EventAddFieldWaterSport(u32 *count) { return List(sHandlersFieldWaterSport, count); }
const BattleEventHandlerRow *EventAddFieldMudSport(u32 *count) { return List(sHandlersFieldMudSport, count); }
const BattleEventHandlerRow *EventAddFieldWonderRoom(u32 *count) { return List(sHandlersFieldWonderRoom, count); }
const BattleEventHandlerRow *EventAddFieldMagicRoom(u32 *count) { return List(sHandlersFieldMagicRoom, count); }

} // namespace QZ_NS
