/*
 * Checks that files the build embeds into the test program can be read back through the resource
 * API. FindModuleResource should find them under any letter case and return exactly the bytes of
 * the matching data-directory file. Other names, other types, a null module, type or name, and an
 * empty name should all miss. An empty file should still be found, with zero bytes, by both
 * FindModuleResource and LocateResource with ReadResource. SearchBitmap should find the stored @2x
 * image at every requested scale. FileBytes supplies the reference bytes and BytesOf turns a found
 * span into something EXPECT_EQ can compare.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "platform/igraphics/BitmapLookup.h"
#include "platform/igraphics/ModuleHandle.h"
#include "platform/igraphics/Resources.h"

namespace orvel_test {
namespace {

using namespace iplug::igraphics;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector rather
// than an error, which is why callers assert non-empty before comparing.
std::vector<unsigned char> FileBytes(const std::string& name) {
  std::ifstream file(std::string(ORVEL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Copies `size` bytes starting at `data`, so a zero-size resource gives an empty vector.
std::vector<unsigned char> BytesOf(const ModuleResource& resource) {
  return std::vector<unsigned char>(resource.data, resource.data + resource.size);
}

// The build embeds two files of data/ into this test program, as it embeds the plug-in's bitmaps
// and font into its module: Windows resources on Windows, a registered table elsewhere.
TEST(EmbeddedResources, AreFoundByNameInAnyLetterCaseWithTheFilesBytes) {
  const std::vector<unsigned char> bytes = FileBytes("Embedded@2x.png");
  ASSERT_FALSE(bytes.empty());
  // Three spellings of one stored name, all upper case, all lower case and mixed, must each
  // resolve to the same bytes.
  for (const char* name : {"EMBEDDED@2X.PNG", "embedded@2x.png", "Embedded@2X.Png"}) {
    SCOPED_TRACE(name);
    const std::optional<ModuleResource> resource = FindModuleResource(ThisModuleHandle(), "PNG", name);
    ASSERT_TRUE(resource.has_value());
    EXPECT_EQ(BytesOf(*resource), bytes);
  }
}

TEST(EmbeddedResources, MissOtherNamesTypesAndModules) {
  struct Case {
    const char* why;
    void* module;
    const char* type;
    const char* name;
  };
  void* const self = ThisModuleHandle();
  // Each case changes one thing from the hit in the previous test, so each miss has only one
  // cause.
  const Case cases[] = {
      {"no such resource", self, "PNG", "MISSING@2X.PNG"},
      {"only the 2x image is stored", self, "PNG", "EMBEDDED.PNG"},
      {"the double-quote characters are not part of the name", self, "PNG", "\"EMBEDDED@2X.PNG\""},
      {"another type", self, "TTF", "EMBEDDED@2X.PNG"},
      {"no module", nullptr, "PNG", "EMBEDDED@2X.PNG"},
      {"no type", self, nullptr, "EMBEDDED@2X.PNG"},
      {"no name", self, "PNG", nullptr},
      {"an empty name", self, "PNG", ""},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(FindModuleResource(c.module, c.type, c.name).has_value()) << c.why;
}

TEST(EmbeddedResources, AnEmptyFileIsAResourceWithoutBytes) {
  const std::optional<ModuleResource> empty = FindModuleResource(ThisModuleHandle(), "PNG", "empty.png");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->size, 0u);
  // The mixed-case "Empty.png" also checks case-insensitivity on the location path, not only on
  // FindModuleResource.
  const std::optional<ResourceLocation> location = LocateResource(ThisModuleHandle(), "Empty.png");
  ASSERT_TRUE(location.has_value());
  EXPECT_TRUE(ReadResource(*location).empty());
}

TEST(EmbeddedResources, AreFoundByTheBitmapLookupAtTheirScale) {
  // Only the @2x file exists, so targets 1, 2 and 3 must all settle on scale 2 and on the same
  // bytes.
  for (const int target : {1, 2, 3}) {
    SCOPED_TRACE(target);
    const std::optional<FoundBitmap> found = SearchBitmap(ThisModuleHandle(), "embedded.png", target);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->scale, 2);
    ASSERT_TRUE(found->location.resource.has_value());
    EXPECT_EQ(ReadResource(found->location), FileBytes("Embedded@2x.png"));
  }
  // A name with no stored file at any scale gives no result instead of some other bitmap.
  EXPECT_FALSE(SearchBitmap(ThisModuleHandle(), "missing.png", 2).has_value());
}

} // namespace
} // namespace orvel_test
