// A trade with a person on map A as the script's field task: the trade's
// record makes the scene's creatures and fills the party slot first, then
// the field fades out and stops, the scene plays with the field map
// stopped, and the field comes back; the task's creatures and record go
// back to the heap. (The record and the scene are stand-ins, seen here.)
#include "f/npc_trade_task.h"

#include <string>
#include <vector>

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/screen_fade.h"

#include "field_fixture.h"

using namespace QZ_NS;

namespace f_npc_trade_task_test {
std::vector<std::string> gSeen;
}  // namespace f_npc_trade_task_test

using f_npc_trade_task_test::gSeen;

extern "C" void __real__ZN3kov30NPCTrade_FillAnimationTemplateEPNS_11FieldSystemEPNS_8NPCTradeEiPNS_22TradeAnimationTemplateEPNS_6VoskelES7_(
    FieldSystem *, NPCTrade *, s32, TradeAnimationTemplate *, Voskel *, Voskel *);
extern "C" void __wrap__ZN3kov30NPCTrade_FillAnimationTemplateEPNS_11FieldSystemEPNS_8NPCTradeEiPNS_22TradeAnimationTemplateEPNS_6VoskelES7_(
    FieldSystem *fs, NPCTrade *trade, s32 slot, TradeAnimationTemplate *scene, Voskel *given, Voskel *received) {
  gSeen.push_back("fill " + std::to_string(slot) + (given && received ? " copies" : ""));
  __real__ZN3kov30NPCTrade_FillAnimationTemplateEPNS_11FieldSystemEPNS_8NPCTradeEiPNS_22TradeAnimationTemplateEPNS_6VoskelES7_(
      fs, trade, slot, scene, given, received);
  scene->one = 1;
}
extern "C" void __real__ZN3kov20NPCTrade_ReceiveVrenEPNS_11FieldSystemEPNS_8NPCTradeEi(FieldSystem *, NPCTrade *, s32);
extern "C" void __wrap__ZN3kov20NPCTrade_ReceiveVrenEPNS_11FieldSystemEPNS_8NPCTradeEi(FieldSystem *fs, NPCTrade *trade, s32 slot) {
  gSeen.push_back("receive " + std::to_string(slot));
  __real__ZN3kov20NPCTrade_ReceiveVrenEPNS_11FieldSystemEPNS_8NPCTradeEi(fs, trade, slot);
}
extern "C" int __real__ZN3kov18TradeSequence_InitEPNS_18ApplicationManagerEPi(ApplicationManager *, int *);
extern "C" int __wrap__ZN3kov18TradeSequence_InitEPNS_18ApplicationManagerEPi(ApplicationManager *manager, int *state) {
  const auto *scene = (const TradeAnimationTemplate *)ApplicationManager_Args(manager);
  gSeen.push_back(std::string("scene") + (sFieldSystem && sFieldSystem->runningFieldMap ? " over the map" : "") +
                  (IsScreenFadeDone() ? "" : " fading") + (scene->one == 1 ? " filled" : ""));
  return __real__ZN3kov18TradeSequence_InitEPNS_18ApplicationManagerEPi(manager, state);
}

namespace f_npc_trade_task_test {

struct Caller {
  bool called;
};

BOOL CallTrade(FieldTask *task) {
  Caller *c = (Caller *)FieldTask_GetEnv(task);
  if (c->called) return TRUE;
  c->called = true;
  FieldTask_StartNPCTrade(task, nullptr, 2, HEAP_FIELD);
  return FALSE;
}

class NPCTradeTaskTest : public ftest::FieldMapTest {};

TEST_F(NPCTradeTaskTest, ThePartyIsFilledBeforeTheSceneThatPlaysWithTheMapStopped) {
  ASSERT_NO_FATAL_FAILURE(LoadSaved({(s32)fkit::kMapA, -1, (s32)(fkit::kMapACellX * 32 + 9), (s32)(fkit::kMapACellZ * 32 + 10), 3}));
  FieldSystem *saved = sFieldSystem;
  sFieldSystem = fieldSystem_;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  gSeen.clear();
  Caller c{false};
  ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, CallTrade, &c), nullptr);
  bool stopped = false;
  for (u32 f = 0; f < 600 && fieldSystem_->task; f++) {
    Frame();
    stopped |= !fieldSystem_->runningFieldMap;
  }
  sFieldSystem = saved;
  EXPECT_EQ(fieldSystem_->task, nullptr);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"fill 2 copies", "receive 2", "scene filled"}));
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  EXPECT_TRUE(IsScreenFadeDone());
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
}

}  // namespace f_npc_trade_task_test
