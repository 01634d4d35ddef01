// The subway records viewer over leader lists put into the save: pages of
// ten, the arrows, paging by Left and Right where the cursor cannot move,
// the empty details of a row without a leader, leaving by B or the back
// rectangle, and records whose bytes no game wrote.
#include <cstring>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/arc.h"
#include "m2/bsubway_records.h"
#include "m2/event_bsubway.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/subway_save.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace subway_records_viewer_test {

using namespace QZ_NS;
using m2test::gSounds;

// Open puts leaders_ into the save and runs the viewer until it takes input; Frame and Press then
// drive it, and Close leaves by B. One test can open it several times, as long as the manager is
// freed in between.
class SubwayRecordsViewer : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/8/2"}) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    GCTX_HIDSetUsingTouch(FALSE);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    std::memset(leaders_, 0, sizeof leaders_);
  }
  void TearDown() override {
    // Close clears the pointer, so this frees only a manager left behind when a test stopped
    // early.
    if (mgr_) QJL_ProcMgrFree(mgr_);
    GameSystemTest::TearDown();
  }
  // Record i named "L<i>", with flag bit 1 on the odd ones.
  void Leader(u32 i) {
    // Two digits and the end mark: record 12 is named "L12". The remaining places of the 16-byte
    // name are zero.
    u16 name[8] = {'L', (u16)('0' + i / 10), (u16)('0' + i % 10), 0xFFFF};
    std::memcpy(leaders_[i], name, sizeof name);
    leaders_[i][18] = 1;
    leaders_[i][32] = (u8)(i % 2 ? 2 : 0);
  }
  void Open() {
    GameData *gd = GSYS_GetGameData(&sys_);
    // The leaders must be in the save before the viewer starts, and the rank and room are the same
    // 3 and 12 that its parameter carries.
    BSubwayWifiData_SetLeaders((BSubwayWifiData *)GameData_GetBSubwayWifiData(gd), leaders_, 3, 12);
    // The parameter is a member because the viewer is given its address and keeps running after
    // Open returns.
    param_ = {gd, 3, 12};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &BSUBWAY_RECORDS_PROC_FUNCTIONS, &param_);
    // Gives the viewer time to open; the checks below stop the test if it isn't yet waiting for
    // input.
    for (int i = 0; i < 40; i++) Frame();
    ASSERT_TRUE(running_);
    ASSERT_EQ(BSubwayRecords_GetState(Work()), BSUBWAY_RECORDS_INPUT);
    gSounds.clear();
  }
  void Close() {
    // Works only while the viewer takes input, since leaving depends on its answer to B.
    Press(KEY_B);
    for (int i = 0; i < 60 && running_; i++) Frame();
    EXPECT_FALSE(running_);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
  // Valid only while the viewer is the manager's current process, so not after it has ended.
  BSubwayRecordsWork *Work() { return (BSubwayRecordsWork *)mgr_->current->work; }
  // One step of the main loop, with input set before the viewer runs and the wipes moved on after
  // it. An x of -1 means no touch.
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    running_ = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_VBlankUpdate();
    return running_;
  }
  // The three idle frames release the keys, so a repeated key counts as a new press.
  void Press(u32 keys, int x = -1, int y = 0) {
    Frame(keys, x, y);
    for (int i = 0; i < 3; i++) Frame();
  }
  u8 leaders_[BSUBWAY_WIFI_LEADERS][BSUBWAY_LEADER_SIZE];
  BSubwayRecordsParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  bool running_ = false;
};

TEST_F(SubwayRecordsViewer, TheLeadersFillPagesOfTenInRecordOrder) {
  struct Case {
    const char *name;
    std::vector<u32> records;
    u32 count, pages, frames, arrows;
    s32 shown;
  } cases[] = {
      {"30 leaders", {}, 30, 3, 0x3FF, 2, 0},
      {"11 leaders", {}, 11, 2, 0x3FF, 2, 0},
      {"none", {}, 0, 0, 0, 0, -1},
      // Three named records among empty ones: the first three records show.
      {"gaps", {0, 2, 5}, 3, 1, 0x7, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Records from the case before would otherwise still be counted.
    std::memset(leaders_, 0, sizeof leaders_);
    // An empty record list means the first count records, without gaps.
    if (c.records.empty())
      for (u32 i = 0; i < c.count; i++) Leader(i);
    for (u32 i : c.records) Leader(i);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(BSubwayRecords_GetLeaderCount(Work()), c.count);
    // Ten leaders make a page and a remainder takes one more: 30 give 3 pages, 11 give 2, and none
    // give 0.
    EXPECT_EQ(BSubwayRecords_GetPageCount(Work()), c.pages);
    EXPECT_EQ(BSubwayRecords_GetPage(Work()), 0u);
    // One bit for each row with a frame: 0x3FF is all ten rows, 0x7 the first three.
    EXPECT_EQ(BSubwayRecords_GetShownFrames(Work()), c.frames);
    // Bit 1 is the arrow to a later page and bit 0 the one to an earlier page, so the first of
    // several pages shows 2.
    EXPECT_EQ(BSubwayRecords_GetShownArrows(Work()), c.arrows);
    EXPECT_EQ(BSubwayRecords_GetShownRecord(Work()), c.shown);
    Close();
  }
}

TEST_F(SubwayRecordsViewer, LeftAndRightTurnThePagesAndTheRowKeepsItsPlace) {
  for (u32 i = 0; i < 11; i++) Leader(i);
  ASSERT_NO_FATAL_FAILURE(Open());
  Press(KEY_DOWN);
  EXPECT_EQ(BSubwayRecords_GetShownRecord(Work()), 1);
  // The cursor stays on row 1, which on page 1 means record 10 + 1 = 11, one past the last of the
  // 11 leaders.
  Press(KEY_RIGHT);
  EXPECT_EQ(BSubwayRecords_GetPage(Work()), 1u);
  EXPECT_EQ(BSubwayRecords_GetShownFrames(Work()), 0x1u) << "one frame, nine hidden";
  EXPECT_EQ(BSubwayRecords_GetShownArrows(Work()), 1u);
  EXPECT_EQ(BSubwayRecords_GetShownRecord(Work()), -1) << "row 1 of the last page has no leader";
  // Row 0 of the second page is record 10, the last leader.
  Press(KEY_UP);
  EXPECT_EQ(BSubwayRecords_GetShownRecord(Work()), 10);
  Press(KEY_RIGHT);  // no later page
  EXPECT_EQ(BSubwayRecords_GetPage(Work()), 1u);
  Press(KEY_LEFT);
  EXPECT_EQ(BSubwayRecords_GetPage(Work()), 0u);
  EXPECT_EQ(BSubwayRecords_GetShownArrows(Work()), 2u);
  Press(KEY_LEFT);  // no earlier page
  EXPECT_EQ(BSubwayRecords_GetPage(Work()), 0u);
  // Down, Right, Up and Left each sounded; the refused turns did not.
  EXPECT_EQ(gSounds, (std::vector<u16>{1352, 1352, 1352, 1352}));
  Close();
}

TEST_F(SubwayRecordsViewer, BAndTheBackRectangleLeave) {
  struct Case {
    const char *name;
    u32 keys;
    int x, y;
  } cases[] = {{"B", KEY_B, -1, 0}, {"the back rectangle", 0, 240, 180}, {"both at once", KEY_B, 10, 180}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (u32 i = 0; i < 11; i++) Leader(i);
    ASSERT_NO_FATAL_FAILURE(Open());
    // A single frame, so that the page is checked right after the input and before the viewer has
    // closed.
    Frame(c.keys, c.x, c.y);
    EXPECT_EQ(BSubwayRecords_GetPage(Work()), 0u) << "B wins over the arrow's touch";
    for (int i = 0; i < 60 && running_; i++) Frame();
    EXPECT_FALSE(running_);
    // Only the leaving sound is heard, even when the arrow is touched in the same frame.
    EXPECT_EQ(gSounds, std::vector<u16>{1361});
    // Close is not used because it would press B again, so the manager is freed here before the
    // next case opens its own.
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

TEST_F(SubwayRecordsViewer, RecordsNoGameWroteAreShownWithinTheirBytes) {
  struct Case {
    const char *name;
    u8 fill;  // every byte of record 0 after its name
    bool endless;  // a name of eight characters with no end
  } cases[] = {{"a name without its end", 0, true}, {"country and area 255", 0xFF, false},
               {"a sentence of 255s", 0xFF, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(leaders_, 0, sizeof leaders_);
    // The name takes the first 16 bytes, so the fill starts right behind it.
    std::memset(leaders_[0] + 16, c.fill, BSUBWAY_LEADER_SIZE - 16);
    // Eight letters take all 16 bytes and leave no room for an end mark. With a fill of 0 none
    // follows in the record either, so the reader must stop at the field's size.
    u16 name[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    if (!c.endless) name[3] = 0xFFFF;
    std::memcpy(leaders_[0], name, sizeof name);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(BSubwayRecords_GetLeaderCount(Work()), 1u);
    EXPECT_EQ(BSubwayRecords_GetShownRecord(Work()), 0);
    // Keeps the details on screen for some frames, so a viewer that gives up on such a record
    // would be noticed.
    for (int i = 0; i < 10; i++) Frame();
    EXPECT_TRUE(running_);
    Close();
  }
}

// The kit's saved game holds the 11 leaders the viewer's cases put in
// themselves, read through the save's own loading.
class KitSavedLeaders : public m2test::M2Test {};

TEST_F(KitSavedLeaders, TheSavedGameHoldsElevenLeadersOfRank4Room21) {
  Heaps();
  QJL_HIDInit(0, 0);
  QJL_OvlManagerInit(0, 20, 4, 4);
  initTableArea(0);
  mainBackupSystemInit(7, [](int) {}, [](int) {});
  // The saved game must be in place before SaveControl_Create, which loads it.
  std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin", std::filesystem::copy_options::overwrite_existing);
  SaveControl *save = SaveControl_Create(7);
  // Stops here if loading reported errors, since the checks below would then say nothing about the
  // kit's leaders.
  ASSERT_EQ(SaveControl_GetErrors(save), 0u);
  const BSubwayWifiData *wifi = (const BSubwayWifiData *)SaveControl_GetBlockPtr(save, 58);
  EXPECT_TRUE(BSubwayWifiData_HasLeaders(wifi));
  EXPECT_EQ(BSubwayWifiLeader_CountList(wifi->leaders), 11u);
  EXPECT_EQ(BSubwayWifiData_GetLeaderRank(wifi), 4u);
  EXPECT_EQ(BSubwayWifiData_GetLeaderRoom(wifi), 21u);
  SaveControl_Free();
}

}  // namespace subway_records_viewer_test
