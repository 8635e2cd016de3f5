/*
 * Builds the whole form once in the constructor, from top to bottom: the overwrite or add choice,
 * a two-column grid of captions and fields, and the line with the output path and the start
 * button. Small local helpers fill the grid and share a row counter and the last caption's text,
 * so a caption must be made before its field. A change of the format list switches the parts that
 * depend on the format. The site list stays empty here; the main window fills it and reads the
 * fields when a backup starts.
 */
#include "app/InputPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/ClickLabel.h"
#include "app/LoginCookiesField.h"
#include "app/MediaAddressChoice.h"
#include "app/NumberField.h"
#include "app/QtText.h"
#include "app/SiteHintDialog.h"
#include "app/WindowLook.h"
#include "app/WrappedNote.h"
#include "platform/HomeFolder.h"
#include "frontend/FormatTable.h"
#include "sites/SiteTable.h"

namespace tavrin {

TInputPage::TInputPage(QWidget* Parent) : QWidget(Parent) {
  auto* column = new QVBoxLayout(this);
  // The top of every page lies under the control strip.
  column->setContentsMargins(24, StripHeight + 6, 24, 10);
  column->setSpacing(4);

  overwriteOrAddPanel = Named(new QWidget(this), "overwriteOrAddPanel");
  auto* radios = new QVBoxLayout(overwriteOrAddPanel);
  radios->setContentsMargins(0, 0, 0, 0);
  // Both buttons get the same parent, which is what makes Qt treat them as one group: checking one
  // unchecks the other.
  const auto radio = [&](const char* Name, const QString& Text) {
    return NamedInput(new QRadioButton(Text, overwriteOrAddPanel), Name, Text);
  };
  overwriteButton = radio("overwriteButton", QStringLiteral("블로그에 덮어 씌움(기존 내용 삭제됨, 복원효과)"));
  addButton = radio("addButton", QStringLiteral("블로그에 추가(기존내용 삭제없이 추가)"));
  overwriteButton->setChecked(true);
  radios->addWidget(overwriteButton);
  radios->addWidget(addButton);
  column->addWidget(overwriteOrAddPanel);
  auto* backupKindNote = Named(new QLabel(QStringLiteral("만들 태터툴즈 백업파일 형태를 선택하세요. "), this), "backupKindNote");
  backupKindNote->setStyleSheet(QString::fromLatin1(TealStyle));
  column->addWidget(backupKindNote);
  column->addSpacing(6);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(2);  // room for every row in the fixed height
  grid->setColumnStretch(1, 1);
  // The grid row being filled. caption and fieldWithNote leave it alone, so a line made with
  // fieldWithNote needs its own ++row afterwards; the other helpers and the plain addWidget calls
  // step it themselves.
  int row = 0;
  // A field's caption in the left column; the field is read out by the same words.
  QString captionText;
  // Overwrites captionText, so a field made after this call is named by this caption until the
  // next one.
  const auto caption = [&](const QString& Text, const char* Name) {
    captionText = Text;
    grid->addWidget(Named(new QLabel(Text, this), Name), row, 0);
  };
  const auto edit = [&](const char* Name) { return NamedInput(new QLineEdit(this), Name, captionText); };
  // Only the field has a stretch factor, so it takes the spare width and the note keeps its
  // natural size.
  const auto fieldWithNote = [&](QWidget* Field, QWidget* Note) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(Field, 1);
    line->addWidget(Note);
    grid->addLayout(line, row, 1);
  };
  // A note takes a grid row of its own, under the field column only.
  const auto tealNote = [&](const QString& Text, const char* Name) {
    auto* note = Named(new TWrappedNote(Text, this), Name);
    note->setStyleSheet(QString::fromLatin1(TealStyle));
    grid->addWidget(note, row++, 1);
  };

  // The rows run like this: the site caption and box are on row 0, ++row makes it 1, the note
  // takes 1 and steps to 2, the format takes 2, the picture address 3 and the blog id 4. A
  // forgotten step would lay two fields over each other.
  caption(QStringLiteral("사이트 선택"), "siteCaption");
  siteBox = NamedInput(new QComboBox(this), "siteBox", captionText);
  siteBox->setEditable(false);
  auto* siteHintLink = Named(new TClickLabel(this), "siteHintLink");
  siteHintLink->setText(QStringLiteral("설명"));
  QFont underlined = siteHintLink->font();
  underlined.setUnderline(true);
  siteHintLink->setFont(underlined);
  connect(siteHintLink, &TClickLabel::Clicked, this, &TInputPage::showSiteHint);
  fieldWithNote(siteBox, siteHintLink);
  ++row;
  tealNote(QStringLiteral("네이버블로그·다음블로그: 2008년의 옛 화면을 읽습니다 (다음블로그는 닫힌 서비스)"), "siteNote");
  caption(QStringLiteral("백업 형식"), "formatCaption");
  formatBox = NamedInput(new QComboBox(this), "formatBox", captionText);
  // Items go in by the order of Formats(), so an index in the box is also an index in that table;
  // the handler below and the start of a backup rely on it. Filling comes before the connect
  // because the first item added becomes current and signals a change, and the handler would then
  // use mediaAddressChoice while it is still null.
  for (const TFormatEntry& choice : Formats()) formatBox->addItem(ToQString(choice.Caption));
  // Overwrite or add is a choice for a Tattertools blog only: WordPress always adds
  // and skips what it has, a static site has no blog to add to.
  const auto chosen = [](int Index, TBackupFormat Format) {
    // Qt reports -1 when nothing is selected. It must be ruled out before the cast, which would
    // turn it into a huge index.
    return Index >= 0 && Formats()[static_cast<size_t>(Index)].Format == Format;
  };
  // Each part follows its own format: a WordPress entry turns the panel off and the picture
  // address on, a Markdown entry turns both off.
  connect(formatBox, &QComboBox::currentIndexChanged, this, [this, chosen](int Index) {
    overwriteOrAddPanel->setEnabled(chosen(Index, TBackupFormat::Tattertools));
    mediaAddressChoice->setEnabled(chosen(Index, TBackupFormat::WordPress));
  });
  grid->addWidget(formatBox, row++, 1);
  // Follows the format in tab order, and is skipped there while not a WordPress export.
  caption(QStringLiteral("그림 주소 (워드프레스)"), "mediaAddressCaption");
  mediaAddressChoice = Named(new TMediaAddressChoice(this, captionText), "mediaAddressChoice");
  // Set by hand, because the handler has not run for the item selected while the list was filled.
  mediaAddressChoice->setEnabled(false);
  grid->addWidget(mediaAddressChoice, row++, 1);

  caption(QStringLiteral("블로그 아이디"), "blogIdCaption");
  blogIdEdit = edit("blogIdEdit");
  // The width is measured on a sample address in the field's own font, so it grows with the user's
  // font size.
  blogIdEdit->setMinimumWidth(blogIdEdit->fontMetrics().horizontalAdvance(QStringLiteral("m.blog.naver.com/blog_id")));
  fieldWithNote(blogIdEdit, Named(new QLabel(QStringLiteral("(필수입력사항)"), this), "blogIdRequiredNote"));
  ++row;
  caption(QStringLiteral("블로그 제목"), "blogTitleCaption");
  blogTitleEdit = edit("blogTitleEdit");
  grid->addWidget(blogTitleEdit, row++, 1);
  caption(QStringLiteral("블로그 설명"), "blogDescriptionCaption");
  blogDescriptionEdit = edit("blogDescriptionEdit");
  grid->addWidget(blogDescriptionEdit, row++, 1);
  caption(QStringLiteral("특정카테고리만 백업"), "categoryCaption");
  categoryEdit = edit("categoryEdit");
  grid->addWidget(categoryEdit, row++, 1);
  tealNote(QStringLiteral("전체가 아닌 1개 카테고리만 백업을 합니다. 정확한 카테고리 이름을 입력해야 합니다. "), "categoryNote");

  // Spans both grid columns, since a check box carries its own text and has no caption on the
  // left.
  const auto checkBox = [&](const char* Name, const QString& Text) {
    auto* box = NamedInput(new QCheckBox(Text, this), Name, Text);
    grid->addWidget(box, row++, 0, 1, 2);
    return box;
  };
  // The videos' choice shares the pictures' line, so the window grows by one line less.
  const QString picturesText = QStringLiteral("첨부이미지도 묶어서 같이 백업");
  withPicturesBox = NamedInput(new QCheckBox(picturesText, this), "withPicturesBox", picturesText);
  const QString videosText = QStringLiteral("네이버 동영상도 파일로 백업");
  withVideosBox = NamedInput(new QCheckBox(videosText, this), "withVideosBox", videosText);
  // Neither loading nor saving the settings touches this box, so it starts checked in every new
  // window.
  withVideosBox->setChecked(true);
  withVideosBox->setToolTip(QStringLiteral("끄면 네이버에 올린 동영상은 글에 링크로만 남습니다."));
  auto* mediaLine = new QHBoxLayout;
  mediaLine->addWidget(withPicturesBox);
  mediaLine->addSpacing(16);
  mediaLine->addWidget(withVideosBox);
  // Takes the spare width at the end, which keeps the two boxes together on the left.
  mediaLine->addStretch(1);
  grid->addLayout(mediaLine, row++, 0, 1, 2);
  withCommentsBox = checkBox("withCommentsBox", QStringLiteral("댓글도 같이 백업 (네이버블로그(현재))"));
  caption(QStringLiteral("로그인 쿠키 파일"), "loginCookiesCaption");
  // The field makes its line edit itself, so it is handed the caption's words to name it by.
  loginCookiesField = Named(new TLoginCookiesField(this, captionText), "loginCookiesField");
  grid->addWidget(loginCookiesField, row++, 1);
  datePostsTodayBox = checkBox("datePostsTodayBox", QStringLiteral("모든 글 백업한 오늘 날짜로 셋팅"));
  caption(QStringLiteral("최대받을 갯수 (0 이면 끝까지 찾고 백업)"), "maxCountCaption");
  maxCountBox = MakeNumberField(this, "maxCountBox", captionText, 0);
  auto* countLine = new QHBoxLayout;
  countLine->addWidget(maxCountBox);
  countLine->addStretch(1);
  grid->addLayout(countLine, row++, 1);
  column->addLayout(grid);
  // Takes up the spare height, so the start line stays at the bottom of the page when the window
  // grows.
  column->addStretch(1);

  // Where the backup goes sits before the button that makes it, in view and in tab order.
  auto* startLine = new QHBoxLayout;
  startLine->setSpacing(8);
  const QString outputPathCaption = QStringLiteral("저장 위치");
  startLine->addWidget(Named(new QLabel(outputPathCaption, this), "outputPathCaption"));
  outputPathEdit = NamedInput(new QLineEdit(this), "outputPathEdit", outputPathCaption);
  outputPathEdit->setPlaceholderText(QStringLiteral("비워 두면 webroot/blog/ 에 만듭니다"));
  // The folder is looked up once, while the page is built; the tool tip does not follow a later
  // change.
  outputPathEdit->setToolTip(ToQString("백업파일의 경로, 또는 백업파일을 만들 폴더. 비워 두면 " +
                                       THomeFolder::Current().BlogFolder() + " 에 사이트_아이디.xml 로 만듭니다."));
  startLine->addWidget(outputPathEdit, 1);
  startLine->addSpacing(12);
  startBackupButton = Named(new QPushButton(QStringLiteral("백업 시작하기"), this), "startBackupButton");
  startBackupButton->setCursor(Qt::PointingHandCursor);
  startBackupButton->setMinimumSize(160, 34);
  startLine->addWidget(startBackupButton);
  const QString fetchAgainCaption = QStringLiteral("처음부터 다시 받기");
  fetchAgainBox = NamedInput(new QCheckBox(fetchAgainCaption, this), "fetchAgainBox", fetchAgainCaption);
  startLine->addWidget(fetchAgainBox);
  column->addLayout(startLine);

  PaintWhite(overwriteOrAddPanel);
  PaintWhite(this);
}

// The window fills the box from Sites() in order, so the box's index picks the table entry. With
// nothing selected (-1), or an index past the table, the dialog opens with an empty text. It is
// modal: exec returns when the user closes it.
void TInputPage::showSiteHint() {
  const int index = siteBox->currentIndex();
  const bool known = index >= 0 && static_cast<size_t>(index) < Sites().size();
  TSiteHintDialog dialog(window(), known ? ToQString(SiteHint(Sites()[static_cast<size_t>(index)])) : QString());
  dialog.exec();
}

}  // namespace tavrin
