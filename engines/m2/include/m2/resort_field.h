// More of the avenue's field side for its people, services and visits: the
// data list, the system's rules for shops, visits and records, the persons
// put on and off the map, the fixed people's texts, and the map's walkers
// and scene animations.
#pragma once
#include "base/qz_types.h"
#include "m2/dide_dovuvi.h"
#include "m2/heap.h"
#include "m2/resort.h"
#include "m2/resort_sys.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct PlayerInfo;
struct FieldScriptEnv;

struct ResortSlots;

// The avenue's data list: its entries by kind (0 residents, 1 record slots,
// 2 and 3 the others).
enum : u32 { RESORT_DATA_KINDS = 4 };
struct ResortDatas {
  ResortData *entries[RESORT_DATA_KINDS];
  u32 counts[RESORT_DATA_KINDS];
};

ResortBinary *ResortSys_GetTexts(ResortSys *sys);
ResortWork *ResortSys_GetWork(ResortSys *sys);
ResortSlots *ResortSys_GetSlots(ResortSys *sys);

u32 ResortSys_AddShopExperience(u32 resident, ResortSys *sys, u32 amount, u16 *extra);
u32 ResortSys_AddPopularity(ResortSys *sys, GameData *gd, u32 amount, u16 *extra);
u32 ResortSys_GetPersonVisit(ResortData *data, u32 resident, ResortSys *sys, u16 *a, u16 *b, u16 *c);
BOOL ResortSys_PickPersonToMeet(ResortSys *sys, ResortData *resident, ResortData *person, u16 *partner);
u32 ResortSys_GetVisitScore(ResortSys *sys, ResortData *resident);
u32 ResortSys_GetVisitPoints(ResortSys *sys, ResortData *resident);
void ResortSys_ChooseVisitGroup(ResortSys *sys, ResortData *resident, ResortData *person);
void ResortSys_MarkMet(ResortSys *sys, ResortData *resident, u32 index);
void ResortSys_AddEntryOrRecord(ResortSys *sys, PlayerInfo *info, u32 a, u32 kind, HeapID heap);
// Hides the actors that overlap the avenue's people; keep stays visible.
void ResortSys_HideOverlappingActors(ResortPeople *people, ResortNPC *npc, Field *field, ResortPerson *keep,
                                     u32 mode);
// The shop that a rank unlocks, 0 for none.
u32 ResortSys_GetUnlockForRank(ResortSys *sys, GameData *gd, u32 rank);

// Data entries by kind and index.
ResortData *ResortDatas_Get(ResortDatas *datas, u32 kind, u32 index);
ResortData *ResortDatas_GetByScript(ResortDatas *datas, u32 kind, u32 index);
DideDovuviPerson *ResortData_GetPerson(ResortData *data);
void ResortData_Clear(ResortData *data);
// Seeded draws below n: the same entry always gives the same draw for a roll.
u32 ResortData_Roll(ResortData *data, u32 roll, u32 n);
u32 ResortData_RollPair(ResortData *a, ResortData *b, u32 roll, u32 n);

void ResortField_RemoveWalker(Field *field, ResortPerson *person);
void ResortField_MarkPeopleChanged(Field *field);
void ResortField_StartSceneAnim(Field *field, u32 anim);
BOOL ResortField_IsSceneAnimDone(Field *field, u32 anim);
void ResortField_EndSceneAnim(Field *field, u32 anim);

// The fixed people's text table: a row of text numbers per person.
struct ResortNPC {
  const u16 *texts;  // persons × columns
  const u16 *rows;   // each person's row number
  u32 persons;
  u32 columns;
};

u32 ResortNPC_GetTextEntry(ResortNPC *npc, u32 person, u32 column);
u32 ResortNPC_GetTextRow(ResortNPC *npc, u32 person);
void ResortNPC_SetVisible(ResortNPC *npc, BOOL visible);

// The persons on the current avenue map.
ResortPerson *ResortPeople_FindByData(ResortPeople *people, ResortData *data);
ResortPerson *ResortPeople_FindByDideDovuviPerson(ResortPeople *people, DideDovuviPerson *resident);
ResortPerson *ResortPeople_GetByIndex(ResortPeople *people, u32 i);
u32 ResortPeople_GetCount(ResortPeople *people);
ResortPerson *ResortPeople_AddAtEmptySlot(ResortPeople *people, ResortData *data, u32 zoneIndex);
void ResortPeople_Delete(ResortPeople *people, ResortPerson *person);
void ResortPeople_Recreate(ResortPeople *people, ResortPerson *person);
void ResortPeople_ApplyVisibility(ResortPeople *people);
void ResortSlots_Fill(ResortSlots *slots);

} // namespace QZ_NS
