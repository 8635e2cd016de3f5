// The backup web server over real HTTP on 127.0.0.1: what it serves, what it
// refuses, how it answers other methods, and that many clients get every byte.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/WorkingFile.h"
#include "platform/FileStream.h"
#include "platform/http/HttpClient.h"
#include "tests/helpers/FolderPermissions.h"
#include "tests/helpers/RawHttp.h"
#include "tests/helpers/TestHome.h"
#include "webserver/BackupWebServer.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::RawRequest;

// The tests compare the page as a whole, so a path or a reason added to it would be noticed.
constexpr std::string_view NotFoundBody = "<html><body><b>404 Not Found</b></body></html>";
// "백업.xml": its name in UTF-8, and the request paths with its UTF-8 and CP949 bytes.
constexpr std::string_view KoreanName = "\xEB\xB0\xB1\xEC\x97\x85.xml";
// The two syllables are six bytes in UTF-8 and four in CP949, and both spellings have to lead to
// the one file on disk, whose name is UTF-8.
constexpr std::string_view KoreanUtf8Path = "/blog/%EB%B0%B1%EC%97%85.xml";
constexpr std::string_view KoreanCp949Path = "/blog/%B9%E9%BE%F7.xml";

// Each test gets a webroot of its own inside a home folder and a running server for it. Tests go
// on adding files, links and pipes after the start, so they rely on the server looking at the
// folder anew for a request.
class BackupWebServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The s suffix keeps the NUL in the middle. As a plain C string the content would end there,
    // and the comparisons would prove nothing about the bytes after it.
    Put("blog/x.xml", "<?xml version=\"1.0\"?>\r\n<blog>\x01\x00\xff</blog>\r\n"s);
    Put("blog/page.html", "<p>html</p>");
    Put("blog/page.htm", "<p>htm</p>");
    Put("blog/NOTE.TXT", "note");
    Put("blog/data.bin", std::string(3000, '\x7f'));
    Put("blog/noext", "plain bytes");
    Put("blog/empty.xml", "");
    Put("blog/" + std::string(KoreanName), "korean backup");
    // An empty folder: a request for it has to answer 404, and "sub/.." needs it to pass through.
    fs::create_directories(root_ / "blog" / "sub");
    // Beside webroot, so that any escape would find it.
    SaveBytesToFile((home_.Path() / "secret.xml").string(), "secret");
    // Port 0 lets the system pick a free port, so test runs can go side by side; Port() then tells
    // which one it is.
    server_.Start(0, "127.0.0.1");
    ASSERT_TRUE(server_.Active());
    ASSERT_NE(server_.Port(), 0);
  }

  void Put(const std::string& Name, const std::string& Bytes) {
    fs::create_directories((root_ / Name).parent_path());
    SaveBytesToFile((root_ / Name).string(), Bytes);
  }
  std::string Bytes(const std::string& Name) const { return LoadFileBytes((root_ / Name).string()); }
  uint16_t Port() const { return server_.Port(); }

  // The order of these three matters. root_ is built from home_ and server_ from root_, and as
  // members are destroyed in reverse, the server is gone before the folder it serves.
  test::TestHome home_;
  fs::path root_ = home_.Path() / "webroot";
  TBackupWebServer server_{root_};
};

// The type follows the extension, whatever its case: NOTE.TXT is text/plain. Without an extension,
// or with one such as .bin, it is application/octet-stream. An empty file is still a 200, with
// Content-Length 0.
TEST_F(BackupWebServerTest, FilesAreServedWithTypeLengthAndTheirExactBytes) {
  struct Case {
    const char* target;
    std::string file;
    const char* type;
  };
  const Case cases[] = {
      {"/blog/x.xml", "blog/x.xml", "text/xml"},
      {"/blog/page.html", "blog/page.html", "text/html"},
      {"/blog/page.htm", "blog/page.htm", "text/html"},
      {"/blog/NOTE.TXT", "blog/NOTE.TXT", "text/plain"},
      {"/blog/data.bin", "blog/data.bin", "application/octet-stream"},
      {"/blog/noext", "blog/noext", "application/octet-stream"},
      {"/blog/empty.xml", "blog/empty.xml", "text/xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const auto response = RawRequest(Port(), "GET", c.target);
    EXPECT_EQ(response.StatusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(response.Header("Content-Type"), c.type);
    const std::string bytes = Bytes(c.file);
    EXPECT_EQ(response.Header("Content-Length"), std::to_string(bytes.size()));
    EXPECT_EQ(response.Body, bytes);
    EXPECT_TRUE(response.Closed);
    EXPECT_EQ(response.Header("Connection"), "close");
    EXPECT_EQ(response.HeaderCount("Set-Cookie"), 0u);
  }
}

// The query is cut off before the path is resolved, so the dots in "?a=/../../secret.xml" are no
// climb. Escapes are decoded first and a backslash then separates as a slash does;
// "%78%2E%78%6D%6C" is x.xml. Dot segments and doubled slashes fold away as long as the path stays
// below the root.
TEST_F(BackupWebServerTest, OneFileUnderEveryWayOfWritingItsPath) {
  const std::string targets[] = {
      "/blog/x.xml?a=1",          "/blog/x.xml?a=/../../secret.xml", "/blog%2Fx.xml",    "/blog%2fx.xml",
      "/blog%5Cx.xml",            "/blog/./x.xml",                   "/blog/sub/../x.xml", "/blog//x.xml",
      "/blog/%78%2E%78%6D%6C",    "/./blog/x.xml",
  };
  for (const auto& target : targets) {
    SCOPED_TRACE(target);
    const auto response = RawRequest(Port(), "GET", target);
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.Body, Bytes("blog/x.xml"));
  }
}

TEST_F(BackupWebServerTest, KoreanNameIsFoundInUtf8AndInCp949) {
  for (const auto target : {KoreanUtf8Path, KoreanCp949Path}) {
    SCOPED_TRACE(target);
    const auto response = RawRequest(Port(), "GET", target);
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.Body, "korean backup");
  }
  // The same bytes that are neither UTF-8 nor CP949 text name nothing.
  EXPECT_EQ(RawRequest(Port(), "GET", "/blog/%B9%E9%BE.xml").Status, 404);
}

TEST_F(BackupWebServerTest, NothingOutsideAFileBelowTheRootIsServed) {
  // Every way out of webroot, and everything that is no file.
  fs::create_symlink(home_.Path() / "secret.xml", root_ / "blog" / "link.xml");
  // As text, a path through this link looks as if it stayed inside; following the link is what
  // shows that it leaves.
  fs::create_symlink(home_.Path(), root_ / "blog" / "up");
  const std::string working = WorkingFileName((root_ / "blog" / "x.xml").string());
  SaveBytesToFile(working, "half a backup");
  // The link's own name is an ordinary one, so the rule on working files has to look at the file
  // it leads to.
  fs::create_symlink(working, root_ / "blog" / "to-working.xml");
  // Opening a pipe for reading normally waits until somebody writes to it. The server must notice
  // that this is no regular file and answer, not hang.
  ASSERT_EQ(::mkfifo((root_ / "blog" / "pipe.xml").c_str(), 0600), 0);

  // %C0%AE and %E0%80%AE are overlong UTF-8 forms of a dot and %C0%AF of a slash. A decoder that
  // accepts them would make "../" out of a path that looked harmless before decoding.
  const std::string targets[] = {
      "/",
      "/blog",
      "/blog/",
      "/blog/sub",
      "/blog/missing.xml",
      "/../secret.xml",
      "/blog/../../secret.xml",
      "/blog/%2E%2E/%2E%2E/secret.xml",
      "/blog/%2e%2e/..%2Fsecret.xml",
      "/blog%2F..%2F..%2Fsecret.xml",
      "/blog%5C..%5C..%5Csecret.xml",
      "/blog\\..\\..\\secret.xml",
      "/%2E%2E%5Csecret.xml",
      "/blog/x.xml%00.txt",
      "/blog/x.xml%00",
      "/blog/%C0%AE%C0%AE/%C0%AE%C0%AE/secret.xml",
      "/blog/%C0%AE%C0%AE%C0%AF%C0%AE%C0%AE%C0%AFsecret.xml",
      "/blog/%E0%80%AE%E0%80%AE/%E0%80%AE%E0%80%AE/secret.xml",
      "/C:/secret.xml",
      "/blog/x.xml:stream",
      "//server/share/secret.xml",
      "/%5C%5Cserver%5Cshare",
      "/blog/link.xml",
      "/blog/up/secret.xml",
      "/blog/" + fs::path(working).filename().string(),
      "/blog/to-working.xml",
      "/blog/pipe.xml",
      "http://127.0.0.1/blog/x.xml",
      // A name segment longer than any file's name may be.
      "/blog/" + std::string(256, 'a') + ".xml",
      "/" + std::string(300, 'b') + "/x.xml",
  };
  for (const auto& target : targets) {
    SCOPED_TRACE(target);
    const auto response = RawRequest(Port(), "GET", target);
    // The 260-character name is above the 255 bytes that Linux file systems usually allow, which
    // gives an error other than "no such file". That has to end as 404 too, not as the 500 meant
    // for files that exist and cannot be opened.
    EXPECT_EQ(response.StatusLine, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(response.Header("Content-Type"), "text/html");
    // The same page whatever the reason, so the answer does not tell a missing file from one that
    // is there but refused.
    EXPECT_EQ(response.Body, NotFoundBody);
    EXPECT_EQ(response.Header("Content-Length"), std::to_string(NotFoundBody.size()));
    EXPECT_TRUE(response.Closed);
  }
}

// Where a path ends once its links are followed decides, not the steps on the way.
TEST_F(BackupWebServerTest, LinksThatStayInsideTheRootAreFollowed) {
  fs::create_symlink(root_ / "blog" / "x.xml", root_ / "blog" / "latest.xml");
  // A relative link: from blog/sub, ".." is blog, so "sub/back/x.xml" comes out as blog/x.xml.
  fs::create_symlink("..", root_ / "blog" / "sub" / "back");
  fs::create_symlink(home_.Path(), root_ / "blog" / "home");
  // The last one leaves the root by its link and comes back into it.
  for (const char* target : {"/blog/latest.xml", "/blog/sub/back/x.xml", "/blog/home/webroot/blog/x.xml"}) {
    SCOPED_TRACE(target);
    const auto response = RawRequest(Port(), "GET", target);
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.Body, Bytes("blog/x.xml"));
  }
}

// The backup grows under a working name and is renamed when complete, so a client gets all of it
// or nothing. Until then both names answer 404: the working name because the server refuses such
// names, the final one because there is no such file yet.
TEST_F(BackupWebServerTest, ABackupStillBeingWrittenIsNotServedUntilMovedIntoPlace) {
  const std::string final = (root_ / "blog" / "naver_writer.xml").string();
  const std::string working = WorkingFileName(final);
  TFileStream stream;
  stream.Create(working);
  stream.Write("<?xml version=\"1.0\"?>\r\n<blog>\r\n");
  const std::string workingTarget = "/blog/" + fs::path(working).filename().string();
  EXPECT_EQ(RawRequest(Port(), "GET", workingTarget).Status, 404);
  EXPECT_EQ(RawRequest(Port(), "GET", "/blog/naver_writer.xml").Status, 404);

  stream.Write("</blog>\r\n");
  // Closed before the rename, so nothing is left to write once the file has its final name.
  stream.Close();
  fs::rename(working, final);
  const auto response = RawRequest(Port(), "GET", "/blog/naver_writer.xml");
  EXPECT_EQ(response.Status, 200);
  EXPECT_EQ(response.Body, "<?xml version=\"1.0\"?>\r\n<blog>\r\n</blog>\r\n");
}

// A WordPress export's pictures wait in a working folder until the export is complete.
TEST_F(BackupWebServerTest, AFileInAMediaFolderStillBeingWrittenIsNotServed) {
  const std::string folder = (root_ / "media" / "my_blog").string();
  const std::string working = WorkingFileName(folder);
  fs::create_directories(working);
  SaveBytesToFile(working + "/223300000001-1.png", "picture");
  const std::string name = fs::path(working).filename().string();
  // Here the folder has the working name and the file an ordinary one, so each part of the path
  // has to be checked, not just the last. The three targets separate the parts by a slash, by %2F
  // and by a backslash; a check before decoding, or one that splits at slashes alone, would miss
  // some of them.
  for (const std::string& target : {"/media/" + name + "/223300000001-1.png", "/media%2F" + name + "%2F223300000001-1.png",
                                    "/media/" + name + "\\223300000001-1.png"})
    EXPECT_EQ(RawRequest(Port(), "GET", target).Status, 404) << target;
  fs::rename(working, folder);
  // The picture itself has not changed, so it was the folder's name that held it back.
  EXPECT_EQ(RawRequest(Port(), "GET", "/media/my_blog/223300000001-1.png").Body, "picture");
}

TEST_F(BackupWebServerTest, AFileThatCannotBeOpenedAnswers500) {
  // Opening a socket file fails for every user, root included.
  const fs::path socketPath = root_ / "blog" / "socket.xml";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array, and the strcpy below would run past its end if the home
  // folder's path were long.
  ASSERT_LT(socketPath.native().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // Binding creates the socket file, and nobody needs to listen on it: opening it as a file fails
  // with ENXIO, whose text is the "No such device or address" expected below.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const auto response = RawRequest(Port(), "GET", "/blog/socket.xml");
  ::close(sock);
  EXPECT_EQ(response.Status, 500);
  EXPECT_EQ(response.Header("Content-Type"), "text/html");
  EXPECT_EQ(response.Body, "<html><body><b>500 Internal Server Error</b><br>No such device or address</body></html>");
  EXPECT_TRUE(response.Closed);

  if (test::FolderPermissionsHold()) {
    // The mode is not put back, as removing a file takes rights on its folder, not on the file.
    fs::permissions(root_ / "blog" / "x.xml", fs::perms::none);
    const auto denied = RawRequest(Port(), "GET", "/blog/x.xml");
    EXPECT_EQ(denied.Status, 500);
    EXPECT_EQ(denied.Body, "<html><body><b>500 Internal Server Error</b><br>Permission denied</body></html>");
  }
}

TEST_F(BackupWebServerTest, AFileCutShorterWhileSentEndsTheConnectionAtOnce) {
  // Far more than the socket buffers hold, so the server is mid-file when it is cut.
  constexpr size_t Size = 24u << 20;
  constexpr size_t CutTo = 1u << 20;
  std::string bytes(Size, '\0');
  // The letter changes every 4093 bytes, a length that does not line up with blocks of a power of
  // two, so a block sent from the wrong place shows in the comparison.
  for (size_t i = 0; i < Size; ++i) bytes[i] = static_cast<char>('a' + (i / 4093) % 26);
  Put("blog/big.xml", bytes);

  // A wait shorter than the server's idle timeout: a server still waiting for
  // the missing bytes would let this read time out rather than close.
  test::RawConnection connection(Port(), 30);
  ASSERT_TRUE(connection.IsOpen());
  // A small receive buffer limits how far the server can send ahead of the reads below, so the cut
  // finds it with much of the file still to go.
  const int small = 64 * 1024;
  ::setsockopt(connection.Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  ASSERT_TRUE(connection.Send("GET /blog/big.xml HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  std::string received;
  char buffer[16384];
  // Reads beyond the header and at least 100000 bytes in all, so that the body is surely on its
  // way before the file is cut.
  while (received.find("\r\n\r\n") == std::string::npos || received.size() < 100000) {
    const ssize_t n = ::recv(connection.Fd(), buffer, sizeof buffer, 0);
    ASSERT_GT(n, 0);
    received.append(buffer, static_cast<size_t>(n));
  }
  // The Content-Length already sent can no longer be met, and closing the connection is what tells
  // the client so.
  fs::resize_file(root_ / "blog" / "big.xml", CutTo);
  const auto rest = connection.ReadToClose();
  ASSERT_TRUE(rest.has_value()) << "the server kept the connection open after the file was cut";
  received += *rest;

  const auto response = test::ParseRawResponse(received, true);
  EXPECT_EQ(response.Status, 200);
  EXPECT_EQ(response.Header("Content-Length"), std::to_string(Size));
  EXPECT_LT(response.Body.size(), Size);
  // What did arrive is a true beginning of the old file, without filler in place of the missing
  // bytes.
  EXPECT_EQ(response.Body, bytes.substr(0, response.Body.size()));
  // The server goes on serving.
  EXPECT_EQ(RawRequest(Port(), "GET", "/blog/x.xml").Body, Bytes("blog/x.xml"));
}

// A raw NUL in the target gives 400 wherever it stands, in the path or the query, also with
// HTTP/1.0 or bare LF line ends. Written as %00 in a query it is dropped with the query and the
// file is served, while in the path it is a 404, as shown further up. A NUL in some other header
// does not concern the target.
TEST_F(BackupWebServerTest, ARawNulInTheRequestTargetIsRefusedWith400) {
  struct Case {
    // A std::string, with the s suffix in the table, because a const char* would lose everything
    // from the NUL on.
    std::string request;
    int status;
  };
  const std::string host = "Host: 127.0.0.1\r\n\r\n";
  const Case cases[] = {
      // The parser would hand these over cut at the NUL, naming x.xml.
      {"GET /blog/x.xml\0 HTTP/1.1\r\n"s + host, 400},
      {"GET /blog/x.xml\0.jpg HTTP/1.1\r\n"s + host, 400},
      {"GET /\0/blog/x.xml HTTP/1.1\r\n"s + host, 400},
      {"GET /blog/x.xml?a=1\0 HTTP/1.1\r\n"s + host, 400},
      {"GET /blog/x.xml\0?a=1 HTTP/1.0\r\n\r\n"s, 400},
      {"HEAD /blog/x.xml\0 HTTP/1.1\r\n"s + host, 400},
      {"GET /blog/x.xml\0 HTTP/1.1\nHost:127.0.0.1\n\n"s, 400},
      {"GET /blog/x.xml\0 HTTP/1.1\r\nX-Long: "s + std::string(20000, 'x') + "\r\n" + host, 400},
      // Whole targets however the rest of the header is written.
      {"GET /blog/x.xml HTTP/1.1\r\n"s + host, 200},
      {"GET /blog/x.xml?a=%00 HTTP/1.1\r\n"s + host, 200},
      {"GET /blog/x.xml HTTP/1.0\r\n\r\n"s, 200},
      {"GET /blog/x.xml HTTP/1.1\nHost:127.0.0.1\n\n"s, 200},
      // A header long enough that the server's receive buffer grows after the request line.
      {"GET /blog/x.xml?a=1 HTTP/1.1\r\nX-Long: "s + std::string(20000, 'x') + "\r\n" + host, 200},
      {"\r\nGET /blog/x.xml HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Empty:\r\nX-Nul: a\0b\r\n\r\n"s, 200},
  };
  for (const auto& c : cases) {
    // PrintToString makes the NUL and the line ends visible. The cut to 60 characters is for the
    // requests that carry a header of 20000.
    SCOPED_TRACE(testing::PrintToString(c.request.substr(0, 60)));
    const auto response = test::RawExchange(Port(), c.request);
    EXPECT_EQ(response.Status, c.status);
    EXPECT_TRUE(response.Closed);
    if (c.status == 400) {
      EXPECT_EQ(response.Header("Content-Type"), "text/html");
      // The answer to HEAD has a status and a type but no body to compare.
      if (c.request.starts_with("GET")) {
        EXPECT_EQ(response.Body, "<html><body><b>400 Bad Request</b></body></html>");
      }
    } else {
      EXPECT_EQ(response.Body, Bytes("blog/x.xml"));
    }
  }
}

TEST_F(BackupWebServerTest, HeadHasNoBodyPostIsGetOtherMethodsAre501) {
  const std::string bytes = Bytes("blog/x.xml");
  // A body after the head would be read by the client as the start of its next answer.
  const auto head = RawRequest(Port(), "HEAD", "/blog/x.xml");
  EXPECT_EQ(head.Status, 200);
  EXPECT_EQ(head.Header("Content-Length"), std::to_string(bytes.size()));
  EXPECT_EQ(head.Header("Content-Type"), "text/xml");
  EXPECT_EQ(head.Body, "");
  EXPECT_TRUE(head.Closed);
  const auto headMissing = RawRequest(Port(), "HEAD", "/blog/missing.xml");
  EXPECT_EQ(headMissing.Status, 404);
  EXPECT_EQ(headMissing.Body, "");

  // The body is not wanted; the answer must still arrive whole, closed in
  // order rather than reset.
  for (const size_t size : {size_t{5}, size_t{300000}}) {
    SCOPED_TRACE(size);
    // A server that closes with unread bytes still in its buffer makes TCP send a reset, and the
    // client can then lose an answer already sent. The 300000 bytes are there to provoke this,
    // which a body of 5 bytes may not do.
    const auto post = test::RawExchange(Port(), "POST /blog/x.xml HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                                    std::to_string(size) + "\r\n\r\n" + std::string(size, 'b'));
    EXPECT_EQ(post.Status, 200);
    EXPECT_EQ(post.Body, bytes);
    EXPECT_FALSE(post.Reset);
  }

  // BREW is no standard HTTP method; an unknown word has to get the same 501 as a known method
  // that is not supported.
  for (const char* method : {"PUT", "DELETE", "OPTIONS", "PROPFIND", "BREW"}) {
    SCOPED_TRACE(method);
    const auto response = RawRequest(Port(), method, "/blog/x.xml");
    EXPECT_EQ(response.StatusLine, "HTTP/1.1 501 Not Implemented");
    EXPECT_EQ(response.Body, "<html><body><b>501 Not Implemented</b></body></html>");
    EXPECT_TRUE(response.Closed);
  }
}

// The other tests read raw sockets; here THttpClient has to accept the same answers. Send returns
// true for the 404 as well, because the exchange itself worked and the refusal is in Status.
TEST_F(BackupWebServerTest, OurOwnClientReadsTheAnswers) {
  THttpClient http;
  ASSERT_TRUE(http.Send("GET", "http://127.0.0.1:" + std::to_string(Port()) + std::string(KoreanUtf8Path)));
  EXPECT_EQ(http.Status, 200);
  EXPECT_EQ(http.Body, "korean backup");
  http.Clear();
  ASSERT_TRUE(http.Send("GET", "http://127.0.0.1:" + std::to_string(Port()) + "/blog/nothing"));
  EXPECT_EQ(http.Status, 404);
  EXPECT_EQ(http.Body, NotFoundBody);
}

// Bytes that do not repeat on any short period, so a misplaced block shows.
std::string Pattern(size_t Size) {
  std::string data(Size, '\0');
  // The start value must not be zero: shifts and XORs would then give zero for ever. Being fixed,
  // it yields the same bytes on each run, so a failure can be repeated.
  uint32_t x = 2463534242u;
  for (auto& c : data) {
    // With the shifts 13, 17 and 5 the state runs through all nonzero 32-bit values before it
    // repeats, far more steps than the 50 MB file takes.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return data;
}

// Each thread is one client that checks its stream against the one shared copy of the data, about
// 10 GB in all. A thread writes to its own slot in faults and to the atomic counter, so no lock is
// needed, and the results are read after the threads have been joined.
TEST_F(BackupWebServerTest, TwoHundredClientsAtOnceEachGetEveryByteOfALargeFile) {
  constexpr size_t size = 50u << 20;
  constexpr size_t clients = 200;
  const std::string data = Pattern(size);
  Put("blog/large.xml", data);

  std::atomic<int> whole{0};
  std::vector<std::string> faults(clients);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < clients; ++i)
    threads.emplace_back([&, i] {
      // Four client addresses: each stays within the server's limit per client.
      const std::string from = "127.0.0." + std::to_string(1 + i % 4);
      test::RawConnection connection(Port(), 120, from.c_str());
      // HTTP/1.0 knows no chunked coding, so what follows the head is the file's bytes and nothing
      // else.
      if (!connection.IsOpen() || !connection.Send("GET /blog/large.xml HTTP/1.0\r\n\r\n")) {
        faults[i] = "no connection";
        return;
      }
      // Compared as it arrives: two hundred copies would not fit in memory.
      size_t offset = 0;
      const auto matches = [&](std::string_view Chunk) {
        // Too many bytes are caught before the comparison, so offset does not pass size and substr
        // stays in range.
        if (offset + Chunk.size() > size || std::string_view(data).substr(offset, Chunk.size()) != Chunk) {
          faults[i] = "wrong bytes after " + std::to_string(offset);
          return false;
        }
        offset += Chunk.size();
        return true;
      };
      std::string head;
      bool inBody = false;
      char buffer[1 << 16];
      for (;;) {
        const ssize_t n = ::recv(connection.Fd(), buffer, sizeof buffer, 0);
        // Zero is an orderly end and a negative value an error or a timeout. Both just leave the
        // loop; the check of offset after it tells a whole file from a cut one.
        if (n <= 0) break;
        const std::string_view chunk(buffer, static_cast<size_t>(n));
        if (inBody) {
          if (!matches(chunk)) return;
          continue;
        }
        // The head may arrive in pieces, with its closing blank line split between two of them, so
        // it is collected until that line is found.
        head.append(chunk);
        const size_t end = head.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        if (!head.starts_with("HTTP/1.1 200 ")) {
          faults[i] = head.substr(0, head.find("\r\n"));
          return;
        }
        inBody = true;
        // The piece that completes the head can carry the first bytes of the body as well.
        // Dropping them would shift all that follows; the 4 skips the blank line's own characters.
        if (!matches(std::string_view(head).substr(end + 4))) return;
      }
      if (offset != size) {
        faults[i] = "got " + std::to_string(offset) + " bytes";
        return;
      }
      ++whole;
    });
  for (auto& thread : threads) thread.join();
  // Checked client by client first, so that a failure says what went wrong and where; the count
  // below it also catches a client that ended without leaving a reason.
  for (size_t i = 0; i < clients; ++i) EXPECT_EQ(faults[i], "") << "client " << i;
  EXPECT_EQ(whole.load(), clients);
}

}  // namespace
}  // namespace tavrin
