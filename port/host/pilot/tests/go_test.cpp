// The go step on the toy field with the text adapter: walks, zone goals,
// re-plans, warps that do not take, talks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pilot_toy.h"
#include "testsupport/temp_folder.h"
#include "text_map.h"

// Its own scope: the cases of a test program compile in batches.
namespace go_test {
namespace {

// Drives a toy player with G: and F: script tokens and checks which lines and exit status the
// pilot leaves behind. RunToy steps the toy in a child process, and the parent then matches
// fragments of its standard error. Room has to run first in a child's setup, because it resets the
// shared gText map and installs the hook that copies the toy's position and zone into it. A test
// then adds warps, actors or tiles, and may wrap that hook with Before to script how the field
// answers the keys.
bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The toy on a 20 x 20 walled room of the text map; the map follows the toy.
void Room(Toy &t) {
  PortMap_Forget();
  gText = {};
  gText.zone = 5;
  gText.rows.assign(20, "#" + std::string(18, '.') + "#");
  gText.rows[0] = gText.rows[19] = std::string(20, '#');
  ZuraRizorMap_SetAdapter(&kText);
  // The toy calls its hook after moving and before the pilot's frame, so the map agrees with the
  // toy by the time the pilot looks at it. The index of a key is its direction number: 0 up, 1
  // down, 2 left, 3 right. Without a direction key the last facing stays.
  t.hook = [](Toy &toy, u32 k) {
    const u32 keys[4] = {ZR_KEY_UP, ZR_KEY_DOWN, ZR_KEY_LEFT, ZR_KEY_RIGHT};
    for (int d = 0; d < 4; d++)
      if (k & keys[d]) gText.facing = d;
    gText.px = toy.st.x;
    gText.pz = toy.st.z;
    gText.zone = toy.st.zone;
  };
}

// Runs `first` each frame before the hook the toy has.
void Before(Toy &t, std::function<void(Toy &, u32)> first) {
  // Taken at the time of the call, so Room has to come before this: it assigns the hook and would
  // drop a wrapper set earlier. As `first` runs ahead of the old hook, a zone or position it
  // changes reaches the map in the same frame.
  auto then = t.hook;
  t.hook = [first, then](Toy &toy, u32 k) {
    first(toy, k);
    then(toy, k);
  };
}

TEST(Go, AWarpGoalForTheCurrentZoneIsDoneOnTheFirstFrame) {
  ChildResult r = RunToy("G:warp:5", {}, Room);
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: G:warp:5 done at 10,10 zone 5 (V-blank 1)\n")) << r.err;
}

TEST(Go, WalksItsLegsToTheTile) {
  ChildResult r = RunToy("G:14,12", {}, Room);
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: G: 10,10 -> waypoint ")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: G:14,12 done at 14,12 zone 5 (V-blank ")) << r.err;
}

TEST(Go, APlayerWhoNeverMovesIsStuckAfterTwelveReplans) {
  ChildResult r = RunToy("G:14,10", {}, [](Toy &t) {
    Room(t);
    t.moves = false;
    // A new zone after each block forgets it, so every re-plan finds a way.
    Before(t, [](Toy &toy, u32 k) {
      toy.st.zone = 5 + (toy.frame - 1) / 150;
    });
  }, 3000);
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: G: no step at 10,10: re-planning\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: stuck at 10,10 (G: 12 re-plans without a step)\n")) << r.err;
  // Frame n runs at V-blank n, so 1950 is 13 blocks of 150 frames: one for the first plan and one
  // for each of the 12 re-plans.
  EXPECT_TRUE(Has(r.err, "pilot: stuck at V-blank 1950\n")) << r.err;
}

TEST(Go, AWarpThatDoesNotTakeEndsTheRun) {
  ChildResult r = RunToy("G:door:0", {}, [](Toy &t) {
    Room(t);
    t.moves = false;
    gText.warps = {{10, 9, 1, 1, 0, 0, 8, 0, 2, 3}};  // a door above, walked in upward
  }, 3000);
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: G: at 10,10, into the warp (dir 0)\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: stuck at 10,10 (G: the warp does not take)\n")) << r.err;
}

TEST(Go, ADoorIsDoneWhenTheZoneChanges) {
  ChildResult r = RunToy("G:door:0", {}, [](Toy &t) {
    Room(t);
    gText.warps = {{10, 8, 1, 1, 0, 0, 8, 0, 2, 3}};
    Before(t, [](Toy &toy, u32 k) {
      // Set before the pilot's frame, so the pilot sees the tile 10,8 and the new zone together,
      // as its done line shows.
      if (toy.st.z == 8 && toy.st.x == 10) toy.st.zone = 8;
    });
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: G:door:0 done at 10,8 zone 8 (V-blank ")) << r.err;
}

TEST(Go, TalksFaceTheTargetAndPressAUnlessNota) {
  auto npc = [](Toy &t) {
    Room(t);
    ZuraRizorActor a = {};
    a.uid = 9;
    a.x = a.fromX = 13;
    a.z = a.fromZ = 10;
    gText.actors = {a};
    Before(t, [](Toy &toy, u32 k) {
      // Counts down the 10 frames an event lasts. It is touched only in the child processes, so
      // the second run starts from zero again.
      static int eventLeft;
      // Both fields need the change, since the toy has already worked out x from fx in this frame:
      // 207 >> 4 is 12, the tile before the actor.
      if (toy.st.fx >= 13 * 16) toy.st.fx = 13 * 16 - 1, toy.st.x = 12;  // the actor stops the player
      if (k & ZR_KEY_A && !toy.st.event) eventLeft = 10;
      toy.st.event = eventLeft > 0;
      if (eventLeft > 0) eventLeft--;
    });
  };
  ChildResult nota = RunToy("G:npc:9:nota", {}, npc);
  ASSERT_TRUE(nota.Exited(0)) << nota.err;
  EXPECT_TRUE(Has(nota.err, "pilot: G: at 12,10, facing the target (dir 3)\n")) << nota.err;
  EXPECT_FALSE(Has(nota.err, "pilot: G: A facing")) << nota.err;
  EXPECT_TRUE(Has(nota.err, "pilot: G:npc:9:nota done at 12,10 zone 5")) << nota.err;
  ChildResult talk = RunToy("G:npc:9", {}, npc);
  ASSERT_TRUE(talk.Exited(0)) << talk.err;
  EXPECT_TRUE(Has(talk.err, "pilot: G: A facing 3 at 12,10 (V-blank ")) << talk.err;
  EXPECT_TRUE(Has(talk.err, "pilot: event on at V-blank ")) << talk.err;
  EXPECT_TRUE(Has(talk.err, "pilot: G:npc:9 done at 12,10 zone 5")) << talk.err;
}

TEST(Go, NoPathEndsTheRunWithItsReason) {
  TempFolder dumps("nopath");
  ChildResult r = RunToy("G:npc:4", {{"QZPORT_MAPDUMP", dumps.path()}}, Room);
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: no path: npc:4: no actor of uid 4 in zone 5 (the actors' uids: none) (G token "
                         "G:npc:4)\n"))
      << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: stuck: no path at V-blank 1\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: map dump " + (dumps / "mapdump-01-stuck.txt") + "\n")) << r.err;
}

}  // namespace

namespace {

TEST(FieldMove, SurfWaterfallAndShores) {
  struct Case {
    const char *script;
    u8 surfing;
    const char *line;
    int code;
  };
  const Case cases[] = {
      {"F:surf", 1, "pilot: F:surf: already surfing\n", 0},
      {"F:waterfall", 0, "pilot: no path: not surfing (F:surf first) (G token F:waterfall)\n", 1},
      {"F:climb", 0, "pilot: no path: no land tile with a climb wall in front near (G token F:climb)\n", 1},
      {"F:surf", 0, "pilot: F:surf: the shore is 13,10 facing 3\n", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.script);
    ChildResult r = RunToy(c.script, {{"QZPORT_PILOT_TIMEOUT", "300"}}, [&c](Toy &t) {
      Room(t);
      // Nothing in this setup starts surfing later, so the last case prints its shore and still
      // ends with status 1.
      gText.surfing = c.surfing;
      // Rows are indexed by z, then x: the edge is at 14,10, which makes 13,10 facing right the
      // shore.
      gText.rows[10][14] = 'e';  // a surf edge with water behind it
      gText.rows[10][15] = '~';
    });
    EXPECT_TRUE(r.Exited(c.code)) << r.err;
    EXPECT_TRUE(Has(r.err, c.line)) << r.err;
  }
}

TEST(FieldMove, APushOfNTilesEndsWhenTheActorIsThere) {
  ChildResult r = RunToy("F:push:9:3:2", {}, [](Toy &t) {
    Room(t);
    ZuraRizorActor a = {};
    a.uid = 9;
    a.x = a.fromX = 13;
    a.z = a.fromZ = 10;
    gText.actors = {a};
    Before(t, [](Toy &toy, u32 k) {
      ZuraRizorActor &b = gText.actors[0];
      // The boulder moves a tile each 8 frames the player pushes against it.
      static int pushing;
      if (k & ZR_KEY_RIGHT && toy.st.x == b.x - 1) {
        // With the player at 12, the eighth push frame moves the boulder from 13 to 14. The player
        // follows to 13, and the sixteenth moves it to 15, which is the two tiles asked for and
        // leaves the player at 13,10.
        if (++pushing % 8 == 0) b.x++, b.fromX = b.x;
        // Puts the player back on the centre of the tile, or the held key would carry it into the
        // boulder.
        toy.st.fx = toy.st.x * 16 + 8;
      }
    });
  });
  ASSERT_TRUE(r.Exited(0)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: F:push:9:3:2: boulder 9 from 13,10 to 15,10\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: F:push:9:3:2 done at 13,10 zone 5")) << r.err;
}

}  // namespace
}  // namespace go_test
