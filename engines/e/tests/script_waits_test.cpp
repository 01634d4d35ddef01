// The script's messages and their window, the commands that wait on the
// player's keys during a text, the yes/no prompt, the start menu a run
// opens once it ends, and the message layer's scroll, run on the kit's
// continued game with the pads pressed between passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e/bg_config.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/main.h"
#include "e/player_avatar.h"
#include "e/script.h"
#include "e/services.h"
#include "e/start_menu.h"
#include "e/system.h"
#include "e/window.h"
#include "continued_field.h"
#include "e_test.h"
#include "script_ops.h"

using namespace QZ_NS;
using ekit::Script;

namespace {

constexpr u16 kDone = 0x4060, kResult = 0x4061;
constexpr u8 kMessageLayer = 3, kMessageFont = 1;
constexpr u32 kStartUpHeap = 3;

class ScriptWaits : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    etest::ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
  }
  // Map A's script 1 is `script`, started as a talk would start it.
  void Start(const Script &script) {
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{script});
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
    ASSERT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
  }
  // One pass with `keys` held.
  static void Pass(u32 keys) {
    etest::Press(keys);
    MainLoopPass();
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  u32 Facing() { return PlayerAvatar_GetFacingDirection(fs_->playerAvatar); }
};

TEST_F(ScriptWaits, ButtonWaitsEndOnTheirKeysAndTurnThePlayerWhenAsked) {
  // The wait, the keys newly pressed, whether it ends, the facing after.
  struct Case { const char *command; u32 keys; bool ends; u32 facing; };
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
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, DIR_SOUTH);
    FieldSystem_VarSet(fs_, kDone, 0);
    // Down is pressed in the command's own pass and held: never newly
    // pressed while the wait polls.
    Start(Script().Cmd(c.command).Cmd("SetVar", {kDone, 1}).Cmd("End"));
    for (u32 i = 0; i < 4; i++) Pass(PAD_KEY_DOWN);
    EXPECT_EQ(Var(kDone), 0) << "a held key is no press";
    Pass(c.keys);
    Pass(c.keys);
    EXPECT_EQ(Var(kDone), c.ends ? 1 : 0);
    EXPECT_EQ(Facing(), c.facing);
    if (!c.ends) {
      Pass(0);
      Pass(PAD_BUTTON_A);
      ASSERT_TRUE(UntilIdle(5));
    }
    Pass(0);
  }
}

TEST_F(ScriptWaits, TheSignWaitWritesZeroAndTakesTheMessageDown) {
  FieldSystem_VarSet(fs_, kResult, 5);
  Start(Script().Cmd("WaitSignpost", {kResult}).Cmd("SetVar", {kDone, 1}).Cmd("End"));
  Pass(0);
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
  const struct {
    u8 xCount, yCount;
    u32 passes;
  } cases[] = {{3, 1, 5}, {0, 2, 4}, {0, 0, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.xCount) + "," + std::to_string(c.yCount));
    FieldSystem_VarSet(fs_, kDone, 0);
    Start(Script().Cmd("062", {4, c.xCount, 0, 2, c.yCount, 1}).Cmd("SetVar", {kDone, 1}).Cmd("End"));
    u32 passes = 0;
    while (Var(kDone) == 0 && passes < 20) Pass(0), passes++;
    EXPECT_EQ(passes, c.passes) << "a pass a step until the longer count has run down";
    ASSERT_TRUE(UntilIdle(5));
  }
}

TEST_F(ScriptWaits, ARunAskedForTheStartMenuOpensItWhenItEnds) {
  Start(Script().Cmd("061").Cmd("WaitABPress").Cmd("End"));
  Pass(0);
  Pass(PAD_BUTTON_A);
  Pass(0);
  ASSERT_NE(fs_->task, nullptr);
  EXPECT_EQ(fs_->task->func, Task_StartMenu);
}

// The message tests print: the start-up found no font archive, so the
// message font is read again.
class ScriptMessages : public ScriptWaits {
 protected:
  void SetUp() override {
    ScriptWaits::SetUp();
    etest::CopyKitArchives({ekit::kFontArchive});
    FontID_Release(kMessageFont);
    FontID_Alloc(kMessageFont, kStartUpHeap);
  }
  // Passes with nothing pressed until `var` reads `value`; how many.
  u32 PassesUntil(u16 var, u16 value) {
    u32 passes = 0;
    while (Var(var) != value && passes < 400) Pass(0), passes++;
    return passes;
  }
  Window *MessageWindow() { return static_cast<Window *>(FieldSysGetAttrAddr(fs_, SCRIPTENV_WINDOW)); }
  u8 WindowOpen() { return *static_cast<u8 *>(FieldSysGetAttrAddr(fs_, SCRIPTENV_WINDOW_OPEN)); }
  bool MessageFlag() const { return (fs_->statusFlags & FIELD_STATUS_MESSAGE) != 0; }
  // The message box's first tile on the message layer's tilemap.
  u16 BoxTile() {
    return static_cast<const u16 *>(GetBgTilemapBuffer(fs_->bgConfig, kMessageLayer))[19 * 32 + 2];
  }
  static bool HasText(const Window *window) {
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
  const void *buffer = window->pixelBuffer;
  const u32 first = PassesUntil(kDone, 1);
  EXPECT_GT(first, 1u) << "printed letter by letter at the player's speed";
  EXPECT_TRUE(HasText(window));
  EXPECT_EQ(window->pixelBuffer, buffer) << "the second message found the window open";
  const u32 second = PassesUntil(kDone, 2);
  EXPECT_GT(second, first) << "the longer text takes longer";
  EXPECT_FALSE(WindowIsInUse(window));
  EXPECT_EQ(WindowOpen(), 0);
  EXPECT_FALSE(MessageFlag());
  EXPECT_EQ(BoxTile(), 0) << "closing cleared the box from the layer";
  Pass(PAD_BUTTON_A);
  ASSERT_TRUE(UntilIdle(5));
}

TEST_F(ScriptMessages, HoldingTheWindowLeavesItsTextOnScreenAndAReopenKeepsItsBuffer) {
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
    FieldSystem_VarSet(fs_, kResult, 7);
    Start(Script().Cmd("YesNo", {kResult}).Cmd("SetVar", {kDone, 1}).Cmd("End"));
    Pass(0);
    Pass(0);
    ASSERT_NE(*static_cast<void **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_YES_NO)), nullptr);
    for (u32 k : c.keys) Pass(k), Pass(0);
    ASSERT_TRUE(UntilIdle(5));
    EXPECT_EQ(Var(kDone), 1);
    EXPECT_EQ(Var(kResult), c.result);
  }
}

} // namespace
