// What the resource compiler stored in this test program, read back through the system.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/igraphics/ModuleHandle.h"

namespace orvel_test {
namespace {

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  if (!IS_INTRESOURCE(name))
    reinterpret_cast<std::vector<std::wstring>*>(names)->emplace_back(name);
  return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR languages) {
  reinterpret_cast<std::vector<int>*>(languages)->push_back(language);
  return TRUE;
}

HMODULE Self() {
  return static_cast<HMODULE>(iplug::igraphics::ThisModuleHandle());
}

// The names are the upper-case file names enclosed in double-quote characters, as the Windows
// SDK's compiler stores a quoted name, each in English (United Kingdom) only.
TEST(StoredResources, AreNamedByTheQuotedUpperCaseFileNameInLanguage2057) {
  std::vector<std::wstring> names;
  EnumResourceNamesW(Self(), L"PNG", CollectName, reinterpret_cast<LONG_PTR>(&names));
  EXPECT_EQ(names, (std::vector<std::wstring>{L"\"EMBEDDED@2X.PNG\"", L"\"EMPTY.PNG\""}));
  for (const std::wstring& name : names) {
    std::vector<int> languages;
    EnumResourceLanguagesW(Self(), L"PNG", name.c_str(), CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(languages, std::vector<int>{2057});
  }
}

TEST(StoredResources, HoldTheFilesBytesUnderTheirType) {
  HRSRC info = FindResourceExW(Self(), L"PNG", L"\"EMBEDDED@2X.PNG\"", 2057);
  ASSERT_NE(info, nullptr);
  EXPECT_GT(SizeofResource(Self(), info), 0u);
  EXPECT_EQ(FindResourceExW(Self(), L"TTF", L"\"EMBEDDED@2X.PNG\"", 2057), nullptr);
}

} // namespace
} // namespace orvel_test
