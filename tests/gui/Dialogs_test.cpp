/*
 * Opens the options, description and message box dialogs as a user would and checks their look and
 * what leaving them does. WithModalDialog takes one callback that opens a dialog and another that
 * gets the open dialog and must close it. The options tests compare Config before and after, and
 * config.ini across a restart; the message box tests compare the returned answer with the button
 * or key pressed.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/MessageBoxes.h"
#include "backup/UserSettings.h"
#include "sites/SiteTable.h"
#include "tests/gui/WindowTest.h"

namespace tavrin::test {
namespace {

class DialogTest : public WindowTest {
protected:
  void SetUp() override { WriteConfig("[Config]\nc_alertstart=0\n"); }

  // Opens the menu by its button, waits until it shows, then clicks the middle of the action's
  // rectangle, since a QAction is no widget and cannot be clicked itself. A failed ASSERT_TRUE in
  // the first callback leaves that callback, not the calling test.
  void OpenOptions(const std::function<void(QDialog&)>& Act) {
    WithModalDialog(
        [this] {
          Click(Control<QWidget>("moreMenuButton"));
          auto& menu = Control<QMenu>("moreMenu");
          ASSERT_TRUE(WaitUntil([&] { return menu.isVisible(); }));
          QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&Control<QAction>("optionsAction")).center());
        },
        Act);
  }
};

// A dialog of a fixed size, with its caption and its default "확인" button.
QPushButton& ExpectFixedDialog(QDialog& Dialog, const char* Title, QSize Size) {
  EXPECT_EQ(ToStdString(Dialog.windowTitle()), Title);
  EXPECT_EQ(Dialog.size(), Size);
  EXPECT_EQ(Dialog.minimumSize(), Size);
  EXPECT_EQ(Dialog.maximumSize(), Size);
  auto& ok = Child<QPushButton>(Dialog, "okButton");
  EXPECT_EQ(ToStdString(ok.text()), "확인");
  EXPECT_TRUE(ok.isDefault());
  return ok;
}

// Clicks near the left edge, where the tick mark is: a QCheckBox ignores clicks beyond its mark
// and text, and the middle of a wide box may lie there.
void TickBox(QWidget& Box) { QTest::mouseClick(&Box, Qt::LeftButton, {}, QPoint(8, Box.height() / 2)); }

TEST_F(DialogTest, OptionsShowConfigAndOnlyOkCopiesBack) {
  enum class Leave { Ok, Enter, Cancel, Escape, CloseBox };
  const struct {
    Leave How;
    bool Copies;
  } cases[] = {{Leave::Ok, true}, {Leave::Enter, true}, {Leave::Cancel, false}, {Leave::Escape, false},
               {Leave::CloseBox, false}};
  Open();
  ASSERT_TRUE(Config.DeleteFileOnCancel);
  ASSERT_FALSE(Config.AlertOnStart);
  for (const auto& c : cases) {
    // The cases share one window, so each starts from what the last one left. Delete and alert go
    // from true, false to false, true with Ok and back to true, false with Enter; the other three
    // cases must leave them so.
    const bool deleteBefore = Config.DeleteFileOnCancel, alertBefore = Config.AlertOnStart;
    OpenOptions([&](QDialog& dialog) {
      auto& ok = ExpectFixedDialog(dialog, "프로그램 설정", QSize(494, 298));
      auto& pages = Child<QTabWidget>(dialog, "optionsTabs");
      EXPECT_EQ(pages.count(), 1);
      EXPECT_EQ(ToStdString(pages.tabText(0)), "기본");
      auto& deleteBox = Child<QCheckBox>(dialog, "deleteFileOnCancelBox");
      auto& alertBox = Child<QCheckBox>(dialog, "alertOnStartBox");
      EXPECT_EQ(ToStdString(deleteBox.text()), "변환중 취소할 경우 진행된 파일 그냥 삭제하기");
      EXPECT_EQ(ToStdString(alertBox.text()), "프로그램 시작시 알림메세지 보기");
      EXPECT_EQ(deleteBox.accessibleName(), deleteBox.text());
      EXPECT_EQ(alertBox.accessibleName(), alertBox.text());
      EXPECT_EQ(deleteBox.isChecked(), deleteBefore);
      EXPECT_EQ(alertBox.isChecked(), alertBefore);
      // Both boxes are changed in each round, so a dialog that copied back on Cancel, or copied
      // just one box on Ok, would show in the checks after it closes.
      TickBox(deleteBox);
      TickBox(alertBox);
      EXPECT_EQ(deleteBox.isChecked(), !deleteBefore);
      auto& cancel = Child<QPushButton>(dialog, "cancelButton");
      EXPECT_EQ(ToStdString(cancel.text()), "취소");
      switch (c.How) {
        case Leave::Ok: QTest::mouseClick(&ok, Qt::LeftButton); break;
        case Leave::Enter: QTest::keyClick(&dialog, Qt::Key_Return); break;
        case Leave::Cancel: QTest::mouseClick(&cancel, Qt::LeftButton); break;
        case Leave::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        case Leave::CloseBox: dialog.close(); break;
      }
    });
    EXPECT_EQ(Config.DeleteFileOnCancel, c.Copies ? !deleteBefore : deleteBefore) << static_cast<int>(c.How);
    EXPECT_EQ(Config.AlertOnStart, c.Copies ? !alertBefore : alertBefore) << static_cast<int>(c.How);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  // Ok changes the settings in memory; the file must still hold the text that SetUp wrote, and no
  // backup copy may appear beside it.
  EXPECT_FALSE(std::filesystem::exists(home_.Path() / "config.ini.bak"));
  EXPECT_EQ(ReadFile(home_.Path() / "config.ini"), "[Config]\nc_alertstart=0\n") << "the file waits for the exit";
}

TEST_F(DialogTest, OptionsChangedWithOkReachTheNextStart) {
  Open();
  OpenOptions([](QDialog& dialog) {
    TickBox(Child<QCheckBox>(dialog, "alertOnStartBox"));
    QTest::mouseClick(&Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  });
  boxes_.Answers = {true};
  window_->close();
  window_.reset();
  // The question asked on closing was recorded too; without this the count after the second Open
  // would be 2 instead of 1.
  boxes_.Shown.clear();
  Open();
  EXPECT_EQ(boxes_.Shown.size(), 1u) << "the start-up hint is back";
}

TEST_F(DialogTest, DescriptionShowsTheSelectedSitesHint) {
  Open();
  auto& sites = Control<QComboBox>("siteBox");
  for (int index = 0; index < sites.count(); ++index) {
    sites.setCurrentIndex(index);
    WithModalDialog([this] { Click(Control<QWidget>("siteHintLink")); },
                    [&](QDialog& dialog) {
                      ExpectFixedDialog(dialog, "설명", QSize(512, 238));
                      auto& memo = Child<QPlainTextEdit>(dialog, "hintText");
                      // Row number and table index must agree: row 0 of siteBox shows the hint of
                      // Sites()[0], and so on.
                      EXPECT_EQ(ToStdString(memo.toPlainText()), SiteHint(Sites()[static_cast<size_t>(index)]));
                      EXPECT_TRUE(memo.isReadOnly());
                      EXPECT_EQ(memo.size(), QSize(500, 180));
                      // Enter (default button) on the first site, Esc (cancel) on the others.
                      QTest::keyClick(&dialog, index == 0 ? Qt::Key_Return : Qt::Key_Escape);
                    });
  }
}

// The program's own boxes: Qt's standard boxes with Korean buttons.
TEST(QtMessageBoxes, ShowTheTextWithKoreanButtonsAndAnswerYesOnlyForYes) {
  TQtMessageBoxes boxes;
  // Presses the button whose caption equals Press, after checking text and captions. Both caption
  // lists are sorted first because the order of buttons in a QMessageBox depends on the platform's
  // style.
  const auto look = [](QDialog& Dialog, std::vector<std::string> Buttons, const char* Press) {
    auto& box = static_cast<QMessageBox&>(Dialog);
    EXPECT_EQ(ToStdString(box.text()), "첫 줄\r\n둘째 줄");
    std::vector<std::string> captions;
    for (QAbstractButton* button : box.buttons()) captions.push_back(ToStdString(button->text()));
    std::sort(captions.begin(), captions.end());
    std::sort(Buttons.begin(), Buttons.end());
    EXPECT_EQ(captions, Buttons);
    for (QAbstractButton* button : box.buttons())
      if (ToStdString(button->text()) == Press) QTest::mouseClick(button, Qt::LeftButton);
  };
  WithModalDialog([&] { boxes.Information(nullptr, "첫 줄\r\n둘째 줄"); },
                  [&](QDialog& Dialog) { look(Dialog, {"확인"}, "확인"); });
  WithModalDialog([&] { boxes.Error(nullptr, "첫 줄\r\n둘째 줄"); },
                  [&](QDialog& Dialog) { look(Dialog, {"확인"}, "확인"); });
  // Starts as false so that the first Yes has to change it. The later calls alternate No, Yes, No,
  // so each expected answer differs from the one left by the call before.
  bool answer = false;
  WithModalDialog([&] { answer = boxes.Confirm(nullptr, "첫 줄\r\n둘째 줄"); },
                  [&](QDialog& Dialog) { look(Dialog, {"예(&Y)", "아니요(&N)"}, "예(&Y)"); });
  EXPECT_TRUE(answer);
  WithModalDialog([&] { answer = boxes.Confirm(nullptr, "첫 줄\r\n둘째 줄"); },
                  [&](QDialog& Dialog) { look(Dialog, {"예(&Y)", "아니요(&N)"}, "아니요(&N)"); });
  EXPECT_FALSE(answer);
  // Enter takes the default, Yes; Esc is No.
  WithModalDialog([&] { answer = boxes.Confirm(nullptr, "첫 줄\r\n둘째 줄"); },
                  [](QDialog& Dialog) { QTest::keyClick(&Dialog, Qt::Key_Return); });
  EXPECT_TRUE(answer);
  WithModalDialog([&] { answer = boxes.Confirm(nullptr, "첫 줄\r\n둘째 줄"); },
                  [](QDialog& Dialog) { QTest::keyClick(&Dialog, Qt::Key_Escape); });
  EXPECT_FALSE(answer);
}

TEST(QtMessageBoxes, TheHintsBoxCarriesACheckBoxWhoseTickComesBack) {
  TQtMessageBoxes boxes;
  for (const bool tick : {true, false}) {
    SCOPED_TRACE(tick);
    // Starts as the opposite of the expected result, so a call that returned the wrong state could
    // not pass by chance.
    bool ticked = !tick;
    WithModalDialog([&] { ticked = boxes.InformationWithChoice(nullptr, "알림", "다시 보지 않기"); },
                    [&](QDialog& Dialog) {
                      auto& box = static_cast<QMessageBox&>(Dialog);
                      ASSERT_NE(box.checkBox(), nullptr);
                      EXPECT_EQ(ToStdString(box.checkBox()->text()), "다시 보지 않기");
                      // In the second round the box is left alone, which also checks that it
                      // starts without a tick.
                      if (tick) box.checkBox()->setChecked(true);
                      QTest::keyClick(&Dialog, Qt::Key_Return);
                    });
    EXPECT_EQ(ticked, tick);
  }
}

}  // namespace
}  // namespace tavrin::test
