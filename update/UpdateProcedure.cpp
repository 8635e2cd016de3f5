#include "update/UpdateProcedure.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/WorkingFile.h"
#include "platform/Endpoints.h"
#include "platform/Minisign.h"
#include "platform/ProgramFiles.h"
#include "platform/RunProgram.h"
#include "update/UpdateAcceptance.h"
#include "update/UpdateList.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

constexpr int64_t kMaxListBytes = int64_t{1} << 20;
constexpr int64_t kMaxSignatureBytes = int64_t{64} << 10;

TUpdateOutcome Failure(TUpdateOutcome Outcome, std::string Message) {
  Outcome.Result = TUpdateResult::Failed;
  Outcome.Message = std::move(Message);
  return Outcome;
}

void RemoveQuietly(const std::string& Path) {
  std::error_code ec;
  std::filesystem::remove(Utf8Path(Path), ec);
}

// A new file comes without the execute permission a program needs: it takes the
// permissions of the file it replaces, and a program file not installed yet
// gets the usual ones of a program.
void TakePermissions(const std::string& Target, const std::string& UpdateFile) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto installed = fs::status(Target, ec);
  if (!ec && fs::is_regular_file(installed)) {
    fs::permissions(UpdateFile, installed.permissions() & fs::perms::mask, ec);
    return;
  }
  char magic[4] = {};
  if (std::FILE* file = std::fopen(UpdateFile.c_str(), "rb")) {
    const size_t read = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    if (read == sizeof magic && std::string_view(magic, 4) == "\x7f" "ELF") {
      // Executable wherever readable, so the creation's umask still holds.
      fs::perms given = fs::status(UpdateFile, ec).permissions();
      if (ec) return;
      for (const auto& [readable, executable] : {std::pair{fs::perms::owner_read, fs::perms::owner_exec},
                                                 std::pair{fs::perms::group_read, fs::perms::group_exec},
                                                 std::pair{fs::perms::others_read, fs::perms::others_exec}})
        if ((given & readable) != fs::perms::none) given |= executable;
      fs::permissions(UpdateFile, given, ec);
    }
  }
}

}  // namespace

TUpdateSettings TUpdateSettings::ForThisProgram() {
  TUpdateSettings settings;
  settings.Folder = ProgramFolder();
  settings.ServerBase = UpdateServerBase();
  settings.PublicKey = UpdatePublicKey();
  if (const char* seconds = std::getenv("TAVRIN_UPDATE_TRANSFER_SECONDS"); seconds != nullptr) {
    int64_t value = 0;
    const std::string_view text(seconds);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && value > 0 && value <= 86400)
      settings.TransferTimeoutMs = value * 1000;
  }
  return settings;
}

TUpdateOutcome RunUpdateProcedure(const TUpdateSettings& Settings, TTransferProgress* Progress,
                                  std::function<bool()> Stop) {
  TUpdateOutcome outcome;
  // A system-wide install belongs to its package manager.
  if (Settings.Folder.empty() || !IsWritableFolder(Settings.Folder)) {
    outcome.Result = TUpdateResult::FolderNotWritable;
    outcome.Message = std::string(FolderNotWritableText);
    return outcome;
  }
  const auto key = ParseMinisignPublicKey(Settings.PublicKey);
  if (!key) return Failure(std::move(outcome), "업데이트 서명 키 설정이 올바르지 않습니다.");

  TDownloadClient client;
  client.ReadTimeoutMs = Settings.ReadTimeoutMs;
  client.Progress = Progress;
  client.TotalTimeoutMs = Settings.TransferTimeoutMs;
  client.Stop = std::move(Stop);

  std::string list;
  if (const auto got = client.Get(Settings.ServerBase + "/update/update.php", list, kMaxListBytes); !got.Ok)
    return Failure(std::move(outcome), "업데이트 목록을 받을 수 없습니다.\r\n" + got.ErrorText);

  for (const TUpdateEntry& entry : ParseUpdateList(list)) {
    // The installer puts in place only files directly in the folder.
    if (!IsInstallableName(entry.Name)) continue;
    // A version no signature can name is never downloaded.
    if (!ParseVersionText(entry.Version)) continue;
    const std::string target = Settings.Folder + entry.Name;
    const std::string installed = GetFileVersionText(target);
    if (installed == entry.Version) continue;
    // An older version comes back only when the list asks for it.
    const bool downgrade = IsDowngrade(installed, entry.Version);
    if (downgrade && !entry.Downgrade) continue;

    // The download goes to a working name and becomes the update file only once
    // its signature holds, so the installer never meets a partial or unchecked file.
    const std::string updateFile = target + ".update";
    RemoveQuietly(updateFile);
    RemoveStaleWorkingFiles(updateFile);  // left by a check that was cut off
    const std::string working = WorkingFileName(updateFile);
    // The listed size bounds the download, within the limit for any file.
    const int64_t maxBytes = entry.Size ? std::min(*entry.Size, Settings.MaxFileBytes) : Settings.MaxFileBytes;
    if (const auto got = client.GetToFile(entry.Url, working, maxBytes); !got.Ok) {
      RemoveQuietly(working);
      return Failure(std::move(outcome), "업데이트 파일을 받을 수 없습니다: " + entry.Name + "\r\n" + got.ErrorText);
    }
    std::string signature;
    if (const auto got = client.Get(entry.Url + ".minisig", signature, kMaxSignatureBytes); !got.Ok) {
      RemoveQuietly(working);
      return Failure(std::move(outcome),
                     "업데이트 파일의 서명을 받을 수 없어 받은 파일을 지웠습니다: " + entry.Name + "\r\n" + got.ErrorText);
    }
    const auto check = VerifyMinisignFile(*key, working, signature);
    if (!check.Valid) {
      RemoveQuietly(working);
      return Failure(std::move(outcome),
                     "업데이트 파일의 서명이 올바르지 않아 받은 파일을 지웠습니다: " + entry.Name + "\r\n" + check.Reason);
    }
    if (!CommentNamesEntry(check.TrustedComment, entry, downgrade)) {
      RemoveQuietly(working);
      return Failure(std::move(outcome),
                     "업데이트 파일의 서명이 목록의 파일 이름과 버전에 맞지 않아 받은 파일을 지웠습니다: " + entry.Name +
                         " " + entry.Version + (downgrade ? " (이전 버전)" : "") + "\r\n서명된 내용: " +
                         check.TrustedComment);
    }
    TakePermissions(target, working);
    std::error_code ec;
    std::filesystem::rename(Utf8Path(working), Utf8Path(updateFile), ec);
    if (ec) {
      RemoveQuietly(working);
      return Failure(std::move(outcome), "업데이트 파일을 만들 수 없습니다: " + updateFile + "\r\n" + ec.message());
    }
    outcome.UpdateFiles.push_back(updateFile);
  }
  outcome.Result = outcome.UpdateFiles.empty() ? TUpdateResult::NothingToUpdate : TUpdateResult::Downloaded;
  return outcome;
}

std::vector<std::string> InstallerArguments(std::string_view Folder) {
  return {std::string(Folder) + ExecutableName("update")};
}

void StartInstaller(std::string_view Folder) { RunProgram(InstallerArguments(Folder), true); }

}  // namespace tavrin
