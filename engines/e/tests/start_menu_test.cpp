// The start menu: its entries by the room and the story, and on the kit's
// continued game X opening it, the cursor moving by the panel's touch,
// an entry's application coming back to the menu and B closing it.
#include <gtest/gtest.h>

#include <functional>

#include <vector>

#include "e/bottom_screen_manager.h"
#include "e/field_app_launchers.h"
#include "e/field_system.h"
#include "e/overlay_manager.h"
#include "e/field_task.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/start_menu.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "continued_field.h"
#include "e_test.h"
#include "start_menu_driver.h"

using namespace QZ_NS;

namespace e_start_menu_test {
std::vector<u16> sScripts;
// The result and the slot the party menu's frame writes (none: the
// screen's own).
int sPartyResult = -1;
int sPartySlot = -1;
// The context and the item of each party menu opened.
std::vector<std::pair<u8, u16>> sPartyOpened;
// Each opening's own answer, when set (after the two above).
std::function<void(PartyMenuArgs *)> sPartyFrame;
} // namespace e_start_menu_test

extern "C" {
void __real__ZN3vaz19StartScriptFromMenuEPNS_11TaskManagerEtPNS_9MapObjectE(TaskManager *task, u16 script,
                                                                            MapObject *object);
void __wrap__ZN3vaz19StartScriptFromMenuEPNS_11TaskManagerEtPNS_9MapObjectE(TaskManager *task, u16 script,
                                                                            MapObject *object) {
  e_start_menu_test::sScripts.push_back(script);
  __real__ZN3vaz19StartScriptFromMenuEPNS_11TaskManagerEtPNS_9MapObjectE(task, script, object);
}
BOOL __real__ZN3vaz17PartyMenuApp_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state);
BOOL __wrap__ZN3vaz17PartyMenuApp_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state) {
  const auto *opened = static_cast<const PartyMenuArgs *>(app->args);
  if (opened) e_start_menu_test::sPartyOpened.push_back({opened->context, opened->item});
  if (e_start_menu_test::sPartyResult >= 0)
    static_cast<PartyMenuArgs *>(app->args)->result = (u8)e_start_menu_test::sPartyResult;
  if (e_start_menu_test::sPartySlot >= 0)
    static_cast<PartyMenuArgs *>(app->args)->slot = (u8)e_start_menu_test::sPartySlot;
  if (opened && e_start_menu_test::sPartyFrame) e_start_menu_test::sPartyFrame(static_cast<PartyMenuArgs *>(app->args));
  return __real__ZN3vaz17PartyMenuApp_MainEPNS_14OverlayManagerEPj(app, state);
}
}

namespace {

TEST(StartMenuLists, EntriesByRoomAndStoryWithTheGearInItsOwnSlots) {
  const struct {
    const char *what;
    u32 inhibit, unionRoom;
    std::vector<u8> actions;
    std::vector<u8> slots;
  } cases[] = {
      // Everything obtained in the ordinary overworld: no chat, no retiring.
      {"overworld", 0x180, 0, {0, 1, 2, 11, 3, 4, 5, 6, 9, 10}, {0, 1, 2, 11, 3, 4, 5, 9, 10, 0}},
      {"overworld without the gear", 0x380, 0, {0, 1, 2, 3, 4, 5, 6, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 9, 10, 0}},
      // Nothing obtained yet: the slots between the listed ones and the gear stay 0.
      {"start of the story", 0x187 | 0x200, 0, {3, 4, 5, 6, 9, 10}, {3, 4, 5, 6, 0, 0, 0, 9, 10, 0}},
      // The union room offers the chat and its own gear row, not saving or retiring.
      {"union room", 0x110, 1, {7, 0, 1, 2, 12, 3, 5, 6, 9, 10}, {7, 0, 1, 2, 12, 3, 5, 9, 10, 0}},
      {"colosseum", 0x391, 0, {1, 2, 3, 5, 6, 9, 10}, {1, 2, 3, 5, 6, 0, 0, 9, 10, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    u8 actions[START_MENU_LIST_MAX], slots[START_MENU_LIST_MAX];
    const u32 count = StartMenu_BuildActionLists(c.inhibit, c.unionRoom, actions, slots);
    ASSERT_EQ(count, c.actions.size());
    EXPECT_EQ(std::vector<u8>(actions, actions + count), c.actions);
    EXPECT_EQ(std::vector<u8>(slots, slots + START_MENU_LIST_MAX), c.slots);
  }
}

constexpr u32 KEY_A = 0x1, KEY_B = 0x2, KEY_RIGHT = 0x10;

class StartMenuCase : public etest::ContinuedOnMapA {
 protected:
  // One pass with `keys` newly pressed, after one with none, and one more
  // for the menu's next state.
  void Tap(u32 keys) { etest::TapKeys(keys); }
  StartMenu *Menu() const { return etest::RunningStartMenu(fs_); }
  bool UntilMenuInput(u32 cap) { return etest::UntilStartMenuInput(fs_, cap); }
  // The slot of `action` in the open menu.
  u32 SlotOf(u8 action) const {
    for (u32 i = 0; i < Menu()->count; i++)
      if (Menu()->slotList[i] == action) return i;
    return START_MENU_LIST_MAX;
  }
};

// The story's progress that offers the index, the party and the bag.
class StartMenuOnTheField : public StartMenuCase {
 protected:
  void SetUp() override {
    StartMenuCase::SetUp();
    if (HasFatalFailure()) return;
    VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
    for (u16 flag : {FLAG_GOT_STARTER, FLAG_GOT_VOSKZUV, FLAG_GOT_BAG}) SetScriptFlag(v, flag);
  }
};

TEST_F(StartMenuOnTheField, XOpensTheMenuTheCursorMovesAndBClosesItForThePlayerToWalk) {
  Tap(PAD_BUTTON_X);
  ASSERT_TRUE(UntilMenuInput(10));
  StartMenu *menu = Menu();
  EXPECT_EQ(menu->count, 9u) << "no phone gear yet";
  EXPECT_EQ(menu->actionList[0], 0) << "the index first";
  EXPECT_TRUE(menu->cursorShown);
  EXPECT_EQ(fs_->startMenuState & 0x3F, 1);
  EXPECT_FALSE(FieldSystem_IsPlayerMovementAllowed(fs_));

  // A request the panel does not make for a slot stays pending and opens
  // nothing.
  fs_->touchRequest = 2 + 9;
  for (u32 i = 0; i < 3; i++) MainLoopPass();
  EXPECT_EQ(fs_->touchRequest, 2 + 9);
  EXPECT_EQ(Menu(), menu);
  EXPECT_EQ(menu->state, START_MENU_STATE_INPUT);
  EXPECT_FALSE(FieldSystem_LaunchedAppExists(fs_));
  fs_->touchRequest = 0;

  Tap(KEY_B);
  EXPECT_EQ(Menu(), nullptr);
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_EQ(fs_->startMenuState & 0x3F, 2);
  const s32 x0 = PlayerAvatar_GetXCoord(fs_->playerAvatar);
  for (u32 i = 0; i < 20; i++) {
    etest::Press(KEY_RIGHT);
    MainLoopPass();
  }
  EXPECT_GT(PlayerAvatar_GetXCoord(fs_->playerAvatar), x0) << "the player walks again";
}

TEST_F(StartMenuOnTheField, AnEntryOpensItsApplicationAndTheFieldAndMenuComeBack) {
  const u8 entries[] = {1, 2, 3};  // the party, the bag, the trainer card
  Tap(PAD_BUTTON_X);
  ASSERT_TRUE(UntilMenuInput(10));
  for (u8 action : entries) {
    SCOPED_TRACE(action);
    fs_->startMenuCursor = (u8)SlotOf(action);
    ASSERT_LT(fs_->startMenuCursor, Menu()->count);
    Tap(KEY_A);
    EXPECT_EQ(fs_->lastStartMenuAction, action);
    bool ranAlone = false;
    for (u32 i = 0; i < 60 && !ranAlone; i++) {
      MainLoopPass();
      ranAlone = FieldSystem_LaunchedAppExists(fs_) && !FieldSystem_FieldMapAppExists(fs_);
    }
    EXPECT_TRUE(ranAlone) << "the application runs in place of the field map";
    ASSERT_TRUE(UntilMenuInput(60)) << "the menu shows again on the field";
    EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
    EXPECT_EQ(fs_->startMenuState & 0x3F, 1);
  }
  Tap(PAD_BUTTON_X);
  EXPECT_EQ(fs_->task, nullptr) << "X closes it as B does";
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
}

// Closed by touch while an application ran: after its return the field
// fades in without the menu.
TEST_F(StartMenuOnTheField, AReturnAfterATouchClosesInsteadOfShowingTheMenu) {
  Tap(PAD_BUTTON_X);
  ASSERT_TRUE(UntilMenuInput(10));
  fs_->touchRequest = (u16)(2 + SlotOf(3));
  MainLoopPass();
  EXPECT_EQ(fs_->menuInputState, 1u);
  bool fadedInWithoutMenu = false;
  for (u32 i = 0; i < 120 && fs_->task; i++) {
    MainLoopPass();
    if (Menu() && Menu()->state == 11) fadedInWithoutMenu = !Menu()->cursorShown;
  }
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_TRUE(fadedInWithoutMenu);
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
}

// An action whose icon is not earned yet (the options need the running
// shoes in the kit's table) does nothing: the menu stays.
TEST_F(StartMenuOnTheField, AnActionNotYetAvailableDoesNothing) {
  Tap(PAD_BUTTON_X);
  ASSERT_TRUE(UntilMenuInput(10));
  StartMenu *menu = Menu();
  fs_->startMenuCursor = (u8)SlotOf(5);
  ASSERT_LT(fs_->startMenuCursor, menu->count);
  Tap(KEY_A);
  EXPECT_EQ(Menu(), menu);
  EXPECT_EQ(menu->state, START_MENU_STATE_INPUT);
  EXPECT_TRUE(IsPaletteFadeFinished()) << "no fade toward an application";
  EXPECT_NE(fs_->lastStartMenuAction, 5u);
}

// At the start of the story only the card, saving, the options and closing
// are listed; touches on the slots past them, the gear's own slots among
// them, stay pending.
// The party menu's results from the menu's own context: 10 opens the bag
// (which then brings the menu back); 0, 2 and those past 24 bring the
// menu back at once.
TEST_F(StartMenuOnTheField, PartyResultsOpenTheBagOrBringTheMenuBack) {
  const struct {
    int result;
    u32 applications;
  } cases[] = {{10, 2}, {0, 1}, {2, 1}, {25, 1}, {255, 1}};
  Tap(PAD_BUTTON_X);
  ASSERT_TRUE(UntilMenuInput(10));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    e_start_menu_test::sPartyResult = c.result;
    fs_->startMenuCursor = (u8)SlotOf(1);
    Tap(KEY_A);
    u32 launches = 0;
    OverlayManager *last = nullptr;
    for (u32 i = 0; i < 120 && !(Menu() && Menu()->state == START_MENU_STATE_INPUT && IsPaletteFadeFinished()); i++) {
      MainLoopPass();
      OverlayManager *now = fs_->applications->launched;
      if (now && now != last) launches++;
      last = now;
    }
    EXPECT_EQ(launches, c.applications);
    ASSERT_TRUE(UntilMenuInput(1));
  }
  e_start_menu_test::sPartyResult = -1;
}

// Early in the story the menu's own flag is clear: X opens the menu only
// while the bottom screen runs its application 4.
class StartMenuEarly : public StartMenuCase {
 protected:
  void PressX() {
    ASSERT_TRUE(etest::SwitchBottomScreen(4));
    Tap(PAD_BUTTON_X);
  }
};

// Giving up the safari or the contest: the game's situation alone chooses
// the entries (no saving or chat; no bag in the contest), retiring first,
// and choosing it runs the game's own script from the menu's task.
TEST_F(StartMenuEarly, RetiringRunsTheSafarisOrTheContestsScript) {
  const struct {
    u16 flag, script;
    std::vector<u8> actions;
  } cases[] = {{FLAG_SYS_SAFARI, 8806, {8, 0, 1, 2, 11, 3, 5, 6, 9, 10}}, {FLAG_UNK_996, 10404, {8, 0, 1, 11, 3, 5, 6, 9, 10}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
    SetScriptFlag(v, c.flag);
    e_start_menu_test::sScripts.clear();
    PressX();
    ASSERT_TRUE(UntilMenuInput(30)) << "the lower screen switches back to its main menu first";
    StartMenu *menu = Menu();
    EXPECT_EQ(std::vector<u8>(menu->actionList, menu->actionList + menu->count), c.actions);
    fs_->startMenuCursor = 0;
    Tap(KEY_A);
    EXPECT_EQ(e_start_menu_test::sScripts, std::vector<u16>{c.script});
    EXPECT_EQ(fs_->task, nullptr);
    EXPECT_EQ(fs_->startMenuState & 0x3F, 0);
    ClearScriptFlag(v, c.flag);
  }
}

TEST_F(StartMenuEarly, AtTheStartOfTheStoryTouchesPastItsEntriesStayPending) {
  PressX();
  ASSERT_TRUE(UntilMenuInput(30)) << "the lower screen switches back to its main menu first";
  StartMenu *menu = Menu();
  EXPECT_EQ(std::vector<u8>(menu->actionList, menu->actionList + menu->count), (std::vector<u8>{3, 4, 5, 6, 9, 10}));
  for (u16 slot : {6, 7, 8}) {
    SCOPED_TRACE(slot);
    fs_->touchRequest = (u16)(2 + slot);
    MainLoopPass();
    EXPECT_EQ(fs_->startMenuCursor, slot);
    EXPECT_EQ(fs_->touchRequest, 2 + slot);
    EXPECT_EQ(menu->state, START_MENU_STATE_INPUT);
    EXPECT_FALSE(FieldSystem_LaunchedAppExists(fs_));
  }
  fs_->touchRequest = 1;
  MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(fs_->task, nullptr) << "the panel's close request closes it";
}

} // namespace
