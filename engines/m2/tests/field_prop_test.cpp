// Map props over a small bundle: the id table with its fallbacks, props
// placed from a chunk's list (a door giving two instances), hiding and
// searching placed props, handles and their ids, the dynamic controller's
// commands, and damaged bundles.
#include <cstring>
#include <vector>

#include "field_map_fix.h"
#include "m2_test.h"
#include "g3d/g3d_res.h"
#include "m2/area_data.h"
#include "m2/field_prop.h"
#include "m2/g3d_sys.h"
#include "m2/rtc_cache.h"
#include "m2/season.h"

using namespace QZ_NS;
using m2test::M2Test;
using mapfix::Put16;
using mapfix::Put32;
using mapfix::Set32;
using romfix::Bytes;

namespace {

constexpr FX_fx32 kUnit = 4096;
constexpr HeapID kHeap = 7;
constexpr u32 kNoAnm = 0xFFFFFFFF;

struct Res {
  u16 id, rawType, door;
  s16 dx, dy, dz;
  u8 kind, perSet;
  u32 anms;  // animation blocks, each 30 frames
  bool model = true;
};

// The bundle: count byte, info and model offsets, 36-byte records, then the
// model and animation blocks.
Bytes Bundle(const std::vector<Res> &res) {
  const u32 n = (u32)res.size();
  Bytes b = {0, 0, (u8)(2 * n), 0};
  b.resize(4 + 8 * n, 0);
  std::vector<u32> infoAt;
  for (u32 i = 0; i < n; i++) {
    infoAt.push_back((u32)b.size());
    Set32(b, 4 + 4 * i, (u32)b.size());
    const Res &r = res[i];
    Put16(b, r.id);
    Put16(b, r.rawType);
    Put16(b, r.door);
    for (s16 v : {r.dx, r.dy, r.dz}) Put16(b, (u16)v);
    Put32(b, 0);
    b.push_back(r.kind);
    b.push_back(0);
    b.push_back(r.perSet);
    b.push_back(0);
    for (u32 k = 0; k < 4; k++) Put32(b, kNoAnm);
  }
  const Bytes model = g3dfix::Bmd0({g3dfix::Model("p", {"root"})});
  const Bytes anim = g3dfix::AnimFile(G3D_SIG_BMA0, {{"a", 'M', 0, 30}});
  for (u32 i = 0; i < n; i++) {
    if (res[i].model) {
      Set32(b, 4 + 4 * (n + i), (u32)b.size());
      b.insert(b.end(), model.begin(), model.end());
    } else {
      Set32(b, 4 + 4 * (n + i), 0xFFFFFF00);
    }
    for (u32 k = 0; k < res[i].anms; k++) {
      mapfix::Align4(b);
      Set32(b, infoAt[i] + 20 + 4 * k, (u32)b.size() - (infoAt[i] + 16));
      b.insert(b.end(), anim.begin(), anim.end());
    }
    mapfix::Align4(b);
  }
  return b;
}

// 0: the exterior default (id 21), a door-sounding dynamic prop with an
// open and a close animation; 1: id 5 with the door id 7 one unit right
// and two along z; 2: the door, ambient; 3: id 600, never entered, a
// clock prop with four animations.
std::vector<Res> Kit() {
  return {{21, 1, 0xFFFF, 0, 0, 0, 2, 1, 2}, {5, 3, 7, 1, 0, 2, 0, 0, 0}, {7, 2, 0xFFFF, 0, 0, 0, 1, 1, 1},
          {600, 4, 0xFFFF, 0, 0, 0, 3, 1, 4}};
}

// A prop record: x, y, stored z, rotation, big-endian id.
void Record(Bytes &b, s32 x, s32 y, s32 z, u16 rot, u16 id) {
  for (s32 v : {x, y, z}) Put32(b, (u32)v);
  Put16(b, rot);
  b.push_back((u8)(id >> 8));
  b.push_back((u8)id);
}

class PropTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    g3dfix::FillRomTables();
    QJL_G3DSysCreate(0, 1, 0, 1, 0, kHeap, nullptr);
  }
  void TearDown() override {
    if (chunk_) {
      FieldPropSystem_UnlinkChunk(s_, chunk_);
      FieldChunk_Free(chunk_);
    }
    if (s_) FieldPropSystem_Free(s_);
    M2Test::TearDown();
  }
  // Archives 225 (the bundle) and 174 (no textures); area exterior.
  void Load(const Bytes &bundle, u16 bundleId = 0) {
    std::filesystem::create_directories("a/0/0");
    ASSERT_TRUE(romfix::WriteFile("a/0/0/0", romfix::Varc({bundle})));
    ASSERT_TRUE(romfix::WriteFile("a/0/0/1", romfix::Varc({})));
    static const char *paths[227];
    for (u32 i = 0; i < 227; i++) paths[i] = i == 225 ? "a/0/0/0" : "a/0/0/1";
    QJL_ArcSysInit(paths, 227);
    s_ = FieldPropSystem_Create(kHeap, nullptr, 0);
    AreaData area = {};
    area.propBundle = bundleId;
    area.exterior = 1;
    FieldPropSystem_LoadArea(s_, 0, &area, nullptr);
    const FieldChunkParams p = {64, nullptr, nullptr, 0, FIELD_CHUNK_PROP_CAPACITY};
    chunk_ = FieldChunk_Create(&p, kHeap);
    const VEC_Vec at = {256 * kUnit, 0, 256 * kUnit};
    FieldChunk_SetWorldPos(chunk_, &at);
  }
  u32 Place(const Bytes &records, u32 count) { return FieldPropSystem_InstantiateProps(s_, chunk_, records.data(), count); }
  FieldPropSystem *s_ = nullptr;
  FieldChunk *chunk_ = nullptr;
};

TEST_F(PropTest, ResourceIdsConvertWithFallbacks) {
  Load(Bundle(Kit()));
  EXPECT_EQ(s_->resCount, 4u);
  struct {
    u32 id, index;
  } cases[] = {{21, 0}, {5, 1}, {7, 2}, {600, 0}, {6, 0}, {511, 0}, {512, 0}, {0xFFFF, 0}};
  for (auto &c : cases) EXPECT_EQ(FieldPropSystem_ConvResIDToIndex(s_, c.id), c.index) << c.id;
  EXPECT_EQ(FieldPropResAnmHeader_GetAnmCount(FieldPropResInfo_GetAnmHeader(FieldPropSystem_GetResInfo(s_, 0))), 2u);
  EXPECT_EQ(s_->bank.count, 4u);
  for (u32 i = 0; i < 4; i++) EXPECT_NE(s_->bank.entries[i].actor, nullptr) << i;
}

// A record with a door yields two instances, the door at the prop position
// plus the unrotated offset; the list's count comes back.
TEST_F(PropTest, DoorYieldsTwoInstances) {
  Load(Bundle(Kit()));
  Bytes r;
  Record(r, 8 * kUnit, 0, 4 * kUnit, 0x4000, 5);
  Record(r, 0, kUnit, 0, 0, 21);
  EXPECT_EQ(Place(r, 2), 3u);
  const FieldChunkPropInstance *p = FieldChunk_GetPropInstance(chunk_, 0), *door = FieldChunk_GetPropInstance(chunk_, 1),
                               *q = FieldChunk_GetPropInstance(chunk_, 2);
  ASSERT_TRUE(p && door && q);
  EXPECT_EQ(p->resIndex, 1);
  EXPECT_EQ(p->pos.z, -4 * kUnit);
  EXPECT_EQ(p->rotY, 0x4000);
  EXPECT_EQ(door->resIndex, 2);
  EXPECT_EQ(door->pos.x, 9 * kUnit);
  EXPECT_EQ(door->pos.z, 2 * kUnit - 4 * kUnit);
  EXPECT_EQ(door->rotY, 0x4000);
  EXPECT_EQ(q->resIndex, 0);
  FieldPropSystem_UnlinkChunk(s_, chunk_);
  EXPECT_EQ(FieldChunk_GetPropInstance(chunk_, 0), nullptr);
}

// Search by type and area; a hidden prop still has its type; a handle
// stands in for it and shows it again when freed.
TEST_F(PropTest, HandlesHideAndShowTheirPlacedProp) {
  Load(Bundle(Kit()));
  Bytes r;
  Record(r, 0, 0, 0, 0, 21);
  Record(r, 40 * kUnit, 0, 0, 0, 5);
  Place(r, 2);
  const VEC_Vec here = {256 * kUnit, 0, 256 * kUnit};
  FieldPropSearchArea area;
  FieldPropSearchArea_Set(&area, &here);
  u32 n = 0;
  FieldChunkPropHolder **list = FieldPropSystem_FindPropsInArea(s_, &area, 0, &n);
  EXPECT_EQ(n, 1u);  // the second is 40 units across, past 32
  QJL_HeapFree(list);
  EXPECT_EQ(FieldPropSystem_FindProp(s_, 4, &area), nullptr);  // type 4 is elsewhere
  FieldChunkPropHolder *h = FieldPropSystem_FindPropAtPos(s_, 2, &here);
  ASSERT_NE(h, nullptr);

  FieldPropHandle *handle = FieldPropSystem_CreateHandleAtPos(s_, 2, &here);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(FieldChunk_GetPropInstance(chunk_, 0), nullptr);  // hidden
  EXPECT_EQ(FieldChunkPropHolder_GetPropType(s_, h), 2u);
  EXPECT_EQ(FieldPropSystem_GetHandleID(s_, handle), 0xFFF0u);
  EXPECT_EQ(FieldPropSystem_FindHandleByID(s_, 0xFFF0), handle);
  for (u32 id : {0u, 0xFFEFu, 0xFFF1u, 0xFFF6u, 0xFFF7u, 0xFFFFu}) EXPECT_EQ(FieldPropSystem_FindHandleByID(s_, id), nullptr) << id;
  EXPECT_EQ(handle->trans.x, 256 * kUnit);
  EXPECT_EQ(FieldPropHandle_GetPropType(handle), 1u);
  u16 sound = 7;
  EXPECT_FALSE(FieldPropHandle_GetAnimSoundID(handle, &sound));  // no set chosen yet
  FieldPropHandle_CallAnmCmd(handle, 1, FIELD_PROP_CMD_PLAY);
  EXPECT_TRUE(FieldPropHandle_GetAnimSoundID(handle, &sound));
  EXPECT_EQ(sound, 1501);
  FieldPropHandle_Free(handle);
  ASSERT_NE(FieldChunk_GetPropInstance(chunk_, 0), nullptr);
  EXPECT_EQ(FieldChunk_GetPropInstance(chunk_, 0)->resIndex, 0);
  EXPECT_EQ(FieldPropSystem_FindHandleByID(s_, 0xFFF0), nullptr);

  // Seven handles register; the eighth is made but has no id.
  std::vector<FieldPropHandle *> all;
  const QJL_G3DObjStatus t = {{0, 0, 0}, {kUnit, kUnit, kUnit}, {}};
  for (int i = 0; i < 8; i++) all.push_back(FieldPropSystem_CreateHandleNew(s_, 7, &t));
  EXPECT_EQ(FieldPropSystem_GetHandleID(s_, all[6]), 0xFFF6u);
  EXPECT_EQ(FieldPropSystem_GetHandleID(s_, all[7]), 0u);
  EXPECT_FALSE(FieldPropHandle_IsAnimSoundFinished(all[0]));  // no set chosen: no sound
  for (FieldPropHandle *x : all) FieldPropHandle_Free(x);
  // Raw type 3 has no row of door sounds, whatever the set.
  FieldPropHandle *plain = FieldPropSystem_CreateHandleNew(s_, 5, &t);
  FieldPropHandle_CallAnmCmd(plain, 0, FIELD_PROP_CMD_PLAY);
  EXPECT_FALSE(FieldPropHandle_GetAnimSoundID(plain, &sound));
  EXPECT_EQ(sound, 0);
  EXPECT_FALSE(FieldPropHandle_IsAnimSoundFinished(plain));
  FieldPropHandle_Free(plain);
}

// Commands through a placed prop's holder move the one shared instance, so
// every placement of the resource animates; a handle's instance is its own.
TEST_F(PropTest, HoldersShareTheirResourceInstance) {
  Load(Bundle(Kit()));
  Bytes r;
  Record(r, 0, 0, 0, 0, 21);
  Record(r, 64 * kUnit, 0, 0, 0, 21);
  Place(r, 2);
  const VEC_Vec here = {256 * kUnit, 0, 256 * kUnit};
  FieldPropHandle *handle = FieldPropSystem_CreateHandleAtPos(s_, 0, &here);
  ASSERT_NE(handle, nullptr);
  FieldChunkPropHolder *second = &s_->holders[1];
  FieldChunkPropHolder_CallAnmCmd(s_, second, 0, FIELD_PROP_CMD_LOOP);
  EXPECT_EQ(s_->instances[0].states[0], FIELD_PROP_ANM_LOOP);
  EXPECT_EQ(handle->instance.states[0], FIELD_PROP_ANM_STOPPED);
  // The handle's hidden prop still takes commands through its kept index.
  FieldChunkPropHolder_CallAnmCmd(s_, handle->holder, 0, FIELD_PROP_CMD_STOP);
  EXPECT_EQ(s_->instances[0].states[0], FIELD_PROP_ANM_STOPPED);
  FieldPropHandle_CallAnmCmd(handle, 0, FIELD_PROP_CMD_PLAY);
  EXPECT_FALSE(FieldPropHandle_IsAnmFinished(handle));
  for (int i = 0; i < 40; i++) FieldPropSystem_Update(s_);
  EXPECT_TRUE(FieldPropHandle_IsAnmFinished(handle));
  EXPECT_EQ(s_->instances[0].states[0], FIELD_PROP_ANM_STOPPED);
  FieldPropHandle_Free(handle);
}

// The dynamic controller: once forward ends paused at the end, backward ends
// paused at frame 0; animating a placed prop moves the shared instance.
TEST_F(PropTest, DynamicCommandsPlayOnceBothWays) {
  Load(Bundle(Kit()));
  FieldPropResInstance *in = &s_->instances[0];
  FieldPropResInstance_CallAnmCmd(in, 0, FIELD_PROP_CMD_PLAY);
  EXPECT_EQ(in->states[0], FIELD_PROP_ANM_ONCE);
  EXPECT_EQ(in->states[1], FIELD_PROP_ANM_STOPPED);
  for (int i = 0; i < 40; i++) FieldPropSystem_Update(s_);
  EXPECT_EQ(in->states[0], FIELD_PROP_ANM_PAUSED);
  FX_fx32 f = -1;
  QJL_G3DActorGetAnmFrame(in->actor, 0, &f);
  EXPECT_EQ(f, 29 * kUnit);

  FieldPropResInstance_CallAnmCmd(in, 1, FIELD_PROP_CMD_PLAY_BACKWARD);
  EXPECT_EQ(in->states[0], FIELD_PROP_ANM_STOPPED);
  EXPECT_EQ(in->states[1], FIELD_PROP_ANM_BACKWARD);
  for (int i = 0; i < 40; i++) FieldPropSystem_Update(s_);
  EXPECT_EQ(in->states[1], FIELD_PROP_ANM_PAUSED);
  QJL_G3DActorGetAnmFrame(in->actor, 1, &f);
  EXPECT_EQ(f, 0);

  FieldPropResInstance_CallAnmCmd(in, 9, FIELD_PROP_CMD_LOOP);  // a set past 3 is set 0
  EXPECT_EQ(in->states[0], FIELD_PROP_ANM_LOOP);
  FieldPropResInstance_CallAnmCmd(in, 0, FIELD_PROP_CMD_PAUSE);
  EXPECT_EQ(in->states[0], FIELD_PROP_ANM_PAUSED);
  FieldPropResInstance_CallAnmCmd(in, 0, FIELD_PROP_CMD_STOP);
  EXPECT_EQ(in->states[0], FIELD_PROP_ANM_STOPPED);

  // The ambient door loops from the start.
  EXPECT_EQ(s_->instances[2].states[0], FIELD_PROP_ANM_LOOP);
}

// The clock kind plays its day part's animation and changes it, rewound,
// when the day part changes.
TEST_F(PropTest, ClockPropsFollowTheDayPart) {
  sRTCCache.time.hour = 0;
  Load(Bundle(Kit()));
  FieldPropResInstance *in = &s_->instances[3];
  const u32 first = FIELD_PROP_ANM_IDX_FOR_DAY_PART[GetDayPeriod(0, 0)];
  u32 hour = 0;
  while (hour < 24 && FIELD_PROP_ANM_IDX_FOR_DAY_PART[GetDayPeriod(0, hour)] == first) hour++;
  ASSERT_LT(hour, 24u);
  const u32 next = FIELD_PROP_ANM_IDX_FOR_DAY_PART[GetDayPeriod(0, hour)];
  for (u32 k = 0; k < 4; k++) EXPECT_EQ(in->states[k], k == first ? FIELD_PROP_ANM_LOOP : FIELD_PROP_ANM_STOPPED) << k;
  FieldPropSystem_Update(s_);
  FX_fx32 f = 0;
  QJL_G3DActorGetAnmFrame(in->actor, (u16)first, &f);
  EXPECT_EQ(f, kUnit);
  sRTCCache.time.hour = (u8)hour;
  FieldPropSystem_Update(s_);
  for (u32 k = 0; k < 4; k++) EXPECT_EQ(in->states[k], k == next ? FIELD_PROP_ANM_LOOP : FIELD_PROP_ANM_STOPPED) << k;
  QJL_G3DActorGetAnmFrame(in->actor, (u16)next, &f);
  EXPECT_EQ(f, 0);
  FieldPropSystem_Update(s_);
  QJL_G3DActorGetAnmFrame(in->actor, (u16)next, &f);
  EXPECT_EQ(f, kUnit);
  sRTCCache.time.hour = 0;
}

// Damaged bundles: records and blocks past the file read as none (a model
// without its record draws as a static prop), and a
// count the offset tables can't hold gives no props.
TEST_F(PropTest, DamagedBundlesLoadWhatTheyHold) {
  std::vector<Res> res = Kit();
  res[1].model = false;
  Bytes b = Bundle(res);
  Set32(b, 4 + 4 * 3, 0x7FFFFFF0);  // record 3 past the file
  testing::internal::CaptureStderr();
  Load(b);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("resource 1 has no model"), std::string::npos);
  EXPECT_NE(err.find("resource 3 has no record"), std::string::npos);
  EXPECT_EQ(s_->bank.entries[1].actor, nullptr);
  EXPECT_NE(s_->bank.entries[3].actor, nullptr);  // drawn, without animation
  EXPECT_EQ(FieldPropSystem_GetResInfo(s_, 3), nullptr);
  EXPECT_NE(s_->bank.entries[2].actor, nullptr);
  FieldPropSystem_Update(s_);  // instances without a model are skipped
  FieldPropSystem_Free(s_);
  FieldChunk_Free(chunk_);
  s_ = nullptr;
  chunk_ = nullptr;

  Bytes cut = {0, 0, 40, 0, 1, 2, 3};  // twenty resources claimed in 7 bytes
  testing::internal::CaptureStderr();
  Load(cut, 5);  // past the archive's one member: member 0
  EXPECT_NE(testing::internal::GetCapturedStderr().find("do not fit"), std::string::npos);
  EXPECT_EQ(s_->resCount, 0u);
  EXPECT_EQ(FieldPropSystem_ConvResIDToIndex(s_, 21), 0u);
}

} // namespace
