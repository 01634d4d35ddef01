// The creature library: the 136-byte stored record and the 220-byte party
// record read and written only by numbered parameters, with their checksum
// and scrambling; the party; creation and identity, growth and stats,
// moves, met data, friendship and the virus.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/qvl_item.h"

namespace QZ_NS {

struct QJL_StrBuf;
struct PlayerInfo;
struct MailData;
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
  LEVEL_MAX = 100,
  PARTY_SLOTS = 6,
  PARTY_SIZE = 1332,
  MOVE_SLOTS = 4,
  MOVE_LEARN_FULL = 0xFFFF,
  MOVE_LEARN_KNOWN = 0xFFFE,
};

// The creation codes passed where a personality value or trainer id is
// expected.
constexpr u64 VSK_PID_RANDOM = 0xFFFFFFFF00000000ull;
constexpr u64 VSK_PID_FROM_TRAINER = 0xFFFFFFFF00000001ull;
constexpr u64 VSK_TID_RANDOM = 0xFFFFFFFFFFFFFFFFull;
constexpr u64 VSK_TID_NOT_RARE = 0xFFFFFFFF00000000ull;
constexpr u32 VSK_IVS_RANDOM = 0xFFFFFFFFu;

struct BoxVsk {
  u32 pid;
  u16 flags;
  u16 checksum;
  u8 data[VSK_DATA_AREA];
};
static_assert(sizeof(BoxVsk) == BOXVSK_SIZE, "the stored creature record");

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
  u8 pad[3];
};
static_assert(sizeof(VoskParty) == PARTY_SIZE, "the party block");

// ---------------------------------------------------------------- records
u32 QVL_GetVskRawSize(void);
u32 VoskParty_GetVskRawSize(void);
u32 QVL_VskGetParam(BoxVsk *record, u32 id, void *buffer);
void QVL_VskSetParam(BoxVsk *record, u32 id, u64 value);
u32 VoskParty_GetParam(PartyVsk *record, u32 id, void *buffer);
void VoskParty_SetParam(PartyVsk *record, u32 id, u64 value);
BOOL QVL_VskDecrypt(BoxVsk *record);
BOOL QVL_VskReEncrypt(BoxVsk *record, BOOL token);
BOOL VoskParty_DecryptVsk(PartyVsk *record);
BOOL VoskParty_EncryptVsk(PartyVsk *record, BOOL token);
void QVL_VskInit(BoxVsk *record);
void VoskParty_ClearVsk(PartyVsk *record);
void copyPartyVsk(const PartyVsk *src, PartyVsk *dst);
BoxVsk *VoskParty_GetBoxVsk(PartyVsk *record);
BoxVsk *VoskParty_ToBoxVsk(PartyVsk *record);
BOOL VoskParty_CheckAnyRibbon(PartyVsk *record);
void QVL_CryptoRun(void *data, u32 size, u32 seed);
u16 QVL_CryptoGenKey(const void *data, u32 size);
void *QVL_VskGetParamBlockCore(BoxVsk *record, u32 personality, u32 block);

// ---------------------------------------------------------------- party
u32 VoskParty_GetSaveDataSize(void);
VoskParty *VoskParty_Create(HeapID heap);
void VoskParty_Init(void *party);
void VoskParty_InitCore(VoskParty *party, s32 capacity);
BOOL VoskParty_AddVsk(VoskParty *party, const PartyVsk *record);
BOOL VoskParty_RemoveVsk(VoskParty *party, s32 slot);
s32 VoskParty_GetCapacity(const VoskParty *party);
s32 VoskParty_GetVskCount(const VoskParty *party);
PartyVsk *VoskParty_GetVsk(VoskParty *party, s32 slot);
BOOL VoskParty_SwapVsks(VoskParty *party, s32 a, s32 b, HeapID heap);
void VoskParty_SetSlotExists(VoskParty *party, s32 slot, BOOL on);
BOOL VoskParty_GetSlotExists(const VoskParty *party, s32 slot);
void copyVskIntoPartyBlk(VoskParty *party, s32 slot, const PartyVsk *record);
void VoskParty_Copy(const VoskParty *src, VoskParty *dst);
VoskParty *SaveControl_GetVoskPartySave(SaveControl *save);
typedef BOOL (*VoskPartyTest)(PartyVsk *record, s32 slot);
s32 VoskParty_FindMemberCore(VoskParty *party, VoskPartyTest test);
s32 howManyPartyVosksAreNotEggs(VoskParty *party);
s32 howManyVosksAreAbleToFight(VoskParty *party);
s32 countActiveVsks(VoskParty *party);
s32 countAllEggsInParty(VoskParty *party);
s32 countSanityEggsInParty(VoskParty *party);
BOOL CheckSpeciesInParty(VoskParty *party, u32 species);
s32 VoskParty_GetFirstBattleReady(VoskParty *party);
s32 isEggInParty(VoskParty *party);
BOOL VoskParty_IsBattleReadyAt(VoskParty *party, s32 slot);
BOOL QVL_VskIsBattleReady(PartyVsk *record, s32 slot);
BOOL QVL_VskIsEgg(PartyVsk *record, s32 slot);
BOOL VoskParty_CheckPPNeedsReplenish(PartyVsk *record, u32 slot);
BOOL VoskParty_AddPP(PartyVsk *record, u32 slot, u32 amount);
void VoskParty_Recover(PartyVsk *record);
void VoskParty_RecoverAll(VoskParty *party);

// ---------------------------------------------------------------- creation and identity
void QVL_CreateVsk(BoxVsk *record, u32 species, u32 level, u64 trainerId, u32 ivs, u64 personality);
void QVL_CreateTempVsk(BoxVsk *record, u32 species, u32 level, u64 trainerId);
void VoskParty_CreateVsk(PartyVsk *record, u32 species, u32 level, u64 trainerId, u32 ivs, u64 personality);
void VoskParty_CreateTempVsk(PartyVsk *record, u32 species, u32 level, u64 trainerId);
PartyVsk *VoskParty_NewVsk(u32 species, u32 level, u64 trainerId, u32 ivs, u64 personality, HeapID heap);
PartyVsk *VoskParty_NewTempVsk(u32 species, u32 level, u64 trainerId, HeapID heap);
PartyVsk *boxVskRegenToPartyVsk(BoxVsk *record, HeapID heap);
u32 QVL_GenPID(u32 trainerId, u32 species, u32 form, u32 sexWanted, u32 abilityBit, u32 rarity);
u32 makeSpecialPID(u32 trainerId, u32 species, u32 form, u32 sexWanted, u32 abilityBit, BOOL rare);
u32 getGenderValue(u32 species, u32 form, u32 sexWanted);
BOOL QVL_UtilPIDIsRare(u32 personality, u32 trainerId);
BOOL QVL_VskIsRare(BoxVsk *record);
BOOL VoskParty_IsRare(PartyVsk *record);
u32 QVL_UtilDeriveVskSex(u32 species, u32 form, u32 personality);
u32 QVL_VskGetSex(BoxVsk *record);
u32 VoskParty_GetSex(PartyVsk *record);
BOOL QVL_VskChangeForme(BoxVsk *record, u32 form);
BOOL VoskParty_ChangeForme(PartyVsk *record, u32 form);
void setAbilityForForm(BoxVsk *record, u32 species);
void UpdateGenderOnVrensChange(BoxVsk *record, u32 newSpecies, u32 oldSpecies);
void QVL_VskSetHiddenAbil(BoxVsk *record, u32 species, u32 form);
void VoskParty_SetHiddenAbil(PartyVsk *record, u32 species, u32 form);
void setChangedVskSpecies(PartyVsk *record, u32 species);
void setNameChangedVsk(BoxVsk *record, u32 species);
BOOL QVL_VskChangeFomaendForme(PartyVsk *record, u32 form, u32 replaceSlot);
u32 QVL_ItemGetVraediaPlateType(u32 item);
u32 QVL_ItemGetSkazhiaDriveForme(u32 item);
u32 QVL_VskSanitizeForme(u32 species, u32 form);
u32 QVL_VskGetSpriteForme(u32 species, u32 form);
void hatchEgg(PartyVsk *record, PlayerInfo *trainer, u32 place, HeapID heap);
void setNameToNick(BoxVsk *record);
void setNicknameToNick(PartyVsk *record);
BOOL QVL_VskIsNicknamed(BoxVsk *record);
BOOL QVL_UtilCheckForeignOT(BoxVsk *record, PlayerInfo *trainer);
BOOL IsTrainerOT(BoxVsk *record, PlayerInfo *trainer);

// ---------------------------------------------------------------- growth and stats
u32 CalcLevelByExp(u32 species, u32 form, u32 exp);
u32 QVL_VskGetLevel(BoxVsk *record);
u32 VoskParty_GetLevel(PartyVsk *record);
u32 QVL_UtilGetVskLvExp(u32 species, u32 form, u32 level);
u32 getExpForVsk(BoxVsk *record);
void setLevel(PartyVsk *record, u32 level);
void VoskParty_RecalcStats(PartyVsk *record);
void VoskParty_RecalcStatsCore(PartyVsk *record);
u32 QVL_VskGetNature(BoxVsk *record);
u32 VoskParty_GetNature(PartyVsk *record);
void VoskParty_SetNature(PartyVsk *record, u32 nature);
u16 adjustStatForNature(u32 nature, u16 value, u32 stat);
s8 statAffectedByNature(u32 nature, u32 stat);
s8 isStatAdjustedForNature(u32 nature, u32 column);
s8 isStatAdjustedByVoskNature(BoxVsk *record, u32 column);
u32 GetStatusCond(PartyVsk *record);
void VoskParty_SetStatusCond(PartyVsk *record, u32 status);
u32 getHiddenPowerType(PartyVsk *record);
u32 getHiddenPowerBasePwr(PartyVsk *record);

// ---------------------------------------------------------------- moves
void QVL_VskSetMove(BoxVsk *record, u32 move, u32 slot);
void VoskParty_SetMove(PartyVsk *record, u32 move, u32 slot);
void QVL_VskSetMoveKeepPP(BoxVsk *record, u32 move, u32 slot);
void VoskParty_SetMoveKeepPP(PartyVsk *record, u32 move, u32 slot);
u32 QVL_VskLearnMove(BoxVsk *record, u32 move);
u32 VoskParty_LearnMove(PartyVsk *record, u32 move);
u32 QVL_VskLearnMoveTutor(BoxVsk *record, u32 move);
u32 VoskParty_LearnMoveTutor(PartyVsk *record, u32 move);
void QVL_VskSetLastMove(BoxVsk *record, u32 move);
void VoskParty_SetLastMove(PartyVsk *record, u32 move);
void shuffleMovesUpWriteLastSlot(PartyVsk *record, u32 slot);
void QVL_UtilVskSetDefaultMoves(BoxVsk *record);
void VoskParty_SetDefaultMoves(PartyVsk *record);
u32 VoskParty_LearnNextLevelMove(PartyVsk *record, u32 *cursor, HeapID heap);
void QVL_VskPPRecover(BoxVsk *record);
void VoskParty_PPRecover(PartyVsk *record);
BOOL canVskLearnTM(PartyVsk *record, u32 machine);
BOOL isTMValidForVsk(u32 species, u32 form, u32 machine);
BOOL QVL_UtilCheckMoveTutorNormal(u32 species, u32 form, u32 tutor);
BOOL VoskParty_CheckMoveTutorNormal(PartyVsk *record, u32 tutor);
BOOL doesVskHaveTmMove(BoxVsk *record);

// ---------------------------------------------------------------- met data
void QVL_VskSetMetParamsEx(BoxVsk *record, u32 place, u32 year, u32 month, u32 day, u32 which);
void QVL_VskClearMetParams(BoxVsk *record, u32 which);
void QVL_VskSetMetParams(BoxVsk *record, u32 place, u32 which);
void QVL_VskSetOT(BoxVsk *record, PlayerInfo *trainer, HeapID heap);
void QVL_VskSyncMetLevel(BoxVsk *record);
void QVL_VskSyncOriginGame(BoxVsk *record);
void QVL_UtilSyncHatchAndMetParams(BoxVsk *record, u32 which);
void setMetCurrentDateTime(BoxVsk *record);
void setFatefulEncounterVskData(BoxVsk *record, u32 place, u32 year, u32 month, u32 day);
void QVL_UtilSetupMetData(BoxVsk *record, u32 kind, PlayerInfo *trainer, u32 place, HeapID heap);
void VoskParty_SetupMetData(PartyVsk *record, u32 kind, PlayerInfo *trainer, u32 place, HeapID heap);
u32 MetLocation_GetNameFile(u32 place);
u32 MetLocation_GetNameIndex(u32 place);
BOOL special_transfers(BoxVsk *record, u32 kind);
BOOL VoskParty_IsSpecialTransfer(PartyVsk *record, u32 kind);
void QVL_VskSetSpecialTransferUsed(BoxVsk *record, u32 kind);
void VoskParty_SetSpecialTransferUsed(PartyVsk *record, u32 kind);

// ---------------------------------------------------------------- friendship
void happinessIncrement(PartyVsk *record, const s8 *amounts, u32 zone, HeapID heap);
void FriendshipManagerCalc(PartyVsk *record, u32 event, u32 zone, HeapID heap);
void FriendshipManagerCalcItem(PartyVsk *record, u32 item, u32 zone, HeapID heap);
void FriendshipManagerCalcParty(VoskParty *party, u32 zone, HeapID heap);
void happinessAdd(PartyVsk *record, u32 zone, HeapID heap);

// ---------------------------------------------------------------- virus
void voskrusHandler(VoskParty *party);
void voskrusSpread(VoskParty *party);
void voskrusDecay(VoskParty *party, s32 days);
u32 voskrusBitmaskForPartyVSK(VoskParty *party);
BOOL doesVoskrusHaveDuration(BoxVsk *record);
BOOL voskrusDuration(PartyVsk *record);
BOOL doesVoskHaveVoskrus(BoxVsk *record);
BOOL voskHasVskr(PartyVsk *record);

// ---------------------------------------------------------------- neighbours
// Mail that the library reads;
// its least body is in port/pending_services.cpp until its unit lands.
MailData *CreateMailData(HeapID heap);

} // namespace QZ_NS
