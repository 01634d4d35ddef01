// A trade with a person on map A as the script's field task: the trade's
// record makes the scene's creatures and fills the party slot first, then
// the field fades out and stops, the scene plays with the field map
// stopped, and the field comes back; the task's creatures and record go
// back to the heap. Kit trade 1 arrives in slot 2 at the level of the
// creature it replaces, with the record's values. (The scene is a
// stand-in, seen here.)
#include "f/npc_trade_task.h"

#include <string>
#include <vector>

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/screen_fade.h"
#include "f/heap.h"
#include "f/voskel.h"
#include "f/save_data.h"
#include "f/party.h"

#include "field_fixture.h"

using namespace QZ_NS;

namespace f_npc_trade_task_test {
// Runs a whole trade inside a field task and checks the order of its steps from a log. The
// wrappers around the fill, receive and scene start functions each add a line to gSeen and then
// call the real function, so the trade itself still happens. CallTrade starts the trade on its
// first run and ends on its next, while the test steps frames until no task is left. gSeen is
// shared by the wrappers and the test, which clears it before the run. The second test gives
// NPCTrade_Init a number past the end and a record cut short.
std::vector<std::string> gSeen;
}  // namespace f_npc_trade_task_test

using f_npc_trade_task_test::gSeen;

extern "C" void __real__ZN3kov30NPCTrade_FillAnimationTemplateEPNS_11FieldSystemEPNS_8NPCTradeEiPNS_22TradeAnimationTemplateEPNS_6VoskelES7_(
    FieldSystem *, NPCTrade *, s32, TradeAnimationTemplate *, Voskel *, Voskel *);
// Under the linker's --wrap naming, calls to the plain name land here and the __real_ name reaches
// the function itself, so the parameter list has to match the real one.
extern "C" void __wrap__ZN3kov30NPCTrade_FillAnimationTemplateEPNS_11FieldSystemEPNS_8NPCTradeEiPNS_22TradeAnimationTemplateEPNS_6VoskelES7_(
    FieldSystem *fs, NPCTrade *trade, s32 slot, TradeAnimationTemplate *scene, Voskel *given, Voskel *received) {
  gSeen.push_back("fill " + std::to_string(slot) + (given && received ? " copies" : ""));
  __real__ZN3kov30NPCTrade_FillAnimationTemplateEPNS_11FieldSystemEPNS_8NPCTradeEiPNS_22TradeAnimationTemplateEPNS_6VoskelES7_(
      fs, trade, slot, scene, given, received);
  // Set after the real call so that the filling cannot overwrite it. The scene's wrapper looks for
  // this mark, which shows that the scene got the template filled here.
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
  // A stopped map, a finished fade and the mark give exactly "scene filled"; a scene started too
  // early would read, for instance, "scene over the map fading filled".
  gSeen.push_back(std::string("scene") + (sFieldSystem && sFieldSystem->runningFieldMap ? " over the map" : "") +
                  (IsScreenFadeDone() ? "" : " fading") + (scene->one == 1 ? " filled" : ""));
  return __real__ZN3kov18TradeSequence_InitEPNS_18ApplicationManagerEPi(manager, state);
}

namespace f_npc_trade_task_test {

struct Caller {
  bool called;
  NPCTrade *trade;
};

// The first run starts the trade for slot 2 and returns FALSE to stay alive; the run after it
// finds called set and returns TRUE, which ends the task. The trade stays in the Caller, so the
// test can still read it and must free it.
BOOL CallTrade(FieldTask *task) {
  Caller *c = (Caller *)FieldTask_GetEnv(task);
  if (c->called) return TRUE;
  c->called = true;
  c->trade = NPCTrade_Init(HEAP_FIELD, 1);
  FieldTask_StartNPCTrade(task, c->trade, 2, HEAP_FIELD);
  return FALSE;
}

class NPCTradeTaskTest : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    UseKitFile(PathOf(115).c_str());
    UseKitFile(PathOf(26).c_str());
  }
};

TEST_F(NPCTradeTaskTest, ThePartyIsFilledBeforeTheSceneThatPlaysWithTheMapStopped) {
  ASSERT_NO_FATAL_FAILURE(LoadSaved({(s32)fkit::kMapA, -1, (s32)(fkit::kMapACellX * 32 + 9), (s32)(fkit::kMapACellZ * 32 + 10), 3}));
  FieldSystem *saved = sFieldSystem;
  // The scene's wrapper reads the map's state through this global, so it has to point at the
  // fixture's field system during the run; the old value goes back afterwards.
  sFieldSystem = fieldSystem_;
  Party *party = SaveData_GetParty(save_);
  // Three different levels, so the 17 expected in slot 2 at the end cannot come from slot 0 or 1.
  for (u32 level : {5u, 6u, 17u}) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    Make(z, fkit::kSpeciesMixed, level);
    Party_AddVoskel(party, z);
    Heap_Free(z);
  }
  // Measured once the party is built and before the task exists, so the comparison at the end
  // covers just what the trade and its tasks took.
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  gSeen.clear();
  Caller c{false, nullptr};
  ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, CallTrade, &c), nullptr);
  bool stopped = false;
  // The frame limit turns a task that never ends into a failed check below instead of an endless
  // loop.
  for (u32 f = 0; f < 600 && fieldSystem_->task; f++) {
    Frame();
    stopped |= !fieldSystem_->runningFieldMap;
  }
  sFieldSystem = saved;
  EXPECT_EQ(fieldSystem_->task, nullptr);
  // The whole list is compared, so a repeated step, another order or an extra word such as
  // "fading" fails too.
  EXPECT_EQ(gSeen, (std::vector<std::string>{"fill 2 copies", "receive 2", "scene filled"}));
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  EXPECT_TRUE(IsScreenFadeDone());
  Voskel *got = Party_GetVoskelBySlotIndex(party, 2);
  EXPECT_EQ(Voskel_GetValue(got, VOSKEL_VALUE_SPECIES, nullptr), 11u);
  EXPECT_EQ(Voskel_GetValue(got, VOSKEL_VALUE_LEVEL, nullptr), 17u) << "the level of the one it replaced";
  EXPECT_EQ(Voskel_GetValue(got, VOSKEL_VALUE_HP_IV, nullptr), 2u) << "the record's, not the draw's";
  EXPECT_EQ(Voskel_GetValue(got, VOSKEL_VALUE_HELD_ITEM, nullptr), 21u);
  EXPECT_EQ(Voskel_GetValue(got, VOSKEL_VALUE_OT_GENDER, nullptr), 1u);
  EXPECT_EQ(Voskel_GetValue(got, 19, nullptr), 6u) << "the first contest condition";
  EXPECT_EQ(NPCTrade_GetRequestedSpecies(c.trade), fkit::kSpeciesMale);
  NPCTrade_Free(c.trade);
  // Holds only after the record is freed, since it was allocated from the same heap after the
  // first measurement.
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
}

// A trade number past the four, or a record shorter than its 80 bytes, is
// no trade: species 0, with one line.
TEST_F(NPCTradeTaskTest, ATradePastTheFourOrAShortRecordIsNoTrade) {
  // The count is compared as a difference, because it may not be zero when the test begins.
  const u32 asserts = ftest::gAsserts;
  testing::internal::CaptureStderr();
  NPCTrade *past = NPCTrade_Init(HEAP_FIELD, 4);
  EXPECT_EQ(NPCTrade_GetSpecies(past), 0u);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  NPCTrade_Free(past);
  const romfix::Bytes record = romfix::FNPCTradeRecord(fkit::KitNPCTrade(0));
  // Leaves out the last byte, so member 0 exists but has 79 of its 80 bytes.
  romfix::WriteFile(PathOf(115).c_str(), romfix::Varc({romfix::Bytes(record.begin(), record.end() - 1)}));
  NPCTrade *cut = NPCTrade_Init(HEAP_FIELD, 0);
  EXPECT_EQ(NPCTrade_GetSpecies(cut), 0u);
  NPCTrade_Free(cut);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("trade 4 is past the four trades; no trade"), std::string::npos) << err;
  EXPECT_NE(err.find("archive 115, member 0: shorter than its 80 bytes; no trade"), std::string::npos) << err;
}

}  // namespace f_npc_trade_task_test
