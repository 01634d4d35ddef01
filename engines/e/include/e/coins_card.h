// The coin case and the play time (fields of block 1), the trainer card
// block (15: badge shininess and the signature) and the special ribbons
// block (20).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  COINS_MAX = 50000,
  IGT_HOURS_MAX = 999,
  TRAINER_CARD_SIZE = 1568,
  TRAINER_CARD_BADGES = 8,
  TRAINER_CARD_SHININESS = 140,
  TRAINER_CARD_SIGNATURE = 32,
  TRAINER_CARD_SIGNATURE_WORDS = 384,
  SPECIAL_RIBBONS_SIZE = 14,
};

struct PlayTime {
  u16 hours;
  u8 minutes;
  u8 seconds;
};
static_assert(sizeof(PlayTime) == 4);

void Coins_Init(u16 *coins);
u32 Coins_GetValue(const u16 *coins);
BOOL Coins_Add(u16 *coins, u16 n);
BOOL Coins_CanAdd(const u16 *coins, u32 n);
BOOL Coins_Subtract(u16 *coins, u32 n);

void InitIGT(PlayTime *time);
void AddIGTSeconds(PlayTime *time, u32 seconds);
u32 GetIGTHours(const PlayTime *time);
u32 GetIGTMinutes(const PlayTime *time);
u32 GetIGTSeconds(const PlayTime *time);

void *Save_TrainerCard_Get(SaveData *save);
u32 *TrainerCard_GetBadgeShininessArr(void *block);
u32 GetShininessOfBadgeI(u32 badge, const u32 *shininess);
void SetShininessOfBadgeI(u32 badge, u32 value, u32 *shininess);
u32 *TrainerCard_GetSignature(void *block);
BOOL TrainerCard_SignatureExists(const void *block);

void *Save_SpecialRibbons_Get(SaveData *save);

} // namespace QZ_NS
