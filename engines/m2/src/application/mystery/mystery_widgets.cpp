// Mystery gift's screen toolkit: graphics set-up, sequencer, text lines and
// groups, group copies, message window, choice, menu list, sprite texts and
// palette pulses.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/mystery_widgets.h"
#include "m2/particle.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// One background layer's set-up, read by MysteryGraphic_Create. The asset's layout string spells
// these fields in order, with 4 bytes of layer, 32 of header and 8 of mode and shown making the 44
// asserted below, so a changed field means changing both the string and the assert.
struct MysteryBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
static_assert(sizeof(MysteryBGSetup) == 44, "a layer's set-up");

// The choice window's list header as the ROM keeps it (32-bit pointers).
struct MysteryYesNoHeaderRom {
  u32 options, onCursorMove, onPrintRow;
  u16 count, shownRows;
  u8 labelX, itemX, cursorX, topYText;  // top y in bits 0-3, text colour 4-7
  u8 backShadow, pad0;                   // back colour in bits 0-3, shadow 4-7
  u16 bits;                              // gap 0-2, line gap 3-6, page keys 7-8, font 9-14, no cursor 15
  u32 work;
  u16 cursorWidth, lineHeight;
  u32 printWindow, printQueue, font;
  s32 openWait;
  u32 rest[12];
};
// Pointers are held as u32 so that the size stays 96 even where host pointers are wider;
// MysteryYesNo_Create copies the useful fields into a live header instead of casting this one.
static_assert(sizeof(MysteryYesNoHeaderRom) == 96, "the ROM's list header");

QZ_MACHDATA QJL_BGSysVRAMBanks sVRAMConfig = {};
// The tables start out zeroed and get their contents through these asset entries, so each layout
// string has to follow its table's field order and widths.
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sVRAMConfig", sVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sLCDConfig", sLCDConfig, "s32*4")
QZ_MACHDATA MysteryBGSetup sBGSetups[MYSTERY_BG_SETUPS] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sBGSetups", sBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sClActSetup", sClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA ClActSurfaceSetup sSurfaceSetups[2] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sSurfaceSetups", sSurfaceSetups, "s16*4,u32*2")
QZ_MACHDATA VEC_Vec sCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sCameraPosition", sCameraPosition, "fx32*3")
QZ_MACHDATA VEC_Vec sCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sCameraUpVector", sCameraUpVector, "fx32*3")
QZ_MACHDATA VEC_Vec sCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sCameraTarget", sCameraTarget, "fx32*3")
QZ_MACHDATA QJL_G3DLightData sLights[4] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sLights", sLights, "s16*3,u16")
QZ_MACHDATA u8 sYesNoWindow[2] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sYesNoWindow", sYesNoWindow, "u8")
QZ_MACHDATA MysteryTextItem sListTextLayouts[MYSTERY_LIST_ITEMS] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sListTextLayouts", sListTextLayouts, "u8*4,u32,ptr,u32,s16*2,u16")
QZ_MACHDATA s32 sListCursorPositions[MYSTERY_LIST_ITEMS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sListCursorPositions", sListCursorPositions, "s32")
QZ_MACHDATA MysteryYesNoHeaderRom sYesNoHeader = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_widgets_sYesNoHeader", sYesNoHeader,
         "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12")

namespace {

enum : u32 {
  TEXT_CHARS = 512,
  MSG_CHARS = 768,
  MSG_SMALL_CHARS = 512,
  OAM_TEXT_CHARS = 128,
  MSG_BACK = 15,
  WAIT_ICON_WAIT = 16,
  LIST_CURSOR_FOURTH = 3,
  LIST_FOURTH_ANIM = 2,
  // The phase covers 65536 units per turn, so a step of 1024 repeats the grey pulse every 64
  // updates.
  LIST_PHASE_STEP = 1024,
  // The two bounds sit around 32768, half a turn. Stepping by 1024 from zero, the phase lands
  // between them once per turn, at exactly 32768.
  LIST_TAKE_FROM = 32255,
  LIST_TAKE_TO = 33279,
  PRINT_MODE = PRINTSYS_KEYS | PRINTSYS_TOUCH,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  SHADING_HIGHLIGHT = 1,
};

// Allocates without running a constructor. Callers rely on the block being zeroed:
// MysterySeq_Create, for one, sets neither state nor ended, yet MysterySeq_Main reads both.
template <class T>
T *New(HeapID heap) {
  return (T *)QJL_HeapAlloc(heap, sizeof(T), TRUE);
}

// The low five bits of a packed text colour are its background index. Filling a bitmap with them
// first makes the backdrop match the colour later handed to the print queue.
u8 Back(u16 colour) { return (u8)(colour & 0x1F); }

void Fill(BmpWin *w, u8 colour) {
  if (w) QJL_BitmapFill(BmpWin_GetBitmap(w), colour);
}

// Measures the text with the font and passes the size on to Mystery_AlignText. Without a font the
// size counts as 0 by 0, so a position still comes out.
void Position(const QJL_Bitmap *b, const QJL_StrBuf *text, QJL_Font *font, u32 align, s32 x, s32 y, s32 *outX,
              s32 *outY) {
  const s32 w = font ? (s32)QJL_FontGetBlockWidth(text, font, 0) : 0;
  const s32 h = font ? (s32)QJL_FontGetBlockHeight(text, font) : 0;
  Mystery_AlignText(align, QJL_BitmapGetWidth(b), QJL_BitmapGetHeight(b), w, h, x, y, outX, outY);
}

// Takes nothing from its arguments, since both calls work on global systems. It may therefore run
// only while the background and actor systems exist, which sets where the task is added and
// removed.
void GraphicVBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Handed to QJL_G3DSysCreate as its set-up callback by MysteryGraphic_Start3D, rather than called
// directly.
void Setup3D(void) {
  QJL_BGSysSetBGEnabledA(PLANE_BG0, FALSE);
  QJL_BGSysSet3DBGPriority(0);
  G3X_SetShading(SHADING_HIGHLIGHT);
  G3X_AntiAlias(FALSE);
  G3X_AlphaTest(FALSE, 0);
  G3X_EdgeMarking(FALSE);
  G3X_AlphaBlend(TRUE);
  G3X_SetFog(FALSE, 0, 0, 0);
  // Clear alpha 0 leaves pixels without a polygon transparent, so the 2D layers show through, and
  // 0x7FFF is the farthest depth, so whatever is drawn lies in front of it.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
  for (u8 i = 0; i < 4; i++) QJL_G3DSysLightSet(i, &sLights[i]);
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

}  // namespace

// ---------------------------------------------------------------- alignment

void Mystery_AlignText(u32 align, s32 bitmapW, s32 bitmapH, s32 textW, s32 textH, s32 x, s32 y, s32 *outX,
                       s32 *outY) {
  // The offset x, y is added after aligning. With a 240 wide bitmap, a 100 wide text and x = 4,
  // centring gives 120 + 4 - 50 = 74 and right alignment gives 140 + 4 = 144. Centring has no
  // lower limit, so a text wider than the bitmap can start at a negative x.
  switch (align) {
    case MYSTERY_ALIGN_NONE: *outX = x, *outY = y; break;
    case MYSTERY_ALIGN_CENTRE:
      *outX = bitmapW / 2 + x - textW / 2;
      *outY = bitmapH / 2 + y - textH / 2;
      break;
    case MYSTERY_ALIGN_CENTRE_Y: *outX = x, *outY = bitmapH / 2 + y - textH / 2; break;
    // A text wider than the bitmap counts as having no room to spare, so it starts at x and its
    // beginning stays visible.
    case MYSTERY_ALIGN_RIGHT:
      *outX = (bitmapW > textW ? bitmapW - textW : 0) + x;
      *outY = y;
      break;
    // An unknown alignment also drops the caller's offset.
    default: *outX = 0, *outY = 0; break;
  }
}

// ---------------------------------------------------------------- graphics set-up

MysteryGraphic *MysteryGraphic_Create(u32 displayLayout, HeapID heap) {
  MysteryGraphic *g = New<MysteryGraphic>(heap);
  g->heap = heap;
  // Blending and windows are reset on both engines because these registers keep whatever the
  // previous screen left in them; MysteryGraphic_Delete resets them again for the next one.
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  QJL_BGSysSetDisplayLayout(displayLayout);
  QJL_BGSysEnableEngines();
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_TextRndInitColorIndexLUT();
  // The background system has to exist before the window allocator and the layers that are built
  // on it, and MysteryGraphic_Delete takes them down in the opposite order.
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  for (const MysteryBGSetup &s : sBGSetups) {
    // Entries with a layer number out of range are skipped. MysteryGraphic_Delete applies the same
    // test, so the layers released are exactly those created here.
    if (s.layer >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(s.layer, &s.header, s.mode);
    QJL_BGSysClearScr(s.layer);
    QJL_BGSysSetBGEnabled(s.layer, s.shown ? TRUE : FALSE);
  }
  ClActSys_Create(&sClActSetup, &sVRAMConfig, heap);
  g->unit = ClActUnit_Create(128, 0, heap);
  g->renderer = ClActRenderer_Create(sSurfaceSetups, 2, heap);
  ClActUnit_SetRenderer(g->unit, g->renderer);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // Added last because GraphicVBlank touches both the background and the actor system, and a
  // vertical blank can come as soon as the task is registered.
  g->vblankTask = QJL_VBlankTCBAdd(GraphicVBlank, g, 0);
  return g;
}

// Accepts null. 3D ends first, while the background system it switches back is still there, and
// the vertical blank task goes before the systems it uses.
void MysteryGraphic_Delete(MysteryGraphic *g) {
  if (!g) return;
  if (g->active3D) MysteryGraphic_End3D(g);
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  if (g->renderer) ClActRenderer_Delete(g->renderer);
  if (g->unit) ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  for (const MysteryBGSetup &s : sBGSetups)
    if (s.layer < BG_LAYER_COUNT) QJL_BGSysReleaseBG(s.layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_HeapFree(g);
}

void MysteryGraphic_Update(MysteryGraphic *g) {
  if (g && g->unit) ClActUnit_Render(g->unit);
}

ClActUnit *MysteryGraphic_GetClactUnit(MysteryGraphic *g) { return g ? g->unit : nullptr; }

// Does nothing when 3D is already running, so a repeated call cannot create the 3D system, camera
// or particles twice.
void MysteryGraphic_Start3D(MysteryGraphic *g) {
  if (!g || g->active3D) return;
  QJL_BGSysSetBGEnabledA(PLANE_BG0, FALSE);
  // Works on a copy so that sLCDConfig keeps the 2D settings, which MysteryGraphic_End3D loads
  // again.
  QJL_BGSysLCDConfig lcd = sLCDConfig;
  lcd.bg0Use = 1;
  QJL_BGSysSetLCDConfig(&lcd);
  QJL_G3DSysCreate(0, 1, 0, 1, 0, g->heap, Setup3D);
  // The values are fixed point with 4096 as 1.0, so the view spans 24 units up and down and 32 to
  // each side. That 64 by 48 box has the proportions of the 256 by 192 screen, at 4 pixels per
  // unit. The near plane is at 1 and the far plane at 1024.
  g->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, 0x18000, -0x18000, -0x20000, 0x20000, 0x1000, 0x400000, 0,
                                  &sCameraPosition, &sCameraUpVector, &sCameraTarget, g->heap);
  g->active3D = 1;
  Particle_Init(g->heap);
}

// Undoes MysteryGraphic_Start3D in reverse: the particles and camera go before the 3D system, and
// active3D is cleared so that 3D can be started again.
void MysteryGraphic_End3D(MysteryGraphic *g) {
  if (!g || !g->active3D) return;
  QJL_BGSysSetBGEnabledA(PLANE_BG0, FALSE);
  Particle_Free();
  if (g->camera) QJL_G3DCameraFree(g->camera);
  g->camera = nullptr;
  QJL_G3DSysFree();
  g->active3D = 0;
  QJL_BGSysSetLCDConfig(&sLCDConfig);
}

// Opens a 3D frame: the camera and view matrix are set before the particles are drawn, so they use
// this frame's view. Further 3D drawing belongs between this call and MysteryGraphic_EndFrame3D,
// which requests the buffer swap.
void MysteryGraphic_BeginFrame3D(MysteryGraphic *g) {
  if (!g || !g->active3D) return;
  QJL_G3DSysReset();
  if (g->camera) QJL_G3DCameraFlush(g->camera);
  QJL_G3DSysMtxViewFlush();
  Particle_DrawAndUpdateAll();
}

void MysteryGraphic_EndFrame3D(MysteryGraphic *g) {
  if (g && g->active3D) QJL_G3DSysReqSwapBuffers();
}

// ---------------------------------------------------------------- sequencer

MysterySeq *MysterySeq_Create(void *work, MysterySeqFunc step, HeapID heap) {
  MysterySeq *s = New<MysterySeq>(heap);
  s->work = work;
  s->step = step;
  return s;
}

// Also resets the state, so the new step begins at state 0 on the next MysterySeq_Main. A step
// holds a pointer to that same state, so writing through it after this call would change where the
// new step starts.
void MysterySeq_SetNext(MysterySeq *s, MysterySeqFunc step) {
  s->step = step;
  s->state = 0;
}

// Runs the current step once per call. After MysterySeq_End, or with a null step, it does nothing.
void MysterySeq_Main(MysterySeq *s) {
  if (!s->ended && s->step) s->step(s, &s->state, s->work);
}

BOOL MysterySeq_IsEnd(const MysterySeq *s) { return s->ended != 0; }
// Only raises the flag. The owner polls MysterySeq_IsEnd and then frees the sequencer with
// MysterySeq_Delete; the work pointer is not freed there.
void MysterySeq_End(MysterySeq *s) { s->ended = 1; }
// Lets several places share one state. A step stores 3 here, moves to a common waiting state, and
// MysterySeq_Return then puts it back at 3. The stored number survives MysterySeq_SetNext, so it
// should be set anew within each step that uses it.
void MysterySeq_SetReturn(MysterySeq *s, u32 state) { s->returnState = state; }
void MysterySeq_Return(MysterySeq *s) { s->state = s->returnState; }
void MysterySeq_Delete(MysterySeq *s) {
  if (s) QJL_HeapFree(s);
}

// ---------------------------------------------------------------- text line

MysteryTextLine *MysteryTextLine_Create(u32 mode, u32 layer, u8 tileX, u8 tileY, u8 width, u8 height, u8 palette,
                                        PrintQueue *queue, HeapID heap) {
  MysteryTextLine *l = New<MysteryTextLine>(heap);
  l->queue = queue;
  l->layer = (u16)layer;
  l->mode = mode;
  l->colour = MYSTERY_COLOUR_DEFAULT;
  l->text = QJL_StrBufCreate(TEXT_CHARS, heap);
  l->window = BmpWin_CreateDynamic(layer, tileX, tileY, width, height, palette, TRUE);
  PrintWindow_Init(&l->printWindow, l->window);
  Fill(l->window, Back(l->colour));
  // In immediate mode the empty window goes on screen at once. In deferred mode it stays off
  // screen until MysteryTextWin_Flush.
  if (mode == MYSTERY_TEXT_IMMEDIATE && l->window) {
    BmpWin_FlushChar(l->window);
    BmpWin_FlushMap(l->window);
    QJL_BGSysLoadScr(layer);
  }
  return l;
}

// Expects the text in the line's own buffer and the bitmap already filled. Pending is set even
// without a queue or font, so the cleared bitmap still gets uploaded; without a window it stays
// unset and the line counts as done.
static void LinePrint(MysteryTextLine *l, QJL_Font *font) {
  if (!l->window) return;
  QJL_Bitmap *b = BmpWin_GetBitmap(l->window);
  s32 x, y;
  Position(b, l->text, font, l->align, l->x, l->y, &x, &y);
  if (l->queue && font) PrintQueue_PrintColor(l->queue, b, x, y, l->text, font, l->colour);
  l->printWindow.pending = TRUE;
}

// The text is copied into the line's buffer, so the caller may free its string straight away, as
// MysteryList_Create does.
void MysteryTextLine_PrintStr(MysteryTextLine *l, const QJL_StrBuf *text, QJL_Font *font) {
  Fill(l->window, Back(l->colour));
  QJL_StrBufCopy(l->text, text);
  LinePrint(l, font);
}

// Null message data prints an empty line, which wipes the old text.
void MysteryTextLine_PrintMsg(MysteryTextLine *l, QJL_MsgData *msg, u32 number, QJL_Font *font) {
  Fill(l->window, Back(l->colour));
  if (msg) QJL_MsgDataLoadStrbuf(msg, number, l->text);
  else QJL_StrBufClear(l->text);
  LinePrint(l, font);
}

// Redraws nothing: the colour applies from the next print or clear, so set it before printing.
void MysteryTextLine_SetColor(MysteryTextLine *l, u16 colour) { l->colour = colour; }

void MysteryTextLine_SetPos(MysteryTextLine *l, s32 x, s32 y, u32 align) {
  l->x = x;
  l->y = y;
  l->align = align;
}

// Call until it returns TRUE. The characters are uploaded only once the queue has finished with
// this bitmap, so a half-drawn line does not appear. Deferred lines just drop the pending flag and
// leave the upload to MysteryTextWin_Flush.
BOOL MysteryTextLine_Update(MysteryTextLine *l) {
  if (l->printWindow.pending && l->window &&
      !(l->queue && PrintQueue_IsBitmapPending(l->queue, BmpWin_GetBitmap(l->window)))) {
    if (l->mode == MYSTERY_TEXT_IMMEDIATE) BmpWin_FlushChar(l->window);
    l->printWindow.pending = FALSE;
  }
  return !l->printWindow.pending;
}

void MysteryTextLine_Delete(MysteryTextLine *l) {
  if (!l) return;
  if (l->window) BmpWin_Free(l->window);
  QJL_StrBufFree(l->text);
  QJL_HeapFree(l);
}

// ---------------------------------------------------------------- text group

MysteryTextWin *MysteryTextWin_Create(u32 mode, const MysteryTextItem *layouts, u32 count, u32 layer, u8 palette,
                                      PrintQueue *queue, QJL_MsgData *msg, QJL_Font *font, HeapID heap) {
  // The layout table is kept by pointer, not copied, so it has to stay allocated for as long as
  // the group.
  MysteryTextWin *g = New<MysteryTextWin>(heap);
  g->layouts = layouts;
  g->count = count;
  g->font = font;
  g->msg = msg;
  // A count of 0 still allocates one entry, so lines is a real block that the delete can free.
  g->lines = (MysteryTextLine *)QJL_HeapAlloc(heap, sizeof(MysteryTextLine) * (count ? count : 1), TRUE);
  for (u32 i = 0; i < count; i++) {
    const MysteryTextItem &r = layouts[i];
    MysteryTextLine *made = MysteryTextLine_Create(mode, layer, r.tileX, r.tileY, r.width, r.height, palette, queue,
                                                   heap);
    // The struct copy moves ownership of the window and text buffer into the array, so only the
    // empty shell is freed. Calling MysteryTextLine_Delete on it would free what the array now
    // uses.
    g->lines[i] = *made;
    QJL_HeapFree(made);
    MysteryTextLine *l = &g->lines[i];
    PrintWindow_Init(&l->printWindow, l->window);
    // Position and colour come before the print because LinePrint reads them when it queues the
    // text.
    MysteryTextLine_SetPos(l, r.x, r.y, r.align);
    MysteryTextLine_SetColor(l, r.colour);
    // A layout's own string wins; the message number is used only when there is none.
    if (r.text) MysteryTextLine_PrintStr(l, r.text, font);
    else MysteryTextLine_PrintMsg(l, msg, r.message, font);
  }
  return g;
}

BOOL MysteryTextWin_Update(MysteryTextWin *g) {
  BOOL done = TRUE;
  // Goes through every line even after finding an unfinished one, so that each line is uploaded as
  // soon as it is ready.
  for (u32 i = 0; i < g->count; i++)
    if (!MysteryTextLine_Update(&g->lines[i])) done = FALSE;
  return done;
}

// Clears the windows from the screen map but keeps the lines and their texts. MysteryList_Delete
// follows it with QJL_BGSysLoadScr to bring the change to the layer.
void MysteryTextWin_Clear(MysteryTextWin *g) {
  for (u32 i = 0; i < g->count; i++)
    if (g->lines[i].window) BmpWin_ClearScreen(g->lines[i].window);
}

// Uploads the blank line at once, without waiting for the print queue. An index out of range is
// ignored.
void MysteryTextWin_ClearLine(MysteryTextWin *g, u32 line) {
  if (line >= g->count || !g->lines[line].window) return;
  MysteryTextLine *l = &g->lines[line];
  Fill(l->window, Back(l->colour));
  BmpWin_FlushChar(l->window);
}

void MysteryTextWin_Flush(MysteryTextWin *g) {
  BOOL deferred = FALSE;
  for (u32 i = 0; i < g->count; i++) {
    MysteryTextLine *l = &g->lines[i];
    if (!l->window) continue;
    BmpWin_FlushChar(l->window);
    if (l->mode == MYSTERY_TEXT_DEFERRED) {
      BmpWin_FlushMap(l->window);
      deferred = TRUE;
    }
  }
  // One screen load serves the whole group, because MysteryTextWin_Create gives all its lines the
  // same layer.
  if (deferred && g->count) QJL_BGSysQueueScrLoad(g->lines[0].layer);
}

// Frees each line's window and text by hand: the lines share one array, so MysteryTextLine_Delete,
// which also frees the line itself, cannot be used on them.
void MysteryTextWin_Delete(MysteryTextWin *g) {
  if (!g) return;
  for (u32 i = 0; i < g->count; i++) {
    if (g->lines[i].window) BmpWin_Free(g->lines[i].window);
    QJL_StrBufFree(g->lines[i].text);
  }
  QJL_HeapFree(g->lines);
  QJL_HeapFree(g);
}

// ---------------------------------------------------------------- text group copy

MysteryTextWinCopy *MysteryTextWinCopy_Create(MysteryTextWin *group, HeapID heap) {
  // Gives a group a second set of bitmaps, so new text can be drawn out of sight and swapped in
  // with MysteryTextWinCopy_Apply. The group is only borrowed and has to outlive the copy, whose
  // delete reads the group's count.
  MysteryTextWinCopy *c = New<MysteryTextWinCopy>(heap);
  c->heap = (s16)heap;
  c->group = group;
  c->bitmaps = (QJL_Bitmap **)QJL_HeapAlloc(heap, sizeof(QJL_Bitmap *) * (group->count ? group->count : 1), TRUE);
  for (u32 i = 0; i < group->count; i++) {
    if (!group->lines[i].window) continue;
    const QJL_Bitmap *b = BmpWin_GetBitmap(group->lines[i].window);
    // The bitmap is sized in tiles of 8 pixels, so a 240 pixel wide line gives 30. Lines without a
    // window keep a null entry, which the other functions skip.
    c->bitmaps[i] = QJL_BitmapCreate(QJL_BitmapGetWidth(b) / 8, QJL_BitmapGetHeight(b) / 8,
                                     QJL_BitmapGetBytesPerTile(b), heap);
  }
  return c;
}

// The items array needs one entry for each line of the group, disabled ones included, since it is
// indexed by line number.
void MysteryTextWinCopy_Print(MysteryTextWinCopy *c, const MysteryPrintItem *items, PrintQueue *queue) {
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, (HeapID)c->heap);
  MysteryTextWin *g = c->group;
  for (u32 i = 0; i < g->count; i++) {
    const MysteryPrintItem &it = items[i];
    // A disabled item leaves its bitmap as it was, so MysteryTextWinCopy_Apply copies the earlier
    // contents of that line again.
    if (!it.enabled || !c->bitmaps[i]) continue;
    QJL_BitmapFill(c->bitmaps[i], Back(it.colour));
    if (it.text) QJL_StrBufCopy(text, it.text);
    else if (g->msg) QJL_MsgDataLoadStrbuf(g->msg, it.message, text);
    else QJL_StrBufClear(text);
    s32 x, y;
    Position(c->bitmaps[i], text, g->font, it.align, it.x, it.y, &x, &y);
    if (queue && g->font) PrintQueue_PrintColor(queue, c->bitmaps[i], x, y, text, g->font, it.colour);
  }
  QJL_StrBufFree(text);
}

// Copies pixels into the windows' bitmaps only; MysteryTextWin_Flush then uploads them. Nothing
// here checks the print queue, so let it finish with these bitmaps first.
void MysteryTextWinCopy_Apply(MysteryTextWinCopy *c) {
  MysteryTextWin *g = c->group;
  for (u32 i = 0; i < g->count; i++)
    if (c->bitmaps[i] && g->lines[i].window) QJL_BitmapCopy(c->bitmaps[i], BmpWin_GetBitmap(g->lines[i].window));
}

void MysteryTextWinCopy_Delete(MysteryTextWinCopy *c) {
  if (!c) return;
  for (u32 i = 0; i < c->group->count; i++)
    if (c->bitmaps[i]) QJL_BitmapFree(c->bitmaps[i]);
  QJL_HeapFree(c->bitmaps);
  QJL_HeapFree(c);
}

// ---------------------------------------------------------------- message window

static MysteryMsgWin *MsgWinCreate(u32 layer, u8 palette, PrintQueue *queue, QJL_Font *font, HeapID heap, u8 y,
                                   u8 height, u32 chars) {
  MysteryMsgWin *m = New<MysteryMsgWin>(heap);
  m->backColour = MSG_BACK;
  // The stream, key cursor and wait icon live on the window's own heap.
  m->streamHeap = heap;
  m->font = font;
  m->queue = queue;
  m->mode = MYSTERY_MSG_IDLE;
  m->text = QJL_StrBufCreate(chars, heap);
  // Thirty tiles from column 1 leave a column free on each side of the 32 tile screen for the
  // frame. The two callers use rows 19 to 22 and 21 to 22, so both leave the bottom row, 23, free
  // as well.
  m->window = BmpWin_CreateDynamic(layer, 1, y, 30, height, palette, TRUE);
  PrintWindow_Init(&m->printWindow, m->window);
  Fill(m->window, (u8)m->backColour);
  if (m->window) {
    BmpWin_FlushChar(m->window);
    BmpWin_FlushMap(m->window);
  }
  QJL_BGSysLoadScr(layer);
  m->tasks = QJL_TCBExMgrCreate(heap, heap, 1, 32);
  return m;
}

MysteryMsgWin *MysteryMsgWin_Create(u32 layer, u8 palette, PrintQueue *queue, QJL_Font *font, HeapID heap) {
  return MsgWinCreate(layer, palette, queue, font, heap, 19, 4, MSG_CHARS);
}

MysteryMsgWin *MysteryMsgWin_CreateSmall(u32 layer, u8 palette, PrintQueue *queue, QJL_Font *font, HeapID heap) {
  MysteryMsgWin *m = MsgWinCreate(layer, palette, queue, font, heap, 21, 2, MSG_SMALL_CHARS);
  AppPrintsysCommon_Init(&m->keyWait, PRINT_MODE);
  return m;
}

void MysteryMsgWin_DrawFrame(MysteryMsgWin *m, u16 frameChar, u8 framePalette) {
  if (m->window) BmpWin_DrawFrame(m->window, BMPWIN_FRAME_LOAD, frameChar, framePalette);
}

// Marks the message done even if there was no icon. After removing an icon it writes the window's
// map again and reloads the layer, so the window's own tiles return.
static void EndWait(MysteryMsgWin *m) {
  m->done = 1;
  if (!m->waitIcon) return;
  WaitIcon_Free(m->waitIcon);
  m->waitIcon = nullptr;
  if (m->window) {
    BmpWin_FlushMap(m->window);
    QJL_BGSysLoadScr(BmpWin_GetBGIndex(m->window));
  }
}

void MysteryMsgWin_Print(MysteryMsgWin *m, QJL_MsgData *msg, u32 number, u32 printMode) {
  if (msg) QJL_MsgDataLoadStrbuf(msg, number, m->text);
  else QJL_StrBufClear(m->text);
  Fill(m->window, (u8)m->backColour);
  // What the last message left behind goes first, whatever its mode was, so at most one stream,
  // key cursor and wait icon exist at a time.
  if (m->stream) PrintStream_Delete(m->stream);
  m->stream = nullptr;
  if (m->keyCursor) KeyCursor_Free(m->keyCursor);
  m->keyCursor = nullptr;
  EndWait(m);
  if (m->window) {
    switch (printMode) {
      case MYSTERY_MSG_WAIT_ICON:
        // The icon outlasts the text: MysteryMsgWin_IsDone turns true once the text is drawn, but
        // the icon stays until the next print or the delete.
        m->waitIcon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), m->window, (u8)m->backColour, WAIT_ICON_WAIT,
                                      m->streamHeap);
        [[fallthrough]];
      case MYSTERY_MSG_QUEUE:
        if (m->queue && m->font) PrintQueue_Print(m->queue, BmpWin_GetBitmap(m->window), 0, 0, m->text, m->font);
        m->printWindow.pending = TRUE;
        // The wait icon variant is stored as a queued print too, so MysteryMsgWin_Update needs
        // only one case for both.
        m->mode = MYSTERY_MSG_QUEUE;
        break;
      case MYSTERY_MSG_STREAM:
        AppPrintsysCommon_Init(&m->keyWait, PRINT_MODE);
        m->keyCursor = KeyCursor_Create((u8)m->backColour, TRUE, TRUE, m->streamHeap);
        m->stream = PrintStream_Create(m->window, 0, 0, m->text, m->font, TextSpeed_GetCurrentWait(), m->tasks, 0,
                                       m->streamHeap, (u8)m->backColour);
        m->mode = MYSTERY_MSG_STREAM;
        break;
      default: break;
    }
  }
  // Has to come last, since EndWait above has set done to 1.
  m->done = 0;
}

BOOL MysteryMsgWin_IsDone(const MysteryMsgWin *m) { return m->done != 0; }

// Call once per frame. A queued message is uploaded and reported done when the queue lets go of
// its bitmap; a streamed one is done when its stream says so, after the key cursor and key
// handling have been given their turn.
void MysteryMsgWin_Update(MysteryMsgWin *m) {
  switch (m->mode) {
    case MYSTERY_MSG_QUEUE:
      if (m->printWindow.pending && m->window &&
          !(m->queue && PrintQueue_IsBitmapPending(m->queue, BmpWin_GetBitmap(m->window)))) {
        BmpWin_FlushChar(m->window);
        m->printWindow.pending = FALSE;
      }
      m->done = !m->printWindow.pending;
      break;
    case MYSTERY_MSG_STREAM:
      if (m->stream) {
        if (m->keyCursor) KeyCursor_Update(m->keyCursor, m->stream, m->window);
        AppPrintsysCommon_Update(&m->keyWait, m->stream);
        if (PrintStream_GetState(m->stream) == STREAM_DONE) m->done = 1;
      }
      break;
    default: break;
  }
  // Runs in every mode. The stream is created with this task manager, so the window has to keep
  // being updated for its text to advance.
  if (m->tasks) QJL_TCBExMgrUpdate(m->tasks);
}

// The stream, icon and cursor go before the task manager, and the frame is cleared while the
// window is still there to say where it is.
void MysteryMsgWin_Delete(MysteryMsgWin *m) {
  if (!m) return;
  if (m->stream) PrintStream_Delete(m->stream);
  if (m->waitIcon) WaitIcon_Free(m->waitIcon);
  if (m->keyCursor) KeyCursor_Free(m->keyCursor);
  if (m->tasks) {
    QJL_TCBExMgrFreeTasks(m->tasks);
    QJL_TCBExMgrFree(m->tasks);
  }
  if (m->window) {
    BmpWin_ClearFrame(m->window, BMPWIN_FRAME_LOAD);
    BmpWin_Free(m->window);
  }
  QJL_StrBufFree(m->text);
  QJL_HeapFree(m);
}

// ---------------------------------------------------------------- choice

MysteryYesNo *MysteryYesNo_Create(const MysteryYesNoSetup *s, HeapID heap) {
  MysteryYesNo *c = New<MysteryYesNo>(heap);
  // Options beyond MYSTERY_YESNO_MAX are dropped. Each one kept takes two tile rows, which gives
  // the window height.
  const u32 count = s->count > MYSTERY_YESNO_MAX ? MYSTERY_YESNO_MAX : s->count;
  const u8 h = (u8)(2 * count);
  c->queue = s->queue;
  // The window grows upwards from a fixed bottom edge: two options make it 4 rows high at row 13,
  // covering rows 13 to 16. The table holds the width first and the left column second.
  c->window = BmpWin_CreateDynamic(s->layer, sYesNoWindow[1], (u8)(17 - h), sYesNoWindow[0], h, (u8)s->textPalette,
                                   TRUE);
  PrintWindow_Init(&c->printWindow, c->window);
  if (c->window) {
    BmpWin_DrawFrame(c->window, BMPWIN_FRAME_NONE, s->frameChar, (u8)s->framePalette);
    BmpWin_FlushChar(c->window);
    BmpWin_FlushMap(c->window);
  }
  QJL_BGSysLoadScr(s->layer);
  c->options = ListMenuCore_CreateOptionList(count, heap);
  // Each option's value is its index, which is what MysteryYesNo_Update returns when it is picked.
  for (u32 i = 0; i < count; i++) ListMenuCore_AppendMsgOption(c->options, s->msg, s->options[i], (s32)i, heap);
  // Only layout, colour and font numbers are taken from the ROM header. The pointers come from the
  // live objects, and the counts from the clamped number of options.
  const MysteryYesNoHeaderRom &r = sYesNoHeader;
  BmpMenuListHeader h2 = {};
  h2.options = c->options;
  h2.count = (u16)count;
  h2.shownRows = (u16)count;
  h2.labelX = r.labelX;
  h2.itemX = r.itemX;
  h2.cursorX = r.cursorX;
  // Two values share each of these bytes: 0x21 would give a top y of 1 and a text colour of 2.
  h2.topY = r.topYText & 15;
  h2.textColour = r.topYText >> 4;
  h2.backColour = r.backShadow & 15;
  h2.shadowColour = r.backShadow >> 4;
  // Unpacks the 16 bit field from the low end. For instance 0x0208 would give character gap 0,
  // line gap 1, page keys 0, font 1 and a visible cursor.
  h2.charGap = r.bits & 7;
  h2.lineGap = r.bits >> 3 & 15;
  h2.pageKeys = r.bits >> 7 & 3;
  h2.fontNo = r.bits >> 9 & 63;
  h2.cursorHidden = r.bits >> 15 & 1;
  h2.cursorWidth = r.cursorWidth;
  h2.lineHeight = r.lineHeight;
  h2.printWindow = &c->printWindow;
  h2.printQueue = s->queue;
  h2.font = s->font;
  h2.openWait = r.openWait;
  c->menu = BmpMenuList_Create(&h2, 0, 0, heap);
  BmpMenuList_LoadCursor(c->menu, heap);
  // Cancelling stays enabled because MysteryYesNo_Update turns it into an answer.
  BmpMenuList_SetCancelDisabled(c->menu, 0);
  return c;
}

// Returns -1 while nothing is chosen, otherwise the option's index. Cancel counts as the last
// option, so with two options it returns 1; put the refusing answer last.
s32 MysteryYesNo_Update(MysteryYesNo *c) {
  if (c->queue) PrintWindow_Flush(&c->printWindow, c->queue);
  const s32 r = BmpMenuList_Update(c->menu);
  if (r == LISTMENU_CANCEL) return (s32)c->menu->header.count - 1;
  if (r < 0) return -1;
  return r;
}

// The menu goes first because its header points at the option list and the print window.
void MysteryYesNo_Delete(MysteryYesNo *c) {
  if (!c) return;
  BmpMenuList_Free(c->menu, nullptr, nullptr);
  ListMenuCore_FreeOptionList(c->options);
  if (c->window) {
    BmpWin_ClearFrame(c->window, BMPWIN_FRAME_NONE);
    BmpWin_ClearScreen(c->window);
    QJL_BGSysLoadScr(BmpWin_GetBGIndex(c->window));
    BmpWin_Free(c->window);
  }
  QJL_HeapFree(c);
}

// ---------------------------------------------------------------- menu list

static u16 BgColour(u32 line, u32 index) {
  u16 c;
  std::memcpy(&c, s_HW_BG_PLTT + (line * 16 + index) * 2, 2);
  return c;
}

// Picks the position by cursor row and adds the list's vertical offset, given in tiles: an offset
// of 3 moves the cursor 24 pixels down. Without an actor it does nothing.
static void PlaceListCursor(MysteryList *l) {
  if (!l->cursorActor) return;
  const u32 r = l->cursor < MYSTERY_LIST_ITEMS ? l->cursor : 0;
  ClActor_SetSurfacePos(l->cursorActor, (s16)sListCursorPositions[r][0],
                        (s16)(sListCursorPositions[r][1] + 8 * l->offsetY), 0);
}

MysteryList *MysteryList_Create(const MysteryListSetup *s, HeapID heap) {
  MysteryList *l = New<MysteryList>(heap);
  l->count = s->count > MYSTERY_LIST_ITEMS ? MYSTERY_LIST_ITEMS : s->count;
  l->cursorActor = s->cursorActor;
  l->layer = s->layer;
  l->colourLine = s->colourLine;
  l->offsetY = s->offsetY;
  l->cursorAnim = s->cursorAnim;
  l->onMove = s->onMove;
  l->moveArg = s->moveArg;
  l->remembered = s->remembered;
  // A remembered row past the end is pulled back to the last item: 3 in a list of two becomes 1.
  // The test for an empty list keeps count - 1 from wrapping round.
  if (l->remembered && l->count) l->cursor = *l->remembered < l->count - 1 ? *l->remembered : l->count - 1;
  // Colour 10 + i belongs to item i, and 15 is the grey they pulse towards. They are read from
  // palette memory once, so the list's palette has to be loaded before the list is created.
  for (u32 i = 0; i < MYSTERY_LIST_ITEMS; i++) l->colours[i] = BgColour(l->colourLine & 15, 10 + i);
  l->grey = BgColour(l->colourLine & 15, 15);
  l->layouts = (MysteryTextItem *)QJL_HeapAlloc(heap, sizeof(MysteryTextItem) * MYSTERY_LIST_ITEMS, TRUE);
  for (u32 i = 0; i < l->count; i++) {
    MysteryTextItem &r = l->layouts[i];
    // The layout is copied because the offsets are added to it, and the shared table must stay
    // unchanged for the next list.
    r = sListTextLayouts[i];
    r.tileY = (u8)(r.tileY + s->offsetY);
    r.tileX = (u8)(r.tileX + s->offsetX);
    r.text = nullptr;
    r.message = s->items[i];
    // Without message data the items come from strings. A missing one becomes an empty buffer, so
    // MysteryTextWin_Create takes its string path for every item.
    if (!s->msg) r.text = s->texts[i] ? QJL_StrBufClone(s->texts[i], heap) : QJL_StrBufCreate(1, heap);
  }
  l->group = MysteryTextWin_Create(MYSTERY_TEXT_IMMEDIATE, l->layouts, l->count, s->layer, (u8)s->textPalette,
                                   s->queue, s->msg, s->font, heap);
  for (u32 i = 0; i < l->count; i++)
    if (l->layouts[i].text) {
      // Each line has copied its string by now, so these temporary ones can go. The layouts stay,
      // since the group holds a pointer to them.
      QJL_StrBufFree(l->layouts[i].text);
      l->layouts[i].text = nullptr;
    }
  PlaceListCursor(l);
  if (l->cursorActor) {
    ClActor_SetSequence(l->cursorActor, l->cursorAnim);
    ClActor_SetAutoAnim(l->cursorActor, TRUE);
    ClActor_SetVisible(l->cursorActor, TRUE);
  }
  return l;
}

s32 MysteryList_Update(MysteryList *l) {
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  BOOL moved = FALSE;
  s32 result = MYSTERY_LIST_NONE;
  if (l->count && (typed & (KEY_UP | KEY_DOWN))) {
    // The cursor wraps at both ends: with four items, up from 0 goes to 3 and down from 3 goes to
    // 0. Up wins if both keys are reported.
    if (typed & KEY_UP) l->cursor = l->cursor == 0 ? l->count - 1 : l->cursor - 1;
    else l->cursor = (l->cursor + 1) % l->count;
    // A single item makes no sound, but the move callback still runs.
    if (l->count > 1) QJL_SndSEPlay(SE_CURSOR);
    moved = TRUE;
  } else if (pressed & KEY_A) {
    QJL_SndSEPlay(SE_DECIDE);
    // Leaves before the callback and the grey pulse, so the phase stands still for this update.
    return (s32)l->cursor;
  } else if (pressed & KEY_B) {
    QJL_SndSEPlay(SE_BACK);
    // With no more than one item there is no separate last entry to stand for going back, so the
    // caller gets the cancel code.
    if (l->count <= 1) return MYSTERY_LIST_CANCEL;
    // B jumps to the last item and returns it as chosen. The row before the jump is saved here,
    // because with four items the cursor ends on the fourth, which MysteryList_Delete does not
    // store.
    if (l->cursor != LIST_CURSOR_FOURTH && l->remembered) *l->remembered = l->cursor;
    l->cursor = l->count - 1;
    result = (s32)l->cursor;
    moved = TRUE;
  }
  if (moved) {
    PlaceListCursor(l);
    if (l->cursorActor)
      ClActor_SetSequence(l->cursorActor, l->cursor == LIST_CURSOR_FOURTH ? (u16)LIST_FOURTH_ANIM : l->cursorAnim);
    if (l->onMove) l->onMove(l->moveArg, l->cursor);
  }
  if (result >= 0) return result;
  l->phase = (l->phase + LIST_PHASE_STEP) & 0xFFFF;
  for (u32 i = 0; i < MYSTERY_LIST_ITEMS; i++) {
    // A change of greying waits until the phase is at half a turn, where Mystery_BlendColour gives
    // the item's own colour. The pulse then starts from the normal colour instead of jumping into
    // grey.
    if (l->greyRequest[i] != l->greyed[i] && l->phase >= LIST_TAKE_FROM && l->phase <= LIST_TAKE_TO)
      l->greyed[i] = l->greyRequest[i];
    if (l->greyed[i])
      MysteryPal_BlendOne(MYSTERY_PAL_DEST_MAIN_BG, &l->blended[i], l->phase, l->colourLine, 10 + i, &l->colours[i],
                          &l->grey);
  }
  return MYSTERY_LIST_NONE;
}

BOOL MysteryList_UpdatePrint(MysteryList *l) { return MysteryTextWin_Update(l->group); }

// Only files a request, which MysteryList_Update takes up at the right phase. Greying affects the
// colour alone: the item can still be chosen, so the caller has to check for it.
void MysteryList_SetItemGrayed(MysteryList *l, u32 item, BOOL greyed) {
  if (item < MYSTERY_LIST_ITEMS) l->greyRequest[item] = greyed ? 1 : 0;
}

void MysteryList_Delete(MysteryList *l) {
  if (!l) return;
  // The fourth item is not remembered, so leaving through it keeps the row stored before.
  if (l->remembered && l->cursor != LIST_CURSOR_FOURTH) *l->remembered = l->cursor;
  // The actor is hidden but not deleted, because it was handed in by the caller.
  if (l->cursorActor) ClActor_SetVisible(l->cursorActor, FALSE);
  MysteryTextWin_Clear(l->group);
  MysteryTextWin_Delete(l->group);
  QJL_BGSysLoadScr(l->layer);
  // Freed after the group, which points at this table.
  QJL_HeapFree(l->layouts);
  QJL_HeapFree(l);
}

// ---------------------------------------------------------------- sprite text

MysteryOamText *MysteryOamText_Create(const MysteryOamTextPos *pos, u8 width, u8 height, u32 paletteRes,
                                      u32 paletteOffset, u16 surface, BmpOam *sprites, PrintQueue *queue,
                                      HeapID heap) {
  MysteryOamText *t = New<MysteryOamText>(heap);
  t->queue = queue;
  t->colour = MYSTERY_COLOUR_DEFAULT;
  t->text = QJL_StrBufCreate(OAM_TEXT_CHARS, heap);
  // Width and height are in tiles; 32 bytes per tile is 64 pixels at 4 bits each.
  t->bitmap = QJL_BitmapCreate(width, height, 32, heap);
  BmpOamActorDesc d = {};
  d.bitmap = t->bitmap;
  d.x = pos->x;
  d.y = pos->y;
  d.paletteRes = paletteRes;
  d.paletteOffset = paletteOffset;
  d.softPriority = pos->priority;
  d.bgPriority = pos->bgPriority;
  d.surface = surface;
  d.screen = surface;
  // Without a sprite set no actor is made. Text still prints into the bitmap, but nothing is
  // uploaded.
  if (sprites) t->actor = BmpOam_ActorAdd(sprites, &d);
  return t;
}

void MysteryOamText_SetColor(MysteryOamText *t, u16 colour) { t->colour = colour; }

void MysteryOamText_SetAlign(MysteryOamText *t, s32 x, s32 y, u32 align) {
  t->x = x;
  t->y = y;
  t->align = align;
}

void MysteryOamText_Print(MysteryOamText *t, QJL_MsgData *msg, u32 number, QJL_Font *font) {
  QJL_BitmapFill(t->bitmap, Back(t->colour));
  if (msg) QJL_MsgDataLoadStrbuf(msg, number, t->text);
  else QJL_StrBufClear(t->text);
  s32 x = 0, y = 0;
  // Alignment values above MYSTERY_ALIGN_CENTRE_Y skip the positioning, so the text starts at 0, 0
  // and the stored offset has no effect.
  if (t->align <= MYSTERY_ALIGN_CENTRE_Y) Position(t->bitmap, t->text, font, t->align, t->x, t->y, &x, &y);
  if (t->queue && font) PrintQueue_PrintColor(t->queue, t->bitmap, x, y, t->text, font, t->colour);
  t->pending = 1;
}

// Blanks the sprite at once and leaves the pending flag alone, so a print still in the queue is
// uploaded later by MysteryOamText_Update.
void MysteryOamText_Clear(MysteryOamText *t) {
  QJL_BitmapFill(t->bitmap, Back(t->colour));
  if (t->actor) BmpOam_ActorBmpTrans(t->actor);
}

// Uploads the bitmap once, after the queue has finished with it, and returns TRUE when nothing is
// waiting, including before the first print.
BOOL MysteryOamText_Update(MysteryOamText *t) {
  if (t->pending && !(t->queue && PrintQueue_IsBitmapPending(t->queue, t->bitmap))) {
    if (t->actor) BmpOam_ActorBmpTrans(t->actor);
    t->pending = 0;
  }
  return !t->pending;
}

void MysteryOamText_Delete(MysteryOamText *t) {
  if (!t) return;
  // The actor goes before the bitmap it was created from.
  if (t->actor) BmpOam_ActorDel(t->actor);
  QJL_BitmapFree(t->bitmap);
  QJL_StrBufFree(t->text);
  QJL_HeapFree(t);
}

// ---------------------------------------------------------------- palette blends

u16 Mystery_BlendColour(u32 phase, u16 a, u16 b) {
  // Turns the cosine, -4096 to 4096, into a weight for b from 0 to 4096. Phase 0 gives b, 32768
  // gives a, and 16384 lies halfway: channels 10 and 20 mix to 10 + (10 * 2048 >> 12) = 15.
  const s32 t = ((s32)FX_CosIdx((int)(phase & 0xFFFF)) + 4096) / 2;
  u16 out = 0;
  // Red, green and blue are mixed apart, five bits each, so a carry cannot spill into the next
  // channel. Bit 15 of the result is left clear.
  for (u32 shift : {0u, 5u, 10u}) {
    const s32 ca = (a >> shift) & 31, cb = (b >> shift) & 31;
    const s32 c = ca + (((cb - ca) * t) >> 12);
    out = (u16)(out | ((c & 31) << shift));
  }
  return out;
}

void MysteryPal_Blend(u32 destination, u16 *out, u32 phase, u32 palette, const u16 *a, const u16 *b) {
  for (u32 i = 0; i < 16; i++) out[i] = Mystery_BlendColour(phase, a[i], b[i]);
  // The copy to palette memory is only registered here and reads from out later, so out has to
  // outlive the call. That is why MysteryPalFade keeps its result in the struct rather than on the
  // stack.
  QVS_GfdRegisterNewVramTransferTask(destination, palette * 32, out, 32);
}

void MysteryPal_BlendOne(u32 destination, u16 *out, u32 phase, u32 palette, u32 colour, const u16 *a,
                         const u16 *b) {
  *out = Mystery_BlendColour(phase, *a, *b);
  QVS_GfdRegisterNewVramTransferTask(destination, palette * 32 + colour * 2, out, 2);
}

// Clears the struct first, so a missing file or a line number past the end leaves that palette all
// zero, which is black.
void MysteryPalFade_Init(MysteryPalFade *f, u32 archive, u32 file, u32 nearLine, u32 farLine, HeapID heap) {
  *f = MysteryPalFade{};
  G2dPaletteData *pd = nullptr;
  void *raw = QJL_ArcSysGetDataLength(archive, file) ? QJL_G2DIOReadVCLR(archive, file, &pd, heap) : nullptr;
  if (!raw) return;
  if (pd && pd->pRawData) {
    const u32 lines = pd->szByte / 32;
    if (nearLine < lines) std::memcpy(f->near_, (const u8 *)pd->pRawData + nearLine * 32, 32);
    if (farLine < lines) std::memcpy(f->far_, (const u8 *)pd->pRawData + farLine * 32, 32);
  }
  // Both palettes have been copied out, so the file is not needed after this.
  QJL_HeapFree(raw);
}

// The caller advances the phase. Phase 0 shows near_ and 32768 shows far_, because far_ is passed
// as the first colour set.
void MysteryPalFade_Update(MysteryPalFade *f, u32 destination, u32 palette, u32 phase) {
  MysteryPal_Blend(destination, f->current, phase, palette, f->far_, f->near_);
}

} // namespace QZ_NS
