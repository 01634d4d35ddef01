// The link battle's set-up through the network layer, the other machine
// scripted: what the server machine and the other one agree on, what each
// builds, the hidden names, the voices, a multi battle against the AI; every
// bad record from the other machine abandons the battle as a communication
// error with the heaps given back.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "battle_game_fixture.h"
#include "btl_server_support.h"
#include "m2_test.h"
#include "hid_frames.h"
#include "net_link_rig.h"
#include "m2/services.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/config.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace btl_setup_comm_test {
namespace {

enum : u32 { P_SPECIES = 5, P_HP = 160, P_MAX_HP = 161, UNSET = 99 };

std::vector<u16> Chars(const char *s) {
  std::vector<u16> v(s, s + std::strlen(s));
  v.push_back(0xFFFF);
  return v;
}

template <class T> std::vector<u8> BytesOf(const T &v, size_t size = sizeof(T)) {
  return std::vector<u8>((const u8 *)&v, (const u8 *)&v + size);
}

// The other machine, scripted: what it sends when this machine has sent its
// own of a kind. As the server it also sends the sync data, the AI's party
// packets and trainers at their timings, and a quit once the voices are
// through; as a client it answers every server command with an empty reply.
struct Peer {
  bool server = false;
  u32 client = 1;
  u32 announced = 1;  // the client its version names
  u8 sync[32] = {};
  std::vector<u8> party;
  std::vector<u8> packets[4];  // party packets by client, head included
  std::vector<u8> info;
  std::vector<std::vector<u8>> voices{std::vector<u8>(4, 0)};
  std::vector<std::vector<u8>> trainers;
  u32 timingsSeen = 0;
};

// What the work held once its setup was done.
struct Built {
  bool seen = false;
  u32 textSpeed = 0;
  u8 flags = 0, serverFlag = 0;
  bool server = false, cmdCheck = false, clients[4] = {}, chatter[4] = {};
  std::string names[4];
  u16 classes[4] = {};
  u64 seeds[3] = {};
};

std::string Text(const QJL_StrBuf *s) {
  if (!s) return "";
  const u16 *c = QJL_StrBufGetStringPtr((QJL_StrBuf *)s);
  return std::string(c, c + QJL_StrBufGetCharCount(s));
}

class CommSetup : public m2test::BattleGameTest {
 public:
  void SetUp() override {
    BattleGameTest::SetUp();
    copyTrainerName(GetGameDataPlayerInfo(gd_), Chars("Ann").data());
  }
  void TearDown() override {
    for (BtlSetup *s : setups_) BtlSetup_Free(s);
    BattleGameTest::TearDown();
  }
  static void Fill(VoskParty *party, std::initializer_list<u32> species) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (u32 sp : species) {
      PartyVsk *c = VoskParty_NewVsk((u16)sp, 20, 1, 0, 0, 0);
      u32 hp = 40;
      VoskParty_SetParam(c, P_MAX_HP, &hp);
      VoskParty_SetParam(c, P_HP, &hp);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
  }
  // A link set-up of the game's player with client id `me`; the other
  // machine plays its ally in a multi battle, else its foe.
  BtlSetup *Make(u32 style, u32 multi, u32 me) {
    BtlSetup *s = BtlSetup_Create(0);
    setups_.push_back(s);
    BtlSetup_SetNetImpl(s, gd_, style, multi, nullptr, 1, me, 0);
    Fill(s->parties[0], {3, 29});
    s->result = UNSET;
    peer_ = Peer{};
    peer_.client = peer_.announced = multi ? me ^ 2 : me ^ 1;
    netlink::ResetLink(2);
    return s;
  }
  // The other machine's party as client c: its own, or as the server a party
  // packet for a client no machine plays.
  void PeerParty(u32 c, const VoskParty &party) {
    if (c == peer_.client || c == peer_.announced) {
      peer_.party = BytesOf(party);
      return;
    }
    std::vector<u8> packet(4 + sizeof party);
    const u32 head = (u32)sizeof party << 8 | c;
    std::memcpy(packet.data(), &head, 4);
    std::memcpy(packet.data() + 4, &party, sizeof party);
    peer_.packets[c] = packet;
  }
  void PeerParty(u32 c, std::initializer_list<u32> species) {
    VoskParty p;
    Fill(&p, species);
    PeerParty(c, p);
  }
  void PeerInfo(u32, const char *name) {
    PlayerInfo info;
    std::memset(&info, 0, sizeof info);
    copyTrainerName(&info, Chars(name).data());
    info.version = 22;
    peer_.info = BytesOf(info);
  }
  // The other machine runs the server and sends these seeds and options.
  void PeerServer(u64 seed, u16 word, u8 textSpeed, u8 flags) {
    peer_.server = true;
    u8 *r = peer_.sync;
    for (u32 i = 0; i < 3; i++) {
      const u64 v = seed + i;
      std::memcpy(r + 8 * i, &v, 8);
    }
    std::memcpy(r + 24, &word, 2);
    const u16 game = 600, command = 60;
    std::memcpy(r + 26, &game, 2);
    std::memcpy(r + 28, &command, 2);
    r[30] = textSpeed;
    r[31] = flags;
  }
  // The server is machine 0.
  u32 OwnNet() const { return peer_.server ? 1 : 0; }
  u32 PeerNet() const { return peer_.server ? 0 : 1; }
  void FromPeer(u32 command, const std::vector<u8> &data) {
    netlink::DeliverTo(gBtlNetLayer, OwnNet(), PeerNet(), command, data.data(), (u32)data.size());
  }
  // This machine's sends come back to it; the other machine answers.
  void Pump() {
    if (!gBtlNetLayer) {
      netlink::TakeSent();
      return;
    }
    for (const netlink::Packet &p : netlink::TakeSent()) {
      if (p.to == NET_ALL_MACHINES || p.to == OwnNet())
        netlink::DeliverTo(gBtlNetLayer, OwnNet(), p.from, p.command, p.data.data(), (u32)p.data.size());
      switch (p.command) {
      case BTLNET_CMD_VERSION: {
        const u16 version[2] = {BTLNET_VERSION, (u16)peer_.announced};
        FromPeer(BTLNET_CMD_VERSION, BytesOf(version));
        if (peer_.server) FromPeer(BTLNET_CMD_SYNC_DATA, BytesOf(peer_.sync));
        break;
      }
      case BTLNET_CMD_PARTY:
        if (!peer_.party.empty()) FromPeer(BTLNET_CMD_PARTY, peer_.party);
        break;
      case BTLNET_CMD_PLAYER_INFO:
        if (!peer_.info.empty()) FromPeer(BTLNET_CMD_PLAYER_INFO, peer_.info);
        break;
      case BTLNET_CMD_CHATTER:
        for (const std::vector<u8> &v : peer_.voices) FromPeer(BTLNET_CMD_CHATTER, v);
        if (peer_.server) FromPeer(BTLNET_CMD_SERVER_CMD, std::vector<u8>{(u8)ACMD_QUIT, 0, 0, 0});
        break;
      case BTLNET_CMD_SERVER_CMD:
        if (p.to == PeerNet()) FromPeer(BTLNET_CMD_REPLY, {});
        break;
      default: break;
      }
    }
    // The AI's party packets at timings 6 and 7, its trainers at 8 and 9.
    const u32 fresh = gNetLink.timings & ~peer_.timingsSeen;
    peer_.timingsSeen = gNetLink.timings;
    if (!peer_.server) return;
    for (u32 k = 0; k < 2; k++) {
      const u32 extra = k == 0 ? 1 : 3;
      if ((fresh >> (6 + k) & 1) && !peer_.packets[extra].empty()) FromPeer(BTLNET_CMD_PARTY_PACKET, peer_.packets[extra]);
      if ((fresh >> (8 + k) & 1) && k < peer_.trainers.size()) FromPeer(BTLNET_CMD_TRAINER, peer_.trainers[k]);
    }
  }
  // Runs the process to its end, button A pressed every other frame, noting
  // the work once its setup is done.
  int Run(BtlSetup *setup) {
    setup->netHandle = NetHandle_Get(OwnNet());
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup);
    int frames = 0;
    built_ = {};
    for (;;) {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);  // the battle's end waits for a button
      GCTX_HIDUpdate();
      const int running = m2test::ProcessFrame(mgr);
      Pump();
      if (running == 0 || ++frames >= m2test::kBattleFrames) break;
      BtlMainWork *w = mgr->current ? (BtlMainWork *)mgr->current->work : nullptr;
      if (!w || !w->mainLoop || built_.seen) continue;
      built_.seen = true;
      built_.textSpeed = w->textSpeed;
      built_.flags = w->flags;
      built_.serverFlag = w->serverFlag;
      built_.server = w->server;
      built_.cmdCheck = w->cmdCheckServer;
      std::memcpy(built_.seeds, &w->randomContext, sizeof built_.seeds);
      for (u32 c = 0; c < 4; c++) {
        built_.clients[c] = w->clients[c];
        built_.chatter[c] = w->chatter[c];
        built_.names[c] = Text(w->trainers[c].name);
        built_.classes[c] = w->trainers[c].trainerClass;
      }
    }
    QJL_ProcMgrFree(mgr);
    return frames;
  }
  // The trainer record both AI trainers travel as: class 3, named "Al".
  void ResetTrainer() {
    std::memset(&trainer_, 0, sizeof trainer_);
    for (u16 &ch : trainer_.name) ch = QJL_StrBufGetTerminator();
    trainer_.trainerClass = 3;
    trainer_.nameLength = 2;
    trainer_.name[0] = 'A';
    trainer_.name[1] = 'l';
  }
  void PeerTrainers(size_t size) { peer_.trainers = {BytesOf(trainer_, size), BytesOf(trainer_, size)}; }
  static bool BattleHeapsGone() {
    return !QJL_HeapStatusCheck(BTL_HEAP_SYSTEM) && !QJL_HeapStatusCheck(BTL_HEAP_VIEW) &&
           !QJL_HeapStatusCheck(BTL_HEAP_NET);
  }

  std::vector<BtlSetup *> setups_;
  Peer peer_;
  BtlNetTrainer trainer_{};
  Built built_;
};

TEST_F(CommSetup, TheOtherMachineTakesTheServersSeedsAndOptionsMaskedAndChecksCommands) {
  BtlSetup *s = Make(BTL_STYLE_SINGLE, 0, 1);
  PeerServer(0x1111222233334444ull, 0xBEEF, 0x13, 0xF0);
  PeerParty(0, {64, 2, 29});
  PeerInfo(0, "Bob");
  const u32 heap1 = QJL_HeapGetFreeSize(1);
  ASSERT_LT(Run(s), m2test::kBattleFrames);
  ASSERT_TRUE(built_.seen);
  EXPECT_EQ(built_.serverFlag, 0);
  EXPECT_FALSE(built_.server);
  EXPECT_TRUE(built_.cmdCheck) << "the command-check server";
  EXPECT_TRUE(built_.clients[1]);
  EXPECT_FALSE(built_.clients[0]) << "the server machine runs client 0";
  EXPECT_EQ(built_.textSpeed, 3u) << "0x13 kept to its four bits";
  EXPECT_EQ(built_.flags & BTLW_ANIMATIONS, 0) << "0xF0: the animation bit is clear";
  const u64 want[3] = {0x1111222233334444ull, 0x1111222233334445ull, 0x1111222233334446ull};
  EXPECT_EQ(std::memcmp(built_.seeds, want, sizeof want), 0);
  EXPECT_EQ(std::memcmp(s->randomState, want, sizeof want), 0);
  EXPECT_EQ(s->syncValue, 0xBEEF);
  EXPECT_EQ(built_.names[0], "Bob");
  EXPECT_EQ(built_.names[1], "Ann");
  EXPECT_EQ(VoskParty_GetVskCount(s->parties[1]), 3u) << "the peer's party in the opponent's slot";
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(s->parties[1], 0), P_SPECIES, nullptr), 64u);
  EXPECT_EQ(s->result, BTL_RES_WIN);
  EXPECT_TRUE(BattleHeapsGone());
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1);
}

TEST_F(CommSetup, TheServerSendsItsOwnOptionsOnlyWithTheSetupFlag) {
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "own options" : "defaults");
    BtlSetup *s = Make(BTL_STYLE_SINGLE, 0, 0);
    if (own) s->flags |= 0x1000;
    Config_SetTextSpeed(s->options, 0);
    Config_SetBattleScene(s->options, 1);  // animations off
    PeerParty(1, {64});
    PeerInfo(1, "Bob");
    ASSERT_LT(Run(s), m2test::kBattleFrames);
    EXPECT_EQ(built_.serverFlag, 1);
    EXPECT_TRUE(built_.server);
    EXPECT_FALSE(built_.cmdCheck);
    EXPECT_EQ(built_.textSpeed, own ? 0u : 2u);
    EXPECT_EQ((built_.flags & BTLW_ANIMATIONS) != 0, !own);
  }
}

TEST_F(CommSetup, HiddenNamesShowTheFixedTextForTheOthersOnly) {
  BtlSetup *s = Make(BTL_STYLE_SINGLE, 0, 0);
  s->miscBits |= 0x04;
  PeerParty(1, {64});
  PeerInfo(1, "Bob");
  ASSERT_LT(Run(s), m2test::kBattleFrames);
  EXPECT_EQ(built_.names[1], "Partner M");
  EXPECT_EQ(built_.names[0], "Ann");
  PlayerInfo *shown = s->playerInfos[1];
  EXPECT_EQ(std::vector<u16>(shown->name, shown->name + 8), Chars("Partner")) << "what fits the info's field";
  EXPECT_EQ(shown->version, 22) << "the rest of the info untouched";
}

TEST_F(CommSetup, AVoiceLongerThanItsBlockIsDropped) {
  for (u32 extra : {0u, 1u}) {
    SCOPED_TRACE(extra ? "too long" : "fits");
    BtlSetup *s = Make(BTL_STYLE_SINGLE, 0, 0);
    PeerParty(1, {64});
    PeerInfo(1, "Bob");
    std::vector<u8> voice(sizeof(TislouthChatter) + extra, 0);
    voice[0] = 1;  // recorded
    voice[4 + 100] = 200;  // an effect of 2
    // A voice past its slot is dropped on arrival; that machine then answers
    // that it has none.
    peer_.voices = {voice};
    if (extra) peer_.voices.push_back(std::vector<u8>(4, 0));
    ASSERT_LT(Run(s), m2test::kBattleFrames);
    EXPECT_EQ(built_.chatter[1], extra == 0);
    EXPECT_EQ(s->chatterEffect[1], extra ? 0 : 2);
  }
}

TEST_F(CommSetup, AMultiBattleAgainstTheAiExchangesTwoExtraPartiesAndTrainers) {
  BtlSetup *s = Make(BTL_STYLE_DOUBLE, 2, 0);
  Fill(s->parties[1], {64});
  Fill(s->parties[3], {2, 2});
  // The AI's creatures fall to one hit each, so the player's side wins the
  // battle its ally sits out (the least network layer sends no actions).
  for (u32 slot : {1u, 3u})
    for (u32 i = 0; i < VoskParty_GetVskCount(s->parties[slot]); i++) {
      u32 hp = 1;
      VoskParty_SetParam(VoskParty_GetVsk(s->parties[slot], i), P_HP, &hp);
    }
  for (u32 slot : {1u, 3u}) {
    s->trainers[slot] = TrainerBattleSetup_Create(0);
    s->trainers[slot]->trainerId = 10 + slot;
    s->trainers[slot]->trainerClass = 40 + slot;
    s->trainers[slot]->name = QJL_StrBufCreate(16, 0);
    QJL_StrBufCopyString(s->trainers[slot]->name, Chars(slot == 1 ? "Foe" : "Rival").data(), slot == 1 ? 4 : 6);
  }
  PeerParty(2, {29});
  PeerInfo(2, "Cid");
  // The player fights with its first move at the foe's first position.
  m2test::QueuePage(0, {1, 1, 1, 1, 1, 1, 1, 1});
  m2test::QueuePage(1, {0, 0, 0, 0, 0, 0, 0, 0});
  m2test::QueuePage(2, {1, 1, 1, 1, 1, 1, 1, 1});
  // The entry sequence shows both sides' trainers and send-outs, and in a
  // link battle each of its lines waits its whole 80 frames.
  ASSERT_LT(Run(s), m2test::kBattleFrames);
  EXPECT_EQ(gNetLink.timings & 0x3C0, 0x3C0u) << "timings 6, 7, 8 and 9";
  EXPECT_TRUE(built_.clients[0] && built_.clients[1] && built_.clients[3]);
  EXPECT_FALSE(built_.clients[2]) << "the ally plays on its own machine";
  EXPECT_EQ(built_.names[1], "Foe");
  EXPECT_EQ(built_.names[3], "Rival");
  EXPECT_EQ(built_.classes[3], 43);
  EXPECT_EQ(built_.names[2], "Cid");
  EXPECT_EQ(VoskParty_GetVskCount(s->parties[2]), 1u) << "the ally's party in its slot";
  EXPECT_EQ(s->result, BTL_RES_WIN);
  EXPECT_TRUE(BattleHeapsGone());
}

// A network error, unlike a bad record, leaves the result its creator put
// there: the battle never ran.
TEST_F(CommSetup, ANetworkErrorDuringTheExchangesLeavesTheCreatorsResult) {
  BtlSetup *s = Make(BTL_STYLE_SINGLE, 0, 0);
  PeerParty(1, {64});
  gQJLNetErr.state = 1;  // a recorded network error
  gQJLNetErr.result = 2;
  ASSERT_LT(Run(s), m2test::kBattleFrames);
  EXPECT_EQ(s->result, (s32)UNSET);
  EXPECT_FALSE(built_.seen);
  EXPECT_TRUE(BattleHeapsGone());
}

// Each record the other machine could send wrongly, through the least layer.
TEST_F(CommSetup, EveryBadRecordAbandonsTheBattleAndGivesTheHeapsBack) {
  struct Case {
    const char *what;
    bool multi;
    std::function<void(CommSetup *)> send;
  };
  const Case cases[] = {
      {"a party of seven", false,
       [](CommSetup *t) {
         VoskParty p;
         Fill(&p, {64, 64, 64, 64, 64, 64});
         p.count = 7;
         p.capacity = 7;
         t->PeerParty(1, p);
       }},
      {"a creature failing its checksum", false,
       [](CommSetup *t) {
         VoskParty p;
         Fill(&p, {64, 29});
         p.slots[1].box.data[5] ^= 0x40;
         t->PeerParty(1, p);
       }},
      {"a damaged creature marked as opened, which skips its checksum", false,
       [](CommSetup *t) {
         VoskParty p;
         Fill(&p, {64, 29});
         p.slots[1].box.flags |= 0x3;
         p.slots[1].box.data[5] ^= 0x40;
         t->PeerParty(1, p);
       }},
      {"a short party", false, [](CommSetup *t) {
         t->PeerParty(1, {64});
         t->peer_.party.resize(100);
       }},
      // Its machine's version names client 3: client 1's party never comes.
      {"no party at all", false, [](CommSetup *t) {
         t->peer_.announced = 3;
         t->PeerParty(3, {64});
       }},
      {"a name without its end", false,
       [](CommSetup *t) {
         t->PeerParty(1, {64});
         t->PeerInfo(1, "Bob");
         for (u32 i = 0; i < PLAYER_NAME_CHARS; i++) std::memcpy(&t->peer_.info[2 * i], "x\0", 2);
       }},
      {"a short player info", false,
       [](CommSetup *t) {
         t->PeerParty(1, {64});
         t->PeerInfo(1, "Bob");
         t->peer_.info.resize(16);
       }},
      {"a trainer class past the table", true,
       [](CommSetup *t) {
         t->trainer_.trainerClass = TRAINER_CLASS_COUNT;
         t->PeerTrainers(sizeof t->trainer_);
       }},
      {"a short trainer record", true, [](CommSetup *t) { t->PeerTrainers(8); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ResetTrainer();
    BtlSetup *s;
    if (c.multi) {
      // The ally's machine of a multi battle against the AI: every party
      // came from the server, the AI trainers' records with them.
      s = Make(BTL_STYLE_DOUBLE, 2, 2);
      PeerServer(7, 0, 2, 1);
      for (u32 p : {0u, 1u, 3u}) PeerParty(p, {64});
      PeerInfo(0, "Bob");
    } else {
      s = Make(BTL_STYLE_SINGLE, 0, 0);
    }
    c.send(this);
    const u32 heap1 = QJL_HeapGetFreeSize(1);
    ASSERT_LT(Run(s), m2test::kBattleFrames);
    EXPECT_EQ(s->result, BTL_RES_COMM_ERROR);
    EXPECT_FALSE(built_.seen) << "no main loop: the battle never ran";
    EXPECT_TRUE(BattleHeapsGone());
    EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1);
  }
  // The same multi set-up with a good record runs; so does one whose name
  // length passes its 32 characters: it reads 32, the name ends at its
  // terminator.
  for (u32 length : {2u, 200u}) {
    SCOPED_TRACE(length);
    ResetTrainer();
    BtlSetup *s = Make(BTL_STYLE_DOUBLE, 2, 2);
    PeerServer(7, 0, 2, 1);
    for (u32 p : {0u, 1u, 3u}) PeerParty(p, {64});
    PeerInfo(0, "Bob");
    trainer_.nameLength = length;
    PeerTrainers(sizeof trainer_);
    CaptureStderr();
    ASSERT_LT(Run(s), m2test::kBattleFrames);
    const std::string err = CapturedStderr();
    EXPECT_EQ(s->result, BTL_RES_WIN);
    EXPECT_EQ(built_.names[3], "Al");
    EXPECT_EQ(err.find("read as 32") != std::string::npos, length > 32) << err;
  }
}

} // namespace
} // namespace btl_setup_comm_test
