// Shift-JIS and 16-bit Unicode, both directions. Byte 0 picks the
// direction; the rest is the text (bytes, or little-endian units). A count
// without a destination equals what a conversion writes, a short
// destination is never overrun, and what converted once converts back and
// forth to the same text again.
#include <cstring>
#include <vector>

#include "std/std_sjis.h"
#include "testsupport/fuzz_check.h"

namespace {

struct Out {
  int result, written, used;
};

Out ToUnicode(const std::vector<char> &src, std::vector<u16> *dst, int room) {
  int srcLen = (int)src.size(), dstLen = room;
  dst->assign(room < 0 ? 0 : (size_t)room, 0xEEEE);
  Out o{};
  o.result = STD_ConvertStringSjisToUnicode(room < 0 ? nullptr : dst->data(), &dstLen, src.data(), &srcLen, nullptr);
  o.written = dstLen, o.used = srcLen;
  return o;
}

Out ToSjis(const std::vector<u16> &src, std::vector<char> *dst, int room) {
  int srcLen = (int)src.size(), dstLen = room;
  dst->assign(room < 0 ? 0 : (size_t)room, (char)0xEE);
  Out o{};
  o.result = STD_ConvertStringUnicodeToSjis(room < 0 ? nullptr : dst->data(), &dstLen, src.data(), &srcLen, nullptr);
  o.written = dstLen, o.used = srcLen;
  return o;
}

// Counting agrees with converting, a destination `cut` units short is
// never overrun and gets the same first units; `out` is the conversion.
template <class In, class O, class Conv>
void Counted(const std::vector<In> &src, std::vector<O> *out, int cut, Conv conv) {
  std::vector<O> counted, shortDst;
  const Out c = conv(src, &counted, -1);
  // Room to spare: a full destination would end the conversion first.
  const Out w = conv(src, out, c.written + 4);
  QZ_FUZZ_CHECK(w.result == c.result && w.written == c.written && w.used == c.used);
  QZ_FUZZ_CHECK(w.used >= 0 && w.used <= (int)src.size());
  const int room = c.written > cut ? c.written - cut : 0;
  const Out s = conv(src, &shortDst, room);
  QZ_FUZZ_CHECK(s.written >= 0 && s.written <= room);
  QZ_FUZZ_CHECK(s.written == 0 || std::memcmp(shortDst.data(), out->data(), (size_t)s.written * sizeof(O)) == 0);
  out->resize((size_t)w.written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 2049) return 0;
  const bool fromSjis = (data[0] & 1) == 0;
  const int cut = data[0] >> 1;  // a destination this much too short
  std::vector<char> sjis;
  std::vector<u16> uni;
  // An empty text has no source to point at (null is refused as such).
  if (size < 3) return 0;
  if (fromSjis) {
    sjis.assign(data + 1, data + size);
    Counted(sjis, &uni, cut, ToUnicode);
  } else {
    for (size_t i = 1; i + 1 < size; i += 2) uni.push_back((u16)(data[i] | data[i + 1] << 8));
    Counted(uni, &sjis, cut, ToSjis);
    // The Shift-JIS just written converts to Unicode in full.
    std::vector<u16> u2;
    QZ_FUZZ_CHECK(ToUnicode(sjis, &u2, -1).result == STD_RESULT_SUCCESS);
  }
  // Once through, the text is stable: to the other side and back again.
  std::vector<char> s1;
  const Out a = ToSjis(uni, &s1, (int)uni.size() * 2 + 2);
  if (a.result != STD_RESULT_SUCCESS) return 0;
  s1.resize((size_t)a.written);
  std::vector<u16> u1;
  const Out b = ToUnicode(s1, &u1, (int)s1.size() + 1);
  QZ_FUZZ_CHECK(b.result == STD_RESULT_SUCCESS);
  u1.resize((size_t)b.written);
  std::vector<char> s2;
  const Out c = ToSjis(u1, &s2, (int)u1.size() * 2 + 2);
  QZ_FUZZ_CHECK(c.result == STD_RESULT_SUCCESS);
  s2.resize((size_t)c.written);
  QZ_FUZZ_CHECK(s2 == s1);
  return 0;
}
