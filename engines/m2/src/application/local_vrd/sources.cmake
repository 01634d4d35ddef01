# The video-call device's process in the field.
set(M2_APP_LOCAL_VRD
  src/application/local_vrd/local_vrd_sys.cpp)
