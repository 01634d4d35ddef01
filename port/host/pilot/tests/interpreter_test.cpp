// The interpreter over a toy field: how each kind of run ends, the keys
// tokens press, time limits, walks, the frame entries and rebasing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pilot_toy.h"
#include "rtc/rtc.h"

// Its own scope: the cases of a test program compile in batches.
namespace interpreter_test {
namespace {

// Runs short pilot scripts on the toy field and compares exit status, printed lines and logged
// keys with what the interpreter should give. Most tests go through RunToy, which sets the script
// and environment in a child process, applies the test's setup and steps the toy until the pilot
// ends the process or the frames run out, with status 99. Hooks change the zone, the event or the
// field at a chosen frame, before the pilot sees that frame. Since frame n runs at V-blank n, the
// V-blank numbers in the expected lines can be counted from the script.
bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

int Count(const std::vector<u32> &keys, u32 bit) {
  return (int)std::count_if(keys.begin(), keys.end(), [bit](u32 k) { return (k & bit) != 0; });
}

struct EndCase {
  const char *script;
  int code;        // exit status (99: the run did not end)
  const char *line;  // a line the run prints
  bool pos;        // the position line follows
};

TEST(PilotEnd, EachReasonHasItsExitStatusAndKeepsItsLines) {
  const EndCase cases[] = {
      {"", 99, "", false},
      {"Wf", 0, "pilot: Wf done at V-blank ", true},
      {"Wf Cx", 0, "pilot: end token at V-blank ", true},
      {"Wf:2 Qq", 2, "pilot: unknown token Qq\n", false},
      {"Wf:2 hello", 2, "pilot: unknown token hello\n", false},
      {"Wf:2 K>:40", 2, "pilot: unknown token K>:40\n", false},
      {"Kq:40", 2, "pilot: unknown token Kq:40\n", false},
      {"X:vren:5", 2, "pilot: X: unknown cheat X:vren:5\n", false},
      {"X:heal2", 2, "pilot: X: unknown cheat X:heal2\n", false},
      {"R:script", 2, "pilot: X: unknown cheat R:script\n", false},
      {"To:3 W10", 1, "pilot: timeout: W10 not done in 3 frames\nopenfiles: now", true},
      {"G:12,5", 1, "pilot: no path: no map adapter for this engine (G token G:12,5)\n", true},
      {"G:bogus", 1, "pilot: bad token: G:bogus: want G:X,Z, ", true},
      {"F:teach:3:4", 1, "pilot: stuck: F:teach: written for Morvane and Lunvane only at V-blank 1\n", true},
      {"F:fly:3", 1, "pilot: stuck: F:fly: written for Morvane, Lunvane, Ferrion, Emberoak and Frostvane only at V-blank 1\n", true},
      {"F:cut", 1, "pilot: bad token: F:cut: want F:cut|smash|strength:UID[:DIR], ", true},
      {"12,10", 0, "pilot: at 12,10 (V-blank ", true},
  };
  for (const EndCase &c : cases) {
    // No setup is passed, so no map adapter is set in the child: G:12,5 fails for that reason,
    // while the plain walk 12,10 needs no map and arrives.
    ChildResult r = RunToy(c.script, {}, nullptr, 400);
    SCOPED_TRACE(c.script);
    EXPECT_TRUE(r.Exited(c.code)) << r.Code() << "\n" << r.err;
    EXPECT_TRUE(Has(r.err, c.line)) << r.err;
    // Compared for equality, so a case with pos false also fails when a position line does appear,
    // as after a script error with status 2.
    EXPECT_EQ(Has(r.err, "pos: KAV Z zone 5 "), c.pos) << r.err;
    if (c.code == 0 || c.code == 1) {
      EXPECT_TRUE(Has(r.err, "openfiles: now ")) << r.err;
    }
  }
}

TEST(PilotEnd, ScriptDoneIsTheLastLineBeforeThePosition) {
  ChildResult r = RunToy("Wf:2", {});
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: Wf:2 done at V-blank 2\nopenfiles: now 0 peak 0\npilot: script done at V-blank 3\n"
                         "pos: KAV Z zone 5 10,10\n"))
      << r.err;
}

TEST(PilotLimits, ToLimitsOnlyTheTokenAfterIt) {
  ChildResult r = RunToy("To:500 Wf:3 W100", {{"QZPORT_PILOT_TIMEOUT", "40"}});
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: To:500: the next token may run 500 frames\n")) << r.err;
  // To:500 uses up V-blank 1, so Wf:3 runs in 2, 3 and 4. W100 then falls under the 40 frames of
  // the environment again, which shows that the 500 did not carry over.
  EXPECT_TRUE(Has(r.err, "pilot: Wf:3 done at V-blank 4\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: timeout: W100 not done in 40 frames\n")) << r.err;
}

TEST(PilotLimits, EnvironmentNumbersBelowOneOrNotNumbersKeepTheDefault) {
  for (const char *v : {"0", "-5", "abc", ""}) {
    // 20010 frames are just enough to pass the default limit of 20000; with fewer the child would
    // exit 99 before the timeout line.
    ChildResult r = RunToy("To:0 Wr", {{"QZPORT_PILOT_TIMEOUT", v}}, nullptr, 20010);
    SCOPED_TRACE(v);
    EXPECT_TRUE(Has(r.err, "pilot: timeout: Wr not done in 20000 frames\n")) << r.Code();
  }
}

TEST(PilotKeys, HoldTokensPressForTheirFrames) {
  struct Case {
    const char *script;
    u32 key;
    int frames;
  };
  // The counts are frames in which the toy read the key. With no number, 0 or 1 that is one frame;
  // 2 gives 3 and 3 gives 4, one more than the number.
  const Case cases[] = {{"Ka:1 W20", ZR_KEY_A, 1}, {"Ka:0 W20", ZR_KEY_A, 1},  {"Ka:3 W20", ZR_KEY_A, 4},
                        {"Ka W20", ZR_KEY_A, 1},   {"KRy:2 W20", ZR_KEY_Y, 3}, {"KRy:2 W20", ZR_KEY_RIGHT, 3}};
  for (const Case &c : cases) {
    // The player is held still because KRy also presses a direction key.
    ChildResult r = RunToy(c.script, {}, [](Toy &t) { t.logKeys = true; t.moves = false; });
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(r.Exited(0)) << r.err;
    EXPECT_EQ(Count(KeyLog(r.err), c.key), c.frames);
  }
  // The letters stop at the token's end: the next token's y is no key.
  ChildResult r = RunToy("Ka Py", {}, [](Toy &t) { t.logKeys = true; }, 30);
  EXPECT_EQ(Count(KeyLog(r.err), ZR_KEY_Y), 0);
}

TEST(PilotMash, ZoneMashEndsAfterThirtyQuietFramesOrTimesOut) {
  ChildResult ok = RunToy("Mz:6", {}, [](Toy &t) {
    t.logKeys = true;
    t.hook = [](Toy &toy, u32) {
      if (toy.frame == 20) toy.st.zone = 6;
    };
  });
  ASSERT_TRUE(ok.Exited(0)) << ok.err;
  std::vector<u32> keys = KeyLog(ok.err);
  // Taps every 4th frame until the zone and 30 quiet frames in it.
  EXPECT_GE(Count(keys, ZR_KEY_B), 10);
  // The log has one entry a frame, so its size is the length of the run: zone 6 comes at frame 20,
  // 30 quiet frames make 50, and a few are left for slack.
  EXPECT_LE((int)keys.size(), 56);
  ChildResult late = RunToy("Mz:9", {{"QZPORT_PILOT_TIMEOUT", "50"}});
  EXPECT_TRUE(late.Exited(1));
  EXPECT_TRUE(Has(late.err, "pilot: timeout: Mz:9 not done in 50 frames\n")) << late.err;
  ChildResult mash = RunToy("Pa M8", {}, [](Toy &t) { t.logKeys = true; });
  EXPECT_EQ(Count(KeyLog(mash.err), ZR_KEY_A), 2) << "8 frames, a tap every 4th";
}

TEST(PilotWalk, AZoneChangeEndsABangWalk) {
  ChildResult r = RunToy("12,5!", {}, [](Toy &t) {
    t.hook = [](Toy &toy, u32) {
      // At 2 fine units a frame the player has covered little more than a tile by now, so the walk
      // cannot have ended by arriving.
      if (toy.frame == 10) toy.st.zone = 7;
    };
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: zone 5 -> 7 at ")) << r.err;
  EXPECT_FALSE(Has(r.err, "pilot: at 12,5")) << r.err;
}

TEST(PilotWalk, WalksAlongXFirstOrZFirst) {
  for (const char *s : {"13,8", "z13,8"}) {
    ChildResult r = RunToy(s, {}, [](Toy &t) { t.logKeys = true; });
    SCOPED_TRACE(s);
    ASSERT_TRUE(r.Exited(0)) << r.err;
    EXPECT_TRUE(Has(r.err, "pilot: at 13,8 (V-blank ")) << r.err;
    std::vector<u32> keys = KeyLog(r.err);
    auto first = std::find_if(keys.begin(), keys.end(), [](u32 k) { return k != 0; });
    ASSERT_NE(first, keys.end());
    // The whole key mask is compared, so a diagonal start fails too. From 10,10 the target lies to
    // the right and above.
    EXPECT_EQ(*first, s[0] == 'z' ? ZR_KEY_UP : ZR_KEY_RIGHT);
  }
}

TEST(PilotWalk, AWalkThatNeverGetsCloserIsStuckAfter2000Frames) {
  ChildResult r = RunToy("40,10", {}, [](Toy &t) {
    t.moves = false;
    t.hook = [](Toy &toy, u32) {
      // The tile changes every 8 frames, so a check for mere movement would never fire. The
      // distance to 40 is at its best at x 11, first reached at frame 8, and does not improve
      // after that.
      toy.st.x = 10 + (toy.frame / 8) % 2;  // to and fro, never past its best
      toy.st.fx = toy.st.x * 16 + 8;
    };
  });
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: stuck at 10,10 going to 40,10\n") || Has(r.err, "pilot: stuck at 11,10 going to 40,10\n"))
      << r.err;
  // The number is cut after 200 so that V-blanks 2000 to 2009 match, as the count may start at the
  // frame of the best distance.
  EXPECT_TRUE(Has(r.err, "pilot: stuck at V-blank 200")) << r.err;
}

TEST(PilotEvents, EventChangesArePrintedAndWalksPressThrough) {
  ChildResult r = RunToy("11,10", {}, [](Toy &t) {
    t.logKeys = true;
    t.st.event = 1;
    t.hook = [](Toy &toy, u32) {
      if (toy.frame == 13) toy.st.event = 0;
    };
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(PilotLines(r.err), "pilot: event on at V-blank 1\npilot: event off at V-blank 13\n")) << r.err;
  // The hook clears the event before the pilot's frame 13, so the pilot sees it in frames 1 to 12,
  // and 12 / 4 gives 3 taps.
  EXPECT_EQ(Count(KeyLog(r.err), ZR_KEY_B), 3) << "the pulse key every 4th frame of the event";
}

TEST(PilotHang, AnEventWithoutProgressHangsWithTheStateLineFirst) {
  ChildResult r = RunToy("W5", {{"QZPORT_PILOT_HANG", "100"}}, [](Toy &t) {
    t.st.event = 1;
    gZuraRizorFieldYesNo = 1;
  });
  EXPECT_TRUE(r.Exited(1)) << r.err;
  size_t state = r.err.find("qzport: state: frame=");
  size_t hang = r.err.find("pilot: hang: W5, event on, zone 5 10,10, no progress in 100 frames, a yes/no list is up "
                           "(Py or Pn answers it) at V-blank ");
  ASSERT_NE(hang, std::string::npos) << r.err;
  // A missing state line fails here as well, since npos is larger than any position found.
  EXPECT_LT(state, hang);
  EXPECT_TRUE(Has(r.err, "pilot: hang at V-blank ")) << r.err;
}

TEST(PilotEntry, BeforeAnyRecordTheVBlankRunsThePlaceholder) {
  ChildResult r = RunToy("Ka:2 Cx", {}, [](Toy &t) {
    // The toy then never calls ZuraRizor_Frame, so the keys can come only from ZuraRizor_VBlank.
    t.field = false;
    t.logKeys = true;
  });
  // The end token presses through without a field: the run goes on.
  EXPECT_TRUE(r.Exited(99)) << r.err;
  EXPECT_EQ(Count(KeyLog(r.err), ZR_KEY_A), 3);
  EXPECT_FALSE(Has(r.err, "pilot: event")) << "no zone, no event line";
}

TEST(PilotEntry, FromTheSixthMissedBlankThePilotRunsOnTheLastRecord) {
  ChildResult r = RunToy("Wr", {}, [](Toy &t) {
    // The hook runs before the toy tests `field`, so frame 6 is already the first one missed.
    t.hook = [](Toy &toy, u32) { toy.field = toy.frame <= 5; };
  }, 30);
  ASSERT_TRUE(r.Exited(99)) << r.err;
  // Frames 1 to 5 in the field; the blank of frame 11 (V-blank 12) is the
  // sixth missed one and runs with the event 1.
  EXPECT_EQ(PilotLines(r.err), "pilot: event on at V-blank 12\n");
}

TEST(PilotEntry, UnsetPilotDoesNothingInTheVBlank) {
  // RunToy would set QZPORT_PILOT, so this child is built by hand. Status 7 proves that the loop
  // ran to its end.
  ChildResult r = RunChild([] {
    unsetenv("QZPORT_PILOT");
    SetVBlank(1);
    for (int i = 0; i < 50; i++) ZuraRizor_VBlank();
    _exit(7);
  });
  EXPECT_TRUE(r.Exited(7));
  EXPECT_EQ(r.err, "");
}

TEST(PilotRebase, ARebaseKeepsTheStepsOrEndsWhenThePrefixDiffers) {
  ChildResult ok = RunToy("W3 Wf:200", {}, [](Toy &t) {
    t.hook = [](Toy &toy, u32) {
      // Wf:200 has been running since V-blank 4 and must still end at 203. Starting it again at
      // frame 10 would move its end to about 209.
      if (toy.frame == 10) ZuraRizor_PilotRebase("W3 Wf:200 Cx");
    };
  });
  ASSERT_TRUE(ok.Exited(0)) << ok.err;
  EXPECT_TRUE(Has(ok.err, "pilot: Wf:200 done at V-blank 203\n")) << "its age kept\n" << ok.err;
  EXPECT_TRUE(Has(ok.err, "pilot: end token at")) << ok.err;
  ChildResult bad = RunToy("W3 Wf:200", {}, [](Toy &t) {
    t.hook = [](Toy &toy, u32) {
      // The old script has to be a prefix of the new one. "W3 Wf:200" is 9 characters long, and
      // the second one differs here.
      if (toy.frame == 10) ZuraRizor_PilotRebase("W4 Wf:200");
    };
  });
  EXPECT_TRUE(bad.Exited(1)) << bad.err;
  EXPECT_TRUE(Has(bad.err, "pilot: rebase: the leg's pilot differs from the snapshot's in its first 9 characters\n"))
      << bad.err;
}

TEST(PilotClock, TheClockTokenSetsTheHostClockNotTheEnvironment) {
  ChildResult r = RunChild([] {
    setenv("QZPORT_PILOT", "X:time:3:4:5 Wf:1", 1);
    unsetenv("QZPORT_BENCH_CLOCK");
    SetVBlank(1);
    Toy toy;
    toy.hook = [](Toy &t, u32) {
      // Late enough for the 60 frames the token waits to be over, and early enough that the run
      // has not ended yet.
      if (t.frame == 62) {
        RTC_Date d;
        RTC_Time tm;
        RTC_GetDateTime(&d, &tm);
        std::fprintf(stderr, "toy: clock %u/%u %u %u env %d\n", d.month, d.day, tm.hour, d.year,
                     std::getenv("QZPORT_BENCH_CLOCK") != nullptr);
      }
    };
    for (int i = 0; i < 100; i++) toy.Step();
    _exit(99);
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  // Month, day and hour come from the token. The game side reads zeros because nothing in this
  // child fills gZuraRizorClock, so the wait runs its full 60 frames.
  EXPECT_TRUE(Has(r.err, "pilot: X:time: clock set to 2026-03-04T05:00:00 (game reads 0/0 0:00, season 0)\n"))
      << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: X:time: the game reads 0/0 0:00, season 0 after 60 frames (NOT the clock set)\n"))
      << r.err;
  EXPECT_TRUE(Has(r.err, "toy: clock 3/4 5 26 env 0\n")) << r.err;
}

TEST(PilotClock, TheYearOfAnExistingBenchClockIsKept) {
  ChildResult r = RunToy("X:time:12:24:18", {{"QZPORT_BENCH_CLOCK", "2010-09-18T12:00:00"}}, [](Toy &) {
    // The game's clock already agrees with the token, so the wait ends after 1 frame instead of
    // 60.
    gZuraRizorClock = {12, 24, 18, 3};
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "clock set to 2010-12-24T18:00:00")) << r.err;
  EXPECT_TRUE(Has(r.err, "the game reads 12/24 18:00, season 3 after 1 frames\n")) << r.err;
}

TEST(PilotOwnTokens, EncounterAndCatchTalkTokensAreDoneAtOnce) {
  ChildResult r = RunToy("E:on E:off Cc", {});
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: encounters on at V-blank 1\npilot: encounters off at V-blank 2\n"
                         "pilot: Cc: the next talk's battle is a catch\n"))
      << r.err;
}

TEST(PilotOwnTokens, BicycleWithoutAnAdapterEndsTheRun) {
  ChildResult r = RunToy("Bk", {});
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: Bk: the bag holds no bicycle (or this game has no hook for it)\n"
                         "openfiles: now 0 peak 0\npilot: no bicycle at V-blank 1\n"))
      << r.err;
}

TEST(PilotTrace, TraceAndPositionLines) {
  ChildResult r = RunToy("11,10", {{"QZPORT_PILOT_TRACE", "1"}, {"QZPORT_POSLOG", "yes"}});
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "pos: KAV Z zone 5 10,10 (V-blank 1)\n")) << r.err;
  // Within a tile of the target's centre a still walk taps after 4 still frames.
  EXPECT_TRUE(Has(r.err, "trace: v1 z5 10,10 f168,168 e0 s-1 t0 m00 k000\n")) << r.err;
  // The key written at V-blank 5 is read at the start of the next step, so the move from 168 to
  // 170 shows one line later.
  EXPECT_TRUE(Has(r.err, "trace: v5 z5 10,10 f168,168 e0 s-1 t0 m00 k010\ntrace: v6 z5 10,10 f170,168 ")) << r.err;
  EXPECT_TRUE(Has(r.err, "pos: KAV Z zone 5 11,10 (V-blank ")) << r.err;
}

}  // namespace
}  // namespace interpreter_test
