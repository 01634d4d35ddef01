// The trainer info, the trainer data block and the trainer card's game
// info: plain fields with small clamps.
#include "m1/player_info.h"

#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/game_data.h"
#include "m1/halox_save.h"
#include "m1/msgdata.h"
#include "m1/play_time.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"
#include "m1/vm.h"

namespace QZ_NS {

// Keeps the player's identity record, the save block that wraps it and the trainer card's record,
// all as plain structures edited in place. The block accessors fetch their block from SaveControl
// on each call and return pointers into it, so a write through such a pointer changes the save
// data directly. The running PlayerState refers to its own copy of the identity, which moves to
// and from the block only through the store and load calls. A fresh block needs its Init function
// first, because some of its starting values are not zero. Setters that take an index drop one
// that is out of range, and getters then fall back to a fixed answer.
enum : u32 {
  BLOCK_TRAINER_GAME_INFO = 52,
  LANGUAGE_DEFAULT = 2,
  EXTRA_MARKER = 0xC21E,
  EXTRA_AREAS = 9,
  SURVEY_COUNT_MAX = 65535,
  SURVEY_NONE = 255,
  ARC_SCRIPT_MESSAGES = 3,
  MSG_TRAINER_CARD = 47,
  MSG_GREETING = 337,
  MSG_THANKS = 345,
  TRANSFER_SCORE_BITS = 0x0FFFFFFF,
};

QZ_MACHDATA char player_info_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "player_info_sFileName", player_info_sFileName, "u8")

// The trainer data block, laid out.
struct TrainerData {
  // Held as raw bytes and cast to Config where it is used, as playTime is to PlayTime, so both
  // sizes are fixed by this layout and not by those types.
  u8 config[4];
  PlayerInfo info;
  u8 playTime[8];
  u8 introSave;
  u8 unused45[3];
  u16 markers[EXTRA_AREAS];
  // Nine u16 markers take 18 bytes; these two bring that to 20, so the u32 counters start on a
  // four-byte boundary.
  u8 unused66[2];
  u32 counters[EXTRA_AREAS];
};
// Init clears and the save system stores TRAINER_DATA_SIZE bytes, so a field added or resized here
// must leave the total unchanged.
static_assert(sizeof(TrainerData) == TRAINER_DATA_SIZE, "the trainer data block");

// ---------------------------------------------------------------- trainer info

u32 PlayerInfo_GetSize(void) { return sizeof(PlayerInfo); }

// Leaves the name, ids and gender at zero; language and version are set after the memset because
// it would wipe them.
void PlayerInfo_Init(PlayerInfo *info) {
  std::memset(info, 0, sizeof *info);
  info->language = LANGUAGE_DEFAULT;
  info->version = (u8)getGameVersion();
}

// The caller owns the returned record and has to give it back to the heap.
PlayerInfo *PlayerInfo_Create(HeapID heap) {
  auto *info = (PlayerInfo *)QJL_HeapAllocate(heap, sizeof(PlayerInfo), FALSE, player_info_sFileName, __LINE__);
  PlayerInfo_Init(info);
  return info;
}

void PlayerInfo_Copy(const PlayerInfo *src, PlayerInfo *dst) { std::memmove(dst, src, sizeof *dst); }
void PlayerInfo_SetVersion(PlayerInfo *info, u32 id) { info->version = (u8)id; }

// Looks at the whole field and not just its first character: one nonzero character anywhere makes
// the name count as present.
BOOL PlayerInfo_IsNameEmpty(const PlayerInfo *info) {
  for (u16 c : info->name)
    if (c != 0) return FALSE;
  return TRUE;
}

// The count is in characters of two bytes each, and no terminator is added. The destination must
// have room for all of them; overlapping ranges are allowed by memmove.
void copyName(const u16 *src, u16 *dst, u32 count) { std::memmove(dst, src, count * 2); }
void copyTrainerName(const PlayerInfo *info, u16 *dst) { copyName(info->name, dst, PLAYER_NAME_CHARS); }
// The copy runs from the string buffer into the record, the opposite way to textCopy.
void copyTrainerNameFromStrbuf(PlayerInfo *info, const QJL_StrBuf *strbuf) {
  QJL_StrBufStoreString(strbuf, info->name, PLAYER_NAME_CHARS);
}
// Gives the record's own array and not a copy, so writing through it renames the player.
u16 *GetPlayerName(PlayerInfo *info) { return info->name; }
void textCopy(const PlayerInfo *info, QJL_StrBuf *strbuf) {
  QJL_StrBufLoadFixedString(strbuf, info->name, PLAYER_NAME_CHARS);
}

// The new buffer belongs to the caller, who must free it; later changes to the record do not reach
// it.
QJL_StrBuf *copyTrainerNameToNewStrbuf(const PlayerInfo *info, HeapID heap) {
  QJL_StrBuf *buf = QJL_StrBufCreate(PLAYER_NAME_CHARS, heap);
  textCopy(info, buf);
  return buf;
}

void setIDAsUInt(PlayerInfo *info, u32 id) { info->id = id; }
u32 getIDAsUInt(const PlayerInfo *info) { return info->id; }
u32 getTrainerID(const PlayerInfo *info) { return info->id; }
u32 PlayerInfo_GetProfileId(const PlayerInfo *info) { return info->profileId; }
// Zero stands for "not yet assigned", so the first nonzero id sticks: with 0 stored, 7 is taken,
// and a later 9 is ignored.
void PlayerInfo_InitProfileId(PlayerInfo *info, u32 id) {
  if (info->profileId == 0) info->profileId = id;
}
void setTrainerGender(PlayerInfo *info, u32 gender) { info->gender = (u8)gender; }
u32 getTrainerGender(const PlayerInfo *info) { return info->gender; }
u32 PlayerInfo_GetUnionView(const PlayerInfo *info) { return info->unionView; }
void PlayerInfo_SetUnionView(PlayerInfo *info, u32 view) { info->unionView = (u8)view; }
u32 PlayerInfo_GetVersion(const PlayerInfo *info) { return info->version; }
// What the callers know as the region is the language byte here; PlayerInfo_Init sets it to 2. It
// is separate from the country and province pair below.
u32 TrainerInfo_GetRegion(const PlayerInfo *info) { return info->language; }
void PlayerInfo_SetRegion(PlayerInfo *info, u32 region) { info->language = (u8)region; }
u32 CindrelspireVisitor_GetCountry(const PlayerInfo *info) { return info->country; }
u32 CindrelspireVisitor_GetProvince(const PlayerInfo *info) { return info->province; }
void PlayerInfo_SetCountryAndProvince(PlayerInfo *info, u32 country, u32 province) {
  info->country = (u8)country;
  info->province = (u8)province;
}

// ---------------------------------------------------------------- trainer data block

static TrainerData *Data(SaveControl *save) {
  return (TrainerData *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_TRAINER_DATA);
}

u32 getSizeofTrainerData(void) { return TRAINER_DATA_SIZE; }

// The memset covers the markers and counters, so no area starts out marked. The nested Init calls
// must come after it, since they write values it would erase.
void TrainerDataSave_Init(void *block) {
  std::memset(block, 0, TRAINER_DATA_SIZE);
  auto *d = (TrainerData *)block;
  Config_Init((Config *)d->config);
  PlayerInfo_Init(&d->info);
  PlayTime_Init((PlayTime *)d->playTime);
  d->introSave = 0;
}

void *getTrainerDataBlkAddress(SaveControl *save) { return Data(save); }
PlayerInfo *SaveControl_GetPlayerInfo(SaveControl *save) { return &Data(save)->info; }
PlayTime *SaveControl_GetPlayTime(SaveControl *save) { return (PlayTime *)Data(save)->playTime; }
// Only the exact value 1 counts as an intro save; any other byte reads as no.
BOOL TrainerDataSave_IsIntroSave(SaveControl *save) { return Data(save)->introSave == 1; }
void TrainerDataSave_SetIntroSave(SaveControl *save) { Data(save)->introSave = 1; }
void TrainerDataSave_ClearIntroSave(SaveControl *save) { Data(save)->introSave = 0; }

// Areas past the nine have no marker: tests say no, writes change nothing,
// and their counter is the first's.
BOOL TrainerDataSave_IsMarkerSet(SaveControl *save, u32 extra) {
  // The range test comes first so that the array is not read past its end. A marker counts only
  // when it equals EXTRA_MARKER exactly, so a zeroed or otherwise filled entry reads as unset.
  return extra < EXTRA_AREAS && Data(save)->markers[extra] == EXTRA_MARKER;
}
void TrainerDataSave_SetMarker(SaveControl *save, u32 extra) {
  if (extra < EXTRA_AREAS) Data(save)->markers[extra] = EXTRA_MARKER;
}
void TrainerDataSave_ClearMarker(SaveControl *save, u32 extra) {
  if (extra < EXTRA_AREAS) Data(save)->markers[extra] = 0;
}
// The caller reads and changes the count through this pointer, which leads straight into the save
// block.
u32 *TrainerDataSave_GetExtraSaveCount(SaveControl *save, u32 extra) {
  return &Data(save)->counters[extra < EXTRA_AREAS ? extra : 0];
}

// Copies from the running state to the save block; TrainerDataSave_LoadPlayerInfo goes the other
// way. The state's record must be separate storage, since memcpy does not allow the two to overlap
// partly.
void TrainerDataSave_StorePlayerInfo(SaveControl *save, PlayerState *state) {
  std::memcpy(&Data(save)->info, state->info, sizeof(PlayerInfo));
}
void TrainerDataSave_LoadPlayerInfo(SaveControl *save, PlayerState *state) {
  std::memcpy(state->info, &Data(save)->info, sizeof(PlayerInfo));
}

// ---------------------------------------------------------------- trainer card game info

u32 TrainerGameInfo_GetSize(void) { return TRAINER_GAME_INFO_SIZE; }

// Takes the destination first, while the string buffer call underneath takes the source first.
static void StoreText(u16 *dst, const QJL_StrBuf *src) { QJL_StrBufStoreString(src, dst, TRAINER_CARD_TEXT_CHARS); }

void TrainerGameInfo_Init(void *block) {
  auto *info = (TrainerGameInfo *)block;
  std::memset(info, 0, TRAINER_GAME_INFO_SIZE);
  TrainerGameInfo_ClearKeyboardTypes(info);
  // A message archive without the file keeps the texts empty (and never
  // reaches the archive's assertion).
  QJL_MsgData *m = MSG_TRAINER_CARD < QJL_ArcSysGetDataMax(ARC_SCRIPT_MESSAGES)
                       ? QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_SCRIPT_MESSAGES, MSG_TRAINER_CARD, 0)
                       : nullptr;
  if (m) {
    // One scratch buffer, four times the length of a card text, serves both messages in turn; each
    // is stored in its field before the next load replaces it.
    QJL_StrBuf *buf = QJL_StrBufCreate(TRAINER_CARD_TEXT_CHARS * 4, 0);
    QJL_MsgDataLoadStrbuf(m, MSG_GREETING, buf);
    StoreText(info->greeting, buf);
    QJL_MsgDataLoadStrbuf(m, MSG_THANKS, buf);
    StoreText(info->thanks, buf);
    QJL_StrBufFree(buf);
    // The buffer and the message data are released inside this branch, because neither exists when
    // the archive lacks the file.
    QJL_MsgDataFree(m);
  }
  info->surveyRank = 0;
  info->keyNotice = 0;
  // Zero would read as question number 0, so the memset is not enough to mark these slots as
  // unanswered.
  for (u8 &q : info->surveyQuestions) q = SURVEY_NONE;
}

TrainerGameInfo *getTrainerGameInfoAddress(SaveControl *save) {
  return (TrainerGameInfo *)SaveControl_GetBlockPtr(save, BLOCK_TRAINER_GAME_INFO);
}
TrainerGameInfo *getTrainerCardData_wrapper(SaveControl *save) { return getTrainerGameInfoAddress(save); }

u32 getCash(const TrainerGameInfo *info) { return info->money; }

// The sum is formed in 64 bits so it cannot wrap before it is compared. With money 10 short of
// MONEY_MAX, adding 25 stores MONEY_MAX. The return value is the new total, not the amount that
// was really added.
u32 addCashToTotal(TrainerGameInfo *info, u32 amount) {
  if (amount > MONEY_MAX) info->money = MONEY_MAX;
  else info->money = (u64)info->money + amount > MONEY_MAX ? (u32)MONEY_MAX : info->money + amount;
  return info->money;
}

// The comparison comes before the subtraction because the values are unsigned: taking 500 from 300
// gives 0 and not a huge number. The caller is not told of a shortfall, so it must compare with
// getCash first if that matters.
u32 subCashFromTotal(TrainerGameInfo *info, u32 amount) {
  info->money = info->money < amount ? 0 : info->money - amount;
  return info->money;
}

// Shifting a 32-bit value by 32 or more is undefined in C++, so the range test must stay ahead of
// the shift.
BOOL isBadgeObtained(const TrainerGameInfo *info, u32 badge) { return badge < 32 && ((info->badges >> badge) & 1); }
void addBadge(TrainerGameInfo *info, u32 badge) {
  if (badge < 32) info->badges |= 1u << badge;
}
u32 getBadgeCount(const TrainerGameInfo *info) { return (u32)__builtin_popcount(info->badges); }

// Packs three values into one byte: form in bits 0 to 5, flag in bit 6, sex in bit 7. Form 5 with
// flag 1 and sex 1 gives 0x05 | 0x40 | 0x80 = 0xC5. Only sex 1 sets the top bit, so a sex of 2 is
// read back as 0, and a form above 63 loses its upper bits.
void SetFaveVoskelData(TrainerGameInfo *info, u32 species, u32 form, u32 flag, u32 sex) {
  info->faveSpecies = (u16)species;
  info->faveBits = (u8)((form & 0x3F) | (flag & 1) << 6 | (sex == 1 ? 0x80 : 0));
}

// Undoes the packing of SetFaveVoskelData; all four output pointers are written without a test, so
// none may be null.
void GetFaveVoskelData(const TrainerGameInfo *info, u32 *species, u32 *form, u32 *flag, u32 *sex) {
  *species = info->faveSpecies;
  *form = info->faveBits & 0x3F;
  *flag = (info->faveBits >> 6) & 1;
  *sex = info->faveBits >> 7;
}

void TrainerGameInfo_ClearKeyboardTypes(TrainerGameInfo *info) { std::memset(info->keyboards, 0, KEYBOARD_KINDS); }
void TrainerGameInfo_SetKeyboardType(TrainerGameInfo *info, u32 kind, u32 type) {
  if (kind < KEYBOARD_KINDS) info->keyboards[kind] = (u8)type;
}
// Type 0 is also what ClearKeyboardTypes leaves, so a kind out of range looks the same as one that
// was never set.
u32 TrainerGameInfo_GetKeyboardType(const TrainerGameInfo *info, u32 kind) {
  return kind < KEYBOARD_KINDS ? info->keyboards[kind] : 0;
}

// The transfer word is shared: the score fills the low 28 bits and the result the top 4. Score
// 1000 with result 2 is stored as 0x200003E8.
u32 TrainerGameInfo_GetQuorrinHighScore(const TrainerGameInfo *info) { return info->transfer & TRANSFER_SCORE_BITS; }
// Keeps the result bits and replaces the rest. A score too large for 28 bits is cut and not
// clamped: 0x10000001 is stored as 1.
void TrainerGameInfo_SetQuorrinHighScore(TrainerGameInfo *info, u32 score) {
  info->transfer = (info->transfer & ~(u32)TRANSFER_SCORE_BITS) | (score & TRANSFER_SCORE_BITS);
}
u32 TrainerGameInfo_GetQuorrinResult(const TrainerGameInfo *info) { return info->transfer >> 28; }
// Only the low four bits of the result are kept, so 16 becomes 0; the score beside it is
// preserved.
void TrainerGameInfo_SetQuorrinResult(TrainerGameInfo *info, u32 result) {
  info->transfer = (info->transfer & TRANSFER_SCORE_BITS) | (result & 0xF) << 28;
}

// Stops at TRAINER_COUNT_MAX, so a full counter stays there and does not wrap to zero. Returns the
// value after the step, which is unchanged once the limit is reached.
static u32 Increment(u32 *count) {
  if (*count < TRAINER_COUNT_MAX) ++*count;
  return *count;
}
u32 TrainerCard_GetThankedCount(const TrainerGameInfo *info) { return info->thanked; }
u32 TrainerGameInfo_IncThankedCount(TrainerGameInfo *info) { return Increment(&info->thanked); }
u32 TrainerCard_GetPasserbyCount(const TrainerGameInfo *info) { return info->passersBy; }
u32 TrainerGameInfo_IncPasserbyCount(TrainerGameInfo *info) { return Increment(&info->passersBy); }

void TrainerGameInfo_GetGreeting(const TrainerGameInfo *info, QJL_StrBuf *strbuf) {
  QJL_StrBufLoadFixedString(strbuf, info->greeting, TRAINER_CARD_TEXT_CHARS);
}
void TrainerGameInfo_SetGreeting(TrainerGameInfo *info, const QJL_StrBuf *strbuf) { StoreText(info->greeting, strbuf); }
void TrainerGameInfo_GetThanks(const TrainerGameInfo *info, QJL_StrBuf *strbuf) {
  QJL_StrBufLoadFixedString(strbuf, info->thanks, TRAINER_CARD_TEXT_CHARS);
}
void TrainerGameInfo_SetThanks(TrainerGameInfo *info, const QJL_StrBuf *strbuf) { StoreText(info->thanks, strbuf); }

u32 TrainerGameInfo_GetSurveyRank(const TrainerGameInfo *info) { return info->surveyRank; }
void TrainerGameInfo_SetSurveyRank(TrainerGameInfo *info, u32 rank) { info->surveyRank = (u8)rank; }
u32 TrainerGameInfo_GetSurveyQuestion(const TrainerGameInfo *info, u32 i) {
  return i < OWN_SURVEY_QUESTIONS ? info->surveyQuestions[i] : (u32)SURVEY_NONE;
}
void TrainerGameInfo_SetSurveyQuestion(TrainerGameInfo *info, u32 i, u32 question) {
  if (i < OWN_SURVEY_QUESTIONS) info->surveyQuestions[i] = (u8)question;
}
u32 TrainerGameInfo_GetSurveyCount(const TrainerGameInfo *info, u32 i) {
  return i < OWN_SURVEY_QUESTIONS ? info->surveyCounts[i] : 0;
}
// Clamped before the cast to u16; without that, 65536 would be stored as 0.
void TrainerGameInfo_SetSurveyCount(TrainerGameInfo *info, u32 i, u32 count) {
  if (i < OWN_SURVEY_QUESTIONS) info->surveyCounts[i] = (u16)(count > SURVEY_COUNT_MAX ? SURVEY_COUNT_MAX : count);
}
// The sum is taken in 64 bits because a u32 sum could wrap to a small number. A stored 65000 plus
// 1000 makes 66000, which is held at 65535.
void TrainerGameInfo_AddSurveyCount(TrainerGameInfo *info, u32 i, u32 count) {
  if (i < OWN_SURVEY_QUESTIONS) TrainerGameInfo_SetSurveyCount(info, i, (u32)std::min<u64>((u64)info->surveyCounts[i] + count, SURVEY_COUNT_MAX));
}

// Four items of two bits each fill the flag byte. Item 2 with bits 3 sets 3 << 4 = 0x30. The bits
// are only ORed in, so clearing one takes TrainerGameInfo_SetStartMenuFlags with the whole byte.
void TrainerGameInfo_AddStartMenuItemFlags(TrainerGameInfo *info, u32 item, u32 bits) {
  if (item < 4) info->startMenuFlags |= (u8)((bits & 3) << (2 * item));
}
u32 TrainerGameInfo_GetStartMenuItemFlags(const TrainerGameInfo *info, u32 item) {
  return item < 4 ? (info->startMenuFlags >> (2 * item)) & 3 : 0;
}
u32 TrainerGameInfo_GetStartMenuFlags(const TrainerGameInfo *info) { return info->startMenuFlags; }
void TrainerGameInfo_SetStartMenuFlags(TrainerGameInfo *info, u32 flags) { info->startMenuFlags = (u8)flags; }
u32 TrainerGameInfo_GetKeyNotice(const TrainerGameInfo *info) { return info->keyNotice; }
void TrainerGameInfo_SetKeyNotice(TrainerGameInfo *info, u32 notice) { info->keyNotice = (u8)notice; }

// Copies one whole gymParties row whatever the party's real size, so the caller's array must be
// that long, with its unused places filled.
void SetGymDefeatPartyData(TrainerGameInfo *info, u32 gym, const u16 *species6) {
  if (gym < GYMS) std::memcpy(info->gymParties[gym], species6, sizeof info->gymParties[gym]);
}
// For a gym out of range the output is zeroed, so the caller does not go on to use an
// uninitialised array.
void GetGymDefeatPartyData(const TrainerGameInfo *info, u32 gym, u16 *out6) {
  if (gym < GYMS) std::memcpy(out6, info->gymParties[gym], sizeof info->gymParties[gym]);
  else std::memset(out6, 0, sizeof info->gymParties[0]);
}

// Moved by memcpy, so the field need not be aligned for a u64; the setter writes it the same way.
u64 getSecondsFromTrainerCardData(const TrainerGameInfo *info) {
  u64 s;
  std::memcpy(&s, info->seconds, 8);
  return s;
}
void setSecondsCurrentTimeInTrainerCard(TrainerGameInfo *info, u64 seconds) { std::memcpy(info->seconds, &seconds, 8); }

// Takes the key table itself and not the card record; it must have ONE_SHOT_KEYS entries, as that
// is the only bound checked.
void setToTrainerCardDRTable(u32 *table, u32 i, u32 key) {
  if (i < ONE_SHOT_KEYS) table[i] = key;
}
u32 getOneShotDRKeyFromSave(const TrainerGameInfo *info, u32 i) { return i < ONE_SHOT_KEYS ? info->oneShotKeys[i] : 0; }

u32 TrainerCard_GetHallOfFameMinutes(const TrainerGameInfo *info) { return info->hallOfFameMinutes; }
// Cut to 16 bits and not clamped, so the caller must keep the value at 65535 or below; 65536 would
// be stored as 0.
void TrainerCard_SetHallOfFameMinutes(TrainerGameInfo *info, u32 minutes) { info->hallOfFameMinutes = (u16)minutes; }
// Stops at zero: subtracting 30 from 20 leaves 0.
void TrainerGameInfo_SubHallOfFameMinutes(TrainerGameInfo *info, u32 minutes) {
  info->hallOfFameMinutes = (u16)(info->hallOfFameMinutes < minutes ? 0 : info->hallOfFameMinutes - minutes);
}
u32 TrainerCard_GetBattleRecorderColor(const TrainerGameInfo *info) { return info->recorderColor; }
void TrainerCard_SetBattleRecorderColor(TrainerGameInfo *info, u32 color) { info->recorderColor = color & 0xFF; }

} // namespace QZ_NS
