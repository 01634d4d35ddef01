// Zone gimmicks that dress a zone with a prepared scene and animate its
// models: the league's statues, lift and centre, the undersea tunnel, the
// season models of Roglife city and the underground ruins.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct FieldExpObj;
struct GameSystem;

enum : u32 {
  LEAGUE_STATUE_GIMMICK = 14,
  LEAGUE_LIFT_GIMMICK = 15,
  OSZWICK_GIMMICK = 50,
  ROGLIFE_CITY_GIMMICK = 53,
  UNDERGROUND_RUINS_GIMMICK = 55,
  LEAGUE_CENTER_GIMMICK = 56,
  LEAGUE_STATUE_MODELS = 6,
  OSZWICK_MODELS = 13,
  OSZWICK_POSITIONS = 7,
  OSZWICK_STAGE_WORD = 20,
  ROGLIFE_SEASONS = 4,
  RUINS_MODELS = 5,
  SCENE_BG_LAYER = 3,
  SCENE_BG_ARC = 303,
};

struct SceneHeapWork {
  u16 heapId;
};

struct OszwickWork {
  FieldExpObj *set;
  Field *field;
  u32 *user;
};

struct RoglifeCityWork {
  FieldExpObj *set;
  Field *field;
  u32 bgRequested;
  u32 bgLoaded;
};

struct UndergroundRuinsWork {
  FieldExpObj *set;
  Field *field;
};

struct LeagueCenterWork {
  FieldExpObj *set;
  Field *field;
  u32 bgLoaded;
};

// The statue's and the lift's empty hooks after set-up and before end.
void LeagueStatue_DummyInit(Field *field);
void LeagueStatue_DummyEnd(Field *field);
void GimmickLeagueLift_DummyInit(Field *field);
void GimmickLeagueLift_DummyEnd(Field *field);

void LeagueStatue_Init(Field *field);
void LeagueStatue_End(Field *field);
void LeagueStatue_Update(Field *field);
void GimmickLeagueLift_Init(Field *field);
void GimmickLeagueLift_End(Field *field);
void GimmickLeagueLift_Update(Field *field);
void Oszwick_Init(Field *field);
void Oszwick_End(Field *field);
void Oszwick_Update(Field *field);
void RoglifeCity_Init(Field *field);
void RoglifeCity_End(Field *field);
void RoglifeCity_Update(Field *field);
void UndergroundRuins_Init(Field *field);
void UndergroundRuins_End(Field *field);
void UndergroundRuins_Update(Field *field);
void LeagueCenter_Init(Field *field);
void LeagueCenter_End(Field *field);
void LeagueCenter_Update(Field *field);

}  // namespace QZ_NS
