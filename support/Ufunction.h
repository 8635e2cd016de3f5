// Small text, file and date routines shared by the job, the sources and the front ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// --- job helpers ---
// Removes markup the way a category menu needs it, then trims and drops CR LF, TAB and "&nbsp;".
std::string StripTags(std::string_view Text);
// Size in bytes of the file, or -1 when it does not exist.
// 64-bit, so a file over 2 GiB shows its true size.
int64_t GetFileSize(const std::string& Path);
// Whole number with digits grouped by threes ("#,###,###").
std::string FormatThousands(int64_t Value);

// --- backup file helpers ---
std::string HtmlEscape(std::string_view Text);
int32_t DateTimeToUnix(double DateTime);
void SplitByChar(std::string_view Text, std::vector<std::string>& List, char Separator);
// Trims blanks and control characters (bytes up to 0x20) from both ends.
std::string TrimText(std::string_view Text);

// --- picture helpers ---
std::string UrlFileName(std::string_view Url);
std::string AppendRandomLetters(int Count, std::string Text);
std::string MakeUniqueFileName(const std::string& Path);

// --- text cutting ---
std::string GetBetween(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
std::string GetBetweenNoCase(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
std::string GetSection(std::string_view Text, std::string_view StartMark, std::string_view EndMark);
void RemoveBlocks(std::string& Text, std::string_view StartMark, std::string_view EndMark);
void ReplaceBlocks(std::string& Text, std::string_view StartMark, std::string_view EndMark,
                   std::string_view Replacement);

// --- post HTML ---
std::string CleanPostHtml(std::string_view Text);
std::string GetImgSrc(std::string_view Tag);

// --- program files ---
// Deletes the files of Folder whose extension (with its dot, any case) is Ext,
// or every file for "*.*"; folders and names starting with '.' are skipped, and
// a file that cannot be deleted is left.
void DeleteFilesByExt(const std::string& Folder, std::string_view Ext);
// The version stamped into a program file ("1.0.5.0"), read from the file without
// running it; "" when the file has none or cannot be read.
std::string GetFileVersionText(const std::string& FileName);

// --- starting programs ---
// Starts the program named at the start of CommandLine and returns at once: the
// line is split as Windows splits a command line (quote a program path that holds
// blanks), the program gets the caller's environment and folder, a session of its
// own, no open file of the caller and /dev/null as its standard files. Whether it
// could be started is not reported. Show has no meaning here: a program without a
// window shows none, one with a window shows it as it starts.
void RunProgram(std::string_view CommandLine, bool Show);
// The arguments of a command line as a Windows program receives them (argv[0] first).
std::vector<std::string> SplitCommandLine(std::string_view CommandLine);

// Lower-cases the bytes A to Z only, so positions stay the same.
std::string LowerAscii(std::string_view Text);

}  // namespace tavrin
