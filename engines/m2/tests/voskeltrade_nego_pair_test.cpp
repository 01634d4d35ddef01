// One side of the negotiation's pair: both instances start the union-room
// variant of the trade over the host's link, each offers three creatures
// and withdraws the third, both answer the final question, each picks the
// other's first offer and both accept; each side leaves once its trade scene starts.
// With NET_PAIR_OTHER each side holds two creatures, offers both and
// withdraws the first, says it is done by the touch bar's offer icon, picks
// the other's remaining offer, looks at its summary, and accepts; the scene plays to its end, the
// summaries cross at point 23, both save in step, each party and reloaded
// save holds the other's creature where its own was, a new round reaches
// the band and both leave together with result 3. With NET_PAIR_LOSE the
// child dies in the save, before its commit (the parent stays on online
// error 41's screen until the host's exit frame) or, with NET_PAIR_AFTER,
// after it.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "os/os_tick.h"
#include "sim7/wmsp.h"
#include "hid_frames.h"
#include "qvssnd/qvssnd_testing.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "net_test_table.h"
#include "real_radio.h"
#include "m2/arc.h"
#include "m2/font.h"
#include "m2/snd.h"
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
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/record.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskeltrade_nego.h"
#include "m2/voskel_trade_band.h"
#include "m2/vosktrade_save.h"
#include "m2/wipe.h"

namespace voskeltrade_nego_pair {

using namespace QZ_NS;
using namespace m2pair;

constexpr HeapID kNetHeap = 90;
constexpr u8 kSend = 192;
constexpr u32 kGgid = 0x4A28;
constexpr int kWaitMs = 30000;
// Each side's party: the first two are offered, the third withdrawn.
constexpr u16 kSpecies[2][3] = {{1, 4, 7}, {25, 7, 4}};
// The completed trade's parties: the second of each is the one traded.
constexpr u16 kTradedSpecies[2][2] = {{1, 4}, {25, 7}};
constexpr u32 kRecordUnionTrades = 12;

bool NegoPairCompletes() {
  const char *v = std::getenv("NET_PAIR_OTHER");
  return v && *v;
}

class NetPairTradeNego : public m2test::M2Test {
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
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1",
                          "a/0/2/4", "a/3/0/2", "a/0/8/2", "a/1/0/3", "a/0/0/7", "a/0/0/4", "a/0/8/9", "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/1/0/4", "a/1/0/5"})
      UseKitArchive(a);
    // The scene plays its music: the sound library runs.
    if (!qvssndtest::UseRunner()) Fail("no sound runner");
    if (!std::filesystem::exists("snd/sound.bin")) UseKitArchive("snd/sound.bin");
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    QVL_PersonalInit(0);
    QJL_TextRndInit(0);
    QJL_NetErrInit(1);
    QJL_SndInit();
    VoskParty *party = GameData_GetParty(gameData_);
    VoskParty_Init(party);
    const u32 count = NegoPairCompletes() ? 2 : 3;
    for (u32 i = 0; i < count; i++) {
      const u16 species = NegoPairCompletes() ? kTradedSpecies[Side()][i] : kSpecies[Side()][i];
      PartyVsk c{};
      VoskParty_CreateVsk(&c, species, 10, 0x100 + Side(), 0, 0x200 + species);
      VoskParty_AddVsk(party, &c);
    }
    // A place of its own, so the other side's survey takes this one's summary.
    PlayerInfo_SetCountryAndProvince(GetGameDataPlayerInfo(gameData_), (u8)(2 + Side()), 0);
    m2kit::gNetTestTable = {};
    m2test::gRealRadio = true;
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kWaitMs);
    init_ = m2kit::NetTestInit(kNetHeap, kSend);
    init_.mpMode = 0;
    init_.groupId = kGgid;
  }
  static u32 Side() { return IsParent() ? 0 : 1; }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    GCTX_HIDUpdate();
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    FrameWait();
    frames_++;
  }
  // Frames, A pressed one in eight, until `ok`.
  template <class F> void Until(const char *what, F ok, bool answer = false) {
    FramesUntil(what, [&] { Frame(answer && frames_ % 8 == 0 ? (u32)KEY_A : 0u); }, ok, 100000, kWaitMs);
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
  static u32 Species(PartyVsk *c) { return c ? VoskParty_GetParam(c, 5, nullptr) : 0; }

  void Run() {
    Connect();
    param_.gameData = gameData_;
    proc_ = QJL_ProcCreate(0, &VOSKELTRADE_UNION_PROC_FUNCTIONS, &param_, 0);
    Frame();
    VoskelTradeWork *w = Work();
    if (!w || !VoskelTrade_IsNetwork(w)) Fail("the trade did not start on the link");
    Until("the band", [&] { return Work() && w->step == VoskelTrade_StepBrowseGrid; }, true);
    if (NegoPairCompletes()) return Complete(w);
    const s32 party = w->boxCount;
    for (s32 slot = 0; slot < 3; slot++)
      Until("an offer sent", [&] { return VosktradeNego_AddSelectedAsOffer(w, slot, party) != FALSE; });
    // The third is withdrawn as the band does it: picked again.
    w->pendingBox = party, w->pendingSlot = 2;
    VoskelTrade_SetState(w, VosktradeNego_StepSendOfferRemoval);
    Until("the withdrawal", [&] { return w->step == VoskelTrade_StepBrowseGrid; });
    Until("the other's offers", [&] {
      return w->offerSlots[3] == 0 && w->offerSlots[4] == 1 && w->offerSlots[5] == -1 && !(w->ackFlags & 0x0F);
    });
    Say("has the other's offers, species " + std::to_string(Species(w->offerVrens[3])) + " and " +
        std::to_string(Species(w->offerVrens[4])) + ", and " + std::to_string(VosktradeNego_CountOwnOffers(w)) +
        " of its own");
    VoskelTrade_SetState(w, VosktradeNego_StepShowCancelMessage);
    Until("the offer browse", [&] { return w->step == VosktradeNego_StepBrowseOffersMain; }, true);
    Until("the trade question", [&] { return w->step == VosktradeNego_StepOpenConfirmMenu; }, true);
    Say("picked species " + std::to_string(Species(VoskelTrade_GetVsk(w, 0))) + " for species " +
        std::to_string(Species(VoskelTrade_GetVsk(w, 1))));
    Until("the trade scene", [&] { return done_ != FALSE || (Work() && Work()->demoWork); }, true);
    if (done_) Fail("the trade ended before its scene, result " + std::to_string(param_.result));
    // The scene plays on a while, so the other side reaches its own before
    // this one leaves the link; then it stops here.
    for (int i = 0; i < 300 && !done_; i++) Frame();
    proc_ = nullptr;
    Say("agreed and went on to the trade scene");
    LeaveTheLink();
    Until("end", [] { return QJL_NetIsEnded(); });
    Done();
  }

  // A key held for one frame, then let go.
  void Press(u32 keys) {
    Frame(keys);
    Frame();
  }
  void Complete(VoskelTradeWork *w) {
    const s32 party = w->boxCount;
    for (s32 slot = 0; slot < 2; slot++)
      Until("an offer sent", [&] { return VosktradeNego_AddSelectedAsOffer(w, slot, party) != FALSE; });
    // The first is withdrawn as the band does it: picked again.
    w->pendingBox = party, w->pendingSlot = 0;
    VoskelTrade_SetState(w, VosktradeNego_StepSendOfferRemoval);
    Until("the withdrawal", [&] { return w->step == VoskelTrade_StepBrowseGrid; });
    Until("the other's offer", [&] {
      return w->offerSlots[3] == -1 && w->offerSlots[4] == 1 && w->offerSlots[5] == -1 && !(w->ackFlags & 0x0F);
    });
    Say("has the other's offer of species " + std::to_string(Species(w->offerVrens[4])) + " and " +
        std::to_string(VosktradeNego_CountOwnOffers(w)) + " of its own");
    // Done offering: the touch bar's offer icon, by its key.
    for (int i = 0; i < 10; i++) Frame();
    Press(KEY_START);
    Until("the finish question", [&] { return w->step == VosktradeNego_StepCancelMenuChoice; });
    Until("the offer browse", [&] { return w->step == VosktradeNego_StepBrowseOffersMain; }, true);
    // The other's remaining offer is its second: the cursor's second place.
    for (int i = 0; i < 10; i++) Frame();
    Press(KEY_DOWN);
    if (w->cursorChoice != 1) Fail("the offer cursor is at " + std::to_string(w->cursorChoice));
    // Picked, its summary looked at, and back to the offers by the bar.
    Press(KEY_A);
    Until("the offer's menu", [&] { return w->step == VosktradeNego_StepOfferActionChoice && w->taskMenu; });
    for (int i = 0; i < 30; i++) Frame();
    Press(KEY_DOWN);
    Press(KEY_A);
    Until("the summary", [&] { return w->step == VosktradeNego_StepBrowseOffers && QJL_WipeIsFinished(); });
    for (int i = 0; i < 10; i++) Frame();
    const bool looked = w->summaryOpen && w->summaryWindow;
    m2test::TouchAt(236, 172);
    Frame();
    m2test::TouchAt(-1, 0);
    Until("the offers again", [&] { return w->step == VosktradeNego_StepBrowseOffersMain && !w->summaryOpen; });
    Say(looked ? "looked at the other's offer's summary" : "saw no summary");
    Until("the trade question", [&] { return w->step == VosktradeNego_StepOpenConfirmMenu; }, true);
    PartyVsk theirs;
    std::memcpy(&theirs, VoskelTrade_GetVsk(w, 0), sizeof theirs);
    Say("picked species " + std::to_string(Species(VoskelTrade_GetVsk(w, 0))) + " for species " +
        std::to_string(Species(VoskelTrade_GetVsk(w, 1))));
    RecordBlock *records = (RecordBlock *)GameData_GetRecords(gameData_);
    const u32 tradesBefore = RecordGet(records, kRecordUnionTrades);
    Until("the trade scene", [&] { return done_ != FALSE || (Work() && w->demoWork); }, true);
    if (done_) Fail("the trade ended before its scene, result " + std::to_string(param_.result));
    Until("the summaries", [&] { return done_ != FALSE || w->step == VosktradeSave_StepWaitSyncRange; });
    Until("the save", [&] { return done_ != FALSE || w->saveTask; });
    if (const char *lose = std::getenv("NET_PAIR_LOSE"); lose && *lose) return Lost(w);
    Until("the new round", [&] { return done_ != FALSE || w->step == VoskelTrade_StepRestartNetSession; });
    if (done_) Fail("the trade ended in its completion, result " + std::to_string(param_.result));
    // The received creature takes the given one's place, party slot 1.
    PartyVsk *got = VoskParty_GetVsk(GameData_GetParty(gameData_), 1);
    const u32 species = Species(got);
    const bool friendly = VoskParty_GetParam(got, 9, nullptr) == 70;
    const u32 trades = RecordGet(records, kRecordUnionTrades) - tradesBefore;
    RuderEdazuSurvey *survey = getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(gameData_));
    const RuderEdazuVisitor &v = survey->visitors[0];
    const std::string summary = "the other's summary from country " + std::to_string(v.info.country) +
                                ", it received species " + std::to_string(v.received) + " and gave species " +
                                std::to_string(v.given);
    if (SaveControl_Reload(GameData_GetSaveControl(gameData_)) != SAVE_LOAD_OK) Fail("the save does not reload");
    VoskParty *saved = (VoskParty *)SaveControl_GetVoskPartySave(GameData_GetSaveControl(gameData_));
    const bool kept = VoskParty_GetVskCount(saved) == 2 &&
                      std::memcmp(VoskParty_GetVsk(saved, 1), got, sizeof(PartyVsk)) == 0 &&
                      Species(VoskParty_GetVsk(saved, 0)) == kTradedSpecies[Side()][0];
    Say("holds species " + std::to_string(species) + (friendly ? " made friendly" : " unchanged") +
        (Species(&theirs) == species ? ", the one it picked" : ", not the one it picked") + ", its save " +
        (kept ? "the same" : "different") + ", " + std::to_string(trades) + " union trade recorded and " + summary);
    Until("the band again", [&] { return Work() && w->step == VoskelTrade_StepBrowseGrid; }, true);
    for (int i = 0; i < 10; i++) Frame();
    // The back icon at the bar's right end, then the quit prompt's first item.
    m2test::TouchAt(236, 172);
    Frame();
    m2test::TouchAt(-1, 0);
    Until("the quit prompt", [&] { return Work() && w->step == VoskelTrade_StepSummaryMenuChoice && w->taskMenu; });
    for (int i = 0; i < 30; i++) Frame();
    Press(KEY_A);  // the first key after touching only shows the menu's cursor
    Press(KEY_A);
    Until("the end", [&] { return done_ != FALSE; });
    Say("left together with result " + std::to_string(param_.result));
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    LeaveTheLink();
    Until("end", [] { return QJL_NetIsEnded(); });
    Done();
  }

  // The child dies in the save: as it starts, with the trade applied, or
  // once its commit has cleared that mark. A negotiation trade keeps no
  // copies: the parent ends on the link error with the trade in its game
  // data, showing online error 41 while it is still marked applied.
  void Lost(VoskelTradeWork *w) {
    const char *after = std::getenv("NET_PAIR_AFTER");
    const bool late = after && *after;
    if (!IsParent()) {
      Until("the moment to die", [&] { return !late ? w->tradeApplied != 0 : w->saveTask && !w->tradeApplied; });
      Say(late ? "dies after its commit" : "dies before its commit");
      raise(SIGKILL);
    }
    Say(std::string("holds species ") + std::to_string(Species(VoskParty_GetVsk(GameData_GetParty(gameData_), 1))) +
        (w->tradeApplied ? " with the trade applied" : " without the trade applied") + " as its save starts");
    // Error 41's screen waits for a reset: the host's exit frame ends the run there.
    setenv("QZPORT_EXIT_FRAME", std::to_string(OS_GetVBlankCount() + 600).c_str(), 1);
    gQJLNetErr.message = 0;
    Until("the link error", [&] { return done_ != FALSE; });
    const u32 species = Species(VoskParty_GetVsk(GameData_GetParty(gameData_), 1));
    Say("ended with result " + std::to_string(param_.result) + ", online error " +
        std::to_string(gQJLNetErr.message) + ", holding species " + std::to_string(species));
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    Done();
  }

  QJL_FrameWork frame_{};
  QJL_NetInitData init_;
  GameData *gameData_ = nullptr;
  VoskelTradeParam param_{};
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
  u32 frames_ = 0;
};

TEST_F(NetPairTradeNego, DISABLED_Parent) { Run(); }
TEST_F(NetPairTradeNego, DISABLED_Child) { Run(); }

} // namespace voskeltrade_nego_pair
