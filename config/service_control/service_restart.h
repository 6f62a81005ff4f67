// How the sheet restarts the wheel service after settings were applied: through the program's
// service controller, or through stand-ins that a test installs.
#pragma once

#include <functional>

struct ServiceOperations {
  std::function<bool()> isRunning;
  std::function<void()> stop;
  std::function<void()> start;
};

// The operations in force: the tests' stand-ins, else the one CServiceController.
ServiceOperations CurrentServiceOperations();
// Empty operations restore the service controller.
void SetServiceOperationsForTesting(ServiceOperations operations);
