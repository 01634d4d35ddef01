// The window's parts that need no window: colours and measures, the texts
// of a save, the layouts' arithmetic, the pictures as pixels, dropped
// names, and the cover downloads over a download double.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "launcher/tests/launcher_testing.h"
#include "launcher_ui.h"
#include "picture_data.h"
#include "ui_doubles.h"

namespace {
using namespace lui;

TEST(UiTheme, HexMixAndPackedColours) {
  // Two hexadecimal digits for each part: 3D is 61, 8B is 139, FF is 255.
  const Col c = Hex(0x3D8BFF);
  EXPECT_FLOAT_EQ(c.r, 61 / 255.0f);
  EXPECT_FLOAT_EQ(c.g, 139 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 1.0f);
  const Col a = Hex(0x102030), b = Hex(0xF0E0D0);
  // The weight belongs to the second colour: 0 gives the first unchanged, 1 gives the second.
  EXPECT_FLOAT_EQ(Mix(a, b, 0).g, a.g);
  EXPECT_FLOAT_EQ(Mix(a, b, 1).b, b.b);
  // Alpha on top, then blue, green, red.
  EXPECT_EQ(U32(Hex(0x0a0a0c), 1), 0xff0c0a0au);
}

TEST(UiTheme, RoundButtonFillAlpha) {
  EXPECT_EQ(RoundAlpha(0, false), 29);
  EXPECT_EQ(RoundAlpha(1, false), 41);
  EXPECT_EQ(RoundAlpha(2, false), 51);
  EXPECT_EQ(RoundAlpha(0, true), 46);
  EXPECT_EQ(RoundAlpha(2, true), 90);
}

TEST(UiRun, FitFactor) {
  // Full size needs 780 x 560, so half of each gives 0.5.
  EXPECT_FLOAT_EQ(FitFactor(390, 280, 1), 0.5f);
  // 100 / 780 would be 0.13; the factor stops at 0.4.
  EXPECT_FLOAT_EQ(FitFactor(100, 100, 1), 0.4f);
  // Larger windows don't enlarge the layout: 1 is the top.
  EXPECT_FLOAT_EQ(FitFactor(1600, 1200, 1), 1.0f);
  // The last argument multiplies the room needed: at 2 a window of 780 x 560 is only half of it.
  EXPECT_FLOAT_EQ(FitFactor(780, 560, 2), 0.5f);
}

TEST(UiRun, PlayTextAndAgo) {
  const struct {
    long seconds;
    const char *text;
  } kPlay[] = {{59, "0m"}, {3599, "59m"}, {3600, "1h 0m"}, {7322, "2h 2m"}};
  // Seconds are dropped, not rounded: 3599 stays at 59m, and 7322 is 2 hours, 2 minutes and 2
  // seconds. Hours appear from 3600 on.
  for (const auto &c : kPlay) EXPECT_EQ(PlayText(c.seconds), c.text) << c.seconds;
  const long long now = std::time(nullptr);
  // A clock tick between the two reads may only make an age older.
  EXPECT_EQ(Ago(now + 30), "just now");
  EXPECT_EQ(Ago(now - 60), "1 minute ago");
  EXPECT_EQ(Ago(now - 120), "2 minutes ago");
  EXPECT_EQ(Ago(now - 86400 * 2 - 5), "2 days ago");
  EXPECT_EQ(Ago(now - 31536000LL * 3), "3 years ago");
}

TEST(UiRun, SummaryOfASave) {
  Game g;
  EXPECT_EQ(Summary(g), "No save yet");
  g.hasSave = true;
  // The save has no time set here, so nothing follows the blank after "Saved".
  EXPECT_EQ(Summary(g), "Saved ");
  g.playSeconds = 3660;
  // 3660 seconds are 1h 1m. The two escaped bytes are the middle dot in UTF-8, and the blanks
  // around them stay even without a time.
  EXPECT_EQ(Summary(g), "Saved   \xc2\xb7  1h 1m played");
}

TEST(UiLayouts, LibraryColumns) {
  // 3 columns of 220 with gaps of 20 fit 700; the add card is cell 5, the last of row 2.
  const int n = Columns(700, 20, 1, 5);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(5 / n, 1);
  EXPECT_EQ(Columns(2000, 20, 1, 1), 2);  // one game and the add card, not stretched
  // Too narrow for even one column of 220, but the count doesn't fall below 1, so it can be
  // divided by.
  EXPECT_EQ(Columns(100, 20, 1, 4), 1);
}

TEST(UiLayouts, TabStripOffset) {
  // A strip 300 wide, tabs of 100 with 10 between: total 1100 for ten.
  const float v = 300, t = 1100;
  // Selecting the tab at 550..650 scrolls just far enough to show its right end.
  EXPECT_FLOAT_EQ(TabOffset(0, true, 550, 650, v, 0, t, 1), 350);
  // One hidden at the left scrolls to its left end.
  EXPECT_FLOAT_EQ(TabOffset(500, true, 110, 210, v, 0, t, 1), 110);
  // The wheel never passes either end.
  EXPECT_FLOAT_EQ(TabOffset(0, false, 0, 100, v, 5, t, 1), 0);
  // 700 + 60 * 50 = 3700 is cut to 1100 - 10 - 300 = 790; the 10 is the gap after the last tab.
  EXPECT_FLOAT_EQ(TabOffset(700, false, 0, 100, v, -50, t, 1), t - 10 - v);
}

TEST(UiDialogs, DroppedNames) {
  const struct {
    const char *name;
    bool rom;
  } kCases[] = {{"/x/game.vhx", true}, {"/x/GAME.VHX", true}, {"a.Vhx", true},  {".vhx", false},
                {"vhx", false},        {"/x/game.vhx.zip", false}, {"/x/gamevhx", false}};
  // The last extension decides, in upper or lower case, and there has to be a name before it:
  // ".vhx" alone isn't a ROM.
  for (const auto &c : kCases) EXPECT_EQ(DropIsRom(c.name), c.rom) << c.name;
}

// --- Pictures ---------------------------------------------------------------------------------
TEST(UiPictures, BannerIconPixels) {
  // 512 bytes at half a byte per pixel are an icon of 32 x 32; 32 bytes of palette are 16 colours
  // of two bytes.
  std::vector<u8> bitmap(512, 0), palette(32, 0);
  // Palette 1: pure red; 2: pure blue (bits 10-14).
  palette[2] = 31, palette[4] = 0, palette[5] = 31 << 2;
  // The low half of a byte is the left pixel, so 0x21 reads as 1, then 2.
  bitmap[0] = 0x21;  // icon pixels (0,0) = 1 and (1,0) = 2
  const std::vector<u8> px = BannerPixels(bitmap.data(), palette.data());
  // Each icon pixel becomes 4 x 4 in the result: 32 * 4 = 128.
  ASSERT_EQ(px.size(), 128u * 128 * 4);
  // Icon pixels 0, 1 and 2 of the first row, which start at x = 0, 4 and 8 after the enlargement;
  // 4 bytes each.
  const u8 *p00 = &px[0], *p40 = &px[4 * 4], *p80 = &px[8 * 4];
  EXPECT_EQ(std::vector<u8>(p00, p00 + 4), (std::vector<u8>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<u8>(p40, p40 + 4), (std::vector<u8>{0, 0, 255, 255}));
  EXPECT_EQ(p80[3], 0);  // index 0 is clear
}

TEST(UiPictures, BannerOfARomFile) {
  const std::string dir = lctest::TempDir("uibanner");
  romfix::Spec spec = romfix::Newer();
  const romfix::Image img = romfix::Build(spec);
  ASSERT_TRUE(romfix::WriteFile(dir + "/with.vhx", img.rom));
  std::vector<u8> px;
  EXPECT_TRUE(ReadBanner((dir + "/with.vhx").c_str(), &px));
  EXPECT_EQ(px.size(), 128u * 128 * 4);
  // The same ROM built again without a banner, so this is the only difference from the file that
  // worked.
  spec.bannerVersion = 0;
  ASSERT_TRUE(romfix::WriteFile(dir + "/without.vhx", romfix::Build(spec).rom));
  EXPECT_FALSE(ReadBanner((dir + "/without.vhx").c_str(), &px));
  // An offset past the end of the file gives none either.
  romfix::Bytes past = img.rom;
  romfix::Put32(past, 104, 0x7ffffff0);
  ASSERT_TRUE(romfix::WriteFile(dir + "/past.vhx", past));
  EXPECT_FALSE(ReadBanner((dir + "/past.vhx").c_str(), &px));
  // A file that can't be opened gives false like one without a banner.
  EXPECT_FALSE(ReadBanner((dir + "/missing.vhx").c_str(), &px));
}

TEST(UiPictures, BackdropAndGradientSizes) {
  const struct {
    int w, h, nw, nh;
  } kBack[] = {{600, 300, 48, 24}, {300, 600, 24, 48}, {48, 48, 48, 48}, {1000, 7, 48, 1}};
  for (const auto &c : kBack) {
    int nw, nh;
    BackdropSize(c.w, c.h, &nw, &nh);
    EXPECT_EQ(nw, c.nw) << c.w << "x" << c.h;
    EXPECT_EQ(nh, c.nh) << c.w << "x" << c.h;
  }
  const struct {
    int w, h, gw, gh;
  } kGrad[] = {{16, 16, 8, 8}, {2000, 500, 640, 160}, {400, 300, 200, 150}};
  for (const auto &c : kGrad) {
    int gw, gh;
    GradientSize(c.w, c.h, &gw, &gh);
    EXPECT_EQ(gw, c.gw);
    EXPECT_EQ(gh, c.gh);
  }
}

TEST(UiPictures, BackdropIsTheDarkenedMean) {
  // A flat grey picture stays flat through the shrink and the blur.
  std::vector<u8> grey((size_t)600 * 300 * 4, 200);
  int nw, nh;
  const std::vector<u8> dark = BackdropPixels(grey.data(), 600, 300, true, &nw, &nh);
  ASSERT_EQ(nw, 48);
  ASSERT_EQ(nh, 24);
  EXPECT_EQ(dark[0], 90);  // 200 x 0.45
  // The last pixel's third channel: a blur that took in darkness from beyond the border would show
  // here first.
  EXPECT_EQ(dark[(size_t)(nw * nh - 1) * 4 + 2], 90);
  EXPECT_EQ(dark[3], 255);
  const std::vector<u8> light = BackdropPixels(grey.data(), 600, 300, false, &nw, &nh);
  // The light theme darkens less: 200 x 0.75.
  EXPECT_EQ(light[0], 150);
}

TEST(UiPictures, GradientLightsFollowTheSequelLayout) {
  const Rgb base{0.1f, 0.1f, 0.1f}, glow{1, 1, 1}, accent{1, 0, 0};
  // The two calls differ only in the sequel flag, so a difference at the same point comes from the
  // lights having moved.
  const std::vector<u8> plain = GradientPixels(base, glow, accent, true, false, 100, 100);
  const std::vector<u8> sequel = GradientPixels(base, glow, accent, true, true, 100, 100);
  // Reads the first of a pixel's four bytes, in rows of 100 pixels.
  auto at = [](const std::vector<u8> &p, int x, int y) { return p[((size_t)y * 100 + x) * 4]; };
  // Light 1's centre: (35, 55) plain, (5, 55) in the sequel layout.
  EXPECT_GT(at(plain, 35, 55), at(sequel, 35, 55));
  EXPECT_GT(at(sequel, 5, 55), at(plain, 5, 55));
}

// A JPEG's start with an APP1 segment holding one orientation entry.
std::vector<u8> ExifJpeg(unsigned orientation, bool little) {
  std::vector<u8> tiff = little ? std::vector<u8>{'I', 'I', 42, 0, 8, 0, 0, 0} : std::vector<u8>{'M', 'M', 0, 42, 0, 0, 0, 8};
  auto put16 = [&](unsigned v) {
    if (little) tiff.push_back((u8)v), tiff.push_back((u8)(v >> 8));
    else tiff.push_back((u8)(v >> 8)), tiff.push_back((u8)v);
  };
  put16(1);
  put16(274), put16(3), put16(1), put16(0), put16(orientation), put16(0);
  std::vector<u8> j = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0};  // an APP0 to skip
  // Counts its own two bytes, the six of the Exif mark and the TIFF part: 2 + 6 + 22 = 30.
  const size_t length = 2 + 6 + tiff.size();
  // The segment's length is written high byte first whichever order the TIFF part uses.
  j.insert(j.end(), {0xFF, 0xE1, (u8)(length >> 8), (u8)length, 'E', 'x', 'i', 'f', 0, 0});
  j.insert(j.end(), tiff.begin(), tiff.end());
  j.insert(j.end(), {0xFF, 0xDA, 0, 2});
  return j;
}

TEST(UiPictures, ExifOrientation) {
  for (unsigned v : {1u, 3u, 6u, 8u}) {
    // Both temporaries live until the whole expression ends, so the pointer stays valid during the
    // call.
    EXPECT_EQ(ExifOrientationOf(ExifJpeg(v, true).data(), ExifJpeg(v, true).size()), (int)v);
    EXPECT_EQ(ExifOrientationOf(ExifJpeg(v, false).data(), ExifJpeg(v, false).size()), (int)v);
  }
  // Values outside 1-8 are 1; a segment cut by the end of the bytes read is not read.
  std::vector<u8> nine = ExifJpeg(9, true);
  EXPECT_EQ(ExifOrientationOf(nine.data(), nine.size()), 1);
  std::vector<u8> six = ExifJpeg(6, true);
  // The Exif segment runs from byte 8 to byte 40, so 30 bytes end inside it.
  EXPECT_EQ(ExifOrientationOf(six.data(), 30), 1);
  // A segment longer than the bytes read ends the walk there.
  const std::vector<u8> past = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xE1, 0xFF, 0xF0, 'E', 'x', 'i', 'f', 0, 0};
  // The second segment claims 0xFFF0 bytes, 65520, where 18 exist altogether.
  EXPECT_EQ(ExifOrientationOf(past.data(), past.size()), 1);
  const u8 png[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  // Bytes that don't start like a JPEG give 1, the value for "leave as it is".
  EXPECT_EQ(ExifOrientationOf(png, sizeof png), 1);
}

TEST(UiPictures, UprightOverTheEightOrientations) {
  // 3 x 2 pixels numbered 0..5 row by row (one channel shown: the first).
  std::vector<u8> rgb(18);
  // Only the first byte of each pixel carries its number, so the loop below reads every third byte
  // back.
  for (int i = 0; i < 6; i++) rgb[(size_t)i * 3] = (u8)i;
  const struct {
    int orientation, w, h;
    std::vector<u8> firsts;
  } kCases[] = {{1, 3, 2, {0, 1, 2, 3, 4, 5}}, {2, 3, 2, {2, 1, 0, 5, 4, 3}}, {3, 3, 2, {5, 4, 3, 2, 1, 0}},
                {4, 3, 2, {3, 4, 5, 0, 1, 2}}, {5, 2, 3, {0, 3, 1, 4, 2, 5}}, {6, 2, 3, {3, 0, 4, 1, 5, 2}},
                {7, 2, 3, {5, 2, 4, 1, 3, 0}}, {8, 2, 3, {2, 5, 1, 4, 0, 3}}, {0, 3, 2, {0, 1, 2, 3, 4, 5}}};
  for (const auto &c : kCases) {
    // Upright writes the new size back through these, so each case starts again from 3 x 2.
    int w = 3, h = 2;
    const std::vector<u8> out = Upright(rgb.data(), &w, &h, c.orientation);
    EXPECT_EQ(w, c.w) << c.orientation;
    EXPECT_EQ(h, c.h) << c.orientation;
    std::vector<u8> firsts;
    for (int i = 0; i < 6; i++) firsts.push_back(out[(size_t)i * 3]);
    EXPECT_EQ(firsts, c.firsts) << c.orientation;
  }
}

// --- Cover downloads and stored pictures --------------------------------------------------------
std::string Jpeg(int w, int h) {
  std::vector<u8> rgb((size_t)w * h * 3);
  for (size_t i = 0; i < rgb.size(); i++) rgb[i] = (u8)(i * 7);
  std::string out;
  // The encoder may hand its output over in several pieces, hence the append.
  stbi_write_jpg_to_func([](void *c, void *d, int n) { ((std::string *)c)->append((const char *)d, (size_t)n); }, &out, w,
                         h, 3, rgb.data(), 90);
  return out;
}
std::string Png(int w, int h) {
  std::vector<u8> rgb((size_t)w * h * 3, 90);
  std::string out;
  stbi_write_png_to_func([](void *c, void *d, int n) { ((std::string *)c)->append((const char *)d, (size_t)n); }, &out, w,
                         h, 3, rgb.data(), w * 3);
  return out;
}

TEST(UiPictures, DecodeRefusesPicturesThatClaimTooMuch) {
  // A PNG header claiming 20000 x 20000 and no data behind it.
  const std::string encoded = Png(16, 16);
  std::vector<u8> png(encoded.begin(), encoded.end());
  int w, h;
  const char *why;
  // The untouched picture has to decode first; otherwise the refusals below could have some other
  // cause.
  u8 *p = DecodeBoundedMemory(png.data(), png.size(), 3, 8192, &w, &h, &why);
  ASSERT_TRUE(p);
  EXPECT_EQ(w, 16);
  stbi_image_free(p);
  // Put32 writes the low byte first while PNG stores the high byte first, so the value is given
  // reversed: the file gets 00 00 23 28, which is 9000. Width and height lie at 16 and 20.
  romfix::Put32(png, 16, 0x28230000);  // 9000 x 9000, big-endian
  romfix::Put32(png, 20, 0x28230000);
  EXPECT_EQ(DecodeBoundedMemory(png.data(), png.size(), 3, 8192, &w, &h, &why), nullptr);
  // 9000 is over the limit of 8192 passed in, so the message is the bounded decoder's own.
  EXPECT_STREQ(why, "too large");
  romfix::Put32(png, 16, 0x204e0000);  // 20000 x 20000: the decoder's own limit
  romfix::Put32(png, 20, 0x204e0000);
  EXPECT_EQ(DecodeBoundedMemory(png.data(), png.size(), 3, 8192, &w, &h, &why), nullptr);
  // Only some reason is required here, as its wording may be the decoder's.
  EXPECT_NE(why, nullptr);
  const u8 junk[4] = {1, 2, 3, 4};
  EXPECT_EQ(DecodeBoundedMemory(junk, sizeof junk, 3, 8192, &w, &h, &why), nullptr);
  EXPECT_NE(why, nullptr);
}

TEST(UiPictures, DecodeRefusesAChunkLongerThanTheFile) {
  // The first data chunk claims 1.6 GB: the decoder would grow its buffer
  // to that before finding the file ends.
  const std::string encoded = Png(8, 2);
  std::vector<u8> png(encoded.begin(), encoded.end());
  // The signature takes 8 bytes and the header chunk 25: length 4, name 4, data 13, checksum 4.
  const size_t idat = 8 + 25;
  // Makes sure the four bytes patched below really are this chunk's length.
  ASSERT_EQ(std::string((const char *)&png[idat + 4], 4), "IDAT");
  const std::string dir = lctest::TempDir("uipngchunk");
  ASSERT_TRUE(romfix::WriteFile(dir + "/whole.png", png));
  int w, h;
  const char *why;
  u8 *p = DecodeBounded((dir + "/whole.png").c_str(), 3, 64, &w, &h, &why);
  ASSERT_TRUE(p);
  stbi_image_free(p);
  // High byte first: 0x5fad00a1 is 1605173409 bytes.
  png[idat] = 0x5f, png[idat + 1] = 0xad, png[idat + 2] = 0x00, png[idat + 3] = 0xa1;
  ASSERT_TRUE(romfix::WriteFile(dir + "/long.png", png));
  EXPECT_EQ(DecodeBoundedMemory(png.data(), png.size(), 3, 64, &w, &h, &why), nullptr);
  EXPECT_STREQ(why, "a chunk runs past the end of the file");
  // The check has to hold for files as well as for bytes in memory, with the same message.
  EXPECT_EQ(DecodeBounded((dir + "/long.png").c_str(), 3, 64, &w, &h, &why), nullptr);
  EXPECT_STREQ(why, "a chunk runs past the end of the file");
}

class UiCovers : public lctest::Library {
 protected:
  void SetUp() override {
    lctest::Library::SetUp();
    // The recorded requests and the list of covers already tried live as long as the process, so
    // each test has to start by clearing both.
    uitest::ClearDownloads();
    LC_ForgetCoverTries();
    unsetenv("QZPORT_COVER_FAIL");
    row = lctest::Row("KXAO");
    // Nothing is imported here, so the folder the cover is written to has to be made.
    std::filesystem::create_directories(GameDir("KXAO"));
  }
  // Status 0 delivers the body; an address without an entry gets the double's default answer.
  void Serve(const std::string &url, int status, const std::string &body = "") {
    uitest::gDownloads.answers[url] = uitest::Answer{status, body};
  }
  void Size(const std::string &path, int *w, int *h) {
    int n;
    // A failed ASSERT leaves only this helper, so the caller goes on with w and h unset; its own
    // checks then fail as well.
    ASSERT_TRUE(stbi_info(path.c_str(), w, h, &n)) << path;
  }
  const LC_Game *row;
};

TEST_F(UiCovers, RegionsKindsThenTheSecondSource) {
  ASSERT_EQ(LC_SetCoverDownloads(1), 0);
  EXPECT_EQ(LC_FetchCover(row, msg, sizeof msg), -1);
  const std::vector<std::string> asked = uitest::Asked();
  // Two regions with three kinds each, then one request to the second source.
  ASSERT_EQ(asked.size(), 7u);
  const char *const kOrder[6] = {"coverHQ/US/", "coverM/US/", "cover/US/", "coverHQ/EN/", "coverM/EN/", "cover/EN/"};
  for (int i = 0; i < 6; i++) {
    EXPECT_NE(asked[(size_t)i].find(kOrder[i]), std::string::npos) << asked[(size_t)i];
    EXPECT_NE(asked[(size_t)i].find("/KXAO.jpg"), std::string::npos);
  }
  // The dump name escaped: blanks, brackets and the "/" the table's name doesn't have.
  EXPECT_NE(asked[6].find("/Named_Boxarts/Voskel%20-%20Morvane%20Version%20(USA%2C%20Europe)%20(VHXy%20Enhanced).png"),
            std::string::npos)
      << asked[6];
  EXPECT_STREQ(msg, "Not found (HTTP 404)");
}

TEST_F(UiCovers, NoAnswerStopsAtOnceAndDownloadsOffSaySo) {
  LC_SetCoverDownloads(1);
  // Makes the double give no answer at all, unlike a 404, which lets the search go on to the next
  // address.
  uitest::gDownloads.unanswered = -1;
  EXPECT_EQ(LC_FetchCover(row, msg, sizeof msg), -1);
  // An unreachable host ends the search after one request instead of waiting on seven.
  EXPECT_EQ(uitest::Asked().size(), 1u);
  EXPECT_EQ(std::string(msg).rfind("No answer from ", 0), 0u) << msg;
  LC_SetCoverDownloads(0);
  EXPECT_EQ(LC_FetchCover(row, msg, sizeof msg), -1);
  EXPECT_STREQ(msg, "Download Artwork is off");
  EXPECT_EQ(LC_CoverWanted(row), 0);
}

TEST_F(UiCovers, SmallAndHugePicturesAreRefusedLargeOnesShrunk) {
  LC_SetCoverDownloads(1);
  uitest::gDownloads.unanswered = 404;
  // A first round in which everything is missing collects the addresses in the order they are
  // asked, so the test can serve them by position.
  const std::vector<std::string> urls = [&] {
    LC_FetchCover(row, msg, sizeof msg);
    return uitest::Asked();
  }();
  // Also empties the record of requests, so the count below covers the second round only.
  uitest::ClearDownloads();
  std::string huge = Png(16, 16);
  const u8 big[8] = {0, 0, 0x4e, 0x20, 0, 0, 0x4e, 0x20};  // 20000 x 20000
  // Overwrites width and height in the PNG header. The length is passed because the bytes contain
  // zeros.
  huge.replace(16, 8, (const char *)big, 8);
  Serve(urls[0], 0, Png(15, 40));
  Serve(urls[1], 0, huge);
  Serve(urls[2], 0, "not a picture at all");
  // The first three are refused in turn (15 pixels wide, a huge claimed size, no picture), so the
  // search reaches this one. It is shrunk to 1500 on the longer side: 3000 * 1500 / 4000 = 1125.
  Serve(urls[3], 0, Jpeg(4000, 3000));
  EXPECT_EQ(LC_FetchCover(row, msg, sizeof msg), 0);
  EXPECT_EQ(uitest::Asked().size(), 4u);
  const std::string dir = GameDir("KXAO").string();
  int w, h;
  Size(dir + "/cover.jpg", &w, &h);
  EXPECT_EQ(w, 1500);
  EXPECT_EQ(h, 1125);
  // Neither the raw download nor the half-written picture may stay behind after a success.
  EXPECT_FALSE(std::filesystem::exists(dir + "/cover.download"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/cover.jpg.tmp"));
  char name[64], page[256];
  ASSERT_EQ(LC_CoverSource(row, name, sizeof name, page, sizeof page), 0);
  EXPECT_STREQ(name, "GameTDB");
  // A cover on disk: no automatic download is wanted.
  EXPECT_EQ(LC_CoverWanted(row), 0);
}

TEST_F(UiCovers, WantedOncePerRunAndTheSourceRecord) {
  LC_SetCoverDownloads(1);
  EXPECT_EQ(LC_CoverWanted(row), 1);
  // The first question already counts as the try, although nothing was downloaded in between.
  EXPECT_EQ(LC_CoverWanted(row), 0);
  char name[64], page[256];
  // Without a cover there is no source to name.
  EXPECT_EQ(LC_CoverSource(row, name, sizeof name, page, sizeof page), -1);
  const std::string dir = GameDir("KXAO").string();
  ASSERT_EQ(LC_WriteImage(std::vector<u8>(1200 * 800 * 3, 50).data(), 1200, 800, (dir + "/cover.jpg").c_str()), 0);
  int w, h;
  Size(dir + "/cover.jpg", &w, &h);
  EXPECT_EQ(w, 1200);  // below the limit: kept
  // A cover with no cover.txt beside it is credited to the default source.
  ASSERT_EQ(LC_CoverSource(row, name, sizeof name, page, sizeof page), 0);
  EXPECT_STREQ(name, "GameTDB");
  lctest::Put(dir + "/cover.txt", std::string("Somewhere\r\nhttps://example.org/credits\n"));
  // The first line is the name and the second the page; the carriage return isn't part of the
  // name.
  ASSERT_EQ(LC_CoverSource(row, name, sizeof name, page, sizeof page), 0);
  EXPECT_STREQ(name, "Somewhere");
  EXPECT_STREQ(page, "https://example.org/credits");
}


TEST_F(UiCovers, TheDumpNameIsEscapedIntoOnePathPart) {
  LC_SetCoverDownloads(1);
  // A copy, so that the table's own row keeps its code and name.
  LC_Game odd = *row;
  odd.code = "KXAQ";  // a letter without regions: EN only
  odd.dumpName = "A/B C:d&e~(f).g";
  EXPECT_EQ(LC_FetchCover(&odd, msg, sizeof msg), -1);
  const std::vector<std::string> asked = uitest::Asked();
  // One region with three kinds, then the second source.
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_NE(asked[0].find("/coverHQ/EN/KXAQ.jpg"), std::string::npos) << asked[0];
  // The slash, the colon and the ampersand become underscores and the blank %20, while ~, the
  // brackets and the dot stay, so the name can't add a folder to the path.
  const std::string tail = "/Named_Boxarts/A_B%20C_d_e~(f).g.png";
  EXPECT_EQ(asked[3].substr(asked[3].size() - tail.size()), tail) << asked[3];
}

}  // namespace
