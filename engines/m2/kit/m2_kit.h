// Engine M2's kit, one unit per area of the program: each kit_<area>.cpp
// holds that area's ROM tables and files, m2_kit.cpp lays the tables out in
// the main program and builds the images. What more than one unit needs is
// here: the editions, the table record, the byte writers and each unit's
// tables and files.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kit_lz.h"
#include "kit_staff_roll.h"
#include "kit_zaln_trainers.h"
#include "romfix/romfix.h"
#include "kit_halox.h"

namespace m2kit {

using romfix::Bytes;

struct Edition {
  const char *code;
  const char *title;
  const char *folder;  // the launcher's folder name
  uint32_t seed;
  uint32_t heapQvt[2], heapQvw[2];  // root sizes, doubled by the engine
  uint32_t battleOvls[3];           // the row's last battle overlay, the two non-battle ones
};

struct Table {
  std::string name;
  std::string layout;
  Bytes bytes;
};

constexpr uint32_t kMiddlewareAt = 0x7F00;  // the sound middleware's decibel table in the main program
constexpr const char *kSndArcPath = "snd/sound.bin";
// The link records' words and sentences in the message archive.
constexpr uint32_t kWordFile = 490, kSentenceFile = 510, kSentenceTypes = 7, kSentences = 16, kWordCategories = 13;
inline uint32_t WordCategorySize(uint32_t c) { return c == kWordCategories - 1 ? 200 : 130; }

// Archive n's path: a/<n/100>/<(n/10)%10>/<n%10>.
std::string ArchivePath(uint32_t n);

// Little-endian values (m2_kit.cpp).
void Add32(Bytes &b, uint32_t v);
Bytes Words(std::initializer_list<uint32_t> values);
Bytes Floats(std::initializer_list<float> values);  // single precision, their bits
void Add16(Bytes &b, uint16_t v);
void Put16(Bytes &b, uint32_t at, uint32_t v);
Bytes U16s(std::initializer_list<uint32_t> values);
Bytes U16Run(uint32_t count, uint32_t first);  // first, first + 1, ...
Bytes Vec(int32_t x, int32_t y, int32_t z);
// kit_beacon_detail.cpp: eight 16-colour text layers over both screens, as
// the beacon detail and festival mission screens set them up.
Bytes TextLayerSetups();

// The main program's tables run by run, each appending in layout order.
// kit_staff_roll.cpp: archive 215, the credits' texts (message file 369)
// and the lost battle's (bank 42), and the closing scenes' tables; the
// credits' writer is in kit_staff_roll.h.
romfix::File StaffRollArchive();
romfix::File StaffRollArchive(const std::vector<CreditRecord> &credits);
Bytes CreditsMessageFile();
Bytes BattleLoseMessageFile();
void ClosingSceneTables(std::vector<Table> &t);
void SystemTables(const Edition &e, std::vector<Table> &t);  // kit_system.cpp
void EventTables(std::vector<Table> &t);                      // kit_events.cpp
void NetTables(std::vector<Table> &t);                        // kit_net.cpp
void GraphicsTables(std::vector<Table> &t);                   // kit_graphics.cpp
void CreatureTables(std::vector<Table> &t);                   // kit_creature.cpp
void ScriptTables(std::vector<Table> &t);                     // kit_script.cpp
void FieldTables(std::vector<Table> &t);                      // kit_field.cpp
void PilotPlaceTables(std::vector<Table> &t);                 // kit_field.cpp
void ActorTables(std::vector<Table> &t);                      // kit_actor.cpp
void CellActorTables(std::vector<Table> &t);                  // kit_graphics.cpp
void SoundTables(std::vector<Table> &t);                      // kit_sound.cpp
void UiTables(std::vector<Table> &t);                         // kit_ui.cpp
void ScriptCommandTables(std::vector<Table> &t);              // kit_script.cpp
void BattleFlowTables(std::vector<Table> &t);                 // kit_battle_server.cpp
void BattleMoveTables(std::vector<Table> &t);                 // kit_battle_move_sequence.cpp
void BattleFlowTablesF(std::vector<Table> &t);                // kit_battle_server_formats.cpp
void BattleKitLearnsets(std::vector<Bytes> &learnsets);       // kit_battle_server_formats.cpp
void BattleDamageTables(std::vector<Table> &t);               // kit_battle_damage.cpp
void BattleDisplayTables(std::vector<Table> &t);              // kit_battle_display.cpp
void BattleViewOpsTables(std::vector<Table> &t);              // kit_battle_view_ops.cpp
void BattleStringTables(std::vector<Table> &t);               // kit_battle_strings.cpp
void BattleScuTables(std::vector<Table> &t);                  // kit_battle_scu.cpp
// kit_battle_scu.cpp: the upper screen's members of archive 11.
void BattleScuMembers(std::vector<Bytes> &members);
Bytes BattleViewArchive();                                    // kit_battle_scu.cpp: archive 11
void BattleEntryTables(std::vector<Table> &t);                // kit_battle_entry.cpp
void BattleClientTables(std::vector<Table> &t);               // kit_battle_client.cpp
void BattleSelectTables(std::vector<Table> &t);               // kit_battle_select.cpp
void BattleAITables(std::vector<Table> &t);                   // kit_battle_ai.cpp
void BattleTrAITables(std::vector<Table> &t);                 // kit_battle_trai.cpp
void BattleEffvmTables(std::vector<Table> &t);                // kit_battle_effvm.cpp
void BattleEffvmCameraTables(std::vector<Table> &t);          // kit_battle_effvm_camera.cpp
std::vector<romfix::File> EffectScriptArchives();             // kit_battle_effvm.cpp: archives 65, 66
void BattleParticleTables(std::vector<Table> &t);             // kit_battle_particle.cpp
Bytes BattleParticleArchive();                                // kit_battle_particle.cpp: archive 6
std::vector<romfix::File> EffectBackgroundArchives();         // kit_battle_effvm.cpp: archives 94, 231
Bytes TrAIScriptArchive();                                    // kit_battle_trai.cpp: archive 169
void BattleKitTrAIMoves(std::vector<Bytes> &moves);           // kit_battle_trai.cpp: into the move archive, after BattleKitMoves
// kit_battle_trai.cpp: the AI trainer of the double battle, before BattleKitAITrainers.
void BattleKitTrAITrainers(std::vector<Bytes> &data, std::vector<Bytes> &parties, Bytes (*record)(uint8_t, uint8_t, uint8_t, uint8_t),
                           Bytes (*entry)(uint8_t, uint8_t, uint8_t, uint32_t, uint32_t, uint32_t, std::initializer_list<uint32_t>));
void BattleKitAIItems(std::vector<Bytes> &records);           // kit_battle_ai.cpp: into the item archive, after the bag's
void BattleKitAITrainers(std::vector<Bytes> &data);           // kit_battle_ai.cpp: after BattleKitTrainers
// kit_battle_damage.cpp: the battle kit's moves and trainer, into the archives' members.
void BattleKitMoves(std::vector<Bytes> &moves);
void BattleKitTrainers(std::vector<Bytes> &data, std::vector<Bytes> &parties, Bytes (*record)(uint8_t, uint8_t, uint8_t, uint8_t),
                       Bytes (*entry)(uint8_t, uint8_t, uint8_t, uint32_t, uint32_t, uint32_t, std::initializer_list<uint32_t>));
void BattleKitWholeBattle(std::vector<Bytes> &parties);       // kit_battle_trainer.cpp: after BattleKitTrainers
void FieldPrinterTables(std::vector<Table> &t);               // kit_field_printer.cpp
void BattleCalcTables(std::vector<Table> &t);                 // kit_battle_calc.cpp
void BattleBagTables(std::vector<Table> &t);                  // kit_battle_bag.cpp
void BattleKitBagItems(std::vector<Bytes> &records);           // kit_battle_bag.cpp: into the item archive
void BattleExpTables(std::vector<Table> &t);                  // kit_battle_exp.cpp
void BattleKitExpItems(std::vector<Bytes> &records);          // kit_battle_exp.cpp: into the item archive
void BattleHandlerTables(std::vector<Table> &t);              // kit_battle_handler.cpp
void BattleEffectTables(std::vector<Table> &t);               // kit_battle_effects.cpp
void BattleHandlerListTables(std::vector<Table> &t);          // kit_battle_moves.cpp
void BattleAbilityReactionTables(std::vector<Table> &t);      // kit_battle_ability_reactions.cpp
void BattleKitHandlerMoves(std::vector<Bytes> &moves);        // kit_battle_moves.cpp: after BattleKitMoves
void BattleKitHandlerItems(std::vector<Bytes> &records);      // kit_battle_abilities.cpp: into the item archive
void BattleKitItemFamilies(std::vector<Bytes> &records);      // kit_battle_item_families.cpp: into the item archive
void BattleItemFamilyTables(std::vector<Table> &t);           // kit_battle_item_families.cpp
void BattleKitItemReactions(std::vector<Bytes> &records);     // kit_battle_item_reactions.cpp: into the item archive
void BattleMoveDamageTables(std::vector<Table> &t);           // kit_battle_move_damage.cpp
void BattleMoveStatusTables(std::vector<Table> &t);           // kit_battle_move_status.cpp
void BattleKitMoveStatusMoves(std::vector<Bytes> &moves);     // kit_battle_move_status.cpp: after BattleKitHandlerMoves
void BattleMoveRuleTables(std::vector<Table> &t);             // kit_battle_move_rules.cpp
void BattleKitMoveStatMoves(std::vector<Bytes> &moves);       // kit_battle_move_stats.cpp: after BattleKitMoveStatusMoves
void BattleKitMoveStatItems(std::vector<Bytes> &records);     // kit_battle_move_stats.cpp: into the item archive
void BattleKitMoveCombos(std::vector<Bytes> &moves);          // kit_battle_move_combos.cpp: after BattleKitMoveStatusMoves
void BattleMoveComboTables(std::vector<Table> &t);            // kit_battle_move_combos.cpp: after BattleHandlerListTables
void BattleKitMoveEffectMoves(std::vector<Bytes> &moves);      // kit_battle_move_effects.cpp: after BattleKitMoveStatusMoves
void BattleAbilityTables(std::vector<Table> &t);             // kit_battle_ability_stats.cpp
void DayCarePersonal(std::vector<Bytes> &personal);           // kit_field_daycare.cpp
void DayCareEggTables(std::vector<Table> &t);                 // kit_field_daycare.cpp
std::vector<romfix::File> DayCareArchives();                   // kit_field_daycare.cpp
void FieldWeatherTables(std::vector<Table> &t);               // kit_field_weather.cpp
std::vector<romfix::File> FieldWeatherArchives();              // kit_field_weather.cpp
void FieldShopTables(std::vector<Table> &t);                  // kit_field_shop.cpp
std::vector<romfix::File> FieldShopArchives();                 // kit_field_shop.cpp
Bytes ShopMessageFile();                                       // kit_field_shop.cpp
void PartySelectTables(std::vector<Table> &t);                 // kit_field_party_select.cpp
void UnionMsgTables(std::vector<Table> &t);                    // kit_union.cpp
void UnionSituationTables(std::vector<Table> &t);              // kit_union_situation.cpp
Bytes UnionMessageFile();
void UnionFigureTables(std::vector<Table> &t);                  // kit_union_figures.cpp
romfix::File UnionEffectArchive();                             // kit_union_figures.cpp: archive 88
Bytes CommEntryMessageFile();                                  // kit_union_figures.cpp: file 33
Bytes PartySelectMessageFile();                                // kit_field_party_select.cpp
void ItemIconMembers(std::vector<Bytes> &m);                   // kit_field_party_select.cpp
Bytes IconArchive();                                           // kit_field_party_select.cpp
void FieldFestMissionTables(std::vector<Table> &t);            // kit_field_fest_mission.cpp
std::vector<romfix::File> FieldFestMissionArchives();          // kit_field_fest_mission.cpp
void AvenueTables(std::vector<Table> &t);                      // kit_avenue.cpp
std::vector<romfix::File> AvenueArchives();                    // kit_avenue.cpp: archive 244
Bytes ResortShopMessageFile();                                 // kit_avenue.cpp: file 610 of archive 3
// kit_battle_vren.cpp: the battle creature's typed species and tables.
void BattleVrenSpecies(std::vector<Bytes> &members);
void BattleVrenTables(std::vector<Table> &t);
void FieldEffectTables(std::vector<Table> &t);                // kit_field_effects.cpp
void FieldEffectFollowTables(std::vector<Table> &t);          // kit_field_effects.cpp
void FieldEncountTables(std::vector<Table> &t);               // kit_field_encount.cpp
void FieldWildEncountTables(std::vector<Table> &t);           // kit_field_encount.cpp
Bytes KitGrassEncounterTable();                               // kit_field_encount.cpp
void PhenomenonTables(std::vector<Table> &t);                 // kit_field_phenomena.cpp
void PhenomenonArchiveMembers(std::vector<Bytes> &members);   // kit_field_phenomena.cpp
// kit_box_search.cpp: the box search's tables, its texts in the storage
// box's file 13, its other message files, archive 117's members and archive 97.
void BoxSearchTables(std::vector<Table> &t);
void BoxSearchTexts(std::vector<std::vector<uint16_t>> *box);
void BoxSearchMessageFiles(std::vector<Bytes> *members);
// kit_qms.cpp: the sentence input's tables and its 27 search banks (message
// files 800-826); the text of an initial's bank line.
constexpr uint32_t kQmsInitialFile = 800;
void QmsTables(std::vector<Table> &t);
void QmsMessageFiles(std::vector<Bytes> *members);
std::vector<uint16_t> QmsInitialText(uint32_t initial, uint32_t line);
// kit_qms_view.cpp: the sentence input view's tables, archive 42 and its
// message files 158 (the groups' names) and 159 (guidance and buttons).
void QmsViewTables(std::vector<Table> &t);
Bytes QmsViewArchive();
void QmsViewMessageFiles(std::vector<Bytes> *members);
std::vector<uint16_t> QmsGroupName(uint32_t group);
void BoxSearchMembers(std::vector<Bytes> *members);
std::vector<romfix::File> BoxSearchArchives();
void SurfTables(std::vector<Table> &t);                       // kit_field_surf.cpp
void SurfArchiveMembers(std::vector<Bytes> &members);         // kit_field_surf.cpp
Bytes SaveAnimeArchive();                                     // kit_field_surf.cpp
void FieldMenuScreenTables(std::vector<Table> &t);            // kit_field_menu_screen.cpp
Bytes FieldMenuArchive();                                     // kit_field_menu_screen.cpp
Bytes FieldMenuUiArchive();                                   // kit_field_menu_screen.cpp
// 2D members of the screens' archives (kit_field_menu_screen.cpp): tiles of
// 16 colours, each one colour index; palettes; a 32 x 24 screen; one cell
// of 8 x 8 (size 0) or 16 x 16 (size 1); n looping sequences (the ones
// listed play once); n object tiles of one colour.
Bytes Tiles(std::initializer_list<uint8_t> colours);
Bytes Palettes(const std::vector<uint16_t> &colours);
Bytes Screen(uint16_t t);
Bytes Screen(const std::vector<uint16_t> &entries);
Bytes OneCell(uint16_t size, uint16_t palette);
Bytes Sequences(uint32_t n, std::initializer_list<uint32_t> once);
Bytes ObjTiles(uint32_t n, uint8_t colour);
// A picture of text on a 32 x 24 tile screen, each line at its top tile
// row, from tile column `left` or centred, a character one tile across and
// two down: its tiles (0 clear, 1 paper in colour 3, then the letters in 1
// with their shadows in 2 over colour 3) and its screen's entries (paper
// where no letter stands).
struct TextLine {
  static constexpr uint32_t kCentred = ~0u;
  uint32_t row;
  const char *text;
  uint32_t left = kCentred;
};
struct TextPicture {
  Bytes tiles;
  std::vector<uint16_t> entries;
  Bytes Screen() const { return m2kit::Screen(entries); }
};
TextPicture TextPictureOf(std::initializer_list<TextLine> lines);
// A layer's header (QJL_BGSysHeader) of a 16-colour 256 x 256 text layer.
Bytes LayerSetup(uint8_t screenBase, uint8_t charBase, uint8_t priority);
// A touch rectangle's four bytes: top, bottom, left, right.
void AddRect(Bytes &b, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);
Bytes InfoBarArchive();                                       // kit_field_menu_screen.cpp
Bytes FieldMenuNameFile();                                    // kit_field_menu_screen.cpp
void ShortcutMenuTables(std::vector<Table> &t);               // kit_field_menu_screen.cpp
Bytes ShortcutArchive();                                      // kit_field_menu_screen.cpp
Bytes ShortcutNameFile();                                     // kit_field_menu_screen.cpp
void OptionsTables(std::vector<Table> &t);                    // kit_options.cpp
romfix::File OptionsArchive();                                // kit_options.cpp
Bytes OptionsMessageFile();                                   // kit_options.cpp: message file 32
void BattlePlistDispTables(std::vector<Table> &t);            // kit_battle_plist_disp.cpp
Bytes BattlePlistMessageFile();                               // kit_battle_plist_disp.cpp: message file 2
Bytes BattlePlistArchive();                                   // kit_battle_plist_disp.cpp: archive 99
void SubwayRecordsTables(std::vector<Table> &t);              // kit_subway_records.cpp
void VsMultiListTables(std::vector<Table> &t);                // kit_vs_multi_list.cpp
void ReportTables(std::vector<Table> &t);                     // kit_report.cpp
void BeaconViewTables(std::vector<Table> &t);                 // kit_beacon_view.cpp
void FMissionTables(std::vector<Table> &t);                   // kit_fmission.cpp
void DownloadPlayTables(std::vector<Table> &t);               // kit_download_play.cpp
std::vector<romfix::File> DownloadPlayFiles();                // kit_download_play.cpp: the program, its icon
void DownloadPlayMessageFiles(std::vector<Bytes> &members);   // kit_download_play.cpp: message files 92, 102
romfix::File DownloadPlayArtArchive();                         // kit_download_play.cpp: archive 139
void DownloadPlayTitleArt(std::vector<Bytes> &m);              // kit_download_play.cpp: archive 33's 37-39
romfix::File ReportArchive();                                 // kit_report.cpp: archive 193
Bytes ReportMessageFile();                                    // kit_report.cpp: message file 359
void WifiClubTables(std::vector<Table> &t);                   // kit_wifi_club.cpp
void ZalnListTables(std::vector<Table> &t);                   // kit_zaln_list.cpp
Bytes TournamentFile();  // kit_zaln_list.cpp: the tournament file with valid and invalid records
void DrawingTables(std::vector<Table> &t);                    // kit_drawing.cpp
Bytes DrawingBrushPatterns();                                 // kit_drawing.cpp: 3 sizes x 8 colours
Bytes DrawingMessageFile();                                   // kit_drawing.cpp: message file 103
void SpinTradeTables(std::vector<Table> &t);                  // kit_spin_trade.cpp
void QxtNegoTables(std::vector<Table> &t);                    // kit_qxt_nego.cpp
void SpinTradeSceneTables(std::vector<Table> &t);             // kit_spin_trade.cpp
romfix::File SpinTradeCountdownArchive();                     // kit_spin_trade.cpp: archive 181
romfix::File SpinTradeArchive();                              // kit_spin_trade.cpp: archive 180
Bytes SpinTradeGameMessageFile();                             // kit_spin_trade.cpp: message file 46
Bytes SpinTradeReceiptMessageFile();                          // kit_spin_trade.cpp: message file 47
void TrainerCardTables(std::vector<Table> &t);                // kit_trainer_card.cpp
void BadgeViewTables(std::vector<Table> &t);                  // kit_trainer_card.cpp
std::vector<romfix::File> TrainerCardArchives();              // kit_trainer_card.cpp: archives 39, 40
void TrainerCardMessageFiles(std::vector<Bytes> &members);    // kit_trainer_card.cpp: message files 379, 383
Bytes SavedTrainerInfo();                                     // kit_trainer_card.cpp: the saved block 52
Bytes SavedTimeSig();                                         // kit_trainer_card.cpp: the saved block 33
Bytes SavedHaloxPhrases();                                    // kit_trainer_card.cpp: the saved block 32
void BattleBagDispTables(std::vector<Table> &t);              // kit_battle_bag_disp.cpp
Bytes BattleBagArchive();                                     // kit_battle_bag_disp.cpp: archive 98
Bytes BattleBagPocketBitsArchive();                           // kit_battle_bag_disp.cpp: archive 228
Bytes BattleBagMessageFile();                                 // kit_battle_bag_disp.cpp: message file 1
void BattleBagDispItems(std::vector<Bytes> &records);         // kit_battle_bag_disp.cpp
Bytes SubwayRecordsMessageFile();                             // kit_subway_records.cpp: message file 68
Bytes ZalnListMessageFile();                                  // kit_zaln_list.cpp: message file 406
Bytes SavedSubwayLeaders();                                   // kit_subway_records.cpp: the saved block 58
void CodeInputTables(std::vector<Table> &t);                   // kit_code_input.cpp
Bytes CodeInputArchive();                                      // kit_code_input.cpp: archive 58
Bytes CodeInputMessageFile();                                  // kit_code_input.cpp: message file 28
void HallOfFamePCTables(std::vector<Table> &t);                // kit_hall_of_fame_pc.cpp
Bytes HallOfFamePCArchive();                                   // kit_hall_of_fame_pc.cpp: archive 210
void MicTestTables(std::vector<Table> &t);                     // kit_mic_test.cpp
romfix::File MicTestArchive();                                 // kit_mic_test.cpp: archive 107
void MicTestUiMembers(std::vector<Bytes> &m);                  // kit_mic_test.cpp: interface archive
Bytes HallOfFamePCMessageFile();                               // kit_hall_of_fame_pc.cpp: message file 105
void HallOfFamePCPictures(std::vector<Bytes> &m);              // kit_hall_of_fame_pc.cpp: creature pictures
void HallOfFamePCUiMembers(std::vector<Bytes> &m);             // kit_hall_of_fame_pc.cpp: interface archive
Bytes SavedHallOfFame();                                       // kit_hall_of_fame_pc.cpp: extra image 8
// kit_voskzuv.cpp: the creature index's habitat table, archive 296, archive
// 97's search members and the saved index block (the save's block 54).
void VoskzuvTables(std::vector<Table> &t);
Bytes HabitatArchive();
void VoskzuvSearchMembers(std::vector<Bytes> &m);
void VoskzuvSearchPersonal(std::vector<Bytes> &personal);
Bytes SavedVoskzuv();
void Box2Tables(std::vector<Table> &t);                        // kit_box2.cpp
void TradeTables(std::vector<Table> &t);                       // kit_trade.cpp
void TradeBandTables(std::vector<Table> &t);                   // kit_trade_band.cpp
romfix::File TradeScreenArchive();                             // kit_trade.cpp: archive 103
Bytes TradeMessageFile();                                      // kit_trade.cpp: message file 177
void WorldTradeTables(std::vector<Table> &t);
std::vector<romfix::File> WorldTradeArchives();                  // kit_world_trade.cpp
void TradeSceneTables(std::vector<Table> &t);                  // kit_trade_scene.cpp
std::vector<romfix::File> TradeSceneArchives();                // kit_trade_scene.cpp: archives 104, 105
void Box2ObjTables(std::vector<Table> &t);                     // kit_box2_obj.cpp
void Box2UiTables(std::vector<Table> &t);                      // kit_box2_obj.cpp
void Box2UiMembers(std::vector<Bytes> &m);                     // kit_box2_obj.cpp: interface archive
Bytes Box2Archive();                                           // kit_box2_obj.cpp: archive 117
void VStatusTables(std::vector<Table> &t);                    // kit_vstatus.cpp
void DemoTables(std::vector<Table> &t);                       // kit_demo.cpp
romfix::File EvolutionSceneArchive();                         // kit_demo.cpp: archive 179
romfix::File EggSceneArchive();                               // kit_demo.cpp: archive 186
void IntroTables(std::vector<Table> &t);                       // kit_demo.cpp
Bytes IntroMessageFile();                                      // kit_text.cpp: message file 356
Bytes CDemoArchive();                                         // kit_demo.cpp: the cut-scenes' movie
void GameClearTables(std::vector<Table> &t);                  // kit_game_clear.cpp
Bytes HallOfFameDemoArchive();                                // kit_game_clear.cpp: archive 213
void GameClearMessageFiles(std::vector<Bytes> &members);      // kit_game_clear.cpp: message files 34, 41
Bytes VStatusArchive();                                       // kit_vstatus.cpp: archive 77
void VStatusMessageFiles(std::vector<Bytes> &m);              // kit_vstatus.cpp: files 110-112, 179, 380
void VStatusRibbonTables(std::vector<Table> &t);              // kit_vstatus_ribbon.cpp
void VStatusRibbonMembers(std::vector<Bytes> &m);             // kit_vstatus_ribbon.cpp: archive 77's
void VStatusRibbonMessageFiles(std::vector<Bytes> &members);  // kit_vstatus_ribbon.cpp: message file 361
void PartyListTables(std::vector<Table> &t);                   // kit_party_list.cpp
void PartyListKitItems(std::vector<Bytes> &records);           // kit_party_list.cpp: into the item archive
Bytes PartyListArchive();                                     // kit_party_list.cpp: archive 75
Bytes PartyListMessageFile();                                 // kit_party_list.cpp: message file 178
void PartyListKitMoves(std::vector<Bytes> &moves);            // kit_party_list.cpp: after the battle kit's moves
void MysteryAlbumTables(std::vector<Table> &t);               // kit_mystery_album.cpp
romfix::File MysteryGiftArchive();                             // kit_mystery_album.cpp: archive 33
void MysteryGiftMessageFile(std::vector<Bytes> &members);      // kit_mystery_album.cpp: message file 100
Bytes GiftCards();                                             // kit_mystery_album.cpp: five 204-byte cards
void MysteryAlbumPictures(std::vector<Bytes> &m);              // kit_mystery_album.cpp: into the creature pictures
void MedalBoxTables(std::vector<Table> &t);                   // kit_medal_box.cpp
void MailTables(std::vector<Table> &t);                       // kit_mail.cpp
Bytes MailArchive();                                          // kit_mail.cpp: archive 153
void QxtNegoMessageFile(std::vector<Bytes> &members);          // kit_qxt_nego.cpp: message file 45
Bytes QxtNegoArchive();                                       // kit_qxt_nego.cpp: archive 144
void MailUiMembers(std::vector<Bytes> &m);                    // kit_mail.cpp: the UI archive's member 0
void MailMessageFiles(std::vector<Bytes> &members);           // kit_mail.cpp: message files 70, 71
void MedalInfoTables(std::vector<Table> &t);                  // kit_medal_info.cpp
void BeaconDetailTables(std::vector<Table> &t);               // kit_beacon_detail.cpp
void BeaconDetailMessageFiles(std::vector<Bytes> &members);   // kit_beacon_detail.cpp: message file 10
std::vector<Bytes> BeaconDetailMembers(std::vector<Bytes> m);  // kit_beacon_detail.cpp: its members of archive 171
void LowerPanelTables(std::vector<Table> &t);                 // kit_lower_panels.cpp
romfix::File ZalnPanelArchive();                              // kit_lower_panels.cpp: archive 245
std::vector<Bytes> BeaconViewMembers(std::vector<Bytes> m);   // kit_beacon_view.cpp: into archive 171
romfix::File FMissionViewArchive();                           // kit_beacon_view.cpp: archive 259
void DowsingTables(std::vector<Table> &t);                    // kit_lower_panels.cpp
romfix::File DowsingArchive();                                // kit_lower_panels.cpp: archive 192
std::vector<romfix::File> MedalInfoArchives();                 // kit_medal_info.cpp: archive 237
void QmsSelectMembers(std::vector<Bytes> &sel);                // kit_medal_info.cpp: the select's members of archive 42
void MedalInfoMessageFiles(std::vector<Bytes> &members);      // kit_medal_info.cpp: message file 82
Bytes SavedSentences();                                        // kit_medal_info.cpp: save block 39
void MoveTutorTables(std::vector<Table> &t);                  // kit_move_tutor.cpp
Bytes MoveTutorArchive();                                     // kit_move_tutor.cpp: archive 125
Bytes MoveTutorMessageFile();                                 // kit_move_tutor.cpp: message file 401
Bytes MoveDescriptionFile();                                  // kit_move_tutor.cpp: message file 402
void TypeIconMembers(std::vector<Bytes> &m);                  // kit_move_tutor.cpp: into the interface archive
// kit_voskzuv_info.cpp: the creature entry display's tables, its banks in
// the message archive, archive 157's members, the form chain of archive 97,
// the two-form species, species 4's picture and archives 157, 165 and 229.
void VoskzuvInfoTables(std::vector<Table> &t);
void VoskzuvInfoMessageFiles(std::vector<Bytes> &m);
void VoskzuvInfoMembers(std::vector<Bytes> &m);
Bytes VoskzuvFormChainMember();
void VoskzuvInfoPersonal(std::vector<Bytes> &personal);
void VoskzuvInfoPictures(std::vector<Bytes> &m);
std::vector<romfix::File> VoskzuvInfoArchives();
// kit_voskzuv_list.cpp: the list screen's tables and archive 157's members.
void VoskzuvListTables(std::vector<Table> &t);
void VoskzuvListMembers(std::vector<Bytes> &m);
// kit_voskzuv_detail.cpp: the detail bars' tables and archive 157's members.
void VoskzuvDetailTables(std::vector<Table> &t);
void VoskzuvDetailMembers(std::vector<Bytes> &m);
// kit_voskzuv_form.cpp: the detail's form page: its tables, its labels in
// file 441, its form names (file 450) and its members of archive 157.
void VoskzuvFormTables(std::vector<Table> &t);
void VoskzuvFormLabels(std::vector<std::vector<uint16_t>> &file441);
void VoskzuvFormMessageFiles(std::vector<Bytes> &m);
void VoskzuvFormMembers(std::vector<Bytes> &m);
// kit_voskzuv_reg.cpp: the registration screen's and the detail graphics'
// tables and their members of archive 157.
void VoskzuvRegTables(std::vector<Table> &t);
void VscTables(std::vector<Table> &t);                              // kit_vsc.cpp
void IrcCompatTables(std::vector<Table> &t);                        // kit_irc_compat.cpp
void IrcGamesTables(std::vector<Table> &t);                         // kit_irc_games.cpp
void IrcMenuMembers(std::vector<Bytes> &m);                         // kit_irc_games.cpp: archive 93's
romfix::File ErrorWindowArchive();                                  // kit_irc_compat.cpp: archive 22
romfix::File IrcAppBarArchive();                                    // kit_irc_compat.cpp: archive 93
Bytes IrcAppBarMessageFile();                                       // kit_irc_compat.cpp: message file 58
void IrcResultTables(std::vector<Table> &t);                        // kit_irc_result.cpp
void IrcRankingTables(std::vector<Table> &t);                       // kit_irc_ranking.cpp
Bytes IrcRankingMessageFile();                                      // kit_irc_ranking.cpp: message file 59
romfix::File IrcRankingArchive();                                   // kit_irc_ranking.cpp: archive 76
void IrcResultMembers(std::vector<Bytes> &m);                       // kit_irc_result.cpp: archive 93's
Bytes IrcResultMessageFile();                                       // kit_irc_result.cpp: message file 60
void VscMessages(std::vector<romfix::Bytes> *members);              // kit_vsc.cpp
void VoskzuvRegMembers(std::vector<Bytes> &m);
// kit_voskzuv_map.cpp: the detail map page's tables, its members of archive
// 157 and texts of file 441, and the species habitat files (archive 176).
struct VoskzuvHabitatBlock {
  bool unknown = false;
  std::vector<uint8_t> columns;  // 85 kind bytes
};
Bytes VoskzuvHabitatFile(bool allYear, const std::vector<VoskzuvHabitatBlock> &blocks);
void VoskzuvMapTables(std::vector<Table> &t);
void VoskzuvMapMembers(std::vector<Bytes> &m);
void VoskzuvMapMessages(std::vector<std::vector<uint16_t>> &texts);
romfix::File VoskzuvHabitatArchive();
// kit_voskzuv_voice.cpp: the detail's cry page: its sprite table, its
// members of archive 157 and species 5's picture in archive 4.
void VoskzuvVoiceTables(std::vector<Table> &t);
void VoskzuvVoiceMembers(std::vector<Bytes> &m);
void VoskzuvVoicePictures(std::vector<Bytes> &m);
void VoskzuvSearchDispTables(std::vector<Table> &t);
void VoskzuvSearchDispMembers(std::vector<Bytes> &m);
void VoskzuvOpenTables(std::vector<Table> &t);

// The world tournament (kit_zaln.cpp): a trainer table row and the archive of
// one table, a rental creature record and the archive of records one a member
// (the format of a trainer set's creature files too), and a trainer's file
// list (a spare word, the count, the files) as a set's first two archives
// hold them.
struct ZalnRental {
  uint16_t species;
  uint16_t moves[4];
  uint8_t effortMask, nature;
  uint16_t item, form;
};
Bytes ZalnTrainerArchive(const std::vector<ZalnTrainer> &rows);
Bytes ZalnRentalRecord(const ZalnRental &r);
Bytes ZalnRentalArchive(const std::vector<ZalnRental> &records);
std::vector<ZalnTrainer> KitZalnTrainers();
std::vector<ZalnRental> KitZalnRentals();
Bytes ZalnTrainerFiles(const std::vector<uint16_t> &files);
std::vector<ZalnRental> KitZalnSetCreatures();
std::vector<romfix::File> ZalnSetArchives();
std::vector<romfix::File> ZalnArchives();
void ZalnTables(std::vector<Table> &t);
void VoskzuvOpenMembers(std::vector<Bytes> &m);
Bytes VoskzuvHabitatRows();                                       // kit_voskzuv.cpp: the habitat table's rows
Bytes VoskzuvScreenVRAM();                                        // kit_voskzuv_habitat.cpp
Bytes VoskzuvScreenClAct();                                       // kit_voskzuv_habitat.cpp
void VoskzuvHabitatTables(std::vector<Table> &t);
void VoskzuvHabitatMembers(std::vector<Bytes> &m);
void VoskzuvHabitatMessageFiles(std::vector<Bytes> &m);
void VoskzuvAreaListTables(std::vector<Table> &t);
void VoskzuvAreaListMembers(std::vector<Bytes> &m);
void VoskzuvSearchMessageFiles(std::vector<Bytes> &m);
Bytes SavedMedalBox();                                        // kit_medal_box.cpp: the saved block 68
std::vector<romfix::File> MedalBoxArchives();                  // kit_medal_box.cpp: archives 236, 238
void NameEntryTables(std::vector<Table> &t);                   // kit_name_entry.cpp
void BattleRecorderTables(std::vector<Table> &t);              // kit_battle_recorder.cpp
Bytes RecorderMessageFile();                                    // kit_battle_recorder.cpp: message file 8
void BattleMatchTables(std::vector<Table> &t);                 // kit_battle_match.cpp
void BattleRecorderCoreTables(std::vector<Table> &t);           // kit_battle_match.cpp
Bytes BattleRecorderArchive();                                 // kit_battle_match.cpp: archive 137
Bytes BattleMatchArchive();                                    // kit_battle_match.cpp: archive 134
std::vector<romfix::File> NameEntryArchives();                 // kit_name_entry.cpp: archives 31, 119, 120, 216
// kit_name_entry.cpp: the player-model icon's members of archive 82 (73-80)
// and its looks in archive 48 (209, 218, 269); the avenue icon's members
// of archive 83 (11-14).
void NameEntryUiMembers(std::vector<Bytes> &m);
void NameEntryModelMembers(std::vector<Bytes> &m);
void NameEntryAvenueMembers(std::vector<Bytes> &m);
void MedalBoxMessageFiles(std::vector<Bytes> &members);       // kit_medal_box.cpp: message files 78, 80, 81, 83
void StartTables(std::vector<Table> &t);                      // kit_start.cpp
std::vector<romfix::File> StartArchives();                     // kit_start.cpp: archives 26, 30, 34, 158, 162
Bytes StartMessageFile();                                     // kit_start.cpp: message file 371
Bytes StartNoticeFile();                                      // kit_start.cpp: message file 439
Bytes NewGameNameFile();                                      // kit_start.cpp: message file 54
Bytes DeleteSaveMessageFile();                                // kit_start.cpp: message file 4
Bytes DebugGameStartMessageFile();                            // kit_start.cpp: message file 363
extern const uint32_t kStartBrokenMasks[11];                  // kit_start.cpp
void BattleFieldEffectTables(std::vector<Table> &t);          // kit_battle_field_effects.cpp
void FieldCutinTables(std::vector<Table> &t);                 // kit_field_cutin.cpp
std::vector<romfix::File> FieldCutinArchives();                // kit_field_cutin.cpp
void CommBtlDemoTables(std::vector<Table> &t);                 // kit_comm_btl_demo.cpp
std::vector<romfix::File> CommBtlDemoArchives();               // kit_comm_btl_demo.cpp
void FieldPlaceNameTables(std::vector<Table> &t);             // kit_field_place_name.cpp
void BattleInputTables(std::vector<Table> &t);                // kit_battle_input.cpp
void BattleScdTables(std::vector<Table> &t);                  // kit_battle_scd.cpp
Bytes BattleInputTexts();                                     // kit_battle_input.cpp: message file 21
void BattleInputArchiveMembers(std::vector<Bytes> *members);  // kit_battle_input.cpp: into archive 11
std::vector<romfix::File> FieldPlaceNameArchives();            // kit_field_place_name.cpp
void BattleStudioTables(std::vector<Table> &t);                // kit_battle_studio.cpp
void NetOnlineTables(std::vector<Table> &t);                   // kit_net_online.cpp
std::vector<uint16_t> VswAccIdAlphabet();                     // kit_net_online.cpp: 32 codes
Bytes VswAccMessageFile();                                    // kit_net_online.cpp: message bank 107
void Wf2dMapTables(std::vector<Table> &t);                     // kit_wf2dmap.cpp
// kit_wf2dmap.cpp: the plaza characters' 13 sequences, archive 30's shadow
// (members 8-11) and archive 31's union appearances (members 1-48).
Bytes PlazaCharAnims();
void PlazaShadowMembers(std::vector<Bytes> &m);
void PlazaUnionMembers(std::vector<Bytes> &m);
// kit_wifi_mcr.cpp: the club room's tables and its members of the club
// archive (32): 7-9, 16, 17, 20, 21 and the room screens 26-29.
void WifiMcrTables(std::vector<Table> &t);
void WifiMcrMembers(std::vector<Bytes> &m);
void WifiClubViewMembers(std::vector<Bytes> &m);  // kit_wifi_club.cpp
void IrcTables(std::vector<Table> &t);                         // kit_irc.cpp
void MysteryTables(std::vector<Table> &t);                     // kit_mystery.cpp
void VoskNetTables(std::vector<Table> &t);                     // kit_vosk_net.cpp
void BattlePlistTables(std::vector<Table> &t);                 // kit_battle_plist.cpp
std::vector<romfix::File> BattleStudioArchives();              // kit_battle_studio.cpp
void ItemMenuTables(std::vector<Table> &t);                   // kit_bag.cpp
void BagKitItems(std::vector<Bytes> &records);                // kit_bag.cpp
Bytes SavedBag();                                             // kit_bag.cpp: the saved game's block 25
void ItemMenuDispTables(std::vector<Table> &t);               // kit_bag_disp.cpp
Bytes ItemMenuArchive();                                      // kit_bag_disp.cpp: archive 87
Bytes BagMessageFile();                                       // kit_bag_disp.cpp: message file 6
Bytes StudioFilmRules(Bytes filmData);                        // kit_battle_studio.cpp
void MonolithTables(std::vector<Table> &t);                   // kit_monolith.cpp
void TDownloadTables(std::vector<Table> &t);                  // kit_t_download.cpp
Bytes TDownloadMessageFile();                                 // kit_t_download.cpp: file 404 of archive 3
romfix::File TDownloadArchive();                              // kit_t_download.cpp: archive 266
void WinRecordTables(std::vector<Table> &t);                 // kit_win_record.cpp
Bytes WinRecordMessageFile();                                // kit_win_record.cpp: file 411 of archive 3
romfix::File WinRecordArchive();                             // kit_win_record.cpp: archive 265
void VselTables(std::vector<Table> &t);                       // kit_vsel.cpp
Bytes VselMessageFile();                                      // kit_vsel.cpp: file 169 of archive 3
romfix::File VselArchive();                                   // kit_vsel.cpp: archive 202
// The in-game manual (kit_manual.cpp): its tables, message files 72 and 73
// of archive 2, archive 218 (its data: 12 titles in 4 categories, one
// claiming 12 pages; its screens' graphics) and archive 227 (picture 85
// whole, picture 7 short of a screen).
void ManualTables(std::vector<Table> &t);
void ManualMessageFiles(std::vector<Bytes> &members);
std::vector<romfix::File> ManualArchives();
// The link application (kit_key_system.cpp): its tables, message file 67 of
// archive 2 and archive 277.
void KeySystemTables(std::vector<Table> &t);
void KeySystemMessageFiles(std::vector<Bytes> &members);
romfix::File KeySystemArchive();
// The pass power application (kit_gpower_app.cpp): its tables, archive 285
// and message files 89 and 263 of archive 2.
void GPowerAppTables(std::vector<Table> &t);
Bytes GPowerAppArchive();
void GPowerAppMessageFiles(std::vector<Bytes> &members);
// The floor selection (kit_un_select.cpp): its tables, archive 190 and
// message file 436 of archive 2; item i is the floor of country 2 + i.
void UnSelectTables(std::vector<Table> &t);
Bytes UnSelectArchive();
void UnSelectMessageFiles(std::vector<Bytes> &members);
uint32_t UnSelectKitCountry(uint32_t item);
// The two field boards (kit_boards.cpp): their tables, archives 203 and
// 297 and message file 75 of archive 2.
void BoardTables(std::vector<Table> &t);
std::vector<romfix::File> BoardArchives();
void BoardMessageFiles(std::vector<Bytes> &members);
// The battle trial certificate (kit_qrh_award.cpp): its tables, archive
// 198 and file 661 of archive 3; rank i is titled by message 50 + i.
void QrhAwardTables(std::vector<Table> &t);
romfix::File QrhAwardArchive();
Bytes QrhAwardMessageFile();
// The index diplomas (kit_voskzuv_award.cpp): their tables, archive 199
// and file 2 of archive 3.
void VoskzuvAwardTables(std::vector<Table> &t);
void NythiavTables(std::vector<Table> &t);
std::vector<romfix::File> NythiavArchives();
void NythiavMessageFiles(std::vector<Bytes> &members);
uint32_t GlobeKitCountryFirst(uint32_t c);
uint32_t GlobeKitCountrySecond(uint32_t c);
romfix::File VoskzuvAwardArchive();
Bytes VoskzuvAwardMessageFile();
Bytes PassPowerArchive();                                      // kit_monolith.cpp: archive 37
Bytes MonolithArchive();                                       // kit_monolith.cpp: archive 38
Bytes MissionArchive();                                        // kit_monolith.cpp: archive 289

// Zone 0's people, as its entity file lists them and a game saved there
// keeps them: grid persons facing dir, standing on (x, z).
struct KitPerson {
  uint16_t id, code, type, script, dir, x, z;
  uint16_t sight = 0;  // tiles a trainer sees along his facing (user parameter 0)
};
extern const KitPerson kZone0People[3];
// The talker's script (2010: entry 10 of file 1234) sets this work value.
constexpr uint16_t kTalkerWork = 0x4036;
// His first talk gives the first creature, the index and the radar.
constexpr uint16_t kFirstCreatureSpecies = 1, kFirstCreatureLevel = 20, kFirstCreatureMove = 280;
constexpr uint16_t kRadarFlag = 2401, kIndexFlag = 2402;
constexpr uint16_t kHatchWork = 0x4037;  // the hatch script's egg slot
constexpr uint16_t kStarterWork = 0x4038;  // the starter script's chosen ball
constexpr uint16_t kAvenueShopWork = 0x4039;  // the avenue shop script's end mark
// The trainer's scripts end by asking the money after his battle: at least
// the prize (1) and more than it (2 is left when not).
constexpr uint16_t kTrainerPrizeWork = 0x403A, kTrainerPastPrizeWork = 0x403B;

// kit_system.cpp: the new game saved once, with the recordings of
// kit_battle_rec.h's `KitSavedRecordings` in slots 0-2.
Bytes SavedNewGame(uint8_t edition);
// The outside save beside the main image: two gift copies and a key area,
// each a header {magic, counter, CRC16 of the data (one off when not
// `crcOk`), length} and its data.
constexpr uint32_t kOutsideMagic = 0xA10F49AE, kOutsideGiftA = 0x7E000, kOutsideGiftB = 0x7E400,
                   kOutsideKeys = 0x7E800, kOutsideGiftData = 872, kOutsideKeyData = 532;
constexpr uint32_t kOutsideKeyMask = 0x5A5A1234, kOutsideKeyUnlocked0 = 0x4B390000;  // key constant 0
Bytes OutsideSaveArea(const Bytes &data, uint32_t counter, bool crcOk = true);
// A gift store of the outside save: 256 bytes of received-id bits (id 0
// set), up to three 204-byte cards, then the plain bytes' sum and the key,
// the rest scrambled by them.
Bytes OutsideGiftStore(const std::vector<Bytes> &cards, uint16_t key);
// Key data: key 0 unlocked under the mask, a memory-link record of byte
// i * 7 at its offset i.
Bytes OutsideKeyData();
// A card with only an outside save: copy A (counter 6) holds the first two
// gift cards, copy B (counter 5) the first, and the key data above.
Bytes SavedOutside();
Bytes SavedGameWithErrors(uint8_t edition);
// The new game with the trade station block holding kit_world_trade_record.h's
// `KitDepositedVsk`.
Bytes SavedGameWithDeposit(uint8_t edition);

// kit_text.cpp
Bytes MessageArchive();
Bytes ScriptMessageArchive();
Bytes RegulationArchive();
Bytes KitFont();  // its pixels: kit_font.h
// kit_field_printer.cpp
Bytes WindowArchive();
Bytes FieldEffectArchive();  // kit_field_effects.cpp
Bytes FontArchive();
// The printer's script (global id 2011) and its talk text (message 2 of
// file 200): kit_field_printer.cpp.
class Script;
Script PrinterScript();
std::vector<uint16_t> PrinterTalkText();
Script SignScript();
std::vector<uint16_t> SignText();
Script FieldFadeScript();  // global id 2012: kit_field_transitions.cpp
Script FieldShopScript(uint16_t mart);  // global ids 2014 and 2020: kit_field_shop.cpp
Bytes ColourShuffle();
Bytes AccentTable();
Bytes PackedCharTable();
std::vector<Table> WordSetTables();

// kit_graphics.cpp
Bytes ClActSetup(int16_t subY);
Bytes G3DSysLight();

// kit_battle_return.cpp
std::vector<Table> BattleReturnTables();
Bytes CloakTable();  // kit_battle_return.cpp: archive 151 member 0
Bytes BattleBackgroundArchive();                              // kit_battle_stage.cpp: archive 151
void BattleStageMembers(std::vector<Bytes> &m);               // kit_battle_stage.cpp: into archive 11
void BattleStageTables(std::vector<Table> &t);                // kit_battle_stage.cpp
void BattleLinkMessages(std::vector<romfix::Bytes> *members);

// kit_creature.cpp: the move archive's records, one per move id
std::vector<Bytes> KitMoveRecords();

// kit_battle_strings.cpp
void BattleStringMessages(std::vector<romfix::Bytes> *members);
void BattleViewTables(std::vector<Table> &t);                 // kit_battle_view.cpp
void BattleEffectSystemTables(std::vector<Table> &t);         // kit_battle_effect.cpp
// kit_battle_mcss.cpp: the battle sprites' tables, archive 11's shadow palette, archive 4's pictures.
void BattleMcssTables(std::vector<Table> &t);
void BattleMcssMembers(std::vector<Bytes> &members);
void BattleMcssPictures(std::vector<Bytes> &members);
Bytes TrainerFrontArchive();
void BattleGaugeTables(std::vector<Table> &t);                // kit_battle_gauge.cpp
void BattleGaugeArchiveMembers(std::vector<Bytes> *members);  // kit_battle_gauge.cpp: into archive 11
void BattleClactTables(std::vector<Table> &t);                // kit_battle_clact.cpp
void BattleClactArchiveMembers(std::vector<Bytes> *members);  // kit_battle_clact.cpp: into archive 11
void BattleViewMessages(std::vector<romfix::Bytes> *members); // kit_battle_view.cpp

// kit_creature.cpp
std::vector<romfix::File> CreatureArchives();
std::vector<romfix::File> TrainerArchives();
Bytes TradeArchive();

// kit_script.cpp
Bytes FilmDataArchive();
Bytes CastArchive();
std::vector<uint8_t> SetupZoneScripts();
std::vector<uint8_t> TalkerScripts();
std::vector<uint8_t> FirstStartScripts();
std::vector<uint8_t> TrainerScripts();
std::vector<uint8_t> TrainerSightScripts();
std::vector<uint8_t> PluginZoneScripts();
std::vector<romfix::File> GimmickArchives();                   // kit_gimmick.cpp: archives 102, 292
void GimmickTables(std::vector<Table> &t);                    // kit_gimmick.cpp
void GymATables(std::vector<Table> &t);                       // kit_gym_a.cpp
void InfinityDungeonTables(std::vector<Table> &t);            // kit_infinity_dungeon.cpp
// The endless dungeon's zones: rooms of kind k at 470 + k, the lobbies
// left to at 478 (own kind) and 479, all on matrix 4 and grid maps.
constexpr uint32_t kDungeonRoomZone = 470, kDungeonLeaveZone = 478;
bool InfinityDungeonZone(uint32_t zone);                       // kit_infinity_dungeon.cpp
void InfinityDungeonGimmickRows(Bytes &rows);                  // kit_infinity_dungeon.cpp: their rows of archive 102
Bytes InfinityDungeonZoneScripts();                            // kit_infinity_dungeon.cpp: each zone's script file
std::vector<romfix::File> InfinityDungeonArchives();  // kit_infinity_dungeon.cpp: trainers (262, 261)
// The communication hub (kit_halox.cpp): archive 287, the lower screen's
// graphics set, and the tables of the hub, its lamps and its power panel.
romfix::File LowerScreenGraphics();
// The hub's help pages (kit_help.cpp): message file 24, archive 29 and the
// tables (the poses in kit_halox.h).
Bytes HelpMessageFile();
romfix::File HelpArchive();
void HelpTables(std::vector<Table> &t);
Bytes JorvixMessageFile();                                     // kit_jorvix.cpp
romfix::File JorvixArchive();                                  // kit_jorvix.cpp: archive 143
void JorvixTables(std::vector<Table> &t);
// The Wi-Fi notes (kit_wifi_note.cpp): message file 418 and the tables.
Bytes WifiNoteMessageFile();
romfix::File WifiNoteArchive();  // kit_wifi_note.cpp: archive 62
void WifiNoteTables(std::vector<Table> &t);
// The video-call device screen (kit_help.cpp): message file 26 and the tables.
Bytes CommVrdMessageFile();
// kit_local_vrd.cpp: the video-call device. A face picture's bytes are all
// one value by person and picture, a background's by background and time.
constexpr uint32_t kLocalVrdPictureBytes = 0x6000;
constexpr uint8_t kLocalVrdPersonPixel(uint32_t person, uint32_t picture) { return (uint8_t)(0x10 + 2 * person + picture); }
constexpr uint8_t kLocalVrdBackgroundPixel(uint32_t bg, uint32_t time) { return (uint8_t)(0xB0 + bg + 7 * time); }
constexpr uint32_t kLocalVrdSecretNoRow = 7;  // the secret caller's count without a row
constexpr uint16_t kLocalVrdScriptSe = 0x105;  // script 1's sound, of which the low 8 bits count
uint32_t LocalVrdCommand(uint8_t number, uint8_t slot, uint16_t param);
Bytes LocalVrdCallTable();
std::vector<romfix::File> LocalVrdArchives();
void LocalVrdMessageFiles(std::vector<Bytes> &members);
void LocalVrdTables(std::vector<Table> &t);
void CommVrdTables(std::vector<Table> &t);
void HaloxTables(std::vector<Table> &t);
// A lower-screen yes/no panel's tables (kit_halox.cpp): its three layers,
// palettes 0 and 1 of archive 287 and two menu items at the lower right;
// names: the three layers front to back, the palettes, the items, the menu.
void YesNoPanelTables(std::vector<Table> &t, const char *const (&names)[6]);
void GymAGimmickRows(Bytes &rows);                            // kit_gym_a.cpp: the gym zones' rows of archive 102
bool GymAZoneOnMatrix4(uint32_t zone);                        // kit_gym_a.cpp
void GymAZoneScripts(std::vector<Bytes> &scripts);            // kit_gym_a.cpp: the gym zones' script files
romfix::File GymInsectArchive();                              // kit_gym_a.cpp: archive 135, the rides' curves
constexpr uint32_t kWindZone = 350, kInsectZone = 352, kElecZone = 354, kInsectAltZone = 488;
Bytes CoasterZoneScripts();                                    // kit_gimmick.cpp: zone 300's script file
Bytes CoasterJointAnim(const std::vector<int32_t> &xs, int32_t y, int32_t z);  // kit_gimmick.cpp
romfix::File GymFlapegliskArchive();                          // kit_gym_flapeglisk.cpp: archive 303
void GymFlapegliskTables(std::vector<Table> &t);              // kit_gym_flapeglisk.cpp
Bytes GymFlapegliskZoneScripts();                             // kit_gym_flapeglisk.cpp: zone 340's script file
Bytes GymFlapegliskLiftZoneScripts();                         // kit_gym_flapeglisk.cpp: zone 341's script file
romfix::File GymNaskiarArchive();                             // kit_gym_naskiar.cpp: archive 307
void GymNaskiarTables(std::vector<Table> &t);                 // kit_gym_naskiar.cpp
Bytes GymNaskiarZoneScripts();                                // kit_gym_naskiar.cpp: zone 345's script file
// The gym zones, on matrix 4 so that walking them never swaps zones.
inline bool KitGymZone(uint32_t z) {
  return z == 310 || z == 311 || z == 312 || z == 340 || z == 341 || z == 345 || z == 455 || z == 502;
}
std::vector<romfix::File> GymKeslaekaArchives();               // kit_gym_keslaeka.cpp: archive 160
void GymKeslaekaTables(std::vector<Table> &t);                  // kit_gym_keslaeka.cpp
Bytes GymKeslaekaZoneScripts();                                 // kit_gym_keslaeka.cpp: zone 310's script file
void GymVeiskaTables(std::vector<Table> &t);                    // kit_gym_veiska.cpp
Bytes GymVeiskaZoneScripts();                                   // kit_gym_veiska.cpp: zone 312's script file
void GymGafabrouvTables(std::vector<Table> &t);                 // kit_gym_gafabrouv.cpp
Bytes GymGafabrouvZoneScripts();                                // kit_gym_gafabrouv.cpp: zones 455 and 502's
void GymBadgeGateTables(std::vector<Table> &t);                 // kit_gym_badge_gate.cpp
Bytes GymBadgeGateZoneScripts();                                // kit_gym_badge_gate.cpp: zone 311's script file
void GymElecTables(std::vector<Table> &t);                      // kit_gym_elec.cpp
Bytes GymElecZoneScripts();                                     // kit_gym_elec.cpp: zone 354's script file
// kit_gate_board.cpp: the gate zones 375-378, their records (172), board
// entries (164) and board model (171), message file 43.
constexpr uint32_t kGateZone = 375, kGateTopicFirst = 10, kGateWeekdayFirst = 20, kGateNoticeFirst = 50,
                   kGateFlagFirst = 2500;
bool GateBoardZone(uint32_t zone);
void GateBoardGimmickRows(Bytes &rows);
Bytes GateBoardZoneScripts();
void GateBoardMessages(std::vector<romfix::Bytes> *members);
std::vector<romfix::File> GateBoardArchives();
std::vector<Bytes> GateBoardRecords();  // archive 172's files
std::vector<Bytes> GateBoardEntries();  // archive 164's files
void GateBoardTables(std::vector<Table> &t);
// kit_league_rooms.cpp: the elite rooms (gimmicks 39-42) and the champion
// room (46), entity file 4 with actor 0.
constexpr uint32_t kLeagueRoomZones[5] = {303, 323, 399, 363, 364};
bool LeagueRoomZone(uint32_t zone);
void LeagueRoomGimmickRows(Bytes &rows);
Bytes LeagueRoomEntities();
void LeagueRoomTables(std::vector<Table> &t);
void LeagueRoomZoneScripts(std::vector<Bytes> &scripts);
// kit_zaln_stadium.cpp: the tournament stadium (gimmick 36), archives 263
// and 291.
constexpr uint32_t kStadiumZone = 326;
bool StadiumZone(uint32_t zone);
void StadiumGimmickRows(Bytes &rows);
void StadiumTables(std::vector<Table> &t);
std::vector<romfix::File> StadiumArchives();
Bytes StadiumZoneScripts();

// kit_corvix_frigate.cpp: the frigate's switch-panel room (gimmick 43),
// deck (45) and switch lights (47), entity file 4 with actor 0.
constexpr uint32_t kFrigateZone = 600, kFrigateDeckZone = 601, kFrigateLightsZone = 602;
bool CorvixFrigateZone(uint32_t zone);
void CorvixFrigateGimmickRows(Bytes &rows);
void CorvixFrigateTables(std::vector<Table> &t);
void CorvixFrigateZoneScripts(std::vector<Bytes> &scripts);

// kit_quentara_rush.cpp: the city crowd's zones and archive 183.
constexpr uint32_t kCrowdZone = 603, kCrowdFullZone = 562, kCrowdUnlistedZone = 563;
bool CityCrowdZone(uint32_t zone);
romfix::File CityCrowdArchive();
void CityCrowdTables(std::vector<Table> &t);
void CityCrowdZoneScripts(std::vector<Bytes> &scripts);

// kit_poster_underwater.cpp: the poster board's zone (gimmick 49) and the
// undersea ruins' zone with archive 187.
constexpr uint32_t kPosterZone = 604, kRuinsZone = 605, kPosterBoardArchive = 293;
bool PosterOrRuinsZone(uint32_t zone);
void PosterGimmickRows(Bytes &rows);
romfix::File UnderwaterArchive();
std::vector<romfix::File> PosterBoardArchives();
void PosterUnderwaterTables(std::vector<Table> &t);
void RuinsZoneScripts(std::vector<Bytes> &scripts);

// kit_zone_gimmicks.cpp: the charged-stone zones (gimmick 13) and the
// battle train's zones on matrix 4's walking ground.
constexpr uint32_t kStoneZone = 532, kStoneRow0Zone = 534;
constexpr uint32_t kTrainShakeZone = 75, kTrainZone = 538, kTrainMissingZone = 540;
constexpr uint32_t kKlotebyndZone = 542, kLykrezemZone = 544;
constexpr uint32_t kSceneZoneFirst = 546;  // 546-556, every second zone
constexpr uint32_t kNaskiarSceneZone = 558, kGC6Zone = 560;
bool SceneEffectZone(uint32_t zone);  // with the league rooms' entities
bool ZoneGimmickZone(uint32_t zone);
std::vector<romfix::File> ZoneGimmickArchives();
void ZoneGimmickRows(Bytes &rows);
void ZoneGimmickTables(std::vector<Table> &t);
// kit_sp_gimmicks.cpp: the story zones' model gimmicks on zones 606-613.
constexpr uint32_t kSpGimmickZoneFirst = 606, kSpGimmickZoneLast = 613, kRotadaLevelsZone = 606,
                   kPassingVehiclesZone = 607, kDT9Zone = 608, kStezhoZone = 609,
                   kSpVoskZone = 610, kSpVoskFormZone = 611;
// Zones 564 and 565: the chase (gimmick 28) and the swap (27), with people.
constexpr uint32_t kSpVoskChaseZone = 564, kSpVoskSwapZone = 565;
constexpr uint16_t kSpVoskSwapFlag = 2470;  // hides the swap's second person
bool SpGimmickZone(uint32_t zone);
// kit_avenue.cpp: the avenue's street (zone 491, gimmick 33) and inner
// layout (492, gimmick 34), grid zones on matrix 4 without people.
constexpr uint32_t kAvenueStreetZone = 491, kAvenueInnerZone = 492;
bool AvenueZone(uint32_t zone);
void AvenueGimmickRows(Bytes &rows);
bool SpVoskPeopleZone(uint32_t zone);
void SpGimmickRows(Bytes &rows);
void SpGimmickTables(std::vector<Table> &t);
Bytes SpVoskPeopleEntities();                                  // entity file 5
void SpVoskZoneScripts(std::vector<Bytes> &scripts);
Bytes SpVoskPathArchive();                                     // archive 305

// kit_map.cpp
std::vector<romfix::File> ZoneArchives();
std::vector<romfix::File> MapMatrixArchives();
std::vector<romfix::File> MapBlockArchives();
std::vector<romfix::File> CameraArchives();
std::vector<romfix::File> LightArchives();
std::vector<romfix::File> FieldCreatureArchives();
Bytes AreaDataFile();
Bytes MapTextureArchive();
Bytes CalendarArchive();
Bytes EncounterArchive();
Bytes RailZoneFile();
Bytes SlopeRailFile(int32_t height);
Bytes SlopeRailTiles();
Bytes ItemCollectorArchive();
Bytes EdgeColorArchive();
Bytes MedalArchive();
Bytes MedalTypeArchive();
Bytes GroveArchive();
Bytes LensFlareArchive();

// kit_sound.cpp
Bytes SoundArchive();
Bytes CryParamArchive();
std::vector<romfix::File> IssArchives();
Bytes IssSubsystemRows();
// The 3D middleware's constant tables (the draw's command blocks, the
// texture-space matrix and the pivot position tables) at `at` of the main
// program, and their rows.
std::string G3dTables(Bytes *arm9, uint32_t at);
// The town map's place table and its files (kit_town_map.cpp).
Bytes TownMapTable();
void TownMapTables(std::vector<Table> &t);
std::vector<romfix::File> TownMapArchives();
// The musical's prop table and stage programs (kit_musical.cpp).
std::vector<romfix::File> MusicalArchives();
void MusicalTables(std::vector<Table> &t);
// The musical photo's texts (file 99): the date "<y>/<m>/<d>", the question, its answers, the wait.
Bytes MusicalShotMessageFile();
Bytes TownMapMessageFile();
// The film battle's scenario and choice screens (kit_battle_scenario.cpp):
// their tables, their archives' members (shared with the field's camera
// areas in 100 and 101) and film 1's script file.
void BattleScenarioTables(std::vector<Table> &t);
std::vector<Bytes> BattleScenarioMembers();
std::vector<Bytes> BattleChoiceMembers(const Bytes &cameraZones);
void BattleScenarioMessageFiles(std::vector<Bytes> &members);
// kit_zuridovu_screens.cpp: the film studio's screens' tables and archive 271.
void VskwCountTables(std::vector<Table> &t);
romfix::File VskwCountArchive();
void AddStudioScreenMembers(std::vector<Bytes> &m);  // into archive 271
void VskwBookTables(std::vector<Table> &t);
void VskwRecordMonitorTables(std::vector<Table> &t);
void ResearchRadarTables(std::vector<Table> &t);  // kit_research_radar.cpp
romfix::File ResearchRadarArchive();              // kit_research_radar.cpp
// The radar's texts: the top page's (file 640) and the surveys' (641).
constexpr uint32_t kResearchTopFile = 640, kResearchTextFile = 641;
void ResearchRadarMessageFiles(std::vector<Bytes> &members);  // kit_research_radar.cpp

// kit_studio_screens.cpp: the film select screen, briefing and credits.
void StudioScreenMessageFiles(std::vector<Bytes> &members);  // files 267, 268, 313 and 354
void StudioScreenTables(std::vector<Table> &t);
void AddStudioMarkMembers(std::vector<Bytes> &m);  // into archive 100
void AddStudioBookMembers(std::vector<Bytes> &m);  // into archive 100

// kit_battle_match.cpp: the battle record save question's tables, archive
// 185 and its texts (file 3).
void BtlRecSelTables(std::vector<Table> &t);
std::vector<romfix::File> BtlRecSelArchives();
void BtlRecSelMessageFile(std::vector<Bytes> &members);

void DataConvertTables(std::vector<Table> &t);  // kit_data_convert.cpp

// kit_zaln_download.cpp: the world tournament download screen's tables and archive 145.
void ZalnDownloadTables(std::vector<Table> &t);
romfix::File ZalnDownloadNetArchive();

} // namespace m2kit
