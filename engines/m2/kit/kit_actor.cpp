// Engine M2's kit: the field actors' tables.
#include <cstdio>
#include <tuple>
#include <utility>

#include "m2_kit.h"

namespace m2kit {

// The field actors' tables: grid directions, movement codes, walking and
// jumping commands, rails and rail actors, terrain animations, billboard
// actors, then the field menu, the game's end and the field's applications.
void ActorTables(std::vector<Table> &t) {
  // Directions up, down, left, right: their grid steps, inverses and angles;
  // the sixteenths of the circle by quarter, each quarter centred on its
  // direction's angle (0xE000-0x1FFF up), and each quarter's direction.
  t.push_back({"field_actor_grid_DIRECTION_VEC_X", "s32", Words({0, 0, (uint32_t)-1, 1})});
  t.push_back({"field_actor_grid_DIRECTION_VEC_Z", "s32", Words({(uint32_t)-1, 1, 0, 0})});
  t.push_back({"field_actor_grid_INV_DIR_TABLE", "u32", Words({1, 0, 3, 2})});
  t.push_back({"field_actor_grid_DIRECTION_ANGLES", "u16", U16s({0, 0x8000, 0x4000, 0xC000})});
  t.push_back({"field_actor_grid_ANGLE_SECTOR_QUARTERS", "u8",
               Bytes{0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 3, 3, 3, 3, 0, 0}});
  t.push_back({"field_actor_grid_ROTATED_DIR_TABLE", "u8*4", Bytes{0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0}});
  // Boulders that come back in their holes: the four of zone 485 (slots 0-3)
  // and person 5 of zone 10 (slot 4), then the end row.
  t.push_back({"field_actor_RELOADABLE_STRENGTH_ROCKS", "u16*2,u32",
               [] {
                 Bytes b;
                 for (auto [zone, id, slot] : {std::tuple{485u, 0u, 0u}, {485u, 1u, 1u}, {485u, 2u, 2u},
                                               {485u, 3u, 3u}, {10u, 5u, 4u}, {0xFFFFu, 0xFFFFu, 80u}}) {
                   Add16(b, (uint16_t)zone);
                   Add16(b, (uint16_t)id);
                   for (int k = 0; k < 4; k++) b.push_back((uint8_t)(slot >> (8 * k)));
                 }
                 return b;
               }()});
  // The command families by direction: each row's four codes from its first,
  // up, down, left, right; the two left-and-right jump pairs twice over.
  for (uint32_t first : {0x00u, 0x0Cu, 0x58u, 0x14u, 0x10u, 0xA7u, 0xA3u, 0x04u, 0x08u, 0x18u, 0x1Cu, 0x20u, 0x24u,
                         0x28u, 0x2Cu, 0x30u, 0x34u, 0x38u, 0x4Cu, 0x50u, 0x54u, 0x5Cu, 0x5Eu, 0x60u, 0x69u, 0x6Du,
                         0x75u, 0x71u, 0x79u, 0x7Du, 0x81u, 0x85u, 0x89u, 0x8Du, 0x91u, 0x95u, 0x9Bu}) {
    char name[48];
    std::snprintf(name, sizeof name, "field_acmd_tcb_sAcmdDirRow%02X", first);
    const bool pair = first == 0x5C || first == 0x5E;
    t.push_back({name, "u32",
                 pair ? Words({first, first + 1, first, first + 1}) : Words({first, first + 1, first + 2, first + 3})});
  }
  // The movement codes' direction sets as their record names spell them
  // (up 0, down 1, left 2, right 3), each ended by 9; 38 is the spinners'.
  {
    const std::vector<std::vector<uint32_t>> sets = {
        {0, 1, 2, 3}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}, {0, 1}, {2, 3},
        {0, 1, 2, 3}, {0, 1}, {2, 3},
        {0, 3, 2, 1}, {3, 2, 1, 0}, {1, 0, 3, 2}, {2, 1, 0, 3}, {2, 3, 1, 0}, {2, 3, 1, 0}, {1, 0, 2, 3},
        {3, 1, 0, 2}, {2, 0, 1, 3}, {0, 1, 3, 2}, {3, 2, 0, 1}, {1, 3, 2, 0}, {3, 0, 1, 2}, {0, 1, 2, 3},
        {2, 3, 0, 1}, {1, 2, 3, 0},
        {0, 2, 1, 3}, {1, 3, 0, 2}, {2, 1, 3, 0}, {3, 0, 2, 1}, {0, 3, 1, 2}, {1, 2, 0, 3}, {2, 0, 3, 1},
        {3, 1, 2, 0},
        {0, 1, 2, 3}};
    for (size_t n = 0; n < sets.size(); n++) {
      char name[64];  // room for any count the format may print
      std::snprintf(name, sizeof name, "field_actor_movecode_sDirSet%02zu", n);
      Bytes w;
      for (uint32_t d : sets[n])
        for (int k = 0; k < 4; k++) w.push_back((uint8_t)(d >> (8 * k)));
      for (int k = 0; k < 4; k++) w.push_back(k ? 0 : 9);
      t.push_back({name, "u32", w});
    }
  }
  t.push_back({"field_actor_movecode_sTurnWaitTimes", "u32", Words({32, 48, 64, 96, 128, 0xFFFFFFFF, 0, 0})});
  // The turn by B of each turning code: its set clockwise (up, right, down,
  // left), then the end row.
  t.push_back({"field_actor_movecode_sMoveCodeTurnDirs", "u16*6",
               U16s({2, 0, 3, 1, 2, 9,   6, 0, 2, 9, 9, 9,   7, 0, 3, 9, 9, 9,   8, 1, 2, 9, 9, 9,
                     9, 3, 1, 9, 9, 9,   10, 0, 1, 2, 9, 9,  11, 0, 3, 1, 9, 9,  12, 0, 3, 2, 9, 9,
                     13, 3, 1, 2, 9, 9,  45, 0, 1, 9, 9, 9,  46, 2, 3, 9, 9, 9,  255, 9, 9, 9, 9, 9})});
  t.push_back({"field_actor_movecode_sSpinOrderLeft", "u32", Words({0, 2, 1, 3, 9})});
  t.push_back({"field_actor_movecode_sSpinOrderRight", "u32", Words({0, 3, 1, 2, 9})});
  t.push_back({"field_actor_movecode_sMirrorTurnOrders", "u32*4", Words({0, 3, 1, 2, 0, 2, 1, 3})});
  t.push_back({"field_actor_movecode_sPlayerSightMoveCodes", "u32",
               Words({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19, 45, 255})});
  t.push_back({"field_actor_movecode_sLookAroundRows", "u32", Words({0, 0, 1, 1})});
  t.push_back({"field_actor_movecode_sLookAroundDirs", "u32*2", Words({2, 3, 0, 1})});
  t.push_back({"field_actor_movecode_sSpinTurnOrders", "u32*4", Words({0, 3, 1, 2, 0, 2, 1, 3})});
  // The reversing routes in pairs, then the end pair.
  t.push_back({"field_actor_movecode_route_sPatrolSwapMoveCodes", "u16*2",
               U16s({37, 38, 39, 40, 41, 42, 43, 44, 255, 255})});
  // The wall walkers by [facing x 2 + hand] (hand 0 left, 1 right): the tile
  // beside on the hand's side, the one behind it at an outer corner, the way
  // round that corner and the way away from a wall ahead.
  auto s32s = [](std::initializer_list<int32_t> v) {
    Bytes b;
    for (int32_t x : v)
      for (int k = 0; k < 4; k++) b.push_back((uint8_t)((uint32_t)x >> (8 * k)));
    return b;
  };
  t.push_back({"field_actor_movecode_route_sWallBesideOffsetsX", "u32", s32s({-1, 1, 1, -1, 0, 0, 0, 0})});
  t.push_back({"field_actor_movecode_route_sWallBesideOffsetsZ", "u32", s32s({0, 0, 0, 0, 1, -1, -1, 1})});
  t.push_back({"field_actor_movecode_route_sWallBehindOffsetsX", "u32", s32s({-1, 1, 1, -1, 1, 1, -1, -1})});
  t.push_back({"field_actor_movecode_route_sWallBehindOffsetsZ", "u32", s32s({1, 1, -1, -1, 1, -1, -1, 1})});
  t.push_back({"field_actor_movecode_route_sWallTurnToDirs", "u32", Words({2, 3, 3, 2, 1, 0, 0, 1})});
  t.push_back({"field_actor_movecode_route_sWallTurnFromDirs", "u32", Words({3, 2, 2, 3, 0, 1, 1, 0})});
  t.push_back({"field_actor_movecode_route_sOtherHands", "u32", Words({1, 0})});
  // A hidden actor's model two tiles below the ground.
  t.push_back({"field_actor_movecode_route_sHideWPosOffset", "fx32*3", s32s({0, -0x20000, 0})});
  // The walks by table (each adds up to a tile), the jump arcs, and the step
  // vectors: a tile over the step's frames in its motion direction.
  t.push_back({"field_actor_acmd_sWalk6FSteps", "fx32", Words({0x2000, 0x2800, 0x3000, 0x3000, 0x2800, 0x2000})});
  t.push_back({"field_actor_acmd_sWalk7FSteps", "fx32",
               Words({0x2000, 0x2400, 0x2800, 0x2800, 0x2400, 0x2000, 0x1C00})});
  t.push_back({"field_actor_acmd_sWalk12FSteps", "fx32",
               Words({0x1000, 0x1400, 0x1400, 0x1800, 0x1800, 0x1800, 0x1800, 0x1800, 0x1400, 0x1400, 0x1000,
                      0x0800})});
  t.push_back({"field_actor_acmd_sWalk3FSteps", "fx32", Words({0x5000, 0x6000, 0x5000})});
  t.push_back({"field_actor_acmd_sPortUphill3F", "fx32", Words({0x5000, 0x6000, 0x5000})});
  t.push_back({"field_actor_acmd_sPortUphill2F", "fx32", Words({0x8000, 0x8000})});
  for (int k = 0; k < 3; k++) {
    Bytes arc;
    for (int i = 0; i < 16; i++) {
      const int top = (k + 1) * 0x6000;
      const int v = top - top * (2 * i - 15) * (2 * i - 15) / 225;
      for (int b = 0; b < 4; b++) arc.push_back((uint8_t)((uint32_t)v >> (8 * b)));
    }
    t.push_back({std::string("field_actor_acmd_sJumpHeights") + char('0' + k), "fx32", arc});
  }
  t.push_back({"field_actor_acmd_sStepVecs", "fx32*3", [] {
                 const int motions[12] = {0, 1, 2, 3, 0, 1, 2, 2, 0, 1, 2, 3};
                 Bytes b;
                 auto put = [&](int motion, int frames) {
                   const int32_t step = 0x10000 / frames;
                   const int32_t v[3] = {motion == 2 ? -step : motion == 3 ? step : 0, 0,
                                         motion == 0 ? -step : motion == 1 ? step : 0};
                   for (int32_t c : v)
                     for (int k = 0; k < 4; k++) b.push_back((uint8_t)((uint32_t)c >> (8 * k)));
                 };
                 for (int m : motions) put(m, 8);
                 for (int m : motions) put(m, 4);
                 for (int m : {0, 1, 2, 3}) put(m, 4);
                 for (int m : {0, 1, 2, 3}) put(m, 2);
                 return b;
               }()});
  // The train's special dates: 1 January, 14 February, 5 May, 7 July, 24 December.
  t.push_back({"field_rail_tilemap_BRAROPA_SPECIAL_TRAIN_DATES", "s16",
               U16s({0x0101, 0x020E, 0x0505, 0x0707, 0x0C18})});
  // The daily train: models 700-710, the train of a day's last digit d
  // 3d % 10; the fishing challenge's zones 500-505 (their encounter records
  // are the archive's).
  t.push_back({"scrcmd_other_BRAROPA_TRAIN_MODEL_IDS", "u16", U16Run(11, 700)});
  t.push_back({"scrcmd_other_BRAROPA_TRAIN_INDICES_BY_DAY_DIGIT", "u8", Bytes{0, 3, 6, 9, 2, 5, 8, 1, 4, 7}});
  t.push_back({"scrcmd_other_CHALLENGE_FISHING_ZONES", "u16", U16Run(6, 500)});
  // Rail steps: speeds 0-3 take 16, 8, 4 and 2 frames a grid step, 4 one frame.
  t.push_back({"field_rail_sPendingSteps", "u8", Bytes{1, 2, 4, 8, 16, 16, 16, 16, 16, 16, 16, 16}});
  // A rail actor's direction by the sixteenth of the circle from its facing:
  // ahead up, then left, behind down, right.
  t.push_back({"field_rail_actor_move_FACE_DIRS_BY_ANGLE", "u8", Bytes{0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 3, 3, 3, 3, 0, 0}});
  // The terrain animations' files: transform animations in archive 305,
  // pattern packs in 306; the texture edge by size code and the pixels a
  // byte holds by texture format.
  t.push_back({"field_terrain_anim_GND_ANIME_WK", "u16", U16s({0, 0, 305, 0, 306, 0})});
  t.push_back({"field_terrain_anim_TEXIMAGE_DIM_TO_PIXELS", "u16", U16s({8, 16, 32, 64, 128, 256, 512, 1024})});
  t.push_back({"field_terrain_anim_TEX_FMT_PIXELS_PER_BYTE", "u8", Bytes{0, 1, 4, 2, 1, 0, 1, 1}});
  // Deep sand sinks an actor four units.
  t.push_back({"actor_terrain_effect_DEEP_SAND_OFFSET", "fx32", Words({0, (uint32_t)-0x4000, 0})});
  // Rail people: their pauses, the direction lists (up 0, down 1, left 2,
  // right 3, each ending with 9), the facing turn from a line's key (rail up,
  // right, down, left) to a grid direction, its angles, and the codes of the
  // movement-code rows 69-84 (each row's own number).
  t.push_back({"field_rail_actor_WAIT_TIMES", "s32", Words({16, 24, 32, 48, 64, 80, 96, 0xFFFFFFFFu})});
  {
    const struct {
      const char *name;
      std::vector<uint32_t> dirs;
    } lists[] = {{"DIRS_ALL", {0, 1, 2, 3}},          {"DIRS_UP_LEFT", {0, 2}},        {"DIRS_UP_RIGHT", {0, 3}},
                 {"DIRS_DOWN_LEFT", {1, 2}},          {"DIRS_DOWN_RIGHT", {1, 3}},     {"DIRS_UP_DOWN_LEFT", {0, 1, 2}},
                 {"DIRS_UP_DOWN_RIGHT", {0, 1, 3}},   {"DIRS_UP_LEFT_RIGHT", {0, 2, 3}},
                 {"DIRS_DOWN_LEFT_RIGHT", {1, 2, 3}}, {"DIRS_UP_DOWN", {0, 1}},        {"DIRS_LEFT_RIGHT", {2, 3}}};
    for (const auto &l : lists) {
      Bytes d;
      for (uint32_t v : l.dirs) Add32(d, v);
      Add32(d, 9);
      t.push_back({std::string("field_rail_actor_") + l.name, "u32", d});
    }
    Bytes turns(32, 0);
    const uint32_t railOf[4] = {1, 3, 4, 2};
    for (uint32_t k = 1; k <= 4; k++)
      for (uint32_t d = 0; d < 4; d++) turns[k * 4 + d] = (uint8_t)((railOf[d] + 4 - k) % 4);
    t.push_back({"field_rail_actor_TURN_DIRS", "u8", turns});
    t.push_back({"field_rail_actor_DIR_ANGLES", "u16",
                 U16s({0, 0xC000, 0x8000, 0x4000, 0x2000, 0x6000, 0xA000, 0xE000})});
    const char *rows[] = {"Stay", "TurnRandom", "TurnRandomUpLeft", "TurnRandomUpRight", "TurnRandomDownLeft",
                          "TurnRandomDownRight", "TurnRandomUpDownLeft", "TurnRandomUpDownRight",
                          "TurnRandomUpLeftRight", "TurnRandomDownLeftRight", "TurnRandomUpDown",
                          "TurnRandomLeftRight", "WalkRandom", "WalkRandomUpDown", "WalkRandomUpDown2", "Patrol"};
    for (uint32_t r = 0; r < 16; r++)
      t.push_back({std::string("field_rail_actor_sMoveCodeRail") + rows[r], "u32,ptr*4", Words({69 + r, 0, 0, 0, 0})});
  }
  // The default rail camera: pitch, yaw and distance of the plain follow.
  t.push_back({"field_rail_DEFAULT_RAIL_CAMERA", "u32*9", Words({1, 0x1000, 0, 0x90000, 0, 0, 0, 0, 0})});
  // The default line shape: straight.
  {
    Bytes curve = Words({0, 0, 0, 0});
    curve.resize(36, 0);
    t.push_back({"field_rail_DEFAULT_RAIL_CURVE", "u32,fx32*3,u8*20", curve});
  }
  // The rail geometry's reference axes: the world's vertical.
  t.push_back({"field_rail_math_sRailStraightAxis", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"field_rail_math_sRailSpaceArcAxis", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"field_rail_math_sRailSegmentAxis", "fx32*3", Vec(0, 4096, 0)});
  // The field's billboards: three size classes (normal, large, small) with
  // their scales and frame sizes, one texture size code for every format
  // (64 x 64, four frames of the normal class), a scene scale of 8 (a
  // normal actor one tile wide). Set 1, the player's, has 48 animations,
  // sets 2 to 33 eight; a written animation a shows frames 2a and 2a + 1
  // for 8 frames each and loops, but the player's standing ones (0-3, one
  // a view direction) show frame 2a and end, as a standing figure does.
  // The player's texture holds four frames: his frame numbers wrap at 4.
  t.push_back({"field_billboard_actor_BILLBOARD_SCALES", "fx16*2", U16s({4096, 4096, 8192, 8192, 2048, 2048})});
  t.push_back({"field_billboard_actor_ACTOR_BILLBOARD_SIZES_INT", "s16*2", U16s({32, 32, 64, 64, 16, 16})});
  t.push_back({"field_billboard_actor_ACTOR_TEXTURE_ATLAS_SIZE_BITS", "u8", Bytes(128, 0x33)});
  t.push_back({"field_billboard_actor_BILLBOARD_ACTOR_SCENE_SCALE", "fx32*3", Vec(8 << 12, 8 << 12, 8 << 12)});
  {
    Bytes sets;
    for (uint32_t n = 0; n < 34; n++) {
      Add32(sets, 0);  // the program's pointer
      Add32(sets, n == 0 ? 0 : n == 1 ? 48 : 8);
    }
    t.push_back({"field_billboard_actor_FIELD_BILLBOARD_ANIM_SETS", "ptr,u32", sets});
    // Only the first lists are written: set 1 sixteen (standing and the
    // walks of 32, 16 and 8 frames a tile), the others two; the program's
    // room past them stays empty. A walk cycle never ends, so a hop (drawn
    // as the 8-frame walk) ends only when its command does.
    auto steps = [](uint32_t lists, bool player) {
      Bytes b;
      for (uint32_t a = 0; a < lists; a++) {
        const bool still = player && a < 4;
        for (uint32_t k = 0; k < 8; k++) {
          const uint32_t frame = player ? 2 * a % 4 : 2 * a;
          const uint32_t code = k == 0 ? frame : k == 1 && !still ? frame + 1 : k == 2 && !still ? 0x3FFC : 0x3FFF;
          for (uint32_t v : {code, k == 0 || (k == 1 && !still) ? 8u : 0u}) Add16(b, (uint16_t)v);
        }
      }
      return b;
    };
    for (uint32_t n = 1; n <= 33; n++)
      t.push_back({"field_billboard_actor_sBillboardSet" + std::to_string(n) + "Animations", "u16*2",
                   steps(n == 1 ? 16 : 2, n == 1)});
  }
  // The draws' tables: twelve multi-pattern codes 600 + i of kind i mod 5
  // (code 604 of kind 16 + 4) on base 10 i; a walk stopped at step s
  // resumes at step 3 - s.
  {
    Bytes rows;
    for (uint32_t i = 0; i < 12; i++) {
      Add16(rows, (uint16_t)(600 + i));
      rows.push_back((uint8_t)(i == 4 ? 20 : i % 5));
      rows.push_back((uint8_t)(10 * i));
    }
    t.push_back({"rail_actor_anim_RAIL_OBJ_ANIMS", "s16,u8*2", rows});
    t.push_back({"rail_actor_anim_sWalkResumeSteps", "u8", Bytes{3, 2, 1, 0}});
  }
  // The rail jumps' arcs: high, low and middle, rising to 16, 8 and 12
  // units at the middle of the sixteen and back to the ground.
  for (auto [name, top] : {std::pair{"HIGH", 16}, {"LOW", 8}, {"MID", 12}}) {
    Bytes arc;
    for (int i = 0; i < 16; i++) Add32(arc, (uint32_t)(top * 0x1000 * (i < 8 ? i : 15 - i) / 7));
    t.push_back({std::string("fld_act_rail_RAIL_JUMP_HEIGHTS_") + name, "fx32", arc});
  }
  // The bay's dive squares: zone 240 at (10, 20), (30, 20), (10, 40) and (30, 40) to the ruins 230-233.
  t.push_back({"fld_act_mat_color_GOUDAE_BAY_DIVE_WARPS", "u16*4",
               U16s({240, 10, 20, 230, 240, 30, 20, 231, 240, 10, 40, 232, 240, 30, 40, 233})});
  // The application of each field menu item, by the item's id (from 1):
  // party list, index, bag, trainer card, save, options; id 0 and the empty
  // slot (7) open nothing, and 8 the medal box.
  t.push_back({"field_menu_sFieldMenuAppIds", "s32", Words({15, 0, 1, 2, 3, 4, 5, 15, 14})});
  // The two ending positions (x, y, z) and the medal each of the 17 types earns.
  t.push_back({"event_game_clear_sEndingPositions", "fx32*3",
               Words({0x100000, 0, 0x200000, 0x180000, 0x8000, 0x80000})});
  {
    Bytes medals;
    for (uint16_t ty = 0; ty < 17; ty++) Add16(medals, uint16_t(120 + ty));
    t.push_back({"event_game_clear_sTypeMedals", "u16", medals});
  }
  // The overlays of the applications the field calls, by table entry; the
  // save and the dungeon retire run no application.
  t.push_back({"field_proc_link_sOverlayIds", "s32",
               Words({165, 170, 171, 172, 0xFFFFFFFFu, 173, 0xFFFFFFFFu, 207, 174, 175, 176, 177, 178, 179, 180})});
}

} // namespace m2kit
