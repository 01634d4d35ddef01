// The starter choice over the field: a field task on the field
// application's stack launches it through the engine's own start and frame
// loop and reads the species back. The player presses A while the scene is
// busy, walks the cursor past both ends, looks at the middle creature, says
// no with B, then yes.
#include "f/starter.h"

#include <algorithm>
#include <vector>

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/save_data.h"
#include "f/software_sprite.h"
#include "f/sprite.h"
#include "f/system.h"
#include "f/text_printer.h"

#include "f_frames.h"
#include "field_road.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_starter_test {

// What the player did and saw.
struct Road {
  bool launched = false, ended = false;
  u32 species = 0;
  u32 framesToEnd = 0;
  bool pressedA = false, confirmedWhileLocked = false, modelsBeforeTheOpeningEnded = false;
  std::vector<u32> choicesSeen;
  std::vector<FX_fx32> shrink;
  FX_fx32 cursorMin = 0x7FFFFFFF, cursorMax = -0x7FFFFFFF;
  bool grown = false, hiddenAgain = false, cursorAstray = false;
  bool saidNo = false, backToChoosing = false, questionWindowRedrawn = false, questionWindowCleared = false;
  u32 step = 0;
  // The camera when the prompts begin, and the frames its tilt took.
  u16 angle = 0;
  FX_fx32 distance = 0, targetZ = 0;
  u32 tiltFrames = 0;
};
Road gRoad;

struct StarterEnv {
  ChooseStarterArgs *args;
};
StarterEnv gEnv;

// The script command's half: the record from heap 11 with the save's
// options, the scene launched, and the species read once it has ended.
BOOL StarterTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    gEnv.args = (ChooseStarterArgs *)Heap_Alloc(HEAP_FIELD, sizeof(ChooseStarterArgs));
    gEnv.args->species = 0;
    gEnv.args->options = SaveData_GetOptions(fs->saveData);
    FieldSystem_LaunchChooseStarterApp(fs, gEnv.args);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gRoad.species = gEnv.args->species;
  Heap_Free(gEnv.args);
  gRoad.ended = true;
  return TRUE;
}

ChooseStarterApp *Running() {
  return gSystem.vBlankCallback == ChooseStarterAppMainCallback ? (ChooseStarterApp *)gSystem.vBlankCallbackData
                                                                : nullptr;
}

// Whether the question's window (layer 3 at column 12, row 4) is in the
// layer's map.
bool QuestionWindowShown(ChooseStarterApp *app) {
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->bgConfig, 3);
  return map && map[4 * 32 + 12] != 0;
}

class StarterChoice : public ftest::FieldScreenTest {
 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    gRoad = Road{};
    gEnv = StarterEnv{};
  }
  // One frame of the player, from what the scene shows.
  static u32 Answer(u32 frame) {
    ChooseStarterApp *app = Running();
    if (!app) return 0;
    gRoad.framesToEnd = frame;
    if (app->choiceStep < 3 && (app->models[STARTER_MODEL_OPENED].visible || app->models[STARTER_MODEL_BALL0].visible))
      gRoad.modelsBeforeTheOpeningEnded = true;
    if (app->choiceStep == 4 && !gRoad.pressedA) gRoad.confirmedWhileLocked = true;
    if (app->choiceStep == 3 && app->subStep == 1) gRoad.tiltFrames++;
    if (app->choiceStep == 3 && app->subStep == 3) {
      gRoad.angle = Camera_GetAngle(app->camera).x;
      gRoad.distance = Camera_GetDistance(app->camera);
      gRoad.targetZ = app->cameraTarget.z;
    }
    if (app->inputLock && app->choiceStep < 4) {
      // A now and then while the scene is busy.
      return frame % 2 ? (u32)PAD_BUTTON_A : 0u;
    }
    if (app->choiceStep == 3 && app->subStep == 8) {
      if (gRoad.saidNo && app->previewWindow) gRoad.hiddenAgain = !app->previewWindow->visible;
      if (gRoad.saidNo && !gRoad.backToChoosing) {
        gRoad.backToChoosing = true;
        gRoad.questionWindowRedrawn = QuestionWindowShown(app);
      }
      // The cursor's sprite is drawn where the bob puts it.
      if (!app->cursor.sprite || !Sprite_GetDrawFlag(app->cursor.sprite) ||
          Sprite_GetPosition(app->cursor.sprite)->y != app->cursor.shownY ||
          Sprite_GetPosition(app->cursor.sprite)->x != app->cursorPositions[app->choice][0] * 4096)
        gRoad.cursorAstray = true;
      if (app->choice == 1) {
        const FX_fx32 y = app->cursor.shownY;
        gRoad.cursorMin = std::min(gRoad.cursorMin, y), gRoad.cursorMax = std::max(gRoad.cursorMax, y);
      }
      // Left on the first, Right three times, Left once: the middle ball;
      // there the cursor bobs a full period before A.
      static const u32 kKeys[] = {PAD_KEY_LEFT, PAD_KEY_RIGHT, PAD_KEY_RIGHT, PAD_KEY_RIGHT, PAD_KEY_LEFT};
      const u32 i = gRoad.step++;
      gRoad.choicesSeen.push_back(app->choice);
      if (gRoad.saidNo) return i == 10 ? (u32)PAD_BUTTON_A : 0u;  // the same ball again
      if (i % 2) return 0;
      if (i / 2 < 5) return kKeys[i / 2];
      if (i < 80) return 0;
      gRoad.step = 0;
      gRoad.pressedA = true;
      return PAD_BUTTON_A;
    }
    if (app->choiceStep == 4 && app->subStep == 2 && app->previewWindow) {
      // Grown: the window's corner at (64, 32), its full size, shown.
      const SoftwareSpritePosition at = SoftwareSprite_GetPosition(app->previewWindow);
      gRoad.grown = at.x == 64 && at.y == 32 && app->previewWindow->scaleX == 4096 && app->previewWindow->visible;
    }
    if (app->choiceStep == 4 && app->subStep == 3) {
      if (!gRoad.saidNo) gRoad.questionWindowCleared = !QuestionWindowShown(app);
      const u32 i = gRoad.step++;
      if (i % 2) return 0;
      if (!gRoad.saidNo) {
        gRoad.saidNo = true;
        return PAD_BUTTON_B;
      }
      return PAD_BUTTON_A;
    }
    if (app->choiceStep == 4 && app->subStep == 4) gRoad.shrink.push_back(app->windowMovement.shownScale);
    return 0;
  }
  void Run() { ftest::RunOverTheField(StarterTask, &gEnv, 1200, gRoad.ended, gRoad.launched, Answer, Press); }
};
TEST_F(StarterChoice, AFieldTaskLaunchesItAndReadsTheConfirmedSpeciesBack) {
  Run();
  ASSERT_TRUE(gRoad.launched);
  ASSERT_TRUE(gRoad.ended) << "the scene did not end; frames " << ftest::gFrames << " last " << gRoad.framesToEnd;
  EXPECT_EQ(gRoad.species, 390u);
  // A pressed while the scene was busy confirmed nothing, and nothing
  // opened before the opening model had played.
  EXPECT_FALSE(gRoad.confirmedWhileLocked);
  EXPECT_FALSE(gRoad.modelsBeforeTheOpeningEnded);
  // The camera tilted down to -50 degrees, 200 units from a target 36
  // units nearer, in 7 frames.
  EXPECT_EQ(gRoad.angle, (u16)-9102);
  EXPECT_EQ(gRoad.distance, 0xC8000);
  EXPECT_EQ(gRoad.targetZ, 0x24000);
  EXPECT_EQ(gRoad.tiltFrames, 7u);
  // Left on the first ball and the third Right on the last did nothing.
  std::vector<u32> seen;
  for (u32 c : gRoad.choicesSeen)
    if (seen.empty() || seen.back() != c) seen.push_back(c);
  EXPECT_EQ(seen, (std::vector<u32>{0, 1, 2, 1}));
  // The middle ball's cursor bobs between 74 and 90.
  EXPECT_FALSE(gRoad.cursorAstray);
  EXPECT_EQ((gRoad.cursorMin + 2048) / 4096, 74);
  EXPECT_EQ((gRoad.cursorMax + 2048) / 4096, 90);
  // B said no: the preview shrank in three pictures and one below the
  // start size, and the question's window came back.
  EXPECT_TRUE(gRoad.saidNo);
  EXPECT_TRUE(gRoad.questionWindowCleared);
  EXPECT_TRUE(gRoad.backToChoosing);
  EXPECT_TRUE(gRoad.questionWindowRedrawn);
  EXPECT_EQ(gRoad.shrink, (std::vector<FX_fx32>{3276, 2457, 1638, 819}));
  EXPECT_TRUE(gRoad.grown);
  EXPECT_TRUE(gRoad.hiddenAgain);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_STARTER), 0u);  // the heap is gone
}

// The movement every part of the scene shares: truncated toward zero, done
// at the step count; the way back below zero keeps the same line.
TEST(StarterMovements, StepsTruncateTowardZeroAndEndAtTheCount) {
  struct Case {
    s32 start, end, n, current;
    BOOL done;
  } cases[] = {
      {1638, 4096, 4, 3276, FALSE},    {1638, 4096, 6, 4096, TRUE},           {1638, 4096, -2, 819, FALSE},
      {-5461, -9102, 1, -6067, FALSE}, {0x12C000, 0xC8000, 6, 0xC8000, TRUE}, {78 * 4096, 128 * 4096, 7, 558421, TRUE},
  };
  for (const Case &c : cases) {
    StarterMovement m;
    StarterMovement_Init(&m, c.start, c.end, 6);
    EXPECT_EQ(StarterMovement_Advance(&m, c.n), c.done) << c.start << " " << c.n;
    EXPECT_EQ(m.current, c.current) << c.start << " " << c.n;
  }
}

}  // namespace f_starter_test
