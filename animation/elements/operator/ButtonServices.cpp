/*
 * Keeps the installed button services and the clock as function-local static pointers, both null
 * until set. ButtonClock falls back to a static steady clock while no clock is installed.
 */
#include "animation/elements/operator/ButtonServices.h"

namespace velix::anx {

namespace {
TButtonServices*& Services() {
  static TButtonServices* services = nullptr;
  return services;
}
TClock*& Clock() {
  static TClock* clock = nullptr;
  return clock;
}
}  // namespace

TButtonServices* ButtonServices() { return Services(); }
void SetButtonServices(TButtonServices* services) { Services() = services; }

TClock& ButtonClock() {
  static TSteadyClock steady;
  return Clock() != nullptr ? *Clock() : steady;
}
void SetButtonClock(TClock* clock) { Clock() = clock; }

}  // namespace velix::anx
