// The battle's party screen through the battle's own channel in the
// running wild battle: the party request opens it, the player touches a
// creature and Shift, the reply is its party index + 1 (255 for none);
// the switch rules' refusals in their order, each message shown until a
// tap; a forced switch without cancel; previous/next past eggs and empty
// slots; B back to the options with the cursor on the button it came
// from; the move to forget, an HM move kept; and the sub-menu cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "f/app_util.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_party.h"
#include "f/battle_sub_menu_cursor.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/bg_config.h"
#include "f/contest_effect.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/menu.h"
#include "f/move_table.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/type_icon.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_moves.h"
#include "f/voskel_summary.h"
#include "f/window.h"
#include "romfix/fmsgfix.h"

#include "battle_anim_fixture.h"
#include "battle_menu_player.h"
#include "printed_lines.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}

namespace f_battle_party_test {

using f_storage_box_test::gEffects;

constexpr u32 kReplyNone = 255;

class BattlePartyScreen : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile("a/0/7/2");  // the screen's layers, colours and contest markers
    // The creature icons, held-item markers, type icons and status icons.
    for (const char *path : {"a/0/1/9", "a/0/2/0", "a/0/2/7", "a/0/3/9"}) UseKitFile(path);
    // The fonts the game loads at its start and its print queue, so the
    // screen's texts are drawn and the message box prints over frames.
    UseKitFile("a/0/3/6");
    Fonts_Init();
    for (u32 font : {0u, 1u}) Font_InitManager(font, 0);  // the system heap
    printTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_PRINT_TASKS), 0);
    gSystem.printTaskMgr = SysTaskManager_Init(SYSTEM_PRINT_TASKS, printTasks_.data());
    ftest::BattleMenuPlayer::Hold(true);
    runFromWild_ = false;  // the screen's cases leave the battle on its lower screen
    gEffects.clear();
  }
  void TearDown() override {
    gSystem.printTaskMgr = nullptr;
    for (u32 font : {0u, 1u}) Font_Free(font);
    ftest::BattleMenuPlayer::Hold(false);
    gSystem.touchPressed = gSystem.touchHeld = 0;
    gSystem.pressedKeys = 0;
    BattleAnimTest::TearDown();
  }
  std::vector<u8> printTasks_;
  // A frame of the battle, then the print queue as the game's loop runs it.
  static void Deliver(BattleSystem *sys) {
    BattleAnimTest::Deliver(sys);
    SysTaskManager_ExecuteTasks(gSystem.printTaskMgr);
  }
  static BattleParty *Screen() {
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next)
      if (t->callback == BattlePartyTask_Tick) return (BattleParty *)t->param;
    return nullptr;
  }
  // Frames until the screen stands in `state` with no fade running.
  static bool Until(BattleSystem *sys, u8 state, u32 cap = 300) {
    for (u32 f = 0; f < cap; f++) {
      BattleParty *bp = Screen();
      if (bp && bp->state == state && !PaletteData_GetSelectedBuffersMask(sys->palette)) return true;
      Deliver(sys);
    }
    return false;
  }
  // One frame with a tap on the button of the screen's layout.
  static void Tap(BattleSystem *sys, u32 screen, u32 button) {
    const fkit::KitRect r = fkit::KitPartyScreenRects(screen > 7 ? screen - 2 : screen)[button];
    gSystem.touchPressed = gSystem.touchHeld = 1;
    gSystem.touchX = (u16)((r.left + r.right) / 2), gSystem.touchY = (u16)((r.top + r.bottom) / 2);
    Deliver(sys);
    gSystem.touchPressed = gSystem.touchHeld = 0;
  }
  static void Key(BattleSystem *sys, u32 keys) {
    gSystem.pressedKeys = keys;
    Deliver(sys);
    gSystem.pressedKeys = 0;
  }
  // The party request, the screen then ready on its list.
  static void Open(BattleSystem *sys, BattleContext *ctx, u32 mode, u32 trapped = 0,
                   u32 partnerChoice = BATTLE_PARTY_NONE) {
    BattleController_EmitShowPartyMenu(sys, ctx, 0, mode, trapped, partnerChoice);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_PARTY_SCREEN));
  }
  // From the list to the slot's options.
  static void Options(BattleSystem *sys, u32 slot) {
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, slot);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
  }
  // Cancel on the options, then on the list: the reply.
  static u32 CancelOut(BattleSystem *sys, BattleContext *ctx) {
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 3);
    EXPECT_TRUE(Until(sys, BATTLE_PARTY_STATE_PARTY_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 6);
    return Reply(sys, ctx);
  }
  // The reply once the screen has closed and the battle has taken it.
  static u32 Reply(BattleSystem *sys, BattleContext *ctx) {
    Frames(sys);
    const u32 r = BattleContext_IOBufferVal(ctx, 0);
    BattleIO_ClearBuffer(ctx, 0);
    return r;
  }
  // The player's party: the lead, then creatures able (A), fainted (F) or
  // eggs (E), each a copy of the lead.
  static void Party(BattleSystem *sys, const char *kinds) {
    QZ_NS::Party *party = BattleSystem_GetParty(sys, 0);
    Voskel *lead = Party_GetVoskelBySlotIndex(party, 0);
    for (const char *k = kinds; *k; k++) {
      Party_AddVoskel(party, lead);
      Voskel *v = Party_GetVoskelBySlotIndex(party, (s32)Party_GetCurrentCount(party) - 1);
      u32 zero = 0, one = 1;
      if (*k == 'F') Voskel_SetValue(v, VOSKEL_VALUE_CURRENT_HP, &zero);
      if (*k == 'E') Voskel_SetValue(v, VOSKEL_VALUE_IS_EGG, &one);
    }
  }
  static std::string Text(const String *s) {
    std::string out;
    const char *known = "0123456789BP:";
    const std::vector<u16> codes = romfix::FCodes(known);
    for (u32 i = 0; s && i < String_Length(s); i++)
      for (u32 d = 0; d < codes.size(); d++)
        if (codes[d] == String_GetData(s)[i]) out += known[d];
    return out;
  }
};

// Cancel on the list replies 255; slot 1 chosen and shifted in replies
// party index 1 + 1; every block the screen took is back (the battle's
// lower screen, rebuilt after each with its texts, settles after its
// first three).
TEST_F(BattlePartyScreen, AChosenCreatureIsSwitchedInAndCancelRepliesNone) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "A");
    for (u32 i = 0; i < 3; i++) {
      Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
      Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 6);
      EXPECT_EQ(Reply(sys, ctx), kReplyNone);
    }
    const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);

    gEffects.clear();
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    Options(sys, 1);
    EXPECT_EQ(gEffects, std::vector<u16>{1501});
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 0);
    EXPECT_EQ(Reply(sys, ctx), 2u);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), free);
  });
}

// The screen's layers: each screen's two backgrounds on layers 6 and 7
// (first and second member of its pair), replaced when the screen
// changes; each screen's windows on layer 5 and the two boxes on layer
// 4; the screen's colours, the font's row 13 with its four colours
// from row 9, the frame's row 14 and the message row 15.
TEST_F(BattlePartyScreen, EachScreenDrawsItsBackgroundsOverTheScreensColours) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "A");
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    // Cells no button of the first two screens covers.
    auto cells = [&](u8 layer) {
      const u16 *map = (const u16 *)Bg_GetTilemapBuffer(bg, layer);
      return map ? std::vector<u16>{map[31], map[23 * 32 + 26]} : std::vector<u16>{};
    };
    auto expect = [](u32 member) { return std::vector<u16>(2, fkit::KitPartyBackgroundCell(member)); };
    EXPECT_EQ(cells(6), expect(0));
    EXPECT_EQ(cells(7), expect(1));
    const u16 *colours = PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_SUB_BG);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours[0], 0x4800u);
    EXPECT_EQ(colours[191], 0x4800u + 191);
    EXPECT_EQ(
        (std::vector<u16>(colours + 208, colours + 217)),
        (std::vector<u16>{0x100, 0x101, 0x102, 0x4800 + 156, 0x4800 + 157, 0x105, 0x106, 0x4800 + 154, 0x4800 + 155}));
    EXPECT_EQ(colours[224], 0x300u + 0x20 * BattleSystem_GetOptionsFrame(sys));
    EXPECT_EQ(colours[240], 0x200u);
    auto windows = [&] {
      BattleParty *bp = Screen();
      std::vector<u32> layers;
      for (u32 i = 0; bp && bp->windows && i < bp->numWindows; i++)
        layers.push_back(Window_GetBgLayer(&bp->windows[i]));
      return layers;
    };
    ASSERT_NE(Screen()->messageBoxWindows, nullptr);
    for (u32 i = 0; i < 2; i++) EXPECT_EQ(Window_GetBgLayer(&Screen()->messageBoxWindows[i]), 4u) << i;
    EXPECT_EQ(windows(), std::vector<u32>(6, 5));
    Options(sys, 1);
    EXPECT_EQ(cells(6), expect(2));
    EXPECT_EQ(cells(7), expect(3));
    EXPECT_EQ(windows(), std::vector<u32>(4, 5));
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 1);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SUMMARY_SCREEN));
    EXPECT_EQ(windows(), std::vector<u32>(35, 5));
    Key(sys, PAD_BUTTON_B), Key(sys, PAD_BUTTON_B);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
    EXPECT_EQ(CancelOut(sys, ctx), kReplyNone);
  });
}

// The summary's experience bar on layer 7 (row 8, columns 10-17): full
// cells, then the cell holding what is left, then empty cells; a
// level-100 creature's bar is empty.
TEST_F(BattlePartyScreen, TheSummarysExperienceBarFillsItsCellsInOrder) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "AA");
    QZ_NS::Party *party = BattleSystem_GetParty(sys, 0);
    Voskel *part = Party_GetVoskelBySlotIndex(party, 1), *top = Party_GetVoskelBySlotIndex(party, 2);
    const u32 species = Voskel_GetValue(part, VOSKEL_VALUE_SPECIES, nullptr);
    const u32 level = Voskel_GetValue(part, VOSKEL_VALUE_LEVEL, nullptr);
    ASSERT_LT(level, 100u);
    const u32 from = Voskel_GetSpeciesBaseExpAt(species, level);
    const u32 span = Voskel_GetSpeciesBaseExpAt(species, level + 1) - from;
    ASSERT_GT(span, 16u);
    const u32 exp = from + span * 5 / 16, hundred = 100;
    Voskel_SetValue(part, VOSKEL_VALUE_EXPERIENCE, &exp);
    Voskel_SetValue(top, VOSKEL_VALUE_LEVEL, &hundred);
    const u32 partPixels = App_PixelCount(span * 5 / 16, span, 64);
    ASSERT_NE(partPixels % 8, 0u) << "a cell part filled";
    for (const auto &[slot, pixels] : {std::pair<u32, u32>{1, partPixels}, {2, 0}}) {
      SCOPED_TRACE(slot);
      Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
      Options(sys, slot);
      Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 1);
      ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SUMMARY_SCREEN));
      const u16 *map = (const u16 *)Bg_GetTilemapBuffer(BattleSystem_GetBgConfig(sys), 7);
      ASSERT_NE(map, nullptr);
      std::vector<u16> bar, expected;
      for (u32 c = 0; c < 8; c++) {
        bar.push_back(map[8 * 32 + 10 + c] & 0x3FF);
        const u32 n = std::min(8u, pixels > 8 * c ? pixels - 8 * c : 0u);
        expected.push_back((u16)(n == 8 ? 30 : 22 + n));
      }
      EXPECT_EQ(bar, expected);
      Key(sys, PAD_BUTTON_B), Key(sys, PAD_BUTTON_B);
      ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
      EXPECT_EQ(CancelOut(sys, ctx), kReplyNone);
    }
  });
}

// A forced switch ignores cancel, by touch and by B; an empty slot is no
// button.
TEST_F(BattlePartyScreen, AForcedSwitchHasNoCancel) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "A");
    Open(sys, ctx, BATTLE_PARTY_MODE_FORCED_SWITCH);
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 6);
    Key(sys, PAD_BUTTON_B), Key(sys, PAD_BUTTON_B);  // the first only shows the cursor
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 4);
    for (u32 f = 0; f < 10; f++) Deliver(sys);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->state, BATTLE_PARTY_STATE_PARTY_SCREEN);
    Options(sys, 1);
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 0);
    EXPECT_EQ(Reply(sys, ctx), 2u);
  });
}

// Shift refused, in the rules' order: the message of the first rule that
// fails, shown until a tap, then the options again; cancel twice replies
// none.
TEST_F(BattlePartyScreen, ARefusedSwitchShowsTheFirstFailingRulesMessage) {
  struct Case {
    const char *what;
    u8 slot;
    u32 partnerChoice, trapped;
    bool leadFainted;
    u32 message;
  };
  const Case cases[] = {
      {"no HP left", 2, BATTLE_PARTY_NONE, 0, false, 77},
      {"in battle", 0, BATTLE_PARTY_NONE, 0, false, 76},
      {"in battle with no HP", 0, BATTLE_PARTY_NONE, 0, true, 77},
      {"an egg", 3, BATTLE_PARTY_NONE, 0, false, 79},
      {"the partner's choice", 1, 1, 0, false, 93},
      {"trapped", 1, BATTLE_PARTY_NONE, 1, false, 78},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      Party(sys, "AFE");
      if (c.leadFainted) {
        u32 zero = 0;
        Voskel_SetValue(BattleSystem_GetPartyVoskel(sys, 0, 0), VOSKEL_VALUE_CURRENT_HP, &zero);
      }
      Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH, c.trapped, c.partnerChoice);
      Options(sys, c.slot);
      Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 0);
      ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_AWAITING_INPUT));
      EXPECT_EQ(Text(Screen()->errorString).rfind("BP" + std::to_string(c.message) + ":", 0), 0u)
          << Text(Screen()->errorString);
      for (u32 f = 0; f < 5; f++) Deliver(sys);
      EXPECT_EQ(Screen()->state, BATTLE_PARTY_STATE_AWAITING_INPUT) << "held until a tap";
      Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 0);
      ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
      EXPECT_EQ(CancelOut(sys, ctx), kReplyNone);
    });
  }
}

// On the summary, next and previous skip eggs and wrap past the empty
// slots; with one creature to show both do nothing. B (the first press
// shows the cursor) goes back to the options with the cursor on Summary.
TEST_F(BattlePartyScreen, PreviousAndNextSkipEggsAndBGoesBackToTheOptions) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "EFA");  // slots: lead, egg, fainted, able
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    Options(sys, 0);
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 1);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SUMMARY_SCREEN));
    std::vector<u32> seen;
    for (u32 button : {1u, 1u, 1u, 0u}) {
      Tap(sys, BATTLE_PARTY_SCREEN_SUMMARY, button);
      ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SUMMARY_SCREEN));
      seen.push_back(Screen()->context->selectedPartyIndex);
    }
    EXPECT_EQ(seen, (std::vector<u32>{2, 3, 0, 3})) << "the egg never, the empty slots wrapped over";
    Key(sys, PAD_BUTTON_B), Key(sys, PAD_BUTTON_B);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
    EXPECT_EQ(Screen()->cursor->current, 1u) << "on Summary";
    EXPECT_EQ(CancelOut(sys, ctx), kReplyNone);
  });
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "E");
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    Options(sys, 0);
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 2);  // check moves
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_MOVES_SCREEN));
    gEffects.clear();
    Tap(sys, BATTLE_PARTY_SCREEN_MOVES, 5), Tap(sys, BATTLE_PARTY_SCREEN_MOVES, 4);
    EXPECT_EQ(Screen()->state, BATTLE_PARTY_STATE_MOVES_SCREEN);
    EXPECT_EQ(Screen()->context->selectedPartyIndex, 0u);
    EXPECT_TRUE(gEffects.empty()) << "no sound for a walk that finds nobody";
    Tap(sys, BATTLE_PARTY_SCREEN_MOVES, 7);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
    EXPECT_EQ(Screen()->cursor->current, 2u) << "on Check moves";
    EXPECT_EQ(CancelOut(sys, ctx), kReplyNone);
  });
}

// Learning a move: the new move itself confirmed keeps the old ones; an
// HM move can't be forgotten (the confirm screen stays); the contest
// toggle only once the hall was visited, flipping the view.
TEST_F(BattlePartyScreen, TheMoveToForgetKeepsHMMovesAndTheNewMoveGivesUp) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *lead = BattleSystem_GetPartyVoskel(sys, 0, 0);
    Voskel_SetMoveSlot(lead, 292, 0);  // the kit's first HM move
    Voskel_SetMoveSlot(lead, 10, 1);
    sys->visitedContestHall = 0;
    BattleController_EmitForgetMove(sys, 0, 33, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 5);
    for (u32 f = 0; f < 4; f++) Deliver(sys);
    EXPECT_EQ(Screen()->screen, BATTLE_PARTY_SCREEN_LEARN_MOVE) << "no contest view offered";
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 0);
    for (u32 f = 0; f < 6; f++) Deliver(sys);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->state, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN) << "the HM move stays";
    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 2);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 4);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 0);
    EXPECT_EQ(Reply(sys, ctx), kReplyNone) << "the new move given up";

    sys->visitedContestHall = 1;
    BattleController_EmitForgetMove(sys, 0, 33, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
    std::vector<u32> screens;
    for (u32 i = 0; i < 2; i++) {
      Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 5);
      ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
      screens.push_back(Screen()->screen);
      EXPECT_EQ(Screen()->learnCursorPos, 5u);
    }
    EXPECT_EQ(screens, (std::vector<u32>{BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST, BATTLE_PARTY_SCREEN_LEARN_MOVE}));
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 1);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 0);
    EXPECT_EQ(Reply(sys, ctx), 2u);
  });
}

// The contest confirm screen's appeal hearts on layer 7 (rows 14-15, two
// columns each from column 2): the move's full hearts, then empty ones to
// six; confirming an HM move refuses and shows all six empty.
TEST_F(BattlePartyScreen, TheContestConfirmScreenShowsTheMovesAppealInHearts) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *lead = BattleSystem_GetPartyVoskel(sys, 0, 0);
    Voskel_SetMoveSlot(lead, 292, 0);  // the kit's first HM move
    sys->visitedContestHall = 1;
    const u32 full = sub_02095734(MoveTable_LoadParam(292, 10)) / 10;
    ASSERT_GT(full, 0u);
    ASSERT_LT(full, 6u);
    BattleController_EmitForgetMove(sys, 0, 33, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 5);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN));
    ASSERT_EQ(Screen()->screen, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST);
    auto hearts = [&] {
      const u16 *map = (const u16 *)Bg_GetTilemapBuffer(BattleSystem_GetBgConfig(sys), 7);
      std::vector<u32> tiles;
      for (u32 i = 0; map && i < 6; i++) {
        const u32 x = 2 + 2 * i, t = map[14 * 32 + x] & 0x3FF;
        const bool block = (map[14 * 32 + x + 1] & 0x3FF) == t + 1 && (map[15 * 32 + x] & 0x3FF) == t + 32 &&
                           (map[15 * 32 + x + 1] & 0x3FF) == t + 33;
        tiles.push_back(block ? t : 0);
      }
      return tiles;
    };
    std::vector<u32> expected(6, 293);
    std::fill(expected.begin(), expected.begin() + full, 320);
    EXPECT_EQ(hearts(), expected);
    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 0);
    for (u32 f = 0; f < 6; f++) Deliver(sys);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->state, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN) << "the HM move stays";
    EXPECT_EQ(hearts(), std::vector<u32>(6, 293));
    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 2);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 6);
    EXPECT_EQ(Reply(sys, ctx), kReplyNone);
  });
}

// A link's party request: list entries past the party leave their slots
// empty, and no such slot is answered.
TEST_F(BattlePartyScreen, ListEntriesPastThePartyAreEmptySlots) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "A");
    ctx->partyOrder[0][1] = 9;
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    EXPECT_EQ(Screen()->members[1].species, 0u);
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 1);
    for (u32 f = 0; f < 4; f++) Deliver(sys);
    EXPECT_EQ(Screen()->state, BATTLE_PARTY_STATE_PARTY_SCREEN) << "an empty slot is no button";
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 6);
    EXPECT_EQ(Reply(sys, ctx), kReplyNone);
    ctx->partyOrder[0][1] = 1;
  });
}

// What the party screen drew: a window's pixel, a layer-6 cell, the lines
// printed into a window, and texts as the printers were given them.
namespace drawn {

u8 Pixel(const Window *w, u32 x, u32 y) {
  const u8 *p = (const u8 *)w->pixels;
  const u32 tile = (y / 8) * w->width + x / 8, at = tile * 32 + (y % 8) * 4 + (x % 8) / 2;
  return x % 2 ? p[at] >> 4 : p[at] & 0xF;
}
bool Blank(const Window *w, u32 x, u32 y, u32 width, u32 height) {
  for (u32 j = y; j < y + height; j++)
    for (u32 i = x; i < x + width; i++)
      if (Pixel(w, i, j)) return false;
  return true;
}
std::vector<std::vector<u8>> Rows(const Window *w) {
  std::vector<std::vector<u8>> rows(w->height * 8u, std::vector<u8>(w->width * 8u));
  for (u32 y = 0; y < rows.size(); y++)
    for (u32 x = 0; x < rows[y].size(); x++) rows[y][x] = Pixel(w, x, y);
  return rows;
}
std::string Enc(const std::string &s) {
  std::string out;
  for (char c : s) out += (char)romfix::FCodes(std::string(1, c).c_str())[0];
  return out;
}
std::vector<f_journal_app_test::Line> In(const Window *w) {
  std::vector<f_journal_app_test::Line> out;
  for (const auto &l : f_journal_app_test::gLines)
    if (l.window == w) out.push_back(l);
  return out;
}
// A number as the screens print it (the second digit set).
std::string Num(u32 v) {
  std::string out;
  for (char c : std::to_string(v)) out += (char)(fkit::kDigitCode0 + (c - '0'));
  return out;
}
bool Starts(const std::string &text, const std::string &prefix, const std::string &number = "") {
  return text.rfind(Enc(prefix) + number, 0) == 0;
}
// A button's cell (row, column) on layer 6 at its place in the kit.
u16 ButtonCell(BgConfig *bg, u32 button, u32 row, u32 column) {
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(bg, 6);
  const u8 *d = fkit::kKitPartyButtonDims[button];
  return map[(d[1] + row) * 32 + d[0] + column];
}

}  // namespace drawn

// The list: each creature's name in its window on layer 5, its HP as
// digits and a bar of four rows in its colour by what is left (green at
// full, yellow under half, none at 0 HP), its level, and the prompt; an
// egg shows its name alone.
TEST_F(BattlePartyScreen, TheListShowsEachCreaturesNameHPBarAndLevel) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "AFE");  // slots: lead, able, fainted, egg
    Voskel *able = BattleSystem_GetPartyVoskel(sys, 0, 1);
    const u32 maxHP = Voskel_GetValue(able, VOSKEL_VALUE_MAX_HP, nullptr), hp = maxHP * 3 / 10;
    ASSERT_GT(hp, 0u);
    Voskel_SetValue(able, VOSKEL_VALUE_CURRENT_HP, &hp);
    f_journal_app_test::gLines.clear();
    f_journal_app_test::gWatch = true;
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    f_journal_app_test::gWatch = false;
    BattleParty *bp = Screen();
    ASSERT_NE(bp->windows, nullptr);
    const u16 *layer5 = (const u16 *)Bg_GetTilemapBuffer(BattleSystem_GetBgConfig(sys), 5);
    struct Slot {
      u8 edge, middle;  // the bar's colours, 0 for none
      u32 length;
      bool digits, level;
    };
    const Slot slots[4] = {{2, 1, 48, true, true},
                           {4, 3, App_PixelCount(hp, maxHP, 48), true, true},
                           {0, 0, 0, true, false},
                           {0, 0, 0, false, false}};
    for (u32 slot = 0; slot < 4; slot++) {
      SCOPED_TRACE(slot);
      const Window *w = &bp->windows[slot];
      const auto lines = drawn::In(w);
      ASSERT_FALSE(lines.empty());
      EXPECT_TRUE(drawn::Starts(lines[0].text, "BP" + std::to_string(fkit::kKitPartyNameText + slot) + ":"));
      EXPECT_EQ(lines[0].x, 32u);
      EXPECT_EQ(lines[0].y, 8u);
      EXPECT_FALSE(drawn::Blank(w, 32, 8, 64, 16)) << "the name drawn";
      if (slot == 3) {
        EXPECT_EQ(lines.size(), 1u) << "an egg has no gender mark";
      }
      EXPECT_EQ(layer5[fkit::KitPartySlotWindowY(slot) * 32 + fkit::KitPartySlotWindowX(slot)] & 0x3FF, 1 + 80 * slot);
      const Slot &e = slots[slot];
      std::vector<u8> bar, expected;
      for (u32 y = 25; y < 29; y++) bar.push_back(drawn::Pixel(w, 64, y));
      if (e.length) expected = {e.edge, e.middle, e.middle, e.edge};
      else expected = {0, 0, 0, 0};
      EXPECT_EQ(bar, expected);
      if (e.length) {
        EXPECT_EQ(drawn::Pixel(w, 64 + e.length - 1, 26), e.middle);
        EXPECT_TRUE(drawn::Blank(w, 64 + e.length, 25, 48 - e.length, 4)) << "nothing past the bar";
      }
      EXPECT_NE(drawn::Blank(w, 56, 32, 56, 8), e.digits) << "HP digits";
      if (slot != 2) {
        EXPECT_NE(drawn::Blank(w, 8, 32, 40, 8), e.level) << "level";
      }
    }
    const auto prompt = drawn::In(&bp->messageBoxWindows[0]);
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_TRUE(drawn::Starts(prompt[0].text, "BP6:"));
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 6);
    EXPECT_EQ(Reply(sys, ctx), kReplyNone);
  });
}

// The list's buttons on layer 6 by each slot's kind: the creature in
// battle in style 0, reserves in style 1, a fainted one in palette 2, an
// egg without its bar's frame, empty slots disabled; a forced switch
// disables cancel. A press shows pressed, half-way and normal a frame
// each, moving the slot's window up 3, then down 1 and 2.
TEST_F(BattlePartyScreen, TheListsButtonsShowEachSlotsKindAndAPressSinksItForThreeFrames) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "FEA");  // slots: lead, fainted, egg, able
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    auto sheet = [](u32 column, u32 row, u32 palette) {
      return (u16)(fkit::KitPartyButtonCell(0, column, row) | palette << 12);
    };
    Open(sys, ctx, BATTLE_PARTY_MODE_FORCED_SWITCH);
    EXPECT_EQ(drawn::ButtonCell(bg, 6, 0, 0), sheet(26, 39, 0)) << "cancel disabled";
    Options(sys, 3);
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 0);
    EXPECT_EQ(Reply(sys, ctx), 4u);

    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    for (u32 i = 0; i < 6; i++)
      for (u32 j = 0; j < 16; j++) {
        SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
        EXPECT_EQ(drawn::ButtonCell(bg, 0, i, j), sheet(j, i, 0));
        EXPECT_EQ(drawn::ButtonCell(bg, 1, i, j), sheet(16 + j, i, 2)) << "fainted";
        const bool frame = (i == 2 || i == 3) && j >= 6 && j <= 14;
        EXPECT_EQ(drawn::ButtonCell(bg, 2, i, j), sheet(16 + (frame ? 5 : j), i, 0)) << "egg";
        EXPECT_EQ(drawn::ButtonCell(bg, 3, i, j), sheet(16 + j, i, 0)) << "reserve";
        for (u32 empty = 4; empty < 6; empty++) EXPECT_EQ(drawn::ButtonCell(bg, empty, i, j), sheet(16 + j, 18 + i, 0));
      }
    EXPECT_EQ(drawn::ButtonCell(bg, 6, 0, 0), sheet(26, 24, 0));

    const Window *w = &Screen()->windows[0];
    using Rows = std::vector<std::vector<u8>>;
    // The rows moved up (by > 0) or down, what comes in blank.
    auto shift = [](const Rows &rows, s32 by) {
      Rows out(rows.size(), std::vector<u8>(rows[0].size(), 0));
      for (s32 y = 0; y < (s32)rows.size(); y++)
        if (y + by >= 0 && y + by < (s32)rows.size()) out[y] = rows[y + by];
      return out;
    };
    const Rows pressed = shift(drawn::Rows(w), 3), halfWay = shift(pressed, -1), normal = shift(halfWay, -2);
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 0);
    EXPECT_EQ(drawn::ButtonCell(bg, 0, 0, 0), sheet(0, 6, 0)) << "pressed";
    EXPECT_EQ(drawn::Rows(w), pressed);
    Deliver(sys);
    EXPECT_EQ(drawn::ButtonCell(bg, 0, 0, 0), sheet(0, 12, 0)) << "half-way";
    EXPECT_EQ(drawn::Rows(w), halfWay);
    Deliver(sys);
    EXPECT_EQ(drawn::ButtonCell(bg, 0, 0, 0), sheet(0, 0, 0)) << "normal";
    EXPECT_EQ(drawn::Rows(w), normal);
    EXPECT_EQ(Screen()->state, BATTLE_PARTY_STATE_SCREEN_TRANSITION);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
    EXPECT_EQ(CancelOut(sys, ctx), kReplyNone);
  });
}

// The summary and moves screens draw their creature's windows into one
// set, the next render into the other: the summary's labels and, in set
// 0, the name, HP as current, separator and maximum, and the experience
// still needed (0 at level 100); next draws into set 1 (from window 22).
// The moves screen's move buttons then go to set 0, and pressing a move
// moves that set's window (up 4), not the hidden set's.
TEST_F(BattlePartyScreen, TheDetailScreensDrawIntoTheSetOnShowAndAPressMovesThatSet) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "A");
    const u32 hundred = 100;
    Voskel_SetValue(BattleSystem_GetPartyVoskel(sys, 0, 1), VOSKEL_VALUE_LEVEL, &hundred);
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    Options(sys, 1);
    f_journal_app_test::gLines.clear();
    f_journal_app_test::gWatch = true;
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 1);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SUMMARY_SCREEN));
    BattleParty *bp = Screen();
    auto starts = [&](u32 window, const std::string &prefix) {
      const auto lines = drawn::In(&bp->windows[window]);
      return !lines.empty() && drawn::Starts(lines[0].text, prefix);
    };
    EXPECT_TRUE(starts(13, "BP28:"));
    EXPECT_TRUE(starts(0, "BP" + std::to_string(fkit::kKitPartyNameText + 1) + ":"));
    const auto hp = drawn::In(&bp->windows[4]);
    ASSERT_EQ(hp.size(), 3u);
    EXPECT_TRUE(drawn::Starts(hp[0].text, "BP31:"));
    EXPECT_TRUE(drawn::Starts(hp[1].text, "BP29:", drawn::Num(bp->members[1].curHP)));
    EXPECT_TRUE(drawn::Starts(hp[2].text, "BP30:", drawn::Num(bp->members[1].maxHP)));
    const auto next = drawn::In(&bp->windows[12]);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(drawn::Starts(next[0].text, "BP26:", drawn::Num(0)));
    EXPECT_TRUE(drawn::In(&bp->windows[22]).empty());

    f_journal_app_test::gLines.clear();
    Tap(sys, BATTLE_PARTY_SCREEN_SUMMARY, 1);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SUMMARY_SCREEN));
    EXPECT_TRUE(starts(22, "BP" + std::to_string(fkit::kKitPartyNameText) + ":")) << "the lead, in set 1";
    EXPECT_TRUE(drawn::In(&bp->windows[0]).empty());

    Tap(sys, BATTLE_PARTY_SCREEN_SUMMARY, 2);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_MOVES_SCREEN));
    f_journal_app_test::gWatch = false;
    ASSERT_EQ(bp->numWindows, 11u);
    EXPECT_TRUE(starts(1, "BP" + std::to_string(fkit::kKitPartyMoveNameText) + ":"));
    EXPECT_TRUE(drawn::In(&bp->windows[7]).empty());
    const auto shown = drawn::Rows(&bp->windows[1]), hidden = drawn::Rows(&bp->windows[7]);
    auto up4 = shown;
    for (u32 y = 0; y < up4.size(); y++) up4[y] = y + 4 < shown.size() ? shown[y + 4] : std::vector<u8>(shown[y].size());
    Tap(sys, BATTLE_PARTY_SCREEN_MOVES, 0);
    EXPECT_EQ(drawn::Rows(&bp->windows[1]), up4);
    EXPECT_EQ(drawn::Rows(&bp->windows[7]), hidden);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_MOVE_SUMMARY_SCREEN));
    for (u32 b = 0; b < 3; b++) {
      Key(sys, PAD_BUTTON_B);
      for (u32 f = 0; f < 10; f++) Deliver(sys);
    }
  });
}

// The list's sprites: each creature's icon at its slot's place with its
// held-item marker beside it and its status icon (the poisoned lead's,
// the fainted one's), nothing for empty slots and no type icons; each
// icon runs the animation of its state (a status, fainted, full HP). A
// press moves the slot's icon and marker up 3, then down 1 and 2.
TEST_F(BattlePartyScreen, TheListShowsEachCreaturesIconAndMarkersAndAPressMovesThem) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "FE");  // slots: lead, fainted, egg
    Voskel *lead = BattleSystem_GetPartyVoskel(sys, 0, 0);
    const u32 poison = 0x8, item = 1;
    Voskel_SetValue(lead, VOSKEL_VALUE_STATUS, &poison);
    Voskel_SetValue(lead, VOSKEL_VALUE_HELD_ITEM, &item);
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    BattleParty *bp = Screen();
    auto shown = [&](u32 sprite) { return bp->sprites[sprite] && ManagedSprite_GetDrawFlag(bp->sprites[sprite]); };
    auto at = [&](u32 sprite) {
      s16 x = 0, y = 0;
      if (bp->sprites[sprite]) ManagedSprite_GetPositionXY(bp->sprites[sprite], &x, &y);
      return std::pair<s32, s32>{x, y};
    };
    using P = std::pair<s32, s32>;
    for (u32 slot = 0; slot < 6; slot++) {
      SCOPED_TRACE(slot);
      ASSERT_NE(bp->sprites[7 + slot], nullptr);
      EXPECT_EQ(shown(7 + slot), slot < 3);
      if (slot < 3) {
        EXPECT_EQ(at(7 + slot), (P{fkit::KitPartyIconX(slot), fkit::KitPartyIconY(slot)}));
      }
      EXPECT_EQ(shown(slot), slot == 0) << "held-item marker";
      EXPECT_EQ(shown(13 + slot), slot < 2) << "status icon";
    }
    const s32 x = fkit::KitPartyIconX(0), y = fkit::KitPartyIconY(0);
    EXPECT_EQ(at(0), (P{x + 8, y + 8}));
    EXPECT_EQ(ManagedSprite_GetActiveAnim(bp->sprites[0]), 0u) << "not mail";
    EXPECT_EQ(at(13), (P{x + fkit::kKitPartyStatusDX, y + fkit::kKitPartyStatusDY}));
    EXPECT_EQ(ManagedSprite_GetActiveAnim(bp->sprites[13]), (u32)SUMMARY_STATUS_ICON_POISONED);
    EXPECT_EQ(ManagedSprite_GetActiveAnim(bp->sprites[14]), (u32)SUMMARY_STATUS_ICON_FAINTED);
    for (u32 sprite = 19; sprite < 38; sprite++) EXPECT_FALSE(shown(sprite)) << sprite;
    // Status, fainted, full HP.
    EXPECT_EQ(ManagedSprite_GetActiveAnim(bp->sprites[7]), 5u);
    EXPECT_EQ(ManagedSprite_GetActiveAnim(bp->sprites[8]), 0u);
    EXPECT_EQ(ManagedSprite_GetActiveAnim(bp->sprites[9]), 1u);

    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 0);
    s32 dy = 0;
    for (u32 state : {1u, 2u, 0u}) {
      SCOPED_TRACE(state);
      dy += fkit::kKitPartySlotSpriteDY[state];
      EXPECT_EQ(at(7), (P{x, y + dy}));
      EXPECT_EQ(at(0), (P{x + 8, y + 8 + dy}));
      EXPECT_EQ(at(13).second, y + fkit::kKitPartyStatusDY + dy);
      if (state) Deliver(sys);
    }
    EXPECT_EQ(dy, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
    EXPECT_TRUE(shown(7)) << "the chosen creature's icon on the options";
    EXPECT_EQ(at(7), (P{128, 72}));
    EXPECT_EQ(at(0), (P{136, 80}));
    EXPECT_FALSE(shown(8));
    EXPECT_EQ(CancelOut(sys, ctx), kReplyNone);
  });
}

// The moves screen: the creature's type icons (one when both types are
// the same) and a type icon for each move it knows at the move's place,
// in the type's colours; an empty move slot's button disabled. The move's
// summary: every tab live, the chosen one half-way, its type and
// category icons.
TEST_F(BattlePartyScreen, TheMovesScreenShowsTheCreaturesAndItsMovesTypes) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "A");
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    Options(sys, 1);
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 2);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_MOVES_SCREEN));
    BattleParty *bp = Screen();
    const BattlePartyVoskel &m = bp->members[1];
    auto shown = [&](u32 sprite) { return bp->sprites[sprite] && ManagedSprite_GetDrawFlag(bp->sprites[sprite]); };
    EXPECT_TRUE(shown(19));
    EXPECT_EQ(shown(20), m.type1 != m.type2);
    EXPECT_EQ(Sprite_GetExplicitPaletteOffset(bp->sprites[19]->sprite), TypeIcon_GetPltt(m.type1) + 4);
    for (u32 i = 0; i < 4; i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shown(21 + i), m.moves[i].move != 0);
      if (!m.moves[i].move) continue;
      s16 x = 0, y = 0;
      ManagedSprite_GetPositionXY(bp->sprites[21 + i], &x, &y);
      EXPECT_EQ(x, fkit::KitPartyMoveTypeX(i));
      EXPECT_EQ(y, fkit::KitPartyMoveTypeY(i));
      EXPECT_EQ(Sprite_GetExplicitPaletteOffset(bp->sprites[21 + i]->sprite), TypeIcon_GetPltt(m.moves[i].type) + 4);
    }
    EXPECT_TRUE(shown(8)) << "the creature's icon";
    EXPECT_FALSE(shown(7));
    // A move's button normal, an empty slot's disabled; on the move's
    // summary every tab is live, the chosen one half-way.
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    bool empty = false;
    for (u32 i = 0; i < 4; i++) {
      const bool known = m.moves[i].move != 0;
      empty |= !known;
      EXPECT_EQ(drawn::ButtonCell(bg, 14 + i, 0, 0), fkit::KitPartyButtonCell(1, known ? 0 : 16, known ? 51 : 57)) << i;
    }
    EXPECT_TRUE(empty) << "the kit's creature leaves a move slot empty";
    Tap(sys, BATTLE_PARTY_SCREEN_MOVES, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_MOVE_SUMMARY_SCREEN));
    for (u32 tab = 0; tab < 4; tab++)
      EXPECT_EQ(drawn::ButtonCell(bg, 30 + tab, 0, 0), fkit::KitPartyButtonCell(0, tab ? 0 : 10, 59)) << tab;
    EXPECT_TRUE(shown(21)) << "the chosen move's type";
    EXPECT_TRUE(shown(26)) << "its category";
    for (u32 b = 0; b < 3; b++) {
      Key(sys, PAD_BUTTON_B);
      for (u32 f = 0; f < 10; f++) Deliver(sys);
    }
  });
}

// Learning a move: the new move's button (the fifth move name, its base
// PP as both values) in palette 10; the confirm screen shows the chosen
// move's name, PP, accuracy, power and category and Forget, or Give up for
// the new move; an HM move refused prints message 60 in window 8 and
// clears the category icon and windows 6, 7 and 10.
TEST_F(BattlePartyScreen, TheConfirmScreenShowsTheMovesDataAndAnHMRefusalClearsIt) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *lead = BattleSystem_GetPartyVoskel(sys, 0, 0);
    Voskel_SetMoveSlot(lead, 292, 0);  // the kit's first HM move
    sys->visitedContestHall = 0;
    f_journal_app_test::gLines.clear();
    f_journal_app_test::gWatch = true;
    BattleController_EmitForgetMove(sys, 0, 33, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
    BattleParty *bp = Screen();
    auto lines = [&](u32 window) { return drawn::In(&bp->windows[window]); };
    const u32 basePP = (u32)MoveTable_LoadParam(33, 5);
    const auto learn = lines(5);
    ASSERT_EQ(learn.size(), 5u);
    EXPECT_TRUE(drawn::Starts(learn[0].text, "BP" + std::to_string(fkit::kKitPartyMoveNameText + 4) + ":"));
    EXPECT_TRUE(drawn::Starts(learn[2].text, "BP44:", drawn::Num(basePP)));
    EXPECT_TRUE(drawn::Starts(learn[4].text, "BP45:", drawn::Num(basePP)));
    EXPECT_EQ(drawn::ButtonCell(BattleSystem_GetBgConfig(sys), 27, 0, 0) >> 12, 10);

    f_journal_app_test::gLines.clear();
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN));
    const BattlePartyMove &hm = bp->members[0].moves[0];
    ASSERT_EQ(hm.move, 292u);
    auto first = [&](u32 window) { return lines(window).empty() ? std::string() : lines(window)[0].text; };
    EXPECT_TRUE(drawn::Starts(first(1), "BP" + std::to_string(fkit::kKitPartyMoveNameText) + ":"));
    EXPECT_EQ(lines(3).size(), 3u) << "current / maximum PP";
    EXPECT_TRUE(hm.accuracy ? drawn::Starts(first(6), "BP52:", drawn::Num(hm.accuracy)) : drawn::Starts(first(6), "BP50:"));
    EXPECT_TRUE(hm.power > 1 ? drawn::Starts(first(7), "BP49:", drawn::Num(hm.power)) : drawn::Starts(first(7), "BP50:"));
    const u32 categoryMessage[3] = {54, 56, 55};
    EXPECT_TRUE(drawn::Starts(first(10), "BP" + std::to_string(categoryMessage[hm.category % 3]) + ":"));
    EXPECT_TRUE(drawn::Starts(first(11), "BP58:"));
    ASSERT_NE(bp->sprites[26], nullptr);
    EXPECT_TRUE(ManagedSprite_GetDrawFlag(bp->sprites[26]));

    f_journal_app_test::gLines.clear();
    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 0);
    for (u32 f = 0; f < 6; f++) Deliver(sys);
    EXPECT_EQ(bp->state, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN) << "the HM move stays";
    ASSERT_EQ(lines(8).size(), 1u);
    EXPECT_TRUE(drawn::Starts(lines(8)[0].text, "BP60:"));
    EXPECT_FALSE(ManagedSprite_GetDrawFlag(bp->sprites[26]));
    for (u32 window : {6u, 7u, 10u}) {
      const Window *w = &bp->windows[window];
      EXPECT_TRUE(drawn::Blank(w, 0, 0, w->width * 8u, w->height * 8u)) << window;
    }

    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 2);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN));
    f_journal_app_test::gLines.clear();
    Tap(sys, BATTLE_PARTY_SCREEN_LEARN_MOVE, 4);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN));
    f_journal_app_test::gWatch = false;
    EXPECT_TRUE(drawn::Starts(first(1), "BP" + std::to_string(fkit::kKitPartyMoveNameText + 4) + ":"));
    EXPECT_TRUE(drawn::Starts(first(11), "BP59:"));
    Tap(sys, BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE, 0);
    EXPECT_EQ(Reply(sys, ctx), kReplyNone) << "the new move given up";
  });
}

// An egg's options: its name and Shift alone, summary and check moves
// disabled; Shift refused prints the message at the battle's text speed
// into the message box and waits for it. With one creature to show the
// summary's previous and next are disabled.
TEST_F(BattlePartyScreen, AnEggsOptionsShowOnlyShiftAndOneCreatureHasNoPreviousOrNext) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party(sys, "E");
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    auto sheet = [](u32 column, u32 row) { return fkit::KitPartyButtonCell(0, column, row); };
    Open(sys, ctx, BATTLE_PARTY_MODE_SWITCH);
    f_journal_app_test::gLines.clear();
    f_journal_app_test::gWatch = true;
    Options(sys, 1);
    BattleParty *bp = Screen();
    EXPECT_EQ(drawn::In(&bp->windows[0]).size(), 1u) << "no gender mark";
    ASSERT_EQ(drawn::In(&bp->windows[1]).size(), 1u);
    EXPECT_TRUE(drawn::Starts(drawn::In(&bp->windows[1])[0].text, "BP15:"));
    EXPECT_TRUE(drawn::In(&bp->windows[2]).empty());
    EXPECT_TRUE(drawn::In(&bp->windows[3]).empty());
    for (u32 button : {8u, 10u}) EXPECT_EQ(drawn::ButtonCell(bg, button, 0, 0), sheet(13, 44)) << button;
    EXPECT_EQ(drawn::ButtonCell(bg, 7, 0, 0), fkit::KitPartyButtonCell(1, 0, 0)) << "shift";

    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 0);
    f_journal_app_test::gWatch = false;
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_AWAITING_TEXT));
    const u8 printer = bp->textPrinterId;
    ASSERT_NE(printer, 0xFF);
    EXPECT_EQ(BattleSystem_GetTextSpeed(sys) == 0, !Text_IsPrinterActive(printer)) << "printed at the text speed";
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_AWAITING_INPUT));
    Tap(sys, BATTLE_PARTY_SCREEN_PARTY, 0);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 3);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_PARTY_SCREEN));

    Options(sys, 0);
    Tap(sys, BATTLE_PARTY_SCREEN_SELECT, 1);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SUMMARY_SCREEN));
    EXPECT_EQ(drawn::ButtonCell(bg, 12, 0, 0), sheet(15, 49)) << "previous";
    EXPECT_EQ(drawn::ButtonCell(bg, 13, 0, 0), sheet(15, 54)) << "next";
    Key(sys, PAD_BUTTON_B), Key(sys, PAD_BUTTON_B);
    ASSERT_TRUE(Until(sys, BATTLE_PARTY_STATE_SELECT_SCREEN));
    EXPECT_EQ(CancelOut(sys, ctx), kReplyNone);
  });
}

// The sub-menu cursor on a small table: 0 above 1, whose up is marked to
// return; 1 left of 2, whose down is 1; 3 below 1 and 4 below 3, whose up
// is marked to return.
class SubMenuCursor : public ::testing::Test {
 protected:
  void SetUp() override { gEffects.clear(); }
  void TearDown() override { gSystem.pressedKeys = 0; }
  GridMenuCursorPosition table_[5] = {
      {0, 0, 10, 10, 0, 1, 0, 0},  {0, 20, 10, 30, 0x80, 3, 1, 2}, {20, 20, 30, 30, 0, 1, 1, 2},
      {0, 40, 10, 50, 1, 4, 3, 3}, {0, 60, 10, 70, 0x83, 4, 4, 4},
  };
  BattleSubMenuCursor cursor_{};
  s32 Press(u32 keys) {
    gSystem.pressedKeys = keys;
    const s32 r = BattleSubMenuCursorTick(&cursor_);
    gSystem.pressedKeys = 0;
    return r;
  }
};

TEST_F(SubMenuCursor, TheFirstKeyShowsItThenAAndBAnswer) {
  SetBattleSubMenuCursorPositions(&cursor_, table_);
  SetBattleSubMenuCursorCurrentPosition(&cursor_, 2);
  EXPECT_EQ(Press(PAD_BUTTON_B), BATTLE_SUB_MENU_NONE) << "a B that shows the cursor";
  EXPECT_EQ(cursor_.visible, 1u);
  EXPECT_EQ(Press(PAD_BUTTON_A), 2);
  EXPECT_EQ(Press(PAD_BUTTON_B), BATTLE_SUB_MENU_BACK);
  EXPECT_EQ(Press(0), BATTLE_SUB_MENU_NONE);
  EXPECT_EQ(gEffects, (std::vector<u16>{1500, 1501}));
}

TEST_F(SubMenuCursor, MovesByNeighboursReturnsWhereItCameFromAndSkipsDisabled) {
  struct Step {
    u32 keys;
    u8 at, previous;
  };
  struct Case {
    const char *what;
    u32 mask;
    u8 start;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"up and right together: up only", 0xFF, 1, {{PAD_KEY_UP | PAD_KEY_RIGHT, 0, 255}}},
      {"down onto a marked up, then up: back where it came from",
       0xFF,
       2,
       {{PAD_KEY_DOWN, 1, 2}, {PAD_KEY_UP, 2, 255}}},
      {"the same move past a disabled one drops the memory", 0xF7, 1, {{PAD_KEY_DOWN, 4, 255}, {PAD_KEY_UP, 1, 255}}},
      {"without the skip it is kept", 0xFF, 3, {{PAD_KEY_DOWN, 4, 3}, {PAD_KEY_UP, 3, 255}}},
      {"a chain of disabled ones stays, silently", 0xFB, 1, {{PAD_KEY_RIGHT, 1, 255}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cursor_ = {};
    SetBattleSubMenuCursorPositions(&cursor_, table_);
    SetBattleSubMenuCursorEnabledPositionsMask(&cursor_, c.mask);
    SetBattleSubMenuCursorCurrentPosition(&cursor_, c.start);
    cursor_.visible = 1;
    gEffects.clear();
    u32 moves = 0;
    for (const Step &s : c.steps) {
      const u8 before = cursor_.current;
      EXPECT_EQ(Press(s.keys), BATTLE_SUB_MENU_NONE);
      EXPECT_EQ(cursor_.current, s.at);
      EXPECT_EQ(cursor_.previous, s.previous);
      moves += cursor_.current != before;
    }
    EXPECT_EQ(gEffects.size(), moves) << "sound 1500 for each move";
  }
}

}  // namespace f_battle_party_test
