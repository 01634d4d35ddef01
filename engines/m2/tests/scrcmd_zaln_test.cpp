// The world tournament's system and entrance commands over the game data's
// tournament system and the tournament counters of the save.
#include <cstring>
#include <string>
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/save_control.h"
#include "m2/heap.h"
#include "m2/subway_save.h"
#include "m2/record.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"
#include "m2/zaln.h"
#include "m2/zaln_save.h"
#include "m2/zaln_system.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_zaln_test {
namespace {

constexpr u16 kVar = 0x8000;
constexpr u16 kKeep = 0xBEEF;

class Tournament : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    Cmd(1001, {});
    EndScriptRun();
    M2Test::TearDown();
  }
  // Runs plug-in command `number` on its 16-bit operands.
  u32 Cmd(u32 number, const std::vector<u16> &operands) {
    code_.clear();
    for (u16 v : operands) {
      code_.push_back((u8)v);
      code_.push_back((u8)(v >> 8));
    }
    code_.resize(code_.size() + 8);
    vm_->scriptData = code_.data();
    vm_->scriptSize = (u32)code_.size();
    VM_LoadScript(vm_, code_.data());
    return ZALN_SCRIPT_COMMANDS[number - 1000](vm_, env_);
  }
  u16 Read(u32 number, std::initializer_list<u16> before = {}) {
    std::vector<u16> ops(before);
    ops.push_back(kVar);
    Var() = kKeep;
    code_.clear();
    Cmd(number, ops);
    return Var();
  }
  u16 &Var() { return *ScriptWork_GetLocalWork(work_, kVar); }
  ZalnSave *Counters() { return QuirrowSave_GetZalnSave(GameData_GetSaveControl(gd_)); }
};

TEST_F(Tournament, TheSystemIsMadeKeptAndFreedWithItsValues) {
  EXPECT_EQ(Read(1002), 0);
  EXPECT_EQ(Read(1004), 0) << "no system reads 0";
  Cmd(1003, {4});  // nothing to set
  Cmd(1000, {});
  EXPECT_EQ(Read(1002), 1);
  EXPECT_NE(*GameData_GetZalnSystemPtr(gd_), nullptr);
  const struct {
    u32 set;
    u16 value, back;
  } cases[] = {{1003, 4, 4}, {1009, 2, 2}, {1011, 7, 7}, {1013, 0x1FF, 0xFF}, {1015, 3, 3}};
  for (const auto &c : cases) {
    Cmd(c.set, {c.value});
    EXPECT_EQ(Read(c.set + 1), c.back) << c.set;
  }
  Cmd(1001, {});
  EXPECT_EQ(Read(1002), 0);
  EXPECT_EQ(*GameData_GetZalnSystemPtr(gd_), nullptr);
}

TEST_F(Tournament, WinCountsAreSummedByKindAndCapped) {
  for (u32 i = 0; i < ZALN_RECORDS; i++) Counters()->wins[i] = (u16)(i + 1);
  const u16 all = 29 * 30 / 2, firstSeventeen = 17 * 18 / 2;
  const struct {
    u16 kind, type, sum;
  } cases[] = {{0, 0, all}, {16, 3, all}, {200, 0, all}, {2, 17, firstSeventeen}, {2, 5, 6}, {7, 9, 24}};
  for (const auto &c : cases) EXPECT_EQ(Read(1018, {c.kind, c.type}), c.sum) << c.kind << " " << c.type;
  for (u32 i = 0; i < ZALN_RECORDS; i++) Counters()->wins[i] = 9000;
  EXPECT_EQ(Read(1018, {0, 0}), 9999);
  EXPECT_EQ(Read(1018, {2, 17}), 9999);
}

TEST_F(Tournament, AWinIsCountedOnlyForARecordInRange) {
  Cmd(1000, {});
  Cmd(1011, {2});
  Cmd(1013, {5});
  Cmd(1017, {});
  EXPECT_EQ(Counters()->wins[5], 1);
  const std::vector<u8> before((u8 *)Counters(), (u8 *)Counters() + sizeof(ZalnSave));
  Cmd(1013, {29});
  Cmd(1017, {});
  EXPECT_EQ(std::vector<u8>((u8 *)Counters(), (u8 *)Counters() + sizeof(ZalnSave)), before);
}

TEST_F(Tournament, TheRegulationMessageComesFromItsPairs) {
  // The kit's pairs give regulation 10 + i message 30 + i; style s takes
  // regulation 14 + s in the double kinds of tournaments 1 and 2 (whose
  // messages are 4 on); tournament 11 always takes 37, which has no pair.
  Cmd(1000, {});
  const struct {
    u16 tournament, style, message;
  } cases[] = {{1, 0, 34}, {1, 3, 37}, {2, 1, 39}, {11, 2, 48}, {3, 1, 60}};
  for (const auto &c : cases) {
    Cmd(1011, {c.tournament});
    Cmd(1009, {c.style});
    EXPECT_EQ(Read(1058), c.message) << c.tournament << " " << c.style;
  }
}

TEST_F(Tournament, SavedSlotsReadWithoutASystem) {
  ZalnSave_SetSlot(Counters(), 1, 17);
  EXPECT_EQ(Read(1022, {1}), 17);
  EXPECT_EQ(Read(1022, {0}), ZALN_SLOT_NONE);
  // No trainer list to show: every slot's model code is 0.
  Var() = kKeep;
  Cmd(1023, {kVar, kVar + 1, kVar + 2});
  for (u16 v = 0; v < 3; v++) EXPECT_EQ(*ScriptWork_GetLocalWork(work_, kVar + v), 0) << v;
}

TEST_F(Tournament, TheRemainingCountReadsNoneWhenItIsTheEntryCount) {
  EXPECT_EQ(Read(1019), 0) << "no system";
  Cmd(1000, {});
  const u32 entry = ZalnSystem_GetEntryCount(ZalnCmd_GetSystem(gd_));
  // Before the first match the round is 0, whose count is the final's slot.
  for (u32 r : {entry, entry - 1, entry + 1, 0u}) {
    ZalnCmd_GetSystem(gd_)->roundRemaining[0] = (u8)r;
    EXPECT_EQ(Read(1019), r == entry ? 255 : r) << r;
  }
}

// The points of tournament 1 are the rounds' remaining counts summed; none
// changes neither the points nor the play record, and the points stop at
// 9,999.
TEST_F(Tournament, BattlePointsAreAwardedWithTheirRecordOnlyWhenThereAreSome) {
  EXPECT_EQ(Read(1020), 0) << "no system";
  Cmd(1000, {});
  ZalnSystem *s = ZalnCmd_GetSystem(gd_);
  s->tournament = 1;
  auto *score = (BSubwayScoreData *)GameData_GetBSubwayScoreData(gd_);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  const struct {
    u8 rounds[3];
    u32 pointsBefore;
    u16 awarded;
    u32 pointsAfter, recorded;
  } cases[] = {
      {{0, 0, 0}, 0, 0, 0, 0},
      {{2, 3, 4}, 0, 9, 9, 9},
      {{1, 1, 1}, 9997, 3, 9999, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.awarded);
    std::memcpy(s->roundRemaining, c.rounds, 3);
    BSubwayScoreData_AddBattlePoints(score, c.pointsBefore - BSubwayScoreData_GetBattlePoints(score));
    const u32 record = RecordGet(records, 33);
    EXPECT_EQ(Read(1020), c.awarded);
    EXPECT_EQ(BSubwayScoreData_GetBattlePoints(score), c.pointsAfter);
    EXPECT_EQ(RecordGet(records, 33) - record, c.recorded);
  }
}

// Kind 13 takes each row's second pair, every other kind its first; the
// list runs from the first file to the last.
TEST_F(Tournament, RentalFilesComeFromTheRowOfTheIndexAndThePairOfTheKind) {
  const struct {
    u32 kind, index;
    u16 first, last;
  } cases[] = {{12, 0, 0, 11}, {12, 1, 12, 17}, {13, 0, 1, 10}, {13, 1, 12, 16}, {4, 1, 12, 17}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.index));
    u32 count = 0;
    u16 *files = ZalnParty_CreateRentalFiles(c.kind, c.index, GAMESYS_EVENT_HEAP, &count);
    ASSERT_EQ(count, (u32)(c.last - c.first + 1));
    for (u32 i = 0; i < count; i++) EXPECT_EQ(files[i], c.first + i);
    QJL_HeapFree(files);
  }
}

TEST_F(Tournament, StadiumCommandsWithoutTheirSystemOrListDoNothing) {
  EXPECT_EQ(Read(1040), 0);
  EXPECT_EQ(Read(1042), 0);
  EXPECT_EQ(Cmd(1041, {0, 1}), SCRCMD_CONTINUE);
  EXPECT_EQ(Cmd(1043, {1}), SCRCMD_CONTINUE);
  Cmd(1000, {});
  EXPECT_EQ(Cmd(1030, {}), SCRCMD_CONTINUE) << "closing before a list was shown";
  EXPECT_EQ(Read(1042), kKeep) << "no battle to start: the result is the battle's";
  EXPECT_EQ(GameData_GetLastBattleResult(gd_), 1u);
  for (u16 kind : {0, 1, 2, 3}) Cmd(1060, {kind});
}

}  // namespace
}  // namespace scrcmd_zaln_test
