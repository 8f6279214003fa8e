// Many threads on one object are served one request at a time; separate
// objects serve their threads side by side. Every answer equals the answer
// the same request gets on a single thread.
#include <gtest/gtest.h>

#include <display/debug_handler.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "tests/algo/vorn_algo_fixtures.h"
#include "vorn_algo.h"
#include "vorn_status.h"

namespace {

using namespace vorn_algo_test;

constexpr int kThreads = 4;
constexpr int kRoundsPerThread = 3;

// The blend opens and closes a scope on the host's handler while it runs;
// counting open scopes shows how many blends overlap.
class OverlapCountingHandler : public display::DebugHandler {
 public:
  void PrintError(const char*, ...) override {}
  void PrintWarning(const char*, ...) override {}
  void PrintInfo(const char*, ...) override {}
  void PrintDebug(const char*, ...) override {}
  void PrintVerbose(const char*, ...) override {}
  void ScopeEnter(const char*, const char*, const char*) override {
    const int open = ++open_;
    int seen = most_open_.load();
    while (open > seen && !most_open_.compare_exchange_weak(seen, open)) {
    }
  }
  void ScopeExit() override { --open_; }
  int most_open() const { return most_open_.load(); }

 private:
  std::atomic<int> open_{0};
  std::atomic<int> most_open_{0};
};

class ScopedHandler {
 public:
  explicit ScopedHandler(display::DebugHandler* handler)
      : previous_(display::DebugHandler::debug_handler_) {
    display::DebugHandler::debug_handler_ = handler;
  }
  ~ScopedHandler() { display::DebugHandler::debug_handler_ = previous_; }

 private:
  display::DebugHandler* previous_;
};

// One request of the mix: the requests are shared by all threads (the
// handlers only read them); each call gets a reply of its own.
struct Request {
  vorn::VornYatOps op;
  const void* data;
  std::uint32_t size;
  std::uint32_t reply_size;
  std::uint32_t reply_version;
};

struct Answer {
  int status;
  std::vector<std::uint8_t> reply;
  bool operator==(const Answer& other) const {
    return status == other.status && reply == other.reply;
  }
};

Answer Ask(vorn::VornAlgo& algo, const Request& r) {
  Block reply(r.reply_size, r.reply_version);
  VornYatPayload out = DescriptorOf(reply.data(), r.reply_size);
  const int status = algo.ProcessOps(r.op, DescriptorOf(r.data, r.size), &out);
  return {status, reply.bytes()};
}

class vorn_algo_concurrency_test : public ::testing::Test {
 protected:
  void SetUp() override {
    pcc_ = PccRequest();
    merge_ = GamutMergeRequest(2.2f, 0.45f);
    blend_ = GamutInterpolateRequest(0.35);
    requests_ = {
        {vorn::kOpPccMerge, pcc_.get(), kPccRequestSize, kPccReplySize, kPccReplySize},
        {vorn::kOpGamutInterpolate, blend_.get(), kGamutInterpolateRequestSize, kGamutReplySize,
         kGamutReplySize},
        {vorn::kOpGamutMergeWithValidation, merge_.get(), kGamutMergeRequestSize, kGamutReplySize,
         kGamutReplySize},
        {vorn::kOpGamutMerge, merge_.get(), kGamutMergeRequestSize, kGamutReplySize, 0},  // refused
    };
    vorn::VornAlgo reference;
    reference.Init("");
    for (const Request& r : requests_) expected_.push_back(Ask(reference, r));
    ASSERT_EQ(expected_[0].status, vorn::kStatusOk);
    ASSERT_EQ(expected_[3].status, vorn::kStatusInvalid);
  }

  // Each thread walks the mix from its own starting point, so that different
  // requests meet; returns the number of answers that differed.
  int RunThreads(const std::vector<vorn::VornAlgo*>& objects) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      vorn::VornAlgo& algo = *objects[t % objects.size()];
      threads.emplace_back([this, &algo, &wrong, t] {
        for (int round = 0; round < kRoundsPerThread; ++round) {
          for (size_t i = 0; i < requests_.size(); ++i) {
            const size_t k = (i + t) % requests_.size();
            if (!(Ask(algo, requests_[k]) == expected_[k])) ++wrong;
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    return wrong.load();
  }

  ScopedLogLevel level_{"0"};  // errors still go to the log: keep them off stderr
  vorn_test::LogCapture log_;
  std::unique_ptr<vorn::pcc_merge_input> pcc_;
  std::unique_ptr<vorn::gamut_merge_input> merge_;
  std::unique_ptr<vorn::gamut_interpolate_input> blend_;
  std::vector<Request> requests_;
  std::vector<Answer> expected_;
};

TEST_F(vorn_algo_concurrency_test, one_object_serves_one_request_at_a_time) {
  OverlapCountingHandler overlap;
  ScopedHandler handler(&overlap);
  vorn::VornAlgo algo;
  algo.Init("");
  EXPECT_EQ(RunThreads({&algo}), 0);
  EXPECT_EQ(overlap.most_open(), 1) << "two blends ran at once on one object";
}

TEST_F(vorn_algo_concurrency_test, separate_objects_answer_as_one_thread_does) {
  std::vector<std::unique_ptr<vorn::VornAlgo>> owned;
  std::vector<vorn::VornAlgo*> objects;
  for (int t = 0; t < kThreads; ++t) {
    owned.push_back(InitialisedAlgo());
    objects.push_back(owned.back().get());
  }
  EXPECT_EQ(RunThreads(objects), 0);
}

// Holds a blend inside its scope, and so its object's lock, until released;
// gives up after a bound so that a fault cannot hang the test.
class GateHandler : public OverlapCountingHandler {
 public:
  void ScopeEnter(const char* class_name, const char* function_name, const char* extra) override {
    OverlapCountingHandler::ScopeEnter(class_name, function_name, extra);
    entered_.set_value();
    held_to_the_bound_ = released_.get_future().wait_for(kBound) != std::future_status::ready;
  }
  void WaitUntilEntered() { entered_.get_future().wait(); }
  void Release() { released_.set_value(); }
  bool held_to_the_bound() const { return held_to_the_bound_; }

  static constexpr std::chrono::seconds kBound{20};

 private:
  std::promise<void> entered_;
  std::promise<void> released_;
  bool held_to_the_bound_ = false;
};

TEST_F(vorn_algo_concurrency_test, a_busy_object_holds_up_its_own_callers_only) {
  GateHandler gate;
  ScopedHandler handler(&gate);
  auto busy = InitialisedAlgo();
  auto other = InitialisedAlgo();
  std::future<Answer> blend =
      std::async(std::launch::async, [&] { return Ask(*busy, requests_[1]); });
  gate.WaitUntilEntered();  // the blend now holds busy's lock

  std::atomic<bool> queued_done{false};
  std::future<Answer> queued = std::async(std::launch::async, [&] {
    Answer answer = Ask(*busy, requests_[0]);
    queued_done = true;
    return answer;
  });
  EXPECT_EQ(Ask(*other, requests_[0]), expected_[0]) << "another object answers while busy is held";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(queued_done) << "a second request on busy ran while its lock was held";
  gate.Release();

  EXPECT_EQ(blend.get(), expected_[1]);
  EXPECT_EQ(queued.get(), expected_[0]);
  EXPECT_FALSE(gate.held_to_the_bound()) << "the other object waited for busy's lock";
}

// Init and DeInit on one thread while another sends requests: each request is
// either refused whole or served whole. The requests go on until both kinds
// have been seen, so the two threads did meet.
TEST_F(vorn_algo_concurrency_test, state_changes_interleave_with_requests_whole) {
  vorn::VornAlgo algo;
  algo.Init("");
  std::atomic<bool> stop{false}, toggling{false};
  std::thread toggler([&] {
    while (!stop) {
      algo.DeInit();
      algo.Init("");
      toggling = true;
    }
  });
  while (!toggling) std::this_thread::yield();
  const Answer refused{vorn::kStatusInvalid, Block(kPccReplySize, kPccReplySize).bytes()};
  int wrong = 0, served = 0, refusals = 0;
  for (int i = 0; i < 20000 && (served == 0 || refusals == 0); ++i) {
    const Answer answer = Ask(algo, requests_[0]);
    if (answer == expected_[0]) {
      ++served;
    } else if (answer == refused) {
      ++refusals;
    } else {
      ++wrong;
    }
  }
  stop = true;
  toggler.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(served, 0);
  EXPECT_GT(refusals, 0);
}

}  // namespace
