// Recorded battle playback through the real battle process: a battle
// recorded and replayed with every client of kind 2 to the same packets and
// result; chapter jumps from the recorder page that count exactly n marks
// and end where the straight replay stood; the stop that wins over a jump
// still counting down; the end messages 183 and 184; and a skip whose
// recording ends short of its chapter, which ends there with the view faded
// in and message 184 shown.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gx/gx_disp.h"

#include "battle_game_fixture.h"
#include "btl_kit_party.h"
#include "btl_server_support.h"
#include "btl_view_log.h"
#include "hid_frames.h"
#include "kit_rec_chunks.h"
#include "m2/btl_action.h"
#include "m2/btl_client.h"
#include "m2/btl_client_playback.h"
#include "m2/btl_services.h"
#include "m2/btl_main.h"
#include "m2/btl_rec.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/fade.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;

namespace QZ_NS {
extern s32 gBtlvRecorderPress;
}

namespace btlplayback {

enum : u32 {
  P_ITEM = 6, P_MOVE = 54, P_PP = 58, P_HP = 160, P_MAX_HP = 161, P_ATTACK = 162, P_DEFENSE = 163, P_SPEED = 164,
  MOVE_STRONG = 6,  // power 30 in the kit
  MOVE_OWN_TYPE = 280, MOVE_PROTECT = 333, MOVE_RAZOR_WIND = 351,  // the last charges a turn first
  ITEM_LEFTOVERS = 505,
};
constexpr int FRAME_CAP = 6000;

void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

// The process's main step, with a look at its work first each frame.
std::function<void(BtlMainWork *)> gEachFrame;
int WatchedMain(QJL_Proc *proc, int *seq, void *param, void *work) {
  if (gEachFrame) gEachFrame((BtlMainWork *)work);
  return BtlMain_ProcMain(proc, seq, param, work);
}

void Press(s32 button) { gBtlvRecorderPress = button + 1; }

// Both front creatures' HP as the player's client holds them.
std::vector<u32> ClientHp(BtlMainWork *w) {
  std::vector<u32> hp;
  BattleClient *c = w->clients[0];
  for (u32 side = 0; side < 2; side++)
    if (BattleVren *v = BattleParty_GetVren(GetPartyData(c->container, side), 0))
      hp.push_back((u32)GetBattleVrenStat(v, BVS_HP));
  return hp;
}

class Playback : public m2test::BattleGameTest {
 protected:
  void TearDown() override {
    gEachFrame = nullptr;
    gBtlvRecorderPress = 0;
    for (BtlSetup *s : setups_) BtlSetup_Free(s);
    BattleGameTest::TearDown();
  }
  BtlSetup *MakeSetup() {
    BtlSetup *s = BtlSetup_Create(0);
    setups_.push_back(s);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(s, gd_, &status);
    s->battleType = BTL_KIND_TRAINER;
    s->battleStyle = BTL_STYLE_SINGLE;
    s->result = 99;
    // Weak hits both ways: a battle of several turns.
    const u32 members[2][3] = {{1, 5, 20}, {29, 3, 5}};
    for (u32 i = 0; i < 2; i++) {
      s->parties[i] = VoskParty_Create(0);
      VoskParty_InitCore(s->parties[i], PARTY_SLOTS);
      PartyVsk *c = VoskParty_NewVsk((u16)members[i][0], 20, 1, 0, 0, 0);
      for (u32 m = 0; m < 4; m++) Set(c, P_MOVE + m, m == 0 ? (u32)MOVE_STRONG : 0u);
      Set(c, P_PP, 30);
      Set(c, P_MAX_HP, 40);
      Set(c, P_HP, 40);
      Set(c, P_ATTACK, members[i][1]);
      Set(c, P_DEFENSE, 10);
      Set(c, P_SPEED, members[i][2]);
      VoskParty_AddVsk(s->parties[i], c);
      QJL_HeapFree(c);
    }
    const u16 name[] = {0x101, 0x102, 0xFFFF};  // first trained by the named player, so it obeys
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    VoskParty_SetupMetData(VoskParty_GetVsk(s->parties[0], 0), 0, GetGameDataPlayerInfo(gd_), 0, 0);
    BtlSetup_AllocRecBuffer(s, 0);
    return s;
  }
  // A set-up that plays the stream back from the given seed.
  BtlSetup *MakePlayback(const u8 *stream, u32 length, const u8 *seed) {
    BtlSetup *s = MakeSetup();
    std::memcpy(s->recBuffer, stream, length);
    s->recLength = length;
    if (seed) std::memcpy(s->randomState, seed, sizeof s->randomState);
    s->recPlay = 1;
    return s;
  }
  int Run(BtlSetup *setup) {
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, WatchedMain, BtlMain_ProcExit};
    gBtlClientLogLength = 0;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup);
    int frames = 0;
    do {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
      QJL_FadeUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < FRAME_CAP);
    QJL_ProcMgrFree(mgr);
    return frames;
  }
  // The recorded battle: the player fights each turn.
  BtlSetup *Record() {
    BtlSetup *s = MakeSetup();
    for (u32 t = 0; t < 16; t++) m2test::QueueReply(0, {m2test::FightWord(MOVE_STRONG, 1)});
    EXPECT_LT(Run(s), FRAME_CAP);
    return s;
  }
  // The trainer battle's end report to the player's client: its result.
  static std::vector<u8> Report() {
    for (const m2test::SentCmd &c : m2test::PlayerClientLog())
      if (c.cmd == SVCMD_END_TRAINER) return c.data;
    return {};
  }
  static std::vector<std::vector<u8>> Packets() {
    std::vector<std::vector<u8>> out;
    for (const m2test::SentCmd &c : m2test::PlayerClientLog())
      if (c.cmd == SVCMD_SERVER_QUEUE) out.push_back(c.data);
    return out;
  }
  std::vector<BtlSetup *> setups_;
};

// Each turn's HP losses (command 1: target, amount) after each selection.
std::vector<std::vector<u32>> HpByTurn(const std::vector<m2test::SentCmd> &log) {
  std::vector<std::vector<u32>> turns;
  for (const m2test::SentCmd &c : log) {
    if (c.cmd == SVCMD_SELECT_ACTION) turns.emplace_back();
    if (c.cmd != SVCMD_SERVER_QUEUE || turns.empty()) continue;
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size()))
      if (q.cmd == 1 && q.args.size() == 2) turns.back().insert(turns.back().end(), q.args.begin(), q.args.end());
  }
  return turns;
}

// ---------------------------------------------------------------- record and replay

// The battle recorded through the process replays with every client of
// kind 2: the player's client is sent the same command packets byte for
// byte, each turn's hits are the same, and the result is the same.
TEST_F(Playback, ARecordedBattleReplaysToTheSamePacketsHpAndResult) {
  BtlSetup *rec = Record();
  ASSERT_EQ(rec->result, BTL_RES_WIN);
  const std::vector<u8> recReport = Report();
  ASSERT_EQ(recReport, (std::vector<u8>{0, 0, BTL_RES_WIN, 0}));
  const std::vector<std::vector<u8>> packets = Packets();
  const std::vector<std::vector<u32>> hp = HpByTurn(m2test::PlayerClientLog());
  ASSERT_GE(hp.size(), 3u) << "a battle of several turns";

  BtlSetup *play = MakePlayback(rec->recBuffer, rec->recLength, rec->randomState);
  std::vector<u32> kinds;
  gEachFrame = [&](BtlMainWork *w) {
    if (!kinds.empty()) return;
    for (u32 c = 0; c < 2; c++)
      if (w->clients[c]) kinds.push_back(w->clients[c]->kind);
  };
  ASSERT_LT(Run(play), FRAME_CAP);
  EXPECT_EQ(kinds, (std::vector<u32>{CLIENT_KIND_RECPLAY, CLIENT_KIND_RECPLAY}));
  EXPECT_EQ(Report(), recReport) << "the end report's result";
  EXPECT_EQ(HpByTurn(m2test::PlayerClientLog()), hp);
  const std::vector<std::vector<u8>> replayed = Packets();
  ASSERT_EQ(replayed.size(), packets.size());
  for (u32 i = 0; i < packets.size(); i++) EXPECT_EQ(replayed[i], packets[i]) << "packet " << i;
}

// The kit's trainer 10 against the kit party: its lead, at a quarter of its
// HP and holding Leftovers, takes its potion; the player protects on turn
// 1, then charges a two-turn move and fights on. Recorded, the battle
// replays to the same packets, the same hits each turn and the same end.
TEST_F(Playback, TheKitsTrainerBattleWithItsPotionLeftoversProtectAndATwoTurnMoveReplays) {
  for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/1/9", "a/0/2/1", "a/0/2/4", "a/3/0/2",
                        "a/0/8/9", "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/0/1/1", "a/0/2/3", "a/0/6/5", "a/0/6/6"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  VoskParty *party = GameData_GetParty(gd_);
  m2test::FillKitBattleParty(party);
  const u16 name[] = {0x101, 0x102, 0xFFFF};
  copyTrainerName(GetGameDataPlayerInfo(gd_), name);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd_), 0, 0);
  PartyVsk *lead = VoskParty_GetVsk(party, 0);
  VoskParty_SetMove(lead, MOVE_PROTECT, 1);
  VoskParty_SetMove(lead, MOVE_RAZOR_WIND, 2);
  const auto make = [&]() {
    BtlSetup *s = BtlSetup_Create(0);
    setups_.push_back(s);
    BtlFieldStatus status{};
    BtlSetup_SetTrainer1v1Single(s, gd_, &status, m2test::kKitBattleTrainer, 0);
    PartyVsk *foe = VoskParty_GetVsk(s->parties[1], 0);
    Set(foe, P_HP, VoskParty_GetParam(foe, P_MAX_HP, nullptr) / 4);
    Set(foe, P_ITEM, ITEM_LEFTOVERS);
    BtlSetup_AllocRecBuffer(s, 0);
    return s;
  };
  BtlSetup *rec = make();
  const u32 fight = m2test::FightWord(MOVE_OWN_TYPE, 1);
  m2test::QueueReply(0, {m2test::FightWord(MOVE_PROTECT, 0)});
  m2test::QueueReply(0, {m2test::FightWord(MOVE_RAZOR_WIND, 1)});
  for (u32 t = 0; t < 12; t++) m2test::QueueReply(0, {fight});
  ASSERT_LT(Run(rec), FRAME_CAP);
  ASSERT_GT(rec->recLength, 0u);
  const std::vector<u8> recReport = Report();
  ASSERT_EQ(recReport.size(), 4u);
  const std::vector<std::vector<u8>> packets = Packets();
  const std::vector<std::vector<u32>> hp = HpByTurn(m2test::PlayerClientLog());
  ASSERT_GE(hp.size(), 3u);

  BtlSetup *play = make();
  std::memcpy(play->recBuffer, rec->recBuffer, rec->recLength);
  play->recLength = rec->recLength;
  std::memcpy(play->randomState, rec->randomState, sizeof play->randomState);
  play->recPlay = 1;
  ASSERT_LT(Run(play), FRAME_CAP);
  EXPECT_EQ(Report(), recReport);
  EXPECT_EQ(HpByTurn(m2test::PlayerClientLog()), hp);
  const std::vector<std::vector<u8>> replayed = Packets();
  ASSERT_EQ(replayed.size(), packets.size());
  for (u32 i = 0; i < packets.size(); i++) EXPECT_EQ(replayed[i], packets[i]) << "packet " << i;
  // What the battle reached: Protect keeps turn 1 free of hits, the two-turn
  // move charges on turn 2 and strikes on turn 3, the potion and the
  // foe's Leftovers are used.
  ASSERT_GE(hp.size(), 4u);
  EXPECT_TRUE(hp[0].empty()) << "Protect";
  EXPECT_EQ(hp[1].size(), 2u) << "only the foe hits while the move charges";
  EXPECT_EQ(hp[2].size(), 4u) << "both hit";
  bool potion = false, leftovers = false;
  for (const std::vector<u8> &p : packets)
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(p.data(), (u32)p.size())) {
      if (q.cmd >= 90 && q.cmd <= 92 && q.args.size() >= 3 && q.args[0] == 33) potion = true;
      if (q.cmd == 66) leftovers = true;
    }
  EXPECT_TRUE(potion);
  EXPECT_TRUE(leftovers);
}

// ---------------------------------------------------------------- chapter jumps

// A press on the recorder page once the playback stands at chapter 1 picks
// a chapter; 45 frames later the battle restarts and skips to it, counting
// exactly n marks, and ends the skip with the player's client holding what
// it held at that mark in the straight replay. Back at chapter 1 keeps the
// target at 1 but still jumps.
TEST_F(Playback, AJumpCountsExactlyItsMarksAndEndsWhereTheStraightReplayStood) {
  BtlSetup *rec = Record();
  const std::vector<u8> stream(rec->recBuffer, rec->recBuffer + rec->recLength);
  // The straight replay's HP at each chapter mark.
  std::vector<std::vector<u32>> atMark(8);
  u16 maxChapter = 0;
  gEachFrame = [&](BtlMainWork *w) {
    BattleClient *c = w->clients[0];
    if (!c) return;
    maxChapter = c->recPlayer.maxChapter;
    const u16 ch = c->recPlayer.chapter;
    if (ch < atMark.size() && atMark[ch].empty()) atMark[ch] = ClientHp(w);
  };
  ASSERT_LT(Run(MakePlayback(stream.data(), (u32)stream.size(), rec->randomState)), FRAME_CAP);
  ASSERT_GE(maxChapter, 3u);
  ASSERT_FALSE(atMark[3].empty());

  struct Case {
    const char *what;
    std::vector<s32> presses;
    u16 target;
  } cases[] = {
      {"back at chapter 1", {RECPLAY_INPUT_BACK}, 1},
      {"forward once", {RECPLAY_INPUT_FORWARD}, 2},
      {"forward twice", {RECPLAY_INPUT_FORWARD, RECPLAY_INPUT_FORWARD}, 3},
  };
  for (const Case &k : cases) {
    BtlSetup *play = MakePlayback(stream.data(), (u32)stream.size(), rec->randomState);
    u32 pressed = 0, frame = 0;
    bool skipped = false, ended = false;
    u16 count = 0, chapter = 0;
    std::vector<u32> hpAtEnd;
    gEachFrame = [&](BtlMainWork *w) {
      BattleClient *c = w->clients[0];
      if (!c) return;
      frame++;
      // A press waits until the page has taken the one before; the chapter
      // may pass a mark meanwhile.
      if (!skipped && c->recPlayer.chapter >= 1 && pressed < k.presses.size() && gBtlvRecorderPress == 0)
        Press(k.presses[pressed++]);
      if (BattleClient_IsChapterSkipping(c)) {
        skipped = true;
      } else if (skipped && !ended) {
        ended = true;
        count = c->recPlayer.skipCount;
        chapter = c->recPlayer.chapter;
        hpAtEnd = ClientHp(w);
      }
    };
    ASSERT_LT(Run(play), FRAME_CAP) << k.what;
    EXPECT_TRUE(skipped) << k.what;
    ASSERT_TRUE(ended) << k.what;
    EXPECT_EQ(count, k.target) << k.what << ": the marks passed";
    EXPECT_EQ(chapter, k.target) << k.what;
    EXPECT_EQ(hpAtEnd, atMark[k.target]) << k.what;
    EXPECT_EQ(Report(), (std::vector<u8>{0, 0, BTL_RES_WIN, 0})) << k.what << ": the playback goes on to the end";
  }
}

// A stop pressed while a chosen jump still counts down its 45 frames wins:
// the playback ends without a restart, and the main module hears of it.
TEST_F(Playback, AStopDuringTheJumpsFramesWins) {
  BtlSetup *rec = Record();
  BtlSetup *play = MakePlayback(rec->recBuffer, rec->recLength, rec->randomState);
  u32 frame = 0, sinceForward = 0;
  bool skipped = false;
  u8 result = 0;
  gEachFrame = [&](BtlMainWork *w) {
    BattleClient *c = w->clients[0];
    if (!c) return;
    if (c->recPlayer.chapter >= 1 && ++frame == 2) Press(RECPLAY_INPUT_FORWARD);
    if (frame > 2 && c->recPlayer.timer) sinceForward++;
    if (sinceForward == 30) Press(RECPLAY_INPUT_STOP);
    skipped |= BattleClient_IsChapterSkipping(c) != 0;
    result = c->recPlayer.result;
  };
  ASSERT_LT(Run(play), FRAME_CAP);
  EXPECT_GE(sinceForward, 30u) << "the stop came inside the 45 frames";
  EXPECT_EQ(result, RECPLAY_RESULT_QUIT);
  EXPECT_FALSE(skipped);
  EXPECT_EQ(play->studioReplayQuit, 1);
}

// ---------------------------------------------------------------- the recording's end

// One turn, then the recording's time-out or its end: message 183 with the
// game time up, or message 184 with the playback cancelled.
TEST_F(Playback, TheRecordingsTimeOutAndEndShowTheirMessages) {
  const u32 fight = m2test::FightWord(MOVE_STRONG, 1), back = m2test::FightWord(MOVE_STRONG, 0);
  struct Case {
    const char *what;
    m2kit::RecBytes last;
    const char *msg;
    bool timeUp, canceled;
  } cases[] = {
      {"the time-out", m2kit::RecTimeoutChunk(), "msg 183 0 0", true, false},
      {"the end", {}, "msg 184 0 0", false, true},
  };
  for (const Case &k : cases) {
    m2kit::RecBytes stream = m2kit::RecStream(
        {m2kit::RecTurnChunk(true), m2kit::RecActionsChunk({{0, {fight}}, {1, {back}}}, true)});
    stream.insert(stream.end(), k.last.begin(), k.last.end());
    BtlSetup *play = MakePlayback(stream.data(), (u32)stream.size(), nullptr);
    bool timeUp = false, canceled = false;
    gEachFrame = [&](BtlMainWork *w) {
      if (BattleClient *c = w->clients[0]) {
        timeUp = BattleClient_IsGameTimeUp(c);
        canceled = BattleClient_IsRecPlayCanceled(c);
      }
    };
    m2test::View() = {};
    m2test::View().on = true;
    ASSERT_LT(Run(play), FRAME_CAP) << k.what;
    const std::vector<std::string> seen = m2test::View().seen;
    m2test::View() = {};
    EXPECT_NE(std::find(seen.begin(), seen.end(), k.msg), seen.end()) << k.what;
    EXPECT_EQ(timeUp, k.timeUp) << k.what;
    EXPECT_EQ(canceled, k.canceled) << k.what;
  }
}

// A skip to chapter 5 of a three-chapter recording: the data ends on the
// way, and the skip ends there. The view fades in, message 184 is printed
// once no longer skipping, and the playback quits.
TEST_F(Playback, ASkipPastTheRecordingsEndEndsThereWithTheEndMessage) {
  const u32 fight = m2test::FightWord(MOVE_STRONG, 1), back = m2test::FightWord(MOVE_STRONG, 0);
  const m2kit::RecBytes stream =
      m2kit::RecStream({m2kit::RecTurnChunk(true), m2kit::RecActionsChunk({{0, {fight}}, {1, {back}}}, true),
                        m2kit::RecActionsChunk({{0, {fight}}, {1, {back}}}, true)});
  BtlSetup *play = MakePlayback(stream.data(), (u32)stream.size(), nullptr);
  bool started = false, skipped = false, skippingAtMsg = true;
  s32 result = -1;
  u16 maxChapter = 0;
  s32 brightnessAtMsg = -99;
  size_t printed = 0;
  gEachFrame = [&](BtlMainWork *w) {
    BattleClient *c = w->clients[0];
    if (!c) return;
    maxChapter = c->recPlayer.maxChapter;
    result = w->result;
    if (!started && c->recPlayer.chapter == 1 && c->mainStep == 0) {
      started = true;
      BtlMain_StartRecSkip(w, 5);
    }
    skipped |= BattleClient_IsChapterSkipping(c) != 0;
    if (m2test::View().printed.size() > printed) {
      printed = m2test::View().printed.size();
      if (m2test::View().seen.size() && m2test::View().seen.back() == "msg 184 0 0") {
        skippingAtMsg = BattleClient_IsChapterSkipping(c);
        brightnessAtMsg = GX_GetMasterBrightness();
      }
    }
  };
  m2test::View() = {};
  m2test::View().on = true;
  ASSERT_LT(Run(play), FRAME_CAP) << "the playback ends";
  const std::vector<std::string> seen = m2test::View().seen;
  m2test::View() = {};
  EXPECT_EQ(maxChapter, 3u);
  EXPECT_TRUE(skipped);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "msg 184 0 0"), seen.end());
  EXPECT_FALSE(skippingAtMsg) << "message 184 printed after the skip ended";
  EXPECT_EQ(brightnessAtMsg, 0) << "the view faded in first";
  EXPECT_EQ(result, BTL_RES_DRAW) << "the cancelled playback";
}

// Two readers over one stream keep their own places: one read to its end
// and rewound reads again from the start while the other has not moved.
TEST_F(Playback, TwoReadersOnOneStreamKeepTheirOwnPlaces) {
  const m2kit::RecBytes stream =
      m2kit::RecStream({m2kit::RecTurnChunk(true), m2kit::RecActionsChunk({{0, {5}}}, true)});
  BtlRecReader a, b;
  BtlRecReader_Init(&a, stream.data(), (u32)stream.size());
  BtlRecReader_Init(&b, stream.data(), (u32)stream.size());
  u32 count = 0, chapter = 0;
  EXPECT_EQ(BtlRecReader_ReadActions(&a, 0, &count, &chapter)[0], 5u);
  EXPECT_EQ(BtlRecReader_ReadActions(&a, 0, &count, &chapter)[0], (u32)BTL_ACTION_REC_ERROR);
  EXPECT_EQ(BtlRecReader_ReadActions(&b, 0, &count, &chapter)[0], 5u) << "the other reader is untouched";
  BtlRecReader_Reset(&a);
  EXPECT_EQ(BtlRecReader_ReadActions(&a, 0, &count, &chapter)[0], 5u);
  EXPECT_EQ(BtlRecReader_CountChapters(&b), 2u);
}

} // namespace btlplayback
