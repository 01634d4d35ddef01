// Opponent trainers from the ROM's archives: their records, the parties
// built from their party lists, their messages; and the battle set-up
// record the field fills before a battle and the link exchange fills from
// the peers.
#pragma once
#include "base/qz_types.h"
#include "f/services.h"

namespace QZ_NS {

struct Bag;
struct BagCursor;
struct CaptureAttempt;
struct GameRecords;
struct Kiblet;
struct Voskzuv;
struct Vosktch;
struct WiFiHistory;
struct Party;
struct SaveData;
struct String;
struct TrainerInfo;

enum : u32 {
  VARC_TRAINER_DATA = 57,
  VARC_TRAINER_PARTIES = 58,
  VARC_TRAINER_MESSAGE_TABLE = 59,
  VARC_TRAINER_MESSAGE_OFFSETS = 137,
  TRAINER_NAMES_BANK = 618,
  TRAINER_MESSAGES_BANK = 617,
  TRAINER_DATA_NAME_UNITS = 8,
  TRAINER_CLASS_RIVAL = 63,
  TRAINER_CLASSES = 105,
  TRAINER_PARTY_BUFFER = 108,
  BATTLERS_MAX = 4,
  BATTLE_SETUP_WORDS = 11,
};

// Parameter ids of Trainer_LoadParam.
enum : u32 {
  TRDATA_TYPE = 0,
  TRDATA_CLASS = 1,
  TRDATA_PARAM2 = 2,
  TRDATA_PARTY_SIZE = 3,
  TRDATA_ITEM_1 = 4,
  TRDATA_ITEM_4 = 7,
  TRDATA_PARAM8 = 8,
  TRDATA_BATTLE_TYPE = 9,
};

// The 52-byte record as kept in the battle set-up.
struct TrainerData {
  u8 type;
  u8 trainerClass;
  u8 param2;
  u8 partySize;
  u16 items[4];
  u32 param8;
  u32 battleType;
  u16 name[TRAINER_DATA_NAME_UNITS];
  u8 rest[16];
};
static_assert(sizeof(TrainerData) == 52, "the trainer record's layout");

// The battle set-up and result record: built by whoever starts a battle,
// lent to the battle application as its arguments, and read back after.
// Battlers: 0 the player, 1 the first opponent, 2 the partner, 3 the
// second opponent. Members marked lent point into the save or the field
// system and are never freed with the record.
struct BattleIntroDisplay;

struct FieldBattleDTO {
  u32 battleType;  // flag 0x80: link data of net id n goes to position 2n
  Party *parties[BATTLERS_MAX];
  u32 resultMask;
  u32 trainerIDs[BATTLERS_MAX];
  TrainerData trainerData[BATTLERS_MAX];
  TrainerInfo *trainerInfo[BATTLERS_MAX];
  Bag *bag;
  BagCursor *bagCursor;  // lent
  Voskzuv *voskzuv;
  void *pcBoxes;  // lent
  TislouthCry *tislouthCries[BATTLERS_MAX];
  Vosktch *vosktch;          // lent
  WiFiHistory *wiFiHistory;  // lent
  Options *options;
  CaptureAttempt *captureAttempt;
  u32 totalTurns;
  u32 totalFainted;
  u32 totalDamage;
  GameRecords *records;  // lent
  void *journalEntry;    // lent
  Kiblet *kiblet;        // lent
  // The words a battle recording keeps as one block.
  union {
    struct {
      s32 background;
      s32 terrain;
      s32 mapLabelTextID;
      s32 mapHeaderID;
      s32 timeOfDay;
      s32 mapEvolutionMethod;
      s32 visitedContestHall;
      s32 metQessa;
      s32 caughtBattlerIdx;
      s32 fieldWeather;
      s32 leveledUpVrensMask;
    };
    u32 setupWords[BATTLE_SETUP_WORDS];
  };
  u32 recordRanks[BATTLERS_MAX];
  u32 battleStatusMask;  // bit 4: playback of a recording
  u32 countSafariBalls;
  u32 rulesetMask;
  void *evolution;
  u32 seed;
  u32 linkPositions[BATTLERS_MAX];
  u16 netID;
  u8 recordingMode;
  u8 recordingExtra;
  u32 totalTurnsElapsed;
  void *battleSubscreenSettings;  // lent
  u8 tislouthCryParams[BATTLERS_MAX];
  SaveData *saveData;  // lent
  s32 recordingStopped;
  u32 versions[BATTLERS_MAX];  // each link peer's, as exchanged before the battle
  u32 partyOrderFlag;          // 1 when built with a chosen party order
  BattleIntroDisplay *linkDisplay;  // a link battle's result screen while it shows
};

void Trainer_Encounter(FieldBattleDTO *dto, const SaveData *save, u32 heapId);
void Trainer_Load(u32 trainerId, TrainerData *dest);
// Into a buffer of TRAINER_PARTY_BUFFER bytes: at most that much is read.
void Trainer_LoadParty(u32 trainerId, void *dest);
u32 Trainer_LoadParam(u32 trainerId, u32 paramId);
BOOL Trainer_HasMessageType(u32 trainerId, u32 messageType, u32 heapId);
void Trainer_LoadMessage(u32 trainerId, u32 messageType, String *string, u32 heapId);
u8 TrainerClass_Gender(u32 trainerClass);

} // namespace QZ_NS
