// The synthetic kit of engine M2: for each edition a ROM image whose main
// program holds every ROM table this engine registers, the map of those
// tables, a game folder (header.bin, the extracted tree, the image) and a
// library root with both editions' folders. The values live in the area
// units (see m2_kit.h), by the table's name.
//   m2kit <out-dir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit_cdemo.h"
#include "m2_kit.h"
#include "romfix/kitfix.h"

namespace fs = std::filesystem;

namespace m2kit {
namespace {

// Offsets in the main program and addresses in memory differ by this value: the table at offset
// 0x1000 sits at 0x02001000 once loaded.
constexpr uint32_t kMainLoad = 0x02000000;
// Changing this also moves kG3dAt, and with it the limit that the placement loop in Build checks
// against. At 0x70000 the program ends at address 0x02070000.
constexpr uint32_t kMainSize = 0x70000;
// The SDK's tables sit at fixed offsets, while the engine's tables are laid out around them. The
// sine and cosine values have 0x4000 bytes here before the arctangent table begins at 0xC000.
constexpr uint32_t kSinCosAt = 0x8000;  // the SDK's sine and cosine table in it
constexpr uint32_t kSubSize = 0x1000;     // the second program
constexpr uint32_t kTablesAt = 0x1000;  // the first table's offset in the main program
constexpr uint32_t kAtanAt = 0xC000;  // the SDK's arctangent table, after the sine and cosine
// The placement loop in Build jumps here when a table would run into the fixed ones, so this has
// to stay above the end of the arctangent table.
constexpr uint32_t kMoreTablesAt = 0xC200;  // where tables go on past the SDK's tables
// Works out to 0x6FC00. The engine's tables may fill the program up to this offset but not past
// it, which leaves the last 0x400 bytes to the 3D middleware.
constexpr uint32_t kG3dAt = kMainSize - 0x400;  // the 3D middleware's constant tables, after all the others
constexpr uint32_t kOverlays = 344;
constexpr uint32_t kMessageArchive = 2;
constexpr uint32_t kFontArchive = 23;
// The driver's tables have 0x500 bytes before the ADPCM tables begin at 0x600, and those have
// 0xA00 bytes before the second program ends at 0x1000.
constexpr uint32_t kDriverTablesAt = 0x100;  // the sound driver's tables in the second program
constexpr uint32_t kAdpcmTablesAt = 0x600;   // and the sound unit's ADPCM tables

// Build makes one full kit per row. The two seeds lie 0x40000 apart, so the small offsets Build
// adds to them (1, 2 and 0x100) never give both editions the same seed.
const Edition kEditions[] = {
    {"KXCO", "SYNTH M2 KAV", "Voskel Morvane 2", 0x4B415600, {0x80000, 0x168000}, {0x60000, 0x168000}, {166, 300, 301}},
    {"KXDO", "SYNTH M2 KEV", "Voskel Lunvane 2", 0x4B455600, {0x80000, 0x168000}, {0x60000, 0x168000}, {165, 302, 303}},
};

// Overlay addresses: one page each, except a few pairs that touch, overlap
// or enclose one another for the collision cases, and one each in the
// instruction and data tightly-coupled memories. 12 and 27 meet nothing.
romfix::Overlay OverlayOf(uint32_t id, uint32_t seed) {
  // The shared kit chooses the address and the rest of the overlay from the id and seed. Only the
  // addresses of 7 and 8 are replaced afterwards, so their other fields stay as the shared kit
  // made them.
  romfix::Overlay o = romfix::KitOverlay(id, seed);
  switch (id) {
  case 7: o.ramAddr = 0x01FF8000; break;  // instruction memory
  case 8: o.ramAddr = 0x027E0000; break;  // data memory
  default: break;
  }
  return o;
}

// The main program's tables in their layout order. Every run keeps its
// place, so every table keeps its address.
std::vector<Table> TablesOf(const Edition &e) {
  std::vector<Table> t;
  // The only step that is given the edition. The others get just the list, so a value that differs
  // between the editions has to come in through here.
  SystemTables(e, t);
  EventTables(t);
  NetTables(t);
  GraphicsTables(t);
  CreatureTables(t);
  ScriptTables(t);
  FieldTables(t);
  ActorTables(t);
  CellActorTables(t);
  SoundTables(t);
  UiTables(t);
  ScriptCommandTables(t);
  BattleFlowTables(t);
  BattleMoveTables(t);
  BattleDamageTables(t);
  BattleFlowTablesF(t);
  BattleDisplayTables(t);
  BattleViewOpsTables(t);
  BattleClientTables(t);
  BattleSelectTables(t);
  BattleAITables(t);
  BattleTrAITables(t);
  BattleEffvmTables(t);
  BattleEffvmCameraTables(t);
  BattleParticleTables(t);
  BattleVrenTables(t);
  FieldPrinterTables(t);
  DayCareEggTables(t);
  FieldEffectTables(t);
  FieldEffectFollowTables(t);
  FieldEncountTables(t);
  FieldWildEncountTables(t);
  PhenomenonTables(t);
  SurfTables(t);
  // This area returns its tables as a list instead of appending them. The list lives until the
  // loop ends and push_back copies each table out of it, so nothing in t refers to it later.
  for (Table &b : BattleReturnTables()) t.push_back(b);
  BattleCalcTables(t);
  BattleBagTables(t);
  BattleExpTables(t);
  BattleHandlerTables(t);
  BattleEffectTables(t);
  BattleHandlerListTables(t);
  BattleAbilityReactionTables(t);
  BattleAbilityTables(t);
  BattleItemFamilyTables(t);
  BattleMoveDamageTables(t);
  BattleMoveStatusTables(t);
  BattleMoveRuleTables(t);
  BattleMoveComboTables(t);
  FieldWeatherTables(t);
  FieldShopTables(t);
  PartySelectTables(t);
  FieldFestMissionTables(t);
  AvenueTables(t);
  FieldMenuScreenTables(t);
  ShortcutMenuTables(t);
  FieldCutinTables(t);
  CommBtlDemoTables(t);
  BattleStringTables(t);
  BattleViewTables(t);
  BattleEffectSystemTables(t);
  BattleStageTables(t);
  BattleMcssTables(t);
  BattleGaugeTables(t);
  BattleClactTables(t);
  BattleScuTables(t);
  BattleEntryTables(t);
  FieldPlaceNameTables(t);
  BattleInputTables(t);
  BattleScdTables(t);
  BattleStudioTables(t);
  NetOnlineTables(t);
  Wf2dMapTables(t);
  WifiMcrTables(t);
  BattlePlistTables(t);
  ItemMenuTables(t);
  ItemMenuDispTables(t);
  TownMapTables(t);
  GimmickTables(t);
  GymATables(t);
  InfinityDungeonTables(t);
  HaloxTables(t);
  HelpTables(t);
  JorvixTables(t);
  WifiNoteTables(t);
  CommVrdTables(t);
  LocalVrdTables(t);
  GymFlapegliskTables(t);
  GymNaskiarTables(t);
  GymKeslaekaTables(t);
  GymVeiskaTables(t);
  GymGafabrouvTables(t);
  GymBadgeGateTables(t);
  GymElecTables(t);
  GateBoardTables(t);
  LeagueRoomTables(t);
  StadiumTables(t);
  CorvixFrigateTables(t);
  CityCrowdTables(t);
  PosterUnderwaterTables(t);
  ZoneGimmickTables(t);
  SpGimmickTables(t);
  OptionsTables(t);
  SubwayRecordsTables(t);
  VsMultiListTables(t);
  ReportTables(t);
  WifiClubTables(t);
  BeaconViewTables(t);
  FMissionTables(t);
  DownloadPlayTables(t);
  ZalnListTables(t);
  DrawingTables(t);
  SpinTradeTables(t);
  QxtNegoTables(t);
  TrainerCardTables(t);
  BadgeViewTables(t);
  BattlePlistDispTables(t);
  MonolithTables(t);
  VselTables(t);
  TDownloadTables(t);
  WinRecordTables(t);
  ManualTables(t);
  KeySystemTables(t);
  MedalBoxTables(t);
  MailTables(t);
  MysteryAlbumTables(t);
  MedalInfoTables(t);
  BeaconDetailTables(t);
  LowerPanelTables(t);
  DowsingTables(t);
  NameEntryTables(t);
  BattleMatchTables(t);
  BattleRecorderTables(t);
  BattleRecorderCoreTables(t);
  Box2Tables(t);
  TradeTables(t);
  WorldTradeTables(t);
  TradeBandTables(t);
  TradeSceneTables(t);
  HallOfFamePCTables(t);
  MicTestTables(t);
  MusicalTables(t);
  CodeInputTables(t);
  Box2ObjTables(t);
  Box2UiTables(t);
  BoxSearchTables(t);
  QmsTables(t);
  QmsViewTables(t);
  VoskzuvTables(t);
  PartyListTables(t);
  VStatusTables(t);
  VStatusRibbonTables(t);
  DemoTables(t);
  GameClearTables(t);
  BattleFieldEffectTables(t);
  BattleBagDispTables(t);
  StartTables(t);
  MoveTutorTables(t);
  VoskzuvInfoTables(t);
  VoskzuvListTables(t);
  VoskzuvDetailTables(t);
  VoskzuvMapTables(t);
  VoskzuvVoiceTables(t);
  VoskzuvFormTables(t);
  VoskzuvRegTables(t);
  VscTables(t);
  IrcCompatTables(t);
  IrcGamesTables(t);
  IrcResultTables(t);
  IrcRankingTables(t);
  VoskzuvSearchDispTables(t);
  VoskzuvOpenTables(t);
  VoskzuvHabitatTables(t);
  VoskzuvAreaListTables(t);
  ZalnTables(t);
  IrcTables(t);
  MysteryTables(t);
  VoskNetTables(t);
  UnionMsgTables(t);
  UnionFigureTables(t);
  UnionSituationTables(t);
  BattleScenarioTables(t);
  VskwCountTables(t);
  VskwBookTables(t);
  VskwRecordMonitorTables(t);
  ResearchRadarTables(t);
  StudioScreenTables(t);
  GPowerAppTables(t);
  UnSelectTables(t);
  BoardTables(t);
  QrhAwardTables(t);
  VoskzuvAwardTables(t);
  BtlRecSelTables(t);
  DataConvertTables(t);
  NythiavTables(t);
  // A table added, removed or resized in an earlier step shifts the ones placed after it.
  // Appending new tables after this step leaves the existing addresses alone.
  ZalnDownloadTables(t);
  return t;
}

// The SDK's sine table in the main program (the affine layers' matrices
// read it), then its arctangent table: 129 angles for ratios 0-1 in 128ths.
std::string SdkTables(Bytes *arm9) {
  // The two calls may run in either order, because each writes its own range of the program. The
  // returned text still has the sine and cosine rows first, as the concatenation fixes that.
  return romfix::SinCosTable(arm9, kSinCosAt) + romfix::AtanIdxTable(arm9, kAtanAt);
}

// Archive 0: a few members, so the game's folder has a file tree.
Bytes ArchiveZero(uint32_t seed) { return romfix::Varc({romfix::Noise(seed, 64), {}, romfix::Noise(seed + 1, 100)}); }

// Makes one edition at a time: fills both programs, writes the tables over the filler while
// collecting their map rows, gathers overlays and files, builds the image, then writes the kit and
// the loose save files. A failure throws and stops the run, and whatever was written before it
// stays on disk, including a finished first edition.
void Build(const std::string &outDir) {
  const fs::path out(outDir);
  for (const Edition &e : kEditions) {
    romfix::Spec s;
    s.title = e.title;
    s.code = e.code;
    s.seed = e.seed;
    // The whole program starts as seeded filler, and the tables are then written over it in place.
    // This must come before any table is put, since assigning it later would wipe them out.
    s.arm9 = romfix::Noise(e.seed, kMainSize);
    s.arm9Load = kMainLoad;
    // The seed is one higher than the main program's, so the two programs don't start from the
    // same filler.
    s.arm7 = romfix::Noise(e.seed + 1, kSubSize);
    // The map grows in step with the programs: every call below that places a table also returns
    // or appends its text rows. For the first edition it opens with a comment line and then "game
    // KXCO".
    std::string map = std::string("# Engine M2's kit: the ROM tables of ") + e.code + "\ngame " + e.code + "\n";
    // The sound driver's tables, which the host's driver reads from machine
    // data, in the second program; the middleware's decibel table in the main.
    map += romfix::SndDriverTableRows(&s.arm7, kDriverTablesAt, kAdpcmTablesAt);
    // This table opens the reserved stretch that runs from kMiddlewareAt to kMoreTablesAt, which
    // the placement loop below keeps clear.
    map += romfix::SndDecibelTableRow(&s.arm9, kMiddlewareAt);
    map += SdkTables(&s.arm9);
    map += G3dTables(&s.arm9, kG3dAt);
    uint32_t at = kTablesAt;
    for (const Table &t : TablesOf(e)) {
      // A table that would reach past kMiddlewareAt moves whole to 0xC200, and the space before
      // the reserved stretch stays filler. Later, smaller tables don't go back to fill it, since
      // the position only moves on. From 0xC200 upward the first test is false, so the jump can't
      // happen again.
      if (at < kMoreTablesAt && at + t.bytes.size() > kMiddlewareAt) at = kMoreTablesAt;
      // Checked before the bytes are written, so the 3D middleware's tables are never overwritten.
      // A table of 0x400 bytes at 0x6F800 ends exactly at 0x6FC00 and still fits; one byte more
      // throws.
      if (at + t.bytes.size() > kG3dAt) throw std::runtime_error("the tables don't fit the main program");
      // Writes the bytes, adds the row to the map and returns where to go on. The next position is
      // taken from that result and not worked out here, so the spacing between tables is
      // PutTableRow's decision.
      at = romfix::PutTableRow(&s.arm9, kMainLoad, at, t.name, t.layout, t.bytes, &map);
    }
    // Ids run from 0 to 343 and are pushed in order, so an overlay's place in the list equals its
    // id.
    for (uint32_t id = 0; id < kOverlays; id++) s.overlays.push_back(OverlayOf(id, e.seed + 0x100));
    // This assignment replaces the whole list, so it has to come before the push_backs below. A
    // path may be used only once, because the extracted tree can hold one file at each: archive 5
    // is a/0/0/5 and archive 144 is a/1/4/4. Only archive 0 is given the edition's seed.
    s.files = {{ArchivePath(0), ArchiveZero(e.seed + 2)},
               {ArchivePath(kMessageArchive), MessageArchive()},
               {ArchivePath(kFontArchive), FontArchive()},
               {ArchivePath(5), WindowArchive()},
               {ArchivePath(144), QxtNegoArchive()},
               {ArchivePath(70), FieldMenuArchive()},
               {ArchivePath(71), TrainerFrontArchive()},
               {ArchivePath(82), FieldMenuUiArchive()},
               {ArchivePath(49), InfoBarArchive()},
               {ArchivePath(129), ShortcutArchive()},
               {ArchivePath(74), FieldEffectArchive()},
               {ArchivePath(197), SaveAnimeArchive()},
               {ArchivePath(3), ScriptMessageArchive()},
               {ArchivePath(106), RegulationArchive()},
               {ArchivePath(96), CalendarArchive()},
               {kSndArcPath, SoundArchive()},
               {ArchivePath(191), CryParamArchive()}};
    // Archives reach the list in three ways: functions like this one return several files with
    // their paths, others return a single file with its path, and the rest return bare bytes that
    // are paired with an ArchivePath here. Check which kind a function is before adding its call.
    for (auto &f : CreatureArchives()) s.files.push_back(f);
    for (auto &f : DayCareArchives()) s.files.push_back(f);
    for (auto &f : FieldWeatherArchives()) s.files.push_back(f);
    for (auto &f : FieldFestMissionArchives()) s.files.push_back(f);
    for (auto &f : AvenueArchives()) s.files.push_back(f);
    for (auto &f : FieldShopArchives()) s.files.push_back(f);
    for (auto &f : WorldTradeArchives()) s.files.push_back(f);
    for (auto &f : FieldCutinArchives()) s.files.push_back(f);
    for (auto &f : CommBtlDemoArchives()) s.files.push_back(f);
    for (auto &f : FieldPlaceNameArchives()) s.files.push_back(f);
    for (auto &f : TrainerArchives()) s.files.push_back(f);
    for (auto &f : InfinityDungeonArchives()) s.files.push_back(f);
    s.files.push_back(LowerScreenGraphics());
    s.files.push_back(HelpArchive());
    s.files.push_back(OptionsArchive());
    for (auto &f : LocalVrdArchives()) s.files.push_back(f);
    for (auto &f : IssArchives()) s.files.push_back(f);
    for (auto &f : LightArchives()) s.files.push_back(f);
    for (auto &f : FieldCreatureArchives()) s.files.push_back(f);
    for (auto &f : ZoneArchives()) s.files.push_back(f);
    for (auto &f : GimmickArchives()) s.files.push_back(f);
    for (auto &f : StadiumArchives()) s.files.push_back(f);
    for (auto &f : ZoneGimmickArchives()) s.files.push_back(f);
    for (auto &f : GateBoardArchives()) s.files.push_back(f);
    s.files.push_back(CityCrowdArchive());
    s.files.push_back(UnderwaterArchive());
    for (auto &f : PosterBoardArchives()) s.files.push_back(f);
    s.files.push_back(GymFlapegliskArchive());
    s.files.push_back(GymInsectArchive());
    s.files.push_back(GymNaskiarArchive());
    for (auto &f : GymKeslaekaArchives()) s.files.push_back(f);
    for (auto &f : MapMatrixArchives()) s.files.push_back(f);
    for (auto &f : MapBlockArchives()) s.files.push_back(f);
    for (auto &f : CameraArchives()) s.files.push_back(f);
    for (auto &f : TownMapArchives()) s.files.push_back(f);
    for (auto &f : BattleStudioArchives()) s.files.push_back(f);
    for (auto &f : StartArchives()) s.files.push_back(f);
    s.files.push_back({ArchivePath(kCDemoArchive), CDemoArchive()});
    for (auto &f : BoxSearchArchives()) s.files.push_back(f);
    for (auto &f : ZalnArchives()) s.files.push_back(f);
    s.files.push_back({ArchivePath(296), HabitatArchive()});
    s.files.push_back({ArchivePath(42), QmsViewArchive()});
    s.files.push_back(UnionEffectArchive());
    s.files.push_back(SpinTradeArchive());
    s.files.push_back(TradeScreenArchive());
    s.files.push_back(SpinTradeCountdownArchive());
    s.files.push_back(EvolutionSceneArchive());
    s.files.push_back(EggSceneArchive());
    s.files.push_back(StaffRollArchive());
    for (auto &f : VoskzuvInfoArchives()) s.files.push_back(f);
    s.files.push_back(VoskzuvHabitatArchive());
    for (auto &f : TrainerCardArchives()) s.files.push_back(f);
    s.files.push_back({ArchivePath(127), EncounterArchive()});
    s.files.push_back({ArchivePath(11), BattleViewArchive()});
    s.files.push_back({ArchivePath(98), BattleBagArchive()});
    s.files.push_back({ArchivePath(99), BattlePlistArchive()});
    s.files.push_back(ReportArchive());
    s.files.push_back(ErrorWindowArchive());
    s.files.push_back(IrcAppBarArchive());
    s.files.push_back(IrcRankingArchive());
    s.files.push_back({ArchivePath(228), BattleBagPocketBitsArchive()});
    s.files.push_back({ArchivePath(163), TradeArchive()});
    for (auto &f : TradeSceneArchives()) s.files.push_back(f);
    s.files.push_back({ArchivePath(169), TrAIScriptArchive()});
    // Six members, found by position. The first three pass through LzLiterals and the two tile
    // members are stored as they are. The empty fourth member holds its place, so that the tiles
    // stay at 4 and 5. The arguments 16 << 12 and 0x10800 are 16 and 16.5 with 12 fraction bits.
    s.files.push_back({ArchivePath(78), romfix::Varc({LzLiterals(RailZoneFile()), LzLiterals(SlopeRailFile(16 << 12)),
                                                        LzLiterals(SlopeRailFile(0x10800)), Bytes(), SlopeRailTiles(),
                                                        SlopeRailTiles()})});
    s.files.push_back({ArchivePath(205), ItemCollectorArchive()});
    s.files.push_back({ArchivePath(15), EdgeColorArchive()});
    s.files.push_back({ArchivePath(37), PassPowerArchive()});
    s.files.push_back({ArchivePath(38), MonolithArchive()});
    s.files.push_back(VselArchive());
    s.files.push_back(TDownloadArchive());
    s.files.push_back(WinRecordArchive());
    for (auto &f : ManualArchives()) s.files.push_back(f);
    s.files.push_back(KeySystemArchive());
    s.files.push_back({ArchivePath(87), ItemMenuArchive()});
    s.files.push_back({ArchivePath(117), Box2Archive()});
    s.files.push_back({ArchivePath(210), HallOfFamePCArchive()});
    s.files.push_back(MicTestArchive());
    s.files.push_back({ArchivePath(58), CodeInputArchive()});
    s.files.push_back({ArchivePath(213), HallOfFameDemoArchive()});
    s.files.push_back({ArchivePath(75), PartyListArchive()});
    s.files.push_back({ArchivePath(77), VStatusArchive()});
    s.files.push_back({ArchivePath(125), MoveTutorArchive()});
    for (auto &f : MusicalArchives()) s.files.push_back(f);
    // The Wi-Fi club's archive.
    {
      // Two areas share this archive and append to the same list. The order of the calls sets the
      // member numbers: anything added to the first group shifts those of the club's view.
      std::vector<Bytes> club;
      WifiMcrMembers(club);
      WifiClubViewMembers(club);
      s.files.push_back({ArchivePath(32), romfix::Varc(club)});
    }
    // What a continued game's field reads besides: the festival missions,
    // 24 empty actor model caches, one material colour preset and the map
    // textures (set 0 only: the areas' own sets 1000 + i are missing).
    s.files.push_back({ArchivePath(289), MissionArchive()});
    s.files.push_back({ArchivePath(269), FilmDataArchive()});
    s.files.push_back({ArchivePath(151), BattleBackgroundArchive()});
    s.files.push_back({ArchivePath(272), CastArchive()});
    // The terrain animations' two archives, without animations: a map
    // loads with its terrain still; 305 holds the chase's path.
    s.files.push_back({ArchivePath(305), SpVoskPathArchive()});
    // Eight empty members, so the archive exists and indices 0-7 can be looked up although they
    // hold no data.
    s.files.push_back({ArchivePath(306), romfix::Varc(std::vector<Bytes>(8))});
    for (auto &f : EffectScriptArchives()) s.files.push_back(f);
    s.files.push_back({ArchivePath(6), BattleParticleArchive()});
    for (auto &f : EffectBackgroundArchives()) s.files.push_back(f);
    // The season banner's pictures (archive 150): palette, characters and
    // screen for each of the four seasons. Each palette has the season's dark
    // backdrop, its colour and white; the screen is a band of the season's
    // colour edged in white across rows 9-14, the rest clear.
    {
      // Indexed by season, in 15-bit colour with red in the low five bits. 0x5E5F is red 31, green
      // 18, blue 23, a pink; the others are a green, an orange and a light blue.
      const uint16_t dark[4] = {0x240A, 0x0140, 0x0049, 0x2884}, colour[4] = {0x5E5F, 0x1F48, 0x029F, 0x7F6C};
      Bytes chars(32, 0);  // tile 0 clear
      // A tile is 32 bytes with two pixels per byte, so 0x11 fills tile 1 with palette colour 1
      // and 0x22 fills tile 2 with colour 2. With the clear tile that makes 96 bytes.
      for (uint8_t fill : {0x11, 0x22}) chars.insert(chars.end(), 32, fill);
      // One entry per 8x8 tile: 32 by 24 covers the 256x192 screen. Zero selects the clear tile,
      // so only the band has to be set.
      std::vector<uint16_t> screen(32 * 24, 0);
      for (uint32_t row = 9; row <= 14; row++)
        for (uint32_t column = 0; column < 32; column++) screen[row * 32 + column] = row == 9 || row == 14 ? 2 : 1;
      std::vector<Bytes> banner;
      // Each season adds three members in a fixed order, so season n starts at member 3n: season 2
      // has its palette at 6, characters at 7 and screen at 8.
      for (int season = 0; season < 4; season++) {
        std::vector<uint16_t> palette(16, 0);
        // Colour 0 is transparent in tiled backgrounds, so the dark value can show only as the
        // backdrop behind them. Slots 3-15 stay zero, as no tile uses them.
        palette[0] = dark[season], palette[1] = colour[season], palette[2] = 0x7FFF;
        banner.push_back(romfix::G2dFile({romfix::G2dPltt(3, palette)}));
        // Characters and screen are the same for all four seasons; only the palette changes the
        // look.
        banner.push_back(romfix::G2dFile({romfix::G2dChar(1, 3, 3, chars)}));
        banner.push_back(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, screen)}));
      }
      s.files.push_back({ArchivePath(150), romfix::Varc(banner)});
    }
    s.files.push_back({ArchivePath(57), romfix::Varc(std::vector<Bytes>(24))});
    // The message wait icon's frames (archive 195), two tiles.
    s.files.push_back({ArchivePath(195), romfix::Varc({LzLiterals(Tiles({3, 4}))})});
    // The actors' material colours: lit from above (normal up and toward the
    // viewer), light grey diffuse, mid grey ambient, a little emission.
    {
      // Three 32-bit values with 12 fraction bits: x 0, y 1.0 and z 0.5. They take the first 12
      // bytes, ahead of the colours.
      Bytes preset = Words({0, 0x1000, 0x800});
      // Four groups of red, green and blue, each channel a 16-bit value on the 0-31 scale: diffuse
      // 24, ambient 16, a group left at zero, and emission 8. The member comes to 36 bytes.
      for (uint32_t c : {24u, 24u, 24u, 16u, 16u, 16u, 0u, 0u, 0u, 8u, 8u, 8u}) Add16(preset, (uint16_t)c);
      s.files.push_back({ArchivePath(173), romfix::Varc({preset})});
    }
    s.files.push_back({ArchivePath(14), MapTextureArchive()});
    s.files.push_back({ArchivePath(235), MedalArchive()});
    s.files.push_back({ArchivePath(239), MedalTypeArchive()});
    for (romfix::File &f : MedalBoxArchives()) s.files.push_back(f);
    s.files.push_back({ArchivePath(153), MailArchive()});
    s.files.push_back(MysteryGiftArchive());
    s.files.push_back(JorvixArchive());
    s.files.push_back(WifiNoteArchive());
    for (romfix::File &f : MedalInfoArchives()) s.files.push_back(f);
    s.files.push_back(ZalnPanelArchive());
    s.files.push_back(DowsingArchive());
    s.files.push_back(FMissionViewArchive());
    for (romfix::File &f : NameEntryArchives()) s.files.push_back(f);
    s.files.push_back({ArchivePath(134), BattleMatchArchive()});
    s.files.push_back({ArchivePath(137), BattleRecorderArchive()});
    for (romfix::File &f : DownloadPlayFiles()) s.files.push_back(f);
    s.files.push_back(DownloadPlayArtArchive());
    s.files.push_back({ArchivePath(273), GroveArchive()});
    s.files.push_back({ArchivePath(241), LensFlareArchive()});
    s.files.push_back({ArchivePath(285), GPowerAppArchive()});
    s.files.push_back({ArchivePath(190), UnSelectArchive()});
    for (auto &f : BoardArchives()) s.files.push_back(f);
    s.files.push_back(QrhAwardArchive());
    s.files.push_back(VoskzuvAwardArchive());
    for (romfix::File &f : NythiavArchives()) s.files.push_back(f);
    // The forest creatures' levels by species (archive 223): 20, species 4 at 15.
    {
      // One byte per species with the species number as the index, so the 700 entries cover
      // species 0-699.
      Bytes levels(700, 20);
      levels[4] = 15;
      s.files.push_back({ArchivePath(223), romfix::Varc({LzLiterals(levels)})});
    }
    s.files.push_back(VskwCountArchive());
    s.files.push_back(ResearchRadarArchive());
    for (romfix::File &f : BtlRecSelArchives()) s.files.push_back(f);
    s.files.push_back(ZalnDownloadNetArchive());
    // The image is made from s as it stands here, so programs, overlays and files must be complete
    // by now; anything added to s later would be missing from it.
    romfix::Image img = romfix::Build(s);
    std::string code = e.code;
    romfix::WriteKitEdition(outDir, code, e.folder, img, map);
    // Goes straight into the output folder with the code in its name, as in KXCO-saved.bin, and is
    // not part of the image. The argument is 23 for KXCO and 22 for any other code, so a third
    // edition would get 22 unless this test and the two like it below are extended together.
    if (!romfix::WriteFile((out / (code + "-saved.bin")).string(), SavedNewGame(code == "KXCO" ? 23 : 22)))
      throw std::runtime_error("can't write the saved game");
    if (!romfix::WriteFile((out / (code + "-damaged.bin")).string(), SavedGameWithErrors(code == "KXCO" ? 23 : 22)))
      throw std::runtime_error("can't write the damaged saved game");
    // TournamentFile takes no argument, unlike the saved games, so the edition shows only in the
    // file's name. The same goes for the outside save, the gift cards and the creature index.
    if (!romfix::WriteFile((out / (code + "-tournaments.bin")).string(), TournamentFile()))
      throw std::runtime_error("can't write the tournament file");
    if (!romfix::WriteFile((out / (code + "-outside.bin")).string(), SavedOutside()))
      throw std::runtime_error("can't write the outside save");
    if (!romfix::WriteFile((out / (code + "-gift-cards.bin")).string(), GiftCards()))
      throw std::runtime_error("can't write the gift cards");
    if (!romfix::WriteFile((out / (code + "-voskzuv.bin")).string(), SavedVoskzuv()))
      throw std::runtime_error("can't write the saved creature index");
    if (!romfix::WriteFile((out / (code + "-deposit.bin")).string(), SavedGameWithDeposit(code == "KXCO" ? 23 : 22)))
      throw std::runtime_error("can't write the saved game with a deposit");
  }
}

} // namespace

// Archive n's path: a/<n/100>/<(n/10)%10>/<n%10>.
std::string ArchivePath(uint32_t n) { return romfix::ArchivePath(n); }

// Little-endian values.
void Add32(Bytes &b, uint32_t v) {
  // Shifts out the lowest byte first, so the result doesn't depend on the host's byte order:
  // 0x02001000 is appended as 00 10 00 02.
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
Bytes Words(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) Add32(b, v);
  return b;
}
// Stores each float's own bit pattern and doesn't convert it to an integer: 1.0 is 0x3F800000 and
// gives 00 00 80 3F. The copy through memcpy is the permitted way to read those bits.
Bytes Floats(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Add32(b, bits);
  }
  return b;
}
void Add16(Bytes &b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
// Overwrites two bytes in place where Add16 appends them. The buffer must already reach at + 1, as
// nothing is checked or grown here, and only the low 16 bits of v are kept.
void Put16(Bytes &b, uint32_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
// Takes 32-bit values but writes only the low half of each: 0x12345 gives 45 23.
Bytes U16s(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
  }
  return b;
}
// u16 values first, first + 1, ...
Bytes U16Run(uint32_t count, uint32_t first) {
  Bytes b;
  // A count of 0 gives an empty result. Values wrap past 16 bits, so two values from 0xFFFF are FF
  // FF 00 00.
  for (uint32_t i = 0; i < count; i++) {
    b.push_back((uint8_t)(first + i));
    b.push_back((uint8_t)((first + i) >> 8));
  }
  return b;
}
// Twelve bytes in the order x, y, z. Negative values go through the unsigned cast as two's
// complement: -4096 becomes 0xFFFFF000, stored as 00 F0 FF FF.
Bytes Vec(int32_t x, int32_t y, int32_t z) {
  Bytes b;
  for (int32_t v : {x, y, z}) Add32(b, (uint32_t)v);
  return b;
}

} // namespace m2kit

// Build is passed as a callback and KitMain handles the arguments. Build catches nothing itself,
// so its exceptions pass up into KitMain.
int main(int argc, char **argv) { return romfix::KitMain(argc, argv, "m2kit", m2kit::Build); }
