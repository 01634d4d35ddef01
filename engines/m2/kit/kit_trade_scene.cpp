// Engine M2's kit: the trade scenes. Units 1-5 each show one model (archive
// 104 members 20-24) with one 12-frame animation (member 25); four lights;
// sprite slots at x -64 and 64 of scale 1.0 with three offset rows (species
// 25 anywhere, species 7 of sex 0 on side 1 only, species 7 else); slides
// and hops that rise one unit a frame and come back; cue tables that sound
// at the scenes' landmarks. Archive 104 holds the demo cell actor (members
// 0-3), the lower screen (4-6), the models, the path and camera curves and
// the shared particle resource of eleven emitters (53); archive 105 its
// lower screen (0-2), a three-emitter resource (10) and camera curves.
#include <cstring>

#include "g3d_resfix.h"
#include "m2_kit.h"
#include "romfix/splfix.h"

namespace m2kit {

namespace {

constexpr uint32_t kMainArc = 104, kIrcArc = 105, kFirstModel = 20, kAnim = 25, kAnimFrames = 12;
constexpr int32_t kOne = 0x1000;

void Append(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }

// n rows that rise one unit a frame to the middle and come back to 0.
Bytes Hop(uint32_t n) {
  Bytes b;
  for (uint32_t i = 0; i < n; i++) {
    const int32_t up = (int32_t)(i < n / 2 ? i : n - i);
    Append(b, Vec(0, up * kOne, 0));
  }
  return b;
}

Bytes Cues(std::initializer_list<std::pair<uint32_t, int32_t>> rows, uint32_t count) {
  Bytes b;
  for (const auto &r : rows) Add32(b, r.first), Add32(b, (uint32_t)r.second);
  while (b.size() < count * 8) Add32(b, 0), Add32(b, 0xFFFFFFFFu);  // frame -1: never
  return b;
}

uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// A translation curve of n frames moving along x, one unit a frame.
Bytes PathCurve(uint32_t n) {
  std::vector<float> v;
  for (uint32_t i = 0; i < n; i++) v.insert(v.end(), {(float)i, 1.0f, 2.0f});
  return romfix::G3dCurve(n, false, false, true, v);
}

}  // namespace

void TradeSceneTables(std::vector<Table> &t) {
  const std::string s = "vosktrade_3d_scene_";
  for (uint32_t u = 1; u <= 5; u++) {
    Bytes res;
    for (uint32_t member : {kFirstModel + u - 1, kAnim}) {
      Add32(res, kMainArc);
      Add16(res, (uint16_t)member);
      Add16(res, 0);
      Add32(res, 0);
    }
    res.resize(4 * 12, 0);
    t.push_back({s + "sScene" + std::to_string(u) + "Resources", "w32,u16*2,u32", res});
  }
  Bytes anims;
  Add16(anims, 1), Add16(anims, 0);
  for (int i = 0; i < 3; i++) Add16(anims, 0xFF), Add16(anims, 0);
  t.push_back({s + "sSceneAnimations", "u16*2", anims});
  Bytes actor;
  for (uint16_t v : {0, 0, 0, 0}) Add16(actor, v);
  Add32(actor, 0);
  Add16(actor, 1), Add16(actor, 0);
  t.push_back({s + "sSceneActor", "u16*3,ptr,u16", actor});
  Bytes setups;
  for (uint32_t u = 0; u < 6; u++) {
    Add32(setups, 0), Add16(setups, u ? 2 : 0), Add16(setups, 0);
    Add32(setups, 0), Add16(setups, u ? 1 : 0), Add16(setups, 0);
  }
  t.push_back({s + "sSceneSetups", "ptr,u16,ptr,u16", setups});
  Bytes lightRows, lights;
  for (uint8_t i = 0; i < 4; i++) {
    lightRows.push_back(i);
    lightRows.push_back(0);
    Append(lightRows, G3DSysLight());
    Append(lights, G3DSysLight());
  }
  t.push_back({s + "sLightSetups", "u8", lightRows});
  t.push_back({s + "sLightSetupList", "ptr,u8", Bytes{0, 0, 0, 0, 4, 0, 0, 0}});
  t.push_back({s + "sLights", "s16*3,u16", lights});
  t.push_back({s + "sCameraUp", "s32", Vec(0, kOne, 0)});

  const std::string p = "vosktrade_3d_sprites_";
  t.push_back({p + "sSlotScale", "s32", Vec(kOne, kOne, kOne)});
  t.push_back({p + "sSlotX", "s32", Words({(uint32_t)(-64 * kOne), 64 * kOne, (uint32_t)(-64 * kOne), 64 * kOne})});
  Bytes offsets;
  const struct {
    int32_t species, form, sex, side;
    float x, y, z;
  } rows[4] = {{25, 0, 3, 2, 1.5f, -2.0f, 0.25f}, {7, 0, 0, 1, 3.0f, 0, 0}, {7, 0, 3, 2, 5.0f, 1.0f, 0}, {-1, 0, 3, 2, 0, 0, 0}};
  for (const auto &r : rows) {
    for (int32_t v : {r.species, r.form, r.sex, r.side}) Add32(offsets, (uint32_t)v);
    for (float f : {r.x, r.y, r.z}) Add32(offsets, FloatBits(f));
  }
  t.push_back({p + "sSpriteOffsets", "s32*4,u32*3", offsets});

  const std::string m = "trade_mcss_move_";
  t.push_back({m + "sTradeDemoSeCues", "s32*2",
               Cues({{1600, 3}, {1601, 299}, {1602, 693}, {1603, 694}, {1604, 695}, {1605, 696}, {1606, 1166}, {1607, 1166}}, 25)});
  t.push_back({m + "sIrcDemoSeCues", "s32*2", Cues({{1500, 1}, {1501, 250}, {1502, 615}, {1503, 615}, {1504, 659}}, 22)});
  t.push_back({m + "sHopSeCuesHome", "s32*2", Cues({{1700, 5}, {1701, 30}}, 6)});
  t.push_back({m + "sHopSeCues", "s32*2", Cues({{1710, 3}, {1711, 12}}, 2)});

  const std::string l = "voskel_trade_demo_lead_in_";
  for (const char *v : {"sIrcDemo", "sTradeDemoCommon", ""}) {
    const std::string first = std::string(v).empty() ? "sPos" : std::string(v) + "Pos";
    t.push_back({l + first + "First", "s32", Vec(-40 * kOne, -23 * kOne, 10 * kOne)});
    t.push_back({l + first + "Second", "s32", Vec(50 * kOne, -23 * kOne, 10 * kOne)});
  }
  for (const char *v : {"sIrcDemo", "sTradeDemoCommon", "sTradeDemoMiddle"}) {
    t.push_back({l + v + "HopPath", "s32", Hop(18)});
    t.push_back({l + v + "LongHopPath", "s32", Hop(40)});
  }
  t.push_back({l + "sIrcDemoStartPos", "s32", Vec(0, -23 * kOne, 10 * kOne)});

  const std::string i = "voskel_trade_irc_demo_";
  t.push_back({i + "sIrcDemoDelayedHopPath", "s32", Hop(18)});
  // A returning creature's hop is slot 1's, whatever the arrival slot.
  t.push_back({i + "sIrcDemoHopSlotMap", "s32", Words({1, 1, 1, 1})});

  // The full scene's returning creature hops as the proxy slot of its
  // arrival slot: 1 for slot 3 (the trade station), 2 for slot 0 (negotiated).
  const std::string d = "voskel_trade_demo_";
  t.push_back({d + "sTradeDemoMiddleMoveHopPath", "s32", Hop(18)});
  t.push_back({d + "sTradeDemoDownHopPath", "s32", Hop(18)});
  t.push_back({d + "sTradeDemoDownLongHopPath", "s32", Hop(40)});
  t.push_back({d + "sTradeDemoMiddleHopSlotMap", "s32", Words({2, 1, 1, 1})});
  t.push_back({d + "sTradeDemoDownHopSlotMap", "s32", Words({1, 1, 1, 1})});
  t.push_back({d + "sTradeDemoMiddleProxySlotMap", "s32", Words({2, 1, 1, 1})});
  // 1.5 as a double.
  const double factor = 1.5;
  uint32_t halves[2];
  std::memcpy(halves, &factor, 8);
  t.push_back({d + "sScaleFactor", "u32", Words({halves[0], halves[1]})});
}

std::vector<romfix::File> TradeSceneArchives() {
  using namespace romfix;
  std::vector<Bytes> a(64);
  a[0] = Sequences(1, {});
  a[1] = OneCell(1, 0);
  a[2] = ObjTiles(4, 1);
  a[3] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
  a[4] = Tiles({0, 1});
  a[5] = Palettes(std::vector<uint16_t>(16, 0x294A));
  a[6] = Screen((uint16_t)1);
  for (uint32_t u = 0; u < 5; u++) a[kFirstModel + u] = g3dfix::Bmd0({g3dfix::Model("unit", {"root"})});
  a[kAnim] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"unit", 'M', 0, (uint16_t)kAnimFrames}});
  SplEmitterDef burst;
  burst.flags = 1u << 14;  // one shot
  burst.emitterLife = 4;
  burst.particleLife = 3;
  a[53] = SplResource(std::vector<SplEmitterDef>(11, burst), {});
  // Camera curves shorter than their scenes, path curves that wrap.
  a[54] = PathCurve(100);
  a[55] = PathCurve(800);  // reaches past the receive half's 693
  for (uint32_t c : {56u, 57u, 58u, 59u, 62u, 63u}) a[c] = PathCurve(30);
  std::vector<Bytes> b(13);
  b[0] = Tiles({0, 1});
  b[1] = Palettes(std::vector<uint16_t>(16, 0x294A));
  b[2] = Screen((uint16_t)1);
  b[10] = SplResource(std::vector<SplEmitterDef>(3, burst), {});
  b[11] = b[12] = PathCurve(30);
  return {{ArchivePath(kMainArc), Varc(a)}, {ArchivePath(kIrcArc), Varc(b)}};
}

}  // namespace m2kit
