// The look test: one picture option at a time switched on and off at fixed
// frames, the picture captured before, during and after, and the pixels
// each option changed reported, optionally against a stored reference.
#include "looktest.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "base/options.h"

namespace {
// Runs a scripted picture comparison, driven by one SIM_LookTest call per frame. A listed option
// gets a round of 16 calls, in which four captures are requested through LookWant and delivered
// through LookRgba. Evaluate compares them and appends a line to look_test.txt, and the process
// exits after the last round. Slots 0 and 1 hold the picture before the switch, 2 with the option
// on and 3 after it.
const char *const kNames[4] = {"dot", "line", "edge", "filter"};
int sLookOpt[4], sLookN;
int sLookStart = 300, sLookRound;
// -1 means the options are still unread, -2 that the test is off, and from 0 up it counts frames.
long sLookCall = -1;
std::vector<u8> sLookPic[4];
int sLookW[4], sLookH[4];
int sLookSlot;
bool sLookWant, sNoFlip;

u8 &OptionByte(int opt) {
  SIM_Config &c = *SIM_GetConfigPtr();
  return opt == 0 ? c.Dot : opt == 1 ? c.Line : opt == 2 ? c.Edge : c.TextureSmoothing;
}

void Read() {
  // Set first, so that an unset option turns the test off for good and isn't read each frame.
  sLookCall = -2;
  const char *v = QzOptionText("QZPORT_LOOK_TEST");
  if (!v || !*v) return;
  std::string all = v;
  size_t at = 0;
  while (at <= all.size() && sLookN < 4) {
    // A missing comma gives the end of the text. For "dot,edge" the words end at 3 and 8, and at
    // then becomes 9, past the size, which stops the loop. Empty words are skipped.
    const size_t comma = std::min(all.find(',', at), all.size());
    const std::string w = all.substr(at, comma - at);
    at = comma + 1;
    if (w.empty()) continue;
    // A word that is none of the first three selects the filter.
    sLookOpt[sLookN++] = w == "dot" ? 0 : w == "line" ? 1 : w == "edge" ? 2 : 3;
  }
  if (!sLookN) return;
  if (const char *s = QzOptionText("QZPORT_LOOK_START")) sLookStart = std::atoi(s);
  sNoFlip = QzOptionFlag("QZPORT_LOOK_NOFLIP");
  // Evaluate appends to this report, so lines of an earlier run have to go first.
  std::remove("look_test.txt");
  sLookCall = 0;
}

// Written whole to a temporary name first: a failed write keeps the old one.
bool WriteRef(const std::string &path, const std::vector<u8> &px) {
  const std::string tmp = path + ".tmp";
  FILE *f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(px.data(), 1, px.size(), f) == px.size();
  // Closing writes out what is still buffered and can fail too, so its result counts. It is called
  // first so that the file is closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

// The differences are taken before slot 3 is overwritten by the reference. noise shows what
// changes without the switch; an effect of -2 means no reference was compared.
void Evaluate(int opt) {
  const long noise = simfe::LookDiff(0, 1), flip = simfe::LookDiff(1, 2), back = simfe::LookDiff(2, 3);
  const char *renderer = SIM_RendererActive() == 2 ? "gpu" : "vcore";
  char path[160];
  std::snprintf(path, sizeof path, "look_ref_%s_%s_%dx%d.raw", kNames[opt], renderer, sLookW[2], sLookH[2]);
  long effect = -2;
  // In this mode the option was never switched on, so slot 2 holds the plain picture and becomes
  // the reference. A normal run then compares its switched picture with it.
  if (sNoFlip) {
    WriteRef(path, sLookPic[2]);
  } else if (FILE *f = std::fopen(path, "rb")) {
    std::vector<u8> ref(sLookPic[2].size());
    if (!ref.empty() && std::fread(ref.data(), 1, ref.size(), f) == ref.size()) {
      sLookPic[3] = ref;
      effect = simfe::LookDiff(2, 3);
    }
    std::fclose(f);
  }
  const bool edges = SIM_Read<u16>(s_ioreg9, 0x60) >> 5 & 1;
  char line[400];
  std::snprintf(line, sizeof line,
                "look-test: %s effect=%ld (noise=%ld flip=%ld back=%ld) of %d px (%s, %dx%d, edge marking %s)\n",
                kNames[opt], effect, noise, flip, back, sLookW[0] * sLookH[0], renderer, sLookW[0], sLookH[0],
                edges ? "on" : "off");
  std::fputs(line, stderr);
  if (FILE *f = std::fopen("look_test.txt", "a")) {
    std::fputs(line, f);
    std::fclose(f);
  }
}
}  // namespace

namespace simfe {
bool LookWant() { return sLookWant; }

void LookRgba(const u8 *pixels, int w, int h) {
  if (!sLookWant) return;
  sLookWant = false;
  // A null picture or an empty size is stored as an empty capture, which LookDiff answers with -1.
  const size_t n = w > 0 && h > 0 ? (size_t)w * h * 4 : 0;
  sLookPic[sLookSlot].assign(pixels, pixels + (pixels ? n : 0));
  sLookW[sLookSlot] = pixels ? w : 0, sLookH[sLookSlot] = pixels ? h : 0;
}

long LookDiff(int a, int b) {
  const std::vector<u8> &p = sLookPic[a], &q = sLookPic[b];
  if (p.empty() || q.empty() || sLookW[a] != sLookW[b] || sLookH[a] != sLookH[b] || p.size() != q.size()) return -1;
  long n = 0;
  for (size_t i = 0; i < p.size(); i += 4) n += p[i] != q[i] || p[i + 1] != q[i + 1] || p[i + 2] != q[i + 2];
  return n;
}

void LookResetForTests() {
  sLookN = 0, sLookStart = 300, sLookRound = 0, sLookCall = -1;
  for (auto &p : sLookPic) p.clear();
  sLookWant = false;
}
}  // namespace simfe

extern "C" void SIM_LookTest(void) {
  if (sLookCall == -1) Read();
  if (sLookCall < 0) return;
  const long c = sLookCall++;
  // Counts from 1 within a round. With a start of 300, call 303 gives 4 and call 315 gives 16,
  // which ends the round; call 316 is then 1 of the next.
  const long f = c - sLookStart - 16L * sLookRound + 1;
  const int opt = sLookOpt[sLookRound];
  if (f == 0 && sLookRound == 0)
    for (int o = 0; o < 4; o++) OptionByte(o) = 0;
  // Requests at 4, 7, 10 and 13 fill slots 0 to 3. The next frame delivers the capture, so the
  // option set at 8 is still on for the one asked for at 10 and is cleared at 11.
  if (f == 4 || f == 7 || f == 10 || f == 13) {
    sLookSlot = (int)(f - 4) / 3;
    sLookWant = true;
  }
  if (f == 8 && !sNoFlip) OptionByte(opt) = 1;
  if (f == 11) OptionByte(opt) = 0;
  if (f == 16) {
    Evaluate(opt);
    if (++sLookRound == sLookN) {
      // _exit skips the normal shutdown, which would have written out the buffered streams.
      std::fflush(nullptr);
      _exit(0);
    }
  }
}
