// Every foundation test runs with its own empty configuration folder and the default settings, so
// that no test reads or creates the settings of the user who runs it.
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace velix {
namespace {

class TFoundationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "velix-config-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            FFolder = pattern;
            ::setenv("XDG_CONFIG_HOME", FFolder.c_str(), 1);
        }
        SetGeneralSettings(DefaultKXOptions(SystemTempFolder()));
    }
    void TearDown() override {
        std::error_code error;
        if (!FFolder.empty()) std::filesystem::remove_all(FFolder, error);
    }

private:
    std::string FFolder;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TFoundationEnvironment);

}  // namespace
}  // namespace velix
