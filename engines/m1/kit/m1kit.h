// Engine M1's kit: the editions, the table record and what the tests read
// back of the files; kit_tables.cpp holds every ROM table's values by the
// table's name and the file tree, m1kit.cpp lays them out and builds the
// images and folders.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "romfix/mapfix.h"
#include "romfix/romfix.h"
#include "romfix/vskfix.h"

namespace m1kit {

using romfix::Bytes;

struct Table {
  std::string name;
  std::string layout;
  Bytes bytes;
};

struct Edition {
  const char *code;
  const char *title;
  const char *folder;  // the launcher's folder name
  uint32_t seed;
  uint32_t heapQvt[2], heapQvw[2];  // root sizes, doubled by the engine
};

// KXBO's first root heap differs, so a test tells which copy a fill reached.
constexpr Edition kEditions[] = {
    {"KXAO", "SYNTH M1 KMV", "Voskel Morvane", 0x4B4D5600, {0x70000, 0x150000}, {0x60000, 0x150000}},
    {"KXBO", "SYNTH M1 KIV", "Voskel Lunvane", 0x4B495600, {0x68000, 0x150000}, {0x60000, 0x150000}},
};

// Overlays: 237 ids, each on its own page but the touching (1, 2),
// overlapping (3, 4) and enclosing (5, 6) pairs; 7 and 8 in the instruction
// memory, 9 and 12 in the data memory.
constexpr uint32_t kOverlays = 237;

// The archives: 235 paths, archive n at romfix::ArchivePath(n).
constexpr uint32_t kArchives = 235;
// The interface archive: member 29 the bottom bar's 32 x 24 screen, entry i
// character i % 64, horizontally flipped at odd i, on palette 3.
// Member 31: the buttons' two palettes, colour i being i x kUiButtonColourStep.
constexpr uint32_t kUiArchive = 33, kUiBarScreen = 29, kUiButtonPalettes = 31;
// Member 32: the buttons' frame, tiles 0-8 and the icons of types 1 and 2,
// the pattern tiles of kUiButtonSeed.
constexpr uint16_t kUiButtonColourStep = 0x0421;
constexpr uint32_t kUiButtonFrame = 32, kUiButtonTiles = 15, kUiButtonSeed = 3;
// Archive 51: the text sprites' cell set and animations for mapping slot s
// at members 2s and 2s + 1 (the kit's sprite cells); a cell takes 256
// bytes of characters.
constexpr uint32_t kTextSpriteArchive = 51, kTextSpriteCellBytes = 256;
uint16_t KitUiBarEntry(uint32_t i);
// Archive 1: members of 0, 1 and 100 bytes, then two LZ members (300
// bytes and 1 byte unpacked).
constexpr uint32_t kMemberArchive = 1;
constexpr uint32_t kLzMember = 3, kLzTinyMember = 4, kLzPlainBytes = 300;
Bytes KitMember(uint32_t member);  // the plain bytes of archive 1's member
// Archive 2: message files; member 0 has one language, member 1 two.
constexpr uint32_t kMessageArchive = 2, kOneLanguageMessages = 0, kTwoLanguageMessages = 1;
// Member 232 of archive 2 holds the online warning's messages (16 and 42);
// archive 22 its window: a 16-colour palette, eight characters, a screen.
constexpr uint32_t kWarningMessages = 232, kWarningArchive = 22;
std::vector<std::vector<std::vector<uint16_t>>> KitWarningMessages();
Bytes KitWarningMember(uint32_t member);  // the file as stored
// Message file 2 of archive 2: the save error screen's three messages (a
// read failed, the card did not respond, a write failed).
constexpr uint32_t kSaveErrorMessages = 2;
constexpr const char *kSaveErrorTexts[3] = {"SAVE NOT READ", "NO RESPONSE", "SAVE NOT WRITTEN"};
// Archive 23, the fonts: members 0-4 are the fixture builder's letter font
// (romfix/fontfix.h); member 5 the message windows' 16-colour palette (a
// grey ramp).
constexpr uint32_t kFontArchive = 23, kFontMembers = 5;
// Archive 198, the wait icon: member 0 an LZ character file of 2 x 16
// tiles (eight 16 x 16 frames stacked), romfix::PatternTiles(32, seed).
constexpr uint32_t kWaitIconArchive = 198, kWaitIconSeed = 5;
// The key cursor's picture: romfix::PatternTiles(4, seed), 2 x 2 tiles.
constexpr uint32_t kKeyCursorSeed = 9;
// Archive 43, the sentence icons: member 1 five palettes, the cells of the
// 2D archive's sprites at 32-34, their animations at 38-40 and its
// 16-colour characters at 44-46 (for each sprite character mapping).
constexpr uint32_t kQmsIconArchive = 43;
// Archive 3 holds no members.
constexpr uint32_t kEmptyArchive = 3;
// Message i of language l of a message file (without its terminator).
std::vector<std::vector<std::vector<uint16_t>>> KitMessages(uint32_t member);

// Archive 4: 2D members for the background cases: four 16-colour
// characters, a 16-colour palette and an LZ screen of 32 x 32 cells.
constexpr uint32_t kBgArchive = 4, kBgChars = 0, kBgPalette = 1, kBgLzScreen = 2, kBgScreenBytes = 0x800;
Bytes KitBgMember(uint32_t member);  // the plain bytes
// Then 2D files of the console's formats: 160 16-colour characters (5,120
// bytes), two 16-colour palettes, three palettes with a compression block,
// an LZ-packed screen of 32 x 32 cells (cell 0 0x1005), and characters
// whose size word claims 4 KB more than the file holds.
constexpr uint32_t kG2dChars = 3, kG2dTwoPalettes = 4, kG2dThreePalettes = 5, kG2dLzScreen = 6,
                   kG2dCharsCut = 7, kG2dCharBytes = 5120;
Bytes KitG2dMember(uint32_t member);  // the file as stored (the screen packed)
// Archive 71: the field menu's backdrop on the upper screen: member 0 a
// palette of 176 colours (colour i = i * kBackdropColourStep), member 3
// the 160 characters of kG2dChars, member 15 a plain 32 x 32 screen.
constexpr uint32_t kBackdropArchive = 71, kBackdropPalette = 0, kBackdropChars = 3, kBackdropScreen = 15,
                   kBackdropColours = 176;
constexpr uint16_t kBackdropColourStep = 0x0123;
// Records that later applications keep in their tables, for the tests:
// layer header n of 2 (32 bytes: 0 a buffered text layer at screen base 31
// and characters at 0, 1 the same at 30 and 16 KB, scrolled 4, 8), a bank
// set-up (48 bytes: A main and C sub backgrounds, B and D sprites) and a
// display configuration (16 bytes).
Bytes KitLayerHeader(uint32_t n);
Bytes KitVramBanks();
Bytes KitLcdConfig();

// Archive 8: 3D files: a model set of one box model (24 vertices, 12
// polygons, a unit box round its origin) with a 16 x 16 texture block, a
// set of two such models without one, a 16 x 16 texture, the billboards'
// 32 x 32 texture of four 16 x 16 frames (frame i in colour i + 1) and a
// material animation of 10 frames.
constexpr uint32_t kG3dArchive = 8, kG3dModelTex = 0, kG3dModel = 1, kG3dTexture = 2, kG3dBillboard = 3,
                   kG3dAnim = 4, kG3dAnimFrames = 10, kG3dSpriteChars = 5, kG3dSpritePltt = 6, kG3dSpriteCells = 7,
                   kG3dSpriteAnims = 8;
Bytes KitG3dMember(uint32_t member);
// Archive 110: camera curves. Member 0 streams kCurveFrames frames of all
// three keys, component a of channel c (0 scale, 1 rotation, 2
// translation) of frame f being KitCurveKey(f, c, a); member 1 holds
// kCurveLoopFrames frames of translation alone; member 2 two frames for
// the camera: no turn at (1, 2, 3), then a quarter turn about Y
// (kCurveQuarterTurn) at (4, 5, 6). The constants make a rotation key of
// degrees (4096 a degree, 360 a turn of 65536), the camera looking along
// -Z with +Y up.
constexpr uint32_t kCurveArchive = 110, kCurveStreamed = 0, kCurveLoop = 1, kCurveCamera = 2, kCurveFrames = 100,
                   kCurveLoopFrames = 30;
constexpr float kCurveQuarterTurn = 90.0f;
constexpr float KitCurveKey(uint32_t frame, uint32_t channel, uint32_t axis) {
  return float(frame) + 0.25f * float(axis) + 1000.0f * float(channel) - (axis == 2 ? 2.0f * float(frame) : 0.0f);
}
Bytes KitCurve(uint32_t member);
// Archive 157: the league lift's curves, translation alone over
// kLiftCurveFrames frames: member 24 (the ride up) rises 8 units a frame
// from 0, member 25 (the arrival) 4 units a frame from -80.
constexpr uint32_t kLiftCurveArchive = 157, kLiftCurveWarp = 24, kLiftCurveArrival = 25, kLiftCurveFrames = 20;
constexpr float KitLiftCurveHeight(uint32_t member, uint32_t frame) {
  return member == kLiftCurveWarp ? 8.0f * float(frame) : -80.0f + 4.0f * float(frame);
}
// Archive 203: actor curves (rotation and translation). Member 0 moves 16
// units east a frame over kActorCurveEastFrames frames at 90 degrees, member
// 1 16 units south a frame at 45 degrees.
constexpr uint32_t kActorCurveArchive = 203, kActorCurveEastFrames = 4, kActorCurveAslantFrames = 3;
// The 3D library's tables and files (kit_g3d.cpp).
void G3dTables(std::vector<Table> &t);
void G3dFiles(std::vector<romfix::File> &f);

// Archive 5: the particle resource (kit_particle.cpp): emitter 0 emits
// kSplGravityCount (fixed point) particles a frame at its position, moving
// up the Y axis at kSplGravitySpeed and pulled down by kSplGravityPull,
// each living kSplGravityLife frames; emitter 1 spawns on a sphere and its
// particles have children; emitter 2 animates textures 0 and 1 and its
// alpha. Texture 0 is 8 x 8 of four colours, texture 1 16 x 8 of sixteen.
// The field flash's mask model (member 0).
constexpr uint32_t kFlashMaskArchive = 74;
constexpr uint32_t kParticleArchive = 5, kParticleResource = 0;
// Archive 5 also holds the window frame of style 0: its nine characters
// (member 9, the pattern tiles of kFrameSeed) and its palette (member 3,
// colours kFrameColourBase + i); member 11, style 1's characters.
constexpr uint32_t kFramePalette = 3, kFrameChars = 9, kFrameSeed = 7;
constexpr uint16_t kFrameColourBase = 0x0100;
void KitFrameMembers(std::vector<Bytes> &archive5);
constexpr int32_t kSplGravityCount = 4096, kSplGravitySpeed = 256, kSplGravityPull = 16;
constexpr uint16_t kSplGravityLife = 10;
Bytes KitParticleResource();
void ParticleTables(std::vector<Table> &t);
void ParticleFiles(std::vector<romfix::File> &f);

// A save of three blocks for the backup core's cases (the game's own
// blocks are its save layer's): sizes (6 stands in for 8), the magic, the
// two copies in the backup memory and the area of each.
constexpr uint32_t kSaveBlockSizes[3] = {6, 300, 1000};
constexpr uint32_t kSaveMagic = 0x4D315356, kSaveCopy1 = 0x10000, kSaveCopy2 = 0x11000, kSaveArea = 0x1000;

// The game's save (kit_save.cpp): its 69 blocks' sizes in table order, the
// two copies and their area, and the nine extra blocks' sizes and places.
constexpr uint32_t kGameSaveBlocks = 69, kGameSaveMagic = 0x4D315347, kGameSaveCopy1 = 0, kGameSaveCopy2 = 0x24000,
                   kGameSaveArea = 0x24000;
constexpr uint32_t kExtraSaveSizes[9] = {6308, 6308, 6308, 6308, 9728, 1480, 130048, 25092, 5468};
std::vector<uint32_t> GameSaveBlockSizes();
// The kit's saved game, block by block: zone A (7) on tile (8, 8) facing
// left, a trainer name, 12:34:56 played, season 2, flag kKitSavedFlag, one
// saved actor on (3, 0, 5), the kit's bag and gift, an empty party, an
// online friend and a met player, the subway's round, points and a marked
// room, a survey answer and counts, a hidden creature. The player's
// location lies at kKitSavedPlayerMirror of block 28; the event flags
// follow the kKitEventWorkValues work values of block 45.
constexpr uint32_t kKitSavedFlag = 100, kKitSavedPlayerMirror = 128, kKitEventWorkValues = 318, kKitActorInUse = 1;
std::vector<Bytes> KitSavedGame(bool introSave = false);
// A card with both copies of a game (the newer second) and the rest erased.
Bytes KitSavedCard(const std::vector<Bytes> &blocks);
// The kit's saved game with the player on rail line `line` of `zone` at
// step `progress`, facing along it (right).
std::vector<Bytes> KitSavedGameOnRail(uint32_t zone, uint16_t line, uint16_t progress);
uint32_t ExtraSaveAt(uint32_t extra);
uint32_t ExtraSaveArea(uint32_t extra);
void SaveTables(std::vector<Table> &t);
void LinkBlockTables(std::vector<Table> &t);
// The field events' 30 survey questions: question q has 2 + q % 5 answers
// in 2 or 3 bits, packed in order from bit 0, its answers numbered on from
// the previous question's (78 bits, 120 answers). The symbol block's four
// groups of entries: [0, 20), [20, 50), [50, 170), [170, 530).
struct KitSurveyQuestion {
  uint8_t firstAnswer, bitPosition, bitCount, answers;
};
inline KitSurveyQuestion SurveyQuestion(uint32_t q) {
  KitSurveyQuestion r{0, 0, 0, 0};
  for (uint32_t i = 0; i <= q; i++) {
    if (i) r.firstAnswer = uint8_t(r.firstAnswer + r.answers), r.bitPosition = uint8_t(r.bitPosition + r.bitCount);
    r.answers = uint8_t(2 + i % 5);
    r.bitCount = r.answers < 4 ? 2 : 3;
  }
  return r;
}
constexpr uint16_t kSymbolGroups[4][2] = {{0, 20}, {20, 50}, {50, 170}, {170, 530}};

// The saved game's mystery gift block: one card in slot 0 for gift id
// kSavedGiftId, that id marked received, scrambled under kSavedGiftKey.
constexpr uint32_t kSavedGiftId = 7, kSavedGiftKey = 0x1234, kGiftBlockSize = 2708, kGiftCardSize = 204;
Bytes KitSavedGift();
// A downloaded musical program: an archive whose member 1 is the packed
// message file of one language naming the program ("name" as characters).
Bytes KitMusicalProgram(const std::u16string &name);
// Pass powers (archive 38 member 0), 48 rows of {price, value, kind,
// minutes}: the first twelve as below, row r after them price 100 + r,
// value 100 + r, kind r % 11, 3 minutes.
struct KitPassPower {
  uint16_t price, value;
  uint8_t kind, minutes;
};
constexpr KitPassPower kPassPowers[12] = {
    {500, 150, 0, 1}, {600, 200, 1, 2}, {700, 200, 2, 1}, {300, 3, 3, 1},  {400, 90, 4, 1},   {200, 20, 5, 1},
    {900, 999, 5, 1}, {250, 5, 6, 1}, {800, 150, 7, 1}, {850, 200, 8, 1}, {650, 200, 9, 1}, {750, 150, 10, 1}};
void LinkBlockFiles(std::vector<romfix::File> &f);
// The link room's 16 appearances: view v has name id 100 + v, view value
// v % 3 and trainer class 40 + v, but view 9 has class 42 like view 2.
constexpr uint32_t kUnionViewNameBase = 100, kUnionViewClassBase = 40;
// Scrambles a gift store as the game does: the byte sum and `key` in its
// last 4 bytes, the rest XORed with the stored-data stream they seed.
void KitScrambleGifts(Bytes &store, uint16_t key);
// The rail directions (1 up, 2 right, 3 down, 4 left) of field directions up,
// down, left, right.
constexpr uint8_t kRailDirs[4] = {1, 3, 4, 2};
// Day periods by season and hour: night (4) until kDayStarts[s], morning
// (0) for 3 hours, day (1) until 17, evening (2) until kNightStarts[s] - 1,
// dusk (3) for that hour; light changes at those five hours.
constexpr uint8_t kDayStarts[4] = {5, 4, 6, 7}, kNightStarts[4] = {20, 21, 20, 19};

// Field directions' 3D angles: up, down, left, right.
constexpr uint16_t kDirectionAngles[4] = {0x0000, 0x8000, 0x4000, 0xC000};

// The item shooter's 46 rows: item kShooterFirstItem + i costs
// kShooterCostStep x (i + 1).
constexpr uint16_t kShooterItems = 46, kShooterFirstItem = 120, kShooterCostStep = 25;

// Archive 50, the information bar: member 0 its palette (colour i =
// i x 0x0421), member 1 its 128 tiles, romfix::PatternTiles(128, seed).
// The icon table puts the notice at tiles 64 / 67 (colour pairs 0x11,
// 0x22 and 0x33, 0x44), the connection at 70 / 80; each state, signal
// pair and battery icon has its own colours and tiles.
constexpr uint32_t kInfoBarArchive = 50, kInfoBarSeed = 3;
constexpr uint16_t kInfoBarIcons[11] = {64, 67, 0x11, 0x22, 0x33, 0x44, 70, 80, 0, 0, 0};
constexpr uint16_t kInfoBarConnectionColours[4] = {0x0100, 0x0200, 0x0300, 0x0400};
constexpr uint16_t kInfoBarSignalColours[4] = {0x1000, 0x2000, 0x3000, 0x4000};
constexpr uint16_t kInfoBarBatteryTiles[6] = {8, 9, 10, 11, 12, 13};

// The units that name themselves to the heap, and their names.
constexpr const char *kUnits[] = {"main", "heap", "assert", "tcb",    "proc", "ovl",  "strbuf",
                                  "std",  "arc",  "msgdata", "key",   "ui",   "touch",
                                  "area_man", "bg_sys", "vram_man", "fade", "save_data", "bmn",
                                  "bitmap", "bmpwin", "debug_print", "save_blocks", "save_control", "play_time", "field_status", "game_system", "game_event",
                                  "game_data", "actor_save", "field_events", "vm", "personal", "move_data",
                                  "vsk_create", "vsk_moves", "party", "box_save", "player_info", "halox_save", "trainer_data", "zone_data", "bag_save", "qvl_item", "regulation", "evolution", "vsk_regulation", "btl_setup",
                                  "battle_rec", "battle_box",
                                  "voskzuv_savedata", "qms_data", "font", "print_queue", "text_speed", "wordset", "key_cursor", "qms_draw", "fieldmap_ctrl", "map_matrix", "field_chunk_accessor", "field_g3d_mapper", "field_g3d", "field_camera", "field_scene_area", "field_camera_task", "entrance_camera", "field_actor", "field_actor_grid", "map_tile", "actor_terrain_effect", "field_acmd_tcb", "field_billboard_actor", "fld_act_mat_color", "field_transition", "season_banner", "place_name", "field_prop", "field_fog", "field_light", "field_effects", "fldeff_actor", "fldeff_oneshot", "fldeff_surf", "field_waterfall", "fldeff_emotion", "fldeff_btrain", "encount_effect", "field_rail", "field_rail_loader", "field_rail_tilemap", "field_nogrid_mapper", "field_player_rail", "fieldmap_ctrl_hybrid", "event_data", "land_data_patch", "field_particle", "field_exp_obj", "field_terrain_anim", "field_3d_bg", "field_encount", "field_wild_encount", "encount", "field_phenomena", "field_weather", "weather_task", "enc_eff", "event_battle", "event_game_clear", "trainer_eye", "field_daycare", "field_save", "field_proc_link", "field_menu", "shortcut_menu", "field_move_event", "field_3d_cutin"};
// The place-name letters' divisor of the half-acceleration step.
constexpr float kPlaceNameLetterK = 2.0f;
// The shared forest's weather rows: zone 289 + i with flag 2000 + i.
void WeatherTables(std::vector<Table> &t);
// The field's weathers: ids 0-14 in overlays 24 (0), 25 (1, 4, 5, 8), 26
// (2, 6, 7), 27 (3, 12) and 28 (the rest); only rain (1) has particle
// sprites, only weather 2 (zone A's) a billboard, the 3D archive's texture;
// every weather has 64 bytes of work. Stage phases by task state:
// stopped, loading (1-4), running (5-7), main, ending (9, 10), freeing.
constexpr uint32_t kWeatherCount = 15, kWeatherRain = 1, kWeatherBillboard = 2, kWeatherWorkSize = 128;
constexpr uint32_t kSnowRainWeathers[7] = {1, 2, 4, 5, 6, 7, 8};
constexpr uint32_t kWeatherSnow = 1, kWeatherThunder = 6, kWeatherGusty = 7, kFlakeSwayCount = 337;
constexpr int32_t kBlizzardWindX[4] = {8, 4, -8, -12};
constexpr int16_t kGustWind[6][3] = {{160, 16, 0}, {200, 24, 0}, {240, 32, 0}, {200, 24, 0}, {160, 16, 0}, {120, 8, 0}};
constexpr int32_t kThunderDropSpeed[5] = {10, 12, 14, 12, 10};
constexpr uint8_t KitFlashLength(uint32_t shade) { return shade < 18 ? 8 : uint8_t(10 + shade - 18); }
constexpr uint32_t kWeatherOverlayOf[kWeatherCount] = {24, 25, 26, 27, 25, 25, 26, 26, 25, 28, 28, 28, 27, 28, 28};
constexpr uint8_t kWeatherStagePhases[13] = {0, 1, 1, 1, 1, 2, 2, 2, 3, 4, 4, 5, 5};
std::string KitUnitFileName(const std::string &unit);

// The creature library (kit_creature.cpp). Personal archive 16 holds 702
// records: species 1 plain (sex ratio 31, growth 0, abilities 65 and hidden
// 34, machines 0, 2 and 127, tutor 1), 2 always male with abilities 10 and
// 11 (growth 1), 3 genderless with forms 1 and 2 in records 700 (ratio 127,
// ability 21, hidden 23) and 701, 29 always female, 32 always male, 292 one
// hit point, 479 six forms; record 600 holds 20 bytes; member 668 is the
// regional table (650 entries, every third 999). Species 3's forms take
// graphics entries 651 + 5 + form, species 479's forms differ by palette
// only (from graphics index 10). Growth group 0 is the
// cube of the level, group 1 four fifths of it (0 below level 2). Learnset
// 29 has 30 entries and no end; learnset 40 (level, move) (1, 1), (5, 3),
// (9, 3), (12, 4), (30, 7). Archive 21 holds 300 moves.
constexpr uint32_t kSpeciesPlain = 1, kSpeciesTwoAbilities = 2, kSpeciesForms = 3, kFormRecord = 700,
                   kPersonalMembers = 702, kRegionalEntries = 650, kShortPersonal = 600, kEndlessLearnset = 29, kSpeciesRelearn = 40,
                   kMoves = 300, kMoveSurely = 2, kMoveFivePP = 5, kMoveTenPP = 10;
// Move 2: accuracy 101, critical class 6, priority -3, drain -25, recoil
// 40, stat changes (1, -2), (4, +1, 30%), condition bytes 0x13 0x45 0x07,
// flags bits 0 and 31; other moves: type m % 17, power 0 when m % 7 is 0,
// else 10 + m % 140, accuracy 100, PP 10 + m % 30 (move 5: 5 PP).
constexpr uint16_t kFomaendMoves[6] = {0, 221, 222, 223, 224, 225};
// The day care and its eggs (kit_creature.cpp). Egg groups: species 1 (1,
// 5), 2 (5, 5), 29 and 32 (1, 1), 292 (15, never), 132 the genderless
// partner of every group (13); egg cycles 20 (2: 25, 292: 40). The
// individual values are parameters 70-75 and pass by power items
// kEggPowerItems in that order; moves are parameters 54-57; one incense
// row: an egg of species 4 is species 5 unless a parent holds item 320.
// First stages (archive 20, members 0-648): each species its own but 5
// (from 4), 6 (names 0) and 7 (names 700); member 8 is empty. Egg moves
// (archive 123): species 1 passes 60 and 61, 29 and 32 pass 62; species
// 4's list claims 40 moves and holds 63 and 64.
constexpr uint32_t kSpeciesStikrei = 132, kEggIncenseItem = 320, kEggMembers = 649;
constexpr uint32_t kEggPowerItems[6] = {289, 290, 291, 292, 293, 294};
void DayCareTables(std::vector<Table> &t);
void DayCareFiles(std::vector<romfix::File> &f);
// The saved day care (block 50): slot 0 species 29 (level 10, trainer
// kDayCareTrainers[0], moves 62 and 33, 1000 steps), slot 1 species 32
// (level 10, trainer kDayCareTrainers[1], moves 62 and 40, 1000 steps); no
// egg waits. The pair's egg chance is 50.
constexpr uint32_t kDayCareTrainers[2] = {1, 2}, kDayCareSteps = 1000, kDayCareLevel = 10;
Bytes KitSavedDayCare();
// A party record of the kit's own: species, level (experience its cube),
// trainer id, personality and two moves.
Bytes KitPartyVsk(uint16_t species, uint8_t level, uint32_t trainer, uint32_t personality, uint16_t move1,
                  uint16_t move2);
constexpr int8_t kFriendshipEvents[8][3] = {{5, 3, 2}, {-1, -1, -1}, {3, 2, 1}, {2, 2, 2},
                                            {-5, -5, -10}, {1, 1, 0}, {10, 5, 4}, {0, 0, 0}};
constexpr uint32_t kSpeciesNames = 70;  // message file of archive 2
// The creature parameter each ribbon bit of a gift card sets: bit i gives
// ribbon 77 + 2i.
constexpr uint32_t KitGiftRibbonParam(uint32_t bit) { return 77 + 2 * bit; }
// Message file 8 of archive 2: the beacon greetings, entry n "HI n".
constexpr uint32_t kBeaconGreetings = 8;
// Message file 9 of archive 2: the default box names, entry 6 + b "BOX b+1".
constexpr uint32_t kBoxNames = 9;
// Word-set files of archive 2: items (54, "ITEM n" for n < 4), countries
// (231, "COUNTRY n" for n < 3), months (278, "MONTH n" for n 1-12), and the
// text patterns (284): 0 "HELLO " slot 0 "!", 1 the packed "HI" ended by
// 0x1FF, 2 packed "OK!" without its end (27 bits in two units), 3 "A" slot 1 "B" and a colour code,
// 4 "HI " slot 0, a page break (clear) and "BYE"; the subdivided countries'
// regions (285, "REGION n" for n < 8).
constexpr uint32_t kItemNames = 54, kCountryNames = 231, kMonthNames = 278, kTextPatterns = 284, kRegionNames = 285;
// Item descriptions (53, "ABOUT ITEM n" for n < 4), the regulation texts
// (165, "RULE n" for n < 24) and the battle types (166, "BATTLE TYPE n" for
// n < 7).
constexpr uint32_t kItemDescriptions = 53, kRegulationTexts = 165, kBattleTypeNames = 166;
std::vector<std::vector<std::vector<uint16_t>>> KitTextPatterns();
std::vector<std::vector<std::vector<uint16_t>>> KitBoxNames();
uint32_t KitGrowth(uint32_t group, uint32_t level);
std::vector<std::pair<uint16_t, uint16_t>> KitLearnset(uint32_t record);
romfix::M1Move KitMove(uint32_t move);
std::vector<uint16_t> KitSpeciesName(uint32_t species);
std::vector<std::vector<std::vector<uint16_t>>> KitSpeciesNames();
// Trainers (archives 92 and 93, names in message file 190, messages in 189
// indexed by archives 90 and 91): 1 of class 5 (sex 1) with a party of two
// in format 0 (255/0x11/level 10/species 1, then 100/0/level 12/species
// 2); 2 of class 0 in format 3 (0/0x30/level 20/species 3 form 1, item 50,
// moves 218 and 5); 3 with format 9 and a count of 8 in a 20-byte file; 4
// of class 200 with one creature. Messages: trainer 1 kinds 0 and 2, then
// trainer 2 kind 1, then trainer 1 kind 5; trainer 3's offset lies past
// the list. Special class row 0 is class 5, BGM group 3, pedestal 9.
// Trainers 5-7 (class 5, one creature) fight the field's sightings: 5 a
// single battle, 6 a double one, 7 one of battle type 2.
constexpr uint32_t kTrainerNames = 190, kTrainerMessages = 189;
// The overlay encounter effect 10 loads.
constexpr uint32_t kKitEncEffOverlay = 76;
constexpr uint32_t kKitSingleTrainer = 5, kKitPairTrainer = 6, kKitTripleTrainer = 7;
constexpr uint8_t kKitSingleTrainerType = 0, kKitPairTrainerType = 1, kKitTripleTrainerType = 2;
// A trainer's 20-byte data record and a party file's format-0 entry (the
// formats with items and moves append them).
Bytes KitTrainerRecord(uint8_t format, uint8_t trainerClass, uint8_t count);
Bytes KitPartyEntry(uint8_t difficulty, uint8_t flags, uint16_t level, uint16_t species, uint16_t form);
std::vector<std::vector<std::vector<uint16_t>>> KitTrainerNames();
std::vector<std::vector<std::vector<uint16_t>>> KitTrainerMessages();
void CreatureTables(const Edition &e, std::vector<Table> &t);
// Sentences: patterns of the seven types in message files 233-239 (a word
// mark is 0xF000, 0x0100, 1, slot), the words of the thirteen categories in
// files 240-252 ("C<category>W<index>").
constexpr uint32_t kSentenceMessages = 233, kWordMessages = 240;
constexpr uint8_t kSentenceCounts[7] = {3, 2, 14, 2, 1, 1, 1};
constexpr uint16_t kWordCounts[13] = {400, 400, 400, 400, 100, 0, 0, 0, 0, 0, 0, 0, 5};
std::vector<std::vector<std::vector<uint16_t>>> KitSentencePatterns(uint32_t type);
std::vector<std::vector<std::vector<uint16_t>>> KitCategoryWords(uint32_t category);
// Evolution records (archive 19, species 0-649): KitEvolutions(species),
// (method, parameter, target) each; species 100's first three entries name
// method 29, target 650 and target 0; record kShortEvolution holds 4 bytes.
constexpr uint32_t kEvolutionMembers = 650, kEvolutionStone = 80, kShortEvolution = 105;
std::vector<std::array<uint16_t, 3>> KitEvolutions(uint32_t species);
void CreatureFiles(std::vector<romfix::File> &f);
void TrainerFiles(std::vector<romfix::File> &f);
// Zones (archive 12, 427 headers): zone n has matrix n % 7, BGM 1000 + n
// in each season, place name n % 200, weather n % 5; zone 5 shows place
// name 112, allows cycling and flying, flies to (10, 2, 20) and has fog 7,
// light 9; zone 6 flash flags 3; zone 40 plays BGM 1033; zones 100 and
// 101 have matrices 0 and 175; zone 60's parent is 214, zone
// kZoneTownMapNext's 422 (the next zone's on the town map), zone
// kZoneTownMapAliased's kKitAliasedZone. Replacements
// 10 -> 11 and 12 -> 13; rail zones 20-30, zone 20 rail 3, zone 22 (hybrid) rail 4; zone 30 camera 2,
// zone 0 camera 1.
// Zone 0 has camera boundary set 0, zones A and A2 set 1, the others none.
// Zone A2 is in area 1, out of doors; the others in area 0. Zone A has fog
// record 2 of archive 81, its parameters kZoneAFogParams.
constexpr uint32_t kZoneTownMapNext = 61, kZoneTownMapAliased = 62;
void ZoneTables(std::vector<Table> &t);
// A light file of 52-byte records {end hour slot, end minute, values from
// `first`: first..first + 7, lights `on` by bit}, each light pointing down z.
struct LightRow {
  uint32_t endHour, endMinute, first, on = 0;
};
Bytes LightFile(std::initializer_list<LightRow> rows);
void ZoneFiles(std::vector<romfix::File> &f);

// The sound archive at kSndArcPath (kit_sound.cpp): music kSndBgmA-C on
// player 0, the resident effect kSndSeResident (group 0, player 1) and
// kSndSeOwnPlayer on player 3, the ringtone on player 5.
constexpr const char *kSndArcPath = "snd/sound.bin";
constexpr uint16_t kSndBgmA = 1000, kSndBgmB = 1001, kSndBgmC = 1033, kSndSeResident = 1351, kSndSeOwnPlayer = 1500,
                   kSndRingtone = 1634;
constexpr uint32_t kSndSeqCount = 1635;
// The interactive sound (archives 87, 132, 136, 146, 147, 185; see
// romfix::IssArchives): music A uses the road (A's second record, the
// dungeon, is never read), B the switch set of zones 40 and 41, C the zone
// subsystem, kSndBgmCity, kSndBgm3D and kSndBgmDungeon (music A's data)
// the city, 3D sound and dungeon; the record of kSndSeOwnPlayer names type
// 12, which reads as none.
constexpr uint16_t kSndBgmCity = 1002, kSndBgm3D = 1003, kSndBgmDungeon = 1004;
// The event flag under which zone 1 plays kSndBgmC (the field sound's overrides).
constexpr uint16_t kFieldSndOverrideFlag = 100;
// Its cries: wave archive n is species n's; see kit_sound.cpp. Archive 194
// holds the cries' volumes, 20 + species % 100.
constexpr uint32_t kCryTooLarge = 4, kCryNoRate = 5, kCryPastEnd = 6, kCryFive = 25, kCryFormWaveArc = 650,
                   kCryParamArchive = 194;
Bytes KitSoundArchive();
Bytes KitCryWaveArc();  // five samples (1-5) at 8000 per second
void SoundTables(std::vector<Table> &t);
void SoundFiles(std::vector<romfix::File> &f);

// The field's maps (kit_field.cpp). Matrix archive 9: matrix 0 is zone
// A's 2 x 2 cells (blocks 0-3, the east column zone A2); matrix 1 is 3 x 1
// without zones (blocks 10, 11, 10); matrix 2 1 x 1 (block 20); matrices
// 3-6 1 x 1 of block 30 + n. Replacement archive 10: on matrix 1 block 10
// by season (10 + 100 s); on matrix 2 the whole matrix 3 while replacement
// event 1 is set, then on matrix 3 block 33 by replacement event 2 (133
// while it is set). Event rows: uid 1 (condition 10) is set by work 0x4005
// holding 7, uid 2 (condition 11) by work 0x4006 holding 0, so it starts
// set; the others uid 100 + i.
constexpr uint32_t kZoneA = 7, kZoneA2 = 14, kZoneB = 8;
// Zone A's grass: encounter ground of class 2 from (kZoneAGrassX, kZoneAGrassZ),
// kZoneAGrassW tiles east and two south; its table (archive 126 member 0,
// no other zone has one) gives land rate kZoneAGrassRate and twelve slots,
// slot i species kZoneAGrassSpecies + i at levels 3 + i to 5 + i.
constexpr uint32_t kZoneAGrassX = 12, kZoneAGrassZ = 28, kZoneAGrassW = 3, kZoneAGrassTile = 0x00040002;
constexpr uint32_t kZoneAGrassRate = 100, kZoneAGrassSpecies = 1;
// A special-town zone (one of the lobby zones 200-203; a grid on matrix 5,
// block 35, no encounter table) with the same grass on the same tiles.
constexpr uint32_t kZoneLobby = 201;
// Its double-battle ground: a column of class 6 at kZoneLobbyDoubleX on the
// grass's two rows.
constexpr uint32_t kZoneLobbyDoubleX = 20, kZoneLobbyDoubleTile = 0x00040006;
// Its land phenomenon slots: rate kZoneAPhenomenonRate, slot i species
// kZoneAPhenomenonSpecies + i at level 10. A column of flying-shadow ground
// (no encounter ground) at kZoneAShadowX from kZoneAShadowZ south.
constexpr uint8_t kZoneAPhenomenonRate = 10;
constexpr uint32_t kZoneAPhenomenonSpecies = 30, kZoneAShadowX = 17, kZoneAShadowZ = 24, kZoneAShadowLength = 7,
                   kTileShadowGround = 32;
// The ball machines' offsets from their machine: healing ball i at
// (i - 2.5, 1, i % 2) units, hall-of-fame ball i at (2 i, 2, -1) units.
constexpr int32_t KitMachineBallOffset(bool fame, uint32_t ball, uint32_t axis) {
  const int32_t i = (int32_t)ball;
  if (fame) return axis == 0 ? 2 * i * 4096 : axis == 1 ? 2 * 4096 : -4096;
  return axis == 0 ? (2 * i - 5) * 2048 : axis == 1 ? 4096 : (i % 2) * 4096;
}
// The respawn locations (1-based): 1 zone A's centre on (kZoneADoorX,
// kZoneADoorZ - 2), town A; 2 zone B's on (kZoneBDoorX, kZoneBDoorZ - 2),
// town B; 3 B again (never chosen) whose town kKitRespawnTown has no
// discovery bit; 4 that town's discovery only; 5-17 nothing, location 17's
// centre zone kKitRespawnLastZone on (1, 2). Location n's discovery flag is
// kKitRespawnFlag + n - 1.
constexpr uint16_t kKitRespawnFlag = 2890, kKitRespawnTown = 500, kKitRespawnLastZone = 416;
// The hidden item rows that may come back after a day (their flags 900 + row).
constexpr uint32_t kKitHiddenItemRepeatable[2] = {5, 176};
// The jump arc's height at a frame: f * (16 - f) / 4 units in 20.12 fixed point.
constexpr int32_t KitJumpHeight(uint32_t f) { return (int32_t)(f * (16 - f)) * 0x400; }
// The ruins' rock areas: {centre x, centre z, half width x, half width z}.
constexpr std::array<uint16_t, 4> kKitRuinsFlashRock{10, 20, 3, 2}, kKitRuinsStrengthRock{5, 5, 1, 1};
// The roamers' route in every day period: zone indices 0-3 (zones A, B, 302, 303).
constexpr uint8_t kKitRoamingRouteZones = 4;
// Phenomenon setting 0: a try every kKitPhenomenonInterval steps at kKitPhenomenonChance percent.
constexpr uint8_t kKitPhenomenonInterval = 2, kKitPhenomenonChance = 100;
constexpr uint32_t kZoneAFog = 2, kZoneAFogParams[2] = {0x00012345, 0x00067890};
// The props (kit_field.cpp): bundles and their texture sets by area kind;
// block 0 places the building (which brings its door) and the sign; the
// clock is in the bundle only. Positions from the block's centre.
constexpr uint32_t kPropBundleOutside = 229, kPropBundleInside = 230, kPropTextureOutside = 176,
                   kPropTextureInside = 177;
constexpr uint16_t kPropBuilding = 5, kPropDoor = 7, kPropSign = 9, kPropClock = 11;
constexpr uint16_t kPropTypePlain = 1, kPropTypeBuilding = 2, kPropTypeDoor = 3, kPropTypeSign = 4;
constexpr uint16_t kPropDoorSound = 1400;
constexpr int32_t kPropBuildingX = -120 * 4096, kPropBuildingZ = 216 * 4096;
Bytes KitPropBundle(uint16_t defaultId);
// The shared forest's listed zones and their flags; zone 292 is unlisted.
constexpr std::array<uint16_t, 2> kTessariListed = {290, 291};
constexpr std::array<uint16_t, 2> kTessariFlags = {120, 121};
// Archive 224's luminance entries: area key, season (255 any), the level
// of all 32 bytes. File 0 holds only its default.
struct KitLuminanceEntry {
  uint8_t area, season, level;
};
inline std::vector<std::vector<KitLuminanceEntry>> KitLuminanceFiles() {
  return {{{0, 0, 1}},
          {{0, 0, 2}, {9, 255, 3}, {1, 2, 4}, {255, 255, 5}, {1, 255, 6}},
          {{0, 0, 7}, {1, 1, 8}},
          {{0, 0, 9}, {255, 255, 10}}};
}
constexpr uint16_t kReplaceEventWork = 0x4005, kReplaceEventValue = 7, kReplaceEventZeroWork = 0x4006;
// Map blocks (archive 11), each with the box model set of archive 8's
// member 1: block 0 a WB block of 32 x 32 level tiles of attribute 0 but
// tile (1, 0) on slope row 1 with offset 1, tile (2, 0) split (entry 0:
// slopes 0x0009 and 9, offsets 2 and 3, attribute kSplitAttr) and tile
// (3, 0) on slope row 400 (past the table); block 1 a GC block whose layer
// 0 is level ground of attribute 1 and layer 1 a bridge at offset 1 of
// attribute 2; block 2 an NG block; block 3 an RD block of 32 x 32 cells
// (both triangles up, offset 4 * 4096 * column, attribute 3); blocks 10, 11,
// 20, 30-36 and 110, 210, 310 (block 10 in seasons 1-3) like block 0. The height tables: slope rows 0 (0, 4096, 0),
// 1 (0, 2896, 2896), 2 (2896, 2896, 0), 9 (0, 4096, 0) and the rest level;
// offsets n * -8.0 for n < 8, 0 after.
// Archive 14, the map textures: sets 0 and 1 are archive 8's texture.
// The zone gimmick table: {u32 zone, u32 gimmick} rows; zone A's gimmick
// is kKitZoneGimmick. Gimmick id i loads overlay KitGimmickOverlay(i) (0
// none): the number of the module that fills its row.
constexpr uint32_t kZoneGimmickArchive = 101, kKitZoneGimmick = 5, kGimmickCount = 55;
uint32_t KitGimmickOverlay(uint32_t id);
// After those: zone kKitGimmickTwiceZone twice (gimmick 4, then 6), zone
// kKitGimmickPastZone with gimmick 77 (past the table), and last four bytes
// of zone kKitGimmickTailZone.
struct KitZoneGimmick {
  uint32_t zone, gimmick;
};
constexpr uint32_t kKitGimmickTwiceZone = 300, kKitGimmickPastZone = 301, kKitGimmickTailZone = 302;
// The insect gym's layout on zone A's ground: gate g, switch, target and
// scene positions by tile; targets 0 and 1 are partners opening gate 2,
// target t > 1 opens gate t / 2 alone.
struct KitTile {
  uint32_t x, z;
};
constexpr KitTile kKitInsectGates[7] = {{8, 6}, {12, 6}, {16, 6}, {20, 2}, {22, 2}, {24, 2}, {26, 2}};
constexpr KitTile kKitInsectSwitches[8] = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}};
constexpr KitTile kKitInsectTargets[10] = {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3},
                                           {7, 3}, {8, 3}, {9, 3}, {10, 3}, {11, 3}};
constexpr KitTile kKitInsectScenePos[2] = {{14, 14}, {15, 14}};
constexpr int8_t kKitInsectTargetPartner[10] = {1, 0, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr uint8_t kKitInsectTargetGate[10] = {2, 2, 1, 1, 2, 2, 3, 3, 4, 4};
// The cannon gym (gimmick 5, zone A's): cannon i on tile (12 + 4 i, 0, 20),
// where the pilot's spots put it, its object on the tile's centre, cannon 0
// turned a quarter, the rest not. Walls stand on cannon 0's tile and west,
// north and south of it. Its shots: from the west (slot 2) path 0 with camera
// 0 to (15, 20); from the north (slot 1) path 1 with camera 1 to (12, 24);
// every other side none. Archive 121: path 0 of 40 frames three tiles east
// over an arc two tiles high; path 1 claims 60 frames and holds 30, four
// tiles south. Camera 0 turns to pitch 0x1800, yaw 0x0800 over 8 frames and
// returns from frame 30 over 8; camera 1 returns from 28 over 8, past path
// 1's end (pulled back to 21). Landing leads 5; by local side the fire sound
// comes at animation frame 2, the launch at 4, the flight at 6, the show at 8.
constexpr uint32_t kKitCannonX0 = 12, kKitCannonStep = 4, kKitCannonZ = 20, kCannonPathArchive = 121;
constexpr KitTile kKitCannonLandings[2] = {{15, 20}, {12, 24}};
constexpr uint32_t kKitCannonPathFrames[2] = {40, 30}, kKitCannonPathClaimed[2] = {40, 60};
constexpr uint16_t kKitCannonPitch = 0x1800, kKitCannonYaw = 0x0800;
constexpr uint8_t kKitCannonCameraFrames = 8, kKitCannonReturnStarts[2] = {30, 28}, kKitCannonReturnFrames = 8,
                  kKitCannonPulledBack = 21;
constexpr uint16_t kKitCannonLead = 5, kKitCannonFireFrame = 2, kKitCannonLaunchFrame = 4, kKitCannonFlyFrame = 6,
                   kKitCannonShowFrame = 8;
// The zones where another player may be joined: zone A, then 201-260.
// The roller-coaster gym (gimmick 2) on zone A's ground: spot i on tile
// (kKitCoasterSpotX + i, kKitCoasterSpotZ), a wall north of each; spots 2c
// and 2c + 1 are car c's (spot 8 car 0's too); path p stops at frames 10
// and 30 of its 40, at spots kKitCoasterStationSpots[p]; a switch flipped
// up to frame 15 takes its car over at once. Car c's objects stand at the
// origin, its path moves joint 0 east one tile a frame (two on path 1,
// half on path 3) from its offset, (kKitCoasterSpotX + 2c, 0,
// kKitCoasterSpotZ) tiles. The scene is archive kCoasterAnimArchive's: member
// 1 a model of one joint, member 0 its joint animations, the boarding (16
// frames), then the eight paths. Ride curve p is archive 107's member 2 + p: x = frame
// units, z = p units.
constexpr uint32_t kKitCoasterSpotX = 21, kKitCoasterSpotZ = 17, kCoasterAnimArchive = 120, kKitCoasterPathFrames = 40,
                   kKitCoasterBoardFrames = 16, kKitCoasterSwitchFrame = 15, kKitCoasterCurveFirst = 2;
constexpr uint32_t kKitCoasterStations[2] = {10, 30};
constexpr uint8_t kKitCoasterSpotCars[9] = {0, 0, 1, 1, 2, 2, 3, 3, 0};
constexpr uint8_t kKitCoasterStationSpots[8][2] = {{0, 1}, {8, 1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 7}, {7, 6}};
int32_t KitCoasterStep(uint32_t path);
Bytes KitCoasterAnims();
Bytes KitCoasterCurve(uint32_t path);
// The room challenge's tables: slot s's flags are (kKitRoomFlag0(s),
// kKitRoomFlag1(s)); weekday row r holds id 100 + r, extra 200 + r and
// parameters 300 + r, 400 + r; fixed row r id 500 + r, parameters 600 + r,
// 700 + r; filler row r id 800 + r, parameters 900 + r, 1000 + r. The first
// slots are 5 down to 0 (so a drawn position is not its slot), the second
// slots 6-12, the other second slots 7-14.
constexpr int32_t kKitRoomFlag0(uint32_t s) { return (int32_t)(s % 2); }
constexpr int32_t kKitRoomFlag1(uint32_t s) { return s % 3 == 0 ? 0 : 1; }
constexpr int32_t kKitRoomFirstSlots[6] = {5, 4, 3, 2, 1, 0};
constexpr int32_t kKitRoomSecondSlots[7] = {6, 7, 8, 9, 10, 11, 12};
constexpr int32_t kKitRoomAltSecondSlots[8] = {7, 8, 9, 10, 11, 12, 13, 14};
constexpr KitZoneGimmick kKitZoneGimmicksAfter[] = {
    {kKitGimmickTwiceZone, 4}, {kKitGimmickTwiceZone, 6}, {kKitGimmickPastZone, 77}};
constexpr uint32_t kMapBlockArchive = 11, kSplitAttr = 0x80000005, kMapTextureArchive = 14;
// The field camera (archive 60, defaults): record 0 follows the player at
// distance 128, pitch 0x2000, yaw 0, 8 units over the player, field of view
// 3640; record 1 looks at the fixed point (64, 0, 64) from distance 50,
// pitch 0x800, yaw 0x4000, depth mode 2. Boundaries (archive 108): set 0
// keeps the target within x 8-512, z -512-512; set 1 keeps the eye within
// 9.5 units of the origin and pushes the target out of x, z -4 to 4; set 2
// names six records; set 3 names two but holds one.
constexpr uint32_t kCameraDefaultsArchive = 60, kCameraBoundaryArchive = 108;
// Camera areas (archives 104 for rails, 107 for grids): grid file 1, zone
// 0's, holds one rectangle from tile (0, 0) blending along x over 4 tiles, 2
// across: pitch 0x1000 to 0x3000, distance 100 to 200, the target offset 8
// up and the field of view 3640 kept; it enters with calculation 5 and stays
// with 2. Grid file 0 and rail file 0 are empty.
constexpr uint32_t kCameraAreaRailArchive = 104, kCameraAreaGridArchive = 107;
// Zone R (20, rail only, rail id 3): archive 109's header 3 names rail file
// 0 of archive 79 (member 1 its tile map), no camera areas. The network, a
// step 16 units: line 0 runs right eight steps from P0 (256, 0, 256) to the
// junction P1 (384, 0, 256); line 1 goes up from P1 eight steps to P2
// (384, 0, 128); line 2 bends right from P1 round (384, 0, 320) to P3 (448,
// 0, 320), six steps. Every line two steps wide on each side. Line 0's
// camera (record 0) sets pitch kRailPitch, yaw 0, distance kRailDistance;
// line 1's (record 1) follows the heading.
// The ground animations: archive 31 holds the transform animations (the
// kit's 10-frame animation, members 0 and 1), archive 32 the pattern packs.
// Pack 0 (zone A's area) swaps map texture "tex" for pattern images 0, 1, 2
// at frames 0, 10, 20 of 30; image n is 128 bytes of 0x11 x (n + 1).
constexpr uint32_t kTerrainSrtArchive = 31, kTerrainPatternArchive = 32, kTerrainPatternFrames = 30,
                   kTerrainPatternBytes = 128;
constexpr uint16_t kTerrainPatternKeys[3] = {0, 10, 20};
// The visitor town's land patches (archive 156): member 0 an 8 x 8 plot
// whose cell (x, z) is filled with x + 8 z + 1, one building at (8, 0, 4)
// in the plot; member 1 the same ground, no building.
constexpr uint32_t kLandPatchArchive = 156, kLandPatchSide = 8;
constexpr int32_t kLandPatchBuildingX = 8 * 4096, kLandPatchBuildingZ = 4 * 4096;
constexpr uint16_t kLandPatchBuildingId = 3;
constexpr uint32_t kZoneR = 20, kRailId = 3, kRailArchive = 79, kRailHeaderArchive = 109;
constexpr int32_t kRailStep = 16 << 12;
constexpr int32_t kRailP0[3] = {256 << 12, 0, 256 << 12}, kRailP1[3] = {384 << 12, 0, 256 << 12};
constexpr int32_t kRailP2[3] = {384 << 12, 0, 128 << 12}, kRailP3[3] = {448 << 12, 0, 320 << 12};
constexpr uint16_t kRailPitch = 0x2200;
constexpr int32_t kRailDistance = 0x120000;
// Tiles along the centre columns: line 0's step 6 blocks; line 1's steps 1
// to 3 are spin tiles (class 165), its steps 5 to 7 walk an idle player on
// (class 176); line 2's steps 1 and 2 are sliding ice (class 16) up to a
// blocking step 3.
constexpr uint32_t kRailBlockedStep = 6, kRailSpinFirst = 1, kRailSpinLast = 3, kRailWalkOnFirst = 5;
constexpr uint32_t kRailIceWall = 3;
// The rail people's waits, in frames, ended with -1.
constexpr int32_t kRailWaitTimes[8] = {8, 12, 16, 24, 32, 48, 64, -1};
Bytes RailZoneFile();
Bytes RailZoneTiles();
// Zone H (22, hybrid, map type 14, matrix 6: block 36; rail id 4: rail file
// 1): on the grid the switch tile (class 163) at kHybridSwitch with a wall
// east of it; a rail from (216, 0, 200) eight steps east to (344, 0, 200)
// over the wall, its step 7 a switch tile again.
constexpr uint32_t kZoneH = 22, kHybridRailId = 4;
constexpr uint32_t kHybridSwitch[2] = {14, 12};
// The pilot's cannons in zone A (its gimmick): cannon i stands on
// (12 + 4 i, 20); a shot of slot 0-3 flies up, down, left or right from
// the tile two steps behind it. Cannon 0 shoots five tiles right from (10,
// 20), cannon 1 from (14, 20) to a tile off its row, cannon 2 down from
// (20, 18) 33 tiles, cannon 3 one tile left from (26, 20).
struct KitPilotShot {
  uint32_t cannon, slot, x, z;
};
// Zone A's floors west and east of (kPilotClimbX, kPilotClimbZ) stand just
// under and just at 1.25 tiles (plane tiles of height offsets 8 and 9).
constexpr uint32_t kPilotClimbX = 2, kPilotClimbZ = 30;
constexpr int32_t kPilotClimbHeights[2] = {81919, 81920};
constexpr KitPilotShot kPilotShots[4] = {{0, 3, 15, 20}, {1, 3, 20, 25}, {2, 1, 20, 51}, {3, 2, 25, 20}};
constexpr int32_t kHybridRailA[3] = {216 << 12, 0, 200 << 12};
Bytes HybridRailFile();
Bytes HybridRailTiles();
// Edge colour tables (archive 15, the areas' n % 5): table n's colour i is
// 0x421 (n + 1) + i; table 1 holds only three colours.
constexpr uint32_t kEdgeColorArchive = 15;
romfix::Bytes KitCameraAreaRect(uint16_t x, uint16_t z, uint16_t marker, uint16_t across, uint16_t length,
                                uint16_t pitch0, uint16_t pitch1, int32_t dist0, int32_t dist1, uint32_t delay);
extern const romfix::CameraDefaults kCameraFollow, kCameraFixed;
// The actors' model information (archive 48, 799 records): code 11 a
// billboard (draw type 1) of one tile drawn 2 up and 1 toward -z; code 33 a
// draw type past the table, 2 x 1 tiles; code 0x1000 (index 223) draw type
// 2. The zones' caches (archive 58): file 0 empty; file 1 codes 11 (3 x 3
// tiles) and 40 (1 x 2); file 2 claims 30 records and holds codes 100-124;
// file 3 code 11 (3 x 3) in a 900-byte file.
constexpr uint32_t kActorModelArchive = 48, kActorModelRecords = 799, kActorModelCacheArchive = 58, kActorDataArchive = 49, kActorMatColorArchive = 175;
Bytes KitActorModel(uint8_t drawType, uint8_t width, uint8_t height, int8_t x, int8_t y, int8_t z);
// Code 34 is drawn as a 3D object (draw type 12): archive 49's member 1 a
// textured box, member 2 its animation.
constexpr uint16_t kG3dActorCode = 34;
constexpr uint32_t kG3dActorModel = 1, kG3dActorAnim = 2;
// The field creature models: code 60's model (byte 7 = 2) is a huge
// billboard. Archive 211's rows (member 0, LZ-packed) as {species, gender (2
// any), form, object code}.
constexpr uint16_t kHugeCreatureCode = 60;
constexpr uint32_t kFieldCreatureRowArchive = 211;
constexpr uint16_t kFieldCreatureRows[][4] = {{1, 2, 0, kHugeCreatureCode}, {4, 1, 0, 11}, {4, 0, 1, 33}, {7, 2, 0, 0x1000}};
// The battle terrain of tile classes (37 pairs): class 4 + i gives kind
// 1 + i % 5; the two bytes behind the pairs are 0xEE. The grid directions'
// steps and opposites; their angles as the player's (kDirectionAngles), each
// direction owning the four sectors around its angle. Deep sand sinks an
// actor by 4 units. Jumps rise by the height tables (kind k, entry i: (k + 1)
// x i units); the walks by table cover a tile in equal parts but the last,
// which takes what is left; each of the first 37 command groups of four is
// its own direction row. The faster uphill walks cover a tile in 0x6000,
// 0x5000, 0x5000 and in 0x9000, 0x7000. Zone 7's rock 20 keeps its pushed
// place in slot 4; rock 21 names slot 31, past the slots; then the end row.
// The player's object codes by sex and form slot, and the footstep sounds.
constexpr uint16_t kPlayerFormCodes[2][10] = {{1, 2, 3, 5, 6, 7, 8, 9, 12, 13}, {4, 14, 15, 16, 17, 18, 19, 20, 21, 22}};
// Tile attributes of zone A's tiles around the saved place: flags high, class low.
constexpr uint32_t kTileWall = 0x00010000, kTileLedgeDown = 0x00010000 | 117,
                   kTileLedgeLeft = 0x00010000 | 115, kTileNoRunning = 51, kTileTallGrass = 8, kTileCatwalk = 190, kTileWater = 0x00020000, kTileIce = 16;
// The saved game's person wears this code.
constexpr uint16_t kSavedPersonCode = 5;
// Zone A's people as the save keeps them (80-byte actor records, the saved
// person's code): a wanderer (code 3) inside one tile around (16, 14); a
// pacer (code 20) facing east from (10, 14) with a walk area one of 2 wide;
// a watcher (code 2, event type 1) on (13, 8) who sees 5 tiles.
struct KitPerson {
  uint8_t uniqueId, moveCode, walkWidth, walkHeight, dir;
  uint16_t eventType, sight, gx, gz;
  uint16_t script = 0;
};
constexpr KitPerson kZoneAWanderer{1, 3, 1, 1, 1, 0, 0, 16, 14}, kZoneAPacer{2, 20, 2, 0, 3, 0, 0, 10, 14},
                    kZoneAWatcher{3, 2, 0, 0, 1, 1, 5, 13, 8};
Bytes KitSavedPerson(const KitPerson &p);
// Zone A's events (archive 125, member 1) south-west of the saved tile:
// the talker on (3, 24), the sign on (4, 23), read facing up only, and the
// door on (4, 26), a step-on warp to zone B's door (member 2) on the same
// tile of B's map, which leads back to it.
constexpr KitPerson kZoneATalker{4, 2, 0, 0, 3, 0, 0, 3, 24, 300};
constexpr uint16_t kZoneASignScript = 301, kZoneASignX = 4, kZoneASignZ = 23;
constexpr uint16_t kZoneADoorX = 4, kZoneADoorZ = 26, kZoneBDoorX = 4, kZoneBDoorZ = 26;
constexpr uint16_t kZoneAEvents = 1, kZoneBEvents = 2;
// Zone A's warp 1, a wall warp (kind 1, arrival left) on (kZoneAWallWarpX,
// kZoneAWallWarpZ) before a wall east of it, to B's door; warp 2, a camera
// door (kind kKitCameraDoorKind, arrival down) over the kZoneACameraDoorW
// wall tiles from (kZoneACameraDoorX, kZoneACameraDoorZ) east, to B's warp 1,
// the same kind of door kZoneBCameraDoorW wide, which leads back to it.
constexpr uint16_t kZoneAWallWarpX = 6, kZoneAWallWarpZ = 30, kZoneACameraDoorX = 8, kZoneACameraDoorZ = 30,
                   kZoneACameraDoorW = 3, kZoneBCameraDoorX = 6, kZoneBCameraDoorZ = 30, kZoneBCameraDoorW = 5;
constexpr uint8_t kKitCameraDoorKind = 7;
// Zone A's warp 3, a one-tile door of kind kKitInstantDoorKind (arrival down)
// on the wall tile (kZoneAInstantDoorX, kZoneAInstantDoorZ), to B's warp 2,
// the same kind of door on B's (kZoneBInstantDoorX, kZoneBInstantDoorZ),
// which leads back to it.
constexpr uint16_t kZoneAInstantDoorX = 14, kZoneAInstantDoorZ = 30, kZoneBInstantDoorX = 14, kZoneBInstantDoorZ = 30;
constexpr uint8_t kKitInstantDoorKind = 8;
// Zone A's quicksand (class 124) over kZoneAQuicksandW tiles from
// (kZoneAQuicksandX, kZoneAQuicksandZ) east, under its trigger (script
// kZoneAQuicksandScript) of the same size; on its first tile a trigger for
// the player facing right (kZoneAQuicksandEdgeScript).
constexpr uint16_t kZoneAQuicksandX = 20, kZoneAQuicksandZ = 30, kZoneAQuicksandW = 3, kZoneAQuicksandScript = 303,
                   kZoneAQuicksandEdgeScript = 304;
constexpr uint32_t kTileQuicksand = 124;
// Block 0's PC (tile class 214, environment row 0) on (5, 23), beside the sign.
constexpr uint32_t kZoneAPCX = 5, kZoneAPCZ = 23, kTilePC = 214;
// Zone A's fishing edge: surfable water (class 61) at (kKitFishingWaterX,
// kKitFishingZ), fished from the tile east of it; zone A's fishing slots are
// species kKitFishSpecies + 0-4 at kKitFishLevel, at rate kKitFishRate.
constexpr uint32_t kKitFishingWaterX = 2, kKitFishingZ = 20, kKitFishingWaterTile = 0x00020000 | 61,
                   kKitFishSpecies = 60;
constexpr uint8_t kKitFishLevel = 20, kKitFishRate = 100;
// Zone R's events (member 3): a rail trigger on line 0 at step 4, across the
// line, while work kRailTriggerWork holds 1.
constexpr uint16_t kZoneREvents = 3, kRailTriggerScript = 302, kRailTriggerWork = 0x4010, kRailTriggerStep = 4;
// Its warps, both to zone B's door: 0 a step-on warp beside line 0 at step
// kRailStepOnWarpStep, sides kRailStepOnWarpSide and the next; 1 a wall
// warp (kind 1, arrival right) across line 0's dead end at step 0. Line
// 0's step kRailSignBoardStep is a sign board (class 160) at its edge, side 2.
constexpr int16_t kRailStepOnWarpStep = 2, kRailStepOnWarpSide = 1;
// Warp 2, also to B's door: a warp (kind 0) just past line 0's upper
// edge (side -3) at step kRailFrontWarpStep, found in front of the player
// pushing up at the edge.
constexpr uint16_t kRailFrontWarp = 2, kRailFrontWarpStep = 5;
// A second rail trigger covers the step-on warp, while work
// kRailWarpTriggerWork holds 1.
constexpr uint16_t kRailWarpTriggerScript = 303, kRailWarpTriggerWork = 0x4011;
constexpr uint32_t kRailSignBoardStep = 1;
// The town map's alias table: zone kKitAliasedZone in both rows, aliased
// to kKitAliasZones[0] first.
constexpr uint32_t kKitAliasedZone = 77, kKitAliasZones[2] = {301, 302};
// Zone A's trainers (event type 4: they look along their facing), all
// facing up: trainer 5 on (2, 10) who sees 3 tiles, and trainer 6's pair
// on (22, 10) and (23, 10), its second actor's script from 5000.
constexpr KitPerson kZoneATrainer{5, 0, 0, 0, 0, 4, 3, 2, 10, 3005},
                    kZoneAPairFirst{6, 0, 0, 0, 0, 4, 3, 22, 10, 3006},
                    kZoneAPairSecond{7, 0, 0, 0, 0, 4, 3, 23, 10, 5006};
// A person as a zone's event file lists him (36 bytes).
Bytes KitZonePerson(const KitPerson &p);
constexpr uint16_t kFootstepGrass = 1352, kFootstepFloor = 1353, kFootstepClassFirst = 1360;
// The zone transitions (rows: the group of the zone left): out by
// (from + 2 to) % 10, in by (3 from + to) % 10. Zone B is in group 1, zone
// 9 names group 7, past the tables; the others group 0.
constexpr uint32_t KitExitTransition(uint32_t from, uint32_t to) { return (from + 2 * to) % 10; }
constexpr uint32_t KitEntranceTransition(uint32_t from, uint32_t to) { return (3 * from + to) % 10; }
// The season banners (archive 151): season s's palette of 16 colours
// 0x1000 + s, two pattern tiles of seed s and a 32 x 24 screen of tile 1.
// The ramps take brightness from -16 to 0 and back (factors 16, offsets -16).
constexpr uint32_t kSeasonBannerArchive = 151;
// The shared forest's fourteen layouts: the one grid below, layout k with
// area number kKitForestMarker + k in its last cell.
//   0 1 0 / 2 3 4 / 6 5 7 / 8 0 9 / then empty rows
constexpr uint8_t kKitForestGrid[30] = {0, 1, 0, 2, 3, 4, 6, 5, 7, 8, 0, 9};
constexpr uint8_t kKitForestMarker = 20;
// The visitor towns' offline answer of each request kind (4: none).
constexpr uint32_t kKitCityKindValues[3] = {0, 4, 3};
// The field's trades (archive 165): record 0 offers species 2 (level 15,
// ability choice 1) for species 1 of either sex, record 1 species 1 with
// its hidden ability for a female species 29, record 2 is cut to 40 bytes.
// Message file 35 holds "TR n", n < 4.
constexpr uint32_t kTradeArchive = 165, kTradeMessages = 35, kKitTradeRecords = 3, kKitTradeShortBytes = 40;
struct KitTrade {
  uint32_t species, level, ability, nature, trainerId, item, gender, wantedSpecies, wantedSex, nickname, trainerName;
};
constexpr KitTrade kKitTrades[2] = {{2, 15, 1, 7, 0x00C0FFEE, 3, 1, 1, 2, 0, 1},
                                    {1, 9, 2, 4, 0x00BEEF01, 0, 0, 29, 1, 2, 3}};
void FieldTables(std::vector<Table> &t);

// The battle facilities (kit_field.cpp). Archive 214 holds kKitSets creature
// sets: set s is species 1 + s % 20 (sets 40-43 species 21-24, set 44
// species 25), moves (1 + s % 50, 33, 0, 0) with move 218 first in set 5,
// nature s % 25, item 0 when s % 4 is 0, else 100 + s % 10 (sets 40-43
// all item 150, set 44 none), effort flags KitSetEffort(s). Archive 215's
// file n + 1 is trainer n (0-313): class 1 + n % 7, six sets (3n + 7j) % 40;
// trainer kSameItemTrainer holds sets 40-43, kOneSpeciesTrainer set 44
// twice. Message file 11 holds "T n". The tables: fixed items
// kFixedItems, class c's appearance 100 + c (classes 1-53), battle points
// row r column c r * 10 + c (row 0 column 0 is 0), rank r's loss limit
// r + 1, trainer ranges as kNormalRanges and the rest, the flag map f -> f
// for f < 11 and 11 past it.
constexpr uint32_t kSetArchive = 214, kFacilityTrainerArchive = 215, kFacilityNames = 11, kKitSets = 45,
                   kKitFacilityTrainers = 314, kSameItemTrainer = 299, kOneSpeciesTrainer = 298;
constexpr uint16_t kFixedItems[4] = {201, 202, 203, 204};
constexpr uint16_t kNormalRanges[3][2] = {{0, 19}, {20, 39}, {40, 59}}, kNormalLastRanges[2][2] = {{60, 69}, {70, 79}},
                   kSuperRanges[4][2] = {{100, 119}, {120, 139}, {140, 159}, {160, 179}},
                   kSuperLastRanges[4][2] = {{180, 184}, {185, 189}, {190, 194}, {195, 199}};
constexpr uint8_t KitSetEffort(uint32_t s) {
  switch (s % 4) {
  case 0: return 0x07;  // three stats
  case 1: return 0x01;
  case 2: return 0x3F;
  default: return s == 3 ? 0 : 0x21;
  }
}
// The train's passengers (appearance, stage index, x, -, z, a, b, c), then
// the end; stage index i is stage 0 for 1, 1 for 2 and 3, i - 2 past them.
constexpr uint16_t kKitPassengers[3][8] = {
    {100, 1, 3, 0, 4, 7, 8, 9}, {101, 2, 5, 0, 6, 11, 12, 0}, {102, 3, 7, 0, 6, 13, 14, 15}};
// Mode m boards in zone kBoardingZoneBase + m at (32m + 8, 0, 32m + 16).
constexpr uint32_t kBoardingZoneBase = 60;
// Trainer class 7 is in music group 11 (the special classes' row 1).
constexpr uint16_t kGroup11Class = 7;
// The card's record rows: row r adds records 10 + r and 20 + r (row 8 also
// 30); the one-time gift values 0x1111 * (i + 1).
void SubwayTables(std::vector<Table> &t);
void SubwayFiles(std::vector<romfix::File> &f);

// The beacon types: every type lives kBeaconLifetime frames; priorities
// 0 for types 0 and 1, 2 for captures of ordinary species, nicknames and
// item uses, 4 for special captures, evolutions and play-time milestones,
// 5 for type 24, 6 for the distribution types, 1 for the rest. The 14
// special species are 600-613.
constexpr uint32_t kBeaconLifetime = 600, kBeaconFirstSpecialSpecies = 600;
constexpr uint8_t KitBeaconPriority(uint32_t type) {
  switch (type) {
  case 0: case 1: return 0;
  case 14: case 16: case 35: return 2;
  case 15: case 17: case 20: return 4;
  case 24: return 5;
  case 25: case 26: case 27: case 50: return 6;
  default: return 1;
  }
}
// The name of the open access points of 8 characters that the scanner
// does not count as free spots.
constexpr uint8_t kKitFreeSpotName[8] = {'K', 'M', 'V', 'S', 'P', 'O', 'T', '1'};
void BeaconTables(std::vector<Table> &t);

// The net error screen: archive 22's members 3 and 4 are its packed window
// characters and screen; the online message table starts at 20.
constexpr uint16_t kNetErrPackedChars = 3, kNetErrPackedScreen = 4, kNetErrFirstMessage = 20;
void NetErrorTables(std::vector<Table> &t);
Bytes KitMoveCodeDirSets();
void FieldFiles(std::vector<romfix::File> &f);
Bytes KitMatrixFile(uint32_t matrix);
// Entrance kind 7's camera file (archive 179, member 0): both phases move,
// over kEntranceCameraFrames frames, to pitch 0x1800, yaw 0x4000 and
// distance 90 units, the target 4 units above the reference position; the
// camera unbound, the boundary kept.
constexpr int32_t kEntranceCameraFrames = 12;
Bytes KitEntranceCameraFile();
// Entrance kind 8's (member 1): both phases, no frames, to pitch 0x1C00, yaw
// 0x3000 and distance 70 units, the target 4 units above the reference
// position; the camera unbound, the boundary kept.
constexpr int32_t kInstantCameraPitch = 0x1C00, kInstantCameraYaw = 0x3000, kInstantCameraDistance = 70;
Bytes KitInstantEntranceCameraFile();

// Item data (kit_items.cpp): archive 24 holds records 0-625, so item 626
// reads item 0's. Item n stores price n (reads 10 n), pocket KitItemPocket
// and parameter 12 n % 32; its byte part (parameter 18 up) is n, item 0's
// kItemZeroByte. Item kItemStopsEvolution has hold effect 64, item
// kItemBattlePart a battle part, item kItemUnknownPart a part of kind 2,
// item kItemNoPocket pocket 7. Machine move row r: 100 + r, the hidden
// machines' rows 92-97 kHiddenMoveFirst on, rows 98-100 200 + r. Mail
// designs are items kMailFirst on, berries kBerryFirst on, ball i + 1 is
// item 25 - i, item i's icon files 2 + 2 i and 3 + 2 i, the extra icons
// items kExtraIconFirst on (files 1500 + row, 1600 + row), the shortcut
// rows key items kKeyItemFirst + i with index i + 1.
constexpr uint32_t kItemMembers = 626, kItemRecordBytes = 34, kItemStopsEvolution = 229, kItemBattlePart = 5,
                   kItemUnknownPart = 7, kItemNoPocket = 600, kHiddenMoveFirst = 250, kMailFirst = 137,
                   kBerryFirst = 149, kExtraIconFirst = 500, kKeyItemFirst = 428, kKeyItemLast = 467,
                   kMedicineFirst = 17, kMedicineLast = 54;
constexpr uint8_t kItemZeroByte = 0x5A;
uint32_t KitItemPocket(uint32_t item);
uint32_t KitMachineMove(uint32_t row);
Bytes KitItemRecord(uint32_t item);
void ItemTables(std::vector<Table> &t);
// The records' cap classes (ids 71 up 16-bit at 65535, kRecordSmall at 999,
// kRecordCapless never above 0, 123 and 124 at 9999), the six caps and the
// five daily pairs.
void BlockTables(std::vector<Table> &t);
constexpr uint32_t kRecordCapless = 70, kRecordSmall = 6;
// The recording modes, one a row of the mode table.
constexpr uint32_t KitRecordingMode(uint32_t row) { return 0x40 + 3 * row; }
constexpr uint32_t kRecordDailyPairs[5][2] = {{10, 11}, {12, 13}, {14, 15}, {100, 101}, {102, 103}};
void ItemFiles(std::vector<romfix::File> &f);
// The saved game's bag: items in every pocket, one of them saved above the
// 999 a slot holds.
struct KitBagSlot {
  uint16_t slot, item, count;
};
constexpr KitBagSlot kSavedBag[] = {
    {0, 3, 5},     {1, 1, 998},   {2, 4, 1200},  // items
    {310, 428, 1},                               // key items
    {393, 328, 1}, {394, 330, 1},                // machines 0 and 2
    {502, 17, 3},                                // medicine
    {550, 149, 2}, {551, 151, 1},                // berries
};
Bytes KitSavedBag();
// The saved mailbox: one mail (design 2, trainer id 77) in slot 0, the rest none.
Bytes KitSavedMailbox();
// The saved records block, scrambled under key 0x1357: record 0 is 9,
// record 1 kSavedRecord1, today record 101 is 40.
Bytes KitSavedRecords();
constexpr uint32_t kSavedRecord1 = 1234;
// The saved hall-of-fame team: two creatures at levels 30 and 31, entered
// on 26-12-31.
Bytes KitSavedHallOfFameTeam();
constexpr uint32_t kSavedFameSpecies[2] = {25, 133};
// The saved shortcut slots: shortcut 5 registered.
Bytes KitSavedShortcuts();
// The saved link and online lists (blocks 30, 31): one online friend in
// slot 0 named kSavedFriendName, profile kSavedFriendProfile, met on
// 26-05-17, counter A kSavedFriendCounter; the roster holds one player of
// id kSavedRosterId and counts kSavedTrades trades.
constexpr uint16_t kSavedFriendName[] = {'F', 'R', 'I', 'E', 'N', 'D'};
constexpr uint32_t kSavedFriendProfile = 4321, kSavedFriendTrainer = 0x00050006, kSavedFriendCounter = 9998;
constexpr uint32_t kSavedRosterId = 0x00070008, kSavedTrades = 99998;
Bytes KitSavedFriendList();
Bytes KitSavedRoster();
// The saved battle subway (blocks 57-59): round kSavedSubwayRound, battle
// points kSavedBattlePoints, room 3 of rank 2 marked on kSavedSubwayDate
// (year, month, day from the high byte down).
constexpr uint32_t kSavedSubwayRound = 3, kSavedBattlePoints = 9990, kSavedSubwayDate = 26u << 24 | 5u << 16 | 17u << 8;
Bytes KitSavedSubwayPlay();
Bytes KitSavedSubwayScore();
Bytes KitSavedSubwayOnline();
// The saved survey (block 63): question 1 answered 2; question 0 asked
// kSavedSurveyToday times today and kSavedSurveyTotal in all; the current
// questions kSavedSurveyCurrent, question 1's answer 1 counted 99 (its
// cap) today. The player's own survey questions (block 52)
// kSavedOwnSurveyQuestions. The hidden
// creatures (block 61, scrambled under kSavedSymbolKey): species
// kSavedSymbolSpecies in group 0's first slot.
constexpr uint32_t kSavedSurveyToday = 9998, kSavedSurveyTotal = 999998, kSavedSymbolSpecies = 25, kSavedSymbolKey = 0x2468;
constexpr uint8_t kSavedSurveyCurrent[3] = {1, 29, 4}, kSavedOwnSurveyQuestions[3] = {1, 7, 255};
Bytes KitSavedSurvey();
Bytes KitSavedSymbols();
// Battle regulations (archive 105): 0 chooses three of at least three at
// level 50 or more, the shooter the caller's; 1 holds 10 bytes (battle type
// 4, one creature at least).
// The field effects (archive 75): the kinds loaded with the field; the
// grass textures kKitGrassTextureFirst + 4 kind + season; the footprint
// textures from kKitFootmarkFirst on; every other member is a 16 x 16
// texture. A grass sprite stirs over kKitGrassStirFrames frames, then
// shows its step frame; a ripple or swamp splash plays kKitSplashFrames.
// The kit's people cast shadows; zone A's people rows (z 13-15, x 9-18)
// and the watcher's tile take shadows, the pacer's first two tiles keep
// footprints and its east tile is grass.
constexpr uint32_t kEffectArchive = 75, kEffectMembers = 160;
// The effect archive's models and animations (the kit's 3D files of
// kG3dModelTex and kG3dAnim): the named members and the tables' ones.
constexpr uint32_t kKitEffectModels[] = {48, 49, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68,
                                         69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 95};
constexpr uint32_t kKitEffectAnims[] = {96,  97,  98,  99,  100, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                                        115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
                                        129, 130, 131, 132, 133, 134, 135, 136, 137, 138};
constexpr uint32_t kKitEffectStartList[] = {0, 2, 5, 7, 8, 1, 17, 6, 3, 4, 23};  // 23: the flying shadow's marker
// The interactive environment tiles' rows (PC, unused, TV, four bookcases,
// two bins, three assortments, vending machine): the facing each asks for
// (9 any) and its script.
constexpr uint32_t kKitEnvTileDirs[13] = {0, 9, 9, 0, 0, 0, 0, 9, 9, 9, 9, 9, 0};
constexpr uint32_t kKitEnvTileScript0 = 3100;  // row n: 3100 + n
constexpr uint32_t kKitGrassTextureFirst = 0, kKitFootmarkFirst = 134, kKitGrassStirFrames = 6, kKitSplashFrames = 8;
// A strength-rock hole on zone A's (28, 26), east of a rock's place
// (27, 26) and the player's (26, 26) in the strength cases.
constexpr uint32_t kKitRockHoleX = 28, kKitRockX = 27, kKitRockZ = 26, kKitRockPlayerX = 26,
                   kKitRockHoleTile = 0x00010000 | 29;
constexpr uint32_t kKitGrassTile = 0x00200000 | 0x00800000 | 5, kKitFootprintTile = 0x00080000 | 0x00800000,
                   kKitShadowTile = 0x00800000;
// The visitor town (kit_town.cpp), archive 154: resident id n's 48-byte
// record (object code kTownObjCode, levels kTownLevelKind1 and
// kTownLevelKind0Base + n, daily B candidates kTownDailyBBase + 3n + k,
// scripts kTownScriptBase + 100k + n, visitor value kTownVisitorValueBase +
// n at kTownVisitorChance percent, page values n and 100 + n, weight
// KitTownWeight(n), 462 in all); members 34 and 35 the positions (residents
// on row kTownResidentZ, visitors on kTownVisitorZ, from x kTownResidentX,
// two apart); file 36 the camera by residents; the layout patterns from
// kTownPatternMember (a two-cell block anchored on cell kTownAnchorCell, a
// one-cell block of the next kind on kTownSecondAnchorCell, a kind past the
// tables on kTownBadKindCell, block KitTownBlock(kind, parity, level)); the
// people tables from kTownPeopleMember. The saved town: kind 0, owner
// kTownOwner, residents kTownSavedResidents at kTownSavedLevels, ids 20 on
// moved out (kTownSavedDeparted of them), no visitors, daily values 0 and 10.
constexpr uint32_t kTownRecordBytes = 48, kTownLevelKind1 = 60, kTownLevelKind0Base = 40, kTownDailyBBase = 500,
                   kTownAppearanceBase = 0x7000, kTownScriptBase = 2000, kTownVisitorValueBase = 3000,
                   kTownResidentX = 4, kTownResidentZ = 6, kTownVisitorZ = 12, kTownPatternMember = 37,
                   kTownPeopleMember = 39, kTownAnchorCell = 9, kTownSecondAnchorCell = 20, kTownBadKindCell = 30,
                   kTownOwner = 0x00C0FFEE, kTownSavedDeparted = 8;
constexpr uint16_t kTownObjCode = 5;
constexpr uint8_t kTownVisitorChance = 50;
constexpr uint32_t kTownSavedResidents[3] = {3, 7, 11}, kTownSavedLevels[3] = {90, 50, 20};
Bytes KitTownResident(uint32_t id);
// Resident type id n's forest creatures, column c (0 land, 1 double land,
// 2 water): species kTownForestSpecies + 10n + c at level
// kTownForestLevel + c, weight KitTownForestWeight(n, c).
constexpr uint32_t kTownForestSpecies = 100, kTownForestLevel = 20;
uint32_t KitTownForestWeight(uint32_t id, uint32_t column);
uint32_t KitTownWeight(uint32_t id);
Bytes KitTownPattern(uint32_t kind);
uint32_t KitTownBlock(uint32_t kind, uint32_t parity, uint32_t level);
uint32_t KitTownCamera(uint32_t residents);
Bytes KitSavedTown();
// The calendar (archive 97, kit_town.cpp): zone kCalendarZone has weather
// KitCalendarWeather(day of the year) from 1 January (day 0), zone
// kCalendarTwiceZone kCalendarTwiceWeather every day, kCalendarClearZone
// clear (0); the month table the months' lengths.
constexpr uint32_t kCalendarZone = 90, kCalendarTwiceZone = 91, kCalendarTwiceWeather = 4, kCalendarClearZone = 337;
uint32_t KitCalendarWeather(uint32_t dayOfYear);
// The field's ambience sounds kAmbienceFirst + i (i < 21), looping on even
// i; the ruins' step rows kRuinsSteps[i] with script kRuinsStepScript + i.
constexpr uint32_t kAmbienceFirst = 1800, kRuinsStepScript = 10460;
constexpr uint16_t kRuinsSteps[5] = {5, 50, 100, 200, 501};
void TownTables(std::vector<Table> &t);
void TownFiles(std::vector<romfix::File> &f);
// The field's 3D cut-ins (kit_cutin.cpp). Archive 115: the 3D archive's
// textured box model (kCutinModel, again as kCutinSecondModel) and its
// animation of kG3dAnimFrames frames (kCutinAnim), and a particle resource
// of one emitter that lives kCutinEmitterLife frames (kCutinParticle).
// Archive 117: every type's setup plays the box with the animation on actor
// 0 and nothing else, but kCutinEmitterType: the particles (emitter 0 after
// kCutinEmitterDelay frames), the box on actor 0 animated and a second box
// on actor 1 without animations; kCutinDimType dims the capture. Type
// kCutinCuedType's cues play kCutinSe at frames 1 and 3 (+1), type
// kCutinUncuedType's kCutinSe + 2 at frame 0 and + 3 at frame 1. Every
// type needs kCutinHeapNeed bytes of heap 21; kCutinFourAnimsType lists the
// animation on all four of actor 0's slots. Battle cut-in 0 is type 13 with
// its portrait, 1 type 14 without; archive 180 holds their pictures (16 x
// 16 pattern tiles of seed 3 + member in characters 0-2, palettes 3, 22 and
// 23). Creature 1's single-cell picture (archive 4's member
// kCutinSpritePicture, packed) is 12 x 12 pattern tiles of seed
// kCutinSpriteSeed.
constexpr uint32_t kCutinResArchive = 115, kCutinSceneArchive = 117, kCutinPictureArchive = 180,
                   kCutinModel = 0, kCutinAnim = 1, kCutinParticle = 2, kCutinSecondModel = 3,
                   kCutinEmitterLife = 12, kCutinEmitterType = 20, kCutinEmitterDelay = 3, kCutinDimType = 21,
                   kCutinFourAnimsType = 22, kCutinCuedType = 11, kCutinUncuedType = 12, kCutinSe = 1700,
                   kCutinHeapNeed = 0x800, kCutinTypes = 53, kCutinSpritePicture = 20, kCutinSpriteSeed = 9;
void CutinTables(std::vector<Table> &t);
// The battle core (kit_battle.cpp): the condition flags that hide a battler
// (in the air, under water, under ground, vanished), the stage ratios of
// stages 0-12 (numerator, denominator), the 14 conditions Baton Pass hands on.
constexpr uint32_t kBattleSemiInvulnFlags[4] = {3, 4, 5, 6};
constexpr uint8_t kBattleStageRatios[13][2] = {{2, 8}, {2, 7}, {2, 6}, {2, 5}, {2, 4}, {2, 3}, {2, 2},
                                               {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}};
constexpr uint8_t kBattleBatonPassConditions[14] = {6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23};
// The clients' first battler ids, and the view positions of doubles, then
// triples and rotations (the other side's row, then the player's side's).
constexpr uint8_t kBattleBaseVrenIDs[4] = {0, 12, 6, 18};
constexpr uint8_t kBattleViewPos[2][2][3] = {{{3, 5, 0}, {2, 4, 0}}, {{3, 5, 7}, {2, 4, 6}}};
// The three moves that combine.
constexpr uint16_t kBattlePledgeMoves[3] = {290, 291, 292};
void BattleCoreTables(std::vector<Table> &t);
void CutinFiles(std::vector<romfix::File> &f);
void CutinPictureMembers(std::vector<Bytes> &archive4);
// Message file kCutinMessageFile of archive 2: the cut-ins' texts, 0 the
// player's name (word 0), 1 "VS".
constexpr uint32_t kCutinMessageFile = 176;
Bytes KitCutinMessages();
// A musical programme's data as the musical system holds them: base id
// kKitMusicalBaseId, kind points kKitMusicalKindPoints, a bonus pool of 7
// (one 5-point unit), prop list 3, and six performer entries e: species
// 500 + e, trainer class 10 + e, name message 20 + e, sex e & 1, performer
// value 100 + e, minimum points kKitMusicalMinPoints[e], props 30 + 2e and
// 31 + 2e on equipment entries 1 and 2 (the other six empty).
constexpr uint8_t kKitMusicalBaseId = 2, kKitMusicalKindPoints[4] = {20, 10, 250, 0};
constexpr uint16_t kKitMusicalMinPoints[6] = {0, 0, 50, 100, 200, 400};
Bytes KitMusicalProgram();
// The audience's gift thresholds (ten gifts at entry 0's score), and its
// seven prop lists: list l holds props 10l .. 10l + 39.
constexpr uint16_t kKitMusicalGiftThresholds[10] = {900, 800, 700, 600, 500, 400, 300, 200, 100, 50};
constexpr uint8_t KitMusicalGiftProp(uint32_t list, uint32_t i) { return (uint8_t)(10 * list + i); }
void MusicalTables(std::vector<Table> &t);
// The main program's tables in layout order, and the file tree.
std::vector<Table> Tables(const Edition &e);
std::vector<romfix::File> Files(const Edition &e);

} // namespace m1kit
