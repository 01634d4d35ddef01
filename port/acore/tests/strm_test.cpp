// The stream voice: decoding and refusing stream files, the step and sums
// of one frame, start offsets, the end of a stream and fades.
#include "acore_fixture.h"

namespace {

using namespace acore_test;
using Bytes = std::vector<uint8_t>;

// Overwrites n bytes in place, lowest first. The buffer must already reach to at + n.
void Put(Bytes &b, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; i++) b[at + i] = uint8_t(v >> (8 * i));
}

// The fields of a stream file, by default one mono PCM16 block of 4 samples in 8 bytes. Formats 0,
// 1 and 2 are PCM8, PCM16 and ADPCM. The fields need not agree with each other or with data, so a
// test can describe a damaged or shortened file.
struct Strm {
  uint8_t format = 1, loop = 0, channels = 1;
  uint32_t rate = 32728, loopStart = 0, samples = 4, blocks = 1, blockSize = 8, perBlock = 4, lastSize = 8,
           lastSamples = 4;
  Bytes data;
  Bytes File() const {
    // The header takes 0x68 bytes and the samples follow it directly. The same 0x68 is written at
    // byte 40 as the place where they start.
    Bytes b(0x68 + data.size(), 0);
    memcpy(b.data(), "STRM", 4);
    memcpy(b.data() + 16, "HEAD", 4);
    b[24] = format, b[25] = loop, b[26] = channels;
    Put(b, 28, rate, 2);
    Put(b, 32, loopStart, 4);
    Put(b, 36, samples, 4);
    Put(b, 40, 0x68, 4);
    Put(b, 44, blocks, 4);
    Put(b, 48, blockSize, 4);
    Put(b, 52, perBlock, 4);
    Put(b, 56, lastSize, 4);
    Put(b, 60, lastSamples, 4);
    std::copy(data.begin(), data.end(), b.begin() + 0x68);
    return b;
  }
};

class StrmTest : public CoreTest {
 protected:
  acore_tables tab = SyntheticTables();
  // Returns the samples interleaved by channel, or an empty vector if the file is refused. The
  // decoder's buffer is the caller's to free, so it is copied and released here.
  std::vector<int16_t> Decode(const Strm &s, acore_strm_info *info = nullptr) {
    acore_strm_info i{};
    const Bytes f = s.File();
    int16_t *p = acore_strm_decode(&tab, f.data(), f.size(), &i);
    if (info) *info = i;
    if (!p) return {};
    std::vector<int16_t> v(p, p + size_t(i.samples) * i.channels);
    free(p);
    return v;
  }
};

TEST_F(StrmTest, DamagedFilesAreRefused) {
  Strm ok;
  ok.data = Bytes(8, 1);
  // The unspoiled file must decode, so that each refusal below comes from the one field its case
  // changes.
  ASSERT_FALSE(Decode(ok).empty());
  const struct {
    const char *what;
    void (*spoil)(Strm &);
  } cases[] = {
      {"format 3", [](Strm &s) { s.format = 3; }},
      {"rate 0", [](Strm &s) { s.rate = 0; }},
      {"3 channels", [](Strm &s) { s.channels = 3; }},
      {"no blocks", [](Strm &s) { s.blocks = 0; }},
      {"no samples", [](Strm &s) { s.samples = 0; }},
      {"more samples than the blocks hold", [](Strm &s) { s.samples = 0x40000000; }},
  };
  for (const auto &c : cases) {
    // Each case spoils a fresh copy, so the changes don't add up.
    Strm s = ok;
    c.spoil(s);
    EXPECT_TRUE(Decode(s).empty()) << c.what;
  }
  Bytes f = ok.File();
  f[17] = 'X';
  acore_strm_info i;
  EXPECT_EQ(acore_strm_decode(&tab, f.data(), f.size(), &i), nullptr) << "magic";
  EXPECT_EQ(acore_strm_decode(&tab, f.data(), 103, &i), nullptr) << "too short";
}

TEST_F(StrmTest, FormatsDecodeAndAShortLastBlockKeepsWhatIsThere) {
  Strm s8;
  s8.format = 0;
  s8.channels = 2;
  s8.samples = 3, s8.perBlock = 2, s8.blocks = 2, s8.blockSize = 2, s8.lastSize = 2, s8.lastSamples = 1;
  // Blocks alternate between the channels: 1, 2 are left, 0xFF, 0xFE right and 3 is the left's
  // last. PCM8 is scaled by 256, so 0xFF gives -256, and the missing right sample decodes to 0.
  s8.data = {1, 2, 0xFF, 0xFE, 3};  // the right channel's last block is missing
  acore_strm_info info;
  EXPECT_EQ(Decode(s8, &info), (std::vector<int16_t>{256, -256, 512, -512, 768, 0}));
  EXPECT_EQ(info.channels, 2u);
  Strm s16;
  s16.samples = 2, s16.perBlock = 2, s16.blockSize = 4, s16.lastSize = 4, s16.lastSamples = 2;
  s16.data = {0x34, 0x12, 0x00, 0x80};
  EXPECT_EQ(Decode(s16), (std::vector<int16_t>{0x1234, -32768}));
  Strm ad;
  ad.format = 2;
  ad.samples = 2, ad.perBlock = 2, ad.blockSize = 5, ad.lastSize = 5, ad.lastSamples = 2;
  // The first four bytes set the predictor to 100 and the step index to 0. They are not output
  // themselves; the samples come from the last byte, its low nibble 0 first and then 7.
  ad.data = {100, 0, 0, 0, 0x70};
  int32_t pred = 100, index = 0;
  ac_adpcm_step_t(&tab, &pred, &index, 0);
  const int16_t first = int16_t(pred);
  ac_adpcm_step_t(&tab, &pred, &index, 7);
  EXPECT_EQ(Decode(ad), (std::vector<int16_t>{first, int16_t(pred)}));
}

TEST_F(StrmTest, OneFrameAddsTheSampleAtFullVolume) {
  const int16_t stereo[4] = {100, -200, 300, -400}, mono[2] = {100, 300};
  acore_strm_info info{2, 2, 32728, 0, 0};
  acore_strm_set(a, stereo, &info, 127, 0);
  // The step counts in 512ths of a source sample, so 512 moves on by one whole sample each frame.
  EXPECT_EQ(a->strm.step, 512u);
  acore_strm_start(a);
  int64_t sums[2] = {0, 0};
  ac_strm_sample(a, sums);
  EXPECT_EQ(sums[0], 100 * 256);
  EXPECT_EQ(sums[1], -200 * 256);
  EXPECT_EQ(a->strm.pos, 1u) << "one source sample a frame";
  info.channels = 1;
  acore_strm_set(a, mono, &info, 127, 0);
  acore_strm_start(a);
  // ac_strm_sample adds to the sums, so they are cleared between the two checks. Mono then puts
  // half the stereo weight on each side, 128 in place of 256.
  sums[0] = sums[1] = 0;
  ac_strm_sample(a, sums);
  EXPECT_EQ(sums[0], 100 * 128);
  EXPECT_EQ(sums[1], 100 * 128);
  // This call uses up the second and last sample, so the stream has ended when it returns.
  ac_strm_sample(a, sums);
  EXPECT_FALSE(acore_strm_playing(a)) << "a stream without a loop ends";
  EXPECT_EQ(acore_strm_pos_ms(a), 0u);
}

TEST_F(StrmTest, StartOffsetsAndFades) {
  std::vector<int16_t> pcm(32728 * 2, 1000);
  acore_strm_info info{32728 * 2, 1, 32728, 1, 0};
  acore_strm_set(a, pcm.data(), &info, 127, 3000);
  EXPECT_EQ(a->strm.pos, 0u) << "an offset beyond the end starts at 0";
  // 1000 ms is 32728 samples in, half of the two-second stream.
  acore_strm_set(a, pcm.data(), &info, 127, 1000);
  acore_strm_start(a);
  EXPECT_EQ(acore_strm_pos_ms(a), 1000u);
  acore_strm_stop(a, 1);
  int64_t sums[2];
  int frames = 0;
  while (acore_strm_playing(a) && frames < 2000) ac_strm_sample(a, sums), frames++;
  EXPECT_EQ(frames, 548) << "stops at the first video-frame boundary";
  acore_strm_start(a);
  acore_strm_stop(a, 60);
  for (int i = 0; i < 548 * 30; i++) ac_strm_sample(a, sums);
  EXPECT_TRUE(acore_strm_playing(a));
  // Halfway, (30 + 30 * 127) / 60 gives a fade level of 64, which is 63.5 rounded. Its decibels
  // are added to those of the stream's volume before the volume word is made.
  EXPECT_EQ(a->strm.vol_word, ac_calc_volume(a, ac_decibel(a, 127) + ac_decibel(a, (30 + 30 * 127) / 60))) << "30 frames of 60 faded";
  // A fade of 0 frames stops the stream at once, with no sample call in between.
  acore_strm_stop(a, 0);
  EXPECT_FALSE(acore_strm_playing(a));
}

}  // namespace
