// The computer's hall of fame viewer over the field: a field task stores
// two wins through the save, opens the viewer by its launcher and waits
// for it; the titles printed follow the keys, and B leaves into the field.
#include <string>
#include <vector>

#include "f/field_app_launchers.h"
#include "f/hall_of_fame.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/pc_hall_of_fame.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/window.h"

#include "field_road.h"

using namespace QZ_NS;

namespace f_journal_app_test {
struct Line {
  const Window *window;
  u32 x, y;
  std::string text;
};
extern bool gWatch;
extern std::vector<Line> gLines;
}  // namespace f_journal_app_test

namespace f_pc_hall_of_fame_test {

struct Road {
  bool launched = false, ended = false, opened = false;
  u32 wins = 2;
};
Road gRoad;

BOOL ViewerTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    u32 status = 0;
    HallOfFame *hall = (HallOfFame *)SaveData_HallOfFame(fs->saveData, HEAP_FIELD, &status);
    HallOfFame_Init(hall);
    for (u32 w = 0; w < gRoad.wins; w++) {
      const RTC_Date date = {26, 3 + w, 9, 0};
      HallOfFame_AddEntry(hall, SaveData_GetParty(fs->saveData), &date);
    }
    SaveData_SaveHallOfFame(fs->saveData, hall);
    Heap_Free(hall);
    void *block = FieldTask_OpenPCHallOfFameScreen(fs);
    gRoad.opened = block != nullptr;
    *(void **)FieldTask_GetEnv(task) = block;
    *state = 1;
    return FALSE;
  }
  if (fs->processManager->child) return FALSE;
  if (void *block = *(void **)FieldTask_GetEnv(task)) Heap_Free(block);
  gRoad.ended = true;
  return TRUE;
}

class PCHallOfFame : public ftest::SavedFieldTest {
 protected:
  void SetUp() override {
    SavedFieldTest::SetUp();
    UseKitFile(PathOf(fkit::kPCHallOfFameArchive).c_str());
    UseKitFile(PathOf(fkit::kHallOfFameSpriteArchive).c_str());
    gRoad = Road{};
    f_journal_app_test::gLines.clear();
    f_journal_app_test::gWatch = true;
  }
  void TearDown() override {
    f_journal_app_test::gWatch = false;
    SavedFieldTest::TearDown();
  }
  // The titles printed, in order.
  static std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (const auto &l : f_journal_app_test::gLines)
      if (l.text.rfind("HOFV0:", 0) == 0) out.push_back(l.text);
    return out;
  }
  void Run(u32 (*answer)(u32)) {
    static void *block = nullptr;
    ftest::RunOverTheField(ViewerTask, &block, 600, gRoad.ended, gRoad.launched, answer, Press);
  }
};

// Two wins: the newest shows first; Left pages to the older, Right back;
// B leaves with the field running again.
TEST_F(PCHallOfFame, TwoWinsPageByEntryAndBLeaves) {
  Run([](u32 f) -> u32 {
    if (f == 150) return PAD_KEY_LEFT;
    if (f == 170) return PAD_KEY_RIGHT;
    if (f == 190) return PAD_BUTTON_B;
    return 0;
  });
  EXPECT_TRUE(gRoad.opened);
  EXPECT_TRUE(gRoad.ended);
  const std::vector<std::string> titles = Titles();
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_NE(titles[0], titles[1]);
  EXPECT_EQ(titles[0], titles[2]);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_PC_HALL_OF_FAME_DISPLAY), 0u);
}

// A block with no wins stored closes the viewer at once, printing nothing.
TEST_F(PCHallOfFame, NoWinsClosesAtOnce) {
  gRoad.wins = 0;
  Run([](u32) -> u32 { return 0; });
  EXPECT_TRUE(gRoad.opened);
  EXPECT_TRUE(gRoad.ended);
  EXPECT_TRUE(Titles().empty());
}

}  // namespace f_pc_hall_of_fame_test
