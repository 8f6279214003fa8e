#ifndef VORN_ALGO_INTF_H_
#define VORN_ALGO_INTF_H_

#include "kiv/generic_payload.h"
#include "vorn_codes.h"
#include "vorn_export.h"

namespace vorn {

// The host-facing object. The order of the operations is fixed: hosts built
// against this interface call through the table.
class VornAlgoIntf {
 public:
  virtual ~VornAlgoIntf() = default;
  virtual int Init() = 0;
  virtual int Deinit() = 0;
  virtual int SetParameter(VornAlgoParams param, const kiv::GenericPayload& payload) = 0;
  virtual int GetParameter(VornAlgoParams param, kiv::GenericPayload* payload) = 0;
  virtual int ProcessOps(VornAlgoOps op, const kiv::GenericPayload& in,
                         kiv::GenericPayload* out) = 0;
};

}  // namespace vorn

// A new wrapper, never null, owned by the caller.
extern "C" VORN_EXPORT vorn::VornAlgoIntf* GetVornAlgoIntf();

#endif  // VORN_ALGO_INTF_H_
