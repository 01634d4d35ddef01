// Fuzz entry of what the common download module takes from the download
// service: the input's first byte is the chooser's answer, its second the
// number of entries (1 to 8), the rest the 176-byte file entries as the
// service fills them (zero-filled past the input), counted, chosen and
// started offline; then the input as a single file's name and size.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/net_common_download.h"

using namespace QZ_NS;

namespace {
uint32_t gAnswer;
uint32_t Choose(const u8 *, u32) { return gAnswer; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  gAnswer = size > 0 ? data[0] : 0;
  const u32 files = size > 1 ? 1 + data[1] % 8 : 1;
  m2fuzz::UntilStopped([&] {
    const NetCommonDownloadArgs args{0, nullptr, 0x1000, 0};
    NetCommonDownloadWork *w = NetCommonDownload_Create(&args);
    w->opArgs.list.maxFiles = files;
    w->opArgs.list.select = Choose;
    w->operation = NetCommonDownload_DownloadFileList;
    // The list as it arrived: the count step on.
    w->transfer.files = (u8 *)QJL_HeapAlloc(0, files * NET_COMMON_DOWNLOAD_FILE_SIZE, TRUE);
    if (size > 2) {
      const size_t n = size - 2 < files * NET_COMMON_DOWNLOAD_FILE_SIZE ? size - 2 : files * NET_COMMON_DOWNLOAD_FILE_SIZE;
      std::memcpy(w->transfer.files, data + 2, n);
    }
    w->seq = 2;
    for (int i = 0; i < 16 && NetCommonDownload_GetKind(w) != NET_COMMON_DOWNLOAD_KIND_IDLE; i++) {
      NetCommonDownload_Start(w);
      NetCommonDownload_Step(w);
    }
    std::vector<char> name(data, data + size);
    name.push_back(0);
    u32 fileSize = 0;
    if (size) std::memcpy(&fileSize, data, size < 4 ? size : 4);
    w->opArgs.file = {name.data(), fileSize};
    w->operation = NetCommonDownload_DownloadFile;
    w->seq = 0;
    for (int i = 0; i < 16 && NetCommonDownload_GetKind(w) != NET_COMMON_DOWNLOAD_KIND_IDLE; i++) {
      NetCommonDownload_Start(w);
      NetCommonDownload_Step(w);
    }
    NetCommonDownload_Free(w);
  });
  return 0;
}
