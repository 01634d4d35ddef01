// The in-game trade's field task on the kit's continued map A: the
// creature is received into the party slot while the overworld still
// shows, the animation plays off it on the arguments made for it, and the
// player is back on the map when the task ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/map_change_hooks.h"
#include "e/overlay_manager.h"
#include "e/voskel.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace e_npc_trade_test {
// What the trade did, in order, each with whether the overworld was there.
std::vector<std::string> sSteps;
const void *sTrade = nullptr;
s32 sSlot = -1;
const TradeAnimArgs *sAnimated = nullptr;
u32 sAnimatedKind = 0;
} // namespace e_npc_trade_test

namespace nt = e_npc_trade_test;

namespace {
std::string Step(const char *what) {
  return std::string(what) + (FieldSystem_FieldMapAppExists(sFieldSysPtr) ? " on the map" : " off the map");
}
} // namespace

extern "C" {
void __real__ZN3vaz24NPCTrade_CreateTradeAnimEPNS_11FieldSystemEPNS_15NPCTradeAppDataEiPNS_13TradeAnimArgsEPNS_4VrenES7_(
    FieldSystem *fs, NPCTradeAppData *trade, s32 slot, TradeAnimArgs *args, Vren *sent, Vren *received);
void __wrap__ZN3vaz24NPCTrade_CreateTradeAnimEPNS_11FieldSystemEPNS_15NPCTradeAppDataEiPNS_13TradeAnimArgsEPNS_4VrenES7_(
    FieldSystem *fs, NPCTradeAppData *trade, s32 slot, TradeAnimArgs *args, Vren *sent, Vren *received) {
  nt::sSteps.push_back(Step("arguments"));
  nt::sTrade = trade, nt::sSlot = slot;
  // As the trade's own code fills them.
  args->sent = Vren_GetBoxVren(sent);
  args->received = Vren_GetBoxVren(received);
  args->kind = 1;
  __real__ZN3vaz24NPCTrade_CreateTradeAnimEPNS_11FieldSystemEPNS_15NPCTradeAppDataEiPNS_13TradeAnimArgsEPNS_4VrenES7_(
      fs, trade, slot, args, sent, received);
}
void __real__ZN3vaz26NPCTrade_ReceiveVrenToSlotEPNS_11FieldSystemEPNS_15NPCTradeAppDataEi(FieldSystem *fs,
                                                                                          NPCTradeAppData *trade,
                                                                                          s32 slot);
void __wrap__ZN3vaz26NPCTrade_ReceiveVrenToSlotEPNS_11FieldSystemEPNS_15NPCTradeAppDataEi(FieldSystem *fs,
                                                                                          NPCTradeAppData *trade,
                                                                                          s32 slot) {
  nt::sSteps.push_back(Step("received"));
  __real__ZN3vaz26NPCTrade_ReceiveVrenToSlotEPNS_11FieldSystemEPNS_15NPCTradeAppDataEi(fs, trade, slot);
}
BOOL __real__ZN3vaz18TradeSequence_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state);
BOOL __wrap__ZN3vaz18TradeSequence_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state) {
  nt::sSteps.push_back(Step("animation"));
  nt::sAnimated = static_cast<const TradeAnimArgs *>(app->args);
  nt::sAnimatedKind = nt::sAnimated->kind;
  return __real__ZN3vaz18TradeSequence_MainEPNS_14OverlayManagerEPj(app, state);
}
}

namespace {

// The script command's part: the trade as a sub-task.
u8 sTradeRecord[16];
BOOL Task_TradeCaller(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  if ((*state)++) return TRUE;
  CallTask_NPCTrade(task, reinterpret_cast<NPCTradeAppData *>(sTradeRecord), 2, HEAP_FIELD);
  return FALSE;
}

using NPCTrades = etest::ContinuedOnMapA;

TEST_F(NPCTrades, TheCreatureArrivesBeforeTheAnimationWhichPlaysOffTheMap) {
  nt::sSteps.clear();
  nt::sAnimated = nullptr;
  ASSERT_NE(FieldSystem_CreateTask(fs_, Task_TradeCaller, nullptr), nullptr);
  testing::internal::CaptureStderr();
  const bool idle = UntilIdle(400);
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
  ASSERT_TRUE(idle) << "the trade never ended";
  EXPECT_EQ(nt::sSteps, (std::vector<std::string>{"arguments on the map", "received on the map", "animation off the map"}));
  EXPECT_EQ(nt::sTrade, sTradeRecord);
  EXPECT_EQ(nt::sSlot, 2);
  ASSERT_NE(nt::sAnimated, nullptr);
  EXPECT_EQ(nt::sAnimatedKind, 1u) << "the animation runs on the arguments made for it";
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
}

} // namespace
