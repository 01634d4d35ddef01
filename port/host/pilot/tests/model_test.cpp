// The field-map model behind a test adapter that fills it from text maps:
// the tile memory, opening edges toward unloaded tiles, actor blocking, the
// push search; and the goal tokens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/pilot.h"

namespace {

}  // namespace

#include "text_map.h"

namespace {

// Checks the field-map model in the test process itself, with gText as the loaded field and kText
// as the adapter that fills from it. A test edits gText and calls ZuraRizorMap_Get again, which
// builds the map from the live rows and from tiles remembered by earlier calls. That memory
// outlasts a fill, so the fixture forgets it and resets gText before each of its tests, and takes
// the adapter away afterwards. The Goal tests at the end need no field: they check token parsing
// and the choice of a warp directly.
class Model : public ::testing::Test {
 protected:
  void SetUp() override {
    PortMap_Forget();
    gText = {};
    ZuraRizorMap_SetAdapter(&kText);
  }
  void TearDown() override { ZuraRizorMap_SetAdapter(nullptr); }
};

TEST_F(Model, WithoutAnAdapterThereIsNoField) {
  ZuraRizorMap_SetAdapter(nullptr);
  EXPECT_EQ(ZuraRizorMap_Get()->ok, 0);
  // An adapter with a name and null for the rest: it is accepted and returned, but without a fill
  // function the map stays not ok.
  const ZuraRizorAdapter noFill = {"x", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(ZuraRizorMap_SetAdapter(&noFill), &noFill);
  EXPECT_EQ(ZuraRizorMap_Get()->ok, 0);
}

TEST_F(Model, OpenFloorGetsThePassBitTowardUnloadedTiles) {
  gText.rows = {"...", "...", "..."};
  ZuraRizorMap *m = ZuraRizorMap_Get();
  // Bits 1, 2, 4 and 8 stand for up, down, left and right. The tile to the right of 2,1 is
  // unknown, yet its bit is set, so a path may lead to the edge of what is loaded.
  EXPECT_EQ(Cell(m, 2, 1).pass, 0xF) << "right: unloaded";
  EXPECT_EQ(Cell(m, 1, 1).pass, 0xF);
  EXPECT_EQ(Cell(m, 0, 0).pass, 0xF);
  EXPECT_EQ(Cell(m, 3, 1).kind, '?');
}

TEST_F(Model, TilesSeenEarlierInTheZoneComeBackFromMemory) {
  gText.rows = {"..#", "...", "#.."};
  ZuraRizorMap_Get();
  gText.rows = {"", "", ""};  // all of it unloaded now
  ZuraRizorMap *m = ZuraRizorMap_Get();
  EXPECT_EQ(Cell(m, 2, 0).kind, '#');
  EXPECT_EQ(Cell(m, 1, 1).kind, '.');
  EXPECT_EQ(Cell(m, 1, 1).tileClass, 8);
  // Its pass bits toward neighbours known when it was stored are kept:
  // (1, 2) could not step left into the wall at (0, 2).
  EXPECT_EQ(Cell(m, 1, 2).pass & 4, 0);
  // Up from 1,2 is the floor at 1,1, so this bit was set when the tile was stored and comes back
  // with it.
  EXPECT_EQ(Cell(m, 1, 2).pass & 1, 1);
  gText.zone = 2;
  m = ZuraRizorMap_Get();
  EXPECT_EQ(Cell(m, 2, 0).kind, '?') << "another zone recalls nothing";
}

TEST_F(Model, ARememberedTileKeepsItsPassTowardANeighbourUnloadedSince) {
  gText.rows = {"....", "...."};
  ZuraRizorMap_Get();
  // The right column unloads; (2, 0) was stored with (3, 0) known.
  gText.rows = {"...", "..."};
  ZuraRizorMap *m = ZuraRizorMap_Get();
  EXPECT_EQ(Cell(m, 3, 0).kind, '.') << "recalled";
  EXPECT_EQ(Cell(m, 2, 0).pass & 8, 8);
  // A wall known on the right stays a wall after it unloads.
  gText.rows = {"...#"};
  // Without this, the floor remembered at 3,0 from the first half would still be in memory, and
  // the wall would not be tested from a clean start.
  PortMap_Forget();
  ZuraRizorMap_Get();
  gText.rows = {"..."};
  m = ZuraRizorMap_Get();
  EXPECT_EQ(Cell(m, 3, 0).kind, '#');
  EXPECT_EQ(Cell(m, 2, 0).pass & 8, 0) << "never opened toward the remembered wall";
}

TEST_F(Model, StoredDataTerrainIsNeverRememberedAndGivesWayToLiveTerrain) {
  gText.rows = {"***", "***"};
  ZuraRizorMap_Get();
  gText.rows = {"", ""};
  ZuraRizorMap *m = ZuraRizorMap_Get();
  EXPECT_EQ(Cell(m, 1, 0).kind, '?');
  gText.rows = {",,,", ",,,"};
  ZuraRizorMap_Get();
  // The order matters: live grass is seen first and stored floor is loaded over it, and the
  // remembered live tile has to win.
  gText.rows = {"***", "***"};
  m = ZuraRizorMap_Get();
  EXPECT_EQ(Cell(m, 1, 0).kind, ',') << "the live grass remembered replaces the stored floor";
  EXPECT_EQ(Cell(m, 1, 0).flags & 0x0080, 0);
}

TEST_F(Model, TheSixtyFifthBlockReplacesTheFirst) {
  // One loaded tile a fill, each in its own 32 x 32 block.
  for (int i = 0; i < 65; i++) {
    // The row is unknown up to its last tile, so fill i stores just the tile at x = i * 32. The
    // player moves along with it to keep that tile within the map.
    gText.rows.assign(1, std::string(i * 32 + 1, '?'));
    gText.rows[0][i * 32] = '.';
    gText.px = i * 32;
    gText.pz = 0;
    ZuraRizorMap_Get();
  }
  // The memory holds 64 blocks, so the fill with i = 64 pushed out block 0 and left block 1.
  // Reading 0 first also shows that looking up a lost block does not push out the next one.
  for (int i : {0, 1}) {
    gText.rows = {""};
    gText.px = i * 32;
    ZuraRizorMap *m = ZuraRizorMap_Get();
    EXPECT_EQ(Cell(m, i * 32, 0).kind, i == 0 ? '?' : '.') << i;
  }
}

TEST_F(Model, ActorsBlockByLayerAndPass) {
  gText.rows = {"...", "..."};
  ZuraRizorMap *m = ZuraRizorMap_Get();
  ZuraRizorActor a = {};
  a.x = 1;
  a.z = 1;
  // With hasY still 0 there is no height to compare, so the actor blocks whatever the layer.
  EXPECT_EQ(NpcBlocks(*m, a, 1, 1, 0), 1) << "height unknown";
  a.hasY = 1;
  EXPECT_EQ(NpcBlocks(*m, a, 1, 1, 0), 1) << "on the cell's layer";
  EXPECT_EQ(NpcBlocks(*m, a, 1, 1, 3), 0) << "on another layer";
  EXPECT_EQ(NpcBlocks(*m, a, 9, 9, 0), 1) << "an unknown cell";
  a.pass = 1;
  EXPECT_EQ(NpcBlocks(*m, a, 1, 1, 0), 0);
  a = {};
  a.x = 4;
  a.z = 5;
  a.w = 2;
  a.h = 3;
  // The actor's own tile is its bottom left corner: from 4,5 with w 2 and h 3 it covers x 4 to 5
  // and z 3 to 5. So 5,3 is inside, 6,5 is one too far right and 4,2 one too far up.
  EXPECT_EQ(NpcOver(a, 4, 5, 5, 3), 1);
  EXPECT_EQ(NpcOver(a, 4, 5, 6, 5), 0);
  EXPECT_EQ(NpcOver(a, 4, 5, 4, 2), 0);
}

TEST_F(Model, ATwoByTwoActorPushedUpIsReachedFromBelow) {
  gText.rows = {"......", "......", "......", "......", "......"};
  gText.px = 0;
  gText.pz = 0;
  ZuraRizorActor boulder = {};
  boulder.x = 2;
  boulder.z = 2;  // covers 2..3 x 1..2
  boulder.w = boulder.h = 2;
  gText.actors = {boulder};
  ZuraRizorMap *m = ZuraRizorMap_Get();
  s32 x, z;
  ASSERT_EQ(ZuraRizorMap_PushFrom(m, 0, 0, &x, &z), 1);
  EXPECT_EQ(z, 3);
  EXPECT_TRUE(x == 2 || x == 3) << x;
  ASSERT_EQ(ZuraRizorMap_PushFrom(m, 0, 3, &x, &z), 1);
  EXPECT_EQ(x, 1) << "pushed right from its left";
  EXPECT_TRUE(z == 2 || z == 1);
  // The wall at x 3 shuts the player in on the left, while the boulder covers 4 to 5 x 2 to 3 on
  // the right. Pushing it left means standing at x 6, which cannot be reached: the result is 0,
  // but x and z still name the tile.
  gText.rows = {"########", "#..#...#", "#..#...#", "#..#...#", "########"};
  gText.px = gText.pz = 1;
  gText.actors[0].x = 4;
  gText.actors[0].z = 3;
  m = ZuraRizorMap_Get();
  EXPECT_EQ(ZuraRizorMap_PushFrom(m, 0, 2, &x, &z), 0) << "behind the wall";
  EXPECT_EQ(x, 6);
  EXPECT_EQ(z, 3);
}

// ---------------------------------------------------------------- goals

TEST(Goal, TokensParseOrFailWithTheirMessage) {
  struct Case {
    const char *token;
    int ok;
    ZuraRizorGoal goal;
    const char *message;
  };
  // A goal lists kind, x, z and n, then 1 if A is to be pressed, then 1 for a door. A rail puts
  // its line in n, its front in x and its side in z. Numbers past 32 bits must be refused:
  // 4294967296 would otherwise wrap to 0.
  const Case cases[] = {
      {"G:12,5", 1, {0, 12, 5, 0, 0, 0}, ""},
      {"G:-5,7 Py", 1, {0, -5, 7, 0, 0, 0}, ""},
      {"G:warp:2", 1, {1, 0, 0, 2, 0, 0}, ""},
      {"G:door:2", 1, {1, 0, 0, 2, 0, 1}, ""},
      {"G:npc:3", 1, {2, 0, 0, 3, 1, 0}, ""},
      {"G:npc:3:nota", 1, {2, 0, 0, 3, 0, 0}, ""},
      {"G:item:9", 1, {3, 0, 0, 9, 1, 0}, ""},
      {"G:trig:4", 1, {4, 0, 0, 4, 0, 0}, ""},
      {"G:bg:1:nota", 1, {5, 0, 0, 1, 0, 0}, ""},
      {"G:wall:7", 1, {7, 0, 0, 7, 0, 0}, ""},
      {"G:ride:0", 1, {8, 0, 0, 0, 0, 0}, ""},
      {"G:rail:3,10,-2", 1, {6, 10, -2, 3, 0, 0}, ""},
      {"G:", 0, {}, "not a G token"},
      {"X:1,2", 0, {}, "not a G token"},
      {"G:5", 0, {}, "G:5: want G:X,Z, G:warp:N, G:door:I, G:npc:N[:nota], G:item:N[:nota], G:trig:N, G:bg:N[:nota], "
                     "G:wall:N or G:rail:L,F,S"},
      {"G:rail:", 0, {}, "G:rail:: want G:X,Z, G:warp:N, G:door:I, G:npc:N[:nota], G:item:N[:nota], G:trig:N, "
                          "G:bg:N[:nota], G:wall:N or G:rail:L,F,S"},
      {"G:rail:-1,2,3", 0, {}, "G:rail:-1,2,3: want G:rail:LINE,FRONT,SIDE"},
      {"G:rail:1,2", 0, {}, "G:rail:1,2: want G:rail:LINE,FRONT,SIDE"},
      {"G:trig:3:nota", 0, {}, "G:trig:3:nota: ':nota' after the number"},
      {"G:npc:3:no", 0, {}, "G:npc:3:no: ':no' after the number (only :nota may follow)"},
      {"G:warp:-1", 0, {}, "G:warp:-1: a number after warp:"},
      {"G:warp:4294967296", 0, {}, "G:warp:4294967296: a number after warp:"},
      {"G:1,99999999999", 0, {}, "G:1,99999999999: want G:X,Z, G:warp:N, G:door:I, G:npc:N[:nota], G:item:N[:nota], "
                                 "G:trig:N, G:bg:N[:nota], G:wall:N or G:rail:L,F,S"},
  };
  for (const Case &c : cases) {
    ZuraRizorGoal g;
    char msg[200] = "";
    SCOPED_TRACE(c.token);
    ASSERT_EQ(ZuraRizor_ParseGoal(c.token, &g, msg, sizeof msg), c.ok);
    EXPECT_STREQ(msg, c.message);
    // g starts uninitialised and all its bytes are compared, so the parser has to write the whole
    // goal, and leave it zero when it fails.
    EXPECT_EQ(std::memcmp(&g, &c.goal, sizeof g), 0) << g.kind << " " << g.x << " " << g.z << " " << g.n;
  }
  char tiny[8];
  ZuraRizorGoal g;
  EXPECT_EQ(ZuraRizor_ParseGoal("G:5", &g, tiny, sizeof tiny), 0);
  // Seven characters and the terminating zero fill the 8 bytes.
  EXPECT_STREQ(tiny, "G:5: wa") << "cut to the buffer";
}

TEST(Goal, WarpWantedByZoneOrDoor) {
  // Static, so the fields not set below are zero.
  static ZuraRizorMap m;
  m.nWarps = 2;
  m.warps[0].destZone = 7;
  m.warps[1].destZone = 9;
  ZuraRizorGoal zone = {1, 0, 0, 9, 0, 0}, door = {1, 0, 0, 0, 0, 1};
  EXPECT_EQ(WarpWanted(m, zone, 0), 0);
  EXPECT_EQ(WarpWanted(m, zone, 1), 1);
  // For a door, n is the index in the warp list, so warp 0 matches although it leads to zone 7.
  // For a zone goal, n is compared with destZone.
  EXPECT_EQ(WarpWanted(m, door, 0), 1);
  EXPECT_EQ(WarpWanted(m, door, 1), 0);
}

}  // namespace
