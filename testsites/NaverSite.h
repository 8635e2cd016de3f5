// Stand-in of the Naver blog site on 127.0.0.1: the category menu, the post list
// pages, post pages and tag listings of one blog, encoded in CP949 as the site
// served them; its picture host on a port of its own; and a foreign picture host.
//
// Picture masks: 127.0.0.1 has no host names to tell picture hosts apart, so the
// path stands in for the host. The numbered picture-file hosts become the path
// prefixes "/blogfiles<N>" and the further host "/blogimgs" of the picture host:
//   http://127.0.0.1:<port>/blogfiles*/*;http://127.0.0.1:<port>/blogimgs/*
// which keeps the masks' shape ("http://" first, "/*" last).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "testsites/BlogDescription.h"
#include "testsites/FaultPlan.h"
#include "testsites/HttpServer.h"
#include "testsites/PictureHost.h"
#include "testsites/RequestLog.h"

namespace tavrin::testsites {

class NaverSite {
public:
  static constexpr std::string_view SiteHostName = "naver";
  static constexpr std::string_view PictureHostName = "naver-pictures";
  static constexpr std::string_view ForeignHostName = "foreign";
  static constexpr std::string_view SiteCookie = "NNB=TAVRINNAVER01";
  static constexpr std::string_view PictureCookie = "NPIC=TAVRINPIC01";

  explicit NaverSite(BlogDescription Blog);
  ~NaverSite();
  NaverSite(const NaverSite&) = delete;
  NaverSite& operator=(const NaverSite&) = delete;

  std::string BaseUrl() const;     // value for TAVRIN_NAVER_BLOG_BASE
  std::string ImageMasks() const;  // value for TAVRIN_NAVER_IMAGE_MASKS
  // Sets TAVRIN_NAVER_BLOG_BASE and TAVRIN_NAVER_IMAGE_MASKS for this process.
  void SetEnvironment() const;

  std::string PictureUrl(const BlogPicture& Picture) const;
  // The post body exactly as the post page shows it, pictures in place.
  std::string BodyHtml(const BlogPost& Post) const;
  const BlogDescription& Blog() const { return blog_; }
  RequestLog& Log() const { return *log_; }
  // Misbehaviour of the site and its picture host, asked before every answer.
  FaultPlan& Faults() const { return *faults_; }

private:
  HttpResponse Handle(const HttpRequest& Request);
  std::string CategoryPage() const;
  std::string ListPage(std::string_view CategoryNo, int PageNo) const;
  std::string PostPage(const BlogPost& Post) const;
  std::string TagListing(const BlogPost& Post) const;

  const BlogDescription blog_;
  std::shared_ptr<RequestLog> log_;
  std::shared_ptr<FaultPlan> faults_;
  PictureHost pictures_;
  PictureHost foreign_;
  HttpServer server_;  // last: stops before the rest goes
};

}  // namespace tavrin::testsites
