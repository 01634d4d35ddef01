// The SDK's compressed formats. Byte 0 picks the format; the rest is data.
// Every encoder either returns 0 or a stream smaller than the data that
// decodes back to it (the fast and the scanning LZ encoders byte for byte
// alike), and the LZ decoders take the data itself as a hostile stream
// without writing past the header's size.
#include <cstring>
#include <vector>

#include "mi/mi_compress.h"
#include "testsupport/fuzz_check.h"

namespace {

// The tree and the bit stream of a Huffman stream (the SDK's decoder for it
// runs on the console's other processor, not on the host).
bool UnHuffman(const u8 *s, u32 n, std::vector<u8> *out) {
  if (n < 5) return false;
  const u32 bits = s[0] & 0xF, size = (u32)(s[1] | s[2] << 8 | s[3] << 16);
  if (bits != 4 && bits != 8) return false;
  const u32 treeEnd = 4 + (s[4] + 1u) * 2;
  out->assign(size, 0);
  u32 pos = treeEnd, node = 5, done = 0, acc = 0;
  int shift = 0;
  while (done < size) {
    if (pos + 4 > n) return false;
    u32 word;
    std::memcpy(&word, s + pos, 4);
    pos += 4;
    for (int i = 31; i >= 0 && done < size; i--) {
      const u32 bit = word >> i & 1;
      const u8 v = s[node];
      const u32 child = (node & ~1u) + ((v & 0x3F) + 1u) * 2 + bit;
      if (child >= treeEnd) return false;
      if (v & (bit ? 0x40 : 0x80)) {
        acc |= (u32)s[child] << shift;
        shift += bits;
        if (shift == 8) {
          (*out)[done++] = (u8)acc;
          acc = 0, shift = 0;
        }
        node = 5;
      } else {
        node = child;
      }
    }
  }
  return true;
}

bool UnRL(const u8 *s, u32 n, std::vector<u8> *out) {
  const u32 size = (u32)(s[1] | s[2] << 8 | s[3] << 16);
  out->clear();
  u32 pos = 4;
  while (out->size() < size) {
    if (pos >= n) return false;
    const u8 flag = s[pos++];
    if (flag & 0x80) {
      if (pos >= n) return false;
      out->insert(out->end(), (flag & 0x7F) + 3u, s[pos++]);
    } else {
      const u32 len = flag + 1u;
      if (pos + len > n) return false;
      out->insert(out->end(), s + pos, s + pos + len);
      pos += len;
    }
  }
  return out->size() == size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 1 + 8192) return 0;
  const u8 mode = data[0] % 6;
  const std::vector<u8> src(data + 1, data + size);
  const u32 n = (u32)src.size();
  std::vector<u8> dst(n + 4 + 4), back;
  u32 out = 0;
  bool ok = false;
  switch (mode) {
  case 0:
  case 1: {
    std::vector<u8> work(MI_LZ_FAST_COMPRESS_WORK_SIZE), fast(n + 8);
    out = MI_CompressLZImpl(src.data(), n, dst.data(), mode);
    QZ_FUZZ_CHECK(MI_CompressLZFastImpl(src.data(), n, fast.data(), work.data(), mode) == out);
    QZ_FUZZ_CHECK(std::memcmp(fast.data(), dst.data(), out) == 0);
    if (out) {
      back.assign(n, 0xCC);
      ok = MI_UncompressLZ8Bounded(dst.data(), out, back.data()) == 1;
    }
    break;
  }
  case 2:
    out = MI_CompressRL(src.data(), n, dst.data());
    if (out) ok = UnRL(dst.data(), out, &back);
    break;
  case 3:
  case 4: {
    if (n == 0) return 0;
    std::vector<u8> work(MI_HUFFMAN_COMPRESS_WORK_SIZE);
    out = MI_CompressHuffman(src.data(), n, dst.data(), mode == 3 ? 4 : 8, work.data());
    if (out) ok = UnHuffman(dst.data(), out, &back);
    break;
  }
  case 5: {
    // The data as a stream: at most the header's size is written, even
    // unbounded, and the bounded decoder reads only the given bytes.
    if (n < 4) return 0;
    const u32 want = MI_GetUncompressedSize(src.data());
    if (want > (1u << 16)) return 0;
    std::vector<u8> a(want), b(want);
    const std::vector<u8> stream(src);
    MI_UncompressLZ8Bounded(stream.data(), n, a.data());
    // The unbounded decoder trusts its source: give it room to overrun.
    std::vector<u8> padded(src);
    padded.resize(n + 8 * (size_t)want + 16, 0);
    MI_UncompressLZ8(padded.data(), b.data());
    if (MI_UncompressLZ8Bounded(stream.data(), n, a.data()) == 1) QZ_FUZZ_CHECK(a == b);
    return 0;
  }
  }
  QZ_FUZZ_CHECK(out < n || out == 0);
  if (out) {
    QZ_FUZZ_CHECK(ok);
    QZ_FUZZ_CHECK(back == src);
  }
  return 0;
}
