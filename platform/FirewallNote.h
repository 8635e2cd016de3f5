// What the user is told when the web server first listens: Windows' firewall
// then asks whether the program may be reached from other computers, and
// the answer decides whether a target blog can fetch the backup.
#pragma once

#include <string_view>

namespace tavrin {

// A line break and the note, or "" where the system asks nothing.
std::string_view FirewallNote();

}  // namespace tavrin
