# The wrapper unit: the host-facing object, its factory and payload handlers,
# and the unit's own log level.
target_sources(vorn-algo-objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/vorn_algo_wrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vorn_algo_wrapper_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vorn_algo_wrapper_payload_handlers.cpp)
