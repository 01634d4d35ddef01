// What the field scripts and the battle facilities ask of the field system
// beside their commands: the facilities' random numbers, the badges' shine
// losing a little each day, the tower's partner room.
#pragma once
#include "base/qz_types.h"

#include "e/mail_msg.h"

namespace QZ_NS {

struct FieldSystem;
struct MsgData;
struct SaveData;
struct ScriptContext;
struct String;
struct TaskManager;

enum : s32 { MAP_TOWER_MULTI_PARTNER_ROOM = 271 };

u32 FacilityRandom_Step48828125(u32 x);
// The facilities' commemorative prints, due from a best streak of 20, 50
// and 100: the award marks the first one due and answers its tier (1-3,
// 0 none); the state only tells (4-6 for a tier whose second mark is set).
u32 AwardFacilityPrint(SaveData *save);
// The trainer card's stars (0-5).
u32 sub_020691E8(FieldSystem *fs);
// A species marked seen through a level-50 creature made for the index.
void Script_SetVrenSeenFlagBySpecies(FieldSystem *fs, u16 species);
// Bit f for each form f of species 479 held anywhere in the save.
u32 Save_GetOwnedFomaendFormsMask(SaveData *save);
// Whether the party holds all three of the legendary set.
BOOL Save_PlayerHasAllZhofovInParty(SaveData *save);
u32 GetFacilityPrintState(SaveData *save);
u32 FacilityRandom_Step1566083941(u32 x);
// The facilities' next challenge seed, and the seed of a streak carried
// on (stepped on for each set the current facility counts); both are kept
// in the challenge record and answered.
u32 FacilityRandom_NextSeed(SaveData *save);
u32 FacilityRandom_SeedForStreak(SaveData *save);
// A message read into `string`, answering its width in font 0; a map's
// landmark name by its map section.
u32 MsgData_ReadMsgIntoStringAndGetWidth(MsgData *bank, u32 message, String *string);
void MapID_GetLandmarkName(u32 map, u32 heapId, String *string);

// The trainer card record as it travels between two players: the check
// value is the XOR of all its bytes with both trailing fields 0.
struct TrainerCardRecord {
  u8 edition;
  u8 language;
  u8 byte2;
  u8 stars;
  u8 flags;
  u8 byte5;
  u16 badges;
  u16 name[8];
  u8 playTimeRef[8];
  u32 money;
  u32 owned;
  u32 score;
  u16 trainerId;
  u16 hours;
  u16 clearHours;
  u8 minutes;
  u8 startDate[3];
  u8 clearDate[3];
  u8 clearMinutes;
  u8 reserved58[2];
  u32 linkTotal;
  u32 linkBattles;
  u32 linkTrades;
  u32 badgeWords[8];
  u8 reserved104[4];
  u8 signature[1536];
  u16 check;
  u16 arrival;
};
static_assert(sizeof(TrainerCardRecord) == 1648);
enum : u8 {
  CARD_FLAG_ARG = 1 << 0,
  CARD_FLAG_PLAY_TIME = 1 << 1,
  CARD_FLAG_FEMALE = 1 << 2,
  CARD_FLAG_INDEX = 1 << 3,
  CARD_FLAG_SIGNATURE = 1 << 4
};
u16 TrainerCard_CheckValue(const TrainerCardRecord *card);
// A partner's card as it arrived: kept (TRUE) only when its check value
// matches and its name ends inside its eight codes; the sender's play-time
// reference, meaningless here, is cleared with its flag.
BOOL TrainerCard_AcceptPartnerCard(TrainerCardRecord *card);
// The partner's card, exchanged through the union room and shown on the
// trainer card screen (a sub-task of the script's).
void CallTask_ViewPartnerCard(ScriptContext *context);

// What the player is to a partner of the facilities' online exchange.
struct FacilityPartnerRecord {
  u8 party[168];
  u16 name[8];
  u8 reserved184[4];
  u8 edition;
  u8 two;
  u8 country;
  u8 region;
  u32 trainerId;
  MailMsg lastMessage;
  u8 flags;  // bit 1 the trainer's gender
  u8 avatarClass;
  MailMsg messages[3];
  u16 value;
};
static_assert(sizeof(FacilityPartnerRecord) == 232);
enum : u8 { PARTNER_FLAG_FEMALE = 1 << 1 };
void BuildFacilityPartnerRecord(SaveData *save, u32 mode, FacilityPartnerRecord *record);

// The facilities' choice of party members: the party menu with the limits
// and rule, and the summary from it, until the choice is confirmed (6) or
// cancelled (7). The running screen's record is kept in `*args`; the
// party menu's stays there for the caller to read and free.
void CallTask_ChooseFacilityParty(TaskManager *task, void **args, u8 partyMode, u8 summaryMode, u8 limit1, u8 limit2,
                                  u8 rule, u8 cursor);

} // namespace QZ_NS
