// Stand-ins for a vorlix_hook.dll that lacks one of the two exports the configuration program
// needs; each .def file exports only one of these under its decorated name. Both claim a running
// service, so a controller that used a half library would count the service as running.
#include <windows.h>

extern "C" HANDLE StandinGetQuitEventHandle(bool* alreadyExisted) {
  if (alreadyExisted != nullptr) *alreadyExisted = true;
  return ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

extern "C" DWORD StandinGetProcessID() { return ::GetCurrentProcessId(); }
