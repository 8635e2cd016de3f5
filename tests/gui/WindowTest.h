// A main window on a private home folder, with answered message boxes and
// helpers to drive it the way a user does.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QTimer>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/QtText.h"
#include "app/MainWindow.h"
#include "tests/gui/ScriptedBoxes.h"
#include "tests/helpers/FileBytes.h"
#include "tests/helpers/TestHome.h"

namespace tavrin::test {

// Runs the event loop until Condition holds; false when it did not within Limit.
inline bool WaitUntil(const std::function<bool()>& Condition,
                      std::chrono::milliseconds Limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + Limit;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QTest::qWait(5);
  }
  return true;
}

// Runs Act on the modal dialog that Open brings up, while it is open; Open
// returns once the dialog has closed.
inline void WithModalDialog(const std::function<void()>& Open, const std::function<void(QDialog&)>& Act) {
  bool acted = false;
  const auto poll = std::make_unique<QTimer>();
  poll->setInterval(5);
  QObject::connect(poll.get(), &QTimer::timeout, [&, timer = poll.get()] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    acted = true;
    Act(*dialog);
  });
  poll->start();
  Open();
  EXPECT_TRUE(acted) << "no dialog came up";
}

inline QString Q(std::string_view Text) { return ToQString(Text); }

// The child of Parent named Name (widgets, actions and timers alike).
template <typename T>
T& Child(QObject& Parent, const char* Name) {
  T* child = Parent.findChild<T*>(QString::fromLatin1(Name));
  if (child == nullptr) throw std::runtime_error(std::string("no control ") + Name);
  return *child;
}

class WindowTest : public ::testing::Test {
protected:
  void TearDown() override {
    if (window_) {
      // A test that left a job running still ends cleanly.
      boxes_.Answers.assign(4, true);
      window_.reset();
    }
  }

  // Creates and shows the window, as the program's start does.
  TMainWindow& Open(std::string ProgramFileName = {}) {
    window_ = std::make_unique<TMainWindow>(boxes_, std::move(ProgramFileName));
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
  }

  template <typename T>
  T& Control(const char* Name) {
    return Child<T>(*window_, Name);
  }
  // Runs a command of the window's menu, as choosing it does.
  void Trigger(const char* Action) { Control<QAction>(Action).trigger(); }

  void Click(QWidget& Widget) { QTest::mouseClick(&Widget, Qt::LeftButton); }
  // Check boxes and radio buttons take clicks on their box, not beside their caption.
  void Tick(const char* Name) {
    auto& box = Control<QWidget>(Name);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
  }

  // Types at the field's cursor. Korean text arrives from the input method as
  // committed text, as it does from a Korean keyboard.
  void Type(const char* Name, std::string_view Text) {
    auto& edit = Control<QWidget>(Name);
    const QString text = Q(Text);
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
      QTest::keyClicks(&edit, text);
      return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(&edit, &commit);
  }

  // Clicks the start button and answers the confirmation with Yes.
  void StartBackup() {
    boxes_.Answers.push_back(true);
    Click(Control<QWidget>("startBackupButton"));
  }

  bool Running() const { return window_->JobRunning(); }
  bool WaitForJobEnd() { return WaitUntil([this] { return !Running(); }); }

  std::filesystem::path BlogFolder() const { return home_.Path() / "webroot" / "blog"; }
  void WriteConfig(std::string_view Text) const { WriteFile(home_.Path() / "config.ini", Text); }

  TestHome home_;
  ScriptedBoxes boxes_;
  std::unique_ptr<TMainWindow> window_;
};

}  // namespace tavrin::test
