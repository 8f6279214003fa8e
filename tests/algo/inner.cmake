# The inner algorithm object's tests.
vorn_add_test(tests/algo/vorn_algo_test.cpp)
vorn_add_test(tests/algo/vorn_algo_handlers_test.cpp)
vorn_add_test(tests/algo/vorn_algo_log_test.cpp)
vorn_add_test(tests/algo/vorn_algo_address_width_test.cpp)
vorn_add_test(tests/algo/vorn_algo_allocation_failure_test.cpp LIBS vorn-test-heap-watch)
vorn_add_test(tests/algo/vorn_algo_concurrency_test.cpp LABELS concurrency)
vorn_add_test(tests/algo/vorn_algo_reload_test.cpp RUNTIME_LOAD)
