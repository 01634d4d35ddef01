// The creature status screen: its process, the frame loop, the bar's keys
// and buttons, stepping between creatures and pages behind a mosaic, and
// the record access its pages share.
#include "m2/vstatus.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_tick.h"

#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/mcss.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/main.h"
#include "m2/bmpwin.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The bar's eight touch buttons and the end row: {top, bottom, left, right}.
QZ_MACHDATA static u8 sBarRects[36] = {};
// Its 36 bytes make nine entries of four, eight buttons and the end row. VStatus_Main hands the
// table to QJL_HIDGetTouchPressedRect and keeps the result as a VSTATUS_BAR_ id, so the order of
// the entries must match those ids.
QZ_ASSET(QZ_GAME_CODE, "vstatus_sBarRects", sBarRects, "u8")

namespace {
// P_ values are parameter ids for the record getters, SE_ values are sounds, and SEQ_ values are
// animation sequences of the bar's actors. NO_DRAWN is what drawnIndex holds until the first draw.
enum : u32 {
  PARENT_HEAP = 1,
  VBLANK_PRIORITY = 8,
  ICON_SCREEN = 1,
  SHORTCUT_FIRST = 9,
  NO_DRAWN = 255,
  P_SPECIES = 5,
  P_FRIENDSHIP = 9,
  P_EGG = 76,
  P_FORM = 111,
  P_EXISTS = 169,
  SE_CHANGE = 1636,
  SE_PAGE = 1637,
  SE_BACK = 1361,
  SE_CLOSE = 1366,
  SE_SHORTCUT = 1606,
  SEQ_UP = 3,
  SEQ_UP_NONE = 17,
  SEQ_UP_PRESSED = 11,
  SEQ_DOWN = 2,
  SEQ_DOWN_NONE = 16,
  SEQ_DOWN_PRESSED = 10,
  SEQ_SHORTCUT_OFF = 6,
  SEQ_SHORTCUT_ON = 7,
  SEQ_CLOSE_PRESSED = 8,
  SEQ_BACK_PRESSED = 9,
  CRY_VOLUME = 64,
  FORMAT_CAPACITY = 16,
  WIPE_DIVISION = 6,
};

GameData *Data(VStatusWork *w) { return w->param->gameData; }
HeapID Heap(const VStatusWork *w) { return (HeapID)w->heapId; }
// VStatus_Init turns VSTATUS_MODE_FORGET_ANY into this mode before it asks, so one test covers
// both kinds of forgetting until VStatus_Exit puts the mode back.
BOOL IsForget(const VStatusWork *w) { return w->param->mode == VSTATUS_MODE_FORGET; }

// The bar's helpers accept a null actor and do nothing.
void Seq(ClActor *a, u32 seq) {
  if (a) ClActor_SetSequence(a, (u16)seq);
}
void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}
// A null actor counts as finished, so nothing that waits for an animation can hang on a missing
// one.
BOOL AnimRunning(ClActor *a) { return a && ClActor_IsAnimActive(a); }

// The stored record of position i of the source, or null.
BoxVsk *BoxAt(VStatusWork *w, u32 i) {
  // The position is checked against the caller's count first, and a party also against its own
  // capacity.
  VStatusParam *p = w->param;
  if (!p->source || i >= p->count) return nullptr;
  switch (p->sourceKind) {
  case VSTATUS_SOURCE_SINGLE: return i == 0 ? VoskParty_GetBoxVsk((PartyVsk *)p->source) : nullptr;
  case VSTATUS_SOURCE_PARTY: {
    VoskParty *party = (VoskParty *)p->source;
    if (i >= (u32)VoskParty_GetCapacity(party)) return nullptr;
    PartyVsk *c = VoskParty_GetVsk(party, i);
    return c ? VoskParty_GetBoxVsk(c) : nullptr;
  }
  // Box records lie back to back in raw form, so record 3 starts three raw sizes past the source.
  case VSTATUS_SOURCE_BOX: return (BoxVsk *)((u8 *)p->source + (size_t)i * QVL_GetVskRawSize());
  default: return nullptr;
  }
}

void NewBoxAsParty(VStatusWork *w) {
  // Only a box source needs this, as its records have no party form of their own. The old pointer
  // is overwritten, so FreeBoxAsParty has to run first when one is held.
  if (w->param->sourceKind != VSTATUS_SOURCE_BOX) return;
  BoxVsk *b = BoxAt(w, w->index);
  w->boxAsParty = b ? boxVskRegenToPartyVsk(b, Heap(w)) : nullptr;
}

void FreeBoxAsParty(VStatusWork *w) {
  if (!w->boxAsParty) return;
  VoskParty_ClearVsk(w->boxAsParty);
  QJL_HeapFree(w->boxAsParty);
  // Clearing the pointer makes a second call do nothing.
  w->boxAsParty = nullptr;
}

// The page modules' Load, Unload, Draw and Clear by page id.
void PageLoad(VStatusWork *w, u32 page) {
  // The forget page has no object of its own: it works on w->skill through separate functions. An
  // id outside the four cases is ignored, here and in the functions below.
  switch (page) {
  case VSTATUS_PAGE_INFO: VStaInfo_Load(w, w->info); break;
  case VSTATUS_PAGE_SKILL: VStaSkill_Load(w, w->skill); break;
  case VSTATUS_PAGE_RIBBON: VStaRibbon_Load(w, w->ribbon); break;
  case VSTATUS_PAGE_FORGET: VStaSkill_LoadForget(w, w->skill); break;
  default: break;
  }
}
void PageUnload(VStatusWork *w, u32 page) {
  switch (page) {
  case VSTATUS_PAGE_INFO: VStaInfo_Unload(w, w->info); break;
  case VSTATUS_PAGE_SKILL: VStaSkill_Unload(w, w->skill); break;
  case VSTATUS_PAGE_RIBBON: VStaRibbon_Unload(w, w->ribbon); break;
  case VSTATUS_PAGE_FORGET: VStaSkill_UnloadForget(w, w->skill); break;
  default: break;
  }
}
void PageDraw(VStatusWork *w, u32 page) {
  switch (page) {
  case VSTATUS_PAGE_INFO: VStaInfo_Draw(w, w->info); break;
  case VSTATUS_PAGE_SKILL: VStaSkill_Draw(w, w->skill); break;
  case VSTATUS_PAGE_RIBBON: VStaRibbon_Draw(w, w->ribbon); break;
  case VSTATUS_PAGE_FORGET: VStaSkill_DrawForget(w, w->skill); break;
  default: break;
  }
}
void PageClear(VStatusWork *w, u32 page) {
  switch (page) {
  case VSTATUS_PAGE_INFO: VStaInfo_Clear(w, w->info); break;
  case VSTATUS_PAGE_SKILL: VStaSkill_Clear(w, w->skill); break;
  case VSTATUS_PAGE_RIBBON: VStaRibbon_Clear(w, w->ribbon); break;
  case VSTATUS_PAGE_FORGET: VStaSkill_ClearForget(w, w->skill); break;
  default: break;
  }
}
void PageMain(VStatusWork *w, u32 page) {
  switch (page) {
  case VSTATUS_PAGE_INFO: VStaInfo_Main(w, w->info); break;
  case VSTATUS_PAGE_SKILL:
  // Unlike loading and drawing, the frame work of the skill and forget pages is one shared
  // function.
  case VSTATUS_PAGE_FORGET: VStaSkill_Main(w, w->skill); break;
  case VSTATUS_PAGE_RIBBON: VStaRibbon_Main(w, w->ribbon); break;
  default: break;
  }
}

// Gives both engines the same size, the vertical value being twice the horizontal: step 3 sets 3
// and 6, and step 0 leaves the picture unblurred.
void SetMosaicSize(u32 step) {
  G2_SetBGMosaicSize(step, 2 * step);
  G2S_SetBGMosaicSize(step, 2 * step);
}

void ArrowIdle(VStatusWork *w) {
  // An arrow still marked pending is playing its pressed animation and is left alone; VStatus_Main
  // settles it when that ends. The null argument means only the answer is wanted, not the
  // position.
  if (!w->upArrowPending) Seq(w->barActors[VSTATUS_BAR_UP], VStatus_FindVoskel(w, FALSE, nullptr) ? SEQ_UP : SEQ_UP_NONE);
  if (!w->downArrowPending)
    Seq(w->barActors[VSTATUS_BAR_DOWN], VStatus_FindVoskel(w, TRUE, nullptr) ? SEQ_DOWN : SEQ_DOWN_NONE);
}

void ShowShortcut(VStatusWork *w) {
  // The page range check also guards the index into shortcutRegistered, since the forget page has
  // no shortcut.
  if (w->page >= 0 && w->page <= (s32)VSTATUS_PAGE_RIBBON && VStatus_IsFromFieldMenu(w))
    Seq(w->barActors[VSTATUS_BAR_SHORTCUT], w->shortcutRegistered[w->page] ? SEQ_SHORTCUT_ON : SEQ_SHORTCUT_OFF);
}

void ToggleShortcut(VStatusWork *w) {
  // Changes only the copy in the work; VStatus_Exit writes the flags to the game data. The caller
  // must have checked that the page has a shortcut.
  u32 &flag = w->shortcutRegistered[w->page];
  flag = flag ? 0 : 1;
  Seq(w->barActors[VSTATUS_BAR_SHORTCUT], flag ? SEQ_SHORTCUT_ON : SEQ_SHORTCUT_OFF);
  QJL_SndSEPlay(SE_SHORTCUT);
}

void Close(VStatusWork *w, u32 code, u32 bar, u32 seq, u32 sound) {
  // The code is kept twice: VStatus_Main returns exitCode once the wipe out is over, while
  // param->result is what the opener reads.
  w->exitCode = code;
  w->param->result = (u8)code;
  w->state = VSTATUS_STATE_CLOSING;
  Seq(w->barActors[bar], seq);
  // The closing state waits for this actor's pressed animation before it starts the wipe.
  w->closingActor = w->barActors[bar];
  QJL_SndSEPlay((u16)sound);
}

// Steps to the next or previous creature; false when there is none.
BOOL Step(VStatusWork *w, BOOL forward) {
  // The index has to change before the redraw starts, because VStatus_StartRedraw compares it with
  // drawnIndex to decide what to reload.
  if (!VStatus_ChangeVoskel(w, forward)) return FALSE;
  VStatus_StartRedraw(w);
  if (forward) {
    Seq(w->barActors[VSTATUS_BAR_UP], SEQ_UP);
    Seq(w->barActors[VSTATUS_BAR_DOWN], SEQ_DOWN_PRESSED);
    // Marks only the pressed arrow as pending. The opposite one can go straight to its normal
    // look, as the creature just left lies that way.
    w->downArrowPending = 1, w->upArrowPending = 0;
  } else {
    Seq(w->barActors[VSTATUS_BAR_UP], SEQ_UP_PRESSED);
    Seq(w->barActors[VSTATUS_BAR_DOWN], SEQ_DOWN);
    w->upArrowPending = 1, w->downArrowPending = 0;
  }
  QJL_SndSEPlay(SE_CHANGE);
  return TRUE;
}

void TurnPage(VStatusWork *w, s32 page) {
  // Only the wanted page changes here; shownPage keeps naming the old one until
  // VStatus_UpdateRedraw has cleared it.
  w->page = page;
  VStatus_StartRedraw(w);
  QJL_SndSEPlay(SE_PAGE);
}

// Keys: only the first one present is acted on; true when it was handled.
BOOL HandleKeys(VStatusWork *w) {
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  // A failed step returns FALSE without trying the other keys, so B held down together with DOWN
  // does nothing on the last creature.
  if (typed & KEY_DOWN) return Step(w, TRUE);
  if (typed & KEY_UP) return Step(w, FALSE);
  if (typed & KEY_RIGHT) {
    // The last page is 1 without ribbons and 2 with them: on page 1 with hasRibbon 1 the test is 1
    // >= 2, so the turn goes ahead. An egg stays on its page.
    if (w->page >= 1 + (w->hasRibbon ? 1 : 0) || w->isEgg) return FALSE;
    TurnPage(w, w->page + 1);
    return TRUE;
  }
  if (typed & KEY_LEFT) {
    if (w->page <= 0 || w->isEgg) return FALSE;
    TurnPage(w, w->page - 1);
    return TRUE;
  }
  if (pressed & KEY_B) {
    Close(w, VSTATUS_RESULT_BACK, VSTATUS_BAR_BACK, SEQ_BACK_PRESSED, SE_BACK);
    return TRUE;
  }
  if ((pressed & KEY_X) && VStatus_IsFromFieldMenu(w)) {
    Close(w, VSTATUS_RESULT_CLOSE, VSTATUS_BAR_CLOSE, SEQ_CLOSE_PRESSED, SE_CLOSE);
    return TRUE;
  }
  if ((pressed & KEY_Y) && VStatus_IsFromFieldMenu(w)) {
    // On a page without a shortcut Y still counts as handled, which keeps touch from being looked
    // at in this frame.
    if (w->page <= (s32)VSTATUS_PAGE_RIBBON) ToggleShortcut(w);
    return TRUE;
  }
  return FALSE;
}

BOOL HandleTouch(VStatusWork *w) {
  // FALSE means the press changed nothing, and HandleInput then leaves usingTouch as it was. No
  // button, -1, ends in the default case.
  switch (w->touchButton) {
  case VSTATUS_BAR_INFO:
    if (w->page == (s32)VSTATUS_PAGE_INFO) return FALSE;
    TurnPage(w, VSTATUS_PAGE_INFO);
    return TRUE;
  case VSTATUS_BAR_SKILL:
    if (w->page == (s32)VSTATUS_PAGE_SKILL || w->isEgg) return FALSE;
    TurnPage(w, VSTATUS_PAGE_SKILL);
    return TRUE;
  case VSTATUS_BAR_RIBBON:
    if (w->page == (s32)VSTATUS_PAGE_RIBBON || w->isEgg || w->hasRibbon != 1) return FALSE;
    TurnPage(w, VSTATUS_PAGE_RIBBON);
    return TRUE;
  case VSTATUS_BAR_SHORTCUT:
    if (w->page > (s32)VSTATUS_PAGE_RIBBON || !VStatus_IsFromFieldMenu(w)) return FALSE;
    ToggleShortcut(w);
    return TRUE;
  case VSTATUS_BAR_UP: return Step(w, FALSE);
  case VSTATUS_BAR_DOWN: return Step(w, TRUE);
  case VSTATUS_BAR_CLOSE:
    if (!VStatus_IsFromFieldMenu(w)) return FALSE;
    Close(w, VSTATUS_RESULT_CLOSE, VSTATUS_BAR_CLOSE, SEQ_CLOSE_PRESSED, SE_CLOSE);
    return TRUE;
  case VSTATUS_BAR_BACK:
    Close(w, VSTATUS_RESULT_BACK, VSTATUS_BAR_BACK, SEQ_BACK_PRESSED, SE_BACK);
    return TRUE;
  default: return FALSE;
  }
}

void HandleInput(VStatusWork *w) {
  // Input waits until all queued text is printed, so a new redraw cannot start while the last
  // one's text is still coming out.
  if (w->inputEnabled != 1 || !PrintQueue_IsEmpty(w->printQueue)) return;
  // Keys win over touch within a frame. The flag records which was used last and goes back to the
  // input system in VStatus_Exit.
  if (HandleKeys(w)) {
    w->usingTouch = 0;
    return;
  }
  if (HandleTouch(w)) w->usingTouch = 1;
}

// VStatus_Main passes 1 to reveal the screen after the first draw and 0 to cover it when closing.
void Wipe(VStatusWork *w, u32 type) { QJL_WipeSet(0, type, type, 0, WIPE_DIVISION, 1, Heap(w)); }

void DrawFrame(VStatusWork *w) {
  PrintQueue_Main(w->printQueue);
  ClActSys_Draw();
  if (w->mcssSys) MCSSSys_Update(w->mcssSys);
  // The 3D drawing has to fall between this reset and the buffer swap request that ends the frame.
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
  if (w->mcssSys) MCSSSys_Draw(w->mcssSys);
  QJL_G3DSysReqSwapBuffers();
}

// The returned string is new and belongs to the caller; without message data it is null, which the
// helpers below accept.
QJL_StrBuf *Message(VStatusWork *w, u32 msgId) { return w->msgData ? QJL_MsgDataLoadStrbufNew(w->msgData, msgId) : nullptr; }

QJL_StrBuf *Formatted(VStatusWork *w, QJL_WordSet *words, u32 msgId) {
  QJL_StrBuf *raw = Message(w, msgId);
  if (!raw) return nullptr;
  // The result buffer holds FORMAT_CAPACITY characters, 16, which limits any text printed through
  // a word set. The unexpanded string is freed here and the result passes to the caller.
  QJL_StrBuf *out = QJL_StrBufCreate(FORMAT_CAPACITY, Heap(w));
  if (words) QJL_WordSetFormatStrbuf(words, out, raw);
  else QJL_StrBufCopy(out, raw);
  QJL_StrBufFree(raw);
  return out;
}

void Queue(VStatusWork *w, QJL_Bitmap *bitmap, QJL_StrBuf *s, s32 x, s32 y, u16 colour) {
  // Takes over the string: it is freed even when a missing bitmap, queue or font keeps it from
  // being printed, so callers must not use or free it afterwards.
  if (!s) return;
  if (bitmap && w->printQueue && w->font) PrintQueue_PrintColor(w->printQueue, bitmap, x, y, s, w->font, colour);
  QJL_StrBufFree(s);
}

s32 Width(VStatusWork *w, const QJL_StrBuf *s) { return s && w->font ? (s32)QJL_FontGetBlockWidth(s, w->font, 0) : 0; }

QJL_Bitmap *Bitmap(BmpWin *window) { return window ? BmpWin_GetBitmap(window) : nullptr; }

} // namespace

// ---------------------------------------------------------------- record access

BoxVsk *VStatus_GetBoxVsk(VStatusWork *w) {
  if (w->param->sourceKind > VSTATUS_SOURCE_BOX) return nullptr;
  return BoxAt(w, w->index);
}

PartyVsk *VStatus_GetPartyVsk(VStatusWork *w) {
  VStatusParam *p = w->param;
  switch (p->sourceKind) {
  case VSTATUS_SOURCE_SINGLE: return (PartyVsk *)p->source;
  case VSTATUS_SOURCE_PARTY:
    return p->source && w->index < p->count ? VoskParty_GetVsk((VoskParty *)p->source, w->index) : nullptr;
  // For a box this is the party form made by NewBoxAsParty for the current index, or null if there
  // was no record.
  case VSTATUS_SOURCE_BOX: return w->boxAsParty;
  default: return nullptr;
  }
}

void VStatus_SetDecrypted(VStatusWork *w, BOOL on) {
  PartyVsk *party = VStatus_GetPartyVsk(w);
  // A box source has two records to switch, the party form and the stored one. Calls come in
  // pairs, TRUE before a group of reads and FALSE after it, and only the exact value TRUE
  // decrypts.
  if (party) {
    if (on == TRUE) VoskParty_DecryptVsk(party);
    else VoskParty_EncryptVsk(party, TRUE);
  }
  if (w->param->sourceKind != VSTATUS_SOURCE_BOX) return;
  if (BoxVsk *box = VStatus_GetBoxVsk(w)) {
    if (on == TRUE) QVL_VskDecrypt(box);
    else QVL_VskReEncrypt(box, TRUE);
  }
}

void VStatus_EnableInput(VStatusWork *w, BOOL on) {
  w->inputEnabled = on ? 1 : 0;
  ClActor **bar = w->barActors;
  if (on) {
    Show(bar[VSTATUS_BAR_INFO], TRUE);
    Show(bar[VSTATUS_BAR_SKILL], TRUE);
    // The ribbon button returns only for a creature that has one, and the shortcut and close
    // buttons only when opened from the field menu.
    Show(bar[VSTATUS_BAR_RIBBON], w->hasRibbon == 1);
    Show(bar[VSTATUS_BAR_UP], TRUE);
    Show(bar[VSTATUS_BAR_DOWN], TRUE);
    if (w->param->fromFieldMenu) Show(bar[VSTATUS_BAR_SHORTCUT], TRUE), Show(bar[VSTATUS_BAR_CLOSE], TRUE);
  } else {
    // The loop stops short of VSTATUS_BAR_BACK, so the back button stays visible while input is
    // off.
    for (u32 i = 0; i < VSTATUS_BAR_BACK; i++) Show(bar[i], FALSE);
  }
}

BOOL VStatus_IsFromFieldMenu(VStatusWork *w) { return w->param->fromFieldMenu == 1; }

BOOL VStatus_HasRibbon(VStatusWork *, BoxVsk *c) {
  if (!c) return FALSE;
  // Each ribbon number is turned into the parameter id to query, and the search ends at the first
  // ribbon the creature has.
  for (u32 i = 0; i < VSTATUS_RIBBONS; i++)
    if (QVL_VskGetParam(c, Ribbon_GetData(i, 0), nullptr) == 1) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- printing

void VStatus_Print(VStatusWork *w, QJL_Bitmap *bitmap, u32 msgId, s32 x, s32 y, u16 colour) {
  Queue(w, bitmap, Message(w, msgId), x, y, colour);
}

void VStatus_PrintToWindow(VStatusWork *w, BmpWin *window, u32 msgId, s32 x, s32 y, u16 colour) {
  VStatus_Print(w, Bitmap(window), msgId, x, y, colour);
}

void VStatus_PrintCentered(VStatusWork *w, QJL_Bitmap *bitmap, u32 msgId, s32 centreX, s32 y, u16 colour) {
  QJL_StrBuf *s = Message(w, msgId);
  // A text 41 wide centred on 64 starts at 64 - 20 = 44, since the halving rounds down. A null
  // string has width 0 and is dropped by Queue.
  Queue(w, bitmap, s, centreX - Width(w, s) / 2, y, colour);
}

void VStatus_PrintFormatted(VStatusWork *w, QJL_Bitmap *bitmap, QJL_WordSet *words, u32 msgId, s32 x, s32 y,
                            u16 colour) {
  Queue(w, bitmap, Formatted(w, words, msgId), x, y, colour);
}

void VStatus_PrintFormattedToWindow(VStatusWork *w, BmpWin *window, QJL_WordSet *words, u32 msgId, s32 x, s32 y,
                                    u16 colour) {
  VStatus_PrintFormatted(w, Bitmap(window), words, msgId, x, y, colour);
}

void VStatus_PrintFormattedRight(VStatusWork *w, QJL_Bitmap *bitmap, QJL_WordSet *words, u32 msgId, s32 rightX, s32 y,
                                 u16 colour) {
  QJL_StrBuf *s = Formatted(w, words, msgId);
  // The text ends at rightX: with rightX 100 and a width of 30 it starts at 70.
  Queue(w, bitmap, s, rightX - Width(w, s), y, colour);
}

void VStatus_PrintFormattedRightToWindow(VStatusWork *w, BmpWin *window, QJL_WordSet *words, u32 msgId, s32 rightX,
                                         s32 y, u16 colour) {
  VStatus_PrintFormattedRight(w, Bitmap(window), words, msgId, rightX, y, colour);
}

// ---------------------------------------------------------------- creatures

BOOL VStatus_FindVoskel(VStatusWork *w, BOOL forward, u16 *outIndex) {
  // Walks from the current creature in one direction without wrapping and without changing
  // w->index, so it also serves to ask whether an arrow should look available.
  const u32 count = w->param->count;
  u32 pos = w->index;
  BOOL found = FALSE;
  for (;;) {
    // The end is tested before moving, which keeps the unsigned position from going below 0. With
    // a count of 6, going forward from 5 stops at once.
    if (forward ? pos + 1 >= count : pos == 0) break;
    pos = forward ? pos + 1 : pos - 1;
    BoxVsk *c = BoxAt(w, pos);
    // Empty places are passed over: from 1 with place 2 empty and 3 filled, the result is 3.
    if (!c || !QVL_VskGetParam(c, P_EXISTS, nullptr)) continue;
    // The wanted page must suit the new creature: eggs are accepted only on the info page, and the
    // ribbon page needs at least one ribbon.
    if (QVL_VskGetParam(c, P_EGG, nullptr) && w->page != (s32)VSTATUS_PAGE_INFO) continue;
    if (w->page == (s32)VSTATUS_PAGE_RIBBON && !VStatus_HasRibbon(w, c)) continue;
    found = TRUE;
    break;
  }
  // Written on failure too, with the last position reached, so it is meaningful only when the
  // function returns TRUE.
  if (outIndex) *outIndex = (u16)pos;
  return found;
}

BOOL VStatus_ChangeVoskel(VStatusWork *w, BOOL forward) {
  u16 next;
  if (!VStatus_FindVoskel(w, forward, &next)) return FALSE;
  w->index = next;
  // The party form belongs to the old index and must be rebuilt before VStatus_LoadVoskel reads
  // through it.
  if (w->param->sourceKind == VSTATUS_SOURCE_BOX) {
    FreeBoxAsParty(w);
    NewBoxAsParty(w);
  }
  VStatus_LoadVoskel(w);
  return TRUE;
}

void VStatus_LoadVoskel(VStatusWork *w) {
  // Caches the facts that input and the bar test every frame, so they need not open the record
  // again.
  VStatus_SetDecrypted(w, TRUE);
  PartyVsk *party = VStatus_GetPartyVsk(w);
  w->isEgg = party ? VoskParty_GetParam(party, P_EGG, nullptr) : 0;
  w->friendship = party ? VoskParty_GetParam(party, P_FRIENDSHIP, nullptr) : 0;
  w->hasRibbon = VStatus_HasRibbon(w, VStatus_GetBoxVsk(w)) ? 1 : 0;
  VStatus_SetDecrypted(w, FALSE);
  // The cry is only requested here; VStatus_UpdateRedraw plays it when the new creature is drawn.
  w->cryPending = 1;
}

// ---------------------------------------------------------------- redraw

void VStatus_StartRedraw(VStatusWork *w) {
  // Swaps the loaded data but draws nothing, so the old picture stays up until
  // VStatus_UpdateRedraw replaces it. The record stays decrypted for all the loads and is closed
  // again at the end.
  VStatus_SetDecrypted(w, TRUE);
  // drawnIndex still names the creature on screen, so a mere page turn skips these reloads.
  if (w->index != w->drawnIndex) {
    if (w->drawnIndex != NO_DRAWN) {
      VStaSub_Unload(w, w->sub);
      VStaRibbon_UnloadVoskel(w, w->ribbon);
    }
    VStaSub_Load(w, w->sub);
    VStaRibbon_LoadVoskel(w, w->ribbon);
  }
  PageUnload(w, w->shownPage);
  PageLoad(w, (u32)w->page);
  // Only a page change goes behind the mosaic; stepping between creatures on the same page redraws
  // directly.
  if ((u32)w->page != w->shownPage) {
    w->mosaicState = VSTATUS_MOSAIC_GROWING;
    w->mosaicStep = 0;
    G2_BG2Mosaic(TRUE);
    G2S_BG1Mosaic(TRUE);
    G2S_BG2Mosaic(TRUE);
  }
  VStatus_SetDecrypted(w, FALSE);
  w->redrawing = 1;
}

BOOL VStatus_UpdateRedraw(VStatusWork *w) {
  // Called once per frame until it returns TRUE. With an empty print queue a page change takes six
  // calls: steps 1, 2 and 3 grow, the third call also draws, and steps 2, 1 and 0 shrink. Without
  // a mosaic one call is enough.
  if (w->mosaicState == (s32)VSTATUS_MOSAIC_GROWING) {
    SetMosaicSize(++w->mosaicStep);
    if (w->mosaicStep >= 3) w->mosaicState = VSTATUS_MOSAIC_HOLDING;
  } else if (w->mosaicState == (s32)VSTATUS_MOSAIC_SHRINKING) {
    SetMosaicSize(--w->mosaicStep);
    if (w->mosaicStep == 0) {
      w->redrawing = 0;
      w->mosaicState = VSTATUS_MOSAIC_NONE;
      return TRUE;
    }
  }
  // Drawing happens only while the mosaic is at its full size or not in use, and after earlier
  // text has finished printing.
  if (!PrintQueue_IsEmpty(w->printQueue) || w->mosaicState == (s32)VSTATUS_MOSAIC_GROWING ||
      w->mosaicState == (s32)VSTATUS_MOSAIC_SHRINKING)
    return FALSE;
  if (w->index != w->drawnIndex) {
    if (w->drawnIndex != NO_DRAWN) VStaSub_Clear(w, w->sub);
    VStaSub_Draw(w, w->sub);
    w->drawnIndex = (u8)w->index;
  }
  // The old page is cleared by its own module before the new one draws, which is why shownPage is
  // updated only further down.
  PageClear(w, w->shownPage);
  PageDraw(w, (u32)w->page);
  ClActor **bar = w->barActors;
  // Eggs and the forget mode have no skill or ribbon page to turn to.
  if (w->isEgg || IsForget(w)) {
    Show(bar[VSTATUS_BAR_SKILL], FALSE);
    Show(bar[VSTATUS_BAR_RIBBON], FALSE);
  } else {
    Show(bar[VSTATUS_BAR_SKILL], TRUE);
    Show(bar[VSTATUS_BAR_RIBBON], w->hasRibbon != 0);
  }
  ArrowIdle(w);
  ShowShortcut(w);
  if (w->cryPending) {
    // The request is used up even for an egg, which stays silent, so it cannot sound later.
    w->cryPending = 0;
    VoskVoice_Release(0);
    if (!w->isEgg) {
      if (PartyVsk *c = VStatus_GetPartyVsk(w)) {
        VoskChatterInfo info;
        VoskVoice_CreateChatterInfo(&info);
        VoskVoice_Play(VoskParty_GetParam(c, P_SPECIES, nullptr), VoskParty_GetParam(c, P_FORM, nullptr), CRY_VOLUME,
                       FALSE, 0, 0, FALSE, &info);
      }
    }
  }
  w->shownPage = (u32)w->page;
  // The new page is in place at the coarsest step, and the following calls bring it into focus.
  if (w->mosaicState == (s32)VSTATUS_MOSAIC_HOLDING) {
    w->mosaicState = VSTATUS_MOSAIC_SHRINKING;
    return FALSE;
  }
  w->redrawing = 0;
  return TRUE;
}

// ---------------------------------------------------------------- life

BOOL VStatus_Init(VStatusWork *w) {
  VStatusParam *p = w->param;
  if (p->index >= p->count && p->count != 0) {
    std::fprintf(stderr, "qzport: the status screen was opened on creature %u of %u; it shows the first\n",
                 (unsigned)p->index, (unsigned)p->count);
    p->index = 0;
  }
  w->index = p->index;
  w->drawnIndex = NO_DRAWN;
  w->scrollFrames = 0;
  w->lastVBlank = (s32)OS_GetVBlankCount();
  w->shownPage = VSTATUS_PAGE_NONE;
  w->inputEnabled = 1;
  w->upArrowPending = w->downArrowPending = 0;
  w->state = VSTATUS_STATE_FIRST_DRAW;
  w->exitCode = 0;
  // The first picture goes through the normal redraw, without a mosaic, while the wipe has not yet
  // opened.
  w->redrawing = 1;
  w->mosaicState = VSTATUS_MOSAIC_NONE;
  w->mosaicStep = 0;
  w->closingActor = nullptr;
  w->touchButton = -1;
  w->usingTouch = GCTX_HIDIsUsingTouch() ? 1 : 0;
  for (s32 &r : w->res) r = -1;
  // The two forget modes are treated as one from here on; forgetAnyMove remembers the difference
  // and lets VStatus_Exit restore the caller's value.
  if (p->mode == VSTATUS_MODE_FORGET_ANY) {
    p->mode = VSTATUS_MODE_FORGET;
    w->forgetAnyMove = 1;
  }
  // Needs w->index, and must come before VStatus_LoadVoskel, which reads a box creature through
  // this form.
  NewBoxAsParty(w);

  VStatus_InitGraphics(w);
  w->sub = VStaSub_Create(w);
  w->info = VStaInfo_Create(w);
  w->skill = VStaSkill_Create(w);
  w->ribbon = VStaRibbon_Create(w);
  VStatus_LoadResources(w);
  VStatus_InitText(w);
  VStatus_CreateActors(w);
  w->vblankTask = QJL_VBlankTCBAdd(VStatus_VBlank, w, VBLANK_PRIORITY);
  w->palPhase = 0;
  VStatus_LoadVoskel(w);

  if (IsForget(w)) {
    w->page = VSTATUS_PAGE_FORGET;
    // VStatus_LoadVoskel has encrypted the record again, so it is opened once more for the page
    // loads.
    VStatus_SetDecrypted(w, TRUE);
    VStaSub_Load(w, w->sub);
    VStaSkill_LoadForget(w, w->skill);
    VStaRibbon_LoadVoskel(w, w->ribbon);
    VStatus_SetDecrypted(w, FALSE);
  } else {
    // A start page beyond the ribbon page falls back to the info page.
    w->page = p->startPage <= VSTATUS_PAGE_RIBBON ? (s32)p->startPage : (s32)VSTATUS_PAGE_INFO;
    // The three pages use the consecutive shortcut ids 9, 10 and 11.
    for (u32 i = 0; i < 3; i++)
      w->shortcutRegistered[i] = GameData_IsShortcutRegistered(Data(w), SHORTCUT_FIRST + i) ? 1 : 0;
    VStatus_SetDecrypted(w, TRUE);
    VStaSub_Load(w, w->sub);
    VStaRibbon_LoadVoskel(w, w->ribbon);
    PageLoad(w, (u32)w->page);
    VStatus_SetDecrypted(w, FALSE);
  }
  QJL_NetSetIconScreen(ICON_SCREEN, Heap(w));
  return TRUE;
}

u32 VStatus_Main(VStatusWork *w) {
  w->prevTouchX = w->touchX, w->prevTouchY = w->touchY;
  // Starting from the last position keeps it unchanged when the screen is not being touched.
  u32 x = w->touchX, y = w->touchY;
  if (QJL_HIDGetTouchHeldPoint(&x, &y)) w->touchX = x, w->touchY = y;
  switch (w->state) {
  case VSTATUS_STATE_FIRST_DRAW:
    if (w->redrawing) VStatus_UpdateRedraw(w);
    // A separate test rather than an else, so the wipe starts in the same frame that completes the
    // first draw.
    if (!w->redrawing) {
      Wipe(w, 1);
      w->state = VSTATUS_STATE_WIPE_IN;
    }
    break;
  case VSTATUS_STATE_WIPE_IN:
    if (QJL_WipeIsFinished()) w->state = VSTATUS_STATE_RUNNING;
    break;
  case VSTATUS_STATE_CLOSING:
    // Waits for the pressed button's animation, unless there is no such actor or an outside exit
    // request cuts it short.
    if (!w->closingActor || !AnimRunning(w->closingActor) || w->param->exitRequest == 1) {
      Wipe(w, 0);
      w->state = VSTATUS_STATE_WIPE_OUT;
    }
    break;
  case VSTATUS_STATE_WIPE_OUT:
    // The one place that returns a nonzero code, which ends the process; the frame is then not
    // drawn again.
    if (QJL_WipeIsFinished()) return w->exitCode;
    break;
  case VSTATUS_STATE_RUNNING: {
    // Read afresh each frame, so a button pressed during a redraw is dropped rather than acted on
    // later.
    w->touchButton = QJL_HIDGetTouchPressedRect(sBarRects);
    if (w->redrawing) {
      VStatus_UpdateRedraw(w);
      break;
    }
    VStaSub_Main(w, w->sub);
    if (w->param->exitRequest == 1) {
      w->exitCode = 1;
      w->state = VSTATUS_STATE_CLOSING;
    }
    HandleInput(w);
    // Input may just have started a redraw, which unloads the shown page's data, so that page must
    // not run in this frame.
    if (w->redrawing) break;
    PageMain(w, w->shownPage);
    break;
  }
  default: break;
  }
  DrawFrame(w);
  VStatus_ScrollBG(w);
  // Once the pressed animation is over, the arrow takes the look that tells whether there is a
  // further creature that way.
  if (w->upArrowPending && !AnimRunning(w->barActors[VSTATUS_BAR_UP])) {
    Seq(w->barActors[VSTATUS_BAR_UP], VStatus_FindVoskel(w, FALSE, nullptr) ? SEQ_UP : SEQ_UP_NONE);
    w->upArrowPending = 0;
  }
  if (w->downArrowPending && !AnimRunning(w->barActors[VSTATUS_BAR_DOWN])) {
    Seq(w->barActors[VSTATUS_BAR_DOWN], VStatus_FindVoskel(w, TRUE, nullptr) ? SEQ_DOWN : SEQ_DOWN_NONE);
    w->downArrowPending = 0;
  }
  VStatus_AnimatePalettes(w);
  return 0;
}

BOOL VStatus_Exit(VStatusWork *w) {
  VStatusParam *p = w->param;
  // The VBlank task works on this same work, so it goes before anything it could use is freed.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  // Tells the opener which creature was on show last.
  p->index = (u8)w->index;
  VStatus_FreeActors(w);
  VStatus_ExitText(w);
  VStatus_FreeResources(w);
  // The creature's ribbon data is unloaded while the ribbon object still exists.
  VStaRibbon_UnloadVoskel(w, w->ribbon);
  VStaRibbon_Free(w, w->ribbon);
  VStaSkill_Free(w, w->skill);
  VStaInfo_Free(w, w->info);
  VStaSub_Free(w, w->sub);
  w->ribbon = nullptr, w->skill = nullptr, w->info = nullptr, w->sub = nullptr;
  VStatus_ExitGraphics(w);
  // In the forget mode the flags were never read from the game data, so writing them back would
  // wipe the player's registrations.
  if (!IsForget(w))
    for (u32 i = 0; i < 3; i++) GameData_SetKeyItemRegistration(Data(w), SHORTCUT_FIRST + i, w->shortcutRegistered[i] != 0);
  if (w->forgetAnyMove) p->mode = VSTATUS_MODE_FORGET_ANY;
  GCTX_HIDSetUsingTouch(w->usingTouch != 0);
  FreeBoxAsParty(w);
  return TRUE;
}

// ---------------------------------------------------------------- process

int VStatus_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work) {
  VStatusWork *w = (VStatusWork *)work;
  // Runs in two calls: the first makes the heap and the work and returns 0, and the next one, with
  // *seq at 1, gets that work as its argument and sets up the screen.
  if (*seq == 0) {
    QJL_HeapCreateChild(PARENT_HEAP, VSTATUS_HEAP, VSTATUS_HEAP_SIZE);
    w = (VStatusWork *)QJL_ProcInitSubsystem(proc, sizeof(VStatusWork), VSTATUS_HEAP);
    // VStatus_Init relies on this for the fields it does not set itself, such as forgetAnyMove and
    // the touch position.
    std::memset(w, 0, sizeof *w);
    w->heapId = VSTATUS_HEAP;
    w->param = (VStatusParam *)param;
    *seq = 1;
    return 0;
  }
  if (!w->param->source || w->param->count == 0) {
    // Nothing to show: the screen closes as with B and sets nothing up.
    std::fprintf(stderr, "qzport: the status screen was opened with no creature; it closes at once\n");
    w->param->result = VSTATUS_RESULT_BACK;
    w->exitCode = VSTATUS_RESULT_BACK;
    // Makes VStatus_ProcMain finish on its first call and VStatus_ProcExit skip VStatus_Exit,
    // which would free things never created.
    w->closedAtOnce = 1;
    return 1;
  }
  return VStatus_Init(w) ? 1 : 0;
}

int VStatus_ProcMain(QJL_Proc *, int *, void *, void *work) {
  VStatusWork *w = (VStatusWork *)work;
  if (w->closedAtOnce) return 1;
  const u32 code = VStatus_Main(w);
  // Codes 1 and 2 end the process and anything else keeps it running, so every way of closing must
  // leave one of these two in exitCode.
  return code == 1 || code == 2 ? 1 : 0;
}

int VStatus_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  VStatusWork *w = (VStatusWork *)work;
  // The flag is read before the work is released, and the work is released before the heap it
  // lives in is deleted.
  if (!w->closedAtOnce) VStatus_Exit(w);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VSTATUS_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VSTATUS_PROC_FUNCTIONS = {VStatus_ProcInit, VStatus_ProcMain, VStatus_ProcExit};

} // namespace QZ_NS
