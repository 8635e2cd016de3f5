/*
 * Checks how a four-part version is read out of the note record of an ELF program. The input is
 * either a program named by a build macro, a small file made by WriteVersionedFile, or a copy of
 * one of these that was cut short or had one byte changed through ReadAll and WriteAll. Whatever
 * holds no readable record gives empty text, so a missing file, a folder and a damaged program
 * look alike to the caller.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/ProgramFiles.h"
#include "support/FormatText.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/VersionedFile.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating lets one path serve case after case without the tail of a longer earlier file. The
// stream closes on return, so the bytes are on file before they are read back.
void WriteAll(const fs::path& Path, std::string_view Bytes) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

TEST(GetFileVersionText, ReadsTheRecordTheBuildStampedIntoAProgram) {
  EXPECT_EQ(GetFileVersionText(TAVRIN_VERSION_PROBE_PATH), "2.13.400.65535");
}

TEST(GetFileVersionText, AProgramWithoutItsSectionTableIsReadThroughItsNoteSegment) {
  test::TestHome home;
  std::string bytes = ReadAll(TAVRIN_VERSION_PROBE_PATH);
  // A 64-bit ELF header is 64 bytes long, so this keeps the eight bytes read at offset 40 inside
  // the data.
  ASSERT_GT(bytes.size(), 64u);
  uint64_t sectionTable = 0;
  std::memcpy(&sectionTable, bytes.data() + 40, sizeof sectionTable);  // e_shoff, little endian
  ASSERT_GT(sectionTable, 0u);
  ASSERT_LT(sectionTable, bytes.size());
  // Drops everything from the section table on. The header's offset then points just past the last
  // byte, and only the program headers still lead to the note.
  bytes.resize(sectionTable);
  WriteAll(home.Path() / "cut", bytes);
  EXPECT_EQ(GetFileVersionText((home.Path() / "cut").string()), "2.13.400.65535");
}

TEST(GetFileVersionText, TheDesktopProgramCarriesTheProjectVersionAndTheInstallerNone) {
  // Builds that make only the core and the command line have no program file.
  if (!fs::exists(TAVRIN_APP_PATH)) GTEST_SKIP() << "the desktop program is not built";
  EXPECT_EQ(GetFileVersionText(TAVRIN_APP_PATH), TAVRIN_VERSION);
  EXPECT_EQ(std::string_view(TAVRIN_VERSION), "1.0.5.0");
  if (!std::string_view(TAVRIN_UPDATE_PATH).empty()) {
    EXPECT_EQ(GetFileVersionText(TAVRIN_UPDATE_PATH), "");
  }
}

TEST(GetFileVersionText, WrittenFilesGiveTheirVersion) {
  test::TestHome home;
  const struct {
    // Each part has 16 bits, which makes 65535 the largest. Four zeros are still a version and
    // must not come out as empty text.
    std::array<uint16_t, 4> Version;
    const char* Text;
  } cases[] = {{{1, 0, 5, 0}, "1.0.5.0"}, {{1, 0, 6, 0}, "1.0.6.0"}, {{0, 0, 0, 0}, "0.0.0.0"},
               {{65535, 1, 22, 333}, "65535.1.22.333"}};
  for (const auto& c : cases) {
    const std::string path = home.Str() + "program";
    test::WriteVersionedFile(path, c.Version, "payload");
    EXPECT_EQ(GetFileVersionText(path), c.Text);
  }
}

TEST(GetFileVersionText, FilesWithoutARecordGiveEmptyText) {
  test::TestHome home;
  const fs::path dir = home.Path();
  test::WriteVersionedFile((dir / "whole").string(), {1, 0, 5, 0});
  const std::string whole = ReadAll(dir / "whole");

  // A program linked without the record, and files that are no program at all.
  EXPECT_EQ(GetFileVersionText(fs::read_symlink("/proc/self/exe").string()), "");
  EXPECT_EQ(GetFileVersionText((dir / "missing").string()), "");
  EXPECT_EQ(GetFileVersionText(dir.string()), "");
  const struct {
    const char* Name;
    // The note starts at byte 64, so the 90-byte cut keeps the ELF header and the first 26 bytes
    // of the note.
    std::string Bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "Tavrin 1.0.5.0\n"},
      {"elf magic only", "\x7f" "ELF"},
      {"cut inside the note", whole.substr(0, 90)},
      {"cut before the section table", whole.substr(0, whole.size() - 100)},
  };
  for (const auto& c : cases) {
    WriteAll(dir / "file", c.Bytes);
    EXPECT_EQ(GetFileVersionText((dir / "file").string()), "") << c.Name;
  }
}

TEST(GetFileVersionText, OtherNotesAndBadSizesAreNotTakenForTheVersion) {
  test::TestHome home;
  const fs::path path = home.Path() / "program";
  test::WriteVersionedFile(path.string(), {1, 0, 5, 0});
  const std::string whole = ReadAll(path);
  const size_t note = 64;  // the writer puts the note right after the ELF header
  const struct {
    const char* Name;
    // A note starts with three 4-byte words, the name size at 0, the description size at 4 and the
    // type at 8, and the owner's name follows at 12. Each case changes one byte, such as the one
    // at 64 + 8 for the type.
    size_t At;
    char Byte;
  } cases[] = {
      {"another owner", note + 12, 'X'},
      {"another type", note + 8, 2},
      {"description size", note + 4, 12},
      {"name size past the section", note, 0x7f},
  };
  for (const auto& c : cases) {
    std::string bytes = whole;
    bytes[c.At] = c.Byte;
    WriteAll(path, bytes);
    EXPECT_EQ(GetFileVersionText(path.string()), "") << c.Name;
  }
}

}  // namespace
}  // namespace tavrin
