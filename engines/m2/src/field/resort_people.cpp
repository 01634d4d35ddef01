// The avenue's people and clerks as field actors: each person ties one data
// view to the actor of its slot, each clerk is the actor of one opened shop
// row; and the scene helper that clears them out of a scene's way.
#include "m2/resort_field.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/dide_dovuvi.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/resort.h"
#include "m2/resort_sys.h"
#include "m2/script_env.h"
#include "m2/script_work.h"

namespace QZ_NS {

namespace {

// The PARAM_ values index a person's data view, the OPEN_ values are columns of the openings table
// that describes the clerks, and each _MEMBER and _COLUMNS pair goes to ResortBinary_Load to pick
// a table and give its width.
enum : u32 {
  PARAM_SLOT = 0,
  PARAM_ROW = 1,
  PARAM_LOOK = 3,
  PARAM_KIND = 31,
  PERSON_SCRIPTS_MEMBER = 0,
  PERSON_SCRIPTS_COLUMNS = 4,
  PERSON_SCRIPTS_SCRIPT = 3,
  CLERK_TEXTS_MEMBER = 6,
  CLERK_TEXTS_COLUMNS = 20,
  OPEN_OBJCODE = 0,
  OPEN_LAYOUT = 1,
  OPEN_X = 2,
  OPEN_Z = 3,
  OPEN_RANK = 4,
  OPEN_MOVE = 5,
  OPEN_AREA_W = 6,
  OPEN_AREA_H = 7,
  OPEN_TALK = 8,
  OPEN_TEXT_ROW = 9,
  CLERK_SCRIPT_SHOP = 10694,
  CLERK_SCRIPT_OTHER = 10695,
  // Both uid ends belong to the range, hence the + 1. Row r of the openings table owns uid
  // RESORT_NPC_UID_FIRST + r, so this is also the number of usable rows.
  CLERK_ROWS = RESORT_NPC_UID_LAST - RESORT_NPC_UID_FIRST + 1,
  INFO_RANK = 2,
  SHOP_COL_PLACE_ODD = 6,
  SHOP_COL_PLACE_EVEN = 7,
  OFFSET_COL_X = 1,
  OFFSET_COL_Z = 2,
  KIND_ENTRY = 4,
  ACMD_HELD = 190,
  HIDDEN_ROWS = 2,
  HIDDEN_TYPES = 4,
  // Ends a row of sHiddenTypes early. A row that uses all HIDDEN_TYPES entries needs no end mark,
  // because the loop in IsHiddenType stops there as well.
  HIDDEN_END = 4,
  DIR_LEFT_OF = 2,
  DIR_RIGHT_OF = 3,
  FX_SHIFT = 12,  // fixed point: 4096 is 1.0
};

}  // namespace

// Person type operations by data type: occupant, entry, list person, record holder.
QZ_MACHDATA static ResortPersonTypeOps sTypes[RESORT_TYPES] = {
    {ResortPerson_SetupOccupantNpc, ResortPerson_GetOccupantPos},
    {ResortPerson_SetupEntryNpc, nullptr},
    {ResortPerson_SetupListNpc, nullptr},
    {ResortPerson_SetupRecordNpc, ResortPerson_GetRecordPos},
};
QZ_MACHDATA static u32 sKinds[4];
QZ_ASSET(QZ_GAME_CODE, "resort_people_sKinds", sKinds, "u32")
QZ_MACHDATA static u32 sHiddenTypes[HIDDEN_ROWS][HIDDEN_TYPES];
// Row 0 serves mode 0 of ResortSys_HideOverlappingActors, row 1 serves modes 1 and 2.
QZ_ASSET(QZ_GAME_CODE, "resort_people_sHiddenTypes", sHiddenTypes, "u32")

// ---------------------------------------------------------------- people

static u32 PeopleZone(const ResortPeople *people) { return ResortLayout_GetZoneId(people->setup.layoutRow); }

// Gathers what the set shares with its persons and what the place and slot add. The pointers are
// borrowed, so they must stay valid while the person is in use.
static ResortPersonSetup PersonSetup(ResortPeople *people, const ResortPersonPlace *place, u32 fromSlots, u32 slot) {
  ResortPersonSetup s{};
  s.data = place->data;
  s.slot = (u16)slot;
  s.layoutRow = place->layoutRow;
  s.actors = people->setup.actors;
  s.scripts = people->scripts;
  s.shopData = people->setup.shopData;
  s.posOffsets = people->setup.posOffsets;
  s.fromSlots = fromSlots;
  return s;
}

// The setup is copied, so the caller's struct may go away, but the slots, datas and actor system
// it points to are not owned here and must outlive the set.
ResortPeople *ResortPeople_Create(const ResortPeopleSetup *setup, HeapID heap) {
  auto *people = (ResortPeople *)QJL_HeapAlloc(heap, sizeof(ResortPeople), TRUE);
  people->setup = *setup;
  people->heap = heap;
  people->scripts = ResortBinary_Load(PERSON_SCRIPTS_MEMBER, PERSON_SCRIPTS_COLUMNS, heap);
  // A capacity of 0 still allocates one pointer; loops bounded by capacity do not read it. Entries
  // have to start out null, since null marks a free place in AddPerson and in the searches.
  people->persons = (ResortPerson **)QJL_HeapAlloc(heap, (setup->capacity ? setup->capacity : 1) * sizeof(ResortPerson *), TRUE);
  return people;
}

// Leaves the field actors in place. A set made later finds them again by uid in
// ResortPerson_Create, whereas ResortPeople_Delete removes the actor as well.
void ResortPeople_Free(ResortPeople *people) {
  if (!people) return;
  for (u32 i = 0; i < people->setup.capacity; i++) {
    ResortPerson *p = people->persons[i];
    if (!p) continue;
    // The actor outlives its person, so a command of this kind still on it is released here,
    // before the last link to the actor is gone.
    if (p->actor && FldAct_GetAcmd(p->actor) == ACMD_HELD) FldAct_FreeAcmd(p->actor);
    ResortPerson_Free(p);
  }
  ResortBinary_Free(people->scripts);
  QJL_HeapFree(people->persons);
  QJL_HeapFree(people);
}

ResortPerson *ResortPeople_AddPerson(ResortPeople *people, const ResortPersonPlace *place, u32 fromSlots, u32 slot) {
  // The set holds capacity entries while the grid has 64 slots.
  if (slot >= people->setup.capacity) {
    std::fprintf(stderr, "qzport: avenue person at slot %u past the layout's %u places not added\n", (unsigned)slot,
                 (unsigned)people->setup.capacity);
    return nullptr;
  }
  // The first person to take a slot keeps it. A second one gets null and the set stays unchanged.
  if (people->persons[slot]) return nullptr;
  const ResortPersonSetup s = PersonSetup(people, place, fromSlots, slot);
  ResortPerson *p = ResortPerson_Create(people->heap, &s);
  people->persons[slot] = p;
  // Runs after the new person is entered in the set. A set without a slot grid is allowed and
  // skips this.
  if (people->setup.slots) ResortSlots_Fill(people->setup.slots);
  return p;
}

ResortPerson *ResortPeople_AddAtEmptySlot(ResortPeople *people, const ResortPersonPlace *place) {
  // Requires a slot grid. The slot found can still be refused by AddPerson, when it lies past the
  // capacity or is already held by a person, so the result can be null in either case.
  const u32 slot = ResortSlots_FindEmpty(people->setup.slots, place->layoutRow);
  return slot == RESORT_NO_SLOT ? nullptr : ResortPeople_AddPerson(people, place, FALSE, slot);
}

// Has to run after the persons are added: each of them claims a matching leftover actor by uid,
// and whatever is still unclaimed is then deleted. Run earlier, it would delete actors that were
// about to be reused.
void ResortPeople_DeleteOrphanActors(ResortPeople *people) {
  const u32 zone = PeopleZone(people);
  FieldActor *actor = nullptr;
  u32 index = 0;
  while (NextActor(people->setup.actors, &actor, &index)) {
    // Clerks, the player and people of other zones share the same actor system and must survive
    // this sweep.
    if (!ResortPeople_IsPersonUID(GetActorUID(actor)) || GetActorZoneID(actor) != zone) continue;
    if (!ResortPeople_FindByActor(people, actor)) DeleteActor(actor);
  }
}

// Here the grid is the source: each filled slot supplies its own data view.
// ResortPeople_CreateFromDatas goes the other way, from the views to the slots they name.
void ResortPeople_CreateFromSlots(ResortPeople *people) {
  const u32 row = people->setup.layoutRow;
  for (u32 slot = 0; slot < RESORT_SLOTS; slot++) {
    if (ResortSlots_IsEmpty(people->setup.slots, row, slot)) continue;
    const ResortPersonPlace place{ResortSlots_GetData(people->setup.slots, row, slot), row};
    // A filled slot may have no view. ResortPerson_Create reads the type straight from the view,
    // so such a slot is passed over.
    if (place.data) ResortPeople_AddPerson(people, &place, TRUE, slot);
  }
  ResortPeople_DeleteOrphanActors(people);
}

void ResortPeople_CreateFromDatas(ResortPeople *people) {
  ResortDatas *datas = people->setup.datas;
  const u32 row = people->setup.layoutRow;
  ResortDataIter it = ResortDatas_StartIter(datas, sKinds, 2);
  while (ResortData *view = ResortDatas_NextIter(datas, &it, sKinds, 2)) {
    if (ResortData_IsEmpty(view)) continue;
    // Views of this kind become persons only when PARAM_KIND is 2 or 3; other kinds pass without
    // this test.
    if (ResortData_GetKind(view) == KIND_ENTRY) {
      const u32 kind = ResortData_GetParam(view, PARAM_KIND);
      if (kind != 2 && kind != 3) continue;
    }
    const u32 slot = ResortData_GetParam(view, PARAM_SLOT);
    // The slot named by the view counts only if the grid also has it filled. If two views name the
    // same slot, the earlier one in the iteration wins, because AddPerson refuses a taken slot.
    if (ResortSlots_IsEmpty(people->setup.slots, row, slot)) continue;
    const ResortPersonPlace place{view, row};
    ResortPeople_AddPerson(people, &place, FALSE, slot);
  }
  ResortPeople_DeleteOrphanActors(people);
}

// Slot and layout row are read back from the data view, where ResortPerson_CreateActor stored
// them, so a value changed there since then takes effect now.
ResortPerson *ResortPeople_Recreate(ResortPeople *people, ResortPerson *person) {
  const ResortPersonPlace place{person->data, ResortData_GetParam(person->data, PARAM_ROW)};
  const ResortPersonSetup s =
      PersonSetup(people, &place, person->fromSlots, ResortData_GetParam(person->data, PARAM_SLOT));
  ResortPerson_Recreate(person, &s);
  return person;
}

// The entry is cleared before the person is freed, so no search can return a dead pointer, and the
// grid is refilled last, when the set no longer holds the person.
void ResortPeople_Delete(ResortPeople *people, ResortPerson *person) {
  if (!people || !person) return;
  for (u32 i = 0; i < people->setup.capacity; i++)
    if (people->persons[i] == person) people->persons[i] = nullptr;
  if (person->actor) DeleteActor(person->actor);
  ResortPerson_Free(person);
  if (people->setup.slots) ResortSlots_Fill(people->setup.slots);
}

// Mode 2 only hides persons whose visible flag is off. It does not bring back an actor that was
// hidden some other way.
void ResortPeople_ApplyVisibility(ResortPeople *people) {
  for (u32 i = 0; people && i < people->setup.capacity; i++)
    if (people->persons[i]) ResortPerson_ApplyVisibility(people->persons[i], 2);
}

ResortPerson *ResortPeople_GetByIndex(ResortPeople *people, u32 i) {
  return people && i < people->setup.capacity ? people->persons[i] : nullptr;
}
// This is the number of places, not of persons, so a loop up to it must expect null from
// ResortPeople_GetByIndex.
u32 ResortPeople_GetCount(ResortPeople *people) { return people ? people->setup.capacity : 0; }
void ResortPeople_Update(ResortPeople *) {}

// A null actor finds nothing, rather than matching a person that has no actor.
ResortPerson *ResortPeople_FindByActor(ResortPeople *people, FieldActor *actor) {
  for (u32 i = 0; people && actor && i < people->setup.capacity; i++)
    if (people->persons[i] && people->persons[i]->actor == actor) return people->persons[i];
  return nullptr;
}
ResortPerson *ResortPeople_FindByDideDovuviPerson(ResortPeople *people, DideDovuviPerson *resident) {
  for (u32 i = 0; people && resident && i < people->setup.capacity; i++)
    if (people->persons[i] && ResortPerson_GetDideDovuviPerson(people->persons[i]) == resident) return people->persons[i];
  return nullptr;
}
ResortPerson *ResortPeople_FindByData(ResortPeople *people, ResortData *data) {
  for (u32 i = 0; people && data && i < people->setup.capacity; i++)
    if (people->persons[i] && people->persons[i]->data == data) return people->persons[i];
  return nullptr;
}

// Finds the person whose actor is the parent of the running script, or null when that actor does
// not belong to this set.
ResortPerson *ResortSys_GetScriptPerson(FieldScriptEnv *env, ResortPeople *people) {
  return ResortPeople_FindByActor(people, ScriptWork_GetParentActor(FieldScriptEnv_GetScriptWork(env)));
}

BOOL ResortPeople_IsPersonUID(u32 id) { return id >= RESORT_PERSON_UID_FIRST && id <= RESORT_PERSON_UID_LAST; }

// ---------------------------------------------------------------- one person

ResortPerson *ResortPerson_Create(HeapID heap, const ResortPersonSetup *setup) {
  auto *p = (ResortPerson *)QJL_HeapAlloc(heap, sizeof(ResortPerson), TRUE);
  p->slot = setup->slot;
  p->fromSlots = setup->fromSlots;
  p->actors = setup->actors;
  p->data = setup->data;
  p->shopData = setup->shopData;
  p->posOffsets = setup->posOffsets;
  p->type = ResortData_GetType(p->data);
  // The row is chosen by type, PARAM_KIND and parameter 2. It must be found before CreateActor
  // runs, which takes the script from it and uses script 0 if there is no row.
  p->scriptsRow = ResortBinary_FindRow(setup->scripts, p->type, ResortData_GetParam(p->data, PARAM_KIND),
                                       ResortData_GetParam(p->data, 2));
  // A type outside the table gets no operations, so users of ops check it for null first.
  p->ops = p->type < RESORT_TYPES ? &sTypes[p->type] : nullptr;
  // An actor left by a set made before is taken again, with its hidden state.
  p->actor = setup->actors ? FindFieldActor(setup->actors, RESORT_PERSON_UID_FIRST + setup->slot) : nullptr;
  if (p->actor)
    p->visible = !IsActorHidden(p->actor);
  else
    ResortPerson_CreateActor(p, setup);
  return p;
}

// Releases only the struct. The actor and the data view belong to others, and a caller that wants
// the actor gone deletes it first.
void ResortPerson_Free(ResortPerson *person) {
  if (person) QJL_HeapFree(person);
}

void ResortPerson_CreateActor(ResortPerson *person, const ResortPersonSetup *setup) {
  PersonEntity def{};
  // Only the low byte goes into the definition: a look of 0x0123 gives object code 0x23.
  def.objCode = (u16)(ResortData_GetParam(person->data, PARAM_LOOK) & 0xFF);
  def.script = person->scriptsRow ? person->scriptsRow[PERSON_SCRIPTS_SCRIPT] : 0;
  // The uid follows from the slot alone, which is how ResortPerson_Create recognises an actor left
  // from before: slot 5 is RESORT_PERSON_UID_FIRST + 5.
  def.id = (u16)(RESORT_PERSON_UID_FIRST + setup->slot);
  // The type fills in direction and grid position, so this must come before the actor is created
  // from the definition.
  if (person->ops && person->ops->define) person->ops->define(person, setup, &def);
  person->actor = setup->actors ? CreateNewActorByEntityNoWKOBJCODE(setup->actors, &def,
                                                                    ResortLayout_GetZoneId(setup->layoutRow))
                                : nullptr;
  // Stored even when no actor could be made, since ResortPeople_Recreate reads slot and row from
  // here.
  ResortData_SetParam(person->data, PARAM_SLOT, setup->slot);
  ResortData_SetParam(person->data, PARAM_ROW, setup->layoutRow);
  person->visible = person->actor && !IsActorHidden(person->actor);
}

// The old actor goes first, because the new one may have the same uid. Type, operations and script
// row stay as ResortPerson_Create set them, while the visible flag is taken afresh from the new
// actor.
void ResortPerson_Recreate(ResortPerson *person, const ResortPersonSetup *setup) {
  if (person->actor) DeleteActor(person->actor);
  person->actor = nullptr;
  person->slot = setup->slot;
  ResortPerson_CreateActor(person, setup);
}

static void SetupFromPosition(ResortPerson *person, PersonEntity *def) {
  // The zeros stand if the type has no position operation.
  u32 x = 0, z = 0, dir = 0;
  if (person->ops && person->ops->position) person->ops->position(person, &x, &z, &dir);
  def->direction = (u16)dir;
  ZoneNPC_SetGridPos(def, (u16)x, (u16)z, 0);
}
// Entry and list persons have no position operation in sTypes, so they start at grid 0, 0.
// ResortPerson_MoveToHome does nothing for them either.
static void SetupAtOrigin(PersonEntity *def) {
  def->direction = 0;
  ZoneNPC_SetGridPos(def, 0, 0, 0);
}
void ResortPerson_SetupOccupantNpc(ResortPerson *person, const ResortPersonSetup *, PersonEntity *def) {
  SetupFromPosition(person, def);
}
void ResortPerson_SetupEntryNpc(ResortPerson *, const ResortPersonSetup *, PersonEntity *def) { SetupAtOrigin(def); }
void ResortPerson_SetupListNpc(ResortPerson *, const ResortPersonSetup *, PersonEntity *def) { SetupAtOrigin(def); }
void ResortPerson_SetupRecordNpc(ResortPerson *person, const ResortPersonSetup *, PersonEntity *def) {
  SetupFromPosition(person, def);
}

void ResortPerson_GetOccupantPos(ResortPerson *person, u32 *x, u32 *z, u32 *dir) {
  const u32 index = ResortData_GetIndex(person->data);
  DideDovuviPerson *record = ResortPerson_GetDideDovuviPerson(person);
  const u16 *shop = person->shopData && record ? ResortShopData_GetPersonShop(person->shopData, record) : nullptr;
  // Odd and even indices take their place from different shop columns: index 3 reads column 6,
  // index 4 reads column 7. Without a shop the place is 0.
  const u32 place = shop ? ResortShopData_GetShopParam(shop, index % 2 ? SHOP_COL_PLACE_ODD : SHOP_COL_PLACE_EVEN) : 0;
  // Gives the base position, to which the offset row of the same index is added. Offsets are
  // signed 16-bit values, so 0xFFFF means -1, and the unsigned addition wraps to the right result:
  // x 10 becomes 9.
  ResortLayout_GetOccupantPlace(place, x, z, dir);
  *x += (u32)(s32)(s16)ResortBinary_Get(person->posOffsets, index, OFFSET_COL_X);
  *z += (u32)(s32)(s16)ResortBinary_Get(person->posOffsets, index, OFFSET_COL_Z);
}

void ResortPerson_GetRecordPos(ResortPerson *person, u32 *x, u32 *z, u32 *dir) {
  ResortLayout_GetRecordPlace(ResortData_GetParam(person->data, PARAM_KIND), x, z, dir);
}

void ResortPerson_UpdateObjCode(ResortPerson *person) {
  if (person->actor) FldAct_UpdateBlInfoForNewObjCode(person->actor, ResortData_GetParam(person->data, PARAM_LOOK));
}

void ResortPerson_MoveToHome(ResortPerson *person) {
  // Types without a position operation have no home, so their actor stays where it is.
  if (!person->ops || !person->ops->position || !person->actor) return;
  u32 x, z, dir;
  person->ops->position(person, &x, &z, &dir);
  // A grid cell is 16 units wide and the 8 puts the actor in its middle. For x = 5 that is 16 * 5
  // + 8 = 88, stored as 88 << 12 = 360448. World and grid position are both set below so that they
  // agree.
  const VEC_Vec pos{(FX_fx32)((16 * (s32)x + 8) << FX_SHIFT), 0, (FX_fx32)((16 * (s32)z + 8) << FX_SHIFT)};
  SetActorWPosValue(person->actor, &pos);
  SetActorGPosX(person->actor, (s32)x);
  SetActorGPosZ(person->actor, (s32)z);
  SetActorFaceDir(person->actor, (s32)dir);
}

// Gives the cell next to the person's home, on the same z, and the direction that faces it. With
// home x 10 and direction 2 the result is x 9 and direction 3; with any other direction it is x 11
// and direction 2.
void ResortPerson_GetFacingPos(ResortPerson *person, s32 *x, s32 *z, u32 *dir) {
  u32 hx = 0, hz = 0, hdir = 0;
  if (person->ops && person->ops->position) person->ops->position(person, &hx, &hz, &hdir);
  *z = (s32)hz;
  if (hdir == DIR_LEFT_OF) {
    *x = (s32)hx - 1;
    *dir = DIR_RIGHT_OF;
  } else {
    *x = (s32)hx + 1;
    *dir = DIR_LEFT_OF;
  }
}

// Changes the lasting state: the flag is kept even without an actor, and collision follows it, so
// a hidden person does not block the way.
void ResortPerson_SetVisible(ResortPerson *person, BOOL visible) {
  if (person->actor) {
    SetActorHidden(person->actor, visible ? 0 : 1);
    SetActorCollisionEnabled(person->actor, visible ? 1 : 0);
  }
  person->visible = visible;
}

// Touches only the actor's hidden state. The visible flag and collision stay as they are, so a
// scene can hide a person without losing what SetVisible last asked for.
void ResortPerson_ApplyVisibility(ResortPerson *person, u32 mode) {
  if (!person->actor) return;
  switch (mode) {
    case 0: SetActorHidden(person->actor, 0); break;
    case 1: SetActorHidden(person->actor, 1); break;
    case 2:
      if (!person->visible) SetActorHidden(person->actor, 1);
      break;
    default: break;
  }
}

void ResortPerson_SetTalking(ResortPerson *person, BOOL on) { person->talking = on; }
FieldActor *ResortPerson_GetActor(ResortPerson *person) { return person->actor; }
ResortData *ResortPerson_GetData(ResortPerson *person) { return person->data; }
DideDovuviPerson *ResortPerson_GetDideDovuviPerson(ResortPerson *person) {
  return person->data ? ResortData_GetPerson(person->data) : nullptr;
}
DideDovuviShop *ResortPerson_GetShop(ResortPerson *person) {
  DideDovuviPerson *record = ResortPerson_GetDideDovuviPerson(person);
  return record ? DideDovuviPerson_GetShop(record) : nullptr;
}
u32 ResortPerson_GetParam(ResortPerson *person, u32 param) { return ResortData_GetParam(person->data, param); }
void ResortPerson_SetParam(ResortPerson *person, u32 param, u32 value) { ResortData_SetParam(person->data, param, value); }
u32 ResortPerson_GetAttr(ResortPerson *person, u32 attr) {
  switch (attr) {
    case 0: return person->type;
    case 1: return person->fromSlots;
    default: return 0;
  }
}

// ---------------------------------------------------------------- clerks

static u32 ClerkZone(const ResortNPC *npc) { return ResortLayout_GetZoneId(npc->setup.layoutIndex); }

// Extra table rows are ignored, as their uids would run past RESORT_NPC_UID_LAST.
static u32 ClerkRows(const ResortNPC *npc) {
  const u32 rows = ResortBinary_GetRowCount(npc->openings);
  return rows < CLERK_ROWS ? rows : CLERK_ROWS;
}

ResortNPC *ResortNPC_Create(const ResortNPCSetup *setup, HeapID heap) {
  auto *npc = (ResortNPC *)QJL_HeapAlloc(heap, sizeof(ResortNPC), TRUE);
  npc->setup = *setup;
  // The openings table is borrowed from the setup, while the texts are loaded here, so
  // ResortNPC_Free releases only the texts.
  npc->openings = setup->openings;
  npc->texts = ResortBinary_Load(CLERK_TEXTS_MEMBER, CLERK_TEXTS_COLUMNS, heap);
  ResortNPC_CreateActors(npc);
  return npc;
}

void ResortNPC_CreateActors(ResortNPC *npc) {
  FldActSys *actors = npc->setup.actors;
  if (!actors) return;
  // Without info the rank is 0, and only shops that ask for rank 0 have a clerk.
  const u32 rank = npc->setup.info ? DideDovuvi_GetParam(npc->setup.info, INFO_RANK, nullptr) : 0;
  for (u32 r = 0; r < ClerkRows(npc); r++) {
    auto col = [&](u32 c) { return ResortBinary_Get(npc->openings, r, c); };
    // A row is passed over if its rank is not reached, its clerk already stands, or it belongs to
    // another layout. At rank 3 a row asking for 3 opens and one asking for 4 does not. Because of
    // the uid test, a repeated call adds only the clerks still lacking.
    if (rank < col(OPEN_RANK) || FindFieldActor(actors, RESORT_NPC_UID_FIRST + r) ||
        col(OPEN_LAYOUT) != npc->setup.layoutIndex)
      continue;
    PersonEntity def{};
    def.id = (u16)(RESORT_NPC_UID_FIRST + r);
    def.objCode = (u16)col(OPEN_OBJCODE);
    def.movement = (u16)col(OPEN_MOVE);
    def.direction = 1;
    const u32 talk = col(OPEN_TALK);
    // Talk value 0 gives script 10694, 1 gives 10695, and any other value leaves the clerk with
    // script 0.
    def.script = (u16)(talk == 0 ? (u32)CLERK_SCRIPT_SHOP : talk == 1 ? (u32)CLERK_SCRIPT_OTHER : 0u);
    def.areaWidth = (u16)col(OPEN_AREA_W);
    def.areaHeight = (u16)col(OPEN_AREA_H);
    ZoneNPC_SetGridPos(&def, (u16)col(OPEN_X), (u16)col(OPEN_Z), 0);
    if (CreateNewActorByEntityNoWKOBJCODE(actors, &def, ClerkZone(npc))) npc->created++;
  }
}

void ResortNPC_Free(ResortNPC *npc) {
  if (!npc) return;
  ResortBinary_Free(npc->texts);
  QJL_HeapFree(npc);
}

u32 ResortNPC_GetCount(ResortNPC *npc) { return npc ? npc->created : 0; }

// The index is a row of the openings table, not a count among the clerks present, so a row that
// has no actor returns null.
FieldActor *ResortNPC_GetActor(ResortNPC *npc, u32 i) {
  return npc && npc->setup.actors && i < CLERK_ROWS ? FindFieldActor(npc->setup.actors, RESORT_NPC_UID_FIRST + i)
                                                    : nullptr;
}

// Calls fn for every clerk actor of the clerks' zone.
template <typename Fn>
static void ForEachClerk(ResortNPC *npc, Fn fn) {
  // The walk covers the whole actor system, so uid and zone are both tested to leave out persons,
  // the player and clerks of other zones.
  const u32 zone = ClerkZone(npc);
  FieldActor *actor = nullptr;
  u32 index = 0;
  while (NextActor(npc->setup.actors, &actor, &index))
    if (ResortNPC_IsNPCUID(GetActorUID(actor)) && GetActorZoneID(actor) == zone) fn(actor);
}

// Collision is left alone here, unlike in ResortPerson_SetVisible.
void ResortNPC_SetVisible(ResortNPC *npc, BOOL visible) {
  if (npc) ForEachClerk(npc, [&](FieldActor *a) { SetActorHidden(a, visible ? 0 : 1); });
}

// Returns how many clerks could not be changed yet; 0 means that all of them now have the wanted
// state.
u32 ResortNPC_SetMovementStopped(ResortNPC *npc, BOOL stopped) {
  u32 left = 0;
  ForEachClerk(npc, [&](FieldActor *a) {
    // One mid-step is left to finish it; the change is tried again next frame.
    if (IsActorFlag16(a)) {
      left++;
    } else if (stopped) {
      DisableActorMovement(a);
    } else {
      EnableActorMovement(a);
    }
  });
  return left;
}

// The stopped flag is the wanted state and pending tells that some clerk may not have it yet. A
// missing field counts as no event.
void ResortNPC_Update(ResortNPC *npc, Field *field) {
  GameSystem *gsys = field ? Field_GetGameSystem(field) : nullptr;
  const BOOL event = gsys && GSYS_GetNowEvent(gsys) != nullptr;
  if (event && !npc->stopped) {
    npc->stopped = TRUE;
    npc->pending = TRUE;
  } else if (!event && npc->stopped) {
    npc->stopped = FALSE;
    npc->pending = TRUE;
  }
  // Repeated on each update until no clerk is left over. If one of two clerks is mid-step when an
  // event starts, the call returns 1 and pending stays set; once that step has ended it returns 0.
  // Should the event end in between, the flag flips and the retries apply the new state instead.
  if (npc->pending && ResortNPC_SetMovementStopped(npc, npc->stopped) == 0) npc->pending = FALSE;
}

u32 ResortNPC_GetTextRow(ResortNPC *npc, u32 row) { return npc ? ResortBinary_Get(npc->openings, row, OPEN_TEXT_ROW) : 0; }

// Takes two lookups: the clerk's row in the openings table names a row in the texts table, and the
// column is read from that one.
u32 ResortNPC_GetTextEntry(ResortNPC *npc, u32 row, u32 column) {
  return npc ? ResortBinary_Get(npc->texts, ResortNPC_GetTextRow(npc, row), column) : 0;
}

BOOL ResortNPC_IsNPCUID(u32 id) { return id >= RESORT_NPC_UID_FIRST && id <= RESORT_NPC_UID_LAST; }

// ---------------------------------------------------------------- scenes

BOOL ResortActor_IsBehindCamera(FieldActor *actor, FieldCamera *camera) {
  // A missing actor or camera answers FALSE, so in mode 2 of the hiding below, persons are hidden
  // regardless of position when there is no camera.
  if (!actor || !camera) return FALSE;
  VEC_Vec pos, eye;
  CopyActorWPos(actor, &pos);
  FieldCamera_GetEye(camera, &eye);
  // The limit lies 128 units, or 8 grid cells, below the eye's z. With the eye at z 400, an actor
  // at 271 passes the test and one at 272 does not.
  return pos.z < eye.z - (128 << FX_SHIFT);
}

static BOOL IsHiddenType(u32 row, u32 type) {
  for (u32 i = 0; i < HIDDEN_TYPES && sHiddenTypes[row][i] != HIDDEN_END; i++)
    if (sHiddenTypes[row][i] == type) return TRUE;
  return FALSE;
}

// Modes 0 and 1 hide the listed person types and all clerks of the zone wherever they stand. Mode
// 2 also hides the player, but spares whoever ResortActor_IsBehindCamera reports. Other modes do
// nothing.
void ResortSys_HideOverlappingActors(ResortPeople *people, ResortNPC *npc, Field *field, ResortPerson *scriptPerson,
                                     u32 mode) {
  if (mode > 2) return;
  const u32 row = mode == 2 ? 1 : mode;
  FieldCamera *camera = mode == 2 && field ? Field_GetCameraSystem(field) : nullptr;
  for (u32 i = 0; i < ResortPeople_GetCount(people); i++) {
    ResortPerson *p = people->persons[i];
    // The person whose script runs the scene stays in view even if its type is listed.
    if (!p || p == scriptPerson || !IsHiddenType(row, p->type)) continue;
    if (mode == 2 && ResortActor_IsBehindCamera(p->actor, camera)) continue;
    // Mode 1 hides the actor but keeps the person's own visible flag, so the lasting state is
    // still known after the scene.
    ResortPerson_ApplyVisibility(p, 1);
  }
  if (mode == 2) {
    FldActSys *actors = field ? Field_GetActorSystem(field) : nullptr;
    if (FieldActor *player = actors ? FindPlayerFieldActor(actors) : nullptr)
      if (!ResortActor_IsBehindCamera(player, camera)) SetActorHidden(player, 1);
    for (u32 i = 0; i < ResortNPC_GetCount(npc); i++)
      if (FieldActor *a = ResortNPC_GetActor(npc, i))
        if (!ResortActor_IsBehindCamera(a, camera)) SetActorHidden(a, 1);
  } else {
    ResortNPC_SetVisible(npc, FALSE);
  }
}

}  // namespace QZ_NS
