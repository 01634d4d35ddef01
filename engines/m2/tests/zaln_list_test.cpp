// The tournament's bracket screen: its line records from the draw and the
// results, its slides, steps, messages and grey palettes, and the three
// rounds' presentations started from the field by the trainer list's event
// and read to their end by pressing A.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit_field_process.h"

#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "host/ovl.h"

#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"
#include "m2/zaln.h"
#include "m2/zaln_list.h"
#include "m2/zaln_system.h"

namespace zaln_list_test {

using namespace QZ_NS;

// Each char widens to one u16 and 0xFFFF is appended as the terminator the string loader needs,
// since no length is passed. Plain ASCII names come through unchanged.
void SetName(QJL_StrBuf *b, const std::string &s) {
  std::vector<u16> c(s.begin(), s.end());
  c.push_back(0xFFFF);
  QJL_StrBufLoadString(b, c.data());
}

// Stops at the first code from 0xF000 up, so a control code cuts the result short. Other codes
// outside ASCII become '?', which keeps a mismatch readable in the failure output.
std::string Text(QJL_StrBuf *b) {
  std::string out;
  const u16 *p = QJL_StrBufGetStringPtr(b);
  for (u32 i = 0; i < QJL_StrBufGetCharCount(b) && p[i] < 0xF000; i++) out += p[i] < 128 ? (char)p[i] : '?';
  return out;
}

// Entrant i is "E<i>"; bit m of `upperWins` makes match m's upper entrant win.
ZalnSetup *MakeSetup(GameSystem *sys, u32 mode, u32 player, u32 upperWins) {
  auto *s = (ZalnSetup *)ZalnSetup_Create(GAMESYS_SMALL_HEAP, sys);
  s->stage = mode;
  for (u32 i = 0; i < ZALN_ENTRANTS; i++) {
    SetName(s->entrants[i].name, "E" + std::to_string(i));
    s->entrants[i].isPlayer = i == player;
    s->entrants[i].sex = i == 3;
  }
  for (u32 m = 0; m < ZALN_MATCHES; m++) {
    // The shift binds before the mask: with upperWins 0b101, matches 0 and 2 read 1 and the rest
    // 0.
    s->matches[m].firstWon = upperWins >> m & 1;
    // Gives each match its own base, 10, 14, 18, 22, 26 and 30, so a line record shows which match
    // it was built from.
    s->matches[m].scoreValue = (u8)(10 + 4 * m);
  }
  SetName(s->tournamentName, "Cup");
  SetName(s->styleName, "Single");
  return s;
}

// ---------------------------------------------------------------- the pure parts

class ZalnListParts : public m2test::KitFieldProcess {
 protected:
  ZalnList w_{};
  ZalnSetup *setup_ = nullptr;
  // Overwrites setup_ without freeing it, so a test that calls this again must free the previous
  // setup first. The whole work is reset too, so that steps, flags and records of an earlier case
  // can't leak into the next.
  void Use(u32 mode, u32 player, u32 upperWins) {
    setup_ = MakeSetup(&sys_, mode, player, upperWins);
    w_ = ZalnList{};
    w_.param = setup_;
    w_.mode = mode;
    w_.playerPos = player;
    ZalnList_InitMatches(&w_);
  }
  // Frees the setup of the last Use. Tests that free their own at the end of a loop also null the
  // pointer, or it would be freed twice here.
  void TearDown() override {
    ZalnSetup_Free(setup_);
    KitFieldProcess::TearDown();
  }
  // Reads the record as its eight raw bytes, so the expected vectors depend on the order of the
  // fields in memory.
  std::vector<u8> Line(u32 r) {
    const u8 *b = (const u8 *)&w_.lines[r];
    return std::vector<u8>(b, b + 8);
  }
};

TEST_F(ZalnListParts, TheLineRecordsFollowThePlayerAndTheResults) {
  // loser, winner, mask, match, side, base, first, second
  Use(0, 5, 0);
  EXPECT_EQ(w_.lines[0].mask, 0);
  EXPECT_EQ(w_.lines[1].mask, 255);
  // Mask bit i stands for entrant i: 0xCF is all eight bits without 4 and 5, the pair of the
  // player at 5.
  EXPECT_EQ(Line(2), (std::vector<u8>{0, 0, 0xCF, 0, 0, 0, 4, 5})) << "the player's pair stays out";
  ZalnSetup_Free(setup_);

  // Upper entrants win matches 0 and 2; the player at 2 meets the winners
  // of matches 0 and 1.
  Use(1, 2, 0b101);
  EXPECT_EQ(Line(3), (std::vector<u8>{1, 0, 0x03, 0, 0, 10, 0, 1}));
  // Bit 1 of 0b101 is clear, so the lower entrant of match 1 wins: loser 2, winner 3, mask 1 << 2
  // | 1 << 3 = 0x0C, base 10 + 4 * 1 = 14.
  EXPECT_EQ(Line(4), (std::vector<u8>{2, 3, 0x0C, 1, 1, 14, 2, 3}));
  EXPECT_EQ(Line(5), (std::vector<u8>{5, 4, 0x30, 2, 0, 18, 4, 5}));
  EXPECT_EQ(Line(6), (std::vector<u8>{6, 7, 0xC0, 3, 1, 22, 6, 7}));
  // The winners of matches 0 and 1 are 0 and 3, hence mask 0x01 | 0x08 = 0x09. The pairing comes
  // from the results alone: the player at 2 has lost match 1 here and the record is still built.
  EXPECT_EQ(Line(7), (std::vector<u8>{0, 0, 0x09, 0, 0, 3, 0, 3}));
  EXPECT_EQ(w_.lines[8].mask, 255) << "no semifinals in round 2";
  ZalnSetup_Free(setup_);

  // Round 3: semifinal 4 goes to its upper entrant, 5 to its lower one.
  Use(2, 6, 0b011111);
  EXPECT_EQ(Line(7), (std::vector<u8>{0, 0, 0x50, 0, 0, 3, 4, 6})) << "a player on the right";
  EXPECT_EQ(Line(8), (std::vector<u8>{2, 0, 0x05, 4, 0, 26, 0, 2}));
  // Match 5 pairs 4 and 6, the winners of matches 2 and 3. Its bit is clear in 0b011111, so 6 wins
  // and 4 is the loser.
  EXPECT_EQ(Line(9), (std::vector<u8>{4, 6, 0x50, 5, 1, 30, 4, 6}));
  // The final's pair is the two semifinal winners, 0 and 6: mask 0x01 | 0x40 = 0x41.
  EXPECT_EQ(Line(10), (std::vector<u8>{0, 0, 0x41, 0, 0, 4, 0, 6}));
}

TEST_F(ZalnListParts, StepsEndAtTheModesLimitAndValuesStayInTheModesRecords) {
  struct Case {
    u32 mode, steps;
  } cases[] = {{0, 2}, {1, 4}, {2, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    Use(c.mode, 0, 0xFF);
    // The first steps - 1 calls must return false; in mode 1, for example, three calls do and the
    // fourth reports the end.
    for (u32 i = 1; i < c.steps; i++) EXPECT_FALSE(ZalnList_NextStep(&w_));
    EXPECT_FALSE(ZalnList_IsLastStep(&w_));
    EXPECT_TRUE(ZalnList_NextStep(&w_)) << "the call that reaches the limit";
    EXPECT_TRUE(ZalnList_IsLastStep(&w_));
    EXPECT_TRUE(ZalnList_NextStep(&w_));
    // The extra call after the limit must not have moved the step on.
    EXPECT_EQ(w_.step, c.steps);
    // Offsets past the mode's last record read its last one.
    EXPECT_EQ(ZalnList_GetMatchValue(&w_, 2, 3), w_.lines[c.mode == 0 ? 2 : c.mode == 1 ? 7 : 10].mask);
    // The second argument picks a byte of the record, 2 being the mask above, so 9 lies beyond
    // bytes 0 to 7 and must give zero rather than a neighbour's data.
    EXPECT_EQ(ZalnList_GetMatchValue(&w_, 9, 0), 0u) << "no ninth byte";
    ZalnSetup_Free(setup_);
    setup_ = nullptr;
  }
}

TEST_F(ZalnListParts, MessagesAndTheirFlagsFollowTheModeAndStep) {
  struct Case {
    u32 mode, step, message, flags;
  } cases[] = {{0, 0, 2, 5}, {0, 1, 3, 9}, {0, 2, 1, 17}, {1, 4, 5, 17}, {2, 2, 7, 17},
               {1, 0, 4, 0}, {1, 3, 4, 0},  {2, 1, 6, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "/" << c.step);
    Use(c.mode, 0, 0);
    // Set directly rather than through NextStep, so each case stands alone and the message is
    // shown to depend on just the mode and step.
    w_.step = c.step;
    EXPECT_EQ(ZalnList_GetMessage(&w_), c.message);
    EXPECT_EQ(w_.msgFlags, c.flags);
    ZalnSetup_Free(setup_);
    setup_ = nullptr;
  }
}

TEST_F(ZalnListParts, ASlideCountsInHundredthsAndEndsOnItsTarget) {
  ZalnListSlide s{};
  ZalnList_StartSlide(&s, 100, 40, 9);
  // (40 - 100) * 100 / 9 is -666.67, cut towards zero. Nine steps from 10000 give 4006, which
  // reads as 40 in whole units, so the ninth update already ends the slide.
  EXPECT_EQ(s.step, -666);
  std::vector<s32> got;
  for (int i = 0; i < 9; i++) got.push_back(ZalnList_UpdateSlide(&s));
  EXPECT_EQ(got, (std::vector<s32>{93, 86, 80, 73, 66, 60, 53, 46, 40}));
  EXPECT_TRUE(s.flags & ZALN_LIST_SLIDE_DONE);
  EXPECT_EQ(ZalnList_UpdateSlide(&s), 40) << "a done slide stays";
  // Reuses the finished slide: starting must clear the done flag, or the updates below would stay
  // at 40.
  ZalnList_StartSlide(&s, 40, 100, 9);
  // Upwards the ninth step ends a hundredth short, so the tenth ends it.
  for (int i = 0; i < 9; i++) EXPECT_LT(ZalnList_UpdateSlide(&s), 100);
  // Nine steps of 666 from 4000 reach 9994, which reads 99. A tenth would give 10660, so the value
  // has to be held at the target.
  EXPECT_EQ(ZalnList_UpdateSlide(&s), 100);
}

TEST_F(ZalnListParts, PositionsPastTheTableReadZeroAndGreyIsTheComponentsAverage) {
  // The four entries past the count are filled as well, so a read beyond it would return 93 or
  // more instead of the expected zero.
  u16 table[ZALN_LIST_POSITIONS + 4];
  for (u32 i = 0; i < ZALN_LIST_POSITIONS + 4; i++) table[i] = (u16)(i + 1);
  ZalnList w{};
  w.positions = table;
  w.positionCount = ZALN_LIST_POSITIONS;
  EXPECT_EQ(ZalnList_GetPosition(&w, 0), 1u);
  EXPECT_EQ(ZalnList_GetPosition(&w, 91), 92u);
  EXPECT_EQ(ZalnList_GetPosition(&w, 92), 0u);
  EXPECT_EQ(ZalnList_GetPosition(&w, 1000), 0u);
  // Entry 10 holds 11 and lies inside the full table, so a zero here shows that the loaded count
  // decides, not the constant.
  w.positionCount = 10;  // a short member
  EXPECT_EQ(ZalnList_GetPosition(&w, 10), 0u);

  w.savedPalettes[3 * 16 + 0] = 31;                    // red
  w.savedPalettes[3 * 16 + 1] = 0x7FFF;                // white
  w.savedPalettes[3 * 16 + 2] = 1 | 2 << 5 | 4 << 10;  // (1 + 2 + 4) / 3 = 2
  ZalnList_MakeGrayPalette(&w, 3);
  // Grey copies sit 128 colours after the saved ones. Red 31 alone averages 31 / 3 = 10, and 1057
  // = 1 + 32 + 1024 puts that value in all three 5-bit components.
  EXPECT_EQ(w.savedPalettes[128 + 48], 10 * 1057);
  EXPECT_EQ(w.savedPalettes[128 + 49], 0x7FFF);
  EXPECT_EQ(w.savedPalettes[128 + 50], 2 * 1057);
  EXPECT_EQ(w.savedPalettes[48], 31) << "the saved colour stays";
}

TEST_F(ZalnListParts, TheLineOrderHoldsFourDistinctDraws) {
  Use(1, 0, 0);
  for (int round = 0; round < 20; round++) {
    ZalnList_ShuffleLines(&w_);
    u32 seen = 0;
    for (s8 v : w_.lineOrder) {
      ASSERT_GE(v, 0);
      ASSERT_LT(v, 5);
      seen |= 1u << v;
    }
    // Values run from 0 to 4, so four set bits mean that no value repeats and exactly one is left
    // out.
    EXPECT_EQ(__builtin_popcount(seen), 4);
    EXPECT_EQ(w_.followIndex, 0u);
  }
}

// ---------------------------------------------------------------- from the field

class ZalnListFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/8/2", "a/0/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
    QVS_GfdInitVramTransferManager(transfers_, 16);  // the game's start makes it
  }
  void TearDown() override {
    QVS_GfdInitVramTransferManager(nullptr, 0);
    KitFieldProcess::TearDown();
  }
  // One frame. The keys are set before the input update so that this frame sees them, and the
  // transfers run last so that what the update queued reaches video memory within the same tick.
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    QVS_GfdDoVramTransfer();  // the system's vertical blank
  }
  GfdVramTransferTask transfers_[16] = {};
  // Asked anew every frame, as the list isn't the current process before it opens or after it
  // closes. Comparing the main function keeps another process's work from being cast to the
  // list's.
  ZalnList *Work() {
    QJL_ProcMgr *mgr = sys_.procMgr;
    if (!mgr || !mgr->current || mgr->current->funcs.main != ZalnListProc_Main) return nullptr;
    return (ZalnList *)mgr->current->work;
  }
  struct Seen {
    std::vector<std::string> texts;  // each message as the player dismissed it
    std::vector<u32> states;         // the presentation states in order
    u32 masks = 0;                   // the last mask
    u32 greyAtStart = 0;
    std::vector<u16> paletteAtStart;  // object palettes 6-13 once the first frame's transfers ran
  };
  // Starts the trainer list's event and presses A at every message that
  // waits, until the event ends.
  Seen Run(ZalnSetup *setup) {
    Seen seen;
    LoadFieldGlueOverlay();
    // The sound log is global, so it is cleared to make the counts cover this event alone.
    m2test::gSounds.clear();
    GSYS_SetNowEvent(&sys_, ZalnScreen_CreateTrainerList(&sys_, setup));
    bool started = false;
    // The frame limit turns an event that never ends into a failure below instead of a hang.
    for (int frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 6000; frames++) {
      ZalnList *w = Work();
      u32 keys = 0;
      if (w) {
        // Stands before the block that sets started, so the copy is taken one iteration later,
        // after a full tick has carried out the first frame's transfers.
        if (started && seen.paletteAtStart.empty()) {
          const u16 *p = (const u16 *)(s_HW_OBJ_PLTT + 6 * 32);
          seen.paletteAtStart.assign(p, p + 128);
        }
        if (!started && w->state != 0) {
          started = true;
          seen.greyAtStart = w->paletteShown;
        }
        // Records changes only: a state that lasts many frames appears once, while the states
        // repeated for each match appear again.
        if (seen.states.empty() || seen.states.back() != w->state) seen.states.push_back(w->state);
        seen.masks = w->mask;
        // A goes down on even frames only, so it is released in between and each press counts as a
        // new one.
        if (w->stream && PrintStream_GetState(w->stream) == STREAM_WAITING && frames % 2 == 0) {
          seen.texts.push_back(Text(w->string));
          keys = KEY_A;
        }
      }
      Tick(keys);
    }
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the event never ended";
    EXPECT_FALSE(Work()) << "the list is gone";
    EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
    return seen;
  }
};

TEST_F(ZalnListFromTheField, TheIntroductionNamesTheTournamentAndLeavesThePlayersPairOut) {
  ASSERT_NE(Enter(), nullptr);
  QJL_TextRndInit(0);
  const Seen s = Run(MakeSetup(&sys_, 0, 5, 0));
  EXPECT_EQ(s.texts, (std::vector<std::string>{"T2 Cup/Single", "T3 Cup/Single", "T1 Cup/Single"}));
  EXPECT_EQ(s.states, (std::vector<u32>{0, 10, 100, 200, 310, 320, ZALN_LIST_FINISHED}));
  EXPECT_EQ(s.masks, 0xCFu) << "positions 4 and 5 stay slid out";
}

TEST_F(ZalnListFromTheField, TheSecondRoundReplaysTheFourMatchesAndPresentsTheSemifinal) {
  ASSERT_NE(Enter(), nullptr);
  QJL_TextRndInit(0);
  // Bits 1 and 2 are set: the upper entrants E2 and E4 win their matches, the lower ones E1 and E7
  // the others. The player at 1 therefore meets 2, which gives the final mask 0x06.
  const Seen s = Run(MakeSetup(&sys_, 1, 1, 0b0110));
  ASSERT_EQ(s.texts.size(), 9u) << "four matches with a follow-up each, then the closing line";
  const char *winners[4] = {"E1", "E2", "E4", "E7"};
  u32 order[4];
  for (u32 m = 0; m < 4; m++) {
    SCOPED_TRACE(m);
    EXPECT_EQ(s.texts[2 * m], "T4 E" + std::to_string(2 * m) + "/E" + std::to_string(2 * m + 1));
    // The follow-up: the match's base plus an entry of the line order,
    // with the winner in the first slot.
    const std::string &f = s.texts[2 * m + 1];
    const std::string tail = std::string(" ") + winners[m] + "/E" + std::to_string(2 * m + 1);
    ASSERT_GE(f.size(), tail.size());
    EXPECT_EQ(f.substr(f.size() - tail.size()), tail);
    // Parses the number after the 'T' and takes off the match's base: "T16" in match 1 gives 16 -
    // 14 = 2. A number under the base wraps to a huge value and fails the check below.
    order[m] = (u32)std::stoi(f.substr(1)) - (10 + 4 * m);
    EXPECT_LT(order[m], 5u);
  }
  EXPECT_NE(order[0], order[1]);
  EXPECT_NE(order[1], order[2]);
  EXPECT_NE(order[0], order[2]);
  EXPECT_EQ(s.texts[8], "T5 Cup/Single") << "the closing line, without a follow-up";
  EXPECT_EQ(s.masks, 0x06u) << "the player's semifinal pair ends slid out";
  const std::vector<u32> match = {300, 400, 500, 510, 600, 700};
  std::vector<u32> want = {0, 100, 200};
  for (int m = 0; m < 4; m++) want.insert(want.end(), match.begin(), match.end());
  want.push_back(ZALN_LIST_FINISHED);
  EXPECT_EQ(s.states, want);
  auto count = [](u16 se) { return std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); };
  EXPECT_EQ(count(2100), 5) << "out at the start and after each match";
  EXPECT_EQ(count(2102), 4) << "back after each match's lines";
  EXPECT_EQ(count(2099), 4) << "one growing line a match";
}

TEST_F(ZalnListFromTheField, TheThirdRoundShowsTheFirstRoundsLosersGreyAndReplaysTheSemifinals) {
  ASSERT_NE(Enter(), nullptr);
  QJL_TextRndInit(0);
  // Colour c of palette 6 + i (entrant i's) has red and green i + 1 and
  // blue i + 1 + c, so its grey differs from it for every c but 0.
  u16 *pltt = (u16 *)(s_HW_OBJ_PLTT + 6 * 32);
  // 0x421 adds one to each of the three components and 0x400 one to blue. Blue peaks at 8 + 15 =
  // 23, so nothing overflows its five bits.
  for (u32 i = 0; i < 128; i++) pltt[i] = (u16)((i / 16 + 1) * 0x421 + (i % 16) * 0x400);
  // Copied before the run, because the screen rewrites these palettes in place.
  std::vector<u16> original(pltt, pltt + 128);
  // First round: 0, 3, 4, 7 win; semifinals: 0 beats 3, 7 beats 4.
  const Seen s = Run(MakeSetup(&sys_, 2, 0, 0b010101));
  EXPECT_EQ(s.greyAtStart, 0b01100110u) << "the first round's losers are grey from the start";
  ASSERT_EQ(s.paletteAtStart.size(), 128u);
  for (u32 i = 0; i < 8; i++) {
    SCOPED_TRACE(i);
    const bool grey = (0b01100110 >> i & 1) != 0;
    for (u32 c = 0; c < 16; c += 5) {
      const u16 o = original[16 * i + c];
      // For entrant 1 and colour 5 the components are 2, 2 and 7: 11 / 3 = 3, so the grey is 3 *
      // 1057.
      const u16 g = (u16)(((o & 31) + (o >> 5 & 31) + (o >> 10 & 31)) / 3 * 1057);
      EXPECT_EQ(s.paletteAtStart[16 * i + c], grey ? g : o) << c;
    }
  }
  // Two semifinals with a follow-up each, then the closing line; the odd entries are the
  // follow-ups.
  ASSERT_EQ(s.texts.size(), 5u);
  EXPECT_EQ(s.texts[0], "T6 E0/E3");
  EXPECT_EQ(s.texts[2], "T6 E4/E7");
  EXPECT_EQ(s.texts[4], "T7 Cup/Single");
  EXPECT_EQ(s.masks, 0x81u) << "the finalists end slid out";
}

}  // namespace zaln_list_test
