// The beacon detail's pages: the profile panel of a logged beacon, the map
// marker with the last activity and record time, the input, and the page
// turn, information strip and map strip animations.
#include "m2/beacon_detail.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_init.h"
#include "gx/gx_load.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/game_beacon.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/qms_data.h"
#include "m2/qms_draw.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/subscreen_events.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/touch_bar.h"
#include "m2/town_map_data.h"
#include "m2/voskgra.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Two looks for the rows. Style() picks one by the low bit of its argument, and each gives the
// fill index and the packed text colour that goes with it.
QZ_MACHDATA BeaconDetailRowStyle sBeaconDetailRowStyles[2];
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sub_sBeaconDetailRowStyles", sBeaconDetailRowStyles, "u16")
QZ_MACHDATA BeaconDetailRecent sBeaconDetailRecents[6];
// Searched by the kind field, not indexed. The first row doubles as the answer for an unlisted
// kind. An icon of 0 means no activity actor; otherwise the actor's sequence is icon - 1.
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sub_sBeaconDetailRecents", sBeaconDetailRecents, "u8")
QZ_MACHDATA u8 sBeaconDetailUnionPalettes[16];
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sub_sBeaconDetailUnionPalettes", sBeaconDetailUnionPalettes, "u8")
QZ_MACHDATA u16 sBeaconDetailOffMapZones[2];
// Parent zones that get no marker when the record's version is 20 or 21.
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sub_sBeaconDetailOffMapZones", sBeaconDetailOffMapZones, "u16")
QZ_MACHDATA u8 sBeaconDetailSlideFrom[2];
// Start place of the arriving panel, indexed by turn direction, in the units of StartPanelSlide: 0
// is one panel height above, 1 at rest, 2 one below.
QZ_ASSET(QZ_GAME_CODE, "beacon_detail_sub_sBeaconDetailSlideFrom", sBeaconDetailSlideFrom, "u8")

namespace {

// Several of these depend on each other. SLIDE_FRAMES * SLIDE_SPEED must equal PANEL_HEIGHT (24 *
// 8 = 192), or an arriving panel would stop short of offset 0 and PanelSlideTask would hide it.
// INFO_FILL and ROW_FILL repeat the background part of the text colours printed over them.
enum : u32 {
  MSG_LABELS = 0,
  MSG_HOBBY = 4,
  MSG_JOB = 5,
  MSG_PLAY_TIME = 6,
  MSG_LABEL_4 = 7,
  MSG_PLACE = 8,
  MSG_LABEL_6 = 9,
  MSG_COUNTS = 10,
  MSG_MORNING = 13,
  NONE_255 = 255,
  JOBS = 9,    // rows of the job answers
  HOBBIES = 9,  // and of the hobbies
  EDITION_A = 20,
  EDITION_B = 21,
  LAST_MAP_ZONE = 614,
  LAST_ZONE = 615,
  FALLBACK_ZONE = 317,
  PLACE_X = 2,
  PLACE_Y = 3,
  PLACE_OFF_MAP = 16,
  PALETTE_MAIN_BG = 0,
  PALETTE_SUB_BG = 1,
  PALETTE_MAIN_OBJ = 2,
  PALETTE_SUB_OBJ = 3,
  MARKER_PALETTE_AT = 160,
  SE_MARKER = 1356,
  SE_STRIP = 1357,
  PANEL_HEIGHT = 192,
  SLIDE_FRAMES = 24,
  SLIDE_SPEED = 8,
  STRIP_LAYER = 1,
  STRIP_FRAMES = 8,
  STRIP_SPEED = 8,
  STRIP_HOLD = 150,
  BG_SET_Y = 3,
  TRAINER_X = 220,
  TRAINER_Y = 44,
  BADGE_X = 200,
  BADGE_Y = 80,
  INFO_FILL = 15,
  ROW_FILL = 3,
  MARKER_REACH_X = 12,
  MARKER_REACH_Y = 16,
  ICON_SIDE = 24,
};

const BeaconDetailRowStyle &Style(u32 style) { return sBeaconDetailRowStyles[style & 1]; }

// Packs three 5-bit palette indices into one number, so Colour(15, 14, 3) is 15360 + 448 + 3 =
// 15811. PackColour takes the same fields apart again, which is why no part may exceed 31.
u32 Colour(u32 letter, u32 shadow, u32 background) { return letter * 1024 + shadow * 32 + background; }

u16 PackColour(u32 packed) { return QJL_TextRndPackColour(packed >> 10 & 31, packed >> 5 & 31, packed & 31); }

const BeaconDetailRecent &RecentRow(u32 kind) {
  for (const BeaconDetailRecent &r : sBeaconDetailRecents)
    if (r.kind == kind) return r;
  return sBeaconDetailRecents[0];
}

// Gives null for a slot or row outside the tables as well as for a window that was not made, so
// callers need just one test.
BmpWin *Row(BeaconDetailWork *w, u32 slot, u32 row) {
  return slot < BEACON_DETAIL_SLOTS && row < BEACON_DETAIL_ROWS ? w->panels[slot].rows[row] : nullptr;
}

// ---------------------------------------------------------------- printing

struct FlushWork {
  BeaconDetailWork *work;
  BmpWin *window;
};

// Runs until the queue has nothing pending for this window's bitmap, then sends the finished
// characters out and ends. Print adds one such task per text, so a window printed twice is flushed
// twice.
void FlushTask(QJL_TCBEx *task, void *data) {
  FlushWork *f = (FlushWork *)data;
  if (PrintQueue_IsBitmapPending(f->work->queue, BmpWin_GetBitmap(f->window))) return;
  BmpWin_FlushChar(f->window);
  QJL_TCBExRequestEnd(task);
}

// ---------------------------------------------------------------- slides

struct PanelSlide {
  BeaconDetailWork *work;
  u32 slot;
  // Vertical distance from the resting place in pixels; 0 is at rest and positive is lower.
  s32 offset;
  s32 speed;
  u32 frame;
};

// Moves one panel by speed per frame. From 0 at speed 8 it reaches 192 after 24 frames and is
// hidden, since it has left; from -192 it reaches 0 and stays visible. The drop of slides pairs
// with the increment in StartPanelSlide and is what PageTask waits for.
void PanelSlideTask(QJL_TCBEx *task, void *data) {
  PanelSlide *p = (PanelSlide *)data;
  BeaconDetailWork *w = p->work;
  p->offset += p->speed;
  p->frame++;
  BeaconDetailSub_ScrollPanel(w, p->slot, p->offset);
  if (p->frame < SLIDE_FRAMES) return;
  if (p->offset != 0) BeaconDetailSub_SetPanelVisible(w, p->slot, FALSE);
  w->slides--;
  QJL_TCBExRequestEnd(task);
}

// State of the strip's movement on STRIP_LAYER; the offset is the layer's scroll value, 0 when the
// strip is down and 64 when it is up.
struct MapSlide {
  BeaconDetailWork *work;
  s32 offset;
  s32 speed;
  u32 frame;
};

// ---------------------------------------------------------------- page turn

struct PageTurn {
  BeaconDetailWork *work;
  // 0 goes to the next page and 1 to the previous one.
  u32 direction;
  u32 newPage;
  u32 newSlot;
  u32 step;
  // Set once the touch bar reports a decision, and kept, because the print queue may still be busy
  // in that frame.
  BOOL decided;
};

// Carries a page turn in steps: wait for the touch bar's decision, start both slides, wait for
// them to end, make the new page current, then release busy. TurnPage has already drawn the new
// page on the hidden panel.
void PageTask(QJL_TCBEx *task, void *data) {
  PageTurn *p = (PageTurn *)data;
  BeaconDetailWork *w = p->work;
  if (w->touchBar && TouchBar_GetDecided(w->touchBar) != TOUCHBAR_NONE) p->decided = TRUE;
  // Holds every step while text is being printed, so a panel does not start to slide with its rows
  // half written.
  if (!PrintQueue_IsEmpty(w->queue)) return;
  switch (p->step) {
  case 0:
    if (p->decided && w->touchBar) TouchBar_SetActive(w->touchBar, FALSE);
    if (!p->decided) break;
    p->step = 1;
    [[fallthrough]];
  case 1: {
    // Turning back moves both panels down, turning forward moves them up.
    const s32 speed = p->direction == 1 ? (s32)SLIDE_SPEED : -(s32)SLIDE_SPEED;
    BeaconDetailSub_StartPanelSlide(w, w->currentPanel, 1, speed);
    // To come to rest at 0 after 192 pixels, the new panel has to start at place 0 (-192) when the
    // speed is positive and at place 2 (+192) when it is negative.
    BeaconDetailSub_StartPanelSlide(w, p->newSlot, sBeaconDetailSlideFrom[p->direction & 1], speed);
    // The marker and activity icon still belong to the old page. DrawMap places them again when
    // the slides are over.
    if (w->marker) ClActor_SetVisible(w->marker, FALSE);
    if (w->activity) ClActor_SetVisible(w->activity, FALSE);
    p->step = 2;
    break;
  }
  case 2:
    if (w->slides > 0) break;
    // The page must change before DrawMap, which copies the record of w->currentPage.
    w->currentPanel = p->newSlot;
    w->currentPage = p->newPage;
    BeaconDetailSub_DrawMap(w);
    p->step = 3;
    break;
  default:
    // Reached a frame or more after DrawMap, and past the queue test above, so the strip's text is
    // printed before busy drops.
    w->busy--;
    QJL_TCBExRequestEnd(task);
    break;
  }
}

// ---------------------------------------------------------------- information strip

struct Popup {
  BeaconDetailWork *work;
  u32 step;
  u32 frames;
};

// Raises the strip, holds it and lowers it again. Both slide waits watch w->slides; if
// StartMapSlide found no free task the counter stays 0 and the wait ends at its first look.
void PopupTask(QJL_TCBEx *task, void *data) {
  Popup *p = (Popup *)data;
  BeaconDetailWork *w = p->work;
  switch (p->step) {
  case 0:
    BeaconDetailSub_StartMapSlide(w, TRUE);
    p->step = 1;
    break;
  case 1:
    if (w->slides == 0) p->step = 2, p->frames = 0;
    break;
  case 2:
    // The hold ends on its 150th frame, or earlier on a touch or the A button.
    if (++p->frames >= STRIP_HOLD || QJL_HIDIsTouchPressed() || (GCTX_HIDGetPressedKeys() & KEY_A)) {
      BeaconDetailSub_StartMapSlide(w, FALSE);
      p->step = 3;
    }
    break;
  case 3:
    if (w->slides != 0) break;
    // Pairs with the increment in StartPopup, and comes after the strip is fully down.
    w->busy--;
    QJL_TCBExRequestEnd(task);
    break;
  }
}

void SlideEnded(BeaconDetailWork *w) { w->slides--; }

// Takes 8 frames of 8 pixels, so the scroll goes from 0 to 64 or back. The request passes the
// total offset, not the step.
void CountedMapSlideTask(QJL_TCBEx *task, void *data) {
  MapSlide *m = (MapSlide *)data;
  m->offset += m->speed;
  m->frame++;
  QJL_BGSysMoveBGReq(STRIP_LAYER, BG_SET_Y, m->offset);
  if (m->frame < STRIP_FRAMES) return;
  SlideEnded(m->work);
  QJL_TCBExRequestEnd(task);
}

// Null means no task could be had, also when there is no task manager. Each caller has its own way
// to go on, so that busy and slides are never raised without a task to lower them.
QJL_TCBEx *AddTask(BeaconDetailWork *w, QJL_TCBExFunc func, u32 size) {
  return w->tasks ? QJL_TCBExMgrAddTask(w->tasks, func, size, 0) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- printing

void BeaconDetailSub_Print(BeaconDetailWork *w, BmpWin *window, s32 x, s32 y, const QJL_StrBuf *text, u32 colour) {
  if (!window || !text || !w->queue) return;
  PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(window), x, y, text, w->font, PackColour(colour));
  // The text is only queued at this point, so sending the characters out is left to a task that
  // waits for the queue.
  QJL_TCBEx *t = AddTask(w, FlushTask, sizeof(FlushWork));
  if (!t) {
    BmpWin_FlushChar(window);
    return;
  }
  *(FlushWork *)QJL_TCBExGetData(t) = {w, window};
}

// The fill area is in 8-pixel tiles but printX is in pixels: fillX 6 with printX 48 clears from
// pixel 48 and prints there. Clearing from fillX on keeps the label that DrawLabels put at the
// left of the row.
void BeaconDetailSub_DrawRow(BeaconDetailWork *w, BmpWin *window, const QJL_StrBuf *text, u32 fillX, s32 printX,
                             u32 fillWidth, u32 fillHeight, u32 style) {
  if (!window) return;
  const BeaconDetailRowStyle &s = Style(style);
  QJL_BitmapFillArea(BmpWin_GetBitmap(window), (s16)(fillX * 8), 0, (u16)(fillWidth * 8), (u16)(fillHeight * 8),
                     (u8)s.fill);
  BeaconDetailSub_Print(w, window, printX, 0, text, s.text);
  // Shows the cleared area at once; the queued text follows through FlushTask.
  BmpWin_FlushChar(window);
}

// Expands a message with the current word set. str[0] holds the raw template and str[1] the
// result, so callers fill the words first and then read str[1]. Without message data str[1] keeps
// what it had.
void BeaconDetailSub_FormatMessage(BeaconDetailWork *w, u32 message) {
  if (!w->msg) return;
  QJL_MsgDataLoadStrbuf(w->msg, message, w->str[0]);
  QJL_WordSetFormatStrbuf(w->words, w->str[1], w->str[0]);
}

void BeaconDetailSub_LoadPalette(const u16 *colours, u32 target, u32 first, u32 count) {
  // first and count are in colours of two bytes each: first 17 with count 2 becomes offset 34 and
  // 4 bytes.
  const u32 offset = first * 2, bytes = count * 2;
  // Writes the colours from the data cache to main memory, where a DMA transfer would read them.
  DC_FlushRange(colours, bytes);
  switch (target) {
  case PALETTE_MAIN_BG: GX_LoadBGPltt(colours, offset, bytes); break;
  case PALETTE_SUB_BG: GXS_LoadBGPltt(colours, offset, bytes); break;
  case PALETTE_MAIN_OBJ: GX_LoadOBJPltt(colours, offset, bytes); break;
  case PALETTE_SUB_OBJ: GXS_LoadOBJPltt(colours, offset, bytes); break;
  default: break;
  }
}

// ---------------------------------------------------------------- drawing

void BeaconDetailSub_DrawLabels(BeaconDetailWork *w) {
  if (!w->msg) return;
  // Labels are the same for all records, so both panels get them once and DrawPanel later repaints
  // just the value areas.
  for (u32 slot = 0; slot < BEACON_DETAIL_SLOTS; slot++) {
    for (u32 row = 0; row < 4; row++) {
      BmpWin *win = Row(w, slot, row);
      if (!win) continue;
      QJL_MsgDataLoadStrbuf(w->msg, MSG_LABELS + row, w->str[1]);
      QJL_BitmapFill(BmpWin_GetBitmap(win), (u8)Style(row).fill);
      BeaconDetailSub_Print(w, win, 0, 0, w->str[1], Style(row).text);
    }
    // Rows 4 and 6 take messages 7 and 9, which do not follow from the row number, and a colour of
    // their own.
    const u32 others[2][2] = {{4, MSG_LABEL_4}, {6, MSG_LABEL_6}};
    for (const auto &o : others) {
      BmpWin *win = Row(w, slot, o[0]);
      if (!win) continue;
      QJL_MsgDataLoadStrbuf(w->msg, o[1], w->str[1]);
      QJL_BitmapFill(BmpWin_GetBitmap(win), ROW_FILL);
      BeaconDetailSub_Print(w, win, 0, 0, w->str[1], Colour(15, 14, 3));
    }
  }
}

// Fills the shared w->record that the drawing methods read. w->pages turns a page into an index in
// the log, and a page past the end uses index 0. If there is no log or the lookup fails, the
// record is zeroed rather than left with the previous sender's data.
void BeaconDetailSub_CopyRecord(BeaconDetailWork *w, u32 page) {
  const u32 index = page < w->pageCount ? w->pages[page] : 0;
  u16 time = 0;
  if (!w->log || !GameBeaconInfoTable_RingGet(w->log, w->record, &time, index)) std::memset(w->record, 0, GAME_BEACON_SIZE);
  w->recordTime = time;
}

// Draws all of one sender's values on the given panel, whether it is visible or not. The text
// steps share w->words and w->str[1], so each must finish its row before the next one loads its
// words.
void BeaconDetailSub_DrawPanel(BeaconDetailWork *w, const GameBeacon *record, u16, u32 slot) {
  if (slot >= BEACON_DETAIL_SLOTS) return;
  BeaconDetailPanel &p = w->panels[slot];
  // 1, 2: the favourite colour with its shade, and the edition colours.
  u16 colours[2];
  GameBeacon_GetFavoriteColorRGB(&colours[0], record);
  BlendColors(&colours[0], &colours[1], 1, 3, 0);
  // Each panel has its own row of 16 colours, so slot 1 gets entries 17 and 18 and the panel still
  // on screen keeps its colours.
  BeaconDetailSub_LoadPalette(colours, PALETTE_SUB_BG, slot * 16 + 1, 2);
  const u32 version = GameBeacon_GetVersion(record);
  // Version 21 takes row 0, version 20 row 1 and all others row 2. The size test below needs the
  // whole row: row 2 requires 48 loaded colours.
  const u32 editionRow = version == EDITION_A ? 1 : version == EDITION_B ? 0 : 2;
  if (w->editionPalettes && w->editionPaletteColours >= (editionRow + 1) * 16)
    BeaconDetailSub_LoadPalette(w->editionPalettes + editionRow * 16, PALETTE_SUB_BG, slot * 16 + 10, 2);

  // 3-8: the rows. A job or hobby past its table leaves the row empty.
  GameBeacon_GetName(record, w->str[1]);
  BeaconDetailSub_DrawRow(w, p.rows[0], w->str[1], 6, 48, 13, 2, 0);
  const u32 job = GameBeacon_GetJob(record), hobby = GameBeacon_GetHobby(record);
  QJL_WordSetClearAll(w->words);
  // str[1] still holds the name here. Without this, a job outside the table would print the name
  // again in the job row.
  QJL_StrBufClear(w->str[1]);
  if (job != NONE_255 && job < JOBS) {
    loadJobAnswerToStrbuf(w->words, 0, job);
    BeaconDetailSub_FormatMessage(w, MSG_JOB);
  }
  BeaconDetailSub_DrawRow(w, p.rows[1], w->str[1], 6, 48, 13, 2, 1);
  QJL_WordSetClearAll(w->words);
  // Same reason as above: the job text must not show up as the hobby.
  QJL_StrBufClear(w->str[1]);
  if (hobby != NONE_255 && hobby < HOBBIES) {
    loadHobbyNameToStrbuf(w->words, 0, hobby);
    BeaconDetailSub_FormatMessage(w, MSG_HOBBY);
  }
  BeaconDetailSub_DrawRow(w, p.rows[2], w->str[1], 6, 48, 13, 2, 0);
  u32 hours = 0, minutes = 0;
  GameBeacon_GetPlayTime(record, &hours, &minutes);
  WordSetNumber(w->words, 2, (s32)hours, 3, 0, TRUE);
  WordSetNumber(w->words, 3, (s32)minutes, 2, 2, TRUE);
  BeaconDetailSub_FormatMessage(w, MSG_PLAY_TIME);
  BeaconDetailSub_DrawRow(w, p.rows[3], w->str[1], 6, 0, 5, 2, 1);
  const u32 country = GameBeacon_GetCountry(record);
  loadCountryToStrbuf(w->words, 0, country);
  loadCountryAreaToStrbuf(w->words, 1, country, GameBeacon_GetRegion(record));
  BeaconDetailSub_FormatMessage(w, MSG_PLACE);
  BeaconDetailSub_DrawRow(w, p.rows[5], w->str[1], 0, 0, 28, 4, 0);
  // Overwrites words 0 and 1, which held the country and region, so the place message has to be
  // formatted before this.
  WordSetNumber(w->words, 0, (s32)GameBeacon_GetThankedCount(record), 5, 1, TRUE);
  WordSetNumber(w->words, 1, (s32)GameBeacon_GetPasserbyCount(record), 5, 1, TRUE);
  BeaconDetailSub_FormatMessage(w, MSG_COUNTS);
  BeaconDetailSub_DrawRow(w, p.rows[6], w->str[1], 21, 0, 6, 4, 0);

  // 9: the greeting, shown only when it passes the sentence checks.
  if (w->sentences && p.sentence) {
    // The old greeting goes first even if the new one then fails its check; otherwise the previous
    // sender's words would stay on the panel.
    if (QMSDraw_IsDrawn(w->sentences, slot)) QMSDraw_Clear(w->sentences, slot, TRUE);
    GameBeaconHaloxRecord halox;
    GameBeacon_GetHaloxRecord(record, &halox);
    QMSData sentence;
    static_assert(sizeof sentence == sizeof halox, "the greeting record");
    std::memcpy(&sentence, &halox, sizeof sentence);
    if (QMSData_IsValid(&sentence, w->heapId)) QMSDraw_Print(w->sentences, p.sentence, &sentence, slot);
  }

  // 10: the trainer picture of the sender's appearance.
  w->appearance = GameBeacon_GetTrainerViewWithGender(record) % BEACON_DETAIL_MAP_PICTURES;
  // A negative value marks a resource that is not loaded, and would turn into a huge index in the
  // casts below. The picture is replaced in place, so the trainer actor itself stays as it is.
  if (w->trArc && w->trainerChars[slot] >= 0 && w->trainerPltt[slot] >= 0)
    TrGra_ReplaceClActCharsAndPalette(w->trArc, UnionView_GetTrainerClass(w->appearance), (u32)w->trainerChars[slot],
                                      (u32)w->trainerPltt[slot], w->tmpHeapId);

  // 11: the survey rank badge.
  if (p.badge) {
    const u32 rank = GameBeacon_GetSurveyRank(record);
    // Rank 0 has no badge and hides the actor. Other ranks use sequence rank + 1, so rank 1 plays
    // sequence 2.
    if (rank != 0) {
      ClActor_SetSequence(p.badge, (u16)(rank + 1));
      ClActor_RestartAnim(p.badge);
    }
    ClActor_SetVisible(p.badge, rank != 0);
  }
}

// Switches the trainer, the greeting and the background layer together. The badge is left out, as
// its visibility follows from the rank in DrawPanel.
void BeaconDetailSub_SetPanelVisible(BeaconDetailWork *w, u32 slot, BOOL on) {
  if (slot >= BEACON_DETAIL_SLOTS) return;
  BeaconDetailPanel &p = w->panels[slot];
  if (p.trainer) ClActor_SetVisible(p.trainer, on);
  if (w->sentences && QMSDraw_IsDrawn(w->sentences, slot)) QMSDraw_SetVisible(w->sentences, slot, on);
  QJL_BGSysSetBGEnabled(p.layer, on);
}

// Loads the words that the message of this kind needs; DrawMap clears the set before and formats
// after. Kinds 3 and 4 need none, and any kind not listed is treated as a place.
void BeaconDetailSub_SetRecentWords(BeaconDetailWork *w, u32 kind) {
  const GameBeacon *b = w->record;
  switch (kind) {
  case 0:
  case 1: WordSet_LoadSpeciesName(w->words, 0, GameBeacon_GetRecentSpecies(b)); break;
  case 2:
    loadTrainerTypeToStrbuf(w->words, 0, GameBeacon_GetRecentTrainer(b));
    loadTrainerNamesToStrbuf(w->words, 1, GameBeacon_GetRecentTrainer(b));
    break;
  case 3:
  case 4: break;
  default: {
    u32 zone = GameBeacon_GetZone(b);
    // A zone number of 615 or more has no usable name entry here, so zone 317 stands in for it.
    if (zone >= LAST_ZONE) zone = FALLBACK_ZONE;
    loadLocationNameToStrbuf(w->words, 0, GetZoneLocationNameIdx(zone, GameBeacon_GetVersion(b)));
    break;
  }
  }
}

void BeaconDetailSub_DrawMap(BeaconDetailWork *w) {
  // Copies the record anew, so the map matches w->currentPage whatever page was copied last.
  BeaconDetailSub_CopyRecord(w, w->currentPage);
  const GameBeacon *b = w->record;
  const u32 kind = GameBeacon_GetRecentKind(b);
  const BeaconDetailRecent &recent = RecentRow(kind);
  const u32 look = GameBeacon_GetTrainerViewWithGender(b) % BEACON_DETAIL_MAP_PICTURES;
  if (w->mapChars >= 0 && w->mapPictures[look])
    ClActSys_ReplaceCharData((u32)w->mapChars, (const G2dCharacterData *)w->mapPictures[look]);
  // The low four bits choose one of 16 palette rows, which is loaded to entries 160-175 of the
  // main screen's object palette, that is palette 10.
  const u32 paletteRow = sBeaconDetailUnionPalettes[look] & 15;
  if (w->mapPalettes && w->mapPaletteColours >= (paletteRow + 1) * 16)
    BeaconDetailSub_LoadPalette(w->mapPalettes + paletteRow * 16, PALETTE_MAIN_OBJ, MARKER_PALETTE_AT, 16);

  // A zone past the map's zones, or a place the map does not have, shows no marker.
  const u32 zone = GameBeacon_GetZone(b), parent = GameBeacon_GetParentZone(b);
  const u32 version = GameBeacon_GetVersion(b);
  const s32 place = w->townMap ? TownMapData_GetPlaceByZone(w->townMap, (u16)parent) : -1;
  // The place is looked up by the parent zone, while the limit of 614 is tested on the zone
  // itself. A missing town map gives -1 and so no marker.
  bool onMap = place >= 0 && zone <= LAST_MAP_ZONE;
  if (onMap && (version == EDITION_A || version == EDITION_B) &&
      (parent == sBeaconDetailOffMapZones[0] || parent == sBeaconDetailOffMapZones[1]))
    onMap = false;
  if (onMap && TownMapData_GetParam(w->townMap, (u16)place, PLACE_OFF_MAP) != 0xFFFF) onMap = false;
  if (!onMap) {
    if (w->marker) ClActor_SetVisible(w->marker, FALSE);
    if (w->activity) ClActor_SetVisible(w->activity, FALSE);
    w->markerShown = FALSE;
  } else {
    // The s16 cast keeps negative coordinates negative until the clamp: 0xFFF0 is -16 and becomes
    // 16.
    s32 x = (s16)TownMapData_GetParam(w->townMap, (u16)place, PLACE_X);
    s32 y = (s16)TownMapData_GetParam(w->townMap, (u16)place, PLACE_Y) - 16;
    // Keeps the marker inside x 16-240 and y 16-152. A stored y of 20 is raised to 4 and then
    // clamped to 16.
    x = x < 16 ? 16 : x > 240 ? 240 : x;
    y = y < 16 ? 16 : y > 152 ? 152 : y;
    w->markerX = (s16)x;
    w->markerY = (s16)y;
    if (w->marker) {
      ClActor_SetPos(w->marker, (s16)x, (s16)y);
      ClActor_SetVisible(w->marker, TRUE);
    }
    // Input tests this before it lets the strip open, and uses markerX and markerY for the touch
    // area.
    w->markerShown = TRUE;
    if (w->activity) {
      if (recent.icon != 0) {
        // The icon sits 24 pixels left of the marker if there is room: x 40 gives 16, the left
        // limit. Nearer the edge it goes to the right, so x 39 gives 63.
        ClActor_SetPos(w->activity, (s16)(x >= 40 ? x - ICON_SIDE : x + ICON_SIDE), (s16)y);
        ClActor_SetSequence(w->activity, (u16)(recent.icon - 1));
      }
      ClActor_SetVisible(w->activity, recent.icon != 0);
    }
  }

  // The information strip: the record time and the last activity.
  if (!w->infoWin) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->infoWin), INFO_FILL);
  // The time is packed with the hour in the high byte and the minute in the low byte.
  const u32 hour = w->recordTime >> 8, minute = w->recordTime & 0xFF;
  QJL_WordSetClearAll(w->words);
  WordSetNumber(w->words, 0, (s32)hour, 2, 0, TRUE);
  WordSetNumber(w->words, 1, (s32)minute, 2, 2, TRUE);
  // 3072 is 12 * 256, so the division splits the day at noon: 11:59 is 2875 and gives message 13,
  // 12:00 is 3072 and gives message 14.
  BeaconDetailSub_FormatMessage(w, MSG_MORNING + w->recordTime / 3072);
  BeaconDetailSub_Print(w, w->infoWin, 0, 0, w->str[1], Colour(7, 8, 15));
  // Keeps the hour and minute out of the activity message, which starts from word 0 too.
  QJL_WordSetClearAll(w->words);
  BeaconDetailSub_SetRecentWords(w, kind);
  BeaconDetailSub_FormatMessage(w, recent.message);
  BeaconDetailSub_Print(w, w->infoWin, 0, 16, w->str[1], Colour(7, 8, 15));
  BmpWin_FlushChar(w->infoWin);
}

void BeaconDetailSub_UpdateTouchBar(BeaconDetailWork *w) {
  if (!w->touchBar) return;
  TouchBar_SetActive(w->touchBar, TRUE);
  TouchBar_SetIconActive(w->touchBar, BEACON_DETAIL_ICON_RETURN, TRUE);
  TouchBar_SetIconActive(w->touchBar, BEACON_DETAIL_ICON_PREV, w->currentPage > 0);
  // Adding to the page instead of subtracting from pageCount keeps the test right when pageCount
  // is 0, as both are compared without a sign.
  TouchBar_SetIconActive(w->touchBar, BEACON_DETAIL_ICON_NEXT, w->currentPage + 1 < w->pageCount);
}

// DrawLabels fills whole row windows, so it has to run before DrawPanel adds the values. The other
// panel stays hidden until the first page turn uses it.
void BeaconDetailSub_Start(BeaconDetailWork *w) {
  BeaconDetailSub_DrawLabels(w);
  BeaconDetailSub_CopyRecord(w, w->currentPage);
  BeaconDetailSub_DrawPanel(w, w->record, w->recordTime, w->currentPanel);
  BeaconDetailSub_SetPanelVisible(w, w->currentPanel, TRUE);
  BeaconDetailSub_SetPanelVisible(w, w->currentPanel ^ 1, FALSE);
  BeaconDetailSub_DrawMap(w);
  BeaconDetailSub_UpdateTouchBar(w);
  QJL_NetSetIconScreen(0, w->heapId);
}

// PageTask and PopupTask leave the touch bar as they switched it off. This turns it on again, with
// the arrows set for the page that is now current.
void BeaconDetailSub_EndWait(BeaconDetailWork *w) { BeaconDetailSub_UpdateTouchBar(w); }

// ---------------------------------------------------------------- input

s32 BeaconDetailSub_Input(BeaconDetailWork *w) {
  // Tested ahead of any touch, so a low battery leaves with answer 1 even when an icon was pressed
  // in the same frame; the return icon gives answer 0.
  if (GSYS_IsLowBatteryHaloxOff(w->param->system)) {
    w->param->answer = 1;
    return BEACON_DETAIL_LEAVE;
  }
  const s32 touched = w->touchBar ? TouchBar_GetTouched(w->touchBar) : TOUCHBAR_NONE;
  if (touched == BEACON_DETAIL_ICON_RETURN) {
    w->param->answer = 0;
    return BEACON_DETAIL_LEAVE;
  }
  // TurnPage does not check its range, so this test keeps page 0 from wrapping to a huge number,
  // and the one for the next icon keeps it below pageCount.
  if (touched == BEACON_DETAIL_ICON_PREV && w->currentPage > 0) {
    BeaconDetailSub_TurnPage(w, 1);
    return BEACON_DETAIL_ANIMATING;
  }
  if (touched == BEACON_DETAIL_ICON_NEXT && w->currentPage + 1 < w->pageCount) {
    BeaconDetailSub_TurnPage(w, 0);
    return BEACON_DETAIL_ANIMATING;
  }
  if (w->markerShown) {
    u32 x = 0, y = 0;
    bool near = false;
    if (QJL_HIDGetTouchPressedPoint(&x, &y)) {
      // Made signed before subtracting, as a touch left of or above the marker gives a negative
      // distance. A marker at (100, 80) accepts x 88-112 and y 64-96, edges included.
      const s32 dx = (s32)x - w->markerX, dy = (s32)y - w->markerY;
      near = dx >= -(s32)MARKER_REACH_X && dx <= (s32)MARKER_REACH_X && dy >= -(s32)MARKER_REACH_Y &&
             dy <= (s32)MARKER_REACH_Y;
    }
    if (near || (GCTX_HIDGetPressedKeys() & KEY_A)) {
      QJL_SndSEPlay(SE_MARKER);
      BeaconDetailSub_StartPopup(w);
      return BEACON_DETAIL_ANIMATING;
    }
  }
  return BEACON_DETAIL_STAY;
}

// ---------------------------------------------------------------- animations

void BeaconDetailSub_ScrollPanel(BeaconDetailWork *w, u32 slot, s32 offset) {
  if (slot >= BEACON_DETAIL_SLOTS) return;
  BeaconDetailPanel &p = w->panels[slot];
  // A larger background scroll moves the picture up, so the offset is negated here, while the
  // actors add it directly. At offset 192 the layer and the trainer are both 192 pixels lower.
  QJL_BGSysMoveBGReq(p.layer, BG_SET_Y, -offset);
  if (p.trainer) ClActor_SetPos(p.trainer, TRAINER_X, (s16)(TRAINER_Y + offset));
  if (p.badge) ClActor_SetPos(p.badge, BADGE_X, (s16)(BADGE_Y + offset));
}

void BeaconDetailSub_StartPanelSlide(BeaconDetailWork *w, u32 slot, u32 place, s32 speed) {
  QJL_TCBEx *t = AddTask(w, PanelSlideTask, sizeof(PanelSlide));
  // Place 0 becomes -192, place 1 becomes 0 and place 2 becomes 192.
  const s32 start = (s32)place * (s32)PANEL_HEIGHT - (s32)PANEL_HEIGHT;
  if (!t) {
    // No task left: the slide ends where it would have.
    BeaconDetailSub_ScrollPanel(w, slot, start + speed * (s32)SLIDE_FRAMES);
    // The same rule as at the end of PanelSlideTask: a panel that does not end at 0 has left the
    // screen and is hidden.
    if (start + speed * (s32)SLIDE_FRAMES != 0) BeaconDetailSub_SetPanelVisible(w, slot, FALSE);
    return;
  }
  *(PanelSlide *)QJL_TCBExGetData(t) = {w, slot, start, speed, 0};
  w->slides++;
  // The panel is moved to its start before it is shown, so it does not appear for a moment at its
  // last place. A start of 0 means the panel leaving, which is already visible.
  BeaconDetailSub_ScrollPanel(w, slot, start);
  if (start != 0) BeaconDetailSub_SetPanelVisible(w, slot, TRUE);
}

// Prepares the new page on the hidden panel and hands the movement to PageTask. The current page
// and panel stay unchanged until the slides are done.
void BeaconDetailSub_TurnPage(BeaconDetailWork *w, u32 direction) {
  const u32 newPage = direction == 0 ? w->currentPage + 1 : w->currentPage - 1;
  const u32 newSlot = w->currentPanel ^ 1;
  if (w->touchBar) {
    TouchBar_SetIconActive(w->touchBar, BEACON_DETAIL_ICON_RETURN, FALSE);
    // Turns off the arrow that was not pressed. The pressed one stays active, since PageTask waits
    // for the touch bar to report its decision.
    TouchBar_SetIconActive(w->touchBar, direction == 0 ? BEACON_DETAIL_ICON_PREV : BEACON_DETAIL_ICON_NEXT, FALSE);
  }
  BeaconDetailSub_CopyRecord(w, newPage);
  BeaconDetailSub_DrawPanel(w, w->record, w->recordTime, newSlot);
  // Comes after DrawPanel because a greeting can only be hidden once it has been drawn.
  BeaconDetailSub_SetPanelVisible(w, newSlot, FALSE);
  QJL_TCBEx *t = AddTask(w, PageTask, sizeof(PageTurn));
  if (!t) {
    // No task left: the page turns at once.
    w->currentPanel = newSlot;
    w->currentPage = newPage;
    BeaconDetailSub_SetPanelVisible(w, newSlot ^ 1, FALSE);
    BeaconDetailSub_SetPanelVisible(w, newSlot, TRUE);
    BeaconDetailSub_DrawMap(w);
    return;
  }
  *(PageTurn *)QJL_TCBExGetData(t) = {w, direction, newPage, newSlot, 0, FALSE};
  w->busy++;
}

void BeaconDetailSub_StartMapSlide(BeaconDetailWork *w, BOOL up) {
  QJL_SndSEPlay(SE_STRIP);
  QJL_TCBEx *t = AddTask(w, CountedMapSlideTask, sizeof(MapSlide));
  // Going up runs from 0 to 64 and going down from 64 to 0. Without a task the layer jumps
  // straight to that end value.
  const s32 from = up ? 0 : (s32)(STRIP_FRAMES * STRIP_SPEED);
  const s32 speed = up ? (s32)STRIP_SPEED : -(s32)STRIP_SPEED;
  if (!t) {
    QJL_BGSysMoveBGReq(STRIP_LAYER, BG_SET_Y, from + speed * (s32)STRIP_FRAMES);
    return;
  }
  *(MapSlide *)QJL_TCBExGetData(t) = {w, from, speed, 0};
  w->slides++;
}

void BeaconDetailSub_StartPopup(BeaconDetailWork *w) {
  QJL_TCBEx *t = AddTask(w, PopupTask, sizeof(Popup));
  // Leaves before busy or the touch bar is touched, so without a task the page simply stays ready
  // for input.
  if (!t) return;
  *(Popup *)QJL_TCBExGetData(t) = {w, 0, 0};
  w->busy++;
  // The whole bar is off while the strip is shown, so a touch that closes the strip does not also
  // press an icon.
  if (w->touchBar) TouchBar_SetActive(w->touchBar, FALSE);
}

} // namespace QZ_NS
