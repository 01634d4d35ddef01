// The script's messages and their window, the commands that wait on the
// player's keys during a text, the yes/no prompt, the start menu a run
// opens once it ends, and the message layer's scroll, run on the kit's
// continued game with the pads pressed between passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e/bg_config.h"
#include "e/field_system.h"
#include "e/field_map.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_name_banner.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/script.h"
#include "e/script_menu.h"
#include "e/services.h"
#include "e/signpost.h"
#include "e/start_menu.h"
#include "e/value_windows.h"
#include "e/system.h"
#include "e/window.h"
#include "continued_field.h"
#include "e_test.h"
#include "script_ops.h"

using namespace QZ_NS;
using ekit::Script;

// A link the message case asks for.
namespace e_script_waits_test {
// While set, the wrapper below reports a link whatever the real check says. It is a global, so the
// case that sets it has to clear it again before other tests run.
bool sLink = false;
} // namespace e_script_waits_test
extern "C" {
BOOL __real__ZN3vaz12sub_02037474Ev();
// The linker's wrap option sends calls of the mangled name here and keeps the original reachable
// under the __real_ name; extern "C" stops the compiler from mangling these names a second time.
// With sLink false the real answer passes through unchanged.
BOOL __wrap__ZN3vaz12sub_02037474Ev() { return e_script_waits_test::sLink || __real__ZN3vaz12sub_02037474Ev(); }
}

namespace {

// The scripts set kDone right after the command under test, so its value tells how far a run has
// got. kResult receives the answers that commands write.
constexpr u16 kDone = 0x4060, kResult = 0x4061;
constexpr u8 kMessageLayer = 3, kMenuFont = 0, kMessageFont = 1;
// Fonts are loaded from kStartUpHeap. The free size of kMenuHeap is compared before and after runs
// to catch memory that was not given back.
constexpr u32 kStartUpHeap = 3, kMenuHeap = 4;

class ScriptWaits : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    etest::ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
  }
  // Map A's script 1 is `script`, started as a talk would start it.
  void Start(const Script &script, MapObject *talked = nullptr) {
    // The archive gets a member for each index up to the hidden-item bank. Only member 0, a bare
    // header, and map A's bank have content; the others stay empty.
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{script});
    // The file has to be written before the run starts, because the run is meant to read this
    // case's script from it. An ASSERT that fails in this helper returns from Start alone, and the
    // calling test goes on.
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
    ASSERT_NE(StartMapSceneScript(fs_, 1, talked), nullptr);
  }
  // One pass with `keys` held.
  static void Pass(u32 keys) {
    // The keys stay as given for one whole pass. Calling this twice with the same keys is
    // therefore one press and then a hold, and a second press of the same key needs a Pass(0)
    // between.
    etest::Press(keys);
    MainLoopPass();
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  u32 Facing() { return PlayerAvatar_GetFacingDirection(fs_->playerAvatar); }
};

TEST_F(ScriptWaits, ButtonWaitsEndOnTheirKeysAndTurnThePlayerWhenAsked) {
  // The wait, the keys newly pressed, whether it ends, the facing after.
  struct Case { const char *command; u32 keys; bool ends; u32 facing; };
  // The two-key rows fix the priority when several directions arrive together: up wins over right,
  // and left wins over right. A and B end a wait without turning the player, and WaitButtonOrDpad
  // ends on a direction without turning him either.
  const Case cases[] = {
      {"WaitABPress", PAD_KEY_LEFT, false, DIR_SOUTH},
      {"WaitABPress", PAD_BUTTON_B, true, DIR_SOUTH},
      {"WaitButton", PAD_KEY_UP | PAD_KEY_RIGHT, true, DIR_NORTH},
      {"WaitButton", PAD_KEY_LEFT | PAD_KEY_RIGHT, true, DIR_WEST},
      {"WaitButton", PAD_BUTTON_A, true, DIR_SOUTH},
      {"WaitButtonOrDpad", PAD_KEY_RIGHT, true, DIR_SOUTH},
      {"WaitButtonOrDpad", PAD_BUTTON_X, false, DIR_SOUTH},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.command) + " keys " + std::to_string(c.keys));
    // Facing and kDone are put back for each case, since the previous one may have turned the
    // player and set the variable.
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, DIR_SOUTH);
    FieldSystem_VarSet(fs_, kDone, 0);
    // Down is pressed in the command's own pass and held: never newly
    // pressed while the wait polls.
    Start(Script().Cmd(c.command).Cmd("SetVar", {kDone, 1}).Cmd("End"));
    for (u32 i = 0; i < 4; i++) Pass(PAD_KEY_DOWN);
    EXPECT_EQ(Var(kDone), 0) << "a held key is no press";
    // The first pass delivers the new press and the second gives the script time to run on to its
    // SetVar. Down is no longer among the keys, so the facing checked below comes from c.keys
    // alone.
    Pass(c.keys);
    Pass(c.keys);
    EXPECT_EQ(Var(kDone), c.ends ? 1 : 0);
    EXPECT_EQ(Facing(), c.facing);
    // A wait that rightly ignored its keys is still running. The keys are let go and A is pressed
    // to end it, so that the next case does not start over a live run.
    if (!c.ends) {
      Pass(0);
      Pass(PAD_BUTTON_A);
      ASSERT_TRUE(UntilIdle(5));
    }
    // Releasing everything here makes the Down of the next case a new press in its first pass,
    // which is the pass that starts the command.
    Pass(0);
  }
}

TEST_F(ScriptWaits, TheSignWaitWritesZeroAndTakesTheMessageDown) {
  // Any value other than zero will do: it shows that the zero read at the end was written by the
  // command.
  FieldSystem_VarSet(fs_, kResult, 5);
  Start(Script().Cmd("WaitSignpost", {kResult}).Cmd("SetVar", {kDone, 1}).Cmd("End"));
  Pass(0);
  // No message was opened in this run, so the flag is set by hand to stand for one. The pass that
  // follows shows that the flag alone does not end the wait.
  fs_->statusFlags = FIELD_STATUS_MESSAGE;
  Pass(0);
  EXPECT_EQ(Var(kDone), 0);
  Pass(PAD_KEY_LEFT);
  ASSERT_TRUE(UntilIdle(5));
  EXPECT_EQ(Var(kResult), 0);
  EXPECT_EQ(Var(kDone), 1);
  EXPECT_EQ(Facing(), (u32)DIR_WEST) << "the direction that left the sign turned the player";
  EXPECT_EQ(fs_->statusFlags & FIELD_STATUS_MESSAGE, 0);
}

TEST_F(ScriptWaits, TheLayerScrollWaitsWhileEitherCountRuns) {
  // Passes follow the larger count plus two: 3 and 1 give 5, 0 and 2 give 4. Two zero counts still
  // take 3, as a count of one would.
  const struct {
    u8 xCount, yCount;
    u32 passes;
  } cases[] = {{3, 1, 5}, {0, 2, 4}, {0, 0, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.xCount) + "," + std::to_string(c.yCount));
    FieldSystem_VarSet(fs_, kDone, 0);
    // The x count is the second operand and the y count the fifth. Each stands behind its own
    // step, 4 and 2.
    Start(Script().Cmd("062", {4, c.xCount, 0, 2, c.yCount, 1}).Cmd("SetVar", {kDone, 1}).Cmd("End"));
    // The limit of 20 turns a scroll that never ends into a failed comparison instead of a hang.
    u32 passes = 0;
    while (Var(kDone) == 0 && passes < 20) Pass(0), passes++;
    EXPECT_EQ(passes, c.passes) << "a pass a step until the longer count has run down";
    ASSERT_TRUE(UntilIdle(5));
  }
}

TEST_F(ScriptWaits, ARunAskedForTheStartMenuOpensItWhenItEnds) {
  // The wait keeps the run alive after 061 has made its request. The task is looked at only after
  // A has let the script reach its End.
  Start(Script().Cmd("061").Cmd("WaitABPress").Cmd("End"));
  Pass(0);
  Pass(PAD_BUTTON_A);
  Pass(0);
  ASSERT_NE(fs_->task, nullptr);
  // The function of the field's current task identifies the menu, so nothing has to be drawn or
  // answered here.
  EXPECT_EQ(fs_->task->func, Task_StartMenu);
}

// The message tests print: the start-up found no font archive, so the
// menu and message fonts are read again.
class ScriptMessages : public ScriptWaits {
 protected:
  void SetUp() override {
    ScriptWaits::SetUp();
    // The archive has to be in place before the fonts are allocated again, because that second
    // read is the one that finds it.
    etest::CopyKitArchives({ekit::kFontArchive});
    for (u32 font : {kMenuFont, kMessageFont}) {
      FontID_Release(font);
      FontID_Alloc(font, kStartUpHeap);
    }
  }
  // Passes with nothing pressed until `var` reads `value`; how many.
  u32 PassesUntil(u16 var, u16 value) {
    // The result is 0 if the variable already holds the value and 400 if it never gets there. A
    // caller that needs the difference checks the variable or compares the count afterwards.
    u32 passes = 0;
    while (Var(var) != value && passes < 400) Pass(0), passes++;
    return passes;
  }
  // The attribute's address is the window itself, so the pointer can be fetched before the window
  // opens and still be asked about after it closes. The menu, yes/no and money box attributes hold
  // pointers instead and need one more read.
  Window *MessageWindow() { return static_cast<Window *>(FieldSysGetAttrAddr(fs_, SCRIPTENV_WINDOW)); }
  u8 WindowOpen() { return *static_cast<u8 *>(FieldSysGetAttrAddr(fs_, SCRIPTENV_WINDOW_OPEN)); }
  bool MessageFlag() const { return (fs_->statusFlags & FIELD_STATUS_MESSAGE) != 0; }
  // The message box's first tile on the message layer's tilemap.
  u16 BoxTile() {
    // The map is 32 tiles wide, so this is row 19, column 2, entry 610. Zero means the layer shows
    // no box there.
    return static_cast<const u16 *>(GetBgTilemapBuffer(fs_->bgConfig, kMessageLayer))[19 * 32 + 2];
  }
  static bool HasText(const Window *window) {
    // A tile takes 32 bytes at two pixels a byte, and 0xFF is two pixels of the blank colour 15.
    // One differing byte is enough to prove that something was drawn. The window must have its
    // pixel buffer, so callers ask only while it is in use.
    const u8 *pixels = static_cast<const u8 *>(window->pixelBuffer);
    for (u32 i = 0; i < window->width * window->height * 32u; i++)
      if (pixels[i] != 0xFF) return true;
    return false;
  }
};

TEST_F(ScriptMessages, TwoMessagesOpenTheWindowOnceAndTheScriptWaitsForEachToPrint) {
  Start(Script()
            .Cmd("048", {0})
            .Cmd("SetVar", {kDone, 1})
            .Cmd("048", {2})
            .Cmd("SetVar", {kDone, 2})
            .Cmd("CloseMsg")
            .Cmd("WaitABPress")
            .Cmd("End"));
  Pass(0);
  Window *window = MessageWindow();
  ASSERT_TRUE(WindowIsInUse(window));
  EXPECT_EQ(WindowOpen(), 1);
  EXPECT_TRUE(MessageFlag());
  // The buffer's address is the evidence for a single opening: a window closed and made again
  // between the two messages would not be expected to keep it.
  const void *buffer = window->pixelBuffer;
  const u32 first = PassesUntil(kDone, 1);
  EXPECT_GT(first, 1u) << "printed letter by letter at the player's speed";
  EXPECT_TRUE(HasText(window));
  EXPECT_EQ(window->pixelBuffer, buffer) << "the second message found the window open";
  // This counts only the passes after the first message ended, so the two numbers can be compared
  // directly: text 2 against text 0.
  const u32 second = PassesUntil(kDone, 2);
  EXPECT_GT(second, first) << "the longer text takes longer";
  // CloseMsg stands between the SetVar and the WaitABPress, so it has already run when the pass
  // that wrote 2 returns.
  EXPECT_FALSE(WindowIsInUse(window));
  EXPECT_EQ(WindowOpen(), 0);
  EXPECT_FALSE(MessageFlag());
  EXPECT_EQ(BoxTile(), 0) << "closing cleared the box from the layer";
  Pass(PAD_BUTTON_A);
  ASSERT_TRUE(UntilIdle(5));
}

TEST_F(ScriptMessages, HoldingTheWindowLeavesItsTextOnScreenAndAReopenKeepsItsBuffer) {
  // The first wait stops the run with the window open and empty, so the buffer can be noted before
  // the second OpenMsg. The second wait stops it after HoldMsg, while the layer can still be
  // inspected.
  Start(Script()
            .Cmd("OpenMsg")
            .Cmd("SetVar", {kDone, 1})
            .Cmd("WaitABPress")
            .Cmd("OpenMsg")
            .Cmd("048", {0})
            .Cmd("HoldMsg")
            .Cmd("SetVar", {kDone, 2})
            .Cmd("WaitABPress")
            .Cmd("End"));
  Pass(0);
  Window *window = MessageWindow();
  ASSERT_EQ(Var(kDone), 1);
  ASSERT_TRUE(WindowIsInUse(window));
  EXPECT_EQ(WindowOpen(), 1);
  EXPECT_TRUE(MessageFlag());
  const void *buffer = window->pixelBuffer;
  Pass(PAD_BUTTON_A);
  Pass(0);
  EXPECT_EQ(window->pixelBuffer, buffer) << "opened again: the same window";
  PassesUntil(kDone, 2);
  EXPECT_FALSE(WindowIsInUse(window));
  EXPECT_EQ(WindowOpen(), 0);
  EXPECT_FALSE(MessageFlag());
  // HoldMsg gives up the window and clears its flags just as CloseMsg does. The difference is that
  // the tiles already on the layer are not wiped.
  EXPECT_NE(BoxTile(), 0) << "held: the box stays on the layer";
  Pass(PAD_BUTTON_A);
  ASSERT_TRUE(UntilIdle(5));
}

TEST_F(ScriptMessages, TheYesNoPromptWritesZeroForYesAndOneForNoOrCancel) {
  const struct {
    std::vector<u32> keys;
    u16 result;
  } cases[] = {
      {{PAD_BUTTON_A}, 0},
      {{PAD_BUTTON_B}, 1},
      {{PAD_KEY_DOWN, PAD_BUTTON_A}, 1},
      {{PAD_KEY_DOWN, PAD_KEY_UP, PAD_BUTTON_A}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("keys " + std::to_string(c.keys.size()));
    FieldSystem_VarSet(fs_, kDone, 0);
    // 7 is neither answer, so a prompt that wrote nothing would fail the comparison.
    FieldSystem_VarSet(fs_, kResult, 7);
    Start(Script().Cmd("YesNo", {kResult}).Cmd("SetVar", {kDone, 1}).Cmd("End"));
    Pass(0);
    Pass(0);
    // The prompt must exist before keys are sent, otherwise they would be spent on passes in which
    // nothing reads them.
    ASSERT_NE(*static_cast<void **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_YES_NO)), nullptr);
    // A pass without keys follows each one, so that the next arrives as a new press.
    for (u32 k : c.keys) Pass(k), Pass(0);
    ASSERT_TRUE(UntilIdle(5));
    EXPECT_EQ(Var(kDone), 1);
    EXPECT_EQ(Var(kResult), c.result);
  }
}


// A menu of `values` from the common bank at (1, 1), shown by `show` (067,
// or 072 with its columns).
Script MenuScript(u8 cursor, u8 cancel, const std::vector<u8> &values, const char *show, std::vector<romfix::ScriptArg> shown,
                  bool ownBank = false) {
  Script s;
  // The two commands take the same operands: position, first cursor, whether B cancels, and the
  // variable for the answer. They differ only in the bank the texts come from.
  s.Cmd(ownBank ? "065" : "064", {1, 1, cursor, cancel, kResult});
  // The text number is v % 3, which keeps it within 0 to 2 whatever the value: 10 uses text 1, 20
  // text 2, 30 text 0. The answer is the value and not the text number, so entries may share a
  // text.
  for (u8 v : values) s.Cmd("066", {(uint32_t)(v % 3), v});
  return std::move(s.Cmd(show, shown).Cmd("SetVar", {kDone, 1}).Cmd("WaitABPress").Cmd("End"));
}

class ScriptMenus : public ScriptMessages {
 protected:
  // The slot holds a pointer that is null while no menu exists, hence the checks in Shown before
  // the window is touched.
  ScriptMenu *Menu() { return *static_cast<ScriptMenu **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_MENU)); }
  // The menu once on screen: the commands that make it yield a pass each.
  ScriptMenu *Shown() {
    // No pass runs once the menu is up, so tests can call this again and again to read the menu
    // without moving time on. After four passes without a window it gives null.
    for (u32 i = 0; i < 4 && !(Menu() && WindowIsInUse(&Menu()->window)); i++) Pass(0);
    return Menu() && WindowIsInUse(&Menu()->window) ? Menu() : nullptr;
  }
  // The script waits on the menu: its keys, each followed by a pass with
  // none; the result then.
  u16 Answer(const std::vector<u32> &keys) {
    for (u32 k : keys) Pass(k), Pass(0);
    return Var(kResult);
  }
  void Finish() {
    // The script must have left the menu and reached its WaitABPress first, since an A sent
    // earlier could go to the menu instead of ending the run.
    PassesUntil(kDone, 1);
    Pass(PAD_BUTTON_A);
    ASSERT_TRUE(UntilIdle(5));
  }
};

TEST_F(ScriptMenus, AGridAnswersTheChosenValueACancelOrWaits) {
  const struct {
    const char *what;
    u8 cursor, cancel;
    std::vector<u8> values;
    std::vector<u32> keys;
    u16 result;
  } cases[] = {
      {"A on the first", 0, 1, {10, 20, 30}, {PAD_BUTTON_A}, 10},
      {"down, A", 0, 1, {10, 20, 30}, {PAD_KEY_DOWN, PAD_BUTTON_A}, 20},
      {"the initial cursor", 2, 1, {10, 20, 30}, {PAD_BUTTON_A}, 30},
      {"a cursor past the entries starts on the first", 9, 1, {10, 20, 30}, {PAD_BUTTON_A}, 10},
      {"B cancels", 0, 1, {10, 20, 30}, {PAD_BUTTON_B}, 0xFFFE},
      {"B not allowed", 0, 0, {10, 20, 30}, {PAD_BUTTON_B}, 0xEEEE},
      {"three do not wrap", 0, 1, {10, 20, 30}, {PAD_KEY_UP, PAD_BUTTON_A}, 10},
      {"four wrap", 0, 1, {10, 20, 30, 40}, {PAD_KEY_UP, PAD_BUTTON_A}, 40},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FieldSystem_VarSet(fs_, kDone, 0);
    // Measured before the run starts, so that the menu record, its texts and its message bank are
    // all part of the comparison at the end.
    const u32 free4 = HeapExp_FndGetTotalFreeSize(kMenuHeap);
    Start(MenuScript(c.cursor, c.cancel, c.values, "067", {}));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Var(kResult), 0xEEEE);
    // Each entry takes two tile rows: three entries give 6, four give 8.
    EXPECT_EQ(Shown()->window.height, 2 * c.values.size());
    // An A pressed as soon as the menu appears must not choose, so that the press that led to the
    // menu cannot answer it as well. The pass without keys then lets the first key of the case
    // count as new.
    Pass(PAD_BUTTON_A);
    Pass(0);
    EXPECT_EQ(Var(kResult), 0xEEEE) << "the first frames shown take no keys";
    EXPECT_EQ(Answer(c.keys), c.result);
    // The refused B left the menu open. The checks confirm that the script has not moved on, and
    // an A then closes the menu so that Finish can end the run.
    if (c.result == 0xEEEE) {
      EXPECT_EQ(Var(kDone), 0);
      Answer({PAD_BUTTON_A});
    }
    Finish();
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4) << "the record, its texts and bank freed";
  }
}

TEST_F(ScriptMenus, ColumnsMakeRowsRoundedUpAndNoColumnsOne) {
  const std::vector<u8> seven = {1, 2, 3, 4, 5, 6, 7};
  const struct {
    u8 columns, rows;
    std::vector<u32> keys;
    u16 result;
  } cases[] = {{3, 3, {PAD_KEY_RIGHT, PAD_BUTTON_A}, 4}, {0, 7, {PAD_KEY_DOWN, PAD_BUTTON_A}, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns");
    FieldSystem_VarSet(fs_, kDone, 0);
    Start(MenuScript(0, 1, seven, "072", {c.columns}));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->gridTemplate.rows, c.rows);
    EXPECT_EQ(Shown()->window.height, 2 * c.rows);
    // These passes use up the first frames, in which a new menu takes no keys.
    for (u32 i = 0; i < 3; i++) Pass(0);
    EXPECT_EQ(Answer(c.keys), c.result);
    Finish();
  }
}

TEST_F(ScriptMenus, TheScriptsOwnBankGivesTheTextsAndTheWidth) {
  // Common texts are one letter; map A's text 2 is 20.
  u8 widths[2];
  for (bool own : {false, true}) {
    FieldSystem_VarSet(fs_, kDone, 0);
    // The single value 2 picks text 2 % 3 = 2 in either bank, so the two runs differ only in the
    // bank.
    Start(MenuScript(0, 1, {2}, "067", {}, own));
    ASSERT_NE(Shown(), nullptr);
    widths[own] = Shown()->window.width;
    for (u32 i = 0; i < 3; i++) Pass(0);
    Answer({PAD_BUTTON_A});
    Finish();
  }
  // Widths are in tiles. The margin of 8 is more than rounding could account for, so it takes the
  // longer text to reach it.
  EXPECT_GT(widths[1], widths[0] + 8);
}

TEST_F(ScriptMenus, ATwentyNinthEntryIsRefusedAndTheMenuStillAnswers) {
  std::vector<u8> values;
  for (u8 v = 1; v <= 29; v++) values.push_back(v);
  Start(MenuScript(0, 1, values, "072", {4}));
  ASSERT_NE(Shown(), nullptr);
  // 28 entries in four columns make exactly 7 rows. Had the last one been taken, the rows would
  // have rounded up to 8.
  EXPECT_EQ(Shown()->count, 28);
  EXPECT_EQ(Shown()->gridTemplate.rows, 7);
  for (u32 i = 0; i < 3; i++) Pass(0);
  // Left and Up from the first entry must both leave the cursor there, so A gives value 1.
  EXPECT_EQ(Answer({PAD_KEY_LEFT, PAD_KEY_UP, PAD_BUTTON_A}), 1) << "no wrap past the edges";
  Finish();
}

// A list of {value, description} from the common bank, the message window
// open for the descriptions.
Script ListScript(const std::vector<std::pair<u16, u16>> &entries) {
  Script s;
  s.Cmd("OpenMsg").Cmd("064", {1, 1, 0, 1, kResult});
  // The operands are the text number, the description and the value. Description 255 stands for
  // none.
  for (const auto &e : entries) s.Cmd("070", {(uint32_t)(e.first % 3), e.second, e.first});
  return std::move(s.Cmd("071").Cmd("SetVar", {kDone, 1}).Cmd("WaitABPress").Cmd("End"));
}

TEST_F(ScriptMenus, AListShowsEightRowsScrollsAndPassesOverHeadings) {
  std::vector<std::pair<u16, u16>> ten;
  for (u16 v = 1; v <= 10; v++) ten.push_back({v, 255});
  const struct {
    const char *what;
    std::vector<std::pair<u16, u16>> entries;
    std::vector<u32> keys;
    u16 height, result;
  } cases[] = {
      {"ten scroll to the last", ten, std::vector<u32>(9, PAD_KEY_DOWN), 16, 10},
      {"a heading is passed over", {{5, 255}, {250, 255}, {7, 255}}, {PAD_KEY_DOWN}, 6, 7},
      {"B cancels", {{5, 255}, {6, 255}}, {}, 4, 0xFFFE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FieldSystem_VarSet(fs_, kDone, 0);
    const u32 free4 = HeapExp_FndGetTotalFreeSize(kMenuHeap);
    Start(ListScript(c.entries));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->window.height, c.height);
    for (u32 i = 0; i < 3; i++) Pass(0);
    std::vector<u32> keys = c.keys;
    // The closing key follows from the expected answer: B where a cancel is expected, A otherwise.
    // The table lists only the moves before it.
    keys.push_back(c.result == 0xFFFE ? PAD_BUTTON_B : PAD_BUTTON_A);
    EXPECT_EQ(Answer(keys), c.result);
    Finish();
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4);
  }
}

TEST_F(ScriptMenus, TheEntryUnderTheListsCursorDescribesItselfInTheMessageWindow) {
  Start(ListScript({{5, 255}, {6, 1}}));
  ASSERT_NE(Shown(), nullptr);
  Window *description = MessageWindow();
  for (u32 i = 0; i < 3; i++) Pass(0);
  EXPECT_FALSE(HasText(description)) << "the first entry has no description";
  // One pass is enough: the description is drawn in the same frame as the cursor moves, not letter
  // by letter.
  Pass(PAD_KEY_DOWN);
  EXPECT_TRUE(HasText(description));
  EXPECT_EQ(Answer({PAD_BUTTON_A}), 6);
  Finish();
}

TEST_F(ScriptMenus, EntriesWithoutAMenuAreRefusedAndAnEmptyMenuAnswersACancel) {
  FieldSystem_VarSet(fs_, kResult, 3);
  const u32 free4 = HeapExp_FndGetTotalFreeSize(kMenuHeap);
  // A result with no address is refused: its wait would never end.
  Start(Script()
            .Cmd("064", {1, 1, 0, 0, 0x9999})
            .Cmd("066", {0, 1})
            .Cmd("067")
            .Cmd("SetVar", {kResult, 4})
            .Cmd("064", {1, 1, 0, 0, kResult})
            .Cmd("066", {0, 1})
            .Cmd("064", {1, 1, 0, 0, kResult})
            .Cmd("067")
            .Cmd("SetVar", {kDone, 1})
            .Cmd("End"));
  PassesUntil(kDone, 1);
  ASSERT_TRUE(UntilIdle(5));
  EXPECT_EQ(Var(kDone), 1);
  EXPECT_EQ(Var(kResult), 0xFFFE) << "nothing to choose: cancelled, never waiting on 0xEEEE";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4) << "the menu made again freed the first";
}

class Signs : public ScriptMessages {
 protected:
  // The sign slides by scrolling the message layer: 0 is its resting place and -48 is fully below
  // it.
  s32 SignY() { return Bg_GetYpos(fs_->bgConfig, kMessageLayer); }
  Window *SignWindow() { return Signpost_GetWindow(fs_->signpost); }
  bool SignAdded() { return (fs_->signpost->command & SIGNPOST_WINDOW_ADDED) != 0; }
};

TEST_F(Signs, EachCommandSlidesOrDrawsTheSignAndKeepsTheWindowBit) {
  ASSERT_NE(fs_->signpost, nullptr);
  // The command, the y scroll it starts from; the scrolls of each carry,
  // the last one the carry that finishes it.
  const struct {
    const char *what;
    u8 command;
    s32 fromY;
    std::vector<s32> ys;
  } cases[] = {
      {"hide with no window draws nothing", SIGNPOST_HIDE, 0, {0}},
      {"show drops it below its place", SIGNPOST_SHOW, 0, {-48}},
      {"wipe in at rest is done at once", SIGNPOST_WIPE_IN, 0, {0}},
      {"wipe in", SIGNPOST_WIPE_IN, -48, {-32, -16, 0, 0}},
      {"wipe out", SIGNPOST_WIPE_OUT, 0, {-16, -32, -48, 0}},
      {"wipe out from a wipe in cut short", SIGNPOST_WIPE_OUT, -32, {-48, 0}},
      {"a wipe from outside the slide starts at its end", SIGNPOST_WIPE_IN, 40, {-32, -16, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    BgSetPosTextAndCommit(fs_->bgConfig, kMessageLayer, BG_POS_SET_Y, c.fromY);
    // The bit is carried over from one case to the next, so the order of the table matters: the
    // show in the second row is what gives the wipes after it a window to keep.
    const bool added = SignAdded();
    Signpost_SetCommand(fs_->signpost, c.command);
    for (size_t i = 0; i < c.ys.size(); i++) {
      EXPECT_FALSE(Signpost_CommandIsFinished(fs_->signpost));
      Signpost_DoCurrentCommand(fs_);
      EXPECT_EQ(SignY(), c.ys[i]) << "carry " << i;
    }
    EXPECT_TRUE(Signpost_CommandIsFinished(fs_->signpost));
    // Show sets the bit, hide clears it, and a wipe leaves it as it found it.
    EXPECT_EQ(SignAdded(), c.command == SIGNPOST_SHOW || (added && c.command != SIGNPOST_HIDE));
  }
  FieldSystem_SetAndExecuteSignpostWindowCommand(fs_, SIGNPOST_HIDE);
  EXPECT_FALSE(SignAdded());
  EXPECT_FALSE(WindowIsInUse(SignWindow()));
}

TEST_F(Signs, AScriptShowsTheSignPrintsOnItAndWaitsForItsSlides) {
  Start(Script()
            .Cmd("DirectionSignpost", {0, 2, 0, 0})
            .Cmd("SetVar", {kDone, 1})
            .Cmd("SetSignpostAction", {SIGNPOST_WIPE_IN})
            .Cmd("WaitSignpostAction")
            .Cmd("SetVar", {kDone, 2})
            .Cmd("SetSignpostAction", {SIGNPOST_HIDE})
            .Cmd("WaitSignpostAction")
            .Cmd("SetVar", {kDone, 3})
            .Cmd("WaitABPress")
            .Cmd("End"));
  Pass(0);
  // The command has done its work in this pass, as the checks below show, but the SetVar after it
  // has to wait for the next one.
  EXPECT_EQ(Var(kDone), 0) << "the sign's command yields";
  EXPECT_TRUE(MessageFlag());
  ASSERT_TRUE(WindowIsInUse(SignWindow()));
  EXPECT_TRUE(HasText(SignWindow())) << "printed at once";
  EXPECT_EQ(SignY(), -48);
  const u32 slide = PassesUntil(kDone, 2);
  EXPECT_GE(slide, 4u) << "three frames of slide and the one that arrives";
  EXPECT_EQ(SignY(), 0);
  PassesUntil(kDone, 3);
  EXPECT_FALSE(WindowIsInUse(SignWindow()));
  Pass(PAD_BUTTON_A);
  ASSERT_TRUE(UntilIdle(5));
}

TEST_F(Signs, TrainerTipsEndWithTwoWhenPrintedOrZeroWhenADirectionCutsThem) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "printed");
    FieldSystem_VarSet(fs_, kDone, 0);
    FieldSystem_VarSet(fs_, kResult, 7);
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, DIR_SOUTH);
    Start(Script()
              .Cmd("SetSignpostMap", {2, 0})
              .Cmd("WaitSignpostAction")
              .Cmd("TrainerTips", {2, kResult})
              .Cmd("SetVar", {kDone, 1})
              .Cmd("WaitABPress")
              .Cmd("End"));
    for (u32 i = 0; i < 4; i++) Pass(0);
    ASSERT_TRUE(WindowIsInUse(SignWindow()));
    EXPECT_EQ(Var(kDone), 0);
    // The direction is sent while the text is still printing. It ends the command with 0, turns
    // the player west and drops the message flag. Left alone, the text ends with 2 and keeps both
    // the facing and the flag.
    if (cut) Pass(PAD_KEY_LEFT), Pass(0);
    PassesUntil(kDone, 1);
    EXPECT_EQ(Var(kResult), cut ? 0 : 2);
    EXPECT_EQ(Facing(), cut ? (u32)DIR_WEST : (u32)DIR_SOUTH);
    EXPECT_EQ(MessageFlag(), !cut);
    Pass(PAD_BUTTON_A);
    ASSERT_TRUE(UntilIdle(5));
    // The run ends without taking the sign down, so it is hidden here to let the second case start
    // without one.
    FieldSystem_SetAndExecuteSignpostWindowCommand(fs_, SIGNPOST_HIDE);
  }
}

TEST_F(ScriptMessages, ALinkPrintsAtItsOwnPaceWhateverThePlayersSpeed) {
  // The slowest speed the player may choose.
  Options *options = Save_PlayerData_GetOptionsAddr(fs_->saveData);
  Options_SetTextSpeed(options, 0);
  u32 passes[2];
  for (bool link : {false, true}) {
    e_script_waits_test::sLink = link;
    FieldSystem_VarSet(fs_, kDone, 0);
    Start(Script().Cmd("048", {2}).Cmd("SetVar", {kDone, 1}).Cmd("CloseMsg").Cmd("End"));
    passes[link] = PassesUntil(kDone, 1);
    ASSERT_TRUE(UntilIdle(5));
  }
  e_script_waits_test::sLink = false;
  // The factor of 4 leaves room for the passes that both runs spend on things other than letters.
  EXPECT_LT(passes[1] * 4, passes[0]) << "a frame a letter against eight";
}

TEST_F(ScriptMenus, ARunEndingWithItsWindowUpAndAMenuUnshownFreesBoth) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(kMenuHeap);
  // The menu gets an entry but no show command, and no CloseMsg follows the message. Freeing both
  // is therefore left to the end of the run.
  Start(Script().Cmd("048", {0}).Cmd("064", {1, 1, 0, 1, kResult}).Cmd("066", {0, 1}).Cmd("End"));
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4);
  EXPECT_NE(BoxTile(), 0) << "the text stays on screen";
}

TEST_F(ScriptMessages, EachMessageCommandPrintsItsTextAtOnceOrWaitsAsLongAsTheSameTextAtSpeed) {
  // How long map A's message `n` takes through the plain text-speed command.
  u32 reference[ekit::kMapATexts];
  for (u32 n = 0; n < ekit::kMapATexts; n++) {
    FieldSystem_VarSet(fs_, kDone, 0);
    Start(Script().Cmd("NPCMsg", {n}).Cmd("SetVar", {kDone, 1}).Cmd("CloseMsg").Cmd("End"));
    reference[n] = PassesUntil(kDone, 1);
    ASSERT_TRUE(UntilIdle(5));
  }
  // The cases below recognise a message by how long it takes, which works only if texts 0 and 2
  // differ in length.
  ASSERT_LT(reference[0], reference[2]);
  // The player's own map object serves as the one talked to. Its type is set to 2 so that command
  // 455 has message 2 to print, and is put back after the loop.
  MapObject *talked = fs_->playerAvatar->mapObject;
  const u32 type = MapObject_GetType(talked);
  MapObject_SetType(talked, 2);
  // With gender 1, GenderMsgBox takes the second of its two operands, message 2.
  PlayerProfile_SetTrainerGender(Save_PlayerData_GetProfile(fs_->saveData), 1);
  FieldSystem_VarSet(fs_, kResult, 0x0302);
  // The command, its operands, the message it should print (-1 at once).
  struct Case { const char *command; std::vector<romfix::ScriptArg> args; s32 message; };
  const Case cases[] = {
      {"NonNPCMsg", {2}, -1},
      {"NonNPCMsgVar", {kResult}, 2},  // the low 8 bits of 0x302
      {"NPCMsgVar", {2}, 2},
      {"GenderMsgBox", {0, 2}, 2},
      {"455", {}, 2},  // the talked object's type
      {"527", {2}, 2},
      {"592", {kResult}, 2},
      {"MsgBoxExtern", {ekit::kMapAMsgBank, 2}, 2},
      {"NonNPCMsgExtern", {ekit::kMapAMsgBank, 2}, -1},
      {"444", {0, 7, 0, 0}, 0},  // no banned kind seen: the base itself
      {"441", {0, 0, 0xFFFF, 0xFFFF}, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command);
    FieldSystem_VarSet(fs_, kDone, 0);
    Start(Script().Cmd(c.command, c.args).Cmd("SetVar", {kDone, 1}).Cmd("CloseMsg").Cmd("WaitABPress").Cmd("End"),
          talked);
    Window *window = MessageWindow();
    if (c.message < 0) {
      // Exactly one pass: a command that waited for its text would leave kDone at 0 here.
      Pass(0);
      EXPECT_EQ(Var(kDone), 1) << "the next command ran in the same frame";
    } else {
      EXPECT_EQ(PassesUntil(kDone, 1), reference[c.message]);
    }
    EXPECT_FALSE(WindowIsInUse(window));
    Pass(PAD_BUTTON_A);
    ASSERT_TRUE(UntilIdle(5));
  }
  MapObject_SetType(talked, type);
}

TEST_F(ScriptMessages, TheAtOnceCommandsLeaveTheirTextOnScreenAndAFixedSentencePrints) {
  for (const char *command : {"NonNPCMsg", "441", "442"}) {
    SCOPED_TRACE(command);
    FieldSystem_VarSet(fs_, kDone, 0);
    std::vector<romfix::ScriptArg> args = {2};
    // The numbered commands take four operands and NonNPCMsg takes one, so the first character of
    // the name decides which list is used.
    if (command[0] == '4') args = {0, 1, 0xFFFF, 0xFFFF};
    Start(Script().Cmd(command, args).Cmd("SetVar", {kDone, 1}).Cmd("WaitABPress").Cmd("CloseMsg").Cmd("End"));
    const u32 passes = PassesUntil(kDone, 1);
    // The third character is '2' only in "442", so the right side is true for that command alone.
    EXPECT_EQ(passes > 1, command[2] == '2') << "only 442 prints at speed";
    EXPECT_TRUE(WindowIsInUse(MessageWindow()));
    EXPECT_TRUE(HasText(MessageWindow()));
    Pass(PAD_BUTTON_A);
    ASSERT_TRUE(UntilIdle(5));
  }
}

TEST_F(ScriptMessages, OnlyTheCommandsThatAllowItAreHurriedByAPressedKey) {
  const struct {
    const char *command;
    bool hurried;
  } cases[] = {{"NPCMsg", true}, {"592", true}, {"NPCMsgVar", false}, {"527", false}};
  u32 passes[4];
  for (u32 i = 0; i < 4; i++) {
    SCOPED_TRACE(cases[i].command);
    FieldSystem_VarSet(fs_, kDone, 0);
    Start(Script().Cmd(cases[i].command, {2}).Cmd("SetVar", {kDone, 1}).Cmd("CloseMsg").Cmd("End"));
    // A goes down on every odd pass and up on every even one, because a key that stays held counts
    // as a single press. The script has no key wait of its own, so only the printing can react to
    // it.
    passes[i] = 0;
    while (Var(kDone) != 1 && passes[i] < 400) Pass(passes[i] % 2 ? (u32)PAD_BUTTON_A : 0u), passes[i]++;
    ASSERT_TRUE(UntilIdle(5));
  }
  // The first two rows of the table are the hurried ones and the last two are not. All four print
  // text 2, so each pair can be compared directly.
  for (u32 hurried : {0u, 1u})
    for (u32 slow : {2u, 3u}) EXPECT_LT(passes[hurried], passes[slow]) << cases[hurried].command << " " << cases[slow].command;
}

TEST_F(ScriptMessages, AMissingBankPrintsNothingAndNoFrontierOpensNoWindow) {
  for (const char *command : {"NonNPCMsgExtern", "MsgBoxExtern", "443"}) {
    SCOPED_TRACE(command);
    FieldSystem_VarSet(fs_, kDone, 0);
    const bool frontier = command[0] == '4';
    // A bank number past the end of the archive, with message 0 in it.
    std::vector<romfix::ScriptArg> args = {ekit::kMessageBanks + 5, 0};
    if (frontier) args = {0};
    Start(Script().Cmd(command, args).Cmd("SetVar", {kDone, 1}).Cmd("WaitABPress").Cmd("CloseMsg").Cmd("End"));
    EXPECT_LE(PassesUntil(kDone, 1), 3u) << "an empty text ends at once";
    // The two bank commands open the window and then have nothing to print in it. 443 opens none,
    // and the CloseMsg that follows must cope with that.
    EXPECT_EQ(WindowIsInUse(MessageWindow()), !frontier);
    if (!frontier) {
      EXPECT_FALSE(HasText(MessageWindow()));
    }
    Pass(PAD_BUTTON_A);
    ASSERT_TRUE(UntilIdle(5));
  }
}

// The money box in attribute 40, drawn in font 0 from the money bank.
class ValueWindows : public ScriptMessages {
 protected:
  Window *Box() {
    // The slot itself may be missing or may hold null; both mean that no box is up.
    auto **slot = static_cast<Window **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_MONEY_BOX));
    return slot ? *slot : nullptr;
  }
  static u8 Pixel(const Window *w, u32 x, u32 y) {
    const u8 *tiles = static_cast<const u8 *>(w->pixelBuffer);
    // Tiles are stored one after another, 32 bytes each, 4 bytes a row, two pixels a byte with the
    // left one in the low half. In a window 10 tiles wide, x 13, y 18 is tile 21, so byte 672 + 8
    // + 2 = 682, and the odd x takes the high half.
    const u8 b = tiles[((y / 8) * w->width + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? b >> 4 : b & 0xF;
  }
  // The first and last columns of rows [top, top + 16) holding ink, -1 none.
  struct Span { s32 first, last; };
  static Span Ink(const Window *w, u32 top) {
    s32 first = -1, last = -1;
    for (u32 x = 0; x < w->width * 8u; x++)
      for (u32 y = top; y < top + 16; y++)
        if (Pixel(w, x, y) != 15) {
          if (first < 0) first = (s32)x;
          last = (s32)x;
        }
    return {first, last};
  }
  void SetMoney(u32 amount) { PlayerProfile_SetMoney(Save_PlayerData_GetProfile(fs_->saveData), amount); }
};

TEST_F(ValueWindows, TheMoneyBoxDrawsTheAmountRightAlignedAndARefreshTouchesOnlyItsRow) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(kMenuHeap);
  SetMoney(999999);
  Start(Script()
            .Cmd("ShowMoneyBox", {20, 2})
            .Cmd("SetVar", {kDone, 1})
            .Cmd("WaitABPress")
            .Cmd("UpdateMoneyBox")
            .Cmd("SetVar", {kDone, 2})
            .Cmd("WaitABPress")
            .Cmd("HideMoneyBox")
            .Cmd("SetVar", {kDone, 3})
            .Cmd("WaitABPress")
            .Cmd("End"));
  Pass(0);
  ASSERT_EQ(Var(kDone), 1);
  Window *box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, 20);
  EXPECT_EQ(box->width, 10);
  EXPECT_EQ(box->height, 4);
  // The box is 80 by 32 pixels: the label fills the upper 16 rows and the amount the lower 16.
  const auto label = Ink(box, 0), wide = Ink(box, 16);
  ASSERT_GE(label.first, 0) << "the label";
  ASSERT_GE(wide.first, 0) << "the amount";
  EXPECT_LT(wide.last, 80);
  // The label's bytes, 10 * 2 * 32 = 640 of them, are copied because the refresh draws into the
  // same buffer.
  std::vector<u8> labelRows(static_cast<const u8 *>(box->pixelBuffer),
                            static_cast<const u8 *>(box->pixelBuffer) + box->width * 2 * 32);
  // Changing the money does not redraw the box by itself. The A that follows lets the script reach
  // UpdateMoneyBox.
  SetMoney(5);
  Pass(PAD_BUTTON_A);
  Pass(0);
  ASSERT_EQ(Var(kDone), 2);
  const auto five = Ink(box, 16);
  EXPECT_EQ(five.last, wide.last) << "both amounts end at the same column";
  // A single digit that ends where six digits ended must start further to the right.
  EXPECT_NE(five.first, wide.first) << "the new amount was drawn";
  EXPECT_TRUE(std::equal(labelRows.begin(), labelRows.end(), static_cast<const u8 *>(box->pixelBuffer)))
      << "the label's rows are untouched";
  Pass(PAD_BUTTON_A);
  Pass(0);
  ASSERT_EQ(Var(kDone), 3);
  EXPECT_EQ(Box(), nullptr);
  Pass(PAD_BUTTON_A);
  ASSERT_TRUE(UntilIdle(5));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4);
}

TEST_F(ValueWindows, ABoxOpenedTwiceOrLeftUpAtTheRunsEndGivesItsMemoryBack) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(kMenuHeap);
  // The second box replaces the first, and the End comes with that one still up, so both ways of
  // losing a box are tried in one run.
  Start(Script().Cmd("ShowMoneyBox", {1, 1}).Cmd("ShowMoneyBox", {2, 2}).Cmd("UpdateMoneyBox").Cmd("End"));
  ASSERT_TRUE(UntilIdle(5));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4);
}

TEST(FloorNumbers, EachBuildingsMapGivesItsFloorAndAnyOtherFloorZero) {
  const struct {
    u32 map, floor;
  } cases[] = {{115, 0}, {402, 0}, {225, 1}, {378, 2}, {193, 3}, {374, 4}, {195, 5}, {196, 6}, {197, 0}, {0, 0}};
  for (const auto &c : cases) EXPECT_EQ(MapNumToFloorNo(c.map), c.floor) << c.map;
}

TEST_F(ValueWindows, TheFloorWindowStaysUntilItsVariableReadsFFFFThenFreesItself) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(kMenuHeap);
  // The script closes the window by its variable once A is pressed.
  Script script;
  script.Cmd("ElevatorCurFloorBox", {2, 2, kResult, 0}).Cmd("SetVar", {kDone, 1}).Cmd("WaitABPress");
  Start(script.Cmd("SetVar", {kResult, 0xFFFF}).Cmd("WaitABPress").Cmd("End"));
  Pass(0);
  ASSERT_EQ(Var(kDone), 1);
  EXPECT_EQ(Var(kResult), SCRIPT_MENU_OPEN);
  // Entry 2 * 32 + 2 is column 2, row 2, the position given to the command.
  const u16 *tilemap = static_cast<const u16 *>(GetBgTilemapBuffer(fs_->bgConfig, kMessageLayer));
  EXPECT_NE(tilemap[2 * 32 + 2], 0) << "the window is on the layer";
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4);
  for (u32 i = 0; i < 3; i++) Pass(0);
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4) << "held while the variable reads 0xEEEE";
  // A lets the script write 0xFFFF to the variable. The next pass gives the window its chance to
  // notice that and free itself, while the script is held at its second wait.
  Pass(PAD_BUTTON_A);
  Pass(0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kMenuHeap), free4);
  Pass(PAD_BUTTON_A);
  ASSERT_TRUE(UntilIdle(5));
}

// The game continued on the neighbour, whose header names an area icon:
// the banner comes down once the screen has faded in.
class MapNameBanner : public etest::ContinuedField {};

TEST_F(MapNameBanner, EnteringAnAreaWithAnIconSlidesTheBannerInHoldsASecondAndSlidesItOut) {
  const Location at = {ekit::kMapNeighbour, -1, 7, 9, DIR_SOUTH};
  ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
  FieldSystem *fs = sFieldSysPtr;
  // The whole run: 38 hidden, 4 a frame down to 0, 60 frames held, 4 a
  // frame back up to 38, then reset to 0 in the same frame.
  std::vector<s32> whole = {38};
  for (s32 y = 34; y > 0; y -= 4) whole.push_back(y);
  // One frame arrives at 0 and 60 more hold there, hence 61.
  for (u32 i = 0; i < 61; i++) whole.push_back(0);
  for (s32 y = 4; y < 38; y += 4) whole.push_back(y);
  whole.push_back(0);
  // The fade-in that started it ran during the start-up: the banner is
  // sliding in.
  std::vector<s32> seen = {Bg_GetYpos(fs->bgConfig, kMessageLayer)};
  // Zero would be ambiguous, since the scroll reads 0 before the banner, during the hold and after
  // it.
  ASSERT_GT(seen[0], 0);
  ASSERT_LE(seen[0], 38);
  // The entry in the sequence that matches the first scroll seen: 30 gives (38 - 30) / 4 = 2, and
  // whole[2] is 30. The check below rejects a scroll that lies between two steps.
  const size_t from = (size_t)(38 - seen[0]) / 4;
  ASSERT_EQ(whole[from], seen[0]);
  // Five passes more than the sequence has left, to show that the banner does not start again.
  while (seen.size() < whole.size() - from + 5) {
    etest::Press(0);
    MainLoopPass();
    seen.push_back(Bg_GetYpos(fs->bgConfig, kMessageLayer));
  }
  std::vector<s32> expected(whole.begin() + (long)from, whole.end());
  expected.resize(seen.size(), 0);  // idle afterwards
  EXPECT_EQ(seen, expected);
}

TEST_F(MapNameBanner, ANewNameWhileHoldingOrSlidingOutWaitsForTheSlideOutThenSlidesIn) {
  const Location at = {ekit::kMapNeighbour, -1, 7, 9, DIR_SOUTH};
  ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
  FieldSystem *fs = sFieldSysPtr;
  auto *banner = static_cast<FieldDrawMapNameInfo *>(fs->mapData->mapNameDisplay);
  auto y = [&] { return Bg_GetYpos(fs->bgConfig, kMessageLayer); };
  auto pass = [] { etest::Press(0), MainLoopPass(); };
  // One budget for all the loops below, so a banner that gets stuck ends them and fails the
  // checks.
  u32 passes = 0;
  // The frame of the hold, then of the slide out, the next name arrives in.
  for (s32 arriveAt : {0, 12}) {
    SCOPED_TRACE(arriveAt);
    while (y() != 0 && passes < 400) pass(), passes++;  // in
    if (arriveAt > 0)
      while (y() != arriveAt && passes < 400) pass(), passes++;  // held, then out
    ASSERT_EQ(y(), arriveAt);
    FieldDrawMapName_Start(banner, 1, 0);
    pass();
    EXPECT_EQ(y(), arriveAt + 4) << "it slides out first, without a restart";
    while (y() != 38 && passes < 400) pass(), passes++;
    pass();
    EXPECT_EQ(y(), 34) << "then the new name slides in";
  }
}

} // namespace
