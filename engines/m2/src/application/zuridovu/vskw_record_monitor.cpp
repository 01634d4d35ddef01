// The record monitor: the list of the studio's movie records, the selected
// record's details and marks, key and touch input, and the seen marks kept
// on leaving.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/vskw_record_monitor.h"
#include "m2/vskw_frame.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskgra.h"
#include "m2/wipe.h"
#include "m2/wordset.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

// One row of the palette, character and screen tables read by Setup; a target of END stops the
// table early. For palettes, first and count are rows of 32 bytes: first 2 and count 3 become
// offsets of 64 and a size of 96. Characters and screens pass first on as it is and ignore count.
struct VskwRmLoad {
  u8 target, member, first, count;
};
// One sprite of a group. A sequence of END stops the group, position picks an x, y pair from the
// work's position list, and charRes is a slot in the work's resources. In flags, bit 0 starts the
// animation and bits 1 and 2 flip along axis 1 and axis 0. The sprite starts visible when shown is
// exactly 1.
struct VskwRmActorEntry {
  u8 sequence, priority, bgPriority, shown, spare, flags, position, charRes;
};
// What the sprites of a group share: one palette slot and one cell slot. The characters are chosen
// per sprite instead, which lets the six icons differ.
struct VskwRmGroup {
  u16 plttRes, spare, cellRes, count, group;
};
// The Member fields are files of ARCHIVE; the Res fields are the slots in the work's resources
// that the loaded data goes to.
struct VskwRmRes {
  u16 plttMember, plttRes, plttOffset, plttCount;
  u16 charMember, charRes, spare0[2];
  u16 cellMember, cellRes, spare1[2];
  u16 animMember, spare2[3];
};
// Pairs an index into the label messages with a window of set 0. A label of 0xFFFF ends the table.
struct VskwRmLabel {
  u16 label, window;
};
struct VskwRmPos {
  s16 x, y;
};

QZ_MACHDATA VskwRmLoad sVskwRecordMonitorChars[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorChars", sVskwRecordMonitorChars, "u8*4")
QZ_MACHDATA VskwRmLoad sVskwRecordMonitorPalettes[3] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorPalettes", sVskwRecordMonitorPalettes, "u8*4")
QZ_MACHDATA u8 sVskwRecordMonitorSubWindows[12] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorSubWindows", sVskwRecordMonitorSubWindows, "u8")
QZ_MACHDATA VskwRmLoad sVskwRecordMonitorScreens[5] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorScreens", sVskwRecordMonitorScreens, "u8*4")
QZ_MACHDATA VskwRmActorEntry sVskwRecordMonitorButtonActors[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorButtonActors", sVskwRecordMonitorButtonActors, "u8*8")
QZ_MACHDATA VskwRmRes sVskwRecordMonitorMarkRes = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorMarkRes", sVskwRecordMonitorMarkRes, "u16*16")
QZ_MACHDATA u8 sVskwRecordMonitorSeries[41] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorSeries", sVskwRecordMonitorSeries, "u8")
QZ_MACHDATA u8 sVskwRecordMonitorWindows[48] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorWindows", sVskwRecordMonitorWindows, "u8")
QZ_MACHDATA VskwRmActorEntry sVskwRecordMonitorIconActors[7] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorIconActors", sVskwRecordMonitorIconActors, "u8*8")
QZ_MACHDATA FrameListTouch sVskwRecordMonitorListTouchShort[10] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorListTouchShort", sVskwRecordMonitorListTouchShort,
         "u8*4,s32")
QZ_MACHDATA FrameListTouch sVskwRecordMonitorListTouch[11] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorListTouch", sVskwRecordMonitorListTouch, "u8*4,s32")
QZ_MACHDATA VskwRmActorEntry sVskwRecordMonitorListActors[11] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorListActors", sVskwRecordMonitorListActors, "u8*8")
QZ_MACHDATA VskwRmActorEntry sVskwRecordMonitorMarkActors[15] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorMarkActors", sVskwRecordMonitorMarkActors, "u8*8")
QZ_MACHDATA VskwRmGroup sVskwRecordMonitorButtonGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorButtonGroup", sVskwRecordMonitorButtonGroup, "u16*5")
QZ_MACHDATA VskwRmGroup sVskwRecordMonitorIconGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorIconGroup", sVskwRecordMonitorIconGroup, "u16*5")
QZ_MACHDATA VskwRmGroup sVskwRecordMonitorListGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorListGroup", sVskwRecordMonitorListGroup, "u16*5")
QZ_MACHDATA VskwRmGroup sVskwRecordMonitorMarkGroup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorMarkGroup", sVskwRecordMonitorMarkGroup, "u16*5")
QZ_MACHDATA s16 sVskwRecordMonitorLabelMessages[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorLabelMessages", sVskwRecordMonitorLabelMessages, "s16")
QZ_MACHDATA VskwRmLabel sVskwRecordMonitorLabels[14] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorLabels", sVskwRecordMonitorLabels, "u16*2")
QZ_MACHDATA u16 sVskwRecordMonitorMovieMessages[5] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorMovieMessages", sVskwRecordMonitorMovieMessages, "u16")
QZ_MACHDATA FrameListSetup sVskwRecordMonitorListHeader = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorListHeader", sVskwRecordMonitorListHeader,
         "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
QZ_MACHDATA VskwRmPos sVskwRecordMonitorBGPos[1] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorBGPos", sVskwRecordMonitorBGPos, "s16*2")
QZ_MACHDATA u8 sVskwRecordMonitorTouchRects[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorTouchRects", sVskwRecordMonitorTouchRects, "u8")
QZ_MACHDATA QJL_BGSysVRAMBanks sVskwRecordMonitorVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorVRAMConfig", sVskwRecordMonitorVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sVskwRecordMonitorLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorLCDConfig", sVskwRecordMonitorLCDConfig, "s32*4")
QZ_MACHDATA VskwFrameBGSetup sVskwRecordMonitorBGSetups[VSKW_FRAME_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorBGSetups", sVskwRecordMonitorBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sVskwRecordMonitorClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_record_monitor_sVskwRecordMonitorClActSetup", sVskwRecordMonitorClActSetup,
         "s16*4,u8*4,u32,u16*6")

QZ_MACHDATA u8 *sVskwRecordMonitorSubWindowPages[1] = {sVskwRecordMonitorSubWindows};
QZ_MACHDATA VskwRmLabel *sVskwRecordMonitorLabelPages[1] = {sVskwRecordMonitorLabels};
QZ_MACHDATA u8 *sVskwRecordMonitorTouchRectPages[1] = {sVskwRecordMonitorTouchRects};
// Indexed by the work's mode: 0 sets up, 1 runs the step machine, 2 leaves. RunStateCore checks
// the mode against 2 before the call, so a longer table needs that limit raised too.
QZ_MACHDATA VskwRecordMonitorMode sVskwRecordMonitorModes[3] = {VskwRecordMonitor_InitMode, VskwRecordMonitor_MainMode,
                                                                VskwRecordMonitor_ExitMode};
// CreateList passes the work along with these, so the callbacks get it back as their first
// argument.
QZ_MACHDATA FrameListCallbacks sVskwRecordMonitorListCallbacks = {
    VskwRecordMonitor_PrintListItem, VskwRecordMonitor_OnListSelect, VskwRecordMonitor_OnListScroll};

namespace {

// The window set numbers run against their names: SET1 is index 0 and SET0 is index 1 of the
// work's windows. Print writes to SET0.
enum : u32 {
  ARCHIVE = 100,
  ICON_ARCHIVE = 7,
  FONT_ARCHIVE = 23,
  MSG_FILE = 354,
  POSITION_MEMBER = 43,
  POSITIONS = 66,
  END = 255,
  SET1 = 0,  // window index of set 1 in the work
  SET0 = 1,
  COLOUR_LABEL = 0x0440,
  COLOUR_TEXT = 0x354B,
  COLOUR_LIST = 0x3DC0,
  LIST_BACKDROP = 0x679D,
  NAME_CHARS = 8,
  TEXT_CHARS = 256,
  SE_MOVE = 1352,
  SE_BAR = 1361,
  // Sprite groups and their first sprite.
  GROUP_BUTTONS = 0,
  GROUP_ICONS = 1,
  GROUP_LIST = 2,
  // The 14 sprites of this group are laid out as best marks 0 to 1, stars 2 to 7, opening marks 8
  // to 10 and endings 11 to 13. Moving one range means moving the ones after it and changing the
  // group's size.
  GROUP_MARKS = 3,
  MARK_BEST = 0,
  MARK_STAR = 2,
  MARK_OPENING = 8,
  MARK_ENDING = 11,
  LIST_MARKS = 9,
  LIST_MARK_FIRST = 1,  // within the list group; 0 is the scroll bar
  FLAG_LIST_SEEN = 5,
};

// Kept per resource slot so that Cleanup can pick the matching free call. RES_NONE has to be 0,
// because Init zeroes the work and an unfilled slot must count as empty.
enum : u8 { RES_NONE = 0, RES_PLTT, RES_CHARS, RES_CELLS };
// What a list result means to Input: MOVED waits for the list to come to rest, while CHOSEN and
// KEYS both ask for the details. CHOSEN can also start key mode by itself.
enum : u32 { KIND_NONE = 0, KIND_MOVED = 1, KIND_CHOSEN = 2, KIND_KEYS = 3 };

// Running sums of the sizes below: 0, 0 + 3 = 3, 3 + 6 = 9, 9 + 10 = 19, so the last group ends at
// 33. Both tables have to change together, or groups would overlap in the work's actors.
constexpr u32 kGroupFirst[VSKW_RECORD_MONITOR_GROUPS] = {0, 3, 9, 19};
constexpr u32 kGroupSize[VSKW_RECORD_MONITOR_GROUPS] = {3, 6, 10, 14};

HeapID Heap(const VskwRecordMonitorWork *w) { return (HeapID)w->heapId; }

// Null when the screen was opened without a parameter block; the list then stays empty and nothing
// is marked on leaving.
ZuridovuSave *Save(VskwRecordMonitorWork *w) { return w->param ? w->param->save : nullptr; }

// Null both for an index outside the group and for a sprite that was not created. The helpers
// below check for it, so a failed load costs a sprite and not the screen.
ClActor *Actor(VskwRecordMonitorWork *w, u32 group, u32 index) {
  if (group >= VSKW_RECORD_MONITOR_GROUPS || index >= kGroupSize[group]) return nullptr;
  return w->actors[kGroupFirst[group] + index];
}

// The list is flat, x and y in turn. An index past the fixed limit or past what was really loaded
// gives 0, so sprites fall back to the corner.
s16 Position(const VskwRecordMonitorWork *w, u32 n) {
  if (!w->positions || n >= POSITIONS || n >= w->positionCount) return 0;
  return w->positions[n];
}

BOOL TouchInUse() { return GCTX_HIDIsUsingTouch(); }

// Null when the list is empty or the stored selection lies outside it.
const VskwRecordMonitorEntry *Selected(const VskwRecordMonitorWork *w) {
  if (w->selected < 0 || w->selected >= w->entryCount) return nullptr;
  return &w->entries[w->selected];
}

// Passes a null entry through, so it can be called straight on the result of Selected. The entry's
// own record number is used, as list positions and record numbers differ.
const ZuridovuRecord *RecordOf(VskwRecordMonitorWork *w, const VskwRecordMonitorEntry *e) {
  ZuridovuSave *save = Save(w);
  return save && e && e->record < VSKW_RECORD_MONITOR_ENTRIES ? &save->records[e->record] : nullptr;
}

// Two bytes per species, low byte first: for i = 1 the bytes 2 and 3 are read, and 0x19, 0x01 give
// 0x0119.
u16 PackedSpecies(const ZuridovuRecord *r, u32 i) { return (u16)(r->data[2 * i] | r->data[2 * i + 1] << 8); }

// Copies the list's position into the work, where the details read the selection and CreateList
// reads cursor row and scroll to open at the same place. Without a list the old values stay.
void StoreListPos(VskwRecordMonitorWork *w) {
  if (!w->list) return;
  w->selected = (s32)FrameList_GetSelected(w->list);
  w->cursorRow = FrameList_GetCursor(w->list);
  w->listScroll = (s32)FrameList_GetScroll(w->list);
}

// With no entries the last index is -1, which makes the longer function return without touching
// the arrows.
void SetArrows(VskwRecordMonitorWork *w) { VskwRecordMonitor_SetArrows(w, 0, w->entryCount - 1, w->selected); }

// Reads six bytes per window, the layer first, so 48 bytes hold up to eight windows and 12 bytes
// two. The size check keeps a table without an END row from being read past its end.
void CreateWindows(VskwRecordMonitorWork *w, u32 set, const u8 *table, u32 bytes) {
  for (u32 i = 0; i < VSKW_RECORD_MONITOR_WINDOWS && (i + 1) * 6 <= bytes; i++) {
    const u8 *s = table + i * 6;
    if (s[0] == END) break;
    // Skips the row but keeps its index, so the later windows still have the numbers that labels
    // and prints use.
    if (s[0] >= BG_LAYER_COUNT) continue;
    BmpWin *win = BmpWin_CreateDynamic(s[0], s[1], s[2], s[3], s[4], s[5], 0);
    // A new window starts as pending, so FlushWindows sends its blank characters once even if
    // nothing is printed into it.
    w->windows[set][i] = PrintWindow{win, win ? TRUE : FALSE};
    if (win) QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  }
}

// The shown flag is set in the entry alone; Cleanup carries it over to the save. The not-seen and
// new flags stay as they are, so the marks in the list do not change while the screen is open.
void ShowDetailsEntry(VskwRecordMonitorWork *w) {
  VskwRecordMonitor_PrintMovie(w, TRUE);
  VskwRecordMonitor_ShowMovie(w);
  if (w->selected >= 0 && w->selected < w->entryCount) w->entries[w->selected].flags |= VSKW_RECORD_SHOWN;
}

void StartWipe(VskwRecordMonitorWork *w, u32 kind) { QJL_WipeSet(0, kind, kind, WIPE_BLACK, 6, 1, Heap(w)); }

}  // namespace

// ---------------------------------------------------------------- the graphic system

static VskwFrameTables VskwRecordMonitorFrameTables(void) {
  // 128 is the number of actors the unit is created for. The final FALSE makes the frame clear
  // each used layer's screen and leave its characters.
  return {&sVskwRecordMonitorVRAMConfig, &sVskwRecordMonitorLCDConfig, sVskwRecordMonitorBGSetups,
          &sVskwRecordMonitorClActSetup, 128, FALSE};
}

VskwRecordMonitorGraphic *VskwRecordMonitorGraphic_Create(u32 layout, HeapID heap) {
  auto *g = (VskwRecordMonitorGraphic *)QJL_HeapAlloc(heap, sizeof(VskwRecordMonitorGraphic), TRUE);
  std::memset(g, 0, sizeof *g);
  const VskwFrameTables t = VskwRecordMonitorFrameTables();
  g->unit = VskwFrame_Create(&t, layout, heap);
  // Added after the frame, because the task updates the background and actor systems that the
  // frame creates.
  g->vblankTask = QJL_VBlankTCBAdd(VskwFrame_VBlank, g, 0);
  return g;
}

void VskwRecordMonitorGraphic_Free(VskwRecordMonitorGraphic *g) {
  if (!g) return;
  // The task goes first; left in place, it could run at the next v-blank on systems that
  // VskwFrame_Free has already deleted.
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  const VskwFrameTables t = VskwRecordMonitorFrameTables();
  VskwFrame_Free(&t, g->unit);
  std::memset(g, 0, sizeof *g);
  QJL_HeapFree(g);
}

void VskwRecordMonitorGraphic_Update(VskwRecordMonitorGraphic *g) {
  // Without a unit there is nothing to draw, and a null graphic is accepted as well.
  if (g && g->unit) ClActSys_Draw();
}
ClActUnit *VskwRecordMonitorGraphic_GetClActUnit(VskwRecordMonitorGraphic *g) { return g ? g->unit : nullptr; }
void VskwRecordMonitorGraphic_Begin3D(VskwRecordMonitorGraphic *) {}
void VskwRecordMonitorGraphic_End3D(VskwRecordMonitorGraphic *) {}

// ---------------------------------------------------------------- the entries

void VskwRecordMonitor_LoadMovies(VskwRecordMonitorWork *w) {
  ZuridovuSave *save = Save(w);
  s32 n = 0;
  // Without a save the loop does not run and the count stays 0.
  for (u32 k = 0; save && k < VSKW_RECORD_MONITOR_ENTRIES; k++) {
    // Flagged records are packed together. If 0, 3 and 7 are flagged, entries 0, 1 and 2 hold
    // those record numbers, so save data and messages must be looked up through e.record and not
    // through the list position.
    if (!ZuridovuSave_CheckFlag(save, FLAG_LIST_SEEN, k)) continue;
    VskwRecordMonitorEntry &e = w->entries[n++];
    const ZuridovuRecord &r = save->records[k];
    e.record = (u8)k;
    e.flags = 0;
    if (r.seen == 0) e.flags |= VSKW_RECORD_NOT_SEEN;
    if (r.isNew == 1) e.flags |= VSKW_RECORD_NEW;
    if (ZuridovuSave_CheckFlag(save, 2, k)) e.flags |= VSKW_RECORD_ENDING_1;
    if (ZuridovuSave_CheckFlag(save, 6, k)) e.flags |= VSKW_RECORD_ENDING_0;
    if (ZuridovuSave_CheckFlag(save, 4, k)) e.flags |= VSKW_RECORD_ENDING_2;
    // Cut to 0 to 3, matching the four list screens that CreateList loads.
    e.series = (u8)(sVskwRecordMonitorSeries[k] & 3);
  }
  w->entryCount = n;
  // Best records: every record of the highest score; a negative one never.
  u16 max = 0;
  u8 bestList[VSKW_RECORD_MONITOR_ENTRIES];
  u32 bestCount = 0;
  // With scores 50, 80, 80 and 30, the 50 opens the list, the first 80 empties it and enters, the
  // second joins it, and the 30 is skipped. As max starts at 0, a score of 0 can still be best.
  // When there are no entries the loop does not run, so a null save is not touched.
  for (s32 i = 0; i < n; i++) {
    const s32 score = save->records[w->entries[i].record].score;
    if (score < (s32)max) continue;
    if (score > (s32)max) bestCount = 0;
    bestList[bestCount++] = w->entries[i].record;
    max = (u16)score;
  }
  // Keyed by record number, as ShowMovie looks it up. Unlisted records keep the 0 from the zeroed
  // work.
  for (u32 i = 0; i < bestCount; i++) w->best[bestList[i]] = 1;
}

// ---------------------------------------------------------------- windows and texts

void VskwRecordMonitor_Print(VskwRecordMonitorWork *w, u32 window, s32 x, const QJL_StrBuf *text, u32 alignment,
                             u16 colour) {
  // A missing window or text is passed over in silence. Otherwise the text is only queued here:
  // PrintQueue_Main draws it in later FlushWindows calls.
  if (window >= VSKW_RECORD_MONITOR_WINDOWS || !text) return;
  PrintWindow &p = w->windows[SET0][window];
  if (!p.window) return;
  QJL_Bitmap *b = BmpWin_GetBitmap(p.window);
  // Wipes the former text first; a shorter new one would otherwise leave the old end visible.
  QJL_BitmapFill(b, 0);
  const s32 width = (s32)BmpWin_GetSizeX(p.window) * 8, text_w = (s32)QJL_FontGetBlockWidth(text, w->font, 0);
  // x is an offset from the aligned place: alignment 0 is left, 1 right, 2 centred. In a window of
  // 16 tiles, 128 pixels wide, a text of 40 pixels starts at 88 when right-aligned and at 64 - 20
  // = 44 when centred.
  if (alignment == 1) x += width - text_w;
  else if (alignment == 2) x += width / 2 - text_w / 2;
  PrintQueue_PrintColor(w->queue, b, x, 0, text, w->font, colour);
  // Tells FlushWindows to send the characters again once the queue has finished with this bitmap.
  p.pending = TRUE;
}

// With expand set, the words stored in the word set are filled into the message through a second
// buffer, so the caller must set those words first. Without it the raw message is printed. A
// message that cannot be loaded leaves the window as it was.
static void PrintMessage(VskwRecordMonitorWork *w, u32 window, u32 number, u32 alignment, u16 colour, BOOL expand) {
  QJL_StrBuf *raw = w->messages ? QJL_MsgDataLoadStrbufNew(w->messages, number) : nullptr;
  if (!raw) return;
  QJL_StrBuf *text = raw;
  if (expand) {
    text = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
    QJL_WordSetFormatStrbuf(w->words, text, raw);
  }
  VskwRecordMonitor_Print(w, window, 0, text, alignment, colour);
  // Without expand, both names point to the same buffer, and it must be freed once.
  if (text != raw) QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
}

void VskwRecordMonitor_PrintLabels(VskwRecordMonitorWork *w) {
  const VskwRmLabel *labels = sVskwRecordMonitorLabelPages[0];
  for (u32 i = 0; i < 14 && labels[i].label != 0xFFFF; i++) {
    // The message table has eight entries, so a higher label is skipped.
    if (labels[i].label >= 8) continue;
    const s16 number = sVskwRecordMonitorLabelMessages[labels[i].label];
    // A negative message number means no text for this label. Label 0 is centred, the others are
    // left-aligned.
    if (number >= 0) PrintMessage(w, labels[i].window, (u32)number, labels[i].label == 0 ? 2 : 0, COLOUR_LABEL, FALSE);
  }
}

// Splits a score into the part before its last digit and that digit: 1234 gives 123, 4 and 1234,
// and -57 gives -5, 7 and -57. Division rounds towards zero, so the digit is taken from the
// absolute value to keep it positive.
void VskwRecordMonitor_SplitScore(s32 score, s32 *tens, s32 *digit, s32 *whole) {
  // The limits keep the results within the three, one and four digits that PrintMovie sets aside.
  if (score > 9999) score = 9999;
  if (score < -9998) score = -9998;
  *tens = score / 10;
  *digit = (score < 0 ? -score : score) % 10;
  *whole = score;
}

// Puts the player's name into a word slot. The copy takes a fixed eight units and adds its own end
// mark, so a name that fills all eight still ends.
static void SetPlayerName(VskwRecordMonitorWork *w, u32 slot) {
  if (!w->param || !w->param->player) return;
  u16 name[NAME_CHARS + 1];
  std::memcpy(name, w->param->player->name, sizeof(u16) * NAME_CHARS);
  name[NAME_CHARS] = 0xFFFF;
  copyVarForText(w->words, slot, name);
}

// Despite its name, full = TRUE prints less: the player line in window 6 is left out. Setup passes
// FALSE once, and later changes of selection pass TRUE, as that line does not depend on the
// record.
void VskwRecordMonitor_PrintMovie(VskwRecordMonitorWork *w, BOOL full) {
  const u16 *m = sVskwRecordMonitorMovieMessages;
  if (!full) {
    SetPlayerName(w, 1);
    PrintMessage(w, 6, m[4], 1, COLOUR_TEXT, TRUE);
  }
  const VskwRecordMonitorEntry *e = Selected(w);
  const ZuridovuRecord *r = RecordOf(w, e);
  // With nothing selected the windows of the details keep what they had.
  if (!r) return;
  PrintMessage(w, 3, m[0] + e->record, 0, COLOUR_TEXT, FALSE);
  u32 species, form, sex;
  // The text names the first of the record's six species; the other five appear as icons in
  // ShowMovie.
  VoskIcon_UnpackSpecies(PackedSpecies(r, 0), &species, &form, &sex);
  WordSet_LoadSpeciesName(w->words, 0, species);
  SetPlayerName(w, 1);
  const BOOL female = w->param && w->param->player && getTrainerGender(w->param->player) != 0;
  // The messages lie in runs with one per record, so the record number is added to the start of
  // the run. A non-zero gender takes the run at m[2], otherwise, or without a player, m[1] is
  // used.
  PrintMessage(w, 4, (female ? m[2] : m[1]) + e->record, 0, COLOUR_TEXT, TRUE);
  s32 tens, digit, whole;
  VskwRecordMonitor_SplitScore(r->score, &tens, &digit, &whole);
  // A score of 1234 puts 123 in word 3, 4 in word 4 and 1234 in word 2. All three are set before
  // the message is expanded, which decides the ones it uses.
  WordSetNumber(w->words, 3, tens, 3, NUMBER_LEFT, TRUE);
  WordSetNumber(w->words, 4, digit, 1, NUMBER_ZEROS, TRUE);
  WordSetNumber(w->words, 2, whole, 4, NUMBER_LEFT, TRUE);
  PrintMessage(w, 5, m[3], 1, COLOUR_TEXT, TRUE);
}

// Runs once per frame from Main. It moves the print queue on, then sends finished windows to the
// screen in two parts: characters after every print, the map the first time only.
void VskwRecordMonitor_FlushWindows(VskwRecordMonitorWork *w) {
  PrintQueue_Main(w->queue);
  for (u32 set = 0; set < 2; set++)
    for (u32 i = 0; i < VSKW_RECORD_MONITOR_WINDOWS; i++) {
      PrintWindow &p = w->windows[set][i];
      if (!p.window) continue;
      if (p.pending) {
        // Also skips the map below, so a window first appears with its text complete and not half
        // drawn.
        if (PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(p.window))) continue;
        BmpWin_FlushChar(p.window);
        p.pending = FALSE;
      }
      // One bit per window, so window 3 is 0x08. The map keeps pointing at the same characters, so
      // later prints do not need it again.
      if (!(w->shownMasks[set] & (1u << i))) {
        BmpWin_FlushMap(p.window);
        QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(p.window));
        w->shownMasks[set] |= 1u << i;
      }
    }
}

// ---------------------------------------------------------------- sprites

void VskwRecordMonitor_SetActorSequence(VskwRecordMonitorWork *w, u32 group, u32 index, u16 sequence) {
  ClActor *a = Actor(w, group, index);
  if (!a) return;
  ClActor_SetSequence(a, sequence);
  ClActor_SetAutoAnim(a, TRUE);
  // The marks are started over from their first frame; MainMode then waits for the opening marks
  // to play to their end.
  if (group == GROUP_MARKS) ClActor_RestartAnim(a);
}

void VskwRecordMonitor_SetActorVisible(VskwRecordMonitorWork *w, u32 group, u32 index, BOOL visible) {
  if (ClActor *a = Actor(w, group, index)) ClActor_SetVisible(a, visible);
}

// A missing sprite counts as finished. The steps that wait on this would otherwise hang if a
// sprite failed to load.
BOOL VskwRecordMonitor_IsActorAnimating(VskwRecordMonitorWork *w, u32 group, u32 index) {
  ClActor *a = Actor(w, group, index);
  return a && ClActor_IsAnimActive(a);
}

// Hides the icons, stars, best marks and ending marks. The opening marks, 8 to 10, are left alone,
// as MainMode runs them.
void VskwRecordMonitor_HideDetails(VskwRecordMonitorWork *w) {
  for (u32 i = 0; i < 6; i++) {
    VskwRecordMonitor_SetActorVisible(w, GROUP_ICONS, i, FALSE);
    VskwRecordMonitor_SetActorVisible(w, GROUP_MARKS, MARK_STAR + i, FALSE);
  }
  for (u32 i = 0; i < 2; i++) VskwRecordMonitor_SetActorVisible(w, GROUP_MARKS, MARK_BEST + i, FALSE);
  for (u32 i = 0; i < 3; i++) VskwRecordMonitor_SetActorVisible(w, GROUP_MARKS, MARK_ENDING + i, FALSE);
}

void VskwRecordMonitor_ShowMovie(VskwRecordMonitorWork *w) {
  const VskwRecordMonitorEntry *e = Selected(w);
  const ZuridovuRecord *r = RecordOf(w, e);
  // An empty list or a missing save ends here with the sprites hidden, so none remain from an
  // earlier record.
  if (!r) {
    VskwRecordMonitor_HideDetails(w);
    return;
  }
  for (u32 i = 0; i < 6; i++) {
    u32 species, form, sex;
    VoskIcon_UnpackSpecies(PackedSpecies(r, i), &species, &form, &sex);
    // Species 0 is an empty place: its icon and its star are both hidden below.
    const BOOL on = species != 0;
    // Slots 4 to 9 hold the characters of the six icons. The kind is checked because replacing
    // data in a slot that failed to load would work on an invalid id.
    if (on && w->resourceKinds[4 + i] == RES_CHARS) {
      G2dCharacterData *cd = nullptr;
      if (void *file = QJL_G2DIOReadOBJVCGR((ARCID)ICON_ARCHIVE, VoskParty_GetIconIndex(species, form, sex, 0), FALSE,
                                            &cd, Heap(w))) {
        // The sprite stays and its characters are exchanged underneath it, so the file is needed
        // only until this call is done.
        if (cd) ClActSys_ReplaceCharData(w->resources[4 + i], cd);
        QJL_HeapFree(file);
      }
      if (ClActor *a = Actor(w, GROUP_ICONS, i)) ClActor_SetPalette(a, VoskIcon_GetPalette(species, form, sex, 0), 0);
    }
    VskwRecordMonitor_SetActorVisible(w, GROUP_ICONS, i, on);
    // Bit i belongs to icon i: a value of 0x05 shows the stars of icons 0 and 2, provided those
    // places are filled.
    VskwRecordMonitor_SetActorVisible(w, GROUP_MARKS, MARK_STAR + i, on && ((r->tail[0] >> i) & 1));
  }
  for (u32 i = 0; i < 2; i++) VskwRecordMonitor_SetActorVisible(w, GROUP_MARKS, MARK_BEST + i, w->best[e->record]);
  for (u32 i = 0; i < 3; i++) {
    // The low three bits of the entry's flags are the endings, in the order of these marks. Mark i
    // plays sequence 10 + i, so the third one plays 12.
    const BOOL on = (e->flags >> i) & 1;
    if (on) VskwRecordMonitor_SetActorSequence(w, GROUP_MARKS, MARK_ENDING + i, (u16)(10 + i));
    VskwRecordMonitor_SetActorVisible(w, GROUP_MARKS, MARK_ENDING + i, on);
  }
}

void VskwRecordMonitor_ShowDetails(VskwRecordMonitorWork *w, BOOL force) {
  // Switches the layer with the details on or off but loads nothing; ShowDetailsEntry has done
  // that before. Forced or under key control it shows the layer, and under touch control it hides
  // layer and sprites.
  if (force || !TouchInUse()) {
    QJL_BGSysSetBGEnabled(0, TRUE);
    return;
  }
  QJL_BGSysSetBGEnabled(0, FALSE);
  VskwRecordMonitor_HideDetails(w);
}

void VskwRecordMonitor_SetArrows(VskwRecordMonitorWork *w, s32 first, s32 last, s32 selected) {
  if (last < first) return;
  // Sequences 4 and 5 mark an arrow that leads somewhere, 18 and 19 one at the end of the list.
  // With entries 0 to 9 and 0 selected, button 1 gets 18 and button 2 gets 5.
  VskwRecordMonitor_SetActorSequence(w, GROUP_BUTTONS, 1, selected > first ? 4 : 18);
  VskwRecordMonitor_SetActorSequence(w, GROUP_BUTTONS, 2, selected < last ? 5 : 19);
}

// Nine marks serve seven visible rows: the two spare ones cover the rows just above and below,
// which come partly into view during a scroll. At scroll 3, marks 0 to 6 stand for entries 3 to 9,
// mark 7 for entry 2 and mark 8 for entry 10.
void VskwRecordMonitor_UpdateListMarks(VskwRecordMonitorWork *w, BOOL reset) {
  // No scroll position equals -1, so the test below cannot return early and the marks are rebuilt.
  if (reset) w->lastMarkScroll = -1;
  const s32 s = w->list ? (s32)FrameList_GetScroll(w->list) : 0;
  if (s == w->lastMarkScroll) return;
  // After a step down the marks start one row of 24 pixels too low, after a step up one row too
  // high. MoveListMarks then slides them into place along with the list. A reset places them at
  // rest.
  const s32 d = reset ? 0 : w->lastMarkScroll < s ? 1 : -1;
  for (u32 i = 0; i < LIST_MARKS; i++) {
    s32 at = -1;
    if (i < 7) at = s + (s32)i;
    else if (i == 7 && s > 0) at = s - 1;
    else if (i == 8 && s + 7 < w->entryCount) at = s + 7;
    const u8 flags = at >= 0 && at < w->entryCount ? w->entries[at].flags : 0;
    const u32 index = LIST_MARK_FIRST + i;
    // An entry with both flags gets the not-seen mark, as this test comes first.
    if (flags & VSKW_RECORD_NOT_SEEN) {
      VskwRecordMonitor_SetActorSequence(w, GROUP_LIST, index, 1);
      VskwRecordMonitor_SetActorVisible(w, GROUP_LIST, index, TRUE);
    } else if (flags & VSKW_RECORD_NEW) {
      VskwRecordMonitor_SetActorSequence(w, GROUP_LIST, index, 3);
      VskwRecordMonitor_SetActorVisible(w, GROUP_LIST, index, TRUE);
    } else {
      VskwRecordMonitor_SetActorVisible(w, GROUP_LIST, index, FALSE);
    }
    // The rest positions start at value 34 of the position list, two values per mark, so mark 8
    // uses 50 and 51.
    if (ClActor *a = Actor(w, GROUP_LIST, index))
      ClActor_SetPos(a, Position(w, 34 + 2 * i), (s16)(Position(w, 35 + 2 * i) + 24 * d));
  }
  w->lastMarkScroll = s;
}

// A positive amount moves the marks up and a negative one down, relative to where they are now.
void VskwRecordMonitor_MoveListMarks(VskwRecordMonitorWork *w, s32 amount) {
  for (u32 i = 0; i < LIST_MARKS; i++)
    if (ClActor *a = Actor(w, GROUP_LIST, LIST_MARK_FIRST + i))
      ClActor_SetPosAxis(a, 1, (s16)(ClActor_GetPosAxis(a, 1) - amount));
}

void VskwRecordMonitor_UpdateScrollBar(VskwRecordMonitorWork *w) {
  ClActor *bar = Actor(w, GROUP_LIST, 0);
  // Up to seven entries fit the visible rows, and InitMode hides the bar for them, so there is
  // nothing to place.
  if (!bar || !w->list || w->entryCount < 8) return;
  s32 y = (s32)FrameList_ClampBarPos(w->list, (u32)(s32)ClActor_GetPosAxis(bar, 1));
  // Holds the bar within 8 to 160 whatever the list gives back.
  y = y < 8 ? 8 : y > 160 ? 160 : y;
  ClActor_SetPosAxis(bar, 1, (s16)y);
}

// A negative id is a failed load. The slot then keeps RES_NONE, so InitActors builds no sprite on
// it and Cleanup does not free it.
static void LoadRes(VskwRecordMonitorWork *w, u32 slot, s32 id, u8 kind) {
  if (slot >= VSKW_RECORD_MONITOR_RESOURCES || id < 0) return;
  w->resources[slot] = (u32)id;
  w->resourceKinds[slot] = kind;
}

// Loads the resources first, the touch bar in slots 0 to 2, the icons in 3 to 10 and the marks
// where their table says, then creates the sprites group by group. A sprite is made only if its
// palette, cell and character slots all hold the right kind.
void VskwRecordMonitor_InitActors(VskwRecordMonitorWork *w) {
  const HeapID heap = Heap(w);
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle((ARCID)getUIVarcIdx(), heap)) {
    LoadRes(w, 0, ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 4 * 32, 0, 4, heap),
            RES_PLTT);
    LoadRes(w, 1, ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, heap), RES_CHARS);
    LoadRes(w, 2,
            ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2), heap),
            RES_CELLS);
    QJL_ArcToolFree(ui);
  }
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle((ARCID)ICON_ARCHIVE, (HeapID)(heap | HEAPID_TAIL))) {
    LoadRes(w, 3, ClActSys_LoadPlttRange(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 160, 0, 3, heap), RES_PLTT);
    // Each icon needs a slot of its own, because ShowMovie exchanges the contents of a whole slot;
    // with a shared one all six would look alike. They start with the characters for species 0.
    for (u32 i = 0; i < 6; i++)
      LoadRes(w, 4 + i, ClActSys_LoadChars(icons, VoskParty_GetIconIndex(0, 0, 0, 0), FALSE, CLACT_VRAM_MAIN, heap),
              RES_CHARS);
    LoadRes(w, 10, ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Sub(), VoskIcon_GetCellFile_Sub() + 1, heap),
            RES_CELLS);
    QJL_ArcToolFree(icons);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)ARCHIVE, heap)) {
    const VskwRmRes &r = sVskwRecordMonitorMarkRes;
    LoadRes(w, r.plttRes,
            ClActSys_LoadPlttRange(arc, r.plttMember, CLACT_VRAM_BOTH, r.plttOffset, 0, r.plttCount, heap), RES_PLTT);
    LoadRes(w, r.charRes, ClActSys_LoadChars(arc, r.charMember, FALSE, CLACT_VRAM_BOTH, heap), RES_CHARS);
    LoadRes(w, r.cellRes, ClActSys_LoadCellAnims(arc, r.cellMember, r.animMember, heap), RES_CELLS);
    QJL_ArcToolFree(arc);
  }
  struct GroupDef {
    const VskwRmActorEntry *entries;
    u32 entryCount;
    const VskwRmGroup *group;
    // Surface 1 goes with the buttons and the list, surface 0 with the icons and marks. It has to
    // match the VRAM side the group's resources were loaded to.
    u16 surface;
  };
  const GroupDef groups[VSKW_RECORD_MONITOR_GROUPS] = {{sVskwRecordMonitorButtonActors, 4, &sVskwRecordMonitorButtonGroup, 1},
                                                       {sVskwRecordMonitorIconActors, 7, &sVskwRecordMonitorIconGroup, 0},
                                                       {sVskwRecordMonitorListActors, 11, &sVskwRecordMonitorListGroup, 1},
                                                       {sVskwRecordMonitorMarkActors, 15, &sVskwRecordMonitorMarkGroup, 0}};
  ClActUnit *unit = VskwRecordMonitorGraphic_GetClActUnit(w->graphic);
  for (u32 gi = 0; gi < VSKW_RECORD_MONITOR_GROUPS && unit; gi++) {
    const GroupDef &d = groups[gi];
    const VskwRmGroup &g = *d.group;
    if (g.plttRes >= VSKW_RECORD_MONITOR_RESOURCES || w->resourceKinds[g.plttRes] != RES_PLTT ||
        g.cellRes >= VSKW_RECORD_MONITOR_RESOURCES || w->resourceKinds[g.cellRes] != RES_CELLS)
      continue;
    // The smallest of the three limits wins, so neither the table nor the group's share of the
    // actors is overrun.
    for (u32 i = 0; i < g.count && i < kGroupSize[gi] && i < d.entryCount; i++) {
      const VskwRmActorEntry &e = d.entries[i];
      if (e.sequence == END) break;
      // Skips one sprite and goes on; its place in the work stays null and the others keep their
      // indices.
      if (e.charRes >= VSKW_RECORD_MONITOR_RESOURCES || w->resourceKinds[e.charRes] != RES_CHARS) continue;
      ClActorSetup setup{};
      // Position 5 means the values 10 and 11 of the position list.
      setup.x = Position(w, 2u * e.position);
      setup.y = Position(w, 2u * e.position + 1u);
      setup.sequence = e.sequence;
      setup.priority = e.priority;
      setup.bgPriority = e.bgPriority;
      ClActor *a = ClActor_Create(unit, (u16)w->resources[e.charRes], (u16)w->resources[g.plttRes],
                                  (u16)w->resources[g.cellRes], &setup, d.surface, Heap(w));
      if (!a) continue;
      ClActor_SetAutoAnim(a, (e.flags & 1) ? TRUE : FALSE);
      if (e.flags & 2) ClActor_SetFlip(a, 1, TRUE);
      if (e.flags & 4) ClActor_SetFlip(a, 0, TRUE);
      ClActor_SetVisible(a, e.shown == 1 ? TRUE : FALSE);
      w->actors[kGroupFirst[gi] + i] = a;
    }
  }
  QJL_NetSetIconScreen(1, heap);
  // The three opening marks are drawn translucent, using the blend weights set below.
  for (u32 i = MARK_OPENING; i < MARK_OPENING + 3; i++)
    if (ClActor *a = Actor(w, GROUP_MARKS, i)) ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
  // The weights are sixteenths, so 8 and 8 mix both sides half and half. Cleanup switches the
  // blending off again.
  G2_SetBlendAlpha(PLANE_BG3, 55, 8, 8);
}

// ---------------------------------------------------------------- the list

void VskwRecordMonitor_PrintListItem(void *work, u32 item, PrintWindow *window, s32, u32) {
  auto *w = (VskwRecordMonitorWork *)work;
  // The list pointer is still null until FrameList_Create has returned, so a call from inside it
  // prints nothing.
  if (!window || !window->window || !w->list || !w->messages) return;
  // This is the message number that CreateList stored with the item.
  const s32 value = FrameList_GetValue(w->list, item);
  QJL_StrBuf *text = value >= 0 ? QJL_MsgDataLoadStrbufNew(w->messages, (u32)value) : nullptr;
  if (!text) return;
  // Centres the text and moves it 3 pixels right: 100 pixels of text in a window of 160 start at
  // 60 / 2 + 3 = 33.
  const s32 x = ((s32)BmpWin_GetSizeX(window->window) * 8 - (s32)QJL_FontGetBlockWidth(text, w->font, 0)) / 2 + 3;
  // Uses the list's own queue and not the work's, so Input's check for an empty queue does not
  // cover these texts.
  PrintQueue_PrintColor(FrameList_GetPrintQueue(w->list), BmpWin_GetBitmap(window->window), x, 4, text, w->font,
                        COLOUR_LIST);
  window->pending = TRUE;
  QJL_StrBufFree(text);
}

// Left empty because choices are taken from the result of FrameList_Main in HandleListResult.
void VskwRecordMonitor_OnListSelect(void *, u32, u32) {}

// The order matters: a new row first sets the marks one row off, then this call's amount is taken
// from that place. The other way round, the amount would be overwritten.
void VskwRecordMonitor_OnListScroll(void *work, s8 amount) {
  auto *w = (VskwRecordMonitorWork *)work;
  VskwRecordMonitor_UpdateListMarks(w, FALSE);
  VskwRecordMonitor_MoveListMarks(w, amount);
}

// Needs the entries and messages to be loaded, and opens at the cursor row and scroll stored in
// the work. An earlier list is freed first, so it can be called again.
void VskwRecordMonitor_CreateList(VskwRecordMonitorWork *w) {
  if (w->list) FrameList_Free(w->list);
  w->list = nullptr;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)ARCHIVE, Heap(w));
  if (!arc) return;
  QJL_BGSysLoadArcVCGRStatic(arc, 20, 6, 0, 0, FALSE, Heap(w));
  QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_SUB_BG, 0, 0, 32, Heap(w));
  // Works on a copy, so the values of this run do not get into the shared table.
  FrameListSetup s = sVskwRecordMonitorListHeader;
  s.callbacks = &sVskwRecordMonitorListCallbacks;
  s.work = w;
  s.maxItems = (u16)w->entryCount;
  s.cursorStart = (u8)w->cursorRow;
  s.scrollStart = (u16)w->listScroll;
  // Seven entries or fewer cannot scroll, so they use the shorter touch table.
  s.touchTable = w->entryCount <= 7 ? sVskwRecordMonitorListTouchShort : sVskwRecordMonitorListTouch;
  w->list = FrameList_Create(&s, Heap(w));
  for (u32 f = 0; f < 4; f++) FrameList_LoadScreen(w->list, arc, 29 + f, FALSE, f);
  FrameList_LoadCursorPalette(w->list, arc, 0, 0, 1);
  QJL_ArcToolFree(arc);
  // The message number is 42 plus the record number, so record 3 is listed with message 45.
  // PrintListItem reads it back through FrameList_GetValue.
  for (s32 i = 0; i < w->entryCount; i++) FrameList_AddItem(w->list, w->entries[i].series, 42 + w->entries[i].record);
  // Drawing may take more than one call. If it is not done here, step 0 of MainMode goes on with
  // it.
  if (FrameList_Draw(w->list)) w->flags |= VSKW_RM_FLAG_LIST_DRAWN;
  // Colour 0 of the sub screen's palette is its backdrop. It is written last because the palette
  // loaded above starts at offset 0 and would replace it.
  const u16 backdrop = LIST_BACKDROP;
  GXS_LoadBGPltt(&backdrop, 0, sizeof backdrop);
}

// Turns a result of FrameList_Main into one of the KIND values and does what belongs to it at
// once: storing the position, colouring the row, starting arrow animations. Results of 0 to 6 are
// the seven visible rows.
u32 VskwRecordMonitor_HandleListResult(VskwRecordMonitorWork *w, s32 result) {
  if (result >= 0 && result <= 6) {
    StoreListPos(w);
    if (TouchInUse()) QJL_SndSEPlay(SE_MOVE);
    if (w->list) FrameList_SetRowPalette(w->list, FrameList_GetCursor(w->list), 1);
    // Comes after the sound, which depends on touch still being in use. From here on Input sees
    // key control and is free to show the details.
    GCTX_HIDSetUsingTouch(FALSE);
    if (w->keyMode) w->flags |= VSKW_RM_FLAG_KEY_DECISION;
    SetArrows(w);
    return KIND_CHOSEN;
  }
  switch (result) {
    case FRAMELIST_SHOW:
      StoreListPos(w);
      if (TouchInUse()) QJL_SndSEPlay(SE_MOVE);
      if (w->list) FrameList_SetRowPalette(w->list, FrameList_GetCursor(w->list), 1);
      // Touch stays in use here, unlike for a chosen row, so in key mode this flag is what lets
      // Input show the details.
      if (w->keyMode) w->flags |= VSKW_RM_FLAG_KEY_DECISION;
      SetArrows(w);
      return KIND_KEYS;
    case FRAMELIST_PAGE_UP:
    case FRAMELIST_FIRST_ROW:
      // Makes step 305 wait until the arrow has played its pressed sequence.
      w->flags |= VSKW_RM_FLAG_PREV;
      VskwRecordMonitor_SetActorSequence(w, GROUP_BUTTONS, 1, 12);
      return KIND_MOVED;
    case FRAMELIST_PAGE_DOWN:
    case FRAMELIST_LAST_ROW:
      w->flags |= VSKW_RM_FLAG_NEXT;
      VskwRecordMonitor_SetActorSequence(w, GROUP_BUTTONS, 2, 13);
      return KIND_MOVED;
    case FRAMELIST_MOVE:
    case FRAMELIST_SCROLL:
    case FRAMELIST_BAR: return KIND_MOVED;
    case FRAMELIST_JUMP_TOP:
    case FRAMELIST_JUMP_BOTTOM:
      if (w->list) FrameList_SetCursor(w->list, FrameList_GetCursor(w->list));
      // A jump can cross many rows, so the marks are placed at rest and not slid in by one row.
      VskwRecordMonitor_UpdateListMarks(w, TRUE);
      return KIND_MOVED;
    default: return KIND_NONE;
  }
}

void VskwRecordMonitor_Input(VskwRecordMonitorWork *w) {
  // While details are still being printed the list is not run either, so a new choice cannot
  // overtake the text of the last one.
  if (!PrintQueue_IsEmpty(w->queue)) return;
  const u32 kind = VskwRecordMonitor_HandleListResult(w, w->list ? FrameList_Main(w->list) : FRAMELIST_NONE);
  if (kind == KIND_MOVED) {
    // Step 300 keeps the list running until it rests. Under touch control the details are hidden
    // meanwhile, as they no longer match the list.
    w->subStep = 300;
    VskwRecordMonitor_ShowDetails(w, FALSE);
  }
  // Here 1 asks for the details, 2 means the list is moving and 0 that nothing happened; leaving
  // is considered only for 0.
  u32 a = kind == KIND_MOVED ? 2 : kind == KIND_CHOSEN || kind == KIND_KEYS ? 1 : 0;
  const u32 b = kind;
  // Left by step 300 after a move and by InitMode at the start. It turns a pass without list input
  // into a request for the details.
  if (w->flags & VSKW_RM_FLAG_CHANGED) {
    w->flags &= ~VSKW_RM_FLAG_CHANGED;
    a = 1;
  }
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (a == 0) {
    const BOOL touched = QJL_HIDGetTouchPressedRect(sVskwRecordMonitorTouchRectPages[0]) == 0;
    if (touched || (keys & KEY_B)) {
      // Step 200 waits for this animation before it leaves. The touch state is set from how the
      // button was pressed.
      VskwRecordMonitor_SetActorSequence(w, GROUP_BUTTONS, 0, 9);
      w->subStep = 200;
      QJL_SndSEPlay(SE_BAR);
      GCTX_HIDSetUsingTouch(touched);
    }
  }
  if (a == 1) w->flags |= VSKW_RM_FLAG_SHOW;
  // The first key (B too) only enters key mode.
  if (!w->keyMode && ((keys & 0xFFF) || b == KIND_CHOSEN)) {
    // Replaces a step chosen above, even the 200 for leaving. As keyMode stays set, a second press
    // of B gets through.
    w->subStep = 1;
    w->keyMode = 1;
  }
  if (w->flags & VSKW_RM_FLAG_SHOW) {
    // The active flag is first set in step 2, after key mode has begun, so this cannot overwrite
    // the step 1 set just above. Before that, a request is dropped.
    if ((w->flags & VSKW_RM_FLAG_DETAILS_ACTIVE) && (!TouchInUse() || (w->flags & VSKW_RM_FLAG_KEY_DECISION))) {
      ShowDetailsEntry(w);
      // Step 310 holds back the details layer until the queued text is drawn.
      w->subStep = 310;
      w->flags &= ~VSKW_RM_FLAG_KEY_DECISION;
      w->flags |= VSKW_RM_FLAG_DETAILS_WAIT;
    }
    w->flags &= ~VSKW_RM_FLAG_SHOW;
  }
  if (!(w->flags & VSKW_RM_FLAG_CURSOR_SHOWN)) {
    if (w->list) FrameList_ShowCursor(w->list);
    w->flags |= VSKW_RM_FLAG_CURSOR_SHOWN;
  }
  VskwRecordMonitor_UpdateScrollBar(w);
}

// ---------------------------------------------------------------- the modes

void VskwRecordMonitor_InitMode(VskwRecordMonitorWork *w) {
  // Runs once, as the next frame already finds mode 1. It hides the icons, list sprites and marks,
  // and leaves the buttons as created.
  w->mode = 1;
  w->touchPage = 0;
  for (u32 i = 0; i < kGroupSize[GROUP_ICONS]; i++) VskwRecordMonitor_SetActorVisible(w, GROUP_ICONS, i, FALSE);
  for (u32 i = 0; i < kGroupSize[GROUP_LIST]; i++) VskwRecordMonitor_SetActorVisible(w, GROUP_LIST, i, FALSE);
  for (u32 i = 0; i < kGroupSize[GROUP_MARKS]; i++) VskwRecordMonitor_SetActorVisible(w, GROUP_MARKS, i, FALSE);
  VskwRecordMonitor_SetActorVisible(w, GROUP_LIST, 0, w->entryCount > 7);
  // Has to follow the hiding above, as it makes the marks that are needed visible again.
  VskwRecordMonitor_UpdateListMarks(w, TRUE);
  w->flags |= VSKW_RM_FLAG_MAIN_STARTED | VSKW_RM_FLAG_CHANGED;
}

void VskwRecordMonitor_ExitMode(VskwRecordMonitorWork *w) {
  // A nextMode of -1 is the signal for leaving and not an index, so it is not copied.
  if (w->nextMode != -1) w->mode = w->nextMode;
  QJL_BGSysClearScr(6);
  QJL_BGSysQueueScrLoad(6);
  StoreListPos(w);
}

// A step machine, one step per frame. Step 0 finishes the list and 10 picks the start; 1 and 2
// play the opening; 100 takes input; 300 and 305 wait out a scroll; 310 waits for text; 200
// leaves. Steps 305 and 310 lead back to 100.
void VskwRecordMonitor_MainMode(VskwRecordMonitorWork *w) {
  switch (w->subStep) {
    case 0:
      if (!(w->flags & VSKW_RM_FLAG_LIST_DRAWN)) {
        // Tries again each frame until the drawing is complete. A missing list counts as drawn, so
        // the screen can still be left.
        if (w->list && !FrameList_Draw(w->list)) break;
        w->flags |= VSKW_RM_FLAG_LIST_DRAWN;
      }
      w->subStep = 10;
      break;
    case 10:
      // Under key control the opening plays at once. Under touch control input starts right away,
      // and the opening waits for the first key or chosen row.
      if (!w->keyMode && !TouchInUse()) {
        w->keyMode = 1;
        w->subStep = 1;
      } else {
        w->subStep = 100;
      }
      break;
    case 1:
      // Of the layers 0 to 3 only layer 1 stays on while the opening marks play. Step 2 swaps it
      // for layers 2 and 3, and step 310 adds layer 0.
      QJL_BGSysSetBGEnabled(0, FALSE);
      QJL_BGSysSetBGEnabled(1, TRUE);
      QJL_BGSysSetBGEnabled(2, FALSE);
      QJL_BGSysSetBGEnabled(3, FALSE);
      for (u32 i = 0; i < 3; i++) {
        VskwRecordMonitor_SetActorVisible(w, GROUP_MARKS, MARK_OPENING + i, TRUE);
        VskwRecordMonitor_SetActorSequence(w, GROUP_MARKS, MARK_OPENING + i, (u16)(7 + i));
      }
      w->subStep = 2;
      break;
    case 2:
      for (u32 i = 0; i < 3; i++)
        if (VskwRecordMonitor_IsActorAnimating(w, GROUP_MARKS, MARK_OPENING + i)) return;
      QJL_BGSysSetBGEnabled(1, FALSE);
      QJL_BGSysSetBGEnabled(2, TRUE);
      QJL_BGSysSetBGEnabled(3, TRUE);
      ShowDetailsEntry(w);
      w->flags |= VSKW_RM_FLAG_DETAILS_ACTIVE | VSKW_RM_FLAG_DETAILS_WAIT;
      w->subStep = 310;
      break;
    case 100: VskwRecordMonitor_Input(w); break;
    case 200:
      if (VskwRecordMonitor_IsActorAnimating(w, GROUP_BUTTONS, 0)) break;
      // RunStateCore looks at nextMode right after this call, so the run ends in the same frame.
      w->mode++;
      w->nextMode = -1;
      break;
    case 300:
      // Results other than NONE are dropped while the list moves. The position is stored
      // afterwards, when the selection is settled.
      if (!w->list || FrameList_Main(w->list) == FRAMELIST_NONE) {
        StoreListPos(w);
        w->flags |= VSKW_RM_FLAG_CHANGED;
        w->subStep = 305;
      }
      break;
    case 305:
      // Waits for the pressed arrow only. SetArrows below gives both arrows their resting
      // sequences and would cut the animation short.
      if ((w->flags & VSKW_RM_FLAG_PREV) && VskwRecordMonitor_IsActorAnimating(w, GROUP_BUTTONS, 1)) break;
      if ((w->flags & VSKW_RM_FLAG_NEXT) && VskwRecordMonitor_IsActorAnimating(w, GROUP_BUTTONS, 2)) break;
      w->flags &= ~(VSKW_RM_FLAG_PREV | VSKW_RM_FLAG_NEXT);
      SetArrows(w);
      w->subStep = 100;
      break;
    case 310:
      if (!PrintQueue_IsEmpty(w->queue)) break;
      // The layer is switched on once the queue is empty, so the details appear with finished
      // text.
      if (w->flags & VSKW_RM_FLAG_DETAILS_WAIT) {
        VskwRecordMonitor_ShowDetails(w, TRUE);
        w->flags &= ~VSKW_RM_FLAG_DETAILS_WAIT;
      }
      w->subStep = 100;
      break;
    default: break;
  }
}

// Goes from 0 to 10, waits there until Main reports the wipe as finished, then runs the current
// mode once per frame at 100. DONE is what Main waits for before it fades out.
void VskwRecordMonitor_RunStateCore(VskwRecordMonitorWork *w) {
  switch (w->runState) {
    case 0: w->runState = 10; break;
    case 10:
      if (w->flags & VSKW_RM_FLAG_WIPED_IN) w->runState = 100;
      break;
    case 100:
      // Guards the table of three modes against a higher index.
      if (w->mode > 2) {
        w->runState = VSKW_RECORD_MONITOR_DONE;
        break;
      }
      sVskwRecordMonitorModes[w->mode](w);
      if (w->nextMode == -1) w->runState = VSKW_RECORD_MONITOR_DONE;
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- set-up and tear-down

void VskwRecordMonitor_Setup(VskwRecordMonitorWork *w) {
  w->entryCount = 20;
  w->lastMarkScroll = -1;
  // Gives unused entries a record number of 0xFF in place of 0, which is a real record.
  for (VskwRecordMonitorEntry &e : w->entries) e = VskwRecordMonitorEntry{0xFF, 0, 0, 0};
  u32 length = 0;
  w->positions = (s16 *)QJL_ArcSysReadHeapNewLZGetLen((ARCID)ARCHIVE, POSITION_MEMBER, FALSE, Heap(w), &length);
  // The length is in bytes and a value takes two, so 132 bytes give 66 values. Position checks
  // against this count.
  w->positionCount = w->positions ? length / 2 : 0;
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)MSG_ARCHIVE, MSG_FILE, Heap(w));
  w->entryCount = 0;
  // Must come before the details and the list, which are built from these entries.
  VskwRecordMonitor_LoadMovies(w);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)ARCHIVE, Heap(w))) {
    for (u32 i = 0; i < 3 && sVskwRecordMonitorPalettes[i].target != END; i++) {
      const VskwRmLoad &l = sVskwRecordMonitorPalettes[i];
      if (l.target < G2DIO_PLTT_TYPES)
        QJL_G2DIOLoadArcVCLR(arc, l.member, l.target, l.first * 32u, l.first * 32u, l.count * 32u, Heap(w));
    }
    for (u32 i = 0; i < 3 && sVskwRecordMonitorChars[i].target != END; i++)
      if (sVskwRecordMonitorChars[i].target < BG_LAYER_COUNT)
        QJL_BGSysLoadArcVCGRStatic(arc, sVskwRecordMonitorChars[i].member, sVskwRecordMonitorChars[i].target,
                                   sVskwRecordMonitorChars[i].first, 0, FALSE, Heap(w));
    for (u32 i = 0; i < 5 && sVskwRecordMonitorScreens[i].target != END; i++)
      if (sVskwRecordMonitorScreens[i].target < BG_LAYER_COUNT)
        QJL_G2DIOLoadVSCRSync(arc, sVskwRecordMonitorScreens[i].member, sVskwRecordMonitorScreens[i].target,
                              sVskwRecordMonitorScreens[i].first, 0, 0, FALSE, Heap(w));
    QJL_ArcToolFree(arc);
  }
  // Palette rows added to layer 7's three screens and the bar's first 24
  // rows, within the layers' buffers.
  QJL_BGSys *bg = QJL_BGSysGet();
  // The top four bits of a screen entry are its palette row, so adding 0x6000 turns 0x0012 into
  // 0x6012, row 6. The bar gets row 8, the row its palette is loaded to below at 8 * 32 bytes.
  const struct { u32 layer, entries; u16 add; } adds[2] = {{7, 3 * 32 * 32, 0x6000}, {5, 24 * 32, 0x8000}};
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle((ARCID)getUIVarcIdx(), Heap(w))) {
    QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, 0, 8 * 32, 32, Heap(w));
    AppMenuCommon_LoadBarScreen(ui, 5, Heap(w), 0, 0);
    QJL_ArcToolFree(ui);
  }
  // Runs after the screens of both layers are loaded, because it changes their buffers in place
  // and then sends them again.
  for (const auto &a : adds) {
    u16 *s = QJL_BGSysIsScrHeapExists(a.layer);
    if (!s || !bg) continue;
    // The buffer size is in bytes and an entry takes two, hence the halving. A buffer smaller than
    // the table expects is changed only up to its end.
    const u32 n = a.entries < bg->layers[a.layer].screenBufferSize / 2 ? a.entries : bg->layers[a.layer].screenBufferSize / 2;
    for (u32 e = 0; e < n; e++) s[e] = (u16)(s[e] + a.add);
    QJL_BGSysLoadScr(a.layer);
  }
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, 6, G2DIO_PLTT_SUB_BG, 0, 10 * 32, 32, Heap(w));
  QJL_G2DIOLoadVCLR((ARCID)ARCHIVE, 1, G2DIO_PLTT_MAIN_BG, 0, 10 * 32, 32, Heap(w));
  VskwRecordMonitor_InitActors(w);
  // The windows have to exist before the labels and details are printed, as Print ignores a
  // missing window.
  CreateWindows(w, SET1, sVskwRecordMonitorSubWindowPages[0], sizeof sVskwRecordMonitorSubWindows);
  CreateWindows(w, SET0, sVskwRecordMonitorWindows, sizeof sVskwRecordMonitorWindows);
  VskwRecordMonitor_PrintLabels(w);
  // The selection is still 0 here, so this prints the first entry, plus the player line that later
  // calls leave out.
  VskwRecordMonitor_PrintMovie(w, FALSE);
  VskwRecordMonitor_CreateList(w);
  SetArrows(w);
  QJL_BGSysMoveBGReq(7, 0, sVskwRecordMonitorBGPos[0].x);
  QJL_BGSysMoveBGReq(7, 3, sVskwRecordMonitorBGPos[0].y);
  // Keeps the printed details out of sight until ShowDetails switches the layer on.
  QJL_BGSysSetBGEnabled(0, FALSE);
}

void VskwRecordMonitor_Cleanup(VskwRecordMonitorWork *w) {
  // Records whose details were shown are marked as seen here, on leaving, and not at the moment
  // they are shown.
  if (ZuridovuSave *save = Save(w))
    for (s32 i = 0; i < w->entryCount; i++)
      if (w->entries[i].flags & VSKW_RECORD_SHOWN) ZuridovuSave_MarkRecordSeen(save, w->entries[i].record);
  if (w->positions) QJL_HeapFree(w->positions);
  w->positions = nullptr;
  for (auto &set : w->windows)
    for (PrintWindow &p : set) {
      if (p.window) BmpWin_Free(p.window);
      p = PrintWindow{};
    }
  if (w->messages) QJL_MsgDataFree(w->messages);
  w->messages = nullptr;
  if (w->list) FrameList_Free(w->list);
  w->list = nullptr;
  // Sprites go before the resource slots, since they were created from the data in them.
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 i = 0; i < VSKW_RECORD_MONITOR_RESOURCES; i++) {
    switch (w->resourceKinds[i]) {
      case RES_PLTT: ClActSys_FreePltt(w->resources[i]); break;
      case RES_CHARS: ClActSys_FreeChars(w->resources[i]); break;
      case RES_CELLS: ClActSys_FreeCellAnims(w->resources[i]); break;
      default: break;
    }
    // Clearing the kind keeps a second pass from freeing the slot again.
    w->resourceKinds[i] = RES_NONE;
  }
  G2_BlendNone();
}

// ---------------------------------------------------------------- the process

int VskwRecordMonitor_Init(QJL_Proc *proc, int *, void *param, void *) {
  // Overlay and heap come first, because everything after them is allocated from that heap. Main
  // and Exit receive the work created here.
  QJL_OvlLoad(VSKW_RECORD_MONITOR_OVERLAY);
  QJL_HeapCreateChild(1, VSKW_RECORD_MONITOR_HEAP, VSKW_RECORD_MONITOR_HEAP_SIZE);
  const HeapID heap = (HeapID)VSKW_RECORD_MONITOR_HEAP;
  auto *w = (VskwRecordMonitorWork *)QJL_ProcInitSubsystem(proc, sizeof(VskwRecordMonitorWork), heap);
  // The zeroes are the starting states: mode 0, step 0, run state 0, first entry selected, no key
  // mode.
  std::memset(w, 0, sizeof *w);
  w->heapId = (u16)heap;
  w->param = (ZuridovuRecordMonitorParam *)param;
  w->graphic = VskwRecordMonitorGraphic_Create(1, heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  // Needs the graphic, font, queue and word set made above, as it loads into the layers and prints
  // at once.
  VskwRecordMonitor_Setup(w);
  StartWipe(w, WIPE_BRIGHTNESS_IN);
  return 1;
}

int VskwRecordMonitor_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (VskwRecordMonitorWork *)work;
  // Waits for the wipe in, then for the run state to be done, starts the wipe out and ends when
  // that has finished. Returning 1 ends the process, 0 keeps it running.
  switch (w->mainStep) {
    case 0:
      if (QJL_WipeIsFinished()) w->flags |= VSKW_RM_FLAG_WIPED_IN, w->mainStep = 1;
      break;
    case 1:
      if (w->runState == VSKW_RECORD_MONITOR_DONE) w->mainStep = 2;
      break;
    case 2:
      StartWipe(w, WIPE_BRIGHTNESS_OUT);
      w->mainStep = 3;
      break;
    default:
      if (QJL_WipeIsFinished()) return 1;
      break;
  }
  // The state runs before the windows and sprites are brought up to date, so its changes are drawn
  // in the same frame. This goes on during both wipes.
  VskwRecordMonitor_RunStateCore(w);
  VskwRecordMonitor_FlushWindows(w);
  VskwRecordMonitorGraphic_Update(w->graphic);
  return 0;
}

int VskwRecordMonitor_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VskwRecordMonitorWork *)work;
  // Comes first, as it frees windows, sprites and resources that need the graphic system still in
  // place.
  VskwRecordMonitor_Cleanup(w);
  if (w->words) QJL_WordSetSystemFree(w->words);
  PrintQueue_Clear(w->queue);
  PrintQueue_Free(w->queue);
  if (w->font) QJL_FontFree(w->font);
  VskwRecordMonitorGraphic_Free(w->graphic);
  QJL_ProcReleaseSubsystem(proc);
  // The heap goes after everything allocated from it, and the overlay after the heap.
  QJL_HeapDelete(VSKW_RECORD_MONITOR_HEAP);
  QJL_OvlUnload(VSKW_RECORD_MONITOR_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VSKW_RECORD_MONITOR_PROC_FUNCTIONS = {VskwRecordMonitor_Init, VskwRecordMonitor_Main,
                                                                 VskwRecordMonitor_Exit};

}  // namespace QZ_NS
