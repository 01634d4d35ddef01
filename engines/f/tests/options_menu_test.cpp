// The options menu over the field: the start menu's half (a field task on
// the field application's stack) opens it on the save's options word
// through the engine's start and frame loop; the player's keys change
// entries, leave, and answer the question. What was kept reaches save.bin.
#include "f/options_menu.h"

#include <vector>

#include "f/application.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/system.h"
#include "f/text_printer.h"

#include "f_test.h"
#include "field_road.h"

using namespace QZ_NS;

namespace f_options_menu_test {

enum : u32 { A = 0x1, B = 0x2, RIGHT = 0x10, LEFT = 0x20, UP = 0x40, DOWN = 0x80 };

// A key given once the menu is in `state` (for the question: once the
// yes/no menu is up), then the next.
struct Step {
  u32 state;
  u32 keys;
};

struct Road {
  std::vector<Step> steps;
  u32 next = 0;
  bool launched = false, ended = false, asked = false, released = false;
  // Entry 0's choice after each step, the cursor, and how long the
  // description printed letter by letter after a text speed change.
  std::vector<u32> choices, cursors;
  u32 slowFrames = 0, fastFrames = 0;
  u32 lastSpeedChoice = 99, printing = 0;
  OptionsMenu seen{};
  bool seenOnce = false;
};
Road gRoad;

OptionsMenu *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  return child && child->appTemplate.init == OptionsMenu_Init && child->data ? (OptionsMenu *)child->data : nullptr;
}

void *gBlock;

BOOL OptionsTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    gBlock = FieldSystem_OpenOptionsMenu(fs);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  Heap_Free(gBlock);  // as the start menu does once the menu has ended
  gRoad.ended = true;
  return TRUE;
}

u32 Answer() {
  OptionsMenu *m = Running();
  if (!m) return 0;
  Road &r = gRoad;
  if (m->state == OPTIONS_MENU_STATE_ANSWER) r.asked = true;
  if (m->state == OPTIONS_MENU_STATE_INPUT && !r.seenOnce) r.seen = *m, r.seenOnce = true;
  // Frames the description prints after a text speed change.
  if (m->state == OPTIONS_MENU_STATE_INPUT && m->printerId != TEXT_PRINTER_NONE && Text_IsPrinterActive(m->printerId)) {
    if (r.lastSpeedChoice == 0) r.slowFrames++;
    if (r.lastSpeedChoice == 2) r.fastFrames++;
    return 0;
  }
  // A frame without keys between two presses, so each is a new one.
  if (r.released) return r.released = false, 0u;
  if (r.next >= r.steps.size() || m->state != r.steps[r.next].state) return 0;
  r.released = true;
  if (r.next > 0) {
    r.choices.push_back(m->entries[0].currentChoice);
    r.cursors.push_back(m->cursor);
  }
  const u32 keys = r.steps[r.next++].keys;
  if (m->state == OPTIONS_MENU_STATE_INPUT && m->cursor == 0 && (keys & (LEFT | RIGHT))) {
    const u32 n = m->entries[0].choiceCount, c = m->entries[0].currentChoice;
    r.lastSpeedChoice = keys & RIGHT ? (c + 1) % n : (c + n - 1) % n;
  } else {
    r.lastSpeedChoice = 99;
  }
  return keys;
}

class OptionsMenuRoad : public ftest::SavedFieldTest {
 protected:
  void SetUp() override {
    SavedFieldTest::SetUp();
    UseKitFile(PathOf(fkit::kOptionsArchive).c_str());
    gRoad = Road{};
  }
  // Starts with the given options word in the save.
  void Run(std::vector<Step> steps, Options start) {
    gRoad.steps = std::move(steps);
    gStart = start;
    ftest::RunOverTheField(
        [](FieldTask *task) -> BOOL {
          FieldSystem *fs = FieldTask_GetFieldSystem(task);
          if (*FieldTask_GetState(task) == 0) *SaveData_GetOptions(fs->saveData) = gStart;
          return OptionsTask(task);
        },
        nullptr, 1500, gRoad.ended, gRoad.launched, [](u32) { return Answer(); }, Press);
    ASSERT_TRUE(gRoad.launched);
    ASSERT_TRUE(gRoad.ended) << "the menu did not close; step " << gRoad.next;
    EXPECT_EQ(gRoad.next, gRoad.steps.size());
    EXPECT_EQ(Running(), nullptr);
  }
  static Options Word(u32 speed, u32 sound, u32 scene, u32 style, u32 button, u32 frame) {
    Options o = 0;
    Options_SetTextSpeed(&o, speed), Options_SetSoundMode(&o, sound), Options_SetBattleScene(&o, scene);
    Options_SetBattleStyle(&o, style), Options_SetButtonMode(&o, button), Options_SetFrame(&o, frame);
    return o;
  }
  static Options Saved() { return *SaveData_GetOptions(sFieldSystem->saveData); }
  static inline Options gStart = 0;
};

constexpr u32 IN = OPTIONS_MENU_STATE_INPUT, ASK = OPTIONS_MENU_STATE_ANSWER;

// Text speed to the slowest, then to the fastest (the description printed
// again at each), the button mode and the frame changed, B, "yes": the new
// word is kept, reaches save.bin and comes back after a reload.
TEST_F(OptionsMenuRoad, YesKeepsTheChangesWhichReachTheSave) {
  Run({{IN, LEFT}, {IN, RIGHT}, {IN, RIGHT}, {IN, DOWN}, {IN, DOWN}, {IN, DOWN}, {IN, DOWN}, {IN, RIGHT},
       {IN, DOWN}, {IN, LEFT}, {IN, B}, {ASK, A}},
      Word(1, 0, 0, 0, 0, 3));
  EXPECT_TRUE(gRoad.asked);
  // The description printed again at the new speed: 8 frames a letter at
  // speed 0 against 1 at speed 2.
  ASSERT_GT(gRoad.fastFrames, 0u);
  EXPECT_EQ(gRoad.slowFrames, 8 * gRoad.fastFrames);
  const Options kept = Word(2, 0, 0, 0, 1, 2);
  EXPECT_EQ(Saved(), kept);
  EXPECT_EQ(gSystem.buttonMode, (u32)BUTTON_MODE_START_IS_X);
  ASSERT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
  *SaveData_GetOptions(sFieldSystem->saveData) = 0;
  KovatSaveReload();
  EXPECT_EQ(*SaveData_GetOptions(SaveData_Ptr()), kept);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_OPTIONS_MENU), 0u);  // the heap is gone
}

// "No" puts back every setting the preview applied: the text speed in the
// word and the button mode of the keys.
TEST_F(OptionsMenuRoad, NoRestoresEverySettingThePreviewApplied) {
  const Options start = Word(1, 1, 1, 0, 0, 0);
  Run({{IN, RIGHT}, {IN, UP}, {IN, UP}, {IN, RIGHT}, {IN, UP}, {IN, RIGHT}, {IN, B}, {ASK, B}}, start);
  EXPECT_TRUE(gRoad.asked);
  EXPECT_EQ(Saved(), start);
  EXPECT_EQ(gSystem.buttonMode, (u32)BUTTON_MODE_NORMAL);
}

// Moving and wrapping: left on choice 0 wraps to the last, right on the
// last to 0; up from entry 0 reaches the closing entry, where left and
// right do nothing and A leaves; a change undone asks nothing.
TEST_F(OptionsMenuRoad, ChoicesAndCursorWrapAndAChangeUndoneAsksNothing) {
  Run({{IN, LEFT}, {IN, LEFT}, {IN, RIGHT}, {IN, RIGHT}, {IN, UP}, {IN, LEFT}, {IN, DOWN}, {IN, UP}, {IN, A}},
      Word(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(gRoad.choices, (std::vector<u32>{2, 1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(gRoad.cursors, (std::vector<u32>{0, 0, 0, 0, 6, 6, 0, 6}));
  EXPECT_FALSE(gRoad.asked);
  EXPECT_EQ(Saved(), Word(0, 0, 0, 0, 0, 0));
}

// A saved value past its entry's choices shows choice 0 and stays in the
// word while that entry is not changed; another entry's change is kept.
TEST_F(OptionsMenuRoad, ASavedValuePastItsChoicesShowsChoiceZeroAndIsKeptUnchanged) {
  Run({{IN, DOWN}, {IN, DOWN}, {IN, RIGHT}, {IN, B}, {ASK, A}}, Word(7, 3, 0, 0, 0, 0));
  ASSERT_TRUE(gRoad.seenOnce);
  EXPECT_EQ(gRoad.seen.entries[0].currentChoice, 0u);
  EXPECT_EQ(gRoad.seen.entries[1].currentChoice, 0u);
  EXPECT_EQ(Saved(), Word(7, 3, 1, 0, 0, 0));
}

// Choice counts from the ROM are held to 1-20: 0 would divide in the wrap
// and more than 20 would run past the strings.
TEST_F(OptionsMenuRoad, ChoiceCountsFromTheRomAreHeldToOneToTwenty) {
  auto *counts = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "options_menu_sNumChoicesPerEntry", nullptr);
  ASSERT_NE(counts, nullptr);
  counts[2] = 0, counts[3] = 25;
  Run({{IN, DOWN}, {IN, DOWN}, {IN, RIGHT}, {IN, DOWN}, {IN, LEFT}, {IN, B}, {ASK, A}}, Word(1, 0, 0, 0, 0, 0));
  EXPECT_EQ(gRoad.seen.entries[2].choiceCount, 1u);
  EXPECT_EQ(gRoad.seen.entries[3].choiceCount, 20u);
  // Left from 0 of 20 gives 19, kept in the style's one bit.
  EXPECT_EQ(Saved(), Word(1, 0, 0, 19 & 1, 0, 0));
}

}  // namespace f_options_menu_test
