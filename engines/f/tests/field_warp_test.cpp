// The field warps in the running game: the kit's saved game continued onto
// map A, the escape rope's own task (as the bag hands it over) spins the
// player, fades to white and lands him at the stored exit, where the
// arrival spins him down; dig and teleport show the cut-in first, teleport
// fades through black to the spawn point and writes its journal entry.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "f/application.h"
#include "f/camera.h"
#include "f/field_item_use.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_warp.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/map_change.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/sound_effects.h"
#include "f/journal.h"
#include "gx/gx_disp.h"

#include "field_fixture.h"
#include "field_road.h"

using namespace QZ_NS;

namespace f_field_warp_test {

using ftest::gAsserts;

struct Frame {
  s32 facing;
  s32 x;
  int brightness;
  FX_fx32 distance;
  bool fading;
  bool teleportSound;
};

class FieldWarps : public ftest::SavedFieldTest {
 protected:
  FieldOverworldState *State() { return SaveData_GetFieldOverworldState(sFieldSystem->saveData); }
  // Frames from the task's start until the stack is empty and the field
  // map runs again, each as seen after its pass.
  std::vector<Frame> Run(FieldTaskFunc func, void *env) {
    std::vector<Frame> frames;
    FieldSystem_CreateTask(sFieldSystem, func, env);
    for (u32 f = 0; f < 900; f++) {
      MainLoopPass();
      // The avatar is remade with the new map.
      MapObject *player = sFieldSystem->playerAvatar ? sFieldSystem->playerAvatar->mapObject : nullptr;
      frames.push_back({player ? MapObject_GetFacingDir(player) : -1, sFieldSystem->location->x,
                        GX_GetMasterBrightness(),
                        sFieldSystem->camera ? Camera_GetDistance((const Camera *)sFieldSystem->camera) : 0,
                        !IsScreenFadeDone(), Sound_IsEffectPlaying(FIELD_WARP_TELEPORT_SE) != 0});
      if (!sFieldSystem->task && sFieldSystem->runningFieldMap) break;
    }
    return frames;
  }
  static u32 Turns(const std::vector<Frame> &frames, size_t from, size_t to) {
    u32 turns = 0;
    for (size_t i = from + 1; i < to && i < frames.size(); i++) turns += frames[i].facing != frames[i - 1].facing;
    return turns;
  }
  static size_t First(const std::vector<Frame> &frames, size_t from, bool (*what)(const Frame &)) {
    while (from < frames.size() && !what(frames[from])) from++;
    return from;
  }
};

// The rope: no cut-in; the opening spin, then the fade to white starts
// with the eighth fast spin and the spin goes on through it; at the exit
// the fade in, four more spins and the closing turn south, the task ending
// once the camera is back at the distance it had; every record given back.
TEST_F(FieldWarps, TheEscapeRopeSpinsFadesWhiteAndArrivesAtTheExit) {
  ASSERT_TRUE(Continue());
  static const Location exit = {(s32)fkit::kMapA, -1, 110, 106, 2};
  *FieldOverworldState_GetExitLocation(State()) = exit;  // as a cave's entrance stores it
  const u32 freeField = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const std::vector<Frame> frames = Run(WarpWithEscapeRope, nullptr);
  ASSERT_LT(frames.size(), 900u) << "the warp never ended";
  const size_t fadeOut = First(frames, 0, [](const Frame &f) { return f.fading; });
  const size_t arrived = First(frames, fadeOut, [](const Frame &f) { return f.x == exit.x; });
  const size_t fadeIn = First(frames, arrived, [](const Frame &f) { return f.fading; });
  const size_t fadedIn = First(frames, fadeIn, [](const Frame &f) { return !f.fading; });
  ASSERT_LT(fadedIn, frames.size());
  // The task's first frame, then five frames a spin: the opening one and
  // seven fast ones before the fade.
  EXPECT_EQ(fadeOut, 1u + 8 * 5);
  EXPECT_GE(Turns(frames, fadeOut, arrived), 4u) << "spinning through the fade";
  EXPECT_EQ(frames[arrived - 1].brightness, 16) << "white";
  const FX_fx32 mapDistance = frames[fadeIn - 1].distance;
  EXPECT_EQ(frames[fadeIn].distance, mapDistance - 150 * 4096) << "the camera starts moved in";
  EXPECT_GE(Turns(frames, fadedIn, frames.size()), 4u * 3 + 4) << "three more fast spins and the closing turn";
  EXPECT_EQ(frames.back().facing, 1);
  EXPECT_EQ(frames.size() - fadedIn, 62u) << "the camera's 60 frames back";
  EXPECT_EQ(frames.back().distance, mapDistance);
  EXPECT_EQ(sFieldSystem->location->z, exit.z);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), freeField);
  EXPECT_EQ(gAsserts, 0u);
}

// Teleport, as the field move's task hands over: the cut-in first, the
// teleport's effect, a fade through black, the spawn point's fly spot
// reached (the kit's player has no journal yet: no entry to see).
TEST_F(FieldWarps, TeleportShowsItsEffectAndFadesBlackToTheSpawnPoint) {
  ASSERT_TRUE(Continue());
  FieldOverworldState *state = State();
  Location spot;
  Location_InitFly(FieldOverworldState_GetBlackOutWarpId(state), &spot);
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0);
  const std::vector<Frame> frames = Run(FieldWarp_TeleportFadeOut, FieldWarp_InitTeleport(sFieldSystem, lead, HEAP_FIELD_MAP));
  ASSERT_LT(frames.size(), 900u) << "the warp never ended";
  bool sound = false, black = false;
  for (const Frame &f : frames) sound |= f.teleportSound, black |= f.brightness == -16;
  EXPECT_TRUE(sound);
  EXPECT_TRUE(black);
  EXPECT_EQ(sFieldSystem->location->mapId, spot.mapId);
  EXPECT_EQ(sFieldSystem->location->x, spot.x);
  EXPECT_EQ(sFieldSystem->location->z, spot.z);
  EXPECT_EQ(gAsserts, 1u) << "only the kit's missing music of the spawn's map";
}

}  // namespace f_field_warp_test
