// The battle's entry sequences on the upper-screen unit, run to their end:
// what each shows in order, by battle style and type, the send-outs by the
// creatures able to fight, a link battle's order on both machines, the skip
// and the double battle of a type with no sequence.
#include <filesystem>
#include <string>
#include <vector>

#include "btl_client_fixture.h"
#include "btl_view_log.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "hid_frames.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/print_stream.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/btl_string.h"
#include "m2/btlv_scu.h"
#include "m2/btlv_scu_encount.h"
#include "m2/strbuf.h"

using namespace QZ_NS;

namespace btlv_scu_encount_test {

using Seen = std::vector<std::string>;

// Maximum HP comes first, so the hp of 40 given to creatures in these cases is full health and 0
// is a fainted one.
const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};

// Each case calls Battle to fill the setup and parties, then Run to drive the sequence and get the
// log. Log lines hold a request and its numbers: "sprite" gives the view position, "pos" the view
// position and effect, "msg" the message and its first three arguments.
class Entry : public m2test::BattleClientCase {
 protected:
  // A real upper-screen unit on the layers, fonts and tasks the view core
  // gives it: its messages print and its window fades.
  void SetUp() override {
    // The base comes first because work_ and setup_, used below, are its members; TearDown ends
    // with it for the same reason.
    BattleClientCase::SetUp();
    for (const char *a : {"a/0/1/1", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    hid_ = m2test::QuietInput();
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    BmpWin_InitAllocator(0);
    // The task work area is sized for a print stream, and text only advances when Run updates this
    // manager.
    tasks_ = QJL_TCBExMgrCreate(0, 0, 16, sizeof(PrintStream));
    // Clients 1 and 3 get classes 5 and 7, which the trainer lines show as their first number:
    // "trainer 5 9", "trainer 7 13".
    for (u32 c = 1; c < 4; c += 2) work_->trainers[c].trainerClass = (u16)(4 + c);
    unit_ = BtlvScu_Create(nullptr, work_.get(), &work_->clientCon, tasks_, font_, font_, 0, 0);
    BtlvScu_Setup(unit_);
    BtlString_Init(work_.get(), 0, &work_->clientCon, 0);
    // The log is emptied and turned on last, so nothing the set-up above asks of the view shows up
    // in a case's expected sequence.
    m2test::View() = {};
    m2test::View().on = true;
  }
  void TearDown() override {
    m2test::View() = {};
    BtlString_Exit();
    // The unit goes before the tasks, window allocator, layers and font it was built on.
    BtlvScu_Delete(unit_);
    QJL_TCBExMgrFree(tasks_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    QJL_FontFree(font_);
    BattleClientCase::TearDown();
  }
  // The battle: its style, type and which client stands at each position;
  // each client's creatures (hp 0 a fainted one) in party order.
  void Battle(u32 style, u32 type, std::vector<u8> positions, std::vector<std::vector<u32>> hp, bool multi = false) {
    setup_->battleStyle = (u8)style;
    setup_->battleType = (u8)type;
    setup_->multiMode = multi ? 1 : 0;
    // Unused positions are filled with 4, which stands for no client: {0, 1} becomes {0, 1, 4, 4,
    // 4, 4}.
    positions.resize(6, 4);
    u32 clients = 0;
    // The client count is the highest client number plus one, passing over the 4s: {0, 1, 2, 1}
    // gives 3 and {0, 1, 2, 3} gives 4.
    for (u8 c : positions) clients = c < 4 && c + 1u > clients ? c + 1u : clients;
    BtlMain_SetPositions(work_.get(), positions.data(), clients);
    // Creature ids run in sixes per client, so client 1's party starts at 6, client 2's at 12 and
    // client 3's at 18. These are the ids seen in the messages, as in "msg 14 3 18 0".
    for (u32 c = 0; c < hp.size(); c++)
      for (u32 i = 0; i < hp[c].size(); i++) AddOwn((u8)(c * 6 + i), 1, kStats, hp[c][i]);
  }
  // The entry run to its end, frame by frame; what the view was asked for.
  Seen Run(bool skipping = false) {
    BtlvScu_StartEncount(unit_, skipping);
    int frames = 0;
    // A press every other frame moves each line on once it has printed.
    do {
      // Even frames release the key so that each odd frame is a new press rather than one long
      // hold.
      QJL_HIDSetPressedKeys(hid_, frames % 2 ? (u32)KEY_A : 0u, frames % 2 ? (u32)KEY_A : 0u);
      // Tasks run before the poll, so the sequence sees this frame's printing and fading. An entry
      // that never ends leaves the loop with frames at 2000, which fails the check below instead
      // of hanging.
      QJL_TCBExMgrUpdate(tasks_);
    } while (!BtlvScu_WaitEncount(unit_) && ++frames < 2000);
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    EXPECT_LT(frames, 2000) << "the entry ends";
    // The log is returned whole and is not cleared, so a case that runs more than once must clear
    // it between runs.
    return m2test::View().seen;
  }
  // The player's machine is client 1's.
  void PlayAsClient1() {
    // The player's client, the position and the unit's client must change together. The string
    // module was set up for client 0, so it is closed and opened again for client 1; TearDown
    // closes that second one.
    work_->playerClientId = 1;
    work_->playerPos = 1;
    unit_->clientId = 1;
    BtlString_Exit();
    BtlString_Init(work_.get(), 1, &work_->clientCon, 0);
  }
  QJL_HID *hid_ = nullptr;
  QJL_Font *font_ = nullptr;
  QJL_TCBExMgr *tasks_ = nullptr;
  BtlvScu *unit_ = nullptr;
};

const std::string kFadeIn = "fade 3 16 0 2";  // both screens from the dark side

TEST_F(Entry, AWildSingleBringsTheFoeInThenThrowsThePlayersCreature) {
  // Client 0 is the player with creature 0, client 1 the foe with creature 6, hence "msg 1 6 0 0"
  // for the meeting and "msg 11 0 0 0" for the send-out.
  Battle(BTL_STYLE_SINGLE, BTL_KIND_WILD, {0, 1}, {{40}, {40}});
  EXPECT_EQ(Run(), (Seen{"hide", "sprite 1", "pos 1 561", kFadeIn, "msg 1 6 0 0", "gauge 1", "hide", "effect 562",
                         "sprite 0", "effect 564", "msg 11 0 0 0", "hide", "gauge 0"}));
}

TEST_F(Entry, TheWildMessageAndTheThrowFollowTheBattle) {
  struct Case {
    u32 type, flags;
    std::string msg, effect;
  };
  // Each of the first four rows sets two flags to show which one wins. Together they fix the order
  // 0x4, 0x8, 0x2000, 0x80, 0x10. The last row has no flag and keeps message 1, but throws with
  // effect 572.
  for (const Case &c : {Case{BTL_KIND_WILD, 0x4 | 0x8, "msg 6 6 0 0", "effect 562"},
                        Case{BTL_KIND_WILD, 0x8 | 0x2000, "msg 3 6 0 0", "effect 562"},
                        Case{BTL_KIND_WILD, 0x2000 | 0x80, "msg 200 6 0 0", "effect 562"},
                        Case{BTL_KIND_WILD, 0x80 | 0x10, "msg 4 6 0 0", "effect 562"},
                        Case{BTL_KIND_WILD, 0x10, "msg 5 6 0 0", "effect 562"},
                        Case{BTL_KIND_CAPTURE_DEMO, 0, "msg 1 6 0 0", "effect 572"}}) {
    Fresh();
    // The rows share one fixture, so the creatures of the row before are dropped before Battle
    // adds ids 0 and 6 again.
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    for (BattleParty &p : work_->clientCon.parties) p = {};
    Battle(BTL_STYLE_SINGLE, c.type, {0, 1}, {{40}, {40}});
    setup_->flags = c.flags;
    m2test::View().seen.clear();
    const Seen seen = Run();
    // The checks below read entry 4, the meeting message, and entry 7, the throw, so a shorter log
    // must stop here.
    ASSERT_GE(seen.size(), 8u);
    EXPECT_EQ(seen[4], c.msg) << "flags " << c.flags;
    EXPECT_EQ(seen[7], c.effect) << "type " << c.type;
  }
}

TEST_F(Entry, ABrightScreenFadesInFromTheBrightSide) {
  Battle(BTL_STYLE_SINGLE, BTL_KIND_WILD, {0, 1}, {{40}, {40}});
  // Brightness is set before the entry starts, since the fade's side follows from the screen's
  // state at that time; only the first number changes, from 3 to 12.
  GX_SetMasterBrightness(16);
  EXPECT_EQ(Run().at(3), "fade 12 16 0 2");
}

TEST_F(Entry, ATrainerSingleStepsInWithTheBallRowsAndSendsOut) {
  Battle(BTL_STYLE_SINGLE, BTL_KIND_TRAINER, {0, 1}, {{40, 0}, {40, 40, 0}});
  // A ball row gives the side, then six slots: 1 for a creature able to fight, 2 for a fainted
  // one, 0 for an empty place. The foe's {40, 40, 0} reads "1 1 2 0 0 0" and the player's {40, 0}
  // reads "1 2 0 0 0 0".
  EXPECT_EQ(Run(), (Seen{"trainer 5 9", "hide", "pos 1 567", kFadeIn, "balls 1 1 1 2 0 0 0", "msg 7 1 0 0",
                         "pos 1 568", "hide", "msg 14 1 6 0", "sprite 1", "pos 1 569", "noballs 1", "hide",
                         "balls 0 1 2 0 0 0 0", "gauge 1", "effect 562", "sprite 0", "effect 564", "msg 11 0 0 0",
                         "noballs 0", "hide", "gauge 0"}));
}

TEST_F(Entry, AWildDoubleMeetsThePairThenSendsTwo) {
  Battle(BTL_STYLE_DOUBLE, BTL_KIND_WILD, {0, 1, 0, 1}, {{40, 40}, {40, 40}});
  // Sprites go by view position and gauges by battle position: the foes at battle positions 1 and
  // 3 stand at views 3 and 5, the player's at 0 and 2 stand at views 2 and 4.
  EXPECT_EQ(Run(), (Seen{"hide", "sprite 3", "sprite 5", "pos 5 561", kFadeIn, "msg 2 6 7 0", "gauge 1", "gauge 3",
                         "hide", "effect 562", "sprite 2", "sprite 4", "effect 564", "msg 12 0 1 0", "hide", "gauge 0",
                         "gauge 2"}));
}

TEST_F(Entry, ATrainerDoubleSendsOutOnlyWhatCanFight) {
  struct Case {
    std::vector<u32> foes;
    Seen send;
  };
  // With the second foe fainted, message 14 replaces 15 and "sprite 5" and "gauge 3" drop out,
  // though the message still carries id 7 as an argument.
  for (const Case &c : {Case{{40, 40}, {"msg 15 1 6 7", "hide", "sprite 3", "sprite 5", "pos 3 569", "noballs 1",
                                        "gauge 1", "gauge 3"}},
                        Case{{40, 0}, {"msg 14 1 6 7", "hide", "sprite 3", "pos 3 569", "noballs 1", "gauge 1"}}}) {
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    for (BattleParty &p : work_->clientCon.parties) p = {};
    Battle(BTL_STYLE_DOUBLE, BTL_KIND_TRAINER, {0, 1, 0, 1}, {{40, 40}, c.foes});
    m2test::View().seen.clear();
    const Seen seen = Run();
    const Seen appear{"trainer 5 9", "hide", "pos 9 567", kFadeIn,
                      std::string("balls 1 1 ") + (c.foes[1] ? "1" : "2") + " 0 0 0 0", "msg 7 1 0 0", "pos 9 568",
                      "hide"};
    const Seen player{"balls 0 1 1 0 0 0 0", "effect 562", "sprite 2", "sprite 4", "effect 564", "msg 12 0 1 0",
                      "noballs 0", "hide", "gauge 0", "gauge 2"};
    // The rows differ only in the foes' send-out and one ball digit, so the whole log is the
    // shared opening, the row's part, then the player's part.
    Seen all = appear;
    all.insert(all.end(), c.send.begin(), c.send.end());
    all.insert(all.end(), player.begin(), player.end());
    EXPECT_EQ(seen, all) << "foes' hp " << c.foes[0] << ", " << c.foes[1];
  }
}

TEST_F(Entry, TwoTrainersStepInTogetherAndSendOutOneByOne) {
  Battle(BTL_STYLE_DOUBLE, BTL_KIND_TRAINER, {0, 1, 2, 3}, {{40}, {40}, {40}, {40}}, true);
  // Without player info, client 2 counts as a computer partner, which gives it a send-out message
  // of its own.
  work_->trainers[2].playerInfo = nullptr;
  const Seen seen = Run();
  // Two trainers share one ball row, three slots each: with one creature apiece, slots 0 and 3 are
  // filled, giving "1 0 0 1 0 0".
  const Seen head{"trainer 5 11", "trainer 7 13", "hide", "pos 11 567", kFadeIn, "balls 1 1 0 0 1 0 0",
                  "msg 9 1 3 0", "pos 11 568", "hide", "msg 14 1 6 0", "hide", "msg 14 3 18 0", "hide", "sprite 3",
                  "sprite 5", "pos 3 569", "noballs 1", "hide", "gauge 1", "gauge 3", "balls 0 1 0 0 1 0 0",
                  "effect 563"};
  // The slices below need at least this many entries; a shorter log would put the iterators past
  // its end.
  ASSERT_GE(seen.size(), head.size());
  EXPECT_EQ(Seen(seen.begin(), seen.begin() + head.size()), head);
  // The computer partner's creature is named first, by its own message.
  EXPECT_EQ(Seen(seen.begin() + head.size(), seen.end()),
            (Seen{"msg 14 2 12 0", "noballs 0", "hide", "sprite 2", "sprite 4", "effect 564", "msg 11 0 0 0", "hide",
                  "gauge 0", "gauge 2"}));
}

TEST_F(Entry, ATripleShowsThePlayersAbleFrontCreatures) {
  Battle(BTL_STYLE_TRIPLE, BTL_KIND_TRAINER, {0, 1, 0, 1, 0, 1}, {{40, 40, 0}, {40, 40, 40}});
  const Seen seen = Run();
  // The third creature has fainted, so it gets a 2 in the ball row and no sprite or gauge, while
  // message 12 still receives its id 2.
  const Seen tail{"balls 0 1 1 2 0 0 0", "effect 562", "sprite 2", "sprite 4", "effect 564", "msg 12 0 1 2",
                  "noballs 0", "hide", "gauge 0", "gauge 2"};
  ASSERT_GE(seen.size(), tail.size());
  EXPECT_EQ(Seen(seen.end() - tail.size(), seen.end()), tail) << "two sprites, two gauges, message 12";
  EXPECT_NE(std::find(seen.begin(), seen.end(), "msg 16 1 6 7"), seen.end()) << "three foes sent out together";
}

TEST_F(Entry, ALinkSingleShowsClient1sCreatureFirstOnBothMachines) {
  Battle(BTL_STYLE_SINGLE, BTL_KIND_COMM, {0, 1}, {{40}, {40}});
  // Keeps only the send-out messages, 17 for the other side and 11 for the player's own, by
  // testing how each line starts.
  const auto order = [](const Seen &seen) {
    Seen out;
    for (const std::string &s : seen)
      if (s.rfind("msg 17", 0) == 0 || s.rfind("msg 11", 0) == 0) out.push_back(s);
    return out;
  };
  EXPECT_EQ(order(Run()), (Seen{"msg 17 1 6 0", "msg 11 0 0 0"})) << "on client 0's machine";
  EXPECT_EQ(m2test::View().seen.at(5), "msg 8 1 0 0") << "a link battle's challenge";
  m2test::View().seen.clear();
  PlayAsClient1();
  // Seen from client 1, its creature 6 is its own and uses message 11, while client 0's creature 0
  // uses 17. The order by client is the same as above; only the message numbers swap.
  EXPECT_EQ(order(Run()), (Seen{"msg 11 6 0 0", "msg 17 0 0 0"})) << "on client 1's machine";
}

TEST_F(Entry, EveryStyleAndTypeReachesItsEndWithTheWindowHidden) {
  struct Case {
    u32 style, type;
    std::vector<u8> positions;
    bool multi;
  };
  for (const Case &c : {Case{BTL_STYLE_DOUBLE, BTL_KIND_WILD, {0, 1, 2, 1}, true},
                        Case{BTL_STYLE_DOUBLE, BTL_KIND_COMM, {0, 1, 0, 1}, false},
                        Case{BTL_STYLE_DOUBLE, BTL_KIND_COMM, {0, 1, 2, 3}, true},
                        Case{BTL_STYLE_DOUBLE, BTL_KIND_FACILITY, {0, 1, 0, 1}, false},
                        Case{BTL_STYLE_TRIPLE, BTL_KIND_COMM, {0, 1, 0, 1, 0, 1}, false},
                        Case{BTL_STYLE_ROTATION, BTL_KIND_TRAINER, {0, 1, 0, 1, 0, 1}, false}}) {
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    for (BattleParty &p : work_->clientCon.parties) p = {};
    Battle(c.style, c.type, c.positions, {{40, 40, 40}, {40, 40, 40}, {40, 40, 40}, {40, 40, 40}}, c.multi);
    m2test::View().seen.clear();
    const Seen seen = Run();
    const std::string what = "style " + std::to_string(c.style) + " type " + std::to_string(c.type);
    ASSERT_FALSE(seen.empty()) << what;
    // Searching from the back finds the last hide; the loop then walks from the end of the log to
    // it, and a message met on the way would mean the window was left showing.
    const auto lastHide = std::find(seen.rbegin(), seen.rend(), "hide");
    ASSERT_NE(lastHide, seen.rend()) << what;
    for (auto it = seen.rbegin(); it != lastHide; ++it)
      EXPECT_NE(it->rfind("msg", 0), 0u) << what << ": a message after the window was hidden";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "effect 564"), seen.end()) << what << ": the player's send-out";
  }
}

TEST_F(Entry, SkippingShowsEveryCreatureOfTheStyleAtOnce) {
  Battle(BTL_STYLE_DOUBLE, BTL_KIND_TRAINER, {0, 1, 0, 1}, {{40, 40}, {40, 40}});
  BtlvScu_StartEncount(unit_, TRUE);
  // No task update is needed here: all the sprites and gauges are asked for by the time the first
  // wait returns, which still reports the entry as running.
  EXPECT_FALSE(BtlvScu_WaitEncount(unit_));
  EXPECT_EQ(m2test::View().seen, (Seen{"sprite 2", "gauge 0", "sprite 3", "gauge 1", "sprite 4", "gauge 2", "sprite 5",
                                       "gauge 3"}))
      << "no message and no fade";
  EXPECT_TRUE(BtlvScu_WaitEncount(unit_)) << "the second call ends it";
}

TEST_F(Entry, ADoubleOfTheDemoTypeHasNoSequence) {
  Battle(BTL_STYLE_DOUBLE, BTL_KIND_CAPTURE_DEMO, {0, 1, 0, 1}, {{40, 40}, {40, 40}});
  BtlvScu_StartEncount(unit_, FALSE);
  // With nothing to play, the first wait already reports the end, so a caller polling it is not
  // held up.
  EXPECT_TRUE(BtlvScu_WaitEncount(unit_));
  EXPECT_EQ(m2test::View().seen, Seen{});
}

} // namespace btlv_scu_encount_test
