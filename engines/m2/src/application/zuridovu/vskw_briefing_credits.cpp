// The film credits: one of three layouts of up to 36 credit windows rolled
// up over two 512-pixel layers behind the film's set, the side picture, the
// music change, and the audience's reaction to the film's ending.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btlv_input.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/info_win.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/random.h"
#include "m2/main.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vskw_briefing.h"
#include "m2/wordset.h"
#include "m2/zuridovu_save.h"
#include "os/os_tick.h"

namespace QZ_NS {

namespace {
enum : u32 {
  MSG_ARC = 2,
  MSG_FILE = 313,
  NAMES_FILE = 180,
  MSG_BLANK = 619,
  MSG_CATEGORY_BASE = 621,
  MSG_OWN_NAME_PAST_FILMS = 197,
  MOVIE_ARC = 269,
  MOVIE_CATEGORY_AT = 8,
  MOVIE_STAR_AT = 46,
  FILMS = 40,
  STRING_CHARS = 64,
  EXPANDED_CHARS = 25,
  NAME_CHARS = 16,
  NICKNAME_CHARS = 12,
  P_SPECIES = 5,
  P_NICKNAME = 115,
  // Layout codes 0 to 34 name a credit, 35 leaves a gap and 36 ends the table, so CREDIT_CODES has
  // to stay equal to CODE_BLANK_ROWS.
  CODE_BLANK_ROWS = 35,
  CODE_END = 36,
  CREDIT_CODES = 35,
  // Source 46 maps to credit slot 46 - 11 = 35, the last nickname of the second party.
  SOURCE_MAX = 46,
  WINDOW_W = 15,
  WINDOW_H = 2,
  LAYER_ROWS = 64,
  // A window two rows high at row 62 fills rows 62 and 63, the bottom of a 64-row layer.
  LAYER1_LAST_ROW = 62,
  FIRST_ROW = 5,
  SCREEN_ARC = 271,
  END_SCREEN = 22,
  INFO_LAYER = 6,
  INFO_PALETTE = 15,
  BGM_CREDITS_END = 1001,
};
enum : u16 { COLOUR_CREDIT = 0x0440 };
// The scroll starts one 192-line screen before row 0, so the text has to travel up into view.
enum : s32 { SCROLL_START = -192 };
}  // namespace

// One layout entry. x is a tile column, rows is how far the running row moves on after the entry,
// and align 1 sets the text against the window's right edge. The asset is read as four bytes, so
// the field order is fixed.
struct VskwBriefingCredit {
  u8 code, x, rows, align;
};

// Values from the ROM image.
QZ_MACHDATA VskwBriefingCredit sVskwBriefingCreditsBoth[VSKW_BRIEFING_LAYOUT_ENTRIES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCreditsBoth", sVskwBriefingCreditsBoth, "u8*4")
QZ_MACHDATA VskwBriefingCredit sVskwBriefingCreditsRight[VSKW_BRIEFING_LAYOUT_ENTRIES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCreditsRight", sVskwBriefingCreditsRight, "u8*4")
QZ_MACHDATA VskwBriefingCredit sVskwBriefingCreditsLeft[VSKW_BRIEFING_LAYOUT_ENTRIES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCreditsLeft", sVskwBriefingCreditsLeft, "u8*4")
QZ_MACHDATA s32 sVskwBriefingCreditSources[CREDIT_CODES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCreditSources", sVskwBriefingCreditSources, "s32")
QZ_MACHDATA u32 sVskwBriefingCreditsScreens[VSKW_BRIEFING_LAYOUTS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCreditsScreens", sVskwBriefingCreditsScreens, "u32")
QZ_MACHDATA u32 sVskwBriefingCreditsSideScreens[VSKW_BRIEFING_LAYOUTS] = {};
// Entries 1 and 2 are the ones read here; layout 0 closes with END_SCREEN instead.
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCreditsSideScreens", sVskwBriefingCreditsSideScreens, "u32")
QZ_MACHDATA VskwBriefingCredit *sVskwBriefingCreditLayouts[VSKW_BRIEFING_LAYOUTS] = {
    sVskwBriefingCreditsBoth, sVskwBriefingCreditsRight, sVskwBriefingCreditsLeft};

static HeapID Heap(const VskwBriefingWork *w) { return (HeapID)w->heapId; }

// ---------------------------------------------------------------- the strings

// A field past the end of the movie's file reads 0.
static s32 MovieS16(u32 movie, u32 at) {
  // The whole value must lie inside the file: the star level at 46 needs a length of at least 48.
  if (QJL_ArcSysGetDataLength((ARCID)MOVIE_ARC, movie) < at + 2) return 0;
  u8 raw[2] = {};
  QJL_ArcSysReadRange(raw, (ARCID)MOVIE_ARC, movie, at, 2);
  // The low byte comes first, and the cast restores the sign: bytes FF FF give -1.
  return (s16)(raw[0] | raw[1] << 8);
}

// The new buffer belongs to the caller, which must free it or store it where
// VskwBriefingText_FreeCredits will.
static QJL_StrBuf *Load(QJL_MsgData *msg, u32 n, HeapID heap) {
  QJL_StrBuf *s = QJL_StrBufCreate(STRING_CHARS, heap);
  QJL_MsgDataLoadStrbuf(msg, n, s);
  return s;
}

// Names are unpacked into a second, shorter buffer, so the raw one lives only inside this call.
// The caller owns the result.
static QJL_StrBuf *LoadName(QJL_MsgData *names, u32 n, HeapID heap) {
  QJL_StrBuf *raw = Load(names, n, heap);
  QJL_StrBuf *out = QJL_StrBufCreate(NAME_CHARS, heap);
  QJL_StrBufUncompress(out, raw);
  QJL_StrBufFree(raw);
  return out;
}

// Fills the credit slots that VskwBriefing_GetCredit reads: 0 to 14 from the film's own messages,
// 15 to 18 fixed headings, 19 the category, 20 to 23 the two leads, 24 to 29 and 30 to 35 the
// nicknames of the two parties. The parties must have been fetched before, since species and
// nicknames come from them.
void VskwBriefing_LoadCredits(VskwBriefingWork *w) {
  const HeapID heap = Heap(w), tail = (HeapID)(Heap(w) | HEAPID_TAIL);
  VskwBriefingText &t = w->text;
  // A negative film number is treated as film 0.
  const u32 m = w->param->movie < 0 ? 0u : (u32)w->param->movie;
  t.msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, heap);
  t.words = QJL_WordSetSystemCreateDefault(heap);
  t.blankMarker = Load(t.msg, MSG_BLANK, heap);
  QJL_StrBuf **c = t.credits;
  // Each film owns 15 messages in a row: film 2 uses 30 to 44. Film 40 ends at 614, just before
  // the first fixed message.
  for (u32 i = 0; i < 15; i++) c[i] = Load(t.msg, 15 * m + i, heap);
  const u32 fixed[4] = {615, 617, 618, 616};
  for (u32 i = 0; i < 4; i++) c[15 + i] = Load(t.msg, fixed[i], heap);
  // A film file too short to hold the category reads 0 and so selects message 621.
  c[19] = Load(t.msg, MSG_CATEGORY_BASE + (u32)MovieS16(m, MOVIE_CATEGORY_AT), heap);
  {
    if (t.parties[0] && VoskParty_GetVskCount(t.parties[0]) > 0)
      WordSet_LoadSpeciesName(t.words, 0, VoskParty_GetParam(VoskParty_GetVsk(t.parties[0], 0), P_SPECIES, nullptr));
    // The species name has to be in word 0 before this pattern is expanded. With gender 1, film 2
    // uses message 30 + 2 + 1 = 33.
    QJL_StrBuf *pattern = Load(t.msg, 15 * m + 2 + w->gender, heap);
    c[20] = QJL_StrBufCreate(EXPANDED_CHARS, heap);
    QJL_WordSetFormatStrbuf(t.words, c[20], pattern);
    QJL_StrBufFree(pattern);
  }
  // The name file is needed just for the next few loads, so it goes to the tail of the heap, away
  // from the strings that stay.
  QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, NAMES_FILE, tail);
  if (m >= FILMS) {
    c[21] = Load(names, MSG_OWN_NAME_PAST_FILMS, heap);
  } else {
    // With no player given, the buffer stays as created and the slot is still not null.
    c[21] = QJL_StrBufCreate(NAME_CHARS, heap);
    if (w->param->player) QJL_StrBufCopyString(c[21], GetPlayerName(w->param->player), NAME_CHARS);
  }
  // The name file is read in blocks of 41. For film 3, a nonzero gender takes 126 and 85, a zero
  // gender 44 and 3.
  c[22] = LoadName(names, w->gender ? m + 123 : m + 41, heap);
  c[23] = LoadName(names, w->gender ? m + 82 : m, heap);
  QJL_MsgDataFree(names);
  for (u32 p = 0; p < 2; p++) {
    VoskParty *party = t.parties[p];
    const u32 n = party ? VoskParty_GetVskCount(party) : 0;
    // At most six members are taken, because each party has six slots. Member 2 of the second
    // party goes to 24 + 6 + 2 = 32.
    for (u32 i = 0; i < 6u && i < n; i++) {
      c[24 + 6 * p + i] = QJL_StrBufCreate(NICKNAME_CHARS, heap);
      VoskParty_GetParam(VoskParty_GetVsk(party, i), P_NICKNAME, c[24 + 6 * p + i]);
    }
  }
  // A studio level at or below the movie's star level swaps the player's and
  // the co-star's credits.
  u32 level = 0;
  // Without game data the level stays 0, which still counts as at or below a star level of 0 or
  // more.
  if (w->param->gameData) {
    ZuridovuSave *save = ZuridovuSave_Get(w->param->gameData);
    level = ZuridovuSave_GetLevelOfPoints((s32)ZuridovuSave_GetLevelPoints(save));
  }
  t.starSwap = (s32)level <= MovieS16(m, MOVIE_STAR_AT);
  // Pointers change places, not text, so each buffer keeps exactly one owner in the array. The
  // layout codes can then stay the same whoever gets top billing.
  if (t.starSwap) {
    std::swap(c[20], c[22]);
    std::swap(c[21], c[23]);
    std::swap(c[1], c[0]);
    for (u32 i = 0; i < 6; i++) std::swap(c[24 + i], c[30 + i]);
  }
}

// Turns a layout code into a slot through the source table and returns a pointer that the credits
// array still owns. Null means there is nothing to show, and the window builder then skips the
// entry.
const QJL_StrBuf *VskwBriefing_GetCredit(const VskwBriefingWork *w, u32 code) {
  if (code >= CREDIT_CODES) return nullptr;
  const VskwBriefingText &t = w->text;
  const s32 v = sVskwBriefingCreditSources[code];
  s32 index;
  if (v < 0 || v > (s32)SOURCE_MAX) return nullptr;
  // Sources up to 29 are slot numbers themselves, and a string equal to the blank marker counts as
  // absent. Sources 30 to 33 reach slots 20 to 23 without that test.
  if (v <= 29) {
    const QJL_StrBuf *s = t.credits[v];
    return s && t.blankMarker && QJL_StrBufCmp(s, t.blankMarker) ? nullptr : s;
  }
  switch (v) {
    case 30: index = 20; break;
    case 31: index = 21; break;
    case 32: index = 22; break;
    case 33: index = 23; break;
    // The load swapped slots 21 and 23 along with starSwap, so this choice ends at the same string
    // in both cases.
    case 34: index = t.starSwap ? 23 : 21; break;
    // Sources 35 to 46 are the nicknames: 35 gives slot 24 and 46 gives slot 35.
    default: index = v - 11; break;
  }
  return t.credits[index];
}

// ---------------------------------------------------------------- the windows

void VskwBriefingText_LoadCreditsBG(VskwBriefingWork *w, u32 layout) {
  // Must run before the credit windows are made, because it wipes the characters and maps of
  // layers 1 and 2.
  const HeapID heap = Heap(w);
  for (u32 layer : {1u, 2u}) {
    // Character 0 has to be blank, since the cleared map and ClearRows point their cells at it.
    QJL_BGSysClearCharCore(layer, 32, 0, heap);
    QJL_BGSysClearScr(layer);
  }
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCREEN_ARC, heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, 3, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 12, 3, 0, 0, FALSE, heap);
  loadBGScrToVramByFileNoReserveNegAlign(arc, sVskwBriefingCreditsScreens[layout % VSKW_BRIEFING_LAYOUTS], 3, 0, 0,
                                         FALSE, heap);
  QJL_ArcToolFree(arc);
  QJL_BGSysLoadScr(3);
  QJL_BGSysSetBGEnabled(3, TRUE);
}

static void PrintCredit(VskwBriefingWork *w, u32 i, const QJL_StrBuf *s, u8 align) {
  // The window is 15 tiles or 120 pixels wide, so a right-aligned text of 50 pixels starts at x
  // 70.
  const s32 x = align == 1 ? 120 - (s32)QJL_FontGetBlockWidth(s, w->text.font, 0) : 0;
  PrintWindow_Print(&w->text.creditPrints[i], w->text.queue, x, 0, s, w->text.font, COLOUR_CREDIT);
}

// Walks the layout with a running row and gives each credit found its own window and print job.
// The strings must be loaded already.
void VskwBriefingText_CreateCreditsWindows(VskwBriefingWork *w, u32 layout) {
  VskwBriefingText &t = w->text;
  if (layout == 1 || layout == 2) {
    // Planes 23 are layers 0, 1, 2 and the sprites, so layer 3 is cut out of the strip where the
    // credits roll: the right side for layout 1, the left for layout 2.
    G2_SetWnd0InsidePlane(23, TRUE);
    GX_SetVisibleWnd(3);
    if (layout == 1) G2_SetWnd0Position(136, 16, 255, 176);
    else G2_SetWnd0Position(0, 16, 120, 176);
  }
  const VskwBriefingCredit *entries = sVskwBriefingCreditLayouts[layout % VSKW_BRIEFING_LAYOUTS];
  s32 r = FIRST_ROW;
  for (u32 e = 0; e < VSKW_BRIEFING_LAYOUT_ENTRIES && entries[e].code != CODE_END; e++) {
    const VskwBriefingCredit &entry = entries[e];
    if (entry.code == CODE_BLANK_ROWS) {
      r += entry.rows;
      continue;
    }
    const QJL_StrBuf *s = VskwBriefing_GetCredit(w, entry.code);
    // An absent credit takes no rows either, so those after it move up and leave no hole.
    if (!s) continue;
    if (t.creditCount >= VSKW_BRIEFING_CREDIT_WINDOWS) {
      std::fprintf(stderr, "qzport: film credits: layout %u holds more than 36 credits; the rest are left out\n",
                   (unsigned)layout);
      break;
    }
    // Row 62 is the last to start on layer 1. Row 63 becomes row 1 of layer 2, and row 124 becomes
    // row 62, the last that fits.
    const u32 layer = r <= (s32)LAYER1_LAST_ROW ? 1u : 2u;
    const s32 row = layer == 1 ? r : r - (s32)LAYER1_LAST_ROW;
    if (row + (s32)WINDOW_H > (s32)LAYER_ROWS) {
      std::fprintf(stderr, "qzport: film credits: a credit at row %d is past both layers; it is left out\n", (int)r);
      // The rows still count although no window is made, so the total height stays that of the
      // layout.
      r += entry.rows;
      continue;
    }
    const u32 i = t.creditCount++;
    t.creditWindows[i] = BmpWin_CreateDynamic(layer, entry.x, (u8)row, WINDOW_W, WINDOW_H, 0, 0);
    PrintWindow_Init(&t.creditPrints[i], t.creditWindows[i]);
    QJL_BitmapFill(BmpWin_GetBitmap(t.creditWindows[i]), 0);
    PrintCredit(w, i, s, entry.align);
    r += entry.rows;
  }
  // The height is kept in tile rows; the scroll code multiplies it by 8 to compare it with pixels.
  t.height = r;
  QJL_BGSysLoadScr(1);
  QJL_BGSysLoadScr(2);
}

// Both row numbers are included: 32 to 63 clears 32 rows.
static void ClearRows(u32 layer, u32 first, u32 last) {
  QJL_BGSysFillScrArea(layer, 0, 0, (u8)first, 32, (u8)(last - first + 1), 0);
}

// Called each frame of the roll but acts at five scroll positions only. The layers wrap after 512
// pixels, so a half that has been passed, or is not due yet, must be blank or its credits would
// come round at the wrong time.
void VskwBriefingText_ShowCreditsWindows(VskwBriefingWork *w) {
  const s32 s = w->text.scroll;
  if (s != SCROLL_START && s != 0 && s != 256 && s != 512 && s != 768) return;
  // All maps are written again first, which brings back halves that an earlier stage blanked; the
  // switch then clears what this stage must hide.
  for (u32 i = 0; i < w->text.creditCount; i++)
    if (w->text.creditWindows[i]) BmpWin_FlushMap(w->text.creditWindows[i]);
  switch (s) {
    case SCROLL_START: ClearRows(1, 32, 63), ClearRows(2, 0, 63); break;
    case 0: ClearRows(2, 0, 63); break;
    // From 256 on, the lower half of layer 1 is followed by the upper half of layer 2.
    case 256: ClearRows(1, 0, 31), ClearRows(2, 32, 63); break;
    case 512: ClearRows(1, 0, 63); break;
    default: ClearRows(1, 0, 63), ClearRows(2, 0, 31); break;
  }
  QJL_BGSysLoadScr(1);
  QJL_BGSysLoadScr(2);
}

static void RequestMusicChange(VskwBriefingWork *w) {
  QJL_SndBGMRequestChange(BGM_CREDITS_END, 0xFFFF, 100, 95);
  w->musicRequested = TRUE;
}

// Handles what depends on how far the roll has come. The tests for equality rely on the scroll
// growing by exactly one a frame; a larger step could jump over them.
void VskwBriefing_ScrollCredits(VskwBriefingWork *w) {
  VskwBriefingText &t = w->text;
  const s32 s = t.scroll, h = t.height * 8;
  // Starts at 1 and grows with the scroll: for a height of 800 pixels, scroll 673 gives 1 and
  // scroll 800 gives 128.
  if (s > h - 128) t.layer3Offset = s - h + 128;
  // Layout 0 gets its music change, end screen and reaction from sub-steps 9 and 10.
  if (w->layout != 1 && w->layout != 2) return;
  if (s == h + 106) {
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCREEN_ARC, Heap(w));
    loadBGScrToVramByFileNoReserveNegAlign(arc, sVskwBriefingCreditsSideScreens[w->layout], 3, 0, 0, FALSE, Heap(w));
    QJL_ArcToolFree(arc);
    QJL_BGSysLoadScr(3);
    RequestMusicChange(w);
  }
  // The reaction comes 64 frames after the new side picture and 150 frames before the side layouts
  // end.
  if (s == h + 170) VskwBriefing_React(w);
}

// The side layouts roll on to 320 pixels past the height, as their ending plays during the scroll.
// Layout 0 stops at 128 and plays its ending standing still.
void VskwBriefing_CheckCreditsEnd(VskwBriefingWork *w) {
  const s32 s = w->text.scroll, h = w->text.height * 8;
  if (w->layout == 1 || w->layout == 2) {
    if (s >= h + 320) w->subStep = 8, w->subFrames = 0;
  } else if (s >= h + 128) {
    w->subStep = 9;
    // Sub-step 9 asks for the music when this counter is 0, so it must be cleared on the way in.
    w->subFrames = 0;
  }
}

static void Blend(u32 first, u32 second, s32 a, s32 b) { VskwBriefing_SetBlend(first, second, a, b); }

// Sub-steps 0 to 6 dim the set, fade the text in and roll it. Side layouts then go to 8; layout 0
// goes through 9, 10 and 11 before 8, which hands over to the closing steps.
void VskwBriefing_RunCredits(VskwBriefingWork *w) {
  VskwBriefingText &t = w->text;
  switch (w->subStep) {
    case 0:
    case 1:
      w->subStep++;
      break;
    case 2:
      // The second weight falls from 15 to 8 in eight frames while the text's weight stays 0.
      Blend(2, 1, 0, 16 - ++t.blend);
      if (t.blend >= 8) {
        // Sub-step 5 counts its fade-in from this same field, so it has to start at 0.
        t.blend = 0;
        t.frames = 0;
        w->subStep = 3;
      }
      break;
    case 3:
      if (++t.frames >= 32) w->subStep = 4;
      break;
    case 4:
      QJL_BGSysSetBGEnabled(1, TRUE);
      QJL_BGSysSetBGEnabled(2, FALSE);
      Blend(2, 1, 0, 8);
      w->subStep = 5;
      break;
    case 5:
      // Both text layers are in the first plane set here. The weight is used before it grows, so
      // it runs from 0 to 15.
      Blend(6, 5, t.blend, 8);
      if (++t.blend >= 16) w->subStep = 6;
      break;
    case 6:
      // The scroll is tested before it moves on, so the start position and 0 are each met on their
      // own frame.
      VskwBriefingText_ShowCreditsWindows(w);
      t.scroll++;
      VskwBriefing_ScrollCredits(w);
      QJL_BGSysSetBGEnabled(2, TRUE);
      QJL_BGSysSetBGEnabled(1, TRUE);
      VskwBriefing_CheckCreditsEnd(w);
      break;
    case 8:
      w->step = 5;
      break;
    case 9:
      // The request goes out on the first frame, and the end screen follows after 90 counted
      // frames.
      if (w->subFrames == 90) {
        w->subFrames = 0;
        w->subStep = 10;
        break;
      }
      if (w->subFrames == 0) RequestMusicChange(w);
      w->subFrames++;
      break;
    case 10: {
      VskwBriefing_React(w);
      QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCREEN_ARC, Heap(w));
      loadBGScrToVramByFileNoReserveNegAlign(arc, END_SCREEN, 3, 0, 0, FALSE, Heap(w));
      QJL_ArcToolFree(arc);
      // Turns window 0 off, so that the end screen on layer 3 is no longer cut.
      GX_SetVisibleWnd(2);
      // Puts layer 3 back at its origin, from which the roll had moved it.
      QJL_BGSysMoveBG(3, 0, 0);
      QJL_BGSysMoveBG(3, 3, 0);
      w->subStep = 11;
      break;
    }
    case 11:
      if (++w->subFrames > 90) w->subStep = 8;
      break;
    default:
      break;
  }
}

// Printing is queued, so this has to run on each frame until the texts have reached their windows.
static void FlushCredits(VskwBriefingWork *w) {
  PrintQueue_Main(w->text.queue);
  for (u32 i = 0; i < w->text.creditCount; i++)
    if (w->text.creditPrints[i].window) PrintWindow_Flush(&w->text.creditPrints[i], w->text.queue);
}

// Passed to the closing steps. Pointers are cleared as they are freed, and the count goes to 0, so
// a later FlushCredits finds no window to touch and a second call frees nothing twice.
void VskwBriefingText_FreeCredits(VskwBriefingWork *w) {
  VskwBriefingText &t = w->text;
  for (u32 i = 0; i < t.creditCount; i++) {
    if (t.creditWindows[i]) BmpWin_Free(t.creditWindows[i]), t.creditWindows[i] = nullptr;
    PrintWindow_Init(&t.creditPrints[i], nullptr);
  }
  t.creditCount = 0;
  for (QJL_StrBuf *&s : t.credits)
    if (s) QJL_StrBufFree(s), s = nullptr;
  if (t.blankMarker) QJL_StrBufFree(t.blankMarker), t.blankMarker = nullptr;
  if (t.words) QJL_WordSetSystemFree(t.words), t.words = nullptr;
  if (t.msg) QJL_MsgDataFree(t.msg), t.msg = nullptr;
}

static void CreditsFrame(VskwBriefingWork *w) {
  VskwBriefing_Update(w);
  FlushCredits(w);
}

// Returns 0 while running. Steps 0 and 1 set up, 2 waits for the printing, 3 for the fade, 4 plays
// the credits, and higher steps close.
int VskwBriefing_CreditsMain(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VskwBriefingWork *)work;
  switch (w->step) {
    case 0:
      VskwBriefing_ResetDisplay();
      VskwBriefing_SetVRAM();
      VskwBriefing_InitWindow();
      // Chosen once, before anything is loaded, because pictures, windows and the ending all
      // depend on it.
      w->layout = QJL_RandomLC(VSKW_BRIEFING_LAYOUTS);
      w->step = 1;
      return 0;
    case 1:
      VskwBriefing_GetParties(w);
      VskwBriefingSystem_InitCredits(w);
      VskwBriefingText_InitBG(w);
      VskwBriefingSet_Init(w);
      VskwBriefingClAct_Init(w);
      VskwBriefingText_LoadCreditsBG(w, w->layout);
      VskwBriefing_InitAudience(w, FALSE);
      VskwBriefing_LoadCredits(w);
      VskwBriefingText_CreateCreditsWindows(w, w->layout);
      InfoWin_Init(INFO_LAYER, INFO_PALETTE, w->param->gameData, Heap(w));
      QJL_NetSetIconScreen(0, Heap(w));
      w->lastVBlank = OS_GetVBlankCount();
      // Must be set before the call below, which does nothing at positions other than its five.
      w->text.scroll = SCROLL_START;
      VskwBriefingText_ShowCreditsWindows(w);
      QJL_BGSysSetBGEnabled(1, TRUE);
      QJL_BGSysSetBGEnabled(2, FALSE);
      // The text has weight 0, so it stays unseen until sub-step 5 raises it.
      VskwBriefing_SetBlend(2, 1, 0, 16);
      w->step = 2;
      return 0;
    case 2:
      FlushCredits(w);
      // The screen stays black until the queue is empty, so no half-printed credits show.
      if (PrintQueue_IsEmpty(w->text.queue)) {
        QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 2);
        w->step = 3;
      }
      return 0;
    case 3:
      CreditsFrame(w);
      if (!QJL_FadeIsRunning()) w->step = 4;
      return 0;
    case 4:
      VskwBriefing_Update(w);
      VskwBriefing_CheckSkip(w);
      // The skip check may already have moved the step on; the roll must not run over that.
      if (w->step == 4) VskwBriefing_RunCredits(w);
      FlushCredits(w);
      return 0;
    default:
      return VskwBriefing_RunClosing(w, VskwBriefingText_FreeCredits, CreditsFrame) ? 1 : 0;
  }
}

// Init and Exit are shared with the briefing process; only the main function differs.
QZ_MACHDATA PROC_FUNCTIONS VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS = {VskwBriefing_Init, VskwBriefing_CreditsMain,
                                                                   VskwBriefing_Exit};

}  // namespace QZ_NS
