// The party menu's context menu by mode and member, held items given,
// swapped and taken against the bag, items' effect kinds and their
// messages, a machine's move taught, and the HP transfer's price.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "romfix/romfix.h"

#include "fkit.h"

#include "f/bag.h"
#include "f/battle_tower_field.h"
#include "f/field_system.h"
#include "f/overworld_state.h"
#include "f/char_code.h"
#include "f/font.h"
#include "f/menu.h"
#include "f/system.h"
#include "f/window.h"
#include "f/field_app_launchers.h"
#include "f/heap.h"
#include "f/mail.h"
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
  void SetUp() override {
    FontFixture::SetUp();
    for (u32 archive : {2u, 3u, 5u, 9u, 15u, 33u, 34u, 109u, 121u, 145u, 167u, 168u})
      UseKitFile(PathOf(archive).c_str());
    UseKitFile(fkit::kBaseSpeciesPath);
    Screen(0, 0, 27, 4, 0);
    ASSERT_TRUE(Heap_Create(0, HEAP_PARTY_MENU, 0x8000));
    party_ = Party_New(kHeap);
    Voskel *zuz = Voskel_New(kHeap);
    for (u32 i = 0; i < 3; i++) {
      Voskel_InitWith(zuz, 1 + i, 20, 10, TRUE, 0x100 + i, OTID_SET, 0x12345678);
      Party_AddVoskel(party_, zuz);
    }
    Heap_Free(zuz);
    bag_ = Bag_New(kHeap);
    args_.party = party_, args_.bag = bag_, args_.options = &options_;
    app_.args = &args_;
    for (Window &w : app_.windows) w = window_;
    app_.bgConfig = config_;
    app_.specialChars = FontSpecialChars_Init(1, 2, 0, kHeap);
    app_.messageLoader = MessageLoader_Init(0, 26, fkit::kPartyMenuBank, kHeap);
    app_.strTemplate = StringTemplate_New(8, 64, kHeap);
    app_.message = String_Init(256, kHeap);
    app_.scratch = String_Init(256, kHeap);
    for (String *&label : app_.labels) label = String_Init(32, kHeap);
    PartyMenu_LoadContextMenuLabels(&app_);
    for (u8 s = 0; s < PARTY_MENU_SLOTS; s++) {
      Member(s).name = String_Init(11, kHeap);
      PartyMenu_LoadMember(&app_, s);
    }
  }
  void TearDown() override {
    gSystem.pressedKeys = 0, gSystem.repeatKeys = 0;
    if (app_.menu) Menu_Free(app_.menu, nullptr);
    if (app_.list) StringList_Free(app_.list);
    if (Window_IsInUse(&app_.contextWindow)) Window_Remove(&app_.contextWindow);
    for (PartyMenuMember &m : app_.members) String_Free(m.name);
    for (String *label : app_.labels) String_Free(label);
    FontSpecialChars_Free(app_.specialChars);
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
  u32 Held(u8 slot) { return Voskel_GetValue(Creature(slot), VOSKEL_VALUE_HELD_ITEM, nullptr); }
  void Hold(u8 slot, u32 item) { Voskel_SetValue(Creature(slot), VOSKEL_VALUE_HELD_ITEM, &item); }
  void Moves(u8 slot, std::vector<u32> moves) {
    moves.resize(4, 0);
    for (u32 m = 0; m < 4; m++) Voskel_SetValue(Creature(slot), VOSKEL_VALUE_MOVE1 + m, &moves[m]);
  }
  u16 Count(u16 item) { return Bag_GetItemQuantity(bag_, item, kHeap); }
  static std::string Text(const String *s) {
    std::string out;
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
  // The menu's frames from `state`: A pressed each frame but where a
  // question takes the next of `answers`, the printers run, until a state
  // of the member choice or the close; the messages shown on the way.
  u32 Drive(u32 state, std::vector<u32> answers = {}, u32 frames = 3000) {
    // What the step that led here printed counts too.
    std::string last = Text(app_.message);
    said_ = {last};
    for (u32 f = 0; f < frames; f++) {
      if (state == PARTY_MENU_STATE_MAIN_INPUT || state == PARTY_MENU_STATE_CHOOSE_FOR_ITEM ||
          state == PARTY_MENU_STATE_CLOSE)
        break;
      u32 keys = PAD_BUTTON_A;
      if (state == PARTY_MENU_STATE_YES_NO && !answers.empty()) keys = answers.front(), answers.erase(answers.begin());
      gSystem.pressedKeys = keys;
      state = PartyMenu_RunState(&app_, state);
      PrintFrame();
      const std::string now = Text(app_.message);
      if (now != last) said_.push_back(now), last = now;
    }
    gSystem.pressedKeys = 0;
    return state;
  }
  // The numbers of the messages shown, in order.
  std::vector<u32> Said() const {
    std::vector<u32> out;
    for (const std::string &t : said_)
      if (t.rfind("PM", 0) == 0) out.push_back((u32)std::stoul(t.substr(2, t.find_first_not_of("0123456789", 2) - 2)));
    return out;
  }
  std::vector<std::string> said_;
  Party *party_ = nullptr;
  Bag *bag_ = nullptr;
  u16 options_ = 0;
  PartyMenuArgs args_{};
  PartyMenuApplication app_{};
};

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
    app_.cursor = 1;
    Moves(1, c.moves);
    Member(1).heldItem = c.held, Member(1).isEgg = c.egg, Member(1).statusBits = c.status;
    u8 entries[PARTY_CONTEXT_MENU_MAX_ENTRIES] = {};
    const u8 n = PartyMenu_GetContextMenuEntries(&app_, entries);
    EXPECT_EQ(V(entries, entries + n), c.want) << c.what;
  }
}

TEST_F(PartyMenuActions, InTheTowersSalonEveryMemberOffersOnlyTheSummary) {
  static FieldSystem fs;
  Location here = {};
  here.mapId = BATTLE_TOWER_SALON_MAP;
  fs.location = &here;
  args_.fieldSystem = &fs;
  args_.mode = PARTY_MENU_MODE_FIELD;
  app_.cursor = 0;
  Moves(0, {kMoveCut});
  u8 entries[PARTY_CONTEXT_MENU_MAX_ENTRIES] = {};
  const u8 n = PartyMenu_GetContextMenuEntries(&app_, entries);
  EXPECT_EQ(std::vector<u8>(entries, entries + n), (std::vector<u8>{PARTY_ACTION_SUMMARY, PARTY_ACTION_QUIT}));
  here.mapId = BATTLE_TOWER_SALON_MAP + 1;
  EXPECT_EQ(PartyMenu_GetContextMenuEntries(&app_, entries), 5) << "elsewhere: Summary, Cut, Switch, Item, Quit";
  args_.fieldSystem = nullptr;
}

TEST_F(PartyMenuActions, TheOrbGoesOnlyToItsOwnSpeciesAndMailTakesThePlaceOfAnItemOnlyOnceWritten) {
  ASSERT_TRUE(Bag_TryAddItem(bag_, 112, 1, kHeap));
  app_.cursor = 0;
  args_.item = 112;
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(203)) << Text(app_.message);
  EXPECT_EQ(Held(0), 0u);
  EXPECT_EQ(Count(112), 1);

  // Its own species: kept from it on one map, and elsewhere its form
  // changes (the form change follows the message).
  static FieldSystem fs;
  Location here = {};
  fs.location = &here;
  args_.fieldSystem = &fs;
  Voskel_InitWith(Creature(2), fkit::kSpeciesForms, 20, 10, TRUE, 0x102, OTID_SET, 0x12345678);
  PartyMenu_LoadMember(&app_, 2);
  app_.cursor = 2;
  here.mapId = 466;
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(204));
  EXPECT_EQ(Held(2), 0u);
  here.mapId = 1;
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_GIVING_FORM_CHANGE);
  EXPECT_EQ(Held(2), 112u);
  EXPECT_EQ(Voskel_GetValue(Creature(2), VOSKEL_VALUE_FORM, nullptr), 1u);
  EXPECT_EQ(Count(112), 0);
  EXPECT_EQ(PartyMenu_SelectItemTake(&app_), PARTY_MENU_STATE_TAKING_FORM_CHANGE) << "taken back: the form again";
  EXPECT_EQ(Voskel_GetValue(Creature(2), VOSKEL_VALUE_FORM, nullptr), 0u);
  EXPECT_EQ(Count(112), 1);
  args_.fieldSystem = nullptr;

  app_.cursor = 0;
  ASSERT_TRUE(Bag_TryAddItem(bag_, kMail, 1, kHeap));
  Hold(0, kPlain);
  args_.item = kMail;
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_SWAP_QUESTION);
  EXPECT_EQ(PartyMenu_HandleItemSwapAnswer(&app_, TRUE), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_WRITE_MAIL);
  EXPECT_EQ(Held(0), kPlain) << "the old item stays until the mail is written";
  EXPECT_EQ(Count(112), 1);
  EXPECT_EQ(Count(kMail), 1);
  EXPECT_EQ(Count(kPlain), 0);
}

TEST_F(PartyMenuActions, MailFromTheMailboxGoesOnlyToAMemberHoldingNothing) {
  args_.mode = PARTY_MENU_MODE_RECEIVE_MAIL;
  app_.cursor = 1;
  Hold(1, kPlain);
  EXPECT_EQ(PartyMenu_GiveMail(&app_), PARTY_MENU_STATE_WAIT_THEN_CLOSE);
  EXPECT_TRUE(Says(128));
  EXPECT_EQ(app_.cursor, PARTY_MENU_POS_BACK) << "the caller sees no choice";
  app_.cursor = 2;
  EXPECT_EQ(PartyMenu_GiveMail(&app_), PARTY_MENU_STATE_WAIT_THEN_CLOSE);
  EXPECT_TRUE(Says(127));
  EXPECT_EQ(app_.cursor, 2);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_DONE);
}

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
  Hold(1, kMail);
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_AFTER_GIVING) << "mail refuses an item";
  EXPECT_TRUE(Says(77));
  EXPECT_EQ(Held(1), kMail);
  EXPECT_EQ(Count(kPlain), 1);

  app_.cursor = 2;
  args_.item = kMail;
  EXPECT_EQ(ProcessItemApplication(&app_), PARTY_MENU_STATE_CLOSE) << "mail is written first";
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_WRITE_MAIL);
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
  EXPECT_EQ(PartyMenu_HandleItemSwapAnswer(&app_, TRUE), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(84));
  EXPECT_EQ(Held(0), kPlain);
  EXPECT_EQ(Count(kPlain), 0);
  EXPECT_EQ(Count(kOther), 1);

  // The bag cannot take one more of the held item.
  ASSERT_TRUE(Bag_TryAddItem(bag_, kOther, 998, kHeap));
  ASSERT_TRUE(Bag_TryAddItem(bag_, kPlain, 1, kHeap));
  Hold(1, kOther);
  app_.cursor = 1;
  EXPECT_EQ(PartyMenu_HandleItemSwapAnswer(&app_, TRUE), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(83));
  EXPECT_EQ(Held(1), kOther);
  EXPECT_EQ(Count(kPlain), 1);
  EXPECT_EQ(Count(kOther), 999);
}

TEST_F(PartyMenuActions, NoToTheSwapStaysInTheMenusOwnGivingAndElseGoesBackToTheBag) {
  args_.mode = PARTY_MENU_MODE_GIVE_FROM_BAG;
  EXPECT_EQ(PartyMenu_HandleItemSwapAnswer(&app_, FALSE), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_BACK_TO_BAG);
  args_.exitCode = 0;
  args_.mode = PARTY_MENU_MODE_GIVE_ITEM;
  EXPECT_EQ(PartyMenu_EndItemGiving(&app_), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_EQ(args_.mode, PARTY_MENU_MODE_FIELD);
  EXPECT_EQ(args_.exitCode, 0);
}

TEST_F(PartyMenuActions, TakingAnItemNeedsOneAndRoomInTheBag) {
  app_.cursor = 0;
  EXPECT_EQ(PartyMenu_SelectItemTake(&app_), PARTY_MENU_STATE_AFTER_TAKING);
  EXPECT_TRUE(Says(81));
  Hold(0, kPlain);
  ASSERT_TRUE(Bag_TryAddItem(bag_, kPlain, 999, kHeap));
  EXPECT_EQ(PartyMenu_SelectItemTake(&app_), PARTY_MENU_STATE_AFTER_TAKING);
  EXPECT_TRUE(Says(83));
  EXPECT_EQ(Held(0), kPlain) << "a full bag changes nothing";
  EXPECT_EQ(Count(kPlain), 999);
  Hold(0, kOther);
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
  Hold(0, kPlain);
  EXPECT_EQ(PartyMenu_AttachWrittenMail(&app_), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_TRUE(Says(84));
  EXPECT_EQ(Held(0), kMail);
  EXPECT_EQ(Count(kPlain), 1);
  EXPECT_EQ(Count(kMail), 0);
  EXPECT_EQ(args_.mode, PARTY_MENU_MODE_GIVE_ITEM);
}

TEST_F(PartyMenuActions, TheContextMenuOpensWithItsPromptAndBClosesItBackToTheChoice) {
  args_.mode = PARTY_MENU_MODE_FIELD;
  app_.cursor = 0;
  Moves(0, {kMoveTackle});
  PartyMenu_LoadMember(&app_, 0);
  EXPECT_EQ(PartyMenu_OpenContextMenu(&app_), PARTY_MENU_STATE_CONTEXT_MENU);
  EXPECT_TRUE(Says(37));
  ASSERT_NE(app_.menu, nullptr);
  ASSERT_TRUE(Window_IsInUse(&app_.contextWindow));
  EXPECT_EQ(app_.contextWindow.yPos, 23 - 2 * 4) << "Summary, Switch, Item, Quit";
  EXPECT_EQ(app_.contextWindow.height, 8);
  gSystem.pressedKeys = PAD_BUTTON_B;
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_CONTEXT_MENU), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_TRUE(Says(29));
  EXPECT_EQ(app_.menu, nullptr);
  EXPECT_FALSE(Window_IsInUse(&app_.contextWindow));
}

TEST_F(PartyMenuActions, TheItemSubmenusTakePutsTheHeldItemInTheBag) {
  args_.mode = PARTY_MENU_MODE_FIELD;
  app_.cursor = 0;
  Moves(0, {kMoveTackle});
  Hold(0, kPlain);
  PartyMenu_LoadMember(&app_, 0);
  PartyMenu_OpenContextMenu(&app_);
  const u32 keys[] = {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A};  // Summary, Switch, Item
  u32 state = PARTY_MENU_STATE_CONTEXT_MENU;
  for (u32 k : keys) {
    gSystem.pressedKeys = k;
    state = PartyMenu_RunState(&app_, state);
  }
  ASSERT_EQ(state, PARTY_MENU_STATE_SUBMENU);
  EXPECT_TRUE(Says(38));
  for (u32 k : {(u32)PAD_KEY_DOWN, (u32)PAD_BUTTON_A}) {  // Give, Take
    gSystem.pressedKeys = k;
    state = PartyMenu_RunState(&app_, state);
  }
  EXPECT_EQ(state, PARTY_MENU_STATE_AFTER_TAKING);
  EXPECT_TRUE(Says(82));
  EXPECT_EQ(Held(0), 0u);
  EXPECT_EQ(Count(kPlain), 1);
  EXPECT_EQ(Drive(state), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_TRUE(Says(29));
}

TEST_F(PartyMenuActions, SummaryAndGiveCloseWithTheirExitCodes) {
  const struct {
    u8 entry, exitCode;
  } cases[] = {{PARTY_ACTION_SUMMARY, PARTY_MENU_EXIT_SUMMARY},
               {PARTY_ACTION_ITEM_GIVE, PARTY_MENU_EXIT_CHOOSE_ITEM_TO_GIVE},
               {PARTY_ACTION_MAIL_READ, PARTY_MENU_EXIT_READ_MAIL},
               {PARTY_ACTION_CONTEST_ENTER, PARTY_MENU_EXIT_DONE}};
  app_.cursor = 1;
  for (const auto &c : cases) {
    args_.exitCode = 0xEE;
    EXPECT_EQ(PartyMenu_RunAction(&app_, c.entry), PARTY_MENU_STATE_CLOSE) << (int)c.entry;
    EXPECT_EQ(args_.exitCode, c.exitCode) << (int)c.entry;
  }
}

TEST_F(PartyMenuActions, AFieldMoveWithoutTheCallersContextIsRefusedAndWaits) {
  app_.cursor = 0;
  args_.fieldMoveContext = nullptr;
  EXPECT_EQ(PartyMenu_RunAction(&app_, GetFieldMoveIndex(kMoveCut)), PARTY_MENU_STATE_WAIT_THEN_INPUT);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_DONE);
  EXPECT_TRUE(Says(104));
  EXPECT_EQ(Drive(PARTY_MENU_STATE_WAIT_THEN_INPUT), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_TRUE(Says(29));
}

TEST_F(PartyMenuActions, TheHPTransferMovesAFifthOfTheUsersMaximumOrWhatTheTargetLacks) {
  const struct {
    const char *what;
    u16 userHP, userMax, targetHP, targetMax;
    u16 wantUser, wantTarget;
  } cases[] = {
      {"a fifth of 23 is 4", 23, 23, 10, 40, 19, 14},
      {"the target lacks only 2", 23, 23, 38, 40, 21, 40},
  };
  for (const auto &c : cases) {
    for (u8 s : {0, 1}) {
      const u32 hp = s ? c.targetHP : c.userHP;
      Voskel_SetValue(Creature(s), VOSKEL_VALUE_CURRENT_HP, &hp);
      PartyMenu_LoadMember(&app_, s);
      Member(s).maxHP = s ? c.targetMax : c.userMax;
    }
    app_.cursor = 0, app_.flags = 0;
    ASSERT_EQ(PartyMenu_StartFieldMoveHPTransfer(&app_, 13), PARTY_MENU_STATE_HP_TRANSFER) << c.what;
    EXPECT_TRUE(Says(36));
    EXPECT_EQ(app_.flags, PARTY_MENU_FLAG_FIRST_CHOSEN | 0);
    app_.cursor = 1;  // the target
    EXPECT_EQ(Drive(PARTY_MENU_STATE_HP_TRANSFER), PARTY_MENU_STATE_MAIN_INPUT) << c.what;
    EXPECT_EQ(Said(), (std::vector<u32>{36, 64, 29})) << c.what;
    EXPECT_EQ(Voskel_GetValue(Creature(0), VOSKEL_VALUE_CURRENT_HP, nullptr), c.wantUser) << c.what;
    EXPECT_EQ(Member(1).curHP, c.wantTarget) << c.what;
    EXPECT_EQ(app_.flags, 0) << c.what;
  }
}

TEST_F(PartyMenuActions, TheHPTransferRefusesAWeakUserAndATargetThatCannotTakeHP) {
  u32 hp = 4;
  Voskel_SetValue(Creature(0), VOSKEL_VALUE_CURRENT_HP, &hp);
  PartyMenu_LoadMember(&app_, 0);
  Member(0).maxHP = 23;
  app_.cursor = 0;
  EXPECT_EQ(PartyMenu_StartFieldMoveHPTransfer(&app_, 14), PARTY_MENU_STATE_WAIT_THEN_INPUT) << "4 of 23 is too little";
  EXPECT_TRUE(Says(138));
  hp = 23;
  Voskel_SetValue(Creature(0), VOSKEL_VALUE_CURRENT_HP, &hp);
  PartyMenu_LoadMember(&app_, 0);
  Member(0).maxHP = 23;
  ASSERT_EQ(PartyMenu_StartFieldMoveHPTransfer(&app_, 14), PARTY_MENU_STATE_HP_TRANSFER);
  app_.cursor = 2;
  Member(2).curHP = Member(2).maxHP;  // full
  gSystem.pressedKeys = PAD_BUTTON_A;
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_HP_TRANSFER), PARTY_MENU_STATE_HP_TRANSFER);
  EXPECT_TRUE(Says(131));
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_HP_TRANSFER), PARTY_MENU_STATE_HP_TRANSFER);
  EXPECT_TRUE(Says(36)) << "asked again";
  Member(2).isEgg = 1;
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_HP_TRANSFER), PARTY_MENU_STATE_HP_TRANSFER);
  EXPECT_TRUE(Says(36)) << "an egg is only refused with a sound";
  gSystem.pressedKeys = PAD_BUTTON_B;
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_HP_TRANSFER), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_EQ(Voskel_GetValue(Creature(0), VOSKEL_VALUE_CURRENT_HP, nullptr), 23u);
}

TEST_F(PartyMenuActions, MailIsTakenToTheStorageOrToTheBagWhenAskedAgain) {
  Mailbox *box = (Mailbox *)Heap_Alloc(kHeap, Mailbox_SaveSize());
  Mailbox_Init(box);
  args_.mailbox = box;
  app_.cursor = 0;
  Mail written;
  Mail_Reset(&written);
  Mail_SetMailType(&written, 0);
  Voskel_SetValue(Creature(0), VOSKEL_VALUE_MAIL, &written);
  Hold(0, kMail);
  EXPECT_EQ(Drive(PartyMenu_SelectMailTake(&app_)), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_EQ(Said(), (std::vector<u32>{43, 46, 29}));
  EXPECT_EQ(Held(0), 0u);
  EXPECT_EQ(Mailbox_CountMail(box, MAILBOX_LOCATION_PC), 1u);
  Voskel_GetValue(Creature(0), VOSKEL_VALUE_MAIL, &written);
  EXPECT_FALSE(Mail_IsValid(&written)) << "the creature keeps no copy";

  Hold(0, kMail);
  EXPECT_EQ(Drive(PartyMenu_SelectMailTake(&app_), {PAD_BUTTON_B}), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_EQ(Said(), (std::vector<u32>{43, 47, 51, 29})) << "no, then yes: into the bag";
  EXPECT_EQ(Held(0), 0u);
  EXPECT_EQ(Count(kMail), 1);

  Hold(0, kMail);
  EXPECT_EQ(Drive(PartyMenu_SelectMailTake(&app_), {PAD_BUTTON_B, PAD_BUTTON_B}), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_EQ(Said(), (std::vector<u32>{43, 47, 29})) << "no twice keeps it";
  EXPECT_EQ(Held(0), kMail);
  Heap_Free(box);
}

TEST_F(PartyMenuActions, ASealIsSetOnceAndAskedAboutBeforeTheDayCareTakesTheMember) {
  app_.cursor = 0;
  EXPECT_EQ(PartyMenu_SetBallCapsule(&app_), PARTY_MENU_STATE_WAIT_THEN_CLOSE);
  EXPECT_TRUE(Says(129));
  EXPECT_EQ(PartyMenu_SelectBallSeal(&app_, TRUE), PARTY_MENU_STATE_CLOSE) << "no seal: no question";
  const u32 seal = 3;
  Voskel_SetValue(Creature(0), VOSKEL_VALUE_BALL_CAPSULE_ID, &seal);
  EXPECT_EQ(PartyMenu_SetBallCapsule(&app_), PARTY_MENU_STATE_WAIT_THEN_CLOSE);
  EXPECT_TRUE(Says(130));
  EXPECT_EQ(app_.cursor, PARTY_MENU_POS_BACK);
  app_.cursor = 0;
  EXPECT_EQ(Drive(PartyMenu_SelectBallSeal(&app_, TRUE), {PAD_BUTTON_B}), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_EQ(Voskel_GetValue(Creature(0), VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr), seal);
  EXPECT_EQ(Drive(PartyMenu_SelectBallSeal(&app_, TRUE)), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(Voskel_GetValue(Creature(0), VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr), 0u);
}

// The member choice's keys: A and B by mode and by what may be cancelled.
TEST_F(PartyMenuActions, TheMemberChoiceEndsOrActsByModeAndTheNoCancelFlagKeepsItOpen) {
  const struct {
    const char *what;
    u8 mode, cursor, flags;
    u8 egg;
    u32 key, state;
    u8 wantState, wantCursor;
    s32 wantExit;
  } cases[] = {
      {"any member chosen", PARTY_MENU_MODE_CHOOSE_ANY, 2, 0, 0, PAD_BUTTON_A, PARTY_MENU_STATE_MAIN_INPUT,
       PARTY_MENU_STATE_CLOSE, 2, PARTY_MENU_EXIT_DONE},
      {"B cancels", PARTY_MENU_MODE_CHOOSE_ANY, 2, 0, 0, PAD_BUTTON_B, PARTY_MENU_STATE_MAIN_INPUT,
       PARTY_MENU_STATE_CLOSE, PARTY_MENU_POS_BACK, PARTY_MENU_EXIT_DONE},
      {"B with no cancel", PARTY_MENU_MODE_CHOOSE_ANY, 2, PARTY_MENU_FLAG_NO_CANCEL, 0, PAD_BUTTON_B,
       PARTY_MENU_STATE_MAIN_INPUT, PARTY_MENU_STATE_MAIN_INPUT, 2, -1},
      {"back with no cancel", PARTY_MENU_MODE_CHOOSE_ANY, PARTY_MENU_POS_BACK, PARTY_MENU_FLAG_NO_CANCEL, 0,
       PAD_BUTTON_A, PARTY_MENU_STATE_MAIN_INPUT, PARTY_MENU_STATE_MAIN_INPUT, PARTY_MENU_POS_BACK, -1},
      {"back", PARTY_MENU_MODE_FIELD, PARTY_MENU_POS_BACK, 0, 0, PAD_BUTTON_A, PARTY_MENU_STATE_MAIN_INPUT,
       PARTY_MENU_STATE_CLOSE, PARTY_MENU_POS_BACK, PARTY_MENU_EXIT_DONE},
      {"an egg refused", PARTY_MENU_MODE_NO_EGGS, 2, 0, 1, PAD_BUTTON_A, PARTY_MENU_STATE_MAIN_INPUT,
       PARTY_MENU_STATE_MAIN_INPUT, 2, -1},
      {"the field's context menu", PARTY_MENU_MODE_FIELD, 2, 0, 0, PAD_BUTTON_A, PARTY_MENU_STATE_MAIN_INPUT,
       PARTY_MENU_STATE_CONTEXT_MENU, 2, -1},
      {"an egg for an item", PARTY_MENU_MODE_USE_ITEM, 2, 0, 1, PAD_BUTTON_A, PARTY_MENU_STATE_CHOOSE_FOR_ITEM,
       PARTY_MENU_STATE_CHOOSE_FOR_ITEM, 2, -1},
      {"B in the item's choice", PARTY_MENU_MODE_USE_ITEM, 2, 0, 0, PAD_BUTTON_B, PARTY_MENU_STATE_CHOOSE_FOR_ITEM,
       PARTY_MENU_STATE_CLOSE, PARTY_MENU_POS_BACK, PARTY_MENU_EXIT_DONE},
      {"B in the machine's choice, no cancel", PARTY_MENU_MODE_TEACH_MACHINE, 2, PARTY_MENU_FLAG_NO_CANCEL, 0,
       PAD_BUTTON_B, PARTY_MENU_STATE_CHOOSE_TO_TEACH, PARTY_MENU_STATE_CHOOSE_TO_TEACH, 2, -1},
  };
  for (const auto &c : cases) {
    args_.mode = c.mode, args_.exitCode = 0xEE;
    app_.cursorTable = PartyMenu_CursorTable(c.mode, 0);
    app_.cursor = c.cursor, app_.flags = c.flags;
    Member(2).isEgg = c.egg;
    gSystem.pressedKeys = c.key;
    EXPECT_EQ(PartyMenu_RunState(&app_, c.state), c.wantState) << c.what;
    EXPECT_EQ(app_.cursor, c.wantCursor) << c.what;
    EXPECT_EQ(args_.exitCode, c.wantExit < 0 ? 0xEE : c.wantExit) << c.what;
    if (app_.menu) Menu_Free(app_.menu, nullptr), app_.menu = nullptr;
    if (app_.list) StringList_Free(app_.list), app_.list = nullptr;
    if (Window_IsInUse(&app_.contextWindow)) Window_Remove(&app_.contextWindow);
  }
}

TEST_F(PartyMenuActions, TheDirectionPadMovesTheCursorAndAMemberChosenForAGiftGetsIt) {
  ASSERT_TRUE(Bag_TryAddItem(bag_, kPlain, 1, kHeap));
  args_.mode = PARTY_MENU_MODE_GIVE_FROM_BAG, args_.item = kPlain;
  app_.cursorTable = PartyMenu_CursorTable(args_.mode, 0);
  app_.cursor = 0;
  gSystem.repeatKeys = PAD_KEY_RIGHT;
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_CHOOSE_FOR_GIFT), PARTY_MENU_STATE_CHOOSE_FOR_GIFT);
  gSystem.repeatKeys = 0;
  EXPECT_EQ(app_.cursor, 1);
  EXPECT_EQ(app_.lastPanel, 0);
  gSystem.pressedKeys = PAD_BUTTON_A;
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_CHOOSE_FOR_GIFT), PARTY_MENU_STATE_AFTER_GIVING);
  EXPECT_EQ(Held(1), kPlain);
  EXPECT_EQ(Drive(PARTY_MENU_STATE_AFTER_GIVING), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_BACK_TO_BAG);
}

TEST_F(PartyMenuActions, ASwitchChoosesTheSecondMemberSlidesThePanelsAndSwapsTheParty) {
  args_.mode = PARTY_MENU_MODE_FIELD;
  app_.cursorTable = PartyMenu_CursorTable(args_.mode, 0);
  app_.cursor = 0;
  const u32 first = Voskel_GetValue(Creature(0), VOSKEL_VALUE_SPECIES, nullptr);
  const u32 second = Voskel_GetValue(Creature(1), VOSKEL_VALUE_SPECIES, nullptr);
  EXPECT_EQ(PartyMenu_RunAction(&app_, PARTY_ACTION_SWITCH), PARTY_MENU_STATE_CHOOSE_SWITCH);
  EXPECT_TRUE(Says(30));
  EXPECT_EQ(app_.flags, PARTY_MENU_FLAG_FIRST_CHOSEN | 0);
  gSystem.pressedKeys = PAD_BUTTON_A;  // on the first slot itself: cancelled
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_CHOOSE_SWITCH), PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_TRUE(Says(29));
  EXPECT_EQ(app_.flags, 0);

  PartyMenu_RunAction(&app_, PARTY_ACTION_SWITCH);
  gSystem.pressedKeys = 0, gSystem.repeatKeys = PAD_KEY_RIGHT;
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_CHOOSE_SWITCH), PARTY_MENU_STATE_CHOOSE_SWITCH);
  gSystem.repeatKeys = 0, gSystem.pressedKeys = PAD_BUTTON_A;
  u32 state = PartyMenu_RunState(&app_, PARTY_MENU_STATE_CHOOSE_SWITCH);
  ASSERT_EQ(state, PARTY_MENU_STATE_SWITCHING);
  gSystem.pressedKeys = 0;
  u32 frames = 0;
  std::vector<u8> shifts;
  for (; frames < 100 && state == PARTY_MENU_STATE_SWITCHING; frames++) {
    state = PartyMenu_RunState(&app_, state);
    shifts.push_back(app_.switchFrame);
  }
  EXPECT_EQ(state, PARTY_MENU_STATE_MAIN_INPUT);
  EXPECT_EQ(*std::max_element(shifts.begin(), shifts.end()), PARTY_PANEL_WIDTH) << "16 frames out";
  EXPECT_EQ(frames, 1 + 16 + 1 + 16 + 1) << "the sound, out, the exchange, back, the swap";
  EXPECT_EQ(Voskel_GetValue(Creature(0), VOSKEL_VALUE_SPECIES, nullptr), second);
  EXPECT_EQ(Voskel_GetValue(Creature(1), VOSKEL_VALUE_SPECIES, nullptr), first);
  EXPECT_EQ(Member(0).species, second);
  EXPECT_EQ(Member(1).species, first);
  EXPECT_EQ(app_.flags, 0);
  EXPECT_EQ(app_.switchActive, 0);
}

TEST(PartyMenuHPTransfer, AFifthOfTheMaximumAndMoreThanThatLeft) {
  const struct {
    u16 cur, max, want;
  } cases[] = {{23, 23, 4}, {5, 23, 4}, {4, 23, 0}, {0, 3, 0}, {1, 4, 0}, {200, 200, 40}};
  for (const auto &c : cases) EXPECT_EQ(PartyMenu_HPTransferAmount(c.cur, c.max), c.want) << c.cur << "/" << c.max;
}

// Items 300 and the next with the party use flag and the given fields.
class PartyMenuItems : public PartyMenuActions {
 protected:
  void Items(const std::vector<std::vector<std::pair<u32, s32>>> &fields, u8 partyUse = 1, u16 first = kFirst) {
    std::vector<romfix::Bytes> items(fkit::kItems);
    for (u32 i = 0; i < fkit::kItems; i++) {
      romfix::FItem it;
      it.packed = (uint16_t)(fkit::KitItemPocket(i) << 7);
      if (i >= first && i - first < fields.size()) {
        it.partyUse = partyUse;
        for (const auto &[field, value] : fields[i - first]) romfix::FItemSetParam(&it, field, value);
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
  auto with = [](std::vector<std::pair<u32, s32>> v, std::pair<u32, s32> more) {
    v.push_back(more);
    return v;
  };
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
    args_.item = c.item, args_.move = (u16)(200 + c.item - 328);
    Moves(0, c.moves);
    EXPECT_EQ(PartyMenu_TeachMove_Check(&app_, zuz), c.want) << c.what;
  }
}

TEST_F(PartyMenuActions, ATaughtMoveHasFullPPAndAHiddenMachineIsKept) {
  Voskel *zuz = Creature(0);
  const u32 ppUps = 3, low = 50;
  ASSERT_TRUE(Bag_TryAddItem(bag_, 328, 1, kHeap));
  ASSERT_TRUE(Bag_TryAddItem(bag_, 423, 1, kHeap));
  const struct {
    u16 item, move;
    u16 bagAfter;
    bool friendship;
  } cases[] = {{328, 200, 0, true}, {423, 295, 1, true}, {0, kMoveCut, 0, false}};
  for (const auto &c : cases) {
    Moves(0, {kMoveTackle, kMoveSurf});
    Voskel_SetValue(zuz, VOSKEL_VALUE_PP_UPS2, &ppUps);
    Voskel_SetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, &low);
    args_.item = c.item, args_.move = c.move;
    TeachMove(&app_, zuz, 1);
    EXPECT_EQ(Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE2, nullptr), c.move);
    EXPECT_EQ(Voskel_GetValue(zuz, VOSKEL_VALUE_PP_UPS2, nullptr), 0u);
    EXPECT_EQ(Voskel_GetValue(zuz, VOSKEL_VALUE_PP2, nullptr), fkit::KitMovePP(c.move)) << c.move;
    if (c.item) {
      EXPECT_EQ(Count(c.item), c.bagAfter) << c.item;
    }
    EXPECT_EQ(Voskel_GetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, nullptr) > low, c.friendship) << c.item;
  }
}

// The kit's first species at level 20 in slot 0 with two moves: it learns
// moves 201 and 202 at level 21, and evolves from level 16.
TEST_F(PartyMenuItems, ALevelUpShowsTheStatsLearnsBothMovesOfItsLevelThenAsksAboutEvolving) {
  std::vector<romfix::Bytes> learnsets(fkit::kSpeciesMembers, romfix::FLearnsetMember({}));
  learnsets[fkit::kSpeciesMixed] = romfix::FLearnsetMember({{21, 201}, {21, 202}});
  std::filesystem::create_directories(std::filesystem::path(PathOf(33)).parent_path());
  ASSERT_TRUE(romfix::WriteFile(PathOf(33), romfix::Varc(learnsets)));
  Items({{{25, 1}}});
  ASSERT_TRUE(Bag_TryAddItem(bag_, kFirst, 2, kHeap));
  Moves(0, {kMoveTackle, kMoveSurf});
  PartyMenu_LoadMember(&app_, 0);
  app_.cursor = 0, args_.item = kFirst;
  EXPECT_EQ(ApplyItemEffectOnVoskel(&app_), PARTY_MENU_STATE_ITEM_USE);
  EXPECT_EQ(app_.itemUseCallback, PartyMenuCB_UseItem_RareCandy);
  EXPECT_EQ(Count(kFirst), 1);
  EXPECT_EQ(Drive(PARTY_MENU_STATE_ITEM_USE), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(Said(), (std::vector<u32>{193, 194}));
  EXPECT_EQ(Voskel_GetValue(Creature(0), VOSKEL_VALUE_LEVEL, nullptr), 21u);
  EXPECT_EQ(Member(0).level, 21);
  for (u32 s = 0; s < 4; s++)
    EXPECT_EQ(Voskel_GetValue(Creature(0), VOSKEL_VALUE_MOVE1 + s, nullptr),
              (std::vector<u32>{kMoveTackle, kMoveSurf, 201, 202})[s]);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_LEVEL_UP_EVOLUTION);
  EXPECT_EQ(args_.evolutionSpecies, 2);
  EXPECT_FALSE(Window_IsInUse(&app_.contextWindow)) << "the stat box is gone";
}

TEST_F(PartyMenuItems, AFullMoveListAsksToForgetAndNoAtStopTryingAsksAgain) {
  Moves(0, {kMoveTackle, kMoveSurf, kMoveCut, kMoveFly});
  ASSERT_TRUE(Bag_TryAddItem(bag_, 328, 1, kHeap));
  app_.cursor = 0, args_.item = 328, args_.move = 200;
  EXPECT_EQ(Drive(PartyMenuCB_TeachMove(&app_), {PAD_BUTTON_B, PAD_BUTTON_B, PAD_BUTTON_A}), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(Said(), (std::vector<u32>{52, 55, 52, 59}));
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_MACHINE_MOVE_TO_FORGET);
  EXPECT_EQ(Count(328), 1) << "nothing taught yet";

  // Back from the summary screen with slot 2 chosen.
  args_.exitCode = 0xEE, args_.moveSlot = 2;
  EXPECT_EQ(Drive(PartyMenuCB_TeachMove_Exit(&app_)), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(Said(), (std::vector<u32>{60, 61}));
  EXPECT_EQ(Voskel_GetValue(Creature(0), VOSKEL_VALUE_MOVE3, nullptr), 200u);
  EXPECT_EQ(Count(328), 0);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_DONE);

  // None chosen: stop trying.
  args_.moveSlot = 4, args_.move = 201;
  EXPECT_EQ(Drive(PartyMenuCB_TeachMove_Exit(&app_)), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(Said(), (std::vector<u32>{55, 58}));
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_DONE);
}

TEST_F(PartyMenuItems, ATaughtMachineNamesWhatHappenedAndAnEggIsRefused) {
  const struct {
    const char *what;
    u16 item;
    std::vector<u32> moves;
    u8 egg;
    u32 message;
  } cases[] = {{"learned", 328, {kMoveTackle}, 0, 61},
               {"known", 328, {200}, 0, 63},
               {"unable", 329, {kMoveTackle}, 0, 62},
               {"an egg", 328, {kMoveTackle}, 1, 105}};
  for (const auto &c : cases) {
    Moves(0, c.moves);
    PartyMenu_LoadMember(&app_, 0);
    Member(0).isEgg = c.egg;
    app_.cursor = 0, args_.item = c.item, args_.move = (u16)(200 + c.item - 328), args_.exitCode = 0xEE;
    EXPECT_EQ(Drive(PartyMenuCB_TeachMove(&app_)), PARTY_MENU_STATE_CLOSE) << c.what;
    EXPECT_EQ(Said(), (std::vector<u32>{c.message})) << c.what;
    EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_DONE) << c.what;
  }
}

TEST_F(PartyMenuItems, AReviveAllItemRevivesEachFaintedMemberInTurnAndIsUsedOnce) {
  Items({{{24, 1}, {38, 1}, {54, 255}}});
  ASSERT_TRUE(Bag_TryAddItem(bag_, kFirst, 2, kHeap));
  args_.item = kFirst;
  app_.cursor = 0, app_.sacredAshStep = 0;
  EXPECT_EQ(Drive(PartyMenuCB_HandleSacredAsh(&app_)), PARTY_MENU_STATE_CLOSE) << "none fainted";
  EXPECT_EQ(Said(), (std::vector<u32>{105}));
  EXPECT_EQ(Count(kFirst), 2) << "nothing used";
  EXPECT_EQ(app_.cursor, PARTY_MENU_POS_BACK);

  const u32 zero = 0;
  for (u8 s = 0; s < 3; s++) {
    Voskel_SetValue(Creature(s), VOSKEL_VALUE_CURRENT_HP, &zero);
    PartyMenu_LoadMember(&app_, s);
  }
  app_.cursor = 1, app_.sacredAshStep = 0;
  u32 state = PARTY_MENU_STATE_REVIVE_ALL;
  std::vector<u8> revivedAt;
  for (u32 f = 0; f < 3000 && state == PARTY_MENU_STATE_REVIVE_ALL; f++) {
    gSystem.pressedKeys = PAD_BUTTON_A;
    const u8 step = app_.sacredAshStep;
    state = PartyMenu_RunState(&app_, state);
    if (step != 2 && app_.sacredAshStep == 2) revivedAt.push_back(app_.cursor);
    PrintFrame();
  }
  EXPECT_EQ(state, PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(revivedAt, (std::vector<u8>{0, 1, 2}));
  for (u8 s = 0; s < 3; s++) {
    const u32 hp = Voskel_GetValue(Creature(s), VOSKEL_VALUE_CURRENT_HP, nullptr);
    EXPECT_GT(hp, 0u) << (int)s;
    EXPECT_EQ(Member(s).curHP, hp) << "counted up to it " << (int)s;
  }
  EXPECT_EQ(Count(kFirst), 1) << "one item for all three";
  EXPECT_EQ(app_.cursor, PARTY_MENU_POS_BACK);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_DONE);
}

TEST_F(PartyMenuItems, RestoredHPIsCountedUpThenNamedAndANoEffectItemWaitsToClose) {
  Items({{{38, 1}, {54, 20}}});
  ASSERT_TRUE(Bag_TryAddItem(bag_, kFirst, 2, kHeap));
  const u32 low = 10;
  Voskel_SetValue(Creature(0), VOSKEL_VALUE_CURRENT_HP, &low);
  PartyMenu_LoadMember(&app_, 0);
  app_.cursor = 0, args_.item = kFirst;
  ASSERT_EQ(ApplyItemEffectOnVoskel(&app_), PARTY_MENU_STATE_ITEM_USE);
  EXPECT_EQ(app_.itemUseCallback, PartyMenuCB_UseItem_RestoreHP);
  std::vector<u16> shown;
  u32 state = PARTY_MENU_STATE_ITEM_USE;
  for (u32 f = 0; f < 100 && app_.itemUseCallback != PartyMenuCB_PrintThenWaitABPress; f++) {
    state = PartyMenu_RunState(&app_, state);
    shown.push_back(Member(0).curHP);
  }
  const u32 hp = Voskel_GetValue(Creature(0), VOSKEL_VALUE_CURRENT_HP, nullptr);
  EXPECT_EQ(hp, std::min<u32>(30, Member(0).maxHP));
  EXPECT_EQ(shown.back(), hp);
  EXPECT_EQ(shown.size(), hp - low + 1) << "one HP a frame";
  EXPECT_TRUE(Says(64));
  EXPECT_EQ(Count(kFirst), 1);
  EXPECT_EQ(Drive(state), PARTY_MENU_STATE_CLOSE);

  // Full HP now: the same item does nothing and stays.
  const u32 full = Member(0).maxHP;
  Voskel_SetValue(Creature(0), VOSKEL_VALUE_CURRENT_HP, &full);
  PartyMenu_LoadMember(&app_, 0);
  app_.cursor = 0;
  EXPECT_EQ(ApplyItemEffectOnVoskel(&app_), PARTY_MENU_STATE_ITEM_USE);
  EXPECT_TRUE(Says(105));
  EXPECT_EQ(app_.cursor, PARTY_MENU_POS_BACK);
  EXPECT_EQ(Count(kFirst), 1);
  EXPECT_EQ(Drive(PARTY_MENU_STATE_ITEM_USE), PARTY_MENU_STATE_CLOSE);
}

TEST_F(PartyMenuItems, AnEvolutionItemIsUsedAndTheMenuEndsWithTheSpeciesItEvolvesInto) {
  Items({{{26, 1}}}, 1, fkit::kEvolveItem);
  ASSERT_TRUE(Bag_TryAddItem(bag_, fkit::kEvolveItem, 1, kHeap));
  app_.cursor = 0, args_.item = fkit::kEvolveItem;
  EXPECT_EQ(ApplyItemEffectOnVoskel(&app_), PARTY_MENU_STATE_CLOSE);
  EXPECT_EQ(args_.exitCode, PARTY_MENU_EXIT_ITEM_EVOLUTION);
  EXPECT_EQ(args_.evolutionSpecies, fkit::kSpeciesEvolvedByItem);
  EXPECT_EQ(Count(fkit::kEvolveItem), 0);
}

TEST_F(PartyMenuItems, APPItemAsksForTheMoveAndBGoesBackToTheMemberChoice) {
  Items({{{34, 1}}, {{36, 1}, {55, 10}}});
  ASSERT_TRUE(Bag_TryAddItem(bag_, kFirst + 1, 1, kHeap));
  Moves(0, {kMoveTackle, kMoveSurf});
  app_.cursor = 0, args_.item = kFirst;
  EXPECT_EQ(ApplyItemEffectOnVoskel(&app_), PARTY_MENU_STATE_MOVE_CHOICE);
  EXPECT_TRUE(Says(41));
  ASSERT_NE(app_.menu, nullptr);
  EXPECT_FALSE(app_.menu->menuTemplate.loopAround) << "two moves: no wrap";
  gSystem.pressedKeys = PAD_BUTTON_B;
  EXPECT_EQ(PartyMenu_RunState(&app_, PARTY_MENU_STATE_MOVE_CHOICE), PARTY_MENU_STATE_CHOOSE_FOR_ITEM);
  EXPECT_TRUE(Says(32));
  EXPECT_EQ(app_.menu, nullptr);

  // The second item restores one move's PP: the second move, spent.
  const u32 spent = 0;
  Voskel_SetValue(Creature(0), VOSKEL_VALUE_PP2, &spent);
  args_.item = kFirst + 1;
  EXPECT_EQ(ApplyItemEffectOnVoskel(&app_), PARTY_MENU_STATE_MOVE_CHOICE);
  EXPECT_TRUE(Says(40));
  u32 state = PARTY_MENU_STATE_MOVE_CHOICE;
  for (u32 k : {(u32)PAD_KEY_DOWN, (u32)PAD_KEY_DOWN, (u32)PAD_BUTTON_A}) {
    gSystem.pressedKeys = k;
    state = PartyMenu_RunState(&app_, state);
  }
  EXPECT_EQ(state, PARTY_MENU_STATE_MESSAGE_WAIT) << "the empty third entry is passed over";
  EXPECT_TRUE(Says(69)) << "a PP item that is not for every move";
  EXPECT_GT(Voskel_GetValue(Creature(0), VOSKEL_VALUE_PP2, nullptr), 0u);
  EXPECT_EQ(Count(kFirst + 1), 0);
  EXPECT_EQ(Drive(state), PARTY_MENU_STATE_CLOSE);
}

}  // namespace f_party_menu_actions_test
