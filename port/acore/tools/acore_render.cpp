// Renders an ACST capture offline into a 16-bit stereo WAV file at the
// core's rate: acore_render IN.acs OUT.wav. Needs no audio device.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "acore/acore.h"
#include "tests/acore_synth.h"

namespace {

// Writes to a temporary file beside the target and renames it when complete, so a failed write
// leaves no partial WAV under the final name.
bool WriteWav(const std::string &path, const int16_t *pcm, size_t frames) {
  const std::string tmp = path + ".tmp";
  FILE *f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  uint8_t h[44];
  acore_wav_header(h, frames);
  // A frame is two 16-bit samples, 4 bytes. With no frames pcm is not touched.
  bool ok = std::fwrite(h, 1, 44, f) == 44 && (frames == 0 || std::fwrite(pcm, 4, frames, f) == frames);
  // fclose comes first in the expression so that the file is closed even after a failed write, and
  // its own failure counts as well.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 for a failure and 0 once the WAV is in place.
int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: acore_render IN.acs OUT.wav\n");
    return 2;
  }
  acore *a = acore_create();
  if (!a) {
    std::fprintf(stderr, "acore_render: no memory for the sound core\n");
    return 1;
  }
  const acore_tables t = acore_test::SyntheticTables(true);
  acore_set_tables(a, &t);
  char message[256];
  if (acore_load_acs(a, argv[1], message, sizeof message)) {
    std::fprintf(stderr, "acore_render: %s\n", message);
    acore_destroy(a);
    return 1;
  }
  acore_render_all(a);
  size_t frames = 0;
  const int16_t *pcm = acore_pcm(a, &frames);
  const bool ok = WriteWav(argv[2], pcm, frames);
  if (!ok) std::fprintf(stderr, "acore: cannot write %s\n", argv[2]);
  // The core owns the samples, so it must outlive WriteWav.
  acore_destroy(a);
  return ok ? 0 : 1;
}
