// A video in the export: its mp4, poster and captions are attachments of the
// post like its pictures, and the post shows it with WordPress's own video
// shortcode, whose addresses the importer rewrites to its copies as it does
// an img's. The importer fetches only what it can reach: with the site's own
// addresses a video keeps its link, since the site signs them for hours only.
#include "formats/wordpress/WordPressOutput.h"

#include "support/FormatText.h"
#include "support/HtmlEscape.h"
#include "support/PictureType.h"
#include "support/ReplaceAll.h"
#include "support/VideoMarker.h"

namespace tavrin {

namespace {

// A text inside a shortcode's quoted attribute: nothing in it may end the
// value or the shortcode.
std::string ShortcodeText(std::string_view Text) {
  std::string text = HtmlEscape(Text);
  ReplaceAll(text, "[", "&#91;");
  ReplaceAll(text, "]", "&#93;");
  return text;
}

}  // namespace

std::string TWordPressOutput::PlaceVideos(const TOutputPost& Post, int32_t Id, const std::string& Stem, int64_t Published,
                                          int64_t Offset, int32_t& N, std::string Content) {
  std::vector<std::string> forms;
  for (const TPostVideo& video : Post.Videos) {
    // Named as the post's pictures are, numbered on from them.
    const auto place = [&](const TPostPicture& File, std::string_view Extension, std::string_view Mime) {
      const std::string name = Stem + "-" + std::to_string(++N);
      PlacePicture(File, mediaWorking_ + name + "." + std::string(Extension));
      if (mediaBase_.empty()) return std::string();
      const std::string url = mediaBase_ + "/media/" + mediaName_ + "/" + name + "." + std::string(Extension);
      KeepAttachment(Id, Published, Offset, url, name, Mime);
      return url;
    };
    const std::string mp4 = place(video.File, "mp4", "video/mp4");
    std::string poster;
    if (video.Poster)
      if (const auto type = SniffPictureType(PictureHead(*video.Poster, 16))) poster = place(*video.Poster, type->Extension, type->Mime);
    std::string tracks;
    for (const TPostVideoCaption& caption : video.Captions) {
      TPostPicture file;
      file.Bytes = caption.Text;
      const std::string url = place(file, "vtt", "text/vtt");
      if (url.empty()) continue;
      tracks += "<track kind=\"subtitles\" src=\"" + url + "\"";
      if (const std::string language = CaptionLanguage(caption); !language.empty()) tracks += " srclang=\"" + language + "\"";
      if (!caption.Label.empty()) tracks += " label=\"" + ShortcodeText(caption.Label) + "\"";
      tracks += ">";
    }
    if (mp4.empty()) {
      if (OnProblem)
        OnProblem(FormatText("[%s] \"%s\" 동영상 %s: 사이트의 동영상 주소는 몇 시간 뒤 만료되어 글에는 링크로 둡니다 (파일은 media 폴더에 있습니다).",
                             {Post.Category, Post.Title, video.Title}));
      forms.push_back(video.LinkHtml);
      continue;
    }
    std::string shortcode = "[video";
    if (video.File.Width > 0 && video.File.Height > 0)
      shortcode += FormatText(" width=\"%d\" height=\"%d\"", {video.File.Width, video.File.Height});
    shortcode += " mp4=\"" + mp4 + "\"";
    if (!poster.empty()) shortcode += " poster=\"" + poster + "\"";
    shortcode += "]" + tracks + "[/video]";
    forms.push_back("<p>" + shortcode + "</p>");
  }
  return ReplaceVideoMarkers(Content, [&forms](size_t Index) { return Index < forms.size() ? forms[Index] : std::string(); });
}

}  // namespace tavrin
