// The effects an actor's tiles start as it is set down, steps and jumps,
// watched through the field effects they call, over a small fake terrain;
// and those of rail actors, whose frame runs them, over a rail line's tiles.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "m2_test.h"
#include "rail_net_fix.h"
#include "m2/actor_terrain_effect.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail_actor.h"
#include "m2/field_rail_tilemap.h"
#include "m2/game_data.h"
#include "m2/map_tile.h"

using namespace QZ_NS;

namespace m2test {
extern BOOL (*gTerrainHook)(const VEC_Vec *pos, MapTerrainBuf *out);
}

// Its own scope: the cases of a test program compile in batches.
namespace actor_terrain_effect_test {
namespace {

std::map<std::pair<s32, s32>, u32> gTiles;  // (x, z) -> tile word; absent: plain ground
std::vector<std::string> gCalls;
bool gWatch = false;
u32 gSeason = 0;

void Call(const std::string &s) { gCalls.push_back(s); }

BOOL TileTerrain(const VEC_Vec *p, MapTerrainBuf *out) {
  auto it = gTiles.find({p->x >> GRID_SHIFT, p->z >> GRID_SHIFT});
  out->attr = it == gTiles.end() ? 0 : it->second;
  out->height = 0;
  return !(it != gTiles.end() && it->second == TILE_NONE);
}

} // namespace

// Each effect is recorded while a case watches, and reaches the real one
// otherwise.
#define WRAP(mangled, params, args, record)             \
  extern "C" void __real_##mangled params;               \
  extern "C" void __wrap_##mangled params {              \
    if (gWatch) record;                                  \
    else __real_##mangled args;                          \
  }
// ... the same for the starts that return their effect object.
#define WRAP_TASK(mangled, params, args, record)        \
  extern "C" FldEffTask *__real_##mangled params;        \
  extern "C" FldEffTask *__wrap_##mangled params {       \
    if (!gWatch) return __real_##mangled args;           \
    record;                                              \
    return nullptr;                                      \
  }
WRAP_TASK(_ZN3kav15GrassTask_StartEPNS_12FieldEffectsEPNS_10FieldActorEjj,
     (FieldEffects *e, FieldActor *a, u32 moving, u32 kind), (e, a, moving, kind),
     Call("grass" + std::to_string(moving) + "/" + std::to_string(kind)))
WRAP_TASK(_ZN3kav21FldeffSplash_AddModelEPNS_12FieldEffectsEPNS_10FieldActorE,
     (FieldEffects *e, FieldActor *a), (e, a),
     Call("splash"))
WRAP_TASK(_ZN3kav18FldeffRipple_StartEPNS_12FieldEffectsEPNS_10FieldActorEjj,
     (FieldEffects *e, FieldActor *a, u32 swamp, u32 prev), (e, a, swamp, prev),
     Call("ripple" + std::to_string(swamp) + std::to_string(prev)))
WRAP_TASK(_ZN3kav17Footmark_SetActorEPNS_10FieldActorEPNS_12FieldEffectsEj,
     (FieldActor *a, FieldEffects *e, u32 kind), (a, e, kind),
     Call("foot" + std::to_string(kind)))
WRAP(_ZN3kav18FldeffLeaves_StartEPNS_12FieldEffectsEPNS_10FieldActorE,
     (FieldEffects *e, FieldActor *a), (e, a),
     Call("leaves"))
WRAP_TASK(_ZN3kav16FldeffDust_StartEPNS_10FieldActorEPNS_12FieldEffectsE,
     (FieldActor *a, FieldEffects *e), (a, e),
     Call("dust"))
WRAP(_ZN3kav22D06Electric_StartSparkEPNS_10FieldActorEPNS_12FieldEffectsE,
     (FieldActor *a, FieldEffects *e), (a, e),
     Call("spark"))
WRAP_TASK(_ZN3kav22FldeffDust_StartFacingEPNS_10FieldActorEPNS_12FieldEffectsE,
     (FieldActor *a, FieldEffects *e), (a, e),
     Call("dust facing"))
WRAP_TASK(_ZN3kav18FldeffShadow_StartEPNS_10FieldActorEPNS_12FieldEffectsE,
     (FieldActor *a, FieldEffects *e), (a, e),
     Call("shadow"))
WRAP_TASK(_ZN3kav20ReflectTask_SetActorEPNS_9FldActSysEPNS_10FieldActorEPNS_12FieldEffectsEj,
     (FldActSys *s, FieldActor *a, FieldEffects *e, u32 kind), (s, a, e, kind),
     Call("reflect" + std::to_string(kind)))
extern "C" u32 __real__ZN3kav22FieldEffects_GetSeasonEPNS_12FieldEffectsE(FieldEffects *);
extern "C" u32 __wrap__ZN3kav22FieldEffects_GetSeasonEPNS_12FieldEffectsE(FieldEffects *e) {
  return gWatch ? gSeason : __real__ZN3kav22FieldEffects_GetSeasonEPNS_12FieldEffectsE(e);
}

namespace {

constexpr u32 kGrass = TILE_FLAG_GRASS << 16, kFoot = TILE_FLAG_FOOTPRINTS << 16, kShade = TILE_FLAG_SHADOW << 16,
              kMirror = TILE_FLAG_REFLECTIVE << 16, kWater = TILE_FLAG_WATER << 16;

class TerrainEffect : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    gTiles.clear();
    gCalls.clear();
    gSeason = 0;
    gWatch = true;
    m2test::gTerrainHook = TileTerrain;
    sys_.flags = FLDACTSYS_DRAW_INITED;
    sys_.mapper = (FieldG3DMapper *)&sys_;  // answered by the fake terrain
    a_.status = FLDACT_IN_USE;
    a_.moveBits = FLDACT_MV_DRAW_CREATED;
    a_.system = &sys_;
    Place(2, 2);
  }
  void TearDown() override {
    gWatch = false;
    m2test::gTerrainHook = nullptr;
    M2Test::TearDown();
  }
  void Place(s16 x, s16 z) {
    a_.initGPos[0] = a_.gpos[0] = x;
    a_.initGPos[2] = a_.gpos[2] = z;
  }
  // One step from where the actor stands, in the direction.
  void Step(u32 dir, s16 dx, s16 dz) {
    a_.initGPos[0] = a_.gpos[0];
    a_.initGPos[2] = a_.gpos[2];
    a_.gpos[0] = (s16)(a_.gpos[0] + dx);
    a_.gpos[2] = (s16)(a_.gpos[2] + dz);
    a_.motionDir = (s16)dir;
  }
  std::vector<std::string> Take() { return std::exchange(gCalls, {}); }
  FldActSys sys_{};
  FieldActor a_{};
};

TEST_F(TerrainEffect, GrassKindsBySeason) {
  const struct {
    u32 attr, season, kind;
  } cases[] = {{33, 0, 6}, {34, 3, 7}, {7, 3, 5}, {7, 1, 1}, {5, 3, 4}, {5, 2, 0}, {6, 3, 1}, {8, 0, 2}, {9, 0, 3},
               {4, 3, 0}};
  for (auto c : cases) EXPECT_EQ(ActorTerrainEffect_GetGrassKind(c.attr, c.season), c.kind) << c.attr << "/" << c.season;
}

// Grass is stirred as a step starts, except upward, where the step's end
// stirs it.
TEST_F(TerrainEffect, UpwardStepsStirTheGrassWhenTheyEnd) {
  gTiles[{2, 1}] = kGrass | 8;
  gTiles[{1, 2}] = kGrass | 8;
  Step(DIR_UP, 0, -1);
  ActorTerrainEffect_ApplyAll(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{});
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"grass1/2"});

  Place(2, 2);
  Step(DIR_LEFT, -1, 0);
  ActorTerrainEffect_ApplyAll(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"grass1/2"});
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{});
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"grass0/2"}) << "set down in grass: the still grass";
}

TEST_F(TerrainEffect, SplashingWaterSplashesOncePerStay) {
  for (s16 x = 2; x <= 4; x++) gTiles[{x, 2}] = 23;
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"splash"});
  Step(DIR_RIGHT, 1, 0);
  ActorTerrainEffect_ApplyAll(&a_);
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "still on the water";
  EXPECT_TRUE(FldAct_IsSplashed(&a_));
  Step(DIR_DOWN, 0, 1);  // off the water
  ActorTerrainEffect_ApplyAll(&a_);
  EXPECT_FALSE(FldAct_IsSplashed(&a_));
  Step(DIR_UP, 0, -1);
  ActorTerrainEffect_ApplyAll(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"splash"}) << "back on the water";
  // A swamp ripples and leaves the bit alone; a jump clears it.
  gTiles[{3, 1}] = 28;
  Step(DIR_UP, 0, -1);
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"ripple10"});
  EXPECT_TRUE(FldAct_IsSplashed(&a_));
  ActorTerrainEffect_ApplyJumpStart(&a_);
  EXPECT_FALSE(FldAct_IsSplashed(&a_));
}

// Footprints come from the tile being left, and only where it takes them.
TEST_F(TerrainEffect, FootprintsOfTheTileLeft) {
  const struct {
    u32 left, season;
    u8 mdl5;
    const char *want;
  } cases[] = {{kFoot | 2, 3, 0, "foot2"}, {kFoot | 2, 1, 0, nullptr}, {kFoot | 30, 0, 2, "foot3"},
               {kFoot | 30, 2, 0, nullptr}, {kFoot | 14, 1, 2, "foot3"}, {kFoot | 12, 1, 2, "foot4"},
               {kFoot | 0, 1, 2, "foot1"},  {kFoot | 0, 1, 0, "foot0"},  {2, 3, 0, nullptr}};
  for (auto c : cases) {
    gTiles[{2, 2}] = c.left;
    gSeason = c.season;
    a_.mdlInfo.bytes[5] = c.mdl5;
    Place(2, 2);
    Step(DIR_RIGHT, 1, 0);
    ActorTerrainEffect_ApplyAll(&a_);
    EXPECT_EQ(Take(), c.want ? std::vector<std::string>{c.want} : std::vector<std::string>{})
        << (c.left & 0xFFFF) << " in season " << c.season;
  }
}

TEST_F(TerrainEffect, ShadowsNeedTheModelsLeaveAndTheTile) {
  gTiles[{2, 2}] = kShade;
  gTiles[{3, 2}] = 0;
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "model info byte 4 is 0";
  a_.mdlInfo.bytes[4] = 1;
  ActorTerrainEffect_ApplyOnSet(&a_);
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"shadow"}) << "once";
  Step(DIR_RIGHT, 1, 0);
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_TRUE(CheckActorMovementFlag(&a_, FLDACT_MV_SHADOW_HIDDEN)) << "off a shadow tile it hides";
  Step(DIR_LEFT, -1, 0);
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_FALSE(CheckActorMovementFlag(&a_, FLDACT_MV_SHADOW_HIDDEN));
  // A winter puddle is no shadow tile; the shadow group follows flag 8.
  gSeason = 3;
  gTiles[{2, 2}] = kShade | (TILE_FLAG_SHADOW_GROUP << 16) | 2;
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_TRUE(CheckActorMovementFlag(&a_, FLDACT_MV_SHADOW_HIDDEN));
  EXPECT_EQ(FldAct_GetShadowGroup(&a_), 1u);
  sys_.flags |= FLDACTSYS_NO_SHADOWS;
  a_.moveBits &= ~FLDACT_MV_SHADOW;
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "shadows off";
}

TEST_F(TerrainEffect, AReflectiveTileBelowStartsAReflection) {
  a_.mdlInfo.bytes[6] = 1;
  gTiles[{2, 3}] = kMirror | 16;  // ice, one step down
  ActorTerrainEffect_ApplyOnSet(&a_);
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"reflect2"}) << "once, of the ice's kind";
  EXPECT_TRUE(FldAct_CheckReflectingFlag(&a_));
  Step(DIR_UP, 0, -1);
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_FALSE(FldAct_CheckReflectingFlag(&a_)) << "nothing reflective below any more";
  gTiles[{2, 1}] = kMirror | 3;  // the actor's own tile
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"reflect1"});
}

TEST_F(TerrainEffect, LandingRaisesDustOffTheWaterOnly) {
  gTiles[{2, 3}] = kWater | 20;
  Step(DIR_DOWN, 0, 1);
  ActorTerrainEffect_ApplyJumpEnd(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"ripple00"}) << "no dust on water";
  Step(DIR_DOWN, 0, 1);
  ActorTerrainEffect_ApplyJumpEnd(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"dust"});
  FldAct_SetLandingDustDisabled(&a_, 1);
  ActorTerrainEffect_ApplyJumpEnd(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{});
  // Leaving the shallow water ripples where the actor was; sparks and leaves.
  Place(2, 3);
  gTiles[{2, 4}] = 48;
  Step(DIR_DOWN, 0, 1);
  ActorTerrainEffect_ApplyAll(&a_);
  ActorTerrainEffect_ApplyMoveEnd(&a_);
  EXPECT_EQ(Take(), (std::vector<std::string>{"ripple01", "spark"}));
  gTiles[{2, 4}] = 37;
  Step(DIR_DOWN, 0, 1);
  ActorTerrainEffect_ApplyAll(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"leaves"});
}

TEST_F(TerrainEffect, DeepSandSinksTheDrawing) {
  gTiles[{2, 2}] = 12;
  ActorTerrainEffect_ApplyOnSet(&a_);
  VEC_Vec v;
  FldAct_GetAttrDrawOffset(&a_, &v);
  EXPECT_EQ(v.y, -0x4000);
  a_.status |= FLDACT_NO_ATTR_OFFSET;
  ActorTerrainEffect_ApplyOnSet(&a_);
  FldAct_GetAttrDrawOffset(&a_, &v);
  EXPECT_EQ(v.y, 0);
}

// Nothing starts before the drawing exists or while the tile is unknown;
// the next application catches up.
TEST_F(TerrainEffect, NothingBeforeTheDrawingOrTheTile) {
  gTiles[{2, 2}] = 23;
  a_.moveBits &= ~FLDACT_MV_DRAW_CREATED;
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{});
  a_.moveBits |= FLDACT_MV_DRAW_CREATED;
  gTiles[{2, 2}] = TILE_NONE;
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_TRUE(CheckActorMovementFlag(&a_, FLDACT_MV_ATTR_INVALID));
  EXPECT_EQ(Take(), std::vector<std::string>{});
  gTiles[{2, 2}] = 23;
  ActorTerrainEffect_ApplyOnSet(&a_);
  EXPECT_EQ(Take(), std::vector<std::string>{"splash"});
  EXPECT_EQ(GetCachedTileUnderActor(&a_), 23u) << "the tiles are cached again";
}

// ---------------------------------------------------------------- rails

// Rail actors on the rail tests' line 0, whose tiles (five across, nine
// along) the case writes; their frame runs the effects of the step or the
// jump under way.
class RailTerrainEffect : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    GameData *gd = StartGameData();
    sys_ = GameData_GetActorSystem(gd);
    mapper_ = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
    FieldRailSystem_Load(FieldNoGridMapper_GetRailSystem(mapper_), &net_.handle);
    FldActSys_AttachField(sys_, 0, gd, nullptr, nullptr, mapper_, nullptr);
  }
  void TearDown() override {
    Remove();
    mapper_->tiles->grids = nullptr;
    mapper_->tiles->gridCount = 0;
    FldActSys_DeleteAllActors(sys_);
    FldActSys_DetachField(sys_);
    FieldNoGridMapper_Free(mapper_);
    M2Test::TearDown();
  }
  // A person standing at `front` on the middle of line 0, facing right,
  // drawn, with its tiles read.
  void Place(s16 front) {
    ZoneNPC e{};
    e.id = 1;
    e.objCode = 3;
    e.movement = 69;
    e.direction = DIR_RIGHT;
    e.areaWidth = e.areaHeight = 0xFFFF;
    e.script = 0xFFFF;
    ZoneNPC_SetRailPos(&e, 0, (u16)front, 0);
    a_ = CreateNewActorByEntityNoWKOBJCODE(sys_, &e, 10);
    ASSERT_NE(a_, nullptr);
    grid_.assign(4 + 4 * 5 * 9, 0);
    grid_[0] = 5, grid_[2] = 9;
    rows_ = grid_.data();
    mapper_->tiles->grids = &rows_;
    mapper_->tiles->gridCount = 1;
    sys_->flags |= FLDACTSYS_DRAW_INITED;
    a_->moveBits |= FLDACT_MV_DRAW_CREATED;
    // Only the bits a case sets: creation leaves a set-down to run.
    a_->moveBits &= ~(FLDACT_MV_SHADOW | FLDACT_MV_REFLECTING | FLDACT_MV_ATTR_INVALID | FLDACT_MV_START |
                      FLDACT_MV_END | FLDACT_MV_JUMP_START | FLDACT_MV_JUMP_END);
    gCalls.clear();
    gWatch = true;
  }
  // The actor gone again; it and the system only claimed to be drawn.
  void Remove() {
    gWatch = false;
    sys_->flags &= ~FLDACTSYS_DRAW_INITED;
    if (!a_) return;
    a_->moveBits &= ~FLDACT_MV_DRAW_CREATED;
    DeleteActor(a_);
    a_ = nullptr;
  }
  void Tile(s16 front, u32 word) {
    for (int i = 0; i < 4; i++) grid_[4 + 4 * (front * 5 + 2) + i] = (u8)(word >> 8 * i);
  }
  std::vector<std::string> Frame() {
    RailActor_UpdateMove(a_);
    return std::exchange(gCalls, {});
  }
  railfix::Network net_{false};
  FldActSys *sys_ = nullptr;
  FieldNoGridMapper *mapper_ = nullptr;
  FieldActor *a_ = nullptr;
  std::vector<u8> grid_;
  const u8 *rows_ = nullptr;
};

// The movement bits a frame finds, the tile under the actor, and what its
// effects are; the frame clears the bits it handled.
TEST_F(RailTerrainEffect, TheFrameRunsTheEffectsOfItsMovementBits) {
  constexpr u32 kBits = FLDACT_MV_START | FLDACT_MV_END | FLDACT_MV_JUMP_START | FLDACT_MV_JUMP_END;
  const struct Row {
    const char *what;
    u32 bits, tile;
    bool tilesOff, drawn;
    std::vector<std::string> want;
    u32 shadowGroup;
  } rows[] = {
      {"tiles found again: a step's first half", FLDACT_MV_ATTR_INVALID, kGrass, false, true, {"grass0/0", "shadow"}, 0},
      {"a step's first half", FLDACT_MV_START, kGrass | kShade, false, true, {"grass0/0", "shadow"}, 0},
      {"a step's end", FLDACT_MV_END, kGrass | (TILE_FLAG_SHADOW_GROUP << 16), false, true, {}, 1},
      {"a landing, over water too", FLDACT_MV_JUMP_END, kWater | kGrass, false, true, {"grass1/0", "dust facing"}, 0},
      {"a landing before a step's end", FLDACT_MV_JUMP_END | FLDACT_MV_END, kWater, false, true, {"dust facing"}, 0},
      {"no tiles", FLDACT_MV_JUMP_END, kGrass, true, true, {}, 0},
      {"no drawing yet", FLDACT_MV_JUMP_END, kGrass, false, false, {}, 0},
  };
  for (const Row &r : rows) {
    Place(4);
    DisableActorMovement(a_);
    Tile(4, r.tile);
    FldAct_SetMapAttrDisabled(a_, r.tilesOff ? 1 : 0);
    if (!r.drawn) a_->moveBits &= ~FLDACT_MV_DRAW_CREATED;
    SetActorMovementFlag(a_, r.bits);
    EXPECT_EQ(Frame(), r.want) << r.what;
    EXPECT_FALSE(CheckActorMovementFlag(a_, kBits)) << r.what;
    EXPECT_EQ(FldAct_GetShadowGroup(a_), r.shadowGroup) << r.what;
    Remove();
  }
}

// A walk command's first frame runs the step's second half on the tiles of
// the step (grass where it goes, footprints where it leaves); nothing more
// until its end, where the destination's shadow group is taken.
TEST_F(RailTerrainEffect, AWalkStirsItsTilesOnItsFirstFrame) {
  Place(2);
  Tile(2, kFoot);
  Tile(3, kGrass | (TILE_FLAG_SHADOW_GROUP << 16));
  FldAct_SetAcmd(a_, 11);  // 16 frames to the right
  std::vector<std::vector<std::string>> frames;
  while (!FldAct_CheckAcmdEnd(a_) && frames.size() < 40) frames.push_back(Frame());
  ASSERT_EQ(frames.size(), 16u);
  EXPECT_EQ(frames[0], (std::vector<std::string>{"grass1/0", "foot0", "shadow"}));
  for (size_t f = 1; f < frames.size(); f++) EXPECT_EQ(frames[f], std::vector<std::string>{}) << f;
  EXPECT_EQ(FldAct_GetShadowGroup(a_), 1u);
}

} // namespace
}  // namespace actor_terrain_effect_test
#undef WRAP
