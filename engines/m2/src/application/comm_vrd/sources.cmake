# The video-call device's communication screen.
set(M2_APP_COMM_VRD
  src/application/comm_vrd/comm_vrd_field.cpp
)
