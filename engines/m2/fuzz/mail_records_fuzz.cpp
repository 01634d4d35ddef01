// Fuzz entry of the saved mail: the input is cut into the mailbox block
// (twenty 56-byte mails), a creature's held mail and a stationery design.
// The box's readers, the view records of the held mail and of a design, and
// giving the held mail to a second creature run over them.
#include <cstdint>
#include <cstring>

#include "card/card.h"
#include "m2_fuzz.h"
#include "m2/game_data.h"
#include "m2/mail.h"
#include "m2/mail_sys.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace {

enum : u32 { MAIL_FUZZ_BYTES = 56, MAIL_FUZZ_FIELD = 167 };

struct MailFuzzInput {
  u8 box[(u32)MAILBOX_MAILS * (u32)MAIL_FUZZ_BYTES];
  u8 held[MAIL_FUZZ_BYTES];
  u8 design;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static MailFuzzInput in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
  m2fuzz::Heaps();
  m2fuzz::GameFrame();
  QJL_HeapCreateChild(0, 7, 0x27000);  // the save's initialisers' heap
  m2fuzz::CardAsStarted();
  m2fuzz::UntilStopped([&] {
    GameData *gd = m2fuzz::NewSaveGameData();
    MailData *box = MailBox_GetFromGameData(gd);
    std::memcpy(box, in.box, sizeof in.box);
    for (u32 n = 0; n < MAILBOX_MAILS; n++) {
      MailData *m = MailBox_CopyMail(box, 0, n, 0);
      if (!m) continue;
      MailData_IsValid(m);
      MailData_GetDesign(m);
      MailData_GetStampWord(m);
      MailData_GetTrainerName(m);
      for (u32 s = 0; s < MAIL_SENTENCES; s++) MailData_GetMessage(m, s);
      QJL_HeapFree(m);
    }
    MailBox_GetFreeSlot(box);
    MailBox_FindFree(box, MAILBOX_MAILS);

    static PartyVsk holder, taker;
    VoskParty_CreateVsk(&holder, 25, 10, 0x1234, 0, 0x55);
    VoskParty_CreateVsk(&taker, 133, 10, 0x1234, 0, 0x66);
    VoskParty_SetParam(&holder, MAIL_FUZZ_FIELD, in.held);
    MailToolParam *view = MailTool_CreateVoskelViewParam(gd, &holder, 0);
    if (view) {
      MailTool_IsWritten(view);
      MailTool_GiveMail(view, &taker);
      MailTool_FreeParam(view);
    }
    MailToolParam *item = MailTool_CreateItemViewParam(gd, in.design, 0);
    if (item) MailTool_FreeParam(item);
    GameData_Free(gd);
    SaveControl_Free();
  });
  return 0;
}
