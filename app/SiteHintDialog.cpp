#include "app/SiteHintDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace tavrin {

TSiteHintDialog::TSiteHintDialog(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmdesc"));
  setWindowTitle(QStringLiteral("설명"));
  setFixedSize(512, 238);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setGeometry(6, 8, 500, 180);

  // Default (Enter) and, as every dialog's Esc does, cancel.
  Button1 = new QPushButton(QStringLiteral("확인"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button1->setGeometry((512 - 90) / 2, 198, 90, 30);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tavrin
