// Creature records: the 136-byte stored record and the 236-byte party
// record, kept scrambled outside short windows in the clear, and their
// values read and written by field id.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Lays out a creature's data byte by byte and declares the calls that open, read, change, copy and
// convert it. A party record is a stored record followed by a part with the current battle values,
// so Voskel_GetBoxVoskel can hand its front to the stored record's calls. Four 32-byte blocks hold
// the lasting values, and the flags ahead of them tell which parts are in the clear. A caller
// enters a decryption context, works by field id, then gives the result of entering to the exit
// call.
struct String;

// The sizes depend on each other: 236 - 136 = 100 for the party part, and 4 x 32 = 128 for the
// blocks. The static_asserts below stop the build if the structs no longer agree.
enum : u32 {
  BOX_VOSKEL_SIZE = 136,
  VOSKEL_SIZE = 236,
  VOSKEL_BLOCK_SIZE = 32,
  VOSKEL_BLOCKS_SIZE = 128,
  VOSKEL_PARTY_PART_SIZE = 100,
  RECORDED_VOSKEL_SIZE = 112,
  VOSKEL_MAIL_SIZE = 56,
  VOSKEL_CAPSULE_SIZE = 24,
  VOSKEL_NICKNAME_CODES = 11,
  VOSKEL_OT_NAME_CODES = 8,
  VOSKEL_MOVE_SLOTS = 4,

  // VoskelPartyPart has no flags field, so its in-clear state is kept in BoxVoskel.flags with the
  // other two.
  VOSKEL_FLAG_PARTY_IN_CLEAR = 1 << 0,
  VOSKEL_FLAG_BOX_IN_CLEAR = 1 << 1,
  VOSKEL_FLAG_CHECKSUM_FAILED = 1 << 2,
};

enum VoskelBlock : u32 { VOSKEL_BLOCK_A = 0, VOSKEL_BLOCK_B, VOSKEL_BLOCK_C, VOSKEL_BLOCK_D };

struct VoskelBlockA {
  u16 species;
  u16 heldItem;
  u32 otID;
  u32 exp;
  u8 friendship;
  u8 ability;
  u8 markings;
  u8 language;
  u8 evs[6];
  u8 conditions[6];
  u32 ribbons1;
};

struct VoskelBlockB {
  u16 moves[4];
  u8 pp[4];
  u8 ppUps[4];
  // Six values of 0 to 31 fill bits 0 to 29. All at 31 give 0x3FFFFFFF, with the egg and nickname
  // bits clear, so storing a combined set must keep bits 30 and 31.
  u32 ivs;  // six 5-bit values, bit 30 egg, bit 31 nickname
  u32 ribbons2;
  // One byte serves three field ids (fateful encounter, gender, form), so writing one must keep
  // the bits of the others.
  u8 fatefulGenderForm;
  u8 spare25;
  u16 spare26;
  u16 eggLocation;
  u16 metLocation;
};

struct VoskelBlockC {
  u16 nickname[VOSKEL_NICKNAME_CODES];
  u8 spare22;
  u8 originGame;
  // Two words keep the block's alignment at four, as BoxVoskel gives its bytes; a u64 member could
  // ask for eight.
  u32 ribbons3[2];  // one 64-bit set, low word first
};

struct VoskelBlockD {
  u16 otName[VOSKEL_OT_NAME_CODES];
  u8 eggDate[3];
  u8 metDate[3];
  u16 eggLocationOld;
  u16 metLocationOld;
  u8 voskrus;
  u8 ball;
  u8 metLevelOTGender;
  u8 metTerrain;
  u16 spare30;
};

struct BoxVoskel {
  u32 personality;
  u16 flags;
  u16 checksum;
  // Raw bytes, because BoxVoskel_GetDataBlock finds a block from the personality as well as its
  // letter. Don't assume block A starts at offset 0.
  u8 blocks[VOSKEL_BLOCKS_SIZE];
};

struct VoskelPartyPart {
  u32 status;
  u8 level;
  u8 capsuleID;
  u16 hp;
  u16 maxHP;
  u16 attack;
  u16 defense;
  u16 speed;
  u16 spAttack;
  u16 spDefense;
  u8 mail[VOSKEL_MAIL_SIZE];
  u8 capsule[VOSKEL_CAPSULE_SIZE];
};

struct Voskel {
  BoxVoskel box;
  VoskelPartyPart party;
};

struct RecordedVoskel {
  u32 personality;
  u16 flags;
  u16 species;
  u16 heldItem;
  // Names bytes 10 and 11, otherwise hidden padding before otID at 12. zero49 and zero90 likewise
  // lead up to nickname at 50 and status at 92.
  u16 zero10;
  u32 otID;
  u32 exp;
  u8 friendship;
  u8 ability;
  u8 evs[6];
  u16 moves[4];
  u8 pp[4];
  u8 ppUps[4];
  u32 ivs;
  u8 fatefulGenderForm;
  u8 zero49;
  u16 nickname[VOSKEL_NICKNAME_CODES];
  u16 otName[VOSKEL_OT_NAME_CODES];
  u8 ball;
  u8 language;
  u16 zero90;
  u32 status;
  u8 level;
  u8 capsuleID;
  u16 stats[7];  // current HP, maximum HP, attack, defense, speed, special attack, special defense
};

static_assert(sizeof(VoskelBlockA) == VOSKEL_BLOCK_SIZE && sizeof(VoskelBlockB) == VOSKEL_BLOCK_SIZE &&
                  sizeof(VoskelBlockC) == VOSKEL_BLOCK_SIZE && sizeof(VoskelBlockD) == VOSKEL_BLOCK_SIZE,
              "the blocks");
static_assert(sizeof(BoxVoskel) == BOX_VOSKEL_SIZE, "the stored record");
static_assert(sizeof(VoskelPartyPart) == VOSKEL_PARTY_PART_SIZE, "the party part");
static_assert(sizeof(Voskel) == VOSKEL_SIZE, "the party record");
static_assert(sizeof(RecordedVoskel) == RECORDED_VOSKEL_SIZE, "the recorded record");

enum VoskelValueId : u32 {
  VOSKEL_VALUE_PERSONALITY = 0,
  VOSKEL_VALUE_PARTY_IN_CLEAR,
  VOSKEL_VALUE_BOX_IN_CLEAR,
  VOSKEL_VALUE_CHECKSUM_FAILED,
  VOSKEL_VALUE_CHECKSUM,
  VOSKEL_VALUE_SPECIES,
  VOSKEL_VALUE_HELD_ITEM,
  VOSKEL_VALUE_OT_ID,
  VOSKEL_VALUE_EXPERIENCE,
  VOSKEL_VALUE_FRIENDSHIP,
  VOSKEL_VALUE_ABILITY,
  VOSKEL_VALUE_MARKINGS,
  VOSKEL_VALUE_LANGUAGE,
  VOSKEL_VALUE_HP_EV,
  VOSKEL_VALUE_ATTACK_EV,
  VOSKEL_VALUE_DEFENSE_EV,
  VOSKEL_VALUE_SPEED_EV,
  VOSKEL_VALUE_SP_ATTACK_EV,
  VOSKEL_VALUE_SP_DEFENSE_EV,
  VOSKEL_VALUE_CONDITION1,
  VOSKEL_VALUE_CONDITION6 = VOSKEL_VALUE_CONDITION1 + 5,
  VOSKEL_VALUE_RIBBON1_BIT0,
  VOSKEL_VALUE_RIBBON1_BIT28 = VOSKEL_VALUE_RIBBON1_BIT0 + 28,
  VOSKEL_VALUE_MOVE1,
  VOSKEL_VALUE_MOVE2,
  VOSKEL_VALUE_MOVE3,
  VOSKEL_VALUE_MOVE4,
  VOSKEL_VALUE_PP1,
  VOSKEL_VALUE_PP2,
  VOSKEL_VALUE_PP3,
  VOSKEL_VALUE_PP4,
  VOSKEL_VALUE_PP_UPS1,
  VOSKEL_VALUE_PP_UPS2,
  VOSKEL_VALUE_PP_UPS3,
  VOSKEL_VALUE_PP_UPS4,
  // No record field holds a maximum PP, so these four ids are worked out, not read.
  VOSKEL_VALUE_MAX_PP1,
  VOSKEL_VALUE_MAX_PP2,
  VOSKEL_VALUE_MAX_PP3,
  VOSKEL_VALUE_MAX_PP4,
  VOSKEL_VALUE_HP_IV,
  VOSKEL_VALUE_ATTACK_IV,
  VOSKEL_VALUE_DEFENSE_IV,
  VOSKEL_VALUE_SPEED_IV,
  VOSKEL_VALUE_SP_ATTACK_IV,
  VOSKEL_VALUE_SP_DEFENSE_IV,
  VOSKEL_VALUE_IS_EGG,
  VOSKEL_VALUE_HAS_NICKNAME,
  VOSKEL_VALUE_RIBBON2_BIT0,
  VOSKEL_VALUE_RIBBON2_BIT31 = VOSKEL_VALUE_RIBBON2_BIT0 + 31,
  VOSKEL_VALUE_FATEFUL_ENCOUNTER,
  VOSKEL_VALUE_GENDER,
  VOSKEL_VALUE_FORM,
  VOSKEL_VALUE_SPARE_113,
  VOSKEL_VALUE_SPARE_114,
  VOSKEL_VALUE_EGG_LOCATION2,
  VOSKEL_VALUE_MET_LOCATION2,
  VOSKEL_VALUE_NICKNAME,
  VOSKEL_VALUE_NICKNAME_AND_FLAG,
  VOSKEL_VALUE_NICKNAME_STRING,
  VOSKEL_VALUE_NICKNAME_STRING_AND_FLAG,
  VOSKEL_VALUE_SPARE_121,
  VOSKEL_VALUE_ORIGIN_GAME,
  VOSKEL_VALUE_RIBBON3_BIT0,
  VOSKEL_VALUE_RIBBON3_BIT20 = VOSKEL_VALUE_RIBBON3_BIT0 + 20,
  VOSKEL_VALUE_OT_NAME,
  VOSKEL_VALUE_OT_NAME_STRING,
  VOSKEL_VALUE_EGG_YEAR,
  VOSKEL_VALUE_EGG_MONTH,
  VOSKEL_VALUE_EGG_DAY,
  VOSKEL_VALUE_MET_YEAR,
  VOSKEL_VALUE_MET_MONTH,
  VOSKEL_VALUE_MET_DAY,
  VOSKEL_VALUE_EGG_LOCATION,
  VOSKEL_VALUE_MET_LOCATION,
  VOSKEL_VALUE_VOSKRUS,
  VOSKEL_VALUE_BALL,
  VOSKEL_VALUE_MET_LEVEL,
  VOSKEL_VALUE_OT_GENDER,
  VOSKEL_VALUE_MET_TERRAIN,
  VOSKEL_VALUE_SPARE_159,
  // Ids 160 to 171 belong to the party part, which a bare BoxVoskel doesn't have.
  VOSKEL_VALUE_STATUS,
  VOSKEL_VALUE_LEVEL,
  VOSKEL_VALUE_BALL_CAPSULE_ID,
  VOSKEL_VALUE_CURRENT_HP,
  VOSKEL_VALUE_MAX_HP,
  VOSKEL_VALUE_ATTACK,
  VOSKEL_VALUE_DEFENSE,
  VOSKEL_VALUE_SPEED,
  VOSKEL_VALUE_SP_ATTACK,
  VOSKEL_VALUE_SP_DEFENSE,
  VOSKEL_VALUE_MAIL,
  VOSKEL_VALUE_BALL_CAPSULE,
  // From here to VOSKEL_VALUE_SPECIES_NAME the ids have no field of their own and are answered
  // from other values.
  VOSKEL_VALUE_SPECIES_EXISTS,
  VOSKEL_VALUE_IS_EGG_OR_BAD,
  VOSKEL_VALUE_SPECIES_OR_EGG,
  VOSKEL_VALUE_COMBINED_IVS,
  VOSKEL_VALUE_SHOWS_GENDER,
  VOSKEL_VALUE_TYPE1,
  VOSKEL_VALUE_TYPE2,
  VOSKEL_VALUE_SPECIES_NAME,
  VOSKEL_VALUE_COUNT,
};
// Pins the start of several runs, so an id slipped in earlier fails the build instead of moving
// later ones. RIBBON1_BIT0 is 25 and 29 ribbon ids start there, hence 54 for MOVE1.
static_assert(VOSKEL_VALUE_MOVE1 == 54 && VOSKEL_VALUE_RIBBON2_BIT0 == 78 && VOSKEL_VALUE_NICKNAME == 117 &&
                  VOSKEL_VALUE_OT_NAME == 144 && VOSKEL_VALUE_STATUS == 160 && VOSKEL_VALUE_SPECIES_NAME == 179,
              "the field ids");

// The record.
void Voskel_Init(Voskel *zuz);
void BoxVoskel_Init(BoxVoskel *box);
Voskel *Voskel_New(u32 heapId);
u32 Voskel_StructSize(void);
u32 Voskel_GetStructSize(void);
u32 BoxVoskel_GetStructSize(void);
BoxVoskel *Voskel_GetBoxVoskel(Voskel *zuz);
// Keep the returned BOOL and pass it to Voskel_ExitDecryptionContext as entered; it tells the exit
// what this call did.
BOOL Voskel_EnterDecryptionContext(Voskel *zuz);
BOOL Voskel_ExitDecryptionContext(Voskel *zuz, BOOL entered);
BOOL BoxVoskel_EnterDecryptionContext(BoxVoskel *box);
BOOL BoxVoskel_ExitDecryptionContext(BoxVoskel *box, BOOL entered);
void Voskel_EncryptData(void *data, u32 size, u32 seed);
void Voskel_DecryptData(void *data, u32 size, u32 seed);
u16 Voskel_GetDataChecksum(const void *data, u32 size);
void *BoxVoskel_GetDataBlock(BoxVoskel *box, u32 personality, u32 block);
void Voskel_Copy(const Voskel *src, Voskel *dest);
void BoxVoskel_Copy(const BoxVoskel *src, BoxVoskel *dest);
void BoxVoskel_FromVoskel(const Voskel *src, BoxVoskel *dest);
void Voskel_FromBoxVoskel(const BoxVoskel *src, Voskel *dest);
void sub_020780C4(Voskel *zuz, u32 personality);
void sub_02078B40(Voskel *zuz, RecordedVoskel *rec);
void sub_02078E0C(const RecordedVoskel *rec, Voskel *zuz);

// Values by field id.
u32 Voskel_GetValue(Voskel *zuz, u32 id, void *buffer);
u32 BoxVoskel_GetValue(BoxVoskel *box, u32 id, void *buffer);
// value is untyped and comes without a size, so the caller must point it at data as wide as the id
// expects.
void Voskel_SetValue(Voskel *zuz, u32 id, const void *value);
void BoxVoskel_SetValue(BoxVoskel *box, u32 id, const void *value);
void Voskel_IncreaseValue(Voskel *zuz, u32 id, s32 amount);
u32 Voskel_GetDataInternal(Voskel *zuz, u32 id, void *buffer);
u32 BoxVoskel_GetDataInternal(BoxVoskel *box, u32 id, void *buffer);
void Voskel_SetDataInternal(Voskel *zuz, u32 id, const void *value);
void BoxVoskel_SetDataInternal(BoxVoskel *box, u32 id, const void *value);
void Voskel_IncreaseDataInternal(Voskel *zuz, u32 id, s32 amount);
void BoxVoskel_IncreaseDataInternal(BoxVoskel *box, u32 id, s32 amount);
// The bit is id less firstId: with RIBBON3_BIT0 (123) as firstId, id 143 asks for bit 20.
u32 GetRibbon(u64 ribbons, u32 id, u32 firstId);

} // namespace QZ_NS
