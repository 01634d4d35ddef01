// Fuzz entry of the sentence input's ROM lists: the input's head fills the
// group counts, the twelve group lists, the 27 initial lists, the initials,
// the search bank numbers and the excluded words in that order (each as
// long as its table); the rest is an archive standing for every archive, so
// its members are the search banks. The word tables are built, every group
// and initial entry read, and each initial searched alone and with a second.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/asset.h"
#include "m2_fuzz.h"
#include "m2/qms_data.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/strbuf.h"
#include "m2/voskzuv.h"
#include "m2/wordset.h"

using namespace QZ_NS;

namespace {

const char *const kLists[] = {
    "sCategoryWords01", "sCategoryWords02", "sCategoryWords03", "sCategoryWords04", "sCategoryWords05",
    "sCategoryWords06", "sCategoryWords07", "sCategoryWords08", "sCategoryWords09", "sCategoryWords10",
    "sCategoryWords11", "sCategoryWords12", "sInitialWordsA",   "sInitialWordsB",   "sInitialWordsC",
    "sInitialWordsD",   "sInitialWordsE",   "sInitialWordsF",   "sInitialWordsG",   "sInitialWordsH",
    "sInitialWordsI",   "sInitialWordsJ",   "sInitialWordsK",   "sInitialWordsL",   "sInitialWordsM",
    "sInitialWordsN",   "sInitialWordsO",   "sInitialWordsP",   "sInitialWordsQ",   "sInitialWordsR",
    "sInitialWordsS",   "sInitialWordsT",   "sInitialWordsU",   "sInitialWordsV",   "sInitialWordsW",
    "sInitialWordsX",   "sInitialWordsY",   "sInitialWordsZ",   "sInitialWordsOther", "sQMSIInitials",
    "sQMSISearchInitialMsgFiles", "sQMSISearchExcludedWords"};

// Takes up to `room` bytes of the input into `dst` (the rest of it zero).
void Take(const uint8_t *&data, size_t &size, void *dst, size_t room) {
  const size_t n = size < room ? size : room;
  std::memset(dst, 0, room);
  if (n) std::memcpy(dst, data, n);
  data += n;
  size -= n;
}

// The counts of the groups' rows; their function and list are the program's.
void TakeCounts(const uint8_t *&data, size_t &size) {
  static u32 bytes = 0;
  static u8 *const rows = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "qms_input_data_sCategoryCountup", &bytes);
  const size_t stride = bytes / QMSI_GROUPS, at = 2 * sizeof(void *);
  for (u32 g = 0; rows && g < QMSI_GROUPS && stride >= at + 4; g++) Take(data, size, rows + g * stride + at, 4);
}

void TakeTables(const uint8_t *&data, size_t &size) {
  TakeCounts(data, size);
  // Found once: the registrations are many, and looking them up by name
  // took more than half of an input's time.
  struct Table {
    void *at;
    u32 bytes;
  };
  static const std::vector<Table> tables = [] {
    std::vector<Table> t;
    for (const char *name : kLists) {
      u32 bytes = 0;
      const std::string full = std::string("qms_input_data_") + name;
      if (void *at = PORT_AssetTestFind(QZ_GAME_CODE, full.c_str(), &bytes)) t.push_back({at, bytes});
    }
    return t;
  }();
  for (const Table &t : tables) Take(data, size, t.at, t.bytes);
}

void Exercise() {
  static VoskZuvSave index;
  static QMSWordSave words;
  std::memset(&index, 0xA5, sizeof index);
  std::memset(&words, 0x5A, sizeof words);
  QMSIParam param{};
  param.mode = QMSI_MODE_WORD;
  param.options = QMSI_OPT_MOVES | QMSI_OPT_NUMBERS;
  param.creatureIndex = &index;
  param.wordSave = &words;
  QMSIData *data = QMSIData_Create(0, &param);
  u32 sum = 0, total = 0;
  for (u32 g = 0; g <= QMSI_GROUPS; g++) {
    const u32 n = QMSIData_GetCategoryWordCount(data, g);
    total += n;
    for (u32 i = 0; i <= n; i++) sum += QMSIData_GetCategoryWordCode(data, g, i);
  }
  if (total > QMSI_GROUP_WORDS) __builtin_trap();
  for (u32 k = 0; k <= QMSI_INITIALS; k++)
    for (u32 e = 0; e < 280; e++) sum += QMSIData_GetInitialWordCode(data, k, e);
  QMSISearch *search = QMSISearch_Create(nullptr, data, 0);
  QJL_StrBuf *text = QJL_StrBufCreate(64, 0);
  for (u32 k = 0; k < QMSI_INITIALS; k++) {
    QMSISearch_Reset(search);
    QMSISearch_AddChar(search, k);
    for (u32 pass = 0; pass < 2; pass++) {
      QMSISearch_Search(search);
      const u32 found = QMSISearch_GetResultCount(search);
      if (found > QMSI_SEARCH_MAX) __builtin_trap();
      for (u32 r = 0; r < found; r++) sum += QMSISearch_GetResultWord(search, r);
      if (found) QMSISearch_GetResultStr(search, found - 1, text);
      QMSISearch_GetInputStr(search, text);
      QMSISearch_AddChar(search, (k + 1) % QMSI_INITIALS);
    }
  }
  (void)sum;
  QJL_StrBufFree(text);
  QMSISearch_Delete(search);
  QMSIData_Delete(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TakeTables(data, size);
  if (!m2fuzz::InputAsEveryArchive(data, size, MSG_ARCHIVE + 1)) return 0;
  m2fuzz::UntilStopped(Exercise);
  return 0;
}
