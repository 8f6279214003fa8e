#ifndef VORN_TESTS_ALGO_VORN_ALGO_WRAPPER_TEST_SUPPORT_H_
#define VORN_TESTS_ALGO_VORN_ALGO_WRAPPER_TEST_SUPPORT_H_

#include <cutils/property_table.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "algo/vorn_algo_wrapper_log.h"
#include "common/log_level.h"
#include "kiv/generic_payload.h"
#include "tests/support/log_capture.h"
#include "tests/support/same_bytes.h"
#include "vorn_algo_interface.h"
#include "vorn_algo_wrapper.h"
#include "vorn_data_structs.h"
#include "vorn_status.h"

// Fixtures for the wrapper's tests: fake inner objects that record what the
// wrapper asks of them, the wrapper unit's log level for one test, and
// request and reply buffers as a host fills them.
namespace wrapper_test {

using vorn::VornYatPayload;
using vorn_test::LogLine;

// The wrapper unit's log level for one scope, set the way the library does
// at load: from the property.
class ScopedWrapperLogLevel {
 public:
  explicit ScopedWrapperLogLevel(const char* value) {
    platform_properties::Set(vorn::kLogLevelProperty, value);
    vorn::wrapper_log::ReadLogLevel();
  }
  ~ScopedWrapperLogLevel() {
    platform_properties::Clear(vorn::kLogLevelProperty);
    vorn::wrapper_log::ReadLogLevel();
  }
  ScopedWrapperLogLevel(const ScopedWrapperLogLevel&) = delete;
  ScopedWrapperLogLevel& operator=(const ScopedWrapperLogLevel&) = delete;
};

// One ProcessOps call that reached a fake inner object, with copies of both
// descriptors as they were during the call.
struct InnerRequest {
  int object;
  int op;
  VornYatPayload in;
  VornYatPayload out;
};

// What the fake inner objects did and how they answer. There is one journal
// for the whole test program; each test starts a fresh one with
// ScopedFakeInner, so tests that use fakes run on one thread.
struct InnerJournal {
  bool factory_returns_null = false;
  int init_status = vorn::kStatusOk;
  int process_status = vorn::kStatusOk;

  int objects_made = 0;
  int objects_alive = 0;
  std::vector<const void*> addresses;  // of each object made, in order
  std::vector<std::string> events;     // "factory 2.0", "1 Init \"\"", "1 DeInit", "1 deleted", ...
  std::vector<InnerRequest> requests;
};

inline InnerJournal& Journal() {
  static InnerJournal journal;
  return journal;
}

class FakeInner : public vorn::VornAlgoInterface {
 public:
  FakeInner() : id_(++Journal().objects_made) {
    ++Journal().objects_alive;
    Journal().addresses.push_back(static_cast<vorn::VornAlgoInterface*>(this));
  }
  ~FakeInner() override {
    --Journal().objects_alive;
    Record("deleted");
  }

  int Init(const std::string& config) override {
    Record("Init \"" + config + "\"");
    return Journal().init_status;
  }
  int DeInit() override {
    Record("DeInit");
    return vorn::kStatusInvalid;  // the wrapper must not care
  }
  int SetProperty(const VornYatPayload&) override {
    Record("SetProperty");
    return vorn::kStatusInvalid;
  }
  int GetProperty(VornYatPayload*) override {
    Record("GetProperty");
    return vorn::kStatusInvalid;
  }
  int ProcessOps(vorn::VornYatOps op, const VornYatPayload& in, VornYatPayload* out) override {
    Record("ProcessOps " + std::to_string(static_cast<int>(op)));
    Journal().requests.push_back({id_, static_cast<int>(op), in, *out});
    return Journal().process_status;
  }

  // The wrapper's inner factory in tests.
  static vorn::VornAlgoInterface* Make(int major_version, int minor_version) {
    Journal().events.push_back("factory " + std::to_string(major_version) + "." +
                               std::to_string(minor_version));
    if (Journal().factory_returns_null) return nullptr;
    return new FakeInner();
  }

 private:
  void Record(const std::string& what) {
    Journal().events.push_back(std::to_string(id_) + " " + what);
  }

  int id_;
};

// While alive, the journal is fresh and the wrapper unit's log level is the
// default, whatever the environment says; at the end every fake must be gone.
class ScopedFakeInner {
 public:
  ScopedFakeInner() { Journal() = InnerJournal(); }
  ~ScopedFakeInner() {
    EXPECT_EQ(Journal().objects_alive, 0) << "a fake inner object was not released";
  }
  ScopedFakeInner(const ScopedFakeInner&) = delete;
  ScopedFakeInner& operator=(const ScopedFakeInner&) = delete;

  InnerJournal* operator->() const { return &Journal(); }

 private:
  ScopedWrapperLogLevel default_level_{"1"};
};

// A wrapper on fake inner objects.
inline std::unique_ptr<vorn::VornAlgoWrapper> FakeBackedWrapper() {
  return std::make_unique<vorn::VornAlgoWrapper>(&FakeInner::Make);
}

inline std::unique_ptr<vorn::VornAlgoWrapper> InitialisedFakeBackedWrapper() {
  auto wrapper = FakeBackedWrapper();
  EXPECT_EQ(wrapper->Init(), vorn::kStatusOk);
  return wrapper;
}

// A text as the platform's formatter renders it, for lines that carry an
// address.
inline std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Printf(const char* format, ...) {
  char text[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof(text), format, ap);
  va_end(ap);
  return text;
}

inline LogLine Error(const std::string& text) { return {6, "KIV", text}; }
inline LogLine Warning(const std::string& text) { return {5, "KIV", text}; }
inline LogLine Info(const std::string& text) { return {4, "KIV", text}; }

// Request and reply structs as a host fills them: the version words preset,
// every other byte from a fixed pattern so that a stray write shows.
template <typename T>
std::unique_ptr<T> HostStruct() {
  auto data = std::make_unique<T>();
  auto* bytes = reinterpret_cast<unsigned char*>(data.get());
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  data->version = sizeof(T);
  return data;
}

using vorn_test::SameBytes;

// A payload that describes `data` as one element of its own size.
template <typename T>
void Hold(kiv::GenericPayload& payload, T* data, std::int32_t count = 1, bool is_copied = false) {
  payload.Describe(sizeof(T), data, count, is_copied);
}

// The validation switch's one-byte payload.
struct ValidationByte {
  unsigned char value;
  kiv::GenericPayload payload;
  explicit ValidationByte(unsigned char v) : value(v) { payload.Describe(1, &value, 1, false); }
};

}  // namespace wrapper_test

#endif  // VORN_TESTS_ALGO_VORN_ALGO_WRAPPER_TEST_SUPPORT_H_
