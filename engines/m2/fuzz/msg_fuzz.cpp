// Fuzz entry of the message-file reader: the input is one member of a
// message archive, opened streamed and preloaded, every message read into
// a buffer, a new buffer and a plain array.
#include <cstdint>

#include "m2_fuzz.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/msgdata.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::LoadInput(data, size)) return 0;
  for (u8 lang : {0, 1})
    for (u32 mode : {MSG_LOAD_STREAMED, MSG_LOAD_PRELOADED}) {
      QJL_MsgDataSetDefaultLangID(lang);
      QJL_MsgData *m = QJL_MsgSysLoadData(mode, 0, 0, 0);
      QJL_StrBuf *b = QJL_StrBufCreate(64, 0);
      u32 n = QJL_MsgDataGetLineCount(m);
      for (u32 i = 0; i < n && i < 32; i++) {
        QJL_MsgDataLoadStrbuf(m, i, b);
        QJL_StrBufFree(QJL_MsgDataLoadStrbufNew(m, i));
        u16 raw[16];
        QJL_MsgDataLoadRawStr(m, i, raw, 16);
      }
      QJL_StrBufFree(b);
      QJL_MsgDataFree(m);
    }
  return 0;
}
