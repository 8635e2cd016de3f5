#include "platform/ProgramFiles.h"

#include <windows.h>

#include <vector>

#include "platform/WideText.h"
#include "support/FormatText.h"

namespace tavrin {

// The file's version resource, read as data: the program is not run.
std::string GetFileVersionText(const std::string& FileName) {
  const std::wstring name = WideFromUtf8(FileName);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(name.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<unsigned char> block(size);
  if (::GetFileVersionInfoW(name.c_str(), 0, size, block.data()) == 0) return {};
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) == 0 || fixed == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != VS_FFI_SIGNATURE)
    return {};
  return FormatText("%d.%d.%d.%d", {static_cast<int>(HIWORD(fixed->dwFileVersionMS)),
                                    static_cast<int>(LOWORD(fixed->dwFileVersionMS)),
                                    static_cast<int>(HIWORD(fixed->dwFileVersionLS)),
                                    static_cast<int>(LOWORD(fixed->dwFileVersionLS))});
}

}  // namespace tavrin
