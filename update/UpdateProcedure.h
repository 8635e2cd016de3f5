// The update check without its window: fetch the maker's list, download every
// listed file whose installed version differs into "<name>.update" beside it,
// keep only files that carry the maker's valid signature, and say how it went.
// The window shows the boxes and starts the installer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/DownloadClient.h"

namespace tavrin {

inline constexpr std::string_view UpdatedText = "프로그램에 필요한 업데이트를 하였습니다.\r\n다시 프로그램을 시작합니다.";
inline constexpr std::string_view NothingUpdatedText = "업데이트 된 내용이 없습니다.";
inline constexpr std::string_view StopCheckQuestion = "업데이트 확인을 중지하시겠습니까?";
inline constexpr std::string_view FolderNotWritableText =
    "프로그램 폴더에 쓸 수 없어 여기서는 업데이트할 수 없습니다.\r\n"
    "시스템에 설치된 프로그램은 시스템의 패키지 관리자로 업데이트하십시오.";

struct TUpdateSettings {
  std::string Folder;      // the program's folder, ending with "/"
  std::string ServerBase;  // scheme and host of the maker's service
  std::string PublicKey;   // the maker's minisign public key
  int ReadTimeoutMs = 60000;
  int64_t TransferTimeoutMs = 600000;         // one transfer's whole time (TAVRIN_UPDATE_TRANSFER_SECONDS)
  int64_t MaxFileBytes = int64_t{256} << 20;  // an update file's largest size

  // The running program's folder and the endpoint settings.
  static TUpdateSettings ForThisProgram();
};

enum class TUpdateResult {
  NothingToUpdate,    // the dialog ends with OK
  Downloaded,         // update files wait for the installer
  Failed,             // Message says why; the installer must not start
  FolderNotWritable,  // nothing was asked or changed
};

struct TUpdateOutcome {
  TUpdateResult Result = TUpdateResult::NothingToUpdate;
  std::string Message;                   // for the user, when Failed
  std::vector<std::string> UpdateFiles;  // complete and verified, in list order
};

// Stop is asked while transfers run: true ends the check as failed, leaving
// only the update files completed before.
TUpdateOutcome RunUpdateProcedure(const TUpdateSettings& Settings, TTransferProgress* Progress = nullptr,
                                  std::function<bool()> Stop = {});

// `update` in Folder, as an argument vector: a folder may hold blanks and quotes.
std::vector<std::string> InstallerArguments(std::string_view Folder);
void StartInstaller(std::string_view Folder);

}  // namespace tavrin
