// Serves the bundled sample blog as a stand-in Naver site, a stand-in Daum
// site and a stand-in of today's Naver, and the maker's service, on free ports of 127.0.0.1, prints the
// settings a client needs, and runs until SIGTERM or SIGINT.
//
//   tavrin-testsite [--answer-delay MS] [--older-posts N]
//
// Both options slow today's Naver stand-in down, for a picture of a run in
// progress: every answer of its hosts waits MS milliseconds, and N plain posts
// older than the sample's make the run long enough to show its pace.
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

#include "testsites/DaumSite.h"
#include "testsites/MakerService.h"
#include "testsites/NaverNowSample.h"
#include "testsites/NaverNowSite.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"

namespace {

// A whole number from 0 to Max, nothing else.
std::optional<int> ParseCount(std::string_view Text, int Max) {
  int value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc() || end != Text.data() + Text.size() || value < 0 || value > Max) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavrin::testsites;
  std::chrono::milliseconds answerDelay{0};
  int olderPosts = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const std::optional<int> value =
        i + 1 < argc ? ParseCount(argv[i + 1], option == "--answer-delay" ? 60000 : 10000) : std::nullopt;
    if ((option != "--answer-delay" && option != "--older-posts") || !value) {
      std::cerr << "usage: tavrin-testsite [--answer-delay MS (0-60000)] [--older-posts N (0-10000)]\n";
      return 2;
    }
    if (option == "--answer-delay")
      answerDelay = std::chrono::milliseconds(*value);
    else
      olderPosts = *value;
    ++i;
  }
  // Blocked before any server thread starts, so only sigwait below sees them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  try {
    NaverSite naver(MakeSampleBlog(SampleFlavour::Naver));
    DaumSite daum(MakeSampleBlog(SampleFlavour::Daum));
    NowBlog now = MakeNaverNowSampleBlog();
    AddOlderPosts(now, olderPosts);
    now.AnswerDelay = answerDelay;
    NaverNowSite naverNow(std::move(now));
    MakerService maker;
    // Nothing to update: the window's update check ends with its "nothing new" box.
    maker.SetUpdateList("# Tavrin update list: name,version,URL[,size=N][,downgrade]\r\n");
    std::cout << "TAVRIN_NAVER_BLOG_BASE=" << naver.BaseUrl() << "\n"
              << "TAVRIN_NAVER_IMAGE_MASKS=" << naver.ImageMasks() << "\n"
              << "TAVRIN_DAUM_BLOG_BASE=" << daum.BaseUrl() << "\n"
              << "TAVRIN_NAVERNOW_BLOG_BASE=" << naverNow.BaseUrl() << "\n"
              << "TAVRIN_NAVERNOW_MOBILE_BASE=" << naverNow.MobileBaseUrl() << "\n"
              << "TAVRIN_NAVERNOW_IMAGE_MASKS=" << naverNow.ImageMasks() << "\n"
              << "TAVRIN_NAVERNOW_VIDEO_PLAY_BASE=" << naverNow.VideoPlayBase() << "\n"
              << "TAVRIN_UPDATE_SERVER_BASE=" << maker.BaseUrl() << "\n"
              << "TAVRIN_UPDATE_PUBLIC_KEY=" << maker.Signer().PublicKeyText() << "\n"
              << "BLOG_ID=" << SampleBlogId << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
  } catch (const std::exception& error) {
    std::cerr << "tavrin-testsite: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
