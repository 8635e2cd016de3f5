// The process's random generator for picture names, seeded from the clock.
#pragma once

namespace tavrin {

void Randomize();

}  // namespace tavrin
