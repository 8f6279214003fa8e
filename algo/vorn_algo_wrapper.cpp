#include "vorn_algo_wrapper.h"

#include <string>

#include "algo/vorn_algo_wrapper_log.h"
#include "common/write_log.h"
#include "vorn_status.h"

namespace vorn {
namespace {

using wrapper_log::g_log_level;
using wrapper_log::kLogClass;

// The one interface version the inner factory accepts.
constexpr int kInnerMajorVersion = 2;
constexpr int kInnerMinorVersion = 0;

}  // namespace

VornAlgoWrapper::VornAlgoWrapper() : VornAlgoWrapper(&GetVornAlgoInterface) {}

VornAlgoWrapper::VornAlgoWrapper(InnerFactory inner_factory) : inner_factory_(inner_factory) {
  set_param_map_[kParamGamutValidation] = &VornAlgoWrapper::SetGamutValidation;
  ops_map_[kAlgoOpPccMerge] = &VornAlgoWrapper::ProcessPccMerge;
  ops_map_[kAlgoOpGamutMerge] = &VornAlgoWrapper::ProcessGamutMerge;
  ops_map_[kAlgoOpGamutInterpolate] = &VornAlgoWrapper::ProcessGamutInterpolate;
}

VornAlgoWrapper::~VornAlgoWrapper() {
  // The owner destroys the wrapper only when no call on it can still run, so
  // the unlocked first look is safe; the lock is only for the Deinit steps.
  if (init_done_) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (init_done_) RunDeinitSteps();
  }
  // An inner object whose Init failed is still held here: it was never
  // initialised, so it is released without a DeInit.
  delete impl_;
}

void VornAlgoWrapper::RunDeinitSteps() {
  if (impl_) {
    impl_->DeInit();  // its status changes nothing: the object goes anyway
    delete impl_;
    impl_ = nullptr;
  }
  init_done_ = false;
}

int VornAlgoWrapper::Init() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (init_done_) return kStatusOk;
  // A wrapper whose inner Init failed keeps that object and tries it again.
  if (!impl_) {
    impl_ = inner_factory_(kInnerMajorVersion, kInnerMinorVersion);
    if (!impl_) {
      WriteLog(kLogError, "%s::%s():%d Failed to GetVornAlgoInterface", kLogClass, "Init", 45);
      return kStatusInvalid;
    }
  }
  const int status = impl_->Init(std::string());
  if (status != kStatusOk) {
    WriteLog(kLogError, "%s::%s():%d Failed to init vorn algo impl, ret %d", kLogClass, "Init", 52,
             status);
    return status;
  }
  init_done_ = true;
  return kStatusOk;
}

int VornAlgoWrapper::Deinit() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (init_done_) RunDeinitSteps();
  return kStatusOk;
}

int VornAlgoWrapper::SetParameter(VornAlgoParams param, const kiv::GenericPayload& payload) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!init_done_) {
    WriteLog(kLogError, "%s::%s():%d Invalid params: init_done_ %d", kLogClass, "SetParameter", 80,
             static_cast<int>(init_done_));
    return kStatusInvalid;
  }
  const auto handler = set_param_map_.find(param);
  if (handler == set_param_map_.end()) {
    WriteLog(kLogWarn, "%s::%s():%d Unsupported SetProperty param %d", kLogClass, "SetParameter",
             86, static_cast<int>(param));
    return kStatusUnsupported;
  }
  return (this->*handler->second)(payload);
}

int VornAlgoWrapper::GetParameter(VornAlgoParams param, kiv::GenericPayload* /*payload*/) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!init_done_) {
    WriteLog(kLogError, "%s::%s():%d Invalid params: init_done_ %d", kLogClass, "GetParameter", 96,
             static_cast<int>(init_done_));
    return kStatusInvalid;
  }
  // No parameter can be read back.
  WriteLog(kLogWarn, "%s::%s():%d Unsupported GetProperty param %d", kLogClass, "GetParameter", 100,
           static_cast<int>(param));
  return kStatusUnsupported;
}

int VornAlgoWrapper::ProcessOps(VornAlgoOps op, const kiv::GenericPayload& in,
                                kiv::GenericPayload* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (g_log_level >= wrapper_log::kVerboseLogLevel) {
    WriteLog(kLogInfo, "%s::%s():%d Process Ops called, op = %d", kLogClass, "ProcessOps", 108,
             static_cast<int>(op));
  }
  // State first: a wrapper that is not initialised answers -22 even for a
  // code it does not know.
  if (!init_done_ || !out || !impl_) {
    WriteLog(kLogError, "%s::%s():%d Invalid params init_done_ %d, impl_ %pK, out %pK", kLogClass,
             "ProcessOps", 110, static_cast<int>(init_done_), static_cast<void*>(impl_),
             static_cast<void*>(out));
    return kStatusInvalid;
  }
  const auto handler = ops_map_.find(op);
  if (handler == ops_map_.end()) {
    WriteLog(kLogWarn, "%s::%s():%d Unsupported ProcessOps op %d", kLogClass, "ProcessOps", 116,
             static_cast<int>(op));
    return kStatusUnsupported;
  }
  return (this->*handler->second)(in, out);
}

}  // namespace vorn

// The factory the host finds by its plain name.
extern "C" VORN_EXPORT vorn::VornAlgoIntf* GetVornAlgoIntf() {
  auto* wrapper = new vorn::VornAlgoWrapper();
  if (vorn::wrapper_log::g_log_level != 0) {
    vorn::WriteLog(vorn::kLogInfo, "%s::%s():%d VornAlgoWrapper created %pK",
                   vorn::wrapper_log::kLogClass, "GetVornAlgoIntf", 18,
                   static_cast<void*>(wrapper));
  }
  return wrapper;
}
