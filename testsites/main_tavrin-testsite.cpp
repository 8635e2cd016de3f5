// Serves the bundled sample blog as a stand-in Naver site, a stand-in Daum
// site and a stand-in of today's Naver, and the maker's service, on free ports of 127.0.0.1, prints the
// settings a client needs, and runs until SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

#include "testsites/DaumSite.h"
#include "testsites/MakerService.h"
#include "testsites/NaverNowSample.h"
#include "testsites/NaverNowSite.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"

int main() {
  using namespace tavrin::testsites;
  // Blocked before any server thread starts, so only sigwait below sees them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  try {
    NaverSite naver(MakeSampleBlog(SampleFlavour::Naver));
    DaumSite daum(MakeSampleBlog(SampleFlavour::Daum));
    NaverNowSite naverNow(MakeNaverNowSampleBlog());
    MakerService maker;
    // Nothing to update: the window's update check ends with its "nothing new" box.
    maker.SetUpdateList("# Tavrin update list: name,version,URL[,size=N][,downgrade]\r\n");
    std::cout << "TAVRIN_NAVER_BLOG_BASE=" << naver.BaseUrl() << "\n"
              << "TAVRIN_NAVER_IMAGE_MASKS=" << naver.ImageMasks() << "\n"
              << "TAVRIN_DAUM_BLOG_BASE=" << daum.BaseUrl() << "\n"
              << "TAVRIN_NAVERNOW_BLOG_BASE=" << naverNow.BaseUrl() << "\n"
              << "TAVRIN_NAVERNOW_MOBILE_BASE=" << naverNow.MobileBaseUrl() << "\n"
              << "TAVRIN_NAVERNOW_IMAGE_MASKS=" << naverNow.ImageMasks() << "\n"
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
