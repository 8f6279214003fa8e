#ifndef VORN_ALGO_H_
#define VORN_ALGO_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "vorn_algo_interface.h"
#include "vorn_codes.h"
#include "vorn_export.h"
#include "vorn_yat_payload.h"

namespace vorn {

// The inner algorithm object. It checks its own state, looks the request's
// code up in its table of handlers and runs the handler under its mutex,
// which it holds for the whole of every operation. GetVornAlgoInterface(2, 0)
// makes one; the caller owns it and deletes it through the interface.
class VornAlgo : public VornAlgoInterface {
 public:
  VORN_EXPORT VornAlgo();
  // Takes no lock: the owner deletes the object only when no call on it is
  // running or can still start.
  VORN_EXPORT ~VornAlgo() override;
  VornAlgo(const VornAlgo&) = delete;
  VornAlgo& operator=(const VornAlgo&) = delete;

  // The configuration text is not read. Init and DeInit only mark the state.
  VORN_EXPORT int Init(const std::string& config) override;
  VORN_EXPORT int DeInit() override;
  // No property id is defined: every well-formed request is refused with -22.
  VORN_EXPORT int SetProperty(const VornYatPayload& payload) override;
  VORN_EXPORT int GetProperty(VornYatPayload* payload) override;
  // Runs the handler of `op` and answers its status unchanged. Reads neither
  // descriptor itself.
  VORN_EXPORT int ProcessOps(VornYatOps op, const VornYatPayload& in, VornYatPayload* out) override;

  // The operation handlers. Each tests both descriptors' lengths and the
  // version words of the request and reply structs, then runs its algorithm
  // in place on the caller's buffers; a refused request leaves both structs
  // untouched. They take no lock and read no member: a host that calls them
  // directly serialises its calls itself, and `out` must not be null.
  VORN_EXPORT int ProcessPccMerge(const VornYatPayload& in, VornYatPayload* out);
  VORN_EXPORT int ProcessGamutMerge(const VornYatPayload& in, VornYatPayload* out);
  VORN_EXPORT int ProcessGamutInterpolate(const VornYatPayload& in, VornYatPayload* out);
  VORN_EXPORT int ProcessGamutMergeWithValidation(const VornYatPayload& in, VornYatPayload* out);

 private:
  using SetPropertyHandler = int (VornAlgo::*)(const VornYatPayload&);
  using GetPropertyHandler = int (VornAlgo::*)(VornYatPayload*);
  using OperationHandler = int (VornAlgo::*)(const VornYatPayload&, VornYatPayload*);

  // Keyed by the signed property id; no handler is ever registered.
  std::map<std::int32_t, SetPropertyHandler> set_prop_map_;
  std::map<std::int32_t, GetPropertyHandler> get_prop_map_;
  std::map<VornYatOps, OperationHandler> ops_map_;
  std::mutex mutex_;  // not recursive: nothing run under it calls back in
  bool init_done_ = false;
};

}  // namespace vorn

#endif  // VORN_ALGO_H_
