// The battle process on a local set-up: the heaps it makes and gives back,
// the result rules, money by result, what a playback and a capture demo
// write, the exit fade; the position numbering and ranges; the creature
// containers and battle parties; the work's money and permission rules.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle_game_fixture.h"
#include "m2_test.h"
#include "btl_server_support.h"
#include "btl_view_log.h"
#include "btlv_view_rig.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/event_battle.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

enum : u32 { P_SPECIES = 5, P_ABILITY = 10, P_IS_EGG = 76, P_STATUS = 157, P_HP = 160, P_MAX_HP = 161 };

void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// Base for the cases here. Each set-up it makes goes into setups_ and is freed at the end of the
// test, so a test must not free one itself.
class BattleMain : public m2test::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
  }
  void TearDown() override {
    // The set-ups are freed before the base fixture is taken down.
    for (BtlSetup *s : setups_) BtlSetup_Free(s);
    BattleGameTest::TearDown();
  }
  // A party of the given species; each entry's HP as given (0 fainted).
  static void Fill(VoskParty *party, std::initializer_list<std::pair<u32, u32>> members) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (auto [species, hp] : members) {
      PartyVsk *c = VoskParty_NewVsk((u16)species, 20, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      // The party keeps its own copy, so the new creature is freed at once and the HP is written
      // to the copy found in the last slot. Writing to c would change nothing in the party.
      QJL_HeapFree(c);
      PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
      Set(in, P_MAX_HP, 40);
      Set(in, P_HP, hp);
    }
  }
  // A local single set-up of the game's player against a party of two.
  BtlSetup *MakeSetup(u32 type, u32 style = BTL_STYLE_SINGLE) {
    BtlSetup *s = BtlSetup_Create(0);
    // Recorded right after creation, so it is freed even if a later step or check in the test
    // fails.
    setups_.push_back(s);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(s, gd_, &status);
    s->battleType = type;
    s->battleStyle = style;
    // A value the result cases never expect from the process; a test that still finds 99 knows
    // that no result was written.
    s->result = 99;
    for (u32 i = 0; i < 2; i++) s->parties[i] = VoskParty_Create(0);
    // The second numbers are HP out of 40. The foe's second member starts fainted, so only its
    // lead can fight.
    Fill(s->parties[0], {{3, 40}, {29, 10}});
    Fill(s->parties[1], {{29, 40}, {3, 0}});
    // The player's creatures were first trained by the named player, so they
    // obey at any level.
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    for (u32 i = 0; i < 2; i++)
      VoskParty_SetupMetData(VoskParty_GetVsk(s->parties[0], i), 0, GetGameDataPlayerInfo(gd_), 0, 0);
    return s;
  }
  // The frames a battle may take: its messages print and wait as on screen.
  static constexpr int kFrames = 20000;
  // Runs the process to its end on a manager of its own, button A pressed
  // every other frame for the messages' and the end's waits; the frames taken.
  int Run(BtlSetup *setup) {
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup);
    int frames = 0;
    do {
      // Releasing the button on even frames makes every odd frame a new press; a key held down
      // throughout would count as pressed just once.
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < kFrames);
    QJL_ProcMgrFree(mgr);
    // Equals kFrames when the process did not finish in time and is smaller when it did, which is
    // why callers assert that it is below kFrames.
    return frames;
  }
  u32 Battles() { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), BTL_RECORD_BATTLES); }
  std::vector<BtlSetup *> setups_;
};

TEST_F(BattleMain, ALocalBattleWritesItsOutcomeAndGivesEveryHeapBack) {
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER);
  s->money = 1234;
  // The free sizes are taken after the set-up is made, so what the set-up itself holds does not
  // count and any difference is memory the process kept.
  const u32 heap0 = QJL_HeapGetFreeSize(0), heap1 = QJL_HeapGetFreeSize(1), battles = Battles();
  ASSERT_LT(Run(s), kFrames);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1) << "heaps 18-20 deleted";
  EXPECT_EQ(QJL_HeapGetFreeSize(0), heap0);
  // The foe's lead knows no move with PP, so its AI struggles, and outlasts
  // the player's two.
  EXPECT_EQ(s->result, BTL_RES_LOSE) << "the foe's lead fights on until the player has none left";
  EXPECT_EQ(s->money, 0) << "no prize";
  EXPECT_EQ(s->captureSlot, (u8)BTL_CAPTURE_NONE);
  EXPECT_EQ(Battles(), battles + 1);
  EXPECT_EQ(s->resultStats[7], 0) << "lost";
  EXPECT_EQ(s->hpSum, 0);
  EXPECT_EQ(s->resultStats[8], 1) << "the foe's fainted creatures: the one before the battle";
  EXPECT_EQ(s->resultStats[9], 2) << "the player's: both, in the battle";
  // The clients' copy of the creatures, as the battle left them: both of the
  // player's fell in the battle; the foe's second member fell before it.
  const u8 own[6] = {2, 2, 0, 0, 0, 0}, foe[6] = {0, 2, 0, 0, 0, 0};
  // In these arrays 2 stands for a fainted creature, and 0 is both a standing one and an empty
  // slot. The foe's lead survived, so its entry is 0.
  EXPECT_EQ(std::memcmp(s->creatureStates[0], own, 6), 0);
  EXPECT_EQ(std::memcmp(s->creatureStates[1], foe, 6), 0);
  EXPECT_EQ(s->hpPercent[0], 0);
  // The share is of the whole side: two maxima of 40 make 80, and the fainted member adds none. 17
  // * 100 / 80 is 21.25, stored as 21.
  EXPECT_EQ(s->hpPercent[1], 21) << "17 of 80 after its struggles' recoil, rounded down";
  EXPECT_EQ(Get(VoskParty_GetVsk(s->parties[0], 1), P_SPECIES), 29u) << "the party in its starting order";
}

// The player's lead drains into the red band as the foe's struggles wear it
// down: the battle music fades out over 8 frames and the pinch music plays.
TEST_F(BattleMain, ThePlayersCreatureInTheRedBandFadesTheMusicToThePinchMusic) {
  m2test::ViewRig::UseScreens();
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER);
  // The log is shared between tests, so it is emptied before recording is switched on.
  m2test::View() = {};
  m2test::View().on = true;
  m2test::View().gauge = TRUE;  // the player's creatures stand with their gauges
  ASSERT_LT(Run(s), kFrames);
  std::vector<std::string> music;
  for (const std::string &l : m2test::View().seen)
    if (l.rfind("fade ", 0) == 0 || l.rfind("bgm ", 0) == 0) music.push_back(l);
  // Reset before the assertions: a failing one leaves the test at once, and the log would
  // otherwise stay on for the tests that follow.
  m2test::View() = {};
  const auto pinch = std::find(music.begin(), music.end(), "bgm 1146");
  ASSERT_NE(pinch, music.end()) << ::testing::PrintToString(music);
  // Guards the read of the entry before it; if the pinch music came first there would be none.
  ASSERT_NE(pinch, music.begin());
  EXPECT_EQ(*(pinch - 1), "fade 8") << "faded out first";
  EXPECT_EQ(s->result, BTL_RES_LOSE);
}

TEST_F(BattleMain, ACaptureDemoWinsWithoutABattleRecordAndAPlaybackWritesOnlyTheReadBit) {
  m2test::ViewRig::UseScreens();  // the demo's finger taps for the player
  BtlSetup *demo = MakeSetup(BTL_KIND_CAPTURE_DEMO);
  const u32 battles = Battles();
  ASSERT_LT(Run(demo), kFrames);
  EXPECT_EQ(demo->result, BTL_RES_WIN);
  EXPECT_EQ(Battles(), battles);

  BtlSetup *play = MakeSetup(BTL_KIND_TRAINER);
  play->recPlay = 1;
  // The money and HP percentages get values a battle would be likely to change, so finding them
  // again shows that the playback left them alone.
  play->money = 77;
  for (u32 i = 0; i < 4; i++) play->hpPercent[i] = 5;
  Run(play);
  EXPECT_EQ(play->result, 99) << "the result stays the creator's";
  EXPECT_EQ(play->money, 77);
  EXPECT_EQ(play->hpPercent[1], 5);
  EXPECT_NE(play->miscBits & 2, 0) << "every client read its recording to the end";
  EXPECT_EQ(Battles(), battles);
}

// A work as the process leaves it after its setup, without running it.
class BattleWork : public BattleMain {
 protected:
  void Make(BtlSetup *setup) {
    // Starts from an all-zero work and then fills in the few fields the rules read. The result
    // needs its own undecided code, set below, because SetBattleResult keeps the first decision.
    std::memset(&w_, 0, sizeof w_);
    w_.setup = setup;
    w_.heapId = 0;
    w_.result = BTL_RESULT_UNDECIDED;
    setup->captureSlot = BTL_CAPTURE_NONE;
    BtlClientIDList_Init(&w_.escapedClients);
    // Position 0 belongs to client 0 and position 1 to client 1; 4 marks a position without a
    // client.
    const u8 single[6] = {0, 1, 4, 4, 4, 4};
    BtlMain_SetPositions(&w_, single, 2);
  }
  BtlMainWork w_;
};

// The rows run in order of precedence and the early ones also meet later rules. The demo has a
// link error, a capture and a runner, and still wins; without the demo the link error decides,
// then the capture. Capture slot 6 counts as none caught.
TEST_F(BattleWork, TheFirstRuleThatAppliesDecidesTheResult) {
  struct Case {
    const char *what;
    u32 type;
    u8 flags, capture;
    std::vector<u32> ran;
    s32 code, want;
  } cases[] = {
      {"capture demo", BTL_KIND_CAPTURE_DEMO, BTLW_COMM_ERROR, 2, {1}, 0, BTL_RES_WIN},
      {"link error", BTL_KIND_TRAINER, BTLW_COMM_ERROR, 2, {1}, 0, BTL_RES_COMM_ERROR},
      {"caught", BTL_KIND_WILD, 0, 0, {1}, 0, BTL_RES_CAPTURE},
      {"the player ran", BTL_KIND_WILD, 0, 6, {0}, 0, BTL_RES_RUN},
      {"the foe ran", BTL_KIND_WILD, 0, 6, {1}, 0, BTL_RES_ENEMY_RUN},
      {"both ran in a facility", BTL_KIND_FACILITY, 0, 6, {1, 0}, 0, BTL_RES_DRAW},
      {"both ran in the wild", BTL_KIND_WILD, 0, 6, {1, 2}, 0, BTL_RES_RUN},
      {"the server's decision", BTL_KIND_TRAINER, 0, 6, {}, BTL_RES_LOSE, BTL_RES_LOSE},
      {"undecided", BTL_KIND_TRAINER, 0, 6, {}, BTL_RESULT_UNDECIDED, BTL_RES_WIN},
  };
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(s);
    s->battleType = c.type;
    s->captureSlot = c.capture;
    w_.flags = c.flags;
    // The ids are clients. In the wild, 1 and 2 running counts as the player's side running, while
    // in a facility 1 and 0 together give a draw.
    for (u32 id : c.ran) BtlClientIDList_Add(&w_.escapedClients, id);
    SetBattleResult(&w_, c.code);
    if (c.code != BTL_RESULT_UNDECIDED) SetBattleResult(&w_, BTL_RES_DRAW);  // the first decision stands
    EXPECT_EQ(BtlMain_DetermineResult(&w_), c.want);
    // The result is both returned and written to the set-up.
    EXPECT_EQ(s->result, c.want);
  }
}

// Link mode is looked at first, then the style; multi mode matters only for a double battle
// without a link. A style outside 0 to 3 falls back to the single set-up without a link, even in
// link mode, as the row with 9 shows.
TEST_F(BattleWork, TheSetupSequenceFollowsModeStyleAndMulti) {
  struct Case {
    u8 comm;
    u32 style;
    u8 multi;
    BtlMainSeqFunc want;
  } cases[] = {
      {1, 0, 0, BtlMain_SetupCommSingle},   {1, 1, 1, BtlMain_SetupCommDouble},
      {1, 2, 0, BtlMain_SetupCommTriple},   {1, 3, 0, BtlMain_SetupCommRotation},
      {1, 9, 0, BtlMain_SetupAloneSingle},  {0, 1, 3, BtlMain_SetupAloneMulti},
      {0, 1, 0, BtlMain_SetupAloneDouble},  {0, 2, 1, BtlMain_SetupAloneTriple},
      {0, 3, 0, BtlMain_SetupAloneRotation}, {0, 0, 2, BtlMain_SetupAloneSingle},
      {0, 7, 0, BtlMain_SetupAloneSingle},
  };
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER);
  for (const Case &c : cases) {
    Make(s);
    s->commMode = c.comm;
    s->battleStyle = c.style;
    s->multiMode = c.multi;
    // Puts a client into a position that Make left empty, so that finding BTL_CLIENT_NONE
    // afterwards proves the call did the emptying.
    w_.posClients[3] = 0;
    BtlMain_SetSetupSeq(&w_.mainSeq, &w_, s);
    EXPECT_EQ(w_.mainSeq.func, c.want) << (int)c.comm << "/" << c.style << "/" << (int)c.multi;
    EXPECT_EQ(w_.posClients[3], BTL_CLIENT_NONE) << "positions emptied first";
  }
}

// The step counter belongs to the sequence and the call counter to the test. It reports its end on
// the second call, when the step reaches 2.
int TwoSteps(int *step, void *user) {
  ++*(int *)user;
  return ++*step == 2;
}

TEST_F(BattleWork, ASequenceReportsCompletionOneFrameAfterItsLastStep) {
  BtlMainSeq seq{};
  EXPECT_TRUE(BtlMainSeq_Run(&seq)) << "an empty sequence is complete";
  int calls = 0;
  BtlMainSeq_Set(&seq, TwoSteps, &calls);
  EXPECT_FALSE(BtlMainSeq_Run(&seq));
  EXPECT_FALSE(BtlMainSeq_Run(&seq)) << "the last step";
  // The third run reports completion without calling the function again, so the count stays at 2.
  EXPECT_TRUE(BtlMainSeq_Run(&seq));
  EXPECT_EQ(calls, 2);
}

// Stands in for the work's main loop and ends at once, so that one call of BtlMain_ProcMain
// reaches the money step.
BOOL LoopEnds(BtlMainWork *) { return TRUE; }

// A win pays prize plus bonus: 1000 + 300 is 1300. Doubling applies to the bonus alone and is
// capped: 60000 becomes 120000, held at 99999, and the prize of 1000 is added on top. A loss or
// draw takes 250, and other results leave the 42 already there.
TEST_F(BattleWork, MoneyMovesOnlyOnAWinOrALossOrADraw) {
  struct Case {
    s32 result;
    s32 bonus;
    bool doubled;
    s32 want;
  } cases[] = {{BTL_RES_WIN, 300, false, 1300}, {BTL_RES_WIN, 60000, true, 1000 + 99999},
               {BTL_RES_LOSE, 0, false, -250}, {BTL_RES_DRAW, 0, false, -250},
               {BTL_RES_RUN, 5, false, 42},    {BTL_RES_CAPTURE, 5, false, 42}};
  BtlSetup *s = MakeSetup(BTL_KIND_FACILITY);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.result);
    Make(s);
    s->money = 42;
    w_.prizeMoney = 1000;
    w_.lossMoney = 250;
    AddBonusMoney(&w_, c.bonus);
    // Set after the bonus has been added, so the case also shows that doubling covers money added
    // earlier.
    if (c.doubled) SetMoneyDoubled(&w_);
    SetBattleResult(&w_, c.result);
    w_.mainLoop = LoopEnds;
    int seq = 0;
    EXPECT_EQ(BtlMain_ProcMain(nullptr, &seq, s, &w_), 1);
    EXPECT_EQ(s->money, c.want);
  }
}

TEST_F(BattleWork, PrizeBonusAndLossFollowTheirFirstDecision) {
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER);
  Make(s);
  PassPower_Init();  // no power changes the prize
  AddBonusMoney(&w_, 99990);
  // 99990 + 20 would be 100010; the sum is held at 99999.
  AddBonusMoney(&w_, 20);
  EXPECT_EQ(GetBonusMoney(&w_), 99999);
  w_.prizeMoney = 400;
  EXPECT_EQ(FixPrizeMoney(&w_), 400);
  // Changes the stored prize after it has been fixed. Getting 7 back, without any bonus, shows
  // that the second call does not calculate again.
  w_.prizeMoney = 7;
  EXPECT_EQ(FixPrizeMoney(&w_), 7) << "later calls return the stored amount";
  w_.bonusMoney = 3;
  AddBonusMoney(&w_, 10);
  EXPECT_EQ(w_.bonusMoney, 3) << "bonus added after the prize is fixed is lost";
  EXPECT_EQ(CalcLossMoney(&w_), 0);
  // Unlike the prize, a stored loss changed afterwards is not what comes back: the second call
  // still gives 0 and leaves the 9 in place.
  w_.lossMoney = 9;
  EXPECT_EQ(CalcLossMoney(&w_), 0) << "computed once";
  EXPECT_EQ(w_.lossMoney, 9);
}

// Each row changes one thing against a neighbour. Misc bit 0x20 takes away only the bag; flag
// 0x200 takes away only experience. The shooter opens the bag in a link battle but not in a
// facility.
TEST_F(BattleWork, PermissionsByBattleTypeAndSetUpFlags) {
  BtlSetup *s = MakeSetup(BTL_KIND_WILD);
  Make(s);
  struct Case {
    u32 type, style, flags;
    u16 misc;
    u8 shooter;
    BOOL bag, exp, switchPrompt;
    u32 run, ai;
  } cases[] = {
      {BTL_KIND_WILD, 0, 0, 0, 0, TRUE, TRUE, FALSE, 0, 0},
      {BTL_KIND_WILD, BTL_STYLE_DOUBLE, 0, 0, 0, TRUE, TRUE, FALSE, 0, 128},
      {BTL_KIND_WILD, BTL_STYLE_DOUBLE, 8, 0, 0, TRUE, TRUE, FALSE, 0, 2048},
      {BTL_KIND_TRAINER, 0, 0, 0, 0, TRUE, TRUE, TRUE, 1, 0},
      {BTL_KIND_TRAINER, 0, 0x200, 0, 0, TRUE, FALSE, TRUE, 1, 0},
      {BTL_KIND_TRAINER, 0, 0, 1 << 3, 0, TRUE, FALSE, FALSE, 2, 0},  // film studio mode 1
      {BTL_KIND_TRAINER, 0, 0, 0x20, 0, FALSE, TRUE, TRUE, 1, 0},
      {BTL_KIND_FACILITY, 0, 0, 0, 1, FALSE, FALSE, FALSE, 2, 0},
      {BTL_KIND_COMM, 0, 0, 0, 0, FALSE, FALSE, FALSE, 2, 0},
      {BTL_KIND_COMM, 0, 0, 0, 1, TRUE, FALSE, FALSE, 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " flags " << c.flags << " misc " << c.misc);
    // The set-up is changed without a new Make, which works because the rules read it on each call
    // and keep nothing from the row before.
    s->battleType = c.type;
    s->battleStyle = c.style;
    s->flags = c.flags;
    s->miscBits = c.misc;
    s->shooterEnabled = c.shooter;
    s->options = nullptr;
    EXPECT_EQ(IsBagEnabled(&w_), c.bag);
    EXPECT_EQ(IsExpGainEnabled(&w_), c.exp);
    EXPECT_EQ(IsSwitchMode(&w_), c.switchPrompt);
    EXPECT_EQ(GetRunMode(&w_), c.run);
    EXPECT_EQ(GetClientAIFlags(&w_, 1), c.ai);
  }
}

TEST_F(BattleWork, DimmedScreensGoDarkAtOnceOthersFadeInSixteenFrames) {
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER);
  Make(s);
  // The main screen decides. Here it is at -4, so both screens go to -16 in one call; in the
  // second half only the sub screen is dim, at -8, and the fade still runs.
  GX_SetMasterBrightness(-4);
  GXS_SetMasterBrightness(0);
  int seq = 0;
  BtlMain_ProcExit(nullptr, &seq, s, &w_);
  EXPECT_EQ(seq, 2) << "the fade is skipped";
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(GXS_GetMasterBrightness(), -16);

  Make(s);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(-8);
  seq = 0;
  // This call only starts the fade and moves seq to 1; the steps are counted in the loop below.
  BtlMain_ProcExit(nullptr, &seq, s, &w_);
  ASSERT_EQ(seq, 1);
  std::vector<s32> sub;
  int frames = 0;
  // The limit of 40 keeps a fade that never ends from hanging the test.
  for (; seq == 1 && frames < 40; frames++) {
    BtlMain_ProcExit(nullptr, &seq, s, &w_);
    sub.push_back(GXS_GetMasterBrightness());
  }
  EXPECT_EQ(frames, 17) << "sixteen steps, then on";
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  // After seven steps the fade stands at -7, brighter than the sub screen's -8, so that screen is
  // left alone. After nine it has passed it, and both are at -9.
  EXPECT_EQ(sub[6], -8) << "a darker screen waits for the fade to reach it";
  EXPECT_EQ(sub[8], -9);
}

TEST_F(BattleWork, APlayerOfAnotherEditionGetsTheVisitorClasses) {
  QJL_HeapCreateChild(1, BTL_HEAP_SYSTEM, BTL_HEAP_SYSTEM_SIZE);  // the names' heap
  PlayerInfo info{};
  // For versions 23 and 22 the class is the sex itself, 0 or 1. For version 10 it is 182 plus the
  // sex.
  for (auto [version, sex, want] : {std::tuple{23, 0, 0}, {22, 1, 1}, {10, 0, 182}, {10, 1, 183}}) {
    info.version = (u8)version;
    info.sex = (u8)sex;
    BtlTrainerData t{};
    TrainerData_SetFromPlayer(&t, 0, &info);
    EXPECT_EQ(t.trainerClass, want) << version << "/" << sex;
    EXPECT_EQ(t.trainerId, 0);
    // Each call allocates the player info and the name anew, so both are given back on every pass,
    // before their heap is deleted.
    QJL_HeapFree(t.playerInfo);
    QJL_StrBufFree(t.name);
  }
  QJL_HeapDelete(BTL_HEAP_SYSTEM);
}

// ---------------------------------------------------------------- positions

class BattlePositions : public BattleWork {
 protected:
  // Uses one set-up for the whole test. Make puts the single table in, so the style's own table
  // must be set after it, and playerPos after the zeroing that Make does.
  void Style(u32 style, const u8 (&table)[6], u8 playerPos = 0) {
    BtlSetup *s = setups_.empty() ? MakeSetup(BTL_KIND_TRAINER) : setups_[0];
    Make(s);
    s->battleStyle = style;
    BtlMain_SetPositions(&w_, table, 2);
    w_.playerPos = playerPos;
  }
  std::vector<u8> Expand(u32 kind, u32 pos) {
    // Six entries are enough for every position of a triple battle. The kind goes in the high byte
    // and the position in the low one: kind 5 at position 3 is 0x503.
    u8 out[6];
    const u32 n = ExpandPosFlags(&w_, (u16)(kind << 8 | pos), out);
    return std::vector<u8>(out, out + n);
  }
};

// Even positions belong to client 0 and odd ones to client 1, with 4 for a position not in use.
const u8 kSingle[6] = {0, 1, 4, 4, 4, 4}, kDouble[6] = {0, 1, 0, 1, 4, 4}, kTriple[6] = {0, 1, 0, 1, 0, 1};

// The lists are compared in order, so the order is part of the rule: kind 2 in a double battle
// gives both foes, then the ally. Position 6 means no position and gives an empty list. In a
// triple battle the sides face each other mirrored, 0 opposite 5, so kind 1 from 0 leaves out 1.
TEST_F(BattlePositions, RangeKindsReachTheirPositionsInEachStyle) {
  using V = std::vector<u8>;
  struct Case {
    u32 style, kind, pos;
    V want;
  } cases[] = {
      {BTL_STYLE_SINGLE, 0, 6, {}},
      {BTL_STYLE_SINGLE, 1, 0, {1}},
      {BTL_STYLE_SINGLE, 4, 0, {}},
      {BTL_STYLE_SINGLE, 8, 1, {0, 1}},
      {BTL_STYLE_SINGLE, 2, 6, {}},
      {BTL_STYLE_DOUBLE, 2, 0, {1, 3, 2}},
      {BTL_STYLE_DOUBLE, 3, 2, {0, 2}},  // ascending
      {BTL_STYLE_DOUBLE, 7, 2, {2, 0}},  // the position first
      {BTL_STYLE_DOUBLE, 9, 3, {1}},
      {BTL_STYLE_DOUBLE, 12, 0, {}},
      {BTL_STYLE_TRIPLE, 1, 2, {1, 3, 5}},
      {BTL_STYLE_TRIPLE, 1, 0, {3, 5}},  // a side reaches the centre and its mirror
      {BTL_STYLE_TRIPLE, 2, 4, {3, 1, 2}},
      {BTL_STYLE_TRIPLE, 5, 3, {0, 2, 4, 1, 5, 3}},
      {BTL_STYLE_TRIPLE, 7, 5, {1, 3, 5}},
      {BTL_STYLE_TRIPLE, 12, 1, {2, 4}},  // unknown kinds as kind 1
      {BTL_STYLE_ROTATION, 5, 0, {0, 1}},
  };
  for (const Case &c : cases) {
    Style(c.style, c.style == BTL_STYLE_SINGLE ? kSingle : c.style == BTL_STYLE_DOUBLE ? kDouble : kTriple);
    EXPECT_EQ(Expand(c.kind, c.pos), c.want) << "style " << c.style << " kind " << c.kind << " at " << c.pos;
  }
}

TEST_F(BattlePositions, ViewPositionsAreTheInverseOfTheFormula) {
  for (u32 style : {BTL_STYLE_SINGLE, BTL_STYLE_DOUBLE, BTL_STYLE_TRIPLE, BTL_STYLE_ROTATION})
    for (u8 player : {0, 1}) {
      Style(style, style == BTL_STYLE_SINGLE ? kSingle : style == BTL_STYLE_DOUBLE ? kDouble : kTriple, player);
      // Only positions the style uses are tried: 2, 4 or 6. Rotation counts as 6 because it shares
      // the triple table.
      const u32 last = style == BTL_STYLE_SINGLE ? 2 : style == BTL_STYLE_DOUBLE ? 4 : 6;
      for (u32 p = 0; p < last; p++)
        EXPECT_EQ(ViewPosToBattlePos(&w_, BattlePosToViewPos(&w_, p)), p)
            << "style " << style << " player at " << (int)player << " position " << p;
    }
  Style(BTL_STYLE_ROTATION, kTriple);
  EXPECT_EQ(BattlePosToViewPos(&w_, 4), 6u) << "rotation uses the triple table";
  EXPECT_EQ(Expand(1, 0), std::vector<u8>{1}) << "but ranges as a single battle";
}

TEST_F(BattlePositions, ClientsSidesSlotsAndCreatureIds) {
  Style(BTL_STYLE_DOUBLE, kDouble);
  EXPECT_EQ(GetClientBattlePos(&w_, 1, 1), 3u);
  // Client 1 has two positions in a double battle, so a third index gives 6, no position.
  EXPECT_EQ(GetClientBattlePos(&w_, 1, 2), 6u);
  EXPECT_EQ(GetPosIndexInClient(&w_, 3), 1u);
  EXPECT_EQ(GetAllyClientID(&w_, 0), 4u) << "no ally";
  EXPECT_EQ(GetOpponentClientID(&w_, 0, 1), 1u) << "client 3 is absent";
  EXPECT_FALSE(DoesClientExist(&w_, 4));
  // In these rows a player at 1 sees the clients of each pair swapped, so its own client comes
  // first: 1 gives slot 0 and 3 gives slot 2. For players 0 and 2 the slot is the client's number.
  const struct {
    u32 player, client, slot;
  } slots[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {1, 1, 0}, {1, 0, 1}, {1, 3, 2}, {1, 2, 3}, {2, 1, 1}};
  for (auto s : slots) EXPECT_EQ(ClientIDToSetupIndex(s.player, s.client), s.slot) << s.player << "/" << s.client;
  // Creature ids come in blocks by client, and client 2's block lies before client 1's: 6 belongs
  // to client 2 and 12 to client 1. Ids such as 31 and 200, in no block, give client 0.
  for (auto [id, client] : {std::pair{0u, 0u}, {5u, 0u}, {6u, 2u}, {12u, 1u}, {23u, 3u}, {31u, 0u}, {200u, 0u}})
    EXPECT_EQ(VrenIDToClientID(id), client) << id;
  EXPECT_EQ(GetFacingPos(BTL_STYLE_DOUBLE, 0), 3u);
  EXPECT_EQ(GetFacingPos(BTL_STYLE_TRIPLE, 0), 5u);
  u8 far = 0;
  // Position 2 is the centre and reaches all three foes, so there is none to report. Position 4
  // faces 1, which leaves 5 at the far end.
  EXPECT_FALSE(GetNonAdjacentOpponentPos(2, &far));
  EXPECT_TRUE(GetNonAdjacentOpponentPos(4, &far));
  EXPECT_EQ(far, 5);
  EXPECT_TRUE(IsAdjacentOpponent(0, 3));
  EXPECT_FALSE(IsAdjacentOpponent(0, 1)) << "the foe across the field";
}

// ---------------------------------------------------------------- containers

class BattleContainers : public BattlePositions {
 protected:
  // The order matters: the source parties are made, then filled from the set-up, and only then can
  // the container build its creatures from them.
  void Build(BtlSetup *s) {
    Make(s);
    BtlMain_CreateSrcParties(&w_);
    BtlMain_LoadSetupParties(&w_, s);
    VoskCon_Init(&w_.serverCon, &w_, 1);
    for (u32 c = 0; c < 2; c++) VoskCon_CreateClientParty(&w_.serverCon, &w_, c);
  }
  // The reverse of Build. The container goes first because its creatures point into the source
  // parties. The disguise creature exists only when one was made.
  void Drop() {
    VoskCon_Clear(&w_.serverCon);
    BtlMain_FreeSrcParties(&w_);
    if (w_.disguiseVsk) QJL_HeapFree(w_.disguiseVsk);
  }
  BattleParty *Party(u32 c) { return GetPartyData(&w_.serverCon, c); }
  // The creature ids in their present battle order, which is what swaps and rotations change.
  std::vector<u32> Ids(u32 c) {
    std::vector<u32> ids;
    for (u32 i = 0; i < GetNumVrensInParty(Party(c)); i++) ids.push_back(GetVrenID(BattleParty_GetVren(Party(c), i)));
    return ids;
  }
};

TEST_F(BattleContainers, FaintedCreaturesGoBehindAndRotationTurnsThree) {
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER);
  // Ids follow the party slots, 0 to 3, and 0 and 2 are fainted. The able ones move forward in
  // order, giving 1, 3, 0, 2.
  Fill(s->parties[0], {{3, 0}, {29, 5}, {3, 0}, {29, 7}});
  Build(s);
  EXPECT_EQ(Ids(0), (std::vector<u32>{1, 3, 0, 2})) << "able creatures keep their order";
  EXPECT_EQ(VrenIDToBattlePos(&w_, &w_.serverCon, 1), 0u);
  EXPECT_EQ(VrenIDToBattlePos(&w_, &w_.serverCon, 3), 6u) << "on the bench";
  EXPECT_EQ(VrenIDToViewPos(&w_, &w_.serverCon, 3), 255u);
  EXPECT_EQ(BattleParty_CountAliveFrom(Party(0), 1), 1u);
  BattleVren *out = nullptr, *in = nullptr;
  // Direction 2 moves the first creature behind the next two: 1, 3, 0 becomes 3, 0, 1. The fourth
  // never takes part. The outgoing and incoming creatures are optional, as the calls with nullptr
  // show.
  BattleParty_Rotate(Party(0), 2, &out, &in);
  EXPECT_EQ(Ids(0), (std::vector<u32>{3, 0, 1, 2}));
  EXPECT_EQ(GetVrenID(out), 1);
  EXPECT_EQ(GetVrenID(in), 3);
  BattleParty_Rotate(Party(0), 2, nullptr, nullptr);
  BattleParty_Rotate(Party(0), 2, nullptr, nullptr);
  EXPECT_EQ(Ids(0), (std::vector<u32>{1, 3, 0, 2})) << "three turns restore the order";
  // Direction 3 turns the other way: the third creature comes to the front and the first two move
  // back one place.
  BattleParty_Rotate(Party(0), 3, nullptr, nullptr);
  EXPECT_EQ(Ids(0), (std::vector<u32>{0, 1, 3, 2}));
  Drop();
}

TEST_F(BattleContainers, IllusionTakesTheLastAbleCreatureAndTheWildOneItsCounterpart) {
  BtlSetup *s = MakeSetup(BTL_KIND_WILD);
  Fill(s->parties[0], {{3, 10}, {29, 10}, {3, 10}, {29, 10}});
  Set(VoskParty_GetVsk(s->parties[0], 0), P_ABILITY, BTL_ABILITY_ILLUSION);
  Set(VoskParty_GetVsk(s->parties[0], 2), P_ABILITY, BTL_ABILITY_ILLUSION);
  // An egg cannot be imitated, so the search from the end passes over slot 3 and stops at slot 2.
  // That creature has the ability too, but would imitate itself and so gets no disguise.
  Set(VoskParty_GetVsk(s->parties[0], 3), P_IS_EGG, 1);
  Set(VoskParty_GetVsk(s->parties[0], 1), P_SPECIES, 243);
  Fill(s->parties[1], {{571, 10}});
  Set(VoskParty_GetVsk(s->parties[1], 0), P_SPECIES, 571);
  Set(VoskParty_GetVsk(s->parties[1], 0), P_ABILITY, BTL_ABILITY_ILLUSION);
  Build(s);
  VoskParty *src = GetClientSrcParty(&w_, 0, 1);
  EXPECT_EQ(BattleVren_GetViewSrcData(GetVoskParam(&w_.serverCon, 0)), VoskParty_GetVsk(src, 2));
  EXPECT_FALSE(IsIllusionEnabled(GetVoskParam(&w_.serverCon, 2))) << "the creature imitated is itself";
  BattleVren *wild = GetVoskParam(&w_.serverCon, 12);
  ASSERT_TRUE(IsIllusionEnabled(wild));
  EXPECT_EQ(Get(BattleVren_GetViewSrcData(wild), P_SPECIES), 244u) << "243 in the party gives 244";
  // Written back in battle order, the disguise still points at its creature.
  BattleParty_Swap(Party(0), 0, 1);
  VoskCon_StoreClientSrcParty(&w_.serverCon, &w_, 0, 1);
  EXPECT_EQ(Get(VoskParty_GetVsk(src, 0), P_SPECIES), 243u);
  EXPECT_EQ(BattleVren_GetViewSrcData(GetVoskParam(&w_.serverCon, 0)), GetSrcData(GetVoskParam(&w_.serverCon, 2)));
  Drop();

  // Replaces the 243 that gave the wild creature its disguise, then builds again from the same
  // set-up.
  Set(VoskParty_GetVsk(s->parties[0], 1), P_SPECIES, 29);
  Build(s);
  EXPECT_FALSE(IsIllusionEnabled(GetVoskParam(&w_.serverCon, 12))) << "none of the three: no disguise";
  Drop();
}

TEST_F(BattleContainers, AFirstIdPastTheTableGivesThatClientNoCreatures) {
  u32 size = 0;
  u8 *first = (u8 *)PORT_AssetTestFind("KXCO", "btl_pos_sClientFirstZuzIds", &size);
  // The table is edited in place, so its size of four, one id per client, is asserted before entry
  // 1 is written.
  ASSERT_EQ(size, 4u);
  // Client 1's ids normally start at 12; 19 lies inside the block of client 3. This has to happen
  // before Build, which reads the table.
  first[1] = 19;
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER);
  Build(s);
  EXPECT_EQ(GetNumVrensInParty(Party(1)), 0u);
  EXPECT_EQ(GetNumVrensInParty(Party(0)), 2u);
  EXPECT_EQ(VrenIDToClientID(19), 3u) << "client 3's range, not client 1's";
  Drop();
}

TEST_F(BattleContainers, AMultiBattleInModeFourHasNoClientTwo) {
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE);
  s->multiMode = 4;
  // Slot 3 gets a party while slot 2 stays empty, so the player's client faces clients 1 and 3.
  s->parties[3] = VoskParty_Create(0);
  Fill(s->parties[3], {{3, 10}});
  // Taken once the extra party is filled, so the comparison after the battle sees only the
  // process's own memory.
  const u32 heap1 = QJL_HeapGetFreeSize(1);
  // Client 1's lead falls to the first hit, so the battle ends in a few turns.
  Set(VoskParty_GetVsk(s->parties[1], 0), P_HP, 1);
  ASSERT_LT(Run(s), kFrames);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1);
  EXPECT_EQ(s->creatureStates[3][0], 2) << "client 3 reported in slot 3: its creature fell in the battle";
  EXPECT_EQ(s->hpPercent[3], 0);
  const u8 none[6] = {};
  EXPECT_EQ(std::memcmp(s->creatureStates[2], none, 6), 0) << "no client 2";
  EXPECT_EQ(s->hpPercent[2], 0) << "no client 2";
}

// ---------------------------------------------------------------- from the field

class BattleFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    gFadeSet = true;
    gFading = FALSE;
  }
  void TearDown() override {
    // Switched back off so that the setting does not reach the tests that follow.
    gFadeSet = false;
    KitFieldProcess::TearDown();
  }
};

// The game system's trainer battle call closes the field, runs the battle
// process on its set-up (its heaps there only meanwhile), takes the result
// and opens the field again.
TEST_F(BattleFromTheField, ATrainerBattleCallRunsTheProcessAndTheFieldResumes) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd);
  const u32 battles = RecordGet(records, BTL_RECORD_BATTLES);
  {
    // The saved game's party receives its own copy, so this one is freed after it is added.
    PartyVsk *lead = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);  // the player's side stands
    VoskParty_AddVsk(GameData_GetParty(gd), lead);
    QJL_HeapFree(lead);
  }
  GSYS_SetNowEvent(&sys_, EventTrainerBattleCall_Create(&sys_, field, 0, 0, 1, 0, 0));
  int frames = 0, battleFrames = 0;
  // One pass is one frame: keys, input, game system, then V-blank. The limit of 600 ends the loop
  // if the event never finishes, and the assertion below then fails.
  for (; GSYS_CheckNowEvent(&sys_) && frames < 600; frames++) {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);  // the battle's end waits for a button
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();  // the encounter transition's capture runs in V-blank
    // The three battle heaps exist only while the battle process runs, so finding them together
    // marks a battle frame. Without this count, an event that skipped the battle would be harder
    // to notice.
    if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM) && QJL_HeapStatusCheck(BTL_HEAP_VIEW) && QJL_HeapStatusCheck(BTL_HEAP_NET))
      battleFrames++;
  }
  ASSERT_LT(frames, 600);
  EXPECT_GT(battleFrames, 0) << "the battle process ran";
  for (HeapID h : {BTL_HEAP_SYSTEM, BTL_HEAP_VIEW, BTL_HEAP_NET}) EXPECT_FALSE(QJL_HeapStatusCheck(h)) << h;
  EXPECT_EQ(GameData_GetLastBattleResult(gd), (u32)BTL_RES_WIN);
  EXPECT_EQ(RecordGet(records, BTL_RECORD_BATTLES), battles + 1);
  // The field was closed for the battle and opened anew, so the pointer from Enter no longer holds
  // and is fetched again before it is used or passed to Leave.
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  EXPECT_TRUE(Field_CheckMapLoadFinished(field));
  Leave(field);
}

} // namespace
