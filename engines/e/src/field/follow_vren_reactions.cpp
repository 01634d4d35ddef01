// Which reaction the walking companion shows when it is talked to: the
// map section's rules and the general ones, tried in a fixed order, each
// with its own chance drawn first and then its conditions on the moment.
#include <cstring>

#include "base/machine_mem.h"

#include "e/athletics_performance.h"
#include "e/field_clock.h"
#include "e/field_system.h"
#include "e/follow_vren_interact.h"
#include "e/heap.h"
#include "e/item.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// Maps a nature to the class that rules compare. The rule field has three bits, so only classes 1
// to 7 can be asked for.
QZ_MACHDATA u32 sFollowVrenNatureClasses[FOLLOW_VREN_NATURES];
VAZ_ROM_TABLE("follow_vren_reactions_sFollowVrenNatureClasses", sFollowVrenNatureClasses, "u32")
QZ_MACHDATA u32 sFollowVrenMarkDataIds[FOLLOW_VREN_MARKS];
VAZ_ROM_TABLE("follow_vren_reactions_sFollowVrenMarkDataIds", sFollowVrenMarkDataIds, "u32")
QZ_MACHDATA u8 sFollowVrenMarkMasks[FOLLOW_VREN_MARKS];
// Row n belongs to mark value n + 1 in a rule; its bits line up with `marks`, where bit i is the
// mark read through sFollowVrenMarkDataIds[i].
VAZ_ROM_TABLE("follow_vren_reactions_sFollowVrenMarkMasks", sFollowVrenMarkMasks, "u8")

namespace {

enum : u32 {
  SPECIES_MAX = 493,
  SPRITE_PERSON_84 = 84,
  SPRITE_PERSON_85 = 85,
  SPRITE_PERSON_86 = 86,
  OBJECT_ID_NONE = 255,
  HIDDEN_ITEM_EVENT = 2,
};

// Where each rule field sits.
struct Rule {
  // Bytes 1-4 and 8-11 are packed words, the first not aligned, so they are put together byte by
  // byte. The other conditions are plain bytes or halves, except byte 16, which holds three small
  // fields.
  const u8 *b;
  u32 Word(u32 at) const { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (u32)b[at + 3] << 24; }
  u32 Half(u32 at) const { return b[at] | b[at + 1] << 8; }
  // Shifts the field down and masks it: W1(16, 5) takes bits 16 to 20 of the word at byte 1,
  // giving 0 to 31.
  u32 W1(u32 shift, u32 bits) const { return Word(1) >> shift & ((1u << bits) - 1); }
  u32 W2(u32 shift, u32 bits) const { return Word(8) >> shift & ((1u << bits) - 1); }
  // The top ten bits, so 0 to 1023; 0 marks an empty rule.
  u32 Reaction() const { return W2(22, 10); }
};

FollowVrenInteractWork *Work(FieldSystem *fs) { return static_cast<FollowVrenInteractWork *>(fs->fieldExtWork); }

// A member read into its region, no further than the region holds.
void ReadRules(u8 *region, u32 capacity, u32 member) {
  const u32 size = GetVarcMemberSizeByIdPair(FOLLOW_VREN_RULE_ARCHIVE, member);
  if (size) ReadFromVarcMemberByIdPair(region, FOLLOW_VREN_RULE_ARCHIVE, member, 0, size < capacity ? size : capacity);
}

// Classes 1 to 7 name a pocket. 8 is also what BuildSituation uses for no held item, and a rule
// value of 9 accepts any item.
u8 PocketClass(u32 pocket) {
  switch (pocket) {
  case 0: return 4;
  case 1: return 2;
  case 2: return 1;
  case 3: return 7;
  case 4: return 6;
  case 5: return 5;
  case 6: return 3;
  default: QJX_AssertFail(); return 8;
  }
}

u8 StatusClass(u32 status) {
  // The first matching test wins, so a status with several bits gets one class. Class 8 does not
  // fit the rule's three-bit field and is only reached through rule value 7, which accepts any of
  // the classes 2, 3, 4, 5 and 8.
  if (status & 0x88) return 5;
  if (status & 0x07) return 8;
  if (status & 0x10) return 2;
  if (status & 0x20) return 3;
  if (status & 0x40) return 4;
  if (status == 0) return 1;
  QJX_AssertFail();
  return 1;
}

u8 TypeClass(u32 type) {
  switch (type) {
  case 0: return 1;
  case 1: return 7;
  case 2: return 10;
  case 3: return 8;
  case 4: return 9;
  case 5: return 13;
  case 6: return 12;
  case 7: return 14;
  case 8: return 17;
  case 10: return 2;
  case 11: return 3;
  case 12: return 5;
  case 13: return 4;
  case 14: return 11;
  case 15: return 6;
  case 16: return 15;
  case 17: return 16;
  // Type 9 has no class and lands here with the other unknown values. Class 0 cannot meet a rule
  // that names a type.
  default: QJX_AssertFail(); return 0;
  }
}

u8 HpClass(u32 hp, u32 maxHp) {
  // A maximum of 0 divides as the handheld does: the dividend.
  const u32 p = maxHp ? hp * 100 / maxHp : hp * 100;
  // The percentage is rounded down: 199 of 200 gives 99 and class 2, so class 1 needs full health.
  // 1 of 200 gives 0 and class 5.
  if (p == 100) return 1;
  if (p >= 75) return 2;
  if (p >= 50) return 3;
  if (p >= 25) return 4;
  return 5;
}

u8 SpeciesByte(u32 species) {
  if (species < 1 || species > SPECIES_MAX) {
    QJX_AssertFail();
    return 0;
  }
  const u32 size = GetVarcMemberSizeByIdPair(FOLLOW_VREN_SPECIES_BYTE_ARCHIVE, 0);
  // The member holds one byte per species starting at species 1, so it must be at least `species`
  // bytes long before entry species - 1 can be read.
  if (size < species) return 0;
  auto *bytes = static_cast<u8 *>(AllocAndReadWholeVarcMemberByIdPair(FOLLOW_VREN_SPECIES_BYTE_ARCHIVE, 0, HEAP_FIELD));
  if (!bytes) return 0;
  const u8 b = bytes[species - 1];
  Heap_Free(bytes);
  return b;
}

u8 AthleticsClass(Party *party, Vren *lead) {
  s8 modifiers[DOZADUVURO_STATS] = {};
  Party_GetVrenZesafikethModifiers(party, modifiers, GetIdxOfFirstAliveVrenInParty_CrashIfNone(party));
  DozaduvuroStars stars = {};
  CalcVrenDozaduvuroStars(&stars, lead, modifiers);
  // Five ratings of three bits each are packed here. The class names the highest one, and as each
  // test needs a strictly greater value, a tie goes to the one tested earlier: five equal ratings
  // give class 1.
  const u32 s = stars.stars;
  u32 best = s & 7, cls = 1;
  if ((s >> 12 & 7) > best) best = s >> 12 & 7, cls = 2;
  if ((s >> 9 & 7) > best) best = s >> 9 & 7, cls = 4;
  if ((s >> 3 & 7) > best) best = s >> 3 & 7, cls = 3;
  if ((s >> 6 & 7) > best) cls = 5;
  return (u8)cls;
}

u8 FacingClass(s32 facing) {
  switch (facing) {
  case 0: return 3;
  case 1: return 4;
  case 2: return 2;
  case 3: return 1;
  default: return 0;
  }
}

// One pass over the active objects sets the three sprite flags and counts the rest. Objects with
// those sprites are not counted as people, even next to the player.
void CountPeople(FieldSystem *fs, FollowVrenSituation *s) {
  const s32 px = PlayerAvatar_GetXCoord(fs->playerAvatar), pz = PlayerAvatar_GetZCoord(fs->playerAvatar);
  MapObject *o = MapObjectManager_GetObjects(fs->mapObjectManager);
  const s32 count = MapObjectManager_GetObjectCount(fs->mapObjectManager);
  for (s32 i = 0; i < count; i++, MapObjectArray_NextObject2(&o)) {
    if (!(MapObject_GetFlags(o) & MAP_OBJ_ACTIVE)) continue;
    const u32 sprite = MapObject_GetSpriteID(o);
    if (sprite == SPRITE_PERSON_84) s->object84 = 1;
    else if (sprite == SPRITE_PERSON_85) s->object85 = 1;
    else if (sprite == SPRITE_PERSON_86) s->object86 = 1;
    else {
      // Nearby means the nine tiles around and under the player, diagonals included. The companion
      // itself is left out by its id.
      const s32 dx = MapObject_GetXCoord(o) - px, dz = MapObject_GetZCoord(o) - pz;
      const u32 id = MapObject_GetID(o);
      if (dx >= -1 && dx <= 1 && dz >= -1 && dz <= 1 && id != FOLLOW_VREN_OBJECT_ID && id != OBJECT_ID_NONE)
        s->peopleNearby++;
    }
  }
}

u8 HiddenItemsLeft(FieldSystem *fs) {
  const BgEvent *events = Field_GetBgEvents(fs);
  const u32 count = Field_GetNumBgEvents(fs);
  u32 left = 0;
  for (u32 i = 0; events && i < count; i++)
    if (events[i].type == HIDDEN_ITEM_EVENT && !FieldSystem_FlagCheck(fs, HiddenItemScriptNoToFlagId(events[i].script)))
      left++;
  // Capped because the result is a byte: 256 would otherwise turn into 0.
  return (u8)(left > 255 ? 255 : left);
}

bool InRange(s32 v, s32 lo, s32 hi) { return v >= lo && v <= hi; }

// Values 1 to 8 split 0 to 255 into separate bands, while 9 and 10 are wider and overlap them. A
// friendship of 60 to 89 meets neither 9 nor 10.
bool FriendshipMatches(u32 range, u32 f) {
  switch (range) {
  case 1: return f == 255;
  case 2: return InRange(f, 200, 254);
  case 3: return InRange(f, 150, 199);
  case 4: return InRange(f, 90, 149);
  case 5: return InRange(f, 60, 89);
  case 6: return InRange(f, 30, 59);
  case 7: return InRange(f, 1, 29);
  case 8: return f == 0;
  case 9: return f >= 90;
  case 10: return f <= 59;
  default: return false;
  }
}

// The bands cover -127 to 127 and the two ends have values of their own. 9 and 10 split the same
// range at zero, so a mood of 0 meets both 5 and 9.
bool MoodMatches(u32 range, s32 m) {
  switch (range) {
  case 1: return m == 127;
  case 2: return InRange(m, 100, 126);
  case 3: return InRange(m, 50, 99);
  case 4: return InRange(m, 30, 49);
  case 5: return InRange(m, -29, 29);
  case 6: return InRange(m, -49, -30);
  case 7: return InRange(m, -126, -50);
  case 8: return m == -127;
  case 9: return m >= 0;
  case 10: return m <= -1;
  default: return false;
  }
}

bool SpeciesMatches(u32 c, u32 s) {
  // Values up to 249 ask for exactly that species byte; 250 to 254 ask for a range. The caller has
  // already skipped 0.
  if (c <= 249) return s == c;
  switch (c) {
  case 250: return s <= 19;
  case 251: return s <= 130;
  case 252: return InRange(s, 140, 149);
  case 253: return s >= 160;
  case 254: return s >= 220;
  default: QJX_AssertFail(); return false;
  }
}

// 0 is any value; otherwise the two must be equal.
bool Eq(u32 rule, u32 value) { return rule == 0 || rule == value; }

} // namespace

void FollowVren_BuildSituation(FieldSystem *fs, FollowVrenSituation *s) {
  // Starts from zero, so a part that cannot be read, such as the lead or the companion, stays 0
  // and fails most conditions that ask for a definite value.
  std::memset(s, 0, sizeof(*s));
  Party *party = SaveArray_Party_Get(fs->saveData);
  Vren *lead = GetFirstAliveVrenInParty_CrashIfNone(party);
  FollowVrenInteractWork *work = Work(fs);
  MapObject *companion = FollowVren_GetMapObject(fs);
  if (lead) {
    const u32 item = GetVrenData(lead, VREN_HELD_ITEM, nullptr);
    s->holdsItem = item != 0;
    s->pocketClass = item ? PocketClass(GetItemAttr(item, ITEM_ATTR_FIELD_POCKET, HEAP_FIELD)) : 8;
    s->hpClass = HpClass(GetVrenData(lead, VREN_HP, nullptr), GetVrenData(lead, VREN_MAX_HP, nullptr));
    s->statusClass = StatusClass(GetVrenData(lead, VREN_STATUS, nullptr));
    // The level class never equals a condition value (see the rule test).
    s->levelClass = GetVrenData(lead, VREN_LEVEL, nullptr) + 2 >= 50 ? 4 : 6;
    s->typeClass1 = TypeClass(GetVrenData(lead, VREN_TYPE1, nullptr));
    s->typeClass2 = TypeClass(GetVrenData(lead, VREN_TYPE2, nullptr));
    s->friendship = (u8)GetVrenData(lead, VREN_FRIENDSHIP, nullptr);
    const u32 nature = GetVrenNature(lead);
    s->natureClass = nature < FOLLOW_VREN_NATURES ? (u8)sFollowVrenNatureClasses[nature] : 0;
    s->genderClass = GetVrenData(lead, VREN_GENDER, nullptr) == 0 ? 1 : 2;
    const u32 species = GetVrenData(lead, BOX_VREN_SPECIES, nullptr);
    s->speciesByte = SpeciesByte(species);
    // Mark i goes to bit i, so marks 0 and 2 together give 5.
    for (u32 i = 0; i < FOLLOW_VREN_MARKS; i++) s->marks |= (u8)(GetVrenData(lead, sFollowVrenMarkDataIds[i], nullptr) << i);
    s->athleticsClass = AthleticsClass(party, lead);
    if (work) {
      // The interaction reads these later: species and form for its cries, and the tile behavior
      // stored below for its icons.
      work->species = (u16)species;
      work->form = (u8)GetVrenData(lead, VREN_FORM, nullptr);
    }
  }
  if (fs->playerAvatar && fs->mapObjectManager) CountPeople(fs, s);
  s->hiddenItemsLeft = HiddenItemsLeft(fs);
  const u16 weather = LocalFieldData_GetWeatherType(Save_LocalFieldData_Get(fs->saveData));
  // Other weather types get 0, which only a rule without a weather condition accepts.
  s->weatherClass = weather == 0 ? 1 : weather == 1 ? 3 : 0;
  if (companion) {
    s->tileBehavior = GetMetatileBehavior(fs, MapObject_GetXCoord(companion), MapObject_GetZCoord(companion));
    s->facingClass = FacingClass(MapObject_GetFacingDirection(companion));
  }
  if (work) work->tileBehavior = s->tileBehavior;
  s->tileClass = MetatileBehavior_CanGenerateWalkingEncounters(s->tileBehavior) ? 1 : 2;
  const u32 time = Field_GetTimeOfDay(fs);
  // Stored one higher, as 1 to 5, because 0 in a rule means any time.
  if (time <= 4) s->timeClass = (u8)(time + 1);
  else QJX_AssertFail();
  if (fs->companionMood) s->mood = (s8)FieldSystem_UnkSub108_GetVrenMood(fs->companionMood);
  s->mapId = (u16)fs->location->mapId;
}

BOOL FollowVren_RuleMatches(FieldSystem *fs, const u8 *bytes, const FollowVrenSituation *s) {
  const Rule r = {bytes};
  // Drawn before any condition, so each rule tested uses one random number even if it then fails;
  // moving this line would change the results of later draws. A chance of 30 passes on 0 to 29, 0
  // never passes and 100 always does.
  if (LCRandom() % 100 >= bytes[17]) return FALSE;
  const u32 flag = r.Half(18);
  if (flag && !Save_VarsFlags_CheckFlagInArray(Save_VarsFlags_Get(fs->saveData), (u16)flag)) return FALSE;
  const u32 pocket = r.W1(16, 5);
  if (pocket == 9 ? s->holdsItem != 1 : !Eq(pocket, s->pocketClass)) return FALSE;
  if (!Eq(bytes[0], s->hpClass)) return FALSE;
  const u32 status = r.W1(13, 3);
  if (status == 7) {
    const u32 c = s->statusClass;
    if (!(c == 2 || c == 3 || c == 4 || c == 5 || c == 8)) return FALSE;
  } else if (!Eq(status, s->statusClass)) {
    return FALSE;
  }
  const u32 people = r.W2(16, 3);
  // 5 means five or more people; other nonzero values must match exactly. The hidden items below
  // work the same way, with 4 for four or more.
  if (people == 5 ? s->peopleNearby < 5 : !Eq(people, s->peopleNearby)) return FALSE;
  const u32 hidden = bytes[16] >> 5 & 7;
  if (hidden == 4 ? s->hiddenItemsLeft < 4 : !Eq(hidden, s->hiddenItemsLeft)) return FALSE;
  // The level and special-object conditions go by equality with the
  // situation's level class and object byte: no value the data can hold
  // ever matches them, so such a rule is never chosen.
  if (!Eq(bytes[16] >> 1 & 3, s->levelClass)) return FALSE;
  if (bytes[16] >> 3 & 3) return FALSE;
  const u32 type = r.W1(24, 5);
  // One matching type is enough.
  if (type && type != s->typeClass1 && type != s->typeClass2) return FALSE;
  if (!Eq(r.W2(0, 3), s->weatherClass)) return FALSE;
  if (!Eq(r.Half(14), s->tileBehavior)) return FALSE;
  if (!Eq(bytes[5], s->tileClass)) return FALSE;
  const u32 map = r.Half(12);
  // Stored as the map id plus 1, so that map 0 can be named while 0 still means any map.
  if (map && map - 1 != s->mapId) return FALSE;
  if (!Eq(r.W2(19, 3), s->timeClass)) return FALSE;
  const u32 mood = r.W1(0, 4);
  if (mood && !MoodMatches(mood, s->mood)) return FALSE;
  if (!Eq(r.W1(29, 3), s->athleticsClass)) return FALSE;
  const u32 friendship = r.W1(4, 4);
  if (friendship && !FriendshipMatches(friendship, s->friendship)) return FALSE;
  if (!Eq(r.W1(8, 3), s->natureClass)) return FALSE;
  if (bytes[6] && !SpeciesMatches(bytes[6], s->speciesByte)) return FALSE;
  // A mark row past the table names no mark.
  const u32 mark = bytes[7];
  // This condition works the other way round: the rule fails if the lead already has any mark in
  // the mask, so a mark is not offered again.
  if (mark && mark <= FOLLOW_VREN_MARKS && (sFollowVrenMarkMasks[mark - 1] & s->marks)) return FALSE;
  if (!Eq(r.W1(11, 2), s->genderClass)) return FALSE;
  if (!Eq(r.W2(13, 3), s->facingClass)) return FALSE;
  return TRUE;
}

u32 FollowVren_ChooseReaction(FieldSystem *fs) {
  FollowVrenInteractWork *work = Work(fs);
  if (!work) return 0;
  // Member 0 holds the general rules, so a section's own rules are in the member one above its
  // number: section 0 reads member 1. They fill the first slots and the general rules the slots
  // after them.
  ReadRules(work->rules[0], FOLLOW_VREN_MAP_RULES * FOLLOW_VREN_RULE_BYTES, MapHeader_GetMapSec(fs->location->mapId) + 1u);
  ReadRules(work->rules[FOLLOW_VREN_MAP_RULES], (FOLLOW_VREN_RULES - FOLLOW_VREN_MAP_RULES) * FOLLOW_VREN_RULE_BYTES, 0);
  FollowVrenSituation situation;
  FollowVren_BuildSituation(fs, &situation);
  auto tryRule = [&](u32 slot) -> u32 {
    const Rule r = {work->rules[slot]};
    // Empty slots are passed over before the match, so they use up no random number.
    const u32 reaction = r.Reaction();
    return reaction && FollowVren_RuleMatches(fs, work->rules[slot], &situation) ? reaction : 0;
  };
  const u32 general = FOLLOW_VREN_MAP_RULES, firstEnd = general + FOLLOW_VREN_FIRST_RULES;
  // The first match wins, so this order is the priority: the leading general rules, then the map
  // section's, then the remaining general ones. All rules are tested against one situation built
  // beforehand.
  for (u32 slot = general; slot < firstEnd; slot++)
    if (const u32 reaction = tryRule(slot)) return reaction;
  for (u32 slot = 0; slot < general; slot++)
    if (const u32 reaction = tryRule(slot)) return reaction;
  for (u32 slot = firstEnd; slot < FOLLOW_VREN_RULES; slot++)
    if (const u32 reaction = tryRule(slot)) return reaction;
  // With no match the result is 0, which the interaction task treats as no reaction and ends the
  // talk.
  QJX_AssertFail();
  return 0;
}

} // namespace QZ_NS
