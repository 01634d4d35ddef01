// The globe: turning and its limits, taps and drags, the nearest marked
// place, the place data and their limit, and the application opened by its
// script command, registering the own place by keys.
#include <cstring>
#include <filesystem>
#include <memory>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/arc.h"
#include "m2/country.h"
#include "m2/fade.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/nythiav.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
#include "m2/wipe.h"
#include "romfix/romfix.h"
#include "scrcmd_fix.h"

namespace monolith_power_test {
extern bool gNoMusic;
}  // namespace monolith_power_test

namespace nythiav_test {

using namespace QZ_NS;

std::unique_ptr<NythiavWork> GlobeWork() {
  auto w = std::make_unique<NythiavWork>();
  std::memset(w.get(), 0, sizeof(NythiavWork));
  return w;
}

void GlobePlace(NythiavWork *w, s16 first, s16 second, u16 state, u16 country = 1) {
  NythiavPlace &p = w->places[w->placeCount++];
  p.first = first;
  p.second = second;
  p.state = state;
  p.country = country;
}

TEST(Globe, FreeTurningStopsXAtItsLimitsAndTheRestrictedViewStaysInItsBand) {
  struct Row {
    const char *what;
    u16 free, zoom;
    s32 x, y;
    u32 keys;
    s32 wantX, wantY;
  } rows[] = {
      {"up to the top", 1, 1, 0x3DF0, 0, KEY_UP, 0x3E00, 0},
      {"down to the bottom", 1, 1, -0x3DF0, 0, KEY_DOWN, -0x3E00, 0},
      {"far steps of 512", 1, 0, 0, 0, KEY_LEFT, 0, 512},
      {"near steps of 32", 1, 1, 0, 100, KEY_RIGHT, 0, 68},
      {"restricted up at its limit", 0, 1, 0x2020, -12000, KEY_UP, 0x2020, -12000},
      {"restricted up below it", 0, 1, 0x2000, -12000, KEY_UP, 0x2020, -12000},
      {"restricted down at its limit", 0, 1, 0x1300, -12000, KEY_DOWN, 0x1300, -12000},
      {"restricted left stops at -10208", 0, 1, 0x1800, -10208, KEY_LEFT, 0x1800, -10208},
      {"restricted right stops at -13184", 0, 1, 0x1800, -13184, KEY_RIGHT, 0x1800, -13184},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    auto w = GlobeWork();
    w->freeRotation = r.free;
    w->zoom = r.zoom;
    w->rotX = r.x;
    w->rotY = r.y;
    EXPECT_TRUE(Nythiav_Rotate(w.get(), 0, r.keys)) << "a direction was asked, even when a limit stopped it";
    EXPECT_EQ(w->rotX, r.wantX);
    EXPECT_EQ(w->rotY, r.wantY);
  }
  auto w = GlobeWork();
  w->freeRotation = 1;
  EXPECT_TRUE(Nythiav_Rotate(w.get(), KEY_A, 0));
  EXPECT_EQ(w->zoom, 1u) << "A flips the zoom";
  w->freeRotation = 0;
  EXPECT_TRUE(Nythiav_Rotate(w.get(), KEY_A, 0));
  EXPECT_EQ(w->zoom, 1u) << "without free turning the view never zooms out";
  EXPECT_FALSE(Nythiav_Rotate(w.get(), 0, 0));
}

// A touch begins, is held and ends on the drag area; the touch keys of each frame.
struct GlobeTouchFrame {
  bool pressed, held;
  u32 x, y;
};
u32 GlobeTouch(NythiavWork *w, std::initializer_list<GlobeTouchFrame> frames) {
  for (const GlobeTouchFrame &f : frames) {
    w->touchPressed = f.pressed;
    w->touchHeld = f.held;
    w->touchX = f.x;
    w->touchY = f.y;
    Nythiav_ReadTouch(w);
  }
  return w->touchKeys;
}

TEST(Globe, ATapZoomsLikeAAndADragTurnsAsTheOppositeKey) {
  auto w = GlobeWork();
  EXPECT_EQ(GlobeTouch(w.get(), {{true, true, 100, 80}, {false, true, 101, 80}, {false, false, 0, 0}}), (u32)KEY_A)
      << "released within 4 frames, moving less than 4 pixels";
  EXPECT_EQ(GlobeTouch(w.get(), {{true, true, 100, 80}, {false, true, 110, 80}, {false, false, 0, 0}}), 0u)
      << "a move of 10 pixels is no tap";
  EXPECT_EQ(GlobeTouch(w.get(), {{true, true, 100, 80}, {false, true, 100, 80}, {false, true, 100, 80},
                                 {false, true, 100, 80}, {false, true, 100, 80}, {false, true, 100, 80},
                                 {false, false, 0, 0}}),
            0u)
      << "held past the countdown";

  // Dragging left turns the globe as the right key does, by 10 units a pixel near.
  GlobeTouch(w.get(), {{true, true, 100, 80}});
  EXPECT_EQ(GlobeTouch(w.get(), {{false, true, 94, 83}}), (u32)(KEY_RIGHT | KEY_UP));
  EXPECT_EQ(w->dx, 5u) << "the one's complement of -6";
  EXPECT_EQ(w->dy, 3u);
  w->freeRotation = 1;
  w->zoom = 1;
  w->rotY = 0;
  w->rotX = 0;
  Nythiav_Rotate(w.get(), 0, 0);
  EXPECT_EQ(w->rotY, -50);
  EXPECT_EQ(w->rotX, 30);
  w->zoom = 0;
  Nythiav_Rotate(w.get(), 0, 0);
  EXPECT_EQ(w->rotY, -50 - 5 * 85) << "85 units a pixel far";
}

TEST(Globe, TheNearestMarkedPlaceLiesWithin128OnEachAxisAndAcrossTheSeam) {
  auto w = GlobeWork();
  w->rotX = 1000;
  w->rotY = 2000;
  GlobePlace(w.get(), 1000, 2000, 0);  // not met: no marker
  GlobePlace(w.get(), 1128, 2000, 1);  // on the window's edge: outside
  GlobePlace(w.get(), 1100, 2100, 2);  // distance 141
  GlobePlace(w.get(), 1050, 2000, 1);  // distance 50
  GlobePlace(w.get(), 950, 2000, 3);   // distance 50 too, later
  u32 i = 99;
  ASSERT_TRUE(Nythiav_FindNearestPlace(w.get(), &i));
  EXPECT_EQ(i, 3u) << "the nearest, the first of equals";
  w->places[3].state = 0;
  w->places[4].state = 0;
  ASSERT_TRUE(Nythiav_FindNearestPlace(w.get(), &i));
  EXPECT_EQ(i, 2u);
  w->places[2].state = 0;
  EXPECT_FALSE(Nythiav_FindNearestPlace(w.get(), &i));

  // Half a turn: the view at 32700 finds a place past the seam.
  auto s = GlobeWork();
  s->rotY = 32700;
  GlobePlace(s.get(), 0, -32750, 1);  // 86 units on, across the seam
  ASSERT_TRUE(Nythiav_FindNearestPlace(s.get(), &i));
  EXPECT_EQ(i, 0u);
  EXPECT_LT(Nythiav_GetDistance(0, Nythiav_WrapAngles(32700), 0, Nythiav_WrapAngles(-32750)), 256u);
  EXPECT_EQ(Nythiav_WrapAngles(-1), 65534);
  EXPECT_EQ(Nythiav_WrapAngles(65535), 0);
}

TEST(Globe, PlaceDataPastTheArrayAreRefusedWhole) {
  auto w = GlobeWork();
  std::vector<u8> countries(6 * 1030, 0);
  ASSERT_FALSE(Nythiav_AddCountryPlaces(w.get(), countries.data(), (u32)countries.size()));
  auto fits = GlobeWork();
  std::vector<u8> some(6 * 10, 0);
  some[6 * 3] = 2;  // country 3 has no place
  ASSERT_TRUE(Nythiav_AddCountryPlaces(fits.get(), some.data(), (u32)some.size()));
  EXPECT_EQ(fits->placeCount, 8u) << "record 0 unused";
  std::vector<u8> regions(4 * 3 + 2, 0);  // a short tail is not a record
  ASSERT_TRUE(Nythiav_AddRegionPlaces(fits.get(), regions.data(), (u32)regions.size(), 86));
  EXPECT_EQ(fits->placeCount, 10u);
  EXPECT_EQ(fits->places[9].region, 2u);
  EXPECT_EQ(fits->places[9].country, 86u);
}

// ---------------------------------------------------------------- the application

bool gGlobeRelease = false;
BOOL GlobeHolderEnds(GameEvent *, int *, void *) { return gGlobeRelease; }

class GlobeApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/0/5/2", "a/1/9/4", "a/0/0/2", "a/0/0/3", "a/0/2/3", "a/0/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_FadeCreate(GAMESYS_HEAP);
    monolith_power_test::gNoMusic = true;
    parent_ = GameEvent_Create(&sys_, nullptr, GlobeHolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(parent_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, parent_);
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, parent_, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
    gd_ = GSYS_GetGameData(&sys_);
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    monolith_power_test::gNoMusic = false;
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    gGlobeRelease = true;
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
    gGlobeRelease = false;
    CreatureGameSystemTest::TearDown();
  }
  void Open() {
    ASSERT_EQ(m2test::RunCommand(vm_, env_, code_, Scrcmd_ProcFld_CallNythiav, {}), SCRCMD_WAIT);
    ASSERT_NE(GSYS_GetNowEvent(&sys_), parent_) << "the application's event runs over the script's";
  }
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    return GSYS_GetNowEvent(&sys_) == parent_;
  }
  // Idle frames, then one press; true when the application ended meanwhile.
  bool Press(u32 keys, int idle = 40) {
    for (int i = 0; i < idle; i++)
      if (Frame()) return true;
    return Frame(keys);
  }
  bool Closed(int frames) {
    for (int i = 0; i < frames; i++)
      if (Frame()) return true;
    return false;
  }
  PlayerInfo *Player() { return GetGameDataPlayerInfo(gd_); }
  RuderEdazuSurvey *Survey() { return getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(gd_)); }
  GameEvent *parent_ = nullptr;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  GameData *gd_ = nullptr;
  std::vector<u8> code_;
};

// Without a place: the menu; register, yes, the first country (not
// divided), yes: the player's record and the survey hold it, and the globe
// comes; B leaves. The next run goes to the globe at once.
TEST_F(GlobeApp, ARegisteredCountryIsSavedAndTheNextRunOpensTheGlobeAtOnce) {
  ASSERT_EQ(RuderEdazuVisitor_GetCountry(Player()), 0u);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_FALSE(Press(KEY_DOWN, 80)) << "the menu, on its second item";
  ASSERT_FALSE(Press(KEY_A));
  ASSERT_FALSE(Press(KEY_A)) << "yes to registering";
  ASSERT_FALSE(Press(KEY_A)) << "the list's first country";
  ASSERT_FALSE(Press(KEY_A)) << "yes, the place is right";
  EXPECT_EQ(RuderEdazuVisitor_GetCountry(Player()), 1u);
  EXPECT_EQ(RuderEdazuVisitor_GetProvince(Player()), 0u);
  EXPECT_EQ(RuderEdazu_GetRegionState(Survey(), 1, 0), 3u);
  ASSERT_FALSE(Press(KEY_B));
  EXPECT_TRUE(Closed(120)) << "with an own place B leaves";

  // Down and A turn and zoom the globe; on the menu they would ask to register.
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_FALSE(Press(KEY_DOWN, 80)) << "the globe at once";
  ASSERT_FALSE(Press(KEY_A));
  ASSERT_FALSE(Press(KEY_B));
  EXPECT_TRUE(Closed(120));
  EXPECT_EQ(RuderEdazuVisitor_GetCountry(Player()), 1u);
  EXPECT_FALSE(QJL_HeapStatusCheck(NYTHIAV_HEAP)) << "heap 124 is gone";
}

// A divided country asks for its region: the list shows only the regions
// its name file holds; the first region is registered.
TEST_F(GlobeApp, ADividedCountryRegistersItsRegion) {
  const u32 country = Country_GetSubdividedCountryCode(13);
  u32 at = 0;
  while (at < COUNTRY_SELECTABLE && gSelectableCountries[at] != country) at++;
  ASSERT_LT(at, (u32)COUNTRY_SELECTABLE);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_FALSE(Press(KEY_DOWN, 80));
  ASSERT_FALSE(Press(KEY_A));
  ASSERT_FALSE(Press(KEY_A));
  for (u32 i = 0; i < at; i++) ASSERT_FALSE(Press(KEY_DOWN, i ? 2 : 40));
  ASSERT_FALSE(Press(KEY_A)) << "the divided country";
  ASSERT_FALSE(Press(KEY_A)) << "its first region";
  ASSERT_FALSE(Press(KEY_A)) << "yes";
  const u8 *order = nullptr;
  u32 length = 0;
  ASSERT_TRUE(Country_GetRegionOrder(country, &order, &length));
  EXPECT_EQ(RuderEdazuVisitor_GetCountry(Player()), country);
  EXPECT_EQ(RuderEdazuVisitor_GetProvince(Player()), order[0]);
  EXPECT_EQ(RuderEdazu_GetRegionState(Survey(), country, order[0]), 3u);
  ASSERT_FALSE(Press(KEY_B));
  EXPECT_TRUE(Closed(120));
}

// Without an own place, leaving the globe returns to the menu; cancelling
// the menu ends the application and registers nothing.
TEST_F(GlobeApp, WithoutAPlaceTheGlobeReturnsToTheMenu) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_FALSE(Press(KEY_A, 80)) << "look at the globe";
  ASSERT_FALSE(Press(KEY_B));
  EXPECT_FALSE(Closed(80)) << "back at the menu";
  ASSERT_FALSE(Press(KEY_B));
  EXPECT_TRUE(Closed(120));
  EXPECT_EQ(RuderEdazuVisitor_GetCountry(Player()), 0u);
}

// Place data past the array: no globe, the application leaves at once.
TEST_F(GlobeApp, PlaceDataPastTheArrayEndTheApplication) {
  std::vector<romfix::Bytes> members(20);
  members[18].assign(6 * 1100, 0);
  ASSERT_TRUE(romfix::WriteFile("a/0/5/2", romfix::Varc(members)));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(Closed(120));
  EXPECT_EQ(RuderEdazuVisitor_GetCountry(Player()), 0u);
  EXPECT_FALSE(QJL_HeapStatusCheck(NYTHIAV_HEAP));
}

}  // namespace nythiav_test
