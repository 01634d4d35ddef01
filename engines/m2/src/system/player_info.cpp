// Trainer records and the trainer data block (main block 27).
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/edition.h"
#include "m2/player_info.h"

namespace QZ_NS {

// Fills and reads trainer records, maps union views to trainer types and classes, and manages the
// trainer data block of a save. The functions that take a SaveControl reach the block through
// Block and work on it in place, while TrainerDataSave_StorePlayerInfo and
// TrainerDataSave_LoadPlayerInfo copy a whole record in or out. TrainerDataSave_Init prepares the
// block and relies on PlayerInfo_Init and PlayTime_Init for the parts inside it.
QZ_MACHDATA static UnionViewEntry sUnionViews[UNION_VIEWS];
QZ_ASSET(QZ_GAME_CODE, "player_info_sUnionViews", sUnionViews, "u16,u8*2")

// ---------------------------------------------------------------- records

u32 PlayerInfo_GetSize(void) { return sizeof(PlayerInfo); }

PlayerInfo *PlayerInfo_Create(HeapID heap) {
  PlayerInfo *info = (PlayerInfo *)QJL_HeapAlloc(heap, sizeof(PlayerInfo), FALSE);
  // Clears the whole record, so what the allocation held does not matter. The caller owns the
  // result.
  PlayerInfo_Init(info);
  return info;
}

void PlayerInfo_Init(PlayerInfo *info) {
  std::memset(info, 0, sizeof *info);
  // Region and version have defaults of their own, so they must be set after the clearing.
  info->region = PLAYER_REGION_DEFAULT;
  info->version = (u8)kEditionId;
}

void PlayerInfo_Copy(const PlayerInfo *from, PlayerInfo *to) { std::memcpy(to, from, sizeof *to); }
void PlayerInfo_SetVersion(PlayerInfo *info, u8 version) { info->version = version; }
u8 PlayerInfo_GetVersion(const PlayerInfo *info) { return info->version; }

// Empty means that every element is zero. The terminator gets no special treatment, so a non-zero
// one makes the name count as filled.
BOOL PlayerInfo_IsNameEmpty(const PlayerInfo *info) {
  for (u16 c : info->name)
    if (c) return FALSE;
  return TRUE;
}

u16 *GetPlayerName(PlayerInfo *info) { return info->name; }

// The count is the room in the target, terminator included: with 8, a source of ten characters is
// cut to seven plus the terminator.
void copyName(const u16 *chars, u16 *to, u32 count) {
  // With no room, count - 1 below would wrap and the write would land far outside the target.
  if (count == 0) return;
  const u16 end = QJL_StrBufGetTerminator();
  for (u32 i = 0; i < count; i++) {
    to[i] = chars[i];
    if (chars[i] == end) break;
  }
  // Runs even when the loop stopped early. Elements between the copied terminator and this last
  // one keep their old contents.
  to[count - 1] = end;
}

void copyTrainerName(PlayerInfo *info, const u16 *chars) { copyName(chars, info->name, PLAYER_NAME_CHARS); }

void copyTrainerNameFromStrbuf(PlayerInfo *info, const QJL_StrBuf *text) {
  QJL_StrBufStoreString(text, info->name, PLAYER_NAME_CHARS);
}

// The caller owns the new text and has to free it.
QJL_StrBuf *copyTrainerNameToNewStrbuf(const PlayerInfo *info, HeapID heap) {
  QJL_StrBuf *text = QJL_StrBufCreate(PLAYER_NAME_CHARS, heap);
  QJL_StrBufLoadString(text, info->name);
  return text;
}

// A terminated array into a text, as much as it holds.
void textCopy(const u16 *chars, QJL_StrBuf *text) { QJL_StrBufLoadString(text, chars); }

void setIDAsUInt(PlayerInfo *info, u32 id) { info->id = id; }
u32 getIDAsUInt(const PlayerInfo *info) { return info->id; }
u32 getTrainerID(const PlayerInfo *info) { return info->id; }
u32 PlayerInfo_GetProfileId(const PlayerInfo *info) { return info->profileId; }

// The first id a login gives stays.
void PlayerInfo_InitProfileId(PlayerInfo *info, u32 id) {
  // Zero stands for no id yet, so a call with id 0 leaves the field open for a later one.
  if (info->profileId == 0) info->profileId = id;
}

void setTrainerGender(PlayerInfo *info, u8 sex) { info->sex = sex; }
u8 getTrainerGender(const PlayerInfo *info) { return info->sex; }
void PlayerInfo_SetUnionView(PlayerInfo *info, u8 view) { info->unionView = view; }
u8 PlayerInfo_GetUnionView(const PlayerInfo *info) { return info->unionView; }
void PlayerInfo_SetRegion(PlayerInfo *info, u8 region) { info->region = region; }
u8 TrainerInfo_GetRegion(const PlayerInfo *info) { return info->region; }

void PlayerInfo_SetCountryAndProvince(PlayerInfo *info, u8 country, u8 province) {
  info->country = country;
  info->province = province;
}

u8 RuderEdazuVisitor_GetCountry(const PlayerInfo *info) { return info->country; }
u8 RuderEdazuVisitor_GetProvince(const PlayerInfo *info) { return info->province; }

// ---------------------------------------------------------------- union views

u16 UnionView_GetTrainerType(u32 view) { return view < UNION_VIEWS ? sUnionViews[view].trainerType : 11; }
u8 UnionView_GetTrainerClass(u32 view) { return view < UNION_VIEWS ? sUnionViews[view].trainerClass : 2; }
// Views past the table give a fixed fallback, 2 here and for the class, 11 for the type, instead
// of reading beyond the array.
u8 UnionView_GetClassNameId(u32 view) { return view < UNION_VIEWS ? sUnionViews[view].classNameId : 2; }

// The lowest matching view wins. An unknown type also gives 0, so the caller cannot tell it from a
// match at view 0.
u32 UnionView_FindTrainerType(u16 type) {
  for (u32 v = 0; v < UNION_VIEWS; v++)
    if (sUnionViews[v].trainerType == type) return v;
  return 0;
}

u32 UnionView_FindTrainerClass(u8 trainerClass) {
  for (u32 v = 0; v < UNION_VIEWS; v++)
    if (sUnionViews[v].trainerClass == trainerClass) return v;
  return 0;
}

// ---------------------------------------------------------------- trainer data block

static TrainerDataBlock *Block(SaveControl *save) { return (TrainerDataBlock *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_TRAINER); }

u32 getSizeofTrainerData(void) { return sizeof(TrainerDataBlock); }

void TrainerDataSave_Init(void *block) {
  TrainerDataBlock *b = (TrainerDataBlock *)block;
  // Must come before the calls below: they write defaults that it would erase, and PlayTime_Init
  // leaves the top bits of the stamp as it finds them.
  std::memset(b, 0, sizeof *b);
  Config_Init(b->options);
  PlayerInfo_Init(&b->player);
  PlayTime_Init(b->playTime);
  b->introSave = 0;
}

void *getTrainerDataBlkAddress(SaveControl *save) { return Block(save); }
// Points into the save block itself, so writes through it change the save data directly.
PlayerInfo *SaveControl_GetPlayerInfo(SaveControl *save) { return &Block(save)->player; }
void *SaveControl_GetPlayTime(SaveControl *save) { return Block(save)->playTime; }

BOOL TrainerDataSave_IsIntroSave(SaveControl *save) { return Block(save)->introSave; }
void TrainerDataSave_SetIntroSave(SaveControl *save) { Block(save)->introSave = 1; }
void TrainerDataSave_ClearIntroSave(SaveControl *save) { Block(save)->introSave = 0; }

// Ids past the table name no image: never marked, and a count nobody keeps.
BOOL TrainerDataSave_IsMarkerSet(SaveControl *save, u32 id) {
  return id < SAVE_EXTRA_IMAGES && Block(save)->markers[id] == TRAINER_DATA_MARKER;
}
void TrainerDataSave_SetMarker(SaveControl *save, u32 id) {
  if (id < SAVE_EXTRA_IMAGES) Block(save)->markers[id] = TRAINER_DATA_MARKER;
}
void TrainerDataSave_ClearMarker(SaveControl *save, u32 id) {
  if (id < SAVE_EXTRA_IMAGES) Block(save)->markers[id] = 0;
}
u32 *TrainerDataSave_GetExtraSaveCount(SaveControl *save, u32 id) {
  QZ_MACHBSS static u32 sNoCount;
  // Ids out of range share one counter, so the pointer can be used without a check. What one
  // caller writes there, the next such caller reads.
  return id < SAVE_EXTRA_IMAGES ? &Block(save)->saveCounts[id] : &sNoCount;
}

// Replaces the stored record whole, profile id included, so the first-id rule of
// PlayerInfo_InitProfileId does not hold here.
void TrainerDataSave_StorePlayerInfo(SaveControl *save, const PlayerInfo *info) { PlayerInfo_Copy(info, &Block(save)->player); }
void TrainerDataSave_LoadPlayerInfo(SaveControl *save, PlayerInfo *info) { PlayerInfo_Copy(&Block(save)->player, info); }

} // namespace QZ_NS
