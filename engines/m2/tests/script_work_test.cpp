// A script run's work values, script id resolution over the kit's global
// rows, the zone set-up lists and the sub-event marks.
#include <vector>

#include "m2_test.h"
#include "m2/backup.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_supervisor.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Fixture with game data hung on an otherwise zeroed GameSystem. The calls under test get their
// save values, flags and zone data through sys_.gameData, so it has to be set before a work or
// event is made.
class ScriptWorkTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    sys_.gameData = gd_;
  }
  // Undoes SetUp in reverse: the game data goes before the save control, and the base class comes
  // last.
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
  GameSystem sys_{};
};

// The rows sit on both sides of each boundary between the id ranges. 0x41AE is the last id whose
// write is kept in the save and 0x41AF the first scratch one; 0x8063 and 0x8064 split the locals
// in the same way.
TEST_F(ScriptWorkTest, WorkIdsNameSaveValuesLocalsScratchOrNothing) {
  ScriptWork *w = ScriptWork_Create(0, &sys_, nullptr, 5, 0);
  struct Case {
    u16 id;
    bool stored;  // a write is kept and read back
    bool named;   // the id names a variable at all
  } cases[] = {{0x0001, false, false}, {0x3FFF, false, false}, {0x4000, true, true}, {0x41AE, true, true},
               {0x41AF, false, true},  {0x7FFF, false, true},  {0x8000, true, true}, {0x8063, true, true},
               {0x8064, false, true},  {0xBFFF, false, true},  {0xC000, false, false}, {0xFFFF, false, false}};
  for (const Case &c : cases) {
    // The set call answers whether the id names a variable, not whether the value was kept: 0x41AF
    // answers TRUE and then reads back 0, while 0x0001 answers FALSE and reads back as 1.
    EXPECT_EQ(ScriptWork_SetWkValue(w, c.id, 0x1234), c.named) << std::hex << c.id;
    u16 v = ScriptWork_ResolveHybridValue(w, c.id);
    // Ids naming nothing are literals; scratch reads 0.
    EXPECT_EQ(v, c.stored ? 0x1234 : c.named ? 0 : c.id) << std::hex << c.id;
  }
  // The values written in the loop are still in place. Reading them by the other route shows that
  // 0x4000 lives in the save's event work itself and 0x8063 in the run's local block.
  EXPECT_EQ(*EventWork_GetWkPtr(GameData_GetEventWork(gd_), 0x4000), 0x1234);
  EXPECT_EQ(*ScriptWork_GetLocalWork(w, 0x8063), 0x1234);
  ScriptWork_Free(w);
}

// The ids are picked around the limits: flag 99 is cleared and flag 100 kept, work 0x401E is
// cleared and 0x401F kept. Each starts non-zero so that a clear can be told from no change.
TEST_F(ScriptWorkTest, TheZonesOwnEventStateIsCleared) {
  EventWork *ev = GameData_GetEventWork(gd_);
  for (u32 f : {1u, 99u, 100u}) EventWork_FlagSet(ev, f);
  for (u16 id : {0x4000, 0x401E, 0x401F}) *EventWork_GetWkPtr(ev, id) = 5;
  FieldScript_ResetMapLocalEvents(gd_);
  EXPECT_FALSE(EventWork_FlagGet(ev, 1));
  EXPECT_FALSE(EventWork_FlagGet(ev, 99));
  EXPECT_TRUE(EventWork_FlagGet(ev, 100));
  EXPECT_EQ(*EventWork_GetWkPtr(ev, 0x4000), 0);
  EXPECT_EQ(*EventWork_GetWkPtr(ev, 0x401E), 0);
  EXPECT_EQ(*EventWork_GetWkPtr(ev, 0x401F), 5);
}

TEST_F(ScriptWorkTest, ParamsAndTheCopiedLocalBlock) {
  ScriptWork *w = ScriptWork_Create(0, &sys_, nullptr, 5, 0);
  // The four parameters land in 0x8000 to 0x8003, so the last one, 4, is read back at 0x8003.
  ScriptWork_SetParams(w, 1, 2, 3, 4);
  EXPECT_EQ(ScriptWork_ResolveHybridValue(w, 0x8003), 4);
  ScriptWork_SetWkValue(w, 0x8000, 9);
  ScriptWork_SetWkValue(w, 0x8020, 7);
  ScriptWork_SetWkValue(w, 0x805E, 8);
  ScriptWork_SetWkValue(w, 0x805F, 6);
  u16 *copy = ScriptWork_CreateVarCopy(w, 0);
  // Zeroing the ids after the copy is taken means that a value seen later can have come from the
  // restore alone.
  for (u16 id : {0x8000, 0x8020, 0x805E, 0x805F}) ScriptWork_SetWkValue(w, id, 0);
  ScriptWork_RestoreVarCopy(w, copy);
  // 0x8020-0x805E come back; 0x8000 is shared and 0x805F outside the block.
  EXPECT_EQ(ScriptWork_ResolveHybridValue(w, 0x8000), 0);
  EXPECT_EQ(ScriptWork_ResolveHybridValue(w, 0x8020), 7);
  EXPECT_EQ(ScriptWork_ResolveHybridValue(w, 0x805E), 8);
  EXPECT_EQ(ScriptWork_ResolveHybridValue(w, 0x805F), 0);
  ScriptWork_Free(w);
}

TEST_F(ScriptWorkTest, ReducedRunsHaveNoTextsAndLevelZeroClearsTheMarks) {
  FieldScriptSubEvent_Register(1);
  // The last argument is the level. The level 2 run comes first because it must leave the mark of
  // kind 1 standing; creating the level 0 run afterwards clears it.
  ScriptWork *r = ScriptWork_Create(0, &sys_, nullptr, 5, 2);
  EXPECT_EQ(ScriptWork_GetWordSet(r), nullptr);
  EXPECT_EQ(ScriptWork_GetMainStrBuf(r), nullptr);
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(1));
  ScriptWork *w = ScriptWork_Create(0, &sys_, nullptr, 5, 0);
  EXPECT_NE(ScriptWork_GetWordSet(w), nullptr);
  EXPECT_NE(ScriptWork_GetAltStrBuf(w), nullptr);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(1));
  *ScriptWork_GetUserHeapPtr(w) = QJL_HeapAlloc(0, 16, FALSE);
  // The pointer call gives the address of the work's own slot, so the block stored there belongs
  // to the run. Freeing it also sets the slot back to null.
  ScriptWork_FreeUserHeap(w);
  EXPECT_EQ(ScriptWork_GetUserHeap(w), nullptr);
  ScriptWork_Free(w);
  ScriptWork_Free(r);
}

TEST_F(ScriptWorkTest, EnvironmentsShareTheRunsSubWork) {
  ScriptWork *w = ScriptWork_Create(0, &sys_, nullptr, 5, 0);
  FieldScriptEnvInit init{10, 5, 0, 0, w};
  FieldScriptEnv *a = CreateFieldScriptEnv(&init, 0);
  FieldScriptEnv *b = CreateFieldScriptEnv(&init, 0);
  // Both environments point at the sub-work inside w instead of holding their own, so a change
  // made through one is seen through the other.
  EXPECT_EQ(a->subwork, ScriptWork_GetSubwork(w));
  EXPECT_EQ(a->subwork, b->subwork);
  EXPECT_EQ(a->subwork->actorMsgWinPosActual, 7);
  EXPECT_EQ(FieldScriptEnv_GetGameData(a), gd_);
  EXPECT_EQ(GetScriptEnvZoneID(a), 10);
  // The wait counter at 3 answers 0 three times, then 1.
  FieldScriptEnv_SetWaitCounter(a, 3);
  std::vector<BOOL> polls;
  // The counter was set through a and is polled through b, which works because it lies in the
  // shared sub-work. Once it has run out, further polls keep answering 1.
  for (int i = 0; i < 5; i++) polls.push_back(FieldScriptEnv_UpdateWaitCounter(b));
  EXPECT_EQ(polls, (std::vector<BOOL>{0, 0, 0, 1, 1}));
  // Locals saved around a sub-script come back.
  ScriptWork_SetWkValue(w, 0x8020, 3);
  // 0x8020 is the first id of the block that is copied, so the 4 written after the save is
  // replaced by the saved 3.
  FieldScriptEnv_Save(a);
  ScriptWork_SetWkValue(w, 0x8020, 4);
  FieldScriptEnv_Restore(a);
  EXPECT_EQ(ScriptWork_ResolveHybridValue(w, 0x8020), 3);
  // The environments go before the work, since their subwork pointers lead into it.
  FreeFieldScriptEnv(a);
  FreeFieldScriptEnv(b);
  ScriptWork_Free(w);
}

TEST_F(ScriptWorkTest, SubEventMarksPastKind13AreIgnored) {
  // The marks are global and belong to no run, so what an earlier test registered has to be
  // cleared first.
  FieldScriptSubEvent_ResetAll();
  for (u32 k : {0u, 10u, 13u, 14u, 31u, 40u}) FieldScriptSubEvent_Register(k);
  std::vector<u32> open;
  for (u32 k = 0; k < 40; k++)
    if (FieldScriptSubEvent_IsRegistered(k)) open.push_back(k);
  EXPECT_EQ(open, (std::vector<u32>{0, 10, 13}));
  FieldScriptSubEvent_Unregister(10);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(10));
  FieldScriptSubEvent_ResetAll();
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(0));
}

// An id from a global row gets its index by subtracting the row's first id: 2999 - 2000 = 999, and
// 9601 gives 1. Ids 1 to 1999 belong to the zone's own file and count from 1, so 1999 gives 1998.
// Id 0 takes the default file.
TEST_F(ScriptWorkTest, IdsResolveThroughTheGlobalRowsTheZoneOrTheDefault) {
  const u32 zone = 10;
  struct Case {
    u32 id;
    ScriptFileRef want;
  } cases[] = {
      {2000, {0, 1234, 2, 200}},
      {2999, {999, 1234, 2, 200}},
      {3000, {0, 1235, 3, 300}},
      {9601, {1, 1240, 3, 400}},
      {1, {0, ZoneData_GetScriptDatID(zone), 3, ZoneData_GetTextDatID(zone)}},
      {1999, {1998, ZoneData_GetScriptDatID(zone), 3, ZoneData_GetTextDatID(zone)}},
      {0, {0, 1230, 3, 208}},
  };
  for (const Case &c : cases) {
    ScriptFileRef r = FieldScript_ResolveSCRID(zone, c.id);
    EXPECT_EQ(r.index, c.want.index) << c.id;
    EXPECT_EQ(r.scriptFile, c.want.scriptFile) << c.id;
    EXPECT_EQ(r.msgArc, c.want.msgArc) << c.id;
    EXPECT_EQ(r.msgFile, c.want.msgFile) << c.id;
  }
  // Passing this check is not the same as resolving: 2000 resolves to a file above but is refused
  // here. The first element spells out its type so that the braced ones after it can convert to
  // it.
  for (auto [id, ok] : {std::pair{0u, true}, {1999u, true}, {2000u, false}, {10913u, true}, {10914u, false}})
    EXPECT_EQ(FieldScript_CheckSCRID(id), ok) << id;
}

// Halts and yields, so VM_Run still answers 1 for the call in which the command ran.
u32 Halts(VM *vm, FieldScriptEnv *) {
  VM_Halt(vm);
  return 1;
}

// An entry's offset counts from the byte after the entry: entry 1 sits at byte 4 and holds 2, so
// it starts at 8 + 2 = 10. With size 10 that target is the end of the data and is refused. Entry 2
// would be read from byte 8 and lead to 12, also the end. Index 0x40000001 times 4 wraps to 4 in
// 32 bits and would pass for entry 1. Size 3 is too short to hold even one offset.
TEST_F(ScriptWorkTest, EntriesLoadOnlyInsideTheirFile) {
  static const VMCmdFunc base[1] = {Halts};
  VMInitParam init{256, 64, base, 1, nullptr, 0, 1000};
  VM *vm = VM_Create(0, &init);
  // Two entries: 0 at byte 8 (offset 4 from byte 4), 1 at byte 10.
  u8 file[12] = {4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    u32 index, size;
    s32 at;  // where the machine starts, -1 for not loaded
  } cases[] = {{0, 12, 8}, {1, 12, 10}, {1, 10, -1}, {2, 12, -1}, {0x40000001, 12, -1}, {0, 3, -1}};
  // One machine serves every row, so a load also has to bring a machine that halted in the row
  // before back to running.
  for (const Case &c : cases) {
    BOOL ok = FieldScript_LoadEntry(vm, file, c.size, c.index, 77);
    EXPECT_EQ(ok, c.at >= 0) << c.index << " " << c.size;
    if (c.at >= 0) {
      EXPECT_EQ(vm->pc, file + c.at);
    }
    // After a refused load the machine has nothing to run and answers 0 at once.
    EXPECT_EQ(VM_Run(vm), c.at >= 0) << c.index;
  }
  // The offset becomes 255, so the target is 8 + 255 = 263 in a file of 12 bytes.
  file[4] = 0xFF;  // entry 1's target past the end
  EXPECT_FALSE(FieldScript_LoadEntry(vm, file, 12, 1, 77));
  VM_Free(vm);
}

TEST_F(ScriptWorkTest, MachinesAreBuiltAtTheirEntryOrNotLoaded) {
  // File 1234 of archive 56 (ids 2000-2999): entries at bytes 8 and 10,
  // each a command allowed at every level, then the data's end.
  std::vector<romfix::Bytes> members(1235);
  members[1234] = {4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  // Archive 56 is looked up by its digits, one directory level each: 0, 5, then the file 6.
  std::filesystem::create_directories("a/0/5");
  ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
  ScriptWork *w = ScriptWork_Create(0, &sys_, nullptr, 2001, 0);
  struct Case {
    u32 id;
    s32 at;  // -1: not loaded
  } cases[] = {{2000, 8}, {2001, 10}, {2002, -1}, {2999, -1}};
  for (const Case &c : cases) {
    // A machine comes back even when its script could not be loaded. It is then already stopped,
    // but has its environment and script id and must still be freed. Id 2002 is entry 2, whose
    // target is the end of the data.
    VM *vm = FieldScript_CreateVM(0, w, 10, c.id, 0);
    if (c.at >= 0) {
      EXPECT_EQ(vm->pc, (const u8 *)vm->scriptData + c.at) << c.id;
      EXPECT_EQ(vm->verifier, FieldScript_OpcodeGuard);
    } else {
      EXPECT_EQ(vm->state, VM_STATE_STOPPED) << c.id;
    }
    EXPECT_EQ(vm->env->scriptId, c.id);
    EXPECT_FALSE(VM_Run(vm)) << c.id;  // each runs off its data in the first call
    FieldScript_FreeVM(vm);
  }
  // A synchronous run ends within the call, with or without a work.
  QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x10000);
  FieldScript_Run(&sys_, w, 2000, 1);
  FieldScript_Run(&sys_, nullptr, 2001, 2);
  ScriptWork_Free(w);
}

TEST_F(ScriptWorkTest, ZoneSetUpCallsRunTheirKindsRecords) {
  QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x10000);
  // The entity file: its set-up list at byte 8, after the empty counts.
  std::vector<u8> file = {4, 0, 0, 0, 0, 0, 0, 0};
  // Records of three u16, low byte first: a kind, a script id and a zero. Kind 0 ends the list.
  for (u16 v : {2, 2000, 0, 4, 2001, 0, 2, 2001, 0, 0, 0, 0}) {
    file.push_back((u8)v);
    file.push_back((u8)(v >> 8));
  }
  EventData *ed = GameData_GetEventData(gd_);
  ASSERT_TRUE(EventData_SetEntityFile(ed, file.data(), (u32)file.size()));
  EventWork_FlagSet(GameData_GetEventWork(gd_), 5);
  EXPECT_TRUE(FieldScript_CallOnZoneInit(&sys_));
  // Flag 5 is among the zone's own flags, which the zone init call clears as well as running its
  // records.
  EXPECT_FALSE(EventWork_FlagGet(GameData_GetEventWork(gd_), 5));
  EXPECT_FALSE(FieldScript_CallOnZoneNewLoad(&sys_));
  EXPECT_TRUE(FieldScript_CallOnZoneReload(&sys_));
  EXPECT_EQ(FieldScript_CheckSceneChangeEvent(&sys_), nullptr);  // the list has no scene-change record
}

// Callback for the post event; TRUE tells the caller that the event is over.
BOOL EndAtOnce(GameEvent *, int *, void *) { return TRUE; }

TEST_F(ScriptWorkTest, TheScriptEventEndsOrTurnsIntoItsPostEventWhenItsMachinesStop) {
  QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x10000);
  // Counted before the event exists, so equality at the end means that nothing it took from the
  // script heap is left.
  u16 blocks = QJL_HeapGetAllocationCount(SCRIPT_HEAP);
  GameEvent *ev = EventScriptCall_Create(&sys_, 2000, nullptr);
  ScriptWork *w = EventScriptCall_GetWork(ev);
  EXPECT_TRUE(FieldScript_VMExists(w, 0));
  EXPECT_FALSE(FieldScript_VMExists(w, 3));
  // Two more machines fill the slots; a fourth is refused.
  EXPECT_EQ(ScriptWork_AddVM(w, 10, 2000), 1u);
  EXPECT_EQ(ScriptWork_AddVM(w, 10, 2000), 2u);
  // The answer is the slot taken, and 3 stands for refused because the slots are 0 to 2.
  EXPECT_EQ(ScriptWork_AddVM(w, 10, 2000), 3u);
  // Archive 56 is not there: every machine stops in the first frame.
  EXPECT_TRUE(GameEvent_RunCallback(ev));
  GameEvent_Free(ev);
  EXPECT_EQ(QJL_HeapGetAllocationCount(SCRIPT_HEAP), blocks);  // work, machines and supervisor freed
  // With a post event, that event takes the script event's place.
  ev = EventScriptCall_Create(&sys_, 2000, nullptr);
  GameEvent *post = GameEvent_Create(&sys_, nullptr, EndAtOnce, 0);
  ScriptWork_SetPostEvent(EventScriptCall_GetWork(ev), post);
  // FALSE, because the chain goes on with post. The test does not free ev after this: the count
  // below shows that its work, machines and supervisor were released in the change.
  EXPECT_FALSE(GameEvent_RunCallback(ev));
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), post);
  GameEvent_Free(post);
  EXPECT_EQ(QJL_HeapGetAllocationCount(SCRIPT_HEAP), blocks);
}

// A set-up list: records {kind, four bytes}, then scene-change tables.
struct SetupList {
  std::vector<u8> b;
  void u16_(u16 v) {
    b.push_back((u8)v);
    b.push_back((u8)(v >> 8));
  }
  // Six bytes. For a script record a is the id and c stays 0; for a scene-change record the two
  // are the low and high half of a 32-bit offset.
  void record(u16 kind, u16 a, u16 c = 0) {
    u16_(kind);
    u16_(a);
    u16_(c);
  }
};

TEST_F(ScriptWorkTest, SetUpRecordsOfAKindInListOrder) {
  SetupList l;
  l.record(ZONE_INIT_SCR_INIT, 11);
  l.record(ZONE_INIT_SCR_RELOAD, 12);
  l.record(ZONE_INIT_SCR_INIT, 13);
  l.record(ZONE_INIT_SCR_END, 0);
  l.record(ZONE_INIT_SCR_INIT, 14);  // past the end record
  const u8 *at = l.b.data(), *end = at + l.b.size();
  std::vector<u16> ids;
  // Each call moves at past the record it found, so repeated calls walk the list. Id 14 stays
  // unread because the end record stops the scan first.
  for (u16 id; (id = FieldScript_GetInitSCRID(&at, end, ZONE_INIT_SCR_INIT)) != SCRIPT_ID_NONE;) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<u16>{11, 13}));
  // A list cut inside a record, with no end record: the scan stops there.
  SetupList cut;
  cut.record(ZONE_INIT_SCR_INIT, 21);
  // Only four of the record's six bytes are there. Its id 22 is complete, yet the record must not
  // be answered.
  cut.u16_(ZONE_INIT_SCR_INIT);
  cut.u16_(22);
  at = cut.b.data();
  end = at + cut.b.size();
  EXPECT_EQ(FieldScript_GetInitSCRID(&at, end, ZONE_INIT_SCR_INIT), 21);
  EXPECT_EQ(FieldScript_GetInitSCRID(&at, end, ZONE_INIT_SCR_INIT), SCRIPT_ID_NONE);
}

TEST_F(ScriptWorkTest, TheSceneChangeScriptStartsAsAnEvent) {
  QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x10000);
  // Record {1, offset 6} then the end record, then rows {0x4005 = 2 -> 2000}.
  std::vector<u8> file = {4, 0, 0, 0, 0, 0, 0, 0};
  // The offset counts from the end of its own record: that record covers list bytes 0 to 5, and 6
  // + 6 = 12 is where the rows begin, just past the end record.
  for (u16 v : {1, 6, 0, 0, 0, 0, 0x4005, 2, 2000, 0, 0, 0}) {
    file.push_back((u8)v);
    file.push_back((u8)(v >> 8));
  }
  ASSERT_TRUE(EventData_SetEntityFile(GameData_GetEventData(gd_), file.data(), (u32)file.size()));
  EXPECT_EQ(FieldScript_CheckSceneChangeEvent(&sys_), nullptr);
  *EventWork_GetWkPtr(GameData_GetEventWork(gd_), 0x4005) = 2;
  // The same call gave null while work 0x4005 did not hold 2; now the row matches and its script
  // id 2000 starts.
  GameEvent *ev = FieldScript_CheckSceneChangeEvent(&sys_);
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ScriptWork_GetSCRID(EventScriptCall_GetWork(ev)), 2000);
  EXPECT_TRUE(GameEvent_RunCallback(ev));
  GameEvent_Free(ev);
}

TEST_F(ScriptWorkTest, SceneChangeRowsAnswerTheFirstHoldingRow) {
  EventWork *ev = GameData_GetEventWork(gd_);
  *EventWork_GetWkPtr(ev, 0x4005) = 2;
  *EventWork_GetWkPtr(ev, 0x4006) = 1;
  // Builds a list with one scene-change record. The six-byte end record stands between it and the
  // rows, so an offset of 6 reaches the first row. A row is a work id, the value it must hold and
  // the script id; a row with work id 0 ends the table.
  auto list = [](u32 offset, std::vector<std::array<u16, 3>> rows, bool cutLast = false) {
    SetupList l;
    l.record(ZONE_INIT_SCR_INIT, 5);
    l.u16_(ZONE_INIT_SCR_SCENE_CHANGE);
    l.u16_((u16)offset);
    l.u16_((u16)(offset >> 16));
    l.record(ZONE_INIT_SCR_END, 0);
    for (auto &r : rows)
      for (u16 v : r) l.u16_(v);
    // Drops the last u16, which is the script id of the last row. Its work id and value still
    // match, but there is no id to answer.
    if (cutLast) l.b.resize(l.b.size() - 2);
    return l.b;
  };
  struct Case {
    std::vector<u8> data;
    u16 want;
  } cases[] = {
      // the third row holds, and the fourth would too
      {list(6, {{0x4005, 1, 70}, {0x4006, 2, 71}, {0x4005, 2, 72}, {0x4006, 1, 73}, {0, 0, 0}}), 72},
      {list(0, {{0x4005, 2, 72}, {0, 0, 0}}), SCRIPT_ID_NONE},          // offset 0
      {list(6, {{0x4005, 1, 70}, {0, 0, 0}}), SCRIPT_ID_NONE},          // none holds
      {list(600, {{0x4005, 2, 72}, {0, 0, 0}}), SCRIPT_ID_NONE},        // offset past the data
      {list(6, {{0x4005, 1, 70}, {0x4005, 2, 72}}, true), SCRIPT_ID_NONE},  // a row cut short
  };
  for (size_t i = 0; i < std::size(cases); i++) {
    const auto &d = cases[i].data;
    EXPECT_EQ(FieldScript_GetSceneChangeSCRID(gd_, d.data(), d.data() + d.size(), ZONE_INIT_SCR_SCENE_CHANGE),
              cases[i].want)
        << i;
  }
}

} // namespace
