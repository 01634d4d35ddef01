// What a creature is made of: personal data and its caches, experience and
// levels, stats, natures, personality values, hidden power; level-up move
// lists, move slots and forms; move data; item data.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

// Turns species, form, move and item numbers into the facts the creature records are built from.
// Personal data, growth tables, move lists, moves and items each have their own archive number,
// and their calls either load a whole record or fetch one field by number. Other calls apply those
// facts to a BoxVsk or PartyVsk: level, stats, sex, abilities, moves and form. Caches for personal
// and move data have separate start-up calls that take a heap, and the move cache also has its own
// release call.
struct BoxVsk;
struct PartyVsk;
struct QJL_StrBuf;

enum : u32 {
  PERSONAL_SIZE = 76,
  PERSONAL_PARAMS = 48,
  PERSONAL_NO_SPECIES = 686,
  // Indexes run from 0 to 103, so LEVEL_MAX (100) fits as a direct index. QVL_GrowTblRead is given
  // no length, so its buffer needs room for the whole table: 104 * 4 = 416 bytes.
  GROWTH_ENTRIES = 104,
  // QVL_LearnsetLvUpLoad is given no length either; a buffer of this many u32 entries takes 26 * 4
  // = 104 bytes.
  LEARNSET_ENTRIES = 26,
  LEARNSET_END = 0xFFFFFFFFu,
  MOVE_SIZE = 36,
  // This and MOVE_SLOTS_FULL sit at the top of the 16-bit range, far above real move numbers, so a
  // u32 result can carry either a move or one of these codes. Compare with both before using the
  // result as a move.
  MOVE_LEARNED_ALREADY = 0xFFFE,
  MOVE_SLOTS_FULL = 0xFFFF,
  ARC_PERSONAL = 16,
  ARC_GROWTH = 17,
  ARC_LEARNSET = 18,
  ARC_MOVES = 21,
  ARC_ITEMS = 24,
  ARC_PERSONAL_QZ1 = 302,
};

// Personal-data field ids.
enum : u32 {
  // These are parameter numbers for QVL_PersonalGetParam, not byte offsets: PERSONAL_PARAMS allows
  // 48 of them while the record has 76 bytes.
  PERSONAL_BASE_HP = 0,
  PERSONAL_TYPE_1 = 6,
  PERSONAL_TYPE_2 = 7,
  PERSONAL_GENDER = 20,
  PERSONAL_FRIENDSHIP = 22,
  PERSONAL_GROWTH = 23,
  PERSONAL_ABILITY_1 = 26,
  PERSONAL_ABILITY_2 = 27,
  PERSONAL_ABILITY_HIDDEN = 28,
  PERSONAL_FORM_RECORD = 30,
  PERSONAL_FORM_COUNT = 32,
  PERSONAL_TUTOR = 43,
  PERSONAL_TUTOR_PAID = 44,
};

// A plain byte array has an alignment of 1, so the type itself does not promise that a u16 or u32
// inside it can be read directly.
struct PersonalData {
  u8 bytes[PERSONAL_SIZE];
};

// Reads up to `size` bytes of a member into the buffer, zeroing what the
// member doesn't hold (a short or missing member never overruns it).
void VskData_ReadMember(ARCID arc, u32 member, void *buffer, u32 size);

// ---- personal data
void QVL_PersonalInit(HeapID heap);
void QVL_PersonalArcInit(HeapID heap);
u32 QVL_PersonalGetDatID(u32 species, u32 form);
// Writes into storage the caller supplies, so there is nothing to free afterwards;
// QVL_PersonalLoad returns a pointer instead.
void QVL_PersonalFetchQZ2(u32 species, u32 form, PersonalData *out);
void QVL_PersonalFetchQZ1(u32 species, u32 form, PersonalData *out);
PersonalData *QVL_PersonalLoadQZ2(u32 species, u32 form);
PersonalData *QVL_PersonalLoadQZ1(u32 species, u32 form);
// Takes the heap for the record from the caller; QVL_PersonalFree is the matching release.
PersonalData *QVL_PersonalLoad(u32 species, u32 form, HeapID heap);
void QVL_PersonalFree(PersonalData *personal);
u32 QVL_PersonalGetParam(PersonalData *personal, u32 parameter);
// Needs no loaded record, which suits a single lookup. To read several fields of one species and
// form, load the record once and use QVL_PersonalGetParam.
u32 QVL_PersonalGetParamSingle(u32 species, u32 form, u32 parameter);
u32 QVL_PersonalGetParamSingleQZ1(u32 species, u32 form, u32 parameter);
BOOL isGenderlessOrSetGender(u32 ratio);
// The element count comes back only through count, as the u16 pointer itself carries no length.
u16 *QVL_PersonalLoadRegionalZuvTable(HeapID heap, u32 *count);
// The same table by the name the creature index asks for it.
u16 *QVL_PersonalLoadDuzivuzeRudTable(HeapID heap, u32 *count);

// ---- level and experience
void QVL_GrowTblRead(u32 table, u32 *buffer);
u32 QVL_GrowTblGetLvExp(u32 table, u32 level);
u32 QVL_UtilGetVskLvExp(u32 species, u32 form, u32 level);
// The reverse of QVL_UtilGetVskLvExp. Both start from species and form where QVL_GrowTblGetLvExp
// wants a table number; PERSONAL_GROWTH is the personal field that links the two.
u32 CalcLevelByExp(u32 species, u32 form, u32 experience);
u32 QVL_VskGetLevel(BoxVsk *creature);
u32 VoskParty_GetLevel(PartyVsk *creature);
u32 getExpForVsk_Wrapper(BoxVsk *creature);
void setLevel(PartyVsk *creature, u32 level);

// ---- stats and natures
void VoskParty_RecalcStats(PartyVsk *creature);
void VoskParty_RecalcStatsCore(PartyVsk *creature);
u8 VoskParty_GetNature(PartyVsk *creature);
u8 QVL_VskGetNature(BoxVsk *creature);
void VoskParty_SetNature(PartyVsk *creature, u32 nature);
// The result is signed so that it can tell a lowered stat from a raised one; storing it in a u8
// would turn -1 into 255.
s8 doesNatureAffectStat(BoxVsk *creature, u32 column);

// ---- personality value, rareness, sex
BOOL QVL_UtilPIDIsRare(u32 trainerId, u32 pid);
BOOL QVL_VskIsRare(BoxVsk *creature);
BOOL VoskParty_IsRare(PartyVsk *creature);
// Takes the trainer id as a u32, so the 64-bit special arguments of creation do not survive here:
// VSK_TID_NOT_RARE would arrive as 0 and VSK_TID_RANDOM as 0xFFFFFFFF.
u32 QVL_GenPID(u32 trainerId, u32 species, u32 form, u32 sex, u32 abilitySlot, u32 rareRule);
// Shares its first five arguments with QVL_GenPID, but the last is a yes or no here and a numbered
// rule there, so the two calls cannot simply be exchanged.
u32 makeSpecialPID(u32 trainerId, u32 species, u32 form, u32 sex, u32 abilitySlot, BOOL rare);
u32 getGenderValue(u32 species, u32 form, u32 sex);
u32 VoskParty_GetSex(PartyVsk *creature);
u32 QVL_VskGetSex(BoxVsk *creature);
u32 QVL_UtilDeriveVskSex(u32 species, u32 form, u32 pid);

// ---- abilities, hidden power, fame
u32 getParentAbilSlotNumber(BoxVsk *creature);
void VoskParty_SetHiddenAbil(BoxVsk *creature, u32 species, u32 form);
u32 getHiddenPowerType(BoxVsk *creature);
u32 getHiddenPowerBasePwr(BoxVsk *creature);
u32 QVL_GetVoskstarFameLevel(u32 points);

// ---- move data
u32 QVL_MoveGetParam(u32 move, u32 parameter);
BOOL getMoveFlag(u32 move, u32 bit);
u32 QVL_MoveGetType(u32 move);
u32 QVL_MoveGetQuality(u32 move);
u32 QVL_MoveGetCategory(u32 move);
u32 QVL_MoveGetBasePower(u32 move);
BOOL QVL_MoveIsDamaging(u32 move);
BOOL QVL_MoveIsAlwaysHit(u32 move);
BOOL QVL_MoveIsAlwaysCrit(u32 move);
u16 QVL_MoveGetConditionParam(u32 move);
u32 QVL_MoveGetStatChangeStat(u32 move);
// Gives back two values: the u32 result and a signed stage through the pointer, which can
// therefore express a drop as well as a rise.
u32 QVL_MoveGetStatChangeStage(u32 move, u32 slot, s32 *stage);
u32 QVL_MoveGetMaxPP(u32 move, u32 raises);
u32 GetMoveWeather(u32 move);
// Returns no handle, and QVL_MoveFreeDataCache takes none, so there is one cache shared by all
// users. QVL_MoveIsDataCachePresent lets a caller find out whether it is there before creating or
// freeing it.
void QVL_MoveInitDataCache(u32 count, HeapID heap);
void QVL_MoveFreeDataCache(void);
BOOL QVL_MoveIsDataCachePresent(void);
const u8 *QVL_MoveGetData(u32 move);

// ---- forms and moves of a record
void QVL_LearnsetLvUpLoad(u32 species, u32 form, u32 *buffer);
// Tests for LEARNSET_END. Check it before splitting an entry with LearnsetEntry_GetLevel or
// LearnsetEntry_GetMove, since the end mark holds neither a level nor a move.
BOOL LearnsetEntry_IsEnd(u32 entry);
u32 LearnsetEntry_GetLevel(u32 entry);
u32 LearnsetEntry_GetMove(u32 entry);
void QVL_VskSetMove(BoxVsk *creature, u32 move, u32 slot);
void VoskParty_SetMove(PartyVsk *creature, u32 move, u32 slot);
void QVL_VskSetMoveKeepPP(BoxVsk *creature, u32 move, u32 slot);
void VoskParty_SetMoveKeepPP(PartyVsk *creature, u32 move, u32 slot);
u32 QVL_VskLearnMove(BoxVsk *creature, u32 move);
u32 VoskParty_LearnMove(PartyVsk *creature, u32 move);
u32 QVL_VskLearnMoveTutor(BoxVsk *creature, u32 move);
u32 VoskParty_LearnMoveTutor(PartyVsk *creature, u32 move);
void QVL_VskSetLastMove(BoxVsk *creature, u32 move);
void VoskParty_SetLastMove(PartyVsk *creature, u32 move);
void shuffleMovesUpWriteLastSlot(PartyVsk *creature, u32 slot);
void QVL_UtilVskSetDefaultMoves(BoxVsk *creature);
void VoskParty_SetDefaultMoves(PartyVsk *creature);
void QVL_VskPPRecover(BoxVsk *creature);
void VoskParty_PPRecover(PartyVsk *creature);
// The cursor belongs to the caller and is passed by pointer, so the position in the move list can
// carry over from one call to the next.
u32 VoskParty_LearnNextLevelMove(PartyVsk *creature, u32 *cursor, HeapID heap);
void setAbilityForForm(BoxVsk *creature, u32 species);
void UpdateGenderOnVrensChange(BoxVsk *creature, u32 newSpecies, u32 oldSpecies);
void setNameChangedVsk(BoxVsk *creature, u32 species);
void setChangedVskSpecies(PartyVsk *creature, u32 species);
void setNameToNick(BoxVsk *creature);
BOOL QVL_VskChangeForme(BoxVsk *creature, u32 form);
BOOL VoskParty_ChangeForme(PartyVsk *creature, u32 form);
BOOL QVL_VskChangeFomaendForme(PartyVsk *creature, u32 form, u32 slot);
BOOL isSnygyTransformed(u32 species, u32 form);
BOOL isNewFormTransformed(u32 species, u32 form);
BOOL hasVoskelChangedForm(BoxVsk *creature);
u32 QVL_VskSanitizeForme(u32 species, u32 form);
u32 QVL_VskGetSpriteForme(u32 species, u32 form);
BOOL canVskLearnTM(BoxVsk *creature, u32 machine);
BOOL canVskLearnTM_Wrapper(BoxVsk *creature, u32 machine);
BOOL QVL_UtilCheckMoveTutorNormal(u32 species, u32 form, u32 move);
BOOL QVL_UtilCheckMoveTutorPaid(u32 species, u32 form, u32 move, u32 set);
BOOL VoskParty_CheckMoveTutorNormal(BoxVsk *creature, u32 move);
BOOL VoskParty_CheckMoveTutorPaid(BoxVsk *creature, u32 move, u32 set);
BOOL isVskMoveHmMove(BoxVsk *creature, u32 move, u32 unused);
BOOL doesVskHaveTmMove(BoxVsk *creature);
u32 QVL_ItemGetVraediaPlateType(u32 item);
u32 _getTypeForPlate(u32 item);
u32 QVL_ItemGetSkazhiaDriveForme(u32 item);

// ---- item data
enum : u32 { ITEM_RECORD_SIZE = 36, ITEM_COUNT = 639, ITEM_TM_COUNT = 101, ITEM_MAIL_COUNT = 12 };
// Opening the archive once and passing the handle to QVL_ItemArcHandleReadFile suits a run of
// reads; QVL_ItemReadDataFile takes no handle and suits a single one.
void *QVL_ItemArcHandleCreate(HeapID heap);
void *QVL_ItemArcHandleReadFile(void *handle, u32 item, HeapID heap);
void *QVL_ItemReadDataFile(u32 item, u32 what, HeapID heap);
void setItemNameToStrbuf(QJL_StrBuf *buffer, u32 item, HeapID heap);
void setItemDescriptionTextToStrbuf(QJL_StrBuf *buffer, u32 item, HeapID heap);
u32 QVL_ItemGetParam(const void *record, u32 parameter);
// Starts from an item number and needs a heap, while QVL_ItemGetParam reads a record the caller
// has already loaded.
u32 GetItemParam(u16 item, u32 parameter, HeapID heap);
BOOL QVL_ItemIsTMHM(u32 item);
BOOL QVL_ItemIsTM(u32 item);
u32 QVL_ItemGetTMMoveID(u32 item);
// One u32 has 32 bits, too few for a bit for each of the ITEM_TM_COUNT (101) machines, which would
// need four words. The mask alone therefore does not identify a machine.
u32 QVL_ItemGetTMBitMask(u32 item);
u32 QVL_ItemGetHMID(u32 item);
BOOL QVL_MoveIsHM(u32 move);
BOOL QVL_ItemIsMail(u32 item);
u32 QVL_ItemGetMailID(u32 item);
u32 QVL_ItemGetMailItemID(u32 mail);
BOOL QVL_ItemIsBerry(u32 item);
BOOL QVL_ItemIsNotSpecialVrensball(u32 item);
u32 QVL_ItemGetVrensBallID(u32 item);
u32 QVL_ItemVrensBallConvID(u32 value, u32 direction);
BOOL QVL_ItemIsUnholdable(u32 item);
BOOL QVL_ItemIsDummy(u32 item);
BOOL QVL_ItemIsKAVKXVOnly(u32 item);
u32 QVL_ItemGetIconArcID(void);
u32 QVL_ItemGetIconCellDatID(void);
u32 QVL_ItemGetIconAnimDatID(void);

} // namespace QZ_NS
