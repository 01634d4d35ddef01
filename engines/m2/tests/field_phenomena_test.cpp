// Map phenomena on the kit's field: when a spot may appear and where, the
// count the rolls keep or reset, the spot kept across a map's close and
// open, and what stepping onto it gives; then a walk in the kit's grass
// that meets the shaking grass's creature.
#include <cstring>
#include <functional>
#include <vector>

#include "kit_field_fixture.h"
#include "kit_field_process.h"
#include "host/asset.h"

#include "m2/btl_setup.h"
#include "m2/encount.h"
#include "m2/encount_effect.h"
#include "m2/event_battle.h"
#include "m2/field_effects.h"
#include "m2/field_encount.h"
#include "m2/field_phenomena.h"
#include "m2/field_player.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/map_tile.h"
#include "m2/pass_power.h"
#include "m2/player_save.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"

namespace m2test {
extern bool gQuietRing;
}

namespace field_phenomena_test {

using namespace QZ_NS;

struct SpotBytes {
  u16 zone, x, y, z;
  FX_fx32 height;
  u8 kind, state;
};

SpotBytes ReadSpot(GameData *gd) {
  SpotBytes s;
  std::memcpy(&s, GameData_GetEncountState(gd)->spot, sizeof s);
  return s;
}

void PutSpot(GameData *gd, u16 x, u16 z, u8 kind, u8 state = 1, u16 zone = 0) {
  u8 *spot = GameData_GetEncountState(gd)->spot;
  std::memset(spot, 0, 16);
  const SpotBytes s = {zone, x, 0, z, 0, kind, state};
  std::memcpy(spot, &s, sizeof s);
}

// Every search row spans the same rectangle around the player.
void SearchAll(s8 xl, s8 xh, s8 zl, s8 zh) {
  for (PhenomenonSearchOffset &o : sPhenomenonSearchOffsets) o = {xl, xh, zl, zh};
}

// The zone's table with shaking grass of one slot, its grass rows off so
// no step battle gets in the way.
void ShakingGrass(EncSys *enc) {
  enc->table->kinds[ENC_TYPE_GRASS] = 0;
  enc->table->kinds[ENC_TYPE_SHAKING_GRASS] = 1;
  for (EncountSlot &s : enc->table->shakingGrass) s = {7, 5, 5};
}

// The encounter tables, opened again now that they are here.
void UseEncounterTables(GameData *gd, void (*useKitArchive)(const char *)) {
  if (!std::filesystem::exists("a/1/2/7")) useKitArchive("a/1/2/7");
  EventData *ed = GameData_GetEventData(gd);
  QJL_ArcToolFree(ed->encounterArc);
  ed->encounterArc = QJL_ArcSysCreateFileHandle(127, GAMESYS_HEAP);
}

void GiveFirstBadge(GameData *gd) { addBadge(getTrainerCardData_wrapper(GameData_GetSaveControl(gd)), 0); }

class PhenomenaTest : public m2test::KitFieldTest {
 public:
  GameData *gd_ = nullptr;
  EncSys *enc_ = nullptr;

 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    UseEncounterTables(GSYS_GetGameData(&sys_), &UseKitArchive);
    PassPower_Init();
    OpenAt(9, 20);
  }
  // The patch of grass at (8-11, 20-21); the markers' kinds loaded, the
  // first badge held and shaking grass in the table.
  void OpenAt(s32 x, s32 z) {
    Open(0, x, z);
    for (u32 k = 0; k < ENCOUNT_MARKER_KINDS; k++) {
      const u32 id = ENCOUNT_EFFECT_KIND_FIRST + k;
      FieldEffects_Load(Field_GetFieldEffects(field_), &id, 1);
    }
    gd_ = GSYS_GetGameData(&sys_);
    enc_ = Field_GetEncountSystem(field_);
    GiveFirstBadge(gd_);
    ShakingGrass(enc_);
  }
  EncountState *State() { return GameData_GetEncountState(gd_); }
};

TEST_F(PhenomenaTest, TileKindsFollowTheTerrainClassOnEncounterTiles) {
  const u32 enc = TILE_FLAG_ENCOUNTER << 16;
  const struct {
    u32 attr, kind;
  } cases[] = {{32, 7},      {enc | 32, 7}, {enc | 4, 0},  {4, 8},       {enc | 5, 1},  {enc | 33, 2},
               {enc | 8, 3}, {enc | 10, 4}, {enc | 61, 5}, {enc | 63, 6}, {enc | 67, 6}, {enc | 62, 8},
               {TILE_NONE, 8}};
  for (const auto &c : cases) EXPECT_EQ(EffectEncount_GetTileKind(c.attr), c.kind) << std::hex << c.attr;
}

// The kit's zone takes setting row 0: five steps, then a sure roll.
TEST_F(PhenomenaTest, NoSpotBeforeTheFirstBadgeOnRailsOrWhereTheMatrixNamesAnotherZone) {
  struct Case {
    const char *name;
    std::function<void(PhenomenaTest *)> set;
    bool counts;  // the step still counts
  };
  const std::vector<Case> cases = {
      {"all open", [](PhenomenaTest *) {}, true},
      {"no badge", [](PhenomenaTest *t) { getTrainerCardData_wrapper(GameData_GetSaveControl(t->gd_))->badges = 0; },
       false},
      {"rails", [](PhenomenaTest *t) { PlayerState_SetIsRail(GameData_GetPlayerState(t->gd_), TRUE); }, false},
      {"another zone here", [](PhenomenaTest *t) { GameData_GetPlayerState(t->gd_)->zoneId = 1; }, false},
      {"no phenomenon rows", [](PhenomenaTest *t) { t->enc_->table->kinds[ENC_TYPE_SHAKING_GRASS] = 0; }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EncountSystem_CancelPhenomenon(enc_);
    GiveFirstBadge(gd_);
    PlayerState_SetIsRail(GameData_GetPlayerState(gd_), FALSE);
    GameData_GetPlayerState(gd_)->zoneId = 0;
    ShakingGrass(enc_);
    SearchAll(1, 1, 0, 0);  // the tile east of the player
    ASSERT_EQ(enc_->phenomena->stepThreshold, 5);
    State()->phenomenonSteps = 4;
    c.set(this);
    UpdatePhenomenon(enc_);
    const SpotBytes s = ReadSpot(gd_);
    if (!c.counts) {
      EXPECT_EQ(s.state, 0);
      EXPECT_EQ(State()->phenomenonSteps, 4u);
      continue;
    }
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.z, 20);
    EXPECT_EQ(s.kind, 0) << "grass";
    EXPECT_EQ(State()->phenomenonSteps, 0u);
    ASSERT_NE(enc_->phenomena->effect, nullptr) << "the marker";
    VEC_Vec pos;
    FieldEffects_GetObjectPos(enc_->phenomena->effect, &pos);
    EXPECT_EQ(pos.x, 10 * kTile + kTile / 2);
    // With a spot standing, no second one and no count.
    UpdatePhenomenon(enc_);
    EXPECT_EQ(State()->phenomenonSteps, 0u);
  }
}

TEST_F(PhenomenaTest, AFailedRollResetsTheCountAnOccupiedCandidateOrAnotherGroupDoesNot) {
  SearchAll(1, 1, 0, 0);
  State()->phenomenonSteps = 7;
  enc_->phenomena->chance = 0;
  UpdatePhenomenon(enc_);
  EXPECT_EQ(State()->phenomenonSteps, 0u) << "a failed roll";
  EXPECT_EQ(ReadSpot(gd_).state, 0);

  enc_->phenomena->chance = 100;
  SearchAll(0, 0, 0, 0);  // the player's own tile, which he stands on
  State()->phenomenonSteps = 7;
  UpdatePhenomenon(enc_);
  EXPECT_EQ(State()->phenomenonSteps, 8u) << "an occupied candidate";
  EXPECT_EQ(ReadSpot(gd_).state, 0);

  // Only rippling water in the zone: the grass around is no candidate.
  enc_->table->kinds[ENC_TYPE_SHAKING_GRASS] = 0;
  enc_->table->kinds[ENC_TYPE_RIPPLING_WATER] = 1;
  SearchAll(-3, 3, -3, 3);
  UpdatePhenomenon(enc_);
  EXPECT_EQ(enc_->phenomena->candidateCount, 0);
  EXPECT_EQ(State()->phenomenonSteps, 9u);
  EXPECT_EQ(ReadSpot(gd_).state, 0);

  // A saved count past the counter's limit reads as the limit, and the
  // count never wraps.
  State()->phenomenonSteps = 0xFFFFFFFF;
  enc_->table->kinds[ENC_TYPE_SHAKING_GRASS] = 1;
  SearchAll(1, 1, 0, 0);
  UpdatePhenomenon(enc_);
  EXPECT_EQ(ReadSpot(gd_).state, 1);
}

// The ROM's offsets may span more tiles than the list holds: it stops at
// 121, in the search's order, row by row from the north-west corner.
TEST_F(PhenomenaTest, TheCandidatesStopAtTheirLastRecord) {
  sPhenomenonKindMasks[PHENOMENON_KIND_NONE] = 1;  // plain ground counts too
  SearchAll(-8, 8, -8, 8);
  State()->phenomenonSteps = 5;
  UpdatePhenomenon(enc_);
  const EffectEncount *p = enc_->phenomena;
  ASSERT_EQ(p->candidateCount, PHENOMENON_CANDIDATES);
  EXPECT_EQ(p->candidates[0].x, 1);
  EXPECT_EQ(p->candidates[0].z, 12);
  EXPECT_EQ(p->candidates[120].x, 1 + 120 % 17);
  EXPECT_EQ(p->candidates[120].z, 12 + 120 / 17);
}

// The generator's next `n` draws skipped, from its pinned seed.
void PinAndSkip(u32 n) {
  PortGame_PinLC();
  for (u32 i = 0; i < n; i++) QJL_RandomLCAlt(1000);
}

// The first skip whose next draw of 1000 satisfies `pred`.
u32 SkipFor(const std::function<bool(u32)> &pred) {
  for (u32 n = 0; n < 200; n++) {
    PinAndSkip(n);
    if (pred(QJL_RandomLCAlt(1000))) return n;
  }
  ADD_FAILURE() << "no such draw";
  return 0;
}

TEST_F(PhenomenaTest, WingsAndDustItemsDrawInTheirRanges) {
  for (u32 n = 0; n < 40; n++) {
    PinAndSkip(n);
    const u32 a = QJL_RandomLCAlt(1000), b = QJL_RandomLCAlt(600);
    PinAndSkip(n);
    EXPECT_EQ(GetRandomWingItemID(), a >= 900 ? 571u : 565u + b / 100) << n;
    PinAndSkip(n);
    const u32 d = QJL_RandomLCAlt(1000);
    const u32 second = QJL_RandomLCAlt(d < 100 ? 1000 : 1700);
    PinAndSkip(n);
    const u16 dust = EffectEncount_GenDustCloudItem(0);
    if (d < 100) EXPECT_EQ(dust, 80 + second / 100) << n;
    else if (d < 950) EXPECT_EQ(dust, 548 + second / 100) << n;
    else EXPECT_EQ(dust, 229) << n;
    PinAndSkip(n);
    EXPECT_EQ(EffectEncount_GenDustCloudItem(104), 72 + d / 250) << "a shard zone";
  }
}

TEST_F(PhenomenaTest, SteppingOntoTheSpotGivesABattleOrAnItem) {
  s32 x, y, z;
  FieldPlayer_GetGPos(Field_GetPlayer(field_), &x, &y, &z);
  const u16 px = (u16)x, pz = (u16)z;
  // Off the spot nothing happens.
  PutSpot(gd_, px + 1, pz, 0);
  EXPECT_EQ(CreateRandomPhenomenonEvent(enc_), nullptr);
  EXPECT_EQ(ReadSpot(gd_).state, 1);

  // Grass: a forced battle even on the terrain's first step (no grace).
  State()->steps = 0;
  PutSpot(gd_, px, pz, 0, 0x81);
  const u32 before = RecordGet((RecordBlock *)GameData_GetRecords(gd_), 112);
  GameEvent *battle = CreateRandomPhenomenonEvent(enc_);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->callback, EventWildBattleCall_Callback);
  EXPECT_EQ(((WildBattleCallWork *)battle->work)->kind, 1u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(BtlSetup_GetParty(((WildBattleCallWork *)battle->work)->setup, 1), 0), 5,
                               nullptr),
            7u) << "the shaking grass's slot";
  EXPECT_EQ(RecordGet((RecordBlock *)GameData_GetRecords(gd_), 112), before + 1);
  EXPECT_EQ(ReadSpot(gd_).state, 1 | PHENOMENON_SPOT_USED) << "the spot stays, used, bits 0-5 kept";
  GameEvent_Free(battle);

  // No creature to meet: the phenomenon goes.
  enc_->table->kinds[ENC_TYPE_SHAKING_GRASS] = 0;
  PutSpot(gd_, px, pz, 0);
  EXPECT_EQ(CreateRandomPhenomenonEvent(enc_), nullptr);
  EXPECT_EQ(ReadSpot(gd_).state, 0);
  enc_->table->kinds[ENC_TYPE_SHAKING_GRASS] = 1;

  // The shadow gives a wing at 200 and above, the dust cloud an item at
  // 400 and above; below, a battle.
  const struct {
    u8 kind;
    u32 from;
    u32 mission;
  } items[] = {{PHENOMENON_KIND_SHADOW, 200, 25}, {PHENOMENON_KIND_DUST, 400, 26}};
  for (const auto &it : items) {
    SCOPED_TRACE(it.kind);
    const u32 itemSkip = SkipFor([&](u32 r) { return r >= it.from; });
    PinAndSkip(itemSkip + 1);
    const u16 expected = it.kind == PHENOMENON_KIND_SHADOW ? GetRandomWingItemID() : EffectEncount_GenDustCloudItem(0);
    PutSpot(gd_, px, pz, it.kind);
    PinAndSkip(itemSkip);
    GameEvent *ev = CreateRandomPhenomenonEvent(enc_);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->callback, EventScriptCall_Callback);
    EXPECT_EQ(EffectEncount_GetItemId(enc_), expected);
    EXPECT_EQ(ReadSpot(gd_).state, 0) << "an item ends the phenomenon";
    GameEvent_Free(ev);

    PutSpot(gd_, px, pz, it.kind);
    PinAndSkip(SkipFor([&](u32 r) { return r < it.from; }));
    ev = CreateRandomPhenomenonEvent(enc_);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->callback, EventWildBattleCall_Callback);
    GameEvent_Free(ev);
  }
}

TEST_F(PhenomenaTest, TheSpotAnswersItsExactTileAndOnlyOtherActorsCancelIt) {
  s32 x, y, z;
  FieldPlayer_GetGPos(Field_GetPlayer(field_), &x, &y, &z);
  PutSpot(gd_, (u16)x, (u16)z, 0);
  EXPECT_TRUE(EncountState_CheckSpecialEncountPos(State(), x, 0, z));
  EXPECT_FALSE(EncountState_CheckSpecialEncountPos(State(), x, 1, z));
  EXPECT_FALSE(EncountState_CheckSpecialEncountPos(State(), x + 1, 0, z));
  EncountSystem_CancelPhenomenonIfActorHit(enc_);
  EXPECT_EQ(ReadSpot(gd_).state, 1) << "the player on it";
  EffectEncount_ConsumeSpot(enc_);
  EXPECT_EQ(ReadSpot(gd_).state, 1 | PHENOMENON_SPOT_USED);
  EncountSystem_CancelPhenomenon(enc_);
  EXPECT_FALSE(EncountState_CheckSpecialEncountPos(State(), x, 0, z));
  // Nothing to act on: none of them fails.
  EffectEncount_SetEffectHidden(enc_, 1);
  EffectEncount_SetEffectPaused(enc_, 1);
  EffectEncount_ConsumeSpot(nullptr);
  EXPECT_EQ(CreateRandomPhenomenonEvent(nullptr), nullptr);
  UpdatePhenomenon(nullptr);
}

// Through the running field: after five steps on the patch a spot shakes
// beside the player, and walking onto it starts the phenomenon's battle.
class PhenomenonWalk : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    UseEncounterTables(GSYS_GetGameData(&sys_), &UseKitArchive);
    QVL_PersonalInit(0);
    // The map load makes the markers' kinds with the others.
    u32 size = 0;
    u32 *ids = (u32 *)PORT_AssetTestFind("KXCO", "fieldmap_STATIC_LOADED_FIELD_EFFECT_IDS", &size);
    u32 *count = (u32 *)PORT_AssetTestFind("KXCO", "fieldmap_STATIC_LOADED_FIELD_EFFECT_COUNT", &size);
    ASSERT_TRUE(ids && count && *count + ENCOUNT_MARKER_KINDS <= FIELD_EFFECT_IDS_MAX);
    for (u32 k = 0; k < ENCOUNT_MARKER_KINDS; k++) ids[(*count)++] = ENCOUNT_EFFECT_KIND_FIRST + k;
    PassPower_Init();
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    KitFieldProcess::TearDown();
  }
  Field *EnterOnThePatch() { return Enter(8, 20, 3); }
  s32 X() {
    s32 x, y, z;
    FieldPlayer_GetGPos(Field_GetPlayer(GSYS_GetField(&sys_)), &x, &y, &z);
    return x;
  }
  bool StepTo(u32 key, s32 toX) {
    for (int f = 0; f < 60; f++) {
      m2test::HoldKeys(key);
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      if (GSYS_CheckNowEvent(&sys_)) return false;
      if (X() == toX) break;
    }
    m2test::HoldKeys(0);
    for (int f = 0; f < 40; f++) {
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      if (GSYS_CheckNowEvent(&sys_)) return false;
    }
    return true;
  }
};

TEST_F(PhenomenonWalk, WalkingOntoTheShakingGrassMeetsItsCreature) {
  Field *field = EnterOnThePatch();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  EncSys *enc = Field_GetEncountSystem(field);
  GiveFirstBadge(gd);
  ShakingGrass(enc);
  SearchAll(1, 1, 0, 0);
  PartyVsk *lead = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
  VoskParty_AddVsk(GameData_GetParty(gd), lead);
  QJL_HeapFree(lead);

  s32 x = X(), dx = 1;
  int spotAt = 0;
  WildBattleCallWork *w = nullptr;
  for (int step = 1; step <= 30 && !w; step++) {
    if (x + dx < 8 || x + dx > 11) dx = -dx;
    x += dx;
    if (!StepTo(dx > 0 ? KEY_RIGHT : KEY_LEFT, x)) {
      for (GameEvent *e = GSYS_GetNowEvent(&sys_); e; e = e->returnEvent)
        if (e->callback == EventWildBattleCall_Callback) w = (WildBattleCallWork *)e->work;
      ASSERT_NE(w, nullptr) << "a wild battle call at step " << step;
      break;
    }
    if (!spotAt && ReadSpot(gd).state) spotAt = step;
  }
  EXPECT_EQ(spotAt, 5) << "the fifth step places it";
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->kind, 1u);
  const SpotBytes s = ReadSpot(gd);
  EXPECT_EQ(s.x, X());
  EXPECT_EQ(s.state & PHENOMENON_SPOT_USED, PHENOMENON_SPOT_USED);
  PartyVsk *foe = VoskParty_GetVsk(BtlSetup_GetParty(w->setup, 1), 0);
  EXPECT_EQ(VoskParty_GetParam(foe, 5, nullptr), 7u);
  EXPECT_EQ(VoskParty_GetLevel(foe), 5u);
}

// Closing the map suspends the spot; opening its zone again restores the
// marker, unless a battle used the spot or the spot is not this zone's.
TEST_F(PhenomenonWalk, ASuspendedSpotComesBackOnlyInItsZoneAndUnused) {
  const struct {
    const char *name;
    u16 zone;
    u8 extraState;
    u8 kind;
    bool back;
  } cases[] = {
      {"same zone", 0, 0, 0, true},
      {"another zone", 3, 0, 0, false},
      {"used by a battle", 0, PHENOMENON_SPOT_USED, 0, false},
      {"a kind past the table", 0, 0, 9, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    GameData *gd = GSYS_GetGameData(&sys_);
    Field *field = EnterOnThePatch();
    ASSERT_NE(field, nullptr);
      PutSpot(gd, 10, 21, c.kind, (u8)(1 | c.extraState), c.zone);
    Leave(field);
    EXPECT_EQ(ReadSpot(gd).state, (u8)(0x11 | c.extraState)) << "suspended";
    field = EnterOnThePatch();
    ASSERT_NE(field, nullptr);
    EncSys *enc = Field_GetEncountSystem(field);
    const SpotBytes s = ReadSpot(gd);
    if (c.back) {
      EXPECT_EQ(s.state, 1);
      EXPECT_EQ(s.x, 10);
      EXPECT_NE(enc->phenomena->effect, nullptr) << "the marker again";
    } else {
      EXPECT_EQ(s.state, 0) << "dropped";
      EXPECT_EQ(enc->phenomena->effect, nullptr);
    }
    Leave(field);
    std::memset(GameData_GetEncountState(gd)->spot, 0, 16);
  }
}

} // namespace field_phenomena_test
