// The dressing room's screen: the creature in the middle of the touch
// screen, the ring of owned props, the slide to the confirmation, the
// outfit kept, the first visit's tutorial and the wait for the others in a
// linked musical.
#include "m2/dup_fitting.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gfd/gfd_vram.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/billboard_actor.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/mus_comm.h"
#include "m2/musical_draw.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/musical_system.h"
#include "m2/game_system.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wipe.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Read in two places: SetUpGraphics sets the video memory banks from it and then creates the
// sprite system with it, so both work from the same split.
QZ_MACHDATA static QJL_BGSysVRAMBanks DUP_FITTING_VRAM_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_DUP_FITTING_VRAM_CONFIG", DUP_FITTING_VRAM_CONFIG, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig DUP_FITTING_LCD_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_DUP_FITTING_LCD_CONFIG", DUP_FITTING_LCD_CONFIG, "s32*4")
#define QZ_DUP_BG_SETUP(n)                                                                                        \
  QZ_MACHDATA static QJL_BGSysHeader DUP_FITTING_BG##n##_SETUP;                                                  \
  QZ_ASSET(QZ_GAME_CODE, "dup_fitting_DUP_FITTING_BG" #n "_SETUP", DUP_FITTING_BG##n##_SETUP,                    \
           "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_DUP_BG_SETUP(1)
QZ_DUP_BG_SETUP(2)
QZ_DUP_BG_SETUP(3)
QZ_DUP_BG_SETUP(4)
QZ_DUP_BG_SETUP(5)
QZ_DUP_BG_SETUP(6)
QZ_DUP_BG_SETUP(7)
#undef QZ_DUP_BG_SETUP
QZ_MACHDATA static VEC_Vec DUP_FITTING_CAMERA_POSITION;
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_DUP_FITTING_CAMERA_POSITION", DUP_FITTING_CAMERA_POSITION, "s32")
QZ_MACHDATA static VEC_Vec DUP_FITTING_CAMERA_UP;
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_DUP_FITTING_CAMERA_UP", DUP_FITTING_CAMERA_UP, "s32")
QZ_MACHDATA static VEC_Vec DUP_FITTING_CAMERA_TARGET;
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_DUP_FITTING_CAMERA_TARGET", DUP_FITTING_CAMERA_TARGET, "s32")
QZ_MACHDATA static u16 DUP_FITTING_EDGE_COLORS[8];
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_DUP_FITTING_EDGE_COLORS", DUP_FITTING_EDGE_COLORS, "u16")
// The tutorial hand's two moves: from P1 to P2 and from P3 to P4 (x, y).
QZ_MACHDATA static s16 sTutorialPoints[8];
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_sTutorialPoints", sTutorialPoints, "s16")
// The ring's vertical radius during the slide is slide * k + b (k in
// 1/4096), the loose props' vertical distance grows by slide * k.
QZ_MACHDATA static s32 sSlideRadius[2];
QZ_ASSET(QZ_GAME_CODE, "dup_fitting_sSlideRadius", sSlideRadius, "s32")

namespace {

// The underlying type is u32, so the signed counters (slide, panelSlide) are compared against
// casts to s32; without the cast a negative value would compare as a huge one. The steps fix the
// timing: 192 / 6 makes the slide 32 frames, 128 / 8 makes the panels 16.
enum : u32 {
  ARC = 45,
  MSG_ARC = 2,
  MSG_SCREEN = 35,
  MSG_PROPS = 93,
  MSG_CATEGORIES = 96,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MSG_LAYER = 7,
  FRAME_CHAR = 128,  // the message box frame on the message layer
  FRAME_PALETTE = 12,
  SPRITES = 24,
  VBLANK_PRIORITY = 8,
  SE_ENTRY = 1358,
  SE_BACK = 1961,
  MUSIC = 1108,
  SLIDE_END = 192,
  SLIDE_STEP = 6,
  PANEL_END = 128,
  PANEL_STEP = 8,
  FINISH_FRAMES = 60,
  FADE_FRAMES = 60,
  BLINK_FRAMES = 90,
  BLINK_HALF = 45,
  TURN_FRAMES = 15,
  WAIT_FRAMES = 30,
  MOVE_FRAMES = 60,
  RES_PLTT = 0,
  RES_CHARS = 1,
  RES_CELLS = 2,
  SET_BUTTONS = 0,
  SET_SPARKLES = 1,
  SET_EFFECTS = 2,
  MSG_NAME = 0,
  MSG_CONFIRM = 1,
  MSG_WAITING = 2,
  MSG_PROP = 3,
  MSG_FILTER = 4,
  MSG_NO_FILTER = 5,
  MSG_FIRST_VISIT = 6,
};

void VBlank(QJL_TCB *, void *work);

// A null archive, a number past the end and an empty member all give false. The loaders below ask
// this first, so an absent graphic is left out and the rest of the screen still comes up.
BOOL Has(QJL_ArcTool *arc, u32 member) {
  return arc && member < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetDataLength(arc, member) > 0;
}

// Indexed by layer number, valid for 1 to 7 and without a range check. Slot 0 is null because BG0
// shows the 3D picture and gets no text layer.
const QJL_BGSysHeader *LayerSetup(u32 layer) {
  const QJL_BGSysHeader *setups[] = {nullptr,
                                     &DUP_FITTING_BG1_SETUP,
                                     &DUP_FITTING_BG2_SETUP,
                                     &DUP_FITTING_BG3_SETUP,
                                     &DUP_FITTING_BG4_SETUP,
                                     &DUP_FITTING_BG5_SETUP,
                                     &DUP_FITTING_BG6_SETUP,
                                     &DUP_FITTING_BG7_SETUP};
  return setups[layer];
}

void Setup3D() {
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  QJL_BGSysSet3DBGPriority(1);
}

// Does nothing when the layer could not be created or the member is absent, so LoadResources can
// go through its list without checking results.
void LoadChars(QJL_ArcTool *arc, u32 member, u32 layer, HeapID h) {
  if (QJL_BGSysIsScrHeapExists(layer) && Has(arc, member)) QJL_BGSysLoadArcVCGRStatic(arc, member, layer, 0, 0, FALSE, h);
}

void LoadScreen(QJL_ArcTool *arc, u32 member, u32 layer, HeapID h) {
  if (QJL_BGSysIsScrHeapExists(layer) && Has(arc, member)) QJL_G2DIOLoadVSCRSync(arc, member, layer, 0, 0, 0, FALSE, h);
}

// The planes of both screens are switched off before the memory banks are reassigned, so that
// nothing half set up is displayed. The 3D system, the background system, the window allocator and
// the sprite system follow in that order, and the layers are made only once the background system
// exists.
void SetUpGraphics(DupFitting *w) {
  const HeapID h = w->heapId;
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  Wipe_SetScreenCovered(0, 0);
  Wipe_SetScreenCovered(1, 0);
  Wipe_HideWindows(0);
  Wipe_HideWindows(1);
  G2_BlendNone();
  GX_SetDispSelect(1);
  QJL_BGSysSetVRAMBanks(&DUP_FITTING_VRAM_CONFIG);
  QJL_G3DSysCreate(0, 2, 0, 1, 0, h, Setup3D);
  // The orthographic view is 0x10000 by 0xC000 in 1/4096, that is 16 by 12 units for 256 by 192
  // pixels. One unit is therefore 16 pixels, which is where the divisions by 16 in SetUpCreature
  // come from.
  w->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, 0xC000, 0, 0, 0x10000, 4096, 4096000, 0,
                                  &DUP_FITTING_CAMERA_POSITION, &DUP_FITTING_CAMERA_UP, &DUP_FITTING_CAMERA_TARGET, h);
  QJL_G3DCameraFlush(w->camera);
  G3X_SetEdgeColorTable((const GXRgb *)DUP_FITTING_EDGE_COLORS);
  G3X_EdgeMarking(FALSE);
  QJL_BGSysCreate(h);
  BmpWin_InitAllocator(h);
  QJL_BGSysSetLCDConfig(&DUP_FITTING_LCD_CONFIG);
  QJL_BGSysSet3DBGPriority(1);
  for (u32 layer : {1u, 2u, 3u, 7u, 4u, 5u, 6u}) {
    // A layer that cannot be created is skipped; the loaders later notice it through
    // QJL_BGSysIsScrHeapExists.
    if (!QJL_BGSysCreateBG(layer, LayerSetup(layer), BG_MODE_TEXT)) continue;
    QJL_BGSysSetBGEnabled(layer, TRUE);
    QJL_BGSysClearChar(layer);
    QJL_BGSysClearScr(layer);
  }
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  // First and second targets are the same four planes. The upper pixel counts 4/16 and the one
  // below 16/16, so a blended layer adds a quarter of its colour to an undimmed background.
  G2S_SetBlendAlpha(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, 4,
                    16);
  ClActSys_Create(&gClActSysSetupSplitScreens, &DUP_FITTING_VRAM_CONFIG, h);
  w->cellUnit = ClActUnit_Create(SPRITES, 0, h);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  w->scene = BillboardActorScene_Create(BillboardActor_DefaultConfig(), h);
}

// All four members must be present or nothing is loaded. The ids are set to -1 first, and that
// value is what AddSprite and DupFitting_Free test to leave an unloaded set alone. Buttons and
// effects share the main screen's sprite palettes, hence their different offsets, 0 and 64.
void LoadSpriteSet(DupFitting *w, u32 set, u32 pltt, u32 chars, u32 cells, u32 anims, u32 vram, u32 offset) {
  QJL_ArcTool *arc = w->arc;
  s32 *r = w->res[set];
  r[RES_PLTT] = r[RES_CHARS] = r[RES_CELLS] = -1;
  if (!Has(arc, pltt) || !Has(arc, chars) || !Has(arc, cells) || !Has(arc, anims)) return;
  r[RES_PLTT] = ClActSys_LoadPlttRange(arc, pltt, vram, offset, 0, 1, w->heapId);
  r[RES_CHARS] = ClActSys_LoadChars(arc, chars, FALSE, vram, w->heapId);
  r[RES_CELLS] = ClActSys_LoadCellAnims(arc, cells, anims, w->heapId);
}

// Returns null when the sprite unit or any part of the set is missing. The null is stored in the
// DupFitting field as it is, so each use of a sprite has to test for it, as Show does.
ClActor *AddSprite(DupFitting *w, u32 set, s16 x, s16 y, u16 sequence, u32 vram) {
  const s32 *r = w->res[set];
  if (!w->cellUnit || r[RES_PLTT] < 0 || r[RES_CHARS] < 0 || r[RES_CELLS] < 0) return nullptr;
  ClActorSetup setup{};
  setup.x = x;
  setup.y = y;
  setup.sequence = sequence;
  return ClActor_Create(w->cellUnit, (u16)r[RES_CHARS], (u16)r[RES_PLTT], (u16)r[RES_CELLS], &setup, vram, w->heapId);
}

void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

void LoadResources(DupFitting *w) {
  QJL_ArcTool *arc = w->arc;
  const HeapID h = w->heapId;
  if (Has(arc, 4)) QJL_G2DIOLoadArcVCLRDefault(arc, 4, G2DIO_PLTT_MAIN_BG, 0, 0, h);
  LoadChars(arc, 7, 3, h);
  LoadScreen(arc, 12, 3, h);
  LoadScreen(arc, 11, 2, h);
  if (Has(arc, 3)) QJL_G2DIOLoadArcVCLRDefault(arc, 3, G2DIO_PLTT_SUB_BG, 0, 0, h);
  LoadChars(arc, 10, 4, h);
  LoadScreen(arc, 16, 4, h);
  LoadScreen(arc, 15, 6, h);
  LoadScreen(arc, 14, 5, h);
  LoadChars(arc, 9, 7, h);
  LoadScreen(arc, 13, 7, h);
  // The two panels start 128 pixels out, in opposite directions. These are the values UpdatePanels
  // computes for panelSlide 0, so its first step carries on without a jump.
  QJL_BGSysMoveBGReq(6, 0, 128);
  QJL_BGSysMoveBGReq(5, 0, -128);
  LoadSpriteSet(w, SET_BUTTONS, 2, 8, 20, 24, CLACT_VRAM_MAIN, 0);
  LoadSpriteSet(w, SET_SPARKLES, 1, 6, 19, 23, CLACT_VRAM_SUB, 0);
  LoadSpriteSet(w, SET_EFFECTS, 0, 5, 17, 21, CLACT_VRAM_MAIN, 64);
  // Height 224 is below the 192-line screen. PlaceSlide gives the same height while the slide is
  // at 128 or less, so the buttons stay out of sight until the confirmation is near.
  w->buttons[0] = AddSprite(w, SET_BUTTONS, 32, 224, 0, CLACT_VRAM_MAIN);
  w->buttons[1] = AddSprite(w, SET_BUTTONS, 224, 224, 1, CLACT_VRAM_MAIN);
  w->hand = AddSprite(w, SET_BUTTONS, 128, 96, 2, CLACT_VRAM_MAIN);
  Show(w->hand, FALSE);
}

// Without a creature in the parameters the draw system still exists but w->vosk stays null, and
// the code that uses it tests for that.
void SetUpCreature(DupFitting *w) {
  w->voskDraw = MusVoskDraw_InitSystem(w->heapId);
  MusVoskDraw_SetTexBase(w->voskDraw, 0x50000);
  MusVoskDraw_SetPlttBase(w->voskDraw, 16352);
  if (!w->param || !w->param->vosk) return;
  w->vosk = MusVoskDraw_AddVosk(w->voskDraw, w->param->vosk, FALSE);
  // One update and draw pass runs before the creature's mark is read for its placing.
  MusVoskDraw_UpdateSystem(w->voskDraw);
  MusVoskDraw_DrawSystem(w->voskDraw);
  if (!w->vosk) return;
  const VEC_Vec *mark = MusVoskDraw_GetMarkPos4(w->vosk);
  // Moves the creature so that its mark lands on a fixed spot. Pixels times 4096 divided by 16
  // give view units: 0x80000 is 128 pixels, so a mark at x 0 puts the creature at 0x8000, 8 units
  // across and the middle of the 16-unit view.
  const VEC_Vec at = {(0x80000 - mark->x) / 16, (mark->y + 0x50000) / 16, 0x28000};
  MusVoskDraw_SetPosition(w->vosk, &at);
}

// The inventory comes first because the ring nodes and the shadow are built from its entries and
// its draw system, and the four lists must exist before a saved outfit is laid out on them.
void SetUpProps(DupFitting *w) {
  MusicalSave *save = w->param ? w->param->save : nullptr;
  DupFitting_InitInventory(w, save);
  w->ringList = DupFittingItemList_Create(w->heapId, DUP_FITTING_RING_LIST);
  w->stageList = DupFittingItemList_Create(w->heapId, DUP_FITTING_STAGE_LIST);
  w->wornList = DupFittingItemList_Create(w->heapId, DUP_FITTING_WORN_LIST);
  w->returnList = DupFittingItemList_Create(w->heapId, DUP_FITTING_RETURN_LIST);
  const VEC_Vec at = {0, 0, 0};
  // The ring has a fixed number of nodes, filled from the first entries whatever the count of
  // owned props, so the entries array must hold at least DUP_FITTING_RING_NODES elements. A node
  // may have no draw object.
  for (u32 i = 0; i < DUP_FITTING_RING_NODES; i++) {
    DupFittingItemNode *n = DupFittingItemNode_Create(w->heapId, w->itemDraw, &w->entries[i], &at);
    if (n->draw) MusItemDraw_SetUseOffset(w->itemDraw, n->draw, 0);
    DupFittingItemList_AddTail(w->ringList, n);
  }
  // The shadow: prop 0's texture in a material of its own.
  w->shadowProp = DUP_FITTING_NO_PROP;
  // At first the shadow borrows entry 0's material. Comparing shadowMaterial with
  // entries[0].normalMaterial is how VBlank and FreeInventory later tell this borrowed material
  // from one made for the shadow, which has to be released.
  w->shadowMaterial = (u16)w->entries[0].normalMaterial;
  if (w->count > 0) {
    w->shadow = MusItemDraw_AddItemWithMaterial(w->itemDraw, w->entries[0].prop, w->shadowMaterial, &at);
    if (w->shadow) {
      MusItemDraw_SetVisible(w->itemDraw, w->shadow, 0);
      MusItemDraw_SetSize(w->itemDraw, w->shadow, 4096, 4096);
      MusItemDraw_SetShadowPalette(w->itemDraw, w->shadow, 0);
    }
  }
  w->newMarkerMaterial = Has(w->arc, 25) ? BillboardActorScene_AddMaterialArcTex(w->scene, ARC, 25, 2, 0x22, 32, 32) : 0;
  const u32 hidden = 1;
  // One marker per ring node, made up front and hidden until the node needs it.
  for (u32 i = 0; i < DUP_FITTING_RING_NODES; i++) {
    w->newMarkers[i] = BillboardActorScene_AddNewActor(w->scene, w->newMarkerMaterial, 4096, 4096, &at, 31, 0, 0);
    BillboardActorScene_SetActorHidden(w->scene, w->newMarkers[i], &hidden);
  }
  if (save) DupFitting_LaySavedOutfit(w, MusicalSave_GetEquips(save));
  DupFitting_RefreshRingMaterials(w);
  // Signed arithmetic is needed here: with no props the result is -0x8000, which is then raised to
  // 0. 0x8000 is half a turn in the 16-bit angles used for the ring.
  w->ringOffset = (s32)w->count * (s32)DUP_FITTING_SLOT - 0x8000;
  if (w->ringOffset < 0) w->ringOffset = 0;
  DupFitting_UpdateCarousel(w, w->ringRotation, 0, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
}

// The sparkles are shown from the start on the sub screen, while the finish and touch effects wait
// hidden on the main one until a press shows them. A sprite that could not be made is left as
// null.
void SetUpEffects(DupFitting *w) {
  for (u32 i = 0; i < DUP_FITTING_SPARKLES; i++) {
    w->sparkles[i] = AddSprite(w, SET_SPARKLES, 0, 0, 0, CLACT_VRAM_SUB);
    Show(w->sparkles[i], TRUE);
    if (w->sparkles[i]) ClActor_SetAutoAnim(w->sparkles[i], TRUE);
  }
  w->finishEffect = AddSprite(w, SET_EFFECTS, 128, 96, 0, CLACT_VRAM_MAIN);
  w->touchEffect = AddSprite(w, SET_EFFECTS, 128, 96, 2, CLACT_VRAM_MAIN);
  for (ClActor *a : {w->finishEffect, w->touchEffect}) {
    Show(a, FALSE);
    if (a) ClActor_SetAutoAnim(a, TRUE);
  }
}

void SetUpTexts(DupFitting *w) {
  const HeapID h = w->heapId;
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, h);
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_SCREEN, h);
  w->propNames = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_PROPS, h);
  w->categoryNames = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_CATEGORIES, h);
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARC, h)) {
    // Offset 448 is 14 palettes of 32 bytes, so the font colours go into palette 14, the number
    // UpdatePanels passes when it creates the message window. The two must change together.
    if (Has(font, FONT_PALETTE)) QJL_G2DIOLoadArcVCLRDefault(font, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 448, 32, h);
    QJL_ArcToolFree(font);
  }
  w->printQueue = PrintQueue_CreateDefault(h);
  w->words = QJL_WordSetSystemCreateDefault(h);
  // The frame's characters and palette go where BmpWin_MakeFrameScreen is later told to find them,
  // through the same two constants.
  LoadSysMsgBox(MSG_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, h);
}

// ---- messages

QJL_StrBuf *LoadLine(QJL_MsgData *msg, u32 index) {
  // A null file or a line past its end gives null. Otherwise the caller owns the returned buffer
  // and must free it.
  if (!msg || index >= QJL_MsgDataGetLineCount(msg)) return nullptr;
  return QJL_MsgDataLoadStrbufNew(msg, index);
}

// If the line cannot be loaded the slot stays as it was, which after the callers'
// QJL_WordSetClearAll means empty.
void SetWord(DupFitting *w, u32 slot, QJL_MsgData *msg, u32 index) {
  if (QJL_StrBuf *s = LoadLine(msg, index)) {
    QJL_WordSetSetStrbuf(w->words, slot, s, 0, TRUE);
    QJL_StrBufFree(s);
  }
}

// Starts a message in place of any still printing. The text is drawn into the window's bitmap, and
// the printing flag tells UpdatePrinting to send it to the screen once the queue is empty. With no
// window the call just clears the queue.
void Print(DupFitting *w, u32 message, BOOL withWords) {
  PrintQueue_Clear(w->printQueue);
  if (!w->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), 15);
  QJL_StrBuf *line = LoadLine(w->messages, message);
  if (!line) return;
  if (withWords) {
    QJL_StrBuf *out = QJL_StrBufCreate(128, w->heapId);
    QJL_WordSetFormatStrbuf(w->words, out, line);
    QJL_StrBufFree(line);
    // The template is already freed and line now holds the formatted text, so the single free at
    // the end serves both cases.
    line = out;
  }
  PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(w->window), 2, 2, line, w->font, 1088);
  QJL_StrBufFree(line);
  w->printing = 1;
}

// Prints a message with the creature's nickname in word slot 0. Without a creature the slot stays
// cleared and the message is printed all the same.
void PrintName(DupFitting *w, u32 message) {
  QJL_WordSetClearAll(w->words);
  PartyVsk *vsk = w->param && w->param->vosk ? w->param->vosk->vsk : nullptr;
  if (vsk) loadVoskelNicknameToStrbuf(w->words, 0, vsk);
  Print(w, message, TRUE);
}

u32 GroupNameLine(u32 group) { return group == 3 ? 23 : group + 16; }

void PrintProp(DupFitting *w, u16 prop) {
  QJL_WordSetClearAll(w->words);
  SetWord(w, 0, w->propNames, (u32)prop + 3);
  const MusItemData *data = MusItemDraw_GetItemData(w->itemDraw);
  SetWord(w, 1, w->categoryNames, (u32)MusItemData_GetCategory(data, prop) + 16);
  Print(w, MSG_PROP, TRUE);
}

void PrintFilter(DupFitting *w) {
  QJL_WordSetClearAll(w->words);
  if (w->filterGroup == DUP_FITTING_GROUP_ALL) {
    Print(w, MSG_NO_FILTER, FALSE);
    return;
  }
  SetWord(w, 0, w->categoryNames, GroupNameLine(w->filterGroup));
  Print(w, MSG_FILTER, TRUE);
}

// Returns at once when the window is already closed, so UpdatePanels can call it on each finishing
// frame. It undoes what opening did: the message layer goes behind the other three again and gets
// back the screen that was cleared for the window.
void CloseWindow(DupFitting *w) {
  if (!w->windowOpen) return;
  QJL_BGSysSetBGPriority(7, 3);
  QJL_BGSysSetBGPriority(4, 0);
  QJL_BGSysSetBGPriority(5, 1);
  QJL_BGSysSetBGPriority(6, 2);
  LoadScreen(w->arc, 13, MSG_LAYER, w->heapId);
  w->printing = 0;
  // The queue is emptied before the window goes, because queued text is drawn into that window's
  // bitmap. The null afterwards keeps DupFitting_Free from freeing it again.
  PrintQueue_Clear(w->printQueue);
  if (w->window) BmpWin_Free(w->window);
  w->window = nullptr;
  w->windowOpen = 0;
}

// Slides the two panels in over 16 frames (the first step leaves offsets 120 and -120), and opens
// the message window on the frame after. Once finishing is set it closes the window and runs the
// slide backwards.
void UpdatePanels(DupFitting *w) {
  if (!w->finishing) {
    if (w->panelSlide < (s32)PANEL_END) {
      w->panelSlide += PANEL_STEP;
      QJL_BGSysMoveBGReq(6, 0, (s32)PANEL_END - w->panelSlide);
      QJL_BGSysMoveBGReq(5, 0, w->panelSlide - (s32)PANEL_END);
    } else if (!w->windowOpen) {
      if (QJL_BGSysIsScrHeapExists(MSG_LAYER)) {
        QJL_BGSysClearScr(MSG_LAYER);
        w->window = BmpWin_CreateDynamic(MSG_LAYER, 1, 19, 30, 4, 14, FALSE);
      }
      // Set even if no window could be made, so that the opening is not tried again on the next
      // frame.
      w->windowOpen = 1;
      PrintName(w, w->firstVisit ? MSG_FIRST_VISIT : MSG_NAME);
      if (w->window) BmpWin_MakeFrameScreen(w->window, FRAME_CHAR, FRAME_PALETTE);
    }
    return;
  }
  CloseWindow(w);
  if (w->panelSlide > 0) {
    w->panelSlide -= PANEL_STEP;
    if (w->panelSlide < 0) w->panelSlide = 0;
    QJL_BGSysMoveBGReq(6, 0, (s32)PANEL_END - w->panelSlide);
    QJL_BGSysMoveBGReq(5, 0, w->panelSlide - (s32)PANEL_END);
  }
}

// Waits while a message is printing; since the held prop is compared with shownProp, a change
// missed meanwhile is picked up on a later frame. With nothing held and shownProp already empty
// nothing is printed, which lets a filter message stay until a prop has been held and let go.
void UpdatePropName(DupFitting *w) {
  if (w->state != DUP_FITTING_STATE_DRESSING || w->printing) return;
  const DupFittingItemNode *n = w->heldNode;
  if (n && n->entry && n->entry->prop != DUP_FITTING_NO_PROP) {
    if (n->entry->prop != w->shownProp) {
      w->shownProp = n->entry->prop;
      PrintProp(w, w->shownProp);
    }
  } else if (!n && w->shownProp != DUP_FITTING_NO_PROP) {
    w->shownProp = DUP_FITTING_NO_PROP;
    PrintName(w, MSG_NAME);
  }
}

// The text reaches the screen in one go, when the queue has run empty. Then the message layer is
// raised to priority 0, the front, and layers 4 to 6 move back by one; CloseWindow reverses this.
void UpdatePrinting(DupFitting *w) {
  PrintQueue_Main(w->printQueue);
  if (w->printing && PrintQueue_IsEmpty(w->printQueue)) {
    if (w->window) {
      BmpWin_FlushChar(w->window);
      BmpWin_FlushMap(w->window);
    }
    QJL_BGSysSetBGPriority(4, 1);
    QJL_BGSysSetBGPriority(5, 2);
    QJL_BGSysSetBGPriority(6, 3);
    QJL_BGSysSetBGPriority(7, 0);
    w->printing = 0;
  }
}

// ---- per frame

void StartFadeOut(DupFitting *w) {
  QJL_WipeSet(0, 0, 0, 0x7FFF, 18, 1, w->heapId);
  QJL_SndBGMFadeOut(FADE_FRAMES);
  // Makes UpdatePanels close the message window and slide the panels out while the wipe runs.
  w->finishing = 1;
  w->state = DUP_FITTING_STATE_FADE_OUT;
}

// The restart matters because the effect may still be running, or have ended, from an earlier
// touch. UpdateSparkles hides it again when its animation stops.
void PlayTouchEffect(DupFitting *w, s32 x, s32 y) {
  if (!w->touchEffect) return;
  ClActor_SetPos(w->touchEffect, (s16)x, (s16)y);
  ClActor_RestartAnim(w->touchEffect);
  Show(w->touchEffect, TRUE);
}

void UpdateSparkles(DupFitting *w) {
  const u32 priority = QJL_BGSysGetBGPriority(4);
  for (u32 i = 0; i < DUP_FITTING_SPARKLES; i++) {
    ClActor *a = w->sparkles[i];
    if (!a) continue;
    // Layer 4 changes between priority 0 and 1 as the message window comes and goes, so the
    // sparkles take its present value each frame.
    ClActor_SetBgPriority(a, priority);
    if (w->sparkleCount[i] > 0) {
      w->sparkleCount[i]--;
      continue;
    }
    s32 x = (s32)QJL_RandomMTRange(56);
    if (QJL_RandomMTRange(2)) x = 256 - x;
    const s32 y = (s32)QJL_RandomMTRange(192);
    const u16 seq = (u16)((y <= 90 ? 2 : 0) + QJL_RandomMTRange(2));
    ClActor_SetPos(a, (s16)x, (s16)y);
    ClActor_ChangeSequence(a, seq);
    w->sparkleCount[i] = (u16)(400 + QJL_RandomMTRange(200));
  }
  if (w->touchEffect && ClActor_IsVisible(w->touchEffect) && !ClActor_IsAnimActive(w->touchEffect))
    Show(w->touchEffect, FALSE);
}

// Creature and props are updated before anything is drawn. The camera and view matrix must be sent
// before the 3D drawing that depends on them, and the buffer swap is requested last because it
// closes the frame's geometry.
void Draw(DupFitting *w) {
  MusVoskDraw_UpdateSystem(w->voskDraw);
  MusItemDraw_UpdateSystem(w->itemDraw);
  ClActSys_Draw();
  QJL_G3DSysReset();
  QJL_G3DCameraFlush(w->camera);
  QJL_G3DSysMtxViewFlush();
  MusVoskDraw_DrawSystem(w->voskDraw);
  BillboardActorScene_Draw(w->scene, w->camera, nullptr);
  QJL_G3DSysReqSwapBuffers();
}

// The shadow lies under the held prop.
void FollowShadow(DupFitting *w) {
  if (!w->shadow) return;
  // A prop counts here only while the touch is in hold mode; in other modes the shadow is hidden
  // even if heldNode is set.
  const DupFittingItemNode *n = w->touchMode == DUP_FITTING_TOUCH_HOLD ? w->heldNode : nullptr;
  if (n && n->draw) {
    MusItemDraw_CopyShadowPos(w->itemDraw, n->draw, w->shadow);
    MusItemDraw_SetVisible(w->itemDraw, w->shadow, 1);
  } else {
    MusItemDraw_SetVisible(w->itemDraw, w->shadow, 0);
  }
}

// One dressing frame on a touch; the category chosen and the finish button
// answer here.
void Dress(DupFitting *w, BOOL simulated, BOOL held, BOOL pressed, s32 x, s32 y) {
  // While the automatic turn runs, touches are not looked at.
  if (w->autoTurn) {
    DupFitting_UpdateAutoTurn(w);
  } else {
    // Group and state are noted before the touch is handled, because the handlers change them
    // inside w. The comparison afterwards is what prints the new filter and plays the touch effect
    // when the slide starts.
    const u16 group = w->filterGroup;
    const u32 state = w->state;
    if (simulated) DupFitting_ApplyTouch(w, held, pressed, x, y);
    else DupFitting_UpdateDressing(w);
    if (w->filterGroup != group) PrintFilter(w);
    if (state != w->state && w->state == DUP_FITTING_STATE_SLIDE_OUT) PlayTouchEffect(w, w->touchX, w->touchY);
    DupFitting_SettleTilt(w);
  }
  FollowShadow(w);
  // Counts 0 to 89 and wraps. At 0 and at 45 the ring is laid out again with no rotation, so it is
  // refreshed twice a cycle even when nobody turns it.
  w->blinkCounter = (u8)((u32)w->blinkCounter + 1 >= BLINK_FRAMES ? 0 : w->blinkCounter + 1);
  if (w->blinkCounter == 0 || w->blinkCounter == BLINK_HALF)
    DupFitting_UpdateCarousel(w, w->ringRotation, 0, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
}

// How many slots the tutorial turns the ring: one less than the index of the first free prop,
// searching from index 5 upwards and round the end. With 8 props and 5 and 6 taken, 7 is free and
// the result is 6. If index 0 is the free one the result is n - 1. Fewer than six props, or all
// taken, give 0 and no turn.
u32 TutorialSlots(const DupFitting *w) {
  const u32 n = w->count;
  if (n < 6) return 0;
  for (u32 i = 5;;) {
    if (!w->sorted[i]->taken) return i == 0 ? n - 1 : i - 1;
    i = (i + 1) % n;
    if (i == 5) return 0;
  }
}

void StartTutorial(DupFitting *w) {
  w->tutorial = 1;
  w->tutorialStep = 1;
  w->tutorialFrame = 0;
  w->tutorialSlots = TutorialSlots(w);
  w->state = DUP_FITTING_STATE_TUTORIAL;
}

// Turns the ring by `slots` slots over slots * 15 frames, the hand riding it.
bool TutorialTurn(DupFitting *w, s32 direction) {
  const s32 frames = (s32)(w->tutorialSlots * TURN_FRAMES);
  // With 0 slots frames is 0 as well; returning here keeps the division below from dividing by
  // zero and leaves the hand hidden.
  if ((s32)w->tutorialFrame >= frames) return true;
  const s32 total = (s32)w->tutorialSlots * (s32)DUP_FITTING_SLOT;
  // The division drops any remainder, but the turn back uses the same step and frame count, so
  // step 3 undoes step 1 exactly. Four slots take 60 frames.
  const s32 per = total / frames;
  w->tutorialFrame++;
  w->ringRotation = (u16)(w->ringRotation - direction * per);
  DupFitting_UpdateCarousel(w, w->ringRotation, direction * per, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
  // The angle still to go. It falls by per each frame, and at 0 the hand is at x 128, one vertical
  // radius below the ring's centre line of 80.
  const u16 a = (u16)(total - per * (s32)w->tutorialFrame);
  w->touchX = 128 + DUP_FITTING_RING_RADIUS_X * FX_SinIdx(a) / 4096;
  w->touchY = 80 + DUP_FITTING_RING_RADIUS_Y * FX_CosIdx(a) / 4096;
  Show(w->hand, TRUE);
  return (s32)w->tutorialFrame >= frames;
}

// One tutorial frame: its step's work, then dressing on the simulated touch.
void RunTutorial(DupFitting *w) {
  BOOL held = FALSE, pressed = FALSE;
  bool done = false;
  // Steps 1 to 8 alternate an action with a 30-frame pause: turn, turn back, first drag, second
  // drag. Step 9 falls to the default, which hands over to normal dressing.
  switch (w->tutorialStep) {
  case 1: done = TutorialTurn(w, 1); break;
  case 3: done = TutorialTurn(w, -1); break;
  case 2:
  case 4:
  case 6:
  case 8:
    Show(w->hand, FALSE);
    // In a pause held stays false, so the pause after a drag acts as lifting the pen.
    done = ++w->tutorialFrame >= WAIT_FRAMES;
    break;
  case 5:
  case 7: {
    const s16 *p = &sTutorialPoints[w->tutorialStep == 5 ? 0 : 4];
    const s32 f = (s32)w->tutorialFrame;
    // Runs f from 0 to 59, so the last frame is 59/60 of the way: a move from 0 to 60 ends at 59.
    // Only frame 0 reports a new press, the others a held touch, as a real drag would.
    w->touchX = p[0] + (p[2] - p[0]) * f / (s32)MOVE_FRAMES;
    w->touchY = p[1] + (p[3] - p[1]) * f / (s32)MOVE_FRAMES;
    held = TRUE;
    pressed = f == 0;
    Show(w->hand, TRUE);
    done = ++w->tutorialFrame >= MOVE_FRAMES;
    break;
  }
  default:
    w->tutorial = 0;
    w->state = DUP_FITTING_STATE_DRESSING;
    Show(w->hand, FALSE);
    PrintName(w, MSG_NAME);
    break;
  }
  if (done) {
    w->tutorialStep++;
    w->tutorialFrame = 0;
  }
  if (w->hand) ClActor_SetPos(w->hand, (s16)w->touchX, (s16)w->touchY);
  // Skipped on the frame the tutorial ends, as the state is already back to dressing and real
  // touches take over on the next one.
  if (w->tutorial) Dress(w, TRUE, held, pressed, w->touchX, w->touchY);
}

// The ring widens and the loose props move out by t, the stage rises.
void PlaceSlide(DupFitting *w) {
  const s32 t = w->slide;
  const s32 radiusY = t * sSlideRadius[0] / 4096 + sSlideRadius[1];
  DupFitting_UpdateCarousel(w, w->ringRotation, 0, (s32)DUP_FITTING_RING_RADIUS_X + t, radiusY);
  for (DupFittingItemNode *n = w->stageList ? w->stageList->head : nullptr; n; n = n->next) {
    if (n == w->heldNode || !n->draw) continue;
    const s32 dx = n->x - 128, dy = n->y - 80;
    // The shift by 12 turns the square into the 1/4096 format FX_Sqrt takes, and the result back
    // into pixels. The sum of squares must stay below 524288 or the shift overflows; a full screen
    // diagonal gives 102400.
    const s32 d = FX_Sqrt((dx * dx + dy * dy) << 12) >> 12;
    const u16 angle = FX_Atan2Idx(dy * 4096, dx * 4096);
    const s32 px = 128 + FX_CosIdx(angle) * (d + t) / 4096;
    const s32 py = 80 + FX_SinIdx(angle) * d / 4096 + t * sSlideRadius[0] / 4096 * (dy < 0 ? -1 : 1);
    VEC_Vec p;
    MusItemDraw_GetPosition(n->draw, &p);
    p.x = px * 4096;
    p.y = py * 4096;
    MusItemDraw_SetPosition(w->itemDraw, n->draw, &p);
  }
  QJL_BGSysMoveBGReq(2, 3, -t);
  const s32 rest = (s32)SLIDE_END - t;
  // The buttons move only during the last 64 units of the slide: t 128 gives 224, t 150 gives 202
  // and t 192 gives 160.
  const s16 y = (s16)(160 + (rest < 64 ? rest : 64));
  if (w->buttons[0]) ClActor_SetPos(w->buttons[0], 32, y);
  if (w->buttons[1]) ClActor_SetPos(w->buttons[1], 224, y);
}

// Clears the angles kept in the creature's parameters, then turns each worn prop to the angle of
// the equip slot it sits in, not simply to 0. Nodes without a draw object or with a slot out of
// range are passed over.
void ResetRotations(DupFitting *w) {
  MusicalVoskParam *vosk = w->param ? w->param->vosk : nullptr;
  if (vosk)
    for (u32 i = 0; i < MUSICAL_EQUIPS; i++) vosk->equips[i].angle = 0;
  for (DupFittingItemNode *n = w->wornList ? w->wornList->head : nullptr; n; n = n->next) {
    if (!n->draw || !w->vosk || n->equipPos < 0 || n->equipPos >= (s32)MUSICAL_EQUIPS) continue;
    MusItemDraw_SetRotation(w->itemDraw, n->draw, MusVoskDraw_GetEquipPos(w->vosk, (u32)n->equipPos)->angle);
  }
}

void Confirm(DupFitting *w) {
  u32 x = 0, y = 0;
  // The point is filled in only while the screen is touched, so it is read first; the second test
  // then keeps a touch carried over from before from pressing a button.
  const BOOL pressed = QJL_HIDGetTouchHeldPoint(&x, &y) && QJL_HIDIsTouchPressed();
  const bool rows = pressed && y >= 136 && y < 192;
  // The left button. The outfit is saved at the press itself, before the finishing frames and the
  // wait for the others, so a later communication error does not lose it.
  if (rows && x < 48) {
    DupFitting_SaveOutfit(w, w->param ? w->param->save : nullptr);
    QJL_SndSEPlay(SE_ENTRY);
    PlayTouchEffect(w, (s32)x, (s32)y);
    w->state = DUP_FITTING_STATE_FINISH;
    w->finishFrames = 0;
    Show(w->finishEffect, TRUE);
    if (w->finishEffect) ClActor_RestartAnim(w->finishEffect);
    return;
  }
  // The right button goes back to dressing. The slide starts from its full value and the props'
  // turns are reset, since both belong to the confirmation.
  if (rows && x >= 216) {
    w->state = DUP_FITTING_STATE_SLIDE_BACK;
    w->slide = SLIDE_END;
    QJL_SndSEPlay(SE_BACK);
    ResetRotations(w);
    PrintName(w, MSG_NAME);
    PlayTouchEffect(w, (s32)x, (s32)y);
    return;
  }
  DupFitting_UpdateConfirmTurn(w);
}

// Lowers the buttons by 2 pixels a frame, reaching 224 after 32 frames, while the stage area's
// palette runs on from 4.
void Finish(DupFitting *w) {
  const u32 c = w->finishFrames;
  const s16 y = (s16)(160 + 2 * c < 224 ? 160 + 2 * c : 224);
  if (w->buttons[0]) ClActor_SetPos(w->buttons[0], 32, y);
  if (w->buttons[1]) ClActor_SetPos(w->buttons[1], 224, y);
  // One palette further about every 2.5 frames: frame 0 gives 4, frame 15 gives 10, and from frame
  // 18 the value would be 11, so it rests on 3.
  u32 palette = c * 24 / 60 + 4;
  if (palette > 10) palette = 3;
  if (QJL_BGSysIsScrHeapExists(2)) {
    QJL_BGSysSetScrPaletteNo(2, 10, 44, 12, 12, palette);
    QJL_BGSysLoadScr(2);
  }
  // Compares before counting, so counts 0 to 59 return here and the 61st call goes on. Alone the
  // screen fades out at once; in a linked musical it first signals the others and waits.
  if (w->finishFrames++ < FINISH_FRAMES) return;
  void *comm = w->param ? w->param->comm : nullptr;
  if (!comm) {
    StartFadeOut(w);
    return;
  }
  PrintName(w, MSG_WAITING);
  MusComm_SendTiming(comm, DUP_FITTING_TIMING_DRESSED);
  w->state = DUP_FITTING_STATE_WAIT_TIMING;
}

// Runs the current state for one frame and returns true only when the fade-out is over. The two
// wait states are entered from Finish only with a communication object, so comm is not null there.
bool RunState(DupFitting *w) {
  void *comm = w->param ? w->param->comm : nullptr;
  switch (w->state) {
  case DUP_FITTING_STATE_ENTRY:
    QJL_SndSEPlay(SE_ENTRY);
    w->state = DUP_FITTING_STATE_FADE_IN;
    // Entry lasts no frame of its own: the sound plays once and the fade-in work starts in the
    // same call.
    [[fallthrough]];
  case DUP_FITTING_STATE_FADE_IN:
    if (w->autoTurn) DupFitting_UpdateAutoTurn(w);
    if (!QJL_WipeIsFinished()) break;
    if (w->firstVisit) StartTutorial(w);
    else w->state = DUP_FITTING_STATE_DRESSING;
    break;
  case DUP_FITTING_STATE_TUTORIAL: RunTutorial(w); break;
  case DUP_FITTING_STATE_DRESSING: Dress(w, FALSE, FALSE, FALSE, 0, 0); break;
  case DUP_FITTING_STATE_SLIDE_OUT:
    w->slide += SLIDE_STEP;
    // Clamped before PlaceSlide, so the last layout uses exactly 192. The tilt, its speed and the
    // turn sound's count are cleared so that the confirmation's turning starts from rest.
    if (w->slide >= (s32)SLIDE_END) {
      w->slide = SLIDE_END;
      w->state = DUP_FITTING_STATE_CONFIRM;
      PrintName(w, MSG_CONFIRM);
      w->tilt = 0;
      w->tiltSpeed = 0;
      w->turnSoundAccum = 0;
    }
    PlaceSlide(w);
    break;
  case DUP_FITTING_STATE_CONFIRM: Confirm(w); break;
  case DUP_FITTING_STATE_SLIDE_BACK:
    w->slide -= SLIDE_STEP;
    // Starting from 192 the slide is exactly 0 after 32 frames; the 33rd takes it to -6, which is
    // set back to 0 and ends the state.
    if (w->slide < 0) {
      w->slide = 0;
      w->state = DUP_FITTING_STATE_DRESSING;
    }
    PlaceSlide(w);
    break;
  case DUP_FITTING_STATE_FINISH: Finish(w); break;
  case DUP_FITTING_STATE_WAIT_TIMING:
    if (MusComm_IsTimingReached(comm, DUP_FITTING_TIMING_DRESSED)) w->state = DUP_FITTING_STATE_WAIT_SOUND;
    break;
  case DUP_FITTING_STATE_WAIT_SOUND:
    if (MusComm_IsSoundReceived(comm)) StartFadeOut(w);
    break;
  case DUP_FITTING_STATE_FADE_OUT:
    // Both the wipe and the music's fade must have ended, as DupFitting_Free stops the music
    // outright.
    if (QJL_WipeIsFinished() && !QJL_SndBGMIsFading()) return true;
    break;
  default: break;
  }
  return false;
}

// Ring nodes take their next entries, the shadow the held prop's texture.
void VBlank(QJL_TCB *, void *work) {
  DupFitting *w = (DupFitting *)work;
  bool changed = false;
  for (DupFittingItemNode *n = w->ringList ? w->ringList->head : nullptr; n; n = n->next) {
    // A node with no next entry, or one equal to its present entry, is left alone, and the ring's
    // materials are refreshed only if some node changed.
    if (n->nextEntry && n->nextEntry != n->entry) {
      DupFittingItemNode_ChangeEntry(n, w->itemDraw, n->nextEntry);
      changed = true;
    }
  }
  if (changed) DupFitting_RefreshRingMaterials(w);
  const DupFittingItemNode *held = w->touchMode == DUP_FITTING_TOUCH_HOLD ? w->heldNode : nullptr;
  // shadowProp starts as DUP_FITTING_NO_PROP, so the first prop held always gets here; after that
  // it runs only when a different prop is held.
  if (w->shadow && held && held->entry && held->entry->prop != w->shadowProp) {
    u32 texKey = 0, plttKey = 0;
    BillboardActorScene_GetMaterialTexKey(w->scene, (u16)held->entry->normalMaterial, &texKey);
    BillboardActorScene_GetMaterialPlttKey(w->scene, w->shadowMaterial, &plttKey);
    const MusItemEntry *item = MusItemData_GetItem(MusItemDraw_GetItemData(w->itemDraw), held->entry->prop);
    const u8 code = (u8)MusItemData_GetTexSize(item);
    u16 tw = 0, th = 0;
    BillboardActor_GetTexDimensions(code, &tw, &th);
    const u16 old = w->shadowMaterial;
    // The new material pairs the held prop's texture, already in video memory, with the shadow's
    // own palette, so nothing is loaded again.
    w->shadowMaterial = BillboardActorScene_AddMaterialExistTex(w->scene, texKey, plttKey, 0, code, (u8)tw, (u8)th);
    MusItemDraw_ChangeItem(w->itemDraw, w->shadow, held->entry->prop, w->shadowMaterial);
    MusItemDraw_SetShadowPalette(w->itemDraw, w->shadow, 0);
    // The old material is released only after the shadow has moved to the new one. Entry 0's
    // material is spared because the inventory still uses it.
    if (old != w->entries[0].normalMaterial) BillboardActorScene_FreeMaterialVramIfTex(w->scene, old);
    w->shadowProp = held->entry->prop;
  }
  ClActSys_VBlank();
  MusItemDraw_DrawSystem(w->itemDraw);
}

void DeleteNodes(DupFitting *w, DupFittingItemList *l) {
  if (!l) return;
  // The head is fetched anew each time and unlinked before it is deleted, so no pointer into a
  // deleted node is followed.
  while (DupFittingItemNode *n = DupFittingItemList_GetHead(l)) {
    DupFittingItemList_Remove(l, n);
    DupFittingItemNode_Delete(n, w->itemDraw);
  }
  DupFittingItemList_Free(l);
}

// The inventory's textures and palettes: the two materials of an entry
// share its texture; an entry whose materials were not made has both 0.
void FreeInventory(DupFitting *w) {
  // The shadow's own material borrows its keys.
  if (w->shadowMaterial != w->entries[0].normalMaterial) BillboardActorScene_FreeMaterial(w->scene, w->shadowMaterial);
  for (u32 i = 0; i < w->count; i++) {
    const DupFittingEntry &e = w->entries[i];
    // Equal materials mean the entry has none to release. Freeing it anyway would act on material
    // 0, which may belong to another entry.
    if (e.normalMaterial == e.takenMaterial) continue;
    u32 tex = 0, normal = 0, taken = 0;
    // The keys are read before the materials are freed, since they are looked up through them. The
    // shared texture is freed once, the two palettes separately.
    BillboardActorScene_GetMaterialTexKey(w->scene, (u16)e.normalMaterial, &tex);
    BillboardActorScene_GetMaterialPlttKey(w->scene, (u16)e.normalMaterial, &normal);
    BillboardActorScene_GetMaterialPlttKey(w->scene, (u16)e.takenMaterial, &taken);
    QVS_GfdFreeTexVram(tex);
    QVS_GfdFreePlttVram(normal);
    QVS_GfdFreePlttVram(taken);
    BillboardActorScene_FreeMaterial(w->scene, (u16)e.normalMaterial);
    BillboardActorScene_FreeMaterial(w->scene, (u16)e.takenMaterial);
  }
}

} // namespace

// The block has to come back cleared: slide, panelSlide, windowOpen and the sparkle counters are
// read before anything sets them, and only fields with another starting value are written here.
void *DupFitting_Create(MusicalDressUpParam *param, HeapID heap) {
  DupFitting *w = (DupFitting *)QJL_HeapAlloc(heap, sizeof(DupFitting), TRUE);
  w->heapId = (u16)heap;
  w->param = param;
  w->state = DUP_FITTING_STATE_ENTRY;
  w->filterGroup = DUP_FITTING_GROUP_ALL;
  w->hoveredPos = DUP_FITTING_EQUIP_NONE;
  w->shownProp = DUP_FITTING_NO_PROP;
  w->arc = QJL_ArcSysCreateFileHandle(ARC, heap);
  SetUpGraphics(w);
  LoadResources(w);
  SetUpCreature(w);
  SetUpProps(w);
  SetUpEffects(w);
  SetUpTexts(w);
  // Added after the setup functions, because the task walks the ring list and calls the sprite and
  // prop systems that they create.
  w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, VBLANK_PRIORITY);
  QJL_WipeSet(0, 1, 1, 0x7FFF, 18, 1, heap);
  // Unless SetUpProps raised ringOffset to 0, the added 0x18000 cancels its -0x8000 and leaves
  // count * slot plus one full turn of 0x10000.
  DupFitting_SortEntries(w, DUP_FITTING_GROUP_ALL, DupFitting_GetRingIndex(w, w->ringOffset + 0x18000));
  w->filterGroup = DUP_FITTING_GROUP_ALL;
  DupFitting_StartAutoTurn(w);
  w->spinSoundCooldown = 10;
  MusicalSave *save = param ? param->save : nullptr;
  if (save && !MusicalSave_GetDressingRoomVisited(save)) {
    // The visit is recorded on entering, not at the tutorial's end, so the tutorial is not shown
    // again on the next visit. Without a save there is no tutorial.
    MusicalSave_SetDressingRoomVisited(save, TRUE);
    w->firstVisit = 1;
  }
  QJL_SndBGMPlay(MUSIC, 0xFFFF);
  QJL_NetSetIconScreen(0, heap);
  return w;
}

// One frame; returns 0 to go on and 2 when the screen is done. The state runs first so that the
// moves and the drawing show its result in the same frame, and the last call returns before
// drawing.
u32 DupFitting_Main(void *fitting) {
  DupFitting *w = (DupFitting *)fitting;
  if (RunState(w)) return 2;
  UpdateSparkles(w);
  DupFitting_UpdateMoves(w);
  Draw(w);
  // Scrolls layer 3 on every second frame, half a pixel a frame on average.
  if (++w->scrollFrames % 2 == 0) {
    QJL_BGSysMoveBGReq(3, 1, 1);
    QJL_BGSysMoveBGReq(3, 5, 1);
  }
  UpdatePanels(w);
  UpdatePropName(w);
  UpdatePrinting(w);
  if (w->spinSoundCooldown) w->spinSoundCooldown--;
  const void *comm = w->param ? w->param->comm : nullptr;
  // A communication error ends the screen through the usual fade-out. It is not checked during the
  // fade-in, whose wipe is still running, nor during the fade-out, which would otherwise start
  // over each frame.
  if (comm && w->state != DUP_FITTING_STATE_ENTRY && w->state != DUP_FITTING_STATE_FADE_IN &&
      w->state != DUP_FITTING_STATE_FADE_OUT && QJL_NetErrCheck())
    StartFadeOut(w);
  return 0;
}

void DupFitting_Free(void *fitting) {
  DupFitting *w = (DupFitting *)fitting;
  if (!w) return;
  GCTX_HIDSetUsingTouch(TRUE);
  // The new marks are cleared on leaving, so they last for the whole visit.
  if (w->param && w->param->save) MusicalSave_ClearNewProps(w->param->save);
  QJL_SndBGMStopImmediate();
  if (w->messages) QJL_MsgDataFree(w->messages);
  if (w->propNames) QJL_MsgDataFree(w->propNames);
  if (w->categoryNames) QJL_MsgDataFree(w->categoryNames);
  if (w->words) QJL_WordSetSystemFree(w->words);
  // The sprites go before the characters, palettes and cells they were made from, and before their
  // unit and the sprite system.
  for (ClActor *a : w->sparkles)
    if (a) ClActor_Delete(a);
  for (ClActor *a : {w->finishEffect, w->touchEffect, w->buttons[0], w->buttons[1], w->hand})
    if (a) ClActor_Delete(a);
  for (const s32 *r : w->res) {
    // An id of -1 marks a part that was not loaded.
    if (r[RES_PLTT] >= 0) ClActSys_FreePltt((u32)r[RES_PLTT]);
    if (r[RES_CHARS] >= 0) ClActSys_FreeChars((u32)r[RES_CHARS]);
    if (r[RES_CELLS] >= 0) ClActSys_FreeCellAnims((u32)r[RES_CELLS]);
  }
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  if (w->window) BmpWin_Free(w->window);
  if (w->font) QJL_FontFree(w->font);
  if (w->cellUnit) ClActUnit_Delete(w->cellUnit);
  ClActSys_Delete();
  // Nodes and shadow are deleted through the prop draw system, and FreeInventory looks up its keys
  // in the billboard scene, so both systems must outlive these calls and are closed further down.
  for (DupFittingItemList *l : {w->ringList, w->stageList, w->wornList, w->returnList}) DeleteNodes(w, l);
  for (u16 m : w->newMarkers) BillboardActorScene_ClearActorMaterial(w->scene, m);
  if (w->shadow) MusItemDraw_DelItem(w->itemDraw, w->shadow);
  FreeInventory(w);
  MusItemDraw_TermSystem(w->itemDraw);
  if (w->vosk) MusVoskDraw_DelVosk(w->voskDraw, w->vosk);
  MusVoskDraw_TermSystem(w->voskDraw);
  QJL_TCBRemove(w->vblankTask);
  BillboardActorScene_Delete(w->scene);
  QJL_G3DCameraFree(w->camera);
  QJL_G3DSysFree();
  // Starts at 1 because layer 0 belongs to the 3D picture and was not created as a background.
  for (u32 layer = 1; layer < BG_LAYER_COUNT; layer++) QJL_BGSysReleaseBG(layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  if (w->arc) QJL_ArcToolFree(w->arc);
  QJL_HeapFree(w);
}

} // namespace QZ_NS
