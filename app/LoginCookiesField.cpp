/*
 * Lets the user name a cookies file by typing its path or by picking it in a file dialog; the file
 * itself is not opened here. The text of pathEdit is the only state: the main window fills it from
 * the settings and reads it back directly. The tool tip and the link's dialog show the same export
 * text.
 */
#include "app/LoginCookiesField.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/ClickLabel.h"
#include "app/SiteHintDialog.h"
#include "app/WindowLook.h"

namespace tavrin {

TLoginCookiesField::TLoginCookiesField(QWidget* Parent, const QString& Caption) : QWidget(Parent) {
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  pathEdit = NamedInput(new QLineEdit(this), "loginCookiesEdit", Caption);
  pathEdit->setPlaceholderText(QStringLiteral("비공개 글까지 받을 때 (cookies.txt)"));
  pathEdit->setToolTip(ExportHint());
  line->addWidget(pathEdit, 1);
  // Named in full words, because the short text on the button does not say what it looks for.
  chooseButton = NamedInput(new QPushButton(QStringLiteral("찾기..."), this), "loginCookiesChooseButton",
                            QStringLiteral("로그인 쿠키 파일 찾기"));
  connect(chooseButton, &QPushButton::clicked, this, &TLoginCookiesField::choose);
  line->addWidget(chooseButton);
  auto* hintLink = Named(new TClickLabel(this), "loginCookiesHintLink");
  hintLink->setText(QStringLiteral("내보내는 법"));
  QFont underlined = hintLink->font();
  underlined.setUnderline(true);
  hintLink->setFont(underlined);
  hintLink->setCursor(Qt::PointingHandCursor);
  connect(hintLink, &TClickLabel::Clicked, this, &TLoginCookiesField::showHint);
  line->addWidget(hintLink);
}

QString TLoginCookiesField::ExportHint() {
  // Lines short enough for the description dialog, which does not wrap them.
  return QStringLiteral(
      "블로그 주인의 비공개·이웃공개·서로이웃공개 글과 비밀 댓글도 받으려면\n"
      "네이버에 로그인한 브라우저의 쿠키 파일(cookies.txt)이 있어야 합니다.\n"
      "1. 크롬이나 엣지에 cookies.txt를 내보내는 확장 프로그램을 설치합니다.\n"
      "2. 네이버에 로그인한 채로 blog.naver.com을 열고, 그 확장 프로그램으로\n"
      "    쿠키를 cookies.txt로 내보냅니다 (NID_AUT, NID_SES가 있어야 합니다).\n"
      "3. 내보낸 파일을 여기에서 고릅니다.\n"
      "쿠키는 비밀번호와 같습니다: 이번 백업 동안에만 naver.com에 HTTPS로 보내고\n"
      "그림·동영상 서버나 파일, 기록 어디에도 두지 않습니다(설정에는 파일 위치만).\n"
      "백업이 끝나면 파일을 지우세요. 로그아웃하면 그 쿠키는 더 쓸 수 없습니다.");
}

void TLoginCookiesField::choose() {
  // The path already in the field is where the dialog starts, so choosing again begins at the
  // earlier file.
  const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("로그인 쿠키 파일"), pathEdit->text(),
                                                    QStringLiteral("쿠키 파일 (*.txt);;모든 파일 (*)"));
  // A cancelled dialog returns an empty string; the path entered before must survive that.
  if (!file.isEmpty()) pathEdit->setText(file);
}

void TLoginCookiesField::showHint() {
  // Parented to the top-level window, so the dialog belongs to the whole window and not to this
  // small field.
  TSiteHintDialog dialog(window(), ExportHint());
  dialog.exec();
}

}  // namespace tavrin
