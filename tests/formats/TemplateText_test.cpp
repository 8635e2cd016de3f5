// Liquid and Hugo template openings in a written body become character
// references, escaped or not, so neither generator runs them and CommonMark
// still shows the same characters.
#include "formats/markdown/TemplateText.h"

#include <gtest/gtest.h>

#include "tests/helpers/MarkdownShape.h"

namespace tavrin {
namespace {

struct TemplateCase {
  const char* Markdown;
  const char* Written;
};

const TemplateCase TemplateCases[] = {
    {"{{ site.posts }}", "&#123;{ site.posts }}"},
    {"{% for p in site.posts %}x{% endfor %}", "&#123;% for p in site.posts %}x&#123;% endfor %}"},
    {"{% raw %}{{ a }}{% endraw %}", "&#123;% raw %}&#123;{ a }}&#123;% endraw %}"},
    {"{# 주석 #}", "&#123;# 주석 #}"},
    {"{\\{< youtube x >}}", "{\\{< youtube x >}}"},
    {"{\\{% note %}}", "{&#123;% note %}}"},
    {"\\\\{{ a }}", "\\\\&#123;{ a }}"},
    {"{{{", "&#123;&#123;{"},
    {"{ a } {} {a}", "{ a } {} {a}"},
    {"끝에 {", "끝에 {"},
};

TEST(TemplateText, OpeningsBecomeReferencesThatRenderAsTheText) {
  for (const auto& c : TemplateCases) {
    SCOPED_TRACE(c.Markdown);
    std::string text = c.Markdown;
    KeepTemplateTextLiteral(text);
    EXPECT_EQ(text, c.Written);
    EXPECT_FALSE(HoldsTemplateText(text));
    // CommonMark shows what the text showed before.
    EXPECT_EQ(test::RenderMarkdown(text), test::RenderMarkdown(c.Markdown));
  }
}

}  // namespace
}  // namespace tavrin
