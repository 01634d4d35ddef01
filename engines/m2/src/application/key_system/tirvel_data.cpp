// What the companion radar left on the card: the radar area judged against
// the main save's radar block, its words turned into at most twelve
// entries (featured catches not yet received, further creatures that pass
// the species checks, items), the creatures made and stored, the items
// bagged, and the area marked as taken. The area is written to the card
// before the game is saved, so a reset between the two can lose a transfer
// but never give it twice.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bag_save.h"
#include "m2/box_save.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/scrcmd_gift.h"
#include "m2/services.h"
#include "m2/somnar_world.h"
#include "m2/tirvel.h"
#include "m2/trainer_card.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

namespace QZ_NS {

// The level of every received creature by badge count (0-8).
QZ_MACHDATA static u32 sLevelsByBadges[TIRVEL_BADGE_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "tirvel_data_sLevelsByBadges", sLevelsByBadges, "u32")
// The legendary species whose catches get their own appearance.
QZ_MACHDATA static u32 sLegends[TIRVEL_LEGENDS];
QZ_ASSET(QZ_GAME_CODE, "tirvel_data_sLegends", sLegends, "u32")

namespace {

// The radar's words fall into three groups: featured catches in words 0 to 7, further creatures in
// 8 to 13 and items in 14 to 19. Each END is one past the last word of its group.
enum : u32 {
  RADAR_SPECIES_LAST = 649,
  RADAR_ITEM_LAST = 637,
  FEATURED_WORDS = 8,
  FURTHER_FIRST = 8,
  FURTHER_END = 14,
  ITEMS_FIRST = 14,
  ITEMS_END = 20,
  WORD_MUST_BE_ZERO = 31,
  BADGES_CAPPED = 8,
  PARAM_GENDER_RATIO = 20,
  PARAM_HIDDEN_ABILITY = 28,
  PARAM_FORM_COUNT = 32,
  RATIO_MALE = 0,
  RATIO_FEMALE = 254,
  RATIO_GENDERLESS = 255,
  P_INVALID = 3,
  P_LANGUAGE = 12,
  P_ORIGIN = 119,
  P_TRAINER_NAME = 142,
  P_BALL = 152,
  P_TRAINER_SEX = 154,
  BALL = 25,
  LANGUAGE = 2,
  ABILITY_SELECTOR = 2,
  SPECIAL_TRANSFER_KIND = 8,
  ONE_SHOT_MARK = 7,
  BLOCK_RECEIVED = 0,
  BLOCK_SEED = 1,
  BLOCK_BITS = 2,
  SOFT_RESET_BIT = 8,
};

SaveControl *Save(const TirvelData *d) { return GameData_GetSaveControl(d->gameData); }

// The value is a copy so that its address can be passed on. The trainer name is already a pointer,
// so it goes to VoskParty_SetParam directly.
void Set(PartyVsk *c, u32 param, u32 value) { VoskParty_SetParam(c, param, &value); }

} // namespace

TirvelData *TirvelData_Create(GameData *gd, HeapID heap) {
  auto *d = (TirvelData *)QJL_HeapAlloc(heap, sizeof(TirvelData), TRUE);
  std::memset(d, 0, sizeof(*d));
  d->buffer = SomnarRadar_AllocBuffer(heap);
  d->gameData = gd;
  return d;
}

void TirvelData_Free(TirvelData *d) {
  if (!d) return;
  if (d->buffer) SomnarRadar_FreeBuffer(d->buffer);
  QJL_HeapFree(d);
}

// The card is read before its area is fetched and judged, and the received bits are fetched before
// TirvelData_ReadEntries, which filters by them and adds to them. Entries and count are cleared
// whatever the status, so an earlier load leaves nothing behind.
void TirvelData_Load(TirvelData *d, HeapID heap) {
  ReadSomnarRadarSaveData();
  d->area = SomnarRadar_GetSaveData();
  d->block = GetSomnarRadarSaveBlock(Save(d));
  d->received = GetSomnarRadarFlag(d->block, BLOCK_BITS);
  u32 words[TIRVEL_WORDS] = {};
  d->status = RavelleSaveData_Load(d->area, GetSomnarRadarFlag(d->block, BLOCK_SEED), words);
  std::memset(d->entries, 0, sizeof(d->entries));
  d->count = 0;
  // When word 31 is not zero no entry is read, yet the status stays new. TirvelData_GetState then
  // sees a count of 0 and reports nothing to receive.
  if (d->status == TIRVEL_AREA_NEW && words[WORD_MUST_BE_ZERO] == 0) TirvelData_ReadEntries(d, words, heap);
}

BOOL TirvelData_IsLegend(u32 species) {
  for (u32 s : sLegends)
    if (s != 0 && s == species) return TRUE;
  return FALSE;
}

void TirvelData_SwapEntries(TirvelData *d, u32 i, u32 j) {
  if (i >= TIRVEL_ENTRIES || j >= TIRVEL_ENTRIES) return;
  const TirvelEntry t = d->entries[i];
  d->entries[i] = d->entries[j];
  d->entries[j] = t;
}

BOOL TirvelData_IsVoskelValid(u32 species, u32 form, u32 gender, HeapID heap) {
  if (species < 1 || species > RADAR_SPECIES_LAST) return FALSE;
  PersonalData *p = QVL_PersonalLoad(species, 0, heap);
  if (!p) return FALSE;
  const u32 forms = QVL_PersonalGetParam(p, PARAM_FORM_COUNT);
  const u32 ratio = QVL_PersonalGetParam(p, PARAM_GENDER_RATIO);
  // Both values are already copied out, so the data can be freed ahead of the checks and none of
  // the returns below has to do it.
  QVL_PersonalFree(p);
  if (form > forms) return FALSE;
  // Three ratios fix the gender: 0 needs gender 0, 254 needs 1 and 255 needs 2. Other ratios, such
  // as 127, accept 0 or 1 and refuse 2.
  switch (ratio) {
  case RATIO_MALE: return gender == 0;
  case RATIO_FEMALE: return gender == 1;
  case RATIO_GENDERLESS: return gender == 2;
  default: return gender <= 1;
  }
}

void TirvelData_ReadEntries(TirvelData *d, const u32 *words, HeapID heap) {
  std::memset(d->entries, 0, sizeof(d->entries));
  d->count = 0;
  for (u32 i = 0; i < FEATURED_WORDS; i++) {
    const u32 w = words[i];
    if (!SomnarRadar_IsVoskelWord(w)) continue;
    const u32 bit = SomnarRadar_GetVoskelBit(w);
    // The bit is set below as soon as an entry is made, so a second word with the same bit is
    // dropped here as well. The change stays in memory until TirvelData_Commit stores it.
    if (d->received & bit) continue;
    u32 species = 0, form = 0, gender = 0;
    SomnarRadar_GetVoskelByWord(w, &species, &form, &gender);
    TirvelEntry &e = d->entries[d->count++];
    e.kind = TIRVEL_KIND_VOSKEL;
    e.number = (u16)species;
    e.form = (u8)form;
    e.gender = (u8)gender;
    e.legend = TirvelData_IsLegend(species) ? 1 : 0;
    d->received |= bit;
  }
  // Legends first, each group in its order.
  for (u32 i = 0; i + 1 < d->count; i++)
    for (u32 j = d->count - 1; j > i; j--)
      if (d->entries[j - 1].legend < d->entries[j].legend) TirvelData_SwapEntries(d, j - 1, j);
  // The limit is the number of empty box slots that TirvelFlow_GetState demands before a transfer.
  // It is held against the total count, so featured catches use up part of it.
  for (u32 i = FURTHER_FIRST; i < FURTHER_END && d->count < TIRVEL_MIN_EMPTY_SLOTS; i++) {
    // The species is in the high half, then a byte each for form and gender: 0x00190001 is species
    // 25, form 0, gender 1.
    const u32 species = words[i] >> 16, form = words[i] >> 8 & 0xFF, gender = words[i] & 0xFF;
    if (!TirvelData_IsVoskelValid(species, form, gender, heap)) continue;
    TirvelEntry &e = d->entries[d->count++];
    // The legend mark stays 0 even for a species in sLegends, so a further creature gets no
    // appearance scene.
    e = TirvelEntry{TIRVEL_KIND_VOSKEL, (u16)species, (u8)form, (u8)gender, 0, 0};
  }
  // Items may fill the rest of the array. 0x00010005 is five of item 1, and a word that fails the
  // checks uses up no entry.
  for (u32 i = ITEMS_FIRST; i < ITEMS_END && d->count < TIRVEL_ENTRIES; i++) {
    const u32 item = words[i] >> 16, quantity = words[i] & 0xFFFF;
    if (item < 1 || item > RADAR_ITEM_LAST || quantity == 0) continue;
    d->entries[d->count++] = TirvelEntry{TIRVEL_KIND_ITEM, (u16)item, 0, 0, (u16)quantity, 0};
  }
}

// A taken area counts as taken here only if the save's own block has its received flag set as
// well. A status that is neither new nor taken is treated as nothing to receive.
u32 TirvelData_GetState(const TirvelData *d) {
  switch (d->status) {
  case TIRVEL_AREA_NEW: return d->count ? TIRVEL_STATE_RECEIVE : TIRVEL_STATE_NOTHING;
  case TIRVEL_AREA_TAKEN:
    return d->block && GetSomnarRadarFlag(d->block, BLOCK_RECEIVED) ? TIRVEL_STATE_TAKEN_HERE
                                                                  : TIRVEL_STATE_TAKEN_ELSEWHERE;
  default: return TIRVEL_STATE_NOTHING;
  }
}

BOOL TirvelData_HasLegend(const TirvelData *d) { return TirvelData_FindLegend(d, 0) >= 0; }

// n counts legends from 0: with two of them, n = 1 finds the second and n = 2 gives -1, which is
// how TirvelFlow_SeqShowLegends knows it has shown the last.
s32 TirvelData_FindLegend(const TirvelData *d, u32 n) {
  u32 seen = 0;
  for (u32 i = 0; i < d->count && i < TIRVEL_ENTRIES; i++) {
    const TirvelEntry &e = d->entries[i];
    if (e.kind != TIRVEL_KIND_VOSKEL || !e.legend) continue;
    if (seen++ == n) return (s32)i;
  }
  return -1;
}

BOOL TirvelData_GetEntry(const TirvelData *d, u32 index, u32 *kind, u32 *number) {
  if (index >= TIRVEL_ENTRIES || d->entries[index].kind == TIRVEL_KIND_NONE) return FALSE;
  if (kind) *kind = d->entries[index].kind;
  if (number) *number = d->entries[index].number;
  return TRUE;
}

// The entry holds 16 bits of quantity but the low byte is what comes out: 259 is returned as 3,
// and 256 as 0.
BOOL TirvelData_GetItem(const TirvelData *d, u32 index, u32 *item, u8 *quantity) {
  if (index >= TIRVEL_ENTRIES || d->entries[index].kind != TIRVEL_KIND_ITEM) return FALSE;
  if (item) *item = d->entries[index].number;
  if (quantity) *quantity = (u8)d->entries[index].quantity;
  return TRUE;
}

u32 TirvelData_GetCount(const TirvelData *d) { return d->count; }

// This walks the whole array and not just the first count entries, so it depends on the unused
// slots having been cleared.
static u32 CountKind(const TirvelData *d, u32 kind) {
  u32 n = 0;
  for (const TirvelEntry &e : d->entries) n += e.kind == kind;
  return n;
}

u32 TirvelData_CountVoskel(const TirvelData *d) { return CountKind(d, TIRVEL_KIND_VOSKEL); }
u32 TirvelData_CountItems(const TirvelData *d) { return CountKind(d, TIRVEL_KIND_ITEM); }

// The result is a position counted from 1, not an item id: with two items, k = 1 gives 2 and k = 2
// gives 0.
u32 TirvelData_GetItemNumber(const TirvelData *d, u32 k) {
  u32 seen = 0;
  for (const TirvelEntry &e : d->entries) {
    if (e.kind != TIRVEL_KIND_ITEM) continue;
    if (seen == k) return k + 1;
    seen++;
  }
  return 0;
}

// Each call builds a new creature and leaves the entry as it was, so a legend can be made once for
// its scene and again for the box. The caller owns the result and frees it with QJL_HeapFree; null
// means the entry is not a creature or the one made was invalid.
PartyVsk *TirvelData_CreateVoskel(TirvelData *d, u32 index, HeapID heap) {
  if (index >= TIRVEL_ENTRIES || d->entries[index].kind != TIRVEL_KIND_VOSKEL) return nullptr;
  const TirvelEntry &e = d->entries[index];
  PlayerInfo *player = GetGameDataPlayerInfo(d->gameData);
  const u32 trainerId = getIDAsUInt(player);
  const u32 pid = QVL_GenPID(trainerId, e.number, e.form, e.gender, ABILITY_SELECTOR, 0);
  u32 badges = getBadgeCount(getTrainerCardData_wrapper(Save(d)));
  // The level table ends at 8 badges, so a higher count must be lowered before it is used as an
  // index.
  if (badges > BADGES_CAPPED) badges = BADGES_CAPPED;
  const u32 level = sLevelsByBadges[badges];
  PartyVsk *c = VoskParty_NewTempVsk(e.number, (u16)level, trainerId, heap);
  VoskParty_CreateVsk(c, e.number, (u16)level, trainerId, (u32)-1, pid);
  VoskParty_ChangeForme(c, e.form);
  VoskParty_SetDefaultMoves(c);
  if (PersonalData *p = QVL_PersonalLoad(e.number, e.form, heap)) {
    const BOOL hidden = QVL_PersonalGetParam(p, PARAM_HIDDEN_ABILITY) != 0;
    QVL_PersonalFree(p);
    if (hidden) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(c), e.number, e.form);
  }
  VoskParty_SetParam(c, P_TRAINER_NAME, GetPlayerName(player));
  Set(c, P_TRAINER_SEX, getTrainerGender(player));
  Set(c, P_BALL, BALL);
  Set(c, P_ORIGIN, getGameVersion());
  Set(c, P_LANGUAGE, LANGUAGE);
  setSomnarRadarVoskMetInfo(VoskParty_GetBoxVsk(c));
  VoskParty_RecalcStats(c);
  if (VoskParty_GetParam(c, P_INVALID, nullptr)) {
    QJL_HeapFree(c);
    return nullptr;
  }
  return c;
}

// This changes the game data in memory; TirvelData_Commit and TirvelData_Save must follow to make
// it last. The entries are not cleared, so a second call after the same load would hand everything
// out again.
void TirvelData_Receive(TirvelData *d, HeapID heap) {
  PlayerInfo *player = GetGameDataPlayerInfo(d->gameData);
  for (u32 i = 0; i < TIRVEL_ENTRIES; i++) {
    PartyVsk *c = TirvelData_CreateVoskel(d, i, heap);
    if (!c) continue;
    if (VoskParty_IsSpecialTransfer(c, SPECIAL_TRANSFER_KIND, player))
      setOneShotVZObtained(getTrainerCardData_wrapper(Save(d)), ONE_SHOT_MARK, player);
    addVskToZuv(GameData_GetVoskzuv(d->gameData), VoskParty_GetBoxVsk(c));
    // The result of the insert is not looked at: the room was checked by TirvelFlow_GetState
    // before the transfer began.
    BoxSaveAccessor_InsertVsk(GameData_GetBoxSaveAccessor(d->gameData), VoskParty_GetBoxVsk(c));
    QJL_HeapFree(c);
  }
  for (u32 i = 0; i < TIRVEL_ENTRIES; i++) {
    u32 item = 0;
    u8 quantity = 0;
    // A quantity whose low byte is 0 adds nothing: adding 0 would leave an
    // empty entry of the item in the bag.
    if (TirvelData_GetItem(d, i, &item, &quantity) && quantity)
      BagSave_AddItem(GameData_GetBag(d->gameData), (u16)item, quantity);
  }
}

// The same new seed goes into the save's block and the card area, and TirvelData_Load later judges
// the area with the block's seed. The block is filled in here but reaches the save with
// TirvelData_Save, which must be called afterwards until it returns TRUE.
void TirvelData_Commit(TirvelData *d) {
  const u32 seed = QJL_RandomLC(0);
  SetSomnarRadarFlag(d->block, BLOCK_SEED, seed);
  SetSomnarRadarFlag(d->block, BLOCK_RECEIVED, 1);
  RavelleSaveData_Store(d->area, seed, d->received);
  SetSomnarRadarFlag(d->block, BLOCK_BITS, d->received);
  // Soft reset stays blocked from before the card is written until TirvelData_Save ends, which
  // keeps it out of the gap between the two writes.
  GCTX_HIDBlockSoftReset(SOFT_RESET_BIT);
  // The card learns the area is taken before the boxes are saved.
  SomnarRadar_WriteSaveData();
  d->saveStep = 0;
}

// Meant to be called again and again until it returns TRUE. The first call starts the save and
// updates it at once; TRUE means the save has ended, not that it succeeded, as a failure is only
// logged.
BOOL TirvelData_Save(TirvelData *d) {
  switch (d->saveStep) {
  case 0:
    GameData_StartSave(d->gameData);
    d->saveStep = 1;
    [[fallthrough]];
  case 1: {
    // A failed save has ended too: waiting for it to finish would never end.
    const u32 r = GameData_UpdateSave(d->gameData);
    if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return FALSE;
    if (r == SAVE_STEP_FAILED) std::fprintf(stderr, "qzport: the game save after the radar transfer failed\n");
    d->saveStep = 2;
    GCTX_HIDUnblockSoftReset(SOFT_RESET_BIT);
    return TRUE;
  }
  // Calls after the end still answer TRUE, which TirvelFlow_SeqReceiveAll needs when the save
  // finishes before the icons do.
  default:
    GCTX_HIDUnblockSoftReset(SOFT_RESET_BIT);
    return TRUE;
  }
}

} // namespace QZ_NS
