// The launcher's pictures as pixels, before any texture: the ROM banner's
// icon, the cover's blurred backdrop, the theme gradient, a photo's EXIF
// orientation and its turning upright, and decoding with a bound on size.
#pragma once
#include <cstddef>
#include <vector>

#include "base/qz_types.h"

namespace lui {

// The 128 x 128 RGBA icon from the banner's 512 bitmap and 32 palette bytes.
std::vector<u8> BannerPixels(const u8 *bitmap, const u8 *palette);
// Reads the banner of a ROM image file: false when it has none.
bool ReadBanner(const char *path, std::vector<u8> *rgba);

// The backdrop's size for a w x h cover (the longer side 48).
void BackdropSize(int w, int h, int *nw, int *nh);
// Box shrink, six blur passes and the darkening, RGBA in, RGBA out.
std::vector<u8> BackdropPixels(const u8 *rgba, int w, int h, bool dark, int *nw, int *nh);

// The gradient's size for a drawn rectangle of w x h pixels.
void GradientSize(int w, int h, int *gw, int *gh);
struct Rgb {
  float r, g, b;
};
std::vector<u8> GradientPixels(Rgb base, Rgb glow, Rgb accent, bool dark, bool sequel, int gw, int gh);

// The EXIF orientation (1 to 8) in the bytes of a JPEG file; 1 when none.
int ExifOrientationOf(const u8 *data, size_t size);
int ExifOrientation(const char *path);
// A new RGB picture turned upright; width and height are updated.
std::vector<u8> Upright(const u8 *rgb, int *width, int *height, int orientation);

// Decodes a picture file with `channels` channels when its header claims at
// most `maxSide` pixels a side; null (and the reason) otherwise. Free with
// stbi_image_free.
u8 *DecodeBounded(const char *path, int channels, int maxSide, int *w, int *h, const char **why);
u8 *DecodeBoundedMemory(const u8 *data, size_t size, int channels, int maxSide, int *w, int *h, const char **why);

enum { kMaxArtworkSide = 16384, kMaxCoverSide = 8192 };

}  // namespace lui
