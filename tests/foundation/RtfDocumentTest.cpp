#include "foundation/RtfWriter.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace velix {
namespace {

// A small document as the documentation export writes it: its own header and closing brace
// around the primitives, a table row with an escaped block name, umlauts and the RTF hard blank.
std::string WriteDocument(const std::string& fileName) {
    rtl::TTextWriter f{std::filesystem::path(fileName)};
    f.Write("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    WriteRtfFontTable(f, "Arial");
    WriteRtfFontSize(f, 10);
    WriteRtfBold(f, true);
    WriteRtfText(f, "Größe");
    WriteRtfBold(f, false);
    WriteRtfPar(f);
    WriteRtfPard(f);
    WriteRtfLeftIndent(f, 0.5f);
    WriteRtfTextLine(f, "Kp\\~=\\~2");
    WriteRtfTableHead(f, {2.5f, 3.0f}, 0.1f);
    WriteRtfTableCells(f, "Block\tTyp");
    WriteRtfRow(f);
    WriteRtfText(f, RtfEscape("PID{1}\\a") + "\t");
    WriteRtfCell(f);
    WriteRtfText(f, "PID-Regler");
    WriteRtfCell(f);
    WriteRtfTableEnd(f);
    f.Write("}");
    EXPECT_TRUE(f.Commit());
    return test::TempDir::Read(fileName);
}

TEST(RtfDocument, IndependentReaderReadsTheText) {
    test::TempDir dir;
    const std::string file = dir / "doc.rtf";
    const std::string bytes = WriteDocument(file);
    EXPECT_NE(bytes.find("\\b Gr\\'F6\\'DFe\\b0 \\par \r\n\\pard \\li284 "), std::string::npos);
    EXPECT_NE(bytes.find("PID\\{1\\}\\\\a"), std::string::npos);
    if (!std::filesystem::exists("/usr/bin/unrtf")) GTEST_SKIP() << "unrtf is not installed";
    FILE* pipe = popen(("/usr/bin/unrtf --text '" + file + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    ASSERT_EQ(pclose(pipe), 0);
    // unrtf writes the text in the document's code page.
    EXPECT_NE(text.find("Gr\xF6\xDF" "e"), std::string::npos) << text;
    EXPECT_NE(text.find("Block\tTyp"), std::string::npos) << text;
    EXPECT_NE(text.find("PID{1}\\a"), std::string::npos) << text;
    EXPECT_NE(text.find("PID-Regler"), std::string::npos) << text;
    EXPECT_NE(text.find("Kp"), std::string::npos) << text;
}

}  // namespace
}  // namespace velix
