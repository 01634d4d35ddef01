// The live competition flow over the kit's screens and save: the checks of a
// received entry and what each saves, the quit after the last allowed
// battle, the recorded result of a battle, and the failed rules' messages.
#include <cstring>
#include <string>
#include <vector>

#include "hid_frames.h"
#include "kit_live_entry.h"
#include "m2_test.h"
#include "m2/battle_box.h"
#include "m2/edition.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/live_match.h"
#include "m2/livebattlematch_flow.h"
#include "m2/print_queue.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wifibattlematch_util.h"

namespace livebattlematch_flow_test {

using m2test::M2Test;
using namespace QZ_NS;

constexpr HeapID kLiveFlowHeap = 0;

// Tests write the save and the shared records first, then call Start, Run and the checks. The flow
// works on the fixture's own box, font, queue and screens, so these must outlive it.
class LiveFlow : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/0/0/2", "a/1/9/5"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();
    hid_ = m2test::QuietInput();
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    // The order matters: the resources take their actor unit from the graphic, and the message box
    // below takes the queue and the font.
    res_ = WifiBattleMatchRes_Create(WifiBattleMatchGraphic_GetClActUnit(graphic_), 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    box_ = WifiBattleMatchMsgBox_Create(0, 15, 14, 10, queue_, font_, 0);
    // The flow gets pointers to these three records, so they are zeroed to give a test that fills
    // none of them a fixed start.
    std::memset(&own_, 0, sizeof own_);
    std::memset(&partner_, 0, sizeof partner_);
    std::memset(&summary_, 0, sizeof summary_);
    SaveControl *save = GameData_GetSaveControl(gd_);
    // Both pointers reach into the save itself, so a test can prepare what the flow reads and see
    // what it wrote without loading anything.
    entry_ = TournamentBlock_GetEntry(getTournamentBlockAddress(save), 1);
    live_ = (LiveMatchData *)RecordSave_GetLiveMatch(SaveControl_GetRecordSave(save));
  }
  void TearDown() override {
    // The flow goes first because it was given everything freed below. A test that deletes its
    // last flow itself must leave flow_ null, or it would be deleted twice here.
    if (flow_) LiveBattleMatchFlow_Delete(flow_);
    WifiBattleMatchMsgBox_Free(box_);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    WifiBattleMatchRes_Free(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  static u32 Edition() { return kIsMorvane2 ? 0x800000u : 0x400000u; }
  void SaveEntry(m2kit::LiveEntryKind kind, u32 status) {
    const m2kit::GiftBytes b = m2kit::LiveEntry(kind, Edition());
    std::memcpy(entry_->bytes, b.data(), b.size());
    // Set after the copy, which replaces the entry's bytes and would undo a status written
    // earlier.
    TournamentEntry_SetField(entry_, 10, status);
  }
  // Overwrites flow_ without deleting the old flow, so the caller must have done that. Parameters
  // not named here stay zero.
  void Start(u32 mode) {
    LiveBattleMatchFlowParam p{};
    p.mode = (s32)mode;
    p.msgBox = box_;
    p.font = font_;
    p.printQueue = queue_;
    p.res = res_;
    p.graphic = graphic_;
    p.gameData = gd_;
    p.own = &own_;
    p.partner = &partner_;
    p.summary = &summary_;
    flow_ = LiveBattleMatchFlow_Create(&p, kLiveFlowHeap);
  }
  std::string BoxText() {
    std::string s;
    const u16 *t = QJL_StrBufGetStringPtr(box_->text);
    // Narrowing each u16 to char is enough for plain codes such as "V26". A null string gives an
    // empty text, and reading stops after 64 characters.
    for (u32 i = 0; t && t[i] != QJL_StrBufGetTerminator() && i < 64; i++) s += (char)t[i];
    return s;
  }
  // Runs frames, A pressed every other one, until the flow ends or `stop`
  // says; the texts the box showed, in order.
  template <class Stop> std::vector<std::string> Run(Stop stop, u32 frames = 3000) {
    std::vector<std::string> shown;
    // The result and `stop` are tested before each frame, so a flow that has already ended gives
    // an empty list. Running out of frames is no failure here; the caller has to check the result.
    for (u32 f = 0; f < frames && !LiveBattleMatchFlow_GetResult(flow_) && !stop(); f++) {
      // Released on even frames and held on odd ones, so that each hold counts as a new press; a
      // button held throughout would be pressed only once.
      m2test::HoldKeys(f % 2 ? (u32)KEY_A : 0u);
      QJL_HIDUpdate(hid_);
      LiveBattleMatchFlow_Main(flow_);
      WifiBattleMatchMsgBox_Update(box_);
      PrintQueue_Main(queue_);
      const std::string t = BoxText();
      // Only a change of text is kept: V10, V10, V25 is listed as V10, V25, while a text that
      // returns after another one is listed again.
      if (shown.empty() || shown.back() != t) shown.push_back(t);
    }
    return shown;
  }
  std::vector<std::string> Run() {
    return Run([] { return false; });
  }
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  WifiBattleMatchGraphic *graphic_ = nullptr;
  WifiBattleMatchRes *res_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  WifiBattleMatchMsgBox *box_ = nullptr;
  WifiBattleMatchLinkPlayer own_, partner_;
  WifiBattleMatchBattleSummary summary_;
  TournamentEntry *entry_ = nullptr;
  LiveMatchData *live_ = nullptr;
  LiveBattleMatchFlow *flow_ = nullptr;
};

// Compares whole texts, so "V3" is not found in a list that holds only "V31".
static bool Has(const std::vector<std::string> &v, const std::string &s) {
  for (const std::string &x : v)
    if (x == s) return true;
  return false;
}

TEST_F(LiveFlow, AReceivedEntryIsCheckedBeforeAnythingIsSaved) {
  using K = m2kit::LiveEntryKind;
  struct Case {
    const char *what;
    K received;
    K saved;
    u32 savedStatus;
    const char *message;  // none: taken
  } cases[] = {
      {"damaged", K::kDamaged, K::kValid, 0, "V26"},
      {"other edition", K::kOtherEdition, K::kValid, 0, "V27"},
      {"finished competition", K::kValid, K::kValid, 3, "V4"},
      {"withdrawn competition", K::kValid, K::kValid, 4, "V3"},
      {"same competition, team registered", K::kValid, K::kValid, 2, nullptr},
      {"new competition", K::kValid, K::kValid, 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SaveEntry(c.saved, c.savedStatus);
    LiveMatchData_Init(live_);
    // Two battles are counted beforehand so that both outcomes show: a refused entry leaves the 2,
    // a taken one brings it to 0.
    LiveMatchData_AddCount(live_, 0, 2);
    TournamentEntry before = *entry_;
    Start(LIVE_FLOW_MODE_ENTRY);
    const m2kit::GiftBytes got = m2kit::LiveEntry(c.received, Edition());
    // The entry is put where the flow keeps a received one, and the task is set directly to the
    // entry step, so no transfer is needed.
    std::memcpy(flow_->received, got.data(), got.size());
    WifiBattleMatchTask_SetFunc(flow_->task, LiveBattleMatchFlow_StepEntry);
    flow_->task->seq = 21;
    // A taken entry moves on to the team step without giving a result, so the run needs this stop;
    // a refused one ends by its result.
    const auto shown = Run([&] { return flow_->task->function == LiveBattleMatchFlow_StepTeam; });
    if (c.message) {
      EXPECT_TRUE(Has(shown, c.message));
      EXPECT_EQ(LiveBattleMatchFlow_GetResult(flow_), LIVE_FLOW_RESULT_MENU);
      EXPECT_EQ(std::memcmp(&before, entry_, sizeof before), 0) << "nothing saved";
      EXPECT_EQ(LiveMatchData_GetCount(live_, 0), 2u);
    } else {
      EXPECT_TRUE(Has(shown, "V10"));
      EXPECT_EQ(flow_->task->function, LiveBattleMatchFlow_StepTeam) << "on to the team";
      // This holds for the saved status 2 as well: receiving the same competition again puts the
      // entry back to entered.
      EXPECT_EQ(TournamentEntry_GetField(entry_, 10), LIVE_STATUS_ENTERED);
      EXPECT_EQ(TournamentEntry_GetField(entry_, 2), m2kit::kLiveEntryCup);
      EXPECT_EQ(LiveMatchData_GetCount(live_, 0), 0u) << "the live data starts over";
    }
    LiveBattleMatchFlow_Delete(flow_);
    flow_ = nullptr;
  }
}

TEST_F(LiveFlow, AfterTheLastAllowedBattleTheMenuQuitsAndSavesTheFinishOnce) {
  SaveEntry(m2kit::LiveEntryKind::kValid, LIVE_STATUS_TEAM);
  // Locked beforehand so that the check below can see the finish release the battle box.
  BattleBoxSave_SetFlags(getBattleBox(GameData_GetSaveControl(gd_)), BATTLE_BOX_LIVE_LOCK);
  // Count 0 is the number of battles. Raised to the kit entry's limit, it makes the menu quit
  // instead of offering V12.
  LiveMatchData_AddCount(live_, 0, (s32)m2kit::kLiveEntryBattles);
  Start(LIVE_FLOW_MODE_MENU);
  auto shown = Run();
  EXPECT_EQ(LiveBattleMatchFlow_GetResult(flow_), LIVE_FLOW_RESULT_MENU);
  EXPECT_TRUE(Has(shown, "V10")) << "the save's message";
  EXPECT_TRUE(Has(shown, "V25"));
  EXPECT_TRUE(Has(shown, "V31"));
  EXPECT_FALSE(Has(shown, "V12")) << "no main menu";
  EXPECT_EQ(TournamentEntry_GetField(entry_, 10), LIVE_STATUS_FINISHED);
  EXPECT_FALSE(BattleBoxSave_CheckFlags(getBattleBox(GameData_GetSaveControl(gd_)), BATTLE_BOX_LIVE_LOCK));
  // The next Start replaces the pointer, and TearDown deletes that second flow. The save is left
  // as it is, so the second run meets the finished status written by the first.
  LiveBattleMatchFlow_Delete(flow_);

  // Back again: the finished menu at once, nothing saved again.
  Start(LIVE_FLOW_MODE_MENU);
  shown = Run();
  EXPECT_EQ(LiveBattleMatchFlow_GetResult(flow_), LIVE_FLOW_RESULT_MENU);
  EXPECT_FALSE(Has(shown, "V10"));
  EXPECT_FALSE(Has(shown, "V25"));
  EXPECT_TRUE(Has(shown, "V29"));
}

TEST_F(LiveFlow, ARecordedBattleCountsByItsOutcomeAndKeepsTheOpponent) {
  SaveEntry(m2kit::LiveEntryKind::kValid, LIVE_STATUS_TEAM);
  // The wins and losses are running totals, as the live data is not reset between cases: outcomes
  // 0 and 3 each add a loss, 1 and 4 a win, and 2 adds only a battle.
  struct Case {
    u32 outcome, wins, losses;
  } cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 2}, {4, 2, 2}};
  u32 battles = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.outcome);
    summary_.outcome = c.outcome;
    summary_.opponentLeft = 2;
    summary_.opponentHp = 40;
    // The last byte differs in each case, so every battle brings a new opponent.
    const u8 mac[6] = {1, 2, 3, 4, 5, (u8)c.outcome};
    std::memcpy(partner_.zero0, mac, 6);
    Start(LIVE_FLOW_MODE_RECORD);
    const auto shown = Run();
    EXPECT_EQ(LiveBattleMatchFlow_GetResult(flow_), LIVE_FLOW_RESULT_RECORDED);
    EXPECT_TRUE(Has(shown, "V10"));
    battles++;
    EXPECT_EQ(LiveMatchData_GetCount(live_, 0), battles);
    EXPECT_EQ(LiveMatchData_GetCount(live_, 1), c.wins);
    EXPECT_EQ(LiveMatchData_GetCount(live_, 2), c.losses);
    EXPECT_TRUE(LiveMatchData_HasOpponent(live_, mac));
    // Opponents are stored in battle order, the first at index 0, with the Vosks left in params[0]
    // and the HP in params[1].
    EXPECT_EQ(live_->opponents[battles - 1].params[0], 2);
    EXPECT_EQ(live_->opponents[battles - 1].params[1], 40);
    LiveBattleMatchFlow_Delete(flow_);
    flow_ = nullptr;
  }
}

// Bit n gives message 42 + n for bits 0 to 8: 0x21 has bits 0 and 5 set, hence 42 and 47. Bit 9,
// in 0x200, gives none.
TEST(LiveFlowRules, EachFailedRuleIsToldOnceInOrder) {
  struct Case {
    u32 bits;
    std::vector<u32> messages;
  } cases[] = {
      {0x21, {42, 47}}, {0, {}}, {0x100, {50}}, {0x1FF, {42, 43, 44, 45, 46, 47, 48, 49, 50}}, {0x200, {}}};
  for (const Case &c : cases) {
    std::vector<u32> told;
    u32 bit = 0;
    // A return of 0 ends the loop. The search resumes one past the bit found, or the same rule
    // would be told forever: for 0x21 `from` goes 0, 1, 6.
    for (u32 from = 0; u32 m = LiveBattleMatchFlow_NextFailMessage(c.bits, from, &bit); from = bit + 1)
      told.push_back(m);
    EXPECT_EQ(told, c.messages) << c.bits;
  }
}

} // namespace livebattlematch_flow_test
