// Fuzz entry of the letters: the input is a mailbox (block 13, 20 letters
// of 56 bytes; a short input is padded with zeros). Whatever the letters
// hold, each compares equal to itself, its icons decode to an index within
// the icon archive (at most 546) and a palette of 4 bits, its sentences are
// found inside it, and the mailbox's count and first empty slot agree.
#include <cstdint>
#include <cstring>

#include "host/asset.h"

#include "e/mail.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  // The kit's form table, as the host fills it at start.
  u32 size = 0;
  const void *rows = PORT_AssetTestFind("KXFE", "mail_sFormOverrides", &size);
  if (!rows || size != sizeof sFormOverrides) efuzz::Stop("mail_fuzz", "no form table in the kit");
  std::memcpy(sFormOverrides, rows, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  static Mail box[MAILBOX_SLOTS];
  std::memset(box, 0, sizeof box);
  std::memcpy(box, data, size < sizeof box ? size : sizeof box);
  u32 letters = 0;
  for (u32 s = 0; s < MAILBOX_SLOTS; s++) {
    Mail *m = Mailbox_GetPtrToSlotI(box, 0, s);
    letters += Mail_TypeIsValid(m);
    if (!Mail_Compare(m, m)) efuzz::Stop("mail_fuzz", "a letter unequal to itself");
    for (u32 k = 0; k < 4; k++) {
      const u8 *sentence = reinterpret_cast<const u8 *>(Mail_GetUnk20Array(m, k));
      if (sentence < reinterpret_cast<u8 *>(m) || sentence + sizeof(MailMsg) > reinterpret_cast<u8 *>(m + 1))
        efuzz::Stop("mail_fuzz", "a sentence outside its letter");
      if (sub_0202B404(m, k, 0, sub_0202B4E4(m)) > 546) efuzz::Stop("mail_fuzz", "an icon past the archive");
      if (sub_0202B404(m, k, 1, sub_0202B4E4(m)) > 15) efuzz::Stop("mail_fuzz", "a palette past 4 bits");
    }
    Mail copy;
    Mailbox_FetchMailToBuffer(box, 0, s, &copy);
    if (!Mail_Compare(&copy, m)) efuzz::Stop("mail_fuzz", "a fetched letter unlike its slot");
  }
  if (Mailbox_CountMessages(box, 0) != letters) efuzz::Stop("mail_fuzz", "the count");
  if ((Mailbox_GetFirstEmptySlotIdx(box) == -1) != (letters == MAILBOX_SLOTS)) efuzz::Stop("mail_fuzz", "the first empty slot");
  return 0;
}
