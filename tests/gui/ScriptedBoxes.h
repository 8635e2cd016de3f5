// Message boxes answered by the test: every box shown is recorded, and each
// confirmation takes the next prepared answer.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/MessageBoxes.h"

namespace tavrin::test {

enum class BoxKind { Information, Error, Confirm };

struct ShownBox {
  BoxKind Kind;
  std::string Text;
  bool operator==(const ShownBox&) const = default;
};

inline void PrintTo(const ShownBox& Box, std::ostream* Out) {
  static const char* const kinds[] = {"Information", "Error", "Confirm"};
  *Out << kinds[static_cast<int>(Box.Kind)] << "(\"" << Box.Text << "\")";
}

class ScriptedBoxes : public TMessageBoxes {
public:
  void Information(QWidget*, std::string_view Text) override { Record(BoxKind::Information, Text); }
  void Error(QWidget*, std::string_view Text) override { Record(BoxKind::Error, Text); }
  bool Confirm(QWidget*, std::string_view Text) override {
    Record(BoxKind::Confirm, Text);
    if (Answers.empty()) {
      ADD_FAILURE() << "unexpected confirmation: " << Text;
      return false;
    }
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  bool InformationWithChoice(QWidget*, std::string_view Text, std::string_view Choice) override {
    Record(BoxKind::Information, Text);
    Choices.emplace_back(Choice);
    if (ChoiceAnswers.empty()) return false;
    const bool ticked = ChoiceAnswers.front();
    ChoiceAnswers.pop_front();
    return ticked;
  }

  std::deque<bool> Answers;  // Yes is true
  std::deque<bool> ChoiceAnswers;  // ticked is true; none left: not ticked
  std::vector<std::string> Choices;  // the check boxes' captions, in order
  std::vector<ShownBox> Shown;
  std::function<void(const ShownBox&)> OnShow;  // runs while the box is "open"

private:
  void Record(BoxKind Kind, std::string_view Text) {
    Shown.push_back({Kind, std::string(Text)});
    if (OnShow) OnShow(Shown.back());
  }
};

}  // namespace tavrin::test
