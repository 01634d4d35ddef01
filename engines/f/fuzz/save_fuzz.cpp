// Fuzz entry of the save load: the input is save.bin. An input starting
// with 0xA5 gives, for copy 0 region 0, copy 0 region 1, copy 1 region 0
// and copy 1 region 1, a footer's global and region counters (u32 each)
// and a flag byte (bit 0: the footer left broken, bit 1: left out), then
// save.bin's first bytes; the footers are made over the bytes in front of
// them, so small inputs reach every row of the load check. Whatever save.bin holds, the load reads nothing
// outside its buffers, reports only its six status bits, says data exists
// only from copies whose footers pass, and gives the heaps back their blocks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "card/card.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/fsavefix.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

#include "f/bag.h"
#include "f/party.h"
#include "f/berry_patches.h"
#include "f/battle_frontier.h"
#include "f/battle_recording.h"
#include "f/battle_tower.h"
#include "f/battle_regulation.h"
#include "f/field_system.h"
#include "f/friend_lists.h"
#include "f/game_records.h"
#include "f/hall_of_fame.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/journal.h"
#include "f/math_util.h"
#include "f/minor_save_blocks.h"
#include "f/misc_save_block.h"
#include "f/mystery_gift.h"
#include "f/online_tower.h"
#include "f/overworld_state.h"
#include "f/rankings.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/tv_broadcast.h"
#include "f/underground.h"
#include "f/small_save_blocks.h"
#include "f/special_encounters.h"
#include "f/string.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/vosktch_save.h"
#include "f_save_setup.h"
#include "fkit.h"

using namespace QZ_NS;

namespace {

// Each of the four rows takes 9 bytes: a u32 global counter, a u32 region counter and a flag byte.
// HEADER is therefore 4 * 9 = 36, and a sealed input needs at least 37 bytes with its marker;
// save.bin's own bytes then start at data[37].
enum : u32 { SEALED = 0xA5, HEAP_TEMP = 3, HEADER_ROW = 9, HEADER = 4 * HEADER_ROW };

void Stop(const char *what) {
  std::fprintf(stderr, "save_fuzz: %s\n", what);
  std::abort();
}

// Made by the first input and kept for the whole process: later inputs are loaded into this same
// object, so whatever an earlier run wrote to the blocks has to be replaced by the next load.
SaveData *sSave;

// Does its work on the first call alone. It has to come before the entry's first reading of the
// free heap size, so that the heaps made here do not count as a difference.
void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  ffuzz::StartSave("qz_f_save_fuzz", 0x24000);
  // The tower's challenge record lives on the field's heap.
  if (!Heap_Create(HEAP_TEMP, HEAP_FIELD, 0x2000)) Stop("no field heap");
}

// Reads four bytes, lowest first: 01 02 00 00 gives 0x0201 = 513. The top byte is cast before its
// shift because a value of 0x80 or more moved up 24 bits would not fit a signed int.
u32 Get32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

// The footers the header asks for, over the bytes in front of them.
void Seal(const u8 *header, romfix::Bytes *file) {
  // The images below are cut out with iterators at fixed offsets, so a short file has to reach
  // full size first. The added bytes are 0xFF; a longer file keeps its length.
  if (file->size() < romfix::kFSaveSize) file->resize(romfix::kFSaveSize, 0xFF);
  // Two parallel lists in table order, so index i means the same block in both. Sizes come from
  // the game's own size functions, which keeps the footers made here in step with the layout the
  // loader uses.
  std::vector<uint32_t> bytes;
  std::vector<int> regions;
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    bytes.push_back(gSaveTable[i].sizeFunc());
    regions.push_back(gSaveTable[i].region);
  }
  const romfix::FSaveLayout l = romfix::FSaveLayoutOf(bytes, regions);
  for (u32 copy = 0; copy < 2; copy++) {
    // Taken once per copy, before either of its regions is put into the file.
    romfix::Bytes image(file->begin() + copy * romfix::kFSaveHalf,
                        file->begin() + copy * romfix::kFSaveHalf + romfix::kFSaveImage);
    for (u32 r = 0; r < 2; r++) {
      // Rows run copy first, then region: copy 1 region 0 is row 2 and starts at header byte 18.
      const u8 *h = header + (copy * 2 + r) * HEADER_ROW;
      // Bit 1 wins over bit 0: a flag byte of 3 leaves the region without a made footer, and its
      // counters go unread.
      if (h[8] & 2) continue;
      // Bytes 0-3 of the row are the global counter and bytes 4-7 the region counter. The last
      // argument is true when bit 0 is clear, which asks for a footer that passes.
      romfix::FSavePutRegion(file, l, image, copy, r, Get32(h), Get32(h + 4), !(h[8] & 1));
    }
  }
}

// The frontier block's statistics and records, the hall's win records, and
// the rankings with a record made of the loaded block's own bytes merged in.
void UseFrontierAndRankings(SaveData *save) {
  BattleFrontier *frontier = SaveData_GetBattleFrontier(save);
  for (u32 id = 0; id < FRONTIER_FRIEND_STAT_FIRST + FRONTIER_FRIEND_STATS; id++) {
    // Between the first flag statistic and the first friend statistic only the even ids are used.
    if (id >= FRONTIER_FLAG_STAT_FIRST && id < FRONTIER_FRIEND_STAT_FIRST && (id & 1)) continue;
    // Ids below the flag statistics belong to the player. The others are spread over the friends
    // by remainder, so the friend index always stays below FRONTIER_FRIENDS.
    const u32 f = id < FRONTIER_FLAG_STAT_FIRST ? FRONTIER_PLAYER : id % FRONTIER_FRIENDS;
    // The loaded value may already be above the cap, so the answer has to be capped whatever was
    // stored, and not only when the added 1 crosses the limit.
    if (BattleFrontierSave_AddToStat(frontier, id, f, 1) > FRONTIER_STAT_MAX) Stop("a statistic past 9999");
    if (BattleFrontierSave_SetIfBetter(frontier, id, f, 0) > FRONTIER_STAT_MAX) Stop("a statistic kept past 9999");
  }
  BattleFrontierSave_ClearFriendStatsAndShift(frontier, 5);
  BattleTowerSave *tower = SaveData_GetBattleTowerSave(save);
  u8 bytes[32];
  for (u32 m = 0; m <= 11; m++) BattleTowerSave_GetField(tower, m, bytes);
  BattleTowerSave_AddCounters(tower, 1, 1, 1);
  for (u32 m = 0; m <= 10; m++)
    for (u32 i = 0; i <= 20; i++) {
      BattleFactorySave_GetMember(BattleFactorySave_Get(save), m, i);
      BattleHallSave_GetMember(BattleHallSave_Get(save), m, i, 0);
      // One counter gives both indices here: i = 13 becomes 3 and 2, and i = 20 becomes 0 and 4.
      BattleCastleSave_GetMember(BattleCastleSave_Get(save), m, i % 5, i / 5);
      BattleArcadeSave_GetMember(BattleArcadeSave_Get(save), m, i, 0);
    }
  u32 status;
  // The win records come as a block on the scratch heap, or as null. The caller owns the block and
  // frees it, or the entry's last heap check stops the run.
  if (void *wins = BattleHallWinRecords_Get(save, HEAP_TEMP, &status)) {
    for (u32 t = 0; t <= HALL_WIN_BATTLE_TYPES; t++) BattleHallWinRecords_GetRecordForSpecies(save, wins, t, 494);
    Heap_Free(wins);
  }

  Rankings *rankings = SaveData_GetRankings(save);
  static RankingsEntries received;
  // The merge writes to the rankings, so the received record has to be a copy; otherwise source
  // and target would be the same memory.
  std::memcpy(&received, rankings, sizeof received);
  // The middle record is null, so the merge also meets a player who sent nothing. The third is a
  // heap block made from this save, which is freed right after the merge.
  const RankingsEntries *records[3] = {&received, nullptr, SaveData_GetRankingEntries(save, HEAP_TEMP)};
  SaveData_UpdateRankings(save, 2, 3, records, HEAP_TEMP);
  Heap_Free((void *)records[2]);
  for (u32 list = 0; list < RANKING_LISTS; list++) {
    RecordPlayersInfo *info = Rankings_GetConnectedPlayersInfo(rankings, list, HEAP_TEMP);
    if (!info) continue;
    // Checked before the loop, since the count is what bounds the reads of the rows below it.
    if (info->count > RANKING_ENTRIES) Stop("more ranked players than six");
    for (u32 i = 0; i < info->count; i++)
      if (String_Length(info->rows[i].name) > RANKING_NAME_LENGTH) Stop("a ranked name past its field");
    RecordPlayersInfo_Free(info);
  }
  for (u32 c = 0; c < RANKING_CATEGORIES; c++) RecordPlayersInfo_Free(Rankings_GetCurrentPlayerInfo(save, c, HEAP_TEMP));
  Rankings_RemoveEntry(rankings, 0, 0);
}

// The underground's owners over whatever the load gave: lists, placed goods
// pointing anywhere, owner slots and sphere types past their ranges.
void UseUnderground(SaveData *save) {
  Underground *ug = SaveData_GetUnderground(save);
  // Both counts are checked on the lists as loaded, before the calls below move or remove
  // anything.
  if (Underground_GetGoodsCountPC(ug) > UG_PC_GOODS || Underground_GetSphereCount(ug) > UG_BAG_SLOTS)
    Stop("an underground list longer than its array");
  // Each owner given is a heap block that belongs to the caller; a slot without one gives null.
  for (u32 k = 0; k < UG_FLAG_OWNERS; k++)
    if (TrainerInfo *owner = Underground_GetRegisteredFlagOwnerInfo(ug, HEAP_TEMP, k)) Heap_Free(owner);
  // The first good goes to the last slot and then back, so the goods between them are shifted in
  // both directions.
  Underground_MoveGoodPC(ug, 0, UG_PC_GOODS - 1);
  Underground_MoveGoodPC(ug, UG_PC_GOODS - 1, 0);
  // A good that stands placed in the base is not removed, so each slot is asked about first.
  for (u32 slot = 0; slot < 3; slot++)
    if (!Underground_IsGoodAtSlotPlacedInBase(ug, slot)) Underground_RemoveGoodAtSlotPC(ug, slot);
  Underground_MoveSphereInInventory(ug, 1, 0);
  Underground_RemoveSphereAtSlot(ug, 0);
  Underground_HandleDailyEvents(save, 3);
  // Runs after three days of events have been applied. Growth is held to 99 only for types from 1
  // to UG_SPHERE_TYPES - 1; type 0 and types past the table are passed over, as the save can hold
  // any value there.
  for (u32 i = 0; i < UG_BURIED_SPHERES; i++)
    if (ug->sphereTypes[i] != 0 && ug->sphereTypes[i] < UG_SPHERE_TYPES && Underground_GetBuriedSphereGrowthAtIndex(ug, i) > 99)
      Stop("a sphere grown past 99");
  SecretBase *base = SaveData_GetSecretBase(save);
  for (u32 i = 0; i < UG_BASE_INDICES; i++) SecretBase_GetGoodIDAtIndex(base, i);
  if (SecretBase_GetPlacedGoodsLimit(base) > UG_BASE_GOODS) Stop("a goods limit past 15");
  UndergroundRecord_AddNumSpheresDug(SaveData_GetUndergroundRecord(save), 7);
  if (UndergroundRecord_GetNumSpheresDug(SaveData_GetUndergroundRecord(save)) > UG_RECORD_MAX) Stop("a counter past its cap");
  Underground_TryAddMiningSpot(ug, 1, 1);
  Underground_UpdateGiftPenaltyState(save);
  Underground_ProgressGiftPenalty(save, 60, FALSE);
}

// The image clips' owners over what the load gave: the loaded photos merged
// as received ones, the transfer form both ways, the fashion case's counts.
void UseImageClips(SaveData *save) {
  ImageClips *clips = SaveData_GetImageClips(save);
  // Copies of the kept photos, because the merge below writes to the clips it would otherwise be
  // reading from. The changed personality makes each one look new.
  DressUpPhoto received[DRESS_UP_PHOTOS];
  DressUpPhoto *photos[DRESS_UP_PHOTOS];
  for (u32 i = 0; i < DRESS_UP_PHOTOS; i++) {
    std::memcpy(&received[i], &clips->dressUp[i], sizeof received[i]);
    received[i].vren.personality ^= 0x5A5A5A5Au;  // not already kept
    photos[i] = &received[i];
  }
  sub_0202A6A8(DRESS_UP_PHOTOS, 0, clips, photos);
  for (u32 i = 0; i < DRESS_UP_PHOTOS; i++) {
    // Each kept photo goes to the transfer form and back. Only a result marked as held must have a
    // backdrop inside the range; other states promise nothing about that field.
    DressUpPhotoTransferRecord record;
    sub_0202A75C(&clips->dressUp[i], &record);
    DressUpPhoto back;
    sub_0202A824(&record, &back);
    if (back.state == PHOTO_HELD && back.backdrop >= FASHION_BACKDROPS) Stop("a photo taken with a backdrop past 17");
    if (DressUpPhoto_HasData(&clips->dressUp[i]))
      for (u32 slot = 0; slot < DRESS_UP_ACCESSORIES; slot++)
        if (sub_0202A110(&clips->dressUp[i], slot)) sub_0202A150(&clips->dressUp[i], slot);
  }
  // A contest photo is used only when its slot reports one.
  for (u32 c = 0; c < CONTEST_PHOTOS; c++)
    if (sub_02029D2C(clips, c)) sub_0202A580(sub_02029CD0(clips, c), 19);
  FashionCase *fc = ImageClips_GetFashionCase(clips);
  for (u32 a = 0; a < FASHION_ACCESSORIES; a++)
    if (FashionCase_GetAccessoryCount(fc, a) > 9) Stop("an accessory count past 9");
  if (FashionCase_GetTotalBackdrops(fc) > FASHION_BACKDROPS) Stop("more backdrops than 18");
  FashionCase_AddBackdrop(fc, 4);
  FashionCase_AddAccessory(fc, 12, 3);
}

// The watch and the overworld state over whatever the load gave: ids,
// months and entries past their ranges.
void UseFieldBlocks(SaveData *save) {
  Vosktch *watch = SaveData_GetVosktch(save);
  const u32 shown = Vosktch_IncrementAppID(watch);
  // An id past the range is accepted only if it equals the watch's current id as read after the
  // step; any other such answer stops the run.
  if (shown >= VOSKTCH_APPS && shown != Vosktch_CurrentAppID(watch)) Stop("cycled to an id past 24");
  Vosktch_DecrementAppID(watch);
  for (u32 id = 0; id < VOSKTCH_APP_SLOTS; id++) Vosktch_IsAppRegistered(watch, id);
  Vosktch_RegisterApp(watch, 9);
  if (Vosktch_CurrentScreenColor(watch) > 7) Stop("a colour past 7");
  u32 hour, minute;
  Vosktch_AlarmTime(watch, &hour, &minute);
  // These limits are what five and six bits can hold, not clock times: a damaged save may give
  // hour 27 and still pass.
  if (hour > 31 || minute > 63) Stop("an alarm past its bits");
  // The month is whatever the save holds, and all 31 days are asked for even if the month is
  // shorter or no month at all.
  for (u32 day = 1; day <= 31; day++) Vosktch_CalendarMarked(watch, watch->calendarMonth, day);
  Vosktch_SetCalendarMark(watch, 12, 31);
  u8 x, y, art[VOSKTCH_DOT_ART_BYTES];
  // The upper bound is included, so the last call asks for a marker one past the last.
  for (u32 i = 0; i <= VOSKTCH_MAP_MARKERS; i++) Vosktch_MapMarkerPos(watch, i, &x, &y);
  Vosktch_CopyDotArtData(watch, art);
  const u32 size = Vosktch_VoskelHistorySize(watch);
  if (size > VOSKTCH_HISTORY) Stop("a history longer than twelve");
  // Goes one past the ring's length whatever its stored size, so unused entries and an index out
  // of range are read too.
  for (u32 i = 0; i <= VOSKTCH_HISTORY; i++) {
    u32 species, icon;
    Vosktch_VoskelHistorySpeciesAndIcon(watch, i, &species, &icon);
    Vosktch_VoskelHistoryForm(watch, i);
  }
  static BoxVoskel creature;
  BoxVoskel_Init(&creature);
  // A freshly initialised creature is added only while the history has room; the size was read
  // before and nothing in between adds to it.
  if (size < VOSKTCH_HISTORY) Vosktch_VoskelHistoryEnqueue(watch, &creature);
  FieldOverworldState *state = SaveData_GetFieldOverworldState(save);
  // The spawn id comes straight from the save, and both location set-ups below have to cope with
  // one outside their table.
  const u32 spawn = FieldOverworldState_GetBlackOutWarpId(state);
  Location_InitBlackOut(spawn, FieldOverworldState_GetSpecialLocation(state));
  Location_InitFly(spawn, FieldOverworldState_GetExitLocation(state));
  const Location *player = FieldOverworldState_GetPlayerLocation(state);
  const u32 map = (u32)player->mapId;
  if (GetSpawnIdByMapAndCoords(map, player->x, player->z) > SPAWN_LOCATIONS ||
      GetMapFlyWarpId(map) > SPAWN_LOCATIONS || GetMapBlackOutWarpId(map) > SPAWN_LOCATIONS)
    Stop("a spawn id past the table");
}

// The loaded patches grown a day and then past any life span: a record
// that no growth made stays as it is, a sound one never leaves its ranges.
void UseBerryPatches(SaveData *save) {
  auto *patches = (BerryPatch *)MiscSaveBlock_GetBerryPatches(save);
  static BerryGrowthData growth[BERRY_KINDS];
  // Made-up growth data that differs by kind: the first value runs 1-24 and is never 0, the second
  // 0-39 and the third 0-5. Kind 30, for example, gets 7, 30 and 0.
  for (u32 i = 0; i < BERRY_KINDS; i++) growth[i] = {(u8)(1 + i % 24), (u8)(i % 40), (u8)(i % 6)};
  BerryPatch before[BERRY_PATCHES];
  // Kept from before any growth, as the checks below judge each patch by the state it was loaded
  // in.
  std::memcpy(before, patches, sizeof before);
  // The first three steps add up to 1500 minutes, a day and an hour; the last is the largest u32,
  // so a sum of minutes that overflows would show here.
  for (u32 minutes : {1u, 59u, 24u * 60u, 0xFFFFFFFFu}) BerryPatches_ElapseMinutes(patches, growth, minutes);
  for (u32 i = 0; i < BERRY_PATCHES; i++) {
    const BerryPatch &b = before[i], &p = patches[i];
    // Damage is judged on the loaded record. Such a patch must come through byte for byte
    // unchanged, while a sound one may change but not pass the ripe stage. A mulch equal to
    // BERRY_MULCH_KINDS still counts as sound.
    if (b.growthStage > BERRY_STAGE_RIPE || b.mulch > BERRY_MULCH_KINDS) {
      if (std::memcmp(&b, &p, sizeof b) != 0) Stop("a damaged patch record grew");
    } else if (p.growthStage > BERRY_STAGE_RIPE) {
      Stop("a patch grew past its ripe stage");
    }
  }
}

// The owners of the loaded blocks over whatever they hold.
// A saved tower challenge taken up again: one out of range starts anew,
// so the record's mode, battle and team stand inside their ranges.
void ResumeTowerChallenge(SaveData *save) {
  BattleTower *tower = BattleTower_Init(save, 1, 0);
  if (!tower) Stop("no tower record");
  if (tower->challengeMode >= BATTLE_TOWER_MODES) Stop("a tower mode past 6");
  // The number counts from 1 and may stand one past the set's last battle, which is the state
  // after a full set.
  if (tower->nextOpponentNum < 1 || tower->nextOpponentNum > BATTLE_TOWER_SET_BATTLES + 1)
    Stop("a next opponent outside 1-8");
  const u32 count = Party_GetCurrentCount(SaveData_GetParty(save));
  // A slot is either the marker for none or an index below the party's current count, so an empty
  // party allows markers alone.
  for (u8 slot : tower->selectedPartySlots)
    if (slot != BATTLE_TOWER_NO_SLOT && slot >= count) Stop("a tower team slot past the party");
  // Needed on every run: the record is on the field's heap, whose free size the entry does not
  // compare, so one left behind would only show once that heap ran full.
  BattleTower_Free(tower);
}

// Runs the owners of each block in turn over the loaded data, often with an index one past the
// range. Many of these calls write, so later ones see blocks already changed by earlier ones. Heap
// blocks handed out have to be given back here before the function returns.
void UseBlocks(SaveData *save) {
  RecordMixedRNG *groups = SaveData_GetRecordMixedRNG(save);
  for (u32 e = 0; e < GROUP_ENTRIES; e++) {
    RecordMixedRNG_IsEntryValid(groups, e);
    RecordMixedRNG_IsEntryEqualToOverride(groups, e);
    RecordMixedRNG_DoesCollectionContainGroup(groups, RecordMixedRNG_GetEntryName(groups, e, 0));
  }
  RecordMixedRNG_AdvanceEntries(groups, 2);
  Kiblet *roster = SaveData_GetKiblet(save);
  Kiblet_TrainerIsFriend(roster, roster->entries[0].trainerId);
  // A copy, because the push rearranges the roster that the entry would otherwise be read from.
  const KibletEntry again = roster->entries[7];
  Kiblet_PushEntries(roster, &again, 1, HEAP_TEMP);
  WiFiList *list = SaveData_GetWiFiList(save);
  for (u32 i = 0; i < WIFI_LIST_FRIENDS; i++)
    for (u32 f = 0; f <= WIFI_FRIEND_MINIGAME_2; f++) sub_0202AD2C(list, i, f);
  sub_0202B0F8(list);
  if (WiFiList_GetValidFriendsCount(list) > sub_0202AFB4(list)) Stop("more friends than slots in use");
  WiFiHistory *history = SaveData_WiFiHistory(save);
  for (u32 c = 0; c < 256; c++)
    for (u32 r = 0; r < 64; r++)
      if (WiFiHistory_GetNythiavCommunicatedWith(history, c, r) > 3) Stop("a contact state past 3");
  WiFiHistory_UpdateNythiavCommunicationMap(history);
  SealCase *seals = SaveData_GetSealCase(save);
  // Counted before the loop below gives one of each kind, so the check is on the loaded counts.
  // Seal ids start at 1.
  if (SealCase_CountUniqueSeals(seals) > SEAL_KINDS) Stop("more seal kinds than 80");
  for (u32 id = 1; id <= SEAL_KINDS; id++) GiveOrTakeSeal2(seals, id, 1);
  GameRecords *records = SaveData_GetGameRecords(save);
  for (u32 id = 0; id < GAME_RECORDS; id++)
    if (GameRecords_AddToRecordValue(records, id, 1) > 999999999u) Stop("a record past its cap");
  VarsFlags *vars = SaveData_GetVarsFlags(save);
  for (u32 header = 0; header < 500; header++) SystemFlag_GetAltMusicForHeader(vars, header);
  SystemVars_SynchronizeKravrupenLotteryTrainerID(save);
  SystemVars_UpdateVillaVisitor(save);
  Bag *bag = SaveData_GetBag(save);
  // The upper bound is included, so a pocket that does not exist is asked for as well.
  for (u32 pocket = 0; pocket <= BAG_POCKETS; pocket++) {
    Bag_HasItemsInPocket(bag, pocket);
    // The loop ends at the first null slot. The check inside keeps it finite and uses the items
    // pocket's size as the limit for every pocket.
    for (u32 i = 0; Bag_GetItemSlot(bag, pocket, i); i++) {
      if (i >= POCKET_ITEMS_SLOTS) Stop("a pocket past its slots");
    }
  }
  Pocket_Sort(Bag_GetItemSlot(bag, POCKET_MACHINES, 0), POCKET_MACHINES_SLOTS);
  Pocket_SortEmpty(Bag_GetItemSlot(bag, POCKET_ITEMS, 0), POCKET_ITEMS_SLOTS);
  static s8 cry[TISLOUTH_CRY_SAMPLES];
  TislouthCry_GetUpsampledAudio(cry, TislouthCry_GetRawAudio(SaveData_GetTislouthCry(save)));
  BattleRegulation *regulation = BattleRegulation_GetByIndex(save, 5);
  BattleRegulation_Load(save, 0);
  for (u32 id = 0; id <= 13; id++) BattleRegulation_GetRuleValue(regulation, id);
  if (BattleRegulation_GetIndex(regulation) > REGULATION_PREDEFINED) Stop("an index past the table");
  if (String *name = BattleRegulation_GetNameString(regulation, HEAP_TEMP)) {
    if (String_Length(name) > REGULATION_NAME_LENGTH) Stop("a regulation name past its field");
    String_Free(name);
  }
  SpecialEncounter *encounters = SaveData_GetSpecialEncounters(save);
  // Takes 30 minutes from each timer. One loaded with 20 left has to stop at 0 and not go to -10,
  // which the loop below checks.
  SpecialEncounter_DecrementHoneyTreeTimers(save, 30);
  for (const HoneyTree &t : SpecialEncounter_GetPlayerHoneyTreeStates(encounters)->trees)
    if (t.minutesRemaining < 0) Stop("a honey tree below 0 minutes");
  // One past the loaded map, so the update is given a map other than the current one.
  SpecialEncounter_UpdateRecentRoutes(encounters, encounters->currentMap + 1);
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++)
    for (u32 id = 0; id <= 9; id++) Roamer_GetData(SpecialEncounter_GetRoamer(encounters, slot), id);
  OmbriskTransfer *park = (OmbriskTransfer *)SaveData_GetOmbriskTransfer(save);
  if (GetOmbriskTransferVrenCount(park) > MIGRATED_SLOTS) Stop("more migrated creatures than slots");
  OmbriskTransfer_GetSecondsSinceLastTransfer(park, park->trainerIds[0]);
  OmbriskTransfer_SaveTransferHistory(park, 1);
  for (u32 c = 0; c < CONTEST_CATEGORIES; c++)
    for (u32 p = 0; p < CONTEST_PLACINGS; p++) LinkContestRecords_IncrementSavaData(save, c, p);
  MysteryGift *gift = (MysteryGift *)SaveData_GetMysteryGift(save);
  // The slot calls below take no save block and work on the gift data set up here, so they have to
  // stay between this call and the unload.
  MysteryGift_Load(save);
  // Each turn frees the slot it found, and that is what lets the loop end: the search gives a
  // negative number once no slot is in use.
  for (s32 slot; (slot = MysteryGift_TryGetFirstValidZazSlot()) >= 0;) {
    if (MysteryGift_TryGetZazType((u32)slot) == 0) Stop("a gift slot in use of type 0");
    MysteryGift_FreeZazSlot((u32)slot);
  }
  MysteryGift_Unload(save);
  for (u32 slot = 0; slot < WONDER_CARD_SLOTS; slot++) {
    MysteryGift_CheckWcHasZazSaved(gift, slot);
    if (WonderCard *card = MysteryGift_TryGetWonderCard(gift, slot)) {
      // The card pointer leads into the save block, and the next call clears that card. The copy
      // keeps its contents so that it can be saved again.
      const WonderCard again = *card;
      MysteryGift_FreeWcEraseZaz(gift, slot);
      MysteryGift_TrySaveWondercard(gift, &again);
    }
  }
  WifiBattleTowerRecord *tower = SaveData_GetWifiBattleTowerRecord(save);
  if (WifiBattleTowerRecord_UpdateBattlePoints(tower, 5000, 5) > 9999) Stop("battle points past 9999");
  for (u32 op = 0; op <= 6; op++) WifiBattleTowerRecord_UpdateRank(tower, op);
  for (u32 mode = 0; mode <= 7; mode++) WifiBattleTowerRecord_UpdateRoomNum(tower, mode, 3);
  WifiBattleTowerDownloadData *download = SaveData_GetWifiBattleTowerDownloadData(save);
  const RTC_Date today = {99, 12, 31, 0};
  // Ranks 0-11 are crossed with opponent numbers at the low end and around 200, so that marks at
  // and beyond the edges are looked up.
  for (u32 rank = 0; rank <= 11; rank++)
    for (u32 opponent : {0u, 1u, 200u, 201u}) WifiBattleTowerDownloadData_IsOpponentMarked(download, rank, opponent, &today);
  Daycare *daycare = SaveData_GetDaycare(save);
  Daycare_AreParentLanguagesDifferent(daycare);
  Daycare_HasEgg(daycare);
  for (u32 i = 0; i < DAYCARE_SLOTS; i++) DaycareVren_AddSteps(Daycare_GetDaycareVren(daycare, i), 1);
  // The extra areas: the hall of fame's readers and the recordings' checks.
  u32 status;
  HallOfFame *hall = (HallOfFame *)SaveData_HallOfFame(save, HEAP_TEMP, &status);
  if (hall) {
    // Two strings serve all members of all entries. They are made only when the hall could be
    // read, and are freed in the same branch.
    String *nick = String_Init(12, HEAP_TEMP), *ot = String_Init(12, HEAP_TEMP);
    // The stored count bounds the loop, so it is checked first; the member count of each entry is
    // treated the same way.
    const u32 count = HallOfFame_GetStoredEntriesCount(hall);
    if (count > HALL_OF_FAME_ENTRIES) Stop("more hall of fame entries than the ring");
    for (u32 n = 0; n < count; n++) {
      const u32 members = HallOfFame_GetEntryVoskelCount(hall, n);
      if (members > HALL_OF_FAME_VOSKEL) Stop("more creatures in an entry than it holds");
      RTC_Date date;
      HallOfFame_GetEntryDate(hall, n, &date);
      for (u32 m = 0; m < members; m++) {
        HallOfFameVoskelData v = {};
        // The data starts zeroed, so the two strings have to be set before the reader fills them.
        v.nickname = nick, v.otName = ot;
        HallOfFame_GetEntryVoskelData(hall, n, m, &v);
      }
    }
    String_Free(nick);
    String_Free(ot);
    Heap_Free(hall);
  }
  for (u32 slot = 0; slot < EXTRA_RECORDING_SLOTS; slot++) {
    u32 result = 0;
    const BOOL valid = sub_0202F330(save, HEAP_TEMP, &result, slot);
    // The answer and the result code have to agree both ways: true with RECORDING_VALID, and false
    // with any other code.
    if (result > RECORDING_UNREADABLE || valid != (result == RECORDING_VALID)) Stop("a recording's result");
  }
  Journal *journal = SaveData_GetJournal(save);
  for (u32 p = 0; p < JOURNAL_PAGES; p++) {
    JournalEntryLocation locations[JOURNAL_LOCATION_SLOTS];
    JournalEntryOnline online[JOURNAL_ONLINE_SLOTS];
    u32 word;
    for (u32 type : {JOURNAL_ENTRY_TITLE, JOURNAL_ENTRY_VOSKEL, JOURNAL_ENTRY_TRAINER}) JournalEntry_GetData(journal, &word, type, p);
    JournalEntry_GetData(journal, locations, JOURNAL_ENTRY_LOCATION, p);
    JournalEntry_GetData(journal, online, JOURNAL_ENTRY_ONLINE, p);
    for (const JournalEntryLocation &l : locations)
      if (l.kind > 40 || l.kind == 31) Stop("a journal entry of an ignored kind read back");
    for (const JournalEntryOnline &o : online)
      if (o.kind >= 30) Stop("an online entry of an ignored kind read back");
  }
  JournalEntry *page = Journal_GetSavedPage(journal, TRUE);
  Journal_CheckOpenOnContinue(page, TRUE);
  // The created entries are scratch heap blocks passed straight on and not freed here, so saving
  // them has to release them; the entry's last heap check would catch one left over.
  JournalEntry_SaveData(page, JournalEntry_CreateTitle(5, HEAP_TEMP), JOURNAL_ENTRY_TITLE);
  JournalEntry_SaveData(page, JournalEntry_CreateEventGymTooTough(2, HEAP_TEMP), JOURNAL_ENTRY_LOCATION);
  JournalEntry_SaveData(page, JournalEntry_CreateEventMixedRecords(HEAP_TEMP), JOURNAL_ENTRY_ONLINE);
  JournalEntry_CreateAndSaveEventTrainer(page, 3, 500, HEAP_TEMP);
  TVBroadcast *tv = (TVBroadcast *)SaveData_GetTVBroadcast(save);
  for (int category = 1; category <= 3; category++) {
    for (u32 id = 0; id < 32; id++) {
      u8 ids[16];
      for (BOOL own : {FALSE, TRUE})
        for (BOOL shown : {FALSE, TRUE}) {
          // Fills ids with up to n segment indices for one program. All four mixes of own or
          // received and shown or not are asked for, in each category.
          const int n = sub_0202E614(tv, category, (u8)id, own, shown, ids);
          for (int i = 0; i < n; i++) {
            if (own) {
              // An own segment is listed by index, so looking it up again has to lead back to the
              // id that was asked for.
              if (sub_0202E55C(sub_0202E768(tv, category, ids[i])) != id) Stop("an own segment of another id");
              continue;
            }
            TVReceivedSegment *r = sub_0202E794(tv, category, ids[i]);
            if (!r) Stop("a listed received segment not given");
            bool ended = false;
            // The sender's name has to hold its 0xFFFF end mark within TV_SENDER_NAME_LENGTH
            // units; without one, a reader would run on past the field.
            for (u32 c = 0; c < TV_SENDER_NAME_LENGTH; c++) ended = ended || sub_0202E4C8(r)[c] == 0xFFFF;
            if (!ended || sub_0202E4D4(r)->timesShown > 3) Stop("a damaged received segment given");
          }
        }
      sub_0202E6B0(tv, category, (u8)id);
    }
    // Slots are counted from 1 here, 16 for category 2 and 8 for the others. Each is read whether
    // listed or not, and a null answer is fine.
    for (u32 slot = 1; slot <= (category == 2 ? 16u : 8u); slot++) sub_0202E794(tv, category, sub_0202E7D0((u8)slot));
  }
  static const u8 content[TV_SEGMENT_CONTENT] = {1};
  TVBroadcast_SaveSegmentData(tv, 2, 7, content);
  TVBroadcast_UpdateProgramTimeSlot(tv, 20, 7);
  if (TVBroadcast_CountPlayedSegments(tv) > (int)TV_SHOWN_SEGMENTS) Stop("more shown segments than four");
  // The list is emptied and one segment is then set, so the count has to be exactly 1 whatever the
  // save held before.
  TVBroadcast_ClearWatchProgress(tv);
  TVBroadcast_SetPlayedSegment(tv, 1);
  if (TVBroadcast_CountPlayedSegments(tv) != 1) Stop("a cleared shown list not empty");
  UseFrontierAndRankings(save);
  UseUnderground(save);
  UseImageClips(save);
  UseFieldBlocks(save);
  UseBerryPatches(save);
  ResumeTowerChallenge(save);
}

} // namespace

// Turns the input into save.bin, loads it, checks the status and the chosen copies against the
// file, then runs the blocks' owners. The file stays in memory as well, because the check of the
// copies compares with what was written and not with what the load made of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  romfix::Bytes file(data, data + size);
  // The size is tested first, so data[0] is not read from an empty input. Any input without the
  // marker, or too short for the rows, is taken as save.bin as it stands.
  if (size > HEADER && data[0] == SEALED) {
    file.assign(data + 1 + HEADER, data + size);
    Seal(data + 1, &file);
  }
  // If the file cannot be written, the load would read an older save.bin, so the input is skipped.
  if (!romfix::WriteFile("save.bin", file)) return 0;
  // Taken before the load, so that scratch blocks left by the load itself are counted along with
  // those left by the owners.
  const u32 free3 = HeapExp_FndGetTotalFreeSize(HEAP_TEMP);
  // The first input goes through the full set-up and later ones through the reload, so both ways
  // in have to give the same guarantees.
  if (!sSave) sSave = SaveData_Init();
  else SaveData_PortLoad(sSave);
  if (!sSave) Stop("no save object");
  if (SaveData_LoadCheckStatus(sSave) & ~0x3Fu) Stop("a status bit past the six");
  if (SaveData_DataExists(sSave)) {
    // The copies chosen, as save.bin holds them: the check of the extra
    // areas mends their keys in the loaded misc block after the read.
    static u8 chosen[SAVE_IMAGE_SIZE];
    for (u32 r = 0; r < SAVE_REGION_COUNT; r++) {
      const SaveBlockInfo &b = sSave->blockInfo[r];
      // The low bit alone picks the half, which keeps the offset within two halves even if the
      // copy number is wrong; that number is checked after the loop.
      const size_t at = (size_t)(sSave->currentCopy[r] & 1) * SAVE_HALF_SIZE + b.offset;
      // Bytes the file does not have count as 0xFF, so the region is filled first and then covered
      // by what is there. The test of the offset also keeps file.size() - at from wrapping below
      // zero.
      std::memset(chosen + b.offset, 0xFF, b.size);
      if (at < file.size()) std::memcpy(chosen + b.offset, file.data() + at, std::min<size_t>(b.size, file.size() - at));
      if (!SaveBlockFooter_Validate(sSave, chosen, r)) Stop("data loaded under a failing footer");
    }
    if (sSave->currentCopy[0] > 1 || sSave->currentCopy[1] > 1) Stop("a copy past the two");
  }
  // Runs even when no data exists, so the owners are also tried on the blocks as a refused or
  // empty save leaves them.
  UseBlocks(sSave);
  if (HeapExp_FndGetTotalFreeSize(HEAP_TEMP) != free3) Stop("blocks left in the scratch heap");
  return 0;
}
