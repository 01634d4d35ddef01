// The party menu's context menu by mode and member, held items given,
// swapped and taken against the bag, items' effect kinds and their
// messages, a machine's move taught, and the HP transfer's price.
#include <filesystem>
#include <string>
#include <vector>

#include "romfix/romfix.h"

#include "fkit.h"

#include "f/bag.h"
#include "f/field_app_launchers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_party_menu_actions_test {

constexpr u16 kPlain = 30, kOther = 31, kMail = 137, kMoveCut = 15, kMoveFly = 19, kMoveSurf = 57, kMoveTackle = 33;

// A party of three on the kit's creatures, the bag, and the menu's texts
// with its long message on the fixture's window.
class PartyMenuActions : public ftest::FontFixture {
 protected:
  // Builds by hand the parts of the application the actions touch, since these tests call single
  // functions and never run PartyMenu_Init. The kit's archives go in first, because the creatures,
  // the message bank and the texts made below are built on them.
  void SetUp() override {
    FontFixture::SetUp();
    for (u32 archive : {2u, 3u, 5u, 9u, 15u, 33u, 34u, 109u, 121u, 145u, 167u, 168u})
      UseKitFile(PathOf(archive).c_str());
    UseKitFile(fkit::kBaseSpeciesPath);
    Screen(0, 0, 27, 4, 0);
    ASSERT_TRUE(Heap_Create(0, HEAP_PARTY_MENU, 0x8000));
    party_ = Party_New(kHeap);
    // One creature serves as a scratch buffer: it is initialised anew for species 1, 2 and 3 at
    // level 20, added, and freed after the loop. That works because the party keeps its own
    // copies, which Creature() hands out later.
    Voskel *zuz = Voskel_New(kHeap);
    for (u32 i = 0; i < 3; i++) {
      Voskel_InitWith(zuz, 1 + i, 20, 10, TRUE, 0x100 + i, OTID_SET, 0x12345678);
      Party_AddVoskel(party_, zuz);
    }
    Heap_Free(zuz);
    bag_ = Bag_New(kHeap);
    args_.party = party_, args_.bag = bag_, args_.options = &options_;
    app_.args = &args_;
    // The long and the short message share the fixture's one window, so a test needn't know which
    // of the two an action prints to; Says reads app_.message instead.
    app_.windows[PARTY_MENU_WINDOW_LONG_MESSAGE] = window_;
    app_.windows[PARTY_MENU_WINDOW_SHORT_MESSAGE] = window_;
    app_.messageLoader = MessageLoader_Init(0, 26, fkit::kPartyMenuBank, kHeap);
    app_.strTemplate = StringTemplate_New(8, 64, kHeap);
    app_.message = String_Init(256, kHeap);
    app_.scratch = String_Init(256, kHeap);
    // TearDown frees this same range of labels, so the two loops must keep the same bounds.
    for (u32 i = 0; i < PARTY_FIELD_MOVE_LABELS; i++) app_.labels[PARTY_CONTEXT_LABELS + i] = String_Init(32, kHeap);
    for (u8 s = 0; s < 3; s++) Member(s).loaded = 1;
  }
  // Frees what SetUp made before the base fixture goes down; the strings, template, loader, bag
  // and party must be gone before FontFixture::TearDown runs.
  void TearDown() override {
    for (u32 i = 0; i < PARTY_FIELD_MOVE_LABELS; i++) String_Free(app_.labels[PARTY_CONTEXT_LABELS + i]);
    String_Free(app_.scratch);
    String_Free(app_.message);
    StringTemplate_Free(app_.strTemplate);
    MessageLoader_Free(app_.messageLoader);
    Heap_Free(bag_);
    Heap_Free(party_);
    Heap_Destroy(HEAP_PARTY_MENU);
    FontFixture::TearDown();
  }
  PartyMenuMember &Member(u8 slot) { return app_.members[slot]; }
  Voskel *Creature(u8 slot) { return Party_GetVoskelBySlotIndex(party_, slot); }
  // Reads the item from the creature itself. Member(slot).heldItem is the menu's own record of it,
  // and the two are set and checked separately.
  u32 Held(u8 slot) { return Voskel_GetValue(Creature(slot), VOSKEL_VALUE_HELD_ITEM, nullptr); }
  // Changes the creature alone and leaves the menu's record as it was. A test that needs both in
  // step must set Member(slot).heldItem too.
  void Hold(u8 slot, u32 item) { Voskel_SetValue(Creature(slot), VOSKEL_VALUE_HELD_ITEM, &item); }
  // Pads the list to four with zeros, so a short list also clears the moves the creature got when
  // it was initialised. Moves(1, {}) leaves it with none.
  void Moves(u8 slot, std::vector<u32> moves) {
    moves.resize(4, 0);
    for (u32 m = 0; m < 4; m++) Voskel_SetValue(Creature(slot), VOSKEL_VALUE_MOVE1 + m, &moves[m]);
  }
  u16 Count(u16 item) { return Bag_GetItemQuantity(bag_, item, kHeap); }
  // Turns a game string into ASCII but keeps only digits, P and M, dropping other characters. The
  // kit's messages open with "PM" and their number, so message 118 reads as "PM118" followed by
  // whatever digits, P or M the rest holds.
  static std::string Text(const String *s) {
    std::string out;
    // The codes come back in the order of the literal, so index d means the same character in
    // both.
    const std::vector<u16> digits = romfix::FCodes("0123456789PM");
    for (u32 i = 0; i < String_Length(s); i++) {
      const u16 c = String_GetData(s)[i];
      for (u32 d = 0; d < digits.size(); d++)
        if (digits[d] == c) out += "0123456789PM"[d];
    }
    return out;
  }
  // The message printed last starts with its number.
  bool Says(u32 message) { return Text(app_.message).rfind("PM" + std::to_string(message), 0) == 0; }
  Party *party_ = nullptr;
  Bag *bag_ = nullptr;
  u16 options_ = 0;
  PartyMenuArgs args_{};
  // Zeroed, so until a test says otherwise a member holds nothing, is no egg and has no status
  // bits.
  PartyMenuApplication app_{};
};

// The number is the move's position in the table added to PARTY_ACTION_FIELD_MOVE_FIRST, checked
// here at positions 0 and 14. A move not in the table, such as kMoveTackle, gives
// PARTY_NOT_A_FIELD_MOVE instead of an action.
TEST_F(PartyMenuActions, FieldMovesAreNumberedByTheirPlaceInTheTable) {
  EXPECT_EQ(GetFieldMoveIndex(fkit::kPartyFieldMoves[0]), PARTY_ACTION_FIELD_MOVE_FIRST);
  EXPECT_EQ(GetFieldMoveIndex(kMoveFly), PARTY_ACTION_FLY);
  EXPECT_EQ(GetFieldMoveIndex(fkit::kPartyFieldMoves[14]), PARTY_ACTION_FIELD_MOVE_FIRST + 14);
  EXPECT_EQ(GetFieldMoveIndex(kMoveTackle), PARTY_NOT_A_FIELD_MOVE);
}

TEST_F(PartyMenuActions, TheContextMenuFollowsTheModeAndTheMember) {
  using V = std::vector<u8>;
  const u8 S = PARTY_ACTION_SUMMARY, Q = PARTY_ACTION_QUIT, W = PARTY_ACTION_SWITCH;
  const u8 surf = GetFieldMoveIndex(kMoveSurf), cut = GetFieldMoveIndex(kMoveCut);
  // The moves go to the creature, while the held item, egg flag and status go to the menu's
  // record, which is where the expected entries must come from. In the first row kMoveTackle adds
  // nothing, as it is no field move, so the list runs summary, surf, cut, switch, item, quit.
  const struct Case {
    const char *what;
    u8 mode;
    std::vector<u32> moves;
    u16 held;
    u8 egg;
    u16 status;
    V want;
  } cases[] = {
      {"field moves in move-slot order", PARTY_MENU_MODE_FIELD, {kMoveSurf, kMoveTackle, kMoveCut}, 0, 0, 0,
       {S, surf, cut, W, PARTY_ACTION_ITEM, Q}},
      {"moves after an empty slot are not read", PARTY_MENU_MODE_FIELD, {kMoveTackle, 0, kMoveCut}, 0, 0, 0,
       {S, W, PARTY_ACTION_ITEM, Q}},
      {"mail instead of the item entry", PARTY_MENU_MODE_FIELD, {kMoveTackle}, kMail, 0, 0,
       {S, W, PARTY_ACTION_MAIL, Q}},
      {"an egg", PARTY_MENU_MODE_FIELD, {kMoveCut}, 0, 1, 0, {S, W, Q}},
      {"the ball seals", PARTY_MENU_MODE_BALL_SEAL, {}, 0, 0, 0, {PARTY_ACTION_SET_SEAL, Q}},
      {"the day-care", PARTY_MENU_MODE_DAYCARE, {}, 0, 0, 0, {PARTY_ACTION_STORE, S, Q}},
      {"the day-care's egg", PARTY_MENU_MODE_DAYCARE, {}, 0, 1, 0, {S, Q}},
      {"the spin trade's egg", PARTY_MENU_MODE_SPIN_TRADE, {}, 0, 1, 0, {S, PARTY_ACTION_SPIN_TRADE_SELECT, Q}},
      {"the spin trade's creature", PARTY_MENU_MODE_SPIN_TRADE, {}, 0, 0, 0, {S, Q}},
      {"a contest entrant", PARTY_MENU_MODE_CONTEST, {}, 0, 0, PARTY_MEMBER_CONTEST_ELIGIBLE,
       {PARTY_ACTION_CONTEST_ENTER, S, Q}},
      {"a plain choice", PARTY_MENU_MODE_CHOOSE, {kMoveCut}, 0, 0, 0, {S, Q}},
  };
  for (const Case &c : cases) {
    args_.mode = c.mode;
    // Slot 1 and not 0, so that a function ignoring the cursor would read the wrong member.
    app_.cursor = 1;
    Moves(1, c.moves);
    Member(1).heldItem = c.held, Member(1).isEgg = c.egg, Member(1).statusBits = c.status;
    u8 entries[PARTY_CONTEXT_MENU_MAX_ENTRIES] = {};
    const u8 n = PartyMenu_GetContextMenuEntries(&app_, entries);
    // Compares the returned count and the order of entries together; an extra, missing or
    // misplaced entry fails the case.
    EXPECT_EQ(V(entries, entries + n), c.want) << c.what;
  }
}

// Three outcomes by slot: an empty-handed member takes the item, a mail holder refuses it, and
// giving mail closes the menu so that it can be written. The bag's two plain items drop to 1 with
// the first gift and stay there after the refusal.
TEST_F(PartyMenuActions, GivingAnItemGoesByWhatTheMemberHolds) {
  ASSERT_TRUE(Bag_TryAddItem(bag_, kPlain, 2, kHeap));
  ASSERT_TRUE(Bag_TryAddItem(bag_, kMail, 1, kHeap));
  app_.cursor = 0;
  args_.item = kPlain;
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(118));
  EXPECT_EQ(Held(0), kPlain);
  EXPECT_EQ(Member(0).heldItem, kPlain);
  EXPECT_EQ(Count(kPlain), 1);

  app_.cursor = 1;
  // The menu's record for slot 1 still says it holds nothing, so the refusal must come from the
  // creature's own item.
  Hold(1, kMail);
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_AFTER_GIVING) << "mail refuses an item";
  EXPECT_TRUE(Says(77));
  EXPECT_EQ(Held(1), kMail);
  EXPECT_EQ(Count(kPlain), 1);

  app_.cursor = 2;
  args_.item = kMail;
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_CLOSE) << "mail is written first";
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_WRITE_MAIL);
  // Nothing has moved yet: the mail stays in the bag and the member's hand is empty until
  // PartyMenu_AttachWrittenMail does the exchange.
  EXPECT_EQ(Held(2), 0u);
  EXPECT_EQ(Count(kMail), 1);
}

TEST_F(PartyMenuActions, ASwapPutsTheOldItemInTheBagOrUndoesItselfWhenTheBagIsFull) {
  ASSERT_TRUE(Bag_TryAddItem(bag_, kPlain, 1, kHeap));
  app_.cursor = 0;
  args_.item = kPlain;
  Hold(0, kOther);
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_SWAP_QUESTION);
  EXPECT_TRUE(Says(78));
  // A yes moves both items: kPlain goes from 1 in the bag to 0, and the old kOther from 0 to 1.
  EXPECT_EQ(PartyMenu_HandleItemSwapAnswer(&app_, TRUE), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(84));
  EXPECT_EQ(Held(0), kPlain);
  EXPECT_EQ(Count(kPlain), 0);
  EXPECT_EQ(Count(kOther), 1);

  // The bag cannot take one more of the held item.
  ASSERT_TRUE(Bag_TryAddItem(bag_, kOther, 998, kHeap));
  // The first swap used up the only kPlain, so another is needed. kOther now stands at 1 + 998 =
  // 999, the most the bag takes of one item.
  ASSERT_TRUE(Bag_TryAddItem(bag_, kPlain, 1, kHeap));
  Hold(1, kOther);
  app_.cursor = 1;
  EXPECT_EQ(PartyMenu_HandleItemSwapAnswer(&app_, TRUE), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(83));
  // The refused swap must leave no trace: the old item is back in hand, the new one back in the
  // bag, and neither is lost or doubled.
  EXPECT_EQ(Held(1), kOther);
  EXPECT_EQ(Count(kPlain), 1);
  EXPECT_EQ(Count(kOther), 999);
}

TEST_F(PartyMenuActions, NoToTheSwapStaysInTheMenusOwnGivingAndElseGoesBackToTheBag) {
  args_.mode = PARTY_MENU_MODE_GIVE_FROM_BAG;
  EXPECT_EQ(PartyMenu_HandleItemSwapAnswer(&app_, FALSE), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_BACK_TO_BAG);
  // Cleared so that the last check can show that ending a gift in the menu's own mode writes no
  // exit code.
  args_.exitCode = 0;
  args_.mode = PARTY_MENU_MODE_GIVE_ITEM;
  EXPECT_EQ(PartyMenu_EndItemGiving(&app_), PARTY_MENU_STATE_MAIN_INPUT);
  // The mode itself falls back to the field menu's, so the next choice of a member opens the
  // ordinary context menu.
  EXPECT_EQ(args_.mode, PARTY_MENU_MODE_FIELD);
  EXPECT_EQ(args_.exitCode, 0);
}

TEST_F(PartyMenuActions, TakingAnItemNeedsOneAndRoomInTheBag) {
  app_.cursor = 0;
  EXPECT_EQ(PartyMenu_SelectItemTake(&app_), PARTY_MENU_STATE_AFTER_TAKING);
  EXPECT_TRUE(Says(81));
  Hold(0, kPlain);
  // 999 is the limit for one item, so the held kPlain has nowhere to go. The later kOther fits
  // because the limit counts per item.
  ASSERT_TRUE(Bag_TryAddItem(bag_, kPlain, 999, kHeap));
  EXPECT_EQ(PartyMenu_SelectItemTake(&app_), PARTY_MENU_STATE_AFTER_TAKING);
  EXPECT_TRUE(Says(83));
  EXPECT_EQ(Held(0), kPlain) << "a full bag changes nothing";
  EXPECT_EQ(Count(kPlain), 999);
  Hold(0, kOther);
  // Set by hand because Hold does not touch the menu's record; without it the check for 0 below
  // would pass even if the record were never cleared.
  Member(0).heldItem = kOther;
  EXPECT_EQ(PartyMenu_SelectItemTake(&app_), PARTY_MENU_STATE_AFTER_TAKING);
  EXPECT_TRUE(Says(82));
  EXPECT_EQ(Held(0), 0u);
  EXPECT_EQ(Member(0).heldItem, 0);
  EXPECT_EQ(Count(kOther), 1);
}

TEST_F(PartyMenuActions, WrittenMailIsAttachedAndTheHeldItemGoesToTheBag) {
  ASSERT_TRUE(Bag_TryAddItem(bag_, kMail, 1, kHeap));
  app_.cursor = 0;
  args_.item = kMail;
  args_.mode = PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU;
  // The member already holds something, so the exchange goes both ways without a question: the
  // plain item goes into the bag and the mail leaves it.
  Hold(0, kPlain);
  EXPECT_EQ(PartyMenu_AttachWrittenMail(&app_), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(84));
  EXPECT_EQ(Held(0), kMail);
  EXPECT_EQ(Count(kPlain), 1);
  EXPECT_EQ(Count(kMail), 0);
  // The mode changes to PARTY_MENU_MODE_GIVE_ITEM, with which PartyMenu_EndItemGiving returns to
  // the main input instead of closing.
  EXPECT_EQ(args_.mode, PARTY_MENU_MODE_GIVE_ITEM);
}

// The amount is the maximum divided by 5, rounded down, and 0 unless the current HP is greater
// than that. With a maximum of 23 it is 4: at 5 HP the member can pay, at 4 it cannot. A maximum
// below 5 rounds to 0.
TEST(PartyMenuHPTransfer, AFifthOfTheMaximumAndMoreThanThatLeft) {
  const struct {
    u16 cur, max, want;
  } cases[] = {{23, 23, 4}, {5, 23, 4}, {4, 23, 0}, {0, 3, 0}, {1, 4, 0}, {200, 200, 40}};
  for (const auto &c : cases) EXPECT_EQ(PartyMenu_HPTransferAmount(c.cur, c.max), c.want) << c.cur << "/" << c.max;
}

// Items 300 and the next with the party use flag and the given fields.
class PartyMenuItems : public PartyMenuActions {
 protected:
  // Writes the whole item archive anew, so fields from an earlier call are gone. Entry i of
  // `fields` becomes item 300 + i, as pairs of field number and value; the other items get only
  // their kit pocket.
  void Items(const std::vector<std::vector<std::pair<u32, s32>>> &fields, u8 partyUse = 1) {
    std::vector<romfix::Bytes> items(fkit::kItems);
    for (u32 i = 0; i < fkit::kItems; i++) {
      romfix::FItem it;
      it.packed = (uint16_t)(fkit::KitItemPocket(i) << 7);
      if (i >= kFirst && i - kFirst < fields.size()) {
        it.partyUse = partyUse;
        for (const auto &[field, value] : fields[i - kFirst]) romfix::FItemSetParam(&it, field, value);
      }
      items[i] = romfix::FItemMember(it);
    }
    std::filesystem::create_directories(std::filesystem::path(PathOf(15)).parent_path());
    ASSERT_TRUE(romfix::WriteFile(PathOf(15), romfix::Varc(items)));
  }
  static constexpr u16 kFirst = 300;
};

TEST_F(PartyMenuItems, AnItemsEffectKindIsItsFirstRuleThatApplies) {
  const std::vector<std::pair<u32, s32>> allCures = {{15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}};
  // Takes the list by value, so allCures itself stays unchanged for the row that uses it alone.
  auto with = [](std::vector<std::pair<u32, s32>> v, std::pair<u32, s32> more) {
    v.push_back(more);
    return v;
  };
  // Rows are in rule order, and several set a later rule's field as well to show that the earlier
  // one wins. A single cure gives its field number less 12 (17 gives 5, 20 gives 8). Two cures
  // match neither the single nor the full cure, so the HP field decides. For effort values the
  // first non-zero field counts and its sign picks raise or lower.
  const struct {
    const char *what;
    std::vector<std::pair<u32, s32>> fields;
    u8 want;
  } cases[] = {
      {"a battle item before all else", {{27, 1}, {24, 1}}, ITEM_EFFECT_BATTLE_ONLY},
      {"revive all", {{24, 1}, {25, 1}}, ITEM_EFFECT_REVIVE_ALL},
      {"level up", {{25, 1}}, ITEM_EFFECT_LEVEL_UP},
      {"one cure", {{17, 1}}, 5},
      {"the last cure", {{20, 1}, {38, 1}}, 8},
      {"two cures are neither", {{15, 1}, {16, 1}, {38, 1}}, ITEM_EFFECT_RESTORE_HP},
      {"every cure", allCures, ITEM_EFFECT_CURE_ALL},
      {"every cure and HP", with(allCures, {38, 1}), ITEM_EFFECT_RESTORE_HP},
      {"revive", {{21, 1}, {38, 1}}, ITEM_EFFECT_REVIVE},
      {"raise the third effort value", {{50, 10}}, ITEM_EFFECT_RAISE_EV_FIRST + 2},
      {"lower the first non-zero", {{49, -10}, {50, 10}}, ITEM_EFFECT_LOWER_EV_FIRST + 1},
      {"evolution", {{26, 1}}, ITEM_EFFECT_EVOLUTION},
      {"one move's PP", {{34, 1}}, ITEM_EFFECT_ONE_MOVE_PP},
      {"one move's full PP", {{35, 1}}, ITEM_EFFECT_ONE_MOVE_PP_FULL},
      {"all moves' PP", {{37, 1}}, ITEM_EFFECT_ALL_MOVES_PP},
      {"nothing", {}, ITEM_EFFECT_NONE},
  };
  std::vector<std::vector<std::pair<u32, s32>>> fields;
  for (const auto &c : cases) fields.push_back(c.fields);
  Items(fields);
  for (u32 i = 0; i < std::size(cases); i++)
    EXPECT_EQ(NormalizeItemEffect((u16)(kFirst + i)), cases[i].want) << cases[i].what;
  // The same field gave a level up above; without the party use flag the effect fields are not
  // considered.
  Items({{{25, 1}}}, 0);
  EXPECT_EQ(NormalizeItemEffect(kFirst), ITEM_EFFECT_NONE) << "no party use";
  EXPECT_FALSE(CheckItemSacredAsh(kFirst));
  Items({{{24, 1}}});
  EXPECT_TRUE(CheckItemSacredAsh(kFirst));
}

TEST_F(PartyMenuItems, TheUsedItemsMessageByItsKind) {
  Items({{{15, 1}}, {{51, -10}}, {{34, 1}}, {{25, 1}}});
  app_.cursor = 0;
  const struct {
    u16 item;
    u32 extra;
    // The meaning of `extra` depends on the item's kind: for the one-move PP item it is the move,
    // here kMoveCut.
    u32 message;
  } cases[] = {{kFirst, 0, 91}, {kFirst + 1, 2, 112}, {kFirst + 2, kMoveCut, 72}, {kFirst + 3, 0, 105}};
  for (const auto &c : cases) {
    BufferUsedItemMessage(&app_, c.item, c.extra);
    EXPECT_TRUE(Says(c.message)) << c.item << ": " << Text(app_.message);
  }
}

// The kit's first species learns machines 0, 2, 95 and 96; machine n is
// item 328 + n and teaches move 200 + n, 92 and on are hidden machines.
TEST_F(PartyMenuActions, TeachingAMachineMoveFindsItsSlot) {
  Voskel *zuz = Creature(0);
  const struct {
    const char *what;
    u16 item;
    std::vector<u32> moves;
    // Either the index of the free move slot or one of the PARTY_TEACH codes, both returned in the
    // same u8. The rows fix the order of checks: a known move comes before inability, and
    // inability before looking for an empty slot.
    u8 want;
  } cases[] = {
      {"the first empty slot", 328, {kMoveTackle, kMoveSurf}, 2},
      {"no move yet", 328, {}, 0},
      {"known", 328, {kMoveTackle, 200}, PARTY_TEACH_KNOWN},
      {"four moves", 328, {kMoveTackle, kMoveSurf, kMoveCut, kMoveFly}, PARTY_TEACH_SLOTS_FULL},
      {"a machine it cannot learn", 329, {kMoveTackle}, PARTY_TEACH_UNABLE},
      {"known before unable", 329, {201}, PARTY_TEACH_KNOWN},
  };
  for (const auto &c : cases) {
    // Keeps item and move in step as the kit pairs them: 328 teaches 200 and 329 teaches 201.
    args_.item = c.item, args_.move = (u16)(200 + c.item - 328);
    Moves(0, c.moves);
    EXPECT_EQ(PartyMenu_TeachMove_Check(&app_, zuz), c.want) << c.what;
  }
}

TEST_F(PartyMenuActions, ATaughtMoveHasFullPPAndAHiddenMachineIsKept) {
  Voskel *zuz = Creature(0);
  // Starting values that must visibly change: the PP ups have to drop to 0, and the friendship has
  // to rise above 50 where a machine was used.
  const u32 ppUps = 3, low = 50;
  ASSERT_TRUE(Bag_TryAddItem(bag_, 328, 1, kHeap));
  // Item 423 is machine 95 (423 - 328), a hidden one teaching move 295, so its count stays 1 while
  // the ordinary machine 328 goes from 1 to 0.
  ASSERT_TRUE(Bag_TryAddItem(bag_, 423, 1, kHeap));
  const struct {
    u16 item, move;
    u16 bagAfter;
    bool friendship;
  } cases[] = {{328, 200, 0, true}, {423, 295, 1, true}, {0, kMoveCut, 0, false}};
  for (const auto &c : cases) {
    // Moves, PP ups and friendship are set again for each case, since the case before has
    // overwritten the second move and may have raised the friendship.
    Moves(0, {kMoveTackle, kMoveSurf});
    Voskel_SetValue(zuz, VOSKEL_VALUE_PP_UPS2, &ppUps);
    Voskel_SetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, &low);
    args_.item = c.item, args_.move = c.move;
    // The slot counts from 0, so 1 replaces kMoveSurf and the checks read the MOVE2, PP2 and
    // PP_UPS2 values.
    TeachMove(&app_, zuz, 1);
    EXPECT_EQ(Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE2, nullptr), c.move);
    EXPECT_EQ(Voskel_GetValue(zuz, VOSKEL_VALUE_PP_UPS2, nullptr), 0u);
    EXPECT_EQ(Voskel_GetValue(zuz, VOSKEL_VALUE_PP2, nullptr), fkit::KitMovePP(c.move)) << c.move;
    // Item 0 stands for a move taught without a machine: there is nothing to count in the bag, and
    // the friendship must stay at 50.
    if (c.item) {
      EXPECT_EQ(Count(c.item), c.bagAfter) << c.item;
    }
    EXPECT_EQ(Voskel_GetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, nullptr) > low, c.friendship) << c.item;
  }
}

}  // namespace f_party_menu_actions_test
