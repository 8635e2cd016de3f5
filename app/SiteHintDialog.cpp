#include "app/SiteHintDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "app/WindowLook.h"

namespace tavrin {

TSiteHintDialog::TSiteHintDialog(QWidget* Owner, const QString& Hint)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("siteHintDialog"));
  setWindowTitle(QStringLiteral("설명"));
  setFixedSize(512, 238);
  PaintWhite(this);

  auto* hintText = Named(new QPlainTextEdit(this), "hintText");
  hintText->setReadOnly(true);
  hintText->setFrameShape(QFrame::NoFrame);
  hintText->setLineWrapMode(QPlainTextEdit::NoWrap);
  hintText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  hintText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  hintText->setGeometry(6, 8, 500, 180);
  hintText->setPlainText(Hint);

  // Default (Enter) and, as every dialog's Esc does, cancel.
  auto* okButton = Named(new QPushButton(QStringLiteral("확인"), this), "okButton");
  okButton->setDefault(true);
  okButton->setGeometry((512 - 90) / 2, 198, 90, 30);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tavrin
