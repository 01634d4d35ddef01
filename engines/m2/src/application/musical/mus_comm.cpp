// The musical's link: what the machines exchange, and what a peer's records
// must hold before the stage may use them.
#include "m2/mus_comm.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_system.h"

#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/musical_save.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/game_system.h"
#include "m2/snd.h"

namespace QZ_NS {

// The op values of MusCommMsg, each with its own packing of the single 32-bit value: four bits per
// machine for OP_POSITIONS and OP_USED, byte fields for OP_RESULT, a plain number for the sizes
// and counts. ROLE_PARENT is what the role field is compared with, and the SE_ numbers go to
// QJL_SndSEPlay.
enum : u32 {
  OP_POSITIONS = 1,
  OP_PROGRAM_SIZE = 4,
  OP_MESSAGE_SIZE = 5,
  OP_SCRIPT_SIZE = 6,
  OP_SOUND_SIZE = 7,
  OP_POINTS = 8,
  OP_NPCS = 9,
  OP_REQUEST = 10,
  OP_USED = 11,
  OP_RESULT = 12,
  ROLE_PARENT = 1,
  SE_RESULT_1 = 1580,
  SE_RESULT_2 = 1579,
};

static MusCommWork *Work(void *comm) { return (MusCommWork *)comm; }

// A name is empty when its first character is 0 or 0xFFFF. The bundle receivers use this to tell a
// seat without a player from a real one.
static BOOL NameEmpty(const PlayerInfo *info) { return info->name[0] == 0 || info->name[0] == 0xFFFF; }

// Accepts an exact match only: a shorter payload would leave old bytes in a fixed buffer and a
// longer one would run past it.
static BOOL SizeIs(const char *what, s32 size, u32 want) {
  if (size == (s32)want) return TRUE;
  std::fprintf(stderr, "qzport: musical link: %s dropped (%d bytes, not %u)\n", what, size, want);
  return FALSE;
}

// Set up and not yet quit: the buffers exist.
static BOOL Live(const MusCommWork *w) { return w && w->setUp && !w->quit; }

// The id is signed, so negative values are refused before it becomes an index. It also gives null
// after MusComm_Quit, when the buffers behind the entry are gone.
static MusCommPlayer *Sender(MusCommWork *w, s32 netId) {
  if (!Live(w) || netId < 0 || netId >= (s32)MUS_COMM_PLAYERS) return nullptr;
  return &w->players[netId];
}

// What only the leader sends: from machine 0 (or its shared handle).
static BOOL FromLeader(MusCommWork *w, s32 netId, const char *what) {
  // Tested first and without a log line, so payloads that arrive before set-up or after quitting
  // are dropped quietly.
  if (!Live(w)) return FALSE;
  if (netId == 0 || netId == (s32)NET_SERVER_ID) return TRUE;
  std::fprintf(stderr, "qzport: musical link: %s from machine %d dropped (only the leader sends it)\n", what, netId);
  return FALSE;
}

// A child's buffer for a file the leader announces: the old one goes, and a
// size that could not be held (or none) makes none.
static BOOL MakeFileBuffer(void **buffer, u32 *size, u32 want, HeapID heap, u32 limit, const char *what) {
  // Freed before the heap is measured, so that its space counts as room for the new buffer when
  // both lie in the same heap.
  if (*buffer) QJL_HeapFree(*buffer);
  *buffer = nullptr;
  *size = 0;
  // The heap's largest free block holds the block's header too.
  const u32 room = QJL_HeapGetHighestAllocatableSize(heap);
  // Room no larger than the header gives 0; the plain subtraction would wrap to a huge unsigned
  // size and let everything through.
  const u32 fits = room > sizeof(QJL_HeapBlockHeader) ? room - (u32)sizeof(QJL_HeapBlockHeader) : 0;
  // Callers without a limit of their own pass 0xFFFFFFFF, which leaves the heap as the bound.
  // After a refusal the pointer is null and the size 0, so the file that follows finds no buffer.
  if (want == 0 || want > limit || want > fits) {
    std::fprintf(stderr, "qzport: musical link: %s of %u bytes refused\n", what, want);
    return FALSE;
  }
  *buffer = QJL_HeapAlloc(heap, want, TRUE);
  *size = want;
  return TRUE;
}

// Tests the kind, then each equip until a first fault is found: `why` both stops the loop and
// becomes the logged reason. Anything that fills a participant record from the link has to pass
// here before voskReceived is set.
BOOL MusComm_IsVoskValid(const MusCommWork *w, const MusicalVoskParam *v) {
  const char *why = nullptr;
  if (v->kind != MUSICAL_VOSK_PLAYER && v->kind != MUSICAL_VOSK_COMM && v->kind != MUSICAL_VOSK_NPC &&
      v->kind != MUSICAL_VOSK_NEW)
    why = "unknown participant kind";
  for (u32 e = 0; !why && e < MUSICAL_EQUIPS; e++) {
    const MusicalEquip &q = v->equips[e];
    // An empty slot skips the table test, but its angle is still checked. Both ends of the angle
    // range are allowed.
    if (q.prop != MUSICAL_NO_PROP && q.prop >= w->propCount) why = "prop past the prop table";
    else if (q.angle < -(s32)MUS_COMM_ANGLE_LIMIT || q.angle > (s32)MUS_COMM_ANGLE_LIMIT) why = "angle out of range";
  }
  if (!why) return TRUE;
  std::fprintf(stderr, "qzport: musical link: participant record dropped (%s)\n", why);
  return FALSE;
}

// Takes a peer's 356-byte block into `p`: the pointer field is set to the
// copy's own party record, never taken from the sender.
static BOOL TakeVosk(MusCommWork *w, MusCommPlayer *p, const u8 *block) {
  MusicalVoskParam v;
  std::memcpy(&v, block, sizeof v);
  if (!MusComm_IsVoskValid(w, &v)) {
    // The refused bytes may already lie in p->vosk, so they are wiped as well as flagged off:
    // SendAllVosks copies each entry's buffer without looking at voskReceived.
    std::memset(p->vosk, 0, MUS_COMM_VOSK_SIZE);
    p->voskReceived = 0;
    return FALSE;
  }
  // MusComm_RecvVosk passes p->vosk itself, where the payload already landed, and memcpy must not
  // be given overlapping memory. A slice of allVosks does need copying.
  if (p->vosk != block) std::memcpy(p->vosk, block, MUS_COMM_VOSK_SIZE);
  ((MusicalVoskParam *)p->vosk)->vsk = (PartyVsk *)(p->vosk + MUSICAL_VOSK_PARAM_SIZE);
  p->voskReceived = 1;
  return TRUE;
}

// Lays three views over one data block: the points at byte 0, the info at 4 and, with a 32-byte
// PlayerInfo, the box at 36. SendOwnPlayerData writes the same offsets, so the two must change
// together. Later blocks overwrite p->data in place, which keeps these pointers good.
static void PlayerDataPointers(MusCommPlayer *p) {
  p->points = (u16 *)p->data;
  p->info = (PlayerInfo *)(p->data + 4);
  p->box = (BoxVsk *)(p->data + 4 + sizeof(PlayerInfo));
}

// ---------------------------------------------------------------- receiving

void MusComm_RecvMessage(s32 netId, s32 size, const void *data, void *work, void *) {
  MusCommWork *w = Work(work);
  // The shared handle is let past the player lookup, which is why Live is tested again on the next
  // line.
  if (netId != (s32)NET_SERVER_ID && !Sender(w, netId)) return;
  if (!Live(w) || !SizeIs("message", size, sizeof(MusCommMsg))) return;
  MusCommMsg m;
  std::memcpy(&m, data, sizeof m);
  // An item request may come from any player; the other known ops change shared state and are held
  // to the leader. Ops outside the known range skip this test and end in the default case.
  if (m.op != OP_REQUEST && m.op >= OP_POSITIONS && m.op <= OP_RESULT && !FromLeader(w, netId, "message")) return;
  // From here on the shared handle counts as machine 0, because OP_REQUEST uses netId as an index.
  if (netId == (s32)NET_SERVER_ID) netId = 0;
  switch (m.op) {
  case OP_POSITIONS: {
    // Decoded into a local array first, so one bad position drops the message and leaves every
    // stagePos as it was. Machine 0 has the lowest four bits: 0x2013 puts machine 0 at position 3,
    // machine 1 at 1, machine 2 at 0 and machine 3 at 2.
    u8 pos[MUS_COMM_PLAYERS];
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      pos[i] = (u8)(m.value >> (4 * i) & 0xF);
      if (pos[i] > 3) {
        std::fprintf(stderr, "qzport: musical link: stage positions dropped (position %u)\n", pos[i]);
        return;
      }
    }
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) w->players[i].stagePos = pos[i];
    break;
  }
  // The leader announces each file's size before the file: a child makes
  // the buffer it lands in.
  case OP_PROGRAM_SIZE:
    // The leader also handles its own announcement. It must keep its buffer, which is the one the
    // file is sent from, so for the leader the message does no more than set the flag.
    if (w->role != ROLE_PARENT && w->program &&
        !MakeFileBuffer(&w->program->definition, &w->program->definitionSize, m.value, MUS_COMM_PROGRAM_HEAP,
                        0xFFFFFFFF, "program"))
      break;
    // Step 10 of the leader waits for this flag before it sends the file. The message and script
    // flags below open steps 13 and 14 in the same way. A refused size breaks out before the flag.
    w->programSizeKnown = 1;
    break;
  case OP_MESSAGE_SIZE:
    if (w->role != ROLE_PARENT && w->program &&
        !MakeFileBuffer(&w->program->message, &w->program->messageSize, m.value, MUS_COMM_FILES_HEAP, 0xFFFFFFFF,
                        "message archive"))
      break;
    w->messageSizeKnown = 1;
    break;
  case OP_SCRIPT_SIZE:
    if (w->role != ROLE_PARENT && w->program &&
        !MakeFileBuffer(&w->program->script, &w->program->scriptSize, m.value, MUS_COMM_FILES_HEAP, 0xFFFFFFFF,
                        "script"))
      break;
    w->scriptSizeKnown = 1;
    break;
  case OP_SOUND_SIZE:
    if (w->role == ROLE_PARENT) {
      // The leader's own announcement has come round, so SendSoundData may move from waiting to
      // sending chunks.
      w->soundStep = 3;
    } else if (w->program) {
      void *music = w->program->music;
      // These point into the buffer that is about to be freed. They stay null until PointAtMusic
      // has checked the header of the complete new sound.
      w->program->sequence = w->program->bank = w->program->wave = nullptr;
      w->soundChunks = 0;
      // A sound shorter than its header cannot hold the sizes PointAtMusic reads, so it is treated
      // as no sound at all and the old buffer is released here.
      if (m.value < MUS_COMM_MUSIC_HEADER) {
        std::fprintf(stderr, "qzport: musical link: sound data of %u bytes refused\n", m.value);
        if (music) QJL_HeapFree(music);
        w->program->music = nullptr;
        w->program->musicSize = 0;
        break;
      }
      // The old sound is freed through the local pointer, so the field has to be written back
      // afterwards in either case; on a refusal it becomes null and GetSoundBuffer turns the
      // chunks away.
      MakeFileBuffer(&music, &w->program->musicSize, m.value, MUS_COMM_FILES_HEAP,
                     MUS_COMM_SOUND_MAX_CHUNKS * MUS_COMM_SOUND_CHUNK, "sound data");
      w->program->music = (u8 *)music;
    }
    break;
  case OP_POINTS: w->programPoints = m.value; break;
  case OP_NPCS: w->programNpcs = m.value; break;
  case OP_REQUEST:
    if (w->role != ROLE_PARENT) break;
    // The slot is the low byte of the value. It has to be a real equip slot here because
    // ArbitrateItems later packs it into four bits.
    if ((m.value & 0xFF) >= MUSICAL_EQUIPS) {
      std::fprintf(stderr, "qzport: musical link: item request dropped (slot %u)\n", m.value & 0xFF);
      break;
    }
    // One request is held per machine: a second one before the next arbitration replaces the slot
    // of the first.
    w->players[netId].requestPending = 1;
    w->players[netId].requestSlot = (u8)m.value;
    break;
  case OP_USED: {
    // Bits 16 to 19 name the machine in the limelight and the lower sixteen bits give each
    // machine's slot. If machine 1 alone asked for slot 2, bits 4 to 7 hold 2, bits 16 to 19 hold
    // 1 and the other machines' bits hold MUS_COMM_SLOT_NONE.
    const u32 lime = m.value >> 16 & 0xF;
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      const u32 n = m.value >> (4 * i) & 0xF;
      // This pass only checks, so a bad slot drops the message before any player has been changed.
      if (n != MUS_COMM_SLOT_NONE && n >= MUSICAL_EQUIPS) {
        std::fprintf(stderr, "qzport: musical link: item use dropped (slot %u)\n", n);
        return;
      }
    }
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      const u32 n = m.value >> (4 * i) & 0xF;
      // A machine that used nothing keeps its earlier equipUsed, which may not have been read yet.
      if (n != MUS_COMM_SLOT_NONE) w->players[i].equipUsed = (u8)n;
    }
    // Held as a machine number, not a stage position; MusComm_GetLimelightPos translates it and
    // reads values above 3 as none.
    w->limelight = (u8)lime;
    break;
  }
  case OP_RESULT: {
    // The packing of MusComm_QueueEquipResult: 0x10203 is result 1, position 2, slot 3.
    const u32 result = m.value >> 16, pos = m.value >> 8 & 0xFF, slot = m.value & 0xFF;
    if (pos >= MUS_COMM_PLAYERS || slot >= MUSICAL_EQUIPS) {
      std::fprintf(stderr, "qzport: musical link: item result dropped (position %u, slot %u)\n", pos, slot);
      break;
    }
    // The entry is chosen by stage position here, not by machine number. MusComm_GetPlayerEquip
    // reads results with the same index, so the two must stay in step.
    u8 *r = w->players[pos].results;
    // The first two results are kept in order of arrival. A third is not stored, though its sound
    // still plays.
    if (r[0] == MUS_COMM_RESULT_EMPTY) r[0] = (u8)slot;
    else if (r[1] == MUS_COMM_RESULT_EMPTY) r[1] = (u8)slot;
    if (result == 1) QJL_SndSEPlay(SE_RESULT_1);
    else if (result == 2) QJL_SndSEPlay(SE_RESULT_2);
    break;
  }
  default: break;
  }
}

void *MusComm_GetPlayerDataBuffer(s32 netId, void *work, s32 size) {
  MusCommPlayer *p = Sender(Work(work), netId);
  if (!p || !SizeIs("player data", size, MUS_COMM_PLAYER_DATA_SIZE)) return nullptr;
  // The block is about to be overwritten in place, so the info getters return null until
  // MusComm_RecvPlayerData raises the flag again.
  p->infoReceived = 0;
  return p->data;
}

// The payload already lies in p->data, so arrival is just a matter of flags. The size is compared
// again because this function does not see what the buffer function decided.
void MusComm_RecvPlayerData(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommPlayer *p = Sender(Work(work), netId);
  if (!p || size != (s32)MUS_COMM_PLAYER_DATA_SIZE) return;
  p->infoReceived = 1;
  p->dataValid = 1;
}

void *MusComm_GetAllPlayerDataBuffer(s32 netId, void *work, s32 size) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || !SizeIs("all player data", size, MUS_COMM_PLAYER_DATA_SIZE * MUS_COMM_PLAYERS))
    return nullptr;
  // The leader's bundle replaces every entry, so none of them may be read as current until it is
  // in.
  for (MusCommPlayer &p : w->players) p.infoReceived = 0;
  w->allInfoReceived = 0;
  return w->allInfo;
}

void MusComm_RecvAllPlayerData(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || size != (s32)(MUS_COMM_PLAYER_DATA_SIZE * MUS_COMM_PLAYERS)) return;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
    MusCommPlayer &p = w->players[i];
    std::memcpy(p.data, w->allInfo + i * MUS_COMM_PLAYER_DATA_SIZE, MUS_COMM_PLAYER_DATA_SIZE);
    // p.info points into p.data, so the test reads the name copied on the line before. A seat with
    // an empty name is marked as not received, yet the bundle as a whole still counts as complete.
    p.dataValid = p.infoReceived = NameEmpty(p.info) ? 0 : 1;
  }
  w->allInfoReceived = 1;
}

void *MusComm_GetVoskBuffer(s32 netId, void *work, s32 size) {
  MusCommPlayer *p = Sender(Work(work), netId);
  if (!p || !SizeIs("participant record", size, MUS_COMM_VOSK_SIZE)) return nullptr;
  // Keeps MusComm_GetVoskByPos from returning a record that is only partly written or not yet
  // checked.
  p->voskReceived = 0;
  return p->vosk;
}

void MusComm_RecvVosk(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  MusCommPlayer *p = Sender(w, netId);
  if (!p || size != (s32)MUS_COMM_VOSK_SIZE) return;
  TakeVosk(w, p, p->vosk);
}

void *MusComm_GetAllVosksBuffer(s32 netId, void *work, s32 size) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || !SizeIs("all participant records", size, MUS_COMM_VOSK_SIZE * MUS_COMM_PLAYERS))
    return nullptr;
  // Records that arrived one by one give way to the leader's set, so each entry is checked again
  // when the bundle is unpacked.
  for (MusCommPlayer &p : w->players) p.voskReceived = 0;
  w->allVosksReceived = 0;
  return w->allVosks;
}

void MusComm_RecvAllVosks(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || size != (s32)(MUS_COMM_VOSK_SIZE * MUS_COMM_PLAYERS)) return;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
    MusCommPlayer &p = w->players[i];
    // The names decide which seats hold a participant, so the player data exchange must come
    // before this one; the steps in Step keep that order.
    if (NameEmpty(p.info)) p.voskReceived = 0;
    else TakeVosk(w, &p, w->allVosks + i * MUS_COMM_VOSK_SIZE);
  }
  // Set even when a record was refused, so a caller waiting for the bundle goes on.
  // MusComm_GetVoskByPos returns null for that seat.
  w->allVosksReceived = 1;
}

// The leader's files land in the buffers its size messages made: a
// payload of another size, or one with no buffer, lands nowhere.
static void *FileBuffer(MusCommWork *w, s32 netId, s32 size, void *buffer, u32 want, const char *what) {
  if (!FromLeader(w, netId, what) || !w->program) return nullptr;
  // The expected size comes from the earlier announcement, which is also the size of the
  // allocation, so an exact match keeps the payload inside the buffer.
  if (!buffer || size != (s32)want) {
    std::fprintf(stderr, "qzport: musical link: %s dropped (%d bytes, %u expected)\n", what, size, buffer ? want : 0);
    return nullptr;
  }
  return buffer;
}

void *MusComm_GetProgramBuffer(s32 netId, void *work, s32 size) {
  MusCommWork *w = Work(work);
  // Tested before the call because the arguments below already read through w->program.
  if (!w || !w->program) return nullptr;
  return FileBuffer(w, netId, size, w->program->definition, w->program->definitionSize, "program");
}

// The leader comes through here too, with its own archive as the destination: its step 15 waits
// for messageReceived, which is raised only when this function gives a buffer.
void *MusComm_GetMessageArcBuffer(s32 netId, void *work, s32 size) {
  MusCommWork *w = Work(work);
  if (!w || !w->program) return nullptr;
  return FileBuffer(w, netId, size, w->program->message, w->program->messageSize, "message archive");
}

void *MusComm_GetScriptBuffer(s32 netId, void *work, s32 size) {
  MusCommWork *w = Work(work);
  if (!w || !w->program) return nullptr;
  return FileBuffer(w, netId, size, w->program->script, w->program->scriptSize, "script");
}

// Receive functions run only for payloads their buffer function placed.
void MusComm_RecvProgram(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  // Asking for the buffer again repeats the sender and size checks, so the flag is raised only for
  // a payload that matches the announcement.
  if (MusComm_GetProgramBuffer(netId, w, size)) w->programReceived = 1;
}

void MusComm_RecvMessageArc(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  if (MusComm_GetMessageArcBuffer(netId, w, size)) w->messageReceived = 1;
}

void MusComm_RecvScript(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  if (MusComm_GetScriptBuffer(netId, w, size)) w->scriptReceived = 1;
}

// The size of the next chunk of the sound, 0 when it is all there.
static u32 ChunkSize(const MusCommWork *w) {
  // With a sound of two full chunks and 100 bytes, chunks 0 and 1 are full, chunk 2 is 100 bytes
  // and after that the result is 0. Without a program the size is 0, so there is no chunk to send
  // or accept.
  const u32 at = (u32)w->soundChunks * MUS_COMM_SOUND_CHUNK, size = w->program ? w->program->musicSize : 0;
  // Must come before the subtraction, which would wrap once the offset has passed the end of a
  // short last chunk.
  if (at >= size) return 0;
  return size - at < MUS_COMM_SOUND_CHUNK ? size - at : (u32)MUS_COMM_SOUND_CHUNK;
}

void *MusComm_GetSoundBuffer(s32 netId, void *work, s32 size) {
  MusCommWork *w = Work(work);
  if (!FromLeader(w, netId, "sound chunk") || !w->program || !w->program->music) return nullptr;
  // A chunk carries no number of its own. Its place follows from how many were accepted before it,
  // so chunks have to arrive in order and one at a time.
  const u32 want = ChunkSize(w);
  if (want == 0 || size != (s32)want) {
    std::fprintf(stderr, "qzport: musical link: sound chunk %u dropped (%d bytes, %u expected)\n", w->soundChunks,
                 size, want);
    return nullptr;
  }
  return w->program->music + (u32)w->soundChunks * MUS_COMM_SOUND_CHUNK;
}

// Once the last chunk is in, the header names the three members.
static void PointAtMusic(MusicalProgramData *d) {
  // The sound starts with three sizes, in the order sequence, bank, wave. Sizes 100, 200 and 300
  // put the bank 100 bytes and the wave 300 bytes behind the sequence, and musicSize must then be
  // the header plus 600.
  u32 sizes[3];
  std::memcpy(sizes, d->music, sizeof sizes);
  // Summed in 64 bits, since large sizes from the link could wrap in 32 bits and happen to equal
  // musicSize.
  const u64 total = (u64)MUS_COMM_MUSIC_HEADER + sizes[0] + sizes[1] + sizes[2];
  if (total != d->musicSize) {
    std::fprintf(stderr, "qzport: musical link: sound header names %llu bytes of %u; no music is played\n",
                 (unsigned long long)total, d->musicSize);
    // The transfer itself still counts as finished: MusComm_IsSoundReceived goes by chunks, not by
    // these pointers.
    d->sequence = d->bank = d->wave = nullptr;
    return;
  }
  d->sequence = d->music + MUS_COMM_MUSIC_HEADER;
  d->bank = d->music + MUS_COMM_MUSIC_HEADER + sizes[0];
  d->wave = d->music + MUS_COMM_MUSIC_HEADER + sizes[0] + sizes[1];
}

void MusComm_RecvSound(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  // Has to run before the count moves on, because the expected size and offset are derived from
  // soundChunks.
  if (!MusComm_GetSoundBuffer(netId, w, size)) return;
  w->soundChunks++;
  // On the leader this releases step 4 of SendSoundData, so the next chunk leaves after its own
  // copy of the last one has been handled.
  w->waitingChunk = 0;
  if ((u32)w->soundChunks * MUS_COMM_SOUND_CHUNK >= w->program->musicSize) PointAtMusic(w->program);
}

// The row order is part of the protocol: senders add the row number to MUS_COMM_CMD_BASE, so
// SendOwnVosk's base + 3 reaches MusComm_RecvVosk. Moving a row means changing its sender too. Row
// 0 has no buffer function, and MusComm_RecvMessage copies the message from the data it is given.
QZ_MACHDATA NetCommandRow sMusCommCommands[MUS_COMM_COMMANDS] = {
    {MusComm_RecvMessage, nullptr},
    {MusComm_RecvPlayerData, MusComm_GetPlayerDataBuffer},
    {MusComm_RecvAllPlayerData, MusComm_GetAllPlayerDataBuffer},
    {MusComm_RecvVosk, MusComm_GetVoskBuffer},
    {MusComm_RecvAllVosks, MusComm_GetAllVosksBuffer},
    {MusComm_RecvSound, MusComm_GetSoundBuffer},
    {MusComm_RecvProgram, MusComm_GetProgramBuffer},
    {MusComm_RecvMessageArc, MusComm_GetMessageArcBuffer},
    {MusComm_RecvScript, MusComm_GetScriptBuffer},
};

// ---------------------------------------------------------------- the beacon and the layer's settings

void *MusComm_GetBeacon(void *work) { return work ? Work(work)->beacon : nullptr; }
u32 MusComm_GetBeaconSize(void *) { return MUS_COMM_BEACON_SIZE; }
BOOL MusComm_IsSameGame(u32 own, u32 heard) { return own == heard; }

// The layer's settings: the table and callbacks here, the numbers (heaps,
// sizes, the icon, the row count) from the ROM.
QZ_MACHDATA QJL_NetInitData sMusCommInitData = {
    .commandTable = sMusCommCommands,
    .getBeaconData = MusComm_GetBeacon,
    .getBeaconSize = MusComm_GetBeaconSize,
    .isBeaconMatch = MusComm_IsSameGame,
};
QZ_ASSET(QZ_GAME_CODE, "mus_comm_sMusCommInitData", sMusCommInitData, "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")

void *MusComm_GetNetInitData(GameData *) {
  // The ROM gives the row count: never more than the table holds.
  if (sMusCommInitData.commandCount < 0 || sMusCommInitData.commandCount > (s32)MUS_COMM_COMMANDS)
    sMusCommInitData.commandCount = MUS_COMM_COMMANDS;
  return &sMusCommInitData;
}

// The beacon holds the player's info in bytes 0 to 31, the six-byte MAC address from 32 and the
// tag in 38 and 39, low byte first. Clearing it first leaves the info part zero when there is no
// player info.
static void FillBeacon(MusCommWork *w) {
  std::memset(w->beacon, 0, sizeof w->beacon);
  if (w->ownInfo) PlayerInfo_Copy(w->ownInfo, (PlayerInfo *)w->beacon);
  OS_GetMacAddress(w->beacon + sizeof(PlayerInfo));
  w->beacon[38] = (u8)MUS_COMM_BEACON_TAG;
  w->beacon[39] = (u8)(MUS_COMM_BEACON_TAG >> 8);
}
// The tag is written at fixed indexes, and 32 plus the six address bytes gives 38. A PlayerInfo of
// another size would make the address and the tag overlap or drift apart.
static_assert(sizeof(PlayerInfo) == 32, "the beacon's player info");

static void OnNetStart(void *work) {
  if (work) Work(work)->netStarted = 1;
}


// ---------------------------------------------------------------- set up and quit

void MusComm_SetUp(void *comm, PlayerInfo *info, BoxVsk *creature, GameCommSys *, MusicalProgramData *data,
                   HeapID heap) {
  // Resets the exchange to its beginning and allocates the buffers. `info`, `creature` and `data`
  // are kept as pointers and read in later frames, so they must outlive the exchange.
  MusCommWork *w = Work(comm);
  if (!w) return;
  const MusicalSave *save =
      w->gameData ? getAddressOfMusicalDataInfo(GameData_GetSaveControl(w->gameData)) : nullptr;
  w->heap = (u16)heap;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
    MusCommPlayer &p = w->players[i];
    p.dataValid = p.voskReceived = p.infoReceived = p.requestPending = 0;
    // Until the leader's shuffle arrives, each machine stands at the position of its own number.
    p.stagePos = (u8)i;
    p.requestSlot = p.equipUsed = MUS_COMM_SLOT_NONE;
    p.vosk = (u8 *)QJL_HeapAlloc(heap, MUS_COMM_VOSK_SIZE, TRUE);
    p.data = (u8 *)QJL_HeapAlloc(heap, MUS_COMM_PLAYER_DATA_SIZE, TRUE);
    PlayerDataPointers(&p);
    p.results[0] = p.results[1] = MUS_COMM_RESULT_EMPTY;
  }
  w->ownPoints = save ? (u16)MusicalSave_GetTotalPoints(save) : 0;
  w->ownInfoSrc = info;
  w->ownBox = creature;
  // FreshBuffer frees whatever these hold before it allocates, so they must start out null.
  w->voskSend = w->infoSend = nullptr;
  w->allVosks = (u8 *)QJL_HeapAlloc(heap, MUS_COMM_VOSK_SIZE * MUS_COMM_PLAYERS, TRUE);
  w->allInfo = (u8 *)QJL_HeapAlloc(heap, MUS_COMM_PLAYER_DATA_SIZE * MUS_COMM_PLAYERS, TRUE);
  w->allInfoReceived = w->allVosksReceived = 0;
  w->programSizeKnown = w->messageSizeKnown = w->scriptSizeKnown = 0;
  w->programReceived = w->messageReceived = w->scriptReceived = 0;
  w->soundChunks = 0;
  w->sendingSound = w->waitingChunk = w->soundStep = 0;
  w->queuePending = 0;
  w->limelight = MUS_COMM_LIMELIGHT_NONE;
  for (u32 &q : w->queue) q = MUS_COMM_QUEUE_EMPTY;
  w->program = data;
  // The prop table is loaded just for its count, which participant records are checked against,
  // and released at once. If it cannot be loaded the count is 0, and a record that carries any
  // prop is refused.
  MusItemData *props = MusItemData_Init(heap);
  w->propCount = props ? props->count : 0;
  MusItemData_Free(props);
  // Set after the allocations, because Live opens the receive functions as soon as setUp is 1 and
  // quit is 0.
  w->setUp = 1;
  w->quit = 0;
  w->step = 1;
}

static void FreeBuffer(u8 **p) {
  if (*p) QJL_HeapFree(*p);
  *p = nullptr;
}

// Frees what MusComm_SetUp and the senders allocated. The files in w->program are left alone, and
// so is the work itself, which MusComm_ExitWait frees once the link has ended.
void MusComm_Quit(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  for (MusCommPlayer &p : w->players) {
    FreeBuffer(&p.vosk);
    FreeBuffer(&p.data);
    // These three point into p.data, which has just been freed.
    p.points = nullptr;
    p.info = nullptr;
    p.box = nullptr;
  }
  FreeBuffer(&w->voskSend);
  FreeBuffer(&w->infoSend);
  FreeBuffer(&w->allVosks);
  FreeBuffer(&w->allInfo);
  // setUp stays 1 on purpose of the exit sequence: MusComm_Exit reads it to decide whether an exit
  // timing is needed. quit alone is enough to make Live fail.
  w->quit = 1;
  if (w->commSys) GameCommSys_ExitReq(w->commSys);
}

// ---------------------------------------------------------------- timings and steps

void MusComm_SendTiming(void *comm, u32 number) {
  if (comm) NetHandle_SendTimingPair(NetHandle_GetOwn(), number & 0xFF, MUS_COMM_TIMING_PAIR);
}

BOOL MusComm_IsTimingReached(void *comm, u32 number) {
  MusCommWork *w = Work(comm);
  // A broken link would otherwise leave callers waiting for ever, so an error counts as reached.
  // Step does not advance on this answer, since MusComm_Main returns before it once netError is
  // set.
  if (!w || w->netError) return TRUE;
  return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), number & 0xFF, MUS_COMM_TIMING_PAIR);
}

// Sets the step without regard to its old value, as the other begin functions do, so it belongs
// after the previous exchange has come to rest. A child holds the values given here until the
// leader's OP_POINTS and OP_NPCS replace them.
void MusComm_BeginDataTiming(void *comm, u32 points, u32 npcs) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  MusComm_SendTiming(w, MUS_COMM_TIMING_DATA);
  w->programPoints = points;
  w->programNpcs = npcs;
  w->step = 6;
}

void MusComm_BeginProgramTiming(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  MusComm_SendTiming(w, MUS_COMM_TIMING_PROGRAM);
  w->step = 12;
}

void MusComm_BeginSendVosk(void *comm, MusicalVoskParam *vosk) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  // Kept as a pointer and copied by SendOwnVosk in a later frame, so the record must stay valid
  // until then.
  w->ownVosk = vosk;
  w->step = 18;
}

void MusComm_StartSendingSound(void *comm) {
  MusCommWork *w = Work(comm);
  // A call during a running transfer is ignored; resetting soundChunks midway would put the
  // following chunks in the wrong place.
  if (!w || w->sendingSound) return;
  w->sendingSound = 1;
  w->soundChunks = 0;
  w->soundStep = 1;
  w->waitingChunk = 0;
}

// ---------------------------------------------------------------- questions

BOOL MusComm_IsParent(void *comm) { return comm ? Work(comm)->role == ROLE_PARENT : FALSE; }
BOOL MusComm_AreAllInfoReceived(void *comm) { return comm ? Work(comm)->allInfoReceived : FALSE; }
// With no link this answers TRUE, as MusComm_IsScriptReceived does, so a caller waiting on it goes
// on. The info and program questions answer FALSE in that case.
BOOL MusComm_AreAllVosksReceived(void *comm) { return comm ? Work(comm)->allVosksReceived : TRUE; }
BOOL MusComm_IsProgramReceived(void *comm) { return comm ? Work(comm)->programReceived : FALSE; }
BOOL MusComm_IsScriptReceived(void *comm) { return comm ? Work(comm)->scriptReceived : TRUE; }

BOOL MusComm_IsSoundReceived(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w || !w->program || !w->program->music) return FALSE;
  // Counted in whole chunks, so a short last chunk completes the sound: at two and a half chunks
  // long it is complete when the count reaches 3.
  return (u32)w->soundChunks * MUS_COMM_SOUND_CHUNK >= w->program->musicSize;
}

u32 MusComm_GetProgramPoints(void *comm) { return comm ? Work(comm)->programPoints : 0; }
u32 MusComm_GetProgramNpcs(void *comm) { return comm ? Work(comm)->programNpcs : 0; }

// The counterpart of Sender for local callers; the id is unsigned here, so one upper bound is
// enough.
static MusCommPlayer *Player(void *comm, u32 netId) {
  MusCommWork *w = Work(comm);
  if (!Live(w) || netId >= MUS_COMM_PLAYERS) return nullptr;
  return &w->players[netId];
}

PlayerInfo *MusComm_GetPlayerInfo(void *comm, u32 entry) {
  MusCommPlayer *p = Player(comm, entry);
  // The result turns null again while a new block is coming in, so it should be asked for afresh
  // rather than kept.
  return p && Work(comm)->step != 0 && p->infoReceived ? p->info : nullptr;
}

BoxVsk *MusComm_GetPlayerVsk(void *comm, u32 entry) {
  MusCommPlayer *p = Player(comm, entry);
  return p && Work(comm)->step != 0 && p->infoReceived ? p->box : nullptr;
}

u16 *MusComm_GetPlayerMusicalId(void *comm, u32 entry) {
  MusCommPlayer *p = Player(comm, entry);
  // Unlike the two getters above, this does not ask whether a block has arrived.
  return p ? p->points : nullptr;
}

MusicalVoskParam *MusComm_GetVoskByPos(void *comm, u32 pos) {
  MusCommWork *w = Work(comm);
  if (!Live(w)) return nullptr;
  // Searches by position because the shuffle separates positions from machine numbers. An entry
  // whose record has not passed the checks is passed over.
  for (MusCommPlayer &p : w->players)
    if (p.stagePos == pos && p.voskReceived) return (MusicalVoskParam *)p.vosk;
  return nullptr;
}

u8 MusComm_GetSelfPos(void *comm) {
  if (!comm) return 0;
  MusCommPlayer *p = Player(comm, QJL_NetGetHandleNetId(NetHandle_GetOwn()));
  return p ? p->stagePos : 0;
}

u8 MusComm_GetPlayerPos(void *comm, u32 player) {
  MusCommPlayer *p = Player(comm, player);
  // Falls back to the player's own number, the same default MusComm_SetUp gives.
  return p ? p->stagePos : (u8)player;
}

// ---------------------------------------------------------------- item use on stage

BOOL MusComm_RequestEquip(void *comm, u8 slot) {
  if (!comm) return FALSE;
  // Nothing is recorded locally: the leader notes the request on receipt, and the answer comes
  // back to every machine as OP_USED.
  const MusCommMsg m = {OP_REQUEST, {0, 0, 0}, slot};
  return QJL_NetSendCommand(NetHandle_GetOwn(), MUS_COMM_CMD_BASE, sizeof m, &m);
}

// Files a request without using the link, by stage position. It is of use on the leader, because
// ArbitrateItems announces the outcome and receivers drop an OP_USED from any other machine.
void MusComm_SetEquipRequest(void *comm, u8 pos, u8 slot) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  for (MusCommPlayer &p : w->players)
    if (p.stagePos == pos) {
      p.requestPending = 1;
      p.requestSlot = slot;
    }
}

u8 MusComm_GetEquipUsed(void *comm, u8 pos) {
  MusCommWork *w = Work(comm);
  if (!w) return MUS_COMM_SLOT_NONE;
  for (MusCommPlayer &p : w->players)
    if (p.stagePos == pos) return p.equipUsed;
  return MUS_COMM_SLOT_NONE;
}

void MusComm_ClearEquipUsed(void *comm, u8 pos) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  for (MusCommPlayer &p : w->players)
    if (p.stagePos == pos) p.equipUsed = MUS_COMM_SLOT_NONE;
}

u8 MusComm_GetLimelightPos(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w || w->limelight > 3) return MUS_COMM_LIMELIGHT_NONE;
  // The stored value is a machine number; the stage works with positions, so it is translated at
  // the time of reading.
  return w->players[w->limelight].stagePos;
}

void MusComm_ClearLimelightPos(void *comm) {
  if (comm) Work(comm)->limelight = MUS_COMM_LIMELIGHT_NONE;
}

void MusComm_QueueEquipResult(void *comm, u8 pos, u8 slot, u8 result) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  for (u32 &q : w->queue)
    if (q == MUS_COMM_QUEUE_EMPTY) {
      // `pos` and `slot` are bytes, so the sums cannot carry into the next field. When no entry is
      // free the loop ends and the result is not queued.
      q = ((u32)result << 16) + ((u32)pos << 8) + slot;
      w->queuePending = 1;
      return;
    }
}

u8 MusComm_GetPlayerEquip(void *comm, u32 pos, u32 which) {
  MusCommPlayer *p = Player(comm, pos);
  return p && which < 2 ? p->results[which] : (u8)MUS_COMM_RESULT_EMPTY;
}


// ---------------------------------------------------------------- boot and the game communication kind

void MusComm_Boot(HeapID, GameSystem *system, GameCommSys *commSys, u32 mode) {
  MusCommWork *w = (MusCommWork *)QJL_HeapAlloc(MUS_COMM_WORK_HEAP, sizeof(MusCommWork), TRUE);
  // Zero is the idle state: with step 0 MusComm_Main does nothing until MusComm_SetUp, and null
  // buffers are skipped when freeing.
  std::memset(w, 0, sizeof *w);
  w->mode = mode;
  w->system = system;
  w->gameData = system ? GSYS_GetGameData(system) : nullptr;
  w->commSys = commSys;
  w->netError = 0;
  w->setUp = 0;
  // Comes last because the finished work is handed over here, and MusComm_Init reads its mode and
  // game data.
  GameCommSys_Boot(commSys, GAMECOMM_KIND_STAGE_SHOW, w);
}

void *MusComm_Init(u32 *, void *work) {
  MusCommWork *w = Work(work);
  if (!w) return nullptr;
  w->ownInfo = w->gameData ? GetGameDataPlayerInfo(w->gameData) : nullptr;
  // This is one static record shared by every session, so both branches below have to write
  // `kind`, or the previous session's value would remain.
  QJL_NetInitData *init = (QJL_NetInitData *)MusComm_GetNetInitData(w->gameData);
  if (w->mode == MUS_COMM_MODE_INFRARED) {
    // The infrared matching opens the link with this same record.
    init->kind = NET_KIND_IRC_TO_WIRELESS;
  } else {
    init->kind = NET_KIND_WIRELESS;
    QJL_NetInit(init, OnNetStart, w);
  }
  FillBeacon(w);
  return w;
}

void MusComm_Update(u32 *, void *, void *work) {
  if (work) MusComm_Main(Work(work));
}

void MusComm_UpdateRole(void *comm) {
  // The role is stored rather than asked for each time, so this must run once the link has settled
  // who leads. Any machine other than the leader gets 2.
  if (comm) Work(comm)->role = QJL_NetIsParent() ? (u32)ROLE_PARENT : 2u;
}

void MusComm_RegisterCommands(void *comm) {
  if (!comm) return;
  // `comm` is registered with the table and comes back as the `work` argument of the receive and
  // buffer functions.
  NetCommand_AddTable(MUS_COMM_CMD_BASE, sMusCommCommands, MUS_COMM_COMMANDS, comm);
  MusComm_UpdateRole(comm);
}

// ---------------------------------------------------------------- the exchange, one frame

static void *Own() { return NetHandle_GetOwn(); }
static void *All() { return NetHandle_Get(NET_ALL_MACHINES); }

// FALSE means the message was not taken. Callers then leave their step or queue entry as it is and
// try again on the next frame.
static BOOL SendMsg(u8 op, u32 value) {
  const MusCommMsg m = {op, {0, 0, 0}, value};
  return QJL_NetSendCommand(Own(), MUS_COMM_CMD_BASE, sizeof m, &m);
}

// Bulk data leaves from the sender's buffer, so each attempt makes its own.
static u8 *FreshBuffer(MusCommWork *w, u8 **buffer, u32 size) {
  if (*buffer) QJL_HeapFree(*buffer);
  *buffer = (u8 *)QJL_HeapAlloc(w->heap, size, TRUE);
  return *buffer;
}

// The leader sends its block this way as well, so that it is counted among the arrivals in step 4.
static BOOL SendOwnPlayerData(MusCommWork *w) {
  u8 *b = FreshBuffer(w, &w->infoSend, MUS_COMM_PLAYER_DATA_SIZE);
  std::memcpy(b, &w->ownPoints, sizeof w->ownPoints);
  if (w->ownInfoSrc) std::memcpy(b + 4, w->ownInfoSrc, sizeof(PlayerInfo));
  if (w->ownBox) std::memcpy(b + 4 + sizeof(PlayerInfo), w->ownBox, BOXVSK_SIZE);
  return QJL_NetSendCommandToMachine(Own(), NET_ALL_MACHINES, MUS_COMM_CMD_BASE + 1, MUS_COMM_PLAYER_DATA_SIZE, b,
                                     FALSE, FALSE, TRUE);
}

static BOOL SendOwnVosk(MusCommWork *w) {
  u8 *b = FreshBuffer(w, &w->voskSend, MUS_COMM_VOSK_SIZE);
  if (w->ownVosk) {
    std::memcpy(b, w->ownVosk, MUSICAL_VOSK_PARAM_SIZE);
    // The receivers point the field at their own copy: no address leaves.
    std::memset(b + offsetof(MusicalVoskParam, vsk), 0, sizeof w->ownVosk->vsk);
    // The party record follows directly behind the parameters, which is where TakeVosk points the
    // receiver's copy.
    if (w->ownVosk->vsk) std::memcpy(b + MUSICAL_VOSK_PARAM_SIZE, w->ownVosk->vsk, PARTYVSK_SIZE);
  }
  return QJL_NetSendCommandToMachine(Own(), NET_ALL_MACHINES, MUS_COMM_CMD_BASE + 3, MUS_COMM_VOSK_SIZE, b, FALSE,
                                     FALSE, TRUE);
}

static BOOL SendBulk(u32 command, u32 size, const void *data) {
  return QJL_NetSendCommandToMachine(All(), NET_ALL_MACHINES, command, size, data, FALSE, FALSE, TRUE);
}

// All entries are copied, including those with no machine behind them; the receivers sort these
// out by name.
static BOOL SendAllPlayerData(MusCommWork *w) {
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++)
    std::memcpy(w->allInfo + i * MUS_COMM_PLAYER_DATA_SIZE, w->players[i].data, MUS_COMM_PLAYER_DATA_SIZE);
  return SendBulk(MUS_COMM_CMD_BASE + 2, MUS_COMM_PLAYER_DATA_SIZE * MUS_COMM_PLAYERS, w->allInfo);
}

static BOOL SendAllVosks(MusCommWork *w) {
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++)
    std::memcpy(w->allVosks + i * MUS_COMM_VOSK_SIZE, w->players[i].vosk, MUS_COMM_VOSK_SIZE);
  return SendBulk(MUS_COMM_CMD_BASE + 4, MUS_COMM_VOSK_SIZE * MUS_COMM_PLAYERS, w->allVosks);
}

// Takes the flag as a member pointer, so one loop serves both player data and participant records.
// The sum is compared with the number of linked machines, the leader included.
static u32 CountArrived(const MusCommWork *w, u32 MusCommPlayer::*flag) {
  u32 n = 0;
  for (const MusCommPlayer &p : w->players)
    if (p.*flag) n++;
  return n;
}

// Swapping keeps the four values a permutation, so each position is given exactly once. The result
// is packed with machine 0 lowest: positions 2, 0, 3, 1 become 0x1302.
static u32 ShufflePositions(void) {
  u32 pos[MUS_COMM_PLAYERS] = {0, 1, 2, 3};
  for (u32 round = 0; round < 10; round++)
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      const u32 k = QJL_RandomMTRange(MUS_COMM_PLAYERS);
      const u32 t = pos[i];
      pos[i] = pos[k];
      pos[k] = t;
    }
  u32 value = 0;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) value += pos[i] << (4 * i);
  return value;
}

static u32 FileSize(const MusCommWork *w, u32 MusicalProgramData::*size) { return w->program ? w->program->*size : 0; }
static void *File(const MusCommWork *w, void *MusicalProgramData::*file) { return w->program ? w->program->*file : nullptr; }

// Each frame runs one case, which either moves on or stays to try again. Steps 1 to 5 exchange
// player data, 6 to 11 the program, 12 to 17 the message archive and script, 18 to 21 the
// participants. Children skip the leader's steps and go straight to the resting step; what the
// leader sends reaches them through the receive functions.
static void Step(MusCommWork *w) {
  const BOOL parent = w->role == ROLE_PARENT;
  switch (w->step) {
  case 1:
    QJL_NetSetDisconnectError(TRUE);
    MusComm_SendTiming(w, MUS_COMM_TIMING_START);
    w->step = 2;
    break;
  case 2:
    // The timing is tested first because SendOwnPlayerData allocates a buffer on each attempt.
    if (MusComm_IsTimingReached(w, MUS_COMM_TIMING_START) && SendOwnPlayerData(w)) w->step = parent ? 3 : 5;
    break;
  case 3:
    // A failed send draws a new shuffle next frame, which does no harm as no machine has seen the
    // old one.
    if (SendMsg(OP_POSITIONS, ShufflePositions())) w->step = 4;
    break;
  case 4:
    // The bundle waits for every linked machine's block; sent earlier, it would overwrite a late
    // player's entry with an empty one on all machines.
    if (CountArrived(w, &MusCommPlayer::infoReceived) == QJL_NetGetNegotiatedCount() && SendAllPlayerData(w))
      w->step = 5;
    break;
  case 6:
    if (MusComm_IsTimingReached(w, MUS_COMM_TIMING_DATA)) w->step = parent ? 7 : 11;
    break;
  case 7:
    if (SendMsg(OP_POINTS, w->programPoints)) w->step = 8;
    break;
  case 8:
    if (SendMsg(OP_NPCS, w->programNpcs)) w->step = 9;
    break;
  case 9:
    if (SendMsg(OP_PROGRAM_SIZE, FileSize(w, &MusicalProgramData::definitionSize))) w->step = 10;
    break;
  case 10:
    // Waiting for the size message to come round keeps it ahead of the file, which would otherwise
    // find no buffer on a child.
    if (w->programSizeKnown && SendBulk(MUS_COMM_CMD_BASE + 6, FileSize(w, &MusicalProgramData::definitionSize),
                                        File(w, &MusicalProgramData::definition)))
      w->step = 11;
    break;
  case 12:
    if (!MusComm_IsTimingReached(w, MUS_COMM_TIMING_PROGRAM)) break;
    if (!parent) w->step = 17;
    else if (SendMsg(OP_MESSAGE_SIZE, FileSize(w, &MusicalProgramData::messageSize))) w->step = 13;
    break;
  case 13:
    if (w->messageSizeKnown && SendMsg(OP_SCRIPT_SIZE, FileSize(w, &MusicalProgramData::scriptSize))) w->step = 14;
    break;
  case 14:
    if (w->scriptSizeKnown && SendBulk(MUS_COMM_CMD_BASE + 7, FileSize(w, &MusicalProgramData::messageSize),
                                       File(w, &MusicalProgramData::message)))
      w->step = 15;
    break;
  case 15:
    // The script follows only after the leader has received its own copy of the message archive,
    // so the two large files do not go out together.
    if (w->messageReceived && SendBulk(MUS_COMM_CMD_BASE + 8, FileSize(w, &MusicalProgramData::scriptSize),
                                       File(w, &MusicalProgramData::script)))
      w->step = 16;
    break;
  case 16: w->step = 17; break;
  case 18:
    if (SendOwnVosk(w)) w->step = parent ? 19 : 21;
    break;
  case 19:
    if (CountArrived(w, &MusCommPlayer::voskReceived) == QJL_NetGetNegotiatedCount() && SendAllVosks(w))
      w->step = 21;
    break;
  default: break;  // 5, 11, 17, 20, 21: waiting for the next begin
  }
}

// The leader picks one of this frame's requests for the limelight.
static void ArbitrateItems(MusCommWork *w) {
  u32 listed[MUS_COMM_PLAYERS], count = 0, value = 0;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
    const MusCommPlayer &p = w->players[i];
    if (p.requestPending) listed[count++] = i;
    // Each machine's requested slot goes into its own four bits, or MUS_COMM_SLOT_NONE if it asked
    // for nothing.
    value += (u32)(p.requestPending ? (u32)(p.requestSlot & 0xF) : (u32)MUS_COMM_SLOT_NONE) << (4 * i);
  }
  if (count == 0) return;
  // Scales a 32-bit random number to 0 up to count - 1 by keeping the top half of the product:
  // with three requests, 0x80000000 gives 1.
  const u32 pick = (u32)(((u64)count * QJL_RandomMT()) >> 32);
  value += listed[pick] << 16;
  // On failure the requests stay pending, and the next frame draws again with any that have joined
  // them.
  if (!SendMsg(OP_USED, value)) return;
  // Every listed request is cleared, not just the picked one: all the slots went out in the same
  // message, and the draw decided the limelight alone.
  for (u32 j = 0; j < count; j++) {
    w->players[listed[j]].requestPending = 0;
    w->players[listed[j]].requestSlot = MUS_COMM_SLOT_NONE;
  }
}

static void SendResults(MusCommWork *w) {
  if (!w->queuePending) return;
  // Describes the queue as this pass found it, so queuePending falls on the pass after the last
  // result was sent.
  BOOL empty = TRUE;
  for (u32 &q : w->queue) {
    if (q == MUS_COMM_QUEUE_EMPTY) continue;
    empty = FALSE;
    if (SendMsg(OP_RESULT, q)) q = MUS_COMM_QUEUE_EMPTY;
  }
  if (empty) w->queuePending = 0;
}

static void SendSoundData(MusCommWork *w) {
  if (!w->sendingSound) return;
  // Step 1 announces the size and 2 waits for that message to come round; then 3 sends a chunk and
  // 4 waits for its return, in turn, until ChunkSize gives 0.
  switch (w->soundStep) {
  case 1:
    if (SendMsg(OP_SOUND_SIZE, FileSize(w, &MusicalProgramData::musicSize))) w->soundStep = 2;
    break;
  case 3: {
    const u32 size = ChunkSize(w);
    // This also covers a missing program, for which ChunkSize gives 0, so the pointer below is not
    // read through null.
    if (size == 0) {
      w->sendingSound = 0;
      break;
    }
    const u8 *at = w->program->music + (u32)w->soundChunks * MUS_COMM_SOUND_CHUNK;
    if (QJL_NetSendCommandToMachine(All(), NET_ALL_MACHINES, MUS_COMM_CMD_BASE + 5, size, at, FALSE, TRUE, TRUE)) {
      w->waitingChunk = 1;
      w->soundStep = 4;
    }
    break;
  }
  case 4:
    if (w->waitingChunk) break;
    if (ChunkSize(w)) w->soundStep = 3;
    else w->sendingSound = 0;
    break;
  default: break;  // 2: the own size message sets step 3
  }
}

void MusComm_Main(MusCommWork *w) {
  if (!w) return;
  if (QJL_NetErrCheck()) {
    // Stays set until the next MusComm_Boot, so the exchange does not resume even if the error
    // check later comes back clear.
    w->netError = 1;
    if (!QJL_NetIsEnded()) QJL_NetExit(nullptr);
  }
  if (w->netError || w->step == 0) return;
  Step(w);
  ArbitrateItems(w);
  SendResults(w);
  SendSoundData(w);
}

// ---------------------------------------------------------------- exit

enum : u32 { EXIT_START = 0, EXIT_TIMING = 1, EXIT_LEAVE = 2, EXIT_ERROR = 10 };

// Returns TRUE so that MusComm_Exit can end the link and report itself finished in one statement.
static BOOL EndNet(void) {
  QJL_NetExit(nullptr);
  return TRUE;
}

// Keeps its place in *step between calls and returns TRUE once the link has been told to end or
// the child's request has gone out. MusComm_ExitWait then waits for the actual end.
BOOL MusComm_Exit(u32 *step, void *, void *work) {
  MusCommWork *w = Work(work);
  if (!w || !step) return TRUE;
  switch (*step) {
  case EXIT_START:
    // With no partner left there is no one to agree a timing with.
    if (QJL_NetGetNegotiatedCount() <= 1) return EndNet();
    if (w->mode == MUS_COMM_MODE_INFRARED) NetCommand_RemoveTable(MUS_COMM_CMD_BASE);
    if (w->setUp) {
      // The machines are about to leave one after another, which must no longer count as an error.
      QJL_NetSetDisconnectError(FALSE);
      MusComm_SendTiming(w, MUS_COMM_TIMING_EXIT);
      *step = EXIT_TIMING;
    } else {
      *step = EXIT_LEAVE;
    }
    return FALSE;
  case EXIT_TIMING:
    if (MusComm_IsTimingReached(w, MUS_COMM_TIMING_EXIT)) *step = EXIT_LEAVE;
    else if (QJL_NetGetNegotiatedCount() < 2 || QJL_NetErrCheck()) *step = EXIT_ERROR;
    return FALSE;
  case EXIT_LEAVE:
    if (!w->setUp) return EndNet();
    if (QJL_NetErrCheck()) {
      *step = EXIT_ERROR;
      return FALSE;
    }
    // The leader holds the link open until it is the last machine, so the children can leave
    // first.
    if (QJL_NetIsParent()) return QJL_NetGetNegotiatedCount() <= 1 ? EndNet() : FALSE;
    // The child asks the leader to end the link.
    return QJL_NetSendCommand(Own(), 1, 0, nullptr);
  case EXIT_ERROR:
  default:
    // The error is reported only if the link still shows one; arriving here because the partners
    // left is not enough.
    if (QJL_NetErrCheck() && w->system) GSYS_SetNetErrorPending(w->system, TRUE);
    return EndNet();
  }
}

BOOL MusComm_ExitWait(u32 *, void *, void *work) {
  if (!QJL_NetIsEnded()) return FALSE;
  // Freed only after the link has ended, because the network layer was given this pointer for its
  // callbacks. No other function here may be called with it afterwards.
  if (work) QJL_HeapFree(work);
  return TRUE;
}

} // namespace QZ_NS
