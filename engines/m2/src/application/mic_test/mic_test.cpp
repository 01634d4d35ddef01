// The microphone test: the level of each full sample buffer drives two
// figures, a third that jumps when it rises and notes that float up from
// (128, 64). The buffer-full callback comes on the host's processor-link
// thread: it only queues the buffer's peak under a host lock, and the frame
// applies the queued peaks in order on the game thread, so the state the
// frame draws from is never changed under it and no buffer is lost or
// counted twice.
#include "m2/mic_test.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "gx/gx_disp.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/math.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/title.h"
#include "m2/wipe.h"

namespace QZ_NS {

QZ_MACHDATA static QJL_BGSysVRAMBanks sMicTestVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestVRAMConfig", sMicTestVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sMicTestLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestLCDConfig", sMicTestLCDConfig, "s32*4")
QZ_MACHDATA static QJL_BGSysHeader sMicTestBGSetups[5];
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestBGSetups", sMicTestBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")
// The layers the five set-ups make (0-3 upper screen, 4-7 lower).
QZ_MACHDATA static u32 sMicTestBGLayers[5];
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestBGLayers", sMicTestBGLayers, "u32")
// {layer, x, y, width, height, palette, character offset, text x}.
QZ_MACHDATA static u16 sMicTestWindowSetups[MIC_TEST_WINDOWS][8];
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestWindowSetups", sMicTestWindowSetups, "u16*8")
QZ_MACHDATA static u32 sMicTestWindowColors[MIC_TEST_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestWindowColors", sMicTestWindowColors, "u32")
// Per actor: resource set (0-2 archive 107's, 3 the interface's) and screen
// (0 upper, 1 lower).
QZ_MACHDATA static u8 sMicTestActors[MIC_TEST_ACTORS][2];
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestActors", sMicTestActors, "u8*2")
QZ_MACHDATA static ClActorSetup sMicTestActorSetups[MIC_TEST_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestActorSetups", sMicTestActorSetups, "s16*2,u16,u8*2")
// {top, bottom, left, right} rectangles, 255 ends.
QZ_MACHDATA static u8 sMicTestExitRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "mic_test_sMicTestExitRects", sMicTestExitRects, "u8*4")

// Guards the work's peak queue between the callback's thread and the frame.
QZ_MACHBSS static OS_Mutex sQueueLock;

namespace {

enum : u32 {
  GFX_ARCHIVE = 107,
  MSG_ARCHIVE = 2,
  MSG_FILE = 85,
  FONT_ARCHIVE = 23,
  SET_FIRST = 6,
  SET_STRIDE = 4,
  UI_PALETTE = 31,
  UI_CHARS = 32,
  // Members 18 and 19 belong to archive 107, while the palette and characters just above are read
  // from the interface archive; the fourth set is put together from both.
  UI_CELLS = 18,
  UI_ANIMS = 19,
  // Doubles as the number of sets read from archive 107: the loading loop runs over sets 0 to 2
  // and stops here.
  SET_UI = 3,
  MAIN_BG_PALETTE = 0,
  SUB_BG_PALETTE = 1,
  MAIN_BG_CHARS = 2,
  MAIN_BG_SCREEN = 3,
  SUB_BG_CHARS = 4,
  SUB_BG_SCREEN = 5,
  BG_PALETTE_BYTES = 512,
  TASKS = 5,
  SLEEP_MIC = 8,
  SE_EXIT = 1361,
  BGM_FADE = 10,
  WIPE_DIVISIONS = 6,
  WIPE_FRAMES = 1,
  PEAK_SAMPLES = MIC_TEST_BUFFER - 1,
  DECAY = 2,
  ACTOR_FIGURE_A = 0,
  ACTOR_FIGURE_B = 1,
  ACTOR_JUMP = 2,
  ACTOR_EXIT = 3,
  NOTE_X = 128,
  NOTE_Y = 64,
  NOTE_TOP = 16,  // a note above -16 has left the screen
  NOTE_PHASE_SPEED = 6,
  FULL_TURN = 360,
};

// Positions, speeds, angles and sways of the notes have 12 fraction bits, so 4096 is one pixel or
// one degree.
enum : s32 { FX32_SHIFT = 12, FX32_ONE = 1 << FX32_SHIFT };

// Level thresholds: the highest peak of levels 0-3.
constexpr u32 kLevelTops[4] = {150, 162, 176, 197};

// Starts the sequence from its beginning even if it is the current one. A null actor is accepted
// because an actor whose resources did not load stays null in the work.
void PlaySequence(ClActor *a, u16 seq) {
  if (!a) return;
  ClActor_SetSequence(a, seq);
  ClActor_RestartAnim(a);
}

// Holds a sequence that is already playing, restarts another.
void KeepSequence(ClActor *a, u16 seq) {
  if (a && ClActor_GetSequence(a) != seq) PlaySequence(a, seq);
}

// Runs as a V-blank task and reaches into the background and actor systems, so it has to be
// removed before either is torn down.
void VBlank(QJL_TCB *, void *) {
  QVS_GfdDoVramTransfer();
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// False for a null archive as well as for a member past its end, so callers can test a member
// without testing the handle first.
bool Has(QJL_ArcTool *arc, u32 member) { return arc && member < QJL_ArcToolGetDataMax(arc); }

// Builds the layers, then the picture, then the text windows, and shows the layers last. A missing
// archive or member costs part of the picture, but the text is still drawn.
void InitScreen(MicTestWork *w) {
  const HeapID heap = w->heap;
  QJL_BGSysCreate(heap);
  QJL_BGSysSetLCDConfig(&sMicTestLCDConfig);
  for (u32 i = 0; i < 5; i++) {
    QJL_BGSysCreateBG(sMicTestBGLayers[i], &sMicTestBGSetups[i], BG_MODE_TEXT);
    QJL_BGSysClearScr(sMicTestBGLayers[i]);
  }
  // The picture: each screen's palette, and characters and screen on its first layer.
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap)) {
    // The first and last table entries carry the pictures, one for each screen; the layers between
    // them get no picture here.
    const u32 mainLayer = sMicTestBGLayers[0], subLayer = sMicTestBGLayers[4];
    if (Has(arc, MAIN_BG_PALETTE)) QJL_G2DIOLoadArcVCLR(arc, MAIN_BG_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, BG_PALETTE_BYTES, heap);
    if (Has(arc, SUB_BG_PALETTE)) QJL_G2DIOLoadArcVCLR(arc, SUB_BG_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, BG_PALETTE_BYTES, heap);
    if (Has(arc, MAIN_BG_CHARS)) QJL_BGSysLoadArcVCGRStatic(arc, MAIN_BG_CHARS, mainLayer, 0, 0, FALSE, heap);
    if (Has(arc, MAIN_BG_SCREEN)) QJL_G2DIOLoadVSCRSync(arc, MAIN_BG_SCREEN, mainLayer, 0, 0, 0, FALSE, heap);
    if (Has(arc, SUB_BG_CHARS)) QJL_BGSysLoadArcVCGRStatic(arc, SUB_BG_CHARS, subLayer, 0, 0, FALSE, heap);
    if (Has(arc, SUB_BG_SCREEN)) QJL_G2DIOLoadVSCRSync(arc, SUB_BG_SCREEN, subLayer, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(arc);
  } else {
    std::fprintf(stderr, "qzport: the microphone test's graphics (archive %u) are missing\n", (unsigned)GFX_ARCHIVE);
  }
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARCHIVE, MSG_FILE, heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, heap);
  BmpWin_InitAllocator(heap);
  QJL_StrBuf *text = QJL_StrBufCreate(128, heap);
  // The window number is also the message number, so the window table and the message file must
  // keep the same order.
  for (u32 i = 0; i < MIC_TEST_WINDOWS; i++) {
    const u16 *d = sMicTestWindowSetups[i];
    BmpWin *win = BmpWin_CreateStatic(d[0], (u8)d[1], (u8)d[2], (u8)d[3], (u8)d[4], (u8)d[5], d[6]);
    w->windows[i] = win;
    if (!win) continue;
    QJL_Bitmap *b = BmpWin_GetBitmap(win);
    // The low five bits of the colour word are the fill colour; the whole word then goes to the
    // text drawing.
    QJL_BitmapFill(b, (u8)(sMicTestWindowColors[i] & 0x1F));
    if (w->msg && w->font) {
      QJL_MsgDataLoadStrbuf(w->msg, i, text);
      QJL_TextRendererDrawToBitmapEx(b, d[7], 0, text, w->font, sMicTestWindowColors[i]);
    }
    BmpWin_FlushChar(win);
    BmpWin_FlushMap(win);
  }
  QJL_StrBufFree(text);
  // Screens are sent and layers switched on after every window is drawn, so no half-built layer is
  // shown.
  for (u32 i = 0; i < 5; i++) {
    QJL_BGSysLoadScr(sMicTestBGLayers[i]);
    QJL_BGSysSetBGEnabled(sMicTestBGLayers[i], TRUE);
  }
}

void FreeScreen(MicTestWork *w) {
  for (BmpWin *&win : w->windows)
    if (win) BmpWin_Free(win), win = nullptr;
  BmpWin_FreeAllocator();
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  if (w->msg) QJL_MsgDataFree(w->msg), w->msg = nullptr;
  for (u32 layer : sMicTestBGLayers) {
    QJL_BGSysSetBGEnabled(layer, FALSE);
    // A layer whose set-up never gave it a screen buffer is not released.
    if (QJL_BGSysIsScrHeapExists(layer)) QJL_BGSysReleaseBG(layer);
  }
  QJL_BGSysFree();
}

u32 VramType(u32 actor) { return sMicTestActors[actor][1] ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN; }

void InitActors(MicTestWork *w) {
  const HeapID heap = w->heap;
  ClActSys_Create(&gClActSysSetupSplitScreens, &sMicTestVRAMConfig, heap);
  // -1 marks a resource that is not loaded. Zero counts as a valid handle, so the cleared work
  // alone would not do.
  for (u32 s = 0; s < MIC_TEST_SETS; s++) w->chars[s] = w->palettes[s] = w->cells[s] = -1;
  // Each set lives on the screen of the first actor that uses it.
  u32 screen[MIC_TEST_SETS] = {CLACT_VRAM_MAIN, CLACT_VRAM_MAIN, CLACT_VRAM_MAIN, CLACT_VRAM_SUB};
  // Walks the actors downwards so the last write, and thus the one that stays, comes from the
  // lowest-numbered actor of each set. The defaults above remain for a set no actor uses.
  for (u32 a = MIC_TEST_ACTORS; a-- > 0;)
    if (sMicTestActors[a][0] < MIC_TEST_SETS) screen[sMicTestActors[a][0]] = VramType(a);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap);
  for (u32 s = 0; s < SET_UI && arc; s++) {
    // Each set is four members in a row: palette, characters, cells, animations. Set 2 starts at 6
    // + 4 * 2 = 14 and ends at 17, just before the interface cells at 18.
    const u32 m = SET_FIRST + SET_STRIDE * s;
    // Testing the highest of the four members covers the other three.
    if (!Has(arc, m + 3)) continue;
    // Each set's palette goes 0x20 bytes after the previous one: sets 0 to 3 land at 0, 0x20, 0x40
    // and 0x60, so sets on the same screen do not overwrite each other.
    w->palettes[s] = ClActSys_LoadPltt(arc, m, screen[s], 0x20 * s, heap);
    w->chars[s] = ClActSys_LoadChars(arc, m + 1, FALSE, screen[s], heap);
    w->cells[s] = ClActSys_LoadCellAnims(arc, m + 2, m + 3, heap);
  }
  if (Has(arc, UI_ANIMS)) w->cells[SET_UI] = ClActSys_LoadCellAnims(arc, UI_CELLS, UI_ANIMS, heap);
  if (arc) QJL_ArcToolFree(arc);
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    if (Has(ui, UI_CHARS)) {
      w->palettes[SET_UI] = ClActSys_LoadPltt(ui, UI_PALETTE, screen[SET_UI], 0x20 * SET_UI, heap);
      w->chars[SET_UI] = ClActSys_LoadChars(ui, UI_CHARS, FALSE, screen[SET_UI], heap);
    }
    QJL_ArcToolFree(ui);
  }
  w->unit = ClActUnit_Create(32, 0, heap);
  for (u32 a = 0; a < MIC_TEST_ACTORS; a++) {
    const u32 s = sMicTestActors[a][0];
    // An actor is made only when all three of its resources loaded. Otherwise its pointer stays
    // null, which is why the code using actors tests for null.
    if (!w->unit || s >= MIC_TEST_SETS || w->chars[s] < 0 || w->palettes[s] < 0 || w->cells[s] < 0) {
      std::fprintf(stderr, "qzport: the microphone test's actor %u has no resources; not shown\n", (unsigned)a);
      continue;
    }
    w->actors[a] = ClActor_Create(w->unit, (u16)w->chars[s], (u16)w->palettes[s], (u16)w->cells[s],
                                  &sMicTestActorSetups[a], VramType(a), heap);
  }
  for (u32 i = 0; i < MIC_TEST_NOTES; i++) {
    // The notes borrow pointers that the actor array owns; they are hidden until a note is started
    // in their slot.
    w->notes[i].actor = w->actors[MIC_TEST_FIRST_NOTE + i];
    if (w->notes[i].actor) ClActor_SetVisible(w->notes[i].actor, FALSE);
  }
  if (ClActor *figure = w->actors[ACTOR_FIGURE_A]) {
    // The hardware reuses a sprite's flip bits when it is affine, so the affine mode is set before
    // the flip.
    ClActor_SetAffineMode(figure, 0);
    ClActor_SetFlip(figure, 0, TRUE);
  }
  w->noteTimer = MIC_TEST_NOTE_TIMER;
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// Actors go before their unit, and both before the resources they draw with. The notes' pointers
// are copies of the array's, so they are cleared and not deleted a second time.
void FreeActors(MicTestWork *w) {
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (MicTestNote &n : w->notes) n.actor = nullptr;
  if (w->unit) ClActUnit_Delete(w->unit), w->unit = nullptr;
  for (u32 s = 0; s < MIC_TEST_SETS; s++) {
    if (w->chars[s] >= 0) ClActSys_FreeChars((u32)w->chars[s]);
    if (w->palettes[s] >= 0) ClActSys_FreePltt((u32)w->palettes[s]);
    if (w->cells[s] >= 0) ClActSys_FreeCellAnims((u32)w->cells[s]);
    w->chars[s] = w->palettes[s] = w->cells[s] = -1;
  }
  ClActSys_Delete();
}

void StartWipe(MicTestWork *w, u32 kind) { QJL_WipeSet(0, kind, kind, WIPE_BLACK, WIPE_DIVISIONS, WIPE_FRAMES, w->heap); }

} // namespace

// ---------------------------------------------------------------- the step runner

void MicTestSeq_Init(MicTestSeq *seq, MicTestWork *work, MicTestStep first) {
  seq->work = work;
  seq->halted = 0;
  MicTestSeq_SetFunc(seq, first);
}

// Resets the state along with the step. Steps hold a pointer to that same state, so a step must
// not write it after calling this, or the next step would start in the wrong state.
void MicTestSeq_SetFunc(MicTestSeq *seq, MicTestStep step) {
  seq->step = step;
  seq->state = 0;
}

// Calls one step once. A step chosen during this call first runs on the next one, so each change
// of step takes a frame.
void MicTestSeq_Run(MicTestSeq *seq) {
  if (!seq->halted && seq->step) seq->step(seq, &seq->state);
}

void MicTestSeq_Halt(MicTestSeq *seq) { seq->halted = 1; }
BOOL MicTestSeq_IsHalted(const MicTestSeq *seq) { return seq->halted != 0; }
MicTestWork *MicTestSeq_GetWork(MicTestSeq *seq) { return seq->work; }

// ---------------------------------------------------------------- the microphone

void MicTestMic_Init(MicTestMic *mic, HeapID heap, MICBufferFullCallback callback, void *arg) {
  OS_InitMutex(&sQueueLock);  // before any buffer can be reported
  setupMic(heap);
  GCTX_HIDBlockSleep(SLEEP_MIC);
  mic->block = QJL_HeapAlloc(heap, MIC_TEST_BLOCK, TRUE);
  MICAutoParam &p = mic->param;
  p.type = MIC_SAMPLING_TYPE_8BIT;
  // Rounds the address up to the next multiple of the alignment. With an alignment of 32, 0x1004
  // would become 0x1020. The block must therefore be larger than the buffer by up to alignment - 1
  // bytes, and mic->block keeps the address to free.
  p.buffer = (void *)(((uintptr_t)mic->block + MIC_BUFFER_ALIGN - 1) & ~(uintptr_t)(MIC_BUFFER_ALIGN - 1));
  p.size = MIC_TEST_BUFFER;
  p.rate = MIC_TEST_RATE;
  // Sampling carries on into the same buffer after it fills, so the callback must read the peak
  // before new samples replace the old.
  p.loop_enable = TRUE;
  p.full_callback = callback;
  p.full_arg = arg;
  // Seeds the comparison in MicTestMic_Update, which acts on the change from not ready to ready.
  mic->wasReady = SndMic_IsOverLimit() ? 1 : 0;
}

// While paused, a start is just remembered in resume; MicTestMic_Update carries it out once the
// microphone is ready again.
void MicTestMic_Start(MicTestMic *mic) {
  if (mic->paused) {
    mic->resume = 1;
    return;
  }
  const MICResult r = MIC_StartLimitedSampling(&mic->param);
  if (r != MIC_RESULT_SUCCESS)
    std::fprintf(stderr, "qzport: the microphone test's sampling did not start (%u); the level stays\n", (unsigned)r);
  // Set whatever the result was, so a failed start is also followed by a stop.
  mic->sampling = 1;
}

void MicTestMic_Stop(MicTestMic *mic) {
  MIC_StopLimitedSampling();
  mic->sampling = 0;
}

// Called once a frame. Ready now and in the last frame means nothing to do; not ready pauses,
// stopping any sampling and noting that it must resume; the frame that turns ready ends the pause
// and restarts what was noted.
void MicTestMic_Update(MicTestMic *mic) {
  SndMic_AddCount(1);
  const u8 ready = SndMic_IsOverLimit() ? 1 : 0;
  if (!(ready && mic->wasReady)) {
    // Also entered on the frame that turns ready. If the microphone was not ready at set-up but is
    // by the first update, the pause begins and ends within this one call.
    if (!mic->paused) {
      if (mic->sampling) {
        MicTestMic_Stop(mic);
        mic->resume = 1;
      }
      mic->paused = 1;
    }
    if (ready && !mic->wasReady) {
      // Must be cleared before the restart below: with it still set, MicTestMic_Start would merely
      // set resume again and no sampling would begin.
      mic->paused = 0;
      if (mic->resume) {
        mic->resume = 0;
        MicTestMic_Start(mic);
      }
    }
  }
  mic->wasReady = ready;
}

// Sampling is stopped before its buffer is freed, since the microphone would otherwise go on
// writing into released memory.
void MicTestMic_Free(MicTestMic *mic) {
  if (mic->sampling) MicTestMic_Stop(mic);
  if (mic->block) QJL_HeapFree(mic->block), mic->block = nullptr;
  ampOffFreeBlocks();
  GCTX_HIDUnblockSleep(SLEEP_MIC);
}

// Finds the loudest sample as a distance from the middle of the 8-bit range, folded so both halves
// of the wave count alike. Results lie between 128 for silence and 255, or are 0 without a buffer.
u32 MicTestMic_GetPeak(const MicTestMic *mic) {
  const u8 *s = (const u8 *)mic->param.buffer;
  if (!s) return 0;
  u32 peak = 0;
  for (u32 i = 0; i < PEAK_SAMPLES; i++) {
    // Mirrors the lower half onto the upper: 127 gives 128, 100 gives 155, 0 gives 255.
    const u32 v = s[i] < 128 ? 255u - s[i] : s[i];
    if (v > peak) peak = v;
  }
  return peak;
}

// ---------------------------------------------------------------- the level

u32 MicTest_GetLevel(u32 peak) {
  // Counts the thresholds the peak exceeds. A peak equal to a threshold stays below it: 150 is
  // level 0, 151 level 1, 176 level 2, 177 level 3, and 198 or more level 4.
  u32 level = 0;
  while (level < 4 && peak > kLevelTops[level]) level++;
  return level;
}

// On the processor link's thread: the peak is taken while the buffer holds
// it and queued for the frame.
void MicTest_OnBufferFull(MICResult result, void *arg) {
  if (result != MIC_RESULT_SUCCESS) return;
  MicTestWork *w = (MicTestWork *)arg;
  // Scanned before taking the lock, so the frame does not wait for the whole scan.
  const u32 peak = MicTestMic_GetPeak(&w->mic);
  OS_LockMutex(&sQueueLock);
  // When the queue is full the peaks already waiting are kept and the new one is counted as
  // dropped. This bound also keeps the frame's copy within its local array.
  if (w->queuedCount < MIC_TEST_QUEUE)
    w->queued[w->queuedCount++] = (u16)peak;
  else
    w->dropped++;
  OS_UnlockMutex(&sQueueLock);
}

// Empties the queue into a local copy under the lock and applies the peaks after releasing it, so
// the callback is not held up while actors and notes change.
void MicTest_ApplyQueuedBuffers(MicTestWork *w) {
  u16 peaks[MIC_TEST_QUEUE];
  OS_LockMutex(&sQueueLock);
  const u32 n = w->queuedCount;
  std::memcpy(peaks, w->queued, n * sizeof peaks[0]);
  w->queuedCount = 0;
  const u32 dropped = w->dropped;
  w->dropped = 0;
  OS_UnlockMutex(&sQueueLock);
  if (dropped)
    std::fprintf(stderr, "qzport: the microphone test missed %u full buffers between two frames\n", (unsigned)dropped);
  for (u32 i = 0; i < n; i++) MicTest_ApplyPeak(w, peaks[i]);
}

// Follows a rising peak at once and lets the held value sink by 2 per buffer otherwise. From a
// hold of 200 with quiet buffers, the levels come from 200, 198, 196: 4, 4, then 3.
void MicTest_ApplyPeak(MicTestWork *w, u32 peak) {
  MicTestMic &mic = w->mic;
  u32 level;
  if ((s32)peak > mic.hold) {
    mic.hold = (s32)peak;
    level = MicTest_GetLevel(peak);
    mic.rising = 1;
  } else {
    // The level is taken before the decay, so it belongs to the value held until now. A hold at or
    // below zero must not reach the unsigned comparison, where a negative value would look huge.
    level = mic.hold > 0 ? MicTest_GetLevel((u32)mic.hold) : 0;
    mic.hold -= DECAY;
  }
  w->level = level;
  // Silence sends all three figures back to sequence 0 and starts no note; notes already in flight
  // keep floating. A rise within level 0 leaves the rising flag set for the next audible buffer.
  if (level == 0) {
    for (u32 a : {ACTOR_JUMP, ACTOR_FIGURE_A, ACTOR_FIGURE_B}) KeepSequence(w->actors[a], 0);
    return;
  }
  // Each new rise restarts the jump from its beginning, even in the middle of an earlier one.
  if (mic.rising) {
    PlaySequence(w->actors[ACTOR_JUMP], 1);
    mic.rising = 0;
  }
  // With no note in flight one starts at once. Otherwise the timer counts audible buffers, not
  // frames, and starts another when it runs out; it is reset even if every slot was busy.
  if (MicTest_AreNotesFree(w)) {
    MicTest_SpawnNote(w);
  } else if (--w->noteTimer <= 0) {
    MicTest_SpawnNote(w);
    w->noteTimer = MIC_TEST_NOTE_TIMER;
  }
  KeepSequence(w->actors[ACTOR_FIGURE_A], (u16)level);
  KeepSequence(w->actors[ACTOR_FIGURE_B], (u16)level);
}

// ---------------------------------------------------------------- the notes

BOOL MicTest_AreNotesFree(const MicTestWork *w) {
  for (const MicTestNote &n : w->notes)
    if (n.task) return FALSE;
  return TRUE;
}

void MicTest_SpawnNote(MicTestWork *w) {
  for (u32 i = 0; i < MIC_TEST_NOTES; i++)
    if (!w->notes[i].task) return MicTestNote_Start(w, i);
}

// Sets up the whole flight and then adds its task. The task pointer is what marks a slot as taken,
// so if no task could be added the slot stays free.
void MicTestNote_Start(MicTestWork *w, u32 slot) {
  if (slot >= MIC_TEST_NOTES || !w->tasks) return;
  MicTestNote &n = w->notes[slot];
  // 4915 is about 1.2 pixels a frame in fixed point; the random part can add up to one pixel more.
  const s32 speed = 4915 + (s32)QJL_RandomLC(4097);
  const u16 direction = (u16)(60 + QJL_RandomLC(61));
  n.amplitude = 6 + (s32)QJL_RandomLC(15);
  n.x = NOTE_X << FX32_SHIFT;
  n.y = NOTE_Y << FX32_SHIFT;
  n.z = 0;
  // The sine of direction + 90 is the cosine, so 90 degrees is straight up with no sideways speed.
  // At 60 degrees half the speed goes to the right. The vertical part is negated because y grows
  // downwards.
  n.vx = FX_Mul(speed, QJL_MathSinDeg((u16)(direction + 90)));
  n.vy = -FX_Mul(speed, QJL_MathSinDeg(direction));
  n.vz = 0;
  n.phase = 0;
  n.phaseSpeed = NOTE_PHASE_SPEED << FX32_SHIFT;
  n.delay = 1;
  n.task = QJL_TCBMgrAddTask(w->tasks, MicTestNote_Task, &n, 0);
  if (!n.task) std::fprintf(stderr, "qzport: the microphone test has no task for a note\n");
}

// Moves one note per frame until it is above the screen. The first run uses up the delay and shows
// the actor; movement begins on the run after.
void MicTestNote_Task(QJL_TCB *task, void *data) {
  MicTestNote *n = (MicTestNote *)data;
  if (n->delay > 0) {
    if (--n->delay == 0 && n->actor) ClActor_SetVisible(n->actor, TRUE);
    return;
  }
  n->x += n->vx;
  n->y += n->vy;
  n->z += n->vz;
  n->phase += n->phaseSpeed;
  while (n->phase > (s32)(FULL_TURN << FX32_SHIFT)) n->phase -= FULL_TURN << FX32_SHIFT;
  // The sway is added to the drawn x and not to n->x, so it does not build up. At 6 degrees a
  // frame one full swing takes 60 frames.
  const s32 sway = FX_Mul(QJL_MathSinDeg((u16)(n->phase >> FX32_SHIFT)), n->amplitude << FX32_SHIFT);
  const s16 x = (s16)((n->x + sway) >> FX32_SHIFT), y = (s16)(n->y >> FX32_SHIFT);
  if (n->actor) ClActor_SetPos(n->actor, x, y);
  // The constant is unsigned, so without the cast its negation would be a huge positive number and
  // the test would hold at once. Straight up at 1.2 pixels a frame, the 80 pixels from y 64 take
  // 67 moves.
  if (y < -(s32)NOTE_TOP) {
    if (n->actor) ClActor_SetVisible(n->actor, FALSE);
    QJL_TCBRemove(task);
    // Frees the slot for MicTest_SpawnNote and prevents MicTest_StopNotes from removing the task
    // twice.
    n->task = nullptr;
  }
}

// Can be called repeatedly: the last step and the process exit both do so, and the second call
// finds no tasks left.
void MicTest_StopNotes(MicTestWork *w) {
  for (MicTestNote &n : w->notes) {
    if (n.task) QJL_TCBRemove(n.task), n.task = nullptr;
    if (n.actor) ClActor_SetVisible(n.actor, FALSE);
  }
}

// Either button B or a touch inside the first rectangle, index 0, of the exit table.
BOOL MicTest_IsExitPressed(void) {
  return (GCTX_HIDGetPressedKeys() & KEY_B) != 0 || QJL_HIDGetTouchPressedRect(&sMicTestExitRects[0][0]) == 0;
}

// ---------------------------------------------------------------- the steps

void MicTest_SeqWipeIn(MicTestSeq *seq, u32 *state) {
  // The wipe is started in one frame and asked about from the next, the same pattern as in the
  // closing wipe.
  if (*state == 0) {
    StartWipe(seq->work, WIPE_BRIGHTNESS_IN);
    *state = 1;
  } else if (QJL_WipeIsFinished()) {
    MicTestSeq_SetFunc(seq, MicTest_SeqListen);
  }
}

void MicTest_SeqListen(MicTestSeq *seq, u32 *state) {
  MicTestWork *w = seq->work;
  switch (*state) {
    case 0:
      MicTestMic_Start(&w->mic);
      *state = 1;
      break;
    case 1:
      // Before the amplifier has settled the exit is not taken.
      if (SndMic_IsOverLimit() && MicTest_IsExitPressed()) {
        QJL_SndSEPlay(SE_EXIT);
        *state = 2;
      }
      break;
    case 2:
      MicTestMic_Stop(&w->mic);
      // If the microphone became unready after the exit was taken, the update noted a resume;
      // without clearing it, sampling could start again during the closing steps.
      w->mic.resume = 0;
      *state = 3;
      break;
    default: MicTestSeq_SetFunc(seq, MicTest_SeqPressBack); break;
  }
}

// Plays the exit button's pressed animation and waits for it to end; without the actor it moves on
// in the next frame.
void MicTest_SeqPressBack(MicTestSeq *seq, u32 *state) {
  ClActor *exit = seq->work->actors[ACTOR_EXIT];
  if (*state == 0) {
    PlaySequence(exit, 1);
    *state = 1;
  } else if (!exit || !ClActor_IsAnimActive(exit)) {
    MicTestSeq_SetFunc(seq, MicTest_SeqWipeOut);
  }
}

void MicTest_SeqWipeOut(MicTestSeq *seq, u32 *state) {
  if (*state == 0) {
    StartWipe(seq->work, WIPE_BRIGHTNESS_OUT);
    *state = 1;
  } else if (QJL_WipeIsFinished()) {
    MicTestSeq_SetFunc(seq, MicTest_SeqEnd);
  }
}

void MicTest_SeqEnd(MicTestSeq *seq, u32 *) {
  MicTestWork *w = seq->work;
  MicTest_StopNotes(w);
  // Sampling has stopped: what it left queued is not shown any more.
  OS_LockMutex(&sQueueLock);
  w->queuedCount = 0;
  OS_UnlockMutex(&sQueueLock);
  // The rest of this frame still runs; MicTest_Main sees the halt on its next call and returns 1.
  MicTestSeq_Halt(seq);
}

// ---------------------------------------------------------------- the process

int MicTest_Init(QJL_Proc *proc, int *, void *, void *) {
  QJL_HeapCreateChild(1, MIC_TEST_HEAP, MIC_TEST_HEAP_SIZE);
  const HeapID heap = (HeapID)MIC_TEST_HEAP;
  MicTestWork *w = (MicTestWork *)QJL_ProcInitSubsystem(proc, sizeof(MicTestWork), heap);
  // The microphone's flags, its held peak, the queue and the notes' task pointers all rely on
  // starting at zero.
  std::memset(w, 0, sizeof *w);
  w->heap = heap;
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sMicTestVRAMConfig);
  w->taskMemory = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(TASKS), FALSE);
  w->tasks = QJL_TCBMgrCreate(TASKS, w->taskMemory);
  w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, 0);
  InitScreen(w);
  InitActors(w);
  MicTestMic_Init(&w->mic, heap, MicTest_OnBufferFull, w);
  MicTestSeq_Init(&w->seq, w, MicTest_SeqWipeIn);
  QJL_SndBGMFadeOut(BGM_FADE);
  return 1;
}

// Drawing comes before the queued peaks and the notes' tasks, so what they change appears in the
// next frame's drawing. Peaks are applied before the tasks run, and both happen after the step has
// had its turn.
int MicTest_Main(QJL_Proc *, int *, void *, void *data) {
  MicTestWork *w = (MicTestWork *)data;
  if (MicTestSeq_IsHalted(&w->seq)) return 1;
  MicTestSeq_Run(&w->seq);
  for (ClActor *a : w->actors)
    if (a) ClActor_SetAnimSpeed(a, FX32_ONE);
  if (w->unit) ClActSys_Draw();
  MicTestMic_Update(&w->mic);
  MicTest_ApplyQueuedBuffers(w);
  if (w->tasks) QJL_TCBMgrUpdate(w->tasks);
  return 0;
}

// Undoes the set-up in dependency order: the callback's source first, then tasks, actors and
// layers, and last the work and the heap that holds it.
int MicTest_Exit(QJL_Proc *proc, int *, void *, void *data) {
  MicTestWork *w = (MicTestWork *)data;
  // Sampling stops before the notes go and the record is freed.
  MicTestMic_Free(&w->mic);
  MicTest_StopNotes(w);
  // Removed ahead of FreeActors and FreeScreen, since the V-blank task updates the systems those
  // two delete.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  if (w->tasks) QJL_TCBMgrDelete(w->tasks), w->tasks = nullptr;
  // The task manager lives in this memory, so it is deleted first.
  if (w->taskMemory) QJL_HeapFree(w->taskMemory), w->taskMemory = nullptr;
  FreeActors(w);
  FreeScreen(w);
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  // The work was allocated from the child heap, so it is released before that heap is deleted and
  // must not be touched afterwards.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MIC_TEST_HEAP);
  QJL_SndBGMFadeIn(BGM_FADE);
  GCTX_ProcMgrReplaceProc(TITLE_OVERLAY, &TITLE_PROC_FUNCTIONS, nullptr);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS MIC_TEST_PROC_FUNCTIONS = {MicTest_Init, MicTest_Main, MicTest_Exit};

} // namespace QZ_NS
