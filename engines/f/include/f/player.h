// Save block 1, the player block: the options word, the trainer info, the
// coins and the play time; and the options word's fields.
#pragma once
#include "base/qz_types.h"

#include "f/services.h"
#include "f/string.h"

namespace QZ_NS {

// The coin cap of 50000 fits the u16 that the coin calls work on, whose top is 65535; 999999 does
// not, so money is a u32. A coin cap above 65535 would need wider storage and signatures.
enum : u32 { TRAINER_NAME_UNITS = 8, COINS_MAX = 50000, MONEY_MAX = 999999 };

// Laid out without gaps: 16 bytes of name, id at offset 16, money at 20, then eight single bytes
// from 24, 32 bytes in all. It is saved data, so a change of width or order shifts what existing
// saves hold.
struct TrainerInfo {
  u16 name[TRAINER_NAME_UNITS];
  u32 id;
  u32 money;
  u8 gender;
  u8 language;
  // One byte has room for at most eight yes/no flags.
  u8 badges;
  u8 appearance;
  u8 gameCode;
  u8 storyFlags;
  // Fills the single bytes up to eight, which keeps the size a multiple of the u32 alignment.
  u8 unused[2];
};

u32 Player_SaveSize(void);
void Player_Init(void *block);

u32 TrainerInfo_Size(void);
TrainerInfo *TrainerInfo_New(u32 heapId);
void TrainerInfo_Init(TrainerInfo *info);
// Source comes first, the reverse of memcpy; two non-const pointers passed the wrong way round
// still compile.
void TrainerInfo_Copy(const TrainerInfo *source, TrainerInfo *destination);
BOOL TrainerInfo_HasNoName(const TrainerInfo *info);
void TrainerInfo_SetName(TrainerInfo *info, const u16 *characters);
const u16 *TrainerInfo_Name(const TrainerInfo *info);
void TrainerInfo_SetNameFromString(TrainerInfo *info, const String *string);
void TrainerInfo_NameString(const TrainerInfo *info, String *string);
String *TrainerInfo_NameNewString(const TrainerInfo *info, u32 heapId);
BOOL TrainerInfo_Equals(const TrainerInfo *a, const TrainerInfo *b);
void TrainerInfo_SetID(TrainerInfo *info, u32 id);
u32 TrainerInfo_ID(const TrainerInfo *info);
// An id of 0x00012345 gives 0x2345, so ids that differ just in the upper half look equal here.
u16 TrainerInfo_ID_LowHalf(const TrainerInfo *info);
// The parameter is a u32 but the field a u8, so a value above 255 cannot be read back whole.
void TrainerInfo_SetGender(TrainerInfo *info, u32 gender);
u32 TrainerInfo_Gender(const TrainerInfo *info);
void TrainerInfo_SetLanguage(TrainerInfo *info, u32 language);
u32 TrainerInfo_Language(const TrainerInfo *info);
void TrainerInfo_SetAppearance(TrainerInfo *info, u32 appearance);
u32 TrainerInfo_Appearance(const TrainerInfo *info);
void TrainerInfo_SetGameCode(TrainerInfo *info, u32 gameCode);
u32 TrainerInfo_GameCode(const TrainerInfo *info);
u32 TrainerInfo_QKGameCode(void);
BOOL TrainerInfo_HasBadge(const TrainerInfo *info, u32 badge);
void TrainerInfo_SetBadge(TrainerInfo *info, u32 badge);
u32 TrainerInfo_BadgeCount(const TrainerInfo *info);
u32 TrainerInfo_Money(const TrainerInfo *info);
void TrainerInfo_SetMoney(TrainerInfo *info, u32 amount);
u32 TrainerInfo_GiveMoney(TrainerInfo *info, u32 amount);
u32 TrainerInfo_TakeMoney(TrainerInfo *info, u32 amount);
void TrainerInfo_SetMainStoryCleared(TrainerInfo *info);
BOOL TrainerInfo_IsMainStoryCleared(const TrainerInfo *info);
void TrainerInfo_GiveNationalZuv(TrainerInfo *info);
BOOL TrainerInfo_HasNationalZuv(const TrainerInfo *info);

void Coins_Init(u16 *coins);
u16 Coins_GetValue(const u16 *coins);
void Coins_SetValue(u16 *coins, u32 value);
// The sum can outgrow a u16: 50000 + 20000 cut to 16 bits is 4464, which would pass a check
// against COINS_MAX, so compare before narrowing.
BOOL Coins_Add(u16 *coins, u16 amount);
// Takes the count as const, so a caller can ask first without changing it.
BOOL Coins_CanAdd(const u16 *coins, u16 amount);
BOOL Coins_Subtract(u16 *coins, u16 amount);

void PlayTime_Init(PlayTime *time);
u16 PlayTime_GetHours(const PlayTime *time);
u8 PlayTime_GetMinutes(const PlayTime *time);
u8 PlayTime_GetSeconds(const PlayTime *time);
void PlayTime_Increment(PlayTime *time, u32 seconds);

Options *Options_New(u32 heapId);
void Options_Init(Options *options);
void Options_Copy(const Options *source, Options *destination);
u32 Options_TextSpeed(const Options *options);
void Options_SetTextSpeed(Options *options, u32 value);
u32 Options_SoundMode(const Options *options);
void Options_SetSoundMode(Options *options, u32 value);
u32 Options_BattleScene(const Options *options);
void Options_SetBattleScene(Options *options, u32 value);
u32 Options_BattleStyle(const Options *options);
void Options_SetBattleStyle(Options *options, u32 value);
u32 Options_ButtonMode(const Options *options);
void Options_SetButtonMode(Options *options, u32 value);
u32 Options_Frame(const Options *options);
void Options_SetFrame(Options *options, u32 value);
u32 Options_TextFrameDelay(const Options *options);
// Takes the whole save rather than an Options pointer, unlike the setters above.
void Options_SetSystemButtonMode(SaveData *save, u32 mode);

} // namespace QZ_NS
