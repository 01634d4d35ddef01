// Pictures as pixels: nothing here touches a window or a texture.
#include "picture_data.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lui {

// Turns a 32 x 32 picture with 4 bits per pixel into 128 x 128 RGBA, each source pixel becoming a
// 4 x 4 block. It reads 512 bytes of bitmap and 32 bytes of palette without checking, so the
// caller must guarantee both.
std::vector<u8> BannerPixels(const u8 *bitmap, const u8 *palette) {
  std::vector<u8> out((size_t)128 * 128 * 4);
  u8 colours[16][4];
  for (int i = 0; i < 16; i++) {
    // A colour is a little-endian 16-bit value with five bits each for red, green and blue from
    // the lowest bit up. 31 scales to 255 and 16 to 131. Entry 0 is transparent whatever its
    // colour.
    const unsigned v = palette[2 * i] | palette[2 * i + 1] << 8;
    colours[i][0] = (u8)((v & 31) * 255 / 31);
    colours[i][1] = (u8)(((v >> 5) & 31) * 255 / 31);
    colours[i][2] = (u8)(((v >> 10) & 31) * 255 / 31);
    colours[i][3] = i ? 255 : 0;
  }
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      const int sx = x / 4, sy = y / 4;
      // The bitmap is stored as 8 x 8 tiles of 32 bytes, four tiles to a row. Source pixel (13, 9)
      // is in tile (1, 1) at row 1, column 5: 128 + 32 + 4 + 2 = byte 166. The largest index is
      // 511.
      const u8 byte = bitmap[(sy / 8) * 128 + (sx / 8) * 32 + (sy % 8) * 4 + (sx % 8) / 2];
      // The low half of a byte is the left pixel, the high half the right one.
      const int index = sx % 2 ? byte >> 4 : byte & 15;
      std::memcpy(&out[((size_t)y * 128 + x) * 4], colours[index], 4);
    }
  return out;
}

// Returns false if the file can't be opened, is too short or names no banner; *rgba is then left
// as it was.
bool ReadBanner(const char *path, std::vector<u8> *rgba) {
  FILE *f = std::fopen(path, "rb");
  if (!f) return false;
  u8 header[108], data[544];
  bool ok = std::fread(header, 1, sizeof header, f) == sizeof header;
  // The banner's offset is a little-endian number at byte 104 of the header; 0 counts as no
  // banner.
  const u32 at = ok ? (u32)header[104] | (u32)header[105] << 8 | (u32)header[106] << 16 | (u32)header[107] << 24 : 0;
  // The pixels start 32 bytes into the banner, with the palette straight after them, so one read
  // of 544 bytes gets both.
  ok = ok && at != 0 && std::fseek(f, (long)at + 32, SEEK_SET) == 0 && std::fread(data, 1, sizeof data, f) == sizeof data;
  std::fclose(f);
  if (ok) *rgba = BannerPixels(data, data + 512);
  return ok;
}

// The longer side becomes 48 and the other keeps the proportion, rounded up: 1920 x 1080 gives 48
// x 27. Neither result drops below 1.
void BackdropSize(int w, int h, int *nw, int *nh) {
  *nw = w < h ? (int)std::ceil(48.0 * w / h) : 48;
  *nh = h < w ? (int)std::ceil(48.0 * h / w) : 48;
  if (*nw < 1) *nw = 1;
  if (*nh < 1) *nh = 1;
}

// Shrinks the picture by averaging, blurs the small copy and darkens it. Source alpha is ignored
// and the result is opaque. The size chosen by BackdropSize is returned through pnw and pnh.
std::vector<u8> BackdropPixels(const u8 *rgba, int w, int h, bool dark, int *pnw, int *pnh) {
  int nw, nh;
  BackdropSize(w, h, &nw, &nh);
  std::vector<float> a((size_t)nw * nh * 3), b(a.size());
  for (int y = 0; y < nh; y++) {
    // Each target row averages the source rows y0 up to but not including y1: with h 100 and nh
    // 48, row 1 covers rows 2 and 3. The product is 64 bits wide so that a tall picture can't
    // overflow it.
    int y0 = (int)((long long)h * y / nh), y1 = (int)((long long)h * (y + 1) / nh);
    // A source smaller than the grid gives empty ranges; taking one row avoids a division by zero
    // below. y0 stays under h, so that row exists.
    if (y1 <= y0) y1 = y0 + 1;
    for (int x = 0; x < nw; x++) {
      int x0 = (int)((long long)w * x / nw), x1 = (int)((long long)w * (x + 1) / nw);
      if (x1 <= x0) x1 = x0 + 1;
      double sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; sy++) {
        const u8 *p = rgba + ((size_t)sy * w + x0) * 4;
        for (int sx = x0; sx < x1; sx++, p += 4) sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
      }
      const double n = (double)(x1 - x0) * (y1 - y0);
      for (int c = 0; c < 3; c++) a[((size_t)y * nw + x) * 3 + c] = (float)(sum[c] / n);
    }
  }
  // Six passes of a five-pixel average, alternating across and down, give three in each direction,
  // which comes close to a Gaussian blur. Clamping repeats the edge pixels, so the borders don't
  // darken.
  for (int pass = 0; pass < 6; pass++) {
    const bool across = pass % 2 == 0;
    for (int y = 0; y < nh; y++)
      for (int x = 0; x < nw; x++)
        for (int c = 0; c < 3; c++) {
          float sum = 0;
          for (int d = -2; d <= 2; d++) {
            const int sx = across ? std::clamp(x + d, 0, nw - 1) : x;
            const int sy = across ? y : std::clamp(y + d, 0, nh - 1);
            sum += a[((size_t)sy * nw + sx) * 3 + c];
          }
          b[((size_t)y * nw + x) * 3 + c] = sum / 5;
        }
    // Each pass writes to the other buffer so that it never reads pixels it has already blurred;
    // after the swap the newest result is in a again.
    a.swap(b);
  }
  const float factor = dark ? 0.45f : 0.75f;
  std::vector<u8> out((size_t)nw * nh * 4);
  for (size_t i = 0; i < (size_t)nw * nh; i++) {
    for (int c = 0; c < 3; c++) out[i * 4 + c] = (u8)std::min(255, (int)(0.5f + a[i * 3 + c] * factor));
    out[i * 4 + 3] = 255;
  }
  *pnw = nw, *pnh = nh;
  return out;
}

void GradientSize(int w, int h, int *gw, int *gh) {
  *gw = w < 18 ? 8 : w / 2;
  *gh = h < 18 ? 8 : h / 2;
  // The height is scaled before the width is overwritten, since it needs the old width: 1920 x
  // 1080 is halved to 960 x 540, then becomes 640 x 360.
  if (*gw > 640) {
    *gh = *gh * 640 / *gw;
    *gw = 640;
  }
  // A very wide, low area can scale to 0: 20000 x 10 gives 8 * 640 / 10000.
  if (*gh < 1) *gh = 1;
}

namespace {
Rgb MixRgb(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The base colour a little lighter (dark themes) or darker, by its value.
Rgb Shade(Rgb c, bool dark) {
  float h, s, v;
  ImGui::ColorConvertRGBtoHSV(c.r, c.g, c.b, h, s, v);
  v = dark ? std::min(v + 0.1f, 1.0f) : v * 0.9f;
  Rgb o;
  ImGui::ColorConvertHSVtoRGB(h, s, v, o.r, o.g, o.b);
  return o;
}
}  // namespace

// Paints a diagonal ramp from the shaded base at the top left to the plain base at the bottom
// right, then lays two round lights over it. gw and gh must be at least 1, as GradientSize makes
// them.
std::vector<u8> GradientPixels(Rgb base, Rgb glow, Rgb accent, bool dark, bool sequel, int gw, int gh) {
  const Rgb shade = Shade(base, dark);
  const float fw = (float)gw, fh = (float)gh, m = std::min(fw, fh);
  // Centres are fractions of the width and height, but the radii follow the shorter side, so the
  // lights stay round in any shape of area.
  struct Light {
    float x, y, radius, strength;
    Rgb colour;
  } lights[2] = {{(sequel ? 0.05f : 0.35f) * fw, 0.55f * fh, 0.45f * m, dark ? 0.85f : 0.75f, glow},
                 {(sequel ? 0.75f : 0.0f) * fw, 0.05f * fh, 0.35f * m, dark ? 0.55f : 0.45f, accent}};
  std::vector<u8> out((size_t)gw * gh * 4);
  for (int y = 0; y < gh; y++)
    for (int x = 0; x < gw; x++) {
      Rgb c = MixRgb(shade, base, 0.5f * (x / fw + y / fh));
      for (const Light &l : lights) {
        const float d = std::hypot(x - l.x, y - l.y) / l.radius;
        // A light fades linearly to nothing at its radius. Halfway out, the dark theme's glow of
        // strength 0.85 is mixed in at 0.425. The accent comes second and so lies over the glow.
        if (d < 1) c = MixRgb(c, l.colour, (1 - d) * l.strength);
      }
      u8 *p = &out[((size_t)y * gw + x) * 4];
      p[0] = (u8)std::clamp((int)(0.5f + c.r * 255), 0, 255);
      p[1] = (u8)std::clamp((int)(0.5f + c.g * 255), 0, 255);
      p[2] = (u8)std::clamp((int)(0.5f + c.b * 255), 0, 255);
      p[3] = 255;
    }
  return out;
}

// Walks the JPEG's segments to the first Exif block and returns its orientation, 1 to 8. Anything
// missing, damaged or out of range gives 1, which means upright.
int ExifOrientationOf(const u8 *d, size_t n) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return 1;
  size_t at = 2;
  while (true) {
    // A segment's length can carry the walk past the end of the bytes read.
    if (at > n || n - at < 4) return 1;
    if (d[at] != 0xFF) return 1;
    const u8 marker = d[at + 1];
    // The length is big-endian and counts its own two bytes but not the two of the marker.
    const size_t length = (size_t)d[at + 2] << 8 | d[at + 3];
    // 0xDA starts the compressed image data, after which the segment walk no longer applies.
    if (marker == 0xDA || length < 2) return 1;
    // The length test leaves at least the 8 bytes of a TIFF header after "Exif\0\0", and the whole
    // segment must lie within the bytes read before any of it is used.
    if (marker == 0xE1 && length > 15 && at + 2 + length <= n && std::memcmp(d + at + 4, "Exif\0\0", 6) == 0) {
      const u8 *t = d + at + 10;
      // Offsets inside the block count from t. The 8 bytes taken off are the length field and the
      // Exif signature.
      const size_t tn = length - 8;
      const bool little = t[0] == 0x49;
      // Offsets come from the file, so both readers check them and give 0 beyond the block.
      // Comparing tn - o after o > tn avoids an unsigned wrap.
      auto u16at = [&](size_t o) -> unsigned {
        if (o > tn || tn - o < 2) return 0;
        return little ? t[o] | t[o + 1] << 8 : t[o] << 8 | t[o + 1];
      };
      auto u32at = [&](size_t o) -> size_t {
        if (o > tn || tn - o < 4) return 0;
        return little ? (size_t)t[o] | (size_t)t[o + 1] << 8 | (size_t)t[o + 2] << 16 | (size_t)t[o + 3] << 24
                      : (size_t)t[o] << 24 | (size_t)t[o + 1] << 16 | (size_t)t[o + 2] << 8 | (size_t)t[o + 3];
      };
      const size_t dir = u32at(4);
      const unsigned count = u16at(dir);
      for (unsigned i = 0; i < count; i++) {
        // A directory is a two-byte count followed by entries of 12 bytes.
        const size_t e = dir + 2 + (size_t)i * 12;
        if (e > tn) break;
        // 274 is the Orientation tag; its value sits 8 bytes into the entry.
        if (u16at(e) == 274) {
          const unsigned v = u16at(e + 8);
          return v >= 1 && v <= 8 ? (int)v : 1;
        }
      }
      return 1;
    }
    at += length + 2;
  }
}

// Only the first 64 KB are read, so an Exif segment that doesn't end within them counts as
// orientation 1.
int ExifOrientation(const char *path) {
  FILE *f = std::fopen(path, "rb");
  if (!f) return 1;
  std::vector<u8> data(65536);
  const size_t n = std::fread(data.data(), 1, data.size(), f);
  std::fclose(f);
  return ExifOrientationOf(data.data(), n);
}

// Takes packed RGB, three bytes per pixel, and returns a new upright copy. *width and *height go
// in as the stored size and come out as the upright one.
std::vector<u8> Upright(const u8 *rgb, int *width, int *height, int orientation) {
  const int w = *width, h = *height;
  if (orientation < 2 || orientation > 8) orientation = 1;
  const bool swap = orientation >= 5;
  const int nw = swap ? h : w, nh = swap ? w : h;
  std::vector<u8> out((size_t)nw * nh * 3);
  for (int y = 0; y < nh; y++)
    for (int x = 0; x < nw; x++) {
      int sx = x, sy = y;
      // Finds the source pixel for each target pixel. For orientation 6 a 4 x 3 picture becomes 3
      // x 4, and the target's top left comes from (0, 2), the source's bottom left.
      switch (orientation) {
      case 2: sx = w - 1 - x; break;
      case 3: sx = w - 1 - x, sy = h - 1 - y; break;
      case 4: sy = h - 1 - y; break;
      case 5: sx = y, sy = x; break;
      case 6: sx = y, sy = h - 1 - x; break;
      case 7: sx = w - 1 - y, sy = h - 1 - x; break;
      case 8: sx = w - 1 - y, sy = x; break;
      default: break;
      }
      std::memcpy(&out[((size_t)y * nw + x) * 3], rgb + ((size_t)sy * w + sx) * 3, 3);
    }
  *width = nw, *height = nh;
  return out;
}

namespace {
// Shared end of both decoders: ok, w and h come from reading the header alone, so an oversized
// picture is refused before its pixels are decoded. A side equal to maxSide passes. *why is null
// on success and a reason otherwise.
u8 *Bounded(bool ok, int w, int h, int maxSide, const char **why, u8 *(*load)(const void *, int *, int *, int), const void *arg,
            int *pw, int *ph) {
  *why = nullptr;
  if (!ok) {
    *why = stbi_failure_reason();
    if (!*why) *why = "not a picture";
    return nullptr;
  }
  if (w > maxSide || h > maxSide) {
    *why = "too large";
    return nullptr;
  }
  u8 *p = load(arg, pw, ph, 0);
  if (!p) *why = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
  return p;
}
// stb_image grows its buffer to a chunk's stated length before it reads
// the chunk: a PNG whose chunk claims more than the file holds would have it
// ask for gigabytes. True for anything that is no PNG (stb checks those).
template <class Read>
bool PngChunksFit(u64 size, Read read) {
  static const u8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  u8 b[8];
  if (size < 8 || !read(0, b, 8) || std::memcmp(b, kSignature, 8) != 0) return true;
  for (u64 at = 8; at + 8 <= size;) {
    if (!read(at, b, 8)) return false;
    const u64 length = (u64)b[0] << 24 | (u64)b[1] << 16 | (u64)b[2] << 8 | b[3];
    // Besides its data a chunk has 4 bytes each of length, type and checksum. In a 100-byte file,
    // a chunk at 33 claiming 60 bytes needs 72 where 67 remain. Passing this test also keeps at
    // from exceeding size.
    if (length + 12 > size - at) return false;
    if (std::memcmp(b + 4, "IEND", 4) == 0) break;
    at += length + 12;
  }
  return true;
}
const char kChunkPastEnd[] = "a chunk runs past the end of the file";

// The loaders are plain function pointers and can't capture, so their arguments travel through a
// void pointer to this struct, which only borrows the data.
struct MemArg {
  const u8 *data;
  size_t size;
  int channels;
};
struct FileArg {
  const char *path;
  int channels;
};
}  // namespace

// Checks the chunks, then the header, then decodes, opening the file anew for each. A file that
// can't be opened here goes on to stbi_info, which supplies the failure. The caller frees the
// result with stbi_image_free.
u8 *DecodeBounded(const char *path, int channels, int maxSide, int *w, int *h, const char **why) {
  if (FILE *f = std::fopen(path, "rb")) {
    const bool sized = std::fseek(f, 0, SEEK_END) == 0;
    const long end = sized ? std::ftell(f) : -1;
    // If the size can't be found out, the chunk check is skipped.
    const bool fits = end < 0 || PngChunksFit((u64)end, [f](u64 at, u8 *out, size_t n) {
                        return std::fseek(f, (long)at, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
                      });
    std::fclose(f);
    if (!fits) {
      *why = kChunkPastEnd;
      return nullptr;
    }
  }
  int iw = 0, ih = 0, n = 0;
  const bool ok = stbi_info(path, &iw, &ih, &n) != 0;
  FileArg arg{path, channels};
  return Bounded(ok, iw, ih, maxSide, why,
                 [](const void *a, int *pw, int *ph, int) -> u8 * {
                   const FileArg *f = (const FileArg *)a;
                   int n = 0;
                   return stbi_load(f->path, pw, ph, &n, f->channels);
                 },
                 &arg, w, h);
}

u8 *DecodeBoundedMemory(const u8 *data, size_t size, int channels, int maxSide, int *w, int *h, const char **why) {
  int iw = 0, ih = 0, n = 0;
  // stb_image takes the length as an int; limiting it first makes the chunk check and the decoder
  // see the same range.
  if (size > 0x7fffffff) size = 0x7fffffff;
  // memcpy returns its target, so this reader reports success each time; PngChunksFit keeps the
  // reads within size.
  if (!PngChunksFit(size, [data](u64 at, u8 *out, size_t n) { return std::memcpy(out, data + at, n) != nullptr; })) {
    *why = kChunkPastEnd;
    return nullptr;
  }
  const bool ok = stbi_info_from_memory(data, (int)size, &iw, &ih, &n) != 0;
  MemArg arg{data, size, channels};
  return Bounded(ok, iw, ih, maxSide, why,
                 [](const void *a, int *pw, int *ph, int) -> u8 * {
                   const MemArg *m = (const MemArg *)a;
                   int n = 0;
                   return stbi_load_from_memory(m->data, (int)m->size, pw, ph, &n, m->channels);
                 },
                 &arg, w, h);
}

}  // namespace lui
