// Form change, copy and disguise abilities: Forecast and Flower Gift follow
// the weather in force while their entry has run, Zen Mode follows the HP,
// Trace copies an opponent's ability (waiting for one when none stands),
// Imposter takes the facing creature's appearance, and Illusion's disguise
// breaks when hit or when the ability goes.
#include "m2/btl_ability_form.h"

#include "base/machine_mem.h"
#include <initializer_list>

#include "host/asset.h"
#include "m2/btl_ability_event.h"
#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Event handlers here decide when a creature should change form, copy an ability, transform or
// drop its disguise, and then pass an effect record to the flow; none of them writes to the
// creature directly. Most first compare an event variable with the owner, because an item also
// hears events about other creatures. Work slot 0 carries state between events: for Forecast and
// Flower Gift it enables the later weather handlers, for Trace it lets a later opponent be copied.
// The Common functions hold the checks that several handlers share, and the tables at the end bind
// handlers to events.
enum : u32 {
  VREN_NONE = 31,
  POS_NONE = 6,
  MSG_STANDARD = 1,
  MSG_SET = 2,
  MSG_FORM = 222,
  MSG_TRACE = 381,
  MSG_ILLUSION = 478,
  MSG_IMPOSTER = 644,
  MSG_ZEN_ON = 185,
  MSG_ZEN_OFF = 186,
  SPECIES_FORECAST = 351,
  SPECIES_FLOWER_GIFT = 421,
  SPECIES_ZEN_MODE = 555,
  WEATHER_SUN = 1,
  WEATHER_HAIL = 3,
  CAT_PHYSICAL = 1,
  CAT_SPECIAL = 2,
  FLOWER_GIFT_RATIO = 6144,
  POS_KIND_OPPONENTS = 1,
  WORK_ACTIVE = 0,   // Forecast and Flower Gift: the entry handler has run
  WORK_WAITING = 0,  // Trace: no opponent to copy yet
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

// Event variables are signed, so the range is tested before the cast: -1 or 31 gives null instead
// of reaching GetBattleVren.
BattleVren *Vren(BtlServerFlow *flow, s32 id) {
  return id < 0 || id >= (s32)VREN_NONE ? nullptr : GetBattleVren(flow, (u32)id);
}

// A null creature gives 0, which matches none of the species constants. A caller that has matched
// a species can thus use the pointer without a null test of its own.
u32 Species(const BattleVren *v) { return v ? v->species : 0; }
// Has no null test, so callers must have matched a species or checked the pointer first.
u32 Form(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_FORM); }
bool Active(BattleEventItem *item) { return BattleEventItem_GetWorkValue(item, WORK_ACTIVE) == 1; }
bool SameSide(u32 a, u32 b) { return GetSideFromVrenID(a) == GetSideFromVrenID(b); }

// Arguments are added in list order, so the order at each call has to fit the message: Trace
// passes the model and then the ability.
void SetMessage(BtlHandlerString *m, u32 kind, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrClear(m);
  BattleHandler_StrSetup(m, kind, id);
  for (u32 a : args) BattleHandler_AddArg(m, a);
}

// Shared by the three form-changing abilities. It does not compare against the current form, so a
// caller that wants silence when nothing changes must test that first.
void PushForm(BtlServerFlow *flow, u8 owner, u32 form, bool popup, u32 kind, u32 message,
              std::initializer_list<u32> args) {
  auto *r = BattleHandler_Push<BtlEffChangeForm>(flow, EFFCMD_CHANGE_FORM, owner);
  // Without a record the change is dropped quietly, message included.
  if (!r) return;
  if (popup) r->header.bits |= EFFCMD_FLAG_POPUP;
  r->target = owner;
  r->form = (u8)form;
  SetMessage(&r->message, kind, message, args);
  BattleHandler_PopWork(flow, &r->header);
}

// The ability is about to change to another one.
bool LosingAbility(BattleEventItem *item, u8 owner) {
  // The item's sub id is compared with the incoming ability, so replacing an ability with the same
  // one does not count as a loss and does not revert the form.
  return Var(VAR_VREN_ID) == owner && Var(VAR_NEXT_ABILITY) != (s32)BattleEventItem_GetSubID(item);
}

// ---- Forecast

void HandlerForecastMemberOnField(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // No test of the event's creature here; HandlerForecastGetAbility adds one before it calls this.
  // The mark is set whether or not the form changed, so an owner that arrives in clear weather
  // still follows later changes.
  CommonForecastFormChange(flow, owner, GetWeather(flow));
  BattleEventItem_SetWorkValue(item, WORK_ACTIVE, 1);
}
void HandlerForecastGetAbility(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_VREN_ID) == owner) HandlerForecastMemberOnField(item, flow, owner, work);
}
void HandlerForecastChangeAbility(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // The mark is not consulted on this path; CommonForecastOff does nothing when the form is
  // already 0.
  if (LosingAbility(item, owner)) CommonForecastOff(item, flow, owner);
}
void HandlerForecastAbilityOff(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) CommonForecastOff(item, flow, owner);
}
// Goes to form 0 without asking for the weather. The mark stays set, so the next weather event can
// change the form again.
void HandlerForecastAirLock(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Active(item)) CommonForecastOff(item, flow, owner);
}
void HandlerForecastWeather(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Active(item)) CommonForecastFormChange(flow, owner, GetWeather(flow));
}

// ---- Flower Gift

void FlowerGiftByWeather(BattleEventItem *item, BtlServerFlow *flow, u8 owner) {
  CommonFlowerGiftFormChange(item, flow, owner, GetWeather(flow) == WEATHER_SUN ? 1 : 0, TRUE);
}
void HandlerFlowerGiftMemberOnField(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // The species test comes before the mark, so an owner of another species never becomes active,
  // unlike with Forecast.
  if (!CheckFlowerGiftEnableVoskel(flow, owner)) return;
  FlowerGiftByWeather(item, flow, owner);
  BattleEventItem_SetWorkValue(item, WORK_ACTIVE, 1);
}
void HandlerFlowerGiftGotAbility(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_VREN_ID) == owner) HandlerFlowerGiftMemberOnField(item, flow, owner, work);
}
void HandlerFlowerGiftWeather(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Active(item) && CheckFlowerGiftEnableVoskel(flow, owner)) FlowerGiftByWeather(item, flow, owner);
}
void FlowerGiftOff(BattleEventItem *item, BtlServerFlow *flow, u8 owner) {
  // Reverts without the popup flag and keeps the mark, so HandlerFlowerGiftWeather can restore the
  // form afterwards.
  if (Active(item) && CheckFlowerGiftEnableVoskel(flow, owner)) CommonFlowerGiftFormChange(item, flow, owner, 0, FALSE);
}
void HandlerFlowerGiftAirLock(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  FlowerGiftOff(item, flow, owner);
}
void HandlerFlowerGiftAbilityOff(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) FlowerGiftOff(item, flow, owner);
}
void HandlerFlowerGiftAbilityChange(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (LosingAbility(item, owner)) FlowerGiftOff(item, flow, owner);
}
// The boosts follow the species and the weather, not the form shown.
bool FlowerGiftBoosts(BtlServerFlow *flow, u8 owner) {
  return CheckFlowerGiftEnableVoskel(flow, owner) && GetWeather(flow) == WEATHER_SUN;
}
void HandlerFlowerGiftPower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  const s32 attacker = Var(VAR_ATTACKER_ID);
  // The range test must precede SameSide, which takes an unsigned id. Testing the side instead of
  // the owner extends the boost to allies.
  if (attacker < 0 || attacker >= (s32)VREN_NONE || !SameSide((u32)attacker, owner)) return;
  // Multiplies into the running ratio, so factors that other handlers have already applied are
  // kept.
  if (Var(VAR_MOVE_CATEGORY) == (s32)CAT_PHYSICAL && FlowerGiftBoosts(flow, owner))
    BattleEventVar_MulValue(VAR_RATIO, FLOWER_GIFT_RATIO);
}
// Mirrors the power handler with the defender in place of the attacker, and special moves in place
// of physical ones.
void HandlerFlowerGiftSpecialDefense(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  const s32 defender = Var(VAR_DEFENDER_ID);
  if (defender < 0 || defender >= (s32)VREN_NONE || !SameSide((u32)defender, owner)) return;
  if (Var(VAR_MOVE_CATEGORY) == (s32)CAT_SPECIAL && FlowerGiftBoosts(flow, owner))
    BattleEventVar_MulValue(VAR_RATIO, FLOWER_GIFT_RATIO);
}

// ---- Zen Mode

void HandlerZenModeTurn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  BattleVren *v = Vren(flow, owner);
  if (Species(v) != SPECIES_ZEN_MODE) return;
  // The half is an integer division: with 101 maximum HP the limit is 50, so 50 HP asks for form 1
  // and 51 HP for form 0. Exactly half counts as low.
  const u32 wanted = (u32)GetBattleVrenStat(v, BVAL_HP) <= (u32)GetBattleVrenStat(v, BVAL_MAX_HP) / 2 ? 1 : 0;
  // This runs again on later events, so without the test the message would repeat although nothing
  // had changed.
  if (wanted == Form(v)) return;
  PushForm(flow, owner, wanted, true, MSG_STANDARD, wanted ? MSG_ZEN_ON : MSG_ZEN_OFF, {});
}
void HandlerZenModeGastroAcid(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner || Species(Vren(flow, owner)) != SPECIES_ZEN_MODE) return;
  PushForm(flow, owner, 0, false, MSG_STANDARD, MSG_ZEN_OFF, {owner});
}

// ---- Trace

u32 HeldAbility(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_ABILITY_RAW); }

// Two cases share the ending. When the owner enters, it picks among the opponents present; when
// another creature enters, it is considered only if the owner was left waiting. Both leave a model
// and an ability for the effect record below.
void HandlerTraceMemberIn(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  const s32 entering = Var(VAR_VREN_ID);
  u32 ability = 0;
  u8 model = (u8)VREN_NONE;
  if (entering == owner) {
    const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, owner);
    u8 ids[BTL_POSITIONS];
    // The kind of target sits above the low byte and the position within it: position 2 gives 1 <<
    // 8 | 2, which is 258.
    const u32 n = HandlerGetAlivePartyCount(flow, POS_KIND_OPPONENTS << 8 | pos, ids);
    u8 kept[BTL_POSITIONS];
    u32 count = 0;
    for (u32 i = 0; i < n && i < BTL_POSITIONS; i++) {
      BattleVren *v = GetBattleVren(flow, ids[i]);
      // Opponents whose ability may not be copied are dropped before the draw, so the choice is
      // even among those left.
      if (v && !IsTraceExcludedAbility(HeldAbility(v))) kept[count++] = ids[i];
    }
    if (count == 0) {
      // Set also when opponents stand there but none has an ability that can be copied, so a later
      // arrival gets its chance.
      BattleEventItem_SetWorkValue(item, WORK_WAITING, 1);
      return;
    }
    // A single candidate is taken without a call to BattleRandom, so no random number is used up.
    // Drawing anyway would shift the results that follow.
    model = kept[count == 1 ? 0 : BattleRandom(count)];
    ability = HeldAbility(GetBattleVren(flow, model));
  } else {
    BattleVren *v = Vren(flow, entering);
    // The entering creature must exist, be an opponent and find the owner waiting; otherwise a
    // Trace that had already found a model at entry would react to every newcomer.
    if (!v || SameSide((u32)entering, owner) || BattleEventItem_GetWorkValue(item, WORK_WAITING) != 1) return;
    const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, (u32)entering);
    if (pos == POS_NONE) return;
    // In triple battles only an opponent adjacent to the owner qualifies. The mark stays set on
    // this return, so waiting goes on.
    if (BtlServerFlow_GetBattleStyle(flow) == BTL_STYLE_TRIPLE &&
        !IsAdjacentOpponent(BtlServerFlow_GetVrenBattlePos(flow, owner), pos))
      return;
    if (IsTraceExcludedAbility(HeldAbility(v))) return;
    model = (u8)entering;
    ability = HeldAbility(v);
  }
  // Ability 0 means there is nothing to copy, so no effect or message is sent.
  if (ability == 0) return;
  auto *r = BattleHandler_Push<BtlEffChangeAbility>(flow, EFFCMD_CHANGE_ABILITY, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  r->ability = (u16)ability;
  r->target = owner;
  SetMessage(&r->message, MSG_SET, MSG_TRACE, {model, ability});
  BattleHandler_PopWork(flow, &r->header);
}

// ---- Imposter

// Nobody facing the owner: nothing to become.
void HandlerImposterMemberIn(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) != owner) return;
  BattleVren *self = Vren(flow, owner);
  const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, owner);
  // The position is checked before GetFacingPos uses it, and the result is checked again before it
  // is turned into a creature id.
  if (!self || pos >= BTL_POSITIONS) return;
  const u32 facing = GetFacingPos(BtlServerFlow_GetBattleStyle(flow), pos);
  if (facing >= BTL_POSITIONS) return;
  const u8 modelId = BtlServerFlow_PosToVrenID(flow, facing);
  BattleVren *model = Vren(flow, modelId);
  // Both sides must still be standing: a fainted owner does not transform, and a fainted creature
  // is not used as a model.
  if (!model || IsFainted(self) || IsFainted(model)) return;
  auto *r = BattleHandler_Push<BtlEffTransform>(flow, EFFCMD_TRANSFORM, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  r->model = modelId;
  SetMessage(&r->message, MSG_SET, MSG_IMPOSTER, {owner, modelId});
  BattleHandler_PopWork(flow, &r->header);
}

// ---- Illusion

void HandlerIllusionDamage(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // A hit taken by a substitute leaves the disguise in place.
  if (Var(VAR_DEFENDER_ID) == owner && !Var(VAR_SUBSTITUTE_HIT_FLAG)) CommonIllusionBreak(item, flow, owner);
}
void HandlerIllusionGastroAcid(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_VREN_ID) == owner) CommonIllusionBreak(item, flow, owner);
}
void HandlerIllusionChangeAbility(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (LosingAbility(item, owner)) CommonIllusionBreak(item, flow, owner);
}

// The size is deduced from the array, so the reported count follows the table when rows are added
// or removed.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *word) {
  *word = (u32)N;
  return rows;
}

} // namespace

void CommonForecastFormChange(BtlServerFlow *flow, u8 owner, u32 weather) {
  BattleVren *v = Vren(flow, owner);
  if (Species(v) != SPECIES_FORECAST) return;
  // Weather values 1 to 3 serve directly as form numbers: sun gives form 1, hail form 3. A value
  // outside that range, such as 0 or 4, gives form 0. Renumbering either side would break this
  // mapping.
  const u32 form = weather >= WEATHER_SUN && weather <= WEATHER_HAIL ? weather : 0;
  if (Form(v) == form) return;
  PushForm(flow, owner, form, true, MSG_SET, MSG_FORM, {owner});
}

// Always aims at form 0, whatever the weather, and sends the message without the popup flag.
void CommonForecastOff(BattleEventItem *, BtlServerFlow *flow, u8 owner) {
  BattleVren *v = Vren(flow, owner);
  if (Species(v) != SPECIES_FORECAST || Form(v) == 0) return;
  PushForm(flow, owner, 0, false, MSG_SET, MSG_FORM, {owner});
}

BOOL CheckFlowerGiftEnableVoskel(BtlServerFlow *flow, u8 owner) {
  return Species(Vren(flow, owner)) == SPECIES_FLOWER_GIFT;
}

// Checks only that the creature exists and that the form differs. The species is left to the
// callers, which all test it with CheckFlowerGiftEnableVoskel first.
void CommonFlowerGiftFormChange(BattleEventItem *, BtlServerFlow *flow, u8 owner, u32 form, BOOL popup) {
  BattleVren *v = Vren(flow, owner);
  if (!v || Form(v) == form) return;
  PushForm(flow, owner, form, popup, MSG_SET, MSG_FORM, {owner});
}

void CommonIllusionBreak(BattleEventItem *, BtlServerFlow *flow, u8 owner) {
  BattleVren *v = Vren(flow, owner);
  // Several events can ask for the break; once the disguise is no longer enabled, further requests
  // end here without a second message.
  if (!v || !IsIllusionEnabled(v)) return;
  auto *r = BattleHandler_Push<BtlEffTargetMessage>(flow, EFFCMD_ILLUSION_BREAK, owner);
  if (!r) return;
  r->target = owner;
  SetMessage(&r->message, MSG_SET, MSG_ILLUSION, {owner});
  BattleHandler_PopWork(flow, &r->header);
}

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersForecast[9] = {
    {0, HandlerForecastMemberOnField}, {0, HandlerForecastMemberOnField}, {0, HandlerForecastGetAbility},
    {0, HandlerForecastChangeAbility}, {0, HandlerForecastAbilityOff},    {0, HandlerForecastAirLock},
    {0, HandlerForecastWeather},       {0, HandlerForecastWeather},       {0, HandlerForecastWeather},
};
// Nine rows serve six handlers: a handler that answers several events is listed once for each, as
// the weather handler is three times.
QZ_ASSET(QZ_GAME_CODE, "btl_ability_form_sHandlersForecast", sHandlersForecast, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFlowerGift[11] = {
    {0, HandlerFlowerGiftMemberOnField}, {0, HandlerFlowerGiftMemberOnField}, {0, HandlerFlowerGiftGotAbility},
    {0, HandlerFlowerGiftWeather},       {0, HandlerFlowerGiftAbilityOff},    {0, HandlerFlowerGiftAirLock},
    {0, HandlerFlowerGiftWeather},       {0, HandlerFlowerGiftWeather},       {0, HandlerFlowerGiftAbilityChange},
    {0, HandlerFlowerGiftPower},         {0, HandlerFlowerGiftSpecialDefense},
};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_form_sHandlersFlowerGift", sHandlersFlowerGift, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersZenMode[3] = {
    {0, HandlerZenModeTurn}, {0, HandlerZenModeGastroAcid}, {0, HandlerZenModeGastroAcid}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_form_sHandlersZenMode", sHandlersZenMode, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTrace[1] = {{0, HandlerTraceMemberIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_form_sHandlersTrace", sHandlersTrace, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersImposter[1] = {{0, HandlerImposterMemberIn}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_form_sHandlersImposter", sHandlersImposter, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersIllusion[3] = {
    {0, HandlerIllusionDamage}, {0, HandlerIllusionGastroAcid}, {0, HandlerIllusionChangeAbility}};
QZ_ASSET(QZ_GAME_CODE, "btl_ability_form_sHandlersIllusion", sHandlersIllusion, "u32,ptr")

const BattleEventHandlerRow *HandlerForecast(u32 *word) { return List(sHandlersForecast, word); }
// Despite its name this is not an event handler but the function that registration calls to fetch
// the list. It writes 11 to word; with the upper 16 bits at 0, the set gets the default priority.
// The functions beside it work alike.
const BattleEventHandlerRow *HandlerFlowerGift(u32 *word) { return List(sHandlersFlowerGift, word); }
const BattleEventHandlerRow *HandlerZenMode(u32 *word) { return List(sHandlersZenMode, word); }
const BattleEventHandlerRow *HandlerTrace(u32 *word) { return List(sHandlersTrace, word); }
const BattleEventHandlerRow *HandlerImposter(u32 *word) { return List(sHandlersImposter, word); }
const BattleEventHandlerRow *HandlerIllusion(u32 *word) { return List(sHandlersIllusion, word); }

} // namespace QZ_NS
