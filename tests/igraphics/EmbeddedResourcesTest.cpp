#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Support.h"
#include "platform/igraphics/ModuleHandle.h"
#include "platform/igraphics/Resources.h"

namespace orvel_test {
namespace {

using namespace iplug::igraphics;

std::vector<unsigned char> FileBytes(const std::string& name) {
  std::ifstream file(std::string(ORVEL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The build embeds two files of data/ into this test program, as it embeds the plug-in's bitmaps
// and font into its module.
TEST(EmbeddedResources, AreStoredUnderQuotedUpperCaseNamesWithTheirTypeLanguageAndBytes) {
  const ResourceEntry* entry = FindResource(ThisModuleHandle(), "PNG", "embedded@2x.png");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->type, "PNG");
  EXPECT_STREQ(entry->name, "\"EMBEDDED@2X.PNG\"");
  EXPECT_EQ(entry->language, 2057);
  const std::vector<unsigned char> bytes = FileBytes("Embedded@2x.png");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(std::vector<unsigned char>(entry->data, entry->data + entry->size), bytes);
  const ResourceEntry* empty = FindResource(ThisModuleHandle(), "PNG", "EMPTY.PNG");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->size, 0u);
}

TEST(EmbeddedResources, AreFoundByTheBitmapLookup) {
  TestDelegate delegate;
  IGraphics* g = delegate.OpenHeadless(96);
  const IBitmap bitmap = g->LoadBitmap("embedded.png", 2, false, 0);
  ASSERT_TRUE(bitmap.IsValid());
  EXPECT_EQ(bitmap.GetScale(), 2);
  EXPECT_EQ(bitmap.W(), 2);
  EXPECT_EQ(bitmap.H(), 4);
  EXPECT_EQ(bitmap.FrameHeight(), 2);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(g->LoadBitmap("empty.png").IsValid()) << "an empty resource decodes to nothing";
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be decoded"), std::string::npos);
}

} // namespace
} // namespace orvel_test
