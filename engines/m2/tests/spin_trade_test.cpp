// The spin trade: its link receivers fed crafted records from other
// consoles, the game's positions, bump, front egg, bonus areas and items and
// bad-egg check on their own, and the gathering and outer process run frame
// by frame on a parent with no link.
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "g3d/g3d_glb.h"
#include "gx/g3x.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/g3d_camera.h"
#include "m2/game_data.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/print_stream.h"
#include "m2/spin_trade.h"
#include "m2/text_rnd.h"
#include "m2/union_app.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace spin_trade_test {

using namespace QZ_NS;

// A link work with a game and gathering record behind it, and the rows fed
// as the link layer feeds them: the row's buffer first, then its receiver.
struct Link {
  SpinTradeProcWork work{};
  SpinTradeComm comm{};
  SpinTradeMainWork game{};
  SpinTradeReceiptWork receipt{};
  std::vector<u8> recv = std::vector<u8>(SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES);
  std::vector<u8> parties = std::vector<u8>(SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES);
  Link() {
    comm.work = &work;
    comm.expected = 2;
    comm.recv = recv.data();
    comm.parties = parties.data();
    work.comm = &comm;
    work.game = &game;
    work.receipt = &receipt;
    game.work = &work;
    game.comm = &comm;
    receipt.work = &work;
    receipt.comm = &comm;
    receipt.step = 3;
  }
  void Deliver(u32 command, s32 sender, const std::vector<u8> &payload, s32 size = -1) {
    const NetCommandRow &row = sSpinTradeCommands[command - SPIN_TRADE_COMMAND_BASE];
    std::vector<u8> bytes(payload);
    if (size < 0) size = (s32)payload.size() + 4;
    bytes.resize((size_t)size > bytes.size() ? (size_t)size : bytes.size());
    void *at = bytes.data();
    if (row.getBuffer) {
      at = row.getBuffer(sender, &comm, size);
      if (!at) return;
      std::memcpy(at, bytes.data(), (size_t)size);
    }
    row.recv(sender, size, size ? at : nullptr, &comm, nullptr);
  }
};

// A game state of 20 bytes with the disc's angle and the first egg's.
std::vector<u8> State(s32 disc, u16 egg) {
  SpinTradeGameState s{};
  s.discAngle = disc;
  s.eggAngles[0] = egg;
  std::vector<u8> b(sizeof s);
  std::memcpy(b.data(), &s, sizeof s);
  return b;
}

std::vector<u8> Bytes16(std::initializer_list<u16> v) {
  std::vector<u8> b;
  for (u16 x : v) b.push_back((u8)x), b.push_back((u8)(x >> 8));
  return b;
}

TEST(SpinTradeLink, CraftedRecordsFromOtherConsolesChangeNothing) {
  struct Case {
    const char *what;
    u32 command;
    s32 sender;
    std::vector<u8> payload;
    s32 size;
  };
  const std::vector<Case> cases = {
      {"join from console 7", 0x2800, 7, {1}, -1},
      {"join naming console 9", 0x2800, 0, {9}, -1},
      {"join of size 0", 0x2800, 0, {}, 0},
      {"join of 1,000 bytes", 0x2800, 0, {1}, 1000},
      {"leave naming console 9", 0x2801, 0, {9, 2, 1, 0}, -1},
      {"leave from console 7", 0x2801, 7, {1, 2, 1, 0}, -1},
      {"game signal from console 5", 0x2805, 5, {8, 0}, -1},
      {"game join from console 7", 0x2806, 7, {}, -1},
      {"game state from a child", 0x2808, 2, std::vector<u8>(20, 0), -1},
      {"game state with an egg at 400 degrees", 0x2808, 0, State(0, 400), -1},
      {"game state with the disc at 360 degrees", 0x2808, 0, State(360 * 4096, 0), -1},
      {"game state with the disc below 0", 0x2808, 0, State(-1, 0), -1},
      {"position 5", 0x2809, 0, Bytes16({5, 1}), -1},
      {"position for console 9", 0x2809, 0, Bytes16({1, 9}), -1},
      {"party slot 6", 0x280B, 2, {6, 0, 0, 0}, -1},
      {"party slot from console 7", 0x280B, 7, {1, 0, 0, 0}, -1},
      {"result with a bonus for console 5", 0x280C, 0, Bytes16({10, 0x20, 0, 0, 0, 0, 0, 0}), -1},
      {"result from a child", 0x280C, 1, Bytes16({10, 1, 0, 0, 0, 0, 0, 0}), -1},
      {"bad egg report from console 7", 0x280D, 7, {}, -1},
      {"party block of 1,000 bytes", 0x280F, 1, std::vector<u8>(1000, 7), 1000},
      {"party block from console 5", 0x280F, 5, std::vector<u8>(1428, 7), 1428},
      {"party block past its slot", 0x280F, 1, std::vector<u8>(1432, 7), 1432},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto l = std::make_unique<Link>();
    l->Deliver(c.command, c.sender, c.payload, c.size);
    EXPECT_EQ(l->comm.expected, 2u);
    EXPECT_EQ(l->comm.signals | l->comm.gameJoined | l->comm.blocks | l->comm.badEggs | l->comm.pendingLeave, 0);
    EXPECT_EQ(l->receipt.step, 3u);
    EXPECT_EQ(l->game.stateReceived | l->game.resultReceived, 0u);
    for (const SpinTradePosition &p : l->game.positions) EXPECT_EQ(p.netId, 0);
    for (u32 s : l->game.partySlots) EXPECT_EQ(s, 0u);
    for (u8 b : l->parties) ASSERT_EQ(b, 0);
  }
}

TEST(SpinTradeLink, SoundRecordsReachTheirSlots) {
  auto l = std::make_unique<Link>();
  l->Deliver(0x2805, 0, {8, 0});
  l->Deliver(0x2805, 0, {4, 0});
  EXPECT_EQ(l->comm.signals, 12);
  l->Deliver(0x2806, 3, {});
  l->Deliver(0x280E, 4, {});
  EXPECT_EQ(l->comm.gameJoined, 1u << 3);
  EXPECT_EQ(l->comm.eggChecks, 1u << 4);
  l->Deliver(0x2809, 0, Bytes16({2, 4}));
  EXPECT_EQ(l->game.positions[2].netId, 4);
  l->Deliver(0x280B, 4, {5, 0, 0, 0});
  EXPECT_EQ(l->game.partySlots[4], 5u);
  // A zero-length command still carries its 4 bytes: without them it is dropped.
  l->Deliver(0x280D, 2, {}, 0);
  EXPECT_EQ(l->comm.badEggs, 0);
  std::vector<u8> block(SPIN_TRADE_BLOCK_SIZE);
  for (size_t i = 0; i < block.size(); i++) block[i] = (u8)(i * 7);
  l->Deliver(0x280F, 4, block, SPIN_TRADE_BLOCK_SIZE);
  EXPECT_EQ(l->comm.blocks, 1u << 4);
  EXPECT_EQ(0, std::memcmp(SpinTradeComm_GetBlock(&l->comm, 4), block.data(), block.size()));
  // The game state is taken only from the parent.
  SpinTradeGameState s{};
  s.discAngle = 90 * 4096;
  s.eggAngles[1] = 359;
  std::vector<u8> bytes(sizeof s);
  std::memcpy(bytes.data(), &s, sizeof s);
  l->Deliver(0x2808, 0, bytes);
  EXPECT_EQ(l->game.state.discAngle, 90 * 4096);
  EXPECT_EQ(l->game.state.eggAngles[1], 359);
  EXPECT_EQ(l->game.stateReceived, 1u);
}

// The parent accepts a request to leave only while expected count, joined
// count and joined-set size agree; two at once in one membership both go.
TEST(SpinTradeLink, LeaveRequestsAreAcceptedOnlyWhileTheMembershipIsSettled) {
  struct Case {
    const char *what;
    u32 expected;
    u8 joined;
    u32 pending;
  };
  const Case cases[] = {
      {"settled: both children accepted", 3, 0b111, 0b110},
      {"a member joining", 2, 0b111, 0},
      {"a member leaving", 4, 0b111, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto l = std::make_unique<Link>();
    UnionApp app{};
    app.status.joined = c.joined;
    SpinTradeParam param{};
    param.app = &app;
    l->work.param = &param;
    l->comm.expected = c.expected;
    l->Deliver(0x2801, 1, {1, 0, 0, 0});
    l->Deliver(0x2801, 2, {2, 0, 0, 0});
    EXPECT_EQ(l->comm.pendingLeave, c.pending);
  }
}

TEST(SpinTradeGathering, AJoinNoticeClearsEveryPendingLeave) {
  auto l = std::make_unique<Link>();
  UnionApp app{};
  app.status.joined = 0b1011;
  SpinTradeParam param{};
  param.app = &app;
  l->work.param = &param;
  l->comm.pendingLeave = 0b10;
  l->Deliver(0x2800, 0, {3});
  EXPECT_EQ(l->comm.pendingLeave, 0u);
  EXPECT_EQ(l->comm.expected, 3u);
  EXPECT_EQ(l->receipt.step, 1u);
}

// ---------------------------------------------------------------- the game

class SpinTradeGame : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    g_ = std::make_unique<SpinTradeMainWork>();
    std::memset(g_.get(), 0, sizeof *g_);
  }
  template <class T>
  T *Table(const char *name) {
    u32 size = 0;
    return (T *)PORT_AssetTestFind(QZ_GAME_CODE, name, &size);
  }
  std::unique_ptr<SpinTradeMainWork> g_;
};

TEST_F(SpinTradeGame, PositionsGoToTheParentThenTheJoinedInAscendingOrder) {
  struct Case {
    const char *what;
    u16 joined;
    std::vector<u16> owners;
  };
  const Case cases[] = {
      {"two players", 0b10, {0, 1}},
      {"five players", 0b11110, {0, 1, 2, 3, 4}},
      {"consoles 2 and 4", 0b10100, {0, 2, 4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SpinTradeComm comm{};
    comm.gameJoined = c.joined;
    g_->comm = &comm;
    std::vector<u16> owners;
    SpinTradePosition p;
    for (u32 k = 0; SpinTradeMain_GetPositionPair(g_.get(), k, &p); k++) {
      EXPECT_EQ(p.position, k);
      owners.push_back(p.netId);
    }
    EXPECT_EQ(owners, c.owners);
  }
}

TEST_F(SpinTradeGame, NoBumpStartsFromTheSixHundredthFrame) {
  for (u32 frame : {598u, 599u}) {
    SCOPED_TRACE(frame);
    std::memset(g_.get(), 0, sizeof *g_);
    g_->players = 2;
    g_->step = 27;
    g_->gameFrame = frame;
    g_->buttonReceived = 1;
    SpinTradeMain_RunSteps(g_.get());
    EXPECT_EQ(SpinTradeMain_IsDiscBumping(g_.get()), frame == 598);
    // Timed out with the disc still: the game is over.
    EXPECT_EQ(g_->gameOver, frame == 599 ? 1u : 0u);
  }
  // A bump still running at frame 600 holds the end back.
  std::memset(g_.get(), 0, sizeof *g_);
  g_->players = 2;
  g_->step = 27;
  g_->gameFrame = 599;
  SpinTradeMain_StartDiscBump(g_.get());
  SpinTradeMain_RunSteps(g_.get());
  EXPECT_EQ(g_->gameOver, 0u);
  // The parent's flag comes back with the next state: every console ends.
  g_->state.gameOver = 1;
  g_->stateReceived = 1;
  SpinTradeMain_RunSteps(g_.get());
  EXPECT_EQ(g_->step, 28u);
}

TEST_F(SpinTradeGame, ABumpIsRefusedWhileTheEggsAreInTheAir) {
  g_->players = 2;
  for (u32 i = 0; i < 2; i++) {
    SpinTradeMain_AddEgg(g_.get(), i, i, i, 90 * i, 0);
    g_->eggs[i].height = 0;
    g_->eggs[i].landed = 1;
    g_->falls[i].active = 0;
  }
  SpinTradeMain_StartDiscBump(g_.get());
  int frames = 0;
  for (; !SpinTradeMain_AreEggsJumping(g_.get()) && frames < 100; frames++) SpinTradeMain_RunTasks(g_.get());
  ASSERT_TRUE(SpinTradeMain_AreEggsJumping(g_.get()));
  const u32 state = g_->bump.state;
  SpinTradeMain_StartDiscBump(g_.get());
  EXPECT_EQ(g_->bump.state, state);
  for (frames = 0; SpinTradeMain_IsDiscBumping(g_.get()) && frames < 200; frames++) SpinTradeMain_RunTasks(g_.get());
  EXPECT_FALSE(SpinTradeMain_IsDiscBumping(g_.get()));
  EXPECT_EQ(g_->eggs[0].jump, 0);
  EXPECT_EQ(g_->disc.offset[1], 0);
  SpinTradeMain_StartDiscBump(g_.get());
  EXPECT_TRUE(SpinTradeMain_IsDiscBumping(g_.get()));
}

TEST_F(SpinTradeGame, TheFrontEggIsTheNearestAndTheLowerPositionOnATie) {
  // Three players, this console at position 0 whose reference is 270.
  g_->players = 3;
  const s16 *eggRow = Table<s16>("spin_trade_main_sEggAngles") + 3 * 5;
  ASSERT_EQ(eggRow[0], 270);
  const u32 angles[][3] = {{10, 260, 200}, {250, 250, 100}, {271, 272, 300}};
  const u32 front[] = {1, 0, 2};
  for (u32 c = 0; c < 3; c++) {
    for (u32 i = 0; i < 3; i++) SpinTradeMain_AddEgg(g_.get(), i, i, i, angles[c][i], 0);
    EXPECT_EQ(SpinTradeMain_FindFrontEgg(g_.get()), front[c]) << c;
  }
}

TEST_F(SpinTradeGame, TheParentNeverKeepsItsOwnEggInFront) {
  g_->players = 2;
  SpinTradeMain_AddEgg(g_.get(), 0, 0, 0, 268, 0);
  SpinTradeMain_AddEgg(g_.get(), 1, 1, 1, 88, 0);
  g_->step = 28;
  int frames = 0;
  for (; g_->step != 31 && frames < 400; frames++) SpinTradeMain_RunSteps(g_.get());
  ASSERT_EQ(g_->step, 31u);
  const u32 front = SpinTradeMain_FindFrontEgg(g_.get());
  EXPECT_EQ(g_->eggs[front].owner, 1u);
  // Aligned: the front egg rests exactly at the reference.
  EXPECT_EQ(g_->eggs[front].angle, 270 * 4096);
}

TEST_F(SpinTradeGame, AreaEdgesCountAsInside) {
  // The kit's one area for two players: 80-100 degrees; the test points lie
  // 4 degrees before and 5 after the egg.
  struct Case {
    u32 angle;
    bool bonus;
  };
  const Case cases[] = {{84, true}, {75, true}, {74, false}, {104, true}, {96, true}, {105, false}, {300, false}};
  for (const Case &c : cases)
    EXPECT_EQ(SpinTradeMain_IsBonusAngle(g_.get(), (s32)c.angle * 4096, 2), c.bonus) << c.angle;
  // The disc's own angle moves the areas with it.
  g_->disc.angle = 10 * 4096;
  EXPECT_TRUE(SpinTradeMain_IsBonusAngle(g_.get(), 114 * 4096, 2));
  EXPECT_FALSE(SpinTradeMain_IsBonusAngle(g_.get(), 84 * 4096, 2));
}

TEST_F(SpinTradeGame, TheBonusItemStaysInItsRangeAndReachesItsTop) {
  s32 *rows = Table<s32>("spin_trade_main_sBonusItems");
  ASSERT_NE(rows, nullptr);
  const s32 lo = rows[3 * 2], hi = rows[3 * 2 + 1];
  ASSERT_LT(lo, hi);
  bool top = false, bottom = false;
  for (int i = 0; i < 2000; i++) {
    const s32 item = (s32)SpinTradeMain_DrawBonusItem(3);
    ASSERT_GE(item, lo);
    ASSERT_LE(item, hi);
    top |= item == hi;
    bottom |= item == lo;
  }
  EXPECT_TRUE(top);
  EXPECT_TRUE(bottom);
  // A row with its minimum above its maximum gives its minimum.
  rows[4 * 2] = 40;
  rows[4 * 2 + 1] = 30;
  EXPECT_EQ(SpinTradeMain_DrawBonusItem(4), 40u);
}

TEST_F(SpinTradeGame, ADamagedCreatureAStrangeSpeciesOrAnOverfullBlockIsABadEgg) {
  auto party = std::make_unique<VoskParty>();
  VoskParty_InitCore(party.get(), PARTY_SLOTS);
  party->count = 2;
  VoskParty_ClearVsk(&party->slots[0]);
  VoskParty_ClearVsk(&party->slots[1]);
  const u32 one = 1;
  VoskParty_SetParam(&party->slots[1], 76, &one);  // an egg, sound
  EXPECT_FALSE(SpinTradeMain_PartyHasBadEgg(party.get()));
  auto damaged = std::make_unique<VoskParty>(*party);
  damaged->slots[1].box.data[5] ^= 0x40;
  EXPECT_TRUE(SpinTradeMain_PartyHasBadEgg(damaged.get()));
  auto overfull = std::make_unique<VoskParty>(*party);
  overfull->count = 9;
  EXPECT_TRUE(SpinTradeMain_PartyHasBadEgg(overfull.get()));
  auto strange = std::make_unique<VoskParty>(*party);
  const u32 species = 900;
  VoskParty_SetParam(&strange->slots[0], 5, &species);
  EXPECT_TRUE(SpinTradeMain_PartyHasBadEgg(strange.get()));
  // The check covers every member's block: one bad block is enough.
  std::vector<u8> blocks(SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES);
  SpinTradeComm comm{};
  comm.parties = blocks.data();
  comm.gameJoined = 0b100;
  std::memcpy(&blocks[0], party.get(), sizeof(VoskParty));
  std::memcpy(&blocks[2 * SPIN_TRADE_BLOCK_SIZE], party.get(), sizeof(VoskParty));
  g_->comm = &comm;
  g_->party = party.get();
  EXPECT_FALSE(SpinTradeMain_AnyPartyHasBadEgg(g_.get()));
  std::memcpy(&blocks[2 * SPIN_TRADE_BLOCK_SIZE], damaged.get(), sizeof(VoskParty));
  EXPECT_TRUE(SpinTradeMain_AnyPartyHasBadEgg(g_.get()));
}

// The egg in front comes out of its owner's block with its met data set and
// takes the place of the egg this console put on the disc.
TEST_F(SpinTradeGame, TheExchangeCopiesTheOwnersChosenEggOverTheOwnChoice) {
  auto own = std::make_unique<VoskParty>();
  auto theirs = std::make_unique<VoskParty>();
  for (VoskParty *p : {own.get(), theirs.get()}) {
    VoskParty_InitCore(p, PARTY_SLOTS);
    p->count = 3;
    for (u32 i = 0; i < 3; i++) VoskParty_ClearVsk(&p->slots[i]);
  }
  const u32 pid = 0xABCD1234;
  VoskParty_SetParam(&theirs->slots[2], 0, &pid);
  std::vector<u8> blocks(SPIN_TRADE_BLOCK_SIZE * SPIN_TRADE_MACHINES);
  std::memcpy(&blocks[3 * SPIN_TRADE_BLOCK_SIZE], theirs.get(), sizeof(VoskParty));
  SpinTradeComm comm{};
  comm.parties = blocks.data();
  SpinTradeProcWork work{};
  work.partySlot = 1;
  g_->comm = &comm;
  g_->work = &work;
  g_->party = own.get();
  g_->partySlots[3] = 2;
  SpinTradeMain_TradeEgg(g_.get(), 3);
  EXPECT_EQ(VoskParty_GetParam(&own->slots[1], 0, nullptr), pid);
  EXPECT_NE(VoskParty_GetParam(&own->slots[0], 0, nullptr), pid);
  // A slot the owner's block does not hold changes nothing.
  g_->partySlots[3] = 4;
  work.partySlot = 0;
  SpinTradeMain_TradeEgg(g_.get(), 3);
  EXPECT_NE(VoskParty_GetParam(&own->slots[0], 0, nullptr), pid);
}

// ---------------------------------------------------------------- the gathering and the process

class SpinTradeProcess : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/3/0", "a/0/3/1",
                          "a/1/8/0", "a/1/8/1", "a/1/9/5", "a/2/8/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    unionWork_ = std::make_unique<UnionWork>();
    std::memset(unionWork_.get(), 0, sizeof(UnionWork));
    PlayerInfo own = {};
    own.id = 0x1234;
    app_ = UnionApp_Create(unionWork_.get(), GAMESYS_HEAP, UNION_MEMBERS, &own);
    app_->status.joined = 0x01;
    app_->profileKnown = 0x01;
    param_.app = app_;
    param_.gameData = GSYS_GetGameData(&sys_);
  }
  void TearDown() override {
    if (proc_) QJL_ProcFree(proc_);
    UnionApp_Free(app_);
    GameSystemTest::TearDown();
  }
  void Frame() {
    GCTX_HIDUpdate();
    if (!done_) done_ = QJL_ProcUpdate(proc_);
    // The union room takes the link back as soon as it is asked.
    if (app_->leaveRequested) app_->left = 1;
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  std::unique_ptr<UnionWork> unionWork_;
  UnionApp *app_ = nullptr;
  SpinTradeParam param_{};
  QJL_Proc *proc_ = nullptr;
  bool done_ = false;
};

// Left alone, the parent reads message 7; 60 frames later the gathering
// fades out without a start, and the spin trade ends without the party list.
TEST_F(SpinTradeProcess, TheParentLeftAloneEndsWithoutAStart) {
  SpinTradeProcWork *work = SpinTradeProcWork_Create(&param_, SPIN_TRADE_SYS_HEAP);
  proc_ = QJL_ProcCreate(-1, &sReceiptProcFunctions, work, GAMESYS_HEAP);
  int frames = 0, alone = -1, fading = -1;
  for (; !done_ && frames < 600; frames++) {
    Frame();
    SpinTradeReceiptWork *r = work->receipt;
    if (!r) continue;
    if (alone < 0 && r->step == 10) alone = frames;
    if (fading < 0 && r->state == 3) fading = frames;
  }
  ASSERT_TRUE(done_);
  ASSERT_GE(alone, 0);
  EXPECT_EQ(fading - alone, 61);
  EXPECT_EQ(work->started, 0u);
  EXPECT_EQ(work->memberCount, 1u);
  EXPECT_TRUE(app_->leaveRequested);
  SpinTradeProcWork_Free(work);
}

TEST_F(SpinTradeProcess, AGatheringWithoutAStartEndsTheSpinTrade) {
  proc_ = QJL_ProcCreate(SPIN_TRADE_OVERLAY, &SPIN_TRADE_PROC_FUNCTIONS, &param_, GAMESYS_HEAP);
  for (int frames = 0; !done_ && frames < 600; frames++) Frame();
  EXPECT_TRUE(done_);
  EXPECT_EQ(param_.music, 0u);
}

// The start arriving while a message prints stops the message where it is
// and starts the game.
TEST_F(SpinTradeProcess, TheStartDuringAMessageStopsItAndStarts) {
  app_->status.joined = 0x03;
  app_->profileKnown = 0x03;
  SpinTradeProcWork *work = SpinTradeProcWork_Create(&param_, SPIN_TRADE_SYS_HEAP);
  proc_ = QJL_ProcCreate(-1, &sReceiptProcFunctions, work, GAMESYS_HEAP);
  int frames = 0;
  for (; !done_ && frames < 100 && !(work->receipt && work->receipt->stream); frames++) Frame();
  SpinTradeReceiptWork *r = work->receipt;
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->stream, nullptr);
  SpinTradeReceipt_SetSeq(r, 27, 0);
  for (frames = 0; !done_ && frames < 100; frames++) Frame();
  ASSERT_TRUE(done_);
  EXPECT_EQ(work->started, 1u);
  EXPECT_EQ(work->memberCount, 2u);
  EXPECT_EQ(work->joined, 0x03u);
  SpinTradeProcWork_Free(work);
}

// The gathering's screens come from archives 181 and 287 (the touch screen's
// palette by the player's sex); a joined child's figure appears in its
// union-room look, the own one keeps the figure of the player's sex, and a
// look past the table keeps the figure it has.
TEST_F(SpinTradeProcess, TheGatheringShowsItsScreensAndEachMembersFigure) {
  struct Case {
    u8 sex;
    u8 childLook;
    u16 subColour;
    u8 childChars;
    u16 childColour;
  } cases[] = {{0, 5, 0x7C00, 0x66, 0x0101}, {1, 2, 0x001F, 0x33, 0x0102}, {0, 200, 0x7C00, 0x11, 0x0010}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.childLook);
    GetGameDataPlayerInfo(param_.gameData)->sex = c.sex;
    app_->status.joined = 0x03;
    app_->profileKnown = 0x03;
    app_->profiles[1].info.id = 0x5678;
    app_->profiles[1].info.unionView = c.childLook;
    done_ = false;
    SpinTradeProcWork *work = SpinTradeProcWork_Create(&param_, SPIN_TRADE_SYS_HEAP);
    proc_ = QJL_ProcCreate(-1, &sReceiptProcFunctions, work, GAMESYS_HEAP);
    for (int frames = 0; frames < 30; frames++) Frame();
    SpinTradeReceiptWork *r = work->receipt;
    ASSERT_NE(r, nullptr);
    const u16 *upper = QJL_BGSysIsScrHeapExists(1);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper[0] & 0x3FF, 3);
    u16 colour;
    std::memcpy(&colour, s_HW_DB_BG_PLTT + 2, 2);
    EXPECT_EQ(colour, c.subColour);
    for (u32 i : {0u, 1u}) {
      ASSERT_NE(r->figures[i], nullptr);
      EXPECT_TRUE(ClActor_IsVisible(r->figures[i]));
      EXPECT_EQ(ClActor_GetSequence(r->figures[i]), 4);
    }
    for (u32 i = 2; i < SPIN_TRADE_MACHINES; i++) EXPECT_FALSE(ClActor_IsVisible(r->figures[i]));
    auto chars = [&](u32 i) { return s_HW_OBJ_VRAM[ClActSys_GetCharVramAddr((u32)r->figChars[i], FALSE)]; };
    auto pltt = [&](u32 i) {
      u16 v;
      std::memcpy(&v, s_HW_OBJ_PLTT + ClActSys_GetPlttVramAddr((u32)r->figPltts[i], FALSE) + 2, 2);
      return v;
    };
    EXPECT_EQ(chars(0), c.sex ? 0x22 : 0x11);
    EXPECT_EQ(pltt(0), c.sex ? 0x4000 : 0x0010);
    EXPECT_EQ(chars(1), c.sex && c.childLook >= 16 ? 0x22 : c.childChars);
    EXPECT_EQ(pltt(1), c.sex && c.childLook >= 16 ? 0x4000 : c.childColour);
    // The start ends the gathering through its exit.
    SpinTradeReceipt_SetSeq(r, 27, 0);
    for (int frames = 0; !done_ && frames < 100; frames++) Frame();
    ASSERT_TRUE(done_);
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    SpinTradeProcWork_Free(work);
  }
}

} // namespace spin_trade_test

namespace spin_trade_test {

// The game's screen comes up and goes again on a parent with no link: its
// disc for two and the egg come from archive 180, and it waits for the
// others at its first steps.
TEST_F(SpinTradeProcess, TheGameWaitsForTheOthersWithoutALink) {
  SpinTradeProcWork *work = SpinTradeProcWork_Create(&param_, SPIN_TRADE_SYS_HEAP);
  work->memberCount = 2;
  work->joined = 0x03;
  proc_ = QJL_ProcCreate(-1, &sMainProcFunctions, work, GAMESYS_HEAP);
  for (int frames = 0; !done_ && frames < 120; frames++) Frame();
  ASSERT_FALSE(done_);
  ASSERT_NE(work->game, nullptr);
  EXPECT_EQ(work->game->step, 2u);
  SpinTradeMainWork *g = work->game;
  ASSERT_NE(g->g3d, nullptr);
  for (u16 slot : {g->discScene, g->eggScene, g->shadowScene, g->bgScene, g->cursorScenes[0], g->cursorScenes[4]}) {
    ASSERT_NE(slot, QJL_G3D_SCENE_NONE);
    EXPECT_EQ(QJL_G3DSceneGetNodeActorCount(g->g3d, slot), 1);
  }
  QJL_ProcFree(proc_);
  proc_ = nullptr;
  SpinTradeProcWork_Free(work);
}

} // namespace spin_trade_test

namespace spin_trade_test {

// The game's screen, run as the process runs it: every layer shows the
// archive 180 member that is its screen, the touch screen's colours stay
// half dimmed until the countdown brightens them, the wait icon shows while
// the parent waits, and a name window stands at each member's table place.
class SpinTradeScreen : public SpinTradeProcess {
 protected:
  SpinTradeMainWork *Start(u32 members) {
    work_ = SpinTradeProcWork_Create(&param_, SPIN_TRADE_SYS_HEAP);
    work_->memberCount = members;
    work_->joined = (1u << members) - 1;
    proc_ = QJL_ProcCreate(-1, &sMainProcFunctions, work_, GAMESYS_HEAP);
    for (int frames = 0; !done_ && frames < 60; frames++) Frame();
    return work_->game;
  }
  void TearDown() override {
    if (proc_) QJL_ProcFree(proc_), proc_ = nullptr;
    if (work_) SpinTradeProcWork_Free(work_);
    SpinTradeProcess::TearDown();
  }
  static u16 Entry(u32 layer) {
    const u16 *scr = QJL_BGSysIsScrHeapExists(layer);
    return scr ? scr[0] : 0xFFFF;
  }
  static u16 SubColour(u32 index) {
    u16 c;
    std::memcpy(&c, s_HW_DB_BG_PLTT + 2 * index, 2);
    return c;
  }
  static u16 Dimmed() {
    u16 from = 0x001F, out = 0;
    BlendColors(&from, &out, 1, 8, 0);
    return out;
  }
  SpinTradeProcWork *work_ = nullptr;
};

TEST_F(SpinTradeScreen, LayersTouchScreenWaitIconAndNameWindows) {
  SpinTradeMainWork *g = Start(3);
  ASSERT_FALSE(done_);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->step, 2u);
  const std::pair<u32, u16> layers[] = {{2, 19}, {3, 18}, {6, 24}, {7, 23}};
  for (const auto &[layer, member] : layers) EXPECT_EQ(Entry(layer), member) << "layer " << layer;
  EXPECT_NE(Dimmed(), 0x001F);
  EXPECT_EQ(SubColour(1), Dimmed());
  EXPECT_NE(g->waitIcon, nullptr);
  for (u32 i = 0; i < SPIN_TRADE_MACHINES; i++) {
    if (i >= 3) {
      EXPECT_EQ(g->nameWins[i], nullptr);
      continue;
    }
    ASSERT_NE(g->nameWins[i], nullptr);
    EXPECT_EQ(BmpWin_GetPosX(g->nameWins[i]), sNameWindows3[i].x);
    EXPECT_EQ(BmpWin_GetPosY(g->nameWins[i]), sNameWindows3[i].y);
    EXPECT_EQ(BmpWin_GetSizeX(g->nameWins[i]), sNameWindows3[i].width);
  }
}

// The countdown brightens the touch screen a level a frame and the game's
// end dims it again to half.
TEST_F(SpinTradeScreen, TheTouchScreenBrightensAndDimsALevelAFrame) {
  SpinTradeMainWork *g = Start(2);
  ASSERT_NE(g, nullptr);
  SpinTradeMain_StartSubFade(g, 1);
  int frames = 0;
  for (; frames < 30 && SubColour(1) != 0x001F; frames++) Frame();
  EXPECT_EQ(SubColour(1), 0x001F);
  EXPECT_GE(frames, sSubFadeStartLevels[1]);
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(g->subFadeActive, 0u);
  SpinTradeMain_StartSubFade(g, 0);
  for (int i = 0; i < 30; i++) Frame();
  EXPECT_EQ(SubColour(1), Dimmed());
  EXPECT_EQ(g->subFadeLevel, 8);
}

// A push shows the button half pressed, pressed, half pressed and up again.
TEST_F(SpinTradeScreen, APushedButtonRunsThroughItsScreens) {
  SpinTradeMainWork *g = Start(2);
  ASSERT_NE(g, nullptr);
  SpinTradeMain_PushButton(g);
  std::vector<u16> seen;
  for (int i = 0; i < 20; i++) {
    Frame();
    if (seen.empty() || seen.back() != Entry(6)) seen.push_back(Entry(6));
  }
  EXPECT_EQ(seen, (std::vector<u16>{26, 25, 26, 24}));
  EXPECT_FALSE(SpinTradeMain_IsButtonPushed(g));
}

} // namespace spin_trade_test

namespace spin_trade_test {

// The 3D pass looks from the table's camera under one white light straight
// down, with the table's edge colours.
TEST_F(SpinTradeScreen, TheDiscIsSeenFromTheTablesCameraUnderOneWhiteLight) {
  SpinTradeMainWork *g = Start(2);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->camera, nullptr);
  // The camera the pass flushes holds the table's place, target and up.
  VEC_Vec pos, target, up;
  QJL_G3DCameraGetLookatPos(g->camera, &pos);
  QJL_G3DCameraGetLookatTarget(g->camera, &target);
  QJL_G3DCameraGetLookatUpVector(g->camera, &up);
  EXPECT_EQ(std::vector<s32>({pos.x, pos.y, pos.z, target.x, target.y, target.z, up.x, up.y, up.z}),
            std::vector<s32>({sSpinTradeCameraPosition[0].x, sSpinTradeCameraPosition[0].y, sSpinTradeCameraPosition[0].z,
                              sSpinTradeCameraTarget[0].x, sSpinTradeCameraTarget[0].y, sSpinTradeCameraTarget[0].z,
                              sSpinTradeCameraUp[0].x, sSpinTradeCameraUp[0].y, sSpinTradeCameraUp[0].z}));
  EXPECT_NE(pos.y, 0);
  EXPECT_EQ(QVS_G3dGlb.lightColor[0] & 0x7FFF, 0x7FFFu);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0 & 0x7FFF, 0x7FFFu);
  u16 edges[8];
  std::memcpy(edges, &GXi_Reg8(G3X_REG_EDGE_COLOR), sizeof edges);
  EXPECT_NE(sEdgeColors[0], 0);
  for (u32 i = 0; i < 8; i++) EXPECT_EQ(edges[i], sEdgeColors[i]);
}

} // namespace spin_trade_test

namespace spin_trade_test {

// The countdown figure stands at (128, 100) on the upper screen's objects,
// plays its animation once and is gone the frame after; a second start
// replaces the first figure rather than adding one.
TEST_F(SpinTradeScreen, TheCountdownFigurePlaysOnceAndGoes) {
  SpinTradeMainWork *g = Start(2);
  ASSERT_NE(g, nullptr);
  SpinTradeMain_StartCountdown(g);
  SpinTradeMain_StartCountdown(g);
  ASSERT_NE(g->countdown, nullptr);
  s16 x = 0, y = 0;
  ClActor_GetPos(g->countdown, &x, &y);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 100);
  Frame();
  EXPECT_NE(g->countdown, nullptr);
  int frames = 1;
  for (; frames < 40 && g->countdown; frames++) Frame();
  EXPECT_EQ(g->countdown, nullptr);
  EXPECT_LT(frames, 10);
  for (s32 r : g->countdownRes) EXPECT_EQ(r, -1);
}

} // namespace spin_trade_test

namespace spin_trade_test {

// The shadow keeps to the disc under its egg and shrinks with the egg's
// height and the received jump, never below half.
TEST(SpinTradeShadow, ItStaysOnTheDiscAndShrinksToHalf) {
  struct Case {
    s32 height, jump, scale;
  } cases[] = {{0, 0, 4096}, {32 * 4096, 0, 3072}, {16 * 4096, 16 * 4096, 3072}, {64 * 4096, 0, 2048},
               {192 * 4096, 0, 2048}, {0, -32 * 4096, 3072}};
  for (const Case &c : cases) {
    auto g = std::make_unique<SpinTradeMainWork>();
    std::memset(g.get(), 0, sizeof *g);
    SpinTradeEgg &e = g->eggs[1];
    e.height = c.height;
    g->state.jump = c.jump;
    e.offsetX = 3 * 4096;
    e.pos[0] = 25 * 4096;
    e.pos[1] = c.height + c.jump - 6 * 4096;
    e.pos[2] = 7 * 4096;
    s32 pos[3], scale[3];
    SpinTradeMain_ShadowOf(g.get(), 1, pos, scale);
    EXPECT_EQ(pos[0], 22 * 4096);
    EXPECT_EQ(pos[1], -4 * 4096) << c.height << " " << c.jump;
    EXPECT_EQ(pos[2], 7 * 4096);
    for (s32 v : scale) EXPECT_EQ(v, c.scale) << c.height << " " << c.jump;
  }
}

} // namespace spin_trade_test

namespace spin_trade_test {

// A dropped egg's cursor plays its model's animation a frame a frame and
// starts again after its last frame; a cursor without an egg stands still.
TEST_F(SpinTradeScreen, TheCursorOverAnEggLoopsItsAnimation) {
  SpinTradeMainWork *g = Start(2);
  ASSERT_NE(g, nullptr);
  auto actor = [&](u32 i) {
    return QJL_G3DMgrGetActor(g->g3d, QJL_G3DMgrGetSceneFirstActorIdx(g->g3d, g->cursorScenes[i]));
  };
  ASSERT_NE(actor(0), nullptr);
  FX_fx32 count = 0;
  ASSERT_TRUE(QJL_G3DActorGetAnmFrameCount(actor(0), 0, &count));
  ASSERT_GT(count, 4096);
  // As the positions step would leave it with the other console joined.
  g->players = 2;
  SpinTradeMain_AddEgg(g, 0, 0, 0, 270, 0);
  for (int i = 0; i < 40 && !g->eggs[0].shown; i++) Frame();
  ASSERT_TRUE(g->eggs[0].shown);
  std::vector<FX_fx32> seen;
  for (int i = 0; i < 2 * count / 4096 + 1; i++) {
    Frame();
    FX_fx32 f = -1;
    QJL_G3DActorGetAnmFrame(actor(0), 0, &f);
    seen.push_back(f);
  }
  for (size_t i = 1; i < seen.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i], (seen[i - 1] + 4096) % count);
  }
  FX_fx32 idle = -1;
  QJL_G3DActorGetAnmFrame(actor(1), 0, &idle);
  EXPECT_EQ(idle, 0);
}

} // namespace spin_trade_test
