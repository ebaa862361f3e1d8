// The plug-in's editor in a host window: the road from the editor delegate to the Win32 window.
// The plug-in's headers before windows.h, whose macros (E_UNEXPECTED) would rename their names.
#include "platform/igraphics/GdiPlusSession.h"
#include "platform/igraphics/IGraphics.h"
#include "plugin/OrvelInstance.h"

#include "HostWindowFixture.h"

namespace orvel_test {
namespace {

using EditorWindowWin32 = HostWindowFixture;

TEST_F(EditorWindowWin32, OpensAtTheEditorsSizeClosesAndOpensAgain) {
  OrvelInstance instance;
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    const auto handle = static_cast<HWND>(instance.plug->OpenWindow(mHost));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetParent(handle), mHost);
    EXPECT_EQ(ClassOf(handle), L"IPlugWndClass");
    EXPECT_EQ(TitleOf(handle), L"IPlug");
    const RECT area = ClientRectOf(handle);
    EXPECT_EQ(area.right - area.left, 1025);
    EXPECT_EQ(area.bottom - area.top, 351);
    ASSERT_NE(instance.plug->GetUI(), nullptr);
    EXPECT_EQ(instance.plug->GetUI()->NControls(), 13);
    Pump(std::chrono::milliseconds(50));

    instance.plug->CloseWindow();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(instance.plug->GetUI(), nullptr);
    EXPECT_FALSE(EditorClassRegistered());
    EXPECT_EQ(iplug::igraphics::GdiPlusSession::Users(), 0);
  }
}

// A press and release in the window reach the lamp switch, which takes the effect out.
TEST_F(EditorWindowWin32, AClickOnTheLampThroughTheWindowSwitchesTheEffectOut) {
  OrvelInstance instance;
  const auto handle = static_cast<HWND>(instance.plug->OpenWindow(mHost));
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(instance.plug->GetParam(kBypass)->Value(), 1.0);
  Post(handle, WM_LBUTTONDOWN, 825, 156, MK_LBUTTON);
  Post(handle, WM_LBUTTONUP, 825, 156, 0);
  EXPECT_TRUE(PumpUntil([&] { return instance.plug->GetParam(kBypass)->Value() == 0.0; }));
  instance.plug->CloseWindow();
}

} // namespace
} // namespace orvel_test
