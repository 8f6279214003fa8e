# The wrapper's tests.
vorn_add_test(tests/algo/vorn_algo_wrapper_lifecycle_test.cpp)
vorn_add_test(tests/algo/vorn_algo_wrapper_codes_test.cpp)
vorn_add_test(tests/algo/vorn_algo_wrapper_payload_test.cpp)
vorn_add_test(tests/algo/vorn_algo_wrapper_end_to_end_test.cpp)
vorn_add_test(tests/algo/vorn_algo_wrapper_log_level_test.cpp)
vorn_add_test(tests/algo/vorn_algo_wrapper_concurrency_test.cpp LABELS concurrency)
vorn_add_test(tests/algo/vorn_algo_wrapper_loaded_test.cpp RUNTIME_LOAD)
