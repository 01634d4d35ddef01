// Message banks and the loader over them. A bank in memory carries, in
// front of the file's bytes, the member's size and its archive and bank
// ids, so an in-memory read checks the same bounds and names the same
// member as an on-demand one.
#include "f/message_bank.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "base/qz_formats.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {
// Finds, decodes and copies text entries from banks held in memory or read straight from an
// archive. A Source hides which of the two it is: FindEntry checks and unmasks the table words,
// ReadText decodes the codes, and GetCodes, GetIntoString and GetNew deliver them to a buffer, an
// existing string or a new one. The MessageBank functions wrap these for each kind of source. A
// MessageLoader holds either a loaded bank or an open archive and picks the matching function by
// its type, until MessageLoader_Free releases what it holds.
enum : u32 {
  HEAP_SYSTEM = 0,
  MESSAGE_ARCHIVE = 26,
  BANK_SPECIES_NAMES = 412,
  BANK_MOVE_NAMES = 647,
  BANK_HEADER = 4,
  ENTRY_BYTES = 8,
  EMPTY_CAPACITY = 4,
  EXPANDED_CAPACITY = 1024,
  MOVE_NAME_CAPACITY = 16,
};

// The loaded block: the member's size and ids, then the file.
struct LoadedBank {
  // The size of the file alone, without the fields in front of it. The bounds checks in FindEntry
  // rest on it.
  u32 size;
  u16 archiveId;
  u16 bankId;
  // Must stay last, as the rest of the file's bytes follow it in the same allocation. Callers hold
  // the address of this field, not of the block.
  MessageBank file;
};

// Where an entry's bytes come from: a bank in memory or an open archive.
struct Source {
  // Non-null selects memory; otherwise `varc` is read.
  const u8 *mem;
  VARC *varc;
  u32 size;
  u32 archiveId;
  // Picks the member in archive reads; for a bank in memory it serves messages alone.
  u32 bankId;
};

// The two failures are kept apart because GetCodes leaves the buffer alone for an entry past the
// count but writes an empty text for a bad one.
enum Status : u32 { ENTRY_OK, ENTRY_PAST_COUNT, ENTRY_BAD };

// Both values are unmasked: the offset in bytes from the start of the bank, the length in 16-bit
// codes.
struct Entry {
  u32 offset;
  u32 length;
};
} // namespace

// Steps back from the file to the block around it. This holds just for pointers that came from
// MessageBank_Load.
static const LoadedBank *Loaded(const MessageBank *bank) {
  return (const LoadedBank *)((const u8 *)bank - offsetof(LoadedBank, file));
}

static Source FromBank(const MessageBank *bank) {
  const LoadedBank *l = Loaded(bank);
  return {(const u8 *)bank, nullptr, l->size, l->archiveId, l->bankId};
}

static Source FromHandle(VARC *varc, u32 bankId) {
  return {nullptr, varc, VARC_GetMemberSize(varc, bankId), varc->archiveId, bankId};
}

// Reads bytes the caller has already checked against the member's size.
static void ReadBytes(const Source &src, u32 offset, u32 size, void *dest) {
  if (src.mem) {
    std::memcpy(dest, src.mem + offset, size);
  } else {
    VARC_ReadFromMember(src.varc, src.bankId, offset, size, dest);
  }
}

// Built byte by byte, so neither alignment nor the host's byte order matters: 78 56 34 12 gives
// 0x12345678.
static u32 Le32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

static void SayBad(const Source &src, u32 n, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u, bank %u, entry %u: %s; read as the empty text\n",
               src.archiveId, src.bankId, n, why);
}

// Steps 1-3 of a read: the count, the entry's table words, unmasked and
// checked against the member.
static Status FindEntry(const Source &src, u32 n, Entry *entry) {
  u8 head[BANK_HEADER] = {};
  // Has to come before the header is read, since ReadBytes does no checks of its own.
  if (src.size < BANK_HEADER) {
    SayBad(src, n, "the bank is shorter than its header");
    return ENTRY_BAD;
  }
  ReadBytes(src, 0, BANK_HEADER, head);
  // The first two bytes are the count and the next two the key for the table, both with the low
  // byte first.
  const u32 count = (u32)head[0] | (u32)head[1] << 8;
  const u16 key = (u16)(head[2] | head[3] << 8);
  if (n >= count) {
    ErrorHandling_AssertFail();
    return ENTRY_PAST_COUNT;
  }
  // Checks the table just as far as this entry: entry 2 needs 4 + 8 * 3 = 28 bytes.
  const u64 tableEnd = BANK_HEADER + (u64)ENTRY_BYTES * (n + 1);
  if (tableEnd > src.size) {
    SayBad(src, n, "the entry table runs past the bank");
    return ENTRY_BAD;
  }
  u8 raw[ENTRY_BYTES];
  ReadBytes(src, BANK_HEADER + ENTRY_BYTES * n, ENTRY_BYTES, raw);
  // The mask depends on the entry's number counted from 1, so each table row has to be unmasked
  // with its own n. The product is cut to 16 bits and used in both halves: 0x1234 gives
  // 0x12341234. A key of 0 leaves the words as they are.
  const u16 m = (u16)(key * QZ_F_MSG_ENTRY_MUL * (n + 1));
  const u32 mask = (u32)m << 16 | m;
  entry->offset = Le32(raw) ^ mask;
  entry->length = Le32(raw + 4) ^ mask;
  // Summed in 64 bits, because in 32 an offset of 0xFFFFFFF0 with 16 codes would wrap to 0x10 and
  // pass the check.
  if ((u64)entry->offset + 2ull * entry->length > src.size) {
    SayBad(src, n, "the text runs past the bank");
    return ENTRY_BAD;
  }
  return ENTRY_OK;
}

// Steps 4-5 for the first `count` codes of the entry.
static void ReadText(const Source &src, u32 n, const Entry &entry, u32 count, u16 *dest) {
  // `count` must not exceed entry.length, the range FindEntry has checked.
  ReadBytes(src, entry.offset, count * 2, dest);
  // The text key also starts from the entry's number and grows by a fixed step for each code,
  // wrapping at 16 bits. Decoding therefore has to begin with the entry's first code.
  u16 k = (u16)((n + 1) * QZ_F_MSG_SEED_MUL);
  for (u32 i = 0; i < count; i++) {
    dest[i] ^= k;
    k = (u16)(k + QZ_F_MSG_KEY_STEP);
  }
}

// `size` counts codes, not bytes. Unless the entry is past the count or the size is 0, the buffer
// ends up with a CHAR_EOS in it.
static void GetCodes(const Source &src, u32 n, u16 *dest, u32 size) {
  Entry entry;
  const Status status = FindEntry(src, n, &entry);
  // FindEntry has run by now, so a bad entry is reported even when the size is 0.
  if (status == ENTRY_PAST_COUNT || size == 0) return;
  if (status == ENTRY_BAD) {
    dest[0] = CHAR_EOS;
    return;
  }
  const u32 count = entry.length < size ? entry.length : size;
  ReadText(src, n, entry, count, dest);
  for (u32 i = 0; i < count; i++)
    if (dest[i] == CHAR_EOS) return;
  // Reached when the copied codes hold no end mark. A 3-code entry in a buffer of 8 gets it at
  // index 3; a 10-code entry cut to 8 loses its eighth code to it.
  dest[count < size ? count : size - 1] = CHAR_EOS;
}

// Step 6 into an existing string, through a scratch copy from the end of
// `scratchHeap`.
static void GetIntoString(const Source &src, u32 n, u32 scratchHeap, String *dest) {
  Entry entry;
  const Status status = FindEntry(src, n, &entry);
  // Both kinds of failure give an empty string here, unlike in GetCodes.
  if (status != ENTRY_OK) {
    String_Clear(dest);
    return;
  }
  // Two bytes for each code and room for one more. If this fails, `dest` keeps its old text.
  u16 *scratch = (u16 *)Heap_AllocAtEnd(scratchHeap, entry.length * 2 + 2);
  if (!scratch) return;
  ReadText(src, n, entry, entry.length, scratch);
  String_CopyNumChars(dest, scratch, entry.length);
  Heap_Free(scratch);
}

// The new string belongs to the caller. An entry that can't be found still gives a string, a small
// one with no text copied in, so null means that memory ran out.
static String *GetNew(const Source &src, u32 n, u32 heapId, BOOL keepOnScratchFailure) {
  Entry entry;
  if (FindEntry(src, n, &entry) != ENTRY_OK) return String_Init(EMPTY_CAPACITY, heapId);
  String *string = String_Init(entry.length, heapId);
  if (!string) return nullptr;
  // Taken from the other end of the heap than the string, so freeing it leaves no gap beside the
  // string.
  u16 *scratch = (u16 *)Heap_AllocAtEnd(heapId, entry.length * 2 + 2);
  if (!scratch) {
    // Reads through an archive handle ask for this and get the string without its text; reads from
    // a loaded bank get null.
    if (keepOnScratchFailure) return string;
    String_Free(string);
    return nullptr;
  }
  ReadText(src, n, entry, entry.length, scratch);
  String_CopyNumChars(string, scratch, entry.length);
  Heap_Free(scratch);
  return string;
}

// ---------------------------------------------------------------- banks

MessageBank *MessageBank_Load(u32 archiveId, u32 bankId, u32 heapId) {
  VARC *varc = VARC_ctor(archiveId, heapId);
  if (!varc) return nullptr;
  LoadedBank *loaded = nullptr;
  // A failed open or a bank number past the archive's count falls through to the close below and
  // returns null.
  if (varc->opened && bankId < VARC_GetFileCount(varc)) {
    const u32 size = VARC_GetMemberSize(varc, bankId);
    // At least a whole header is allocated, so reading the count stays inside the block even for a
    // shorter file.
    loaded = (LoadedBank *)Heap_Alloc(heapId, offsetof(LoadedBank, file) + (size < BANK_HEADER ? BANK_HEADER : size));
    if (loaded) {
      loaded->size = size;
      loaded->archiveId = (u16)archiveId;
      loaded->bankId = (u16)bankId;
      // With a 2-byte file, the last two header bytes stay zero instead of holding old heap
      // contents.
      std::memset(&loaded->file, 0, BANK_HEADER);
      VARC_ReadWholeMember(varc, bankId, &loaded->file);
    }
  }
  // The archive is needed just for the copy and is closed on success and failure alike.
  VARC_dtor(varc);
  return loaded ? &loaded->file : nullptr;
}

// The heap knows the block by its start, so the pointer is stepped back first. Null is accepted.
void MessageBank_Free(MessageBank *bank) {
  if (bank) Heap_Free((void *)Loaded(bank));
}

// A file too short for a header counts as empty, whatever its first bytes are.
u32 MessageBank_EntryCount(const MessageBank *bank) { return Loaded(bank)->size < BANK_HEADER ? 0 : bank->count; }

// Reads the header alone, without loading the bank. A member shorter than the header gives 0.
u32 MessageBank_VARCEntryCount(u32 archiveId, u32 bankId) {
  u8 head[BANK_HEADER] = {};
  if (VARC_GetMemberSizeByIndexPair(archiveId, bankId) < BANK_HEADER) return 0;
  VARC_ReadFromMemberByIndexPair(head, archiveId, bankId, 0, BANK_HEADER);
  return (u32)head[0] | (u32)head[1] << 8;
}

void MessageBank_Get(const MessageBank *bank, u32 entry, u16 *dest, u32 size) {
  GetCodes(FromBank(bank), entry, dest, size);
}

// There is no heap argument, so the scratch copy comes from the system heap.
void MessageBank_GetString(const MessageBank *bank, u32 entry, String *dest) {
  GetIntoString(FromBank(bank), entry, HEAP_SYSTEM, dest);
}

String *MessageBank_GetNewString(const MessageBank *bank, u32 entry, u32 heapId) {
  return GetNew(FromBank(bank), entry, heapId, FALSE);
}

// An archive that opened with no usable header holds no banks.
static VARC *Open(u32 archiveId, u32 heapId) {
  // Closes an unusable archive itself, so a non-null result is open and must be closed with
  // VARC_dtor.
  VARC *varc = VARC_ctor(archiveId, heapId);
  if (varc && !varc->opened) {
    VARC_dtor(varc);
    return nullptr;
  }
  return varc;
}

// Opens and closes the archive around a single read. If it can't be opened, `dest` is left
// untouched, with no end mark written.
void MessageBank_GetFromVARC(u32 archiveId, u32 bankId, u32 entry, u32 heapId, u16 *dest, u32 size) {
  VARC *varc = Open(archiveId, heapId);
  if (!varc) return;
  GetCodes(FromHandle(varc, bankId), entry, dest, size);
  VARC_dtor(varc);
}

void MessageBank_GetStringFromVARC(u32 archiveId, u32 bankId, u32 entry, u32 heapId, String *dest) {
  VARC *varc = Open(archiveId, heapId);
  if (!varc) return;
  MessageBank_GetStringFromHandle(varc, bankId, entry, heapId, dest);
  VARC_dtor(varc);
}

void MessageBank_GetStringFromHandle(VARC *varc, u32 bankId, u32 entry, u32 heapId, String *dest) {
  GetIntoString(FromHandle(varc, bankId), entry, heapId, dest);
}

String *MessageBank_GetNewStringFromVARC(u32 archiveId, u32 bankId, u32 entry, u32 heapId) {
  VARC *varc = Open(archiveId, heapId);
  // An archive that can't be opened reads as a missing entry does: a small new string, not null.
  if (!varc) return String_Init(EMPTY_CAPACITY, heapId);
  String *string = MessageBank_GetNewStringFromHandle(varc, bankId, entry, heapId);
  VARC_dtor(varc);
  return string;
}

// The handle stays open and remains the caller's.
String *MessageBank_GetNewStringFromHandle(VARC *varc, u32 bankId, u32 entry, u32 heapId) {
  return GetNew(FromHandle(varc, bankId), entry, heapId, TRUE);
}

// ---------------------------------------------------------------- the loader

// A lazy loader whose archive can't be opened is refused like a preloaded
// one whose bank can't be read: none.
MessageLoader *MessageLoader_Init(u32 mode, u32 archiveId, u32 bankId, u32 heapId) {
  // The loader, or null when any part of it fails; what was allocated up to then is freed again.
  MessageLoader *loader = (MessageLoader *)Heap_AllocAtEnd(heapId, sizeof(MessageLoader));
  if (!loader) return nullptr;
  if (mode == MESSAGE_LOADER_BANK_HANDLE) {
    // Reads the whole bank now, so later reads need no archive. The other branch keeps the archive
    // open and fetches each entry when asked.
    loader->bank = MessageBank_Load(archiveId, bankId, heapId);
    if (!loader->bank) {
      Heap_Free(loader);
      return nullptr;
    }
  } else {
    loader->varc = Open(archiveId, heapId);
    if (!loader->varc) {
      Heap_Free(loader);
      return nullptr;
    }
  }
  loader->type = (u16)mode;
  loader->archiveId = (u16)archiveId;
  loader->bankId = (u16)bankId;
  loader->heapId = (u16)heapId;
  return loader;
}

// Releases the bank or the archive by type, then the loader itself. Null is accepted.
void MessageLoader_Free(MessageLoader *loader) {
  if (!loader) return;
  if (loader->type == MESSAGE_LOADER_BANK_HANDLE) {
    MessageBank_Free(loader->bank);
  } else if (loader->type == MESSAGE_LOADER_NARC_HANDLE) {
    VARC_dtor(loader->varc);
  }
  Heap_Free(loader);
}

void MessageLoader_GetString(MessageLoader *loader, u32 entry, String *dest) {
  if (loader->type == MESSAGE_LOADER_BANK_HANDLE) {
    MessageBank_GetString(loader->bank, entry, dest);
  } else if (loader->type == MESSAGE_LOADER_NARC_HANDLE) {
    MessageBank_GetStringFromHandle(loader->varc, loader->bankId, entry, loader->heapId, dest);
  }
}

// When the scratch copy can't be allocated, a loaded bank gives null and an open archive gives the
// string without its text.
String *MessageLoader_GetNewString(MessageLoader *loader, u32 entry) {
  if (loader->type == MESSAGE_LOADER_BANK_HANDLE) return MessageBank_GetNewString(loader->bank, entry, loader->heapId);
  if (loader->type == MESSAGE_LOADER_NARC_HANDLE)
    return MessageBank_GetNewStringFromHandle(loader->varc, loader->bankId, entry, loader->heapId);
  return nullptr;
}

// For an open archive this reads the bank's header again on each call.
u32 MessageLoader_MessageCount(MessageLoader *loader) {
  if (loader->type == MESSAGE_LOADER_BANK_HANDLE) return MessageBank_EntryCount(loader->bank);
  if (loader->type == MESSAGE_LOADER_NARC_HANDLE) return MessageBank_VARCEntryCount(loader->archiveId, loader->bankId);
  return 0;
}

void MessageLoader_Get(MessageLoader *loader, u32 entry, u16 *dest, u32 size) {
  if (loader->type == MESSAGE_LOADER_BANK_HANDLE) {
    MessageBank_Get(loader->bank, entry, dest, size);
  } else if (loader->type == MESSAGE_LOADER_NARC_HANDLE) {
    // Goes by ids and opens the archive anew from the loader's heap, not through loader->varc, so
    // that heap needs room for a second handle.
    MessageBank_GetFromVARC(loader->archiveId, loader->bankId, entry, loader->heapId, dest, size);
  }
}

// `size` counts codes. If the loader can't be made, `dest` is left as it was.
void MessageLoader_GetSpeciesName(u32 species, u32 heapId, u16 *dest, u32 size) {
  MessageLoader *loader =
      MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, BANK_SPECIES_NAMES, heapId);
  if (!loader) return;
  MessageLoader_Get(loader, species, dest, size);
  MessageLoader_Free(loader);
}

// ---------------------------------------------------------------- utilities

String *MessageUtil_ExpandedString(StringTemplate *strTemplate, MessageLoader *loader, u32 entry, u32 heapId) {
  // The expanded text is built in a 1024-code string on the system heap, and the clone is what
  // goes to the caller's heap. The scratch string is freed on each path after this.
  String *scratch = String_Init(EXPANDED_CAPACITY, HEAP_SYSTEM);
  if (!scratch) return nullptr;
  String *message = MessageLoader_GetNewString(loader, entry);
  String *result = nullptr;
  if (message) {
    StringTemplate_Format(strTemplate, scratch, message);
    result = String_Clone(scratch, heapId);
    String_Free(message);
  }
  String_Free(scratch);
  return result;
}

// The caller owns the result. The string has a fixed capacity of 16, where MessageUtil_SpeciesName
// gets one sized to the entry.
String *MessageUtil_MoveName(u32 move, u32 heapId) {
  MessageLoader *loader =
      MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, BANK_MOVE_NAMES, heapId);
  if (!loader) return nullptr;
  String *name = String_Init(MOVE_NAME_CAPACITY, heapId);
  // If the string can't be allocated, the read is skipped, the loader is still freed and null is
  // returned.
  if (name) MessageLoader_GetString(loader, move, name);
  MessageLoader_Free(loader);
  return name;
}

// The loader lives just for this call, while the returned string is the caller's to free.
String *MessageUtil_SpeciesName(u32 species, u32 heapId) {
  MessageLoader *loader =
      MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, BANK_SPECIES_NAMES, heapId);
  if (!loader) return nullptr;
  String *name = MessageLoader_GetNewString(loader, species);
  MessageLoader_Free(loader);
  return name;
}

}  // namespace QZ_NS
