// The union room's message layer on the kit's field: the word set's
// partner, language and met languages; the battle rule menu's pages driven
// by keys; the yes/no answers; the origin and player-count answers; and the
// battle rules: regulations by code, party and battle box checks, and the
// rules window sharing the info window's slot.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hid_frames.h"
#include "kit_net.h"
#include "printer_field_fixture.h"
#include "m2/battle_box.h"
#include "m2/bmp_menu_list.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_menu.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/qms_data.h"
#include "m2/regulation.h"
#include "m2/save_data.h"
#include "m2/strbuf.h"
#include "m2/union_main.h"
#include "m2/union_msg.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace union_msg_test {

using namespace QZ_NS;

// Cuts each 16-bit character down to a char, which is enough for the plain Latin texts compared
// here.
std::string Slot(QJL_WordSet *set, u32 slot) {
  std::string s;
  QJL_StrBuf *text = set->slots[slot].text;
  for (u32 i = 0; i < QJL_StrBufGetCharCount(text); i++) s += (char)QJL_StrBufGetStringPtr(text)[i];
  return s;
}

// Works without a booted room: the work structure is made by hand and gets the boot data,
// regulation and talk target that these tests need. The other pointers it is given, to boot_ and
// target_, lead back into the fixture, which outlives each test body.
class UnionMessages : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    UseKitArchive("a/1/0/6");  // the regulations
    // The creatures' data, for their levels.
    for (const char *a : {"a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2", "a/0/8/9", "a/0/9/0",
                          "a/0/9/1", "a/0/9/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    // A fatal failure while the field opens ends the setup here, before anything is built on it.
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter({"a/0/0/2"}));
    QVL_PersonalInit(0);
    QJL_HeapCreateChild(1, UNION_HEAP, UNION_HEAP_SIZE);
    w_ = (UnionWork *)QJL_HeapAlloc(UNION_HEAP, sizeof(UnionWork), TRUE);
    boot_.gameData = gd();
    boot_.system = &sys_;
    w_->boot = &boot_;
    w_->regulation = Regulation_Create(UNION_HEAP);
    // A booted room starts with -1 here too.
    w_->situ.group.talkTargetId = -1;
  }
  void TearDown() override {
    // The layer's own objects go first, while the work structure that points to them still exists.
    // The count is then taken after the regulation and the work are freed and before the heap is
    // deleted, so anything left over is a leak of the message layer.
    UnionMsg_FreeAll(w_);
    QJL_HeapFree(w_->regulation);
    QJL_HeapFree(w_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(UNION_HEAP), 0u) << "the layer freed all it made";
    QJL_HeapDelete(UNION_HEAP);
    PrinterFieldTest::TearDown();
  }
  GameData *gd() { return GSYS_GetGameData(&sys_); }
  PlayerInfo *Own() { return GetGameDataPlayerInfo(gd()); }
  QMSWordSave *Words() { return getZuvBlkAddress(GameData_GetSaveControl(gd())); }
  // Opens the page, waits for its lines, then presses the keys (each
  // followed by a frame without keys) until the menu answers.
  s32 RulePage(u32 page, std::vector<u32> keys, BOOL *changed, BOOL *show) {
    // Each call starts from a fresh list, while the choices made on earlier pages stay in
    // situ.rule and carry over.
    UnionMsg_FreeRuleMenu(w_);
    UnionMsg_CreateRuleMenu(w_, field_, page, &w_->situ.rule);
    EXPECT_NE(w_->listMenu, nullptr);
    s32 r = LISTMENU_NONE;
    // Twenty frames without keys give the lines time to print; the menu must not answer by itself
    // in that time.
    for (int i = 0; i < 20; i++) {
      Tick(0);
      EXPECT_EQ(UnionMsg_UpdateRuleMenu(w_, changed, &w_->situ.rule, show, field_), LISTMENU_NONE);
    }
    for (u32 k : keys)
      for (u32 held : {k, 0u}) {
        Tick(held);
        r = UnionMsg_UpdateRuleMenu(w_, changed, &w_->situ.rule, show, field_);
        // Stops at the first answer and leaves any further keys unpressed. LISTMENU_NONE at the
        // end means that the keys never brought one.
        if (r != LISTMENU_NONE) return r;
      }
    return r;
  }
  // A partner's beacon whose name fills all eight characters (no end mark):
  // the word set reads seven and ends it.
  UnionBeaconEntry *Target(u8 language, u8 country, u8 province, bool female) {
    m2kit::UnionBeaconSpec spec;
    spec.name = {'P', 'A', 'R', 'T', 'N', 'E', 'R', 'S'};
    spec.language = language;
    spec.country = country;
    spec.province = province;
    spec.female = female;
    const std::vector<uint8_t> bytes = m2kit::UnionBeaconBytes(spec);
    std::memcpy(target_.beacon.bytes, bytes.data(), UNION_BEACON_SIZE);
    // The partner is read from slot 0. The fixture has a single target, so each call replaces the
    // partner before it.
    w_->situ.group.slots[0] = &target_;
    return &target_;
  }
  // n only changes the last argument, so creatures of the same level still differ from each other.
  PartyVsk Creature(u16 level, u32 n) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, 1, level, 1, 0, 0x100 + n);
    return c;
  }
  void SetParty(VoskParty *party, std::initializer_list<u16> levels) {
    VoskParty_Init(party);
    u32 n = 0;
    for (u16 level : levels) {
      PartyVsk c = Creature(level, n++);
      VoskParty_AddVsk(party, &c);
    }
  }
  UnionBoot boot_{};
  UnionWork *w_ = nullptr;
  UnionBeaconEntry target_{};
};

TEST_F(UnionMessages, TheWordSetNamesThePartnerAndMarksItsLanguageMet) {
  const u16 ownName[] = {'M', 'E', 0xFFFF};
  std::memcpy(Own()->name, ownName, sizeof ownName);
  Own()->sex = 1;
  // The flag column is a bit number, so language 3 must leave exactly 1 << 2 = 4. Languages 0 and
  // 200 fall back to the same name and bit as 6, and without a partner the own name and bit 1 are
  // used.
  struct Case {
    int language;  // -1: no talk target
    const char *name;
    const char *languageName;
    u32 flag;
  } cases[] = {
      {-1, "ME", "Lang2", 1},     {3, "PARTNER", "Lang3", 2}, {6, "PARTNER", "Lang7", 7},
      {0, "PARTNER", "Lang7", 7}, {8, "PARTNER", "Lang8", 6}, {200, "PARTNER", "Lang7", 7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.language);
    // Cleared for every case, since the flags live in the save and would otherwise gather the
    // languages of earlier cases.
    Words()->languageFlags = 0;
    w_->situ.group.slots[0] = nullptr;
    if (c.language >= 0) Target((u8)c.language, 0, 0, false);
    UnionMsg_CreateAndPrint(w_, field_, 259);
    EXPECT_EQ(Slot(w_->wordSet, 0), c.name);
    // With no partner the own gender, 1, stands in slot 0; the partners here are all male and give
    // 0.
    EXPECT_EQ(w_->wordSet->slots[0].attributes[3], c.language < 0 ? 1 : 0);  // the partner's gender
    EXPECT_EQ(Slot(w_->wordSet, 1), "ME");
    EXPECT_EQ(Slot(w_->wordSet, 2), c.languageName);
    EXPECT_EQ(Words()->languageFlags, 1u << c.flag);
    EXPECT_EQ(w_->printing, 1);
    // Frees the word set, so the next case has to build its own with the new partner.
    UnionMsg_FreeMsgSystem(w_);
    EXPECT_EQ(w_->wordSet, nullptr);
  }
}

TEST_F(UnionMessages, ThePrintedMessageEndsAndTheWindowIsReused) {
  UnionMsg_CreateAndPrint(w_, field_, 12);
  void *window = w_->msgWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(QJL_StrBufGetStringPtr(w_->message)[0], 'U');
  bool done = false;
  for (int i = 0; i < 600 && !done; i++) {
    // The key is pressed on odd frames and released on even ones, so a message that waits for a
    // press at several points gets a new one each time.
    Tick(i % 2 ? (u32)KEY_A : 0u);
    done = UnionMsg_IsPrintDone(w_);
  }
  EXPECT_TRUE(done);
  // A second message goes out without freeing anything, and must appear in the window the first
  // one opened.
  UnionMsg_CreateAndPrint(w_, field_, 13);
  EXPECT_EQ(w_->msgWindow, window);
}

TEST_F(UnionMessages, TheRuleMenuWalksItsPagesAndGivesTheBattleCode) {
  UnionMsg_CreateMsgSystem(w_, field_);
  UnionRuleChoice &rule = w_->situ.rule;
  BOOL changed, show;
  // Four players, then back: the four-player format is not kept.
  EXPECT_EQ(RulePage(0, {KEY_DOWN, KEY_A}, &changed, &show), 5);
  EXPECT_TRUE(changed);
  EXPECT_EQ(rule.format, 4);
  EXPECT_EQ(rule.page, 0);
  EXPECT_EQ(RulePage(5, {KEY_B}, &changed, &show), 0);
  EXPECT_TRUE(changed);
  EXPECT_EQ(RulePage(0, {KEY_A}, &changed, &show), 1);
  EXPECT_EQ(rule.format, 0);
  // Format 2, rules 1, then start.
  EXPECT_EQ(RulePage(1, {KEY_A}, &changed, &show), 2);
  // Two downs reach the third item, and an item's place gives the value: format 2. The same holds
  // for rules 1 on page 3 below.
  EXPECT_EQ(RulePage(2, {KEY_DOWN, KEY_DOWN, KEY_A}, &changed, &show), 1);
  EXPECT_EQ(rule.format, 2);
  EXPECT_EQ(RulePage(1, {KEY_DOWN, KEY_A}, &changed, &show), 3);
  EXPECT_EQ(RulePage(3, {KEY_DOWN, KEY_A}, &changed, &show), 1);
  EXPECT_EQ(rule.rules, 1);
  // B on a sub-page goes to the page its back item names.
  EXPECT_EQ(RulePage(4, {KEY_B}, &changed, &show), 1);
  EXPECT_TRUE(changed);
  // 0 adds nothing to the code, which leaves it even, and the even codes are the ones that
  // UnionOneself_HasPelvant accepts.
  EXPECT_EQ(rule.pelvant, 0);
  // The battle code is 4 + format * 4 + rules * 2 + pelvant, here 4 + 8 + 2 + 0 = 14. A page
  // number and a code come back the same way, and changed tells them apart: it is false for a
  // code.
  EXPECT_EQ(RulePage(1, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_A}, &changed, &show), 4 + 2 * 4 + 1 * 2 + 0);
  EXPECT_FALSE(changed);
  EXPECT_FALSE(show);
  // One item further down returns the same code 14 but sets show as well.
  EXPECT_EQ(RulePage(1, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_A}, &changed, &show), 4 + 2 * 4 + 1 * 2 + 0);
  EXPECT_TRUE(show);
  // Four players: Pelvant 1 on page 7 returns to page 5, and page 5 starts
  // the four-player battle.
  EXPECT_EQ(RulePage(0, {KEY_DOWN, KEY_A}, &changed, &show), 5);
  EXPECT_EQ(RulePage(7, {KEY_DOWN, KEY_A}, &changed, &show), 5);
  EXPECT_EQ(rule.pelvant, 1);
  // The four-player format adds 4 * 4 = 16. With rules 1 kept from before and Pelvant 1 this makes
  // 23, the highest battle code.
  EXPECT_EQ(RulePage(5, {KEY_DOWN, KEY_DOWN, KEY_A}, &changed, &show), 4 + 16 + 2 + 1);
  // B on page 0 cancels; its third item has no use and closes the menu.
  EXPECT_EQ(RulePage(0, {KEY_B}, &changed, &show), LISTMENU_CANCEL);
  // The result is 0 here, the same number as page 0, so only changed being false tells that the
  // menu has closed.
  EXPECT_EQ(RulePage(0, {KEY_DOWN, KEY_DOWN, KEY_A}, &changed, &show), 0);
  EXPECT_FALSE(changed);
}

TEST_F(UnionMessages, TheMainMenuAndTheYesNoAnswer) {
  UnionMsg_CreateMsgSystem(w_, field_);
  UnionMsg_CreateMainMenu(w_, field_);
  ListMenuUI *menu = (ListMenuUI *)w_->listMenu;
  UnionMsg_CreateMainMenu(w_, field_);  // one at a time
  EXPECT_EQ(w_->listMenu, menu);
  s32 r = LISTMENU_NONE;
  for (int i = 0; i < 40 && r == LISTMENU_NONE; i++) {
    // No keys for twenty frames, then a press on every odd one: down at 21 and 23, which reaches
    // the third item, and A from 25 on.
    Tick(i >= 20 && i % 2 ? KEY_DOWN * (i < 25) | KEY_A * (i >= 25) : 0);
    r = UnionMsg_UpdateMainMenu(w_, field_);
  }
  EXPECT_EQ(r, 24);  // the third item: trade
  // Must also clear the pointer, because creating a menu does nothing while one is set.
  UnionMsg_FreeMainMenu(w_);
  EXPECT_EQ(w_->listMenu, nullptr);
  struct Case {
    u32 key;
    u32 answer;
  } cases[] = {{KEY_A, 1}, {KEY_B, 0}};
  for (const Case &c : cases) {
    UnionMsg_CreateYesNo(w_, field_);
    // Neither yes nor no, so an answer that was never written would show.
    u32 answer = 7;
    BOOL decided = FALSE;
    for (int i = 0; i < 40 && !decided; i++) {
      Tick(i >= 20 && i % 2 ? c.key : 0);
      decided = UnionMsg_UpdateYesNo(w_, &answer);
    }
    EXPECT_TRUE(decided);
    EXPECT_EQ(answer, c.answer);
    UnionMsg_FreeYesNo(w_);
  }
}

TEST_F(UnionMessages, OriginPlayerCountsAndMessagesByActivity) {
  // The origins below are judged against country 5, province 2.
  PlayerInfo_SetCountryAndProvince(Own(), 5, 2);
  struct Origin {
    // Country 0 gives 15. Another country gives 12, or 13 if its province is 0. The own country
    // gives 14 for a different province and 15 for the same one or for 0.
    u32 country, province, message;
  } origins[] = {{0, 3, 15}, {6, 0, 13}, {6, 1, 12}, {5, 0, 15}, {5, 2, 15}, {5, 3, 14}};
  for (const Origin &o : origins)
    EXPECT_EQ(UnionMsg_GetOriginMessage(w_, o.country, o.province), o.message) << o.country << "/" << o.province;
  struct Count {
    u32 activity, players;
  } counts[] = {{2, 2}, {4, 2}, {20, 4}, {26, 0}, {27, 0}, {255, 0}};
  for (const Count &c : counts) EXPECT_EQ(UnionMsg_GetActivityPlayerCount(c.activity), c.players) << c.activity;
  // Activity tables start at activity 2; codes outside them read message 0.
  EXPECT_EQ(UnionMsg_GetShowCardMessage(24, 1), 500u + 2 * 22 + 1);
  EXPECT_EQ(UnionMsg_GetCardMissingMessage(2, 0), 600u);
  EXPECT_EQ(UnionMsg_GetOfferMessage(27), 825u);
  EXPECT_EQ(UnionMsg_GetDeclinedMessage(3), 851u);
  // 1 and 28 lie just outside the range: 27 still gave an offer message above.
  for (u32 activity : {0u, 1u, 28u, 255u}) {
    EXPECT_EQ(UnionMsg_GetShowCardMessage(activity, 0), 0u);
    EXPECT_EQ(UnionMsg_GetOfferMessage(activity), 0u);
  }
  // Pairs by gender: the own for the player's cases, the partner's else.
  Own()->sex = 1;
  EXPECT_EQ(UnionMsg_GetNoReplyMessage(w_), 401u);
  EXPECT_EQ(UnionMsg_GetContactGreetingMessage(0), 406u);
  // The pick may differ from call to call, so twenty are tried and each must be 701, 703, 705 or
  // 707, the odd numbers for gender 1.
  for (int i = 0; i < 20; i++) {
    const u32 m = UnionMsg_GetBattleChatMessage(1);
    EXPECT_TRUE(m >= 700 && m < 708 && m % 2 == 1) << m;
  }
}

// ---------------------------------------------------------------- battle rules

TEST_F(UnionMessages, BattleCodesTakeTheirRegulationAndPelvant) {
  // One entry for each code from 4 on. Two codes in a row share a file because they differ only in
  // the Pelvant: 14 and 15 are entries 10 and 11, both file 26.
  const u32 files[] = {5, 5, 24, 24, 6, 6, 25, 25, 7, 7, 26, 26, 8, 8, 27, 27, 9, 9, 28, 28};
  for (u32 code = 4; code <= 23; code++) {
    EXPECT_EQ(UnionOneself_GetRegulationFile(code), files[code - 4]) << code;
    EXPECT_EQ(UnionOneself_HasPelvant(code), code % 2 == 0) << code;
    EXPECT_TRUE(UnionOneself_IsBattleActivity(code));
  }
  for (u32 code : {0u, 3u, 24u, 27u, 255u}) {
    // Codes outside the battles still get file 5, the same as code 4, so the file alone doesn't
    // tell that a code is a battle.
    EXPECT_EQ(UnionOneself_GetRegulationFile(code), 5u);
    EXPECT_FALSE(UnionOneself_HasPelvant(code));
    EXPECT_FALSE(UnionOneself_IsBattleActivity(code));
  }
  // Codes 4 and 5: one regulation, the Pelvant apart.
  UnionOneself_SetRegulation(w_, 4);
  // A copy, because the next call fills the same regulation object again.
  Regulation with = *w_->regulation;
  UnionOneself_SetRegulation(w_, 5);
  EXPECT_EQ(Regulation_GetParam(&with, REG_SHOOTER), 1u);
  EXPECT_EQ(Regulation_GetParam(w_->regulation, REG_SHOOTER), 0u);
  // With this one parameter set back, the two regulations must match byte for byte, which shows
  // that nothing else differs.
  Regulation_SetParam(w_->regulation, REG_SHOOTER, 1);
  EXPECT_EQ(std::memcmp(&with, w_->regulation, sizeof with), 0);
  EXPECT_EQ(Regulation_GetParam(&with, REG_LEVEL), 30u);
}

TEST_F(UnionMessages, ACodePassesWhenThePartyOrTheBattleBoxKeepsTheRules) {
  VoskParty *party = GameData_GetParty(gd());
  BattleBoxSave *box = getBattleBox(GameData_GetSaveControl(gd()));
  // Only a scratch party for filling the battle box. It comes from the union heap, so it is freed
  // at the end or the teardown's count would be off.
  VoskParty *boxed = VoskParty_Create(UNION_HEAP);
  // The regulation's level is 30, so levels 20 and 25 pass while 40 and 50 break the rule. One
  // passing side is enough for the code to pass.
  struct Case {
    std::vector<u16> party, box;  // levels; an empty box holds nothing
    u32 code;
    BOOL passes;
    bool partyBroken, boxBroken, boxEmpty;
  } cases[] = {
      {{40}, {}, 24, TRUE, false, false, false},         // not a battle: no checks
      {{20}, {}, 4, TRUE, false, false, true},           // the party passes, no battle box
      {{40, 10}, {25}, 5, TRUE, true, false, false},     // the battle box passes
      {{40}, {50}, 4, FALSE, true, true, false},         // both break the level rule
      {{40}, {}, 4, FALSE, true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    VoskParty_Init(party);
    for (u32 i = 0; i < c.party.size(); i++) {
      PartyVsk v = Creature(c.party[i], i);
      VoskParty_AddVsk(party, &v);
    }
    // The box lives in the save and is emptied for every case, so that a case without box levels
    // really finds it empty.
    BattleBoxSave_Init(box);
    if (!c.box.empty()) {
      VoskParty_Init(boxed);
      for (u32 i = 0; i < c.box.size(); i++) {
        PartyVsk v = Creature(c.box[i], 10 + i);
        VoskParty_AddVsk(boxed, &v);
      }
      copySelectedVskToBattleBlk(box, boxed);
    }
    // Starting at 9 shows that both results are written even when nothing is checked: code 24 must
    // leave the box result at 0, not at the empty-box mark.
    u32 partyFailures = 9, boxFailures = 9;
    EXPECT_EQ(UnionOneself_CheckRegulation(w_, c.code, &partyFailures, &boxFailures), c.passes);
    EXPECT_EQ((partyFailures & REGP_LEVEL) != 0, c.partyBroken);
    if (c.code == 24) EXPECT_EQ(boxFailures, 0u);
    else if (c.boxEmpty) EXPECT_EQ(boxFailures, UNION_BOX_EMPTY);
    else EXPECT_EQ((boxFailures & REGP_LEVEL) != 0, c.boxBroken);
  }
  QJL_HeapFree(boxed);
}

TEST_F(UnionMessages, TheRulesWindowTakesTheInfoSlotAndKeepsTheNames) {
  Target(3, 0, 0, false);
  UnionMsg_CreateMsgSystem(w_, field_);
  UnionOneself_SetRegulation(w_, 4);
  // The window is told that the level rule is broken and prints the regulation set just before.
  UnionMsg_CreateRulesWindow(w_, field_, REGP_LEVEL, 1, 1);
  ASSERT_NE(w_->regulationMessage, nullptr);
  void *rules = w_->infoWindow;
  ASSERT_NE(rules, nullptr);
  // The print record wrote its numbers into the word set; the names are back.
  EXPECT_EQ(Slot(w_->wordSet, 0), "PARTNER");
  EXPECT_EQ(Slot(w_->wordSet, 1).empty(), false);
  // Asking for the info window while the rules hold the slot changes nothing; it neither replaces
  // them nor opens a second window.
  UnionMsg_CreateInfoWindow(w_, field_);  // the slot is taken
  EXPECT_EQ(w_->infoWindow, rules);
  bool printed = false;
  for (int i = 0; i < 200 && !printed; i++) {
    Tick(0);
    printed = UnionMsg_IsRulesPrinted(w_, field_);
  }
  EXPECT_TRUE(printed);
  UnionMsg_FreeRulesWindow(w_);
  EXPECT_EQ(w_->infoWindow, nullptr);
  EXPECT_EQ(w_->regulationMessage, nullptr);
  // Without a rules window the answer is still "printed", so a caller that waits for it doesn't
  // wait forever.
  EXPECT_TRUE(UnionMsg_IsRulesPrinted(w_, field_));
  // The slot is free again, so this time the same call does open a window.
  UnionMsg_CreateInfoWindow(w_, field_);
  EXPECT_NE(w_->infoWindow, nullptr);
}

} // namespace union_msg_test
