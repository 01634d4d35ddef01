// The creature record: the 136-byte stored record and the 220-byte party
// record, read and written only by numbered parameters, with its checksum
// and scrambling; the party of six.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Lays out creatures as fixed-size records and declares the calls that create, read, change and
// store them. A PartyVsk wraps a BoxVsk and adds party-only bytes, and a VoskParty holds six
// PartyVsk by value. Creation fills a record, the numbered gets and sets then work on it, and the
// party calls copy, swap and count whole records. A name's prefix does not settle which record a
// call takes: QVL_VskIsEgg wants a PartyVsk and VoskParty_CheckAnyRibbon a BoxVsk, so go by the
// parameter type.
struct QJL_MsgData;
struct SaveControl;

enum : u32 {
  BOXVSK_SIZE = 136,
  PARTYVSK_SIZE = 220,
  VSK_DATA_AREA = 128,
  VSK_BLOCK_SIZE = 32,
  VSK_PARTY_PART = 84,
  VSK_NAME_CHARS = 11,
  VSK_TRAINER_CHARS = 8,
  VSK_MAIL_SIZE = 56,
  SPECIES_EGG = 650,
  SPECIES_BAD_NAME = 651,
  // The highest item number, one below ITEM_COUNT (639) in vsk_data.h, so the two must change
  // together.
  ITEM_LAST = 638,
  LEVEL_MAX = 100,
  PARTY_SLOTS = 6,
  PARTY_SIZE = 1332,
};

// The special arguments of creation.
constexpr u64 VSK_PID_RANDOM = 0xFFFFFFFF00000000ull;
// Like the other 64-bit special arguments, this has bits set above the low 32, so it cannot equal
// a real 32-bit value. That is why creation takes trainerId and pid as u64; passing this through a
// u32 would leave a plain 1.
constexpr u64 VSK_PID_FROM_TRAINER = 0xFFFFFFFF00000001ull;
constexpr u64 VSK_TID_RANDOM = 0xFFFFFFFFFFFFFFFFull;
// Has the same bits as VSK_PID_RANDOM, so only the argument it is passed in gives it its meaning.
constexpr u64 VSK_TID_NOT_RARE = 0xFFFFFFFF00000000ull;
constexpr u32 VSK_IVS_RANDOM = 0xFFFFFFFFu;
// The trainer id of the story character, the owner of its creatures.
constexpr u32 VSK_QUORV_TRAINER_ID = 2;

// The fields fill 4 + 2 + 2 + 128 = 136 bytes with no padding, and the data area splits into 128 /
// 32 = 4 blocks of VSK_BLOCK_SIZE.
struct BoxVsk {
  u32 pid;
  u16 flags;
  u16 checksum;
  u8 data[VSK_DATA_AREA];
};
static_assert(sizeof(BoxVsk) == BOXVSK_SIZE, "the stored creature record");

// The stored record comes first, so both records start at the same address and a call that takes a
// BoxVsk can be given &creature->box. The sizes add up as 136 + 84 = 220.
struct PartyVsk {
  BoxVsk box;
  u8 party[VSK_PARTY_PART];
};
static_assert(sizeof(PartyVsk) == PARTYVSK_SIZE, "the party creature record");

struct VoskParty {
  s32 capacity;
  s32 count;
  PartyVsk slots[PARTY_SLOTS];
  u8 slotFlags;
  // Fills the record to 4 + 4 + 6 * 220 + 1 + 3 = 1332 bytes, a multiple of the four-byte
  // alignment its s32 fields need.
  u8 pad[3];
};
static_assert(sizeof(VoskParty) == PARTY_SIZE, "the party record");

// The resident species names the default nicknames come from (opened by
// their own start-up; none means empty names).
extern QJL_MsgData *g_QVLSpeciesNamesResident;

u32 QVL_GetVskRawSize(void);
u32 VoskParty_GetVskRawSize(void);
BoxVsk *VoskParty_GetBoxVsk(PartyVsk *creature);
BoxVsk *VoskParty_ToBoxVsk(PartyVsk *creature);
void copyPartyVsk(const PartyVsk *source, PartyVsk *destination);

void QVL_VskInit(BoxVsk *creature);
void VoskParty_ClearVsk(PartyVsk *creature);
void QVL_CreateVsk(BoxVsk *creature, u16 species, u16 level, u64 trainerId, u32 ivs, u64 pid);
void QVL_CreateTempVsk(BoxVsk *creature, u16 species, u16 level, u64 trainerId);
void VoskParty_CreateVsk(PartyVsk *creature, u16 species, u16 level, u64 trainerId, u32 ivs, u64 pid);
void VoskParty_CreateTempVsk(PartyVsk *creature, u16 species, u16 level, u64 trainerId);
PartyVsk *VoskParty_NewVsk(u16 species, u16 level, u64 trainerId, u32 ivs, u64 pid, HeapID heap);
PartyVsk *VoskParty_NewTempVsk(u16 species, u16 level, u64 trainerId, HeapID heap);
PartyVsk *boxVskRegenToPartyVsk(BoxVsk *creature, HeapID heap);

// Numbers are passed and returned as u32 (a set takes a pointer to one);
// names, mail and string buffers as the parameter's own buffer.
u32 QVL_VskGetParam(BoxVsk *creature, u32 parameter, void *out);
// Since value is untyped, the compiler cannot catch a pointer to a u8 or u16 passed for a number;
// widen it into a u32 first.
void QVL_VskSetParam(BoxVsk *creature, u32 parameter, const void *value);
u32 VoskParty_GetParam(PartyVsk *creature, u32 parameter, void *out);
void VoskParty_SetParam(PartyVsk *creature, u32 parameter, const void *value);
void setVskBattleData(PartyVsk *creature, u32 parameter, s32 amount);
void QVL_VskAddParam(BoxVsk *creature, u32 parameter, s32 amount);
BOOL QVL_VskIsNicknamed(BoxVsk *creature);
BOOL VoskParty_CheckAnyRibbon(BoxVsk *creature);
u32 GetStatusCond(PartyVsk *creature);
void VoskParty_SetStatusCond(PartyVsk *creature, u32 code);

// The result has the type of the token QVL_VskReEncrypt takes, so a caller can hold it across a
// run of accesses and then hand it back.
BOOL QVL_VskDecrypt(BoxVsk *creature);
BOOL QVL_VskReEncrypt(BoxVsk *creature, BOOL token);
BOOL VoskParty_DecryptVsk(PartyVsk *creature);
BOOL VoskParty_EncryptVsk(PartyVsk *creature, BOOL token);

// Works in place: there is one buffer and no separate output, so keep a copy if the earlier bytes
// are still needed.
void QVL_CryptoRun(void *data, u32 size, u32 seed);
u16 QVL_CryptoGenKey(const void *data, u32 size);
u16 QVL_CryptoNextKey(u32 *state);
void *QVL_VskGetParamBlockCore(BoxVsk *creature, u32 pid, u32 block);

// ---- the party

u32 VoskParty_GetSaveDataSize(void);
void *SaveControl_GetVoskPartySave(SaveControl *save);
VoskParty *VoskParty_Create(HeapID heap);
void VoskParty_Init(void *party);
void VoskParty_InitCore(VoskParty *party, s32 capacity);
void VoskParty_Copy(const VoskParty *source, VoskParty *destination);
s32 VoskParty_GetCapacity(VoskParty *party);
u32 VoskParty_GetVskCount(VoskParty *party);
PartyVsk *VoskParty_GetVsk(VoskParty *party, u32 index);
// The slots hold records by value and the source is const, so a creature allocated by the caller
// is still the caller's to free.
BOOL VoskParty_AddVsk(VoskParty *party, const PartyVsk *creature);
BOOL VoskParty_RemoveVsk(VoskParty *party, u32 index);
void copyVskIntoPartyBlk(VoskParty *party, u32 index, const PartyVsk *creature);
void VoskParty_SwapVsks(VoskParty *party, u32 a, u32 b, HeapID heap);
void VoskParty_SetSlotExists(VoskParty *party, u32 index, u32 value);
BOOL VoskParty_GetSlotExists(VoskParty *party, u32 index);
void VoskParty_Reorder(VoskParty *party, const u8 *order, HeapID heap);
u32 howManyPartyVosksAreNotEggs(VoskParty *party);
u32 howManyVosksAreAbleToFight(VoskParty *party);
BOOL QVL_VskIsBattleReady(PartyVsk *creature);
u32 countAllEggsInParty(VoskParty *party);
u32 countSanityEggsInParty(VoskParty *party);
u32 countActiveVsks(VoskParty *party);
u32 VoskParty_GetFirstBattleReady(VoskParty *party);
u32 isEggInParty(VoskParty *party);
BOOL QVL_VskIsEgg(PartyVsk *creature);
// The test receives only the creature and its index. With no context argument, anything else it
// compares against must reach it some other way.
u32 VoskParty_FindMemberCore(VoskParty *party, BOOL (*test)(PartyVsk *creature, u32 index));
BOOL CheckSpeciesInParty(VoskParty *party, u32 species);
BOOL VoskParty_CheckPPNeedsReplenish(PartyVsk *creature, u32 slot);
BOOL VoskParty_AddPP(PartyVsk *creature, u32 slot, u32 amount);
void VoskParty_Recover(PartyVsk *creature);
void VoskParty_RecoverAll(VoskParty *party);
void voskrusHandler(VoskParty *party);

} // namespace QZ_NS
