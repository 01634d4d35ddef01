// The field's event checks in the running game: a continued save placed by
// zone A's door, talker and sign, the pads pressed over the main frames,
// and what the checks start: the talker's and the sign's scripts, and the
// door's way to zone B and back.
#include <optional>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/key.h"

using namespace QZ_NS;

namespace m1_field_event_run_test {
// The script events the game asked for: script and parent actor's id.
struct ScriptCall {
  u32 script;
  s32 actor;
  bool operator==(const ScriptCall &) const = default;
};
std::vector<ScriptCall> gScriptCalls;
}  // namespace m1_field_event_run_test

extern "C" GameEvent *__real__ZN3kmv22EventScriptCall_CreateEPNS_4GSYSEjPNS_8FldActorEt(GSYS *, u32, FldActor *, u16);
extern "C" GameEvent *__wrap__ZN3kmv22EventScriptCall_CreateEPNS_4GSYSEjPNS_8FldActorEt(GSYS *gsys, u32 script,
                                                                                         FldActor *actor, u16 heap) {
  m1_field_event_run_test::gScriptCalls.push_back({script, actor ? (s32)GetActorUID(actor) : -1});
  return __real__ZN3kmv22EventScriptCall_CreateEPNS_4GSYSEjPNS_8FldActorEt(gsys, script, actor, heap);
}

namespace m1_field_event_run_test {

constexpr u16 kFacingAngles[4] = {0x0000, 0x8000, 0x4000, 0xC000};

class EventRun : public m1test::FieldRunTest {
 protected:
  void SetUp() override {
    FieldRunTest::SetUp();
    gScriptCalls.clear();
  }
  // The kit's saved game with the player on (x, z) of zone A facing `face`
  // and the talker behind the saved person.
  static std::vector<romfix::Bytes> SavedAt(u32 x, u32 z, u32 face) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &player = save[28];
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (x << 16) + 0x8000);
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 12, (z << 16) + 0x8000);
    m1test::SavePut16(player, m1test::kSavedPlayerMirror + 24, kFacingAngles[face]);
    const romfix::Bytes talker = m1kit::KitSavedPerson(m1kit::kZoneATalker);
    std::copy(talker.begin(), talker.end(), save[41].begin() + ACTOR_SAVE_RECORD_SIZE);
    return save;
  }
  // Where the player stood after each main frame: zone and tile.
  public:
  struct Place {
    u32 zone;
    s32 gx, gz;
  };
  // keys(seen) is held on the next main frame.
  static std::vector<Place> Run(const std::vector<romfix::Bytes> &save,
                                const std::function<u32(const std::vector<Place> &)> &keys, int frames) {
    std::vector<Place> seen;
    RunMainFrames(
        save, [](Field *) {}, nullptr,
        [&](Field *, int) {
          // The frame may have closed the field it began on.
          GSYS *gsys = PortTest_EntryGameSystem;
          Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
          if (!field || !Field_GetPlayer(field)) return;
          FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
          seen.push_back({Field_GetPlayerStateZoneID(field), GetGPosX(a), GetGPosZ(a)});
        },
        frames, [&](int) { return keys(seen); });
    return seen;
  }
};

u32 PressOnce(const std::vector<EventRun::Place> &seen) { return seen.size() == 2 ? (u32)KEY_A : 0u; }

// A on the talker starts his script with him as its actor; A on the sign
// starts its script only while the player faces it the way it is read.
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
TEST_F(EventRun, TheDoorLeadsToZoneBAndBack) {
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
}

}  // namespace m1_field_event_run_test
