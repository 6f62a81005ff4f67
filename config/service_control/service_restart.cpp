#include "service_restart.h"

#include "service_controller.h"

namespace {

ServiceOperations& Override() {
  static ServiceOperations operations;
  return operations;
}

}  // namespace

ServiceOperations CurrentServiceOperations() {
  if (Override().isRunning) return Override();
  return {[] { return GetServiceController().IsRunning(); }, [] { GetServiceController().Stop(); },
          [] { GetServiceController().Start(); }};
}

void SetServiceOperationsForTesting(ServiceOperations operations) { Override() = std::move(operations); }
