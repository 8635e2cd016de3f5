// The update list reader and the folder rule on any list: entries hold three
// fields without commas or line ends and no negative size, and a name the rule lets in never
// reaches outside the folder once its path is resolved; one the installer can
// put in place names no subfolder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "update/UpdateList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  for (const auto& entry : tavrin::ParseUpdateList(text)) {
    for (const std::string* field : {&entry.Name, &entry.Version, &entry.Url})
      FUZZ_CHECK(field->find_first_of(",\r\n") == std::string::npos);
    FUZZ_CHECK(!entry.Name.starts_with('#'));
    FUZZ_CHECK(!entry.Size || *entry.Size >= 0);
    if (tavrin::IsInstallableName(entry.Name)) {
      FUZZ_CHECK(tavrin::IsNameInsideFolder(entry.Name));
      FUZZ_CHECK(entry.Name.find_first_of("/\\") == std::string::npos);
    }
    if (!tavrin::IsNameInsideFolder(entry.Name)) continue;
    std::string unified = entry.Name;
    for (char& c : unified)
      if (c == '\\') c = '/';
    const auto resolved = (std::filesystem::path("/folder") / unified).lexically_normal().string();
    FUZZ_CHECK(resolved.starts_with("/folder/") && resolved.size() > 8);
  }
  return 0;
}
