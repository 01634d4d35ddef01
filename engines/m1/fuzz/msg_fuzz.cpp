// Fuzz entry of the message-file reader: the input is one member of a
// message archive, opened streamed and preloaded in both languages, every
// message read into a small and a large buffer, a new buffer and a plain
// array.
#include <cstdint>

#include "m1_fuzz.h"
#include "m1/msgdata.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  static const char *paths[1] = {m1fuzz::ScratchArchive()};
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, 1);
  QJL_StrBufSetTerminator(0xFFFF);
  for (u8 lang : {0, 1})
    for (u32 mode : {MSG_LOAD_STREAMED, MSG_LOAD_PRELOADED}) {
      QJL_MsgDataSetDefaultLangID(lang);
      QJL_MsgData *m = QJL_MsgSysLoadData(mode, 0, 0, 0);
      QJL_StrBuf *small = QJL_StrBufCreate(4, 0), *big = QJL_StrBufCreate(64, 0);
      const u32 n = QJL_MsgDataGetLineCount(m);
      for (u32 i = 0; i < n + 1 && i < 32; i++) {
        QJL_MsgDataLoadStrbuf(m, i, small);
        QJL_MsgDataLoadStrbuf(m, i, big);
        QJL_StrBufFree(QJL_MsgDataLoadStrbufNew(m, i));
        u16 raw[17];
        QJL_MsgDataLoadRawStr(m, i, raw, 16);
      }
      QJL_StrBufFree(small);
      QJL_StrBufFree(big);
      QJL_MsgDataFree(m);
    }
  return 0;
}
