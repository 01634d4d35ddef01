// The computer's hall of fame viewer over the field: a field task stores
// two wins through the save, opens the viewer by its launcher and waits
// for it; the titles printed follow the keys, and B leaves into the field.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "f/field_app_launchers.h"
#include "f/hall_of_fame.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/pc_hall_of_fame.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/sprite.h"
#include "f/window.h"

#include "field_road.h"
#include "printed_lines.h"

using namespace QZ_NS;

namespace f_pc_hall_of_fame_test {

// The keys pressed in turn, each once the viewer has settled; what each
// key printed and which pictures showed after it.
struct Step {
  std::vector<std::string> lines;
  std::vector<bool> shown;
  s32 index = -1, selected = -1;
};
struct Road {
  bool launched = false, ended = false, opened = false, write = false;
  std::vector<u32> keys;
  std::vector<Step> steps;
  u32 quiet = 0;
};
Road gRoad;

PCHallOfFameAppData *Viewer() {
  if (!sFieldSystem || !sFieldSystem->processManager || !sFieldSystem->processManager->child) return nullptr;
  if (HeapExp_FndGetTotalFreeSize(HEAP_PC_HALL_OF_FAME_APP) == 0) return nullptr;
  return (PCHallOfFameAppData *)ApplicationManager_Data(sFieldSystem->processManager->child);
}

// After each settled frame the step's picture; the next key after five.
u32 Answer(u32) {
  PCHallOfFameAppData *app = Viewer();
  if (!app || !app->display || app->transitionRunning) return 0;
  if (!gRoad.steps.empty()) {
    Step &s = gRoad.steps.back();
    s.shown.clear();
    for (Sprite *sprite : app->display->sprites) s.shown.push_back(sprite && Sprite_GetDrawFlag(sprite));
    s.index = app->index, s.selected = app->view.selected;
  }
  if (++gRoad.quiet < 5 || gRoad.steps.empty() || gRoad.steps.size() > gRoad.keys.size()) return 0;
  gRoad.quiet = 0;
  for (const auto &l : f_journal_app_test::gLines) gRoad.steps.back().lines.push_back(l.text);
  f_journal_app_test::gLines.clear();
  const u32 key = gRoad.keys[gRoad.steps.size() - 1];
  gRoad.steps.push_back({});
  return key;
}

// Opens the viewer as the computer does, over the saved block; with
// `write` the save's hall of fame is emptied first.
BOOL ViewerTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  void **block = (void **)FieldTask_GetEnv(task);
  if (*state == 0) {
    if (gRoad.write) {
      u32 status = 0;
      void *hall = SaveData_HallOfFame(fs->saveData, HEAP_FIELD, &status);
      HallOfFame_Init(hall);
      SaveData_SaveHallOfFame(fs->saveData, hall);
      Heap_Free(hall);
    }
    *block = FieldTask_OpenPCHallOfFameScreen(fs);
    gRoad.opened = *block != nullptr;
    gRoad.steps.push_back({});  // the opening
    *state = 1;
    return FALSE;
  }
  if (fs->processManager->child) return FALSE;
  if (*block) Heap_Free(*block);
  gRoad.ended = true;
  return TRUE;
}

class PCHallOfFame : public ftest::SavedFieldTest {
 protected:
  void SetUp() override {
    SavedFieldTest::SetUp();
    std::filesystem::remove("save.bin");
    std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kHallOfFameSavedGamePath).c_str()), "save.bin");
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
  void Run() {
    static void *block = nullptr;
    block = nullptr;
    ftest::RunOverTheField(ViewerTask, &block, 1500, gRoad.ended, gRoad.launched, Answer, Press);
  }
  // The lines of a step that begin with `prefix`.
  static std::vector<std::string> With(const Step &s, const std::string &prefix) {
    std::vector<std::string> out;
    for (const std::string &l : s.lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  static std::string Digits(std::initializer_list<u32> digits) {
    std::string s;
    for (u32 d : digits) s += (char)(fkit::kDigitCode0 + d);
    return s;
  }
};

// The kit's two wins: the newest first with its first creature; Down
// walks its creatures and on into the older win (wrapping), whose picture
// of a species past the table stays hidden; A turns to the moves, kept
// over Right back to the newest; Up from a first creature selects the
// older win's last, wrapping from the oldest to the newest; B leaves.
TEST_F(PCHallOfFame, TheKitsTwoWinsPageByCreatureAndEntry) {
  gRoad.keys = {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A, PAD_KEY_RIGHT, PAD_KEY_UP, PAD_KEY_UP, PAD_BUTTON_B};
  Run();
  ASSERT_TRUE(gRoad.opened);
  EXPECT_TRUE(gRoad.ended);
  ASSERT_EQ(gRoad.steps.size(), gRoad.keys.size() + 1);
  const std::vector<Step> &s = gRoad.steps;
  const auto title = [&](u32 i) { return With(s[i], "HOFV0:"); };
  // Opening: number 2, 2026, the month, 25; FIRST's details.
  ASSERT_EQ(title(0).size(), 1u);
  const std::string newest = title(0)[0];
  EXPECT_NE(newest.find(Digits({2, 0, 2, 6})), std::string::npos) << newest;
  EXPECT_EQ(s[0].lines.size() >= 2 && s[0].lines[1] == "FIRST", true) << ::testing::PrintToString(s[0].lines);
  EXPECT_EQ(s[0].shown, (std::vector<bool>{true, true, false, false, false, false}));
  // Down: THIRD's details (male, its own first owner), no new title.
  EXPECT_TRUE(title(1).empty());
  EXPECT_EQ(s[1].lines, (std::vector<std::string>{"THIRD", "HOFV5", "VSK4", "HOFV3", s[1].lines[4], "HOFV2", "OTHER"}));
  EXPECT_EQ(s[1].lines[4].rfind("HOFV1:", 0), 0u);
  EXPECT_EQ(s[1].selected, 1);
  // Down past the last: the older win (number 1, 2025), its picture hidden.
  ASSERT_EQ(title(2).size(), 1u);
  EXPECT_NE(title(2)[0], newest);
  EXPECT_NE(title(2)[0].find(Digits({2, 0, 2, 5})), std::string::npos) << title(2)[0];
  EXPECT_EQ(s[2].index, 1);
  EXPECT_EQ(s[2].selected, 0);
  EXPECT_EQ(s[2].shown, std::vector<bool>(6, false));
  // A: the moves, one before the first empty slot.
  EXPECT_EQ(With(s[3], "MOVE").size(), 1u) << ::testing::PrintToString(s[3].lines);
  // Right: the newest again, still on the moves (FIRST's two).
  ASSERT_EQ(title(4).size(), 1u);
  EXPECT_EQ(title(4)[0], newest);
  EXPECT_EQ(With(s[4], "MOVE").size(), 2u) << ::testing::PrintToString(s[4].lines);
  // Up from the first creature: the older win's last creature.
  EXPECT_EQ(s[5].index, 1);
  EXPECT_EQ(s[5].selected, 0);
  // Up again: from the oldest round to the newest, its last creature.
  EXPECT_EQ(s[6].index, 0);
  EXPECT_EQ(s[6].selected, 1);
  EXPECT_EQ(s[6].shown, (std::vector<bool>{true, true, false, false, false, false}));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_PC_HALL_OF_FAME_APP), 0u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_PC_HALL_OF_FAME_DISPLAY), 0u);
}

// A block with no wins stored closes the viewer at once, printing nothing.
TEST_F(PCHallOfFame, NoWinsClosesAtOnce) {
  gRoad.write = true;
  Run();
  EXPECT_TRUE(gRoad.opened);
  EXPECT_TRUE(gRoad.ended);
  for (const auto &l : f_journal_app_test::gLines) EXPECT_NE(l.text.rfind("HOFV", 0), 0u) << l.text;
}

}  // namespace f_pc_hall_of_fame_test
