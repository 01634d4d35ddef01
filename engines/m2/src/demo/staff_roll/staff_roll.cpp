// The staff roll: the logo, the credits rolled up from below the lower
// screen across both screens, titles faded in and out over them, and the
// two notice screens. Lines that come in pairs are drawn ahead, one pair a
// frame, so the roll itself only copies them.
#include <cstring>
#include <initializer_list>

#include "fx/fx_mtx.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/edition.h"
#include "m2/event_game_clear.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/staff_roll.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace QZ_NS {

// The screens' layout, the five layer headers (main 1, main 3, main 0,
// sub 1, sub 0) and the text colours, from the game's data.
QZ_MACHDATA static QJL_BGSysVRAMBanks sStaffRollVRAMConfig = {};
// This asset and the three below fill tables that start zeroed. They are needed from
// StaffRoll_InitBG and StaffRoll_InitClAct onwards, and by ColourOf for each line drawn.
QZ_ASSET(QZ_GAME_CODE, "staff_roll_sStaffRollVRAMConfig", sStaffRollVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sStaffRollLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "staff_roll_sStaffRollLCDConfig", sStaffRollLCDConfig, "s32")
QZ_MACHDATA static QJL_BGSysHeader sStaffRollBGHeaders[5] = {};
QZ_ASSET(QZ_GAME_CODE, "staff_roll_sStaffRollBGHeaders", sStaffRollBGHeaders, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static u16 sLineColors[STAFF_ROLL_LINE_COLOURS] = {};
QZ_ASSET(QZ_GAME_CODE, "staff_roll_sLineColors", sLineColors, "u16")

namespace {
enum : u32 {
  PARENT_HEAP = 1,
  TAIL_HEAP = STAFF_ROLL_HEAP | 0x8000,
  OVL_GRAPHICS = 139,
  MSG_ARC = 2,
  CREDITS_BANK = 369,
  FONT_ARC = 23,
  LOGO_ARC = 26,
  NOTICE_ARC = 162,
  TEXT_CHARS = 128,
  TEXT_PALETTE = 15,
  LAYER_UPPER_PIC = 0,
  LAYER_UPPER_TEXT = 1,
  LAYER_LOGO = 3,
  LAYER_LOWER_PIC = 4,
  LAYER_LOWER_TEXT = 5,
  // UPPER and LOWER are bits, not indices, so titleScreens and flush can name both screens at
  // once.
  UPPER = 1,
  LOWER = 2,
  TILE_BYTES = 32,
  ROW_BYTES = 4,  // one pixel row of a 4-bit tile
  TILES_A_ROW = 32,
  // The upper window is 25 * 8 = 200 pixel rows high and the lower 28 * 8 = 224, against 192
  // visible on a screen. The extra lower rows are where new lines are drawn out of sight.
  UPPER_TILE_ROWS = 25,
  LOWER_TILE_ROWS = 28,
  BELOW_SCREEN_Y = 192,
  LOGO_WAIT = 20,
  LOGO_AFTER = 130,
  LOGO_RAMP = 138,
  LOGO_HOLD = 200,
  NOTICE_FRAMES = 200,
  WIPE_STEPS = 6,
};
// Staff roll states before the roll: the logo's phases in the sub-state.
enum : u8 { LOGO_WAITING = 0, LOGO_RUNNING = 1, LOGO_CLOSING = 2 };

// Master brightness of -16 is full black and 16 full white. The backdrop and wipe colours match it
// by edition, so lifting the brightness over a bare screen shows no jump.
constexpr s32 kBrightness = kIsMorvane2 ? -16 : 16;
constexpr u16 kBackdrop = kIsMorvane2 ? 0 : 0xFFFF;
constexpr u16 kWipeColour = kIsMorvane2 ? 0 : 0x7FFF;
constexpr u32 kLogoChars = kIsMorvane2 ? 7 : 14, kLogoPltt = kIsMorvane2 ? 6 : 13, kLogoCells = kIsMorvane2 ? 8 : 15,
              kLogoAnims = kIsMorvane2 ? 9 : 16;
constexpr u32 kNoticePalette = kIsMorvane2 ? 1 : 2;
// The distance in a StaffRollCmd_LineAt record counts from the command itself in one edition and
// from the record after it in the other. At index 10 with param 3 that gives record 13 or 14.
constexpr u32 kLineAtExtra = kIsMorvane2 ? 0 : 1;

// A null result covers both a missing credits file and an index past its end. The index is
// unsigned, so one that wraps below zero fails the same test.
const StaffRollRecord *RecordAt(const StaffRollWork *w, u32 index) {
  return w->records && index < w->recordCount ? &w->records[index] : nullptr;
}

bool IsLineWithText(const StaffRollRecord *r) { return r && r->command == SRCMD_LINE && r->message != STAFF_ROLL_NO_TEXT; }

// Two lines form a pair when the second has a wait of 0, meaning it sits on the same row as the
// first. Lines with no text are kept out, since they only space the roll.
bool StartsPair(const StaffRollRecord *records, u32 count, u32 i) {
  return i + 1 < count && IsLineWithText(&records[i]) && IsLineWithText(&records[i + 1]) && records[i + 1].wait == 0;
}

// A font or colour number past its table falls back, to font 0 here and to colour value 0 in
// ColourOf, so a bad record cannot index outside the arrays.
QJL_Font *FontOf(const StaffRollWork *w, const StaffRollRecord *r) { return w->fonts[r->font < STAFF_ROLL_FONTS ? r->font : 0u]; }
u16 ColourOf(const StaffRollRecord *r) { return r->colour < STAFF_ROLL_LINE_COLOURS ? sLineColors[r->colour] : 0; }

void SetMasterBrightnessBoth(s32 value) {
  GX_SetMasterBrightness(value);
  GXS_SetMasterBrightness(value);
}

void SetBackdrop(u16 colour) {
  // Colour 0 of the background palette is the backdrop, and one colour is 2 bytes.
  GX_LoadBGPltt(&colour, 0, 2);
  GXS_LoadBGPltt(&colour, 0, 2);
}

// ---------------------------------------------------------------- drawing

void StaffRoll_DrawLine(StaffRollWork *w, const StaffRollRecord *r, QJL_Bitmap *bitmap, s32 y) {
  // A missing bitmap, message bank or font makes the line vanish without stopping the roll; its
  // wait is handled by the caller.
  if (!bitmap || !w->msg || r->message == STAFF_ROLL_NO_TEXT) return;
  QJL_MsgDataLoadStrbuf(w->msg, r->message, w->str);
  QJL_Font *font = FontOf(w, r);
  if (!font) return;
  const s32 at = r->xBase + r->xOffset;
  const s32 width = (s32)QJL_FontGetBlockWidth(w->str, font, 0);
  s32 x;
  // The position is the line's left edge, right edge or centre. With at = 128 and a width of 60, x
  // becomes 128, 68 or 98. Other values put the line at 0 and ignore both x fields.
  switch (r->align) {
  case 0: x = at; break;
  case 1: x = at - width; break;
  case 2: x = at - width / 2; break;
  default: x = 0; break;
  }
  QJL_TextRendererDrawToBitmapEx(bitmap, x, y, w->str, font, ColourOf(r));
}

void StaffRoll_DrawLineBelow(StaffRollWork *w, const StaffRollRecord *r) {
  if (!w->lower) return;
  // Row 192 is the first one below the visible screen, so the line is drawn unseen and
  // StaffRoll_Scroll lifts it into view. Font 1 sits two pixels lower, as in
  // StaffRoll_DrawLineBitmap, so lines drawn either way share a height.
  StaffRoll_DrawLine(w, r, BmpWin_GetBitmap(w->lower), BELOW_SCREEN_Y + (r->font == 1 ? 2 : 0));
}

void StaffRoll_DrawTitle(StaffRollWork *w, const StaffRollRecord *r) {
  // A title has no wait, so its wait field holds the y position instead: below 256 on the upper
  // screen, otherwise on the lower one less 256. A value of 300 draws at y 44 on the lower screen.
  // The bits gathered in titleScreens tell the fades which screens to touch.
  if (r->wait < 256) {
    if (w->upper) StaffRoll_DrawLine(w, r, BmpWin_GetBitmap(w->upper), r->wait);
    w->titleScreens |= UPPER;
  } else {
    if (w->lower) StaffRoll_DrawLine(w, r, BmpWin_GetBitmap(w->lower), r->wait - 256);
    w->titleScreens |= LOWER;
  }
}

void StaffRoll_DrawLineBitmap(StaffRollWork *w, const StaffRollRecord *r, QJL_Bitmap *bitmap) {
  StaffRoll_DrawLine(w, r, bitmap, r->font == 1 ? 2 : 0);
}

// Called once a frame by StaffRoll_Update in every state short of the end, so pairs are already
// being drawn while the logo plays.
void StaffRoll_DrawNextLineBitmap(StaffRollWork *w) {
  if (w->pairToDraw >= w->pairCount) return;
  StaffRollPair &pair = w->pairs[w->pairToDraw];
  // Both records go into the one bitmap, each at its own x, so a single copy later shows the whole
  // row.
  for (u32 k = 0; k < 2; k++)
    if (const StaffRollRecord *r = RecordAt(w, pair.first + k)) StaffRoll_DrawLineBitmap(w, r, pair.bitmap);
  w->pairToDraw++;
}

void StaffRoll_ShowLineBitmap(StaffRollWork *w, const StaffRollPair &pair) {
  // The bitmap is 32 by 2 tiles, which is the 256 by 16 pixels copied here to the row below the
  // screen.
  if (w->lower && pair.bitmap)
    QJL_BitmapCopyArea(pair.bitmap, BmpWin_GetBitmap(w->lower), 0, 0, 0, BELOW_SCREEN_Y, 256, 16, 0);
}

// ---------------------------------------------------------------- commands

BOOL StaffRollCmd_Line(StaffRollWork *w, const StaffRollRecord *r) {
  // A line without text is a pure gap: it draws nothing and only sets how long until the next
  // record is taken.
  if (r->message == STAFF_ROLL_NO_TEXT) {
    w->lineWait = r->wait;
    w->subState = SRSUB_WAIT;
    return TRUE;
  }
  // The first line of a row sets the wait and the ones that share the row carry 0, so the count
  // must not be overwritten. Waits of 16 and then 0 draw both lines in one frame and wait 16.
  if (w->lineWait == 0) w->lineWait = r->wait;
  StaffRoll_DrawLineBelow(w, r);
  // StaffRoll_TakeRecords moves current on after the command returns, so current + 1 is the record
  // that follows this one.
  const StaffRollRecord *next = RecordAt(w, (u32)w->current + 1);
  if (next && next->command == SRCMD_LINE && next->wait == 0) return FALSE;
  w->subState = SRSUB_WAIT;
  return TRUE;
}

BOOL StaffRollCmd_FadeIn(StaffRollWork *w, const StaffRollRecord *r) {
  // Several fade-in records in a row are drawn in the same frame and then faded in together. The
  // sub-state set here takes effect once the last of them stops the reading.
  if (w->subState == SRSUB_TAKE) w->subState = SRSUB_TITLE_IN;
  StaffRoll_DrawTitle(w, r);
  const StaffRollRecord *next = RecordAt(w, (u32)w->current + 1);
  return next && next->command == SRCMD_FADE_IN ? FALSE : TRUE;
}

BOOL StaffRollCmd_FadeOut(StaffRollWork *w, const StaffRollRecord *) {
  // The fade works on the screens in titleScreens, as left by the titles drawn before it, so the
  // record's own fields are not read.
  w->subState = SRSUB_TITLE_OUT;
  return TRUE;
}

BOOL StaffRollCmd_ScrollStart(StaffRollWork *w, const StaffRollRecord *) {
  // Returning FALSE lets the next record be taken in the same frame. StaffRoll_Scroll runs after
  // the reading, so the change already counts for this frame.
  w->scrolling = 1;
  return FALSE;
}

BOOL StaffRollCmd_ScrollStop(StaffRollWork *w, const StaffRollRecord *) {
  w->scrolling = 0;
  return FALSE;
}

BOOL StaffRollCmd_End(StaffRollWork *w, const StaffRollRecord *) {
  w->subState = SRSUB_END;
  return TRUE;
}

// The sub-state stays at SRSUB_TAKE, so reading goes on with the following record in the next
// frame while scrolling and pictures carry on.
BOOL StaffRollCmd_Yield(StaffRollWork *, const StaffRollRecord *) { return TRUE; }

// Draws a record found further on without moving there: reading continues with the record right
// after this command.
BOOL StaffRollCmd_LineAt(StaffRollWork *w, const StaffRollRecord *r) {
  // A distance past the file's end draws nothing and waits nothing.
  const StaffRollRecord *at = RecordAt(w, (u32)w->current + r->param + kLineAtExtra);
  w->lineWait = 0;
  if (at) {
    StaffRoll_DrawLineBelow(w, at);
    w->lineWait = at->wait;
  }
  w->subState = SRSUB_WAIT;
  return TRUE;
}

// Indexed by a record's command, so the order must follow the command numbers.
// StaffRoll_TakeRecords checks the range before the call. The last two handlers are in
// staff_roll_picture.cpp.
QZ_MACHDATA StaffRollCmdFunc sCmdFuncs[STAFF_ROLL_COMMANDS] = {
    StaffRollCmd_Line,        StaffRollCmd_FadeIn, StaffRollCmd_FadeOut, StaffRollCmd_ScrollStart,
    StaffRollCmd_ScrollStop,  StaffRollCmd_End,    StaffRollCmd_Yield,   StaffRollCmd_LineAt,
    StaffRollCmd_Picture,     StaffRollCmd_LastPicture,
};

// ---------------------------------------------------------------- title fades

void SetTitleBlend(u32 screens, u32 ev1, u32 ev2) {
  // ev1 weighs the text plane and ev2 what lies behind it. The fades keep their sum at 16, so 0
  // and 16 hide the title and 16 and 0 show it in full.
  if (screens & UPPER) G2_SetBlendAlpha(PLANE_BG1, 33, ev1, ev2);
  if (screens & LOWER) G2S_SetBlendAlpha(PLANE_BG1, 33, ev1, ev2);
}

void BlendOffOn(u32 screens) {
  if (screens & UPPER) G2_BlendNone();
  if (screens & LOWER) G2S_BlendNone();
}

BOOL StaffRoll_FadeIn(StaffRollWork *w) {
  // The weights go to 0 before the newly drawn title is sent to video memory by the flush, so it
  // does not flash up at full strength. The later calls give levels 4, 8, 12 and 16, and the fifth
  // call in all ends the fade.
  if (w->effectStep == 0) {
    SetTitleBlend(w->titleScreens, 0, 16);
    w->flush |= w->titleScreens;
    w->fadeLevel = 0;
    w->effectStep = 1;
    return FALSE;
  }
  w->fadeLevel += 4;
  const u32 level = w->fadeLevel > 16 ? 16 : w->fadeLevel;
  SetTitleBlend(w->titleScreens, level, 16 - level);
  if (w->fadeLevel > 15) {
    BlendOffOn(w->titleScreens);
    w->effectStep = 0;
    w->fadeLevel = 0;
    return TRUE;
  }
  return FALSE;
}

BOOL StaffRoll_FadeOut(StaffRollWork *w) {
  // Takes six calls: one to set the weights, four to step the level by 4, and one to close.
  switch (w->effectStep) {
  case 0:
    SetTitleBlend(w->titleScreens, 16, 0);
    w->fadeLevel = 0;
    w->effectStep = 1;
    return FALSE;
  case 1: {
    w->fadeLevel += 4;
    const u32 level = w->fadeLevel > 16 ? 16 : w->fadeLevel;
    SetTitleBlend(w->titleScreens, 16 - level, level);
    if (w->fadeLevel > 15) {
      // The pixels are cleared while their weight is 0, and blending stays on until the next call.
      // By then the V-blank flush has sent the empty window, so the old title does not reappear.
      // The fill takes the whole window, rolled lines included.
      if ((w->titleScreens & UPPER) && w->upper) QJL_BitmapFill(BmpWin_GetBitmap(w->upper), 0);
      if ((w->titleScreens & LOWER) && w->lower) QJL_BitmapFill(BmpWin_GetBitmap(w->lower), 0);
      w->flush |= w->titleScreens;
      w->effectStep = 2;
    }
    return FALSE;
  }
  default:
    BlendOffOn(w->titleScreens);
    w->titleScreens = 0;
    w->effectStep = 0;
    w->fadeLevel = 0;
    return TRUE;
  }
}

// ---------------------------------------------------------------- the logo

BOOL StaffRoll_UpdateLogo(StaffRollWork *w) {
  // The steps are set-up, fade in, hold and fade out. The title fades use the same effectStep, so
  // it must be back at 0 when this returns TRUE.
  switch (w->effectStep) {
  case 0:
    // The logo's weight is 0 before its layer is enabled and the brightness is lifted, so what
    // appears first is the plain backdrop.
    G2_SetBlendAlpha(PLANE_BG3, 32, 0, 16);
    QJL_BGSysSetBGEnabled(LAYER_LOGO, 1);
    SetMasterBrightnessBoth(0);
    w->logoFrames = 0;
    w->effectStep = 1;
    return FALSE;
  case 1:
  case 3: {
    // The level climbs from 0 to 16 over 138 calls: 69 * 16 / 138 is 8 at the halfway point, and
    // call 138 gives 16. Fading out uses the same ramp with the two weights swapped.
    const s32 c = ++w->logoFrames * 16 / LOGO_RAMP;
    const s32 level = c >= 16 ? 16 : c;
    if (w->effectStep == 1)
      G2_ChangeBlendAlpha((u32)level, (u32)(16 - level));
    else
      G2_ChangeBlendAlpha((u32)(16 - level), (u32)level);
    if (c >= 16) {
      w->logoFrames = 0;
      if (w->effectStep == 3) {
        G2_BlendNone();
        QJL_BGSysSetBGEnabled(LAYER_LOGO, 0);
        w->effectStep = 0;
        return TRUE;
      }
      w->effectStep = 2;
    }
    return FALSE;
  }
  default:
    if (++w->logoFrames >= (s32)LOGO_HOLD) {
      w->logoFrames = 0;
      w->effectStep = 3;
    }
    return FALSE;
  }
}

// ---------------------------------------------------------------- wipes

void StaffRoll_StartWipeOut(StaffRollWork *w, u8 next) {
  // Parks the roll in SRSEQ_WAIT_WIPE until the wipe is done, then goes on to next.
  // StaffRoll_Update stores what the state function returns, so a caller must return w->state or
  // this change is lost.
  QJL_WipeSet(0, 0, 0, kWipeColour, WIPE_STEPS, 1, STAFF_ROLL_HEAP);
  w->afterWipe = next;
  w->state = SRSEQ_WAIT_WIPE;
}

void StaffRoll_StartWipeIn(StaffRollWork *w, u8 next) {
  QJL_WipeSet(0, 1, 1, kWipeColour, WIPE_STEPS, 1, STAFF_ROLL_HEAP);
  w->afterWipe = next;
  w->state = SRSEQ_WAIT_WIPE;
}

// ---------------------------------------------------------------- set-up and tear-down

void StaffRoll_VBlank(QJL_TCB *, void *data) {
  // Runs during V-blank, when video memory can be written without tearing. The main loop only
  // changes the windows' pixels and sets flush bits; the copy to video memory happens here.
  StaffRollWork *w = (StaffRollWork *)data;
  if ((w->flush & UPPER) && w->upper) BmpWin_FlushChar(w->upper);
  if ((w->flush & LOWER) && w->lower) BmpWin_FlushChar(w->lower);
  w->flush = 0;
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  // Marks the V-blank interrupt as handled, which a thread waiting on it needs in order to go on.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

void StaffRoll_InitBG() {
  QJL_BGSysCreate(STAFF_ROLL_HEAP);
  QJL_BGSysSetLCDConfig(&sStaffRollLCDConfig);
  // The header index follows the order of the asset table, not the layer number, so a change to
  // either must keep the pairs together.
  QJL_BGSysCreateBG(LAYER_UPPER_TEXT, &sStaffRollBGHeaders[0], 0);
  QJL_BGSysCreateBG(LAYER_LOGO, &sStaffRollBGHeaders[1], 2);
  MTX_Mtx22 identity;
  MTX_Identity22_(&identity);
  // The logo's layer takes an affine transform. The identity leaves it unscaled, with 128, 96 as
  // the centre of the 256 by 192 screen.
  QJL_BGSysSetBGTransform(LAYER_LOGO, &identity, 128, 96);
  QJL_BGSysCreateBG(LAYER_UPPER_PIC, &sStaffRollBGHeaders[2], 0);
  QJL_BGSysCreateBG(LAYER_LOWER_TEXT, &sStaffRollBGHeaders[3], 0);
  QJL_BGSysCreateBG(LAYER_LOWER_PIC, &sStaffRollBGHeaders[4], 0);
  QJL_BGSysSetBGEnabled(LAYER_UPPER_TEXT, 1);
  QJL_BGSysSetBGEnabled(LAYER_LOWER_TEXT, 1);
  // The picture layers stay off until StaffRollPicture_Update has loaded a picture into them.
  QJL_BGSysSetBGEnabled(LAYER_UPPER_PIC, 0);
  QJL_BGSysSetBGEnabled(LAYER_LOWER_PIC, 0);
}

void StaffRoll_InitClAct(StaffRollWork *w) {
  ClActSys_Create(&gClActSysSetupSplitScreens, &sStaffRollVRAMConfig, STAFF_ROLL_HEAP);
  w->logoUnit = ClActUnit_Create(1, 0, STAFF_ROLL_HEAP);
  ClActUnit_UseSystemRenderer(w->logoUnit);
  // Here -1 means not loaded, since 0 is a valid handle. The actor is made only if all three loads
  // succeeded, and StaffRollSeq_Exit frees just those that did.
  w->logoPltt = w->logoChars = w->logoCells = -1;
  if (w->arc) {
    w->logoChars = ClActSys_LoadChars(w->arc, kLogoChars, FALSE, CLACT_VRAM_MAIN, STAFF_ROLL_HEAP);
    w->logoPltt = ClActSys_LoadPltt(w->arc, kLogoPltt, CLACT_VRAM_MAIN, 0, STAFF_ROLL_HEAP);
    w->logoCells = ClActSys_LoadCellAnims(w->arc, kLogoCells, kLogoAnims, STAFF_ROLL_HEAP);
  }
  if (w->logoUnit && w->logoChars >= 0 && w->logoPltt >= 0 && w->logoCells >= 0) {
    const ClActorSetup setup = {128, 96, 0, 0, 1};
    w->logo = ClActor_Create(w->logoUnit, (u16)w->logoChars, (u16)w->logoPltt, (u16)w->logoCells, &setup, 0,
                             STAFF_ROLL_HEAP);
    if (w->logo) {
      ClActor_SetAutoAnim(w->logo, TRUE);
      // The actor stays hidden until the last picture's command shows it.
      ClActor_SetVisible(w->logo, FALSE);
    }
  }
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
}

void StaffRoll_LoadGraphics() {
  if (QJL_ArcTool *logo = QJL_ArcSysCreateFileHandle(LOGO_ARC, STAFF_ROLL_HEAP)) {
    QJL_G2DIOLoadArcVCLRDefault(logo, 2, G2DIO_PLTT_MAIN_BG_EXT, 0x6000, 0, STAFF_ROLL_HEAP);
    QJL_BGSysLoadArcVCGRStatic(logo, 0, LAYER_LOGO, 0, 0, TRUE, STAFF_ROLL_HEAP);
    QJL_G2DIOLoadVSCRSync(logo, 1, LAYER_LOGO, 0, 0, 0, TRUE, STAFF_ROLL_HEAP);
    QJL_ArcToolFree(logo);
    QJL_BGSysLoadScr(LAYER_LOGO);
  }
  // A 16-colour palette is 32 bytes, so offset 480 is palette 15, the TEXT_PALETTE that both text
  // windows use.
  QJL_BGSysLoadVCLRDefault(STAFF_ROLL_ARC, 20, G2DIO_PLTT_MAIN_BG, 480, 32, STAFF_ROLL_HEAP);
  QJL_BGSysLoadVCLRDefault(STAFF_ROLL_ARC, 20, G2DIO_PLTT_SUB_BG, 480, 32, STAFF_ROLL_HEAP);
  SetBackdrop(kBackdrop);
}

void StaffRoll_InitMsg(StaffRollWork *w) {
  w->msg = QJL_MsgSysLoadData(0, MSG_ARC, CREDITS_BANK, STAFF_ROLL_HEAP);
  w->str = QJL_StrBufCreate(TEXT_CHARS, STAFF_ROLL_HEAP);
  w->fonts[0] = QJL_FontCreate(FONT_ARC, 0, 1, 0, STAFF_ROLL_HEAP);
  w->fonts[1] = QJL_FontCreate(FONT_ARC, 2, 1, 0, STAFF_ROLL_HEAP);
}

void StaffRoll_InitWindows(StaffRollWork *w) {
  BmpWin_InitAllocator(STAFF_ROLL_HEAP);
  w->upper = BmpWin_CreateDynamic(LAYER_UPPER_TEXT, 0, 0, TILES_A_ROW, UPPER_TILE_ROWS, TEXT_PALETTE, 0);
  w->lower = BmpWin_CreateDynamic(LAYER_LOWER_TEXT, 0, 0, TILES_A_ROW, LOWER_TILE_ROWS, TEXT_PALETTE, 0);
  // The map is flushed only here. Scrolling moves pixels between tiles and leaves the tile numbers
  // alone, so later frames need to send the characters only.
  for (BmpWin *win : {w->upper, w->lower})
    if (win) {
      BmpWin_FlushChar(win);
      BmpWin_FlushMap(win);
    }
  QJL_BGSysLoadScr(LAYER_UPPER_TEXT);
  QJL_BGSysLoadScr(LAYER_LOWER_TEXT);
}

void StaffRoll_LoadLines(StaffRollWork *w) {
  u32 length = 0;
  if (w->arc) length = QJL_ArcToolGetDataLength(w->arc, STAFF_ROLL_CREDITS_FILE);
  // The division drops a partial record at the end of the file. A missing archive gives a count of
  // 0, which the roll treats as the end of the credits.
  w->recordCount = length / STAFF_ROLL_RECORD_SIZE;
  w->records = nullptr;
  if (w->recordCount) {
    w->records = (StaffRollRecord *)QJL_HeapAlloc(STAFF_ROLL_HEAP, w->recordCount * STAFF_ROLL_RECORD_SIZE, TRUE);
    if (w->records)
      QJL_ArcToolReadRange(w->arc, STAFF_ROLL_CREDITS_FILE, 0, w->recordCount * STAFF_ROLL_RECORD_SIZE, w->records);
    else
      w->recordCount = 0;
  }
  // StaffRoll_CreateLineBitmaps: one bitmap for each pair noted.
  u16 firsts[STAFF_ROLL_PAIRS];
  w->pairCount = (u16)StaffRoll_NoteLinePairs(w->records, w->recordCount, firsts, STAFF_ROLL_PAIRS);
  for (u32 p = 0; p < w->pairCount; p++) {
    w->pairs[p].first = firsts[p];
    // A bitmap that could not be made is left null; the drawing and showing functions then skip
    // that pair, but its records are still passed over in step.
    w->pairs[p].bitmap = QJL_BitmapCreate(32, 2, TILE_BYTES, STAFF_ROLL_HEAP);
  }
}

u8 StaffRollSeq_Init(StaffRollWork *w) {
  QJL_OvlLoad(OVL_GRAPHICS);
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetDisplayLayout(1);
  // Full black or white hides the set-up until StaffRoll_UpdateLogo lifts it.
  SetMasterBrightnessBoth(kBrightness);
  w->arc = QJL_ArcSysCreateFileHandle(STAFF_ROLL_ARC, STAFF_ROLL_HEAP);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sStaffRollVRAMConfig);
  StaffRoll_InitBG();
  StaffRoll_InitClAct(w);
  StaffRollPicture_Init(&w->picture);
  StaffRoll_LoadGraphics();
  StaffRoll_InitMsg(w);
  StaffRoll_InitWindows(w);
  StaffRoll_LoadLines(w);
  // Added after the windows, the layers and the actor system exist, because the V-blank work uses
  // all of them from its first run.
  w->vblank = QJL_VBlankTCBAdd(StaffRoll_VBlank, w, 0);
  SetMainMemoryPriorityBlocked(1);
  w->frames = 0;
  w->subState = LOGO_WAITING;
  return SRSEQ_LOGO;
}

u8 StaffRollSeq_WaitWipe(StaffRollWork *w) { return QJL_WipeIsFinished() == TRUE ? w->afterWipe : (u8)SRSEQ_WAIT_WIPE; }

u8 StaffRollSeq_Exit(StaffRollWork *w) {
  SetMainMemoryPriorityBlocked(0);
  // The V-blank task goes first, as it would otherwise flush windows and layers that are being
  // freed below.
  if (w->vblank) QJL_TCBRemove(w->vblank), w->vblank = nullptr;
  for (u32 p = 0; p < w->pairCount; p++)
    if (w->pairs[p].bitmap) QJL_BitmapFree(w->pairs[p].bitmap), w->pairs[p].bitmap = nullptr;
  w->pairCount = 0;
  if (w->records) QJL_HeapFree(w->records), w->records = nullptr;
  w->recordCount = 0;
  if (w->arc) QJL_ArcToolFree(w->arc), w->arc = nullptr;
  if (w->upper) BmpWin_Free(w->upper), w->upper = nullptr;
  if (w->lower) BmpWin_Free(w->lower), w->lower = nullptr;
  BmpWin_FreeAllocator();
  for (QJL_Font *&f : w->fonts)
    if (f) QJL_FontFree(f), f = nullptr;
  if (w->str) QJL_StrBufFree(w->str), w->str = nullptr;
  if (w->msg) QJL_MsgDataFree(w->msg), w->msg = nullptr;
  StaffRollPicture_Free(&w->picture);
  // The actor goes before the resources it was made from, then its unit, and the actor system
  // last.
  if (w->logo) ClActor_Delete(w->logo), w->logo = nullptr;
  if (w->logoCells >= 0) ClActSys_FreeCellAnims((u32)w->logoCells);
  if (w->logoChars >= 0) ClActSys_FreeChars((u32)w->logoChars);
  if (w->logoPltt >= 0) ClActSys_FreePltt((u32)w->logoPltt);
  w->logoCells = w->logoChars = w->logoPltt = -1;
  if (w->logoUnit) ClActUnit_Delete(w->logoUnit), w->logoUnit = nullptr;
  ClActSys_Delete();
  QJL_BGSysSetBGEnabled(LAYER_UPPER_TEXT, 0);
  QJL_BGSysSetBGEnabled(LAYER_LOWER_TEXT, 0);
  for (u32 layer : {LAYER_LOWER_TEXT, LAYER_LOGO, LAYER_UPPER_TEXT, LAYER_UPPER_PIC, LAYER_LOWER_PIC})
    QJL_BGSysReleaseBG(layer);
  QJL_BGSysFree();
  SetMasterBrightnessBoth(kBrightness);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_OvlUnload(OVL_GRAPHICS);
  return SRSEQ_END;
}

u8 StaffRollSeq_Logo(StaffRollWork *w) {
  // Waits 20 frames, runs the logo for 477 (1 + 138 + 200 + 138) and waits 130 more, 627 in all.
  // The pair bitmaps are filled in one a frame meanwhile.
  switch (w->subState) {
  case LOGO_WAITING:
    if (++w->frames >= (s32)LOGO_WAIT) {
      w->frames = 0;
      w->subState = LOGO_RUNNING;
    }
    break;
  case LOGO_RUNNING:
    if (StaffRoll_UpdateLogo(w)) w->subState = LOGO_CLOSING;
    break;
  default:
    if (++w->frames >= (s32)LOGO_AFTER) {
      w->frames = 0;
      // subState changes meaning with the state, so it must be set for the roll before SRSEQ_ROLL
      // is returned.
      w->subState = SRSUB_TAKE;
      w->current = 0;
      return SRSEQ_ROLL;
    }
    break;
  }
  return SRSEQ_LOGO;
}

u8 StaffRollSeq_Roll(StaffRollWork *w) {
  // START skips the rest of the credits, and the notices too, but only when later is 1.
  if (w->param && w->param->later == 1 && (GCTX_HIDGetPressedKeys() & KEY_START)) {
    StaffRoll_StartWipeOut(w, SRSEQ_EXIT);
    return w->state;
  }
  // The switch below acts on the sub-state the records have just set, so a wait or fade begins in
  // the frame its record is taken.
  if (w->subState == SRSUB_TAKE) StaffRoll_TakeRecords(w);
  switch (w->subState) {
  case SRSUB_WAIT:
    if (w->lineWait > 0) w->lineWait--;
    if (w->lineWait <= 0) w->subState = SRSUB_TAKE;
    break;
  case SRSUB_TITLE_IN:
    if (StaffRoll_FadeIn(w)) w->subState = SRSUB_TAKE;
    break;
  case SRSUB_TITLE_OUT:
    if (StaffRoll_FadeOut(w)) w->subState = SRSUB_TAKE;
    break;
  case SRSUB_END:
    w->frames = 0;
    w->subState = SRSUB_TAKE;
    StaffRoll_StartWipeOut(w, SRSEQ_NOTICES);
    return w->state;
  default:
    break;
  }
  StaffRoll_Scroll(w);
  // When later is 1 the picture commands are still read but their state does not advance, so the
  // credits roll without pictures.
  if (!w->param || w->param->later != 1) StaffRollPicture_Update(w, &w->picture);
  ClActSys_Draw();
  return SRSEQ_ROLL;
}

void StaffRoll_LoadNotice(u32 chars, u32 screen) {
  QJL_BGSysLoadVCLRDefault(NOTICE_ARC, 0, G2DIO_PLTT_MAIN_BG, 0, 0, TAIL_HEAP);
  QJL_BGSysLoadVCGRStatic(NOTICE_ARC, chars, LAYER_UPPER_TEXT, 0, 0x8000, FALSE, TAIL_HEAP);
  loadBGScrToVramByVarcNoReserve(NOTICE_ARC, screen, LAYER_UPPER_TEXT, 0, 0, 0, FALSE, TAIL_HEAP);
  QJL_BGSysSetScrPaletteNo(LAYER_UPPER_TEXT, 0, 0, 32, 24, kNoticePalette);
  // The notice's palette is loaded from offset 0, where the backdrop colour lives, so the backdrop
  // is written again afterwards.
  u16 backdrop = kBackdrop;
  GX_LoadBGPltt(&backdrop, 0, 2);
  QJL_BGSysLoadScr(LAYER_UPPER_TEXT);
}

u8 StaffRollSeq_Notices(StaffRollWork *w) {
  // Even sub-states load a notice and wipe it in, odd ones hold it for 200 frames. The order is
  // load first, hold, load second, hold, then exit, and each load happens behind a finished
  // wipe-out.
  switch (w->subState) {
  case 0:
  case 2:
    StaffRoll_LoadNotice(w->subState == 0 ? 7 : 1, w->subState == 0 ? 8 : 2);
    // Moved on before the wipe starts, so that the return to SRSEQ_NOTICES lands in the holding
    // step instead of loading again.
    w->subState++;
    w->frames = 0;
    StaffRoll_StartWipeIn(w, SRSEQ_NOTICES);
    return w->state;
  default:
    if (++w->frames >= (s32)NOTICE_FRAMES) {
      w->frames = 0;
      if (w->subState == 1) {
        w->subState = 2;
        StaffRoll_StartWipeOut(w, SRSEQ_NOTICES);
      } else {
        StaffRoll_StartWipeOut(w, SRSEQ_EXIT);
      }
      return w->state;
    }
    return SRSEQ_NOTICES;
  }
}

// Indexed by w->state, so the order must follow the SRSEQ_ numbers, with SRSEQ_END just past the
// last entry.
QZ_MACHDATA StaffRollSeqFunc sStaffRollSeqFuncs[SRSEQ_END] = {
    StaffRollSeq_Init, StaffRollSeq_WaitWipe, StaffRollSeq_Exit,
    StaffRollSeq_Logo, StaffRollSeq_Roll,     StaffRollSeq_Notices,
};

} // namespace

// ---------------------------------------------------------------- the credits

u32 StaffRoll_NoteLinePairs(const StaffRollRecord *records, u32 count, u16 *firsts, u32 max) {
  u32 pairs = 0;
  if (!records) return 0;
  // A file without an end record stops at its last record.
  for (u32 i = 0; i < count && pairs < max; i++) {
    if (records[i].command == SRCMD_END) break;
    if (StartsPair(records, count, i)) {
      // Skipping the second line keeps a record out of two pairs: waits of 16, 0, 16, 0 give
      // firsts 0 and 2. The indices rise, which StaffRoll_TakeRecords relies on.
      firsts[pairs++] = (u16)i;
      i++;
    }
  }
  return pairs;
}

void StaffRoll_TakeRecords(StaffRollWork *w) {
  for (;;) {
    const StaffRollRecord *r = RecordAt(w, w->current);
    // Past the file's last record the roll ends as at an end record.
    if (!r) {
      w->subState = SRSUB_END;
      return;
    }
    // Only the next pair to show is compared, as the pairs are in file order. A match copies the
    // prepared row and steps over both records, so neither is drawn again by its command.
    if (w->pairToShow < w->pairCount && w->pairs[w->pairToShow].first == w->current) {
      StaffRoll_ShowLineBitmap(w, w->pairs[w->pairToShow]);
      w->lineWait = r->wait;
      w->subState = SRSUB_WAIT;
      w->pairToShow++;
      w->current += 2;
      return;
    }
    // A command past the table yields the frame.
    const BOOL stop = r->command < STAFF_ROLL_COMMANDS ? sCmdFuncs[r->command](w, r) : TRUE;
    // Advanced after the command has run, so a handler that looks ahead counts from its own
    // record.
    w->current++;
    if (stop) return;
  }
}

void StaffRoll_Scroll(StaffRollWork *w) {
  if (!w->scrolling) return;
  // 4096 stands for one pixel, so each call moves the text up by one row.
  w->scrollAcc += 4096;
  while (w->scrollAcc >= 4096) {
    w->scrollAcc -= 4096;
    u8 *up = w->upper ? QJL_BitmapGetPixelData(BmpWin_GetBitmap(w->upper)) : nullptr;
    u8 *low = w->lower ? QJL_BitmapGetPixelData(BmpWin_GetBitmap(w->lower)) : nullptr;
    const u32 upperRows = up ? UPPER_TILE_ROWS * 8 : 0, lowerRows = low ? LOWER_TILE_ROWS * 8 : 0;
    // The two windows act as one column of 200 + 224 = 424 rows, so the lower window's top row
    // moves to row 199 of the upper one. Upper rows 192 to 199 are off screen and give a short gap
    // between the screens. A missing window counts as 0 rows.
    const u32 rows = upperRows + lowerRows;
    // Pixel row r of a tile column: the upper window's rows, then the lower's.
    auto at = [&](u32 column, u32 r) -> u8 * {
      u8 *base = r < upperRows ? up : low;
      if (r >= upperRows) r -= upperRows;
      // Tiles are stored row by row, 32 to a row. Column 3 at r = 205 is row 5 of the lower
      // window: 3 * 32 + 5 * 4 = byte 116.
      return base + ((r / 8) * TILES_A_ROW + column) * TILE_BYTES + (r % 8) * ROW_BYTES;
    };
    // Rows are copied from the top down, so each is read before it is overwritten. The bottom row
    // has nothing below it and keeps its pixels.
    for (u32 column = 0; column < TILES_A_ROW; column++)
      for (u32 r = 0; r + 1 < rows; r++) std::memcpy(at(column, r), at(column, r + 1), ROW_BYTES);
    w->flush |= UPPER | LOWER;
  }
}

BOOL StaffRoll_Update(StaffRollWork *w) {
  // A state outside the table goes to the exit, so the resources are still freed.
  w->state = sStaffRollSeqFuncs[w->state < SRSEQ_END ? w->state : (u8)SRSEQ_EXIT](w);
  // Returns before the drawing because the exit has just freed the bitmaps, fonts and message data
  // it needs.
  if (w->state == SRSEQ_END) return TRUE;
  StaffRoll_DrawNextLineBitmap(w);
  return FALSE;
}

int StaffRoll_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(PARENT_HEAP, STAFF_ROLL_HEAP, STAFF_ROLL_HEAP_SIZE);
  StaffRollWork *w = (StaffRollWork *)QJL_ProcInitSubsystem(proc, sizeof(StaffRollWork), STAFF_ROLL_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (StaffRollParam *)param;
  // The cleared work would leave these at 0, which StaffRollSeq_Exit takes for a loaded resource.
  w->logoPltt = w->logoChars = w->logoCells = -1;
  return 1;
}

int StaffRoll_Main(QJL_Proc *, int *, void *, void *work) { return StaffRoll_Update((StaffRollWork *)work) ? 1 : 0; }

int StaffRoll_Exit(QJL_Proc *proc, int *, void *, void *) {
  // The work lies on the staff roll's heap, so it is released before the heap is deleted.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(STAFF_ROLL_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS STAFF_ROLL_PROC_FUNCTIONS = {StaffRoll_Init, StaffRoll_Main, StaffRoll_Exit};

} // namespace QZ_NS
