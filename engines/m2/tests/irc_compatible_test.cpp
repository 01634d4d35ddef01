// The compatibility checker's driver and score: the bit-by-bit name match,
// the birthday wave on the parent's date, the score's factor, penalties and
// clamp; the menu's entry modes; the match flow's skips; and the driver run
// whole through a process manager.
#include <cstring>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/fade.h"
#include "sound_system_fixture.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/irc_compatible.h"
#include "m2/ovl.h"
#include "m2/proc.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Packs a date as the profile carries it.
constexpr u32 Date(u32 year, u32 month, u32 day) { return year << 24 | month << 16 | day << 8; }

CompatibleIrcProfile Profile(std::initializer_list<u16> name, u8 month, u8 day) {
  CompatibleIrcProfile p;
  std::memset(&p, 0, sizeof p);
  u32 i = 0;
  for (u16 c : name) p.player.name[i++] = c;
  if (i < PLAYER_NAME_CHARS) p.player.name[i] = 0xFFFF;
  p.birthMonth = month;
  p.birthDay = day;
  return p;
}

TEST(IrcCompatibleScore, HighestBitAndNameMatch) {
  struct {
    u32 value, want;
  } bits[] = {{0, 0}, {1, 0}, {2, 1}, {0x42, 6}, {0x80, 7}, {0x1FF, 7}};
  for (auto b : bits) EXPECT_EQ(IrcCompatible_HighestBit(b.value, 8), b.want) << b.value;

  const u16 end = 0xFFFF;
  struct {
    std::vector<u16> own, peer;
    u32 want;
  } names[] = {
      {{'A', 'B', end}, {'A', 'B', end}, 100},
      // 'A' gives bits 6..1 100000, 'B' 100001: five of six agree.
      {{'A', end}, {'B', end}, 83},
      {{0x7E, end}, {0x40, end}, 16},
      // A katakana letter counts as its hiragana counterpart.
      {{0x30A2, end}, {0x3042, end}, 100},
      // Bits 7..1 clear: no pair compared, so no division by it.
      {{0x0100, 0x0001, end}, {0x0101, end}, 0},
      // An empty name compares nothing.
      {{end}, {'A', end}, 0},
      // A peer's name of the full length without an end is read to its length.
      {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, 100},
  };
  for (auto &n : names) {
    u16 own[PLAYER_NAME_CHARS], peer[PLAYER_NAME_CHARS];
    std::fill(own, own + PLAYER_NAME_CHARS, end);
    std::fill(peer, peer + PLAYER_NAME_CHARS, end);
    std::copy(n.own.begin(), n.own.end(), own);
    std::copy(n.peer.begin(), n.peer.end(), peer);
    EXPECT_EQ(IrcCompatible_NameMatch(own, peer), n.want) << n.own[0] << " / " << n.peer[0];
  }
}

class IrcCompatible : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
};

TEST_F(IrcCompatible, TheBirthdayWaveUsesTheDaysUntilTheNextBirthday) {
  const u32 today = Date(26, 6, 14);
  // 30 days ahead: D mod 30 is 0, the wave's middle.
  const CompatibleIrcProfile month = Profile({'A'}, 7, 14);
  EXPECT_EQ(IrcCompatible_BirthdayScore(&month, today), 50u);
  // The birthday itself is 365 days ahead, not 0: D mod 30 is 5.
  const CompatibleIrcProfile birthday = Profile({'A'}, 6, 14);
  EXPECT_EQ(IrcCompatible_BirthdayScore(&birthday, today), 93u);
}

TEST_F(IrcCompatible, TheScoreByItsFactorPenaltiesAndClamp) {
  const u32 today = Date(26, 6, 14);
  // Both birthdays 30 and 60 days ahead: birthday values 50 and 50.
  const CompatibleIrcProfile same = Profile({'A', 'B'}, 7, 14);
  const CompatibleIrcProfile samePeer = Profile({'A', 'B'}, 8, 13);
  const CompatibleIrcProfile low = Profile({0x7E}, 7, 14);
  const CompatibleIrcProfile lowPeer = Profile({0x40}, 8, 13);
  struct {
    const CompatibleIrcProfile *own, *peer;
    u32 rhythm, trace, difference, retries, bothFirst, want;
  } cases[] = {
      // Base 40 + 24 + 5 = 69; first meeting: + (31 x 3277) >> 12 = 24.
      {&low, &lowPeer, 80, 60, 0, 0, 1, 93},
      // Name match 100: factor 2730, + 20.
      {&same, &samePeer, 80, 60, 0, 0, 0, 89},
      // Name match 16: factor 2048, + 15.
      {&low, &lowPeer, 80, 60, 0, 0, 0, 84},
      {&low, &lowPeer, 80, 60, 4, 6, 0, 74},
      // Penalties above the score give 0, not less.
      {&same, &samePeer, 80, 60, 50, 60, 0, 0},
      // Base 5: + (95 x 2730) >> 12 = 63.
      {&same, &samePeer, 0, 0, 0, 0, 0, 68},
  };
  for (auto &c : cases)
    EXPECT_EQ(IrcCompatible_CalcCompatibility(c.rhythm, c.trace, c.difference, c.retries, c.own, c.peer, c.bothFirst,
                                              today),
              c.want)
        << c.rhythm << "/" << c.trace << " penalties " << c.difference + c.retries;
}

TEST_F(IrcCompatible, TheMenuIsEnteredFirstThenBackFromRankingOrAMatch) {
  IrcCompatibleWork w{};
  w.firstEntry = 1;
  const u32 want[] = {IRC_MENU_ENTRY_FIRST, IRC_MENU_ENTRY_MATCH, IRC_MENU_ENTRY_RANKING, IRC_MENU_ENTRY_MATCH};
  for (u32 i = 0; i < 4; i++) {
    if (i == 2) IrcCompatible_FreeParam4(IrcCompatible_CreateParam4(0, &w), &w);
    IrcCompatMenuParam *p = (IrcCompatMenuParam *)IrcCompatible_CreateParam0(0, &w);
    EXPECT_EQ(p->entryMode, want[i]) << "entry " << i;
    p->result = IRC_MENU_RESULT_RANKING;
    IrcCompatible_FreeParam0(p, &w);
    EXPECT_EQ(w.menuResult, (u32)IRC_MENU_RESULT_RANKING);
  }
}

TEST_F(IrcCompatible, AGameLeftSkipsTheResultAndOneElsewhereShowsItWithoutScores) {
  struct {
    u32 result;
    u16 next;
    bool cleared;
  } cases[] = {{IRC_GAME_RESULT_DONE, 3, false}, {IRC_GAME_RESULT_LEFT, 6, false}, {IRC_GAME_RESULT_ELSEWHERE, 5, true}};
  for (auto c : cases) {
    IrcCompatibleWork w{};
    w.rhythmResult = c.result;
    w.rhythmScore = w.traceScore = 70;
    u16 seq = 2;
    IrcCompatible_StepFlowA(&w, &seq);
    EXPECT_EQ(seq, c.next) << c.result;
    EXPECT_EQ(w.rhythmScore == 0 && w.traceScore == 0, c.cleared) << c.result;
  }
  // A zero game score leaves the result screen's score at 0.
  IrcCompatibleWork w{};
  w.rhythmScore = 0;
  w.traceScore = 90;
  IrcCompatResultParam *p = (IrcCompatResultParam *)IrcCompatible_CreateParam3(0, &w);
  EXPECT_EQ(p->score, 0);
  IrcCompatible_FreeParam3(p, &w);
}

TEST_F(IrcCompatible, TheDriverRunsItsMenuAndEndsWhenThePlayerLeaves) {
  QJL_OvlManagerInit(0, 20, 4, 4);
  StartWithCreatureData();
  m2test::StartSoundLibrary();  // the music is paused and pushed around the checker
  if (HasFatalFailure()) return;
  UseBagScreens();
  UseKitArchive("a/0/9/3");
  m2test::QuietInput();
  GameSystem *none = nullptr;  // the link and the menu allow it
  // Twice: the first run gives heap 58 back.
  for (int round = 0; round < 2; round++) {
    QJL_ProcMgr *mgr = CreateGameProcManager(0);
    QueueGameProc(mgr, -1, &IRC_COMPATIBLE_PROC_FUNCTIONS, &none);
    int frames = 0;
    // The menu's bar (tile (19, 21)) touched now and then: the player leaves.
    for (; frames < 400; frames++) {
      m2test::TouchAt(-1, 0);
      QJL_HIDUpdate(GCTX_HIDGetInstance());
      m2test::TouchAt(frames % 50 == 20 ? 160 : -1, 176);
      QJL_HIDUpdate(GCTX_HIDGetInstance());
      QJL_FadeUpdate();
      if (QJL_ProcMgrUpdate(mgr) == 0) break;
    }
    EXPECT_LT(frames, 400);
    FreeGameProcManager(mgr);
  }
  m2test::EndSoundLibrary();
}

} // namespace
