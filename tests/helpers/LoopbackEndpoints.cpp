// Linked into every test program: before any test runs, the endpoints a test
// does not set lead to a closed loopback port.
#include "tests/helpers/LoopbackEndpoints.h"

namespace {

const bool pointed = [] {
  tavrin::test::PointUnsetEndpointsAtLoopback();
  return true;
}();

}  // namespace
