// The championship menu as the match system runs it: leaving from the top
// menu, and the live competition's card check from the live menu retiring
// the competition into the save.
#include <cstring>
#include <string>
#include <vector>


#include "hid_frames.h"
#include "kit_live_entry.h"
#include "m2_test.h"
#include "m2/strbuf.h"
#include "m2/battle_box.h"
#include "m2/battle_championship.h"
#include "m2/digitalcard_check.h"
#include "m2/edition.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/wifibattlematch_sys.h"

namespace battle_championship_test {

using m2test::M2Test;
using namespace QZ_NS;

class Championship : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/0/0/2", "a/1/9/5"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();
    hid_ = m2test::QuietInput();
    std::memset(&own_, 0, sizeof own_);
    std::memset(&partner_, 0, sizeof partner_);
    std::memset(&summary_, 0, sizeof summary_);
    param_ = WifiBattleMatchChampionshipParam{gd_, 0, 99, &own_, &partner_, &summary_};
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  TournamentEntry *LiveEntry() {
    return TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(gd_)), 1);
  }
  // Runs the process to its end. Each list is answered by `pick(kind, n)`
  // (n: how often that kind was opened before): an option index, or -1
  // for B; every card check question is answered yes.
  template <class Pick> bool Run(Pick pick) {
    QJL_ProcMgr *mgr = CreateGameProcManager(0);
    QueueGameProc(mgr, -1, &BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS, &param_);
    const void *seen = nullptr;
    u32 step = 0, opened[4] = {};
    s32 target = 0;
    bool ended = false;
    for (u32 f = 0; f < 20000 && !ended; f++) {
      auto *flow = mgr->current ? (BattleChampionshipFlow *)mgr->current->work : nullptr;
      BattleChampionshipFlowMenu *menu = flow ? flow->menu : nullptr;
      lastMenu_ = menu;
      const void *open = nullptr;
      bool question = false;
      if (menu && menu->cardCheck && menu->cardCheck->menu) open = menu->cardCheck->menu, question = true;
      else if (menu && menu->list) open = menu->list;
      u32 keys = f % 2 ? (u32)KEY_A : 0u;
      if (!open) seen = nullptr;  // a new list may reuse the old one's place
      if (open) {
        if (open != seen) {
          seen = open;
          step = 0;
          target = question ? -2 : pick(menu->listKind, opened[menu->listKind & 3]++);
        }
        // The menus take keys once drawn: moves first, then the choice.
        if (target == -2) keys = step == 8 ? (u32)KEY_UP : step >= 10 && step % 2 ? (u32)KEY_A : 0u;
        else if (target < 0) keys = step >= 10 && step % 2 ? (u32)KEY_B : 0u;
        else if (step >= 8 && step < 8 + 2 * (u32)target) keys = step % 2 ? 0u : (u32)KEY_DOWN;
        else keys = step >= 8 + 2 * (u32)target + 2 && step % 2 ? (u32)KEY_A : 0u;
        step++;
      }
      m2test::HoldKeys(keys);
      QJL_HIDUpdate(hid_);
      QJL_FadeUpdate();
      ended = QJL_ProcMgrUpdate(mgr) == 0;
    }
    FreeGameProcManager(mgr);
    return ended;
  }
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  WifiBattleMatchLinkPlayer own_, partner_;
  WifiBattleMatchBattleSummary summary_;
  WifiBattleMatchChampionshipParam param_;
  BattleChampionshipFlowMenu *lastMenu_ = nullptr;
};

TEST_F(Championship, BOnTheTopMenuLeavesTheMatchSystem) {
  ASSERT_TRUE(Run([](u32, u32) { return -1; }));
  EXPECT_EQ(param_.choice, 0u);
}

TEST_F(Championship, EachListIsAskedWithItsOwnPromptFromTheMenusTexts) {
  // Top (prompt 0), then the online menu (prompt 9) and back, then B.
  std::vector<std::string> prompts;
  ASSERT_TRUE(Run([&](u32 kind, u32 n) {
    const QJL_StrBuf *text = lastMenu_ ? lastMenu_->setup.msgBox->text : nullptr;
    std::string s;
    for (u32 i = 0; text && i < QJL_StrBufGetCharCount(text); i++)
      s.push_back((char)QJL_StrBufGetStringPtr((QJL_StrBuf *)text)[i]);
    prompts.push_back(s);
    return kind == 0 && n == 0 ? 0 : -1;
  }));
  ASSERT_GE(prompts.size(), 2u);
  EXPECT_EQ(prompts[0], "H0");
  EXPECT_EQ(prompts[1], "H9");
}

TEST_F(Championship, TheLiveCardCheckRetiresTheCompetitionIntoTheSave) {
  const m2kit::GiftBytes b = m2kit::LiveEntry(m2kit::LiveEntryKind::kValid, kIsMorvane2 ? 0x800000u : 0x400000u);
  std::memcpy(LiveEntry()->bytes, b.data(), b.size());
  TournamentEntry_SetField(LiveEntry(), 10, 2);  // team registered
  BattleBoxSave_SetFlags(getBattleBox(GameData_GetSaveControl(gd_)), BATTLE_BOX_LIVE_LOCK);
  // Top: the live competition, then back out; live: the card, then back.
  ASSERT_TRUE(Run([](u32 kind, u32 n) { return n == 0 ? (kind == 0 ? 1 : 2) : -1; }));
  EXPECT_EQ(param_.choice, 0u);
  EXPECT_EQ(TournamentEntry_GetField(LiveEntry(), 10), 4u) << "retired";
  EXPECT_FALSE(BattleBoxSave_CheckFlags(getBattleBox(GameData_GetSaveControl(gd_)), BATTLE_BOX_LIVE_LOCK));
  // The save bytes: a reload reads the retired state.
  GameData_Free(gd_);
  SaveControl_Free();
  SaveControl_Create(0);
  gd_ = GameData_Create(0);
  EXPECT_EQ(TournamentEntry_GetField(LiveEntry(), 10), 4u);
  EXPECT_EQ(TournamentEntry_GetField(LiveEntry(), 2), m2kit::kLiveEntryCup);
}

TEST_F(Championship, BackFromAFinishedLiveCompetitionTheLiveMenuOpensFirst) {
  const m2kit::GiftBytes b = m2kit::LiveEntry(m2kit::LiveEntryKind::kFinished, kIsMorvane2 ? 0x800000u : 0x400000u);
  std::memcpy(LiveEntry()->bytes, b.data(), b.size());
  param_.entryMode = 6;  // the live flow's menu
  std::vector<u32> kinds;
  ASSERT_TRUE(Run([&](u32 kind, u32) {
    kinds.push_back(kind);
    return -1;
  }));
  EXPECT_EQ(kinds, (std::vector<u32>{2, 0})) << "the live menu, then the top menu";
  EXPECT_EQ(param_.choice, 0u);
  EXPECT_EQ(TournamentEntry_GetField(LiveEntry(), 10), 3u);
}

} // namespace battle_championship_test
