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


// Hides the actors that overlap the avenue's people; keep stays visible.
void ResortSys_HideOverlappingActors(ResortPeople *people, ResortNPC *npc, Field *field, ResortPerson *keep,
                                     u32 mode);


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

} // namespace QZ_NS
