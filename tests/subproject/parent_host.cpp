// The parent project's program: it links vorn::algo from the build tree and
// takes the inner interface from its factory.
#include <memory>

#include "vorn_algo_interface.h"

int main() {
  std::unique_ptr<vorn::VornAlgoInterface> algo(GetVornAlgoInterface(2, 0));
  return algo != nullptr ? 0 : 1;
}
