// An allocation failure beneath ProcessOps, on either request road (the
// inner object's, and the wrapper's over the library's own inner object),
// reaches the caller, leaves nothing of the request live and leaves the
// object usable. This executable replaces the global allocator so that a
// test can watch every allocation of a request and refuse any one of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "android/log_sink.h"
#include "kiv/generic_payload.h"
#include "pcc_assimilate.h"
#include "tests/algo/vorn_algo_fixtures.h"
#include "tests/algo/vorn_algo_wrapper_test_support.h"
#include "tests/support/heap_watch.h"
#include "vorn_algo.h"
#include "vorn_algo_wrapper.h"
#include "vorn_codes.h"
#include "vorn_status.h"

namespace {

using namespace vorn_algo_test;
using vorn_test::HeapWatch;
using vorn_test::RefusalOutcome;
using vorn_test::RunRefusing;

enum class Road { kInner, kWrapper };
enum class Request { kPccMerge, kStoppingGamutMerge };

// Lines go to a sink that keeps nothing, so that only the library and the
// log stand-in allocate during a request.
class ScopedDiscardedLog {
 public:
  ScopedDiscardedLog() : previous_(platform_log::SetSink([](int, const char*, const char*) {})) {}
  ~ScopedDiscardedLog() { platform_log::SetSink(std::move(previous_)); }
  ScopedDiscardedLog(const ScopedDiscardedLog&) = delete;
  ScopedDiscardedLog& operator=(const ScopedDiscardedLog&) = delete;

 private:
  platform_log::Sink previous_;
};

// Both interface units at one log level, read the way the library reads it
// at load, with the lines discarded.
struct ScopedQuietLogLevels {
  explicit ScopedQuietLogLevels(const char* value) : inner(value), wrapper(value) {}

  ScopedDiscardedLog log;
  ScopedLogLevel inner;
  wrapper_test::ScopedWrapperLogLevel wrapper;
};

// The host's buffers for both requests, made before any watch begins. The
// gamut merge stops at its first sample: of `right` only the 17 red grid
// nodes are left, so a vertex is missing.
struct HostBuffers {
  std::unique_ptr<vorn::pcc_merge_input> pcc = PccRequest();
  std::unique_ptr<vorn::pcc_merge_output> pcc_reply = PccReply();
  std::unique_ptr<vorn::gamut_merge_input> gamut = StoppingGamutRequest();
  std::unique_ptr<vorn::gamut_merge_output> gamut_reply = GamutReply();

  static std::unique_ptr<vorn::gamut_merge_input> StoppingGamutRequest() {
    auto request = GamutMergeRequest();
    request->gamut_info_right.num_entries = kLut3DGridSize;
    return request;
  }
};

// An initialised object at the head of one road. A request allocates
// nothing of its own here: the descriptors and payloads live on the stack.
class RoadHead {
 public:
  explicit RoadHead(Road road) : road_(road) {
    if (road == Road::kInner) {
      inner_ = InitialisedAlgo();
    } else {
      wrapper_ = std::make_unique<vorn::VornAlgoWrapper>();
      EXPECT_EQ(wrapper_->Init(), vorn::kStatusOk);
    }
  }

  int Send(Request request, HostBuffers& buffers) {
    return request == Request::kPccMerge
               ? Send(vorn::kOpPccMerge, vorn::kAlgoOpPccMerge, *buffers.pcc, *buffers.pcc_reply)
               : Send(vorn::kOpGamutMerge, vorn::kAlgoOpGamutMerge, *buffers.gamut,
                      *buffers.gamut_reply);
  }

 private:
  template <typename In, typename Out>
  int Send(vorn::VornYatOps inner_op, vorn::VornAlgoOps wrapper_op, In& in, Out& out) {
    if (road_ == Road::kInner) {
      const VornYatPayload in_descriptor = DescriptorOf(in);
      VornYatPayload out_descriptor = DescriptorOf(out);
      return inner_->ProcessOps(inner_op, in_descriptor, &out_descriptor);
    }
    kiv::GenericPayload in_payload, out_payload;
    in_payload.Describe(sizeof(In), &in, 1, false);
    out_payload.Describe(sizeof(Out), &out, 1, false);
    return wrapper_->ProcessOps(wrapper_op, in_payload, &out_payload);
  }

  Road road_;
  std::unique_ptr<vorn::VornAlgo> inner_;
  std::unique_ptr<vorn::VornAlgoWrapper> wrapper_;
};

struct RoadRequest {
  Road road;
  Request request;
  const char* log_level;
  int status;
  // Of the whole request, each refused in turn by the failure test: the
  // moments and the forward solution of a PCC merge. Log lines allocate
  // nothing at any level, and a gamut merge nothing at all.
  long allocations;
};

constexpr RoadRequest kRoadRequests[] = {
    {Road::kInner, Request::kPccMerge, "0", vorn::kStatusOk, 2},
    {Road::kInner, Request::kPccMerge, "1", vorn::kStatusOk, 2},
    {Road::kInner, Request::kPccMerge, "2", vorn::kStatusOk, 2},
    {Road::kWrapper, Request::kPccMerge, "0", vorn::kStatusOk, 2},
    {Road::kWrapper, Request::kPccMerge, "1", vorn::kStatusOk, 2},
    {Road::kWrapper, Request::kPccMerge, "2", vorn::kStatusOk, 2},
    {Road::kInner, Request::kStoppingGamutMerge, "1", vorn::kStatusInvalid, 0},
    {Road::kWrapper, Request::kStoppingGamutMerge, "1", vorn::kStatusInvalid, 0},
};

std::string NameOf(const RoadRequest& c) {
  return std::string(c.road == Road::kInner ? "VornAlgo" : "VornAlgoWrapper") +
         (c.request == Request::kPccMerge ? " PCC merge" : " stopping gamut merge") +
         " at log level " + c.log_level;
}

// The PCC reply as the entry point itself writes it.
std::unique_ptr<vorn::pcc_merge_output> ExpectedPccReply(const HostBuffers& buffers) {
  auto expected = PccReply();
  PCCAssimilate::AssimilatePair(buffers.pcc->pcc_left, buffers.pcc->pcc_right, expected->pcc_out);
  return expected;
}

// A PCC merge sent from another thread, which takes the object's locks at
// once; a lock left held would block it, and the test program stops.
int SendFromAnotherThread(RoadHead& head, HostBuffers& buffers) {
  auto status =
      std::async(std::launch::async, [&] { return head.Send(Request::kPccMerge, buffers); });
  if (status.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "a lock of the object is still held after the failed request\n");
    std::_Exit(1);  // the blocked thread could never be joined
  }
  return status.get();
}

TEST(vorn_algo_allocation_failure_test, each_request_allocates_a_fixed_count_and_releases_all) {
  for (const RoadRequest& c : kRoadRequests) {
    SCOPED_TRACE(NameOf(c));
    ScopedQuietLogLevels level(c.log_level);
    RoadHead head(c.road);
    HostBuffers buffers;
    HeapWatch watch;
    EXPECT_EQ(head.Send(c.request, buffers), c.status);
    EXPECT_EQ(watch.requests(), c.allocations);
    EXPECT_EQ(watch.live(), 0);
  }
}

TEST(vorn_algo_allocation_failure_test,
     a_refused_allocation_reaches_the_caller_and_the_object_stays_usable) {
  for (const RoadRequest& c : kRoadRequests) {
    for (long refused = 1; refused <= c.allocations; ++refused) {
      SCOPED_TRACE(NameOf(c) + ", allocation " + std::to_string(refused));
      ScopedQuietLogLevels level(c.log_level);
      RoadHead head(c.road);
      HostBuffers buffers;
      const auto expected = ExpectedPccReply(buffers);

      const RefusalOutcome outcome = RunRefusing(refused, [&] { head.Send(c.request, buffers); });
      EXPECT_TRUE(outcome.bad_alloc_reached_caller);
      EXPECT_EQ(outcome.requests, refused) << "nothing is allocated after the failure";
      EXPECT_EQ(outcome.live, 0) << "blocks of the failed request still live";

      EXPECT_EQ(SendFromAnotherThread(head, buffers), vorn::kStatusOk);
      EXPECT_TRUE(SameBytes(*buffers.pcc_reply, *expected));
    }
  }
}

}  // namespace
