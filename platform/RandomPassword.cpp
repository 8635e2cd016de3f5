#include "platform/RandomPassword.h"

#include <sodium.h>

#include <stdexcept>
#include <string_view>

namespace tavrin {

std::string RandomPassword(size_t Length) {
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("sodium_init failed");
  // No 0/O or 1/l/I: read off a screen and typed, none is taken for another.
  constexpr std::string_view Letters = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string password;
  for (size_t i = 0; i < Length; ++i)
    password += Letters[randombytes_uniform(static_cast<uint32_t>(Letters.size()))];
  return password;
}

}  // namespace tavrin
