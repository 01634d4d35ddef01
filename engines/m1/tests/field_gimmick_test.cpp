// The zone gimmick of the running field: the zone table's choice, the
// overlay loaded while a field shows the zone, and which of the saved words
// outlive a rebuilt field, a zone change and a new save block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_actor.h"
#include "m1/field_gimmick.h"
#include "m1/field_map_control.h"
#include "m1/field_menu.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/key.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_gimmick_test {

constexpr u32 kWordAt = 4, kLastingAt = 132;
constexpr u32 kWord = 0x1234, kLasting = 7;

// What a frame showed of the gimmick.
struct Seen {
  u16 zone;
  s32 id;
  u32 word;
  s16 lasting;
  bool overlay;  // zone A's gimmick's
  bool field;    // a running field
  s32 gz;        // the player's tile
};

class GimmickRun : public m1test::FieldRunTest {
 protected:
  void TearDown() override {
    PortFieldMenu_button = 0;
    FieldRunTest::TearDown();
  }
  // The kit's game saved on zone A's gimmick with user word 0 and lasting
  // value 0 set, at (x, z) facing `face`.
  static std::vector<romfix::Bytes> SavedWithWords(u32 x, u32 z, u32 face) {
    std::vector<romfix::Bytes> save = SavedGameAt(x, z, face, {});
    romfix::Bytes &g = save[48];
    m1test::SavePut32(g, 0, m1kit::kKitZoneGimmick);
    m1test::SavePut32(g, kWordAt, kWord);
    m1test::SavePut16(g, kLastingAt, (u16)kLasting);
    return save;
  }
  static Seen Look(GSYS *gsys) {
    u8 *state = GameData_GetGimmickState(GSYS_GetGameData(gsys));
    Field *field = (Field *)GSYS_GetField(gsys);
    const bool running = field && Field_CheckMapLoadFinished(field) && Field_GetPlayer(field);
    s16 lasting;
    std::memcpy(&lasting, GimmickState_GetFlags(state), 2);
    return {running ? Field_GetPlayerStateZoneID(field) : (u16)0xFFFF, GimmickState_GetID(state),
            GimmickState_GetUserData(state)[0], lasting, m1test::OverlayLoaded((s32)m1kit::KitGimmickOverlay(m1kit::kKitZoneGimmick)),
            running, running ? (s32)GetGPosZ(FieldPlayer_GetActor(Field_GetPlayer(field))) : -1};
  }
  // Continues `save`; keys(frame, seen so far) is held on each tick once the
  // field first ran without an event; every tick after that is seen.
  static std::vector<Seen> Run(const std::vector<romfix::Bytes> &save,
                               const std::function<u32(int, const std::vector<Seen> &)> &keys, int ticks) {
    std::vector<Seen> seen;
    m1test::ResetCaught reset;
    ContinueTheSave(save);
    int n = -1;
    for (int tick = 0; tick < 2400 && n < ticks; tick++) {
      GSYS *gsys = PortTest_EntryGameSystem;
      Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      if (n < 0 && field && Field_CheckMapLoadFinished(field) && !GSYS_GetNowEvent(gsys)) n = 0;
      PressKeys(n >= 0 ? keys(n, seen) : 0u);
      QJLAppMainLoopPass();
      if (n < 0) continue;
      n++;
      seen.push_back(Look(gsys));
    }
    return seen;
  }
};

// The continued game keeps its saved gimmick and words, and its field loads
// the gimmick's overlay. The bag closes the field, which unloads it, and the
// rebuilt field loads it again with the words untouched.
TEST_F(GimmickRun, TheBagAndBackKeepTheWordsAndReloadTheOverlay) {
  PortFieldMenu_button = 2;
  bool closed = false;
  const auto keys = [&](int n, const std::vector<Seen> &seen) -> u32 {
    if (n == 2) return KEY_X;
    if (seen.empty() || n % 2 || !m1test::InEventChain(PortTest_EntryGameSystem, EventFieldMenu_Callback)) return 0;
    closed = closed || std::any_of(seen.begin(), seen.end(), [](const Seen &s) { return !s.field; });
    return !seen.back().field ? 0u : closed ? (u32)KEY_B : (u32)KEY_A;
  };
  const std::vector<Seen> seen = Run(SavedWithWords(8, 8, 1), keys, 500);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().id, (s32)m1kit::kKitZoneGimmick);
  EXPECT_TRUE(seen.front().overlay);
  size_t gone = 0, back = 0;
  for (size_t i = 0; i < seen.size(); i++) {
    if (!gone && !seen[i].field) gone = i;
    if (gone && !back && seen[i].field) back = i;
  }
  ASSERT_NE(gone, 0u) << "the bag closed the field";
  ASSERT_NE(back, 0u) << "and the field came back";
  EXPECT_FALSE(seen[gone].overlay) << "the closed field's gimmick ended";
  for (const Seen &s : seen) {
    EXPECT_EQ(s.id, (s32)m1kit::kKitZoneGimmick);
    EXPECT_EQ(s.word, kWord);
    EXPECT_EQ(s.lasting, (s16)kLasting);
  }
  EXPECT_TRUE(seen.back().overlay);
  EXPECT_TRUE(seen.back().field);
}

// Through the door to zone B, which has no gimmick: the user words are
// cleared and the overlay unloaded; back in A the gimmick is chosen again
// with cleared words. The lasting value survives both changes.
TEST_F(GimmickRun, ZoneChangesClearTheWordsButNotTheLastingValues) {
  // South until in B, there north until a tile off the door, then south.
  bool inB = false, offTheDoor = false;
  const auto keys = [&](int, const std::vector<Seen> &seen) -> u32 {
    if (seen.empty() || !seen.back().field) return 0u;
    if (seen.back().zone == m1kit::kZoneB) inB = true;
    if (!inB) return (u32)KEY_DOWN;
    if (seen.back().zone != m1kit::kZoneB) return 0u;
    offTheDoor = offTheDoor || seen.back().gz == m1kit::kZoneBDoorZ - 1;
    return (u32)(offTheDoor ? KEY_DOWN : KEY_UP);
  };
  const std::vector<Seen> seen = Run(SavedWithWords(m1kit::kZoneADoorX, m1kit::kZoneADoorZ - 2, 1), keys, 400);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().word, kWord);
  const auto isB = [](const Seen &s) { return s.zone == m1kit::kZoneB; };
  const auto b = std::find_if(seen.begin(), seen.end(), isB);
  ASSERT_NE(b, seen.end()) << "the door's map change";
  EXPECT_EQ(b->id, -1);
  EXPECT_EQ(b->word, 0u);
  EXPECT_FALSE(b->overlay);
  EXPECT_EQ(b->lasting, (s16)kLasting);
  const auto a = std::find_if(b, seen.end(), [](const Seen &s) { return s.zone == m1kit::kZoneA; });
  ASSERT_NE(a, seen.end()) << "B's door leads back";
  EXPECT_EQ(a->id, (s32)m1kit::kKitZoneGimmick);
  EXPECT_EQ(a->word, 0u) << "chosen again, cleared";
  EXPECT_TRUE(a->overlay);
  EXPECT_EQ(a->lasting, (s16)kLasting);
}

// The zone table: the first record of a zone wins, a zone without one has
// no gimmick, an id past the table is none (with one line), and a record
// cut short at the member's end is not read.
TEST_F(GimmickRun, TheZoneTableChoosesTheFirstRecordWithinTheTable) {
  struct Case {
    u16 zone;
    s32 want;
  };
  const Case cases[] = {
      {(u16)m1kit::kZoneA, (s32)m1kit::kKitZoneGimmick},
      {3, 9},
      {(u16)m1kit::kKitGimmickTwiceZone, 4},
      {(u16)m1kit::kZoneB, -1},
      {(u16)m1kit::kKitGimmickPastZone, -1},
      {(u16)m1kit::kKitGimmickTailZone, -1},
  };
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        GameData *gd = GSYS_GetGameData(gsys);
        u8 *state = GameData_GetGimmickState(gd);
        for (const Case &c : cases) {
          SCOPED_TRACE(c.zone);
          GimmickState_GetUserData(state)[3] = 99;
          GimmickState_GetFlags(state)[0] = 5;
          testing::internal::CaptureStderr();
          GameData_SetGimmickByZone(gd, c.zone);
          const std::string said = testing::internal::GetCapturedStderr();
          EXPECT_EQ(GimmickState_GetID(state), c.want);
          EXPECT_EQ(GimmickState_GetUserData(state)[3], 0u);
          EXPECT_EQ(GimmickState_GetFlags(state)[0], 5);
          EXPECT_EQ(said.find("past the table") != std::string::npos, c.zone == m1kit::kKitGimmickPastZone) << said;
        }
        // Only a new save block clears the lasting values.
        GimmickSave_Init(state);
        EXPECT_EQ(GimmickState_GetID(state), -1);
        EXPECT_EQ(GimmickState_GetFlags(state)[0], 0);
      },
      0));
}

// A saved id past the table (a damaged save) starts, steps and ends
// nothing: no overlay, no operation.
TEST_F(GimmickRun, AnIdPastTheTableDispatchesNothing) {
  std::vector<romfix::Bytes> save = SavedWithWords(8, 8, 1);
  m1test::SavePut32(save[48], 0, 77);
  const std::vector<Seen> seen = Run(save, [](int, const std::vector<Seen> &) { return 0u; }, 6);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.back().field);
  EXPECT_EQ(seen.back().id, 77);
  for (u32 id = 0; id < m1kit::kGimmickCount; id++)
    if (m1kit::KitGimmickOverlay(id)) {
      EXPECT_FALSE(m1test::OverlayLoaded((s32)m1kit::KitGimmickOverlay(id))) << id;
    }
}

}  // namespace m1_field_gimmick_test
