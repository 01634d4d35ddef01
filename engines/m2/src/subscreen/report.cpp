// The save report on the field's lower screen: the game's summary in eight
// windows, the party's icons, and a ten-segment bar that a V-blank task
// fills by the bytes the save has written, at most one segment every 8
// V-blanks, and fills at once when the save stalls.
#include "m2/report.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_work.h"
#include "m2/field_helpers.h"
#include "m2/field_subscreen.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/trainer_card.h"
#include "m2/voskgra.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Shows the save report and drives its progress bar. Report_Create loads layers and sprites,
// queues the texts and adds the V-blank task; Report_Update and Report_UpdateAltFrame then print
// the texts and reveal the icons and layers, each setting its own ready bit. For the save itself
// Report_InitSave must come before Report_StartBar, as it supplies the save control and thresholds
// BarTask reads. BarTask then advances the bar until Report_IsBarFull or Report_StopBar clears
// barRunning. The other public calls accept a null panel.
QZ_MACHDATA static ReportWindowSetup sWindowSetups[REPORT_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "report_sWindowSetups", sWindowSetups, "u8*6")
QZ_MACHDATA static ClActorSetup sReportActorSetups[2];
QZ_ASSET(QZ_GAME_CODE, "report_sReportActorSetups", sReportActorSetups, "s16*2,u16,u8*2")
QZ_MACHDATA static QJL_BGSysHeader sLayerSetups[3];
QZ_ASSET(QZ_GAME_CODE, "report_sLayerSetups", sLayerSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  FIRST_LAYER = 4,
  LAST_LAYER = 7,
  LAYER_BACK = 4,
  LAYER_SCREEN = 5,
  GRAPHICS_ARCHIVE = 193,
  GRAPHICS_SCREEN = 0,
  GRAPHICS_CHARS = 1,
  COLOURS_LUNVANE = 2,
  COLOURS_MORVANE = 3,
  BAR_CHARS = 4,
  BAR_PALETTE = 5,
  BAR_CELLS = 6,
  BAR_ANIMS = 7,
  // 48 colours of two bytes each, 96 bytes in all, which is three palettes of 16.
  COLOUR_BYTES = 48 * 2,
  ICON_PALETTES = 3,
  // Three icon palettes of 32 bytes put the bar's palette at byte 96, right behind them, so
  // neither load overwrites the other.
  BAR_PALETTE_OFFSET = ICON_PALETTES * 32,
  ICON_SPACING = 32,
  SEGMENT_SPACING = 12,
  SETUP_ICON = 0,
  SETUP_SEGMENT = 1,
  SURFACE_SUB = 1,
  FONT_DEFAULT = 23,
  MSG_ARCHIVE = 2,
  MSG_FILE = 359,
  WIN_NAME = 0,
  WIN_DATE = 1,
  WIN_TIME = 2,
  WIN_PLACE = 3,
  WIN_BADGES = 4,
  WIN_SEEN = 5,
  WIN_PLAY_TIME = 6,
  WIN_LAST_SAVE = 7,
  FLAG_INDEX = 2402,
  AVENUE_NAME = 0,
  TEXT_CHARS = 64,
};

HeapID Heap(const ReportWork *w) { return w->heapId; }
GameData *Data(const ReportWork *w) { return GSYS_GetGameData(w->system); }

// ---------------------------------------------------------------- texts

struct Texts {
  // PrintTexts makes these three, reuses them for every window and frees them at its end.
  QJL_MsgData *msg;
  QJL_WordSet *words;
  QJL_StrBuf *out;
};

void Print(ReportWork *w, Texts &t, u32 window, s32 y, u16 colour) {
  ReportWindow &pw = w->windows[window];
  if (!pw.window || !t.msg) return;
  // The window number is also the message number, so the WIN_ values have to match the order of
  // the message file.
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(t.msg, window);
  if (!raw) return;
  QJL_WordSetFormatStrbuf(t.words, t.out, raw);
  QJL_StrBufFree(raw);
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(pw.window), 0, y, t.out, w->font, colour);
  // Tells FlushWindows that this window still has pixels to upload once the queue has drawn them.
  pw.printWaiting = TRUE;
}

void Number(Texts &t, u32 slot, u32 value, u32 digits, u32 mode) {
  WordSetNumber(t.words, slot, (s32)value, digits, mode, TRUE);
}

void SetPlace(ReportWork *w, Texts &t) {
  const u32 zone = GSYS_GetPlayerState(w->system)->zoneId;
  // In these zones the place name comes from the player's saved data, not from the zone table.
  if (IsZoneDideDovuvi(zone) || IsZoneDideDovuviSubZone(zone)) {
    DideDovuviSave *avenue = SaveControl_GetDideDovuvi(GameData_GetSaveControl(Data(w)));
    QJL_StrBuf *name = QJL_StrBufCreate(DIDE_INFO_NAME_CHARS + 1, Heap(w));
    if (avenue && name) {
      DideDovuvi_GetParam(DideDovuvi_GetInfo(avenue), AVENUE_NAME, name);
      QJL_WordSetSetStrbuf(t.words, 0, name, 2, TRUE);
    }
    if (name) QJL_StrBufFree(name);
    return;
  }
  loadLocationNameToStrbuf(t.words, 0, ZoneData_GetPlaceNameID(zone));
}

void PrintTexts(ReportWork *w) {
  GameData *gd = Data(w);
  SaveControl *save = GameData_GetSaveControl(gd);
  // The words are slots that the messages refer to by number. They are overwritten from one window
  // to the next, so each group of values below is set right before its own Print.
  Texts t{QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_FILE, Heap(w)),
          QJL_WordSetSystemCreateDefault(Heap(w)), QJL_StrBufCreate(TEXT_CHARS * 2, Heap(w))};
  const u16 heading = QJL_TextRndPackColour(13, 12, 0), plain = QJL_TextRndPackColour(15, 14, 0);
  for (ReportWindow &pw : w->windows)
    if (pw.window) QJL_BitmapFill(BmpWin_GetBitmap(pw.window), 0);

  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  if (QJL_StrBuf *name = copyTrainerNameToNewStrbuf(player, Heap(w))) {
    QJL_WordSetSetStrbuf(t.words, 0, name, 0, TRUE);
    QJL_StrBufFree(name);
  }
  Print(w, t, WIN_NAME, 4, heading);

  RTC_Date date{};
  RTC_Time time{};
  RTC_GetDate(&date);
  RTC_GetTime(&time);
  // NUMBER_ZEROS pads to the given width, so a year of 7 reads 07, and so does minute 7 further
  // down.
  Number(t, 0, date.year, 2, NUMBER_ZEROS);
  Number(t, 1, date.month, 2, NUMBER_LEFT);
  Number(t, 2, date.day, 2, NUMBER_LEFT);
  Print(w, t, WIN_DATE, 0, plain);
  Number(t, 0, time.hour, 2, NUMBER_LEFT);
  Number(t, 1, time.minute, 2, NUMBER_ZEROS);
  Print(w, t, WIN_TIME, 0, plain);

  SetPlace(w, t);
  Print(w, t, WIN_PLACE, 0, plain);

  Number(t, 0, getBadgeCount(getTrainerGameInfoAddress(save)), 2, NUMBER_LEFT);
  Print(w, t, WIN_BADGES, 0, plain);

  // If the flag is not set the window keeps the blank fill from above.
  if (EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_INDEX)) {
    Number(t, 0, countSeenZuvVosks(getVoskzuvSaveAddress(save), Heap(w)), 3, NUMBER_LEFT);
    Print(w, t, WIN_SEEN, 0, plain);
  }

  void *played = GameData_GetPlayTime(gd);
  Number(t, 0, PlayTime_GetHours(played), 3, NUMBER_LEFT);
  Number(t, 1, PlayTime_GetMinutes(played), 2, NUMBER_ZEROS);
  Print(w, t, WIN_PLAY_TIME, 0, plain);

  // Shown only if there is saved data and it belongs to the game being played; data that a new
  // game would replace is not given as the last save.
  if (SaveControl_IsDataAlreadyPresent(save) && !SaveControl_IsNewGameOverSave(save)) {
    Number(t, 0, PlayTime_GetLastSavedYear(played), 2, NUMBER_ZEROS);
    Number(t, 1, PlayTime_GetLastSavedMonth(played), 2, NUMBER_LEFT);
    Number(t, 2, PlayTime_GetLastSavedDay(played), 2, NUMBER_LEFT);
    Number(t, 3, PlayTime_GetLastSavedHour(played), 2, NUMBER_LEFT);
    Number(t, 4, PlayTime_GetLastSavedMinute(played), 2, NUMBER_ZEROS);
    Print(w, t, WIN_LAST_SAVE, 4, heading);
  }

  if (t.out) QJL_StrBufFree(t.out);
  if (t.words) QJL_WordSetSystemFree(t.words);
  if (t.msg) QJL_MsgDataFree(t.msg);
}

void FlushWindows(ReportWork *w) {
  for (ReportWindow &pw : w->windows) {
    // A bitmap is uploaded once, after the queue has finished with it. Windows without a waiting
    // print are passed over, so calling this each time costs little.
    if (!pw.window || !pw.printWaiting || PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(pw.window))) continue;
    BmpWin_FlushChar(pw.window);
    pw.printWaiting = FALSE;
  }
}

// ---------------------------------------------------------------- layers and sprites

void CreateLayers(ReportWork *w) {
  // Layers 4 to 7 go dark here. Report_UpdateAltFrame turns 4 to 6 back on when the texts are
  // ready, so a half-drawn report is not seen.
  for (u32 layer = FIRST_LAYER; layer <= LAST_LAYER; layer++) QJL_BGSysSetBGEnabled(layer, FALSE);
  for (u32 i = 0; i < 3; i++) {
    // The three set-ups belong to layers 4, 5 and 6; layer 7 is not made.
    const u32 layer = FIRST_LAYER + i;
    QJL_BGSysCreateBG(layer, &sLayerSetups[i], BG_MODE_TEXT);
    QJL_BGSysClearScr(layer);
    QJL_BGSysFillChar(layer, 0, 1, 0);
    QJL_BGSysLoadScr(layer);
  }
  const u32 colours = getGameVersion() == GAME_VERSION_LUNVANE2 ? COLOURS_LUNVANE : COLOURS_MORVANE;
  QJL_BGSysLoadVCLRDefault(GRAPHICS_ARCHIVE, colours, G2DIO_PLTT_SUB_BG, 0, COLOUR_BYTES, Heap(w));
  QJL_BGSysResetStdPalette(LAYER_BACK, 0);
  QJL_BGSysLoadVCGRStatic(GRAPHICS_ARCHIVE, GRAPHICS_CHARS, LAYER_BACK, 0, 0, FALSE, Heap(w));
  loadBGScrToVramByVarcNoReserve(GRAPHICS_ARCHIVE, GRAPHICS_SCREEN, LAYER_BACK, 0, 0, 0, FALSE, Heap(w));
}

ClActor *Sprite(ReportWork *w, s32 chars, s32 palette, s32 cells, u32 setup, s16 dx) {
  // A negative number marks a resource that did not load. The sprite is then left out, and the
  // callers cope with the null.
  if (!w->unit || chars < 0 || palette < 0 || cells < 0) return nullptr;
  // Works on a copy, so moving one sprite does not shift the table entry that the next one starts
  // from.
  ClActorSetup s = sReportActorSetups[setup];
  s.x = (s16)(s.x + dx);
  ClActor *actor = ClActor_Create(w->unit, (u16)chars, (u16)palette, (u16)cells, &s, SURFACE_SUB, Heap(w));
  // Created hidden: Report_Update shows the icons and Report_StartBar the segments.
  if (actor) ClActor_SetVisible(actor, FALSE);
  return actor;
}

void CreateSprites(ReportWork *w) {
  // Cleared memory is not enough here, because 0 counts as a loaded resource; -1 tells Report_Free
  // that there is nothing to give back.
  for (s32 &r : w->iconChars) r = -1;
  w->barChars = w->iconPalette = w->barPalette = w->iconCells = w->barCells = -1;
  VoskParty *party = GameData_GetParty(Data(w));
  const u32 members = party ? VoskParty_GetVskCount(party) : 0;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, Heap(w))) {
    for (u32 i = 0; i < members && i < REPORT_ICONS; i++)
      w->iconChars[i] = ClActSys_LoadChars(arc, VoskIcon_GetFileOfVsk(VoskParty_GetBoxVsk(VoskParty_GetVsk(party, i))),
                                           FALSE, CLACT_VRAM_SUB, Heap(w));
    w->iconPalette = ClActSys_LoadPlttRange(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, 0, 0, ICON_PALETTES, Heap(w));
    w->iconCells = ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Sub(), getOBJTileMapping_SubEng(), Heap(w));
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GRAPHICS_ARCHIVE, Heap(w))) {
    w->barChars = ClActSys_LoadChars(arc, BAR_CHARS, FALSE, CLACT_VRAM_SUB, Heap(w));
    w->barPalette = ClActSys_LoadPltt(arc, BAR_PALETTE, CLACT_VRAM_SUB, BAR_PALETTE_OFFSET, Heap(w));
    w->barCells = ClActSys_LoadCellAnims(arc, BAR_CELLS, BAR_ANIMS, Heap(w));
    QJL_ArcToolFree(arc);
  }
  w->unit = ClActUnit_Create(REPORT_SPRITES, 0, Heap(w));
  if (w->unit) ClActUnit_UseSystemRenderer(w->unit);
  for (u32 i = 0; i < members && i < REPORT_ICONS; i++) {
    // Icons stand 32 pixels apart, so the third is moved by 64. Party members beyond REPORT_ICONS
    // get none.
    ClActor *icon = Sprite(w, w->iconChars[i], w->iconPalette, w->iconCells, SETUP_ICON, (s16)(i * ICON_SPACING));
    w->sprites[i] = icon;
    if (icon) ClActor_SetPalette(icon, VoskIcon_GetPaletteOfVsk(VoskParty_GetBoxVsk(VoskParty_GetVsk(party, i))), 0);
  }
  // Segments follow the icons in the same array and stand 12 pixels apart: number 9 sits 108 to
  // the right of number 0.
  for (u32 k = 0; k < REPORT_SEGMENTS; k++)
    w->sprites[REPORT_ICONS + k] =
        Sprite(w, w->barChars, w->barPalette, w->barCells, SETUP_SEGMENT, (s16)(k * SEGMENT_SPACING));
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// ---------------------------------------------------------------- the bar

void ShowSegment(ReportWork *w) {
  if (ClActor *segment = w->sprites[REPORT_ICONS + w->segmentsShown]) {
    ClActor_SetAnimTime(segment, 0);
    ClActor_SetSequence(segment, 1);
    ClActor_SetAutoAnim(segment, TRUE);
  }
  // Counts even if the sprite is missing, so the bar can still become full and the loop that fills
  // it after a stall ends.
  w->segmentsShown++;
}

void BarTask(QJL_TCB *, void *work) {
  ReportWork *w = (ReportWork *)work;
  // Until Report_StartBar sets this flag, the save pointer and thresholds may not have been set.
  if (!w->barRunning) return;
  // Scaled by 256 to match the thresholds from Report_InitSave, which keeps part of the fraction
  // lost in dividing by the number of segments.
  const u32 written = SaveControl_GetBytesWritten(w->save) * 256;
  // Stops counting at the limit, which is why the test below can ask for equality. The count
  // restarts with each segment.
  if (w->framesSinceSegment < REPORT_SEGMENT_FRAMES) w->framesSinceSegment++;
  // At most one segment a call, even if the bytes have passed several thresholds; the others
  // follow one by one after their own waits.
  if (written >= w->nextThreshold && w->framesSinceSegment == REPORT_SEGMENT_FRAMES &&
      w->segmentsShown < REPORT_SEGMENTS) {
    w->nextThreshold += w->thresholdStep;
    w->framesSinceSegment = 0;
    ShowSegment(w);
  }
  // A stall is measured by segments, not bytes: the count rises on each V-blank that adds none and
  // restarts when one appears.
  if (w->segmentsShown == w->lastSegmentCount) {
    w->stallFrames++;
  } else {
    w->lastSegmentCount = w->segmentsShown;
    w->stallFrames = 0;
  }
  if (w->stallFrames >= REPORT_STALL_FRAMES)
    while (w->segmentsShown < REPORT_SEGMENTS) ShowSegment(w);
  // Reached only while the bar runs, so the sprites are drawn from this task during that time.
  ClActSys_Draw();
  ClActSys_VBlank();
}

} // namespace

// ---------------------------------------------------------------- the panel

ReportWork *Report_Create(GameSystem *system, HeapID heap) {
  // Cleared: the stall count must start from nothing.
  ReportWork *w = (ReportWork *)QJL_HeapAlloc(heap, sizeof(ReportWork), TRUE);
  w->system = system;
  w->heapId = heap;
  // Must be clear before the task is added below, as BarTask looks at it on its first run.
  w->barRunning = 0;
  w->ready = 0;
  CreateLayers(w);
  CreateSprites(w);
  // The font and queue are needed by PrintTexts, and so are the windows made in the loop below.
  w->font = QJL_FontCreate(FONT_DEFAULT, 0, FONT_STREAMED, FALSE, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  for (u32 i = 0; i < REPORT_WINDOWS; i++) {
    const ReportWindowSetup &s = sWindowSetups[i];
    w->windows[i].window = BmpWin_CreateDynamic(s.layer, s.x, s.y, s.width, s.height, s.palette, FALSE);
  }
  PrintTexts(w);
  QJL_NetSetIconScreen(0, heap);
  // Added last, when the work area the task is handed has been filled in.
  w->vblankTask = QJL_VBlankTCBAdd(BarTask, w, 0);
  return w;
}

void Report_Update(ReportWork *w) {
  // Runs its work once: the icons wait for an empty print queue, and the ready bit turns later
  // calls into no-ops.
  if (!w || (w->ready & REPORT_READY_ICONS) || !PrintQueue_IsEmpty(w->queue)) return;
  for (u32 i = 0; i < REPORT_ICONS; i++)
    if (w->sprites[i]) ClActor_SetVisible(w->sprites[i], TRUE);
  w->ready |= REPORT_READY_ICONS;
}

void Report_UpdateAltFrame(ReportWork *w) {
  if (!w) return;
  // Tested before the queue runs. The call that draws the last text also uploads it below, and a
  // later call finds the queue empty and turns the layers on.
  if (!(w->ready & REPORT_READY_LAYERS) && PrintQueue_IsEmpty(w->queue)) {
    // The upper bound is left out, so this covers layers 4, 5 and 6, the ones CreateLayers made.
    for (u32 layer = FIRST_LAYER; layer < LAST_LAYER; layer++) QJL_BGSysSetBGEnabled(layer, TRUE);
    for (ReportWindow &pw : w->windows)
      if (pw.window) BmpWin_FlushMap(pw.window);
    QJL_BGSysQueueScrLoad(LAYER_SCREEN);
    w->ready |= REPORT_READY_LAYERS;
  }
  PrintQueue_Main(w->queue);
  FlushWindows(w);
}

void Report_Free(ReportWork *w) {
  if (!w) return;
  // The task goes first, since it would otherwise use sprites and memory that are being freed.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  QJL_FontFree(w->font);
  for (ReportWindow &pw : w->windows)
    if (pw.window) BmpWin_Free(pw.window);
  PrintQueue_Free(w->queue);
  // Sprites are deleted before the characters, palettes and cells they draw with, and before the
  // unit that holds them.
  for (ClActor *&s : w->sprites) {
    if (s) ClActor_Delete(s);
    s = nullptr;
  }
  for (s32 r : w->iconChars)
    if (r >= 0) ClActSys_FreeChars((u32)r);
  if (w->barChars >= 0) ClActSys_FreeChars((u32)w->barChars);
  if (w->iconPalette >= 0) ClActSys_FreePltt((u32)w->iconPalette);
  if (w->barPalette >= 0) ClActSys_FreePltt((u32)w->barPalette);
  if (w->iconCells >= 0) ClActSys_FreeCellAnims((u32)w->iconCells);
  if (w->barCells >= 0) ClActSys_FreeCellAnims((u32)w->barCells);
  if (w->unit) ClActUnit_Delete(w->unit);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, FALSE);
  // Counts down 6, 5, 4 and stops at 3, so the unsigned counter does not wrap below zero.
  for (u32 layer = LAST_LAYER - 1; layer >= FIRST_LAYER; layer--) {
    QJL_BGSysSetBGEnabled(layer, FALSE);
    QJL_BGSysReleaseBG(layer);
  }
  QJL_HeapFree(w);
}

// Without the panel (another mode shows) nothing waits for it: it reads
// ready and its bar full.
BOOL Report_IsReady(ReportWork *w) {
  if (!w) return TRUE;
  // Both bits are required: the icons come from Report_Update and the layers from
  // Report_UpdateAltFrame, in either order.
  return (w->ready & (REPORT_READY_ICONS | REPORT_READY_LAYERS)) == (REPORT_READY_ICONS | REPORT_READY_LAYERS);
}

void Report_InitSave(ReportWork *w) {
  if (!w) return;
  w->save = GameData_GetSaveControl(Data(w));
  SaveControl_GetChangedSize(w->save, &w->changedBytes, &w->totalBytes);
  // 1000 changed bytes give 512000 / 10 = 51200. As BarTask multiplies the bytes written by 256,
  // the first segment is due at 200 bytes and the tenth at 2000. With nothing changed the step is
  // 0, and segments follow by the frame wait alone.
  w->thresholdStep = w->changedBytes * 512 / REPORT_SEGMENTS;
  w->nextThreshold = w->thresholdStep;
  w->segmentsShown = 0;
  w->framesSinceSegment = 0;
  w->lastSegmentCount = 0;
  w->stallFrames = 0;
}

BOOL Report_IsLargeSave(ReportWork *w) {
  if (!w) return FALSE;
  // A third is rounded down: with 1000 bytes in total, a save of 333 already counts as large.
  return w->changedBytes >= w->totalBytes / 3;
}

void Report_StartBar(ReportWork *w) {
  if (!w) return;
  if (BmpWin *last = w->windows[WIN_LAST_SAVE].window) {
    // Takes the last save's text off the screen as the bar comes on; the map change is queued for
    // its layer.
    BmpWin_ClearScreen(last);
    QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(last));
  }
  for (u32 k = 0; k < REPORT_SEGMENTS; k++)
    if (ClActor *segment = w->sprites[REPORT_ICONS + k]) ClActor_SetVisible(segment, TRUE);
  // Set after the segments are visible, because the V-blank task can start filling as soon as it
  // sees the flag.
  w->barRunning = 1;
}

BOOL Report_IsBarFull(ReportWork *w) {
  if (!w) return TRUE;
  if (w->segmentsShown < REPORT_SEGMENTS) return FALSE;
  // Asking has an effect: the first call that finds the bar full also stops the task's work.
  w->barRunning = 0;
  return TRUE;
}

void Report_StopBar(ReportWork *w) {
  // Leaves the segments as they are on screen; only their progress ends.
  if (w) w->barRunning = 0;
}

} // namespace QZ_NS
