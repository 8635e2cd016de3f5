// Stand-in sites are added here.
namespace tavrin::testsites {}
