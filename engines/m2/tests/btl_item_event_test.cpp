// Item handler registration: a holder's row and its factor after every other
// kind, removal that spares an item attached for one use, the single use
// itself, rotation, the HP threshold with its early-pinch ability, and the
// shared triggers asking for the item's use up to its consumption.
#include <algorithm>
#include <vector>

#include "btl_flow_fixture.h"
#include "btl_server_support.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_svflow_services.h"

namespace btl_item_event_test {

using namespace QZ_NS;

enum : u32 {
  EV_A = 60,
  SC_USE_HELD_ITEM = 66,
  ITEM_QUARTER = 453,  // the kit's: held-effect value 4, used up after use
  ITEM_HALF = 455,     // the kit's: held-effect value 2, kept; rows 53 and 55 share one list
  ROW_QUARTER = 53,
  ROW_HALF = 55,
  ABILITY_EARLY_PINCH = 82,
};

// Who answered, in order: the item and its holder; and who was asked to
// use up its item.
struct Call {
  u32 event;
  u16 item;
  u8 holder;
  bool operator==(const Call &) const = default;
};
std::vector<Call> gCalls;

void Record(BattleEventItem *item, BtlServerFlow *, u8 holder, s32 *) {
  gCalls.push_back({EV_A, BattleEventItem_GetSubID(item), holder});
}
// The reaction check asks for the use when the holder is at its item's
// threshold, for a re-check or HP loss only.
void React(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  gCalls.push_back({EVENT_CHECK_ITEM_REACTION, BattleEventItem_GetSubID(item), holder});
  CommonDamageReactCheck(item, flow, holder, (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE), TRUE);
}
// The item's own use: a heal of its holder.
void Use(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) {
  if (BattleEventVar_GetValue(VAR_VREN_ID) != holder) return;
  gCalls.push_back({EVENT_EQUIP_ITEM, BattleEventItem_GetSubID(item), holder});
  auto *heal = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, holder);
  heal->amount = 10;
  heal->target = holder;
  BattleHandler_PopWork(flow, &heal->header);
}
// The plain test, no holder check.
void ReactPlain(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *) { CommonDamageReact(item, flow, holder); }
// A single use's own handler: a heal of whoever holds it for the moment.
void UseTemp(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  gCalls.push_back({EVENT_USE_TEMP_ITEM, BattleEventItem_GetSubID(item), holder});
  if (work[ITEM_WORK_TEMPORARY]) Use(item, flow, holder, work);
}

const BattleEventHandlerRow kList[] = {
    {EV_A, Record}, {EVENT_CHECK_ITEM_REACTION, React}, {EVENT_EQUIP_ITEM, Use}, {EVENT_USE_TEMP_ITEM, UseTemp}};
const BattleEventHandlerRow *List(u32 *count) {
  *count = 4;
  return kList;
}
const BattleEventHandlerRow kPlain[] = {{EV_A, ReactPlain}, {EVENT_EQUIP_ITEM, Use}};
const BattleEventHandlerRow *PlainList(u32 *count) {
  *count = 2;
  return kPlain;
}

class ItemEvents : public m2test::BattleFlowCase {
 protected:
  void SetUp() override {
    BattleFlowCase::SetUp();
    BattleEvent_Init();
    InitState(&flow_->handlerState);
    BtlServerFlow_SetFrame(flow_.get(), 0, TRUE);
    gCalls.clear();
    u32 size = 0;
    table_ = (ItemEventAddRow *)PORT_AssetTestFind("KXCO", "btl_item_event_sItemEventAddTable", &size);
    ASSERT_NE(table_, nullptr);
    ASSERT_EQ(size, sizeof(ItemEventAddRow) * BTL_ITEM_EVENT_ROWS);
    table_[ROW_QUARTER].add = List;
    table_[ROW_HALF].add = List;
  }
  void TearDown() override {
    BattleEvent_Init();
    BattleFlowCase::TearDown();
  }
  // A creature at `pos` with maximum HP `max`, `hp` left, raw speed `speed`,
  // holding `item`.
  BattleVren *Holder(u8 id, u32 pos, u32 max, u32 hp, u32 speed, u16 item) {
    BattleVren *v = Add(id, pos, 1, 20, {max, 20, 20, 20, 20, speed}, hp);
    SetItem(v, item);
    return v;
  }
  // The event for nobody in particular.
  std::vector<Call> Raise(u32 event) {
    gCalls.clear();
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_VREN_ID, BTL_VREN_NONE);
    BattleEvent_CallHandlers(flow_.get(), event);
    BattleEventVar_Pop();
    return gCalls;
  }
  std::vector<Call> Reaction(BattleVren *v, u32 cause) {
    gCalls.clear();
    ServerControl_CheckItemReaction(flow_.get(), v, cause);
    return gCalls;
  }
  ItemEventAddRow *table_ = nullptr;
};

TEST_F(ItemEvents, AHeldItemAnswersAfterEveryOtherKindFasterHolderFirst) {
  BattleVren *slow = Holder(0, 0, 100, 100, 50, ITEM_QUARTER);
  BattleVren *fast = Holder(12, 1, 100, 100, 60, ITEM_HALF);
  BattleEventItem *a = ItemEvent_AddItem(slow);
  BattleEventItem *b = ItemEvent_AddItem(fast);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->factor, (s32)EVENT_FACTOR_ITEM);
  EXPECT_EQ(a->orderKey, (s32)(1u << 24 | 50)) << "class 6, raw speed 50";
  for (u32 w = 0; w < BTL_EVENT_WORK_WORDS; w++) EXPECT_EQ(a->work[w], 0);
  const BattleEventHandlerRow rows[] = {{EV_A, Record}};
  BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 7, 5, 0, 0, rows, 1);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{EV_A, 7, 0}, {EV_A, ITEM_HALF, 12}, {EV_A, ITEM_QUARTER, 0}}));
  // One list, each item its own parameters.
  EXPECT_EQ(CommonGetItemParam(a, ITEM_PARAM_HELD_VALUE), 4);
  EXPECT_EQ(CommonGetItemParam(b, ITEM_PARAM_HELD_VALUE), 2);

  // Nothing held, an item no row holds, a row still empty: no factor.
  struct Case {
    u16 item;
    const char *what;
  } none[] = {{0, "nothing held"}, {150, "no row"}, {400, "its family is still empty"}};
  // The table's empty list, as a row whose family has no handlers holds it.
  const ItemEventAddFunc row0 = table_[0].add;
  table_[0].add = [](u32 *count) -> const BattleEventHandlerRow * {
    *count = 0;
    return nullptr;
  };
  for (const Case &c : none) {
    BattleVren *v = Holder(1, 6, 100, 100, 50, c.item);
    EXPECT_EQ(ItemEvent_AddItem(v), nullptr) << c.what;
    EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ITEM, 1), nullptr) << c.what;
  }
  table_[0].add = row0;
  table_[BTL_ITEM_EVENT_ROWS - 1].add = List;
  EXPECT_EQ(ItemEvent_AddItemCore(slow, 0), nullptr) << "item 0 never matches, not even the last row";
  table_[BTL_ITEM_EVENT_ROWS - 1].add = nullptr;
}

TEST_F(ItemEvents, RemovalSparesAnItemAttachedForOneUse) {
  BattleVren *v = Holder(0, 0, 100, 100, 50, ITEM_QUARTER);
  BattleVren *foe = Holder(12, 1, 100, 100, 60, ITEM_QUARTER);
  ItemEvent_AddItem(v);
  ItemEvent_AddItem(foe);
  EXPECT_EQ(ItemEvent_TempAdd(v, 0), nullptr);
  EXPECT_EQ(ItemEvent_TempAdd(v, 0x10000), nullptr) << "only the low 16 bits name the item";
  EXPECT_EQ(ItemEvent_TempAdd(v, 150), nullptr);
  BattleEventItem *temp = ItemEvent_TempAdd(v, ITEM_HALF);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->work[ITEM_WORK_TEMPORARY], 1);

  // Only the attached one hears the single use; every handler of it is live.
  EXPECT_EQ(Raise(EVENT_USE_TEMP_ITEM), (std::vector<Call>{{EVENT_USE_TEMP_ITEM, ITEM_HALF, 0}}));
  ItemEvent_RemoveItem(v);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{EV_A, ITEM_QUARTER, 12}, {EV_A, ITEM_HALF, 0}}));
  ItemEvent_TempRemove(temp);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{EV_A, ITEM_QUARTER, 12}}));
}

TEST_F(ItemEvents, AForcedUseHealsThroughTheAttachedItemAndLeavesNothingBehind) {
  Holder(0, 0, 100, 100, 50, 0);
  BattleVren *target = Holder(12, 1, 100, 40, 60, ITEM_QUARTER);
  ItemEvent_AddItem(target);
  auto *r = BattleHandler_Push<BtlEffForceUseItem>(flow_.get(), EFFCMD_FORCE_USE_ITEM, 0);
  r->target = 12;
  r->item = ITEM_HALF;
  BattleHandler_PopWork(flow_.get(), &r->header);
  EXPECT_EQ(gCalls, (std::vector<Call>{{EVENT_USE_TEMP_ITEM, ITEM_HALF, 12}, {EVENT_EQUIP_ITEM, ITEM_HALF, 12}}));
  EXPECT_EQ(HP(target), 50u);
  std::vector<u32> ids;
  for (const m2test::ServerCmd &c : m2test::DecodeServerCmds(queue_->buffer, queue_->length)) ids.push_back(c.cmd);
  EXPECT_NE(std::find(ids.begin(), ids.end(), SC_USE_HELD_ITEM), ids.end());
  // The held item stays; the attached one went.
  EXPECT_EQ(GetBattleVrenHeldItem(target), ITEM_QUARTER);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{EV_A, ITEM_QUARTER, 12}}));
}

TEST_F(ItemEvents, ARotatedOutItemSleepsAndOneGivenAtTheBackRegistersAtWake) {
  BattleVren *v = Holder(0, 0, 100, 100, 50, ITEM_QUARTER);
  BattleEventItem *item = ItemEvent_AddItem(v);
  ItemEvent_ItemRotationSleep(v);
  EXPECT_TRUE(Raise(EV_A).empty());
  ItemEvent_ItemRotationWake(v);
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ITEM, 0), item);
  EXPECT_EQ(BattleEvent_GetNextItem(item), nullptr) << "woken, not registered again";

  BattleVren *back = Holder(2, 6, 100, 100, 50, ITEM_HALF);
  ItemEvent_ItemRotationWake(back);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{EV_A, ITEM_QUARTER, 0}, {EV_A, ITEM_HALF, 2}}));
}

TEST_F(ItemEvents, TheHPThresholdHalvesItsDivisorForTheEarlyPinchAbility) {
  struct Case {
    u32 max, hp, divisor, ability;
    bool suppressed, holds;
  } cases[] = {
      {100, 25, 4, 0, false, true},   {100, 26, 4, 0, false, false},
      {100, 50, 4, 82, false, true},  {100, 51, 4, 82, false, false},  // a quarter becomes a half
      {100, 50, 2, 82, false, true},  {100, 26, 4, 82, true, false},   // a half stays; suppressed: a quarter
      {100, 100, 3, 82, false, true},                                  // a third becomes a whole
      {100, 100, 0, 0, false, true},                                   // 0 counts as 1
      {100, 0, 4, 0, false, true},                                     // fainted: the use refuses it
      {1, 1, 1, 0, false, false},     {1, 0, 4, 0, false, false},      // maximum HP 1 never
      {2, 1, 2, 0, false, true},
  };
  for (const Case &c : cases) {
    Fresh();
    BattleVren *v = Holder(0, 0, c.max, c.hp, 50, ITEM_QUARTER);
    ChangeAbility(v, c.ability);
    if (c.suppressed) SetMoveCondition(v, COND_ABILITY_SUPPRESSED, MakeConditionPermanent());
    EXPECT_EQ(CommonDamageReactCheckCore(flow_.get(), 0, c.divisor), c.holds)
        << c.hp << "/" << c.max << " divisor " << c.divisor << " ability " << c.ability;
  }
  EXPECT_FALSE(CommonDamageReactCheckCore(flow_.get(), 5, 4)) << "nobody with that id";
}

TEST_F(ItemEvents, AReactionAtTheThresholdUsesTheItemInsideTheRequest) {
  // The kit's quarter item is used up, its half item kept.
  struct Case {
    u16 item;
    u32 hp, cause;
    bool used;
    const char *what;
  } cases[] = {
      {ITEM_QUARTER, 25, 1, true, "HP loss at a quarter"},
      {ITEM_QUARTER, 25, 0, true, "a re-check"},
      {ITEM_QUARTER, 25, 3, false, "a condition added"},
      {ITEM_QUARTER, 26, 1, false, "above its threshold"},
      {ITEM_HALF, 50, 1, true, "the shared list at its own half"},
  };
  for (const Case &c : cases) {
    Fresh();
    BattleEvent_Init();
    BattleVren *v = Holder(0, 0, 100, c.hp, 50, c.item);
    BattleVren *foe = Holder(12, 1, 100, 10, 60, ITEM_QUARTER);
    ItemEvent_AddItem(v);
    ItemEvent_AddItem(foe);
    std::vector<Call> want{{EVENT_CHECK_ITEM_REACTION, ITEM_QUARTER, 12}, {EVENT_CHECK_ITEM_REACTION, c.item, 0}};
    if (c.used) want.push_back({EVENT_EQUIP_ITEM, c.item, 0});
    EXPECT_EQ(Reaction(v, c.cause), want) << c.what << ": the foe's check is not its holder's";
    EXPECT_EQ(HP(v), c.used ? c.hp + 10 : c.hp) << c.what;
    EXPECT_EQ(HP(foe), 10u) << c.what;
    const bool usedUp = c.used && c.item == ITEM_QUARTER;
    EXPECT_EQ(GetBattleVrenHeldItem(v), usedUp ? 0 : c.item) << c.what;
    EXPECT_EQ(GetConsumedItem(v), usedUp ? c.item : 0) << c.what;
    EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ITEM, 0) == nullptr, usedUp) << c.what;
  }
}

TEST_F(ItemEvents, ThePlainReactionReadsItsDivisorFromTheItemWithoutAHolderCheck) {
  table_[ROW_HALF].add = PlainList;
  BattleVren *v = Holder(0, 0, 100, 50, 50, ITEM_HALF);
  BattleVren *other = Holder(12, 1, 100, 51, 60, ITEM_HALF);
  ItemEvent_AddItem(v);
  ItemEvent_AddItem(other);
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, 12);  // for someone else: still asked
  BattleEvent_CallHandlers(flow_.get(), EV_A);
  BattleEventVar_Pop();
  EXPECT_EQ(gCalls, (std::vector<Call>{{EVENT_EQUIP_ITEM, ITEM_HALF, 0}})) << "half HP holds, 51 of 100 does not";
  EXPECT_EQ(HP(v), 60u);
}

TEST_F(ItemEvents, TheItemRollIsTheBattleDrawBelowThePercent) {
  std::vector<u32> draws;
  for (int i = 0; i < 40; i++) draws.push_back(TwinDraw(100));
  for (u32 d : draws) EXPECT_EQ(ItemEvent_RollEffectChance(flow_.get(), 30), d < 30);
}

} // namespace btl_item_event_test
