// The field's event checks in the running game: a continued save placed by
// zone A's door, talker and sign, the pads pressed over the main frames,
// and what the checks start: the talker's and the sign's scripts, the
// doors' and the wall warp's ways to zone B and back, the quicksand's
// trigger, and zone R's rail warps and slide down.
#include <algorithm>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_player.h"
#include "m1/field_rail.h"
#include "m1/field_status.h"
#include "m1/day_care.h"
#include "m1/encount.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/save_control.h"
#include "m1/player_save.h"
#include "m1/record.h"
#include "m1/vsk.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/place_name.h"
#include "m1/warp_sequence.h"
#include "m1/entrance_effect.h"
#include "m1/field_warp_effect.h"
#include "m1/field_camera.h"
#include "m1/zone_data.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}  // namespace m1_print_stream_test

namespace m1_field_event_run_test {
// The script events the game asked for: script and parent actor's id.
struct ScriptCall {
  u32 script;
  s32 actor;
  bool operator==(const ScriptCall &) const = default;
};
std::vector<ScriptCall> gScriptCalls;
// Shown each script event as it is made, while a case sets it.
std::function<void(GameEvent *)> gScriptEventMade;
}  // namespace m1_field_event_run_test

extern "C" GameEvent *__real__ZN3kmv22EventScriptCall_CreateEPNS_4GSYSEjPNS_8FldActorEt(GSYS *, u32, FldActor *, u16);
extern "C" GameEvent *__wrap__ZN3kmv22EventScriptCall_CreateEPNS_4GSYSEjPNS_8FldActorEt(GSYS *gsys, u32 script,
                                                                                         FldActor *actor, u16 heap) {
  m1_field_event_run_test::gScriptCalls.push_back({script, actor ? (s32)GetActorUID(actor) : -1});
  GameEvent *event = __real__ZN3kmv22EventScriptCall_CreateEPNS_4GSYSEjPNS_8FldActorEt(gsys, script, actor, heap);
  if (m1_field_event_run_test::gScriptEventMade) m1_field_event_run_test::gScriptEventMade(event);
  return event;
}

namespace m1_field_event_run_test {
// The directions the rail checks asked the player to slide down in.
std::vector<u32> gSlideDowns;
}  // namespace m1_field_event_run_test

extern "C" GameEvent *__real__ZN3kmv30EventRailSlipdown_CreatePlayerEPNS_4GSYSEPNS_5FieldEj(GSYS *, Field *, u32);
extern "C" GameEvent *__wrap__ZN3kmv30EventRailSlipdown_CreatePlayerEPNS_4GSYSEPNS_5FieldEj(GSYS *gsys, Field *field,
                                                                                              u32 dir) {
  m1_field_event_run_test::gSlideDowns.push_back(dir);
  return __real__ZN3kmv30EventRailSlipdown_CreatePlayerEPNS_4GSYSEPNS_5FieldEj(gsys, field, dir);
}

namespace m1_field_event_run_test {

class EventRun : public m1test::FieldRunTest {
 protected:
  void SetUp() override {
    FieldRunTest::SetUp();
    gScriptCalls.clear();
  }
  // The kit's saved game with the player on (x, z) of zone A facing `face`
  // and the talker behind the saved person.
  static std::vector<romfix::Bytes> SavedAt(u32 x, u32 z, u32 face) {
    return SavedGameAt(x, z, face, {m1kit::kZoneATalker});
  }
  // Where the player stood after each main frame: zone and tile.
  public:
  struct Place {
    u32 zone;
    s32 gx, gz;
    u32 placeName;  // the zone the place-name banner stands at
  };
  // Continues `save` for `frames` main frames, keys(n) held on frame n;
  // after(field) once each has run on the field it left (a frame may have
  // closed the one it began on).
  static void RunOnPlayer(const std::vector<romfix::Bytes> &save, const std::function<u32(int)> &keys, int frames,
                          const std::function<void(Field *)> &after) {
    RunMainFrames(
        save, [](Field *) {}, nullptr,
        [&](Field *, int) {
          GSYS *gsys = PortTest_EntryGameSystem;
          Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
          if (field && Field_GetPlayer(field)) after(field);
        },
        frames, keys);
  }
  // keys(seen) is held on the next main frame.
  static std::vector<Place> Run(const std::vector<romfix::Bytes> &save,
                                const std::function<u32(const std::vector<Place> &)> &keys, int frames) {
    std::vector<Place> seen;
    RunOnPlayer(save, [&](int) { return keys(seen); }, frames, [&](Field *field) {
      FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
      auto *name = (PlaceNameDisplay *)Field_GetPlaceName(field);
      seen.push_back({Field_GetPlayerStateZoneID(field), GetGPosX(a), GetGPosZ(a), name ? name->zone : 0xFFFFu});
    });
    return seen;
  }
};

u32 PressOnce(const std::vector<EventRun::Place> &seen) { return seen.size() == 2 ? (u32)KEY_A : 0u; }

// A on the talker starts his script with him as its actor; A on the sign
// starts its script only while the player faces it the way it is read, and
// so does A on the PC, whose script is its environment row's.
TEST_F(EventRun, APressStartsTheScriptOfWhatThePlayerFaces) {
  struct Case {
    const char *what;
    u32 x, z, face;
    std::vector<ScriptCall> want;
  };
  const s32 talker = m1kit::kZoneATalker.uniqueId;
  const Case cases[] = {
      {"the talker, west", 4, 24, 2, {{m1kit::kZoneATalker.script, talker}}},
      {"the sign, north", 4, 24, 0, {{m1kit::kZoneASignScript, -1}}},
      {"the sign from its side", 3, 23, 3, {}},
      {"nothing ahead", 4, 24, 3, {}},
      {"the PC, north", 5, 24, 0, {{m1kit::kKitEnvTileScript0, -1}}},
      {"the PC from its side", 4, 23, 3, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gScriptCalls.clear();
    Run(SavedAt(c.x, c.z, c.face), PressOnce, 12);
    EXPECT_EQ(gScriptCalls, c.want);
    RestoreMachine();
  }
}

// Two steps south reach zone A's door: the map changes to zone B with the
// player on B's door; a step off it and back takes him home to A's door.
// The way into B names it; the way out plays the warp sound unless the
// zone pair's transition is kind 2.
TEST_F(EventRun, TheDoorLeadsToZoneBAndBack) {
  std::vector<u32> &sounds = m1_print_stream_test::g_sounds;
  sounds.clear();
  // South until in B, there north until a tile off the door, then south.
  bool offTheDoor = false;
  const auto keys = [&](const std::vector<Place> &seen) {
    if (seen.empty() || seen.back().zone != m1kit::kZoneB) return (u32)PAD_KEY_DOWN;
    offTheDoor = offTheDoor || seen.back().gz == m1kit::kZoneBDoorZ - 1;
    return (u32)(offTheDoor ? PAD_KEY_DOWN : PAD_KEY_UP);
  };
  const std::vector<Place> seen = Run(SavedAt(m1kit::kZoneADoorX, m1kit::kZoneADoorZ - 2, 1), keys, 90);
  ASSERT_FALSE(seen.empty());
  std::optional<size_t> inB, backInA;
  for (size_t i = 0; i < seen.size(); i++) {
    if (!inB && seen[i].zone == m1kit::kZoneB) inB = i;
    if (inB && !backInA && seen[i].zone == m1kit::kZoneA) backInA = i;
  }
  ASSERT_TRUE(inB) << "the door's map change";
  EXPECT_EQ(seen[*inB].gx, m1kit::kZoneBDoorX);
  EXPECT_EQ(seen[*inB].gz, m1kit::kZoneBDoorZ);
  for (size_t i = 0; i < *inB; i++) EXPECT_EQ(seen[i].zone, m1kit::kZoneA) << "no change before the door, frame " << i;
  ASSERT_TRUE(backInA) << "B's door leads back";
  EXPECT_EQ(seen[*backInA].gx, m1kit::kZoneADoorX);
  EXPECT_EQ(seen[*backInA].gz, m1kit::kZoneADoorZ);
  EXPECT_TRUE(gScriptCalls.empty()) << "a door starts no script";
  // The banner is asked for once the way in has ended (the kit's way back
  // into A is its season-banner kind, which outlasts the run).
  EXPECT_EQ(seen[*backInA - 1].placeName, m1kit::kZoneB);
  // A to B's out transition is the kit's kind 2, which goes without it.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), (u32)SE_WARP), 1);
}

// The transition types' variants, the same both ways: 0 and 1 plain, 3 the
// ground, 2 and 4 an object, 5 appearing, 6 a fade with its sound, above 6
// the camera.
TEST(WarpSequence, TransitionTypesPickTheirVariants) {
  const u32 want[] = {WARP_SEQ_PLAIN,  WARP_SEQ_PLAIN,   WARP_SEQ_OBJECT, WARP_SEQ_GROUND, WARP_SEQ_OBJECT,
                      WARP_SEQ_APPEAR, WARP_SEQ_FADE_SE, WARP_SEQ_CAMERA, WARP_SEQ_CAMERA, WARP_SEQ_CAMERA};
  for (u32 type = 0; type < std::size(want); type++) EXPECT_EQ(EventWarpSequence_GetVariant(type), want[type]) << type;
  EXPECT_EQ(EventWarpSequence_GetVariant(255), (u32)WARP_SEQ_CAMERA);
}

}  // namespace m1_field_event_run_test

namespace m1_field_event_run_test {

// The chain's own counters and first check on the continued field.
class EventChain : public m1test::FieldRunTest {
 protected:
  static PartyVsk Creature(bool egg, u32 cycles, u32 ability = 0) {
    PartyVsk v;
    VoskParty_CreateVsk(&v, 1, 5, 0x00010002, 0, 0x2000);
    VoskParty_SetParam(&v, 76, egg);
    VoskParty_SetParam(&v, 9, cycles);
    if (ability) VoskParty_SetParam(&v, 10, ability);
    return v;
  }
  static u32 Cycles(VoskParty *party, s32 slot) { return VoskParty_GetParam(VoskParty_GetVsk(party, slot), 9, nullptr); }
};

// At 256 sub-steps a step a cycle is a whole 0x10000: the 256th step
// leaves the sum there, the 257th passes the cycle and starts again.
TEST_F(EventChain, AnEggCyclePassesOnTheStepPastAWholeCycle) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        GameData *gd = GSYS_GetGameData(gsys);
        auto *party = (VoskParty *)GameData_GetParty(gd);
        const PartyVsk egg = Creature(true, 3);
        ASSERT_TRUE(VoskParty_AddVsk(party, &egg));
        u8 *save = SaveControl_GetPlayerSave(GameData_GetSaveControl(gd));
        PlayerSave_SetEggCycleSubsteps(save, 0);
        for (int step = 0; step < 256; step++) GameData_UpdateEggCycles(gd, party);
        EXPECT_EQ(PlayerSave_GetEggCycleSubsteps(save), 0x10000u);
        EXPECT_EQ(Cycles(party, 0), 3u);
        GameData_UpdateEggCycles(gd, party);
        EXPECT_EQ(PlayerSave_GetEggCycleSubsteps(save), 0u);
        EXPECT_EQ(Cycles(party, 0), 2u);
        EXPECT_FALSE(isEggReadyToHatch(party));
      },
      0));
}

// A creature with either fast-hatching ability halves the wait, but an
// egg's count stops at none; the party's eggs alone never count as hatchers.
TEST_F(EventChain, AFastHatcherTakesTwoCyclesAPassButNeverBelowNone) {
  struct Case {
    const char *what;
    u32 cycles, hatcherAbility, want;
    bool ready;
  };
  const Case cases[] = {
      {"plain", 3, 0, 2, false},
      {"ability 49", 3, 49, 1, false},
      {"ability 40", 3, 40, 1, false},
      {"one cycle left at speed 2", 1, 49, 0, true},
      {"one cycle left", 1, 0, 0, true},
  };
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *) {
        for (const Case &c : cases) {
          SCOPED_TRACE(c.what);
          VoskParty party;
          VoskParty_InitCore(&party, PARTY_SLOTS);
          const PartyVsk egg = Creature(true, c.cycles), hatcher = Creature(false, 0, c.hatcherAbility ? c.hatcherAbility : 1);
          const PartyVsk eggHatcher = Creature(true, 9, 49);
          ASSERT_TRUE(VoskParty_AddVsk(&party, &egg));
          ASSERT_TRUE(VoskParty_AddVsk(&party, &eggHatcher));
          if (c.hatcherAbility) {
            ASSERT_TRUE(VoskParty_AddVsk(&party, &hatcher));
          }
          VoskParty_UtilUpdateHatchSteps(&party);
          EXPECT_EQ(Cycles(&party, 0), c.want);
          EXPECT_EQ(isEggReadyToHatch(&party), (BOOL)c.ready);
        }
      },
      0));
}

// The step counter for happiness wraps to 0 on its 128th step.
TEST_F(EventChain, HappinessStepsRestartOnThe128thStep) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        GameData *gd = GSYS_GetGameData(gsys);
        Field *field = (Field *)GSYS_GetField(gsys);
        u8 *save = SaveControl_GetPlayerSave(GameData_GetSaveControl(gd));
        PlayerSave_SetHappinessStepCounter(save, 0);
        for (int step = 0; step < 127; step++) UpdatePerStepHappiness(gd, field);
        EXPECT_EQ(PlayerSave_GetHappinesStepCounter(save), 127u);
        UpdatePerStepHappiness(gd, field);
        EXPECT_EQ(PlayerSave_GetHappinesStepCounter(save), 0u);
      },
      0));
}

// A reserved script starts before any other check, marks the phenomenon
// to be cancelled and is cleared, so the next frame starts nothing.
TEST_F(EventChain, AReservedScriptRunsFirstAndOnce) {
  gScriptCalls.clear();
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        FieldStatus *status = GameData_GetFieldStatus(GSYS_GetGameData(gsys));
        FieldStatus_ReserveScript(status, 77);
        BOOL cancel = FALSE, menu = TRUE;
        GameEvent *first = FieldEventProvider_Grid_CheckForEvent(gsys, field, &cancel, &menu);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(cancel);
        EXPECT_FALSE(menu) << "cleared at the chain's start";
        EXPECT_EQ(FieldStatus_GetReserveScript(status), 0u);
        GameEvent_Free(first);
        EXPECT_EQ(FieldEventProvider_Grid_CheckForEvent(gsys, field, &cancel, &menu), nullptr);
        EXPECT_FALSE(cancel);
      },
      0));
  EXPECT_EQ(gScriptCalls, (std::vector<ScriptCall>{{77, -1}}));
}

// A warp to a zone the game does not have is not taken, with one line.
TEST_F(EventChain, AWarpToAZoneBeyondTheGamesIsNotTaken) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        EventData *ed = GameData_GetEventData(GSYS_GetGameData(gsys));
        ASSERT_EQ(ed->warpCount, 4) << "the door, the wall warp and the two camera doors";
        FieldInteractWk w;
        FieldEventProvider_InitCheckData(&w, gsys, field);
        const VEC_Vec door = {(m1kit::kZoneADoorX * 16 + 8) << 12, 0, (m1kit::kZoneADoorZ * 16 + 8) << 12};
        ed->warps[0].destZone = ZONE_COUNT;
        testing::internal::CaptureStderr();
        EXPECT_EQ(CheckWarpMapChangeEvent(&w, field, &door), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("leads to zone 427"), std::string::npos) << said;
        ed->warps[0].destZone = m1kit::kZoneB;
      },
      0));
}

}  // namespace m1_field_event_run_test

namespace m1_field_event_run_test {

// Quicksand pulls the player to its centre first: not at all from the
// centre tile, for 60 frames from one tile off, 120 from further.
TEST(WarpEffect, TheQuicksandPullTakesLongerFurtherFromTheCentre) {
  const auto tile = [](s32 x, s32 z) { return VEC_Vec{(x * 16 + 8) << 12, 0, (z * 16 + 8) << 12}; };
  const VEC_Vec centre = tile(10, 10);
  struct Case {
    s32 dx, dz;
    u32 want;
  };
  for (const Case &c : {Case{0, 0, 0}, Case{1, 0, 60}, Case{-1, 1, 60}, Case{2, 0, 120}, Case{0, -3, 120}}) {
    const VEC_Vec at = tile(10 + c.dx, 10 + c.dz);
    EXPECT_EQ(EventQuicksand_PullFrames(&at, &centre), c.want) << c.dx << "," << c.dz;
  }
}

// Sinking into quicksand on the running field: the sink's sound comes
// after the pull (none from the centre), the player sinks with his sinking
// flag set and the camera's transform comes back.
TEST_F(EventChain, TheQuicksandSinksThePlayerAfterItsPull) {
  std::vector<u32> &sounds = m1_print_stream_test::g_sounds;
  std::vector<int> sinkTick;
  for (s32 off : {0, 1}) {
    SCOPED_TRACE(off);
    sounds.clear();
    int tick = 0, sunk = -1;
    u32 transform = 0, after = 0;
    bool flagged = false;
    GSYS *system = nullptr;
    ASSERT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          Field *field = (Field *)GSYS_GetField(gsys);
          VEC_Vec centre;
          FieldPlayer_GetWPos(Field_GetPlayer(field), &centre);
          centre.x += off * 0x10000;
          transform = FieldCamera_GetTransformType(Field_GetCameraSystem(field));
          GSYS_SetNowEvent(gsys, EventQuicksandDrawIn_Create(nullptr, gsys, field, &centre));
        },
        0, [&] {
          if (!system) return false;
          tick++;
          if (sunk < 0 && std::count(sounds.begin(), sounds.end(), (u32)SE_QUICKSAND_SINK)) sunk = tick;
          Field *field = (Field *)GSYS_GetField(system);
          if (field && Field_GetPlayer(field))
            flagged = flagged || CheckActorMovementFlag(FieldPlayer_GetActor(Field_GetPlayer(field)), 0x8000);
          if (GSYS_GetNowEvent(system) || tick < 2) return tick > 1000;
          after = FieldCamera_GetTransformType(Field_GetCameraSystem(field));
          return true;
        }));
    ASSERT_GT(sunk, 0) << "the sink's sound";
    EXPECT_TRUE(flagged);
    EXPECT_EQ(after, transform);
    sinkTick.push_back(sunk);
    RestoreMachine();
  }
  EXPECT_LT(sinkTick[0], 10) << "no pull from the centre";
  EXPECT_GE(sinkTick[1], 60) << "a one-tile pull of 60 frames";
}

}  // namespace m1_field_event_run_test

namespace m1_field_event_run_test {

// The entrance effects' programs: an arrival through a door faced from the
// front moves the camera before the door opens; without a door the camera
// comes first only for a plain kind faced up or down; a departure opens
// its door before the camera.
TEST(EntranceEffect, StepListsFollowTheDoorTheFacingAndTheKind) {
  struct Case {
    const char *what;
    bool arrival, door;
    u32 facing, kind;
    std::vector<u8> want;
  };
  const Case cases[] = {
      {"a door, sideways", true, true, 2, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"a door, facing down", true, true, 1, 0, {0, 1, 5, 2, 3, 4, 6, 7, 8}},
      {"a door, a facing past the four", true, true, 7, 0, {0, 1, 5, 2, 3, 4, 6, 7, 8}},
      {"no door, a camera kind", true, false, 0, 7, {0, 1, 4, 5, 8}},
      {"no door, sideways", true, false, 3, 6, {0, 1, 4, 5, 8}},
      {"no door, facing down", true, false, 1, 6, {0, 1, 5, 4, 8}},
      {"leaving by a door", false, true, 0, 0, {0, 3, 1, 2, 5, 6, 7, 8}},
      {"leaving without one", false, false, 0, 0, {0, 1, 2, 5, 6, 7, 8}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WarpSequenceParams p{};
    p.arrivalKind = c.kind;
    EntranceEffectWork w{};
    w.params = &p;
    w.facing = c.facing;
    u8 standIn = 0;
    w.door = c.door ? (FieldPropHandle *)&standIn : nullptr;
    if (c.arrival) EntranceEffect_SetArrivalSteps(&w);
    else EntranceEffect_SetDepartureSteps(&w);
    EXPECT_EQ(std::vector<u8>(w.steps, w.steps + c.want.size()), c.want);
    EXPECT_EQ(w.index, 0);
  }
}

// Leaving by stairs (no door) on the running field plays the warp sound
// before the screen closes, unless the zone pair's transition is kind 2;
// either way the destination's music is asked for.
TEST_F(EventChain, StairsSoundUnlessTheTransitionIsQuiet) {
  std::vector<u32> &sounds = m1_print_stream_test::g_sounds;
  for (u32 outType : {1u, 2u}) {
    SCOPED_TRACE(outType);
    sounds.clear();
    WarpSequenceParams p{};
    GSYS *system = nullptr;
    int ticks = 0;
    ASSERT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          p.gsys = gsys;
          p.gd = GSYS_GetGameData(gsys);
          p.field = (Field *)GSYS_GetField(gsys);
          p.exitKind = 3;
          p.outType = outType;
          p.sourceZone = m1kit::kZoneA;
          p.destination.zone = m1kit::kZoneB;
          GSYS_SetNowEvent(gsys, EntranceEffect_CreateB(&p));
        },
        0, [&] { return system && ++ticks > 2 && (!GSYS_GetNowEvent(system) || ticks > 600); }));
    EXPECT_LT(ticks, 600) << "the departure ends";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), (u32)SE_WARP), outType == 2 ? 0 : 1);
    EXPECT_EQ(p.musicChanged, 1u);
    RestoreMachine();
  }
}

}  // namespace m1_field_event_run_test

namespace m1_field_event_run_test {

// On zone R's rails a step onto the rail trigger runs its script while
// its work value matches, and not otherwise.
// Through the door into B with a roamer out in zone A: B's centre becomes
// the respawn location and B is discovered on the way in, the roamer
// leaves A and the encounter save records B as the player's zone.
TEST_F(EventRun, EnteringBThroughTheDoorMakesItTheRespawnAndMovesTheRoamer) {
  struct Seen {
    u32 zone;
    u16 respawn, recorded;
    u32 roamer;
    bool discovered;
  };
  std::vector<Seen> seen;
  const auto keys = [&](int) {
    return !seen.empty() && seen.back().zone == m1kit::kZoneB ? 0u : (u32)PAD_KEY_DOWN;
  };
  RunOnPlayer(SavedAt(m1kit::kZoneADoorX, m1kit::kZoneADoorZ - 2, 1), keys, 90, [&](Field *field) {
    GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
    void *enc = SaveControl_GetEncountSave(GameData_GetSaveControl(gd));
    EventWork *work = GameData_GetEventWork(gd);
    if (seen.empty()) {
      Roaming_Create(gd, 0);
      Roaming_SetZone(enc, 0, 0, m1kit::kZoneA);
      SetCurrentTeleportOrDeathZone(gd, 1);
      EventWork_FlagReset(work, m1kit::kKitRespawnFlag + 1);
    }
    u16 recorded;
    std::memcpy(&recorded, enc, 2);
    seen.push_back({Field_GetPlayerStateZoneID(field), GetReturnLocationIdx(gd), recorded,
                    EncountSave_GetRoamingVskZoneClock(enc, 0),
                    (bool)EventWork_FlagGet(work, m1kit::kKitRespawnFlag + 1)});
  });
  size_t inB = 0;
  while (inB < seen.size() && seen[inB].zone != m1kit::kZoneB) inB++;
  ASSERT_GT(inB, 0u);
  ASSERT_LT(inB, seen.size()) << "the door's map change";
  EXPECT_EQ(seen[inB - 1].respawn, 1u);
  EXPECT_FALSE(seen[inB - 1].discovered);
  EXPECT_EQ(seen[inB - 1].roamer, 0u) << "still in A before";
  EXPECT_EQ(seen[inB].respawn, 2u) << "B's centre";
  EXPECT_TRUE(seen[inB].discovered);
  EXPECT_NE(seen[inB].roamer, 0u) << "moved on the map change";
  EXPECT_EQ(seen[inB].recorded, m1kit::kZoneB);
  // Blackout and teleport take the recorded location's spawn and town.
  ZoneSpawnInfo spawn;
  SetupTeleportZoneChange(seen.back().respawn, &spawn);
  EXPECT_EQ(spawn.zone, m1kit::kZoneB);
  EXPECT_EQ(GetRespawnZoneMainZone(seen.back().respawn), m1kit::kZoneB);
}

TEST_F(EventRun, ARailStepOntoTheTriggerRunsItsScriptWhileItsWorkMatches) {
  for (u16 value : {1, 0}) {
    SCOPED_TRACE(value);
    gScriptCalls.clear();
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &player = save[28];
    const u32 mirror = m1test::kSavedPlayerMirror;
    m1test::SavePut16(player, mirror, (u16)m1kit::kZoneR);
    const RailLocation start = {0, RAIL_AT_LINE, (u8)RDIR_RIGHT, 0, 1};
    std::memcpy(&player[mirror + 16], &start, sizeof start);
    player[mirror + 26] = 1;  // on a rail
    m1test::SavePut16(save[45], 2 * (m1kit::kRailTriggerWork - 0x4000), value);
    u32 furthest = 0;
    RunOnPlayer(save, [](int) { return (u32)PAD_KEY_RIGHT; }, 80, [&](Field *field) {
      RailLocation at{};
      GetActorRailPos(FieldPlayer_GetActor(Field_GetPlayer(field)), &at);
      furthest = std::max<u32>(furthest, at.progress);
    });
    ASSERT_GT(furthest, m1kit::kRailTriggerStep) << "the walk passed the trigger";
    const std::vector<ScriptCall> want = value ? std::vector<ScriptCall>{{m1kit::kRailTriggerScript, -1}}
                                               : std::vector<ScriptCall>{};
    EXPECT_EQ(gScriptCalls, want);
    RestoreMachine();
  }
}

}  // namespace m1_field_event_run_test

namespace m1_field_event_run_test {

// The steps record counts the tiles walked; turning on the spot ends a move
// but is no step.
TEST_F(EventRun, TheStepsRecordCountsStepsNotTurns) {
  struct Case {
    const char *what;
    int heldFrames;
    bool walks;
  };
  for (const Case &c : {Case{"a tap turns", 1, false}, Case{"held, he walks", 30, true}}) {
    SCOPED_TRACE(c.what);
    u32 first = 0, last = 0, face = 0;
    int tileChanges = 0;
    s32 lastZ = -1;
    bool started = false;
    RunOnPlayer(SavedAt(6, 26, 2), [&](int n) { return n < c.heldFrames ? (u32)PAD_KEY_UP : 0u; }, 50,
                [&](Field *field) {
                  const u32 steps = RecordGet(GameData_GetRecords(GSYS_GetGameData(PortTest_EntryGameSystem)), 0);
                  FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
                  if (!started) started = true, first = steps, lastZ = GetGPosZ(a);
                  if (GetGPosZ(a) != lastZ) tileChanges++, lastZ = GetGPosZ(a);
                  last = steps;
                  face = (u32)GetActorFaceDir(a);
                });
    EXPECT_EQ(face, 0u) << "turned up";
    EXPECT_EQ(tileChanges > 0, c.walks);
    EXPECT_EQ(last - first, (u32)tileChanges);
    RestoreMachine();
  }
}

}  // namespace m1_field_event_run_test

namespace m1_field_event_run_test {

// The first place in `seen` from `from` on that is in `zone`, or none.
std::optional<size_t> FirstIn(const std::vector<EventRun::Place> &seen, u32 zone, size_t from = 0) {
  for (size_t i = from; i < seen.size(); i++)
    if (seen[i].zone == zone) return i;
  return std::nullopt;
}

// A wall warp is taken only by pushing against the wall from its tile with
// the facing it asks for: walking onto it, or through it the other way,
// leaves the player in A.
TEST_F(EventRun, AWallWarpIsTakenByPushingAgainstItsWall) {
  struct Case {
    const char *what;
    u32 x, z, face, key;
    bool taken;
  };
  const u32 x = m1kit::kZoneAWallWarpX, z = m1kit::kZoneAWallWarpZ;
  const Case cases[] = {
      {"from the west, on into the wall", x - 1, z, 3, PAD_KEY_RIGHT, true},
      {"from the south, on north", x, z + 1, 0, PAD_KEY_UP, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Place> seen = Run(SavedAt(c.x, c.z, c.face), [&](const std::vector<Place> &) { return c.key; }, 70);
    const bool onIt = std::any_of(seen.begin(), seen.end(), [&](const Place &p) {
      return p.zone == m1kit::kZoneA && p.gx == (s32)x && p.gz == (s32)z;
    });
    EXPECT_TRUE(onIt) << "he stood on the warp";
    const std::optional<size_t> inB = FirstIn(seen, m1kit::kZoneB);
    ASSERT_EQ(inB.has_value(), c.taken);
    if (inB) {
      EXPECT_EQ(seen[*inB].gx, m1kit::kZoneBDoorX) << "on B's door, the warp it names";
      EXPECT_EQ(seen[*inB].gz, m1kit::kZoneBDoorZ);
    }
    RestoreMachine();
  }
}

// The keys through a door from A to B's door on row `bZ` and back: up into
// A's door; in B, still until he has walked out, then up again.
std::function<u32(int)> IntoBAndBack(const std::vector<EventRun::Place> &seen, s32 bZ) {
  return [&seen, bZ, outOfB = false](int) mutable {
    if (seen.empty() || seen.back().zone != m1kit::kZoneB) return outOfB ? 0u : (u32)PAD_KEY_UP;
    outOfB = outOfB || seen.back().gz == bZ + 1;
    return outOfB ? (u32)PAD_KEY_UP : 0u;
  };
}

// The camera door: pushing against A's door at its third tile leaves with
// weight bits 0x132, which land on the fourth tile of B's five-wide door;
// the player walks out of it. Both ways the camera moves to the kit's
// entrance camera file. Back from B's fourth tile he comes out of A's
// third.
TEST_F(EventRun, TheCameraDoorLeadsToTheMatchingTileOfBsWiderDoorAndBack) {
  const s32 aX = m1kit::kZoneACameraDoorX, bX = m1kit::kZoneBCameraDoorX;
  const s32 aZ = m1kit::kZoneACameraDoorZ, bZ = m1kit::kZoneBCameraDoorZ;
  std::vector<Place> seen;
  std::vector<std::pair<u32, FieldCameraAnimationCoords>> cameras;
  std::optional<ZoneSpawnInfo> outbound;
  RunOnPlayer(
      SavedAt(aX + 2, aZ + 1, 0), IntoBAndBack(seen, bZ), 400, [&](Field *field) {
        FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
        seen.push_back({Field_GetPlayerStateZoneID(field), GetGPosX(a), GetGPosZ(a), 0});
        FieldCameraAnimationCoords coords;
        FieldCamera_GetAnimationCoords(Field_GetCameraSystem(field), &coords);
        cameras.push_back({Field_GetPlayerStateZoneID(field), coords});
        // Read before the map change: the arrival makes its own location the current one.
        if (!FirstIn(seen, m1kit::kZoneB))
          outbound = *(const ZoneSpawnInfo *)GetOutboundWarpRememberSpawnInfo(GSYS_GetGameData(Field_GetGameSystem(field)));
      });
  const std::optional<size_t> inB = FirstIn(seen, m1kit::kZoneB);
  ASSERT_TRUE(inB) << "the door's map change";
  EXPECT_EQ(seen[*inB].gx, bX + 3) << "weight bits 0x132 re-centred on five tiles";
  EXPECT_EQ(seen[*inB].gz, bZ);
  // The way back is remembered from where he stood, not the door's tile.
  ASSERT_TRUE(outbound);
  EXPECT_EQ(outbound->zone, m1kit::kZoneA);
  EXPECT_EQ(outbound->warp, 2);
  s32 at[3];
  std::memcpy(at, outbound->position, sizeof at);
  EXPECT_EQ(at[0], (aX + 2) * 0x10000 + 0x8000);
  EXPECT_EQ(at[2], (aZ + 1) * 0x10000 + 0x8000);
  const std::optional<size_t> backInA = FirstIn(seen, m1kit::kZoneA, *inB);
  ASSERT_TRUE(backInA) << "B's door leads back";
  EXPECT_TRUE(std::any_of(seen.begin() + *inB, seen.begin() + *backInA,
                          [&](const Place &p) { return p.gx == bX + 3 && p.gz == bZ + 1; }))
      << "walked out of B's door";
  EXPECT_EQ(seen[*backInA].gx, aX + 2);
  EXPECT_EQ(seen[*backInA].gz, aZ);
  EXPECT_EQ(seen.back().gz, aZ + 1) << "and out of A's";
  EXPECT_EQ(seen.back().gx, aX + 2);
  // B's camera is free of A's boundary: it starts the way in at the file's
  // move (read back from the view, so within rounding), returns to the
  // defaults as he walks out, and turns to the file's again on the way out.
  const auto fileMove = [](const FieldCameraAnimationCoords &c) {
    return std::abs(c.pitch - 0x1800) < 8 && std::abs(c.yaw - 0x4000) < 8 && std::abs(c.zoom - 90 * 4096) < 64;
  };
  std::vector<bool> inFile;
  for (size_t i = *inB; i < *backInA; i++)
    if (inFile.empty() || inFile.back() != fileMove(cameras[i].second)) inFile.push_back(fileMove(cameras[i].second));
  EXPECT_EQ(inFile, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(gScriptCalls.empty());
}

// A camera file with no frames places the camera at once, and the door
// waits 16 frames for it: on the way in before the camera returns, on the
// way out before the door opens. Against the twelve-frame door, B's camera
// holds the file's view 16 frames longer on the way out; on the way in one
// less, as the twelve-frame move spends its first frame at the file's view.
TEST_F(EventRun, AnEntranceCameraWithNoFramesHoldsTheDoor16Frames) {
  struct Door {
    const char *what;
    s32 aX, aZ, bX, bZ;
    s32 pitch, yaw, distance;
  };
  const Door doors[] = {
      {"twelve frames", m1kit::kZoneACameraDoorX + 1, m1kit::kZoneACameraDoorZ, m1kit::kZoneBCameraDoorX + 2,
       m1kit::kZoneBCameraDoorZ, 0x1800, 0x4000, 90},
      {"no frames", m1kit::kZoneAInstantDoorX, m1kit::kZoneAInstantDoorZ, m1kit::kZoneBInstantDoorX,
       m1kit::kZoneBInstantDoorZ, m1kit::kInstantCameraPitch, m1kit::kInstantCameraYaw,
       m1kit::kInstantCameraDistance},
  };
  // The frames in B at the door's view: the run on arrival, the run before leaving.
  std::vector<std::pair<int, int>> held;
  for (const Door &d : doors) {
    SCOPED_TRACE(d.what);
    std::vector<Place> seen;
    std::vector<bool> atFile;
    RunOnPlayer(
        SavedAt(d.aX, d.aZ + 1, 0), IntoBAndBack(seen, d.bZ), 400, [&](Field *field) {
          FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
          seen.push_back({Field_GetPlayerStateZoneID(field), GetGPosX(a), GetGPosZ(a), 0});
          FieldCameraAnimationCoords c;
          FieldCamera_GetAnimationCoords(Field_GetCameraSystem(field), &c);
          // Read back from the view, so within rounding.
          atFile.push_back(std::abs(c.pitch - d.pitch) < 32 && std::abs(c.yaw - d.yaw) < 32 &&
                           std::abs(c.zoom - d.distance * 4096) < 2048);
        });
    const std::optional<size_t> inB = FirstIn(seen, m1kit::kZoneB);
    ASSERT_TRUE(inB) << "the door's map change";
    EXPECT_EQ(seen[*inB].gx, d.bX);
    const std::optional<size_t> backInA = FirstIn(seen, m1kit::kZoneA, *inB);
    ASSERT_TRUE(backInA) << "B's door leads back";
    EXPECT_EQ(seen[*backInA].gx, d.aX);
    std::vector<std::pair<bool, int>> runs;
    for (size_t i = *inB; i < *backInA; i++)
      if (runs.empty() || runs.back().first != atFile[i]) runs.push_back({atFile[i], 1});
      else runs.back().second++;
    std::vector<bool> shape;
    for (const auto &r : runs) shape.push_back(r.first);
    ASSERT_EQ(shape, (std::vector<bool>{false, true, false, true})) << "the file's view in and out";
    held.push_back({runs[1].second, runs[3].second});
    RestoreMachine();
  }
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[1].first - (held[0].first - 1), 16) << "arrival";
  EXPECT_EQ(held[1].second - held[0].second, 16) << "departure";
}

}  // namespace m1_field_event_run_test

namespace m1_field_event_run_test {

// Walking east over the quicksand: its trigger's script starts on the
// centre tile only, once, and the trigger for his facing on the first tile
// never fires there.
TEST_F(EventRun, TheQuicksandsTriggerFiresOnItsCentreAndNoOtherTriggerThere) {
  std::vector<Place> atCall;
  gScriptEventMade = [&](GameEvent *) {
    Field *field = (Field *)GSYS_GetField(PortTest_EntryGameSystem);
    FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
    atCall.push_back({Field_GetPlayerStateZoneID(field), GetGPosX(a), GetGPosZ(a), 0});
  };
  const s32 x = m1kit::kZoneAQuicksandX, z = m1kit::kZoneAQuicksandZ;
  const std::vector<Place> seen = Run(SavedAt(x - 1, z, 3), [](const std::vector<Place> &) { return (u32)PAD_KEY_RIGHT; }, 60);
  gScriptEventMade = nullptr;
  ASSERT_FALSE(seen.empty());
  EXPECT_GT(seen.back().gx, x + (s32)m1kit::kZoneAQuicksandW - 1) << "he walked over it all";
  EXPECT_EQ(gScriptCalls, (std::vector<ScriptCall>{{m1kit::kZoneAQuicksandScript, -1}}));
  ASSERT_EQ(atCall.size(), 1u);
  EXPECT_EQ(atCall[0].gx, x + 1) << "the centre";
  EXPECT_EQ(atCall[0].gz, z);
}

}  // namespace m1_field_event_run_test

namespace m1_field_event_run_test {

// The kit's save moved onto zone R's line 0 at `progress`, facing right.
std::vector<romfix::Bytes> SavedOnRail(u16 progress) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  romfix::Bytes &player = save[28];
  const u32 mirror = m1test::kSavedPlayerMirror;
  m1test::SavePut16(player, mirror, (u16)m1kit::kZoneR);
  const RailLocation start = {0, RAIL_AT_LINE, (u8)RDIR_RIGHT, 0, progress};
  std::memcpy(&player[mirror + 16], &start, sizeof start);
  player[mirror + 26] = 1;  // on a rail
  return save;
}

// A rail trigger on the step-on warp's place: while its work matches, the
// step there runs the trigger's script and the warp waits (a step on, still
// on the trigger, runs it again); with the work off the warp is taken.
TEST_F(EventRun, ARailTriggerOnAStepOnWarpRunsItsScriptInsteadOfTheWarp) {
  for (u16 value : {1, 0}) {
    SCOPED_TRACE(value);
    gScriptCalls.clear();
    std::vector<romfix::Bytes> save = SavedOnRail(m1kit::kRailStepOnWarpStep);
    m1test::SavePut16(save[45], 2 * (m1kit::kRailWarpTriggerWork - 0x4000), value);
    std::vector<u32> zones;
    RunOnPlayer(save, [](int) { return (u32)PAD_KEY_DOWN; }, 90,
                [&](Field *field) { zones.push_back(Field_GetPlayerStateZoneID(field)); });
    RestoreMachine();
    const bool inB = std::find(zones.begin(), zones.end(), m1kit::kZoneB) != zones.end();
    EXPECT_EQ(inB, value == 0);
    if (value) {
      ASSERT_FALSE(gScriptCalls.empty());
      for (const ScriptCall &call : gScriptCalls) EXPECT_EQ(call.script, m1kit::kRailWarpTriggerScript);
    } else {
      EXPECT_TRUE(gScriptCalls.empty());
    }
  }
}

// Pushing up at line 0's edge finds the warp past it, in front: the way
// back, as the field in R last held it, is remembered from where the
// player stands, not from the warp's place. Pushing down to the other edge
// finds nothing.
TEST_F(EventRun, ARailWarpInFrontIsTakenFromWhereThePlayerStands) {
  struct Case {
    const char *what;
    u32 key;
    bool taken;
  } cases[] = {{"up to the edge", PAD_KEY_UP, true}, {"down to the other edge", PAD_KEY_DOWN, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u32> zones;
    RailLocation last{};
    ZoneSpawnInfo remembered{};
    RunOnPlayer(SavedOnRail(m1kit::kRailFrontWarpStep), [&](int) { return c.key; }, 60, [&](Field *field) {
      zones.push_back(Field_GetPlayerStateZoneID(field));
      if (zones.back() != m1kit::kZoneR) return;
      GetActorRailPos(FieldPlayer_GetActor(Field_GetPlayer(field)), &last);
      remembered = *(const ZoneSpawnInfo *)GetOutboundWarpRememberSpawnInfo(field->gameData);
    });
    RestoreMachine();
    EXPECT_EQ(last.side, c.key == PAD_KEY_UP ? -2 : 2) << "at the edge";
    ASSERT_EQ(std::find(zones.begin(), zones.end(), m1kit::kZoneB) != zones.end(), c.taken);
    if (!c.taken) continue;
    ZoneSpawnInfo want;
    SetupZoneWarpArrivalRail(&want, m1kit::kZoneR, m1kit::kRailFrontWarp, 0, 0, 0, m1kit::kRailFrontWarpStep,
                             (u16)-2);
    EXPECT_EQ(remembered.zone, m1kit::kZoneR);
    EXPECT_EQ(remembered.warp, (s16)m1kit::kRailFrontWarp);
    EXPECT_EQ(std::memcmp(remembered.position, want.position, sizeof want.position), 0) << "his own place";
  }
}

// Pushing down on the rail's sign board at the line's edge asks for the
// player's slide down; pushing up to the other edge, or down to the edge
// off the board, does not.
TEST_F(EventRun, PushingDownOnTheRailsSignBoardSlidesThePlayerDown) {
  // The directions asked for, holding `key` from line 0's step `progress`.
  const auto slideDowns = [&](u16 progress, u32 key) {
    gSlideDowns.clear();
    RunOnPlayer(SavedOnRail(progress), [&](int) { return key; }, 40, [](Field *) {});
    RestoreMachine();
    return gSlideDowns;
  };
  const std::vector<u32> onTheBoard = slideDowns(m1kit::kRailSignBoardStep, PAD_KEY_DOWN);
  ASSERT_FALSE(onTheBoard.empty()) << "down onto the board";
  for (u32 dir : onTheBoard) EXPECT_EQ(dir, 1u) << "down";
  EXPECT_TRUE(slideDowns(m1kit::kRailSignBoardStep, PAD_KEY_UP).empty()) << "up to the other edge";
  EXPECT_TRUE(slideDowns(m1kit::kRailSignBoardStep + 2, PAD_KEY_DOWN).empty()) << "down, a step past the warp";
}

// Zone R's rail warps, both to B's door: a step beside line 0 onto the
// step-on warp takes it at once; the wall warp at the line's dead end is
// stood on first and taken by pushing on; stepping the other way off the
// line takes neither.
TEST_F(EventRun, RailWarpsAreTakenOnTheStepOrByPushingAtTheDeadEnd) {
  struct Case {
    const char *what;
    u32 key;
    bool taken;
    u16 lastProgress;
    s16 lastSide;  // where he stood on the rail last
    bool letGo = false;  // the key let go once he is on the line's end
  };
  const Case cases[] = {
      {"down beside the line", PAD_KEY_DOWN, true, m1kit::kRailStepOnWarpStep, m1kit::kRailStepOnWarpSide},
      {"up beside the line", PAD_KEY_UP, false, m1kit::kRailStepOnWarpStep, -2},
      {"left to the dead end", PAD_KEY_LEFT, true, 0, 0},
      {"left to the dead end, there let go", PAD_KEY_LEFT, false, 0, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Place> seen;
    RailLocation last{};
    int framesAtLast = 0;
    const auto keys = [&](int) { return c.letGo && !seen.empty() && last.progress == 0 ? 0u : c.key; };
    RunOnPlayer(SavedOnRail(m1kit::kRailStepOnWarpStep), keys, 90, [&](Field *field) {
      FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
      seen.push_back({Field_GetPlayerStateZoneID(field), GetGPosX(a), GetGPosZ(a), 0});
      if (seen.back().zone != m1kit::kZoneR) return;
      RailLocation at{};
      GetActorRailPos(a, &at);
      framesAtLast = at.progress == last.progress && at.side == last.side ? framesAtLast + 1 : 1;
      last = at;
    });
    EXPECT_EQ(last.progress, c.lastProgress);
    EXPECT_EQ(last.side, c.lastSide);
    const std::optional<size_t> inB = FirstIn(seen, m1kit::kZoneB);
    ASSERT_EQ(inB.has_value(), c.taken);
    if (inB) {
      EXPECT_EQ(seen[*inB].gx, m1kit::kZoneBDoorX);
      EXPECT_EQ(seen[*inB].gz, m1kit::kZoneBDoorZ);
    }
    if (c.key == PAD_KEY_LEFT) {
      EXPECT_GT(framesAtLast, 1) << "he stood at the dead end";
    }
    RestoreMachine();
  }
}

}  // namespace m1_field_event_run_test
