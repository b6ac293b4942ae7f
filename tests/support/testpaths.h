#pragma once
// Where tests and benchmarks find the sources and the programs of the build
// tree they belong to, as absolute paths.
//
// The paths are compiled into one generated source file of each build tree
// (testpaths.cmake), not into the tests: no other object depends on the
// folder the repository was cloned into, so a compiler cache serves them to
// every clone.

namespace testpaths {

const char* SourceDir();        // the repository
const char* TestData();         // tests/data
const char* DataDir();          // this build's data folder (fonts, stroke data, dictionary)
const char* Tool();             // this build's taldoru-tool
const char* Program();          // this build's taldoru ("" without the GUI)
const char* HandoverPeer();     // the hand-over tests' second copy ("" without the GUI)
const char* LaunchReference();  // bench_launch's bare Qt program ("" without it)

}  // namespace testpaths
