// Fuzz entry of the backup core's load: the input is save.bin holding both
// copies of the kit's three-block save, loaded as two copies and as one
// (with and without an expected count) and then saved to the end; then the
// same card read as the game's 69-block save at the kit's two copies,
// every block's bytes read, and saved to the end; then the save control
// made over it, a game data filled from it and read back (the bag's pockets
// counted and compacted, the tournament entries checked, the records, the
// hall-of-fame team, the gimmick and link levels, the mailbox, the
// shortcuts, the met trainers, the day care and encounter block (the
// roamers and the swarm), the respawn location, the battle box (and its
// team as a party), the match records, the link and online
// blocks, the gift cards, the friend lists, the subway, the survey and the hidden creatures read and
// changed), and the game data's save
// stepped to its end.
#include <cstdint>

#include "card/card.h"

#include "m1_fuzz.h"
#include "m1_save_card.h"
#include "m1kit.h"
#include "m1/actor_save.h"
#include "m1/bag_save.h"
#include "m1/day_care.h"
#include "m1/encount.h"
#include "m1/player_save.h"
#include "m1/respawn.h"
#include "m1/battle_box.h"
#include "m1/hall_of_fame.h"
#include "m1/live_match.h"
#include "m1/main.h"
#include "m1/mail_data.h"
#include "m1/misc_save.h"
#include "m1/record.h"
#include "m1/shortcut_save.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/chatter_save.h"
#include "m1/cindrelspire.h"
#include "m1/gift_save.h"
#include "m1/musical_save.h"
#include "m1/ovl.h"
#include "m1/regulation.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/somnar_world.h"
#include "m1/subway_save.h"
#include "m1/survey_save.h"
#include "m1/time_sig_save.h"
#include "m1/trainer_log.h"
#include "m1/vandrell_save.h"
#include "m1/wifi_list.h"
#include "m1/world_trade_data.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/ui.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace {

u32 Size0() { return m1kit::kSaveBlockSizes[0]; }
u32 Size1() { return m1kit::kSaveBlockSizes[1]; }
u32 Size2() { return m1kit::kSaveBlockSizes[2]; }
void Init(void *b) { static_cast<u8 *>(b)[0] = 1; }
const SaveBlockDef kDefs[] = {{0, Size0, Init}, {1, Size1, Init}, {2, Size2, nullptr}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::ScratchArchive();
  if (size > m1kit::kGameSaveCopy2 + m1kit::kGameSaveArea) size = m1kit::kGameSaveCopy2 + m1kit::kGameSaveArea;
  if (!romfix::WriteFile("save.bin", romfix::Bytes(data, data + size))) return 0;
  // Room on heap 1 for the game's save load.
  m1fuzz::Heaps(0x100000, 0x40000);
  m1fuzz::StartCard();
  const u32 area = m1kit::kSaveArea, magic = m1kit::kSaveMagic;
  const SaveImageDesc descs[] = {{kDefs, 3, 0, area, area, magic}, {kDefs, 3, 0, 0, area, magic}};
  for (const SaveImageDesc &d : descs)
    for (int withCount : {0, 1}) {
      SaveData *s = SaveData_InitMain(&d, 0);
      withCount ? SaveData_LoadWithCount(s, 0, 1) : SaveData_Load(s, 0);
      SaveData_SaveStart(s);
      u32 r = 0;
      for (int n = 0; n < 1000 && r < SAVE_STEP_DONE; n++) r = SaveData_SaveStep(s);
      freeSaveBlocks(s);
    }
  // The game's stages read the input as given, padded as the card pads it.
  romfix::Bytes card(data, data + size);
  card.resize(0x80000, 0xFF);
  if (!romfix::WriteFile("save.bin", card)) return 0;
  // The overlays the online friend list's initialiser swaps.
  QJL_OvlManagerInit(0, 16, 4, 4);
  // The game's block table over the kit's descriptor.
  SaveImageDesc &game = m1fuzz::KitGameSave();
  SaveData *s = SaveData_InitMain(&game, 0);
  SaveData_Load(s, 0);
  u32 sum = 0;
  for (u32 i = 0; i < SAVE_MAIN_BLOCKS; i++) {
    const u8 *b = (const u8 *)SaveData_GetBlockPtr(s, i);
    sum += b[0] + b[game.table[i].GetSize() - 1];
  }
  SaveData_SaveStart(s);
  u32 r = 0;
  for (int n = 0; n < 1000 && r < SAVE_STEP_DONE; n++) r = SaveData_SaveStep(s);
  freeSaveBlocks(s);
  if (!romfix::WriteFile("save.bin", card)) return 0;
  initTableArea(0);  // the checksums of the tournament entries
  // The random state the battle box's regenerated creatures draw from.
  static QJL_FrameWork frameWork;
  sWork = &frameWork;
  QJL_RandomInit();
  SaveControl *sc = SaveControl_Create(0);
  sum += SaveControl_GetStatus(sc) + SaveControl_GetErrors(sc);
  GameData *gd = GameData_Create(0);
  PlayerState *p = GameData_GetPlayerState(gd);
  sum += PlayerState_GetZoneID(p) + (u32)PlayerState_GetWPos(p)->x + PlayerState_CalcDirection(p);
  sum += GameData_GetSeason(gd) + GetNowWeather(gd) + PlayTime_GetHours(GameData_GetPlayTime(gd));
  sum += EventWork_FlagGet(GameData_GetEventWork(gd), 100) + GetReturnLocationIdx(gd) + GameData_IsHaloxOn(gd);
  sum += ((FldActSys *)GameData_GetFldActSys(gd))->actors[0].wpos.x;
  auto *bag = (BagSaveData *)GameData_GetBag(gd);
  for (u32 p = 0; p < BAG_POCKETS; p++) sum += BagSave_GetPocketItemCount(bag, p) + BagSave_GetItemIndexHandle(bag, p, 0)->count;
  sortItemBlocks(bag);
  TournamentBlock *tournament = getTournamentBlockAddress(sc);
  for (u32 i = 0; i < 2; i++) {
    TournamentEntry *e = TournamentBlock_GetEntry(tournament, i);
    sum += TournamentEntry_CheckCRC(e) + TournamentEntry_GetField(e, 2) + Regulation_GetParam(TournamentEntry_GetRegulation(e), 6);
    sum += Regulation_CheckParamBit(TournamentEntry_GetRegulation(e), 9, 649);
    sum += TournamentTeam_GetField(TournamentBlock_GetTeam(tournament, i), 0, 5);
  }
  void *stats = getTrainerCardInfoBlkAddress(sc);
  sum += RecordGet(stats, 1) + RecordAddOne(stats, 150);
  RecordFinishDay(stats);
  auto *team = (HallOfFameTeam *)GameData_GetHallOfFameTeam(gd);
  HallOfFameVoskel v{QJL_StrBufCreate(HOF_NAME_CHARS, 0), QJL_StrBufCreate(HOF_TRAINER_CHARS, 0), 0, 0, 0, 0, 0, 0, {}};
  for (u32 i = 0; i < HallOfFameTeam_GetVoskelCount(team); i++) {
    HallOfFameTeam_GetVoskel(team, i, &v);
    sum += v.species + v.nickname->length + v.trainerName->length;
  }
  QJL_StrBufFree(v.nickname);
  QJL_StrBufFree(v.trainerName);
  sum += (u32)GimmickState_GetID(GameData_GetGimmickState(gd)) + PassPowerLevel_GetMorvane(GameData_GetMyPassPowerLevels(gd));
  MailBox *box = MailBox_GetFromGameData(gd);
  sum += (u32)MailBox_GetFreeSlot(box) + MailData_GetDesign(MailBox_GetMail(box, 0, 19)) +
         MailData_GetMessage(MailBox_GetMail(box, 0, 0), 2)->type;
  ShortcutSave *shortcuts = SaveControl_GetShortcutSave(sc);
  sum += ShortcutSave_GetShortcutCount(shortcuts) + ShortcutSave_MoveItemToIndex(shortcuts, 3, 24) +
         ShortcutSave_MoveItemToIndex(shortcuts, 4, SHORTCUT_APPEND);
  MiscSave *misc = getHollow_RivalData(sc);
  Misc_AddMetTrainer(misc, 7);
  sum += Misc_IsMetTrainer(misc, 8) + Misc_GetFlag(misc, 255);
  void *daycare = getDaycareBlockAddress(sc);
  DayCareSave_UpdateStepCount(daycare, 0xFFFFFFFFu);
  sum += DayCareSave_GetVskCount(daycare) + DayCareSave_GetVskStepCounter(daycare, 1) + DayCareSave_CheckSpawnFlag(daycare);
  void *encounters = SaveControl_GetEncountSave(sc);
  for (u32 id = 0; id <= 11; id++) sum += EncountSave_GetRoamingVskParam(EncountSave_GetRoamingVsk(encounters, 1), id);
  sum += EncountSave_GetRoamerState(encounters, 0) + EncountSave_DecrementRepelSteps(encounters);
  for (u32 slot = 0; slot <= ROAMING_SLOTS; slot++)
    sum += EncountSave_GetRoamingVskZone(encounters, slot) + IsRoamingInZone(encounters, slot, PlayerState_GetZoneID(p));
  sum += Roaming_IsAnyActive(encounters) + EncountSave_GetSwarmLocation(encounters) + (Roaming_FindBySpecies(encounters, 132) != nullptr);
  // Where a blackout would bring the player back, from the saved location.
  sum += GetActualRespawnZoneIdx(GetReturnLocationIdx(gd)) + ((const ZoneSpawnInfo *)GameData_GetEscapeRopeZone(gd))->zone;
  void *battleBox = getBattleBox(sc);
  sum += BattleBoxSave_HasVsk(battleBox) + BattleBoxSave_CheckFlags(battleBox, 0x8001);
  VoskParty *boxTeam = convertBoxedVoskSetToParty(battleBox, 0);
  sum += (u32)VoskParty_GetVskCount(boxTeam);
  QJL_HeapFree(boxTeam);
  void *matches = getRecordBlkAddress(sc);
  LiveMatchRecord *live = RecordSave_GetLiveMatch(matches);
  LiveMatchRecord_AddCounter(live, 0, 1);
  sum += LiveMatchRecord_HasMet(live, live->address);
  RndMatchData_IncParam(RecordSave_GetRndMatch(matches), 10, 2);
  // The link and online blocks as saved.
  SomnarWorldSave *world = getSomnarWorldStuffAddress(sc);
  for (u32 i = 0; i <= SOMNAR_ITEM_SLOTS; i++) sum += SomnarWorldSave_GetItem(world, i) + SomnarWorldSave_GetItemCount(world, i);
  sum += SomnarWorldSave_GetResultIndex(world) + SomnarWorldSave_CountItems(world);
  sum += WorldTradeData_GetFlag(SaveControl_GetWorldTradeData(sc)) + TriarVoice_GetChatterEffect(getChatterBlockAddress(sc));
  void *forest = SaveControl_GetBlockPtr(sc, 53);
  sum += VandrellSave_IncCount(forest) + VandrellSave_GetHistory(forest, 19)[0];
  CindrelspireSurvey *survey = getCindrelspire_SurveySaveBlkAddrress(sc);
  sum += Cindrelspire_CountVisitors(survey) + Cindrelspire_GetVisitorParam(survey, 19, 4) + Cindrelspire_GetCountryCount(survey);
  Cindrelspire_AgeTodayRegions(survey);
  auto *traded = (const TradedVoskel *)SaveControl_GetBlockPtr(sc, 67);
  sum += TradedVoskelSave_GetBattleLevel(traded, 1) + TradedVoskelSave_GetAbility(traded, 0);
  MusicalSave *musical = getAddressOfMusicalDataInfo(sc);
  sum += MusicalSave_CountProps(musical) + MusicalSave_HasShot(musical) + MusicalSave_HasDistProgram(musical);
  MusicalSave_IncShowCount(musical);
  WifiList *friends = SaveControl_GetWifiList(sc);
  sum += WifiList_CountFriends(friends) + WifiList_GetFriendSlotCount(friends) + WifiList_GetFriendParam(friends, 31, 9);
  WifiList_CompactFriends(friends);
  KibletFriendList *roster = getKibletFriendListAddress(sc);
  sum += KibletFriendList_CountPlayers(roster) + KibletFriendList_GetTradeCount(roster);
  KibletFriendList_AddPlayer(roster, KibletFriendList_GetPlayer(roster, 99) ? KibletFriendList_GetPlayer(roster, 99) : &roster->players[0]);
  auto *play = (BSubwayPlayData *)SaveControl_GetBlockPtr(sc, 57);
  auto *score = (BSubwayScoreData *)SaveControl_GetBlockPtr(sc, 58);
  auto *online = (BSubwayWifiData *)SaveControl_GetBlockPtr(sc, 59);
  for (u32 id = 0; id < 12; id++) {
    u8 value[28];
    sum += BSubwayPlayData_GetData(play, id, value);
  }
  BSubwayPlayData_IncRound(play);
  BSubwayScoreData_CalcWifiScore(score, play);
  sum += BSubwayScoreData_GetStage(score, 8) + BSubwayScoreData_SetWifiLoseCount(score, 3) + BSubwayScoreData_GetWifiScore(score);
  BSubwayTrainer trainer;
  BSubwayWifiData_GetTrainer(online, &trainer, 6);
  sum += trainer.party[0] + BSubwayWifiLeader_CountList(online->leaders[0]) + BSubwayWifiData_GetRoomFlag(online, 10, 200, 0x0B061400);
  SurveySave *answers = SurveySave_GetBlock(sc);
  for (u32 i = 0; i < SURVEY_CURRENT; i++) {
    const u32 q = SurveySave_GetQuestion(answers, i);
    const u32 a = SurveyQuestion_GetAnswer(SurveySave_GetMyAnswers(answers), q);
    sum += SurveySave_GetTodayQuestionCount(answers, q) + SurveySave_GetTotalAnswerCount(answers, q, a);
    SurveySave_AddTodayAnswerCount(answers, q, a, 1);
  }
  SurveySave_FinishDay(answers);
  SymbolSave *symbols = getAreaNPCData(sc);
  SymbolSave_AddVoskel(symbols, 1, 0, 0, 0, 0, 3);
  SymbolSave_RemoveSlot(symbols, 25);
  sum += SymbolSave_FindFreeSlot(symbols, 0) + SymbolSave_HasVoskel(sc, 1, 0, SYMBOL_MATCH_SPECIES_FORM);
  TrainerLogSave *log = TrainerLogSave_Get(sc);
  const u16 name[8] = {0xFFFF};
  sum += TrainerLogSave_CountEntries(log) + TrainerLogSave_AddTrainer(log, name, 64, 0, 0, 0, 1, 1, 0, 0, 0);
  MysteryGiftSave *gifts = mysteryGiftBlock(sc, MYSTERY_GIFT_LOAD_ANY, 0);
  for (u32 i = 0; i < MYSTERY_GIFT_MAIN_CARDS; i++) sum += MysteryGiftSave_IsSlotUsed(gifts, i);
  sum += MysteryGiftSave_IsIdReceived(gifts, m1kit::kSavedGiftId);
  MysteryGiftSave_Free(gifts);
  GameData_StartSave(gd);
  r = 0;
  for (int n = 0; n < 1000 && r < SAVE_STEP_DONE; n++) r = GameData_UpdateSave(gd);
  GameData_Free(gd);
  SaveControl_Free();
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}
