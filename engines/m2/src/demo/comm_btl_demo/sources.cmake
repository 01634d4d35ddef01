# The link battle's intro and result scene.
set(M2_DEMO_COMM_BTL_DEMO
  src/demo/comm_btl_demo/comm_btl_demo.cpp)
