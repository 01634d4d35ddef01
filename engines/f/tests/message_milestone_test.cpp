// The message milestone: through the real start-up (the kit's fonts) and
// frame loop, a test application opens a framed message box, prints the
// kit's message with its argument filled one code per print pass, holds at
// the wait until A, clears and prints the second page, then asks yes or no.
// The window's bytes in VRAM follow the kit's glyphs placed by hand.
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/speed.h"

#include "f/main.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/string_template.h"
#include "f/window_frame.h"
#include "f_frames.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_message_milestone_test {

constexpr u32 kHeap = 3;
constexpr u16 kFrameTile = 1, kWindowTile = 40, kMenuTile = 300, kMenuFrameTile = 400;

enum class Phase { kPrinting, kMenu, kDone };

struct MilestoneApp {
  BgConfig *config;
  Window window;
  String *text;
  u8 printer;
  Menu *menu;
  Phase phase;
  s32 answer;
};
MilestoneApp gApp;

int AppInit(ApplicationManager *, int *) {
  GX_SetBankForBG(GX_VRAM_A);
  const GraphicsModes modes = {1, 0, 0, 0};
  SetAllGraphicsModes(&modes);
  gApp.config = BgConfig_New(kHeap);
  BgTemplate t = {};
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
  Bg_InitFromTemplate(gApp.config, 0, &t, 0);
  LoadMessageBoxGraphics(gApp.config, 0, kFrameTile, 1, 0, kHeap);
  LoadStandardWindowGraphics(gApp.config, 0, kMenuFrameTile, 2, 0, kHeap);
  Window_Init(&gApp.window);
  Window_Add(gApp.config, &gApp.window, 0, 2, 19, 27, 4, 0, kWindowTile);
  Window_FillTilemap(&gApp.window, 15);
  Window_DrawMessageBoxWithScrollCursor(&gApp.window, 0, kFrameTile, 1);
  Window_PutToTilemap(&gApp.window);
  // The kit's message, its slot 0 filled.
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, fkit::kMessageBank, kHeap);
  StringTemplate *args = StringTemplate_Default(kHeap);
  String *world = String_Init(16, kHeap), *raw = MessageLoader_GetNewString(loader, 0);
  for (u16 c : romfix::FCodes("WORLD")) String_AppendChar(world, c);
  StringTemplate_SetString(args, 0, world);
  gApp.text = String_Init(64, kHeap);
  StringTemplate_Format(args, gApp.text, raw);
  String_Free(raw);
  String_Free(world);
  StringTemplate_Free(args);
  MessageLoader_Free(loader);
  gApp.printer = Text_AddPrinterWithParams(&gApp.window, 1, gApp.text, 0, 0, 1, nullptr);
  gApp.phase = Phase::kPrinting;
  return 1;
}

int AppMain(ApplicationManager *, int *) {
  switch (gApp.phase) {
  case Phase::kPrinting:
    if (Text_IsPrinterActive(gApp.printer)) return 0;
    {
      const WindowTemplate t = {0, 20, 10, 6, 4, 0, kMenuTile};
      gApp.menu = Menu_MakeYesNoChoice(gApp.config, &t, kMenuFrameTile, 2, kHeap);
    }
    gApp.phase = Phase::kMenu;
    return 0;
  case Phase::kMenu: {
    const s32 r = Menu_ProcessInputAndHandleExit(gApp.menu, kHeap);
    if (r == MENU_NOTHING_CHOSEN) return 0;
    gApp.answer = r == MENU_CANCELED ? 1 : 0;
    gApp.phase = Phase::kDone;
    return 1;
  }
  default: return 1;
  }
}

int AppExit(ApplicationManager *, int *) {
  Window_Remove(&gApp.window);
  String_Free(gApp.text);
  Heap_Free(gApp.config);
  return 1;
}

ApplicationManagerTemplate gMilestoneApp = {AppInit, AppMain, AppExit, -1};

class MessageMilestone : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    UseKitFile(fkit::kSoundArchivePath);
    savedSpeed_ = SIM_UISettingGet("textspeed");
    SIM_UISettingSet("textspeed", 0);
    ftest::gFrames = 0;
    gApp = MilestoneApp{};
    // The helpers read the box's window shape.
    Window_Init(&window_);
    window_.width = 27, window_.height = 4;
  }
  void TearDown() override {
    ftest::gFrameHook = nullptr;
    SIM_UISettingSet("textspeed", savedSpeed_);
    FontFixture::TearDown();
  }
  // Boots, runs the application to its end; the window's VRAM bytes seen
  // at every frame wait (one print pass before each), and when A was pressed.
  std::vector<std::vector<u8>> Run(u32 answerKey, u32 *pressedAt) {
    VantorStartUp();
    InitApplication();
    EnqueueApplication(-1, &gMilestoneApp);
    std::vector<std::vector<u8>> seen;
    u32 still = 0, pressA = 0, release = 0;
    ftest::gFrameHook = [&](u32 frame) {
      seen.push_back(Pixels((const u8 *)Bg_GetCharPtr(0) + kWindowTile * 32));
      if (release == frame) Press(0);
      still = seen.size() > 1 && seen.back() == seen[seen.size() - 2] ? still + 1 : 0;
      if (gApp.phase == Phase::kPrinting && !pressA && still == 10) {
        pressA = frame, release = frame + 2, *pressedAt = frame;
        Press(PAD_BUTTON_A);
      }
      if (gApp.phase == Phase::kMenu && !release) Press(answerKey), release = frame + 2;
      if (gApp.phase == Phase::kMenu && release && release < frame && frame % 2) release = 0;
      if (gApp.phase == Phase::kDone || frame > 400) throw ftest::Stop{};
    };
    try {
      for (;;) MainLoopPass();
    } catch (const ftest::Stop &) {
    }
    ftest::gFrameHook = nullptr;
    return seen;
  }
  int savedSpeed_ = 0;
};

TEST_F(MessageMilestone, TheMessagePrintsACodeAPassWaitsForAAndTheBoxAnswers) {
  u32 pressedAt = 0;
  const std::vector<std::vector<u8>> seen = Run(PAD_BUTTON_B, &pressedAt);
  ASSERT_EQ(gApp.phase, Phase::kDone);
  EXPECT_EQ(gApp.answer, 1) << "B cancels";
  // The distinct pictures, in order: every prefix of the first page, then
  // of the second, each one print pass after the one before.
  std::vector<std::vector<u8>> want;
  const std::vector<u16> first = Codes("HELLO WORLD"), second = Codes("BYE");
  for (size_t n = 1; n <= first.size(); n++) want.push_back(Expected(1, std::vector<u16>(first.begin(), first.begin() + n), 0, 0));
  const size_t firstPage = want.size();
  for (size_t n = 1; n <= second.size(); n++)
    want.push_back(Expected(1, std::vector<u16>(second.begin(), second.begin() + n), 0, 0));
  std::vector<size_t> at;
  for (size_t i = 0; i < seen.size(); i++)
    if (i == 0 || seen[i] != seen[i - 1]) at.push_back(i);
  // The application starts, and prints its first code, before the first wait.
  ASSERT_GE(at.size(), want.size());
  for (size_t k = 0; k < want.size(); k++) EXPECT_EQ(seen[at[k]], want[k]) << "picture " << k;
  for (size_t k = 1; k < firstPage; k++) EXPECT_EQ(at[k], at[k - 1] + 1) << "one code a pass";
  EXPECT_GT(pressedAt, at[firstPage - 1] + 9) << "held at the wait until A";
  EXPECT_GE(at[firstPage], pressedAt);
}

TEST_F(MessageMilestone, AChoosesYes) {
  u32 pressedAt = 0;
  Run(PAD_BUTTON_A, &pressedAt);
  ASSERT_EQ(gApp.phase, Phase::kDone);
  EXPECT_EQ(gApp.answer, 0);
}

} // namespace f_message_milestone_test
