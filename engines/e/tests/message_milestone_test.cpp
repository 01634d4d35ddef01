// The message milestone through the engine's own start-up and loop: a test
// application opens a message box, expands a bank text with the player's
// name and a number, and prints it at speed 1: a glyph each frame in VRAM,
// the continue arrow animating, A ending the wait (the continue flag) and
// the window scrolling a line in 4-pixel steps; with the host's instant
// text the page up to its wait shows at once.
#include <cstring>
#include <filesystem>
#include <vector>

#include "card/card.h"
#include "gx/gx_g2.h"
#include "host/speed.h"
#include "qvssnd/qvssnd.h"

#include "gfx_fixture.h"
#include "sound_fixture.h"
#include "e/bg_config.h"
#include "e/easy_chat.h"
#include "e/font.h"
#include "e/gfx_loader.h"
#include "e/list_menu.h"
#include "e/mail_msg.h"
#include "e/main.h"
#include "e/menu.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/overlay_manager.h"
#include "e/player_data.h"
#include "e/qjx_gfx.h"
#include "e/save_misc.h"
#include "e/sound.h"
#include "e/sound_effects.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window_frame.h"
#include "e/yes_no_prompt.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_message_milestone_test {

enum : u16 { FRAME_BASE = 1, WINDOW_BASE = FRAME_BASE + 30, LIST_BASE = 140, STD_FRAME_BASE = 280, YES_NO_BASE = 300 };
enum : u8 { WIN_X = 2, WIN_Y = 19, WIN_W = 26, WIN_H = 4, FRAME_PAL = 2, TEXT_PAL = 15 };
enum : u32 { STEP_OPEN, STEP_PRINT, STEP_WAIT, STEP_LIST, STEP_YES_NO, STEP_PROMPT, STEP_CLOSE, STEP_DONE };
enum : u8 { PROMPT_X = 10, PROMPT_Y = 6 };

struct Screen {
  BgConfig *bg;
  Window window;
  String *text;
  u32 speed;
  s32 automatic;  // -1: the player continues; else TextFlags_BeginAutoScroll's argument
  u8 printer;
  bool menus;   // a list menu and the yes/no menu instead of the message
  bool prompt;  // the touch yes/no prompt instead of the message
  YesNoPrompt *touchPrompt;
  u32 promptAnswer;
  Window listWindow;
  ListMenuItems *items;
  ListMenu *list;
  Menu *yesNo;
  s32 listAnswer, yesNoAnswer;
  u32 step;
  u32 freeAtInit;
};
Screen sScreen;

const u16 kName[] = {ekit::kLetterA + 3, ekit::kLetterA + 4, ekit::kLetterA + 5, 0xFFFF};

BOOL MessageInit(OverlayManager *, u32 *) {
  const s32 automatic = sScreen.automatic;
  const bool menus = sScreen.menus, prompt = sScreen.prompt;
  sScreen = {};
  sScreen.automatic = automatic, sScreen.menus = menus, sScreen.prompt = prompt;
  sScreen.freeAtInit = HeapExp_FndGetTotalFreeSize(0);
  // The name a new game's naming screen would have stored in the profile.
  Save_Profile_PlayerName_Set(Save_PlayerData_GetProfile(gMainLoop.args.saveData)->name, kName);
  return TRUE;
}

void MessageVBlank(void *) { DoScheduledBgGpuUpdates(sScreen.bg); }

void Open() {
  sScreen.bg = etest::OpenKitScreen(MessageVBlank);
  LoadUserFrameGfx2(sScreen.bg, 0, FRAME_BASE, FRAME_PAL, 0, 0);
  LoadFontPal0(GFX_PAL_MAIN_BG, TEXT_PAL * 32, 0);
  InitWindow(&sScreen.window);
  AddWindowParameterized(sScreen.bg, &sScreen.window, 0, WIN_X, WIN_Y, WIN_W, WIN_H, TEXT_PAL, WINDOW_BASE);
  FillWindowPixelBuffer(&sScreen.window, 15);
  DrawFrameAndWindow2(&sScreen.window, FALSE, FRAME_BASE, FRAME_PAL);
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, ekit::kMessageArchive, ekit::kMilestoneBank, 0);
  MessageFormat *format = MessageFormat_New(0);
  BufferPlayersName(format, 0, Save_PlayerData_GetProfile(gMainLoop.args.saveData));
  BufferIntegerAsString(format, 1, 42, 2, FORMAT_LEFT, 1);
  sScreen.text = ReadMsgData_ExpandPlaceholders(format, bank, 0, 0);
  MessageFormat_Delete(format);
  DestroyMsgData(bank);
}

// Ten items of the common bank, five shown, in a window of their own.
void OpenList() {
  InitWindow(&sScreen.listWindow);
  AddWindowParameterized(sScreen.bg, &sScreen.listWindow, 0, 2, 1, 12, 11, TEXT_PAL, LIST_BASE);
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, ekit::kMessageArchive, ekit::kCommonBank, 0);
  sScreen.items = ListMenuItems_New(10, 0);
  for (u32 i = 0; i < 10; i++) ListMenuItems_AppendFromMsgData(sScreen.items, bank, i, (s32)(100 + i));
  DestroyMsgData(bank);
  ListMenuTemplate t = {};
  t.items = sScreen.items, t.window = &sScreen.listWindow, t.totalItems = 10, t.rowsShown = 5;
  t.itemX = 12, t.textColor = 1, t.fillColor = 15, t.shadowColor = 2;
  sScreen.list = ListMenuInit(&t, 0, 0, 0);
}

void Menus() {
  if (sScreen.step == STEP_LIST) {
    const s32 answer = ListMenu_ProcessInput(sScreen.list);
    if (answer == LIST_NOTHING_CHOSEN) return;
    sScreen.listAnswer = answer;
    DestroyListMenu(sScreen.list, nullptr, nullptr);
    ListMenuItems_Delete(sScreen.items);
    ClearWindowTilemapAndCopyToVram(&sScreen.listWindow);
    RemoveWindow(&sScreen.listWindow);
    LoadUserFrameGfx1(sScreen.bg, 0, STD_FRAME_BASE, 3, 0, 0);
    const WindowTemplate where = {0, 24, 10, 6, 4, TEXT_PAL, YES_NO_BASE};
    sScreen.yesNo = Std_CreateYesNoMenu(sScreen.bg, &where, STD_FRAME_BASE, 3, 0);
    sScreen.step = STEP_YES_NO;
    return;
  }
  const s32 answer = Handle2dMenuInput_DeleteOnFinish(sScreen.yesNo, 0);
  if (answer == LIST_NOTHING_CHOSEN) return;
  sScreen.yesNoAnswer = answer;
  sScreen.step = STEP_WAIT;
}

BOOL MessageMain(OverlayManager *, u32 *) {
  switch (sScreen.step) {
  case STEP_OPEN:
    Open();
    if (sScreen.menus) {
      OpenList();
      sScreen.step = STEP_LIST;
      return FALSE;
    }
    if (sScreen.prompt) {
      sScreen.touchPrompt = YesNoPrompt_Create(0);
      const YesNoPromptTemplate t = {sScreen.bg, 0, 400, 4, PROMPT_X, PROMPT_Y, 0, 0};
      YesNoPrompt_InitFromTemplate(sScreen.touchPrompt, &t);
      sScreen.step = STEP_PROMPT;
      return FALSE;
    }
    sScreen.step = STEP_PRINT;
    [[fallthrough]];
  case STEP_PRINT:
    // A battle's automatic text, as its screen asks for it.
    if (sScreen.automatic >= 0) TextFlags_BeginAutoScroll(sScreen.automatic);
    sScreen.printer = AddTextPrinterParameterized(&sScreen.window, 0, sScreen.text, 0, 0, sScreen.speed, nullptr);
    sScreen.step = STEP_WAIT;
    return FALSE;
  case STEP_LIST:
  case STEP_YES_NO: Menus(); return FALSE;
  case STEP_PROMPT:
    if ((sScreen.promptAnswer = YesNoPrompt_HandleInput(sScreen.touchPrompt)) != YES_NO_UNDECIDED) {
      YesNoPrompt_Destroy(sScreen.touchPrompt);
      sScreen.step = STEP_WAIT;
    }
    return FALSE;
  case STEP_CLOSE:
    if (sScreen.automatic >= 0) TextFlags_EndAutoScroll();
    if (!sScreen.menus && !sScreen.prompt && TextPrinterCheckActive(sScreen.printer)) RemoveTextPrinter(sScreen.printer);
    String_Delete(sScreen.text);
    ClearFrameAndWindow2(&sScreen.window, FALSE);
    RemoveWindow(&sScreen.window);
    Main_SetVBlankIntrCB(nullptr, nullptr);
    FreeBgTilemapBuffer(sScreen.bg, 0);
    Heap_Free(sScreen.bg);
    sScreen.step = STEP_DONE;
    return TRUE;
  default: return FALSE;
  }
}

BOOL MessageExit(OverlayManager *, u32 *) {
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), sScreen.freeAtInit) << "the screen left blocks in heap 0";
  return TRUE;
}

OverlayManagerTemplate sMessageApp = {MessageInit, MessageMain, MessageExit, -1};

class MessageMilestone : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    CARD_Enable(TRUE);
    for (u32 a : {ekit::kFontArchive, ekit::kMessageArchive, ekit::kFrameArchive, ekit::kPromptArchive})
      Copy(ekit::ArchivePath(a));
    Copy(ekit::kSoundArchivePath);
    textSpeed_ = SIM_UISettingGet("textspeed");
    sScreen = {};
    sScreen.automatic = -1;
    VantorStartUp();
    RegisterMainOverlay(-1, &sMessageApp);
    MainLoopPass();  // the intro's end: the screen starts
  }
  void TearDown() override {
    SIM_UISettingSet("textspeed", textSpeed_);
    qvssndtest::UseDriver();
    ETest::TearDown();
  }
  static void Copy(const std::string &path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
  }
  static void Pass(u32 keys = 0, int touchX = -1, int touchY = 0) {
    etest::Press(keys);
    if (touchX >= 0) etest::Touch(touchX, touchY);
    else if (s_tpData.touch) etest::Touch(-1, 0);
    MainLoopPass();
    etest::SettleSound();
  }
  // Whether the page effect was started since the last call: a sequence
  // prepared from its file. The runner never marks a player as playing, so
  // the middleware may let the effect go in the sound frame its start is
  // answered, and the player's sequence afterwards shows nothing.
  static bool EffectStarted() {
    const u32 file = QVS_SndArcGetSeqInfo(ekit::kPageEffect)->fileId;
    const uintptr_t at = (uintptr_t)QVS_SndArcGetFileAddress(file), size = QVS_SndArcGetFileSize(file);
    bool started = false;
    for (const auto &c : qvssndtest::TakeRecorded())
      if (c.id == SND_COMMAND_PREPARE_SEQ && at && c.arg[1] >= at && c.arg[1] < at + size) started = true;
    return started;
  }
  // The window's pixel (x, y) as VRAM holds it.
  static u8 Vram(u32 x, u32 y) {
    const u8 *tiles = (const u8 *)G2_GetBG0CharPtr() + WINDOW_BASE * 32;
    const u8 b = tiles[((y / 8) * WIN_W + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? b >> 4 : b & 0xF;
  }
  static u16 MapEntry(u32 col, u32 row) { return ((const u16 *)G2_GetBG0ScrPtr())[row * 32 + col]; }
  // The codes the page prints: A, the name, B, 4 and 2 of the second digit set.
  static std::vector<u16> Page() {
    return {ekit::kLetterA, kName[0], kName[1], kName[2], ekit::kLetterA + 1, ekit::kDigit0Set1 + 4,
            ekit::kDigit0Set1 + 2};
  }
  // Whether glyph n of the page shows in VRAM in font 0's colours.
  static ::testing::AssertionResult Shown(u32 n, u32 y0 = 0) {
    const std::vector<u16> page = Page();
    u32 x0 = 0;
    for (u32 i = 0; i < n; i++) x0 += ekit::KitGlyphWidth(0, page[i] - 1u);
    const u8 colour[4] = {15, 1, 2, 15};
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < ekit::KitGlyphWidth(0, page[n] - 1u); x++)
        if (Vram(x0 + x, y0 + y) != colour[ekit::KitGlyphPixel(0, page[n] - 1u, x, y)])
          return ::testing::AssertionFailure() << "glyph " << n << " pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
  }
  // The window's left 8 x 32 pixels in VRAM.
  static std::vector<u8> Left() {
    std::vector<u8> v;
    for (u32 y = 0; y < 32; y++)
      for (u32 x = 0; x < 8; x++) v.push_back(Vram(x, y));
    return v;
  }
  // Whether they show `before` moved up by `by`, the background below.
  static ::testing::AssertionResult ScrolledBy(const std::vector<u8> &before, u32 by) {
    const std::vector<u8> now = Left();
    for (u32 y = 0; y < 32; y++)
      for (u32 x = 0; x < 8; x++)
        if (now[y * 8 + x] != (y + by < 32 ? before[(y + by) * 8 + x] : 15))
          return ::testing::AssertionFailure() << "by " << by << " at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }
  void Close() {
    sScreen.step = STEP_CLOSE;
    Pass();
    while (gMainLoop.manager) Pass();
    EXPECT_EQ(sScreen.step, (u32)STEP_DONE);
  }
  int textSpeed_ = 0;
};

TEST_F(MessageMilestone, AFramedMessagePrintsAGlyphAFrameWaitsForAAndScrolls) {
  sScreen.speed = 1;
  Pass();  // opens the box, starts the printer: the queue's two runs draw two glyphs
  ASSERT_EQ(sScreen.step, (u32)STEP_WAIT);
  ASSERT_LT(sScreen.printer, TEXT_PRINTERS);
  EXPECT_EQ(MapEntry(WIN_X - 2, WIN_Y - 1), (u16)(FRAME_PAL << 12 | FRAME_BASE)) << "the frame in VRAM";
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
  Pass();
  EXPECT_TRUE(Shown(2)) << "the name from the profile";
  EXPECT_TRUE(Shown(3));
  EXPECT_FALSE(Shown(4));
  Pass();
  Pass();
  Pass();  // the last glyph, the wait, and its first step
  for (u32 n = 0; n < 7; n++) EXPECT_TRUE(Shown(n));
  // The wait: the arrow's first picture two columns right of the window, on
  // its last two rows, over the frame's palette.
  const u32 col = WIN_X + WIN_W + 1, row = WIN_Y + WIN_H - 2;
  const u16 first = FRAME_BASE + 18 + 4 * ekit::kDownArrowTileOffsets[0];
  EXPECT_EQ(MapEntry(col, row), (u16)(FRAME_PAL << 12 | first));
  EXPECT_EQ(MapEntry(col + 1, row + 1), (u16)(FRAME_PAL << 12 | (first + 3)));
  qvssndtest::TakeRecorded();
  for (int i = 0; i < 5; i++) Pass();
  EXPECT_EQ(MapEntry(col, row) & 0x3FF, FRAME_BASE + 18 + 4u * ekit::kDownArrowTileOffsets[1]) << "nine frames on";
  EXPECT_TRUE(TextPrinterCheckActive(sScreen.printer));
  // A: the wait continued with the page effect, the arrow cleared, and the
  // first 4 pixels scrolled.
  const std::vector<u8> before = Left();
  EXPECT_FALSE(EffectStarted()) << "no effect while waiting";
  Pass(PAD_BUTTON_A);
  EXPECT_TRUE(EffectStarted()) << "effect " << ekit::kPageEffect;
  EXPECT_TRUE(TextFlags_GetHasContinuedInput());
  EXPECT_EQ(MapEntry(col, row) & 0x3FF, FRAME_BASE + 10u);
  EXPECT_EQ(MapEntry(col + 1, row) & 0x3FF, FRAME_BASE + 11u);
  EXPECT_TRUE(ScrolledBy(before, 4));
  Pass(PAD_BUTTON_A);
  EXPECT_TRUE(ScrolledBy(before, 12)) << "A held: no hurry, one step a frame";
  while (TextPrinterCheckActive(sScreen.printer)) Pass();
  // C and D went on where the first line began.
  const u8 colour[4] = {15, 1, 2, 15};
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < ekit::KitGlyphWidth(0, ekit::kLetterA + 1u); x++)
      ASSERT_EQ(Vram(x, y), colour[ekit::KitGlyphPixel(0, ekit::kLetterA + 1u, x, y)]) << x << "," << y;
  Close();
  EXPECT_EQ(MapEntry(WIN_X - 2, WIN_Y - 1), 0u) << "the frame cleared";
}

// The game's start made a new game: its battle greeting is bank 4's first
// sentence with the greeting word in its one blank, and block 30 has the
// first greeting of language 2 under a checksum that holds.
TEST_F(MessageMilestone, TheNewGamesGreetingReadsAsItsSentence) {
  SaveData *save = gMainLoop.args.saveData;
  const MailMsg &greeting = Save_Misc_Get(save)->battleGreeting;
  ASSERT_EQ(MailMsg_NumFields(greeting.msgBank, greeting.msgNo), 1u);
  String *text = MailMsg_GetExpandedString(&greeting, 0);
  ASSERT_NE(text, nullptr);
  std::vector<u16> want = {(u16)(ekit::kLetterA + 4)};
  for (u16 c : ekit::KitName(287, 99)) want.push_back(c);
  want.push_back(ekit::kLetterA + 1);
  EXPECT_EQ(std::vector<u16>(String_cstr(text), String_cstr(text) + text->length), want);
  String_Delete(text);
  etest::gAsserts = 0;
  const Save_EasyChat *block = Save_EasyChat_Get(save);
  EXPECT_EQ(etest::gAsserts, 0u) << "the block's checksum";
  EXPECT_TRUE(Save_EasyChat_GetGreetingsFlag(block, 3));
  EXPECT_EQ(block->trendySayingFlags, 0u);
  sScreen.speed = 1;
  Pass();
  Close();
}

TEST_F(MessageMilestone, WithInstantTextThePageShowsAtOnce) {
  SIM_UISettingSet("textspeed", 3);
  sScreen.speed = 1;
  Pass();
  for (u32 n = 0; n < 7; n++) EXPECT_TRUE(Shown(n)) << n;
  EXPECT_TRUE(TextPrinterCheckActive(sScreen.printer)) << "waiting under its arrow";
  Close();
}

// The wait begins in the page's eighth frame (pass 4); automatic waits end
// after 100 frames of their own whatever is pressed, or, with the early
// continue, on A.
TEST_F(MessageMilestone, AutomaticWaitsEndAfter100FramesOrOnAWhenAllowed) {
  const u32 col = WIN_X + WIN_W + 1, row = WIN_Y + WIN_H - 2;
  sScreen.automatic = 1;  // no early continue
  sScreen.speed = 1;
  for (int p = 0; p < 4; p++) Pass();
  const std::vector<u8> page = Left();
  for (int p = 4; p < 54; p++) Pass(PAD_BUTTON_A);
  EXPECT_TRUE(ScrolledBy(page, 0)) << "frame 108: still waiting";
  EXPECT_EQ(MapEntry(col, row) & 0x3FF, FRAME_BASE + 10u) << "no arrow in automatic mode";
  Pass(PAD_BUTTON_A);
  EXPECT_TRUE(ScrolledBy(page, 4)) << "frame 109 ends it, 110 scrolls";
  EXPECT_FALSE(TextFlags_GetHasContinuedInput());
  Close();
}

TEST_F(MessageMilestone, AutomaticWaitsWithEarlyContinueEndOnA) {
  sScreen.automatic = 0;  // parameter 3: early continue
  sScreen.speed = 1;
  for (int p = 0; p < 4; p++) Pass();
  const std::vector<u8> page = Left();
  Pass(PAD_BUTTON_A);
  EXPECT_TRUE(ScrolledBy(page, 4));
  EXPECT_TRUE(TextFlags_GetHasContinuedInput());
  Close();
}

// A list menu of ten items, five shown: down moves the cursor to row 3,
// then the list scrolls; A answers the item. Then the yes/no menu: A on
// "yes" answers 0, and its window goes.
TEST_F(MessageMilestone, AListMenuScrollsAndTheYesNoMenuAnswersYes) {
  sScreen.menus = true;
  Pass();
  ASSERT_EQ(sScreen.step, (u32)STEP_LIST);
  std::vector<std::pair<u16, u16>> places;
  for (int i = 0; i < 5; i++) {
    Pass();
    Pass(PAD_KEY_DOWN);
    places.push_back({sScreen.list->listTop, sScreen.list->selectedRow});
  }
  EXPECT_EQ(places, (std::vector<std::pair<u16, u16>>{{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}));
  Pass();
  Pass(PAD_BUTTON_A);
  EXPECT_EQ(sScreen.listAnswer, 105);
  ASSERT_EQ(sScreen.step, (u32)STEP_YES_NO);
  EXPECT_EQ(MapEntry(23, 9), (u16)(3 << 12 | STD_FRAME_BASE)) << "the yes/no frame in VRAM";
  Pass();
  Pass(PAD_BUTTON_A);
  EXPECT_EQ(sScreen.yesNoAnswer, 0);
  EXPECT_EQ(MapEntry(23, 9), 0u) << "its window and frame gone";
  Close();
}

// The touch prompt: a touch on "no" answers no after the button's blink,
// though "yes" was highlighted, and the buttons go with the prompt.
TEST_F(MessageMilestone, TheTouchPromptAnswersNoToATouch) {
  sScreen.prompt = true;
  Pass();
  ASSERT_EQ(sScreen.step, (u32)STEP_PROMPT);
  EXPECT_EQ(MapEntry(PROMPT_X, PROMPT_Y), (u16)(4 << 12 | (400 + ekit::KitPromptEntry(3, 0)))) << "yes highlighted";
  Pass(0, PROMPT_X * 8 + 8, (PROMPT_Y + 4) * 8 + 8);
  EXPECT_EQ(MapEntry(PROMPT_X, PROMPT_Y + 4), (u16)(5 << 12 | (400 + ekit::KitPromptEntry(5, 0)))) << "no pressed";
  int passes = 0;
  while (sScreen.step == STEP_PROMPT && passes < 20) Pass(), passes++;
  EXPECT_EQ(sScreen.promptAnswer, YES_NO_NO);
  EXPECT_EQ(passes, 9) << "eight blink steps, then the answer";
  Pass();
  EXPECT_EQ(MapEntry(PROMPT_X, PROMPT_Y + 4), 0u) << "the buttons cleared";
  Close();
}

} // namespace e_message_milestone_test
