// The signature pad over the field, started as the story's script command
// starts it (the field's launcher, the save as its argument): strokes of
// the pen stamped with the brush on the canvas, the done button and the
// two questions answered by touch, the canvas kept in the trainer case
// block and in save.bin after a save. Besides, the canvas's conversion.
#include "f/signature.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/trainer_card.h"
#include "f/yes_no_touch_menu.h"
#include "tp/tp.h"

#include "f_frames.h"
#include "field_child_fixture.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_signature_test {

bool gEnded;

BOOL SignTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    FieldSystem_LaunchSignatureApp(fs);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gEnded = true;
  return TRUE;
}

using InkDot = std::pair<s32, s32>;

// The ink a brush stamps along the sample points of one stroke, each
// joined to the one before (screen pixels; the canvas at 32, 72).
std::set<InkDot> Stamped(const std::vector<InkDot> &points, u32 brush) {
  std::set<InkDot> ink;
  const auto stamp = [&](s32 x, s32 y) {
    for (u32 row = 0; row < 4; row++)
      for (u32 px = 0; px < 4; px++)
        if ((fkit::KitSignatureBrushByte(brush, row, px / 2) >> (4 * (px & 1)) & 0xF) == 1) {
          const s32 cx = x + (s32)px, cy = y + (s32)row;
          if (cx >= 0 && cy >= 0 && cx < 192 && cy < 64) ink.insert({cx, cy});
        }
  };
  for (size_t i = 1; i < points.size(); i++) {
    // The kit's strokes run straight along a row or a column.
    s32 x0 = points[i - 1].first - 32, y0 = points[i - 1].second - 72, x1 = points[i].first - 32,
        y1 = points[i].second - 72;
    for (s32 x = std::min(x0, x1); x <= std::max(x0, x1); x++)
      for (s32 y = std::min(y0, y1); y <= std::max(y0, y1); y++) stamp(x, y);
  }
  return ink;
}

std::set<InkDot> InkOf(const u8 *signature) {
  std::set<InkDot> ink;
  for (u32 tile = 0; tile < 192; tile++)
    for (u32 row = 0; row < 8; row++)
      for (u32 px = 0; px < 8; px++)
        if (signature[tile * 8 + row] >> px & 1) ink.insert({(s32)(tile % 24 * 8 + px), (s32)(tile / 24 * 8 + row)});
  return ink;
}

class SignaturePad : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    for (u32 archive : {26u, 84u, 95u}) UseKitFile(PathOf(archive).c_str());
    ftest::gFrames = 0;
    gEnded = false;
  }
  void TearDown() override {
    s_tpData = {};
    FieldChildFixture::TearDown();
  }
  // The pen's plan: each entry a point held for one frame, or a lift
  // (x 0xFFFF) for one; a tap is a point and a lift.
  struct Pen {
    u16 x, y;
  };
  static constexpr Pen kLift = {0xFFFF, 0};
  static TP_Point At(Pen p) { return p.x == 0xFFFF ? TP_Point{} : TP_Point{p.x, p.y, 1, TP_VALIDITY_VALID}; }
  // The pen for the next frame, on the panel.
  static void Sample(Pen p) { s_tpData = At(p); }
  // Centre of the yes (0) or no (1) button of the shown menu.
  static Pen Answer(const SignatureApp *app, u32 button) {
    const TouchScreenHitTable &r = app->yesNoMenu->hitTable[button];
    return {(u16)((r.rect.left + r.rect.right) / 2), (u16)((r.rect.top + r.rect.bottom) / 2)};
  }
  // Runs the pad: `next` gives the pen's plan whenever the pad waits in a
  // sub-state for the pen (the plan runs out before the next is asked).
  void Run(const std::function<std::vector<Pen>(SignatureApp *, u32 subState)> &next) {
    std::vector<Pen> plan;
    size_t at = 0;
    PlayOverTheField(
        SignTask, nullptr, &gEnded,
        [&](u32) -> u32 {
          int *state = nullptr;
          SignatureApp *app = RunningChild<SignatureApp>(SignatureApp_Init, &state);
          if (at < plan.size()) {
            Sample(plan[at++]);
            return 0;
          }
          Sample(kLift);
          if (!app || *state != 1) return 0;
          const bool asking = app->subState == 3 || app->subState == 6;
          const bool waiting =
              app->subState == 1 || (asking && app->yesNoMenu->selected == TOUCH_MENU_NOTHING_SELECTED);
          if (!waiting) return 0;
          plan = next(app, app->subState);
          at = 0;
          if (at < plan.size()) Sample(plan[at++]);
          return 0;
        },
        nullptr, 3000);
  }
};

// A stroke right and down with the first brush, the done button, yes: the
// canvas's ink is the trainer case's signature (the card's back shows it),
// the record rises, and save.bin keeps it.
TEST_F(SignaturePad, TheDrawnSignatureIsKeptInTheTrainerCaseAndTheSave) {
  const std::vector<InkDot> stroke = {{40, 80}, {50, 80}, {50, 90}};
  u32 asked = 0, signed_ = 0;
  Run([&](SignatureApp *app, u32 subState) -> std::vector<Pen> {
    if (subState == 1 && asked == 0) {
      asked++;
      GameRecords *records = app->gameRecords;
      signed_ = GameRecords_GetRecordValue(records, 114);
      std::vector<Pen> plan;
      for (const InkDot &p : stroke) plan.push_back({(u16)p.first, (u16)p.second});
      plan.push_back(kLift);
      return plan;
    }
    if (subState == 1) return {{220, 180}, kLift};  // done
    return {Answer(app, 0), kLift};                  // yes
  });
  ASSERT_TRUE(gEnded);
  SaveData *save = sFieldSystem->saveData;
  const u8 *signature = TrainerCaseSaveData_GetSignature(SaveData_GetTrainerCaseSaveData(save));
  const std::set<InkDot> want = Stamped(stroke, 0);
  EXPECT_EQ(InkOf(signature), want);
  static u8 pixels[TRAINER_CARD_SIGNATURE_PIXELS];
  TrainerCase_ConvertSignature1BppTo8Bpp(signature, pixels);
  EXPECT_EQ(pixels[64 * (1 * 24 + 1) + 0 * 8 + 0], 1) << "the card shows canvas pixel (8, 8)";
  GameRecords *records = SaveData_GetGameRecords(save);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 114), signed_ + 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_SIGNATURE), 0u) << "the heap is gone";
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  KovatSaveReload();
  EXPECT_EQ(InkOf(TrainerCaseSaveData_GetSignature(SaveData_GetTrainerCaseSaveData(SaveData_Ptr()))), want);
}

// The second brush from its rectangle; a stroke from outside the canvas is
// cut at its edge; "no" to done, then "no" to starting over keeps it, the
// done button pressed again while asked does nothing, "yes" to starting
// over clears it, and an untouched canvas confirmed is an empty signature.
TEST_F(SignaturePad, StartingOverClearsTheCanvasAndAnEmptyOneIsKeptEmpty) {
  u32 step = 0;
  std::set<InkDot> afterClippedStroke, afterKeep;
  u32 subStateAfterSecondDone = 0;
  const auto canvas = [](SignatureApp *app) {
    static u8 bits[SIGNATURE_BYTES];
    SignatureApp_ConvertSignature4BppTo1Bpp((const u8 *)app->windows[5].pixels, bits);
    return InkOf(bits);
  };
  Run([&](SignatureApp *app, u32 subState) -> std::vector<Pen> {
    switch (step++) {
      case 0: return {{10, 170}, kLift, {30, 64}, {30, 96}, kLift};  // brush 1, a stroke
      case 1:
        afterClippedStroke = canvas(app);
        return {{220, 180}, kLift};  // done
      case 2: return {{220, 180}, kLift, Answer(app, 1), kLift};  // done again, then no
      case 3: return {Answer(app, 1), kLift};  // keep it
      case 4:
        afterKeep = canvas(app);
        return {{220, 180}, kLift};
      case 5: return {Answer(app, 1), kLift};
      case 6: return {Answer(app, 0), kLift};  // start over
      case 7:
        subStateAfterSecondDone = subState;
        return {{220, 180}, kLift};
      default: return {Answer(app, 0), kLift};
    }
  });
  ASSERT_TRUE(gEnded);
  // Brush 1 (4 x 4) down canvas column -2 from row -8 to 24: columns 0
  // and 1 of rows 0-27 fall inside.
  std::set<InkDot> want;
  for (s32 x = 0; x < 2; x++)
    for (s32 y = 0; y <= 27; y++) want.insert({x, y});
  EXPECT_EQ(afterClippedStroke, want);
  EXPECT_EQ(afterKeep, want) << "no to starting over keeps the drawing";
  EXPECT_EQ(subStateAfterSecondDone, 1u);
  const u8 *signature = TrainerCaseSaveData_GetSignature(SaveData_GetTrainerCaseSaveData(sFieldSystem->saveData));
  EXPECT_TRUE(InkOf(signature).empty());
}

TEST(SignatureCanvas, OnlyColourOneIsInkTileRowByTileRow) {
  static u8 canvas[SIGNATURE_CANVAS_BYTES];
  static u8 bits[SIGNATURE_BYTES];
  std::fill(std::begin(canvas), std::end(canvas), 0x22);  // paper
  canvas[0] = 0x21;               // tile 0, row 0: pixel 0 ink, pixel 1 paper
  canvas[32 * 5 + 4 * 3 + 3] = 0x13;  // tile 5, row 3: pixel 6 colour 3, pixel 7 ink
  SignatureApp_ConvertSignature4BppTo1Bpp(canvas, bits);
  EXPECT_EQ(bits[0], 0x01);
  EXPECT_EQ(bits[8 * 5 + 3], 0x80);
  u32 ink = 0;
  for (u8 b : bits) ink += (u32)__builtin_popcount(b);
  EXPECT_EQ(ink, 2u);
}

}  // namespace f_signature_test
