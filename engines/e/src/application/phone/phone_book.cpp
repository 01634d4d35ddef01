// The phone book file: a count, then 20-byte entries, one per caller. The
// file comes with the game data; a count past what the file holds reads the
// entries that are there.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_file.h"

#include "e/heap.h"
#include "e/phone_call.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/voskgear_save.h"

namespace QZ_NS {

namespace {
enum : u32 { PATH_LENGTH = 32 };
QZ_MACHDATA char sPhoneBookPath[PATH_LENGTH];
VAZ_ROM_TABLE("phone_book_sPhoneBookPath", sPhoneBookPath, "u8")
QZ_MACHDATA u16 sPhoneMessageGmm[PHONE_CALLERS];
VAZ_ROM_TABLE("phone_book_sPhoneMessageGmm", sPhoneMessageGmm, "u16")
} // namespace

PhoneBook *AllocAndReadPhoneBook(u32 heapId) {
  // One byte longer than the stored path and zeroed, so a path that fills all 32 bytes still ends
  // in a zero.
  char path[PATH_LENGTH + 1] = {};
  std::memcpy(path, sPhoneBookPath, PATH_LENGTH);
  FS_File file;
  FS_InitFile(&file);
  // An empty path counts as a failure before any open is tried.
  if (!path[0] || !FS_OpenFile(&file, path)) {
    std::fprintf(stderr, "qzport: vaz: the phone book \"%s\" does not open\n", path);
    QJX_AssertFail();
    return nullptr;
  }
  auto *book = static_cast<PhoneBook *>(Heap_Alloc(heapId, sizeof(PhoneBook)));
  if (!book) {
    FS_CloseFile(&file);
    return nullptr;
  }
  // The zeroed book is what the caller gets when the count or the entries can't be read: no
  // entries and a count of 0, not a null book.
  std::memset(book, 0, sizeof *book);
  u8 word[4] = {};
  const u32 length = FS_GetFileLength(&file);
  u32 count = 0;
  // The count is little-endian, so the bytes 4A 00 00 00 give 74. A short read leaves it at 0.
  if (FS_ReadFile(&file, word, 4) == 4) count = (u32)word[0] | (u32)word[1] << 8 | (u32)word[2] << 16 | (u32)word[3] << 24;
  // Only whole entries after the 4-byte count are taken: a 70-byte file holds (70 - 4) / 20 = 3.
  const u32 present = length >= 4 ? (length - 4) / PHONE_BOOK_ENTRY : 0;
  if (count > present) {
    std::fprintf(stderr, "qzport: vaz: the phone book counts %u entries but holds %u\n", count, present);
    count = present;
  }
  if (count) {
    book->entries = static_cast<u8 *>(Heap_Alloc(heapId, count * PHONE_BOOK_ENTRY));
    // The count is set only after a full read, so a count above 0 means that entries is not null.
    if (book->entries && FS_ReadFile(&file, book->entries, (s32)(count * PHONE_BOOK_ENTRY)) == (s32)(count * PHONE_BOOK_ENTRY)) {
      book->count = count;
    } else if (book->entries) {
      Heap_Free(book->entries);
      book->entries = nullptr;
    }
  }
  FS_CloseFile(&file);
  return book;
}

void FreePhoneBook(PhoneBook *book) {
  if (!book) return;
  if (book->entries) {
    // The size comes from the count, so this must run before the book itself is zeroed.
    std::memset(book->entries, 0, book->count * PHONE_BOOK_ENTRY);
    Heap_Free(book->entries);
  }
  std::memset(book, 0, sizeof *book);
  Heap_Free(book);
}

// The pointer leads into the book's own block and ends with FreePhoneBook. An empty book gives
// null for every index.
const u8 *PhoneBook_GetEntry(const PhoneBook *book, u32 index) {
  if (!book || !book->entries || index >= book->count) return nullptr;
  return book->entries + index * PHONE_BOOK_ENTRY;
}

u16 GetPhoneMessageGmm(u32 caller) { return caller < PHONE_CALLERS ? sPhoneMessageGmm[caller] : 0; }

} // namespace QZ_NS
