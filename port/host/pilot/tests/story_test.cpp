// The story log over a scripted story fill: change lines, conditions and the
// dump section.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "pilot_toy.h"

namespace {

// Holds 512 flags, one bit each, which is the flagCount that Fill reports.
u8 gFlags[64];
// Index 0 is work 0x4000, so gWorks[1] is work 0x4001, the one named EVENT_WORK_BOAT.
u16 gWorks[8];
// Conditions lowers this to put work 0x4003 out of range, and must restore it because the tests
// share these globals.
int gWorkCount = 8;
u8 gTemp[8];
bool gValid = true;

void Fill(ZuraRizorStoryData *d, int lists) {
  d->valid = gValid;
  d->zone = 12;
  d->flags = gFlags;
  d->flagCount = 512;
  d->works = gWorks;
  d->workCount = gWorkCount;
  std::memcpy(d->tempFlags, gTemp, 8);
  // With lists zero only the zone, flags, works and temp flags are filled, and the map lists below
  // stay untouched.
  if (!lists) return;
  d->personCount = 3;
  // Judging by the dump text, the fields are uid, spawn flag, script, ev, the two coordinates and
  // the rail mark.
  d->persons[0] = {1, 0, 100, 0, 4, 5, 0};
  d->persons[1] = {2, 0x20, 101, 1, 6, 7, 0};  // hidden by its set flag
  d->persons[2] = {3, 0, 102, 0, -1, -1, 1};   // on a rail, absent
  d->liveCount = 70;                           // more than the list holds
  // Only uids 1 and 2 are live, which is why the dump calls uid 3 "not on the map".
  d->live[0] = 1;
  d->live[1] = 2;
  d->triggerCount = 2;
  // Script 200 has work 0 and so is live at all times; script 201 below needs work 0x4001 to be 5
  // and stays idle while it is 0.
  d->triggers[0] = {200, 0, 0, 0, 3, 3, 2, 1, 0};
  d->triggers[1] = {201, 0x4001, 5, 0, 8, 9, 1, 1, 0};
  d->bgCount = 2;
  d->bgs[0] = {300, 2, 0x21, 1, 2, 0};
  d->bgs[1] = {301, 1, 0, 3, 4, 0};
  d->sceneCount = 2;
  // Work, value, script. With all works zero the first entry fails (0 is not 1) and the second is
  // due (0 equals 0).
  d->scenes[0] = {0x4002, 1, 400};
  d->scenes[1] = {0x4001, 0, 401};
  d->startCount = 2;
  d->starts[0] = {1, 10};
  d->starts[1] = {3, 11};
}

// Work 0x4002 has no entry on purpose, so the scene table line for it must appear without a name.
const PortStoryName kNames[] = {{0x0020, "EVENT_FLAG_GATE"}, {0x0021, "EVENT_FLAG_ITEM"}, {0x4001, "EVENT_WORK_BOAT"}};

// Clears the state left by earlier tests and connects the fill and the name table. Tests that end
// with a null fill rely on the next one calling this.
void Install() {
  std::memset(gFlags, 0, sizeof gFlags);
  std::memset(gWorks, 0, sizeof gWorks);
  std::memset(gTemp, 0, sizeof gTemp);
  gZuraRizorStoryFill = Fill;
  gPortStoryNamesKAVKXV = {kNames, 3};
}

// Flag id lives in bit id % 8 of byte id / 8: 0x20 is bit 0 of byte 4.
void SetFlag(int id, bool on) {
  if (on) gFlags[id / 8] |= (u8)(1 << id % 8);
  else gFlags[id / 8] &= (u8)~(1 << id % 8);
}

TEST(Story, EachChangeIsPrintedOnceWithItsName) {
  ChildResult r = RunChild([] {
    setenv("QZPORT_STORYLOG", "1", 1);
    Install();
    for (u32 v = 1; v <= 8; v++) {
      // The V-blank is set before the changes and the frame call, so each change is logged with
      // the number of the frame that made it. The first call only takes the snapshot.
      SetVBlank(v);
      if (v == 3) SetFlag(0x20, true);
      if (v == 5) gWorks[1] = 7;
      // Value 4 is bit 2 of byte 0, hence temp flag 0x4002. Temp flags and works are separate sets
      // although their numbers overlap.
      if (v == 6) gTemp[0] = 4;
      ZuraRizorStory_Frame("KAV");
    }
  });
  ASSERT_TRUE(r.Exited(0));
  EXPECT_EQ(r.err,
            "story: KAV snapshot at V-blank 1 in zone 12 (512 flags, 8 work values)\n"
            "story: flag 0x0020 0 -> 1 (V-blank 3, zone 12) EVENT_FLAG_GATE\n"
            "story: work 0x4001 0 -> 7 (V-blank 5, zone 12) EVENT_WORK_BOAT\n"
            "story: temp flag 0x4002 0 -> 1 (V-blank 6, zone 12)\n");
}

TEST(Story, WithoutTheLogSwitchChangesAreTrackedSilently) {
  ChildResult r = RunChild([] {
    setenv("QZPORT_PILOT", "", 1);
    Install();
    SetVBlank(1);
    ZuraRizorStory_Frame("KAV");
    // Bit 0 of byte 1 is the ninth temp flag, printed as 0x4008.
    gTemp[1] = 1;
    gWorks[0] = 3;
    SetVBlank(2);
    ZuraRizorStory_Frame("KAV");
    ZuraRizorStory_Print(stderr, "KAV", 0);
  });
  ASSERT_TRUE(r.Exited(0));
  // Only the snapshot log line contains "story: KAV"; the dump's own heading reads "story (KAV",
  // so this search does not hit it.
  EXPECT_EQ(r.err.find("story: KAV"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("  work 0x4000 = 3 (was 0; V-blank 2, zone 12) \ntemp flags set now: 0x4008\n"),
            std::string::npos)
      << r.err;
}

// Numbers may be hex, octal (040 is 32, or 0x20) or decimal, and text after a space is ignored. A
// leading "!" inverts a flag but leaves a work comparison as it is.
TEST(Story, Conditions) {
  Install();
  SetFlag(0x20, true);
  gWorks[1] = 5;
  // Works 0x4000 to 0x4002 remain. A condition on 0x4003 then fails for every value tried, 0 and
  // -1 included.
  gWorkCount = 3;
  struct Case {
    const char *text;
    int holds;
  };
  const Case cases[] = {
      {"EVENT_FLAG_GATE", 1},   {"!EVENT_FLAG_GATE", 0}, {"0x20", 1},     {"040", 1},  {"32 Wf", 1},
      {"EVENT_FLAG_ITEM", 0},   {"!EVENT_FLAG_ITEM", 1}, {"EVENT_WORK_BOAT=5", 1}, {"!EVENT_WORK_BOAT=5", 1},
      {"EVENT_WORK_BOAT=0x5 S", 1}, {"0x4001=4", 0},     {"0x4003=0", 0}, {"0x4003=-1", 0}, {"0x4000", 0},
      {"NOPE", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(ZuraRizorStory_Cond("KXV", c.text), c.holds) << c.text;
  gWorkCount = 8;
  // The M1 table is empty: the name is unknown there.
  EXPECT_EQ(ZuraRizorStory_Cond("KMV", "EVENT_FLAG_GATE"), 0);
  gValid = false;
  EXPECT_EQ(ZuraRizorStory_Cond("KAV", "0x20"), 0) << "no game data";
  gValid = true;
  gZuraRizorStoryFill = nullptr;
  EXPECT_EQ(ZuraRizorStory_Cond("KAV", "0x20"), 0) << "no fill";
}

// Only a repeat of the name asked just before is silent: NOPE is reported again once OTHER has
// come between. The "=1" is cut off before the name is printed.
TEST(Story, AnUnknownNameIsPrintedOnceHoweverOftenItIsAsked) {
  ChildResult r = RunChild([] {
    Install();
    for (int i = 0; i < 5; i++) ZuraRizorStory_Cond("KAV", "NOPE");
    ZuraRizorStory_Cond("KAV", "OTHER=1");
    ZuraRizorStory_Cond("KAV", "NOPE");
  });
  EXPECT_EQ(r.err, "pilot: Ws: no flag or work value named NOPE (KAV)\n"
                   "pilot: Ws: no flag or work value named OTHER (KAV)\n"
                   "pilot: Ws: no flag or work value named NOPE (KAV)\n");
}

// Captures the dump as a string. The stream gets one byte less than the zeroed buffer, so the text
// stays terminated, and fclose must come before the return because it flushes the text into the
// buffer.
std::string Section(int brief) {
  char buf[8192] = {};
  std::FILE *f = fmemopen(buf, sizeof buf - 1, "w");
  ZuraRizorStory_Print(f, "KAV", brief);
  std::fclose(f);
  return buf;
}

// The section up to the actors, without a snapshot.
const std::string kHead =
    "story (KAV zone 12; no snapshot: nothing changed is listed)\n"
    "changed since the snapshot (0):\n"
    "temp flags set now: none\n"
    "scene table (2; each field frame the first whose work has its value runs):\n"
    "  work 0x4002 == 1 -> script 400: now 0\n"
    "  work 0x4001 EVENT_WORK_BOAT == 0 -> script 401: now 0 DUE\n"
    "init scripts (2): type 1 script 10; type 3 script 11\n";

// No frame is run here, so the heading says there is no snapshot. Both forms share kHead, since
// flag 0x20 affects only the actor list.
TEST(Story, TheDumpSectionFullAndBrief) {
  Install();
  std::memset(gFlags, 0, sizeof gFlags);
  std::memset(gWorks, 0, sizeof gWorks);
  EXPECT_EQ(Section(0), kHead + std::string(
                            "actors (3 NPC entries; created while the spawn flag is clear):\n"
                            "  uid 1 at 4,5 script 100 ev 0 no flag: always: shown; on the map\n"
                            "  uid 2 at 6,7 script 101 ev 1 flag 0x0020 EVENT_FLAG_GATE clear: shown; on the map\n"
                            "  uid 3 (rail) script 102 ev 0 no flag: always: shown; not on the map\n"
                            "triggers (2; run when the work has the value, work 0 always):\n"
                            "  T0 3,3 2x1 script 200 no work: LIVE\n"
                            "  T1 8,9 1x1 script 201 work 0x4001 EVENT_WORK_BOAT == 5: now 0\n"
                            "bg events (2):\n"
                            "  b0 1,2 script 300 hidden item, flag 0x0021 EVENT_FLAG_ITEM clear: there\n"
                            "  b1 3,4 script 301 condition 1\n"));
  // Setting the flag hides uid 2, yet it stays "on the map" because that part comes from the live
  // list. The brief form then drops uid 1 and merely counts it.
  SetFlag(0x20, true);
  EXPECT_EQ(Section(1), kHead + std::string(
                            "actors (3 NPC entries; created while the spawn flag is clear; only the hidden or absent "
                            "ones are listed):\n"
                            "  uid 2 at 6,7 script 101 ev 1 flag 0x0020 EVENT_FLAG_GATE set: hidden; on the map\n"
                            "  uid 3 (rail) script 102 ev 0 no flag: always: shown; not on the map\n"
                            "  (1 shown on the map)\n"
                            "triggers (2; run when the work has the value, work 0 always; only the live ones are "
                            "listed):\n"
                            "  T0 3,3 2x1 script 200 no work: LIVE\n"
                            "  (1 not live)\n"
                            "bg events (2; only the hidden items still there are listed):\n"
                            "  b0 1,2 script 300 hidden item, flag 0x0021 EVENT_FLAG_ITEM clear: there\n"
                            "  (1 others)\n"));
  gValid = false;
  EXPECT_EQ(Section(0), "story: no game data\n");
  gValid = true;
  // Without game data the section is one line; without a fill it prints nothing at all.
  gZuraRizorStoryFill = nullptr;
  EXPECT_EQ(Section(0), "");
}

TEST(Story, WsWaitsForItsCondition) {
  ChildResult r = RunToy("Ws:EVENT_FLAG_GATE", {}, [](Toy &t) {
    Install();
    t.hook = [](Toy &toy, u32) {
      // The flag turns on in frame 20, and the step may report itself done only after that.
      if (toy.frame == 20) SetFlag(0x20, true);
    };
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_NE(r.err.find("pilot: Ws:EVENT_FLAG_GATE done at V-blank 27\n"), std::string::npos) << r.err;
}

}  // namespace
