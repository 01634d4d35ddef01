// The musical's photograph rebuilt as its stage: the program's background,
// the four dressed performers in a row with their spotlights, the date and
// the title. A record may come from another machine, so it is read through
// an aligned copy, equip positions past the body are left off and the title
// always ends within its field.
#include "m2/mus_shot_photo.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/billboard_actor.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/msgdata.h"
#include "m2/musical_draw.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_act_vosk.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Declared without a value; the QZ_ASSET line under it ties the variable to a named asset and
// gives the element layout, so name, type and layout string have to change together.
QZ_MACHDATA static VEC_Vec MUS_SHOT_PHOTO_CAMERA_POS;
QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_MUS_SHOT_PHOTO_CAMERA_POS", MUS_SHOT_PHOTO_CAMERA_POS, "s32")
QZ_MACHDATA static VEC_Vec MUS_SHOT_PHOTO_CAMERA_UP;
QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_MUS_SHOT_PHOTO_CAMERA_UP", MUS_SHOT_PHOTO_CAMERA_UP, "s32")
QZ_MACHDATA static VEC_Vec MUS_SHOT_PHOTO_CAMERA_TARGET;
QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_MUS_SHOT_PHOTO_CAMERA_TARGET", MUS_SHOT_PHOTO_CAMERA_TARGET, "s32")
QZ_MACHDATA static u16 MUS_SHOT_PHOTO_EDGE_COLORS[8];
QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_MUS_SHOT_PHOTO_EDGE_COLORS", MUS_SHOT_PHOTO_EDGE_COLORS, "u16")
#define QZ_SHOT_BG_SETUP(n)                                                                                       \
  QZ_MACHDATA static QJL_BGSysHeader MUS_SHOT_PHOTO_BG##n##_SETUP;                                               \
  QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_MUS_SHOT_PHOTO_BG" #n "_SETUP", MUS_SHOT_PHOTO_BG##n##_SETUP,           \
           "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_SHOT_BG_SETUP(1)
QZ_SHOT_BG_SETUP(2)
QZ_SHOT_BG_SETUP(3)
#undef QZ_SHOT_BG_SETUP
// The billboard scene's set-up and scale.
QZ_MACHDATA static BillboardActorSceneSetup sBillboardSetup;
QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_sBillboardSetup", sBillboardSetup, "u16*2,s32*3,u16*4,u8*4")
// The standing places' x, the top scorers' offset and the lights' depth.
QZ_MACHDATA static FX_fx32 sVoskPosX[MUSICAL_SHOT_VOSKS];
QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_sVoskPosX", sVoskPosX, "s32")
QZ_MACHDATA static VEC_Vec sTopScorerOffset;
QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_sTopScorerOffset", sTopScorerOffset, "s32")
QZ_MACHDATA static FX_fx32 sLightDepth;
QZ_ASSET(QZ_GAME_CODE, "mus_shot_photo_sLightDepth", sLightDepth, "s32")

namespace {

// TEXT_PALETTE and the font palette's load offset in PrintTexts belong together: row 10 times 32
// bytes a row is 320. Change one and the other must follow.
enum : u32 {
  ARC = 46,
  FONT_ARC = 23,
  FONT_DATE = 3,
  FONT_TITLE = 0,
  FONT_PALETTE = 5,
  MSG_ARC = 2,
  MSG_FILE = 99,
  MSG_DATE = 0,
  TEXT_LAYER = 1,
  TEXT_PALETTE = 10,
  DATE_COLOUR = 3424,
  TITLE_COLOUR = 15424,
  ITEM_ENTRIES = 36,
  VOSK_TEX_BASE = 0x20000,
  LIGHT_KIND = 1,
  SCROLL = 128,
  BG2_SCROLL_Y = 224,
};
// 1.0 in the 12-bit fixed point used for positions here.
constexpr FX_fx32 kFx = 4096;
// 80.0 and 30.0 in fixed point, so the four places get the depths 80, 110, 140 and 170.
constexpr FX_fx32 kFirstDepth = 0x50000, kDepthStep = 0x1E000;
constexpr FX_fx32 kStandY = 155 * kFx, kTopLightY = 88 * kFx, kLightY = 128 * kFx;

// The order of the tests matters: a null handle stops before the member count is read, and an
// index past the end stops before its length is read. An empty member counts as absent.
BOOL Has(QJL_ArcTool *arc, u32 member) {
  return arc && member < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetDataLength(arc, member) > 0;
}

// Characters and screen are checked separately, so one missing member still lets the other load. A
// layer without a screen buffer is left alone.
void LoadLayer(QJL_ArcTool *arc, u32 chars, u32 screen, u32 layer, HeapID heap) {
  if (!QJL_BGSysIsScrHeapExists(layer)) return;
  if (Has(arc, chars)) QJL_BGSysLoadArcVCGRStatic(arc, chars, layer, 0, 0, FALSE, heap);
  if (Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, layer, 0, 0, 0, FALSE, heap);
}

// Handed to QJL_G3DSysCreate as its set-up callback; the 3D picture is shown through background
// plane 0.
void Setup3D() {
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  QJL_BGSysSet3DBGPriority(3);
}

// Whatever is not 1 or 2 gets layer 3's header, so callers must keep to layers 1 to 3.
const QJL_BGSysHeader *LayerSetup(u32 layer) {
  return layer == 1 ? &MUS_SHOT_PHOTO_BG1_SETUP : layer == 2 ? &MUS_SHOT_PHOTO_BG2_SETUP : &MUS_SHOT_PHOTO_BG3_SETUP;
}

// Comes first in MusShotPhoto_Create: the performers need the billboard scene made here, and the
// backgrounds and texts need the layers.
void SetUpGraphics(MusShotPhoto *p) {
  const HeapID h = p->heapId;
  QJL_G3DSysCreate(0, 2, 0, 4, 0, h, Setup3D);
  QJL_BGSysSet3DBGPriority(3);
  // The orthographic view is 0xC000 / 4096 = 12 units high and 0x10000 / 4096 = 16 wide. On a 256
  // by 192 screen that is 16 pixels a unit, the same factor by which MusItemDraw_UpdateSystem
  // divides its pixel positions.
  p->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, 0xC000, 0, 0, 0x10000, 4096, 4096000, 0, &MUS_SHOT_PHOTO_CAMERA_POS,
                                  &MUS_SHOT_PHOTO_CAMERA_UP, &MUS_SHOT_PHOTO_CAMERA_TARGET, h);
  QJL_G3DCameraFlush(p->camera);
  G3X_SetEdgeColorTable((const GXRgb *)MUS_SHOT_PHOTO_EDGE_COLORS);
  G3X_EdgeMarking(FALSE);
  G3X_AntiAlias(TRUE);
  G3X_AlphaBlend(TRUE);
  p->bbScene = BillboardActorScene_Create(&sBillboardSetup, h);
  BillboardActorScene_SetScale(p->bbScene, &sBillboardSetup.scale);
  for (u32 layer : {1u, 2u, 3u}) {
    // A layer that can't be created is skipped, which is why later steps ask
    // QJL_BGSysIsScrHeapExists before they touch one.
    if (!QJL_BGSysCreateBG(layer, LayerSetup(layer), BG_MODE_TEXT)) continue;
    QJL_BGSysSetBGEnabled(layer, TRUE);
    QJL_BGSysClearChar(layer);
    QJL_BGSysClearScr(layer);
  }
  QJL_BGSysMoveBGReq(2, 3, BG2_SCROLL_Y);
}

void LoadBackgrounds(MusShotPhoto *p) {
  const HeapID h = p->heapId;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, h)) {
    // Each palette is 32 bytes, 16 colours of 16 bits. This one goes to byte 0 and member 2 to
    // byte 32, so neither overwrites the other.
    if (Has(arc, 3)) QJL_G2DIOLoadArcVCLR(arc, 3, G2DIO_PLTT_MAIN_BG, 0, 0, 32, h);
    LoadLayer(arc, 9, 15, 2, h);
    if (Has(arc, 2)) QJL_G2DIOLoadArcVCLR(arc, 2, G2DIO_PLTT_MAIN_BG, 0, 32, 32, h);
    LoadLayer(arc, 8, 14, 3, h);
    QJL_ArcToolFree(arc);
  }
  for (u32 layer : {2u, 3u})
    if (QJL_BGSysIsScrHeapExists(layer)) QJL_BGSysLoadScr(layer);
  // The stage under the shade layer; where a spotlight's sprite shapes the
  // sprite window the shade is absent.
  G2_SetBlendAlpha(PLANE_BG3, PLANE_BG0, 0, 10);
  G2_SetWndOBJInsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_OBJ, TRUE);
  G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  // 4 is the mask bit of the sprite window alone; the two rectangular windows stay off.
  GX_SetVisibleWnd(4);
}

// Bit i of topMask marks place i as a top scorer. The draw systems are made first because the
// performer system is built on them.
void SetUpPerformers(MusShotPhoto *p, u32 topMask) {
  const HeapID h = p->heapId;
  p->voskDraw = MusVoskDraw_InitSystem(h);
  // Has to precede the first creature: the sprite loader reads the base once, when it works out a
  // sprite's upload address, so a later change would not move it.
  MusVoskDraw_SetTexBase(p->voskDraw, VOSK_TEX_BASE);
  p->itemDraw = MusItemDraw_InitSystem(p->bbScene, ITEM_ENTRIES, h);
  p->voskSys = StaActVosk_InitSystem(h, nullptr, p->voskDraw, p->itemDraw, p->bbScene);
  for (u32 i = 0; i < MUSICAL_SHOT_VOSKS; i++) {
    p->performers[i] = StaActVosk_CreateVosk(p->voskSys, p->vosks[i]);
    // A performer that could not be made leaves its place empty; the null is checked again before
    // positioning, and the place still gets its light.
    if (!p->performers[i]) continue;
    StaActVosk_StopAnime(p->performers[i]);
    StaActVosk_SetShowItem(p->performers[i], 1);
  }
  // The top scorers stand in front: the others take the first depths.
  FX_fx32 depth[MUSICAL_SHOT_VOSKS] = {};
  // Two passes hand out rising depths. With topMask 4, places 0, 1 and 3 take 80, 110 and 140 in
  // the first pass and place 2 takes 170 in the second.
  FX_fx32 next = kFirstDepth;
  for (u32 top = 0; top < 2; top++)
    for (u32 i = 0; i < MUSICAL_SHOT_VOSKS; i++)
      if ((topMask >> i & 1) == top) depth[i] = next, next += kDepthStep;
  p->lightSys = StaActLight_InitSystem(h, nullptr);
  for (u32 i = 0; i < MUSICAL_SHOT_VOSKS; i++) {
    const BOOL isTop = (topMask >> i & 1) != 0;
    const FX_fx32 x = MusShotPhoto_GetVoskX(i);
    if (p->performers[i]) {
      const VEC_Vec at{x, kStandY, depth[i]};
      StaActVosk_SetPosition(p->performers[i], &at);
      if (isTop) StaActVosk_SetPositionOffset(p->performers[i], &sTopScorerOffset);
    }
    p->lights[i] = StaActLight_AddLight(p->lightSys, LIGHT_KIND);
    if (p->lights[i]) {
      const VEC_Vec at{x, isTop ? kTopLightY : kLightY, sLightDepth};
      StaActLight_SetPosition(p->lights[i], &at);
    }
  }
}

// Each window stays null if its layer is absent, so every use of one is guarded. The fonts are
// kept in p until MusShotPhoto_Delete; strings, message data and word set are released here.
void PrintTexts(MusShotPhoto *p, const MusicalShotData &shot) {
  const HeapID h = p->heapId;
  if (QJL_BGSysIsScrHeapExists(TEXT_LAYER)) {
    p->dateWin = BmpWin_CreateDynamic(TEXT_LAYER, 24, 22, 8, 2, TEXT_PALETTE, FALSE);
    p->titleWin = BmpWin_CreateDynamic(TEXT_LAYER, 1, 1, 30, 2, TEXT_PALETTE, FALSE);
  }
  for (BmpWin *win : {p->dateWin, p->titleWin})
    if (win) QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  p->dateFont = QJL_FontCreate(FONT_ARC, FONT_DATE, 0, 0, h);
  p->titleFont = QJL_FontCreate(FONT_ARC, FONT_TITLE, 0, 0, h);
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARC, h)) {
    if (Has(font, FONT_PALETTE)) QJL_G2DIOLoadArcVCLRDefault(font, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 320, 32, h);
    QJL_ArcToolFree(font);
  }
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, h)) {
    // The line count is checked before the line is loaded, so a shorter message file gives no date
    // instead of a read past its end.
    QJL_StrBuf *format = MSG_DATE < QJL_MsgDataGetLineCount(msg) ? QJL_MsgDataLoadStrbufNew(msg, MSG_DATE) : nullptr;
    if (format && p->dateWin) {
      QJL_WordSet *words = QJL_WordSetSystemCreateDefault(h);
      // The header packs the date as 7 bits from bit 9, 5 bits from bit 16 and 6 bits from bit 21.
      // A header of 52631552 gives 12, 3 and 25, each printed two digits wide.
      WordSetNumber(words, 0, (s32)(shot.header >> 9 & 0x7F), 2, NUMBER_ZEROS, TRUE);
      WordSetNumber(words, 1, (s32)(shot.header >> 16 & 0x1F), 2, NUMBER_ZEROS, TRUE);
      WordSetNumber(words, 2, (s32)(shot.header >> 21 & 0x3F), 2, NUMBER_ZEROS, TRUE);
      QJL_StrBuf *date = QJL_StrBufCreate(64, h);
      QJL_WordSetFormatStrbuf(words, date, format);
      QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(p->dateWin), 0, 0, date, p->dateFont, DATE_COLOUR);
      QJL_StrBufFree(date);
      QJL_WordSetSystemFree(words);
    }
    if (format) QJL_StrBufFree(format);
    QJL_MsgDataFree(msg);
  }
  if (p->titleWin) {
    u16 chars[MUSICAL_SHOT_TITLE_CHARS];
    std::memcpy(chars, shot.title, sizeof chars);
    // A title that fills the whole field gives up its last character to the terminator, since
    // QJL_StrBufLoadString gets no length and relies on the end mark.
    chars[MUSICAL_SHOT_TITLE_CHARS - 1] = CHAR_EOM;
    QJL_StrBuf *title = QJL_StrBufCreate(MUSICAL_SHOT_TITLE_CHARS + 1, h);
    QJL_StrBufLoadString(title, chars);
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(p->titleWin), 0, 0, title, p->titleFont, TITLE_COLOUR);
    QJL_StrBufFree(title);
  }
  // Drawing so far changed the bitmaps; characters and map are flushed here, before the layer's
  // screen is loaded below.
  for (BmpWin *win : {p->dateWin, p->titleWin})
    if (win) BmpWin_FlushChar(win), BmpWin_FlushMap(win);
  if (QJL_BGSysIsScrHeapExists(TEXT_LAYER)) QJL_BGSysLoadScr(TEXT_LAYER);
}

} // namespace

// A place past the end reads the last entry: with four places, 7 gives the x of place 3.
FX_fx32 MusShotPhoto_GetVoskX(u32 place) {
  return sVoskPosX[place < MUSICAL_SHOT_VOSKS ? place : MUSICAL_SHOT_VOSKS - 1];
}

// The index wraps, so 5 reads participant 1 of four. The entry is copied out as bytes, which asks
// no alignment of the record. The caller owns the result and frees it with QJL_HeapFree.
MusicalVoskParam *MusShotPhoto_MakeVosk(const MusicalShotData *shot, u32 i, HeapID heap) {
  MusicalShotVosk e;
  std::memcpy(&e, (const u8 *)shot + offsetof(MusicalShotData, vosks) + i % MUSICAL_SHOT_VOSKS * sizeof e, sizeof e);
  MusicalVoskParam *v =
      MusicalSystem_InitVosk(e.species, (u8)(e.look & 3), (u8)(e.look >> 3), (u8)(e.look >> 2 & 1), e.personality, heap);
  for (u32 k = 0; k < MUSICAL_SHOT_PROPS; k++) {
    const MusicalShotProp &q = e.props[k];
    if (q.equipPos == MUSICAL_POS_NONE) continue;
    if (q.equipPos >= MUSICAL_EQUIPS) {
      std::fprintf(stderr, "qzport: musical photo: participant %u's prop %u at equip position %u left off\n", i, k,
                   q.equipPos);
      continue;
    }
    // Two props at one position leave the later one in place, and order records its index in the
    // record.
    v->equips[q.equipPos].prop = q.prop;
    v->equips[q.equipPos].angle = q.angle;
    v->equips[q.equipPos].order = (u8)k;
  }
  return v;
}

// Null input gives null. The set-up works from the local copy, while p->shot keeps the caller's
// own pointer, which MusShotPhoto_Delete does not free.
MusShotPhoto *MusShotPhoto_Create(const MusicalShotData *photo, HeapID heap) {
  if (!photo) return nullptr;
  MusShotPhoto *p = (MusShotPhoto *)QJL_HeapAlloc(heap, sizeof(MusShotPhoto), TRUE);
  std::memset(p, 0, sizeof *p);
  p->heapId = heap;
  p->shot = photo;
  MusicalShotData shot;
  std::memcpy(&shot, photo, sizeof shot);
  for (u32 i = 0; i < MUSICAL_SHOT_VOSKS; i++) p->vosks[i] = MusShotPhoto_MakeVosk(&shot, i, heap);
  SetUpGraphics(p);
  LoadBackgrounds(p);
  // Bits 5 to 8 of the header hold one top scorer bit per place; bits 0 to 4, used below, hold the
  // background number, 0 to 31.
  SetUpPerformers(p, shot.header >> 5 & 0xF);
  PrintTexts(p, shot);
  p->bgSys = StaActBg_InitSystem(heap, nullptr);
  StaActBg_LoadBg(p->bgSys, (u8)(shot.header & 0x1F));
  // Performers and background get the same scroll, so they stay lined up with each other.
  StaActVosk_SetScrollOffset(p->voskSys, SCROLL);
  StaActBg_SetScrollOffset(p->bgSys, SCROLL);
  return p;
}

// Runs one frame: first the updates, then the 3D reset and camera, then the drawing, with the
// buffer swap requested last.
void MusShotPhoto_Main(MusShotPhoto *p) {
  if (!p) return;
  StaActVosk_UpdateSystem(p->voskSys);
  MusVoskDraw_UpdateSystem(p->voskDraw);
  StaActLight_UpdateSystem(p->lightSys);
  QJL_G3DSysReset();
  QJL_G3DCameraFlush(p->camera);
  QJL_G3DSysMtxViewFlush();
  StaActLight_DrawSystem(p->lightSys);
  StaActVosk_DrawSystem(p->voskSys);
  MusVoskDraw_DrawSystem(p->voskDraw);
  // Must follow the creature drawing, because the sprite markers met while drawing are what fill
  // in the equip positions, through MusVoskDraw_CellCallback.
  StaActVosk_UpdateSystem_Item(p->voskSys);
  StaActBg_DrawSystem(p->bgSys);
  BillboardActorScene_Draw(p->bbScene, p->camera, nullptr);
  QJL_G3DSysReqSwapBuffers();
}

// Takes things down from users to used: the performer system before its two draw systems, and the
// prop system before the billboard scene, which it still calls to delete its props.
void MusShotPhoto_Delete(MusShotPhoto *p) {
  if (!p) return;
  StaActLight_TermSystem(p->lightSys);
  StaActBg_TermSystem(p->bgSys);
  StaActVosk_TermSystem(p->voskSys);
  MusVoskDraw_TermSystem(p->voskDraw);
  MusItemDraw_TermSystem(p->itemDraw);
  for (BmpWin *win : {p->dateWin, p->titleWin})
    if (win) BmpWin_Free(win);
  if (p->dateFont) QJL_FontFree(p->dateFont);
  if (p->titleFont) QJL_FontFree(p->titleFont);
  for (u32 layer : {3u, 1u, 2u}) QJL_BGSysReleaseBG(layer);
  BillboardActorScene_Delete(p->bbScene);
  QJL_G3DCameraFree(p->camera);
  QJL_G3DSysFree();
  QJL_BGSysReleaseBG(0);
  // The parameter blocks made by MusShotPhoto_MakeVosk belong to p and go only after the
  // performers built from them.
  for (MusicalVoskParam *v : p->vosks)
    if (v) QJL_HeapFree(v);
  QJL_HeapFree(p);
}

} // namespace QZ_NS
