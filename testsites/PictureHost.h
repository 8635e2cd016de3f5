// A stand-in picture host on its own port: serves a PictureStore, sets its
// cookie and records every request.
#pragma once

#include <memory>
#include <string>

#include "testsites/FaultPlan.h"
#include "testsites/HttpServer.h"
#include "testsites/PictureStore.h"
#include "testsites/RequestLog.h"

namespace tavrin::testsites {

class PictureHost {
public:
  // Name tags its entries in Log; Cookie is "name=value", sent in Set-Cookie.
  // Cp949Paths: see PictureStore.
  // Faults, when given, is asked first about every request.
  PictureHost(std::string Name, std::shared_ptr<RequestLog> Log, std::string Cookie, bool Cp949Paths = false,
              std::shared_ptr<FaultPlan> Faults = nullptr);
  void Add(const BlogPicture& Picture) { store_.Add(Picture); }
  std::string BaseUrl() const { return server_.BaseUrl(); }
  uint16_t Port() const { return server_.Port(); }
  const std::string& Name() const { return name_; }

private:
  HttpResponse Handle(const HttpRequest& Request);

  std::string name_;
  std::shared_ptr<RequestLog> log_;
  std::shared_ptr<FaultPlan> faults_;
  std::string cookie_;
  PictureStore store_;
  HttpServer server_;  // last: stops before the rest goes
};

}  // namespace tavrin::testsites
