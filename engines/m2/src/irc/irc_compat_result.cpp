// The compatibility checker's result screen. The tier picture's palette is
// lit step by step from white to its true colours, a score near the next
// tier lights one step more and takes it back, then the digits, a comment
// and a fanfare; a touch gives the reward and records the partner. The
// partner's profile came from the other machine: its name is read to its
// fixed length.
#include "m2/irc_compat_result.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/medal_box.h"
#include "m2/record.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/trainer_log.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Entry k: {colour index A, colour index B, indices used (0-2)} of tier step k.
QZ_MACHDATA u8 sIrcCompatFlashSteps[IRC_COMPAT_FLASH_STEP_BYTES];
QZ_ASSET(QZ_GAME_CODE, "irc_compat_result_sIrcCompatFlashSteps", sIrcCompatFlashSteps, "u8")
// Digit i is (score mod divisor[i + 1]) / divisor[i].
QZ_MACHDATA u32 sIrcCompatDigitDivisors[4];
// Three digits need four divisors, because digit i reads entries i and i + 1; the last entry
// serves only as the modulus of the highest digit.
QZ_ASSET(QZ_GAME_CODE, "irc_compat_result_sIrcCompatDigitDivisors", sIrcCompatDigitDivisors, "u32")
QZ_MACHDATA QJL_BGSysVRAMBanks sIrcCompatVRAMConfig;
// CreateGraphics hands this one bank layout to the background system and to ClActSys_Create, so
// backgrounds and actors are set up from the same division of VRAM.
QZ_ASSET(QZ_GAME_CODE, "irc_compat_result_sIrcCompatVRAMConfig", sIrcCompatVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sIrcCompatLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_compat_result_sIrcCompatLCDConfig", sIrcCompatLCDConfig, "s32*4")
QZ_MACHDATA u32 sIrcCompatBGs[8];
// Entry i names the background that takes setup i and mode i from the two tables below, so the
// three tables must keep the same order.
QZ_ASSET(QZ_GAME_CODE, "irc_compat_result_sIrcCompatBGs", sIrcCompatBGs, "u32")
QZ_MACHDATA u32 sIrcCompatBGModes[8];
QZ_ASSET(QZ_GAME_CODE, "irc_compat_result_sIrcCompatBGModes", sIrcCompatBGModes, "u32")
QZ_MACHDATA QJL_BGSysHeader sIrcCompatBGSetups[8];
QZ_ASSET(QZ_GAME_CODE, "irc_compat_result_sIrcCompatBGSetups", sIrcCompatBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")

QZ_MACHDATA PROC_FUNCTIONS IRC_COMPAT_RESULT_PROC_FUNCTIONS = {IrcCompatResult_Init, IrcCompatResult_Main,
                                                               IrcCompatResult_Exit};

namespace {

enum : u32 {
  ARC_GFX = 93,
  ARC_FONT = 23,
  MSG_ARC = 2,
  MSG_FILE = 60,
  MSG_NAMES = 0,
  MSG_TITLE = 1,
  // The comments are messages 2 to 12, one for every ten points, with 12 kept for a score of 100.
  // Step 4 of IrcCompatResult_ShowStep adds the score's tens to the first number, so the messages
  // must stay consecutive.
  MSG_COMMENT_FIRST = 2,
  MSG_COMMENT_LAST = 12,
  MSG_REWARD = 13,
  MSG_REWARD_DAY14 = 14,
  MSG_BAG_FULL = 15,
  FILE_OBJ_ANIMS = 9,
  FILE_OBJ_CELLS = 10,
  FILE_OBJ_CHARS = 11,
  FILE_OBJ_PALETTE = 12,
  FILE_BG_PALETTE = 16,
  FILE_FLASH_CHARS = 15,
  FILE_FLASH_SCREEN = 17,
  FILE_FRAME = 49,
  FRAME_PALETTE = 6,
  FLASH_PALETTE = 8,
  UNIT_ACTORS = 128,
  DIGIT_Y = 84,
  // Both starting positions centre the visible digits on x = 128. Below 100 the digits stand at
  // 74, 110 and 146 with the first hidden, and 110 and 146 have their middle at 128; a score of
  // 100 uses 92, 128 and 164.
  DIGIT_X = 74,
  DIGIT_X_HUNDRED = 92,
  DIGIT_SPACING = 36,
  TEXT_CHARS = 255,
  WORD_SLOTS = 8,
  WAIT_START = 32,
  WAIT_FANFARE = 52,
  WAIT_AFTER = 32,
  NO_MESSAGE = 0xFFFFFFFF,
  LAYERS = 8,
};

// _u32_div_f returns quotient and remainder in one 64-bit value: the low half is the quotient,
// which the cast keeps, and UMod shifts down the high half for the remainder.
u32 UDiv(u32 a, u32 b) { return (u32)_u32_div_f(a, b); }
u32 UMod(u32 a, u32 b) { return (u32)(_u32_div_f(a, b) >> 32); }

// Gives null when the screen was started without a game system. Callers test for that and then
// leave out what needs the save, such as the medal and the reward.
GameData *Data(const IrcCompatResultWork *w) {
  GameSystem *s = w->param ? w->param->gameSystem : nullptr;
  return s ? GSYS_GetGameData(s) : nullptr;
}

// Waiting n frames: until the counter's old value exceeds n - 2.
bool Waited(IrcCompatResultWork *w, u32 n) {
  // Adding 2 on the left instead of subtracting it from n keeps the unsigned arithmetic from
  // wrapping for small n. For n = 32 the old value 31 is the first to pass, so the 32nd call
  // returns true. The counter is shared by the waits of a step and is cleared here for the next
  // one, so two waits must not overlap.
  if (w->frames++ + 2 > n) {
    w->frames = 0;
    return true;
  }
  return false;
}

// Expands the message with the words loaded so far and queues it for drawing, so the word slots a
// message uses must be filled before the call. The pixels reach VRAM later, when Flush sees the
// queue empty. The message number is noted even if there is no window to draw in.
void Print(IrcCompatResultWork *w, IrcCompatResultWindow &win, u32 message, u16 colour) {
  w->lastMessage = message;
  if (!w->msg || !win.window) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msg, message);
  if (!raw) return;
  QJL_WordSetFormatStrbuf(w->words, win.text, raw);
  // The raw string can go at once, since the expanded text now lives in the window's own buffer.
  QJL_StrBufFree(raw);
  // The whole bitmap is filled first, or the previous message would show around a shorter new one.
  QJL_BitmapFill(BmpWin_GetBitmap(win.window), win.fill);
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(win.window), 0, 0, win.text, w->font, colour);
  win.printing = 1;
}

// Makes the text buffer before it looks for the background, so a window can end up with text and
// no bitmap window. Print does nothing in that case, and CloseWindow tests the two separately.
void OpenWindow(IrcCompatResultWork *w, IrcCompatResultWindow &win, u32 frame, u8 x, u8 y, u8 width, u8 height,
                u8 palette, u8 fill) {
  win.fill = fill;
  win.text = QJL_StrBufCreate(TEXT_CHARS, IRC_COMPAT_RESULT_HEAP);
  if (!QJL_BGSysIsScrHeapExists(frame)) return;
  win.window = BmpWin_CreateDynamic(frame, x, y, width, height, palette, 0);
  if (!win.window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win.window), fill);
  BmpWin_FlushChar(win.window);
  BmpWin_FlushMap(win.window);
  (void)w;
}

// Clearing the record at the end drops both pointers and the printing flag, so a second call finds
// nothing to free.
void CloseWindow(IrcCompatResultWindow &win) {
  if (win.window) BmpWin_Free(win.window);
  if (win.text) QJL_StrBufFree(win.text);
  win = {};
}

// Both windows share one print queue, so a window is transferred only once the text of both has
// been drawn. Clearing the flag makes it a single transfer for a message.
void Flush(IrcCompatResultWork *w, IrcCompatResultWindow &win) {
  if (win.printing && win.window && PrintQueue_IsEmpty(w->queue)) {
    BmpWin_FlushChar(win.window);
    win.printing = 0;
  }
}

// The partner's name ends at its fixed length whether or not it carries an end.
void LoadPartnerName(IrcCompatResultWork *w, u32 slot) {
  // The buffer is one character longer than the field in the profile. A shorter name keeps the end
  // mark it carries; the added one matters when the field is full.
  u16 name[PLAYER_NAME_CHARS + 1];
  std::memcpy(name, w->param->peerProfile->player.name, sizeof w->param->peerProfile->player.name);
  name[PLAYER_NAME_CHARS] = 0xFFFF;
  QJL_WordSetLoadStr(w->words, slot, name);
}

// Treats the player's own name like the partner's: the whole fixed field is copied and an end mark
// is put behind it. The profile must have been built first, or the name would be sixteen-bit zeros
// from the caller's cleared record.
void LoadOwnName(IrcCompatResultWork *w, u32 slot, const CompatibleIrcProfile &own) {
  u16 name[PLAYER_NAME_CHARS + 1];
  std::memcpy(name, own.player.name, sizeof own.player.name);
  name[PLAYER_NAME_CHARS] = 0xFFFF;
  QJL_WordSetLoadStr(w->words, slot, name);
}

// Needs a game system, which the callers check beforehand. The record is zeroed first so that a
// field the builder leaves alone has a defined value.
void BuildOwnProfile(IrcCompatResultWork *w, CompatibleIrcProfile *own) {
  std::memset(own, 0, sizeof *own);
  CompatibleIrcSys_BuildProfile(w->param->gameSystem, own);
}

void VBlankTask(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Brings up the backgrounds, then the window allocator, the picture data and the actor system.
// Init makes the windows, digits and app bar afterwards, because they need the backgrounds, the
// unit and the resource numbers from here.
void CreateGraphics(IrcCompatResultWork *w) {
  const HeapID heap = IRC_COMPAT_RESULT_HEAP;
  QJL_BGSysSetVRAMBanks(&sIrcCompatVRAMConfig);
  GX_SetDispSelect(0);  // the main engine on the lower screen
  QJL_BGSysCreate(heap);
  QJL_BGSysSetLCDConfig(&sIrcCompatLCDConfig);
  for (u32 i = 0; i < LAYERS; i++) {
    const u32 f = sIrcCompatBGs[i];
    // An entry of 8 or more stands for no background. FreeGraphics makes the same test, so
    // creation and release cover the same set.
    if (f >= LAYERS) continue;
    QJL_BGSysCreateBG(f, &sIrcCompatBGSetups[i], sIrcCompatBGModes[i]);
    QJL_BGSysClearScr(f);
    QJL_BGSysSetBGEnabled(f, TRUE);
  }
  BmpWin_InitAllocator(heap);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GFX, heap)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, FILE_BG_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    QJL_G2DIOLoadArcVCLRDefault(arc, FILE_BG_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    const struct {
      u32 chars, screen, frame;
    } loads[] = {{0, 4, 2}, {0, 4, 6}, {48, 46, 4}, {13, 14, 1}};
    // Backgrounds 2 and 6 get the same characters and screen, files 0 and 4. A background the
    // tables did not create is passed over, because there would be no screen memory to load into.
    for (const auto &l : loads) {
      if (!QJL_BGSysIsScrHeapExists(l.frame)) continue;
      QJL_BGSysLoadArcVCGRStatic(arc, l.chars, l.frame, 0, 0, FALSE, heap);
      QJL_G2DIOLoadVSCRSync(arc, l.screen, l.frame, 0, 0, 0, FALSE, heap);
    }
    if (QJL_BGSysIsScrHeapExists(5)) {
      QJL_BGSysFillChar(5, 0, 1, 0);
      // The result packs two values: the character position in the low 16 bits and the amount in
      // the high 16. Init draws the message frame from the low half and FreeGraphics needs both.
      // Zero counts as nothing loaded.
      w->frameChars = QJL_BGSysLoadArcVCGRDynamic(arc, FILE_FRAME, 5, 0, FALSE, heap);
    }
    ClActSys_Create(&gClActSysSetupSplitScreens, &sIrcCompatVRAMConfig, heap);
    w->unit = ClActUnit_Create(UNIT_ACTORS, 0, heap);
    ClActUnit_UseSystemRenderer(w->unit);
    // The three slots hold palette, characters and cell animations in this order.
    // IrcCompatDigits_Init and FreeGraphics rely on it, and a negative number means not loaded.
    w->res[0] = ClActSys_LoadPltt(arc, FILE_OBJ_PALETTE, CLACT_VRAM_MAIN, 0, heap);
    w->res[1] = ClActSys_LoadChars(arc, FILE_OBJ_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[2] = ClActSys_LoadCellAnims(arc, FILE_OBJ_CELLS, FILE_OBJ_ANIMS, heap);
    QJL_ArcToolFree(arc);
  } else {
    // Even without the archive the actor system and a unit are created, because Init passes the
    // unit to the app bar and Main draws the actors in each running frame. The resource slots stay
    // at -1, so the digits get no actors.
    ClActSys_Create(&gClActSysSetupSplitScreens, &sIrcCompatVRAMConfig, heap);
    w->unit = ClActUnit_Create(UNIT_ACTORS, 0, heap);
    ClActUnit_UseSystemRenderer(w->unit);
  }
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  w->vblank = QJL_VBlankTCBAdd(VBlankTask, w, 0);
}

// The digit actors go first, because they use the characters, palette and cells released next; the
// unit and the actor system follow. The windows must already be closed, since their allocator is
// freed here too.
void FreeGraphics(IrcCompatResultWork *w) {
  for (ClActor *&a : w->digits.actors)
    if (a) ClActor_Delete(a), a = nullptr;
  // Zero is a valid resource number, so the test is for negative values; Init sets the slots to -1
  // before anything is loaded.
  if (w->res[1] >= 0) ClActSys_FreeChars((u32)w->res[1]);
  if (w->res[0] >= 0) ClActSys_FreePltt((u32)w->res[0]);
  if (w->res[2] >= 0) ClActSys_FreeCellAnims((u32)w->res[2]);
  if (w->unit) ClActUnit_Delete(w->unit);
  ClActSys_Delete();
  // Unpacks position and amount again. This has to come before background 5 is released below,
  // since the memory belongs to that background.
  if (w->frameChars) QJL_BGSysFreeCharMemory(5, w->frameChars & 0xFFFF, w->frameChars >> 16);
  BmpWin_FreeAllocator();
  for (u32 i = 0; i < LAYERS; i++)
    if (sIrcCompatBGs[i] < LAYERS && QJL_BGSysIsScrHeapExists(sIrcCompatBGs[i])) QJL_BGSysReleaseBG(sIrcCompatBGs[i]);
  QJL_BGSysFree();
  if (w->vblank) QJL_TCBRemove(w->vblank);
}

// The flash's palette entry on the main background.
void UploadColour(u32 palette, u32 index, const u16 *colour) {
  // A palette has 16 colours of two bytes, so it takes 32 bytes: palette 8, colour 3 lies at 8 *
  // 32 + 3 * 2 = 262. The task is given the address of the colour, and the callers here pass
  // entries of the flash's own colour array, which lasts as long as the screen.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, palette * 32 + index * 2, colour, 2);
}

// An entry takes three bytes. The remainder keeps the read inside the table for any step number;
// the steps in use, 1 to 5, are below the table's length and pass unchanged.
const u8 *StepEntry(u32 step) {
  static_assert(IRC_COMPAT_FLASH_STEP_BYTES / 3 >= 6, "the steps 0-5");
  return &sIrcCompatFlashSteps[(step % (IRC_COMPAT_FLASH_STEP_BYTES / 3)) * 3];
}

// Moves the one or two colours of a step along their blend by the current counter. Going back only
// swaps the two ends, so the same counter run serves both directions.
void BlendStep(IrcCompatFlash *f, u32 step, bool back) {
  const u8 *e = StepEntry(step);
  // The number of colours is limited to 2 because the entry's third byte is this number itself and
  // not a colour index.
  const u32 used = e[2] < 2 ? e[2] : 2;
  for (u32 k = 0; k < used; k++) {
    const u32 c = e[k] % IRC_COMPAT_FLASH_COLOURS;
    const u16 from = back ? f->trueColours[c] : (u16)IRC_COMPAT_FLASH_LIGHT;
    const u16 to = back ? (u16)IRC_COMPAT_FLASH_LIGHT : f->trueColours[c];
    IrcCompatFlash_BlendColor(from, to, (s32)f->counter, IRC_COMPAT_FLASH_FRAMES, FLASH_PALETTE, c, &f->colours[c]);
  }
}

} // namespace

// ---------------------------------------------------------------- tiers and rewards

u32 IrcCompat_GetTier(u32 score, u32 *near) {
  // Here next is the first score of the following tier. 59 is tier 2 and near, while 60 is already
  // tier 3 and not near. The top tier's 65535 is out of reach of a score of 100, so the best
  // result is not near anything.
  u32 tier, next;
  if (score == 0) tier = 0, next = 0;
  else if (score < 30) tier = 1, next = 30;
  else if (score < 60) tier = 2, next = 60;
  else if (score < 80) tier = 3, next = 80;
  else if (score < 100) tier = 4, next = 100;
  else tier = 5, next = 65535;
  // A caller that wants only the tier passes null, as the fanfare step does.
  if (near) *near = score + 3 >= next ? 1 : 0;  // 27-29 are near 30, as are 0 and 97-99
  return tier;
}

// Triples the base at 100 and doubles it from 80. A score of 85 gives 2, or 4 when both profiles
// have the day flag; the largest count is 6, which fits the single digit the reward message
// prints.
u32 IrcCompat_GetRewardCount(u32 score, BOOL bothDay14) {
  const u32 base = bothDay14 ? 2 : 1;
  if (score >= 100) return 3 * base;
  if (score >= 80) return 2 * base;
  return base;
}

// ---------------------------------------------------------------- digits

void IrcCompatDigits_Init(IrcCompatDigits *digits, IrcCompatResultWork *work, u32 score) {
  // Clearing everything first leaves null actors and unset shown flags, which the calls below
  // depend on.
  std::memset(digits, 0, sizeof *digits);
  // An actor needs the unit and all three resources. If one is missing the digits exist only as
  // values, and the sequence of the screen still runs through.
  const bool actors = work && work->unit && work->res[0] >= 0 && work->res[1] >= 0 && work->res[2] >= 0;
  for (u32 i = 0; i < 3 && actors; i++) {
    const s16 x = (s16)((score < 100 ? DIGIT_X : DIGIT_X_HUNDRED) + DIGIT_SPACING * i);
    const ClActorSetup s = {x, (s16)DIGIT_Y, 0, 0, 0};
    digits->actors[i] = ClActor_Create(work->unit, (u16)work->res[1], (u16)work->res[0], (u16)work->res[2], &s,
                                       CLACT_VRAM_MAIN, IRC_COMPAT_RESULT_HEAP);
    // The actors stay hidden until the flash has ended and IrcCompatDigits_Show turns them on.
    if (digits->actors[i]) ClActor_SetVisible(digits->actors[i], FALSE);
  }
  IrcCompatDigits_SetValue(digits, score);
}

// Values are stored from the ones upwards while actors stand from left to right, so value i
// belongs to actor 2 - i. Sequence 0 is the reset state, so digit d plays sequence d + 1 and a
// zero needs sequence 1.
void IrcCompatDigits_SetValue(IrcCompatDigits *digits, u32 score) {
  for (ClActor *a : digits->actors)
    if (a) ClActor_SetSequence(a, 0);
  for (u32 i = 0; i < 3; i++) {
    digits->values[i] = (u8)UDiv(UMod(score, sIrcCompatDigitDivisors[i + 1]), sIrcCompatDigitDivisors[i]);
    if (ClActor *a = digits->actors[2 - i]) ClActor_SetSequence(a, (u16)(digits->values[i] + 1));
  }
}

// Counts i from the left, so 0 is the hundreds. Only a zero there is suppressed: a score of 7
// appears with a zero in the tens.
void IrcCompatDigits_Show(IrcCompatDigits *digits, u32 i) {
  if (i >= 3 || digits->shown[i]) return;
  const bool hiddenHundreds = i == 0 && digits->values[2] == 0;
  if (!hiddenHundreds && digits->actors[i]) ClActor_SetVisible(digits->actors[i], TRUE);
  // The flag is set for a suppressed hundreds digit too. ShowStep waits for all three flags and
  // would stop there for scores below 100 otherwise.
  digits->shown[i] = 1;
}

// ---------------------------------------------------------------- flash

u16 IrcCompatFlash_BlendColor(u16 from, u16 to, s32 t, s32 total, u32 palette, u32 index, u16 *out) {
  // Blends the three 5-bit channels separately, since one calculation on the whole colour would
  // carry between them. From 31 to 15 at t = 4 of 16 a channel becomes 31 + (-16 * 4) / 16 = 27.
  // At t = total it is exactly the target. The total must not be zero.
  u16 c = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 a = from >> shift & 31, b = to >> shift & 31;
    const s32 v = a + (s32)(u32)_s32_div_f((b - a) * t, total);
    c |= (u16)((v & 31) << shift);
  }
  // Without an output address the function only calculates and sends nothing to the palette.
  if (out) {
    *out = c;
    UploadColour(palette, index, out);
  }
  return c;
}

void IrcCompatFlash_Init(IrcCompatFlash *flash, u16 frame, u32 score, HeapID heap) {
  // This has to run after CreateGraphics, which loads the whole palette in its true colours; in
  // the other order that load would light the picture at once.
  std::memset(flash, 0, sizeof *flash);
  flash->frame = frame;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GFX, heap)) {
    if (QJL_BGSysIsScrHeapExists(frame)) {
      QJL_BGSysLoadArcVCGRStatic(arc, FILE_FLASH_CHARS, frame, 0, 0, FALSE, heap);
      QJL_G2DIOLoadVSCRSync(arc, FILE_FLASH_SCREEN, frame, 0, 0, 0, FALSE, heap);
    }
    // The palette file is read a second time into main memory, because the blend needs the true
    // colours of palette 8 as numbers.
    if (void *file = QJL_ArcToolReadHeapNew(arc, FILE_BG_PALETTE, heap)) {
      G2dPaletteData *p;
      const u32 at = FLASH_PALETTE * 32;
      // The size check keeps the copy inside the file's palette data. If the data is too short,
      // the true colours stay zero, which is black.
      if (QVS_G2dGetUnpackedPaletteData(file, &p) && p->szByte >= at + sizeof flash->trueColours)
        std::memcpy(flash->trueColours, (const u8 *)p->pRawData + at, sizeof flash->trueColours);
      QJL_HeapFree(file);
    }
    QJL_ArcToolFree(arc);
  }
  for (u32 j = 0; j < IRC_COMPAT_FLASH_COLOURS; j++) {
    // Colours 0 to 12 start at the light colour and wait for their step; those from 13 on have
    // their true colour from the beginning.
    flash->colours[j] = j <= 12 ? (u16)IRC_COMPAT_FLASH_LIGHT : flash->trueColours[j];
    UploadColour(FLASH_PALETTE, j, &flash->colours[j]);
  }
  u32 near = 0;
  flash->lastStep = (u16)IrcCompat_GetTier(score, &near);
  flash->near = near;
  // A near score gets one step more than its tier, which is later taken back. 58 is tier 2 and
  // runs to step 3; 0 is tier 0 and near, so even it lights step 1.
  if (near) flash->lastStep++;
}

// The reveal begins with step 1, so entry 0 of the step table is not played. The done flag is
// cleared because ShowStep waits for it.
void IrcCompatFlash_Start(IrcCompatFlash *flash) {
  flash->running = 1;
  flash->step = 1;
  flash->phase = IRC_COMPAT_FLASH_REVEAL;
  flash->counter = 0;
  flash->done = 0;
}

// Main calls this once a frame, also during the fades, and it does nothing until
// IrcCompatFlash_Start. The phases run reveal, pause, take back; a score that is not near ends
// after the reveal.
void IrcCompatFlash_Update(IrcCompatFlash *flash) {
  if (!flash->running) return;
  switch (flash->phase) {
  case IRC_COMPAT_FLASH_REVEAL:
    if (flash->step > flash->lastStep) {
      if (flash->near) {
        flash->phase = IRC_COMPAT_FLASH_PAUSED;
        flash->counter = 0;
      } else {
        flash->done = 1;
        flash->running = 0;
      }
      return;
    }
    // The counter is zero only in the first frame of a step, so the sound plays once for it.
    if (flash->counter == 0) QJL_SndSEPlay((u16)(IRC_COMPAT_SE_STEP_BASE + flash->step));
    BlendStep(flash, flash->step, false);
    // The old counter value is compared, so a step lasts one frame more than the constant. That
    // last frame blends at t = total and lands on the true colour.
    if (flash->counter++ >= IRC_COMPAT_FLASH_FRAMES) {
      flash->counter = 0;
      flash->step++;
    }
    return;
  case IRC_COMPAT_FLASH_PAUSED:
    if (flash->counter++ >= IRC_COMPAT_FLASH_PAUSE) {
      flash->counter = 0;
      flash->phase = IRC_COMPAT_FLASH_TAKE_BACK;
    }
    return;
  default:
    // The reveal left the step at lastStep + 1. The sound uses that number, while the colours to
    // take back are those of the step before: for a score of 58 the step is 4 and entry 3 goes
    // back to the light colour.
    if (flash->counter == 0) QJL_SndSEPlay((u16)(IRC_COMPAT_SE_BACK_BASE + flash->step));
    BlendStep(flash, flash->step - 1u, true);
    if (flash->counter++ >= IRC_COMPAT_FLASH_FRAMES) {
      flash->done = 1;
      flash->running = 0;
    }
    return;
  }
}

// ---------------------------------------------------------------- the reward

u32 IrcCompatResult_GiveReward(IrcCompatResultWork *work) {
  // Without game data or a peer profile nothing is given and nothing is recorded.
  GameData *gd = Data(work);
  if (!gd || !work->param->peerProfile) return IRC_COMPAT_REWARD_NONE;
  SaveControl *save = GameData_GetSaveControl(gd);
  TrainerLogSave *log = TrainerLogSave_Get(save);
  const CompatibleIrcProfile &peer = *work->param->peerProfile;
  const u32 id = peer.player.id;
  u32 result = IRC_COMPAT_REWARD_NONE;
  // The log must be asked before TrainerLogSave_AddTrainer below enters this partner. Someone
  // already met today brings no reward, but the meeting is still logged and counted.
  if (!TrainerLogSave_WasMetToday(log, id)) {
    BagSaveData *bag = GameData_GetBag(gd);
    const u32 have = BagSave_GetItemCountByID(bag, IRC_COMPAT_REWARD_ITEM);
    if (have >= IRC_COMPAT_BAG_MAX) {
      result = IRC_COMPAT_REWARD_BAG_FULL;
    } else {
      const u32 room = IRC_COMPAT_BAG_MAX - have;
      // Adds no more than fits: with room for 2 and a reward of 4, 2 are added and the result is
      // still the given one. The subtraction above cannot wrap, as a full bag was handled before
      // it.
      const u32 add = work->rewardCount < room ? work->rewardCount : room;
      result = BagSave_AddItem(bag, IRC_COMPAT_REWARD_ITEM, (u16)add) ? IRC_COMPAT_REWARD_GIVEN
                                                                     : IRC_COMPAT_REWARD_BAG_FULL;
    }
  }
  u16 name[PLAYER_NAME_CHARS + 1];
  std::memcpy(name, peer.player.name, sizeof peer.player.name);
  name[PLAYER_NAME_CHARS] = 0xFFFF;
  TrainerLogSave_AddTrainer(log, name, work->param->score, peer.player.sex == 0, peer.birthMonth, peer.birthDay, id,
                            peer.species, peer.form, peer.sex, peer.egg);
  RecordAddOne((RecordBlock *)GameData_GetRecords(gd), IRC_COMPAT_RECORD_PLAYS);
  return result;
}

// ---------------------------------------------------------------- steps

void IrcCompatResult_StartStep(IrcCompatResultWork *work, IrcCompatResultStep step) {
  work->step = step;
  work->stepSeq = 0;
  work->frames = 0;
}

void IrcCompatResult_FinishStep(IrcCompatResultWork *work, u16 *) { work->done = 1; }

// Runs one case a frame: a wait, the flash, the digits, the comment, the fanfare, then the touch
// that settles the reward, and a last touch to leave.
void IrcCompatResult_ShowStep(IrcCompatResultWork *w, u16 *seq) {
  const u16 text = QJL_TextRndPackColour(1, 2, 15);
  switch (*seq) {
  case 0:
    if (Waited(w, WAIT_START)) *seq = 1;
    break;
  case 1:
    IrcCompatFlash_Start(&w->flash);
    *seq = 2;
    break;
  case 2:
    // The flash is advanced by Main and not here; this case only watches for its end.
    if (!w->flash.done) break;
    QJL_SndSEPlay(IRC_COMPAT_SE_DIGITS);
    for (u32 i = 0; i < 3; i++) IrcCompatDigits_Show(&w->digits, i);
    *seq = 3;
    break;
  case 3:
    if (w->digits.shown[0] && w->digits.shown[1] && w->digits.shown[2]) *seq = 4;
    break;
  case 4: {
    // 85 gives 8 + 2 = message 10 and 100 gives message 12. The limit keeps a larger value from
    // running into the reward messages.
    u32 message = UDiv(w->param->score, 10) + MSG_COMMENT_FIRST;
    if (message > MSG_COMMENT_LAST) message = MSG_COMMENT_LAST;
    WordSetNumber(w->words, 2, w->param->score, 3, 0, TRUE);
    Print(w, w->message, message, text);
    *seq = 5;
    break;
  }
  case 5: {
    if (!Waited(w, WAIT_FANFARE)) break;
    const u32 tier = IrcCompat_GetTier(w->param->score, nullptr);
    // Tier 4 starts at 80, so the medal and the two better fanfares begin at the same score.
    const bool medal = tier >= 4;
    QJL_SndBGMPlay((u16)(tier == 5 ? IRC_COMPAT_BGM_TOP : tier == 4 ? IRC_COMPAT_BGM_HIGH : IRC_COMPAT_BGM_OTHER),
                   0xFFFF);
    if (medal)
      if (GameData *gd = Data(w)) MedalBox_GiveMedal(SaveControl_GetMedalBox(GameData_GetSaveControl(gd)), IRC_COMPAT_MEDAL);
    *seq = 6;
    break;
  }
  case 6:
    // The wait does not start counting until the fanfare has ended, so the touch is accepted only
    // after both.
    if (QJL_SndBGMIsPlaying()) break;
    if (Waited(w, WAIT_AFTER)) *seq = 7;
    break;
  case 7: {
    if (!QJL_HIDIsTouchPressed()) break;
    CompatibleIrcProfile own{};
    if (w->param->gameSystem) BuildOwnProfile(w, &own);
    const u32 result = IrcCompatResult_GiveReward(w);
    // With no reward there is no message to read, so the wait in case 8 is skipped.
    if (result == IRC_COMPAT_REWARD_NONE) {
      *seq = 9;
      break;
    }
    if (result == IRC_COMPAT_REWARD_GIVEN) {
      LoadOwnName(w, 0, own);
      if (w->rewardCount > 1) loadItemsNameToStrbuf(w->words, 1, IRC_COMPAT_REWARD_ITEM);
      else loadItemNameToStrbuf(w->words, 1, IRC_COMPAT_REWARD_ITEM);
      // Slot 2 held the score for the comment and is filled again with the count before the reward
      // message is expanded.
      WordSetNumber(w->words, 2, (s32)w->rewardCount, 1, 0, TRUE);
      Print(w, w->message, w->bothDay14 ? MSG_REWARD_DAY14 : MSG_REWARD, text);
    } else {
      Print(w, w->message, MSG_BAG_FULL, text);
    }
    *seq = 8;
    break;
  }
  case 8:
    if (!Waited(w, WAIT_AFTER)) break;
    if (w->bar) IrcAppBar_SetVisible(w->bar, TRUE);
    *seq = 9;
    break;
  case 9:
    if (w->bar) IrcAppBar_SetVisible(w->bar, TRUE);
    *seq = 10;
    break;
  default:
    if (QJL_HIDIsTouchPressed()) IrcCompatResult_StartStep(w, IrcCompatResult_FinishStep);
    break;
  }
  // Tested in every frame of this step, whatever case it is in, so the bar's result 1 can end the
  // screen without the last touch.
  if (w->bar && IrcAppBar_GetResult(w->bar) == 1) w->done = 1;
}

// ---------------------------------------------------------------- process

int IrcCompatResult_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The heap comes first, because the work record and nearly everything after it are allocated
  // from it.
  QJL_HeapCreateChild(1, IRC_COMPAT_RESULT_HEAP, IRC_COMPAT_RESULT_HEAP_SIZE);
  IrcCompatResultWork *w =
      (IrcCompatResultWork *)QJL_ProcInitSubsystem(proc, sizeof(IrcCompatResultWork), IRC_COMPAT_RESULT_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (IrcCompatResultParam *)param;
  w->lastMessage = NO_MESSAGE;
  // Zero would pass for a loaded resource, so the slots are marked empty before CreateGraphics
  // fills them.
  for (s32 &r : w->res) r = -1;
  const HeapID heap = IRC_COMPAT_RESULT_HEAP;
  const u32 score = w->param->score;

  CreateGraphics(w);
  w->font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, heap);
  w->words = QJL_WordSetSystemCreate(WORD_SLOTS, TEXT_CHARS, heap);

  OpenWindow(w, w->message, 5, 1, 18, 30, 5, 5, 15);
  if (w->message.window && w->frameChars)
    BmpWin_DrawFrame(w->message.window, BMPWIN_FRAME_LOAD, (u16)(w->frameChars & 0xFFFF), FRAME_PALETTE);
  OpenWindow(w, w->title, 7, 6, 3, 20, 5, 8, 1);
  if (QJL_BGSysIsScrHeapExists(7)) {
    QJL_BGSysScaleBGReq(7, 0, BG_SCALE_ONE);
    QJL_BGSysScaleBGReq(7, 3, BG_SCALE_ONE);
    QJL_BGSysAdjustBGOriginReq(7, 9, 128);
    QJL_BGSysAdjustBGOriginReq(7, 12, 40);
  }
  Print(w, w->title, MSG_TITLE, (u16)15812);
  // The digits are prepared here, after the unit and resources exist, but remain invisible.
  IrcCompatDigits_Init(&w->digits, w, score);

  CompatibleIrcProfile own{};
  if (w->param->gameSystem) {
    BuildOwnProfile(w, &own);
    // Slot 0 is the partner and slot 1 the player; both are filled before the message with the
    // names is expanded.
    if (w->param->peerProfile) LoadPartnerName(w, 0);
    LoadOwnName(w, 1, own);
    Print(w, w->message, MSG_NAMES, QJL_TextRndPackColour(1, 2, 15));
  }
  w->bar = IrcAppBar_Create(w->unit, 0, 13, 13, w->font, w->queue, heap);
  IrcAppBar_SetVisible(w->bar, FALSE);
  IrcCompatFlash_Init(&w->flash, 3, score, heap);
  if (w->param->gameSystem) {
    BuildOwnProfile(w, &own);
    // The bonus counts only if both profiles carry the flag. Without a game system the flag and
    // the reward count stay zero.
    w->bothDay14 = own.day14 && w->param->peerProfile && w->param->peerProfile->day14 ? 1 : 0;
    w->rewardCount = IrcCompat_GetRewardCount(score, w->bothDay14);
  }
  IrcCompatResult_StartStep(w, IrcCompatResult_ShowStep);
  return 1;
}

int IrcCompatResult_Main(QJL_Proc *, int *seq, void *, void *work) {
  IrcCompatResultWork *w = (IrcCompatResultWork *)work;
  // Fades in, runs the step until it reports done, and fades out. The step runs only in case 3, so
  // no touch is taken during a fade.
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1:
    QJL_FadeSet(3, 16, 0, 0);
    *seq = 2;
    break;
  case 2:
    if (!QJL_FadeIsRunning()) *seq = 3;
    break;
  case 3:
    if (w->step) w->step(w, &w->stepSeq);
    if (w->done) *seq = 4;
    break;
  case 4:
    QJL_FadeSet(3, 0, 16, 0);
    *seq = 5;
    break;
  case 5:
    if (!QJL_FadeIsRunning()) *seq = 6;
    break;
  default: return 1;
  }
  // The queue is worked before the two flushes, so text finished in this frame is also transferred
  // in it. This block runs during the fades too and keeps the link updated until the fade-out is
  // over.
  PrintQueue_Main(w->queue);
  Flush(w, w->message);
  Flush(w, w->title);
  ClActSys_Draw();
  IrcCompatFlash_Update(&w->flash);
  if (w->bar) IrcAppBar_Update(w->bar);
  if (w->param->link) CompatibleIrcSys_Update(w->param->link);
  return 0;
}

int IrcCompatResult_Exit(QJL_Proc *proc, int *, void *, void *work) {
  IrcCompatResultWork *w = (IrcCompatResultWork *)work;
  // The windows and the app bar go before FreeGraphics, which frees the window allocator and the
  // actor unit they were made with. The heap is deleted last, since the work record lies in it.
  CloseWindow(w->title);
  if (w->bar) IrcAppBar_Free(w->bar);
  CloseWindow(w->message);
  FreeGraphics(w);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->msg) QJL_MsgDataFree(w->msg);
  if (w->queue) PrintQueue_Free(w->queue);
  if (w->font) QJL_FontFree(w->font);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(IRC_COMPAT_RESULT_HEAP);
  return 1;
}

} // namespace QZ_NS
