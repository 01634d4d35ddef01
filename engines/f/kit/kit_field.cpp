// The field's tables and files: the map headers, the second-floor centres
// and the map evolution methods; the matrices, events, wild encounters and
// init scripts of maps A, its east neighbour and building B.
#include <iterator>
#include <string>
#include <tuple>

#include "fkit.h"
#include "kit_fieldmap.h"

namespace fkit {

namespace {

// The movement actions' family rows (codes in their families' order), jump
// heights (a hop up and back down), the uneven walks' steps (each adds up to
// one tile) and the tilted walks' steps of one tile over their frames.
void AddMovementActionTables(std::vector<Table> *t) {
  Bytes rows;
  // First codes of 34 families, in the order of the table's rows and not sorted by value: 117
  // stands before 113. Reordering the list for neatness would give the two families each other's
  // rows.
  const uint32_t firsts[] = {0,  4,  8,  12, 16, 20, 24, 28, 32,  36,  40,  44,  48,  52,  56,  76,  80,
                             84, 88, 92, 94, 96, 105, 109, 117, 113, 121, 125, 129, 133, 137, 141, 145, 149};
  // A row holds four codes counted up from the family's first, but the families at 92 and 94 have
  // just two codes each. Their pair is repeated, so the row for 92 reads 92, 93, 92, 93 and does
  // not run into the family at 94.
  for (uint32_t first : firsts)
    for (uint32_t i = 0; i < 4; i++) Add32(rows, first == 92 || first == 94 ? first + i % 2 : first + i);
  t->push_back({"movement_action_sMovementActionCodeRows", "u32", rows});
  const char *heights[] = {"movement_action_sJumpHeights_High", "movement_action_sJumpHeights_Low",
                           "movement_action_sJumpHeights_Normal"};
  // The step halves from one table to the next: 0x2000, 0x1000, 0x800. Entry i rises to 7 steps at
  // i = 7, stays there for i = 8 and falls back to 0 at i = 15, so a jump starts and ends on the
  // ground. The first table peaks at 0xE000, the third at 0x3800.
  for (uint32_t h = 0; h < 3; h++) {
    Bytes b;
    for (uint32_t i = 0; i < 16; i++) Add32(b, (uint32_t)((int32_t)(i < 8 ? i : 15 - i) * (int32_t)(0x2000 >> h)));
    t->push_back({heights[h], "u32", b});
  }
  Bytes fast, faster, everSo;
  // One tile is 0x10000, and the steps of each list must add up to exactly that or a walker would
  // stop off the grid. Here 2 x 0x3000 + 2 x 0x2C00 + 2 x 0x2400 = 0x10000; the next list does it
  // in three steps and leaves zeros behind them; the last takes 0x2800 and six times 0x2400.
  for (uint32_t v : {0x3000u, 0x3000u, 0x2C00u, 0x2C00u, 0x2400u, 0x2400u}) Add32(fast, v);
  for (uint32_t v : {0x6000u, 0x5000u, 0x5000u, 0u, 0u, 0u}) Add32(faster, v);
  for (uint32_t v : {0x2800u, 0x2400u, 0x2400u, 0x2400u, 0x2400u, 0x2400u, 0x2400u}) Add32(everSo, v);
  t->push_back({"movement_action_sStepSizes_WalkSlightlyFast", "u32", fast});
  t->push_back({"movement_action_sStepSizes_WalkSlightlyFaster", "u32", faster});
  t->push_back({"movement_action_sStepSizes_WalkEverSoSlightlyFast", "u32", everSo});
  // Codes 105-116, 121-132, 145-152: their moving direction and frames.
  const int32_t moves[12] = {0, 1, 2, 3, 0, 1, 2, 2, 0, 1, 2, 3};
  Bytes tilted;
  // The first two groups have twelve codes and the last two only the final four of the pattern,
  // which gives 12 + 12 + 4 + 4 = 32 vectors, one for each code named above. A vector's place in
  // the table follows from this order, so groups cannot be moved.
  for (uint32_t group = 0; group < 4; group++)
    for (uint32_t i = group < 2 ? 0 : 8; i < 12; i++) {
      // Step times frames must make one tile of 0x10000: 8 frames take 0x2000 each, 4 frames
      // 0x4000 and 2 frames 0x8000. Other frame counts need to divide 0x10000 without remainder.
      const int32_t frames = group == 0 ? 8 : group == 3 ? 2 : 4, step = 0x10000 / frames;
      // Directions are numbered 0 north, 1 south, 2 west, 3 east, with z growing southwards. A
      // step west over 4 frames thus becomes (-0x4000, 0, 0).
      const int32_t dir = moves[i], dx = dir == 2 ? -1 : dir == 3 ? 1 : 0, dz = dir == 0 ? -1 : dir == 1 ? 1 : 0;
      for (int32_t v : {dx * step, 0, dz * step}) Add32(tilted, (uint32_t)v);
    }
  t->push_back({"movement_action_sTiltedWalkVectors", "u32", tilted});
}

// The look-around trainers' turns: facing north or south, type 4 looks
// west then east, else north then south; type 5 spins clockwise, type 6
// the other way.
void AddTrainerSightTables(std::vector<Table> *t) {
  Bytes rowOfFacing, rows, spins;
  // A lookup in two stages: the facing picks a row number here, the row then gives two directions
  // in the next table. Facing 3 gives row 1, whose entries are 0 and 1; facing 1 gives row 0 with
  // entries 2 and 3, so a trainer looks across the line it faces.
  for (uint32_t v : {0u, 0u, 1u, 1u}) Add32(rowOfFacing, v);
  for (uint32_t v : {2u, 3u, 0u, 1u}) Add32(rows, v);
  // Two rounds of four directions: 0, 3, 1, 2 is north, east, south, west, and 0, 2, 1, 3 is the
  // same round backwards.
  for (uint32_t v : {0u, 3u, 1u, 2u, 0u, 2u, 1u, 3u}) Add32(spins, v);
  t->push_back({"trainer_sight_sLookAroundRowOfFacing", "u32", rowOfFacing});
  t->push_back({"trainer_sight_sLookAroundRows", "u32", rows});
  t->push_back({"trainer_sight_sSpinRows", "u32", spins});
}

// The blackout's message screen and the game-clear save screen: main BG3 (text, 32 x 32) with a window
// of 26 x 4 tiles at (3, 10) in palette 13; main BG on bank B, sub BG on
// C, objects on E, textures on A.
void AddBlackOutTables(std::vector<Table> *t) {
  // The window's last field is a halfword but is written here as two bytes, low byte first, so 1,
  // 0 means first tile 1.
  t->push_back({"black_out_sBlackOutWindowTemplate", "u8*6,u16", Bytes{3, 3, 10, 26, 4, 13, 1, 0}});
  Bytes banks;
  for (uint32_t v : {0x002u, 0u, 0x004u, 0u, 0x010u, 0u, 0u, 0u, 0x001u, 0u}) Add32(banks, v);
  t->push_back({"black_out_sBlackOutBanks", "u32*10", banks});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  t->push_back({"black_out_sBlackOutGraphicsModes", "u32*4", modes});
  Bytes layer;
  // The buffer size 0x800 is 32 x 32 screen entries of two bytes; a larger screen needs this word
  // changed together with the size byte.
  Add32(layer, 0), Add32(layer, 0), Add32(layer, 0x800), Add32(layer, 0);
  layer.insert(layer.end(), {0, 0, 6, 3, 0, 0, 0, 0});
  Add32(layer, 0);
  t->push_back({"black_out_sBlackOutBgTemplate", "s32*2,u32*2,u8*8,u32", layer});
  // Clearing the game's save screen: the same banks and modes, layer 3.
  t->push_back({"black_out_sClearGameBanks", "u32*10", banks});
  t->push_back({"black_out_sClearGameGraphicsModes", "u32*4", modes});
  t->push_back({"black_out_sClearGameBgTemplate", "s32*2,u32*2,u8*8,u32", layer});
}

// The start menu: option labels 0-8 of its bank, the cursor (tag 13528) at
// x 224, y 20 and the first icon (tag 13529) at x 176, y 20, eight
// sprites' capacities of each resource, the icons at their own size; the
// field's bag shows pockets 0-7.
void AddStartMenuTables(std::vector<Table> *t) {
  Bytes actions;
  // The pointer column is filled with zero words, here and in the other tables with a ptr field.
  // They still have to be written, as they keep the following rows at their proper offsets.
  for (uint32_t i = 0; i < 9; i++) Add32(actions, i), Add32(actions, 0);
  t->push_back({"start_menu_sStartMenuActions", "u32,ptr", actions});
  Bytes sprites;
  for (uint32_t tag : {13528u, 13529u}) {
    // One row is x, y, z and an animation as halfwords, then eleven words: three settings, six
    // resource tags and two zeros. The -1 in the last two tag places marks resource kinds the
    // sprite does not use.
    Add16(sprites, tag == 13528u ? 224 : 176), Add16(sprites, 20), Add16(sprites, 0), Add16(sprites, 0);
    for (uint32_t v : {0u, 0u, 1u}) Add32(sprites, v);
    for (uint32_t k = 0; k < 6; k++) Add32(sprites, k < 4 ? tag : 0xFFFFFFFFu);
    Add32(sprites, 0), Add32(sprites, 0);
  }
  t->push_back({"start_menu_sSpriteTemplates", "s16*3,u16,s32*11", sprites});
  Bytes caps;
  // Room for two of each of the first four resource kinds, as the two templates above bring two
  // tags, and none for the two kinds they mark with -1. A third tag in the templates would need
  // these counts raised.
  for (uint32_t v : {2u, 2u, 2u, 2u, 0u, 0u}) Add32(caps, v);
  t->push_back({"start_menu_sSpriteCapacities", "s32*6", caps});
  Bytes scale;
  for (uint32_t v : {4096u, 4096u, 4096u}) Add32(scale, v);
  t->push_back({"start_menu_sIconScale", "s32*3", scale});
  // 0xFF closes a pocket list. The second one only fills the tenth byte, while the short lists
  // further down carry just one.
  t->push_back({"field_app_launchers_sFieldBagPockets", "u8", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 0xFF, 0xFF}});
  t->push_back({"start_menu_apps_sGiveBagPockets", "u8", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 0xFF, 0xFF}});
  // The summary's pages: every one for the party, the moves' two alone.
  t->push_back({"field_app_launchers_sPartySummaryPages", "u8", Bytes{0, 1, 2, 3, 4, 5, 6, 7}});
  // Pages are numbered 0 to 7, so 8 is the first value that names no page and serves as filler up
  // to eight bytes: this list shows pages 3 and 5 only.
  t->push_back({"start_menu_apps_sMovePages", "u8", Bytes{3, 5, 8, 8, 8, 8, 8, 8}});
  t->push_back({"field_app_launchers_sSelectMovePages", "u8", Bytes{3, 8, 8, 8, 8, 8, 8, 8}});
  t->push_back({"field_app_launchers_sTeachMovePages", "u8", Bytes{2, 3, 8, 8, 8, 8, 8, 8}});
  t->push_back({"field_app_launchers_sBerryPockets", "u8", Bytes{4, 0xFF}});
  t->push_back({"field_app_launchers_sItemPockets", "u8", Bytes{0, 0xFF}});
  Bytes battle;
  // Three null pointers and 0xFFFFFFFF where the sentence editor's template holds its overlay
  // number. The same sixteen bytes are pushed again for the 22 templates named below, so a change
  // here reaches them too.
  for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(battle, v);
  t->push_back({"field_app_launchers_gBattleApplicationTemplate", "ptr*3,u32", battle});
  for (const char *name : {"field_app_launchers_sJournalTemplate", "field_app_launchers_sSkaskandCaseTemplate", "field_app_launchers_sKibletTemplate",
                           "field_app_launchers_sVsRecorderTemplate", "field_app_launchers_sSlotMachineTemplate",
                           "field_app_launchers_sPCHallOfFameTemplate", "field_app_launchers_sDiplomaTemplate",
                           "field_app_launchers_sFrontierRecordsTemplate", "field_app_launchers_sScratchCardsTemplate",
                           "field_app_launchers_sLibraryTVTemplate", "field_app_launchers_sDWWarpTemplate",
                           "field_app_launchers_sGlobeTemplate", "field_app_launchers_sSignatureTemplate",
                           "field_app_launchers_sTowerRecordsTemplate", "field_app_launchers_sPhotoDressUpTemplate",
                           "field_app_launchers_sPhotoViewerTemplate", "field_app_launchers_sDrawingBoardTemplate",
                           "field_app_launchers_sRecordMixTemplate", "field_app_launchers_sQXTTemplate",
                           "field_app_launchers_sOnlineTowerTemplate", "field_app_launchers_sOnlineLinkTemplate",
                           "field_app_launchers_sMoveReminderTemplate"})
    t->push_back({name, "ptr*3,u32", battle});
  Bytes tileMoves;
  // Rows count 1 to 4 and the last one holds 0, each behind an empty pointer.
  for (uint32_t v : {1u, 2u, 3u, 4u, 0u}) Add32(tileMoves, 0), Add32(tileMoves, v);
  t->push_back({"tile_movement_sTileBehaviorCheckTable", "ptr,u32", tileMoves});
  Bytes platforms;
  // One byte for each of 24 platforms: numbers 0, 3, 6 and so on up to 21 start in the second
  // position, which makes eight of them.
  for (uint32_t i = 0; i < 24; i++) platforms.push_back(i % 3 == 0 ? 1 : 0);
  t->push_back({"persisted_map_features_sSleikytyGymPlatformsStartInPositionB", "u8", platforms});
  Bytes lifts, liftAt, liftModels;
  for (uint32_t i = 0; i < kLiftConfigurations; i++) {
    const KitLift l = KitLiftConfiguration(i);
    // Six words make one lift, in the order the table's layout expects; the loop's bound sets how
    // many rows the table has.
    for (int32_t v : {l.low, l.high, l.plateX, l.plateZ, l.oneWay, l.separateModel}) Add32(lifts, (uint32_t)v);
  }
  t->push_back({"persisted_map_features_sPerMapPlatformLiftConfiguration", "s32*6", lifts});
  for (int32_t v : kLiftDefaultPosition) Add32(liftAt, (uint32_t)v);
  t->push_back({"persisted_map_features_sPlatformLiftDefaultPosition", "s32", liftAt});
  for (uint32_t v : {kMillModel, 77u}) Add32(liftModels, v);
  t->push_back({"persisted_map_features_sPlatformLiftModelIDs", "u32", liftModels});
  Bytes tramSpeeds, tramFrames(std::begin(kTramFramesPerLevel), std::end(kTramFramesPerLevel)), north, south;
  for (int32_t v : kTramSpeeds) Add32(tramSpeeds, (uint32_t)v);
  // Both walks are built side by side with seven entries each, so a longer northern walk needs the
  // southern one and this bound changed with it.
  for (uint32_t i = 0; i < 7; i++) Add32(north, kTramWalkNorth[i]), Add32(south, KitTramWalkSouth(i));
  t->push_back({"vothmire_tram_sCalledTramSpeeds", "s32", tramSpeeds});
  t->push_back({"vothmire_tram_sCalledTramFramesPerSpeedLevel", "u8", tramFrames});
  t->push_back({"vothmire_tram_sRidingTramNorthMovements", "u32", north});
  t->push_back({"vothmire_tram_sRidingTramSouthMovements", "u32", south});
  Bytes buttons;
  for (uint32_t v : kWaterGymButtonModels) Add32(buttons, v);
  t->push_back({"kreflathia_gym_sButtonModelIDs", "u32", buttons});
  for (uint32_t room = 0; room < 3; room++) {
    const std::string n = std::to_string(room + 1);
    Bytes gears, regions, lists;
    for (uint32_t i = 0; i < kGearRoomGears[room]; i++) {
      // Bit 0x08 of a gear's flags chooses between the two gear models. The same flags go into the
      // row's last byte, so model and flags cannot disagree.
      Add32(gears, kGearModels[KitGearFlags(i) & 0x08 ? 1 : 0]);
      for (uint8_t b : {(uint8_t)(2 + i), (uint8_t)0, (uint8_t)4, KitGearFlags(i)}) gears.push_back(b);
    }
    for (uint32_t i = 0; i < kGearRoomRegions[room]; i++)
      for (uint8_t b : {(uint8_t)i, (uint8_t)(10 + room), (uint8_t)1, (uint8_t)1}) regions.push_back(b);
    // Four lists of equal length are written one after another. Outside room 0 the entries count
    // on from the list's own number and wrap at the number of regions, so an entry names a region
    // that exists: with three regions, list 2 starts 2, 0, 1.
    for (uint32_t k = 0; k < 4; k++)
      for (uint32_t i = 0; i < kGearRoomListed[room]; i++)
        lists.push_back(room == 0 ? kGearRoom0Lists[k][i] : (uint8_t)((k + i) % kGearRoomRegions[room]));
    t->push_back({"dougrostoum_gym_sDougrostoumRoom" + n + "Gears", "s32,u8*4", gears});
    t->push_back({"dougrostoum_gym_sDougrostoumRoom" + n + "CollisionRegions", "u8*4", regions});
    // A row is as wide as this room's lists, so the layout text is put together from the same
    // number that bounded the loop above.
    t->push_back({"dougrostoum_gym_sDougrostoumRoom" + n + "CollisionLists", "u8*" + std::to_string(kGearRoomListed[room]), lists});
  }
  Bytes paths, platformCollision(4 * 1024, 0);
  for (uint32_t i = 0; i < 24; i++) {
    // A row takes the model as a word, then twelve bytes: the three coordinates of each end, the
    // floors of the two ends and four zeros. Dropping the zeros would shift the rows behind it.
    const KitPlatformPath p = KitPlatform(i);
    Add32(paths, p.model);
    paths.insert(paths.end(), p.a, p.a + 3);
    paths.insert(paths.end(), p.b, p.b + 3);
    for (uint8_t b : {p.floorA, p.floorB, (uint8_t)0, (uint8_t)0, (uint8_t)0, (uint8_t)0}) paths.push_back(b);
  }
  // Four floors of 32 x 32 tiles lie one after another, so floor 2, z 3, x 5 is byte 2048 + 96 + 5
  // = 2149. The rim is solid on each floor; the one inner wall exists on floor 0 only.
  for (uint32_t f = 0; f < 4; f++)
    for (uint32_t z = 0; z < 32; z++)
      for (uint32_t x = 0; x < 32; x++)
        platformCollision[f * 1024 + z * 32 + x] =
            x == 0 || z == 0 || x == 31 || z == 31 || (f == 0 && x == kPlatformGymWallX && z == kPlatformGymWallZ);
  t->push_back({"sleikyty_gym_sSleikytyPlatformPaths", "s32,u8*12", paths});
  t->push_back({"sleikyty_gym_sSleikytyGymCollisionMaps", "u8", platformCollision});
  Bytes layouts;
  for (uint32_t r = 0; r < 2; r++) {
    // The maze's positions are kept relative to map A. Multiplying the map's cell by 32 tiles
    // turns them into coordinates on the whole matrix, used for the clue area here and for the
    // doors below.
    const int32_t x0 = kMapACellX * 32, z0 = kMapACellZ * 32;
    for (int32_t v : {kMazeRoomMaps[r], kMazeFirstDoor[r], kMazeDoors[r], x0 + kMazeClueX[r], z0 + kMazeClueZ[r],
                      kMazeClueWidth[r], kMazeClueDepth[r]})
      Add32(layouts, (uint32_t)v);
    // A fresh 64-byte grid is made for each room, so room 1 keeps zeros and takes nothing over
    // from room 0. The copied grid must not be longer than 64 entries.
    Bytes grid(64, 0), doors;
    if (r == 0) std::copy(std::begin(kMazeRoom0Grid), std::end(kMazeRoom0Grid), grid.begin());
    // A door is four halfwords: its number, 0, x and z. They are split by hand with the low byte
    // first, so 0x0123 is stored as 0x23, 0x01.
    for (int32_t d = 0; d < kMazeDoors[r]; d++)
      for (int32_t v : {kMazeFirstDoor[r] + d, 0, x0 + kMazeDoorTiles[r][d][0], z0 + kMazeDoorTiles[r][d][1]})
        doors.push_back((uint8_t)v), doors.push_back((uint8_t)(v >> 8));
    // The table has room for nine doors of eight bytes whatever the room uses. Resizing also cuts,
    // so doors beyond the ninth would be dropped without notice.
    doors.resize(9 * 8, 0);
    // Rows behind the last real door are not left as plain zeros but get the number 8 in their
    // first halfword. With nine doors the loop does not run.
    for (uint32_t end = (uint32_t)kMazeDoors[r]; end < 9; end++) doors[end * 8] = 8;
    t->push_back({"greikyfaend_gym_sTrainerRoom" + std::to_string(r + 1) + "CluePositions", "u8", grid});
    t->push_back({"greikyfaend_gym_sTrainerRoom" + std::to_string(r + 1) + "Doors", "s16*4", doors});
  }
  t->push_back({"greikyfaend_gym_sTrainerRoomLayouts", "s32*7", layouts});
  Bytes times, handModels, centre, marks, face, fountain, jumps;
  for (const auto &tm : kClockTimes)
    for (int16_t v : tm) times.push_back((uint8_t)v), times.push_back((uint8_t)(v >> 8));
  for (uint32_t m : kClockHandModels) Add32(handModels, m);
  // Both hands turn about the same point, the middle of tile (11, 13): a tile is 0x10000 and
  // 0x8000 is half of one. Three more words, each 2, follow the two points and make up the table's
  // nine.
  for (uint32_t hand = 0; hand < 2; hand++)
    for (int32_t v : {(11 << 16) + 0x8000, 0, (13 << 16) + 0x8000}) Add32(centre, (uint32_t)v);
  for (uint32_t i = 0; i < 3; i++) Add32(centre, 2);
  for (uint32_t i = 0; i < 12; i++) marks.push_back((uint8_t)KitClockHourMark(i)), marks.push_back((uint8_t)(KitClockHourMark(i) >> 8));
  // Each of the five clock states adds one block to three tables at once, so state n sits at block
  // n in each of them. A block is 13 x 13 bytes for the face, 21 bytes for the fountain and 8
  // bytes for the jump.
  for (uint32_t st = 0; st < 5; st++) {
    for (uint32_t z = 0; z < 13; z++)
      for (uint32_t x = 0; x < 13; x++) face.push_back((z == 0 && x == st) || (z == 6 && x == 6));
    // One tile of the fountain's 21 is set and it moves along with the state: state 0 sets the
    // first, state 2 the third.
    for (uint32_t x = 1; x <= 21; x++) fountain.push_back(x == 1 + st);
    // The landing tile moves one up per state: state 0 gives (11, 22) and state 3 gives (11, 19).
    // The word behind it alternates between 0 and 1.
    for (int32_t v : {11, 22 - (int32_t)st}) jumps.push_back((uint8_t)v), jumps.push_back((uint8_t)(v >> 8));
    Add32(jumps, st % 2);
  }
  t->push_back({"soparon_gym_sSoparonGymClockTimes", "s16*2", times});
  t->push_back({"soparon_gym_sSoparonGymClockModelIds", "s32", handModels});
  t->push_back({"soparon_gym_sSoparonGymClockHandsCenter", "s32*9", centre});
  t->push_back({"soparon_gym_sSoparonGymRotationForHour", "u16", marks});
  t->push_back({"soparon_gym_sSoparonGymClockCollision", "u8", face});
  t->push_back({"soparon_gym_sSoparonGymFountainCollision", "u8", fountain});
  t->push_back({"soparon_gym_sSoparonGymHourHandJumpTiles", "s16*2,s32", jumps});
  Bytes stacks, bags, rails, bagCamera;
  // The second coordinate is stored two greater than the kit's own tile, for the tire stacks and
  // likewise for the bags. Code that compares with the kit's tiles has to allow for this offset.
  for (uint32_t i = 0; i < 11; i++) Add32(stacks, (uint32_t)KitTireStackTile(i)[0]), Add32(stacks, (uint32_t)(KitTireStackTile(i)[1] + 2));
  for (const auto &b : kBagTiles) Add32(bags, (uint32_t)b[0]), Add32(bags, (uint32_t)(b[1] + 2));
  // Row by row, so tile (x, z) is byte 32 z + x; swapping the loops would mirror the map along its
  // diagonal.
  for (uint32_t z = 0; z < 32; z++)
    for (uint32_t x = 0; x < 32; x++) rails.push_back(KitBagRail(x, z));
  for (int32_t v : kBagCameraDistance) Add32(bagCamera, (uint32_t)v);
  t->push_back({"kofeslegle_gym_sTireStackPositions", "s32*2", stacks});
  t->push_back({"kofeslegle_gym_sPunchingBagPositions", "s32*2", bags});
  t->push_back({"kofeslegle_gym_sKofeslegleTileBehaviors", "u8", rails});
  t->push_back({"kofeslegle_gym_sKofeslegleTravelDistanceRequiringCameraMovement", "s32", bagCamera});
}

// The start menu's sprites (archive 66): the cursor's animation, cell and
// tiles (members 0-2), the icons' 30 animations (3 a option and the second
// bag icon; the selection plays once), cell and tiles (3, 4, 6), and the
// two palettes (5).
void AddStartMenuFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(7);
  romfix::G2dSequence still;
  still.mode = 2;
  still.frames = {{0, 4}};
  members[0] = romfix::G2dFile({romfix::G2dAbnk({still})});
  std::vector<romfix::G2dSequence> icons;
  // Three animations belong to one option, in a fixed order. Mode 1 plays once and mode 2 repeats,
  // so only the middle one of each three (1, 4, 7 and so on) comes to an end.
  for (uint32_t i = 0; i < 30; i++) {
    romfix::G2dSequence s;
    s.mode = i % 3 == 1 ? 1 : 2;
    // Both frames show the same cell, so an icon's animation takes time to run without changing
    // its picture.
    s.frames = {{0, 2}, {0, 2}};
    icons.push_back(s);
  }
  members[3] = romfix::G2dFile({romfix::G2dAbnk(icons)});
  romfix::G2dCell cell;
  // Size 1 of a square object is 16 x 16 pixels. Placed at -8 on both axes (0xF8 in 8 bits, 0x1F8
  // in 9) it is centred on the sprite, which matches the rectangle below and the 2 x 2 tiles.
  cell.objects = {{(uint16_t)(0xF8 & 0xFF), (uint16_t)(1 << 14 | (0x1F8 & 0x1FF)), 0}};
  cell.rect = {8, 8, -8, -8};
  // Cursor and icons share one cell file, and by the next line one tile file too. Separate
  // pictures need the two assignments split.
  members[1] = members[4] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
  members[2] = members[6] = romfix::G2dFile({romfix::G2dChar(2, 2, 3, Bytes(128, 0x11))});
  // Thirty-two equal colours make two palettes of 16, so a sprite looks the same with either of
  // them.
  std::vector<uint16_t> colours(32, 0x0421);
  members[5] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  f->push_back({ArchivePath(66), romfix::Varc(members)});
}

// The scroll prompts' arrows (archive 85): two palettes (0), tiles (1),
// one cell (2) and two looping animations of two frames (3); both arrows
// on tag 13528, up at y 0 with animation 0, down at y 8 with animation 1.
void AddScrollPromptFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(4);
  // Both palettes hold a single colour, blue in the DS's 15-bit format, so the arrows show it
  // whichever palette or colour number their pixels pick.
  members[0] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(32, 0x7C00))});
  members[1] = romfix::G2dFile({romfix::G2dChar(2, 2, 3, Bytes(128, 0x22))});
  romfix::G2dCell cell;
  cell.objects = {{(uint16_t)(0xF8 & 0xFF), (uint16_t)(1 << 14 | (0x1F8 & 0x1FF)), 0}};
  cell.rect = {8, 8, -8, -8};
  members[2] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
  romfix::G2dSequence loop;
  loop.mode = 2;
  loop.frames = {{0, 2}, {0, 2}};
  // The same sequence is stored twice because the two arrows ask for animations 0 and 1; with a
  // single one the lower arrow's number would point past the end.
  members[3] = romfix::G2dFile({romfix::G2dAbnk({loop, loop})});
  f->push_back({ArchivePath(85), romfix::Varc(members)});
}

void AddScrollPromptTables(std::vector<Table> *t) {
  Bytes caps, sprites;
  // Both arrows use one tag, while these counts allow two of each of the first four resource
  // kinds.
  for (uint32_t v : {2u, 2u, 2u, 2u, 0u, 0u}) Add32(caps, v);
  t->push_back({"scroll_prompts_sArrowCapacities", "s32*6", caps});
  // The arrow's number serves twice: times 8 it is the y position, and as it stands it is the
  // animation.
  for (uint16_t arrow : {0, 1}) {
    Add16(sprites, 0), Add16(sprites, (uint16_t)(8 * arrow)), Add16(sprites, 0), Add16(sprites, arrow);
    for (uint32_t v : {0u, 0u, 1u}) Add32(sprites, v);
    for (uint32_t k = 0; k < 6; k++) Add32(sprites, k < 4 ? 13528u : 0xFFFFFFFFu);
    Add32(sprites, 0), Add32(sprites, 0);
  }
  t->push_back({"scroll_prompts_sArrowSpriteTemplates", "s16*3,u16,s32*11", sprites});
}

// The transfer park's species (archive 131, six bytes each): species 1-4
// in the grass of the fourth quarter, 5-8 in the first quarter's grass,
// every other on the fourth quarter's water; points 10 + species, rates
// 10, 20 or 30 by species mod 3.
void AddCatchingShowFiles(std::vector<romfix::File> *f) {
  Bytes park;
  // Species s starts at byte 6 (s - 1), as the list has no entry for species 0. Species 5 becomes
  // 1, 4, 15, 30, 0, 0. The points are kept in one byte, so from species 246 on they start again
  // from 0.
  for (uint32_t s = 1; s <= 493; s++)
    park.insert(park.end(), {(uint8_t)(s <= 4 ? 4 : s <= 8 ? 1 : 0), 4, (uint8_t)(10 + s), (uint8_t)(10 * (1 + s % 3)), 0, 0});
  f->push_back({ArchivePath(131), romfix::Varc({park})});
}

// One model and one animation are reused for the figures of both archives. What matters is where
// they stand: the cut-scene tables refer to members by number, so an empty member has to keep its
// place and cannot be left out.
void AddCutsceneFiles(std::vector<romfix::File> *f) {
  const Bytes model = KitPropModel("figure", false);
  const Bytes animation = g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kCutsceneFrames}});
  f->push_back({ArchivePath(98), romfix::Varc({model, animation, animation, animation, Bytes{}, Bytes{}, model})});
  std::vector<Bytes> figures = {Bytes{}, Bytes{}, Bytes{}, Bytes{}, animation, animation, model};
  // Behind the seven members above, each visitor adds a model and then its animation: visitor 0
  // gets members 7 and 8, visitor 2 gets 11 and 12. AddCutsceneTables computes the same numbers as
  // 7 + 2v and 8 + 2v, so both places have to change together.
  for (uint32_t v = 0; v < 3; v++) figures.push_back(model), figures.push_back(animation);
  // The list has to reach 77 members before 74 to 76 can be set by index. Members 13 to 73 stay
  // empty.
  figures.resize(77);
  figures[74] = romfix::G2dFile({romfix::G2dChar(4, 4, 3, romfix::PatternTiles(16, 3))});
  figures[75] = romfix::Palette16(kOverlayPictureColour);
  std::vector<uint16_t> screen(32 * 32);
  // Entries name the tile of their column modulo 16, so the 16 tiles of the picture are shown
  // twice across the 32 columns and no entry points past them.
  for (uint32_t i = 0; i < screen.size(); i++) screen[i] = (uint16_t)(i % 16);
  figures[76] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  f->push_back({ArchivePath(172), romfix::Varc(figures)});
}

// The cut-scenes' tables: the visitors' members and places; the scenes'
// priorities (their work sizes are the program's).
void AddCutsceneTables(std::vector<Table> *t) {
  Bytes visitors;
  for (uint32_t v = 0; v < 3; v++) {
    Add32(visitors, 7 + 2 * v), Add32(visitors, 8 + 2 * v), Add32(visitors, (uint32_t)kVisitorStartX[v]);
    Add32(visitors, (uint32_t)kVisitorEndX), Add32(visitors, (uint32_t)kVisitorEndZ);
  }
  t->push_back({"three_visitors_sVisitors", "u32*2,s32*3", visitors});
  Bytes kinds, places, counts;
  // One printed line is a message number and a signed position, eight bytes, shared by the three
  // tables below. Casting the position to unsigned keeps its bits, so negative coordinates
  // survive.
  auto row = [](Bytes &b, uint32_t message, int16_t x, int16_t y) {
    Add32(b, message), Add16(b, (uint16_t)x), Add16(b, (uint16_t)y);
  };
  for (uint32_t k = 0; k < 5; k++) row(kinds, kContestKindLabel + k, 8, KitContestKindY(k));
  for (uint32_t p = 0; p < 4; p++) row(places, kContestPlaceLabel + p, KitContestPlaceX(p), 24);
  // Counts are ordered by kind first and place second: kind 2, place 3 is entry 4 x 2 + 3 = 11.
  // Their positions come from the same two helpers as the labels, which keeps each count in line
  // with its row and column heading.
  for (uint32_t k = 0; k < 5; k++)
    for (uint32_t p = 0; p < 4; p++) row(counts, kContestCount, KitContestPlaceX(p), KitContestKindY(k));
  t->push_back({"link_contest_records_sRecordMessageContestTypes", "u32,s16*2", kinds});
  t->push_back({"link_contest_records_sRecordMessagePlaces", "u32,s16*2", places});
  t->push_back({"link_contest_records_sRecordMessageRecords", "u32,s16*2", counts});
  for (const char *name : {"field_cutscenes_sRisingRingsTemplate", "field_cutscenes_sCameraViewTemplate",
                           "flickering_overlay_sFlickeringOverlayTemplate"}) {
    Bytes ops;
    // The second halfword is padding that the layout text does not mention. Without it the four
    // pointers behind it would start at byte 6 and not at byte 8, where their alignment puts them.
    Add32(ops, 10), Add16(ops, 0), Add16(ops, 0);
    for (int i = 0; i < 4; i++) Add32(ops, 0);
    t->push_back({name, "u32,u16,ptr*4", ops});
  }
}

// The drawbridge's halves: models 40 and 41 (no area of the kit lists
// them), each raised by the one-shot list 3 (the mill's animation).
void AddBoatCutsceneTables(std::vector<Table> *t) {
  Bytes bridge;
  for (uint32_t v : {40u, 3u, 41u, 3u}) Add32(bridge, v);
  t->push_back({"boat_cutscene_sSleikytyBridgeHalves", "u32*2", bridge});
}

// The mailbox screen: the list at (19, 1), 12 x 16, the title at (1, 1),
// 10 x 2, the actions at (19, 11), 12 x 8, yes/no at (25, 13), 6 x 4, all
// on layer 3 in palette 13; seven rows; the actions read (entry 1, 0),
// put away (2, 1), give (3, 2) and cancel (4, 3).
void AddMailboxTables(std::vector<Table> *t) {
  // The four windows share one layer, so their tiles must not overlap; the last halfword is each
  // window's first tile. The list takes 12 x 16 = 192 tiles from 1, the title 20 from 193, the
  // actions 96 from 213, and yes/no follows at 309, written as 0x35, 0x01. Resizing a window moves
  // those behind it.
  t->push_back({"mailbox_screen_sMenuWindowTemplate", "u8*6,u16", Bytes{3, 19, 1, 12, 16, 13, 1, 0}});
  t->push_back({"mailbox_screen_sTitleWindowTemplate", "u8*6,u16", Bytes{3, 1, 1, 10, 2, 13, 193, 0}});
  t->push_back({"mailbox_screen_sActionWindowTemplate", "u8*6,u16", Bytes{3, 19, 11, 12, 8, 13, 213, 0}});
  t->push_back({"mailbox_screen_sYesNoWindowTemplate", "u8*6,u16", Bytes{3, 25, 13, 6, 4, 13, 0x35, 0x01}});
  Bytes list;
  Add16(list, 7);
  // Twelve single bytes follow the row count, as the layout demands; dropping trailing zeros would
  // make the record too short.
  list.insert(list.end(), {0, 2, 0, 1, 15, 2, 0, 0, 0, 0, 0, 0});
  t->push_back({"mailbox_screen_sListTemplate", "u16,u8*12", list});
  Bytes actions;
  for (uint32_t v : {1u, 0u, 2u, 1u, 3u, 2u, 4u, 3u}) Add32(actions, v);
  t->push_back({"mailbox_screen_sActions", "u32*2", actions});
}

// The tower's challenger summary shows pages 0-4.
void AddBattleTowerTables(std::vector<Table> *t) {
  // As in the summary lists of the start menu, 8 lies past the last page and fills the places left
  // over.
  t->push_back({"battle_tower_field_SubTask_SetupVrenSummary.visiblePages", "u8", Bytes{0, 1, 2, 3, 4, 8, 8, 8}});
}

// The movement types: lists 0-13 for lookers and wanderers (11 every way,
// 12 north-south, 13 west-east), routes 14-37 (west, north, east, south
// where the third leg runs along x, north, west, south, east where it runs
// along z, each pair the other way round), the watch's list 38; waits of
// 16-64 frames; the spinners turning clockwise or the other way; each row
// numbered by its type.
void AddMovementTypeTables(std::vector<Table> *t) {
  // Directions are 0 north, 1 south, 2 west, 3 east. The position in this list is the list's
  // number, so new entries can only go at the end, and then the ranges tested below move as well.
  const std::vector<std::vector<int32_t>> looks = {
      {0, 1, 2, 3}, {0}, {1}, {2}, {3}, {0, 1}, {2, 3}, {0, 2}, {1, 3}, {0, 3}, {1, 2}, {0, 1, 2, 3}, {0, 1}, {2, 3}};
  Bytes values, rows;
  for (uint32_t id = 0; id < 39; id++) {
    std::vector<int32_t> l;
    if (id < looks.size()) l = looks[id];
    else if (id < 38) {
      // Routes come in blocks of four: two along x, then two along z, with the odd number of each
      // pair reversed. Number 14 is along x and forward, 15 along x reversed, 16 and 17 along z,
      // and 18 starts over.
      const bool alongX = (id - 14) / 2 % 2 == 0, reverse = id % 2 == 1;
      l = alongX ? std::vector<int32_t>{2, 0, 3, 1} : std::vector<int32_t>{0, 2, 1, 3};
      // Going the other way round swaps each direction for its opposite and leaves the order
      // alone: 2, 0, 3, 1 turns into 3, 1, 2, 0.
      if (reverse) l = alongX ? std::vector<int32_t>{3, 1, 2, 0} : std::vector<int32_t>{1, 3, 0, 2};
    } else l = {0, 1, 2, 3};
    if (id < 14 || id == 38) l.push_back(-1);
    // Lists hold four directions at most, so filling up to eight leaves at least three entries of
    // -1 behind them. The fixed width also makes offsets simple: list 16 starts at value 128.
    l.resize(8, -1);
    for (int32_t v : l) Add32(values, (uint32_t)v);
    Add32(rows, id), Add32(rows, 0);
  }
  // One row more than there are lists, numbered one past the last of them and with an empty
  // pointer like the others.
  Add32(rows, 39), Add32(rows, 0);
  t->push_back({"movement_types_sDirectionListValues", "s32", values});
  t->push_back({"movement_types_sDirectionLists", "u32,ptr", rows});
  Bytes waits, reacting, spins, walkers, types;
  // Four real waits, then -1 in the remaining places; the next table is closed with 255 instead,
  // so the two end marks must not be mixed up.
  for (int32_t v : {16, 32, 48, 64, -1, -1, -1}) Add32(waits, (uint32_t)v);
  for (int32_t v : {2, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19, 45, 46, 255, 255}) Add32(reacting, (uint32_t)v);
  // Four rows of five values, alternating between the two ways of turning: rows 0 and 2 go north,
  // east, south, west, rows 1 and 3 north, west, south, east. The -1 ends a row.
  for (uint32_t r = 0; r < 4; r++)
    for (int32_t v : r % 2 == 0 ? std::vector<int32_t>{0, 3, 1, 2, -1} : std::vector<int32_t>{0, 2, 1, 3, -1})
      Add32(spins, (uint32_t)v);
  for (int32_t v : {0, 3, 1, 2, 0, 2, 1, 3}) Add32(walkers, (uint32_t)v);
  // The row's position and the number written in it are the same for types 0 to 67, so a type can
  // be found by index or by search.
  for (uint32_t type = 0; type < 68; type++) {
    Add32(types, type);
    for (uint32_t k = 0; k < 4; k++) Add32(types, 0);
  }
  t->push_back({"movement_types_sWaitFrames", "s32", waits});
  t->push_back({"movement_types_sReactingMovementTypes", "s32", reacting});
  t->push_back({"movement_types_sSpinRotations", "s32", spins});
  t->push_back({"movement_types_sSpinWalkerTurns", "s32", walkers});
  t->push_back({"movement_types_sMovementTypeRows", "u32,ptr*4", types});
}

// The wall followers, by [north, south, west, east][hand]: hand 0 keeps
// the wall on its left, hand 1 on its right.
void AddWallFollowTables(std::vector<Table> *t) {
  // The wall side is west for a northward walker with hand 0, so turning toward it gives 2 and
  // turning away 3. For the same direction, the away pair is the toward pair with the hands
  // swapped; a change to one table must be mirrored in the other.
  const int32_t away[4][2] = {{3, 2}, {2, 3}, {0, 1}, {1, 0}}, toward[4][2] = {{2, 3}, {3, 2}, {1, 0}, {0, 1}};
  const int32_t sideDx[4][2] = {{-1, 1}, {1, -1}, {0, 0}, {0, 0}}, sideDz[4][2] = {{0, 0}, {0, 0}, {1, -1}, {-1, 1}};
  // The tile behind the wall side is the side tile moved one step back. Walking north with hand 0
  // the side is (-1, 0), a step back is (0, 1), and the sum (-1, 1) is what the two tables give.
  const int32_t behindDx[4][2] = {{-1, 1}, {1, -1}, {1, 1}, {-1, -1}};
  const int32_t behindDz[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
  const std::pair<const char *, const int32_t(*)[2]> tables[] = {
      {"special_movement_types_sWallTurnAway", away},   {"special_movement_types_sWallTurnToward", toward},
      {"special_movement_types_sWallSideDx", sideDx},   {"special_movement_types_sWallSideDz", sideDz},
      {"special_movement_types_sWallBehindDx", behindDx}, {"special_movement_types_sWallBehindDz", behindDz}};
  for (const auto &[name, rows] : tables) {
    Bytes b;
    // Flattened by direction and then hand, so west with hand 1 is entry 2 x 2 + 1 = 5.
    for (uint32_t d = 0; d < 4; d++)
      for (uint32_t h = 0; h < 2; h++) Add32(b, (uint32_t)rows[d][h]);
    t->push_back({name, "s32", b});
  }
  Bytes other;
  // Hands 0 and 1 swap; a third entry maps index 2 to 0.
  for (uint32_t v : {1u, 0u, 0u}) Add32(other, v);
  t->push_back({"special_movement_types_sOtherHand", "s32", other});
}

}  // namespace

// The platform world's surfaces: a floor step moves on x or z; walls
// climb on y and go along z (the west wall's left is +z, the east wall's
// -z); the ceiling goes along z and, mirrored, x. Each wall and the
// ceiling shows a button direction as its own direction (kKitRiruvShown),
// its actions that direction's walk 12, run 88, surf 16 and bump 28, and
// its turn that direction's.
constexpr int16_t kKitRiruvSteps[4][4][3] = {
    {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}},
    {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
    {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}},
    {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}},
};
// Steps are written for four surfaces but moves and turns for the last three only, because the
// floor needs no translation of directions. That is why the second loop takes its name from the
// entry after k.
void AddRiruvMovementTables(std::vector<Table> *t) {
  const char *steps[4] = {"Floor", "WestWall", "EastWall", "Ceiling"};
  for (uint32_t k = 0; k < 4; k++) {
    Bytes b;
    for (const auto &o : kKitRiruvSteps[k]) {
      for (int16_t v : o) Add16(b, (uint16_t)v);
      // A zero halfword brings the three coordinates to eight bytes, as the layout's last field
      // asks.
      Add16(b, 0);
    }
    t->push_back({std::string("riruv_movement_sDistortionStepDirection") + steps[k], "s16*3,u16", b});
  }
  for (uint32_t k = 0; k < 3; k++) {
    Bytes moves, turns;
    // Five rows of four codes for each surface, an action's first code plus the direction shown.
    // If a surface shows button direction 0 as 3, its walk is 12 + 3 = 15 and its bump 31. The
    // last base is 0, so that row repeats the turn table.
    for (int32_t base : {12, 88, 16, 28, 0})
      for (uint32_t d = 0; d < 4; d++) Add32(moves, (uint32_t)(base + kKitRiruvShown[k][d]));
    for (uint32_t d = 0; d < 4; d++) Add32(turns, (uint32_t)kKitRiruvShown[k][d]);
    t->push_back({std::string("riruv_movement_sDistortion") + steps[k + 1] + "Moves", "s32", moves});
    t->push_back({std::string("riruv_movement_sDistortion") + steps[k + 1] + "TurnDirs", "s32", turns});
  }
}

// Appends to the caller's list and leaves what is there untouched. Two habits run through the
// function: tables of fixed size are filled up to their full length after the real rows, and 593
// stands for no map, as map headers are written for 0 to 592 only. Further kinds of tables are
// added by the helpers called near the end.
void AddFieldTables(std::vector<Table> *t) {
  Bytes riruvConnections;
  for (uint32_t i = 0; i < kRiruvMaps; i++) {
    // The maps form a chain: each row names the map, the one before and the one after. The first
    // has 593 in place of a predecessor and the last in place of a successor.
    const uint32_t map = kRiruvFirstMap + i;
    Add32(riruvConnections, map);
    Add32(riruvConnections, i ? map - 1 : 593);
    Add32(riruvConnections, i + 1 < kRiruvMaps ? map + 1 : 593);
  }
  t->push_back({"vizuridid_system_sVizuRididMapConnectionList", "u32*3", riruvConnections});
  Bytes cloudChars, cloudPalette, cloudCells, cloudAnims, cloudIDs, clouds, cloudSpeeds;
  for (uint32_t i = 0; i < kRiruvCloudSets; i++) {
    Add32(cloudChars, kRiruvCloudChar0 + i), Add32(cloudCells, kRiruvCloudCell0 + i), Add32(cloudAnims, kRiruvCloudAnim0 + i);
    // Sets have their own tiles, cells and animations but share the single palette, so the second
    // number stays 0 while the others follow the set.
    cloudIDs.insert(cloudIDs.end(), {(uint8_t)i, 0, (uint8_t)i, (uint8_t)i});
  }
  Add32(cloudPalette, kRiruvCloudPalette);
  for (uint32_t i = 0; i < kRiruvClouds; i++) {
    const KitRiruvCloud c = KitRiruvCloudTemplate(i);
    for (int32_t v : {c.resourceSet, c.speedClass, c.startAngle, c.extraRotation, c.radius, c.baseSpeed, c.centre[0],
                      c.centre[1], c.centre[2], c.scale[0], c.scale[1], c.scale[2]})
      Add32(clouds, (uint32_t)v);
  }
  // Four speeds per mode are stored flat, so mode 2, class 1 is entry 9.
  for (uint32_t mode = 0; mode < 3; mode++)
    for (uint32_t k = 0; k < 4; k++) Add32(cloudSpeeds, (uint32_t)KitRiruvCloudExtraSpeed(mode, k));
  Bytes propInfo, propModels, propSets, propOffsets, propScales, bobs;
  for (uint32_t k = 0; k < kRiruvPropKinds; k++) {
    // The last word of a row is set for kind 5 alone.
    Add16(propInfo, (uint16_t)k), Add16(propInfo, KitRiruvPropSet(k)), Add32(propInfo, k == 5 ? 1 : 0);
    Add32(propModels, kRiruvPropModel0 + k);
    Add32(propOffsets, 0), Add32(propOffsets, (uint32_t)KitRiruvPropOffsetY(k)), Add32(propOffsets, 0);
    for (int i = 0; i < 3; i++) Add32(propScales, 0);
  }
  for (uint32_t s = 0; s < 5; s++) Add32(propSets, kRiruvPropSet0 + s);
  for (uint32_t n = 0; n < 8; n++) Add32(bobs, (uint32_t)KitRiruvBob(n));
  Bytes jumpOffsets, jumpTurns;
  for (uint32_t i = 0; i < 16; i++) Add32(jumpOffsets, (uint32_t)KitRiruvJumpRise(i));
  // Adding 1 to 3 and wrapping at four means that no entry equals its own direction: row 0 turns 3
  // into 0, and row 2 turns it into (3 + 2 + 1) % 4 = 2.
  for (uint32_t k = 0; k < 3; k++)
    for (uint32_t d = 0; d < 4; d++) Add32(jumpTurns, (d + k + 1) % 4);
  t->push_back({"vizuridid_jumps_sFloatingPlatformJumpOffsets", "s32", jumpOffsets});
  t->push_back({"vizuridid_jumps_sFloatingPlatformJumpTurnDirs", "s32*4", jumpTurns});
  Bytes startAngles;
  for (int32_t a : kKitRiruvStartAngles) Add32(startAngles, (uint32_t)a);
  t->push_back({"vizuridid_platforms_sDistortionStateRotatorAngles", "s32", startAngles});
  Bytes camera;
  Add32(camera, (uint32_t)kRiruvCameraDistance);
  for (int i = 0; i < 4; i++) Add16(camera, 0);
  camera.insert(camera.end(), {0, 0});
  Add16(camera, kRiruvCameraFov), Add32(camera, 0);
  t->push_back({"vizuridid_camera_sVizuRididCameraParams", "s32,u16*4,u8*2,u16,u32", camera});
  t->push_back({"vizuridid_props_sPropAnimInfoByKind", "u16*2,u32", propInfo});
  t->push_back({"vizuridid_props_sProp3DModelVARCIndexByKind", "s32", propModels});
  t->push_back({"vizuridid_props_sPropAnimSetVARCIndexByKind", "s32", propSets});
  t->push_back({"vizuridid_props_sPropInitialPosOffsetByKind", "s32*3", propOffsets});
  t->push_back({"vizuridid_props_sPropScaleByKind", "s32*3", propScales});
  t->push_back({"vizuridid_props_sPlatformPropAnimOffsets", "s32", bobs});
  Bytes simpleMaps;
  // Each row pairs a map with one of the simple lists written below. The loop behind it fills up
  // to five rows with 593, so more maps need a larger table.
  for (const auto &[map, list] : {std::pair<uint32_t, uint32_t>{kRiruvFirstMap, 0}, {kMapRiruvLegendaryRoom, 2}, {593, 0}})
    Add32(simpleMaps, map), Add32(simpleMaps, list);
  while (simpleMaps.size() < 5 * 8) Add32(simpleMaps, 593), Add32(simpleMaps, 0);
  t->push_back({"vizuridid_props_sSimplePropsMapTemplates", "u32*2", simpleMaps});
  Bytes shadowAngles, shadow;
  for (uint32_t i = 0; i < 5; i++)
    for (uint32_t a = 0; a < 3; a++) Add16(shadowAngles, KitRiruvShadowAngle(i, a));
  t->push_back({"vizuridid_props_sRikrukouthShadowPropRotAngles", "u16*3", shadowAngles});
  const KitRiruvShadow &sh = kKitRiruvShadow;
  // These bytes are used twice: as a table of their own and again as the parameter of event
  // command 7 further down. The field order must suit both.
  for (int16_t v : {sh.x, sh.y, sh.z}) Add16(shadow, (uint16_t)v);
  shadow.push_back((uint8_t)sh.rotation), shadow.push_back(sh.sound);
  for (int32_t v : {sh.scale, sh.scale, sh.scale, sh.movement[0], sh.movement[1], sh.movement[2], sh.duration})
    Add32(shadow, (uint32_t)v);
  t->push_back({"vizuridid_props_sRikrukouthShadowExternal", "s16*3,s8,u8,s32*7", shadow});
  const char *simpleLists[4] = {"vizuridid_props_sSimpleProps1F", "vizuridid_props_sSimplePropsB5F",
                                "vizuridid_props_sSimplePropsRikrukouthRoom", "vizuridid_props_sSimplePropsSlabrobromCaveRoom"};
  for (uint32_t list = 0; list < 4; list++) {
    Bytes b;
    std::vector<KitRiruvSimpleProp> props = KitRiruvSimpleProps(list);
    // Kind 25 marks an unused place. The resize also cuts, so a ninth prop of a list would be
    // lost.
    props.resize(8, {25, 0, 0, 0, 0, 0});
    for (const KitRiruvSimpleProp &p : props) {
      Add32(b, 0), Add16(b, p.kind), Add16(b, (uint16_t)p.x), Add16(b, (uint16_t)p.y), Add16(b, (uint16_t)p.z);
      Add16(b, p.conditionType), Add16(b, p.conditionValue);
    }
    t->push_back({simpleLists[list], "u32,u16,s16*3,u16*2", b});
  }
  // The story events, all in the legendary room's row z 24: its first
  // tile holds two, the first only at progress 5; the next ends at once,
  // the third reaches a command past the table, the fourth shows the
  // shadow, the fifth adds the room's object 129 and deletes 128, the
  // sixth moves the room's event platform, the seventh shows the room's
  // platforms and hides them again. The pool's entry 0 ends at once.
  Bytes eventMaps, eventCmds, eventParams;
  // The second word, 7, is the position of the room's list among the eight names in eventLists.
  Add32(eventMaps, kMapRiruvLegendaryRoom), Add32(eventMaps, 7);
  while (eventMaps.size() < 9 * 8) Add32(eventMaps, 593), Add32(eventMaps, 0);
  // A command's position matters, because other tables start reading at it: the room's tiles at 1,
  // 3, 2, 8, 12, 15, 18 and 20, the waterfalls at 25 and 23. Command 18 ends a run. Inserting an
  // entry shifts what follows, and those start numbers have to be moved along.
  const KitRiruvEventCmd cmds[] = {{18, 0}, {6, 99}, {18, 0}, {6, 3},  {9, 16}, {8, 1},  {5, 2}, {18, 0},
                                   {6, 7},  {40, 0}, {6, 99}, {18, 0}, {7, 0},  {6, 8},  {18, 0},
                                   {2, (int32_t)(kMapRiruvLegendaryRoom | 129u << 16)}, {3, 128}, {18, 0},
                                   {1, 0}, {18, 0}, {15, 0}, {16, 0}, {18, 0},
                                   {4, 0}, {18, 0}, {10, 0}, {18, 0}};
  auto cascade = [](const KitRiruvCascade &c) {
    Bytes b;
    // A cascade is an axis, the step that follows, three groups of three halfwords and the travel
    // as words. The halfwords before the travel come to 20 bytes, which keeps the words behind
    // them aligned.
    Add32(b, (uint32_t)c.axis), Add16(b, c.next);
    for (const int16_t *v : {c.displacement, c.end, c.change})
      for (int i = 0; i < 3; i++) Add16(b, (uint16_t)v[i]);
    for (int32_t v : c.travel) Add32(b, (uint32_t)v);
    return b;
  };
  for (const KitRiruvEventCmd &c : cmds) {
    // The event platform carries the player two tiles north, a quarter
    // tile a frame.
    Bytes movePlatform;
    // Two tiles north at 0x4000 per frame, a quarter of 0x10000, take 8 frames. Distance and speed
    // are separate fields here and have to agree in sign.
    Add16(movePlatform, 1), Add16(movePlatform, 1), Add16(movePlatform, 0);
    for (int16_t v : {0, 0, -2}) Add16(movePlatform, (uint16_t)v);
    for (int32_t v : {0, 0, -0x4000}) Add32(movePlatform, (uint32_t)v);
    // Commands 7, 1, 4 and 10 take a whole record as their parameter, and the number beside them
    // in the list above is ignored. The others store that number as one word.
    const Bytes param = c.command == 7   ? shadow
                        : c.command == 1 ? movePlatform
                        : c.command == 4 ? cascade(kKitRiruvCascadeUp)
                        : c.command == 10 ? cascade(kKitRiruvCascadeDown)
                                          : Bytes{};
    // The offset has to be read before the parameter is appended, so that it points at the
    // parameter's first byte. The first two commands store one word each and so get offsets 0 and
    // 4, both with size 4.
    Add32(eventCmds, c.command), Add32(eventCmds, 0), Add32(eventCmds, (uint32_t)eventParams.size());
    Add32(eventCmds, param.empty() ? 4 : (uint32_t)param.size());
    if (param.empty()) Add32(eventParams, (uint32_t)c.param);
    else eventParams.insert(eventParams.end(), param.begin(), param.end());
  }
  // The pool has room for 64 commands and the parameters for 512 bytes. Both resizes fill with
  // zeros but would also cut off whatever goes beyond.
  eventCmds.resize(64 * 16, 0);
  eventParams.resize(512, 0);
  Bytes roomCamera;
  for (int i = 0; i < 6; i++) Add16(roomCamera, 0);
  for (int16_t v : kKitRiruvRoomPlatformsAngles) Add16(roomCamera, (uint16_t)v);
  Add16(roomCamera, 0), Add32(roomCamera, 4);
  t->push_back({"vizuridid_scenes_sRikrukouthRoomPlatformsShownCameraAngle", "s16*10,s32", roomCamera});
  // The waterfalls' lists: B4F's cascade down at 25, B5F's up at 23.
  Bytes downList, upList;
  // These are start positions in the command list: 25 is the entry with command 10, 23 the one
  // with command 4.
  Add32(downList, 25), Add32(upList, 23);
  t->push_back({"vizuridid_events_sMapEventB4F_Waterfall", "u32", downList});
  t->push_back({"vizuridid_events_sMapEventB5F_Waterfall", "u32", upList});
  const char *cascadeCameras[3] = {"vizuridid_cascades_sCascadeUpCameraAngle", "vizuridid_cascades_sCascadeDownFirstCameraAngle",
                                   "vizuridid_cascades_sCascadeDownSecondCameraAngle"};
  for (int i = 0; i < 3; i++) {
    // A new variable that hides the earlier camera of the same name; that one has already been
    // copied into its table.
    Bytes camera;
    for (int b = 0; b < 6; b++) Add16(camera, 0);
    for (int16_t v : kKitRiruvCascadeAngles[i]) Add16(camera, (uint16_t)v);
    Add16(camera, 0), Add32(camera, 4);
    t->push_back({cascadeCameras[i], "u8", camera});
  }
  Bytes upAway, downAway;
  for (uint32_t v : kKitRiruvCascadeUpMoveAway) Add32(upAway, v);
  for (uint32_t v : kKitRiruvCascadeDownMoveAway) Add32(downAway, v);
  t->push_back({"vizuridid_cascades_sCascadeUpMoveAwayActions", "u32", upAway});
  t->push_back({"vizuridid_cascades_sCascadeDownMoveAwayActions", "u32", downAway});
  t->push_back({"vizuridid_events_sMapEvents", "u32*2", eventMaps});
  t->push_back({"vizuridid_events_sEventCmdPool", "u32*4", eventCmds});
  t->push_back({"vizuridid_events_sEventCmdParams", "u8", eventParams});
  const char *eventLists[8] = {"1F", "B1F", "B2F", "B3F", "B4F", "B5F", "B7F", "RikrukouthRoom"};
  for (uint32_t list = 0; list < 8; list++) {
    Bytes b;
    // Only the legendary room has events, and its eight fill the table completely. The other seven
    // lists are eight rows of zeros, and a ninth event here would be cut off by the resize below.
    if (list == 7)
      for (const auto &[dx, condType, condValue, cmdList] :
           {std::tuple<int32_t, uint16_t, uint16_t, uint32_t>{0, 3, 5, 1}, {0, 0, 0, 3}, {1, 0, 0, 2}, {2, 0, 0, 8},
            {3, 0, 0, 12}, {4, 0, 0, 15}, {5, 0, 0, 18}, {6, 0, 0, 20}}) {
        Add16(b, (uint16_t)(kKitRiruvEventTile[0] + dx)), Add16(b, (uint16_t)kKitRiruvEventTile[1]);
        Add32(b, (uint32_t)kKitRiruvEventTile[2]), Add16(b, condType), Add16(b, condValue), Add32(b, 0), Add32(b, cmdList);
      }
    b.resize(8 * 20, 0);
    t->push_back({std::string("vizuridid_events_sMapEvents") + eventLists[list], "s16*2,s32,u16*2,u32*2", b});
  }
  Bytes objectMaps, objectPool;
  uint32_t objectCount = 0;
  // Each map's row gives where its objects begin in the shared pool and how many there are. The
  // running count is raised after a map is done, so a map without objects would get the next free
  // position and a count of 0.
  for (uint32_t map : {kMapRiruvLookout, kMapRiruvLegendaryRoom, kMapRiruvBoulders, kMapRiruvBoulders + 1, kMapRiruvB4F}) {
    const std::vector<KitRiruvObjectEvent> events = KitRiruvObjectEvents(map);
    Add32(objectMaps, map), Add32(objectMaps, objectCount), Add32(objectMaps, (uint32_t)events.size());
    for (const KitRiruvObjectEvent &e : events) {
      // Eighteen halfwords and the height make 40 bytes, which is the row size the pool is resized
      // by below. Adding a field means changing both.
      for (uint16_t v : {e.conditionType, e.conditionValue, e.bindRotator, (uint16_t)e.angle, e.localId, e.graphics,
                         (uint16_t)0, (uint16_t)0, e.hiddenFlag, (uint16_t)0xFFFF, (uint16_t)1, (uint16_t)0,
                         (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)e.x, (uint16_t)e.z})
        Add16(objectPool, v);
      // Heights are counted in half tiles of 0x8000, so y 3 is stored as 0x18000.
      Add32(objectPool, (uint32_t)(e.y * 0x8000));
    }
    objectCount += (uint32_t)events.size();
  }
  while (objectMaps.size() < 11 * 12) Add32(objectMaps, 593), Add32(objectMaps, 0), Add32(objectMaps, 0);
  objectPool.resize(48 * 40, 0);
  Bytes fallLocations;
  for (const KitRiruvFallLocation &l : KitRiruvFallLocations())
    Add32(fallLocations, l.map), Add16(fallLocations, (uint16_t)l.x), Add16(fallLocations, (uint16_t)l.z),
        Add32(fallLocations, l.value);
  while (fallLocations.size() < 32 * 12) Add32(fallLocations, 593), Add32(fallLocations, 0), Add32(fallLocations, 0);
  t->push_back({"vizuridid_boulders_sBoulderFallLocations", "u32,s16*2,u32", fallLocations});
  Bytes platformMaps, platformPool, paths;
  const std::vector<KitRiruvMovingPlatform> platforms = KitRiruvMovingPlatforms();
  for (uint32_t map : {kMapRiruvLookout, kMapRiruvLegendaryRoom, kMapRiruvAboveB4F, kMapRiruvB4F}) {
    // The first row of this map is the pool's length so far divided by 24, the bytes of one
    // platform. All platforms are searched again for each map, which groups them by map whatever
    // order they come in; one on a map not listed here is not written.
    uint32_t first = (uint32_t)(platformPool.size() / 24), count = 0;
    for (const KitRiruvMovingPlatform &p : platforms) {
      if (p.map != map) continue;
      Add16(platformPool, p.number);
      for (int16_t v : {p.x, p.y, p.z}) Add16(platformPool, (uint16_t)v);
      Add16(platformPool, p.path), Add16(platformPool, p.direction);
      for (int32_t v : {p.destNumber, p.kind, p.flag}) Add32(platformPool, (uint32_t)v);
      count++;
    }
    Add32(platformMaps, map), Add32(platformMaps, first), Add32(platformMaps, count);
  }
  while (platformMaps.size() < 8 * 12) Add32(platformMaps, 593), Add32(platformMaps, 0), Add32(platformMaps, 0);
  platformPool.resize(34 * 24, 0);
  // Real paths come first, 32 bytes each, and the loop below fills the table up to 22 rows.
  for (const KitRiruvElevatorPath &p : KitRiruvElevatorPaths()) {
    Add16(paths, p.id), Add16(paths, p.followUp);
    for (int16_t v : p.travel) Add16(paths, (uint16_t)v);
    for (int16_t v : p.change) Add16(paths, (uint16_t)v);
    for (int32_t v : p.perFrame) Add32(paths, (uint32_t)v);
    Add16(paths, p.setFlag), Add16(paths, p.clearFlag);
  }
  while (paths.size() < 22 * 32) {
    // An unused path has the number 0xFFFF, and its follow-up 22 is one past the last row, so
    // neither leads to a real path.
    Add16(paths, 0xFFFF), Add16(paths, 22);
    for (int i = 0; i < 6; i++) Add16(paths, 0);
    for (int i = 0; i < 3; i++) Add32(paths, 0);
    Add16(paths, 11), Add16(paths, 11);
  }
  const char *vrikoftLists[3] = {"Leftmost", "Middle", "Rightmost"};
  for (int i = 0; i < 3; i++) {
    Bytes cmds;
    // One facing, done once, then 0xFE to end the list. The zeros up to eight commands come after
    // that end mark.
    Add16(cmds, kRiruvVrikoftFacings[i]), Add16(cmds, 1), Add16(cmds, 0xFE), Add16(cmds, 0);
    cmds.resize(8 * 4, 0);
    t->push_back({std::string("vizuridid_moving_platforms_sVrikoftB4F") + vrikoftLists[i] + "AnimCmds", "u16*2", cmds});
  }
  t->push_back({"vizuridid_moving_platforms_sMovingPlatformsMapTemplates", "u32*3", platformMaps});
  t->push_back({"vizuridid_moving_platforms_sMovingPlatformTemplatePool", "u16,s16*3,u16*2,s32*3", platformPool});
  t->push_back({"vizuridid_moving_platforms_sElevatorPlatformPaths", "u16*2,s16*6,s32*3,u16*2", paths});
  t->push_back({"vizuridid_map_objects_sMapObjectEvents", "u32*3", objectMaps});
  t->push_back({"vizuridid_map_objects_sMapObjectEventPool", "u16*3,s16,u16*6,s16,u16*3,s16*2,u16*2,s32", objectPool});
  t->push_back({"vizuridid_sky_sSkyCloudsCharVARCIndexes", "u32", cloudChars});
  t->push_back({"vizuridid_sky_sSkyCloudsPlttVARCIndexes", "u32", cloudPalette});
  t->push_back({"vizuridid_sky_sSkyCloudsCellVARCIndexes", "u32", cloudCells});
  t->push_back({"vizuridid_sky_sSkyCloudsAnimVARCIndexes", "u32", cloudAnims});
  t->push_back({"vizuridid_sky_sSkyCloudsResIDs", "u8*4", cloudIDs});
  t->push_back({"vizuridid_sky_sSkyCloudsTemplates", "s32*12", clouds});
  t->push_back({"vizuridid_sky_sSkyCloudsRotAngleDeltas", "s32", cloudSpeeds});
  Bytes honeyMaps, honeyTables;
  for (uint32_t tree = 0; tree < 21; tree++) Add32(honeyMaps, KitHoneyTreeMap(tree));
  // AddFieldFiles stores the honey tree tables in the members named here, so both read the numbers
  // from the same list.
  for (uint32_t m : kHoneyTreeTableMembers) Add32(honeyTables, m);
  t->push_back({"honey_tree_sHoneyTreeMapHeaderIDs", "u32", honeyMaps});
  t->push_back({"honey_tree_sEncounterTableIndexes_QKt", "u32", honeyTables});
  Bytes scentBlocked, scentPalette, scentLayerFix;
  // Weathers 1 to 19 block the scent apart from the one left open. That one is skipped and leaves
  // no gap, so an entry's position is not its weather number.
  for (uint32_t w = 1; w <= 19; w++)
    if (w != kKitScentOpenWeather) Add32(scentBlocked, w);
  Add32(scentPalette, kKitScentPaletteWeather), Add32(scentLayerFix, kKitScentLayerFixWeather);
  t->push_back({"sweet_scent_sBlockingWeathers", "u32", scentBlocked});
  t->push_back({"sweet_scent_sPaletteWeather", "u32", scentPalette});
  t->push_back({"sweet_scent_sLayerFixWeather", "u32", scentLayerFix});
  // Room for 240 rows of six halfwords, of which only the first two are filled. A row takes 12
  // bytes, so row 1, column 3 is written to bytes 18 and 19, low byte first.
  Bytes rematch(240 * 6 * 2, 0), exclamation, doubleExclamation;
  for (uint32_t r = 0; r < 2; r++)
    for (uint32_t l = 0; l < 6; l++)
      rematch[12 * r + 2 * l] = (uint8_t)kRematchRows[r][l], rematch[12 * r + 2 * l + 1] = (uint8_t)(kRematchRows[r][l] >> 8);
  // An animation is a list of pairs, action and repeat count, and the pair with 0xFE ends it. The
  // lists for the side steps and the warp below are built the same way.
  Add16(exclamation, kExclamationAction), Add16(exclamation, 1), Add16(exclamation, 0xFE), Add16(exclamation, 0);
  Add16(doubleExclamation, kDoubleExclamationAction), Add16(doubleExclamation, 1), Add16(doubleExclamation, 0xFE),
      Add16(doubleExclamation, 0);
  t->push_back({"rivalbell_gRivalbellRematchData", "u16", rematch});
  t->push_back({"rivalbell_sExclamationAnimation", "u16*2", exclamation});
  t->push_back({"rivalbell_sDoubleExclamationAnimation", "u16*2", doubleExclamation});
  // The berry patch view test's scale and the watering side steps: a walk
  // west or east, then the list's end.
  Bytes scale, left, right;
  for (uint32_t v : {0x1000u, 0x1000u, 0x1000u}) Add32(scale, v);
  // The walk family starts at 12, so west, direction 2, is action 14 and east, direction 3, is 15.
  Add16(left, 14), Add16(left, 1), Add16(left, 0xFE), Add16(left, 0);
  Add16(right, 15), Add16(right, 1), Add16(right, 0xFE), Add16(right, 0);
  t->push_back({"berry_patch_manager_sBerryPatchViewScale", "s32*3", scale});
  t->push_back({"berry_patch_manager_BerryWatering_LeftAnimation", "u16*2", left});
  t->push_back({"berry_patch_manager_BerryWatering_RightAnimation", "u16*2", right});
  // The field warp's spins: a turn to each side in a row, the closing one
  // slower, each list ending facing south.
  Bytes warpOut, warpSpin, warpIn;
  // East, north, west, south: the codes 0 to 3 turn to face a direction, and south has to stay
  // last so that the player ends up facing it.
  for (uint32_t face : {3u, 0u, 2u, 1u}) {
    Add16(warpOut, face), Add16(warpOut, 1);
    Add16(warpSpin, face), Add16(warpSpin, 1);
    Add16(warpIn, face), Add16(warpIn, 2);
  }
  // The end mark goes on all three lists only after their turns are complete.
  for (Bytes *list : {&warpOut, &warpSpin, &warpIn}) Add16(*list, 0xFE), Add16(*list, 0);
  t->push_back({"field_warp_sFadeOutWarpAnimation", "u16*2", warpOut});
  t->push_back({"field_warp_sWarpFastSpinningAnimation", "u16*2", warpSpin});
  t->push_back({"field_warp_sFadeInWarpAnimation", "u16*2", warpIn});
  // Berry n's models of stages 3-5: 5000 + 3n + the stage's place.
  Bytes berryGraphics;
  // Berry 1 gets models 5003 to 5005 and berry 64 gets 5192 to 5194. Three numbers for each berry
  // mean that no two share a model. There is no row for berry 0, so berry n stands in row n - 1.
  for (uint32_t n = 1; n <= 64; n++)
    for (uint32_t k = 0; k < 3; k++) Add32(berryGraphics, 5000 + 3 * n + k);
  t->push_back({"berry_patch_graphics_gBerryGraphicsTable", "s32*3", berryGraphics});
  // The roamers' 29 routes (maps 300-328) in a ring: each route's
  // neighbours are the next two and the one before; route 0 has only 1.
  Bytes roamRoutes, nearby;
  for (uint32_t r = 0; r < 29; r++) Add32(roamRoutes, 300 + r);
  for (uint32_t r = 0; r < 29; r++) {
    // Adding 28 before taking the remainder is one step back without going below zero: route 0
    // gets 28.
    const uint16_t n[5] = {(uint16_t)((r + 1) % 29), (uint16_t)((r + 2) % 29), (uint16_t)((r + 28) % 29), 0, 0};
    // The count tells how many of the five entries behind it are valid. Route 0's second and third
    // neighbours are written too, and only the count of 1 shuts them out.
    Add16(nearby, r == 0 ? 1 : 3);
    for (uint16_t v : n) Add16(nearby, v);
  }
  // The ribbon master's 39 fields: the first ribbon word's 29 bits (values
  // 25-53) and the second's first ten (78-87).
  Bytes ribbons;
  // 29 values and then 10 give the 39 fields; the jump from 53 to 78 is where the second word
  // begins.
  for (uint16_t v = 25; v <= 53; v++) Add16(ribbons, v);
  for (uint16_t v = 78; v <= 87; v++) Add16(ribbons, v);
  t->push_back({"tv_segment_sRibbonVrenDataParams", "u16", ribbons});
  // The television: five program types with their banks and segment
  // limits (the pointer fields are the program's), the group entries the
  // news reads, the weather maps, and the lookout's places and patches
  // (patch i at place i % 18, on route 300 + i % 29).
  Bytes programs, groups, tvWeather, places, patches;
  const uint16_t rows[5] = {19, 26, 11, 17, 8};
  // Program types start at 1 while banks and limits count from 0, hence the k - 1. Type 2 has the
  // bank after the first and the limit 26 + 1 = 27.
  for (uint32_t k = 1; k <= 5; k++) Add32(programs, k), Add16(programs, (uint16_t)(kTVBank0 + k - 1)),
      Add16(programs, (uint16_t)(rows[k - 1] + 1)), Add32(programs, 0);
  for (uint8_t e : {0, 1, 2, 3, 4}) groups.push_back(e);
  for (uint32_t m : {kMapA, kMapB, 300u, 301u, 302u}) Add16(tvWeather, (uint16_t)m);
  for (uint16_t p = 0; p < 18; p++) Add16(places, (uint16_t)(p + 1));
  // Place and map repeat with different periods, 18 and 29: patch 20 is at place 2 on map 320,
  // patch 30 at place 12 on map 301.
  for (uint16_t i = 0; i < 118; i++) Add16(patches, (uint16_t)(i % 18)), Add16(patches, (uint16_t)(300 + i % 29));
  t->push_back({"tv_segment_messages_sProgramTypes", "u32,u16*2,ptr", programs});
  t->push_back({"tv_segment_messages_sGroupRNGEntries", "u8", groups});
  t->push_back({"tv_segment_messages_sOnTheSpotWeatherLocations", "u16", tvWeather});
  t->push_back({"tv_segment_messages_sBerryLookoutArrivalFlags", "u16", places});
  t->push_back({"tv_segment_messages_sBerryLookoutPatchInfo", "u16*2", patches});
  t->push_back({"vothmire_lookout_sprites_sCapacities", "u8*4", Bytes{1, 1, 1, 1}});
  Bytes wind;
  for (uint32_t i = 0; i < 13; i++) {
    // Whole pixels and speeds become fixed point with 12 bits of fraction, so 1 is stored as 4096.
    // Negative values keep their sign through the cast.
    for (int32_t v : {KitWindX(i), KitWindY(i), KitWindSpeed(i)}) Add32(wind, (uint32_t)(v * 4096));
    Add32(wind, 1 + i), Add32(wind, 0);
  }
  t->push_back({"hm_cut_in_sWindParticleAnimConfigs", "s32*5", wind});
  const char *particle[4] = {"hm_cut_in_sCutInWindParticleChar", "hm_cut_in_sCutInWindParticlePalette",
                             "hm_cut_in_sCutInWindParticleCell", "hm_cut_in_sCutInWindParticleAnim"};
  // Tiles and cells use id 1, palette and animation id 0, in the order of the four names above.
  const uint32_t ids[4] = {1, 0, 1, 0};
  for (uint32_t k = 0; k < 4; k++) {
    Bytes entry;
    Add32(entry, ids[k]), Add32(entry, kCutInParticleMembers[k]);
    t->push_back({particle[k], "u32*2", entry});
  }
  // Positions in pixels, scales in sixteenths.
  const struct {
    // Sixteenths times 256 give the same 4096 for one whole: 128 pixels are 128 x 16 x 256 =
    // 0x80000, a scale of 4 becomes 1024 or a quarter, and 20 becomes 5120 or one and a quarter. A
    // position must therefore be written with its factor of 16, a scale without it.
    const char *name;
    int32_t x, y, z;
  } vectors[] = {{"hm_cut_in_sPlayerSpriteStartPos", kCutInPortraitStart[0] * 16, kCutInPortraitStart[1] * 16, 0},
                 {"hm_cut_in_sVrenSpriteStartPos", kCutInVrenStart[0] * 16, kCutInVrenStart[1] * 16, 0},
                 {"hm_cut_in_fly_sFlyRiseBase", 128 * 16, 96 * 16, 0},
                 {"hm_cut_in_fly_sFlyRiseScale", 4, 4, 16},
                 {"hm_cut_in_fly_sFlyDescendBase", 128 * 16, 96 * 16, 0},
                 {"hm_cut_in_fly_sFlyDescendScale", 20, 20, 16},
                 {"hm_cut_in_fly_sBirdStartScale", 4, 4, 16},
                 {"hm_cut_in_fly_sPortraitAffineScale", 18, 18, 16},
                 {"fly_landing_sLandingBase", 128 * 16, 110 * 16, 0},
                 {"fly_landing_sLandingScale", 32, 32, 16},
                 {"fly_landing_sBallBase", 100 * 16, 90 * 16, 0},
                 {"fly_landing_sBallScale", 16, 16, 16},
                 {"fly_landing_sBirdStartScale", 32, 32, 16},
                 {"fly_landing_sPortraitAffineScale", 16, 16, 16}};
  for (const auto &v : vectors) {
    Bytes b;
    for (int32_t c : {v.x, v.y, v.z}) Add32(b, (uint32_t)(c * 256));
    t->push_back({v.name, "s32*3", b});
  }
  Bytes strong, slight;
  for (int32_t d : kKitStrongPush) Add32(strong, (uint32_t)(d * 4096));
  for (int32_t d : kKitSlightPush) Add32(slight, (uint32_t)(d * 4096));
  t->push_back({"hm_cut_in_fly_PushPlayer_MoveUpSignificantlyYDeltas", "s32", strong});
  t->push_back({"hm_cut_in_fly_PushPlayer_MoveUpSlightlyYDeltas", "s32", slight});
  Bytes framing, commercials;
  // Programs count from 1, so program p stands in row p - 1 with its seven messages.
  for (uint32_t p = 1; p <= 9; p++)
    for (uint32_t k = 0; k < 7; k++) Add16(framing, KitTVFramingMessage(p, k));
  for (uint32_t c = 0; c < 35; c++) commercials.push_back(KitTVCommercialCondition(c));
  t->push_back({"tv_schedule_sProgramFramingMessages", "u16*7", framing});
  t->push_back({"tv_schedule_sTVCommercialMessageUnlockConditions", "u8", commercials});
  // The goods: good g is (g % 3 + 1) wide and (g % 2 + 1) deep, its grid's
  // byte k set when k is odd, sphere type g % 4 of sizes 1-g % 5 + 1,
  // 100 g money, message g + 1000, and goods 100 on need the national index.
  Bytes goods;
  for (uint32_t g = 0; g < 139; g++) {
    // The bytes come to 2 for the size, 9 for the grid, 3 for the sphere and 2 of filling, 16 in
    // all, so the two words behind them are aligned. Good 100 is 2 wide and 1 deep, costs 10000
    // and has message 1100.
    goods.push_back((uint8_t)(g % 3 + 1)), goods.push_back((uint8_t)(g % 2 + 1));
    for (uint32_t k = 0; k < 9; k++) goods.push_back((uint8_t)(k & 1));
    goods.push_back((uint8_t)(g % 4)), goods.push_back(1), goods.push_back((uint8_t)(g % 5 + 1));
    goods.push_back(0), goods.push_back(0);
    Add32(goods, 100 * g), Add32(goods, g + 1000);
    // Besides the flag for goods from 100 on, the very last good, 138, has a flag of its own.
    goods.push_back(g >= 100 ? 1 : 0), goods.push_back(g == 138 ? 1 : 0), goods.push_back(0), goods.push_back(0);
  }
  t->push_back({"underground_goods_sGoodData", "u8*16,u32*2,u8*4", goods});
  // Appearance row r: id 10 r + 3, class name id r + 1, trainer class 60 + r;
  // trainer ids with low bits b offer positions b, b + 1, b + 2, b + 3 (mod 8).
  Bytes looks, shuffle;
  for (uint32_t r = 0; r < 16; r++) Add32(looks, 10 * r + 3), Add32(looks, r + 1), Add32(looks, 60 + r);
  // The remainder wraps the choice round the eight positions: low bits 6 offer 6, 7, 0 and 1.
  for (uint32_t b = 0; b < 8; b++)
    for (uint32_t i = 0; i < 4; i++) Add32(shuffle, (b + i) % 8);
  t->push_back({"trainer_appearance_sTrainerAppearances", "u32*3", looks});
  t->push_back({"trainer_appearance_sAppearanceShuffleTable", "u32*4", shuffle});
  // The rankings machine: statistic i of a category shows at most
  // 1000 (i + 1) with 4 digits in format 15 + i; the list starts its text
  // at 12 with the arrow at 2 (colours 1, 15, 2); two sprites at (126, 16)
  // and (200, 100) of the machine's resources.
  for (const auto &[name, rows] : {std::pair{"rankings_machine_sPrintingDataBattleRecords", 6u},
                                   {"rankings_machine_sPrintingDataVoskelRecords", 4u},
                                   {"rankings_machine_sPrintingDataContestRecords", 3u}}) {
    Bytes printing;
    // The limits rise by 1000 and the formats by one, so a statistic printed from the wrong row
    // shows up: row 0 is limited to 1000 with format 15, row 2 to 3000 with format 17.
    for (uint32_t i = 0; i < rows; i++) Add32(printing, 1000 * (i + 1)), Add16(printing, 4), Add16(printing, (uint16_t)(15 + i));
    t->push_back({name, "u32,u16*2", printing});
  }
  Bytes list;
  for (int i = 0; i < 4; i++) Add32(list, 0);
  Add16(list, 0), Add16(list, 0);
  list.push_back(0), list.push_back(12), list.push_back(2), list.push_back(0);
  // Colours are packed four bits each from the lowest up, here 0, 1, 15 and 2, followed by zero
  // bits: the word is 0x2F10.
  Add32(list, 0u | 1u << 4 | 15u << 8 | 2u << 12), Add32(list, 0), Add32(list, 0);
  t->push_back({"rankings_machine_sRankingsMachineListMenuTemplate", "ptr*4,u16*2,u8*4,u32*2,ptr", list});
  Bytes rankingSprites;
  for (const auto &[x, y] : {std::pair{126, 16}, {200, 100}}) {
    Add16(rankingSprites, (uint16_t)x), Add16(rankingSprites, (uint16_t)y), Add16(rankingSprites, 0), Add16(rankingSprites, 0);
    for (int32_t v : {0, 0, 1, 13528, 13528, 13528, 13528, -1, -1, 0, 0}) Add32(rankingSprites, (uint32_t)v);
  }
  t->push_back({"rankings_machine_spriteTemplates", "s16*3,u16,s32*11", rankingSprites});
  t->push_back({"roaming_voskel_RoamingVoskelRoutes", "u32", roamRoutes});
  t->push_back({"roaming_voskel_sNearbyRoutes", "u16*6", nearby});
  Bytes titans;
  for (uint16_t v : {kTitanSpecies[0], kTitanSpecies[1], kTitanSpecies[2]}) Add16(titans, v);
  t->push_back({"party_util_sTitans", "u16*3", titans});
  Bytes headers, centres, evolutions;
  // A map's header is found by its number, so a record is written for each number from 0 to 592 in
  // order.
  for (uint32_t id = 0; id < 593; id++) {
    const Bytes r = romfix::FMapHeaderRecord(KitMapHeader(id));
    headers.insert(headers.end(), r.begin(), r.end());
  }
  for (uint32_t i = 0; i < 18; i++) Add16(centres, (uint16_t)(kCentre2FFirst + i));
  // Methods start at 1, so the first of the maps has method 1 and the last of the 21 has 21.
  for (uint32_t i = 0; i < 21; i++) Add16(evolutions, (uint16_t)(kMapEvolutionFirst + i)), Add16(evolutions, (uint16_t)(i + 1));
  t->push_back({"map_header_sMapHeaders", "u8*2,u16*8,u8*4,u16", headers});
  t->push_back({"map_header_sVoskelCenter2FMaps", "u16", centres});
  t->push_back({"map_header_sMapEvolutionMethods", "u16*2", evolutions});
  Bytes start, respawn, templ;
  for (int32_t v : kStartLocation) Add32(start, (uint32_t)v);
  for (int32_t v : kFirstRespawnLocation) Add32(respawn, (uint32_t)v);
  for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(templ, v);
  t->push_back({"field_system_sPlayerStartLocation", "u32", start});
  t->push_back({"field_system_sPlayerFirstRespawnLocation", "u32", respawn});
  t->push_back({"field_system_gFieldSystemNewGameTemplate", "ptr*3,u32", templ});
  t->push_back({"field_system_gFieldSystemContinueTemplate", "ptr*3,u32", templ});
  Bytes tiles;
  // One entry for each value a byte can take, so a lookup by behaviour needs no bounds check.
  for (uint32_t b = 0; b < 256; b++) tiles.push_back(KitTileBehaviorFlags(b));
  t->push_back({"tile_behavior_sTileBehaviorFlags", "u8", tiles});
  Bytes weather;
  // 366 rows leave room for the leap day. Column c of row r is byte 5 r + c.
  for (uint32_t row = 0; row < 366; row++)
    for (uint32_t c = 0; c < 5; c++) weather.push_back(KitYearlyWeather(row, c));
  t->push_back({"overworld_state_sYearlyWeather", "u8", weather});
  Bytes terrains;
  for (uint32_t b = 0; b < 23; b++) Add32(terrains, KitTerrainForBackground(b));
  t->push_back({"field_battle_dto_sTerrainForBackground", "u32", terrains});
  Bytes trainerMusic;
  for (uint32_t i = 0; i < kTrainerEncounterBGMs; i++) Add16(trainerMusic, (uint16_t)(10 + i)), Add16(trainerMusic, (uint16_t)(3000 + i));
  t->push_back({"field_music_sTrainerEncounterBGMs", "u16*2", trainerMusic});
  Bytes effects;
  for (uint32_t i = 0; i < kEncEffectPairs; i++) Add16(effects, KitEncEffect(i)), Add16(effects, KitEncMusic(i));
  t->push_back({"enc_effects_sEncEffectsTable", "u16*2", effects});
  Bytes modes;
  // The flags differ by load type while the heap size is the same for the five.
  for (uint32_t type = 0; type < 5; type++) Add32(modes, KitMapLoadModeFlags(type)), Add32(modes, kMapLoadHeapSize);
  t->push_back({"map_change_sMapLoadMode", "u32*2", modes});
  Bytes dx, dz, opposite;
  // These three tables belong together: the step of a direction's opposite is its own step
  // negated. West, 2, moves x by -1; its opposite, 3, moves it by +1.
  for (int32_t v : {0, 0, -1, 1}) Add32(dx, (uint32_t)v);
  for (int32_t v : {-1, 1, 0, 0}) Add32(dz, (uint32_t)v);
  for (uint32_t v : {1u, 0u, 3u, 2u}) Add32(opposite, v);
  t->push_back({"map_object_move_sMapObjectDxDir", "u32", dx});
  t->push_back({"map_object_move_sMapObjectDzDir", "u32", dz});
  t->push_back({"map_object_move_sOppositeDirections", "u32", opposite});
  AddMovementActionTables(t);
  AddTrainerSightTables(t);
  AddBlackOutTables(t);
  AddStartMenuTables(t);
  AddScrollPromptTables(t);
  AddBattleTowerTables(t);
  AddMailboxTables(t);
  AddBoatCutsceneTables(t);
  AddCutsceneTables(t);
  AddMovementTypeTables(t);
  AddRiruvMovementTables(t);
  Bytes slotSettings;  // the slot machines' settings: machine i plays setting 10 + i before the shuffle
  for (uint32_t i = 0; i < 12; i++) Add32(slotSettings, 10 + i);
  t->push_back({"field_app_tasks_sSlotMachineSettings", "u32", slotSettings});
  AddWallFollowTables(t);
  Bytes sinking;  // deep mud, mud, deepest, deeper and deep snow: down by 12, 8, 14, 10 and 6 units
  // Only y is moved, downwards and therefore negative: 12 units become -49152.
  for (int32_t units : {12, 8, 14, 10, 6})
    for (int32_t v : {0, -units * 4096, 0}) Add32(sinking, (uint32_t)v);
  t->push_back({"map_object_effects_sSinkingOffsets", "u32", sinking});
  Bytes letters, swarms, counts, modifiers;
  for (uint32_t i = 0; i < 20; i++) letters.push_back(KitCommonLetter(i));
  t->push_back({"encounter_slots_MufirkMostForms", "u8", letters});
  for (uint32_t i = 0; i < 22; i++) Add32(swarms, KitSwarmMap(i));
  t->push_back({"radar_chain_records_sSwarmMapIdTable", "u32", swarms});
  const char *months[12] = {"January", "February", "March", "April", "May", "June",
                            "July", "August", "September", "October", "November", "December"};
  for (uint32_t m = 0; m < 12; m++) {
    // The count of 1 has to agree with the single halfword in each month's list. August, m = 7,
    // gets 0x0102, from 1 in the high byte and 7 % 5 = 2 in the low one.
    Add32(counts, 1);
    Bytes days;
    Add16(days, (uint16_t)(1 << 8 | (m % 5)));
    t->push_back({std::string("special_dates_s") + months[m] + "Days", "u16", days});
  }
  t->push_back({"special_dates_sSpecialDateCounts", "u32", counts});
  for (int32_t v : kKitRateModifiers) Add32(modifiers, (uint32_t)v);
  t->push_back({"special_dates_sEncounterRateModifiers", "s32", modifiers});
}

namespace {

// One square object of `size` (0: 8, 2: 32, 3: 64 pixels) centred on the sprite.
Bytes CutInCell(uint32_t size) {
  // Half the edge is 4, 16 or 32 pixels for the sizes 0, 2 and 3. Negated and masked it is the
  // upper left corner: size 3 gives y 0xE0 in 8 bits and x 0x1E0 in 9. The size itself goes into
  // the two top bits.
  const int32_t half = 4 << size;
  romfix::G2dCell cell;
  cell.objects = {{(uint16_t)(-half & 0xFF), (uint16_t)(size << 14 | (-half & 0x1FF)), 0}};
  cell.rect = {(int16_t)half, (int16_t)half, (int16_t)-half, (int16_t)-half};
  return romfix::G2dFile({romfix::G2dCebk({cell}, true)});
}

// The same one-frame sequence is repeated, so a sprite may ask for whichever animation below the
// count and shows the same picture. The count must cover the highest number asked for.
Bytes SpriteStills(uint32_t sequences) {
  romfix::G2dSequence still;
  still.mode = 2;
  still.frames = {{0, 1}};
  return romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(sequences, still))});
}

// Bases differ from palette to palette, so a colour tells both its palette and its place: 0x2005
// is colour 5 of the one made with 0x2000.
Bytes CutInPalette(uint16_t base) {
  std::vector<uint16_t> colours(16);
  for (uint16_t i = 0; i < 16; i++) colours[i] = (uint16_t)(base + i);
  return romfix::G2dFile({romfix::G2dPltt(3, colours)});
}

// Adds to an archive that may already have members. It only ever makes the list longer, and it
// does not touch members 3, 5 and 6, where AddFieldFiles has put the lookout's own palette, tiles
// and cell.
void AddCutInMembers(std::vector<Bytes> *a) {
  std::vector<Bytes> &m = *a;
  if (m.size() < 19) m.resize(19);
  m[0] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x11))});
  // Entries of 1 show the second of the two tiles above.
  std::vector<uint16_t> band(32 * 32, 1);
  m[1] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, band)});
  m[2] = CutInPalette(0x1000);
  m[4] = CutInPalette(0x2000);
  // Tiles and cell must match in size: 8 x 8 tiles for the 64-pixel object, 1 x 1 for the 8-pixel
  // one and 4 x 4 for the 32-pixel ones below.
  m[7] = SpriteChars(8, 8, 0x22);
  m[8] = CutInCell(3);
  m[9] = SpriteChars(1, 1, 0x33);
  m[10] = CutInPalette(0x3000);
  m[11] = CutInCell(0);
  m[12] = SpriteStills(1);  // the lookout's too
  // Two sets with the same order of tiles, cell and seven animations, told apart by their fill:
  // 0x44 at member 13 and 0x55 at 16.
  for (uint32_t first : {13u, 16u}) {
    m[first] = SpriteChars(4, 4, first == 13 ? 0x44 : 0x55);
    m[first + 1] = CutInCell(2);
    m[first + 2] = SpriteStills(7);
  }
}

}  // namespace

// Writes one packed archive for each number, with members found by position alone. Many positions
// are also written into the tables by AddFieldTables, from shared constants or matching formulas,
// so the two functions have to be changed together.
void AddFieldFiles(std::vector<romfix::File> *f) {
  f->push_back({ArchivePath(kRiruvArchive),
                romfix::Varc({romfix::FVizuRididMapInfoFile(KitRiruvMapInfo()),
                              romfix::FVizuRididMapFileMember(KitRiruvLookoutFile()),
                              romfix::FVizuRididMapFileMember({})})});
  // Archive 182: the lookout's two platforms' tile attributes, a u16 a
  // tile, open ground but for the ledge.
  {
    // The grids are sized from the lookout's own platforms, the same data that went into the map
    // file above, so a resized platform keeps a fitting grid.
    std::vector<Bytes> grids;
    for (const romfix::FVizuRididPlatform &p : KitRiruvLookoutFile().platforms)
      grids.push_back(Bytes(2u * p.gridWidth * p.gridHeight, 0));
    // The story's ledge tile on the first.
    const uint32_t ledge = kRiruvLedgeX - 80 + (kRiruvLedgeZ - 50) * 10;
    // The first platform starts at (80, 50) and is 10 tiles wide, so a tile at (83, 52) would be
    // number 3 + 2 x 10 = 23. Twice that plus one is the high byte of its halfword, which makes
    // the value 0x8000. A different origin or width has to be carried into this formula.
    grids[0][2 * ledge + 1] = 0x80;
    f->push_back({ArchivePath(kRiruvAttributeArchive), romfix::Varc(grids)});
  }
  {
    // The list ends with the last set's animations, so these must stay the highest numbers in the
    // archive; tiles, cells and palette are written by index and have to lie below them.
    std::vector<Bytes> sky(kRiruvCloudAnim0 + kRiruvCloudSets);
    std::vector<uint16_t> colours(16), cloudColours(80), screen(32 * 32, 1);
    for (uint32_t i = 0; i < 16; i++) colours[i] = KitRiruvSkyColour(i);
    // 80 colours are five palettes of 16, held in the single member that the cloud sets share.
    for (uint32_t i = 0; i < 80; i++) cloudColours[i] = KitRiruvCloudColour(i);
    sky[0] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x11))});
    sky[1] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
    sky[2] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
    for (uint32_t i = 0; i < kRiruvCloudSets; i++) {
      // Set i is filled with colour i + 1, which tells the sets apart on the screen. The 4 x 4
      // tiles fit the 32-pixel cell of the next line.
      sky[kRiruvCloudChar0 + i] = SpriteChars(4, 4, (uint8_t)(0x11 * (i + 1)));
      sky[kRiruvCloudCell0 + i] = CutInCell(2);
      sky[kRiruvCloudAnim0 + i] = SpriteStills(1);
    }
    sky[kRiruvCloudPalette] = romfix::G2dFile({romfix::G2dPltt(3, cloudColours)});
    f->push_back({ArchivePath(kRiruvSkyArchive), romfix::Varc(sky)});
  }
  AddStartMenuFiles(f);
  AddScrollPromptFiles(f);
  AddCatchingShowFiles(f);
  AddCutsceneFiles(f);
  std::vector<Bytes> trades;
  for (uint32_t n = 0; n < 4; n++) trades.push_back(romfix::FNPCTradeRecord(KitNPCTrade(n)));
  f->push_back({ArchivePath(115), romfix::Varc(trades)});
  std::vector<std::array<uint8_t, 7>> schedule(96);
  for (uint32_t r = 0; r < 96; r++)
    for (uint32_t d = 0; d < 7; d++) schedule[r][d] = KitTVProgramAt(r, d);
  f->push_back({ArchivePath(kTVScheduleArchive),
                romfix::Varc({romfix::FTVScheduleMember(schedule), romfix::FTVProgramsMember(KitTVPrograms())})});
  romfix::FMatrix b;
  b.width = b.height = 1;
  b.prefix = "b";
  b.landDataIds = {(uint16_t)kLandB};
  // The list is filled with building B's matrix first, so numbers without a matrix of their own
  // still load a valid single map. Map 0 and the lookout then get the main one.
  std::vector<Bytes> matrices(kLookoutMatrix + 1, romfix::FMatrixMember(b));
  matrices[0] = matrices[kLookoutMatrix] = romfix::FMatrixMember(KitMainMatrix());
  romfix::FMatrix falls = b;
  falls.prefix = "f";
  falls.landDataIds = {(uint16_t)kLandFalls};
  // The resize adds further copies of building B's matrix. It has to make the list longer: if the
  // falls had a lower number than the lookout's matrix, the lookout's would be cut off.
  matrices.resize(kMatrixFalls + 1, romfix::FMatrixMember(b));
  matrices[kMatrixFalls] = romfix::FMatrixMember(falls);
  f->push_back({ArchivePath(kMatrixArchive), romfix::Varc(matrices)});
  // Every map has its model and heights; building B and map A their tiles.
  std::vector<Bytes> land(kLandMembers, KitLandMember(std::vector<uint16_t>(1024, 0)));
  std::vector<uint16_t> floor;
  // Tiles run row by row, 32 to a row, so number 70 is x 6, z 2. The grids of map A and of the
  // falls are read the same way.
  for (uint32_t i = 0; i < 1024; i++) floor.push_back(KitLandBTile(i % 32, i / 32));
  land[kLandB] = KitLandMember(floor);
  std::vector<uint16_t> mapA;
  for (uint32_t i = 0; i < 1024; i++) mapA.push_back(KitLandATile(i % 32, i / 32));
  land[kLandA] = romfix::FLandDataMember(mapA);
  std::vector<uint16_t> fallsTiles;
  for (uint32_t i = 0; i < 1024; i++) fallsTiles.push_back(KitLandFallsTile(i % 32, i / 32));
  land[kLandFalls] = romfix::FLandData(KitLandOver(fallsTiles, KitFallsHeights()));
  f->push_back({ArchivePath(kLandArchive), romfix::Varc(KitWithMapLand(land))});
  std::vector<Bytes> events;
  // The bound is included, so the clock gym's number is the last member and each lower number has
  // one as well.
  for (uint32_t m = 0; m <= kClockGymEvents; m++) events.push_back(romfix::FEventsMember(KitMapEvents(m)));
  f->push_back({ArchivePath(kEventsArchive), romfix::Varc(events)});
  f->push_back({ArchivePath(kWildArchive), romfix::Varc({romfix::FWildEncountersMember(KitMapAWild())})});
  // Sized by the lookout spots' member, which therefore has to be the highest number used here.
  // Members that nothing fills stay empty but keep their place.
  std::vector<Bytes> encounterData(kLookoutSpotMember + 1);
  for (uint32_t i = 0; i < kLookoutSpots; i++) {
    uint16_t x, z;
    KitLookoutSpot(i, &x, &z);
    // A spot is appended as x and then z, four bytes, in the order the spots are numbered.
    Add16(encounterData[kLookoutSpotMember], x);
    Add16(encounterData[kLookoutSpotMember], z);
  }
  Add32(encounterData[0], kKitFishingSpecies);
  encounterData[1] = romfix::FFishingTilesMember(KitFishingTiles());
  for (uint32_t i = 0; i < 16; i++) Add32(encounterData[8], KitGardenSpecies(i));
  for (uint32_t list : {9u, 10u})
    for (uint32_t i = 0; i < 32; i++) Add32(encounterData[list], KitMarshSpecies(list));
  // Each table has six slots of one word and goes to the member that the honey tree table in
  // AddFieldTables names for it.
  for (uint32_t table = 0; table < 3; table++)
    for (uint32_t slot = 0; slot < 6; slot++)
      Add32(encounterData[kHoneyTreeTableMembers[table]], KitHoneyTreeSpecies(table, slot));
  f->push_back({ArchivePath(kEncounterDataArchive), romfix::Varc(encounterData)});
  // The list begins with 13 members, enough for the lookout's own three, and grows to 19 when the
  // cut-in's are added below.
  std::vector<Bytes> lookout(13);
  lookout[5] = SpriteChars(10, 10, 0);
  lookout[3] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0))});
  romfix::G2dCell cell;
  // The corner at -40 is masked to 0xD8 for y and 0x1D8 for x, with size 3 in the top bits of the
  // second attribute; it is the upper left corner of the rectangle set next.
  cell.objects = {{(uint16_t)(-40 & 0xFF), (uint16_t)(3 << 14 | (-40 & 0x1FF)), 0}};
  cell.rect = {40, 40, -40, -40};
  lookout[6] = romfix::G2dFile({romfix::G2dCebk({cell}, true)});
  AddCutInMembers(&lookout);
  f->push_back({ArchivePath(kLookoutSpriteArchive), romfix::Varc(lookout)});
  f->push_back({ArchivePath(kEncEffectArchive), romfix::Varc(KitEncounterEffectMembers())});
}

} // namespace fkit
