// Map changes through the game system: the field closes, the zone is swapped
// with the player placed, and the field of the new zone opens; the records
// each kind of change leaves in the game data; the warp halves' routines.
#include <algorithm>
#include <vector>

#include "game_system_fixture.h"
#include "m2_test.h"

#include "m2/event_data.h"
#include "m2/event_mapchange.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_work.h"
#include "m2/field_events.h"
#include "m2/field_status.h"
#include "m2/field_map_control.h"
#include "m2/field_player.h"
#include "m2/field_transition.h"
#include "m2/field_warp_effect.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/height_ex.h"
#include "m2/player_save.h"
#include "m2/resort.h"
#include "m2/season.h"
#include "m2/services.h"
#include "m2/warp_sequence.h"
#include "m2/wipe.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {
struct Seen {
  bool on = false;
  std::vector<u32> beaconZones;
  int flareStarts = 0;
} gSeen;
}  // namespace

extern "C" {
BOOL __real__ZN3kav22PortTransition_InChainEPNS_10GameSystemE(GameSystem *system);
void __real__ZN3kav18GameBeacon_SetZoneEjPNS_8GameDataE(u32 zone, GameData *gd);
void __wrap__ZN3kav18GameBeacon_SetZoneEjPNS_8GameDataE(u32 zone, GameData *gd) {
  if (gSeen.on) gSeen.beaconZones.push_back(zone);
  __real__ZN3kav18GameBeacon_SetZoneEjPNS_8GameDataE(zone, gd);
}
void __real__ZN3kav27FieldLensFlare_RequestStartEPNS_14FieldLensFlareE(FieldLensFlare *flare);
void __wrap__ZN3kav27FieldLensFlare_RequestStartEPNS_14FieldLensFlareE(FieldLensFlare *flare) {
  if (gSeen.on) gSeen.flareStarts++;
  __real__ZN3kav27FieldLensFlare_RequestStartEPNS_14FieldLensFlareE(flare);
}
}

namespace {

constexpr u16 kZone = 4;  // a kit zone whose field opens

class MapChange : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    gd_ = GSYS_GetGameData(&sys_);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/1/2", "a/0/1/3"}) UseKitArchive(a);
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
    GSYS_GetPlayerState(&sys_)->zoneId = kZone;
    LoadFieldGlueOverlay();
    gSeen = {};
  }
  void TearDown() override {
    gSeen.on = false;
    if (Field *field = GSYS_GetField(&sys_)) Run(CreateFieldCloseEvent(&sys_, field));
    GameSystemTest::TearDown();
  }
  // Runs the event to its end through the game system; the frames it took,
  // or -1 when it did not end.
  // With vblank, the V-blank tasks run after each frame as well (an
  // encounter transition's capture waits for them).
  int Run(GameEvent *event, int max = 600, bool vblank = false) {
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < max; n++) {
      if (!GSYS_CheckNowEvent(&sys_)) return n;
      GSYS_Update(&sys_);
      QJL_WipeMain();  // as the main loop does around the game's frame
      QJL_FadeUpdate();
      if (vblank) QJL_VBlankUpdate();
    }
    return GSYS_CheckNowEvent(&sys_) ? -1 : max;
  }
  Field *Open() {
    if (Run(EventFieldOpen_Create(&sys_)) < 0) return nullptr;
    return GSYS_GetField(&sys_);
  }
  PlayerState *Player() { return GameData_GetPlayerState(gd_); }
  static VEC_Vec Tile(s32 x, s32 z) { return VEC_Vec{x << 16, 0, z << 16}; }
  GameData *gd_ = nullptr;
};

// A plain change: the old field goes, the player stands where asked in
// the new zone, and only the new field's heaps are taken.
TEST_F(MapChange, APlainChangeClosesSwapsAndOpensTheField) {
  Field *old = Open();
  ASSERT_NE(old, nullptr);
  const u32 rootFree = QJL_HeapGetFreeSize(1);
  const VEC_Vec at = Tile(3, 5);
  gSeen.on = true;
  ASSERT_GT(Run(EventMapChange_CreateGridDefault(&sys_, old, kZone, &at, 3)), 0);
  Field *now = GSYS_GetField(&sys_);
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(Field_CheckMapLoadFinished(now));
  EXPECT_EQ(PlayerState_GetZoneID(Player()), kZone);
  EXPECT_EQ(PlayerState_GetWPos(Player())->x >> 16, 3) << "on the tile asked for";
  EXPECT_EQ(PlayerState_GetWPos(Player())->z >> 16, 5);
  EXPECT_EQ(PlayerState_GetRotation(Player()), 0xC000) << "grid right is warp right";
  EXPECT_EQ(gSeen.beaconZones, std::vector<u32>{kZone});
  EXPECT_EQ(gSeen.flareStarts, 0) << "a scripted change asks no lens flare";
  EXPECT_EQ(QJL_HeapGetFreeSize(1), rootFree) << "the old field's heaps went with it";
}

// The V-blank runs after every frame of a change, as the main loop runs it,
// and on after the new field is up: nothing of the old field is read once
// it is freed (the address sanitizer build checks each read).
TEST_F(MapChange, TheVBlankRunsThroughAChangeAndAfterIt) {
  ASSERT_NE(Open(), nullptr);
  for (int change = 0; change < 2; change++) {
    SCOPED_TRACE(change);
    Field *old = GSYS_GetField(&sys_);
    const VEC_Vec at = Tile(3 + change, 5);
    ASSERT_GT(Run(EventMapChange_CreateGridDefault(&sys_, old, kZone, &at, 3), 600, true), 0);
    Field *now = GSYS_GetField(&sys_);
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(Field_CheckMapLoadFinished(now));
    for (int i = 0; i < 10; i++) QJL_VBlankUpdate();
    EXPECT_EQ(PlayerState_GetWPos(Player())->x >> 16, 3 + change);
  }
}

// Warps made from a warp entry ask the lens flare on arrival; scripted
// ones only when the game data holds a request, which is then spent.
TEST_F(MapChange, TheLensFlareIsAskedByDoorsOrByARequest) {
  ASSERT_NE(Open(), nullptr);
  gSeen.on = true;
  const VEC_Vec at = Tile(2, 2);
  ASSERT_GT(Run(EventMapChangeWarp_CreateGrid(&sys_, GSYS_GetField(&sys_), kZone, &at, 1, 0)), 0);
  EXPECT_EQ(gSeen.flareStarts, 0);
  GameData_SetLensFlareRequested(gd_, 1);
  ASSERT_GT(Run(EventMapChangeWarpPad_Create(&sys_, nullptr, kZone, &at, 1)), 0);
  EXPECT_EQ(gSeen.flareStarts, 1);
  EXPECT_EQ(GameData_GetLensFlareRequested(gd_), 0u) << "the request is spent";
  ZoneWarp door{};
  door.destZone = kZone;
  door.destWarp = 0;
  ASSERT_GT(Run(EventMapChangeWarp_CreateFromEntity(&sys_, GSYS_GetField(&sys_), &door, 0)), 0);
  EXPECT_EQ(gSeen.flareStarts, 2);
  EXPECT_EQ(PlayerState_GetZoneID(Player()), kZone) << "an entrance the zone lacks: its fly position";
}

// Into the shared forest and back: the season follows the linked game
// while there, and the way out returns to the place the way in left.
TEST_F(MapChange, TheForestLinkGoesInAndComesBack) {
  ASSERT_NE(Open(), nullptr);
  VEC_Vec start;
  FieldPlayer_GetWPos(Field_GetPlayer(GSYS_GetField(&sys_)), &start);
  ZoneSpawnInfo back;
  EventTessariWarp_CreateReturnLocation(&sys_, GSYS_GetField(&sys_), &back);
  GameData_SetTessariParentSpawnInfo(gd_, &back);
  ZoneSpawnInfo forest;
  CreateZoneChangeData(&forest, kZone, WARP_DIR_UP, 2 << 16, 0, 3 << 16);
  ASSERT_GT(Run(EventTessariWarpIn_CreateCore(&sys_, GSYS_GetField(&sys_), &forest, 0, 0), 600, true), 0);
  EXPECT_EQ(GameData_GetSeasonSync(gd_), 1u);
  EXPECT_TRUE(GameData_IsForceSeasonSync(gd_)) << "the field sees the season forced";
  EXPECT_EQ(PlayerState_GetWPos(Player())->x >> 16, 2);
  EXPECT_EQ(PlayerState_GetWPos(Player())->z >> 16, 3);
  GameData_SetPlayerCount(gd_, 3);
  ASSERT_GT(Run(EventTessariWarp_CreateOut(&sys_), 600, true), 0);
  EXPECT_EQ(GameData_GetSeasonSync(gd_), 0u);
  EXPECT_FALSE(GameData_IsForceSeasonSync(gd_));
  EXPECT_EQ(GameData_GetPlayerCount(gd_), 1u);
  EXPECT_EQ(back.pos.x, start.x) << "the player's own place";
  EXPECT_EQ(PlayerState_GetWPos(Player())->x >> 16, start.x >> 16);
  EXPECT_EQ(PlayerState_GetWPos(Player())->z >> 16, start.z >> 16);
  EXPECT_EQ(ConvWarpDirToAngle(back.direction), 0x8000) << "back facing down";
}

// With a partner walking along the forest is refused: the script says so
// and no change is made.
TEST_F(MapChange, APartnerKeepsThePlayerOutOfTheForest) {
  ASSERT_NE(Open(), nullptr);
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2406);
  ZoneSpawnInfo forest;
  CreateZoneChangeData(&forest, 9, WARP_DIR_UP, 2 << 16, 0, 3 << 16);
  ASSERT_GE(Run(EventTessariWarpIn_CreateCore(&sys_, GSYS_GetField(&sys_), &forest, 0, 0)), 0);
  EXPECT_EQ(PlayerState_GetZoneID(Player()), kZone);
  EXPECT_EQ(GameData_GetSeasonSync(gd_), 0u);
}

// The season may change only when the clock's season differs, the
// destination is outdoors, and the change checks seasons.
TEST_F(MapChange, TheSeasonChangesOnlyOutdoorsAndWhenChecked) {
  u8 current = 0, target = 0;
  GameData_GetSeasons(gd_, &current, &target);
  const u32 other = (target + 1) % 4;
  GameData_SetSeason(gd_, other);
  int outdoors = -1, indoors = -1;
  for (u16 z = 0; z < 40; z++) {
    int &slot = ZoneData_GetAreaID(z) % 2 ? outdoors : indoors;  // the kit's odd areas are outdoors
    if (slot < 0) slot = z;
  }
  ASSERT_GE(outdoors, 0);
  ASSERT_GE(indoors, 0);
  for (int zone : {outdoors, indoors}) {
    MapChangeParam p{};
    InitMapChangeEvent(&p, &sys_);
    p.dest.zone = (u16)zone;
    EventMapChange_LoadSeasons(&p);
    EXPECT_EQ(p.seasonChanged, zone == outdoors ? 1u : 0u) << zone;
    EXPECT_EQ(p.oldSeason, other);
    EXPECT_EQ(p.newSeason, zone == outdoors ? target : other);
  }
  // The core sets it only with the season check.
  ASSERT_NE(Open(), nullptr);
  for (u32 check : {0u, 1u}) {
    MapChangeParam p{};
    InitMapChangeEvent(&p, &sys_);
    CreateZoneChangeData(&p.dest, kZone, WARP_DIR_UP, 1 << 16, 0, 1 << 16);
    p.seasonCheck = check;
    p.seasonChanged = 1;
    p.newSeason = (u16)target;
    ASSERT_GT(Run(EventMapChangeCore_Create(&p, MAP_CHANGE_ORDINARY)), 0);
    EXPECT_EQ(GameData_GetSeason(gd_), check ? target : other) << check;
  }
}

// The union room keeps the beacon's zone; the other kinds tell it.
TEST_F(MapChange, TheUnionRoomKeepsTheBeaconsZone) {
  ASSERT_NE(Open(), nullptr);
  gSeen.on = true;
  MapChangeParam p{};
  InitMapChangeEvent(&p, &sys_);
  const VEC_Vec at = Tile(1, 1);
  CreateZoneChangeData(&p.dest, kZone, WARP_DIR_UP, at.x, at.y, at.z);
  for (u8 kind : {MAP_CHANGE_UNION, MAP_CHANGE_FLY, MAP_CHANGE_ORDINARY}) {
    p.field = GSYS_GetField(&sys_);
    ASSERT_GT(Run(EventMapChangeCore_Create(&p, kind)), 0) << (int)kind;
  }
  EXPECT_EQ(gSeen.beaconZones, (std::vector<u32>{kZone, kZone}));
}

// A warp entry to 256 returns to the next-zone record; diving in stores the
// present place there, and diving out comes back to it facing down.
TEST_F(MapChange, NextZoneRecordRoundTrips) {
  ZoneSpawnInfo back;
  CreateZoneChangeData(&back, 7, WARP_DIR_LEFT, 0x30000, 0, 0x50000);
  GameData_SetNextZone(gd_, &back);
  ZoneWarp toNext{};
  toNext.destZone = WARP_DEST_NEXT_ZONE;
  GameEvent *e = EventMapChangeWarp_CreateFromEntity(&sys_, nullptr, &toNext, 0);
  const MapChangeParam *p = (const MapChangeParam *)GameEvent_GetData(e);
  EXPECT_EQ(p->dest.zone, 7);
  EXPECT_EQ(p->dest.pos.x, 0x30000);
  EXPECT_EQ(p->seasonCheck, 1u);
  EXPECT_EQ(p->lensFlareSuppressed, 0u);
  GameEvent_Free(e);

  PlayerState_SetZoneID(Player(), 9);
  const VEC_Vec here = {0x70000, 0, 0x20000};
  PlayerState_SetWPos(Player(), &here);
  e = EventMapChangeDiveIn_Create(&sys_, kZone);
  EXPECT_EQ(((MapChangeParam *)GameEvent_GetData(e))->dest.direction, WARP_DIR_UP);
  GameEvent_Free(e);
  EXPECT_EQ(GameData_GetNextZone(gd_)->zone, 9);
  EXPECT_EQ(GameData_GetNextZone(gd_)->pos.x, here.x);
  e = EventMapChangeDiveOut_Create(&sys_);
  p = (const MapChangeParam *)GameEvent_GetData(e);
  EXPECT_EQ(p->dest.zone, 9);
  EXPECT_EQ(p->dest.kind, 1u);
  EXPECT_EQ(p->dest.direction, WARP_DIR_DOWN);
  EXPECT_EQ(ConvWarpDirToAngle(p->dest.direction), 0x8000);
  GameEvent_Free(e);
}

// A frame is a transition while a map change runs anywhere on the stack.
TEST_F(MapChange, TheHostSeesATransitionWhileAChangeIsOnTheStack) {
  const VEC_Vec at = Tile(1, 1);
  GameEvent *change = EventMapChange_CreateGridDefault(&sys_, nullptr, kZone, &at, 0);
  GameEvent *close = EventFieldCloseKeepSound_Create(&sys_, nullptr);
  close->returnEvent = change;
  GSYS_SetNowEvent(&sys_, close);
  EXPECT_TRUE(__real__ZN3kav22PortTransition_InChainEPNS_10GameSystemE(&sys_));
  close->returnEvent = nullptr;
  EXPECT_FALSE(__real__ZN3kav22PortTransition_InChainEPNS_10GameSystemE(&sys_));
  GSYS_SetNowEvent(&sys_, nullptr);
  EXPECT_FALSE(__real__ZN3kav22PortTransition_InChainEPNS_10GameSystemE(&sys_));
  GameEvent_Free(close);
  GameEvent_Free(change);
}

// The avenue's own person list lives only in the avenue and its sub-zone;
// any zone change clears the zone-changed work value the change set.
TEST_F(MapChange, TheAvenueListFollowsTheZone) {
  void **list = GameData_GetDideDovuviPersonListPtr(gd_);
  ResortWork *work = GameData_GetResortWork(gd_);
  GameData_UpdateZoneChangeFlag(gd_, kZone, kZone);
  EXPECT_EQ(ResortWork_Get(work, AVENUE_WORK_ZONE_CHANGED), 0) << "the same zone is no change";
  GameData_UpdateZoneChangeFlag(gd_, 491, kZone);
  EXPECT_EQ(ResortWork_Get(work, AVENUE_WORK_ZONE_CHANGED), 1);
  GameData_UpdateDideDovuviForZone(gd_, 491);
  ASSERT_NE(*list, nullptr);
  EXPECT_EQ(DideDovuviPersonList_GetCount((DideDovuviPersonList *)*list), 8u);
  EXPECT_EQ(ResortWork_Get(work, AVENUE_WORK_ZONE_CHANGED), 0);
  void *kept = *list;
  GameData_UpdateDideDovuviForZone(gd_, 490);
  EXPECT_EQ(*list, kept) << "kept from the sub-zone into the avenue";
  GameData_UpdateDideDovuviForZone(gd_, kZone);
  EXPECT_EQ(*list, nullptr);
}

// Flash used in a zone that needs it turns its flag from "dark" to "lit".
TEST_F(MapChange, FlashUsedLightsADarkZone) {
  FieldStatus *status = GameData_GetFieldStatus(gd_);
  const u32 flags = GetZoneFlashFlags(kZone);
  FieldStatus_SetFlashUsed(status, 0);
  GameData_UpdateFlashStatus(gd_, kZone);
  EXPECT_EQ(FieldStatus_GetFlashPerms(status), flags);
  FieldStatus_SetFlashUsed(status, 1);
  GameData_UpdateFlashStatus(gd_, kZone);
  EXPECT_EQ(FieldStatus_GetFlashPerms(status), (flags & 1) ? ((flags & ~1u) | 2u) : flags);
}

// The gimmick table: the first row of the zone gives its gimmick; a part
// row at the end is no row.
TEST_F(MapChange, TheGimmickTableFindsTheZonesFirstRow) {
  const u8 rows[] = {7, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0, 2, 0};
  const struct {
    u32 zone, size;
    bool found;
    u16 id;
  } cases[] = {{7, sizeof rows, true, 3}, {9, sizeof rows, true, 5}, {1, sizeof rows, false, 0},
               {9, 15, false, 0},         {8, sizeof rows, false, 0}};
  for (const auto &c : cases) {
    u16 id = 0;
    EXPECT_EQ(ZoneGimmickRows_Find(rows, c.size, c.zone, &id), c.found) << c.zone << " in " << c.size;
    EXPECT_EQ(id, c.id);
  }
}

TEST_F(MapChange, WarpDirectionsTurnThePlayer) {
  const struct {
    u32 dir;
    u16 angle;
  } rows[] = {{1, 0}, {2, 0x8000}, {3, 0x4000}, {4, 0xC000}, {0, 0}, {9, 0}};
  for (const auto &r : rows) EXPECT_EQ(ConvWarpDirToAngle(r.dir), r.angle) << r.dir;
}

// The escape rope's return point by the zone the player leaves (which is
// also the remembered outbound location).
TEST_F(MapChange, TheEscapeRopeZoneFollowsTheTwoExits) {
  struct Row {
    u16 now, dest;
    int want;  // the zone the rope returns to, -1 unchanged
  } rows[] = {
      {40, 495, 40},
      {40, 494, -1},
      {158, kZone, GetZoneFlagsEnableEscapeRope(kZone) ? 158 : -1},
      {kZone, 495, -1},
  };
  for (const Row &r : rows) {
    ZoneSpawnInfo mark;
    CreateZoneChangeData(&mark, 999, WARP_DIR_DOWN, 0, 0, 0);
    GameData_SetEscapeRopeZone(gd_, &mark);
    ZoneSpawnInfo now;
    CreateZoneChangeData(&now, r.now, WARP_DIR_DOWN, 0, 0, 0);
    SetGameDataNowSpawnZone(gd_, &now);
    ZoneSpawnInfo dest;
    CreateZoneChangeData(&dest, r.dest, WARP_DIR_DOWN, 0, 0, 0);
    GameData_UpdateEscapeRopeZone(gd_, &dest);
    EXPECT_EQ(GameData_GetEscapeRopeZone(gd_)->zone, r.want < 0 ? 999 : r.want) << r.now << " to " << r.dest;
  }
}

// A request of kind 1 is the exact place; another kind asks for an
// entrance, and an entrance the zone lacks gives its fly position.
TEST_F(MapChange, TheSpawnIsTheRequestOrTheEntranceOrTheFlyPosition) {
  ZoneSpawnInfo request, out;
  CreateZoneChangeData(&request, kZone, WARP_DIR_LEFT, 0x40000, 0, 0x60000);
  SetupZoneChangeSpawn(GameData_GetEventData(gd_), &request, &out);
  EXPECT_EQ(out.pos.x, 0x40000);
  EXPECT_EQ(out.direction, WARP_DIR_LEFT);
  request.kind = 2;
  request.warp = 40;
  SetupZoneChangeSpawn(GameData_GetEventData(gd_), &request, &out);
  ZoneSpawnInfo fly;
  LoadZoneSpawnInfoCheckRail(&fly, kZone);
  EXPECT_EQ(out.zone, kZone);
  EXPECT_EQ(out.pos.x, fly.pos.x);
  EXPECT_EQ(out.pos.z, fly.pos.z);
}

// Creation fills the departure type, the season check and the flare rule
// of each kind.
TEST_F(MapChange, EachKindStartsWithItsOwnRecord) {
  const VEC_Vec at = Tile(1, 2);
  struct Row {
    GameEvent *event;
    u32 departure, seasonCheck, suppressed;
    u8 kind;
  } rows[] = {
      {EventMapChangeWarp_CreateGrid(&sys_, nullptr, kZone, &at, 0, 1), 0, 1, 1, 0},
      {EventMapChangeWarpPad_Create(&sys_, nullptr, kZone, &at, 0), 5, 0, 1, 0},
      {EventMapChangeFakeWarp_Create(&sys_, nullptr, kZone, &at, 0), 0, 0, 1, 0},
      {EventMapChangeEnding_Create(&sys_, nullptr, kZone, &at, 0), 0, 0, 1, 0},
      {EventMapChange_CreateGrid(&sys_, nullptr, MAP_CHANGE_FLY, kZone, &at, 0), 0, 0, 1, MAP_CHANGE_FLY},
      {EventMapChangeDig_Create(&sys_), 0, 1, 0, 0},
      {EventMapChangeTeleport_Create(&sys_), 0, 0, 0, 0},
  };
  for (const Row &r : rows) {
    const MapChangeParam *p = (const MapChangeParam *)GameEvent_GetData(r.event);
    EXPECT_EQ(p->departureType, r.departure);
    EXPECT_EQ(p->seasonCheck, r.seasonCheck);
    EXPECT_EQ(p->lensFlareSuppressed, r.suppressed);
    EXPECT_EQ(p->changeKind, r.kind);
    GameEvent_Free(r.event);
  }
  GameEvent *u = EventUnionRoomWarp_Create(&sys_, nullptr);
  const MapChangeParam *p = (const MapChangeParam *)GameEvent_GetData(u);
  EXPECT_EQ(p->dest.zone, ZONE_UNION_ROOM);
  EXPECT_EQ(p->dest.pos.x, 0xB8000);
  EXPECT_EQ(p->dest.pos.z, 0xF8000);
  GameEvent_Free(u);
}

// ---------------------------------------------------------------- warp halves

TEST_F(MapChange, WarpTypesPickTheirRoutines) {
  const struct {
    u32 type, index;
  } rows[] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 2}, {5, 3}, {6, 5}, {7, 4}, {8, 4}, {255, 4}};
  for (const auto &r : rows) EXPECT_EQ(EventWarpSequence_GetRoutineIndex(r.type), r.index) << r.type;
  WarpSequenceParam s{};
  s.system = &sys_;
  s.gameData = gd_;
  s.departureType = 7;
  s.arrivalType = 3;
  GameEvent *out = EventWarpSequence_CreateOut(&s);
  GameEvent *in = EventWarpSequence_CreateIn(&s);
  EXPECT_EQ(out->callback, EventWarpSequenceOut_RunCamera);
  EXPECT_EQ(in->callback, EventWarpSequenceIn_RunGroundAnime);
  GameEvent_Free(out);
  GameEvent_Free(in);
}

// A plain departure sounds the door unless the exit is the building entry,
// and a season change plays the plain fade out and the banner in.
TEST_F(MapChange, PlainHalvesPickSoundAndTransitions) {
  struct Row {
    u32 exit, entrance, season;
    bool door;
    GameEventFunc out, in;
  } rows[] = {
      {4, 6, 0, true, EventGameTransition_RunWipeOut, EventGameTransition_RunWipeInDown},
      {2, 2, 0, false, EventGameTransition_RunBuildingEntry, EventGameTransition_RunDefaultFadeIn},
      {4, 6, 1, true, EventGameTransition_RunFadeOut, EventGameTransition_SeasonBanner_Callback},
  };
  for (const Row &r : rows) {
    WarpSequenceParam s{};
    s.system = &sys_;
    s.gameData = gd_;
    s.exitEffect = r.exit;
    s.entranceEffect = r.entrance;
    s.seasonChange = r.season;
    GameEvent *host = GameEvent_Create(&sys_, nullptr, EventMapChange_Callback, 0);
    s.parent = host;
    GameEvent *out = EventWarpSequence_CreateOut(&s);
    GSYS_SetNowEvent(&sys_, out);
    m2test::gSounds.clear();
    int seq = 0;
    EXPECT_FALSE(out->callback(out, &seq, out->work));
    GameEvent *t = GSYS_GetNowEvent(&sys_);
    ASSERT_NE(t, out);
    EXPECT_EQ(t->callback, r.out) << r.exit;
    EXPECT_EQ(s.musicChanged, 1u);
    EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), (u16)SE_WARP_DOOR), r.door ? 1 : 0) << r.exit;
    GameEvent_Free(t);
    GameEvent_Free(out);
    GameEvent *in = EventWarpSequence_CreateIn(&s);
    GSYS_SetNowEvent(&sys_, in);
    seq = 0;
    EXPECT_FALSE(in->callback(in, &seq, in->work));
    t = GSYS_GetNowEvent(&sys_);
    ASSERT_NE(t, in);
    EXPECT_EQ(t->callback, r.in) << r.entrance;
    GameEvent_Free(t);
    GameEvent_Free(in);
    GameEvent_Free(host);
    GSYS_SetNowEvent(&sys_, nullptr);
  }
}

// ---------------------------------------------------------------- departure effects

TEST_F(MapChange, QuicksandPullsByTileDistance) {
  const VEC_Vec centre = {(10 * 16) << 12, 0, (10 * 16) << 12};
  const struct {
    s32 dx, dz;
    u32 frames;
  } rows[] = {{0, 0, 0}, {1, 0, 60}, {0, -1, 60}, {1, 1, 60}, {2, 0, 120}, {-1, 3, 120}};
  for (const auto &r : rows) {
    const VEC_Vec at = {centre.x + ((r.dx * 16) << 12) + (5 << 12), 0, centre.z + ((r.dz * 16) << 12)};
    EXPECT_EQ(EventQuicksand_PullFrames(&at, &centre), r.frames) << r.dx << "," << r.dz;
  }
}

TEST_F(MapChange, TheTeleportSoundsByItsChoice) {
  for (u32 choice : {1u, 0u}) {
    GameEvent *e = EventTeleportEffect_Create(nullptr, &sys_, nullptr, choice);
    m2test::gSounds.clear();
    int seq = 0;
    e->callback(e, &seq, e->work);
    EXPECT_EQ(m2test::gSounds, std::vector<u16>{(u16)(choice ? SE_TELEPORT_MOVE : SE_TELEPORT_PLAIN)});
    GameEvent_Free(e);
  }
}

// The escape rope fades out on its 37th run: white, or black when the
// season changes (the banner then shows on arrival).
TEST_F(MapChange, TheEscapeRopeFadesWhiteOrBlackForANewSeason) {
  for (u32 seasonChanged : {0u, 1u}) {
    GameEvent *e = EventEscapeRope_Create(nullptr, &sys_, nullptr, seasonChanged);
    GSYS_SetNowEvent(&sys_, e);
    int seq = 0, runs = 0;
    GameEvent *fade = nullptr;
    while (runs < 60 && !fade) {
      e->callback(e, &seq, e->work);
      runs++;
      if (GSYS_GetNowEvent(&sys_) != e) fade = GSYS_GetNowEvent(&sys_);
    }
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(runs, 37);
    EXPECT_EQ(((GameTransitionWork *)GameEvent_GetData(fade))->fadeKind, seasonChanged ? 3u : 12u);
    GameEvent_Free(fade);
    GameEvent_Free(e);
    GSYS_SetNowEvent(&sys_, nullptr);
  }
}

// The field fade task starts its fade on its first run; with no-wait it is
// gone on its second, without it waits for the fade.
TEST_F(MapChange, TheFieldFadeTaskFreesItselfWhenDone) {
  Field *field = Open();
  ASSERT_NE(field, nullptr);
  QJL_FadeCreate(0);
  QJL_TCBMgr *mgr = Field_GetTCBMgr(field);
  ASSERT_NE(mgr, nullptr);
  const u32 free4 = QJL_HeapGetFreeSize(4);
  FieldFadeTCB_Start(&sys_, field, FIELD_FADE_OUT, 0, 1);
  EXPECT_EQ(Field_GetFadeFlag(field), 1u);
  QJL_TCBMgrUpdate(mgr);
  EXPECT_TRUE(QJL_FadeIsRunning());
  QJL_TCBMgrUpdate(mgr);
  EXPECT_EQ(Field_GetFadeFlag(field), 0u);
  EXPECT_EQ(QJL_HeapGetFreeSize(4), free4);
  QJL_FadeFlush();

  FieldFadeTCB_Start(&sys_, field, FIELD_FADE_IN_SLOW, 1, 0);
  QJL_TCBMgrUpdate(mgr);
  QJL_TCBMgrUpdate(mgr);
  EXPECT_EQ(Field_GetFadeFlag(field), 1u) << "waits for the fade";
  for (int n = 0; n < 200 && Field_GetFadeFlag(field); n++) {
    QJL_FadeUpdate();
    QJL_TCBMgrUpdate(mgr);
  }
  EXPECT_EQ(Field_GetFadeFlag(field), 0u);
  EXPECT_EQ(QJL_HeapGetFreeSize(4), free4);
}

TEST_F(MapChange, HeightAreasHoldTheirEdges) {
  HeightExArea a{10, 20, 3, 2, 0, 1, 0};
  const struct {
    u32 x, z;
    bool in;
  } rows[] = {{10, 20, true}, {12, 21, true}, {13, 20, false}, {10, 22, false}, {9, 20, false}};
  for (const auto &r : rows) EXPECT_EQ(HeightEx_IsPointInArea(r.x, r.z, &a), r.in) << r.x << "," << r.z;
  a.inUse = 0;
  EXPECT_FALSE(HeightEx_IsPointInArea(10, 20, &a));
}

}  // namespace
