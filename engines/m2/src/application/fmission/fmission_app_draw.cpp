// The festival mission application's screen layer: the graphics set, the
// mode's backgrounds and text windows with their deferred prints, the anchor
// points, the bag room that bounds a reward and the result messages, whose
// reward rows put the items into the bag as they are told.
#include "m2/fmission.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/print_stream.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/field_fest_mission.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct FMissionAppBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 visible;
};
static_assert(sizeof(FMissionAppBGSetup) == 44, "a layer row");

QZ_MACHDATA static QJL_BGSysVRAMBanks sFMissionAppVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppVRAMConfig", sFMissionAppVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sFMissionAppLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppLCDConfig", sFMissionAppLCDConfig, "s32")
QZ_MACHDATA static FMissionAppBGSetup sFMissionAppBGSetups[8];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppBGSetups", sFMissionAppBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sFMissionAppClActSetup;
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppClActSetup", sFMissionAppClActSetup, "s16*4,u8*4,u32,u16*6")
// By mode: {palette kind, member, first row, rows}, ended by kind 255.
QZ_MACHDATA static u8 sFMissionAppDrawMissionPalettes[8][4];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawMissionPalettes", sFMissionAppDrawMissionPalettes, "u8*4")
QZ_MACHDATA static u8 sFMissionAppDrawResultPalettes[8][4];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawResultPalettes", sFMissionAppDrawResultPalettes, "u8*4")
// {layer, member, character offset, -}, ended by layer 255.
QZ_MACHDATA static u8 sFMissionAppDrawChars[8][4];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawChars", sFMissionAppDrawChars, "u8*4")
// {layer, member, offset, mode}, ended by layer 255.
QZ_MACHDATA static u8 sFMissionAppScreens[9][4];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppScreens", sFMissionAppScreens, "u8*4")
// By mode: {layer, x, y, width, height, palette} in tiles, ended by layer -1.
QZ_MACHDATA static u8 sFMissionAppMissionWindows[116];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppMissionWindows", sFMissionAppMissionWindows, "u8")
QZ_MACHDATA static u8 sFMissionAppResultWindows[140];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppResultWindows", sFMissionAppResultWindows, "u8")

QZ_MACHDATA static VEC_Vec sFMissionAppCameraPosition;
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppCameraPosition", sFMissionAppCameraPosition, "fx32*3")
QZ_MACHDATA static VEC_Vec sFMissionAppCameraUp;
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppCameraUp", sFMissionAppCameraUp, "fx32*3")
QZ_MACHDATA static VEC_Vec sFMissionAppCameraTarget;
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppCameraTarget", sFMissionAppCameraTarget, "fx32*3")
QZ_MACHDATA static QJL_G3DLightData sFMissionAppLights[4];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppLights", sFMissionAppLights, "s16*3,u16")

// Sprite files: {palette member, slot, first row, rows, characters member,
// slot, cells member, slot, animations member}: the mission view's, the
// result's and the record badge's (archive 270).
struct FMissionAppSpriteFile {
  u16 plttMember, plttSlot, plttRow, plttRows, charMember, charSlot, cellMember, cellSlot, animMember;
};
static_assert(sizeof(FMissionAppSpriteFile) == 18, "a sprite file row");
// Actor groups: {palette slot, characters slot, cells slot, actors, group}:
// the mode actors, the return actors and the record badge.
struct FMissionAppActorGroup {
  u16 plttSlot, charSlot, cellSlot, count, group;
};
static_assert(sizeof(FMissionAppActorGroup) == 10, "an actor group row");

QZ_MACHDATA static FMissionAppSpriteFile sFMissionAppDrawSpriteFiles[3];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawSpriteFiles", sFMissionAppDrawSpriteFiles, "u16")
QZ_MACHDATA static FMissionAppActorGroup sFMissionAppDrawActorGroups[3];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawActorGroups", sFMissionAppDrawActorGroups, "u16")
// Actor rows {sequence, soft priority, BG priority, shown, -, flags, anchor,
// -}, ended by 255: the mission view's, the result's, the return actors'
// and the record badge's.
QZ_MACHDATA static u8 sFMissionAppMissionActors[104];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppMissionActors", sFMissionAppMissionActors, "u8")
QZ_MACHDATA static u8 sFMissionAppResultActors[112];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppResultActors", sFMissionAppResultActors, "u8")
QZ_MACHDATA static u8 sFMissionAppReturnActors[24];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppReturnActors", sFMissionAppReturnActors, "u8")
QZ_MACHDATA static u8 sFMissionAppBadgeActors[16];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppBadgeActors", sFMissionAppBadgeActors, "u8")

// The level icon's animation by mission level.
QZ_MACHDATA static u16 sFMissionAppDrawLevelSequences[FMISSION_LEVEL_SEQUENCES];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawLevelSequences", sFMissionAppDrawLevelSequences, "u16")
// The return icon's rectangle {top, bottom, left, right} and the end mark.
QZ_MACHDATA static u8 sFMissionAppDrawTouchRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawTouchRects", sFMissionAppDrawTouchRects, "u8*4")
// The result message numbers by row.
QZ_MACHDATA static u16 sFMissionAppDrawMessages[FMISSION_MESSAGE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "fmission_app_draw_sFMissionAppDrawMessages", sFMissionAppDrawMessages, "u16")

namespace {

enum : u32 {
  GRA_ARCHIVE = 270,
  FONT_ARCHIVE = 23,
  TEXT_PALETTE_FILE = 6,
  TEXT_PALETTE = 8,
  FRAME_LAYER = 5,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 4,
  MESSAGE_BACK = 15,
  STREAM_INPUT = 6,
  SHADING_HIGHLIGHT = 1,
  CAMERA_FOV = 3640,
  CAMERA_ASPECT = 5461,  // 20.12
  CAMERA_NEAR = 0x1000,
  CAMERA_FAR = 0x400000,
  ALIGN_LEFT = 0,
  ALIGN_RIGHT = 1,
  ALIGN_CENTRE = 2,
  WINDOW_ROW = 6,
  ACTOR_ROW = 8,
  BAR_LAYER = 1,
  BAR_PALETTE = 6,
  SLOT_BAR = 3,
  ROW_END = 255,
  TEXT_CHARS = 256,
  MSG_EXTRA_RECEIVED = 105,
  MSG_EXTRA_NO_ROOM = 106,
  ROW_PLACE_LUNVANE = 7,
  ROW_PLACE_MORVANE = 8,
};

GameData *Data(FMissionAppWork *w) { return w->param ? w->param->gameData : nullptr; }

void Load(FMissionAppWork *w, u32 number, QJL_StrBuf *out) {
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, number, out);
  else QJL_StrBufClear(out);
}

void Expand(FMissionAppWork *w, u32 number, QJL_StrBuf *out) {
  QJL_StrBuf *raw = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  Load(w, number, raw);
  QJL_WordSetFormatStrbuf(w->words, out, raw);
  QJL_StrBufFree(raw);
}

void PlayerName(FMissionAppWork *w, u32 slot) {
  if (GameData *gd = Data(w)) QJL_WordSetLoadStr(w->words, slot, GetGameDataPlayerInfo(gd)->name);
}

void Place(FMissionAppWork *w, u32 slot) {
  QJL_StrBuf *place = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  Load(w, sFMissionAppDrawMessages[w->result.hostEdition ? ROW_PLACE_MORVANE : ROW_PLACE_LUNVANE], place);
  QJL_WordSetSetStrbuf(w->words, slot, place, 0, TRUE);
  QJL_StrBufFree(place);
}

// The reward told and put in the bag: no more than the bag has room for.
void Reward(FMissionAppWork *w, u32 item, u32 count, u32 message, QJL_StrBuf *out) {
  const u32 room = FMissionAppDraw_GetItemRoom(w, item);
  if (count > room) count = room;
  PlayerName(w, 0);
  WordSetNumber(w->words, 2, (s32)count, 3, NUMBER_LEFT, TRUE);
  loadItemText(w->words, 1, item, count != 1, FALSE);
  Expand(w, message, out);
  if (GameData *gd = Data(w))
    if (count) BagSave_AddItem(GameData_GetBag(gd), (u16)item, (u16)count);
}

// An actor of a group; none past the group's actors or for an unknown group.
ClActor *Actor(FMissionAppWork *w, u32 group, u32 index) {
  switch (group) {
  case FMISSION_GROUP_MODE: return index < FMISSION_MODE_ACTORS ? w->modeActors[index] : nullptr;
  case FMISSION_GROUP_RETURN: return index < FMISSION_RETURN_ACTORS ? w->returnActors[index] : nullptr;
  case FMISSION_GROUP_BADGE: return index < FMISSION_BADGE_ACTORS ? w->badgeActors[index] : nullptr;
  default: return nullptr;
  }
}

}  // namespace

void FMissionAppDraw_SetActorAnim(FMissionAppWork *w, u32 group, u32 index, u32 sequence) {
  if (ClActor *a = Actor(w, group, index)) {
    ClActor_SetSequence(a, (u16)sequence);
    ClActor_SetAutoAnim(a, TRUE);
  }
}

void FMissionAppDraw_SetActorVisible(FMissionAppWork *w, u32 group, u32 index, BOOL on) {
  if (ClActor *a = Actor(w, group, index)) ClActor_SetVisible(a, on);
}

BOOL FMissionAppDraw_IsActorAnimActive(FMissionAppWork *w, u32 group, u32 index) {
  if (group > FMISSION_GROUP_BADGE) return TRUE;
  ClActor *a = Actor(w, group, index);
  return a ? ClActor_IsAnimActive(a) : FALSE;
}

void FMissionAppDraw_SetActorPalette(FMissionAppWork *w, u32 group, u32 index, u32 palette) {
  if (ClActor *a = Actor(w, group, index)) ClActor_SetPalette(a, palette, 0);
}

// Units first; places past the number hidden, or 0 with leading zeros.
void FMissionAppDraw_SetNumber(FMissionAppWork *w, u32 group, u32 first, u32 value, u32 digits, BOOL zeros, s32 x,
                               s32 y) {
  u32 shown = 0;
  for (u32 v = value; shown < digits && shown < 4;) {
    shown++;
    v /= 10;
    if (v == 0) break;
  }
  u32 v = value;
  for (u32 place = 0; place < 4; place++) {
    ClActor *a = Actor(w, group, first + 3 - place);
    const u32 digit = v % 10;
    v /= 10;
    if (!a) continue;
    ClActor_SetPos(a, (s16)(x + 24 - 8 * (s32)place), (s16)y);
    const bool inNumber = place < shown, padded = zeros;
    ClActor_SetAnimFrame(a, (u16)(inNumber ? digit : 0));
    ClActor_SetVisible(a, inNumber || padded);
  }
}

void FMissionAppDraw_SetTime(FMissionAppWork *w, u32 group, u32 first, u32 minutes, u32 seconds) {
  ClActor *head = Actor(w, group, first);
  if (!head) return;
  s16 x, y;
  ClActor_GetPos(head, &x, &y);
  const u32 frames[5] = {minutes / 10 % 10, minutes % 10, 0, seconds / 10 % 10, seconds % 10};
  for (u32 i = 0; i < 5; i++) {
    ClActor *a = Actor(w, group, first + i);
    if (!a) continue;
    ClActor_SetPos(a, (s16)(x + 8 * (s32)i), y);
    ClActor_SetVisible(a, TRUE);
    if (i != 2) ClActor_SetAnimFrame(a, (u16)frames[i]);
  }
}

void FMissionAppDraw_SetLevelIcon(FMissionAppWork *w, u32 actor) {
  ClActor *a = Actor(w, FMISSION_GROUP_MODE, actor);
  if (!a || !w->param || !w->param->config) return;
  ClActor_SetVisible(a, TRUE);
  ClActor_SetSequence(a, sFMissionAppDrawLevelSequences[(w->param->config->mission >> 7 & 7) % FMISSION_LEVEL_SEQUENCES]);
}

u32 FMissionAppDraw_CheckTouch(void) { return (u32)QJL_HIDGetTouchPressedRect(&sFMissionAppDrawTouchRects[0][0]); }

s32 FMissionAppDraw_GetPos(const FMissionAppWork *w, u32 index) {
  return index < FMISSION_POSITIONS ? w->positions[index] : 0;
}

u32 FMissionAppDraw_GetItemRoom(FMissionAppWork *w, u32 item) {
  GameData *gd = Data(w);
  if (item == 0 || !gd) return 0;
  const u32 max = QVL_ItemGetMaxStorageCount(item);
  const u32 held = BagSave_GetItemCountByID(GameData_GetBag(gd), (u16)item);
  return max > held ? max - held : 0;
}

void FMissionAppDraw_BuildMessage(FMissionAppWork *w, u32 row, QJL_StrBuf *out) {
  const FestMissionResult &r = w->result;
  const u32 message = row < FMISSION_MESSAGE_ROWS ? sFMissionAppDrawMessages[row] : 0;
  switch (row) {
  case 2: Reward(w, r.rewardItem, (u32)r.rewardCount + r.bonusCount, message, out); break;
  case 3:
    loadItemText(w->words, 0, r.rewardItem, TRUE, FALSE);
    Expand(w, message, out);
    break;
  case 5:
    PlayerName(w, 0);
    Place(w, 1);
    WordSetNumber(w->words, 2, r.levelsGained, 3, NUMBER_LEFT, TRUE);
    Expand(w, message, out);
    break;
  case 6:
    Place(w, 0);
    WordSetNumber(w->words, 1, r.levelsGained, 3, NUMBER_LEFT, TRUE);
    Expand(w, message, out);
    break;
  case 7: Reward(w, r.extraItem, r.extraCount, MSG_EXTRA_RECEIVED, out); break;
  case 8:
    loadItemText(w->words, 0, r.extraItem, TRUE, FALSE);
    Expand(w, MSG_EXTRA_NO_ROOM, out);
    break;
  default: Load(w, message, out); break;
  }
}

// ---------------------------------------------------------------- graphics set

namespace {

void GraVBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

u32 Width(const FMissionAppWork *w, const QJL_StrBuf *text) {
  if (!w->font || !text) return 0;
  u32 width = 0;
  const u16 *p = QJL_StrBufGetStringPtr(const_cast<QJL_StrBuf *>(text));
  for (u32 n = 0; *p != QJL_StrBufGetTerminator() && n < TEXT_CHARS; n++) {
    if (*p == CHAR_CMD) {
      p = QJL_StrCmdSkipCommand(p);
      continue;
    }
    width += QJL_FontGetCharWidth(w->font, *p++);
  }
  return width;
}

// The idle 3D set-up: nothing is drawn, but the frames run.
void FMissionAppGra_G3DInit(void) {
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  QJL_BGSysSet3DBGPriority(0);
  G3X_SetShading(SHADING_HIGHLIGHT);
  G3X_AntiAlias(FALSE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
  for (u8 i = 0; i < 4; i++) QJL_G3DSysLightSet(i, &sFMissionAppLights[i]);
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

PrintWindow *Slot(FMissionAppWork *w, u32 window) {
  return window < FMISSION_WINDOWS && w->windows[window].window ? &w->windows[window] : nullptr;
}

const u8 *WindowList(u32 mode, u32 *size) {
  if (mode == FMISSION_MODE_RESULT) {
    *size = sizeof sFMissionAppResultWindows;
    return sFMissionAppResultWindows;
  }
  *size = sizeof sFMissionAppMissionWindows;
  return sFMissionAppMissionWindows;
}

}  // namespace

FMissionAppGra *FMissionAppGra_Create(u32 layout, HeapID heap) {
  auto *g = (FMissionAppGra *)QJL_HeapAlloc(heap, sizeof(FMissionAppGra), TRUE);
  std::memset(g, 0, sizeof *g);
  g->layout = layout;
  g->heap = heap;
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysSetVRAMBanks(&sFMissionAppVRAMConfig);
  QJL_BGSysSetDisplayLayout(layout);
  QJL_BGSysEnableEngines();
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_BGSysCreate(heap);
  QJL_BGSysSetLCDConfig(&sFMissionAppLCDConfig);
  for (const FMissionAppBGSetup &s : sFMissionAppBGSetups) {
    if (s.layer >= 8) continue;
    QJL_BGSysCreateBG(s.layer, &s.header, s.mode);
    QJL_BGSysClearScr(s.layer);
    QJL_BGSysSetBGEnabled(s.layer, s.visible != 0);
  }
  BmpWin_InitAllocator(heap);
  ClActSys_Create(&sFMissionAppClActSetup, &sFMissionAppVRAMConfig, heap);
  g->unit = ClActUnit_Create(128, 0, heap);
  if (g->unit) ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  QJL_G3DSysCreate(0, 1, 0, 1, 0, heap, FMissionAppGra_G3DInit);
  g->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(CAMERA_FOV), FX_CosIdx(CAMERA_FOV), CAMERA_ASPECT, 0,
                                  CAMERA_NEAR, CAMERA_FAR, 0, &sFMissionAppCameraPosition, &sFMissionAppCameraUp,
                                  &sFMissionAppCameraTarget, heap);
  g->vblank = QJL_VBlankTCBAdd(GraVBlank, g, 0);
  return g;
}

void FMissionAppGra_Begin3D(FMissionAppGra *g) {
  if (!g) return;
  QJL_G3DSysReset();
  if (g->camera) QJL_G3DCameraFlush(g->camera);
  QJL_G3DSysMtxViewFlush();
}

void FMissionAppGra_End3D(FMissionAppGra *g) {
  if (g) QJL_G3DSysReqSwapBuffers();
}

void FMissionAppGra_Free(FMissionAppGra *g) {
  if (!g) return;
  if (g->vblank) QJL_TCBRemove(g->vblank);
  if (g->unit) ClActUnit_Delete(g->unit);
  if (g->camera) QJL_G3DCameraFree(g->camera);
  QJL_G3DSysFree();
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  for (const FMissionAppBGSetup &s : sFMissionAppBGSetups)
    if (s.layer < 8 && QJL_BGSysIsScrHeapExists(s.layer)) QJL_BGSysReleaseBG(s.layer);
  QJL_BGSysFree();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_HeapFree(g);
}

ClActUnit *FMissionAppGra_GetClActUnit(FMissionAppGra *g) { return g ? g->unit : nullptr; }

void FMissionAppGra_Update(FMissionAppWork *w) {
  if (w->gra && w->gra->unit) ClActSys_Draw();
}

// ---------------------------------------------------------------- screens

void FMissionAppDraw_LoadBG(FMissionAppWork *w, u32 mode) {
  const u8 (*palettes)[4] = mode == FMISSION_MODE_RESULT ? sFMissionAppDrawResultPalettes : sFMissionAppDrawMissionPalettes;
  for (u32 i = 0; i < 8 && palettes[i][0] != ROW_END; i++) {
    const u8 *r = palettes[i];
    if (QJL_ArcSysGetDataLength(GRA_ARCHIVE, r[1]))
      QJL_BGSysLoadVCLRDefault(GRA_ARCHIVE, r[1], r[0], r[2] * 32u, r[3] * 32u, w->heap);
  }
  for (u32 i = 0; i < 8 && sFMissionAppDrawChars[i][0] != ROW_END; i++) {
    const u8 *r = sFMissionAppDrawChars[i];
    if (r[0] < 8 && QJL_ArcSysGetDataLength(GRA_ARCHIVE, r[1]))
      QJL_BGSysLoadVCGRStatic(GRA_ARCHIVE, r[1], r[0], r[2], 0, TRUE, w->heap);
  }
  for (u32 i = 0; i < 8 && sFMissionAppScreens[i][0] != ROW_END; i++) {
    const u8 *r = sFMissionAppScreens[i];
    if (r[0] < 8 && r[3] == mode && QJL_ArcSysGetDataLength(GRA_ARCHIVE, r[1]))
      loadBGScrToVramByVarcNoReserve(GRA_ARCHIVE, r[1], r[0], r[2], 0, 0, TRUE, w->heap);
  }
}

void FMissionAppDraw_InitWindows(FMissionAppWork *w, u32 mode) {
  u32 size = 0;
  const u8 *list = WindowList(mode, &size);
  u32 layers = 0;
  for (u32 i = 0; i < FMISSION_WINDOWS && (i + 1) * WINDOW_ROW <= size; i++) {
    const u8 *r = list + i * WINDOW_ROW;
    if (r[0] == ROW_END) break;
    if (r[0] >= 8) continue;
    BmpWin *win = BmpWin_CreateDynamic(r[0], r[1], r[2], r[3], r[4], r[5], FALSE);
    PrintWindow_Init(&w->windows[i], win);
    if (!win) continue;
    BmpWin_FlushMap(win);
    layers |= 1u << r[0];
  }
  for (u32 l = 0; l < 8; l++)
    if (layers & 1u << l) QJL_BGSysLoadScr(l);
  QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, TEXT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, TEXT_PALETTE * 32, 32, w->heap);
  QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, TEXT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, TEXT_PALETTE * 32, 32, w->heap);
}

namespace {

// A sprite file's palette rows, characters and cells into their slots.
void LoadSprites(FMissionAppWork *w, QJL_ArcTool *arc, const FMissionAppSpriteFile &f, u32 vram) {
  if (!arc) return;
  if (f.plttSlot < FMISSION_SPRITE_SLOTS && QJL_ArcToolGetDataLength(arc, f.plttMember))
    w->spriteRes[f.plttSlot] = ClActSys_LoadPlttRange(arc, f.plttMember, vram, f.plttRow * 32u, 0, f.plttRows, w->heap);
  if (f.charSlot < FMISSION_SPRITE_SLOTS && QJL_ArcToolGetDataLength(arc, f.charMember))
    w->spriteRes[f.charSlot] = ClActSys_LoadChars(arc, f.charMember, FALSE, vram, w->heap);
  if (f.cellSlot < FMISSION_SPRITE_SLOTS && QJL_ArcToolGetDataLength(arc, f.cellMember) &&
      QJL_ArcToolGetDataLength(arc, f.animMember))
    w->spriteRes[f.cellSlot] = ClActSys_LoadCellAnims(arc, f.cellMember, f.animMember, w->heap);
}

// A group's actors from its rows, each at its anchor point.
void MakeActors(FMissionAppWork *w, const FMissionAppActorGroup &g, const u8 *rows, u32 size, ClActor **out, u32 room,
                u32 vram) {
  ClActUnit *unit = FMissionAppGra_GetClActUnit(w->gra);
  const u32 p = g.plttSlot, c = g.charSlot, e = g.cellSlot;
  if (!unit || p >= FMISSION_SPRITE_SLOTS || c >= FMISSION_SPRITE_SLOTS || e >= FMISSION_SPRITE_SLOTS) return;
  if (w->spriteRes[p] < 0 || w->spriteRes[c] < 0 || w->spriteRes[e] < 0) return;
  for (u32 i = 0; i < room && i < g.count && (i + 1) * ACTOR_ROW <= size; i++) {
    const u8 *r = rows + i * ACTOR_ROW;
    if (r[0] == ROW_END) break;
    const ClActorSetup s = {(s16)FMissionAppDraw_GetPos(w, 2u * r[6]), (s16)FMissionAppDraw_GetPos(w, 2u * r[6] + 1),
                            r[0], r[1], r[2]};
    ClActor *a = ClActor_Create(unit, (u16)w->spriteRes[c], (u16)w->spriteRes[p], (u16)w->spriteRes[e], &s, vram, w->heap);
    out[i] = a;
    if (!a) continue;
    ClActor_SetVisible(a, r[3] == 1);
    ClActor_SetAutoAnim(a, r[5] & 1);
    ClActor_SetFlip(a, 0, (r[5] & 2) != 0);  // vertical
    ClActor_SetFlip(a, 1, (r[5] & 4) != 0);  // horizontal
  }
}

}  // namespace

void FMissionAppDraw_LoadTouchBar(FMissionAppWork *w) {
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), w->heap);
  if (!ui) return;
  if (QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetBarBgPaletteFile()))
    QJL_G2DIOLoadArcVCLRDefault(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_MAIN_BG, BAR_PALETTE * 32, 32,
                                w->heap);
  if (QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetBarBgCharFile()))
    QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), BAR_LAYER, 0, 0, FALSE, w->heap);
  if (QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetBarScreenFile()) && QJL_BGSysIsScrHeapExists(BAR_LAYER)) {
    QJL_G2DIOLoadVSCRSync(ui, AppMenuCommon_GetBarScreenFile(), BAR_LAYER, 0, 0, 0, FALSE, w->heap);
    QJL_BGSysSetScrPaletteNo(BAR_LAYER, 0, 0, 32, 24, BAR_PALETTE);
    QJL_BGSysLoadScr(BAR_LAYER);
  }
  if (QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetTouchBarPaletteFile()))
    w->spriteRes[SLOT_BAR] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 0, 0, 4, w->heap);
  if (QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetTouchBarCharFile()))
    w->spriteRes[SLOT_BAR + 1] = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, w->heap);
  if (QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetTouchBarCellFile(2)) &&
      QJL_ArcToolGetDataLength(ui, AppMenuCommon_GetTouchBarAnimFile(2)))
    w->spriteRes[SLOT_BAR + 2] =
        ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2), w->heap);
  QJL_ArcToolFree(ui);
}

void FMissionAppDraw_InitObj(FMissionAppWork *w, u32 mode) {
  const bool result = mode == FMISSION_MODE_RESULT;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GRA_ARCHIVE, w->heap);
  LoadSprites(w, arc, sFMissionAppDrawSpriteFiles[result ? 1 : 0], CLACT_VRAM_SUB);
  if (result) LoadSprites(w, arc, sFMissionAppDrawSpriteFiles[2], CLACT_VRAM_MAIN);
  if (arc) QJL_ArcToolFree(arc);
  MakeActors(w, sFMissionAppDrawActorGroups[0], result ? sFMissionAppResultActors : sFMissionAppMissionActors,
             result ? sizeof sFMissionAppResultActors : sizeof sFMissionAppMissionActors, w->modeActors,
             FMISSION_MODE_ACTORS, CLACT_VRAM_SUB);
  MakeActors(w, sFMissionAppDrawActorGroups[1], sFMissionAppReturnActors, sizeof sFMissionAppReturnActors,
             w->returnActors, FMISSION_RETURN_ACTORS, CLACT_VRAM_MAIN);
  if (result)
    MakeActors(w, sFMissionAppDrawActorGroups[2], sFMissionAppBadgeActors, sizeof sFMissionAppBadgeActors,
               w->badgeActors, FMISSION_BADGE_ACTORS, CLACT_VRAM_MAIN);
  QJL_NetSetIconScreen(0, w->heap);
}

void FMissionAppDraw_Init(FMissionAppWork *w, u32 mode) {
  for (s32 &r : w->spriteRes) r = -1;
  FMissionAppDraw_LoadBG(w, mode);
  FMissionAppDraw_LoadTouchBar(w);
  FMissionAppDraw_InitWindows(w, mode);
  FMissionAppDraw_InitObj(w, mode);
  w->keyCursor = KeyCursor_Create(MESSAGE_BACK, TRUE, TRUE, w->heap);
}

void FMissionAppDraw_Free(FMissionAppWork *w) {
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
  if (w->streamText) QJL_StrBufFree(w->streamText);
  w->streamText = nullptr;
  if (w->keyCursor) KeyCursor_Free(w->keyCursor);
  w->keyCursor = nullptr;
  for (PrintWindow &p : w->windows) {
    if (p.window) BmpWin_Free(p.window);
    p = PrintWindow{};
  }
  auto drop = [](ClActor *&a) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  };
  for (ClActor *&a : w->modeActors) drop(a);
  for (ClActor *&a : w->returnActors) drop(a);
  for (ClActor *&a : w->badgeActors) drop(a);
  // each three slots: palette, characters, cells
  for (u32 i = 0; i < FMISSION_SPRITE_SLOTS; i++) {
    if (w->spriteRes[i] < 0) continue;
    switch (i % 3) {
    case 0: ClActSys_FreePltt((u32)w->spriteRes[i]); break;
    case 1: ClActSys_FreeChars((u32)w->spriteRes[i]); break;
    default: ClActSys_FreeCellAnims((u32)w->spriteRes[i]); break;
    }
    w->spriteRes[i] = -1;
  }
}

void FMissionAppDraw_Print(FMissionAppWork *w, u32 window, u32 x, u32 y, const QJL_StrBuf *text, u32 alignment,
                           u32 colour) {
  PrintWindow *p = Slot(w, window);
  if (!p || !w->queue || !w->font || !text) return;
  s32 at = (s32)x;
  if (alignment == ALIGN_RIGHT) at -= (s32)Width(w, text);
  else if (alignment == ALIGN_CENTRE) at -= (s32)Width(w, text) / 2;
  PrintWindow_Print(p, w->queue, at, (s32)y, text, w->font, (u16)colour);
}

void FMissionAppDraw_ClearWindow(FMissionAppWork *w, u32 window) {
  PrintWindow *p = Slot(w, window);
  if (!p) return;
  QJL_BitmapFill(BmpWin_GetBitmap(p->window), 0);
  p->pending = TRUE;
}

void FMissionApp_UpdatePrint(FMissionAppWork *w) {
  if (!w->queue) return;
  PrintQueue_Main(w->queue);
  for (PrintWindow &p : w->windows)
    if (p.window && p.pending) PrintWindow_Flush(&p, w->queue);
}

// ---------------------------------------------------------------- the message window

void FMissionAppDraw_StartMessage(FMissionAppWork *w, u32 window, u32 row) {
  PrintWindow *p = Slot(w, window);
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
  if (w->streamText) QJL_StrBufFree(w->streamText);
  w->streamText = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  FMissionAppDraw_BuildMessage(w, row, w->streamText);
  if (!p || !w->font) return;
  AppPrintsysCommon_Init(&w->keyWait, STREAM_INPUT);
  w->stream = PrintStream_Create(p->window, 0, 0, w->streamText, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0,
                                 w->heap, MESSAGE_BACK);
}

BOOL FMissionAppDraw_UpdateMessage(FMissionAppWork *w) {
  if (!w->stream) return FALSE;
  PrintWindow *p = Slot(w, FMISSION_MESSAGE_WINDOW);
  if (w->keyCursor && p) KeyCursor_Update(w->keyCursor, w->stream, p->window);
  AppPrintsysCommon_Update(&w->keyWait, w->stream);
  return PrintStream_GetState(w->stream) != STREAM_DONE;
}

void FMissionAppDraw_SetKeyCursor(FMissionAppWork *w, BOOL on) {
  PrintWindow *p = Slot(w, FMISSION_MESSAGE_WINDOW);
  if (!p || !w->keyCursor) return;
  QJL_Bitmap *b = BmpWin_GetBitmap(p->window);
  if (on) KeyCursor_Draw(w->keyCursor, b, MESSAGE_BACK);
  else KeyCursor_Erase(w->keyCursor, b, MESSAGE_BACK);
  BmpWin_FlushChar(p->window);
}

void FMissionAppDraw_ShowMessage(FMissionAppWork *w, u32 window, u32 row, BOOL streamed) {
  PrintWindow *p = Slot(w, window);
  if (p) {
    LoadSysMsgBox(FRAME_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, w->heap);
    BmpWin_DrawFrame(p->window, BMPWIN_FRAME_LOAD, FRAME_CHAR, FRAME_PALETTE);
    BmpWin_FlushMap(p->window);
    QJL_BGSysLoadScr(BmpWin_GetBGIndex(p->window));
    QJL_BitmapFill(BmpWin_GetBitmap(p->window), MESSAGE_BACK);
    BmpWin_FlushChar(p->window);
  }
  if (streamed) {
    FMissionAppDraw_StartMessage(w, window, row);
    return;
  }
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, w->heap);
  Load(w, row < FMISSION_MESSAGE_ROWS ? sFMissionAppDrawMessages[row] : 0, text);
  FMissionAppDraw_Print(w, window, 120, 0, text, ALIGN_CENTRE, 1 * 1024 + 2 * 32);
  QJL_StrBufFree(text);
}

} // namespace QZ_NS
