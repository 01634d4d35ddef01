// The door and stair entrance effects on the kit's walk zone: the step
// lists each is made with, the stair sound, the music switch, the wait a
// zero-frame camera adds, and what is left when they end.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit_field_fixture.h"
#include "m2_test.h"
#include "romfix/romfix.h"

#include "m2/entrance_camera.h"
#include "m2/entrance_effect.h"
#include "m2/event_mapchange.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/field_prop.h"
#include "host/asset.h"
#include "m2/fade.h"
#include "m2/fieldmap.h"
#include "m2/main.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace entrance_effect_test {

// The cases build entrance effects on an open kit zone and look at them in two ways. Some only
// read the step list and settings from a new event's work, then destroy its camera and free it by
// hand. Others give the event to Play, which runs it together with the field until the system has
// no event left, and such an event is not freed by the case. CreateA makes the arrival and CreateB
// the departure, both from the shared warp_, so the facing and the kind have to be set before the
// call. EntranceDoor adds a door to the same set-up.
class EntranceEffect : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    player_ = Field_GetPlayer(field_);
    ASSERT_NE(player_, nullptr);
    warp_.system = &sys_;
    warp_.gameData = GSYS_GetGameData(&sys_);
    warp_.field = field_;
    warp_.dest.zone = 0;
  }
  void Face(u32 dir) { SetActorFaceDir(FieldPlayer_GetActor(player_), dir); }
  static EntranceEffectWork *Work(GameEvent *e) { return (EntranceEffectWork *)GameEvent_GetData(e); }
  // Only the first stepCount entries belong to the list.
  static std::vector<u8> Steps(GameEvent *e) {
    const EntranceEffectWork *w = Work(e);
    return std::vector<u8>(w->steps, w->steps + w->stepCount);
  }
  // Entrance camera records from kind 7 on, one a member.
  static void WriteCameraRecords(std::vector<EntranceCameraRecord> records) {
    std::vector<romfix::Bytes> members;
    for (const EntranceCameraRecord &r : records) {
      romfix::Bytes b(sizeof(r));
      std::memcpy(b.data(), &r, sizeof(r));
      members.push_back(b);
    }
    // Written where the game's own path list looks for the archive, so effects made afterwards
    // read these records. A second call replaces the first one's.
    const char *path = VARC_PATH_LIST[ENTRANCE_CAMERA_ARC];
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
  }
  // Runs the event with the field, its fades and V-blank each frame, noting
  // the effect's step code at the end of each frame it is alive; false
  // when it has not ended.
  bool Play(GameEvent *effect, std::vector<int> *codes = nullptr, int frames = 600) {
    GSYS_SetNowEvent(&sys_, effect);
    for (int n = 0; n < frames; n++) {
      // Asked before the update, so an event that ended in the frame before returns here without
      // another frame being run.
      if (!GSYS_GetNowEvent(&sys_)) return true;
      GSYS_UpdateEvents_game(&sys_);
      bool alive = false;
      // The effect may have called another event, which is then the current one with the effect
      // further down its return chain. Only pointers are compared, because once the effect has
      // ended its memory may be gone and its seq must not be read.
      for (GameEvent *e = GSYS_GetNowEvent(&sys_); e; e = e->returnEvent) alive |= e == effect;
      if (alive && codes) codes->push_back(effect->seq);
      Field_CallRoutines(&sys_, field_);
      QJL_WipeMain();
      QJL_FadeUpdate();
      QJL_VBlankUpdate();
    }
    // The loop asks before each update, so an effect that ends in the very last frame is caught
    // here.
    return !GSYS_GetNowEvent(&sys_);
  }
  // The calls a wait takes: the effect put on the code, called until it
  // moves on.
  int WaitCalls(GameEvent *effect, GameEventFunc callback, int code) {
    GSYS_SetNowEvent(&sys_, effect);
    // Set directly, so the wait is entered without running the steps that lead to it.
    effect->seq = code;
    int calls = 0;
    // The call that changes the code is counted too. The limit keeps a wait that never ends from
    // hanging the test.
    while (effect->seq == code && calls < 100) {
      callback(effect, &effect->seq, GameEvent_GetData(effect));
      calls++;
    }
    // The effect is taken off the system again and stays the caller's to free.
    GSYS_SetNowEvent(&sys_, nullptr);
    return calls;
  }
  FieldPlayer *player_ = nullptr;
  WarpSequenceParam warp_{};
};

TEST_F(EntranceEffect, WithoutADoorTheListFollowsTheFacingAndTheCameraKind) {
  // For kind 3 the facing decides whether 5 or 6 comes first: sideways it is 5, up or down it is
  // 6. The last row faces up as well, but its kind puts 5 first again.
  struct Case {
    u32 facing, arrivalKind;
    std::vector<u8> steps;
  } cases[] = {
      {DIR_LEFT, 3, {0, 1, 2, 5, 6, 9}},
      {DIR_RIGHT, 3, {0, 1, 2, 5, 6, 9}},
      {DIR_UP, 3, {0, 1, 2, 6, 5, 9}},
      {DIR_DOWN, 3, {0, 1, 2, 6, 5, 9}},
      {DIR_UP, 7, {0, 1, 2, 5, 6, 9}},  // a camera-transition kind
  };
  for (const Case &c : cases) {
    Face(c.facing);
    warp_.arrivalType = c.arrivalKind;
    GameEvent *in = EntranceEffect_CreateA(&warp_);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(Work(in)->door, nullptr);
    EXPECT_EQ(Steps(in), c.steps) << c.facing << " " << c.arrivalKind;
    EXPECT_EQ(Work(in)->config.transitionType, (s32)c.arrivalKind);
    EXPECT_EQ(Work(in)->config.phase, (s32)ENTRANCE_ARRIVAL);
    // The event never ran, so nothing else has ended its camera. The pointer lives in the event's
    // work and has to be used before the event is freed.
    EntranceCamera_Destroy(Work(in)->camera);
    GameEvent_Free(in);
  }
  warp_.departureType = 7;
  GameEvent *out = EntranceEffect_CreateB(&warp_);
  EXPECT_EQ(Steps(out), (std::vector<u8>{0, 1, 2, 5, 6, 7, 8}));
  EXPECT_EQ(Work(out)->cameraTransition, 1u);
  EXPECT_EQ(Work(out)->config.phase, (s32)ENTRANCE_DEPARTURE);
  EntranceCamera_Destroy(Work(out)->camera);
  GameEvent_Free(out);
}

TEST_F(EntranceEffect, TheFrontIsOneTileAheadAtTheGroundsHeight) {
  VEC_Vec here;
  FieldPlayer_GetWPos(player_, &here);
  // Up is towards smaller z and left towards smaller x. Turning does not move the player, so the
  // position taken once above serves all four rows.
  const struct {
    u32 dir;
    s32 dx, dz;
  } cases[] = {{DIR_UP, 0, -1}, {DIR_DOWN, 0, 1}, {DIR_LEFT, -1, 0}, {DIR_RIGHT, 1, 0}};
  for (const auto &c : cases) {
    Face(c.dir);
    VEC_Vec front, entry;
    EntranceEffect_GetFrontPosition(field_, &front);
    EntranceEffect_GetEntryPos(field_, &entry);
    EXPECT_EQ(front.x, here.x + c.dx * kTile) << c.dir;
    EXPECT_EQ(front.z, here.z + c.dz * kTile) << c.dir;
    EXPECT_EQ(front.y, here.y) << "the kit's ground is flat";
    // Only x and z are compared for the entry position, not its height.
    EXPECT_EQ(entry.x, front.x);
    EXPECT_EQ(entry.z, front.z);
  }
}

TEST_F(EntranceEffect, TheStairSoundPlaysOnlyWithoutADoorAndWithoutTheExitsOwnSound) {
  for (u32 exit : {0u, 1u, 2u}) {
    Face(DIR_DOWN);
    warp_.departureType = 3;
    warp_.exitEffect = exit;
    // The run before left this at 1, and without the reset the check after Play would pass even if
    // no music had been set.
    warp_.musicChanged = 0;
    m2test::gSounds.clear();
    std::vector<int> codes;
    ASSERT_TRUE(Play(EntranceEffect_CreateB(&warp_), &codes)) << exit;
    const bool stair = std::find(m2test::gSounds.begin(), m2test::gSounds.end(), ENTRANCE_EFFECT_STAIR_SE) !=
                       m2test::gSounds.end();
    EXPECT_EQ(stair, exit != 2) << exit;
    EXPECT_EQ(warp_.musicChanged, 1u) << "the destination's music was set";
    // The codes in the list's order: configure, camera, wait for tasks,
    // walk in, music, transition, end.
    std::vector<int> order;
    // Repeats are folded, since a step can last many frames: 1, 1, 2, 5, 5 becomes 1, 2, 5.
    for (int c : codes)
      if (order.empty() || order.back() != c) order.push_back(c);
    // The departure lists begin with 0, but Play notes the code after the update, when that step
    // is already over.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 6, 7, 8})) << exit;
    EXPECT_EQ(warp_.walkTask, nullptr) << "the walk ended";
  }
}

TEST_F(EntranceEffect, AZeroFrameCameraMakesBothEffectsWaitSeventeenFrames) {
  // The only record, so it is member 0 and belongs to kind 7.
  EntranceCameraRecord r{};
  r.frames = 0;
  r.onDeparture = r.onArrival = 1;
  r.zoom = 100;
  WriteCameraRecords({r});
  Face(DIR_DOWN);
  // Departure: the wait (code 9) comes after the task check.
  warp_.departureType = 7;
  std::vector<int> codes;
  ASSERT_TRUE(Play(EntranceEffect_CreateB(&warp_), &codes));
  EXPECT_NE(std::find(codes.begin(), codes.end(), 9), codes.end());
  // The effect played above is finished, so the wait is counted on a new one, which never runs to
  // its end and is freed by hand.
  GameEvent *out = EntranceEffect_CreateB(&warp_);
  EXPECT_EQ(WaitCalls(out, EntranceEffect_DepartureCallback, 9), 17);
  EntranceCamera_Destroy(Work(out)->camera);
  GameEvent_Free(out);
  // Arrival: the wait (code 11) comes after the step out.
  warp_.arrivalType = 7;
  // The departure's codes must not be taken for the arrival's.
  codes.clear();
  ASSERT_TRUE(Play(EntranceEffect_CreateA(&warp_), &codes));
  EXPECT_NE(std::find(codes.begin(), codes.end(), 11), codes.end());
  EXPECT_FALSE(IsActorHidden(FieldPlayer_GetActor(player_))) << "the player is shown again";
  GameEvent *in = EntranceEffect_CreateA(&warp_);
  EXPECT_EQ(WaitCalls(in, EntranceEffect_ArrivalCallback, 11), 17);
  EntranceCamera_Destroy(Work(in)->camera);
  GameEvent_Free(in);
  // A camera with frames waits no extra frame.
  r.frames = 4;
  WriteCameraRecords({r});
  codes.clear();
  ASSERT_TRUE(Play(EntranceEffect_CreateA(&warp_), &codes));
  EXPECT_EQ(std::find(codes.begin(), codes.end(), 11), codes.end());
}

TEST_F(EntranceEffect, TheArrivalHidesThePlayerThenStepsHimOut) {
  Face(DIR_DOWN);
  VEC_Vec before;
  FieldPlayer_GetWPos(player_, &before);
  warp_.arrivalType = 3;
  GameEvent *in = EntranceEffect_CreateA(&warp_);
  GSYS_SetNowEvent(&sys_, in);
  GSYS_UpdateEvents_game(&sys_);
  EXPECT_TRUE(IsActorHidden(FieldPlayer_GetActor(player_))) << "hidden in the first frame";
  // One update was run by hand to see the player hidden. Play then puts the same event back, and
  // it goes on from there because its step is kept in the event.
  GSYS_SetNowEvent(&sys_, nullptr);
  ASSERT_TRUE(Play(in));
  VEC_Vec after;
  FieldPlayer_GetWPos(player_, &after);
  EXPECT_EQ(after.z, before.z + kTile) << "one tile out, facing down";
  EXPECT_FALSE(IsActorHidden(FieldPlayer_GetActor(player_)));
}

// The kit's prop 5 (raw type 3) read as a door, and the player placed
// relative to it.
class EntranceDoor : public EntranceEffect {
 protected:
  void SetUp() override {
    EntranceEffect::SetUp();
    u32 size = 0;
    // The table is changed in place, after a check that entry 3 lies inside it, and before the
    // search below, which asks for props by the converted kind.
    u8 *conv = (u8 *)PORT_AssetTestFind("KXCO", "field_prop_FIELD_PROP_TYPE_CONV", &size);
    ASSERT_GT(size, 3u);
    conv[3] = ENTRANCE_EFFECT_DOOR_KIND;
    props_ = FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(field_));
    ASSERT_NE(props_, nullptr);
    // Bounds this wide take in the whole map, so the door is found wherever the kit has it.
    const FieldPropSearchArea all = {-0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF};
    u32 n = 0;
    FieldChunkPropHolder **found = FieldPropSystem_FindPropsInArea(props_, &all, ENTRANCE_EFFECT_DOOR_KIND, &n);
    ASSERT_GE(n, 1u);
    FieldChunkPropHolder_GetPosAbs(found[0], &door_);
    // The search returns a list the caller frees; the position was copied out first.
    QJL_HeapFree(found);
  }
  // Puts the player dz tiles below the door, so 0 is in the doorway and 1 facing up has the door
  // straight ahead. The player and its actor are both set, so that they agree on the place.
  void Place(s32 dz, u32 dir) {
    VEC_Vec at = door_;
    at.z += dz * kTile;
    FieldPlayer_SetWPos(player_, &at);
    SetActorWPosAll(FieldPlayer_GetActor(player_), &at, dir);
  }
  // Counts the handle ids in use, which must be back to 0 once an effect has closed its door.
  u32 Handles() const {
    u32 n = 0;
    for (u32 id = 0; id < FIELD_PROP_HANDLES; id++) n += FieldPropSystem_FindHandleByID(props_, FIELD_PROP_HANDLE_ID_BASE + id) != nullptr;
    return n;
  }
  FieldPropSystem *props_ = nullptr;
  VEC_Vec door_{};
};

TEST_F(EntranceDoor, TheDoorsListsAndTheCameraBeforeTheDoorFacingUpOrDown) {
  struct Case {
    u32 facing;
    std::vector<u8> steps;
  } cases[] = {
      {DIR_LEFT, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {DIR_DOWN, {0, 1, 2, 6, 3, 4, 5, 7, 8, 9}},
  };
  for (const Case &c : cases) {
    Place(0, c.facing);
    warp_.arrivalType = 3;
    GameEvent *in = EntranceEffect_CreateA(&warp_);
    ASSERT_NE(Work(in)->door, nullptr) << "the door the player stands in";
    EXPECT_EQ(Steps(in), c.steps) << c.facing;
    std::vector<int> codes;
    ASSERT_TRUE(Play(in, &codes)) << c.facing;
    // Each code of the list is reached, in the list's order.
    auto at = [&](int code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
    // A code that was not seen gets the position codes.size() and fails as the left side of its
    // pair. Facing left, the pairs run 2 before 3, 3 before 4 and on to 8 before 9.
    for (size_t i = 2; i + 1 < c.steps.size(); i++) EXPECT_LT(at(c.steps[i]), at(c.steps[i + 1])) << c.facing;
    EXPECT_EQ(Handles(), 0u) << "the door's handle is freed";
  }
  // The departure opens the door one tile ahead and plays no stair sound.
  Place(1, DIR_UP);
  warp_.departureType = 3;
  // The stair sound is heard with this value when there is no door, so its absence below comes
  // from the door.
  warp_.exitEffect = 0;
  GameEvent *out = EntranceEffect_CreateB(&warp_);
  ASSERT_NE(Work(out)->door, nullptr) << "the door ahead";
  EXPECT_EQ(Steps(out), (std::vector<u8>{0, 3, 1, 2, 5, 6, 7, 8}));
  m2test::gSounds.clear();
  ASSERT_TRUE(Play(out));
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), ENTRANCE_EFFECT_STAIR_SE), 0);
  EXPECT_EQ(Handles(), 0u);
}

} // namespace entrance_effect_test
