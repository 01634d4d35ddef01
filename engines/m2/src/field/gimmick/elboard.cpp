// The electric board's message loop: each message scrolls its texture by
// its own animation, asks the next one to start once its text and a gap
// have passed and stops once the whole window has; the board's time lets
// its owner put the loop back where it was.
#include "m2/elboard.h"

#include "g3d/g3d_obj.h"

#include "m2/font.h"
#include "m2/g3d_object.h"
#include "m2/msgdata.h"
#include "m2/season_banner.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Drops the 12 fraction bits: 0x1800, one and a half frames, gives 1.
u32 WholeFrames(FX_fx32 t) { return (u32)(t >> 12); }

// Guards the binding, stepping and frame calls below, so a message without an actor or animation
// still keeps time but moves nothing.
BOOL HasAnm(const ElboardMessage *m) {
  return m->actor && QJL_G3DActorGetAnm(m->actor, m->animation) != nullptr;
}

// Unbinds first so that a bind never links the animation twice.
void Bind(ElboardMessage *m) {
  if (!HasAnm(m)) return;
  QJL_G3DActorUnbindAnm(m->actor, m->animation);
  QJL_G3DActorBindAnm(m->actor, m->animation);
}
void Unbind(ElboardMessage *m) {
  if (HasAnm(m)) QJL_G3DActorUnbindAnm(m->actor, m->animation);
}
void ResetFrame(ElboardMessage *m) {
  if (HasAnm(m)) QJL_G3DActorResetAnmFrame(m->actor, m->animation);
}

// Zero frames makes both of a message's limits zero, so such a message asks for its successor and
// stops on its first update with a positive step.
FX_fx32 FrameCount(const ElboardMessage *m) {
  if (!HasAnm(m)) return 0;
  const QVS_G3dAnmObj *o = QJL_G3DAnmGetRenderObj(QJL_G3DActorGetAnm(m->actor, m->animation));
  return o ? QVS_G3dAnmObjGetNumFrame(o) : 0;
}

QJL_G3DRes *TextureResource(QJL_G3DActor *actor) {
  QJL_G3DMdl *mdl = actor ? QJL_G3DActorGetMdl(actor) : nullptr;
  return mdl ? QJL_G3DMdlGetTexResource(mdl) : nullptr;
}

}  // namespace

// Rounds to the nearest 1/4096, halves away from zero, because the cast truncates: 0.3 is 1228.8,
// becomes 1229.3 and ends as 1229.
FX_fx32 Elboard_ToFx(float v) {
  const float scaled = v * 4096.0f + (v > 0 ? 0.5f : -0.5f);
  return (FX_fx32)scaled;
}

Elboard *Elboard_Create(const ElboardSetup *setup) {
  Elboard *b = (Elboard *)QJL_HeapAlloc(setup->heapId, sizeof(Elboard), TRUE);
  b->heapId = setup->heapId;
  b->capacity = setup->capacity;
  b->windowWidth = setup->windowWidth;
  b->gap = setup->gap;
  b->actor = setup->actor;
  b->count = 0;
  b->time = 0;
  // A board of capacity 0 still gets one slot, since requests[0] is written below whatever the
  // capacity.
  const u32 n = setup->capacity ? setup->capacity : 1;
  b->messages = (ElboardMessage **)QJL_HeapAlloc(b->heapId, n * sizeof(ElboardMessage *), TRUE);
  b->requests = (u32 *)QJL_HeapAlloc(b->heapId, n * sizeof(u32), TRUE);
  // The standing request that lets message 0 start on the first update; later requests come from
  // the running messages.
  b->requests[0] = 1;
  b->font = QJL_FontCreate(ELBOARD_FONT_ARC, 0, 0, 0, b->heapId);
  return b;
}

// The board's font must exist by now, because the text's width in that font sets the message's
// timing. The message data and string buffers are released before returning, and the actor is
// borrowed from the board.
ElboardMessage *ElboardMessage_Create(Elboard *board, const ElboardMessageSetup *setup, u8 index) {
  ElboardMessage *m = (ElboardMessage *)QJL_HeapAlloc(board->heapId, sizeof(ElboardMessage), TRUE);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, setup->msgArc, setup->msgFile, board->heapId);
  QJL_StrBuf *text;
  if (setup->wordSet) {
    QJL_StrBuf *pattern = QJL_MsgDataLoadStrbufNew(msg, setup->msgId);
    text = QJL_StrBufCreate(ELBOARD_TEXT_CHARS, board->heapId);
    QJL_WordSetFormatStrbuf(setup->wordSet, text, pattern);
    QJL_StrBufFree(pattern);
  } else {
    text = QJL_MsgDataLoadStrbufNew(msg, setup->msgId);
  }
  // Measured after the words are filled in, so the timing follows the text as shown.
  const u32 width = QJL_FontGetBlockWidth(text, board->font, 1);
  m->scoreboard = ElScoreboard_Create(TextureResource(board->actor), setup->textureName, setup->paletteName, text,
                                      board->windowWidth * 14, 1, board->heapId);
  QJL_StrBufFree(text);
  QJL_MsgDataFree(msg);
  m->actor = board->actor;
  m->animation = setup->animation;
  // FrameCount reads the actor and animation, so both must be set first.
  const FX_fx32 frames = FrameCount(m);
  // Text plus gap as a share of ELBOARD_SPAN, scaled to the animation's length: if they cover half
  // the span of a 200-frame animation, the trigger is frame 100.
  m->triggerFrame = FX_MulFunc(Elboard_ToFx((float)(width + board->gap * ELBOARD_CELL) / (float)ELBOARD_SPAN), frames);
  // The same share with the window's width in place of the gap, so a gap narrower than the window
  // puts the trigger before the end.
  m->endFrame = FX_MulFunc(Elboard_ToFx((float)(width + board->windowWidth * ELBOARD_CELL) / (float)ELBOARD_SPAN), frames);
  m->index = index;
  m->active = 0;
  m->nextRequested = 0;
  m->elapsed = 0;
  Unbind(m);
  ResetFrame(m);
  return m;
}

void ElboardMessage_Free(ElboardMessage *m) {
  if (!m) return;
  ElScoreboard_Free(m->scoreboard);
  QJL_HeapFree(m);
}

void ElboardMessage_Start(ElboardMessage *m) {
  if (m->active) return;
  m->active = 1;
  m->nextRequested = 0;
  m->elapsed = 0;
  Bind(m);
  ResetFrame(m);
}

// Leaves elapsed and nextRequested as they are; Start clears both.
void ElboardMessage_Stop(ElboardMessage *m) {
  if (!m->active) return;
  m->active = 0;
  Unbind(m);
  ResetFrame(m);
}

void Elboard_AddMessage(Elboard *board, const ElboardMessageSetup *setup) {
  if (board->count >= board->capacity) return;
  // The slot number doubles as the message's index, which picks its entry in requests.
  board->messages[board->count] = ElboardMessage_Create(board, setup, board->count);
  board->count++;
}

void Elboard_UpdateMessage(Elboard *board, ElboardMessage *m, FX_fx32 step) {
  if (m->active) {
    ElScoreboard_Update(m->scoreboard);
    if (HasAnm(m)) QJL_G3DActorStepAnmFrame(m->actor, m->animation, step);
    m->elapsed += step;
    // nextRequested limits this to one request per run. Without it the request would be raised
    // again after the next message had consumed it, and that message would run twice.
    if (m->elapsed > m->triggerFrame && !m->nextRequested) {
      // The modulus closes the loop: the last message asks for message 0, and a lone message asks
      // for itself and restarts once it has stopped.
      board->requests[(m->index + 1) % board->count] = 1;
      m->nextRequested = 1;
    }
    if (m->elapsed > m->endFrame) ElboardMessage_Stop(m);
  } else if (board->requests[m->index] == 1) {
    ElboardMessage_Start(m);
    board->requests[m->index] = 0;
  }
}

void Elboard_Update(Elboard *board, FX_fx32 step) {
  // Going in index order lets an idle message pick up its predecessor's request in the same pass.
  for (u32 i = 0; i < board->count; i++) Elboard_UpdateMessage(board, board->messages[i], step);
  board->time += step;
}

// A message starts where the triggers of those before it add up. With triggers of 100, 80 and 60
// frames the starts are 0, 100 and 180 and the cycle is 240, so frame 250 lands at 10, early in
// message 0.
void Elboard_SetTime(Elboard *board, FX_fx32 time) {
  const s32 t = time >> 12;
  board->time = time;
  const u32 count = board->count;
  if (!count) return;
  const HeapID tail = (HeapID)(board->heapId | HEAPID_TAIL);
  s32 *start = (s32 *)QJL_HeapAlloc(tail, count * sizeof(s32), TRUE);
  s32 cycle = 0;
  for (u32 i = 0; i < count; i++) {
    start[i] = cycle;
    cycle += (s32)WholeFrames(board->messages[i]->triggerFrame);
  }
  // A loop of no whole frame has no place to put the messages: the time
  // alone is kept.
  if (cycle > 0) {
    for (u32 i = 0; i < count; i++) board->requests[i] = 0;
    const s32 at = t % cycle;
    for (u32 j = 0; j < count; j++) {
      ElboardMessage *m = board->messages[j];
      s32 local = at - start[j];
      const s32 trigger = (s32)WholeFrames(m->triggerFrame), end = (s32)WholeFrames(m->endFrame);
      // Strictly above 0: on its very start frame a message stays idle, and its predecessor,
      // sitting exactly on its trigger and not yet ended, makes the request on the next step.
      m->active = 0 < local && local < end;
      m->nextRequested = trigger < local && local < end;
      if (local < 0) local = 0;
      // The fraction of the given time is dropped here, though board->time keeps it.
      m->elapsed = local * 4096;
      if (HasAnm(m)) QJL_G3DActorSetAnmFrame(m->actor, m->animation, &m->elapsed);
      if (m->active)
        Bind(m);
      else
        Unbind(m);
    }
    // No earlier message in the cycle can request message 0 at this point, so it is set running
    // directly.
    if (at == 0) {
      board->messages[0]->active = 1;
      Bind(board->messages[0]);
    }
    // A separate pass, because it needs the final active flags, including message 0's set just
    // above.
    for (u32 j = 0; j < count; j++) {
      const u32 next = (j + 1) % count;
      board->requests[next] = board->messages[j]->nextRequested && !board->messages[next]->active;
    }
  }
  QJL_HeapFree(start);
}

FX_fx32 Elboard_GetTime(const Elboard *board) { return board->time; }
u16 Elboard_GetHeapID(const Elboard *board) { return board->heapId; }
u32 Elboard_GetMessageCount(const Elboard *board) { return board->count; }

void Elboard_Free(Elboard *board) {
  if (!board) return;
  QJL_FontFree(board->font);
  // The messages go before the array that holds their pointers.
  for (u32 i = 0; i < board->count; i++) ElboardMessage_Free(board->messages[i]);
  QJL_HeapFree(board->messages);
  QJL_HeapFree(board->requests);
  QJL_HeapFree(board);
}

}  // namespace QZ_NS
