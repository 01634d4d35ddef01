// The staging road against its direct peers: a frame's command stream staged
// and flushed against the same words sent as one list, and the command
// buffer's writer against plain FIFO writes.
#include <benchmark/benchmark.h>

#include <vector>

#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"
#include "gx/g3.h"
#include "mi/mi_dma.h"

namespace {

// Vertex commands with their two parameter words: 2,000 words.
std::vector<u32> FrameStream() {
  std::vector<u32> w;
  for (int i = 0; i < 666; i++) w.insert(w.end(), {0x23, (u32)(i | (i << 16)), (u32)i});
  w.insert(w.end(), {0, 0});
  return w;
}

void BM_StagedFrameFlush(benchmark::State &state) {
  const std::vector<u32> w = FrameStream();
  for (auto _ : state) {
    for (size_t i = 0; i + 2 < w.size(); i += 3) {
      *PORT_QvsG3Fifo() = w[i];
      PORT_QvsCpuSend32(&w[i + 1], PORT_QvsG3Fifo(), 8);
    }
    *PORT_QvsG3Fifo() = 0;
    *PORT_QvsG3Fifo() = 0;
    PORT_QvsG3Flush();
    state.PauseTiming();
    G3_SwapBuffers(0, 0);  // the recorded streams swap so neither grows
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (s64)w.size());
}

void BM_PeerOneList(benchmark::State &state) {
  const std::vector<u32> w = FrameStream();
  for (auto _ : state) {
    MI_SendGXCommand(3, w.data(), (u32)(w.size() * 4));
    state.PauseTiming();
    G3_SwapBuffers(0, 0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (s64)w.size());
}

void BM_BufferOpN(benchmark::State &state) {
  for (auto _ : state) {
    for (u32 i = 0; i < 1000; i++) QVS_G3dGeBufferOP_N(0x20, &i, 1);
    PORT_QvsReset();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_PeerFifoWrites(benchmark::State &state) {
  for (auto _ : state) {
    for (u32 i = 0; i < 1000; i++) {
      *PORT_QvsG3Fifo() = 0x20;
      *PORT_QvsG3Fifo() = i;
    }
    PORT_QvsReset();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_StagedFrameFlush);
BENCHMARK(BM_PeerOneList);
BENCHMARK(BM_BufferOpN);
BENCHMARK(BM_PeerFifoWrites);

}  // namespace
