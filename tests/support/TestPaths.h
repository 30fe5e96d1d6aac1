#pragma once
// The folders and files of this build that the tests reach. Their paths are compiled into one small
// object of the build (TestPaths.cpp, written by CMake into the build folder), not into every test
// object: a test object then carries no path of the checkout, and a clone in another folder reuses
// the compiler cache's objects. Every test source sees this header first (precompiled, or given
// with -include).

namespace velix::test_paths {
const char* TestData();            // tests/data
const char* SourceDir();           // the checkout
const char* BinaryDir();           // the build folder: the program, its plug-ins and resources
const char* TestPluginDir();       // the dynamic-library tests' tiny plug-in
const char* WriteTraceLibrary();   // the preload library that records the program's file calls
const char* HwProgramDir();        // the coupling tests' program folder (with a trailing slash)
const char* UserdllPlugins();      // the user plug-ins the host tests load
const char* ShellHwDir();          // a program folder with a hardware driver (trailing slash)
const char* ShellHwEmptyDir();     // one without (trailing slash)
}  // namespace velix::test_paths

#define VELIX_TEST_DATA (::velix::test_paths::TestData())
#define VELIX_SOURCE_DIR (::velix::test_paths::SourceDir())
#define VELIX_BINARY_DIR (::velix::test_paths::BinaryDir())
#define VELIX_TEST_PLUGIN_DIR (::velix::test_paths::TestPluginDir())
#define VELIX_WRITE_TRACE_LIBRARY (::velix::test_paths::WriteTraceLibrary())
#define VELIX_HW_PROGRAM_DIR (::velix::test_paths::HwProgramDir())
#define VELIX_USERDLL_PLUGINS (::velix::test_paths::UserdllPlugins())
#define VELIX_SHELL_HW_DIR (::velix::test_paths::ShellHwDir())
#define VELIX_SHELL_HW_EMPTY_DIR (::velix::test_paths::ShellHwEmptyDir())
