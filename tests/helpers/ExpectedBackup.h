// What a backup file should hold, written out independently of the job, and
// the names and times only the run itself can know.
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/DateTime.h"
#include "support/HtmlEscape.h"
#include "support/TextCut.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin::test {

struct WantAttachment {
  std::string Mime, Extension;
  int Width = 0, Height = 0;
  std::string Label;  // empty: the saved file's name
  std::string Bytes;  // as the site served them
  std::string Caption = {};  // the marker's caption field, as written there
};

struct WantPost {
  int Id = 0;
  std::string Title, Category;
  double Date = 0;  // as listed; the file holds it nine hours earlier
  std::string Content;  // "{A}" stands for the attachment marker of the next picture
  std::vector<std::string> Tags;
  std::vector<WantAttachment> Attachments;
};

struct WantFile {
  std::string Title, Description;
  std::vector<std::pair<std::string, int>> Categories;  // cleaned name, priority
  std::vector<WantPost> Posts;
};

inline std::string Base64(std::string_view Bytes) {
  std::string text(sodium_base64_encoded_len(Bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);
  return text;
}

inline std::string DecodeBase64(const std::string& Text) {
  std::string bytes(Text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), Text.data(), Text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return "<not base64>";
  bytes.resize(length);
  return bytes;
}

// The saved picture names and attachment times of a file, in file order.
struct Stamps {
  std::vector<std::string> Names, Times;
};

inline Stamps ReadStamps(const std::string& File) {
  Stamps stamps;
  size_t at = 0;
  while ((at = File.find("\r\n<attachment ", at)) != std::string::npos) {
    at += 2;
    stamps.Names.push_back(GetBetween(std::string_view(File).substr(at), "<name>", "</name>"));
    stamps.Times.push_back(GetBetween(std::string_view(File).substr(at), "<attached>", "</attached>"));
  }
  return stamps;
}

// Want's attachments in file order.
inline std::vector<const WantAttachment*> WantedAttachments(const WantFile& Want) {
  std::vector<const WantAttachment*> attachments;
  for (const auto& post : Want.Posts)
    for (const auto& a : post.Attachments) attachments.push_back(&a);
  return attachments;
}

// Each saved picture name is ten letters a to y and the attachment's extension,
// each time lies within the run.
inline void ExpectStamps(const Stamps& Got, const WantFile& Want, int64_t Started, int64_t Ended) {
  const auto attachments = WantedAttachments(Want);
  ASSERT_EQ(Got.Names.size(), attachments.size());
  for (size_t i = 0; i < attachments.size(); ++i) {
    SCOPED_TRACE(Got.Names[i]);
    const std::string& name = Got.Names[i];
    ASSERT_EQ(name.size(), 10 + attachments[i]->Extension.size());
    EXPECT_EQ(name.substr(10), attachments[i]->Extension);
    for (char c : name.substr(0, 10)) EXPECT_TRUE(c >= 'a' && c <= 'y');
    const int64_t time = std::stoll(Got.Times[i]);
    EXPECT_GE(time, Started);
    EXPECT_LE(time, Ended);
  }
}

// The attachments of the file, read by a real XML parser, carry exactly the bytes of Want's.
inline void ExpectAttachmentBytes(const std::string& File, const WantFile& Want) {
  const auto attachments = WantedAttachments(Want);
  const auto xml = ParseXml(File);
  std::vector<std::string> decoded;
  bool inAttachment = false;
  for (const auto& element : xml.Elements) {
    if (element.Name == "attachment") inAttachment = true;
    if (element.Name == "content" && inAttachment) {
      decoded.push_back(DecodeBase64(element.Text));
      inAttachment = false;
    }
  }
  ASSERT_EQ(decoded.size(), attachments.size());
  for (size_t i = 0; i < decoded.size(); ++i) EXPECT_EQ(decoded[i], attachments[i]->Bytes) << i;
}

// The file's first line: the XML declaration, the blog element and its
// settings. Title and Description as they stand in the file, escaped.
inline std::string BackupHeader(std::string_view AddToTargetBlog, std::string_view Title, std::string_view Description) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><blog type=\"tattertools/1.1\" migrational=\"" +
         std::string(AddToTargetBlog) +
         "\"><setting><name></name><secondaryDomain></secondaryDomain><defaultDomain>0</defaultDomain><title>" +
         std::string(Title) + "</title><description>" + std::string(Description) +
         "</description><banner><name></name><content></content></banner><useSlogan>1</useSlogan>"
         "<postsOnPage>10</postsOnPage><postsOnList>10</postsOnList><postsOnFeed>10</postsOnFeed>"
         "<publishWholeOnFeed>1</publishWholeOnFeed><acceptGuestComment>1</acceptGuestComment>"
         "<acceptCommentOnGuestComment>1</acceptCommentOnGuestComment><language>ko</language>"
         "<timezone>Asia/Seoul</timezone></setting>\r\n";
}

inline std::string ExpectedFile(const WantFile& Want, const Stamps& Got) {
  std::string file = BackupHeader("False", HtmlEscape(Want.Title), HtmlEscape(Want.Description));
  // "PARENT/CHILD" stands inside the line of the category before it.
  for (const auto& [name, priority] : Want.Categories) {
    const size_t slash = name.find('/');
    const std::string element = "<category><name>" + HtmlEscape(name.substr(slash == std::string::npos ? 0 : slash + 1)) +
                                "</name><priority>" + std::to_string(priority) + "</priority>";
    if (slash == std::string::npos)
      file += element + "</category>\r\n";
    else
      file.insert(file.size() - std::string("</category>\r\n").size(), element + "</category>");
  }
  size_t picture = 0;
  for (const WantPost& post : Want.Posts) {
    std::string content;
    size_t own = picture;
    for (size_t at = 0;;) {
      const size_t mark = post.Content.find("{A}", at);
      content += post.Content.substr(at, mark - at);
      if (mark == std::string::npos) break;
      const WantAttachment& a = post.Attachments.at(own - picture);
      content += "[##_1C|" + (own < Got.Names.size() ? Got.Names[own] : "?") + "|width=\"" +
                 std::to_string(a.Width) + "\" height=\"" + std::to_string(a.Height) + "\"|" + a.Caption + "_##]";
      ++own;
      at = mark + 3;
    }
    const std::string time = std::to_string(DateTimeToUnix(post.Date - 0.375));
    file += "<post slogan=\"" + HtmlEscape(post.Title) + "\" format=\"1.1\" ><author domain=\"tistory\" >48261</author>"
            "<id>" + std::to_string(post.Id) + "</id><visibility>public</visibility><title>" + HtmlEscape(post.Title) +
            "</title><content>" + HtmlEscape(content) + "</content><location>/</location><password></password>"
            "<acceptComment>1</acceptComment><acceptTrackback>1</acceptTrackback><published>" + time +
            "</published><created>" + time + "</created><modified>" + time + "</modified><category>" +
            HtmlEscape(post.Category) + "</category>";
    for (const auto& tag : post.Tags) file += "<tag>" + HtmlEscape(tag) + "</tag>";
    file += "\r\n";
    for (const WantAttachment& a : post.Attachments) {
      const std::string name = picture < Got.Names.size() ? Got.Names[picture] : "?";
      file += "<attachment mime=\"" + a.Mime + "\" size=\"" + std::to_string(a.Bytes.size()) + "\" width=\"" +
              std::to_string(a.Width) + "\" height=\"" + std::to_string(a.Height) + "\"><name>" + name +
              "</name><label>" + (a.Label.empty() ? name : a.Label) + "</label><enclosure>0</enclosure><attached>" +
              (picture < Got.Times.size() ? Got.Times[picture] : "?") + "</attached><downloads>0</downloads><content>" +
              Base64(a.Bytes) + "</content></attachment>\r\n";
      ++picture;
    }
    file += "</post>\r\n";
  }
  file += "</blog>\r\n";
  return file;
}

}  // namespace tavrin::test
