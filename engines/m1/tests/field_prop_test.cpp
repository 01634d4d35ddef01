// The map's props over the kit's inside bundle: bundles by area, ids to
// resources, placements with their doors, hidden and re-skinned props,
// the four animation controllers, handles and search; then a continued
// game whose field places block 0's building and lets a lifted door play.
#include <cstring>
#include <vector>

#include "creature_test.h"
#include "m1_field_run.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"
#include "m1/area_data.h"
#include "m1/field_chunk.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_prop.h"
#include "m1/fieldmap.h"
#include "m1/g3d_sys.h"
#include "m1/play_time.h"
#include "m1/rtc_cache.h"
#include "m1/zone_data.h"

using namespace QZ_NS;

namespace m1_field_prop_test {

// The tests here load a prop system for an area, place props from records into a field chunk, and
// check what lands in the system's holders and resource instances. A placed prop is a holder tied
// to one chunk slot, and that slot names a resource by index. Animation runs on the resource's
// shared instance, or on a handle's own instance once a prop is lifted. The fixture expects the
// system to be loaded before anything is placed, and after each test it compares the heap count
// with the one taken at the start. The last test runs the same calls inside a running field.
constexpr FX_fx32 kUnit = 4096;

class FieldProps : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
    // Counted after the base set-up and the G3D system, so their memory is part of the baseline.
    // TearDown must therefore compare before it frees either of them.
    allocations_ = QJL_HeapGetAllocationCount(0);
  }
  void TearDown() override {
    if (chunk_) FieldChunk_Free(chunk_);
    if (props_) FieldPropSystem_Free(props_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), allocations_) << "everything made is freed";
    QJL_G3DSysFree();
    CreatureTest::TearDown();
  }
  // Zone A's props (inside, bundle 0) at the given hour.
  FieldPropSystem *Load(u8 hour = 12) {
    // Set before the system is made, because clock props pick their animation slot from the hour
    // as soon as they are loaded.
    sRTCCache.time.hour = hour;
    // Overwrites the pointer, so a test that loads twice has to free the first system itself or
    // the allocation check fails.
    props_ = FieldPropSystem_Create(0, nullptr, 0);
    AreaData *area = AreaData_Create(0, ZoneData_GetAreaID(m1kit::kZoneA), 0);
    FieldPropSystem_LoadArea(props_, m1kit::kZoneA, area, nullptr);
    AreaData_Free(area);
    return props_;
  }
  // A chunk centred at (256, 0, 256) with `slots` prop slots, its props
  // placed from `placements`; answers the slots used.
  u32 Place(const std::vector<romfix::Bytes> &placements, u16 slots = FIELD_CHUNK_PROP_SLOTS) {
    // Needs a loaded system. It also replaces `chunk_`, so a second call in one test must free the
    // earlier chunk first.
    const FieldChunkParams p = {0x1000, 0, FIELD_CHUNK_VTABLES, nullptr, 0, slots};
    chunk_ = FieldChunk_Create(&p, 0);
    const VEC_Vec at = {256 * kUnit, 0, 256 * kUnit};
    FieldChunk_SetWorldPos(chunk_, &at);
    romfix::Bytes all;
    // The records go end to end into one buffer, and the count passed with it is in records, not
    // bytes.
    for (const auto &b : placements) all.insert(all.end(), b.begin(), b.end());
    return FieldPropSystem_InstantiateProps(props_, chunk_, all.data(), (u32)placements.size());
  }
  u32 Index(u16 id) { return FieldPropSystem_ConvResIDToIndex(props_, id); }
  u32 HoldersInUse() {
    u32 n = 0;
    for (const FieldChunkPropHolder &h : props_->holders) n += h.chunk != nullptr;
    return n;
  }
  FieldPropSystem *props_ = nullptr;
  FieldChunk *chunk_ = nullptr;
  u16 allocations_ = 0;
};

TEST_F(FieldProps, AreasShareBundlesBySeasonAndHighAreasCountFrom210) {
  // From area 2 to 209 the expected values fit (area - 2) / 4 rounded down: 5 gives 0, 6 gives 1,
  // and 209 gives 207 / 4 = 51. Areas 0 and 1 also use bundle 0. From 210 the bundle is area -
  // 210, so 215 gives 5.
  const struct {
    u32 area, bundle;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {5, 0}, {6, 1}, {9, 1}, {209, 51}, {210, 0}, {215, 5}};
  for (const auto &c : cases) EXPECT_EQ(FieldPropSystem_GetBundleIndexForArea(c.area), c.bundle) << c.area;
}

TEST_F(FieldProps, IdsNameTheirResourcesAndUnknownOnesTheAreasDefault) {
  Load();
  ASSERT_EQ(props_->resCount, 5u);
  EXPECT_EQ(Index(20), 0u) << "the inside default";
  EXPECT_EQ(Index(m1kit::kPropBuilding), 1u);
  EXPECT_EQ(Index(m1kit::kPropDoor), 2u);
  EXPECT_EQ(Index(m1kit::kPropClock), 4u);
  EXPECT_EQ(Index(21), 0u) << "the outside default is unknown inside";
  EXPECT_EQ(Index(400), Index(0)) << "an id past the table reads as id 0";
  EXPECT_EQ(Index(0xFFFF), 0u);
  // An ASSERT, so that the loop below can't read past a shorter bank.
  ASSERT_EQ(props_->bank.count, 5u);
  for (u32 i = 0; i < 5; i++) EXPECT_NE(props_->bank.entries[i].actor, nullptr) << i;
  EXPECT_EQ(FieldPropResInfo_GetTypeConv(FieldPropSystem_FindResInfo(props_, m1kit::kPropDoor)), m1kit::kPropTypeDoor);
}

TEST_F(FieldProps, APropWithADoorTakesTwoSlotsTheDoorOffsetUnturned) {
  Load();
  const s32 x = 10 * kUnit, y = 2 * kUnit, z = 30 * kUnit;
  // Two records give three slots: the building takes 0, its door 1 and the sign 2.
  ASSERT_EQ(Place({romfix::PropPlacement(x, y, z, 0x4000, m1kit::kPropBuilding),
                   romfix::PropPlacement(0, 0, 0, 0, m1kit::kPropSign)}),
            3u);
  const FieldChunkPropInstance *building = FieldChunk_GetPropInstance(chunk_, 0);
  const FieldChunkPropInstance *door = FieldChunk_GetPropInstance(chunk_, 1);
  const FieldChunkPropInstance *sign = FieldChunk_GetPropInstance(chunk_, 2);
  ASSERT_TRUE(building && door && sign);
  EXPECT_EQ(building->resIndex, (s32)Index(m1kit::kPropBuilding));
  EXPECT_EQ(building->pos.z, -z) << "placed at -z";
  EXPECT_EQ(building->rotY, 0x4000);
  EXPECT_EQ(door->resIndex, (s32)Index(m1kit::kPropDoor));
  EXPECT_EQ(door->pos.x, x);
  EXPECT_EQ(door->pos.y, y);
  // With z = 30 the door lands at 16 - 30 = -14, while the building is at -30. The 16 units stay
  // on the z axis although the building is turned by 0x4000; a turned offset would have shifted
  // the door's x.
  EXPECT_EQ(door->pos.z, 16 * kUnit - z) << "the door's z less the placement's";
  EXPECT_EQ(door->rotY, 0x4000);
  EXPECT_EQ(sign->resIndex, (s32)Index(m1kit::kPropSign));
  EXPECT_EQ(HoldersInUse(), 3u);
  VEC_Vec abs;
  // Absolute means the chunk's centre plus the local position: x is 256 + 10 = 266 and z is 256 -
  // 14 = 242.
  FieldChunkPropHolder_GetPosAbs(&props_->holders[1], &abs);
  EXPECT_EQ(abs.x, 256 * kUnit + x);
  EXPECT_EQ(abs.z, 256 * kUnit + 16 * kUnit - z);
}

TEST_F(FieldProps, HiddenPropsKeepTheirResourceAndReleasingTheChunkFreesEveryHolder) {
  Load();
  Place({romfix::PropPlacement(0, 0, 0, 0, m1kit::kPropSign), romfix::PropPlacement(0, 0, 0, 0, m1kit::kPropClock)});
  FieldChunkPropHolder *sign = &props_->holders[0];
  // Hiding moves the resource index into `savedIndex` and leaves -1 in the chunk's slot, so the
  // holder can still answer which prop it is.
  FieldChunkPropHolder_SetVisible(sign, FALSE);
  EXPECT_EQ(sign->instance->resIndex, -1) << "a chunk draws no prop of index -1";
  EXPECT_EQ(FieldChunkPropHolder_GetResIndex(sign), Index(m1kit::kPropSign)) << "its saved index";
  // Writes the building's index to the slot but leaves the saved one alone. That is why showing
  // the prop afterwards brings back the sign and not the building.
  FieldChunkPropHolder_ChangeResID(props_, sign, m1kit::kPropBuilding);
  EXPECT_EQ(sign->instance->resIndex, (s32)Index(m1kit::kPropBuilding)) << "drawn again, as the building";
  FieldChunkPropHolder_SetVisible(sign, TRUE);
  EXPECT_EQ(sign->instance->resIndex, (s32)Index(m1kit::kPropSign)) << "showing puts the saved resource back";
  // All ones means nothing is saved, the state of a holder that isn't hidden.
  EXPECT_EQ(sign->savedIndex, 0xFFFFFFFFu);
  // The clock is hidden before the unlink, so the release is checked on a hidden holder as well as
  // a visible one.
  FieldChunkPropHolder_SetVisible(&props_->holders[1], FALSE);
  FieldPropSystem_UnlinkChunk(props_, chunk_);
  EXPECT_EQ(HoldersInUse(), 0u);
  EXPECT_EQ(FieldChunk_GetPropInstance(chunk_, 0), nullptr);
  EXPECT_EQ(FieldChunk_GetPropInstance(chunk_, 1), nullptr);
}

TEST_F(FieldProps, PropsPastTheHoldersAreDroppedAndSearchesStopAt32) {
  Load();
  // All 300 stand on the chunk's centre, so the search below is limited by its cap and not by its
  // bounds.
  std::vector<romfix::Bytes> many(300, romfix::PropPlacement(0, 0, 0, 0, m1kit::kPropSign));
  many[5] = romfix::PropPlacement(0, 0, 0, 0, m1kit::kPropClock);
  // The answer counts all 300 records, even those that found no free holder and left their slot
  // empty.
  EXPECT_EQ(Place(many, 300), 300u);
  EXPECT_EQ(HoldersInUse(), (u32)FIELD_PROP_HOLDERS);
  EXPECT_EQ(FieldChunk_GetPropInstance(chunk_, 288), nullptr) << "not placed";
  const VEC_Vec centre = {256 * kUnit, 0, 256 * kUnit};
  FieldPropSearchArea area;
  FieldPropSearchArea_Set(&area, &centre);
  u32 n = 0;
  FieldChunkPropHolder **found = FieldPropSystem_FindPropsInArea(props_, &area, 0, &n);
  EXPECT_EQ(n, (u32)FIELD_PROP_SEARCH_MAX);
  EXPECT_EQ(found[0], &props_->holders[0]) << "holder order";
  // The result array belongs to the caller. Left unfreed, it would fail the allocation check in
  // TearDown.
  QJL_HeapFree(found);
  found = FieldPropSystem_FindPropsInArea(props_, &area, m1kit::kPropTypeSign, &n);
  EXPECT_EQ(n, (u32)FIELD_PROP_SEARCH_MAX) << "the clock's type is the sign's";
  QJL_HeapFree(found);
  EXPECT_EQ(FieldPropSystem_FindProp(props_, m1kit::kPropTypeDoor, &area), nullptr);
}

TEST_F(FieldProps, SearchBoundsAreInclusive32AcrossAnd48Deep) {
  Load();
  const s32 cases[][2] = {{32, 48}, {-32, -48}, {33, 0}, {0, 49}};
  std::vector<romfix::Bytes> placements;
  // A placement is stored at -z, so z is negated here to make each case a plain world offset: 48
  // goes in as -48 and ends at 256 + 48 = 304. The first two cases sit exactly on the bounds; the
  // last two are one unit outside, on x and on z.
  for (const auto &c : cases) placements.push_back(romfix::PropPlacement(c[0] * kUnit, 0, -c[1] * kUnit, 0, 20));
  Place(placements);
  const VEC_Vec at = {256 * kUnit, 0, 256 * kUnit};
  FieldPropSearchArea area;
  FieldPropSearchArea_Set(&area, &at);
  u32 n = 0;
  FieldChunkPropHolder **found = FieldPropSystem_FindPropsInArea(props_, &area, 0, &n);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(found[0], &props_->holders[0]);
  EXPECT_EQ(found[1], &props_->holders[1]);
  QJL_HeapFree(found);
}

TEST_F(FieldProps, DoorsPlayOnceBackwardLoopPauseAndStopOnCommand) {
  Load();
  // Instances are kept per resource and not per placed prop, so no chunk is needed to play one,
  // and a command here acts on the door resource as a whole.
  FieldPropResInstance *door = &props_->instances[Index(m1kit::kPropDoor)];
  const auto frame = [door](u32 slot) {
    // Starts at -1, which no real frame has, so a read that fills in nothing can't pass for frame
    // 0.
    FX_fx32 f = -1;
    FieldPropResInstance_GetAnmFrame(door, slot, &f);
    return f;
  };
  EXPECT_EQ(door->anmStates[0], FIELD_PROP_ANM_STOPPED) << "a dynamic prop starts still";
  FieldPropResInstance_CallAnmCmd(door, 5, FIELD_PROP_CMD_PAUSE);
  EXPECT_EQ(door->anmStates[0], FIELD_PROP_ANM_STOPPED) << "pausing a stopped slot";
  FieldPropResInstance_CallAnmCmd(door, 0, FIELD_PROP_CMD_PLAY);
  EXPECT_EQ(door->anmStates[0], FIELD_PROP_ANM_FORWARD);
  for (int i = 0; i < 4; i++) FieldPropSystem_Update(props_);
  // Each update steps one whole frame, so four updates give 4 * 4096.
  EXPECT_EQ(frame(0), 4 * kUnit);
  FieldPropResInstance_CallAnmCmd(door, 0, FIELD_PROP_CMD_PLAY);
  EXPECT_EQ(frame(0), 0) << "playing again restarts";
  // The cap of 100 ends the loop, and fails the checks after it, if the animation never finishes.
  int frames = 0;
  while (door->anmStates[0] == FIELD_PROP_ANM_FORWARD && frames < 100) FieldPropSystem_Update(props_), frames++;
  EXPECT_EQ(door->anmStates[0], FIELD_PROP_ANM_HELD) << "ended, frame kept";
  EXPECT_NEAR(frames, (int)m1kit::kG3dAnimFrames, 1);
  EXPECT_TRUE(FieldPropResInstance_IsAnmIdle(door, 0));

  // Only one set plays at a time: starting set 1 takes slot 0 from held to stopped.
  FieldPropResInstance_CallAnmCmd(door, 1, FIELD_PROP_CMD_PLAY_BACKWARD);
  EXPECT_EQ(door->anmStates[0], FIELD_PROP_ANM_STOPPED) << "set 1 alone";
  EXPECT_EQ(door->anmStates[1], FIELD_PROP_ANM_BACKWARD);
  EXPECT_EQ(frame(1), (FX_fx32)m1kit::kG3dAnimFrames * kUnit) << "from its end";
  frames = 0;
  while (door->anmStates[1] == FIELD_PROP_ANM_BACKWARD && frames < 100) FieldPropSystem_Update(props_), frames++;
  EXPECT_EQ(door->anmStates[1], FIELD_PROP_ANM_HELD);
  EXPECT_EQ(frame(1), 0);

  FieldPropResInstance_CallAnmCmd(door, 7, FIELD_PROP_CMD_PLAY_LOOP);
  EXPECT_EQ(door->anmStates[0], FIELD_PROP_ANM_LOOP) << "set 7 acts on set 0";
  EXPECT_EQ(door->anmStates[1], FIELD_PROP_ANM_STOPPED);
  // Twice the animation's length, so the loop has to pass its end and start over.
  for (u32 i = 0; i < 2 * m1kit::kG3dAnimFrames; i++) FieldPropSystem_Update(props_);
  EXPECT_EQ(door->anmStates[0], FIELD_PROP_ANM_LOOP) << "a loop never ends";
  FieldPropResInstance_CallAnmCmd(door, 0, FIELD_PROP_CMD_PAUSE);
  const FX_fx32 held = frame(0);
  FieldPropSystem_Update(props_);
  EXPECT_EQ(frame(0), held);
  FieldPropResInstance_CallAnmCmd(door, 0, FIELD_PROP_CMD_STOP);
  EXPECT_EQ(door->anmStates[0], FIELD_PROP_ANM_STOPPED);
}

TEST_F(FieldProps, AmbientPropsLoopAndStaticOnesIgnoreCommands) {
  Load();
  FieldPropResInstance *sign = &props_->instances[Index(m1kit::kPropSign)];
  FieldPropResInstance *building = &props_->instances[Index(m1kit::kPropBuilding)];
  EXPECT_EQ(sign->anmStates[0], FIELD_PROP_ANM_LOOP);
  // Sent to show that it changes nothing: the sign keeps looping from its load.
  FieldPropResInstance_CallAnmCmd(sign, 0, FIELD_PROP_CMD_STOP);
  EXPECT_EQ(sign->anmStates[0], FIELD_PROP_ANM_LOOP) << "only dynamic props take commands";
  FieldPropResInstance_CallAnmCmd(building, 0, FIELD_PROP_CMD_PLAY);
  EXPECT_EQ(building->anmStates[0], FIELD_PROP_ANM_STOPPED);
  FX_fx32 f = 0;
  for (int i = 0; i < 3; i++) FieldPropSystem_Update(props_);
  FieldPropResInstance_GetAnmFrame(sign, 0, &f);
  EXPECT_EQ(f, 3 * kUnit);
}

TEST_F(FieldProps, ClockPropsPlayTheirPeriodsSlotAndSwitchFromFrame0) {
  u8 day = 0, night = 0;
  // `day` becomes the first hour after 0 with a period below 3, `night` the last with 3 or more.
  // Taking them from GetDayPeriod keeps the test free of fixed hours. Since 0 also means "not
  // found", the ASSERT below refuses a `night` of 0.
  for (u8 h = 0; h < 24; h++) {
    const u32 p = GetDayPeriod(0, h);
    if (p < 3 && !day) day = h;
    if (p >= 3) night = h;
  }
  ASSERT_NE(night, 0);
  Load(day);
  FieldPropResInstance *clock = &props_->instances[Index(m1kit::kPropClock)];
  EXPECT_EQ(clock->anmStates[0], FIELD_PROP_ANM_LOOP) << "made right after the start: the period's slot";
  EXPECT_EQ(clock->anmStates[1], FIELD_PROP_ANM_STOPPED);
  for (int i = 0; i < 3; i++) FieldPropSystem_Update(props_);
  sRTCCache.time.hour = night;
  // This update notices the new hour, stops slot 0 at its third frame and starts slot 1 at 0. Slot
  // 1 takes its first step only on the next update.
  FieldPropSystem_Update(props_);
  EXPECT_EQ(clock->anmStates[0], FIELD_PROP_ANM_STOPPED);
  EXPECT_EQ(clock->anmStates[1], FIELD_PROP_ANM_LOOP);
  FX_fx32 f = -1;
  FieldPropResInstance_GetAnmFrame(clock, 1, &f);
  EXPECT_EQ(f, 0) << "no step on the frame it switches";
  FieldPropSystem_Update(props_);
  FieldPropResInstance_GetAnmFrame(clock, 1, &f);
  EXPECT_EQ(f, kUnit);
}

TEST_F(FieldProps, HandlesLiftOnePropAndGiveItBackWhenFreed) {
  Load();
  Place({romfix::PropPlacement(0, 0, 0, 0, m1kit::kPropBuilding)});
  // Holder 0 is the building; its door follows in holder 1.
  FieldChunkPropHolder *door = &props_->holders[1];
  const VEC_Vec at = {256 * kUnit, 0, 256 * kUnit};
  // The position given is the building's. The door stands 16 units away on z and is still found by
  // its type.
  FieldPropHandle *h = FieldPropSystem_CreateHandleAtPos(props_, m1kit::kPropTypeDoor, &at);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->holder, door);
  EXPECT_EQ(door->instance->resIndex, -1) << "the placed door is hidden";
  // Ids are 0xFFF0 plus the handle's slot, so the first handle gets 0xFFF0.
  EXPECT_EQ(FieldPropSystem_GetHandleID(props_, h), 0xFFF0u);
  EXPECT_EQ(FieldPropSystem_FindHandleByID(props_, 0xFFF0), h);
  EXPECT_EQ(h->status.trans.z, 256 * kUnit + 16 * kUnit);
  EXPECT_EQ(FieldPropSystem_CreateHandleFromExisting(props_, door), nullptr) << "a hidden prop can't be lifted";

  // The handle carries its own instance, so the lifted door can open while the resource's shared
  // instance stays still. The sound id checked below is the door's base plus the set played, here
  // 1.
  FieldPropHandle_CallAnmCmd(h, 1, FIELD_PROP_CMD_PLAY);
  EXPECT_EQ(h->instance.anmStates[1], FIELD_PROP_ANM_FORWARD);
  EXPECT_EQ(props_->instances[Index(m1kit::kPropDoor)].anmStates[1], FIELD_PROP_ANM_STOPPED) << "only the handle moves";
  EXPECT_FALSE(FieldPropHandle_IsAnmFinished(h));
  u16 sound = 0;
  EXPECT_TRUE(FieldPropHandle_GetAnimSoundID(h, &sound));
  EXPECT_EQ(sound, m1kit::kPropDoorSound + 1);
  int frames = 0;
  while (!FieldPropHandle_IsAnmFinished(h) && frames < 100) FieldPropSystem_Update(props_), frames++;
  EXPECT_LT(frames, 100);
  // Freeing the handle does two things: it shows the placed door again and empties the slot, so
  // the id finds nothing.
  FieldPropHandle_Free(h);
  EXPECT_EQ(door->instance->resIndex, (s32)Index(m1kit::kPropDoor)) << "shown again";
  EXPECT_EQ(FieldPropSystem_FindHandleByID(props_, 0xFFF0), nullptr);
}

TEST_F(FieldProps, SevenHandleSlotsAndIdsOutsideThemFindNothing) {
  Load();
  QJL_G3DObjStatus status{};
  std::vector<FieldPropHandle *> made;
  for (int i = 0; i < 8; i++) made.push_back(FieldPropSystem_CreateHandleNew(props_, m1kit::kPropSign, &status));
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(FieldPropSystem_FindHandleByID(props_, 0xFFF0 | i), made[i]) << i;
  EXPECT_EQ(FieldPropSystem_GetHandleID(props_, made[7]), 0u) << "the eighth is not registered";
  // One below the first id, the first past the seven slots, the top of the range, and 0x1FFF7,
  // whose low 16 bits are 0xFFF7 and so also name no slot.
  for (u32 id : {0xFFEFu, 0xFFF7u, 0xFFFFu, 0x1FFF0u + 7})
    EXPECT_EQ(FieldPropSystem_FindHandleByID(props_, id), nullptr) << std::hex << id;
  EXPECT_EQ(FieldPropSystem_FindHandleByID(props_, 0x1FFF2), made[2]) << "the low 16 bits name it";
  // Starts at 9 to show that a failed query still writes 0.
  u16 sound = 9;
  EXPECT_FALSE(FieldPropHandle_GetAnimSoundIDCore(made[0], 0, &sound)) << "the sign's type has no sounds";
  EXPECT_EQ(sound, 0);
  EXPECT_FALSE(FieldPropHandle_IsAnimSoundFinished(made[0]));
  // A null handle counts as finished but not as idle. A wait on IsAnmIdle would never end for
  // null, so such callers must check the pointer themselves.
  EXPECT_TRUE(FieldPropHandle_IsAnmFinished(nullptr));
  EXPECT_FALSE(FieldPropHandle_IsAnmIdle(nullptr, 0));
  // Handles 1 to 6 are left for the system to free; this one would fail the allocation check.
  FieldPropHandle_Free(made[7]);  // freed by hand: the system doesn't know it
  FieldPropHandle_Free(made[0]);
  EXPECT_EQ(FieldPropSystem_FindHandleByID(props_, 0xFFF0), nullptr);
}

// Bundles that lie: the offsets past the member, a model that isn't one,
// an animation offset out of the bundle. What isn't whole is none.
TEST_F(FieldProps, ABundleIsReadOnlyInsideItsMember) {
  romfix::Bytes good = m1kit::KitPropBundle(20);
  const struct {
    const char *what;
    romfix::Bytes bundle;
    u32 resources;
    bool firstInfo;
  } cases[] = {
      {"offsets past the end", romfix::Bytes{0, 0, 40, 0, 1, 2, 3, 4}, 0, false},
      {"empty", romfix::Bytes{}, 0, false},
      {"a record past the end",
       [&] {
         romfix::Bytes b = good;
         // The offset table starts at byte 4, so this replaces resource 0's offset. The count
         // stays 5, but that resource then has no info.
         romfix::Put32(b, 4, 0x7FFFFFF0);
         return b;
       }(),
       5, false},
      {"an animation out of the bundle",
       [&] {
         romfix::Bytes b = good;
         // Table entries are four bytes, which puts entry 2 at 4 + 8 = 12. Only the low two bytes
         // are read, so this holds while the offset is below 0x10000.
         const u32 info = b[4 + 8] | b[4 + 9] << 8;  // resource 2, the door
         romfix::Put32(b, info + 20, 0xFFFFFF00);
         return b;
       }(),
       5, true},
  };
  for (const auto &c : cases) {
    // The archive is rewritten before Load, which reads it afresh for each case.
    romfix::WriteFile(romfix::ArchivePath(m1kit::kPropBundleInside), romfix::Varc({c.bundle}));
    Load();
    EXPECT_EQ(props_->resCount, c.resources) << c.what;
    if (c.resources) {
      EXPECT_EQ(FieldPropSystem_GetResInfo(props_, 0) != nullptr, c.firstInfo) << c.what;
      FieldPropResInstance *door = &props_->instances[2];
      // Playing and stepping the door makes the system use the damaged animation entry; the case
      // passes if it gets through.
      FieldPropResInstance_CallAnmCmd(door, 0, FIELD_PROP_CMD_PLAY);
      FieldPropSystem_Update(props_);
    }
    Place({romfix::PropPlacement(0, 0, 0, 0, m1kit::kPropBuilding)});
    // Each pass frees its own system and chunk, as the next one overwrites both pointers. Clearing
    // them afterwards keeps TearDown from freeing them again.
    FieldPropSystem_Free(props_);
    FieldChunk_Free(chunk_);
    props_ = nullptr;
    chunk_ = nullptr;
  }
}

// The continued game's field: block 0 of zone A places the kit's building
// with its door and the sign; the door found beside the building is lifted
// and plays through the field's own frames.
class FieldPropsRun : public m1test::FieldRunTest {};

TEST_F(FieldPropsRun, TheFieldPlacesBlock0sPropsAndALiftedDoorPlaysInItsFrames) {
  FieldPropHandle *door = nullptr;
  FieldPropSystem *props = nullptr;
  u32 placed = 0;
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        props = FieldG3DMapper_GetBMSystem(field->g3dMapper);
        // An ASSERT in a lambda leaves only the lambda, so `door` is asserted again after the run,
        // before it is used.
        ASSERT_NE(props, nullptr);
        for (const FieldChunkPropHolder &h : props->holders) placed += h.chunk != nullptr;
        // The building stands in a block's centre column; the door is one tile south of it.
        for (const FieldChunkPropHolder &h : props->holders) {
          if (!h.chunk || FieldChunkPropHolder_GetPropType(props, &h) != m1kit::kPropTypeDoor) continue;
          VEC_Vec at;
          FieldChunkPropHolder_GetPosAbs(&h, &at);
          // The door's own absolute position is passed, so the search centres on the door just
          // found.
          door = FieldPropSystem_CreateHandleAtPos(props, m1kit::kPropTypeDoor, &at);
          break;
        }
        ASSERT_NE(door, nullptr);
        FieldPropHandle_CallAnmCmd(door, 0, FIELD_PROP_CMD_PLAY);
      },
      0, [&] { return door && FieldPropHandle_IsAnmIdle(door, 0); }));
  ASSERT_NE(door, nullptr);
  EXPECT_GE(placed, 3u) << "block 0's building, its door and the sign";
  EXPECT_EQ(door->instance.anmStates[0], FIELD_PROP_ANM_HELD) << "the field's frames played it to its end";
  // The handle is still held at this point, so the placed door must still be hidden behind it.
  EXPECT_EQ(door->holder->instance->resIndex, -1);
}

}  // namespace m1_field_prop_test
