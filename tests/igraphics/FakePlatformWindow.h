#pragma once

#include <utility>
#include <vector>

#include "platform/igraphics/PlatformWindow.h"

namespace orvel_test {

// What the tests hand the editor as the host's parent window.
struct FakeParent {
  int dpi = 96;
  bool touchReady = false;
};

// A platform window that records what the editor asks of it. Tests move it with x and y.
class FakeWindow final : public iplug::igraphics::IPlatformWindow {
public:
  FakeWindow(const iplug::igraphics::WindowPlacement& placement, iplug::igraphics::IWindowClient& client);
  ~FakeWindow() override;

  void* NativeHandle() const override { return const_cast<FakeWindow*>(this); }
  int X() const override { return x; }
  int Y() const override { return y; }
  int PixelWidth() const override { return pixelWidth; }
  int PixelHeight() const override { return pixelHeight; }
  void Resize(int w, int h) override;
  void Invalidate() override { ++invalidations; }
  void SetCursor(iplug::igraphics::ECursor cursor) override { cursors.push_back(cursor); }
  void HideCursor(bool hide) override { hiddenCursor.push_back(hide); }
  bool TouchDeviceReady() const override { return parent && parent->touchReady; }
  void RegisterTouchWindow() override { ++touchRegistrations; }

  iplug::igraphics::WindowPlacement placement;
  iplug::igraphics::IWindowClient& client;
  const FakeParent* parent;
  int x;
  int y;
  int pixelWidth;
  int pixelHeight;
  std::vector<std::pair<int, int>> resizes;
  int invalidations = 0;
  std::vector<iplug::igraphics::ECursor> cursors;
  std::vector<bool> hiddenCursor;
  int touchRegistrations = 0;
};

// Windows opened (still open or closed) since the last Reset, in order; the test owns none of them.
struct FakeWindowLog {
  std::vector<iplug::igraphics::WindowPlacement> opened;
  int closed = 0;
  FakeWindow* current = nullptr; // the most recent window that is still open
  static FakeWindowLog& Get();
  void Reset() { *this = FakeWindowLog(); }
};

} // namespace orvel_test
