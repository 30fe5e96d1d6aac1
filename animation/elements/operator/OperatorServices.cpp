/*
 * Holds the one process-wide TOperatorServices pointer, which is null until SetOperatorServices
 * installs one; nothing here deletes it, so callers check for null.
 */
#include "animation/elements/operator/OperatorServices.h"

namespace velix::anx {

namespace {
TOperatorServices*& Services() {
  static TOperatorServices* services = nullptr;
  return services;
}
}  // namespace

TOperatorServices* OperatorServices() { return Services(); }
void SetOperatorServices(TOperatorServices* services) { Services() = services; }

}  // namespace velix::anx
