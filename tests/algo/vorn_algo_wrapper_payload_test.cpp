// The payload handlers: the order of their tests (request before reply;
// element size, then buffer, then count), their texts, and the descriptors
// they hand the inner object.
#include <android/log_sink.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "display/debug_handler.h"
#include "tests/algo/vorn_algo_wrapper_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using vorn::VornAlgoOps;
using vorn::VornAlgoWrapper;
using wrapper_test::InitialisedFakeBackedWrapper;
using wrapper_test::Printf;
using wrapper_test::ScopedFakeInner;
using wrapper_test::ScopedWrapperLogLevel;
using Outputs = std::vector<std::string>;

// Log lines ("log <priority> <text>") and debug-handler texts
// ("PrintError <text>") in the one order they came.
class ScopedOutputOrder : public display::DebugHandler {
 public:
  // Takes the places of the debug handler and of the log sink together and remembers both. With
  // one list for the two sources, a test can tell whether the payload class reported before the
  // wrapper logged.
  ScopedOutputOrder() : previous_handler_(debug_handler_) {
    debug_handler_ = this;
    // The log tag is dropped. The lambda holds this, so the object has to stay where it is while
    // the sink is set.
    previous_sink_ = platform_log::SetSink([this](int prio, const char*, const char* text) {
      outputs_.push_back("log " + std::to_string(prio) + " " + text);
    });
  }
  // Puts back what was there before, so nested guards have to end in reverse order, as scopes do.
  ~ScopedOutputOrder() {
    platform_log::SetSink(std::move(previous_sink_));
    debug_handler_ = previous_handler_;
  }
  // A copy would put the old handler and sink back when it ends, while the first object is still
  // recording.
  ScopedOutputOrder(const ScopedOutputOrder&) = delete;
  ScopedOutputOrder& operator=(const ScopedOutputOrder&) = delete;

  // Texts longer than 255 characters are cut. The format attribute counts the hidden this as
  // argument 1, so the format is 2 and the first value 3.
  void PrintError(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char text[256];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    outputs_.push_back(std::string("PrintError ") + text);
  }
  // The other calls leave just their name. No test here expects one, so any of them makes a
  // comparison fail.
  void PrintWarning(const char*, ...) override { outputs_.push_back("PrintWarning"); }
  void PrintInfo(const char*, ...) override { outputs_.push_back("PrintInfo"); }
  void PrintDebug(const char*, ...) override { outputs_.push_back("PrintDebug"); }
  void PrintVerbose(const char*, ...) override { outputs_.push_back("PrintVerbose"); }
  void ScopeEnter(const char*, const char*, const char*) override {
    outputs_.push_back("ScopeEnter");
  }
  void ScopeExit() override { outputs_.push_back("ScopeExit"); }

  const Outputs& outputs() const { return outputs_; }

 private:
  display::DebugHandler* previous_handler_;
  platform_log::Sink previous_sink_;
  Outputs outputs_;
};

// The three operation handlers and what tells them apart.
struct Operation {
  // The name as it stands in the log texts, used to build the expected lines.
  const char* function;
  VornAlgoOps op;
  // The exact element sizes a handler accepts; one byte more or less is refused.
  std::uint32_t request_size;
  std::uint32_t reply_size;
  // These four are the numbers printed in the log texts, one for each way a payload can be
  // refused. They are compared as text, so they must follow what the wrapper prints.
  int input_status_line;
  int input_count_line;
  int output_status_line;
  int output_count_line;
  const char* count_text_end;  // the gamut count texts end in a line feed
};

const Operation kOperations[] = {
    {"ProcessPccMerge", vorn::kAlgoOpPccMerge, 552, 280, 147, 150, 156, 159, ""},
    {"ProcessGamutMerge", vorn::kAlgoOpGamutMerge, 235860, 117932, 182, 185, 191, 194, "\n"},
    {"ProcessGamutInterpolate", vorn::kAlgoOpGamutInterpolate, 235872, 117932, 221, 224, 230, 233,
     "\n"},
};

// Reported for a payload without a buffer whose copied flag is false; the text below is for one
// whose flag is true.
constexpr char kCreatedText[] =
    "PrintError GenericPayload::GetPayload:Payload was not properlycreated via CreatePayload";
constexpr char kCopiedText[] =
    "PrintError GenericPayload::GetPayload:Payload was not properlycopied via CopyPayload";

// Buffers big enough for any request and reply, 8-byte aligned as the
// data structs need.
struct RawBuffers {
  // Sized for the largest request, the blend: 235872 / 8 = 29484 words.
  std::vector<std::uint64_t> request = std::vector<std::uint64_t>(235872 / 8);
  // The largest reply has 117932 bytes, which is not a multiple of 8. Rounded up to 117936 it
  // gives 14742 words; dividing 117932 itself would drop the last 4 bytes.
  std::vector<std::uint64_t> reply = std::vector<std::uint64_t>(117936 / 8);
};

// Builds a whole entry as ScopedOutputOrder records it, for example "log 6
// VornAlgoWrapper::ProcessPccMerge():147 Failed to get input payload, ret -22".
std::string Line(int prio, const Operation& o, int line, const std::string& text) {
  return "log " + std::to_string(prio) + " VornAlgoWrapper::" + o.function +
         "():" + std::to_string(line) + " " + text;
}

std::string InputStatus(const Operation& o, int status) {
  // 6 is Android's error priority; info lines have 4.
  return Line(6, o, o.input_status_line,
              "Failed to get input payload, ret " + std::to_string(status));
}

std::string OutputStatus(const Operation& o, int status) {
  return Line(6, o, o.output_status_line,
              "Failed to get output payload, ret " + std::to_string(status));
}

// The text contains the buffer's address, so the caller has to pass the very pointer that the
// payload was given.
std::string InputCount(const Operation& o, int count, const void* buffer) {
  return Line(6, o, o.input_count_line,
              Printf("Invalid payload, array sz %d, exp sz 1, input %pK", count, buffer) +
                  o.count_text_end);
}

std::string OutputCount(const Operation& o, int count, const void* buffer) {
  return Line(6, o, o.output_count_line,
              Printf("Invalid payload, array sz %d, exp sz 1, output %pK", count, buffer) +
                  o.count_text_end);
}

// The shape of one payload: element size, buffer, element count, copied flag.
struct Shape {
  std::uint32_t size;
  // A flag and not a pointer, so that the case tables can be constants; Fill turns it into the
  // address of the buffer in use.
  bool has_buffer;
  std::int32_t count;
  bool is_copied;
};

void Fill(kiv::GenericPayload& payload, const Shape& shape, void* buffer) {
  payload.Describe(shape.size, shape.has_buffer ? buffer : nullptr, shape.count, shape.is_copied);
}

// The copied flag is false, but it matters only for a payload without a buffer, where it picks the
// text.
Shape GoodRequest(const Operation& o) { return {o.request_size, true, 1, false}; }
Shape GoodReply(const Operation& o) { return {o.reply_size, true, 1, false}; }

// A reply payload that fails every test, to show when the reply is not looked at.
constexpr Shape kBrokenReply = {3, false, 0, true};

// Which payload a case spoils, and how its element size is chosen.
enum class Side { kRequest, kReply };
// Sizes are given relative to the operation, so one table of cases serves all three handlers.
enum class Size { kExpected, kOneShort, kOneLong, kZero, kNeighbour };

// What a refusal reports: the status line alone, a debug-handler text before
// it, or the element-count text.
enum class Report {
  kStatusLine,
  kCreatedTextThenStatusLine,
  kCopiedTextThenStatusLine,
  kCountLine
};

// One refused payload and what it must give. Several cases break more than one field to pin the
// order of the tests: "request size before its buffer" has a wrong size, no buffer and count 0,
// and gets -22 from the size, not the -12 of a missing buffer.
struct PayloadCase {
  const char* name;
  Side side;
  Size size;
  bool has_buffer;
  std::int32_t count;
  bool is_copied;
  // -22 (-EINVAL) for a wrong size or count, -12 (-ENOMEM) for a missing buffer.
  int status;
  Report report;
};

const PayloadCase kRefusedCases[] = {
    {"request one byte short", Side::kRequest, Size::kOneShort, true, 1, false, -22,
     Report::kStatusLine},
    {"request one byte long", Side::kRequest, Size::kOneLong, true, 1, false, -22,
     Report::kStatusLine},
    {"request of size 0", Side::kRequest, Size::kZero, true, 1, false, -22, Report::kStatusLine},
    {"request of a neighbour's size", Side::kRequest, Size::kNeighbour, true, 1, false, -22,
     Report::kStatusLine},
    {"request size before its buffer", Side::kRequest, Size::kOneShort, false, 0, false, -22,
     Report::kStatusLine},
    {"request without buffer, created", Side::kRequest, Size::kExpected, false, 1, false, -12,
     Report::kCreatedTextThenStatusLine},
    {"request without buffer, copied", Side::kRequest, Size::kExpected, false, 1, true, -12,
     Report::kCopiedTextThenStatusLine},
    {"request buffer before its count", Side::kRequest, Size::kExpected, false, 0, false, -12,
     Report::kCreatedTextThenStatusLine},
    {"request count 0", Side::kRequest, Size::kExpected, true, 0, false, -22, Report::kCountLine},
    {"request count 2", Side::kRequest, Size::kExpected, true, 2, true, -22, Report::kCountLine},
    {"request count -1", Side::kRequest, Size::kExpected, true, -1, false, -22, Report::kCountLine},
    {"reply one byte short", Side::kReply, Size::kOneShort, true, 1, false, -22,
     Report::kStatusLine},
    {"reply of the request's size", Side::kReply, Size::kNeighbour, true, 1, false, -22,
     Report::kStatusLine},
    {"reply without buffer, created", Side::kReply, Size::kExpected, false, 1, false, -12,
     Report::kCreatedTextThenStatusLine},
    {"reply without buffer, copied", Side::kReply, Size::kExpected, false, 2, true, -12,
     Report::kCopiedTextThenStatusLine},
    {"reply count 0", Side::kReply, Size::kExpected, true, 0, false, -22, Report::kCountLine},
    {"reply count 2", Side::kReply, Size::kExpected, true, 2, false, -22, Report::kCountLine},
};

// The element size a case gives its payload. A request's neighbour is
// another operation's request (the PCC merge gets its reply's size, the two
// gamut requests swap); a reply's neighbour is its own request.
std::uint32_t ElementSize(const Operation& o, const PayloadCase& c) {
  const std::uint32_t expected = c.side == Side::kRequest ? o.request_size : o.reply_size;
  switch (c.size) {
    case Size::kExpected:
      return expected;
    case Size::kOneShort:
      return expected - 1;
    case Size::kOneLong:
      return expected + 1;
    case Size::kZero:
      return 0;
    case Size::kNeighbour:
      // For the PCC merge this offers 552 bytes where 280 are expected, as if the host had mixed
      // up its two payloads.
      if (c.side == Side::kReply) return o.request_size;
      if (o.op == vorn::kAlgoOpPccMerge) return 280;
      return o.request_size == 235860 ? 235872 : 235860;
  }
  // Each value of Size returns inside the switch; this line only gives the function an end that
  // returns a value.
  return expected;
}

// The outputs in the order they must come. The payload class reports a missing buffer itself, and
// only then does the wrapper log the status it got back, so the handler's text stands first.
Outputs ExpectedOutputs(const Operation& o, const PayloadCase& c, const RawBuffers& b) {
  const bool request = c.side == Side::kRequest;
  const std::string status_line = request ? InputStatus(o, c.status) : OutputStatus(o, c.status);
  switch (c.report) {
    case Report::kStatusLine:
      return {status_line};
    case Report::kCreatedTextThenStatusLine:
      return {kCreatedText, status_line};
    case Report::kCopiedTextThenStatusLine:
      return {kCopiedText, status_line};
    case Report::kCountLine:
      // A wrong count is found by the wrapper after the payload has given up its buffer, so there
      // is no status in this text but the count and the address.
      return {request ? InputCount(o, c.count, b.request.data())
                      : OutputCount(o, c.count, b.reply.data())};
  }
  return {};
}

TEST(vorn_algo_wrapper_payload_test,
     refused_payloads_give_their_status_and_texts_and_reach_no_inner_object) {
  for (const Operation& o : kOperations) {
    for (const PayloadCase& c : kRefusedCases) {
      SCOPED_TRACE(std::string(o.function) + ": " + c.name);
      ScopedFakeInner inner;
      auto wrapper = InitialisedFakeBackedWrapper();
      RawBuffers buffers;
      const Shape spoilt = {ElementSize(o, c), c.has_buffer, c.count, c.is_copied};
      kiv::GenericPayload in, out;
      // A spoilt reply needs a good request beside it, or the handler would stop at the request
      // and never reach the reply.
      Fill(in, c.side == Side::kRequest ? spoilt : GoodRequest(o), buffers.request.data());
      // With a spoilt request the reply is broken as well. A handler that looked at the reply
      // first would then report the reply's line and fail the comparison.
      Fill(out, c.side == Side::kRequest ? kBrokenReply : spoilt, buffers.reply.data());
      // Starts after Init, so only the output of the one ProcessOps call is recorded.
      ScopedOutputOrder order;
      EXPECT_EQ(wrapper->ProcessOps(o.op, in, &out), c.status);
      EXPECT_EQ(order.outputs(), ExpectedOutputs(o, c, buffers));
      // Checked apart from the status, since a handler could call the inner object and still
      // return an error.
      EXPECT_TRUE(inner->requests.empty());
    }
  }
}

TEST(vorn_algo_wrapper_payload_test, the_inner_object_gets_descriptors_of_the_host_buffers) {
  for (const Operation& o : kOperations) {
    SCOPED_TRACE(o.function);
    ScopedFakeInner inner;
    auto wrapper = InitialisedFakeBackedWrapper();
    RawBuffers buffers;
    kiv::GenericPayload in, out;
    Fill(in, GoodRequest(o), buffers.request.data());
    Fill(out, GoodReply(o), buffers.reply.data());
    ScopedOutputOrder order;
    EXPECT_EQ(wrapper->ProcessOps(o.op, in, &out), 0);
    // A served request is silent at this level; at level 2 the announcement would be here.
    EXPECT_TRUE(order.outputs().empty());
    ASSERT_EQ(inner->requests.size(), 1u);
    const wrapper_test::InnerRequest& r = inner->requests[0];
    // The version and prop are the same for all three operations; only len and the address change
    // with the payload.
    EXPECT_EQ(r.in.version, 24u);
    EXPECT_EQ(r.in.len, o.request_size);
    EXPECT_EQ(r.in.prop, 0u);
    // The inner object gets the address of the host's own buffer, so nothing is copied on the way.
    // The cast through uintptr_t widens the pointer to 64 bits without a sign.
    EXPECT_EQ(r.in.payload,
              static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(buffers.request.data())));
    EXPECT_EQ(r.out.version, 24u);
    EXPECT_EQ(r.out.len, o.reply_size);
    EXPECT_EQ(r.out.prop, 0u);
    EXPECT_EQ(r.out.payload,
              static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(buffers.reply.data())));
  }
}

TEST(vorn_algo_wrapper_payload_test, the_handlers_called_directly_forward_the_same_way) {
  ScopedFakeInner inner;
  auto wrapper = InitialisedFakeBackedWrapper();
  RawBuffers buffers;
  using Handler = int (VornAlgoWrapper::*)(const kiv::GenericPayload&, kiv::GenericPayload*);
  struct DirectCall {
    Handler handler;
    // Refers into kOperations, which outlives the test.
    const Operation& operation;
    // The inner object numbers its operations differently from the wrapper: a blend is 2 for the
    // wrapper and 4 here. The merge is 3 only while validation is off.
    int inner_code;
  };
  const DirectCall calls[] = {
      {&VornAlgoWrapper::ProcessPccMerge, kOperations[0], 2},
      {&VornAlgoWrapper::ProcessGamutMerge, kOperations[1], 3},
      {&VornAlgoWrapper::ProcessGamutInterpolate, kOperations[2], 4},
  };
  for (const DirectCall& call : calls) {
    SCOPED_TRACE(call.operation.function);
    // The fake is shared by the three calls, so the list is emptied to let the size check count
    // this call alone.
    inner->requests.clear();
    kiv::GenericPayload in, out;
    Fill(in, GoodRequest(call.operation), buffers.request.data());
    Fill(out, GoodReply(call.operation), buffers.reply.data());
    // The parentheses are needed because a call binds tighter than .* does, and the wrapper is
    // dereferenced first because unique_ptr has no ->* operator.
    EXPECT_EQ(((*wrapper).*call.handler)(in, &out), 0);
    ASSERT_EQ(inner->requests.size(), 1u);
    EXPECT_EQ(inner->requests[0].op, call.inner_code);
  }
}

// SetGamutValidation's payload: one element of one byte.
struct ValidationPayloadCase {
  const char* name;
  // The payload offered in place of the one valid shape, which is size 1, with a buffer, count 1.
  Shape shape;
  int status;
  Outputs after_entry_line;  // what follows line 124
};

TEST(vorn_algo_wrapper_payload_test, a_refused_validation_payload_leaves_the_switch_as_it_was) {
  const std::string failed =
      "log 6 VornAlgoWrapper::SetGamutValidation():131 Failed to get input payload, ret ";
  // Unlike the operations, this handler has no text of its own for a wrong count: it gives the
  // same status line with -22. The last case has no buffer and count 0 and gets -12, so the buffer
  // is tested before the count here too.
  const ValidationPayloadCase cases[] = {
      {"count 0", {1, true, 0, false}, -22, {failed + "-22"}},
      {"count 2", {1, true, 2, false}, -22, {failed + "-22"}},
      {"element of two bytes", {2, true, 1, false}, -22, {failed + "-22"}},
      {"element of four bytes", {4, true, 1, false}, -22, {failed + "-22"}},
      {"no buffer, created", {1, false, 1, false}, -12, {kCreatedText, failed + "-12"}},
      {"no buffer, copied", {1, false, 0, true}, -12, {kCopiedText, failed + "-12"}},
  };
  // Both starting states are needed: a refusal that turned the switch on would go unseen if it was
  // on already, and one that turned it off if it was off.
  const unsigned char before_values[] = {0, 1};
  for (const ValidationPayloadCase& c : cases) {
    for (unsigned char before : before_values) {
      SCOPED_TRACE(std::string(c.name) + (before ? ", switch on" : ", switch off"));
      ScopedFakeInner inner;
      auto wrapper = InitialisedFakeBackedWrapper();
      wrapper_test::ValidationByte start(before);
      {
        vorn_test::LogCapture quiet;
        ASSERT_EQ(wrapper->SetParameter(vorn::kParamGamutValidation, start.payload), 0);
      }
      std::uint32_t value = 0x01010101;  // any byte of it would turn the switch on
      kiv::GenericPayload payload;
      Fill(payload, c.shape, &value);
      // The entry line is written before the payload is looked at, so it leads the list in each
      // refused case.
      Outputs expected = {
          "log 4 VornAlgoWrapper::SetGamutValidation():124 inside SetGamutValidation"};
      expected.insert(expected.end(), c.after_entry_line.begin(), c.after_entry_line.end());
      {
        // Ends before the merge below, so the list holds only what SetParameter caused.
        ScopedOutputOrder order;
        EXPECT_EQ(wrapper->SetParameter(vorn::kParamGamutValidation, payload), c.status);
        EXPECT_EQ(order.outputs(), expected);
      }
      RawBuffers buffers;
      kiv::GenericPayload in, out;
      Fill(in, GoodRequest(kOperations[1]), buffers.request.data());
      Fill(out, GoodReply(kOperations[1]), buffers.reply.data());
      // The switch is read through its effect: a merge reaches the inner object as 5 with
      // validation on and as 3 with it off.
      wrapper->ProcessOps(vorn::kAlgoOpGamutMerge, in, &out);
      // The refused parameter and the setting before it made no request, so the merge is the only
      // one.
      ASSERT_EQ(inner->requests.size(), 1u);
      EXPECT_EQ(inner->requests[0].op, before ? 5 : 3);
    }
  }
}

TEST(vorn_algo_wrapper_payload_test, the_validation_entry_line_is_written_unless_the_level_is_0) {
  const char* levels[] = {"0", "1", "2"};
  for (const char* level : levels) {
    SCOPED_TRACE(level);
    ScopedFakeInner inner;
    auto wrapper = InitialisedFakeBackedWrapper();
    // Set after Init, so the level under test holds for the call below.
    ScopedWrapperLogLevel set_level(level);
    wrapper_test::ValidationByte on(1);
    ScopedOutputOrder order;
    // Called directly and not through SetParameter: the entry line belongs to the handler and
    // appears either way.
    EXPECT_EQ(wrapper->SetGamutValidation(on.payload), 0);
    const Outputs expected =
        level[0] == '0'
            ? Outputs{}
            : Outputs{"log 4 VornAlgoWrapper::SetGamutValidation():124 inside SetGamutValidation"};
    EXPECT_EQ(order.outputs(), expected);
  }
}

}  // namespace
