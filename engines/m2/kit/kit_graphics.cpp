// Engine M2's kit: the 2D and 3D graphics' tables.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "m2_kit.h"
#include "romfix/kitfix.h"

namespace m2kit {
namespace {

// The standard surfaces: each whole screen, culled by transformed bounds.
Bytes ClActSurfaces() {
  Bytes b;
  for (uint32_t screen : {0u, 1u}) {
    for (uint32_t v : {0u, 256u | 192u << 16}) Add32(b, v);
    Add32(b, screen);
    Add32(b, 0);
  }
  return b;
}

// A curve's rotation keys in degrees (fx32 over 4096), 360 to the turn,
// 65536 angle units to the turn; the camera looks down -z with +y above.
Bytes CurveCameraConstants() {
  Bytes b;
  for (float f : {4096.0f, 360.0f, 65536.0f}) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    Add32(b, w);
  }
  for (int32_t v : {0, 0, -4096, 0, 4096, 0}) Add32(b, (uint32_t)v);
  return b;
}

// The billboard actors' tables (the fixture builder's billboard tables).
std::vector<Table> BillboardTables() {
  const romfix::G3dKitTables g = romfix::G3dTables();
  return {{"billboard_actor_BILLBOARD_ACTOR_PIXEL_FORMATS", "u32", g.pixelFormats},
          {"billboard_actor_ACTOR_BB_SIZETBL", "u32*2", g.sizeCodes},
          {"billboard_actor_BILLBOARD_ACTOR_GEOM_QUADS", "fx16*4", g.geomQuads},
          {"billboard_actor_BILLBOARD_ACTOR_DEFAULT_CONFIG", "u16*2,fx32*3,u16*4,u8*4", g.sceneConfig}};
}

// The multi-cell sprites' tables: the spotted species' four spot patterns,
// (x, y) pairs ended by 255, each padded with 255 to its size; pattern 0
// starts at (8, 8) and (20, 9); and the orthographic look-at, up +y,
// looking down -z.
std::vector<Table> McssTables() {
  std::vector<Table> t;
  const uint32_t sizes[4] = {106, 106, 104, 150};
  for (uint32_t i = 0; i < 4; i++) {
    Bytes b(sizes[i], 255);
    const uint8_t pts[] = {8, 8, 20, 9, (uint8_t)(30 + i), (uint8_t)(12 + i)};
    std::copy(pts, pts + sizeof pts, b.begin());
    t.push_back({"mcss_tool_sMcssTorofeSpot" + std::to_string(i), "u8", b});
  }
  t.push_back({"mcss_draw_sMcssOrthoUp", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"mcss_draw_sMcssOrthoTarget", "fx32*3", Vec(0, 0, -4096)});
  return t;
}

} // namespace

Bytes G3DSysLight() { return romfix::G3dTables().light; }

// The cell actor system's ready set-ups: both screens with all 128 sprites,
// 32 transfers and 32 slots of each kind; joined, the sub screen's surface
// lies below the main one.
Bytes ClActSetup(int16_t subY) {
  Bytes b;
  for (uint16_t v : {0, 0, 0, (int)(uint16_t)subY}) Add16(b, v);
  for (uint8_t v : {uint8_t(0), uint8_t(128), uint8_t(0), uint8_t(128)}) b.push_back(v);
  Add32(b, 32);
  for (uint16_t v : {32, 32, 32, 0, 0, 0}) Add16(b, v);
  return b;
}


// The graphics' tables (3D curves, the 3D system, captures, particles,
// billboards, multi-cell sprites, bitmap sprites, menu palettes, the
// wireless icon), with the season banner, the forest, the pass power
// chances, union views and secret call zones between them.
void GraphicsTables(std::vector<Table> &t) {
  t.push_back({"g3d_curve_sCameraConstants", "u32*3,fx32*6", CurveCameraConstants()});
  // The season banner: brightness from -16 by 16 over a fade in both
  // forms; its own screen on banks A and C, 2D layers, a 256 x 256 text
  // layer 3 (screen at 31, characters at 16 KB). Scoreboard palettes of
  // four colours, one hue each.
  Bytes bannerFx;
  for (float f : {16.0f, -16.0f, 16.0f, -16.0f}) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    Add32(bannerFx, w);
  }
  t.push_back({"season_banner_sSeasonBannerFx", "u32*2", bannerFx});
  t.push_back({"season_banner_sBannerVramBanks", "s32", Words({1, 0, 4, 0, 2, 0, 8, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"season_banner_sBannerLcdConfig", "s32", Words({1, 0, 0, 0})});
  Bytes bannerLayer = Words({0, 0, 0x800, 0});
  for (uint8_t b : {1, 0, 31, 1}) bannerLayer.push_back(b);
  Add32(bannerLayer, 0x4000);
  for (uint8_t b : {0, 0, 0, 0}) bannerLayer.push_back(b);
  Add32(bannerLayer, 0);
  t.push_back({"season_banner_sBannerLayerHeader", "s32*2,u32*2,u8*4,u32,u8*4,s32", bannerLayer});
  t.push_back({"season_banner_sScoreboardPalettes", "u16*4",
               U16s({0x001F, 0x0010, 0x0008, 0, 0x03E0, 0x0200, 0x0100, 0, 0x7C00, 0x4000, 0x2000, 0,
                     0x7FFF, 0x4210, 0x2108, 0})});
  // The forest: eight creature looks (style 1 wanders), the creatures'
  // cells of the top, upper-row and lower areas on a two-cell lattice, the
  // creature actor's template (a grid person facing down) and the arrival
  // points of the gate warp and of the return to the hub.
  {
    Bytes looks;
    for (int i = 0; i < 8; i++) {
      Add16(looks, i == 1 ? 3 : 0);
      looks.push_back((uint8_t)(i == 1 ? 2 : 1));
      looks.push_back((uint8_t)(i == 1 ? 2 : 1));
    }
    t.push_back({"totusky_forest_sActorAppearances", "u16,u8*2", looks});
    auto cells = [](int n) {
      Bytes b;
      for (int i = 0; i < n; i++) {
        b.push_back((uint8_t)(4 + i % 5 * 2));
        b.push_back((uint8_t)(4 + i / 5 * 2));
      }
      return b;
    };
    t.push_back({"totusky_forest_sVoskelPositions0", "u8*2", cells(20)});
    t.push_back({"totusky_forest_sVoskelPositions1", "u8*2", cells(10)});
    t.push_back({"totusky_forest_sVoskelPositions2", "u8*2", cells(20)});
    Bytes npc = U16s({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    Add32(npc, 0);
    for (uint16_t v : {0, 0}) Add16(npc, v);
    Add32(npc, 0);
    t.push_back({"totusky_forest_sVoskelNPC", "u16*12,u32,u16*2,s32", npc});
    t.push_back({"totusky_forest_sWarpPos", "s32*3", Words({0x88000, 0, 0x1E8000})});
    t.push_back({"totusky_forest_sWarpInPos", "s32*3", Words({0x1F8000, 0, 0x168000})});
  }
  // The pass power chances: row r is of category r % 6 from link level
  // 5 (r / 6), always taken; category 0's first two rows can't be chosen.
  {
    Bytes rows;
    for (int r = 0; r < 224; r++) {
      rows.push_back((uint8_t)(r % 6));
      rows.push_back((uint8_t)(r / 6 * 5));
      rows.push_back(100);
      rows.push_back(r == 0 || r == 6 ? 0 : 4);
    }
    t.push_back({"subscreen_events_sProbabilities_raw", "u8*4", rows});
  }
  // Texture sizes 8 to 512 with their size codes 0 to 6.
  t.push_back({"g3d_text_draw_TEX_DIM_LUT", "s32*3",
               Words({8, 0, 0, 16, 1, 1, 32, 2, 2, 64, 3, 3, 128, 4, 4, 256, 5, 5, 512, 6, 6})});
  t.push_back({"blink_pal_anm_sBlinkPattern", "u8", Bytes{1, 0, 0, 1}});  // on, off, off, on
  t.push_back({"g3d_sys_DEFAULT_CAMERA_PROJECTION", "s32,fx32*7", romfix::G3dTables().projection});
  t.push_back({"g3d_sys_DEFAULT_GX_LIGHT", "fx16*3,u16", romfix::G3dTables().light});
  t.push_back({"g3d_sys_DEFAULT_LOOKAT", "fx32*9", romfix::G3dTables().lookAt});
  Bytes views;  // trainer type 60 + view, class name id 100 + view, class 40 + view
  for (uint8_t v = 0; v < 16; v++)
    for (uint8_t b : {uint8_t(60 + v), uint8_t(0), uint8_t(100 + v), uint8_t(40 + v)}) views.push_back(b);
  t.push_back({"player_info_sUnionViews", "u16,u8*2", views});
  Bytes picks;  // the secret call zones: 15 zone ids from 20 on
  for (uint16_t i = 0; i < 15; i++) picks.insert(picks.end(), {uint8_t(20 + 7 * i), 0});
  t.push_back({"game_data_sPickValues", "u16", picks});
  t.push_back({"g3d_dual_CAPTURE_TEX_RESHEADER", "u8", romfix::G3dTables().captureHeader});
  t.push_back({"g3d_dual_SCREEN_CAPTURE_BANK_INFO", "u32*2,ptr", romfix::G3dTables().captureBanks});
  t.push_back({"g3d_dual_sHeadlessEye", "fx32*3", Vec(0, 0x8000, 0x40000)});
  // The balls on the healing machine and on the hall-of-fame recorder.
  Bytes healBalls, hofBalls;
  for (int32_t i = 0; i < 6; i++) {
    const Bytes h = Vec((i % 2) * 0x6000 - 0x3000, 0x9000, (i / 2) * 0x5000 - 0x5000);
    const Bytes f = Vec((i - 3) * 0x4000, 0x10000, 0x2000);
    healBalls.insert(healBalls.end(), h.begin(), h.end());
    hofBalls.insert(hofBalls.end(), f.begin(), f.end());
  }
  t.push_back({"voskcen_heal_VOSKCEN_HEAL_VRENSBALL_POSITIONS", "fx32*3", healBalls});
  t.push_back({"voskcen_heal_sBallPositions", "fx32*3", hofBalls});
  t.push_back({"g3d_dual_sHeadlessUp", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"particle_sDefaultCameraPos", "fx32*3", Vec(0, 0, 0x40000)});
  t.push_back({"particle_sDefaultCameraUp", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"particle_sDefaultCameraTarget", "fx32*3", Vec(0, 0, 0)});
  t.push_back({"particle_sUnitScale", "fx32*3", Vec(4096, 4096, 4096)});
  for (Table &b : BillboardTables()) t.push_back(b);
  for (Table &m : McssTables()) t.push_back(m);
  // Bitmap sprites: {cell bytes, cell file, animation file} of archive 50
  // for the 128 KB, 64 KB and 32 KB one-dimensional mappings.
  t.push_back({"bmp_oam_sBmpOamCellRows", "u32*3", Words({256, 0, 1, 256, 2, 3, 256, 4, 5})});
  // The UI archive's palette numbers: type t uses palette t % 6, move
  // category c palette 6 + c.
  Bytes typePalettes, categoryPalettes;
  for (uint8_t ty = 0; ty < 22; ty++) typePalettes.push_back(ty % 6);
  for (uint8_t c = 0; c < 3; c++) categoryPalettes.push_back(6 + c);
  t.push_back({"app_menu_common_sTypeIconPaletteIndex", "u8", typePalettes});
  t.push_back({"app_menu_common_sCategoryIconPaletteIndex", "u8", categoryPalettes});
  // The wireless icon's start of OAM: four entries hidden at y 192.
  Bytes oam;
  for (int e = 0; e < 4; e++)
    for (uint16_t v : {0x02C0, 0x0000, 0x0000, 0x0000}) Add16(oam, v);
  t.push_back({"wm_icon_sWmIconOamInit", "u16*4", oam});
}

// The cell actor system's set-ups, VRAM types, surfaces and character data.
void CellActorTables(std::vector<Table> &t) {
  t.push_back({"cl_act_gClActSysSetupSplitScreens", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"cl_act_gClActSysSetupJoinedScreens", "s16*4,u8*4,u32,u16*6", ClActSetup(192)});
  t.push_back({"cl_act_gClActVramTypes", "u32", Words({0, 1, 2, 2})});
  t.push_back({"cl_act_render_sClActSurfaceSetups", "s16*4,u32*2", ClActSurfaces()});
  // The character data record sprite VRAM is reserved from: 16 colours, the
  // rest set by the program.
  t.push_back({"cl_act_res_sClActCharDataProto", "u16*2,u32*4,ptr", Words({0, 3, 0, 0, 0, 0})});
}

} // namespace m2kit

namespace m2kit {

std::string G3dTables(Bytes *arm9, uint32_t at) {
  std::string rows;
  auto put = [&](const char *name, const Bytes &b) {
    std::memcpy(arm9->data() + at, b.data(), b.size());
    char row[96];
    std::snprintf(row, sizeof row, "copy %s %u -1 0x%X\n", name, (unsigned)b.size(), at);
    rows += row;
    at += ((uint32_t)b.size() + 3) & ~3u;
  };
  // Pivot rows: for pivot p (row-major 0-8), the four positions outside its
  // row and column, in order.
  Bytes lut;
  for (uint32_t p = 0; p < 9; p++)
    for (uint32_t i = 0; i < 9; i++)
      if (i / 3 != p / 3 && i % 3 != p % 3) lut.push_back((uint8_t)i);
  put("QVS_COMPACT_ROT_LUT", lut);
  put("QVS_COMPACT_ROT_LUT_CA", lut);
  // The billboard blocks: MTX_POP, MTX_MODE, MTX_LOAD_4x3, MTX_SCALE packed
  // in word 0; pop one, the position-and-vector mode, an identity rotation;
  // the translation and scale words are written before each use.
  const Bytes bb = Words({0x1B171012, 1, 2, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0, 0, 0, 0});
  put("sBBCmd", bb);
  put("sBBYCmd", bb);
  // TEXIMAGE_PARAM and its run-time parameter.
  put("sEnvMapCmd", Words({0x2A, 0}));
  put("sPrjMapCmd", Words({0x2A, 0}));
  // Zero but m22 and m33; m00, m11, m30 and m31 are written before each use.
  put("g_QVSTextureSpaceConvMatrix", Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 4096}));
  return rows;
}

}  // namespace m2kit
