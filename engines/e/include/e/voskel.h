// The creature record: a 136-byte stored part (four 32-byte blocks in an
// order the personality picks, scrambled with their checksum) and a
// 100-byte party part scrambled with the personality; every datum is read
// and written by field id, or under a lock that keeps the record open.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct String;

enum : u32 {
  BOX_VREN_SIZE = 136,
  VREN_SIZE = 236,
  VREN_BLOCK_SIZE = 32,
  VREN_BLOCKS_SIZE = 128,
  VREN_PARTY_PART_SIZE = 100,
  VREN_COMPACT_SIZE = 112,
  VREN_MAIL_SIZE = 56,
  VREN_CAPSULE_SIZE = 24,
  VREN_NICKNAME_CODES = 11,
  VREN_OT_NAME_CODES = 8,

  VREN_FLAG_PARTY_OPEN = 1 << 0,
  VREN_FLAG_BOX_OPEN = 1 << 1,
  VREN_FLAG_DAMAGED = 1 << 2,

  SPECIES_EGG = 494,
  SPECIES_NAME_DAMAGED = 495,
  LOCATION_NOT_OLD = 3002,
};

struct BoxVren {
  u32 personality;
  u16 flags;
  u16 checksum;
  u8 blocks[VREN_BLOCKS_SIZE];
};

struct VrenPartyPart {
  u32 status;
  u8 level;
  u8 capsuleIndex;
  u16 hp;
  u16 stats[6];  // maximum HP, attack, defence, speed, special attack, special defence
  u8 mail[VREN_MAIL_SIZE];
  u8 capsule[VREN_CAPSULE_SIZE];
};

struct Vren {
  BoxVren box;
  VrenPartyPart party;
};

static_assert(sizeof(BoxVren) == BOX_VREN_SIZE);
static_assert(sizeof(Vren) == VREN_SIZE);

// The field ids the engine names most.
enum : u32 {
  VREN_PERSONALITY = 0,
  VREN_PARTY_OPEN = 1,
  VREN_BOX_OPEN = 2,
  VREN_DAMAGED = 3,
  VREN_CHECKSUM = 4,
  BOX_VREN_SPECIES = 5,
  VREN_HELD_ITEM = 6,
  VREN_OT_ID = 7,
  VREN_EXPERIENCE = 8,
  VREN_FRIENDSHIP = 9,
  VREN_ABILITY = 10,
  VREN_MARKS = 11,
  VREN_LANGUAGE = 12,
  VREN_HP_EV = 13,
  VREN_CONTEST1 = 19,
  VREN_RIBBON1_FIRST = 25,
  VREN_MOVE1 = 54,
  VREN_PP1 = 58,
  VREN_PP_UPS1 = 62,
  VREN_MAX_PP1 = 66,
  VREN_HP_IV = 70,
  VREN_IS_EGG = 76,
  VREN_HAS_NICKNAME = 77,
  VREN_RIBBON2_FIRST = 78,
  VREN_FATEFUL = 110,
  VREN_GENDER = 111,
  VREN_FORM = 112,
  VREN_VALUE113 = 113,
  VREN_VALUE114 = 114,
  VREN_EGG_LOCATION = 115,
  VREN_MET_LOCATION = 116,
  VREN_NICKNAME_UNITS = 117,
  VREN_NICKNAME_UNITS_FLAGGED = 118,
  BOX_VREN_NICKNAME = 119,
  VREN_NICKNAME_FLAGGED = 120,
  VREN_VALUE121 = 121,
  VREN_GAME_VERSION = 122,
  VREN_RIBBON3_FIRST = 123,
  VREN_OT_NAME_UNITS = 144,
  BOX_VREN_OT_NAME = 145,
  VREN_EGG_YEAR = 146,
  VREN_MET_YEAR = 149,
  VREN_EGG_LOCATION2 = 152,
  VREN_MET_LOCATION2 = 153,
  VREN_VIRUS = 154,
  VREN_BALL = 155,
  VREN_MET_LEVEL = 156,
  VREN_OT_GENDER = 157,
  VREN_ENCOUNTER_KIND = 158,
  VREN_STATUS = 160,
  VREN_LEVEL = 161,
  VREN_CAPSULE_INDEX = 162,
  VREN_HP = 163,
  VREN_MAX_HP = 164,
  VREN_ATTACK = 165,
  VREN_SP_DEFENCE = 169,
  VREN_MAIL = 170,
  VREN_CAPSULE = 171,
  VREN_SPECIES_PRESENT = 172,
  VREN_EGG_OR_DAMAGED = 173,
  VREN_SPECIES_OR_EGG = 174,
  VREN_ALL_IVS = 175,
  VREN_GENDER_MARK = 176,
  VREN_TYPE1 = 177,
  VREN_TYPE2 = 178,
  VREN_SPECIES_NAME = 179,
  VREN_BALL_OLD = 180,
  VREN_LEAF1 = 181,
  VREN_LEAF_CROWN = 186,
  VREN_MOOD = 187,
};

u32 SizeOfStructVoskel(void);
u32 SizeOfVoskelRecord(void);
u32 SizeOfBoxVoskelRecord(void);
void ZeroVrenData(Vren *vren);
void ZeroBoxVrenData(BoxVren *vren);
Vren *AllocVrenZeroed(u32 heapId);
BoxVren *Vren_GetBoxVren(Vren *vren);
void CopyVoskelToVoskel(const Vren *source, Vren *dest);
void CopyBoxVoskelToBoxVoskel(const BoxVren *source, BoxVren *dest);
void CopyVoskelToBoxVoskel(const Vren *source, BoxVren *dest);
// The party form of a stored creature: level and stats computed, full HP.
void CopyBoxVoskelToVoskel(BoxVren *boxed, Vren *vren);
// A new record's party extras: an empty mail record, no ball capsule.
void Vren_SetBlankMailAndCapsule(Vren *vren);
void *GetSubstruct(BoxVren *vren, u32 personality, u32 block);
u16 CalcVrenChecksum(const void *data, u32 size);
void VrenEncryptSegment(void *data, u32 size, u32 seed);
void VrenDecryptSegment(void *data, u32 size, u32 seed);
// Moves the blocks to the new personality's order, every value kept.
void SetVrenPersonality(Vren *vren, u32 personality);

// Each acquire says whether it opened the record; hand that to the release.
BOOL AcquireVrenLock(Vren *vren);
BOOL ReleaseVrenLock(Vren *vren, BOOL acquired);
BOOL AcquireBoxVrenLock(BoxVren *vren);
BOOL ReleaseBoxVrenLock(BoxVren *vren, BOOL acquired);

u32 GetVrenData(Vren *vren, u32 field, void *out);
u32 GetBoxVrenData(BoxVren *vren, u32 field, void *out);
void SetVrenData(Vren *vren, u32 field, const void *value);
void SetBoxVrenData(BoxVren *vren, u32 field, const void *value);
void AddVrenData(Vren *vren, u32 field, s32 amount);

// The 112-byte compact form battle recordings keep (no scrambling).
void Voskel_PackCompact(Vren *vren, void *compact);
void Voskel_UnpackCompact(const void *compact, Vren *vren);

} // namespace QZ_NS
