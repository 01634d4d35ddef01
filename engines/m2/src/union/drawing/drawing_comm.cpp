// The drawing board's commands. The children send their pens to the parent,
// the parent sends one frame of every pen to all, and each machine draws only
// what comes back, so the pictures stay alike. Every record comes from
// another machine: sizes, ids and chunk numbers are checked before use and a
// failing one is dropped.
#include "m2/drawing.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

// Carries pens, pictures and end requests between the machines of a drawing board. Each machine
// gathers its pen in a ring of entries: a child sends slot 0 of the oldest entry, while the parent
// also collects its children's pens there and sends the whole entry to all. Single commands wait
// in a short request list that sends at most one per call. A newcomer's picture goes out in
// chunks, the next one following when the last has come back to the parent. The handlers and the
// frame loop share one DrawingWork.
QZ_MACHDATA NetCommandRow sDrawingCommandTable[DRAWING_COMMANDS] = {
    {DrawingComm_RecvPicture, DrawingComm_GetPictureRecvBuffer},
    {DrawingComm_RecvTouch, nullptr},
    {DrawingComm_RecvAllTouch, nullptr},
    {DrawingComm_RecvNewcomer, nullptr},
    {DrawingComm_RecvPictureEnd, nullptr},
    {DrawingComm_RecvSignal, nullptr},
    {DrawingComm_RecvParentEnd, nullptr},
    {DrawingComm_RecvLeaving, nullptr},
};

namespace {

DrawingWork *Work(void *work) { return (DrawingWork *)work; }
u32 Own() { return QJL_NetGetHandleNetId(NetHandle_GetOwn()); }
u8 Bit(u32 machine) { return (u8)(machine < DRAWING_MACHINES ? 1u << machine : 0); }

// Common gate for the sized records: it needs data, a sender number below DRAWING_MACHINES and at
// least need bytes. A longer record passes, and the handlers then read just the part they know.
BOOL Sized(const char *what, s32 netId, s32 size, u32 need, const void *data) {
  if (data && size >= (s32)need && netId >= 0 && netId < (s32)DRAWING_MACHINES) return TRUE;
  std::fprintf(stderr, "qzport: drawing board %s of %d bytes from machine %d is malformed; it is dropped\n", what,
               (int)size, (int)netId);
  return FALSE;
}

// Counts set bits by clearing the lowest one each turn: 0b1011 becomes 0b1010, then 0b1000, then
// 0, which gives 3.
u32 Bits(u32 mask) {
  u32 n = 0;
  for (; mask; mask &= mask - 1) n++;
  return n;
}

BOOL EntryHasStroke(const DrawingTouch *entry, u32 slots) {
  for (u32 i = 0; i < slots; i++)
    if (Drawing_TouchPoints(&entry[i])) return TRUE;
  return FALSE;
}

// Moves on when the entry being filled or the one before it holds points. A stroke still in the
// ring is thus followed by one entry without points, the lifted pen, and further idle frames reuse
// one entry. With points in entry 4 and none in 5, write goes from 5 to 6 and then stays there.
void Advance(DrawingQueue *q, u32 slots) {
  if (!EntryHasStroke(q->entries[q->write], slots) && !EntryHasStroke(q->entries[Drawing_QueuePrev(q)], slots))
    return;
  q->write = (q->write + 1) % (s32)DRAWING_QUEUE_ENTRIES;
}

BOOL Empty(const DrawingQueue *q) { return q->read == q->write; }

// A failed send returns FALSE, and Drawing_SendRequest then keeps the request at the head of the
// list for its next call.
BOOL SendOne(DrawingWork *w, const DrawingRequest &r) {
  void *own = NetHandle_GetOwn();
  switch (r.command) {
    case DRAWING_CMD_NEWCOMER: {
      const u8 id = (u8)r.value;
      return QJL_NetSendCommandToMachine(own, NET_ALL_MACHINES, r.command, 1, &id, FALSE, FALSE, FALSE);
    }
    case DRAWING_CMD_PICTURE_END:
    case DRAWING_CMD_PARENT_END:
      return QJL_NetSendCommandToMachine(own, NET_ALL_MACHINES, r.command, 0, nullptr, FALSE, FALSE, FALSE);
    case DRAWING_CMD_SIGNAL:
      // The shared signal may have been overwritten since the request was made, so the request's
      // own copy is put back and sent.
      std::memcpy(w->signal, r.signal, sizeof w->signal);
      return QJL_NetSendCommandToMachine(own, NET_ALL_MACHINES, r.command, sizeof r.signal, r.signal, FALSE, FALSE,
                                         FALSE);
    case DRAWING_CMD_LEAVING:
      return QJL_NetSendCommandToMachine(own, NET_ALL_MACHINES, r.command, 0, nullptr, FALSE, FALSE, FALSE);
    default:
      return TRUE;  // nothing to send: the request is done
  }
}

// The parent sends the chunk after the one that came back; a chunk whose echo
// never comes is sent again.
void SendChunk(DrawingWork *w, u32 chunk) {
  // After a refused send chunkUnsent makes UpdateChunk try again on its next call instead of
  // waiting for an echo. chunkAwaited is set in both cases, as UpdateChunk does nothing without
  // it.
  w->chunkUnsent = DrawingComm_SendPicture(w, chunk) ? 0 : 1;
  w->chunkAwaited = 1;
  w->chunkWait = 0;
}

void UpdateChunk(DrawingWork *w) {
  if (!w->chunkAwaited) return;
  if (w->chunkUnsent) {
    SendChunk(w, w->pictureCounter);
    return;
  }
  if (++w->chunkWait < DRAWING_ECHO_WAIT) return;
  std::fprintf(stderr, "qzport: drawing board chunk %u came back to nobody in %u frames; it is sent again\n",
               (unsigned)w->pictureCounter, (unsigned)DRAWING_ECHO_WAIT);
  SendChunk(w, w->pictureCounter);
}

} // namespace

void DrawingComm_AddCommands(DrawingWork *work) {
  NetCommand_AddTable(DRAWING_COMMAND_BASE * 256, sDrawingCommandTable, DRAWING_COMMANDS, work);
}

void DrawingComm_RemoveCommands(void) { NetCommand_RemoveTable(DRAWING_COMMAND_BASE * 256); }

void DrawingComm_LimitEntry(DrawingWork *work, u32 limit) {
  if (work->param && work->param->app) UnionApp_LimitEntry(work->param->app, limit);
}

// ---------------------------------------------------------------- the stroke queue

void Drawing_QueuePush(const DrawingTouch *record, DrawingQueue *queue, u32 slot) {
  // Writes into the entry at write without moving on, so a second push before the advance replaces
  // the first.
  if (slot < DRAWING_MACHINES) queue->entries[queue->write][slot] = *record;
}

// The parent's entry counts as used when any machine's slot has points; a child looks at slot 0
// alone, where its own pen goes.
void Drawing_QueueAdvanceParent(DrawingQueue *queue) { Advance(queue, DRAWING_MACHINES); }
void Drawing_QueueAdvanceChild(DrawingQueue *queue) { Advance(queue, 1); }

s32 Drawing_QueuePrev(const DrawingQueue *queue) {
  return queue->write == 0 ? (s32)DRAWING_QUEUE_ENTRIES - 1 : queue->write - 1;
}

// Copies the oldest entry but leaves it queued. Drawing_QueueNext removes it once the send has
// worked, so a failed send loses no stroke.
BOOL Drawing_QueuePopAll(DrawingTouch *packet, const DrawingQueue *queue) {
  if (Empty(queue)) return FALSE;
  std::memcpy(packet, queue->entries[queue->read], sizeof queue->entries[0]);
  return TRUE;
}

BOOL Drawing_QueuePop(DrawingTouch *record, const DrawingQueue *queue) {
  if (Empty(queue)) return FALSE;
  *record = queue->entries[queue->read][0];
  return TRUE;
}

void Drawing_QueueNext(DrawingQueue *queue) {
  // Wipes the point counts before the entry is reused. Otherwise a machine that sends nothing in
  // the meantime would have its old stroke sent again.
  Drawing_ClearTouchSizes(queue->entries[queue->read]);
  if (!Empty(queue)) queue->read = (queue->read + 1) % (s32)DRAWING_QUEUE_ENTRIES;
}

void Drawing_ClearTouchSizes(DrawingTouch *entry) {
  for (u32 i = 0; i < DRAWING_MACHINES; i++) entry[i].flags &= (u8)~DRAWING_POINTS_MASK;
}

// ---------------------------------------------------------------- sending

BOOL Drawing_RequestSend(DrawingWork *work, u32 command, u32 value) {
  if (work->requestCount >= DRAWING_REQUESTS) {
    std::fprintf(stderr, "qzport: drawing board request 0x%X finds %u waiting; it is dropped\n", (unsigned)command,
                 (unsigned)work->requestCount);
    return FALSE;
  }
  DrawingRequest &r = work->requests[work->requestCount++];
  r.command = command;
  r.value = value;
  // The signal is copied now because work->signal is shared and a later signal may replace it
  // while this request waits.
  std::memcpy(r.signal, work->signal, sizeof r.signal);
  return TRUE;
}

void Drawing_SendRequest(DrawingWork *work) {
  if (QJL_NetIsParent()) UpdateChunk(work);
  if (!work->requestCount || !SendOne(work, work->requests[0])) return;
  // The count drops first, so the move covers just the requests behind the head: with 3 waiting, 2
  // are moved down.
  work->requestCount--;
  std::memmove(work->requests, work->requests + 1, work->requestCount * sizeof work->requests[0]);
}

BOOL Drawing_SendTouch(DrawingWork *work) {
  void *own = NetHandle_GetOwn();
  if (!QJL_NetIsSendQueueEmpty(own)) return FALSE;
  DrawingQueue *q = &work->queue;
  BOOL sent;
  if (QJL_NetIsParent()) {
    if (!Drawing_QueuePopAll(work->allTouch, q)) Drawing_ClearTouchSizes(work->allTouch);
    // Slot 0's extra byte carries the parent's entry state with each frame; the children read it
    // to learn whether somebody is being admitted.
    work->allTouch[0].extra = (u8)work->entryState;
    sent = QJL_NetSendCommandToMachine(own, NET_ALL_MACHINES, DRAWING_CMD_ALL_TOUCH, sizeof work->allTouch,
                                       work->allTouch, FALSE, FALSE, FALSE);
  } else {
    // With nothing queued a record still goes out, but without points, so the last stroke is not
    // repeated.
    if (!Drawing_QueuePop(&work->ownTouch, q)) work->ownTouch.flags &= (u8)~DRAWING_POINTS_MASK;
    sent = QJL_NetSendCommandToMachine(own, NET_ALL_MACHINES, DRAWING_CMD_TOUCH, sizeof work->ownTouch,
                                       &work->ownTouch, FALSE, FALSE, FALSE);
  }
  if (sent) Drawing_QueueNext(q);
  return sent;
}

BOOL DrawingComm_SendPicture(DrawingWork *work, u32 chunk) {
  if (chunk > DRAWING_LAST_CHUNK || !work->canvas) return FALSE;
  u8 *c = work->chunkSend;
  // Clearing first gives the shorter last chunk a zero tail, and the checksum below runs over the
  // full data area for that chunk too.
  std::memset(c, 0, DRAWING_CHUNK_SIZE);
  const u32 n = chunk == DRAWING_LAST_CHUNK ? DRAWING_LAST_CHUNK_DATA : DRAWING_CHUNK_DATA;
  std::memcpy(c, QJL_BitmapGetPixelData(work->canvas) + chunk * DRAWING_CHUNK_DATA, n);
  u32 sum = 0;
  for (u32 i = 0; i < DRAWING_CHUNK_DATA; i += 4)
    sum ^= (u32)c[i] | (u32)c[i + 1] << 8 | (u32)c[i + 2] << 16 | (u32)c[i + 3] << 24;
  for (u32 i = 0; i < 4; i++) c[DRAWING_CHUNK_CHECKSUM + i] = (u8)(sum >> (8 * i));
  c[DRAWING_CHUNK_NUMBER] = (u8)chunk;
  u8 joined = work->param && work->param->app ? UnionApp_GetJoined(work->param->app) : 0;
  // The own handle: the parent is machine 0, and its chunks come back to it.
  return NetCommand_SendHuge(NetHandle_GetOwn(), joined, DRAWING_CMD_PICTURE, DRAWING_CHUNK_SIZE, c);
}

// ---------------------------------------------------------------- receiving

void *DrawingComm_GetPictureRecvBuffer(s32 netId, void *work, s32 size) {
  // The size must match exactly, since the chunk is written straight into the sender's own fixed
  // buffer.
  if (netId < 0 || netId >= (s32)DRAWING_MACHINES || size != (s32)DRAWING_CHUNK_SIZE) {
    std::fprintf(stderr, "qzport: a drawing board chunk of %d bytes from machine %d does not fit; it is dropped\n",
                 (int)size, (int)netId);
    return nullptr;
  }
  return Work(work)->chunkRecv[netId];
}

void DrawingComm_RecvPicture(s32 netId, s32 size, const void *data, void *work, void *) {
  DrawingWork *w = Work(work);
  if (!Sized("chunk", netId, size, DRAWING_CHUNK_SIZE, data) || netId != 0) return;
  const u8 *c = (const u8 *)data;
  const u32 k = c[DRAWING_CHUNK_NUMBER];
  if (k > DRAWING_LAST_CHUNK) {
    std::fprintf(stderr, "qzport: drawing board chunk number %u is past the picture; it is dropped\n", (unsigned)k);
    return;
  }
  if (!QJL_NetIsParent()) {
    const u32 n = k == DRAWING_LAST_CHUNK ? DRAWING_LAST_CHUNK_DATA : DRAWING_CHUNK_DATA;
    // The chunk number alone gives the place: chunk 2 starts at 2 * DRAWING_CHUNK_DATA, so a chunk
    // received twice lands on itself.
    std::memcpy(w->picture + k * DRAWING_CHUNK_DATA, c, n);
    if (w->canvas) std::memcpy(QJL_BitmapGetPixelData(w->canvas), w->picture, DRAWING_PICTURE_SIZE);
    Drawing_ShowCanvas(w);
    return;
  }
  // A repeated echo of a chunk sent again must not skip the next one.
  if (!w->chunkAwaited || k != w->pictureCounter) return;
  // The echo of chunk 0 sends chunk 1 and so on; the echo of the last chunk asks for the
  // picture-end command instead.
  w->chunkAwaited = 0;
  if (w->pictureCounter < DRAWING_LAST_CHUNK) SendChunk(w, ++w->pictureCounter);
  else Drawing_RequestSend(w, DRAWING_CMD_PICTURE_END, 0);
}

// A touch goes into the sender's slot of the entry being filled. Machine 0 is refused because slot
// 0 belongs to the machine's own pen.
void DrawingComm_RecvTouch(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Sized("touch", netId, size, sizeof(DrawingTouch), data) || netId == 0) return;
  DrawingQueue *q = &Work(work)->queue;
  std::memcpy(&q->entries[q->write][netId], data, sizeof(DrawingTouch));
}

void DrawingComm_RecvAllTouch(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Sized("touches", netId, size, sizeof(DrawingTouch) * DRAWING_MACHINES, data) || netId != 0) return;
  std::memcpy(Work(work)->received, data, sizeof Work(work)->received);
}

void DrawingComm_RecvNewcomer(s32 netId, s32 size, const void *data, void *work, void *) {
  DrawingWork *w = Work(work);
  if (!Sized("newcomer", netId, size, 1, data) || netId != 0) return;
  const u32 n = *(const u8 *)data;
  if (n >= DRAWING_MACHINES || w->parentEnded) return;
  Drawing_SetStatus(w, DRAWING_STATUS_NEWCOMER, n);
  // The parent also gets its own announcement, and this is where the transfer starts, from chunk
  // 0.
  if (QJL_NetIsParent() && w->state == 1) {
    w->pictureCounter = 0;
    SendChunk(w, 0);
  }
}

void DrawingComm_RecvPictureEnd(s32 netId, s32, const void *, void *work, void *) {
  DrawingWork *w = Work(work);
  if (netId != 0) return;
  Drawing_SetStatus(w, DRAWING_STATUS_NEWCOMER_DONE, 0);
  // The buffer is emptied for the next newcomer, and the members of this moment become the
  // recorded ones that Drawing_ParentCheck compares with.
  std::memset(w->picture, 0, sizeof w->picture);
  if (w->param && w->param->app) {
    w->recordedCount = UnionApp_CountJoined(w->param->app);
    w->recordedMask = UnionApp_GetJoined(w->param->app);
  }
  w->entryState = DRAWING_ENTRY_OPEN;
}

// The four bytes are the machine, the recorded member count, the kind of signal and the answer. A
// child's signal is completed by the parent and sent on to all; a signal from machine 0 is that
// finished form and is acted on.
void DrawingComm_RecvSignal(s32 netId, s32 size, const void *data, void *work, void *) {
  DrawingWork *w = Work(work);
  if (!Sized("signal", netId, size, 4, data)) return;
  u8 s[4];
  std::memcpy(s, data, sizeof s);
  if (netId != 0) {
    if (!QJL_NetIsParent()) return;
    UnionApp *app = w->param ? w->param->app : nullptr;
    // The machine number comes from the link, not from the record, so the answer goes to the real
    // sender.
    s[0] = (u8)netId;
    s[1] = (u8)w->recordedCount;
    if (s[2] == DRAWING_SIGNAL_END) {
      // Leaving is granted while the membership is settled. With 3 recorded and mask 0b0111, 3
      // joined machines give 1; a fourth one being admitted makes the counts differ and gives 0.
      s[3] = app && w->recordedCount == UnionApp_CountJoined(app) && w->recordedCount == Bits(w->recordedMask);
      if (s[3]) UnionApp_OpenEntry(app);
    }
    // Must come before the request, which takes its copy from w->signal.
    std::memcpy(w->signal, s, sizeof s);
    Drawing_RequestSend(w, DRAWING_CMD_SIGNAL, 0);
    return;
  }
  if (s[2] == DRAWING_SIGNAL_END) {
    if (s[0] != Own()) return;
    if (!s[3]) return Drawing_SetStatus(w, DRAWING_STATUS_END_REFUSED, s[0]);
    w->grantedCount = s[1];
    Drawing_SetStatus(w, DRAWING_STATUS_END_GRANTED, s[0]);
    w->endFlag = 1;
  } else if (s[2] == DRAWING_SIGNAL_LEAVING) {
    // A machine whose own leave was granted has endFlag set and skips the notice, so the leaver
    // does not report itself.
    if (!w->endFlag && s[0] < DRAWING_MACHINES) Drawing_SetStatus(w, DRAWING_STATUS_MEMBER_LEFT, s[0]);
  }
}

void DrawingComm_RecvParentEnd(s32 netId, s32, const void *, void *work, void *) {
  DrawingWork *w = Work(work);
  if (netId != 0) return;
  w->parentEnded = 1;
  // The parent skips the status, as its own sequence has already moved on to the closing message.
  if (!QJL_NetIsParent()) Drawing_SetStatus(w, DRAWING_STATUS_PARENT_ENDED, 0);
}

void DrawingComm_RecvLeaving(s32 netId, s32, const void *, void *work, void *) {
  if (QJL_NetIsParent()) Work(work)->leavingMask |= Bit((u32)netId);
}

} // namespace QZ_NS
