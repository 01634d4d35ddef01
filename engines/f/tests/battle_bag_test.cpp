// The battle's bag screen in the running battle: the bag regrouped into
// the battle pockets by the items' masks (36 at most), pages that wrap,
// a remembered page past the last; cancel, balls refused by the battle's
// conditions, battle items used or refused, the last used item, and the
// catching tutorial choosing its ball alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "f/bag.h"
#include "f/battle_bag.h"
#include "f/bg_config.h"
#include "f/battle_command_selection.h"
#include "f/font.h"
#include "f/item.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/battle_subscreen.h"
#include "f/text_printer.h"
#include "f/battle_io.h"
#include "f/battle_party.h"
#include "f/party.h"
#include "f/battle_context.h"
#include "f/battle_system.h"
#include "f/heap.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "battle_anim_fixture.h"
#include "battle_menu_player.h"
#include "printed_lines.h"
#include "window_seen.h"
#include "fkit.h"
#include "romfix/fmsgfix.h"

using namespace QZ_NS;

namespace f_battle_bag_test {

class BattleBagScreen : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile("a/0/7/7");  // the screen's layer and button sheet
    UseKitFile("a/0/8/2");  // the pointing hand
    UseKitFile("a/0/1/6");  // the item icons
    ftest::BattleMenuPlayer::Hold(true);
  }
  void TearDown() override {
    ftest::BattleMenuPlayer::Hold(false);
    gSystem.touchPressed = gSystem.touchHeld = 0;
    BattleAnimTest::TearDown();
  }
  // The case's look; a screen it leaves open is ended before the battle.
  void InRunningBattle(bool doubles, const Look &look) {
    BattleAnimTest::InRunningBattle(doubles, [&](BattleSystem *sys, BattleContext *ctx) {
      look(sys, ctx);
      if (Screen()) BattleBagTask_EndForContext(&ctx_);
    });
  }
  // The battle's bag cursor, made when the case's battle has none.
  static BagCursor *Cursor(BattleSystem *sys) {
    if (!sys->bagCursor) sys->bagCursor = BagCursor_New(HEAP_BATTLE);
    return sys->bagCursor;
  }
  static BattleBag *Screen() {
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next)
      if (t->callback == BattleBagTask_Tick) return (BattleBag *)t->param;
    return nullptr;
  }
  static bool Until(BattleSystem *sys, u8 state, u32 cap = 300) {
    for (u32 f = 0; f < cap; f++) {
      BattleBag *bb = Screen();
      if (bb && bb->state == state && !PaletteData_GetSelectedBuffersMask(sys->palette)) return true;
      Deliver(sys);
    }
    return false;
  }
  static void Tap(BattleSystem *sys, u32 screen, u32 button) {
    const fkit::KitRect r = fkit::KitBagScreenRects(screen)[button];
    gSystem.touchPressed = gSystem.touchHeld = 1;
    gSystem.touchX = (u16)((r.left + r.right) / 2), gSystem.touchY = (u16)((r.top + r.bottom) / 2);
    Deliver(sys);
    gSystem.touchPressed = gSystem.touchHeld = 0;
  }
  // The bag holding the kit's battle items (and, with `berries`, every
  // berry), the screen opened on it.
  void Open(BattleSystem *sys, bool berries = false) {
    Cursor(sys);
    Bag *bag = BattleSystem_GetBag(sys);
    for (u32 item : {fkit::kKitPotion, fkit::kKitHPAndStatusItem, fkit::kKitFifthBitItem, fkit::kKitBall,
                     fkit::kKitBattleItem, fkit::kKitNoTargetBattleItem})
      Bag_TryAddItem(bag, (u16)item, 3, HEAP_BATTLE);
    if (berries)
      for (u32 item = fkit::kKitFirstBerry; item <= fkit::kKitLastBerry; item++)
        Bag_TryAddItem(bag, (u16)item, 1, HEAP_BATTLE);
    ctx_ = BattleBagContext{};
    ctx_.battleSystem = sys;
    ctx_.trainerInfo = BattleSystem_GetTrainerInfo(sys, 0);
    ctx_.bag = bag;
    ctx_.heapID = HEAP_BATTLE;
    ASSERT_NE(BattleBagTask_Start(&ctx_), nullptr);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
  }
  bool Closed(BattleSystem *sys) {
    for (u32 f = 0; f < 60 && !ctx_.isFinished; f++) Deliver(sys);
    return ctx_.isFinished && !Screen();
  }
  // The pocket's item on its slot's use screen, then Use.
  void Use(BattleSystem *sys, u32 pocket, u32 slot) {
    Tap(sys, BATTLE_BAG_SCREEN_MENU, pocket);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, slot);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_USE_ITEM_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_USE_ITEM, 0);
  }
  static std::string Text(const String *s) {
    std::string out;
    const char *known = "0123456789BGP:";
    const std::vector<u16> codes = romfix::FCodes(known);
    for (u32 i = 0; s && i < String_Length(s); i++)
      for (u32 d = 0; d < codes.size(); d++)
        if (codes[d] == String_GetData(s)[i]) out += known[d];
    return out;
  }
  // The refusal's message, shown until a tap; then back and cancel.
  std::string Refused(BattleSystem *sys) {
    if (!Until(sys, BATTLE_BAG_STATE_AWAITING_INPUT)) return "no refusal";
    const std::string said = Text(Screen()->errorString);
    Tap(sys, BATTLE_BAG_SCREEN_USE_ITEM, 0);
    if (!Until(sys, BATTLE_BAG_STATE_USE_ITEM_SCREEN)) return "not back on the use screen";
    Tap(sys, BATTLE_BAG_SCREEN_USE_ITEM, 1);
    Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN);
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 8);
    Until(sys, BATTLE_BAG_STATE_MENU_SCREEN);
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 5);
    return Closed(sys) ? said : "still open";
  }
  static BattleParty *PartyScreen() {
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man->sentinel.next; t && t != &man->sentinel; t = t->next)
      if (t->callback == BattlePartyTask_Tick) return (BattleParty *)t->param;
    return nullptr;
  }
  static bool UntilPartyList(BattleSystem *sys) {
    for (u32 f = 0; f < 300; f++) {
      BattleParty *bp = PartyScreen();
      if (bp && bp->state == BATTLE_PARTY_STATE_PARTY_SCREEN && !PaletteData_GetSelectedBuffersMask(sys->palette))
        return true;
      Deliver(sys);
    }
    return false;
  }
  static void TapParty(BattleSystem *sys, u32 button) {
    const fkit::KitRect r = fkit::KitPartyScreenRects(BATTLE_PARTY_SCREEN_PARTY)[button];
    gSystem.touchPressed = gSystem.touchHeld = 1;
    gSystem.touchX = (u16)((r.left + r.right) / 2), gSystem.touchY = (u16)((r.top + r.bottom) / 2);
    Deliver(sys);
    gSystem.touchPressed = gSystem.touchHeld = 0;
  }
  // The bag's 4-byte reply once the battle has taken it.
  static u32 Reply(BattleSystem *sys, BattleContext *ctx) {
    Frames(sys);
    u32 r = 0;
    for (u32 i = 0; i < 4; i++) r |= (u32)ctx->ioBuffer[0][i] << 8 * i;
    BattleIO_ClearBuffer(ctx, 0);
    return r;
  }
  u16 Count(u32 item) { return Bag_GetItemQuantity(ctx_.bag, (u16)item, HEAP_BATTLE); }
  // The battle item in `slot` used: the screen closed on it, one spent.
  void Spent(BattleSystem *sys, u32 slot, u32 item) {
    Open(sys);
    const u16 before = Count(item);
    Use(sys, BATTLE_POCKET_BATTLE_ITEMS, slot);
    ASSERT_TRUE(Closed(sys));
    EXPECT_EQ(ctx_.selectedItem, item);
    EXPECT_EQ(Count(item), before - 1);
  }
  std::vector<u16> Items(u32 pocket) {
    std::vector<u16> items;
    for (u32 i = 0; i < Screen()->pocketItemCounts[pocket]; i++) items.push_back(Screen()->pocketItems[pocket][i].item);
    return items;
  }
  // Cells of the button's rectangle on layer 6 that differ from the
  // sheet's cells at (column, row) in `colour`; a pocket button's icon
  // (rows 0-3, columns 6-9) is checked against the icon of `iconState`.
  static u32 Misdrawn(BattleSystem *sys, u32 button, u32 column, u32 row, u32 colour, u32 iconState = 0) {
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    const auto *map = (const u16 *)Bg_GetTilemapBuffer(bg, 6);
    if (!map) return ~0u;
    const uint8_t *d = fkit::kKitBagButtonDims[button];
    u32 wrong = 0;
    for (u32 y = 0; y < d[3]; y++)
      for (u32 x = 0; x < d[2]; x++) {
        const bool icon = button < 4 && y < 4 && x >= 6 && x < 10;
        const u16 want = icon ? fkit::KitBagButtonCell(20 + 4 * iconState + x - 6, 47 + 4 * button + y)
                              : (u16)((fkit::KitBagButtonCell(column + x, row + y) & 0x0FFF) | colour << 12);
        wrong += map[CalcTilemapIndexFromCoords((u8)(d[0] + x), (u8)(d[1] + y), bg->layers[6].screenSize)] != want;
      }
    return wrong;
  }
  BattleBagContext ctx_{};
};

// Two mask bits list an item in both pockets; the fifth bit files it in
// the first; a pocket holds 36 and no more.
TEST_F(BattleBagScreen, ItemsGoToThePocketsOfTheirMasks) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    Open(sys, true);
    using V = std::vector<u16>;
    EXPECT_EQ(Items(0), (V{fkit::kKitPotion, fkit::kKitHPAndStatusItem, fkit::kKitFifthBitItem}));
    EXPECT_EQ(Items(1).size(), (size_t)BATTLE_POCKET_ITEMS_MAX) << "the berries past 35 not listed";
    EXPECT_EQ(Items(1)[0], fkit::kKitHPAndStatusItem);
    EXPECT_EQ(Items(2), (V{fkit::kKitBall}));
    EXPECT_EQ(Items(3), (V{fkit::kKitBattleItem, fkit::kKitNoTargetBattleItem}));
    EXPECT_EQ(Screen()->pocketMaxPage[1], 5u);
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 5);
    EXPECT_TRUE(Closed(sys));
  });
}

// Next on the last page goes to page 0, previous on page 0 to the last;
// the slot goes back to 0; a single page doesn't turn. A remembered page
// past a pocket's last opens on its last.
TEST_F(BattleBagScreen, PagesWrapAndARememberedPageStaysInsideThePocket) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    BagCursor_SetBattleCategoryPosition(Cursor(sys), 0, 2, 4);
    BagCursor_SetBattleCategoryPosition(Cursor(sys), 1, 3, 5);
    Open(sys, true);
    EXPECT_EQ(ctx_.pocketPage[0], 0u) << "a single page";
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 1);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    std::vector<u32> pages;
    for (u32 button : {7u, 6u, 6u}) {
      Tap(sys, BATTLE_BAG_SCREEN_POCKET, button);
      ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
      pages.push_back(ctx_.pocketPage[1]);
      EXPECT_EQ(ctx_.pocketSlot[1], 0u);
    }
    EXPECT_EQ(pages, (std::vector<u32>{0, 5, 4}));
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 8);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 0);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 7);
    for (u32 f = 0; f < 4; f++) Deliver(sys);
    EXPECT_EQ(Screen()->state, BATTLE_BAG_STATE_POCKET_SCREEN);
    EXPECT_EQ(ctx_.pocketPage[0], 0u);
  });
}

// Cancel leaves pocket 4, no item and the bag cursor's places as they
// were; a chosen potion is handed back (pocket 0) and the places kept.
TEST_F(BattleBagScreen, CancelKeepsTheCursorsPlacesAndAPotionIsHandedBack) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    BagCursor_SetBattleCategoryPosition(Cursor(sys), 0, 1, 0);
    Open(sys);
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 0);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 2);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_USE_ITEM_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_USE_ITEM, 1);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 8);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 5);
    ASSERT_TRUE(Closed(sys));
    EXPECT_EQ(ctx_.selectedItem, 0u);
    EXPECT_EQ(ctx_.selectedPocket, BATTLE_POCKET_NONE);
    u8 slot = 9, page = 9;
    BagCursor_GetBattleCategoryPosition(sys->bagCursor, 0, &slot, &page);
    EXPECT_EQ(slot, 1u) << "the slot chosen before cancel is not kept";

    Open(sys);
    const u16 potions = Count(fkit::kKitPotion);
    Use(sys, 0, 0);
    ASSERT_TRUE(Closed(sys));
    EXPECT_EQ(ctx_.selectedItem, fkit::kKitPotion);
    EXPECT_EQ(ctx_.selectedPocket, 0u);
    EXPECT_EQ(Count(fkit::kKitPotion), potions) << "the party screen spends it";
    BagCursor_GetBattleCategoryPosition(sys->bagCursor, 0, &slot, &page);
    EXPECT_EQ(slot, 0u);
  });
}

// A ball is refused while both foes are there, the foe can't be reached
// or hides behind a substitute, in that order; else it is handed back.
TEST_F(BattleBagScreen, BallsAreRefusedByTheBattlesConditions) {
  struct Case {
    u8 both, semi, substitute;
    std::string said;
  };
  const Case cases[] = {{1, 1, 1, "BB44:"}, {0, 1, 1, "BB47:"}, {0, 0, 1, "BB48:"}, {0, 0, 0, ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.said);
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
      Open(sys);
      ctx_.bothOpponentsPresent = c.both, ctx_.opponentSemiInvulnerable = c.semi;
      ctx_.opponentBehindSubstitute = c.substitute;
      const u16 balls = Count(fkit::kKitBall);
      Use(sys, BATTLE_POCKET_BALLS, 0);
      if (!c.said.empty()) {
        EXPECT_EQ(Refused(sys).rfind(c.said, 0), 0u);
        return;
      }
      ASSERT_TRUE(Closed(sys));
      EXPECT_EQ(ctx_.selectedItem, fkit::kKitBall);
      EXPECT_EQ(ctx_.selectedPocket, BATTLE_POCKET_BALLS);
      EXPECT_EQ(Count(fkit::kKitBall), balls) << "the battle throws it";
    });
  }
}

// A battle item the battle applies is spent and remembered as the last
// used; blocked from items it is refused (46); one with no target is
// spent in a wild battle and refused in a trainer's (the field's 36).
TEST_F(BattleBagScreen, BattleItemsAreUsedHereOrRefused) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    Spent(sys, 0, fkit::kKitBattleItem);
    EXPECT_EQ(BagCursor_GetLastUsedBattleItem(sys->bagCursor), fkit::kKitBattleItem);

    Open(sys);
    ctx_.itemBlockTurns = 2;
    Use(sys, BATTLE_POCKET_BATTLE_ITEMS, 0);
    EXPECT_EQ(Refused(sys).rfind("BB46:", 0), 0u);

    Spent(sys, 1, fkit::kKitNoTargetBattleItem);
  });
  InRunningBattle(true, [&](BattleSystem *sys, BattleContext *) {
    Open(sys);
    Use(sys, BATTLE_POCKET_BATTLE_ITEMS, 1);
    EXPECT_EQ(Refused(sys).rfind("G36", 0), 0u);
  });
}

// The last used item opens its use screen on its place; once the bag has
// none left the button does nothing.
TEST_F(BattleBagScreen, TheLastUsedItemIsOfferedWhileTheBagHoldsIt) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    Bag_SetLastBattleItemUsed(Cursor(sys), (u16)fkit::kKitFifthBitItem, 0);
    Open(sys);
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 4);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_USE_ITEM_SCREEN));
    EXPECT_EQ(ctx_.pocketSlot[0], 2u);
    Tap(sys, BATTLE_BAG_SCREEN_USE_ITEM, 0);
    ASSERT_TRUE(Closed(sys));
    EXPECT_EQ(ctx_.selectedItem, fkit::kKitFifthBitItem);

    Bag_TryRemoveItem(ctx_.bag, (u16)fkit::kKitFifthBitItem, Count(fkit::kKitFifthBitItem), HEAP_BATTLE);
    Bag_SetLastBattleItemUsed(Cursor(sys), (u16)fkit::kKitFifthBitItem, 0);
    ctx_.bag = BattleSystem_GetBag(sys);
    BattleBagContext fresh{};
    fresh.battleSystem = sys, fresh.bag = ctx_.bag, fresh.heapID = HEAP_BATTLE;
    ctx_ = fresh;
    ASSERT_NE(BattleBagTask_Start(&ctx_), nullptr);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    EXPECT_EQ(ctx_.lastUsedItem, 0u);
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 4);
    for (u32 f = 0; f < 4; f++) Deliver(sys);
    EXPECT_EQ(Screen()->state, BATTLE_BAG_STATE_MENU_SCREEN);
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 5);
    EXPECT_TRUE(Closed(sys));
  });
}

// In the catching tutorial the ball of slot 0 is chosen with no input:
// the pocket, the slot and Use are pressed in turn, each once the pointing
// hand shown on its screen has run its 60 frames and dropped; the request
// replies the ball.
TEST_F(BattleBagScreen, TheCatchingTutorialChoosesItsBallAlone) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 type = sys->battleType;
    sys->battleType |= 0x400;
    Bag_TryAddItem(BattleSystem_GetBag(sys), (u16)fkit::kKitBall, 1, HEAP_BATTLE);
    BattleController_EmitShowBagMenu(sys, ctx, 0);
    std::vector<u32> presses, waits;
    u32 shownAt = 0, frames = 0;
    u8 screen = 0xFF;
    bool opened = false;
    for (; frames < 1500 && !(opened && !Screen()); frames++) {
      const bool busy = Screen() && Screen()->buttonBusy;
      Deliver(sys);
      BattleBag *bb = Screen();
      if (!bb) continue;
      opened = true;
      EXPECT_EQ(bb->context->isCatchTutorial, 1u);
      if (bb->screen != screen) screen = bb->screen, shownAt = frames;
      if (bb->buttonBusy && !busy) presses.push_back(bb->pressedButton), waits.push_back(frames - shownAt);
    }
    const u32 reply = Reply(sys, ctx);
    sys->battleType = type;
    ASSERT_TRUE(opened && !Screen());
    EXPECT_EQ(reply, fkit::kKitBall | (u32)BATTLE_POCKET_BALLS << 16);
    EXPECT_EQ(presses, (std::vector<u32>{BATTLE_POCKET_BALLS, 6, 15}));
    for (u32 w : waits) EXPECT_GE(w, 64u) << "pressed before the hand dropped";
  });
}

// A hand that could not be made (here the battle's lower-screen sprites
// keep the palette rows) lets the tutorial go on as its time runs out.
TEST_F(BattleBagScreen, TheCatchingTutorialGoesOnWithoutItsHand) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    const u32 type = sys->battleType;
    sys->battleType |= 0x400;
    Bag_TryAddItem(BattleSystem_GetBag(sys), (u16)fkit::kKitBall, 1, HEAP_BATTLE);
    ctx_ = BattleBagContext{};
    ctx_.battleSystem = sys, ctx_.bag = BattleSystem_GetBag(sys), ctx_.heapID = HEAP_BATTLE;
    ASSERT_NE(BattleBagTask_Start(&ctx_), nullptr);
    for (u32 f = 0; f < 600 && !ctx_.isFinished; f++) Deliver(sys);
    const bool closed = Closed(sys);
    sys->battleType = type;
    ASSERT_TRUE(closed);
    EXPECT_EQ(ctx_.selectedItem, fkit::kKitBall);
    EXPECT_EQ(ctx_.selectedPocket, BATTLE_POCKET_BALLS);
  });
}

// The bag request through the battle's channel: left without an item it
// replies 255; a potion whose creature choice is cancelled goes back to
// the bag, and a potion given to the reserve creature replies item,
// pocket and party index + 1, the creature healed.
TEST_F(BattleBagScreen, TheBagRequestRepliesTheItemAndTheCreatureChosen) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Cursor(sys);
    QZ_NS::Party *party = BattleSystem_GetParty(sys, 0);
    Party_AddVoskel(party, Party_GetVoskelBySlotIndex(party, 0));
    Voskel *reserve = Party_GetVoskelBySlotIndex(party, 1);
    const u32 hp = 1;
    Voskel_SetValue(reserve, VOSKEL_VALUE_CURRENT_HP, &hp);
    Bag_TryAddItem(BattleSystem_GetBag(sys), (u16)fkit::kKitPotion, 1, HEAP_BATTLE);
    BattleController_EmitShowBagMenu(sys, ctx, 0);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 5);
    EXPECT_EQ(Reply(sys, ctx), 255u);

    BattleController_EmitShowBagMenu(sys, ctx, 0);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    Use(sys, 0, 0);
    ASSERT_TRUE(UntilPartyList(sys));
    EXPECT_EQ(PartyScreen()->context->mode, BATTLE_PARTY_MODE_USE_ITEM);
    EXPECT_EQ(PartyScreen()->context->item, fkit::kKitPotion);
    TapParty(sys, 6);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN)) << "back in the bag";
    Use(sys, 0, 0);
    ASSERT_TRUE(UntilPartyList(sys));
    TapParty(sys, 1);
    // The HP counts up a point a frame on the list, then the message waits
    // for a tap.
    std::vector<u32> shown;
    for (u32 f = 0; f < 200 && PartyScreen() && PartyScreen()->state != BATTLE_PARTY_STATE_AWAITING_INPUT; f++) {
      Deliver(sys);
      if (BattleParty *bp = PartyScreen(); bp && bp->state == BATTLE_PARTY_STATE_USE_RESTORATION_ITEM &&
                                           (shown.empty() || shown.back() != bp->members[1].curHP))
        shown.push_back(bp->members[1].curHP);
    }
    const u32 healed = Voskel_GetValue(reserve, VOSKEL_VALUE_CURRENT_HP, nullptr);
    ASSERT_GT(healed, hp);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), healed);
    EXPECT_EQ(shown.size(), healed - hp + 1) << "one point a frame from the old HP";
    ASSERT_NE(PartyScreen(), nullptr);
    EXPECT_EQ(Text(PartyScreen()->errorString).rfind("BP82:", 0), 0u) << Text(PartyScreen()->errorString);
    TapParty(sys, 0);
    EXPECT_EQ(Reply(sys, ctx), fkit::kKitPotion | 2u << 24);
  });
}

// A potion the battle finds no use for (the reserve creature's HP full)
// shows message 81, closes the party screen with nobody chosen and goes
// back to the bag, the potion kept.
TEST_F(BattleBagScreen, AnItemWithNoEffectIsKeptAndTheBagComesBack) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Cursor(sys);
    QZ_NS::Party *party = BattleSystem_GetParty(sys, 0);
    Party_AddVoskel(party, Party_GetVoskelBySlotIndex(party, 0));
    Bag *bag = BattleSystem_GetBag(sys);
    Bag_TryAddItem(bag, (u16)fkit::kKitPotion, 1, HEAP_BATTLE);
    const u16 potions = Bag_GetItemQuantity(bag, (u16)fkit::kKitPotion, HEAP_BATTLE);
    BattleController_EmitShowBagMenu(sys, ctx, 0);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    Use(sys, 0, 0);
    ASSERT_TRUE(UntilPartyList(sys));
    TapParty(sys, 1);
    for (u32 f = 0; f < 60 && PartyScreen() && PartyScreen()->state != BATTLE_PARTY_STATE_AWAITING_INPUT; f++)
      Deliver(sys);
    ASSERT_NE(PartyScreen(), nullptr);
    EXPECT_EQ(Text(PartyScreen()->errorString).rfind("BP81:", 0), 0u) << Text(PartyScreen()->errorString);
    TapParty(sys, 0);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN)) << "back in the bag";
    EXPECT_EQ(Bag_GetItemQuantity(bag, (u16)fkit::kKitPotion, HEAP_BATTLE), potions);
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 5);
    EXPECT_EQ(Reply(sys, ctx), 255u);
  });
}

// A status item on a reserve creature: the cure's own message when the
// item has one cure flag, the plain one with two; spent either way.
TEST_F(BattleBagScreen, ACuresMessageFollowsTheItemsCureFlags) {
  struct Case {
    u32 item, status;
    const char *said;
  };
  const Case cases[] = {{fkit::kKitAntidote, 0x8, "BP83:"}, {fkit::kKitTwoCures, 0x18, "BP89:"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.said);
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      Cursor(sys);
      QZ_NS::Party *party = BattleSystem_GetParty(sys, 0);
      Party_AddVoskel(party, Party_GetVoskelBySlotIndex(party, 0));
      Voskel *reserve = Party_GetVoskelBySlotIndex(party, 1);
      Voskel_SetValue(reserve, VOSKEL_VALUE_STATUS, &c.status);
      Bag *bag = BattleSystem_GetBag(sys);
      Bag_TryAddItem(bag, (u16)c.item, 1, HEAP_BATTLE);
      const u16 before = Bag_GetItemQuantity(bag, (u16)c.item, HEAP_BATTLE);
      BattleController_EmitShowBagMenu(sys, ctx, 0);
      ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
      Tap(sys, BATTLE_BAG_SCREEN_MENU, BATTLE_POCKET_RECOVER_STATUS);
      ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
      s32 slot = -1;
      for (u32 i = 0; i < BATTLE_BAG_ITEMS_PER_PAGE; i++)
        if (BattleBag_GetItem(Screen(), i) == c.item) slot = (s32)i;
      ASSERT_GE(slot, 0);
      Tap(sys, BATTLE_BAG_SCREEN_POCKET, (u32)slot);
      ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_USE_ITEM_SCREEN));
      Tap(sys, BATTLE_BAG_SCREEN_USE_ITEM, 0);
      ASSERT_TRUE(UntilPartyList(sys));
      TapParty(sys, 1);
      for (u32 f = 0; f < 60 && PartyScreen() && PartyScreen()->state != BATTLE_PARTY_STATE_AWAITING_INPUT; f++)
        Deliver(sys);
      ASSERT_NE(PartyScreen(), nullptr);
      EXPECT_EQ(Text(PartyScreen()->errorString).rfind(c.said, 0), 0u) << Text(PartyScreen()->errorString);
      TapParty(sys, 0);
      EXPECT_EQ(Reply(sys, ctx), c.item | 1u << 16 | 2u << 24);
      EXPECT_EQ(Voskel_GetValue(reserve, VOSKEL_VALUE_STATUS, nullptr), 0u);
      EXPECT_EQ(Bag_GetItemQuantity(bag, (u16)c.item, HEAP_BATTLE), before - 1);
    });
  }
}

}  // namespace f_battle_bag_test

namespace f_battle_bag_test {

// Each screen's buttons: the last used button disabled (colour 5) with no
// such item; empty slots disabled, live ones in the pocket's colour; the
// arrows live only for a pocket of more than one page; the use screen's
// button and panel tinted by the pocket; layer 6 scrolled to each screen.
TEST_F(BattleBagScreen, ButtonsAreLiveAndColouredByWhatTheScreenHolds) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    Open(sys, true);
    BattleBag *bb = Screen();
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    auto scroll = [&] { return std::vector<s32>{Bg_GetXOffset(bg, 6), Bg_GetYOffset(bg, 6)}; };
    EXPECT_EQ(scroll(), (std::vector<s32>{0, 0}));
    // The screen's 192 colours, the font's row 15 and the frame's row 14.
    const u16 *colours = PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_SUB_BG);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours[0], 0x4400u);
    EXPECT_EQ(colours[191], 0x4400u + 191);
    EXPECT_EQ(colours[240], 0x200u);
    EXPECT_EQ(colours[224], 0x300u + 0x20 * BattleSystem_GetOptionsFrame(sys));
    // Pocket buttons and cancel as they are; the disabled last used button
    // with the half-way cells in colour 5.
    for (u32 pocket = 0; pocket < 4; pocket++) EXPECT_EQ(Misdrawn(sys, pocket, 0, 0, 0), 0u) << pocket;
    EXPECT_EQ(Misdrawn(sys, 4, 0, 37, 5), 0u);
    EXPECT_EQ(Misdrawn(sys, 5, 0, 57, 2), 0u);
    EXPECT_EQ(bb->buttonStates[4], BATTLE_BAG_BUTTON_DISABLED);
    EXPECT_EQ(bb->buttonColours[4], 5u);
    EXPECT_EQ(bb->buttonColours[0], 0u);
    EXPECT_EQ(bb->buttonColours[5], 2u);
    for (u32 pocket : {0u, 1u}) {
      Tap(sys, BATTLE_BAG_SCREEN_MENU, pocket);
      ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
      const u32 n = bb->pocketItemCounts[pocket];
      ASSERT_GT(n, 0u);
      EXPECT_EQ(scroll(), (std::vector<s32>{256, 0}));
      for (u32 slot = 0; slot < BATTLE_BAG_ITEMS_PER_PAGE; slot++) {
        const bool live = slot < n;
        EXPECT_EQ(bb->buttonStates[6 + slot], live ? BATTLE_BAG_BUTTON_NORMAL : BATTLE_BAG_BUTTON_DISABLED)
            << "pocket " << pocket << " slot " << slot;
        EXPECT_EQ(bb->buttonColours[6 + slot], live ? 8 + pocket : 5u) << "pocket " << pocket << " slot " << slot;
        EXPECT_EQ(Misdrawn(sys, 6 + slot, 16, live ? 0 : 18, live ? 8 + pocket : 5), 0u) << "slot " << slot;
      }
      const bool pages = n > BATTLE_BAG_ITEMS_PER_PAGE;
      for (u32 arrow : {12u, 13u}) {
        EXPECT_EQ(bb->buttonStates[arrow], pages ? BATTLE_BAG_BUTTON_NORMAL : BATTLE_BAG_BUTTON_DISABLED);
        EXPECT_EQ(Misdrawn(sys, arrow, pages ? 0 : 15, arrow == 12 ? 47 : 52, pages ? 2 : 5), 0u) << arrow;
      }
      if (pocket == 1) break;
      Tap(sys, BATTLE_BAG_SCREEN_POCKET, 0);
      ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_USE_ITEM_SCREEN));
      EXPECT_EQ(Misdrawn(sys, 15, 0, 27, 8 + pocket), 0u) << "the use button in its pocket's colour";
      EXPECT_EQ(scroll(), (std::vector<s32>{0, 256}));
      const auto *map = (const u16 *)Bg_GetTilemapBuffer(bg, 6);
      for (u32 y : {35u, 38u, 40u, 47u})
        EXPECT_EQ(map[CalcTilemapIndexFromCoords(2, (u8)y, bg->layers[6].screenSize)] >> 12, 8 + pocket) << y;
      EXPECT_EQ(map[CalcTilemapIndexFromCoords(2, 39, bg->layers[6].screenSize)] >> 12, 0u) << "between the panels";
      Tap(sys, BATTLE_BAG_SCREEN_USE_ITEM, 1);
      ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
      Tap(sys, BATTLE_BAG_SCREEN_POCKET, 8);
      ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    }
    EXPECT_GT(bb->pocketItemCounts[1], BATTLE_BAG_ITEMS_PER_PAGE) << "the berries fill more than a page";
  });
}

// A press shows the button pressed, half-way, then normal, a frame each;
// the screen moves on the frame after it reads half-way.
TEST_F(BattleBagScreen, APressShowsPressedHalfWayThenNormal) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    Open(sys);
    BattleBag *bb = Screen();
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 2);
    std::vector<u32> shown, states, misdrawn;
    for (u32 f = 0; f < 3; f++) {
      shown.push_back(bb->buttonStates[2]);
      states.push_back(bb->state);
      misdrawn.push_back(Misdrawn(sys, 2, 0, 9 * shown.back(), 0, shown.back()));
      Deliver(sys);
    }
    EXPECT_EQ(misdrawn, (std::vector<u32>{0, 0, 0})) << "each state's cells and icon";
    EXPECT_EQ(shown, (std::vector<u32>{BATTLE_BAG_BUTTON_PRESSED, BATTLE_BAG_BUTTON_HALF, BATTLE_BAG_BUTTON_NORMAL}));
    EXPECT_EQ(states[0], BATTLE_BAG_STATE_SCREEN_TRANSITION);
    EXPECT_EQ(states[1], BATTLE_BAG_STATE_SCREEN_TRANSITION);
    EXPECT_NE(states[2], BATTLE_BAG_STATE_SCREEN_TRANSITION);
    EXPECT_FALSE(bb->buttonBusy);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 8);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 5);
    EXPECT_TRUE(Closed(sys));
  });
}

}  // namespace f_battle_bag_test

namespace f_battle_bag_test {

using f_journal_app_test::gLines;
using f_journal_app_test::gWatch;

// What each screen prints: the texts given to a window of the shown
// screen since the last look (up to the message's colon, or whole when
// `whole`), with their places.
class BattleBagTexts : public BattleBagScreen {
 protected:
  void SetUp() override {
    BattleBagScreen::SetUp();
    gLines.clear();
    gWatch = true;
  }
  void TearDown() override {
    gWatch = false;
    BattleBagScreen::TearDown();
  }
  struct Seen {
    std::string text;
    u32 x, y;
  };
  // The printed lines keep each code's low byte: numbers' digits read
  // back as digits.
  static char Digit(char c) {
    static std::string digits;
    if (digits.empty())
      for (s32 d = 0; d < 10; d++) {
        String *s = String_Init(4, HEAP_BATTLE);
        String_FormatInt(s, d, 1, PADDING_NONE, 1);
        digits += (char)String_GetData(s)[0];
        String_Free(s);
      }
    const size_t d = digits.find(c);
    return d == std::string::npos ? c : (char)('0' + d);
  }
  static std::vector<Seen> Printed(u32 window, bool whole = false) {
    std::vector<Seen> out;
    BattleBag *bb = Screen();
    if (!bb || window >= bb->numWindows) return out;
    for (const auto &l : gLines)
      if (l.window == &bb->windows[window]) {
        std::string t;
        for (char c : l.text) t += Digit(c);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        out.push_back({whole ? t : t.substr(0, t.find(':') + 1), l.x, l.y});
      }
    return out;
  }
  static std::vector<std::string> Texts(u32 window, bool whole = false) {
    std::vector<std::string> out;
    for (const Seen &s : Printed(window, whole)) out.push_back(s.text);
    return out;
  }
  using V = std::vector<std::string>;
  // The fonts, the system font and the printers' task list, set up at the
  // game's start, for the battle's look (texts are placed by their widths);
  // the case's other neighbours see no fonts again.
  struct SystemFont {
    void *printTasks = nullptr;
    SystemFont() {
      Fonts_Init();
      Font_InitManager(FONT_SYSTEM, HEAP_BATTLE);
      if (gSystem.printTaskMgr) return;
      printTasks = Heap_Alloc(HEAP_BATTLE, SysTaskManager_GetRequiredSize(SYSTEM_PRINT_TASKS));
      gSystem.printTaskMgr = SysTaskManager_Init(SYSTEM_PRINT_TASKS, printTasks);
    }
    ~SystemFont() {
      Font_Free(FONT_SYSTEM);
      Text_SetFontAttributesPtr(nullptr);
      if (!printTasks) return;
      gSystem.printTaskMgr = nullptr;
      Heap_Free(printTasks);
    }
  };
  // Pixel rows [first, first + count) of a window, every tile column.
  static std::vector<u8> Rows(const Window &w, u32 first, u32 count) {
    constexpr u32 kRowBytes = 4, kTileBytes = 32;
    std::vector<u8> out;
    const u8 *px = (const u8 *)w.pixels;
    for (u32 p = first; px && p < first + count; p++)
      for (u32 t = 0; t < w.width; t++) {
        const u8 *row = px + p / 8 * w.width * kTileBytes + t * kTileBytes + p % 8 * kRowBytes;
        out.insert(out.end(), row, row + kRowBytes);
      }
    return out;
  }
  static bool Blank(const std::vector<u8> &pixels) { return pixels == std::vector<u8>(pixels.size(), 0); }
  static void PrintFrame(BattleSystem *sys) {
    Deliver(sys);
    SysTaskManager_ExecuteTasks(gSystem.printTaskMgr);
  }
};

// The menu names its pockets (two lines for the first two) and the last
// used item; a pocket page lists names and counts in the drawn set with
// the pocket's name and "current / last"; the next page goes into the
// other set; the use screen names the item, its count, its description
// and Use.
TEST_F(BattleBagTexts, EachScreenPrintsItsTexts) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    const SystemFont font;
    Bag_SetLastBattleItemUsed(Cursor(sys), (u16)fkit::kKitPotion, 0);
    Open(sys, true);
    EXPECT_EQ(Texts(0), (V{"BB0:", "BB1:"}));
    EXPECT_EQ(Texts(1), (V{"BB2:", "BB3:"}));
    EXPECT_EQ(Texts(2), (V{"BB7:"}));
    EXPECT_EQ(Texts(3), (V{"BB6:"}));
    ASSERT_EQ(Printed(4).size(), 1u);
    EXPECT_EQ(Printed(4)[0].text, "BB8:");
    EXPECT_EQ(Printed(4)[0].x, 0u);
    EXPECT_EQ(Printed(4)[0].y, 6u);
    const std::vector<Seen> pocketLines = Printed(0);
    ASSERT_EQ(pocketLines.size(), 2u);
    EXPECT_GT(pocketLines[0].x, 0u) << "centred";
    EXPECT_EQ(pocketLines[0].y, 8u);
    EXPECT_EQ(pocketLines[1].y, 24u);

    gLines.clear();
    Tap(sys, BATTLE_BAG_SCREEN_MENU, BATTLE_POCKET_RECOVER_STATUS);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    const std::string status = std::to_string(fkit::kKitHPAndStatusItem);
    EXPECT_EQ(Texts(0, true), (V{"BB10:ITEM" + status}));
    EXPECT_EQ(Texts(1, true), (V{"BB11:3"}));
    EXPECT_EQ(Texts(10, true), (V{"BB20:ITEM" + std::to_string(fkit::kKitFirstBerry + 4)}));
    EXPECT_EQ(Texts(11, true), (V{"BB21:1"}));
    EXPECT_TRUE(Printed(12).empty()) << "the other set waits for the next page";
    EXPECT_EQ(Texts(24), (V{"BB24:", "BB25:"}));
    const std::vector<Seen> page = Printed(25, true);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].text.substr(0, 5), "BB28:");
    EXPECT_EQ(page[1].text, "BB29:6");
    EXPECT_EQ(page[2].text, "BB30:1");
    EXPECT_LT(page[2].x, page[0].x) << "the current page before the slash";
    EXPECT_GT(page[1].x, page[0].x) << "the last page after it";

    gLines.clear();
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 7);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    EXPECT_TRUE(Printed(0).empty());
    EXPECT_EQ(Texts(12, true), (V{"BB10:ITEM" + std::to_string(fkit::kKitFirstBerry + 5)}));
    EXPECT_EQ(Texts(25, true).back(), "BB30:2");

    gLines.clear();
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 0);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_USE_ITEM_SCREEN));
    const std::string berry = std::to_string(fkit::kKitFirstBerry + 5);
    EXPECT_EQ(Texts(0, true), (V{"BB9:ITEM" + berry}));
    EXPECT_EQ(Texts(1, true), (V{"BB11:1"}));
    ASSERT_EQ(Printed(2, true).size(), 1u);
    EXPECT_EQ(Printed(2, true)[0].text, "ABOUT" + berry);
    EXPECT_EQ(Printed(2, true)[0].x, 4u);
    EXPECT_EQ(Texts(3), (V{"BB31:"}));
    BattleBagTask_EndForContext(&ctx_);
  });
}

// Without a last used item the menu prints nothing for it; a refusal
// frames the message box and prints into it; a battle ending while it
// prints stops the printer with the screen.
TEST_F(BattleBagTexts, ARefusalPrintsInTheFramedMessageBoxUntilTheScreenEnds) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    const SystemFont font;
    Open(sys);
    EXPECT_TRUE(Printed(4).empty());
    ctx_.bothOpponentsPresent = 1;
    Use(sys, BATTLE_POCKET_BALLS, 0);
    BattleBag *bb = Screen();
    ASSERT_NE(bb, nullptr);
    ASSERT_EQ(bb->state, BATTLE_BAG_STATE_AWAITING_TEXT);
    ASSERT_NE(bb->messageBoxWindow, nullptr);
    const u8 printer = bb->textPrinterId;
    EXPECT_TRUE(Text_IsPrinterActive(printer));
    BgConfig *bg = BattleSystem_GetBgConfig(sys);
    const Window &w = *bb->messageBoxWindow;
    const auto *map = (const u16 *)Bg_GetTilemapBuffer(bg, 4);
    ASSERT_NE(map, nullptr);
    const u16 corner = map[CalcTilemapIndexFromCoords((u8)(w.xPos - 2), (u8)(w.yPos - 1), bg->layers[4].screenSize)];
    EXPECT_EQ(corner & 0x3FF, 994u) << "the frame's first tile at its top left";
    EXPECT_EQ(corner >> 12, 14u);
    for (u32 f = 0; f < 2; f++) PrintFrame(sys);
    EXPECT_TRUE(ftest::WindowDrawn(w));
    BattleBagTask_EndForContext(&ctx_);
    EXPECT_FALSE(Text_IsPrinterActive(printer));
    for (u32 f = 0; f < 4; f++) PrintFrame(sys);
  });
}

}  // namespace f_battle_bag_test

namespace f_battle_bag_test {

// Each screen's item icons: the last used item's on the menu, each
// slot's item on a pocket page, the chosen item on the use screen, each
// in its own palette row (the kit's icon palettes start with their icon's
// member); a press moves the slot's icon up 4 and down 2
// twice and scrolls its name the same way.
TEST_F(BattleBagTexts, IconsShowEachScreensItemsAndMoveWithAPress) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const SystemFont font;
    Bag_SetLastBattleItemUsed(Cursor(sys), (u16)fkit::kKitPotion, 0);
    Bag *bag = BattleSystem_GetBag(sys);
    for (u32 item : {fkit::kKitPotion, fkit::kKitHPAndStatusItem, fkit::kKitFifthBitItem})
      Bag_TryAddItem(bag, (u16)item, 2, HEAP_BATTLE);
    BattleController_EmitShowBagMenu(sys, ctx, 0);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    BattleBag *bb = Screen();
    const u16 *colours = PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_SUB_OBJ);
    ASSERT_NE(colours, nullptr);
    struct Shown {
      bool drawn;
      s16 x, y;
      u16 colour;
    };
    auto shown = [&](u32 i) {
      Shown s{false, 0, 0, 0};
      ManagedSprite *sprite = bb->itemSprites[i];
      if (!sprite) return s;
      s.drawn = ManagedSprite_GetDrawFlag(sprite);
      Sprite_GetPositionXYWithSubscreenOffset2(sprite, &s.x, &s.y, SUBSCREEN_APP_OBJ_OFFSET);
      s.colour = bb->itemPaletteRows[i] >= 0 ? colours[bb->itemPaletteRows[i] * 16] : 0;
      return s;
    };
    for (u32 i = 0; i < BATTLE_BAG_ITEMS_PER_PAGE; i++) ASSERT_NE(bb->itemSprites[i], nullptr) << i;
    EXPECT_TRUE(shown(0).drawn);
    EXPECT_EQ(shown(0).x, 24);
    EXPECT_EQ(shown(0).y, 178);
    EXPECT_EQ(shown(0).colour, Item_FileID((u16)fkit::kKitPotion, 1));
    for (u32 i = 1; i < BATTLE_BAG_ITEMS_PER_PAGE; i++) EXPECT_FALSE(shown(i).drawn) << i;

    Tap(sys, BATTLE_BAG_SCREEN_MENU, BATTLE_POCKET_RECOVER_HP);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    const u32 items[3] = {fkit::kKitPotion, fkit::kKitHPAndStatusItem, fkit::kKitFifthBitItem};
    for (u32 i = 0; i < BATTLE_BAG_ITEMS_PER_PAGE; i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shown(i).drawn, i < 3);
      if (i >= 3) continue;
      EXPECT_EQ(shown(i).x, (s16)fkit::kKitBagIconPlace(i)[0]);
      EXPECT_EQ(shown(i).y, (s16)fkit::kKitBagIconPlace(i)[1]);
      EXPECT_EQ(shown(i).colour, Item_FileID((u16)items[i], 1));
    }
    // The press of slot 1: its icon and its name in the shown set.
    const Window &name = bb->windows[bb->windowSet ? 2 : 14];
    const std::vector<u8> drawn = Rows(name, 8, 8);
    EXPECT_FALSE(Blank(drawn)) << "the name is drawn there";
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 1);
    std::vector<s16> ys;
    for (u32 f = 0; f < 3; f++) {
      ys.push_back(shown(1).y);
      if (f == 0) {
        EXPECT_EQ(Rows(name, 4, 8), drawn) << "the name's rows 8-15 now at 4-11";
      }
      Deliver(sys);
    }
    const s16 y = (s16)fkit::kKitBagIconPlace(1)[1];
    EXPECT_EQ(ys, (std::vector<s16>{(s16)(y - 4), (s16)(y - 2), y}));

    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_USE_ITEM_SCREEN));
    EXPECT_TRUE(shown(0).drawn);
    EXPECT_EQ(shown(0).x, 40);
    EXPECT_EQ(shown(0).y, 44);
    EXPECT_EQ(shown(0).colour, Item_FileID((u16)fkit::kKitHPAndStatusItem, 1));
    for (u32 i = 1; i < BATTLE_BAG_ITEMS_PER_PAGE; i++) EXPECT_FALSE(shown(i).drawn) << i;
    Tap(sys, BATTLE_BAG_SCREEN_USE_ITEM, 1);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 8);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_MENU_SCREEN));
    Tap(sys, BATTLE_BAG_SCREEN_MENU, 5);
    EXPECT_EQ(Reply(sys, ctx), 255u);
  });
}

// A turned page is drawn into the other set of windows, which then shows:
// a press of an item button scrolls that set's name, not the first page's.
TEST_F(BattleBagTexts, APressOnATurnedPageScrollsTheSetItWasDrawnIn) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
    const SystemFont font;
    Open(sys, true);
    Tap(sys, BATTLE_BAG_SCREEN_MENU, BATTLE_POCKET_RECOVER_STATUS);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    BattleBag *bb = Screen();
    EXPECT_EQ(bb->windowSet, 1u) << "the first page in windows 0-11";
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 7);
    ASSERT_TRUE(Until(sys, BATTLE_BAG_STATE_POCKET_SCREEN));
    EXPECT_EQ(bb->windowSet, 0u) << "the second in windows 12-23";
    const Window &first = bb->windows[0], &second = bb->windows[12];
    const std::vector<u8> firstRows = Rows(first, 0, 24), drawn = Rows(second, 8, 8);
    EXPECT_FALSE(Blank(drawn));
    Tap(sys, BATTLE_BAG_SCREEN_POCKET, 0);
    EXPECT_EQ(Rows(second, 4, 8), drawn) << "the shown set moves up 4";
    EXPECT_EQ(Rows(first, 0, 24), firstRows) << "the hidden set stays";
    BattleBagTask_EndForContext(&ctx_);
  });
}

}  // namespace f_battle_bag_test
