// Fuzz entry of a saved mail as the mail viewer reads it: the input is the
// mail record (56 bytes) as a mailbox slot or a creature holds it. Built
// into the viewer's arguments, the writer's name ends within its eight
// units, every icon names a member of the icons' archive range and one of
// the three loaded palettes, and a sentence the viewer prints has its set,
// pattern and words within the tables.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/easy_chat.h"
#include "f/heap.h"
#include "f/mail.h"
#include "f/mail_app.h"
#include "f/mail_viewer.h"
#include "f/string.h"

#include "f_save_setup.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "mail_viewer_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  ffuzz::StartSave("qz_f_mail_viewer_fuzz", 0x8000);
  if (!Heap_Create(3, HEAP_MAIL_APP, 0x1000)) Stop("no heap 40");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  static Mail mail;
  Mail_Reset(&mail);
  if (size) std::memcpy(&mail, data, std::min(size, sizeof mail));  // an empty input may come as null
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_MAIL_APP);
  MailViewerAppArgs *args = MailViewerAppArgs_New(&mail, HEAP_MAIL_APP);
  if (!args) Stop("no viewer arguments");
  if (!args->writerName || String_Length(args->writerName) > MAIL_NAME_LENGTH) Stop("the writer's name runs past its units");
  for (u16 icon : args->icons) {
    if (icon == MAIL_VIEWER_ICON_END) continue;
    if (MailViewer_IconMember(icon) > 0x0FFF) Stop("an icon member past its bits");
    if (MailViewer_IconPalette(icon) > 2) Stop("an icon palette past the three loaded");
  }
  for (const EasyChatSentence &s : args->sentences) {
    if (!EasyChatSentence_IsValid(&s) || !MailViewer_SentenceInTables(&s)) continue;
    if (s.type >= EASY_CHAT_TYPES || s.id >= EasyChatSentence_GetBankEntryCountForType(s.type))
      Stop("a printed sentence past its tables");
  }
  MailViewerAppArgs_Free(args);
  if (HeapExp_FndGetTotalFreeSize(HEAP_MAIL_APP) != free) Stop("heap 40 not whole again");
  return 0;
}
