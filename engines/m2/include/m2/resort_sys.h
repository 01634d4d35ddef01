// The avenue's field side as its map scripts reach it: the avenue system of
// the field with its tables, the people and fixed people of the two avenue
// maps, their data entries, the records window and the shop window.
#pragma once
#include "base/qz_types.h"
#include "m2/dide_dovuvi.h"
#include "m2/heap.h"
#include "m2/resort.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldScriptEnv;
struct GameData;
struct GameSystem;
struct MsgBGPrinter;
struct MsgWin;
struct QJL_WordSet;
struct SaveControl;
struct BagSaveData;
struct QJL_Font;
struct TrainerGameInfo;
struct VM;
struct DideDovuviEntry;

struct QJL_StrBuf;
struct DideDovuviPersonList;
struct DideDovuviEntryList;

enum : u32 {
  RESORT_PERSON_ATTRS = 2,
  RESORT_VIEWS = 40,
  RESORT_KINDS = 5,        // kinds 0-4 hold views; 5 is none
  RESORT_KIND_NONE = 5,
  RESORT_KIND_RANGES = 6,
  RESORT_TYPES = 4,
  RESORT_SLOT_ROWS = 3,
  RESORT_SLOTS = 64,
  RESORT_SLOT_EMPTY = 255,
  RESORT_NO_SLOT = 0xFFFF,
};

// A record kind's operations, one row per view type.
struct ResortDataFuncs {
  void *(*create)(HeapID heap);
  void (*free)(void *record);
  void (*clear)(void *record);
  BOOL (*isEmpty)(const void *record);
  uintptr_t (*getParam)(void *record, u32 param, QJL_StrBuf *buffer);
  void (*setParam)(void *record, u32 param, uintptr_t value);
  void (*unused)(void);
  u32 (*random)(const void *record, u32 steps, u32 range);
};

// A typed view over one person-like save record.
struct ResortData {
  void *record;
  ResortDataFuncs *funcs;
  u32 kind;
  u16 index;
  u16 type;
};

struct ResortDatas {
  ResortData *views[RESORT_VIEWS];
};

struct ResortSlotRow {
  u8 index[RESORT_SLOTS];
  u8 kind[RESORT_SLOTS];
};

struct ResortSlots {
  ResortSlotRow rows[RESORT_SLOT_ROWS];
  ResortDatas *datas;
};

struct ResortDataIter {
  u16 pos;
  u16 next;
};

struct ResortPerson;
struct ResortPersonSetup;
struct FldActSys;
struct PersonEntity;

// A person type's actor definition and home place (none for the types that
// the walkers place).
struct ResortPersonTypeOps {
  void (*define)(ResortPerson *person, const ResortPersonSetup *setup, PersonEntity *def);
  void (*position)(ResortPerson *person, u32 *x, u32 *z, u32 *dir);
};

struct ResortPeopleSetup {
  FldActSys *actors;
  ResortSlots *slots;
  ResortDatas *datas;
  u32 capacity;   // 64 on the street, 16 on the inner layout
  u32 layoutRow;  // 1 street, 2 inner layout
  ResortShopData *shopData;
  ResortBinary *posOffsets;
};

// The persons of one layout, indexed by slot (null: no person there).
struct ResortPeople {
  ResortPeopleSetup setup;
  HeapID heap;
  ResortBinary *scripts;
  ResortPerson **persons;  // capacity entries
};

struct ResortPersonPlace {
  ResortData *data;
  u32 layoutRow;
};

struct ResortPersonSetup {
  ResortData *data;
  u16 slot;
  u32 layoutRow;
  FldActSys *actors;
  ResortBinary *scripts;
  ResortShopData *shopData;
  ResortBinary *posOffsets;
  u32 fromSlots;
};

// One data view standing on the map as the actor of its slot.
struct ResortPerson {
  u32 type;
  u32 slot;
  BOOL talking;
  BOOL visible;
  u32 fromSlots;
  FldActSys *actors;
  FieldActor *actor;
  ResortData *data;
  const u16 *scriptsRow;
  ResortPersonTypeOps *ops;
  ResortShopData *shopData;
  ResortBinary *posOffsets;
};

struct ResortNPC;

// What the avenue's gimmick hands the system: all of it lies in the avenue
// save block or the game data and is never copied.
struct ResortSysSetup {
  DideDovuviOccupants *occupants;
  DideDovuviPersonList *list;
  DideDovuviPersonList *list2;  // none on the inner layout
  DideDovuviEntryList *entries;
  DideDovuviInfo *info;
};

struct ResortSys {
  ResortSysSetup setup;
  ResortShopData *shopData;
  ResortBinary *personTypes;
  ResortBinary *ranks;
  ResortBinary *posOffsets;
  ResortBinary *raffles;
  ResortBinary *texts;
  ResortBinary *shopOpenings;
  ResortDatas *datas;
  ResortSlots *slots;
  ResortWork *work;
};

ResortSys *ResortSys_Create(const ResortSysSetup *setup, ResortWork *work, HeapID heap);
void ResortSys_Free(ResortSys *sys);
ResortSys *ResortSys_Get(Field *field);
DideDovuviOccupants *ResortSys_GetOccupants(ResortSys *sys);
DideDovuviPersonList *ResortSys_GetList(ResortSys *sys);
DideDovuviPersonList *ResortSys_GetList2(ResortSys *sys);
DideDovuviEntryList *ResortSys_GetEntries(ResortSys *sys);
DideDovuviInfo *ResortSys_GetInfo(ResortSys *sys);
ResortShopData *ResortSys_GetShopData(ResortSys *sys);
ResortBinary *ResortSys_GetPersonTypes(ResortSys *sys);
ResortBinary *ResortSys_GetRanks(ResortSys *sys);
ResortBinary *ResortSys_GetPosOffsets(ResortSys *sys);
ResortBinary *ResortSys_GetRaffles(ResortSys *sys);
ResortBinary *ResortSys_GetTexts(ResortSys *sys);
ResortBinary *ResortSys_GetShopOpenings(ResortSys *sys);
ResortDatas *ResortSys_GetDatas(ResortSys *sys);
ResortSlots *ResortSys_GetSlots(ResortSys *sys);
ResortWork *ResortSys_GetWork(ResortSys *sys);

// The person whose actor is the script's parent actor, or none.
u16 ResortSys_GetScriptValue(u32 selector, ResortSys *sys, ResortData *data, GameData *gd, QJL_WordSet *words,
                             HeapID heap);
void ResortSys_SetScriptWord(u32 kind, u32 a, u32 b, u32 slot, ResortSys *sys, ResortPerson *person,
                             QJL_WordSet *words, GameData *gd, HeapID heap);
// Column `column` of the special texts row for the view's appearance, or 0.
u32 ResortSys_GetTrainerTypeText(ResortBinary *texts, ResortData *data, u32 column);
u32 ResortSys_PickByGender(ResortData *view, u32 male, u32 female);
// The shop's text with the view's name in word 0; the caller frees it.
QJL_StrBuf *ResortSys_FormatShopText(ResortShopData *shops, ResortData *view, u32 shop, HeapID heap);

// Rank, shops and raffles.
u32 ResortSys_AddPopularity(ResortSys *sys, GameData *gd, u32 amount, u16 *rank);
u32 ResortSys_GetUnlockForRank(ResortSys *sys, GameData *gd, u32 rank);
u32 ResortSys_GetUnlock(ResortSys *sys, GameData *gd);
u32 ResortSys_AddShopExperience(DideDovuviPerson *person, ResortSys *sys, u32 amount, u16 *level);
BOOL ResortSys_AreAllShopsMaxLevel(ResortSys *sys);
u32 ResortSys_GetInfoFlag1b(ResortSys *sys);
BOOL ResortSys_HasShopKind(ResortSys *sys, GameData *gd, u32 kind);
u32 ResortData_RaffleShopItem(ResortData *data, ResortBinary *raffles, ResortBinary *ranks, DideDovuviInfo *info);

// Visitors and visits.
u32 ResortSys_ChoosePersonType(ResortData *view, ResortSys *sys, GameData *gd);
// An occupant's place among the occupants in record 0-8, from 0; 8 when not ranked.
u32 ResortSys_GetRecordRank(DideDovuviOccupants *occupants, DideDovuviPerson *person, u32 record);
BOOL ResortSys_GetPersonVisit(ResortData *visitor, DideDovuviPerson *occupant, ResortSys *sys, u16 *message,
                              u16 *line, u16 *amount);
u32 ResortSys_GetVisitPoints(ResortSys *sys, ResortData *data);
u32 ResortSys_GetVisitScore(ResortSys *sys, ResortData *data);
BOOL ResortSys_IsFull(ResortSys *sys);
void ResortSys_ChooseVisitGroup(ResortSys *sys, ResortData *occupant, ResortData *speaker);
BOOL ResortSys_PickPersonToMeet(ResortSys *sys, ResortData *occupant, ResortData *speaker, u16 *index);
void ResortSys_MarkMet(ResortSys *sys, ResortData *data, u32 index);

// Entries, records and conversions.
void ResortSys_MakeShopEntry(ResortSys *sys, GameData *gd, DideDovuviEntry *entry, u32 kind, u32 serial, HeapID heap);
// FALSE when nothing was added (a target other than 1 or 3, or no free record holder).
BOOL ResortSys_AddEntryOrRecord(ResortSys *sys, PlayerInfo *info, u32 target, u32 key, HeapID heap);
u16 ResortSys_MakeData(ResortSys *sys, ResortData *data, u32 type);

// Views.
ResortData *ResortData_Create(HeapID heap, void *record, u32 kind, u32 index);
void ResortData_Free(ResortData *data);
BOOL ResortData_IsEmpty(ResortData *data);
void ResortData_Clear(ResortData *data);
u32 ResortData_GetParam(ResortData *data, u32 param, QJL_StrBuf *buffer = nullptr);
void ResortData_SetParam(ResortData *data, u32 param, uintptr_t value);
// Seeded draws below range: the same record always gives the same draw for a
// step count until its seed changes.
u32 ResortData_Roll(ResortData *data, u32 steps, u32 range);
u32 ResortData_RollPair(ResortData *data, ResortData *other, u32 steps, u32 range);
DideDovuviPerson *ResortData_GetPerson(ResortData *data);
u32 ResortData_GetType(ResortData *data);
u32 ResortData_GetKind(ResortData *data);
u32 ResortData_GetIndex(ResortData *data);
u32 ResortData_GetTypeOfKind(u32 kind);
u32 ResortData_GetMakeKind(u32 type);

ResortDatas *ResortDatas_Create(const ResortSysSetup *setup, HeapID heap);
void ResortDatas_Free(ResortDatas *datas);
ResortData *ResortDatas_Get(ResortDatas *datas, u32 kind, u32 index);
ResortData *ResortDatas_GetByScript(ResortDatas *datas, u32 group, u32 index);
ResortData *ResortDatas_FindByPerson(ResortDatas *datas, const void *record);
ResortData *ResortDatas_FindEmpty(ResortDatas *datas, u32 kind);
ResortDataIter ResortDatas_StartIter(ResortDatas *datas, const u32 *kinds, u32 count);
ResortData *ResortDatas_NextIter(ResortDatas *datas, ResortDataIter *iter, const u32 *kinds, u32 count);

ResortSlots *ResortSlots_Create(ResortDatas *datas, HeapID heap);
void ResortSlots_Free(ResortSlots *slots);
void ResortSlots_Fill(ResortSlots *slots);
BOOL ResortSlots_IsEmpty(ResortSlots *slots, u32 row, u32 slot);
ResortData *ResortSlots_GetData(ResortSlots *slots, u32 row, u32 slot);
u32 ResortSlots_FindEmpty(ResortSlots *slots, u32 row);


// Map 1's people and fixed people, then map 0's.
ResortPeople *ResortField_GetPeople(Field *field);
ResortSys *ResortField_GetSys(Field *field);
ResortSys *ResortField0_GetSys(Field *field);
ResortPeople *ResortField0_GetPeople(Field *field);
ResortNPC *ResortField_GetNPC(Field *field);
ResortNPC *ResortField0_GetNPC(Field *field);
void ResortField_RefreshPeople(Field *field);
void ResortField_EnterEventMode(Field *field);
void ResortField_SetBubblesActive(Field *field, BOOL on);

// The records window and its nine pages.
MsgWin *ResortRecords_CreateWindow(MsgBGPrinter *printer);
// Ranks the occupants holding record 0-8 and the player, greatest first.
void ResortRecords_PrintPage(MsgWin *window, DideDovuviOccupants *occupants, MsgBGPrinter *printer,
                             QJL_WordSet *words, GameData *gd, u32 record, HeapID heap);
// Whether the window's text has reached its bitmap; queues its screen.

void GameBeacon_BroadcastDideDovuviShopping(void);

}  // namespace QZ_NS
