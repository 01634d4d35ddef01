// The hidden groves' commands: warping into the shared grove map and back
// out, reading what the current grove holds, emptying and filling groves,
// and setting up the grove's actor. A festival grove mission can take the
// current grove over and show its own creature.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/misc_save.h"
#include "m2/arc.h"
#include "m2/edition.h"
#include "m2/event_mapchange.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_events.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hidden_grove.h"
#include "m2/hollow_rival.h"
#include "m2/main.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/tvosk_data.h"
#include "m2/vm.h"

namespace QZ_NS {

// Moves the player into the shared grove map and back out, answers script queries about the grove,
// and puts its actor on the map. The two warps are event callbacks that advance a sequence number:
// fade out, change map, wait for the new actors, fade in. The warp in saves the grove number
// first; the queries, the reset, the warp out and the actor setup then read it back from the save.
// Contents come from the grove's file, indexed by the saved slot and group, unless an active
// mission selection replaces the creature.
enum : u32 {
  SLOT_RECORD_SIZE = 26,
  SLOT_RECORDS = 3,
  LUNVANE_RECORDS = 0,
  MORVANE_RECORDS = 78,
  R_SPECIES = 0,
  R_LEVEL_BOUND = 8,
  R_LOWEST_LEVEL = 12,
  R_SEX_THRESHOLD = 16,
  R_FORM = 20,
  ITEM_LIST = 156,
  HIDDEN_ITEM_LIST = 188,
  KIND_CREATURE = 1,
  KIND_ITEM_BALL = 2,
  KIND_HIDDEN_ITEM = 3,
  SEX_FEMALE_VALUE = 0,
  SEX_MALE_VALUE = 100,
  BALL_SPECIES_A = 590,
  BALL_SPECIES_B = 591,
  OBJ_TABLE_HEAP = 21,
  ACTOR_X = 15,
  ACTOR_Z = 12,
  ACTOR_FACING = 1,
  SCRIPT_CREATURE = 1,
  SCRIPT_ITEM_BALL = 2,
  MISSION_MOVE_FLAG = 0x100000,
  ENTRY_X = 15,
  ENTRY_Y = 0,
  ENTRY_Z = 27,
  ENTRY_DIR = 0,
  EXIT_DIR = 1,
  WARP_IN_OUT_EFFECT = 4,
  WARP_OUT_OUT_EFFECT = 1,
  FLAG_WAIT = 1,
};

// What the warp callbacks return: EV_WAIT while a step is still to follow, EV_END from the last
// step in Arrive.
enum : BOOL { EV_WAIT = FALSE, EV_END = TRUE };

// The level of a mission's creature in each grove.
QZ_MACHDATA u8 HOLLOW_MISSION_LEVELS[HOLLOW_MISSION_GROVES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_hollow_HOLLOW_MISSION_LEVELS", HOLLOW_MISSION_LEVELS, "u8")

// ---------------------------------------------------------------- the grove file

// The whole member into a cleared buffer; what the member doesn't hold reads
// as zero and what lies past the buffer is not read.
void DazozaDodeve_LoadFile(u32 grove, u8 *file) {
  // Clearing comes before the early return below because there is no error result: a grove past
  // the archive has to read as an empty file, not as stack leftovers.
  std::memset(file, 0, HOLLOW_FILE_SIZE);
  if (grove >= QJL_ArcSysGetDataMax(HOLLOW_ARCHIVE)) return;
  const u32 length = QJL_ArcSysGetDataLength(HOLLOW_ARCHIVE, grove);
  // Callers pass a buffer of exactly HOLLOW_FILE_SIZE bytes, so a longer member is cut to that
  // size.
  const u32 n = length < HOLLOW_FILE_SIZE ? length : HOLLOW_FILE_SIZE;
  if (n) QJL_ArcSysReadRange(file, HOLLOW_ARCHIVE, grove, 0, n);
}

// Each edition has its own block of three 26-byte records, and slots from 3 up are item slots
// without a record. On the second edition slot 2 starts at 78 + 52 = 130 and ends at 156, where
// the item list begins.
const u8 *getSlotFilePtr(const u8 *file, u32 slot) {
  if (slot >= SLOT_RECORDS) return nullptr;
  return file + (kIsMorvane2 ? MORVANE_RECORDS : LUNVANE_RECORDS) + SLOT_RECORD_SIZE * slot;
}

// A column of a creature record; a slot without a record (or a group past
// the four columns) reads 0.
static u32 SlotByte(const u8 *file, u32 slot, u32 field, u32 group) {
  // The one-byte fields are four columns wide, so group 2 of the level bound is byte 10. A group
  // of 4 or more would run into the next field, hence the limit.
  const u8 *r = getSlotFilePtr(file, slot);
  return r && group < 4 ? r[field + group] : 0;
}

// Species are two bytes each, low byte first, so group 3 takes bytes 6 and 7, just before the
// level bounds. They are put together bytewise because a u8 buffer promises no alignment.
static u32 SlotSpecies(const u8 *file, u32 slot, u32 group) {
  const u8 *r = getSlotFilePtr(file, slot);
  return r && group < 4 ? (u32)(r[R_SPECIES + 2 * group] | r[R_SPECIES + 2 * group + 1] << 8) : 0;
}

// Entry `index` of a 16-entry list at `offset`; an entry past the file is 0.
static u32 ListItem(const u8 *file, u32 offset, u32 index) {
  // Both bytes of the entry must lie inside the buffer, so the check is on the end of the entry
  // and not on its start.
  const u32 at = offset + 2 * index;
  return at + 2 <= HOLLOW_FILE_SIZE ? (u32)(file[at] | file[at + 1] << 8) : 0;
}

// Any selector may be asked for any slot: creature selectors give 0 for item slots because those
// have no record, and the item selectors check the slot range themselves. An unknown selector
// gives 0 as well.
u32 DazozaDodeve_FileValue(const u8 *file, u32 slot, u32 group, u32 sexValue, u32 selector) {
  switch (selector) {
  case 0: return SlotSpecies(file, slot, group);
  case 1: return SlotByte(file, slot, R_LOWEST_LEVEL, group);
  case 2: return SlotByte(file, slot, R_FORM, group);
  // The saved sex value is compared with the record's threshold, and 1 means female. With a
  // threshold of 50, a value of 0 gives 1 and a value of 100 gives 0; a threshold of 0 can never
  // give 1.
  case 3: return sexValue < SlotByte(file, slot, R_SEX_THRESHOLD, group) ? 1 : 0;
  // Slots 3 to 6 cover the 16 entries of the first list, and slots 7 to 10 run on into the hidden
  // list. Slot 7, group 0 is entry 16, at 156 + 32 = 188, the same entry selector 5 finds for it.
  case 4: return slot >= 3 && slot <= 10 ? ListItem(file, ITEM_LIST, (slot - 3) * 4 + group) : 0;
  case 5: return slot >= 7 && slot <= 10 ? ListItem(file, HIDDEN_ITEM_LIST, (slot - 7) * 4 + group) : 0;
  default: return 0;
  }
}

// The width of the level range, handed to QJL_RandomLC by GroveParam. Lowest 30 and bound 35 give
// 5; 0 tells the caller to skip the draw and keep the lowest level.
u32 DazozaDodeve_LevelSpan(const u8 *file, u32 slot, u32 group) {
  const u32 lowest = SlotByte(file, slot, R_LOWEST_LEVEL, group);
  const u32 bound = SlotByte(file, slot, R_LEVEL_BOUND, group);
  // A bound not above the lowest level leaves nothing to draw from.
  return bound > lowest ? (u8)(bound - lowest) : 0;
}

// ---------------------------------------------------------------- common

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static MiscBlock *Groves(GameData *gd) { return (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd)); }
// Without a game system the result is null, and the mission calls are given that null.
static FesGimmick *Gimmick(GameSystem *system) { return system ? Field_GetFesGimmick(GSYS_GetField(system)) : nullptr; }

// A null variable makes this a no-op, and values are cut to their low 16 bits.
static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// The mission shows its creature in the grove.
static BOOL MissionHolds(FesGimmick *gimmick, u32 grove) {
  // Both halves are needed: the grove must belong to a mission and that mission's selection must
  // be active. Until then queries and resets use the saved contents.
  return hollowFesMissions(gimmick, grove) && RivalSelect_IsSelectedAndActive(gimmick, grove);
}

static u32 ObjCodeOf(u32 species, u32 female, u32 form) {
  // These two species appear as an item ball on the field, so they skip the table and share the
  // object code of a real ball.
  if (species == BALL_SPECIES_A || species == BALL_SPECIES_B) return HOLLOW_BALL_OBJ_CODE;
  TVoskData *table = LoadTVoskData(OBJ_TABLE_HEAP);
  // The code is copied out before the table is released. The table is loaded and freed on every
  // call, so nothing stays on the heap between calls.
  const u32 code = GetVoskelFieldOBJCODE(table, species, female, form);
  FreeTVoskData(table);
  return code;
}

// Places the single grove actor at a fixed cell under a fixed id. The script number tells a
// creature from an item ball when the player talks to it. The result is null without an actor
// system, so callers that use the actor must check it.
static FieldActor *AddGroveActor(FldActSys *actors, u32 objCode, u32 script) {
  if (actors == nullptr) return nullptr;
  // Zeroed so that the entity fields not set below hold 0 and not stack contents.
  ZoneNPC e{};
  e.id = HOLLOW_ACTOR_ID;
  e.objCode = (u16)objCode;
  e.movement = 0;
  e.direction = ACTOR_FACING;
  e.script = (u16)script;
  ZoneNPC_SetGridPos(&e, ACTOR_X, ACTOR_Z, 0);
  return CreateNewActorByEntity(actors, &e, HOLLOW_ZONE, nullptr);
}

// ---------------------------------------------------------------- warps

// The centre of a grid cell, the height included.
static VEC_Vec CellCentre(u32 x, u32 y, u32 z) {
  // A cell is 0x10000 wide and half of that is 0x8000. The entry cell (15, 0, 27) becomes 0xF8000,
  // 0x8000, 0x1B8000.
  return {(FX_fx32)((x << 16) + 0x8000), (FX_fx32)((y << 16) + 0x8000), (FX_fx32)((z << 16) + 0x8000)};
}

// Asks the system for the field each time. The w->field pointer was taken when the event was
// created, and the map change in step 1 comes between that moment and Arrive.
static Field *NowField(GroveWarpWork *w) { return GSYS_GetField(w->system); }
static FldActSys *Actors(GroveWarpWork *w) { return GameData_GetActorSystem(GSYS_GetGameData(w->system)); }

// Creates the event and returns its work area, which lives inside the event; the event itself
// comes back through out. The caller still has to fill in the grove number.
static GroveWarpWork *NewWarp(GameSystem *system, GameEventFunc callback, GameEvent **out) {
  *out = GameEvent_Create(system, nullptr, callback, sizeof(GroveWarpWork));
  auto *w = (GroveWarpWork *)GameEvent_GetData(*out);
  // The warp out never sets actorSys and eventWork, so clearing leaves them null there.
  std::memset(w, 0, sizeof *w);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->field = GSYS_GetField(system);
  w->groves = Groves(gd);
  return w;
}

// The last two steps of both warps: once the new map's actors are loaded,
// the screen comes in; then the actors move again.
static BOOL Arrive(GameEvent *event, int *seq, GroveWarpWork *w, u32 inEffect) {
  if (*seq == 2) {
    // Returning without raising the sequence repeats this step until loading is done, so the
    // screen does not come in on a half-filled map.
    if (FldActSys_IsAsyncLoadPending(Actors(w))) return EV_WAIT;
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, NowField(w), inEffect, 1, 1, 0, 0));
    ++*seq;
    return EV_WAIT;
  }
  // The counterpart of DisableAllActorsMovement in step 0 of both warps.
  EnableAllActorsMovement(Actors(w));
  return EV_END;
}

// Only prepares the work. The save still holds the previous grove number until step 0 of the
// callback runs.
GameEvent *EventDazozaDodeveWarpIn_Create(GameSystem *system, u32 grove) {
  GameEvent *event;
  GroveWarpWork *w = NewWarp(system, EventDazozaDodeveWarpIn_Callback, &event);
  GameData *gd = GSYS_GetGameData(system);
  w->actorSys = GameData_GetActorSystem(gd);
  w->eventWork = GameData_GetEventWork(gd);
  w->grove = (u8)grove;
  return event;
}

// The grove is read from the save here, once, and step 1 uses this copy to look up the entrance to
// come out of.
GameEvent *EventDazozaDodeveWarpOut_Create(GameSystem *system) {
  GameEvent *event;
  GroveWarpWork *w = NewWarp(system, EventDazozaDodeveWarpOut_Callback, &event);
  w->grove = (u8)getHollowNum(w->groves);
  return event;
}

BOOL EventDazozaDodeveWarpIn_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (GroveWarpWork *)work;
  switch (*seq) {
  case 0: {
    // Saved before the map change, so that whatever runs on the grove map already finds the new
    // grove number.
    setHollowNum(w->groves, w->grove);
    FesGimmick *gimmick = Gimmick(w->system);
    // MissionHolds asks for an active selection, so it is made active before the grove map is
    // entered.
    if (hollowFesMissions(gimmick, w->grove)) RivalSelect_SetActive(gimmick, w->grove);
    DisableAllActorsMovement(Actors(w));
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->system, NowField(w), WARP_IN_OUT_EFFECT, 0));
    break;
  }
  case 1: {
    const VEC_Vec pos = CellCentre(ENTRY_X, ENTRY_Y, ENTRY_Z);
    GameEvent_ChainNext(event, EventMapChange_CreateGridDefault(w->system, NowField(w), HOLLOW_ZONE, &pos, ENTRY_DIR));
    break;
  }
  default: return Arrive(event, seq, w, 0);
  }
  // Reached from steps 0 and 1 only. Arrive raises the sequence itself because it may have to stay
  // on step 2 for several calls.
  ++*seq;
  return EV_WAIT;
}

BOOL EventDazozaDodeveWarpOut_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (GroveWarpWork *)work;
  switch (*seq) {
  case 0:
    DisableAllActorsMovement(Actors(w));
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->system, NowField(w), WARP_OUT_OUT_EFFECT, FLAG_WAIT));
    break;
  case 1: {
    // Field 0 of the entrance row is the zone, and fields 1 to 3 are x, height and z. A grove
    // number past the table gives 0 for all four.
    const u32 zone = GetDazozaDodeveEntranceParam(w->grove, 0);
    const VEC_Vec pos = CellCentre(GetDazozaDodeveEntranceParam(w->grove, 1), GetDazozaDodeveEntranceParam(w->grove, 2),
                                   GetDazozaDodeveEntranceParam(w->grove, 3));
    GameEvent_ChainNext(event, EventMapChange_CreateGridDefault(w->system, NowField(w), zone, &pos, EXIT_DIR));
    break;
  }
  default: return Arrive(event, seq, w, 1);
  }
  ++*seq;
  return EV_WAIT;
}

u32 Scrcmd_DazozaDodeve_DazozaDodeveCallWarpIn(VM *vm, FieldScriptEnv *env) {
  const u16 grove = ScriptReadAny(vm, env);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                       EventDazozaDodeveWarpIn_Create(FieldScriptEnv_GetGameSystem(env), grove));
  // The warp goes on over many calls, so the script is told to wait, while commands that are done
  // at once return SCRCMD_CONTINUE.
  return SCRCMD_WAIT;
}

u32 Scrcmd_DazozaDodeve_DazozaDodeveCallWarpOut(VM *, FieldScriptEnv *env) {
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                       EventDazozaDodeveWarpOut_Create(FieldScriptEnv_GetGameSystem(env)));
  return SCRCMD_WAIT;
}

// ---------------------------------------------------------------- the current grove

// One value of the current grove; false for a selector that has none.
static BOOL GroveParam(FieldScriptEnv *env, u32 selector, u32 *out) {
  GameData *gd = GD(env);
  MiscBlock *groves = Groves(gd);
  const u32 grove = getHollowNum(groves);
  const u32 slot = getSlotNumber(groves, grove), group = getGroupNumber(groves, grove);
  FesGimmick *gimmick = Gimmick(FieldScriptEnv_GetGameSystem(env));
  // A mission can override the species, level, form and sex (0 to 3) and the hidden item test (6).
  // The item selectors 4 and 5 and the grove number 7 ignore it, so the mission is not looked up
  // for them.
  const BOOL mission = selector <= 3 || selector == 6 ? MissionHolds(gimmick, grove) : FALSE;
  if (mission) {
    const RivalSelectEntry *e = selector <= 3 ? RivalSelect_GetEntry(gimmick, grove) : nullptr;
    switch (selector) {
    case 0: *out = e ? e->species : 0; return TRUE;
    // Mission levels are fixed per grove and involve no draw, unlike the levels from the grove
    // file.
    case 1: *out = grove < HOLLOW_MISSION_GROVES ? HOLLOW_MISSION_LEVELS[grove] : 0; return TRUE;
    case 2: *out = e ? e->form : 0; return TRUE;
    case 3: *out = e ? e->sex : 0; return TRUE;
    // Only selector 6 gets here: a grove showing a mission creature reports no hidden item.
    default: *out = 0; return TRUE;
    }
  }
  if (selector <= 5) {
    u8 file[HOLLOW_FILE_SIZE];
    DazozaDodeve_LoadFile(grove, file);
    *out = DazozaDodeve_FileValue(file, slot, group, getHollowGender(groves, grove), selector);
    // The level is drawn on each query, so two reads of the same grove can differ; a script that
    // needs one level must keep the first result.
    if (selector == 1) {
      const u32 span = DazozaDodeve_LevelSpan(file, slot, group);
      if (span) *out += QJL_RandomLC(span);
    }
    return TRUE;
  }
  switch (selector) {
  case 6: *out = getTypeOfFilledSlot(groves, grove) == KIND_HIDDEN_ITEM ? 1 : 0; return TRUE;
  case 7: *out = grove; return TRUE;
  default: return FALSE;
  }
}

u32 Scrcmd_DazozaDodeve_DazozaDodeveGetParam(VM *vm, FieldScriptEnv *env) {
  const u16 selector = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  u32 value;
  // Both operands are already read at this point, so an unknown selector leaves the variable as it
  // was without upsetting the script position.
  if (GroveParam(env, selector, &value)) Store(result, value);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DazozaDodeve_DazozaDodeveReset(VM *, FieldScriptEnv *env) {
  MiscBlock *groves = Groves(GD(env));
  const u32 grove = getHollowNum(groves);
  FesGimmick *gimmick = Gimmick(FieldScriptEnv_GetGameSystem(env));
  // A mission grove picks another selection and leaves the saved status alone; otherwise the grove
  // is marked empty.
  if (MissionHolds(gimmick, grove))
    RivalSelect_SelectOtherRandom(gimmick, grove);
  else
    setHollowStatus(groves, grove, FALSE);
  return SCRCMD_CONTINUE;
}

// Fills the grove named by the first operand, which need not be the current one. The operands must
// be read in this order, as each read moves the script on.
u32 Scrcmd_DazozaDodeve_DazozaDodeveSet(VM *vm, FieldScriptEnv *env) {
  const u16 grove = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  const u16 group = ScriptReadAny(vm, env);
  const u16 female = ScriptReadAny(vm, env);
  MiscBlock *groves = Groves(GD(env));
  setSlot(groves, grove, slot);
  setGroup(groves, grove, group);
  setHollowStatus(groves, grove, TRUE);
  // The sex is kept as a value to compare with a threshold, not as a flag: 0 is below every
  // threshold but 0, and 100 is not below any threshold up to 100.
  setHollowGender(groves, grove, female == 1 ? SEX_FEMALE_VALUE : SEX_MALE_VALUE);
  return SCRCMD_CONTINUE;
}

// Expects the current grove number to be saved already, as the warp in does. The grove gets at
// most one actor: a mission creature, a saved creature or an item ball.
void SetupDazozaDodeveEvents(GameSystem *system, FldActSys *actors) {
  GameData *gd = GSYS_GetGameData(system);
  MiscBlock *groves = Groves(gd);
  EventWork *flags = GameData_GetEventWork(gd);
  const u32 grove = getHollowNum(groves);
  FesGimmick *gimmick = Gimmick(system);
  // A mission grove returns before the saved contents are looked at, so with no active selection
  // it gets no actor at all.
  if (hollowFesMissions(gimmick, grove)) {
    const RivalSelectEntry *e = RivalSelect_IsSelectedAndActive(gimmick, grove) ? RivalSelect_GetEntry(gimmick, grove)
                                                                                : nullptr;
    if (e) {
      FieldActor *actor = AddGroveActor(actors, ObjCodeOf(e->species, e->sex, e->form), SCRIPT_CREATURE);
      if (actor) SetActorMovementFlag(actor, MISSION_MOVE_FLAG);
    }
    EventWork_FlagReset(flags, HOLLOW_ITEM_FLAG);
    return;
  }
  switch (getTypeOfFilledSlot(groves, grove)) {
  case KIND_CREATURE: {
    u8 file[HOLLOW_FILE_SIZE];
    DazozaDodeve_LoadFile(grove, file);
    const u32 slot = getSlotNumber(groves, grove), group = getGroupNumber(groves, grove);
    const u32 female = DazozaDodeve_FileValue(file, slot, group, getHollowGender(groves, grove), 3);
    AddGroveActor(actors, ObjCodeOf(SlotSpecies(file, slot, group), female, SlotByte(file, slot, R_FORM, group)),
                  SCRIPT_CREATURE);
    EventWork_FlagReset(flags, HOLLOW_ITEM_FLAG);
    break;
  }
  case KIND_ITEM_BALL:
    AddGroveActor(actors, HOLLOW_BALL_OBJ_CODE, SCRIPT_ITEM_BALL);
    EventWork_FlagReset(flags, HOLLOW_ITEM_FLAG);
    break;
  // A hidden item has no actor; the flag alone tells of it, which is why the creature and ball
  // cases reset the flag.
  case KIND_HIDDEN_ITEM: EventWork_FlagSet(flags, HOLLOW_ITEM_FLAG); break;
  default: break;
  }
}

u32 Scrcmd_DazozaDodeve_DazozaDodeveCreateEvents(VM *, FieldScriptEnv *env) {
  SetupDazozaDodeveEvents(FieldScriptEnv_GetGameSystem(env), GetScrEnvActorSys(env));
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
