// A C stream on a file with a Korean name, as a video's download is appended
// to one: the name on the disk is the UTF-8 text the program gave, on every
// system (under Windows a narrow fopen would make another name of it).
#include "platform/OpenFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileStream.h"
#include "platform/Utf8Path.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

TEST(OpenFile, AppendsToTheFileOfItsUtf8NameAndRefusesAFolderThatIsNot) {
  test::TestHome home;
  const std::string folder = Utf8Text(home.Path()) + "/임시 폴더";
  std::filesystem::create_directories(Utf8Path(folder));
  const std::string path = folder + "/바다 영상.mp4";
  for (const std::string_view piece : {"앞부분", "뒷부분"}) {
    const TOwnedFile file = OpenFile(path, "ab");
    ASSERT_TRUE(file);
    ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), file.get()), piece.size());
  }
  EXPECT_EQ(LoadFileBytes(path), "앞부분뒷부분");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(folder))) names.push_back(Utf8Text(entry.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{"바다 영상.mp4"});
  EXPECT_FALSE(OpenFile(folder + "/없는 폴더/a.mp4", "ab"));
}

}  // namespace
}  // namespace tavrin
