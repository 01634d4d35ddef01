// The avenue's two field gimmicks: the street, with its people, clerks,
// walkers, speech bubbles and scene animations, which seeds made-up
// visitors when due and keeps its people in step with the save block's
// lists; and the inner layout, where the record holders stand.
#include "m2/resort_field.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/dide_dovuvi.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/fieldmap.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/medal_box.h"
#include "m2/resort.h"
#include "m2/resort_bubbles.h"
#include "m2/resort_sys.h"
#include "m2/resort_walkers.h"
#include "m2/services.h"
#include "m2/trainer_card.h"

namespace QZ_NS {

namespace {

// These numbers select the field's gimmick work block. Allocation, lookup and deletion of one
// layout must use the same one, as the block is cast to a different struct for each.
enum : s32 { WORK_INNER = 0, WORK_STREET = 1 };

enum : u32 {
  INFO_RANK = 2,
  INFO_SEEDED = 6,
  INFO_HOLD = 7,
  INFO_SPECIAL_TRIED = 24,
  INFO_SPECIAL_NEW = 25,
  PERSON_PENDING = 28,
  ENTRY_KIND = 31,
  ENTRY_LOOK = 3,
  SOURCE_ENTRIES = 1,
  SOURCE_PERSONS = 2,
  CODE_REPLACED = 1,
  CODE_NEW = 2,
  CODE_CHANGED = 3,
  STREET_ROW = 1,
  INNER_ROW = 2,
  STREET_CAPACITY = 64,
  INNER_CAPACITY = 16,
  CLERK_COUNT = 16,
  CLERK_SLOTS = 18,
  INNER_LAYOUT = 2,
  SPECIAL_FLAG = 2400,
  SPECIAL_KIND = 5,
  LOCAL_KIND = 4,
  RANK_COL_CHANCE = 10,
  ADD_AS_ENTRY = 2,
  ADDED_NEW = 2,
  SEED_ATTEMPTS = 102,
  RIVAL_LOOK = 223,
  RIVAL_POSITION = 2,
  RIVAL_VALUE = 15,
  EVENT_WEST_X = 11,
  EVENT_EAST_X = 19,
  STREET_MIDDLE_X = 15,
  CLERK_MOVE_WEST = 17,
  CLERK_MOVE_EAST = 16,
  DIR_LEFT = 2,
  DIR_RIGHT = 3,
  OCCUPANT_KINDS = 4,
};

}  // namespace

// Indexed by the star count from 0 to 5, with the badge table covering 0 to 8 and the rank table 0
// to 4. AddInitialEntries tests these bounds and uses fixed numbers beyond them.
QZ_MACHDATA static u8 sCountByUnk[6];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sCountByUnk", sCountByUnk, "u8")
QZ_MACHDATA static u8 sCountByBadges[9];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sCountByBadges", sCountByBadges, "u8")
QZ_MACHDATA static u8 sCountByRank[5];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sCountByRank", sCountByRank, "u8")
QZ_MACHDATA static u32 sWalkerOccupantKinds[OCCUPANT_KINDS];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sWalkerOccupantKinds", sWalkerOccupantKinds, "u32")

static ResortFieldWork *StreetWork(Field *field) {
  return field ? (ResortFieldWork *)Field_GetGimmickWorkBlock(field, WORK_STREET) : nullptr;
}
static ResortField0Work *InnerWork(Field *field) {
  return field ? (ResortField0Work *)Field_GetGimmickWorkBlock(field, WORK_INNER) : nullptr;
}

static DideDovuviSave *AvenueSave(GameData *gd) { return SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd)); }

// Both layouts work on the same save block through this setup. Only the street passes the second
// person list, which lives in the game data and not in the save; the inner layout leaves it null.
static ResortSys *CreateSystem(GameData *gd, BOOL withList2, HeapID heap) {
  DideDovuviSave *block = AvenueSave(gd);
  ResortSysSetup setup{};
  setup.occupants = getAddressOfBeginningOfOccupants(block);
  setup.list = DideDovuvi_GetPersonList(block);
  setup.list2 = withList2 ? (DideDovuviPersonList *)*GameData_GetDideDovuviPersonListPtr(gd) : nullptr;
  setup.entries = DideDovuvi_GetEntryList(block);
  setup.info = DideDovuvi_GetInfo(block);
  return ResortSys_Create(&setup, GameData_GetResortWork(gd), heap);
}

static ResortNPC *CreateClerks(ResortSys *sys, FldActSys *actors, u32 layout, HeapID heap) {
  const ResortNPCSetup setup{actors, CLERK_COUNT, layout, ResortSys_GetInfo(sys), ResortSys_GetShopOpenings(sys)};
  return ResortNPC_Create(&setup, heap);
}

// ---------------------------------------------------------------- the street

void ResortField_Setup(Field *field) {
  const HeapID heap = Field_GetHeapID(field);
  auto *work = (ResortFieldWork *)Field_AllocGimmickWorkBlock(field, WORK_STREET, heap, sizeof(ResortFieldWork));
  if (!work) return;
  GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
  work->sys = CreateSystem(gd, TRUE, heap);
  DideDovuviInfo *info = ResortSys_GetInfo(work->sys);
  const BOOL hold = DideDovuvi_GetParam(info, INFO_HOLD, nullptr) != 0;
  ResortField_AddSpecialEntry(work->sys, gd, heap);
  ResortField_AddInitialEntries(work->sys, gd, heap);
  FldActSys *actors = Field_GetActorSystem(field);
  work->people = ResortFieldPeople_Create(heap, work->sys, actors, Field_GetPlayer(field), hold);
  ResortFieldPeople_CreatePeople(work->people, hold);
  work->npc = CreateClerks(work->sys, actors, ResortLayout_GetZoneIndex(Field_GetPlayerStateZoneID(field)), heap);
  work->bubbles = ResortBubbles_Create(heap, Field_GetMsgBGSys(field), ResortSys_GetDatas(work->sys), info,
                                       ResortSys_GetOccupants(work->sys), !hold);
  work->scene = ResortFieldScene_Create(heap, Field_GetExpObjSystem(field), Field_GetCameraSystem(field));
  DideDovuviEntryList *entries = ResortSys_GetEntries(work->sys);
  // The count comes from the save, so it is also capped at DIDE_ENTRIES. One entry with the look
  // is enough, and the loop stops after writing the value once.
  for (u32 i = 0; i < DideDovuviEntryList_GetCount(entries) && i < DIDE_ENTRIES; i++) {
    DideDovuviEntry *e = DideDovuviEntryList_Get(entries, i);
    if (DideDovuviEntry_IsEmpty(e) || (u16)DideDovuviEntry_GetParam(e, ENTRY_LOOK, nullptr) != RIVAL_LOOK) continue;
    HollowRivalSave_SetValue(getHollow_RivalBlk(GameData_GetSaveControl(gd)), RIVAL_POSITION, RIVAL_VALUE);
    break;
  }
}

void ResortField_Update(Field *field) {
  ResortFieldWork *work = StreetWork(field);
  if (!work) return;
  // The people go first because their watch may add or delete persons, so the later steps see this
  // update's changes.
  ResortFieldPeople_Update(work->people, field);
  ResortNPC_Update(work->npc, field);
  ResortBubbles_Update(work->bubbles, field);
  ResortFieldScene_Update(work->scene);
}

// Takes things down in the reverse of the order in Setup. The system goes last, since the people
// and clerks were built on pointers obtained from it, and the work block after that.
void ResortField_Delete(Field *field) {
  ResortFieldWork *work = StreetWork(field);
  if (!work) return;
  ResortFieldScene_Free(work->scene);
  ResortBubbles_Free(work->bubbles);
  ResortNPC_Free(work->npc);
  ResortFieldPeople_Free(work->people);
  ResortSys_Free(work->sys);
  Field_DeleteGimmickWorkBlock(field, WORK_STREET);
}

// ---------------------------------------------------------------- the inner layout

void ResortField0_Setup(Field *field) {
  const HeapID heap = Field_GetHeapID(field);
  auto *work = (ResortField0Work *)Field_AllocGimmickWorkBlock(field, WORK_INNER, heap, sizeof(ResortField0Work));
  if (!work) return;
  work->sys = CreateSystem(GSYS_GetGameData(Field_GetGameSystem(field)), FALSE, heap);
  FldActSys *actors = Field_GetActorSystem(field);
  const ResortPeopleSetup setup{actors,         ResortSys_GetSlots(work->sys),    ResortSys_GetDatas(work->sys),
                                INNER_CAPACITY, INNER_ROW,
                                ResortSys_GetShopData(work->sys), ResortSys_GetPosOffsets(work->sys)};
  work->people = ResortPeople_Create(&setup, heap);
  if (!DideDovuvi_GetParam(ResortSys_GetInfo(work->sys), INFO_HOLD, nullptr)) ResortPeople_CreateFromSlots(work->people);
  work->npc = CreateClerks(work->sys, actors, INNER_LAYOUT, heap);
}

void ResortField0_Update(Field *field) {
  ResortField0Work *work = InnerWork(field);
  if (!work) return;
  ResortNPC_Update(work->npc, field);
  ResortPeople_Update(work->people);
}

void ResortField0_Delete(Field *field) {
  ResortField0Work *work = InnerWork(field);
  if (!work) return;
  ResortNPC_Free(work->npc);
  ResortPeople_Free(work->people);
  ResortSys_Free(work->sys);
  Field_DeleteGimmickWorkBlock(field, WORK_INNER);
}

// ---------------------------------------------------------------- accessors

ResortPeople *ResortField_GetPeople(Field *field) {
  ResortFieldWork *work = StreetWork(field);
  return work ? ResortFieldPeople_GetPeople(work->people) : nullptr;
}
ResortNPC *ResortField_GetNPC(Field *field) {
  ResortFieldWork *work = StreetWork(field);
  return work ? work->npc : nullptr;
}
ResortSys *ResortField_GetSys(Field *field) {
  ResortFieldWork *work = StreetWork(field);
  return work ? work->sys : nullptr;
}
ResortPeople *ResortField0_GetPeople(Field *field) {
  ResortField0Work *work = InnerWork(field);
  return work ? work->people : nullptr;
}
ResortNPC *ResortField0_GetNPC(Field *field) {
  ResortField0Work *work = InnerWork(field);
  return work ? work->npc : nullptr;
}
ResortSys *ResortField0_GetSys(Field *field) {
  ResortField0Work *work = InnerWork(field);
  return work ? work->sys : nullptr;
}

// Takes the person out of the walkers only; the person itself stays in the people list.
void ResortField_RemoveWalker(Field *field, ResortPerson *person) {
  if (ResortFieldWork *work = StreetWork(field)) ResortFieldPeople_RemoveWalker(work->people, person);
}

void ResortField_StartSceneAnim(Field *field, u32 anim) {
  if (ResortFieldWork *work = StreetWork(field)) ResortFieldScene_StartAnim(work->scene, anim);
}
// Without a street the answer is TRUE, so a caller that waits for the animation can go on.
BOOL ResortField_IsSceneAnimDone(Field *field, u32 anim) {
  ResortFieldWork *work = StreetWork(field);
  return work ? ResortFieldScene_IsAnimDone(work->scene, anim) : TRUE;
}
void ResortField_EndSceneAnim(Field *field, u32 anim) {
  if (ResortFieldWork *work = StreetWork(field)) ResortFieldScene_EndAnim(work->scene, anim);
}

// Ends the restrictions of a held street. The normal callback replaces the filtered one, and
// marking the entries as changed makes the watch offer again those the filter turned away.
void ResortField_RefreshPeople(Field *field) {
  ResortFieldWork *work = StreetWork(field);
  if (!work) return;
  ResortFieldPeople_UseNormalWatch(work->people);
  ResortBubbles_Enable(work->bubbles);
}

void ResortField_MarkPeopleChanged(Field *field) {
  if (ResortFieldWork *work = StreetWork(field)) ResortFieldPeople_MarkChanged(work->people);
}

// Must come before ResortField_SetBubblesActive, which has no effect until the bubbles are in
// event mode. The bubbles then stay silent until they are activated.
void ResortField_EnterEventMode(Field *field) {
  ResortFieldWork *work = StreetWork(field);
  if (!work) return;
  ResortBubbles_SetEventMode(work->bubbles);
  ResortFieldPeople_PlaceAtShops(work->people, work->npc);
}

void ResortField_SetBubblesActive(Field *field, BOOL active) {
  if (ResortFieldWork *work = StreetWork(field)) ResortBubbles_SetActive(work->bubbles, active);
}

// ---------------------------------------------------------------- seeding

static u32 EntryKind(DideDovuviEntry *e) { return DideDovuviEntry_GetParam(e, ENTRY_KIND, nullptr); }

// Makes one attempt to add an entry of kind 5, provided the event flag is set and no attempt is
// recorded. An entry of that kind already in the list uses up the attempt too.
void ResortField_AddSpecialEntry(ResortSys *sys, GameData *gd, HeapID heap) {
  DideDovuviInfo *info = ResortSys_GetInfo(sys);
  if (!EventWork_FlagGet(GameData_GetEventWork(gd), SPECIAL_FLAG) ||
      DideDovuvi_GetParam(info, INFO_SPECIAL_TRIED, nullptr))
    return;
  DideDovuviEntryList *entries = ResortSys_GetEntries(sys);
  BOOL found = FALSE;
  for (u32 i = 0; i < DideDovuviEntryList_GetCount(entries) && i < DIDE_ENTRIES && !found; i++) {
    DideDovuviEntry *e = DideDovuviEntryList_Get(entries, i);
    found = !DideDovuviEntry_IsEmpty(e) && EntryKind(e) == SPECIAL_KIND;
  }
  // Recorded before the chance is rolled, so a failed roll also prevents another try on the next
  // setup.
  DideDovuviInfo_SetParam(info, INFO_SPECIAL_TRIED, 1);
  if (found) return;
  ResortBinary *ranks = ResortSys_GetRanks(sys);
  // The avenue's rank selects a row of the rank table, and a fixed column of that row holds the
  // percentage.
  const u32 chance =
      ResortBinary_Get(ranks, ResortBinary_FindRange(ranks, DideDovuvi_GetParam(info, INFO_RANK, nullptr)), RANK_COL_CHANCE);
  // Only rolls below the chance go on. With a chance of 30, a roll of 29 adds the entry and a roll
  // of 30 ends here.
  if (DideDovuviInfo_Random(info, 21, 100) >= chance) return;
  DideDovuviEntry *entry = DideDovuviEntry_Create((HeapID)(heap | HEAPID_TAIL));
  ResortSys_MakeShopEntry(sys, gd, entry, SPECIAL_KIND, 0, heap);
  if (DideDovuvi_Add(AvenueSave(gd), gd, entry, ADD_AS_ENTRY) == ADDED_NEW)
    DideDovuviInfo_SetParam(info, INFO_SPECIAL_NEW, 0);
  DideDovuviEntry_Free(entry);
}

// Fills the avenue with local entries once, the number growing from three parts: stars, badges and
// medal rank. A held avenue is left unmarked, so the seeding can still happen on a later setup.
void ResortField_AddInitialEntries(ResortSys *sys, GameData *gd, HeapID heap) {
  DideDovuviInfo *info = ResortSys_GetInfo(sys);
  if (DideDovuvi_GetParam(info, INFO_HOLD, nullptr) || DideDovuvi_GetParam(info, INFO_SEEDED, nullptr)) return;
  SaveControl *save = GameData_GetSaveControl(gd);
  const u32 stars = TrainerCard_CountStars(gd);
  const u32 badges = getBadgeCount(getTrainerCardData_wrapper(save));
  const u32 rank = MedalBox_GetRank(SaveControl_GetMedalBox(save));
  // Each part falls back to a fixed number when its value lies outside its table. With 6 stars, 9
  // badges and rank 5 the sum is 5 + 2 + 5 = 12.
  const u32 count = (stars < 6 ? sCountByUnk[stars] : 5u) + (badges < 9 ? sCountByBadges[badges] : 2u) +
                    (rank < 5 ? sCountByRank[rank] : 5u);
  DideDovuviEntry *entry = DideDovuviEntry_Create((HeapID)(heap | HEAPID_TAIL));
  u32 added = 0;
  // The serial changes on each attempt, while only a result of ADDED_NEW raises the count. Other
  // nonzero results use up an attempt, and 0 ends the seeding. The limit of 102 means fewer than
  // the wanted number may be added.
  for (u32 serial = 0; serial < SEED_ATTEMPTS && added < count; serial++) {
    ResortSys_MakeShopEntry(sys, gd, entry, LOCAL_KIND, serial, heap);
    const u32 result = DideDovuvi_Add(AvenueSave(gd), gd, entry, ADD_AS_ENTRY);
    if (result == 0) break;
    if (result == ADDED_NEW) added++;
  }
  DideDovuviEntry_Free(entry);
  // Set even if fewer entries were added than wanted, so the seeding is not taken up again.
  DideDovuviInfo_SetParam(info, INFO_SEEDED, 1);
}

// ---------------------------------------------------------------- the people side

ResortFieldPeople *ResortFieldPeople_Create(HeapID heap, ResortSys *sys, FldActSys *actors, FieldPlayer *player,
                                            BOOL hold) {
  auto *side = (ResortFieldPeople *)QJL_HeapAlloc(heap, sizeof(ResortFieldPeople), TRUE);
  side->sys = sys;
  const ResortWatchSetup watch{ResortSys_GetList(sys), ResortSys_GetList2(sys), ResortSys_GetEntries(sys), side,
                               hold ? ResortFieldPeople_WatchCallbackFiltered : ResortFieldPeople_WatchCallback, 0};
  side->watch = ResortWatch_Create(heap, &watch);
  const ResortPeopleSetup setup{actors,          ResortSys_GetSlots(sys),    ResortSys_GetDatas(sys),
                                STREET_CAPACITY, STREET_ROW,
                                ResortSys_GetShopData(sys), ResortSys_GetPosOffsets(sys)};
  side->people = ResortPeople_Create(&setup, heap);
  side->walkers = ResortWalkers_Create(heap, actors, player, ResortSys_GetShopData(sys), ResortSys_GetPosOffsets(sys),
                                       ResortSys_GetOccupants(sys));
  return side;
}

// Each person made is also handed to the walkers, and they are placed only after all have been
// added. Empty slots give null and are skipped.
void ResortFieldPeople_CreatePeople(ResortFieldPeople *side, BOOL hold) {
  if (hold)
    ResortPeople_CreateFromDatas(side->people);
  else
    ResortPeople_CreateFromSlots(side->people);
  for (u32 i = 0; i < RESORT_SLOTS; i++)
    if (ResortPerson *p = ResortPeople_GetByIndex(side->people, i)) ResortWalkers_Add(side->walkers, p);
  ResortWalkers_Place(side->walkers, 1);
}

// The watch runs first, so persons it adds or deletes are settled before the people and walkers
// are stepped.
void ResortFieldPeople_Update(ResortFieldPeople *side, Field *field) {
  if (!side) return;
  ResortWatch_Update(side->watch);
  ResortPeople_Update(side->people);
  ResortWalkers_Update(side->walkers, field);
}

// The walkers refer to persons, so they are freed before the people that own them.
void ResortFieldPeople_Free(ResortFieldPeople *side) {
  if (!side) return;
  ResortWalkers_Free(side->walkers);
  ResortPeople_Free(side->people);
  ResortWatch_Free(side->watch);
  QJL_HeapFree(side);
}

ResortPeople *ResortFieldPeople_GetPeople(ResortFieldPeople *side) { return side ? side->people : nullptr; }
ResortWalkers *ResortFieldPeople_GetWalkers(ResortFieldPeople *side) { return side ? side->walkers : nullptr; }
void ResortFieldPeople_RemoveWalker(ResortFieldPeople *side, ResortPerson *person) {
  if (side) ResortWalkers_Remove(side->walkers, person);
}
void ResortFieldPeople_MarkChanged(ResortFieldPeople *side) {
  if (side) ResortWatch_MarkChanged(side->watch);
}
// Marking is needed because the entries are scanned only when flagged. Person records need no
// mark, since a refused one keeps its pending code.
void ResortFieldPeople_UseNormalWatch(ResortFieldPeople *side) {
  if (!side) return;
  ResortWatch_SetCallback(side->watch, ResortFieldPeople_WatchCallback);
  ResortWatch_MarkChanged(side->watch);
}

// Only the first of the occupant kinds is used, as the iterator is given a count of 1. Those
// people are moved to one of two columns and turned toward the middle, while the clerks keep their
// place and only change their move code.
void ResortFieldPeople_PlaceAtShops(ResortFieldPeople *side, ResortNPC *npc) {
  if (!side) return;
  ResortDatas *datas = ResortSys_GetDatas(side->sys);
  const u32 *kind = &sWalkerOccupantKinds[0];
  ResortDataIter it = ResortDatas_StartIter(datas, kind, 1);
  while (ResortData *view = ResortDatas_NextIter(datas, &it, kind, 1)) {
    if (ResortData_IsEmpty(view)) continue;
    ResortPerson *p = ResortPeople_FindByData(side->people, view);
    FieldActor *a = p ? ResortPerson_GetActor(p) : nullptr;
    if (!a) continue;
    // The middle column belongs to the east side: x = 14 goes to column 11 facing right, and x =
    // 15 goes to column 19 facing left. The z position is kept.
    if (GetGPosX(a) < (s32)STREET_MIDDLE_X)
      SetActorGPos(a, EVENT_WEST_X, 0, GetGPosZ(a), DIR_RIGHT);
    else
      SetActorGPos(a, EVENT_EAST_X, 0, GetGPosZ(a), DIR_LEFT);
  }
  // Runs over CLERK_SLOTS, which is more than CLERK_COUNT, so slots without an actor are expected
  // and skipped.
  for (u32 i = 0; i < CLERK_SLOTS; i++)
    if (FieldActor *a = ResortNPC_GetActor(npc, i))
      ChangeActorMoveCodeSeq(a, GetGPosX(a) < (s32)STREET_MIDDLE_X ? CLERK_MOVE_WEST : CLERK_MOVE_EAST);
}

// Brings the street in line with one changed record. It returns TRUE in all cases, even when no
// empty slot was left, so the watch treats the change as handled and does not offer it again.
BOOL ResortFieldPeople_WatchCallback(void *user, void *record, u32 source, u32 code) {
  auto *side = (ResortFieldPeople *)user;
  ResortPeople *people = side->people;
  switch (code) {
    case CODE_REPLACED:
      if (ResortPerson *old = ResortPeople_FindByDideDovuviPerson(people, (DideDovuviPerson *)record)) {
        // The walker must go before the person is deleted, or the walkers would keep a pointer to
        // a freed person. The case then falls through so that the replaced record gets a new
        // person.
        ResortFieldPeople_RemoveWalker(side, old);
        ResortPeople_Delete(people, old);
      }
      [[fallthrough]];
    case CODE_NEW: {
      // A changed entry list is reported in full as new, so records that already have a person on
      // the street must be passed over here to avoid doubles.
      if (ResortPeople_FindByDideDovuviPerson(people, (DideDovuviPerson *)record)) break;
      ResortData *data = ResortDatas_FindByPerson(ResortSys_GetDatas(side->sys), record);
      if (!data) break;
      const ResortPersonPlace place{data, STREET_ROW};
      // When no person can be added the result is null, and then no walker is added either.
      if (ResortPerson *p = ResortPeople_AddAtEmptySlot(people, &place)) ResortWalkers_Add(side->walkers, p);
      break;
    }
    case CODE_CHANGED:
      if (ResortPerson *p = ResortPeople_FindByDideDovuviPerson(people, (DideDovuviPerson *)record))
        ResortWalkers_MarkObjCodeChanged(side->walkers, p);
      break;
    default: break;
  }
  (void)source;
  return TRUE;
}

// Used while the avenue is held: only entries of kind 2 or 3 pass. Person records are refused with
// FALSE, which makes the watch restore their pending code, so they are offered again once the
// normal callback is set.
BOOL ResortFieldPeople_WatchCallbackFiltered(void *user, void *record, u32 source, u32 code) {
  if (source != SOURCE_ENTRIES) return FALSE;
  const u32 kind = EntryKind((DideDovuviEntry *)record);
  if (kind != 2 && kind != 3) return FALSE;
  return ResortFieldPeople_WatchCallback(user, record, source, code);
}

// ---------------------------------------------------------------- the watch

ResortWatch *ResortWatch_Create(HeapID heap, const ResortWatchSetup *setup) {
  auto *watch = (ResortWatch *)QJL_HeapAlloc(heap, sizeof(ResortWatch), TRUE);
  watch->setup = *setup;
  watch->list = setup->list;
  watch->list2 = setup->list2;
  watch->entries = setup->entries;
  GameBeaconSys_SetAvenuePeople(setup->list2);
  ResortWatch_MarkChanged(watch);
  return watch;
}

void ResortWatch_Free(ResortWatch *watch) {
  if (!watch) return;
  // Clears the list that Create registered, so the beacon system does not keep it after the street
  // is gone.
  GameBeaconSys_SetAvenuePeople(nullptr);
  QJL_HeapFree(watch);
}

void ResortWatch_MarkChanged(ResortWatch *watch) {
  if (watch) watch->entriesChanged = 1;
}
void ResortWatch_SetCallback(ResortWatch *watch, ResortWatchCallback callback) {
  if (watch) watch->setup.callback = callback;
}

static void CheckPersons(ResortWatch *watch, DideDovuviPersonList *list) {
  if (!list) return;
  // Each list holds eight records whatever count a damaged save claims.
  for (u32 i = 0; i < DideDovuviPersonList_GetCount(list) && i < DIDE_PERSONS; i++) {
    DideDovuviPerson *p = DideDovuviPersonList_Get(list, i);
    if (!p) continue;
    // With a null text buffer this call returns a number, here the record's pending code; the
    // bubbles use the same call with a buffer to fetch text. A code of 0 means nothing has
    // changed.
    const u32 code = (u32)joinAveTextHandler(p, PERSON_PENDING, nullptr);
    if (DideDovuviPerson_IsEmpty(p) || code == 0) continue;
    // Cleared before the callback runs and put back if it refuses. An accepted change is therefore
    // reported once, while a refused one returns on each scan.
    DideDovuviPerson_SetParam(p, PERSON_PENDING, 0);
    if (!watch->setup.callback(watch->setup.user, p, SOURCE_PERSONS, code))
      DideDovuviPerson_SetParam(p, PERSON_PENDING, code);
  }
}

void ResortWatch_Update(ResortWatch *watch) {
  // The counter is tested before it is raised, so an interval of n scans on every call number n +
  // 2. With the street's interval of 0, the first call finds 0 and returns, the second finds 1 and
  // scans, then the counter starts again.
  if (!watch || watch->counter++ <= watch->setup.interval) return;
  CheckPersons(watch, watch->list);
  CheckPersons(watch, watch->list2);
  // Unlike persons, entries are not checked for a pending code. One flag covers the whole list,
  // each filled entry is reported as new, and the callback's answer is ignored.
  if (watch->entriesChanged && watch->entries) {
    for (u32 i = 0; i < DideDovuviEntryList_GetCount(watch->entries) && i < DIDE_ENTRIES; i++) {
      DideDovuviEntry *e = DideDovuviEntryList_Get(watch->entries, i);
      if (!DideDovuviEntry_IsEmpty(e)) watch->setup.callback(watch->setup.user, e, SOURCE_ENTRIES, CODE_NEW);
    }
  }
  watch->entriesChanged = 0;
  watch->counter = 0;
}

}  // namespace QZ_NS
