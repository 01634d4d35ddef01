// The rhythm game. The other machine's tap record is outside input: its
// tap count must lie in 1-10 for the score to read its taps (otherwise the
// score is 0), and its extra-tap count is taken at most at 99.
#include "m2/irc_rhythm_check.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/arc.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// Runs the tap game for two machines as a process: Init builds the screens and registers the net
// command, Main fades in, calls the current step once a frame and fades out, and Exit frees it
// all. The steps run start, countdown, tap; the result step is driven from inside the tap step
// once the record is full. Everything shared lives in the work struct: the player's own tap
// record, the net exchange, the particles, the countdown and the flash. A non-zero pending count
// on the link diverts to the interrupted step until the two records have been exchanged.
QZ_MACHDATA PROC_FUNCTIONS IRC_RHYTHM_CHECK_PROC_FUNCTIONS = {IrcRhythmCheck_Init, IrcRhythmCheck_Main,
                                                             IrcRhythmCheck_Exit};

QZ_MACHDATA static QJL_BGSysVRAMBanks sIrcRhythmVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_rhythm_check_sIrcRhythmVRAMConfig", sIrcRhythmVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sIrcRhythmLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_rhythm_check_sIrcRhythmLCDConfig", sIrcRhythmLCDConfig, "s32*4")
QZ_MACHDATA static u32 sIrcRhythmBGs[IRC_RHYTHM_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_rhythm_check_sIrcRhythmBGs", sIrcRhythmBGs, "u32")
QZ_MACHDATA static u32 sIrcRhythmBGModes[IRC_RHYTHM_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_rhythm_check_sIrcRhythmBGModes", sIrcRhythmBGModes, "u32")
QZ_MACHDATA static QJL_BGSysHeader sIrcRhythmBGSetups[IRC_RHYTHM_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "irc_rhythm_check_sIrcRhythmBGSetups", sIrcRhythmBGSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")

QZ_MACHDATA static NetCommandRow sIrcRhythmCommands[1] = {{IrcRhythmNet_OnReceive, IrcRhythmNet_GetBuffer}};

namespace {

enum : u32 {
  HEAP = IRC_RHYTHM_HEAP,
  MSG_FILE = 61,
  MSG_INTRO = 0,
  MSG_FULL = 1,
  MSG_SENDING = 2,
  MSG_READY = 3,
  MSG_ELSEWHERE = 4,
  MSG_TITLE = 7,
  ACTORS = 35,
  BAR_LAYER = 0,
  BAR_TASK_PALETTE = 14,
  BAR_OBJ_SLOT = 13,
  BLEND_PLANES = 0x22,
  TAP_LEFT_OF = 256,
  TAP_ABOVE = 168,
  SE_FULL = 1620,
  SE_READY = 1611,
  SE_STEADY = 1612,
  SE_SLOWER = 1613,
  SE_MUCH_SLOWER = 1614,
  SE_FASTER = 1615,
  SE_MUCH_FASTER = 1616,
  SE_COUNT = 1642,
  SE_GO = 1643,
  // A grade is also the palette number of the particles that the tap throws, so these values pick
  // both the rating and the colour.
  GRADE_MUCH_FASTER = 0,
  GRADE_FASTER = 1,
  GRADE_STEADY = 3,
  GRADE_SLOWER = 5,
  GRADE_MUCH_SLOWER = 6,
  // Both limits are differences between two tap intervals, in milliseconds.
  STEADY_WITHIN = 50,
  CLOSE_WITHIN = 200,
  RESULT_WAIT = 60,
  SETTLE_WAIT = 30,
  COUNT_FRAMES = 60,
  COUNT_NUMBERS = 3,
  FLASH_FROM = 0x6ADF,
  FLASH_TO = 0x55FE,
  FLASH_STEP = 0x400,
  // Byte offset of colour 3 in palette row 5: a row is 32 bytes and a colour 2, so 5 * 32 + 3 * 2
  // = 166.
  FLASH_PALETTE_AT = 5 * 32 + 3 * 2,
  FADE_BOTH = 3,
};

constexpr s32 BLEND_DARKER = -8;
constexpr s32 kOne = 4096;

void Show(IrcRhythmCheckWork *w, u32 message) { IrcScreen_Print(&w->message, message); }

enum : u32 {
  ARC_GFX = 93,
  ARC_TEXT = 23,
  FILE_TEXT_PALETTE = 5,
  FILE_FRAME = 49,
  PALETTE_BYTES = 32,
  DIGIT_PALETTE = 7,
  DIGIT_X = 128,
  DIGIT_Y = 96,
  PARTICLE_BG_PRIORITY = 3,
  LOWER = CLACT_VRAM_MAIN,  // the main engine draws the lower, touch screen
};

// Archive 93's pictures: the layers, the window frame, the particles' and
// the countdown digits' cells, all on the lower screen.
void LoadPictures(IrcRhythmCheckWork *w) {
  // The cleared work would leave 0 here, which counts as a loaded resource. -1 marks "not loaded",
  // so creating and freeing the digits can both test for >= 0 even when the archive did not open.
  for (s32 &r : w->digitRes) r = -1;
  GX_SetDispSelect(0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GFX, HEAP);
  if (arc) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 0, HEAP);
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_SUB_BG, 0, 0, HEAP);
    const struct {
      u32 chars, screen, layer;
    } loads[] = {{36, 37, 1}, {0, 4, 6}, {48, 47, 4}};
    for (const auto &l : loads) IrcScreen_LoadBG(arc, l.chars, l.screen, l.layer, HEAP);
    IrcScreen_LoadFrame(&w->graphics, arc, FILE_FRAME, 5, HEAP);
    IrcScreen_LoadObjects(&w->graphics, arc, 35, 34, 33, 32, LOWER, HEAP);
    if (w->graphics.unit) {
      w->digitRes[0] = ClActSys_LoadPltt(arc, 12, LOWER, DIGIT_PALETTE * PALETTE_BYTES, HEAP);
      w->digitRes[1] = ClActSys_LoadChars(arc, 11, FALSE, LOWER, HEAP);
      w->digitRes[2] = ClActSys_LoadCellAnims(arc, 10, 9, HEAP);
    }
    QJL_ArcToolFree(arc);
  }
  if (QJL_BGSysGet()) {
    // The same text palette goes into two rows of the main engine: 13, which the blank window is
    // opened with, and 14, which is handed to the app bar.
    QJL_BGSysLoadVCLRDefault(ARC_TEXT, FILE_TEXT_PALETTE, G2DIO_PLTT_MAIN_BG, 13 * PALETTE_BYTES, PALETTE_BYTES, HEAP);
    QJL_BGSysLoadVCLRDefault(ARC_TEXT, FILE_TEXT_PALETTE, G2DIO_PLTT_MAIN_BG, 14 * PALETTE_BYTES, PALETTE_BYTES, HEAP);
    QJL_BGSysLoadVCLRDefault(ARC_TEXT, FILE_TEXT_PALETTE, G2DIO_PLTT_SUB_BG, 14 * PALETTE_BYTES, PALETTE_BYTES, HEAP);
    if (QJL_BGSysIsScrHeapExists(2)) QJL_BGSysFillChar(2, 0, 1, 0);
  }
  // One hidden actor is made per particle slot up front, so a burst in play creates no actors.
  // SyncActors later pairs actor i with slot i.
  for (u32 i = 0; i < IRC_RHYTHM_PARTICLES; i++) {
    ClActor *a = IrcScreen_AddActor(&w->graphics, 0, 0, 0, PARTICLE_BG_PRIORITY, LOWER, HEAP);
    w->particleActors[i] = a;
    if (!a) continue;
    ClActor_SetAutoAnim(a, TRUE);
    ClActor_SetVisible(a, FALSE);
  }
  for (u32 i = 0; i < 3 && w->graphics.unit && w->digitRes[0] >= 0 && w->digitRes[1] >= 0 && w->digitRes[2] >= 0;
       i++) {
    const ClActorSetup s = {(s16)DIGIT_X, (s16)DIGIT_Y, (u16)(i + 1), 0, 0};
    w->digits[i] = ClActor_Create(w->graphics.unit, (u16)w->digitRes[1], (u16)w->digitRes[0], (u16)w->digitRes[2], &s,
                                  LOWER, HEAP);
    if (w->digits[i]) ClActor_SetVisible(w->digits[i], FALSE);
  }
}

// The sprites follow the particles' and the countdown's state.
void SyncActors(IrcRhythmCheckWork *w) {
  for (u32 i = 0; i < IRC_RHYTHM_PARTICLES; i++) {
    ClActor *a = w->particleActors[i];
    const IrcRhythmParticle &p = w->particles.slots[i];
    if (!a) continue;
    // Visibility is set for idle slots as well, so a particle that ended in this frame's update
    // disappears at once.
    ClActor_SetVisible(a, p.active ? TRUE : FALSE);
    if (!p.active) continue;
    ClActor_SetSurfacePos(a, (s16)p.x, (s16)p.y, (u16)p.surface);
    ClActor_SetPalette(a, p.palette, 0);
  }
  // One actor shows every countdown number by changing its sequence. The sequence is set only when
  // it differs, so the number on show is not set again each frame.
  if (ClActor *d = w->digits[2]) {
    if (w->countdown.shown && ClActor_GetSequence(d) != w->countdown.sequence)
      ClActor_SetSequence(d, (u16)w->countdown.sequence);
    ClActor_SetVisible(d, w->countdown.shown ? TRUE : FALSE);
  }
}

// Actors go before the cells, characters and palette they draw with, and the whole must run before
// IrcScreen_Free deletes their unit. Pointers are cleared and ids put back to -1, so nothing is
// released twice.
void FreePictures(IrcRhythmCheckWork *w) {
  for (ClActor *&a : w->particleActors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (ClActor *&a : w->digits)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->digitRes[1] >= 0) ClActSys_FreeChars((u32)w->digitRes[1]);
  if (w->digitRes[0] >= 0) ClActSys_FreePltt((u32)w->digitRes[0]);
  if (w->digitRes[2] >= 0) ClActSys_FreeCellAnims((u32)w->digitRes[2]);
  for (s32 &r : w->digitRes) r = -1;
}

// The negation is done in 64 bits because the lowest s32 has no positive s32: -2147483648 gives
// 2147483648.
u32 Abs(s32 v) { return v < 0 ? (u32)-(s64)v : (u32)v; }

// Points for how far apart the two players' total lengths are, in milliseconds. Each limit that is
// passed costs 10 points: 1200 passes 500 and 1000, is below 3000, and gets 70. From 30000 on it
// is 0.
u32 SpanPoints(u32 d) {
  static constexpr u32 kBelow[] = {500, 1000, 3000, 5000, 10000, 15000, 20000, 25000, 30000};
  if (d == 0) return 100;
  u32 points = 90;
  for (u32 limit : kBelow) {
    if (d < limit) return points;
    points -= 10;
  }
  return 0;
}

// Points for one pair of intervals, from the first limit that lies above the difference: 120 is
// not below 100 but is below 200, so it gets 70. From 15000 on it is 0.
u32 IntervalPoints(u32 e) {
  static constexpr struct {
    u32 below, points;
  } kSteps[] = {{50, 90}, {100, 80}, {200, 70}, {300, 60}, {400, 50}, {500, 40}, {600, 30}, {1000, 20}, {15000, 10}};
  if (e == 0) return 100;
  for (auto s : kSteps)
    if (e < s.below) return s.points;
  return 0;
}

// The bounds keep taps[count - 1] inside the array, for an empty record as well as an overlong
// one.
BOOL CountValid(const IrcRhythmData *d) { return d->count >= 1 && d->count <= IRC_RHYTHM_TAPS; }

// The exchange uses net ids 0 and 1, so the receiver is whichever of the two this machine is not.
u32 OtherMachine() { return NetSystem_GetNetId() == 0 ? 1 : 0; }

// TRUE means the player left by the bar and the work is marked done. Callers then return at once,
// so PendingCheck does not change the step after that.
BOOL BarLeft(IrcRhythmCheckWork *w) {
  if (IrcAppBar_GetResult(w->bar) != 1) return FALSE;
  w->param->result = IRC_GAME_RESULT_LEFT;
  w->done = 1;
  return TRUE;
}

// Either sign of the count leads to the interrupted step, which tells them apart. Steps call this
// last, so it overrides a step change made earlier in the same frame.
void PendingCheck(IrcRhythmCheckWork *w) {
  if (CompatibleIrcSys_GetPendingCount(w->param->link) != 0)
    IrcRhythmCheck_SetStep(w, IrcRhythmCheck_StepInterrupted);
}

} // namespace

// ---------------------------------------------------------------- process

int IrcRhythmCheck_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The child heap has to exist before the work is allocated from it. Exit deletes it last, after
  // everything placed in it has been released.
  QJL_HeapCreateChild(1, HEAP, IRC_RHYTHM_HEAP_SIZE);
  IrcRhythmCheckWork *w = (IrcRhythmCheckWork *)QJL_ProcInitSubsystem(proc, sizeof(IrcRhythmCheckWork), HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (IrcRhythmCheckParam *)param;
  IrcScreen_SetUp(&w->graphics, &sIrcRhythmVRAMConfig, &sIrcRhythmLCDConfig, sIrcRhythmBGs, sIrcRhythmBGModes,
                  sIrcRhythmBGSetups, IRC_RHYTHM_LAYERS, ACTORS, HEAP);
  IrcScreen_TextInit(&w->text, MSG_FILE, HEAP);
  LoadPictures(w);
  // Message 0 is a real message of this screen, so the windows need a separate value for "nothing
  // shown yet".
  w->message.message = w->title.message = w->blank.message = IRC_SCREEN_NO_MESSAGE;
  IrcScreen_OpenWindow(&w->message, &w->text, 5, 1, 18, 30, 5, 8, 15, QJL_TextRndPackColour(1, 2, 15), FALSE, HEAP);
  // Needs both the open window and the frame characters from LoadPictures; with either missing, no
  // frame is drawn.
  IrcScreen_DrawFrame(&w->message, &w->graphics, 6);
  IrcScreen_OpenWindow(&w->title, &w->text, 7, 6, 3, 20, 5, 8, 1, 15812, TRUE, HEAP);
  IrcScreen_OpenWindow(&w->blank, &w->text, 2, 8, 10, 16, 2, 13, 0, 0, FALSE, HEAP);
  if (QJL_BGSysIsScrHeapExists(7)) {
    QJL_BGSysScaleBGReq(7, 0, BG_SCALE_ONE);
    QJL_BGSysScaleBGReq(7, 3, BG_SCALE_ONE);
    QJL_BGSysAdjustBGOriginReq(7, 9, 128);
    QJL_BGSysAdjustBGOriginReq(7, 12, 40);
  }
  // The profile is read only when there is a game system; without one the plain message is printed
  // with no name put in.
  if (w->param->gameSystem)
    IrcScreen_PrintNamed(&w->message, &w->text, w->param->peerProfile, MSG_INTRO);
  else
    Show(w, MSG_INTRO);
  IrcScreen_Print(&w->title, MSG_TITLE);
  IrcRhythmNet_Init(&w->net, w->param->link);
  std::memset(&w->own, 0, sizeof w->own);
  IrcRhythmParticles_Init(&w->particles, 1, 0);
  // Enabled but not yet running: the flash waits for IrcRhythmFlash_Start at the end of the
  // countdown.
  w->flash.enabled = 1;
  // The bar borrows the actor unit, the font and the print queue, so it is created after them and
  // freed before them.
  w->bar = IrcAppBar_Create(w->graphics.unit, BAR_LAYER, BAR_TASK_PALETTE, BAR_OBJ_SLOT, w->text.font, w->text.queue,
                            HEAP);
  CompatibleIrcSys_SetCount(w->param->link, 1);
  // The planes stay darkened through the countdown. StepCountdown asks for the blend to be lifted
  // when tapping may begin.
  G2_SetBlendBrightness(BLEND_PLANES, BLEND_DARKER);
  w->blend = 1;
  IrcRhythmCheck_SetStep(w, IrcRhythmCheck_StepStart);
  return 1;
}

int IrcRhythmCheck_Main(QJL_Proc *, int *seq, void *, void *work) {
  IrcRhythmCheckWork *w = (IrcRhythmCheckWork *)work;
  // Carries out a blend change that last frame's step asked for, before this frame's step runs.
  IrcRhythmCheck_VBlank(nullptr, w);
  // States 0 to 2 fade in, 3 plays, 4 and 5 fade out. State 6 has no case, so the next call lands
  // in default and returns 1, which ends the process.
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1:
    QJL_FadeSet(FADE_BOTH, 16, 0, 0);
    *seq = 2;
    break;
  case 2:
    if (!QJL_FadeIsRunning()) *seq = 3;
    break;
  case 3:
    // The step gets the address of stepSeq, and SetStep zeroes that same field. A step must
    // therefore not write *seq after it has switched to another step.
    if (w->step) w->step(w, &w->stepSeq);
    if (w->done) *seq = 4;
    IrcRhythmFlash_Update(&w->flash);
    break;
  case 4:
    QJL_FadeSet(FADE_BOTH, 0, 16, 0);
    *seq = 5;
    break;
  case 5:
    if (!QJL_FadeIsRunning()) *seq = 6;
    break;
  default: return 1;
  }
  // Runs after the step, so text printed this frame can reach the screen in the same frame.
  IrcScreenWindow *windows[] = {&w->message, &w->title, &w->blank};
  IrcScreen_Flush(&w->text, windows, 3);
  IrcRhythmParticles_Update(&w->particles);
  SyncActors(w);
  ClActSys_Draw();
  // On a frame whose touch counted as a tap the bar is not updated, so one touch cannot work both.
  // StepTap clears the mark at its next run.
  if (!w->tapped) IrcAppBar_Update(w->bar);
  // The link is kept going during the fades too, not just while a step runs.
  CompatibleIrcSys_Update(w->param->link);
  return 0;
}

int IrcRhythmCheck_Exit(QJL_Proc *proc, int *, void *, void *work) {
  IrcRhythmCheckWork *w = (IrcRhythmCheckWork *)work;
  IrcRhythmParticles_Init(&w->particles, 0, 0);
  G2_BlendNone();
  IrcAppBar_Free(w->bar);
  // The command table holds a pointer into the work, so it is removed before the work is released.
  IrcRhythmNet_Free(&w->net);
  FreePictures(w);
  IrcScreen_CloseWindow(&w->message);
  IrcScreen_CloseWindow(&w->title);
  IrcScreen_CloseWindow(&w->blank);
  IrcScreen_TextFree(&w->text);
  IrcScreen_Free(&w->graphics);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP);
  return 1;
}

// Steps only set the request. The blend registers are changed here, at the top of the next frame,
// and the request is used up.
void IrcRhythmCheck_VBlank(void *, void *work) {
  IrcRhythmCheckWork *w = (IrcRhythmCheckWork *)work;
  if (!w->blendOffRequest) return;
  w->blendOffRequest = 0;
  G2_BlendNone();
  w->blend = 0;
}

// The sequence goes back to 0 so the new step starts at its first case and not at the old step's
// position.
void IrcRhythmCheck_SetStep(IrcRhythmCheckWork *work, IrcRhythmCheckStep step) {
  work->step = step;
  work->stepSeq = 0;
}

// ---------------------------------------------------------------- steps

void IrcRhythmCheck_StepStart(IrcRhythmCheckWork *work, u16 *seq) {
  // Takes three frames: 0, 1, then 3, which falls to default and starts the countdown.
  switch (*seq) {
  case 0:
    work->resultFrames = 0;
    *seq = 1;
    break;
  case 1:
    // Hides the layer that the blank window was opened on before the numbers appear.
    if (QJL_BGSysGet()) QJL_BGSysSetBGEnabled(2, FALSE);
    *seq = 3;
    break;
  default:
    IrcRhythmCountdown_Start(&work->countdown);
    IrcRhythmCheck_SetStep(work, IrcRhythmCheck_StepCountdown);
    break;
  }
  if (BarLeft(work)) return;
  PendingCheck(work);
}

void IrcRhythmCheck_StepCountdown(IrcRhythmCheckWork *work, u16 *) {
  IrcRhythmCountdown_Update(&work->countdown);
  // The record's clock starts on the frame the countdown ends, so tap times count from that moment
  // and not from entering the screen.
  if (work->countdown.done) {
    work->blendOffRequest = 1;
    IrcRhythmData_Start(&work->own);
    IrcRhythmFlash_Start(&work->flash);
    IrcRhythmCheck_SetStep(work, IrcRhythmCheck_StepTap);
  }
  if (BarLeft(work)) return;
  PendingCheck(work);
}

void IrcRhythmCheck_StepTap(IrcRhythmCheckWork *work, u16 *) {
  work->tapped = 0;
  u32 x, y;
  // A tap is a new press, not a held touch, within x 0-256 and y 0-168 and not on the bar. The
  // coordinates are read after the press test because they are set only when there is a press.
  if (!IrcAppBar_IsPressedOrDone(work->bar) && QJL_HIDGetTouchPressedPoint(&x, &y) && x <= TAP_LEFT_OF &&
      y <= TAP_ABOVE) {
    // The grade is taken before this tap is stored, so it rates the intervals already in the
    // record.
    const u32 grade = IrcRhythmData_GetTapGrade(&work->own);
    IrcRhythmParticles_Burst(&work->particles, (s32)x, (s32)y, grade);
    // Once the result sequence has left 0 the record is frozen, because it is about to be sent.
    // Later taps still throw particles and make sounds.
    if (work->resultSeq == 0) IrcRhythmData_AddTap(&work->own);
    work->tapped = 1;
  }
  // The result step runs inside this one with its own sequence field, so the player can go on
  // tapping while the records are exchanged.
  if (IrcRhythmData_IsFull(&work->own)) {
    if (!work->full) {
      Show(work, MSG_FULL);
      QJL_SndSEPlay(SE_FULL);
      work->full = 1;
    }
    IrcRhythmCheck_StepResult(work, &work->resultSeq);
  }
  // From here on the result step does its own bar and link checks, under different rules.
  if (work->full) return;
  if (BarLeft(work)) return;
  PendingCheck(work);
}

void IrcRhythmCheck_StepResult(IrcRhythmCheckWork *work, u16 *seq) {
  IrcRhythmCheckParam *p = work->param;
  CompatibleIrcSys *link = p->link;
  // Leaving is possible until the sequence reaches 5; the bar is switched off on the way there.
  if (*seq < 5 && IrcAppBar_GetResult(work->bar) == 1) {
    CompatibleIrcSys_ResetState(link);
    p->result = IRC_GAME_RESULT_LEFT;
    work->done = 1;
    return;
  }
  switch (*seq) {
  case 0:
    // Calls like this one are repeated every frame until they return TRUE, and only then does the
    // sequence move on.
    if (CompatibleIrcSys_ExchangeIds(link, 2)) *seq = 1;
    break;
  case 1:
    Show(work, MSG_SENDING);
    *seq = 2;
    break;
  case 2:
    // TRUE here means the other machine's record has arrived, not just that ours was sent.
    if (IrcRhythmNet_Send(&work->net, &work->own)) *seq = 3;
    break;
  case 3:
    CompatibleIrcSys_SetCount(link, 2);
    if (CompatibleIrcSys_SendCount(link)) *seq = 4;
    break;
  case 4:
    if (CompatibleIrcSys_ExchangeIds(link, 3)) {
      IrcAppBar_SetActive(work->bar, FALSE);
      *seq = 5;
    }
    break;
  case 5:
    // The frames are counted from sequence 1, so time spent on the exchange counts towards the 60.
    // A slow exchange adds no further wait.
    if (work->resultFrames >= RESULT_WAIT) {
      QJL_SndSEPlay(SE_READY);
      Show(work, MSG_READY);
      *seq = 6;
    }
    break;
  case 6:
    // The old value is compared, so the score is worked out on the 31st frame in this state.
    if (work->settle++ >= SETTLE_WAIT) {
      IrcRhythmData peer;
      IrcRhythmNet_GetReceived(&work->net, &peer);
      p->score = IrcRhythmCheck_ComputeScore(&work->own, &peer);
      const u32 peerExtra = peer.extra < IRC_RHYTHM_EXTRA_MAX ? (u32)peer.extra : (u32)IRC_RHYTHM_EXTRA_MAX;
      // AddTap stops the own count at the same maximum the peer's is cut to, so like is compared
      // with like: 12 against 30 gives 18.
      p->difference = Abs((s32)work->own.extra - (s32)peerExtra);
      p->result = IRC_GAME_RESULT_DONE;
      *seq = 7;
    }
    return;
  default: work->done = 1; return;
  }
  // Counting stops at 61, one past the wait, so the counter cannot run on.
  if (*seq >= 1 && *seq <= 5 && work->resultFrames <= RESULT_WAIT) work->resultFrames++;
  // After both records are in, at sequence 3, a pending count no longer interrupts and the score
  // is still given.
  if (*seq < 3 && CompatibleIrcSys_GetPendingCount(link) != 0)
    IrcRhythmCheck_SetStep(work, IrcRhythmCheck_StepInterrupted);
}

void IrcRhythmCheck_StepInterrupted(IrcRhythmCheckWork *work, u16 *seq) {
  IrcRhythmCheckParam *p = work->param;
  // A positive count ends the game at once as left. A negative one shows a message and exchanges
  // id 6 first, and the result differs. With a count of 0 the step waits in its first case.
  switch (*seq) {
  case 0: {
    const s32 pending = CompatibleIrcSys_GetPendingCount(p->link);
    if (pending > 0) {
      p->score = 0;
      p->result = IRC_GAME_RESULT_LEFT;
      work->done = 1;
    } else if (pending < 0) {
      *seq = 1;
    }
    break;
  }
  case 1:
    p->score = 0;
    p->result = IRC_GAME_RESULT_ELSEWHERE;
    *seq = 2;
    break;
  case 2:
    Show(work, MSG_ELSEWHERE);
    *seq = 3;
    break;
  case 3:
    if (CompatibleIrcSys_ExchangeIds(p->link, 6)) *seq = 4;
    break;
  default: work->done = 1; break;
  }
}

u8 IrcRhythmCheck_ComputeScore(const IrcRhythmData *own, const IrcRhythmData *peer) {
  if (!CountValid(own) || !CountValid(peer)) return 0;
  // Length from first tap to last, so the delay before a player's first tap does not matter.
  const s32 spanA = (s32)(own->taps[own->count - 1].time - own->taps[0].time);
  const s32 spanB = (s32)(peer->taps[peer->count - 1].time - peer->taps[0].time);
  const u32 t = SpanPoints(Abs(spanA - spanB));
  u32 s = 0;
  // Starts at 1 because the first tap has no interval before it. That leaves nine pairs, hence the
  // division by 9.
  for (u32 i = 1; i < IRC_RHYTHM_TAPS; i++) s += IntervalPoints(Abs(own->taps[i].interval - peer->taps[i].interval));
  // The mean of length and rhythm. Lengths 700 ms apart give 80, nine intervals each 120 ms apart
  // give 630 / 9 = 70, and the score is 75.
  return (u8)((t + s / 9) / 2);
}

// ---------------------------------------------------------------- the tap record

void IrcRhythmData_Start(IrcRhythmData *data) { data->start = IrcScreen_NowMs64(); }

// Also plays the sound for the grade, so it should be called once per tap.
u32 IrcRhythmData_GetTapGrade(const IrcRhythmData *data) {
  const u32 n = data->count < IRC_RHYTHM_TAPS ? (u32)data->count : (u32)IRC_RHYTHM_TAPS;
  if (n < 2) {
    QJL_SndSEPlay(SE_STEADY);
    return GRADE_STEADY;
  }
  // Positive means the last interval was longer, so the player slowed down. Intervals of 500 then
  // 620 give 120, which is at least 50 and below 200: slower.
  const s32 d = data->taps[n - 1].interval - data->taps[n - 2].interval;
  const u32 size = Abs(d);
  if (size < STEADY_WITHIN) {
    QJL_SndSEPlay(SE_STEADY);
    return GRADE_STEADY;
  }
  if (d < 0) {
    QJL_SndSEPlay(size < CLOSE_WITHIN ? SE_FASTER : SE_MUCH_FASTER);
    return size < CLOSE_WITHIN ? GRADE_FASTER : GRADE_MUCH_FASTER;
  }
  QJL_SndSEPlay(size < CLOSE_WITHIN ? SE_SLOWER : SE_MUCH_SLOWER);
  return size < CLOSE_WITHIN ? GRADE_SLOWER : GRADE_MUCH_SLOWER;
}

void IrcRhythmData_AddTap(IrcRhythmData *data) {
  if (data->count < IRC_RHYTHM_TAPS) {
    // Milliseconds since the start, subtracted in 64 bits before being cut to 32.
    const u32 t = (u32)(IrcScreen_NowMs64() - data->start);
    IrcRhythmTap &tap = data->taps[data->count];
    tap.time = t;
    // The first tap has no predecessor and gets 0; taps at 400 and 900 are stored with intervals 0
    // and 500.
    tap.interval = data->count == 0 ? 0 : (s32)(t - data->taps[data->count - 1].time);
    data->count++;
  } else if (data->extra < IRC_RHYTHM_EXTRA_MAX) {
    // Taps past the tenth are only counted, up to the maximum; their times are not kept.
    data->extra++;
  }
}

BOOL IrcRhythmData_IsFull(const IrcRhythmData *data) { return data->count >= IRC_RHYTHM_TAPS; }

// ---------------------------------------------------------------- the exchange

void IrcRhythmNet_Init(IrcRhythmNet *net, CompatibleIrcSys *link) {
  std::memset(net, 0, sizeof *net);
  net->link = link;
  // The net struct is handed over as the callbacks' work pointer, so it must stay where it is
  // until IrcRhythmNet_Free.
  CompatibleIrcSys_AddCommands(link, IRC_RHYTHM_CMD, sIrcRhythmCommands, 1, net);
}

void IrcRhythmNet_Free(IrcRhythmNet *net) { CompatibleIrcSys_RemoveCommands(net->link, IRC_RHYTHM_CMD); }

// Called every frame until it returns TRUE: copy the record, send it, wait for the peer's. The
// peer's may come first; its flag then stays set until the last state reads it.
BOOL IrcRhythmNet_Send(IrcRhythmNet *net, const IrcRhythmData *record) {
  switch (net->state) {
  case 0:
    // The copy fixes what is sent, so later changes to the caller's record have no effect on it.
    std::memcpy(net->send, record, sizeof net->send);
    net->state = 1;
    return FALSE;
  case 1:
    if (CompatibleIrcSys_SendEx(net->link, IRC_RHYTHM_CMD, IRC_RHYTHM_RECORD_SIZE, net->send, OtherMachine(), FALSE,
                                FALSE, TRUE))
      net->state = 2;
    return FALSE;
  default:
    if (!net->received) return FALSE;
    net->received = 0;
    net->state = 0;
    return TRUE;
  }
}

// Meant for after IrcRhythmNet_Send has returned TRUE. The bytes are copied as they came;
// ComputeScore checks the count.
void IrcRhythmNet_GetReceived(const IrcRhythmNet *net, IrcRhythmData *destination) {
  std::memcpy(destination, net->peer, sizeof *destination);
}

// Gives the place a message is to be written to, or null for a wrong size or id. This machine's
// own messages go to a separate buffer, so they cannot overwrite the peer's record.
void *IrcRhythmNet_GetBuffer(s32 netId, void *work, s32 size) {
  if (!work || size != (s32)IRC_RHYTHM_RECORD_SIZE || netId < 0 || netId > 1) return nullptr;
  IrcRhythmNet *net = (IrcRhythmNet *)work;
  return netId == (s32)NetSystem_GetNetId() ? net->ownEcho : net->peer;
}

// Just raises the flag, as GetBuffer has already supplied the place for the data. Other handles
// and this machine's own id are ignored.
void IrcRhythmNet_OnReceive(s32 netId, s32 size, const void *, void *work, void *handle) {
  if (!work || size != (s32)IRC_RHYTHM_RECORD_SIZE || netId < 0 || netId > 1) return;
  if (handle == NetHandle_GetOwn() && netId != (s32)NetSystem_GetNetId()) ((IrcRhythmNet *)work)->received = 1;
}

// ---------------------------------------------------------------- particles

void IrcRhythmParticles_Init(IrcRhythmParticles *particles, u32 mode, u32 surface) {
  std::memset(particles, 0, sizeof *particles);
  particles->mode = mode;
  particles->spawnInterval = 10;
  for (IrcRhythmParticle &p : particles->slots) p.surface = surface;
}

void IrcRhythmParticles_Burst(IrcRhythmParticles *particles, s32 x, s32 y, u32 palette) {
  for (u32 n = 0; n < IRC_RHYTHM_BURST; n++) {
    // Takes the first idle slot. When all are in use, this particle is left out and no running one
    // is cut short.
    IrcRhythmParticle *free = nullptr;
    for (IrcRhythmParticle &p : particles->slots)
      if (!p.active) {
        free = &p;
        break;
      }
    if (!free) continue;
    const u32 a = QJL_RandomLC(0xFFFF);
    // A random point on a circle of radius 256 round (0, 0). Sine and cosine are fixed point with
    // 4096 as 1, so the shift by 12 gives whole pixels.
    const s32 px = (256 * FX_SinIdx(a)) >> 12, py = (256 * FX_CosIdx(a)) >> 12;
    VEC_Vec d = {(px - x) * kOne, (py - y) * kOne, 0}, v = {0, 0, 0};
    // A touch exactly on that point has no direction and cannot be normalized; v stays zero and
    // the particle stays in place.
    if (d.x || d.y) VEC_Normalize(&d, &v);
    const u32 frames = 40 + QJL_RandomLC(5);
    // The target lies 256 pixels from the touch along the unit direction, so all moving particles
    // of a burst cover about the same distance.
    IrcRhythmParticle_Start(free, x, y, x + ((256 * v.x) >> 12), y + ((256 * v.y) >> 12), frames, palette);
  }
}

void IrcRhythmParticles_Update(IrcRhythmParticles *particles) {
  for (IrcRhythmParticle &p : particles->slots) IrcRhythmParticle_Update(&p);
}

void IrcRhythmParticle_Start(IrcRhythmParticle *particle, s32 sx, s32 sy, s32 tx, s32 ty, u32 frames, u32 palette) {
  particle->active = 1;
  particle->start = {sx * kOne, sy * kOne, 0};
  particle->target = {tx * kOne, ty * kOne, 0};
  particle->frame = 0;
  particle->frames = frames;
  particle->palette = palette;
  particle->x = sx;
  particle->y = sy;
}

void IrcRhythmParticle_Update(IrcRhythmParticle *particle) {
  if (!particle->active) return;
  VEC_Vec diff, u = {0, 0, 0};
  VEC_Subtract(&particle->target, &particle->start, &diff);
  const u32 d = (u32)VEC_Mag(&diff);
  if (d) VEC_Normalize(&diff, &u);
  // Distance covered so far, as a share of the whole: 256 pixels over 40 frames is 64 pixels at
  // frame 10. Frames must not be 0; Burst gives at least 40.
  const FX_fx32 s = (FX_fx32)_u32_div_f(d * particle->frame, particle->frames);
  particle->x = (particle->start.x + FX_Mul(u.x, s)) >> 12;
  particle->y = (particle->start.y + FX_Mul(u.y, s)) >> 12;
  // The old value is compared, so the slot is freed one update after the particle reached its
  // target. With 40 frames it is drawn at 0 to 40.
  if (particle->frame++ > particle->frames) particle->active = 0;
}

// ---------------------------------------------------------------- countdown and flash

void IrcRhythmCountdown_Start(IrcRhythmCountdown *countdown) {
  std::memset(countdown, 0, sizeof *countdown);
  countdown->running = 1;
}

void IrcRhythmCountdown_Update(IrcRhythmCountdown *countdown) {
  if (!countdown->running) return;
  if (countdown->frame == 0) {
    QJL_SndSEPlay(SE_COUNT);
    countdown->shown = 1;
    // The numbers played are sequences 4, 3 and 2, in that order.
    countdown->sequence = 4 - countdown->elapsed;
  }
  // Each number lasts 61 updates, frames 0 to 60, and then the next starts from frame 0 with its
  // own sound.
  if (countdown->frame++ >= COUNT_FRAMES) {
    countdown->frame = 0;
    if (++countdown->elapsed == COUNT_NUMBERS) {
      QJL_SndSEPlay(SE_GO);
      countdown->done = 1;
      countdown->running = 0;
      countdown->shown = 0;
    }
  }
}

void IrcRhythmFlash_Start(IrcRhythmFlash *flash) { flash->running = 1; }

void IrcRhythmFlash_Update(IrcRhythmFlash *flash) {
  if (!flash->running || !flash->enabled) return;
  // The phase is 16 bits and wraps, so steps of 0x400 give one full swing every 64 frames.
  flash->phase = (u16)(flash->phase + FLASH_STEP);
  // Moves the cosine from -4096..4096 to 0..4096: 0 gives FLASH_FROM and 4096 gives FLASH_TO.
  const s32 t = (FX_CosIdx(flash->phase) + 4096) / 2;
  u16 colour = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 c1 = FLASH_FROM >> shift & 31, c2 = FLASH_TO >> shift & 31;
    // Red, green and blue are mixed as separate 5-bit fields so none spills into the next.
    // Halfway, a channel going from 22 to 15 is 22 + (-14336 >> 12) = 18.
    colour = (u16)(colour | (c1 + (((c2 - c1) * t) >> 12)) << shift);
  }
  flash->colour = colour;
  GX_LoadBGPltt(&flash->colour, FLASH_PALETTE_AT, sizeof flash->colour);
}

} // namespace QZ_NS
