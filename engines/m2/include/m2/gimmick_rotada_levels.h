// The festival hub's level markers gimmick (row 29).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct FieldExpObj;
struct GameData;
struct GameSystem;

enum : u32 {
  ROTADA_LEVELS_GIMMICK = 29,
  ROTADA_MODELS = 14,
  ROTADA_EFFECTS = 4,      // models 10-13
  ROTADA_EFFECT_ANIMS = 3,
  ROTADA_RESOURCES = 8,
};

struct RotadaLevelsWork {
  FieldExpObj *set;
  Field *field;
  u32 shownPlayer;
  u32 onStrip;
};

// Level 0-5 is step 0, each 6 more one step more, 24 and up step 4.
u32 GetLevelSteps(u16 level);
// Shows the markers of the game data's beacon player on its lane; that player.
u32 GimmickRotadaLevels_ShowLevels(GameData *gd, FieldExpObj *set, void *link);
void GimmickRotadaLevels_Setup(Field *field);
void GimmickRotadaLevels_End(Field *field);
void GimmickRotadaLevels_Update(Field *field);

}  // namespace QZ_NS
