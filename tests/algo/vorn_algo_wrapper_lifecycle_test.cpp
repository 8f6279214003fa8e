// The wrapper's states: Init, Deinit and destruction, what each asks of the
// inner object, and what a wrapper that is not initialised answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/algo/vorn_algo_wrapper_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using vorn::VornAlgoWrapper;
using vorn_test::LogCapture;
using vorn_test::LogLine;
using wrapper_test::Error;
using wrapper_test::FakeBackedWrapper;
using wrapper_test::Info;
using wrapper_test::InitialisedFakeBackedWrapper;
using wrapper_test::Printf;
using wrapper_test::ScopedFakeInner;
using wrapper_test::ScopedWrapperLogLevel;
using wrapper_test::ValidationByte;
using Events = std::vector<std::string>;

TEST(vorn_algo_wrapper_lifecycle_test,
     init_obtains_version_2_0_and_initialises_it_with_an_empty_string) {
  // Declared before the wrapper and so destroyed after it: the fake has to be there still when the
  // wrapper's destructor deletes its object. The other tests keep the same order.
  ScopedFakeInner inner;
  LogCapture log;
  auto wrapper = FakeBackedWrapper();
  EXPECT_EQ(wrapper->Init(), 0);
  // An event names the factory with the version asked for, or the number of the object, the call
  // and its argument in quotes. Here the argument is the empty string.
  EXPECT_EQ(inner->events, (Events{"factory 2.0", "1 Init \"\""}));
  EXPECT_TRUE(log.lines().empty());
}

TEST(vorn_algo_wrapper_lifecycle_test, second_init_asks_nothing_of_factory_or_inner_object) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  // Clearing the events leaves the counters alone, so objects_made still includes the object from
  // the first Init and must stay at 1.
  inner->events.clear();
  EXPECT_EQ(wrapper->Init(), 0);
  EXPECT_EQ(wrapper->Init(), 0);
  EXPECT_TRUE(inner->events.empty());
  EXPECT_EQ(inner->objects_made, 1);
}

TEST(vorn_algo_wrapper_lifecycle_test, init_deinit_init_makes_a_new_inner_object) {
  ScopedFakeInner inner;
  auto wrapper = FakeBackedWrapper();
  EXPECT_EQ(wrapper->Init(), 0);
  EXPECT_EQ(wrapper->Deinit(), 0);
  EXPECT_EQ(wrapper->Init(), 0);
  // DeInit comes before the deletion, and the second object has number 2, which shows that the
  // first one is not used again.
  EXPECT_EQ(inner->events, (Events{"factory 2.0", "1 Init \"\"", "1 DeInit", "1 deleted",
                                   "factory 2.0", "2 Init \"\""}));
  // The wrapper is still in scope and holds the second object.
  EXPECT_EQ(inner->objects_alive, 1);
}

TEST(vorn_algo_wrapper_lifecycle_test, deinit_is_harmless_when_not_initialised) {
  ScopedFakeInner inner;
  auto wrapper = FakeBackedWrapper();
  EXPECT_EQ(wrapper->Deinit(), 0);
  EXPECT_TRUE(inner->events.empty());
  EXPECT_EQ(wrapper->Init(), 0);
  EXPECT_EQ(wrapper->Deinit(), 0);
  EXPECT_EQ(wrapper->Deinit(), 0);
  // Of the three Deinit calls only the middle one finds an initialised wrapper, so there is one
  // DeInit and one deletion.
  EXPECT_EQ(inner->events, (Events{"factory 2.0", "1 Init \"\"", "1 DeInit", "1 deleted"}));
}

TEST(vorn_algo_wrapper_lifecycle_test, destruction_deinitialises_and_frees_the_inner_object) {
  ScopedFakeInner inner;
  // The temporary wrapper is destroyed at once, inside this test, so its events can be compared on
  // the next line.
  InitialisedFakeBackedWrapper().reset();
  EXPECT_EQ(inner->events, (Events{"factory 2.0", "1 Init \"\"", "1 DeInit", "1 deleted"}));
}

TEST(vorn_algo_wrapper_lifecycle_test,
     destruction_of_a_wrapper_never_initialised_calls_no_inner_object) {
  ScopedFakeInner inner;
  FakeBackedWrapper().reset();
  EXPECT_TRUE(inner->events.empty()) << "a wrapper never initialised";
  auto after_deinit = InitialisedFakeBackedWrapper();
  // This Deinit has already deleted the object; the destructor must not deinitialise or delete it
  // again.
  after_deinit->Deinit();
  inner->events.clear();
  after_deinit.reset();
  EXPECT_TRUE(inner->events.empty());
}

TEST(vorn_algo_wrapper_lifecycle_test, a_factory_without_an_object_fails_init_with_line_45) {
  ScopedFakeInner inner;
  inner->factory_returns_null = true;
  LogCapture log;
  auto wrapper = FakeBackedWrapper();
  EXPECT_EQ(wrapper->Init(), -22);
  EXPECT_EQ(
      log.lines(),
      (std::vector<LogLine>{Error("VornAlgoWrapper::Init():45 Failed to GetVornAlgoInterface")}));
  // The wrapper stays as it was: not initialised, and a later Init asks again.
  ValidationByte on(1);
  // The refusal is the visible sign that the failed Init did not mark the wrapper as initialised.
  EXPECT_EQ(wrapper->SetParameter(vorn::kParamGamutValidation, on.payload), -22);
  inner->factory_returns_null = false;
  EXPECT_EQ(wrapper->Init(), 0);
  // The first request to the factory made no object, so the one from the second request still has
  // number 1.
  EXPECT_EQ(inner->events, (Events{"factory 2.0", "factory 2.0", "1 Init \"\""}));
}

// The status that the fake's Init returns, which the wrapper must hand back unchanged.
struct FailedInitCase {
  int inner_status;
};

TEST(vorn_algo_wrapper_lifecycle_test, a_failed_inner_init_is_passed_back_with_line_52) {
  // The positive 5 shows that any status other than 0 counts as a failure, not just negative ones.
  const FailedInitCase cases[] = {{-22}, {-1}, {5}};
  for (const FailedInitCase& c : cases) {
    // Made anew for each case, so that no object kept from the case before is tried again.
    ScopedFakeInner inner;
    inner->init_status = c.inner_status;
    LogCapture log;
    auto wrapper = FakeBackedWrapper();
    EXPECT_EQ(wrapper->Init(), c.inner_status);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{Error(
                               "VornAlgoWrapper::Init():52 Failed to init vorn algo impl, ret " +
                               std::to_string(c.inner_status))}));
  }
}

TEST(vorn_algo_wrapper_lifecycle_test, the_object_kept_after_a_failed_init_is_tried_again) {
  ScopedFakeInner inner;
  inner->init_status = -22;
  auto wrapper = FakeBackedWrapper();
  EXPECT_EQ(wrapper->Init(), -22);
  // Not initialised: the kept object serves no request and Deinit leaves it.
  kiv::GenericPayload in, out;
  // The wrapper holds an object here, yet the request is refused, so having an object is not
  // enough to be served.
  EXPECT_EQ(wrapper->ProcessOps(vorn::kAlgoOpPccMerge, in, &out), -22);
  EXPECT_EQ(wrapper->Deinit(), 0);
  inner->init_status = 0;
  EXPECT_EQ(wrapper->Init(), 0);
  // One factory event and two Inits on object 1: the second Init skips the factory. Neither the
  // refused request nor the Deinit left an event.
  EXPECT_EQ(inner->events, (Events{"factory 2.0", "1 Init \"\"", "1 Init \"\""}));
  EXPECT_EQ(inner->objects_made, 1);
}

TEST(vorn_algo_wrapper_lifecycle_test,
     the_object_kept_after_a_failed_init_is_released_at_destruction) {
  ScopedFakeInner inner;  // checks at its end that no fake is left
  inner->init_status = -22;
  auto wrapper = FakeBackedWrapper();
  EXPECT_EQ(wrapper->Init(), -22);
  EXPECT_EQ(wrapper->Init(), -22);
  wrapper.reset();
  // Never initialised, so it gets no DeInit; it is only deleted.
  EXPECT_EQ(inner->events, (Events{"factory 2.0", "1 Init \"\"", "1 Init \"\"", "1 deleted"}));
}

TEST(vorn_algo_wrapper_lifecycle_test, a_new_wrapper_refuses_every_operation_code_with_line_110) {
  ScopedFakeInner inner;
  // At level 2 the wrapper also writes the line that announces each operation, so both lines can
  // be compared.
  ScopedWrapperLogLevel level("2");
  // 3, -1 and 7 are not operations of the wrapper. They get -22 like the others and not -95,
  // because the state is tested before the code.
  const int codes[] = {0, 1, 2, 3, -1, 7};
  auto wrapper = FakeBackedWrapper();
  kiv::GenericPayload in, out;
  for (int code : codes) {
    LogCapture log;
    EXPECT_EQ(wrapper->ProcessOps(static_cast<vorn::VornAlgoOps>(code), in, &out), -22) << code;
    // The announcement comes before the state test, so even a refused call is announced. The null
    // in the second line is the inner object that was never obtained.
    const std::vector<LogLine> expected = {
        Info("VornAlgoWrapper::ProcessOps():108 Process Ops called, op = " + std::to_string(code)),
        Error(Printf(
            "VornAlgoWrapper::ProcessOps():110 Invalid params init_done_ 0, impl_ %pK, out %pK",
            static_cast<void*>(nullptr), static_cast<void*>(&out))),
    };
    EXPECT_EQ(log.lines(), expected) << code;
  }
}

TEST(vorn_algo_wrapper_lifecycle_test, parameters_are_refused_before_init) {
  ScopedFakeInner inner;
  auto wrapper = FakeBackedWrapper();
  ValidationByte on(1);
  kiv::GenericPayload reply;
  LogCapture log;
  EXPECT_EQ(wrapper->SetParameter(vorn::kParamGamutValidation, on.payload), -22);
  EXPECT_EQ(wrapper->GetParameter(vorn::kParamGamutValidation, &reply), -22);
  // The missing reply gives the same line as the call above: the state is tested before the reply
  // pointer is looked at.
  EXPECT_EQ(wrapper->GetParameter(vorn::kParamGamutValidation, nullptr), -22);
  const std::vector<LogLine> expected = {
      Error("VornAlgoWrapper::SetParameter():80 Invalid params: init_done_ 0"),
      Error("VornAlgoWrapper::GetParameter():96 Invalid params: init_done_ 0"),
      Error("VornAlgoWrapper::GetParameter():96 Invalid params: init_done_ 0"),
  };
  EXPECT_EQ(log.lines(), expected);
}

TEST(vorn_algo_wrapper_lifecycle_test, after_deinit_the_wrapper_refuses_again) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  wrapper->Deinit();
  kiv::GenericPayload in, out;
  LogCapture log;
  EXPECT_EQ(wrapper->ProcessOps(vorn::kAlgoOpGamutMerge, in, &out), -22);
  // Only the last line is compared, because at level 2 the announcement would come before it. The
  // null shows that Deinit also gave up the pointer to the inner object.
  EXPECT_EQ(
      log.texts().back(),
      Printf("VornAlgoWrapper::ProcessOps():110 Invalid params init_done_ 0, impl_ %pK, out %pK",
             static_cast<void*>(nullptr), static_cast<void*>(&out)));
}

}  // namespace
