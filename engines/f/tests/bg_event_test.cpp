// The player's interactions: the object in front (across a counter in all
// four directions), whether it can be talked to (its no-interaction bit,
// its height level), background events by facing rule and hidden items by
// flag, wall signs and sign objects only while facing up, and coordinate
// events by rectangle and variable. The avatar and the objects are the
// cases' own, through the wraps.
#include "f/bg_event.h"

#include <vector>

#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/terrain_collision.h"
#include "f/vars_flags.h"
#include "romfix/ffieldfix.h"

#include "avatar_fixture.h"
#include "field_fixture.h"
#include "fkit.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace f_bg_event_test {
struct Object {
  s32 x, z;
  u32 status, graphics;
  FX_fx32 y;
};
std::vector<Object> gObjects;
bool gOwnObjects;
Object gPlayer;
std::vector<std::pair<s32, s32>> gAsked;  // the tiles searched
}  // namespace f_bg_event_test

using f_bg_event_test::Object;
#define FBE f_bg_event_test
extern "C" MapObject *__real__ZN3kov25PlayerAvatar_GetMapObjectEPNS_12PlayerAvatarE(PlayerAvatar *);
extern "C" MapObject *__wrap__ZN3kov25PlayerAvatar_GetMapObjectEPNS_12PlayerAvatarE(PlayerAvatar *a) {
  return FBE::gOwnObjects ? (MapObject *)&FBE::gPlayer : __real__ZN3kov25PlayerAvatar_GetMapObjectEPNS_12PlayerAvatarE(a);
}
extern "C" MapObject *__real__ZN3kov31MapObjectMan_FindObjectAtCoordsEPKNS_16MapObjectManagerEiii(const MapObjectManager *,
                                                                                                 s32, s32, BOOL);
extern "C" MapObject *__wrap__ZN3kov31MapObjectMan_FindObjectAtCoordsEPKNS_16MapObjectManagerEiii(const MapObjectManager *m,
                                                                                                 s32 x, s32 z, BOOL p) {
  if (!FBE::gOwnObjects) return __real__ZN3kov31MapObjectMan_FindObjectAtCoordsEPKNS_16MapObjectManagerEiii(m, x, z, p);
  FBE::gAsked.push_back({x, z});
  for (Object &o : FBE::gObjects)
    if (o.x == x && o.z == z) return (MapObject *)&o;
  return nullptr;
}
extern "C" u32 __real__ZN3kov21MapObject_CheckStatusEPKNS_9MapObjectEj(const MapObject *, u32);
extern "C" u32 __wrap__ZN3kov21MapObject_CheckStatusEPKNS_9MapObjectEj(const MapObject *o, u32 bits) {
  return FBE::gOwnObjects ? ((const Object *)o)->status & bits : __real__ZN3kov21MapObject_CheckStatusEPKNS_9MapObjectEj(o, bits);
}
extern "C" u32 __real__ZN3kov23MapObject_GetGraphicsIDEPKNS_9MapObjectE(const MapObject *);
extern "C" u32 __wrap__ZN3kov23MapObject_GetGraphicsIDEPKNS_9MapObjectE(const MapObject *o) {
  return FBE::gOwnObjects ? ((const Object *)o)->graphics : __real__ZN3kov23MapObject_GetGraphicsIDEPKNS_9MapObjectE(o);
}
extern "C" FX_fx32 __real__ZN3kov17MapObject_GetPosYEPKNS_9MapObjectE(const MapObject *);
extern "C" FX_fx32 __wrap__ZN3kov17MapObject_GetPosYEPKNS_9MapObjectE(const MapObject *o) {
  return FBE::gOwnObjects ? ((const Object *)o)->y : __real__ZN3kov17MapObject_GetPosYEPKNS_9MapObjectE(o);
}
#undef FBE

namespace f_bg_event_test {

constexpr u16 kTable = 0x80;

class BgEvents : public ftest::BuildingBTest {
 protected:
  void SetUp() override {
    BuildingBTest::SetUp();
    // Building B's floor with a counter tile at (10, 10).
    std::vector<u16> floor(1024, 0);
    floor[10 * 32 + 10] = kTable;
    LayFloor(floor);
    gObjects.clear();
    gAsked.clear();
    gPlayer = {};
    gOwnObjects = true;
  }
  void TearDown() override {
    gOwnObjects = false;
    ftest::gAvatar = {};
    BuildingBTest::TearDown();
  }
  static void Stand(int x, int z, int dir) {
    ftest::gAvatar = {true, 0, x, z, dir};
  }
  MapObject *InFront() {
    MapObject *o = reinterpret_cast<MapObject *>(1);
    FieldSystem_GetObjectInFront(fieldSystem_, &o);
    return o;
  }
  static MapObject *Obj(size_t i) { return (MapObject *)&gObjects[i]; }
};

// The faced tile in each direction; a counter there makes the search look
// one tile further, so the person behind it answers from all four sides.
TEST_F(BgEvents, ThePersonBehindACounterIsFoundFromEverySide) {
  struct Side {
    int x, z, dir;
  } const sides[] = {{10, 11, 0}, {10, 9, 1}, {11, 10, 2}, {9, 10, 3}};
  const s32 behind[4][2] = {{10, 9}, {10, 11}, {9, 10}, {11, 10}};
  for (u32 i = 0; i < 4; i++) {
    gObjects = {{behind[i][0], behind[i][1], 0, 3, 0}};
    gAsked.clear();
    Stand(sides[i].x, sides[i].z, sides[i].dir);
    int x, z;
    EXPECT_EQ(BgEvent_GetPlayerFacingPosition(fieldSystem_, &x, &z), sides[i].dir);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(z, 10);
    EXPECT_EQ(InFront(), Obj(0)) << i;
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0], (std::pair<s32, s32>{behind[i][0], behind[i][1]})) << "only the tile past the counter";
  }
  // Without a counter the faced tile itself; nothing there is null.
  gObjects = {{5, 4, 0, 3, 0}};
  Stand(5, 5, 0);
  EXPECT_EQ(InFront(), Obj(0));
  Stand(5, 6, 0);
  EXPECT_EQ(InFront(), nullptr);
}

// Talkable: an object in front without bit 0x80000, on the player's height
// level (whole units / 8); a sign object answers only while facing up.
TEST_F(BgEvents, TalkingNeedsTheSameHeightAndNoInteractionBitClear) {
  struct Case {
    u32 status;
    FX_fx32 y, playerY;
    u32 graphics;
    bool talkable;
  } const cases[] = {
      {0, 0, 0, 3, true},
      {0x80000, 0, 0, 3, false},
      {0x80000 | 1, 0, 0, 3, false},
      {1 | 0x40000, 0, 0, 3, true},
      {0, 8 << 12, 0, 3, false},
      {0, 7 << 12, 0, 3, true},
      {0, 8 << 12, 15 << 12, 3, true},
      {0, 16 << 12, 8 << 12, 3, false},
  };
  Stand(5, 5, 0);
  for (const Case &c : cases) {
    gObjects = {{5, 4, c.status, c.graphics, c.y}};
    gPlayer.y = c.playerY;
    MapObject *o = nullptr;
    EXPECT_EQ(FieldSystem_FindTalkableObjectInFront(fieldSystem_, &o), c.talkable) << c.status << " " << c.y;
    EXPECT_EQ(o, Obj(0));
  }
  gPlayer.y = 0;
  struct Sign {
    u32 graphics;
    int dir;
    bool sign;
  } const signs[] = {{91, 0, true}, {96, 0, true}, {90, 0, false}, {97, 0, false}, {93, 1, false}, {93, 2, false}};
  for (const Sign &s : signs) {
    const int x = s.dir == 2 ? 6 : 5, z = s.dir == 0 ? 5 : s.dir == 1 ? 3 : 4;
    Stand(x, z, s.dir);
    gObjects = {{5, 4, 0, s.graphics, 0}};
    MapObject *o = nullptr;
    EXPECT_EQ(FieldSystem_IsFacingSignObject(fieldSystem_, &o), s.sign) << s.graphics << " " << s.dir;
  }
  gObjects = {{5, 4, 0x80000, 92, 0}};
  Stand(5, 5, 0);
  MapObject *o = nullptr;
  EXPECT_FALSE(FieldSystem_IsFacingSignObject(fieldSystem_, &o)) << "not talkable";
}

// Background events on the faced tile in file order: each facing rule
// against the four directions; a hidden item counts while its flag (730 +
// script - 8000) is clear, whatever the facing; a wall sign only facing up.
TEST_F(BgEvents, BackgroundEventsByFacingRuleHiddenItemsByFlag) {
  // Rules 0 up, 1 right, 2 left, 3 down, 4 any, 5 left/right, 6 up/down; 7 none.
  const bool answers[8][4] = {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 0},
                              {1, 1, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, 0, 0}};
  const int from[4][2] = {{7, 8}, {7, 6}, {8, 7}, {6, 7}};  // standing so as to face (7, 7)
  for (u16 rule = 0; rule < 8; rule++) {
    const BgEvent e = {(u16)(100 + rule), 0, 7, 7, 0, rule, 0};
    for (int dir = 0; dir < 4; dir++) {
      Stand(from[dir][0], from[dir][1], dir);
      EXPECT_EQ(BgEvent_CheckPlayerFacingDirection(fieldSystem_, &e), answers[rule][dir]) << rule << " " << dir;
      EXPECT_EQ(FieldEvent_GetInteractedBgEventScript(fieldSystem_, &e, 1), answers[rule][dir] ? 100 + rule : 0xFFFF);
    }
  }
  // A plain event elsewhere, a hidden item and a later plain event on the tile.
  const BgEvent events[] = {{50, 0, 8, 8, 0, 4, 0}, {8005, 2, 7, 7, 0, 0, 0}, {60, 0, 7, 7, 0, 5, 0}};
  Stand(7, 6, 1);
  EXPECT_EQ(FieldEvent_GetInteractedBgEventScript(fieldSystem_, events, 3), 8005) << "facing down, rule 0 ignored";
  EXPECT_TRUE(BgEvent_IsHiddenItemAvailable(fieldSystem_, &events[1]));
  EXPECT_FALSE(BgEvent_IsHiddenItemAvailable(fieldSystem_, &events[0])) << "not a hidden item";
  VarsFlags_SetFlag(SaveData_GetVarsFlags(save_), 735);
  EXPECT_FALSE(BgEvent_IsHiddenItemAvailable(fieldSystem_, &events[1]));
  EXPECT_EQ(FieldEvent_GetInteractedBgEventScript(fieldSystem_, events, 3), 0xFFFF) << "found; rule 5 facing down";
  Stand(8, 7, 2);
  EXPECT_EQ(FieldEvent_GetInteractedBgEventScript(fieldSystem_, events, 3), 60);
  EXPECT_EQ(FieldEvent_GetInteractedBgEventScript(fieldSystem_, events, 1), 0xFFFF) << "the count bounds the walk";

  const BgEvent walls[] = {{70, 0, 7, 7, 0, 4, 0}, {71, 1, 7, 7, 0, 3, 0}, {72, 1, 7, 7, 0, 4, 0}};
  Stand(7, 8, 0);
  EXPECT_EQ(FieldEvent_GetInteractedWallSignScript(fieldSystem_, walls, 3), 71) << "the first of type 1";
  for (int dir : {1, 2, 3}) {
    Stand(from[dir][0], from[dir][1], dir);
    EXPECT_EQ(FieldEvent_GetInteractedWallSignScript(fieldSystem_, walls, 3), 0xFFFF) << dir;
  }
}

// A coordinate event's rectangle (x to x + width - 1, z to z + length - 1)
// with its variable's value; a number below 0x4000 stands for itself.
TEST_F(BgEvents, CoordinateEventsByRectangleAndVariable) {
  const CoordEvent events[] = {{30, 10, 5, 3, 1, 0, 0, 0x4001}, {31, 20, 20, 1, 2, 0, 5, 5}, {32, 20, 20, 1, 2, 0, 6, 6}};
  struct Case {
    int x, z;
    u16 script;
  } const cases[] = {{10, 5, 30}, {12, 5, 30}, {13, 5, 0xFFFF}, {9, 5, 0xFFFF}, {11, 4, 0xFFFF},
                     {11, 6, 0xFFFF}, {20, 20, 31}, {20, 21, 31}, {20, 22, 0xFFFF}};
  for (const Case &c : cases) {
    Stand(c.x, c.z, 0);
    EXPECT_EQ(FieldEvent_GetTriggeredCoordEventScript(fieldSystem_, events, 3), c.script) << c.x << "," << c.z;
  }
  *VarsFlags_GetVarAddress(SaveData_GetVarsFlags(save_), 0x4001) = 1;
  Stand(11, 5, 0);
  EXPECT_EQ(FieldEvent_GetTriggeredCoordEventScript(fieldSystem_, events, 3), 0xFFFF) << "the variable moved on";
}

}  // namespace f_bg_event_test
