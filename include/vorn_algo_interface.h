#ifndef VORN_ALGO_INTERFACE_H_
#define VORN_ALGO_INTERFACE_H_

#include <string>

#include "vorn_codes.h"
#include "vorn_export.h"
#include "vorn_yat_payload.h"

namespace vorn {

// The inner algorithm object as hosts reach it. The slot order is fixed: hosts
// call through the table.
class VornAlgoInterface {
 public:
  virtual ~VornAlgoInterface() = default;
  virtual int Init(const std::string& config) = 0;
  virtual int DeInit() = 0;
  virtual int SetProperty(const VornYatPayload& payload) = 0;
  virtual int GetProperty(VornYatPayload* payload) = 0;
  virtual int ProcessOps(VornYatOps op, const VornYatPayload& in, VornYatPayload* out) = 0;
};

}  // namespace vorn

// A new inner object for interface version 2.0, owned by the caller; null for
// any other version pair.
extern "C" VORN_EXPORT vorn::VornAlgoInterface* GetVornAlgoInterface(int major_version,
                                                                     int minor_version);

#endif  // VORN_ALGO_INTERFACE_H_
