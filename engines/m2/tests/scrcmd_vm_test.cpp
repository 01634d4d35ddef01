// The base command table and the machine control commands, run as the game
// runs them: scripts written with the kit's builder into archive 56, started
// as a script event and driven frame by frame.
#include <set>
#include <string>
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"
#include "script_builder.h"
#include "m2/calendar.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_snd.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd.h"
#include "m2/script_event.h"
#include "m2/script_supervisor.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/player_info.h"
#include "m2/trainer_card.h"
#include "m2/wordset.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2kit::Script;
using m2test::M2Test;

namespace {
int gTalkedTo;  // stands for the actor a script starts from
// While on: the close calls seen (kind, step) and how many calls the
// system window takes to close.
struct Closes {
  bool on = false;
  int windowCalls = 0;
  std::vector<std::pair<u32, u32>> seen;
} gCloses;
}

namespace m2test {
u32 *gActorUidFake = nullptr;
}

extern "C" {
u16 __real__ZN3kav11GetActorUIDEPNS_10FieldActorE(FieldActor *actor);
u16 __wrap__ZN3kav11GetActorUIDEPNS_10FieldActorE(FieldActor *actor) {
  if (m2test::gActorUidFake) return (u16)*m2test::gActorUidFake;
  return actor == (FieldActor *)&gTalkedTo ? 0x55 : __real__ZN3kav11GetActorUIDEPNS_10FieldActorE(actor);
}
BOOL __real__ZN3kav35FieldScriptSubEventFinish_SystemMsgEPvPj(void *data, u32 *step);
BOOL __wrap__ZN3kav35FieldScriptSubEventFinish_SystemMsgEPvPj(void *data, u32 *step) {
  if (!gCloses.on) return __real__ZN3kav35FieldScriptSubEventFinish_SystemMsgEPvPj(data, step);
  gCloses.seen.push_back({1, *step});
  if (++*step < 3) return FALSE;
  FieldScriptSubEvent_Unregister(1);
  return TRUE;
}
BOOL __real__ZN3kav36FieldScriptSubEventFinish_MEPlaybackEPvPj(void *data, u32 *step);
BOOL __wrap__ZN3kav36FieldScriptSubEventFinish_MEPlaybackEPvPj(void *data, u32 *step) {
  if (!gCloses.on) return __real__ZN3kav36FieldScriptSubEventFinish_MEPlaybackEPvPj(data, step);
  gCloses.seen.push_back({10, *step});
  FieldScriptSubEvent_Unregister(10);
  return TRUE;
}
}

namespace {

class ScriptCommands : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    sys_.gameData = gd_;
    QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x20000);
    hid_ = m2test::QuietInput();
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The entries as file 1234 of archive 56: entry i is script 2000 + i.
  void Scripts(const std::vector<Script> &entries) {
    std::vector<romfix::Bytes> members(1235);
    members[1234] = m2kit::ScriptFile(entries);
    std::filesystem::create_directories("a/0/5");
    ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
  }
  void Start(u32 id = 2000) {
    GameEvent *ev = EventScriptCall_Create(&sys_, id, nullptr);
    work_ = EventScriptCall_GetWork(ev);
    GSYS_SetNowEvent(&sys_, ev);
  }
  // One frame of events; whether the script's events have all ended.
  bool Frame() {
    GSYS_UpdateEvents_game(&sys_);
    return GSYS_GetNowEvent(&sys_) == nullptr;
  }
  // The frame in which the events end, or -1 after `limit` frames.
  int RunToEnd(int limit = 60) {
    for (int f = 1; f <= limit; f++)
      if (Frame()) return f;
    return -1;
  }
  // Event work values survive the run: the scripts leave results there.
  u16 &Wk(u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(gd_), id); }
  bool Flag(u32 f) { return EventWork_FlagGet(GameData_GetEventWork(gd_), f); }

  GameData *gd_ = nullptr;
  GameSystem sys_{};
  QJL_HID *hid_ = nullptr;
  ScriptWork *work_ = nullptr;
};

// A result marker: event work 0x4000 + n = value.
Script &Put(Script &s, u16 n, u16 value) { return s.Cmd("WorkSetConst", {0x4000 + n, value}); }

TEST_F(ScriptCommands, TheOpcodeListMatchesTheTableAndItsEmptySlots) {
  std::set<u32> listed;
  for (const m2kit::ScriptOp &op : m2kit::kBaseScriptOps) {
    EXPECT_TRUE(listed.insert(op.number).second) << op.number;
    ASSERT_LT(op.number, EVCMD_TABLE_SIZE);
    EXPECT_NE(EVCMD_TABLE[op.number], nullptr) << op.number << " " << op.name;
  }
  u32 empty = 0;
  for (u32 n = 0; n < EVCMD_TABLE_SIZE; n++)
    if (!listed.count(n)) {
      EXPECT_EQ(EVCMD_TABLE[n], nullptr) << n;
      empty++;
    }
  EXPECT_EQ(empty, 95u);
  EXPECT_EQ(EVCMD_TABLE[2], Scrcmd_Vm_VMHalt);
  EXPECT_EQ(EVCMD_TABLE[330], Scrcmd_Proc_FieldOpen);
}

// Commands 457-459 run the close-up through the table: the script goes on
// past them, holding sub-event 7 and overlay 155 from the start to the end.
TEST_F(ScriptCommands, TheCloseUpCommandsRunFromTheTable) {
  Script s;
  s.Cmd("NDemoStart", {1, 2, 3});
  Put(s, 0, 1);
  s.Cmd("NDemoReadyTalkMotion");
  Put(s, 1, 1);
  s.Cmd("NDemoEnd");
  Put(s, 2, 1);
  s.Cmd("VMHalt");
  Scripts({s});
  Start();
  ASSERT_FALSE(Frame());
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(FACE_UP_SUB_EVENT));
  EXPECT_TRUE(PortOvl_IsLoaded(FACE_UP_OVERLAY));
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_EQ(Wk(0x4000), 1) << "the start waits a frame and goes on";
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(Wk(0x4002), 1) << "the end's event has run";
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(FACE_UP_SUB_EVENT));
  EXPECT_FALSE(PortOvl_IsLoaded(FACE_UP_OVERLAY));
}

TEST_F(ScriptCommands, ThePlugInOpcodeListsMatchTheirTables) {
  struct Table {
    const char *name;
    VMCmdFunc *slots;
    u32 size;
  } tables[] = {
#define T(x) {#x, x, (u32)std::size(x)}
      T(BSUBWAY_SCRIPT_COMMANDS),      T(PLEASURE_BOAT_SCRIPT_COMMANDS), T(VOSKEL_LEAGUE_SCRIPT_COMMANDS),
      T(VID_AROZ_SCRIPT_COMMANDS),     T(ZAREDIV_RUINS_SCRIPT_COMMANDS), T(ZALN_SCRIPT_COMMANDS),
      T(RESORT_SCRIPT_COMMANDS),       T(MORVANE_TOWER_SCRIPT_COMMANDS), T(ZURIDOVU_SCRIPT_COMMANDS),
      T(BADGE_GATE_SCRIPT_COMMANDS),   T(CORVIX_FRIGATE_SCRIPT_COMMANDS), T(VOSKEL_CENTER_SCRIPT_COMMANDS),
      T(PLUGIN_14_SCRIPT_COMMANDS),    T(PLUGIN_15_SCRIPT_COMMANDS),     T(PLUGIN_16_SCRIPT_COMMANDS),
#undef T
  };
  for (const Table &t : tables) {
    std::set<u32> listed;
    for (const m2kit::PluginScriptOp &op : m2kit::kPluginScriptOps)
      if (std::string(op.table) == t.name) {
        ASSERT_LT(op.index, t.size) << t.name;
        EXPECT_NE(t.slots[op.index], nullptr) << t.name << " " << op.name;
        listed.insert(op.index);
      }
    for (u32 i = 0; i < t.size; i++) {
      if (!listed.count(i)) {
        EXPECT_EQ(t.slots[i], nullptr) << t.name << " " << i;
      }
    }
  }
}

TEST_F(ScriptCommands, StackArithmeticAndComparisons) {
  Script s;
  // b = 3, a = 5: b - a wraps; the pop keeps the low 16 bits.
  s.Cmd("VMStackPushConst", {3}).Cmd("VMStackPushConst", {5}).Cmd("VMStackSub").Cmd("VMStackPop", {0x4001});
  s.Cmd("VMStackPushConst", {7}).Cmd("VMStackPushConst", {0}).Cmd("VMStackDiv").Cmd("VMStackPop", {0x4002});
  s.Cmd("VMStackPushConst", {300}).Cmd("VMStackPushConst", {300}).Cmd("VMStackMul").Cmd("VMStackPop", {0x4003});
  s.Cmd("VMStackPushConst", {9}).Cmd("VMStackPushConst", {4}).Cmd("VMStackAdd").Cmd("VMStackPop", {0x4004});
  s.Cmd("VMStackPop", {0x4005});  // empty: 0
  // Conditions 0-8 of b = 1 against a = 2, each result to 0x4010 + condition.
  for (u16 c = 0; c <= 8; c++)
    s.Cmd("VMStackPushConst", {1}).Cmd("VMStackPushConst", {2}).Cmd("VMStackCmp", {c}).Cmd("VMStackPop", {0x4010 + c});
  // Pushing any resolves work ids; a discard drops the top.
  Wk(0x4020) = 77;
  s.Cmd("VMStackPush", {0x4020}).Cmd("VMStackPushConst", {1}).Cmd("VMStackDiscard").Cmd("VMStackPop", {0x4021});
  s.Cmd("VMHalt");
  Wk(0x4005) = 9;
  Scripts({s});
  Start();
  EXPECT_EQ(RunToEnd(), 2);  // the halt's frame, then the machine ends
  EXPECT_EQ(Wk(0x4001), 0xFFFE);
  EXPECT_EQ(Wk(0x4002), 7);  // division by zero keeps the dividend
  EXPECT_EQ(Wk(0x4003), (u16)90000);
  EXPECT_EQ(Wk(0x4004), 13);
  EXPECT_EQ(Wk(0x4005), 0);
  const u16 want[9] = {1, 0, 0, 1, 0, 1, 1, 0, 0};  // <, =, >, <=, >=, !=, either 1, both 1, other
  for (u16 c = 0; c <= 8; c++) EXPECT_EQ(Wk(0x4010 + c), want[c]) << c;
  EXPECT_EQ(Wk(0x4021), 77);
}

TEST_F(ScriptCommands, WorkValuesWrapAndDivideAsTheHandheld) {
  Wk(0x4001) = 0xFFFF;
  Wk(0x4002) = 0;
  Wk(0x4003) = 0x1234;
  Wk(0x4004) = 20;
  Wk(0x4005) = 20;
  Wk(0x4006) = 17;
  Wk(0x4007) = 0x0F0F;
  Wk(0x4008) = 0x0F0F;
  Wk(0x4009) = 0x300;
  Script s;
  s.Cmd("WorkAdd", {0x4001, 1}).Cmd("WorkSub", {0x4002, 1}).Cmd("WorkMul", {0x4003, 0x100});
  s.Cmd("WorkDiv", {0x4004, 0}).Cmd("WorkMod", {0x4005, 0}).Cmd("WorkMod", {0x4006, 5});
  s.Cmd("WorkAnd", {0x4007, 0x00FF}).Cmd("WorkOr", {0x4008, 0xF000});
  // The literal 0x4001 against the contents of event work 0x4001.
  s.Cmd("WorkSetConst", {0x4010, 0x4001}).Cmd("WorkSet", {0x4011, 0x4001});
  s.Cmd("WorkGet", {0x4012, 0x4009}).Cmd("WorkDiv", {0x4009, 0x4006});
  s.Cmd("WorkSet", {0x8000, 5}).Cmd("WorkAdd", {0x8000, 0x8000}).Cmd("WorkGet", {0x4013, 0x8000});
  // Ids that name nothing take no write; scratch ids read 0.
  s.Cmd("WorkSet", {0x0005, 9}).Cmd("WorkSet", {0x7000, 9}).Cmd("WorkGet", {0x4014, 0x7000});
  s.Cmd("VMHalt");
  Wk(0x4014) = 3;
  Scripts({s});
  Start();
  RunToEnd();
  EXPECT_EQ(Wk(0x4001), 0);
  EXPECT_EQ(Wk(0x4002), 0xFFFF);
  EXPECT_EQ(Wk(0x4003), 0x3400);
  EXPECT_EQ(Wk(0x4004), 20);  // quotient = dividend
  EXPECT_EQ(Wk(0x4005), 0);   // remainder 0
  EXPECT_EQ(Wk(0x4006), 2);
  EXPECT_EQ(Wk(0x4007), 0x000F);
  EXPECT_EQ(Wk(0x4008), 0xFF0F);
  EXPECT_EQ(Wk(0x4010), 0x4001);
  EXPECT_EQ(Wk(0x4011), 0);  // event work 0x4001 held 0 by then
  EXPECT_EQ(Wk(0x4012), 0x300);
  EXPECT_EQ(Wk(0x4009), 0x300 / 2);
  EXPECT_EQ(Wk(0x4013), 10);
  EXPECT_EQ(Wk(0x4014), 0);
}

TEST_F(ScriptCommands, JumpsCallsAndTheComparisonTable) {
  Script s;
  // A fresh machine's compare result is less: condition 0 is taken.
  s.Cmd("VMJumpIf", {0, "fresh"}).Cmd("VMHalt").Label("fresh");
  Put(s, 1, 1);
  // The stack form jumps when the popped value is not 1.
  s.Cmd("VMStackPushConst", {0}).Cmd("VMJumpIf", {0xFF, "popped0"}).Cmd("VMHalt").Label("popped0");
  s.Cmd("VMStackPushConst", {1}).Cmd("VMJumpIf", {0xFF, "bad"});
  Put(s, 2, 1);
  // 5 against 5: equal (1) taken, greater (2) not, codes past the ten never.
  s.Cmd("WorkSetConst", {0x8001, 5}).Cmd("WorkCmpConst", {0x8001, 5});
  s.Cmd("VMJumpIf", {2, "bad"}).Cmd("VMJumpIf", {10, "bad"}).Cmd("VMJumpIf", {0xFE, "bad"});
  s.Cmd("VMCallIf", {1, "sub"});
  s.Cmd("VMCallIf", {0xFF, "bad"});  // the call has no stack form
  Put(s, 4, 1);
  // Registers: low bytes only; numbers past 63 name nothing.
  s.Cmd("VMRegSet32", {0, 0x100}).Cmd("VMRegSet8", {1, 0}).Cmd("VMRegCmp8", {0, 1}).Cmd("VMJumpIf", {5, "bad"});
  s.Cmd("VMRegSet32", {64, 9}).Cmd("VMRegMov", {2, 64}).Cmd("VMRegCmpConst8", {2, 0}).Cmd("VMJumpIf", {5, "bad"});
  s.Cmd("VMRegSet8", {3, 200}).Cmd("VMRegCmpConst8", {3, 100}).Cmd("VMJumpIf", {4, "regs"}).Cmd("VMHalt");
  s.Label("regs");
  Put(s, 5, 1);
  s.Cmd("WorkCmpWork", {0x8001, 0x4007}).Cmd("VMJumpIf", {2, "end"}).Cmd("VMHalt");
  s.Label("end");
  Put(s, 6, 1);
  s.Cmd("VMJump", {"halt"});
  s.Label("bad");
  Put(s, 9, 1);
  s.Label("halt").Cmd("VMHalt");
  s.Label("sub");
  Put(s, 3, 1);
  s.Cmd("VMReturn");
  Scripts({s});
  Start();
  RunToEnd();
  for (u16 n : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(Wk(0x4000 + n), 1) << n;
  EXPECT_EQ(Wk(0x4009), 0);
}

TEST_F(ScriptCommands, FlagsReachTheSavesEventWork) {
  EventWork_FlagSet(GameData_GetEventWork(gd_), 301);
  Wk(0x4030) = 302;
  Script s;
  s.Cmd("FlagSet", {300}).Cmd("FlagSet", {0x4030}).Cmd("FlagReset", {301});
  s.Cmd("FlagGet", {300, 0x4001}).Cmd("FlagGet", {301, 0x4002});
  s.Cmd("VMStackPushFlag", {302}).Cmd("VMStackPop", {0x4003});
  // A flag without storage sets nothing and reads 0.
  s.Cmd("FlagSet", {0xFFFF}).Cmd("FlagGet", {0xFFFF, 0x4004});
  s.Cmd("RTReserveScript", {2005}).Cmd("FieldGetContinueFlag", {0x4005});
  s.Cmd("VMHalt");
  Wk(0x4002) = 7;
  Wk(0x4004) = 7;
  Scripts({s});
  Start();
  RunToEnd();
  EXPECT_TRUE(Flag(300));
  EXPECT_FALSE(Flag(301));
  EXPECT_TRUE(Flag(302));
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(Wk(0x4002), 0);
  EXPECT_EQ(Wk(0x4003), 1);
  EXPECT_EQ(Wk(0x4004), 0);
  EXPECT_EQ(GameData_GetFieldStatus(gd_)->reservedScript, 2005);
  EXPECT_EQ(Wk(0x4005), FieldStatus_CheckContinueFlag(GameData_GetFieldStatus(gd_)));
}

TEST_F(ScriptCommands, SleepsHaltsAndKeyWaitsCostTheirFrames) {
  // The frame in which each script's event ends. A halt costs its own
  // frame; a sleep of N frames resumes N + 2 frames after it ran.
  struct Case {
    const char *what;
    Script s;
    int frames;
  } cases[] = {
      {"halt", Script().Cmd("VMHalt"), 2},
      {"end global", Script().Cmd("RTEndGlobal"), 2},
      {"sleep 0", Script().Cmd("VMSleep", {0}).Cmd("VMHalt"), 4},
      {"sleep 3", Script().Cmd("VMSleep", {3}).Cmd("VMHalt"), 7},
      {"number 755", Script().Raw(755), 1},
      {"number 999", Script().Raw(999), 1},
      {"plug-in number without plug-in", Script().Raw(1004), 1},
      {"empty slot", Script().Raw(137), 1},
      {"a command whose family is still to come", Script().Raw(198).Cmd("VMHalt"), 1},
      {"runs off the file's end", Script().Cmd("VMNop").Cmd("VMNop2"), 1},
  };
  std::vector<Script> entries;
  for (Case &c : cases) entries.push_back(c.s);
  Scripts(entries);
  for (u32 i = 0; i < std::size(cases); i++) {
    Start(2000 + i);
    EXPECT_EQ(RunToEnd(), cases[i].frames) << cases[i].what;
  }
}

TEST_F(ScriptCommands, KeyWaitsHoldUntilTheirKeys) {
  Script ab, any;
  ab.Cmd("ABKeyWait");
  Put(ab, 1, 1).Cmd("RTEndGlobal");
  any.Cmd("LastKeyWait");
  Put(any, 2, 1).Cmd("RTEndGlobal");
  Scripts({ab, any});
  // The A/B wait ignores a direction and X; B ends it.
  Start(2000);
  for (u32 keys : {0u, 0x040u, 0x400u}) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    EXPECT_FALSE(Frame()) << keys;
  }
  QJL_HIDSetPressedKeys(hid_, 0x002, 0x002);
  EXPECT_FALSE(Frame());  // the wait ends; the next command runs a frame later
  EXPECT_EQ(Wk(0x4001), 0);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_TRUE(Frame());
  // The other wait ends on a direction too, but not on X.
  Start(2001);
  QJL_HIDSetPressedKeys(hid_, 0x400, 0x400);
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame());
  QJL_HIDSetPressedKeys(hid_, 0x080, 0x080);
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame());
  EXPECT_EQ(Wk(0x4002), 1);
  EXPECT_TRUE(Frame());
}

TEST_F(ScriptCommands, SubScriptsShareLocalsButGetTheirBlockBack) {
  Script caller, sub, async, fill;
  caller.Cmd("WorkSetConst", {0x8020, 1}).Cmd("RTCallGlobal", {2001});
  caller.Cmd("WorkGet", {0x4001, 0x8000}).Cmd("WorkGet", {0x4002, 0x8020}).Cmd("WorkGet", {0x4003, 0x805F});
  caller.Cmd("VMHalt");
  sub.Cmd("WorkSetConst", {0x8000, 11}).Cmd("WorkSetConst", {0x8020, 12}).Cmd("WorkSetConst", {0x805F, 13});
  sub.Cmd("VMSleep", {1}).Cmd("VMHalt");
  // Two async machines fill the other slots: the call then waits for none.
  async.Cmd("RTCallGlobalAsync", {2003}).Cmd("RTCallGlobalAsync", {2003}).Cmd("WorkSetConst", {0x8020, 5});
  async.Cmd("RTCallGlobal", {2001}).Cmd("WorkGet", {0x4004, 0x8020}).Cmd("WorkGet", {0x4005, 0x8000});
  async.Cmd("VMHalt");
  fill.Cmd("VMSleep", {4});
  Scripts({caller, sub, async, fill});
  Start(2000);
  EXPECT_GT(RunToEnd(), 4);
  EXPECT_EQ(Wk(0x4001), 11);
  EXPECT_EQ(Wk(0x4002), 1);  // restored around the call
  EXPECT_EQ(Wk(0x4003), 13);
  Start(2002);
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_EQ(Wk(0x4004), 5);
  EXPECT_EQ(Wk(0x4005), 0);  // the sub-script never ran
}

TEST_F(ScriptCommands, SynchronousSubScriptsRunInTheCallAndStopNesting) {
  // Level 1 runs (even commands at level 1 in the kit): the sub-script runs
  // within the call; a script calling itself stops after 16 nested calls.
  Script caller, sub, self;
  caller.Cmd("WorkSetConst", {0x8020, 1}).Cmd("RTCallGlobal", {2001}).Cmd("WorkSet", {0x4001, 0x8020});
  caller.Cmd("WorkSet", {0x4002, 0x8000}).Cmd("VMHalt");
  sub.Cmd("WorkSetConst", {0x8000, 21}).Cmd("WorkSetConst", {0x8020, 22}).Cmd("VMHalt");
  self.Cmd("WorkAdd", {0x4010, 1}).Cmd("RTCallGlobal", {2002}).Cmd("VMHalt");
  Scripts({caller, sub, self});
  FieldScript_Run(&sys_, nullptr, 2000, 1);
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(Wk(0x4002), 21);
  FieldScript_Run(&sys_, nullptr, 2002, 1);
  EXPECT_EQ(Wk(0x4010), 17);
}

TEST_F(ScriptCommands, FinishingSubEventsAndReopeningTheFieldStartEvents) {
  Script finish, open;
  finish.Cmd("FinishAllEvents");
  Put(finish, 1, 1).Cmd("RTEndGlobal");
  open.Cmd("FieldOpen").Cmd("VMHalt");
  Scripts({finish, open});
  Start(2000);  // a level-0 work clears the marks: open two after it
  FieldScriptSubEvent_Register(1);
  FieldScriptSubEvent_Register(10);
  GameEvent *script = GSYS_GetNowEvent(&sys_);
  // The command puts the finish event in front of the script this frame;
  // it closes both kinds the next frame and the script goes on.
  EXPECT_FALSE(Frame());
  ASSERT_NE(GSYS_GetNowEvent(&sys_), script);
  EXPECT_EQ(GameEvent_GetReturnEvent(GSYS_GetNowEvent(&sys_)), script);
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(1));
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(1));
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(10));
  // The tune's pop takes the sound system's frames before the script goes on.
  bool ended = false;
  for (int f = 0; f < 60 && !ended; f++) {
    FieldSnd_Update(GameData_GetFieldSoundSystem(gd_));
    ended = Frame();
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(Wk(0x4001), 1);
  Start(2001);
  script = GSYS_GetNowEvent(&sys_);
  Frame();
  GameEvent *now = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(now, script);
  EXPECT_EQ(GameEvent_GetReturnEvent(now), script);
}

TEST_F(ScriptCommands, TheParentActorsIdAndTheTrainerSlots) {
  Script s;
  s.Cmd("WorkGet", {0x4001, 0x8011}).Cmd("ABKeyWait").Cmd("VMHalt");
  Scripts({s});
  GameEvent *ev = EventScriptCall_Create(&sys_, 2000, &gTalkedTo);
  work_ = EventScriptCall_GetWork(ev);
  GSYS_SetNowEvent(&sys_, ev);
  EXPECT_EQ(ScriptWork_GetParentActor(work_), (FieldActor *)&gTalkedTo);
  Frame();
  EXPECT_EQ(Wk(0x4001), 0x55);
  u8 *first = ScriptWork_GetTrainerState(work_, 0), *second = ScriptWork_GetTrainerState(work_, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second - first, (ptrdiff_t)SCRIPT_TRAINER_STATE_BYTES);
  EXPECT_EQ(ScriptWork_GetTrainerState(work_, 2), nullptr);
  QJL_HIDSetPressedKeys(hid_, 1, 1);
  EXPECT_GT(RunToEnd(), 0);
}

TEST_F(ScriptCommands, OpenSubEventsCloseInKindOrderEachFromStepZero) {
  Script s;
  s.Cmd("FinishAllEvents");
  Put(s, 1, 1).Cmd("RTEndGlobal");
  Scripts({s});
  Start();
  FieldScriptSubEvent_Register(10);
  FieldScriptSubEvent_Register(1);
  gCloses = Closes{};
  gCloses.on = true;
  // The command's frame, three frames of the window's close (the third
  // also closes kind 10), the script's last command, its end.
  std::vector<bool> ends;
  for (int f = 0; f < 6; f++) ends.push_back(Frame());
  gCloses.on = false;
  EXPECT_EQ(ends, (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_EQ(gCloses.seen, (std::vector<std::pair<u32, u32>>{{1, 0}, {1, 1}, {1, 2}, {10, 0}}));
  EXPECT_EQ(Wk(0x4001), 1);
}

BOOL EndsAtOnce(GameEvent *, int *, void *) { return TRUE; }

TEST_F(ScriptCommands, MachinesOfARunEndTogetherAndThePostEventWaitsForTheLast) {
  Script first, second;
  first.Cmd("RTCallGlobalAsync", {2001}).Cmd("RTEndGlobal");
  second.Cmd("VMSleep", {2}).Cmd("RTEndGlobal");
  Scripts({first, second});
  Start();
  GameEvent *post = GameEvent_Create(&sys_, nullptr, EndsAtOnce, 0);
  ScriptWork_SetPostEvent(work_, post);
  // Frame by frame, while the script's event runs: whether slots 0 and 1
  // hold a machine after the frame.
  std::vector<bool> slot0, slot1;
  GameEvent *script = GSYS_GetNowEvent(&sys_);
  for (int f = 0; f < 10 && GSYS_GetNowEvent(&sys_) == script; f++) {
    Frame();
    if (GSYS_GetNowEvent(&sys_) != script) break;
    slot0.push_back(FieldScript_VMExists(work_, 0));
    slot1.push_back(FieldScript_VMExists(work_, 1));
  }
  // The first machine ends in frame 2 and is gone after frame 3; the second
  // sleeps two frames, resumes in frame 5 and is gone in frame 6, when the
  // post event takes the script event's place.
  EXPECT_EQ(slot0, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(slot1, (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), post);
  EXPECT_TRUE(Frame());
}

TEST_F(ScriptCommands, TwoZoneInitScriptsRunEachInAFreshWork) {
  // Level 2 runs (multiples of three in the kit's table); each script ends
  // by a jump past its file.
  Script a, b;
  a.Cmd("WorkSet", {0x8000, 7}).Cmd("WorkSet", {0x4001, 0x8000}).Raw(30, "u32", {0x10000});
  b.Cmd("WorkSet", {0x4002, 0x8000}).Raw(30, "u32", {0x10000});
  Scripts({a, b});
  std::vector<u8> file = {4, 0, 0, 0, 0, 0, 0, 0};
  for (u16 v : {2, 2000, 0, 2, 2001, 0, 0, 0, 0}) {
    file.push_back((u8)v);
    file.push_back((u8)(v >> 8));
  }
  ASSERT_TRUE(EventData_SetEntityFile(GameData_GetEventData(gd_), file.data(), (u32)file.size()));
  Wk(0x4002) = 5;
  EXPECT_TRUE(FieldScript_CallOnZoneInit(&sys_));
  EXPECT_EQ(Wk(0x4001), 7);
  EXPECT_EQ(Wk(0x4002), 0);  // the second script's own locals start at 0
}

TEST_F(ScriptCommands, FreeingTheActorsPopsStackedMusicOnlyWhenThereIsSome) {
  Script s;
  s.Cmd("ActorsUnpauseAll");
  Put(s, 1, 1).Cmd("RTEndGlobal");
  Scripts({s});
  // No stacked music: the script goes on in the same frame.
  Start();
  GameEvent *script = GSYS_GetNowEvent(&sys_);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), script);
  EXPECT_TRUE(Frame());
  // One tune stacked: the pop event runs in front of the script first.
  Wk(0x4001) = 0;
  GameData_GetFieldSoundSystem(gd_)->pushDepth = 1;
  Start();
  script = GSYS_GetNowEvent(&sys_);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(Wk(0x4001), 0);
  ASSERT_NE(GSYS_GetNowEvent(&sys_), script);
  EXPECT_EQ(GameEvent_GetReturnEvent(GSYS_GetNowEvent(&sys_)), script);
}

TEST_F(ScriptCommands, AnEventStartedInASynchronousRunIsNotRun) {
  // The run has no event to pause; the script goes on after the command.
  Script s;
  s.Cmd("FinishAllEvents").Cmd("WorkSetConst", {0x4002, 9}).Cmd("VMHalt");
  Scripts({s});
  FieldScript_Run(&sys_, nullptr, 2000, 1);
  EXPECT_EQ(Wk(0x4002), 9);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
}

std::vector<u16> Ascii(const std::string &s) { return std::vector<u16>(s.begin(), s.end()); }

TEST_F(ScriptCommands, WordsFillTheRunsSlots) {
  const u16 ann[] = {'A', 'n', 'n', CHAR_EOM};
  std::copy(std::begin(ann), std::end(ann), GetGameDataPlayerInfo(gd_)->name);
  for (int i = 0; i < 1234; i++) TrainerGameInfo_IncPasserbyCount(getTrainerCardData_wrapper(GameData_GetSaveControl(gd_)));
  QVL_SpeciesNamesResidentInit(0);
  Wk(0x4001) = 3;
  Wk(0x4002) = 25;
  Script s;
  s.Cmd("WordSetItemNameEx", {0, 1, 1, 0});       // count 1, no article
  s.Cmd("WordSetItemNameEx", {1, 1, 1, 1});       // count 1 with the article
  s.Cmd("WordSetItemNameEx", {2, 1, 0x4001, 1});  // count 3: plural whatever the article
  s.Cmd("WordSetNumber", {3, 7, 3});
  s.Cmd("WordSetPasserbyCount", {4});
  s.Cmd("WordSetMedalRank", {5, 4});
  s.Cmd("WordSetPlayerName", {6});
  s.Cmd("WordSetVoskSpecies", {7, 0x4002});
  s.Cmd("WordSetItemName", {8, 0});
  // A slot past the set's 28, a party place past six and a day-care place
  // past two: nothing is read or written outside.
  s.Cmd("WordSetPlayerName", {40}).Cmd("WordSetPartyVoskName", {9, 9}).Cmd("WordSetDaycareVoskSpecies", {10, 5});
  s.Cmd("ABKeyWait").Cmd("VMHalt");
  Scripts({s});
  Start();
  Frame();
  QJL_WordSet *set = ScriptWork_GetWordSet(work_);
  const char *want[] = {"Ball", "a Ball", "Balls", "7", "     1234", "R4", "Ann", "S25", "None"};
  for (u32 i = 0; i < std::size(want); i++) {
    const QJL_StrBuf *t = set->slots[i].text;
    EXPECT_EQ(std::vector<u16>(t->chars, t->chars + t->length), Ascii(want[i])) << i;
  }
  QJL_HIDSetPressedKeys(hid_, 1, 1);
  EXPECT_GT(RunToEnd(), 0);
}

TEST_F(ScriptCommands, WordsInAReducedRunOnlyReadTheirOperands) {
  // Level 1 has no word set; the command after each word command still
  // finds its own operands.
  Script s;
  s.Cmd("WordSetNumber", {0, 5, 2}).Cmd("WordSetPlayerName", {1}).Cmd("WordSetItemNameEx", {2, 1, 1, 1});
  s.Cmd("WorkSetConst", {0x4002, 9}).Cmd("VMHalt");
  Scripts({s});
  FieldScript_Run(&sys_, nullptr, 2000, 1);
  EXPECT_EQ(Wk(0x4002), 9);
}

TEST_F(ScriptCommands, AScriptGivesItemsCreaturesAndMoneyAndReadsThemBack) {
  // Operands in script order, through the base table: each command finds
  // its own after the one before.
  Script s;
  s.Cmd("ItemAdd", {50, 3, 0x4001}).Cmd("ItemGetCount", {50, 0x4002});
  s.Cmd("VoskPartyAdd", {0x4003, 1, 0, 5}).Cmd("VoskPartyGetSpecies", {0x4004, 0});
  s.Cmd("MoneyAdd", {500}).Cmd("MoneyCheck", {0x4005, 500});
  s.Cmd("FieldSetTeleportZone", {7}).Cmd("GameGetVersion", {0x4006});
  s.Cmd("FadeOutBlack").Cmd("FadeWait").Cmd("WorkSetConst", {0x4007, 1}).Cmd("VMHalt");
  Scripts({s});
  Start();
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(Wk(0x4002), 3);
  EXPECT_EQ(Wk(0x4003), 1);
  EXPECT_EQ(Wk(0x4004), 1);
  EXPECT_EQ(Wk(0x4005), 1);
  EXPECT_EQ(GetReturnLocationIdx(gd_), 7);
  EXPECT_EQ(Wk(0x4006), 23);
  EXPECT_EQ(Wk(0x4007), 1);
  EXPECT_EQ(VoskParty_GetVskCount(GameData_GetParty(gd_)), 1u);
}

} // namespace
