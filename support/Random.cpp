#include "support/Random.h"

#include <chrono>
#include <mutex>
#include <random>


namespace tavrin {

namespace {
std::mutex randomMutex;
// Created on first use from random_device, so letters can be drawn without calling Randomize. It
// takes no lock itself: callers hold randomMutex while they use the generator, whose state two
// threads must not change at once.
std::mt19937& Generator() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}
}  // namespace

void Randomize() {
  std::lock_guard lock(randomMutex);
  Generator().seed(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count()));
}

// A Count of zero or less gives Text back unchanged.
std::string AppendRandomLetters(int Count, std::string Text) {
  std::lock_guard lock(randomMutex);
  std::uniform_int_distribution<int> letter(0, 24);  // "a" to "y"; "z" is never drawn
  for (int i = 0; i < Count; ++i) Text += static_cast<char>('a' + letter(Generator()));
  return Text;
}

}  // namespace tavrin
