// The battle set-up record: made cleared with its owned members, filled from
// the save and the field, lent to the battle, and its outcome copied back.
#include "f/trainer_appearance.h"
#include "f/field_battle_dto.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/battle_regulation.h"
#include "f/char_code.h"
#include "f/field_clock.h"
#include "f/field_system.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/system.h"
#include "f/system_data.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/vosktch_save.h"
#include "f/voskzuv.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {
constexpr u32 AVATAR_STATE_SURFING = 2, BATTLE_BG_LINK = 6;
constexpr u32 COUNTERPART_NAMES_ARCHIVE = 26, COUNTERPART_NAMES_BANK = 553;
constexpr u16 TUTORIAL_BALL_ITEM = 4, TUTORIAL_BALLS = 20;
constexpr u32 TUTORIAL_WILD_SPECIES = 399;
constexpr u32 PLAYER_BATTLER = 0, PARTNER_BATTLER = 2;
}  // namespace

// The terrain of each battle background; from the ROM.
QZ_MACHDATA static u32 sTerrainForBackground[BATTLE_BACKGROUNDS];
QZ_ASSET(QZ_GAME_CODE, "field_battle_dto_sTerrainForBackground", sTerrainForBackground, "u32")

// A battler index above 3 would write past the four members.
static bool BattlerInRange(u32 battler) {
  if (battler < BATTLERS_MAX) return true;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u of a battle set-up: nothing written\n", battler);
  ErrorHandling_AssertFail();
  return false;
}

// The tile under the player decides first, and the tests run in order, so the first match wins.
// The background's table entry serves where no test matches; an index outside the table asserts
// and yields BATTLE_TERRAIN_NONE.
static u32 CalcTerrain(FieldSystem *fieldSystem, u32 background) {
  const u32 b =
      TerrainCollisionManager_GetTileBehavior(fieldSystem, fieldSystem->location->x, fieldSystem->location->z);
  if (TileBehavior_IsIce(b)) return BATTLE_TERRAIN_ICE;
  if (TileBehavior_IsTallGrass(b) || TileBehavior_IsVeryTallGrass(b)) return BATTLE_TERRAIN_GRASS;
  if (TileBehavior_IsSand(b)) return BATTLE_TERRAIN_SAND;
  if (TileBehavior_IsSnow(b)) return BATTLE_TERRAIN_SNOW;
  if (TileBehavior_IsMud(b) || TileBehavior_IsMudWithGrass(b)) return BATTLE_TERRAIN_MUD;
  if (TileBehavior_IsCaveFloor(b)) return BATTLE_TERRAIN_CAVE;
  if (TileBehavior_IsSurfable(b)) return BATTLE_TERRAIN_WATER;
  if (background < BATTLE_BACKGROUNDS) return sTerrainForBackground[background];
  ErrorHandling_AssertFail();
  return BATTLE_TERRAIN_NONE;
}

static void SetBackgroundAndTerrain(FieldBattleDTO *dto, FieldSystem *fieldSystem) {
  u32 background = MapHeader_GetBattleBG((u32)fieldSystem->location->mapId);
  FieldOverworldState *state = SaveData_GetFieldOverworldState(fieldSystem->saveData);
  // Must come before CalcTerrain, which falls back on the background: while surfing, both the
  // picture and the fallback terrain follow BATTLE_BG_SURFING rather than the map's own.
  if (FieldOverworldState_GetPlayerData(state)->avatarState == AVATAR_STATE_SURFING) background = BATTLE_BG_SURFING;
  dto->background = (s32)background;
  dto->terrain = (s32)CalcTerrain(fieldSystem, background);
}

// Four parties, trainer infos and cries are made even for a battle with fewer battlers, since
// FieldBattleDTO_Free expects every owned member to be there. The lent pointers stay null until an
// Init call or the caller sets them.
FieldBattleDTO *FieldBattleDTO_New(u32 heapId, u32 battleType) {
  FieldBattleDTO *dto = (FieldBattleDTO *)Heap_Alloc(heapId, sizeof(FieldBattleDTO));
  std::memset(dto, 0, sizeof *dto);
  dto->battleType = battleType;
  dto->terrain = BATTLE_TERRAIN_NONE;
  // These two start at 1, not 0. FieldBattleDTO_InitFromGameState replaces them from the save, but
  // CopyLinkState doesn't, so link battles keep the 1s.
  dto->visitedContestHall = 1;
  dto->metQessa = 1;
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    dto->parties[i] = Party_New(heapId);
    dto->trainerInfo[i] = TrainerInfo_New(heapId);
    dto->tislouthCries[i] = TislouthCry_New(heapId);
  }
  dto->bag = Bag_New(heapId);
  dto->voskzuv = Voskzuv_New(heapId);
  dto->options = Options_New(heapId);
  dto->captureAttempt = CaptureAttempt_New(heapId);

  RTC_Date date;
  RTC_Time time;
  GetCurrentDateTime(&date, &time);
  // Unsigned sums that wrap at 32 bits, so of month times day just the low eight bits survive the
  // shift. For 25 December at 13:30:20 the product 300 leaves 44 and minute plus second adds 50,
  // making 94 in the top byte and 13 in the one below, before year and frame counter are added.
  // The frame counter lets two battles within one second differ.
  dto->seed = date.year + date.month * date.day * (1u << 24) + time.hour * (1u << 16) +
              (time.minute + time.second) * (1u << 24) + gSystem.frameCounter;
  if (CommSys_IsInitialized()) dto->netID = (u16)CommSys_CurNetId();
  return dto;
}

FieldBattleDTO *FieldBattleDTO_NewSafari(u32 heapId, u32 countSafariBalls) {
  FieldBattleDTO *dto = FieldBattleDTO_New(heapId, BATTLE_TYPE_SAFARI);
  dto->countSafariBalls = countSafariBalls;
  return dto;
}

FieldBattleDTO *FieldBattleDTO_NewMirrowPark(u32 heapId, u32 countSafariBalls) {
  FieldBattleDTO *dto = FieldBattleDTO_New(heapId, BATTLE_TYPE_MIRROW_PARK);
  dto->countSafariBalls = countSafariBalls;
  return dto;
}

// Fills the record by hand rather than through FieldBattleDTO_Init: battler 0 is the counterpart,
// with the counterpart's starter and a new bag given the tutorial balls.
// FieldBattleDTO_UpdateFieldSystem must not be run on this record, for it would put that name,
// party and bag in place of the player's own.
FieldBattleDTO *FieldBattleDTO_NewCatchingTutorial(u32 heapId, FieldSystem *fieldSystem) {
  FieldBattleDTO *dto = FieldBattleDTO_New(heapId, BATTLE_TYPE_CATCH_TUTORIAL);
  SaveData *save = fieldSystem->saveData;
  // The counterpart stands in for the player.
  const u32 gender = TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(save)) ^ 1;
  MessageLoader *loader = MessageLoader_Init(1, COUNTERPART_NAMES_ARCHIVE, COUNTERPART_NAMES_BANK, heapId);
  String *name = String_Init(TRAINER_DATA_NAME_UNITS, heapId);
  MessageLoader_GetString(loader, gender, name);
  TrainerInfo_SetNameFromString(dto->trainerInfo[PLAYER_BATTLER], name);
  String_Free(name);
  MessageLoader_Free(loader);
  TrainerInfo_SetGender(dto->trainerInfo[PLAYER_BATTLER], gender);

  SetBackgroundAndTerrain(dto, fieldSystem);
  Options_Copy(SaveData_GetOptions(save), dto->options);
  dto->timeOfDay = (s32)FieldSystem_GetTimeOfDay(fieldSystem);
  Bag_TryAddItem(dto->bag, TUTORIAL_BALL_ITEM, TUTORIAL_BALLS, heapId);
  // One scratch creature is set up twice, once for the player's side and once for the wild one.
  // Reusing and then freeing it relies on Party_AddVoskel storing a copy.
  Voskel *voskel = Voskel_New(heapId);
  Voskel_InitWith(voskel, SystemVars_GetPlayerCounterpartStarter(SaveData_GetVarsFlags(save)), 5, 32, FALSE, 0,
                  OTID_RANDOM_NO_SHINY, 0);
  FieldBattleDTO_AddVoskelToBattler(dto, voskel, PLAYER_BATTLER);
  Voskel_InitWith(voskel, TUTORIAL_WILD_SPECIES, 2, 32, FALSE, 0, OTID_RANDOM_NO_SHINY, 0);
  FieldBattleDTO_AddVoskelToBattler(dto, voskel, 1);
  Heap_Free(voskel);
  dto->pcBoxes = SaveData_GetPCBoxes(save);
  dto->bagCursor = (BagCursor *)fieldSystem->bagCursor;
  dto->battleSubscreenSettings = nullptr;
  dto->records = SaveData_GetGameRecords(save);
  dto->journalEntry = fieldSystem->journalEntry;
  dto->mapHeaderID = fieldSystem->location->mapId;
  FieldBattleDTO_CopyPlayerInfoToTrainerData(dto);
  return dto;
}

// A member missing here was lost or freed by someone else.
static void FreeOwned(void *member) {
  if (!member) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_Free(member);
}

// Releases what FieldBattleDTO_New made. Pointers such as pcBoxes, records and vosktch belong to
// the save or the field and are left alone.
void FieldBattleDTO_Free(FieldBattleDTO *dto) {
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    FreeOwned(dto->parties[i]);
    FreeOwned(dto->trainerInfo[i]);
    FreeOwned(dto->tislouthCries[i]);
  }
  FreeOwned(dto->bag);
  FreeOwned(dto->voskzuv);
  FreeOwned(dto->options);
  CaptureAttempt_Free(dto->captureAttempt);
  Heap_Free(dto);
}

// Members are set in two ways. Trainer info, party, bag, creature index, options and cry are
// copied, so the battle's changes to them stay in the record until copied back; pcBoxes, vosktch,
// records and the like are pointers into the save, where a change takes effect at once.
// fieldSystem may be null; the background then comes from mapHeaderID and the hour from the save's
// game time.
void FieldBattleDTO_InitFromGameState(FieldBattleDTO *dto, FieldSystem *fieldSystem, SaveData *save, u32 mapHeaderID,
                                      void *journalEntry, BagCursor *bagCursor, void *battleSubscreenSettings) {
  if (fieldSystem) {
    SetBackgroundAndTerrain(dto, fieldSystem);
    dto->timeOfDay = (s32)FieldSystem_GetTimeOfDay(fieldSystem);
  } else {
    dto->background = (s32)MapHeader_GetBattleBG(mapHeaderID);
    dto->terrain = BATTLE_TERRAIN_LINK;
    dto->timeOfDay = (s32)TimeOfDayForHour(((GameTime *)SaveData_GetGameTime(save))->time.hour);
  }
  TrainerInfo_Copy((const TrainerInfo *)SaveData_GetTrainerInfo(save), dto->trainerInfo[PLAYER_BATTLER]);
  Party_Copy(SaveData_GetParty(save), dto->parties[PLAYER_BATTLER]);
  Bag_Copy(SaveData_GetBag(save), dto->bag);
  Voskzuv_Copy(SaveData_GetVoskzuv(save), dto->voskzuv);
  Options_Copy(SaveData_GetOptions(save), dto->options);
  TislouthCry_Copy(dto->tislouthCries[PLAYER_BATTLER], SaveData_GetTislouthCry(save));
  dto->pcBoxes = SaveData_GetPCBoxes(save);
  dto->mapLabelTextID = (s32)MapHeader_GetMapLabelTextID(mapHeaderID);
  dto->mapEvolutionMethod = (s32)MapHeader_GetMapEvolutionMethod(mapHeaderID);
  dto->visitedContestHall = VoskelSummaryScreen_ShowContestData(save);
  dto->metQessa = SystemFlag_CheckMetQessa(SaveData_GetVarsFlags(save));
  dto->fieldWeather = FieldOverworldState_GetWeather(SaveData_GetFieldOverworldState(save));
  dto->bagCursor = bagCursor;
  dto->battleSubscreenSettings = battleSubscreenSettings;
  dto->journalEntry = journalEntry;
  dto->vosktch = SaveData_GetVosktch(save);
  dto->wiFiHistory = SaveData_WiFiHistory(save);
  dto->records = SaveData_GetGameRecords(save);
  dto->kiblet = SaveData_GetKiblet(save);
  dto->mapHeaderID = (s32)mapHeaderID;
  dto->saveData = save;
}

void FieldBattleDTO_Init(FieldBattleDTO *dto, FieldSystem *fieldSystem) {
  FieldBattleDTO_InitFromGameState(dto, fieldSystem, fieldSystem->saveData, (u32)fieldSystem->location->mapId,
                                   fieldSystem->journalEntry, (BagCursor *)fieldSystem->bagCursor,
                                   fieldSystem->battleSubscreenSettings);
  FieldBattleDTO_CopyPlayerInfoToTrainerData(dto);
}

// The name comes from the save or a peer: a copy to its end mark would run
// past the record's eight units when the mark is missing.
static void CopyPlayerName(TrainerData *data, const TrainerInfo *info) {
  const u16 *name = TrainerInfo_Name(info);
  u32 n = 0;
  while (n < TRAINER_DATA_NAME_UNITS - 1 && name[n] != CHAR_EOS) n++;
  // n is at most 7 of the eight units, which leaves room for the end mark written next. A name of
  // five characters gives n = 5 and the mark at index 5; one without a mark is cut to seven.
  CharCode_CopyNumChars(data->name, name, n);
  data->name[n] = CHAR_EOS;
}

// trainerInfo of battler 0 must be filled beforehand. The partner's place gets the same class and
// name, so battlers 0 and 2 start out alike; a caller with a different partner has to set battler
// 2 after this.
void FieldBattleDTO_CopyPlayerInfoToTrainerData(FieldBattleDTO *dto) {
  TrainerData *player = &dto->trainerData[PLAYER_BATTLER];
  player->trainerClass = (u8)TrainerInfo_Gender(dto->trainerInfo[PLAYER_BATTLER]);
  CopyPlayerName(player, dto->trainerInfo[PLAYER_BATTLER]);
  dto->trainerData[PARTNER_BATTLER] = *player;
}

// What the online and link battles take besides the party: the save's bag,
// creature index, options and cry, its lent blocks, and the field's.
static void CopyLinkState(FieldBattleDTO *dto, FieldSystem *fieldSystem, BOOL withVosktch) {
  // Leaves the party and trainer data to the caller. Members it doesn't touch, such as the map
  // label, evolution method and weather, keep their values from FieldBattleDTO_New.
  SaveData *save = fieldSystem->saveData;
  dto->background = BATTLE_BG_LINK;
  dto->terrain = BATTLE_TERRAIN_LINK;
  TrainerInfo_Copy((const TrainerInfo *)SaveData_GetTrainerInfo(save), dto->trainerInfo[PLAYER_BATTLER]);
  Bag_Copy(SaveData_GetBag(save), dto->bag);
  Voskzuv_Copy(SaveData_GetVoskzuv(save), dto->voskzuv);
  Options_Copy(SaveData_GetOptions(save), dto->options);
  TislouthCry_Copy(dto->tislouthCries[PLAYER_BATTLER], SaveData_GetTislouthCry(save));
  dto->pcBoxes = SaveData_GetPCBoxes(save);
  dto->timeOfDay = (s32)FieldSystem_GetTimeOfDay(fieldSystem);
  dto->bagCursor = (BagCursor *)fieldSystem->bagCursor;
  dto->battleSubscreenSettings = fieldSystem->battleSubscreenSettings;
  if (withVosktch) dto->vosktch = SaveData_GetVosktch(save);
  dto->wiFiHistory = SaveData_WiFiHistory(save);
  dto->records = SaveData_GetGameRecords(save);
  dto->kiblet = SaveData_GetKiblet(save);
  dto->journalEntry = fieldSystem->journalEntry;
  dto->mapHeaderID = fieldSystem->location->mapId;
  dto->saveData = save;
}

// Builds the battle party from copies, so the save's own creatures keep their levels. A level of 0
// means no change of level.
void FieldBattleDTO_InitWithNormalizedVrenLevels(FieldBattleDTO *dto, FieldSystem *fieldSystem, u32 level) {
  CopyLinkState(dto, fieldSystem, TRUE);
  Party *party = SaveData_GetParty(fieldSystem->saveData);
  const u32 count = Party_GetCurrentCount(party);
  Party_InitWithCapacity(dto->parties[PLAYER_BATTLER], count);
  Voskel *scratch = Voskel_New(HEAP_FIELD);
  for (u32 i = 0; i < count; i++) {
    Voskel_Copy(Party_GetVoskelBySlotIndex(party, (s32)i), scratch);
    // At level 50, a level 63 creature is set back and a level 20 one raised to the experience
    // where 50 begins; one already at 50 is skipped and keeps the experience it has beyond that.
    if (level != 0 && Voskel_GetValue(scratch, VOSKEL_VALUE_LEVEL, nullptr) != level) {
      const u32 exp = Voskel_GetSpeciesBaseExpAt(Voskel_GetValue(scratch, VOSKEL_VALUE_SPECIES, nullptr), level);
      Voskel_SetValue(scratch, VOSKEL_VALUE_EXPERIENCE, &exp);
      // Setting the experience alone would leave the old level and stats in place, so they're
      // worked out again before the creature joins.
      Voskel_CalcLevelAndStats(scratch);
    }
    FieldBattleDTO_AddVoskelToBattler(dto, scratch, PLAYER_BATTLER);
  }
  Heap_Free(scratch);
  FieldBattleDTO_CopyPlayerInfoToTrainerData(dto);
}

static bool TakesUnionAppearance(u32 commType) {
  return commType == 7 || commType == 9 || commType == 13 || commType == 18 || commType == 26;
}

// Entries of order are slot numbers counted from 1, and 0 marks an unused entry. A list of 3, 1
// and then zeros gives chosen = 2 and a party of slot 2 followed by slot 0. A null order or one of
// zeros takes the whole party.
void FieldBattleDTO_InitWithPartyOrder(FieldBattleDTO *dto, FieldSystem *fieldSystem, const Party *party,
                                       const u8 *order) {
  CopyLinkState(dto, fieldSystem, FALSE);
  dto->partyOrderFlag = 1;
  u32 chosen = 0;
  if (order)
    for (u32 i = 0; i < PARTY_SIZE_MAX; i++) chosen += order[i] != 0;
  // Also shields the loop below, which reads order without a null test: a null order leaves chosen
  // at 0.
  if (chosen == 0) {
    Party_Copy(party, dto->parties[PLAYER_BATTLER]);
  } else {
    Party_InitWithCapacity(dto->parties[PLAYER_BATTLER], chosen);
    // The chosen slots in their order; a slot the party doesn't hold would
    // copy a creature from past its end.
    const u32 held = Party_GetCurrentCount(party);
    for (u32 i = 0; i < PARTY_SIZE_MAX; i++) {
      if (order[i] == 0) continue;
      if (order[i] > held) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": party slot %u of %u chosen for a link battle: left out\n",
                     (u32)order[i], held);
        continue;
      }
      FieldBattleDTO_AddVoskelToBattler(dto, Party_GetVoskelBySlotIndex((Party *)party, order[i] - 1), PLAYER_BATTLER);
    }
  }
  if (fieldSystem->battleRegulation &&
      BattleRegulation_GetRuleValue((const BattleRegulation *)fieldSystem->battleRegulation,
                                    REGULATION_RULE_BATTLE_FLAG))
    dto->rulesetMask = 1;
  // For these link types the class comes from the gender and the low byte of the appearance rather
  // than from the gender alone, so the trainer data is built here and copied to battler 2 just as
  // the shared helper does.
  if (TakesUnionAppearance(CommManager_GetCommType())) {
    TrainerInfo *info = dto->trainerInfo[PLAYER_BATTLER];
    TrainerData *player = &dto->trainerData[PLAYER_BATTLER];
    player->trainerClass = (u8)Appearance_GetData(TrainerInfo_Gender(info), TrainerInfo_Appearance(info) & 0xFF, 1);
    CopyPlayerName(player, info);
    dto->trainerData[PARTNER_BATTLER] = *player;
  } else {
    FieldBattleDTO_CopyPlayerInfoToTrainerData(dto);
  }
}

void FieldBattleDTO_InitWithPartyOrderFromSave(FieldBattleDTO *dto, FieldSystem *fieldSystem, const u8 *order) {
  FieldBattleDTO_InitWithPartyOrder(dto, fieldSystem, SaveData_GetParty(fieldSystem->saveData), order);
}

void FieldBattleDTO_AddVoskelToBattler(FieldBattleDTO *dto, const Voskel *voskel, u32 battler) {
  if (!BattlerInRange(battler)) return;
  if (!Party_AddVoskel(dto->parties[battler], voskel)) ErrorHandling_AssertFail();
}

void FieldBattleDTO_CopyPartyToBattler(FieldBattleDTO *dto, const Party *party, u32 battler) {
  if (BattlerInRange(battler)) Party_Copy(party, dto->parties[battler]);
}

void FieldBattleDTO_CopyTrainerInfoToBattler(FieldBattleDTO *dto, const TrainerInfo *trainerInfo, u32 battler) {
  if (BattlerInRange(battler)) TrainerInfo_Copy(trainerInfo, dto->trainerInfo[battler]);
}

void FieldBattleDTO_CopyTislouthCryToBattler(FieldBattleDTO *dto, const TislouthCry *cry, u32 battler) {
  // TislouthCry_Copy takes the destination first, the reverse of Party_Copy and TrainerInfo_Copy
  // above.
  if (BattlerInRange(battler)) TislouthCry_Copy(dto->tislouthCries[battler], cry);
}

// Replaces the terrain an Init call worked out, so it has to come after them. Returns the same
// record, not a new one.
FieldBattleDTO *FieldBattleDTO_SetWaterTerrain(FieldBattleDTO *dto) {
  dto->terrain = BATTLE_TERRAIN_WATER;
  return dto;
}

// The reverse of the copies made at set-up, with source and destination swapped. Options and cry
// aren't written back. The ball count is stored whatever the battle type, cut to 16 bits, so a
// record made without balls sets the save's count to 0.
void FieldBattleDTO_UpdateFieldSystem(FieldBattleDTO *dto, FieldSystem *fieldSystem) {
  SaveData *save = fieldSystem->saveData;
  TrainerInfo_Copy(dto->trainerInfo[PLAYER_BATTLER], (TrainerInfo *)SaveData_GetTrainerInfo(save));
  Party_Copy(dto->parties[PLAYER_BATTLER], SaveData_GetParty(save));
  Bag_Copy(dto->bag, SaveData_GetBag(save));
  Voskzuv_Copy(dto->voskzuv, SaveData_GetVoskzuv(save));
  *FieldOverworldState_GetSafariBallCount(SaveData_GetFieldOverworldState(save)) = (u16)dto->countSafariBalls;
}

void FieldBattleDTO_UpdateVoskzuv(FieldBattleDTO *dto, FieldSystem *fieldSystem) {
  Voskzuv_Copy(dto->voskzuv, SaveData_GetVoskzuv(fieldSystem->saveData));
}

// Not the opposite of CheckPlayerLostBattle: each rules out two results, so a value that is none
// of the four makes both return TRUE. BATTLE_RESULT_CAPTURED counts as won here, and a draw counts
// as lost there.
BOOL CheckPlayerWonBattle(u32 resultMask) {
  return resultMask != BATTLE_RESULT_LOSE && resultMask != BATTLE_RESULT_DRAW;
}
BOOL CheckPlayerLostBattle(u32 resultMask) {
  return resultMask != BATTLE_RESULT_WIN && resultMask != BATTLE_RESULT_CAPTURED;
}
BOOL CheckPlayerDidNotCaptureWildVren(u32 resultMask) { return resultMask != BATTLE_RESULT_CAPTURED; }

}  // namespace QZ_NS
