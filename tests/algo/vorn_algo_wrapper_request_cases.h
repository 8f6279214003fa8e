#ifndef VORN_TESTS_ALGO_VORN_ALGO_WRAPPER_REQUEST_CASES_H_
#define VORN_TESTS_ALGO_VORN_ALGO_WRAPPER_REQUEST_CASES_H_

// Requests as a host sends them to a wrapper, and the answers they get, for
// the tests that run them from many threads and compare with one thread.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gamut_merge.h"
#include "kiv/generic_payload.h"
#include "vorn_algo_intf.h"
#include "vorn_data_structs.h"

namespace wrapper_cases {

using Words = std::vector<std::uint64_t>;  // 8-byte aligned host buffers

// One request as a host sends it; the reply is preset with `reply_version`.
struct Case {
  vorn::VornAlgoOps op;
  std::uint32_t request_size;
  std::uint32_t reply_size;
  Words request;
  std::uint32_t reply_version;
};

struct Answer {
  int status;
  Words reply;
  bool operator==(const Answer& other) const {
    return status == other.status && reply == other.reply;
  }
};

template <typename T>
inline Words WordsOf(const T& data, std::uint32_t size = sizeof(T)) {
  Words words((size + 7) / 8);
  std::memcpy(words.data(), &data, size);
  return words;
}

// A per-channel curve then a channel mix; two gamma LUTs merged and blended;
// a reply without its version word (refused by the inner object); an unknown
// code (refused by the wrapper).
inline std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto pcc = std::make_unique<vorn::pcc_merge_input>();
  pcc->version = sizeof(vorn::pcc_merge_input);
  for (int c = 0; c < kPccChannels; ++c) {
    pcc->pcc_left.coeff[c][1 + c] = 0.6;
    pcc->pcc_left.coeff[c][4 + c] = 0.4;
    for (int x = 0; x < kPccChannels; ++x) pcc->pcc_right.coeff[c][1 + x] = (x == c) ? 0.8 : 0.1;
  }
  cases.push_back({vorn::kAlgoOpPccMerge, 552, 280, WordsOf(*pcc), 280});
  cases.push_back({vorn::kAlgoOpPccMerge, 552, 280, WordsOf(*pcc), 0});

  auto blend = std::make_unique<vorn::gamut_interpolate_input>();
  GamutMerge::Lut3D(2.2f, &blend->gamut_info_left, 12);
  GamutMerge::Lut3D(1.0f / 2.2f, &blend->gamut_info_right, 12);
  blend->weight = 0.25;
  blend->version = sizeof(vorn::gamut_interpolate_input);
  cases.push_back({vorn::kAlgoOpGamutInterpolate, 235872, 117932, WordsOf(*blend), 117932});
  // The merge request is the blend request's first 235,860 bytes.
  blend->version = sizeof(vorn::gamut_merge_input);
  cases.push_back({vorn::kAlgoOpGamutMerge, 235860, 117932, WordsOf(*blend, 235860), 117932});
  cases.push_back({static_cast<vorn::VornAlgoOps>(7), 552, 280, WordsOf(*pcc), 280});
  return cases;
}

inline Answer Send(vorn::VornAlgoIntf& wrapper, const Case& c) {
  Answer answer{0, Words((c.reply_size + 7) / 8, 0xA5A5A5A5A5A5A5A5u)};
  std::memcpy(answer.reply.data(), &c.reply_version, sizeof(c.reply_version));
  kiv::GenericPayload in, out;
  in.Describe(c.request_size, const_cast<std::uint64_t*>(c.request.data()), 1, false);
  out.Describe(c.reply_size, answer.reply.data(), 1, false);
  answer.status = wrapper.ProcessOps(c.op, in, &out);
  return answer;
}

inline std::unique_ptr<vorn::VornAlgoIntf> InitialisedWrapper() {
  std::unique_ptr<vorn::VornAlgoIntf> wrapper(GetVornAlgoIntf());
  EXPECT_EQ(wrapper->Init(), 0);
  return wrapper;
}

// The status of SetParameter: a switch that did not flip leaves the answers
// as they were, so only the status shows it.
[[nodiscard]] inline int SetValidation(vorn::VornAlgoIntf& wrapper, bool on) {
  unsigned char byte = on ? 1 : 0;
  kiv::GenericPayload payload;
  payload.Describe(1, &byte, 1, false);
  return wrapper.SetParameter(vorn::kParamGamutValidation, payload);
}

// The single-thread answers, on a wrapper of their own.
inline std::vector<Answer> ReferenceAnswers(const std::vector<Case>& cases) {
  auto wrapper = InitialisedWrapper();
  std::vector<Answer> answers;
  for (const Case& c : cases) answers.push_back(Send(*wrapper, c));
  return answers;
}

}  // namespace wrapper_cases

#endif  // VORN_TESTS_ALGO_VORN_ALGO_WRAPPER_REQUEST_CASES_H_
