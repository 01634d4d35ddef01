// The middleware's direct FIFO and command-port writes on the host: the
// words are staged as one packed list and handed to the command handler
// before any other 3D command or result read, so both roads keep their
// order. The staging array is a host heap block outside machine memory; a
// machine reset empties it without running it.
#pragma once
#include "base/qz_types.h"

extern "C" {
// One word to write through, as into the FIFO register.
u32 *PORT_QvsG3Fifo(void);
// A command-port write: with hasParam the word to write the parameter into,
// else a sink for the obligatory dummy write.
u32 *PORT_QvsG3Port(u32 opcode, BOOL hasParam);
// A block copy to a fixed destination: onto the word PORT_QvsG3Fifo just
// gave it stages the block, elsewhere it is the SDK's plain copy.
void PORT_QvsCpuSend32(const void *src, void *dst, u32 size);
// Sends what is staged as one list; nothing when empty.
void PORT_QvsG3Flush(void);
// Drops what is staged.
void PORT_QvsReset(void);
}
