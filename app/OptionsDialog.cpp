/*
 * Shows two settings from the shared Config as check boxes on one tab of a fixed-size dialog. The
 * constructor copies Config into the boxes, and only the confirm button copies the boxes back, so
 * a change of mind needs no undoing.
 */
#include "app/OptionsDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/WindowLook.h"
#include "backup/UserSettings.h"

namespace tavrin {

TOptionsDialog::TOptionsDialog(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("optionsDialog"));
  setWindowTitle(QStringLiteral("프로그램 설정"));
  setFixedSize(494, 298);

  auto* layout = new QVBoxLayout(this);
  auto* tabs = Named(new QTabWidget(this), "optionsTabs");
  auto* page = Named(new QWidget(tabs), "basicPage");
  auto* boxes = new QVBoxLayout(page);
  // The text is passed twice, as the visible label and as the caption for NamedInput. Capturing by
  // reference is enough because the lambda runs only inside the constructor.
  const auto checkBox = [&](const char* Name, const QString& Text) {
    auto* box = NamedInput(new QCheckBox(Text, page), Name, Text);
    boxes->addWidget(box);
    return box;
  };
  deleteFileOnCancelBox_ = checkBox("deleteFileOnCancelBox", QStringLiteral("변환중 취소할 경우 진행된 파일 그냥 삭제하기"));
  alertOnStartBox_ = checkBox("alertOnStartBox", QStringLiteral("프로그램 시작시 알림메세지 보기"));
  boxes->addStretch(1);
  tabs->addTab(page, QStringLiteral("기본"));
  layout->addWidget(tabs, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* okButton = Named(new QPushButton(QStringLiteral("확인"), this), "okButton");
  // Enter in the dialog therefore confirms.
  okButton->setDefault(true);
  auto* cancelButton = Named(new QPushButton(QStringLiteral("취소"), this), "cancelButton");
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, &TOptionsDialog::saveSettingsAndAccept);
  // Esc and the close box reject as well; Config is then left alone.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // Read once here, so an open dialog does not follow later changes to Config.
  deleteFileOnCancelBox_->setChecked(Config.DeleteFileOnCancel);
  alertOnStartBox_->setChecked(Config.AlertOnStart);
}

void TOptionsDialog::saveSettingsAndAccept() {
  // Config is filled before accept(), so code that reacts to the dialog's acceptance already finds
  // the new values.
  Config.DeleteFileOnCancel = deleteFileOnCancelBox_->isChecked();
  Config.AlertOnStart = alertOnStartBox_->isChecked();
  accept();
}

}  // namespace tavrin
