// A picture file as the launcher reads it: EXIF orientation, the decode
// under its size bound, the backdrop made from it, and a ROM banner.
#include <stb_image.h>

#include <cstddef>
#include <cstdint>

#include "picture_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  (void)lui::ExifOrientationOf(data, size);
  if (size >= 544) (void)lui::BannerPixels(data, data + 512);
  int w = 0, h = 0;
  const char *why = nullptr;
  if (u8 *p = lui::DecodeBoundedMemory(data, size, 4, 512, &w, &h, &why)) {
    int nw = 0, nh = 0;
    (void)lui::BackdropPixels(p, w, h, true, &nw, &nh);
    stbi_image_free(p);
  }
  return 0;
}
