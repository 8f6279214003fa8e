#ifndef VORN_ALGO_WRAPPER_H_
#define VORN_ALGO_WRAPPER_H_

#include <cstdint>
#include <map>
#include <mutex>

#include "kiv/generic_payload.h"
#include "vorn_algo_interface.h"
#include "vorn_algo_intf.h"
#include "vorn_codes.h"
#include "vorn_export.h"

namespace vorn {

// The host-facing object. It owns one inner VornAlgo from Init until Deinit,
// unpacks the host's GenericPayloads into descriptors of the host's buffers
// and forwards each request to the inner object. One mutex serialises every
// operation, the inner call and the algorithm included; the lock order is
// always this object's mutex, then the inner object's.
class VornAlgoWrapper : public VornAlgoIntf {
 public:
  // How Init obtains its inner object: GetVornAlgoInterface's signature.
  using InnerFactory = VornAlgoInterface* (*)(int major_version, int minor_version);

  VORN_EXPORT VornAlgoWrapper();

  // Test seam, not exported: a wrapper whose Init obtains its inner object
  // from `inner_factory` instead of GetVornAlgoInterface.
  explicit VornAlgoWrapper(InnerFactory inner_factory);

  VORN_EXPORT ~VornAlgoWrapper() override;

  VornAlgoWrapper(const VornAlgoWrapper&) = delete;
  VornAlgoWrapper& operator=(const VornAlgoWrapper&) = delete;

  VORN_EXPORT int Init() override;
  VORN_EXPORT int Deinit() override;
  VORN_EXPORT int SetParameter(VornAlgoParams param, const kiv::GenericPayload& payload) override;
  VORN_EXPORT int GetParameter(VornAlgoParams param, kiv::GenericPayload* payload) override;
  VORN_EXPORT int ProcessOps(VornAlgoOps op, const kiv::GenericPayload& in,
                             kiv::GenericPayload* out) override;

  // The table handlers. They take no lock and test neither `out` nor the
  // inner object: a direct caller holds no other call on this object, has
  // initialised it and passes a reply payload, as SetParameter and
  // ProcessOps make sure before they dispatch.
  VORN_EXPORT int SetGamutValidation(const kiv::GenericPayload& in);
  VORN_EXPORT int ProcessPccMerge(const kiv::GenericPayload& in, kiv::GenericPayload* out);
  VORN_EXPORT int ProcessGamutMerge(const kiv::GenericPayload& in, kiv::GenericPayload* out);
  VORN_EXPORT int ProcessGamutInterpolate(const kiv::GenericPayload& in, kiv::GenericPayload* out);

 private:
  using ParamHandler = int (VornAlgoWrapper::*)(const kiv::GenericPayload&);
  using OpHandler = int (VornAlgoWrapper::*)(const kiv::GenericPayload&, kiv::GenericPayload*);

  // The inner DeInit and release, then the state back to not initialised.
  // Called with mutex_ held on an initialised wrapper.
  void RunDeinitSteps();

  std::mutex mutex_;
  bool init_done_ = false;
  bool gamut_validation_ = false;  // survives Deinit and Init
  VornAlgoInterface* impl_ = nullptr;
  std::map<std::int32_t, ParamHandler> set_param_map_;
  std::map<std::int32_t, OpHandler> ops_map_;
  InnerFactory inner_factory_;
};

}  // namespace vorn

#endif  // VORN_ALGO_WRAPPER_H_
