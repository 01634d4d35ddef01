// The briefing before a film: its text lines fading in and out over the
// film's set one after another while the audience takes its seats; A hurries
// a line, B skips the whole briefing unless the film forbids it.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btlv_input.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/info_win.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vskw_briefing.h"
#include "m2/wordset.h"
#include "os/os_tick.h"

namespace QZ_NS {

namespace {
enum : u32 {
  MSG_ARC = 2,
  MSG_FILE_BASE = 267,
  MSG_FEMALE_OFFSET = 10,
  // Messages 0 to 9 serve one gender and 10 to 19 the other, which puts the marker right behind
  // them.
  MSG_END_MARKER = 20,
  LINE_CHARS = 304,
  WINDOW_X = 2,
  WINDOW_Y = 4,
  WINDOW_W = 28,
  WINDOW_H = 16,
  WINDOW_FILL = 238,
  // The window's height in pixels, 16 rows of 8; it has to follow WINDOW_H.
  WINDOW_PIXELS = 128,
  INFO_LAYER = 6,
  INFO_PALETTE = 15,
  P_SPECIES = 5,
};
enum : u16 { COLOUR_LINE = 0x044E };
// These are plane bits for blending, not layer numbers: layer 1 is bit 1, value 2.
enum : u32 { PLANE_LAYER0 = 1, PLANE_LAYER1 = 2 };
}  // namespace

static HeapID Heap(const VskwBriefingWork *w) { return (HeapID)w->heapId; }

static u32 LineMessage(const VskwBriefingWork *w, s32 line) {
  return (u32)line + (w->gender ? (u32)MSG_FEMALE_OFFSET : 0u);
}

// Each film has its own message file: film 4 uses 271. The parties must be known by now, because
// word 0 is the species of the first party's first member; word 1 is the player's name.
void VskwBriefingText_LoadBriefing(VskwBriefingWork *w) {
  const HeapID heap = Heap(w);
  VskwBriefingText &t = w->text;
  const u32 movie = w->param->movie < 0 ? 0u : (u32)w->param->movie;
  t.msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE_BASE + movie, heap);
  t.line = QJL_StrBufCreate(LINE_CHARS, heap);
  // line2 holds the raw message and line the text with its words filled in, so one can be expanded
  // into the other.
  t.line2 = QJL_StrBufCreate(LINE_CHARS, heap);
  t.endMarker = QJL_StrBufCreate(LINE_CHARS, heap);
  QJL_MsgDataLoadStrbuf(t.msg, MSG_END_MARKER, t.endMarker);
  t.words = QJL_WordSetSystemCreateDefault(heap);
  if (t.parties[0] && VoskParty_GetVskCount(t.parties[0]) > 0)
    WordSet_LoadSpeciesName(t.words, 0, VoskParty_GetParam(VoskParty_GetVsk(t.parties[0], 0), P_SPECIES, nullptr));
  if (w->param->player) copyVarForText(t.words, 1, GetPlayerName(w->param->player));
}

// Window 0 on layer 1 receives the lines. Window 1 on layer 2 is just filled, and that layer is
// turned off when the briefing starts.
void VskwBriefingText_CreateBriefingWindows(VskwBriefingWork *w) {
  VskwBriefingText &t = w->text;
  const u32 layers[2] = {1, 2};
  for (u32 i = 0; i < 2; i++) {
    t.windows[i] = BmpWin_CreateDynamic(layers[i], WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, 0, 0);
    PrintWindow_Init(&t.printWindows[i], t.windows[i]);
    QJL_BitmapFill(BmpWin_GetBitmap(t.windows[i]), WINDOW_FILL);
    BmpWin_FlushChar(t.windows[i]);
    BmpWin_FlushMap(t.windows[i]);
    QJL_BGSysLoadScr(layers[i]);
  }
}

// Must run before the first line is printed, since PrintLine centres with these counts. They are
// taken from the raw text, before words are filled in.
void VskwBriefingText_CountLines(VskwBriefingWork *w) {
  VskwBriefingText &t = w->text;
  for (u32 i = 0; i < VSKW_BRIEFING_LINES; i++) {
    QJL_MsgDataLoadStrbuf(t.msg, LineMessage(w, (s32)i), t.line2);
    t.lineCounts[i] = (u8)QJL_FontGetLineCount(t.line2);
  }
}

void VskwBriefingText_PrintLine(VskwBriefingWork *w, s32 line) {
  VskwBriefingText &t = w->text;
  if (line < 0 || line >= (s32)VSKW_BRIEFING_LINES) return;
  QJL_MsgDataLoadStrbuf(t.msg, LineMessage(w, line), t.line2);
  QJL_WordSetFormatStrbuf(t.words, t.line, t.line2);
  // Wipes the previous line, as the same window is used again for the next.
  QJL_BitmapFill(BmpWin_GetBitmap(t.windows[0]), WINDOW_FILL);
  // Text rows are 16 pixels high: three rows start at y 40, and eight fill the window from y 0.
  const s32 y = ((s32)WINDOW_PIXELS - 16 * (s32)t.lineCounts[line]) / 2;
  PrintWindow_Print(&t.printWindows[0], t.queue, 0, y, t.line, t.font, COLOUR_LINE);
}

// Line 0 always shows; from line 1 on a line equal to the end marker, or the
// eleventh, ends the briefing.
BOOL VskwBriefing_IsLastLine(VskwBriefingWork *w, s32 line) {
  // The range test comes first, so no message past the lines is loaded. The load overwrites line2,
  // which PrintLine fills again for itself.
  if (line >= (s32)VSKW_BRIEFING_LINES) return TRUE;
  QJL_MsgDataLoadStrbuf(w->text.msg, LineMessage(w, line), w->text.line2);
  return QJL_StrBufCmp(w->text.line2, w->text.endMarker);
}

// Passed to the closing steps. Pointers are cleared once freed, so calling it again does no harm.
void VskwBriefingText_FreeBriefing(VskwBriefingWork *w) {
  VskwBriefingText &t = w->text;
  for (u32 i = 0; i < 2; i++) {
    if (t.windows[i]) BmpWin_Free(t.windows[i]), t.windows[i] = nullptr;
    PrintWindow_Init(&t.printWindows[i], nullptr);
  }
  for (QJL_StrBuf **s : {&t.line, &t.line2, &t.endMarker})
    if (*s) QJL_StrBufFree(*s), *s = nullptr;
  if (t.words) QJL_WordSetSystemFree(t.words), t.words = nullptr;
  if (t.msg) QJL_MsgDataFree(t.msg), t.msg = nullptr;
}

// a is the weight of the text layer and b that of layer 0 behind it.
static void Blend(s32 a, s32 b) { VskwBriefing_SetBlend(PLANE_LAYER1, PLANE_LAYER0, a, b); }

// Sub-steps 0 to 3 run once and dim the set. Then 4 to 8 and 11 repeat for each line: fade in,
// wait, fade out, print the next, wait for the queue. The loop is left in 8 when the lines run
// out.
void VskwBriefing_RunBriefing(VskwBriefingWork *w) {
  VskwBriefingText &t = w->text;
  switch (w->subStep) {
    case 0:
      QJL_BGSysSetBGEnabled(1, TRUE);
      QJL_BGSysSetBGEnabled(2, FALSE);
      Blend(0, 16);
      w->subStep = 1;
      break;
    case 1:
      if (++t.frames >= 60) w->subStep = 2;
      break;
    case 2:
      // The set goes from weight 15 to 8 in eight frames, and the text stays hidden.
      Blend(0, 16 - ++t.blend);
      if (t.blend >= 8) {
        // The line fade in sub-step 5 counts up from this field.
        t.blend = 0;
        t.frames = 0;
        w->subStep = 3;
      }
      break;
    case 3:
      if (++t.frames >= 32) w->subStep = 4;
      break;
    case 4:
      Blend(0, 8);
      w->subStep = 5;
      break;
    case 5:
      t.blend++;
      Blend(t.blend, 8);
      // The offset shrinks from 7 to 0 while the weight rises to 16, so the line slides into
      // place.
      QJL_BGSysMoveBG(1, 0, (16 - t.blend) / 2);
      if (t.blend >= 16) w->subStep = 6;
      break;
    case 6: {
      const BOOL a = (GCTX_HIDGetPressedKeys() & KEY_A) != 0;
      // The wait ends once the count is greater than lineWait, or at once on a press of A.
      if (!a) t.frames++;
      if (a || t.frames > w->lineWait) {
        t.frames = 0;
        w->subStep = 7;
      }
      break;
    }
    case 7:
      t.blend--;
      Blend(t.blend, 8);
      // Runs on in the same direction, from 0 to -8, while the line fades. The weight ends at 0,
      // ready for the next fade-in.
      QJL_BGSysMoveBG(1, 0, -((16 - t.blend) / 2));
      if (t.blend <= 0) w->subStep = 8;
      break;
    case 8:
      t.lineNumber++;
      if (VskwBriefing_IsLastLine(w, t.lineNumber)) {
        // Leaves for the closing steps without printing the end marker.
        w->step = 5;
        break;
      }
      VskwBriefingText_PrintLine(w, t.lineNumber);
      // The text weight is 0 here, so the next line can be printed unseen; the fade waits for the
      // queue.
      w->subStep = 11;
      break;
    case 11:
      if (PrintQueue_IsEmpty(t.queue)) w->subStep = 4;
      break;
    default:
      break;
  }
}

// Returns 0 until the closing steps report the end. Steps 0 and 1 set up, 3 waits for the fade-in
// and 4 plays the lines.
int VskwBriefing_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VskwBriefingWork *)work;
  switch (w->step) {
    case 0:
      VskwBriefing_ResetDisplay();
      VskwBriefing_SetVRAM();
      VskwBriefing_InitWindow();
      w->step = 1;
      return 0;
    case 1:
      VskwBriefing_GetParties(w);
      VskwBriefingSystem_Init(w);
      VskwBriefingText_InitBG(w);
      VskwBriefingSet_Init(w);
      VskwBriefingClAct_Init(w);
      VskwBriefing_InitAudience(w, TRUE);
      VskwBriefingText_LoadBriefing(w);
      VskwBriefingText_CreateBriefingWindows(w);
      VskwBriefingText_CountLines(w);
      VskwBriefingText_PrintLine(w, 0);
      InfoWin_Init(INFO_LAYER, INFO_PALETTE, w->param->gameData, Heap(w));
      QJL_NetSetIconScreen(0, Heap(w));
      QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 2);
      w->lastVBlank = OS_GetVBlankCount();
      w->step = 3;
      return 0;
    case 3:
      VskwBriefing_Update(w);
      if (!QJL_FadeIsRunning()) w->step = 4;
      return 0;
    case 4:
      VskwBriefing_Update(w);
      VskwBriefing_CheckSkip(w);
      // Checked again because a skip in the line above may have changed the step.
      if (w->step == 4) VskwBriefing_RunBriefing(w);
      return 0;
    default:
      // The closing steps are given the function that frees this text and the one that keeps the
      // scene moving.
      return VskwBriefing_RunClosing(w, VskwBriefingText_FreeBriefing, VskwBriefing_Update) ? 1 : 0;
  }
}

QZ_MACHDATA PROC_FUNCTIONS VSKW_BRIEFING_PROC_FUNCTIONS = {VskwBriefing_Init, VskwBriefing_Main, VskwBriefing_Exit};

}  // namespace QZ_NS
