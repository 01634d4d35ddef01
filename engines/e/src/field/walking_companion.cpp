// The walking companion: the first living creature of the party walks
// behind the player where the map allows its size, dressed in the sprite of
// its species, form and gender. Its state lives in the field system; its
// mood in the creature itself.
#include "e/walking_companion.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/follow_vren.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"

namespace QZ_NS {

// The overworld models: the first model of each species, whether a species
// has a female model, and its highest form with a model of its own.
QZ_MACHDATA u16 sModelIndexLUT[FOLLOW_VREN_SPECIES_END];
VAZ_ROM_TABLE("walking_companion_sModelIndexLUT", sModelIndexLUT, "u16")
QZ_MACHDATA u16 sFemaleFlagLUT[FOLLOW_VREN_SPECIES_END - 1];
VAZ_ROM_TABLE("walking_companion_sFemaleFlagLUT", sFemaleFlagLUT, "u16")
QZ_MACHDATA u16 sFormMaxLUT[FOLLOW_VREN_SPECIES_END - 1];
VAZ_ROM_TABLE("walking_companion_sFormMaxLUT", sFormMaxLUT, "u16")

namespace {

// Object parameter 2 is one packed word: bit 0 shiny, bit 1 waiting to reappear, bit 2 appear
// effect, bits 8 and 9 a pending facing, bits 10 to 15 a queued movement command. The command
// field has room for 63, but QUEUED_MAX stops at 23. Change one part through its mask, or the
// others are lost.
enum : u32 {
  MODEL_RECORD = 4,
  PARAM2_SHINY = 1u << 0,
  PARAM2_REAPPEAR = 1u << 1,
  PARAM2_APPEAR_EFFECT = 1u << 2,
  PARAM2_FACING_SHIFT = 8,
  PARAM2_FACING = 3u << PARAM2_FACING_SHIFT,
  PARAM2_QUEUED_SHIFT = 10,
  PARAM2_QUEUED = 0x3Fu << PARAM2_QUEUED_SHIFT,
  QUEUED_MAX = 23,
  SPECIES_REFUSED_FIRST = 50,
  SPECIES_REFUSED_LAST = 51,
  MAP_REFUSING = 111,
  MAPS_REFUSING_FIRST = 332,
  MAPS_REFUSING_LAST = 341,
  FOLLOW_SMALL_ONLY = 1,
  FOLLOW_ALL = 2,
  COMPANION_MAP = 1,
  COMPANION_FLAGS_SET = MAP_OBJ_KEEP | MAP_OBJ_DRAW_NO_HEIGHT,
  COMPANION_FLAGS_CLEARED = MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED,
};

FieldSystem *Fs(MapObjectManager *m) { return MapObjectManager_GetFieldSystem(m); }
FollowVren *State(FieldSystem *fs) { return &fs->walkingCompanion; }
FollowVrenSave *Block(FieldSystem *fs) { return Save_FollowVren_Get(fs->saveData); }

// Species, form, shininess and gender keep their old values here; with active at 0 and no object
// they describe nobody until Store fills them again.
void Clear(FollowVren *s) {
  s->object = nullptr;
  s->stepCommand = 0;
  s->targetX = s->targetZ = 0;
  s->followState = 0;
  s->changed = 0;
  s->active = 0;
}

// The first model of a species; none past the table.
bool ModelIndex(u32 species, u32 *index) {
  if (species >= FOLLOW_VREN_SPECIES_END) return false;
  *index = sModelIndexLUT[species];
  return true;
}

// Bytes 1 and 2 of a model record; zeros for a record the archive lacks.
void ReadModel(u32 member, u8 *record) {
  std::memset(record, 0, MODEL_RECORD);
  // The size test also turns away a member shorter than four bytes, so the read stays inside the
  // member and the zeros above remain.
  if (GetVarcMemberSizeByIdPair(FOLLOW_VREN_MODEL_ARCHIVE, member) >= MODEL_RECORD)
    ReadFromVarcMemberByIdPair(record, FOLLOW_VREN_MODEL_ARCHIVE, member, 0, MODEL_RECORD);
}

// The size class is byte 1 of the species' first model, whatever its form. A species past the
// table gets 0xFF, which fails the test for class 0 on maps that take small companions alone.
u32 SizeClassOf(u32 species) {
  u32 index;
  if (!ModelIndex(species, &index)) return 0xFF;
  u8 record[MODEL_RECORD];
  ReadModel(index, record);
  return record[1];
}

// The first creature neither fainted nor an egg, or null.
Vren *FirstLiving(Party *party) {
  const u32 count = Party_GetCount(party);
  for (u32 i = 0; i < count; i++)
    if (VrenNotFaintedOrEgg(Party_GetVrenByIndex(party, i))) return Party_GetVrenByIndex(party, i);
  return nullptr;
}
// The fallback for a party with nobody standing. FollowVren_InitMapObject uses it so that a
// fainted lead still gets an object; FollowVren_ChangeVren does not, and puts the companion away
// instead.
Vren *FirstNotEgg(Party *party) {
  const u32 count = Party_GetCount(party);
  for (u32 i = 0; i < count; i++)
    if (!GetVrenData(Party_GetVrenByIndex(party, i), VREN_IS_EGG, nullptr)) return Party_GetVrenByIndex(party, i);
  return nullptr;
}

void Store(FollowVren *s, MapObject *o, Vren *v) {
  s->object = o;
  s->active = 1;
  s->species = GetVrenData(v, BOX_VREN_SPECIES, nullptr);
  s->form = (u16)GetVrenData(v, VREN_FORM, nullptr);
  s->shiny = VrenIsShiny(v) ? 1 : 0;
  s->gender = (u8)GetVrenData(v, VREN_GENDER, nullptr);
}

// The mood record may not be allocated yet, hence the null test. Species and personality travel
// along because FieldSystem_UnkSub108_Set tells by them whether this is still the same creature.
void PointMood(FieldSystem *fs, Vren *v) {
  if (fs->companionMood)
    FieldSystem_UnkSub108_Set(fs->companionMood, v, (u16)GetVrenData(v, BOX_VREN_SPECIES, nullptr),
                              GetVrenData(v, VREN_PERSONALITY, nullptr));
}

// The mode by the player's state: walking beside him, or put away while
// he cycles or surfs.
bool PutAwayByState(FieldSystem *fs) {
  // Besides answering, this writes the follow mode into the save, so a caller that needs the old
  // mode must read it before the call. An unknown state asserts and leaves the mode alone.
  switch (PlayerAvatar_GetState(fs->playerAvatar)) {
  case PLAYER_STATE_WALKING:
  case PLAYER_STATE_FOURTH: Save_FollowVren_SetUnused2bitField(Block(fs), FOLLOW_MODE_WALKING); return false;
  case PLAYER_STATE_CYCLING:
  case PLAYER_STATE_SURFING: Save_FollowVren_SetUnused2bitField(Block(fs), FOLLOW_MODE_PUT_AWAY); return true;
  default: QJX_AssertFail(); return false;
  }
}

u32 Param2(MapObject *o) { return (u32)MapObject_GetParam(o, 2); }
void SetParam2(MapObject *o, u32 v) { MapObject_SetParam(o, (s32)v, 2); }
void SetParam2Bit(MapObject *o, u32 bit, BOOL on) { SetParam2(o, on ? Param2(o) | bit : Param2(o) & ~bit); }

// This reports a bad record but does not stop the caller. Each mood function therefore tests the
// same pointers again and returns before it would follow a null.
void CheckMood(const CompanionMood *r) {
  if (!r || !r->creature) QJX_AssertFail();
}

} // namespace

// The species refusal comes before the map's follow mode, so species 50 and 51 are turned away on
// map 111 and on maps 332 to 341 even where the mode admits everyone.
BOOL FollowVren_GetPermissionBySpeciesAndMap(u32 species, u32 map) {
  if (species >= SPECIES_REFUSED_FIRST && species <= SPECIES_REFUSED_LAST &&
      (map == MAP_REFUSING || (map >= MAPS_REFUSING_FIRST && map <= MAPS_REFUSING_LAST)))
    return FALSE;
  switch (MapHeader_GetFollowMode(map)) {
  case FOLLOW_SMALL_ONLY: return SizeClassOf(species) == 0;
  case FOLLOW_ALL: return TRUE;
  default: return FALSE;
  }
}

// The species is read back from the object's parameter 0 and the map from the save. With no object
// the species is 0.
BOOL FollowVren_GetPermission(FieldSystem *fs) {
  return FollowVren_GetPermissionBySpeciesAndMap(FollowVren_GetSpecies(FollowVren_GetMapObject(fs)),
                                                 Save_FollowVren_GetMapID(Block(fs)));
}

u32 FollowVren_GetSizeParamBySpecies(u32 species) { return SizeClassOf(species); }

// The table gives a species' first model. A species with a female model adds 1 for gender 1 and
// ignores the form; any other adds its form, up to its highest. With first model 40 and highest
// form 3, form 2 gives 42 and form 5 falls back to 40. The sprite base is added last.
u32 FollowVren_GetSpriteID(u32 species, u32 form, u32 gender) {
  u32 index;
  // The flag and form tables have no entry for species 0 and are read at species - 1, so zero and
  // negative values must leave here, before that subtraction.
  if ((s32)species <= 0 || !ModelIndex(species, &index)) return FOLLOW_VREN_SPRITE_BASE;
  if (sFemaleFlagLUT[species - 1]) {
    if (gender == 1) index++;
  } else if (form <= sFormMaxLUT[species - 1]) {
    index += form;
  }
  index += FOLLOW_VREN_SPRITE_BASE;
  return index >= FOLLOW_VREN_SPRITE_END ? (u32)FOLLOW_VREN_SPRITE_BASE : index;
}

// Fills parameter 0 with the species, parameter 1 with two bytes of the model record, and sets or
// clears the shiny bit in parameter 2 without touching its other bits. A form past the highest
// asserts and the first model's record is used.
void FollowVren_SetObjectParams(MapObject *o, u32 species, u32 form, BOOL shiny) {
  MapObject_SetParam(o, (s32)species, 0);
  u32 model = 0;
  u8 record[MODEL_RECORD] = {};
  if (ModelIndex(species, &model)) {
    if (species >= 1 && sFormMaxLUT[species - 1] > 0) {
      if (form > sFormMaxLUT[species - 1]) QJX_AssertFail();
      else model += form;
    }
    ReadModel(model, record);
  }
  // Byte 1 goes into the high part and byte 2 into the low part: bytes 1 and 4 give 260. A species
  // past the table gives 0, since its record stays zeroed.
  MapObject_SetParam(o, (s32)(record[1] * 256 + record[2]), 1);
  SetParam2Bit(o, PARAM2_SHINY, shiny);
}

// Parameter 2 is written whole before the shiny bit is merged into it. The other order would wipe
// that bit.
void FollowVren_SetAllObjectParams(MapObject *o, u32 species, u32 form, BOOL shiny, s32 param2) {
  MapObject_SetParam(o, param2, 2);
  FollowVren_SetObjectParams(o, species, form, shiny);
}

// Builds the companion's object for a map from the current party. State and mode are reset first,
// so each early null return leaves the companion inactive with no object.
MapObject *FollowVren_InitMapObject(MapObjectManager *manager, s32 x, s32 z, s32 facing, u32 map) {
  FieldSystem *fs = Fs(manager);
  FollowVren *s = State(fs);
  Clear(s);
  Save_FollowVren_SetUnused2bitField(Block(fs), FOLLOW_MODE_NONE);
  Party *party = SaveArray_Party_Get(fs->saveData);
  if (Party_GetCount(party) == 0) return nullptr;
  Vren *v = FirstLiving(party);
  if (!v) v = FirstNotEgg(party);
  if (!v) return nullptr;
  const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr);
  if (!FollowVren_GetPermissionBySpeciesAndMap(species, map)) return nullptr;
  const u32 form = GetVrenData(v, VREN_FORM, nullptr);
  const BOOL shiny = VrenIsShiny(v);
  const u32 sprite = FollowVren_GetSpriteID(species, form, GetVrenData(v, VREN_GENDER, nullptr));
  MapObject *o = MapObject_Create(manager, x, z, facing, sprite, FOLLOW_VREN_MOVEMENT, COMPANION_MAP);
  if (!o) return nullptr;
  MapObject_SetID(o, FOLLOW_VREN_OBJECT_ID);
  MapObject_SetType(o, 0);
  MapObject_SetEventFlag(o, 0);
  MapObject_SetScriptID(o, FOLLOW_VREN_SCRIPT);
  MapObject_SetXRange(o, -1);
  MapObject_SetYRange(o, -1);
  MapObject_SetFlagsBits(o, COMPANION_FLAGS_SET);
  MapObject_ClearFlagsBits(o, COMPANION_FLAGS_CLEARED);
  MapObject_SetFlag29(o, TRUE);
  // This writes parameter 2 whole, so it has to come before the reappear bit is set on the next
  // line.
  FollowVren_SetAllObjectParams(o, species, form, shiny, 0);
  FollowVren_SetHiddenUntilMove(o, TRUE);
  // FollowVren_HideStay finds the object through the field state, so the object must be stored
  // before either of the hiding cases below.
  Store(s, o, v);
  PointMood(fs, v);
  // Cycling or surfing hides the new companion and drops the reappear bit set above, so it no
  // longer waits for a move to show itself.
  if (PutAwayByState(fs)) {
    FollowVren_HideStay(fs);
    MapObject_ChangeMovement(o, FOLLOW_VREN_MOVEMENT_PUT_AWAY);
  }
  if (Save_FollowVren_GetInhibitFlagState(Block(fs))) FollowVren_HideStay(fs);
  return o;
}

// Refits the companion after the party's lead may have changed. It reuses the object already on
// the map and makes no new one; where object and permission disagree it sets changed to 1 and
// leaves the rest to others.
void FollowVren_ChangeVren(MapObjectManager *manager, u32 map) {
  FieldSystem *fs = Fs(manager);
  FollowVren *s = State(fs);
  Clear(s);
  Party *party = SaveArray_Party_Get(fs->saveData);
  if (Party_GetCount(party) == 0) return;
  // Clear has just dropped the stored pointer, so the object is looked up again by its ID.
  MapObject *o = MapObjectManager_GetFirstActiveObjectByID(manager, FOLLOW_VREN_OBJECT_ID);
  Vren *v = FirstLiving(party);
  if (!v) {
    // Nobody left to walk: put away and hidden until a lead lives again.
    if (o) {
      // The pointer is lent to the state just long enough for FollowVren_HideStay to find the
      // object, then taken back so that the state names no companion.
      s->object = o;
      Save_FollowVren_SetUnused2bitField(Block(fs), FOLLOW_MODE_PUT_AWAY);
      FollowVren_HideStay(fs);
      s->object = nullptr;
    }
    return;
  }
  PointMood(fs, v);
  const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr);
  const BOOL allowed = FollowVren_GetPermissionBySpeciesAndMap(species, map);
  if (!o) {
    if (allowed) s->changed = 1;
    return;
  }
  // The old mode, in the low two bits, must be read before PutAwayByState overwrites it below.
  const bool wasPutAway = (Block(fs)->bits & 3) == FOLLOW_MODE_PUT_AWAY;
  const u32 form = GetVrenData(v, VREN_FORM, nullptr);
  Store(s, o, v);
  FollowVren_SetObjectParams(o, species, form, s->shiny);
  MapObject_ReplaceSprite(o, FollowVren_GetSpriteID(species, form, s->gender));
  // The object already wears the new creature's sprite and parameters here, but its visibility is
  // left as it was.
  if (!allowed) {
    s->changed = 1;
    return;
  }
  // Hiding alone leaves the reappear bit as it stands, unlike FollowVren_HideStay, which also
  // clears it.
  if (PutAwayByState(fs)) {
    FollowVren_SetObjectHidden(o, TRUE);
  } else if (wasPutAway && !FollowVren_IsWaitingToReappear(o)) {
    // Back from having nobody to walk: it shows when the player moves.
    FollowVren_SetHiddenUntilMove(o, TRUE);
  }
  if (FollowVren_IsWaitingToReappear(o)) FollowVren_SetObjectHidden(o, TRUE);
  if (Save_FollowVren_GetInhibitFlagState(Block(fs))) FollowVren_HideStay(fs);
  MapObject_ClearFlagsBits(o, MAP_OBJ_PASSABLE);
}

MapObject *FollowVren_GetMapObject(FieldSystem *fs) { return State(fs)->object; }
u16 FollowVren_GetSpecies(MapObject *o) { return o ? (u16)MapObject_GetParam(o, 0) : (u16)0; }

// The party is searched afresh at each call, so the answer turns false once the last creature
// faints, even while the active flag still stands.
BOOL FollowVren_IsActive(FieldSystem *fs) {
  return State(fs)->active && FirstLiving(SaveArray_Party_Get(fs->saveData)) != nullptr;
}
// MapObject_CheckVisible answers true for a hidden object, because FollowVren_SetObjectHidden
// passes its hide value straight to MapObject_SetVisible. Hence the negation.
BOOL FollowVren_IsVisible(FieldSystem *fs) {
  return FollowVren_IsActive(fs) && State(fs)->object && !MapObject_CheckVisible(State(fs)->object);
}

void FollowVren_SetObjectHidden(MapObject *o, BOOL hide) {
  MapObject_SetVisible(o, hide);
  MapObject_SetFlag19(o, hide);
}
void FollowVren_SetHiddenUntilMove(MapObject *o, BOOL hide) {
  FollowVren_SetObjectHidden(o, hide);
  SetParam2Bit(o, PARAM2_REAPPEAR, hide);
}
void FollowVren_SetReappearBit(MapObject *o, BOOL on) { SetParam2Bit(o, PARAM2_REAPPEAR, on); }
BOOL FollowVren_IsWaitingToReappear(MapObject *o) { return (Param2(o) & PARAM2_REAPPEAR) != 0; }
void FollowVren_SetAppearEffectBit(MapObject *o, BOOL on) { SetParam2Bit(o, PARAM2_APPEAR_EFFECT, on); }
BOOL FollowVren_HasAppearEffectBit(MapObject *o) { return (Param2(o) & PARAM2_APPEAR_EFFECT) != 0; }
// The mask keeps the low two bits of the direction: 3 is stored as 0x300, while 5 would be stored
// as 1.
void FollowVren_SetPendingFacing(MapObject *o, s32 direction) {
  SetParam2(o, (Param2(o) & ~PARAM2_FACING) | ((u32)direction << PARAM2_FACING_SHIFT & PARAM2_FACING));
}
s32 FollowVren_GetPendingFacing(MapObject *o) { return (s32)((Param2(o) & PARAM2_FACING) >> PARAM2_FACING_SHIFT); }
// Queuing a command also resets the pending facing to 0, so a facing meant to go with it must be
// set afterwards. Command 23 is stored as 0x5C00.
void FollowVren_QueueMovement(MapObject *o, u32 command) {
  if (command > QUEUED_MAX) {
    QJX_AssertFail();
    return;
  }
  SetParam2(o, (Param2(o) & ~(PARAM2_QUEUED | PARAM2_FACING)) | command << PARAM2_QUEUED_SHIFT);
}
u32 FollowVren_GetQueuedMovement(MapObject *o) { return (Param2(o) & PARAM2_QUEUED) >> PARAM2_QUEUED_SHIFT; }

// Hides the companion for good as far as walking goes: without the reappear bit,
// FollowVren_IsWaitingToReappear answers false.
void FollowVren_HideStay(FieldSystem *fs) {
  MapObject *o = State(fs)->object;
  if (!o) return;
  FollowVren_SetObjectHidden(o, TRUE);
  FollowVren_SetReappearBit(o, FALSE);
}

// ---------------------------------------------------------------- mood

CompanionMood *FieldSystem_UnkSub108_Alloc(u32 heapId) {
  auto *r = static_cast<CompanionMood *>(Heap_Alloc(heapId, sizeof(CompanionMood)));
  if (r) std::memset(r, 0, sizeof *r);
  return r;
}

// Changes the stored description alone; the object's own parameters and sprite stay as they are.
void FieldSystem_SetFollowerVoskParam(FieldSystem *fs, u32 species, u32 form, BOOL shiny, u32 gender) {
  FollowVren *s = &fs->walkingCompanion;
  s->species = species;
  s->form = (u16)form;
  s->shiny = shiny ? 1 : 0;
  s->gender = (u8)gender;
}

// Species and personality together identify the creature. If both match a valid record nothing
// changes and the mood survives; otherwise the record moves to the new creature and its mood
// starts again at 0. Species 0 is ignored.
void FieldSystem_UnkSub108_Set(CompanionMood *r, Vren *creature, u16 species, u32 personality) {
  if (species == 0) return;
  if (r->valid && r->species == species && r->personality == personality) return;
  r->species = species;
  r->personality = personality;
  r->creature = creature;
  r->valid = 1;
  const s8 neutral = 0;
  SetVrenData(creature, VREN_MOOD, &neutral);
}

s32 FieldSystem_UnkSub108_GetVrenMood(CompanionMood *r) {
  CheckMood(r);
  if (!r || !r->creature) return 0;
  // The mood comes back as an unsigned word, and the cast restores its sign: 0xFF reads as -1.
  return (s8)GetVrenData(r->creature, VREN_MOOD, nullptr);
}

void FieldSystem_UnkSub108_SetVrenMood(CompanionMood *r, s32 value) {
  CheckMood(r);
  if (!r || !r->creature) return;
  const s32 max = FOLLOW_VREN_MOOD_MAX;
  // The clamp works on the full 32-bit value before narrowing. Narrowed first, 300 would turn into
  // 44 and pass as an ordinary mood.
  const s8 mood = (s8)(value > max ? max : value < -max ? -max : value);
  SetVrenData(r->creature, VREN_MOOD, &mood);
}

void FieldSystem_UnkSub108_AddVrenMood(CompanionMood *r, s32 delta) {
  CheckMood(r);
  if (!r || !r->creature) return;
  FieldSystem_UnkSub108_SetVrenMood(r, FieldSystem_UnkSub108_GetVrenMood(r) + delta);
}

// Each call moves the mood one point: -3 becomes -2, 3 becomes 2, and 0 is not written at all.
void FieldSystem_UnkSub108_MoveMoodTowardsNeutral(CompanionMood *r) {
  CheckMood(r);
  if (!r || !r->creature) return;
  const s32 mood = FieldSystem_UnkSub108_GetVrenMood(r);
  if (mood < 0) FieldSystem_UnkSub108_SetVrenMood(r, mood + 1);
  else if (mood > 0) FieldSystem_UnkSub108_SetVrenMood(r, mood - 1);
}

} // namespace QZ_NS
