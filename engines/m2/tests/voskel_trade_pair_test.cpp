// One side of the trade's pair: both instances start the infrared variant
// of the trade application over the host's link, run a round's start (box
// counts, colour tables, points 22 and 18) up to the band, and leave
// together through point 20. The child has more boxes than the parent, so
// each side's idea of the other's boxes shows that the exchange crossed.
// With NET_PAIR_OTHER both sides instead pick their party's first creature
// on the band, put it up, answer trade and go on to the trade scene; each
// sees the other's creature on side 1. With NET_PAIR_OTHER=2 the parent
// quits by the touch bar's back icon while the child puts a creature up:
// each reads the other's select code, both return to the band; then both
// quit and leave with result 3. With NET_PAIR_OTHER=3 the child's party
// holds one creature: both put up and answer trade, the child's answer is
// the last able fighter's refusal and both return to the band. With
// NET_PAIR_OTHER=4 the trade goes on past the scene: both save in step,
// each party and reloaded save holds the other's creature, a new round
// reaches the band and both leave together. With NET_PAIR_LOSE too the
// child dies in the save, as it starts (before its commit) or, with
// NET_PAIR_AFTER, once its commit is through: the parent ends on the link
// error with its game data as before the trade, or with the trade kept.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "qvssnd/qvssnd_testing.h"
#include "sim7/wmsp.h"
#include "m2_test.h"
#include "hid_frames.h"
#include "net_pair_side.h"
#include "net_test_table.h"
#include "real_radio.h"
#include "m2/arc.h"
#include "m2/box_save.h"
#include "m2/font.h"
#include "m2/text_rnd.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/net_whpipe.h"
#include "m2/wih.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_band.h"
#include "m2/voskel_trade_views.h"
#include "m2/vosktrade_save.h"
#include "m2/wipe.h"

namespace voskel_trade_pair {

using namespace QZ_NS;
using namespace m2pair;

constexpr HeapID kNetHeap = 90;
constexpr u8 kSend = 192;
constexpr u32 kGgid = 0x4A27;
constexpr int kWaitMs = 20000;

class NetPairTrade : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    Heaps();
    initTableArea(0);
    m2test::QuietInput();
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    gameData_ = StartGameData();
    // The font and window palettes, the window frames and the time icon;
    // the trade screens' and the scene's pictures, creature icons and sprites.
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/8/2", "a/1/0/3", "a/0/0/7", "a/0/0/4", "a/1/0/4", "a/1/0/5"})
      UseKitArchive(a);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    QJL_TextRndInit(0);
    QJL_NetErrInit(1);
    m2kit::gNetTestTable = {};
    m2test::gRealRadio = true;
    {
      // The scenes and the trade's end play their music: the sound library runs.
      if (!qvssndtest::UseRunner()) Fail("no sound runner");
      if (!std::filesystem::exists("snd/sound.bin")) UseKitArchive("snd/sound.bin");
      QJL_SndInit();
    }
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kWaitMs);
    init_ = m2kit::NetTestInit(kNetHeap, kSend);
    init_.mpMode = 0;  // each side sends its own packets
    init_.groupId = kGgid;
  }
  void Frame() {
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    GCTX_HIDUpdate();
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    FrameWait();
  }
  template <class F> void Until(const char *what, F ok) {
    FramesUntil(what, [this] { Frame(); }, ok, 100000, kWaitMs);
  }
  // The other side may still be fading out of its trade: a link that drops
  // under it then is its link error. This side keeps the link a moment
  // longer, then leaves it.
  void LeaveTheLink() {
    for (int i = 0; i < 120; i++) Frame();
    QJL_NetExit(nullptr);
  }
  void Connect() {
    if (QJL_NetInit(&init_, nullptr, nullptr) == 0 && !QJL_NetGetSys()) Fail("the layer does not start");
    Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
    if (IsParent()) {
      QJL_NetStartServer();
      Until("child", [] { return NetSystem_GetChildBits() != 0; });
    } else {
      QJL_NetStartAsParent(kMac[0]);
      Until("connection", [] { return WH_GetSystemState() == WH_SYSSTATE_CONNECTED && NetSystem_GetNetId() == 1; });
    }
    Until("negotiation", [] {
      NetHandle_SendNegotiation();
      return QJL_NetGetNegotiatedCount() == 2;
    });
  }
  VoskelTradeWork *Work() { return proc_ && !done_ ? (VoskelTradeWork *)proc_->work : nullptr; }

  void Run() {
    BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gameData_);
    if (!IsParent()) BoxSaveAccessor_UnlockMoreBoxes(boxes);
    const u32 own = BoxSaveAccessor_GetAvailableBoxCount(boxes);
    Say("has " + std::to_string(own) + " boxes");
    // Two creatures each, so neither puts up its last able fighter.
    const char *variant = std::getenv("NET_PAIR_OTHER");
    const bool alone = variant && *variant == '3' && !IsParent();
    for (u16 species : {IsParent() ? (u16)25 : (u16)7, (u16)1}) {
      if (alone && species == 1) break;
      PartyVsk c{};
      VoskParty_CreateVsk(&c, species, 10, 0x1234, 0, 0x5678);
      VoskParty_AddVsk(GameData_GetParty(gameData_), &c);
    }
    Connect();
    param_.gameData = gameData_;
    proc_ = QJL_ProcCreate(0, &VOSKELTRADE_IRC_PROC_FUNCTIONS, &param_, 0);
    Frame();
    VoskelTradeWork *w = Work();
    if (!w) Fail("the trade did not start");
    if (!VoskelTrade_IsNetwork(w)) Fail("the trade does not see the link");
    // Once built, the colour table this side sends gets its own pattern:
    // the new games' empty boxes would give both sides the same zeros.
    Until("the colour table", [&] { return Work() && Work()->step == VoskelTrade_StepBuildTradeRecord; });
    for (u32 i = 0; i < VOSKELTRADE_COLOR_SLOTS; i++) w->ownBoxColors[i] = (u8)(i % 7 + (IsParent() ? 1 : 8));
    Until("the band", [&] { return Work() && Work()->step == VoskelTrade_StepBrowseGrid; });
    const u32 peer = w->peerBoxCount;
    bool colours = true;
    for (u32 i = 0; i < VOSKELTRADE_COLOR_SLOTS; i++)
      colours = colours && w->peerBoxColors[i] == (u8)(i % 7 + (IsParent() ? 8 : 1));
    Say("reached the band, the other side has " + std::to_string(peer) + " boxes" +
        (colours ? " and its colour table arrived" : " but its colour table did not arrive"));
    if (const char *v = std::getenv("NET_PAIR_OTHER"); v && *v)
      return *v == '2' ? Quit(w) : *v == '3' ? Refuse(w) : *v == '4' ? Complete(w) : Choose(w);
    VoskelTrade_SetState(w, VoskelTrade_StepStartSync20);
    Until("the end", [&] { return done_ != FALSE; });
    if (param_.result == TRADE_RESULT_LINK_ERROR) Fail("the trade ended on a link error");
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    Say("left together");
    LeaveTheLink();
    Until("end", [] { return QJL_NetIsEnded(); });
    Done();
  }

  // A key held for one frame, then let go.
  void Press(u32 keys) {
    m2test::HoldKeys(keys);
    Frame();
    m2test::HoldKeys(0);
    Frame();
  }
  // A menu takes keys after its opening frames; A picks its first item.
  void FirstItem(const char *what, VoskelTradeStep waiting) {
    Until(what, [&] { return Work() && Work()->step == waiting && Work()->taskMenu; });
    for (int i = 0; i < 30; i++) Frame();
    Press(KEY_A);
  }
  void Choose(VoskelTradeWork *w) {
    w->cursorColumn = w->cursorRow = 0;
    Press(KEY_A);
    FirstItem("the pick menu", VoskelTrade_StepPeerSummaryMenu);
    FirstItem("the put-up menu", VoskelTrade_StepMenuChoice);
    FirstItem("the trade question", VoskelTrade_StepMainMenuChoice);
    const u32 mine = VoskParty_GetParam(VoskelTrade_GetVsk(w, 0), 5, nullptr);
    const u32 theirs = VoskParty_GetParam(VoskelTrade_GetVsk(w, 1), 5, nullptr);
    Say("put up species " + std::to_string(mine) + " and saw species " + std::to_string(theirs) + ", from the " +
        (VoskelTrade_GetSideValue(w, 1) ? "party" : "boxes"));
    Until("the trade scene", [&] { return done_ != FALSE || (Work() && Work()->demoWork); });
    if (done_) Fail("the trade ended before its scene, result " + std::to_string(param_.result));
    // The scene plays on a while, so the other side reaches its own before
    // this one leaves the link; then it stops here.
    for (int i = 0; i < 300 && !done_; i++) Frame();
    proc_ = nullptr;
    Say("both answered trade and went to the scene");
    LeaveTheLink();
    Until("end", [] { return QJL_NetIsEnded(); });
    Done();
  }

  // The scene plays to its end, which hands over to the completion.
  void Complete(VoskelTradeWork *w) {
    w->cursorColumn = w->cursorRow = 0;
    Press(KEY_A);
    FirstItem("the pick menu", VoskelTrade_StepPeerSummaryMenu);
    FirstItem("the put-up menu", VoskelTrade_StepMenuChoice);
    FirstItem("the trade question", VoskelTrade_StepMainMenuChoice);
    PartyVsk theirs;
    std::memcpy(&theirs, VoskelTrade_GetVsk(w, 1), sizeof theirs);
    Until("the scene", [&] { return done_ != FALSE || (Work() && w->demoWork); });
    if (done_) Fail("the trade ended before its scene, result " + std::to_string(param_.result));
    PartyVsk before;
    std::memcpy(&before, VoskParty_GetVsk(GameData_GetParty(gameData_), 0), sizeof before);
    Until("the save", [&] { return Work() && w->saveTask; });
    const char *lose = std::getenv("NET_PAIR_LOSE"), *after = std::getenv("NET_PAIR_AFTER");
    if (lose && *lose) {
      const bool late = after && *after;
      if (!IsParent()) {
        Until("the moment to die", [&] { return !late || !w->mailBackup; });
        Say(late ? "dies after its commit" : "dies before its commit");
        raise(SIGKILL);
      }
      Until("the link error", [&] { return done_ != FALSE; });
      const bool same = std::memcmp(VoskParty_GetVsk(GameData_GetParty(gameData_), 0), &before, sizeof before) == 0;
      Say("ended with result " + std::to_string(param_.result) +
          (same ? ", its party as before the trade" : ", the trade kept"));
      QJL_ProcFree(proc_);
      proc_ = nullptr;
      Done();
    }
    Until("the new round", [&] { return Work() && w->step == VoskelTrade_StepRestartNetSession; });
    if (param_.result == TRADE_RESULT_LINK_ERROR) Fail("the trade ended on a link error");
    PartyVsk *got = VoskParty_GetVsk(GameData_GetParty(gameData_), 0);
    const bool same = std::memcmp(got, &theirs, sizeof theirs) == 0;
    const u32 species = VoskParty_GetParam(got, 5, nullptr);
    if (SaveControl_Reload(SaveControlWork) != SAVE_LOAD_OK) Fail("the save does not reload");
    VoskParty *saved = (VoskParty *)SaveControl_GetVoskPartySave(SaveControlWork);
    const u32 kept = VoskParty_GetParam(VoskParty_GetVsk(saved, 0), 5, nullptr);
    Say("holds species " + std::to_string(species) + (same ? " as sent" : " changed") + ", its save species " +
        std::to_string(kept));
    Until("the band again", [&] { return Work() && w->step == VoskelTrade_StepBrowseGrid; });
    for (int i = 0; i < 10; i++) Frame();
    QuitByTheBar(w);
    Until("the end", [&] { return done_ != FALSE; });
    Say("left together with result " + std::to_string(param_.result));
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    LeaveTheLink();
    Until("end", [] { return QJL_NetIsEnded(); });
    Done();
  }

  // The back icon at the bar's right end, then the quit prompt's first item.
  void QuitByTheBar(VoskelTradeWork *w) {
    m2test::TouchAt(236, 172);
    Frame();
    m2test::TouchAt(-1, 0);
    FirstItem("the quit prompt", VoskelTrade_StepSummaryMenuChoice);
    Press(KEY_A);  // the first key after touching only shows the menu's cursor
  }
  // The select codes the ready exchange reads: own, then the partner's.
  std::string CodesAtTheIntro(VoskelTradeWork *w) {
    const u32 me = VoskelTrade_GetMyNetId() & 1;
    u32 own = 0, partner = 0;
    Until("the ready exchange", [&] { return Work() && Work()->step == VoskelTrade_StepIntro; });
    while (Work() && w->step == VoskelTrade_StepIntro) {
      own = w->selectCode[me], partner = w->selectCode[1 - me];
      Frame();
    }
    return std::to_string(own) + " against " + std::to_string(partner);
  }
  void Refuse(VoskelTradeWork *w) {
    w->cursorColumn = w->cursorRow = 0;
    Press(KEY_A);
    FirstItem("the pick menu", VoskelTrade_StepPeerSummaryMenu);
    FirstItem("the put-up menu", VoskelTrade_StepMenuChoice);
    FirstItem("the trade question", VoskelTrade_StepMainMenuChoice);
    const u32 me = VoskelTrade_GetMyNetId() & 1;
    u32 own = 0, partner = 0;
    Until("the answers", [&] { return Work() && w->step == VoskelTrade_StepResolveCursorResult; });
    while (Work() && w->step == VoskelTrade_StepResolveCursorResult) {
      own = w->selectCode[me], partner = w->selectCode[1 - me];
      Frame();
    }
    Say("read answers " + std::to_string(own) + " against " + std::to_string(partner));
    Until("the message", [&] { return Work() && w->step == VoskelTrade_StepShowWaitMessageA; });
    for (int i = 0; i < 60; i++) Frame();
    Press(KEY_B);
    Until("the band again", [&] { return Work() && w->step == VoskelTrade_StepBrowseGrid; });
    Say("is back on the band");
    VoskelTrade_SetState(w, VoskelTrade_StepStartSync20);
    Until("the end", [&] { return done_ != FALSE; });
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    LeaveTheLink();
    Until("end", [] { return QJL_NetIsEnded(); });
    Done();
  }
  void Quit(VoskelTradeWork *w) {
    if (IsParent()) {
      QuitByTheBar(w);
    } else {
      w->cursorColumn = w->cursorRow = 0;
      Press(KEY_A);
      FirstItem("the pick menu", VoskelTrade_StepPeerSummaryMenu);
      FirstItem("the put-up menu", VoskelTrade_StepMenuChoice);
    }
    Say("read codes " + CodesAtTheIntro(w));
    Until("the message", [&] { return Work() && w->step == VoskelTrade_StepShowWaitMessageA; });
    for (int i = 0; i < 60; i++) Frame();
    Press(KEY_B);
    Until("the band again", [&] { return Work() && w->step == VoskelTrade_StepBrowseGrid; });
    Say("is back on the band");
    for (int i = 0; i < 10; i++) Frame();
    QuitByTheBar(w);
    Say("read codes " + CodesAtTheIntro(w));
    Until("the end", [&] { return done_ != FALSE; });
    Say("left with result " + std::to_string(param_.result));
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    LeaveTheLink();
    Until("end", [] { return QJL_NetIsEnded(); });
    Done();
  }

  QJL_FrameWork frame_{};
  QJL_NetInitData init_;
  GameData *gameData_ = nullptr;
  VoskelTradeParam param_{};
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
};

TEST_F(NetPairTrade, DISABLED_Parent) { Run(); }
TEST_F(NetPairTrade, DISABLED_Child) { Run(); }

} // namespace voskel_trade_pair
