#include "dpi_scale.h"

#include "string_resource.h"

HICON LoadIconAtDpi(UINT iconId, int sizeAtBase, UINT dpi) {
  const int size = ScaleToDpi(sizeAtBase, dpi);
  return static_cast<HICON>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, 0));
}
