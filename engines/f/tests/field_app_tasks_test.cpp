// The naming screen as a script's field task on map A: the field map
// stopped and started again around the screen (the screen's stand-in, the
// name "typed" into its arguments here), then the name applied by kind
// unless it is a creature's current name or a group already known.
#include "f/field_app_tasks.h"

#include <cstring>
#include <vector>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/intro.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/voskel.h"

#include "field_fixture.h"

using namespace QZ_NS;

namespace f_field_app_tasks_test {

constexpr u16 kEnd = 0xFFFF;

// The script's side: the naming task called, its result kept.
struct Caller {
  u32 kind, maxLength;
  const u16 *name;
  u16 result;
  bool called;
};

BOOL CallNaming(FieldTask *task) {
  Caller *c = (Caller *)FieldTask_GetEnv(task);
  if (c->called) return TRUE;
  c->called = true;
  FieldTask_StartNamingScreen(task, c->kind, 0, c->maxLength, 0, c->name, &c->result);
  return FALSE;
}

class NamingTaskTest : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    Voskel *lead = Voskel_New(HEAP_FIELD);
    Make(lead, fkit::kSpeciesMixed, 10);
    Party_AddVoskel(SaveData_GetParty(save_), lead);
    Heap_Free(lead);
    ASSERT_NO_FATAL_FAILURE(LoadSaved({(s32)fkit::kMapA, -1, (s32)(fkit::kMapACellX * 32 + 9), (s32)(fkit::kMapACellZ * 32 + 10), 3}));
  }
  // Runs the task with `typed` as what the screen returns; the result.
  u16 Name(u32 kind, const u16 *current, const std::vector<u16> &typed) {
    Caller c{kind, 10, current, 0xEEEE, false};
    EXPECT_NE(FieldSystem_CreateTask(fieldSystem_, CallNaming, &c), nullptr);
    Frame();
    EXPECT_EQ(fieldSystem_->task->func, FieldTask_NamingScreen);
    NamingScreenArgs *args = ((NamingTask *)FieldTask_GetEnv(fieldSystem_->task))->args;
    String_CopyChars(args->text, typed.data());
    for (size_t i = 0; i < typed.size(); i++) args->rawName[i] = typed[i];
    bool stopped = false;
    for (u32 f = 0; f < 300 && fieldSystem_->task; f++) {
      Frame();
      stopped |= !fieldSystem_->runningFieldMap;
    }
    EXPECT_EQ(fieldSystem_->task, nullptr);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
    return c.result;
  }
  Voskel *Lead() { return Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), 0); }
  std::vector<u16> Nickname() {
    u16 name[11] = {};
    Voskel_GetValue(Lead(), VOSKEL_VALUE_NICKNAME, name);
    return std::vector<u16>(name, name + 11);
  }
};

TEST_F(NamingTaskTest, ACreaturesOwnNameChangesNothingAndANewOneIsApplied) {
  const std::vector<u16> before = Nickname();
  std::vector<u16> current(before);
  current.resize(11, kEnd);
  size_t end = 0;
  while (end < current.size() && current[end] != kEnd) end++;
  current.resize(end + 1);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  EXPECT_EQ(Name(NAMING_KIND_NICKNAME, current.data(), current), NAMING_RESULT_UNCHANGED);
  EXPECT_EQ(Nickname(), before);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
  const std::vector<u16> fresh = {0x12B, 0x12C, kEnd};
  EXPECT_EQ(Name(NAMING_KIND_NICKNAME, current.data(), fresh), NAMING_RESULT_APPLIED);
  const std::vector<u16> after = Nickname();
  EXPECT_EQ(after[0], 0x12B);
  EXPECT_EQ(after[1], 0x12C);
  EXPECT_EQ(after[2], kEnd);
  EXPECT_EQ(Voskel_GetValue(Lead(), VOSKEL_VALUE_HAS_NICKNAME, nullptr), 1u);
}

// A group name one of the six record-mixed groups holds reports 2 and is
// kept out; another becomes group 0's.
TEST_F(NamingTaskTest, AKnownGroupNameIsRefusedAndANewOneNamesGroupZero) {
  RecordMixedRNG *groups = SaveData_GetRecordMixedRNG(save_);
  const u16 known[GROUP_NAME_LENGTH] = {0x130, 0x131, kEnd};
  std::memcpy(groups->entries[4].groupName, known, sizeof known);
  const u16 own[GROUP_NAME_LENGTH] = {0x140, kEnd};
  std::memcpy(groups->entries[0].groupName, own, sizeof own);
  EXPECT_EQ(Name(NAMING_KIND_GROUP, own, {0x130, 0x131, kEnd}), NAMING_RESULT_GROUP_KNOWN);
  EXPECT_EQ(groups->entries[0].groupName[0], 0x140);
  EXPECT_EQ(Name(NAMING_KIND_GROUP, own, {0x150, 0x151, kEnd}), NAMING_RESULT_APPLIED);
  EXPECT_EQ(groups->entries[0].groupName[0], 0x150);
  EXPECT_EQ(groups->entries[0].groupName[1], 0x151);
  EXPECT_EQ(groups->entries[0].groupName[2], kEnd);
}

// The player's name and the tablet's take the entry as it is.
TEST_F(NamingTaskTest, ThePlayersAndTheTabletsNamesAreApplied) {
  EXPECT_EQ(Name(NAMING_KIND_PLAYER, nullptr, {0x160, 0x161, kEnd}), NAMING_RESULT_APPLIED);
  const u16 *player = TrainerInfo_Name((const TrainerInfo *)SaveData_GetTrainerInfo(save_));
  EXPECT_EQ(player[0], 0x160);
  EXPECT_EQ(player[2], kEnd);
  EXPECT_EQ(Name(NAMING_KIND_TABLET, nullptr, {0x170, kEnd}), NAMING_RESULT_APPLIED);
  const u16 *tablet = MiscSaveBlock_TabletName((const MiscSaveBlock *)SaveData_MiscSaveBlock(save_));
  EXPECT_EQ(tablet[0], 0x170);
  EXPECT_EQ(tablet[1], kEnd);
}

}  // namespace f_field_app_tasks_test
