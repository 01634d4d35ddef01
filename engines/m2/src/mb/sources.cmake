# Download play, the parent side: the multiboot control, the link with the
# child program, the message windows, the parent application with its
# batches, and the key data transfer.
set(M2_MB
  src/mb/mb_ui.cpp
  src/mb/mb_parent_ctrl.cpp
  src/mb/mb_comm.cpp
  src/mb/mb_data_conv.cpp
  src/mb/mb_parent_batch.cpp
  src/mb/mb_parent.cpp
)
