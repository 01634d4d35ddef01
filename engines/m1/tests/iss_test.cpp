// The interactive sound in the running game: the game system's hub follows
// the music the field sound plays and enables the subsystem of its type
// (the kit's BGM info); what each subsystem sets, frame by frame.
#include <map>
#include <string>
#include <vector>

#include "m1_sound_test.h"
#include "m1/field_snd.h"
#include "m1/game_data.h"
#include "m1/iss.h"

using namespace QZ_NS;

namespace m1_iss_test {

// Runs a script inside the live game and records what the sound subsystems report, so that the
// test body can compare it after the run. Entry counts its calls in gRun.frame and at fixed counts
// requests music, moves the player or changes the zone. Readings mostly come some frames after a
// request, when the hub has had updates in which to follow the music. Note stores them in gRun by
// name, and the expected table looks them up by the same names. The frame numbers build on one
// another, so moving one step changes the waits of the steps after it.
struct IssRun {
  std::map<std::string, s32> seen;
  std::vector<s32> road;  // the road volume each frame it changed
  int frame = 0;
};
IssRun gRun;

// Takes whole units and returns fixed point with 4096 to the unit: 100 becomes 409600.
VEC_Vec World(s32 x, s32 y, s32 z) { return {x * 4096, y * 4096, z * 4096}; }

// A second note under the same name replaces the first, so each reading needs its own name,
// spelled as in the expected table.
void Note(const char *what, s32 value) { gRun.seen[what] = value; }

// One scripted action a frame; the tracks set meanwhile are recorded.
int Entry(GameEvent *event, int *, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  GameData *gd = GSYS_GetGameData(gsys);
  auto *f = (FieldSnd *)GameData_GetFieldSoundSystem(gd);
  ISS *iss = GameSystem_GetISS(gsys);
  PlayerState *p = GameData_GetPlayerState(gd);
  auto play = [&](u16 bgm) { FieldSnd_SendRequest(f, FSND_CMD_PLAY, bgm, 0, 0); };
  // Counted up before the tests below, so the first call is frame 1.
  const int n = ++gRun.frame;
  if (n == 1) {
    const auto *info = (const BGMInfo *)GameData_GetBGMInfo(gd);
    Note("type of A", BGMInfo_GetISSSubsystem(info, m1kit::kSndBgmA));
    Note("type 12", BGMInfo_GetISSSubsystem(info, m1kit::kSndSeOwnPlayer));
    Note("type unlisted", BGMInfo_GetISSSubsystem(info, m1kit::kSndRingtone));
    play(m1kit::kSndBgmA);
  } else if (n == 4) {
    Note("road on", iss->road->enabled);
    Note("dungeon on with A", iss->dungeon->enabled);
  } else if (n > 4 && n < 85) {  // 20 updates walking, then 20 standing
    // Read before the step below, so the first value is the one from before the player moves. The
    // empty check must come first, since back() on an empty vector is undefined.
    if (gRun.road.empty() || gRun.road.back() != iss->road->volume) gRun.road.push_back(iss->road->volume);
    // Frames 5 to 44 walk one unit each and frames 45 to 84 stand. Either half is 40 frames or 20
    // updates, four more than the 16 steps the volume needs from one end to the other.
    if (n <= 44) {
      VEC_Vec pos = *PlayerState_GetWPos(p);
      pos.x += 4096;
      PlayerState_SetWPos(p, &pos);
    }
  } else if (n == 85) {
    play(m1kit::kSndBgmB);
  } else if (n == 88) {
    Note("road on with B", iss->road->enabled);
    // The set may be null when no switch music is bound; the check turns that into a 0 reading
    // instead of a crash.
    Note("switch set is B's", iss->sw->current && iss->sw->current->bgm == m1kit::kSndBgmB);
    Note("switch 0 on", ISSSwitchSys_IsSwitchOn(iss->sw, 0));
    Note("switch 1 on", ISSSwitchSys_IsSwitchOn(iss->sw, 1));
    ISSSwitchSys_ReqSwitchFadeIn(iss->sw, 1);
    Note("switch 1 fading in counts as on", ISSSwitchSys_IsSwitchOn(iss->sw, 1));
    Note("switch 1 state", iss->sw->current->switches[1]->state);
  } else if (n == 89 + 10) {
    Note("switch 1 after 10 frames", iss->sw->current->switches[1]->state);
    ISS_ChangeZone(iss, 41);
    Note("switch on in zone 41", iss->sw->enabled);
    ISS_ChangeZone(iss, 5);
    Note("switch on in zone 5", iss->sw->enabled);
    Note("switch 1 after leaving", iss->sw->current->switches[1]->state);
    // The zone is in the player's state before the music is requested, so it is already there when
    // the zone subsystem comes on.
    PlayerState_SetZoneID(p, 20);
    play(m1kit::kSndBgmC);
  } else if (n == 103) {
    Note("zone on", iss->zone->enabled);
    ISS_ChangeZone(iss, 21);
  } else if (n == 110) {
    Note("zone fade frames", iss->zone->fadeFrames);
    ISS_ChangeZone(iss, 20);
  } else if (n == 120) {
    // Ten frames after the return to zone 20, more than the 4 fade frames noted above. The masks
    // are read straight after the call, so they belong to the move from 20 to 22.
    ISS_ChangeZone(iss, 22);
    Note("zone 20 to 22 fades in", iss->zone->fadeInMask);
    Note("zone 20 to 22 fades out", iss->zone->fadeOutMask);
  } else if (n == 121) {
    // Zone and position are both set before the city music is requested, because the binding and
    // the emitter's volume are read against them.
    PlayerState_SetZoneID(p, 10);
    const VEC_Vec pos = World(100, 100, 100);
    PlayerState_SetWPos(p, &pos);
    play(m1kit::kSndBgmCity);
  } else if (n == 124) {
    Note("zone on with the city music", iss->zone->enabled);
    Note("city on", iss->city->enabled);
    Note("city bound", ISSCitySys_IsUnitBound(iss->city));
    Note("city state", iss->city->state);
  } else if (n == 124 + 130) {
    Note("city master", iss->city->masterVolume);
    // 115 * 115 * 115 is 1520875; divided by 127 * 127 = 16129 that is 94.3, kept as 94.
    Note("city emitter", iss->city->emitterVolume);
    Note("city state after", iss->city->state);
    ISS_ChangeZone(iss, 5);
    Note("city state leaving", iss->city->state);
    // Holds the frame of leaving, 254, as the base for the difference taken below; it is not
    // compared itself.
    gRun.seen["city leaving frames"] = n;
  } else if (n > 254 && n <= 254 + 130) {
    // The count check keeps the first silent frame only. Silence is expected 128 frames after 254,
    // at frame 382, and the window closes at 384, so a fade more than two frames late would never
    // be noted.
    if (iss->city->masterVolume == 0 && gRun.seen.count("city silent after") == 0)
      gRun.seen["city silent after"] = n - gRun.seen["city leaving frames"];
    if (n == 254 + 130) play(m1kit::kSndBgm3D);
  } else if (n == 387) {
    ISS3DSoundSys *s = ISS_Get3DSoundSys(iss);
    Note("3d on", s->enabled);
    Note("3d config", s->config);
    // The listener looks along +z; with y up, -x is then on the right. The source is 50 of its 100
    // units of range away, which halves 127 to 63.
    const VEC_Vec eye = World(0, 0, 0), target = World(0, 0, 100), src = World(-50, 0, 0);
    ISS3DSoundSys_SetListener(s, &eye, &target);
    ISS3DSoundSys_EnableUnit(s, 0, 100 * 4096, 127);
    ISS3DSoundSys_SetUnitLocation(s, 0, &src);
    ISS3DSoundSys_EnableUnit(s, 16, 100 * 4096, 127);
  } else if (n == 387 + 20) {
    ISS3DSoundSys *s = ISS_Get3DSoundSys(iss);
    Note("3d volume", s->volume[0]);
    Note("3d pan", s->pan[0]);
    // Comes before the dungeon music is requested: the entry noted later is expected to be the one
    // for zone 30.
    ISS_ChangeZone(iss, 30);
    Note("3d source after a zone change", s->units[0].enabled);
    play(m1kit::kSndBgmDungeon);
  } else if (n == 410) {
    Note("dungeon on", iss->dungeon->enabled);
    Note("dungeon entry zone", iss->dungeon->entry ? iss->dungeon->entry->zone : -1);
    Note("season", GameData_GetSeason(gd));
    FieldSnd_Release(f, gd);
  } else if (n == 413) {
    // The sum is 0 only if all six flags are, so one name covers every subsystem.
    Note("after the music stopped", iss->road->enabled + iss->city->enabled + iss->dungeon->enabled +
                                        iss->zone->enabled + iss->sw->enabled + iss->sound3d->enabled);
    return GAME_EVENT_FINISHED;
  }
  return GAME_EVENT_CONTINUE;
}
// Entry ignores its sequence and work arguments; its progress lives in gRun.
GameEvent *MakeEntry(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, Entry, 0); }

class IssRunTest : public m1test::M1SoundTest {
 protected:
  void SetUp() override {
    M1SoundTest::SetUp();
    // gRun outlives a single test, so frame count, readings and road list start afresh here.
    gRun = IssRun{};
  }
};

TEST_F(IssRunTest, FollowsTheMusicAndShapesItsTracks) {
  int passes = 0;
  ASSERT_TRUE(RunNewGame(MakeEntry, 600, &passes));
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 GameSystem_End");
  const std::map<std::string, s32> expected = {
      // A is listed twice: the first record's type; type 12 reads as none.
      {"type of A", 2}, {"type 12", 0}, {"type unlisted", 0},
      {"road on", 1}, {"dungeon on with A", 0},
      // Up by 8 each second frame to 127 (16 steps), back down in 16 more.
      {"road on with B", 0}, {"switch set is B's", 1}, {"switch 0 on", 1}, {"switch 1 on", 0},
      {"switch 1 fading in counts as on", 1}, {"switch 1 state", ISS_SWITCH_FADE_IN},
      {"switch 1 after 10 frames", ISS_SWITCH_ON}, {"switch on in zone 41", 1}, {"switch on in zone 5", 0},
      {"switch 1 after leaving", ISS_SWITCH_OFF},
      {"zone on", 1}, {"zone fade frames", 4}, {"zone 20 to 22 fades in", 0}, {"zone 20 to 22 fades out", 0},
      {"zone on with the city music", 0}, {"city on", 1}, {"city bound", 1}, {"city state", ISS_CITY_MASTER_UP},
      // 115 on each axis at 100 units from the point: 115^3 / 127^2.
      {"city master", 127}, {"city emitter", 94}, {"city state after", ISS_CITY_EMITTER_ONLY},
      {"city state leaving", ISS_CITY_MASTER_DOWN},
      // 64 updates (128 frames) from full master volume.
      {"city silent after", 128},
      {"3d on", 1}, {"3d config", 0},
      // Half the range away: half the volume; straight to the right: full pan.
      {"3d volume", 63}, {"3d pan", 127}, {"3d source after a zone change", 0},
      {"dungeon on", 1}, {"dungeon entry zone", 30},
      // A BGM of type 0 disables every subsystem.
      {"after the music stopped", 0},
  };
  for (const auto &[what, value] : expected) {
    auto it = gRun.seen.find(what);
    // Looking up with find matters: operator[] would add a missing name with value 0, and the many
    // entries that expect 0 would pass without ever being read.
    if (it == gRun.seen.end()) {
      ADD_FAILURE() << "not seen: " << what;
      continue;
    }
    EXPECT_EQ(it->second, value) << what;
  }
  // Up by 8 each second frame to 127, then down by 8 to 0.
  std::vector<s32> road;
  // Gives 0, 8, ... 120, then 127, 119, ... 7, then 0. The last 0 is added by hand, because the
  // step after 7 would be -1 and the volume is held at 0.
  for (s32 v = 0; v < 127; v += 8) road.push_back(v);
  for (s32 v = 127; v > 0; v -= 8) road.push_back(v);
  road.push_back(0);
  EXPECT_EQ(gRun.road, road);
}

} // namespace m1_iss_test
