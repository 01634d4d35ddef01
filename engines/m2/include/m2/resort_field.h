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

// Ties the avenue's people to the field map. Each of the two gimmicks has Setup, Update and Delete
// calls and its own work struct. On the street, ResortFieldPeople joins the persons, the walkers
// and a watch that reports list changes through a callback; the inner layout uses the persons
// directly. Persons and clerks are separate sets of actors, told apart by their id ranges.
struct Field;
struct GameData;
struct PlayerInfo;
struct FieldScriptEnv;
struct FieldCamera;
struct FieldPlayer;
struct FldActSys;
struct ResortWalkers;
struct ResortBubbles;
struct ResortFieldScene;

// The street's watch over the person and entry lists: pending arrivals and
// marked entries are offered to the callback (source 1 the entry list, 2 a
// person list); a FALSE answer keeps a person's change pending.
typedef BOOL (*ResortWatchCallback)(void *user, void *record, u32 source, u32 code);

// user is handed back to the callback as an untyped pointer, so it must be the very type the
// chosen callback casts it to. Set the two together.
struct ResortWatchSetup {
  DideDovuviPersonList *list;
  DideDovuviPersonList *list2;
  DideDovuviEntryList *entries;
  void *user;
  ResortWatchCallback callback;
  u32 interval;
};

// Holds list pointers twice: those in setup, given by the creator, and the watch's own three
// beside them. They share names and types, so the compiler won't notice if setup.list and list are
// mixed up.
struct ResortWatch {
  ResortWatchSetup setup;
  DideDovuviPersonList *list;
  DideDovuviPersonList *list2;
  DideDovuviEntryList *entries;
  u32 counter;
  u32 entriesChanged;
};

struct ResortFieldPeople {
  ResortPeople *people;
  ResortWalkers *walkers;
  ResortWatch *watch;
  ResortSys *sys;
};

struct ResortNPC;

// The street's gimmick work (id 1) and the inner layout's (id 0).
struct ResortFieldWork {
  // people is a ResortFieldPeople here but a ResortPeople in ResortField0Work, and the later
  // members differ in order too. A function written for one gimmick must therefore never be given
  // the other's work.
  ResortFieldPeople *people;
  ResortNPC *npc;
  ResortSys *sys;
  ResortBubbles *bubbles;
  ResortFieldScene *scene;
};

struct ResortField0Work {
  ResortPeople *people;
  ResortSys *sys;
  ResortNPC *npc;
};

// The two avenue gimmicks, rows 33 and 34 of the gimmick table.
void ResortField_Setup(Field *field);
void ResortField_Delete(Field *field);
void ResortField_Update(Field *field);
void ResortField0_Setup(Field *field);
void ResortField0_Delete(Field *field);
void ResortField0_Update(Field *field);

void ResortField_RemoveWalker(Field *field, ResortPerson *person);
void ResortField_MarkPeopleChanged(Field *field);
void ResortField_StartSceneAnim(Field *field, u32 anim);
BOOL ResortField_IsSceneAnimDone(Field *field, u32 anim);
void ResortField_EndSceneAnim(Field *field, u32 anim);
void ResortField_AddSpecialEntry(ResortSys *sys, GameData *gd, HeapID heap);
void ResortField_AddInitialEntries(ResortSys *sys, GameData *gd, HeapID heap);

ResortFieldPeople *ResortFieldPeople_Create(HeapID heap, ResortSys *sys, FldActSys *actors, FieldPlayer *player,
                                            BOOL hold);
void ResortFieldPeople_CreatePeople(ResortFieldPeople *side, BOOL hold);
void ResortFieldPeople_Update(ResortFieldPeople *side, Field *field);
void ResortFieldPeople_Free(ResortFieldPeople *side);
ResortPeople *ResortFieldPeople_GetPeople(ResortFieldPeople *side);
ResortWalkers *ResortFieldPeople_GetWalkers(ResortFieldPeople *side);
void ResortFieldPeople_RemoveWalker(ResortFieldPeople *side, ResortPerson *person);
void ResortFieldPeople_MarkChanged(ResortFieldPeople *side);
void ResortFieldPeople_UseNormalWatch(ResortFieldPeople *side);
void ResortFieldPeople_PlaceAtShops(ResortFieldPeople *side, ResortNPC *npc);
BOOL ResortFieldPeople_WatchCallback(void *user, void *record, u32 source, u32 code);
BOOL ResortFieldPeople_WatchCallbackFiltered(void *user, void *record, u32 source, u32 code);

ResortWatch *ResortWatch_Create(HeapID heap, const ResortWatchSetup *setup);
void ResortWatch_Free(ResortWatch *watch);
void ResortWatch_Update(ResortWatch *watch);
void ResortWatch_MarkChanged(ResortWatch *watch);
// Swaps only the callback and leaves the lists, user and interval alone, so the street can change
// between the filtered and the normal rule without building a new watch.
void ResortWatch_SetCallback(ResortWatch *watch, ResortWatchCallback callback);

enum : u32 {
  // Two ranges that meet without overlapping: 80 to 147 leaves room for 68 persons and 148 to 165
  // for 18 clerks. An actor's id alone thus tells what it is, through ResortPeople_IsPersonUID and
  // ResortNPC_IsNPCUID; widening the first range would take ids from the clerks.
  RESORT_PERSON_UID_FIRST = 80,
  RESORT_PERSON_UID_LAST = 147,
  RESORT_NPC_UID_FIRST = 148,
  RESORT_NPC_UID_LAST = 165,
};

// The avenue's fixed clerks, one actor per opened row of the shop openings.
struct ResortNPCSetup {
  FldActSys *actors;
  u32 count;
  u32 layoutIndex;
  DideDovuviInfo *info;
  ResortBinary *openings;
};

// The set-up is kept by value, so the one passed to ResortNPC_Create may be a local. stopped and
// pending are separate flags because clerks can be asked to stop at a moment when not all of them
// can.
struct ResortNPC {
  ResortBinary *openings;
  u32 created;
  ResortBinary *texts;
  ResortNPCSetup setup;
  BOOL stopped;
  BOOL pending;
};

// The persons of a layout.
ResortPeople *ResortPeople_Create(const ResortPeopleSetup *setup, HeapID heap);
void ResortPeople_Free(ResortPeople *people);
void ResortPeople_CreateFromSlots(ResortPeople *people);
void ResortPeople_CreateFromDatas(ResortPeople *people);
// slot has a meaning only together with fromSlots, which says whether the person comes from the
// layout's slots.
ResortPerson *ResortPeople_AddPerson(ResortPeople *people, const ResortPersonPlace *place, u32 fromSlots, u32 slot);
ResortPerson *ResortPeople_AddAtEmptySlot(ResortPeople *people, const ResortPersonPlace *place);
// Returns a person, so go on with the returned pointer instead of assuming that the one passed in
// still stands for the same person.
ResortPerson *ResortPeople_Recreate(ResortPeople *people, ResortPerson *person);
void ResortPeople_Delete(ResortPeople *people, ResortPerson *person);
void ResortPeople_DeleteOrphanActors(ResortPeople *people);
void ResortPeople_ApplyVisibility(ResortPeople *people);
ResortPerson *ResortPeople_GetByIndex(ResortPeople *people, u32 i);
u32 ResortPeople_GetCount(ResortPeople *people);
void ResortPeople_Update(ResortPeople *people);
// The three Find calls go back from an actor, a resident or a data record to the person. They
// serve callers that hold only one side of the link, and a caller has to be ready for no match.
ResortPerson *ResortPeople_FindByActor(ResortPeople *people, FieldActor *actor);
ResortPerson *ResortPeople_FindByDideDovuviPerson(ResortPeople *people, DideDovuviPerson *resident);
ResortPerson *ResortPeople_FindByData(ResortPeople *people, ResortData *data);
ResortPerson *ResortSys_GetScriptPerson(FieldScriptEnv *env, ResortPeople *people);
BOOL ResortPeople_IsPersonUID(u32 id);

// One person.
ResortPerson *ResortPerson_Create(HeapID heap, const ResortPersonSetup *setup);
void ResortPerson_Free(ResortPerson *person);
void ResortPerson_CreateActor(ResortPerson *person, const ResortPersonSetup *setup);
void ResortPerson_Recreate(ResortPerson *person, const ResortPersonSetup *setup);
void ResortPerson_UpdateObjCode(ResortPerson *person);
void ResortPerson_MoveToHome(ResortPerson *person);
// Gives its position as s32, while ResortPerson_GetOccupantPos and ResortPerson_GetRecordPos use
// u32, so the out variables can't be shared between them without a conversion.
void ResortPerson_GetFacingPos(ResortPerson *person, s32 *x, s32 *z, u32 *dir);
void ResortPerson_SetVisible(ResortPerson *person, BOOL visible);
void ResortPerson_ApplyVisibility(ResortPerson *person, u32 mode);
void ResortPerson_SetTalking(ResortPerson *person, BOOL on);
FieldActor *ResortPerson_GetActor(ResortPerson *person);
ResortData *ResortPerson_GetData(ResortPerson *person);
DideDovuviPerson *ResortPerson_GetDideDovuviPerson(ResortPerson *person);
DideDovuviShop *ResortPerson_GetShop(ResortPerson *person);
u32 ResortPerson_GetParam(ResortPerson *person, u32 param);
void ResortPerson_SetParam(ResortPerson *person, u32 param, u32 value);
u32 ResortPerson_GetAttr(ResortPerson *person, u32 attr);
// The four Setup calls fill the same PersonEntity from different sources: an occupant, an entry, a
// list or a record. A person needs the one that fits its origin, since the definition decides how
// its actor is made.
void ResortPerson_SetupOccupantNpc(ResortPerson *person, const ResortPersonSetup *setup, PersonEntity *def);
void ResortPerson_SetupEntryNpc(ResortPerson *person, const ResortPersonSetup *setup, PersonEntity *def);
void ResortPerson_SetupListNpc(ResortPerson *person, const ResortPersonSetup *setup, PersonEntity *def);
void ResortPerson_SetupRecordNpc(ResortPerson *person, const ResortPersonSetup *setup, PersonEntity *def);
void ResortPerson_GetOccupantPos(ResortPerson *person, u32 *x, u32 *z, u32 *dir);
void ResortPerson_GetRecordPos(ResortPerson *person, u32 *x, u32 *z, u32 *dir);

// The clerks.
ResortNPC *ResortNPC_Create(const ResortNPCSetup *setup, HeapID heap);
void ResortNPC_CreateActors(ResortNPC *npc);
void ResortNPC_Free(ResortNPC *npc);
u32 ResortNPC_GetCount(ResortNPC *npc);
FieldActor *ResortNPC_GetActor(ResortNPC *npc, u32 i);
void ResortNPC_SetVisible(ResortNPC *npc, BOOL visible);
void ResortNPC_Update(ResortNPC *npc, Field *field);
u32 ResortNPC_SetMovementStopped(ResortNPC *npc, BOOL stopped);
u32 ResortNPC_GetTextRow(ResortNPC *npc, u32 row);
// row and column address the clerks' text table. ResortNPC_GetTextRow turns a row number into the
// row to use here, so call it first.
u32 ResortNPC_GetTextEntry(ResortNPC *npc, u32 row, u32 column);
BOOL ResortNPC_IsNPCUID(u32 id);

// Hides the people and clerks that would stand in a scene's way; the script
// person stays.
void ResortSys_HideOverlappingActors(ResortPeople *people, ResortNPC *npc, Field *field, ResortPerson *scriptPerson,
                                     u32 mode);
BOOL ResortActor_IsBehindCamera(FieldActor *actor, FieldCamera *camera);

} // namespace QZ_NS
