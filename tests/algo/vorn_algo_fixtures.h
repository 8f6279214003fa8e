#ifndef VORN_TESTS_ALGO_VORN_ALGO_FIXTURES_H_
#define VORN_TESTS_ALGO_VORN_ALGO_FIXTURES_H_

#include <cutils/property_table.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "algo/vorn_algo_log.h"
#include "common/log_level.h"
#include "gamut_merge.h"
#include "tests/support/log_capture.h"
#include "tests/support/same_bytes.h"
#include "vorn_algo.h"
#include "vorn_data_structs.h"
#include "vorn_yat_payload.h"

// Requests, replies, descriptors and log expectations for the inner object's
// tests. The gamut structs are over 100 KB each, so every struct lives on the
// heap: test stacks are small under qemu and the sanitizers.
namespace vorn_algo_test {

using vorn::VornYatPayload;
using Lines = std::vector<std::string>;

constexpr std::uint32_t kPccRequestSize = sizeof(vorn::pcc_merge_input);
constexpr std::uint32_t kPccReplySize = sizeof(vorn::pcc_merge_output);
constexpr std::uint32_t kGamutMergeRequestSize = sizeof(vorn::gamut_merge_input);
constexpr std::uint32_t kGamutInterpolateRequestSize = sizeof(vorn::gamut_interpolate_input);
constexpr std::uint32_t kGamutReplySize = sizeof(vorn::gamut_merge_output);

// A descriptor as a host fills it for an operation: version 24, prop 0.
inline VornYatPayload DescriptorOf(const void* address, std::uint32_t len) {
  return {vorn::kYatPayloadVersion, len, 0,
          static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address))};
}
template <typename Struct>
VornYatPayload DescriptorOf(Struct& data) {
  return DescriptorOf(&data, sizeof(Struct));
}

// Every byte set from its position and a seed, so that a byte a call should
// not touch can be told from one it wrote.
inline void FillPattern(void* data, size_t size, std::uint8_t seed) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 37u + (i >> 8));
}

template <typename Struct>
std::unique_ptr<Struct> CopyOf(const Struct& data) {
  return std::make_unique<Struct>(data);
}

using vorn_test::SameBytes;

// A reply as the host presets it: the version word right, every other byte
// a pattern.
template <typename Reply>
std::unique_ptr<Reply> PresetReply(std::uint8_t seed = 0x5A) {
  auto reply = std::make_unique<Reply>();
  FillPattern(reply.get(), sizeof(Reply), seed);
  reply->version = sizeof(Reply);
  return reply;
}
inline std::unique_ptr<vorn::pcc_merge_output> PccReply() {
  return PresetReply<vorn::pcc_merge_output>();
}
inline std::unique_ptr<vorn::gamut_merge_output> GamutReply() {
  return PresetReply<vorn::gamut_merge_output>();
}

// Two sets with every coefficient in use; the reserved bytes carry a pattern.
inline std::unique_ptr<vorn::pcc_merge_input> PccRequest() {
  auto request = std::make_unique<vorn::pcc_merge_input>();
  FillPattern(request.get(), sizeof(*request), 0x33);
  request->version = kPccRequestSize;
  for (int c = 0; c < kPccChannels; ++c) {
    for (int k = 0; k < kPccTerms; ++k) {
      request->pcc_left.coeff[c][k] = (k == c + 1 ? 0.9 : 0.0) + 0.01 * (c + 1) * (k % 4);
      request->pcc_right.coeff[c][k] = (k == c + 1 ? 1.1 : 0.0) - 0.02 * k + 0.005 * c;
    }
  }
  return request;
}

inline void FillPowerLaw(lut3d_info& lut, float gamma) {
  const int status = GamutMerge::Lut3D(gamma, &lut, 12);
  EXPECT_EQ(status, 0) << "power-law LUT with gamma " << gamma;
}

// Power-law LUTs on the 12-bit grid, which the merge and the validation accept.
inline std::unique_ptr<vorn::gamut_merge_input> GamutMergeRequest(float left_gamma = 2.2f,
                                                                  float right_gamma = 0.6f) {
  auto request = std::make_unique<vorn::gamut_merge_input>();
  FillPattern(request.get(), sizeof(*request), 0x11);
  request->version = kGamutMergeRequestSize;
  FillPowerLaw(request->gamut_info_left, left_gamma);
  FillPowerLaw(request->gamut_info_right, right_gamma);
  return request;
}

inline std::unique_ptr<vorn::gamut_interpolate_input> GamutInterpolateRequest(
    double weight, float left_gamma = 2.2f, float right_gamma = 0.6f) {
  auto request = std::make_unique<vorn::gamut_interpolate_input>();
  FillPattern(request.get(), sizeof(*request), 0x22);
  request->version = kGamutInterpolateRequestSize;
  FillPowerLaw(request->gamut_info_left, left_gamma);
  FillPowerLaw(request->gamut_info_right, right_gamma);
  request->weight = weight;
  return request;
}

inline std::unique_ptr<vorn::VornAlgo> InitialisedAlgo() {
  auto algo = std::make_unique<vorn::VornAlgo>();
  algo->Init("");
  return algo;
}

// A byte block of any size, 8-byte aligned, for requests of the wrong shape.
class Block {
 public:
  Block(size_t size, std::uint32_t version, std::uint8_t seed = 0x77)
      : words_(new std::uint64_t[(size + 7) / 8]), size_(size) {
    FillPattern(words_.get(), size_, seed);
    if (size_ >= sizeof(version)) std::memcpy(words_.get(), &version, sizeof(version));
  }
  void* data() { return words_.get(); }
  size_t size() const { return size_; }
  std::vector<std::uint8_t> bytes() const {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(words_.get());
    return std::vector<std::uint8_t>(begin, begin + size_);
  }

 private:
  std::unique_ptr<std::uint64_t[]> words_;
  size_t size_;
};

// How a log line must read: "<priority> <tag> <class>::<function>():<line> <text>".
inline std::string Line(int prio, const char* class_name, const char* function, int line,
                        const std::string& text) {
  return std::to_string(prio) + " KIV " + class_name + "::" + function +
         "():" + std::to_string(line) + " " + text;
}
inline std::string Error(const char* function, int line, const std::string& text) {
  return Line(6, "VornAlgo", function, line, text);
}
inline std::string Info(const char* function, int line, const std::string& text) {
  return Line(4, "VornAlgo", function, line, text);
}
inline std::string GamutError(const char* function, int line, const std::string& text) {
  return Line(6, "GamutMerge", function, line, text);
}

inline Lines Rendered(const vorn_test::LogCapture& log) {
  Lines lines;
  for (const vorn_test::LogLine& line : log.lines()) {
    lines.push_back(std::to_string(line.prio) + " " + line.tag + " " + line.text);
  }
  return lines;
}

// How a %pK value reads: the platform formatter renders the %p and keeps the K.
inline std::string PointerText(const void* address) {
  char text[32];
  std::snprintf(text, sizeof(text), "%p", address);
  return std::string(text) + "K";
}

// Sets the log-level property and reads the unit's level again; the
// destructor clears the property and reads it back.
class ScopedLogLevel {
 public:
  explicit ScopedLogLevel(const char* value) {
    platform_properties::Set(vorn::kLogLevelProperty, value);
    vorn::inner_algo::ReadLogLevel();
  }
  ~ScopedLogLevel() {
    platform_properties::Clear(vorn::kLogLevelProperty);
    vorn::inner_algo::ReadLogLevel();
  }
  ScopedLogLevel(const ScopedLogLevel&) = delete;
  ScopedLogLevel& operator=(const ScopedLogLevel&) = delete;
};

}  // namespace vorn_algo_test

#endif  // VORN_TESTS_ALGO_VORN_ALGO_FIXTURES_H_
