// Fetches ahead what the post loop is about to ask for: the pages and tag
// answers of the next posts (two posts per transfer), the pictures of the
// post being written and of the next posts (one per transfer) whose pages are
// in, on a transfer engine shared by the
// source's client and the job's picture client. The loop itself is unchanged:
// it reads and writes each post in turn as before, and each request it sends
// takes the answer fetched ahead when there is one. So the file, the log and
// the problems come in the order and form they always had, and nothing of a
// post the loop never reached is reported or written.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/http/HttpClient.h"
#include "platform/http/TransferEngine.h"
#include "sources/BlogSource.h"

namespace tavrin {

class TFetchAhead {
public:
  struct TSettings {
    int Parallel = 4;
    int SiteHostLimit = 2;  // transfers at once to each of the blog's own hosts
    std::function<bool()> Abort;  // the run's stop request; read on the engine's thread
    std::chrono::milliseconds MaxRetryAfter{std::chrono::seconds(60)};
    std::string TempFolder;  // where large pages and pictures wait
    bool WithImages = true;
  };
  // Whether the loop will take this post from the store instead of the site.
  using TFromStore = std::function<bool(const TSourcePost& Post)>;

  // Hands both clients the engine until this goes.
  TFetchAhead(TBlogSource& Source, THttpClient& Pictures, TSettings Settings);
  ~TFetchAhead();
  TFetchAhead(const TFetchAhead&) = delete;
  TFetchAhead& operator=(const TFetchAhead&) = delete;

  // Before the loop's post Ordinal, which is Posts.back(), the one before
  // it Posts[size - 2] and so on; Remaining posts are still to be written.
  void BeforePost(int64_t Ordinal, const std::deque<TSourcePost>& Posts, size_t Remaining, const TFromStore& FromStore);
  // The post was read from the site: its pictures are known. Posts as for BeforePost.
  void PostRead(int64_t Ordinal, const TSourcePost& Post, const std::deque<TSourcePost>& Posts);
  // Before each of the post's pictures is taken, in their order.
  void NextPicture();

private:
  void AskForPictures();
  void AskForPostPictures();
  // The post's picture addresses as the picture step will request them.
  std::vector<std::string> RequestUrls(const std::vector<std::string>& PictureUrls) const;
  // Pictures of a next post, when its page is in and tells them.
  void AskForNextPictures(int64_t Ordinal, const std::deque<TSourcePost>& Posts);

  TBlogSource& source_;
  THttpClient& pictures_;
  const TSettings settings_;
  std::shared_ptr<TTransferEngine> engine_;
  int64_t askedUpTo_ = 0;  // the last post whose requests were asked for
  int64_t pictureOrdinal_ = 0;
  std::unordered_map<int64_t, TTransferEngine::TTicket> pages_;  // each post's first request
  std::vector<std::string> pictureUrls_;  // the current post's, as requested
  // Pictures of the next posts already asked for, by post.
  std::unordered_map<int64_t, std::vector<std::string>> nextAsked_;
  size_t picturesAsked_ = 0;
  size_t picturesTaken_ = 0;
  const std::deque<TSourcePost>* articles_ = nullptr;  // the loop's, while a post read from the site is written
};

}  // namespace tavrin
