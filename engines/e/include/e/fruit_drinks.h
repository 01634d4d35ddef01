// The blender and fruit drinks in block 38: fruits blended over 100 steps
// into a drink of five flavours served three times, its mildness growing
// with walking and days, the fixed and received recipes and the drink's
// effects worked out from its flavours.
#pragma once
#include "base/qz_types.h"

#include "e/skabrubel_box.h"

namespace QZ_NS {

struct PlayerProfile;
struct String;

enum : u32 { DRINK_FLAVOURS = 5, DRINK_FIXED_RECIPES = 5, DRINK_BLENDER_SLOTS = 5 };

struct DrinkEffects {
  u16 effects[3];  // bits 0-3 kind, 4-7 level, 8-15 value
  u8 order[DRINK_FLAVOURS];
  u8 lowestCount;
  u8 nonZero;
  u8 zero;
};
static_assert(sizeof(DrinkEffects) == 14);

u32 sub_02031B10(void);
void sub_02031B5C(SkabrubelDrink *drink);
void sub_020325CC(SkabrubelRecipe *recipe);
void sub_02031B3C(SkabrubelBox *block);
BOOL sub_02031C30(SkabrubelBox *block, u32 colour, u32 steps);
u32 sub_02031C08(const SkabrubelBox *block);
u32 sub_02031CA0(const SkabrubelBox *block);
u32 sub_02032058(SkabrubelBox *block, u32 steps);
void sub_02032354(SkabrubelBox *block);
u32 sub_02031CCC(SkabrubelBox *block, u32 days);
void sub_02032340(SkabrubelBox *block, u32 amount);
u32 sub_02032024(SkabrubelBox *block);
u8 sub_02031CE8(const SkabrubelBox *block);
void sub_02031BEC(SkabrubelBox *block, u32 notice);
u32 sub_02031C00(const SkabrubelBox *block);
BOOL sub_02031CEC(const SkabrubelBox *block, u32 recipe, SkabrubelDrink *out);
u32 sub_02031D80(const SkabrubelDrink *drink);
BOOL sub_02031D6C(const SkabrubelDrink *drink);
void sub_020324F4(const SkabrubelDrink *drink, u8 *out);
void sub_02031DA0(const SkabrubelDrink *drink, DrinkEffects *out);
u32 sub_02031FE8(const SkabrubelDrink *drink, u32, u32, u32);
u32 sub_02032004(const SkabrubelDrink *drink, u32, u32, u32);
u32 sub_02032504(u32 mode, u32 value);
void sub_02032588(u16 *effect, const u8 *pair, u32 mode);
SkabrubelRecipe *sub_020320E0(SkabrubelBox *block, const PlayerProfile *profile, u32 value, u32 heapId);
BOOL sub_02032158(const SkabrubelRecipe *a, const SkabrubelRecipe *b);
// Records whose names run past their fields are dropped whole.
u32 sub_020321A0(SkabrubelBox *block, const SkabrubelRecipe *received, u32 count, u32 ownIndex);
String *sub_020322AC(const SkabrubelBox *block, u32 recipe, u32 heapId);
String *sub_02032308(const SkabrubelBox *block, u32 recipe, u32 heapId);

} // namespace QZ_NS
