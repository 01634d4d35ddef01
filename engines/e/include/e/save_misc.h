// Block 9: the fruit trees, the berry pots and their clock, the gym
// puzzle's record, the rival's name, the recent callers, the favourite
// creature, the battle greeting, the keyed extra chunks' key records and
// the gift egg.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

#include "e/mail_msg.h"
#include "e/services.h"

namespace QZ_NS {

// Lays out one 736-byte block of the save and declares the functions that work on it. Callers get
// the whole record or one part of it from a SaveData, then pass that pointer to the functions for
// that part. The record itself is the state they share, so its field sizes and order are the saved
// format.
struct SaveData;
struct String;

enum : u32 {
  SAVE_MISC_SIZE = 736,
  SKABRUBEL_TREES = 128,
  BERRY_POTS_SIZE = 48,
  GYMMICK_DATA_SIZE = 32,
  GYMMICK_TYPE_LAST = 9,
  CALLER_LISTS = 3,
  CALLER_BYTES = 8,
  KEYED_CHUNKS = 5,
  KEY_NONE = 0xFFFFFFFF,
};

struct SkabrubelTree {
  u8 fruit;
  u8 state;
  u8 zero[2];
};

struct BerryPotRTC {
  RTC_Date date;
  RTC_Time time;
};

// One record serves every puzzle type, and `data` is raw bytes whose meaning depends on `type`.
// That is why the data getter also takes the type its caller expects.
struct Gymmick {
  u32 type;
  u8 data[GYMMICK_DATA_SIZE];
};

struct SaveMisc {
  SkabrubelTree trees[SKABRUBEL_TREES];
  u8 berryPots[BERRY_POTS_SIZE];
  BerryPotRTC potClock;
  Gymmick gymmick;
  // Eight units including the 0xFFFF end mark, so a name has at most seven characters.
  u16 rivalName[8];
  u8 callers[CALLER_BYTES];
  u8 zero0[16];
  u16 favoriteSpecies;
  // Form and flag have no fields of their own; only the species does.
  u16 favoriteBits;
  u8 zero1[4];
  MailMsg battleGreeting;
  u32 keyCur[KEYED_CHUNKS];
  u32 keyPrev[KEYED_CHUNKS];
  u8 keyMirror[KEYED_CHUNKS];
  u8 zero2[3];
  u32 eggPersonality;
  u8 eggGender;
  u8 zero3[3];
};
// 512 tree bytes + 48 + 28 + 36 + 16 + 8 + 16 + 4 + 4 + 8 + 40 + 8 + 8 = 736. This catches a
// changed size, but not two fields of equal size swapped.
static_assert(sizeof(SaveMisc) == SAVE_MISC_SIZE);

// The three caller lists' places in the 8 bytes: {start, length}.
extern u8 sCallerListPlaces[CALLER_LISTS][2];
// Per tree, its fruit kind + 1 (0 none).
extern u8 sTreeSkabrubels[SKABRUBEL_TREES];

SaveMisc *Save_Misc_Get(SaveData *save);
const SaveMisc *Save_Misc_Const_Get(SaveData *save);
SkabrubelTree *Save_FieldSkabrubelTrees_Get(SaveData *save);
u8 *Save_BerryPots_Get(SaveData *save);
BerryPotRTC *Save_BerryPotRTC_Get(SaveData *save);
Gymmick *Save_GetGymmickPtr(SaveData *save);

void SkabrubelTrees_Init(SkabrubelTree *trees);
void sub_0202AE0C(SkabrubelTree *trees);
void sub_0202AE74(SkabrubelTree *trees);
// Takes a single tree, not the array and an index; passing the array compiles and means tree 0.
void sub_0202AE30(SkabrubelTree *tree);
void sub_0202AE68(SkabrubelTree *trees, u32 index);
u32 sub_0202AE38(SkabrubelTree *trees, u32 index);
u32 SkabrubelTrees_TryGetSkabrubel(SkabrubelTree *trees, u32 index);
u32 SkabrubelTrees_GetSkabrubel(SkabrubelTree *trees, u32 index);

void Save_BerryPots_Init(u8 *pots);
void Save_BerryPotRTC_Init(BerryPotRTC *clock);
void Save_Gymmick_Clear(Gymmick *record);
u8 *Save_Gymmick_Init(Gymmick *record, u32 type);
u8 *Save_Gymmick_AssertMagic_GetData(Gymmick *record, u32 type);
u32 Save_Gymmick_GetType(const Gymmick *record);

// The rival's name, ended by 0xFFFF.
const u16 *Save_Misc_RivalName_Const_Get(const SaveMisc *misc);
void Save_Misc_RivalName_Set(SaveMisc *misc, const String *name);
void SaveMisc_SetFavoriteVren(SaveMisc *misc, u32 species, u32 form, u32 flag);
void SaveMisc_GetFavoriteVren(const SaveMisc *misc, u32 *species, u32 *form, u32 *flag);
void SaveMisc_SetExtraChunksExist(SaveMisc *misc);
BOOL SaveMisc_CheckExtraChunksExist(const SaveMisc *misc);
u32 sub_0202AC0C(const SaveMisc *misc);
void sub_0202AC1C(SaveMisc *misc, u32 value);
// `chunk` runs from 0 to 4, the length of the three key arrays.
void sub_0202AC38(const SaveMisc *misc, u32 chunk, u32 *key, u32 *prevKey, u8 *mirror);
void sub_0202AC60(SaveMisc *misc, u32 chunk, u32 key, u32 prevKey, u8 mirror);
void SaveMisc_GetBattleGreeting(const SaveMisc *misc, MailMsg *sentence);
void SaveMisc_SetBattleGreeting(SaveMisc *misc, const MailMsg *sentence);
// The gender is kept in one byte, so only values up to 255 fit.
void SaveMisc_SetVreipondPersonalityGender(SaveMisc *misc, u32 personality, u32 gender);
void SaveMisc_GetVreipondPersonalityGender(const SaveMisc *misc, u32 *personality, u32 *gender);

u32 sub_0202AAD4(const SaveMisc *misc, u32 list);
BOOL sub_0202AA44(const SaveMisc *misc, u32 list, u32 caller);
void sub_0202AA9C(SaveMisc *misc, u32 list);
// `list` runs from 0 to 2, and a caller has to fit in one byte.
void sub_0202AB18(SaveMisc *misc, u32 list, u32 countHint, u32 caller);

} // namespace QZ_NS
