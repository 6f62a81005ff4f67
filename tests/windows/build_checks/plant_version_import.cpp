// Planted into a copy of the hook library: a static import of version.dll.
#include <windows.h>

DWORD PlantedVersionImport(const wchar_t* file) {
  DWORD ignored = 0;
  return ::GetFileVersionInfoSizeW(file, &ignored);
}
