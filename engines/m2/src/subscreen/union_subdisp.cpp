// The union room panel's rows, icons and knob. The chat log's lines come
// from other players' beacons: their states past the table show an empty
// row, and line numbers are always taken through the log's own ring.
#include "m2/union_subdisp.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/game_comm_sys.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/union_main.h"

namespace QZ_NS {

QZ_MACHDATA static UnionSubdispSetups sBGSetups;
QZ_ASSET(QZ_GAME_CODE, "union_subdisp_sBGSetups", sBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,u16,u8*2,s16*2")
QZ_MACHDATA static u8 sIconStates[UNION_SUBDISP_ICONS];
QZ_ASSET(QZ_GAME_CODE, "union_subdisp_sIconStates", sIconStates, "u8")

namespace {

enum : u32 {
  ROW_PIXELS = 56,
  KEEP_LINES = 29,
  PLACE_SPAN = 27,
  KEY_STEP = 3,
  ICON_X = 32,
  ICON_DX = 48,
  ICON_REACH = 10,
  KNOB_REACH = 11,
  TRACK_LEFT = 232,
  TRACK_RIGHT = 256,
  TRACK_TOP = 27,
  LINE_RIGHT = 232,
  SE_SCROLL = 1352,
  SE_ICON = 1355,
  SE_LINE = 1356,
  KIND_GREETING_ICON = 0,
  UNION_COMM_KIND = 3,
  STATE_SENTENCE = 0,
  LAST_STATE = 5,
  PANEL_HEAP = 21,
};

s32 Min(s32 a, s32 b) { return a < b ? a : b; }
s32 Max(s32 a, s32 b) { return a > b ? a : b; }

// The row that shows line n with view line v, or -1.
s32 RowOf(s32 n, s32 v) {
  const s32 r = v >= 3 ? n - (v - 2) : n;
  return r >= 0 && r < (s32)UNION_SUBDISP_ROWS ? r : -1;
}

void ClearRow(UnionSubdisp *w, u32 row) {
  w->rowLines[row] = -1;
  w->rowStates[row] = 0;
}

void MoveRow(UnionSubdisp *w, UnionChatLog *log, u32 from, u32 to, s32 p) {
  if (w->rowModes[from] == w->rowModes[to]) {
    w->rowLines[to] = w->rowLines[from];
    w->rowPalettes[to] = w->rowPalettes[from];
    w->rowStates[to] = w->rowStates[from];
    return;
  }
  UnionSubdisp_DrawLine(w, log, p - 2 + (s32)from, to);
}

void SetIconPalettes(UnionSubdisp *w, s32 selected) {
  for (u32 i = 0; i < UNION_SUBDISP_ICONS; i++) w->iconPalettes[i] = (s32)i == selected ? 1 : 0;
}

u8 ChatStateOf(u32 kind) {
  switch (kind) {
    case 1: return 2;
    case 2: return 3;
    case 4: return 4;
    case 5: return 5;
    default: return 0;
  }
}

} // namespace

UnionWork *UnionSubdisp_GetUnionWork(UnionSubdisp *w) {
  GameCommSys *comm = w->system ? GSYS_GetGameCommSystem(w->system) : nullptr;
  // Another kind's work is no union room's.
  if (!comm || GameCommSys_BootCheck(comm) != UNION_COMM_KIND) return nullptr;
  return (UnionWork *)GameCommSys_GetWork(comm);
}

void UnionSubdisp_DrawLine(UnionSubdisp *w, UnionChatLog *log, s32 line, u32 row) {
  if (row >= UNION_SUBDISP_ROWS) return;
  ClearRow(w, row);
  const UnionChatLine *l = line >= 0 ? UnionChat_GetLine(log, line) : nullptr;
  if (!l) return;
  w->rowPalettes[row] = l->gender ? 2 : 0;
  w->rowLines[row] = line;
  w->rowStates[row] = l->state;
  if (l->state == STATE_SENTENCE)
    w->rowModes[row] = UNION_SUBDISP_ROW_SENTENCE;
  else if (l->state <= LAST_STATE)
    w->rowModes[row] = UNION_SUBDISP_ROW_MESSAGE;
}

void UnionSubdisp_DrawAllLines(UnionSubdisp *w, UnionChatLog *log) {
  const s32 v = log->view;
  for (s32 k = 0, row = Min(v, 2); row >= 0 && v - k >= 0; k++, row--) UnionSubdisp_DrawLine(w, log, v - k, (u32)row);
}

void UnionSubdisp_ScrollRows(UnionSubdisp *w, UnionChatLog *log, s32 d) {
  const s32 p = log->drawn;
  if (d <= 0) {
    for (s32 k = 0; k <= d + 2; k++) MoveRow(w, log, (u32)(d + 2 - k), (u32)(2 - k), p);
    for (s32 k = -d - 1; k >= 0; k--) UnionSubdisp_DrawLine(w, log, p + d - 2 + k, (u32)k);
  } else {
    for (s32 k = 0; k <= 2 - d; k++) MoveRow(w, log, (u32)(d + k), (u32)k, p);
    for (s32 k = 3 - d; k <= 2; k++) UnionSubdisp_DrawLine(w, log, p + d - 2 + k, (u32)k);
  }
}

void UnionSubdisp_UpdateChat(UnionSubdisp *w, UnionChatLog *log) {
  if (log->drawn == log->view) return;
  if (log->newest > 2) {
    const s32 d = log->view - log->drawn;
    if (d > 2 || d < -2 || log->drawn < 2)
      UnionSubdisp_DrawAllLines(w, log);
    else
      UnionSubdisp_ScrollRows(w, log, d);
    QJL_SndSEPlay(SE_SCROLL);
  } else {
    for (s32 n = log->drawn; n <= log->view; n++)
      if (n >= 0) UnionSubdisp_DrawLine(w, log, n, (u32)n);
  }
  log->drawn = log->view;
}

u32 UnionSubdisp_KnobStep(s32 newest) {
  const s32 range = Max(Min(newest, KEEP_LINES) - 2, 0);
  return range == 0 ? 0x8000u : 0x8000u / (u32)range;
}

void UnionSubdisp_PlaceKnob(UnionSubdisp *w, UnionChatLog *log) {
  const s32 n = log->newest;
  if (n - log->view > (s32)PLACE_SPAN) log->view = n - PLACE_SPAN;
  w->knobY = (s16)(UNION_SUBDISP_KNOB_BOTTOM - (s32)(((u32)(n - log->view) * UnionSubdisp_KnobStep(n)) >> 8));
}

void UnionSubdisp_DragKnob(UnionSubdisp *w, UnionChatLog *log) {
  const s32 n = log->newest;
  const s32 range = Max(Min(n, KEEP_LINES) - 2, 0);
  const u32 step = UnionSubdisp_KnobStep(n);
  const u32 t = ((u32)(w->knobY - UNION_SUBDISP_KNOB_TOP) << 8) + step / 2;
  s32 j = 0;
  for (s32 k = 1; k <= range; k++)
    if (step * (u32)k < t) j++;
  s32 view = n + j - range;
  if (view < 3) view = Min(n, 2);
  if (view < 0 || view > n) view = n;
  log->view = view;
}

BOOL UnionSubdisp_KnobTouch(UnionSubdisp *w) {
  u32 x, y;
  if (!QJL_HIDGetTouchHeldPoint(&x, &y)) return FALSE;
  if (w->knobGrabbed) {
    w->knobY = (s16)Max(Min((s32)y, UNION_SUBDISP_KNOB_BOTTOM), UNION_SUBDISP_KNOB_TOP);
    return TRUE;
  }
  if (!QJL_HIDIsTouchPressed()) return FALSE;
  const s32 dx = (s32)x - (s32)UNION_SUBDISP_KNOB_X, dy = (s32)y - w->knobY;
  return dx >= -(s32)KNOB_REACH && dx <= (s32)KNOB_REACH && dy >= -(s32)KNOB_REACH && dy <= (s32)KNOB_REACH;
}

BOOL UnionSubdisp_TrackTouch(UnionSubdisp *w) {
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  if (x <= TRACK_LEFT || x >= TRACK_RIGHT || y <= TRACK_TOP || y > UNION_SUBDISP_KNOB_BOTTOM) return FALSE;
  w->knobY = (s16)y;
  return TRUE;
}

void UnionSubdisp_ScrollByKeys(UnionSubdisp *w, UnionChatLog *log, u32 typed) {
  const s32 n = log->newest;
  if (n < 3) return;
  if (typed & KEY_L) log->view = Max(log->view - (s32)KEY_STEP, n >= 31 ? n - (s32)KEEP_LINES : 2);
  if (typed & KEY_R) log->view = Min(log->view + (s32)KEY_STEP, n);
}

BOOL UnionSubdisp_UpdateIcons(UnionSubdisp *w, UnionWork *uw) {
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  for (u32 i = 0; i < UNION_SUBDISP_ICONS; i++) {
    const s32 dx = (s32)x - (s32)(ICON_X + ICON_DX * i), dy = (s32)y - (s32)sBGSetups.iconY;
    if (dx <= -(s32)ICON_REACH || dx >= (s32)ICON_REACH || dy <= -(s32)ICON_REACH || dy >= (s32)ICON_REACH) continue;
    if (i == KIND_GREETING_ICON && uw) {
      uw->greetingPending = 1;
      return FALSE;
    }
    const u8 kind = sIconStates[i];
    w->wantedKind = w->wantedKind == kind ? 0 : kind;
    SetIconPalettes(w, w->wantedKind ? (s32)i : -1);
    QJL_SndSEPlay(SE_ICON);
    return TRUE;
  }
  return FALSE;
}

void UnionSubdisp_StartFlash(UnionSubdisp *w, UnionChatLog *log, u32 line) {
  UnionSubdispFlash *slot = nullptr;
  for (UnionSubdispFlash &f : w->flashes)
    if (!slot && f.remaining > 0 && f.line == line) slot = &f;
  for (UnionSubdispFlash &f : w->flashes)
    if (!slot && f.remaining == 0) slot = &f;
  for (UnionSubdispFlash &f : w->flashes)
    if (!slot && ((s32)f.line > log->view || (s32)f.line <= log->view - 3)) slot = &f;
  if (!slot) return;
  slot->remaining = UNION_SUBDISP_FLASH_FRAMES;
  slot->line = (u8)line;
}

void UnionSubdisp_RunFlashes(UnionSubdisp *w, UnionChatLog *log) {
  for (UnionSubdispFlash &f : w->flashes) {
    if (f.remaining <= 0) continue;
    if (--f.remaining > 0) continue;
    const s32 r = RowOf(f.line, log->view);
    if (r < 0 || w->rowLines[r] != (s32)f.line) continue;
    if (w->rowPalettes[r] == 1) w->rowPalettes[r] = 0;
    if (w->rowPalettes[r] == 3) w->rowPalettes[r] = 2;
  }
}

void UnionSubdisp_TouchLine(UnionSubdisp *w, UnionWork *uw) {
  u32 x, y;
  if (!uw || !QJL_HIDGetTouchPressedPoint(&x, &y) || x > LINE_RIGHT) return;
  UnionChatLog *log = &uw->chat;
  s32 row = -1;
  for (u32 r = 0; r < UNION_SUBDISP_ROWS && row < 0; r++)
    if (y >= ROW_PIXELS * r && y <= ROW_PIXELS * r + ROW_PIXELS) row = (s32)r;
  if (row < 0 || row > log->newest || w->rowPalettes[row] > 3) return;
  if (w->rowPalettes[row] == 0) w->rowPalettes[row] = 1;
  if (w->rowPalettes[row] == 2) w->rowPalettes[row] = 3;
  const s32 v = log->view;
  const u32 line = (u32)(row + (v >= 3 ? v - 2 : 0));
  UnionSubdisp_StartFlash(w, log, line);
  if (const UnionChatLine *l = UnionChat_GetLine(log, (s32)line))
    std::memcpy(uw->situ.focusMac, l->mac, UNION_MAC_SIZE);
  for (UnionSubdispFlash &f : w->flashes)
    if (f.remaining > 0 && f.line != line) f.remaining = 1;
  QJL_SndSEPlay(SE_LINE);
}

UnionSubdisp *UnionSubdisp_Create(GameSystem *system) {
  // The field map's heap (21 in the running game).
  Field *field = system ? GSYS_GetField(system) : nullptr;
  const HeapID heap = field ? field->heapId : (HeapID)PANEL_HEAP;
  UnionSubdisp *w = (UnionSubdisp *)QJL_HeapAlloc(heap, sizeof(UnionSubdisp), TRUE);
  w->system = system;
  for (u32 r = 0; r < UNION_SUBDISP_ROWS; r++) {
    w->rowLines[r] = -1;
    w->rowPalettes[r] = UNION_SUBDISP_NO_PALETTE;
  }
  w->knobY = UNION_SUBDISP_KNOB_BOTTOM;
  if (UnionWork *uw = UnionSubdisp_GetUnionWork(w)) {
    w->wantedKind = UnionMain_GetWantedKind(uw);
    UnionSubdisp_DrawAllLines(w, &uw->chat);
    uw->chat.drawn = uw->chat.view;
    s32 selected = -1;
    for (u32 i = 0; i < UNION_SUBDISP_ICONS; i++)
      if (w->wantedKind && sIconStates[i] == w->wantedKind) selected = (s32)i;
    SetIconPalettes(w, selected);
  }
  return w;
}

void UnionSubdisp_Free(UnionSubdisp *w) {
  if (!w) return;
  if (UnionWork *uw = UnionSubdisp_GetUnionWork(w)) uw->greetingPending = 0;
  QJL_HeapFree(w);
}

void UnionSubdisp_UpdateAltFrame(UnionSubdisp *w, BOOL active) {
  if (!w) return;
  UnionWork *uw = UnionSubdisp_GetUnionWork(w);
  if (uw) {
    if (uw->situ.ownLinePending) {
      UnionChat_AppendLine(uw, nullptr, &uw->situ.sentence, uw->situ.chatState);
      uw->situ.ownLinePending = 0;
    }
    UnionSubdisp_UpdateChat(w, &uw->chat);
    if (uw->chat.newest > 2) {
      w->knobVisible = 1;
      if (w->sprites[UNION_SUBDISP_ICONS]) ClActor_SetVisible(w->sprites[UNION_SUBDISP_ICONS], TRUE);
    }
  }
  if (active) {
    if (UnionSubdisp_UpdateIcons(w, uw) && uw) {
      const u8 state = ChatStateOf(w->wantedKind);
      if (state) UnionComm_SetState(uw, state);
    }
    w->knobGrabbed = UnionSubdisp_KnobTouch(w) ? 1 : 0;
    if (!w->knobGrabbed) w->knobGrabbed = UnionSubdisp_TrackTouch(w) ? 1 : 0;
    if (!w->knobGrabbed && uw) UnionSubdisp_ScrollByKeys(w, &uw->chat, GCTX_HIDGetTypedKeys());
  }
  if (uw) {
    if (w->knobGrabbed)
      UnionSubdisp_DragKnob(w, &uw->chat);
    else
      UnionSubdisp_PlaceKnob(w, &uw->chat);
    if (active) UnionSubdisp_TouchLine(w, uw);
    UnionSubdisp_RunFlashes(w, &uw->chat);
  }
  if (uw) UnionMain_SetWantedKind(uw, w->wantedKind);
}

} // namespace QZ_NS
