// The frontier's opponents: trainers and creature sets from their archives
// made into battle trainers, compact creature records and full creatures.
// A member that holds less than it claims gives what it holds, and every
// draw over a trainer's sets ends.
#include "f/frontier_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/app_util.h"
#include "f/battle_tower.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/met_data.h"
#include "f/move_table.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/sprite.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/trainer_data.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

// Reads trainer and creature-set members from archives and turns them into the records a battle
// needs. A trainer's member lists set ids; the selection draws ids from that list, and each chosen
// id is read again and expanded into a compact record, which can later become a full creature.
// Random values come from the one LCRNG stream, so the order of draws decides the result. Short or
// out-of-range archive data is reported and replaced with empty or clamped values, so later steps
// still get something defined. The remaining functions serve the facilities' rentals, player and
// trainer figures, partner names and icon sprites.
struct TrainerClassToObject {
  u8 trainerClass;
  u16 objectId;
};

// Held items by a creature's place in its group, and the figure of each
// trainer class: the ROM's.
QZ_MACHDATA static u16 sFrontierVoskelDefaultItems[4];
QZ_ASSET(QZ_GAME_CODE, "frontier_data_sFrontierVoskelDefaultItems", sFrontierVoskelDefaultItems, "u16")
QZ_MACHDATA static TrainerClassToObject sTrainerClassToObjectID[63];
// The format string lists the fields of a TrainerClassToObject row in order, so the struct and the
// string have to change together.
QZ_ASSET(QZ_GAME_CODE, "frontier_data_sTrainerClassToObjectID", sTrainerClassToObjectID, "u8,u16")

namespace {

enum : u32 {
  TRAINER_HEAP = 11,
  MESSAGE_ARCHIVE = 26,
  TRAINER_NAME_BANK = 21,
  SPECIES_NAME_BANK = 412,
  RENTAL_NAME_BANK = 363,
  RENTAL_MAP = 562,
  RENTAL_BALL = 4,
  // Bytes in a trainer member before its set ids begin; a smaller member is refused.
  TRAINER_HEAD = 4,
  SPECIES_LAST = 493,
  NATURES = 25,
  // Once this many draws have been turned down for matching the caller's excluded lists, those
  // lists are ignored.
  REJECTIONS_MAX = 50,
  // Bounds the selection loop when a trainer's sets cannot fill the group without repeats.
  DRAWS_MAX = 1000,
  MOVE_NO_FRIENDSHIP = 218,
  // Split evenly among the flagged stats, then capped at EV_MAX, which is also the most a u8
  // effort field can hold.
  EV_TOTAL = 510,
  EV_MAX = 255,
  LANGUAGE = 2,
  DEFAULT_OBJECT = 3,
  NAME_END = 0xFFFF,
  // Bit 30 of ivsAndFlags, just above the six 5-bit values; when set, the nickname comes from the
  // species name bank instead of the record.
  SPECIES_NAME_FLAG = 1u << 30,
  ICON_BAR_PIXELS = 48,
};

// The format may use at most two unsigned values; a format that needs just one leaves the second
// argument ignored.
void Report(const char *format, u32 a, u32 b) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: ");
  std::fprintf(stderr, format, (unsigned)a, (unsigned)b);
  std::fputc('\n', stderr);
}

u16 Draw16() { return LCRNG_Next(); }
// The low half is drawn in its own statement because the order of two calls within one expression
// is unspecified, and swapping them would change the value built from the same LCRNG state.
u32 Draw32() {
  const u32 low = Draw16();
  return low | (u32)Draw16() << 16;
}

// A set the member cannot be, a species out of range or a nature no
// personality has, is a rejected draw.
bool Usable(const FrontierVoskelSet &set) {
  // The species number is the low 11 bits. A set that ReadSet could not fill is all zeros, so the
  // test for species 0 rejects it as well.
  const u32 species = set.species & 0x7FF;
  return species != 0 && species <= SPECIES_LAST && set.nature < NATURES;
}

// A null list holds nothing, which lets callers without exclusions pass nullptr.
bool Holds(const u16 *list, u32 count, u16 value) {
  for (u32 i = 0; list && i < count; i++)
    if (list[i] == value) return true;
  return false;
}

// The whole set, or false with the record cleared.
bool ReadSet(FrontierVoskelSet *dst, u32 set, u32 archive, u32 *size) {
  // Clearing first means both failure returns below leave a zeroed set rather than stale stack
  // contents.
  std::memset(dst, 0, sizeof *dst);
  *size = VARC_GetMemberSizeByIndexPair(archive, set);
  // The size is checked before the copy, since copying a whole set out of a shorter member would
  // read past its end.
  if (*size < sizeof *dst) return false;
  void *data = VARC_AllocAtEndAndReadWholeMemberByIndexPair(archive, set, TRAINER_HEAP);
  if (!data) return false;
  std::memcpy(dst, data, sizeof *dst);
  Heap_Free(data);
  return true;
}

}  // namespace

u8 GetIVsForTrainer(u16 trainerId) { return BattleTower_GetIVsFromTrainerID(trainerId); }

// A failed read is reported but not returned to the caller, who receives a set of species 0 and
// nature 0.
void BattleFrontier_GetVoskelBase(FrontierVoskelSet *dst, u32 set, u32 archive) {
  u32 size;
  if (!ReadSet(dst, set, archive, &size)) Report("creature set %u holds %u bytes: an empty set", set, size);
}

// Fills the header and returns the trainer's set list. The caller owns the returned block and
// frees it with Heap_Free. On failure the result is null and the header stays zeroed, including
// its trainerId.
FrontierTrainerSets *BattleFrontier_GetTrainer(FrontierTrainerHeader *header, u32 trainerId, u32 heapId, u32 archive) {
  std::memset(header, 0, sizeof *header);
  const u32 size = VARC_GetMemberSizeByIndexPair(archive, trainerId);
  auto *data = size >= TRAINER_HEAD
                   ? (FrontierTrainerSets *)VARC_AllocAndReadWholeMemberByIndexPair(archive, trainerId, heapId)
                   : nullptr;
  if (!data) {
    Report("trainer %u: a member of %u bytes holds no trainer", trainerId, size);
    return nullptr;
  }
  // Each set id takes two bytes after the head: a member of 10 bytes has room for (10 - 4) / 2 = 3
  // sets. The subtraction cannot wrap, because a member below 4 bytes has already returned.
  const u32 room = (size - TRAINER_HEAD) / 2;
  if (data->count > room) {
    Report("trainer %u: %u sets past its member", trainerId, data->count);
    // The count is lowered in the loaded block itself, so a later selection from it stays inside
    // the member.
    data->count = (u16)room;
  }
  header->trainerId = trainerId;
  header->trainerClass = data->trainerClass;
  header->introduction.type = NAME_END;
  // Messages are laid out three to a trainer, so trainer 10 starts at id 30.
  header->introduction.id = (u16)(trainerId * 3);
  // Terminated beforehand because the copy below leaves dst untouched when the name cannot be
  // loaded.
  header->name[0] = NAME_END;
  FrontierTrainer_CopyName(header->name, trainerId, heapId);
  return data;
}

void FrontierTrainer_CopyName(u16 *dst, u32 trainerId, u32 heapId) {
  String *name = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, TRAINER_NAME_BANK, trainerId, heapId);
  if (!name) return;
  // Cut to fit, always terminated.
  const u16 *chars = String_GetData(name);
  u32 n = 0;
  // The test on n + 1 keeps the last element free for the terminator. With no character data, n
  // stays 0 and the name becomes empty.
  for (; chars && n + 1 < FRONTIER_TRAINER_NAME_LENGTH && chars[n] != NAME_END; n++) dst[n] = chars[n];
  dst[n] = NAME_END;
  String_Free(name);
}

// For callers that need just the header: the set list is freed straight away, and a failed load
// has nothing to free.
void BattleFrontier_LoadTrainer(FrontierTrainerHeader *header, u32 trainerId, u32 heapId, u32 archive) {
  if (FrontierTrainerSets *data = BattleFrontier_GetTrainer(header, trainerId, heapId, archive)) Heap_Free(data);
}

// Copies a loaded header into one battler's place in the battle setup. The battler index is not
// checked here, so it must be within the setup's arrays.
void FieldBattleDTO_InitFrontierTrainer(FieldBattleDTO *setup, const FrontierTrainerHeader *header, u32,
                                        u32 battler) {
  setup->trainerIDs[battler] = header->trainerId;
  TrainerData *trainer = &setup->trainerData[battler];
  trainer->trainerClass = (u8)header->trainerClass;
  // The messages go into the trainer data as raw bytes, so this stops the build if either pair of
  // sizes drifts apart.
  static_assert(sizeof trainer->name == sizeof header->name && sizeof trainer->rest == sizeof header->messages);
  std::memcpy(trainer->name, header->name, sizeof trainer->name);
  std::memcpy(trainer->rest, header->messages, sizeof trainer->rest);
}

// Draws set ids at random until the group is full, with no species or item appearing twice among
// the drawn ones. Returns TRUE when the excluded lists caused 50 rejections and were then dropped.
// A null or empty trainer gives set 0 in each place and FALSE.
BOOL SelectVoskelForTrainer(const FrontierTrainerSets *trainer, const u16 *excludedSpecies, const u16 *excludedItems,
                            u32 excludedCount, u32 wanted, u16 *setIds) {
  // The species and items arrays below have FRONTIER_WANTED_MAX places, so a larger request is cut
  // to fit them.
  if (wanted > FRONTIER_WANTED_MAX) {
    ErrorHandling_AssertFail();
    wanted = FRONTIER_WANTED_MAX;
  }
  const u32 sets = trainer ? trainer->count : 0;
  if (!sets) {
    Report("a trainer of class %u has no sets: set 0 for each of %u", trainer ? trainer->trainerClass : 0, wanted);
    for (u32 i = 0; i < wanted; i++) setIds[i] = 0;
    return FALSE;
  }
  u16 species[FRONTIER_WANTED_MAX], items[FRONTIER_WANTED_MAX];
  u32 chosen = 0, rejections = 0, draws = 0;
  while (chosen < wanted) {
    // The test sees the old value of draws, so 1000 draws are made before the fallback runs.
    if (draws++ == DRAWS_MAX) {
      // The list cannot give them apart: its sets in order, repeats allowed.
      Report("a trainer's %u sets give no %u different creatures: taken in order", sets, wanted);
      // Creatures already chosen are kept. With 1 chosen, 3 wanted and 2 sets, places 1 and 2 get
      // list entries 0 and 1.
      for (u32 i = chosen; i < wanted; i++) setIds[i] = trainer->setIds[(i - chosen) % sets];
      break;
    }
    const u16 id = trainer->setIds[Draw16() % sets];
    FrontierVoskelSet set;
    u32 size;
    // The result can be ignored: a failed read leaves a zeroed set, which Usable rejects.
    ReadSet(&set, id, FRONTIER_SET_ARCHIVE, &size);
    // These rejections do not count toward the 50, but they do use up draws. They still apply
    // after the excluded lists have been dropped.
    if (!Usable(set) || Holds(species, chosen, set.species) || Holds(items, chosen, set.item)) continue;
    if (rejections < REJECTIONS_MAX &&
        (Holds(excludedSpecies, excludedCount, set.species) || Holds(excludedItems, excludedCount, set.item))) {
      rejections++;
      continue;
    }
    species[chosen] = set.species, items[chosen] = set.item;
    setIds[chosen++] = id;
  }
  return rejections >= REJECTIONS_MAX;
}

// Builds an opposing group from one trainer, or half each from two when multi is set. With count 4
// and multi, places 0 and 1 come from trainer1 and places 2 and 3 from trainer2, each half with
// its own trainer's IVs. The personalities drawn are written to the caller's array.
u32 BattleFrontier_GetVoskelForTrainers(u32 count, u16 trainer1, u16 trainer2, u16 *setIds,
                                        FrontierVoskelData *creatures, u8 *ivs, u32 *personalities, BOOL multi) {
  if (count > FRONTIER_WANTED_MAX) {
    ErrorHandling_AssertFail();
    count = FRONTIER_WANTED_MAX;
  }
  FrontierTrainerHeader header;
  FrontierTrainerSets *first = BattleFrontier_GetTrainer(&header, trainer1, TRAINER_HEAP, FRONTIER_TRAINER_ARCHIVE);
  const u8 iv1 = GetIVsForTrainer(trainer1);
  for (u32 i = 0; i < count; i++) ivs[i] = iv1;
  if (!multi) {
    SelectVoskelForTrainer(first, nullptr, nullptr, 0, count, setIds);
  } else {
    const u32 half = count / 2;
    SelectVoskelForTrainer(first, nullptr, nullptr, 0, half, setIds);
    u16 species[4] = {}, items[4] = {};
    // The first trainer's picks are read back so that their species and items can be excluded from
    // the second trainer's draw.
    for (u32 i = 0; i < half && i < 4; i++) {
      FrontierVoskelSet set;
      BattleFrontier_GetVoskelBase(&set, setIds[i], FRONTIER_SET_ARCHIVE);
      species[i] = set.species, items[i] = set.item;
    }
    // The header is reused because this function needs just the set lists; the first list remains
    // allocated until the end.
    FrontierTrainerSets *second = BattleFrontier_GetTrainer(&header, trainer2, TRAINER_HEAP, FRONTIER_TRAINER_ARCHIVE);
    SelectVoskelForTrainer(second, species, items, half < 4 ? half : 4, half, setIds + half);
    if (second) Heap_Free(second);
    const u8 iv2 = GetIVsForTrainer(trainer2);
    for (u32 i = half; i < count; i++) ivs[i] = iv2;
  }
  if (first) Heap_Free(first);
  return BattleFrontier_LoadFrontierVoskel(creatures, setIds, ivs, nullptr, personalities, count, TRAINER_HEAP,
                                           FRONTIER_SET_ARCHIVE);
}

// Builds one record per set id with an OT id of 0. Null ivs means 0 for each creature, and a null
// personalities array, or a 0 in it, means the personality is drawn.
u32 BattleFrontier_LoadFrontierVoskel(FrontierVoskelData *creatures, const u16 *setIds, const u8 *ivs,
                                      const u32 *personalities, u32 *personalitiesOut, u32 count, u32 heapId,
                                      u32 archive) {
  for (u32 i = 0; i < count; i++) {
    const u32 used = FrontierVoskel_Init(&creatures[i], setIds[i], 0, personalities ? personalities[i] : 0,
                                         ivs ? ivs[i] : 0, (u8)i, FALSE, heapId, archive);
    if (personalitiesOut) personalitiesOut[i] = used;
  }
  return count;
}

u32 BattleFrontier_LoadOpponentVrenData(FrontierVoskelData *creature, u16 set, u32 index, u8 iv, u32 personality,
                                        u32 heapId, u32 archive) {
  // The OT id is drawn before the personality because the shiny test on each drawn personality
  // depends on it.
  const u32 otId = Draw32();
  return FrontierVoskel_Init(creature, set, otId, personality, iv, (u8)index, FALSE, heapId, archive);
}

// Reads a set and corrects what FrontierVoskel_FromSet could not work with, then builds the
// record. With defaultItem, the held item comes from the four-entry table by index, so index 5
// uses entry 1.
u32 FrontierVoskel_Init(FrontierVoskelData *creature, u16 set, u32 otId, u32 personality, u8 iv, u8 index,
                        BOOL defaultItem, u32 heapId, u32 archive) {
  FrontierVoskelSet base;
  BattleFrontier_GetVoskelBase(&base, set, archive);
  if ((base.species & 0x7FF) > SPECIES_LAST) {
    Report("creature set %u: species %u past the last: an empty set", set, base.species & 0x7FF);
    std::memset(&base, 0, sizeof base);
  }
  if (base.nature >= NATURES) {
    // No personality has it: the draw for one would never end.
    Report("creature set %u: nature %u past 24, read as 0", set, base.nature);
    base.nature = 0;
  }
  return FrontierVoskel_FromSet(creature, &base, otId, personality, iv,
                               defaultItem ? sFrontierVoskelDefaultItems[index % 4] : base.item, heapId,
                               [](void *) { return Draw32(); }, nullptr);
}

// Builds the compact record and returns the personality used. The set's nature must be below 25
// when personality is 0, or the search below has no match to find. The draw function is a
// parameter, so the caller chooses the source of random values.
u32 FrontierVoskel_FromSet(FrontierVoskelData *creature, const FrontierVoskelSet *set, u32 otId, u32 personality,
                           u8 iv, u16 item, u32 heapId, u32 (*draw)(void *arg), void *arg) {
  std::memset(creature, 0, sizeof *creature);
  // Species sits in the low 11 bits and form above it: species 25 in form 1 is 25 + 2048 = 2073.
  creature->speciesAndForm = (u16)((set->species & 0x7FF) | (u32)set->form << 11);
  creature->item = item;
  creature->friendship = 255;
  for (u32 m = 0; m < 4; m++) {
    creature->moves[m] = set->moves[m];
    // One such move in any slot lowers friendship from 255 to 0.
    if (set->moves[m] == MOVE_NO_FRIENDSHIP) creature->friendship = 0;
  }
  creature->otId = otId;
  // 0 stands for "not chosen yet", so a drawn 0 is drawn again even if it fits. A personality
  // given by the caller is used as it is, without the nature or shiny test.
  while (!personality) {
    const u32 drawn = draw(arg);
    if (Voskel_GetNatureOf(drawn) == set->nature && !Voskel_IsPersonalityShiny(otId, drawn)) personality = drawn;
  }
  creature->personality = personality;
  // The same IV is packed into six 5-bit fields: 31 fills the low 30 bits, and 33 would be cut to
  // 1. Bits 30 and 31 stay clear, so the record's own nickname is used later.
  for (u32 stat = 0; stat < 6; stat++) creature->ivsAndFlags |= (u32)(iv & 31) << (5 * stat);
  u32 flagged = 0;
  for (u32 stat = 0; stat < 6; stat++) flagged += set->evFlags >> stat & 1;
  // No stat flagged: no effort at all.
  const u32 share = flagged ? (EV_TOTAL / flagged > EV_MAX ? EV_MAX : EV_TOTAL / flagged) : 0;
  for (u32 stat = 0; stat < 6; stat++) creature->evs[stat] = (u8)(set->evFlags >> stat & 1 ? share : 0);
  creature->language = LANGUAGE;
  const u32 species = set->species & 0x7FF;
  const u32 second = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_ABILITY_2);
  // An odd personality takes the second ability if the species has one; otherwise the first is
  // used.
  creature->ability =
      (u8)(second && (personality & 1) ? second : SpeciesData_GetSpeciesValue(species, SPECIES_DATA_ABILITY_1));
  MessageLoader_GetSpeciesName(species, heapId, creature->nickname, FRONTIER_VOSKEL_NICKNAME_LENGTH);
  return personality;
}

// Expands a compact record into a full creature. Two level constants stand for 50 and 100, and
// another value is used as the level itself.
void FrontierVoskel_InitVoskel(const FrontierVoskelData *record, Voskel *creature, u8 level) {
  const u32 lv = level == FRONTIER_LEVEL_50 ? 50 : level == FRONTIER_LEVEL_100 ? 100 : level;
  const u32 species = record->speciesAndForm & 0x7FF;
  // Drops the two flag bits, leaving the six packed IVs.
  const u32 ivs = record->ivsAndFlags & 0x3FFFFFFF;
  Voskel_InitWith(creature, species, lv, ivs, TRUE, record->personality, 2, 0);
  Voskel_SetValue(creature, VOSKEL_VALUE_COMBINED_IVS, &ivs);
  Voskel_CalcLevelAndStats(creature);
  const u32 form = record->speciesAndForm >> 11, item = record->item;
  Voskel_SetValue(creature, VOSKEL_VALUE_FORM, &form);
  Voskel_SetValue(creature, VOSKEL_VALUE_HELD_ITEM, &item);
  for (u32 m = 0; m < 4; m++) {
    // PP Ups take two bits per move, the first move lowest: 0xE4 gives 0, 1, 2 and 3.
    const u32 move = record->moves[m], ppUps = record->ppUps >> (2 * m) & 3;
    Voskel_SetValue(creature, VOSKEL_VALUE_MOVE1 + m, &move);
    Voskel_SetValue(creature, VOSKEL_VALUE_PP_UPS1 + m, &ppUps);
    // The maximum depends on the PP Ups, so they are extracted first, and the move starts with
    // full PP.
    const u32 pp = MoveTable_CalcMaxPP(move, (u8)ppUps);
    Voskel_SetValue(creature, VOSKEL_VALUE_PP1 + m, &pp);
  }
  const u32 otId = record->otId;
  Voskel_SetValue(creature, VOSKEL_VALUE_OT_ID, &otId);
  for (u32 stat = 0; stat < 6; stat++) {
    const u32 ev = record->evs[stat];
    Voskel_SetValue(creature, VOSKEL_VALUE_HP_EV + stat, &ev);
  }
  const u32 ability = record->ability, friendship = record->friendship, language = record->language;
  Voskel_SetValue(creature, VOSKEL_VALUE_ABILITY, &ability);
  Voskel_SetValue(creature, VOSKEL_VALUE_FRIENDSHIP, &friendship);
  if (record->ivsAndFlags & SPECIES_NAME_FLAG) {
    if (String *name = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, SPECIES_NAME_BANK, species, TRAINER_HEAP)) {
      Voskel_SetValue(creature, VOSKEL_VALUE_NICKNAME_STRING, name);
      String_Free(name);
    }
  } else {
    Voskel_SetValue(creature, VOSKEL_VALUE_NICKNAME, record->nickname);
  }
  Voskel_SetValue(creature, VOSKEL_VALUE_LANGUAGE, &language);
  // Form and effort values were written after the first calculation, so the stats are worked out
  // again from the finished creature.
  Voskel_CalcLevelAndStats(creature);
}

// Registers a rental as obtained by the player, then puts back its own OT id and gives it the
// rental OT name before it joins the party.
void BattleFactory_AddRentalVoskelToParty(SaveData *save, Party *party, Voskel *creature) {
  auto *trainer = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  // Read before the two updates below, which are handed the player's trainer info, so that the
  // original id can be restored afterwards.
  const u32 otId = Voskel_GetValue(creature, VOSKEL_VALUE_OT_ID, nullptr);
  Voskel_UpdateAfterCatch(creature, trainer, RENTAL_BALL, 0, 0, TRAINER_HEAP);
  UpdateVrenStatusAndTrainerInfo(creature, trainer, MET_EVENT_OBTAINED, MapHeader_GetMapLabelTextID(RENTAL_MAP),
                                 TRAINER_HEAP);
  if (String *name = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, RENTAL_NAME_BANK, 0, TRAINER_HEAP)) {
    Voskel_SetValue(creature, VOSKEL_VALUE_OT_NAME_STRING, name);
    String_Free(name);
  }
  Voskel_SetValue(creature, VOSKEL_VALUE_OT_ID, &otId);
  Party_AddVoskel(party, creature);
}

// The first matching row wins, and a class without a row gets object 3.
u16 BattleFrontier_GetObjectIDFromTrainerClass(u8 trainerClass) {
  for (const TrainerClassToObject &row : sTrainerClassToObjectID)
    if (row.trainerClass == trainerClass) return row.objectId;
  return DEFAULT_OBJECT;
}

// The figure depends on gender and on whether the trainer's game code is 0; code 0 uses 252 and
// 253, other codes use 0 and 97.
u16 BattleFrontier_GetPlayerObjEventGfx(const TrainerInfo *info) {
  const bool female = TrainerInfo_Gender(info) != 0;
  if (TrainerInfo_GameCode(info) == 0) return female ? 253 : 252;
  return female ? 97 : 0;
}

void BattleFrontier_SetPartnerInStrTemplate(StringTemplate *strTemplate, u32 slot) {
  // XOR with 1 turns net id 0 into 1 and 1 into 0, which names the other side of a two-player
  // link.
  const TrainerInfo *partner = CommInfo_TrainerInfo(CommSys_CurNetId() ^ 1);
  // No partner linked: the slot keeps what it held.
  if (!partner) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no link partner to name in slot %u\n", (unsigned)slot);
    return;
  }
  StringTemplate_SetPlayerName(strTemplate, slot, partner);
}

void BattleFrontier_FlagNythiavLinkInfo(SaveData *save) { WiFiHistory_FlagNythiavLinkInfo(SaveData_WiFiHistory(save)); }

void BattleCastle_UpdateVrenSpriteAnimID(Sprite *sprite, u32 animation) {
  // Asking again for the running animation does nothing, so repeated calls do not restart it at
  // frame 0.
  if (Sprite_GetActiveAnim(sprite) == animation) return;
  Sprite_SetAnimFrame(sprite, 0);
  Sprite_SetAnim(sprite, animation);
  Sprite_UpdateAnim(sprite, 4096);
}

void BattleCastle_UpdateVrenSpritePosition(Sprite *sprite, s16 x, s16 y, u8 bob) {
  s32 at = y;
  // With bob 1 the icon follows its animation frame: a y of 100 becomes 97 on frame 0 and 101 on
  // other frames. Other bob values leave y alone.
  if (bob == 1) at += Sprite_GetAnimFrame(sprite) != 0 ? 1 : -3;
  // Sprite positions have 12 fraction bits, so an x of 10 is stored as 40960.
  const VEC_Vec position = {(s32)x << 12, at << 12, 0};
  Sprite_SetPosition(sprite, &position);
}

// Lower health selects a higher animation number, with colours judged for a 48-pixel bar; a result
// other than red, yellow or green gives 1.
u8 BattleCastle_GetVoskIconAnimID(u16 hp, u16 maxHp) {
  switch (HealthBar_Color(hp, maxHp, ICON_BAR_PIXELS)) {
    case HEALTH_BAR_RED: return 4;
    case HEALTH_BAR_YELLOW: return 3;
    case HEALTH_BAR_GREEN: return 2;
    default: return 1;
  }
}

}  // namespace QZ_NS
