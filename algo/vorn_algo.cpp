/*
 * Serves an initialised-or-not object that routes numbered operations and property requests to
 * member-function handlers, plus the C factory that creates it. A request passes through the same
 * stages: take the mutex, check state and arguments, look the code up in a table, then run the
 * handler and return its status unchanged. Init must come before property calls and operations,
 * which are refused again after DeInit. One mutex guards the state flag and stays held while a
 * handler runs, so calls on one object run one at a time.
 */
#include "vorn_algo.h"

#include <sys/types.h>

#include <display/debug_handler.h>

#include "algo/vorn_algo_log.h"
#include "common/write_log.h"
#include "vorn_algo_interface.h"
#include "vorn_status.h"

namespace vorn {
namespace {

using inner_algo::g_log_level;
using inner_algo::kLogClass;
using inner_algo::kVerboseLogLevel;

// The only interface version the factory serves.
constexpr int kInterfaceMajorVersion = 2;
constexpr int kInterfaceMinorVersion = 0;

// The fixed line numbers that the unit's messages print.
constexpr int kLineCreated = 21;
constexpr int kLineVersionRefused = 24;
constexpr int kLineSetPropertyRefused = 70;
constexpr int kLineGetPropertyRefused = 88;
constexpr int kLineProcessOpsCalled = 104;
constexpr int kLineProcessOpsRefused = 106;

}  // namespace

// An operation is reachable only through its entry here; ProcessOps refuses a code that the table
// lacks.
VornAlgo::VornAlgo()
    : ops_map_{{kOpPccMerge, &VornAlgo::ProcessPccMerge},
               {kOpGamutMerge, &VornAlgo::ProcessGamutMerge},
               {kOpGamutInterpolate, &VornAlgo::ProcessGamutInterpolate},
               {kOpGamutMergeWithValidation, &VornAlgo::ProcessGamutMergeWithValidation}} {}

VornAlgo::~VornAlgo() = default;

// Ignores the configuration and only raises the flag, so calling it again changes nothing.
int VornAlgo::Init(const std::string& /*config*/) {
  std::lock_guard<std::mutex> lock(mutex_);
  init_done_ = true;
  return kStatusOk;
}

// Waits for a running call to finish, because that call holds the mutex. It succeeds even if Init
// never ran, and the object can be initialised again afterwards.
int VornAlgo::DeInit() {
  std::lock_guard<std::mutex> lock(mutex_);
  init_done_ = false;
  return kStatusOk;
}

int VornAlgo::SetProperty(const VornYatPayload& payload) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!init_done_ || payload.version != kYatPayloadVersion) {
    WriteLog(kLogError,
             "%s::%s():%d Invalid params: init_done_ %d, actual version %zd exp version %d",
             kLogClass, "SetProperty", kLineSetPropertyRefused, static_cast<int>(init_done_),
             static_cast<ssize_t>(payload.version), static_cast<int>(kYatPayloadVersion));
    return kStatusInvalid;
  }
  // The id is taken from the payload only after its version has matched.
  const std::int32_t id = PropertyId(payload);
  const auto handler = set_prop_map_.find(id);
  if (handler == set_prop_map_.end()) {
    // The handler pointer may be null; the refusal is then silent but returns the same status.
    if (display::DebugHandler* debug = display::DebugHandler::debug_handler_) {
      debug->PrintError("VornAlgo::%s: Unsupported SetProperty prop %d", "SetProperty",
                        static_cast<int>(id));
    }
    return kStatusInvalid;
  }
  // The mutex is still held here, and std::mutex is not recursive: a handler must not call back
  // into the public methods.
  return (this->*handler->second)(payload);
}

int VornAlgo::GetProperty(VornYatPayload* payload) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The null test has to stay first, since the last operand dereferences the payload.
  if (payload == nullptr || !init_done_ || payload->version != kYatPayloadVersion) {
    // A null payload is reported as version 0, which keeps the message from dereferencing it.
    const std::uint32_t version = payload != nullptr ? payload->version : 0;
    WriteLog(
        kLogError,
        "%s::%s():%d Invalid params: init_done_ %d, payload, actual version %zd exp version %d",
        kLogClass, "GetProperty", kLineGetPropertyRefused, static_cast<int>(init_done_),
        static_cast<ssize_t>(version), static_cast<int>(kYatPayloadVersion));
    return kStatusInvalid;
  }
  const std::int32_t id = PropertyId(*payload);
  const auto handler = get_prop_map_.find(id);
  if (handler == get_prop_map_.end()) {
    if (display::DebugHandler* debug = display::DebugHandler::debug_handler_) {
      debug->PrintError("VornAlgo::%s: Unsupported GetProperty prop %d", "GetProperty",
                        static_cast<int>(id));
    }
    return kStatusInvalid;
  }
  return (this->*handler->second)(payload);
}

int VornAlgo::ProcessOps(VornYatOps op, const VornYatPayload& in, VornYatPayload* out) {
  // Held through the handler and the algorithm beneath it; the guard also
  // lets go when an allocation failure propagates from there.
  std::lock_guard<std::mutex> lock(mutex_);
  if (g_log_level >= kVerboseLogLevel) {
    WriteLog(kLogInfo, "%s::%s():%d Process Ops called, op = %d", kLogClass, "ProcessOps",
             kLineProcessOpsCalled, static_cast<int>(op));
  }
  // The handlers dereference the output descriptor without testing it, so they rely on this check.
  if (out == nullptr || !init_done_) {
    WriteLog(kLogError, "%s::%s():%d Invalid params init_done_ %d output %pK", kLogClass,
             "ProcessOps", kLineProcessOpsRefused, static_cast<int>(init_done_),
             static_cast<void*>(out));
    return kStatusInvalid;
  }
  const auto handler = ops_map_.find(op);
  if (handler == ops_map_.end()) {
    if (display::DebugHandler* debug = display::DebugHandler::debug_handler_) {
      debug->PrintError("VornAlgo::%s: Unsupported ProcessOps op %d", "ProcessOps",
                        static_cast<int>(op));
    }
    // An unknown code gets the same status as bad arguments here, whereas VornAlgoWrapper answers
    // kStatusUnsupported from its own table.
    return kStatusInvalid;
  }
  return (this->*handler->second)(in, out);
}

}  // namespace vorn

// Both numbers must match exactly: 2.0 yields an object, while 2.1 yields null just as 3.0 does.
extern "C" vorn::VornAlgoInterface* GetVornAlgoInterface(int major_version, int minor_version) {
  using vorn::inner_algo::g_log_level;
  if (major_version != vorn::kInterfaceMajorVersion ||
      minor_version != vorn::kInterfaceMinorVersion) {
    // A refused version is a host's probe, not an error: info, and only when talkative.
    if (g_log_level >= vorn::inner_algo::kVerboseLogLevel) {
      vorn::WriteLog(vorn::kLogInfo, "%s::%s():%d Invalid major_version %d minor_version %d",
                     vorn::inner_algo::kLogClass, "GetVornAlgoInterface", vorn::kLineVersionRefused,
                     major_version, minor_version);
    }
    return nullptr;
  }
  // Written at level 1 as well, unlike the refusal message above, which needs level 2.
  if (g_log_level != 0) {
    vorn::WriteLog(vorn::kLogInfo, "%s::%s():%d VornAlgo created", vorn::inner_algo::kLogClass,
                   "GetVornAlgoInterface", vorn::kLineCreated);
  }
  // Ownership passes to the caller, which must call Init before using the object; VornAlgoWrapper
  // deletes it through the interface pointer.
  return new vorn::VornAlgo();
}
