// The digital card check over the kit's screens and save: retiring after
// three confirmations saves state 4 and clears the competition's battle box
// lock; any refusal leaves the save alone; ended cards can only be closed.
#include <cstring>
#include <string>
#include <vector>

#include "hid_frames.h"
#include "kit_live_entry.h"
#include "m2_test.h"
#include "m2/battle_box.h"
#include "m2/digitalcard_check.h"
#include "m2/edition.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wifibattlematch_util.h"

namespace digitalcard_check_test {

using m2test::M2Test;
using namespace QZ_NS;

// Plays the card check frame by frame with made-up key presses and compares the messages shown and
// the state left in the save. The fixture builds the screen parts that the check borrows and keeps
// pointers to the tournament entry and the battle box inside the save. A test first plants a card
// in a given state, then runs the check with a list of yes and no answers, and gets back the
// message texts in order. Each run creates and deletes its own check while the screen parts live
// on, so several runs can follow one another in a test.
class CardCheck : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/0/0/2", "a/1/9/5"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();
    hid_ = m2test::QuietInput();
    // The order follows the dependencies: the resources need the graphic's actor unit, and the
    // message box needs the print queue and the font.
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    res_ = WifiBattleMatchRes_Create(WifiBattleMatchGraphic_GetClActUnit(graphic_), 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    box_ = WifiBattleMatchMsgBox_Create(0, 15, 14, 10, queue_, font_, 0);
    entry_ = TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(gd_)), 1);
    box2_ = getBattleBox(GameData_GetSaveControl(gd_));
  }
  // Frees users before what they use: the box goes before its queue and font, and the resources
  // before the graphic.
  void TearDown() override {
    WifiBattleMatchMsgBox_Free(box_);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    WifiBattleMatchRes_Free(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The copy replaces the whole entry, so the state has to be written after it. The lock is set
  // anew because an earlier run may have cleared it.
  void Enter(u32 state) {
    const m2kit::GiftBytes b = m2kit::LiveEntry(m2kit::LiveEntryKind::kValid, kIsMorvane2 ? 0x800000u : 0x400000u);
    std::memcpy(entry_->bytes, b.data(), b.size());
    TournamentEntry_SetField(entry_, 10, state);
    BattleBoxSave_SetFlags(box2_, BATTLE_BOX_LIVE_LOCK);
  }
  std::string BoxText() {
    std::string s;
    const u16 *t = QJL_StrBufGetStringPtr(box_->text);
    // Stops at the terminator or after 64 characters, and gives an empty string when there is no
    // text. Narrowing to char suits the plain message codes compared here.
    for (u32 i = 0; t && t[i] != QJL_StrBufGetTerminator() && i < 64; i++) s += (char)t[i];
    return s;
  }
  // Runs the check to its end; each menu is answered in turn, yes (the
  // first option) or no; the texts shown, in order.
  std::vector<std::string> Run(std::vector<bool> answers) {
    DigitalCardCheckParam p{};
    p.kind = DIGITAL_CARD_LIVE;
    p.msgBox = box_;
    p.font = font_;
    p.printQueue = queue_;
    p.res = res_;
    p.graphic = graphic_;
    p.gameData = gd_;
    DigitalCardCheck *c = DigitalCardCheck_Create(&p, 0);
    std::vector<std::string> shown;
    QJL_StrBufClear(box_->text);  // what an earlier run left
    std::string last;
    WifiBattleMatchMenu *seen = nullptr;
    u32 step = 0, answer = 0;
    // The frame limit keeps a check that hangs from blocking the test run; the expectation after
    // the loop then fails.
    for (u32 f = 0; f < 4000 && !DigitalCardCheck_IsFinished(c); f++) {
      // Outside menus A is down on odd frames and up on even ones, so that each press is a new one
      // and moves the messages on.
      u32 keys = f % 2 ? (u32)KEY_A : 0u;
      // An answer is used up when its menu has gone, so the next menu takes the next answer.
      if (!c->menu && seen) {
        seen = nullptr;
        answer++;
      }
      if (c->menu) {
        // A menu not seen before restarts the count of frames, on which the timing of the keys
        // depends.
        if (c->menu != seen) {
          seen = c->menu;
          step = 0;
        }
        // When the list of answers runs out, the answer is no.
        const bool yes = answer < answers.size() && answers[answer];
        // The cursor starts on the second option of a question: up once for yes,
        // once the menu takes keys.
        keys = step == 8 && yes ? (u32)KEY_UP : step >= 10 && step % 2 ? (u32)KEY_A : 0u;
        step++;
      }
      m2test::HoldKeys(keys);
      QJL_HIDUpdate(hid_);
      DigitalCardCheck_Update(c);
      WifiBattleMatchMsgBox_Update(box_);
      PrintQueue_Main(queue_);
      // Read after the check and the box have been updated, so a message counts from the frame it
      // appears. The same text over many frames is recorded once.
      const std::string t = BoxText();
      if (t != last) shown.push_back(last = t);
    }
    EXPECT_TRUE(DigitalCardCheck_IsFinished(c));
    DigitalCardCheck_Delete(c);
    return shown;
  }
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  WifiBattleMatchGraphic *graphic_ = nullptr;
  WifiBattleMatchRes *res_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  WifiBattleMatchMsgBox *box_ = nullptr;
  TournamentEntry *entry_ = nullptr;
  BattleBoxSave *box2_ = nullptr;
};

TEST_F(CardCheck, ThreeYesesRetireAndSaveAndTheNextCheckShowsTheRetiredCard) {
  Enter(1);
  auto shown = Run({true, true, true});
  // The first three texts are the questions answered with yes; C107 appears only on the way to
  // retiring, which the refusal test uses as its sign.
  EXPECT_EQ(shown, (std::vector<std::string>{"C103", "C113", "C114", "C107", "C115"}));
  EXPECT_EQ(TournamentEntry_GetField(entry_, 10), 4u);
  EXPECT_FALSE(BattleBoxSave_CheckFlags(box2_, BATTLE_BOX_LIVE_LOCK));
  // What the save wrote is what a reload reads, and the next check shows it.
  GameData_Free(gd_);
  // Dropping both the game data and the save makes the values below come from what was written,
  // not from memory.
  SaveControl_Free();
  SaveControl_Create(0);
  gd_ = GameData_Create(0);
  // The old entry pointer went with the old save and has to be fetched again.
  entry_ = TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(gd_)), 1);
  EXPECT_EQ(TournamentEntry_GetField(entry_, 10), 4u);
  // The cup is checked too, to show that saving the new state kept the rest of the card.
  EXPECT_EQ(TournamentEntry_GetField(entry_, 2), m2kit::kLiveEntryCup);
  WifiBattleMatchMsgBox_Clear(box_);
  shown = Run({});
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "C110");
}

TEST_F(CardCheck, AnyRefusalLeavesTheSaveAlone) {
  // One list for a no at the first, the second and the third question.
  const std::vector<std::vector<bool>> refusals = {{false}, {true, false}, {true, true, false}};
  for (u32 state : {1u, 2u}) {
    for (const auto &answers : refusals) {
      SCOPED_TRACE(std::to_string(state) + "/" + std::to_string(answers.size()));
      // Planted afresh for each case, so that no case depends on what the one before left.
      Enter(state);
      const auto shown = Run(answers);
      EXPECT_EQ(TournamentEntry_GetField(entry_, 10), state);
      EXPECT_TRUE(BattleBoxSave_CheckFlags(box2_, BATTLE_BOX_LIVE_LOCK));
      for (const std::string &s : shown) EXPECT_NE(s, "C107") << "no retiring";
      EXPECT_EQ(shown.front(), state == 1 ? "C103" : "C104");
    }
  }
}

TEST_F(CardCheck, EndedCardsShowTheirStateAndAnEmptyEntryHasNoCard) {
  struct Case {
    u32 cup, state;
    const char *message;
  } cases[] = {{1, 3, "C109"}, {1, 4, "C110"}, {1, 5, "C112"}, {0, 1, "C111"}, {1, 0, "C111"}, {1, 6, "C111"}};
  // States 3, 4 and 5 have messages of their own. A cup of 0, state 0 and the unknown state 6 all
  // end in C111, the message for no card.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    Enter(c.state);
    // Done after planting the card, which would otherwise write the cup back.
    if (!c.cup) TournamentEntry_SetField(entry_, 2, 0);
    WifiBattleMatchMsgBox_Clear(box_);
    const auto shown = Run({});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.message);
    EXPECT_EQ(TournamentEntry_GetField(entry_, 10), c.state) << "nothing saved";
  }
}

} // namespace digitalcard_check_test
