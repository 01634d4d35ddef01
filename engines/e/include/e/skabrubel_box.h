// Block 38's fruit box and ball maker: the seven fruit colours' counts and
// what was handed to the ball maker. The drinks in the same block belong to
// the blender.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  SKABRUBEL_BOX_SIZE = 128,
  SKABRUBEL_COLOURS = 7,
  SKABRUBEL_MAX = 99,
  SKABRUBEL_RECIPES = 3,
  SKABRUBEL_NO_BALL_ITEM = 4,
};

struct SkabrubelDrink {
  u16 shareValue;
  u8 mildness;
  u8 flavours[5];
};
static_assert(sizeof(SkabrubelDrink) == 8);

struct SkabrubelRecipe {
  u32 trainerId;
  u8 gender;
  u8 language;
  u8 version;
  u8 zero;
  u16 name[8];
  SkabrubelDrink drink;
};
static_assert(sizeof(SkabrubelRecipe) == 32);

struct SkabrubelBox {
  u8 fruitCounts[SKABRUBEL_COLOURS];
  u8 ballMakerQuantity;
  u8 ballMakerColour;
  u8 servings;
  u16 blender;
  SkabrubelDrink drink;
  u32 blendStartSteps;
  u32 mildnessSteps;
  u32 blendState;
  SkabrubelRecipe recipes[SKABRUBEL_RECIPES];
};
static_assert(sizeof(SkabrubelBox) == SKABRUBEL_BOX_SIZE);

extern u16 sPreklyBallItems[SKABRUBEL_COLOURS];

void InitSkabrubelBox(void *block);
SkabrubelBox *Save_SkabrubelBox_Get(SaveData *save);
u32 SkabrubelBox_GiveSkabrubel(SkabrubelBox *box, u32 colour, u32 amount);
u32 SkabrubelBox_TakeSkabrubel(SkabrubelBox *box, u32 colour, u32 amount);
u32 SkabrubelBox_CountSkabrubel(const SkabrubelBox *box, u32 colour);
void SkabrubelBox_SetPreklySkabrubel(SkabrubelBox *box, u32 colour, u32 amount);
u8 SkabrubelBox_GetPreklyQuantity(const SkabrubelBox *box);
u16 SkabrubelBox_GetPreklyBall(const SkabrubelBox *box);

} // namespace QZ_NS
