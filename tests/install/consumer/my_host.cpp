// The consumer's one call: a PCC merge of the identity with itself through
// the host-facing factory of the installed library.
#include <cmath>
#include <cstdio>
#include <memory>

#include "kiv/generic_payload.h"
#include "vorn_algo_intf.h"
#include "vorn_codes.h"
#include "vorn_data_structs.h"

int main() {
  std::unique_ptr<vorn::VornAlgoIntf> algo(GetVornAlgoIntf());
  if (algo->Init() != 0) return 1;

  kiv::GenericPayload in;
  kiv::GenericPayload out;
  vorn::pcc_merge_input* request = nullptr;
  vorn::pcc_merge_output* reply = nullptr;
  if (in.CreatePayload(request, 1) != 0 || out.CreatePayload(reply, 1) != 0) return 1;
  request->version = sizeof *request;
  reply->version = sizeof *reply;
  for (int c = 0; c < kPccChannels; ++c) {
    request->pcc_left.coeff[c][1 + c] = 1.0;
    request->pcc_right.coeff[c][1 + c] = 1.0;
  }

  const int status = algo->ProcessOps(vorn::kAlgoOpPccMerge, in, &out);
  // The 8-decimal factors return the identity to within about 1e-5.
  const double own_term = reply->pcc_out.coeff[0][1];
  std::printf("PCC merge of the identity with itself: status %d, red's own term %.7f\n", status,
              own_term);
  const bool ok = status == 0 && std::fabs(own_term - 1.0) < 1e-5 && algo->Deinit() == 0;
  return ok ? 0 : 1;
}
