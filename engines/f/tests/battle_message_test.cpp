// Battle texts: the variant each kind's rule adds for the sides of the
// creatures it names, in wild and trainer battles; records built from a
// script's operands and printed by the battler's side; numbers of both
// forms; a creature past its party filling no slot.
#include <cstring>
#include <string>
#include <vector>

#include "f/battle_message.h"
#include "f/string.h"
#include "f/string_template.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::Script;

namespace f_wild_encounter_road_test {
extern bool gCollectMessages;
extern std::vector<u32> gMessages;
}  // namespace f_wild_encounter_road_test

namespace f_battle_message_test {

// The kit's codes as text: letters as themselves, digits, '_' for others.
std::string Text(const u16 *codes) {
  std::string s;
  for (u32 i = 0; i < BATTLE_MESSAGE_CHARS && codes[i] != CHAR_EOS; i++) {
    const u16 c = codes[i];
    s += c >= fkit::kDigitCode0 && c < fkit::kDigitCode0 + 10 ? (char)('0' + c - fkit::kDigitCode0)
         : c >= 0x20 && c < 0x7F                              ? (char)c
                                                               : '_';
  }
  return s;
}

class BattleMessages : public ftest::BattleScriptTest {};

// Battler 0 is the player's, battler 1 the foe.
TEST_F(BattleMessages, VariantsFollowTheSidesAndTheBattle) {
  struct Case {
    const char *what;
    u8 tag;
    s32 a0, a1, side;
    u16 wild, trainer;
  } const cases[] = {
      {"pair: foe then own", 9, 1, 0, 0, 3, 5},
      {"pair: own then foe", 9, 0, 1, 0, 1, 2},
      {"pair: both foes", 31, 1, 0x101, 0, 4, 6},
      {"three: foe", 2, 1, 0, 0, 1, 2},
      {"three: own", 2, 0x200, 0, 0, 0, 0},
      {"side of the second", 20, 0, 1, 0, 1, 1},
      {"global and local", BMSG_GLOBAL | BMSG_LOCAL | 2, 1, 0, 1, 0, 0},
      {"local, a foe", BMSG_LOCAL | 9, 0, 0, 1, 1, 1},
      {"a battler past the battle is own", 2, 7, 0, 0, 0, 0},
      {"no kind", 61, 1, 1, 0, 0, 0},
  };
  std::vector<std::pair<u16, u16>> got;
  u32 asserts = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const Case &c : cases) {
      u16 ids[2];
      for (int trainer = 0; trainer < 2; trainer++) {
        BattleMessage m;
        std::memset(&m, 0, sizeof m);
        m.tagByte = c.tag, m.messageId = 10, m.args[0] = c.a0, m.args[1] = c.a1, m.sideBattler = c.side;
        if (trainer) sys->battleType |= BT_TRAINER;
        BattleMessage_CheckSide(sys, &m);
        sys->battleType &= ~BT_TRAINER;
        ids[trainer] = (u16)(m.messageId - 10);
      }
      got.push_back({ids[0], ids[1]});
    }
    asserts = gAsserts;
  });
  ASSERT_EQ(got.size(), std::size(cases));
  for (u32 i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(got[i].first, cases[i].wild) << cases[i].what;
    EXPECT_EQ(got[i].second, cases[i].trainer) << cases[i].what;
  }
  EXPECT_EQ(asserts, 2u) << "kind 61, once a battle";
}

// From a script to the battler's side: the foe's creature and the move in
// use, a global message of the script's number in 5 digits and in 5
// positions; a buffered one sent later as it stood.
TEST_F(BattleMessages, ScriptsBuildTheMessagesTheBattlersSidePrints) {
  WriteScripts(1, {{400, Script().Op("PrintMessage", {3, 10, BTLSEL_DEFENDER, 1}).Op("Wait").Op("End")},
                   {401, Script().Op("PrintGlobalMessage", {6, 6, 255}).Op("Wait").Op("End")},
                   {402, Script().Op("PrintGlobalMessage", {7, 7, 255}).Op("Wait").Op("End")},
                   {403, Script()
                             .Op("BufferMessage", {20, 3, 1})
                             .Op("UpdateVar", {BTLOP_SET, 24, 7})
                             .Op("PrintBufferedMessage")
                             .Op("Wait")
                             .Op("End")}});
  std::vector<std::string> texts;
  u32 printed = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->defender = 1, ctx->moveCurrent = 5, ctx->scriptNumber = 42;
    f_wild_encounter_road_test::gMessages.clear();
    f_wild_encounter_road_test::gCollectMessages = true;
    for (u32 m = 400; m <= 403; m++) {
      RunScript(sys, ctx, 1, m);
      u16 codes[BATTLE_MESSAGE_CHARS];
      String_ToChars(sys->msgBuffer, codes, BATTLE_MESSAGE_CHARS);
      texts.push_back(Text(codes));
    }
    f_wild_encounter_road_test::gCollectMessages = false;
    printed = (u32)f_wild_encounter_road_test::gMessages.size();
  });
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(printed, 4u);
  EXPECT_EQ(texts[0].rfind("M4:", 0), 0u) << texts[0] << ": the wild foe's variant";
  EXPECT_NE(texts[0].find("MOVE5"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1].rfind("M6:42", 0), 0u) << texts[1];
  EXPECT_EQ(texts[2].rfind("M7:___42", 0), 0u) << texts[2] << ": leading spaces";
  EXPECT_EQ(texts[3].rfind("M20:MOVE5", 0), 0u) << texts[3] << ": the move when it was buffered";
}

// A name whose party slot is past the party fills nothing: the slot keeps
// what it held.
TEST_F(BattleMessages, ACreaturePastItsPartyFillsNoSlot) {
  std::string text;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    StringTemplate_SetNumber(sys->strTemplate, 0, 77, 2, PADDING_NONE, 1);
    BattleMessage m;
    std::memset(&m, 0, sizeof m);
    m.tagByte = 2, m.messageId = 2, m.args[0] = 1 | 5 << 8;
    BattleMessage_FillFormatBuffers(sys, &m);
    m.args[0] = 9;
    BattleMessage_FillFormatBuffers(sys, &m);
    BattleMessage_Format(sys, sys->battleMessages, &m);
    u16 codes[BATTLE_MESSAGE_CHARS];
    String_ToChars(sys->msgBuffer, codes, BATTLE_MESSAGE_CHARS);
    text = Text(codes);
  });
  EXPECT_EQ(text.rfind("M2:77", 0), 0u) << text;
}

// A trainer's text of a kind it has, and of one it hasn't: empty.
TEST_F(BattleMessages, TrainerTextsPrintEmptyWhenMissing) {
  u32 had = 0, missing = 1;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    BattleMessage_PrintTrainerMessage(sys, fkit::kKitTrainer, 1, 0, 1);
    had = String_Length(sys->msgBuffer);
    BattleMessage_PrintTrainerMessage(sys, fkit::kKitTrainer, 1, 1, 1);
    missing = String_Length(sys->msgBuffer);
  });
  EXPECT_GT(had, 0u);
  EXPECT_EQ(missing, 0u);
}

// A bank that never opened prints nothing, not the message before it.
TEST_F(BattleMessages, AMessageWithNoBankPrintsNothing) {
  u32 before = 0, after = 1;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    BattleMessage_PrintTrainerMessage(sys, fkit::kKitTrainer, 1, 0, 1);
    before = String_Length(sys->msgBuffer);
    BattleMessage message{};
    message.messageId = 1;
    BattleMessage_Print(sys, nullptr, &message, 1);
    after = String_Length(sys->msgBuffer);
  });
  EXPECT_GT(before, 0u);
  EXPECT_EQ(after, 0u);
}

}  // namespace f_battle_message_test
