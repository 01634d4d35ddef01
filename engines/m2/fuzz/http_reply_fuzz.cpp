// Fuzz entry of the validation service's answer as the request wrapper
// reads it back: the input lands in the wrapper's own answer buffer, as the
// library would leave it, and is read for every record count the buffer
// can answer.
#include <cstdint>
#include <cstring>

#include "m2/qhttp_rap.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QHttpRap rap;
  std::memset(&rap, 0, sizeof rap);
  QHttpRap_ResetAnswerBuffer(&rap);
  if (size) std::memcpy(rap.answer, data, size < rap.answerSize ? size : rap.answerSize);
  const u8 *answer = (const u8 *)QHttpRap_GetAnswer(&rap);
  volatile u32 sum = QHttpRap_GetCheckStatus(answer);
  const u32 counts = (rap.answerSize - 1 - QHTTPRAP_SIGNATURE_SIZE) / 4;
  for (u32 count = 0; count <= counts; count++) {
    for (u32 i = 0; i < count; i++) sum = sum + (u32)QHttpRap_GetCheckResult(answer, i);
    const u8 *signature = QHttpRap_GetCheckSignature(answer, count);
    for (u32 i = 0; i < QHTTPRAP_SIGNATURE_SIZE; i++) sum = sum + signature[i];
  }
  (void)sum;
  return 0;
}
