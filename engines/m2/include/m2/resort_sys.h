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

enum : u32 { RESORT_DATA_PARAMS = 96, RESORT_PERSON_ATTRS = 2 };

// One avenue data entry: its type, index, resident record and numbered
// parameters.
struct ResortData {
  u32 type;
  u32 index;
  DideDovuviPerson *person;
  u32 params[RESORT_DATA_PARAMS];
};

// A person standing on an avenue map.
struct ResortPerson {
  ResortData *data;
  FieldActor *actor;
  DideDovuviShop *shop;
  u32 attrs[RESORT_PERSON_ATTRS];
  BOOL talking;
  // The cell in front of the person's home place and the way it faces.
  s32 facingX, facingZ;
  u32 facingDir;
  BOOL atHome;
};

struct ResortPeople {
  u32 count;
  ResortPerson *persons;
};

struct ResortNPC;
struct ResortDatas;

struct ResortSys {
  DideDovuviInfo *info;
  DideDovuviOccupants *occupants;
  ResortDatas *datas;
  ResortShopData *shopData;
  ResortBinary *raffles;
  ResortBinary *ranks;
  ResortBinary *texts;
  ResortWork *work;
  void *slots;
};

// What an avenue map's gimmick keeps in the field's gimmick work (its id 0
// or 1 names the map).
struct ResortFieldWork {
  ResortSys *sys;
  ResortPeople *people;
  ResortNPC *npc;
};

ResortSys *ResortSys_Get(Field *field);
DideDovuviInfo *ResortSys_GetInfo(ResortSys *sys);
DideDovuviOccupants *ResortSys_GetOccupants(ResortSys *sys);
ResortDatas *ResortSys_GetDatas(ResortSys *sys);
ResortShopData *ResortSys_GetShopData(ResortSys *sys);
ResortBinary *ResortSys_GetRaffles(ResortSys *sys);
ResortBinary *ResortSys_GetRanks(ResortSys *sys);

// The person whose actor is the script's parent actor, or none.
ResortPerson *ResortSys_GetScriptPerson(FieldScriptEnv *env, ResortPeople *people);
u16 ResortSys_GetScriptValue(u32 selector, ResortSys *sys, ResortData *data, GameData *gd, QJL_WordSet *words,
                             HeapID heap);
void ResortSys_SetScriptWord(u32 kind, u32 a, u32 b, u32 slot, ResortSys *sys, ResortPerson *person,
                             QJL_WordSet *words, GameData *gd, HeapID heap);
u16 ResortSys_MakeData(ResortSys *sys, ResortData *data, u32 mode);
BOOL ResortSys_HasShopKind(ResortSys *sys, u32 kind);
BOOL ResortSys_IsFull(ResortSys *sys);
BOOL ResortSys_AreAllShopsMaxLevel(ResortSys *sys);
u32 ResortSys_GetInfoFlag1b(ResortSys *sys);
u32 ResortSys_GetUnlock(ResortSys *sys);
u32 ResortSys_GetTrainerTypeText(ResortSys *sys, ResortData *data, u32 column);

u32 ResortData_GetParam(ResortData *data, u32 param);
void ResortData_SetParam(ResortData *data, u32 param, u32 value);
u32 ResortData_GetType(ResortData *data);
u32 ResortData_GetIndex(ResortData *data);
u32 ResortData_RaffleShopItem(ResortData *data, ResortBinary *raffles, ResortBinary *ranks, DideDovuviInfo *info);

u32 ResortPerson_GetParam(ResortPerson *person, u32 param);
void ResortPerson_SetParam(ResortPerson *person, u32 param, u32 value);
u32 ResortPerson_GetAttr(ResortPerson *person, u32 attr);
void ResortPerson_SetTalking(ResortPerson *person, BOOL on);
ResortData *ResortPerson_GetData(ResortPerson *person);
DideDovuviShop *ResortPerson_GetShop(ResortPerson *person);
DideDovuviPerson *ResortPerson_GetDideDovuviPerson(ResortPerson *person);
void ResortPerson_MoveToHome(ResortPerson *person);
void ResortPerson_GetFacingPos(ResortPerson *person, s32 *x, s32 *z, u32 *dir);

// Map 1's people and fixed people, then map 0's.
ResortPeople *ResortField_GetPeople(Field *field);
ResortPeople *ResortField0_GetPeople(Field *field);
ResortNPC *ResortField_GetNPC(Field *field);
ResortNPC *ResortField0_GetNPC(Field *field);
void ResortField_RefreshPeople(Field *field);
void ResortField_EnterEventMode(Field *field);
void ResortField_SetBubblesActive(Field *field, BOOL on);

// The records window and its nine pages.
MsgWin *ResortRecords_CreateWindow(MsgBGPrinter *printer, HeapID heap);
void ResortRecords_PrintPage(DideDovuviOccupants *occupants, MsgWin *window, QJL_WordSet *words, GameData *gd,
                             u32 page, HeapID heap);
// Whether the window's text has reached its bitmap; queues its screen.

// The avenue's shop window: the work the shop command fills, the mode's
// functions and the wait that runs the window.
struct ResortShopWork;
typedef BOOL (*ResortShopStep)(ResortShopWork *work);
typedef void (*ResortShopHook)(ResortShopWork *work, u32 index);

enum : u32 { RESORT_SHOP_RESULTS = 5, RESORT_SHOP_MESSAGES = 3 };

struct ResortShopFuncs {
  ResortShopStep update;
  ResortShopStep list;
  ResortShopHook swap;
  ResortShopHook apply;
  ResortShopHook cursor;
  ResortShopHook printPrice;
};

struct ResortShopWork {
  QJL_Font *font;
  TrainerGameInfo *trainerCard;
  u32 value21;
  BagSaveData *bag;
  void *records;
  u16 *results[RESORT_SHOP_RESULTS];
  ResortShopData *shopData;
  ResortBinary *raffles;
  DideDovuviOccupants *residents;
  ResortDatas *datas;
  DideDovuviInfo *info;
  ResortSys *sys;
  u16 value;
  ResortPeople *people;
  ResortNPC *npc;
  GameSystem *gameSystem;
  ResortPerson *person;
  u8 kind5Open;
  ResortShopStep fadeIn;
  ResortShopStep fadeOut;
  u32 personParam2;
  u8 mode;
  u8 subKind;
  ResortShopFuncs funcs;
  u16 messages[RESORT_SHOP_MESSAGES];
  // The talking person's shop and its entry of the shop data, in shop mode.
  DideDovuviShop *personShop;
  const u16 *shopEntry;
};

ResortPeople *ResortShop_GetPeople(Field *field);
ResortNPC *ResortShop_GetNPC(Field *field);
BOOL ResortShop_FadeIn(ResortShopWork *work);
BOOL ResortShop_FadeOut(ResortShopWork *work);
BOOL ResortShop_UpdateShop(ResortShopWork *work);
BOOL ResortShop_UpdateRecords(ResortShopWork *work);
BOOL ResortShop_UpdateOrder(ResortShopWork *work);
void ResortShop_PrintPrice(ResortShopWork *work, u32 index);
BOOL ResortShop_RecordList(ResortShopWork *work);
BOOL ResortShop_PersonList(ResortShopWork *work);
BOOL ResortShop_ItemList(ResortShopWork *work);
void ResortShop_SwapRecords(ResortShopWork *work, u32 index);
void ResortShop_ApplyRecords(ResortShopWork *work, u32 index);
void ResortShop_SwapPersons(ResortShopWork *work, u32 index);
void ResortShop_ApplyPersons(ResortShopWork *work, u32 index);
void ResortShop_ModelCursor(ResortShopWork *work, u32 index);
void ResortShop_OrderCursor(ResortShopWork *work, u32 index);
void ResortShop_ItemCursor(ResortShopWork *work, u32 index);
// Fades in, runs the mode's update until it is done, fades out and frees
// the work; 1 once it has.
int ResortShop_Run(VM *vm, FieldScriptEnv *env);
void GameBeacon_BroadcastDideDovuviShopping(void);

}  // namespace QZ_NS
