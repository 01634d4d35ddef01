// Fuzz entry of the phone book file: the input is the file. Whatever it
// holds, the book reads no entry past the file's bytes, answers no entry
// past its count, and heap 0 gets every block back.
#include <cstdint>
#include <cstring>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/heap.h"
#include "e/phone_call.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, ARCHIVE = 16 };
constexpr char kPath[] = "phone_book.dat";
void Stop(const char *what) { efuzz::Stop("phonebook_fuzz", what); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("phonebook_fuzz", "qz_e_phonebook_fuzz", ARCHIVE, 0x100000);
  static bool pathSet = false;
  if (!pathSet) {
    u32 length = 0;
    void *path = PORT_AssetTestFind("KXFE", "phone_book_sPhoneBookPath", &length);
    if (!path || length < sizeof kPath) Stop("no phone book path table");
    std::memset(path, 0, length);
    std::memcpy(path, kPath, sizeof kPath);
    pathSet = true;
  }
  FS_PortCloseAll();
  if (!romfix::WriteFile(kPath, romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  PhoneBook *book = AllocAndReadPhoneBook(HEAP);
  if (!book) Stop("a file that opens gave no book");
  if (size < 4 ? book->count != 0 : book->count > (size - 4) / PHONE_BOOK_ENTRY) Stop("entries past the file");
  u32 sum = 0;
  for (u32 i = 0; i < book->count; i++) {
    const u8 *entry = PhoneBook_GetEntry(book, i);
    if (!entry) Stop("an entry inside the count is missing");
    for (u32 b = 0; b < PHONE_BOOK_ENTRY; b++) sum += entry[b];
  }
  if (PhoneBook_GetEntry(book, book->count) || PhoneBook_GetEntry(book, 0xFFFFFFFFu)) Stop("an entry past the count");
  (void)sum;
  for (u32 caller = 0; caller < 80; caller++) GetPhoneMessageGmm(caller);
  FreePhoneBook(book);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("heap 0 kept a block");
  return 0;
}
