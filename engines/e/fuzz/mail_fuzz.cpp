// Fuzz entry of the letters: the input is a mailbox (block 13, 20 letters
// of 56 bytes; a short input is padded with zeros). Whatever the letters
// hold, each compares equal to itself, its icons decode to an index within
// the icon archive (at most 546) and a palette of 4 bits, its sentences are
// found inside it, and the mailbox's count and first empty slot agree. Each
// sentence's words split within the kit's categories and join back to the
// same index, a bank holds 20 sentences or none, and refused setters leave
// the sentence alone; the input's first 8 bytes as block 30 change only
// within their 32 bits.
#include <cstdint>
#include <cstring>

#include "host/asset.h"

#include "e/easy_chat.h"
#include "e/mail.h"
#include "e/mail_msg.h"
#include "e/math_util.h"
#include "e_fuzz.h"
#include "ekit.h"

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
  // Block 30 keeps a checksum: the table the game makes at start.
  OS_InitArena();
  PortArena_Init();
  static HeapTemplate templates[1] = {{0x1000, 0}};
  Heap_InitSystem(templates, 1, HEAP_IDS, 0);
  QJX_CRC16Init(0);
  // The word categories, as the host fills them from the kit.
  for (const auto &[name, from] : {std::pair{"easy_chat_sVarcMsgBanks", ekit::kWordBanks},
                                   std::pair{"easy_chat_sVarcMsgCounts", ekit::kWordCounts}}) {
    void *to = PORT_AssetTestFind("KXFE", name, &size);
    if (!to || size != sizeof ekit::kWordBanks) efuzz::Stop("mail_fuzz", "no word table in the kit");
    std::memcpy(to, from, size);
  }
}

void CheckSentence(const MailMsg *sentence) {
  if (!MailMsg_Compare(sentence, sentence)) efuzz::Stop("mail_fuzz", "a sentence unequal to itself");
  if (MailMsg_IsInit(sentence) != (sentence->msgBank != 0xFFFF)) efuzz::Stop("mail_fuzz", "the set mark");
  const u32 msgs = MailMsg_NumMsgsInBank(sentence->msgBank);
  if (msgs != (sentence->msgBank < MAIL_MSG_BANKS ? 20u : 0u)) efuzz::Stop("mail_fuzz", "a bank's sentences");
  for (u32 i = 0; i < MAIL_MSG_FIELDS; i++) {
    const u16 word = MailMsg_GetFieldI(sentence, i);
    u32 category = 0xAA, entry = 0xAA;
    if (!GetCategoryAndMsgNoByECWordIdx(word, &category, &entry)) {
      if (category != 0xAA || entry != 0xAA) efuzz::Stop("mail_fuzz", "a refused word wrote its outputs");
      continue;
    }
    if (category >= EC_CATEGORIES || entry >= ekit::kWordCounts[category]) efuzz::Stop("mail_fuzz", "a word past its category");
    if (GetECWordIndexByPair(EasyChat_GetMsgBankForGroup(category), entry) != (word & EC_WORD_BITS))
      efuzz::Stop("mail_fuzz", "a word that does not join back");
  }
  MailMsg copy;
  MailMsg_Copy(&copy, sentence);
  MailMsg_SetMsgBankAndNum(&copy, MAIL_MSG_BANKS + (sentence->msgNo & 0xFF), 0);
  MailMsg_SetFieldI(&copy, 2 + (sentence->fields[0] & 7), 0);
  if (!MailMsg_Compare(&copy, sentence)) efuzz::Stop("mail_fuzz", "a refused setter changed the sentence");
}

// Block 30 from the input: a number of 32 or more changes nothing, and a
// drawn saying was locked before and is unlocked after.
void CheckBlock(const uint8_t *data, size_t size) {
  u8 raw[12] = {};
  std::memcpy(raw, data, size < 8 ? size : 8);
  auto *block = reinterpret_cast<Save_EasyChat *>(raw);
  const u32 n = size > 8 ? data[8] : 0;
  const Save_EasyChat before = *block;
  Save_EasyChat_SetGreetingFlag(block, n);
  if (n >= EC_GREETINGS ? block->greetingFlags != before.greetingFlags : !Save_EasyChat_GetGreetingsFlag(block, n))
    efuzz::Stop("mail_fuzz", "a greeting's bit");
  const u32 drawn = Save_EasyChat_SetRandomTrendySaying(block);
  const bool allBefore = before.trendySayingFlags == 0xFFFFFFFFu;
  if (allBefore ? drawn != EC_TRENDY_SAYINGS
                : drawn >= EC_TRENDY_SAYINGS || (before.trendySayingFlags >> drawn & 1) ||
                      block->trendySayingFlags != (before.trendySayingFlags | 1u << drawn))
    efuzz::Stop("mail_fuzz", "a drawn saying");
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
      if (k < 3) CheckSentence(Mail_GetUnk20Array(m, k));
      if (sub_0202B404(m, k, 0, sub_0202B4E4(m)) > 546) efuzz::Stop("mail_fuzz", "an icon past the archive");
      if (sub_0202B404(m, k, 1, sub_0202B4E4(m)) > 15) efuzz::Stop("mail_fuzz", "a palette past 4 bits");
    }
    Mail copy;
    Mailbox_FetchMailToBuffer(box, 0, s, &copy);
    if (!Mail_Compare(&copy, m)) efuzz::Stop("mail_fuzz", "a fetched letter unlike its slot");
  }
  CheckBlock(data, size);
  if (Mailbox_CountMessages(box, 0) != letters) efuzz::Stop("mail_fuzz", "the count");
  if ((Mailbox_GetFirstEmptySlotIdx(box) == -1) != (letters == MAILBOX_SLOTS)) efuzz::Stop("mail_fuzz", "the first empty slot");
  return 0;
}
