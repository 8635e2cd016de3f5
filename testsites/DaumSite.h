// Stand-in of the Daum blog site on 127.0.0.1, in UTF-8: the start page with the
// blog's key, the main page with the category menu, the two post list forms and
// the post pages. The site's pictures live on the blog host itself, below
// "/image" and "/upload_control/download.blog", so the masks built from
// TAVRIN_DAUM_BLOG_BASE match them; a foreign picture host runs beside it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "testsites/BlogDescription.h"
#include "testsites/HttpServer.h"
#include "testsites/PictureHost.h"
#include "testsites/PictureStore.h"
#include "testsites/RequestLog.h"

namespace tavrin::testsites {

class DaumSite {
public:
  static constexpr std::string_view SiteHostName = "daum";
  static constexpr std::string_view ForeignHostName = "foreign";
  static constexpr std::string_view SiteCookie = "TIARA=TAVRINDAUM01";

  explicit DaumSite(BlogDescription Blog);
  ~DaumSite();
  DaumSite(const DaumSite&) = delete;
  DaumSite& operator=(const DaumSite&) = delete;

  std::string BaseUrl() const;  // value for TAVRIN_DAUM_BLOG_BASE
  void SetEnvironment() const;  // sets TAVRIN_DAUM_BLOG_BASE for this process

  std::string PictureUrl(const BlogPicture& Picture) const;
  std::string BodyHtml(const BlogPost& Post) const;
  const BlogDescription& Blog() const { return blog_; }
  RequestLog& Log() const { return *log_; }

private:
  HttpResponse Handle(const HttpRequest& Request);
  std::string StartPage() const;
  std::string MainPage() const;
  std::string ListPage(std::string_view CategoryId, int PageNo) const;
  std::string PostPage(const BlogPost& Post) const;

  const BlogDescription blog_;
  std::shared_ptr<RequestLog> log_;
  PictureStore pictures_;
  PictureHost foreign_;
  HttpServer server_;  // last: stops before the rest goes
};

}  // namespace tavrin::testsites
