// The stream voice: a stream file decoded whole, held sample by sample at
// the mixer's rate and added to its sums, with an optional fade-out.
#include <cstdlib>
#include <cstring>

#include "acore_int.h"

namespace {

// Length of one fade step. ac_strm_sample adds 1024 a call, so a step comes about every 547 output
// samples.
constexpr uint32_t kFrameCycles = 560190;

uint32_t Rd32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
int16_t Rd16(const uint8_t *p) { return int16_t(p[0] | p[1] << 8); }

uint16_t Level(const acore *a, int volume, int level) {
  return ac_calc_volume(a, ac_decibel(a, volume) + ac_decibel(a, level));
}

}  // namespace

// Returns interleaved samples that the caller must free, or null for a header it refuses; info is
// written on success alone. Where the file is cut short, the samples it lacks stay zero from
// calloc.
int16_t *acore_strm_decode(const acore_tables *t, const void *file, size_t size, acore_strm_info *info) {
  const uint8_t *f = static_cast<const uint8_t *>(file);
  if (!f || size <= 103 || memcmp(f, "STRM", 4) || memcmp(f + 16, "HEAD", 4)) return nullptr;
  const uint32_t format = f[24], channels = f[26], rate = uint32_t(f[28] | f[29] << 8);
  const uint32_t samples = Rd32(f + 36), data = Rd32(f + 40), blocks = Rd32(f + 44);
  const uint32_t blockSize = Rd32(f + 48), perBlock = Rd32(f + 52), lastSize = Rd32(f + 56),
                 lastSamples = Rd32(f + 60);
  if (format > 2 || rate == 0 || (channels != 1 && channels != 2) || blocks == 0 || samples == 0) return nullptr;
  // A damaged header must not ask for more samples than its blocks hold.
  if (uint64_t(samples) > uint64_t(blocks) * (perBlock > lastSamples ? perBlock : lastSamples)) return nullptr;
  int16_t *out = static_cast<int16_t *>(calloc(size_t(samples) * channels, sizeof(int16_t)));
  if (!out) return nullptr;
  uint64_t done = 0;
  for (uint32_t b = 0; done < samples && b < blocks; b++) {
    const bool last = b == blocks - 1;
    const uint64_t bsize = last ? lastSize : blockSize;
    uint64_t n = last ? lastSamples : perBlock;
    if (n > samples - done) n = samples - done;
    for (uint32_t k = 0; k < channels; k++) {
      // A block holds one channel after the other. With two channels and blockSize 512, the second
      // channel of block 1 starts at data + 1024 + 512. The last block may have another size, so k
      // counts in bsize.
      const uint64_t at = data + uint64_t(b) * channels * blockSize + k * bsize;
      if (at >= size) break;
      const uint64_t avail = bsize < size - at ? bsize : size - at;
      const uint8_t *p = f + at;
      int16_t *o = out + done * channels + k;
      if (format == 0) {
        for (uint64_t i = 0; i < n && i < avail; i++) o[i * channels] = int16_t(int8_t(p[i]) * 256);
      } else if (format == 1) {
        // One bound for the whole run, so that the copy vectorises.
        const uint64_t m = n < avail / 2 ? n : avail / 2;
        if (channels == 1)
          memcpy(o, p, size_t(m) * 2);
        else
          for (uint64_t i = 0; i < m; i++) memcpy(o + 2 * i, p + 2 * i, 2);
      } else if (avail >= 4) {
        // The 4-byte head gives the starting prediction and step index; samples follow, low nibble
        // first.
        int32_t pred = Rd16(p), index = p[2] & 0x7F;
        for (uint64_t i = 0; i < n && 4 + i / 2 < avail; i++) {
          const uint8_t byte = p[4 + i / 2];
          ac_adpcm_step_t(t, &pred, &index, (i & 1) ? byte >> 4 : byte & 0xF);
          o[i * channels] = int16_t(pred);
        }
      }
    }
    done += n;
  }
  info->samples = samples;
  info->channels = channels;
  info->rate = rate;
  info->loop = f[25] != 0;
  const uint32_t ls = Rd32(f + 32);
  // A loop start past the end becomes 0, so looping can't lead the voice outside the buffer.
  info->loop_start = ls < samples ? ls : 0;
  return out;
}

// Sets up the voice without starting it. The samples are not copied, so pcm must stay valid while
// the voice uses it. Unusable input leaves a voice that acore_strm_start ignores.
void acore_strm_set(acore *a, const int16_t *pcm, const acore_strm_info *info, int volume, uint32_t start_ms) {
  ac_strm &v = a->strm;
  v = ac_strm{};
  if (!pcm || !info || info->samples == 0 || info->rate == 0) return;
  v.pcm = pcm;
  v.info = *info;
  // A rate of 32000 gives 523. The step must not be 0, or the loop in ac_strm_sample would not
  // end.
  v.step = info->rate < 16756992 ? 16756991 / info->rate : 1;
  const uint64_t pos = uint64_t(start_ms) * info->rate / 1000;
  v.pos = pos < info->samples ? uint32_t(pos) : 0;
  v.volume = volume;
  v.vol_word = Level(a, volume, 127);
}

void acore_strm_start(acore *a) {
  if (a->strm.pcm) a->strm.playing = 1;
}

void acore_strm_stop(acore *a, int fade_frames) {
  ac_strm &v = a->strm;
  // A fade needs a playing voice; otherwise the stop is immediate.
  if (fade_frames > 0 && v.playing) {
    v.fade_total = v.fade_left = fade_frames;
    v.frame_acc = 0;
    v.vol_word = Level(a, v.volume, 127);
  } else {
    v.playing = 0;
  }
}

int acore_strm_playing(const acore *a) { return a->strm.playing; }

uint32_t acore_strm_pos_ms(const acore *a) {
  const ac_strm &v = a->strm;
  return v.playing && v.info.rate ? uint32_t(uint64_t(v.pos) * 1000 / v.info.rate) : 0;
}

void ac_strm_sample(acore *a, int64_t sums[2]) {
  ac_strm &v = a->strm;
  if (!v.playing || !v.pcm) return;
  int vol = v.vol_word & 0x7F;
  // Full volume becomes 128, an exact power of two.
  if (vol == 127) vol = 128;
  const int d = a->tab.divider_shift[(v.vol_word >> 8) & 3];
  const int16_t *s = v.pcm + size_t(v.pos) * v.info.channels;
  if (v.info.channels == 2) {
    sums[0] += ((int64_t(s[0]) * 16 >> d) * vol) >> 3;
    sums[1] += ((int64_t(s[1]) * 16 >> d) * vol) >> 3;
  } else {
    // Shifts one more than stereo, so a mono sample reaches each side at half the level.
    const int64_t m = ((int64_t(s[0]) * 16 >> d) * vol) >> 4;
    sums[0] += m;
    sums[1] += m;
  }
  v.acc += 512;
  // With a step of 523, 512 is not quite enough each time, so a sample is now and then held twice.
  // A step below 512 skips some instead.
  while (v.acc >= v.step) {
    v.pos++;
    v.acc -= v.step;
    if (v.pos >= v.info.samples) {
      if (v.info.loop) {
        v.pos = v.info.loop_start;
      } else {
        v.pos = 0;
        v.playing = 0;
        return;
      }
    }
  }
  if (v.fade_total != 0) {
    v.frame_acc += 1024;
    if (v.frame_acc >= kFrameCycles) {
      v.frame_acc -= kFrameCycles;
      if (--v.fade_left <= 0) {
        v.playing = 0;
      } else {
        // Rounded to nearest: with 5 of 10 steps left, (5 + 635) / 10 = 64.
        const int level = (v.fade_total / 2 + v.fade_left * 127) / v.fade_total;
        v.vol_word = Level(a, v.volume, level);
      }
    }
  }
}
