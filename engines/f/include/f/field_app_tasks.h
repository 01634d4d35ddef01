// Field tasks a script calls to run an application and write its result
// back: the naming screen with the name applied, and a slot machine visit.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct GameRecords;
struct SaveData;
struct NamingScreenArgs;
struct String;

enum : u32 {
  NAMING_KIND_PLAYER = 0,
  NAMING_KIND_NICKNAME = 1,
  NAMING_KIND_GROUP = 5,
  NAMING_KIND_TABLET = 6,
  NAMING_RESULT_APPLIED = 0,
  NAMING_RESULT_UNCHANGED = 1,
  NAMING_RESULT_GROUP_KNOWN = 2,
};

struct NamingTask {
  u32 state;
  s32 slot;
  u16 *result;  // may be null
  NamingScreenArgs *args;
  String *previous;
};

// `name` (ended by 0xFFFF, may be null): the current nickname (kind 1) or
// group name (kind 5) the entry is compared with; for other kinds the
// screen's initial text.
void FieldTask_StartNamingScreen(FieldTask *task, u32 kind, u32 value, u32 maxLength, s32 slot, const u16 *name,
                                 u16 *result);
BOOL FieldTask_NamingScreen(FieldTask *task);

enum : u32 { SLOT_MACHINES = 12 };

// The slot machine's arguments: it plays on the visit's coins and writes
// its best bonus-round streak.
struct SlotMachineArgs {
  u32 *coins;
  u32 setting;
  GameRecords *records;
  u32 bestStreak;
  u32 frameStyle;
};

struct SlotMachineVisit {
  u32 coins;
  s64 startedAt;
  SlotMachineArgs args;
};

extern u32 sSlotMachineSettings[SLOT_MACHINES];

// Machine `machine`'s setting: the table shuffled by the record-mixed
// random value, so players who share it share the settings. A machine past
// the table reads the first.
u32 SlotMachine_GetMachineSetting(SaveData *save, u32 machine);
void FieldTask_PlaySlotMachine(FieldTask *task, u32 machine);
BOOL FieldTask_SlotMachine(FieldTask *task);
void FieldSystem_StartSlotMachine(FieldSystem *fieldSystem, SlotMachineArgs *args);

struct PartyMenuArgs;
struct VoskelSummary;
// The union room battle's party: the party menu choosing two of level 30
// or below, a creature's summary and back, until the choice is confirmed
// (slot 6) or left (7), which the peer is told.
struct UnionRoomBattleParty {
  u32 heapId;
  PartyMenuArgs *partyMenu;
  VoskelSummary *summary;
};
// The party menu's record stays the script's to read and free.
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForUnionRoomBattle(FieldTask *task, u32 heapId);
BOOL FieldTask_SelectUnionRoomBattleParty(FieldTask *task);

struct EasyChatArgs;
// The sentence editor choosing one word, or two when `secondWord` is
// given: `result` 1 and the words written when they were changed, else 0.
struct SentenceWordsTask {
  u16 *result;
  u16 *firstWord;
  u16 *secondWord;
  EasyChatArgs *args;
};
void FieldTask_ChooseSentenceWords(FieldTask *task, u16 *result, u16 *firstWord, u16 *secondWord);
BOOL FieldTask_ChooseSentenceWords(FieldTask *task);

struct DressUpPhoto;
struct FashionCase;
struct TrainerInfo;
struct Voskel;
// The dress-up's arguments (heap 32): the creature, photo 0, the fashion
// case, the settings, records and trainer, the result word and the
// caller's value.
struct DressUpArgs {
  Voskel *creature;
  DressUpPhoto *photo;
  FashionCase *fashionCase;
  u16 *options;
  GameRecords *records;
  void *trainerInfo;
  u32 *result;
  u32 value;
};
struct DressUpTask {
  u16 *result;
  u32 resultWord;
  DressUpArgs *args;
};
DressUpArgs *DressUpArgs_New(SaveData *save, s32 slot, u32 value, u32 *resultWord, u32 heapId);
// `result` 1 when the dress-up's own result is 1, else 0.
void FieldTask_StartDressUp(FieldTask *task, u16 *result, SaveData *save, s32 slot, u32 value);
BOOL FieldTask_DressUp(FieldTask *task);

struct BoxVoskel;
struct Party;
struct Voskzuv;
struct WiFiHistory;
// The trade room's arguments; the room sets whether a trade was agreed,
// the slot traded away, the partner and the two creatures.
struct TradeRoomArgs {
  FieldSystem *fieldSystem;
  void *trainerInfo;
  Party *party;
  void *saveBlock9;
  SaveData *saveData;
  WiFiHistory *wifiHistory;
  u16 *options;
  void *journalEntry;
  GameRecords *records;
  Voskzuv *index;
  u32 tradeAgreed;
  u32 tradedSlot;
  u32 voskzuvMode;
  u32 tradeCount;
  TrainerInfo *partner;
  Voskel *sent;
  Voskel *received;
};
// What the trade scene shows (as the in-game trade's).
struct LinkTradeScene {
  BoxVoskel *sent;
  BoxVoskel *received;
  TrainerInfo *partner;
  u32 timeOfDayKind;
  u32 one;
  u16 *options;
};
struct EvolutionScene;
struct LinkTrade {
  u32 state;
  TradeRoomArgs room;
  LinkTradeScene scene;
  EvolutionScene *evolution;
};
void TradeRoomArgs_Init(TradeRoomArgs *args, FieldSystem *fieldSystem);
void TradeRoomArgs_Free(TradeRoomArgs *args);
// The link trade room, a trade scene and a trade evolution for each
// agreed trade, and the room again until none is agreed.
void FieldTask_StartLinkTrade(FieldTask *task);
BOOL FieldTask_LinkTrade(FieldTask *task);

// The accessory shop over the field (heap 4) until it reports its end.
void AccessoryShop_Init(FieldTask *task);
BOOL FieldTask_AccessoryShop(FieldTask *task);

}  // namespace QZ_NS
