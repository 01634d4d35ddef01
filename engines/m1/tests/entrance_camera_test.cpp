// The entrance camera's set-ups on the continued field: the built-in
// sideways turn and close-in by the player's facing, kind 7's camera file
// from the kit, and files that can't be read or count frames below 0.
#include <cstring>
#include <string>
#include <vector>

#include "m1_field_run.h"
#include "m1kit.h"
#include "romfix/mapfix.h"
#include "m1/entrance_camera.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"

using namespace QZ_NS;

namespace m1_entrance_camera_test {

// What one configuration left.
struct Seen {
  // No check expects -1, so a configuration that never ran fails its checks rather than passing on
  // zeros.
  s32 departure = -1, arrival = -1, frames = -1, unbind = -1;
  FieldCameraAnimationCoords current{}, source{}, destination{};
  VEC_Vec player{};
  std::string err;
};

// One configuration: kind, phase, aim, the player's facing, and the file
// that stands as kind 7's when given.
struct Ask {
  // The facing counts 0 up, 1 down, 2 left, 3 right; the aim goes into the request as it is.
  s32 kind, phase, aim, facing;
  // Only the address is kept, so the bytes must outlive the Configure call. Null leaves the
  // archive as it stands, which may hold an earlier configuration's file.
  const romfix::Bytes *file = nullptr;
};

class EntranceCameraTest : public m1test::FieldRunTest {
 protected:
  // Runs each configuration in turn on the first field frame.
  static std::vector<Seen> Configure(const std::vector<Ask> &asks) {
    std::vector<Seen> seen;
    EXPECT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) {
          Field *field = (Field *)GSYS_GetField(gsys);
          for (const Ask &a : asks) {
            Seen s;
            // The archive becomes one with this file as its single member. It is written before
            // the camera is created, and nothing here puts the old one back.
            if (a.file) romfix::WriteFile(romfix::ArchivePath(ENTRANCE_CAMERA_ARC), romfix::Varc({*a.file}));
            // The facing has to be set before the set-up, as the built-in move is chosen by it.
            SetActorFaceDir(FieldPlayer_GetActor(Field_GetPlayer(field)), a.facing);
            FieldPlayer_GetWPos(Field_GetPlayer(field), &s.player);
            // Taken before the set-up, because the checks compare one end of each move with the
            // camera as it stood then.
            FieldCamera_GetAnimationCoords(Field_GetCameraSystem(field), &s.current);
            EntranceCamera *e = EntranceCamera_Create(field);
            const EntranceCameraRequest req{a.kind, a.phase, a.aim};
            // The capture spans the set-up alone, so an error text can only come from reading or
            // choosing the move.
            testing::internal::CaptureStderr();
            EntranceCamera_Configure(e, &req);
            s.err = testing::internal::GetCapturedStderr();
            // Copied out now, as the camera object is deleted at the end of each turn.
            s.departure = e->departureActive;
            s.arrival = e->arrivalActive;
            s.frames = e->animation.frameCount;
            s.unbind = e->animation.unbind;
            s.source = e->animation.source;
            s.destination = e->animation.destination;
            EntranceCamera_FinishCamera(e);
            EntranceCamera_Delete(e);
            seen.push_back(s);
          }
        },
        0));
    // If the callback stopped short, the missing results are filled with the -1 defaults, so the
    // tests can index every result they asked for.
    seen.resize(asks.size());
    return seen;
  }
};

// The yaws are 16-bit angles: 2569 + 62967 = 65536, so the two are the same turn to either side of
// zero. Facing left ends at 2569 when leaving but starts from 62967 when arriving. The distance is
// fixed point with 12 fraction bits, so 180 * 4096 is 180.0.
TEST_F(EntranceCameraTest, WithoutAFileTheFacingChoosesTheBuiltInMove) {
  const struct {
    const char *what;
    s32 phase, facing;
    bool moves;
    u16 fromYaw, toYaw;  // 0: the current yaw
    FX_fx32 fromZoom;    // 0: the current distance
  } cases[] = {
      {"leaving facing up", ENTRANCE_CAMERA_DEPARTURE, 0, false, 0, 0, 0},
      {"leaving facing down", ENTRANCE_CAMERA_DEPARTURE, 1, false, 0, 0, 0},
      {"leaving facing left", ENTRANCE_CAMERA_DEPARTURE, 2, true, 0, 2569, 0},
      {"leaving facing right", ENTRANCE_CAMERA_DEPARTURE, 3, true, 0, 62967, 0},
      {"arriving facing up", ENTRANCE_CAMERA_ARRIVAL, 0, false, 0, 0, 0},
      {"arriving facing down", ENTRANCE_CAMERA_ARRIVAL, 1, true, 0, 0, 180 * 4096},
      {"arriving facing left", ENTRANCE_CAMERA_ARRIVAL, 2, true, 62967, 0, 0},
      {"arriving facing right", ENTRANCE_CAMERA_ARRIVAL, 3, true, 2569, 0, 0},
  };
  std::vector<Ask> asks;
  for (const auto &c : cases) asks.push_back({3, c.phase, 1, c.facing});
  const std::vector<Seen> seen = Configure(asks);
  for (size_t i = 0; i < seen.size(); i++) {
    const auto &c = cases[i];
    const Seen &s = seen[i];
    const bool departure = c.phase == ENTRANCE_CAMERA_DEPARTURE;
    // At most one of the two flags may be set, the one of the phase asked for; a facing without a
    // move leaves both 0.
    EXPECT_EQ(s.departure, departure && c.moves) << c.what;
    EXPECT_EQ(s.arrival, !departure && c.moves) << c.what;
    EXPECT_EQ(s.err, "") << c.what << ": kinds up to 6 read no file";
    // Without a move the animation's fields carry no meaning here, so they are not compared.
    if (!c.moves) continue;
    EXPECT_EQ(s.frames, (s32)ENTRANCE_CAMERA_DEFAULT_FRAMES) << c.what;
    EXPECT_EQ(s.unbind, 0) << c.what;
    // A 0 in the table falls back to the current view. Arriving facing down thus keeps its yaw at
    // both ends and only closes in from 180.0 to the current distance.
    EXPECT_EQ(s.source.yaw, c.fromYaw ? c.fromYaw : s.current.yaw) << c.what;
    EXPECT_EQ(s.destination.yaw, c.toYaw ? c.toYaw : s.current.yaw) << c.what;
    EXPECT_EQ(s.source.zoom, c.fromZoom ? c.fromZoom : s.current.zoom) << c.what;
    EXPECT_EQ(s.destination.pitch, s.current.pitch) << c.what;
  }
}

TEST_F(EntranceCameraTest, KindSevensFileGivesTheMoveBothWays) {
  // Both ask while facing up, where the built-in choice moves in neither phase, so any move seen
  // here must come from the file.
  const std::vector<Seen> seen = Configure({{7, ENTRANCE_CAMERA_DEPARTURE, 1, 0}, {7, ENTRANCE_CAMERA_ARRIVAL, 1, 0}});
  const Seen &out = seen[0], &in = seen[1];
  EXPECT_EQ(out.departure, 1);
  EXPECT_EQ(out.arrival, 1);
  EXPECT_EQ(out.frames, m1kit::kEntranceCameraFrames);
  EXPECT_EQ(out.unbind, 1);
  EXPECT_EQ(out.source.yaw, out.current.yaw) << "leaving starts from the camera as it is";
  // The kit file's view: the yaw 0x4000 is a quarter of the 65536 turn, and the distance is 90.0
  // in fixed point.
  EXPECT_EQ(out.destination.pitch, 0x1800);
  EXPECT_EQ(out.destination.yaw, 0x4000);
  EXPECT_EQ(out.destination.zoom, 90 * 4096);
  EXPECT_EQ(out.destination.targetOffset.y, 4 * 4096);
  EXPECT_EQ(out.destination.target.x, out.player.x) << "aimed at the player, no target of its own";
  EXPECT_EQ(out.destination.target.z, out.player.z);
  EXPECT_EQ(in.arrival, 1);
  EXPECT_EQ(in.source.pitch, 0x1800) << "arriving starts from the file's view";
  EXPECT_EQ(in.source.zoom, 90 * 4096);
  // Arriving swaps the ends: the file's view is the source and the current camera the destination.
  EXPECT_EQ(in.destination.yaw, in.current.yaw);
}

TEST_F(EntranceCameraTest, AFileThatCantBeReadMovesNothingAndNegativeFramesReadZero) {
  // The 10 and 30 come back as the target's x and z in fixed point, and the -5 is the frame count.
  const romfix::Bytes explicitTarget =
      romfix::EntranceCameraFile({0, 0x1000, 0x2000, 50, 1, 10, 2, 30, 0, 0, 0, -5, 1, 0, 0, 0});
  const romfix::Bytes shortFile(60, 1);
  // The last two ask with facings for which the built-in choice would move (arriving down, leaving
  // left), so a fallback to it would show as a set flag.
  const std::vector<Seen> seen = Configure({{7, ENTRANCE_CAMERA_DEPARTURE, 0, 2, &explicitTarget},
                                            {7, ENTRANCE_CAMERA_ARRIVAL, 1, 1, &shortFile},
                                            {9, ENTRANCE_CAMERA_DEPARTURE, 1, 2}});
  const Seen &s = seen[0], &cut = seen[1], &missing = seen[2];
  EXPECT_EQ(s.departure, 1);
  EXPECT_EQ(s.arrival, 0);
  EXPECT_EQ(s.frames, 0) << "frames -5";
  // The file's own target wins over the player's position: 10 becomes 40960.
  EXPECT_EQ(s.destination.target.x, 10 * 4096);
  EXPECT_EQ(s.destination.target.z, 30 * 4096);
  EXPECT_EQ(cut.departure, 0);
  EXPECT_EQ(cut.arrival, 0) << "a short file: no move, not the built-in one";
  EXPECT_NE(cut.err.find("no camera move"), std::string::npos) << cut.err;
  EXPECT_EQ(missing.departure, 0);
  EXPECT_NE(missing.err.find("no camera move"), std::string::npos) << missing.err;
}

}  // namespace m1_entrance_camera_test
