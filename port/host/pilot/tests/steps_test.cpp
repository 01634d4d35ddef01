// The screen steps against scripted probes, the cheat queue's words, touch
// tokens and the test switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "pilot/pilot.h"
#include "pilot_toy.h"

// Its own scope: the cases of a test program compile in batches.
namespace steps_test {
namespace {

// Runs pilot scripts in a child process against a toy game and checks the exit code, the keys
// pressed and the log on stderr. The toy's hook plays the game's side: called with the frame's
// keys, it changes the probe variables that the pilot's steps read, and the pilot answers with
// more keys. A step that finishes logs "done", while one that cannot go on ends the run with exit
// code 1 and a reason. The cheat words, touch tokens, menu guide and move choice are also tested
// by calling their functions directly.
bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Frames without a key are dropped but repeats are kept, so one Up in an expected list also means
// that Up was logged just once.
std::vector<u32> Pressed(const std::vector<u32> &keys) {
  std::vector<u32> out;
  for (u32 k : keys)
    if (k) out.push_back(k);
  return out;
}

// ---------------------------------------------------------------- yes/no

// A yes/no list that the keys answer: Up moves the cursor to yes, A answers
// by the cursor, B answers no.
void YesNoScreen(Toy &t, int start) {
  t.logKeys = true;
  t.moves = false;
  t.hook = [start](Toy &toy, u32 k) {
    // 0 is no list, 1 the cursor on yes and 2 on no. The list comes up before the keys are looked
    // at, and Up is handled before A, so both in one frame would answer yes.
    if (toy.frame == 3) gZuraRizorFieldYesNo = start;
    if (!gZuraRizorFieldYesNo) return;
    if (k & ZR_KEY_UP) gZuraRizorFieldYesNo = 1;
    if (k & (ZR_KEY_A | ZR_KEY_B)) {
      // The test reads as (B pressed) or (cursor on no): B answers no wherever the cursor is.
      std::fprintf(stderr, "toy: answered %s\n", k & ZR_KEY_B || gZuraRizorFieldYesNo == 2 ? "no" : "yes");
      gZuraRizorFieldYesNo = 0;
    }
  };
}

TEST(YesNo, NoOnYesPressesBAndYesOnNoPressesUpOnceThenA) {
  ChildResult no = RunToy("Pn", {}, [](Toy &t) { YesNoScreen(t, 1); });
  ASSERT_TRUE(no.Exited(0)) << no.err;
  EXPECT_EQ(Pressed(KeyLog(no.err)), std::vector<u32>{ZR_KEY_B});
  EXPECT_TRUE(Has(no.err, "pilot: Pn: yes/no list up (cursor on Yes) at V-blank 3: answering No\n")) << no.err;
  // The two lines are matched as one string, so the step has to report done right after the
  // answer, with nothing logged in between.
  EXPECT_TRUE(Has(no.err, "toy: answered no\npilot: Pn done at V-blank ")) << no.err;
  ChildResult yes = RunToy("Py", {}, [](Toy &t) { YesNoScreen(t, 2); });
  ASSERT_TRUE(yes.Exited(0)) << yes.err;
  EXPECT_EQ(Pressed(KeyLog(yes.err)), (std::vector<u32>{ZR_KEY_UP, ZR_KEY_A}));
  EXPECT_TRUE(Has(yes.err, "toy: answered yes\n")) << yes.err;
}

TEST(YesNo, AQuestionAnsweredBeforeItIsSeenWaitsForTheHang) {
  // The hook holds the variable at 0, so the step can only end by the hang limit of 50, reported
  // after 49 frames of waiting.
  ChildResult r = RunToy("Py", {{"QZPORT_PILOT_HANG", "50"}}, [](Toy &t) {
    t.hook = [](Toy &toy, u32) {
      // Up and answered within the same frame's script: the pilot never sees it.
      gZuraRizorFieldYesNo = 0;
    };
  });
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: hang: Py: no yes/no list in 49 frames, zone 5 10,10 at V-blank 50\n")) << r.err;
}

TEST(YesNo, ATwoEntryListMovesTheCursorThenConfirms) {
  ChildResult r = RunToy("Pn", {}, [](Toy &t) {
    t.logKeys = true;
    t.hook = [](Toy &toy, u32 k) {
      // 3 and 4 stand for the two entries of this other kind of list. Here No is reached by Down
      // and A; on the plain yes/no list the same script presses B.
      if (toy.frame == 1) gZuraRizorFieldYesNo = 3;
      if (k & ZR_KEY_DOWN) gZuraRizorFieldYesNo = 4;
      if (k & ZR_KEY_A) gZuraRizorFieldYesNo = 0;
    };
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_EQ(Pressed(KeyLog(r.err)), (std::vector<u32>{ZR_KEY_DOWN, ZR_KEY_A}));
}

// ---------------------------------------------------------------- list

void ListScreen(Toy &t, int rows, int row) {
  t.logKeys = true;
  t.moves = false;
  // The row counts from 0 and the answer from 1, with -1 for a cancel. The cursor is not held
  // within the list, so one press too many shows up as a wrong answer.
  t.hook = [rows, row](Toy &toy, u32 k) {
    if (toy.frame == 2) {
      gZuraRizorList = 1;
      gZuraRizorListCount = rows;
      gZuraRizorListRow = row;
    }
    if (!gZuraRizorList) return;
    if (k & ZR_KEY_DOWN) gZuraRizorListRow++;
    if (k & ZR_KEY_UP) gZuraRizorListRow--;
    if (k & ZR_KEY_A) gZuraRizorListResult = gZuraRizorListRow + 1, gZuraRizorList = 0;
    if (k & ZR_KEY_B) gZuraRizorListResult = -1, gZuraRizorList = 0;
  };
}

TEST(List, RowsAreReachedAndZeroCancels) {
  struct Case {
    const char *script;
    int row;
    std::vector<u32> keys;
    const char *answer;
  };
  // The script's number is the wanted answer: Pl:3 wants row 2, two Downs from row 0, and Pl:1
  // from row 2 takes two Ups. Pl:0 cancels with B wherever the cursor is.
  const Case cases[] = {
      {"Pl:3", 0, {ZR_KEY_DOWN, ZR_KEY_DOWN, ZR_KEY_A}, "the answer is 3\n"},
      {"Pl:1", 2, {ZR_KEY_UP, ZR_KEY_UP, ZR_KEY_A}, "the answer is 1\n"},
      {"Pl:0", 1, {ZR_KEY_B}, "the answer is -1\n"},
  };
  for (const Case &c : cases) {
    ChildResult r = RunToy(c.script, {}, [&c](Toy &t) { ListScreen(t, 5, c.row); });
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(r.Exited(0)) << r.err;
    EXPECT_EQ(Pressed(KeyLog(r.err)), c.keys);
    EXPECT_TRUE(Has(r.err, c.answer)) << r.err;
  }
}

TEST(List, MoreRowsThanTheListHasHangAtOnce) {
  ChildResult r = RunToy("Pl:7", {}, [](Toy &t) { ListScreen(t, 5, 0); });
  EXPECT_TRUE(r.Exited(1)) << r.err;
  // The list comes up at V-blank 2 and the hang is reported at the same V-blank: a row beyond the
  // list's 5 is refused without waiting for the hang limit.
  EXPECT_TRUE(Has(r.err, "pilot: Pl:7: list up (5 rows, cursor on row 1) at V-blank 2\n"
                         "pilot: hang: Pl:7: the list has only 5 rows\nopenfiles: now 0 peak 0\n"
                         "pilot: hang at V-blank 2\n"))
      << r.err;
}

TEST(List, PagesAreCrossedFirst) {
  ChildResult r = RunToy("Pl:7", {}, [](Toy &t) {
    ListScreen(t, 8, 0);
    // With 4 here Right skips 4 rows. Pl:7 wants row 6, so one Right and two Downs replace six
    // Downs.
    gZuraRizorListHigh = 4;
    // The wrapper keeps its own copy of the list's hook. Calling t.hook from inside would call the
    // wrapper itself, since it takes that place on the next line.
    auto inner = t.hook;
    t.hook = [inner](Toy &toy, u32 k) {
      if (k & ZR_KEY_RIGHT) gZuraRizorListRow += 4;
      inner(toy, k);
    };
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_EQ(Pressed(KeyLog(r.err)), (std::vector<u32>{ZR_KEY_RIGHT, ZR_KEY_DOWN, ZR_KEY_DOWN, ZR_KEY_A}));
}

// ---------------------------------------------------------------- naming, waits

TEST(Naming, OkIsPressedFrom120FramesOnAndPasswordModeIsAsked) {
  ChildResult r = RunToy("Pk:pw", {}, [](Toy &t) {
    t.logKeys = true;
    t.hook = [](Toy &toy, u32 k) {
      if (toy.frame == 2) gZuraRizorNameIn = 1;
      // Looked at one frame after the screen comes up, so that the pilot has had its turn to ask
      // for password mode.
      if (toy.frame == 3) std::fprintf(stderr, "toy: password %d\n", gZuraRizorNamePassword);
      if (k & ZR_KEY_A && gZuraRizorNameIn) gZuraRizorNameIn = 0;
    };
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "toy: password 1\n")) << r.err;
  // d = 120 (even eighth: A? no: d/8 = 15 is odd, Start first) then A at d = 128.
  EXPECT_EQ(Pressed(KeyLog(r.err)), (std::vector<u32>{ZR_KEY_START, ZR_KEY_A}));
  EXPECT_TRUE(Has(r.err, "pilot: Pk: naming screen up at V-blank 2\n")) << r.err;
  // The screen is up at V-blank 2, so A at d = 128 falls on V-blank 130 and the step ends on the
  // next one.
  EXPECT_TRUE(Has(r.err, "pilot: Pk done at V-blank 131\n")) << r.err;
}

TEST(Wait, WaitsEndOnTheirConditions) {
  struct Case {
    const char *script;
    std::function<void(Toy &, u32)> hook;
    const char *done;
  };
  // Each wait needs its condition to hold for several frames in a row. Text gone from frame 5 ends
  // Wt at 6, the second quiet frame; zone 8 from frame 10 ends Wz:8 at 17, the eighth; a player
  // free from frame 4 ends Wf:3 at 6, the third.
  const Case cases[] = {
      // No text value: two quiet frames.
      {"Wt", [](Toy &t, u32) { t.st.text = -1; }, "pilot: Wt done at V-blank 2\n"},
      {"Wt", [](Toy &t, u32) { t.st.text = t.frame < 5 ? 1 : 0; }, "pilot: Wt done at V-blank 6\n"},
      {"Wz:8", [](Toy &t, u32) { t.st.zone = t.frame >= 10 ? 8 : 5; }, "pilot: Wz:8 done at V-blank 17\n"},
      {"Wf:3", [](Toy &t, u32) { t.st.event = t.frame < 4; }, "pilot: Wf:3 done at V-blank 6\n"},
  };
  for (const Case &c : cases) {
    ChildResult r = RunToy(c.script, {}, [&c](Toy &t) { t.hook = c.hook; }, 200);
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(r.Exited(0)) << r.err;
    EXPECT_TRUE(Has(r.err, c.done)) << r.err;
  }
}

// ---------------------------------------------------------------- save

// A field menu of two columns, opened by X, moved by the keys, whose save
// entry starts the save sequence on A.
void SaveScreen(Toy &t, bool slots) {
  t.moves = false;
  t.hook = [slots](Toy &toy, u32 k) {
    // The frame on which SAVE was chosen, 0 until then. It lives on between calls of the hook, and
    // later frames measure the save's progress from it.
    static int saveFrom = 0;
    ZuraRizorMenuProbe &m = gZuraRizorMenu;
    if (k & ZR_KEY_X && !m.open) {
      m = {};
      m.open = 1;
      m.slotsValid = slots;
      m.cursor = 0;
      m.saveSlot = slots ? 5 : 4;  // a single column: twice the row
      m.partySlot = 1;
      m.bagSlot = 2;
    }
    if (m.open) {
      // Renewed on each frame while the menu is open, and left standing once it closes.
      m.stamp = (s32)GetVBlank();
      if (!saveFrom) {
        // A slot is twice the row plus the column, so Down adds 2 and Right sets the lowest bit.
        // Slot 5 is reached from 0 by two Downs and a Right. Once the save has begun, the keys no
        // longer move the cursor.
        if (k & ZR_KEY_DOWN) m.cursor = std::min(m.cursor + 2, 6);
        if (k & ZR_KEY_UP) m.cursor = std::max(m.cursor - 2, 0);
        if (k & ZR_KEY_RIGHT) m.cursor |= 1;
        if (k & ZR_KEY_LEFT) m.cursor &= ~1;
      }
      // Worked out after the cursor has moved, so an A in the same frame counts for the new slot.
      m.onSave = m.cursor == m.saveSlot;
      if (k & ZR_KEY_A && m.onSave && !saveFrom) saveFrom = toy.frame;
      // B closes the menu only after the save has run and its state is back at -1; an earlier B is
      // ignored.
      if (k & ZR_KEY_B && toy.st.save == -1 && saveFrom) m.open = 0;
    }
    if (saveFrom) {
      int d = toy.frame - saveFrom;
      // The save shows state 2 for 20 frames, then 8 for 20 more, then -1. The event lasts until
      // frame 45, so the player is still held for 5 frames after the save state ends.
      toy.st.save = d < 20 ? 2 : d < 40 ? 8 : -1;
      toy.st.event = d < 45;
    }
  };
}

TEST(Save, TheMenuIsOpenedSaveChosenAndTheMenusClosed) {
  for (bool slots : {true, false}) {
    ChildResult r = RunToy("S", {}, [slots](Toy &t) { SaveScreen(t, slots); }, 2000);
    SCOPED_TRACE(slots);
    ASSERT_TRUE(r.Exited(0)) << r.err;
    EXPECT_TRUE(Has(r.err, "pilot: S: X at V-blank 8\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "pilot: S: SAVE chosen at V-blank ")) << r.err;
    EXPECT_TRUE(Has(r.err, "pilot: S: done at V-blank ")) << r.err;
    EXPECT_TRUE(Has(r.err, "pilot: script done")) << r.err;
  }
}

TEST(Save, AMenuThatNeverOpensFailsAfterThreeTries) {
  // With no hook nothing answers X, so the menu probe never opens and the step has to give up by
  // itself.
  ChildResult r = RunToy("S", {}, nullptr, 2000);
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: save: the field menu does not open at V-blank ")) << r.err;
}

TEST(MenuDir, TheGuideSkipsDirectionsThatDidNotMoveTheCursor) {
  ZuraRizorMenuProbe m = {};
  m.slotsValid = 1;
  m.cursor = 0;
  m.saveSlot = 3;
  // MenuDir remembers between calls which directions failed, so it starts from a reset, and the
  // calls below only make sense in this order.
  pilot::MenuGuideReset();
  EXPECT_EQ(pilot::MenuDir(m, 0), ZR_KEY_DOWN);
  // The second argument is the key pressed last. The cursor is still on 0 after Down, so Down
  // counts as blocked and Right, the other half of the way to slot 3, is tried.
  EXPECT_EQ(pilot::MenuDir(m, ZR_KEY_DOWN), ZR_KEY_RIGHT) << "Down did not move it";
  m.cursor = 1;
  EXPECT_EQ(pilot::MenuDir(m, ZR_KEY_RIGHT), ZR_KEY_DOWN) << "moved: nothing blocked";
  // A key named by the probe goes before the guide's own choice: the slots alone would still say
  // Down.
  m.saveKey = ZR_KEY_UP;
  EXPECT_EQ(pilot::MenuDir(m, 0), ZR_KEY_UP);
  m = {};
  EXPECT_EQ(pilot::MenuDir(m, 0), ZR_KEY_DOWN) << "no slots";
}

// ---------------------------------------------------------------- cheats

TEST(Cheat, TokensFillTheQueuesWords) {
  struct Case {
    const char *token;
    ZuraRizorCheatQueue q;
  };
  // The first word is the cheat's kind, and the rest are its numbers in the token's order. Numbers
  // may be hex or octal, so 010 is 8, and too large a one stops at 2147483647. Left-out numbers
  // are mostly 0, but a flag defaults to 1 and so does the last number of a warp. A flag's value
  // becomes 0 or 1, so 5 is stored as 1.
  const Case cases[] = {
      {"X:money:500", {1, 500, 0, 0, 0, 0, 0, 0}},
      {"X:item:4:2", {2, 4, 2, 0, 0, 0, 0, 0}},
      {"X:vren:25:5", {3, 25, 5, 0, 0, 0, 0, 0}},
      {"X:vren:25:5:1:33", {3, 25, 5, 1, 33, 0, 0, 0}},
      {"X:badge:3", {4, 3, 0, 0, 0, 0, 0, 0}},
      {"X:heal", {9, 0, 0, 0, 0, 0, 0, 0}},
      {"X:work:0x4003:7", {5, 0x4003, 7, 0, 0, 0, 0, 0}},
      {"X:work:16", {5, 16, 0, 0, 0, 0, 0, 0}},
      {"X:flag:0x4A5", {6, 0x4A5, 1, 0, 0, 0, 0, 0}},
      {"X:flag:0x4A5:0", {6, 0x4A5, 0, 0, 0, 0, 0, 0}},
      {"X:flag:010:5", {6, 8, 1, 0, 0, 0, 0, 0}},
      {"R:script:12:0x20", {7, 12, 32, 0, 0, 0, 0, 0}},
      {"R:script:12", {7, 12, 0, 0, 0, 0, 0, 0}},
      {"X:warp:3", {8, 3, 0, 0, 1, 0, 0, 0}},
      {"X:warp:3:4:5:2", {8, 3, 4, 5, 2, 0, 0, 0}},
      {"X:money:99999999999", {1, 2147483647, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    ZuraRizorCheatQueue q;
    SCOPED_TRACE(c.token);
    ASSERT_TRUE(pilot::CheatParse(c.token, &q));
    // q starts uninitialised and is compared whole, so CheatParse has to fill the unused words
    // too.
    EXPECT_EQ(0, std::memcmp(&q, &c.q, sizeof q)) << q.kind << " " << q.a << " " << q.b << " " << q.c << " " << q.d;
  }
  // Too few numbers, a missing one after the colon, an unknown word, or a known word with more
  // letters attached are all refused.
  for (const char *bad : {"X:vren:5", "X:heal2", "X:money", "X:item:4", "X:bogus:1", "R:script:", "X:warp:"}) {
    ZuraRizorCheatQueue q;
    EXPECT_FALSE(pilot::CheatParse(bad, &q)) << bad;
  }
}

TEST(Cheat, ACheatWrittenTwiceIsQueuedTwiceAndWaitsForItsAnswer) {
  ChildResult r = RunToy("X:money:5 X:money:5", {}, [](Toy &t) {
    t.hook = [](Toy &toy, u32) {
      // Clearing pending with a result of 1 is the game's yes. The second, identical token is
      // queued only after that, which is why it arrives at frame 4 and not together with the first
      // at 2.
      if (gZuraRizorCheat.pending) {
        std::fprintf(stderr, "toy: took kind %d a %d at frame %d\n", gZuraRizorCheat.kind, gZuraRizorCheat.a,
                     toy.frame);
        gZuraRizorCheat.pending = 0;
        gZuraRizorCheat.result = 1;
      }
    };
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "toy: took kind 1 a 5 at frame 2\ntoy: took kind 1 a 5 at frame 4\n")) << r.err;
}

TEST(Cheat, ARefusedScriptRunEndsTheRun) {
  ChildResult r = RunToy("R:script:9:1", {}, [](Toy &t) {
    t.hook = [](Toy &, u32) {
      // A result of 2 is a refusal. For a script run the pilot ends with exit code 1 instead of
      // going on with the script.
      if (gZuraRizorCheat.pending) gZuraRizorCheat.pending = 0, gZuraRizorCheat.result = 2;
    };
  });
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: script zone at V-blank 2\n")) << r.err;
}

// ---------------------------------------------------------------- touch

std::vector<u32> TouchFrames(const char *token) {
  // Steps the token until it reports done and notes the forced touch after each step, the last one
  // included. The limit of 40 keeps a token that never finishes from looping forever.
  std::vector<u32> seen;
  for (int i = 0; i < 40; i++) {
    int done = pilot::TouchStep(token);
    seen.push_back(qzport_touch_force);
    if (done) break;
  }
  return seen;
}

// The top bit marks the pen as down, y sits in bits 8 and up, and x in the low 8 bits: 10,20 gives
// 0x8000140A. A released pen is plain 0.
u32 Point(u32 x, u32 y) { return 0x80000000u | y << 8 | x; }

TEST(Touch, PointsDragsAndTheReleaseFrames) {
  // Without a count the pen stays down for 4 frames, and three released frames follow. Points are
  // clamped to 255,191. The drag spreads 255 over 4 gaps and rounds down: 63, 127, 191, 255. A
  // count of 0 still touches for one frame.
  EXPECT_EQ(TouchFrames("T:10,20"), (std::vector<u32>{Point(10, 20), Point(10, 20), Point(10, 20), Point(10, 20), 0, 0, 0}));
  EXPECT_EQ(TouchFrames("T:300,250:1"), (std::vector<u32>{Point(255, 191), 0, 0, 0}));
  EXPECT_EQ(TouchFrames("T:0,0>255,0:5"),
            (std::vector<u32>{Point(0, 0), Point(63, 0), Point(127, 0), Point(191, 0), Point(255, 0), 0, 0, 0}));
  EXPECT_EQ(TouchFrames("T:-5,7:0"), (std::vector<u32>{Point(0, 7), 0, 0, 0}));
  pilot::TouchToken t = pilot::TouchParse("T:4>9");
  EXPECT_EQ(t.x2, 9);
  EXPECT_EQ(t.y2, 0);
  EXPECT_EQ(t.frames, 4);
}

// ---------------------------------------------------------------- switches

TEST(Switches, TheBattleCheatIsOnlyTheExactWordWin) {
  struct Case {
    const char *value;
    int on;
  };
  for (Case c : {Case{"win", 1}, Case{"WIN", 0}, Case{"win2", 0}, Case{"", 0}}) {
    // A child of its own for each value keeps the changed environment away from the other cases.
    // The exit code carries the checks, since a failed EXPECT in the child would not reach this
    // process.
    ChildResult r = RunChild([&c] {
      setenv("QZPORT_TESTCHEAT", c.value, 1);
      // Asked twice on purpose: the log compared below holds the switch's line only once.
      int a = ZuraRizor_CheatWin("KAV"), b = ZuraRizor_CheatWin("KAV");
      // The field move follows the same switch, but only for move 19; 20 stays off even with the
      // word set.
      int fly = ZuraRizor_CheatFieldMove("KAV", 19), other = ZuraRizor_CheatFieldMove("KAV", 20);
      _exit(a == c.on && b == c.on && fly == c.on && other == 0 ? 0 : 1);
    });
    SCOPED_TRACE(c.value);
    EXPECT_TRUE(r.Exited(0)) << r.err;
    EXPECT_EQ(r.err, c.on ? "qzport: TESTCHEAT win on: player moves first, one-shots, takes no damage (KAV)\n" : "");
  }
}

TEST(Switches, TheScriptsEncounterWordWinsOverTheEnvironment) {
  ChildResult r = RunToy("W2 E:on W2 E:off", {{"QZPORT_NOENCOUNTER", "1"}}, [](Toy &t) {
    // Logs the switch on each frame, so the lines around E:on and E:off show the value changing
    // from 1 to 0 and back to 1.
    t.hook = [](Toy &toy, u32) { std::fprintf(stderr, "toy: enc %d\n", ZuraRizor_NoEncounter("KAV")); };
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "qzport: NOENCOUNTER on: no wild encounters (KAV)\ntoy: enc 1\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: encounters on at V-blank 3\ntoy: enc 0\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: encounters off at V-blank 6\ntoy: enc 1\n")) << r.err;
}

TEST(Switches, BestMove) {
  struct Case {
    std::vector<int> eff, power, usable;
    int preferred, best;
  };
  // An effectiveness of 3 weighs 4 and one of 4 weighs 8, so 90 x 4 = 360 loses to 50 x 8 = 400.
  // The wish wins even with a lower score, as long as it is a move in the list and has an effect;
  // otherwise the best score decides, and -1 means that no move will do.
  const Case cases[] = {
      {{3, 4}, {90, 50}, {1, 1}, -1, 1},         // 360 against 400
      {{3, 3}, {0, 1}, {1, 1}, -1, 0},           // power 0 counts as 1: a tie keeps the first
      {{0, 5}, {100, 80}, {1, 0}, -1, -1},       // no effect, or blocked
      {{3, 5}, {90, 80}, {1, 1}, 0, 0},          // the caller's wish
      {{3, 5}, {90, 80}, {1, 1}, 7, 1},          // not a move
      {{0, 3}, {90, 80}, {1, 1}, 0, 1},          // a wish of no effect
      {{40, 17}, {1, 2}, {1, 1}, -1, 1},         // effectiveness capped at 16
  };
  for (const Case &c : cases)
    EXPECT_EQ(ZuraRizor_BestMove((int)c.eff.size(), c.eff.data(), c.power.data(), c.usable.data(), c.preferred), c.best);
}

}  // namespace

namespace {

// The field menu, party list, submenu and town map as the keys drive them.
void FlyScreens(Toy &t) {
  t.moves = false;
  t.st.game = "KMV";
  gZuraRizorFlySlot = 1;
  gZuraRizorFlyMove = 2;
  t.hook = [](Toy &toy, u32 k) {
    // These keep their values between frames and drive the whole sequence: each screen waits for
    // its own key and then opens the next.
    static int screen, landAt;  // 0 field, 1 menu, 2 list, 3 submenu, 4 map, 5 flying
    s32 now = (s32)GetVBlank();
    ZuraRizorMenuProbe &m = gZuraRizorMenu;
    ZuraRizorPListProbe &p = gZuraRizorPList;
    ZuraRizorTownMapProbe &tm = gZuraRizorTownMap;
    // Moves a cursor over two columns as SaveScreen does, but without limits.
    auto grid = [k](s32 &cursor) {
      if (k & ZR_KEY_DOWN) cursor += 2;
      if (k & ZR_KEY_UP) cursor -= 2;
      if (k & ZR_KEY_RIGHT) cursor |= 1;
      if (k & ZR_KEY_LEFT) cursor &= ~1;
    };
    switch (screen) {
      case 0:
        if (k & ZR_KEY_X) screen = 1, m = {}, m.open = 1, m.slotsValid = 1, m.partySlot = 1, m.saveSlot = 5;
        break;
      case 1:
        m.stamp = now;
        // The A that opens the party list also closes the field menu and clears the list's probe,
        // so the list starts with its cursor on 0. Other keys move the cursor.
        if (k & ZR_KEY_A && m.cursor == m.partySlot) screen = 2, m.open = 0, p = {}, p.state = 2, p.kind = 1;
        else grid(m.cursor);
        break;
      case 2:
        p.stamp = now;
        if (k & ZR_KEY_A && p.cursor == 1) screen = 3, p.subCount = 3, p.sub[0] = 1, p.sub[1] = 18, p.sub[2] = 5;
        else grid(p.cursor);
        break;
      case 3:
        p.stamp = p.subStamp = now;
        if (k & ZR_KEY_A && p.subCursor == 1) {
          screen = 4;
          tm = {};
          tm.active = 1;
          tm.exact = 1;
          tm.placeCount = 2;
          tm.places[0] = {7, 3, 3, 1, 0};
          // Zone 9 is place 1, at 5,2. From 0,0 that takes five Rights and two Downs, the only
          // directions this map answers to.
          tm.places[1] = {9, 5, 2, 1, 0};
        } else if (k & ZR_KEY_DOWN) {
          p.subCursor++;
        }
        break;
      case 4:
        tm.stamp = now;
        if (k & ZR_KEY_RIGHT) tm.cursorX++;
        if (k & ZR_KEY_DOWN) tm.cursorY++;
        // Taken after the cursor has moved, so an A in the same frame counts for the new position.
        // Away from 5,2 it is -1, even on the other place at 3,3.
        tm.placeAt = tm.placePicked = tm.cursorX == 5 && tm.cursorY == 2 ? 1 : -1;
        if (k & ZR_KEY_A && tm.placeAt == 1) screen = 5, tm.active = 0, tm.result = 2, tm.zone = 9, landAt = toy.frame + 20;
        break;
      default:
        // The flight holds the player for 20 frames; the event ends and the zone becomes 9 on the
        // same frame.
        toy.st.event = toy.frame < landAt;
        if (toy.frame >= landAt) toy.st.zone = 9;
    }
  };
}

TEST(Fly, TheMenusAreWalkedToTheTownMapAndTheFlightArrives) {
  ChildResult r = RunToy("F:fly:9", {}, FlyScreens, 3000);
  ASSERT_TRUE(r.Exited(0)) << r.err;
  // Lines whose V-blank depends on how the menus are walked are matched only up to the number.
  for (const char *line : {"pilot: F:fly:9: X at V-blank 8, Fly in slot 1\n",
                           "pilot: F:fly:9: A on the Voskel entry (slot 1) at V-blank ",
                           "pilot: F:fly:9: A on party slot 1 at V-blank ",
                           "pilot: F:fly:9: A on Fly (submenu entry 1 of 3) at V-blank ",
                           "pilot: F:fly:9: place 1 at 5,2 (scroll 0,0), the cursor at 0,0\n",
                           "pilot: F:fly:9: the Town Map ended at V-blank ", "pilot: F:fly:9 done at 10,10 zone 9"})
    EXPECT_TRUE(Has(r.err, line)) << line << "\n" << r.err;
}

TEST(Fly, NoMemberWithFlyOrAnUnvisitedTownEndTheRun) {
  ChildResult none = RunToy("F:fly:9", {}, [](Toy &t) {
    FlyScreens(t);
    // Set after FlyScreens, which puts the slot to 1.
    gZuraRizorFlySlot = -1;
  });
  EXPECT_TRUE(none.Exited(1));
  EXPECT_TRUE(Has(none.err, "pilot: stuck: F:fly: no party member knows Fly (X:vren:SPECIES:LEVEL:1:19 gives one)"))
      << none.err;
  // The toy's map holds only zones 7 and 9. That is known once the map is open, so this run walks
  // through all the menus before it gets stuck.
  ChildResult other = RunToy("F:fly:8", {}, FlyScreens, 3000);
  EXPECT_TRUE(other.Exited(1));
  EXPECT_TRUE(Has(other.err, "pilot: F:fly:8: the map's places (zone:canFly): 7:1 9:1\n")) << other.err;
  EXPECT_TRUE(Has(other.err, "pilot: stuck: F:fly: the zone is no place on the Town Map at V-blank")) << other.err;
}

}  // namespace

namespace {

TEST(Teach, TheMemberAndItsMovesAreCheckedBeforeTheMenu) {
  struct Case {
    const char *script;
    s32 moves[4];
    const char *line;
  };
  // The one member is of species 25. Four known moves need a move to forget, 9 is not among 1 to
  // 4, species 26 is not in the party, and the last token lacks its species.
  const Case cases[] = {
      {"F:teach:300:25", {1, 2, 3, 4}, "it knows 4 moves: give the move to forget (F:teach:ITEM:SPECIES:FORGET)"},
      {"F:teach:300:25:9", {1, 2, 3, 4}, "it does not know the move to forget"},
      {"F:teach:300:26", {1, 0, 0, 0}, "no party member of that species"},
      {"F:teach:300", {1, 0, 0, 0}, "want F:teach:ITEM:SPECIES[:FORGET] (numbers: item, species, move)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.script);
    ChildResult r = RunToy(c.script, {}, [&c](Toy &t) {
      t.st.game = "KLV";
      t.logKeys = true;
      gZuraRizorPartyCount = 1;
      gZuraRizorParty[0] = {25, {c.moves[0], c.moves[1], c.moves[2], c.moves[3]}};
    });
    EXPECT_TRUE(r.Exited(1)) << r.err;
    EXPECT_TRUE(Has(r.err, std::string("pilot: stuck: F:teach: ") + c.line + " at V-blank 1\n")) << r.err;
    // Each case is stuck at V-blank 1 without a key pressed, so a wrong token leaves the game's
    // menus untouched.
    EXPECT_TRUE(Pressed(KeyLog(r.err)).empty()) << "no menu opened";
  }
}

}  // namespace
}  // namespace steps_test
