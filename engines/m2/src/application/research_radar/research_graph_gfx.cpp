// The research graph screen's graphics: the 3D set-up for the pie charts,
// layers, labels, arrows, legend and own-answer marker, the message and
// results-button bitmaps, highlights, fades, the answer's colour swatch and
// the V-blank upload.
#include <cstdio>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/qjl_net.h"
#include "m2/research_radar.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Message number of each question's title, indexed by the question's own id and not by its place
// among the three loaded questions.
QZ_MACHDATA u8 sGraphQuestionTitles[RESEARCH_QUESTIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphQuestionTitles", sGraphQuestionTitles, "u8")
QZ_MACHDATA u8 sGraphQuestionTexts[RESEARCH_QUESTIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphQuestionTexts", sGraphQuestionTexts, "u8")
QZ_MACHDATA u8 sGraphSurveyNames[RESEARCH_SURVEYS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphSurveyNames", sGraphSurveyNames, "u8")

struct ResearchGraphBmpOamEntry {
  s16 x, y;
  // An index into w->res, not a resource id. InitSprites translates it and skips the entry if the
  // index is 7 or more or the slot holds -1.
  u32 paletteRes;
  u32 paletteNo;
  u8 softPriority, bgPriority;
  u16 surface;
  u32 target;
};
// The size must agree with the field list given to QZ_ASSET for sGraphBmpOams: two s16, two u32,
// two u8, a u16 and a u32 make 4 + 8 + 2 + 2 + 4 = 20 bytes. A field added here needs the same
// change there.
static_assert(sizeof(ResearchGraphBmpOamEntry) == 20, "a bitmap sprite entry");

struct ResearchGraphBitmapEntry {
  // Width and height count cells of 8 pixels, while textX and textY below go to the text renderer
  // as they stand. The file number picks one of w->msg, and 3 or more means no text.
  u32 width, height, colourMode, file, message;
  s32 textX, textY;
  u8 letter, shadow, background, unused;
  u32 archive, member, image;
};
static_assert(sizeof(ResearchGraphBitmapEntry) == 44, "a bitmap entry");

// The first four bytes are a rectangle in screen cells, used to repaint palettes in PaintCursor.
// The signed values place the two arrows: each arrow's offset is added to the shared base.
struct ResearchGraphCursorEntry {
  u8 x, y, width, height;
  s32 baseX, baseY;
  u8 unused[8];
  s32 leftX, leftY, rightX, rightY;
};
static_assert(sizeof(ResearchGraphCursorEntry) == 36, "a cursor entry");

QZ_MACHDATA ResearchGraphBmpOamEntry sGraphBmpOams[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphBmpOams", sGraphBmpOams, "s16*2,u32*2,u8*2,u16,u32")
QZ_MACHDATA ResearchGraphBitmapEntry sGraphBitmaps[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphBitmaps", sGraphBitmaps, "u32*5,s32*2,u8*4,u32*3")
QZ_MACHDATA ResearchActorEntry sGraphActors[4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphActors", sGraphActors, "s16*2,u16,u8*2,u32*5")
QZ_MACHDATA ResearchGraphCursorEntry sGraphCursors[RESEARCH_GRAPH_CURSORS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphCursors", sGraphCursors, "u8*4,s32*2,u8*8,s32*4")
QZ_MACHDATA ResearchFontEntry sGraphBGFonts[RESEARCH_GRAPH_LABELS] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphBGFonts", sGraphBGFonts, "u8*12,u32*3")
QZ_MACHDATA u16 sGraphEdgeColors[8] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphEdgeColors", sGraphEdgeColors, "u16")
QZ_MACHDATA QJL_BGSysLCDConfig sGraphLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphLCDConfig", sGraphLCDConfig, "s32*4")
QZ_MACHDATA QJL_BGSysHeader sGraphBGSubTitle = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphBGSubTitle", sGraphBGSubTitle, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sGraphBGSubText = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphBGSubText", sGraphBGSubText, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sGraphBGMainGraph = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphBGMainGraph", sGraphBGMainGraph, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sGraphBGMainText = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphBGMainText", sGraphBGMainText, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA u16 sGraphUnitCounts[4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphUnitCounts", sGraphUnitCounts, "u16")
QZ_MACHDATA u8 sGraphUnitPriorities[4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphUnitPriorities", sGraphUnitPriorities, "u8")
QZ_MACHDATA u32 sGraphButtonTiles[60] = {};
// Three rows of 20 tile numbers into the button sheet. MakeBitmap steps through them with a stride
// of 20 even when the bitmap is narrower.
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphButtonTiles", sGraphButtonTiles, "u32")
QZ_MACHDATA ResearchPaletteAnimeEntry sGraphPaletteAnimes[RESEARCH_GRAPH_ANIMES] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_gfx_sGraphPaletteAnimes", sGraphPaletteAnimes, "u8*4,u32,u16*2")

namespace {

enum : u32 {
  GFX_ARCHIVE = 189,
  UI_ARCHIVE = 82,
  SUB_TITLE_SCREEN = 13,
  GRAPH_SCREEN_CLOSED = 6,
  GRAPH_SCREEN_OPEN = 7,
  GRAPH_SCREEN_UPDATING = 8,
  OBJ_CELLS = 14,
  OBJ_CHARS = 15,
  OBJ_PALETTE = 16,
  OBJ_ANIMS = 17,
  BUTTON_PALETTE = 31,
  MAIN_FRAME = 0,
  MAIN_GRAPH = 2,
  MAIN_TEXT = 3,
  SUB_TITLE = 6,
  SUB_TEXT = 7,
  // The fade slots also serve as bit positions in the masks given to PaletteFade_StartFade, so
  // slots 0 and 2 together give 1 | 4 = 5.
  FADE_BG = 0,
  FADE_OBJ = 2,
  HIGHLIGHT_PALETTE = 10,
  PLAIN_PALETTE = 6,
  STR_LENGTH = 128,
  PLAY_LOOP = 2,
};

// Indexes into w->labels. Label 0 has no name here because nothing reprints it after InitLabels
// gives it its message.
enum : u32 { LABEL_SURVEY = 1, LABEL_QUESTION = 2, LABEL_TITLE = 3, LABEL_ANSWER = 4, LABEL_OWN = 5, LABEL_TOTAL = 6,
             LABEL_NO_ANSWERS = 7, LABEL_UPDATING = 8 };
enum : u32 { ACTOR_LEFT = 0, ACTOR_RIGHT = 1, ACTOR_LEGEND = 2, ACTOR_MARKER = 3 };
enum : u32 { SPRITE_MESSAGE = 0, SPRITE_BUTTON = 1 };

// The colours of each palette animation: BG (0) or sprite (1) palette of the
// lower screen, the palette and its first colour.
constexpr u8 kGraphAnimeColours[RESEARCH_GRAPH_ANIMES][3] = {{0, 10, 3}, {0, 10, 0}, {1, 4, 0}, {1, 4, 6},
                                                             {1, 4, 6},  {1, 5, 0},  {1, 5, 0}, {0, 11, 0}};

HeapID Heap(const ResearchGraph *w) { return (HeapID)w->heapId; }
bool HasMember(QJL_ArcTool *arc, u32 m) { return arc && m < QJL_ArcToolGetDataMax(arc); }

// Shared by PrintAnswer and DrawAnswerColor, so the answer's text line and its colour swatch
// appear under the same conditions.
bool ResultShown(const ResearchGraph *w) { return w->open && !w->updating && ResearchGraph_QuestionTotal(w) != 0; }

const ResearchQuestion &Question(const ResearchGraph *w) { return w->data.questions[w->question % 3]; }

// Expands a message with the words currently in w->words, so the caller must fill the slots
// through Number and Text first. A label, message file or word set that is null leaves the label
// as it was.
void Print(ResearchGraph *w, u32 label, u32 file, u32 message) {
  BGFont *l = w->labels[label];
  QJL_MsgData *msg = file < 3 ? w->msg[file] : nullptr;
  if (!l || !msg || !w->words) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(msg, message);
  QJL_StrBuf *out = QJL_StrBufCreate(STR_LENGTH, Heap(w));
  // Either string may have failed to be made. Printing needs both, but each is freed on its own
  // afterwards, so one failure does not leak the other.
  if (raw && out) {
    QJL_WordSetFormatStrbuf(w->words, out, raw);
    BGFont_PrintStr(l, out);
  }
  if (raw) QJL_StrBufFree(raw);
  if (out) QJL_StrBufFree(out);
}

void Number(ResearchGraph *w, u32 slot, u32 value, u32 digits) {
  if (w->words) WordSetNumber(w->words, slot, (s32)value, digits, NUMBER_SPACES, TRUE);
}

void Text(ResearchGraph *w, u32 slot, u32 file, u32 message) {
  QJL_MsgData *msg = file < 3 ? w->msg[file] : nullptr;
  if (!msg || !w->words) return;
  if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, message)) {
    QJL_WordSetSetStrbuf(w->words, slot, s, 0, TRUE);
    QJL_StrBufFree(s);
  }
}

void Show(ResearchGraph *w, u32 label, bool on) { BGFont_SetVisible(w->labels[label], on ? TRUE : FALSE); }

// InitSprites leaves an actor null when its resources did not load, so showing or hiding it must
// then do nothing.
void ShowActor(ResearchGraph *w, u32 i, bool on) {
  if (ClActor *a = w->actors[i]) ClActor_SetVisible(a, on ? TRUE : FALSE);
}

BmpOamActor *Sprite(const ResearchGraph *w, u32 i) { return i < 2 ? w->bmpActors[i] : nullptr; }

// Runs from the V-blank task that InitFades adds, with the graph itself as its work. It reads
// w->fade, so FreeGraphics has to remove the task before it frees the fade.
void GraphVBlank(QJL_TCB *, void *work) {
  ResearchGraph *w = (ResearchGraph *)work;
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  if (w->fade) PaletteFade_Transfer(w->fade);
}

void LoadScreen(QJL_ArcTool *arc, u32 member, u32 layer, u32 cellsHigh, HeapID heap) {
  if (!HasMember(arc, member)) {
    std::fprintf(stderr, "qzport: the research graph's screen %u (archive 189) is missing\n", (unsigned)member);
    return;
  }
  // A screen is 32 cells wide with two bytes a cell, so 24 rows come to 32 * 24 * 2 = 1536 bytes
  // and 32 rows to 2048.
  QJL_G2DIOLoadVSCRAsync(arc, member, layer, 0, 0, 32u * cellsHigh * 2u, FALSE, heap);
}

// Builds the bitmap in layers: background fill, the optional image, the button's tiles, then the
// text, so later steps draw over earlier ones. It needs w->msg and w->font to be loaded. The
// caller owns the result, which is null if the size is too large or creation fails.
QJL_Bitmap *MakeBitmap(ResearchGraph *w, u32 i) {
  const ResearchGraphBitmapEntry &e = sGraphBitmaps[i];
  // A zero size in the table becomes one cell, so the bitmap is never created empty.
  const u32 width = e.width ? e.width : 1, height = e.height ? e.height : 1;
  // 32 by 24 cells is 256 by 192 pixels, one whole screen.
  if (width > 32 || height > 24) {
    std::fprintf(stderr, "qzport: the research graph's bitmap %u is %ux%u cells, past the screen; not made\n",
                 (unsigned)i, (unsigned)width, (unsigned)height);
    return nullptr;
  }
  QJL_Bitmap *b = QJL_BitmapCreate(width, height, 32, Heap(w));
  if (!b) return nullptr;
  QJL_BitmapFill(b, (u8)(e.background & 0x0F));
  if (e.image) {
    if (QJL_Bitmap *src = QJL_G2DIOLoadBitmap(e.archive, e.member, FALSE, Heap(w))) {
      // The background index is passed as the colour key, so image pixels of that index leave the
      // fill showing.
      QJL_BitmapCopyArea(src, b, 0, 0, 0, 0, (u16)(width * 8), (u16)(height * 8), (u16)(e.background & 0x0F));
      QJL_BitmapFree(src);
    }
  }
  // The results button is laid out from the tiles of its sheet, three a row.
  if (i == SPRITE_BUTTON) {
    if (QJL_Bitmap *sheet = QJL_G2DIOLoadBitmap(e.archive, e.member, FALSE, Heap(w))) {
      const u32 tiles = (sheet->width / 8) * (sheet->height / 8);
      for (u32 r = 0; r < 3; r++)
        for (u32 c = 0; c < 20 && c < width; c++) {
          // Tile numbers run across the sheet three to a row. Tile 7 is column 7 % 3 = 1 and row 7
          // / 3 = 2, so it is copied from pixel (8, 16).
          const u32 t = sGraphButtonTiles[r * 20 + c];
          // A tile number past the sheet leaves its cell with what was there before. The height
          // test also refuses a tile whose row would end below the sheet: tile 7 needs (2 + 1) * 8
          // = 24 pixels of height.
          if (t >= tiles || (t / 3 + 1) * 8 > sheet->height) continue;
          QJL_BitmapCopyArea(sheet, b, (u16)(t % 3 * 8), (u16)(t / 3 * 8), (s16)(c * 8), (s16)(r * 8), 8, 8,
                             COLOUR_KEY_NONE);
        }
      QJL_BitmapFree(sheet);
    } else {
      std::fprintf(stderr, "qzport: the research graph's button sheet (archive %u, member %u) is missing\n",
                   (unsigned)e.archive, (unsigned)e.member);
    }
  }
  QJL_MsgData *msg = e.file < 3 ? w->msg[e.file] : nullptr;
  QJL_StrBuf *text = msg ? QJL_MsgDataLoadStrbufNew(msg, e.message) : nullptr;
  if (text && w->font) {
    // Three five-bit colour indexes in one value: letter in bits 10 to 14, shadow in 5 to 9,
    // background in 0 to 4. Letter 1, shadow 2 and background 0 give 1024 + 64 = 1088.
    const u16 colour = (u16)(((e.letter & 0x1F) << 10) | ((e.shadow & 0x1F) << 5) | (e.background & 0x1F));
    QJL_TextRendererDrawToBitmapEx(b, e.textX, e.textY, text, w->font, colour);
  }
  if (text) QJL_StrBufFree(text);
  return b;
}

// Offset 0 goes with the animations that work on sprite palette 4 (2, 3 and 4), offset 1 with
// those on palette 5 (5 and 6). Keep the two in step when adding a button state.
void PaletteOffset(ResearchGraph *w, u32 offset) {
  if (BmpOamActor *a = Sprite(w, SPRITE_BUTTON)) BmpOam_ActorSetPaletteOffset(a, offset);
}

// Animation 5 doubles as the record of the disabled state: UpdateButton asks whether it is active
// instead of keeping a flag in the graph.
void DisableButton(ResearchGraph *w) {
  PaletteOffset(w, 1);
  ResearchGraph_StartPaletteAnime(w, 5);
}

void EnableButton(ResearchGraph *w) {
  PaletteOffset(w, 1);
  // Animations 5 and 6 start at the same colour, palette 5 colour 0, so the first has to stop
  // before the second takes over.
  ResearchGraph_StopPaletteAnime(w, 5);
  ResearchGraph_StartPaletteAnime(w, 6);
}

// Callers cast the signed cursor to u32, so a negative cursor turns into a huge number and gives
// null like any other value out of range.
const ResearchGraphCursorEntry *CursorEntry(u32 cursor) {
  return cursor < RESEARCH_GRAPH_CURSORS ? &sGraphCursors[cursor] : nullptr;
}

} // namespace

// ---------------------------------------------------------------- set-up and teardown

void ResearchGraph_Init3D(ResearchGraph *) {
  // Both the projection matrix (mode 0) and the position and vector matrices (mode 2) start as
  // identity. Mode 2 is left current, so matrix calls that follow act on the position and vector
  // matrices until the mode is changed.
  G3X_Init();
  G3X_InitMtxStack();
  G3_MtxMode(0);
  G3_Identity();
  G3_MtxMode(2);
  G3_Identity();
  G3X_AntiAlias(TRUE);
  G3X_EdgeMarking(TRUE);
  // Edge marking outlines polygons where their polygon IDs differ. The hardware picks one of these
  // eight colours by the upper three bits of the ID.
  G3X_SetEdgeColorTable(sGraphEdgeColors);
}

void ResearchGraph_InitBG(ResearchGraph *w) {
  const HeapID heap = Heap(w);
  QJL_BGSysSetLCDConfig(&sGraphLCDConfig);
  G2_SetBG0Priority(2);
  QJL_BGSysCreateBG(SUB_TITLE, &sGraphBGSubTitle, BG_MODE_TEXT);
  QJL_BGSysCreateBG(SUB_TEXT, &sGraphBGSubText, BG_MODE_TEXT);
  QJL_BGSysCreateBG(MAIN_GRAPH, &sGraphBGMainGraph, BG_MODE_TEXT);
  QJL_BGSysCreateBG(MAIN_TEXT, &sGraphBGMainText, BG_MODE_TEXT);
  // Layers 0 to 3 are the main ones and 4 to 7 the lower group. All eight are enabled, including
  // those this function does not create.
  for (u32 layer : {4u, 5u, 6u, 7u, 0u, 1u, 2u, 3u}) QJL_BGSysSetBGEnabled(layer, TRUE);
  G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG0, 7, 15);
  // The weights are sixteenths and need not add up to 16. Here BG2 counts in full and 5/16 of BG1
  // is added on top, with each colour channel held at its maximum.
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG1, 16, 5);
  BmpWin_InitAllocator(heap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, (HeapID)(heap | HEAPID_TAIL));
  LoadScreen(arc, SUB_TITLE_SCREEN, SUB_TITLE, 24, heap);
  // A starting screen, which LoadGraphBG replaces with the one that fits the graph's state.
  LoadScreen(arc, GRAPH_SCREEN_OPEN, MAIN_GRAPH, 32, heap);
  if (arc) QJL_ArcToolFree(arc);
  for (u32 layer : {(u32)SUB_TEXT, (u32)MAIN_TEXT}) {
    // This filled tile is given back in FreeGraphics by QJL_BGSysFreeFilledChar with the same size
    // and offset. Change the values in both places together.
    QJL_BGSysFillChar(layer, 0, 1, 0);
    QJL_BGSysClearScr(layer);
  }
}

// Takes w->font and the message files as they are, so both must be loaded before this is called.
void ResearchGraph_InitLabels(ResearchGraph *w) {
  for (u32 i = 0; i < RESEARCH_GRAPH_LABELS; i++) {
    const ResearchFontEntry &e = sGraphBGFonts[i];
    BGFontSetup s{};
    // Copies the table's bytes over the setup's fields from layer onwards. This relies on those
    // fields being single bytes that lie together in the table's order, so reordering BGFontSetup
    // would silently mix them up.
    for (u32 b = 0; b < sizeof e.setup; b++) (&s.layer)[b] = e.setup[b];
    s.centred = e.centred;
    w->labels[i] = BGFont_Create(&s, w->font, e.file < 3 ? w->msg[e.file] : nullptr, Heap(w));
    BGFont_PrintMsg(w->labels[i], e.message);
  }
}

// Works in the order that later steps depend on: resources into w->res, then units, then actors,
// then bitmaps and their sprites. A piece that cannot be loaded is left null or -1, and the rest
// carries on without it.
void ResearchGraph_InitSprites(ResearchGraph *w) {
  const HeapID heap = Heap(w);
  // -1 marks a slot with nothing loaded. The checks below and the frees in FreeGraphics both rely
  // on it, so it must be set before the first load can be skipped.
  for (s32 &r : w->res) r = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap)) {
    // OBJ_ANIMS is the highest of the four sprite members, 14 to 17, so this one test covers them
    // all.
    if (HasMember(arc, OBJ_ANIMS)) {
      // Slots 4 to 6 hold the lower engine's characters, palette and cells, slots 0 to 2 the main
      // engine's, and slot 3 the button palette. The tables index these slots, and FreeGraphics
      // picks the matching free call by slot number.
      w->res[4] = ClActSys_LoadChars(arc, OBJ_CHARS, FALSE, CLACT_VRAM_SUB, heap);
      w->res[5] = ClActSys_LoadPltt(arc, OBJ_PALETTE, CLACT_VRAM_SUB, 0, heap);
      w->res[6] = ClActSys_LoadCellAnims(arc, OBJ_CELLS, OBJ_ANIMS, heap);
      w->res[0] = ClActSys_LoadChars(arc, OBJ_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
      w->res[1] = ClActSys_LoadPlttRange(arc, OBJ_PALETTE, CLACT_VRAM_MAIN, 192, 0, 3, heap);
      w->res[2] = ClActSys_LoadCellAnims(arc, OBJ_CELLS, OBJ_ANIMS, heap);
    } else {
      std::fprintf(stderr, "qzport: the research graph's sprites (archive 189) are missing\n");
    }
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(UI_ARCHIVE, heap)) {
    // At 32 bytes a palette, offset 128 is palette 4 and a count of 2 fills palettes 4 and 5.
    // Those are the sprite palettes that animations 2 to 6 work on.
    if (HasMember(ui, BUTTON_PALETTE)) w->res[3] = ClActSys_LoadPlttRange(ui, BUTTON_PALETTE, CLACT_VRAM_MAIN, 128, 0, 2, heap);
    QJL_ArcToolFree(ui);
  }
  for (u32 u = 0; u < 4; u++) w->units[u] = ClActUnit_Create(sGraphUnitCounts[u], sGraphUnitPriorities[u], heap);
  for (u32 a = 0; a < 4; a++) {
    const ResearchActorEntry &e = sGraphActors[a];
    ClActUnit *unit = e.unit < 4 ? w->units[e.unit] : nullptr;
    // The slot numbers are range-checked before they index w->res, which holds seven entries'
    // worth of resources here.
    if (!unit || e.chars >= 7 || e.palette >= 7 || e.cells >= 7 || w->res[e.chars] < 0 || w->res[e.palette] < 0 ||
        w->res[e.cells] < 0) {
      std::fprintf(stderr, "qzport: the research graph's actor %u has no resources; not shown\n", (unsigned)a);
      continue;
    }
    const ClActorSetup s = {e.x, e.y, e.sequence, e.priority, e.bgPriority};
    w->actors[a] = ClActor_Create(unit, (u16)w->res[e.chars], (u16)w->res[e.palette], (u16)w->res[e.cells], &s,
                                  (u16)e.target, heap);
    // Actors start hidden; the update functions show them once the cursor and the results call for
    // it.
    if (w->actors[a]) ClActor_SetVisible(w->actors[a], FALSE);
  }
  for (u32 i = 0; i < 2; i++) w->bitmaps[i] = MakeBitmap(w, i);
  // The bitmap sprites live in unit 2, which is why FreeGraphics deletes them and their system
  // before it deletes the units.
  w->bmpOam = w->units[2] ? BmpOam_Init(heap, w->units[2]) : nullptr;
  for (u32 i = 0; i < 2 && w->bmpOam; i++) {
    const ResearchGraphBmpOamEntry &e = sGraphBmpOams[i];
    // A skipped entry leaves its sprite null, and the show, hide and palette calls then do nothing
    // for it.
    if (!w->bitmaps[i] || e.paletteRes >= 7 || w->res[e.paletteRes] < 0) continue;
    const BmpOamActorDesc d = {w->bitmaps[i], e.x, e.y, (u32)w->res[e.paletteRes], e.paletteNo, e.softPriority,
                               e.bgPriority, e.surface, e.target};
    BmpOamActor *s = BmpOam_ActorAdd(w->bmpOam, &d);
    w->bmpActors[i] = s;
    if (!s) continue;
    BmpOam_ActorSetDrawEnable(s, FALSE);
    // The pixels are transferred while the sprite is still hidden, so ShowButton and ShowMessage
    // need only switch drawing on.
    BmpOam_ActorBmpTrans(s);
  }
}

// Call this after the palettes are in place: the fade buffers are read from palette memory and the
// animations are set up on the live colours.
void ResearchGraph_InitFades(ResearchGraph *w) {
  const HeapID heap = Heap(w);
  w->fade = PaletteFade_Create(heap);
  if (w->fade) {
    for (u32 slot : {(u32)FADE_BG, (u32)FADE_OBJ}) {
      // 512 bytes is 256 colours of two bytes, a full palette of 16 by 16.
      PaletteFade_AllocBuffer(w->fade, slot, 512, heap);
      PaletteFade_LoadFromVRAM(w->fade, slot, 0, 512);
    }
  }
  for (u32 i = 0; i < RESEARCH_GRAPH_ANIMES; i++) {
    w->animes[i] = PaletteAnime_Create(heap);
    u16 *base = (u16 *)(kGraphAnimeColours[i][0] ? s_HW_OBJ_PLTT : s_HW_BG_PLTT);
    // The position counted from the start of palette memory. The entry {1, 4, 6} gives 4 * 16 + 6
    // = 70, in the sprite palette.
    const u32 first = kGraphAnimeColours[i][1] * 16u + kGraphAnimeColours[i][2];
    // Cuts the count so the animation cannot run past colour 255. The entry {0, 11, 0} starts at
    // 176, which leaves room for at most 80 colours.
    const u8 count = sGraphPaletteAnimes[i].count <= 256 - first ? sGraphPaletteAnimes[i].count : (u8)(256 - first);
    PaletteAnime_Setup(w->animes[i], base + first, base + first, count);
  }
  w->vblank = QJL_VBlankTCBAdd(GraphVBlank, w, 0);
  QJL_NetSetIconScreen(1, heap);
}

// Undoes the set-up, users before what they use: palette animations first, then the V-blank task,
// the 3D objects, the fade, sprites, units, resources, labels, layers and last the text data. Keep
// this order when adding something.
void ResearchGraph_FreeGraphics(ResearchGraph *w) {
  for (PaletteAnime *&a : w->animes) {
    if (!a) continue;
    PaletteAnime_Restore(a);
    PaletteAnime_Delete(a);
    a = nullptr;
  }
  ResearchCommon_StopPaletteAnime(w->common);
  ResearchCommon_RestorePalette(w->common);
  // Must come before the fade and the layers go, since the task touches both at each V-blank.
  if (w->vblank) QJL_TCBRemove(w->vblank), w->vblank = nullptr;
  for (Percentage *&p : w->percentages)
    if (p) Percentage_Delete(p), p = nullptr;
  if (w->arrow) Arrow_Delete(w->arrow), w->arrow = nullptr;
  for (CircleGraph *&g : w->graphs)
    if (g) CircleGraph_Delete(g), g = nullptr;
  if (w->fade) {
    PaletteFade_FreeBuffer(w->fade, FADE_BG);
    PaletteFade_FreeBuffer(w->fade, FADE_OBJ);
    PaletteFade_Free(w->fade);
    w->fade = nullptr;
  }
  for (QJL_Bitmap *&b : w->bitmaps)
    if (b) QJL_BitmapFree(b), b = nullptr;
  for (BmpOamActor *&a : w->bmpActors)
    if (a) BmpOam_ActorDel(a), a = nullptr;
  if (w->bmpOam) BmpOam_Exit(w->bmpOam), w->bmpOam = nullptr;
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (ClActUnit *&u : w->units)
    if (u) ClActUnit_Delete(u), u = nullptr;
  // Resources are freed by kind, after the actors and units that draw from them. The test for -1
  // comes before the cast, which would turn it into a huge index.
  for (u32 i : {0u, 4u})
    if (w->res[i] >= 0) ClActSys_FreeChars((u32)w->res[i]);
  for (u32 i : {1u, 3u, 5u})
    if (w->res[i] >= 0) ClActSys_FreePltt((u32)w->res[i]);
  for (u32 i : {2u, 6u})
    if (w->res[i] >= 0) ClActSys_FreeCellAnims((u32)w->res[i]);
  for (s32 &r : w->res) r = -1;
  for (BGFont *&l : w->labels) BGFont_Delete(l), l = nullptr;
  QJL_BGSysFreeFilledChar(MAIN_TEXT, 1, 0);
  QJL_BGSysFreeFilledChar(SUB_TEXT, 1, 0);
  BmpWin_FreeAllocator();
  // MAIN_FRAME is released here although InitBG does not create it, so the code that sets it up
  // must not release it too.
  for (u32 layer : {(u32)MAIN_FRAME, (u32)MAIN_TEXT, (u32)MAIN_GRAPH, (u32)SUB_TEXT, (u32)SUB_TITLE})
    QJL_BGSysReleaseBG(layer);
  if (w->words) QJL_WordSetSystemFree(w->words), w->words = nullptr;
  for (QJL_MsgData *&m : w->msg)
    if (m) QJL_MsgDataFree(m), m = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
}

// ---------------------------------------------------------------- texts

void ResearchGraph_PrintSurvey(ResearchGraph *w) {
  // A survey number outside the table leaves the label's old text in place.
  if (w->data.survey < RESEARCH_SURVEYS) BGFont_PrintMsg(w->labels[LABEL_SURVEY], sGraphSurveyNames[w->data.survey]);
}

void ResearchGraph_PrintQuestion(ResearchGraph *w) {
  const u8 q = Question(w).id;
  if (q < RESEARCH_QUESTIONS) BGFont_PrintMsg(w->labels[LABEL_QUESTION], sGraphQuestionTexts[q]);
}

void ResearchGraph_PrintQuestionTitle(ResearchGraph *w) {
  const u8 q = Question(w).id;
  if (q < RESEARCH_QUESTIONS) BGFont_PrintMsg(w->labels[LABEL_TITLE], sGraphQuestionTitles[q]);
}

void ResearchGraph_PrintAnswer(ResearchGraph *w) {
  if (!ResultShown(w)) {
    Show(w, LABEL_ANSWER, false);
    return;
  }
  // The remainder keeps the index inside the answer list whatever w->answer holds.
  const ResearchAnswer &a = Question(w).answers[w->answer % RESEARCH_ANSWERS];
  const CircleGraph *g = ResearchGraph_CurrentGraph(w);
  // The graph has its own order of slices, so the answer's id is turned into a slice index for the
  // number and percentage. Without a graph the line shows number 1 and 0 percent.
  const u8 slice = g ? CircleGraph_GetItemIndex(g, (u8)a.id) : 0;
  // Slices count from 0 but are shown from 1, so slice 2 prints as 3. The four word slots are
  // number, answer text, votes and percentage, and all must be set before Print expands message
  // 13.
  Number(w, 0, slice + 1u, 2);
  Text(w, 1, 2, a.id);
  Number(w, 2, ResearchGraph_AnswerTotal(w), 5);
  Number(w, 3, g ? CircleGraph_GetPercent(g, slice) : 0, 3);
  Print(w, LABEL_ANSWER, 0, 13);
  Show(w, LABEL_ANSWER, true);
}

void ResearchGraph_PrintPlayerAnswer(ResearchGraph *w) {
  if (!w->open || ResearchGraph_QuestionTotal(w) == 0) {
    Show(w, LABEL_OWN, false);
    return;
  }
  // The player's answer serves directly as the message number in file 2. An answer of 0, which
  // UpdateMarker treats as none, still prints message 0.
  Text(w, 0, 2, ResearchGraph_GetPlayerAnswer(w));
  Print(w, LABEL_OWN, 0, 14);
  Show(w, LABEL_OWN, true);
}

void ResearchGraph_PrintTotal(ResearchGraph *w) {
  Number(w, 0, ResearchGraph_QuestionTotal(w), 6);
  // With the results open the message is 17 when mode is set and 15 when not; closed, it is 18 or
  // 16. All of them take the total from word slot 0.
  const u32 message = w->open ? (w->mode ? 17 : 15) : (w->mode ? 18 : 16);
  Print(w, LABEL_TOTAL, 0, message);
}

void ResearchGraph_ShowNoAnswers(ResearchGraph *w) { Show(w, LABEL_NO_ANSWERS, ResearchGraph_QuestionTotal(w) == 0); }
void ResearchGraph_ShowUpdating(ResearchGraph *w) { Show(w, LABEL_UPDATING, w->updating != 0); }

void ResearchGraph_LoadGraphBG(ResearchGraph *w) {
  // Updating wins over the rest. An open graph with no answers uses the closed screen, so the open
  // one appears only when there is something to show.
  const u32 member = w->updating ? GRAPH_SCREEN_UPDATING
                     : (w->open && ResearchGraph_QuestionTotal(w) != 0) ? GRAPH_SCREEN_OPEN
                                                                        : GRAPH_SCREEN_CLOSED;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, (HeapID)(Heap(w) | HEAPID_TAIL));
  LoadScreen(arc, member, MAIN_GRAPH, 32, Heap(w));
  if (arc) QJL_ArcToolFree(arc);
}

// ---------------------------------------------------------------- actors

void ResearchGraph_GetArrowPos(u32 cursor, s32 *lx, s32 *ly, s32 *rx, s32 *ry) {
  // An unknown cursor gives zero for all four coordinates, so the outputs are always written.
  const ResearchGraphCursorEntry *e = CursorEntry(cursor);
  if (!e) {
    *lx = *ly = *rx = *ry = 0;
    return;
  }
  *lx = e->baseX + e->leftX;
  *ly = e->baseY + e->leftY;
  *rx = e->baseX + e->rightX;
  *ry = e->baseY + e->rightY;
}

void ResearchGraph_UpdateLegend(ResearchGraph *w) {
  ShowActor(w, ACTOR_LEGEND, w->open && ResearchGraph_QuestionTotal(w) != 0);
}

void ResearchGraph_UpdateArrows(ResearchGraph *w) {
  // Cursor 2 is where UpdateMarker may show the own-answer marker, and cursor 4 is the button.
  // Neither has arrows.
  if (w->updating || w->cursor == 2 || w->cursor == 4) {
    ResearchGraph_SetArrowsVisible(w, FALSE);
    return;
  }
  s32 pos[4];
  ResearchGraph_GetArrowPos((u32)w->cursor, &pos[0], &pos[1], &pos[2], &pos[3]);
  for (u32 i = 0; i < 2; i++) {
    ClActor *a = w->actors[i];
    if (!a) continue;
    // The position array holds x and y pairs: actor 0, the left arrow, takes entries 0 and 1, and
    // actor 1, the right arrow, takes 2 and 3.
    ClActor_SetSurfacePos(a, (s16)pos[2 * i], (s16)pos[2 * i + 1], (u16)sGraphActors[i].target);
    ClActor_SetVisible(a, TRUE);
    ClActor_SetAutoAnim(a, TRUE);
  }
}

void ResearchGraph_UpdateMarker(ResearchGraph *w) {
  ClActor *m = w->actors[ACTOR_MARKER];
  if (!m) return;
  const CircleGraph *g = ResearchGraph_CurrentGraph(w);
  const u8 a = ResearchGraph_GetPlayerAnswer(w);
  // An answer with 0 percent has no slice to point at, so the marker is hidden just as when there
  // is no answer at all. The null test on the graph must stay ahead of the percentage call.
  if (!w->open || w->cursor != 2 || !g || a == 0 || CircleGraph_GetPercentById(g, a) == 0) {
    ClActor_SetVisible(m, FALSE);
    return;
  }
  s32 x = 0, y = 0;
  CircleGraph_GetLabelScreenPosById(g, a, &x, &y);
  ClActor_SetSurfacePos(m, (s16)x, (s16)y, (u16)sGraphActors[ACTOR_MARKER].target);
  ClActor_SetVisible(m, TRUE);
  ClActor_SetAutoAnim(m, TRUE);
  ClActor_SetPlayMode(m, PLAY_LOOP);
}

void ResearchGraph_SetArrowsVisible(ResearchGraph *w, BOOL flag) {
  ShowActor(w, ACTOR_LEFT, flag);
  ShowActor(w, ACTOR_RIGHT, flag);
}

// ---------------------------------------------------------------- highlight and button

static void PaintCursor(ResearchGraph *w, u32 palette) {
  // Cursor 1 covers two blocks, 19 by 4 cells at (13, 4) and 16 by 3 at (16, 8), which the single
  // rectangle of a table entry cannot describe.
  if (w->cursor == 1) {
    QJL_BGSysSetScrPaletteNo(MAIN_GRAPH, 13, 4, 19, 4, palette);
    QJL_BGSysSetScrPaletteNo(MAIN_GRAPH, 16, 8, 16, 3, palette);
  } else if (const ResearchGraphCursorEntry *e = CursorEntry((u32)w->cursor)) {
    QJL_BGSysSetScrPaletteNo(MAIN_GRAPH, e->x, e->y, e->width, e->height, palette);
  }
  // Queued once after the last change, so both blocks of cursor 1 go out in the same load.
  QJL_BGSysQueueScrLoad(MAIN_GRAPH);
}

void ResearchGraph_HighlightCursor(ResearchGraph *w) {
  // The button is a sprite, not part of the graph's screen, so its highlight works through palette
  // offset and animation instead of screen cells.
  if (w->cursor == 4) {
    ResearchGraph_HighlightButton(w);
    return;
  }
  PaintCursor(w, HIGHLIGHT_PALETTE);
}

void ResearchGraph_UnhighlightCursor(ResearchGraph *w) {
  if (w->cursor == 4) {
    ResearchGraph_UnhighlightButton(w);
    return;
  }
  PaintCursor(w, PLAIN_PALETTE);
}

// Acts only when the wanted state differs from the current one, so repeated calls do not keep
// restarting the button's animations.
void ResearchGraph_UpdateButton(ResearchGraph *w) {
  const bool usable = !w->open && !w->updating && ResearchGraph_QuestionTotal(w) != 0;
  const bool disabled = ResearchGraph_IsPaletteAnimeActive(w, 5);
  if (usable) {
    if (disabled) EnableButton(w);
  } else if (!disabled) {
    DisableButton(w);
  }
}

// Animation 4 works on the same colours as animation 3, from colour 6 of sprite palette 4, but
// UnhighlightButton stops only animation 3.
void ResearchGraph_MoveToButton(ResearchGraph *w) {
  PaletteOffset(w, 0);
  ResearchGraph_StartPaletteAnime(w, 4);
}

void ResearchGraph_HighlightButton(ResearchGraph *w) {
  PaletteOffset(w, 0);
  ResearchGraph_StartPaletteAnime(w, 3);
}

void ResearchGraph_UnhighlightButton(ResearchGraph *w) {
  PaletteOffset(w, 1);
  ResearchGraph_StopPaletteAnime(w, 3);
}

// Stops both palette 5 animations, whichever was running, then moves the button to offset 0 and
// starts animation 2 at the first colour of palette 4.
void ResearchGraph_PressButton(ResearchGraph *w) {
  PaletteOffset(w, 0);
  ResearchGraph_StopPaletteAnime(w, 5);
  ResearchGraph_StopPaletteAnime(w, 6);
  ResearchGraph_StartPaletteAnime(w, 2);
}

void ResearchGraph_ShowButton(ResearchGraph *w) {
  if (BmpOamActor *a = Sprite(w, SPRITE_BUTTON)) BmpOam_ActorSetDrawEnable(a, TRUE);
}

void ResearchGraph_ShowMessage(ResearchGraph *w) {
  if (BmpOamActor *a = Sprite(w, SPRITE_MESSAGE)) BmpOam_ActorSetDrawEnable(a, TRUE);
}

void ResearchGraph_HideMessage(ResearchGraph *w) {
  if (BmpOamActor *a = Sprite(w, SPRITE_MESSAGE)) BmpOam_ActorSetDrawEnable(a, FALSE);
}

// ---------------------------------------------------------------- palettes

void ResearchGraph_FadeButtons(ResearchGraph *w, BOOL flag) {
  if (!w->fade) return;
  // With the flag set, start and end are both 0, which leaves the colours unfaded. Without it they
  // go from 0 to 10 towards black. The mask 1 << 2 = 4 limits this to the sprite slot.
  PaletteFade_StartFade(w->fade, 1u << FADE_OBJ, 0x0001, 0, 0, flag ? 0 : 10, 0x0000, w->tasks);
}

void ResearchGraph_FlashIn(ResearchGraph *w) {
  if (w->fade)
    PaletteFade_StartFade(w->fade, (1u << FADE_BG) | (1u << FADE_OBJ), 0xFFFF, 3, 0, 7, 0x7FFF, w->tasks);
}

// Runs the levels of FlashIn backwards, 7 to 0 from white, so it picks up where that fade ends.
// Call it after FlashIn has finished, or the colours jump.
void ResearchGraph_FlashOut(ResearchGraph *w) {
  if (w->fade)
    PaletteFade_StartFade(w->fade, (1u << FADE_BG) | (1u << FADE_OBJ), 0xFFFF, 3, 7, 0, 0x7FFF, w->tasks);
}

// Without a fade object this reports done, so code waiting on a fade is not held up for ever.
BOOL ResearchGraph_IsPaletteFadeDone(const ResearchGraph *w) { return !w->fade || PaletteFade_GetActiveMask(w->fade) == 0; }

void ResearchGraph_StartPaletteAnime(ResearchGraph *w, u32 index) {
  if (index < RESEARCH_GRAPH_ANIMES && w->animes[index])
    PaletteAnime_Start(w->animes[index], sGraphPaletteAnimes[index].type, sGraphPaletteAnimes[index].blend);
}

void ResearchGraph_StopPaletteAnime(ResearchGraph *w, u32 index) {
  if (index < RESEARCH_GRAPH_ANIMES && w->animes[index]) PaletteAnime_Stop(w->animes[index]);
}

// An index out of range or an animation that was never created counts as inactive.
BOOL ResearchGraph_IsPaletteAnimeActive(const ResearchGraph *w, u32 index) {
  return index < RESEARCH_GRAPH_ANIMES && w->animes[index] && PaletteAnime_IsActive(w->animes[index]);
}

void ResearchGraph_DrawAnswerColor(ResearchGraph *w) {
  if (!ResultShown(w)) return;
  const ResearchAnswer &a = Question(w).answers[w->answer % RESEARCH_ANSWERS];
  // Cull mode 3 draws both faces, so the order of the corners does not hide the swatch, and alpha
  // 31 is fully opaque.
  G3_PolygonAttr(0, 0, 3, 0, 31, 0);
  G3_Begin(1);
  // Packs five bits a channel with red lowest: red 31, green 16 and blue 0 give 31 + 512 = 543.
  G3_Color((u16)((a.red & 0x1F) | (a.green & 0x1F) << 5 | (a.blue & 0x1F) << 10));
  // Coordinates are fixed point with 4096 as 1.0, so the swatch is 313 / 4096, about 0.076, wide
  // and 270 / 4096, about 0.066, high. Where it lands depends on the matrices current at the call.
  G3_Vtx(-920, 2412, 0);
  G3_Vtx(-920, 2682, 0);
  G3_Vtx(-607, 2682, 0);
  G3_Vtx(-607, 2412, 0);
  G3_End();
}

void ResearchGraph_FadeIn(ResearchGraph *) { QJL_FadeSet(3, 16, 0, 0); }
void ResearchGraph_FadeOut(ResearchGraph *) { QJL_FadeSet(3, 0, 16, 0); }

} // namespace QZ_NS
