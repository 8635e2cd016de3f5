#include "app/OptionsDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "backup/UserSettings.h"

namespace tavrin {

TOptionsDialog::TOptionsDialog(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmoption"));
  setWindowTitle(QStringLiteral("프로그램 설정"));
  setFixedSize(494, 298);

  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto* page = new QWidget(PageControl1);
  page->setObjectName(QStringLiteral("TabSheet1"));
  auto* boxes = new QVBoxLayout(page);
  c_deletefilecancel = new QCheckBox(QStringLiteral("변환중 취소할 경우 진행된 파일 그냥 삭제하기"), page);
  c_deletefilecancel->setObjectName(QStringLiteral("c_deletefilecancel"));
  c_alertstart = new QCheckBox(QStringLiteral("프로그램 시작시 알림메세지 보기"), page);
  c_alertstart->setObjectName(QStringLiteral("c_alertstart"));
  boxes->addWidget(c_deletefilecancel);
  boxes->addWidget(c_alertstart);
  boxes->addStretch(1);
  PageControl1->addTab(page, QStringLiteral("기본"));
  layout->addWidget(PageControl1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button1 = new QPushButton(QStringLiteral("확인"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("취소"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &TOptionsDialog::Button1Click);
  // Esc and the close box reject as well; Config is then left alone.
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

void TOptionsDialog::FormCreate() {
  c_deletefilecancel->setChecked(Config.DeleteFileOnCancel);
  c_alertstart->setChecked(Config.AlertOnStart);
}

void TOptionsDialog::Button1Click() {
  Config.DeleteFileOnCancel = c_deletefilecancel->isChecked();
  Config.AlertOnStart = c_alertstart->isChecked();
  accept();
}

}  // namespace tavrin
