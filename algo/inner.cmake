# The inner algorithm object's unit: the object and its factory, its four
# operation handlers and the unit's log level.
target_sources(vorn-algo-objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/vorn_algo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vorn_algo_handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vorn_algo_log.cpp)
