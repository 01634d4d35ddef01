// The recorder's summary of the four stored records: which are present and
// their registration numbers; a damaged slot stays absent.
#include <cstring>

#include "m2_test.h"
#include "m2/battle_rec.h"
#include "m2/br_main.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class BrRecordInfoTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
    // The summary's names are made in this heap, apart from the saves in heap 0, so its allocation
    // count shows whether a reload leaves anything behind.
    QJL_HeapCreateChild(1, BR_MAIN_HEAP, 0x12000);
  }
  void TearDown() override {
    freeVSPlayerBlkClearPtr();
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Repeats the save call until it returns 2 or 3, giving up after 2000 more calls; state and
  // substate carry its progress from one call to the next. The between hook runs once, after the
  // first call, so it can change the recording while the save is under way.
  u32 SaveSlot(u32 slot, void (*between)() = nullptr) {
    BattleRec_Init(0);
    u16 state = 0, substate = 0;
    u32 r = BattleRec_FinishAndSaveSlot(gd_, 0, 0, 7, slot, &state, &substate);
    if (between) between();
    for (int i = 0; i < 2000 && r != 2 && r != 3; i++)
      r = BattleRec_FinishAndSaveSlot(gd_, 0, 0, 7, slot, &state, &substate);
    return r;
  }
  SaveControl *save_;
  GameData *gd_;
};

TEST_F(BrRecordInfoTest, OnlyValidSlotsArePresentAndAReloadReplacesTheNames) {
  ASSERT_EQ(SaveSlot(1), 2u);
  // Read now, because the next SaveSlot initialises the recording again and works on the same
  // header.
  const u64 id1 = BattleRec_GetHeaderValue(BattleRec_GetHeader(), 4, 0);
  ASSERT_EQ(SaveSlot(3, [] { BattleRec_GetHeader()->value = 8; }), 2u);  // its checksum now fails
  BrRecordInfo info{};
  BrCore_LoadRecordInfo(&info, TRUE, gd_, BR_MAIN_HEAP);
  EXPECT_EQ(info.loaded, 1u);
  const u32 present[4] = {0, 1, 0, 0};
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(info.present[i], present[i]) << i;
    EXPECT_EQ(info.name[i] != nullptr, present[i] == 1) << i;
  }
  EXPECT_EQ(info.videoNumber[1], id1);
  const u16 names = QJL_HeapGetAllocationCount(BR_MAIN_HEAP);

  // Loaded already: left alone; asked again: the names are replaced, not added.
  QJL_StrBuf *kept = info.name[1];
  BrCore_LoadRecordInfo(&info, TRUE, gd_, BR_MAIN_HEAP);
  EXPECT_EQ(info.name[1], kept);
  BrCore_LoadRecordInfo(&info, FALSE, gd_, BR_MAIN_HEAP);
  EXPECT_EQ(info.present[1], 1u);
  // An equal count means the old name was freed when the new one was made; a reload that only
  // added would leave a higher count.
  EXPECT_EQ(QJL_HeapGetAllocationCount(BR_MAIN_HEAP), names);
  // info is a plain local that frees nothing itself, so the names left by the last load are
  // released here.
  for (QJL_StrBuf *name : info.name)
    if (name) QJL_StrBufFree(name);
}

}  // namespace
