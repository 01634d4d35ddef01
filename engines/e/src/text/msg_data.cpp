// Message banks. Both modes read through one source: the count, the entry
// and its text are checked against the member before anything is read, a
// text is ended inside what it was given, and a control sequence the end
// cuts off is dropped, so no later walk runs off the text.
#include "e/msg_data.h"

#include <cstdio>
#include <cstring>

#include "base/qz_formats.h"

#include "e/heap.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {

// A bank starts with 4 bytes, a 16-bit count and a 16-bit key, followed by 8 bytes for each entry:
// a masked offset and a masked length.
enum : u32 { HEAP_SYSTEM = 0, BANK_HEADER = 4, ENTRY_BYTES = 8, EMPTY_CAPACITY = 4, MOVE_NAME_CAPACITY = 16 };

// The two failures are kept apart because IntoArray leaves its destination alone for an entry past
// the count but ends it at once for a bad one.
enum Status : u32 { ENTRY_OK, ENTRY_PAST_COUNT, ENTRY_BAD };

// The offset is in bytes from the start of the bank, the length in 16-bit codes.
struct Entry {
  u32 offset;
  u32 length;
};

// Where an entry's bytes come from: the member in memory or an open archive.
struct Source {
  // Exactly one of mem and varc is meant to be set; ReadBytes chooses by mem. Neither is owned by
  // the Source.
  const u8 *mem;
  VARC *varc;
  u32 size;
  u32 archiveId;
  u32 memberId;
};

Source SourceOf(const MsgData *m) {
  if (m->loadMode == MSGDATA_LOAD_WHOLE)
    return {static_cast<const u8 *>(m->data), nullptr, m->memberSize, m->archiveId, m->memberId};
  return {nullptr, static_cast<VARC *>(m->data), m->memberSize, m->archiveId, m->memberId};
}

// Does no range check of its own: callers must have compared offset and size with src.size.
void ReadBytes(const Source &src, u32 offset, u32 size, void *dest) {
  if (src.mem) {
    std::memcpy(dest, src.mem + offset, size);
  } else {
    VARC_ReadFromMember(src.varc, src.memberId, offset, size, dest);
  }
}

// Put together byte by byte, so the pointer needs no alignment.
u32 Le32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

void SayBad(const Source &src, u32 index, const char *why) {
  std::fprintf(stderr, "qzport: vaz: archive %u, bank %u, entry %u: %s; read as the empty text\n", src.archiveId,
               src.memberId, index, why);
}

u16 CountOf(const Source &src) {
  if (src.size < BANK_HEADER) return 0;
  u8 head[BANK_HEADER];
  ReadBytes(src, 0, BANK_HEADER, head);
  return (u16)(head[0] | head[1] << 8);
}

// The header, then the unmasked entry, checked against the member.
Status FindEntry(const Source &src, u32 index, Entry *entry) {
  if (src.size < BANK_HEADER) {
    SayBad(src, index, "the bank is shorter than its header");
    return ENTRY_BAD;
  }
  u8 head[BANK_HEADER];
  ReadBytes(src, 0, BANK_HEADER, head);
  const u32 count = (u32)head[0] | (u32)head[1] << 8;
  const u16 key = (u16)(head[2] | head[3] << 8);
  // Unlike a damaged entry this also asserts, as the index comes from the caller and not from the
  // bank.
  if (index >= count) {
    std::fprintf(stderr, "qzport: vaz: archive %u, bank %u: entry %u past the count %u\n", src.archiveId, src.memberId,
                 index, count);
    QJX_AssertFail();
    return ENTRY_PAST_COUNT;
  }
  // The whole table up to this entry must be inside the bank: entry 0 needs 4 + 8 = 12 bytes,
  // entry 2 needs 28.
  if (BANK_HEADER + (u64)ENTRY_BYTES * (index + 1) > src.size) {
    SayBad(src, index, "the entry table runs past the bank");
    return ENTRY_BAD;
  }
  u8 raw[ENTRY_BYTES];
  ReadBytes(src, BANK_HEADER + ENTRY_BYTES * index, ENTRY_BYTES, raw);
  // Each entry has its own mask, made from the bank's key and the entry's number counted from 1.
  // The 16-bit result is used in both halves: 0x1234 gives 0x12341234.
  const u16 k = (u16)(key * QZ_F_MSG_ENTRY_MUL * (index + 1));
  const u32 mask = (u32)k << 16 | k;
  entry->offset = Le32(raw) ^ mask;
  entry->length = Le32(raw + 4) ^ mask;
  // Worked out in 64 bits, since an unmasked offset or length can be any 32-bit number and a
  // 32-bit sum could wrap to a small one. Offset 100 with length 10 needs 120 bytes.
  if ((u64)entry->offset + 2ull * entry->length > src.size) {
    SayBad(src, index, "the text runs past the bank");
    return ENTRY_BAD;
  }
  return ENTRY_OK;
}

// Ends the codes at a control sequence that doesn't fit before the end.
void DropCutControl(u16 *codes, u32 count) {
  for (u32 i = 0; i < count && codes[i] != CHAR_END;) {
    if (codes[i] != CHAR_CONTROL) {
      i++;
      continue;
    }
    // A sequence is the control code, its kind and its argument count, then the arguments. The
    // count is read only if it is present; if not, need stays 3 and the tests below refuse the
    // sequence.
    u32 need = 3;
    if (i + 2 < count && codes[i + 1] != CHAR_END && codes[i + 2] != CHAR_END) need += codes[i + 2];
    bool fits = i + need <= count;
    // An end code inside the sequence also cuts it off, even where enough codes follow. With 2
    // arguments need is 5, so all four codes after the control code must differ from the end code.
    for (u32 j = i + 1; fits && j < i + need; j++) fits = codes[j] != CHAR_END;
    if (!fits) {
      codes[i] = CHAR_END;
      return;
    }
    i += need;
  }
}

// The first `count` (at least 1) codes of the entry, unscrambled, ended
// within them (the last becomes the end code when none is), a cut control
// dropped.
void ReadText(const Source &src, u32 index, const Entry &entry, u32 count, u16 *dest) {
  ReadBytes(src, entry.offset, count * 2, dest);
  // The key begins at a value set by the entry number and steps on with each code, wrapping at 16
  // bits. Unscrambling thus has to start from the first code, even for a shortened read.
  u16 k = (u16)((index + 1) * QZ_F_MSG_SEED_MUL);
  bool ended = false;
  for (u32 i = 0; i < count; i++) {
    dest[i] ^= k;
    ended |= dest[i] == CHAR_END;
    k = (u16)(k + QZ_F_MSG_KEY_STEP);
  }
  if (!ended) dest[count - 1] = CHAR_END;
  // Comes last, since it needs unscrambled codes and must see the end code that a shortened text
  // has just been given.
  DropCutControl(dest, count);
}

void IntoArray(const Source &src, u32 index, u16 *dest, u32 destSize) {
  Entry entry;
  const Status status = FindEntry(src, index, &entry);
  // In both cases dest isn't written at all, so a caller that may pass a number past the count
  // should set it beforehand.
  if (status == ENTRY_PAST_COUNT || destSize == 0) return;
  if (status == ENTRY_BAD || entry.length == 0) {
    dest[0] = CHAR_END;
    return;
  }
  // A short array gets the start of the text: with 10 codes and room for 4, three are kept and the
  // fourth becomes the end code.
  ReadText(src, index, entry, entry.length < destSize ? entry.length : destSize, dest);
}

// Into an existing String through a scratch copy from the end of
// `scratchHeap`.
void IntoString(const Source &src, u32 index, u32 scratchHeap, String *dest) {
  Entry entry;
  if (FindEntry(src, index, &entry) != ENTRY_OK) {
    String_SetEmpty(dest);
    return;
  }
  if (entry.length == 0) {
    String_SetEmpty(dest);
    return;
  }
  auto *scratch = static_cast<u16 *>(Heap_AllocAtEnd(scratchHeap, entry.length * 2));
  // Without working memory dest keeps its old text, while the failures above empty it.
  if (!scratch) return;
  ReadText(src, index, entry, entry.length, scratch);
  CopyU16ArrayToStringN(dest, scratch, entry.length);
  Heap_Free(scratch);
}

// A missing, damaged or empty entry gives an empty String, so null means just that no String could
// be allocated. The entry is looked up here for its length and again by IntoString for its text.
String *NewString(const Source &src, u32 index, u32 heapId) {
  Entry entry;
  if (FindEntry(src, index, &entry) != ENTRY_OK || entry.length == 0) return String_New(EMPTY_CAPACITY, heapId);
  String *s = String_New(entry.length, heapId);
  if (s) IntoString(src, index, heapId, s);
  return s;
}

VARC *OpenArchive(u32 archiveId, u32 heapId) {
  VARC *varc = VARC_New(archiveId, heapId);
  // An archive object can exist without having been opened. It is deleted here, so callers have
  // one null check to make.
  if (varc && !varc->opened) {
    VARC_Delete(varc);
    return nullptr;
  }
  return varc;
}

Source SourceOfArchive(VARC *varc, u32 archiveId, u32 memberId) {
  // A member past the archive's count gets size 0, which makes FindEntry refuse each of its
  // entries without reading.
  const u32 size = memberId < VARC_GetFileCount(varc) ? VARC_GetMemberSize(varc, memberId) : 0;
  return {nullptr, varc, size, archiveId, memberId};
}

} // namespace

// In whole mode the bank is copied into the heap and read from there; otherwise the archive stays
// open and each read goes to it. The caller ends either with DestroyMsgData.
MsgData *NewMsgDataFromVarc(u32 loadMode, u32 archiveId, u32 memberId, u32 heapId) {
  auto *m = static_cast<MsgData *>(Heap_AllocAtEnd(heapId, sizeof(MsgData)));
  if (!m) return nullptr;
  *m = {(u16)loadMode, (u16)heapId, (u16)archiveId, (u16)memberId, nullptr, 0};
  if (loadMode == MSGDATA_LOAD_WHOLE) {
    m->memberSize = GetVarcMemberSizeByIdPair(archiveId, memberId);
    m->data = AllocAndReadWholeVarcMemberByIdPair(archiveId, memberId, heapId);
  } else {
    VARC *varc = OpenArchive(archiveId, heapId);
    if (varc) m->memberSize = SourceOfArchive(varc, archiveId, memberId).size;
    m->data = varc;
  }
  // Covers both modes: the record goes back and the caller gets null, with nothing to free.
  if (!m->data) {
    Heap_Free(m);
    return nullptr;
  }
  return m;
}

void DestroyMsgData(MsgData *msgData) {
  if (!msgData) return;
  // The mode decides what data points to, so it must stay as it was set at creation.
  if (msgData->loadMode == MSGDATA_LOAD_WHOLE) {
    Heap_Free(msgData->data);
  } else {
    VARC_Delete(static_cast<VARC *>(msgData->data));
  }
  Heap_Free(msgData);
}

void ReadMsgDataIntoString(MsgData *msgData, u32 index, String *dest) {
  // A lazily loaded bank borrows from its own heap, a whole one from the system heap.
  const u32 scratchHeap = msgData->loadMode == MSGDATA_LOAD_WHOLE ? (u32)HEAP_SYSTEM : (u32)msgData->heapId;
  IntoString(SourceOf(msgData), index, scratchHeap, dest);
}

String *NewString_ReadMsgData(MsgData *msgData, u32 index) { return NewString(SourceOf(msgData), index, msgData->heapId); }

u16 MsgDataGetCount(MsgData *msgData) {
  if (msgData->loadMode == MSGDATA_LOAD_WHOLE) return CountOf(SourceOf(msgData));
  // Checked first so that the 4 header bytes aren't read past the end of a shorter member.
  if (msgData->memberSize < BANK_HEADER) return 0;
  u8 head[BANK_HEADER];
  ReadFromVarcMemberByIdPair(head, msgData->archiveId, msgData->memberId, 0, BANK_HEADER);
  return (u16)(head[0] | head[1] << 8);
}

void ReadMsgDataIntoU16Array(MsgData *msgData, u32 index, u16 *dest, u32 destSize) {
  if (msgData->loadMode == MSGDATA_LOAD_WHOLE) return IntoArray(SourceOf(msgData), index, dest, destSize);
  // For a lazy bank the archive is opened a second time for this read, and the one held in msgData
  // isn't used. If that fails, dest is left unwritten.
  VARC *varc = OpenArchive(msgData->archiveId, msgData->heapId);
  if (!varc) return;
  IntoArray(SourceOfArchive(varc, msgData->archiveId, msgData->memberId), index, dest, destSize);
  VARC_Delete(varc);
}

// If the archive can't be opened, dest keeps its old text.
void ReadMsgData_NewVarc_ExistingString(u32 archiveId, u32 memberId, u32 index, u32 heapId, String *dest) {
  VARC *varc = OpenArchive(archiveId, heapId);
  if (!varc) return;
  IntoString(SourceOfArchive(varc, archiveId, memberId), index, heapId, dest);
  VARC_Delete(varc);
}

String *ReadMsgData_NewVarc_NewString(u32 archiveId, u32 memberId, u32 index, u32 heapId) {
  VARC *varc = OpenArchive(archiveId, heapId);
  // Here a failed open gives an empty String, the same as a bad entry does.
  if (!varc) return String_New(EMPTY_CAPACITY, heapId);
  String *s = NewString(SourceOfArchive(varc, archiveId, memberId), index, heapId);
  VARC_Delete(varc);
  return s;
}

// The caller deletes the result. A species past the count gives an empty String, a bank that can't
// be opened gives null.
String *GetSpeciesName(u32 species, u32 heapId) {
  MsgData *m = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, MSG_BANK_SPECIES_NAMES, heapId);
  if (!m) return nullptr;
  String *s = NewString_ReadMsgData(m, species);
  DestroyMsgData(m);
  return s;
}

void GetSpeciesNameIntoArray(u32 species, u32 heapId, u16 *dest, u32 destSize) {
  MsgData *m = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, MSG_BANK_SPECIES_NAMES, heapId);
  if (!m) return;
  ReadMsgDataIntoU16Array(m, species, dest, destSize);
  DestroyMsgData(m);
}

String *GetMoveName(u32 move, u32 heapId) {
  MsgData *m = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, MSG_BANK_MOVE_NAMES, heapId);
  if (!m) return nullptr;
  // Has a fixed capacity of 16 codes, where GetSpeciesName sizes its String to the entry.
  String *s = String_New(MOVE_NAME_CAPACITY, heapId);
  if (s) ReadMsgDataIntoString(m, move, s);
  DestroyMsgData(m);
  return s;
}

namespace {

bool IsControl(const u16 *codes) {
  if (codes[0] == CHAR_CONTROL) return true;
  std::fprintf(stderr, "qzport: vaz: message: 0x%04X is not a control sequence\n", codes[0]);
  QJX_AssertFail();
  return false;
}

} // namespace

// Returns the same pointer when the code isn't a control code, so a loop that steps with it must
// test for one first.
const u16 *MsgArray_SkipControlCode(const u16 *codes) { return IsControl(codes) ? codes + codes[2] + 3 : codes; }

u16 MsgArray_GetControlCode(const u16 *codes) { return IsControl(codes) ? codes[1] : 0; }

// The group is the high byte of the kind: 0x0134 is in group 0x01 and counts, 0x0201 doesn't. A
// code that isn't a control gives 0, which is in none of these groups.
BOOL MsgArray_ControlCodeIsStrVar(const u16 *codes) {
  const u32 group = MsgArray_GetControlCode(codes) >> 8;
  return group == 0x01 || group == 0x03 || group == 0x04 || group == 0x34;
}

u16 MsgArray_ControlCodeGetField(const u16 *codes, u32 argument) {
  if (!IsControl(codes)) return 0;
  if (argument >= codes[2]) {
    std::fprintf(stderr, "qzport: vaz: message: argument %u of a control with %u\n", argument, codes[2]);
    QJX_AssertFail();
    return 0;
  }
  // Arguments start at the fourth code, so argument 1 is codes[4].
  return codes[3 + argument];
}

} // namespace QZ_NS
