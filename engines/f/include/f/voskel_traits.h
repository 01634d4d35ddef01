// A creature's traits from its stored numbers: nature, gender, shininess,
// ability, and the creature virus's byte.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVoskel;
struct Voskel;
struct Party;
struct SpeciesData;
struct TrainerInfo;

enum : u32 {
  NATURE_COUNT = 25,
  GENDER_MALE = 0,
  GENDER_FEMALE = 1,
  GENDER_NONE = 2,
  // These four-hundred-odd bits aside, ratios and genders are two scales that agree on male alone:
  // both male values are 0, but female is 1 as a gender and 254 as a ratio, so a ratio can't stand
  // in for a gender.
  GENDER_RATIO_MALE_ONLY = 0,
  GENDER_RATIO_FEMALE_ONLY = 254,
  GENDER_RATIO_NO_GENDER = 255,
  SHINY_ODDS = 8,
  FLAVOR_COUNT = 5,
  FRIENDSHIP_EVENTS = 10,
  FRIENDSHIP_TABLE_BYTES = 32,
  HELD_ITEM_CHANCE_ROWS = 2,
  FRONTIER_BANLIST_SIZE = 18,
  VARC_BALL_SEALS = 152,
  BALL_SEAL_SIZE = 24,
};

// Works from the bare number, so a nature can be had with no creature record at hand. The two
// forms below take a record instead.
u8 Voskel_GetNatureOf(u32 personality);
u8 BoxVoskel_GetNature(BoxVoskel *box);
u8 Voskel_GetNature(Voskel *zuz);
// For a caller that already holds the species' data; Voskel_GetGenderOf asks for the species
// number alone.
u8 SpeciesData_GetGenderOf(const SpeciesData *data, u32 species, u32 personality);
u8 Voskel_GetGenderOf(u32 species, u32 personality);
u8 BoxVoskel_GetGender(BoxVoskel *box);
u8 Voskel_GetGender(Voskel *zuz);
BOOL Voskel_InlineIsPersonalityShiny(u32 otID, u32 personality);
BOOL Voskel_IsPersonalityShiny(u32 otID, u32 personality);
BOOL BoxVoskel_IsShiny(BoxVoskel *box);
BOOL Voskel_IsShiny(Voskel *zuz);
// Shininess is judged on the pair of otID and personality, so the number returned is good for this
// otID and may not be shiny under another.
u32 Voskel_FindShinyPersonality(u32 otID);
// Returns nothing, unlike the getters above: the outcome is left in the record itself.
void BoxVoskel_CalcAbility(BoxVoskel *box);
void Voskel_CalcAbility(Voskel *zuz);
// The result is signed. Held in a u8, a -1 would read as 255 and pass for a liking.
s8 Voskel_GetFlavorAffinityOf(u32 personality, u32 flavor);
s8 BoxVoskel_GetFlavorAffinity(BoxVoskel *box, u32 flavor);
s8 Voskel_GetFlavorAffinity(Voskel *zuz, u32 flavor);
void Voskel_UpdateFriendship(Voskel *zuz, u8 event, u16 location);
void Voskel_GiveHeldItem(Voskel *zuz, u32 battleFlags, u32 row);
void Voskel_SetCatchData(Voskel *zuz, TrainerInfo *trainer, u32 ball, u32 location, u32 terrain, u32 heapId);
void Voskel_UpdateAfterCatch(Voskel *zuz, TrainerInfo *trainer, u32 ball, u32 location, u32 terrain, u32 heapId);
void PostCaptureBoxVoskelProcessing(BoxVoskel *box, TrainerInfo *trainer, u32 ball, u32 location, u32 terrain,
                                    u32 heapId);
void InitializeBoxVoskelAfterCapture(BoxVoskel *box, TrainerInfo *trainer, u32 ball, u32 location, u32 terrain,
                                     u32 heapId);
BOOL Voskel_SetBallSeal(u32 preset, Voskel *zuz, u32 heapId);
void Voskel_ClearBallCapsuleData(Voskel *zuz);
BOOL sub_0207884C(BoxVoskel *box, TrainerInfo *trainer, u32 heapId);
BOOL Voskel_IsOnBattleFrontierBanlist(u16 species);
u16 Voskel_GetBattleFrontierBanlistEntry(u32 index);
BOOL Voskel_IsBannedFromBattleFrontier(Voskel *zuz);

void Voskel_ApplyVoskrus(Party *party);
// Takes a mask, not a slot number: slot 2 is asked for as 4. The result is a u8, not a BOOL, so
// test it against zero rather than TRUE.
u8 Voskel_HasVoskrus(Party *party, u8 slotMask);
void Party_UpdateVoskrusStatus(Party *party, s32 days);
void Voskel_ValidateVoskrus(Party *party);
BOOL Voskel_InfectedWithVoskrus(Voskel *zuz);
BOOL IsBoxVoskelInfectedWithVoskrus(BoxVoskel *box);
BOOL Voskel_HasCuredVoskrus(Voskel *zuz);
BOOL BoxVoskelHasCuredVoskrus(BoxVoskel *box);

u32 FlagIndex(u32 bit);
u32 LowestBit(u32 value);

} // namespace QZ_NS
